/*
 * Builds the reminder tool bar and runs its commands, from entering reminders to counting them in
 * a label. The constructor makes the actions, menus and timer, and SetProperties starts the timer.
 * Data entry runs through EnterNewReminder or, for an existing reminder, A_AddReminderExecute;
 * both set FIdReminder first, because WriteLinks and WriteRecipients take the reminder from that
 * field and not from a parameter. The label is rewritten by tmrRefreshTimer, which the timer, the
 * refresh button, a change of the counting choice, a configuration or rights refresh and a
 * successful entry all call. The checked item of ViewItems is the only record of what to count,
 * and ViewChoice turns it into the number that is stored.
 */
#include "kernel/registers/gui/TbReminder.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/registers/gui/ReminderBrw.h"
#include "kernel/registers/gui/ReminderDlg.h"
#include "kernel/registers/gui/ReminderRoutines.h"
#include "kernel/users/gui/UsersBrowsers.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace reminders;

// RegisterTbReminder registers the creator under this string, so whoever runs the piece by name
// depends on its exact spelling.
const QString TTbReminder::ClassName = QStringLiteral("TTbReminder");

namespace {

constexpr int Image = 611;
// In milliseconds: 300000 / 1000 / 60 = 5 minutes.
constexpr int RefreshInterval = 300000;
// The key of the counting choice in the configuration section. With a different key,
// LoadConfiguration would no longer find stored choices and would fall back to 1.
const QString ViewKey = QStringLiteral("ViewREM");
const QString Category = QStringLiteral("Nástroje\\Připomínky");

} // namespace

TTbReminder::TTbReminder(QWidget* Owner) : TMapToolBar(Owner)
{
    const auto action = [this](const char* Name, const char* Caption, const char* Hint) {
        auto* a = new QAction(QString::fromUtf8(Caption), TBActions);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(QString::fromUtf8(Hint));
        a->setStatusTip(QString::fromUtf8(Hint));
        a->setProperty("Category", Category);
        return a;
    };
    // Makes a button that only opens a menu. The action must be on the tool bar before its button
    // is asked for, because widgetForAction knows only actions already added.
    const auto submenu = [this](const char* Name, const char* Caption, const char* Hint) {
        auto* menu = new QMenu(ToolBar());
        auto* a = new QAction(QString::fromUtf8(Caption), TBActions);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(QString::fromUtf8(Hint));
        a->setStatusTip(QString::fromUtf8(Hint));
        a->setMenu(menu);
        ToolBar()->addAction(a);
        // InstantPopup opens the menu on a plain click, so the button's own action has no handler;
        // the work hangs on the menu items.
        if (auto* button = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(a)))
            button->setPopupMode(QToolButton::InstantPopup);
        return a;
    };
    // The tag travels in the action's data. The entry and list handlers read it back from there,
    // while the counting choice goes by the position in ViewItems.
    const auto item = [](QMenu* Menu, const char* Name, const char* Caption, const char* Hint, int Tag) {
        QAction* a = Menu->addAction(QString::fromUtf8(Caption));
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(QString::fromUtf8(Hint));
        a->setStatusTip(QString::fromUtf8(Hint));
        a->setData(Tag);
        return a;
    };
    A_AddReminder = action("A_AddReminder", "Zadání nové připomínky", "Zadání nové připomínky k vybraným objektům");
    A_AddUniversalReminder = action("A_AddUniversalReminder", "Zadání nové obecné připomínky",
                                    "Zadání nové obecné připomínky bez vazby k objektům");
    A_BrwReminder = action("A_BrwReminder", "Seznam připomínek", "Seznam všech připomínek určených pro Vás");
    A_ActualReminder =
        action("A_ActualReminder", "Seznam aktuálních připomínek", "Seznam aktuálních připomínek určených pro Vás");
    // Executed by themselves (not through an item) the actions act as
    // their first item.
    connect(A_AddReminder, &QAction::triggered, this, [this] { A_AddReminderExecute(0); });
    connect(A_AddUniversalReminder, &QAction::triggered, this, [this] { A_AddUniversalReminderExecute(); });
    connect(A_BrwReminder, &QAction::triggered, this, [this] { A_BrwReminderExecute(); });
    connect(A_ActualReminder, &QAction::triggered, this, [this] { A_ActualReminderExecute(0); });

    btnEnteringREM = submenu("btnEnteringREM", "Zadání připomínky", "Zadání připomínky k vybraným objektům");
    btnEnteringNewREM = item(btnEnteringREM->menu(), "btnEnteringNewREM", "Zadání nové připomínky",
                             "Zadání nové připomínky k vybraným objektům", 0);
    btnEnteringExistREM = item(btnEnteringREM->menu(), "btnEnteringExistREM", "Zadání existující připomínky",
                               "Zadání existující připomínky k vybraným objektům", 1);
    // Both items share one handler, and the tag decides: 0 enters a new reminder, 1 links an
    // existing one.
    for (QAction* a : {btnEnteringNewREM, btnEnteringExistREM})
        connect(a, &QAction::triggered, this, [this, a] { A_AddReminderExecute(a->data().toInt()); });
    ToolBar()->addSeparator();
    ToolBar()->addAction(A_AddUniversalReminder);
    ToolBar()->addSeparator();
    // An alias, not a second action: enabling or disabling A_BrwReminder in UpdateControls also
    // governs this button. btnActualREM is an action of its own and has to be set separately from
    // A_ActualReminder.
    btnListREM = A_BrwReminder;
    ToolBar()->addAction(btnListREM);
    ToolBar()->addSeparator();
    lbInfoREM = new QLabel(QStringLiteral("Připomínka"), ToolBar());
    lbInfoREM->setObjectName(QStringLiteral("lbInfoREM"));
    lbInfoREM->setContentsMargins(4, 0, 4, 0);
    ToolBar()->addWidget(lbInfoREM);
    ToolBar()->addSeparator();
    btnActualREM = submenu("btnActualREM", "Seznam aktuálních připomínek", "Seznam aktuálních připomínek");
    // These tags are passed on to TReminderBrw::ActualList and are numbered apart from the
    // counting choice below: unread from today on is 0 here but 2 in ViewItems.
    ActualItems = {
        item(btnActualREM->menu(), "btnUnReadSinceREM", "Nepřečtené od dnešního dne (včetně) ...",
             "Seznam aktuálních nepřečtených připomínek určených pro Vás\r\n - od dněšního dne\r (včetně)", 0),
        item(btnActualREM->menu(), "btnToDayREM", "Jen dnešní ...",
             "Seznam aktuálních připomínek určených pro Vás\r - jen dnešní", 1),
        item(btnActualREM->menu(), "btnSinceREM", "Od dnešního dne (včetně) ...",
             "Seznam aktuálních připomínek určených pro Vás\r\n - od dněšního dne\r (včetně)", 2),
        item(btnActualREM->menu(), "btnBeforeREM", "Nepřečtené před dnešním dnem",
             "Seznam nepřečtených připomínek určených pro Vás\r\n - před dněšním dnem", 3)};
    for (QAction* a : ActualItems)
        connect(a, &QAction::triggered, this, [this, a] { A_ActualReminderExecute(a->data().toInt()); });
    btnRefresh = ToolBar()->addAction(QStringLiteral("Přenačtení aktuálních připomínek"));
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setToolTip(btnRefresh->text());
    connect(btnRefresh, &QAction::triggered, this, [this] { tmrRefreshTimer(); });
    ToolBar()->addSeparator();
    mnuWhatViewREM = submenu("mnuWhatViewREM", "Co připomínat", "Co připomínat");
    // The order is part of the stored format, because ViewChoice and LoadConfiguration use index +
    // 1 as the value. Moving an item would give configurations already saved another meaning; a
    // new choice belongs at the end, and tmrRefreshTimer needs a case for it.
    ViewItems = {
        item(mnuWhatViewREM->menu(), "btnViewToDayREM", "Připomínat jen dnešní",
             "Zobrazovat všechny připomínky dnešního dne", 1),
        item(mnuWhatViewREM->menu(), "btnViewUnReadSinceREM", "Připomínat nepřečtené od dnešního dne (včetně)",
             "Zobrazovat nepřečtené připomínky od dnešního \r\ndne (včetně)", 2),
        item(mnuWhatViewREM->menu(), "btnViewToDayAndUnReadSinceREM",
             "Připomínat dnešní a nepřečtené od dnešního dne (včetně)",
             "Zobrazovat všechny připomínky dnešního dne a\r\nnepřečtené připomínky od dnešního dne (včetně)", 3),
        item(mnuWhatViewREM->menu(), "btnViewUnReadBeforeREM", "Připomínat nepřečtené před dnešním dnem (včetně)",
             "Zobrazovat nepřečtené připomínky před dnešním\r\ndne (včetně)", 4),
        item(mnuWhatViewREM->menu(), "btnViewToDayAndUnReadBeforeREM",
             "Připomínat dnešní a nepřečtené před dnešním dnem (včetně)",
             "Zobrazovat všechny připomínky dnešního dne a\r\nnepřečtené připomínky před dnešním dnem (včetně)", 5)};
    for (QAction* a : ViewItems) {
        // The items are in no exclusive action group; btnViewToDayREMClick keeps a single one
        // checked.
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { btnViewToDayREMClick(a); });
    }
    // The same default as in LoadConfiguration, value 1, so that a bar without a loaded
    // configuration also has a choice.
    ViewItems[0]->setChecked(true);
    // Only prepared here; it does not tick until SetProperties starts it.
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setInterval(RefreshInterval);
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefreshTimer(); });
}

TTbReminder::~TTbReminder() = default;

void TTbReminder::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Připomínání"));
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    FDockPos = 1;
    FDockRow = 3;
    ImageIndex = Image;
    DefaultVisible = false;
    // Removes the placeholder text from the constructor; the label stays empty until the first
    // tmrRefreshTimer.
    lbInfoREM->clear();
    tmrRefresh->setInterval(RefreshInterval);
    // Starting a running timer restarts its interval, so a repeated call does not lead to double
    // ticks.
    tmrRefresh->start();
}

// Sets what is enabled from four conditions: tools free, an active file, selected objects and the
// user's rights. The handlers that enter reminders test the right again, since the state set here
// is only as fresh as the last call.
void TTbReminder::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const bool free = ToolsFree();
    const ILayerGRFPtr grf = GrfLayer();
    const bool active = grf && grf->IsActiveFile();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    // Without a system administration or a rights manager, rights is null and both tests below
    // pass, so nothing is withheld.
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    const bool entering = !rights || rights->HasRight(RightEntering, ERight);
    const bool view = !rights || rights->HasRight(RightView, SRight);
    // SelectCount is reached only when active is true, which already implies that grf is not null.
    const bool objects = free && active && grf->SelectCount() > 0 && entering;
    A_AddReminder->setEnabled(objects);
    btnEnteringREM->setEnabled(objects);
    // A general reminder has no link to objects, so neither an active file nor a selection is
    // asked for.
    A_AddUniversalReminder->setEnabled(free && entering);
    const bool lists = free && active && view;
    A_BrwReminder->setEnabled(lists);
    A_ActualReminder->setEnabled(lists);
    btnActualREM->setEnabled(lists);
}

// Gives the index of the first checked item plus one: with the third item checked, i is 2 and the
// result 3.
int TTbReminder::ViewChoice() const
{
    for (size_t i = 0; i < ViewItems.size(); ++i)
        if (ViewItems[i]->isChecked())
            return int(i) + 1;
    return 0;
}

void TTbReminder::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // A missing storage or a missing key gives 1, today's reminders. A stored number outside 1 to
    // 5 matches no item and leaves all of them unchecked, so that ViewChoice returns 0.
    const int value = Cfg ? Cfg->ReadByte(Section, ViewKey, 1) : 1;
    // setChecked does not emit triggered, so btnViewToDayREMClick does not run and the label keeps
    // its old text until the next count.
    for (size_t i = 0; i < ViewItems.size(); ++i)
        ViewItems[i]->setChecked(int(i) + 1 == value);
}

void TTbReminder::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    // With nothing checked the value is 0 and the key is left as it was, so only 1 to 5 are ever
    // written here.
    if (const int value = ViewChoice(); Cfg && value > 0)
        Cfg->WriteByte(Section, ViewKey, uint8_t(value));
}

// Counts at once, as the label could otherwise lag behind the new settings by up to five minutes.
void TTbReminder::RefreshCfg()
{
    TMapToolBar::RefreshCfg();
    tmrRefreshTimer();
}

void TTbReminder::RefreshRights(const IRightsMgrPtr& Rights)
{
    TMapToolBar::RefreshRights(Rights);
    tmrRefreshTimer();
}

// Makes the checkable items behave like a radio group. The others are unchecked first; setChecked
// emits no triggered signal, so this handler does not call itself.
void TTbReminder::btnViewToDayREMClick(QAction* Sender)
{
    // The click has toggled the item already.
    for (QAction* a : ViewItems)
        if (a != Sender)
            a->setChecked(false);
    // Clicking the item that was already checked has just unchecked it, and another must take
    // over: the first item, or the second when the first was clicked. Example: a click on the
    // checked choice 4 moves to 1, a click on the checked choice 1 moves to 2.
    if (!Sender->isChecked())
        (Sender == ViewItems[0] ? ViewItems[1] : ViewItems[0])->setChecked(true);
    tmrRefreshTimer();
}

// Runs only the queries that the choice needs; a count that was not asked for stays 0 and so
// cannot affect the tests below. A negative count stands for a failed query.
void TTbReminder::tmrRefreshTimer()
{
    const int choice = ViewChoice();
    int today = 0, unread = 0;
    switch (choice) {
    case 1:
        today = CountTodayReminders();
        break;
    case 2:
        unread = CountUnreadReminders(true);
        break;
    case 4:
        unread = CountUnreadReminders(false);
        break;
    // Choices 3 and 5 need both counts. Only 3 counts the unread ones from today on; 5, and also 0
    // when nothing is checked, count those before today.
    default:
        today = CountTodayReminders();
        unread = CountUnreadReminders(choice == 3);
        break;
    }
    QString text;
    // A default palette gives the application's normal text colour, which takes the label back
    // from red or purple once there is nothing to report.
    QColor color = QPalette().color(QPalette::WindowText);
    if (today > 0 || unread > 0) {
        color = Qt::red;
        switch (choice) {
        case 1:
            text = QStringLiteral("Dnes připomínek: ") + QString::number(today);
            break;
        case 2:
            text = QStringLiteral("Nepřečteno připomínek (od): ") + QString::number(unread);
            break;
        case 4:
            text = QStringLiteral("Nepřečteno připomínek (před): ") + QString::number(unread);
            break;
        case 3:
            text = QStringLiteral("Připomínky .. dnes: ") + QString::number(today) +
                   QStringLiteral(" .. nepřečteno (od): ") + QString::number(unread);
            break;
        default:
            text = QStringLiteral("Připomínky .. dnes: ") + QString::number(today) +
                   QStringLiteral(" .. nepřečteno (před): ") + QString::number(unread);
            break;
        }
    } else if (today < 0 || unread < 0) {
        // Reached only when neither count is positive and at least one is negative. Purple sets
        // the failed query apart from red, which means that reminders are due.
        color = QColor(0x80, 0, 0x80);
        text = QStringLiteral("Chyba dotazu na připomínky");
    } else {
        text = choice == 1 ? QStringLiteral("Dnes nejsou připomínky") : QStringLiteral("Nejsou připomínky");
    }
    lbInfoREM->setText(text);
    // Starts from the label's own palette and replaces just the text colour, so its other colours
    // survive.
    QPalette palette = lbInfoREM->palette();
    palette.setColor(QPalette::WindowText, color);
    lbInfoREM->setPalette(palette);
}

// Walks the selection and links each object that has no link to FIdReminder yet. With three
// objects selected and one of them already linked, two links are written and the result is true;
// with all three linked nothing is written and it is false.
bool TTbReminder::WriteLinks(const ILinkReminderFilePtr& Links)
{
    const ILayerGRFPtr grf = GrfLayer();
    const ISelectFilePtr selection = grf ? grf->SelectFile() : nullptr;
    if (!selection || !Links)
        return false;
    bool written = false;
    // ZapisLinkuObjektu: a link of each selected object unless it is there.
    const auto zapisLinkuObjektu = [&](const TGrfIdt& Idt, double) {
        if (!Links->ExistId(Idt, FIdReminder) && Links->RecordsWrite(Idt, {FIdReminder}))
            written = true;
    };
    selection->ReadIdts(pmProgress, QStringLiteral("Zápis odkazu"), QString(), zapisLinkuObjektu);
    return written;
}

// The active user comes first and without being asked. Existing rows are skipped, so a recipient
// who already has this reminder keeps his read state instead of being set back to unread.
bool TTbReminder::WriteRecipients(const IUserReminderFilePtr& Users)
{
    const uint32_t user = ReminderActiveUser();
    bool written = false;
    if (!Users->ExistId(user, FIdReminder))
        written = Users->WriteRec({user, FIdReminder, tsr_UnRead});
    // The question about other users appears only with the right for it; without the right the
    // reminder goes to the active user alone.
    if (Granted(RightOtherUsers) &&
        ShowOptionalQuestion(QStringLiteral("Zadávání připomínky\\Současné přidání více uživatelům"),
                             QStringLiteral("Požadujete přidat připomínku dalším uživatelům?"), false)) {
        // The active user is handed to the selection and still tested in the loop, because his row
        // has been dealt with above.
        QList<uint32_t> chosen;
        if (TbrwUsersInfoDlg::MultiSelectUser(chosen, {user}))
            for (uint32_t other : chosen)
                if (other != user && !Users->ExistId(other, FIdReminder) &&
                    Users->WriteRec({other, FIdReminder, tsr_UnRead}))
                    written = true;
    }
    return written;
}

void TTbReminder::OfferDocuments(uint32_t Id)
{
    if (ShowOptionalQuestion(QStringLiteral("Zadávání připomínky\\Současné přidání dokumentů"),
                             QStringLiteral("Požadujete nyní přidat k připomínce dokumenty?"), false))
        ShowReminderDocs(Id, true);
}

// The user states are opened only after the reminders, so a failure of the first table does not
// bring a second error. On false, Reminders may still hold an open table, and callers have to go
// by the result.
bool TTbReminder::OpenTables(IReminderFilePtr& Reminders, IUserReminderFilePtr& Users)
{
    Reminders = OpenReminders();
    Users = Reminders ? OpenUserReminders() : nullptr;
    return Reminders && Users;
}

// Cancelling the dialog leaves before anything is written. The result tells only whether the
// reminder itself was written; links or recipients that added nothing do not change it.
bool TTbReminder::EnterNewReminder(const IReminderFilePtr& Reminders, const IUserReminderFilePtr& Users,
                                   const ILinkReminderFilePtr& Links)
{
    TReminderRec rec;
    if (!TReminderDlg::Execute(matCreate, rec))
        return false;
    {
        // The action lives to the end of this block, so the writes to the reminder, its links and
        // its recipients fall within it, and the question about documents comes after it has
        // ended. The failure return leaves the block too and ends it as well.
        const TReminderArchiveAction action(QStringLiteral("zadání připomínky"), Reminders->GetDatabaseName());
        if (!Reminders->RecordWrite(rec)) {
            RecordFailed(RecordWriteError, QStringLiteral("připomínka "), QString::number(rec.Id), Reminders);
            return false;
        }
        ArchiveReminder(Reminders, nullptr, &rec);
        // Must precede WriteLinks and WriteRecipients; otherwise they would use the id left from
        // the previous entry.
        FIdReminder = rec.Id;
        // Links is null for a general reminder, which then gets recipients but no objects.
        if (Links)
            WriteLinks(Links);
        WriteRecipients(Users);
    }
    OfferDocuments(rec.Id);
    return true;
}

void TTbReminder::A_AddReminderExecute(int Tag)
{
    const ILayerGRFPtr grf = GrfLayer();
    // Links are written only while the active file is the work file: the
    // selection belongs to the one, the link table to the other.
    if (!grf || !grf->IsActiveFile() || grf->SelectCount() <= 0 || !grf->WorkFileIsActive()) {
        Warn(QStringLiteral("Nejsou vybrány objekty!"));
        return;
    }
    if (!Granted(RightEntering)) {
        Warn(QStringLiteral("Nemáte právo zadávání připomínek!"));
        return;
    }
    // Everything that can stop the command, the tables as well as the link file, is opened before
    // a dialog appears, so the user does not fill in a reminder that could not be stored.
    IReminderFilePtr reminders;
    IUserReminderFilePtr users;
    if (!OpenTables(reminders, users))
        return;
    const ILinkReminderFilePtr links = OpenWorkLinks(QStringLiteral("soubor vazby připomínek objektu"));
    if (!links)
        return;
    bool written = false;
    if (Tag == 1) {
        TReminderRec chosen;
        if (!TReminderBrw::Select(chosen))
            return;
        // Created after the selection, so cancelling the browser leaves no archive action behind.
        const TReminderArchiveAction action(QStringLiteral("zadání připomínky"), reminders->GetDatabaseName());
        FIdReminder = chosen.Id;
        written = WriteLinks(links);
        // WriteRecipients stands on the left on purpose: the other way round, || would skip it
        // whenever links had been written, and the recipients would be missing.
        written = WriteRecipients(users) || written;
    } else {
        written = EnterNewReminder(reminders, users, links);
    }
    // A new reminder or recipient can change the counts, so the label is refreshed without waiting
    // for the timer.
    if (written)
        tmrRefreshTimer();
}

void TTbReminder::A_AddUniversalReminderExecute()
{
    if (!Granted(RightEntering)) {
        Warn(QStringLiteral("Nemáte právo zadávání připomínek!"));
        return;
    }
    IReminderFilePtr reminders;
    IUserReminderFilePtr users;
    // The && chain keeps the order: the dialog opens only with both tables open, and the count
    // runs only after a successful write. The null argument stands for no links.
    if (OpenTables(reminders, users) && EnterNewReminder(reminders, users, nullptr))
        tmrRefreshTimer();
}

void TTbReminder::A_BrwReminderExecute()
{
    // The edit right does not decide whether the list opens; it is only passed on to it.
    TReminderBrw::ListByUser(Granted(RightEdit));
}

void TTbReminder::A_ActualReminderExecute(int Tag)
{
    // A tag from 0 to 3, as set on the items of ActualItems; A_ActualReminder triggered directly
    // passes 0.
    TReminderBrw::ActualList(uint8_t(Tag));
}

void RegisterTbReminder()
{
    // The login's application step runs this piece by its class name.
    RegisterClassCreator(TTbReminder::ClassName, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // Running the piece again finds the bar and still returns true, so there is no second bar;
        // false is returned only without a GUI.
        if (!gui->FindToolBar(TTbReminder::staticMetaObject))
            gui->RegisterToolBar<TTbReminder>();
        return true;
    });
}
