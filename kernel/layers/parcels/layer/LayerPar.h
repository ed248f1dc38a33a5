#pragma once
// The parcel layer (ltPar, sign "PAR"): the cadastral parcels on the map.
// Its three data files lie in the parcel database (the one the server client
// names for ltPar): the parcel list "Plot_Lst" with one numbered label per
// parcel (level 1), the pile "Plot_Pile" with the drawing of the boundaries
// (level 2), parcel areas by land-use category (level 3) and buildings
// (level 4), and the object file "Plot_Obj" with the parcels' area objects.
// Level 100 is the user's parcel selection drawn over them.
//
// The layer draws and identifies per window and scale by its settings,
// names parcel objects, finds parcels by area name and number through the
// browse table "_Plot_Brw", and answers which parcels an object of another
// layer hits. A data file that could not be attached counts as missing:
// what needs it answers empty.
//
// Main thread only.
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/parcels/AreaParFile.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/layers/parcels/SelectPlotFile.h"

#include <QHash>

#include <array>
#include <functional>

class IObjArea;
class IMapWindow;
class IJpvBrwFile;

class TLayerPar : public TLayerComm, public virtual ILayerPar
{
public:
    TLayerPar();

    static inline const QString PileSession = QStringLiteral("applic");
    static inline const QString PileTableName = QStringLiteral("Plot_Pile");
    static inline const QString ObjTableName = QStringLiteral("Plot_Obj");
    // The pieces the activation asks for by their class names.
    static inline const QString ActionModuleClass = QStringLiteral("TLayerPlotActions");
    static inline const QString IdentFrameClass = QStringLiteral("TParIdentFrame");
    static inline const QString ToolBarClass = QStringLiteral("TTbParTool");
    // The error of a browse table that could not be built.
    static inline const QString BrowseTableError = QStringLiteral("Chyba při sestavení souboru parcel");
    // The time-out of the statement that fills the browse table.
    static constexpr int BrowseFillTimeOut = 60000;
    // The levels of the layer.
    static constexpr uint16_t LevelNumbers = 1;
    static constexpr uint16_t LevelLines = 2;
    static constexpr uint16_t LevelAreas = 3;
    static constexpr uint16_t LevelBuildings = 4;
    static constexpr uint16_t LevelSelected = 100;
    // Purposes of the level list.
    enum TLevelPurpose { lpDraw = 0, lpIdent = 1 };

    ILayerConfigPtr CreateLayerConfig() override { return TLayerParCfg::Create(); }
    void Activate() override;
    void Deactivate() override;

    // ---- the layer's operations ------------------------------------------
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    // The label browser over the browse table (over "Plot_Lst" itself when
    // that cannot be built); the chosen label's object.
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt) override;
    TPalette DrawPalette(const QString& TableName) override;
    QString DataFileInfo() override;

    // ---- ILayerPar ---------------------------------------------------------
    std::shared_ptr<IGrfFile> GetParObjFile() override { return FParObjFile; }
    tGetPlotStreet GetPlotStreetNumber() override { return FGetStreetPlot; }
    void SetPlotStreetNumber(const tGetPlotStreet& Value) override { FGetStreetPlot = Value; }
    tGetStreetName GetPlotStreetName() override { return FGetStreetName; }
    void SetPlotStreetName(const tGetStreetName& Value) override { FGetStreetName = Value; }
    std::shared_ptr<ILayerParCfg> GetCfg() override { return std::dynamic_pointer_cast<ILayerParCfg>(Cfg()); }
    bool ExistsDataFile() override { return ExistsLstFile() || GetExistsPileFile(); }
    bool ExistsLstFile() override;
    bool GetExistsPileFile() override;
    // The object file "Plot_Obj" exists.
    bool ObjExists();
    // The pile holds no elements (also when it is missing).
    bool ParDigEmpty();
    TDateTime DataFileTime() override;
    std::shared_ptr<IPARFile> GetParLstFile() override { return FParLstFile; }
    void ReleaseBrowseTable() override;
    QList<uint16_t> ParLevels() override;
    bool ExistIsknPar() override { return FIsknParExist; }
    bool ExistIsknSub() override { return FIsknSubExist; }
    bool ExistIsknTel() override { return FIsknTelExist; }
    bool GetExistIsknJpv() override { return FIsknJpvExist; }
    std::shared_ptr<ISelectPlotFile> SelectPlotFile() override { return FSelePlotFile; }
    std::shared_ptr<IObjPalette> GetDrawPalette() override;
    bool GetData(const tPlotID& ID, tPlotRec& Rec) override;
    std::shared_ptr<IGrfObject> GetObject(const tPlotRec& aRec) override;
    std::shared_ptr<IGrfObject> GetObject(const tSelPlotID& ID) override;
    std::shared_ptr<IGrfObject> GetObject(const TMapCoordF& Coord, uint8_t Kind, double Size) override;
    std::shared_ptr<IGrfObject> GetObject(const void* Key, uint8_t Kind) override;
    std::shared_ptr<IGrfObject> GetObject(const QString& ISKNPlotId) override;
    void GetPlotId(const IMapObject& Obj, tPlotID& ID) override;
    void GetPlotId(const QString& ID, tPlotID& PlotID) override;
    bool GetObjectLots(const std::shared_ptr<IMapObject>& Ob, tSelPlotIds& Lots, TProgressMode aProgress,
                       const QString& aProgressCaption) override;
    bool GetObjectLots(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs, TProgressMode aProgress,
                       const QString& aProgressCaption) override;
    bool GetObjectLotsAll(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs, TProgressMode aProgress,
                          const QString& aProgressCaption) override;
    bool GetObjectLotsByPile(const std::shared_ptr<IGrfObject>& GrfObj, TGrfObjects& Plots, TProgressMode aProgress,
                             const QString& aProgressCaption) override;
    bool SelectSpecial(const QString& FieldName, QVariant& Value) override;
    QString SpecialDescription(const QString& FieldName, const QVariant& Value) override;
    void SetDisplaySeleObj(const std::shared_ptr<IGrfObject>& aObj) override;
    void DrawSelePlot(const QString& ID, TDrawMode Mode) override;
    void DrawSelePlot(int32_t aNumber, TDrawMode Mode) override;
    void DrawSelePlots(TDrawMode Mode) override;
    std::shared_ptr<IObjGroup> GetPlotSeleGroup(TProgressMode Progress, const QString& ProgressCaption) override;
    void LocalizeSelePlots(TProgressMode Progress, const QString& ProgressCaption) override;
    QString GetISKNPlotID(const tPlotID& ID, tDruhCislovaniPar KindNum) override;
    // The deeds and other legal relations of parcels, buildings or units:
    // a table that is not current is rebuilt when the user agrees (a
    // rebuild broken off or failing leaves the table as it was), then
    // browsed, and rebuilt and browsed again while the user asks for it.
    void BrowserIsknJpv(tJpvObject aJpvObj) override;
    // The ownership sheets restricted to one area, by area and number.
    void BrowserIsknTel() override;
    // The entitled subjects, with the columns the stored OPSUB has.
    void BrowserIsknSub() override;
    // The cadastre parcels of ParTbl ("PAR" when empty; a name beginning
    // "<" is an in-memory list, also the name of its configuration).
    void BrowserIsknPlot(const QString& ParTbl, const QString& Caption) override;
    // The choice of one parcel of "PAR" under the filter (may be empty).
    bool BrowserIsknPlot(tPar& aParRec, bool aAlwaysReturn, const QString& aFilter) override;
    static inline const QString ParBrowserCaption = QStringLiteral("Seznam parcel ( ISKN )");
    static inline const QString FindPlotCaption = QStringLiteral("Vyhledat hranice parcel");
    // The parcels the object of the work file hits, browsed from a
    // temporary list of their cadastre records.
    void FindObjectLots(const TGrfIdt& Idt) override;
    // The same for aObj; true with the area objects of the parcels selected
    // then (the layer's selection) in aPlotObjs.
    bool SelectObjectLots(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs,
                          bool aTestLevelRights) override;
    // A temporary parcel table with a row per hit: the cadastre's record, or
    // a placeholder named by the hit's position; false (no table kept) when
    // it holds no row.
    bool SetTmpParFile(const tSelPlotIds& Lots, IIsknParFilePtr& Table, QString& TableName);
    // The area of the overlap of an area object with a parcel's area (holes
    // taken out); 0 without one. With a street hook also the street of the
    // overlap, searched within StreetSearchDistance; 0 otherwise.
    static constexpr double StreetSearchDistance = 15.0;
    double PlotOverlapArea(IGrfObject& Obj, IGrfObject& PlotObj, int32_t& Street);
    // The parcels the selected objects of the graphic-file layer hit: one
    // list of parcels with the overlap and its street, or one pair of
    // object and parcel per positive overlap.
    void FindLotsForSelectedObjects() override;
    void FindListLotsForSelectedObjects() override;
    // One selected object's hits into ParTbl (the list of the first search)
    // or the hit table (the second, FindLotsObj); false when the
    // application refused the object (Message says why) or the read broke
    // off (Stop).
    bool ReadObjectLots(const std::shared_ptr<IGrfObject>& Obj, IIsknParFile& ParTbl, QString& Message, bool& Stop);
    // The label chosen in the label browser, localised.
    void FindDefPoint() override;
    // A parcel chosen from "PAR", its area localised.
    void FindPlot() override;
    // The choice of an entitled subject, opened at aRec's.
    bool FindIsknSub(tOpSubBase& aRec) override;
    // The parcel's cadastre information from the configured source.
    void ShowParInfo(const QString& ID) override;
    void ShowParInfo(const tPlotID& ID) override;
    // The parcel's area object (by object number) shown on the map.
    void LocalizePlot(int32_t Id_Ent) override;
    // The layer's rights; with a street network at that moment also the
    // default street hooks.
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;
    // The default street hooks: the street of the section holding the area
    // (else of the section nearest its centre within Distance), and a
    // street's name.
    static int32_t PlotStreetOfArea(const std::shared_ptr<IGrfObject>& AreaObj, double Distance);
    static QString PlotStreetNameOf(int32_t StreetNumber);
    // The code tables the parcel browsers hold open.
    static const QList<tBlockType>& ParCodeTables();
    // A temporary parcel list of an area search with its overlap columns;
    // the chosen parcel is localised.
    void BrowserIsknPlot_Special(const QString& ParTbl, const QString& Caption);
    // The parcel columns of such a list: overlap and street shown, the
    // number's columns first, the sheet number in place of the proceeding
    // that ended the parcel; a table with more fields than columns gets the
    // sheet number's column right behind RIZENI_ID_VZNIKU (at the end
    // without it), never outside the columns.
    static void AdjustSpecialColumns(TWizardFields& Columns, int FieldCount);

    // ---- what the layer's other parts share ---------------------------------
    // The parcel database.
    QString Database() const;
    // Gives the identification window the layer's frame once the pile is
    // there (also one imported into the running program): the parcel
    // information frame by its class name, or the frame naming the parcel
    // while that one is not there.
    void EnsureIdentFrame();
    const IPileFilePtr& ParPileFile() const { return FParPileFile; }
    // The levels of the purpose in the window at the scale.
    QList<uint16_t> GetLevelsForScale(int Purpose, TWinID WinID, double Scale);
    // The name of a cadastral area; empty for 0.
    QString GetCadastreName(int32_t Number);
    // The browse table "_Plot_Brw", built when it is missing or of another
    // form; null without the parcel list or a source of area names, and
    // after a failed build (shown to the user).
    IidaTablePtr BrowserTable();
    // The browse table for a text search: the one the main thread keeps open
    // while the layer is active (so that a search neither opens it nor checks
    // its form again), else one of BrowserTable's that the caller closes;
    // Kept tells which.
    IidaTablePtr SearchTable(bool& Kept);
    // Opens the cadastral tables of the blocks not open yet; Opened marks
    // those this call opened, which CloseIsknTables releases again.
    using TBlockFlags = std::array<bool, 60>;
    void OpenIsknTables(const QList<tBlockType>& Blocks, TBlockFlags& Opened);
    void CloseIsknTables(const TBlockFlags& Opened);
    IidaTablePtr IsknTable(tBlockType Block) const { return FIsknTables[Block]; }
    // The value of a calculated column of a record of a cadastre table
    // (Table's layout): names of codes in the open code tables, owners,
    // sheet numbers, overlap areas; a column it cannot fill keeps Value.
    void StoredProcedure(IidaDataSource& Table, const void* Rec, int FieldIndex, QVariant& Value,
                         const QString& FieldName);
    // The table a browser's value hook reads its records by; set once the
    // table is open, released with the browser.
    struct TStoredProcTarget
    {
        TLayerPar* Layer = nullptr;
        IidaDataSourcePtr Table;
    };
    // A value hook that forwards to StoredProcedure for Target's table.
    TidaStoredProcedure NewStoredProc(const std::shared_ptr<TStoredProcTarget>& Target);
    // The code tables a deeds browser holds open.
    static const QList<tBlockType>& JpvCodeTables(tJpvObject Kind);
    // The overlap areas and street numbers by parcel identifier that an
    // area search keeps while its list is shown.
    QHash<QString, tAreaStr>& AreaPlotDict() { return FAreaPlotDict; }

    // The parcel table opened for a hit search; null without one.
    struct TCookieLots
    {
        std::shared_ptr<IGrfObject> Ob;
        tSelPlotIds Lots;
        IMapObjects* ObjLots = nullptr;
        IIsknParFilePtr ParTbl;
    };
    bool CollectObjectLots(const std::shared_ptr<IGrfObject>& Obj, TCookieLots& Cookie, TProgressMode aProgress,
                           const QString& aProgressCaption);
    void TestPlotHit(IGrfObject& Obj, TCookieLots& Cookie);
    // The share r of Obj in the parcel area object Plot by the hit rules;
    // a negative value for an object kind that does not take part.
    static double PlotHitShare(IGrfObject& Obj, IGrfObject& Plot);
    static bool AcceptsHit(tPercentPlot Percent, double Share);

    // The statement that fills the browse table from a source of names
    // (true: the cadastral-areas layer in CadDatabase; false: KATUZE).
    QString BrowseFillStatement(bool FromCadLayer, const QString& CadDatabase) const;
    // Makes the next browse fill fail (tests).
    static inline bool FailBrowseFill = false;

private:
    class TDrawClosure;
    class TIdentClosure;
    // Find over the cadastral parcel table opened for the call; false
    // without the table.
    bool FindPar(const std::function<bool(IIsknParFile& Par, tPar& Rec)>& Find, tPar& Rec);
    IPileFilePtr AttachPile() const;
    IGrfFilePtr AttachObj() const;
    IPARFilePtr AttachLst() const;
    std::shared_ptr<IObjArea> AreaObject(int32_t Number);
    void SetFont(IMapCanvas& MC, const TPalette& Palette) const;
    // The layer and its selected parcels are drawn in the window.
    bool SeleDrawnIn(TWinID Win);
    void DrawSeleObject(IMapWindow& Window, const std::shared_ptr<IGrfObject>& Obj, TDrawMode Mode, bool Refresh);
    // The deeds table of the kind emptied or, when that fails, deleted; an
    // error shown and false when neither works.
    bool EmptyJpvTable(tJpvObject aJpvObj);
    // The deeds table opened (created when missing); one whose stored form
    // does not open is emptied or deleted and made again when Repair is set.
    // The open error shown and null when it does not open.
    std::shared_ptr<IJpvBrwFile> OpenJpvTable(tJpvObject aJpvObj, const TidaStoredProcedure& Proc, bool Repair);
    // The cadastre record of a hit: by its identifier, else by its number
    // as a land parcel, then as a building parcel; false when none.
    bool FindHitParcel(const tSelPlotID& Hit, void* Rec);
    TReadResult ReadSelectedObjects(IIsknParFile& ParTbl);
    // "Nebyly nalezeny žádné zasažené parcely!" with the hit rule.
    QString NoLotsText() const;
    // The hit parcels of Obj browsed; false when there were none.
    bool BrowseObjectLots(const std::shared_ptr<IGrfObject>& Obj);
    // A parcel of "PAR" chosen in the parcel browser, handed to Chosen
    // with the table's layout; false when none was (the open error shown).
    bool ChooseIsknPlot(const QString& Caption, bool HideSelection, bool AlwaysReturn, bool ShowSelected,
                        const QString& Filter, const std::function<void(IIsknParFile&, IidaDataSource&, const void*)>& Chosen);
    // The cadastre table of Block in the parcel database opened with Fields
    // and the value hook; "Chyba otevření souboru: <block> !" shown and
    // null when the block's table does not open.
    IidaTablePtr OpenIsknBrowseTable(tBlockType Block, const TidaFields& Fields, const TidaStoredProcedure& Proc);
    // The parcel file ParTbl (the stored parcels when empty) opened with
    // Options and the layer's value hook, the parcels' code tables open
    // while Show runs with it; "What" names the file in the error shown, as
    // Name, when it does not open (false then, else what Show gives).
    bool BrowseParFile(const QString& ParTbl, TidaTableOpenOptions Options, const QString& What, const QString& Name,
                       const std::function<bool(IIsknParFile&, const IidaDataSourcePtr&)>& Show);
    // The block's table opened with Fields for a browser, with the layer's
    // value hook and the code tables Codes open while Show runs with it.
    void BrowseIsknTable(tBlockType Block, const TidaFields& Fields, const QList<tBlockType>& Codes,
                         const std::function<void(const IidaTablePtr&)>& Show);
    // ActualTable of the file; its error shown and false after lrError.
    bool RebuildJpvTable(const std::shared_ptr<IJpvBrwFile>& File);

    IPARFilePtr FParLstFile;
    // The parcel database held open by the main thread while the layer is
    // active, so that its searches open their tables on one connection
    // instead of a new one (its schema read again) each time.
    IidaDatabasePtr FSearchDatabase;
    QString FSearchDatabaseName;
    // The browse table kept open on that connection for the text searches.
    IidaTablePtr FSearchTable;
    IPileFilePtr FParPileFile;
    IGrfFilePtr FParObjFile;
    bool FIsknParExist = false;
    bool FIsknSubExist = false;
    bool FIsknTelExist = false;
    bool FIsknJpvExist = false;
    tGetPlotStreet FGetStreetPlot;
    tGetStreetName FGetStreetName;
    std::shared_ptr<tSelectPlotFile> FSelePlotFile;
    QString FCbkDesc;
    std::array<IidaTablePtr, 60> FIsknTables{};
    bool FindLotsObj = false;
    QHash<QString, tAreaStr> FAreaPlotDict;
    IAreaParFilePtr FAreaParFile;
};

// The cadastral tables of the blocks opened for a caller's work and those
// this scope opened released again at its end; tables that were open
// before stay open.
class TIsknTablesScope
{
public:
    TIsknTablesScope(TLayerPar& Layer, const QList<tBlockType>& Blocks) : FLayer(Layer)
    {
        FLayer.OpenIsknTables(Blocks, FOpened);
    }
    ~TIsknTablesScope() { FLayer.CloseIsknTables(FOpened); }
    TIsknTablesScope(const TIsknTablesScope&) = delete;
    TIsknTablesScope& operator=(const TIsknTablesScope&) = delete;
    const TLayerPar::TBlockFlags& Opened() const { return FOpened; }

private:
    TLayerPar& FLayer;
    TLayerPar::TBlockFlags FOpened{};
};

// Makes the layer manager create the parcel layer for ltPar.
void RegisterLayerParClass();
