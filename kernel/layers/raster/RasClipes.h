#pragma once
// The clip polygons of a raster tile, read from the bytes of its Clipes
// stream (little-endian): a 16-bit head; below 0x8000 that many named
// rectangles (16-bit word, 32-bit name length, the name, then Y1, X1, Y2, X2
// as unsigned 32-bit millimetres); 0x8000 a 16-bit polygon count and per
// polygon a 16-bit vertex count and its (Y, X) pairs in millimetres. The
// bytes come from the store and are not trusted: every count and length is
// checked against what is left before anything is read or reserved.
#include "kernel/base/IStream.h"
#include "kernel/base/MapTypes.h"

enum TRasClipesResult {
    rcrNone,    // no stream: no clip
    rcrOK,      // the polygons in Lines
    rcrUnknown, // a head of no known form
    rcrShort,   // the stream ends before its counts say
};

// The message of a head of no known form.
extern const QString RasClipesUnknownText; // "BufReadRasClipes: neznámý formát ořezu"

// Reads the whole stream from its start into Lines (in metres); Lines is
// empty unless the answer is rcrOK.
TRasClipesResult ReadRasClipes(const IStreamPtr& Stream, TLines& Lines);
