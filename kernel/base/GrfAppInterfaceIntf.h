#pragma once
// The application interface: the one object through which the graphic-file
// layer and the rest of the kernel ask the running application for its
// levels, databases, code books, company registers, styles, themes,
// actions, file-access rights and hook answers. Declared here, below every
// folder that asks it; TGrfAppInterface (kernel/layers/grf) keeps the
// registries and gives the kernel's neutral answers, and the running
// application derives from it and installs its own object in the layer.
//
// Every operation has a neutral answer here, so that test doubles override
// only what they ask. Questions whether something may happen answer a
// Boolean with a Czech refusal text in LogText and never raise.
// Main thread only.
#include "kernel/base/DbActionTable.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppLevel.h"
#include "kernel/base/GrfThemeRec.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/Intersections.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/Records.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/services/ArchiveMgr.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IDbFile;
class IObjLinkTable;
class IidaDataSource;
// A road section by its two junctions (kernel/layers/roads/RoadTypes.h).
struct TRoadLap;
struct TStyleRec;
struct TCodeBookRec;
// The switches of the layer display tree (kernel/display/LayerDisplayItem.h).
enum TWdaActionType : uint8_t;

// A section of levels: its key, caption and the table its files default to.
struct TGrfAppLevelSectionRec
{
    QString Section;
    QString Name;
    QString DefaultTableName;
};
using TGrfAppLevelSectionRecs = QList<TGrfAppLevelSectionRec>;
using TGrfAppLevelRecs = QList<TGrfAppLevelRec>;

// An application database: an attribute table beside a graphic file, named
// by the graphic table's name and the suffix. LevelNumber 0 belongs to no
// level; otherwise it is the level's primary database.
struct TGrfAppDatabaseRec
{
    uint16_t LevelNumber = 0;
    QString SuffixName;
    TVersion Version;
    int32_t RecordSize = 0;
    TidaFields FieldDef;
    TidaIndices IndexDef;
    TWizardFields WizardDef;
    QString ShortCut;
};
using TGrfAppDatabaseRecs = QList<TGrfAppDatabaseRec>;
using TWizardDataTypes = TSet<TWizardDataType, 256>;

// A code book that the application registers: its name, the name it had in
// older tables, its caption and the range of its codes and levels.
struct TGrfAppCodeBookRec
{
    QString Name;
    QString OldName;
    QString Caption;
    int64_t MinValue = 0;
    int64_t MaxValue = 0;
    int32_t MaxLevel = 0;
};

// A filter that the graphic-file application offers for one of its fields.
struct TSpecialFilter
{
    QString Symbol;
    QString Text;
    QString WideText;
    QString Filter;
};

// A company register that the application uses.
struct TCanBeDuplicateFieldsRec
{
    bool Name = false;
    bool PersonName = false;
    bool RC = false;
};
struct TRequiredFieldsRec
{
    bool PersonName = false;
    bool IC = false;
    bool RC = false;
    bool DIC = false;
    bool Street = false;
    bool Village = false;
    bool PSC = false;
};
struct TAppCompanyRec
{
    QString Name;
    QString Caption;
    bool ReadOnly = false;
    bool IDEditable = false;
    bool PublicIDEditable = false;
    TCanBeDuplicateFieldsRec CanBeDuplicateFields;
    bool UseInStyle = false;
    TRequiredFieldsRec RequiredFields;
};

// A style the application registers in a theme.
struct TGrfAppStyleRec
{
    QString Name;
    QString Description;
    uint8_t Kind = 0;
};

// An item that must exist in a code book with this code, text and data.
struct TGrfAppCodeFixedItemRec
{
    QString CodeBookName;
    int64_t ParentCode = 0;
    int64_t Code = 0;
    QString Text;
    IStreamPtr Data;
};

// What the editor of one code-book item is asked to do, and which image of
// an item's application data is wanted.
enum TCodeBookAction : uint8_t { cbaInsert, cbaEdit };
enum TGrfAppCodeBookImageKind : uint8_t { cbikState, cbikState2 };

// How the specif code of graphic objects is shown.
enum TGrfSpecifMode : uint8_t { gsmHide, gsmNumber, gsmText };

// One row of the drawing export's catalogue: a level and the database table
// its elements are linked to, with the entity number of that table.
struct TMSCatlogRec
{
    uint16_t LevelNumber = 0;
    QString LevelName;
    QString DbFileName;
    int32_t DbLink = 0;
};
using TMSCatlog = QList<TMSCatlogRec>;

// The drawing export's questions, bound to the application's operations.
using TGetTblName = std::function<QString(uint8_t Kind, uint16_t Level, const TMSCatlog& MSCatlog)>;
using TAddStructTbl = std::function<void(TidaFields& Flds, uint8_t Kind, uint16_t Level, const QString& TblName)>;
using TGetEntityNum = std::function<uint16_t(const std::shared_ptr<IGrfObject>& GrfObj, const TMSCatlog& MSCatlog)>;
using TGetNameCell = std::function<QString(const std::shared_ptr<IGrfObject>& GrfObj)>;

class IGrfAppInterface
{
public:
    virtual ~IGrfAppInterface() = default;

    // ---- level sections and levels ----
    // The caption of a registered level section; empty when none.
    virtual QString GetLevelSectionName(const QString& Section) { return (void)Section, QString(); }
    // The registered level sections, in their order.
    virtual TGrfAppLevelSectionRecs LevelSections() { return {}; }
    // The sections that the application's levels use, each once, in the
    // order of the levels: what a new application file gets.
    virtual QStringList GetLevelSections() { return {}; }
    virtual int GetLevelCount() { return 0; }
    // The level at a position; false (and an empty record) outside the range.
    virtual bool GetLevelRec(int Index, TGrfAppLevelRec& Rec) { return (void)Index, (void)Rec, false; }
    // The position of a level number, -1 when the application does not describe it.
    virtual int GetLevelIndex(uint16_t Level) { return (void)Level, -1; }
    // The record of a level; the default record carrying the number when the
    // level is not registered.
    virtual TGrfAppLevelRec GetLevel(uint16_t Level);
    virtual QString GetLevelShortName(uint16_t Level) { return (void)Level, QString(); }
    virtual bool GetLevelExists(uint16_t Level) { return GetLevelIndex(Level) >= 0; }

    // ---- style and label themes ----
    virtual int GetStyleThemeCount() { return 0; }
    virtual TGrfThemeRec GetStyleThemeRec(int Index) { return (void)Index, TGrfThemeRec(); }
    virtual int GetStyleThemeIndex(int32_t Theme) { return (void)Theme, -1; }
    virtual QString GetStyleThemeName(int32_t Theme) { return (void)Theme, QString(); }
    virtual bool GetStyleThemeExists(int32_t Theme) { return GetStyleThemeIndex(Theme) >= 0; }
    virtual int GetLabelThemeCount() { return 0; }
    virtual TGrfThemeRec GetLabelThemeRec(int Index) { return (void)Index, TGrfThemeRec(); }
    virtual int GetLabelThemeIndex(int32_t Theme) { return (void)Theme, -1; }
    virtual QString GetLabelThemeName(int32_t Theme) { return (void)Theme, QString(); }
    virtual bool GetLabelThemeExists(int32_t Theme) { return GetLabelThemeIndex(Theme) >= 0; }

    // ---- databases ----
    // The database at a position; raises for a position out of range.
    virtual TGrfAppDatabaseRec GetDatabaseRec(int Index);
    virtual bool GetPrimaryDatabaseExists(uint16_t Level) { return GetPrimaryDatabaseIndex(Level) >= 0; }
    virtual int GetDatabaseCount() { return 0; }
    virtual int GetPrimaryDatabaseCount() { return 0; }
    virtual int GetPrimaryDatabaseIndex(uint16_t Level) { return (void)Level, -1; }

    // ---- code books and company registers ----
    virtual int GetCodeBookCount() { return 0; }
    virtual bool GetCodeBook(int Index, TGrfAppCodeBookRec& Rec)
    {
        (void)Index;
        Rec = TGrfAppCodeBookRec();
        return false;
    }
    // The index of the registered code book of that name; -1 when none.
    virtual int GetCodeBookIndex(const QString& Name) { return (void)Name, -1; }
    virtual int GetCompanyCount() { return 0; }
    virtual TAppCompanyRec GetCompany(int aIndex) { return (void)aIndex, TAppCompanyRec(); }
    virtual int GetCompanyIndex(const QString& aName) { return (void)aName, -1; }

    // ---- registered styles of a theme ----
    virtual int GetRegStyleCount(int32_t Theme) { return (void)Theme, 0; }
    virtual TGrfAppStyleRec GetRegStyleRec(int32_t Theme, int Index)
    {
        return (void)Theme, (void)Index, TGrfAppStyleRec();
    }
    virtual int GetRegStyleIndex(int32_t Theme, const QString& Name, uint8_t Kind)
    {
        return (void)Theme, (void)Name, (void)Kind, -1;
    }

    // ---- permissions and the drawing export ----
    virtual bool GetOtherPermited(const QString& aTableName, TDBAction aAction, const TGrfIdt& aIdt)
    {
        return (void)aTableName, (void)aAction, (void)aIdt, false;
    }
    virtual bool GetMakeDbLink() { return false; }
    virtual TGetTblName GetTblDgnName() { return {}; }
    virtual TAddStructTbl GetAddStructTbl() { return {}; }
    virtual TGetNameCell GetNameCell() { return {}; }
    virtual TGetEntityNum GetEntityNum() { return {}; }
    virtual bool DgnFieldAllowed(const std::shared_ptr<IDbFile>& DbFile, uint8_t Kind, const TidaField& Field,
                                 uint16_t Level)
    {
        return (void)DbFile, (void)Kind, (void)Field, (void)Level, true;
    }
    virtual void DgnFieldValue(const std::shared_ptr<IGrfObject>& GrfObj, const std::shared_ptr<IDbFile>& Table,
                               QVariant& Value, const QString& FieldName)
    {
        (void)GrfObj, (void)Table, (void)Value, (void)FieldName;
    }
    virtual bool GetActionPermited(TDBAction Action) { return (void)Action, true; }
    virtual bool GetActionLevelPermited(TDBAction Action, uint16_t Level) { return (void)Action, (void)Level, true; }

    // ---- how objects are shown and filtered ----
    // How filters treat the specif codes of graphic objects (TGrfSpecifMode).
    virtual int GrfSpecifMode() { return gsmHide; }
    virtual void SetGrfSpecifMode(int Value) { (void)Value; }
    virtual bool GetDeleteSkipUnexistsObjects() { return false; }
    virtual QString GetDrawIdentFilter(const QString& aGrfTableName, TWinID aWinID, int aGrfSequenceType)
    {
        return (void)aGrfTableName, (void)aWinID, (void)aGrfSequenceType, QString();
    }
    virtual bool GetDrawIdentObject(const std::shared_ptr<IGrfObject>& aGrfObject, TWinID aWinID,
                                    int aGrfSequenceType)
    {
        return (void)aGrfObject, (void)aWinID, (void)aGrfSequenceType, true;
    }

    // ---- creation along the street network ----
    virtual QString GetSQLQueryForCBS(const TGrfIdt& aIdt, const TStreetLapsInfo& aLapsInfo)
    {
        return (void)aIdt, (void)aLapsInfo, QString();
    }
    // How many objects the creation along the street network makes.
    virtual uint8_t GetObjectCountForCBS() { return 1; }
    virtual bool GetUseAppSeparationForCBS() { return false; }
    virtual bool GetUseSelectDeletingCBS(QList<TGrfIdt>& aIdts) { return (void)aIdts, false; }

    // Lines are stationed (their stationing texts and settings offered).
    virtual bool UseStationing() { return false; }
    virtual void SetUseStationing(bool Value) { (void)Value; }

    virtual void RegisterRights(const IRightsRegPtr& Rights) { (void)Rights; }

    // ---- the application's own configuration and layer display items ----
    // Its own settings under Section (the layer's section and "\App").
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
    {
        (void)Cfg, (void)Section;
    }
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
    {
        (void)Cfg, (void)Section;
    }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                       const QString& Description)
    {
        (void)Reg, (void)Section, (void)Description;
    }
    // Its items of a window's layer display tree and what it hears of their
    // switches; the answer of WDALoadValue is not used by the layer.
    virtual void WDADefine(const std::shared_ptr<IldItem>& RootItem) { (void)RootItem; }
    virtual bool WDALoadValue(TWdaActionType ActionType, const std::shared_ptr<IldItem>& Item, TWinID WinID)
    {
        (void)ActionType, (void)Item, (void)WinID;
        return false;
    }
    virtual void WDASaveValue(TWdaActionType ActionType, const std::shared_ptr<IldItem>& Item, bool Value,
                              TWinID WinID)
    {
        (void)ActionType, (void)Item, (void)Value, (void)WinID;
    }

    // ---- file access rights ----
    virtual void RegisterFileAccess(int32_t Number, const QString& Name) { (void)Number, (void)Name; }
    virtual void RegisteredFileAccesesList(QStringList& List) { (void)List; }
    virtual QString FileAccessName(int32_t Number) { return (void)Number, QString(); }
    virtual bool FileAccessApp(const QString& TableName, int32_t Number, QString& LogText)
    {
        (void)TableName, (void)Number;
        LogText.clear();
        return true;
    }
    virtual bool FileAccessAction(const QString& TableName, uint16_t Level, TDBAction Action, QString& LogText)
    {
        (void)TableName, (void)Level, (void)Action;
        LogText.clear();
        return true;
    }
    virtual bool FileAccessAnyAction(const QString& TableName, TDBAction Action, QString& LogText)
    {
        (void)TableName, (void)Action;
        LogText.clear();
        return true;
    }
    virtual bool FileAccessTool(const QString& TableName, int Tool, QString& LogText)
    {
        (void)TableName, (void)Tool;
        LogText.clear();
        return true;
    }
    // Forgets every cached answer about file access.
    virtual void FileAccessClear() {}

    // Writes the application's default link table into a new file; false
    // when the application has none.
    virtual bool SetDefaultLinkTable(IGrfFile& File) { return (void)File, false; }

    // ---- registration of levels and databases ----
    virtual void RegisterLevelSections(const TGrfAppLevelSectionRecs& Sections) { (void)Sections; }
    virtual void RegisterLevel(const TGrfAppLevelRec& Level) { (void)Level; }
    virtual void RegisterLevels(const TGrfAppLevelRecs& Levels) { (void)Levels; }
    // The level's primary database for a graphic table: opened (created when
    // CanCreate), or null; messages only with ShowMsg.
    virtual std::shared_ptr<IDbFile> PrimaryDatabase(const QString& GrfTableName, const QString& Password,
                                                     uint16_t Level, bool CanCreate, bool ShowMsg)
    {
        (void)GrfTableName, (void)Password, (void)Level, (void)CanCreate, (void)ShowMsg;
        return nullptr;
    }
    // The existing table attached as it is, or null; never creates,
    // restructures or reports.
    virtual std::shared_ptr<IDbFile> PrimaryDatabaseAttach(const QString& GrfTableName, const QString& Password,
                                                           uint16_t Level)
    {
        (void)GrfTableName, (void)Password, (void)Level;
        return nullptr;
    }
    virtual std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool ShowMsg)
    {
        (void)Level, (void)CanCreate, (void)ShowMsg;
        return nullptr;
    }
    virtual std::shared_ptr<IDbFile> PrimaryActiveDatabaseAttach(uint16_t Level) { return (void)Level, nullptr; }
    virtual std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool CanCreate, bool ShowMsg)
    {
        (void)Level, (void)CanCreate, (void)ShowMsg;
        return nullptr;
    }
    virtual TWizardDataTypes PrimaryDatabaseWizardTypes() { return {}; }
    virtual void RegisterDatabase(uint16_t LevelNumber, const QString& SuffixName, TVersion Version,
                                  int32_t RecordSize, const TidaFields& FieldDef, const TidaIndices& IndexDef,
                                  const TWizardFields& WizardDef, const QString& ShortCut)
    {
        (void)LevelNumber, (void)SuffixName, (void)Version, (void)RecordSize, (void)FieldDef, (void)IndexDef,
            (void)WizardDef, (void)ShortCut;
    }

    // ---- export, import and the asset registers ----
    virtual bool ValidExportLevel(uint16_t Level, const QString& SuffixName)
    {
        return (void)Level, (void)SuffixName, true;
    }
    virtual TidaFields ExportShpDbDefFields(int aShpKind, uint16_t aLevel, bool aExportByLevels)
    {
        return (void)aShpKind, (void)aLevel, (void)aExportByLevels, TidaFields();
    }
    virtual bool ExportShpDbAddData(int aShpKind, const std::shared_ptr<IGrfObject>& aGrfObject, bool aExportByLevels,
                                    const std::shared_ptr<IidaDataSource>& aDataSource,
                                    const std::shared_ptr<IDbFile>& aSourceDbFile, void* aRec)
    {
        (void)aShpKind, (void)aGrfObject, (void)aExportByLevels, (void)aDataSource, (void)aSourceDbFile, (void)aRec;
        return true;
    }
    virtual void ExportGrfChangedIdt(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) { (void)OldIdt, (void)NewIdt; }
    virtual TGrfIdt ExportGrfModifyIdt(const TGrfIdt& Idt) { return Idt; }
    virtual bool ExportGrfModifyDbRec(const TGrfIdt& OldIdt, void* aRec) { return (void)OldIdt, (void)aRec, true; }
    virtual void ImportChangedIdt(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt) { (void)OldIdt, (void)NewIdt; }
    virtual bool ImportDbRec(const TGrfIdt& OldIdt, void* aRec) { return (void)OldIdt, (void)aRec, true; }
    virtual bool GetDataForWCEFromDbRec(const void* Rec, void* ValuesCodebook, void* CountUnitsMeasure,
                                        void* UnitMeasure)
    {
        (void)Rec, (void)ValuesCodebook, (void)CountUnitsMeasure, (void)UnitMeasure;
        return false;
    }
    virtual QString GetInvCisForPE(const TGrfIdt& aIdt) { return (void)aIdt, QString(); }

    // ---- code books and companies ----
    virtual void RegisterCodeBooks(const QList<TGrfAppCodeBookRec>& CodeBooks) { (void)CodeBooks; }
    virtual void RegisterCodeFixItems(const QList<TGrfAppCodeFixedItemRec>& Items) { (void)Items; }
    // The editor of one item; true when the user confirmed, Rec then edited.
    virtual bool CodeBookEdit(TCodeBookAction Action, TCodeBookRec& Rec, const QString& Caption)
    {
        return (void)Action, (void)Rec, (void)Caption, false;
    }
    virtual bool CodeBookDataEnabled(const QString& CodeBookName, bool Fixed)
    {
        return (void)CodeBookName, (void)Fixed, false;
    }
    virtual bool CodeBookDataEdit(const QString& CodeBookName, int64_t Code, IStreamPtr& Data)
    {
        return (void)CodeBookName, (void)Code, (void)Data, false;
    }
    // The text form of the further data of a code-book item.
    virtual QString CodeBookDataText(const QString& CodeBookName, const IStreamPtr& Data)
    {
        return (void)CodeBookName, (void)Data, QString();
    }
    virtual int CodeBookDataImageIndex(const QString& CodeBookName, const IStreamPtr& Data, int ImageKind)
    {
        return (void)CodeBookName, (void)Data, (void)ImageKind, -1;
    }
    virtual bool CanDeleteCodeBookItem(const TCodeBookRec& aCodeBookRec) { return (void)aCodeBookRec, true; }
    virtual void RegisterCompanies(const QList<TAppCompanyRec>& aCompanies) { (void)aCompanies; }
    virtual bool CanDeleteCompany(const QString& aCodeBookName, int64_t aId)
    {
        return (void)aCodeBookName, (void)aId, true;
    }

    // ---- life cycle and the active file ----
    // Begin and end the application's work; neither raises.
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void AfterActivateApp() {}
    // Whether NewFile may become the active file; a refusal may say why in
    // Reason (a refusal without a reason refuses silently).
    virtual bool AcceptActiveFileChange(const std::shared_ptr<IGrfFileCfg>& NewFile, QString& Reason)
    {
        (void)NewFile;
        Reason.clear();
        return true;
    }
    virtual void AfterActiveFileChange() {}

    // ---- hooks around an object's database record ----
    virtual void BeforeDatabaseCreation(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Action, (void)Obj;
    }
    virtual void AfterDatabaseCreation(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Action, (void)Obj;
    }
    virtual void BeforeDatabaseUpdate(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Action, (void)Obj;
    }
    virtual void AfterDatabaseUpdate(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Action, (void)Obj;
    }

    // ---- actions ----
    virtual void RegisterAction(TDBAction Action, const TDbActionRec& Def) { (void)Action, (void)Def; }
    virtual void RegisterActions(const QList<TDbActionRec>& Def) { (void)Def; }
    virtual bool ActionExists(TDBAction Action) { return (void)Action, true; }
    virtual bool AcceptAction(TDBAction Action, QString& LogText)
    {
        (void)Action;
        LogText.clear();
        return true;
    }
    // Whether Action may work on GrfObj; false with the reason in LogText.
    virtual bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText)
    {
        (void)Action, (void)GrfObj;
        LogText.clear();
        return true;
    }
    virtual bool AcceptChanges(TDBAction Action, IGrfObject& GrfObj, QString& LogText)
    {
        (void)Action, (void)GrfObj;
        LogText.clear();
        return true;
    }
    // Whether the object lies outside every area of influence the user may
    // not work in; false with the reason in LogText.
    virtual bool AcceptInfluenceArea(IGrfObject& GrfObj, QString& LogText)
    {
        (void)GrfObj;
        LogText.clear();
        return true;
    }
    virtual bool AcceptPointingDevice(TDBAction Action, const std::shared_ptr<IMapObject>& Obj, TWinID WinId,
                                      const TMapCoordF& rP, const TShiftState& Shift)
    {
        return (void)Action, (void)Obj, (void)WinId, (void)rP, (void)Shift, true;
    }
    virtual bool AcceptSnap(const std::shared_ptr<IMapObject>& Obj, TWinID WinId, const TMapCoordF& RP,
                            const TSnapInfo& SnapInfo)
    {
        return (void)Obj, (void)WinId, (void)RP, (void)SnapInfo, true;
    }
    virtual void ActionExecute(TDBAction Action) { (void)Action; }
    // The new, not yet stored object of Kind in Level that a creation
    // action starts from; null when the kernel cannot make one.
    virtual std::shared_ptr<IGrfObject> ObjectForCreation(TDBAction Action, uint8_t Kind, uint16_t Level)
    {
        return (void)Action, (void)Kind, (void)Level, nullptr;
    }
    virtual bool MakeNewIdt(TDBAction Action, IGrfObject& GrfObj, QString& LogText)
    {
        (void)Action, (void)GrfObj;
        LogText.clear();
        return true;
    }
    virtual bool AcceptArchiveAction(TArchiveAction Action, const QString& aDatabaseName, int Act, QString& LogText)
    {
        (void)Action, (void)aDatabaseName, (void)Act;
        LogText.clear();
        return true;
    }
    // Whether Action may start now; false with the reason in LogText. The
    // kernel's answer is that of AcceptAction, so that an application that
    // refuses an action there refuses to start it too.
    virtual bool PrepareAction(TDBAction Action, QString& LogText)
    {
        LogText.clear();
        return AcceptAction(Action, LogText);
    }
    virtual void BeginAction(TDBAction Action) { (void)Action; }
    virtual bool DbAdmin(TDBAction Action, std::shared_ptr<IGrfObject>& GrfObj, QString& LogText)
    {
        (void)Action, (void)GrfObj, (void)LogText;
        return true;
    }
    virtual void EndAction(TDBAction Action) { (void)Action; }
    virtual void ActionObjectsSort(const std::shared_ptr<IMapObjects>& Objects) { (void)Objects; }

    // ---- connections to the networks ----
    // The street section, address, road section or lamp an object is about
    // to be connected to; the kernel's answer is none (zero numbers, no
    // inventory number) and consent.
    virtual bool BeforeStnConnect(const std::shared_ptr<IGrfObject>& GrfObj, TStreetLap& Lap)
    {
        (void)GrfObj;
        Lap = TStreetLap();
        return true;
    }
    virtual bool BeforeAdrConnect(const std::shared_ptr<IGrfObject>& GrfObj, int32_t& Address)
    {
        (void)GrfObj;
        Address = 0;
        return true;
    }
    // The road types live above this folder: TGrfAppInterface empties Lap.
    virtual bool BeforeRdnConnect(const std::shared_ptr<IGrfObject>& GrfObj, TRoadLap& Lap)
    {
        return (void)GrfObj, (void)Lap, true;
    }
    virtual bool BeforeLgtConnect(const std::shared_ptr<IGrfObject>& GrfObj, QString& InventoryNumber)
    {
        (void)GrfObj;
        InventoryNumber.clear();
        return true;
    }
    // The label text to paint for an object of the graphic-file layer: Text
    // comes in as the kernel's choice by the configuration's label mode and
    // the application may replace it; an empty text paints no label.
    virtual void BeforeLabelPaint(IGrfObject& GrfObj, const TGrfDrawCfg& Cfg, QString& Text)
    {
        (void)GrfObj, (void)Cfg, (void)Text;
    }

    // ---- style themes, registered styles and label themes ----
    virtual void RegisterStyleTheme(int32_t Number, const QString& Name) { (void)Number, (void)Name; }
    virtual void RegisterStyleThemes(const TGrfThemeRecs& Themes) { (void)Themes; }
    virtual void StyleThemesClear() {}
    virtual bool RegStyleExists(int32_t Theme, const QString& Name, uint8_t Kind)
    {
        return GetRegStyleIndex(Theme, Name, Kind) >= 0;
    }
    virtual void RegStylesClear(int32_t Theme) { (void)Theme; }
    virtual void RegisterStyle(int32_t Theme, const TGrfAppStyleRec& Style) { (void)Theme, (void)Style; }
    virtual void RegisterStyle(int32_t Theme, const QString& Name, const QString& Description, uint8_t Kind)
    {
        (void)Theme, (void)Name, (void)Description, (void)Kind;
    }
    virtual void RegisterStyles(int32_t Theme, const QList<TGrfAppStyleRec>& Styles) { (void)Theme, (void)Styles; }
    // Styles named after the level and the codes of up to three code books,
    // each nested in the one before (an empty name ends the nesting): the
    // prefixes before the level, or after it (Level first), or none.
    virtual void RegisterStyles(int32_t Theme, const QString& NamePrefix, const QString& DescriptionPrefix,
                                uint16_t Level, const QString& CodeBook1, const QString& CodeBook2,
                                const QString& CodeBook3, uint8_t Kind)
    {
        (void)Theme, (void)NamePrefix, (void)DescriptionPrefix, (void)Level, (void)CodeBook1, (void)CodeBook2,
            (void)CodeBook3, (void)Kind;
    }
    virtual void RegisterStyles(int32_t Theme, uint16_t Level, const QString& NamePrefix,
                                const QString& DescriptionPrefix, const QString& CodeBook1, const QString& CodeBook2,
                                const QString& CodeBook3, uint8_t Kind)
    {
        (void)Theme, (void)Level, (void)NamePrefix, (void)DescriptionPrefix, (void)CodeBook1, (void)CodeBook2,
            (void)CodeBook3, (void)Kind;
    }
    virtual void RegisterStyles(int32_t Theme, uint16_t Level, const QString& CodeBook1, const QString& CodeBook2,
                                const QString& CodeBook3, uint8_t Kind)
    {
        (void)Theme, (void)Level, (void)CodeBook1, (void)CodeBook2, (void)CodeBook3, (void)Kind;
    }
    // Styles of a level for the companies of a company register (and the
    // unassigned company) combined with code books and a second register.
    virtual void RegisterStylesCmCb(int32_t Theme, uint16_t Level, const QString& CompanyName,
                                    const QString& CodeBookName, uint8_t Kind)
    {
        (void)Theme, (void)Level, (void)CompanyName, (void)CodeBookName, (void)Kind;
    }
    virtual void RegisterStylesCbCmCb(int32_t Theme, uint16_t Level, const QString& CodeBookName1,
                                      const QString& CompanyName, const QString& CodeBookName2, uint8_t Kind)
    {
        (void)Theme, (void)Level, (void)CodeBookName1, (void)CompanyName, (void)CodeBookName2, (void)Kind;
    }
    virtual void RegisterStylesCmCm(int32_t Theme, uint16_t Level, const QString& CompanyName1,
                                    const QString& CompanyName2, uint8_t Kind)
    {
        (void)Theme, (void)Level, (void)CompanyName1, (void)CompanyName2, (void)Kind;
    }
    virtual void DoRegisterStyles() {}
    virtual void DoRegisterLabels() {}
    virtual void StyleList(int32_t Theme, QStringList& List, uint8_t Kind) { (void)Theme, (void)List, (void)Kind; }
    virtual void StyleApply(int32_t Theme, const QString& StyleName, const std::shared_ptr<IMapObject>& Obj)
    {
        (void)Theme, (void)StyleName, (void)Obj;
    }
    // Fills Style (when not null) with the style found; false when none.
    virtual bool StyleFind(int32_t Theme, const QString& StyleName, uint8_t Kind, TStyleRec* Style)
    {
        return (void)Theme, (void)StyleName, (void)Kind, (void)Style, false;
    }
    virtual bool StyleExists(int32_t Theme, const QString& StyleName, uint8_t Kind)
    {
        return (void)Theme, (void)StyleName, (void)Kind, false;
    }
    virtual bool StyleDefined(int32_t Theme, const QString& StyleName, uint8_t Kind)
    {
        return (void)Theme, (void)StyleName, (void)Kind, false;
    }
    virtual void RegisterLabelTheme(int32_t Number, const QString& Name) { (void)Number, (void)Name; }
    virtual void RegisterLabelThemes(const TGrfThemeRecs& Themes) { (void)Themes; }
    virtual void LabelThemesClear() {}

    // ---- names, specif codes and edit modes ----
    virtual QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) { return (void)MapObject, QString(); }
    virtual QString ObjectNameFictive(const TGrfIdt& aIdt) { return (void)aIdt, QString(); }
    // Hooks that only an application can answer: the kernel shows
    // "Aplikace neimplementovala funkci <name>!" and answers empty or False.
    virtual QString GrfSpecifAsText(int64_t Specif);
    virtual bool SelectGrfSpecif(int32_t& Specif);
    virtual void ModifyOMGrfCreation(const std::shared_ptr<IMapObject>& Obj, const std::shared_ptr<IOperatingMode>& OM)
    {
        (void)Obj, (void)OM;
    }
    virtual void ModifyOMGrfEditation(const std::shared_ptr<IMapObject>& Obj, const std::shared_ptr<IOperatingMode>& OM)
    {
        (void)Obj, (void)OM;
    }
    virtual void OMEditDraw(const std::shared_ptr<IOperatingMode>& OM, const std::shared_ptr<IMapWindow>& MapWin,
                            const std::shared_ptr<IMapCanvas>& MC)
    {
        (void)OM, (void)MapWin, (void)MC;
    }

    // ---- special filters of fields ----
    // The ready-made filters of a field of the application's own kind; the
    // kernel offers equality alone ("%FDS%" stands for the field, "%VDS%"
    // for the value), a new list on every call.
    virtual QList<TSpecialFilter> RegisterSpecialFiltres(const QString& FieldName);
    // The readable text of a value picked for a special filter (only the
    // application knows it: the kernel shows its error and answers empty),
    // and the predicate built of it for the field.
    virtual QString SpecialDescription(const QString& FieldName, const QString& Key, const QString& Value);
    // The user picks the value of a special filter; the kernel cannot.
    virtual bool SelectSpecial(const QString& FieldName, const QString& Params, const QString& Symbol,
                               QString& Value);
    virtual QString SpecialFilter(const QString& FieldName, const QString& Params, const QString& TablePrefix,
                                  const QString& Key, const QString& Value)
    {
        (void)FieldName;
        (void)Params;
        (void)TablePrefix;
        (void)Key;
        (void)Value;
        return QString();
    }
    // The input length of a special filter's value.
    virtual int SpecialMaxLength(const QString& FieldName, const QString& Params)
    {
        return (void)FieldName, (void)Params, 255;
    }

    // ---- style and label from the database record ----
    virtual QString StyleFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec)
    {
        return (void)Idt, (void)Theme, (void)DbRec, QString();
    }
    virtual QString LabelFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec)
    {
        return (void)Idt, (void)Theme, (void)DbRec, QString();
    }
    // Where the application splits a street section while objects are
    // created along the street network: the kernel splits nowhere.
    virtual bool AppSeparationForCBS(const TStreetLapInfo& aLapInfo, TIntersections& aDest)
    {
        (void)aLapInfo;
        aDest.clear();
        return true;
    }
    virtual void RegisterNews(QStringList& News) { (void)News; }
    virtual bool CanFinish() { return true; }
    virtual void ManageApplicationDb(const QString& GrTableName, bool CanCreate, bool CanRestructure)
    {
        (void)GrTableName, (void)CanCreate, (void)CanRestructure;
    }

    // ---- another application sharing the graphic files ----
    // A method the other application asks for by name: the kernel has none
    // and says so, naming the running application.
    virtual bool ShareAppMethod(const QString& MethodName, QString& Params);
    // Level 0 and the levels with a primary database are shared.
    virtual bool ShareAllowLevel(const QString& GrfTableName, const QString& Password, uint16_t Level)
    {
        (void)GrfTableName, (void)Password;
        return Level == 0 || GetPrimaryDatabaseExists(Level);
    }
    virtual QString ShareAllowLocalize(const QString& GrfTableName, const QString& Password)
    {
        return (void)GrfTableName, (void)Password, QString();
    }
    virtual std::shared_ptr<IMapObject> ShareLocalize(const QString& GrfTableName, const QString& Password, int Index)
    {
        (void)GrfTableName, (void)Password, (void)Index;
        return nullptr;
    }
};

// The record of a level that the application does not describe, carrying
// Number: every object kind, the kernel's actions, no network connections.
TGrfAppLevelRec GrfAppDefaultLevelRec(uint16_t Number);
