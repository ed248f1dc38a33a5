#pragma once
// Edit fields and combo boxes for tool bars, in the tool bars' flat look: an
// edit with keyboard filter, alignment and focus colours, a number field with
// limits and display format, and a combo box with eight frame styles, its own
// drawn button and a read-only mode. They sit in a QToolBar through
// QWidgetAction.
#include "kernel/base/Format.h"
#include "kernel/controls/CrEdits.h"

#include <QComboBox>

class QToolBar;
class QWidgetAction;

enum TNCStyle {
    stNormal,
    stSoftEdge,
    stNoEdge,
    stFramed,
    stFlat,
    stMouseInteractive_1,
    stMouseInteractive_2,
    stMouseInteractive_3
};
enum TM97Behaviour { mb97Style, mbEasyStyle };

// The plus edit on the tool bars' flat edit base. Mouse enter and exit fire
// after the edit's own handling.
class TPlusEdit97 : public ExtEdits::TPlusEdit
{
public:
    explicit TPlusEdit97(QWidget* Parent = nullptr);
};

class TNumEdit97 : public TPlusEdit97
{
public:
    explicit TNumEdit97(QWidget* Parent = nullptr);

    // Reads the text (every character but signs, separators, digits and
    // exponents dropped); an unreadable text gives MinValue. The result is
    // limited, written back (the text reformatted) and returned.
    double Value();
    // Limits, stores and shows the value in the display format.
    void SetValue(double Value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { FMinValue = Value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value; }
    TFloatFormat DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(TFloatFormat Value);
    int Decimal() const { return FDecimal; }
    void SetDecimal(int Value);
    // The value rounded; 0 when it is no number or does not fit.
    int AsInteger();
    // Equal limits: no limit.
    double Limit(double Value) const;

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showValue();
    double FValue = 0;
    double FMinValue = 0;
    double FMaxValue = 0;
    TFloatFormat FDisplayFormat = ffGeneral;
    int FDecimal = 0;
};

// The look of a frame style, active (focused or hot) or not.
void DrawNCStyleFrame(QPainter& Painter, const QRect& Rect, TNCStyle Style, bool Active, bool Enabled);

class TComboBox97 : public QComboBox
{
public:
    enum TButtonState { bsFlat, bsRaised, bsPressed };

    explicit TComboBox97(QWidget* Parent = nullptr);

    TNCStyle BorderStyle97() const { return FBorderStyle; }
    void SetBorderStyle97(TNCStyle Value);
    TM97Behaviour MouseBehaviour() const { return FMouseBehaviour; }
    void SetMouseBehaviour(TM97Behaviour Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The height of every item of the list: the font's text height.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    int ButtonWidth() const { return FButtonWidth; }

    bool MouseInControl() const { return FMouseInControl; }
    // Whether the frame shows its active look.
    bool Active() const;
    TButtonState ButtonState() const;
    QRect ButtonRect() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void childEvent(QChildEvent* e) override;

private:
    void applyColors();
    TNCStyle FBorderStyle = stSoftEdge;
    TM97Behaviour FMouseBehaviour = mbEasyStyle;
    bool FReadOnly = false;
    bool FMouseInControl = false;
    bool FButtonDown = false;
    bool FDroppedDown = false;
    int FItemHeight = 13;
    int FButtonWidth = 16;
};

// Puts a control on a tool bar; the action owns it.
QWidgetAction* AddToToolBar(QToolBar* Bar, QWidget* Control);
