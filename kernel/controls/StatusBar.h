#pragma once
// The program's status bar: a strip along the bottom of a window divided into
// panels that it draws itself, each with its own colour, font, image, indent,
// alignment, width rules, embedded control, pop-up menu and click events; the
// whole bar can also switch to one simple text.
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/VirtualTree.h"

#include <QFont>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>


class QSizeGrip;
class TcrStatusBar;

// Pictures of one size for the panels; removing it clears it from every bar.
class TcrImageList : public QObject
{
    Q_OBJECT
public:
    TcrImageList(int Width, int Height, QObject* Parent = nullptr);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FImages.size()); }
    // Scaled to the list's size; returns the new index.
    int Add(const QPixmap& Image);
    void Clear();
    void Draw(QPainter& Canvas, int X, int Y, int Index) const;
Q_SIGNALS:
    void Changed();

private:
    int FWidth;
    int FHeight;
    std::vector<QPixmap> FImages;
};

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusBiDiMode { bdLeftToRight, bdRightToLeft };

using TNotifyProc = std::function<void(QObject* Sender)>;

class TStatusPanelPro
{
public:
    explicit TStatusPanelPro(TcrStatusBar* Bar);
    ~TStatusPanelPro();

    int Index() const;
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // The bar's colour while ParentColor is set.
    TColor Color() const;
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel Value);
    TStatusBiDiMode BiDiMode() const;
    void SetBiDiMode(TStatusBiDiMode Value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    // The bar's font while ParentFont is set.
    QFont Font() const;
    void SetFont(const QFont& Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle Value);
    QWidget* Control() const { return FControl; }
    // Takes the control from any other panel of the bar and places it here.
    void SetControl(QWidget* Value);
    // The text, or the collection's default name when it is empty.
    QString DisplayName() const;
    // Copies everything but the control.
    void Assign(const TStatusPanelPro& Source);
    // Places the embedded control into the panel (an empty rectangle in simple mode).
    virtual void UpdateControlBounds();

    // Raised with the panel as sender.
    std::function<void(TStatusPanelPro* Sender)> OnClick;
    std::function<void(TStatusPanelPro* Sender)> OnDblClick;
    // Handled = true keeps the bar's own pop-up away.
    std::function<void(TStatusPanelPro* Sender, const QPoint& Pos, bool& Handled)> OnContextPopup;

private:
    friend class TcrStatusBar;
    void Changed(bool AllItems);
    bool Clamp();

    TcrStatusBar* FBar;
    QString FText;
    QString FHint;
    int FImageIndex = -1;
    QPointer<QMenu> FPopupMenu;
    int FWidth = 50;
    int FMinWidth = 0;
    int FMaxWidth = 10000;
    bool FAutoWidth = false;
    bool FAutoSize = false;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    TStatusBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    QFont FFont;
    bool FParentFont = true;
    int FIndent = 0;
    TStatusPanelStyle FStyle = psText;
    QWidget* FControl = nullptr;
};

class TStatusPanelsPro
{
public:
    explicit TStatusPanelsPro(TcrStatusBar* Bar) : FStatusBar(Bar) {}
    TStatusPanelPro* Add();
    TStatusPanelPro* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    int Count() const { return int(FItems.size()); }
    void Delete(int Index);
    void Clear();
    int IndexOf(const TStatusPanelPro* Panel) const;
    // Copies the given collection's panels.
    void Assign(const TStatusPanelsPro& Source);

private:
    friend class TcrStatusBar;
    friend class TStatusPanelPro;
    TcrStatusBar* FStatusBar;
    std::vector<std::unique_ptr<TStatusPanelPro>> FItems;
};

class TcrStatusBar : public QWidget
{
    Q_OBJECT
public:
    // The most parts the bar divides into; further panels get none.
    static constexpr int MaxParts = 128;
    static constexpr int GripWidth = 16;
    // Gap between parts and the border above and below them.
    static constexpr int PartGap = 2;
    static constexpr int VertBorder = 2;

    explicit TcrStatusBar(QWidget* Parent = nullptr);
    ~TcrStatusBar() override;

    TStatusPanelsPro& Panels() { return *FPanels; }
    const TStatusPanelsPro& Panels() const { return *FPanels; }
    void SetPanels(const TStatusPanelsPro& Value);
    const QString& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& Value);
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool Value);
    int AutoHintPanelIndex() const { return FAutoHintPanelIndex; }
    // Accepts only the index of an existing panel.
    void SetAutoHintPanelIndex(int Value);
    TcrImageList* Images() const { return FImages; }
    void SetImages(TcrImageList* Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TStatusBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TStatusBiDiMode Value);
    // The bar's font; turns UseSystemFont off.
    void SetBarFont(const QFont& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }

    // A hint to show: with AutoHint it goes to OnHint, else into the simple
    // text or the panel at AutoHintPanelIndex. True when it was handled.
    bool ExecuteAction(const QString& HintText);
    void FlipChildren(bool AllLevels = false);

    // The part's rectangle as laid out (empty for a panel without a part).
    QRect PartRect(int Index) const;
    // The panel's inside, where it is drawn (the last one short of the grip).
    QRect PanelRect(int Index) const;
    // The first panel whose part holds the point, else none.
    TStatusPanelPro* PanelAt(const QPoint& Pos) const;
    // The right edges handed to the parts (-1 for the last, which reaches the end).
    const std::vector<int>& PartEdges() const { return FEdges; }
    TStatusPanelPro* MousePanel() const { return FMousePanel; }
    // Computes the panel widths and places every part and control.
    void UpdatePanels();
    void UpdatePanel(int Index);

    std::function<void(TcrStatusBar* StatusBar, TStatusPanelPro* Panel, const QRect& Rect)> OnDrawPanel;
    TNotifyProc OnHint;
    TNotifyProc OnClick;
    TNotifyProc OnDblClick;
    TNotifyProc OnResize;

protected:
    virtual bool DoHint();
    virtual void DrawPanel(QPainter& Canvas, TStatusPanelPro* Panel, const QRect& Rect);
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    friend class TStatusPanelPro;
    friend class TStatusPanelsPro;
    void ComputeWidths();
    int AvailableWidth() const;
    int TextWidth(const QFont& Font, const QString& Text) const;
    bool HasImage(const TStatusPanelPro* Panel) const;
    void ControlRemoved(QObject* Control);
    void UpdateGrip();
    void WatchWindow();

    std::unique_ptr<TStatusPanelsPro> FPanels;
    QString FSimpleText;
    bool FSimplePanel = false;
    bool FSizeGrip = true;
    bool FUseSystemFont = true;
    bool FAutoHint = false;
    int FAutoHintPanelIndex = 0;
    QPointer<TcrImageList> FImages;
    TStatusPanelPro* FMousePanel = nullptr;
    TColor FColor = clBtnFace;
    TStatusBiDiMode FBiDiMode = bdLeftToRight;
    bool FShowHint = true;
    QString FHint;
    QPointer<QMenu> FPopupMenu;
    std::vector<int> FEdges;
    QSizeGrip* FGrip = nullptr;
    QPointer<QWidget> FWatchedWindow;
    bool FPressed = false;
};
