/*
 * Lists the accounts of the current user's directory domain in a tree with check boxes and writes
 * the ticked ones into the application's users table; a second, smaller dialog picks users and
 * groups from given candidates. Fill loads the accounts and ticks those the application doesn't
 * know yet. The check state of the nodes is the one record of what is chosen: the filter, the
 * status bar and Import all read it. OK runs Import while the dialog is still open, and each user
 * is stored in a transaction of his own, so one failure doesn't undo the others.
 */
#include "kernel/users/gui/ImportFromAD.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersLogFile.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/UsersAdminPages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives an empty icon when the resources or their image list aren't loaded, so the buttons still
// work without a picture.
QIcon GuiImage(int Index)
{
    const TAplikRes* res = AplikRes();
    return res && res->ImagesGUI.Loaded() ? res->ImagesGUI.GetIcon(Index) : QIcon();
}

// The count of the checked accounts stands out in red.
class TImportStatusBar : public TcrStatusBar
{
public:
    using TcrStatusBar::TcrStatusBar;

protected:
    void DrawPanel(QPainter& Canvas, TStatusPanelPro* Panel, const QRect& Rect) override
    {
        if (Panel->Index() != 1) {
            TcrStatusBar::DrawPanel(Canvas, Panel, Rect);
            return;
        }
        // Panel 1 is painted whole here, background included, because the base drawing is skipped
        // for it. drawText takes the baseline, hence the added ascent: in a rectangle 20 high, a
        // font of height 14 and ascent 11 starts at (20 - 14) / 2 + 11 = 14 below the top.
        Canvas.fillRect(Rect, TColorToQColor(Panel->Color()));
        Canvas.setFont(Panel->Font());
        Canvas.setPen(QColor(0xFF, 0, 0));
        const QFontMetrics fm(Canvas.font());
        Canvas.drawText(Rect.left() + 2, Rect.top() + (Rect.height() - fm.height()) / 2 + fm.ascent(), Panel->Text());
    }
};

// Null without a Map or when its administration object is of another type; the methods below then
// work as if there were no users file.
std::shared_ptr<TSysAdminMgr> Admin()
{
    return std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr);
}

// The user an account becomes, as the import writes it.
TUserRec ImportedUser(const IADUserPtr& Account, const IAscPtr& Asc, uint32_t ActiveUser)
{
    TUserRec rec;
    TCommonRec& c = rec.Common;
    c.LoginName = Account->LoginName();
    // The identifier is derived from the application's owner, its name and the login, so the same
    // account gives the same identifier on a repeated import. Without Asc the owner is 0 and the
    // name empty.
    c.UserID = MakeUserID(Asc ? Asc->GetAppOwner() : 0, Asc ? Asc->GetAppName() : QString(), c.LoginName);
    const QString full = Account->FullName();
    // An account without a full name still needs something to be shown by, so the login becomes
    // the last name. Otherwise the full name is split into its parts.
    if (full.isEmpty())
        c.Name.Last = c.LoginName;
    else
        c.Name.Decompose(full);
    c.Description = Account->Description();
    c.Department.Name = Account->Department();
    c.Contact.Email = Account->EmailAddress();
    c.Properties.SystemLogin = true;
    c.Properties.AppPlatforms = TAppPlatforms{apMap};
    // The server's clock is preferred, so that stamps made on different machines compare; the
    // local time is used only without Asc.
    rec.History.CreationTime = Asc ? Asc->ServerTime() : Now();
    rec.History.CreationUser = ActiveUser;
    return rec;
}

} // namespace

// Builds the window and wires its events, but loads no accounts: Fill does that. The final
// TreeUpdated puts the empty tree's state on screen, with a count of 0 and the filter button
// disabled.
TfrmImportFromActiveDirectory::TfrmImportFromActiveDirectory(QWidget* Owner) : TxForm(Owner), FADMgr(CreateADMgr())
{
    setObjectName(QStringLiteral("frmImportFromActiveDirectory"));
    setWindowTitle(QStringLiteral("Uživatelé služby Active Directory"));
    resize(554, 311);
    setMinimumSize(188, 119);
    auto* layout = new QVBoxLayout(this);

    auto* toolbar = new QToolBar(this);
    mniSelect = new QToolButton(toolbar);
    mniSelect->setObjectName(QStringLiteral("mniSelect"));
    mniSelect->setCheckable(true);
    mniSelect->setToolTip(QStringLiteral("Zobrazovat jen vybrané záznamy"));
    mniSelect->setIcon(GuiImage(23));
    // A click toggles the button first and then reaches SetOnlySelected through this signal, which
    // is why that method can take the button's state as the current value.
    connect(mniSelect, &QToolButton::toggled, this, [this](bool On) { SetOnlySelected(On); });
    toolbar->addWidget(mniSelect);
    layout->addWidget(toolbar);

    trvUsers = new TcrTreeView(this);
    trvUsers->setObjectName(QStringLiteral("trvUsers"));
    struct TColumnDef
    {
        const char* Caption;
        int Width;
        bool Visible;
    };
    // The position in this table is the column number used by OnGetText and OnCompareNodes, so a
    // reordering must be made in all three. The last two columns start hidden.
    const TColumnDef columns[] = {{"Přihlašovací jméno", 150, true},
                                  {"Jméno", 200, true},
                                  {"Popis", 200, true},
                                  {"Oddělení", 100, false},
                                  {"E-mail", 10, false}};
    for (const TColumnDef& def : columns) {
        TVirtualTreeColumn* column = trvUsers->Header().Columns().Add();
        column->SetText(QString::fromUtf8(def.Caption));
        column->SetWidth(def.Width);
        TVTColumnOptions options = column->Options();
        if (def.Visible)
            options.Include(coVisible);
        else
            options.Exclude(coVisible);
        column->SetOptions(options);
    }
    // The header names the columns and takes the clicks that sort; every
    // account has its box, ticked by a click or the space bar.
    TVTHeaderOptions header = trvUsers->Header().Options();
    header.Include(hoVisible);
    header.Include(hoShowSortGlyphs);
    trvUsers->Header().SetOptions(header);
    TStringTreeOptions& options = trvUsers->TreeOptions();
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toCheckSupport);
    options.SetMiscOptions(misc);
    trvUsers->SetHeaderPopupMenu(new TcrTVHeaderPopupMenu(this));
    trvUsers->Header().SetSortColumn(0);
    trvUsers->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                 QString& Text) {
        // A node without an account leaves Text as it came.
        const IADUserPtr user = Account(Node);
        if (!user)
            return;
        switch (Column) {
        case 0: Text = user->LoginName(); break;
        case 1: Text = user->FullName(); break;
        case 2: Text = user->Description(); break;
        case 3: Text = user->Department(); break;
        case 4: Text = user->EmailAddress(); break;
        default: break;
        }
    };
    // Compares only the login and the full name, both without regard to case. For the other
    // columns each pair counts as equal, as does a pair in which a node has no account.
    trvUsers->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int Column,
                                      int& Result) {
        const IADUserPtr a = Account(A);
        const IADUserPtr b = Account(B);
        Result = 0;
        if (!a || !b)
            return;
        if (Column == 0)
            Result = AnsiCompareText(a->LoginName(), b->LoginName());
        else if (Column == 1)
            Result = AnsiCompareText(a->FullName(), b->FullName());
    };
    // SetChecked raises FSetting while it changes a state, so only a change made by the user
    // passes on to CheckNode. Without the test, setting a box from code would run CheckNode and
    // recount the tree for each node.
    trvUsers->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
        if (!FSetting)
            CheckNode(Node, Node->CheckState == csCheckedNormal || Node->CheckState == csCheckedPressed);
    };
    trvUsers->OnHeaderClick = [this](TCustomVirtualStringTree*, int Column) { HeaderClick(Column); };
    layout->addWidget(trvUsers, 1);

    FPopup = new QMenu(this);
    mniSelectAll = FPopup->addAction(QStringLiteral("Vybrat vše"), this, [this] { SelectAll(); });
    mniSelectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    mniSelectNone = FPopup->addAction(QStringLiteral("Vyprázdnit výběr"), this, [this] { SelectNone(); });
    mniSelectNone->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    mniSelectUnknown = FPopup->addAction(QStringLiteral("Vybrat nezařazené"), this, [this] { SelectUnknown(); });
    mniSelectUnknown->setToolTip(QStringLiteral("Vybere uživatele neexistující v aplikaci"));
    // The actions are added to the form as well as to the menu, so their short-cuts work while the
    // menu is closed.
    for (QAction* a : FPopup->actions()) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    trvUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvUsers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { FPopup->popup(trvUsers->viewport()->mapToGlobal(At)); });

    auto* bottom = new QHBoxLayout;
    stbUsers = new TImportStatusBar(this);
    stbUsers->setObjectName(QStringLiteral("stbUsers"));
    // Two panels, addressed by index: 0 holds the number of accounts and 1 the number of ticked
    // ones, which the status bar class paints red. TreeUpdated writes to both, so they must exist
    // before it is first called.
    stbUsers->Panels().Add()->SetWidth(150);
    stbUsers->Panels().Add()->SetWidth(150);
    bottom->addWidget(stbUsers, 1);
    sbtStart = new QPushButton(QStringLiteral("OK"), this);
    sbtStart->setObjectName(QStringLiteral("sbtStart"));
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    // The import finishes before the dialog closes, because it reads the accounts and check states
    // from the tree's nodes.
    connect(sbtStart, &QPushButton::clicked, this, [this] {
        Import();
        done(1);
    });
    connect(sbtCancel, &QPushButton::clicked, this, [this] { done(2); });
    bottom->addWidget(sbtStart);
    bottom->addWidget(sbtCancel);
    layout->addLayout(bottom);

    // The column layout is kept in the same section as the window's placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvUsers->LoadLayout(&Ini, Section, false);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvUsers->SaveLayout(&Ini, Section, false);
    };
    TreeUpdated();
}

TfrmImportFromActiveDirectory::~TfrmImportFromActiveDirectory() = default;

// Fill prepares the dialog. The second callback is empty because the import has already been done
// by the OK button and nothing is left to collect.
bool TfrmImportFromActiveDirectory::Execute()
{
    return TxForm::ExecuteWith<TfrmImportFromActiveDirectory>([](TfrmImportFromActiveDirectory& F) { F.Fill(); },
                                                              [](TfrmImportFromActiveDirectory&) {});
}

bool TfrmImportFromActiveDirectory::DoExecute()
{
    // The object name serves as the section unless a caller has set another one.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// The pointer form of any_cast gives null instead of throwing, so a null node, a node without data
// and one holding another type all end as a null account.
IADUserPtr TfrmImportFromActiveDirectory::Account(TVirtualNode* Node) const
{
    const auto* user = Node ? std::any_cast<IADUserPtr>(&Node->Data) : nullptr;
    return user ? *user : nullptr;
}

// Looks the account up by login name. Without a users file the answer is false, and Fill then
// ticks every account.
bool TfrmImportFromActiveDirectory::Known(const IADUserPtr& User) const
{
    const auto admin = Admin();
    const IUsersFilePtr users = admin ? admin->UsersFile() : nullptr;
    return users && users->RecordExists(User->LoginName());
}

// Leaves the tree as it was when the directory can't be opened. Accounts whose object can't be
// obtained are left out of the list. Sorting waits until all the nodes hold their accounts, since
// the comparison reads them.
void TfrmImportFromActiveDirectory::Fill()
{
    const TScreenCursorScope hourglass(crHourGlass);
    if (!FADMgr->Open(CurrentUserDomain()))
        return;
    TStringDynArray names;
    FADMgr->GetUsersName(names);
    trvUsers->BeginUpdate();
    trvUsers->Clear();
    for (const QString& name : names) {
        IADUserPtr user;
        if (!FADMgr->GetUserObj(name, user) || !user)
            continue;
        TVirtualNode* node = trvUsers->AddChild(trvUsers->RootNode());
        node->Data = user;
        trvUsers->SetCheckType(node, ctTriStateCheckBox);
        SetChecked(node, !Known(user));
    }
    trvUsers->SortTree(trvUsers->Header().SortColumn(), trvUsers->Header().SortDirection());
    trvUsers->EndUpdate();
    TreeUpdated();
}

// The one place that sets a check state from code. It keeps a node's visibility in step with its
// box, but doesn't recount, so that loops over many nodes can call TreeUpdated once at the end.
void TfrmImportFromActiveDirectory::SetChecked(TVirtualNode* Node, bool Checked)
{
    FSetting = true;
    trvUsers->SetCheckState(Node, Checked ? csCheckedNormal : csUncheckedNormal);
    FSetting = false;
    // An unchecked node is a filtered one: hidden while only the chosen show.
    trvUsers->SetVisible(Node, Checked || !OnlySelected());
}

// Handles a box changed by the user. Under the filter, a node that loses its tick disappears at
// once.
void TfrmImportFromActiveDirectory::CheckNode(TVirtualNode* Node, bool Checked)
{
    SetChecked(Node, Checked);
    bool any = false;
    for (const auto& n : trvUsers->RootNode()->Children)
        any = any || n->CheckState == csCheckedNormal;
    // With the last tick gone the filter would show an empty tree. Releasing the button runs
    // SetOnlySelected through its signal, and all the accounts appear again.
    if (!any && OnlySelected())
        mniSelect->setChecked(false);
    TreeUpdated();
}

bool TfrmImportFromActiveDirectory::OnlySelected() const { return mniSelect->isChecked(); }

void TfrmImportFromActiveDirectory::SetOnlySelected(bool Value)
{
    // A call from code only moves the button here; the toggled signal then calls this method a
    // second time with matching values, and that pass does the work. With the button off,
    // SetOnlySelected(true) presses it and returns, while the nested call changes the icon and
    // hides the unticked nodes.
    if (mniSelect->isChecked() != Value) {
        mniSelect->setChecked(Value);
        return;
    }
    mniSelect->setIcon(GuiImage(Value ? 330 : 23));
    for (const auto& n : trvUsers->RootNode()->Children)
        trvUsers->SetVisible(n.get(), !Value || n->CheckState == csCheckedNormal);
    TreeUpdated();
}

// Ticks hidden nodes too, so under the filter the whole list becomes visible.
void TfrmImportFromActiveDirectory::SelectAll()
{
    for (const auto& n : trvUsers->RootNode()->Children)
        SetChecked(n.get(), true);
    TreeUpdated();
}

void TfrmImportFromActiveDirectory::SelectNone()
{
    for (const auto& n : trvUsers->RootNode()->Children)
        SetChecked(n.get(), false);
    // Under the filter the loop above has hidden each node, so the filter is switched off to bring
    // them back.
    if (OnlySelected())
        mniSelect->setChecked(false);
    TreeUpdated();
}

// Replaces the present choice instead of adding to it: known accounts lose their tick. The users
// file is asked again, so users added since Fill count as known.
void TfrmImportFromActiveDirectory::SelectUnknown()
{
    for (const auto& n : trvUsers->RootNode()->Children)
        SetChecked(n.get(), !Known(Account(n.get())));
    TreeUpdated();
}

// A click on the column already sorted by does nothing, so the direction isn't reversed; a new
// column takes over the current direction.
void TfrmImportFromActiveDirectory::HeaderClick(int Column)
{
    if (Column == trvUsers->Header().SortColumn())
        return;
    trvUsers->Header().SetSortColumn(Column);
    trvUsers->SetFocusedColumn(Column);
    trvUsers->SortTree(Column, trvUsers->Header().SortDirection());
}

QString TfrmImportFromActiveDirectory::StatusText(int Panel) const
{
    return stbUsers->Panels().Items(Panel)->Text();
}

// Recounts from the nodes each time, so no running totals can drift. With 12 accounts and 3
// ticked, the panels read 12 and 3; under the filter the first is empty, and with no ticks the
// second is. The filter button is enabled only while something is ticked. Call it after any change
// of check states.
void TfrmImportFromActiveDirectory::TreeUpdated()
{
    int all = 0, checked = 0;
    for (const auto& n : trvUsers->RootNode()->Children) {
        ++all;
        checked += n->CheckState == csCheckedNormal ? 1 : 0;
    }
    stbUsers->Panels().Items(0)->SetText(OnlySelected() ? QString()
                                                        : QStringLiteral("Počet uživatelů: %1 ").arg(all));
    stbUsers->Panels().Items(1)->SetText(checked > 0 ? QStringLiteral("Vybraní: %1 ").arg(checked) : QString());
    mniSelect->setEnabled(checked > 0);
    trvUsers->viewport()->update();
}

// Goes through the nodes in tree order. An existing user is reported and skipped, a failed one is
// rolled back and reported, and the loop continues with the next. The closing log line and the
// password notice come from scope guards, so they also follow an interrupted import.
void TfrmImportFromActiveDirectory::Import()
{
    const auto admin = Admin();
    const IUsersFilePtr users = admin ? admin->UsersFile() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    QList<TVirtualNode*> nodes;
    for (const auto& n : trvUsers->RootNode()->Children)
        nodes << n.get();
    // The progress counts every node, ticked or not, to match the increment at the end of each
    // pass: 200 accounts with 5 ticked make 200 steps.
    ProgressInit(pmProgress, int(nodes.size()), QStringLiteral("Import uživatelů"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    // Declared before the scope guards below and therefore destroyed after them, so their messages
    // are issued before this guard ends the progress.
    TProgressDoneGuard done;
    // Must be declared before the guards, which hold a reference to it and read the final value on
    // leaving.
    int imported = 0;
    // One line of the users' log for the import, whoever it brought.
    const auto logged = qScopeGuard([&imported, admin] {
        if (imported > 0 && admin)
            if (const IUsersLogFilePtr log = admin->UsersLogFile())
                log->WriteLog(QStringLiteral("import %1 uživatelů z adresářové služby").arg(imported));
    });
    const auto tellLogin = qScopeGuard([&imported] {
        // No account of the operating system logs in here: the imported
        // ones wait for the administrator to give them a password.
        if (imported > 0)
            ProgressWarning(usersadmin::ImportedLoginNotice(imported));
    });
    for (TVirtualNode* node : nodes) {
        // A non-null users file implies a non-null admin, which is why admin is used below without
        // another test.
        if (node->CheckState == csCheckedNormal && users) {
            TUserRec rec = ImportedUser(Account(node), asc, admin->ActiveUser());
            // What the users' table cannot hold whole is cut here, once, and
            // the report says so: the record, the information and the log
            // then name the user alike.
            const QString directoryName = rec.Common.Name.FullName();
            // Shortens the fields of the record in place and returns what was cut. The quoted name
            // is therefore taken after this call and the directory's name before it.
            const QList<TUserFieldTooLong> cut = FitUserFields(rec.Common);
            const QString quoted = QLatin1Char('"') + rec.Common.Name.FullName() + QLatin1Char('"');
            // A login known under another identifier (an account made by hand
            // before the rule) is as much an existing user.
            if (users->RecordExists(rec.Common.UserID) || users->RecordExists(rec.Common.LoginName)) {
                ProgressInfo(QStringLiteral("Uživatel ") + quoted + QStringLiteral(" již existuje a proto nebude importován."));
            } else {
                // The user, his missing password form and his right set land
                // together or not at all.
                const IidaDatabasePtr db = admin->CfgDatabase();
                // Without a database ok is false from the start, and the account is reported as
                // failed without any write.
                bool ok = db && db->TransactionStart(false);
                if (ok) {
                    // The right set carries the user's own identifier and the kind rkUser, which
                    // ties it to the record written next.
                    auto set = TRightsObject::Create();
                    set->SetID(rec.Common.UserID);
                    set->SetKind(rkUser);
                    // The chain stops at the first step that fails, so the commit is reached only
                    // after all three writes have succeeded.
                    ok = admin->RightsMgr()->ObjectWrite(set) && users->RecordWrite(rec)
                         && users->PasswordRemove(rec.Common.UserID) && db->TransactionCommit();
                    // Covers a failed write as well as a failed commit; the test keeps the
                    // rollback from running when no transaction is open any more.
                    if (!ok && db->TransactionInProgress())
                        db->TransactionRollback();
                }
                if (!ok)
                    ProgressError(QStringLiteral("Uživatele ") + quoted + QStringLiteral(" se nepodařilo importovat!"));
                else
                    ++imported;
                // The shortening is reported only for a user who was really stored. The new name
                // is added to the message except when the cut field is the description. The users'
                // information is written after the commit, so its failure is reported but the user
                // stays imported and counted.
                if (ok) {
                    for (const TUserFieldTooLong& t : cut)
                        ProgressWarning(QStringLiteral("Uživatel %1 (%2): %3 Uloženo zkrácené%4.")
                                            .arg(rec.Common.LoginName, directoryName, t.Text(),
                                                 t.Caption == QStringLiteral("Popis") ? QString()
                                                                                     : QStringLiteral(" jako ") + quoted));
                }
                // Every screen names him from now on.
                if (ok && !admin->StoreUserInfo(rec))
                    ProgressError(QStringLiteral("Jméno uživatele ") + quoted
                                  + QStringLiteral(" se nepodařilo zapsat do informací o uživatelích."));
            }
        }
        // Advances for unticked and skipped accounts as well. An interruption is noticed only
        // between accounts, so no transaction is left half done, and the users stored before it
        // remain.
        ProgressIncrement(1);
        if (ProgressInterrupted()) {
            ProgressWarning(QStringLiteral("Import uživatelů přerušen."));
            break;
        }
    }
}

// --- TfrmUserGroupSelect ------------------------------------------------------

TfrmUserGroupSelect::TfrmUserGroupSelect(QWidget* Owner) : TfrmJustif(Owner)
{
    setObjectName(QStringLiteral("frmUserGroupSelect"));
    // Gives this dialog its own section for stored settings, apart from others built on the same
    // base.
    FormStorage.Section = objectName();
    setWindowTitle(QStringLiteral("Výběr uživatelů a skupin"));
}

// Chooses the title by which lists hold something: users alone, groups alone or both. With both
// lists empty the title from the constructor stays. The buttons are refreshed last, once the frame
// has its entries.
void TfrmUserGroupSelect::SetCandidates(const TCardinalDynArray& Users, const TCardinalDynArray& Groups)
{
    if (!Users.isEmpty())
        setWindowTitle(Groups.isEmpty() ? QStringLiteral("Výběr uživatelů") : QStringLiteral("Výběr uživatelů a skupin"));
    else if (!Groups.isEmpty())
        setWindowTitle(QStringLiteral("Výběr skupin uživatelů"));
    JustifFrame->SetJustifications(MakeJustifications(Users, Groups, rvFull));
    UpdateButtons();
}

// The arrays are both input and output: the candidates go in and the chosen ones come back. They
// are overwritten only after OK, so a cancelled dialog leaves the caller's candidates untouched.
bool TfrmUserGroupSelect::Execute(TCardinalDynArray& Users, TCardinalDynArray& Groups)
{
    // Filled by the second callback, while the dialog and its frame can still be reached, and
    // split into users and groups afterwards.
    TJustificationArray chosen;
    const bool ok = TxForm::ExecuteWith<TfrmUserGroupSelect>(
        [&](TfrmUserGroupSelect& d) { d.SetCandidates(Users, Groups); },
        [&](TfrmUserGroupSelect& d) { chosen = d.JustifFrame->Selected(); });
    if (ok)
        SplitJustifications(chosen, Users, Groups);
    return ok;
}
