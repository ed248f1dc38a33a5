#pragma once
// The state-coloured selection and stepping controls: the combo box with its
// own drawn button and a read-only mode, the small button that edits embed,
// the spin edit, the combo edit whose button hands the click to the dialog,
// and the date edit with a drop-down calendar.
#include "kernel/base/DateTime.h"
#include "kernel/controls/CrEdits.h"

#include <QComboBox>

class QCalendarWidget;

enum TArrowDirection { adUp, adDown, adLeft, adRight };

// A filled triangle 5 pixels across and 3 deep around Centre, pointing in
// Direction (the tip one pixel beyond the centre).
void DrawArrowTriangle(QPainter& Painter, QPoint Centre, TArrowDirection Direction, const QColor& Color);

class TcrCustomComboBox : public TcrStateControl<QComboBox>
{
public:
    explicit TcrCustomComboBox(QWidget* Parent = nullptr);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool DroppedDown() const { return FDroppedDown; }
    // Width of the drawn button.
    int ButtonWidth() const { return FButtonWidth; }
    // The drawn button with its frame, at the right edge.
    QRect ButtonRect() const;
    // The font's text height.
    int ItemHeight() const;
    // Height of the drop-down list: item height x min(drop-down count, item
    // count) + 4, and 10 where that leaves 4 or less.
    int DropDownListHeight() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    bool StateReadOnly() const override { return FReadOnly; }
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void placeLineEdit();
    bool FReadOnly = false;
    bool FDroppedDown = false;
    int FButtonWidth = 11;
};

class TcrComboBox : public TcrCustomComboBox
{
public:
    explicit TcrComboBox(QWidget* Parent = nullptr) : TcrCustomComboBox(Parent) {}
};

// The small button of spin and combo edits.
class TcrInlineEditButton : public QWidget
{
public:
    explicit TcrInlineEditButton(QWidget* Parent = nullptr);

    TArrowDirection ArrowDirection() const { return FDirection; }
    void SetArrowDirection(TArrowDirection Value);
    bool ClickAllowed() const { return FClickAllowed; }
    void SetClickAllowed(bool Value);
    bool Down() const { return FDown; }
    bool MouseOver() const { return FMouseOver; }
    std::function<void()> OnClick;
    // Passed on only while clicks are allowed.
    void Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TArrowDirection FDirection = adDown;
    bool FDown = false;
    bool FMouseOver = false;
    bool FClickAllowed = true;
};

// F4 or Alt+Down: the keys that open a drop-down.
bool IsDropDownKey(const QKeyEvent* e);

// The area inside the edit's two-pixel border, where embedded buttons sit.
QRect EditClientRect(const QWidget& Edit);
// Puts Button as a square of the client height at the right edge of the
// edit's client area and ends the text 3 pixels left of it.
void PlaceEditButton(QLineEdit& Edit, QWidget& Button);

class TcrSpinEdit : public TcrNumericEdit
{
public:
    explicit TcrSpinEdit(QWidget* Parent = nullptr);

    bool AllowUserInput() const { return FAllowUserInput; }
    void SetAllowUserInput(bool Value) { FAllowUserInput = Value; }
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }
    TcrInlineEditButton* UpButton() const { return FUpButton; }
    TcrInlineEditButton* DownButton() const { return FDownButton; }

    // Value + Increment (down: -), clamped; nothing while read-only.
    void StepUp() { Step(1); }
    void StepDown() { Step(-1); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void ReadOnlyChanged() override;

private:
    void Step(int Sign);
    void layoutButtons();
    TcrInlineEditButton* FUpButton;
    TcrInlineEditButton* FDownButton;
    bool FAllowUserInput = false;
    double FIncrement = 1.0;
};

// An edit with one button at its right edge.
class TcrCustomButtonEdit : public TcrCustomEdit
{
public:
    explicit TcrCustomButtonEdit(TArrowDirection Direction, QWidget* Parent = nullptr);

    TcrInlineEditButton* Button() const { return FButton; }
    bool EnabledButton() const { return FButton->isEnabled(); }
    void SetEnabledButton(bool Value);

protected:
    virtual void ButtonClick() = 0;
    void resizeEvent(QResizeEvent* e) override;
    void ReadOnlyChanged() override;

private:
    void layoutButton();
    TcrInlineEditButton* FButton;
};

class TcrComboEdit : public TcrCustomButtonEdit
{
public:
    explicit TcrComboEdit(QWidget* Parent = nullptr);

    bool AllowUserInput() const { return FAllowUserInput; }
    void SetAllowUserInput(bool Value) { FAllowUserInput = Value; }
    TNotifyEvent OnButtonClick;

protected:
    void ButtonClick() override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool FAllowUserInput = false;
};

// A date in the Czech short form ("d.M.yyyy") with a drop-down calendar. The
// date 0 shows as empty text, and empty text reads as 0.
class TcrDateEdit : public TcrCustomButtonEdit
{
public:
    explicit TcrDateEdit(QWidget* Parent = nullptr);
    ~TcrDateEdit() override;

    // The date of the text; the last accepted date while the text is none.
    TDateTime Date() const;
    void SetDate(TDateTime Value);
    // Whether the text reads as a date; an empty text is no date and valid.
    bool ValidDate() const;
    // Opens the calendar on the date (today for none).
    void DropDown();
    QCalendarWidget* Calendar() const { return FCalendar; }
    bool KeyAccepted(QChar Key) override;

protected:
    void ButtonClick() override { DropDown(); }
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    // Reads the text: an empty text is 0, a date is taken, anything else is
    // refused with a beep and the last date shown again.
    void acceptText();
    void pickDate(const QDate& Value);
    TDateTime FDate = 0;
    QCalendarWidget* FCalendar = nullptr;
};
