#pragma once
// "Seznam objektů": the definition editor's tool window listing the objects
// of the edited definition in their drawing order, one row each, with a
// check box that shows and sets the object's selection and a small drawn
// sample. While a line definition is edited only the objects of the line
// part chosen on the line tool bar are listed; rows keep the numbers of
// their objects in the whole definition. The window keeps no state of its
// own: it is rebuilt from the editor whenever the objects or the selection
// may have changed. Main thread only.
#include "kernel/forms/MapToolWindow.h"

#include <QList>

class TcrTreeView;
struct TVirtualNode;

class TTwDefList : public TMapToolWindow
{
    Q_OBJECT

public:
    explicit TTwDefList(QWidget* Owner);
    ~TTwDefList() override;

    // Row height and the scale samples are drawn at.
    static constexpr int RowHeight = 19;
    static constexpr double SampleScale = 200.0;

    void DoOnCreate() override;
    // Docked right under the definition preview, dockable left and right.
    void SetProperties() override;
    void Activate() override;
    // Rebuilds when the editor's objects, selection or line part changed
    // since the last rebuild.
    void UpdateControls() override;

    // Rebuilds the registered window; nothing without one.
    static void Update();
    // The rows anew from the editor's definition and selection.
    void RebuildList();

    // The object index of a row; -1 for none.
    int IndexOf(TVirtualNode* Node) const;
    // Column 0's text of a row: "<index + 1>. <kind name>".
    QString RowText(TVirtualNode* Node) const;
    // A check box the user changed selects or unselects its object only.
    void TreeChecked(TVirtualNode* Node);
    // Space: every selected row takes the state opposite to the focused
    // row's; without a focused row they all become checked. True: the key
    // was taken.
    bool TreeSpace();

    TcrTreeView* Tree = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // What the rows were built from.
    struct TShown
    {
        const void* Def = nullptr;
        int Count = -1;
        QList<int> Selected;
        int Placement = -1;
        int Memory = -1;
        bool operator==(const TShown&) const = default;
    };
    static TShown Current();

    // Check changes the window makes itself are not the user's.
    bool FFilling = false;
    TShown FShown;
};

// Registers "TTwDefList" by class name, for the editor to create.
void RegisterDefListToolWindow();
