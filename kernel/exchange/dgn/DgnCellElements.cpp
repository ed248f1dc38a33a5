/*
 * Reads, writes and converts the DGN elements for cells and their placed instances, and the tables
 * for colours, level names and the file header. A cell header owns its components and hands them
 * its level and its position callbacks on saving; its length is known only after they are written,
 * so it measures them in a simulated file, writes a blank header, then the components, and goes
 * back to fill the header in. Instances and definitions meet through the radix-50 name code, which
 * both give to the map as the definition number. The table elements share one writer,
 * saveTableElement.
 */
#include "kernel/exchange/dgn/DgnCellElements.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PilePoint.h"

#include <cmath>
#include <map>

namespace {

// The words in description of a cell are one unsigned 16-bit word, so a cell cannot be longer than
// this count.
constexpr int maxWords = 0xFFFF;
const QString ErrEmptyCell = QStringLiteral("Skupina neobsahuje elementy");
const QString ErrCellTooLarge = QStringLiteral("Skupina je pro formát DGN příliš velká");
// 1.0 in the integer matrix of a type-2 cell.
constexpr int32_t cellUnit = 214748;

QByteArray wordRaw(uint16_t w)
{
    return DgnWordsToRaw(&w, 1);
}

QByteArray int32Raw(int32_t v)
{
    return DgnInt32ToRaw(v, false);
}

// Plain little-endian, low byte first: 0x01020304 gives 04 03 02 01. Elements of type 34 and 35
// hold their integers this way, while the type 2 header goes through int32Raw, so the two must not
// be exchanged.
QByteArray le32(int32_t v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return out;
}

// With fewer than 4 bytes left the result is 0 and Pos stays where it is, so a short element reads
// as zeros.
int32_t readLe32(const tDgnData& Data, int& Pos)
{
    if (Pos < 0 || qsizetype(Pos) + 4 > Data.size())
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(Data[Pos + i])) << (8 * i);
    Pos += 4;
    return int32_t(v);
}

// Stops at the end of Data. The sum is made in qsizetype so that a large N does not overflow int
// on 64-bit platforms.
void skip(const tDgnData& Data, int& Pos, int N)
{
    Pos = int(std::min<qsizetype>(Data.size(), qsizetype(Pos) + N));
}

QByteArray levelMaskRaw(int Level)
{
    const auto m = DgnLevelMask(Level);
    return QByteArray(reinterpret_cast<const char*>(m.data()), 8);
}

// The 16 name bytes of types 34 and 35.
QByteArray nameBytes(int32_t Code)
{
    // A code that gives no text is written as its decimal number. The cut to 16 bytes keeps the
    // padding length below from going negative.
    QString name = Radix50ToStr(Code);
    if (name.isEmpty())
        name = QString::number(Code);
    QByteArray out = name.toLatin1().left(16);
    out.append(QByteArray(16 - out.size(), '\0'));
    return out;
}

// The counterpart of nameBytes. Zero bytes are dropped wherever they stand, not just at the end,
// so A, 0, B reads as AB.
QString readNameBytes(const tDgnData& Data, int& Pos)
{
    char raw[16] = {};
    const int n = ReadDgnBytes(Data, Pos, raw, 16);
    QString out;
    for (int i = 0; i < n; ++i)
        if (raw[i] != 0)
            out.append(QChar(uchar(raw[i])));
    return out;
}

double readVaxOrZero(const tDgnData& Data, int& Pos)
{
    return ReadDgnDouble(Data, Pos);
}

// NaN and infinity are written as 0, so the encoder gets finite numbers.
QByteArray vaxOrZero(double v)
{
    return DoubleToVax(std::isfinite(v) ? v : 0.0);
}

// A simulated file: what a save would append, with the moves of complex
// elements, to measure an element before writing it.
struct tMeasure
{
    // The current position and the furthest one reached. They differ once a nested cell goes back
    // to its header: after 300 bytes, a return to 0 and a 92-byte rewrite, pos is 92 and end is
    // still 300.
    int64_t pos = 0;
    int64_t end = 0;
    // The three callbacks hold a pointer to this object, so they must not be used after it is gone
    // and the object must not be moved meanwhile. A write at a position other than -1 counts as a
    // change in place and adds no length.
    tSaveDgnData save()
    {
        return [this](const tDgnData& d, int at) {
            if (at == -1) {
                pos += d.size();
                end = std::max(end, pos);
            }
            return true;
        };
    }
    tGetDgnPosition get()
    {
        // The callback type returns int, so a longer simulated file is held at the largest int
        // instead of wrapping to a negative position.
        return [this] { return int(std::min<int64_t>(pos, std::numeric_limits<int>::max())); };
    }
    tSetDgnPosition set()
    {
        return [this](int p) { pos = p; };
    }
};

// Header, display header (only the attribute index and the given
// properties and colour) and body of the table elements, which span the
// whole design plane.
bool saveTableElement(tDgnElement& E, const tSaveDgnData& aSaveData, QString& Error, uint8_t Level, uint16_t Words,
                      bool ZUnused, const tDisplayHdr& Display, const QByteArray& Body)
{
    // Set before the first write, so that a false from either MakeSaveData call comes with a text.
    Error = DgnErrWrite;
    if (!aSaveData) {
        Error = DgnErrNoSaveData;
        return false;
    }
    tElementHdr h = E.ElementHdr();
    h.Level = Level;
    h.Complex = false;
    h.Words = Words;
    h.Range = FullDgnRange(true);
    if (ZUnused)
        h.Range.zHigh = -1;
    tDisplayHdr d = Display;
    // Words leaves out the first two words of the element, and the attribute index counts from
    // word 16, hence the 14. For 434 words the element has 436 and the index is 420, its very end,
    // which means no linkages.
    d.AttributeIndex = int16_t(Words - 14);
    return E.MakeSaveData(aSaveData, EncodeElementHdr(h)) && E.MakeSaveData(aSaveData, EncodeDisplayHdr(d) + Body);
}

// The component types that Convert2000 puts into a group; others are passed over. The list in
// Shift is a separate one and has type 11 as well.
bool isDrawableComponent(int Kind)
{
    switch (Kind) {
    case 2: case 3: case 4: case 6: case 12: case 14: case 15: case 16: case 17: case 35: return true;
    default: return false;
    }
}

} // namespace

// ---- shared routines ----------------------------------------------------------

QString MakeCellName(const QString& Text)
{
    // Upper-casing comes before the cut because it can lengthen the text: ß becomes SS. Six
    // characters are what a 32-bit radix-50 code can carry.
    const QByteArray ansi = StrToAnsiBytes(Text.toUpper().left(6));
    return AnsiToWideStr(ConvertCodePage(ansi, cpWin1250, cpAsciiLetters));
}

// Database and table are compared without regard to case, the number exactly. CellName is written
// only on a match.
bool FindCellName(const tCellNames& Table, const QString& DatabaseName, const QString& TableName, int32_t DefNumber,
                  QString& CellName)
{
    for (const tCellNameRec& r : Table)
        if (r.DatabaseName.compare(DatabaseName, Qt::CaseInsensitive) == 0 &&
            r.TableName.compare(TableName, Qt::CaseInsensitive) == 0 && r.DefNumber == DefNumber) {
            CellName = r.CellName;
            return true;
        }
    return false;
}

// Adds a row without looking whether the definition has one already; FindCellName answers that.
// CellName receives a name that no row uses yet.
void AddCellName(tCellNames& Table, const QString& DatabaseName, const QString& TableName, QString& CellName,
                 const QString& Name, int32_t DefNumber)
{
    const QString base = MakeCellName(Name);
    const auto taken = [&Table](const QString& c) {
        for (const tCellNameRec& r : Table)
            if (r.CellName.compare(c, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    CellName = base;
    for (int i = 1; taken(CellName); ++i) {
        const QString digits = QString::number(i);
        // The digits replace the tail so that the name stays within six characters: HYDRAN, when
        // taken, is followed by HYDRA1, and the tenth try is HYDR10. A short base keeps its
        // letters: AB gives AB1.
        CellName = base.left(6 - int(digits.size())) + digits;
    }
    Table.append({DatabaseName, TableName, DefNumber, CellName});
}

void FillStandardDgnPalette(TObjPalette& Palette)
{
    // Map colours 0 to 254 are filled, 15 single ones and then 15 blocks of 16. They stand for
    // table entries 1 to 255, as in tDgnColorPalette::ConvertNV2000.
    Palette.SetColorCount(255);
    const auto rgb = [](int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); };
    const uint32_t first[15] = {rgb(255, 255, 255), rgb(0, 0, 255),     rgb(0, 255, 0),   rgb(255, 0, 0),
                                rgb(255, 255, 0),   rgb(255, 0, 255),   rgb(255, 127, 0), rgb(0, 255, 255),
                                rgb(64, 64, 64),    rgb(192, 192, 192), rgb(254, 0, 96),  rgb(160, 224, 0),
                                rgb(0, 254, 160),   rgb(128, 0, 160),   rgb(176, 176, 176)};
    for (int i = 0; i < 15; ++i)
        Palette.SetColor(i, first[i]);
    for (int i = 0; i <= 14; ++i) {
        // The blocks darken step by step: b falls from 240 to 30 and c from 122 to 52.
        const int b = 240 - 15 * i, c = 122 - 5 * i;
        const uint32_t eight[8] = {rgb(0, b, b), rgb(b, b, b), rgb(0, 0, b), rgb(0, b, 0),
                                   rgb(b, 0, 0), rgb(b, b, 0), rgb(b, 0, b), rgb(b, c, 0)};
        for (int k = 0; k < 8; ++k) {
            // Eight shades are stored twice, 8 places apart, to fill the block of 16. The last
            // block starts at 239 and its copy ends at 23 + 224 + 7 = 254, the last colour of the
            // palette.
            Palette.SetColor(15 + 16 * i + k, eight[k]);
            Palette.SetColor(23 + 16 * i + k, eight[k]);
        }
    }
}

int IndexOfDgnLevelLink(const TLevelLinks& Links, int Level)
{
    for (int i = 0; i < Links.size(); ++i)
        if (Links[i].DGNLevelNumber == Level)
            return i;
    return -1;
}

// The first record of a level number stays; a later one with another name is dropped silently.
void AddGrfLevelRec(const tGrfLevelRec& Rec, tGrfLevelRecs& Recs)
{
    for (const tGrfLevelRec& r : Recs)
        if (r.Number == Rec.Number)
            return;
    Recs.append(Rec);
}

void AddLinkRow(const TLinkRow& Row, tLinkTable& Table)
{
    for (const TLinkRow& r : Table)
        if (r.Name == Row.Name)
            return;
    Table.append(Row);
}

// Names of up to 10 characters are just upper-cased. Longer ones keep 8 and take N as two digits:
// Description with N = 3 gives DESCRIPT03. N has to stay below 100, since a third digit would make
// 11 characters.
QString MakeDbfName(const QString& Name, int N)
{
    QString out = Name;
    if (out.size() > 10)
        out = out.left(8) + QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0'));
    return out.toUpper();
}

// ---- cell header -------------------------------------------------------------------

QString tDgnCellHdr2d::CellName() const
{
    return Radix50ToStr(FNameCode);
}

void tDgnCellHdr2d::SetCellName(const QString& Name)
{
    FNameCode = StrToRadix50(MakeCellName(Name));
}

// Example for type 2, whose header has 92 bytes and so 44 words: with 100 bytes of components the
// words in description are (192 - 36) / 2 - 1 = 77, and (77 - 44 + 17) * 2 gives 100 again.
// Linkage words count in fElementHdr.Words, so they are not taken for components.
int tDgnCellHdr2d::ComponentsSize() const
{
    // The words in description count from element byte 38: the header's
    // own words after that byte are W + 2 - 19, the rest are components.
    return (int(fWords) - int(fElementHdr.Words) + 17) * 2;
}

// The two types share the name, class, levels and matrix but not the layout. The skips must add up
// with fixedPart: after byte 36 type 2 has 56 bytes and type 34 has 144.
void tDgnCellHdr2d::ReadBody(const tDgnData& Data, int& Pos)
{
    // Pos is element byte 36.
    fWords = ReadDgnWord(Data, Pos);
    if (GetElementType() == 2) {
        FNameCode = ReadDgnInt32(Data, Pos);
        fCellClass = ReadDgnWord(Data, Pos);
        ReadDgnBytes(Data, Pos, fLevelIndicators.data(), 8);
        skip(Data, Pos, 16); // range relative to the origin
        for (auto& row : fTransformation)
            for (double& v : row)
                v = ReadDgnInt32(Data, Pos);
        skip(Data, Pos, 8); // origin, not used
        return;
    }
    skip(Data, Pos, 4); // name code
    fCellClass = ReadDgnWord(Data, Pos);
    ReadDgnBytes(Data, Pos, fLevelIndicators.data(), 8);
    skip(Data, Pos, 24); // both range triples
    for (auto& row : fTransformation)
        for (double& v : row)
            v = readVaxOrZero(Data, Pos);
    skip(Data, Pos, 40);
    fOrigin.X = readLe32(Data, Pos);
    fOrigin.Y = readLe32(Data, Pos);
    skip(Data, Pos, 4); // z
    skip(Data, Pos, 4); // name code
    // The name comes from the 16 text bytes; the code before them is skipped, and fixedPart writes
    // it as zeros.
    const QString name = readNameBytes(Data, Pos);
    FNameCode = StrToRadix50(name);
}

// Encodes the headers as they stand at the call, so SaveToFile sets the word count, complex flag
// and attribute index first. The result must have exactly fixedSize() bytes, because it goes over
// the blank header and a longer one would run into what follows.
QByteArray tDgnCellHdr2d::fixedPart(uint16_t Words) const
{
    QByteArray out = EncodeElementHdr(fElementHdr) + EncodeDisplayHdr(fDisplayHdr);
    out += wordRaw(Words);
    const tDgnRange& r = fElementHdr.Range;
    if (GetElementType() == 2) {
        // The middle of the range serves as the origin, and the corners are written relative to
        // it: 100 to 301 gives 200, then -100 and 101. The differences are taken in 64 bits,
        // because a range across the whole plane does not fit 32.
        const int32_t cx = int32_t(r.xLow + (int64_t(r.xHigh) - r.xLow) / 2);
        const int32_t cy = int32_t(r.yLow + (int64_t(r.yHigh) - r.yLow) / 2);
        out += int32Raw(FNameCode);
        out += wordRaw(1);
        out += levelMaskRaw(Level());
        out += int32Raw(int32_t(int64_t(r.xLow) - cx)) + int32Raw(int32_t(int64_t(r.yLow) - cy));
        out += int32Raw(int32_t(int64_t(r.xHigh) - cx)) + int32Raw(int32_t(int64_t(r.yHigh) - cy));
        out += int32Raw(cellUnit) + int32Raw(0) + int32Raw(0) + int32Raw(cellUnit);
        out += int32Raw(cx) + int32Raw(cy);
        return out;
    }
    out += QByteArray(4, '\0');
    out += wordRaw(1);
    out += levelMaskRaw(Level());
    out += le32(r.xLow) + le32(r.yLow) + le32(r.zLow);
    out += le32(r.xHigh) + le32(r.yHigh) + le32(r.zHigh);
    out += DoubleToVax(1) + DoubleToVax(0) + DoubleToVax(0) + DoubleToVax(1);
    // The 40 bytes that ReadBody skips, then the origin with its z, then the name code.
    out += QByteArray(40, '\0');
    out += QByteArray(12, '\0');
    out += QByteArray(4, '\0');
    out += nameBytes(FNameCode);
    return out;
}

// Runs twice in a save, first with the simulated callbacks and then with the real ones. Both
// passes have to hand the callbacks down, or a nested cell would keep those of the measuring pass,
// whose tMeasure no longer exists.
bool tDgnCellHdr2d::saveComponents(const tSaveDgnData& aSaveData, QString& Error)
{
    for (auto& c : fComponents) {
        c->SetComplex(true);
        c->SetLevel(Level());
        c->SetGetDgnPosition(FGetDgnPos);
        c->SetSetDgnPosition(FSetDgnPos);
        if (!c->SaveToFile(aSaveData, Error))
            return false;
    }
    return true;
}

// Needs the two position callbacks besides the writer, since the header is written last but stands
// first. The four checks come before the first byte, so a refused cell leaves nothing in the file.
bool tDgnCellHdr2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    Error = DgnErrWrite;
    if (!aSaveData) {
        Error = DgnErrNoSaveData;
        return false;
    }
    if (!FGetDgnPos) {
        Error = DgnErrNoGetDgnPos;
        return false;
    }
    if (!FSetDgnPos) {
        Error = DgnErrNoSetDgnPos;
        return false;
    }
    if (fComponents.empty()) {
        Error = ErrEmptyCell;
        return false;
    }
    const bool links = fDisplayHdr.AttributesExists;
    const int fixed = fixedSize();
    const int linkBytes = links ? 2 * LinkageWords() : 0;
    // The words in description are one 16-bit word: measure first.
    {
        tMeasure m;
        // The simulated file starts with this cell at 0, so m.end is the length of the whole cell.
        m.pos = m.end = fixed + linkBytes;
        const tGetDgnPosition get = FGetDgnPos;
        const tSetDgnPosition set = FSetDgnPos;
        FGetDgnPos = m.get();
        FSetDgnPos = m.set();
        QString measureError;
        const bool ok = saveComponents(m.save(), measureError);
        // Put back before the result is looked at, so that a failed measurement does not leave
        // callbacks into m, which ends with this block.
        FGetDgnPos = get;
        FSetDgnPos = set;
        if (!ok) {
            Error = measureError;
            return false;
        }
        // The same formula as for fWords below. The longest cell that passes has 131108 bytes:
        // (131108 - 36) / 2 - 1 = 65535.
        if ((m.end - 36) / 2 - 1 > maxWords) {
            Error = ErrCellTooLarge;
            return false;
        }
    }
    const int start = FGetDgnPos();
    // Zeros hold the place of the header, so that the linkages and components land at their final
    // positions.
    if (!MakeSaveData(aSaveData, QByteArray(fixed, '\0')))
        return false;
    if (links && !SaveLinkages(aSaveData))
        return false;
    if (!saveComponents(aSaveData, Error))
        return false;
    Error = DgnErrWrite;
    const int end = FGetDgnPos();
    FSetDgnPos(start);
    // An outer cell marks its components as complex in saveComponents; a type 34 header drops that
    // mark again when it is written.
    if (GetElementType() == 34)
        fElementHdr.Complex = false;
    // Words after the first two of the fixed part: 92 bytes give 44, and the attribute index 30
    // then points to byte 32 + 60 = 92, where the linkages begin.
    const int w = (fixed - 4) / 2;
    fElementHdr.Words = uint16_t(w + (links ? LinkageWords() : 0));
    fDisplayHdr.AttributeIndex = int16_t(w - 14);
    // The cast loses nothing, because the measuring pass refused lengths above maxWords.
    fWords = uint16_t((end - start - 36) / 2 - 1);
    const bool ok = aSaveData(fixedPart(fWords), -1);
    // Goes back to the end even when the header write failed, so that the position does not stay
    // inside the cell.
    FSetDgnPos(end);
    return ok;
}

// The map object is not used: the range is the union of the component ranges, so the components
// must be added and loaded before this call. Without components the range stays as it was.
bool tDgnCellHdr2d::LoadGrfObject(const IGrfObjectPtr&)
{
    FLinkAttrs = 0;
    fElementHdr.Complex = false;
    fElementHdr.Deleted = false;
    InitDisplayHdr();
    fDisplayHdr.Color = 1;
    tDgnRange r = EmptyDgnRange(false);
    for (const auto& c : fComponents) {
        const tDgnRange& cr = c->ElementHdr().Range;
        r.xLow = std::min(r.xLow, cr.xLow);
        r.yLow = std::min(r.yLow, cr.yLow);
        r.zLow = std::min(r.zLow, cr.zLow);
        r.xHigh = std::max(r.xHigh, cr.xHigh);
        r.yHigh = std::max(r.yHigh, cr.yHigh);
        r.zHigh = std::max(r.zHigh, cr.zHigh);
    }
    if (!fComponents.empty())
        fElementHdr.Range = r;
    return true;
}

bool tDgnCellHdr2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject, int)
{
    return LoadGrfObject(aGrfObject);
}

// True when the components are all of type 6 or 14 and the cell or at least one of them carries
// the hole mark. One component of another type makes the cell an ordinary group.
bool tDgnCellHdr2d::AreaWithHoles() const
{
    if (fComponents.empty())
        return false;
    // The cell itself may be marked; GDAL marks the holes among its shapes
    // instead and leaves the cell unmarked.
    bool holes = Hole();
    for (const auto& c : fComponents) {
        if (c->GetElementType() != 6 && c->GetElementType() != 14)
            return false;
        holes = holes || c->Hole();
    }
    return holes;
}

// A cell with holes becomes one area that collects the elements of its parts, with the cell's
// level and the display of the first part that converts. Other cells become a group. The result is
// null when no component gives an object, so callers have to test it.
IGrfObjectPtr tDgnCellHdr2d::Convert2000()
{
    if (AreaWithHoles()) {
        std::shared_ptr<tObjArea> area;
        for (const auto& c : fComponents) {
            auto part = std::dynamic_pointer_cast<IObjArea>(c->Convert2000());
            if (!part)
                continue;
            if (!area) {
                area = NewMapObject<tObjArea>();
                area->SetLevel(Level());
                area->SetDisplay(part->GetDisplay());
            }
            area->ElementsAdd(part->GetElements());
        }
        return area;
    }
    auto group = NewMapObject<tObjGroup>();
    group->SetLevel(Level());
    for (const auto& c : fComponents) {
        if (!isDrawableComponent(c->GetElementType()))
            continue;
        if (IGrfObjectPtr o = c->Convert2000())
            group->ObjectAdd(o);
    }
    if (group->GetObjectCount() == 0)
        return nullptr;
    return group;
}

// Parts with holes have to be joined first, so they go through the area of Convert2000. Otherwise
// the component piles are simply put together, without the type filter used for groups.
TPileElements tDgnCellHdr2d::ConvertPile()
{
    if (fComponents.empty())
        return {};
    if (AreaWithHoles()) {
        const IGrfObjectPtr area = Convert2000();
        return area ? area->AsPileElements() : TPileElements();
    }
    TPileElements out;
    for (const auto& c : fComponents)
        out += c->ConvertPile();
    return out;
}

std::shared_ptr<IObjPointDef> tDgnCellHdr2d::ConvertToObjPointDef()
{
    // Switches the define mode off on whichever way the function is left, so that a cell that
    // gives no definition does not leave the mode on for the next one.
    struct tLeave
    {
        tDgnSettings* s;
        ~tLeave()
        {
            if (s)
                s->IsDefineCell = false;
        }
    } leave{fSettings};
    if (!fSettings || !fSettings->IsDefineCell)
        return nullptr;
    IGrfObjectPtr converted = Convert2000();
    if (!converted)
        return nullptr;
    auto group = std::dynamic_pointer_cast<IObjGroup>(converted);
    // An area with holes comes back as a single object and is wrapped, so that the code below
    // deals with a group in both cases.
    if (!group) {
        auto g = NewMapObject<tObjGroup>();
        g->ObjectAdd(converted);
        group = g;
    }
    if (group->GetObjectCount() == 0)
        return nullptr;
    fSettings->IsDefineCell = false;
    auto def = NewMapObject<tObjPointDef>();
    def->SetLayerType(TLayerType(6));
    for (const IGrfObjectPtr& o : group->GetObjects())
        if (o)
            def->ObjectAdd(o);
    def->CalcBounds();
    def->SetDefName(CellName());
    // The name code is the link to the instances: tDgnCell2d gives the same code as its definition
    // number.
    def->SetNumber(FNameCode);
    return def;
}

// Moves the listed components through a transformation made from aOrigin. The cell's own range and
// origin are not changed here.
void tDgnCellHdr2d::Shift(const tDgnPoint2d& aOrigin)
{
    tDgnTrans t;
    t.Shift_SharedCell(aOrigin);
    for (auto& c : fComponents) {
        switch (c->GetElementType()) {
        case 2: case 3: case 4: case 6: case 11: case 12: case 14: case 15: case 16: case 17: case 35:
            c->MakeTransformace(t);
            break;
        default:
            break;
        }
    }
}

// Gives a cell on level 0 the level most of its components share. Levels outside 1 to 63 are not
// counted, and without a valid one the cell stays on 0.
void ComputeLevel(tDgnCellHdr2d& Cell)
{
    if (Cell.Level() != 0)
        return;
    std::map<int, int> counts;
    for (int i = 0; i < Cell.ComponentCount(); ++i) {
        const int l = Cell.GetComponent(i)->Level();
        if (l >= 1 && l <= 63)
            ++counts[l];
    }
    int best = 0, bestCount = 0;
    for (const auto& [level, count] : counts)
        if (count > bestCount) {
            best = level;
            bestCount = count;
        }
    Cell.SetLevel(uint8_t(best));
}

// ---- shared cell instance --------------------------------------------------------------

void tDgnCell2d::ReadBody(const tDgnData& Data, int& Pos)
{
    // The layout is that of the type 34 body, with 144 bytes after the display header, but here
    // the name code before the text is read as well.
    skip(Data, Pos, 6);
    ReadDgnWord(Data, Pos); // class bit map
    skip(Data, Pos, 8);     // level indicators
    FRangeDiag.xLow = readLe32(Data, Pos);
    FRangeDiag.yLow = readLe32(Data, Pos);
    FRangeDiag.zLow = readLe32(Data, Pos);
    FRangeDiag.xHigh = readLe32(Data, Pos);
    FRangeDiag.yHigh = readLe32(Data, Pos);
    FRangeDiag.zHigh = readLe32(Data, Pos);
    for (auto& row : fTransformation)
        for (double& v : row)
            v = readVaxOrZero(Data, Pos);
    skip(Data, Pos, 40);
    FOrigin.X = readLe32(Data, Pos);
    FOrigin.Y = readLe32(Data, Pos);
    skip(Data, Pos, 4);
    FNameCode = readLe32(Data, Pos);
    const QString name = readNameBytes(Data, Pos);
    // The text wins over the code; the code read above stands when the text is blank.
    if (!name.isEmpty())
        FNameCode = StrToRadix50(name);
}

QString tDgnCell2d::NameCell() const
{
    return Radix50ToStr(FNameCode);
}

void tDgnCell2d::SetNameCell(const QString& Name)
{
    FNameCode = StrToRadix50(MakeCellName(Name));
}

bool tDgnCell2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    QByteArray body = QByteArray(6, '\0') + wordRaw(1) + levelMaskRaw(Level());
    body += le32(FRangeDiag.xLow) + le32(FRangeDiag.yLow) + le32(0);
    body += le32(FRangeDiag.xHigh) + le32(FRangeDiag.yHigh) + le32(0);
    // The matrix is made from the rotation, zooms and skew that LoadPoint sets, not from
    // fTransformation, which ReadBody fills and the conversions use.
    const tMatrix2x2 m = MakeCellMatrix(Skew, YZoom, XZoom, fRotation);
    body += vaxOrZero(m[0][0]) + vaxOrZero(m[0][1]) + vaxOrZero(m[1][0]) + vaxOrZero(m[1][1]);
    body += QByteArray(28, '\0');
    body += QByteArray("\x67\x01\x60\x12", 4);
    body += QByteArray(8, '\0');
    body += le32(FOrigin.X) + le32(FOrigin.Y) + le32(0);
    body += le32(FNameCode);
    body += nameBytes(FNameCode);
    // The body has 144 bytes, which with the 36 of the headers makes 180, or 90 words. Less the
    // first two that is 88, and the attribute index is 88 - 14 = 74. A change to the body has to
    // change both numbers.
    return saveElement(aSaveData, Error, 88, 74, {body}, DgnErrNoASaveData);
}

bool tDgnCell2d::LoadPoint(IObjPoint& aPoint, const TMapRectF& Rect, double DefWidth, double DefHeight)
{
    const tDgnSettings& s = settings();
    clearForLoad();
    SetRangeFromRect(Rect);
    FOrigin = s.ConvertFromMapCoord(aPoint.GetOrigin());
    const int32_t a = int32_t(DgnRound(DefWidth * 1000)), b = int32_t(DgnRound(DefHeight * 1000));
    // The diagonal is relative to the origin and centred on it. The integer halves drop an odd
    // unit: a width of 1.501 gives 1501 and then -750 to 750.
    FRangeDiag = {-(a / 2), -(b / 2), 0, a / 2, b / 2, 0};
    fRotation = aPoint.GetRotation();
    YZoom = aPoint.GetYZoom();
    XZoom = aPoint.GetXZoom();
    Skew = aPoint.GetSkew();
    InitDisplayHdr();
    fDisplayHdr.AttributesExists = FLinkAttrs != 0;
    return true;
}

// The matrix is taken apart into angle, zooms and skew. The name code becomes the definition
// number, under which ConvertToObjPointDef files the definition.
IGrfObjectPtr tDgnCell2d::Convert2000()
{
    const tDgnSettings& s = settings();
    auto p = NewMapObject<TObjPoint>();
    p->SetLevel(Level());
    p->SetDefLink(QString());
    p->SetDefNumber(FNameCode);
    p->SetOrigin(s.ConvertToMapCoord(FOrigin));
    tDgnTrans t;
    t.VlozeniMatice(fTransformation, FOrigin);
    p->SetRotation(float(t.FAngle));
    p->SetXZoom(float(t.FKoefX));
    p->SetYZoom(float(t.FKoefY));
    p->SetSkew(float(t.FSkew));
    return p;
}

// The same decomposition as in Convert2000, but zooms and skew are passed on without the cast to
// float, and the element type goes along.
TPileElements tDgnCell2d::ConvertPile()
{
    const tDgnSettings& s = settings();
    auto p = std::make_shared<TPilePoint>();
    p->SetLevel(Level());
    p->SetDgnKind(GetElementType());
    p->SetDefNumber(FNameCode);
    p->SetOrigin(s.ConvertToMapCoord(FOrigin));
    tDgnTrans t;
    t.VlozeniMatice(fTransformation, FOrigin);
    p->SetRotation(float(t.FAngle));
    p->SetXZoom(t.FKoefX);
    p->SetYZoom(t.FKoefY);
    p->SetSkew(t.FSkew);
    return {p};
}

void tDgnCell2d::MakeTransformace(const tDgnTrans& aTrans)
{
    tDgnDisplayElement::MakeTransformace(aTrans);
    // Tested after the base call, so that the flag is seen as that call leaves it. A deleted
    // instance keeps its origin and angle.
    if (fElementHdr.Deleted)
        return;
    aTrans.New_Point2D(FOrigin.X, FOrigin.Y);
    // The instance turns with the cell by the cell's angle itself, not by
    // that angle rounded to whole radians.
    fRotation += aTrans.FAngle;
}

// ---- colour table ---------------------------------------------------------------------------

tDgnColorPalette::tDgnColorPalette()
{
    SetElementType(5);
    fElementHdr.Level = 1;
}

void tDgnColorPalette::Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings)
{
    tDgnElement::Create(Hdr, Data, Settings);
    int pos = DgnDisplayHdrSize;
    ReadDgnWord(Data, pos); // screen flag
    // Cleared first, so that entries missing from a short element are black and not left from an
    // earlier read.
    FDGNPalette = tDGNPalette{};
    ReadDgnBytes(Data, pos, FDGNPalette.data(), int(sizeof(tDGNPalette)));
    const tDGNColor& bg = FDGNPalette[0];
    FBackgroundColor = uint32_t(bg.Red) << 16 | uint32_t(bg.Green) << 8 | bg.Blue;
}

// The table is read and written as raw bytes, so the colour record must have no padding.
static_assert(sizeof(tDGNPalette) == 768, "the colour table holds 256 RGB triples");

bool tDgnColorPalette::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    tDisplayHdr d;
    d.Modified = true; // properties 0x0400
    d.Color = 1;       // symbology 0x0100
    QByteArray body = wordRaw(0);
    body += QByteArray(reinterpret_cast<const char*>(FDGNPalette.data()), 768);
    // Fills the element to its fixed length: 2 + 768 + 66 is 836 bytes, and with 36 of headers
    // 872, which is 434 + 2 words.
    body += QByteArray(66, '\0');
    return saveTableElement(*this, aSaveData, Error, 1, 434, true, d, body);
}

INVObjectPtr tDgnColorPalette::ConvertNV2000()
{
    auto p = NewMapObject<TObjPalette>();
    p->SetColorCount(256);
    const auto argb = [](const tDGNColor& c) {
        return 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | uint32_t(c.Blue);
    };
    // Entry 0 of the table is the background, so the numbers move by one: entry 1 becomes map
    // colour 0, entry 255 becomes 254, and the background goes last as 255.
    for (int i = 1; i <= 255; ++i)
        p->SetColor(i - 1, argb(FDGNPalette[size_t(i)]));
    p->SetColor(255, argb(FDGNPalette[0]));
    return p;
}

bool tDgnColorPalette::LoadGrfObject(const INVObjectPtr& aNVObject)
{
    auto palette = std::dynamic_pointer_cast<IObjPalette>(aNVObject);
    if (!palette)
        return false;
    FDGNPalette = tDGNPalette{};
    // The background comes from FBackgroundColor and not from the map palette, so it has to be set
    // before this call.
    FDGNPalette[0] = {uint8_t(FBackgroundColor >> 16), uint8_t(FBackgroundColor >> 8), uint8_t(FBackgroundColor)};
    // Every map colour an element may be given, the last one included.
    const int n = std::min(palette->GetColorCount(), 255);
    for (int i = 1; i <= n; ++i) {
        const uint32_t c = palette->GetColor(i - 1);
        FDGNPalette[size_t(i)] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
    }
    return true;
}

// ---- level names ----------------------------------------------------------------------------

tDgnLevelName::tDgnLevelName()
{
    SetElementType(66);
    // Shares type 66 with tDgnHeader; the level, 6 here and 10 there, tells the two apart.
    fElementHdr.Level = 6;
}

void tDgnLevelName::Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings)
{
    tDgnElement::Create(Hdr, Data, Settings);
    // Zero-filled, so a short element gives empty names and zero counts.
    QByteArray body(BodySize, '\0');
    int pos = DgnDisplayHdrSize;
    ReadDgnBytes(Data, pos, body.data(), BodySize);
    int p = 0;
    Unknown = ReadDgnWord(body, p);
    Typ = ReadDgnWord(body, p);
    LvCount = ReadDgnWord(body, p);
    for (tLevelNameBaseRec& l : Levels) {
        l.Number = ReadDgnWord(body, p);
        l.Name = body.mid(p, 34);
        // The field has 34 bytes, of which up to 32 are text, ended by the first zero. The comment
        // below works the same way with 66 and 64, and a record takes 2 + 34 + 66 + 2 = 104 bytes.
        l.Name.truncate(std::min<qsizetype>(l.Name.indexOf('\0') < 0 ? 32 : l.Name.indexOf('\0'), 32));
        p += 34;
        l.Comment = body.mid(p, 66);
        l.Comment.truncate(std::min<qsizetype>(l.Comment.indexOf('\0') < 0 ? 64 : l.Comment.indexOf('\0'), 64));
        p += 66;
        l.GroupNumber = ReadDgnWord(body, p);
    }
}

// Refuses numbers outside 1 to 63 and a number already present. LoadGrfObject below fills the same
// list without these tests.
bool tDgnLevelName::AddLevel(uint16_t Number, const QString& Name)
{
    if (Number < 1 || Number > 63)
        return false;
    for (const tGrfLevelRec& r : GrfLevels)
        if (r.Number == Number)
            return false;
    GrfLevels.append({Number, Name});
    return true;
}

bool tDgnLevelName::LoadGrfObject(const INVObjectPtr& aNVObject)
{
    auto levels = std::dynamic_pointer_cast<IObjLevels>(aNVObject);
    if (!levels)
        return false;
    GrfLevels.clear();
    for (int i = 0; i < levels->LevelCount(); ++i)
        GrfLevels.append(levels->GetLevelRec(i));
    return !GrfLevels.isEmpty();
}

INVObjectPtr tDgnLevelName::ConvertNV2000()
{
    if (Typ == 1 || LvCount == 0)
        return nullptr;
    auto levels = NewMapObject<TObjLevels>();
    // The count comes from the file, so it is held to the eight records an element has.
    const int n = std::min<int>(LvCount, 8);
    for (int i = 0; i < n; ++i)
        levels->AddLevel(Levels[size_t(i)].Number, AnsiToWideStr(Levels[size_t(i)].Name));
    return levels;
}

bool tDgnLevelName::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    Error = DgnErrWrite;
    if (!aSaveData) {
        Error = DgnErrNoSaveData;
        return false;
    }
    // One element holds eight levels, so 20 levels make three elements with 8, 8 and 4. An empty
    // list writes nothing and still returns true.
    for (int first = 0; first < GrfLevels.size(); first += 8) {
        const int n = std::min<int>(8, int(GrfLevels.size()) - first);
        QByteArray body = wordRaw(0) + wordRaw(0) + wordRaw(uint16_t(n));
        for (int i = 0; i < 8; ++i) {
            QByteArray rec(104, '\0');
            if (i < n) {
                const tGrfLevelRec& l = GrfLevels[first + i];
                const QByteArray ansi = StrToAnsiBytes(l.Name);
                // Both fields take the same text, so a name longer than 32 bytes can still be
                // found in the comment up to 64.
                const QByteArray name = ansi.left(32), comment = ansi.left(64);
                rec[0] = char(l.Number & 0xFF);
                rec[1] = char(l.Number >> 8);
                rec.replace(2, name.size(), name);
                rec.replace(36, comment.size(), comment);
            }
            body += rec;
        }
        // Eight records of 104 bytes after three words make 838 bytes, and with 36 of headers 874,
        // which is 435 + 2 words. Unused records stay zero, since the length is fixed.
        if (!saveTableElement(*this, aSaveData, Error, 6, 435, true, tDisplayHdr(), body))
            return false;
    }
    return true;
}

// ---- header element ------------------------------------------------------------------------

tDgnHeader::tDgnHeader()
{
    SetElementType(66);
    fElementHdr.Level = 10;
}

void tDgnHeader::Create(const tElementHdr& Hdr, const tDgnData& Data, tDgnSettings* Settings)
{
    tDgnElement::Create(Hdr, Data, Settings);
    int pos = DgnDisplayHdrSize;
    StartAppCmd.fill(0);
    ReadDgnBytes(Data, pos, StartAppCmd.data(), int(StartAppCmd.size()));
}

QString tDgnHeader::SubDirDb() const
{
    // The first 12 bytes of the command buffer hold the name. It ends at the first zero, or fills
    // the 12 when there is none.
    QByteArray raw(reinterpret_cast<const char*>(StartAppCmd.data()), 12);
    const qsizetype zero = raw.indexOf('\0');
    if (zero >= 0)
        raw.truncate(zero);
    return AnsiToWideStr(raw);
}

void tDgnHeader::SetSubDirDb(const QString& Value)
{
    // Clears the whole buffer, so what Create read beyond the 12 bytes is lost as well.
    StartAppCmd.fill(0);
    const QByteArray raw = StrToAnsiBytes(Value).left(12);
    std::copy(raw.begin(), raw.end(), StartAppCmd.begin());
}

bool tDgnHeader::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    const QByteArray body =
        QByteArray(reinterpret_cast<const char*>(StartAppCmd.data()), 256) + QByteArray(220, '\0');
    // 256 + 220 bytes and 36 of headers make 512, which is 254 + 2 words. Unlike the other two
    // tables this one keeps the z range of the full plane.
    return saveTableElement(*this, aSaveData, Error, 10, 254, false, tDisplayHdr(), body);
}
