#pragma once
// The program's flat tab strip, drawn entirely by itself: a row of tabs at the
// top or the bottom that share the width, cut with an ellipsis when there is
// too little room, with optional images, reordering by dragging and a hint
// with the full caption.
#include "kernel/controls/StatusBar.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

enum TcrTabOrientation { toTop, toBottom };

class TcrCustomTabControl;

// The tab captions; every change tells the control.
class TcrTabItems
{
public:
    explicit TcrTabItems(TcrCustomTabControl* Tabs) : FTabs(Tabs) {}
    int Count() const { return int(FItems.size()); }
    const QString& operator[](int Index) const { return FItems.at(Index); }
    const QStringList& Strings() const { return FItems; }
    int Add(const QString& Text);
    void Insert(int Index, const QString& Text);
    void Delete(int Index);
    void Put(int Index, const QString& Text);
    void Clear();
    void AddStrings(const QStringList& Texts);
    // Swaps two captions without telling the control.
    void Exchange(int A, int B) { FItems.swapItemsAt(A, B); }

private:
    TcrCustomTabControl* FTabs;
    QStringList FItems;
    int FUpdating = 0;
};

class TcrCustomTabControl : public QWidget
{
    Q_OBJECT
public:
    explicit TcrCustomTabControl(QWidget* Parent = nullptr);
    ~TcrCustomTabControl() override;

    // The widths of the tabs that share Available pixels; all zero when there
    // are fewer pixels than tabs. Small tabs keep their natural width, the
    // others share the rest equally, the first ones a pixel more so that the
    // row is filled.
    static std::vector<int> CalcTabWidths(const std::vector<int>& Natural, int Available);

    TcrTabItems& Tabs() { return *FTabs; }
    const TcrTabItems& Tabs() const { return *FTabs; }
    // Copies the captions and selects the first tab.
    void SetTabs(const QStringList& Value);
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value);
    void SelectNext(bool Direction);
    // The caption of the selected tab (empty without one).
    const QString& Text() const { return FText; }
    TcrTabOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TcrTabOrientation Value);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value);
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value);
    int TabMargin() const { return FTabMargin; }
    void SetTabMargin(int Value);
    int TabHeight() const { return FTabHeight; }
    TColor BackTextColor() const { return FBackTextColor; }
    void SetBackTextColor(TColor Value);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool AutoMove() const { return FAMList != nullptr; }
    void SetAutoMove(bool Value);
    TcrImageList* Images() const { return FImages; }
    void SetImages(TcrImageList* Value);
    bool TabHidden() const { return FTabHidden; }
    void SetTabHidden(bool Value);

    QRect TabArea() const;
    QRect TabRow() const;
    // The area left for the children.
    QRect ClientArea() const;
    // Current widths of the tabs.
    std::vector<int> TabWidths() const;
    QRect TabRect(int Index) const;
    int TabAt(const QPoint& Pos) const;
    // A dialog character: selects the first tab whose accelerator it is.
    bool DialogChar(QChar Char);

    std::function<void(QObject* Sender, int OldIndex, int NewIndex)> OnMoved;
    std::function<void(QObject* Sender, int NewIndex, bool& AllowChange)> OnChanging;
    std::function<void(QObject* Sender)> OnTabDrag;
    std::function<void(QObject* Sender, int TabIndex, int& ImageIndex)> OnGetImageIndex;
    std::function<void(QObject* Sender)> OnChange;
    std::function<void(QObject* Sender)> OnClick;

protected:
    virtual TColor GetTabBrush() const { return FColor; }
    virtual bool IsTabEnabled(int) const { return true; }
    virtual int GetImageIndex(int TabIndex) const;
    virtual void DoTabDrag();
    virtual void DoMoved(int OldIndex, int NewIndex);
    virtual bool CanChange(int NewIndex);
    virtual void DrawTab(QPainter& Canvas, int Index, const QRect& Rect);
    // The list changed: re-align the children or repaint.
    virtual void TabsChanged() {}
    // Selects a tab without asking and without events.
    void SetTabIndexSilently(int Value);

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool event(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    friend class TcrTabItems;
    void UpdateTabHeight();
    void RefreshAMList();
    void Realign();
    std::vector<int> NaturalWidths() const;
    int TabAtWith(const QPoint& Pos, const std::vector<int>& Widths) const;
    void Click();

    std::unique_ptr<TcrTabItems> FTabs;
    TcrTabOrientation FOrientation = toTop;
    int FLeftMargin = 5;
    int FRightMargin = 5;
    int FTabMargin = 4;
    int FTabIndex = -1;
    int FTabHeight = 0;
    TColor FBackTextColor = clBtnHighlight;
    TColor FBackColor = clBtnShadow;
    TColor FColor = clBtnFace;
    std::unique_ptr<std::vector<int>> FAMList;
    QPointer<TcrImageList> FImages;
    bool FStarted = false;
    QPoint FStartedPoint;
    bool FDragCursor = false;
    bool FTabHidden = false;
    QString FText;
};

class TcrTabControl : public TcrCustomTabControl
{
    Q_OBJECT
public:
    using TcrCustomTabControl::TcrCustomTabControl;
};
