#pragma once
// The time-of-day field of the dialogs: a masked "hh:nn:ss" edit with a button
// that drops down a small clock, where the hour is picked from a 12 x 2 grid
// and the minute from a grid of five-minute steps or of single minutes.
#include "kernel/base/DateTime.h"
#include "kernel/controls/CrEdits.h"

#include <QFrame>

class QToolButton;

enum TMinuteGridFormat { gfUp1Minutes, gfUp5Minutes };

// A grid painted cell by cell; it never takes the focus, but the mouse picks
// its cells.
class TcrClockGrid : public QWidget
{
public:
    explicit TcrClockGrid(QWidget* Parent = nullptr);

    int ColCount() const { return FCols; }
    int RowCount() const { return FRows; }
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    int ColWidth() const;
    int RowHeight() const;
    QRect CellRect(int Col, int Row) const;
    virtual QString CellText(int Col, int Row) const = 0;
    // The cell under a point; false outside every cell.
    bool CellAt(QPoint Point, int& Col, int& Row) const;

protected:
    static constexpr int LineWidth = 1;
    void SetSize(int Cols, int Rows);
    void SelectCell(int Col, int Row);
    virtual QColor BorderColor() const = 0;
    void paintEvent(QPaintEvent* e) override;

private:
    int FCols = 1;
    int FRows = 1;
    int FCol = 0;
    int FRow = 0;
};

class TcrHourGrid : public TcrClockGrid
{
public:
    explicit TcrHourGrid(QWidget* Parent = nullptr);

    int Hour() const { return Col() + 12 * Row(); }
    void SetHour(int Value);
    QString CellText(int Col, int Row) const override;
    // A double click picks the hour and ends the choice.
    std::function<void()> OnDblClick;

protected:
    QColor BorderColor() const override { return QColor(0, 0, 128); }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TcrMinuteGrid : public TcrClockGrid
{
public:
    explicit TcrMinuteGrid(QWidget* Parent = nullptr);

    TMinuteGridFormat Format() const { return FFormat; }
    void SetFormat(TMinuteGridFormat Value);
    // The minute of the selected cell.
    int Minute() const;
    // In five-minute steps the nearest step of the hour (58 and 59 give 55).
    void SetMinute(int Value);
    QString CellText(int Col, int Row) const override;
    // Releasing the left button without shift keys ends the choice.
    std::function<void()> OnAccept;

protected:
    QColor BorderColor() const override { return QColor(192, 192, 192); }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TMinuteGridFormat FFormat = gfUp5Minutes;
};

class TcrPopupClock : public QFrame
{
public:
    explicit TcrPopupClock(QWidget* Parent = nullptr);

    // Selects the hour and the minute; a minute off the five-minute steps
    // shows the grid of single minutes.
    void SetTime(TDateTime Value);
    // Hour and minute of the grids, seconds 0.
    TDateTime Time() const;
    void SetFormat(TMinuteGridFormat Value);
    // Switches between the two minute grids.
    void ToggleFormat();

    TcrHourGrid* HourGrid() const { return FHourGrid; }
    TcrMinuteGrid* MinuteGrid() const { return FMinuteGrid; }
    QToolButton* SwitchButton() const { return FSwitch; }
    // "MORE" or "LESS": the picture the switch shows.
    const QString& SwitchGlyph() const { return FGlyph; }
    // Called when the user picked a time (the clock is closed by then).
    std::function<void()> OnAccept;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void accept();
    QWidget* FPanel;
    TcrHourGrid* FHourGrid;
    TcrMinuteGrid* FMinuteGrid;
    QToolButton* FSwitch;
    QString FGlyph;
};

class TcrCustomTimeEdit : public TcrCustomMaskEdit
{
public:
    explicit TcrCustomTimeEdit(QWidget* Parent = nullptr);
    ~TcrCustomTimeEdit() override;

    bool Required() const { return IndicateAsRequired(); }
    void SetRequired(bool Value) { SetIndicateAsRequired(Value); }
    TDateTime Time() const { return FTime; }
    // Stores the time and shows it.
    void SetTime(TDateTime Value);
    // Reads the text; a valid time becomes Time, anything else leaves Time
    // as it was and gives false.
    bool ValidTime();
    const QString& TimeFormat() const { return FTimeFormat; }

    // Opens the clock on the time of the text.
    void DropDown();
    TcrPopupClock* Clock() const { return FClock; }
    QToolButton* Button() const { return FButton; }
    // Fired when a time was picked on the clock.
    TNotifyEvent OnChange;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void layoutButton();
    void acceptClock();
    TDateTime FTime = 0;
    QString FTimeFormat;
    QToolButton* FButton;
    TcrPopupClock* FClock;
};

class TcrTimeEdit : public TcrCustomTimeEdit
{
public:
    explicit TcrTimeEdit(QWidget* Parent = nullptr) : TcrCustomTimeEdit(Parent) {}
};

// The pictures of the program by name ("TIMEEDIT", "MORE", "LESS"), loaded
// once.
QIcon TimeEditGlyph(const QString& Name);
