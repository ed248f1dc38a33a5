#pragma once
// The flat look that the program's own controls share: colour values in the
// form the stored settings use (TColor), the system colours resolved through
// the application's palette, the one colour profile with the routines that
// turn a control's state into its background and frame colours, and the one
// beep of every control. Everything here runs on the user-interface thread.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <cstdint>
#include <functional>

class QPainter;
class QRegion;
class QWidget;

// A colour as settings and tables store it: red in the low byte, then green,
// then blue. A value whose high byte is 0xFF names a system colour by the
// index in its low byte (resolved through ColorToRGB at the time of use).
using TColor = uint32_t;

constexpr TColor RGB(int Red, int Green, int Blue)
{
    return TColor(Red & 0xFF) | (TColor(Green & 0xFF) << 8) | (TColor(Blue & 0xFF) << 16);
}
constexpr bool IsSystemColor(TColor Color) { return (Color & 0xFF000000u) == 0xFF000000u; }

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clGray = RGB(128, 128, 128);

// The 25 system colours, by their index in the low byte.
constexpr TColor clScrollBar = 0xFF000000;
constexpr TColor clBackground = 0xFF000001;
constexpr TColor clActiveCaption = 0xFF000002;
constexpr TColor clInactiveCaption = 0xFF000003;
constexpr TColor clMenu = 0xFF000004;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowFrame = 0xFF000006;
constexpr TColor clMenuText = 0xFF000007;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clCaptionText = 0xFF000009;
constexpr TColor clActiveBorder = 0xFF00000A;
constexpr TColor clInactiveBorder = 0xFF00000B;
constexpr TColor clAppWorkSpace = 0xFF00000C;
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clHighlightText = 0xFF00000E;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clGrayText = 0xFF000011;
constexpr TColor clBtnText = 0xFF000012;
constexpr TColor clInactiveCaptionText = 0xFF000013;
constexpr TColor clBtnHighlight = 0xFF000014;
constexpr TColor cl3DDkShadow = 0xFF000015;
constexpr TColor cl3DLight = 0xFF000016;
constexpr TColor clInfoText = 0xFF000017;
constexpr TColor clInfoBk = 0xFF000018;
constexpr int SystemColorCount = 25;

// The plain RGB value of a colour: a system colour takes its current value
// from the application's palette (fixed values where Qt has no role); an
// unknown system index gives black; every other value comes back unchanged.
TColor ColorToRGB(TColor Color);
// As a Qt colour (system colours resolved; clNone gives an invalid colour).
QColor TColorToQColor(TColor Color);
TColor QColorToTColor(const QColor& Color);

// The colours of the flat look, in their stored order.
struct TcrColorProfile
{
    TColor EditColor;
    TColor EditFocusedColor;
    TColor EditHotColor;
    TColor EditDisabledColor;
    TColor EditRequiredColor;
    TColor EditReadOnlyColor;
    TColor ButtonColor;
    TColor ButtonDownColor;
    TColor FrameColor;
    TColor FrameFocusedColor;
    TColor FrameHotColor;
    TColor FrameDisabledColor;
    TColor InnerFrameColor;
    TColor InnerFrameFocusedColor;
    TColor InnerFrameHotColor;
    TColor InnerFrameDisabledColor;
    TColor InnerFrameReadOnlyColor;
    TColor PanelColor;
    // Kept for the stored order; no control reads them.
    TColor Reserved[6];
};

// Filled with the defaults when the program starts; never changed afterwards.
extern const TcrColorProfile ColorProfile;

// A control's state, in the order every routine takes it: Focused,
// MouseInControl, Enabled, ReadOnly, Required, Designing (edited in a form
// designer; false at run time). The results are plain RGB values.
TColor GetEditStateColor(bool Focused, bool MouseInControl, bool Enabled, bool ReadOnly, bool Required,
                         bool Designing);
TColor GetEditStateFrameColor(bool Focused, bool MouseInControl, bool Enabled, bool ReadOnly, bool Required,
                              bool Designing);
TColor GetEditStateInnerFrameColor(bool Focused, bool MouseInControl, bool Enabled, bool ReadOnly, bool Required,
                                   bool Designing);

// Frames Rect with three 1-pixel lines from the outside in: the outer frame
// colour, the middle frame colour and the background colour of the state.
// Clip (in the painter's coordinates) limits the drawing when given. Controls
// call it over their outer three pixels after their own paint: Qt has no
// non-client area.
void DrawEditStateFrame(QPainter& Painter, const QRect& Rect, const QRegion* Clip, bool Focused,
                        bool MouseInControl, bool Enabled, bool ReadOnly, bool Required, bool Designing);
// The same on a widget's whole area, from inside its paint event; Clip is in
// screen coordinates.
void DrawEditStateWindowFrame(QWidget* Window, const QRect& Rect, const QRegion* Clip, bool Focused,
                              bool MouseInControl, bool Enabled, bool ReadOnly, bool Required, bool Designing);

// The metrics of a font as the screen measures it.
QFontMetrics GetFontTextMetrics(const QFont& Font);
// Height plus one eighth, rounded to the nearest integer, ties to even.
int GetFontLineHeight(int TextHeight);
int GetFontLineHeight(const QFont& Font);
// Whether the two rectangles overlap (a non-empty intersection).
bool RectsIntersect(const QRect& A, const QRect& B);

// The default system beep of every control. Tests install a handler that
// counts; the default asks Qt to beep.
using TBeepHandler = std::function<void()>;
TBeepHandler SetBeepHandler(TBeepHandler Handler);
void SystemBeep();

// Installs a beep handler for the lifetime of the object.
class TBeepHandlerScope
{
public:
    explicit TBeepHandlerScope(TBeepHandler Handler) : FPrevious(SetBeepHandler(std::move(Handler))) {}
    ~TBeepHandlerScope() { SetBeepHandler(std::move(FPrevious)); }
    TBeepHandlerScope(const TBeepHandlerScope&) = delete;
    TBeepHandlerScope& operator=(const TBeepHandlerScope&) = delete;

private:
    TBeepHandler FPrevious;
};
