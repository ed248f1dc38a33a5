#pragma once
// The browser of the documents linked to one map object or application
// record, or to every object of a selection set: one list of the documents
// of the object's own store and of the link sites its link file lists
// (shared stores of other tables, tables of the documentation archive),
// with the preview of the focused document beside the grid.
//
// The list is built by one set-oriented insert per store into a temporary
// table, so that a selection of many thousands of objects costs a few
// statements rather than a read per link. The commands that add, edit,
// remove, save, share and move documents through the clipboard work on the
// checked records (or the focused one) and on the documented objects.
//
// Opened modally through the class methods (and the class name
// "TBrwDocumentLink"); the viewer (Show / Update / Hide) lives until its
// owner frees it. Main thread only.
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/documents/browsers/PictureBatches.h"
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/grffiles/SelectFile.h"

#include <QList>
#include <QStringList>
#include <functional>

class IObjLinkTable;
class QMimeData;
class QSplitter;
class TFrmDocumentPreview;

// The columns of the link browser's grid, one per field of its tables.
const TWizardFields& DocumentLinkWizards();
const TidaFields& DocumentLinkBrowseFields();
const TidaIndices& DocumentLinkBrowseIndices();

// The kinds of stores as a mask: bit 1 << TDocumentSiteType each.
inline constexpr uint32_t DocumentSiteLocalBit = 1, DocumentSiteSharedBit = 2, DocumentSitePelmoBit = 4;

// The statement that lists the documents of one store linked to the
// objects: Condition selects the link rows (the table under the name X);
// the store name is matched as a literal whatever it holds. The links lead
// (a left join): a link whose document is gone is still listed, and the
// heads are found by their key.
QString DocumentLinkInsertSql(const QString& BrowseTable, const QString& Site, const QString& StoreDatabase,
                              const QString& StoreTable, const QString& LinkTable, const QString& Condition,
                              TDocumentTypesMask DocTypes);
// The condition on the link rows of one store: "X.DocSite like ... escape
// ... ignore case" with the name's wildcards escaped.
QString DocumentSiteLikeSql(const QString& Column, const QString& Site);

class TBrwDocumentLink : public TbrwMulti
{
    Q_OBJECT

public:
    using TSelectObjectReadProc = std::function<void(const TGrfIdt& Idt, const QString& Name, const TMapRectF& Rect)>;
    using TDocumentRecProc = std::function<void(const TDocumentObjectRec& Rec)>;

    explicit TBrwDocumentLink(QWidget* Owner = nullptr);
    ~TBrwDocumentLink() override;

    static void Execute(const TGrfIdt& aIdt, const QString& aDatabaseName, const QString& aTableName,
                        const QString& aPassword, bool aEditable, TLayerType aLayerType,
                        TDocumentTypesMask aDocumentTypes, uint32_t aSiteTypes);
    static void ExecuteSelected(const ISelectFilePtr& SelectFile, const QString& aDatabaseName,
                                const QString& aTableName, const QString& aPassword, bool aEditable);
    static bool MultiSelect(const QList<TGrfIdt>& aIdts, const QString& aDatabaseName, const QString& aTableName,
                            const QString& aPassword, TDocumentLinks& aDocLinks);
    // The list of the documents of a set's objects built, nothing shown:
    // what ExecuteSelected shows. False (with the message) when the link
    // file or the store does not open.
    bool OpenSelected(const ISelectFilePtr& SelectFile, const QString& aDatabaseName, const QString& aTableName,
                      const QString& aPassword, bool aEditable);
    // "XARN document links 2", registered once per process.
    static QString ClipFormat();
    // Registers the class name with its parameters.
    static void Register();

    // The non-modal viewer over the own store only.
    bool Show(const TGrfIdt& Idt, const QString& aDatabaseName, const QString& aTableName, const QString& aPassword);
    using TBrowserDlg::Show;
    void Update(const QList<int32_t>& DocsId);
    void Hide();

    // Runs while the browser is shown modally (a test answers through it).
    static std::function<void(TBrwDocumentLink& Form)> OnShown;
    // The dialogs' seams; unset: the real dialogs. Files answers the chosen
    // files (false: cancelled), Text the input dialog, SaveFile the save
    // dialog, Folder the folder dialog.
    static std::function<bool(const QString& Title, const QString& Filter, QStringList& Files)> ChooseFiles;
    static std::function<bool(const QString& Title, const QString& Label, QString& Value)> InputText;
    static std::function<bool(const QString& Title, QString& FileName)> ChooseSaveFile;
    static std::function<bool(const QString& Title, QString& Folder)> ChooseFolder;
    // The site browser's choice of documents; unset: the site browser.
    static std::function<bool(const QString& Session, const QString& Database, const QString& Table,
                              const QString& Password, QList<int32_t>& Docs, TDocumentTypesMask Types)>
        ChooseSiteDocs;

    // ---- shared by the commands
    // 0 done, 1 interrupted by the user, 2 an exception (logged).
    int ReadSelect(TProgressMode Mode, const QString& Caption, const TDocumentRecProc& Proc);
    int ForSelectObjects(TProgressMode Mode, const QString& Caption, const TSelectObjectReadProc& Proc);
    void ShowPreview(bool Force);
    QString GrfTableName() const;
    bool IsSiteTypeAllowed(const QString& DatabaseName) const;
    std::shared_ptr<IObjLinkTable> GetLinkTable();
    // Why a document of the store Site may not be changed; empty when it may.
    QString ChangeRefusal(const QString& Site) const;
    bool EditNewHead(const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head, const QString& Caption);
    // The store of a listed record: the own store for an empty name.
    IDocumentSiteFilePtr StoreOf(const QString& Site);
    TIdaFullName StoreNameOf(const QString& Site);
    // Whether the clipboard holds what paste takes.
    static bool ClipboardAccepted(const QMimeData* Mime);

    void UpdateControls() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    QString FormSection() const;
    // The grid's columns: the objects' count shown when several objects are
    // documented.
    TWizardFields Wizards() const;

    // Handlers of this form.
    void ShellBtnClick();
    void ViewBtnClick();
    void ConfigBtnClick();
    void CancelBtnClick();
    void mniShowPrevirewClick();
    void actJpgSettingsExecute();
    void PreviewtmrPreviewTimer();
    void FocusChanged();
    // The commands.
    void mniDocumentsAddClick();
    void mniDocumentsAddPelmo(int Index);
    void mniDocumentAddUrlClick();
    void mniDocumentsAddLinkClick(int Index);
    void mniDocumentShowClick();
    void mniDocumentEditClick();
    void mniDocumentsDeleteClick();
    void mniDocumentsSaveClick();
    void mniDocumentShareClick();
    void CopyBtnClick();
    void CutBtnClick();
    void PasteBtnClick();
    // The batch edits of pictures and web links.
    void ModifySelectedPictures(const QString& Caption, const TModifyPictureProc& Proc);
    void mniResizePicturesClick();
    void mniRotatePicturesClick(int Tag);
    void mniFlipPicturesClick(int Tag);
    void mniFormatPictureClick(int Tag);
    void RunPictures(int Command, int Tag);
    void mniEditUrlClick();
    // Files dropped on the form (the shell's drop), loaded and linked.
    void DropFiles(const QStringList& Files);

    // State for the commands and tests.
    bool Editable() const { return FEditable; }
    bool LocalAllowed() const { return FDocumentSiteTypes & DocumentSiteLocalBit; }
    int ObjectCount() const { return FObjectCount; }
    TDocumentTypesMask DocumentTypes() const { return FDocumentTypes; }
    const TDocumentObjectRec& Focused() const { return FSelect; }
    const IidaTablePtr& BrowseFile() const { return FBrowseFile; }
    const IidaTablePtr& SelectFile() const { return FSelectFile; }
    const QStringList& PelmoTables() const { return FPelmoTables; }
    const IDocumentLinkFilePtr& LinkFile() const { return FDocLinkFile; }
    const IDocumentSiteFilePtr& SiteFile() const { return FDocSiteFile; }
    const ISelectFilePtr& IdtSelect() const { return FIdtSelect; }
    int SearchedStores() const { return FSearched; }
    bool PreviewVisible() const;
    bool HasRecord() const;
    // The file dialogs' filter of the browser's types.
    QString FileFilter() const;
    int FileTypeIndex() const { return FFileTypeIndex; }
    TFrmDocumentPreview* PreviewFrame() const { return Preview; }

    // The items of the command table.
    QAction* mniDocumentShow = nullptr;
    QMenu* mniDocumentsAdd = nullptr;
    QAction* mniDocumentsAddNew = nullptr;
    QAction* mniDocumentAddUrl = nullptr;
    QAction* mniDocumentsAddLink = nullptr;
    QAction* mniDocumentEdit = nullptr;
    QAction* mniDocumentsDelete = nullptr;
    QAction* mniDocumentsSave = nullptr;
    QAction* sepDocumentShare = nullptr;
    QAction* mniDocumentShare = nullptr;
    QMenu* mniConversionPictures = nullptr;
    QAction* mniResizePictures = nullptr;
    QAction* mniEditUrl = nullptr;
    QAction* ConfigBtn = nullptr;
    QAction* ShellBtn = nullptr;
    QAction* ViewBtn = nullptr;
    QAction* mniShowPrevirew = nullptr;
    QAction* CutBtn = nullptr;
    QAction* CopyBtn = nullptr;
    QAction* PasteBtn = nullptr;
    QAction* actJpgSettings = nullptr;
    // The archive's and the shared stores' items of the add submenu.
    QList<QAction*> PelmoItems;
    QList<QAction*> SiteItems;
    TFrmDocumentPreview* Preview = nullptr;

protected:
    void FormShow() override;
    void FormHide() override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    friend struct TBrwDocumentLinkRunner;
    bool OpenFiles(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword,
                   bool OpenLinks);
    bool CreateTables();
    bool InsertObjectDocs(const QString& Site, const QString& Database, const QString& Table,
                          const QString& Password);
    bool InsertSelectedDocs(const QString& Site, const QString& Database, const QString& Table,
                            const QString& Password);
    bool RunInsert(const QString& Sql, const QString& Password);
    QString JoinPasswords(const QString& RowPassword) const;
    QString LinkTableName() const;
    void ReadObjectName();
    void BuildAddItems();
    QAction* AddSiteItem(int Index);
    // Puts the heads of the documents of Site into the list and reshows it.
    void ShowNewRows(const QString& Site, const QList<int32_t>& Docs);
    void PutRow(const IidaTablePtr& Table, const TDocumentObjectRec& Rec, bool Add = true);
    void DeleteRow(const TDocumentLink& Link);
    void ReshowGrid();
    // Links the documents to every documented object, recording each
    // object whose links changed.
    void LinkToObjects(const QString& Caption, const std::function<bool(const TGrfIdt& Idt)>& Link);
    QList<TDocumentLink> CheckedLinks();
    void WriteClipboard(const TDocumentClips& Clips);
    TDocumentObjectRec RecordOf(IidaDataSource& Table, const void* Rec) const;
    QString ArchiveDatabase() const;
    // Runs Step over the checked documents of Type that may be changed.
    void ModifySelected(const QString& Caption, TDocumentType Type,
                        const std::function<TPictureStepResult(const IDocumentSiteFilePtr& Store,
                                                               TDocumentSiteRec& Head)>& Step);

    TLayerType FLayerType = ltNone;
    TDocumentObjectRec FSelect;
    IDocumentLinkFilePtr FDocLinkFile;
    IDocumentSiteFilePtr FDocSiteFile;
    IidaTablePtr FBrowseFile;
    IidaTablePtr FSelectFile;
    bool FEditable = false;
    TDocumentTypesMask FDocumentTypes = AllDocumentTypes;
    uint32_t FDocumentSiteTypes = 0;
    int FObjectCount = 0;
    ISelectFilePtr FIdtSelect;
    TGrfIdt FIdt;
    QString FObjectName;
    TMapRectF FRect;
    std::shared_ptr<IObjLinkTable> FLink;
    QStringList FPelmoTables;
    QString FDatabaseName, FTableName, FPassword;
    int FSearched = 0;
    int FFileTypeIndex = 1;
    QMetaObject::Connection FAppActivate;
    QSplitter* FSplitter = nullptr;
};
