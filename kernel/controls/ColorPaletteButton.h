#pragma once
// The small push button that shows a colour of a palette the program hands
// it, with a drop-down zone at its right edge that opens the palette as a
// grid of colour cells. It behaves like a speed button: glyph, caption,
// groups of mutually exclusive buttons and the flat look.
#include "kernel/controls/ColorPopup.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TIndicatorBorder { ibNone, ibFlat, ibSunken, ibRaised };

using TButtonNotifyEvent = std::function<void(QObject* Sender)>;
using THintEvent = std::function<void(QObject* Sender, int Cell, QString& Hint)>;
using TDropChangingEvent = std::function<void(QObject* Sender, bool& Allowed)>;

// The glyph strip of a button: 1 to 4 images side by side (up, disabled,
// down, exclusive), one prepared picture per state.
class TButtonGlyph
{
public:
    const QImage& Glyph() const { return FGlyph; }
    // Takes the strip; a width that is 2 to 4 times the height sets that many
    // images, and the bottom-left pixel becomes the transparent colour.
    void SetGlyph(const QImage& Value);
    int NumGlyphs() const { return FNumGlyphs; }
    // 1 to 4; larger values are taken as 4, smaller ones are ignored.
    void SetNumGlyphs(int Value);
    QColor TransparentColor() const { return FTransparentColor; }
    bool IsEmpty() const { return FGlyph.isNull(); }
    QSize ImageSize() const;
    // The picture of a state with the transparent colour cleared.
    const QPixmap& StateImage(TButtonState State);
    // Releases the prepared pictures (the system colours changed).
    void Invalidate();
    std::function<void()> OnChange;

private:
    QImage image(int Index) const;
    QImage FGlyph;
    int FNumGlyphs = 1;
    QColor FTransparentColor = QColor(128, 128, 0);
    QPixmap FImages[4];
};

// Sent to the other controls of the parent when a grouped button goes down.
class TButtonPressedEvent : public QEvent
{
public:
    static QEvent::Type EventType();
    TButtonPressedEvent(int GroupIndex, QObject* Sender, bool Down, bool AllowAllUp)
        : QEvent(EventType()), GroupIndex(GroupIndex), Sender(Sender), Down(Down), AllowAllUp(AllowAllUp)
    {
    }
    int GroupIndex;
    QObject* Sender;
    bool Down;
    bool AllowAllUp;
};

// What the palette button and the picker button share: glyph and caption
// layout, painting, flat tracking, groups, accelerators and the drop-down.
// The two differ in what the indicator shows and what the drop-down selects.
class TColorButtonBase : public QWidget, public TColorPopupOwner
{
public:
    TColorButtonBase(QWidget* Parent, TColorPopupKind Kind);
    ~TColorButtonBase() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    int ColorWidth() const { return FColorWidth; }
    void SetColorWidth(int Value);
    int ColorHeight() const { return FColorHeight; }
    void SetColorHeight(int Value);
    const QString& DefaultText() const { return FColorPopup->DefaultText(); }
    void SetDefaultText(const QString& Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    TColor DropDownArrowColor() const { return FDropDownArrowColor; }
    void SetDropDownArrowColor(TColor Value);
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    const QImage& Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(const QImage& Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    TIndicatorBorder IndicatorBorder() const { return FIndicatorBorder; }
    void SetIndicatorBorder(TIndicatorBorder Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(int Value);
    int PopupSpacing() const { return FColorPopup->Spacing(); }
    void SetPopupSpacing(int Value) { FColorPopup->SetSpacing(Value); }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);

    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool Value) override;

    TButtonState State() const { return FState; }
    TColorPopup* Popup() const { return FColorPopup; }
    // Where the parts go, as the last paint laid them out.
    QRect IndicatorRect() const { return FIndicatorRect; }
    QRect GlyphRect() const { return FGlyphRect; }
    QRect TextRect() const { return FTextRect; }

    void Click();
    void DoDefaultSelect() override;

    TButtonNotifyEvent OnChange;
    TButtonNotifyEvent OnClick;
    TButtonNotifyEvent OnDblClick;
    TButtonNotifyEvent OnDefaultSelect;
    TButtonNotifyEvent OnDropChanged;
    TDropChangingEvent OnDropChanging;
    THintEvent OnHint;

    // The drop-down's calls.
    QWidget* PopupOwnerWidget() override { return this; }
    bool PopupShowHint() const override { return FShowHint; }
    QString PopupHint() const override { return FHint; }
    void PopupHintEvent(int Cell, QString& Hint) override;

protected:
    // The indicator's colour; false paints the crossed box of no colour.
    virtual bool IndicatorColor(QColor& Fill) const = 0;
    // Gives the drop-down its selection as it opens.
    virtual void SelectInPopup() = 0;

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

    bool inZone(int X) const { return X > width() - FDropDownWidth; }
    bool inside(QPoint P) const { return P.x() >= 0 && P.x() < width() && P.y() >= 0 && P.y() <= height(); }
    void updateExclusive();
    void updateTracking();
    void updateOpacity();
    void layoutContents(const QRect& Client, QPoint Offset);
    void setColorWidthAtCreation(int Value) { FColorWidth = Value; }

    int FGroupIndex = 0;
    TButtonGlyph FGlyph;
    bool FDown = false;
    bool FDragging = false;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = blGlyphLeft;
    int FSpacing = 4;
    int FMargin = -1;
    bool FFlat = false;
    bool FMouseInControl = false;
    bool FTransparent = false;
    TIndicatorBorder FIndicatorBorder = ibFlat;
    int FColorWidth = 12;
    int FColorHeight = 12;
    TColor FDropDownArrowColor = clBlack;
    int FDropDownWidth = 13;
    bool FDropDownZone = false;
    bool FDroppedDown = false;
    TButtonState FState = bsUp;
    TColorPopup* FColorPopup;
    QString FCaption;
    QString FHint;
    bool FShowHint = true;
    int FShortcutId = 0;
    QRect FIndicatorRect;
    QRect FGlyphRect;
    QRect FTextRect;
};

class TColorPaletteButton : public TColorButtonBase
{
public:
    explicit TColorPaletteButton(QWidget* Parent = nullptr);

    // -1 is no colour; an index outside the palette paints as no colour.
    int ColorIndex() const { return FColorIndex; }
    void SetColorIndex(int Value);
    int PaletteCount() const { return int(FPalette.size()); }
    void SetPaletteCount(int Value);
    uint32_t GetPaletteColor(int Index) const;
    void SetPaletteColor(int Index, uint32_t Value);
    QString GetPaletteName(int Index) const;
    void SetPaletteName(int Index, const QString& Value);
    const TButtonPalette& Palette() const { return FPalette; }
    int ColumnCount() const { return FColorPopup->ColumnCount(); }
    void SetColumnCount(int Value) { FColorPopup->SetColumnCount(Value); }

    void PopupChooseIndex(int Index) override { SetColorIndex(Index); }
    // A palette button never offers the colour comb: nothing takes a colour.
    void PopupChooseColor(TColor) override {}

protected:
    bool IndicatorColor(QColor& Fill) const override;
    void SelectInPopup() override;

private:
    TButtonPalette FPalette;
    int FColorIndex = 0;
};
