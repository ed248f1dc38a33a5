#pragma once
// The drawing executive of the graphic-file layer: it reads any kind of
// object, so it keeps one reusable object per kind (1 to 9), made by the
// object factory when that kind is first met, and the draw mask of the file
// being read (its objects are drawn in their own style).
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/LayerComm.h"

#include <array>

class TGrfExecutive : public TCommExecutive
{
public:
    // Layer: the kind the objects read belong to (the sharing layer reads
    // graphic files too).
    explicit TGrfExecutive(TLayerType Layer = ltGrf) : TCommExecutive(Layer, 0) {}

    // The reusable object of a kind 1 to 9; null for another kind or a kind
    // the factory cannot make.
    const IGrfObjectPtr& GetObj(uint8_t Kind);

    // The name of the file being read: its configuration's, else the
    // drawing's table.
    virtual QString FileTableName() const { return FCfg ? FCfg->GetTableName() : DrawCfg().Table.TableName; }
    // Data loaded into the object of its kind, which Obj then holds (the
    // object of the record before stays until then); a kind with no object
    // (false, Obj null) and a failed load are added to the drawing report
    // under the file's name.
    bool LoadSlot(const TGrfFileRec& Data, IGrfObjectPtr& Obj);
    // Whether a record of Level shows its label in the target's window: the
    // file and the level draw labels there, and the scale is in the file's
    // label range (any scale without a canvas).
    bool LabelShown(TTargetID TargetId, int32_t Level);
    // The filter of the file's records a read shows: none expired by the
    // server's time, unless the file accepts expired ones.
    QString ExpiryFilter() const;
    // The vertex marks begun on Window (when there is one) where the file
    // draws them in WinID at Scale, in the colour of the file's palette;
    // ending them is the caller's.
    void BeginVertices(IMapCanvasWindow* Window, IMapCanvas& MapCanvas, TWinID WinID, double Scale) const;


    // The display configuration of the file being read.
    const IGrfFileCfgPtr& Cfg() const { return FCfg; }
    void SetCfg(const IGrfFileCfgPtr& Value)
    {
        FCfg = Value;
        FLabelKnown = false;
    }
    const ISelectFilePtr& MaskFile() const { return FMaskFile; }
    void SetMaskFile(const ISelectFilePtr& Value) { FMaskFile = Value; }

protected:
    // An identified object leaves its kind's slot: the next record of that
    // kind gets a new object.
    bool ReleaseObj(const IGrfObjectPtr& Obj) override;

private:
    std::array<IGrfObjectPtr, 9> FObj;
    IGrfFileCfgPtr FCfg;
    ISelectFilePtr FMaskFile;
    // LabelShown's last answer and what it was asked of: every record of a
    // read asks, nearly always of the level before, in the same window and
    // scale, while the file's configuration stays set.
    struct TLabelAsked
    {
        int32_t Level = 0;
        TWinID WinID = 0;
        const IMapCanvas* Canvas = nullptr;
        double Scale = 0;
        bool operator==(const TLabelAsked&) const = default;
    };
    bool FLabelKnown = false;
    bool FLabelShown = false;
    TLabelAsked FLabelAsked;
};
