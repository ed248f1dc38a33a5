/*
 * Decodes design-file elements from a header and body and writes them back through a save
 * callback. Reading starts in DgnCreateElement, which asks DgnElementClass for a factory and then
 * calls the virtual Create; a graphic element passes one cursor through display header, body and
 * linkages. Writing goes through saveElement, which fixes the word count first and then sends each
 * piece through MakeSaveData. Elements share a tDgnSettings object they do not own: tTcb fills in
 * its units and origin, and coordinate conversions read them, so the control block has to be
 * created before anything is converted.
 */
#include "kernel/exchange/dgn/DgnElement.h"

#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnLineElements.h"
#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"

#include <cmath>

// Names more types than DgnElementClass can build: 7 has a name here but no class there, so a name
// does not mean the element is decoded.
QString DgnElementTypeName(int Kind)
{
    switch (Kind) {
    case 0: return QStringLiteral("Uknown");
    case 1: return QStringLiteral("LibCellHead");
    case 2: return QStringLiteral("Skupina");
    case 3: return QStringLiteral("Čára");
    case 4: return QStringLiteral("Linie");
    case 5: return QStringLiteral("Paleta");
    case 6: return QStringLiteral("Plocha");
    case 7: return QStringLiteral("Text vrcholu");
    case 8: return QStringLiteral("TableSetData");
    case 9: return QStringLiteral("GraphSettings");
    case 10: return QStringLiteral("GraphElm");
    case 11: return QStringLiteral("Křivka");
    case 12: return QStringLiteral("Složená linie");
    case 14: return QStringLiteral("Složená plocha");
    case 15: return QStringLiteral("Elipsa");
    case 16: return QStringLiteral("Oblouk");
    case 17: return QStringLiteral("Text");
    case 21: return QStringLiteral("B-spline");
    case 22: return QStringLiteral("Bodová linie");
    case 34: return QStringLiteral("DefineCell");
    case 35: return QStringLiteral("Sdílená buňka");
    case 36: return QStringLiteral("Multilinie");
    case 37: return QStringLiteral("Data štítku");
    case 66: return QStringLiteral("FileHeader / Popis vrstev");
    default: return QString();
    }
}

void tDgnElement::Create(const tElementHdr& Hdr, const tDgnData&, tDgnSettings* Settings)
{
    fElementHdr = Hdr;
    fSettings = Settings;
}

INVObjectPtr tDgnElement::ConvertNV2000()
{
    return nullptr;
}

bool tDgnElement::MakeSaveData(const tSaveDgnData& aSaveData, const tDgnData& aDgnData)
{
    // Position -1 asks the callback to append. A missing callback counts as a failed write, and a
    // failure leaves FSavedBytes as it was.
    if (!aSaveData || !aSaveData(aDgnData, -1))
        return false;
    // The total grows with each piece and is not reset here, so a caller that wants the size of
    // one save sets it with SetSavedBytes first.
    FSavedBytes += uint32_t(aDgnData.size());
    return true;
}

bool tDgnElement::LoadGrfObject(const INVObjectPtr&)
{
    return false;
}

QString tDgnElement::Name() const
{
    return DgnElementTypeName(fElementHdr.Kind);
}

tDgnSettings& tDgnElement::settings() const
{
    // An element made empty has no settings until SetSettings is called; the throw turns a
    // conversion attempted before that into an error instead of a null dereference. The pointer is
    // not owned, so the settings must outlive the element.
    if (!fSettings)
        throw EDgnConvertError(QStringLiteral("Prvek DGN nemá nastavení jednotek"));
    return *fSettings;
}

// ---------------------------------------------------------------------------

void tAttributeLinkage::AtribFromGrf(IGrfObject& GrfObj, const TGrfDrawCfg& DrawCfg)
{
    const TGrfStyles styles = GrfObj.GetStyles();
    if (styles.isEmpty() || styles.first().Style.isEmpty())
        return;
    const QString name = styles.first().Style;
    // The default styles are tried both when the configuration has no style table and when its
    // table does not apply the name. Either table may be null, and the object then stays
    // unchanged.
    if (DrawCfg.Styles && DrawCfg.Styles->StyleApply(name, GrfObj))
        return;
    if (DrawCfg.DefaultStyles)
        DrawCfg.DefaultStyles->StyleApply(name, GrfObj);
}

// Needed before each decoding, because addDataBase appends: without it the links of an earlier
// pass would stay in the table.
void tAttributeLinkage::ClearAttrLinkage()
{
    FFillDBase = TFillDBase();
    FDBase = TDataBase();
    FStyleLine = 0;
    FTypeText = 0;
}

void tAttributeLinkage::addDataBase(uint8_t LinkType, uint16_t Entity, int32_t Link)
{
    FFillDBase.Status |= 2;
    FDBase.IDLinkType = LinkType;
    // The count stops at 10, the size of the table, so an eleventh link replaces the tenth entry
    // instead of running past the array. IDLinkType is one value for the whole table, so the last
    // link added decides it.
    if (FDBase.IDDataBaseCount < 10)
        ++FDBase.IDDataBaseCount;
    FDBase.IDDataBase[size_t(FDBase.IDDataBaseCount - 1)] = {Entity, Link};
}

void tAttributeLinkage::Decode(const tDgnData& Data, int Pos, uint8_t ElementType)
{
    // With nothing to decode the previous contents are kept, since the clearing comes after this
    // check.
    if (Pos < 0 || Pos >= Data.size())
        return;
    ClearAttrLinkage();
    const bool textLike = ElementType == 7 || ElementType == 17;
    // Counts whole words only, so an odd last byte is ignored and the reader below never touches a
    // byte beyond the data.
    const int words = int((Data.size() - Pos) / 2);
    auto w = [&](int i) -> uint16_t {
        const int at = Pos + 2 * i;
        return uint16_t(uint8_t(Data[at]) | (uint8_t(Data[at + 1]) << 8));
    };
    int i = 0;
    while (i < words) {
        const int c = w(i) & 0xFF;
        // The low byte of the first word gives the number of words after it: 7 means 8 in total,
        // as in 0x1007, and 3 means 4, as in 0x1003. Every other value is stepped over as 4 words,
        // so the walk always advances.
        const int size = c == 7 ? 8 : 4;
        if (i + size > words)
            break;
        const uint16_t id = w(i + 1);
        if (c == 0) {
            // The link number is 24 bits wide: the third word holds the low 16 and the low byte of
            // the fourth the rest. Words 0x3456 and 0x0012 give 0x123456.
            addDataBase(1, w(i + 1), int32_t(w(i + 2) + ((w(i + 3) & 0xFF) << 16)));
        } else if (c == 3) {
            // Reads back what DgnFeatureLinkage writes: the fourth word is MsFeature, while the
            // third, MsTypEntit, is not kept.
            if (id == 0x4725) {
                FFillDBase.Status |= 2;
                FDBase.IDUserBase = w(i + 3);
            } else if (id == 0x79F9) {
                if (!textLike)
                    FStyleLine = w(i + 2);
            } else if (id == 0x7D2F) {
                FFillDBase.Status |= 2;
                FDBase.IDElement = int32_t(uint32_t(w(i + 2)) | (uint32_t(w(i + 3)) << 16));
            } else if (id == 0x80D4 && textLike) {
                // The same id comes in two lengths. The 4-word form gives kind 2 or 3 by this byte
                // and leaves other values alone; the 8-word form further down gives kind 1.
                const int low = w(i + 2) & 0xFF;
                if (low == 16)
                    FTypeText = 2;
                else if (low == 20)
                    FTypeText = 3;
            }
        } else if (c == 7) {
            if (id == 0x0041) {
                FFillDBase.Status |= 1;
                FFillDBase.Color = uint8_t(w(i + 4) & 0xFF);
            } else if (id == 0x1971 || id == 0x5E62) {
                // Mirrors DgnDatabaseLinkage: entity in the fourth word, then the low and high
                // halves of the 32-bit link.
                addDataBase(id == 0x1971 ? 2 : 3, w(i + 3), int32_t(uint32_t(w(i + 4)) | (uint32_t(w(i + 5)) << 16)));
            } else if (id == 0x80D4 && textLike) {
                FTypeText = 1;
            }
        }
        i += size;
    }
}

uint8_t GetDGNLineStyle(int aGrfLineStyle)
{
    // Bit 7 of the kernel value is masked off before matching, so a style with that bit set maps
    // like the same style without it.
    switch (aGrfLineStyle & 0x7F) {
    case dsThickDash:
    case dsDash: return 3;
    case dsThinDash:
    case dsThinestDash: return 2;
    case dsThickDot:
    case dsDot:
    case dsThinDot:
    case dsThinestDot: return 1;
    case dsThickDashDot:
    case dsDashDot: return 7;
    case dsThinDashDot:
    case dsThinestDashDot: return 4;
    case dsThickDashDotDot:
    case dsDashDotDot:
    case dsThinDashDotDot:
    case dsThinestDashDotDot: return 6;
    default: return 0;
    }
}

// Does not undo GetDGNLineStyle exactly: codes 1, 2, 3, 5 and 7 all come back as dsDash, so the
// finer kernel variants are not recovered.
TMCDashStyle GetGrfLineStyle(uint8_t aDgnLineStyle)
{
    switch (aDgnLineStyle) {
    case 0: return dsSolid;
    case 4: return dsDashDot;
    case 6: return dsDashDotDot;
    case 1:
    case 2:
    case 3:
    case 5:
    case 7: return dsDash;
    default: return dsSolid;
    }
}

uint8_t GetDGNLineWidth(const TMapSize& aGrfLineWidth)
{
    // The size is compared as a bare number, without regard to its unit. Sizes under 1.1 become 0,
    // which GetGrfLineWidth turns back into 1 pixel; sizes from 31 up are held at 31.
    if (aGrfLineWidth.Size < 1.1)
        return 0;
    if (aGrfLineWidth.Size >= 31)
        return 31;
    return uint8_t(DgnRound(aGrfLineWidth.Size));
}

TMapSize GetGrfLineWidth(uint8_t aDgnLineWidth)
{
    return {aDgnLineWidth == 0 ? 1.0 : double(aDgnLineWidth), muPixel};
}

uint8_t GetDgnJustification(const TJustification& aGrfJust)
{
    // The code is a horizontal base of 0, 6 or 12 plus 0 for top, 1 for centre and 2 for anything
    // else. Centred both ways gives 6 + 1 = 7; an unknown horizontal value falls back to 2, left
    // and bottom.
    int base;
    switch (aGrfJust.Horz) {
    case jhLeft: base = 0; break;
    case jhCenter: base = 6; break;
    case jhRight: base = 12; break;
    default: return 2;
    }
    switch (aGrfJust.Vert) {
    case jvTop: return uint8_t(base);
    case jvCenter: return uint8_t(base + 1);
    default: return uint8_t(base + 2);
    }
}

TJustification GetGrfJustification(uint8_t)
{
    return {jhLeft, jvBottom};
}

std::array<uint16_t, 4> DgnFeatureLinkage(const tDbLinkParam& P)
{
    return {0x1003, 0x4725, P.MsTypEntit, P.MsFeature};
}

TLink8 DgnDatabaseLinkage(const tDbLinkParam& P)
{
    // The link is made unsigned before it is split, so a negative number keeps its bit pattern.
    // 0x00012345 goes out as 0x2345 followed by 0x0001.
    return {0x9007, 0x1971, 0x0F81, P.EntNum, uint16_t(uint32_t(P.MsLink) & 0xFFFF),
            uint16_t(uint32_t(P.MsLink) >> 16), 0, 0};
}

TLink8 DgnFillLinkage(uint8_t Color)
{
    return {0x1007, 0x0041, 0x0802, 0x0001, Color, 0, 0, 0};
}

QByteArray DgnWordsToRaw(const uint16_t* Words, int Count)
{
    QByteArray out;
    out.reserve(Count * 2);
    for (int i = 0; i < Count; ++i) {
        // Low byte first whatever the machine's own byte order, matching the way Decode assembles
        // words: 0x1003 becomes the bytes 03 10.
        out.append(char(Words[i] & 0xFF));
        out.append(char(Words[i] >> 8));
    }
    return out;
}

// ---------------------------------------------------------------------------

tDgnDisplayElement::tDgnDisplayElement()
    : fAttributes(std::make_unique<tAttributeLinkage>()), FLinkFill(DgnFillLinkage(0))
{
}

tDgnDisplayElement::~tDgnDisplayElement() = default;

// The three steps share one cursor and must run in this order. An override of ReadBody has to
// leave Pos just after its own data, because everything from there to the end is decoded as
// linkages.
void tDgnDisplayElement::Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings)
{
    tDgnElement::Create(Hdr, Data, Settings);
    FLinkFill = DgnFillLinkage(0);
    int pos = 0;
    ReadDisplayHdr(Data, pos);
    ReadBody(Data, pos);
    ReadLinkages(Data, pos);
}

void tDgnDisplayElement::ReadDisplayHdr(const tDgnData& Data, int& Pos)
{
    char raw[DgnDisplayHdrSize] = {};
    int p = Pos;
    // A body shorter than the display header reads zeros for the rest.
    ReadDgnBytes(Data, p, raw, DgnDisplayHdrSize);
    fDisplayHdr = DecodeDisplayHdr(raw);
    // Moves on by the full header size even when the data was shorter. The cursor then lies past
    // the end, and ReadLinkages returns without decoding.
    Pos += DgnDisplayHdrSize;
}

void tDgnDisplayElement::ReadBody(const tDgnData&, int&) {}

void tDgnDisplayElement::ReadLinkages(const tDgnData& Data, int& Pos)
{
    if (Pos >= Data.size())
        return;
    // The element type goes along because the line style is taken only for types other than 7 and
    // 17, and the text kind only for those two.
    fAttributes->Decode(Data, Pos, fElementHdr.Kind);
    Pos = int(Data.size());
}

TMapRectF tDgnDisplayElement::ElmRect() const
{
    const tDgnSettings& s = settings();
    const bool shift = s.GlobalOrigin.X != 0 && s.GlobalOrigin.Y != 0;
    auto metres = [&](double v, double origin) { return std::fabs((shift ? v - origin : v) * s.UnitsMultipilier()); };
    const tDgnRange& r = fElementHdr.Range;
    TMapRectF rect;
    // The axes change places: design x becomes map Y and design y becomes map X.
    rect.P1.Y = metres(r.xLow, s.GlobalOrigin.X);
    rect.P1.X = metres(r.yLow, s.GlobalOrigin.Y);
    rect.P2.Y = metres(r.xHigh, s.GlobalOrigin.X);
    rect.P2.X = metres(r.yHigh, s.GlobalOrigin.Y);
    // Taking absolute values can reverse the order of the limits: -300 and -100 become 300 and
    // 100, so low and high are swapped back.
    if (rect.P1.Y > rect.P2.Y)
        std::swap(rect.P1.Y, rect.P2.Y);
    if (rect.P1.X > rect.P2.X)
        std::swap(rect.P1.X, rect.P2.X);
    rect.Angle = 0;
    return rect;
}

TPileElements tDgnDisplayElement::ConvertPile()
{
    return {};
}

void tDgnDisplayElement::MakeTransformace(const tDgnTrans& aTrans)
{
    if (!fElementHdr.Deleted)
        aTrans.New_Range(fElementHdr.Range);
}

void tDgnDisplayElement::SetDbLinkParam(const tDbLinkParam& Value)
{
    FDbLinkParam = Value;
    // The bits are added, so a fill already requested stays. The display header flag is set as
    // well because saveElement leaves out all linkages without it.
    FLinkAttrs |= laDB | laFeature;
    fDisplayHdr.AttributesExists = true;
}

// Only prepares the words; they are written when laFill is among the link attributes and the
// display header says attributes exist.
void tDgnDisplayElement::SetFillColor(uint8_t Color)
{
    FLinkFill = DgnFillLinkage(Color);
}

const TDataBase* tDgnDisplayElement::LinkDataBase() const
{
    // Feature and element-number linkages set this bit too, so a non-null record may still have an
    // IDDataBaseCount of 0. The pointer leads into this element and must not outlive it.
    return (fAttributes->FillDBase().Status & 2) ? &fAttributes->DataBase() : nullptr;
}

void tDgnDisplayElement::SetRangeFromRect(const TMapRectF& Rect)
{
    const tDgnPoint2d a = settings().ConvertFromMapCoord(Rect.P1);
    const tDgnPoint2d b = settings().ConvertFromMapCoord(Rect.P2);
    tDgnRange& r = fElementHdr.Range;
    // The smaller and larger values are sorted out after conversion, so the range holds whichever
    // corner of the rectangle comes first.
    r.xLow = std::min(a.X, b.X);
    r.xHigh = std::max(a.X, b.X);
    r.yLow = std::min(a.Y, b.Y);
    r.yHigh = std::max(a.Y, b.Y);
    r.zLow = r.zHigh = 0;
}

void tDgnDisplayElement::SetRangeFromPoints(const tDgnPoints& Points)
{
    fElementHdr.Range = PointsRange(Points);
}

void tDgnDisplayElement::SetRangeFromLines(const tElmLines& Lines)
{
    // The points of all lines are joined first, so that one range covers the whole set.
    tDgnPoints all;
    for (const tDgnPoints& l : Lines)
        all += l;
    fElementHdr.Range = PointsRange(all);
}

void tDgnDisplayElement::InitDisplayHdr()
{
    // Replaces the whole header, so calls that set flags in it, such as SetHole or SetDbLinkParam,
    // belong after this one.
    fDisplayHdr = tDisplayHdr();
    fDisplayHdr.New = true;
}

// Must agree with what SaveLinkages writes, since the total enters the element header before the
// linkages go out. Database and feature links together give 8 + 4 = 12 words, or 24 bytes.
int tDgnDisplayElement::LinkageWords() const
{
    return ((FLinkAttrs & laFill) ? 8 : 0) + ((FLinkAttrs & laDB) ? 8 : 0) + ((FLinkAttrs & laFeature) ? 4 : 0);
}

// Stops at the first failed write; pieces already handed over stay written and counted.
bool tDgnDisplayElement::SaveLinkages(const tSaveDgnData& aSaveData)
{
    if (FLinkAttrs & laFeature) {
        const auto words = DgnFeatureLinkage(FDbLinkParam);
        if (!MakeSaveData(aSaveData, DgnWordsToRaw(words.data(), 4)))
            return false;
    }
    if (FLinkAttrs & laDB) {
        const auto words = DgnDatabaseLinkage(FDbLinkParam);
        if (!MakeSaveData(aSaveData, DgnWordsToRaw(words.data(), 8)))
            return false;
    }
    if (FLinkAttrs & laFill) {
        if (!MakeSaveData(aSaveData, DgnWordsToRaw(FLinkFill.data(), 8)))
            return false;
    }
    return true;
}

void tDgnDisplayElement::clearForLoad()
{
    // The link parameters and fill colour keep their values, but with no bits set SaveLinkages
    // writes none of them.
    FLinkAttrs = 0;
    fElementHdr.Complex = false;
    fElementHdr.Deleted = false;
}

bool tDgnDisplayElement::saveElement(const tSaveDgnData& aSaveData, QString& Error, int W, int A,
                                     const QList<tDgnData>& Body, const QString& MissingText)
{
    // Set in advance so that every later return reports a write error. It is still set after a
    // successful save, so callers must go by the result and not by the text.
    Error = DgnErrWrite;
    if (!aSaveData) {
        Error = MissingText;
        return false;
    }
    const bool links = fDisplayHdr.AttributesExists;
    // W has to match the bytes in Body, which is not checked here. The linkage words are added to
    // this count but not to the attribute index.
    fElementHdr.Words = uint16_t(W + (links ? LinkageWords() : 0));
    fDisplayHdr.AttributeIndex = int16_t(A);
    if (!MakeSaveData(aSaveData, EncodeElementHdr(fElementHdr)))
        return false;
    if (!MakeSaveData(aSaveData, EncodeDisplayHdr(fDisplayHdr)))
        return false;
    for (const tDgnData& piece : Body)
        if (!MakeSaveData(aSaveData, piece))
            return false;
    if (links && !SaveLinkages(aSaveData))
        return false;
    return true;
}

// ---------------------------------------------------------------------------

tDgnComplexElement::~tDgnComplexElement() = default;

void tDgnComplexElement::AddComponent(std::unique_ptr<tDgnDisplayElement> Component)
{
    if (!Component)
        return;
    fComponents.push_back(std::move(Component));
    // fComponentCount repeats the vector's size and is what the index checks use, so code that
    // changes fComponents must update it too.
    fComponentCount = int(fComponents.size());
}

std::unique_ptr<tDgnDisplayElement> tDgnComplexElement::ExtractComponent(int Index)
{
    if (Index < 0 || Index >= fComponentCount)
        return nullptr;
    auto c = std::move(fComponents[size_t(Index)]);
    // Later components move down by one: after taking index 1 of three, the former index 2 is
    // found at 1. A loop that empties the element can keep taking index 0.
    fComponents.erase(fComponents.begin() + Index);
    fComponentCount = int(fComponents.size());
    return c;
}

tDgnDisplayElement* tDgnComplexElement::GetComponent(int I) const
{
    if (I < 0 || I >= fComponentCount)
        return nullptr;
    return fComponents[size_t(I)].get();
}

void tDgnComplexElement::MakeTransformace(const tDgnTrans& aTrans)
{
    tDgnDisplayElement::MakeTransformace(aTrans);
    // A deleted element leaves its components untransformed as well.
    if (fElementHdr.Deleted)
        return;
    for (auto& c : fComponents)
        c->MakeTransformace(aTrans);
}

// ---------------------------------------------------------------------------

void tTcb::Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings)
{
    tDgnElement::Create(Hdr, Data, Settings);
    // The whole body is kept because SaveToFile writes these bytes back; settings changed later do
    // not reach them.
    fData = Data;
    // Offsets count from the start of the body, after the element header. The reads advance pos,
    // and the jump to 1212 passes over the data between the unit names and the origin.
    int pos = 1080;
    tDgnUnits units;
    units.MasterPerDesign = uint32_t(ReadDgnInt32(Data, pos));
    units.SubPerMaster = uint32_t(ReadDgnInt32(Data, pos));
    units.UorPerSub = uint32_t(ReadDgnInt32(Data, pos));
    units.NameOfMaster = ReadDgnChars(Data, pos, 2);
    units.NameOfSub = ReadDgnChars(Data, pos, 2);
    pos = 1212;
    tDgnDoublePoint3d origin;
    origin.X = ReadDgnDouble(Data, pos);
    origin.Y = ReadDgnDouble(Data, pos);
    origin.Z = ReadDgnDouble(Data, pos);
    // A block without units of resolution says nothing the settings could use.
    if (units.UorPerSub != 0 && Settings) {
        // Changes the object shared with the other elements, so those holding the same pointer
        // convert with these units from here on.
        Settings->SetUnits(units);
        Settings->GlobalOrigin = origin;
    }
}

bool tTcb::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    Error = DgnErrWrite;
    if (!aSaveData) {
        Error = DgnErrNoSaveData;
        return false;
    }
    tElementHdr h = fElementHdr;
    // Counts the words that follow the first two, header included: 100 bytes in total give 50 - 2
    // = 48. The count goes into a copy, leaving the stored header alone.
    h.Words = uint16_t((DgnElementHdrSize + fData.size()) / 2 - 2);
    return MakeSaveData(aSaveData, EncodeElementHdr(h)) && MakeSaveData(aSaveData, fData);
}

// ---------------------------------------------------------------------------

tDgnElementFactory DgnElementClass(int Type, int Level, bool ThreeD)
{
    if (ThreeD)
        return nullptr;
    switch (Type) {
    case 2:
    case 34: return [] { return tDgnElementPtr(new tDgnCellHdr2d); };
    case 3: return [] { return tDgnElementPtr(new tDgnLine2d); };
    case 4: return [] { return tDgnElementPtr(new tDgnLineString2d); };
    case 5:
        // For this type and for 66 the level decides as well: a palette is recognised only on
        // level 1 and level names only on level 6. Other levels are skipped.
        if (Level != 1)
            return nullptr;
        return [] { return tDgnElementPtr(new tDgnColorPalette); };
    case 6: return [] { return tDgnElementPtr(new tDgnShape2d); };
    case 9: return [] { return tDgnElementPtr(new tTcb); };
    case 11: return [] { return tDgnElementPtr(new tDgnCurve2d); };
    case 12: return [] { return tDgnElementPtr(new tDgnComplexChains2d); };
    case 14: return [] { return tDgnElementPtr(new tDgnComplexShapes2d); };
    case 21: return [] { return tDgnElementPtr(new tDgnBSpLine2d); };
    case 35: return [] { return tDgnElementPtr(new tDgnCell2d); };
    case 36: return [] { return tDgnElementPtr(new tDgnMultiLine2d); };
    case 66:
        if (Level != 6)
            return nullptr;
        return [] { return tDgnElementPtr(new tDgnLevelName); };
    case 15: return [] { return tDgnElementPtr(new tDgnEllipse2d); };
    case 16: return [] { return tDgnElementPtr(new tDgnArc2d); };
    case 17: return [] { return tDgnElementPtr(new tDgnText2d); };
    default: return nullptr;
    }
}

tDgnElementPtr DgnCreateElement(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings, bool ThreeD)
{
    const tDgnElementFactory make = DgnElementClass(Hdr.Kind, Hdr.Level, ThreeD);
    // Calling an empty std::function would throw, so a skipped type has to be caught here; the
    // caller gets null and must check for it.
    if (!make)
        return nullptr;
    tDgnElementPtr e = make();
    // Runs after construction is complete, so the virtual call reaches the Create and reading
    // steps of the actual class.
    e->Create(Hdr, Data, Settings);
    return e;
}
