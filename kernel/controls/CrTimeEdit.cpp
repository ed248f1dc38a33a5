/*
 * Draws a small clock from two cell grids and couples it to a masked text field that holds a time
 * of day. The base grid keeps one selected cell and turns mouse points into cells, while the hour
 * and minute grids translate between that cell and a number. The field passes its time to the
 * clock in DropDown, and the clock hands its choice back through the OnAccept callbacks, ending in
 * acceptClock. The time itself lives in FTime: typed text reaches it only through ValidTime, which
 * runs when the focus leaves and when the clock opens.
 */
#include "kernel/controls/CrTimeEdit.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/Resources.h"

#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

QIcon TimeEditGlyph(const QString& Name)
{
    // The icons are kept for the life of the program. A name whose picture fails to load is stored
    // too, as an empty icon, so the load is tried once per name.
    static QHash<QString, QIcon> glyphs;
    auto it = glyphs.find(Name);
    if (it == glyphs.end()) {
        QImage image;
        it = glyphs.insert(Name, LoadResourceBitmap(Name, image) ? QIcon(QPixmap::fromImage(image)) : QIcon());
    }
    return *it;
}

// --- TcrClockGrid --------------------------------------------------------------

TcrClockGrid::TcrClockGrid(QWidget* Parent) : QWidget(Parent)
{
    // It takes the mouse but never the focus, and has no context menu.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TcrClockGrid::SetSize(int Cols, int Rows)
{
    FCols = Cols;
    FRows = Rows;
    // A grid that shrinks pulls the selection back inside it: going from 12 rows to 2, a selected
    // row 7 becomes row 1. The number behind the cell changes with that, so callers who want to
    // keep it must set it again.
    FCol = std::min(FCol, Cols - 1);
    FRow = std::min(FRow, Rows - 1);
    update();
}

void TcrClockGrid::SelectCell(int Col, int Row)
{
    FCol = std::clamp(Col, 0, FCols - 1);
    FRow = std::clamp(Row, 0, FRows - 1);
    update();
}

int TcrClockGrid::ColWidth() const { return (width() - (FCols - 1) * LineWidth) / FCols; }

int TcrClockGrid::RowHeight() const { return (height() - (FRows - 1) * LineWidth) / FRows; }

QRect TcrClockGrid::CellRect(int Col, int Row) const
{
    return QRect(Col * (ColWidth() + LineWidth), Row * (RowHeight() + LineWidth), ColWidth(), RowHeight());
}

bool TcrClockGrid::CellAt(QPoint Point, int& Col, int& Row) const
{
    if (Point.x() < 0 || Point.y() < 0)
        return false;
    // A grid line counts as part of the cell to its left or above it. Whole-number cell sizes can
    // leave a strip at the far edge: 277 pixels in 6 columns give cells of 45, so x = 276 yields
    // 276 / 46 = 6, which is no column, and the result is false. Col and Row are written even
    // then.
    Col = Point.x() / (ColWidth() + LineWidth);
    Row = Point.y() / (RowHeight() + LineWidth);
    return Col < FCols && Row < FRows;
}

void TcrClockGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    const QColor lines = TColorToQColor(clBtnFace);
    for (int c = 1; c < FCols; ++c)
        painter.fillRect(QRect(c * (ColWidth() + LineWidth) - LineWidth, 0, LineWidth, height()), lines);
    for (int r = 1; r < FRows; ++r)
        painter.fillRect(QRect(0, r * (RowHeight() + LineWidth) - LineWidth, width(), LineWidth), lines);
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c) {
            const QRect cell = CellRect(c, r);
            const bool selected = c == FCol && r == FRow;
            if (selected)
                painter.fillRect(cell, TColorToQColor(clHighlight));
            painter.setPen(TColorToQColor(selected ? clHighlightText : clWindowText));
            painter.drawText(cell, Qt::AlignCenter, CellText(c, r));
        }
    // The frame comes last so that neither the grid lines nor the highlighted cell cover it.
    painter.setPen(BorderColor());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- TcrHourGrid -----------------------------------------------------------------

TcrHourGrid::TcrHourGrid(QWidget* Parent) : TcrClockGrid(Parent) { SetSize(12, 2); }

// Hour 15 goes to column 3 of row 1, and Hour() reads it back as 3 + 12.
void TcrHourGrid::SetHour(int Value) { SelectCell(Value % 12, Value >= 12 ? 1 : 0); }

QString TcrHourGrid::CellText(int Col, int Row) const { return QString::number(Col + 12 * Row); }

void TcrHourGrid::mousePressEvent(QMouseEvent* e)
{
    int c = 0, r = 0;
    if (CellAt(e->position().toPoint(), c, r))
        SelectCell(c, r);
}

void TcrHourGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    mousePressEvent(e);
    if (OnDblClick)
        OnDblClick();
}

// --- TcrMinuteGrid ---------------------------------------------------------------

TcrMinuteGrid::TcrMinuteGrid(QWidget* Parent) : TcrClockGrid(Parent) { SetSize(6, 2); }

void TcrMinuteGrid::SetFormat(TMinuteGridFormat Value)
{
    // The minute must be read while the old format still holds, because the same cell means
    // different minutes in the two grids. Minute 37 of the single minutes is column 2, row 7;
    // after the change to five-minute steps SetMinute puts it on :35.
    const int minute = Minute();
    FFormat = Value;
    if (Value == gfUp1Minutes)
        SetSize(5, 12);
    else
        SetSize(6, 2);
    SetMinute(minute);
}

int TcrMinuteGrid::Minute() const
{
    if (FFormat == gfUp1Minutes)
        return Row() * 5 + Col();
    return Row() * 30 + Col() * 5;
}

void TcrMinuteGrid::SetMinute(int Value)
{
    Value = std::clamp(Value, 0, 59);
    if (FFormat == gfUp1Minutes) {
        SelectCell(Value % 5, Value / 5);
        return;
    }
    // One or two minutes past a step round down, three or four up; the last
    // step of the hour is :55, so that 58 and 59 stay in the same hour.
    const int step = std::min((Value + 2) / 5 * 5, 55);
    // Each of the two rows holds half an hour. Minute 33 rounds to step 35, which is column 35 %
    // 30 / 5 = 1 in row 1, and Minute() gives 30 + 5 again.
    SelectCell(step % 30 / 5, step / 30);
}

QString TcrMinuteGrid::CellText(int Col, int Row) const
{
    const int minute = FFormat == gfUp1Minutes ? Row * 5 + Col : Row * 30 + Col * 5;
    return QStringLiteral(":%1").arg(minute, 2, 10, QLatin1Char('0'));
}

void TcrMinuteGrid::mousePressEvent(QMouseEvent* e)
{
    int c = 0, r = 0;
    if (CellAt(e->position().toPoint(), c, r))
        SelectCell(c, r);
}

void TcrMinuteGrid::mouseReleaseEvent(QMouseEvent* e)
{
    // The press has already selected the cell; the release only ends the choice, so the user sees
    // the cell marked before the clock closes.
    if (e->button() == Qt::LeftButton &&
        !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && OnAccept)
        OnAccept();
}

// --- TcrPopupClock -----------------------------------------------------------------

TcrPopupClock::TcrPopupClock(QWidget* Parent) : QFrame(Parent, Qt::Popup)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, TColorToQColor(ColorProfile.EditColor));
    setPalette(colours);
    setAutoFillBackground(true);
    FPanel = new QWidget(this);
    FPanel->setGeometry(0, 0, 279, 80);
    FHourGrid = new TcrHourGrid(FPanel);
    FHourGrid->setGeometry(1, 1, 275, 80 / 2 - 2);
    FMinuteGrid = new TcrMinuteGrid(FPanel);
    FMinuteGrid->setGeometry(1, 40, 277, 38);
    FSwitch = new QToolButton(this);
    FSwitch->setAutoRaise(true);
    FSwitch->setFocusPolicy(Qt::NoFocus);
    FSwitch->setGeometry(261, 80, 17, 17);
    QObject::connect(FSwitch, &QToolButton::clicked, FSwitch, [this] { ToggleFormat(); });
    FHourGrid->OnDblClick = [this] { accept(); };
    FMinuteGrid->OnAccept = [this] { accept(); };
    // SetFormat works on the minute grid and the switch, so both must exist by now.
    SetFormat(gfUp5Minutes);
    resize(279, 99);
}

void TcrPopupClock::SetTime(TDateTime Value)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(Value, hour, minute, second, msec);
    FHourGrid->SetHour(hour);
    // The format has to be chosen before the minute is set: in the five-minute grid SetMinute
    // would turn 37 into 35.
    SetFormat(minute % 5 == 0 ? gfUp5Minutes : gfUp1Minutes);
    FMinuteGrid->SetMinute(minute);
}

TDateTime TcrPopupClock::Time() const { return EncodeTime(FHourGrid->Hour(), FMinuteGrid->Minute(), 0, 0); }

void TcrPopupClock::SetFormat(TMinuteGridFormat Value)
{
    FMinuteGrid->SetFormat(Value);
    FGlyph = Value == gfUp5Minutes ? QStringLiteral("MORE") : QStringLiteral("LESS");
    FSwitch->setIcon(TimeEditGlyph(FGlyph));
    // The new height reaches the children through resizeEvent. At 243 the panel gets 224 and the
    // minute grid 182 pixels for its 12 rows; at 99 they get 80 and 38, the sizes given in the
    // constructor.
    resize(width(), Value == gfUp5Minutes ? 99 : 243);
}

void TcrPopupClock::ToggleFormat()
{
    SetFormat(FMinuteGrid->Format() == gfUp5Minutes ? gfUp1Minutes : gfUp5Minutes);
}

void TcrPopupClock::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // The panel and the minute grid grow with the clock; the switch keeps to
    // the bottom right corner.
    FPanel->setGeometry(0, 0, width(), height() - 19);
    FMinuteGrid->setGeometry(1, 40, width() - 2, FPanel->height() - 42);
    FSwitch->move(width() - 18, height() - 19);
}

void TcrPopupClock::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Escape closes the clock without calling OnAccept, so the field keeps the time it had.
        hide();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        e->accept();
        return;
    }
    QFrame::keyPressEvent(e);
}

void TcrPopupClock::accept()
{
    hide();
    if (OnAccept)
        OnAccept();
}

// --- TcrCustomTimeEdit ---------------------------------------------------------------

TcrCustomTimeEdit::TcrCustomTimeEdit(QWidget* Parent) :
    TcrCustomMaskEdit(Parent), FTimeFormat(QStringLiteral("hh:nn:ss"))
{
    // Hours, minutes and seconds with the colons kept and a blank for every
    // empty place.
    SetEditMask(QStringLiteral("00:00:00; "));
    FButton = new QToolButton(this);
    FButton->setAutoRaise(true);
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
    FButton->setIcon(TimeEditGlyph(QStringLiteral("TIMEEDIT")));
    QObject::connect(FButton, &QToolButton::clicked, FButton, [this] { DropDown(); });
    FClock = new TcrPopupClock(this);
    FClock->setFont(font());
    FClock->OnAccept = [this] { acceptClock(); };
    layoutButton();
    SetTime(0);
}

TcrCustomTimeEdit::~TcrCustomTimeEdit() = default;

void TcrCustomTimeEdit::layoutButton() { PlaceEditButton(*this, *FButton); }

void TcrCustomTimeEdit::resizeEvent(QResizeEvent* e)
{
    TcrCustomMaskEdit::resizeEvent(e);
    layoutButton();
}

void TcrCustomTimeEdit::SetTime(TDateTime Value)
{
    // OnChange is not called here, so setting the time from code stays silent; acceptClock calls
    // it after a choice on the clock.
    FTime = Value;
    setText(FormatDateTime(FTimeFormat, Value));
}

bool TcrCustomTimeEdit::ValidTime()
{
    // The places are fixed by the mask: hours at 0, minutes at 3, seconds at 6. A half-filled pair
    // such as " 7" is trimmed and read as 7, while an empty pair is no number and makes the whole
    // text invalid.
    const QString text = displayText();
    bool okHour = false, okMinute = false, okSecond = false;
    const int hour = text.mid(0, 2).trimmed().toInt(&okHour);
    const int minute = text.mid(3, 2).trimmed().toInt(&okMinute);
    const int second = text.mid(6, 2).trimmed().toInt(&okSecond);
    TDateTime value = 0;
    if (!okHour || !okMinute || !okSecond || !TryEncodeTime(hour, minute, second, 0, value))
        return false;
    FTime = value;
    return true;
}

void TcrCustomTimeEdit::focusOutEvent(QFocusEvent* e)
{
    // A text that is no time would go on showing a value the field does not
    // hold: the field shows its time again.
    if (LeavesTheControl(e) && !ValidTime())
        SetTime(FTime);
    TcrCustomMaskEdit::focusOutEvent(e);
}

void TcrCustomTimeEdit::keyPressEvent(QKeyEvent* e)
{
    if (IsDropDownKey(e)) {
        DropDown();
        e->accept();
        return;
    }
    TcrCustomMaskEdit::keyPressEvent(e);
}

void TcrCustomTimeEdit::DropDown()
{
    if (isReadOnly())
        return;
    // The result is not needed: a valid text has now become FTime, and with any other text the
    // clock opens on the last time held.
    ValidTime();
    FClock->SetTime(FTime);
    FClock->move(mapToGlobal(QPoint(0, height())));
    FClock->show();
}

void TcrCustomTimeEdit::acceptClock()
{
    // The clock knows no seconds, so a time picked on it replaces typed seconds with 0. The text
    // is updated before OnChange, so a handler finds the new time in place.
    SetTime(FClock->Time());
    if (OnChange)
        OnChange(this);
}
