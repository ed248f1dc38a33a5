#pragma once
// Fast delete of graphic objects: every object of the checked kinds on the
// checked levels of a graphic file removed by whole key ranges, with their
// documentation links, their object locks and their records in the
// application's level databases.
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/BaseForm.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

class IGrfFile;
class TcrTreeView;
class QCheckBox;
class QPushButton;
class QSplitter;

class TFastDeleteDlg : public TxForm
{
    Q_OBJECT

public:
    static const QString ClassName;
    // The tree nodes: a kind or a level, -1 for the root.
    struct TNode
    {
        QString Caption;
        int Number = -1;
        int Count = 0;
    };

    explicit TFastDeleteDlg(QWidget* Owner = nullptr);
    ~TFastDeleteDlg() override;

    // The dialog over the graphic file Table, after the user's right to the
    // tool; true when a deletion ran to its end.
    static bool Execute(const TIdaFullName& Table);

    // Opens the file and fills the trees; false (with its message shown)
    // when the file does not open.
    bool Prepare(const TIdaFullName& Table);
    // "Ok": the checks, the question and the deletion; the dialog closes
    // only after a deletion that ran to its end.
    void OkBtnClick();

    TcrTreeView* KindTree = nullptr;
    TcrTreeView* LevelTree = nullptr;
    QCheckBox* CalcChk = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Called after every step of the deletion with the stage's caption (the
    // full deletion's stages are named as its progress steps): a test's hook
    // for interrupting or killing a run half way.
    std::function<void(const QString& Stage)> OnStep;

    // The checked nodes of a tree, roots left out, each number once.
    static QList<int> CheckedNumbers(TcrTreeView& Tree);

    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void FillTrees();
    void LoadTreesLayout();
    void SaveTreesLayout();
    bool DeleteAll();
    bool DeleteSelected(const QList<int>& Kinds, const QList<int>& Levels);
    // Ends a step: the hook, then whether the user interrupted.
    bool StepInterrupted(const QString& Stage);

    std::shared_ptr<IGrfFile> FFile;
    TIdaFullName FTable;
    QSplitter* FSplitter = nullptr;
};

void RegisterFastDeleteDlg();
