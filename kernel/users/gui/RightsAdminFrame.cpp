/*
 * Shows the tree of rights beside the holders of the focused node and writes changes to the stored
 * right sets. Focus changes in the tree fill the holders' list from the node's data in memory; the
 * two buttons collect holders, ask, and pass through ChangeRight, which writes the database first
 * and the tree only after the commit. Export and import exchange whole sets with files under a
 * progress display. The rights manager is fetched once in the constructor, while the
 * administration object is looked up again on each use, and both may be null. The splitter methods
 * at the end keep both sides wide enough.
 */
#include "kernel/users/gui/RightsAdminFrame.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/gui/JustifFrame.h"
#include "kernel/users/gui/RightsFrame.h"
#include "kernel/users/gui/UsersAdminPages.h"
#include "kernel/users/gui/ImportFromAD.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// These two class names form the section path of the stored settings; LoadConfiguration and
// SaveConfiguration both build on them, so a changed text would leave the widths saved earlier
// unread.
const QString cFrameClass = QStringLiteral("TRightsAdminFrame");
const QString cTreeClass = QStringLiteral("TRightsFrame");
const QString cRightsFilter = QStringLiteral("Soubor práv (*.rgt)|*.rgt");
const QString cRightsExt = QStringLiteral(".rgt");
const QString cAbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
constexpr int cSplitterMinimum = 160;
// Used both as the right panel's minimum width and as the room SetRightsFrameWidth reserves for
// it, so the two cannot drift apart.
constexpr int cJustificationMinimum = 160;

std::shared_ptr<TSysAdminMgr> Admin()
{
    // Null when there is no Map, when it has no administration object or when that object is of
    // another type. Callers have to test the result.
    return std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr);
}

// Every user and every group; false, with nothing in the lists, when one of
// them cannot be read (Failed names which).
bool ReadUsersAndGroups(TCardinalDynArray& Users, TCardinalDynArray& Groups, QString* Failed = nullptr)
{
    Users.clear();
    Groups.clear();
    const auto admin = Admin();
    if (!admin || !admin->UsersFile() || !admin->UsersFile()->GetUsers(Users)) {
        Users.clear();
        if (Failed)
            *Failed = QStringLiteral("users");
        return false;
    }
    // Users that were already read are dropped again when the groups fail, so no caller works with
    // half of the holders.
    if (!admin->GroupsFile() || !admin->GroupsFile()->GetGroups(Groups)) {
        Users.clear();
        Groups.clear();
        if (Failed)
            *Failed = QStringLiteral("groups");
        return false;
    }
    return true;
}

QString HolderKind(TRightKind Kind)
{
    // Anything but rkUser is worded as a group.
    return Kind == rkUser ? QStringLiteral("Uživatel") : QStringLiteral("Skupina uživatelů");
}

QString HolderName(uint32_t ID, TRightKind Kind)
{
    const auto admin = Admin();
    if (!admin)
        return QString::number(ID);
    return Kind == rkUser ? admin->GetUserName(ID) : admin->GetGroupName(ID);
}

// A login or a group name as the file of an entry of the export.
QString EntryName(uint32_t ID, TRightKind Kind)
{
    const auto admin = Admin();
    QString name;
    if (admin && Kind == rkUser && admin->UsersFile())
        name = admin->UsersFile()->GetLoginName(ID);
    else if (admin && Kind == rkGroup && admin->GroupsFile())
        name = admin->GroupsFile()->GetName(ID);
    // An entry without a readable name falls back to its number, so ID 17 gives "17" and the
    // export still has something to build a file name from.
    return name.isEmpty() ? QString::number(ID) : name;
}

QString Plural(qsizetype Count)
{
    return Count == 1 ? QStringLiteral("vybranému uživateli/skupině") : QStringLiteral("vybraným uživatelům/skupinám");
}

TDateTime ServerNow()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const TDateTime server = asc ? asc->ServerTime() : 0;
    // A missing service or a time of zero means the server gave no usable time; the local clock
    // then stands in, so history records are never stamped with zero.
    return server > 0 ? server : Now();
}

} // namespace

// A replaceable function rather than a direct call, so the folder can be supplied without a
// dialog. The export also accepts an empty function and treats it as a cancelled choice.
std::function<QString(QWidget*, const QString&)> TRightsAdminFrame::SelectFolder = [](QWidget* Parent,
                                                                                      const QString& Caption) {
    // The desktop's folder dialog offers a new folder of its own.
    return QFileDialog::getExistingDirectory(Parent, Caption, QString(), QFileDialog::ShowDirsOnly);
};

TRightsAdminFrame::TRightsAdminFrame(QWidget* Owner) : TAdminFrame(Owner)
{
    setObjectName(QStringLiteral("RightsAdminFrame"));
    // A borrowed pointer: the frame does not keep the manager alive, so the administration object
    // must outlive it. It stays null without an administration object, and the methods that use it
    // test for that.
    if (const auto admin = Admin())
        FRights = admin->RightsMgr().get();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    grcRightsSplitter = new QSplitter(Qt::Horizontal, this);
    grcRightsSplitter->setObjectName(QStringLiteral("grcRightsSplitter"));
    // Without this the user could drag either side down to nothing, past the minimum widths set on
    // the two panels.
    grcRightsSplitter->setChildrenCollapsible(false);
    layout->addWidget(grcRightsSplitter, 1);

    pnlSplitter = new QWidget(grcRightsSplitter);
    pnlSplitter->setObjectName(QStringLiteral("pnlSplitter"));
    pnlSplitter->setMinimumWidth(cSplitterMinimum);
    auto* left = new QVBoxLayout(pnlSplitter);
    left->setContentsMargins(0, 0, 0, 0);
    lblRights = new QLabel(QStringLiteral("Definovaná práva"), pnlSplitter);
    lblRights->setObjectName(QStringLiteral("lblRights"));
    left->addWidget(lblRights);
    RightsFrame = TxFrame::Embed<TRightsFrame>(pnlSplitter, 0, 0);
    RightsFrame->SetWorkingMode(rwmAll);
    left->addWidget(RightsFrame, 1);
    grcRightsSplitter->addWidget(pnlSplitter);

    pnlJustification = new QWidget(grcRightsSplitter);
    pnlJustification->setObjectName(QStringLiteral("pnlJustification"));
    pnlJustification->setMinimumWidth(cJustificationMinimum);
    auto* right = new QVBoxLayout(pnlJustification);
    right->setContentsMargins(0, 0, 0, 0);
    lblJustification = new QLabel(QStringLiteral("Oprávnění"), pnlJustification);
    lblJustification->setObjectName(QStringLiteral("lblJustification"));
    right->addWidget(lblJustification);
    JustifFrame = TxFrame::Embed<TJustifFrame>(pnlJustification, 0, 0);
    right->addWidget(JustifFrame, 1);
    auto* buttons = new QHBoxLayout;
    sbtAdd = new QPushButton(QStringLiteral("Přidat ..."), pnlJustification);
    sbtAdd->setObjectName(QStringLiteral("sbtAdd"));
    // Both buttons start disabled, as nothing is selected yet; UpdateButtons switches them from
    // then on.
    sbtAdd->setEnabled(false);
    sbtRemove = new QPushButton(QStringLiteral("Odebrat"), pnlJustification);
    sbtRemove->setObjectName(QStringLiteral("sbtRemove"));
    sbtRemove->setEnabled(false);
    buttons->addWidget(sbtAdd);
    buttons->addWidget(sbtRemove);
    buttons->addStretch();
    right->addLayout(buttons);
    grcRightsSplitter->addWidget(pnlJustification);
    // Stretch 0 against 1 gives the width gained by a larger window to the holders' list, while
    // the tree keeps its own.
    grcRightsSplitter->setStretchFactor(0, 0);
    grcRightsSplitter->setStretchFactor(1, 1);

    tlbTools = new QToolBar(this);
    tlbTools->setObjectName(QStringLiteral("tlbTools"));
    tlbTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tlbTools);
    using usersadmin::MakeAction;
    actExportRights = MakeAction(this, QStringLiteral("actExportRights"), QStringLiteral("Exportovat ..."),
                                 QStringLiteral("Exportování práv uživatelů a skupin"),
                                 [this] { actExportRightsExecute(); });
    actImportRights = MakeAction(this, QStringLiteral("actImportRights"), QStringLiteral("Importovat ..."),
                                 QStringLiteral("Importování práv uživatelů a skupin"),
                                 [this] { actImportRightsExecute(); });
    actCfg = MakeAction(this, QStringLiteral("actCfg"), QStringLiteral("Nastavení ..."),
                        QStringLiteral("Nastavení pro práva"), [this] { actCfgExecute(); });
    tlbTools->addAction(actImportRights);
    tlbTools->addSeparator();
    tlbTools->addAction(actExportRights);
    tlbTools->addSeparator();
    tlbTools->addAction(actCfg);

    connect(sbtAdd, &QPushButton::clicked, this, [this] { sbtAddClick(); });
    connect(sbtRemove, &QPushButton::clicked, this, [this] { sbtRemoveClick(); });
    RightsFrame->trvRights->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        FocusedNodeChanged();
    };
    // The connection belongs to the selection model the view has now. A view given another model
    // gets a new selection model, and this would have to be connected again.
    if (QItemSelectionModel* model = RightsFrame->trvRights->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    if (QItemSelectionModel* model = JustifFrame->vstJustif->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    connect(JustifFrame->vstJustif, &QAbstractItemView::clicked, this, [this] { UpdateButtons(); });
    // Qt emits splitterMoved for a dragged handle but not for setSizes, which is why
    // SetRightsFrameWidth calls SplitterMoved itself.
    connect(grcRightsSplitter, &QSplitter::splitterMoved, this, [this] { SplitterMoved(); });
}

TRightsAdminFrame::~TRightsAdminFrame() = default;

QString TRightsAdminFrame::Caption() const { return QStringLiteral("Nastavení práv"); }

QString TRightsAdminFrame::StatusText() const
{
    return QStringLiteral(" Počet definovaných práv: ") +
           QString::number(FRights ? FRights->Registry().GetCount() : 0);
}

bool TRightsAdminFrame::Activate()
{
    // Without the lists of users and groups the page has nothing to show.
    try {
        RightsFrame->Activate();
    } catch (const Exception& e) {
        // The error is shown here and turned into false, so the caller gets a plain refusal
        // instead of an exception.
        MessageError(e.Message());
        return false;
    }
    SetUpdating(true);
    FitTreeSide();
    return true;
}

void TRightsAdminFrame::FitTreeSide()
{
    // A hidden page has no settled layout to measure. Activate may call this too early; showEvent
    // then repeats it.
    if (!isVisible())
        return;
    const int margins = pnlSplitter->width() - RightsFrame->width();
    // The widest the tree may get while the holders keep their minimum. With a splitter of 800, a
    // handle of 5 and a minimum of 160 the room is 635: a tree wanting 300 gets 300, one wanting
    // 700 gets 635.
    const int room = grcRightsSplitter->width() - grcRightsSplitter->handleWidth() - pnlJustification->minimumWidth();
    const int wanted = std::min(RightsFrame->WantedWidth() + std::max(0, margins), room);
    if (RightsFrameWidth() < wanted)
        SetRightsFrameWidth(wanted);
}

void TRightsAdminFrame::showEvent(QShowEvent* Event)
{
    TAdminFrame::showEvent(Event);
    // By now the page counts as visible, so the width check skipped for a hidden page takes
    // effect.
    FitTreeSide();
}

void TRightsAdminFrame::resizeEvent(QResizeEvent* Event)
{
    TAdminFrame::resizeEvent(Event);
    // A larger page may leave the room that was lacking before, so a tree cut short earlier can
    // grow now.
    FitTreeSide();
}

void TRightsAdminFrame::Update()
{
    try {
        RightsFrame->Update();
    } catch (const Exception& e) {
        MessageError(e.Message());
    }
    // Runs after a failed reload as well, so the holders and the buttons match whatever the tree
    // now has in focus.
    FocusedNodeChanged();
}

TRightsNodeData* TRightsAdminFrame::FocusedData() const
{
    // The result can be null, and each caller tests it before use.
    return RightsFrame->Data(RightsFrame->trvRights->FocusedNode());
}

void TRightsAdminFrame::UpdateButtons()
{
    // The button follows the selection, but the click handlers act on the focused node. The two
    // can differ, so the handlers test the focus for themselves.
    sbtAdd->setEnabled(RightsFrame->trvRights->SelectedCount() > 0);
    sbtRemove->setEnabled(JustifFrame->SelectedCount() > 0);
}

void TRightsAdminFrame::FocusedNodeChanged()
{
    // The holders come from the node's data in memory, not from the database, so ChangeRight has
    // to update the nodes before this list can show a change.
    if (const TRightsNodeData* d = FocusedData())
        JustifFrame->SetJustifications(d->Justifications());
    else
        JustifFrame->SetJustifications({});
    UpdateButtons();
}

void TRightsAdminFrame::sbtAddClick()
{
    TRightsNodeData* node = FocusedData();
    if (!node)
        return;
    TCardinalDynArray users, groups;
    QString failed;
    // Both full lists are needed to work out who can still be added, so a failed read ends the
    // action with a log line naming the list.
    if (!ReadUsersAndGroups(users, groups, &failed)) {
        WriteLogLine(mtErr, failed == QLatin1String("users")
                                ? QStringLiteral("Metod: TRightsAdminFrame.sbtAddClick, Msg: Read users error")
                                : QStringLiteral("Metod: TRightsAdminFrame.sbtAddClick, Msg: Read groups error"));
        return;
    }
    // Who holds the node only in part is offered again: the grant makes him
    // a full holder.
    TJustificationArray holders = node->Justifications();
    holders.removeIf([](const TJustificationRec& J) { return J.Validity == rvPart; });
    TCardinalDynArray heldUsers, heldGroups, freeUsers, freeGroups;
    SplitJustifications(holders, heldUsers, heldGroups);
    // What remains is everybody without the full right. With users 1, 2 and 3, where 2 holds it
    // fully and 3 in part, the dialog offers 1 and 3.
    ArraySubtractCardinal(users, heldUsers, freeUsers);
    ArraySubtractCardinal(groups, heldGroups, freeGroups);
    TJustificationArray picked;
    if (!TfrmJustif::Execute(MakeJustifications(freeUsers, freeGroups, rvFull), picked) || picked.isEmpty())
        return;
    AskAndChange(node, picked, true);
}

void TRightsAdminFrame::sbtRemoveClick()
{
    TRightsNodeData* node = FocusedData();
    const TJustificationArray selected = JustifFrame->Selected();
    if (!node || selected.isEmpty())
        return;
    AskAndChange(node, selected, false);
}

void TRightsAdminFrame::AskAndChange(TRightsNodeData* Node, const TJustificationArray& Holders, bool Grant)
{
    const QString text = Grant ? QStringLiteral("Chcete přidat oprávnění %s?") : QStringLiteral("Chcete odebrat oprávnění %s?");
    // Declining leaves at once, before the cursor changes or anything is written.
    if (!ShowOptionalQuestion(Grant ? QStringLiteral("Přidat oprávnění") : QStringLiteral("Odebrat oprávnění"),
                              Format(text, {Plural(Holders.size())}), false))
        return;
    // Lets the closed question disappear from the screen before the database work occupies the
    // main thread.
    QApplication::processEvents();
    const TScreenCursorScope hourglass(crHourGlass);
    TCardinalDynArray users, groups;
    SplitJustifications(Holders, users, groups);
    // On success ChangeRight has already brought the tree in line with the database, so the list
    // can be refilled from the node. On failure it has shown its own message, and only the log
    // line is added here.
    if (Grant ? GrantRight(Node, users, groups) : RevokeRight(Node, users, groups)) {
        SetChanged(true);
        FocusedNodeChanged();
    } else {
        WriteLogLine(mtErr, Grant ? QStringLiteral("Metod: TRightsAdminFrame.sbtAddClick, Msg: Write rights error")
                                  : QStringLiteral("Metod: TRightsAdminFrame.sbtRemoveClick, Msg: Delete rights error"));
    }
}

bool TRightsAdminFrame::GrantRight(TRightsNodeData* Node, const TCardinalDynArray& Users,
                                   const TCardinalDynArray& Groups)
{
    return ChangeRight(Node, Users, Groups, true);
}

bool TRightsAdminFrame::RevokeRight(TRightsNodeData* Node, const TCardinalDynArray& Users,
                                    const TCardinalDynArray& Groups)
{
    return ChangeRight(Node, Users, Groups, false);
}

bool TRightsAdminFrame::ChangeRight(TRightsNodeData* Node, const TCardinalDynArray& Users,
                                    const TCardinalDynArray& Groups, bool Grant)
{
    // The work runs in a fixed order: collect the rights, change the sets in memory, write them in
    // one transaction, then update the tree. An early return therefore leaves both the database
    // and the tree as they were.
    const auto admin = Admin();
    if (!Node || !Node->Owner || !FRights || !admin)
        return false;
    // The rights below the node: a right alone is itself.
    QStringList rights;
    // Walks the subtree and keeps only rights without children. A section holding rights A and B
    // gives both, a single right gives just itself. It is a std::function because the lambda has
    // to call itself by name.
    std::function<void(TVirtualNode*)> collect = [&](TVirtualNode* N) {
        const TRightsNodeData* d = RightsFrame->Data(N);
        if (d && d->Level == rlRight && N->Children.empty())
            rights << d->RightAction;
        for (const auto& c : N->Children)
            collect(c.get());
    };
    collect(Node->Owner);

    // Every set is changed in memory first; a user or group without a
    // stored set starts from the defaults of its kind.
    struct TTarget
    {
        IRightsObjectPtr Set;
        TRightKind Kind;
    };
    QList<TTarget> targets;
    const auto read = [&](uint32_t ID, TRightKind Kind) {
        IRightsObjectPtr set;
        if (!FRights->ObjectRead(ID, Kind, set)) {
            FRights->ObjectRead(0, Kind, set);
            // The defaults were read under ID 0. Without the new ID the set would be written back
            // as the defaults instead of as this holder's own set.
            set->SetID(ID);
            // Only a newly made set gets its creation time and user here; the history of a set
            // that was already stored is left alone.
            THistoryRec history;
            history.CreationTime = ServerNow();
            history.CreationUser = admin->ActiveUser();
            set->SetHistory(history);
        }
        // The other rights in the set stay as read, since the whole set is written back later.
        for (const QString& right : rights)
            set->SetRight(right, Grant);
        targets << TTarget{set, Kind};
    };
    for (uint32_t id : Users)
        read(id, rkUser);
    for (uint32_t id : Groups)
        read(id, rkGroup);

    // One transaction: a set that cannot be written takes the others back.
    const IidaDatabasePtr db = admin->CfgDatabase();
    const TTarget* failed = nullptr;
    // If the transaction cannot start, no set is written and the method goes straight to the error
    // message.
    bool ok = db && db->TransactionStart(false);
    if (ok) {
        for (const TTarget& t : targets)
            if (!FRights->ObjectWrite(t.Set)) {
                // The pointer into targets stays valid because nothing is added to the list after
                // this point.
                failed = &t;
                break;
            }
        ok = !failed && db->TransactionCommit();
        // Covers both a failed write, where no commit was tried, and a failed commit that left the
        // transaction open.
        if (db->TransactionInProgress())
            db->TransactionRollback();
    }
    // failed is null when the transaction itself could not start or commit; the message then has
    // no holder's name to give. A section has no RightAction, so its description is shown instead.
    if (!ok) {
        const IRightsFilePtr file = FRights->RightsFile();
        MessageErrorFmt(QStringLiteral("<B>Oprávnění se nepodařilo zapsat!</B><BR>Právo: <I>%s</I><BR>%s: "
                                       "<I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>"),
                        {Node->RightAction.isEmpty() ? Node->PartRightDesc : Node->RightAction,
                         HolderKind(failed ? failed->Kind : rkUser),
                         failed ? HolderName(failed->Set->GetID(), failed->Kind) : QString(),
                         file ? file->GetDatabaseName() : QString(), file ? file->GetTableName() : QString()});
        return false;
    }

    // Stored: the tree follows.
    std::function<void(TVirtualNode*)> mark = [&](TVirtualNode* N) {
        // Marks the chosen node and everything beneath it, so a right granted on a section also
        // shows on each right inside it.
        if (TRightsNodeData* d = RightsFrame->Data(N)) {
            if (Grant) {
                d->UsersAdd(Users);
                d->GroupsAdd(Groups);
            } else {
                d->UsersDelete(Users);
                d->GroupsDelete(Groups);
            }
        }
        for (const auto& c : N->Children)
            mark(c.get());
    };
    mark(Node->Owner);
    // Comes after the whole subtree has been marked, so the node is refreshed from its children's
    // final state.
    Node->Update();
    JustifFrame->SetJustifications(Node->Justifications());
    UpdateButtons();
    try {
        FRights->Update(0);
    } catch (const Exception& e) {
        // The sets are stored; only the own rights could not be read again.
        MessageError(e.Message());
    }
    return true;
}

QString TRightsAdminFrame::RightsFileName(const QString& Name)
{
    // The extension is added after the name has been cleaned, so SafeFileName sees only the name
    // itself.
    return usersadmin::SafeFileName(Name) + cRightsExt;
}

void TRightsAdminFrame::actExportRightsExecute()
{
    TCardinalDynArray users, groups;
    ReadUsersAndGroups(users, groups);
    // The lists go in as the offer and come back as the choice. The result of the read above is
    // not tested: after a failure both lists are empty, and so is the offer.
    if (!TfrmUserGroupSelect::Execute(users, groups))
        return;
    struct TEntry
    {
        uint32_t ID;
        TRightKind Kind;
        QString File;
    };
    QList<TEntry> entries;
    for (uint32_t id : users)
        entries << TEntry{id, rkUser, QString()};
    for (uint32_t id : groups)
        entries << TEntry{id, rkGroup, QString()};
    if (entries.isEmpty())
        return;
    // A single entry gets a save dialog, where the user may change the suggested file name.
    // Several entries need a folder, and their names are derived from logins and group names.
    if (entries.size() == 1) {
        TAplikRes* res = AplikRes();
        if (!res)
            return;
        TFileDialog* dialog = res->SaveDialog();
        dialog->SetDefaultExt(cRightsExt);
        dialog->SetFilter(cRightsFilter);
        dialog->SetOptions(TOpenOptions{ofOverwritePrompt});
        dialog->SetFileName(RightsFileName(EntryName(entries.first().ID, entries.first().Kind)));
        if (!dialog->Execute())
            return;
        entries.first().File = dialog->FileName();
    } else {
        const QString folder =
            SelectFolder ? SelectFolder(this, QStringLiteral("Výběr adresáře pro uložení souborů práv ...")) : QString();
        if (folder.isEmpty())
            return;
        for (TEntry& e : entries)
            e.File = QDir(folder).filePath(RightsFileName(EntryName(e.ID, e.Kind)));
    }
    ProgressInit(pmProgress, int(entries.size()), QStringLiteral("Export práv"), cAbortQuestion);
    // Lives until the method returns, past the closing message, and goes out of scope on an
    // exception too.
    TProgressDoneGuard done;
    const IRightsFilePtr file = FRights ? FRights->RightsFile() : nullptr;
    for (const TEntry& e : entries) {
        IRightsObjectPtr set;
        if (FRights && FRights->ObjectRead(e.ID, e.Kind, set)) {
            // A file that cannot be written spoils only its own entry.
            if (!set->SaveToFile(e.File))
                ProgressError(Format(QStringLiteral("<B>Soubor se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>Soubor: "
                                                    "<I>%s</I>"),
                                     {HolderKind(e.Kind), HolderName(e.ID, e.Kind), QDir::toNativeSeparators(e.File)}));
        } else {
            // An unreadable set is recorded and the loop goes on, so one bad entry does not cost
            // the others their files.
            ProgressError(Format(QStringLiteral("<B>Objekt se nepodařilo přečíst!</B><BR>Objekt: <I>%s</I><BR>"
                                                "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>"),
                                 {QString::number(e.ID), file ? file->GetDatabaseName() : QString(),
                                  file ? file->GetTableName() : QString()}));
        }
        // Counts failed entries as well, so three entries always make three steps, matching the
        // total given to ProgressInit.
        ProgressIncrement(1);
        // Asked only between entries, so an interruption never cuts off the file being written.
        if (ProgressInterrupted()) {
            ProgressWarning(QStringLiteral("Export práv přerušen."));
            break;
        }
    }
    if (!ProgressMessagesExist())
        ProgressInfo(QStringLiteral("Export práv úspěšně dokončen."));
}

void TRightsAdminFrame::actImportRightsExecute()
{
    TAplikRes* res = AplikRes();
    const auto admin = Admin();
    if (!res || !admin || !FRights)
        return;
    TFileDialog* dialog = res->OpenDialog();
    dialog->SetDefaultExt(cRightsExt);
    dialog->SetFilter(cRightsFilter);
    // Only an existing file gives a set: a missing one would empty them.
    dialog->SetOptions(TOpenOptions{ofFileMustExist});
    // Clears any name the dialog may still hold, since an import has no file to suggest.
    dialog->SetFileName(QString());
    if (!dialog->Execute())
        return;
    const QString fileName = dialog->FileName();
    TCardinalDynArray users, groups;
    ReadUsersAndGroups(users, groups);
    if (!TfrmUserGroupSelect::Execute(users, groups))
        return;
    const auto set = TRightsObject::Create();
    bool loaded = false;
    QString why;
    try {
        // Loading can fail by returning false or by throwing, and both end in the message below.
        // Only the exception supplies a reason, so why stays empty otherwise.
        loaded = set->LoadFromFile(fileName);
    } catch (const Exception& e) {
        why = e.Message();
    }
    if (!loaded) {
        MessageErrorFmt(QStringLiteral("<B>Soubor práv se nepodařilo načíst!</B><BR>Soubor: <I>%s</I>%s"),
                        {QDir::toNativeSeparators(fileName), why.isEmpty() ? QString() : QStringLiteral("<BR>") + why});
        return;
    }
    // Time and user are taken once before the loop, so all records of one import carry the same
    // update stamp.
    const TDateTime updateTime = ServerNow();
    const uint32_t updater = admin->ActiveUser();
    const IRightsFilePtr file = FRights->RightsFile();
    struct TTarget
    {
        uint32_t ID;
        TRightKind Kind;
    };
    QList<TTarget> targets;
    for (uint32_t id : users)
        targets << TTarget{id, rkUser};
    for (uint32_t id : groups)
        targets << TTarget{id, rkGroup};
    // Whatever happens in the run, the clients and the page learn of what
    // was written.
    const auto refresh = [this] {
        try {
            FRights->Update(0);
        } catch (const Exception& e) {
            MessageError(e.Message());
        }
        Update();
    };
    try {
        ProgressInit(pmProgress, int(targets.size()), QStringLiteral("Import práv"), cAbortQuestion);
        // Declared inside the try block, so it is gone before refresh runs, whether the loop ends
        // normally or by an exception.
        TProgressDoneGuard done;
        for (const TTarget& t : targets) {
            // One loaded set serves all targets in turn. ID, kind and history must be replaced
            // each time, or a target would be written under the previous one's identity.
            set->SetID(t.ID);
            set->SetKind(t.Kind);
            THistoryRec history;
            IRightsObjectPtr stored;
            // A target that already has a record keeps who created it and when; only the update
            // fields are new. Without a stored record the creation fields stay at their defaults.
            if (file && file->ObjectRead(t.ID, stored) && stored) {
                history.CreationTime = stored->GetHistory().CreationTime;
                history.CreationUser = stored->GetHistory().CreationUser;
            }
            history.UpdateTime = updateTime;
            history.UpdateUser = updater;
            set->SetHistory(history);
            // The file's set as it is: rights nobody registered stay in it.
            if (!file || !file->ObjectWrite(set))
                ProgressError(Format(QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>"
                                                    "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>"),
                                     {HolderKind(t.Kind), HolderName(t.ID, t.Kind),
                                      file ? file->GetDatabaseName() : QString(),
                                      file ? file->GetTableName() : QString()}));
            // No common transaction is opened here, unlike in ChangeRight: each target is written
            // by itself, and an interruption keeps those already done.
            ProgressIncrement(1);
            if (ProgressInterrupted()) {
                ProgressWarning(QStringLiteral("Import práv přerušen."));
                break;
            }
        }
        if (!ProgressMessagesExist())
            ProgressInfo(QStringLiteral("Import práv úspěšně dokončen."));
    } catch (...) {
        // Some targets may have been written before the exception, so the page is refreshed first
        // and the exception then goes on to the caller.
        refresh();
        throw;
    }
    refresh();
}

void TRightsAdminFrame::actCfgExecute()
{
    if (!FRights)
        return;
    bool autoGain = FRights->AutoGainRights();
    TInputEditDlg dlg;
    // The dialog puts the answer into autoGain, which is therefore declared before it. The manager
    // is told only when the dialog is confirmed.
    dlg.AddCheck(QStringLiteral("Automaticky přidělit nově vzniklé právo"), autoGain, 0);
    if (dlg.Execute(QStringLiteral("Nastavení práv")))
        FRights->SetAutoGainRights(autoGain);
}

int TRightsAdminFrame::RightsFrameWidth() const
{
    const QList<int> sizes = grcRightsSplitter->sizes();
    // Before the first layout the splitter reports no sizes or zeros; the panel's own width is
    // used then.
    return sizes.isEmpty() || sizes.first() <= 0 ? pnlSplitter->width() : sizes.first();
}

void TRightsAdminFrame::SetRightsFrameWidth(int Width)
{
    // The total is raised when the splitter is too narrow for the request. For a width of 250 in a
    // splitter of 300 with a handle of 5, it becomes 250 + 5 + 160 = 415, leaving 160 for the
    // holders; in a splitter of 800 they get 545.
    const int total = std::max(grcRightsSplitter->width(), Width + grcRightsSplitter->handleWidth() + cJustificationMinimum);
    grcRightsSplitter->setSizes({Width, total - Width - grcRightsSplitter->handleWidth()});
    SplitterMoved();
}

void TRightsAdminFrame::SplitterMoved()
{
    // The page never gets narrower than the tree, the splitter and a usable
    // list of holders beside it.
    const int width = std::max(400, RightsFrameWidth() + grcRightsSplitter->handleWidth() +
                                        pnlJustification->minimumWidth() + this->width() -
                                        grcRightsSplitter->width());
    setMinimumSize(width, 100);
}

void TRightsAdminFrame::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = Section + u'\\' + cFrameClass;
    RightsFrame->LoadConfiguration(Cfg, section);
    // The current width is the default, so a first start without a stored value keeps the present
    // layout. Going through SetRightsFrameWidth also renews the page's minimum size.
    SetRightsFrameWidth(
        Cfg->ReadInteger(section + u'\\' + cTreeClass, QStringLiteral("Width"), RightsFrameWidth()));
}

void TRightsAdminFrame::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = Section + u'\\' + cFrameClass;
    RightsFrame->SaveConfiguration(Cfg, section);
    // Section, key and value must match what LoadConfiguration reads: the width of the splitter's
    // left side, not that of the tree frame inside it.
    Cfg->WriteInteger(section + u'\\' + cTreeClass, QStringLiteral("Width"), RightsFrameWidth());
}
