#pragma once
// The text controls of the dialogs: the single-line edit with keyboard
// filters, the numeric edit with its value and limits, the mask edit, the memo,
// the two older flat edits, and the check box and radio button of the same
// look. The state colours and the frame come from the colour profile.
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/controls/CrStateControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVariant>

#include <functional>

enum TKeyboardFilter { kfNone, kfNumInteger, kfNumFloat, kfAtoZ, kfCustom };
// Sender, the typed character and whether to accept it (true on the call).
using TKeyboardFilterEvent = std::function<void(QObject* Sender, QChar Key, bool& Accept)>;
using TNotifyEvent = std::function<void(QObject* Sender)>;

enum TNumberType { ntFloat, ntInteger, ntInt64 };

// Whether a typed character is a control character (Backspace, Enter, the
// Ctrl combinations): those pass every filter of the cr edits.
bool IsControlKey(QChar Key);
// Whether losing the focus leaves the control: focus that goes to a menu or
// another application comes back to the same text.
bool LeavesTheControl(const QFocusEvent* e);
// Left, right or centred text, always centred vertically.
void SetEditAlignment(QLineEdit& Edit, Qt::Alignment Value);

// Base of the single-line cr edits: state colour and frame, the compact
// height, the keyboard filter and a limit of typed length. The limit applies
// to typing only: text set by code is never cut.
class TcrCustomEdit : public TcrStateControl<QLineEdit>
{
public:
    explicit TcrCustomEdit(QWidget* Parent = nullptr);

    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void SetAlignment(Qt::Alignment Value);
    TKeyboardFilter KeyboardFilter() const { return FKeyboardFilter; }
    void SetKeyboardFilter(TKeyboardFilter Value) { FKeyboardFilter = Value; }
    TKeyboardFilterEvent OnKeyboardFilter;
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value) { setReadOnly(Value); }

    // Whether the filter takes the character (control characters always).
    virtual bool KeyAccepted(QChar Key);

protected:
    bool StateReadOnly() const override { return isReadOnly(); }
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    // A typed character on its way in: true lets it through. The default
    // passes it when the edit is read-only or the filter and the length
    // limit take it; else it beeps.
    virtual bool KeyPress(QChar Key);
    // The read-only state changed.
    virtual void ReadOnlyChanged() {}
    // The text after typing Key over the selection (or at the caret).
    QString CandidateText(QChar Key) const;

private:
    TKeyboardFilter FKeyboardFilter = kfNone;
    int FMaxLength = 0;
};

class TcrEdit : public TcrCustomEdit
{
public:
    explicit TcrEdit(QWidget* Parent = nullptr) : TcrCustomEdit(Parent) {}
};

// A number with limits: Value is Null (an invalid QVariant) or a number;
// the limits are Null for none.
class TcrNumericEdit : public TcrCustomEdit
{
public:
    explicit TcrNumericEdit(QWidget* Parent = nullptr);

    // The text parsed, clamped into the limits and stored.
    QVariant Value();
    // A text is converted by the number type; anything else that is neither
    // Null nor a number raises "Value must be a number or Null".
    void SetValue(const QVariant& Value);
    QVariant MinValue() const { return FMinValue; }
    void SetMinValue(const QVariant& Value);
    QVariant MaxValue() const { return FMaxValue; }
    void SetMaxValue(const QVariant& Value);
    TFloatFormat DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(TFloatFormat Value);
    int Decimal() const { return FDecimal; }
    void SetDecimal(int Value);
    TNumberType NumberType() const { return FNumberType; }
    void SetNumberType(TNumberType Value);

    int AsInteger();
    qint64 AsInt64();
    double AsDouble();
    bool IsValid();

    // Sets the text as code does: it is parsed, clamped and shown again.
    void SetText(const QString& Text);
    // The font colour shown while the value is readable.
    void SetFontColor(const QColor& Color);

    // The value that Text reads as (Null when it cannot be read).
    QVariant ParseText(const QString& Text) const;
    bool KeyAccepted(QChar Key) override;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    QVariant Clamp(const QVariant& Value) const;
    void ShowValue();

private:
    QVariant FValue;
    QVariant FMinValue;
    QVariant FMaxValue;
    TFloatFormat FDisplayFormat = ffGeneral;
    int FDecimal = 0;
    TNumberType FNumberType = ntFloat;
    QColor FFontColor;
};

// The edit with an input mask (Qt's mask syntax).
class TcrCustomMaskEdit : public TcrCustomEdit
{
public:
    explicit TcrCustomMaskEdit(QWidget* Parent = nullptr);

    QString EditMask() const { return inputMask(); }
    void SetEditMask(const QString& Value) { setInputMask(Value); }
    // Called instead of the standard validation when assigned.
    TNotifyEvent OnValidate;
    // The standard validation raises EDBEditError on incomplete input.
    virtual void ValidateEdit();
    // True without a mask or when the text satisfies it; else the caret goes
    // to the first offending position.
    bool IsValid();

protected:
    void focusOutEvent(QFocusEvent* e) override;
    int FirstOffendingPosition() const;
};

KARBO_DECLARE_EXCEPTION(EDBEditError, Exception)

class TcrMaskEdit : public TcrCustomMaskEdit
{
public:
    explicit TcrMaskEdit(QWidget* Parent = nullptr) : TcrCustomMaskEdit(Parent) {}
};

// Clicks the Cancel button of the dialog that holds Control (a reject button
// of its button box), or rejects the dialog when it has none. False when
// Control is in no dialog.
bool ClickDialogCancel(QWidget* Control);

class TcrMemo : public TcrStateControl<QPlainTextEdit>
{
public:
    explicit TcrMemo(QWidget* Parent = nullptr);

    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value) { setReadOnly(Value); }

protected:
    bool StateReadOnly() const override { return isReadOnly(); }
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The older flat edits.
namespace ExtEdits {

enum TKeyboardFilter { kfNone, kfNumeric, kfAlphabetic, kfAll };

class TFlatExtEdit : public QLineEdit
{
public:
    explicit TFlatExtEdit(QWidget* Parent = nullptr);

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    QColor Color() const { return palette().color(QPalette::Active, QPalette::Base); }
    void SetColor(const QColor& Value);
    // Focused or under the mouse while enabled.
    bool Hot() const { return isEnabled() && (FFocused || FMouseInControl); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool FFocused = false;
    bool FMouseInControl = false;

private:
    bool FFlat = false;
    bool FDisabledSaved = false;
    QColor FSavedColor;
    bool FSavedReadOnly = false;
};

class TPlusEdit : public TFlatExtEdit
{
public:
    explicit TPlusEdit(QWidget* Parent = nullptr);
    ~TPlusEdit() override;

    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void SetAlignment(Qt::Alignment Value);
    bool ChangeColorOnFocus() const { return FChangeColorOnFocus; }
    void SetChangeColorOnFocus(bool Value) { FChangeColorOnFocus = Value; }
    // False: no caret while focused and the arrow cursor over the control.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value);
    TKeyboardFilter KeyboardFilter() const { return FKeyboardFilter; }
    void SetKeyboardFilter(TKeyboardFilter Value) { FKeyboardFilter = Value; }
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

    bool KeyAccepted(QChar Key) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool FChangeColorOnFocus = false;
    bool FEditorEnabled = true;
    TKeyboardFilter FKeyboardFilter = kfNone;
};

} // namespace ExtEdits

// The check box and radio button of the dialogs: the cr controls' font, no
// behaviour of their own.
class TcrCheckBox : public QCheckBox
{
public:
    explicit TcrCheckBox(QWidget* Parent = nullptr);
    explicit TcrCheckBox(const QString& Caption, QWidget* Parent = nullptr);
};

class TcrRadioButton : public QRadioButton
{
public:
    explicit TcrRadioButton(QWidget* Parent = nullptr);
    explicit TcrRadioButton(const QString& Caption, QWidget* Parent = nullptr);
};
