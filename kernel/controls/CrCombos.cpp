/*
 * Paints and drives the flat controls with a button at their right edge: a combo box, a spin edit,
 * a plain button edit and a date edit with a calendar. The combo box draws its button itself,
 * while the edits hold small button widgets whose OnClick leads back into the edit. A resize
 * places those buttons again and sets text margins that keep the text clear of them. Read-only
 * edits block the buttons' clicks, and stepping and dropping down test the state again because
 * keys lead there too.
 */
#include "kernel/controls/CrCombos.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyledItemDelegate>

#include <cmath>
#include <limits>

namespace {

QColor rgb(TColor Color) { return TColorToQColor(Color); }

// A 1-pixel frame just inside Rect.
void frameRect(QPainter& Painter, const QRect& Rect, const QColor& Color)
{
    // Filled strips cover exactly the border pixels of Rect, whatever pen the painter has.
    Painter.fillRect(QRect(Rect.left(), Rect.top(), Rect.width(), 1), Color);
    Painter.fillRect(QRect(Rect.left(), Rect.bottom(), Rect.width(), 1), Color);
    Painter.fillRect(QRect(Rect.left(), Rect.top(), 1, Rect.height()), Color);
    Painter.fillRect(QRect(Rect.right(), Rect.top(), 1, Rect.height()), Color);
}

bool isDialogKey(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape;
}

// The keys of an edit whose text changes only through its button unless the
// user may type: Enter and Escape go on to the dialog's buttons, and without
// AllowUserInput every typed character and Delete are dropped. True when the
// key was dealt with here.
bool buttonEditKey(QKeyEvent* e, bool AllowUserInput)
{
    if (isDialogKey(e)) {
        // An ignored key travels on to the parent widget, which is how the dialog gets it. The
        // true result keeps the caller from passing it to the line edit as well.
        e->ignore();
        return true;
    }
    // Backspace brings a control character as its text and is dropped by the second test. Arrow
    // keys, Home and End bring no text, so the cursor can still be moved.
    if (!AllowUserInput && (e->key() == Qt::Key_Delete || !e->text().isEmpty())) {
        e->accept();
        return true;
    }
    return false;
}

// The context menu comes only where the user may type or the program gave one.
bool contextMenuAllowed(const QWidget& Edit, bool AllowUserInput)
{
    return AllowUserInput || Edit.contextMenuPolicy() != Qt::DefaultContextMenu;
}

// Every row of the list is the font's text height.
class TFixedHeightDelegate : public QStyledItemDelegate
{
public:
    TFixedHeightDelegate(TcrCustomComboBox* Combo) : QStyledItemDelegate(Combo), FCombo(Combo) {}
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // The width stays Qt's own. The fixed height must agree with DropDownListHeight, which
        // multiplies the same ItemHeight by the number of rows.
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FCombo->ItemHeight());
    }

private:
    TcrCustomComboBox* FCombo;
};

} // namespace

void DrawArrowTriangle(QPainter& Painter, QPoint Centre, TArrowDirection Direction, const QColor& Color)
{
    // Rows of 5, 3 and 1 pixels from the base to the tip.
    for (int i = 0; i < 3; ++i) {
        // half runs 2, 1, 0. For adDown around (10, 10) this fills x 8 to 12 at y 9, x 9 to 11 at
        // y 10 and x 10 at y 11.
        const int half = 2 - i;
        switch (Direction) {
        case adDown:
            Painter.fillRect(QRect(Centre.x() - half, Centre.y() - 1 + i, 2 * half + 1, 1), Color);
            break;
        case adUp:
            Painter.fillRect(QRect(Centre.x() - half, Centre.y() + 1 - i, 2 * half + 1, 1), Color);
            break;
        case adRight:
            Painter.fillRect(QRect(Centre.x() - 1 + i, Centre.y() - half, 1, 2 * half + 1), Color);
            break;
        case adLeft:
            Painter.fillRect(QRect(Centre.x() + 1 - i, Centre.y() - half, 1, 2 * half + 1), Color);
            break;
        }
    }
}

// --- TcrCustomComboBox -------------------------------------------------------

TcrCustomComboBox::TcrCustomComboBox(QWidget* Parent) : TcrStateControl<QComboBox>(Parent)
{
    // Qt no longer clears the background, so paintEvent has to cover the whole widget, which its
    // first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetCrControlFont(*this);
    setItemDelegate(new TFixedHeightDelegate(this));
    // Taken from the current font, so the font has to be set before this. Later font changes come
    // through changeEvent.
    setFixedHeight(CrEditHeight(font()));
    resize(145, height());
    UpdateStateColor();
}

void TcrCustomComboBox::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    if (lineEdit())
        lineEdit()->setReadOnly(Value);
    UpdateStateColor();
}

// With a width of 145 and, say, an FButtonWidth of 17 this covers x 127 to 144, while the state
// frame covers 0 to 127.
QRect TcrCustomComboBox::ButtonRect() const
{
    // The button's frame line on the left sits one pixel further left than
    // the button and shares the column with the right line of the state frame.
    return QRect(width() - FButtonWidth - 1, 0, FButtonWidth + 1, height());
}

int TcrCustomComboBox::ItemHeight() const { return QFontMetrics(font()).height(); }

int TcrCustomComboBox::DropDownListHeight() const
{
    // Five items of 16 pixels give 84 when at least five may show. An empty list would give 4 and
    // gets 10 instead.
    const int h = ItemHeight() * std::min(maxVisibleItems(), count()) + 4;
    return h <= 4 ? 10 : h;
}

void TcrCustomComboBox::showPopup()
{
    if (FReadOnly) {
        // The value cannot change: a list that opens anyway closes at once.
        if (view()->isVisible())
            QComboBox::hidePopup();
        return;
    }
    // Set before the list opens, so that the box is painted with the arrow up and without its
    // selection and focus marks.
    FDroppedDown = true;
    update();
    QComboBox::showPopup();
    // Qt sizes the popup while showing it, so our height can only be set afterwards.
    if (QWidget* list = view()->parentWidget(); list && list->isVisible())
        list->resize(list->width(), DropDownListHeight());
    // Qt opens no list for a box without items. No hidePopup would follow then, and the arrow
    // would stay up.
    if (!view()->isVisible()) {
        FDroppedDown = false;
        update();
    }
}

// Qt also comes through here when it closes the list itself, so the flag is reset however the list
// goes away.
void TcrCustomComboBox::hidePopup()
{
    QComboBox::hidePopup();
    FDroppedDown = false;
    update();
}

void TcrCustomComboBox::placeLineEdit()
{
    if (QLineEdit* edit = lineEdit()) {
        // Starting at 3 keeps the edit clear of the three frame lines. Qt places the line edit by
        // its style, so the position is checked on resize and again on paint; comparing first
        // avoids needless geometry changes while painting.
        const QRect r(3, 3, width() - FButtonWidth - 8, height() - 6);
        if (edit->geometry() != r)
            edit->setGeometry(r);
    }
}

void TcrCustomComboBox::resizeEvent(QResizeEvent* e)
{
    TcrStateControl<QComboBox>::resizeEvent(e);
    placeLineEdit();
}

void TcrCustomComboBox::changeEvent(QEvent* e)
{
    TcrStateControl<QComboBox>::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        setFixedHeight(CrEditHeight(font()));
}

void TcrCustomComboBox::paintEvent(QPaintEvent*)
{
    ApplyStateColor();
    placeLineEdit();
    QPainter painter(this);
    const int w = width(), h = height();
    const QColor back = rgb(StateColor());
    painter.fillRect(rect(), back);

    // An editable box shows its text in the line edit, so only the other kind paints it here.
    if (!isEditable()) {
        // The selection area with the current item.
        const QRect area(QPoint(2, 3), QPoint(w - FButtonWidth - 3 - 1, h - 3 - 1));
        const bool selected = hasFocus() && !FDroppedDown && currentIndex() >= 0;
        painter.fillRect(area, selected ? palette().color(QPalette::Highlight) : back);
        QColor textColor = selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text);
        // Comes after the choice above, so that grey wins in a disabled box.
        if (!isEnabled())
            textColor = rgb(clGrayText);
        painter.setPen(textColor);
        painter.setFont(font());
        painter.drawText(area.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         currentText());
        if (hasFocus() && !FDroppedDown) {
            QPen pen(textColor, 1, Qt::DotLine);
            painter.setPen(pen);
            // The last adjustment makes up for drawRect reaching one pixel beyond its width and
            // height; the dots end exactly on the second corner point.
            painter.drawRect(QRect(QPoint(3, 3), QPoint(w - FButtonWidth - 2 - 1, h - 3 - 1)).adjusted(0, 0, -1, -1));
        }
    }

    DrawStateFrame(painter, QRect(0, 0, w - FButtonWidth, h));

    // Painted after the state frame, because the two share a column and the button's line has to
    // win there.
    const QRect button = ButtonRect();
    painter.fillRect(button, rgb(ColorProfile.ButtonColor));
    frameRect(painter, button, rgb(ColorProfile.FrameColor));
    const QPoint centre(button.left() + button.width() / 2, h / 2);
    const TArrowDirection direction = FDroppedDown ? adUp : adDown;
    if (isEnabled()) {
        DrawArrowTriangle(painter, centre, direction, Qt::black);
    } else {
        // The white copy, one pixel down and to the right, must be drawn first: the grey arrow
        // then leaves only a light rim of it, which looks engraved.
        DrawArrowTriangle(painter, centre + QPoint(1, 1), direction, Qt::white);
        DrawArrowTriangle(painter, centre, direction, rgb(clGray));
    }
}

void TcrCustomComboBox::keyPressEvent(QKeyEvent* e)
{
    if (FReadOnly) {
        // These keys would change the item or the text. They are accepted without reaching the
        // base class, so the value stays and the parent does not get them either.
        switch (e->key()) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Delete:
        // Page keys move the selection as the arrows do.
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            e->accept();
            return;
        default:
            // A typed letter would otherwise select an item that begins with it.
            if (!e->text().isEmpty() && !IsControlKey(e->text()[0])) {
                e->accept();
                return;
            }
        }
    }
    TcrStateControl<QComboBox>::keyPressEvent(e);
}

void TcrCustomComboBox::mousePressEvent(QMouseEvent* e)
{
    if (FReadOnly && e->button() == Qt::LeftButton) {
        // The base class would open the list. Skipping it means that the focus has to be taken by
        // hand.
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    TcrStateControl<QComboBox>::mousePressEvent(e);
}

void TcrCustomComboBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt reports the second press of a double click through this event, so it needs the same guard
    // as a single press.
    if (FReadOnly && e->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    TcrStateControl<QComboBox>::mouseDoubleClickEvent(e);
}

void TcrCustomComboBox::wheelEvent(QWheelEvent* e)
{
    // The wheel would step through the items.
    if (FReadOnly) {
        // Ignored rather than accepted, so that a scrolling parent can use the wheel.
        e->ignore();
        return;
    }
    TcrStateControl<QComboBox>::wheelEvent(e);
}

// --- TcrInlineEditButton -----------------------------------------------------

TcrInlineEditButton::TcrInlineEditButton(QWidget* Parent) : QWidget(Parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click on the button leaves the focus, and with it the cursor, in the edit.
    setFocusPolicy(Qt::NoFocus);
    // Otherwise the button would inherit the text cursor of the edit it lies on.
    setCursor(Qt::ArrowCursor);
    resize(25, 25);
}

void TcrInlineEditButton::SetArrowDirection(TArrowDirection Value)
{
    FDirection = Value;
    update();
}

// Unlike disabling, this keeps the arrow black: the button merely stops looking pressed and
// calling OnClick.
void TcrInlineEditButton::SetClickAllowed(bool Value)
{
    FClickAllowed = Value;
    update();
}

void TcrInlineEditButton::Click()
{
    if (FClickAllowed && OnClick)
        OnClick();
}

void TcrInlineEditButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool pressed = FDown && isEnabled() && FClickAllowed;
    painter.fillRect(rect(), rgb(pressed ? ColorProfile.ButtonDownColor : ColorProfile.ButtonColor));
    frameRect(painter, rect(), rgb(ColorProfile.FrameColor));
    DrawArrowTriangle(painter, QPoint(width() / 2, height() / 2), FDirection,
                      isEnabled() ? QColor(Qt::black) : rgb(clGray));
}

void TcrInlineEditButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        FDown = true;
        update();
    }
    // An unaccepted press would go on to the edit beneath the button.
    e->accept();
}

void TcrInlineEditButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !FDown)
        return;
    // Cleared before Click, so that a handler which opens a window does not leave the button
    // looking pressed.
    FDown = false;
    update();
    // Dragging off the button before letting go cancels the click.
    if (rect().contains(e->position().toPoint()))
        Click();
}

void TcrInlineEditButton::enterEvent(QEnterEvent*)
{
    FMouseOver = true;
    update();
}

void TcrInlineEditButton::leaveEvent(QEvent*)
{
    FMouseOver = false;
    update();
}

bool IsDropDownKey(const QKeyEvent* e)
{
    return (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_F4;
}

// Leaves out the two outer pixels, where the coloured frame lines run. The third line has the
// background colour, so a button may cover it.
QRect EditClientRect(const QWidget& Edit) { return Edit.rect().adjusted(2, 2, -2, -2); }

// --- TcrSpinEdit -------------------------------------------------------------

TcrSpinEdit::TcrSpinEdit(QWidget* Parent) :
    TcrNumericEdit(Parent), FUpButton(new TcrInlineEditButton(this)), FDownButton(new TcrInlineEditButton(this))
{
    FUpButton->SetArrowDirection(adUp);
    FDownButton->SetArrowDirection(adDown);
    FUpButton->OnClick = [this] { StepUp(); };
    FDownButton->OnClick = [this] { StepDown(); };
    layoutButtons();
}

void TcrSpinEdit::layoutButtons()
{
    const QRect client = EditClientRect(*this);
    // An edit of 100 by 25 has a client area of 96 by 21 from (2, 2). h is 10 and x is 78, so the
    // buttons are 20 by 10 at y 2 and y 13. An odd height leaves one free row between them.
    const int h = client.height() / 2;
    const int x = client.left() + client.width() - 2 * h;
    FUpButton->setGeometry(x, client.top(), 2 * h, h);
    FDownButton->setGeometry(x, client.top() + client.height() - h, 2 * h, h);
    // The text ends 3 pixels left of the buttons.
    setTextMargins(2, 0, width() - x + 3 - 2, 0);
}

void TcrSpinEdit::resizeEvent(QResizeEvent* e)
{
    TcrNumericEdit::resizeEvent(e);
    layoutButtons();
}

void TcrSpinEdit::ReadOnlyChanged()
{
    FUpButton->SetClickAllowed(!isReadOnly());
    FDownButton->SetClickAllowed(!isReadOnly());
}

void TcrSpinEdit::Step(int Sign)
{
    if (isReadOnly())
        return;
    switch (NumberType()) {
    case ntFloat:
        SetValue(AsDouble() + Sign * FIncrement);
        break;
    case ntInteger: {
        // Worked out in 64 bits and then clamped, so 2147483647 plus 1 stays where it is instead
        // of turning negative. The increment is rounded first: 0.4 becomes 0 and does not step at
        // all.
        const qint64 v = qint64(AsInteger()) + Sign * qint64(std::nearbyint(FIncrement));
        SetValue(int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
        break;
    }
    case ntInt64: {
        const double step = std::nearbyint(FIncrement);
        // A double beyond the 64-bit range must not be cast, so huge steps are cut off first. The
        // lower limit is INT64_MIN + 1 because Sign may negate it, and INT64_MIN has no positive
        // counterpart.
        const qint64 inc = std::fabs(step) >= 9.2e18 ? (step < 0 ? INT64_MIN + 1 : INT64_MAX) : qint64(step);
        qint64 v = 0;
        // No wider type is used here to clamp in, so the addition reports the overflow itself. The
        // value then stops at the end it was moving towards: 5 below the maximum, a step of 10
        // gives the maximum.
        if (__builtin_add_overflow(AsInt64(), Sign * inc, &v))
            v = (Sign * inc > 0) ? INT64_MAX : INT64_MIN;
        SetValue(v);
        break;
    }
    }
}

void TcrSpinEdit::keyPressEvent(QKeyEvent* e)
{
    // Up and Down end here in every state, read-only included, and never reach the base class.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
        if (e->key() == Qt::Key_Up)
            StepUp();
        else
            StepDown();
        e->accept();
        return;
    }
    if (buttonEditKey(e, FAllowUserInput))
        return;
    TcrNumericEdit::keyPressEvent(e);
}

void TcrSpinEdit::contextMenuEvent(QContextMenuEvent* e)
{
    // The standard menu can paste and cut, which would change the text although typing is not
    // allowed.
    if (!contextMenuAllowed(*this, FAllowUserInput)) {
        e->accept();
        return;
    }
    TcrNumericEdit::contextMenuEvent(e);
}

// --- TcrCustomButtonEdit, TcrComboEdit ------------------------------------------

TcrCustomButtonEdit::TcrCustomButtonEdit(TArrowDirection Direction, QWidget* Parent) :
    TcrCustomEdit(Parent), FButton(new TcrInlineEditButton(this))
{
    FButton->SetArrowDirection(Direction);
    FButton->OnClick = [this] { ButtonClick(); };
    layoutButton();
}

void TcrCustomButtonEdit::SetEnabledButton(bool Value)
{
    FButton->setEnabled(Value);
    FButton->update();
}

void PlaceEditButton(QLineEdit& Edit, QWidget& Button)
{
    const QRect client = EditClientRect(Edit);
    // The button is a square as high as the client area. In an edit of 100 by 25 it is 21 by 21 at
    // x 77, and the right margin of 24 plus Qt's own 2 pixels ends the text at x 74, 3 pixels
    // before it.
    const int size = client.height();
    const int x = client.left() + client.width() - size;
    Button.setGeometry(x, client.top(), size, size);
    // The line edit keeps 2 pixels of its own inside the margin.
    Edit.setTextMargins(2, 0, Edit.width() - x + 3 - 2, 0);
}

void TcrCustomButtonEdit::layoutButton() { PlaceEditButton(*this, *FButton); }

void TcrCustomButtonEdit::resizeEvent(QResizeEvent* e)
{
    TcrCustomEdit::resizeEvent(e);
    layoutButton();
}

void TcrCustomButtonEdit::ReadOnlyChanged() { FButton->SetClickAllowed(!isReadOnly()); }

TcrComboEdit::TcrComboEdit(QWidget* Parent) : TcrCustomButtonEdit(adRight, Parent) {}

void TcrComboEdit::ButtonClick()
{
    // Without a handler the click does nothing.
    if (!isReadOnly() && OnButtonClick)
        OnButtonClick(this);
}

void TcrComboEdit::keyPressEvent(QKeyEvent* e)
{
    if (buttonEditKey(e, FAllowUserInput))
        return;
    TcrCustomButtonEdit::keyPressEvent(e);
}

void TcrComboEdit::contextMenuEvent(QContextMenuEvent* e)
{
    if (!contextMenuAllowed(*this, FAllowUserInput)) {
        e->accept();
        return;
    }
    TcrCustomButtonEdit::contextMenuEvent(e);
}

// --- TcrDateEdit -------------------------------------------------------------

TcrDateEdit::TcrDateEdit(QWidget* Parent) : TcrCustomButtonEdit(adDown, Parent) {}

// The calendar has no parent that would delete it. The pointer is still null when it was never
// opened, which delete allows.
TcrDateEdit::~TcrDateEdit() { delete FCalendar; }

// Reads the text rather than FDate, so a date being typed counts before the edit is left. Empty
// text is 0, meaning no date; text that is no date gives the last accepted one.
TDateTime TcrDateEdit::Date() const
{
    const QString text = this->text().trimmed();
    if (text.isEmpty())
        return 0;
    TDateTime value = 0;
    return TryStrToDate(text, value) ? DateOf(value) : FDate;
}

bool TcrDateEdit::ValidDate() const
{
    const QString text = this->text().trimmed();
    TDateTime value = 0;
    // Empty text is valid because it stands for no date.
    return text.isEmpty() || TryStrToDate(text, value);
}

void TcrDateEdit::SetDate(TDateTime Value)
{
    FDate = DateOf(Value);
    // Writes the text even when the date is unchanged, which is how acceptText puts back the old
    // date or tidies up a typed one.
    setText(FDate == 0 ? QString() : DateToStr(FDate));
}

// Judges single characters only; whether they make up a date is decided in acceptText.
bool TcrDateEdit::KeyAccepted(QChar Key)
{
    return IsControlKey(Key) || (Key.unicode() >= '0' && Key.unicode() <= '9') ||
           Key == FormatSettings().DateSeparator;
}

// Makes the typed text the stored date, on leaving the edit and before the calendar opens. Text
// that is no date is replaced by the last accepted date, with a beep.
void TcrDateEdit::acceptText()
{
    const QString text = this->text().trimmed();
    TDateTime value = 0;
    if (text.isEmpty()) {
        SetDate(0);
    } else if (TryStrToDate(text, value)) {
        SetDate(value);
    } else {
        SystemBeep();
        SetDate(FDate);
    }
}

void TcrDateEdit::focusOutEvent(QFocusEvent* e)
{
    TcrCustomButtonEdit::focusOutEvent(e);
    if (LeavesTheControl(e))
        acceptText();
}

void TcrDateEdit::keyPressEvent(QKeyEvent* e)
{
    if (IsDropDownKey(e)) {
        DropDown();
        e->accept();
        return;
    }
    TcrCustomButtonEdit::keyPressEvent(e);
}

void TcrDateEdit::DropDown()
{
    if (isReadOnly())
        return;
    // Settles typed text first, so that the calendar opens on the date just entered.
    acceptText();
    // Built on first use and kept for later ones. As a parentless popup it is a window of its own
    // that closes on a click outside it.
    if (!FCalendar) {
        FCalendar = new QCalendarWidget(nullptr);
        FCalendar->setWindowFlags(Qt::Popup);
        FCalendar->setFont(font());
        FCalendar->installEventFilter(this);
        // clicked covers the mouse and activated the Enter key. With the calendar as context both
        // connections end when it is deleted.
        QObject::connect(FCalendar, &QCalendarWidget::clicked, FCalendar, [this](QDate d) { pickDate(d); });
        QObject::connect(FCalendar, &QCalendarWidget::activated, FCalendar, [this](QDate d) { pickDate(d); });
    }
    // The :: is needed: a plain Date() would call the member, which gives this edit's own date.
    FCalendar->setSelectedDate(FDate != 0 ? DateTimeToQDate(FDate) : DateTimeToQDate(::Date()));
    FCalendar->adjustSize();
    // A top-level window is placed in screen coordinates, here directly below the edit's lower
    // left corner.
    FCalendar->move(mapToGlobal(QPoint(0, height())));
    FCalendar->show();
    FCalendar->setFocus(Qt::PopupFocusReason);
}

void TcrDateEdit::pickDate(const QDate& Value)
{
    SetDate(QDateToDateTime(Value));
    FCalendar->hide();
    setFocus(Qt::PopupFocusReason);
}

bool TcrDateEdit::eventFilter(QObject* Watched, QEvent* e)
{
    if (Watched == FCalendar && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        FCalendar->hide();
        // The key is used up here, so Escape closes only the calendar and the edit keeps its date.
        return true;
    }
    return TcrCustomButtonEdit::eventFilter(Watched, e);
}
