/*
 * Checks the colour rules and small drawing helpers of edit controls. An int from 0 to 63 becomes
 * six state flags, and the same flags go both to the tested colour functions and to a first-match
 * rule table, so the two answers can be compared for each state. Separate tests then pin chosen
 * states to literal RGB values, which catches a wrong default that the table would share with the
 * code, since both read the global ColorProfile. The frame test reads painted pixels back from an
 * image.
 */
#include "kernel/controls/ColorProfile.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <gtest/gtest.h>

#include <vector>

namespace colorprofiletest {

namespace {

// The field order is also the bit order used by flagsOf and the argument order of the colour
// functions, so a reordered field would silently change what each case means.
struct TFlags
{
    bool Focused, Mouse, Enabled, ReadOnly, Required, Designing;
};

// Bit 0 is Focused and bit 5 is Designing. For example, 37 = 1 + 4 + 32 gives a focused, enabled
// control in the designer.
TFlags flagsOf(int Bits)
{
    return {bool(Bits & 1), bool(Bits & 2), bool(Bits & 4), bool(Bits & 8), bool(Bits & 16), bool(Bits & 32)};
}

// The rules as a decision table: the first row whose condition holds gives
// the field of the profile. Written from the rules, not from the code.
struct TRule
{
    bool (*Holds)(const TFlags&);
    // A pointer to member, so a row names a field and its colour is read from ColorProfile only
    // when the row is chosen.
    TColor TcrColorProfile::*Field;
};

// Focus and mouse-over count only in this state; the rows for focused and hot colours all go
// through it.
bool active(const TFlags& f) { return f.Enabled && !f.ReadOnly && !f.Designing; }

// Row order decides between overlapping states. Required stands first and does not look at
// Designing, so it wins over focus: 21 = 1 + 4 + 16 (focused, enabled, required) gives
// EditRequiredColor, and adding 32 for the designer changes nothing.
const std::vector<TRule> BackgroundRules = {
    {[](const TFlags& f) { return f.Enabled && f.Required && !f.ReadOnly; }, &TcrColorProfile::EditRequiredColor},
    {[](const TFlags& f) { return f.Focused && active(f); }, &TcrColorProfile::EditFocusedColor},
    {[](const TFlags& f) { return f.Mouse && active(f); }, &TcrColorProfile::EditHotColor},
    {[](const TFlags& f) { return f.ReadOnly && f.Enabled; }, &TcrColorProfile::EditReadOnlyColor},
    {[](const TFlags& f) { return !f.Enabled; }, &TcrColorProfile::EditDisabledColor},
    {[](const TFlags&) { return true; }, &TcrColorProfile::EditColor},
};
// No row here asks for ReadOnly alone. State 13 = 1 + 4 + 8 (focused, enabled, read-only) fails
// active and falls through to FrameColor.
const std::vector<TRule> OuterRules = {
    {[](const TFlags& f) { return f.Focused && active(f); }, &TcrColorProfile::FrameFocusedColor},
    {[](const TFlags& f) { return f.Mouse && active(f); }, &TcrColorProfile::FrameHotColor},
    {[](const TFlags& f) { return !f.Enabled; }, &TcrColorProfile::FrameDisabledColor},
    {[](const TFlags&) { return true; }, &TcrColorProfile::FrameColor},
};
// Unlike the outer frame, the inner one has a read-only row, so state 13 gives
// InnerFrameReadOnlyColor.
const std::vector<TRule> MiddleRules = {
    {[](const TFlags& f) { return f.Focused && active(f); }, &TcrColorProfile::InnerFrameFocusedColor},
    {[](const TFlags& f) { return f.Mouse && active(f); }, &TcrColorProfile::InnerFrameHotColor},
    {[](const TFlags& f) { return f.ReadOnly && f.Enabled; }, &TcrColorProfile::InnerFrameReadOnlyColor},
    {[](const TFlags& f) { return !f.Enabled; }, &TcrColorProfile::InnerFrameDisabledColor},
    {[](const TFlags&) { return true; }, &TcrColorProfile::InnerFrameColor},
};

// Profile fields may hold system colours such as clWindow, so the chosen one is resolved with
// ColorToRGB before it is compared. Each table ends with a row that holds for any state, which
// keeps clNone out of reach.
TColor expected(const std::vector<TRule>& Rules, const TFlags& f)
{
    for (const TRule& r : Rules)
        if (r.Holds(f))
            return ColorToRGB(ColorProfile.*r.Field);
    return clNone;
}

class StateColors : public ::testing::TestWithParam<int>
{
};

TEST_P(StateColors, FollowTheRules)
{
    const TFlags f = flagsOf(GetParam());
    EXPECT_EQ(GetEditStateColor(f.Focused, f.Mouse, f.Enabled, f.ReadOnly, f.Required, f.Designing),
              expected(BackgroundRules, f));
    EXPECT_EQ(GetEditStateFrameColor(f.Focused, f.Mouse, f.Enabled, f.ReadOnly, f.Required, f.Designing),
              expected(OuterRules, f));
    EXPECT_EQ(GetEditStateInnerFrameColor(f.Focused, f.Mouse, f.Enabled, f.ReadOnly, f.Required, f.Designing),
              expected(MiddleRules, f));
}

// Range excludes its end, so this runs states 0 to 63, all 2^6 combinations.
INSTANTIATE_TEST_SUITE_P(AllCombinations, StateColors, ::testing::Range(0, 64));

TEST(ColorProfile, Defaults)
{
    EXPECT_EQ(ColorProfile.EditRequiredColor, RGB(255, 255, 231));
    EXPECT_EQ(ColorProfile.EditReadOnlyColor, RGB(235, 235, 235));
    EXPECT_EQ(ColorProfile.EditColor, clWindow);
    EXPECT_EQ(ColorProfile.InnerFrameDisabledColor, clBtnFace);
    EXPECT_EQ(ColorProfile.Reserved[3], RGB(49, 106, 197));
    // Pins the layout to 24 colours without padding; adding or removing a field fails here.
    EXPECT_EQ(sizeof(TcrColorProfile), 24 * sizeof(TColor));
}

TEST(ColorProfile, SystemColorsComeFromThePalette)
{
    const QPalette p = QApplication::palette();
    EXPECT_EQ(ColorToRGB(clWindow), QColorToTColor(p.color(QPalette::Active, QPalette::Base)));
    EXPECT_EQ(ColorToRGB(clBtnFace), QColorToTColor(p.color(QPalette::Active, QPalette::Button)));
    EXPECT_EQ(ColorToRGB(clInfoText), QColorToTColor(p.color(QPalette::Active, QPalette::ToolTipText)));
    EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(0xFF0000FF), clBlack); // no such system colour
    EXPECT_EQ(TColorToQColor(RGB(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_FALSE(TColorToQColor(clNone).isValid());
    // Red lives in the low byte.
    EXPECT_EQ(clRed, 0x0000FFu);
}

TEST(ColorProfile, EdgeCases)
{
    // Disabled and required: rule 1 needs Enabled.
    EXPECT_EQ(GetEditStateColor(false, false, false, false, true, false), RGB(228, 225, 220));
    // Focused and read-only.
    EXPECT_EQ(GetEditStateColor(true, false, true, true, false, false), RGB(235, 235, 235));
    // The outer frame shows the plain FrameColor, while the inner one has a colour of its own for
    // read-only.
    EXPECT_EQ(GetEditStateFrameColor(true, false, true, true, false, false), RGB(160, 150, 131));
    EXPECT_EQ(GetEditStateInnerFrameColor(true, false, true, true, false, false), RGB(240, 240, 240));
    // Required under the mouse.
    EXPECT_EQ(GetEditStateColor(false, true, true, false, true, false), RGB(255, 255, 231));
    EXPECT_EQ(GetEditStateInnerFrameColor(false, true, true, false, true, false), RGB(224, 224, 224));
    // In the designer focus and mouse-over change nothing.
    for (int bits = 0; bits < 4; ++bits) {
        const bool focused = bits & 1, mouse = bits & 2;
        EXPECT_EQ(GetEditStateColor(focused, mouse, true, false, false, true),
                  GetEditStateColor(false, false, true, false, false, true));
        EXPECT_EQ(GetEditStateInnerFrameColor(focused, mouse, true, false, false, true),
                  ColorToRGB(clWindow));
    }
}

TEST(ColorProfile, FontLineHeight)
{
    // The expected heights equal nine eighths of the input, rounded: 16 * 9 / 8 = 18 exactly.
    EXPECT_EQ(GetFontLineHeight(16), 18);
    EXPECT_EQ(GetFontLineHeight(4), 4);   // 4.5 ties to even
    EXPECT_EQ(GetFontLineHeight(12), 14); // 13.5 ties to even
    EXPECT_EQ(GetFontLineHeight(20), 22); // 22.5 ties to even
    EXPECT_EQ(GetFontLineHeight(13), 15); // 14.625
    // A real font whose measured height is 16.
    QFont font;
    // Which pixel size measures 16 depends on the installed font, so it is searched for. When none
    // fits, the font stays at 20 pixels and only the comparison of the two overloads runs.
    for (int px = 8; px <= 20; ++px) {
        font.setPixelSize(px);
        if (GetFontTextMetrics(font).height() == 16)
            break;
    }
    if (GetFontTextMetrics(font).height() == 16) {
        EXPECT_EQ(GetFontLineHeight(font), 18);
    }
    EXPECT_EQ(GetFontLineHeight(font), GetFontLineHeight(QFontMetrics(font).height()));
}

TEST(ColorProfile, RectsIntersect)
{
    // A QRect of width 10 from 0 covers 0 to 9, so pixel (9, 9) is shared, while a rectangle
    // starting at 10 merely touches.
    EXPECT_TRUE(RectsIntersect(QRect(0, 0, 10, 10), QRect(9, 9, 5, 5)));
    EXPECT_FALSE(RectsIntersect(QRect(0, 0, 10, 10), QRect(10, 0, 5, 5)));
    EXPECT_FALSE(RectsIntersect(QRect(0, 0, 10, 10), QRect(3, 3, 0, 0)));
}

TEST(ColorProfile, DrawEditStateFrameOnImage)
{
    QImage image(20, 12, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        // Required, enabled, not focused: outer FrameColor, middle the
        // window colour, background the required colour.
        DrawEditStateFrame(p, image.rect(), nullptr, false, false, true, false, true, false);
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(160, 150, 131));
    EXPECT_EQ(image.pixelColor(19, 11), QColor(160, 150, 131));
    EXPECT_EQ(image.pixelColor(1, 1), TColorToQColor(clWindow));
    EXPECT_EQ(image.pixelColor(18, 10), TColorToQColor(clWindow));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 231));
    EXPECT_EQ(image.pixelColor(17, 9), QColor(255, 255, 231));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::black)); // inside stays untouched

    // A clip limits the drawing.
    image.fill(Qt::black);
    {
        QPainter p(&image);
        // The clip keeps columns 0 to 4, so (1, 1) gets the focused inner colour and (19, 0) keeps
        // the black fill.
        const QRegion clip(0, 0, 5, 12);
        DrawEditStateFrame(p, image.rect(), &clip, true, false, true, false, false, false);
    }
    EXPECT_EQ(image.pixelColor(1, 1), QColor(224, 224, 224));
    EXPECT_EQ(image.pixelColor(19, 0), QColor(Qt::black));
}

TEST(ColorProfile, BeepSeamCounts)
{
    int beeps = 0;
    {
        TBeepHandlerScope scope([&] { ++beeps; });
        SystemBeep();
        SystemBeep();
    }
    // The scope has ended, so the counting handler no longer sees this call.
    SystemBeep(); // back to Qt's beep, not counted
    EXPECT_EQ(beeps, 2);
}

} // namespace

} // namespace colorprofiletest
