#pragma once
// TLayerVID: the video passport layer ("Videopasport", ltVid). It draws the
// track objects of the active video manager's track file as lines (with
// arrow caps for the directions with video) or as direction marks, and
// identifies, names, finds and filters them by the video-section filter of
// the browser of sections with video. Each Draw and Ident makes its own
// TVidExecutive; the layer keeps only the open files. Main thread only.
#include "kernel/base/services/LayerVID.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/video/LayerVidCfg.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VidObjFile.h"

#include <array>
#include <memory>

// What the loading of one record leaves for its drawing.
struct tCookiePar
{
    tVideoDirects Dirs;
    float RotFor = 0;
    float RotBack = 0;
    std::array<bool, 2> MakeOut{}; // indexed by tVideoDirect
    TMapRectF MapRect{};
};

class TVidExecutive : public TCommExecutive
{
public:
    // With a non-empty Filter, the active manager's video-section table
    // filtered by it; a table that does not open or a filter it refuses
    // leaves every section passing.
    TVidExecutive(const ILayerVidCfgPtr& Cfg, const QString& Filter);

    // The reused object of Kind (1 to 9), made at its first use; null for
    // another kind.
    IGrfObjectPtr GetObj(uint8_t Kind);
    void RecExecute(const TGrfFileRec& Data) override;
    const tCookiePar& VidPar() const { return FVidPar; }
    void SetVidPar(const tCookiePar& Value) { FVidPar = Value; }
    // The filtered video-section table; null without a filter.
    IVidFilePtr VidLap() const { return FVidLap; }
    // The track file's table name for the drawing report.
    void SetTrackTableName(const QString& Value) { FTrackTableName = Value; }

private:
    void LoadVideoObject(const TGrfFileRec& Data);
    void DrawVideoObject(TTarget Target, tVideoDirect Direction);
    void TreatVideoObject();
    bool HasLap(const TGrfFileRec& Data, const tVideoDirect* Direction) const;

    ILayerVidCfgPtr FCfg;
    IVidFilePtr FVidLap;
    QString FltLap;
    std::array<IGrfObjectPtr, 9> FObj;
    IGrfObjectPtr FCurrent;
    tCookiePar FVidPar;
    QString FTrackTableName;
    int32_t FFound = 0;
};

class TLayerVID : public TLayerComm, public virtual ILayerVID
{
public:
    TLayerVID() : TLayerComm(ltVid) {}

    static inline const QString ActionModuleClass = QStringLiteral("TLayerVidActions");
    static inline const QString ModeClass = QStringLiteral("TOmVideo");
    static inline const QString ViewerClass = QStringLiteral("TTwVideoViewer");
    static inline const QString IdentFrameClass = QStringLiteral("TfrmVidIdent");
    static inline const QString LapBrowserClass = QStringLiteral("TfrmBrLapVid");
    static inline const QString MgrBrowserClass = QStringLiteral("TfrmBrVidMgr");
    static inline const QString LapCaption = QStringLiteral("Úseky s videopasportem");
    // Where drawing looks around the visible area.
    static constexpr TMapSpread Spread{10.0, 100.0, 5.0};

    TLayerType GetLayerType() override { return ltVid; }
    ILayerConfigPtr CreateLayerConfig() override { return TLayerVidCfg::Create(); }
    void Activate() override;
    void Deactivate() override;
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    TPalette DrawPalette(const QString& TableName) override;
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;

    // ---- ILayerVID -------------------------------------------------------------
    std::shared_ptr<IVidObjFile> GetTrackFile() override;
    std::shared_ptr<IGrfFile> GetDefinitionFile() override { return FVidDef; }
    QString GetLapFilter() override { return FilterLap; }
    ILayerVidCfgPtr GetVidCfg() override { return std::dynamic_pointer_cast<ILayerVidCfg>(Cfg()); }
    bool ActiveVideoMgr() override;
    void DeactiveVideoMgr() override;
    std::shared_ptr<IGrfObject> GetVidObj(const TGrfIdt& Idt) override;
    void ShowVideoLap(const QString& MgrName, bool AllowView) override;
    void ShowVideoMgr() override;
    bool SelectVideoMgr(tVidMgrRec& Rec) override;
    void SetFilterVideoLap() override;

    // The videos of a section in the active manager's table, read as the
    // table's RecordsRead reads them; none when the table does not open.
    void VidLapRead(const tVidLap& Lap, TLayerType Layer, bool WithBlobs, const QString& Filter, tVidFileRecs& Recs,
                    const tVideoDirects& Dirs);

    // The name of a track object by its store values: a road section when
    // both are negative, else a street section.
    static QString TrackName(int32_t Store1, int32_t Store2);

private:
    // The video-section table of Manager (the active one when empty); null
    // with the open error shown when it does not open.
    IVidFilePtr OpenLapTable(const QString& Manager, bool ShowError);
    bool InScale(const ILayerVidCfgPtr& Cfg, IMapCanvas& MapCanvas) const;
    // Draw's and Ident's read of the visible tracks; Rect and Objects for an
    // identification.
    TReadResult ReadTracks(TTargetID TargetId, IMapCanvas& MapCanvas, const TMapRectF* Rect, IMapObjects* Objects);

    IVidObjFilePtr FVidObj;
    IGrfFilePtr FVidDef;
    QString FilterLap;
};

// Makes the layer known to the layer manager under ltVid.
void RegisterLayerVidClass();
