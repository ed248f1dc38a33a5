#pragma once
// Pile elements: the light drawing primitives that map layers keep and draw
// in place of whole graphic objects (water, green areas, districts, parcels).
// An element holds whole thousandths of a metre, hundredths of sizes and ten-
// thousandths of radians, palette indexes for colours, and an identifier of
// the object it stands for; it draws itself on a map canvas, tests itself
// against a rectangle, copies itself, and is stored as a run of tagged parts
// ending in the tag 254 (the pile file stores the kind byte in front).
//
// Elements are held through shared pointers and used on one thread at a time.
#include "kernel/base/Exceptions.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/Transformation.h"
#include "kernel/objects/GrfTypes.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/PileTypes.h"

#include <QList>
#include <memory>

class IGrfObject;

// A pile element that cannot be stored in the pile's form (a count beyond
// 16 bits); raised before anything of the element is written.
KARBO_DECLARE_EXCEPTION(EPileWriteError, Exception)

// The element kinds (the kind byte AND 127).
enum : uint8_t {
    pkArea = 1,
    pkLine = 2,
    pkArc = 3,
    pkCircle = 4,
    pkText = 5,
    pkPoint = 8,
};

// The element version of a pile up to which the parts are understood.
constexpr uint16_t PileElementVersion = 2;

class IPileElement
{
public:
    virtual ~IPileElement() = default;

    virtual uint8_t GetKind() const = 0;
    virtual uint16_t GetLevel() const = 0;
    virtual void SetLevel(uint16_t Value) = 0;
    virtual int32_t GetSpecif() const = 0;
    virtual void SetSpecif(int32_t Value) = 0;
    virtual int32_t GetNumber() const = 0;
    virtual void SetNumber(int32_t Value) = 0;
    virtual TGrfIdt GetIdt() const = 0;
    virtual void SetIdt(const TGrfIdt& Value) = 0;
    virtual uint8_t GetGrfKind() const = 0;
    virtual void SetGrfKind(uint8_t Value) = 0;
    virtual uint8_t GetDgnKind() const = 0;
    virtual void SetDgnKind(uint8_t Value) = 0;
    // The stream itself, shared.
    virtual IStreamPtr GetAppData() const = 0;
    virtual void SetAppData(const IStreamPtr& Value) = 0;
    virtual TMapCoordF GetOrigin() const = 0;
    virtual int32_t GetTemp1() const = 0;
    virtual void SetTemp1(int32_t Value) = 0;
    virtual int32_t GetTemp2() const = 0;
    virtual void SetTemp2(int32_t Value) = 0;
    // Back to a new element's state.
    virtual void Clear() = 0;
    virtual void ClearDescription() = 0;
    virtual void ClearDisplay() = 0;
    // Copies Elm (of the same class; another raises EIntfCastError).
    virtual void Assign(const IPileElement& Elm) = 0;
    virtual std::shared_ptr<IPileElement> Duplicate() const = 0;
    // Reads the parts of a record of pile element version Version. False,
    // after one message, when the record holds an unknown part, a part of a
    // version above PileElementVersion or counts beyond the data: the
    // element keeps what was read before, and the caller stops reading.
    virtual bool ReadFromData(IStream& Data, uint16_t Version) = 0;
    // Raises EPileWriteError, writing nothing, for an element the form
    // cannot hold.
    virtual void WriteToData(IStream& Data) const = 0;
    virtual TMapRectF Rect() const = 0;
    virtual void Draw(IMapCanvas& MC, const TPalette& Palette) const = 0;
    virtual void DrawDisplay(IMapCanvas& MC, const TPalette& Palette) const = 0;
    virtual void DrawDisplayDef(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom) const = 0;
    virtual void DrawDescription(IMapCanvas& MC) const = 0;
    virtual void DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const = 0;
    // True when the element lies in Rect, else what an identification canvas
    // sees of its geometry there.
    virtual bool TestDescription(IMapCanvas& MC, const TMapRectF& Rect) const = 0;
    virtual bool InRect(const TMapRectF& Rect, const IMapProjection* Projection) const = 0;
    // A new graphic object equal to the element, carrying its level, specif,
    // number and application data (PileElementConvert.cpp).
    virtual IMapObjectPtr AsGrfObject() const = 0;
};
using IPileElementPtr = std::shared_ptr<IPileElement>;

// A new element of the class of Kind AND 127 with its default records; null
// (after the message "PileElemenentCreate: neznámý druh elementu") for a kind
// without a class.
IPileElementPtr PileElementCreate(uint8_t Kind);

// The colour of a palette index with the opacity in the top byte; the
// canvas's error colour for an index beyond the palette.
uint32_t PaletteColor(const IMapCanvas& MC, const TPalette& Palette, TOpacity Opacity, TPaletteColor ColorIndex);

class TPileElement : public virtual IPileElement
{
public:
    uint8_t GetKind() const override { return FKind; }
    uint16_t GetLevel() const override { return FIdt.Level; }
    void SetLevel(uint16_t Value) override { FIdt.Level = Value; }
    int32_t GetSpecif() const override { return FIdt.Specif; }
    void SetSpecif(int32_t Value) override { FIdt.Specif = Value; }
    int32_t GetNumber() const override { return FIdt.Number; }
    void SetNumber(int32_t Value) override { FIdt.Number = Value; }
    TGrfIdt GetIdt() const override { return FIdt; }
    void SetIdt(const TGrfIdt& Value) override { FIdt = Value; }
    uint8_t GetGrfKind() const override { return FIdt.Kind; }
    void SetGrfKind(uint8_t Value) override { FIdt.Kind = Value; }
    uint8_t GetDgnKind() const override { return FDgnKind; }
    void SetDgnKind(uint8_t Value) override { FDgnKind = Value; }
    IStreamPtr GetAppData() const override { return FAppData; }
    void SetAppData(const IStreamPtr& Value) override { FAppData = Value; }
    TMapCoordF GetOrigin() const override { return {}; }
    int32_t GetTemp1() const override { return FTemp[0]; }
    void SetTemp1(int32_t Value) override { FTemp[0] = Value; }
    int32_t GetTemp2() const override { return FTemp[1]; }
    void SetTemp2(int32_t Value) override { FTemp[1] = Value; }

    void Clear() override;
    void Assign(const IPileElement& Elm) override;
    IPileElementPtr Duplicate() const override;
    bool ReadFromData(IStream& Data, uint16_t Version) override;
    void WriteToData(IStream& Data) const override;
    void Draw(IMapCanvas& MC, const TPalette& Palette) const override;
    bool TestDescription(IMapCanvas& MC, const TMapRectF& Rect) const override;

    // The outline in metres (not part of the interface).
    virtual TLines Contour() const = 0;
    // The class's name in messages ("TPileLine").
    virtual const char* ClassName() const = 0;

    // The common end of the conversions to graphic objects: the identifier's
    // level, specif and number, and the element's description in the
    // object's application data ("KindName", "Idt", "DgnKindName", "Temp1",
    // "Temp2").
    void AssignToGrfObject(IGrfObject& Obj) const;

protected:
    explicit TPileElement(uint8_t Kind) : FKind(Kind) {}

    virtual bool ExistsDescription() const { return false; }
    virtual bool ExistsDisplay() const { return false; }
    // Each reads its part; false (after its message) stops the record.
    virtual bool ReadDescription(TPileReader& R, uint16_t Version) = 0;
    virtual bool ReadDisplay(TPileReader& R, uint16_t Version) = 0;
    virtual void WriteDescription(TPileWriter& W) const = 0;
    virtual void WriteDisplay(TPileWriter& W) const = 0;
    // Raises EPileWriteError when the element's data does not fit its form.
    virtual void CheckStorable() const {}

    // Elm as the interface of this element's class: copying from another
    // class is refused.
    template <class I>
    static const I& SameClass(const IPileElement& Elm)
    {
        const I* typed = dynamic_cast<const I*>(&Elm);
        if (!typed)
            throw EIntfCastError(QStringLiteral("Interface not supported"));
        return *typed;
    }

    // The message of a part read with a version above PileElementVersion.
    bool UnknownVersion(const char* Reader, uint16_t Version) const;
    // The message of a stored count that the bytes left cannot hold.
    bool CountBeyondData(const char* Reader, int64_t Count) const;

    const uint8_t FKind;
    TGrfIdt FIdt;
    uint8_t FDgnKind = 0;
    IStreamPtr FAppData;
    int32_t FTemp[2] = {0, 0};
};

// ---- stroked elements: line, arc, circle ------------------------------------------

class IPileDraw : public virtual IPileElement
{
public:
    virtual TPileDrawDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const TPileDrawDisplay& Value) = 0;
    virtual TMCDashStyle GetDashStyle() const = 0;
    virtual void SetDashStyle(TMCDashStyle Value) = 0;
    virtual TMapSize GetWidth() const = 0;
    virtual void SetWidth(const TMapSize& Value) = 0;
    virtual TPaletteColor GetColor() const = 0;
    virtual void SetColor(TPaletteColor Value) = 0;
    virtual TOpacity GetOpacity() const = 0;
    virtual void SetOpacity(TOpacity Value) = 0;
};

class IPileArea;
class IPileLine : public virtual IPileDraw
{
public:
    virtual TDynCoordFArray GetDescription() const = 0;
    virtual void SetDescription(const TDynCoordFArray& Value) = 0;
};

class IPileArc : public virtual IPileDraw
{
public:
    virtual TPileArcDescription GetDescription() const = 0;
    virtual void SetDescription(const TPileArcDescription& Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual double GetAxisB() const = 0;
    virtual void SetAxisB(double Value) = 0;
    virtual double GetAxisA() const = 0;
    virtual void SetAxisA(double Value) = 0;
    virtual double GetRotation() const = 0;
    virtual void SetRotation(double Value) = 0;
    virtual double GetStartAngle() const = 0;
    virtual void SetStartAngle(double Value) = 0;
    virtual double GetEndAngle() const = 0;
    virtual void SetEndAngle(double Value) = 0;
    virtual TDynCoordFArray GetLine() const = 0;
    virtual std::shared_ptr<IPileLine> AsLine() const = 0;
    virtual std::shared_ptr<IPileArea> AsArea() const = 0;
};

class IPileCircle : public virtual IPileDraw
{
public:
    virtual TPileCircleDescription GetDescription() const = 0;
    virtual void SetDescription(const TPileCircleDescription& Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual double GetRadius() const = 0;
    virtual void SetRadius(double Value) = 0;
    virtual TDynCoordFArray GetLine() const = 0;
    virtual std::shared_ptr<IPileLine> AsLine() const = 0;
    virtual std::shared_ptr<IPileArea> AsArea() const = 0;
};

class TPileDraw : public TPileElement, public virtual IPileDraw
{
public:
    TPileDrawDisplay GetDisplay() const override { return FDisp; }
    void SetDisplay(const TPileDrawDisplay& Value) override { FDisp = Value; }
    TMCDashStyle GetDashStyle() const override { return FDisp.DashStyle; }
    void SetDashStyle(TMCDashStyle Value) override { FDisp.DashStyle = Value; }
    TMapSize GetWidth() const override { return PileSizeF(FDisp.Width); }
    void SetWidth(const TMapSize& Value) override { FDisp.Width = PileSizeI(Value); }
    TPaletteColor GetColor() const override { return FDisp.Color; }
    void SetColor(TPaletteColor Value) override { FDisp.Color = Value; }
    TOpacity GetOpacity() const override { return FDisp.Opacity; }
    void SetOpacity(TOpacity Value) override { FDisp.Opacity = Value; }

    void ClearDisplay() override { FDisp = TPileDrawDisplay(); }
    void Assign(const IPileElement& Elm) override;
    void DrawDisplay(IMapCanvas& MC, const TPalette& Palette) const override;
    void DrawDisplayDef(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom) const override;

protected:
    using TPileElement::TPileElement;
    bool ExistsDisplay() const override { return !(FDisp == TPileDrawDisplay()); }
    bool ReadDisplay(TPileReader& R, uint16_t Version) override;
    void WriteDisplay(TPileWriter& W) const override { FDisp.Write(W); }

    TPileDrawDisplay FDisp;
};

class TPileLine : public TPileDraw, public virtual IPileLine
{
public:
    TPileLine() : TPileDraw(pkLine) {}
    TDynCoordFArray GetDescription() const override;
    void SetDescription(const TDynCoordFArray& Value) override;
    // The stored points.
    const TDynCoordIArray& Points() const { return FDesc; }

    void ClearDescription() override { FDesc.clear(); }
    void Assign(const IPileElement& Elm) override;
    TMapRectF Rect() const override;
    void DrawDescription(IMapCanvas& MC) const override;
    void DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const override;
    TLines Contour() const override { return {GetDescription()}; }
    bool InRect(const TMapRectF& Rect, const IMapProjection* Projection) const override;
    const char* ClassName() const override { return "TPileLine"; }
    IMapObjectPtr AsGrfObject() const override;

protected:
    bool ExistsDescription() const override { return !FDesc.isEmpty(); }
    bool ReadDescription(TPileReader& R, uint16_t Version) override;
    void WriteDescription(TPileWriter& W) const override;
    void CheckStorable() const override;

    TDynCoordIArray FDesc;
};

class TPileArc : public TPileDraw, public virtual IPileArc
{
public:
    TPileArc() : TPileDraw(pkArc) {}
    TPileArcDescription GetDescription() const override { return FDesc; }
    void SetDescription(const TPileArcDescription& Value) override { FDesc = Value; }
    TMapCoordF GetOrigin() const override { return PileCoordF(FDesc.Origin); }
    void SetOrigin(const TMapCoordF& Value) override { FDesc.Origin = PileCoordI(Value); }
    double GetAxisB() const override { return PileCoordToF(FDesc.AxisB); }
    void SetAxisB(double Value) override { FDesc.AxisB = PileCoordToI(Value); }
    double GetAxisA() const override { return PileCoordToF(FDesc.AxisA); }
    void SetAxisA(double Value) override { FDesc.AxisA = PileCoordToI(Value); }
    double GetRotation() const override { return FDesc.Rotation; }
    void SetRotation(double Value) override { FDesc.Rotation = Value; }
    double GetStartAngle() const override { return FDesc.StartAngle; }
    void SetStartAngle(double Value) override { FDesc.StartAngle = Value; }
    double GetEndAngle() const override { return FDesc.EndAngle; }
    void SetEndAngle(double Value) override { FDesc.EndAngle = Value; }
    TDynCoordFArray GetLine() const override;
    std::shared_ptr<IPileLine> AsLine() const override;
    std::shared_ptr<IPileArea> AsArea() const override;

    void ClearDescription() override { FDesc = TPileArcDescription(); }
    void Assign(const IPileElement& Elm) override;
    TMapRectF Rect() const override;
    void DrawDescription(IMapCanvas& MC) const override;
    void DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const override;
    TLines Contour() const override { return {GetLine()}; }
    bool InRect(const TMapRectF& Rect, const IMapProjection* Projection) const override;
    const char* ClassName() const override { return "TPileArc"; }
    IMapObjectPtr AsGrfObject() const override;

protected:
    bool ExistsDescription() const override;
    bool ReadDescription(TPileReader& R, uint16_t Version) override;
    void WriteDescription(TPileWriter& W) const override { FDesc.Write(W); }

    TPileArcDescription FDesc;
};

class TPileCircle : public TPileDraw, public virtual IPileCircle
{
public:
    TPileCircle() : TPileDraw(pkCircle) {}
    TPileCircleDescription GetDescription() const override { return FDesc; }
    void SetDescription(const TPileCircleDescription& Value) override { FDesc = Value; }
    TMapCoordF GetOrigin() const override { return PileCoordF(FDesc.Origin); }
    void SetOrigin(const TMapCoordF& Value) override { FDesc.Origin = PileCoordI(Value); }
    double GetRadius() const override { return PileCoordToF(FDesc.Radius); }
    void SetRadius(double Value) override { FDesc.Radius = PileCoordToI(Value); }
    TDynCoordFArray GetLine() const override;
    std::shared_ptr<IPileLine> AsLine() const override;
    std::shared_ptr<IPileArea> AsArea() const override;

    void ClearDescription() override { FDesc = TPileCircleDescription(); }
    void Assign(const IPileElement& Elm) override;
    TMapRectF Rect() const override;
    void DrawDescription(IMapCanvas& MC) const override;
    void DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const override;
    // The centre only: tools that follow outlines take a circle by its centre.
    TLines Contour() const override { return {TDynCoordFArray{GetOrigin()}}; }
    bool InRect(const TMapRectF& Rect, const IMapProjection* Projection) const override;
    const char* ClassName() const override { return "TPileCircle"; }
    IMapObjectPtr AsGrfObject() const override;

protected:
    bool ExistsDescription() const override { return !(FDesc == TPileCircleDescription()); }
    bool ReadDescription(TPileReader& R, uint16_t Version) override;
    void WriteDescription(TPileWriter& W) const override { FDesc.Write(W); }

    TPileCircleDescription FDesc;
};

// ---- area ----------------------------------------------------------------------------

class IPileArea : public virtual IPileElement
{
public:
    virtual TPileFillDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const TPileFillDisplay& Value) = 0;
    virtual TMCHatchStyle GetHatchStyle() const = 0;
    virtual void SetHatchStyle(TMCHatchStyle Value) = 0;
    virtual float GetHatchAngle() const = 0;
    virtual void SetHatchAngle(float Value) = 0;
    virtual TMapSize GetHatchSize() const = 0;
    virtual void SetHatchSize(const TMapSize& Value) = 0;
    virtual TPaletteColor GetFgColor() const = 0;
    virtual void SetFgColor(TPaletteColor Value) = 0;
    virtual TOpacity GetFgOpacity() const = 0;
    virtual void SetFgOpacity(TOpacity Value) = 0;
    virtual TPaletteColor GetBgColor() const = 0;
    virtual void SetBgColor(TPaletteColor Value) = 0;
    virtual TOpacity GetBgOpacity() const = 0;
    virtual void SetBgOpacity(TOpacity Value) = 0;
    virtual TLines GetDescription() const = 0;
    virtual void SetDescription(const TLines& Value) = 0;
};

class TPileArea : public TPileElement, public virtual IPileArea
{
public:
    TPileArea() : TPileElement(pkArea) {}
    TPileFillDisplay GetDisplay() const override { return FDisp; }
    void SetDisplay(const TPileFillDisplay& Value) override { FDisp = Value; }
    TMCHatchStyle GetHatchStyle() const override { return FDisp.HatchStyle; }
    void SetHatchStyle(TMCHatchStyle Value) override { FDisp.HatchStyle = Value; }
    float GetHatchAngle() const override { return float(PileAngleF(FDisp.HatchAngle)); }
    void SetHatchAngle(float Value) override { FDisp.HatchAngle = PileAngleI(Value); }
    TMapSize GetHatchSize() const override { return PileSizeF(FDisp.HatchSize); }
    void SetHatchSize(const TMapSize& Value) override { FDisp.HatchSize = PileSizeI(Value); }
    TPaletteColor GetFgColor() const override { return FDisp.FgColor; }
    void SetFgColor(TPaletteColor Value) override { FDisp.FgColor = Value; }
    TOpacity GetFgOpacity() const override { return FDisp.FgOpacity; }
    void SetFgOpacity(TOpacity Value) override { FDisp.FgOpacity = Value; }
    TPaletteColor GetBgColor() const override { return FDisp.BgColor; }
    void SetBgColor(TPaletteColor Value) override { FDisp.BgColor = Value; }
    TOpacity GetBgOpacity() const override { return FDisp.BgOpacity; }
    void SetBgOpacity(TOpacity Value) override { FDisp.BgOpacity = Value; }
    TLines GetDescription() const override;
    void SetDescription(const TLines& Value) override;
    const TLinesI& Rings() const { return FDesc; }

    void ClearDescription() override { FDesc.clear(); }
    void ClearDisplay() override { FDisp = TPileFillDisplay(); }
    void Assign(const IPileElement& Elm) override;
    TMapRectF Rect() const override;
    void DrawDisplay(IMapCanvas& MC, const TPalette& Palette) const override;
    void DrawDisplayDef(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom) const override;
    void DrawDescription(IMapCanvas& MC) const override;
    void DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const override;
    TLines Contour() const override { return GetDescription(); }
    bool InRect(const TMapRectF& Rect, const IMapProjection* Projection) const override;
    const char* ClassName() const override { return "TPileArea"; }
    IMapObjectPtr AsGrfObject() const override;

protected:
    bool ExistsDescription() const override { return !FDesc.isEmpty(); }
    bool ExistsDisplay() const override { return !(FDisp == TPileFillDisplay()); }
    bool ReadDescription(TPileReader& R, uint16_t Version) override;
    bool ReadDisplay(TPileReader& R, uint16_t Version) override;
    void WriteDescription(TPileWriter& W) const override;
    void WriteDisplay(TPileWriter& W) const override { FDisp.Write(W); }
    void CheckStorable() const override;

    TPileFillDisplay FDisp;
    TLinesI FDesc;
};
using IPileAreaPtr = std::shared_ptr<IPileArea>;
using IPileLinePtr = std::shared_ptr<IPileLine>;
