#pragma once
// Two small dialogs of the administration: the import of user accounts from
// the directory service of the domain that runs the program, and the choice
// of some of a given set of users and groups.
//
// Main thread only.
#include "kernel/base/DynArrays.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/users/ActiveDirectory.h"
#include "kernel/users/gui/JustifFrame.h"

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class TcrStatusBar;
class TcrTreeView;
class QToolButton;
struct TVirtualNode;

// "Uživatelé služby Active Directory": every account of the domain, the ones
// the users table does not know checked. OK creates a user for each checked
// account, with no usable password (such a user logs in by the operating
// system's account only), no groups and an empty right set.
class TfrmImportFromActiveDirectory : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmImportFromActiveDirectory(QWidget* Owner = nullptr);
    ~TfrmImportFromActiveDirectory() override;

    // True when closed with OK, whether or not anything was imported.
    static bool Execute();

    bool DoExecute() override;

    // Reads the domain's accounts into the tree.
    void Fill();
    // Runs the import of the checked accounts.
    void Import();
    void SelectAll();
    void SelectNone();
    void SelectUnknown();
    // The toolbar item "Zobrazovat jen vybrané záznamy".
    void SetOnlySelected(bool Value);
    bool OnlySelected() const;
    // The user's check of a node, as a click gives it.
    void CheckNode(TVirtualNode* Node, bool Checked);
    // A click on a column's header.
    void HeaderClick(int Column);

    IADUserPtr Account(TVirtualNode* Node) const;
    QString StatusText(int Panel) const;

    TcrTreeView* trvUsers = nullptr;
    QToolButton* mniSelect = nullptr;
    QAction* mniSelectAll = nullptr;
    QAction* mniSelectNone = nullptr;
    QAction* mniSelectUnknown = nullptr;
    TcrStatusBar* stbUsers = nullptr;
    QPushButton* sbtStart = nullptr;
    QPushButton* sbtCancel = nullptr;

private:
    void SetChecked(TVirtualNode* Node, bool Checked);
    void TreeUpdated();
    bool Known(const IADUserPtr& User) const;

    IADMgrPtr FADMgr;
    QMenu* FPopup = nullptr;
    // Set while the dialog sets a check itself: the tree reports every
    // setting, and only the user's clicks are handled as such.
    bool FSetting = false;
};

// "Výběr uživatelů a skupin": the justification list of the candidates;
// OK with at least one chosen.
class TfrmUserGroupSelect : public TfrmJustif
{
    Q_OBJECT

public:
    explicit TfrmUserGroupSelect(QWidget* Owner = nullptr);

    // True with the chosen users and groups in list order; false with both
    // arrays unchanged.
    static bool Execute(TCardinalDynArray& Users, TCardinalDynArray& Groups);

    void SetCandidates(const TCardinalDynArray& Users, const TCardinalDynArray& Groups);
};
