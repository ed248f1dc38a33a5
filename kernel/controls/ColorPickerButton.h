#pragma once
// The colour button that holds a free colour, system colours included. Its
// drop-down offers the 40 named colours, optionally the 25 system colours, a
// default item and a custom item with the colour comb. A press in its arrow
// zone only raises OnClick (its users open the colour dialog there); the
// drop-down opens when code sets DroppedDown.
#include "kernel/controls/ColorPaletteButton.h"

class TColorPickerButton : public TColorButtonBase
{
public:
    explicit TColorPickerButton(QWidget* Parent = nullptr);

    TColor Color() const { return FSelectionColor; }
    void SetColor(TColor Value);
    bool ShowSystemColors() const { return FColorPopup->ShowSysColors(); }
    void SetShowSystemColors(bool Value);
    const QString& CustomText() const { return FColorPopup->CustomText(); }
    void SetCustomText(const QString& Value);

    void PopupChooseIndex(int) override {}
    void PopupChooseColor(TColor Color) override { SetColor(Color); }

protected:
    bool IndicatorColor(QColor& Fill) const override;
    void SelectInPopup() override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TColor FSelectionColor = clBtnFace;
};
