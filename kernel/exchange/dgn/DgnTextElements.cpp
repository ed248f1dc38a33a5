/*
 * Carries texts, ellipses and arcs between three forms: the bytes of a design element, the
 * element's own fields, and the program's map objects or pile elements. On import ReadBody fills
 * the fields and Convert2000 or ConvertPile builds from them; on export LoadGrfObject fills them
 * and SaveToFile writes them. Ellipse and arc share their axes, rotation and origin through
 * tDgnArcShape2d. Lengths, points and most angles go through the element's settings, so the units
 * must be set before converting, and each change to one direction needs its counterpart in the
 * other.
 */
#include "kernel/exchange/dgn/DgnTextElements.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Transformation.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"

#include <cmath>

// The text is turned back into its ANSI bytes, these are taken as PC Latin 2 and converted to
// Windows 1250, and the result is decoded again.
QString DgnTextFromCodeTable4(const QString& Text)
{
    return AnsiToWideStr(ConvertCodePage(StrToAnsiBytes(Text), cpPcLatin2, cpWin1250));
}

namespace {

// The character count of a text element is stored in one byte.
constexpr int maxTextChars = 255;
// Below this difference of the axes, in metres, an ellipse is a circle.
constexpr double circleTolerance = 0.0001;

// The view in which a text is measured: a text keeps its place while its
// justification changes only as measured at some scale, and 1 : 100 is the
// one the program has always measured exported texts at.
std::unique_ptr<TMapProjection> auxiliaryProjection(const TMapCoordF& Centre)
{
    auto p = std::make_unique<TMapProjection>(1000, 1000);
    p->SetProjection(96, Centre, 100, 0);
    return p;
}

// An empty outline gives the default rectangle. Otherwise the bounds start from the first point
// and not from zero, which would stretch the rectangle to the map's origin.
TMapRectF boundingRect(const TDynCoordFArray& Points)
{
    TMapRectF r;
    if (Points.isEmpty())
        return r;
    r.P1 = r.P2 = Points.first();
    for (const TMapCoordF& p : Points) {
        r.P1.Y = std::min(r.P1.Y, p.Y);
        r.P1.X = std::min(r.P1.X, p.X);
        r.P2.Y = std::max(r.P2.Y, p.Y);
        r.P2.X = std::max(r.P2.X, p.X);
    }
    return r;
}

QByteArray vax(double v)
{
    return DoubleToVax(v);
}

QByteArray int32Raw(int32_t v)
{
    return DgnInt32ToRaw(v, false);
}

} // namespace

// ---- text -------------------------------------------------------------------

void tDgnText2d::ReadBody(const tDgnData& Data, int& Pos)
{
    // The fields are read in the order of their bytes, each call moving Pos on, so the order of
    // these lines is the layout itself.
    fFont = ReadDgnByte(Data, Pos);
    fJustification = ReadDgnByte(Data, Pos);
    fLengthMultiplier = ReadDgnInt32(Data, Pos);
    fHeightMultiplier = ReadDgnInt32(Data, Pos);
    fRotation = ReadDgnInt32(Data, Pos);
    fOrigin = ReadDgnPoint(Data, Pos);
    fCharCount = ReadDgnByte(Data, Pos);
    fEnterDataFields = ReadDgnByte(Data, Pos);
    fChars.clear();
    if (fCharCount > 0) {
        QByteArray chars(fCharCount, '\0');
        const int n = ReadDgnBytes(Data, Pos, chars.data(), fCharCount);
        // A body that ends early leaves fewer characters than fCharCount declares. The count keeps
        // its declared value, and SaveToFile makes up the difference.
        chars.truncate(n);
        fChars = chars;
        // The padding byte of an odd count belongs to the body.
        if (fCharCount % 2 == 1 && n == fCharCount && Pos < Data.size())
            ++Pos;
    }
}

QString tDgnText2d::Text() const
{
    return AnsiToWideStr(fChars);
}

bool tDgnText2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    const int n = fCharCount;
    // An odd count is rounded up to whole 16-bit words to match the padding byte appended below: 5
    // characters give (56 + 5 + 1) / 2 = 31, the same as 6.
    const int W = (56 + n + (n % 2)) / 2;
    QByteArray body;
    body.append(char(fFont));
    body.append(char(fJustification));
    body += int32Raw(fLengthMultiplier);
    body += int32Raw(fHeightMultiplier);
    body += int32Raw(fRotation);
    body += DgnPointToRaw(fOrigin);
    body.append(char(fCharCount));
    body.append(char(fFontType));
    // Exactly n bytes must follow the count, or the size worked out above would not match the
    // body. If 5 characters were declared and 3 read, two zero bytes are added here.
    QByteArray chars = fChars.left(n);
    chars.append(QByteArray(n - chars.size(), '\0'));
    body += chars;
    if (n % 2 == 1)
        body.append('\0');
    return saveElement(aSaveData, Error, W, W - 14, {body}, DgnErrNoASaveData);
}

// An object that is not a text is refused before any field is touched. The outline measured here
// serves LoadText only for the element's range.
bool tDgnText2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject)
{
    auto text = std::dynamic_pointer_cast<IObjTextEx>(aGrfObject);
    if (!text)
        return false;
    auto projection = auxiliaryProjection(text->GetDescription().Origin);
    const TDynCoordFArray contour = text->GetBoundPolygon(*projection, EmptyGrfDrawCfg);
    return LoadText(*text, contour);
}

bool tDgnText2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject, int)
{
    return LoadGrfObject(aGrfObject);
}

// Fills the element from a text. makeText is its mirror image, so the shifts, the factors and the
// 1000 / 6 have to agree in both.
bool tDgnText2d::LoadText(IObjTextEx& aText, const TDynCoordFArray& Contour)
{
    const tDgnSettings& s = settings();
    clearForLoad();
    InitDisplayHdr();
    SetRangeFromRect(boundingRect(Contour));
    aText.SetLabelDraw(false);
    const tTextDescription desc = aText.GetDescription();
    auto projection = auxiliaryProjection(desc.Origin);
    // The origin is taken at the left end of the base line whatever the text's justification,
    // which is stored separately in fJustification.
    const TMapCoordF origin = aText.GetJustifiedOrigin({jhLeft, jvBaseLine}, *projection, EmptyGrfDrawCfg);
    const double height = aText.GetHeight().Size;
    const double proportion = aText.GetProportion();
    TTransformation t;
    t.Make(origin, proportion * height, height, 0, desc.Rotation);
    // The shift is a share of the text's size, since the transformation is scaled by width and
    // height and turned with the text. makeText adds the same shares back.
    fOrigin = s.ConvertFromMapCoord(t.T(-s.MoveYKoefTxt, -s.MoveXKoefTxt));
    fFont = uint8_t(fFontTxt);
    fJustification = GetDgnJustification(aText.GetJustification());
    fFontType = 0;
    // One byte a character: the count is that of the text's characters.
    const QString text = desc.Text.left(maxTextChars);
    // Cut once more after encoding, so that the one-byte count cannot wrap round: a size of 256
    // would be stored as 0.
    fChars = StrToAnsiBytes(text).left(maxTextChars);
    fCharCount = uint8_t(fChars.size());
    fRotation = s.ConvertFromMapAngle(desc.Rotation);
    // A height of 3 m at 0.001 m a unit is 3000 units, so h = 500000. With the default factors and
    // a proportion of 1 the height multiplier is 375000 and the length multiplier 250000.
    const double h = s.ConvertFromMapDist(height) * 1000 / 6;
    fHeightMultiplier = int32_t(DgnRound(h * s.HeightKoefTxt));
    fLengthMultiplier = int32_t(DgnRound(proportion * h * s.WidthKoefTxt));
    fDisplayHdr.Color = uint8_t(aText.GetFillingColor());
    fDisplayHdr.AttributesExists = FLinkAttrs != 0;
    return true;
}

// Builds the map text that both Convert2000 and ConvertPile start from.
std::shared_ptr<IObjTextEx> tDgnText2d::makeText()
{
    const tDgnSettings& s = settings();
    auto text = NewMapObject<TObjText>();
    text->SetLevel(fElementHdr.Level);
    text->SetFillingColor(fDisplayHdr.Color);
    text->SetRotation(float(s.ConvertToMapAngle(fRotation)));
    text->SetText(Text());
    // The reverse of the sum in LoadText: 375000 units at 0.001 m are 375, divided by 0.75 they
    // are 500, and 500 / 1000 * 6 = 3 m.
    const double H = s.ConvertToMapDist(fHeightMultiplier) / s.HeightKoefTxt / 1000 * 6;
    const double L = s.ConvertToMapDist(fLengthMultiplier) / s.WidthKoefTxt / 1000 * 6;
    text->SetHeight({H, muMeter});
    // The map text holds its width as a proportion of the height, so a text of zero height gets 1
    // instead of a division by zero.
    const double proportion = H != 0 ? L / H : 1.0;
    text->SetProportion(float(proportion));
    TTransformation t;
    t.Make(s.ConvertToMapCoord(fOrigin), proportion * H, H, 0, text->GetRotation());
    text->SetOrigin(t.T(s.MoveYKoefTxt, s.MoveXKoefTxt));
    // The origin set above is that of the left base line, so this justification goes with it
    // first. The text is then asked where the point of the target justification lies, and that
    // point and the target are set together. Setting the target alone would move the text.
    text->SetJustification({jhLeft, jvBaseLine});
    const TJustification target = GetGrfJustification(fJustification);
    auto projection = auxiliaryProjection(text->GetDescription().Origin);
    const TMapCoordF kept = text->GetJustifiedOrigin(target, *projection, EmptyGrfDrawCfg);
    text->SetOrigin(kept);
    text->SetJustification(target);
    return text;
}

IGrfObjectPtr tDgnText2d::Convert2000()
{
    return makeText();
}

TPileElements tDgnText2d::ConvertPile()
{
    // The map text is built first because its origin depends on measuring the text; the pile
    // element then copies the finished values.
    const auto text = makeText();
    auto pile = std::make_shared<TPileText>();
    pile->SetLevel(fElementHdr.Level);
    pile->SetDgnKind(GetElementType());
    pile->SetColor(fDisplayHdr.Color);
    pile->SetRotation(text->GetRotation());
    pile->SetText(text->GetText());
    pile->SetHeight(text->GetHeight());
    pile->SetProportion(text->GetProportion());
    pile->SetJustification(text->GetJustification());
    pile->SetOrigin(text->GetDescription().Origin);
    return {pile};
}

void tDgnText2d::MakeTransformace(const tDgnTrans& aTrans)
{
    // The base class goes first, and an element marked as deleted after that keeps its own fields
    // as they were.
    tDgnDisplayElement::MakeTransformace(aTrans);
    if (fElementHdr.Deleted)
        return;
    aTrans.New_Point2D(fOrigin.X, fOrigin.Y);
    // The sum is not brought back within one turn here; ConvertToMapAngle normalizes it when the
    // text is converted. A cell turned by 90 degrees adds 32400000.
    fRotation += tDgnSettings::ConvertFromAngle(aTrans.FAngle);
}

// ---- what ellipses and arcs share ----------------------------------------

void tDgnArcShape2d::readShape(const tDgnData& Data, int& Pos)
{
    // The order must stay that of shapeRaw, which writes the same fields. Unlike a text's origin,
    // this one is a pair of doubles.
    fPrimary = ReadDgnDouble(Data, Pos);
    fSecondary = ReadDgnDouble(Data, Pos);
    fRotation = ReadDgnInt32(Data, Pos);
    fOrigin = ReadDgnDoublePoint(Data, Pos);
}

QByteArray tDgnArcShape2d::shapeRaw() const
{
    return vax(fPrimary) + vax(fSecondary) + int32Raw(fRotation) + vax(fOrigin.X) + vax(fOrigin.Y);
}

// The primary axis is the map shape's axis B and the secondary its axis A. shapeTo and pileArc
// cross them the same way; changing one alone would swap the axes of converted shapes. The origin
// stays unrounded, as ConvertFromMapCoordD does not go through 32 bits.
void tDgnArcShape2d::loadShape(const IObjArcShape& Shape)
{
    const tDgnSettings& s = settings();
    fPrimary = s.ConvertFromMapDist(Shape.GetAxisB());
    fSecondary = s.ConvertFromMapDist(Shape.GetAxisA());
    fRotation = s.ConvertFromMapAngle(Shape.GetRotation());
    fOrigin = s.ConvertFromMapCoordD(Shape.GetArcDescription().Origin);
}

void tDgnArcShape2d::shapeTo(IObjArcShape& Shape) const
{
    const tDgnSettings& s = settings();
    Shape.SetOrigin(s.ConvertToMapCoord(fOrigin));
    // Unlocked before the axes are set, because the element's two axes may differ.
    Shape.SetLockAxes(false);
    Shape.SetAxisB(s.ConvertToMapDist(fPrimary));
    Shape.SetAxisA(s.ConvertToMapDist(fSecondary));
    Shape.SetRotation(s.ConvertToMapAngle(fRotation));
}

void tDgnArcShape2d::pileDraw(IPileDraw& Element) const
{
    Element.SetLevel(fElementHdr.Level);
    Element.SetDgnKind(GetElementType());
    Element.SetDashStyle(GetGrfLineStyle(fDisplayHdr.LineStyle));
    Element.SetWidth(GetGrfLineWidth(fDisplayHdr.LineWidth));
    Element.SetColor(fDisplayHdr.Color);
}

// The start and end angles are left to the caller: a full turn for an ellipse, MapAngles for an
// arc.
std::shared_ptr<TPileArc> tDgnArcShape2d::pileArc() const
{
    const tDgnSettings& s = settings();
    auto a = std::make_shared<TPileArc>();
    pileDraw(*a);
    a->SetOrigin(s.ConvertToMapCoord(fOrigin));
    a->SetAxisB(s.ConvertToMapDist(fPrimary));
    a->SetAxisA(s.ConvertToMapDist(fSecondary));
    a->SetRotation(s.ConvertToMapAngle(fRotation));
    return a;
}

void tDgnArcShape2d::MakeTransformace(const tDgnTrans& aTrans)
{
    tDgnDisplayElement::MakeTransformace(aTrans);
    if (fElementHdr.Deleted)
        return;
    // The origin is a point and goes through the whole matrix. The axes are lengths and take only
    // a scale factor, so a primary axis of 500 with FKoefX 2 becomes 1000, and the rotation takes
    // only the angle.
    aTrans.New_Point2D(fOrigin.X, fOrigin.Y);
    fPrimary = aTrans.New_OsaX(fPrimary);
    fSecondary = aTrans.New_OsaY(fSecondary);
    fRotation += tDgnSettings::ConvertFromAngle(aTrans.FAngle);
}

// ---- ellipse ----------------------------------------------------------------

void tDgnEllipse2d::ReadBody(const tDgnData& Data, int& Pos)
{
    readShape(Data, Pos);
}

bool tDgnEllipse2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    return saveElement(aSaveData, Error, 34, 20, {shapeRaw()}, DgnErrNoASaveData);
}

bool tDgnEllipse2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject)
{
    auto e = std::dynamic_pointer_cast<IObjEllipse>(aGrfObject);
    if (!e)
        return false;
    clearForLoad();
    loadShape(*e);
    SetRangeFromRect(e->Rect(0));
    // The fill is entered in FLinkAttrs before AttributesExists is derived from it below; the
    // other way round, a filled ellipse could be marked as having no attributes.
    if (e->GetFillingMode() == dmStandard) {
        FLinkAttrs |= laFill;
        SetFillColor(uint8_t(e->GetFillingFgColor()));
    }
    InitDisplayHdr();
    fDisplayHdr.AttributesExists = FLinkAttrs != 0;
    fDisplayHdr.LineStyle = GetDGNLineStyle(e->GetOutlineDashStyle());
    fDisplayHdr.LineWidth = GetDGNLineWidth(e->GetOutlineWidth());
    // An ellipse without an outline takes its fill colour as the element's colour.
    fDisplayHdr.Color =
        uint8_t(e->GetOutlineMode() != dmNone ? e->GetOutlineColor() : e->GetFillingFgColor());
    return true;
}

bool tDgnEllipse2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject, int)
{
    return LoadGrfObject(aGrfObject);
}

IGrfObjectPtr tDgnEllipse2d::Convert2000()
{
    auto e = NewMapObject<tObjEllipse>();
    e->SetLevel(fElementHdr.Level);
    e->SetOutlineDashStyle(GetGrfLineStyle(fDisplayHdr.LineStyle));
    e->SetOutlineWidth(GetGrfLineWidth(fDisplayHdr.LineWidth));
    e->SetOutlineColor(fDisplayHdr.Color);
    if (fAttributes->FillArea()) {
        e->SetFillingMode(dmStandard);
        e->SetFillingFgColor(fAttributes->FillColor());
    }
    shapeTo(*e);
    // The element holds no angles of its own, so the map ellipse is closed explicitly with a full
    // turn.
    e->SetStartAngle(0);
    e->SetEndAngle(2 * M_PI);
    return e;
}

TPileElements tDgnEllipse2d::ConvertPile()
{
    const tDgnSettings& s = settings();
    const double primary = s.ConvertToMapDist(fPrimary), secondary = s.ConvertToMapDist(fSecondary);
    std::shared_ptr<IPileArea> area;
    TPileElements out;
    // The axes are compared in metres, after conversion, so the limit does not depend on the
    // file's units. Axes of 5 m and 5.00005 m give a circle with the primary axis as radius; its
    // rotation can be dropped.
    if (std::fabs(primary - secondary) < circleTolerance) {
        auto c = std::make_shared<TPileCircle>();
        pileDraw(*c);
        c->SetOrigin(s.ConvertToMapCoord(fOrigin));
        c->SetRadius(primary);
        if (fAttributes->FillArea())
            area = c->AsArea();
        out.append(c);
    } else {
        auto a = pileArc();
        a->SetStartAngle(0);
        a->SetEndAngle(2 * M_PI);
        if (fAttributes->FillArea())
            area = a->AsArea();
        out.append(a);
    }
    // The area is null unless the element is filled. It is asked for once the outline's geometry
    // is complete, and it follows the outline in the list.
    if (area) {
        area->SetFgColor(fAttributes->FillColor());
        out.append(area);
    }
    return out;
}

// ---- arc --------------------------------------------------------------------

void tDgnArc2d::ReadBody(const tDgnData& Data, int& Pos)
{
    // The two angles come ahead of the shape, here as in SaveToFile.
    fStartAngle = ReadDgnInt32(Data, Pos);
    fSweepAngle = ReadDgnInt32(Data, Pos);
    readShape(Data, Pos);
}

bool tDgnArc2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    const QByteArray body = int32Raw(fStartAngle) + int32Raw(fSweepAngle) + shapeRaw();
    // Both sizes are four 16-bit words above the ellipse's, which is the room of the two 32-bit
    // angles. A change to the body has to be matched in both numbers.
    return saveElement(aSaveData, Error, 38, 24, {body}, DgnErrNoASaveData);
}

bool tDgnArc2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject)
{
    auto a = std::dynamic_pointer_cast<IObjArc>(aGrfObject);
    if (!a)
        return false;
    clearForLoad();
    const double start = a->GetStartAngle(), end = a->GetEndAngle();
    // An end at or before the start means the arc passes through zero, so a full turn is added:
    // from 270 to 90 degrees the sweep is 180. Equal angles give a whole turn.
    const double sweep = start < end ? end - start : end + 2 * M_PI - start;
    // The element measures angles the opposite way, so the map arc's end becomes the element's
    // start. A map arc from 90 to 180 degrees is stored with start 270 - 180 = 90 and sweep 90
    // degrees, which is 32400000 for each.
    fStartAngle = int32_t(DgnRound(NormalizeAngle(3 * M_PI / 2 - end) * 180 / M_PI * DgnAngleUnitsPerDegree));
    fSweepAngle = int32_t(DgnRound(sweep * DgnAngleUnitsPerDegree * 180 / M_PI));
    loadShape(*a);
    SetRangeFromRect(a->Rect(0));
    InitDisplayHdr();
    fDisplayHdr.AttributesExists = FLinkAttrs != 0;
    fDisplayHdr.LineStyle = GetDGNLineStyle(a->GetLineDashStyle());
    fDisplayHdr.LineWidth = GetDGNLineWidth(a->GetLineWidth());
    fDisplayHdr.Color = uint8_t(a->GetLineColor());
    return true;
}

bool tDgnArc2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject, int)
{
    return LoadGrfObject(aGrfObject);
}

// Undoes the reversal made in LoadGrfObject: start 90 and sweep 90 degrees give t = 270 - 90 - 90
// = 90, hence an arc from 90 to 180. The results are not normalized and may lie outside one turn.
void tDgnArc2d::MapAngles(double& StartAngle, double& EndAngle) const
{
    const double s = tDgnSettings::ConvertSweepAngleToMap(fSweepAngle);
    const double t = 3 * M_PI / 2 - tDgnSettings::ConvertToAngle(fStartAngle) - s;
    if (s > 0) {
        StartAngle = t;
        EndAngle = t + s;
    } else {
        // With a negative sweep t is the higher angle, so it becomes the end and the start stays
        // below it: start 90 and sweep -90 degrees give t = 270, an arc from 180 to 270. A zero
        // sweep also comes here and gives two equal angles.
        EndAngle = t;
        StartAngle = t + s;
    }
}

IGrfObjectPtr tDgnArc2d::Convert2000()
{
    auto a = NewMapObject<tObjArc>();
    a->SetLevel(fElementHdr.Level);
    a->SetLineDashStyle(GetGrfLineStyle(fDisplayHdr.LineStyle));
    a->SetLineWidth(GetGrfLineWidth(fDisplayHdr.LineWidth));
    a->SetLineColor(fDisplayHdr.Color);
    shapeTo(*a);
    double start = 0, end = 0;
    MapAngles(start, end);
    a->SetStartAngle(start);
    a->SetEndAngle(end);
    return a;
}

TPileElements tDgnArc2d::ConvertPile()
{
    auto a = pileArc();
    double start = 0, end = 0;
    MapAngles(start, end);
    a->SetStartAngle(start);
    a->SetEndAngle(end);
    return {a};
}
