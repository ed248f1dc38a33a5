#pragma once
// Bulk update of the internal databases of the active graphic file: the
// levels whose primary database the user may edit, the values their records
// share, one editor per editable field, and the run that writes the changed
// fields into every concerned record as one undo step.
#include "kernel/base/IdaDefs.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/BaseForm.h"

#include <QHash>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IDbFile;
class IGrfFile;
class IObjLevels;
class IidaDataSource;
class TGrfObjectsAhead;
struct TGrfAppDatabaseRec;
class QCheckBox;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// The registers of the picker rows whose value needs more than a number to
// show: the editor's "Tag" property is the index of its entry.
struct TDbUpdateLgtEntry
{
    QString CodeName;
    int32_t Number = 0;
};
struct TDbUpdateSpecialEntry
{
    QString FieldName;
    QString Params;
    QString Value;
};
struct TDbUpdateCompanyEntry
{
    QString CodeBookName;
    uint32_t Id = 0;
};

// One level of the tree.
struct TDbUpdateNodeData
{
    uint16_t Level = 0;
    int RecordCount = 0;
    QString LevelName;
    int DatabaseIndex = -1;
    QList<bool> Differs;
    QList<QVariant> Values;
    std::shared_ptr<IDbFile> Database;
    QScrollArea* Page = nullptr;
};

class TDbUpdateDlg : public TxForm
{
    Q_OBJECT

public:
    static const QString ClassName;
    static const QString UndoCaption;
    static const QString LoadQuestionId;

    explicit TDbUpdateDlg(QWidget* Owner = nullptr);
    ~TDbUpdateDlg() override;

    // The dialog over the active graphic file; true when it closed with
    // "Provést" after the run.
    template <class T = TDbUpdateDlg>
    static bool Execute()
    {
        bool opened = false;
        const bool ok = TxForm::ExecuteWith<T>(
            [&opened](T& Dialog) { opened = Dialog.Prepare(); }, [](T&) {});
        return opened && ok;
    }

    // Takes the active file and builds the level nodes; false (the user
    // told why) when the dialog has nothing to show.
    bool Prepare();
    bool DoExecute() override;

    static QString EditorName(const QString& Prefix, uint16_t Level, int Index);

    void LoadLevels();
    void LoadNodes();
    void StartBtnClick();
    void EditorChanged(QObject* Sender);
    void FormResize();

    virtual void LoadRecord(void* Rec);
    virtual void UpdateRecord(void* Rec);
    virtual bool RecordFromEditors(void* Rec, uint16_t Level, const std::shared_ptr<IDbFile>& Database,
                                   int DatabaseIndex);
    virtual void UpdateStartButton();
    virtual bool LevelChanged(uint16_t Level);
    virtual QScrollArea* CreateLevelPage(uint16_t Level, int DatabaseIndex, const std::shared_ptr<IDbFile>& Database,
                                         const QList<QVariant>& Values, const QList<bool>& Differs);

    // The level nodes, in the tree's order.
    const std::vector<TDbUpdateNodeData>& Nodes() const { return FNodes; }
    int DbCount() const { return FDbCount; }
    // The text of a node as the tree shows it: level and name, then "(N)".
    QString NodeText(int Index) const;
    void SelectNode(int Index);

    const std::vector<TDbUpdateLgtEntry>& LgtCodeFile() const { return FLgtCodeFile; }
    const std::vector<TDbUpdateSpecialEntry>& Special() const { return FSpecial; }
    const std::vector<TDbUpdateCompanyEntry>& Company() const { return FCompany; }

    // The button of the code-text picker of the editor.
    void CodeTextPick(QObject* Editor);

    // Called after each record the run has gone through, with their count
    // so far (a progress hook: a caller may interrupt the run there).
    std::function<void(int Records)> OnRecordDone;

    QTreeWidget* Tree = nullptr;
    QSplitter* FlatSplitter2 = nullptr;
    QWidget* Panel = nullptr;
    QWidget* pnlButtons = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QCheckBox* OnlyNotNillChk = nullptr;

protected:
    void FormShow();
    void TreeChange();
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    std::shared_ptr<IGrfFile> FGrfFile;
    int FDbCount = 0;
    int FPanelW = 0;
    int LNode = -1;
    std::vector<TDbUpdateNodeData> FNodes;
    std::vector<TDbUpdateLgtEntry> FLgtCodeFile;
    std::vector<TDbUpdateSpecialEntry> FSpecial;
    std::vector<TDbUpdateCompanyEntry> FCompany;

    static std::shared_ptr<IObjLevels> FileLevels(const std::shared_ptr<IGrfFile>& File);
    // Whether the user may change the field in bulk: not read-only, a data field.
    static bool Editable(const TGrfAppDatabaseRec& Rec, int Index);

private:
    void BuildEditor(QScrollArea* Page, QWidget* Box, uint16_t Level, int Index, const TWizardField& Wizard,
                     const TidaField& Field, const QVariant& Value, bool HasValue, int& Row);
    bool BuildPicker(QWidget* Box, uint16_t Level, int Index, const TWizardField& Wizard, const TidaField& Field,
                     const QVariant& Value, bool HasValue, int Top, int Width, QWidget*& Editor);
    // Copies a picker's value (and the fields that follow it) into Rec.
    void PickerToRecord(void* Rec, QWidget* Editor, int Index, const TGrfAppDatabaseRec& Def,
                        const std::shared_ptr<IidaDataSource>& Source);
    QWidget* Component(const QString& Name) const;
    // The dialog's named widgets by their names while a run goes on.
    QHash<QString, QWidget*> FRunComponents;
    QList<QVariant> FPageValues;
    // The table the run writes the records of the current level through.
    std::shared_ptr<IDbFile> FWriteDb;
    // The objects of the level's records, read ahead while the records come
    // in the order of their identifiers.
    std::shared_ptr<TGrfObjectsAhead> FObjectsAhead;
    bool FShown = false;
    bool FReady = false;
    bool FStopped = false;
    int FRecordsDone = 0;
    // The records of the run written with their objects, and those that
    // failed to be.
    int FRecordsWritten = 0;
    TImportFailures FFailures;
};

void RegisterDbUpdateDlg();
