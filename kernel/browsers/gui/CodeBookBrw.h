#pragma once
// The administrator's browser and editor of the code books of the internal
// databases. On the left the code books the application registered, in
// folders by the backslash-divided parts of their captions; on the right
// the items of the chosen code book, one level of its hierarchy at a time.
// Items are added, edited, deleted, moved in their order and given further
// data; every change is one undo step of the archive, edits hold the item's
// record lock, and changed or deleted codes go to an optional change log.
//
// The grid shows the form's own code-book manager over the table of the
// shared one; every check and change goes through the shared manager, which
// is then reloaded so that pickers elsewhere see the change at once.
#include "kernel/base/PictureTypes.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CodeChanges.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/controls/VirtualTree.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class QSplitter;
struct TGrfAppCodeBookRec;

// One node of the tree: a code book (Name set) or a folder (Text only).
struct TCodeBookNode
{
    QString Name;
    QString Caption;
    QString Text;
    int64_t MinValue = 0;
    int64_t MaxValue = 0;
    int32_t MaxLevel = 0;
};

class TCodeBookBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TCodeBookBrw(QWidget* Owner = nullptr);
    ~TCodeBookBrw() override;

    // Opens the browser modally over the shared code-book manager's table;
    // nothing without the graphic-file layer and its application interface.
    static void Execute();
    // Puts Execute under the class name the layer's command runs.
    static void Register();
    // The grid's columns.
    static TWizardFields Wizards();

    void UpdateControls() override;
    void GetReportVariables(const IidaDataSourcePtr& DataSource, TfrAppVariables& Variables) override;

    // The tree filled from the registered code books (folders matched by
    // their text without regard to case), sorted by the node texts.
    void FillTree();
    // The focused node, or null.
    const TCodeBookNode* FocusedNode() const;
    // Focuses the leaf of the code book; false when it is not in the tree.
    bool FocusCodeBook(const QString& Name);
    void TreeFocusChanged();
    // The grid's fixed search values of the shown level.
    void SetSearchConstants(const QString& CodeBookName, int64_t ParentCode);
    // The image of a grid cell: the application's state images of the
    // further data, 274 for a picture, 164 for an item with children; -1 none.
    int CellImageIndex(PVirtualNode Node, TVTImageKind Kind, int Column);
    // "%CODEBOOK:" + code book + ":" + the row's code without blanks, which
    // the program's hint window shows as the item; empty without a code.
    QString CellHint(PVirtualNode Node);
    // The open folders as paths of node texts joined by "\", and opening them.
    QStringList ExpandedFolders() const;
    void ExpandFolders(const QStringList& Paths);

    void LevelUpBtnClick();
    void LevelBackBtnClick();
    void InsertBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void DataEditBtnClick();
    void PicLoadBtnClick();
    void PicSaveBtnClick();
    void PicDeleteBtnClick();
    // The file name a saved picture is offered under: the item's text
    // without path separators and other characters no file name holds.
    static QString PictureFileName(const QString& Text);
    // The picture types a saved picture may be converted to.
    static TImagePictureTypes SavablePictureTypes();
    void TopBtnClick() { MoveToEnd(false); }
    void BottomBtnClick() { MoveToEnd(true); }
    void UpBtnClick() { MoveByOne(false); }
    void DownBtnClick() { MoveByOne(true); }
    void ExportAllCsvBtnClick();
    // "Import ze staršího číselníku": the older table chosen and opened,
    // then ImportFrom.
    void mniImportClick();
    // Takes the items of every registered code book over from the older
    // manager: matched by text within their parent, renumbered where the
    // codes differ (each renumbering logged), added where missing; one undo
    // step and one progress run with a report per code book.
    void ImportFrom(const ICodeBookMgrPtr& Older);

    // The grid's current item read whole from the shared manager; false
    // when nothing is selected or it cannot be read.
    bool SelectedItem(TCodeBookRec& Rec);
    int Level() const { return FLevel; }
    int64_t ParentCode() const { return FParentCode; }
    const ICodeChangesPtr& Changes() const { return FChanges; }
    bool ChangesInit() const { return FChangesInit; }
    // The grid's filter of the shown level ("False" for a folder).
    QString LevelFilter() const { return FLevelFilter; }

    QTreeWidget* Tree = nullptr;
    QSplitter* FlatSplitter1 = nullptr;
    QAction* mniImport = nullptr;
    QMenu* ExportMnu = nullptr;
    QAction* ExportMnuAction = nullptr;
    QAction* ExportOneCsvBtn = nullptr;
    QAction* ExportAllCsvBtn = nullptr;
    QAction* InsertBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* DeleteBtn = nullptr;
    QAction* DataEditBtn = nullptr;
    QAction* PicLoadBtn = nullptr;
    QAction* PicSaveBtn = nullptr;
    QAction* PicDeleteBtn = nullptr;
    QAction* LevelBackBtn = nullptr;
    QAction* LevelUpBtn = nullptr;
    QAction* TopBtn = nullptr;
    QAction* UpBtn = nullptr;
    QAction* DownBtn = nullptr;
    QAction* BottomBtn = nullptr;
    QMenu* Menu = nullptr;
    QAction* EditMnu = nullptr;
    QAction* InsertMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    QAction* PicLoadMnu = nullptr;
    QAction* PicSaveMnu = nullptr;
    QAction* PicDeleteMnu = nullptr;

protected:
    void FormShow() override;
    void FormHide() override;

private:
    // Rec written as one undo step (a failure shown), the grid reread on it.
    void WriteInStep(const QString& Caption, const TCodeBookRec& Rec);
    void MoveToEnd(bool Last);
    void MoveByOne(bool Down);
    // Writes the pair to the change log, asking for the log on the first change.
    void LogCodeChange(const QString& CodeBookName, const QString& Text, int64_t OldCode, int64_t NewCode);
    void ShowLevel(int64_t ParentCode);
    void RereadAt(const TCodeBookRec& Rec);
    void Stamp(TCodeBookRec& Rec, bool Created);
    // The interval and uniqueness checks of an added or edited item; false
    // with the warning shown.
    bool CheckItem(const TCodeBookNode& Node, const TCodeBookRec& Rec, const TCodeBookRec* Old);
    // Writes Rec and deletes the item of OldCode in one transaction; nothing
    // changes when either fails.
    bool WriteReplacing(const TCodeBookRec& Rec, int64_t OldCode);
    bool WriteBoth(const TCodeBookRec& A, const TCodeBookRec& B);
    bool InTransaction(const std::function<bool()>& Body);

    std::vector<TCodeBookNode> FNodes;
    ICodeBookMgrPtr FCodeBook; // the grid's own manager
    int FLevel = 0;
    int64_t FParentCode = 0;
    ICodeChangesPtr FChanges;
    bool FChangesInit = false;
    QString FCaptionBase;
    QString FLevelFilter;
    // The open folders of the tree, kept with the form's placement.
    QStringList FExpanded;
};
