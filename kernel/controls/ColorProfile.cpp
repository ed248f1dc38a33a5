/*
 * Resolves colours for edit controls and paints their three-ring frames, with a few font,
 * rectangle and beep helpers. A state query turns the control's flags into an entry of the
 * constant profile, and ColorToRGB then resolves that entry, going through a system-colour table
 * to the application palette or a fixed value. The frame painters call the three state queries
 * with the same flags and draw the results from the outside in. Nothing resolved is cached, so a
 * palette change shows at the next query. The only mutable state kept here is the installed beep
 * handler.
 */
#include "kernel/controls/ColorProfile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace {

// Where a system colour comes from: a palette role (of a colour group), or a
// fixed value where Qt has no role (the desktop, captions, the window frame).
struct TSystemColorSource
{
    // Selects which fields count: Group and Role when true, Fixed when false.
    bool FromPalette;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
    TColor Fixed;
};

constexpr TSystemColorSource role(QPalette::ColorRole Role, QPalette::ColorGroup Group = QPalette::Active)
{
    return {true, Group, Role, 0};
}
// The group and role are only fillers here; ColorToRGB returns Fixed before it would read them.
constexpr TSystemColorSource fixed(TColor Value) { return {false, QPalette::Active, QPalette::NoRole, Value}; }

// Indexed by the low byte of the system colour.
const TSystemColorSource SystemColors[SystemColorCount] = {
    role(QPalette::Button),                       // clScrollBar
    fixed(RGB(58, 110, 165)),                     // clBackground: the desktop
    role(QPalette::Highlight),                    // clActiveCaption
    fixed(RGB(191, 205, 219)),                    // clInactiveCaption
    role(QPalette::Window),                       // clMenu
    role(QPalette::Base),                         // clWindow
    fixed(RGB(100, 100, 100)),                    // clWindowFrame
    role(QPalette::WindowText),                   // clMenuText
    role(QPalette::Text),                         // clWindowText
    role(QPalette::HighlightedText),              // clCaptionText
    role(QPalette::Window),                       // clActiveBorder
    role(QPalette::Window),                       // clInactiveBorder
    role(QPalette::Dark),                         // clAppWorkSpace
    role(QPalette::Highlight),                    // clHighlight
    role(QPalette::HighlightedText),              // clHighlightText
    role(QPalette::Button),                       // clBtnFace
    role(QPalette::Dark),                         // clBtnShadow
    role(QPalette::Text, QPalette::Disabled),     // clGrayText
    role(QPalette::ButtonText),                   // clBtnText
    fixed(RGB(0, 0, 0)),                          // clInactiveCaptionText
    role(QPalette::Light),                        // clBtnHighlight
    role(QPalette::Shadow),                       // cl3DDkShadow
    role(QPalette::Midlight),                     // cl3DLight
    role(QPalette::ToolTipText),                  // clInfoText
    role(QPalette::ToolTipBase),                  // clInfoBk
};

// The cast yields null when there is no application object or only a non-GUI one, and a
// default-constructed palette then stands in, so colours can be resolved without a GUI.
QPalette currentPalette()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
}

// A function-local static is built on first use, so a handler can be installed even during the
// static initialisation of another unit.
TBeepHandler& beepHandler()
{
    static TBeepHandler handler;
    return handler;
}

} // namespace

// Plain colours pass through unchanged. A system colour is looked up by its low byte alone.
TColor ColorToRGB(TColor Color)
{
    if (!IsSystemColor(Color))
        return Color;
    const unsigned index = Color & 0xFF;
    // The table covers indices 0 to 24; a low byte of 25 or more would read past its end, so it
    // gives black.
    if (index >= unsigned(SystemColorCount))
        return clBlack;
    const TSystemColorSource& source = SystemColors[index];
    if (!source.FromPalette)
        return source.Fixed;
    return QColorToTColor(currentPalette().color(source.Group, source.Role));
}

// clNone and clDefault stand for no concrete colour and become an invalid QColor. They must be
// tested before ColorToRGB, which has no special case for them.
QColor TColorToQColor(TColor Color)
{
    if (Color == clNone || Color == clDefault)
        return QColor();
    const TColor rgb = ColorToRGB(Color);
    // Red sits in the low byte: RGB(58, 110, 165) is 0xA56E3A, and the shifts take out 0x3A, 0x6E
    // and 0xA5 again.
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// The inverse of TColorToQColor for plain colours, except that alpha is dropped. An invalid colour
// gives clNone, so clDefault comes back as clNone after a round trip, and a system colour comes
// back as its resolved value.
TColor QColorToTColor(const QColor& Color)
{
    if (!Color.isValid())
        return clNone;
    return RGB(Color.red(), Color.green(), Color.blue());
}

// System colours are stored unresolved, and the state queries resolve them on each call. Code that
// reads an entry directly must pass it through ColorToRGB or TColorToQColor itself.
const TcrColorProfile ColorProfile = {
    clWindow,               // EditColor
    clWindow,               // EditFocusedColor
    clWindow,               // EditHotColor
    RGB(228, 225, 220),     // EditDisabledColor
    RGB(255, 255, 231),     // EditRequiredColor
    RGB(235, 235, 235),     // EditReadOnlyColor
    RGB(217, 214, 197),     // ButtonColor
    RGB(228, 225, 212),     // ButtonDownColor
    RGB(160, 150, 131),     // FrameColor
    RGB(160, 150, 131),     // FrameFocusedColor
    RGB(160, 150, 131),     // FrameHotColor
    RGB(160, 150, 131),     // FrameDisabledColor
    clWindow,               // InnerFrameColor
    RGB(224, 224, 224),     // InnerFrameFocusedColor
    RGB(224, 224, 224),     // InnerFrameHotColor
    clBtnFace,              // InnerFrameDisabledColor
    RGB(240, 240, 240),     // InnerFrameReadOnlyColor
    clBtnFace,              // PanelColor
    {clNone, clNone, RGB(193, 210, 238), RGB(49, 106, 197), RGB(224, 232, 246), RGB(152, 180, 226)},
};

namespace {

// Focus and mouse-over count only for an enabled, writable control outside
// the form designer.
bool livelyFocus(bool Focused, bool Enabled, bool ReadOnly, bool Designing)
{
    return Focused && !Designing && Enabled && !ReadOnly;
}

} // namespace

// The order of the tests is the priority. Required wins over focus and mouse-over, even in the
// designer, but only for an enabled, writable control. Focus wins over mouse-over, and a control
// both disabled and read-only gets the disabled colour.
TColor GetEditStateColor(bool Focused, bool MouseInControl, bool Enabled, bool ReadOnly, bool Required,
                         bool Designing)
{
    TColor c;
    if (Enabled && Required && !ReadOnly)
        c = ColorProfile.EditRequiredColor;
    else if (livelyFocus(Focused, Enabled, ReadOnly, Designing))
        c = ColorProfile.EditFocusedColor;
    else if (livelyFocus(MouseInControl, Enabled, ReadOnly, Designing))
        c = ColorProfile.EditHotColor;
    else if (ReadOnly && Enabled)
        c = ColorProfile.EditReadOnlyColor;
    else if (!Enabled)
        c = ColorProfile.EditDisabledColor;
    else
        c = ColorProfile.EditColor;
    return ColorToRGB(c);
}

// Required has no effect on the frame, and read-only has no colour of its own: an enabled
// read-only control gets the plain frame colour even when focused.
TColor GetEditStateFrameColor(bool Focused, bool MouseInControl, bool Enabled, bool ReadOnly, bool /*Required*/,
                              bool Designing)
{
    TColor c;
    if (livelyFocus(Focused, Enabled, ReadOnly, Designing))
        c = ColorProfile.FrameFocusedColor;
    else if (livelyFocus(MouseInControl, Enabled, ReadOnly, Designing))
        c = ColorProfile.FrameHotColor;
    else if (!Enabled)
        c = ColorProfile.FrameDisabledColor;
    else
        c = ColorProfile.FrameColor;
    return ColorToRGB(c);
}

// Follows the order of GetEditStateColor without the required case, so an enabled read-only
// control does have its own colour here.
TColor GetEditStateInnerFrameColor(bool Focused, bool MouseInControl, bool Enabled, bool ReadOnly,
                                   bool /*Required*/, bool Designing)
{
    TColor c;
    if (livelyFocus(Focused, Enabled, ReadOnly, Designing))
        c = ColorProfile.InnerFrameFocusedColor;
    else if (livelyFocus(MouseInControl, Enabled, ReadOnly, Designing))
        c = ColorProfile.InnerFrameHotColor;
    else if (ReadOnly && Enabled)
        c = ColorProfile.InnerFrameReadOnlyColor;
    else if (!Enabled)
        c = ColorProfile.InnerFrameDisabledColor;
    else
        c = ColorProfile.InnerFrameColor;
    return ColorToRGB(c);
}

namespace {

// A 1-pixel frame just inside Rect.
void frameRect(QPainter& Painter, const QRect& Rect, const QColor& Color)
{
    // Small rectangles run out while the caller shrinks them. A 3x3 frame leaves 1x1 for the
    // second ring and nothing for the third, which is skipped here.
    if (Rect.isEmpty())
        return;
    Painter.fillRect(QRect(Rect.left(), Rect.top(), Rect.width(), 1), Color);
    // QRect's bottom() and right() are the last row and column inside the rectangle, so no 1 is
    // subtracted.
    Painter.fillRect(QRect(Rect.left(), Rect.bottom(), Rect.width(), 1), Color);
    Painter.fillRect(QRect(Rect.left(), Rect.top(), 1, Rect.height()), Color);
    Painter.fillRect(QRect(Rect.right(), Rect.top(), 1, Rect.height()), Color);
}

} // namespace

// Paints three nested 1-pixel rings: frame, inner frame, then the edit background colour. The area
// inside them is left untouched, so the caller has to fill it.
void DrawEditStateFrame(QPainter& Painter, const QRect& Rect, const QRegion* Clip, bool Focused,
                        bool MouseInControl, bool Enabled, bool ReadOnly, bool Required, bool Designing)
{
    const QColor back = TColorToQColor(
        GetEditStateColor(Focused, MouseInControl, Enabled, ReadOnly, Required, Designing));
    const QColor outer = TColorToQColor(
        GetEditStateFrameColor(Focused, MouseInControl, Enabled, ReadOnly, Required, Designing));
    const QColor middle = TColorToQColor(
        GetEditStateInnerFrameColor(Focused, MouseInControl, Enabled, ReadOnly, Required, Designing));
    Painter.save();
    // Intersecting keeps any clip the caller has already set, and the save and restore pair stops
    // this one from leaking out.
    if (Clip)
        Painter.setClipRegion(*Clip, Qt::IntersectClip);
    QRect r = Rect;
    frameRect(Painter, r, outer);
    r.adjust(1, 1, -1, -1);
    frameRect(Painter, r, middle);
    r.adjust(1, 1, -1, -1);
    frameRect(Painter, r, back);
    Painter.restore();
}

// Rect is in window coordinates but Clip is in global ones. Qt lets a painter open on a widget
// only during its paint event, so call this from there.
void DrawEditStateWindowFrame(QWidget* Window, const QRect& Rect, const QRegion* Clip, bool Focused,
                              bool MouseInControl, bool Enabled, bool ReadOnly, bool Required, bool Designing)
{
    if (!Window)
        return;
    QPainter painter(Window);
    if (Clip) {
        // Subtracting the window's global origin makes the region local: with the window at (100,
        // 50), a region starting at (110, 60) moves to (10, 10).
        const QRegion local = Clip->translated(-Window->mapToGlobal(QPoint(0, 0)));
        DrawEditStateFrame(painter, Rect, &local, Focused, MouseInControl, Enabled, ReadOnly, Required, Designing);
    } else {
        DrawEditStateFrame(painter, Rect, nullptr, Focused, MouseInControl, Enabled, ReadOnly, Required, Designing);
    }
}

QFontMetrics GetFontTextMetrics(const QFont& Font) { return QFontMetrics(Font); }

// Adds an eighth of the text height as leading. A height of 13 gives 14.625 and so 15; the ties 12
// (13.5) and 20 (22.5) go to 14 and 22.
int GetFontLineHeight(int TextHeight)
{
    // std::nearbyint rounds ties to even in the default rounding mode.
    return int(std::nearbyint(TextHeight / 8.0 + TextHeight));
}

int GetFontLineHeight(const QFont& Font) { return GetFontLineHeight(GetFontTextMetrics(Font).height()); }

// Rectangles must share a pixel: one covering columns 0 to 9 and one starting at column 10 touch
// but do not intersect.
bool RectsIntersect(const QRect& A, const QRect& B) { return A.intersects(B); }

// Hands back the previous handler so that a caller can reinstall it later. Installing an empty
// handler brings back the platform beep.
TBeepHandler SetBeepHandler(TBeepHandler Handler)
{
    TBeepHandler previous = std::move(beepHandler());
    beepHandler() = std::move(Handler);
    return previous;
}

void SystemBeep()
{
    if (beepHandler()) {
        beepHandler()();
        return;
    }
    // Without a handler, the beep needs a QApplication; under any other application object, or
    // none, the call stays silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}
