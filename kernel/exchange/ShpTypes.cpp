/*
 * Converts shapefile values to map values and back: shape codes to names and classes, record
 * headers to bytes, and points and rectangles between the file's coordinates and the map's. The
 * rectangle forms go through the point forms, and the by-value ShpToMapCoord wraps the one that
 * returns bool. The last part builds the field, index and column lists of the export's attribute
 * table. These refer to one another by name, so a renamed field or index has to change in the
 * three lists together.
 */
#include "kernel/exchange/ShpTypes.h"

#include <cmath>

#include "kernel/base/Sjtsk.h"

#include <QtEndian>

#include <algorithm>
#include <iterator>

// ---- shape types ----------------------------------------------------------------------

QString ShpTypeName(TShpKind Kind)
{
    switch (Kind) {
    case skNullShape:
        return QStringLiteral("NullShape");
    case skPoint:
        return QStringLiteral("Point");
    case skPolyLine:
        return QStringLiteral("PolyLine");
    case skPolygon:
        return QStringLiteral("Polygon");
    case skMultiPoint:
        return QStringLiteral("MultiPoint");
    case skPointZ:
        return QStringLiteral("PointZ");
    case skPolyLineZ:
        return QStringLiteral("PolyLineZ");
    case skPolygonZ:
        return QStringLiteral("PolygonZ");
    case skMultiPointZ:
        return QStringLiteral("MultiPointZ");
    case skPointM:
        return QStringLiteral("PointM");
    case skPolyLineM:
        return QStringLiteral("PolyLineM");
    case skPolygonM:
        return QStringLiteral("PolygonM");
    case skMultiPointM:
        return QStringLiteral("MultiPointM");
    case skMultiPatch:
        return QStringLiteral("MultiPatch");
    default:
        return QStringLiteral("None");
    }
}

// Multipoints count as lines here. Null shapes, multipatches and unknown codes give sgNone.
int ShpTypeToGeometry(TShpKind Kind)
{
    switch (Kind) {
    case skPoint:
    case skPointZ:
    case skPointM:
        return sgPoint;
    case skPolyLine:
    case skMultiPoint:
    case skPolyLineZ:
    case skMultiPointZ:
    case skPolyLineM:
    case skMultiPointM:
        return sgLine;
    case skPolygon:
    case skPolygonZ:
    case skPolygonM:
        return sgArea;
    default:
        return sgNone;
    }
}

// The Z and M variants are not listed, so PolygonZ (15) gives 0 like a point, although
// ShpTypeToGeometry calls it an area.
int ShpTypeToFileType(TShpKind Kind)
{
    switch (Kind) {
    case skPolyLine:
        return sftPolyline;
    case skPolygon:
        return sftPolygon;
    default:
        return sftPoint;
    }
}

QString ShpFileTypeSuffix(TShpFileType Type)
{
    switch (Type) {
    case sftPolyline:
        return QStringLiteral("_polyline");
    case sftPolygon:
        return QStringLiteral("_polygon");
    case sftPoint:
        break;
    }
    return QStringLiteral("_point");
}

// ---- records --------------------------------------------------------------------------

int32_t TbeoLongInt::Value() const { return qFromBigEndian<int32_t>(Bytes); }

void TbeoLongInt::SetValue(int32_t V) { qToBigEndian<int32_t>(V, Bytes); }

// The buffer may start uninitialized because the three writes fill it completely: 4 bytes of
// number, 4 of length, 4 of shape type. The first two are copied unchanged, being big-endian in
// memory already.
QByteArray TShpElmHdrRec::ToBytes() const
{
    QByteArray b(Size, Qt::Uninitialized);
    uchar* p = reinterpret_cast<uchar*>(b.data());
    std::copy(std::begin(Number.Bytes), std::end(Number.Bytes), p);
    std::copy(std::begin(CntLength.Bytes), std::end(CntLength.Bytes), p + 4);
    qToLittleEndian<int32_t>(ShpKind, p + 8);
    return b;
}

bool TShpElmHdrRec::FromBytes(const QByteArray& Data, TShpElmHdrRec& Hdr)
{
    if (Data.size() < Size)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(Data.constData());
    std::copy(p, p + 4, Hdr.Number.Bytes);
    std::copy(p + 4, p + 8, Hdr.CntLength.Bytes);
    Hdr.ShpKind = qFromLittleEndian<int32_t>(p + 8);
    return true;
}

// ---- coordinates ----------------------------------------------------------------------

namespace {

// How many of the file's units make one metre.
double UnitDivisor(TUnitOfMeasureType UoM)
{
    switch (UoM) {
    case uomtCentimetre:
        return 100;
    case uomtMillimetre:
        return 1000;
    case uomtMetre:
        break;
    }
    return 1;
}

} // namespace

// Example in centimetres: (-74300000, -104300000) has equal signs, is divided by 100 and gives map
// Y 743000 and X 1043000; the same pair without the minus signs gives the same point. When the
// signs differ, P is left as it was, so a caller must look at the result before using P.
bool ShpToMapCoord(const TShpCoord& C, TCoordType CoordType, TUnitOfMeasureType UoM, TMapCoordF& P)
{
    if (CoordType == ctWGS)
        return Wgs84ToJtsk(P, C.Y, C.X);
    // S-JTSK comes in two forms: east-north (EPSG:5514, both coordinates
    // negative) and the national grid's own, both positive, which the map
    // keeps. A file of either form reads the same; a point of one sign
    // each is in neither.
    if ((C.X < 0) != (C.Y < 0))
        return false;
    const double d = UnitDivisor(UoM);
    P.Y = std::abs(C.X) / d;
    P.X = std::abs(C.Y) / d;
    return true;
}

TMapCoordF ShpToMapCoord(const TShpCoord& C, TCoordType CoordType, TUnitOfMeasureType UoM)
{
    TMapCoordF p;
    // A failure through differing signs does not write p, so the null has to be set here.
    if (!ShpToMapCoord(C, CoordType, UoM, p))
        p.Null();
    return p;
}

TShpCoord MapToShpCoord(const TMapCoordF& P, TCoordType CoordType)
{
    TShpCoord c;
    if (CoordType == ctWGS)
        JtskToWgs84(P, c.Y, c.X);
    else {
        // The negative form is written whichever form was read: map Y 743000, X 1043000 becomes
        // (-743000, -1043000).
        c.X = -P.Y;
        c.Y = -P.X;
    }
    return c;
}

TMapRectF ShpToMapRect(const TShpRect& R, TCoordType CoordType, TUnitOfMeasureType UoM)
{
    // The corners change places with the sign of the east-north form.
    const TMapCoordF a = ShpToMapCoord(R.Pmax, CoordType, UoM), b = ShpToMapCoord(R.Pmin, CoordType, UoM);
    // A corner that did not convert is handed back as it is, so that the caller can find it with
    // IsNull and it does not enter min and max.
    if (a.IsNull() || b.IsNull())
        return {a, b, 0};
    // Sorting serves both sign forms, since the negative one turns the corners round and the
    // positive one does not.
    return {TMapCoordF(std::min(a.Y, b.Y), std::min(a.X, b.X)), TMapCoordF(std::max(a.Y, b.Y), std::max(a.X, b.X)), 0};
}

TShpRect MapToShpRect(const TMapRectF& R, TCoordType CoordType)
{
    // Negating makes the larger corner the smaller one: P2 (743000, 1043000) becomes Pmin
    // (-743000, -1043000).
    return {MapToShpCoord(R.P2, CoordType), MapToShpCoord(R.P1, CoordType)};
}

// ---- the attribute table of an export -------------------------------------------------

const TidaFields& ShpAttrFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(QStringLiteral("Kind"), QString(), idaByte, 0, fmData, QStringLiteral("Druh")),
        TidaField::Make(QStringLiteral("Level"), QString(), idaWord16, 0, fmData, QStringLiteral("Vrstva")),
        TidaField::Make(QStringLiteral("Specif"), QString(), idaInt32, 0, fmData, QStringLiteral("Specifikace")),
        TidaField::Make(QStringLiteral("Number"), QString(), idaInt32, 0, fmData, QStringLiteral("Číslo")),
        TidaField::Make(QStringLiteral("Gid"), QString(), idaDouble, 14, fmData,
                        QStringLiteral("Grafický identifikátor")),
    });
    return fields;
}

const TidaIndices& ShpAttrIndices()
{
    // The names in each key must be names of ShpAttrFields.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("Idt"), QStringLiteral("Kind;Level;Specif;Number"), QStringLiteral("Číslo"),
                        true, true, false, false),
        TidaIndex::Make(QStringLiteral("Gid"), QStringLiteral("Gid"), QStringLiteral("Grafický identifikátor"), false,
                        false, false, false),
    });
    return indices;
}

const TWizardFields& ShpAttrWizardFields()
{
    // Takes the arguments that differ between the columns and fixes the rest. LinkIndex names an
    // index of ShpAttrIndices: Number goes to Idt and Gid to Gid.
    auto w = [](const char* Name, TWizardDataType Type, TWizardVisible Visible, int32_t Width,
                TWizardAlignment Alignment, TAgregationType Agregation, bool ReadOnly, const char* LinkIndex) {
        return TWizardField::Make(QString::fromUtf8(Name), Type, QString(), Visible, QString::fromUtf8(LinkIndex),
                                  false, QString(), Width, Alignment, Agregation, 0, ReadOnly, wfNone, false,
                                  QString());
    };
    static const TWizardFields fields = MakeWizardFields({
        w("Kind", wtGrfKind, wvShow, 0, waLeftJustify, agCase, false, ""),
        w("Level", wtGrfLevel, wvShow, 0, waLeftJustify, agCase, false, ""),
        w("Specif", wtGrfSpecif, wvShow, 0, waDefault, agList, false, ""),
        w("Number", wtGrfNumber, wvShow, 0, waDefault, agList, false, "Idt"),
        w("Gid", wtUnchanged, wvHide, 100, waDefault, agList, true, "Gid"),
    });
    return fields;
}
