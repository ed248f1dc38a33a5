/*
 * Stores and loads the info record and the palette of a pile file, and turns lists of numbers and
 * kinds into short text. Both records begin with a zero version byte and carry no field tags, so
 * each writer and its reader must keep the same order and widths. Writers check the counts before
 * the first byte goes out and throw if one does not fit. Readers compare counts with the bytes
 * left and return early, keeping what was read so far.
 */
#include "kernel/objects/PileInfo.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/objects/PileElement.h"

#include <algorithm>
#include <cmath>

namespace {

// The position of a letter is the kind's number. L stands at both 2 and 6, so these two kinds look
// the same in text.
const QString KindLetters = QStringLiteral("?PLOKTLCB");

// Rounds metres to whole millimetres and keeps the low 32 bits. 3000000.5 gives 3000000500, which
// is negative as int32_t but comes back intact through the reader's U32. Values too large, and
// NaN, which fails the comparison, give 0.
int32_t Millimetres(double Value)
{
    const double r = std::nearbyint(Value * 1000);
    return std::fabs(r) < 4.3e9 ? int32_t(uint32_t(int64_t(r))) : 0;
}

} // namespace

void WritePileInfo(IStream& Stream, const TPileFileGlobalInfo& Info)
{
    if (Info.Kinds.size() > 255 || Info.ReducedLevels.size() > 255 || Info.Levels.size() > 65535)
        throw EPileWriteError(QStringLiteral("Informace o souboru: příliš mnoho druhů, hladin nebo redukovaných "
                                             "hladin (%1, %2, %3)")
                                  .arg(Info.Kinds.size())
                                  .arg(Info.Levels.size())
                                  .arg(Info.ReducedLevels.size()));
    TPileWriter w(Stream);
    w.U8(0);
    // A turned extent cannot be kept: four zeros stand for it.
    const bool plain = AngleIsNull(Info.Rect.Angle);
    for (double v : {Info.Rect.P1.Y, Info.Rect.P1.X, Info.Rect.P2.Y, Info.Rect.P2.X})
        w.I32(plain ? Millimetres(v) : 0);
    // Sorted copies are written, so the caller's order is not kept for kinds and levels; reduced
    // levels stay in the given order.
    TPileKindArray kinds = Info.Kinds;
    std::sort(kinds.begin(), kinds.end());
    w.U8(uint8_t(kinds.size()));
    for (uint8_t k : kinds)
        w.U8(k);
    QList<uint16_t> levels = Info.Levels;
    std::sort(levels.begin(), levels.end());
    w.U16(uint16_t(levels.size()));
    for (uint16_t l : levels)
        w.U16(l);
    // The 64-bit count goes out low half first: 4294967301 is written as 5, then 1.
    w.U32(uint32_t(Info.Count));
    w.U32(uint32_t(uint64_t(Info.Count) >> 32));
    w.U8(uint8_t(Info.ReducedLevels.size()));
    for (const TPileReducedLevel& r : Info.ReducedLevels) {
        w.U32(r.TileSize);
        w.U32(r.Wc);
        w.F64(r.PixelSize);
    }
    // Written from the constant; Info.ElementVersion is not consulted.
    w.U16(PileElementVersion);
}

void ReadPileInfo(IStream& Stream, TPileFileGlobalInfo& Info)
{
    // Reset first, so after an early return the fields not reached hold defaults, not values from
    // an earlier call.
    Info = TPileFileGlobalInfo();
    TPileReader r(Stream);
    const uint8_t version = r.U8();
    if (version != 0) {
        WriteLogLine(mtErr, QStringLiteral("TPileFile.LoadInfo: chybná verze info streamu %1").arg(version));
        return;
    }
    Info.Rect.P1.Y = r.U32() / 1000.0;
    Info.Rect.P1.X = r.U32() / 1000.0;
    Info.Rect.P2.Y = r.U32() / 1000.0;
    Info.Rect.P2.X = r.U32() / 1000.0;
    const uint8_t kinds = r.U8();
    if (kinds > r.Left())
        return;
    for (int i = 0; i < kinds; ++i)
        Info.Kinds.append(r.U8());
    const uint16_t levels = r.U16();
    if (int64_t(levels) * 2 > r.Left())
        return;
    for (int i = 0; i < levels; ++i)
        Info.Levels.append(r.U16());
    const uint64_t low = r.U32();
    Info.Count = int64_t(low | (uint64_t(r.U32()) << 32));
    const uint8_t reduced = r.U8();
    // One reduced level takes 16 bytes: two 4-byte numbers and an 8-byte pixel size.
    if (int64_t(reduced) * 16 > r.Left())
        return;
    for (int i = 0; i < reduced; ++i) {
        TPileReducedLevel level;
        level.TileSize = r.U32();
        level.Wc = r.U32();
        level.PixelSize = r.F64();
        Info.ReducedLevels.append(level);
    }
    Info.ElementVersion = r.U16();
}

void WritePalette(IStream& Stream, const TPalette& Palette)
{
    if (Palette.size() > 65535)
        throw EPileWriteError(QStringLiteral("Paletu o %1 barvách nelze uložit (nejvýše 65535)").arg(Palette.size()));
    TPileWriter w(Stream);
    w.U8(0);
    w.U16(uint16_t(Palette.size()));
    for (const TPaletteRec& rec : Palette) {
        w.U32(rec.Color);
        const QByteArray name = StrToAnsiBytes(rec.Name);
        w.I32(int32_t(name.size()));
        w.Bytes(name.constData(), name.size());
    }
}

void ReadPalette(IStream& Stream, TPalette& Palette)
{
    Palette.clear();
    TPileReader r(Stream);
    if (r.U8() != 0) {
        WriteLogLine(mtErr, QStringLiteral("ReadPalette: Neznámá verze palety"));
        return;
    }
    const uint16_t count = r.U16();
    // Each entry holds at least its colour and its name's count.
    if (int64_t(count) * 8 > r.Left())
        return;
    for (int i = 0; i < count; ++i) {
        TPaletteRec rec;
        rec.Color = r.U32();
        const int32_t size = r.I32();
        // A bad name length ends the reading; the entries before it stay in Palette.
        if (size < 0 || size > r.Left())
            return;
        rec.Name = r.Ansi(size);
        Palette.append(rec);
    }
}

TPileElements ConcatPileElements(const TPileElements& A, const TPileElements& B)
{
    TPileElements result = A;
    result.append(B);
    return result;
}

// Works on a sorted copy and joins neighbours differing by exactly 1: 7, 1, 3, 2 gives "1..3,7". A
// repeated value breaks the run, so 3, 3, 4 gives "3,3..4". Empty input gives an empty string.
QString WordsToRangeText(const QList<uint16_t>& Values)
{
    QList<uint16_t> v = Values;
    std::sort(v.begin(), v.end());
    QStringList items;
    for (qsizetype i = 0; i < v.size();) {
        qsizetype j = i;
        while (j + 1 < v.size() && v[j + 1] == v[j] + 1)
            ++j;
        items << (j > i ? QStringLiteral("%1..%2").arg(v[i]).arg(v[j]) : QString::number(v[i]));
        i = j + 1;
    }
    return items.join(u',');
}

QString PileKindsToLetters(const TPileKindArray& Kinds)
{
    QString letters;
    for (uint8_t k : Kinds)
        letters += k < KindLetters.size() ? KindLetters[k] : QChar(u'?');
    return letters;
}

// Tests each kind's letter against the text, so the result is ascending and free of duplicates
// whatever the order of letters. "L" yields both 2 and 6, and letters outside the table are
// ignored.
TPileKindArray LettersToPileKinds(const QString& Text)
{
    TPileKindArray kinds;
    for (int k = 0; k < KindLetters.size(); ++k)
        if (Text.contains(KindLetters[k]))
            kinds.append(uint8_t(k));
    return kinds;
}
