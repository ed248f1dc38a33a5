#pragma once
// The editor of the user's keyboard shortcuts ("Horké klávesy"): on the
// right every action the user may reach, with the shortcut it has now; on
// the left one line per assigned shortcut. Its text is the "ShortCuts"
// document with one element per action whose shortcut differs from its
// default (0: the default removed); the GUI registry applies it. Two
// actions may share a shortcut when the user confirms it. Main thread only.
#include "kernel/gui/ActionTree.h"
#include "kernel/forms/TemplateDlg.h"

class QMenu;
class QToolBar;
class QTreeWidget;

// One assigned shortcut of the list on the left.
class TShortCutItem : public QTreeWidgetItem
{
public:
    TShortCutItem() = default;
    TShortCut ShortCut = 0;
    // The category path, " - " and the action's caption.
    QString Caption;
    QString Name;
    int ImageIndex = -1;
    // Shows the fields.
    void Refresh();
    bool operator<(const QTreeWidgetItem& Other) const override;
};

class TShortCutsEdi : public TTemplateDlg
{
    Q_OBJECT

public:
    explicit TShortCutsEdi(QWidget* Owner = nullptr);
    ~TShortCutsEdi() override;

    void LoadTemplateData(const QString& Data) override;
    void GetTemplateData(QString& Data) override;
    void UpdateCaption() override;
    // Enables the commands by the focused nodes.
    void UpdateControls();

    // The commands; they work on the focused node of the action tree (Add)
    // or of the assignment list (Edit, Delete).
    void AddClick();
    void EditClick();
    void DeleteClick();
    // Swaps the actions of two assignments; each keeps its shortcut.
    void SwapAssignments(TShortCutItem* From, TShortCutItem* To);

    // The assignment node of an action (name without regard to case); null
    // when it has none.
    TShortCutItem* AssignmentOf(const QString& Name) const;
    QList<TShortCutItem*> Assignments() const;
    // The action node of that name; null when there is none.
    TActionTreeItem* ActionNode(const QString& Name) const;

    QTreeWidget* ActionTree = nullptr;
    QTreeWidget* ShortCutList = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* ShortCutMnu = nullptr;
    QAction* A_Add = nullptr;
    QAction* A_Edit = nullptr;
    QAction* A_Delete = nullptr;

private:
    TShortCutItem* FocusedAssignment() const;
    void SortList();
    void SetActionShortCut(const QString& Name, TShortCut ShortCut);
    // Whether the user lets Key be used while other assignments hold it.
    bool ConfirmShared(TShortCut Key, const TShortCutItem* Except, const QString& Prefix, const QString& Verb);
    TShortCutItem* AddAssignment(const TActionTreeItem& Node);
};

// The shortcut as text ("Ctrl+S"); empty for 0.
QString ShortCutText(TShortCut ShortCut);
// The shortcut a text names; 0 when it names no key.
TShortCut TextToShortCut(const QString& Text);
