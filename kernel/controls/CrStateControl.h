#pragma once
// What every state-coloured control of the program shares: the required-input
// mark, whether the mouse is over it, the background taken from the colour
// profile whenever its state changes, and the three-line state frame painted
// over its outer three pixels. Each control subclasses its Qt widget through
// TcrStateControl<QtWidget> and says where its read-only state lives.
#include "kernel/controls/ColorProfile.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <utility>

// Verdana at the dialogs' 8 points (the system's sans font where Verdana is
// missing), set on the control itself so that it never follows its parent.
void SetCrControlFont(QWidget& Control);
// The height of a single-line control: the font's text height + 6.
int CrEditHeight(const QFont& Font);

template <class Base>
class TcrStateControl : public Base
{
public:
    template <class... A>
    explicit TcrStateControl(A&&... Args) : Base(std::forward<A>(Args)...)
    {
    }

    bool IndicateAsRequired() const { return FRequired; }
    void SetIndicateAsRequired(bool Value)
    {
        if (FRequired == Value)
            return;
        FRequired = Value;
        UpdateStateColor();
    }
    bool MouseInControl() const { return FMouseInControl; }

    // The background colour of the current state.
    TColor StateColor() const
    {
        return GetEditStateColor(StateFocused(), FMouseInControl, Base::isEnabled(), StateReadOnly(), FRequired,
                                 false);
    }
    // Takes the background from the state and repaints.
    void UpdateStateColor()
    {
        ApplyStateColor();
        Base::update();
    }

    // Called after the control's own mouse handling.
    std::function<void(QObject*)> OnMouseEnter;
    std::function<void(QObject*)> OnMouseExit;

protected:
    virtual bool StateReadOnly() const { return false; }
    virtual bool StateFocused() const { return Base::hasFocus(); }
    // Puts the state colour where the widget paints its background.
    virtual void ApplyStateColor()
    {
        const QColor c = TColorToQColor(StateColor());
        if (Base::palette().color(QPalette::Active, QPalette::Base) == c &&
            Base::palette().color(QPalette::Disabled, QPalette::Base) == c)
            return;
        QPalette p = Base::palette();
        p.setColor(QPalette::Base, c);
        p.setColor(QPalette::Window, c);
        Base::setPalette(p);
    }
    void DrawStateFrame(QPainter& Painter, const QRect& Rect)
    {
        DrawEditStateFrame(Painter, Rect, nullptr, StateFocused(), FMouseInControl, Base::isEnabled(),
                           StateReadOnly(), FRequired, false);
    }

    void enterEvent(QEnterEvent* e) override
    {
        // A control under the mouse of an inactive application does not light up.
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            FMouseInControl = true;
        UpdateStateColor();
        Base::enterEvent(e);
        if (OnMouseEnter)
            OnMouseEnter(this);
    }
    void leaveEvent(QEvent* e) override
    {
        FMouseInControl = false;
        UpdateStateColor();
        Base::leaveEvent(e);
        if (OnMouseExit)
            OnMouseExit(this);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        Base::focusInEvent(e);
        UpdateStateColor();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        Base::focusOutEvent(e);
        UpdateStateColor();
    }
    void changeEvent(QEvent* e) override
    {
        Base::changeEvent(e);
        switch (e->type()) {
        case QEvent::EnabledChange:
        case QEvent::ReadOnlyChange:
        case QEvent::ApplicationPaletteChange:
            UpdateStateColor();
            break;
        default:
            break;
        }
    }

private:
    bool FRequired = false;
    bool FMouseInControl = false;
};
