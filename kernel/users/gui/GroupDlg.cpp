/*
 * Runs the dialog that creates, edits or removes one user group, with pages for its general data,
 * members, rights and history. Execute drives the run: it loads the data into the controls, shows
 * the form and saves only when the form ends with 1. A removal is not shown but still loads,
 * because saving takes the name and stamps from what was loaded. Saving writes the group, its
 * members and its rights in one transaction, then the info record and the log entry after the
 * commit. A new group gets its identifier from its name during saving.
 */
#include "kernel/users/gui/GroupDlg.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/MembershipList.h"
#include "kernel/users/gui/RecordDlgErrors.h"
#include "kernel/users/gui/RightsFrame.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString cIdCaption = QStringLiteral("Identifikátor skupiny");
// References on purpose: one can be bound before the string it names is constructed, whereas a
// copy made at start-up could read a text of another unit that does not exist yet.
const QString& cReadError = cRecordReadError;
const QString& cWriteError = cRecordWriteError;
const QString& cDeleteError = cRecordDeleteError;

QDateTime ShownDateTime(double Value) { return DateTimeToQDateTime(Value); }

} // namespace

TfrmGroup::TfrmGroup(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmGroup"));
    resize(407, 273);
    setMinimumSize(415, 200);
    // Without an administration both pointers stay null and the form can still be built. Loading
    // then raises, at the latest when LoadData_Membership finds no users' file.
    FAdmin = std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr);
    FGroupsFile = FAdmin ? FAdmin->GroupsFile() : nullptr;

    auto* layout = new QVBoxLayout(this);
    pgcGroupInfo = new TcrPageControl(this);
    pgcGroupInfo->setObjectName(QStringLiteral("pgcGroupInfo"));
    layout->addWidget(pgcGroupInfo, 1);
    // Each call adds the next page, so the order of the calls fixes the page indexes. EditFocus
    // counts on 1 for the members and 2 for the rights, and the stored ActivePage on the whole
    // order.
    const auto page = [this](const QString& Caption) {
        auto* p = new TcrPage(pgcGroupInfo);
        p->SetCaption(Caption);
        auto* content = new QWidget;
        p->setWidget(content);
        p->setWidgetResizable(true);
        return content;
    };
    BuildGeneralPage(page(QStringLiteral("Obecné")));
    // Kept before the page is built, because BuildMembersPage ends with LayoutMembers, which reads
    // FMembersPage.
    FMembersPage = page(QStringLiteral("Členové skupiny"));
    BuildMembersPage(FMembersPage);
    QWidget* rights = page(QStringLiteral("Nastavení práv"));
    auto* rightsLayout = new QVBoxLayout(rights);
    RightsFrame = new TRightsFrame(rights);
    RightsFrame->setObjectName(QStringLiteral("RightsFrame"));
    rightsLayout->addWidget(RightsFrame, 1);
    BuildHistoryPage(page(QStringLiteral("Historie")));
    pgcGroupInfo->SetActivePageIndex(0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Only the result 1 lets Execute go on to SaveData, so the checks of FormCloseQuery stand
    // between the button and the store. The other button ends with 2 and checks nothing.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (FormCloseQuery())
            done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // A new group stays on the first page, where its name is typed. A stored index outside the
        // present pages is ignored: with four pages, 0 to 3 are accepted and 4 leaves the page as
        // it is.
        const int page = Ini.ReadInteger(Section, QStringLiteral("ActivePage"), 0);
        if (FMode != dmNEW && page >= 0 && page < pgcGroupInfo->PageCount()) {
            pgcGroupInfo->SetActivePageIndex(page);
            if (FMode == dmEDIT)
                EditFocus()->setFocus();
        }
        pnlButtons->move(pnlButtons->x(), Ini.ReadInteger(Section, QStringLiteral("ButtonsTop"), pnlButtons->y()));
        if (Map && Map->GetCfg())
            RightsFrame->LoadConfiguration(Map->GetCfg()->GetDyn(), FormStorage.Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteInteger(Section, QStringLiteral("ActivePage"), pgcGroupInfo->ActivePageIndex());
        Ini.WriteInteger(Section, QStringLiteral("ButtonsTop"), pnlButtons->y());
        if (Map && Map->GetCfg())
            RightsFrame->SaveConfiguration(Map->GetCfg()->GetDyn(), FormStorage.Section);
    };
}

TfrmGroup::~TfrmGroup() = default;

void TfrmGroup::BuildGeneralPage(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    edtName = new TcrEdit(Page);
    edtName->setObjectName(QStringLiteral("edtName"));
    // The same 30 as the Name column in GroupsFields; the two must change together.
    edtName->setMaxLength(30);
    edtName->setToolTip(QStringLiteral("Název skupiny"));
    // Required: the label says so the way the other dialogs do.
    auto* nameLabel = new QLabel(QStringLiteral("<b>Název</b>"), Page);
    edtDescription = new TcrEdit(Page);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setMaxLength(50);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(edtName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Popis"), Page), 1, 0);
    grid->addWidget(edtDescription, 1, 1);
    grid->setRowStretch(2, 1);
}

void TfrmGroup::BuildMembersPage(QWidget* Page)
{
    // Placed by hand: the lists follow the page's width by the resize rule.
    const auto list = [&](const char* Name, const char* Partner) {
        auto* l = new TMembershipListWidget(Page);
        l->setObjectName(QLatin1String(Name));
        // Each list gets the object name of the other, so renaming one list means changing both
        // calls below.
        l->Partner = QLatin1String(Partner);
        l->setSortingEnabled(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setDragEnabled(true);
        l->setAcceptDrops(true);
        l->setDragDropMode(QAbstractItemView::DragDrop);
        l->setDefaultDropAction(Qt::MoveAction);
        return l;
    };
    auto* members = list("lsbIsMember", "lsbUsers");
    auto* users = list("lsbUsers", "lsbIsMember");
    lsbIsMember = members;
    lsbUsers = users;
    // Dropped brings no items with it. It runs the handler of the matching button, which moves
    // whatever is selected in the opposite list, so dragging and clicking have the same effect.
    members->Dropped = [this] { sbtAddUsersClick(); };
    users->Dropped = [this] { sbtRemoveUsersClick(); };
    auto* membersLabel = new QLabel(QStringLiteral("Členové"), Page);
    membersLabel->setObjectName(QStringLiteral("lblIsMember"));
    membersLabel->move(10, 4);
    FUsersLabel = new QLabel(QStringLiteral("Uživatelé"), Page);
    FUsersLabel->setObjectName(QStringLiteral("lblUsers"));
    pnlButtons = new QWidget(Page);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->resize(32, 64);
    sbtAddUsers = new QPushButton(QStringLiteral("<"), pnlButtons);
    sbtAddUsers->setObjectName(QStringLiteral("sbtAddUsers"));
    sbtAddUsers->setToolTip(QStringLiteral("Přidá vybrané uživatele do skupiny"));
    sbtAddUsers->setGeometry(2, 2, 28, 28);
    sbtRemoveUsers = new QPushButton(QStringLiteral(">"), pnlButtons);
    sbtRemoveUsers->setObjectName(QStringLiteral("sbtRemoveUsers"));
    sbtRemoveUsers->setToolTip(QStringLiteral("Odebere vybrané uživatele ze skupiny"));
    sbtRemoveUsers->setGeometry(2, 34, 28, 28);
    sbtAddUsers->setEnabled(false);
    sbtRemoveUsers->setEnabled(false);
    connect(sbtAddUsers, &QPushButton::clicked, this, [this] { sbtAddUsersClick(); });
    connect(sbtRemoveUsers, &QPushButton::clicked, this, [this] { sbtRemoveUsersClick(); });
    connect(lsbUsers, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(lsbIsMember, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // The page is laid out by its own size whenever it shows or changes
    // size, also while it was hidden behind another tab.
    Page->installEventFilter(this);
    LayoutMembers();
}

bool TfrmGroup::eventFilter(QObject* Watched, QEvent* Event)
{
    // Qt sets a widget's new size before it sends Resize, so LayoutMembers already reads the
    // current one. The event is then passed on, as the page still has to handle it itself.
    if (Watched == FMembersPage && (Event->type() == QEvent::Show || Event->type() == QEvent::Resize))
        LayoutMembers();
    return TxForm::eventFilter(Watched, Event);
}

void TfrmGroup::BuildHistoryPage(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    const auto edit = [&](const char* Name) {
        auto* e = new TcrEdit(Page);
        e->setObjectName(QLatin1String(Name));
        e->setReadOnly(true);
        return e;
    };
    const auto date = [&](const char* Name) {
        auto* d = new QDateEdit(Page);
        d->setObjectName(QLatin1String(Name));
        d->setReadOnly(true);
        // The program's own form of a date ("28.12.2026"), whatever the
        // system's language.
        d->setDisplayFormat(QStringLiteral("d.M.yyyy"));
        d->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return d;
    };
    const auto time = [&](const char* Name) {
        auto* t = new QTimeEdit(Page);
        t->setObjectName(QLatin1String(Name));
        t->setReadOnly(true);
        t->setButtonSymbols(QAbstractSpinBox::NoButtons);
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return t;
    };
    edtCreationUserName = edit("edtCreationUserName");
    dedCreationDate = date("dedCreationDate");
    tedCreationDate = time("tedCreationDate");
    edtUpdateUserName = edit("edtUpdateUserName");
    dedLastUpdate = date("dedLastUpdate");
    tedLastUpdate = time("tedLastUpdate");
    grid->addWidget(new QLabel(QStringLiteral("Založil"), Page), 0, 0);
    grid->addWidget(edtCreationUserName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Datum založení"), Page), 1, 0);
    grid->addWidget(dedCreationDate, 1, 1);
    grid->addWidget(tedCreationDate, 1, 2);
    auto* updater = new QLabel(QStringLiteral("Změnil"), Page);
    auto* updated = new QLabel(QStringLiteral("Datum změny"), Page);
    grid->addWidget(updater, 2, 0);
    grid->addWidget(edtUpdateUserName, 2, 1, 1, 2);
    grid->addWidget(updated, 3, 0);
    grid->addWidget(dedLastUpdate, 3, 1);
    grid->addWidget(tedLastUpdate, 3, 2);
    grid->setRowStretch(4, 1);
    // The widgets that LoadData_Common shows or hides together, labels included; anything added to
    // these two rows belongs here too.
    UpdateRow = {updater, updated, edtUpdateUserName, dedLastUpdate, tedLastUpdate};
}

void TfrmGroup::LayoutMembers()
{
    const int width = FMembersPage->width();
    const int height = FMembersPage->height();
    const int panel = pnlButtons->width();
    // For a page of 400 by 240 with the 32 by 64 panel, each list is 200 - 16 - 20 = 164 wide and
    // 240 - 22 - 8 = 210 high. The left one spans 10 to 174, the panel 184 to 216 and the right
    // one 226 to 390, with gaps and margins of 10. The panel's top is (240 - 64) / 2 = 88. The
    // floor of 20 keeps the sizes positive on a tiny page.
    const int listWidth = qMax(20, width / 2 - panel / 2 - 20);
    const int top = 22;
    const int listHeight = qMax(20, height - top - 8);
    lsbIsMember->setGeometry(10, top, listWidth, listHeight);
    const int right = width / 2 + panel / 2 + 10;
    lsbUsers->setGeometry(right, top, listWidth, listHeight);
    FUsersLabel->move(right, 4);
    pnlButtons->move(width / 2 - panel / 2, qMax(top, (height - pnlButtons->height()) / 2));
}

void TfrmGroup::resizeEvent(QResizeEvent* e)
{
    // Qt holds back the resize event of a hidden widget until it is shown, so the size set in the
    // constructor does not bring control here before the lists exist.
    TxForm::resizeEvent(e);
    LayoutMembers();
}

// ---------------------------------------------------------------- running

bool TfrmGroup::Execute(TModifyMode Mode, uint32_t& GroupID)
{
    // Errors of loading, showing and saving all end here as a message and false. GroupID is
    // written only after SaveData has returned, so a failed creation leaves the caller's value
    // alone. The mode and identifier are set before LoadData, which branches on them.
    try {
        std::unique_ptr<TfrmGroup> form(new TfrmGroup());
        form->FMode = Mode;
        if (Mode != dmNEW)
            form->FGroupID = GroupID;
        form->LoadData();
        if (form->ShowModal() != 1)
            return false;
        form->SaveData();
        GroupID = form->FGroupID;
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmGroup"));
    } catch (const std::exception& e) {
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {QStringLiteral("TfrmGroup"), QString::fromLocal8Bit(e.what())});
    }
    return false;
}

bool TfrmGroup::DoExecute() { return ShowModal() == 1; }

int TfrmGroup::ShowModal()
{
    // A removal counts as confirmed by the form without showing it; the question to the user comes
    // in SaveData.
    if (FMode == dmDELETE)
        return 1;
    // Set before the dialog runs, because the placement callbacks hand this section on to the
    // rights frame as well.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    FormShow();
    return TAplikRes::ExecDialog(*this);
}

QWidget* TfrmGroup::EditFocus() const
{
    const int page = pgcGroupInfo->ActivePageIndex();
    if (page == 1)
        return lsbIsMember;
    if (page == 2)
        return RightsFrame->trvRights;
    // The name is read-only while editing, so the general page offers the description. The history
    // page has nothing to edit and gets the same answer.
    return edtDescription;
}

void TfrmGroup::FormShow()
{
    QWidget* focus = nullptr;
    switch (FMode) {
    case dmNEW:
        setWindowTitle(QStringLiteral("Založení nové skupiny uživatelů"));
        pgcGroupInfo->SetActivePageIndex(0);
        focus = edtName;
        break;
    case dmEDIT:
        setWindowTitle(QStringLiteral("Oprava údajů skupiny uživatelů"));
        focus = EditFocus();
        break;
    case dmDELETE:
        setWindowTitle(QStringLiteral("Rušení záznamu skupiny uživatelů"));
        focus = btnOK;
        break;
    }
    // The identifier is hashed from the name at creation, and members and rights are stored under
    // it. A later change of the name would leave a group whose identifier no longer follows from
    // its name, so the name is open only for a new group.
    edtName->setReadOnly(FMode != dmNEW);
    edtDescription->setReadOnly(FMode == dmDELETE);
    UpdateButtons();
    LayoutMembers();
    if (focus)
        focus->setFocus();
}

// ---------------------------------------------------------------- loading

void TfrmGroup::LoadData()
{
    LoadData_Common();
    LoadData_Membership();
    LoadData_Rights();
}

double TfrmGroup::CurrentTime() const
{
    // The server's clock gives stamps that agree between computers; the local clock serves only
    // when there is no server client.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

void TfrmGroup::LoadData_Common()
{
    TGroupRec rec;
    if (FMode != dmNEW) {
        if (!FGroupsFile || !FGroupsFile->RecordRead(FGroupID, rec))
            RaiseRecordError(cReadError, FGroupsFile);
    } else {
        // The creation stamp of a new group is taken when the dialog loads, not when it is
        // confirmed, and SaveData_Common stores it unchanged. The equal update time keeps the rows
        // of the last change hidden.
        rec.History.CreationTime = CurrentTime();
        rec.History.CreationUser = FAdmin ? FAdmin->ActiveUser() : 0;
        rec.History.UpdateTime = rec.History.CreationTime;
    }
    FCreationTime = rec.History.CreationTime;
    FCreationUser = rec.History.CreationUser;
    edtName->setText(rec.Name);
    edtDescription->setText(rec.Description);
    const auto name = [this](TcrEdit* E, uint32_t Id) {
        const QString text = FAdmin && Id ? FAdmin->GetUserName(Id) : QString();
        E->setText(text);
        E->setToolTip(text);
    };
    name(edtCreationUserName, rec.History.CreationUser);
    name(edtUpdateUserName, rec.History.UpdateUser);
    const QDateTime created = ShownDateTime(rec.History.CreationTime);
    dedCreationDate->setDate(created.date());
    tedCreationDate->setTime(created.time());
    const QDateTime updated = ShownDateTime(rec.History.UpdateTime);
    dedLastUpdate->setDate(updated.date());
    tedLastUpdate->setTime(updated.time());
    // SaveData_Common copies the creation time into the update time of a new group, so the exact
    // comparison of the two values holds until the first edit. A zero update time means no change
    // is known and hides the rows too.
    const bool updatedShown = rec.History.UpdateTime != 0 && rec.History.UpdateTime != rec.History.CreationTime;
    for (QWidget* w : UpdateRow)
        w->setVisible(updatedShown);
}

void TfrmGroup::LoadData_Membership()
{
    lsbUsers->clear();
    lsbIsMember->clear();
    QStringList all;
    const IUsersFilePtr users = FAdmin ? FAdmin->UsersFile() : nullptr;
    if (!users || !users->GetUsersList(&all))
        RaiseMsg(QStringLiteral("Nepodařilo se načíst seznam uživatelů."));
    for (const QString& line : all)
        lsbUsers->addItem(TMembershipListWidget::NewEntry(line));
    if (all.isEmpty())
        return;
    TCardinalDynArray members;
    const IMembershipFilePtr membership = FAdmin->MembershipFile();
    // An identifier of 0 stands for a group not stored yet, which has no members to read. For any
    // other, a failed read must raise: an empty list shown in its place would be written back as
    // the group's membership.
    if (FGroupID != 0 && (!membership || !membership->ReadUsers(FGroupID, members)))
        RaiseRecordError(cReadError, membership);
    // Rebuilds the text "full name=identifier" of a member, ending for example in "=15", and
    // selects the user whose stored line equals it. The text must therefore match the lines of
    // GetUsersList character for character, and a member without an equal line is not selected.
    for (uint32_t id : members) {
        const QString line = users->GetUserFullName(id) + QLatin1Char('=') + QString::number(id);
        for (int i = 0; i < lsbUsers->count(); ++i)
            if (lsbUsers->item(i)->data(cMembershipLine).toString() == line)
                lsbUsers->item(i)->setSelected(true);
    }
    // The freshly filled list has nothing selected but the members found above, so the button's
    // handler moves exactly those. Afterwards no row is left current.
    sbtAddUsersClick();
    lsbUsers->setCurrentRow(-1);
}

void TfrmGroup::LoadData_Rights()
{
    RightsFrame->SetWorkingMode(rwmGroup);
    RightsFrame->SetID(FGroupID);
    RightsFrame->Activate();
}

// ---------------------------------------------------------------- members

QList<uint32_t> TfrmGroup::Members() const
{
    QList<uint32_t> ids;
    for (int i = 0; i < lsbIsMember->count(); ++i)
        ids << TMembershipListWidget::EntryId(lsbIsMember->item(i));
    return ids;
}

void TfrmGroup::MoveSelected(QListWidget* From, QListWidget* To)
{
    // selectedItems returns a list of its own, so taking items out during the loop does not
    // disturb it. The row is asked anew for each item because earlier removals shift the rest.
    // takeItem gives up ownership and addItem hands it to the other list, so neither step may be
    // left out.
    for (QListWidgetItem* item : From->selectedItems()) {
        From->takeItem(From->row(item));
        item->setSelected(false);
        To->addItem(item);
    }
    PerformUpdate = true;
    UpdateButtons();
}

void TfrmGroup::sbtAddUsersClick() { MoveSelected(lsbUsers, lsbIsMember); }
void TfrmGroup::sbtRemoveUsersClick() { MoveSelected(lsbIsMember, lsbUsers); }

void TfrmGroup::UpdateButtons()
{
    sbtAddUsers->setEnabled(FMode != dmDELETE && !lsbUsers->selectedItems().isEmpty());
    sbtRemoveUsers->setEnabled(FMode != dmDELETE && !lsbIsMember->selectedItems().isEmpty());
}

// ---------------------------------------------------------------- validation

bool TfrmGroup::FormCloseQuery()
{
    const QString name = edtName->text().trimmed();
    QString refusal;
    // Groups and users get their identifiers by the same hash of owner, application and name, and
    // the rights table is keyed by that identifier for both. A group named like a login would
    // share its rights row, which is why the users are searched as well. An existing group skips
    // both searches, as its own name would be found.
    if (name.isEmpty())
        refusal = QStringLiteral("Název skupiny musí být vypněn.");
    else if (FMode == dmNEW && FGroupsFile && FGroupsFile->RecordExists(name))
        refusal = QStringLiteral("Skupina uživatelů se zadaným názvem již existuje.<BR>Zadejte prosím jiný název skupiny.");
    else if (FMode == dmNEW && FAdmin && FAdmin->UsersFile() && FAdmin->UsersFile()->RecordExists(name))
        refusal = QStringLiteral(
            "Název skupiny je již použit v přihlašovacím jménu uživatele.<BR>Zadejte prosím jiný název skupiny.");
    if (refusal.isEmpty())
        return true;
    MessageWarning(refusal);
    // The name field is on the first page; the focus would land out of sight if another page were
    // open.
    pgcGroupInfo->SetActivePageIndex(0);
    edtName->setFocus();
    return false;
}

// ---------------------------------------------------------------- saving

void TfrmGroup::RaiseRecordError(const QString& Fmt, const std::shared_ptr<IidaFile>& File) const
{
    RaiseUsersRecordError(Fmt, cIdCaption, FGroupID, File);
}

void TfrmGroup::SaveData()
{
    if (FMode == dmDELETE && !MessageQuestion(QStringLiteral("Chcete odebrat vybranou skupinu?")))
        return;
    if (!FAdmin || !FGroupsFile)
        RaiseMsg(QStringLiteral("Správa uživatelů není dostupná."));
    // The group, its members and its right set share the configuration
    // database: one transaction keeps a failed save from leaving a part.
    const IidaDatabasePtr db = FAdmin->CfgDatabase();
    if (!db || !db->TransactionStart(false))
        RaiseRecordError(cWriteError, FGroupsFile);
    // SaveData_Common gives a new group its identifier before anything is certain to be stored.
    // After a failure the old value returns, so the form does not keep the identifier of a group
    // that was rolled back.
    const uint32_t loadedId = FGroupID;
    try {
        // Must come first: for a new group it derives the FGroupID under which the two steps after
        // it write.
        SaveData_Common();
        SaveData_Membership();
        SaveData_Rights();
        if (!db->TransactionCommit())
            RaiseRecordError(FMode == dmDELETE ? cDeleteError : cWriteError, FGroupsFile);
    } catch (...) {
        // A failed commit also arrives here through its exception, and the transaction may be over
        // by then, so it is rolled back only while still open. The exception then goes on to
        // Execute, which shows it.
        if (db->TransactionInProgress())
            db->TransactionRollback();
        if (FMode == dmNEW)
            FGroupID = loadedId;
        throw;
    }
    // Placed after the commit, so a save that was rolled back reaches neither this refresh nor the
    // info record and log entry.
    if (PerformUpdate)
        FAdmin->RightsMgr()->Update(0);
    SaveInfoAndLog();
}

void TfrmGroup::SaveData_Common()
{
    const IAscPtr asc = FAdmin->Asc();
    // Trimmed the same way as in FormCloseQuery, so the name that was checked is the one hashed
    // and stored.
    FName = edtName->text().trimmed();
    FDescription = edtDescription->text();
    // Upper-casing inside the hash makes "Sklad" and "SKLAD" one identifier: with owner 7 and
    // application "Geo" both hash "7GEOSKLAD".
    if (FMode == dmNEW)
        FGroupID = MakeGroupID(asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(), FName);
    TGroupRec rec;
    rec.GroupID = FGroupID;
    rec.Name = FName;
    rec.Description = FDescription;
    rec.History.CreationTime = FCreationTime;
    rec.History.CreationUser = FCreationUser;
    if (FMode == dmNEW) {
        rec.History.UpdateTime = FCreationTime;
        rec.History.UpdateUser = FCreationUser;
    } else {
        rec.History.UpdateTime = CurrentTime();
        rec.History.UpdateUser = FAdmin->ActiveUser();
    }
    // The name and description were taken over above even for a removal, since SaveInfoAndLog
    // still needs them once the group's record is gone.
    if (FMode == dmDELETE) {
        if (!FGroupsFile->RecordDelete(FGroupID))
            RaiseRecordError(cDeleteError, FGroupsFile);
        return;
    }
    if (!FGroupsFile->RecordWrite(rec))
        RaiseRecordError(cWriteError, FGroupsFile);
}

void TfrmGroup::SaveInfoAndLog()
{
    const IAscPtr asc = FAdmin->Asc();
    if (const IUsersInfoFilePtr info = FAdmin->InfoFile()) {
        TUserInfoRec rec;
        rec.Kind = uikGroup;
        rec.ID = FGroupID;
        rec.Name = FName;
        rec.Description = FDescription;
        rec.Server = asc ? asc->ServerId() : 0;
        rec.Owner = asc ? asc->GetAppOwner() : 0;
        rec.AppName = asc ? asc->GetAppName() : QString();
        rec.CreateTime = FCreationTime;
        rec.UpdateTime = CurrentTime();
        // A removed group keeps an info record: it is written again with the deletion time equal
        // to the update time, while 0 marks a group that exists.
        rec.DeleteTime = FMode == dmDELETE ? rec.UpdateTime : 0;
        if (!info->RecordWrite(rec))
            RaiseRecordError(cWriteError, info);
    }
    if (const IUsersLogFilePtr log = FAdmin->UsersLogFile()) {
        const char* action = FMode == dmNEW ? "založení" : FMode == dmEDIT ? "aktualizace" : "odebrání";
        // The group is gone after a removal: its name is the one typed.
        const QString name = FMode == dmDELETE ? FName : FAdmin->GetGroupName(FGroupID);
        // The result is not checked because WriteLog itself reports a refused entry to the
        // program's log. A missing entry does not undo the save.
        log->WriteLog(QString::fromUtf8(action) + QStringLiteral(" skupiny ") + name);
    }
}

void TfrmGroup::SaveData_Membership()
{
    const IMembershipFilePtr membership = FAdmin->MembershipFile();
    if (FMode == dmDELETE) {
        if (!membership || !membership->RemoveUsers(FGroupID))
            RaiseRecordError(cDeleteError, membership);
        return;
    }
    // The whole list as it now stands is handed over, not the changes since loading.
    if (!membership || !membership->WriteUsers(FGroupID, Members()))
        RaiseRecordError(cWriteError, membership);
}

void TfrmGroup::SaveData_Rights()
{
    const TRightsMgrPtr rights = FAdmin->RightsMgr();
    const IRightsFilePtr file = rights ? rights->RightsFile() : nullptr;
    if (FMode == dmDELETE) {
        // A group may have no stored set; there is nothing to delete then.
        IRightsObjectPtr stored;
        if (!file || (file->ObjectRead(FGroupID, stored) && !file->ObjectDelete(FGroupID)))
            RaiseRecordError(cDeleteError, file);
        return;
    }
    IRightsObjectPtr set;
    if (!file || !RightsFrame->SaveToObject(set) || !set)
        RaiseRecordError(cWriteError, file);
    // The rights frame was given the identifier known at loading, which for a new group is not the
    // final one. The set therefore gets its identifier here, after SaveData_Common has derived it.
    set->SetID(FGroupID);
    set->SetKind(rkGroup);
    THistoryRec history;
    // Read once, so that a new set carries the same creation and update time.
    const double now = CurrentTime();
    if (FMode == dmNEW) {
        history.CreationTime = now;
        history.CreationUser = FAdmin->ActiveUser();
    } else if (IRightsObjectPtr stored; file->ObjectRead(FGroupID, stored) && stored) {
        // The creation stamp of the stored set stays with it.
        history.CreationTime = stored->GetHistory().CreationTime;
        history.CreationUser = stored->GetHistory().CreationUser;
    }
    history.UpdateTime = now;
    history.UpdateUser = FAdmin->ActiveUser();
    set->SetHistory(history);
    if (!file->ObjectWrite(set))
        RaiseRecordError(cWriteError, file);
}
