#pragma once
// The video passport layer (layer kind ltVid) and its configuration as the
// video tables, the track file, the video mode and the viewer ask them. The
// layer and its configuration are built in kernel/layers/video; until the
// layer manager holds one, the callers take their fallbacks (the bodies
// here answer nothing).
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerConfig.h"

#include <QList>
#include <QString>
#include <memory>

class IVidObjFile;
class IGrfFile;
class IGrfObject;
class IVidObjPointCfg;
struct tVidMgrRec;

// vvoApp: the viewer shows the program's own controls; vvoWMP: the
// player's.
enum TVideoViewerOperating : uint8_t { vvoApp, vvoWMP };
enum TStepUnits : uint8_t { suTime, suFrame };

struct TVideoStep
{
    uint32_t Count = 0;
    TStepUnits Units = suTime;
    friend bool operator==(const TVideoStep&, const TVideoStep&) = default;
};

// How the video viewer tool window behaves.
struct TVideoViewer
{
    TVideoViewerOperating Operating = vvoApp;
    bool WindowlessVideo = false;
    bool StretchToFit = false;
    bool AutoPlay = false;
    bool ContinuousVideoShifting = false;
    TVideoStep Step;
    bool ShowList = false;
    uint8_t ContraViewDateInterval = 0; // days
    int32_t ContraViewDistance = 0;     // metres
    friend bool operator==(const TVideoViewer&, const TVideoViewer&) = default;
};

// vsLine: the tracks are drawn as lines; vsPoint: as direction marks.
enum tVideoStyle : uint8_t { vsLine, vsPoint };

struct tVideoLineAtr
{
    TMCDashStyle LineDashStyle = dsSolid;
    TMapSize LineWidth;
    TPaletteColor LineColor = 0;
    TOpacity LineOpacity = 0;
    TMCLineCapStyle LineStartCap = lcNone;
    TMCLineCapZoom LineStartCapZoom;
    TMcLineCapShift LineStartCapShift = lcsInner;
    TMCLineCapStyle LineEndCap = lcNone;
    TMCLineCapZoom LineEndCapZoom;
    TMcLineCapShift LineEndCapShift = lcsInner;
    TMCDashCapStyle LineDashCap = dcFlat;
    // The direction of the video shown by arrow caps.
    bool LineDrawCap = false;
    friend bool operator==(const tVideoLineAtr&, const tVideoLineAtr&) = default;
};

struct tVideoPointAtr
{
    // A position in the list of the named point definitions of "VIDEO_DEF";
    // the mark drawn is definition DefNumber + 1.
    int32_t DefNumber = 0;
    float XZoom = 1;
    float YZoom = 1;
    friend bool operator==(const tVideoPointAtr&, const tVideoPointAtr&) = default;
};

struct tVideoAttribute
{
    tVideoStyle Style = vsLine;
    // The viewer opens straight after an identification.
    bool DirectShow = false;
    // The video-section filter restricts drawing and identification.
    bool AcceptFilter = false;
    tVideoLineAtr LineAtr;
    tVideoPointAtr PointAtr;
    friend bool operator==(const tVideoAttribute&, const tVideoAttribute&) = default;
};

class ILayerVidCfg : public virtual ILayerConfig
{
public:
    // The name of the active video manager: the name of its video-section
    // table; its track file is that name followed by "_OBJ". Empty: none.
    virtual QString GetActVidMgrName() { return QString(); }
    virtual void SetActVidMgrName(const QString& Value) { (void)Value; }
    virtual TVideoViewer GetVideoViewer() { return TVideoViewer(); }
    virtual void SetVideoViewer(const TVideoViewer& Value) { (void)Value; }
    // The look of the video mark of the video mode.
    virtual std::shared_ptr<IVidObjPointCfg> GetMarkCfg() { return nullptr; }
    virtual tVideoAttribute GetVideoAttribute() { return tVideoAttribute(); }
    virtual void SetVideoAttribute(const tVideoAttribute& Value) { (void)Value; }
    // The map view follows the video mark.
    virtual bool GetAutoShiftView() { return false; }
    virtual void SetAutoShiftView(bool Value) { (void)Value; }
    // Milliseconds between position updates of the video mark.
    virtual int32_t GetMarkRefreshRate() { return 0; }
    virtual void SetMarkRefreshRate(int32_t Value) { (void)Value; }
    virtual TMapScaleRange GetScaleRange() { return TMapScaleRange(); }
    virtual void SetScaleRange(const TMapScaleRange& Value) { (void)Value; }
};
using ILayerVidCfgPtr = std::shared_ptr<ILayerVidCfg>;

class ILayerVID : public virtual ILayerComm
{
public:
    TLayerType GetLayerType() override { return ltVid; }
    // The video-track file of the active manager; null when no manager is
    // active or the file does not open.
    virtual std::shared_ptr<IVidObjFile> GetTrackFile() { return nullptr; }
    // The definition graphic file "VIDEO_DEF" attached at activation.
    virtual std::shared_ptr<IGrfFile> GetDefinitionFile() { return nullptr; }
    // The video-section filter in force; empty: none.
    virtual QString GetLapFilter() { return QString(); }
    // The layer's configuration; null before the layer manager gave it one.
    virtual ILayerVidCfgPtr GetVidCfg() { return nullptr; }
    virtual bool ActiveVideoMgr() { return false; }
    // Closes the track file; the next use opens it again.
    virtual void DeactiveVideoMgr() {}
    // The track object Idt of the active manager, of layer kind ltVid.
    virtual std::shared_ptr<IGrfObject> GetVidObj(const TGrfIdt& Idt) { return (void)Idt, nullptr; }
    virtual void ShowVideoLap(const QString& MgrName, bool AllowView) { (void)MgrName, (void)AllowView; }
    virtual void ShowVideoMgr() {}
    virtual bool SelectVideoMgr(tVidMgrRec& Rec) { return (void)Rec, false; }
    // Takes the section filter the browser of sections with video keeps.
    virtual void SetFilterVideoLap() {}
};
using ILayerVIDPtr = std::shared_ptr<ILayerVID>;
