#pragma once
// TLayerStn: the street-network layer (kind ltStn, "Uliční síť"). It owns the
// tables of the network database while the user is logged in: the pile of
// the drawing ("StreetNet_Pile", session "applic"), the graphic file of laps,
// crossings and own labels ("StreetNet_Obj"), the graphic file of the
// localisation areas ("StreetNet_Loc"), and the street, lap, crossing and
// code tables. Attaching reports nothing: a missing table shows as a false
// existence query. Other parts open the street, lap and crossing tables
// afresh through StreetFile, StreetLapFile and CrossingFile and own what they
// get. Each user's selections live in the in-memory tables "<Street" n ">",
// "<StreetLap" n ">" and "<Crossing" n ">" of the network database and last
// one login.
//
// Main thread only; the search scratch fields serve one search at a time.
#include "kernel/browsers/CodeFile.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/cfg/LayerStnCfg.h"

#include <QStringList>

class TLayerStn : public TLayerComm, public ILayerStn
{
public:
    TLayerStn();
    ~TLayerStn() override;

    // The names of the network's tables.
    static const QString PileTableName;
    static const QString ObjTableName;
    static const QString LocationTableName;
    static const QString CodeTableName;
    // The session of the database manager in which the pile is opened.
    static const QString PileSessionName;
    // The classes that Activate runs: the action module and the
    // identification frame always, the connect tool bar and mode only
    // beside a graphic-file layer.
    static const QString ActionModuleClass;
    static const QString IdentFrameClass;
    static const QString ConnectToolBarClass;
    static const QString ConnectModeClass;

    // The names of a user's three selection tables.
    static QString SelectStreetTableName(uint32_t User);
    static QString SelectStreetLapTableName(uint32_t User);
    static QString SelectCrossingTableName(uint32_t User);

    // ---- the layer's lifecycle -----------------------------------------------------
    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override;
    using TLayerComm::Cfg;
    using TLayerComm::GetLayerType;
    using TLayerComm::ObjectName;
    using TLayerComm::SetCfg;
    TPalette DrawPalette(const QString& TableName) override;
    QString DataFileInfo() override;

    // ---- ILayerStn -------------------------------------------------------------------
    std::shared_ptr<ILayerStnCfg> GetCfg() override;
    int GetBrowserCount() override { return FBrowserCount; }
    int GetSelectStreetLapCount() override;
    int GetSelectStreetCount() override;
    bool ExistsPileFile() override;
    bool ExistsObjFile() override;
    bool ExistsOwnLabels() override;
    bool ExistsLocationFile() override;
    bool ExistsStreetFile() override;
    bool ExistsStreetLapFile() override;
    bool ExistsCrossingFile() override;
    TDateTime ObjFileTime() override;
    TDateTime StreetFileTime() override;
    TDateTime StreetLapFileTime() override;
    TPalette GetDrawPalette() override;
    std::shared_ptr<IStreetLapFile> StreetLapFile(bool ShowMessages) override;
    std::shared_ptr<IStreetFile> StreetFile(bool ShowMessages) override;
    std::shared_ptr<ICrossingFile> CrossingFile(bool ShowMessages) override;
    // The logged-in user's selection tables, made in memory when missing.
    std::shared_ptr<IStreetLapFile> SelectStreetLapFile(bool ShowMessages) override;
    std::shared_ptr<IStreetFile> SelectStreetFile(bool ShowMessages) override;
    std::shared_ptr<ICrossingFile> SelectCrossingFile(bool ShowMessages) override;

    // The list the last topology search collected.
    const TLapsTopo& Topo() const { return FTopo; }

private:
    // The network database, asked of the server client afresh each time;
    // empty without the client.
    static QString NetDatabase();
    // The number of the logged-in user; 0 without the administration.
    static uint32_t ActiveUserNumber();
    // When the server last saw the table change; 0 without the client.
    static TDateTime TableTime(const QString& TableName);
    // Deletes the user's three selection tables, crossings first.
    static void DeleteSelectTables(uint32_t User);

    IPileFilePtr FPileFile;
    IGrfFilePtr FObjFile;
    IGrfFilePtr FLocationFile;
    IStreetLapFilePtr FStreetLapFile;
    ICrossingFilePtr FCrossingFile;
    IStreetFilePtr FStreetFile;
    ICodeFilePtr FCodeFile;
    // Scratch state of the search in progress.
    IGrfObjectPtr LObj;
    TMapCoordF LCoord;
    TStreetLapInfo LResult;
    double LSize = 0;
    double LDist = 0;
    TLapsTopo FTopo;
    int FBrowserCount = 0;
};
using TLayerStnPtr = std::shared_ptr<TLayerStn>;

// Registers the layer's creator for ltStn with the layer manager.
void RegisterLayerStnClass();
