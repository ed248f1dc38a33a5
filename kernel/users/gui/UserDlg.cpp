/*
 * Creates, edits, shows or deletes one user account. Execute sets the mode and the identifier,
 * LoadData fills the controls from the account, its groups and its rights, ShowModal runs the
 * window, and SaveData writes the three parts back in one transaction. OK closes the window only
 * when FormCloseQuery accepts the input. The controls of the password policy steer one another
 * through their signals, also while they are being loaded. The list of member groups feeds both
 * the stored membership and the rights marked as coming from groups; GroupsChange tells the rights
 * page to work those marks out again when it is next opened.
 */
#include "kernel/users/gui/UserDlg.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/users/ActiveDirectory.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/MembershipList.h"
#include "kernel/users/gui/RecordDlgErrors.h"
#include "kernel/users/gui/RightsFrame.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString cIdCaption = QStringLiteral("Identifikátor uživatele");
const QString& cReadError = cRecordReadError;
const QString& cWriteError = cRecordWriteError;
const QString& cDeleteError = cRecordDeleteError;
const QString cNotLoggedIn = QStringLiteral("Dosud nepřihlášen");
const QString cNotChanged = QStringLiteral("Dosud nezměněno");

// Digits only, as the personal and department numbers take.
class TUserDigitsEdit : public TcrEdit
{
public:
    using TcrEdit::TcrEdit;
    bool KeyAccepted(QChar Key) override { return Key.isDigit(); }
};

// "+" and digits first, then digits, blanks, brackets and dashes.
class TUserPhoneEdit : public TcrEdit
{
public:
    using TcrEdit::TcrEdit;
    bool KeyAccepted(QChar Key) override
    {
        // The rule goes by the cursor and not by the text already there: at position 0 "+" passes
        // and a blank does not, from position 1 on it is the other way round. "+420 123" can thus
        // be typed from left to right.
        if (cursorPosition() == 0)
            return Key == QLatin1Char('+') || Key.isDigit();
        return Key.isDigit() || QStringLiteral(" ()-").contains(Key);
    }
};

using TUserGroupsList = TMembershipListWidget;

QString DateTimeText(double Value)
{
    // The program's own form ("28.12.2026 14:05:00"), whatever the system's
    // language.
    return DateTimeToStr(Value);
}

uint32_t GroupIdOf(const QListWidgetItem* Item) { return TMembershipListWidget::EntryId(Item); }

} // namespace

TfrmUser::TfrmUser(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmUser"));
    resize(397, 402);
    setMinimumSize(405, 401);
    // Null without a kernel or when the administration service is not a TSysAdminMgr. FUsersFile
    // is then null too, so loading a stored user ends in the read error and SaveData refuses to
    // start.
    FAdmin = std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr);
    FUsersFile = FAdmin ? FAdmin->UsersFile() : nullptr;

    auto* layout = new QVBoxLayout(this);
    pgcUserInfo = new TcrPageControl(this);
    pgcUserInfo->setObjectName(QStringLiteral("pgcUserInfo"));
    layout->addWidget(pgcUserInfo, 1);
    const auto page = [this](const QString& Caption, void (TfrmUser::*Build)(QWidget*)) {
        auto* p = new TcrPage(pgcUserInfo);
        p->SetCaption(Caption);
        auto* content = new QWidget;
        (this->*Build)(content);
        p->setWidget(content);
        p->setWidgetResizable(true);
    };
    // The order of these calls fixes the page numbers used elsewhere: 0 is where FormCloseQuery
    // goes, 1 and 2 are the group and rights pages in EditFocus, and 2 is the page PageChanged
    // waits for.
    page(QStringLiteral("Obecné"), &TfrmUser::BuildGeneralPage);
    page(QStringLiteral("Členství ve skupinách"), &TfrmUser::BuildMembershipPage);
    page(QStringLiteral("Nastavení práv"), &TfrmUser::BuildRightsPage);
    page(QStringLiteral("Historie"), &TfrmUser::BuildHistoryPage);
    pgcUserInfo->SetActivePageIndex(0);
    // Set after the first selection, so PageChanged runs for later changes of page alone.
    pgcUserInfo->OnChange = [this](QObject*) { PageChanged(); };

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The result 1 is what Execute takes as consent to save. A refused check leaves the window
    // open with the focus on the field in question.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (FormCloseQuery())
            done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // The placement keeps the page last shown, and the rights tree its own
    // layout beside it.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        const int page = Ini.ReadInteger(Section, QStringLiteral("ActivePage"), 0);
        // A new user always starts on the first page.
        if (FMode != dmNEW && page >= 0 && page < pgcUserInfo->PageCount()) {
            // A stored index outside the present pages is passed over. After the switch, editing
            // needs the focus on a control of the page now shown, which EditFocus picks by the new
            // index.
            pgcUserInfo->SetActivePageIndex(page);
            if (FMode == dmEDIT)
                EditFocus()->setFocus();
        }
        if (RightsFrame && Map && Map->GetCfg())
            RightsFrame->LoadConfiguration(Map->GetCfg()->GetDyn(), FormStorage.Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteInteger(Section, QStringLiteral("ActivePage"), pgcUserInfo->ActivePageIndex());
        if (RightsFrame && Map && Map->GetCfg())
            RightsFrame->SaveConfiguration(Map->GetCfg()->GetDyn(), FormStorage.Section);
    };
}

TfrmUser::~TfrmUser() = default;

void TfrmUser::BuildGeneralPage(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    int row = 0;
    const auto edit = [&](TcrEdit* E, const char* Name, int MaxLength) {
        E->setObjectName(QLatin1String(Name));
        E->setMaxLength(MaxLength);
        return E;
    };
    const auto addRow = [&](const QString& Label, QWidget* W, QWidget* Second = nullptr) {
        grid->addWidget(new QLabel(Label, Page), row, 0);
        if (Second) {
            grid->addWidget(W, row, 1);
            grid->addWidget(Second, row, 2);
        } else {
            grid->addWidget(W, row, 1, 1, 2);
        }
        ++row;
    };
    edtLoginName = edit(new TcrEdit(Page), "edtLoginName", 30);
    addRow(QStringLiteral("Přihlašovací jméno"), edtLoginName);
    // No length limit is set here, because the text is split into the parts of a name first;
    // FormCloseQuery has the result measured.
    cbeName = new TcrComboEdit(Page);
    cbeName->setObjectName(QStringLiteral("cbeName"));
    cbeName->SetAllowUserInput(true);
    cbeName->setToolTip(QStringLiteral("Jméno a příjmení uživatele"));
    cbeName->OnButtonClick = [this](QObject*) { cbeNameButtonClick(); };
    addRow(QStringLiteral("Jméno"), cbeName);
    // Nine digits reach 999999999 at most, which fits the 32 bits that toUInt reads in
    // SaveData_Common.
    edtPersonalNumber = edit(new TUserDigitsEdit(Page), "edtPersonalNumber", 9);
    addRow(QStringLiteral("Osobní číslo"), edtPersonalNumber);
    edtDescription = edit(new TcrEdit(Page), "edtDescription", 50);
    addRow(QStringLiteral("Popis"), edtDescription);
    // Five digits allow 99999, more than the 16 bits of the stored number can hold.
    // SaveData_Common caps the value, so 70000 is stored as 65535.
    edtDepartmentNumber = edit(new TUserDigitsEdit(Page), "edtDepartmentNumber", 5);
    edtDepartmentName = edit(new TcrEdit(Page), "edtDepartmentName", 50);
    addRow(QStringLiteral("Oddělení"), edtDepartmentNumber, edtDepartmentName);
    edtPhone = edit(new TUserPhoneEdit(Page), "edtPhone", 17);
    addRow(QStringLiteral("Telefon"), edtPhone);
    edtEmail = edit(new TcrEdit(Page), "edtEmail", 50);
    addRow(QStringLiteral("E-mail"), edtEmail);

    auto* platforms = new QHBoxLayout;
    // The position of a caption is the number of its TAppPlatform value: loading and saving cast
    // the index to it, and FormCloseQuery takes Platform[0] as the map platform. A new caption put
    // in between would shift the stored meaning of the boxes after it.
    const char* captions[4] = {"Mapa", "I-Mapa", "Přenosný", "Nástroj"};
    for (int i = 0; i < 4; ++i) {
        Platform[i] = new QCheckBox(QString::fromUtf8(captions[i]), Page);
        Platform[i]->setObjectName(QStringLiteral("Platform%1").arg(i));
        platforms->addWidget(Platform[i]);
    }
    grid->addWidget(new QLabel(QStringLiteral("Platforma"), Page), row, 0);
    grid->addLayout(platforms, row++, 1, 1, 2);

    const auto box = [&](const char* Name, const QString& Caption) {
        auto* b = new QCheckBox(Caption, Page);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    chbLockAccount = box("chbLockAccount", QStringLiteral("Účet zablokován"));
    chbLockAccount->setToolTip(QStringLiteral("Účet uživatele je zablokován"));
    grid->addWidget(chbLockAccount, row++, 0, 1, 3);
    chbSystemLogin = box("chbSystemLogin", QStringLiteral("Přihlásit pomocí účtu operačního systému "));
    grid->addWidget(chbSystemLogin, row++, 0, 1, 3);
    const auto spin = [&](const char* Name, int Max) {
        auto* s = new TcrSpinEdit(Page);
        s->setObjectName(QLatin1String(Name));
        s->SetNumberType(ntInteger);
        s->SetMinValue(0);
        s->SetMaxValue(Max);
        s->SetAllowUserInput(true);
        s->SetValue(0);
        return s;
    };
    chbForcedPassword = box("chbForcedPassword", QStringLiteral("Povinné heslo - minimální počet znaků hesla"));
    // The upper limits of the three counts match their stored widths: SaveData_Common casts this
    // one to 8 bits and the other two to 16. With a larger limit here, 256 would be stored as 0
    // and the forced password would be gone.
    edtForcedPasswordCount = spin("edtForcedPasswordCount", 255);
    grid->addWidget(chbForcedPassword, row, 0, 1, 2);
    grid->addWidget(edtForcedPasswordCount, row++, 2);
    chbPasswordsCount = box("chbPasswordsCount", QStringLiteral("Ukládat historii hesel - počet hesel v historii"));
    edtPasswordsCount = spin("edtPasswordsCount", 65535);
    grid->addWidget(chbPasswordsCount, row, 0, 1, 2);
    grid->addWidget(edtPasswordsCount, row++, 2);
    chbDaysCount = box("chbDaysCount", QStringLiteral("Vynutit zadání nového hesla každý"));
    edtDaysCount = spin("edtDaysCount", 65535);
    auto* days = new QHBoxLayout;
    days->addWidget(edtDaysCount);
    days->addWidget(new QLabel(QStringLiteral("den"), Page));
    grid->addWidget(chbDaysCount, row, 0, 1, 2);
    grid->addLayout(days, row++, 2);
    chbChangePassword = box("chbChangePassword", QStringLiteral("Změna hesla při přihlášení"));
    chbChangePassword->setToolTip(QStringLiteral("Při přihlášení bude uživatel vyzván ke změně hesla"));
    grid->addWidget(chbChangePassword, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);

    // toggled and textChanged also fire when the code sets a value, so the rules run during
    // LoadData_Common as they do for a click. A box and its count call each other, but both
    // signals stay silent when nothing changes, and that ends the chain: typing 5 ticks the box,
    // whose rule finds a count other than 0 and leaves it.
    connect(chbLockAccount, &QCheckBox::toggled, this, [this] { LockRule(); });
    connect(chbSystemLogin, &QCheckBox::toggled, this, [this] { LockRule(); });
    connect(chbForcedPassword, &QCheckBox::toggled, this, [this] { ForcedPasswordClick(); });
    connect(chbPasswordsCount, &QCheckBox::toggled, this, [this] { PasswordsCountClick(); });
    connect(chbDaysCount, &QCheckBox::toggled, this, [this] { DaysCountClick(); });
    connect(chbChangePassword, &QCheckBox::toggled, this, [this] { ChangePasswordClick(); });
    connect(edtForcedPasswordCount, &QLineEdit::textChanged, this, [this] { ForcedPasswordCountChange(); });
    connect(edtPasswordsCount, &QLineEdit::textChanged, this,
            [this] { chbPasswordsCount->setChecked(edtPasswordsCount->AsInteger() > 0); });
    connect(edtDaysCount, &QLineEdit::textChanged, this,
            [this] { chbDaysCount->setChecked(edtDaysCount->AsInteger() > 0); });
}

void TfrmUser::BuildMembershipPage(QWidget* Page)
{
    auto* row = new QHBoxLayout(Page);
    const auto list = [&](const char* Name, const QString& Caption) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(Caption, Page));
        auto* l = new TUserGroupsList(Page);
        l->setObjectName(QLatin1String(Name));
        // A sorted list places items by itself, so a row number is no lasting reference. Groups
        // are told apart by the identifier their item carries.
        l->setSortingEnabled(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setDragEnabled(true);
        l->setAcceptDrops(true);
        l->setDragDropMode(QAbstractItemView::DragDrop);
        l->setDefaultDropAction(Qt::MoveAction);
        column->addWidget(l);
        return std::pair{l, column};
    };
    auto [member, left] = list("lsbIsMember", QStringLiteral("Uživatel je členem"));
    auto [groups, right] = list("lsbGroups", QStringLiteral("Skupiny uživatelů"));
    lsbIsMember = member;
    lsbGroups = groups;
    // Each list knows the other by its object name, so these strings have to follow the names
    // given above. A drop runs the same handler as the button, which moves what is selected in the
    // other list.
    member->Partner = QStringLiteral("lsbGroups");
    member->Dropped = [this] { sbtAddGroupsClick(); };
    groups->Partner = QStringLiteral("lsbIsMember");
    groups->Dropped = [this] { sbtRemoveGroupsClick(); };
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    sbtAddGroups = new QPushButton(QStringLiteral("<"), Page);
    sbtAddGroups->setObjectName(QStringLiteral("sbtAddGroups"));
    sbtAddGroups->setToolTip(QStringLiteral("Přidá vybrané skupiny uživateli"));
    sbtRemoveGroups = new QPushButton(QStringLiteral(">"), Page);
    sbtRemoveGroups->setObjectName(QStringLiteral("sbtRemoveGroups"));
    sbtRemoveGroups->setToolTip(QStringLiteral("Odebere uživateli vybrané skupiny"));
    sbtAddGroups->setEnabled(false);
    sbtRemoveGroups->setEnabled(false);
    buttons->addWidget(sbtAddGroups);
    buttons->addWidget(sbtRemoveGroups);
    buttons->addStretch();
    row->addLayout(left, 1);
    row->addLayout(buttons);
    row->addLayout(right, 1);
    connect(sbtAddGroups, &QPushButton::clicked, this, [this] { sbtAddGroupsClick(); });
    connect(sbtRemoveGroups, &QPushButton::clicked, this, [this] { sbtRemoveGroupsClick(); });
    connect(lsbGroups, &QListWidget::itemSelectionChanged, this, [this] { UpdateGroupButtons(); });
    connect(lsbIsMember, &QListWidget::itemSelectionChanged, this, [this] { UpdateGroupButtons(); });
}

void TfrmUser::BuildRightsPage(QWidget* Page)
{
    auto* column = new QVBoxLayout(Page);
    RightsFrame = new TRightsFrame(Page);
    RightsFrame->setObjectName(QStringLiteral("RightsFrame"));
    column->addWidget(RightsFrame, 1);
    chbAdministrator = new QCheckBox(QStringLiteral("Administrátorské oprávnění"), Page);
    chbAdministrator->setObjectName(QStringLiteral("chbAdministrator"));
    chbAdministrator->setToolTip(QStringLiteral("Oprávnění umožňující administraci systému"));
    column->addWidget(chbAdministrator);

    auto frameChecked = RightsFrame->trvRights->OnChecked;
    // Takes the place of the frame's handler but calls it first. ApplyGroupRights then looks over
    // the tree, so a right the user has just unticked turns to the mixed state if a member group
    // holds it.
    RightsFrame->trvRights->OnChecked = [this, frameChecked](TCustomVirtualStringTree* Sender, PVirtualNode Node) {
        if (frameChecked)
            frameChecked(Sender, Node);
        ApplyGroupRights();
    };
    auto frameText = RightsFrame->trvRights->OnGetText;
    // Adds to a right in the mixed state the member groups that hold it: a right "Tisk" held by
    // groups A and B reads "Tisk (A, B)". The names are gathered from the present list at each
    // call, so no stored text has to follow when a group is moved.
    RightsFrame->trvRights->OnGetText = [this, frameText](TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                          int Column, TVSTTextType Type, QString& Text) {
        if (frameText)
            frameText(Sender, Node, Column, Type, Text);
        const TRightsNodeData* d = RightsFrame->Data(Node);
        if (!d || d->Level != rlRight || (Node->CheckState != csMixedNormal && Node->CheckState != csMixedPressed))
            return;
        QStringList names;
        for (int i = 0; i < lsbIsMember->count(); ++i) {
            const uint32_t id = GroupIdOf(lsbIsMember->item(i));
            if (d->GroupExists(id))
                names << (FAdmin ? FAdmin->GetGroupName(id) : lsbIsMember->item(i)->text());
        }
        if (!names.isEmpty())
            Text += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
}

void TfrmUser::BuildHistoryPage(QWidget* Page)
{
    auto* grid = new QGridLayout(Page);
    int row = 0;
    // The initial text of a time field stays on display unless LoadData_Common finds a time
    // greater than 0 to put in its place.
    const auto shown = [&](const char* Name, const QString& Label, const QString& Initial) {
        auto* e = new TcrEdit(Page);
        e->setObjectName(QLatin1String(Name));
        e->setReadOnly(true);
        e->setText(Initial);
        grid->addWidget(new QLabel(Label, Page), row, 0);
        grid->addWidget(e, row++, 1);
        return e;
    };
    edtCreationUserName = shown("edtCreationUserName", QStringLiteral("Založil"), QString());
    edtCreationTime = shown("edtCreationTime", QStringLiteral("Datum založení"), cNotLoggedIn);
    edtUpdateUserName = shown("edtUpdateUserName", QStringLiteral("Změnil"), QString());
    edtUpdateTime = shown("edtUpdateTime", QStringLiteral("Datum změny"), cNotLoggedIn);
    edtLastLoginTime = shown("edtLastLoginTime", QStringLiteral("Poslední úspěšné přihlášení"), cNotLoggedIn);
    edtLastChangePassword = shown("edtLastChangePassword", QStringLiteral("Poslední změna hesla"), cNotChanged);
    sbtDeletePasswordHistory = new QPushButton(QStringLiteral("Vymazat historii hesel"), Page);
    sbtDeletePasswordHistory->setObjectName(QStringLiteral("sbtDeletePasswordHistory"));
    grid->addWidget(sbtDeletePasswordHistory, row++, 1);
    grid->setRowStretch(row, 1);
    connect(sbtDeletePasswordHistory, &QPushButton::clicked, this, [this] { sbtDeletePasswordHistoryClick(); });
}

// ---------------------------------------------------------------- running

bool TfrmUser::Execute(TModifyMode Mode, uint32_t& UserID)
{
    try {
        std::unique_ptr<TfrmUser> form(new TfrmUser());
        form->FMode = Mode;
        // UserID is read for an existing account alone. For a new one it is filled on return with
        // the identifier that SaveData_Common made.
        if (Mode != dmNEW)
            form->FUserID = UserID;
        // Loading comes before showing and inside the try, so an account that cannot be read gives
        // a message and no window.
        form->LoadData();
        if (form->ShowModal() != 1)
            return false;
        form->SaveData();
        UserID = form->FUserID;
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmUser"));
    } catch (const std::exception& e) {
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {QStringLiteral("TfrmUser"), QString::fromLocal8Bit(e.what())});
    }
    return false;
}

void TfrmUser::Execute(uint32_t UserID)
{
    try {
        std::unique_ptr<TfrmUser> form(new TfrmUser());
        // The information view borrows the delete mode for its locked controls. FInfo keeps
        // ShowModal from skipping the window, hides OK and makes done return 2. SaveData is not
        // called on this path, so nothing is deleted.
        form->FMode = dmDELETE;
        form->FInfo = true;
        form->FUserID = UserID;
        form->LoadData();
        form->ShowModal();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmUser"));
    }
}

bool TfrmUser::DoExecute() { return ShowModal() == 1; }

int TfrmUser::ShowModal()
{
    // A deletion shows no window: the record is already loaded, and SaveData asks the question
    // before it touches anything.
    if (FMode == dmDELETE && !FInfo)
        return 1;
    // The section also serves the rights frame in the two storage handlers, so an empty one gets
    // the object name before the window runs.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    FormShow();
    return TAplikRes::ExecDialog(*this);
}

void TfrmUser::done(int r)
{
    // Information mode writes nothing, so no button closes it with OK.
    TxForm::done(FInfo ? 2 : r);
}

QWidget* TfrmUser::EditFocus() const
{
    const int page = pgcUserInfo->ActivePageIndex();
    if (page == 1)
        return lsbIsMember;
    if (page == 2)
        return RightsFrame->trvRights;
    // The login name is read-only when an account is edited, so the name is the first field of the
    // general page that takes input.
    return cbeName;
}

void TfrmUser::FormShow()
{
    QWidget* focus = nullptr;
    switch (FMode) {
    case dmNEW:
        setWindowTitle(QStringLiteral("Založení nového uživatele"));
        pgcUserInfo->SetActivePageIndex(0);
        focus = edtLoginName;
        break;
    case dmEDIT:
        setWindowTitle(QStringLiteral("Oprava údajů uživatele"));
        focus = EditFocus();
        break;
    case dmDELETE:
        setWindowTitle(QStringLiteral("Rušení záznamu uživatele"));
        if (FInfo) {
            btnOK->hide();
            focus = btnCancel;
        } else {
            focus = btnOK;
        }
        break;
    }
    // The identifier is made from the login name when the account is created, so a login changed
    // later would no longer match it.
    edtLoginName->setReadOnly(FMode != dmNEW);
    if (FMode == dmDELETE) {
        for (QLineEdit* e : std::initializer_list<QLineEdit*>{cbeName, edtPersonalNumber, edtDescription, edtDepartmentNumber,
                           edtDepartmentName, edtPhone, edtEmail})
            e->setReadOnly(true);
        for (QCheckBox* b : {chbSystemLogin, chbForcedPassword, chbChangePassword, chbLockAccount, chbAdministrator,
                             chbPasswordsCount, chbDaysCount})
        {
            // A check box has no read-only state: it keeps its look and
            // takes neither clicks nor keys.
            b->setAttribute(Qt::WA_TransparentForMouseEvents);
            b->setFocusPolicy(Qt::NoFocus);
        }
        for (QCheckBox* p : Platform)
            p->setEnabled(false);
        for (TcrSpinEdit* s : {edtForcedPasswordCount, edtPasswordsCount, edtDaysCount})
            s->setReadOnly(true);
        RightsFrame->trvRights->setEnabled(false);
        for (QListWidget* l : {lsbIsMember, lsbGroups}) {
            l->setDragEnabled(false);
            l->setAcceptDrops(false);
        }
    }
    // Changes the enabled state alone, so it does not lift the read-only and click-through
    // settings made above for a deletion.
    LockRule();
    // Offered for a stored account that has a history. The history is asked for last, so the file
    // is not queried for a new user or in the information view.
    sbtDeletePasswordHistory->setEnabled(FMode != dmNEW && FUsersFile && !FInfo
                                         && FUsersFile->PasswordHistoryExists(FUserID));
    // The administrator right cannot be changed on the account that is logged in. The test for 0
    // keeps a user without an identifier from matching.
    chbAdministrator->setEnabled(!(FAdmin && FUserID != 0 && FUserID == FAdmin->ActiveUser()));
    UpdateGroupButtons();
    if (focus)
        focus->setFocus();
}

// ---------------------------------------------------------------- loading

void TfrmUser::LoadData()
{
    // The order matters: LoadData_Rights marks rights by the member groups, which
    // LoadData_Membership has to put into the list first.
    LoadData_Common();
    LoadData_Membership();
    LoadData_Rights();
}

double TfrmUser::CurrentTime() const
{
    // The server's clock where it can be had, so that stamps made on several stations follow one
    // time; the local clock is the fallback.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

void TfrmUser::LoadData_Common()
{
    FUserRec = TUserRec();
    if (FMode != dmNEW) {
        if (!FUsersFile || !FUsersFile->RecordRead(FUserID, FUserRec))
            RaiseRecordError(cReadError, FUsersFile);
    } else {
        FUserRec.History.CreationTime = CurrentTime();
        FUserRec.History.CreationUser = FAdmin ? FAdmin->ActiveUser() : 0;
        FUserRec.History.UpdateTime = FUserRec.History.CreationTime;
        // Ticking the box for this below runs ChangePasswordClick and from there
        // ForcedPasswordClick, so with a length of 0 the dialog opens proposing 8 characters.
        FUserRec.Common.Properties.ChangePassword = true;
        FUserRec.Common.Properties.AppPlatforms = TAppPlatforms{apMap};
    }
    const TCommonRec& c = FUserRec.Common;
    edtLoginName->setText(c.LoginName);
    // Kept for FormCloseQuery, which looks for a namesake only when the entered name differs from
    // this one.
    FLoadedName = c.Name;
    cbeName->setText(c.Name.FullName());
    cbeName->setModified(false);
    // A number of 0 stands for none and shows as an empty field; on saving, toUInt turns the empty
    // text back into 0.
    edtPersonalNumber->setText(c.PersonalNumber ? QString::number(c.PersonalNumber) : QString());
    edtDepartmentNumber->setText(c.Department.Number ? QString::number(c.Department.Number) : QString());
    edtDescription->setText(c.Description);
    edtDepartmentName->setText(c.Department.Name);
    edtPhone->setText(c.Contact.Phone);
    edtEmail->setText(c.Contact.Email);
    const TPropertiesRec& p = c.Properties;
    // In the Part's order, each value through its control's own rule, so
    // that a stored policy comes back consistent.
    chbAdministrator->setChecked(p.Administrator);
    chbSystemLogin->setChecked(p.SystemLogin);
    edtForcedPasswordCount->SetValue(int(p.ForcedPasswordLength));
    // When the control already shows the value, as with the 0 from its creation, no textChanged
    // comes. The direct call sets the colour, the hint and the box in that case too.
    ForcedPasswordCountChange();
    edtPasswordsCount->SetValue(int(p.PasswordsCount));
    chbChangePassword->setChecked(p.ChangePassword);
    edtDaysCount->SetValue(int(p.DaysCount));
    chbLockAccount->setChecked(p.AccountLock);
    for (int i = 0; i < 4; ++i)
        Platform[i]->setChecked(p.AppPlatforms.Contains(TAppPlatform(i)));

    if (p.LastLoginTime > 0)
        edtLastLoginTime->setText(DateTimeText(p.LastLoginTime));
    if (p.LastChangePassword > 0)
        edtLastChangePassword->setText(DateTimeText(p.LastChangePassword));
    const auto name = [this](TcrEdit* E, uint32_t Id) {
        const QString text = FAdmin && Id ? FAdmin->GetUserName(Id) : QString();
        E->setText(text);
        E->setToolTip(text);
    };
    name(edtCreationUserName, FUserRec.History.CreationUser);
    name(edtUpdateUserName, FUserRec.History.UpdateUser);
    if (FUserRec.History.CreationTime > 0)
        edtCreationTime->setText(DateTimeText(FUserRec.History.CreationTime));
    if (FUserRec.History.UpdateTime > 0)
        edtUpdateTime->setText(DateTimeText(FUserRec.History.UpdateTime));
}

void TfrmUser::LoadData_Membership()
{
    lsbGroups->clear();
    lsbIsMember->clear();
    QStringList all;
    const IGroupsFilePtr groups = FAdmin ? FAdmin->GroupsFile() : nullptr;
    if (!groups || !groups->GetGroupsList(&all))
        RaiseMsg(QStringLiteral("Nepodařilo se načíst seznam skupin uživatelů."));
    for (const QString& line : all) {
        lsbGroups->addItem(TMembershipListWidget::NewEntry(line));
    }
    // An empty list of groups is no error, there is just nothing to match. Past this point FAdmin
    // is known to exist, since the groups file came from it.
    if (all.isEmpty())
        return;
    TCardinalDynArray mine;
    const IMembershipFilePtr membership = FAdmin->MembershipFile();
    // Without an identifier there are no memberships to read. For a stored user a missing file is
    // an error, so that an empty list is not shown, and later saved, for want of a file.
    if (FUserID != 0 && (!membership || !membership->ReadGroups(FUserID, mine)))
        RaiseRecordError(cReadError, membership);
    // With groups 5, 7 and 9 in the list and a membership in 7, the item of 7 is selected here and
    // moved below, while 5 and 9 stay. An identifier that has no group in the list finds no item
    // and is passed over.
    for (uint32_t id : mine)
        for (int i = 0; i < lsbGroups->count(); ++i)
            if (GroupIdOf(lsbGroups->item(i)) == id)
                lsbGroups->item(i)->setSelected(true);
    MoveSelected(lsbGroups, lsbIsMember);
    // MoveSelected has just set the flag, but this was loading and not a change. LoadData_Rights
    // puts the marks of the groups on right afterwards.
    GroupsChange = false;
}

void TfrmUser::LoadData_Rights()
{
    RightsFrame->SetWorkingMode(rwmUser);
    RightsFrame->SetID(FUserID);
    RightsFrame->Activate();
    ApplyGroupRights();
}

// ---------------------------------------------------------------- rules

void TfrmUser::LockRule()
{
    // There are three cases. On a locked account the other controls named here are disabled; on an
    // unlocked one with the system login that box alone is enabled; on an unlocked one without it
    // the password policy is open as well. Disabled controls keep their values, and
    // SaveData_Common still writes them.
    chbSystemLogin->setEnabled(!chbLockAccount->isChecked());
    const bool policy = chbSystemLogin->isEnabled() && !chbSystemLogin->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{chbForcedPassword, edtForcedPasswordCount, chbPasswordsCount,
                                                      edtPasswordsCount, chbDaysCount, edtDaysCount,
                                                      chbChangePassword})
        w->setEnabled(policy);
}

void TfrmUser::ForcedPasswordClick()
{
    // The forced password is the base of the policy. Ticking it proposes 8 characters when the
    // count is 0, so a typed count is kept, and asks for a change of password. Unticking it takes
    // the history, the expiry and the change at login along, since their own rules need this box
    // ticked.
    if (chbForcedPassword->isChecked()) {
        if (edtForcedPasswordCount->AsInteger() == 0)
            edtForcedPasswordCount->SetValue(8);
        chbChangePassword->setChecked(true);
    } else {
        edtForcedPasswordCount->SetValue(0);
        chbPasswordsCount->setChecked(false);
        chbDaysCount->setChecked(false);
        chbChangePassword->setChecked(false);
    }
}

void TfrmUser::PasswordsCountClick()
{
    // A history needs a forced password, so ticking this box ticks that one too; the proposal of
    // 10 applies to a count of 0. Unticking drops the expiry, which needs the history, and leaves
    // the forced password as it is.
    if (chbPasswordsCount->isChecked()) {
        if (edtPasswordsCount->AsInteger() == 0)
            edtPasswordsCount->SetValue(10);
        chbForcedPassword->setChecked(true);
        chbChangePassword->setChecked(true);
    } else {
        edtPasswordsCount->SetValue(0);
        chbDaysCount->setChecked(false);
    }
}

void TfrmUser::DaysCountClick()
{
    // The expiry stands on the rest of the policy. Ticked while the policy is blank, it ends with
    // 30 days, a length of 8 from ForcedPasswordClick, a history of 10 from PasswordsCountClick
    // and the change at login ticked. Unticked, it clears its own count alone.
    if (chbDaysCount->isChecked()) {
        if (edtDaysCount->AsInteger() == 0)
            edtDaysCount->SetValue(30);
        chbForcedPassword->setChecked(true);
        chbPasswordsCount->setChecked(true);
        chbChangePassword->setChecked(true);
    } else {
        edtDaysCount->SetValue(0);
    }
}

void TfrmUser::ChangePasswordClick()
{
    // A rule in one direction: a change cannot be demanded without a forced password, but taking
    // the demand back leaves the length alone.
    if (chbChangePassword->isChecked())
        chbForcedPassword->setChecked(true);
}

void TfrmUser::ForcedPasswordCountChange()
{
    const int length = edtForcedPasswordCount->AsInteger();
    struct TRating
    {
        // Upper bound, itself not included. The rows must ascend, because the first match wins.
        int Below;
        QRgb Color;
        const char* Hint;
    };
    static const TRating ratings[] = {{1, 0xFF0000, "Nezabezpečeno!"},
                                      {5, 0xFF0000, "Velmi nízká bezpečnost!"},
                                      {8, 0xFF0000, "Nízká bezpečnost"},
                                      {12, 0xFF8000, "Střední bezpečnost"},
                                      {INT_MAX, 0x00FF00, "Vysoká bezpečnost"}};
    // A length of 4 stops at the row below 5, 8 at the row below 12, and 12 at the last row, whose
    // INT_MAX leaves no usable length without a rating.
    for (const TRating& r : ratings)
        if (length < r.Below) {
            // The colours in the table carry no alpha; QColor made from a QRgb ignores that part
            // and is opaque.
            edtForcedPasswordCount->SetFontColor(QColor(r.Color));
            edtForcedPasswordCount->setToolTip(QString::fromUtf8(r.Hint));
            break;
        }
    // At 0 this unticks the box, and ForcedPasswordClick then clears the history, the expiry and
    // the change at login. Above 0 it ticks the box, and the typed length stays.
    chbForcedPassword->setChecked(length > 0);
}

void TfrmUser::cbeNameButtonClick()
{
    TUserName name;
    name.Decompose(cbeName->text());
    // The name dialog works on the parts split from the text. If it does not return true, the
    // field keeps what was typed.
    if (TfrmUserName::Execute(name)) {
        cbeName->setText(name.FullName());
        cbeName->setModified(false);
    }
}

void TfrmUser::sbtDeletePasswordHistoryClick()
{
    // Nothing is stored yet: SaveData_Common clears the stored history when it finds the flag, so
    // leaving the dialog without OK keeps it.
    FUserRec.PasswordHistory.clear();
    FClearHistory = true;
    sbtDeletePasswordHistory->setEnabled(false);
}

// ---------------------------------------------------------------- membership

QList<uint32_t> TfrmUser::MemberGroups() const
{
    // While the dialog is open, the list itself is the record of the membership. The same
    // identifiers serve for marking the rights and, in SaveData_Membership, for writing.
    QList<uint32_t> ids;
    for (int i = 0; i < lsbIsMember->count(); ++i)
        ids << GroupIdOf(lsbIsMember->item(i));
    return ids;
}

void TfrmUser::MoveSelected(QListWidget* From, QListWidget* To)
{
    // selectedItems returns a list of its own, so taking items out does not disturb the loop.
    // takeItem gives the item up without deleting it, and addItem hands it to the other list,
    // which owns it from then on.
    for (QListWidgetItem* item : From->selectedItems()) {
        From->takeItem(From->row(item));
        item->setSelected(false);
        To->addItem(item);
    }
    // Noted for PageChanged: the marks on the rights are not worked out at each move but when
    // their page is opened.
    GroupsChange = true;
    UpdateGroupButtons();
}

void TfrmUser::sbtAddGroupsClick() { MoveSelected(lsbGroups, lsbIsMember); }
void TfrmUser::sbtRemoveGroupsClick() { MoveSelected(lsbIsMember, lsbGroups); }

void TfrmUser::UpdateGroupButtons()
{
    // A deletion and the information view keep both buttons off, whatever is selected.
    sbtAddGroups->setEnabled(FMode != dmDELETE && !lsbGroups->selectedItems().isEmpty());
    sbtRemoveGroups->setEnabled(FMode != dmDELETE && !lsbIsMember->selectedItems().isEmpty());
}

void TfrmUser::PageChanged()
{
    // The frame's Update comes first and the marks of the groups go on after it. Dropping the flag
    // spares the work when the user goes back and forth between pages without moving a group.
    if (pgcUserInfo->ActivePageIndex() == 2 && GroupsChange) {
        RightsFrame->Update();
        ApplyGroupRights();
        GroupsChange = false;
    }
}

bool TfrmUser::MemberGroupHolds(TVirtualNode* Node) const
{
    // A node without data, or of another level than rlRight, does not count. The groups are read
    // from the list at each call, so one moved a moment ago is already included.
    const TRightsNodeData* d = RightsFrame->Data(Node);
    return d && d->Level == rlRight && d->GroupsExists(MemberGroups(), true);
}

void TfrmUser::ApplyGroupRights()
{
    if (FApplyingGroupRights || !RightsFrame->Root())
        return;
    // SetCheckState can call the tree's OnChecked, which leads back here; the flag stops that. The
    // scope guard lowers it again even when an exception leaves the walk.
    FApplyingGroupRights = true;
    const auto end = qScopeGuard([this] { FApplyingGroupRights = false; });
    // Goes through the whole tree and turns an unticked right held by a member group into a mixed
    // one. A right ticked for the user himself keeps its tick, and a mixed mark already there is
    // not taken off here.
    std::function<void(TVirtualNode*)> visit = [&](TVirtualNode* N) {
        if (MemberGroupHolds(N) && (N->CheckState == csUncheckedNormal || N->CheckState == csUncheckedPressed))
            RightsFrame->trvRights->SetCheckState(N, csMixedNormal);
        for (const auto& c : N->Children)
            visit(c.get());
    };
    visit(RightsFrame->Root());
    // The group names behind a right may differ although no check state has changed, so the tree
    // is redrawn in any case.
    RightsFrame->trvRights->viewport()->update();
}

// ---------------------------------------------------------------- validation

bool TfrmUser::FormCloseQuery()
{
    // The controls that a refusal puts the focus on are on the first page, so that page is shown
    // before the checks. They run in order, and the first failure ends them with false.
    pgcUserInfo->SetActivePageIndex(0);
    const auto refuse = [](QWidget* Focus) {
        Focus->setFocus();
        return false;
    };
    const QString login = edtLoginName->text().trimmed();
    if (login.isEmpty()) {
        MessageWarningFmt(QStringLiteral("Přihlašovací jméno musí být vyplněno."), {});
        return refuse(edtLoginName);
    }
    if (cbeName->text().trimmed().isEmpty()) {
        MessageWarningFmt(QStringLiteral("Jméno uživatele musí být vyplněno."), {});
        return refuse(cbeName);
    }
    {
        // Every text whole in its column, or the dialog stays open with the
        // field and its limit named: the store would cut it without a word.
        TCommonRec typed;
        // Filled the way SaveData_Common fills the record, with the login trimmed and the name
        // split, so that the texts measured are the texts stored.
        typed.LoginName = login;
        typed.Name.Decompose(cbeName->text());
        typed.Description = edtDescription->text();
        typed.Department.Name = edtDepartmentName->text();
        typed.Contact.Phone = edtPhone->text();
        typed.Contact.Email = edtEmail->text();
        const QList<TUserFieldTooLong> tooLong = UserFieldsTooLong(typed);
        if (!tooLong.isEmpty()) {
            QStringList lines;
            for (const TUserFieldTooLong& t : tooLong)
                lines << t.Text();
            MessageWarning(lines.join(QStringLiteral("<BR>")));
            const QString first = tooLong.first().Caption;
            // The field is recognised by the caption that comes with the entry, so the strings
            // compared below must equal those captions. Any other caption leads to the name field.
            QWidget* focus = cbeName;
            if (first == QStringLiteral("Přihlašovací jméno"))
                focus = edtLoginName;
            else if (first == QStringLiteral("Popis"))
                focus = edtDescription;
            else if (first == QStringLiteral("Název oddělení"))
                focus = edtDepartmentName;
            else if (first == QStringLiteral("Telefon"))
                focus = edtPhone;
            else if (first == QStringLiteral("E-mail"))
                focus = edtEmail;
            return refuse(focus);
        }
    }
    bool platform = false;
    for (QCheckBox* p : Platform)
        platform = platform || p->isChecked();
    if (!platform) {
        MessageWarningFmt(QStringLiteral("Musí být vybrána alespoň jedna platforma,<BR>pro kterou je účet určen."), {});
        return refuse(Platform[0]);
    }
    // True for the account that is logged in. Taking the map platform from it or locking it is
    // possible, but only after a question, since the user could not undo it this way.
    const bool own = FAdmin && FUserID != 0 && FUserID == FAdmin->ActiveUser();
    if (own && !Platform[0]->isChecked()
        && !MessageQuestion(QStringLiteral("Je zakázána mapová platforma u aktivního účtu!<BR>Nebude možné ji touto "
                                           "cestou povolit.<BR>Pokračovat?")))
        return refuse(Platform[0]);
    if (own && chbLockAccount->isChecked()
        && !MessageQuestion(QStringLiteral("Je zablokován aktivní účet!<BR>Nebude možné ho touto cestou "
                                           "odblokovat.<BR>Pokračovat?")))
        return refuse(chbLockAccount);
    if (FMode == dmNEW && FUsersFile && FUsersFile->RecordExists(login)) {
        MessageWarningFmt(QStringLiteral("Uživatel se zadaným přihlašovacím jménem již existuje.<BR>Zadejte prosím "
                                         "jiné přihlašovací jméno uživatele."),
                          {});
        return refuse(edtLoginName);
    }
    // A login must not equal the name of a group either, so the groups file is asked as well. Both
    // tests concern a new user alone, as the login cannot be edited later.
    const IGroupsFilePtr groups = FAdmin ? FAdmin->GroupsFile() : nullptr;
    if (FMode == dmNEW && groups && groups->RecordExists(login)) {
        MessageWarningFmt(QStringLiteral("Přihlašovací jméno je již použito v názvu skupiny uživatelů.<BR>Zadejte "
                                         "prosím jiné přihlašovací jméno uživatele."),
                          {});
        return refuse(edtLoginName);
    }
    // Whenever the name differs from the loaded one, typed or chosen in the
    // name dialog: a name taken through the dialog is as much a duplicate.
    TUserName name;
    name.Decompose(cbeName->text());
    uint32_t other = 0;
    // NameExists also tells whose name it found; a hit on the user's own record is no duplicate.
    if (!(name == FLoadedName) && FUsersFile && FUsersFile->NameExists(name, other) && other != FUserID) {
        MessageWarningFmt(
            QStringLiteral("Uživatel se zadaným jménem již existuje.<BR>Zadejte prosím jiné jméno uživatele."), {});
        return refuse(cbeName);
    }
    if (chbSystemLogin->isChecked()) {
        const QString domain = CurrentUserDomain();
        const IADMgrPtr directory = CreateADMgr();
        // If the directory cannot be opened, this check is left out and the login is accepted as
        // entered.
        if (directory->Open(domain)) {
            TStringDynArray names;
            directory->GetUsersName(names);
            // A list cut by the server's size limit proves nothing: the
            // login is then looked up by itself.
            IADUserPtr account;
            // A login found in the list is present and one missing from a complete list is absent;
            // GetUserObj is asked only about one missing from a cut list.
            const bool absent = !ArrayContainsString(names, login)
                                && (directory->ListComplete() || !directory->GetUserObj(login, account));
            if (absent
                && !MessageQuestionFmt(QStringLiteral("Uživatel s přihlašovacím jménem \"%s\" má zaškrtnuto "
                                                      "\"Přihlásit pomocí účtu operačního systému\", ale není "
                                                      "obsažen v seznamu Active Directory domény %s.<br>Přesto "
                                                      "uložit?"),
                                       {login, domain}))
                return refuse(edtLoginName);
        }
    }
    return true;
}

// ---------------------------------------------------------------- saving

void TfrmUser::RaiseRecordError(const QString& Fmt, const std::shared_ptr<IidaFile>& File) const
{
    RaiseUsersRecordError(Fmt, cIdCaption, FUserID, File);
}

void TfrmUser::SaveData()
{
    // A deletion gets its confirmation here, and a refusal returns before the transaction starts.
    // The names are escaped because the message takes markup, and both go into one arg call, so
    // that a "%2" inside a name is not replaced in its turn.
    if (FMode == dmDELETE
        && !MessageQuestion(QStringLiteral("Chcete odebrat uživatele %1 (%2)?")
                                .arg(FUserRec.Common.Name.FullName().toHtmlEscaped(),
                                     FUserRec.Common.LoginName.toHtmlEscaped())))
        return;
    if (!FAdmin || !FUsersFile)
        RaiseMsg(QStringLiteral("Správa uživatelů není dostupná."));
    const IidaDatabasePtr db = FAdmin->CfgDatabase();
    // The writes up to the commit belong to one transaction: a step that fails raises, and the
    // handler below rolls the earlier ones back.
    if (!db || !db->TransactionStart(false))
        RaiseRecordError(cWriteError, FUsersFile);
    const uint32_t loadedId = FUserID;
    try {
        // Comes first because it makes the identifier of a new user, under which the groups and
        // the rights are then written.
        SaveData_Common();
        SaveData_Membership();
        SaveData_Rights();
        if (FMode == dmDELETE) {
            // The configuration table in the administration's session, so
            // that its record goes in the same transaction.
            const IAscPtr asc = FAdmin->Asc();
            TIdaError error;
            const IMapCfgFilePtr cfg = TIdaFile::Open<TMapCfgFile>(
                FAdmin->Ida()->GetSession(FAdmin->Session()), asc->GetCfgDbName(), TMapCfgFile::TableName,
                QString(), TMapCfgFile::Fields(), TMapCfgFile::Indices(),
                TidaTableInfo::Make(TMapCfgFile::TableType, TMapCfgFile::TableVersion, TMapCfgFile::TableRecordSize,
                                    asc->GetAppOwner(), asc->GetAppName()),
                IdaTableChecks({ooCanCreate, ooCanRestructure, ooTestApp}), error);
            // A table that does not open or a user without a record is no error. A record that
            // cannot be deleted is one, and it undoes the whole deletion.
            if (cfg && cfg->Exists(FUserID) && !cfg->Delete(FUserID))
                RaiseRecordError(cDeleteError, cfg);
        }
        // A failed commit raises inside the try as well, so the handler rolls back whatever is
        // still in progress.
        if (!db->TransactionCommit())
            RaiseRecordError(FMode == dmDELETE ? cDeleteError : cWriteError, FUsersFile);
    } catch (...) {
        if (db->TransactionInProgress())
            db->TransactionRollback();
        // Nothing of the save stays, not even the new identifier.
        if (FMode == dmNEW)
            FUserID = loadedId;
        throw;
    }
    // Placed after the commit, so a save that was rolled back does not reach the rights manager.
    if (FMode != dmDELETE)
        FAdmin->RightsMgr()->Update(FUserID);
    // Runs after the transaction, so the log does not report a save that was rolled back. An error
    // raised here no longer undoes the account.
    SaveInfoAndLog();
    // A deleted account works no more: the programs it is logged in to end,
    // each with the one notice of a session ended by the administrator.
    if (FMode == dmDELETE)
        if (const IAscPtr asc = FAdmin->Asc())
            for (const TClientData& c : asc->ClientDataTable())
                if (uint32_t(c.UserID) == FUserID && c.CID != asc->OwnCID())
                    asc->PostMessage(c.CID, mtHalt, QString());
}

void TfrmUser::SaveData_Common()
{
    const IAscPtr asc = FAdmin->Asc();
    const QString login = edtLoginName->text().trimmed();
    // The identifier is derived from the owner, the application name and the login. An existing
    // account keeps the one it was loaded with.
    if (FMode == dmNEW)
        FUserID = MakeUserID(asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(), login);
    // A reference into the loaded record, so fields the dialog does not edit, such as the time of
    // the last login, go back as they were read.
    TCommonRec& c = FUserRec.Common;
    c.UserID = FUserID;
    c.LoginName = login;
    c.Name.Decompose(cbeName->text());
    c.PersonalNumber = edtPersonalNumber->text().toUInt();
    c.Department.Number = uint16_t(qMin(edtDepartmentNumber->text().toUInt(), 65535u));
    c.Description = edtDescription->text();
    c.Department.Name = edtDepartmentName->text();
    c.Contact.Phone = edtPhone->text();
    c.Contact.Email = edtEmail->text();
    TPropertiesRec& p = c.Properties;
    p.Administrator = chbAdministrator->isChecked();
    p.SystemLogin = chbSystemLogin->isChecked();
    p.ForcedPasswordLength = uint8_t(edtForcedPasswordCount->AsInteger());
    p.PasswordsCount = uint16_t(edtPasswordsCount->AsInteger());
    p.DaysCount = uint16_t(edtDaysCount->AsInteger());
    p.ChangePassword = chbChangePassword->isChecked();
    // Compared with the stored state before the next line overwrites it: 1 for a lock just set, -1
    // for one just lifted, 0 for no change. SaveInfoAndLog words its line by this value.
    FLockChange = chbLockAccount->isChecked() == p.AccountLock ? 0 : chbLockAccount->isChecked() ? 1 : -1;
    p.AccountLock = chbLockAccount->isChecked();
    // Unlocked, the account starts its count of wrong passwords anew: the
    // ones that locked it would lock it again at the next.
    if (FLockChange < 0)
        p.WrongLoginCount = 0;
    for (int i = 0; i < 4; ++i) {
        if (Platform[i]->isChecked())
            p.AppPlatforms.Include(TAppPlatform(i));
        else
            p.AppPlatforms.Exclude(TAppPlatform(i));
    }
    FUserRec.History.UpdateTime = CurrentTime();
    FUserRec.History.UpdateUser = FAdmin->ActiveUser();
    // A deletion does not write the record filled above, but SaveInfoAndLog still takes the name,
    // the description and the creation time from it.
    if (FMode == dmDELETE) {
        if (!FUsersFile->RecordDelete(FUserID))
            RaiseRecordError(cDeleteError, FUsersFile);
        return;
    }
    if (!FUsersFile->RecordWrite(FUserRec))
        RaiseRecordError(cWriteError, FUsersFile);
    // Only a new account gets a password form: the empty password with the
    // forced change, or none at all for the operating-system login, which
    // never logs in by password (the empty form would let anyone who knows
    // the login set the first password).
    if (FMode == dmNEW && !(p.SystemLogin ? FUsersFile->PasswordRemove(FUserID) : FUsersFile->PasswordReset(FUserID)))
        RaiseRecordError(cWriteError, FUsersFile);
    // The flag comes from the button on the history page, which FormShow disables for a new user,
    // so this concerns stored accounts.
    if (FClearHistory && !FUsersFile->PasswordHistoryClear(FUserID))
        RaiseRecordError(cWriteError, FUsersFile);
}

void TfrmUser::SaveInfoAndLog()
{
    const IAscPtr asc = FAdmin->Asc();
    // The information file and the log are each optional: where the manager has none, that step is
    // left out.
    if (const IUsersInfoFilePtr info = FAdmin->InfoFile()) {
        TUserInfoRec rec;
        rec.Kind = uikUser;
        rec.ID = FUserID;
        rec.Name = FUserRec.Common.Name.FullName();
        rec.Description = FUserRec.Common.Description;
        rec.Server = asc ? asc->ServerId() : 0;
        rec.Owner = asc ? asc->GetAppOwner() : 0;
        rec.AppName = asc ? asc->GetAppName() : QString();
        rec.CreateTime = FUserRec.History.CreationTime;
        rec.UpdateTime = CurrentTime();
        // A deleted user still gets a record here, with the time of deletion equal to the update
        // time; 0 marks a user who exists.
        rec.DeleteTime = FMode == dmDELETE ? rec.UpdateTime : 0;
        if (!info->RecordWrite(rec))
            RaiseRecordError(cWriteError, info);
    }
    if (const IUsersLogFilePtr log = FAdmin->UsersLogFile()) {
        const char* action = FMode == dmNEW ? "založení" : FMode == dmEDIT ? "aktualizace" : "odebrání";
        // The user by his whole name where the line holds it, else by his
        // login: a line is never cut.
        QString line = QString::fromUtf8(action) + QStringLiteral(" uživatele ");
        line += UsersLogSubject(FAdmin->GetUserName(FUserID), FUserRec.Common.LoginName, line);
        // A lock or an unlock is the edit's line (one line a save: the log
        // keeps one entry an instant).
        if (FMode == dmEDIT && FLockChange != 0)
            line = (FLockChange > 0 ? QStringLiteral("zablokování účtu ") : QStringLiteral("odblokování účtu ")) +
                   FUserRec.Common.LoginName;
        if (!log->WriteLog(line))
            RaiseRecordError(cWriteError, log);
    }
}

void TfrmUser::SaveData_Membership()
{
    const IMembershipFilePtr membership = FAdmin->MembershipFile();
    if (FMode == dmDELETE) {
        if (!membership || !membership->RemoveGroups(FUserID))
            RaiseRecordError(cDeleteError, membership);
        return;
    }
    // The whole list is handed over and not the differences; for a user without groups it is
    // empty. A missing file raises like a failed write, so the transaction is rolled back.
    if (!membership || !membership->WriteGroups(FUserID, MemberGroups()))
        RaiseRecordError(cWriteError, membership);
}

void TfrmUser::SaveData_Rights()
{
    const TRightsMgrPtr rights = FAdmin->RightsMgr();
    // Needed for the error text alone. Without a rights manager it is null, and the tests below
    // raise.
    const IRightsFilePtr file = rights ? rights->RightsFile() : nullptr;
    if (FMode == dmDELETE) {
        if (!rights || !rights->ObjectDelete(FUserID))
            RaiseRecordError(cDeleteError, file);
        return;
    }
    IRightsObjectPtr set;
    if (!rights || !RightsFrame->SaveToObject(set) || !set)
        RaiseRecordError(cWriteError, file);
    // Set here and not left from loading, because a new user got his identifier only in
    // SaveData_Common, after the frame had been given FUserID.
    set->SetID(FUserID);
    set->SetKind(rkUser);
    THistoryRec history;
    // Read once, so a new set carries the same time of creation and of update.
    const double now = CurrentTime();
    // When an edited user has no stored set of rights yet, neither branch applies and the creation
    // fields keep their initial values.
    if (FMode == dmNEW) {
        history.CreationTime = now;
        history.CreationUser = FAdmin->ActiveUser();
    } else if (IRightsObjectPtr stored; rights->ObjectRead(FUserID, rkUser, stored) && stored) {
        // The creation stamp of the stored set stays with it.
        history.CreationTime = stored->GetHistory().CreationTime;
        history.CreationUser = stored->GetHistory().CreationUser;
    }
    history.UpdateTime = now;
    history.UpdateUser = FAdmin->ActiveUser();
    set->SetHistory(history);
    if (!rights->ObjectWrite(set))
        RaiseRecordError(cWriteError, file);
}
