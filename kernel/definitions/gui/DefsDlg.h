#pragma once
// TDefsDlg: the manager of one graphic file's point, line and hatch
// definitions ("Správce definic"). One tab per kind lists the definitions
// with a preview and a description; the actions create, edit, copy,
// renumber, rename and delete them, resize, rotate and mirror whole
// definitions, print a list, and exchange definitions with other files
// through a definitions file (DefsFile.h), imported by TDefImportDlg.
//
// The definition editor, the attributes form of many definitions and the
// chooser are reached by class name (ClassCreators.h): until their libraries
// register them, those actions log that the class is missing and do nothing.
//
// Every change of the file runs inside one change-memory action of the
// archive; batches (delete, resize, rotate, mirror) run as a progress run
// that goes on after an error with the next definition, and each definition
// they change is dropped from the graphic-file cache.
//
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QList>
#include <QString>
#include <functional>

class IArchiveMgr;
class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTabWidget;
class QToolBar;
class TcrStatusBar;
class TcrTreeView;
class TCustomVirtualStringTree;
class TGrfPreviewFrame;
struct TVirtualNode;

// A row of the definitions' trees.
struct TDefsRow
{
    int32_t Number = 0;
    QString Name;
    int ObjectCount = 0;
    double Width = 0;
    double Height = 0;
    // The whole definition, in the import's rows (read from a file).
    IObjDefPtr Def;
};

// What the definitions' trees share: the four columns, their texts, the
// sorting by number or name, and the sample object that shows a definition.
namespace DefsTree {
enum TColumn { colNumber, colName, colCount, colSize };
// Sets up the columns, the multi-selection and the sorting by a header click.
void Setup(TcrTreeView& Tree, const QString& SizeUnits);
// The row of a node; null for none.
TDefsRow* Row(TCustomVirtualStringTree& Tree, TVirtualNode* Node);
// The rows in tree order: all or the selected ones.
QList<TDefsRow> Rows(TcrTreeView& Tree, bool SelectedOnly);
// A row of a definition.
TDefsRow RowOf(const IObjDef& Def);
// A sample object that uses definition Number of Kind in the graphic file
// Database/Table: a point, a stretched custom line or an area filled by the
// hatch without outline; null for another kind.
IGrfObjectPtr SampleObject(uint8_t Kind, int32_t Number, const QString& Database, const QString& Table,
                           const QString& Password);
// The caption of a kind's tab and import dialog.
QString KindSuffix(uint8_t Kind);
} // namespace DefsTree

// A change-memory action of the archive for the file's database, open while
// the object lives (nothing without an archive service).
class TDefsArchiveAction
{
public:
    TDefsArchiveAction(const QString& Caption, const QString& Database);
    ~TDefsArchiveAction();
    TDefsArchiveAction(const TDefsArchiveAction&) = delete;
    TDefsArchiveAction& operator=(const TDefsArchiveAction&) = delete;

private:
    std::shared_ptr<IArchiveMgr> FArchive;
};

class TDefsDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TDefsDlg(QWidget* Owner = nullptr);
    ~TDefsDlg() override;

    // Shows the dialog modally for the graphic file Table of Database.
    static void Execute(const QString& DatabaseName, const QString& TableName, const QString& Password);
    // Registers "TDefsDlg" (parameters "DatabaseName", "TableName",
    // "Password") and "TDefImportDlg" (also "DefKind", "FileName") by class name.
    static void Register();

    // The opening without the modal show: asks to create a missing table,
    // opens the file and gives a new one its default palette. False when the
    // dialog must not be shown.
    bool Open(const QString& DatabaseName, const QString& TableName, const QString& Password);

    // Renumbers and renames definition OldNumber of Kind in File: the record
    // under the new number is written first and the old one deleted after,
    // in one transaction, so that a failure leaves the old record. False,
    // with nothing changed, when the old record is missing or a step fails.
    static bool MoveDefinition(const IGrfFilePtr& File, uint8_t Kind, int32_t OldNumber, int32_t NewNumber,
                               const QString& Name);

    // ---- components ----
    QTabBar* TabControl = nullptr;
    TcrTreeView* Tree = nullptr;
    QTabWidget* PageControl = nullptr;
    TGrfPreviewFrame* Preview = nullptr;
    QPlainTextEdit* Memo = nullptr;
    TcrStatusBar* StatusBar = nullptr;
    QToolBar* ToolBar = nullptr;
    QPushButton* CloseBtn = nullptr;
    QMenu* PopupMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* RotateMenu = nullptr;
    QMenu* FlipMenu = nullptr;
    QMenu* ExportMenu = nullptr;

    QAction* A_Find = nullptr;
    QAction* A_Insert = nullptr;
    QAction* A_Edit = nullptr;
    QAction* A_Copy = nullptr;
    QAction* A_Delete = nullptr;
    QAction* A_Rename = nullptr;
    QAction* A_Report = nullptr;
    QAction* A_Import = nullptr;
    QAction* A_ExportAll = nullptr;
    QAction* A_ExportSelected = nullptr;
    QAction* A_GrfAttribsEdit = nullptr;
    QAction* A_Resize = nullptr;
    QAction* A_Rotate90 = nullptr;
    QAction* A_Rotate180 = nullptr;
    QAction* A_Rotate270 = nullptr;
    QAction* A_FlipHorizontal = nullptr;
    QAction* A_FlipVertical = nullptr;

    // ---- state ----
    const IGrfFilePtr& ObjFile() const { return FObjFile; }
    uint8_t DefKind() const { return FDefKind; }
    int32_t DefNumber() const { return FDefNumber; }
    // The kind shown: 134, 135 or 136 (selects the tab).
    void SetDefKind(uint8_t Kind);
    // Rebuilds the list from the file.
    void UpdateTree();
    // Selects the rows of these numbers only, the first focused.
    void SelectNumbers(const QList<int32_t>& Numbers);
    // The rows in tree order.
    QList<TDefsRow> Rows() const;
    // The first status panel's text.
    QString StatusText() const;

    // The user configuration's section of the dialog.
    static const QString Section;

    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateActions();
    void CreateLayout();
    void TabChange(int Index);
    void FocusChange();
    void RefreshPreview();
    void RefreshActions();
    void LoadSettings();
    void SaveSettings();

    void A_FindExecute();
    void A_InsertExecute();
    void A_EditExecute();
    void A_CopyExecute();
    void A_DeleteExecute();
    void A_RenameExecute();
    void A_ReportExecute();
    void A_ImportExecute();
    void A_ExportExecute(bool SelectedOnly);
    void actEditGrfAttrExecute();
    void A_ResizeExecute();
    void A_RotateExecute(int Tag);
    void A_FlipExecute(int Tag);

    // The definition editor run by class name; true when it stored.
    bool RunEditor(int32_t Number, const QString& Name);
    // Reads definition Number of the kind shown; null when it cannot.
    IObjDefPtr ReadDef(int32_t Number);
    // The input of number and name; false when cancelled.
    bool AskNumberName(const QString& Caption, int32_t& Number, QString& Name);
    // The same until the number is free: a taken one is warned about and
    // asked again with the number and name typed; false when cancelled.
    bool AskFreeNumberName(const QString& Caption, int32_t& Number, QString& Name);
    bool NumberTaken(int32_t Number);
    // The lock service's test: nobody else holds the record.
    bool Unlocked(int32_t Number);
    // A progress run over the selected rows: each definition read and tested
    // for another user's lock, then changed by Change and replaced.
    void ChangeSelected(const QString& ArchiveCaption, const QString& ProgressCaption,
                        const std::function<void(IObjDef&)>& Change);
    TGrfIdt Idt(int32_t Number) const;
    // The answer of a save or open dialog for a definitions file; empty when cancelled.
    QString AskFileName(bool Save);

    IGrfFilePtr FObjFile;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    uint8_t FDefKind = 134;
    int32_t FDefNumber = 0;
    int32_t FFirstSelected = 0;
    bool FSettingsLoaded = false;
    bool FUpdating = false;
};
