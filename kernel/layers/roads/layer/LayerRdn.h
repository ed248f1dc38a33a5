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

class TLayerRdn : public TLayerComm, public ILayerRdn
{
public:
    TLayerRdn();
    ~TLayerRdn() override;

    // The names of the network's graphic tables.
    static const QString PileTableName;
    static const QString ObjTableName;
    // The session of the database manager in which the pile is opened.
    static const QString PileSessionName;
    // The classes that Activate runs: the action module and the
    // identification frame always, the connect tool bar and mode only
    // beside a graphic-file layer.
    static const QString ActionModuleClass;
    static const QString IdentFrameClass;
    static const QString ConnectToolBarClass;
    static const QString ConnectModeClass;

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
    // A scale range admits Scale from Min on, up to Max unless Max is 0.
    static bool InScaleRange(const TMapScaleRange& Range, double Scale);
    // Whether a lap label of Length map units fits the room its lap leaves
    // (Room × 1000 map units, as an unsigned 32-bit count); a length that is
    // not a number never does.
    static bool LabelFits(double Length, int32_t Room);
    // Whether a label at Rotation reads upside down in a view turned by
    // ViewRotation: its direction beyond π (exactly π is not).
    static bool TurnsUpright(double Rotation, double ViewRotation);

private:
    class TPaintPass;
    // The network database, asked of the server client afresh each time;
    // empty without the client.
    static QString NetDatabase();
    // When the server last saw the table change; 0 without the client.
    static TDateTime TableTime(const QString& TableName);
    // Whether File is attached and its table exists.
    template <class TFile>
    static bool Usable(const std::shared_ptr<TFile>& File)
    {
        return File && File->GetTableExists();
    }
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
