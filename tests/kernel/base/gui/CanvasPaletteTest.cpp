/*
 * Compares chosen entries of WebColorPalette, by their index, with the colour Qt gives for the
 * same keyword and with the expected Czech name, so a shifted or swapped entry shows up.
 */
#include "kernel/base/CanvasTypes.h"

#include <QColor>
#include <gtest/gtest.h>

namespace canvaspalettetest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(CanvasTypes, WebPaletteFollowsTheCssKeywords)
{
    // Entries whose keyword Qt knows by name carry that colour, fully opaque.
    struct Case
    {
        int index;
        const char* keyword;
        const char* name;
    } cases[] = {
        {0, "aliceblue", "Eliščina modř"}, {7, "black", "Černá"},        {50, "gray", "Šedá"},
        {93, "moccasin", "Mokasínová"},    {113, "red", "Červená"},      {139, "yellow", "Žlutá"},
        {140, "yellowgreen", "Žlutozelená"}, {135, "violet", "Fialová"}, {80, "maroon", "Kaštanová"},
    };
    for (const Case& c : cases) {
        const QColor q = QColor::fromString(QString::fromLatin1(c.keyword));
        // Palette colours are 0xAARRGGBB. The low 24 bits come from Qt and full alpha is put on
        // top, so "red" must be 0xFFFF0000.
        EXPECT_EQ(WebColorPalette[c.index].Color, 0xFF000000u | (q.rgb() & 0xFFFFFF)) << c.keyword;
        EXPECT_EQ(WebColorPalette[c.index].Name, u(c.name));
    }
    EXPECT_EQ(WebColorPalette[133].Name, u("Průhledná"));
    // White with alpha 0; the count below makes it the one entry that is fully transparent.
    EXPECT_EQ(WebColorPalette[133].Color, 0x00FFFFFFu);
    int transparent = 0;
    for (const TPaletteRec& r : WebColorPalette)
        transparent += (r.Color >> 24) == 0 ? 1 : 0;
    EXPECT_EQ(transparent, 1);
}

} // namespace

} // namespace canvaspalettetest
