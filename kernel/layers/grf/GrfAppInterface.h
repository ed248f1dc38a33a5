#pragma once
// TGrfAppInterface: the kernel's application interface. It keeps the
// registries that the running application fills while it activates (level
// sections, levels, databases) and answers every other question in a
// neutral way. The graphic-file layer creates one when it is created; the
// login replaces it with the application's subclass, activates it, and the
// logout deactivates it. A new layer takes its first interface from a
// factory that the application may replace.
//
// Code books, company registers and style themes stay in the order of
// registration; names of code books and registers are compared without
// regard to case and may repeat (a lookup finds the first). The registered
// styles of a theme are kept unsorted while they are added and sorted by
// the first lookup after an addition.
//
// Actions: the process-wide action table (kernel/base/DbActionTable.h) says
// which actions are registered; an action exists when its row is named and
// a level (the default one or a registered one) permits it, and the user may
// run it when the rights manager grants "Actions\" + its name, asked again
// only after the user's rights changed.
//
// Levels stay in the order of registration, each number once; numbers
// 0 to 1023 are found through a table, higher ones by a search. Databases
// stay in the order of registration: at most one per level (the level's
// primary database), suffixes unique without regard to case. Registration
// errors are shown with MessageError and leave the registries unchanged.
//
// Main thread only; the receiver of the server's file-access messages runs
// from the server client's timer on the same thread.
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfAppLevel.h"
#include "kernel/base/Records.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/ida/IdaTypes.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IGrfFile;
class IDbFile;

// The layer holds the one application interface.
using IGrfLayerApp = IGrfAppInterface;
using IGrfLayerAppPtr = IGrfAppInterfacePtr;

// How the interface opens and attaches the attribute tables of primary
// databases: TDbFile's class operations unless the application installs
// those of its own descendant.
struct TClassDbFile
{
    std::function<std::shared_ptr<IDbFile>(const QString& Database, const QString& GrfTableName,
                                           const QString& DbTableName, const QString& Password,
                                           const TidaFields& Fields, const TidaIndices& Indices,
                                           const TWizardFields& Wizards, TVersion Version, int RecordSize,
                                           bool CanCreate, TIdaError& Error)>
        Open;
    // Attaches the existing table as it is (no creating, no restructuring),
    // refusing a table whose type, version, record size, fields or indices
    // differ; null when it cannot.
    std::function<std::shared_ptr<IDbFile>(const QString& Database, const QString& GrfTableName,
                                           const QString& DbTableName, const QString& Password,
                                           const TidaFields& Fields, const TidaIndices& Indices,
                                           const TWizardFields& Wizards, TVersion Version, int RecordSize)>
        Attach;
    static TClassDbFile DbFile();
    // The class operations of T, TDbFile or a descendant that declares both
    // forms of TDbFile::Open for itself.
    template <class T>
    static TClassDbFile Of()
    {
        TClassDbFile c;
        c.Open = [](const QString& Database, const QString& GrfTableName, const QString& DbTableName,
                    const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                    const TWizardFields& Wizards, TVersion Version, int RecordSize, bool CanCreate,
                    TIdaError& Error) -> std::shared_ptr<IDbFile> {
            return T::Open(Database, GrfTableName, DbTableName, Password, Fields, Indices, Wizards, Version,
                           RecordSize, CanCreate, Error);
        };
        c.Attach = [](const QString& Database, const QString& GrfTableName, const QString& DbTableName,
                      const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                      const TWizardFields& Wizards, TVersion Version, int RecordSize) -> std::shared_ptr<IDbFile> {
            TIdaError error;
            return T::Open(QString(), Database, GrfTableName, DbTableName, Password, Fields, Indices, Wizards,
                           Version, RecordSize, IdaTableChecks(), error);
        };
        return c;
    }
};

class TGrfAppInterface : public IGrfAppInterface, public std::enable_shared_from_this<TGrfAppInterface>
{
public:
    TGrfAppInterface();

    // ---- level sections and levels
    QString GetLevelSectionName(const QString& Section) override;
    TGrfAppLevelSectionRecs LevelSections() override { return FSections; }
    QStringList GetLevelSections() override;
    int GetLevelCount() override { return int(FLevels.size()); }
    bool GetLevelRec(int Index, TGrfAppLevelRec& Rec) override;
    int GetLevelIndex(uint16_t Level) override;
    QString GetLevelShortName(uint16_t Level) override;

    // ---- databases
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override;
    int GetDatabaseCount() override { return int(FDatabases.size()); }
    int GetPrimaryDatabaseCount() override;
    int GetPrimaryDatabaseIndex(uint16_t Level) override;

    // ---- plain properties
    int GrfSpecifMode() override { return FGrfSpecifMode; }
    void SetGrfSpecifMode(int Value) override { FGrfSpecifMode = TGrfSpecifMode(Value); }
    bool GetDeleteSkipUnexistsObjects() override { return FDeleteSkipUnexistsObjects; }
    bool UseStationing() override { return FUseStationing; }
    void SetUseStationing(bool Value) override { FUseStationing = Value; }

    void FileAccessClear() override { FFileRightCache.clear(); }

    // ---- file access rights (GrfAppInterfaceFileAccess.cpp)
    // Numbers must be above 0 and unique; a refusal is shown and changes nothing.
    void RegisterFileAccess(int32_t Number, const QString& Name) override;
    void RegisteredFileAccesesList(QStringList& List) override;
    QString FileAccessName(int32_t Number) override;
    bool FileAccessApp(const QString& TableName, int32_t Number, QString& LogText) override;
    bool FileAccessAction(const QString& TableName, uint16_t Level, TDBAction Action, QString& LogText) override;
    bool FileAccessAnyAction(const QString& TableName, TDBAction Action, QString& LogText) override;
    bool FileAccessTool(const QString& TableName, int Tool, QString& LogText) override;
    // The check behind the three above; Number goes with AccessType. The
    // answer is read from the file's access table once and kept until
    // FileAccessClear.
    virtual bool FileAccessCheck(const QString& TableName, TFileAccessType AccessType, QString& LogText,
                                 int32_t Number);

    // ---- acceptance of actions and objects (GrfAppInterfaceAccept.cpp)
    bool AcceptAction(TDBAction Action, QString& LogText) override;
    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override;
    bool AcceptChanges(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override;
    bool AcceptInfluenceArea(IGrfObject& GrfObj, QString& LogText) override;
    bool MakeNewIdt(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override;

    // ---- actions (GrfAppInterfaceActions.cpp)
    void RegisterAction(TDBAction Action, const TDbActionRec& Def) override;
    void RegisterActions(const QList<TDbActionRec>& Def) override;
    bool ActionExists(TDBAction Action) override;
    bool GetActionPermited(TDBAction Action) override;
    bool GetActionLevelPermited(TDBAction Action, uint16_t Level) override;
    bool GetOtherPermited(const QString& aTableName, TDBAction aAction, const TGrfIdt& aIdt) override;
    void ActionExecute(TDBAction Action) override;
    void ActionObjectsSort(const std::shared_ptr<IMapObjects>& Objects) override;
    // Registers "Actions\" + name of every existing action for the users.
    void RegisterRights(const IRightsRegPtr& Rights) override;
    // The remembered answer of the rights manager for an action.
    const TRightCache& ActionRightCache(TDBAction Action) const { return FDbActionRightCache[Action]; }

    // ---- code books and company registers (GrfAppInterfaceCodeBooks.cpp)
    void RegisterCodeBooks(const QList<TGrfAppCodeBookRec>& CodeBooks) override;
    int GetCodeBookCount() override { return int(FCodeBooks.size()); }
    // Raises ERangeError for a position outside the registry.
    bool GetCodeBook(int Index, TGrfAppCodeBookRec& Rec) override;
    int GetCodeBookIndex(const QString& Name) override;
    void RegisterCompanies(const QList<TAppCompanyRec>& aCompanies) override;
    int GetCompanyCount() override { return int(FCompanies.size()); }
    // An empty record for -1; raises ERangeError for any other position
    // outside the registry.
    TAppCompanyRec GetCompany(int aIndex) override;
    int GetCompanyIndex(const QString& aName) override;
    bool CodeBookEdit(TCodeBookAction Action, TCodeBookRec& Rec, const QString& Caption) override;

    // ---- style and label themes, registered styles (GrfAppInterfaceStyles.cpp)
    void RegisterStyleTheme(int32_t Number, const QString& Name) override;
    void RegisterStyleThemes(const TGrfThemeRecs& Themes) override;
    void StyleThemesClear() override { FStyleThemes.clear(); }
    int GetStyleThemeCount() override { return int(FStyleThemes.size()); }
    TGrfThemeRec GetStyleThemeRec(int Index) override;
    int GetStyleThemeIndex(int32_t Theme) override;
    QString GetStyleThemeName(int32_t Theme) override;
    void RegisterLabelTheme(int32_t Number, const QString& Name) override;
    void RegisterLabelThemes(const TGrfThemeRecs& Themes) override;
    void LabelThemesClear() override { FLabelThemes.clear(); }
    int GetLabelThemeCount() override { return int(FLabelThemes.size()); }
    TGrfThemeRec GetLabelThemeRec(int Index) override;
    int GetLabelThemeIndex(int32_t Theme) override;
    QString GetLabelThemeName(int32_t Theme) override;

    void RegisterStyle(int32_t Theme, const TGrfAppStyleRec& Style) override;
    void RegisterStyle(int32_t Theme, const QString& Name, const QString& Description, uint8_t Kind) override;
    void RegisterStyles(int32_t Theme, const QList<TGrfAppStyleRec>& Styles) override;
    void RegisterStyles(int32_t Theme, const QString& NamePrefix, const QString& DescriptionPrefix, uint16_t Level,
                        const QString& CodeBook1, const QString& CodeBook2, const QString& CodeBook3,
                        uint8_t Kind) override;
    void RegisterStyles(int32_t Theme, uint16_t Level, const QString& NamePrefix, const QString& DescriptionPrefix,
                        const QString& CodeBook1, const QString& CodeBook2, const QString& CodeBook3,
                        uint8_t Kind) override;
    void RegisterStyles(int32_t Theme, uint16_t Level, const QString& CodeBook1, const QString& CodeBook2,
                        const QString& CodeBook3, uint8_t Kind) override;
    void RegisterStylesCmCb(int32_t Theme, uint16_t Level, const QString& CompanyName, const QString& CodeBookName,
                            uint8_t Kind) override;
    void RegisterStylesCbCmCb(int32_t Theme, uint16_t Level, const QString& CodeBookName1,
                              const QString& CompanyName, const QString& CodeBookName2, uint8_t Kind) override;
    void RegisterStylesCmCm(int32_t Theme, uint16_t Level, const QString& CompanyName1, const QString& CompanyName2,
                            uint8_t Kind) override;
    void RegStylesClear(int32_t Theme) override;
    int GetRegStyleCount(int32_t Theme) override;
    // Raises ERangeError for an index outside the theme's styles.
    TGrfAppStyleRec GetRegStyleRec(int32_t Theme, int Index) override;
    int GetRegStyleIndex(int32_t Theme, const QString& Name, uint8_t Kind) override;
    // The room the theme's style list has (its length), 0 for an unknown theme.
    int RegStyleCapacity(int32_t Theme);

    // ---- style lookup and the themes of the styles file (GrfAppInterfaceThemes.cpp)
    // Three sources answer: the user's private styles of the theme (table
    // "PrivateStyles" of the configuration database, number = the user),
    // the theme's common styles (the styles file, number 0) and the styles
    // registered for the theme. Both tables are read through the
    // graphic-file cache; a missing one reads as empty.
    void StyleList(int32_t Theme, QStringList& List, uint8_t Kind) override;
    void StyleApply(int32_t Theme, const QString& StyleName, const std::shared_ptr<IMapObject>& Obj) override;
    // True when the private or the common table has the style, or the
    // theme registers it (Style then from the common table).
    bool StyleFind(int32_t Theme, const QString& StyleName, uint8_t Kind, TStyleRec* Style) override;
    bool StyleExists(int32_t Theme, const QString& StyleName, uint8_t Kind) override;
    // Only the tables count, not the registered styles.
    bool StyleDefined(int32_t Theme, const QString& StyleName, uint8_t Kind) override;
    // Bring the themes tables of the styles file in line with the registered
    // themes (added, renamed; others stay): one archived change each, and
    // nothing when the synchronisation of local databases keeps the styles
    // file.
    void UpdateFileStyleThemes();
    void UpdateFileLabelThemes();
    // The themes of the styles file, then the layer's active themes.
    void AfterActivateApp() override;

    // ---- the levels of the active file (GrfAppInterfaceLevelUpdate.cpp)
    // Offers to bring the active file's level table in line with the
    // synchronised registered levels; never raises.
    void UpdateFileLevels();
    // The levels of the new active file, then the layer's active level and
    // themes.
    void AfterActiveFileChange() override;

    // ---- fixed code-book items (GrfAppInterfaceCodeBooks.cpp)
    // Writes the items that the code-book table lacks (or holds otherwise)
    // as one archived change. Every item's code book must be registered:
    // with one that is not, its error is shown and nothing is written.
    // Raises EMsg without a code-book manager.
    void RegisterCodeFixItems(const QList<TGrfAppCodeFixedItemRec>& Items) override;

    // ---- the drawing export (GrfAppInterfaceExport.cpp)
    // The four getters answer these operations bound to this object.
    TGetTblName GetTblDgnName() override;
    TAddStructTbl GetAddStructTbl() override;
    TGetNameCell GetNameCell() override;
    TGetEntityNum GetEntityNum() override;
    // The linked table of a level: the catalogue's file (as .DBF) or the
    // level in five digits with a kind letter; empty without MakeDbLink.
    virtual QString GetDgnTableName(uint8_t aKind, uint16_t aLevel, const TMSCatlog& aMSCatlog);
    // The fields of the level's primary database that the linked table
    // gets, under dBase names; none without MakeDbLink.
    virtual void AddDgnStructTable(TidaFields& aFlds, uint8_t aKind, uint16_t aLevel, const QString& aTblName);
    // The catalogue's entity number of the object's level, else level * 10
    // plus a code of the kind; 0 without MakeDbLink.
    virtual uint16_t GetDgnEntityNumber(const std::shared_ptr<IGrfObject>& aGrfObj, const TMSCatlog& aMSCatlog);
    // The kind letter and the number of a graphic object; empty for others.
    virtual QString GetDgnNameCell(const std::shared_ptr<IGrfObject>& GrfObj);
    // The named field of the current record of Table.
    void DgnFieldValue(const std::shared_ptr<IGrfObject>& GrfObj, const std::shared_ptr<IDbFile>& Table,
                       QVariant& Value, const QString& FieldName) override;

    // ---- object hooks (GrfAppInterfaceHooks.cpp)
    // A new object of Kind in Level of the layer's work table, with the
    // user's stored creation attributes of the kind, no labels, and the
    // level's registered style under the active style theme.
    std::shared_ptr<IGrfObject> ObjectForCreation(TDBAction Action, uint8_t Kind, uint16_t Level) override;
    // The text of the object's identifier.
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override;
    QString ObjectNameFictive(const TGrfIdt& aIdt) override;
    // The label text by the configuration's label mode.
    void BeforeLabelPaint(IGrfObject& GrfObj, const TGrfDrawCfg& Cfg, QString& Text) override;
    bool BeforeRdnConnect(const std::shared_ptr<IGrfObject>& GrfObj, TRoadLap& Lap) override;
    // The database record of an object that an action created or changed:
    // the graphic-file layer's own dialogs.
    void BeforeDatabaseCreation(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj) override;
    void BeforeDatabaseUpdate(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj) override;
    // A stored procedure as a filter of a field: only an application has
    // one, so the kernel shows its error and answers False (both texts empty).
    virtual bool FilterStoredProc(const QString& FieldName, QString& Filter, QString& Text);

    // A style name and its description as they are built up.
    struct TNamed
    {
        QString Name;
        QString Description;
    };

    // ---- registration
    void RegisterLevelSections(const TGrfAppLevelSectionRecs& Sections) override;
    void RegisterLevel(const TGrfAppLevelRec& Level) override;
    void RegisterLevels(const TGrfAppLevelRecs& Levels) override;
    std::shared_ptr<IDbFile> PrimaryDatabase(const QString& GrfTableName, const QString& Password, uint16_t Level,
                                             bool CanCreate, bool ShowMsg) override;
    std::shared_ptr<IDbFile> PrimaryDatabaseAttach(const QString& GrfTableName, const QString& Password,
                                                   uint16_t Level) override;
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override;
    std::shared_ptr<IDbFile> PrimaryActiveDatabaseAttach(uint16_t Level) override;
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override;
    TWizardDataTypes PrimaryDatabaseWizardTypes() override;
    void RegisterDatabase(uint16_t LevelNumber, const QString& SuffixName, TVersion Version, int32_t RecordSize,
                          const TidaFields& FieldDef, const TidaIndices& IndexDef, const TWizardFields& WizardDef,
                          const QString& ShortCut) override;

    // ---- life cycle
    // Listens to the server's news of changed file-access rights (each
    // empties the answer cache); without a server client nothing happens.
    void Activate() override;
    void Deactivate() override;

    // The number of cached answers about file access.
    int FileRightCacheCount() const { return int(FFileRightCache.size()); }

protected:
    // The origin whose influence area the object's acceptance found open:
    // the check of its changes, which follows at once, does not locate the
    // same point again (two area look-ups an imported object otherwise).
    // Taken by that one check; every acceptance of an object sets it anew.
    std::optional<TMapCoordF> FAreaAccepted;
    // AcceptInfluenceArea at the object's origin Origin, already taken.
    bool AcceptInfluenceAreaAt(IGrfObject& GrfObj, const TMapCoordF& Origin, QString& LogText);
    // A registered style theme with its registered styles: the first Count
    // entries of Styles are used; the list grows by doubling.
    struct TStyleTheme
    {
        int32_t Number = 0;
        QString Name;
        std::vector<TGrfAppStyleRec> Styles;
        int Count = 0;
        bool Sorted = false;
    };
    TStyleTheme* StyleTheme(int32_t Theme);
    // Adds a style to the theme by the growth rule, without any check.
    static void AddStyle(TStyleTheme& Theme, const QString& Name, const QString& Description, uint8_t Kind);
    // The styles of code books; NameBase and DescriptionBase are what comes
    // before the codes.
    void AddCodeBookStyles(TStyleTheme& Theme, uint16_t Level, const QString& NameBase,
                           const QString& DescriptionBase, const QString& CodeBook1, const QString& CodeBook2,
                           const QString& CodeBook3, uint8_t Kind);

    // Below each of Outer: the unassigned company and every company of the
    // register, each with the top-level items of the code book below it
    // (itself when the code book is not named).
    void AddCompanyStyles(TStyleTheme& Theme, const QList<TNamed>& Outer, const QString& CompanyName,
                          const QString& CodeBookName, uint8_t Kind);

    std::array<TRightCache, DBActionCount> FDbActionRightCache;
    QList<TGrfAppCodeBookRec> FCodeBooks;
    QList<TAppCompanyRec> FCompanies;
    QList<TStyleTheme> FStyleThemes;
    TGrfThemeRecs FLabelThemes;
    TGrfAppLevelSectionRecs FSections;
    // Position in FLevels of each level number 0 to 1023; -1 when not registered.
    std::array<int, 1024> FLevelIndex;
    TGrfAppLevelRecs FLevels;
    TGrfAppDatabaseRecs FDatabases;
    // The application's numbered file-access rights, in registration order.
    QList<QPair<int32_t, QString>> FFileAccess;
    // Cached answers about file access, name=value sorted by name.
    QMap<QString, QString> FFileRightCache;
    TGrfSpecifMode FGrfSpecifMode = gsmHide;
    TClassDbFile CDbFile;
    bool FDeleteSkipUnexistsObjects = false;
    bool FUseStationing = false;
};

// What the acceptance of objects asks of the layer of areas of influence
// beyond its names: the area at a map coordinate (0 when none) and whether
// the logged-in user may work in it. A layer without it stops no object.
class ILayerSecAreas
{
public:
    virtual ~ILayerSecAreas() = default;
    virtual int32_t Locate(const TMapCoordF& Coord) = 0;
    virtual bool HasRight(int32_t Sector) = 0;
};

// Makes the interface a new graphic-file layer starts with.
using TGrfAppInterfaceFactory = std::function<IGrfLayerAppPtr()>;
// Replaces the factory; an empty one restores the kernel's.
void SetGrfAppInterfaceFactory(const TGrfAppInterfaceFactory& Factory);
IGrfLayerAppPtr NewGrfAppInterface();
