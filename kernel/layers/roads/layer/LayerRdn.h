#pragma once
// TLayerRdn: the road-network layer (kind ltRdn, "Silniční síť"). While the
// user is logged in it holds the network database's tables: the pile of the
// drawing ("RoadNet_Pile", session "applic"), the graphic file of road laps
// and junctions ("RoadNet_Obj"), and the road, road-lap and junction tables.
// Attaching reports nothing: a missing table shows as a false existence
// query, and a layer without its object table draws nothing.
//
// The drawing reads the pile by level (1 road laps: lines, labels, direction
// arrows; 3 junctions: symbols, labels; 4 stationing labels) and prepares
// the canvas for each element from the configuration: the line display of
// the lap's road class (the element's first temporary value), the point
// display of the junction's character (the symbol's definition number), the
// three text displays. A lap label longer than the room its lap leaves
// (the first temporary value × 1000 map units) is left out.
//
// Main thread only.
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/roads/cfg/LayerRdnCfg.h"
#include "kernel/layers/roads/tables/JunctionFile.h"
#include "kernel/layers/roads/tables/RoadFile.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"

#include <QList>
#include <QStringList>
#include <functional>

class TLayerRdn : public TLayerComm, public ILayerRdn
{
public:
    TLayerRdn();
    ~TLayerRdn() override;

    // The names of the network's graphic tables.
    static inline const QString PileTableName = QStringLiteral("RoadNet_Pile");
    static inline const QString ObjTableName = QStringLiteral("RoadNet_Obj");
    // The session of the database manager in which the pile is opened.
    static inline const QString PileSessionName = QStringLiteral("applic");
    // The classes that Activate runs: the action module and the
    // identification frame always, the connect tool bar and mode only
    // beside a graphic-file layer.
    static inline const QString ActionModuleClass = QStringLiteral("TLayerRdnActions");
    static inline const QString IdentFrameClass = QStringLiteral("TRdnIdentFrame");
    static inline const QString ConnectToolBarClass = QStringLiteral("TTbRdnConnect");
    static inline const QString ConnectModeClass = QStringLiteral("TOmRdnConnect");

    // The levels of the pile and of the object file.
    static constexpr uint16_t RoadLapLevel = 1;
    static constexpr uint16_t RoadLevel = 2;
    static constexpr uint16_t JunctionLevel = 3;
    static constexpr uint16_t StationingLevel = 4;

    // ---- the layer's lifecycle -----------------------------------------------------
    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override;
    using TLayerComm::Cfg;
    using TLayerComm::GetLayerType;
    using TLayerComm::ObjectName;
    using TLayerComm::SetCfg;
    // The pile's palette, whichever table is named.
    TPalette DrawPalette(const QString& TableName) override;
    // The road table's "Info" text.
    QString DataFileInfo() override;

    // ---- ILayerRdn -------------------------------------------------------------------
    std::shared_ptr<ILayerRdnCfg> GetCfg() override;
    bool ExistsObjFile() override;
    bool ExistsRoadFile() override;
    bool ExistsRoadLapFile() override;
    bool ExistsJunctionFile() override;
    TDateTime ObjFileTime() override;
    TDateTime RoadFileTime() override;
    TDateTime RoadLapFileTime() override;
    TDateTime JunctionFileTime() override;
    // The palette object of the object file; empty without one.
    TPalette GetDrawPalette() override;

    // ---- drawing from the pile (LayerRdnDraw.cpp) ------------------------------------
    // lrError without the object table (nothing drawn, nothing reported);
    // lrOK when the window does not show the layer; else what Paint gives,
    // a failed read reported unless Target is another than the window's
    // picture.
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    // One pass over the pile's elements of Levels in the canvas's rectangle,
    // each prepared for the canvas and handed to Proc (a lap label that does
    // not fit is neither). The window's switches and scale decide which
    // level and kind is read; the process control counts the elements and
    // may stop the pass (lrAbort). A pile not made yet has nothing to read
    // (lrOK); one made after the activation is attached here.
    TReadResult Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc,
                      const QList<uint16_t>& Levels);
    // The pile levels that window WinID shows, in the order 4, 1, 3.
    QList<uint16_t> DrawLevels(TWinID WinID);
    // Whether a lap label of Length map units fits the room its lap leaves
    // (Room × 1000 map units, as an unsigned 32-bit count); a length that is
    // not a number never does.
    static bool LabelFits(double Length, int32_t Room);
    // Whether a label at Rotation reads upside down in a view turned by
    // ViewRotation: its direction beyond π (exactly π is not).
    static bool TurnsUpright(double Rotation, double ViewRotation);

    // ---- identification, objects and names (LayerRdnObjects.cpp) ----------------------
    // The laps and junctions visible in window WinID whose drawing meets
    // Rect, each once, then the whole roads of the laps.
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;
    // Objects of "RoadNet_Obj" dressed for the active map window by the
    // configuration; a road (kind 2, level 2) assembled from its laps. A
    // junction whose character is not a number raises EConvertError.
    IGrfObjectPtr GetObject(const TGrfIdt& Idt) override;
    IGrfObjectPtr RoadObj(const QString& RoadNumber) override;
    IGrfObjectPtr RoadlapObj(const TRoadLap& Lap) override;
    IGrfObjectPtr JunctionObj(int32_t Junction) override;
    // Junctions, laps and roads whose texts match, each table limited to
    // the location service's maximum.
    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    // A road picked by the user as the object; cleared when none is.
    bool Browser(IGrfObjectPtr& Obj) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;

    // ---- records, names, lengths and near searches (LayerRdnRecords.cpp) ---------------
    bool RoadRec(const QString& RoadNumber, TRoadRec& Rec) override;
    std::shared_ptr<IXmlDocument> FindRoadNames(const QString& Pattern, TMatchMode FindMode) override;
    bool RoadLapExists(const TRoadLap& Lap) override;
    bool RoadlapRec(const TRoadLap& Lap, TRoadLapRec& Rec) override;
    QString TailName(const QString& RoadNumber, int32_t Junction) override;
    QString RoadlapName(const TRoadLap& Lap, bool WithRoads) override;
    void RoadLaps(const QString& RoadNumber, TRoadLapsInfo& Laps) override;
    void JunctionShoulder(int32_t Junction, TRoadLapsInfo& Laps) override;
    bool JunctionExists(int32_t Junction) override;
    bool JunctionRec(int32_t Junction, TJunctionRec& Rec) override;
    QString JunctionName(int32_t Junction, bool WithRoads) override;
    double RoadLength(const QString& RoadNumber, TRoadLengthType LengthType) override;
    bool NearRoadLap(const TMapCoordF& Coord, TRoadLapInfo& Info, double Dist) override;
    bool NearRoadLap(const TDynCoordFArray& Line, TRoadLapInfo& Info, double Dist) override;
    bool NearJunction(const TMapCoordF& Coord, TRoadLapInfo& Info, double Dist) override;

    // ---- find, browse, pick, edit and documents (LayerRdnEdit.cpp) -----------------
    // The browsers and dialogs are reached by class name (RdnDialogClasses.h):
    // without them a browser opens nothing and a pick or edit answers false.
    void FindRoad() override;
    void FindRoadLap() override;
    void FindJunction() override;
    void BrwRoad() override;
    void BrwRoadLap() override;
    void BrwJunction() override;
    bool SelectRoad(QString& RoadNumber) override;
    bool MultiSelectRoad(QStringList& RoadNumbers) override;
    bool SelectRoadLap(TRoadLap& Lap) override;
    bool SelectJunction(int32_t& Junction) override;
    // One edit is one transaction of the network database: the record, the
    // laps of a renamed road and the graphic objects are written together
    // or not at all; a failure shows its error.
    bool EditRoad(const QString& RoadNumber, bool Edit) override;
    bool EditRoadLap(const TRoadLap& Lap, bool Edit) override;
    bool EditJunction(int32_t Junction, bool Edit) override;
    void DocumentsBrw() override;
    void DocumentsEdit(const TGrfIdt& aIdt, bool aEdit) override;

    // The multi-selection browser of MultiSelectRoad: the roads' data, the
    // selection's data, the columns, the browser name and the caption. The
    // program's own browser unless a test puts in a stand-in.
    using TMultiPick = std::function<bool(const IidaDataSourcePtr& Data, const IidaDataSourcePtr& Selection,
                                          const TWizardFields& Wizards, const QString& BrowserName,
                                          const QString& Caption)>;
    static TMultiPick& MultiPick();

    // The texts the operations show.
    static inline const QString RoadMissingText = QStringLiteral("Datový soubor silnic nenalezen!");
    // The text as users have always read it.
    static inline const QString JunctionMissingText = QStringLiteral("Datový soubor uličních křižovatek nenalezen!");
    static inline const QString NoRoadObjectText = QStringLiteral("Nenalezen žádný grafický objekt silnice!");
    static inline const QString NoRoadLapObjectText = QStringLiteral("Nenalezen žádný grafický objekt úseku!");
    static inline const QString NoJunctionObjectText = QStringLiteral("Nenalezen žádný grafický objekt uzlu!");
    static inline const QString TempRoadsText = QStringLiteral("Selektivní soubor silnic nevytvořen!");
    static inline const QString ObjectReplaceError = QStringLiteral("Chyba při přepisování grafuického objektu");
    static inline const QString LapObjectReplaceError =
        QStringLiteral("Chyba při přepisování grafuického objektu silničního úseku");
    static inline const QString JunctionObjectMissing = QStringLiteral("Objekt křižovatky nenalezen");
    static inline const QString LapObjectMissing = QStringLiteral("Objekt silničního úseku nenalezen");
    static inline const QString DocumentTableName = QStringLiteral("RoadNet_Doc");

private:
    class TPaintPass;
    // The object of Idt as "RoadNet_Obj" stores it; null without one.
    IGrfObjectPtr ReadStoredObject(const TGrfIdt& Idt);
    // The network's object table as an object's table.
    static void SetNetTable(IGrfObject& Obj);
    // The lap nearest to all points of Line within Rect.
    bool NearestLap(const TDynCoordFArray& Line, double Dist, TRoadLapInfo& Info);
    // Writes the record (Record) and every object of Objects replaced in
    // "RoadNet_Obj", in one transaction of the network database; the first
    // failure shows its error and takes everything back.
    struct TObjectWrite
    {
        IGrfObjectPtr Obj;
        QString ReplaceError;
    };
    bool WriteEdit(const std::function<bool()>& Record, const QList<TObjectWrite>& Objects);
    // The network database, asked of the server client afresh each time;
    // empty without the client.
    static QString NetDatabase();
    // When the server last saw the table change; 0 without the client.
    static TDateTime TableTime(const QString& TableName);
    // Attaches the pile, or the object file, of the network database.
    static IPileFilePtr AttachPile();
    static IGrfFilePtr AttachObjects();
    // Whether the object table is there, attached again when it was made
    // after the activation (the network's first import).
    bool ObjTableThere();
    void ReportPileError();

    IPileFilePtr FPileFile;
    IGrfFilePtr FObjFile;
    IRoadLapFilePtr FRoadLapFile;
    IJunctionFilePtr FJunctionFile;
    IRoadFilePtr FRoadFile;
};
using TLayerRdnPtr = std::shared_ptr<TLayerRdn>;

// Registers the layer's creator for ltRdn with the layer manager.
void RegisterLayerRdnClass();
