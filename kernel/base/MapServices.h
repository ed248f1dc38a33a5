#pragma once
// The services that the per-thread registry (MapInterface.h) hands out, as
// abstract classes. Each is declared here, at the lowest folder that reaches
// it, and implemented by its own subsystem; every declaration holds only the
// operations that code below that subsystem calls, and grows with them. The
// database manager (IidaManager) is declared by the database layer.
//
// QtCore only: the user-interface services are reached through these
// declarations without pulling a widget header into the lower libraries.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/ClientData.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DocumentCfg.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IStream.h"
#include "kernel/base/LockTypes.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/base/Records.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/SnapTypes.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/UserRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IidaManager;
class IidaDataSource;
class IMapCfgStorage;
class ICfgReg;
class IRightsReg;
class TCustomIniFile;
class IRightsMgr;
class IldItem;
class ILayerGRF;
class ICodeBookMgr;
class ICompanyFile;
class ILockMgr;
class IToolHintsMgr;
class IMapWindows;
class IMapWindow;
class IOperatingMode;
class IReadCodeBookMgr;
class IGrfObject;
class IMapObject;
class INVObject;
class IObjLevels;
class IObjStyleThemes;
class IObjLabelThemes;
class IGrfFileCfg;
// The switches of the layer display tree (kernel/display/LayerDisplayItem.h).
enum TWdaActionType : uint8_t;
struct TGrfDrawCfg;

class IXmlDocument;
class IMapCanvas;
class IMapObjects;
class IMapProjection;
class IGridMgr;
class ILocationMgr;
class INavigationMgr;
class IDrawingReportMgr;

// How smoothly a layer draws; lrqCommon stands for the program-wide setting.
enum TLayerRenderQuality : uint8_t { lrqCommon, lrqStandard, lrqBest };

// The configuration of one layer. Every layer's configuration derives from
// TLayerConfig (kernel/forms/layer), which leaves nothing but the draw
// configuration with a body; the bodies here serve the objects' and the
// painting's test doubles, which answer only what they are asked.
class ILayerConfig
{
public:
    virtual ~ILayerConfig() = default;
    // The draw configuration of the objects of Table (SharingName empty: the
    // layer's own).
    virtual void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) = 0;
    // Per window; a number that names no window reads False and is never
    // written.
    virtual bool GetDraw(TWinID WinID) { return (void)WinID, false; }
    virtual void SetDraw(TWinID WinID, bool Value) { (void)WinID, (void)Value; }
    virtual bool GetIdent(TWinID WinID) { return (void)WinID, false; }
    virtual void SetIdent(TWinID WinID, bool Value) { (void)WinID, (void)Value; }
    virtual TLayerRenderQuality GetRenderQuality() { return lrqCommon; }
    virtual void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section)
    {
        (void)Cfg, (void)Section;
    }
    virtual void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section)
    {
        (void)Cfg, (void)Section;
    }
    // The settings as an XML document; null from a layer that has none to export.
    virtual std::shared_ptr<IXmlDocument> SaveConfigToXMLDoc() { return nullptr; }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description)
    {
        (void)Cfg, (void)Section, (void)Description;
    }
    // Adds the layer's entries under the root of a window's display tree.
    virtual void WDADefine(const std::shared_ptr<IldItem>& RootItem) { (void)RootItem; }
};
using ILayerConfigPtr = std::shared_ptr<ILayerConfig>;
class ITemplateMgr;
class QAction;
class QMainWindow;
class QMenu;
class QObject;
class QWidget;
struct QMetaObject;

// A service that keeps settings in one section of the user's configuration
// and offers a page of them: what the configuration manager calls on each.
class IMapCfgService
{
public:
    virtual ~IMapCfgService() = default;
    virtual void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section)
    {
        Q_UNUSED(Cfg);
        Q_UNUSED(Section);
    }
    virtual void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section)
    {
        Q_UNUSED(Cfg);
        Q_UNUSED(Section);
    }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                       const QString& Description)
    {
        Q_UNUSED(Reg);
        Q_UNUSED(Section);
        Q_UNUSED(Description);
    }
    // Registers the service's rights when the rights of all modules are
    // registered; most services have none.
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { Q_UNUSED(Rights); }
};

// The INI view of the logged-in user's desktop storage, in which windows keep
// their placement; null while no configuration manager is active.
inline TCustomIniFile* DesktopIniFile = nullptr;

// One map layer. Every operation has a harmless default, so that a layer
// kind overrides only what it supports.
class ILayerComm
{
public:
    virtual ~ILayerComm() = default;
    // The name the layer shows for its object of that identifier; empty from
    // a layer without names of its own (the identifier's text is shown).
    virtual QString ObjectName(const TGrfIdt&) { return QString(); }
    // The layer's configuration; null from a layer that keeps none.
    virtual ILayerConfigPtr Cfg() { return nullptr; }
    virtual void SetCfg(const ILayerConfigPtr& Value) { (void)Value; }
    virtual TLayerType GetLayerType() { return ltNone; }
    virtual QString GetLayerTypeCaption() { return LayerTypeCaptions[GetLayerType()]; }
    virtual QString GetLayerTypeSign() { return LayerTypeSigns[GetLayerType()]; }
    // Start and end of the layer's work after the login.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Draws the layer's objects for window WinID; lrAbort when the user
    // aborted. A layer with nothing to draw draws nothing.
    virtual TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
    {
        (void)Target, (void)WinID, (void)MapCanvas;
        return lrOK;
    }
    // Draws the layer into the small overview map.
    virtual TReadResult Preview(IMapCanvas& MapCanvas)
    {
        (void)MapCanvas;
        return lrOK;
    }
    // Adds the layer's objects within Rect of window WinID to Objects.
    virtual TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
    {
        (void)WinID, (void)MapCanvas, (void)Rect, (void)Objects;
        return lrOK;
    }
    // Adds the layer's objects whose texts match Text to Objects.
    virtual TReadResult FindText(const QString& Text, IMapObjects& Objects)
    {
        (void)Text, (void)Objects;
        return lrOK;
    }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // Lines about the object for the object information.
    virtual void ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info)
    {
        (void)GrfObj, (void)Info;
    }
    // The name of an object for messages; the layer base answers the text
    // of its identifier, these bodies (for test doubles) an empty text.
    virtual QString ObjectName(const IMapObject& MapObject)
    {
        (void)MapObject;
        return QString();
    }
    virtual QString ObjectName(const QString& TableName, const TGrfIdt& aIdt)
    {
        (void)TableName, (void)aIdt;
        return QString();
    }
    // The layer's object of that identifier; null when it has none.
    virtual std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt)
    {
        (void)Idt;
        return nullptr;
    }
    // Whether what a snap or a pick found may be identified in window WinID.
    virtual bool IsIdent(TWinID WinID, const TSnapInfo& Info)
    {
        (void)Info;
        const ILayerConfigPtr cfg = Cfg();
        return cfg && cfg->GetIdent(WinID);
    }
    // The colours in which the layer draws the table TableName; empty from a
    // layer without palettes, and whenever the table cannot be read.
    virtual TPalette DrawPalette(const QString& TableName) { return (void)TableName, TPalette(); }
    virtual QString DataFileInfo() { return QString(); }
    // Lets the user pick one of the layer's objects; False with GrfObj null
    // when the layer offers no browser or nothing was picked.
    virtual bool Browser(std::shared_ptr<IGrfObject>& GrfObj)
    {
        GrfObj.reset();
        return false;
    }
};

// The street-network layer: its code lists as name=caption lines (bit=caption
// for the bit lists).
class ILayerStn : public ILayerComm
{
public:
    virtual QStringList ProviderList() { return {}; }
    virtual QStringList CommunicationTypeList() { return {}; }
    virtual QStringList BuildingTypeList() { return {}; }
    virtual QStringList StreetNetTypeList() { return {}; }
    virtual QStringList AuthorityList() { return {}; }
    virtual QStringList DivisionList() { return {}; }
};

// The DSPS layer: its kinds of location as name=caption lines.
class ILayerDsps : public ILayerComm
{
public:
    virtual QStringList KindLocationList() { return {}; }
};

// Layer manager: the layers of the program by their type, the draw order of
// each map window and the layers' configuration. Implemented by TLayerMgr
// (kernel/layers); the bodies here serve test doubles.
class ILayerMgr
{
public:
    virtual ~ILayerMgr() = default;
    // The layer of that type; null when the program has none.
    virtual std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) = 0;
    // Replaces the layer of a type without making it active.
    virtual void SetLayer(TLayerType Layer, const std::shared_ptr<ILayerComm>& Value)
    {
        (void)Layer, (void)Value;
    }
    // The types whose layers were created.
    virtual TLayerSet ActiveLayers() { return {}; }
    // The active area layers.
    virtual TLayerSet AreaLayers() { return {}; }
    // The root of the layer display tree of the last build; null before the
    // first build (and from a manager that builds none).
    virtual std::shared_ptr<IldItem> GetDisplaySettings() { return nullptr; }
    // The graphic-file layer; null when the program has none.
    virtual std::shared_ptr<ILayerGRF> GetGrf() { return nullptr; }
    // The street-network and DSPS layers; null when absent.
    virtual std::shared_ptr<ILayerStn> GetStn() { return nullptr; }
    virtual std::shared_ptr<ILayerDsps> GetDsp() { return nullptr; }
    // The layer types of window WinID, first drawn first: every active layer
    // once, in the configured order and then in the default one.
    virtual TLayerArray GetDrawOrder(TWinID WinID) { return (void)WinID, TLayerArray(); }
    // Stores a copy as the configured order of window WinID.
    virtual void SetDrawOrder(TWinID WinID, const TLayerArray& NewOrder) { (void)WinID, (void)NewOrder; }
    // The types whose layers are active and may be drawn in the overview map.
    virtual TLayerSet GetPreviewLayers() { return {}; }
    // Creates one layer per kind of ValidLayers (a kind whose database the
    // application record does not name is skipped with an error); MainMap is
    // the manager of the main map for a secondary one, null otherwise.
    virtual void CreateLayers(const TLayerSet& ValidLayers, const std::shared_ptr<ILayerMgr>& MainMap)
    {
        (void)ValidLayers;
        (void)MainMap;
    }
    // Starts and ends the created layers' work after the login.
    virtual void InitLayers() {}
    virtual void FreeLayers() {}
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // Every layer's configuration, each in its own section; saving writes the
    // draw orders and the layers of aLayers (all of them without it).
    virtual void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg) { Q_UNUSED(Cfg); }
    virtual void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg) { Q_UNUSED(Cfg); }
    virtual void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const TLayerSet& aLayers)
    {
        (void)Cfg, (void)aLayers;
    }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg) { Q_UNUSED(Reg); }
    // The active layers as an XML document ("layer-info"); null from a
    // manager without layers.
    virtual std::shared_ptr<IXmlDocument> LayerInfo() { return nullptr; }
    // The first type whose sign equals Sign without regard to case; ltNone
    // when none does.
    virtual TLayerType SignToType(const QString& Sign)
    {
        for (int t = 0; t < LayerTypeCount; ++t)
            if (Sign.compare(LayerTypeSigns[t], Qt::CaseInsensitive) == 0)
                return TLayerType(t);
        return ltNone;
    }
    // Builds the display tree of window WinID (GetDisplaySettings).
    virtual void BuildDisplaySettings(TWinID WinID) { (void)WinID; }
};

// The look of one kind of highlighted objects (selected, identified, found),
// made from a default record by its owner. Reads and writes act on the
// current settings only.
class IHighLightedCfg
{
public:
    virtual ~IHighLightedCfg() = default;
    virtual bool GetUse() const = 0;
    virtual void SetUse(bool Value) = 0;
    virtual THighLightedCfgRec GetCfg() const = 0;
    virtual void SetCfg(const THighLightedCfgRec& Value) = 0;
    virtual uint32_t GetFillingColor() const = 0;
    virtual TMCDashStyle GetOutlineDashStyle() const = 0;
    virtual uint32_t GetOutlineColor() const = 0;
    virtual TMapSize GetOutlineWidth() const = 0;
    virtual void SetFillingColor(uint32_t Value) = 0;
    virtual void SetOutlineDashStyle(TMCDashStyle Value) = 0;
    virtual void SetOutlineColor(uint32_t Value) = 0;
    virtual void SetOutlineWidth(const TMapSize& Value) = 0;
    // Every key missing from the section reads as the default record's value.
    virtual void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section) = 0;
    // Its page in the configuration dialog, editing the keys of Section; a
    // look that offers no page registers none.
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Caption, const QString& Description)
    {
        (void)Cfg, (void)Section, (void)Caption, (void)Description;
    }
};
using IHighLightedCfgPtr = std::shared_ptr<IHighLightedCfg>;

// Paint manager: draws the map of a window.
class IPaintMgr : public IMapCfgService
{
public:
    virtual ~IPaintMgr() = default;
    // The looks of selected, identified and located objects; null from a
    // manager that keeps none (nothing is highlighted then).
    virtual IHighLightedCfgPtr DisplaySelected() const { return nullptr; }
    virtual IHighLightedCfgPtr DisplayIdent() const { return nullptr; }
    virtual IHighLightedCfgPtr DisplayLocalization() const { return nullptr; }
    // The colour rules and quality that every map canvas starts with; a
    // service that keeps no settings answers the defaults of the paint
    // configuration.
    virtual bool GetResolveConflict() const { return true; }
    virtual uint32_t GetBackgroundColor() const { return 0xFFE8E8E8; }
    // The colour of objects whose palette colour is not available.
    virtual uint32_t GetErrorColor() const { return 0xFFFF0000; }
    // Takes the place of a colour equal to the background.
    virtual uint32_t GetConflictColor() const { return 0xFFA9A9A9; }
    virtual TRenderQuality GetRenderQuality() const { return rqBest; }
    virtual void SetBackgroundColor(uint32_t Value) { (void)Value; }
    virtual void SetResolveConflict(bool Value) { (void)Value; }
    virtual void SetErrorColor(uint32_t Value) { (void)Value; }
    virtual void SetConflictColor(uint32_t Value) { (void)Value; }
    virtual void SetRenderQuality(TRenderQuality Value) { (void)Value; }
    // The overlays drawn over a map window; null from a manager without them.
    virtual std::shared_ptr<IGridMgr> GetGrid() const { return nullptr; }
    virtual std::shared_ptr<ILocationMgr> GetLocation() const { return nullptr; }
    virtual std::shared_ptr<INavigationMgr> GetNavigation() const { return nullptr; }
    virtual std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const { return nullptr; }
    // The screen's dots per inch that map windows give their projections.
    virtual double GetMonitorResolution() const { return 96; }
    // Multipliers of the pixel- and point-sized dimensions of lines and hatches.
    virtual double GetPixelZoom() const { return 1; }
    virtual double GetPointZoom() const { return 1; }
    // The layer types drawn in the overview map.
    virtual TLayerSet GetPreviewLayers() const { return {}; }
    // Draws the layers of window WinID in the window's order.
    virtual void DrawMap(TWinID WinID, IMapCanvas& MapCanvas) { (void)WinID, (void)MapCanvas; }
    // Draws the layers of the types Layers into the overview map.
    virtual void DrawPreview(IMapCanvas& MapCanvas, const TLayerSet& Layers) { (void)MapCanvas, (void)Layers; }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
};

// The application's part of the configuration, handed the storage and the
// section "App" while the configuration manager loads, saves or registers
// its pages.
using TOnLoadConfiguration = std::function<void(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section)>;
using TOnSaveConfiguration = std::function<void(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section)>;
using TOnRegisterConfiguration =
    std::function<void(const std::shared_ptr<ICfgReg>& Reg, const QString& Section, const QString& Description)>;

// Configuration manager of the logged-in user.
class ICfgMgr
{
public:
    virtual ~ICfgMgr() = default;
    // The logged-in user's own configuration store, kept between runs; null
    // while no user's configuration is loaded.
    virtual std::shared_ptr<IMapCfgStorage> GetDyn() { return nullptr; }
    // Attach to and detach from the logged-in user.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Reads the user's configuration and hands it to every service, and
    // stores it; with Dyn also the desktop (the window layout).
    virtual void LoadConfiguration(bool Dyn) { (void)Dyn; }
    virtual void SaveConfiguration(bool Dyn) { (void)Dyn; }
    // The user's formats of coordinates and angles in texts.
    virtual TCoordFormat GetCoordFormat() { return cfJTSKmm; }
    virtual TMapAngleFormat GetAngleFormat() { return afDeg; }
    // The size of the controls in percent; 100 is the size the forms are
    // designed for.
    virtual int32_t GetControlSize() { return 100; }
    // Opens the configuration editor for that user at the page named
    // StartFrame; true when the user confirmed it.
    virtual bool EditCfg(uint32_t UserID, const QString& StartFrame)
    {
        Q_UNUSED(UserID);
        Q_UNUSED(StartFrame);
        return false;
    }
    // The rights and the configuration pages the manager registers.
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { Q_UNUSED(Rights); }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg) { Q_UNUSED(Reg); }
    // The desktop flags of the environment: empty the stored desktop at the
    // next login ("DeleteOnce"), store it at logout ("Save").
    virtual bool GetDesktopDeleteOnce() { return false; }
    virtual bool GetDesktopSave() { return true; }
    virtual void SetDesktopDeleteOnce(bool Value) { Q_UNUSED(Value); }
    virtual void SetDesktopSave(bool Value) { Q_UNUSED(Value); }
    // The JPEG quality (0..100) and the document module's settings.
    virtual TJpegQuality GetJpegQuality() { return 85; }
    virtual TDocumentCfg GetDocument() { return {}; }
    // The application's hooks, each called with the section "App".
    virtual TOnLoadConfiguration GetOnLoad() { return {}; }
    virtual void SetOnLoad(const TOnLoadConfiguration& Value) { Q_UNUSED(Value); }
    virtual TOnSaveConfiguration GetOnSave() { return {}; }
    virtual void SetOnSave(const TOnSaveConfiguration& Value) { Q_UNUSED(Value); }
    virtual TOnRegisterConfiguration GetOnRegister() { return {}; }
    virtual void SetOnRegister(const TOnRegisterConfiguration& Value) { Q_UNUSED(Value); }
    // Opens the configuration editor for those users at the page whose
    // section is StartFrame; true when the user confirmed it.
    virtual bool EditCfg(const TCardinalDynArray& Users, const QString& StartFrame)
    {
        Q_UNUSED(Users);
        Q_UNUSED(StartFrame);
        return false;
    }
};

// Identification manager: the objects under the pointer.
class IIdentMgr : public IMapCfgService
{
public:
    virtual ~IIdentMgr() = default;
    // The scales at which a map window shows quick information about the
    // drawing under the pointer.
    virtual TMapScaleRange GetQuickInfoRange() const { return {}; }
    // The objects of the layers of the types Layers within Rect of window
    // WinID seen through Pr, topmost layer first; null from a registry
    // without identification.
    virtual std::shared_ptr<IMapObjects> Ident(TWinID WinID, const std::shared_ptr<IMapProjection>& Pr,
                                               const TMapRectF& Rect, const TLayerSet& Layers)
    {
        (void)WinID, (void)Pr, (void)Rect, (void)Layers;
        return nullptr;
    }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
};

// Database tools: code books, companies, templates and the lock manager.
class IDbToolsMgr : public IMapCfgService
{
public:
    virtual ~IDbToolsMgr() = default;
    // The code-book manager attached at activation; null when there is none.
    virtual std::shared_ptr<ICodeBookMgr> GetCodeBook() { return nullptr; }
    virtual void SetCodeBook(const std::shared_ptr<ICodeBookMgr>& Value) { Q_UNUSED(Value); }
    // The company register attached at activation; null when there is none.
    virtual std::shared_ptr<ICompanyFile> GetCompanyFile() { return nullptr; }
    virtual void SetCompanyFile(const std::shared_ptr<ICompanyFile>& Value) { Q_UNUSED(Value); }
    // The lock manager of records and objects; null while inactive.
    virtual std::shared_ptr<ILockMgr> GetLock() { return nullptr; }
    // The tips; null while inactive.
    virtual std::shared_ptr<IToolHintsMgr> GetToolHints() { return nullptr; }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { Q_UNUSED(Rights); }
    // Attach to and detach from the logged-in user's databases.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The automatic lock of the program after a time without input
    // ("AutoLock": "Use", "Interval" in seconds).
    virtual bool AutoLockUse() { return false; }
    virtual int AutoLockInterval() { return 300; }
    // The settings-template manager, active while the tools are; null when
    // there is none.
    virtual std::shared_ptr<ITemplateMgr> GetTemplate() { return nullptr; }
    // The code books' part of the user's desktop storage.
    virtual void LoadCodeBookDesktop(const std::shared_ptr<IMapCfgStorage>& Dyn) { Q_UNUSED(Dyn); }
    virtual void SaveCodeBookDesktop(const std::shared_ptr<IMapCfgStorage>& Dyn) { Q_UNUSED(Dyn); }
};

// The code-book manager of the calling thread, set by the thread's database
// tools at their activation and emptied at their deactivation; empty in every
// other thread. Readers use only its read operations.
inline thread_local std::shared_ptr<IReadCodeBookMgr> CodeBookThreadMgr;

// Archive of changes with undo and redo. A type of its own, never converted
// into the database tools although both stand side by side in the registry.
class IArchiveMgr
{
public:
    virtual ~IArchiveMgr() = default;
    // Attach to and detach from the logged-in user.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Its settings in the section "Environment\Archive" of the user's
    // configuration, and its page of the configuration dialog.
    virtual void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                       const QString& Description) = 0;
    // Opens an undo step of one operation of the user over those databases;
    // every MemoryBegin is matched by a MemoryEnd, also when the operation fails.
    virtual void MemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User,
                             TDateTime StartTime) = 0;
    // Records one change of a record of Table in the open step, with the
    // record buffers before and after it: no old record for an added record,
    // no new one for a deleted record.
    virtual void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                          const void* NewRec) = 0;
    virtual void MemoryEnd() = 0;
    // Records one change of a map object of Table (a graphic file) in the
    // open step: its identifier, its name as the user knows it, and the rows
    // before and after it (no old row for an added object, no new one for a
    // deleted one).
    virtual void MemoryObj(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                           const QString& ObjectName, const void* OldRec, const void* NewRec) = 0;
    // Names the street (its number, 0 for none) that the open step of the
    // database changed; an archive that keeps no streets ignores it.
    virtual void MemoryStreet(const QString& DatabaseName, int32_t Street)
    {
        Q_UNUSED(DatabaseName);
        Q_UNUSED(Street);
    }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { Q_UNUSED(Rights); }
};

// Cache of graphic-file definition records and open files. The definitions
// it hands out are shared: callers read them and never change them.
class IGRFCache : public IMapCfgService
{
public:
    virtual ~IGRFCache() = default;
    // How many definitions it holds at most.
    virtual int GetMaxObjects() = 0;
    virtual void SetMaxObjects(int Value) = 0;
    // Seconds a definition stays valid.
    virtual int GetActualTime() = 0;
    virtual void SetActualTime(int Value) = 0;
    // How many files it keeps open at most (at least 1).
    virtual int GetMaxOpenFiles() = 0;
    virtual void SetMaxOpenFiles(int Value) = 0;
    virtual int GetFilesCount() = 0;
    // Definition requests answered from memory and not.
    virtual int GetCacheHits() = 0;
    virtual int GetCacheMiss() = 0;
    // How many definitions it holds.
    virtual int GetCount() = 0;
    // Seconds an unused file stays open.
    virtual void SetReleaseFileTime(int Value) = 0;
    virtual int GetReleaseFileTime() = 0;
    // File requests answered by an open file and not.
    virtual int GetFileHits() = 0;
    virtual int GetFileMiss() = 0;
    // A definition under preview in the definition editor: handed out for
    // every request of its kind and number while it is set.
    virtual std::shared_ptr<INVObject> GetPreviewDef() = 0;
    virtual void SetPreviewDef(const std::shared_ptr<INVObject>& Value) = 0;
    // After login: the defaults, the timer and the receiver of other
    // clients' changes; before logout: the files closed and the receiver gone.
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) = 0;
    virtual void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                       const QString& Description) = 0;
    // The definition (Kind, 0, Specif, Number) of a graphic file; null when
    // the file has none, unless CanCreate asks for a new empty one (which is
    // not cached).
    virtual std::shared_ptr<INVObject> CreateDefinition(TLayerType LayerType, const QString& Database,
                                                        const QString& Table, const QString& Password, uint8_t Kind,
                                                        int32_t Specif, int32_t Number, bool CanCreate) = 0;
    virtual std::shared_ptr<INVObject> CreateDefinition(TLayerType LayerType, const TIdaFullName& FullName,
                                                        uint8_t Kind, int32_t Specif, int32_t Number,
                                                        bool CanCreate)
    {
        (void)LayerType, (void)FullName, (void)Kind, (void)Specif, (void)Number, (void)CanCreate;
        return nullptr;
    }
    // Forgets a definition here; Update also tells every other client.
    virtual void DeleteDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                                  int32_t Number) = 0;
    virtual void UpdateDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                                  int32_t Number) = 0;
    // Closes the files; forgets the definitions; both.
    virtual void EmptyFiles() {}
    virtual void EmptyCache() = 0;
    virtual void Clear() = 0;
};

// System administration: users, groups and the logged-in user.
class ISysAdminMgr
{
public:
    virtual ~ISysAdminMgr() = default;
    // The identifier of the logged-in user; 0 while nobody is logged in.
    virtual uint32_t ActiveUser() = 0;
    // The login name of a user; empty for an unknown one.
    virtual QString GetUserName(uint32_t UserID) = 0;
    // Every user as its full name ("Prefix First Last, Suffix" without the
    // empty parts) and number, ordered by last name, first name and titles;
    // false, with the list empty, when the users cannot be read. None here:
    // a registry without users.
    virtual bool GetUsersList(QList<QPair<QString, uint32_t>>& List)
    {
        List.clear();
        return false;
    }
    // The record of the logged-in user (empty while nobody is logged in).
    virtual TUserRec GetActiveUserRec() = 0;
    // The rights of the logged-in user.
    virtual std::shared_ptr<IRightsMgr> Rights() = 0;
    // The user logs in (the rights are read anew) and out.
    virtual void Activate(uint32_t UserID) = 0;
    virtual void Deactivate() = 0;
    // The name of a group; empty for 0 and for an unknown one.
    virtual QString GetGroupName(uint32_t GroupID) = 0;
    // The groups of a user in the membership table's order; false when they
    // cannot be read. None here: a registry without groups.
    virtual bool ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs)
    {
        Q_UNUSED(UserID);
        GroupIDs.clear();
        return false;
    }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { Q_UNUSED(Rights); }
};

// Called at every display update of a running process with the abort
// request, which it may set.
using TOnProcessUpdate = std::function<void(bool& Abort)>;

// Control of one tracked long process at a time (drawing, identification):
// its title, the layer being processed with its count of objects, the time
// each layer took and the user's abort request. Its owner calls Start, then
// per layer StartLayer and Increment, testing Aborted between layers, and
// Stop at the end whatever happened; a nested user starts and stops a
// process only when none runs. The bodies here are those of a registry
// without process control: nothing runs, nothing is aborted.
class IProcessControlMgr
{
public:
    virtual ~IProcessControlMgr() = default;
    // A process runs and the user asked to abort it.
    virtual bool Aborted() { return false; }
    virtual QString GetActiveLayerName() { return QString(); }
    virtual int32_t GetLayerCount() { return 0; }
    // The sums over the finished layers of the last process.
    virtual int32_t GetTotalCount() { return 0; }
    virtual double GetTotalTime() { return 0; }
    virtual bool GetRunning() { return false; }
    // The request of the user to stop the running process.
    virtual bool GetAbort() { return false; }
    virtual void SetAbort(bool Value) { (void)Value; }
    virtual TOnProcessUpdate GetOnUpdate() { return {}; }
    virtual void SetOnUpdate(const TOnProcessUpdate& Value) { (void)Value; }
    virtual QString GetTitle() { return QString(); }
    virtual void Start(const QString& Title) { (void)Title; }
    // Outside a process StartLayer and Increment do nothing.
    virtual void StartLayer(const QString& LayerName) { (void)LayerName; }
    virtual void Increment(int32_t Step) { (void)Step; }
    virtual void Stop() {}
    // Shows the times of the last process per layer.
    virtual void Info() {}
};

// Location search: shows an object or a place in the map.
class ILocalizationMgr : public IMapCfgService
{
public:
    virtual ~ILocalizationMgr() = default;
    // The greatest number of objects one layer's text search collects.
    virtual int32_t GetFindTextMax() { return 20; }
};

// View control: zoom steps, view memory and view limits.
class IViewControlMgr : public IMapCfgService
{
public:
    virtual ~IViewControlMgr() = default;
    virtual void SetIntelligentUnzoom(bool Value) { (void)Value; }
    virtual void SetZoomDestination(bool Value) { (void)Value; }
    virtual bool GetIntelligentUnzoom() { return false; }
    // Zooming asks for the window to zoom in first.
    virtual bool GetZoomDestination() { return false; }
    // The factor of one magnifier step.
    virtual double GetZoomKoef() { return 0; }
    // The scales that zooming may reach.
    virtual TMapScaleRange GetZoomScaleRange() { return {}; }
    // The scales at which a view moved to a place or an extent is shown.
    virtual TMapScaleRange GetViewScaleRange() { return {}; }
    // How many views each window remembers, and whether with pictures.
    virtual int32_t GetMemorySteps() { return 0; }
    virtual bool GetMemoryPictures() { return false; }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // Shows what the active mode works on in the active map window.
    virtual void ViewActive() {}
};

// The actions of the program's tool bars, tool windows and action modules.
class IMapActions
{
public:
    virtual ~IMapActions() = default;
    // Makes the action known to the program under its object name.
    virtual void RegisterAction(QAction* Action) = 0;
    // The registered action of that name; null when there is none.
    virtual QAction* Find(const QString& Name) = 0;
};

// The main window as tool windows and tool bars see it: its four docks are
// its edges, numbered 0 top, 1 bottom, 2 left, 3 right. Its own settings
// are in the section "Environment".
class IMapMainForm : public IMapCfgService
{
public:
    virtual ~IMapMainForm() = default;
    virtual QMainWindow* GetForm() = 0;
    // The client control (the area of the map windows).
    virtual QWidget* Control() = 0;
    // A message on the status line.
    virtual void StatusMessage(const QString& Text) { (void)Text; }
    // The status bar shows the current hint and state anew.
    virtual void UpdateStatus() {}
};

// Registry of the user interface: main form, menus, tool bars, tool windows
// and map windows.

enum TOperatingModeType : uint8_t;

class IMapGUI
{
public:
    virtual ~IMapGUI() = default;
    // Takes over a changed configuration or changed rights.
    virtual void RefreshCfg() = 0;
    // Brings the registered modules, tool bars and tool windows to work after
    // the login, and ends their work before the logout.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Closes every open map window.
    virtual void CloseMapWindows() {}
    // The list of the map windows; null from a registry without map windows.
    virtual std::shared_ptr<IMapWindows> GetMapWindows() { return nullptr; }
    // 0 in the application; the kind of the edited definition in the
    // definition editor, where views are not limited.
    virtual int GUIKind() const { return 0; }
    // Asks for one update of the controls of tool bars and windows.
    virtual void RefreshControls() {}
    // The registered actions; null before the main window exists.
    virtual IMapActions* GetActions() { return nullptr; }
    virtual IMapMainForm* GetMainForm() { return nullptr; }
    // Fills Menu with one show/hide item per tool bar and tool window.
    virtual void CreateMenuVisibilityItems(QMenu* Menu) { Q_UNUSED(Menu); }
    // The registered tool bar of that class; null when there is none.
    virtual QObject* FindToolBar(const QMetaObject& Class)
    {
        Q_UNUSED(Class);
        return nullptr;
    }
    // The registered tool window of that class; null when there is none.
    virtual QObject* FindToolWindow(const QMetaObject& Class) const
    {
        Q_UNUSED(Class);
        return nullptr;
    }
    // The tool bars and tool windows in the user's desktop storage.
    virtual void LoadDesktop(const std::shared_ptr<IMapCfgStorage>& Dyn) { Q_UNUSED(Dyn); }
    virtual void SaveDesktop(const std::shared_ptr<IMapCfgStorage>& Dyn) { Q_UNUSED(Dyn); }
    // The tool bars that keep settings in the configuration proper (the
    // photo-document bar): loaded, saved and registered with the services.
    virtual void LoadCfgToolBars(const std::shared_ptr<IMapCfgStorage>& Cfg) { Q_UNUSED(Cfg); }
    virtual void SaveCfgToolBars(const std::shared_ptr<IMapCfgStorage>& Cfg) { Q_UNUSED(Cfg); }
    virtual void RegisterCfgToolBars(const std::shared_ptr<ICfgReg>& Reg) { Q_UNUSED(Reg); }
    // A mode starts or ends: the tools that follow it are shown or hidden.
    virtual void ShowDependedTools(TOperatingModeType Mode) { Q_UNUSED(Mode); }
    virtual void HideDependedTools(TOperatingModeType Mode) { Q_UNUSED(Mode); }
    // Whether a control of a tool window has the input focus.
    virtual bool IsFocusedToolWindow() const { return false; }
    // The rights of every tool bar, tool window and action module.
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { Q_UNUSED(Rights); }
};

// Operating-mode dispatcher.
class IMapOMD : public IMapCfgService
{
public:
    virtual ~IMapOMD() = default;
    // Takes over a changed configuration or changed rights.
    virtual void RefreshCfg() = 0;
    // The kind of the mode on top of the running chain; omNone when none runs.
    virtual TOperatingModeType ActiveMode() { return omNone; }
    // The running mode of that kind; null when none runs.
    virtual std::shared_ptr<IOperatingMode> GetRunningMode(TOperatingModeType ModeType)
    {
        (void)ModeType;
        return nullptr;
    }
    // The running mode started before Mode; null when there is none.
    virtual std::shared_ptr<IOperatingMode> GetRunningPreviousMode(const IOperatingMode* Mode)
    {
        (void)Mode;
        return nullptr;
    }
    // The "Trim" option: rotations and frame handles snap to their natural
    // positions near them.
    virtual bool GetTrim() { return true; }

    // The settings of the section "Modes".
    virtual TSensitivity Sensitivity() { return isNormal; }
    virtual TWindowHintCfg GetWindowHint() { return {}; }
    virtual void SetWindowHint(const TWindowHintCfg& Value) { (void)Value; }
    // Gesture 0 drag, 1 zoom, 2 rotate.
    virtual bool GetGestureUse(int Gesture) { return (void)Gesture, false; }

    // A map window's pointer events and overlay painting, handed to the
    // running modes; RP in map coordinates.
    virtual void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                    TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Shift;
    }
    virtual void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                    Qt::MouseButton Button, TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Button, (void)Shift;
    }
    virtual void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                  Qt::MouseButton Button, TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Button, (void)Shift;
    }
    virtual void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                     Qt::MouseButton Button, TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Button, (void)Shift;
    }
    virtual void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                        Qt::MouseButton Button, TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Button, (void)Shift;
    }
    virtual void PointingDeviceEnter(const std::shared_ptr<IMapWindow>& MapWin) { (void)MapWin; }
    virtual void PointingDeviceLeave(const std::shared_ptr<IMapWindow>& MapWin) { (void)MapWin; }
    virtual void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) { (void)MapWin, (void)MC; }

    // The chain of running modes, bottom first.
    virtual bool GetIsFirst(TOperatingModeType Mode) { return (void)Mode, false; }
    virtual bool GetIsRunning(TOperatingModeType Mode) { return (void)Mode, false; }
    virtual TOperatingModeType GetNextMode(TOperatingModeType Mode) { return (void)Mode, omNone; }
    virtual TOperatingModeType GetPreviousMode(TOperatingModeType Mode) { return (void)Mode, omNone; }
    virtual std::shared_ptr<IOperatingMode> RunningActiveMode() { return nullptr; }
    virtual TOperatingModeTypes RunningModes() { return {}; }
    // The running modes' actions or kinds, bottom first, joined by " - ".
    virtual QString RunningModesStr() { return {}; }
    virtual TDBActions RunningActions() { return {}; }
    virtual TDBAction GetActionMode(TOperatingModeType Mode) { return (void)Mode, dbaNone; }
    virtual bool GetActiveModeShift() { return false; }
    virtual void SetActiveModeShift(bool Value) { (void)Value; }
    virtual TDBAction ActiveAction() { return dbaNone; }
    // Starts a mode on top of the chain; stops the top mode when it is of
    // kind Mode (false when it is not or refused); stops top modes while
    // their kind is in Modes.
    virtual void ModeActivate(TOperatingModeType Mode, TDBAction DbAction) { (void)Mode, (void)DbAction; }
    virtual bool ModeDeactivate(TOperatingModeType Mode) { return (void)Mode, false; }
    virtual bool ModesDeactivate(const TOperatingModeTypes& Modes) { return (void)Modes, true; }
    // The class that implements a kind: ClassName names its settings section.
    virtual void RegisterMode(TOperatingModeType Mode, const QString& ClassName, const TOperatingModeFactory& Factory)
    {
        (void)Mode, (void)ClassName, (void)Factory;
    }

    // The edit commands of the main menu, answered by the top mode.
    virtual bool CanDeleteSelect() { return false; }
    virtual bool CanCutSelect() { return false; }
    virtual bool CanCopySelect() { return false; }
    virtual bool CanPasteSelect() { return false; }
    virtual bool CanUndo() { return false; }
    virtual bool CanRedo() { return false; }
    virtual bool CanSelectAll() { return false; }
    virtual bool CanUnselectAll() { return false; }
    virtual bool CanInvertSelect() { return false; }
    virtual bool CanAccept() { return false; }
    virtual bool CanClear() { return false; }
    virtual void DeleteSelect() {}
    virtual void CutSelect() {}
    virtual void CopySelect() {}
    virtual void PasteSelect() {}
    virtual void Undo() {}
    virtual void Redo() {}
    virtual QString UndoCaption() { return {}; }
    virtual QString RedoCaption() { return {}; }
    virtual void SelectAll() {}
    virtual void UnselectAll() {}
    virtual void InvertSelect() {}
    virtual QString Hint() { return {}; }
    // The outlines the running modes offer for snapping.
    virtual TLines SnapOutline() { return {}; }
    virtual void Accept() {}
    virtual void Clear() {}
    // Snaps the top mode's active point in the active window.
    virtual void MakeMouseSnap() {}
};

// Print manager.
class IPrintMgr : public IMapCfgService
{
public:
    virtual ~IPrintMgr() = default;
};

// Snapping manager: the standing and the one-shot snap mode, the decomposed
// definitions, and per map window the outlines of the objects drawn in it.
// Window numbers are 0 to 3 (bit 128 names the same window).
class ISnapMgr : public IMapCfgService
{
public:
    virtual ~ISnapMgr() = default;
    // The standing mode; the one-shot mode is the mode of the next snap and
    // returns to the standing one after every successful snap.
    virtual void SetSnapMode(TSnapMode Mode) { (void)Mode; }
    virtual TSnapMode GetSnapMode() { return smPoint; }
    virtual TSnapMode GetSnapOnce() { return smPoint; }
    virtual void SetSnapOnce(TSnapMode Mode) { (void)Mode; }
    // Whether the outlines drawn inside a block of that definition kind
    // (134 point, 135 user line, 136 user hatch) are kept.
    virtual bool GetDismountDef(uint8_t Def) { return (void)Def, true; }
    virtual TSnapDismountDef GetDismountDefs() { return {}; }
    // Whether the outlines offered by the running modes take part.
    virtual bool GetOperatingModes() { return false; }
    virtual bool GetOutlineReduced(TWinID WinId) { return (void)WinId, false; }
    virtual void SetOutlineReduced(TWinID WinId, bool Value) { (void)WinId, (void)Value; }
    // Empties the window's outline memory.
    virtual void OutlineClear(TWinID WinId) { (void)WinId; }
    // Makes Info the active object of window WinId; outlines added
    // afterwards belong to it.
    virtual void ObjectAdd(TWinID WinId, const TSnapInfo& Info) { (void)WinId, (void)Info; }
    // An outline of the active object, in thousandths of a map unit.
    virtual void OutlineAdd(TWinID WinId, const TDynCoordIArray& Line, bool AutoClose)
    {
        (void)WinId, (void)Line, (void)AutoClose;
    }
    virtual int OutlineCount(TWinID WinId) { return (void)WinId, 0; }
    // Removes the window's outlines of the object of Info's layer, table (any
    // case) and identifier, and clears the active object.
    virtual void ObjectDelete(TWinID WinId, const TSnapInfo& Info) { (void)WinId, (void)Info; }
    // The outline segment nearest to P at any distance: true with A filled.
    virtual bool NearOutline(TWinID WinId, const TMapCoordF& P, TAbscissa& A)
    {
        (void)WinId, (void)P, (void)A;
        return false;
    }
    // Where the way from A.P1 towards A.P2 first meets the outlines (Len
    // along A) and the edges leading on from there, sorted by their angle.
    virtual bool FollowEdge(TWinID WinId, const TAbscissa& A, TAbscisses& Lines, double& Len)
    {
        (void)WinId, (void)A, (void)Lines, (void)Len;
        return false;
    }
    // Snaps RP by the one-shot mode to the outlines of window WinId within
    // the snapping distance: true with Info and the snapped point filled.
    virtual bool Snap(TWinID WinId, const std::shared_ptr<IMapProjection>& Projection, const TMapCoordF& RP,
                      TSnapInfo& Info, TMapCoordF& Snapped)
    {
        (void)WinId, (void)Projection, (void)RP, (void)Info, (void)Snapped;
        return false;
    }
};

// The beeps of the operating modes and the main window.
enum TBeepType : uint8_t { btOK, btError, btInsertPoint, btDeletePoint, btSnap };

// Sound manager.
class ISoundMgr : public IMapCfgService
{
public:
    virtual ~ISoundMgr() = default;
    // Sounds a beep of that kind when the user wants the modes' sounds.
    virtual void Beep(TBeepType BT) { Q_UNUSED(BT); }
};

// ---- application server -------------------------------------------------------

// The connection to the server is lost: the error's text.
using TConnectionLostEvent = std::function<void(const QString& Msg)>;
enum TSyncInfoState : uint8_t { sisError, sisProjectOk, sisProjectNotFound };
// The server's table of connected sessions.
using TClientDataTable = QList<TClientData>;

// Application-server client.
class IAsc
{
public:
    virtual ~IAsc() = default;
    // The application server's current date and time.
    virtual TDateTime ServerTime() = 0;
    // Name and owner of the running application and the database of the
    // users' configuration, from the application record.
    virtual QString GetAppName() = 0;
    virtual uint32_t GetAppOwner() = 0;
    virtual QString GetCfgDbName() = 0;
    // The graphic file the application offers to attach when a user has
    // none; empty when it names none.
    virtual QString DefaultAppTableName() { return QString(); }
    // The database of an application module; the application's own database
    // when the module has none.
    virtual QString GetAppModuleProxy(TAppModule Module) = 0;
    // Sets the handler of the messages of one kind that other clients send to
    // this one; an empty handler clears it. Handlers run on this client's thread.
    virtual void SetReceiveMessage(TAscMsgType MsgType, const TReceiveMessageEvent& Handler) = 0;
    // Posts a message to the connected client Client (its CID).
    virtual void PostMessage(int32_t Client, TAscMsgType MsgType, const QString& MsgData) = 0;
    // The connected client of a user; a record with CID 0 when there is none.
    virtual TClientData FindClient(uint32_t UserID) = 0;
    // Asks the server to accept the user. True with UserId set when it does;
    // otherwise StateType and StateMsg say why, and ChangePassword whether the
    // server demands a new password.
    virtual bool Login(const QString& UserName, const QString& Password, const QString& NewPassword,
                       uint32_t& UserId, TMsgType& StateType, QString& StateMsg, bool& ChangePassword) = 0;
    // Whether the table may be written under the synchronisation state of its
    // local database; Msg says why not.
    virtual bool SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check,
                                 QString& Msg) = 0;
    // Whether the table is synchronised with the server (Exists). False when
    // the server could not be asked; Error says why.
    virtual bool SyncTableExists(const QString& DatabaseName, const QString& TableName, bool& Exists,
                                 QString& Error) = 0;
    // A number under Key of the database that the server has handed out to
    // nobody before, not below Min, reserving Count numbers. False when the
    // server refuses; MsgType and Msg say why.
    virtual bool SyncUniqueNumber(const QString& DatabaseName, const QString& Key, int32_t Min, int32_t Count,
                                  int32_t& Number, TMsgType& MsgType, QString& Msg) = 0;
    // How the client hands out synchronised key values.
    virtual TSyncKeyMode GetSyncKeyMode() = 0;
    // The map extent that the application covers.
    virtual TMapRectF GetWorkingRect() = 0;
    // Connects this client as a session of its own named AppSessionName and
    // makes it the database manager's default session; Error says why not.
    virtual bool Connect(TAppPlatform AppPlatform, const QString& AppSessionName, const QString& LocSessionName,
                         const QString& Address, uint16_t Port, const QString& LicName, const QString& AppName,
                         const QString& ClientIp, QString& Error) = 0;
    virtual void Disconnect() = 0;
    // What Connect was given, for a further client of the same identity.
    virtual QString ServerAddress() = 0;
    virtual uint16_t ServerPort() = 0;
    virtual QString GetLicName() = 0;
    virtual QString GetClientIp() = 0;
    // Ends the user's login at the server (the connection stays).
    virtual void Logout() = 0;
    // The session identifier that the server gave at connect; 0 when not connected.
    virtual int32_t OwnCID() const = 0;
    // From the application record (empty before the first connect): the
    // titles, the database of a layer kind and the application variables.
    virtual QString AppTitle() = 0;
    virtual QString WndTitle() = 0;
    virtual QString GetDbProxy(TLayerType Layer) = 0;
    virtual QString GetAppvar(const QString& Name) = 0;
    // True when some layer kind's database is DatabaseName (A to Z compared
    // without regard to case).
    virtual bool IsProxy(const QString& DatabaseName) = 0;
    // The installed handler of a message kind, so that a caller can chain to it.
    virtual TReceiveMessageEvent GetReceiveMessage(TAscMsgType MsgType) = 0;
    // The handler of a lost connection; it runs once, from the message poll.
    virtual TConnectionLostEvent GetOnConnectionLost() = 0;
    virtual void SetOnConnectionLost(const TConnectionLostEvent& Handler) = 0;
    // The connected sessions as last read from the server.
    virtual TClientDataTable ClientDataTable() = 0;
    // Named text values that the server keeps for all its clients; empty for
    // a key that holds none.
    virtual QString GetKeyValue(const QString& Key) = 0;
    virtual void SetKeyValue(const QString& Key, const QString& Value) = 0;
};

using ILayerMgrPtr = std::shared_ptr<ILayerMgr>;
using IPaintMgrPtr = std::shared_ptr<IPaintMgr>;
using ICfgMgrPtr = std::shared_ptr<ICfgMgr>;
using IIdentMgrPtr = std::shared_ptr<IIdentMgr>;
using IDbToolsMgrPtr = std::shared_ptr<IDbToolsMgr>;
using IArchiveMgrPtr = std::shared_ptr<IArchiveMgr>;
using IGRFCachePtr = std::shared_ptr<IGRFCache>;
using ISysAdminMgrPtr = std::shared_ptr<ISysAdminMgr>;
using IProcessControlMgrPtr = std::shared_ptr<IProcessControlMgr>;
using ILocalizationMgrPtr = std::shared_ptr<ILocalizationMgr>;
using IViewControlMgrPtr = std::shared_ptr<IViewControlMgr>;
using IMapGUIPtr = std::shared_ptr<IMapGUI>;
using IMapOMDPtr = std::shared_ptr<IMapOMD>;
using IPrintMgrPtr = std::shared_ptr<IPrintMgr>;
using ISnapMgrPtr = std::shared_ptr<ISnapMgr>;
using ISoundMgrPtr = std::shared_ptr<ISoundMgr>;
using IAscPtr = std::shared_ptr<IAsc>;

// Rights of the logged-in user.
// A caller's memory of one answer of HasRight: asked again only when the
// name differs or the rights were updated since.
struct TRightCache
{
    QString ActionName;
    TDateTime UpdateTime = 0;
    bool Value = false;
    QString LogText; // the caller's own; the rights never touch it
};

// Whether a right set belongs to a user or to a group.
enum TRightKind : uint8_t { rkUser, rkGroup };

// The stored right set of one user or group.
class IRightsObject
{
public:
    virtual ~IRightsObject() = default;
    // The number of rights the set grants.
    virtual uint32_t IndividualRights() = 0;
};
using IRightsObjectPtr = std::shared_ptr<IRightsObject>;

class IRightsMgr
{
public:
    virtual ~IRightsMgr() = default;
    // The stored set of the user or group ID; false, and Obj null, when it
    // has none or it cannot be read. None here: the rights of a registry
    // without stored sets.
    virtual bool ObjectRead(uint32_t ID, TRightKind Kind, IRightsObjectPtr& Obj)
    {
        Q_UNUSED(ID);
        Q_UNUSED(Kind);
        Obj.reset();
        return false;
    }
    // Whether the logged-in user or one of the user's groups holds the right
    // of that "\"-separated name.
    virtual bool HasRight(const QString& RightName) = 0;
    // The time of the last reading of the user's rights; later than every
    // earlier one.
    virtual TDateTime GetUpdateTime() = 0;
    // Asks every module to register its rights.
    virtual void DoRegisterRights() {}

    // The right of the name joined from its parts.
    bool HasRight(const QStringList& Parts) { return HasRight(JoinPath(Parts)); }
    // HasRight through the caller's cache.
    bool HasRight(const QString& RightName, TRightCache& Cache)
    {
        const TDateTime t = GetUpdateTime();
        if (Cache.ActionName != RightName || Cache.UpdateTime < t) {
            Cache.ActionName = RightName;
            Cache.UpdateTime = t;
            Cache.Value = HasRight(RightName);
        }
        return Cache.Value;
    }
    bool HasRight(const QStringList& Parts, TRightCache& Cache)
    {
        return HasRight(JoinPath(Parts), Cache);
    }
};

// The registry of rights handed to every RegisterRights.
class IRightsReg
{
public:
    virtual ~IRightsReg() = default;
    // Registers the right whose name parts and Czech caption parts are
    // joined with "\", held by DefaultGroups by default.
    virtual void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) = 0;
    // The same with the name and the caption given as "\"-separated paths.
    void RegisterRight(const QString& RightAction, const QString& RightDesc, TSystemGroup DefaultGroups)
    {
        RegisterRight(RightAction.split(QLatin1Char('\\')), DefaultGroups, RightDesc.split(QLatin1Char('\\')));
    }
};

// Locks of single records, taken for the logged-in user (reached through the
// database tools).
class ILockMgr
{
public:
    virtual ~ILockMgr() = default;
    // Begin and end the work for the logged-in user.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Takes the lock of the record; false when another user holds it.
    virtual bool Acquire(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                         const QString& Description, bool IgnoreOwnLock) = 0;
    // The text of the last decision, shown when one was refused.
    virtual QString LastMsg() = 0;
    // Gives the user's lock of the record back.
    virtual bool Release(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) = 0;
    // True when nobody else holds a lock on the record.
    virtual bool Unlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                          bool IgnoreOwnLock) = 0;
    // The kind of the lock in force on the record, whoever holds it, with
    // the lock in Rec; ltUnlocked (Rec untouched) when there is none.
    virtual TLockType Info(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                           TLockRec& Rec) = 0;
};

using IRightsMgrPtr = std::shared_ptr<IRightsMgr>;
using IRightsRegPtr = std::shared_ptr<IRightsReg>;
using ILockMgrPtr = std::shared_ptr<ILockMgr>;

// The application interface installed in the graphic-file layer; its full
// declaration is kernel/base/GrfAppInterfaceIntf.h, so that the services
// here only hold it.
class IGrfAppInterface;
using IGrfAppInterfacePtr = std::shared_ptr<IGrfAppInterface>;

// The configuration of the graphic-file layer.
class ILayerGRFCfg : public virtual ILayerConfig
{
public:
    // The themes that edits of styles and labels go to.
    virtual int32_t GetActiveStyleTheme() const = 0;
    virtual int32_t GetActiveLabelTheme() const = 0;
};
using ILayerGRFCfgPtr = std::shared_ptr<ILayerGRFCfg>;

class ISelectFile;
class IGrfFile;
class IidaDatabase;
class IObjLevels;
class IObjPalette;

// The graphic-file layer. The bodies here serve test doubles: no work, no
// active file, nothing done (TLayerGRF in kernel/layers/grf implements it).
// ILayerComm is a virtual base, so that the layer, which also derives from
// the layer base, has one of it.
class ILayerGRF : public virtual ILayerComm
{
public:
    // The objects in hand: those of the top entry of the work stack (the
    // selection of the active file for the base entry "select").
    virtual int WorkCount() { return 0; }
    virtual TGrfIdt WorkFirstIdt() { return TGrfIdt(); }
    virtual TDroKinds WorkKinds() { return {}; }
    virtual QList<uint16_t> WorkLevels() { return {}; }
    virtual bool WorkFileIsActive() { return false; }
    virtual TIdaFullName WorkTable() { return TIdaFullName(); }
    virtual QString WorkDatabaseName() { return QString(); }
    virtual QString WorkTableName() { return QString(); }
    virtual QString WorkPassword() { return QString(); }
    // The display configuration of the work table; null when it is not attached.
    virtual std::shared_ptr<IGrfFileCfg> WorkFileCfg() { return nullptr; }
    virtual std::shared_ptr<IObjLevels> WorkLevelObj() { return nullptr; }
    virtual std::shared_ptr<IObjPalette> WorkPaletteObj() { return nullptr; }
    virtual bool WorkAnyDocumelnt() { return false; }
    // The active file: the attached file that edits go to.
    virtual TIdaFullName ActiveTable() { return TIdaFullName(); }
    virtual QString ActiveDatabaseName() { return QString(); }
    virtual QString ActiveTableName() { return QString(); }
    virtual QString ActivePassword() { return QString(); }
    // The layer's configuration; null when it has none.
    virtual ILayerGRFCfgPtr GetCfg() { return nullptr; }
    // The application interface; null when none is installed.
    virtual IGrfAppInterfacePtr GetApp() = 0;
    virtual void SetApp(const IGrfAppInterfacePtr& Value) { (void)Value; }
    // The selection set, bound to the active file on every read.
    virtual std::shared_ptr<ISelectFile> SelectFile() { return nullptr; }
    virtual void SetSelectFile(const std::shared_ptr<ISelectFile>& Value) { (void)Value; }
    virtual int SelectCount() { return 0; }
    // The last step of the login: offers the application's file, then lets
    // the application interface register its styles and labels.
    virtual void ActivateApp() {}
    virtual bool IsActiveFile() { return false; }
    // The active file opened; null (with a message when ShowMsg) when there
    // is none or it cannot be opened.
    virtual std::shared_ptr<IGrfFile> ActiveFile(bool ShowMsg) { return (void)ShowMsg, nullptr; }
    // The work stack: a named entry describes one object of a table.
    virtual void WorkActivate(const QString& WorkName, const QString& TableName, const QString& Password,
                              const TGrfIdt& Idt)
    {
        (void)WorkName, (void)TableName, (void)Password, (void)Idt;
    }
    virtual void WorkDeactivate(const QString& WorkName) { (void)WorkName; }
    virtual void WorkClear() {}
    virtual bool IsWorkFile() { return false; }
    // Hands each object in hand to Proc; with AllIfNothing an empty
    // selection hands on every object of the work file.
    virtual TReadResult WorkObjects(TProgressMode Progress, const QString& ProgressCaption,
                                    const std::function<void(const std::shared_ptr<IGrfObject>&)>& Proc,
                                    bool AllIfNothing)
    {
        (void)Progress, (void)ProgressCaption, (void)Proc, (void)AllIfNothing;
        return lrOK;
    }
    virtual int WorkOutOfBounds(const TMapRectF& BoundRect) { return (void)BoundRect, 0; }
    virtual std::shared_ptr<IidaDatabase> WorkDatabase() { return nullptr; }
    virtual std::shared_ptr<IGrfFile> WorkFile(bool ShowMsg) { return (void)ShowMsg, nullptr; }
    virtual void WorkUpdate() {}
    // How many external database links the object carries.
    virtual int ExternalDbCount(const QString& TableName, const TGrfIdt& Idt)
    {
        (void)TableName, (void)Idt;
        return 0;
    }
    // Lets the user pick an object of the active file (kinds and levels of
    // the range); False with GrfObj null when nothing was picked.
    virtual bool Browser(uint8_t MinKind, uint8_t MaxKind, uint16_t MinLevel, uint16_t MaxLevel,
                         std::shared_ptr<IGrfObject>& GrfObj)
    {
        (void)MinKind, (void)MaxKind, (void)MinLevel, (void)MaxLevel;
        GrfObj.reset();
        return false;
    }
    using ILayerComm::Browser;
    // Shows the record of the external database behind the object's link.
    virtual void ExternalDbShow(int LinkIndex) { (void)LinkIndex; }
    // The exchange dialogs of the active file.
    virtual void ExportToDGN() {}
    virtual void ExportToGrf() {}
    virtual void ExportToShp() {}
    virtual void ImportFromApp() {}
    virtual void ImportFromGrf() {}
    virtual void ImportFromShp() {}
    virtual void ImportFromDGN() {}
    // The active file's levels and the style and label themes of the
    // layer's styles; null when there are none.
    virtual std::shared_ptr<IObjLevels> ActiveLevelObj() { return nullptr; }
    virtual std::shared_ptr<IObjStyleThemes> StyleThemeObj() { return nullptr; }
    virtual std::shared_ptr<IObjLabelThemes> LabelThemeObj() { return nullptr; }
    // The names of the active file's saved selections that may serve as draw masks.
    virtual QStringList ActiveSavedSele() { return {}; }
    // How many documents of the types DocTypes (bits) are linked to the object.
    virtual int32_t DocumentsCount(const QString& TableName, const TGrfIdt& Idt, uint16_t DocTypes)
    {
        (void)TableName, (void)Idt, (void)DocTypes;
        return 0;
    }
    // The graphic file of the styles, created when missing; null (with the
    // open error when ShowMsg) when it cannot be opened.
    virtual std::shared_ptr<IGrfFile> StylesFile(bool ShowMsg) { return (void)ShowMsg, nullptr; }
    // The objects edited just now, which drawing leaves out of the active file.
    virtual void JustEditedObjectAdd(const TGrfIdt& Idt) { (void)Idt; }
    virtual void JustEditedObjectClear() {}
};
using ILayerGRFPtr = std::shared_ptr<ILayerGRF>;
