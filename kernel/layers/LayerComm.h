#pragma once
// The base of every map layer (TLayerComm) and the drawing executive
// (TCommExecutive) that turns each record read from a layer's data into
// drawing, identification or a text-search hit.
//
// A layer is created by the layer manager through the creator registered for
// its kind (LayerMgr.h), gets its configuration from the manager and is used
// through ILayerComm; the base answers every operation harmlessly, so that a
// kind overrides only what it supports. Main thread only; one executive
// serves one read at a time.
#include "kernel/base/MapServices.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObjects.h"
#include "platform/engine/EngineTablesMade.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <cstdint>
#include <functional>
#include <memory>

// The message of an exception of ours, or the text of any other, for the
// log lines of failed layers and objects.
QString LayerExceptionText(const std::exception& e);

// What a layer's activation brings in under Caller: its action module
// ModuleClass, then its identification frame FrameClass for LayerType.
void RunModuleAndFrameCreators(const QString& Caller, const QString& ModuleClass, const QString& FrameClass,
                               TLayerType LayerType);

// The number of the active map window, which the layers' identification and
// connection ask their switches for; 0 without one.
TWinID ActiveWinID();

class TLayerComm : public virtual ILayerComm, public std::enable_shared_from_this<TLayerComm>
{
public:
    explicit TLayerComm(TLayerType LayerType) : FLayerType(LayerType) {}

    ILayerConfigPtr Cfg() override { return FCfg; }
    void SetCfg(const ILayerConfigPtr& Value) override { FCfg = Value; }
    TLayerType GetLayerType() override { return FLayerType; }
    QString ObjectName(const TGrfIdt& Idt) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;

    // The configuration the layer manager gives the layer when it shares
    // none with a main map; null from a layer that keeps no settings (the
    // configuration base is abstract).
    virtual ILayerConfigPtr CreateLayerConfig() { return nullptr; }

    // Area location over an area layer's own object file and level.
    // The number of the area in which GrfObj lies most, when the areas of the
    // level together hold more than Sum of it; 0 otherwise.
    static int32_t LocateArea1(IGrfFile& GrfFile, uint16_t Level, IGrfObject& GrfObj, double Sum);
    // The pieces of Line inside each area of the level, in reading order.
    static TIntersections LineIntersectionInternall(IGrfFile& GrfFile, uint16_t Level, const TLines& Line);
    // Area location over an area layer's pile file: the number of the area
    // of the level whose outline (holes count) holds Coord, the last such in
    // reading order; 0 when none does.
    static int32_t LocateArea2(IPileFile& PileFile, uint16_t Level, const TMapCoordF& Coord);

    // Whether Rect hits the pile element E by its description (the layers'
    // identification over their pile); a hit element's object joins Objects
    // unless it is there, which Known (when given) tells.
    bool IdentHit(const IPileElement& E, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects,
                  bool* Known = nullptr);

    // Body run on the data source of File (a table opened for a browser),
    // File closed after it on every way out; false without File or without
    // its data source.
    template <class TFilePtr, class TBody>
    static bool WithOpenSource(const TFilePtr& File, TBody&& Body)
    {
        if (!File)
            return false;
        const auto close = qScopeGuard([&File] { File->Close(); });
        const IidaDataSourcePtr source = File->GetDataSource();
        if (!source)
            return false;
        return Body(source);
    }

    // Whether File is attached and its table exists.
    template <class TFile>
    static bool Usable(const std::shared_ptr<TFile>& File)
    {
        return File && File->GetTableExists();
    }
    // Whether File's table exists, attached again by Attach when it was made
    // after File was attached (an import into the running program), so that
    // a layer shows it without a new login.
    template <class TFilePtr, class TAttach>
    static bool TableThere(TFilePtr& File, const TAttach& Attach)
    {
        if (!File)
            return false;
        if (File->GetTableExists())
            return true;
        if (!TableMade(*File))
            return false;
        CloseAndNil(File);
        File = Attach();
        return File && File->GetTableExists();
    }
    // What a layer remembers of a table it found missing, for TableThere
    // asked at every object of a run (an import's hooks locate each object
    // in the areas): the database is asked again once a store of this
    // process has made or renamed a table since it answered, or after
    // MissingTableRecheckMs (another program may have made it).
    struct TMissingTable
    {
        std::uint64_t TablesMade = 0;
        QElapsedTimer Since;  // not started: not known to be missing
    };
    static constexpr qint64 MissingTableRecheckMs = 1000;
    template <class TFilePtr, class TAttach>
    static bool TableThere(TFilePtr& File, const TAttach& Attach, TMissingTable& Missing)
    {
        if (!File)
            return false;
        if (File->GetTableExists())
            return true;
        if (Missing.Since.isValid() && Missing.TablesMade == EngineTablesMade() &&
            Missing.Since.elapsed() < MissingTableRecheckMs)
            return false;
        // Read before the database is asked: a table made meanwhile changes it.
        const std::uint64_t made = EngineTablesMade();
        if (!TableMade(*File)) {
            Missing.TablesMade = made;
            Missing.Since.start();
            return false;
        }
        Missing.Since.invalidate();
        CloseAndNil(File);
        File = Attach();
        return File && File->GetTableExists();
    }
    // Whether the database now holds the table File did not find.
    static bool TableMade(const IidaFile& File);

private:
    ILayerConfigPtr FCfg;
    const TLayerType FLayerType;
};
using TLayerCommPtr = std::shared_ptr<TLayerComm>;

// Whether an identification over Rect surely counts GrfObj as hit by its
// geometry, told without intersecting the two: a point or text, or a line or
// area of some size, lying wholly inside an upright Rect. False says
// nothing; the full test of the share inside decides then.
bool SurelyInRect(IGrfObject& GrfObj, const TMapRectF& Rect);

class TCommExecutive;
// Called for each record instead of the built-in loading: the executive, its
// target, the record and the executive's reusable object (which the handler
// may replace).
using TOnLoadEvent =
    std::function<void(TCommExecutive& Sender, TTargetID TargetId, const TGrfFileRec& Data, IGrfObjectPtr& GrfObj)>;

class TCommExecutive
{
public:
    // ObjKind: the kind of the reusable object, 0 for none (only OnLoadData
    // then gives objects).
    TCommExecutive(TLayerType Layer, uint8_t ObjKind);
    virtual ~TCommExecutive() = default;

    IMapCanvas* MapCanvas() const { return FMapCanvas; }
    void SetMapCanvas(IMapCanvas* Value) { FMapCanvas = Value; }
    TTargetID TargetId() const { return FTargetId; }
    void SetTargetId(const TTargetID& Value) { FTargetId = Value; }
    IGrfObjectPtr GrfObject() const { return FGrfObj; }
    const TOnLoadEvent& OnLoadData() const { return FOnLoadData; }
    void SetOnLoadData(const TOnLoadEvent& Value) { FOnLoadData = Value; }
    const TMapRectF& Rect() const { return FRect; }
    // The search rectangle of an identification, and its outline for the
    // hit test of every object read.
    void SetRect(const TMapRectF& Value);
    IMapObjectsPtr Objects() const { return FObject; }
    void SetObjects(const IMapObjectsPtr& Value) { FObject = Value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    const TGrfDrawCfg& DrawCfg() const { return FDrawCfg; }
    void SetDrawCfg(const TGrfDrawCfg& Value) { FDrawCfg = Value; }
    // The label settings and the own-attributes switch of the objects read.
    const TTextCfg& DrawObjLabel() const { return FDrawCfg.Obj.LabelCfg; }
    void SetDrawObjLabel(const TTextCfg& Value) { FDrawCfg.Obj.LabelCfg = Value; }
    bool MonostyleUse() const { return FDrawCfg.Obj.Monostyle.Use; }
    void SetMonostyleUse(bool Value) { FDrawCfg.Obj.Monostyle.Use = Value; }
    int32_t FindCount() const { return FFindCount; }

    // Appends an identified or found object to Objects.
    virtual void AddObject(const IMapObjectPtr& Obj);
    // Treats one record read from the layer's data (see the header).
    virtual void RecExecute(const TGrfFileRec& Data);
    // A reader of rows of a graphic-file table that hands each to RecExecute.
    TRecReadProc RowReader(IidaDataSource& Table);

protected:
    // One record more in the running process; the read stops when the user
    // aborted it. A RecExecute of a subclass calls it once per record.
    void CountRecord();
    // Whether the executive gives up its own hold of Obj, the object just
    // identified, so that the object itself joins Objects; otherwise a copy
    // of it does.
    virtual bool ReleaseObj(const IGrfObjectPtr& Obj);

private:
    void TreatObject();

    const TLayerType FLayer;
    IGrfObjectPtr FGrfObj;
    TTargetID FTargetId;
    IMapCanvas* FMapCanvas = nullptr;
    TOnLoadEvent FOnLoadData;
    TMapRectF FRect;
    TLines FRectArea;
    IMapObjectsPtr FObject;
    QString FText;
    int32_t FFindCount = 0;
    TGrfDrawCfg FDrawCfg;
    // The registry's process control, asked for at the first record.
    IProcessControlMgrPtr FProcess;
    bool FProcessAsked = false;
};
