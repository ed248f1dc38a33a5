#pragma once
// TKarbolinexGrfAppInterface: the accident application's answer to the
// graphic-file layer. The login creates one, installs it in the layer and
// activates it; activation fills the kernel's registries with the accident
// data model (the reduced road network, police accidents, RZV collision
// places and their sketches) by the variant that the application variables
// choose, and registers the application's pieces by class name. The logout
// deactivates it and takes it out of the layer, which then holds the
// kernel's neutral interface again.
//
// Variants: "zefu" = "true" (five levels, no RZV table), else "rzv" =
// "true" (thirteen levels with the sketch levels, no police table, the
// active-accident tool bar), else the plain six levels. "export" = "slope"
// adds a news line, "DataProvider" = "true" the data-provider tool bar.
// Every test asks the server's client afresh; a variable it cannot give
// matches nothing.
//
// The pieces that activation registers (the tool window and mode of the
// network connection, the action module, the tool bars, the browser and
// the cross-test dialog of graphic files) are the class-registry entries of
// their libraries; one not registered yet gives one information line and is
// skipped. Main thread only, like the layer that holds it.
#include "accidents/data/AccidentAppDefs.h"
#include "accidents/data/CarryRec.h"
#include "accidents/data/ConnectionRec.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/QxuLap.h"
#include "accidents/data/Statistika.h"
#include "kernel/base/Set.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <functional>
#include <optional>

class IObjLine;

using TIntenzitaSet = TSet<TIntenzitaType>;

// The application's settings (their keys belong to the configuration).
struct TCfgRec
{
    TIntenzitaSet UsekLabel;
    bool UsekLabelSum = false;
    tRzvParam RZVParam;
};

// What the accident application adds to the kernel's application interface.
// The layer holds the object as IGrfAppInterface; the application's code
// reaches these operations by a cast of the same object.
class IDaradGrfAppInterface
{
public:
    virtual ~IDaradGrfAppInterface() = default;
    virtual TCfgRec* GetCfg() = 0;
    // Registers the attribute tables of the levels of the active variant.
    virtual void RegisterDatabases() = 0;
    // The nearest node's number to Coord; 0 when none.
    virtual int32_t FindNearUzel(const TMapCoordF& Coord) = 0;
    // The two nodes of the longest section inside Area; 0 and 0 when none.
    virtual void FindNearUsek(const TDynCoordFArray& Area, int32_t& Red1, int32_t& Red2) = 0;
    virtual void ImportIntenzity() = 0;
    virtual void ImportNehodyPol() = 0;
    virtual void ImportNehodyRzv() = 0;
    // Nothing to import in this installation.
    virtual void ImportZefu() = 0;
    virtual void BrowseQxuLap() = 0;
    virtual void QxuLap() = 0;
    virtual void BrowsePopisDarad() = 0;
    // Replaces the selected nodes and sections by the police accidents
    // that lie on them; objects of other levels stay selected.
    virtual void QxuSelect() = 0;
    // The node numbers of the node or section area of the active file that
    // contains Coord (the area read last when several do); 0 and 0 in none.
    // Without an active file Red1 and Red2 stay as they were.
    virtual void FindQxuLoc(const TMapCoordF& Coord, int32_t& Red1, int32_t& Red2) = 0;
    virtual void SetCommonParam(const QString& Section) = 0;
    // Shows the node of that number on the map; nothing for an unknown one.
    virtual void LokalizaceUzluProFormularProfilu(int32_t Uzel) = 0;
    // The statistic of Kind (TStatKind, 0 to 4) of the work file's
    // accidents as a table; false with none (the reason shown).
    virtual bool Statistika(int Kind, IidaDataSourcePtr& Result) = 0;
    // The cause class of an accident as the statistics count it.
    virtual TStatPricinaNehody Pricina(const TNehodaPolRec& Rec) = 0;
    // Forgets the remembered results: the five statistics tables of the
    // work file are deleted, so that the next request computes again.
    virtual void StatClear() = 0;
};
using IDaradGrfAppInterfacePtr = std::shared_ptr<IDaradGrfAppInterface>;

// The application variable that switches the data-provider tool bar.
extern const QString cAppVarDataProvider; // "DataProvider"

// The class-registry names of the pieces that activation registers.
namespace karbolinex_pieces {
extern const QString TTWQxuLap;
extern const QString TOmQxuLap;
extern const QString TKarbolinexActions;
extern const QString TTbNehodaRzv;
extern const QString TtbDataInfo;
extern const QString TfrmBrGrf;
extern const QString TfrmCrossTest;
// The kernel's entries that the application fills: the graphic-file
// browser and the cross-test dialog.
extern const QString GrfBrwClass;       // "TGrfBrw"
extern const QString CrossTestDlgClass; // "TCrossTestDlg"
// The accident export dialog that the shapefile-export action opens.
extern const QString TfrmExportToShpNeh;
} // namespace karbolinex_pieces

// The rights of the application's action module: set by the module's
// library when it registers the module; empty while it is not there.
using TRegisterRightsCls = std::function<void(const IRightsRegPtr& Rights)>;
extern TRegisterRightsCls KarbolinexActionsRegisterRightsCls;

// Reads the street-network lap that an object's record dialog carries (the
// dialogs' library sets it); false when the object carries none.
using TMaskCarry = std::function<bool(const std::shared_ptr<IGrfObject>& GrfObj, TStreetLap& Lap)>;
extern TMaskCarry KarbolinexMaskCarry;

// Picks the sign of a new sketch object of Level (the dialogs' library sets
// it): Made makes an object of a kind as creation makes it. Gives the object
// of the chosen sign, Obj itself when the user draws the sign, null when the
// pick is cancelled. Absent, the object stays as created.
using TSketchSignPick = std::function<std::shared_ptr<IGrfObject>(
    const std::shared_ptr<IGrfObject>& Obj, uint16_t Level, int32_t Active,
    const std::function<std::shared_ptr<IGrfObject>(uint8_t Kind)>& Made)>;
extern TSketchSignPick KarbolinexSketchSign;

// Runs the record dialog of Level for an object with the dialog action and
// the carried values (the dialogs' library sets it): no value when the level
// has no dialog, else whether the record was written.
using TRecordDialogRun = std::function<std::optional<bool>(uint16_t Level, uint8_t Action,
                                                           const std::shared_ptr<IGrfObject>& Obj,
                                                           const TCarryRec& Carry)>;
extern TRecordDialogRun KarbolinexRecordDialog;
// Runs the sketch dialog for a sketch object (the dialogs' library sets it);
// whether its record was written. Absent: false.
using TSketchDialogRun = std::function<bool(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj)>;
extern TSketchDialogRun KarbolinexSketchDialog;

// The report templates that activation registers: group, resource name.
struct TKarbolinexTemplate
{
    const char* Group;
    const char* ResName;
};
extern const TKarbolinexTemplate KarbolinexTemplates[5];
extern const QString cKarbolinexTemplateName; // "základní sestava"

class ICfgUniFrame;

// The text of one code of a coded accident field ("PricinaNeh", "DenNeh",
// "MesicNeh", the fields beginning "STAVOSOBY", "STAVCHOD" or "UCASTNIK");
// empty for a negative code or another field.
QString SpecialValueText(int Code, const QString& FieldName);

// The short name of a level in the active file's level table; the
// registered level's when the file has none or lacks the level.
QString KarbolinexLevelShortName(IGrfAppInterface& App, uint16_t Level);

// The names of the intensity classes in the settings, by position.
QStringList UsekLabelNames();
// The settings of the RZV data as their keys (connections, the protocol
// database, the text output), under Section. The search distance is not
// among them.
void SaveRzvParams(const IMapCfgStoragePtr& Cfg, const QString& Section, const tRzvParam& Params);
void LoadRzvParams(const IMapCfgStoragePtr& Cfg, const QString& Section, tRzvParam& Params);

class TKarbolinexGrfAppInterface : public TGrfAppInterface, public IDaradGrfAppInterface
{
public:
    TKarbolinexGrfAppInterface();
    ~TKarbolinexGrfAppInterface() override;

    // ---- the kernel's operations
    void Activate() override;
    void AfterActivateApp() override;
    void AfterActiveFileChange() override;
    // Creates the tables beside the primary databases: the police details
    // and the links of sections to the street network.
    void ManageApplicationDb(const QString& GrTableName, bool CanCreate, bool CanRestructure) override;
    void Deactivate() override;
    void ActionExecute(TDBAction Action) override;
    void BeginAction(TDBAction Action) override;
    void EndAction(TDBAction Action) override;
    bool BeforeStnConnect(const std::shared_ptr<IGrfObject>& GrfObj, TStreetLap& Lap) override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void DoRegisterStyles() override;
    void RegisterNews(QStringList& News) override;
    // The application's settings ("UsekLabel", "UsekLabelSum" and, in the
    // RZV variant, the RZV settings with "DistStn") under Section; a key
    // that is missing gives its default, the RZV part is neither read nor
    // written outside that variant.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // One page of the universal kind, "Nastavení karbolinexi".
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;
    // The page's editors.
    void ConfigurationActivated(ICfgUniFrame& UniFrame);
    // In the RZV variant with the active accident's filter checked on its
    // tool bar, only the sketch of the active accident is drawn and
    // identified on the sketch levels; otherwise no filter.
    QString GetDrawIdentFilter(const QString& aGrfTableName, TWinID aWinID, int aGrfSequenceType) override;
    // A collision place in the RZV variant is connected to the street
    // network first (at once with the automatic connection, else through
    // the connect mode, whose end stores it when confirmed); every other
    // object is stored at once. One database update in every case but a
    // cancelled connection.
    void BeforeDatabaseUpdate(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj) override;
    void StnConnectFinished(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj);
    // A section with the classes of "UsekLabel" is labelled with its
    // intensities from the section table of its own file ("OA=200, Voz=550"
    // with sums, "OA=120,80" without); a section without a record with
    // zeros.
    void BeforeLabelPaint(IGrfObject& GrfObj, const TGrfDrawCfg& Cfg, QString& Text) override;
    // Nodes and sections by their level, a police accident by its kind,
    // character and collision ("10\3\1\2"), a collision place by its
    // sketch ("11\-1", "11\0"); the label of a node its number, of an
    // accident its case number (its last four characters in the Zefu
    // variant), of a collision place its protocol number. DbRec is a row
    // of the level's table in the table's record layout.
    QString StyleFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec) override;
    QString LabelFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec) override;
    // A sketch object belongs to the active accident of the tool bar
    // (refused without the bar or without an active accident); its
    // collision-place point starts at the accident's collision place and a
    // sign object is picked from the sign list.
    std::shared_ptr<IGrfObject> ObjectForCreation(TDBAction Action, uint8_t Kind, uint16_t Level) override;
    // A sign drawn by the user ("UserDraw" "True" on level 21) keeps its
    // attributes editable in the creation mode.
    void ModifyOMGrfCreation(const std::shared_ptr<IMapObject>& Obj, const std::shared_ptr<IOperatingMode>& OM) override;
    // The file named "Archiv" (any case) refuses every writing action with
    // "Archiv je určen pouze pro čtení"; a sketch object that is not the
    // active accident's (none active without the tool bar) is refused with
    // "Objekt zákresu není přiřazen aktivní nehodě!".
    bool AcceptAction(TDBAction Action, QString& LogText) override;
    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override;
    // The coded accident fields: the texts of the codes of a value ("1,7"
    // gives "pondělí, neděle"; a code that is not an integer raises the
    // conversion error), equality for one code and a list for several,
    // and the codes the user checks in "TfrmAnalFld" (false with none).
    QString SpecialDescription(const QString& FieldName, const QString& Key, const QString& Value) override;
    QString SpecialFilter(const QString& FieldName, const QString& Params, const QString& TablePrefix,
                          const QString& Key, const QString& Value) override;
    bool SelectSpecial(const QString& FieldName, const QString& Params, const QString& Symbol,
                       QString& Value) override;

    // ---- the database administration (KarbolinexDbAdmin.cpp)
    // A drawn object's name for lists and logs: the short name of its level
    // and what identifies it there (a node's number, a section's nodes, an
    // accident's label, a sketch object's number, description and
    // accident); any other object the kernel's name.
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override;
    // Keeps the accident database in step with the drawing: the values the
    // object's position implies handed to the level's record dialog,
    // dependent records removed with an object, the sketch flag and style of
    // a collision place kept, sections snapped onto their nodes. Runs inside
    // the layer's transaction of the work database: every write here goes or
    // stays with the object.
    bool DbAdmin(TDBAction Action, std::shared_ptr<IGrfObject>& GrfObj, QString& LogText) override;
    // Offers the police accidents that have no map object yet; Idt takes
    // the picked one's identifier and stays as it is when none is picked.
    void PickPoliceAccident(TGrfIdt& Idt);
    // After a node is confirmed the ends of its sections move onto it; after
    // a section is confirmed its ends move onto its nodes. Other levels:
    // nothing.
    void SnapSectionsToNode(const std::shared_ptr<IGrfObject>& Obj);
    // Moves the start (or the end) of the section of Usek in File to Coord
    // and repaints it; nothing when the section has no object.
    void MoveSectionEnd(const std::shared_ptr<IGrfFile>& File, const TUsekRec& Usek, const TMapCoordF& Coord,
                        bool Start);

    // ---- the accident application's operations
    TCfgRec* GetCfg() override { return &FCfg; }
    void RegisterDatabases() override;
    int32_t FindNearUzel(const TMapCoordF& Coord) override;
    void FindNearUsek(const TDynCoordFArray& Area, int32_t& Red1, int32_t& Red2) override;
    void ImportIntenzity() override;
    void ImportNehodyPol() override;
    void ImportNehodyRzv() override;
    void ImportZefu() override {}
    void BrowseQxuLap() override;
    void QxuLap() override;
    void BrowsePopisDarad() override;
    void QxuSelect() override;
    void FindQxuLoc(const TMapCoordF& Coord, int32_t& Red1, int32_t& Red2) override;
    void SetCommonParam(const QString& Section) override;
    void LokalizaceUzluProFormularProfilu(int32_t Uzel) override;
    bool Statistika(int Kind, IidaDataSourcePtr& Result) override;
    TStatPricinaNehody Pricina(const TNehodaPolRec& Rec) override;
    void StatClear() override;

    // ---- the statistics (KarbolinexStatistika.cpp)
    // Each statistics table of the work file, opened: the stored one while
    // it is at least as new as the accident table, else computed afresh in
    // one pass over the accidents. A new table and its rows are written in
    // one transaction only after a complete pass: an interrupted or failed
    // pass leaves no table, and the next request computes again. Null
    // after a failure (its message shown) or an interruption.
    IidaTablePtr ZakladniStatistika();
    IidaTablePtr CasovaStatistika();
    IidaTablePtr UcastnikStatistika();
    IidaTablePtr SituaceStatistika();
    IidaTablePtr RedStatistika();
    // The session of the statistics tables.
    static const QString StatSession; // "applic"

    // The shapefile-export action's handler: the active file, the action's
    // acceptance, then the accident export dialog.
    void ExportToShpExecute();

    // ---- the attribute columns of exported shapefiles (KarbolinexShpExport.h)
    TidaFields ExportShpDbDefFields(int aShpKind, uint16_t aLevel, bool aExportByLevels) override;
    // Fills the columns of a node, section or localisation area of its own
    // level; other objects write nothing. Always true.
    bool ExportShpDbAddData(int aShpKind, const std::shared_ptr<IGrfObject>& aGrfObject, bool aExportByLevels,
                            const std::shared_ptr<IidaDataSource>& aDataSource,
                            const std::shared_ptr<IDbFile>& aSourceDbFile, void* aRec) override;
    // Names a section after the street-network laps between the crossings
    // of its nodes: the main street and the streets meeting it at either
    // end. False (all three empty) outside a shapefile export, when a node
    // has no crossing or without the street-network layer.
    bool SectionStreetNames(int32_t Node1, int32_t Node2, QString& Street, QString& Start, QString& End);
    // The police-accident table of the work file, opened at the first
    // question and again after a change of the work file; null without one.
    IDaradDbFilePtr AccidentTable();

    // What the running object holds.
    const IidaTablePtr& Qxu() const { return FQxu; }
    // The link table of the active graphic file, kept open while it stays
    // the active one; false after the open error's message.
    bool OpenQxuTable();
    const IQxuLapFilePtr& QxuFile() const { return FQxuFile; }
    // The end of the linking mode: the lock of the line given back and,
    // when accepted, the section's links (both ways) replaced by Laps in
    // one transaction; a failed write keeps the old links and says so.
    void QxuLapFinished(bool Ok, const std::shared_ptr<IObjLine>& Obj, const TQxuLapRecs& Laps);
    const IDaradDbFilePtr& UzelTbl() const { return FUzelTbl; }

protected:
    TCfgRec FCfg;
    TMapCoordF FFindCoord;
    int32_t FFindNumber = 0;
    double FFindDist = 0;
    TDynCoordFArray FFindArea;
    double FFindSize = 0;
    int32_t FFindRed1 = 0;
    int32_t FFindRed2 = 0;
    IidaTablePtr FQxu;
    IQxuLapFilePtr FQxuFile;
    IDaradDbFilePtr FNehTbl;
    // The work file FNehTbl belongs to ("database/table").
    QString FNehTblName;
    IDaradDbFilePtr FUzelTbl;
    IDaradDbFilePtr FLabelFile;
    // The graphic table whose sections FLabelFile holds.
    QString FLabelTable;

private:
    IidaTablePtr StatTable(TStatKind Kind);
    // Computes the statistic and writes its new table; null when the pass
    // did not complete or the table could not be written.
    IidaTablePtr StatCompute(TStatKind Kind, const QString& Database, const QString& WorkTable,
                             const QString& Password);

    // The kernel's entries this object replaced, put back at deactivation.
    TClassCreator FOldGrfBrw;
    TClassCreator FOldCrossTest;
    bool FEntriesSet = false;
};
