#include "kernel/print/ReportTypes.h"

#include <gtest/gtest.h>
#include <ostream>

namespace reporttypestest {

enum TConv { MmPx, PtPx };

struct ToPixelsCase
{
    const char* name;
    TConv Conv;
    double Dpi;
    double Value;
    int Pixels;
};
void PrintTo(const ToPixelsCase& c, std::ostream* os) { *os << c.name; }

class ToPixels : public testing::TestWithParam<ToPixelsCase>
{
};

TEST_P(ToPixels, RoundsToTheNearestPixelWithHalvesToEven)
{
    const ToPixelsCase& c = GetParam();
    EXPECT_EQ(c.Conv == MmPx ? MmToPixels(c.Dpi, c.Value) : PointsToPixels(c.Dpi, c.Value), c.Pixels);
}

// Exact halves: 0.381 mm at 300 dpi is 4.5 pixels, 3 points at 300 dpi 12.5,
// 1.5 points at 600 dpi 12.5, 0.375 points at 96 dpi 0.5.
INSTANTIATE_TEST_SUITE_P(
    Units, ToPixels,
    testing::Values(ToPixelsCase{"Mm10At96", MmPx, 96, 10, 38}, ToPixelsCase{"Mm20At96", MmPx, 96, 20, 76},
                    ToPixelsCase{"Mm10At300", MmPx, 300, 10, 118}, ToPixelsCase{"Mm10At600", MmPx, 600, 10, 236},
                    ToPixelsCase{"Mm210At600", MmPx, 600, 210, 4961},
                    ToPixelsCase{"MmExactHalfAt300", MmPx, 300, 0.381, 4},
                    ToPixelsCase{"Pt72At96", PtPx, 96, 72, 96}, ToPixelsCase{"Pt8At300", PtPx, 300, 8, 33},
                    ToPixelsCase{"PtExactHalfAt96", PtPx, 96, 0.375, 0},
                    ToPixelsCase{"PtExactHalfAt300", PtPx, 300, 3, 12},
                    ToPixelsCase{"PtExactHalfAt600", PtPx, 600, 1.5, 12},
                    ToPixelsCase{"PtAboveHalfAt600", PtPx, 600, 1.62, 14}),
    testing::PrintToStringParamName());

TEST(ReportUnits, PixelsBackToMillimetresAndPointsInSinglePrecision)
{
    // 38 pixels at 96 dpi: 10.0541666... kept as the single 10.054166793823242.
    EXPECT_EQ(PixelsToMm(38, 96), 10.054166793823242f);
    EXPECT_EQ(double(PixelsToMm(38, 96)), 10.054166793823242);
    EXPECT_EQ(PixelsToMm(118, 300), 9.990666389465332f);
    EXPECT_EQ(double(PixelsToPoints(1, 600)), double(0.12f));
    EXPECT_EQ(PixelsToPoints(1, 96), 0.75f);
    EXPECT_EQ(PixelsToPoints(300, 300), 72.0f);
}

TEST(ReportUnits, TheCatalogueNamesEveryKindGroupAndChoice)
{
    EXPECT_EQ(PropertyInfo(pkNone).Caption, QStringLiteral("???"));
    EXPECT_STREQ(PropertyInfo(pkLeft).Identifier, "Left");
    EXPECT_EQ(PropertyInfo(pkLeft).Format, QStringLiteral("0"));
    EXPECT_EQ(PropertyInfo(pkLeft).Group, 1);
    EXPECT_EQ(PropertyInfo(pkAnchorsRight).Caption, QStringLiteral("Vpravo"));
    EXPECT_EQ(PropertyInfo(pkAnchorsRight).Group, 2);
    EXPECT_EQ(PropertyInfo(pkPenColor).Editor, peColor);
    EXPECT_EQ(PropertyInfo(pkFontName).Editor, peNameList);
    EXPECT_EQ(PropertyInfo(pkFontStyle).Editor, peFontStyles);
    EXPECT_EQ(PropertyInfo(pkSysDataType).Editor, peChoice);
    EXPECT_EQ(PropertyInfo(pkAutoSize).Caption, QStringLiteral("Automatické rozměry"));
    EXPECT_STREQ(PropertyInfo(pkPictureTransparent).Identifier, "PictureTransparent");
    EXPECT_EQ(PropertyInfo(pkPictureTransparent).Caption, QStringLiteral("Průhledný"));
    EXPECT_EQ(PropertyInfo(TPropertyKind(99)).Caption, QStringLiteral("???"));
    EXPECT_EQ(PropertyGroupInfo(5).Caption, QStringLiteral("Výplň"));
    EXPECT_STREQ(PropertyGroupInfo(6).Identifier, "Font");
    EXPECT_EQ(AlignmentCaption(1), QStringLiteral("Doprostřed"));
    EXPECT_STREQ(SysDataTypeIdentifier(sdtActiveUserName), "ActiveUser");
    EXPECT_EQ(SysDataTypeCaption(sdtPageCount), QStringLiteral("Počet stránek"));
    EXPECT_EQ(FontStyleCaption(rfsStrikeout), QStringLiteral("Přeškrtnuté"));
}

TEST(ReportUnits, FontStylesAreBitsOneTwoFourEight)
{
    EXPECT_EQ(FontStylesToByte(TrFontStyles{rfsBold, rfsUnderline}), 5);
    EXPECT_EQ(FontStylesToByte(TrFontStyles{rfsItalic, rfsStrikeout}), 10);
    EXPECT_TRUE(ByteToFontStyles(8).Contains(rfsStrikeout));
    EXPECT_EQ(ByteToFontStyles(15).Count(), 4u);
}

TEST(ReportUnits, HatchesDrawWhatTheirNamesSay)
{
    // Vertical: one column set in every row; horizontal: one full row.
    const uint8_t* v = HatchPattern(rhsVertical);
    const uint8_t* h = HatchPattern(rhsHorizontal);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(v[y], v[0]) << y;
    EXPECT_EQ(h[0], 0xFF);
    EXPECT_EQ(h[1], 0x00);
    // Densities grow with their percentage.
    auto bits = [](TrHatchStyle s) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            n += __builtin_popcount(HatchPattern(s)[y]);
        return n;
    };
    EXPECT_LT(bits(rhs05Percent), bits(rhs25Percent));
    EXPECT_EQ(bits(rhs50Percent), 32);
    EXPECT_LT(bits(rhs50Percent), bits(rhs90Percent));
    EXPECT_EQ(bits(rhsSolidDiamond) > bits(rhsOutlinedDiamond), true);
}

} // namespace reporttypestest
