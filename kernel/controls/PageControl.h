#pragma once
// The page container on the flat tab strip: one page per tab, and a page can
// host a docked window that floats again when its tab is dragged away.
#include "kernel/controls/TabControl.h"

#include <QScrollArea>

class TcrCustomPageControl;
class QMimeData;

// A small handle in a floating window that came from a page: dragging it over
// the tab area of a page control that is a dock site docks the window again.
class TcrDockHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Size = 12;
    static constexpr const char* MimeType = "application/x-karbolinex-dock-window";
    explicit TcrDockHandle(QWidget* Window);
    ~TcrDockHandle() override;
    // The drag data that names this handle's window.
    QMimeData* CreateMimeData() const;
    // The floating window a drag names, or none when it names no live handle.
    static QWidget* WindowOf(const QMimeData* Data);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Place();
    QPoint FPressPos;
    bool FPressed = false;
};

class TcrPage : public QScrollArea
{
    Q_OBJECT
public:
    explicit TcrPage(QWidget* Parent = nullptr);
    ~TcrPage() override;

    TcrCustomPageControl* Pages() const { return FPages; }
    // Joins the control (none: leaves the one it is in).
    void SetPageControl(TcrCustomPageControl* Value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    int PageIndex() const;
    void SetPageIndex(int Value);
    // The tab of the page, -1 while it has none.
    int TabIndex() const;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The window docked into the page, if any.
    QWidget* DockedWindow() const { return FDocked; }

    std::function<void(QObject* Sender)> OnShow;
    std::function<void(QObject* Sender)> OnHide;

protected:
    virtual void Paint(QPainter& Canvas);
    bool viewportEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    friend class TcrCustomPageControl;
    TcrCustomPageControl* FPages = nullptr;
    int FImageIndex = -1;
    QVariant FSaveMode;
    bool FTabVisible = true;
    QString FCaption;
    TColor FColor = clBtnFace;
    QPointer<QWidget> FDocked;
};

class TcrCustomPageControl : public TcrCustomTabControl
{
    Q_OBJECT
public:
    // The name of the property that holds a window's drag mode; a docked
    // window's is manual until it floats again.
    static constexpr const char* DragModeProperty = "DragMode";
    enum TDragMode { dmManual = 0, dmAutomatic = 1 };

    explicit TcrCustomPageControl(QWidget* Parent = nullptr);
    ~TcrCustomPageControl() override;

    int PageCount() const { return int(FPages.size()); }
    TcrPage* Pages(int Index) const { return FPages.at(size_t(Index)); }
    int IndexOfPage(const TcrPage* Page) const;
    TcrPage* ActivePage() const { return FPage; }
    void SetActivePage(TcrPage* Page);
    int ActivePageIndex() const { return FPage ? IndexOfPage(FPage) : -1; }
    void SetActivePageIndex(int Value);
    bool DockSite() const { return FDockSite; }
    // Windows may dock here (dropped over the tab area).
    void SetDockSite(bool Value);
    bool ShowFrame() const { return FShowFrame; }
    void SetShowFrame(bool Value);
    // The page whose tab has the given index, or none.
    TcrPage* PageOfTab(int TabIndex) const;

    // Docks the window into a new page captioned with its first text line.
    TcrPage* DockWindow(QWidget* Window);
    // Floats the page's window at Pos (global) and frees the page.
    void UndockPage(TcrPage* Page, const QPoint& Pos);

protected:
    TColor GetTabBrush() const override;
    bool IsTabEnabled(int TabIndex) const override;
    int GetImageIndex(int TabIndex) const override;
    bool CanChange(int NewIndex) override;
    void DoMoved(int OldIndex, int NewIndex) override;
    void DoTabDrag() override;
    void TabsChanged() override;
    void resizeEvent(QResizeEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    friend class TcrPage;
    void InsertPage(TcrPage* Page);
    void RemovePage(TcrPage* Page);
    void InsertTab(TcrPage* Page);
    void SyncActiveWithTab();
    void ActivatePage(TcrPage* Page);

    TcrPage* FPage = nullptr;
    std::vector<TcrPage*> FPages;
    bool FShowFrame = false;
    bool FDockSite = false;
    bool FInCanChange = false;
};

class TcrPageControl : public TcrCustomPageControl
{
    Q_OBJECT
public:
    using TcrCustomPageControl::TcrCustomPageControl;
};

// A new page of Pages named Name with Caption, its content an empty widget
// that the page scrolls and sizes.
TcrPage* AddScrollingPage(TcrPageControl* Pages, const char* Name, const QString& Caption = QString());
