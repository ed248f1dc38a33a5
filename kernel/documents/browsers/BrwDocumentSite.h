#pragma once
// The browser of one document store: the topics on the left, the grid of
// the document heads in the middle, the preview of the current document on
// the right. The form carries every command of the store with its caption,
// hint, key and enabling rule; it opens the store and its link file, keeps
// a selection table of the marked heads, computes the calculated columns,
// offers the documentation archive's stores of the running application and
// keeps its settings in the user's configuration.
//
// Opened modally through the class methods (and the class name
// "TBrwDocumentSite"). Main thread only.
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/documents/browsers/PictureBatches.h"
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/documents/store/PelmoInfoFile.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <functional>

class IGrfObject;
struct TVirtualNode;
struct TDocumentTopicNode;
class QSplitter;
class QDragEnterEvent;
class QDropEvent;
class TcrTreeView;
class TFrmDocumentPreview;

using TOnGetObjectProc = std::function<std::shared_ptr<IGrfObject>(const TGrfIdt& Idt)>;
using TOnExistObjectProc = std::function<bool(const TGrfIdt& Idt)>;

extern const QString cDocumentsClipFormat; // "XARN documents"
extern const QString cDocumentLinksClipFormat; // "XARN document links 2"

// A command of a document browser: its object name, caption, hint and key.
QAction* DocumentAction(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint = QString(),
                        const QKeySequence& Key = QKeySequence());
// The icon of each document type, by TDocumentType: the desktop's icon of
// the type's default extension (empty where the icon theme has none).
QList<QIcon> DocumentTypeIcons();
// The items of a grid's type column: each stored number with the type's
// name ("0=Nepodporovaný dokument,1=Obrázek,..."); audio has none.
QString DocumentTypeItems();
// One grid column of a document browser.
TWizardField DocumentColumn(const char* Name, TWizardDataType Type, TWizardVisible Visible, const char* Index,
                            int Width, TAgregationType Agregation, const QString& Params = QString(),
                            TWizardAlignment Alignment = waDefault, bool DefaultIndex = false, int Position = 0,
                            bool ReadOnly = false);
// The columns of the head table's grid, one per field.
const TWizardFields& DocumentSiteWizards();

// A stored name or topic level as a plain file name: separators and "."
// and ".." levels dropped, the rest joined by "_" ("dokument" when nothing
// is left).
QString DocumentPlainName(const QString& Name);
// Where the export puts a document: Folder, each level of the topic's full
// name and the source name, each reduced to a plain name (a level that
// names nothing adds no folder).
QString DocumentExportPath(const QString& Folder, const QString& Topic, const QString& SourceName);

// Stores a web-address document of Address under the topic, caption,
// acquisition date and comment of Head: "http://" is put before an address
// without "\\" that lacks it, the caption defaults to the address from its
// eighth character, the content is the shortcut's lines in windows-1250.
// DocId is the new document's number.
TReadResult WriteUrlDocument(const IDocumentSiteFilePtr& Store, const TDocumentSiteRec& Head, QString Address,
                             int32_t& DocId);

class TBrwDocumentSite : public TbrwMulti
{
    Q_OBJECT

public:
    explicit TBrwDocumentSite(QWidget* Owner = nullptr);
    ~TBrwDocumentSite() override;

    static void Execute(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                        const QString& aPassword, bool aEditable, const TOnGetObjectProc& OnGetObject,
                        const TOnExistObjectProc& OnExistObject);
    static void MultiExecute(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                             const QString& aPassword, QList<int32_t>& Docs, bool aEditable,
                             const TOnGetObjectProc& OnGetObject, const TOnExistObjectProc& OnExistObject);
    static bool Select(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                       const QString& aPassword, int32_t& DocId, TDocumentTypesMask aDocumentTypes);
    static bool MultiSelect(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                            const QString& aPassword, QList<int32_t>& Docs, TDocumentTypesMask aDocumentTypes);
    // The clipboard format "XARN documents", registered once per process.
    static QString ClipFormat();
    // Registers the class name with its parameters.
    static void Register();

    // Runs while the browser is shown modally (a test answers through it);
    // none: the user.
    static std::function<void(TBrwDocumentSite& Form)> OnShown;

    // Opens the store, its link file, the grid's table and the selection.
    bool OpenFiles(bool aEditable, const TOnGetObjectProc& OnGetObject, const QString& aCaption,
                   const QString& aPassword, const QString& aTableName, const QString& aDatabaseName,
                   const QString& aSessionName, TDocumentTypesMask DocTypes, const TOnExistObjectProc& OnExistObject);
    void CloseFiles();

    // The heads of the marked documents (the focused one without marks):
    // 0 done, 1 aborted by the user, 2 an error (logged).
    int ReadSelect(TProgressMode ProgressMode, const QString& Caption, const TDocumentSiteProc& Proc);
    void SaveSelected(QList<int32_t>& Docs);
    void FillSelection(const QList<int32_t>& Docs);
    bool NewDocumentHead(TDocumentSiteRec& Head, const QString& Caption);
    void ShowPreview(bool Force);
    void RemoveDocumentLinks(const QList<int32_t>& Docs);

    void UpdateControls() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

    // The handlers of this form.
    void ShellBtnClick();
    void ConfigBtnClick();
    void mniShowPrevirewClick();
    void mniShowTopicClick();
    // Imports a folder into the focused topic.
    void mniDocumentsImportClick();

    // Asks a web address and stores it as a document of the focused topic.
    void mniDocumentAddUrlClick();

    // ---- saving into files
    void mniDocumentsSaveClick();
    void mniDocumentsExportClick();
    // Writes the document's content into FileName, which keeps its old
    // content unless the whole new one was written; Why gets the cause of
    // a failure.
    TReadResult SaveDocumentFile(const TDocumentSiteRec& Head, const QString& FileName, QString& Why);
    // The error of a document that was not saved, with the cause Why.
    static QString SaveErrorText(const TDocumentSiteRec& Head, const QString& Why);
    // The choosers of the file and of the folder (tests answer through
    // them; an empty answer cancels); none: the desktop's.
    static std::function<QString(const QString& Title, const QString& Name)> SaveFileChooser;
    static std::function<QString(const QString& Title)> FolderChooser;

    // ---- the topic panel
    // The full name of a node's topic: empty for the base topic.
    QString TopicPath(TVirtualNode* Node) const;
    TDocumentTopicNode* TopicNode(TVirtualNode* Node) const;
    void UpdateTopicControls();
    void TopicInsertMnuClick();
    void TopicEditMnuClick();
    void TopicDeleteMnuClick();
    void TopicDescendntsMnuClick();
    // Whether Dragged may become a child of Target, and the move itself
    // with every full name of the moved subtree rewritten.
    bool TopicDropAllowed(TVirtualNode* Dragged, TVirtualNode* Target) const;
    void TopicDrop(TVirtualNode* Dragged, TVirtualNode* Target);
    // The selected documents dropped from the grid onto Target: after the
    // question they take its topic.
    void DocumentsDrop(TVirtualNode* Target);
    // The format of a drag of the grid's documents.
    static QString GridDragFormat();
    // Restricts the grid to the focused topic (or its subtree).
    void ChangeTopics();
    void RangeApply(const IidaTablePtr& Source);
    const QList<int32_t>& FilterTopics() const { return FFilterTopics; }
    const QString& FilterName() const { return FFilterName; }
    // Runs before each topic's new full name is written; false makes that
    // write fail (tests break a rename off through it); none: nothing.
    static std::function<bool(int32_t Topic, const QString& Name)> BeforeModifyTopic;
    void mniDocumentShowClick();
    void mniDocumentEditClick();

    // ---- the documents of the store
    void mniDocumentsDeleteClick();
    void mniDocumentsLoadClick();
    // Loads dropped files with the paste overwrite rule.
    void DropFiles(const QStringList& Files);
    void mniEditUrlClick();
    void mniDocumentsCopyClick();
    void mniDocumentsCutClick();
    void mniDocumentsPasteClick();
    void mniObjectsViewClick();
    void mniObjectsReportClick();
    void mniSelectByObjectsClick();
    // The integrity test of the store; the documents it found become the
    // marked ones when the user takes them.
    void mniCrossTestClick();
    // The question's text of the selected documents: their count, or the
    // focused document's name when none is marked.
    QString SelectedText() const;

    // ---- documents between stores
    void mniDocumentsCopyFromServerClick();
    void mniDocumentsCopyFromLocalClick();
    void mniDocumentsCopyToServerClick();
    void mniDocumentsCopyToLocalClick();
    // Fills the submenu of the link sites.
    void mniDocumentsMoveToLinkPopup();
    void mniDocumentsMoveToLinkClick(const QString& Name);
    void mniMoveToPelmoClick(int Index);
    void mniMoveFromPelmoClick(int Index);
    // The choosers of another store: a table of the session (Create: a new
    // name allowed), a store file "*.nx3" (Save: one to be written), and
    // the documents picked in a store (tests answer through them; false or
    // an empty answer cancels); none: the dialogs.
    static std::function<bool(const QString& Session, TIdaFullName& Table, bool Create)> StoreTableChooser;
    static std::function<QString(bool Save)> StoreFileChooser;
    static std::function<bool(const QString& Session, const TIdaFullName& Store, QList<int32_t>& Docs)>
        DocumentPicker;
    // Runs before the links of a document moved to a linked store are
    // re-pointed; false makes the re-pointing fail (tests break a move off
    // through it); none: nothing.
    static std::function<bool(int32_t Doc)> BeforeRepointLinks;

    // The chooser of the files to load (tests answer through it; an empty
    // list cancels); none: the desktop's.
    static std::function<QStringList(const QString& Title, const QString& Filter, int& FilterIndex)> LoadFilesChooser;
    // The batch edits of the checked pictures.
    void ModifySelectedPictures(const QString& Caption, const TModifyPictureProc& Proc);
    void mniResizePicturesClick();
    void mniRotatePicturesClick(int Tag);
    void mniFlipPicturesClick(int Tag);
    void mniFormatPictureClick(int Tag);
    void RunPictures(int Command, int Tag);
    void actJpgSettingsExecute();
    // The focused grid record read into FSelect.
    void FocusChanged();

    // The documentation archive's stores that the items offer.
    const QStringList& PelmoTables() const { return FPelmoTables; }
    const TIdaFullName& PelmoLink() const { return FPelmoLink; }
    const TDocumentSiteRec& Focused() const { return FSelect; }
    bool Editable() const { return FEditable; }
    bool TopicVisible() const;
    bool PreviewVisible() const;
    bool TopicDescendants() const;
    const IDocumentSiteFilePtr& SiteFile() const { return FDocSiteFile; }
    const IidaTablePtr& SelectFile() const { return FSelectFile; }
    const IidaTablePtr& BrowseFile() const { return FBrowseFile; }
    TFrmDocumentPreview* PreviewFrame() const { return Preview; }
    // Whether the grid stands on a record or records are marked.
    bool HasRecord() const;
    // Whether the clipboard holds what the paste command takes.
    static bool ClipboardAccepted();

    // The items, by the names of the command table.
    QAction* mniShowTopic = nullptr;
    QAction* mniShowPrevirew = nullptr;
    QMenu* mniDocumentsIn = nullptr;
    QAction* sepDocumentsIn = nullptr;
    QAction* mniDocumentsLoad = nullptr;
    QAction* mniDocumentsImport = nullptr;
    QAction* mniDocumentsCopyFromServer = nullptr;
    QAction* mniDocumentsCopyFromLocal = nullptr;
    QAction* mniDocumentAddUrl = nullptr;
    QMenu* mniDocumentsOut = nullptr;
    QAction* sepDocumentsOut = nullptr;
    QAction* mniDocumentsSave = nullptr;
    QAction* mniDocumentsExport = nullptr;
    QAction* mniDocumentsCopyToServer = nullptr;
    QAction* mniDocumentsCopyToLocal = nullptr;
    QMenu* mniDocumentsMoveToLink = nullptr;
    QAction* mniDocumentShow = nullptr;
    QAction* sepDocumentEdit = nullptr;
    QAction* mniDocumentEdit = nullptr;
    QAction* mniDocumentsDelete = nullptr;
    QMenu* mniConversionPictures = nullptr;
    QAction* mniResizePictures = nullptr;
    QAction* mniRotate90Pictures = nullptr;
    QAction* mniRotate180Pictures = nullptr;
    QAction* mniRotate270Pictures = nullptr;
    QAction* mniFlipHorizontalPictures = nullptr;
    QAction* mniFlipVerticalPictures = nullptr;
    QAction* mniFormatJpeg = nullptr;
    QAction* mniFormatBmp = nullptr;
    QAction* mniFormatGif = nullptr;
    QAction* mniFormatPng = nullptr;
    QAction* mniJPGSettings = nullptr;
    QAction* mniEditUrl = nullptr;
    QAction* mniDocumentsCut = nullptr;
    QAction* mniDocumentsCopy = nullptr;
    QAction* mniDocumentsPaste = nullptr;
    QAction* sepMoveToPelmo = nullptr;
    QMenu* mniMoveToPelmo = nullptr;
    QAction* sepMoveFromPelmo = nullptr;
    QMenu* mniMoveFromPelmo = nullptr;
    QAction* sepObjectsReport = nullptr;
    QAction* mniObjectsReport = nullptr;
    QAction* sepCrossTest = nullptr;
    QAction* mniCrossTest = nullptr;
    QAction* sepObjectsView = nullptr;
    QAction* mniObjectsView = nullptr;
    QAction* ConfigBtn = nullptr;
    QAction* ShellBtn = nullptr;
    QAction* TopicInsertMnu = nullptr;
    QAction* TopicEditMnu = nullptr;
    QAction* TopicDeleteMnu = nullptr;
    QAction* TopicDescendntsMnu = nullptr;
    QAction* mniSelectByObjects = nullptr;

    QWidget* TopicPnl = nullptr;
    TcrTreeView* TopicTree = nullptr;
    TFrmDocumentPreview* Preview = nullptr;

protected:
    void FormShow() override;
    void FormHide() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void LoadTopics();
    void SetupTopicTree();
    bool askTopicName(const QString& Title, QString& Name, TVirtualNode* Parent, QString& FullName);
    bool rewriteTopicNames(TVirtualNode* Top);
    void BuildPelmoItems();
    // Deletes the selected documents with their links in an undo step of
    // Caption; false when the store did not delete them all.
    bool DeleteSelected(const QString& Caption);
    // The grid reread around the head's record; counter, count and commands
    // refreshed.
    void ShowHead(const TDocumentSiteRec& Head);
    void RefreshCounts();
    // The marks emptied and the grid, focus and counts shown anew.
    void ShowWithoutMarks();
    void ReloadTopicsKeepingLayout();
    // The archive table of an item and its database, once the server lets
    // it be changed; false (with the reason shown) otherwise.
    bool PelmoTarget(int Index, QString& Database, QString& Table);
    // Runs Step over the selected documents of Type in an undo step and a
    // progress run of Caption; ErrorText words a read or write error.
    void ModifySelected(const QString& Caption, TDocumentType Type,
                        const std::function<TPictureStepResult(TDocumentSiteRec& Head)>& Step,
                        const std::function<QString(const TDocumentSiteRec& Head, TPictureStepResult Error)>& ErrorText);
    // The selected documents as a document stream on the clipboard; false
    // when nothing whole was put there.
    bool CopyToClipboard();
    // Copies the documents Docs of Source into this store, into the focused
    // topic or the source's topic paths as the user chooses.
    void CopyFromStore(const QString& Session, const TIdaFullName& Source);
    // Copies the selected documents into the store Dest (created when
    // missing), in an undo step when Recorded.
    void CopyToStore(const QString& Session, const TIdaFullName& Dest, bool Recorded);
    // The database of this store in the browser's session.
    IidaDatabasePtr StoreDatabase() const;
    void PasteDocumentClips(const QByteArray& Data, const TDocumentSiteRec& Head, int32_t& Last);
    bool InternalOpen(TDocumentTypesMask DocTypes, const QString& aCaption);

    QString FSessionName;
    bool FEditable = false;
    TDocumentSiteRec FSelect;
    IDocumentSiteFilePtr FDocSiteFile;
    IDocumentLinkFilePtr FDocLinkFile;
    QString FDocSite;
    IidaTablePtr FBrowseFile;
    IidaTablePtr FSelectFile;
    QList<int32_t> FFilterTopics;
    QString FFilterName;
    TOnGetObjectProc FOnGetObject;
    TOnExistObjectProc FOnExistObject;
    QStringList FPelmoTables;
    TIdaFullName FPelmoLink;
    QMetaObject::Connection FAppActivate;
    QSplitter* FSplitter = nullptr;
    bool FSelecting = false;
    QPoint FGridPress;
    bool FGridPressed = false;
    int FFileTypeIndex = 1;
};
