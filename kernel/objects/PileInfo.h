#pragma once
// What a pile file keeps beside its elements: the global info record (extent,
// kinds and levels present, element count, reduced levels, element version)
// and the colour palette, each as a small versioned stream; and the small
// routines around piles: joined element lists and the text forms of level
// and kind lists that the digital-map layer shows and reads.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/IStream.h"
#include "kernel/base/MapTypes.h"
#include "kernel/objects/GrfTypes.h"

#include <QList>
#include <QString>
#include <cstdint>

using TPileKindArray = QList<uint8_t>;

struct TPileReducedLevel // 16 bytes as stored
{
    uint32_t TileSize = 0;
    uint32_t Wc = 0;
    double PixelSize = 0;
    bool operator==(const TPileReducedLevel&) const = default;
};
using TPileReducedLevels = QList<TPileReducedLevel>;

struct TPileFileGlobalInfo
{
    TMapRectF Rect;
    TPileKindArray Kinds;
    QList<uint16_t> Levels;
    int64_t Count = 0;
    TPileReducedLevels ReducedLevels;
    uint16_t ElementVersion = 0;
};

// Raises EPileWriteError (nothing written) when the kinds or reduced levels
// exceed 255 or the levels 65535. The element version written is always 2.
void WritePileInfo(IStream& Stream, const TPileFileGlobalInfo& Info);
// An unknown version gives the empty record and an ERR log line; counts are
// checked against the bytes left (a count beyond them ends the read there).
void ReadPileInfo(IStream& Stream, TPileFileGlobalInfo& Info);
// Raises EPileWriteError (nothing written) for more than 65535 colours.
void WritePalette(IStream& Stream, const TPalette& Palette);
void ReadPalette(IStream& Stream, TPalette& Palette);

TPileElements ConcatPileElements(const TPileElements& A, const TPileElements& B);
// Sorted values with runs written as first..last, separated by ",": 1..3,7.
QString WordsToRangeText(const QList<uint16_t>& Values);
// One letter per kind ("?PLOKTLCB"); "?" for a kind above 8.
QString PileKindsToLetters(const TPileKindArray& Kinds);
// The kinds whose letter occurs in Text, in kind order.
TPileKindArray LettersToPileKinds(const QString& Text);
