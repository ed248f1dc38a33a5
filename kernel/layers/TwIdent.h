#pragma once
// The identification tool window "Informace k identifikaci" (TTWIdent) and
// the base of the layers' detail frames (TIdentFrame).
//
// The window shows the list of the running identification mode: a tree with
// one node per layer kind and under it one node per identified object, and
// beside it the detail frame of the focused object's kind. A layer kind shows
// its objects only when it registered a frame class (SetLayerFrame) before
// the window's activation; its objects are left out of the tree otherwise,
// though the status line counts them. The window remembers the focused node
// and the expanded nodes in the user's configuration, so that the next
// identification focuses the same kind of object again. Its action
// "Identifikace" starts and stops the mode.
//
// The GUI registry creates and activates the window; the mode and the layers
// find it with Find. Main thread only.
#include "kernel/base/IdentModeIntf.h"
#include "kernel/forms/MapToolWindow.h"

#include <QAbstractItemModel>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class IOperatingMode;
class IMapObject;
class QLabel;
class QSplitter;
class QTreeView;

// The caption of one element of a layer kind ("Aplikační objekt" for ltGrf).
QString IdentElementCaption(TLayerType Layer);

// The detail frame of one layer kind's identified objects: a head line and
// the frame's actions; each layer derives its own.
class TIdentFrame : public TxFrame
{
    Q_OBJECT

public:
    explicit TIdentFrame(QWidget* Owner = nullptr);

    // Once, when the tool window creates the frame; and at the window's end.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // The tool window was hidden or shown.
    virtual void DoOnIdentHide() {}
    virtual void DoOnIdentShow() {}
    // Shows one identified object.
    virtual void Update(const std::shared_ptr<IMapObject>& MapObject) = 0;
    // While the frame is shown, at every update of the window's controls.
    virtual void UpdateControls() {}

    QLabel* HeadPnl = nullptr;
    QObject* Actions = nullptr;
};

// Makes a frame inside Parent: the frame "class" a layer registers.
using TIdentFrameClass = std::function<TIdentFrame*(QWidget* Parent)>;

template <class T>
TIdentFrameClass IdentFrameClassOf()
{
    return [](QWidget* Parent) -> TIdentFrame* { return TxFrame::Embed<T>(Parent, 0, 0); };
}

// The tree's nodes: a layer node per kind (Index −1) with its element nodes
// (Index: the object's place in the mode's list).
class TIdentTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    struct TNode
    {
        TLayerType Kind = ltNone;
        int Index = -1;
        bool IsElement() const { return Index >= 0; }
    };
    // The node data as item roles.
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int IndexRole = Qt::UserRole + 1;

    explicit TIdentTreeModel(QObject* Parent = nullptr) : QAbstractItemModel(Parent) {}

    // Rebuilding: Clear, Add in list order, Done.
    void Clear();
    void Add(TLayerType Kind, int Index);
    void Done();

    TNode Node(const QModelIndex& Index) const;
    // The node's text and whether it is bold.
    std::function<QString(const TNode& Node)> OnGetText;

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

private:
    struct TLayerNode
    {
        TLayerType Kind;
        std::vector<int> Elements;
    };
    std::vector<TLayerNode> FLayers;
    bool FBuilding = false;
};

class TTWIdent : public TMapToolWindow
{
    Q_OBJECT

public:
    explicit TTWIdent(QWidget* Owner);
    ~TTWIdent() override;

    // The action's images: the mode off and on.
    static constexpr int Image = 24;
    static constexpr int CheckedImage = 295;
    // The section of the remembered nodes in the user's configuration.
    static inline const QString NodesSection = QStringLiteral("ToolWins\\TTWIdent");

    // The registered window; null without one.
    static TTWIdent* Find();

    void SetLayerFrame(TLayerType Layer, const TIdentFrameClass& FrameClass);
    TIdentFrameClass GetLayerFrame(TLayerType Layer) const;
    // The frame created for the kind; null when none was.
    TIdentFrame* LayerFrame(TLayerType Layer) const;

    // Shows the running identification mode's list (see the header).
    void UpdateIdent();
    // The mode's list shown now; null when no identification mode runs.
    std::shared_ptr<IOMIdent> OMI() const;

    // The node's name, used as its configuration key: "GRF" for a layer
    // node, "GRF\3\12\456" (sign, level, specif, number) for an element.
    QString NodeName(const QModelIndex& Index) const;
    // The node's text in the tree.
    QString NodeText(const TIdentTreeModel::TNode& Node) const;

    void DoOnCreate() override;
    void SetProperties() override;
    // Creates the frames of the registered classes, hidden.
    void Activate() override;
    void DoOnShow(QWidget* Host) override;
    void DoOnHide(QWidget* Host) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;
    // Stops the view and selection modes on top, then toggles identification.
    void A_IdentExecute();

    QWidget* pnlDocklLayerFrame = nullptr;
    QLabel* lblIdentInfo = nullptr;
    QAction* A_Ident = nullptr;
    QAction* mniShowOnInfo = nullptr;
    QTreeView* trvLayerElements = nullptr;
    QSplitter* FlatSplitter = nullptr;
    QAction* mniDeactivateOnHide = nullptr;
    QWidget* StatusBar = nullptr;
    // Panel 0: the count of objects; panel 1: what filled the list.
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    TIdentTreeModel* Model() const { return FModel; }

private:
    void RebuildTree(const std::shared_ptr<IOMIdent>& Omi);
    void FocusChanging(const QModelIndex& Old, const QModelIndex& New);
    void FocusChanged(const QModelIndex& New);
    void ExpandedChanged(const QModelIndex& Index, bool Expanded);
    void DblClick();
    void HideFrame(TLayerType Layer);

    std::array<TIdentFrameClass, LayerTypeCount> FLayerFrameClass{};
    std::array<QPointer<TIdentFrame>, LayerTypeCount> FLayerFrame{};
    std::weak_ptr<IOperatingMode> FMode;
    TIdentTreeModel* FModel = nullptr;
    bool FUpdating = false;
    // Set while the rebuild applies the remembered expanded states.
    bool FApplying = false;
};

class QToolBar;
class TcrEdit;
class TcrPage;
class TcrPageControl;

// What the layers' identification frames share: a read-only edit and a
// scrolling page named Name; whether identification is the first running
// mode, so that editing from a frame does not cut into another mode's work;
// and the GUI registry's "A_Copy" put before Before in Bar (Copy: the action
// bound so far, null at first; it follows the registry's).
TcrEdit* IdentFrameField(QWidget* Parent, const char* Name);
TcrPage* IdentFramePage(TcrPageControl* Pages, const char* Name);
bool IdentModeIsFirst();
void BindIdentCopy(QToolBar* Bar, QAction* Before, QAction*& Copy);
