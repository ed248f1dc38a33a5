#pragma once
// Shapefile elements: one record of a shapefile's main file in memory, one
// class per shape type (points, polylines, polygons and multi-points, each
// plain, with measures (M) and with heights (Z)). An element reads and
// writes its content bytes and converts itself from and to the kernel's
// graphic objects and to the pile elements of reference drawings.
//
// The file reader creates an element by the record's shape type
// (ShpElementByType), writes the record's 12 header bytes into Hdr and hands
// the content that follows to LoadFromData; then it asks SaveToGrf or
// SaveToPile. The export creates one by the object (ShpElementByObject,
// metres) and calls LoadFromGrf; the file writer then numbers it, writes Hdr
// and SaveToData and grows the file's box by BasicRect.
//
// The M and Z variants read and write the plain layout: their measures and
// heights are neither read nor kept.
//
// Refusals, never a wrong object: LoadFromData refuses content whose counts
// the bytes cannot hold or whose parts do not follow one another (the
// element keeps what it held); SaveToGrf and SaveToPile give nothing for a
// record with a WGS84 point outside the national grid's conversion, with
// a map coordinate that a graphic file cannot store (negative, as a file of
// positive S-JTSK values gives, or beyond the unsigned range), or with no
// part that a line or area could keep (a polygon needs one ring of three
// distinct points). The caller reports the record and goes on.
//
// An element belongs to one thread at a time.
#include "kernel/exchange/ShpTypes.h"
#include "kernel/objects/GrfObject.h"

#include <memory>

class IShpElement
{
public:
    virtual ~IShpElement() = default;

    // The record header and shape type as the file holds them.
    virtual TShpElmHdrRec GetHdr() const = 0;
    virtual void SetHdr(const TShpElmHdrRec& Value) = 0;
    virtual int32_t GetNumber() const = 0;
    virtual void SetNumber(int32_t Value) = 0;
    // The content in bytes after the shape type: the header's words × 2 - 4.
    virtual int32_t GetCntLength() const = 0;
    virtual TShpKind GetShpKind() const = 0;
    // The box in file coordinates that the file's box must hold.
    virtual TShpRect GetBasicRect() const = 0;
    // An empty array changes nothing and is accepted. False for content
    // that is refused; the element then keeps what it held.
    virtual bool LoadFromData(const TShpElmCnt& aData) = 0;
    virtual void LoadFromGrf(IGrfObject& aGrfObj) = 0;
    // CntLength bytes, zero where the layout leaves room.
    virtual TShpElmCnt SaveToData() const = 0;
    // A new object, or nothing.
    virtual IGrfObjectPtr SaveToGrf() const = 0;
    // Empty where SaveToGrf gives nothing.
    virtual TPileElements SaveToPile() const = 0;
};
using IShpElementPtr = std::shared_ptr<IShpElement>;

// The interface of each class: the element and a copy of its content. The
// kind tells apart the classes that share a content record.
template <typename TCnt, TShpKind Kind>
class IShpRecord : public virtual IShpElement
{
public:
    virtual TCnt GetCnt() const = 0;
};
using IShpPoint = IShpRecord<TShpElmCntPoint, skPoint>;
using IShpPointM = IShpRecord<TShpElmCntPointM, skPointM>;
using IShpPointZ = IShpRecord<TShpElmCntPointZ, skPointZ>;
using IShpPolyLine = IShpRecord<TShpElmCntPolyLine, skPolyLine>;
using IShpPolyLineM = IShpRecord<TShpElmCntPolyLineM, skPolyLineM>;
using IShpPolyLineZ = IShpRecord<TShpElmCntPolyLineZ, skPolyLineZ>;
using IShpPolygon = IShpRecord<TShpElmCntPolygon, skPolygon>;
using IShpPolygonM = IShpRecord<TShpElmCntPolygonM, skPolygonM>;
using IShpPolygonZ = IShpRecord<TShpElmCntPolygonZ, skPolygonZ>;
using IShpMultiPoint = IShpRecord<TShpElmCntMultiPoint, skMultiPoint>;
using IShpMultiPointM = IShpRecord<TShpElmCntMultiPointM, skMultiPointM>;
using IShpMultiPointZ = IShpRecord<TShpElmCntMultiPointZ, skMultiPointZ>;

// The header, the coordinate type and the unit shared by every class.
class TShpElement : public virtual IShpElement
{
public:
    TShpElmHdrRec GetHdr() const override { return FHdr; }
    void SetHdr(const TShpElmHdrRec& Value) override { FHdr = Value; }
    int32_t GetNumber() const override { return FHdr.Number.Value(); }
    void SetNumber(int32_t Value) override { FHdr.Number.SetValue(Value); }
    // A header's length beyond the 32-bit range reads as its largest value.
    int32_t GetCntLength() const override;
    TShpKind GetShpKind() const override { return FHdr.ShpKind; }
    TCoordType CoordType() const { return FCoordType; }
    TUnitOfMeasureType UoM() const { return FUoM; }

protected:
    // Number 1, the kind and its starting length in words, an empty content.
    TShpElement(TShpKind Kind, int32_t Words, TCoordType aCoordType, TUnitOfMeasureType aUoM);

    // The header's length in words for Bytes of content after the shape type.
    void SetContentBytes(int64_t Bytes);
    // Bytes fitted to CntLength: cut, or zero-filled.
    TShpElmCnt Fitted(QByteArray Bytes) const;
    // A file point as a map point that a graphic object can hold; false for a
    // failed WGS84 conversion or a coordinate outside the stored range.
    bool ToMap(const TShpCoord& C, TMapCoordF& P) const;
    // The parts as map lines, each from its start to the next part's start;
    // false as ToMap.
    bool ToMapLines(const TShpElmCntPolyLine& Cnt, TLines& Lines) const;
    // Cnt (empty before) from lines of map points, one part per line, and
    // the header's length to match.
    void SetParts(const TMapRectF& Rect, const TLines& Lines, TShpElmCntPolyLine& Cnt);

    TShpElmHdrRec FHdr;
    TCoordType FCoordType;
    TUnitOfMeasureType FUoM;
};

// ---- the classes; each is created by its shape type's code -----------------------------

// The content of one class with its bytes. Points: the first CntLength bytes
// over the record (refused when CntLength is negative or longer than the
// record or the data). Polylines and polygons: content of at least 40 + 4 ×
// parts + 16 × points bytes, part starts from 0 to the point count that
// never decrease. Multi-points: at least 36 + 16 × points bytes.
template <typename TCnt, TShpKind Kind>
class TShpRecord : public TShpElement, public virtual IShpRecord<TCnt, Kind>
{
public:
    TShpRecord(TCoordType aCoordType, TUnitOfMeasureType aUoM);
    TCnt GetCnt() const override { return FCnt; }
    bool LoadFromData(const TShpElmCnt& aData) override;
    TShpElmCnt SaveToData() const override;

protected:
    TCnt FCnt;
};

// The three point records: the point alone, with a measure, with a height and
// a measure. LoadFromGrf takes the object's origin; the M and Z classes
// accept point objects only (EIntfCastError otherwise).
template <typename TCnt, TShpKind Kind>
class TShpPointOf : public TShpRecord<TCnt, Kind>
{
public:
    using TShpRecord<TCnt, Kind>::TShpRecord;
    // The point's box grown by one map unit to each side.
    TShpRect GetBasicRect() const override;
    void LoadFromGrf(IGrfObject& aGrfObj) override;
    // A point object; heights and measures are dropped.
    IGrfObjectPtr SaveToGrf() const override;
    // One pile point: kind 1, the record's number, definition 1, level 1.
    TPileElements SaveToPile() const override;
};
using TShpPoint = TShpPointOf<TShpElmCntPoint, skPoint>;
using TShpPointM = TShpPointOf<TShpElmCntPointM, skPointM>;
using TShpPointZ = TShpPointOf<TShpElmCntPointZ, skPointZ>;

// Lines (one part per element), dimensions (one part per line of the
// contour) and arcs (one part of the curve's points).
template <typename TCnt, TShpKind Kind>
class TShpPolyLineOf : public TShpRecord<TCnt, Kind>
{
public:
    using TShpRecord<TCnt, Kind>::TShpRecord;
    TShpRect GetBasicRect() const override { return this->FCnt.Rect; }
    void LoadFromGrf(IGrfObject& aGrfObj) override;
    // A line of one element per part; nothing when no element keeps two
    // distinct points.
    IGrfObjectPtr SaveToGrf() const override;
    // One pile line per element.
    TPileElements SaveToPile() const override;
};
using TShpPolyLine = TShpPolyLineOf<TShpElmCntPolyLine, skPolyLine>;
using TShpPolyLineM = TShpPolyLineOf<TShpElmCntPolyLineM, skPolyLineM>;
using TShpPolyLineZ = TShpPolyLineOf<TShpElmCntPolyLineZ, skPolyLineZ>;

// Areas (one closed part per ring that keeps three distinct points) and
// ellipses (one closed part). Outer rings run clockwise in the file's X/Y
// plane and holes (rings inside an odd number of the others) the other
// way, as other programs read them.
template <typename TCnt, TShpKind Kind>
class TShpPolygonOf : public TShpRecord<TCnt, Kind>
{
public:
    using TShpRecord<TCnt, Kind>::TShpRecord;
    TShpRect GetBasicRect() const override { return this->FCnt.Rect; }
    void LoadFromGrf(IGrfObject& aGrfObj) override;
    // An area of one ring per part, the closing points kept.
    IGrfObjectPtr SaveToGrf() const override;
    // One pile area of all rings, then one pile line per ring.
    TPileElements SaveToPile() const override;
};
using TShpPolygon = TShpPolygonOf<TShpElmCntPolygon, skPolygon>;
using TShpPolygonM = TShpPolygonOf<TShpElmCntPolygonM, skPolygonM>;
using TShpPolygonZ = TShpPolygonOf<TShpElmCntPolygonZ, skPolygonZ>;

// Multi-points. Nothing is exported as a multi-point: LoadFromGrf raises
// EAbstractError.
template <typename TCnt, TShpKind Kind>
class TShpMultiPointOf : public TShpRecord<TCnt, Kind>
{
public:
    using TShpRecord<TCnt, Kind>::TShpRecord;
    TShpRect GetBasicRect() const override { return this->FCnt.Rect; }
    void LoadFromGrf(IGrfObject& aGrfObj) override;
    // One point gives a point object, more a line of one element through
    // them (nothing when it keeps no two distinct points).
    IGrfObjectPtr SaveToGrf() const override;
    // One point gives a pile circle of radius 0.25 and the same circle as a
    // pile area; more give one pile line per element.
    TPileElements SaveToPile() const override;
};
using TShpMultiPoint = TShpMultiPointOf<TShpElmCntMultiPoint, skMultiPoint>;
using TShpMultiPointM = TShpMultiPointOf<TShpElmCntMultiPointM, skMultiPointM>;
using TShpMultiPointZ = TShpMultiPointOf<TShpElmCntMultiPointZ, skMultiPointZ>;

extern template class TShpPointOf<TShpElmCntPoint, skPoint>;
extern template class TShpPointOf<TShpElmCntPointM, skPointM>;
extern template class TShpPointOf<TShpElmCntPointZ, skPointZ>;
extern template class TShpPolyLineOf<TShpElmCntPolyLine, skPolyLine>;
extern template class TShpPolyLineOf<TShpElmCntPolyLineM, skPolyLineM>;
extern template class TShpPolyLineOf<TShpElmCntPolyLineZ, skPolyLineZ>;
extern template class TShpPolygonOf<TShpElmCntPolygon, skPolygon>;
extern template class TShpPolygonOf<TShpElmCntPolygonM, skPolygonM>;
extern template class TShpPolygonOf<TShpElmCntPolygonZ, skPolygonZ>;
extern template class TShpMultiPointOf<TShpElmCntMultiPoint, skMultiPoint>;
extern template class TShpMultiPointOf<TShpElmCntMultiPointM, skMultiPointM>;
extern template class TShpMultiPointOf<TShpElmCntMultiPointZ, skMultiPointZ>;

// ---- factories ------------------------------------------------------------------------

// The class of a shape type code; nothing for 0, 31 and unknown codes.
IShpElementPtr ShpElementByType(TShpKind Kind, TCoordType aCoordType, TUnitOfMeasureType aUoM);
// By graphic object kind: point and group a point; line, dimension and arc a
// polyline; area and ellipse a polygon; nothing for texts, pictures and
// unknown kinds.
IShpElementPtr ShpElementByKind(uint8_t GrfKind, TCoordType aCoordType, TUnitOfMeasureType aUoM);
// By the object: an ellipse a polygon, an arc a polyline, any other object
// by its kind.
IShpElementPtr ShpElementByObject(IGrfObject& aGrfObj, TCoordType aCoordType, TUnitOfMeasureType aUoM);
