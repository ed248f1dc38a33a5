/*
 * Builds the state-coloured edits and the flat edits, with the key filters and text parsing they
 * share. A key press goes through typedChar, KeyPress and the virtual KeyAccepted before the Qt
 * base class sees it, so a refused character never reaches the text. In the numeric edit the text
 * is the source of truth: reading the value parses and clamps the text again, while setting a
 * value, a limit or a format writes the text through ShowValue. Text is checked or rewritten when
 * focus really leaves, which LeavesTheControl decides for the numeric and the mask edit alike.
 * Painting sets the state colour first, lets Qt draw, and puts the frame on top.
 */
#include "kernel/controls/CrEdits.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Variants.h"
#include "kernel/controls/Resources.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QPushButton>

#include <cmath>

void SetCrControlFont(QWidget& Control)
{
    QFont font(InstalledFontFamily(QStringLiteral("Verdana")));
    font.setPointSize(8);
    Control.setFont(font);
}

// The 6 extra pixels are the three-pixel state frame at the top and again at the bottom.
int CrEditHeight(const QFont& Font) { return QFontMetrics(Font).height() + 6; }

// Covers the codes 0 to 31 and 127, so Backspace (8), Enter (13), Escape (27) and Ctrl+letter
// combinations all count as control keys.
bool IsControlKey(QChar Key) { return Key.unicode() < 32 || Key.unicode() == 127; }

namespace {

// Plain ASCII on purpose: QChar::isDigit would also let digits of other scripts through.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The character of a key press that typing would insert; a null character
// for keys that insert nothing (arrows, function keys).
// Ctrl with a letter is the control character a keyboard types for it
// (Ctrl+A is 1), whatever text the event carries: the filters let control
// characters through, so selecting all or copying is never refused as a
// letter. Ctrl+Alt is AltGr on some keyboards and keeps its character.
QChar typedChar(const QKeyEvent* e)
{
    const QString t = e->text();
    if (t.isEmpty())
        return QChar();
    const Qt::KeyboardModifiers m = e->modifiers();
    const char16_t c = t[0].unicode();
    // Masking with 0x1f folds both cases to one code: 'c' (99) and 'C' (67) both give 3.
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && c < 128 && QChar::isLetter(c))
        return QChar(char16_t(c & 0x1f));
    return t[0];
}

void setTextColor(QWidget& Control, const QColor& Color)
{
    // An invalid colour changes nothing, and an unchanged one skips setPalette, which would send a
    // needless palette change and repaint.
    if (!Color.isValid() || Control.palette().color(QPalette::Active, QPalette::Text) == Color)
        return;
    QPalette p = Control.palette();
    p.setColor(QPalette::Text, Color);
    Control.setPalette(p);
}

} // namespace

// Opening a context menu or switching to another window takes the focus only for a while. The
// edits then neither reformat nor validate, so half-typed text is still there when the user
// returns.
bool LeavesTheControl(const QFocusEvent* e)
{
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

// --- TcrCustomEdit -----------------------------------------------------------

TcrCustomEdit::TcrCustomEdit(QWidget* Parent) : TcrStateControl<QLineEdit>(Parent)
{
    SetCrControlFont(*this);
    // The state frame takes the outer three pixels; the text sits inside it.
    setFrame(false);
    setTextMargins(2, 0, 2, 0);
    setAutoFillBackground(true);
    // Must follow SetCrControlFont, as the height is computed from the font in force.
    resize(121, CrEditHeight(font()));
    UpdateStateColor();
}

void SetEditAlignment(QLineEdit& Edit, Qt::Alignment Value)
{
    // Only the horizontal part of Value is used; the text stays centred vertically whatever the
    // caller passes.
    Edit.setAlignment((Value & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    Edit.update();
}

void TcrCustomEdit::SetAlignment(Qt::Alignment Value) { SetEditAlignment(*this, Value); }

bool TcrCustomEdit::KeyAccepted(QChar Key)
{
    // Comes before the filter, so a kfCustom handler is never asked about control characters and
    // cannot block Backspace or copying.
    if (IsControlKey(Key))
        return true;
    switch (FKeyboardFilter) {
    case kfNone:
        return true;
    case kfNumInteger:
        return isAsciiDigit(Key);
    case kfNumFloat:
        return isAsciiDigit(Key) ||
               (Key == FormatSettings().DecimalSeparator && !text().contains(FormatSettings().DecimalSeparator));
    case kfAtoZ:
        return isAsciiLetter(Key);
    case kfCustom: {
        // Starts as true, so kfCustom without a handler accepts every key.
        bool accept = true;
        if (OnKeyboardFilter)
            OnKeyboardFilter(this, Key, accept);
        return accept;
    }
    }
    return true;
}

// Works out the text as it would be after the key, without changing the edit: with "2" selected in
// "125", the key 7 gives "175". The numeric edit judges this whole text instead of the single
// character.
QString TcrCustomEdit::CandidateText(QChar Key) const
{
    QString t = text();
    if (hasSelectedText())
        t.replace(selectionStart(), selectedText().size(), Key);
    else
        t.insert(cursorPosition(), Key);
    return t;
}

// Returns whether the key may go on to the line edit. On false the beep has already sounded, so
// callers only have to drop the key.
bool TcrCustomEdit::KeyPress(QChar Key)
{
    // A read-only line edit ignores typing by itself; passing the key on avoids a beep.
    if (isReadOnly())
        return true;
    // Selected characters are about to be replaced and do not count. With a limit of 5, "12345"
    // with two characters selected gives 5 - 2 + 1 = 4 and passes; with none selected it gives 6
    // and is refused. A limit of 0 means no limit.
    const bool tooLong = FMaxLength > 0 && !IsControlKey(Key) &&
                         text().size() - selectedText().size() + 1 > FMaxLength;
    if (KeyAccepted(Key) && !tooLong)
        return true;
    SystemBeep();
    return false;
}

void TcrCustomEdit::keyPressEvent(QKeyEvent* e)
{
    const QChar key = typedChar(e);
    if (!key.isNull() && !IsControlKey(key) && !KeyPress(key)) {
        // Accepting the refused key keeps it from travelling on to the parent widget.
        e->accept();
        return;
    }
    TcrStateControl<QLineEdit>::keyPressEvent(e);
}

void TcrCustomEdit::changeEvent(QEvent* e)
{
    TcrStateControl<QLineEdit>::changeEvent(e);
    // A new font changes the height but keeps the width. The read-only change is handed to a
    // virtual hook, through which edits with embedded buttons can react.
    if (e->type() == QEvent::FontChange)
        resize(width(), CrEditHeight(font()));
    else if (e->type() == QEvent::ReadOnlyChange)
        ReadOnlyChanged();
}

void TcrCustomEdit::paintEvent(QPaintEvent* e)
{
    ApplyStateColor();
    TcrStateControl<QLineEdit>::paintEvent(e);
    QPainter painter(this);
    DrawStateFrame(painter, rect());
}

// --- TcrNumericEdit ----------------------------------------------------------

TcrNumericEdit::TcrNumericEdit(QWidget* Parent) : TcrCustomEdit(Parent), FValue(0.0)
{
    SetAlignment(Qt::AlignRight);
    // Has to be stored before ShowValue runs: this is the colour the text returns to after being
    // red.
    FFontColor = palette().color(QPalette::Active, QPalette::Text);
    ShowValue();
}

namespace {

// Rounded to Decimals places, halves to even as the run time's Round.
double roundTo(double Value, int Decimals)
{
    const double scale = std::pow(10.0, Decimals);
    const double scaled = Value * scale;
    // Near 9e15 a double has no binary places left for a fraction, so rounding could gain nothing;
    // the test also catches a product that overflowed to infinity. Below that, 0.125 at 2 decimals
    // becomes 12.5, then 12, then 0.12.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e15)
        return Value;
    return std::nearbyint(scaled) / scale;
}

// Tests single characters, not their arrangement: "1e+-" passes here and is left to the parser.
bool isFloatCharacter(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == u'+' || c == u'-' || isAsciiDigit(c) || c == u'E' || c == u'e' ||
           c == u',' || c == u'.';
}

// The whole part of a number value, in 64 bits.
qint64 wholePart(const QVariant& Value)
{
    // The fraction is cut, not rounded (-3.7 gives -3). The bounds lie just inside the 64-bit
    // range, because converting a larger double to qint64 is undefined.
    if (Value.metaType().id() == QMetaType::Double || Value.metaType().id() == QMetaType::Float) {
        const double d = std::trunc(Value.toDouble());
        if (d >= 9.2e18)
            return INT64_MAX;
        if (d <= -9.2e18)
            return INT64_MIN;
        return qint64(d);
    }
    return Value.toLongLong();
}

// Parses twice with different defaults. Readable text gives the same number both times, while
// unreadable text gives back the defaults 0 and 1, which differ.
bool isWholeNumber(const QString& Text, bool SixtyFour)
{
    if (SixtyFour)
        return StrToInt64DefDec(Text, 0) == StrToInt64DefDec(Text, 1);
    return StrToIntDefDec(Text, 0) == StrToIntDefDec(Text, 1);
}

} // namespace

// An empty result means unreadable, and only ntFloat can give it, for a character no number
// contains. The integer types read bad text as 0. The result is not clamped; callers pass it
// through Clamp.
QVariant TcrNumericEdit::ParseText(const QString& Text) const
{
    switch (FNumberType) {
    case ntFloat: {
        const QChar separator = FormatSettings().DecimalSeparator;
        QString normal;
        for (const QChar c : Text) {
            // Both the blank of our display and the Czech no-break grouping
            // space are skipped, so every text the program writes reads back.
            if (c == u' ' || c == QChar(0x00A0))
                continue;
            if (!isFloatCharacter(c))
                return QVariant();
            // Comma and point both become the current separator, so with a comma set "1 234.5" is
            // parsed as "1234,5".
            normal += (c == u',' || c == u'.') ? separator : c;
        }
        double v = 0;
        // Text made of permitted characters that still does not parse, such as an empty one,
        // counts as 0 and not as unreadable.
        if (!TryTextToFloat(normal, v, separator))
            v = 0;
        return roundTo(v, FDecimal);
    }
    case ntInteger:
        return int(StrToIntDefDec(Text, 0));
    case ntInt64:
        return qint64(StrToInt64DefDec(Text, 0));
    }
    return QVariant();
}

// An empty limit leaves that side open, and an empty value stays empty so that unreadable text is
// not turned into a limit. Past a limit the result is the limit's own variant, type included.
QVariant TcrNumericEdit::Clamp(const QVariant& Value) const
{
    if (VarIsEmpty(Value))
        return QVariant();
    if (!VarIsEmpty(FMinValue) && VarCompareValue(Value, FMinValue) < 0)
        return FMinValue;
    if (!VarIsEmpty(FMaxValue) && VarCompareValue(Value, FMaxValue) > 0)
        return FMaxValue;
    return Value;
}

// Writes FValue into the text and restores the normal colour. It does not read the text, so
// callers must have set FValue first.
void TcrNumericEdit::ShowValue()
{
    if (VarIsEmpty(FValue)) {
        // The unreadable text stays for the user to mend; red says so.
        if (!hasFocus())
            setTextColor(*this, QColor(Qt::red));
        return;
    }
    setTextColor(*this, FFontColor);
    if (FNumberType == ntFloat) {
        // Works on a copy, so the blank as grouping character stays local to this edit. ParseText
        // skips that blank again when the text is read.
        TFormatSettings fs = FormatSettings();
        fs.ThousandSeparator = QLatin1Char(' ');
        // A double carries 15 reliable decimal digits; the exponent format instead takes its
        // number of digits from FDecimal.
        const int precision = FDisplayFormat == ffExponent ? FDecimal : 15;
        setText(FloatToStrF(VarToFloat(FValue), FDisplayFormat, precision, FDecimal, fs));
    } else {
        setText(QString::number(wholePart(FValue)));
    }
}

// Reads the text each time, so it reflects typing not yet committed. The text is left alone: with
// a maximum of 100 and "250" typed, this returns 100 while the edit shows 250 until focus leaves.
QVariant TcrNumericEdit::Value()
{
    FValue = Clamp(ParseText(text()));
    return FValue;
}

// Takes empty, a string or a number. Anything else throws before FValue or the text is touched. An
// empty value leaves the shown text in place, and ShowValue marks it red when the edit has no
// focus.
void TcrNumericEdit::SetValue(const QVariant& Value)
{
    QVariant v;
    if (VarIsEmpty(Value)) {
        v = QVariant();
    } else if (Value.metaType().id() == QMetaType::QString) {
        const QString text = Value.toString();
        switch (FNumberType) {
        case ntFloat: {
            double d = 0;
            // An unreadable string counts as 0 here, even one with foreign characters that
            // ParseText would report as unreadable.
            if (!TryTextToFloat(text, d, FormatSettings().DecimalSeparator))
                d = 0;
            v = d;
            break;
        }
        case ntInteger:
            v = int(StrToIntDefDec(text, 0));
            break;
        case ntInt64:
            v = qint64(StrToInt64DefDec(text, 0));
            break;
        }
    } else if (VarIsNumeric(Value)) {
        v = Value;
    } else {
        throw Exception(QStringLiteral("Value must be a number or Null"));
    }
    FValue = Clamp(v);
    ShowValue();
}

// All checks come before the assignment, so a throw leaves the old limit in force. To move the
// range 0..10 to 20..30, set the maximum first: a minimum of 20 would be above the old maximum of
// 10 and throw.
void TcrNumericEdit::SetMinValue(const QVariant& Value)
{
    if (VarIsEmpty(Value) && VarIsEmpty(FMinValue))
        return;
    if (!VarIsEmpty(Value) && !VarIsNumeric(Value))
        throw Exception(QStringLiteral("MinValue must be a number or Null"));
    if (!VarIsEmpty(FMinValue) && VarSameValue(Value, FMinValue))
        return;
    if (!VarIsEmpty(Value) && !VarIsEmpty(FMaxValue) && VarCompareValue(Value, FMaxValue) > 0)
        throw Exception(QStringLiteral("MinValue must be <= MaxValue"));
    FMinValue = VarIsEmpty(Value) ? QVariant() : Value;
    // Applies the new limit to what is in the edit now: with "5" shown and a new minimum of 10,
    // the text becomes 10.
    FValue = Clamp(ParseText(text()));
    ShowValue();
}

// Mirrors SetMinValue. When moving the range down, set the minimum first, or the new maximum falls
// below it and throws.
void TcrNumericEdit::SetMaxValue(const QVariant& Value)
{
    if (VarIsEmpty(Value) && VarIsEmpty(FMaxValue))
        return;
    if (!VarIsEmpty(Value) && !VarIsNumeric(Value))
        throw Exception(QStringLiteral("MaxValue must be a number or Null"));
    if (!VarIsEmpty(FMaxValue) && VarSameValue(Value, FMaxValue))
        return;
    if (!VarIsEmpty(Value) && !VarIsEmpty(FMinValue) && VarCompareValue(Value, FMinValue) < 0)
        throw Exception(QStringLiteral("MaxValue must be >= MinValue"));
    FMaxValue = VarIsEmpty(Value) ? QVariant() : Value;
    FValue = Clamp(ParseText(text()));
    ShowValue();
}

void TcrNumericEdit::SetDisplayFormat(TFloatFormat Value)
{
    if (Value == ffCurrency)
        throw Exception(QStringLiteral("Not yet supported."));
    if (Value == FDisplayFormat)
        return;
    FDisplayFormat = Value;
    ShowValue();
}

void TcrNumericEdit::SetDecimal(int Value)
{
    if (Value < 0 || Value > 18)
        throw ERangeError(QStringLiteral("Range check error"));
    if (Value == FDecimal)
        return;
    // Only the display is redone here; FValue keeps its digits until the text is next parsed,
    // which rounds to FDecimal.
    FDecimal = Value;
    ShowValue();
}

void TcrNumericEdit::SetNumberType(TNumberType Value)
{
    if (Value == FNumberType)
        return;
    // Set before ShowValue, which chooses the format by it. A float value of 3.7 switched to an
    // integer type is shown as 3.
    FNumberType = Value;
    ShowValue();
}

int TcrNumericEdit::AsInteger()
{
    const QVariant v = Value();
    // Unreadable text gives 0, the same as a real zero; IsValid tells the two apart.
    return VarIsEmpty(v) ? 0 : int(VarToInt64(v, INT32_MIN, INT32_MAX, "Integer"));
}

qint64 TcrNumericEdit::AsInt64()
{
    const QVariant v = Value();
    return VarIsEmpty(v) ? 0 : VarToInt64(v);
}

double TcrNumericEdit::AsDouble()
{
    const QVariant v = Value();
    return VarIsEmpty(v) ? 0.0 : VarToFloat(v);
}

// Goes through Value, so asking also refreshes FValue. For the integer types it holds for any
// text, since bad text reads as 0.
bool TcrNumericEdit::IsValid() { return !VarIsEmpty(Value()); }

void TcrNumericEdit::SetText(const QString& Text)
{
    // The raw text goes in first because ShowValue leaves unreadable text as it is; a readable one
    // is then rewritten in its clamped, formatted form.
    setText(Text);
    FValue = Clamp(ParseText(Text));
    ShowValue();
}

void TcrNumericEdit::SetFontColor(const QColor& Color)
{
    FFontColor = Color;
    setTextColor(*this, Color);
}

// Replaces the base filter completely: FKeyboardFilter and its handler are not consulted. A float
// is checked by characters alone, so passing states such as "1e" can be typed; an integer must
// read as a whole number after each key.
bool TcrNumericEdit::KeyAccepted(QChar Key)
{
    if (IsControlKey(Key))
        return true;
    const QString candidate = CandidateText(Key);
    if (FNumberType == ntFloat) {
        for (const QChar c : candidate)
            if (!isFloatCharacter(c))
                return false;
        return true;
    }
    // A sign alone starts a number that may be negative; it reads 0 until a
    // digit follows.
    if ((candidate == QLatin1String("-") || candidate == QLatin1String("+")) &&
        (VarIsEmpty(FMinValue) || VarToFloat(FMinValue) < 0))
        return true;
    return isWholeNumber(candidate, FNumberType == ntInt64);
}

void TcrNumericEdit::focusInEvent(QFocusEvent* e)
{
    // Takes away the red of unreadable text while the user mends it.
    setTextColor(*this, FFontColor);
    TcrCustomEdit::focusInEvent(e);
}

void TcrNumericEdit::focusOutEvent(QFocusEvent* e)
{
    // The base class comes first, so the edit counts as unfocused when ShowValue decides about
    // red.
    TcrCustomEdit::focusOutEvent(e);
    if (!LeavesTheControl(e))
        return;
    FValue = Clamp(ParseText(text()));
    ShowValue();
}

// --- TcrCustomMaskEdit -------------------------------------------------------

TcrCustomMaskEdit::TcrCustomMaskEdit(QWidget* Parent) : TcrCustomEdit(Parent) {}

void TcrCustomMaskEdit::ValidateEdit()
{
    // A handler replaces the built-in mask check altogether and reports bad input by throwing, as
    // this method does.
    if (OnValidate) {
        OnValidate(this);
        return;
    }
    if (!IsValid())
        throw EDBEditError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
}

// Returns the index of the first required position still blank, or 0 when there is none. With the
// mask "99-99;_" and "1_-__" shown, position 0 holds 1 and position 1 is the blank, so the result
// is 1.
int TcrCustomMaskEdit::FirstOffendingPosition() const
{
    // Walk the mask: every mask character takes one position of the text,
    // the upper-case ones must be filled.
    const QString mask = inputMask().section(QLatin1Char(';'), 0, 0);
    // The displayed text contains the blanks and literals, which keeps its indices in step with
    // the mask; text() would drop the blanks.
    const QString shown = displayText();
    const QString blankPart = inputMask().section(QLatin1Char(';'), 1);
    const QChar blank = blankPart.isEmpty() ? QLatin1Char(' ') : blankPart[0];
    int pos = 0;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar m = mask[i];
        // These characters steer the mask and take up no position in the text.
        if (m == u'<' || m == u'>' || m == u'!' || m == u'[' || m == u']' || m == u'{' || m == u'}')
            continue;
        if (m == u'\\') {
            // Skips the escaped character as well: the pair stands for one literal, hence one
            // position.
            ++i;
            ++pos;
            continue;
        }
        const bool required = QStringLiteral("ANX9DHB").contains(m);
        if (required && (pos >= shown.size() || shown[pos] == blank))
            return pos;
        ++pos;
    }
    return 0;
}

bool TcrCustomMaskEdit::IsValid()
{
    if (inputMask().isEmpty() || hasAcceptableInput())
        return true;
    // A failed check also moves the cursor to the first gap, so this is more than a query.
    setCursorPosition(FirstOffendingPosition());
    return false;
}

void TcrCustomMaskEdit::focusOutEvent(QFocusEvent* e)
{
    TcrCustomEdit::focusOutEvent(e);
    // Text the user has not edited is not checked, so tabbing through an incomplete field stays
    // silent.
    if (!LeavesTheControl(e) || !isModified())
        return;
    // An exception must not cross Qt's event loop: an incomplete text beeps.
    try {
        ValidateEdit();
    } catch (const Exception&) {
        SystemBeep();
    }
}

// --- TcrMemo -----------------------------------------------------------------

bool ClickDialogCancel(QWidget* Control)
{
    // Returns false outside a dialog, which tells the caller to treat the key as an ordinary one.
    QDialog* dialog = Control ? qobject_cast<QDialog*>(Control->window()) : nullptr;
    if (!dialog)
        return false;
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::RejectRole && button->isEnabled() &&
                button->isVisibleTo(dialog)) {
                // Clicking the button instead of rejecting directly runs whatever is connected to
                // it. Hidden or disabled buttons are passed over, and with none left the dialog is
                // rejected below.
                button->click();
                return true;
            }
    dialog->reject();
    return true;
}

TcrMemo::TcrMemo(QWidget* Parent) : TcrStateControl<QPlainTextEdit>(Parent)
{
    SetCrControlFont(*this);
    setFrameStyle(QFrame::NoFrame);
    // The state frame takes the outer three pixels.
    setViewportMargins(3, 3, 3, 3);
    UpdateStateColor();
}

bool TcrMemo::event(QEvent* e)
{
    // In a scroll area paintEvent serves the viewport. The paint of the outer widget, where the
    // frame margin lies, arrives here.
    if (e->type() != QEvent::Paint)
        return TcrStateControl<QPlainTextEdit>::event(e);
    ApplyStateColor();
    const bool done = TcrStateControl<QPlainTextEdit>::event(e);
    QPainter painter(this);
    DrawStateFrame(painter, rect());
    return done;
}

void TcrMemo::keyPressEvent(QKeyEvent* e)
{
    const bool dialogKey = e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && ClickDialogCancel(this);
    TcrStateControl<QPlainTextEdit>::keyPressEvent(e);
    // The text edit leaves Escape unaccepted, and it would then reach the dialog and reject it a
    // second time.
    if (dialogKey)
        e->accept();
}

// --- TFlatExtEdit, TPlusEdit -------------------------------------------------

namespace ExtEdits {

TFlatExtEdit::TFlatExtEdit(QWidget* Parent) : QLineEdit(Parent) {}

// Going flat also sets the height to 19; going back restores frame and margins but not the former
// height.
void TFlatExtEdit::SetFlat(bool Value)
{
    FFlat = Value;
    setFrame(!Value);
    setTextMargins(Value ? 2 : 0, 0, Value ? 2 : 0, 0);
    if (Value)
        resize(width(), 19);
    update();
}

void TFlatExtEdit::SetColor(const QColor& Value)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, Value);
    setPalette(p);
}

void TFlatExtEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (!FFlat)
        return;
    QPainter painter(this);
    const QColor face = TColorToQColor(clBtnFace);
    const QRect r = rect();
    if (Hot()) {
        // A sunken one-pixel edge with a button-face frame inside.
        painter.setPen(TColorToQColor(clBtnShadow));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(TColorToQColor(clBtnHighlight));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(face);
        // A rectangle drawn with a one-pixel pen reaches one pixel beyond its width and height.
        // For an edit of 100 x 19 this covers 1 to 98 across and 1 to 17 down, just inside the
        // outer edge.
        painter.drawRect(r.adjusted(1, 1, -2, -2));
    } else {
        painter.setPen(face);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(TColorToQColor(clWindow));
        painter.drawRect(r.adjusted(1, 1, -2, -2));
    }
}

void TFlatExtEdit::enterEvent(QEnterEvent* e)
{
    FMouseInControl = true;
    QLineEdit::enterEvent(e);
    update();
}

void TFlatExtEdit::leaveEvent(QEvent* e)
{
    FMouseInControl = false;
    QLineEdit::leaveEvent(e);
    update();
}

void TFlatExtEdit::focusInEvent(QFocusEvent* e)
{
    FFocused = true;
    QLineEdit::focusInEvent(e);
    update();
}

void TFlatExtEdit::focusOutEvent(QFocusEvent* e)
{
    FFocused = false;
    QLineEdit::focusOutEvent(e);
    update();
}

void TFlatExtEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() != QEvent::EnabledChange)
        return;
    if (!isEnabled()) {
        // Both states are saved before they are overwritten below. A colour or read-only state set
        // while the edit is disabled is lost, because enabling brings back the saved ones.
        FSavedColor = Color();
        FSavedReadOnly = isReadOnly();
        FDisabledSaved = true;
        SetColor(TColorToQColor(clBtnFace));
        setReadOnly(true);
    } else if (FDisabledSaved) {
        FDisabledSaved = false;
        SetColor(FSavedColor);
        setReadOnly(FSavedReadOnly);
    }
}

TPlusEdit::TPlusEdit(QWidget* Parent) : TFlatExtEdit(Parent) {}

TPlusEdit::~TPlusEdit()
{
    // Only while the editor is disabled is style() the edit's own caret-hiding style. Otherwise it
    // is the application's shared one, which must not be deleted. setStyle takes no ownership, so
    // the deletion has to happen here.
    if (!FEditorEnabled) {
        QStyle* own = style();
        setStyle(nullptr);
        delete own;
    }
}

void TPlusEdit::SetAlignment(Qt::Alignment Value) { SetEditAlignment(*this, Value); }

namespace {

// The line edit draws its caret as wide as the style says: zero hides it.
class TNoCaretStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override
    {
        return Metric == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
};

} // namespace

// Changes the mouse cursor and the caret only; which keys are taken remains with FKeyboardFilter.
void TPlusEdit::SetEditorEnabled(bool Value)
{
    // More than a shortcut: a second call with true would delete the application's style, and a
    // second with false would leak the first caret style.
    if (FEditorEnabled == Value)
        return;
    FEditorEnabled = Value;
    setCursor(Value ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (Value) {
        QStyle* own = style();
        // Detaches the style before deleting it, so the widget never refers to a destroyed one.
        setStyle(nullptr);
        delete own;
    } else {
        setStyle(new TNoCaretStyle);
    }
}

bool TPlusEdit::KeyAccepted(QChar Key) const
{
    // Enter and Escape pass under every filter, even kfAll.
    if (Key.unicode() == 13 || Key.unicode() == 27)
        return true;
    switch (FKeyboardFilter) {
    case kfNone:
        return true;
    case kfNumeric:
        return IsControlKey(Key) || Key == u'+' || Key == u'-' || isAsciiDigit(Key) ||
               Key == FormatSettings().DecimalSeparator;
    case kfAlphabetic:
        return IsControlKey(Key) || isAsciiLetter(Key);
    case kfAll:
        // Refuses control characters too, such as Backspace (8). Arrow keys still work, because
        // typedChar gives a null character for them and the filter is not asked.
        return false;
    }
    return true;
}

void TPlusEdit::keyPressEvent(QKeyEvent* e)
{
    const QChar key = typedChar(e);
    // Unlike TcrCustomEdit, this also asks the filter about control characters, so each filter has
    // to let them through itself.
    if (!key.isNull() && !KeyAccepted(key)) {
        SystemBeep();
        e->accept();
        return;
    }
    TFlatExtEdit::keyPressEvent(e);
}

void TPlusEdit::enterEvent(QEnterEvent* e)
{
    TFlatExtEdit::enterEvent(e);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TPlusEdit::leaveEvent(QEvent* e)
{
    TFlatExtEdit::leaveEvent(e);
    if (OnMouseExit)
        OnMouseExit(this);
}

void TPlusEdit::focusInEvent(QFocusEvent* e)
{
    TFlatExtEdit::focusInEvent(e);
    if (!FChangeColorOnFocus)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Text, TColorToQColor(clHighlightText));
    p.setColor(QPalette::Base, TColorToQColor(clHighlight));
    setPalette(p);
}

void TPlusEdit::focusOutEvent(QFocusEvent* e)
{
    TFlatExtEdit::focusOutEvent(e);
    if (!FChangeColorOnFocus)
        return;
    // Returns to the system window colours, not to those the edit had before it got the focus.
    QPalette p = palette();
    p.setColor(QPalette::Text, TColorToQColor(clWindowText));
    p.setColor(QPalette::Base, TColorToQColor(clWindow));
    setPalette(p);
}

} // namespace ExtEdits

// --- check box and radio button ---------------------------------------------

TcrCheckBox::TcrCheckBox(QWidget* Parent) : QCheckBox(Parent) { SetCrControlFont(*this); }

TcrCheckBox::TcrCheckBox(const QString& Caption, QWidget* Parent) : QCheckBox(Caption, Parent)
{
    SetCrControlFont(*this);
}

TcrRadioButton::TcrRadioButton(QWidget* Parent) : QRadioButton(Parent) { SetCrControlFont(*this); }

TcrRadioButton::TcrRadioButton(const QString& Caption, QWidget* Parent) : QRadioButton(Caption, Parent)
{
    SetCrControlFont(*this);
}
