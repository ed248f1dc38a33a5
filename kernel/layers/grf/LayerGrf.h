#pragma once
// TLayerGRF: the graphic-file layer (kind ltGrf), the kernel's door to the
// application's graphic files. It knows which attached file is active, keeps
// the selection set of that file and the stack of work entries that answers
// which objects are in hand, opens the active and the work file with the
// user's messages, offers the application's own file at login, and opens the
// browsers, viewers and exchange dialogs of the active file by class name.
//
// The attached files come from the layer's configuration (TLayerGrfCfg)
// through ILayerGrfFiles; the application adds its answers through the interface
// installed by SetApp. Main thread only.
#include "kernel/layers/LayerComm.h"
#include "kernel/base/MapWindowDrawIntf.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/base/services/LayerGRFAutoCreate.h"
#include "kernel/base/services/LayerGrfStoring.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/Xml.h"
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/layers/grf/LayerGrfExecutive.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/layers/grf/LinkReminderIntf.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/GrfLayerQuery.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfTypes.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <functional>
#include <unordered_set>

// One entry of the work stack: a work on a table and the objects in hand.
struct TWorkRec
{
    QString Name;
    QString TableName;
    QString Password;
    int32_t Count = 0;
    QList<uint16_t> Levels;
    TDroKinds Kinds;
    TGrfIdt FirstIdt;
    IObjLevelsPtr LevelObj;
    IObjPalettePtr PaletteObj;
    TDateTime LastUpdated = 0;
    bool ForceUpdate = false;
    // A named entry begun without a table and without an object (a mode
    // that has nothing in hand yet) works on whichever file is active.
    bool FollowsActive = false;
};
using TWorkArray = QList<TWorkRec>;

// The kinds and levels of an object browser.
struct TGrfObjRange
{
    uint8_t MinKind = 0;
    uint8_t MaxKind = 0;
    uint16_t MinLevel = 0;
    uint16_t MaxLevel = 0;
};

// The subjects of the open errors.
extern const QString ActiveFileSubject; // "aktivní aplikační soubor"
extern const QString AppFileSubject;    // "aplikační soubor"
extern const QString WorkFileSubject;   // "pracovní aplikační soubor"

// The base entry of the work stack.
inline const QString SelectWorkName = QStringLiteral("select");

class ILayerGrfCfg;
struct TDocumentCfg;
class IObjStyleThemes;
class IObjLabelThemes;
class INVObject;
class TStepGroup;
struct TGrfAlign;
class IOperatingMode;
class TIdaFile;

class TLayerGRF : public TLayerComm,
                  public ILayerGRF,
                  public IGrfSelectDraw,
                  public ILayerGRFActions,
                  public ILayerGrfAutoCreation,
                  public ILayerGrfStoring,
                  public IGrfLayerQuery
{
public:
    TLayerGRF();
    ~TLayerGRF() override;

    // A TLayerGrfCfg unless a test installed another maker.
    ILayerConfigPtr CreateLayerConfig() override;

    // The work stack (see the header of GrfWork.cpp).
    int WorkCount() override;
    TGrfIdt WorkFirstIdt() override;
    TDroKinds WorkKinds() override;
    QList<uint16_t> WorkLevels() override;
    bool WorkFileIsActive() override;
    TIdaFullName WorkTable() override;
    QString WorkDatabaseName() override;
    QString WorkTableName() override;
    QString WorkPassword() override;
    IGrfFileCfgPtr WorkFileCfg() override;
    IObjLevelsPtr WorkLevelObj() override;
    QList<std::pair<uint16_t, QString>> WorkLevelNames() override;
    IObjPalettePtr WorkPaletteObj() override;
    bool WorkAnyDocumelnt() override;

    TIdaFullName ActiveTable() override;
    QString ActiveDatabaseName() override;
    QString ActiveTableName() override;
    QString ActivePassword() override;
    ILayerGRFCfgPtr GetCfg() override { return std::dynamic_pointer_cast<ILayerGRFCfg>(Cfg()); }
    IGrfAppInterfacePtr GetApp() override { return FAppInterface; }
    IGrfLayerAppPtr App() const { return FAppInterface; }
    // A null interface puts the kernel's back.
    void SetApp(const IGrfLayerAppPtr& Value) override;
    ISelectFilePtr SelectFile() override;
    // What the graphic files ask of the layer: the active file's table, the
    // selection set over it and the names of objects (ObjectName below).
    QString GetActiveTableName() override { return ActiveTableName(); }
    ISelectFilePtr GetSelectFile() override { return SelectFile(); }
    void SetSelectFile(const ISelectFilePtr& Value) override;
    int SelectCount() override;
    void ActivateApp() override;
    bool IsActiveFile() override;
    IGrfFilePtr ActiveFile(bool ShowMsg) override;

    void WorkActivate(const QString& WorkName, const QString& TableName, const QString& Password,
                      const TGrfIdt& Idt) override;
    void WorkDeactivate(const QString& WorkName) override;
    void WorkClear() override;
    bool IsWorkFile() override;
    TReadResult WorkObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfReadProc& Proc,
                            bool AllIfNothing) override;
    int WorkOutOfBounds(const TMapRectF& BoundRect) override;
    IidaDatabasePtr WorkDatabase() override;
    IGrfFilePtr WorkFile(bool ShowMsg) override;
    void SetStoringFile(const IGrfFilePtr& File) override;
    void WorkUpdate() override;

    int ExternalDbCount(const QString& TableName, const TGrfIdt& Idt) override;
    bool Browser(uint8_t MinKind, uint8_t MaxKind, uint16_t MinLevel, uint16_t MaxLevel,
                 IGrfObjectPtr& GrfObj) override;
    bool Browser(IGrfObjectPtr& GrfObj) override;
    void ExternalDbShow(int LinkIndex) override;
    void ExternalDbPopup(QMenu* Menu) override;
    void ExportToDGN() override;
    void ExportToGrf() override;
    void ExportToShp() override;
    void ImportFromApp() override;
    void ImportFromGrf() override;
    void ImportFromShp() override;
    void ImportFromDGN() override;

    // Drawing (see the header of GrfDraw.cpp).
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    // The condition on the rows read for a window: the expiry (unless the
    // file accepts expired objects) and the application's filter, joined.
    // Drawing compares the expiry with the local clock, identification with
    // the server's (the local one without a server client).
    QString DrawFilter(const IGrfFileCfg& FileCfg, TWinID WinID, TGrfSequenceType SequenceType);
    // The record handler of drawing and identification: Obj comes back null
    // when the record is not to be shown.
    void LoadRecord(TGrfExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data, IGrfObjectPtr& Obj);

    // Identification and text search (see the header of GrfIdent.cpp).
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    // Set while a selection picks objects: identification then considers
    // the active file only.
    bool GetSelect() const { return FSelect; }
    void SetSelect(bool Value) { FSelect = Value; }

    // Selection (see the header of LayerGrfSelect.cpp).
    // The objects a click or a drag of the selection mode in window WinID
    // picks; M is the picked rectangle in the window's projection Pr.
    TGrfIdts SelectObj(TWinID WinID, const IMapProjectionPtr& Pr, const TMapRectF& M);
    // Draws the selection of the active file on MapCanvas of window WinID
    // and answers how the read of the selection ended.
    TReadResult DrawSelection(TWinID WinID, IMapCanvas& MapCanvas);
    void DrawSelect(TWinID WinID, IMapCanvas& MapCanvas) override { DrawSelection(WinID, MapCanvas); }
    // The record browser over the primary database of Level of the active
    // file; True with the picked record in Rec (a buffer of that database).
    bool SelectDb(uint16_t Level, void* Rec);
    // The record browser over the primary database of Level attached to the
    // named graphic file; True with the picked record's identifier in Idt.
    bool ShareDbSelect(const QString& GrfTableName, const QString& Password, uint16_t Level, TGrfIdt& Idt);
    // The object browser over the named graphic file with Idt preselected;
    // True with the picked object's identifier in Idt.
    bool ShareGrfSelect(const QString& GrfTableName, const QString& Password, TGrfIdt& Idt);
    // The names of the work stack's entries, the top last.
    QStringList WorkNames() const;
    // The state of a series of clicks at one place.
    int SelectIndex() const { return FSelectIndex; }
    const TGrfIdts& SelectCache() const { return FSelectCache; }
    // What DrawSelection draws with; set only while it runs.
    IMapCanvas* SelMC() const { return FSelMC; }
    TWinID SelWinId() const { return FSelWinId; }
    const IGrfFileCfgPtr& SelectedCfg() const { return FSelectedCfg; }
    const TGrfDrawCfg& SelectedObjectCfg() const { return FSelectedObjectCfg; }

    // Styles, palette, saved selections, just-edited objects and
    // identifiability (GrfLayerServices.cpp).
    IGrfFilePtr StylesFile(bool ShowMsg) override;
    // The application's style operations with the active style theme.
    void StyleList(QStringList& List, uint8_t Kind) override;
    void StyleApply(const QString& StyleName, const std::shared_ptr<IMapObject>& Obj);
    TStyleRec StyleFind(const QString& StyleName, uint8_t Kind);
    bool StyleExists(const QString& StyleName, uint8_t Kind);
    bool StyleDefined(const QString& StyleName, uint8_t Kind);
    TPalette DrawPalette(const QString& TableName) override;
    QStringList ActiveSavedSele() override;
    void JustEditedObjectAdd(const TGrfIdt& Idt) override;
    void JustEditedObjectClear() override;
    bool IsJustEditedObject(const TGrfIdt& Idt) const;
    // The length of the just-edited array (its capacity) and its used part.
    int JustEditedCapacity() const { return int(FJustEditedObject.size()); }
    int JustEditedCount() const { return FJustEditedCount; }
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;
    int32_t DocumentsCount(const QString& TableName, const TGrfIdt& Idt, uint16_t DocTypes) override;

    // Registers the work base entry, the identification frame, the action
    // modules, the tool bars and the modes, each by class name.
    void Activate() override;
    // Closes the selection and the files of an operation under way, then
    // lets the configuration release its files.
    void Deactivate() override;
    // The rights of the application interface's actions.
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;

    // The name of the layer's private clipboard format, made once per
    // process of the application's name.
    static QString ClipFormat();
    // Asks to attach (or to create and attach) the application's default
    // file when the layer has no file.
    // True when it attached a file.
    bool OfferAppFile();
    // Opens (creating when missing) the graphic file of the database of
    // graphic files with its levels of the given sections, the default
    // palette and the application's link table; null with the open error
    // shown when it cannot be opened.
    IGrfFilePtr CreateAppFile(const QString& TableName, const QString& Password, const QStringList& Sections);

    // The range of the last object browser.
    const TGrfObjRange& Range() const { return FRange; }

    // The classes that Activate registers, in their order.
    static const QStringList ActionModuleClasses;
    static const QStringList ToolBarClasses;
    struct TModeClass
    {
        TOperatingModeType Mode;
        const char* ClassName;
    };
    static const QList<TModeClass> ModeClasses;

    // The objects of an operation under way (set by the edit operations).
    IGrfFilePtr TranGrf;
    IDocumentLinkFilePtr TranDoc;
    ISelectFilePtr TranSelect;
    ILinkReminderFilePtr TranLRem;
    // The work file while pasted or duplicated copies, generated objects or
    // imported points are stored: WorkFile hands it out instead of opening
    // the file again for each new identifier. Null otherwise.
    IGrfFilePtr FStoringFile;
    QString FStoringTable;
    // The database that TranGrf, TranDoc and TranLRem are opened through:
    // one transaction of it covers an object's step.
    IidaDatabasePtr TranDb;

    // The edit operations on the objects in hand (LayerGrfEdit.cpp): each asks
    // the application first, brackets its work as one archive step and one
    // application action, and closes both on every path.
    void Delete() override;
    // Deletes one object of the work file without question, archive step or
    // bracket (the caller owns them); True when it was deleted.
    bool DeleteOneObject(const IGrfObjectPtr& GrfObj) override;
    void Cut() override;
    void Copy() override;
    // Permanent locks of the objects in hand (LayerGrfLocks.cpp).
    void Lock() override;
    void Unlock() override;
    // The application's name of the object; empty without an application.
    using TLayerComm::ObjectName;
    QString ObjectName(const IMapObjectPtr& MapObject) override;
    // The name of an object given by table and identifier, read through the
    // attached file's read cache; the last answer is kept until the next
    // edit operation ends.
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    // The application's name for an identifier whose object is not at hand.
    QString ObjectNameFictive(const TGrfIdt& aIdt);
    // The document links and the reminder links of the top work file,
    // through the session of the work database; null when the file has none
    // or they cannot be opened (an error other than a missing table is shown).
    IDocumentLinkFilePtr OpenWorkDocLinks();
    ILinkReminderFilePtr OpenWorkLinkReminders();
    // Draws the object in Mode into every open map window (erasing with
    // dmErase), with the layer's render quality.
    void DrawObject(const IGrfObjectPtr& GrfObj, TDrawMode Mode, bool Refresh);
    // Whether an object of the list lies in an application level that
    // permits pasting as application objects (level 0 never does).
    bool AnyAppPasteLevel(const IMapObjects& Objects);

    // --- administration of graphic files and the operations beside it ------
    // Vertex reduction of the lines, areas and groups in hand (GrfReduce.cpp)
    // and the archive actions of the objects in hand (GrfArchiveActs.cpp).
    void Reduce() override;
    void Archive() override;
    // The name rules of graphic files and their internal tables
    // (GrfFileNames.cpp): False with the reason in LogText; the tables of
    // the database of graphic files named TableName + "_" + a suffix.
    static bool ValidGrfTableName(const QString& TableName, QString& LogText);
    void InternalDbTables(const QString& TableName, QStringList& Tables);
    // The administration of attached graphic files (GrfAdmin.cpp); each
    // checks the right and its preconditions and reports to the user itself.
    void FileCreate(const QString& OldTableName, const QString& NewTableName, const QString& NewPassword,
                    const QStringList& LevelSections, bool CopyLevels, bool CopyPalette, bool CopyLinkTable,
                    bool CopyPointDefs);
    void FileDelete(const QString& TableName);
    void FileRename(const QString& OldTableName, const QString& NewTableName);
    void FileDuplicate(const QString& OldTableName, const QString& OldPassword, const QString& NewTableName,
                       const QString& NewPassword);
    void FileChangePassword(const QString& TableName, const QString& OldPassword, const QString& NewPassword);
    void FileAdopt(const QString& TableName);
    void FilePrimaryDb(const QString& TableName, bool CanCreate, bool CanRestructure);
    // Opens each primary database that the application registers for the
    // graphic file TableName, creating or restructuring it as allowed, and
    // tells Report of each table: the open file, or null and the error.
    // The primary databases of a newly created file, created at once (every
    // failure shown in one message), and the application's own tables.
    void CreateInternalDatabases(const QString& TableName, const QString& Password);
    using TPrimaryDbReport = std::function<void(const QString& Table, const TIdaError& Error, TIdaFile* File)>;
    void PrimaryDbRun(const QString& TableName, const QString& Password, bool CanCreate, bool CanRestructure,
                      const TPrimaryDbReport& Report);
    void FileInfo(const QString& TableName);
    // The dialog of attached graphic files, between two clearings of the
    // graphic-file cache; afterwards the active file is found again and the
    // layer display and the active-level tool bar read their data anew.
    void InfoBrowse();
    void FilePack(const QString& TableName);
    // Applies a saved change log of code books, picked in TCodeChangesDlg,
    // to the application databases of the attached file (GrfCodeChanges.cpp).
    void FileCodeChanges(const QString& TableName);
    // Closes the attached file's read handle and the cache's open files, so
    // that the engine may rename, delete or restructure the table.
    void ReleaseFileHandles(const QString& TableName);
    // What the last reduction used: joining of consecutive elements and the
    // tolerances of areas (square metres) and lines (metres).
    bool FElementsConstruct = false;
    double FAreaMaxResize = 0.1;
    double FLineMaxResize = 0.01;

    // Situation pictures (LayerGrfSituation.cpp) and reports over the
    // primary records (LayerGrfReports.cpp) of the objects in hand.
    void Situation() override;
    // Draws the map around Origin as a page of 0.19 × 0.24 m shows it at
    // Scale, turned by Rotation (radians), with Obj marked, and stores it
    // among Obj's documents as its picture "Situace" under Caption; an equal
    // stored picture stays, outdated ones go once the new one is stored.
    void MakeSituation(const IGrfObjectPtr& Obj, const QString& Caption, const TMapCoordF& Origin, double Scale,
                       float Rotation);
    // Fills Menu with the report templates of the primary database of the
    // first object's level; a click on one runs Report.
    void ReportPopup(class QMenu* Menu);
    void ReportItemClick(class QAction* Sender);
    // The primary records of the selected objects through the template.
    void Report(TTemplateAccess Access, const QString& Name);

private:
    friend class TEditOperation;
    // The per-object step of Delete and DeleteOneObject; True when deleted.
    // Within a group the deletion is stored, and the object erased from the
    // windows, when the group commits.
    bool DeleteWorkObject(const IGrfObjectPtr& GrfObj, QString& LogText, TStepGroup* Group = nullptr);
    // The lock test of the object against the held work file; false with
    // the object's name, a blank and the lock manager's text in Msg.
    bool ObjectUnlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                        const QString& Name, bool IgnoreOwnLock, QString& Msg);
    // The same with the name asked for only when the test fails: naming an
    // object may cost the application a read of its record.
    bool ObjectUnlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                        const std::function<QString()>& Name, bool IgnoreOwnLock, QString& Msg);
    // Holds the work file with its links for an operation; false when the
    // work file cannot be opened.
    bool HoldWorkFile(bool WithReminders);
    void ReleaseHeld();
    // Puts the list (and the application marker when one of its objects may
    // be pasted as an application object) on the clipboard in one setting.
    void ListToClipboard(const IMapObjects& Objects);
    bool IgnoreOwnLock() override;
    QString FilePassword(const QString& TableName) override;
    IGrfFileCfgPtr FileCfg(const QString& TableName) override;
    // The lock manager of the database tools; null when there is none.
    static ILockMgrPtr LockMgr();
    // A refusal of the application (its reason) as a warning dialog.
    static void WarningText(const QString& Text);
    // Whether the application lets Action start now; its refusal shown by
    // WarningText when it does not.
    bool ActionPrepared(TDBAction Action);
    // Whether the application lets Action run on Obj; its refusal a warning
    // of the running progress when it does not.
    bool ObjectAccepted(TDBAction Action, IGrfObject& Obj);
    // The configuration's files; null when the configuration offers none.
    ILayerGrfFiles* Files();
    // The database of graphic files that the server names for this layer.
    static QString GrfDatabaseName();
    // Opens a file of the database of graphic files with the messages of
    // Subject; NoFileMsg is shown when TableName is empty.
    IGrfFilePtr OpenFile(const QString& TableName, const QString& Password, bool ShowMsg, const QString& NoFileMsg,
                         const QString& Subject);
    // The top entry, null when the stack is empty.
    TWorkRec* Top();
    // Refreshes the "select" entry when it is on top.
    void WorkSelectUpdate();
    // A named entry that follows the active file takes its name and password.
    void FollowActiveFile(TWorkRec& Rec);
    static void FillDefinitions(TWorkRec& Rec);
    // Runs a dialog of the active file after the application prepared its
    // action.
    void ExchangeDialog(TDBAction Action, const char* ClassName, const QString& Caption, bool Import);

    // The configuration as the drawing reads it; null for another one.
    std::shared_ptr<ILayerGrfCfg> DrawConfig();
    // Makes the executive hand each record to LoadRecord for Target in WinID.
    void BindExecutive(TGrfExecutive& Executive, TTarget Target, TWinID WinID, IMapCanvas& MapCanvas);
    // Whether the layer is shown (stDraw) or identifiable (stIdent) in the
    // window at Scale.
    static bool LayerReadable(ILayerGrfCfg& Cfg, TWinID WinID, double Scale, TGrfSequenceType Sequence);
    // The display configuration of the file at Index when the file is in
    // use, shown (stDraw) or identifiable (stIdent) in the window and Scale
    // lies within its range; null otherwise.
    static IGrfFileCfgPtr ReadableFileCfg(ILayerGrfCfg& Cfg, int Index, TWinID WinID, double Scale,
                                          TGrfSequenceType Sequence);
    // Reads the rows of the file at Index within ReadRect into the executive
    // with the file's draw configuration, draw mask, levels, kinds and filter
    // of Sequence. A file that cannot be read adds a line to the drawing
    // report and answers lrError. Begin and End bracket the read of the rows
    // once the mask is open (the vertex marking of drawing).
    TReadResult ReadFile(TGrfExecutive& Executive, ILayerGrfCfg& Cfg, int Index, const IGrfFileCfgPtr& FileCfg,
                         TWinID WinID, TGrfSequenceType Sequence, const TMapRectF& ReadRect,
                         TidaTableReadingDirection Direction, const std::function<void()>& Begin = {},
                         const std::function<void()>& End = {});
    // Adds a line to the painting service's drawing report.
    static void DrawingReport(const QString& Line);
    // The objects of the rectangle that a pick may take (LayerGrfSelect.cpp).
    TGrfIdts SelectSearch(TWinID WinID, const IMapProjectionPtr& Pr, const TMapRectF& Rect);
    // Draws one record of the selection set of the file Table.
    void DrawSelectRecord(const TGrfFileRec& Rec, const TIdaFullName& Table);

    struct TGrfIdtHash
    {
        size_t operator()(const TGrfIdt& Idt) const;
    };

    IGrfLayerAppPtr FAppInterface;
    ISelectFilePtr FSelectFile;
    bool FSelect = false;
    // The just-edited objects: the first FJustEditedCount entries of the
    // array, which grows by doubling; drawing asks for every record of the
    // active file, so the lookup goes through a hash set of the same entries.
    TGrfIdts FJustEditedObject;
    int32_t FJustEditedCount = 0;
    std::unordered_set<TGrfIdt, TGrfIdtHash> FJustEditedSet;
    TGrfObjRange FRange;
    QString FExternalTableName;
    TGrfIdt FExternalIdt;
    int32_t FExternalCount = 0;
    TWorkArray FWork;
    TDateTime FSelectLastUpdated = 0;
    int32_t FSelectCount = 0;
    // A series of clicks at one place: where and when it began, the next
    // position in it (0: the next click begins a series) and the objects
    // found around the place by its second click.
    TMapCoordF FSelectPos;
    TDateTime FSelectTime = 0;
    int32_t FSelectIndex = 0;
    TGrfIdts FSelectCache;
    IMapCanvas* FSelMC = nullptr;
    TWinID FSelWinId = 0;
    IGrfFileCfgPtr FSelectedCfg;
    TGrfDrawCfg FSelectedObjectCfg;
    // The key and the answer of the last ObjectName by table and identifier.
    QString FLastTableToName;
    TGrfIdt FLastIdtToName;
    QString FLastName;
    bool FNameCached = false;

    // --- creation and editing of single objects and the attribute dropper
    // (LayerGrfCreate.cpp, LayerGrfEditObject.cpp, LayerGrfDropper.cpp) ---
public:
    // The creation chain: the edit mode draws, the street-network and address
    // connections follow (by themselves or in their modes), the application
    // makes the record, the layer writes the object and lets the user place
    // its label.
    void GrfCreation(TDBAction Action) override;
    // Offers to switch on the display of what an object of Level and Kind
    // needs in the active map window.
    void SetupDrawingForCreation(uint16_t Level, uint8_t Kind);
    // Continues a creation after the object was drawn (Ok False: the user
    // cancelled); creating operations of their own enter the chain here.
    void StnConnectCreate(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj);
    void AdrConnectCreate(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj);
    void CreationDone(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj);
    void DatabaseCreation(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj) override;
    // The end of the label step of a creation, however the label mode ended.
    void CreationLabelDone(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj);
    // Graphic editing of the object in hand in the edit mode of its kind.
    void GrfEditation() override;
    void GrfEditationDone(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj);
    void DatabaseUpdate(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj) override;
    // The attribute dropper: the mode picks attributes up (DropperDrop) and
    // gives them to other objects (DropperFill).
    void Dropper() override;
    void DropperDrop(const TSnapInfo& Info);
    void DropperFill(const TSnapInfo& Info);
    // The edit mode of an object kind; omNone for a kind without one.
    static TOperatingModeType EditModeOfKind(uint8_t Kind);
    // Whether an object's lock and files are held across a running mode.
    bool IsStepPending() const { return FPending != nullptr; }

    // --- grouping and ungrouping of the objects in hand (LayerGrfGroup.cpp)
public:
    void Group() override;
    void Ungroup() override;
    // Places Obj on the street network as its level asks for without the
    // user (the near searches within the distance DistanceSource carries).
    void AutoStreetLocation(const IGrfObjectPtr& Obj, const IGrfObjectPtr& DistanceSource);

private:
    // The lock test of a single object in hand (its warning shown) and the
    // question Verb + " objekt <name>?" or Verb + " vybrané objekty (<n>) ?";
    // true when the operation may go on.
    bool ConfirmWorkObjects(const QString& Verb);
    // The step of Ungroup for one group in hand; the members written go
    // into Select.
    void UngroupObject(const std::shared_ptr<class IObjGroup>& G, ISelectFile& Select);

    // --- conversion of the objects in hand into groups of simple objects
    // and the information about them (LayerGrfConvert.cpp) ---
public:
    void Convert() override;
    void Info() override;
    void DbHistory() override;
    // The object's own information lines, in their detailed form.
    void ObjectInfo(const IGrfObjectPtr& GrfObj, QStringList& Info) override;
    // The group that replaces O: the simple objects of its drawing through
    // the projection, with O's place, history, labels, styles and data.
    static std::shared_ptr<class IObjGroup> ConvertedGroup(const IGrfObjectPtr& O, IMapProjection& Projection);
    // One information line as a paragraph of the report: escaped, each
    // blank a fixed one, an empty line a blank paragraph.
    static QString InfoLineHtml(const QString& Line);

private:
    void ConvertObject(const IGrfObjectPtr& O, IMapProjection& Projection);
    // The first object in hand, read, accepted and administered for Action;
    // null (the reason shown) when it is not to be had. With LabelsAsShown
    // the object draws its labels as the active window shows them; without
    // Administer the application is not given the object.
    IGrfObjectPtr ReadFirstWorkObject(TDBAction Action, bool ReadErrorAsWarning, bool LabelsAsShown = false,
                                      bool Administer = true);

    // --- transformation and alignment of the objects in hand, release of
    // the locks of a mode's objects (LayerGrfTransform.cpp) ---
public:
    // Lock and collect the objects in hand, then hand them to the
    // transformation or the align mode; the finishing calls write them.
    void Transformation() override;
    void TranSave(TDBAction Action, bool Ok, const TTransformation& Tran);
    void Align() override;
    void AlignSave(TDBAction Action, bool Ok, const TGrfAlign& Align);
    // Release the locks of the collected objects, of the objects a
    // connection or label mode marked.
    void UnlockTranObjects();
    void UnlockModeObjects();
    ISelectFilePtr ModeObjects() const { return FModeObjects; }
    // Creation along the street network and equidistant lines
    // (LayerGrfByStn.cpp): the modes make the objects, the layer writes
    // (CreationByStnSave: false with the reason in Msg, shown by the mode)
    // and deletes them, and sends each equidistant line through the
    // creation chain.
    void CreationByStn() override;
    bool CreationByStnSave(const IGrfObjectPtr& Obj, QString& Msg);
    void CreationByStnDelete(const TGrfIdts& Idts);
    void Equidistant() override;
    void EquidistantDone(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj);
    // Automatic creation along a guiding line: the line edit mode gets a
    // new line (from the one object in hand when there is one) or the
    // line of a street section; once the user accepts it, the rules
    // dialog runs and AutoGenerate makes the objects of the rules.
    void AutoCreation() override;
    void AutoCreationByStn(const TStreetLap& StreetLap) override;
    void AutoCreationDone(TDBAction Action, bool Accepted, const IGrfObjectPtr& GrfObj);
    // Points, parallel lines and bands along Line by the rules document
    // ("AutoCreate"), stored into the work file as one edit operation; a
    // failure of one object goes to the progress report.
    void AutoGenerate(const TDynCoordFArray& Line, const IXmlDocumentPtr& Rules);
    void SetModeObjects(const ISelectFilePtr& Value) { FModeObjects = Value; }
    // The objects of the running transformation or alignment, their drawing
    // configuration and the rectangles around all, the first and the last.
    IMapObjectsPtr TranObjs;
    TGrfDrawCfg TranCfg;
    TMapRectF TranRect;
    TMapRectF TranRectFirst;
    TMapRectF TranRectLast;
    int32_t TranIndex = 0;

private:
    ISelectFilePtr FModeObjects;
    // Whether objects are drawn one by one (few objects in hand).
    bool TranDrawSingly();
    void DrawTran(const IGrfObjectPtr& Obj);
    // Locks and collects the objects in hand for Action and starts Mode with
    // them; null (every lock taken released, the file closed) when the mode
    // does not run.
    std::shared_ptr<IOperatingMode> StartTranMode(TDBAction Action, TOperatingModeType Mode,
                                                  const QString& LockReason);
    // Sets TranCfg (the work table's drawing configuration) and the empty
    // rectangles, upright in the active window; answers that window's
    // projection, null without an active window.
    IMapProjectionPtr BeginTranRects();
    // Hands TranObjs, TranCfg and TranRect to the running transformation
    // mode in TranMode with Done as its finishing call; false when the
    // running mode is of another make.
    bool AssignTranMode(IOperatingMode& Running, TTranMode TranMode, const TGrfTranCallBack& Done);
    // Writes the collected objects, each transformed by what Tran answers.
    void SaveTranObjects(TDBAction Action, const QString& ArchiveCaption, const QString& ProgressCaption,
                         const std::function<TTransformation(const IGrfObjectPtr&)>& Tran);
    // Releases the lock of Obj; a refusal is a progress warning under the
    // application's name of the object (AppName) or the object's own.
    void ReleaseTranLock(const IGrfObjectPtr& Obj, bool AppName);
    void EndTran();

    // --- network connections of the objects in hand and the placing of
    // their labels (LayerGrfConnect.cpp, LayerGrfLabel.cpp) ---
public:
    // Lock the objects in hand and start the connection mode of the street
    // network, the address points, the road network or the public lighting,
    // or the label mode, on the last object locked; the completions store
    // what the user chose in every locked object and release the locks.
    void StnConnect() override;
    void AdrConnect() override;
    void RdnConnect() override;
    void LgtConnect() override;
    void PlaceLabel() override;
    // Ok False: the user cancelled. SrcObj is the object the mode hands back
    // with the chosen connection or label placement.
    void StnConnectDone(bool Ok, const IGrfObjectPtr& SrcObj);
    void AdrConnectDone(bool Ok, const IGrfObjectPtr& SrcObj);
    void RdnConnectDone(bool Ok, const IGrfObjectPtr& SrcObj);
    void LgtConnectDone(bool Ok, const IGrfObjectPtr& SrcObj);
    void PlaceLabelDone(bool Ok, const IGrfObjectPtr& SrcObj);
    // The last object locked for a connection or label mode.
    IGrfObjectPtr TranObj;
    // What differs between the four connections (LayerGrfConnect.cpp).
    struct TConnectKind;

private:
    // Asks the application, locks the objects in hand for the connection,
    // asks Before for the mode's starting value and starts the mode; null
    // (every lock taken released) when it does not run.
    std::shared_ptr<IOperatingMode> BeginConnect(const TConnectKind& Kind, const std::function<bool()>& Before);
    void ConnectDone(const TConnectKind& Kind, bool Ok, const IGrfObjectPtr& SrcObj);
    // Locks the objects in hand for Action into a new FModeObjects, the last
    // one in TranObj, after the lock test of a single object; lrError when
    // that test refused (its warning shown) or nothing could be walked.
    TReadResult LockModeObjects(TDBAction Action, const QString& Description);
    // Starts Mode for Action after the breakable modes stopped; null when
    // it does not run.
    std::shared_ptr<IOperatingMode> StartModeOnObjects(TDBAction Action, TOperatingModeType Mode);
    // Releases every lock of FModeObjects and forgets them.
    void AbandonModeObjects();
    // Forgets the objects of the ended mode with TranObj and the held files.
    void ForgetModeObjects();
    // Gives Dup to the application for Action and rewrites the object with
    // it in one transaction of the work database; false, with the message
    // in the progress and nothing of the step kept, when either failed.
    // BeforeWrite prepares Dup between the two.
    bool AdminAndReplace(TDBAction Action, IGrfObjectPtr& Dup, bool RefusalIsError, const QString& WriteError,
                         const std::function<void(IGrfObject&)>& BeforeWrite);
    // Releases the lock of one of FModeObjects; a refusal is a progress
    // warning.
    void ReleaseModeLock(const IGrfObjectPtr& Obj);
    // Releases the locks of FModeObjects by their identifiers alone, under
    // the names the set was made with: when the work file cannot be opened
    // its objects cannot be read, and their locks must still go back.
    void ReleaseModeLocksByIdt();
    // Whether what a connection or label mode gave back (Ok, its source
    // object SrcObj) is to be stored on FModeObjects: when the mode failed
    // or gave nothing the objects are unlocked, when the work file cannot
    // be had their locks go back, and the answer is false. BeforeFile runs
    // before the work file is asked for. The work file and database are
    // set when it is true.
    bool ModeStoreBegins(bool Ok, const IGrfObjectPtr& SrcObj, const std::function<void()>& BeforeFile = {});
    // Whether the label mode was started allowing the text to be rewritten.
    bool FLabelTextAllowed = false;

private:
    // What a creation's label step or an editing holds while its mode runs.
    struct TPendingStep;
    std::shared_ptr<TPendingStep> FPending;
    // Ends a held step that its mode will not finish: the lock goes back,
    // the work entry, the bracket and the archive step close, the files go.
    void EndPendingStep();
    // Releases the lock that Step took; false (with the error under the
    // object's Name shown) when the lock manager refused.
    static bool ReleaseStepLock(TPendingStep& Step, const QString& Name);

    // --- paste from the clipboard and duplication (LayerGrfPaste.cpp) ---
public:
    // Gather the clipboard's objects (as application objects keeping their
    // levels, or as plain objects of the active level) or the objects in
    // hand, and let the user place the copies in the transformation mode;
    // the completions store them.
    void AppPaste() override;
    void GrfPaste() override;
    void Duplicate() override;

private:
    // The completions that the transformation mode calls once.
    void AppPasteDone(TDBAction Action, bool Ok, const TTransformation& Tran);
    void GrfPasteDone(TDBAction Action, bool Ok, const TTransformation& Tran);
    void DuplicateSave(TDBAction Action, bool Ok, const TTransformation& Tran);
    // The application's consent for Action, an active window, the work file
    // held with its links; false (the reason shown) when the operation ends.
    bool BeginPlacing(TDBAction Action);
    // BeginPlacing, the levels object of the work file (and for GrfPaste the
    // active level defined in it), the breakable modes stopped and the
    // clipboard's objects in Pasted; null (the reason shown) when the paste
    // ends here.
    IObjLevelsPtr BeginPaste(TDBAction Action, TMapObjects& Pasted);
    // The gathering of both pastes, up to the running mode.
    void GatherPasted(TDBAction Action);
    // Adds an accepted object to TranObjs and its outline to TranRect.
    void GatherTranObject(const IGrfObjectPtr& Obj, IMapProjection* Pr);
    // Starts the transformation mode in its duplicate mode with Done as its
    // finishing call; false when it does not run.
    bool StartPlacing(TDBAction Action, const TGrfTranCallBack& Done);
    // The storing of both pastes and one pasted or duplicated object's step;
    // false when the object was not stored.
    void StorePasted(TDBAction Action, const TTransformation& Tran);
    bool StorePastedObject(TDBAction Action, const IGrfObjectPtr& Obj, const TTransformation& Tran,
                           const TDocumentCfg& DocCfg, TStepGroup& Group);
    bool DuplicateObject(const IGrfObjectPtr& Obj, const TTransformation& Tran, TStepGroup& Group);
    // The objects of a commit group: selected and drawn when committed,
    // else reported as not stored.
    void PlacedObjects(TDBAction Action, bool Committed, const QList<IGrfObjectPtr>& Objects);

    // --- database records, documents and definition objects of objects
    // (LayerGrfDbRecords.cpp) ---
public:
    // The application shows and edits the record of the first object in
    // hand; True when the object was written back.
    bool DbEditation() override;
    // The application shows the record; nothing is locked or written.
    void DbShow() override;
    // The document browsers of the objects in hand, of one object and of
    // the active file's document store.
    void DocumentsEdit() override;
    void DocumentsEdit(const TGrfIdt& Idt, TDocumentTypes DocumentTypes);
    void DocumentsShow() override;
    void DocumentsShow(const TGrfIdt& Idt, TDocumentTypes DocumentTypes);
    virtual void DocumentsBrw();
    // The definition objects of the active file and of the styles table;
    // null when the cache has none.
    IObjLevelsPtr ActiveLevelObj();
    IObjPalettePtr ActivePaletteObj();
    std::shared_ptr<IObjStyleThemes> StyleThemeObj();
    std::shared_ptr<IObjLabelThemes> LabelThemeObj();

private:
    // The object's labels drawn exactly when the work file shows labels,
    // and those of its level, in the active window (none without one).
    void LabelsAsShown(IGrfObject& Obj);
    // The writes of a record edit in one transaction of the work database:
    // the object as the application left it, with Kept its identifier
    // before; false (the reason shown) when nothing was written.
    bool WriteEditedObject(const IGrfFilePtr& File, const IGrfObjectPtr& Obj, const TGrfIdt& Kept);
    // The locked objects of a documents edit given to the application and
    // released.
    void DocumentsEditUnlock(const ISelectFilePtr& Locked);
    // A warning in the progress list while one is open, else in a box.
    static void ProgressOrWarning(const QString& Text);
    // A definition object read through the graphic-file cache; null when
    // it has none.
    static std::shared_ptr<INVObject> CachedDefinition(const QString& Database, const QString& Table,
                                                      const QString& Password, uint8_t Kind);

};
using TLayerGRFPtr = std::shared_ptr<TLayerGRF>;

// Replaces the maker of the configuration the layer manager gives the layer;
// an empty one restores TLayerGrfCfg.
void SetLayerGrfConfigCreator(const std::function<ILayerConfigPtr()>& Creator);
// Registers the layer's creator for ltGrf with the layer manager.
void RegisterLayerGrfClass();
