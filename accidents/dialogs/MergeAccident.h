#pragma once
// TfrmMergeAcc ("Spojení darad"): merges the RZV data of other graphic files
// of the graphic-file layer's configuration into the active one. For each
// chosen file it adds the collision places (point object and row) and the
// accident descriptions whose case numbers the active file's tables lack;
// every merged object gets a new number of the active file. The chosen
// file's tables are looked up in the active file's database.
//
// A collision place's object and row go in together: a row the active table
// refuses takes its object back out, and the error names the case number.
//
// Registered by class name "TfrmMergeAcc", which the accident command runs.
// Main thread only.
#include "accidents/data/NehodaRzv.h"
#include "kernel/forms/BaseForm.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmMergeAcc : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmMergeAcc(QWidget* Owner = nullptr);
    ~TfrmMergeAcc() override;

    static void Register();

    // Fills the tree with the candidate files.
    void BeforeExecute() override;
    void sbtMergeClick();
    int ChosenCount() const;
    // Merges the collision places (IsCol) or the descriptions of one file.
    void MergeTable(const QString& Table, bool IsCol);

    QPushButton* OKBtn = nullptr;
    QLineEdit* edtActive = nullptr;
    QTreeWidget* Tree = nullptr;
    QPushButton* sbtMerge = nullptr;

    uint32_t FNewRzv = 0;
    uint32_t FNewPopis = 0;

    // A row add of the active collision places that fails, as a store that
    // refuses it would (tests).
    std::function<bool(const TNehodaRzvRec& Rec)> RecordAddFault;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void TreeChecked(QTreeWidgetItem* Item);
    INehodaRZVPtr FActRZV;
    INehodaPopisPtr FActPopis;
    QString FDatabase;
};
