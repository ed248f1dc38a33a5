#pragma once
// The editor of the user's custom tool bars: on the left the bars with
// their items (action buttons, drop-down groups, separators, labels), on
// the right the program's actions to drag onto them, and an icon palette
// of the program's image list. Its text is the "CustomToolbars" document
// from which the GUI registry builds the bars. Main thread only.
#include "kernel/gui/ActionTree.h"
#include "kernel/forms/TemplateDlg.h"

#include <cstdint>

class QMenu;
class QTableWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

// The kinds of the tool-bar tree's nodes.
enum TBarItemKind : uint8_t { bikToolbar, bikSubmenu, bikAction, bikSeparator, bikText };

// One node of the tool-bar tree.
class TBarItem : public QTreeWidgetItem
{
public:
    explicit TBarItem(TBarItemKind Kind) : Kind(Kind) {}
    TBarItemKind Kind;
    QString Caption;
    QString Hint;
    QString Name;
    int ImageIndex = -1;
    // The image shown in the tree: the node's own, or that of its kind.
    int TreeImage() const;
    // Shows the fields.
    void Refresh();
};

// Columns and rows of the icon palette.
constexpr int IconPaletteColumns = 20;
int IconPaletteRows(int ImageCount);

class TCustomToolBarsEdi : public TTemplateDlg
{
    Q_OBJECT

public:
    explicit TCustomToolBarsEdi(QWidget* Owner = nullptr);
    ~TCustomToolBarsEdi() override;

    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    void UpdateCaption() override;
    // Enables the commands by the focused node.
    void UpdateControls();

    // The commands, on the focused node of the tool-bar tree.
    void AddToolbarClick();
    // The number of a new bar's name "TB" + number; tests pin it.
    static std::function<int()> NewBarNumber;
    void AddSubmenuClick();
    void AddSeparatorClick();
    void AddLabelClick();
    void DeleteClick();
    void IconDeleteClick();
    void RenameClick();
    // Gives the focused node image Index (a palette cell).
    void SetFocusedImage(int Index);

    // Drag and drop: a node of the tree moved onto Target; an action of the
    // action tree dropped onto Target. Both refuse what the tree's shape
    // forbids and then change nothing.
    void MoveNode(TBarItem* Dragged, TBarItem* Target, TBarDropPlace Place);
    void DropAction(const TActionTreeItem* Action, TBarItem* Target, TBarDropPlace Place);

    TBarItem* FocusedNode() const;
    // The top-level nodes (the tool bars).
    QList<TBarItem*> ToolBarNodes() const;

    QTreeWidget* ToolBarTree = nullptr;
    QTreeWidget* ActionTree = nullptr;
    QToolBar* ToolBar = nullptr;
    QToolButton* AddBtn = nullptr;
    QToolButton* IconBtn = nullptr;
    QTableWidget* IconPalette = nullptr;
    QAction* A_AddToolbar = nullptr;
    QAction* A_AddSubmenu = nullptr;
    QAction* A_AddSeparator = nullptr;
    QAction* A_AddLabel = nullptr;
    QAction* A_Delete = nullptr;
    QAction* A_IconDelete = nullptr;
    QAction* A_Rename = nullptr;

private:
    // Inserts Node as the first child of a tool bar (or submenu when
    // IntoSubmenu), else after the focused node.
    void InsertNew(TBarItem* Node);
    void Focus(TBarItem* Node);
    void UseAddCommand(QAction* Command);
    void ShowPalette();
    void Remove(TBarItem* Node);
};
