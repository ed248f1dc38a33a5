#pragma once
// A map sheet handed round as a graphic object: an area whose one ring is
// the sheet rectangle, with the sheet's scale, setice and number beside it.
// The map-sheet layer builds these on demand (identification, search,
// preview) and rebuilds them from their identifier; they are never stored
// in a graphic file.
#include "kernel/layers/mapsheets/MapSheetNumbering.h"
#include "kernel/objects/ObjArea.h"

class IObjMapSheet : public virtual IGrfObject
{
public:
    virtual TMapRectF GetMapRect() const = 0;
    // Stores the rectangle and makes its four corners the one ring.
    virtual void SetMapRect(const TMapRectF& Value) = 0;
    virtual TMapSheetRec GetMapSheet() const = 0;
    virtual void SetMapSheet(const TMapSheetRec& Value) = 0;
};
using IObjMapSheetPtr = std::shared_ptr<IObjMapSheet>;

class TObjMapSheet : public tObjArea, public virtual IObjMapSheet
{
public:
    QString ClassName() const override { return QStringLiteral("TObjMapSheet"); }

    // An empty area of the map-sheet layer, drawn with its body and label,
    // of scale 1:50 000, number 0 and no setice name.
    void Clear() override;
    // The source must be a map sheet (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;
    // The sheet rectangle, whatever the angle.
    TMapRectF Rect(float Angle) override;
    // Square metres of the sheet inside Area.
    double InArea(const TLines& Area) override;
    // White filling and a thin dark outline (highlight modes: their look;
    // erasing: the background).
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;

    TMapRectF GetMapRect() const override { return FRect; }
    void SetMapRect(const TMapRectF& Value) override;
    TMapSheetRec GetMapSheet() const override { return FRec; }
    void SetMapSheet(const TMapSheetRec& Value) override { FRec = Value; }

    // The colours of the sheet as given to the canvas.
    static constexpr uint32_t FillColor = 0x00FFFFFFu;
    static constexpr uint32_t OutlineColor = 0x08000000u;
    static constexpr uint32_t ErasePenColor = 0x00FFFFFFu;
    static constexpr TMapSize OutlineWidth{0.6, muPoint};

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TObjMapSheet>(); }

private:
    // The ring of the rectangle's four corners.
    TDynCoordFArray Corners() const;

    TMapRectF FRect;
    TMapSheetRec FRec;
};

// Makes the class known to the object factory by name.
void RegisterObjMapSheet();
