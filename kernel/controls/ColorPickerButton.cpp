/*
 * Keeps the button's free colour in step with the drop-down: a choice there arrives through
 * SetColor, SelectInPopup hands the colour back as the drop-down opens, and setters used while it
 * is open also refresh it.
 */
#include "kernel/controls/ColorPickerButton.h"

#include <QMouseEvent>

TColorPickerButton::TColorPickerButton(QWidget* Parent) : TColorButtonBase(Parent, TColorPopupKind::Picker)
{
    setColorWidthAtCreation(15);
}

void TColorPickerButton::SetColor(TColor Value)
{
    if (FSelectionColor == Value)
        return;
    FSelectionColor = Value;
    update();
    if (FDroppedDown) {
        FColorPopup->SelectColor(Value);
        FColorPopup->update();
    }
    // Raised last, so a handler already reads the new colour; setting the same colour again raises
    // nothing.
    if (OnChange)
        OnChange(this);
}

void TColorPickerButton::SetShowSystemColors(bool Value)
{
    if (FColorPopup->ShowSysColors() == Value)
        return;
    FColorPopup->SetShowSysColors(Value);
    if (FDroppedDown) {
        FColorPopup->update();
        // SetShowSysColors has resized the window to its collapsed height; placing it again
        // restores the comb area and fits it to the screen.
        FColorPopup->PlaceBelowOwner();
    }
}

void TColorPickerButton::SetCustomText(const QString& Value)
{
    FColorPopup->SetCustomText(Value);
    if (FDroppedDown) {
        FColorPopup->update();
        FColorPopup->PlaceBelowOwner();
    }
}

bool TColorPickerButton::IndicatorColor(QColor& Fill) const
{
    Fill = TColorToQColor(FSelectionColor);
    return true;
}

void TColorPickerButton::SelectInPopup() { FColorPopup->SelectColor(FSelectionColor); }

// The press only tells the zone and, in it, raises OnClick: the button takes
// no pressed state and opens nothing, so moving and releasing change nothing.
void TColorPickerButton::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !isEnabled())
        return;
    FDropDownZone = inZone(e->position().toPoint().x());
    if (FDropDownZone && OnClick)
        OnClick(this);
}
