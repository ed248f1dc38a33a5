#pragma once
// The tool window "Zobrazení a identifikace": the layer display tree of one
// map window, in which the user switches drawing and identification of
// layers, files, levels and the other items on and off (one item, a subtree
// with Shift, or in all four windows at once), picks the active item, drags
// items into another order among their siblings, restores an owner's default
// order, copies the switches of selected items between windows and jumps to
// an item's configuration page.
//
// The tree's items come from the layer manager's display tree; each row
// holds one reference to its item, so the items stay valid while the manager
// replaces its tree. The window is found through the GUI registry: the class
// operations below do nothing when there is none. Main thread only.
#include "kernel/controls/CrTreeView.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/MapToolWindow.h"

class QAction;
class QMenu;

// The tree of the window: the program's tree view with two switch pictures
// before the text of column 0 (drawing, identification), the active marker
// in column 1, the static text after the text, selection of several rows of
// one level and reordering of siblings by dragging.
class TldTreeView : public TcrTreeView
{
    Q_OBJECT

public:
    // What lies under a point of the tree.
    enum THitPart { hpNowhere, hpState1, hpState2, hpItem };

    explicit TldTreeView(QWidget* Parent = nullptr);

    // The pictures of the two switches of a row (Slot 0 drawing, 1
    // identification); −1 takes no room.
    std::function<int(PVirtualNode Node, int Slot)> OnGetStateImage;
    // The row, the tree column and the part under a viewport point.
    THitPart GetHitInfo(const QPoint& Pos, PVirtualNode& Node, int& Column);
    // The rectangle of a switch picture of a row in viewport coordinates;
    // empty when the row shows none.
    QRect StateImageRect(PVirtualNode Node, int Slot);
    // The picture of image Index of the tree's list; null when it has none.
    QIcon ImageIcon(int Index) const;

protected:
    // A drag starts on the row itself, not on its switches.
    bool DoDragAllowed(PVirtualNode Node, const QPoint& Pos) override;
};

class TTwLayerDisplay : public TMapToolWindow
{
    Q_OBJECT

public:
    explicit TTwLayerDisplay(QWidget* Owner);
    ~TTwLayerDisplay() override;

    // The window's image among the GUI images.
    static constexpr int Image = 15;

    // Class-level operations on the registered window (nothing without one).
    // Redefine rebuilds the tree (not while the configuration store is out of
    // use, during the connection dialog); UpdateData reads its states again;
    // SetWinId shows another map window's settings.
    static void Redefine();
    static void UpdateData();
    static void SetWinId(TWinID Value);
    // The registered window; null when the GUI registry holds none.
    static TTwLayerDisplay* Instance();

    TWinID WinID() const { return FWinID; }

    void DoOnCreate() override;
    void SetProperties() override;
    void UpdateControls() override;
    void RefreshCfg() override;
    void Activate() override {}
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void MenuPopup() override;

    void DoRedefine();
    void DoUpdateData();

    // The picture of a switch of an item (Slot 0 drawing, 1 identification)
    // as the window shows it; −1 for none.
    static int StateImageIndex(const IldItemPtr& Item, int Slot);
    // The active marker of column 1; −1 for none.
    static int ActiveImageIndex(const IldItemPtr& Item);
    // The item of a row; null for none.
    IldItemPtr ItemOf(PVirtualNode Node) const;
    // The row of an item; null when the tree shows none.
    PVirtualNode NodeOfItem(const IldItemPtr& Item);

    // What the pointer found over the tree (the last move).
    const QString& ActiveCfgFrame() const { return FActiveCfgFrame; }
    const QString& ActiveCfgNode() const { return FActiveCfgNode; }
    const IldItemPtr& ActiveSortItem() const { return FActiveSortItem; }

    // The drag among siblings: whether Node may go, whether the focused row
    // may drop at Target, and the drop of the selected rows.
    bool DragAllowed(PVirtualNode Node);
    bool DragOver(PVirtualNode Target);
    void DragDrop(PVirtualNode Target, TDropMode Mode);

    TldTreeView* vstLayers = nullptr;
    QAction* A_LDSelectAll = nullptr;
    QAction* A_LDLoadFromW[4] = {};
    QAction* A_LDSaveToW[4] = {};
    QAction* A_LDApplyToAllWnd = nullptr;
    QMenu* mniLoadFrom = nullptr;
    QMenu* mniSaveTo = nullptr;
    QAction* SortDefaultBtn = nullptr;
    QAction* CfgBtn = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The temporary store and section of the node layout across a rebuild.
    QString layoutSection() const;
    void addNodes(PVirtualNode Parent, const IldItemPtr& Item);
    void mouseMoved(const QPoint& Pos);
    void clickAt(const QPoint& Pos);
    void spacePressed(bool Ctrl, bool Shift);
    void loadFrom(TWinID Source);
    void saveTo(TWinID Dest);
    void sortDefault();
    void selectAll();

    TWinID FWinID = 0;
    // The root of the shown tree: the rows hold its descendants, the window
    // holds the root, which no row shows.
    IldItemPtr FRoot;
    QString FActiveCfgFrame;
    QString FActiveCfgNode;
    IldItemPtr FActiveSortItem;
    Qt::MouseButton FDownButton = Qt::NoButton;
    Qt::KeyboardModifiers FDownShift;
    int FDownX = 0;
    int FDownY = 0;
};
