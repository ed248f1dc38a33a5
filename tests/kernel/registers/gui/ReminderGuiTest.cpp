// The reminder dialog, browser, tool bar and actions offscreen over real
// tables with a pinned clock: modal runs and messages answered through their
// seams.
#include "RegisterGuiFixture.h"
#include "../ReminderFixture.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/registers/gui/ReminderActions.h"
#include "kernel/registers/gui/ReminderBrw.h"
#include "kernel/registers/gui/ReminderDlg.h"
#include "kernel/registers/gui/TbReminder.h"
#include "support/ProgressLines.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

namespace reminderguitest {

namespace {

using namespace reminder_fixture;

// A TDateTime counts in days, so Today + 1 is 21 December and Today - 0.5 is noon on the 19th. The
// value must name the same day as the clock pinned in the fixtures below, since dates built from
// it are compared with what the dialogs and lists take for today.
const TDateTime Today = EncodeDate(2026, 12, 20);

// Joins three worlds: the offscreen GUI seams of the base, a reminder database of its own (RemDb)
// with reminders and per-user states, and the work database (Db) with the links from objects to
// reminders. Tests fill the tables directly, set OnBrowser and OnDialog to act on the forms, then
// read the tables back through the same handles.
class ReminderGui : public RegisterGuiWorld<TReminderBrw>
{
protected:
    // These are the settings sections removed before and after each test, so a placement stored by
    // one test can't change how a form comes up in the next.
    ReminderGui() : RegisterGuiWorld({QStringLiteral("ReminderDlg"), QStringLiteral("ReminderBrw")}) {}
    void SetUp() override
    {
        // Assigned ahead of the base set-up, so all of that already runs with RemDb as the
        // reminder module's database.
        App.ModuleDbNames[amREM] = RemDb;
        RegisterGuiWorld::SetUp();
        // A failed ASSERT here leaves SetUp at once, and the test body is then skipped. TearDown
        // still runs, and resetting the handles that were never opened does nothing.
        ASSERT_TRUE(CreateDatabase(RemDb));
        Layers->Grf->Database = Db;
        Map->SetLayers(Layers);
        TIdaError e;
        // A failed open yields a null pointer and puts its reason into e, which the next check
        // prints.
        Rem = TReminderFile::Open(RemDb, ReminderTableName, e, QString());
        ASSERT_TRUE(Rem) << IdaErrorToStr(e).toStdString();
        Usr = TUserReminderFile::Open(RemDb, UserReminderTableName, e, QString());
        ASSERT_TRUE(Usr);
        // Open returns a pointer to a base type, so it is cast to the class whose methods the
        // tests call. The cast gives null for a failed open as well as for an object of another
        // class, and the check below catches both. The links lie in Db beside the work, not in
        // RemDb.
        Links = std::dynamic_pointer_cast<TLinkReminderFile>(TLinkReminderFile::Open(
            Map->GetIda()->GetDefaultSession(), Db, Work + LinkReminderSuffix, QString(), e));
        ASSERT_TRUE(Links);
    }
    // The tables are released in the reverse order of opening and before the base goes down, so no
    // handle of this fixture outlives the world it was opened in.
    void TearDown() override
    {
        Links.reset();
        Usr.reset();
        Rem.reset();
        RegisterGuiWorld::TearDown();
    }
    // Called by the ExecDialog hook of the base once a form is shown. A form the callback leaves
    // open is rejected by the hook afterwards, so a callback that only looks at the form amounts
    // to a cancel. Forms of other classes are ignored here and simply rejected.
    void Modal(QDialog& D) override
    {
        // A choice runs its browser through the dialog seam.
        if (auto* b = dynamic_cast<TReminderBrw*>(&D)) {
            // Counted even without a callback, so that a test can prove that no form came up.
            // Browse increments the same counter for browsers that run their own modal loop.
            ++BrowserRuns;
            if (OnBrowser)
                OnBrowser(*b);
        } else if (auto* f = dynamic_cast<TReminderDlg*>(&D)) {
            ++DialogRuns;
            if (OnDialog)
                OnDialog(*f);
        }
    }
    // Writes just the reminder, with no state row and no link, so on its own it is addressed to
    // nobody. User 3 is the one the lock manager of the base reports as logged in.
    uint32_t Add(TDateTime Date, const QString& Content, uint32_t Creator = 3)
    {
        TReminderRec r;
        r.Date = Date;
        r.Content = Content;
        r.History.CreationUser = Creator;
        r.History.CreationTime = Date;
        // EXPECT is used because ASSERT can't be placed in a function that returns a value. The id
        // returned below is taken from the record after the write, so a failed write shows up here
        // and not as a puzzling missing id later.
        EXPECT_TRUE(Rem->RecordWrite(r));
        return r.Id;
    }
    // User is the one the reminder is addressed to, Creator the one who wrote it. AddFor(Today,
    // "x", 3, tsr_UnRead, 4) therefore stores a reminder written by user 4 that waits unread for
    // user 3, the mix needed to test the rights over other users' reminders.
    uint32_t AddFor(TDateTime Date, const QString& Content, uint32_t User, uint8_t Status, uint32_t Creator = 3)
    {
        const uint32_t id = Add(Date, Content, Creator);
        EXPECT_TRUE(Usr->WriteRec({User, id, Status}));
        return id;
    }
    // Tells whether OK closed the dialog: a refused check leaves it visible and gives false. It
    // has to be asked inside OnDialog, because the hook closes a dialog that is still open as soon
    // as the callback returns.
    static bool ClickOK(TReminderDlg& D)
    {
        D.sbtOK->click();
        QApplication::processEvents();
        return !D.isVisible();
    }
    // Sorted by text so that expectations don't depend on the grid's order. An expected list of
    // more than one item must be in the same order, which is that of QString's operator<, not of
    // the Czech alphabet.
    QStringList Contents(TReminderBrw& F)
    {
        QStringList out;
        for (const QVariant& v : Column(F, "Content"))
            out << v.toString();
        out.sort();
        return out;
    }

    // Declared before Pinned, and so in force before the clock is set and until after it is
    // released.
    TScopedTimeZone Zone{"Europe/Prague"};
    // Half past ten in Prague is 9:30 UTC in December, so the local and the UTC date agree and no
    // test runs close to a change of day.
    TScopedClock Pinned{QDateTime(QDate(2026, 12, 20), QTime(10, 30), QTimeZone(QByteArray("Europe/Prague")))};
    // Handed to Map in SetUp and kept here, so that tests can set the selection and the active
    // state of Grf and read back what the code under test selected.
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    IReminderFilePtr Rem;
    IUserReminderFilePtr Usr;
    std::shared_ptr<TLinkReminderFile> Links;
    // Left empty, the dialog is counted, shown and then rejected by the hook.
    std::function<void(TReminderDlg&)> OnDialog;
    int DialogRuns = 0;
};

} // namespace

// ---------------------------------------------------------------- dialog

TEST_F(ReminderGui, ANewReminderStartsTodayWithTheUserAndPassesUnchanged)
{
    TReminderRec r;
    OnDialog = [&](TReminderDlg& D) {
        EXPECT_EQ(D.windowTitle(), QStringLiteral("Založení nové připomínky"));
        EXPECT_EQ(D.dedDate->Date(), Today);
        EXPECT_EQ(D.edtCreationUserName->text(), Map->GetSysAdmin()->GetUserName(3));
        // isHidden reports a widget that was hidden itself, whereas isVisible is also false for a
        // widget on a tab page that isn't the current one. For fields that may lie on another page
        // isHidden is thus the check that says something.
        EXPECT_TRUE(D.tedCreationTime->isHidden());
        EXPECT_TRUE(D.edtUpdateUserName->isHidden());
        EXPECT_FALSE(D.dedCreationTime->isHidden());
        EXPECT_FALSE(D.mniDocumentsShow->isVisible());
        EXPECT_TRUE(D.sbtClose->isHidden());
        EXPECT_FALSE(D.sbtOK->isHidden());
        D.edtContent->setText(QStringLiteral("zkontrolovat šoupě"));
        EXPECT_TRUE(ClickOK(D));
    };
    ASSERT_TRUE(TReminderDlg::Execute(matCreate, r));
    EXPECT_EQ(r.Date, Today);
    EXPECT_EQ(r.Content, QStringLiteral("zkontrolovat šoupě"));
    EXPECT_EQ(r.History.CreationUser, 3u);
    EXPECT_EQ(r.History.UpdateUser, 3u);
    // Guards the comparison below, which would also hold if both times had stayed 0.
    EXPECT_NE(r.History.UpdateTime, 0);
    EXPECT_EQ(r.History.CreationTime, r.History.UpdateTime);
}

TEST_F(ReminderGui, EditingAPastReminderKeepsItsDateReadOnlyAndRefusesOK)
{
    TReminderRec r;
    // No such reminder is stored. Execute works on the record it is handed, so the table plays no
    // part in this test.
    r.Id = 5;
    r.Date = Today - 1;
    r.Content = QStringLiteral("včera");
    r.History.CreationTime = Today - 2;
    // Kept to prove that neither the refused OK nor the text typed before the cancel reaches the
    // caller's record.
    const TReminderRec before = r;
    OnDialog = [&](TReminderDlg& D) {
        EXPECT_EQ(D.windowTitle(), QStringLiteral("Oprava údajů připomínky"));
        EXPECT_TRUE(D.dedDate->ReadOnly());
        // Moves away from the common page first. Otherwise the check that the refusal brings that
        // page back would pass without the dialog doing anything.
        D.pgcReminder->setCurrentWidget(D.sbxHistory);
        EXPECT_FALSE(ClickOK(D));
        EXPECT_EQ(D.pgcReminder->currentWidget(), D.sbxCommon);
        // Typed after the refusal and then cancelled, so the final comparison with the untouched
        // copy covers a real change in the form.
        D.edtContent->setText(QStringLiteral("jinak"));
        D.sbtCancel->click();
    };
    EXPECT_FALSE(TReminderDlg::Execute(matEdit, r));
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(),
              QStringLiteral("Datum připomenutí nesmí být dřívější než dnešní datum.<BR>Zadejte prosím datum znovu!"));
    EXPECT_EQ(r, before);
}

namespace {

// One pair of creation and update times. An Update of 0 stands for a reminder that was never
// changed.
struct TGroupCase
{
    const char* Name;
    TDateTime Creation;
    TDateTime Update;
    bool Visible;
};
// Found by googletest through the parameter's namespace. It makes a failure name the case instead
// of dumping the bytes of the structure.
void PrintTo(const TGroupCase& c, std::ostream* os) { *os << c.Name; }

class ReminderLastChange : public ReminderGui, public testing::WithParamInterface<TGroupCase>
{
};

} // namespace

TEST_P(ReminderLastChange, TheLastChangeGroupOnlyForADifferentUpdateTime)
{
    TReminderRec r;
    r.Date = Today;
    r.Content = QStringLiteral("x");
    r.History.CreationTime = GetParam().Creation;
    r.History.UpdateTime = GetParam().Update;
    OnDialog = [&](TReminderDlg& D) {
        EXPECT_EQ(!D.dedUpdateTime->isHidden(), GetParam().Visible);
        EXPECT_EQ(!D.lblUpdateUserName->isHidden(), GetParam().Visible);
    };
    // The result is of no interest, since the callback leaves the dialog open and the hook rejects
    // it. The count below proves that the checks in the callback ran at all.
    TReminderDlg::Execute(matEdit, r);
    EXPECT_EQ(DialogRuns, 1);
}

// Update equal to creation counts as no later change: midnight of the 19th twice keeps the group
// hidden, while noon of the 19th (Today - 0.5) against that midnight shows it.
INSTANTIATE_TEST_SUITE_P(Times, ReminderLastChange,
                         testing::Values(TGroupCase{"NeverUpdated", Today - 1, 0, false},
                                         TGroupCase{"UpdatedAtCreation", Today - 1, Today - 1, false},
                                         TGroupCase{"UpdatedLater", Today - 1, Today - 0.5, true}),
                         [](const testing::TestParamInfo<TGroupCase>& i) { return std::string(i.param.Name); });

namespace {

struct TCloseCase
{
    const char* Name;
    const char* Content;
    // A null pointer leaves the date the dialog offers, an empty string clears the field. The two
    // lead to different outcomes, so they must not be confused when cases are added.
    const char* DateText;
    const char* Refusal; // empty: accepted
};
void PrintTo(const TCloseCase& c, std::ostream* os) { *os << c.Name; }

class ReminderCloseChecks : public ReminderGui, public testing::WithParamInterface<TCloseCase>
{
};

} // namespace

TEST_P(ReminderCloseChecks, OKChecksTheTextAndTheDateInOrder)
{
    const TCloseCase& c = GetParam();
    TReminderRec r;
    // Recorded inside the callback. After Execute returns the dialog is closed in either case,
    // accepted or rejected by the hook.
    bool closed = false;
    OnDialog = [&](TReminderDlg& D) {
        D.edtContent->setText(QString::fromUtf8(c.Content));
        if (c.DateText)
            D.dedDate->setText(QString::fromUtf8(c.DateText));
        closed = ClickOK(D);
    };
    TReminderDlg::Execute(matCreate, r);
    if (*c.Refusal == 0) {
        EXPECT_TRUE(closed);
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    } else {
        EXPECT_FALSE(closed);
        // Exactly one message: the first failed check ends the closing, and the reject that
        // follows adds no message of its own.
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_EQ(Shown[0], QString::fromUtf8(c.Refusal));
    }
}

// Against the pinned 20 December, 19.12.2026 is refused and 21.12.2026 accepted. BlanksPass fixes
// that three spaces count as text, so a trim added to the check would fail it. EmptyText and
// BlanksPass keep the offered date, which is today and passes.
INSTANTIATE_TEST_SUITE_P(
    Checks, ReminderCloseChecks,
    testing::Values(TCloseCase{"EmptyText", "", nullptr, "Obsah musí být zadán!"},
                    TCloseCase{"BlanksPass", "   ", nullptr, ""},
                    TCloseCase{"EmptyDate", "x", "", "Datum připomenutí musí být vyplněn!"},
                    TCloseCase{"PastDate", "x", "19.12.2026",
                               "Datum připomenutí nesmí být dřívější než dnešní datum.<BR>Zadejte prosím datum znovu!"},
                    TCloseCase{"Tomorrow", "x", "21.12.2026", ""}),
    [](const testing::TestParamInfo<TCloseCase>& i) { return std::string(i.param.Name); });

TEST_F(ReminderGui, ShowingMakesEveryFieldReadOnlyWithOnlyClose)
{
    TReminderRec r;
    r.Date = Today + 3;
    r.Content = QStringLiteral("ukázat");
    OnDialog = [&](TReminderDlg& D) {
        EXPECT_EQ(D.windowTitle(), QStringLiteral("Zobrazení údajů připomínky"));
        EXPECT_TRUE(D.dedDate->ReadOnly());
        EXPECT_TRUE(D.edtContent->isReadOnly());
        EXPECT_TRUE(D.memComment->isReadOnly());
        EXPECT_TRUE(D.sbtClose->isVisible());
        EXPECT_FALSE(D.sbtOK->isVisible());
        EXPECT_FALSE(D.sbtCancel->isVisible());
        D.sbtClose->click();
    };
    // Showing gives false even when it ends by its own button, so callers can't take the result
    // for a sign that the form was seen. The count below tells that.
    EXPECT_FALSE(TReminderDlg::Execute(matShow, r));
    EXPECT_EQ(DialogRuns, 1);
}

namespace {

// One action of the dialog, the right it asks for and the warning shown when that right is denied.
struct TRightCase
{
    const char* Name;
    TMaskActionType Action;
    const char* Right;
    const char* Warning;
};
void PrintTo(const TRightCase& c, std::ostream* os) { *os << c.Name; }

class ReminderDialogRights : public ReminderGui, public testing::WithParamInterface<TRightCase>
{
};

} // namespace

TEST_P(ReminderDialogRights, WithoutTheRightAWarningAndNoDialog)
{
    // Denies this single right and leaves the others as they are, so the warning must come from
    // the right named in the case. Right names are plain ASCII, while the warnings hold Czech
    // letters and are read as UTF-8.
    SysAdmin->Denying->Denied << QString::fromLatin1(GetParam().Right);
    TReminderRec r;
    EXPECT_FALSE(TReminderDlg::Execute(GetParam().Action, r));
    // The right is asked before the form is created or shown, so the hook isn't reached.
    EXPECT_EQ(DialogRuns, 0);
    EXPECT_EQ(Shown, QStringList{QString::fromUtf8(GetParam().Warning)});
}

INSTANTIATE_TEST_SUITE_P(
    Rights, ReminderDialogRights,
    testing::Values(TRightCase{"Show", matShow, "Brw\\REM\\View", "Nemáte právo prohlížet záznam připomínek"},
                    TRightCase{"Edit", matEdit, "Brw\\REM\\Edit", "Nemáte právo upravovat záznam připomínek"},
                    TRightCase{"Create", matCreate, "Tools\\REM\\Entering", "Nemáte právo zadávání připomínek"}),
    [](const testing::TestParamInfo<TRightCase>& i) { return std::string(i.param.Name); });

TEST_F(ReminderGui, ViewShowsAStoredReminderAndNamesAMissingOne)
{
    const uint32_t id = Add(Today, QStringLiteral("uložená"));
    QString seen;
    OnDialog = [&](TReminderDlg& D) { seen = D.edtContent->text(); };
    TReminderDlg::View(id);
    EXPECT_EQ(seen, QStringLiteral("uložená"));
    Shown.clear();
    // The table holds a single reminder, so this id is missing. The dialog count staying at 1 from
    // the first View shows that the failed read opens nothing, and the message has to name both
    // the id and the table.
    TReminderDlg::View(77);
    EXPECT_EQ(DialogRuns, 1);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Záznam se nepodařilo přečíst!"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("77")));
    EXPECT_TRUE(Shown[0].contains(ReminderTableName));
}

TEST_F(ReminderGui, ViewOfAReminderTableThatDoesNotOpenShowsTheOpenError)
{
    // Both handles into RemDb are released before that database is deleted. Links may stay open
    // because it belongs to Db.
    Rem.reset();
    Usr.reset();
    ASSERT_TRUE(Map->GetIda()->GetSession(Session)->DatabaseDelete(RemDb));
    TReminderDlg::View(1);
    EXPECT_EQ(DialogRuns, 0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Nepodařilo se otevřít připomínky"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(RemDb));
}

// ---------------------------------------------------------------- browser

TEST_F(ReminderGui, AnObjectWithoutRemindersListsNothingAndOffersAdding)
{
    // Addressed to the logged-in user but linked to no object. The empty list below thus shows
    // that the object's list goes by links and not by the addressee.
    AddFor(Today, QStringLiteral("cizí"), 3, tsr_UnRead);
    OnBrowser = [&](TReminderBrw& F) {
        EXPECT_TRUE(F.windowTitle().startsWith(QStringLiteral("Seznam připomínek pro Vás  (Id obj.: ")))
            << F.windowTitle().toStdString();
        EXPECT_TRUE(Column(F, "Id").isEmpty());
        EXPECT_TRUE(F.mniRecordAdd->isVisible());
        EXPECT_TRUE(F.mniRecordAdd->isEnabled());
        EXPECT_TRUE(F.mniAkcept->isVisible());
    };
    Browse([&] { TReminderBrw::Execute(Pipe(1), true); });
    // Without this a browser that never opened would leave the checks in the callback unrun and
    // the test would still pass.
    EXPECT_EQ(BrowserRuns, 1);
}

// The forms nest: the browser's callback triggers the add item, that opens the dialog through the
// hook, and OnDialog fills it in and confirms it. The grid is read only after all of that has
// returned.
TEST_F(ReminderGui, AddingInTheObjectListLinksTheObjectAndAddressesTheUser)
{
    OnDialog = [&](TReminderDlg& D) {
        D.edtContent->setText(QStringLiteral("nová k objektu"));
        ClickOK(D);
    };
    QStringList listed;
    OnBrowser = [&](TReminderBrw& F) {
        F.mniRecordAdd->trigger();
        // Read while the browser is still up, because Browse closes it once the callback is done.
        listed = Contents(F);
    };
    Browse([&] { TReminderBrw::Execute(Pipe(4), true); });
    EXPECT_EQ(listed, QStringList{QStringLiteral("nová k objektu")});
    TReminderIds ids;
    // Follows the new reminder through the tables: the link of the object gives its id, that id
    // must have a state of user 3, and the state must be unread.
    ASSERT_TRUE(Links->RecordsRead(Pipe(4), ids));
    ASSERT_EQ(ids.size(), 1);
    EXPECT_TRUE(Usr->ExistId(3, ids[0]));
    TReminderIds unread;
    ASSERT_TRUE(Usr->RecordsReadByStatus(3, tsr_UnRead, unread));
    EXPECT_EQ(unread, ids);
    // Each expected step is a description and the database it ran on, joined by an at sign. Adding
    // from the list writes to two databases and so leaves one step for each.
    EXPECT_TRUE(Archive->Steps.contains(QStringLiteral("přidání do databáze připomínek@") + RemDb));
    EXPECT_TRUE(Archive->Steps.contains(QStringLiteral("přidání do databáze vazby připomínek k objektu@") + Db));
    EXPECT_EQ(Archive->Open, 0);
}

namespace {

// One kind of current list: the number passed to ActualList, the reminders it must hold and the
// text it adds to the common caption.
struct TListCase
{
    const char* Name;
    int Typ;
    const char* Listed; // contents joined by ","
    const char* Suffix;
};
void PrintTo(const TListCase& c, std::ostream* os) { *os << c.Name; }

class ReminderActualLists : public ReminderGui, public testing::WithParamInterface<TListCase>
{
};

} // namespace

// The five reminders of user 3 vary the date and the reading, and the sixth belongs to user 4 and
// must not appear in any of the lists. Each kind of list is then told apart by what it leaves out.
TEST_P(ReminderActualLists, TheCurrentListsFilterByDateAndReading)
{
    AddFor(Today, QStringLiteral("dnes-nečtená"), 3, tsr_UnRead);
    AddFor(Today, QStringLiteral("dnes-čtená"), 3, tsr_Read);
    AddFor(Today - 3, QStringLiteral("dříve-nečtená"), 3, tsr_UnRead);
    AddFor(Today - 3, QStringLiteral("dříve-čtená"), 3, tsr_Read);
    AddFor(Today + 2, QStringLiteral("později-nečtená"), 3, tsr_UnRead);
    AddFor(Today, QStringLiteral("jiného"), 4, tsr_UnRead);
    QStringList listed;
    QString caption;
    OnBrowser = [&](TReminderBrw& F) {
        listed = Contents(F);
        caption = F.windowTitle();
        EXPECT_FALSE(F.mniRecordAdd->isVisible());
    };
    Browse([&] { TReminderBrw::ActualList(uint8_t(GetParam().Typ)); });
    // The expected contents are sorted like the listed ones. By code units "dnes-nečtená" comes
    // before "dnes-čtená", as n is U+006E and č is U+010D, so the order can't be written by hand
    // from the Czech alphabet.
    QStringList expected = QString::fromUtf8(GetParam().Listed).split(u',');
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(caption, QStringLiteral("Seznam aktuálních připomínek pro Vás") + QString::fromUtf8(GetParam().Suffix));
}

// Kind 0 takes the unread of today and of the 22nd, and kind 2 adds today's read one. Kind 1 takes
// both of today, and kind 3 just the unread one of the 17th. The read one of the 17th is in none
// of them.
INSTANTIATE_TEST_SUITE_P(
    Typ, ReminderActualLists,
    testing::Values(TListCase{"UnreadFromToday", 0, "dnes-nečtená,později-nečtená",
                              " - Nepřečtené od dnešního dne (včetně)"},
                    TListCase{"OnlyToday", 1, "dnes-nečtená,dnes-čtená", " - Jen dnešní"},
                    TListCase{"FromToday", 2, "dnes-nečtená,dnes-čtená,později-nečtená",
                              " - Od dnešního dne (včetně)"},
                    TListCase{"UnreadBeforeToday", 3, "dříve-nečtená", " - Nepřečtené před dnešním dnem"}),
    [](const testing::TestParamInfo<TListCase>& i) { return std::string(i.param.Name); });

TEST_F(ReminderGui, TheManagementListShowsEveryReminderWithoutAcceptAndAdd)
{
    AddFor(Today, QStringLiteral("a"), 3, tsr_UnRead);
    AddFor(Today, QStringLiteral("b"), 4, tsr_Read);
    QStringList listed;
    OnBrowser = [&](TReminderBrw& F) {
        listed = Contents(F);
        EXPECT_FALSE(F.mniAkcept->isVisible());
        EXPECT_FALSE(F.mniRecordAdd->isVisible());
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Seznam připomínek"));
    };
    Browse([&] { TReminderBrw::Manage(); });
    // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping, so the
    // comma between the two items would split the macro's argument.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(ReminderGui, AcceptingTurnsTheRowReadAndLeavesOtherUsersRemindersAlone)
{
    const uint32_t mine = AddFor(Today, QStringLiteral("moje"), 3, tsr_UnRead);
    const uint32_t other = AddFor(Today, QStringLiteral("cizí"), 4, tsr_UnRead);
    ASSERT_TRUE(Links->WriteRec({Pipe(1), other}));
    OnBrowser = [&](TReminderBrw& F) {
        Focus(F, "Id", QVariant::fromValue(mine));
        F.mniAkcept->trigger();
        TReminderRec r;
        // An ASSERT in a lambda leaves only the lambda. The test goes on after it, and the checks
        // on the tables still run.
        ASSERT_TRUE(F.SelectedReminder(r));
        EXPECT_EQ(r.Status, tsr_Read);
        // Accepting an already read one asks nothing and changes nothing.
        Shown.clear();
        F.mniAkcept->trigger();
        EXPECT_TRUE(Shown.isEmpty());
    };
    Browse([&] { TReminderBrw::ListByUser(true); });
    TReminderIds read;
    ASSERT_TRUE(Usr->RecordsReadByStatus(3, tsr_Read, read));
    // The whole list is compared, not just a membership, so a state written for another reminder
    // would be noticed as well.
    EXPECT_EQ(read, TReminderIds{mine});
    EXPECT_TRUE(Archive->Steps.contains(QStringLiteral("akceptování připomínky@") + RemDb));
    TReminderIds unread;
    ASSERT_TRUE(Usr->RecordsReadByStatus(4, tsr_UnRead, unread));
    EXPECT_EQ(unread, TReminderIds{other});
}

TEST_F(ReminderGui, AnotherUsersReminderIsNotDeletedWithoutTheRight)
{
    // Written by user 4 and addressed to user 3, so the reminder is in the logged-in user's list
    // and can be focused, yet belongs to someone else.
    const uint32_t id = AddFor(Today, QStringLiteral("svobodova"), 3, tsr_UnRead, 4);
    SysAdmin->Denying->Denied << QStringLiteral("Tools\\REM\\OtherUsers");
    OnBrowser = [&](TReminderBrw& F) {
        Focus(F, "Id", QVariant::fromValue(id));
        F.mniRecordDelete->trigger();
    };
    Browse([&] { TReminderBrw::ListByUser(true); });
    EXPECT_TRUE(Shown.contains(QStringLiteral("Není povoleno!\rPřipomínka byla vytvořena jiným uživatelem!")));
    // Answer still says yes to any question here, so it is the denied right that keeps the record
    // and not a declined question.
    EXPECT_TRUE(Rem->RecordExists(id));
}

TEST_F(ReminderGui, DeletingRemovesTheReminderItsLinksAndStatesAfterTheQuestion)
{
    const uint32_t id = AddFor(Today + 1, QStringLiteral("smazat"), 3, tsr_UnRead);
    // A second state of the same reminder, for another user. Deleting must remove the states of
    // both, or user 4 would keep one that points to no reminder.
    ASSERT_TRUE(Usr->WriteRec({4, id, tsr_Read}));
    ASSERT_TRUE(Links->WriteRec({Pipe(1), id}));
    QString question;
    Answer = [&](const QString& Q) {
        question = Q;
        return true;
    };
    OnBrowser = [&](TReminderBrw& F) {
        Focus(F, "Id", QVariant::fromValue(id));
        F.mniRecordDelete->trigger();
        // Checked while the browser is open: the row has to leave the grid itself, not merely the
        // table.
        EXPECT_TRUE(Column(F, "Id").isEmpty());
    };
    Browse([&] { TReminderBrw::ListByUser(true); });
    // The last part of the question appears because the reminder is dated tomorrow. The text in
    // quotes is the content of the focused reminder.
    EXPECT_EQ(question, QStringLiteral("Skutečně chcete odstranit připomínku\r\"smazat\"?\rDatum připomenutí ještě nenastal!"));
    EXPECT_FALSE(Rem->RecordExists(id));
    EXPECT_FALSE(Links->ExistAnyObjectForId(id));
    EXPECT_FALSE(Usr->ExistId(3, id));
    EXPECT_FALSE(Usr->ExistId(4, id));
    EXPECT_EQ(Archive->Open, 0);
}

TEST_F(ReminderGui, FindingSelectsTheObjectsOfTheCurrentReminder)
{
    const uint32_t id = AddFor(Today, QStringLiteral("hledat"), 3, tsr_UnRead);
    const uint32_t other = AddFor(Today, QStringLiteral("jiná"), 3, tsr_UnRead);
    // Two objects belong to the focused reminder and one to the other, so the count of 2 fails
    // both when a link is missed and when the whole list is searched.
    ASSERT_TRUE(Links->WriteRec({Pipe(1), id}));
    ASSERT_TRUE(Links->WriteRec({Pipe(2), id}));
    ASSERT_TRUE(Links->WriteRec({Pipe(3), other}));
    OnBrowser = [&](TReminderBrw& F) {
        Focus(F, "Id", QVariant::fromValue(id));
        F.mniObjektyFindAct->trigger();
    };
    Browse([&] { TReminderBrw::ListByUser(false); });
    ASSERT_TRUE(Layers->Grf->Selection);
    EXPECT_EQ(Layers->Grf->Selection->Count(), 2);
    EXPECT_TRUE(Layers->Grf->Selection->Exists(Pipe(1)));
    EXPECT_FALSE(Layers->Grf->Selection->Exists(Pipe(3)));
}

TEST_F(ReminderGui, AllInTheListInterruptedInTheSecondReminderKeepsWhatWasCollected)
{
    // Ordered alike by identifier and by date, latest first.
    const uint32_t a = AddFor(Today + 2, QStringLiteral("A"), 3, tsr_UnRead);
    const uint32_t b = AddFor(Today + 1, QStringLiteral("B"), 3, tsr_UnRead);
    const uint32_t c = AddFor(Today, QStringLiteral("C"), 3, tsr_UnRead);
    // Objects 1 and 2 belong to A, 3 and 4 to B, and 5 to C. Distinct numbers let the final
    // selection show exactly how far the search got.
    for (const auto& [id, n] : {std::pair{a, 1}, {a, 2}, {b, 3}, {b, 4}, {c, 5}})
        ASSERT_TRUE(Links->WriteRec({Pipe(n), id}));
    // Row A, its two objects, row B, its first object; the next increment
    // interrupts before B's second object goes in.
    const TProgressPresenterScope progress(std::make_shared<karbo::test::TInterruptingLines>(6));
    OnBrowser = [&](TReminderBrw& F) {
        F.IdaBrowser->SetFocusedNode(F.IdaBrowser->RootNode()->Children.front().get());
        F.UpdateControls();
        F.mniObjektyFindAll->trigger();
    };
    Browse([&] { TReminderBrw::ListByUser(false); });
    ASSERT_TRUE(Layers->Grf->Selection);
    // Collected as numbers instead of five separate checks, so a failure prints which objects were
    // selected.
    QList<int32_t> selected;
    for (int n = 1; n <= 5; ++n)
        if (Layers->Grf->Selection->Exists(Pipe(n)))
            selected << n;
    EXPECT_EQ(selected, (QList<int32_t>{1, 2, 3}));
    // The interrupt ends the search without discarding it: the result is still selected and
    // reported with the count reached, 1, 2 and 3.
    EXPECT_TRUE(Shown.contains(QStringLiteral("Nalezeno 3 objektů."))) << Shown.join(u'|').toStdString();
}

TEST_F(ReminderGui, WithoutLinksFindingWarnsAndWithoutTheViewRightNoBrowser)
{
    AddFor(Today, QStringLiteral("bez objektů"), 3, tsr_UnRead);
    OnBrowser = [&](TReminderBrw& F) {
        F.IdaBrowser->SetFocusedNode(F.IdaBrowser->RootNode()->Children.front().get());
        F.mniObjektyFindAct->trigger();
    };
    Browse([&] { TReminderBrw::ListByUser(false); });
    EXPECT_TRUE(Shown.contains(QStringLiteral("Nenalezen žádný vyhovující objekt!")));
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\REM\\View");
    Shown.clear();
    BrowserRuns = 0;
    // No browser opens, so the timer set by Browse finds no modal form of the class and returns.
    // Browse still processes events after the call, which lets that timer run out before the test
    // ends.
    Browse([&] { TReminderBrw::ListByUser(false); });
    EXPECT_EQ(BrowserRuns, 0);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nemáte právo prohlížet historii připomínek!")});
}

namespace {

// PerUser chooses between the user's own list, judged by Status, and the management list, judged
// by UnRead, the text that is empty once everybody has read the reminder.
struct TColourCase
{
    const char* Name;
    TDateTime Date;
    uint8_t Status;
    bool PerUser;
    const char* UnRead;
    QColor Colour;
    bool Bold;
};
void PrintTo(const TColourCase& c, std::ostream* os) { *os << c.Name; }

// DateColor is static and needs neither tables nor forms, so these cases do without the fixture
// and pin the zone and the clock themselves.
class ReminderRowColours : public testing::TestWithParam<TColourCase>
{
};

} // namespace

TEST_P(ReminderRowColours, TheDateColumnByDateAndReading)
{
    const TScopedTimeZone zone("Europe/Prague");
    const TScopedClock pinned(QDateTime(QDate(2026, 12, 20), QTime(10, 30), QTimeZone(QByteArray("Europe/Prague"))));
    TReminderRec r;
    r.Date = GetParam().Date;
    r.Status = GetParam().Status;
    // Starts at the opposite of what is expected, so a DateColor that failed to set it would be
    // caught for bold and for plain rows alike.
    bool bold = !GetParam().Bold;
    EXPECT_EQ(TReminderBrw::DateColor(r, GetParam().PerUser, QString::fromUtf8(GetParam().UnRead), bold),
              GetParam().Colour);
    EXPECT_EQ(bold, GetParam().Bold);
}

// LaterNavy shows that a future date wins over an unread state. ManagedUnreadRed has the status
// read and is still red, because in the management list the name in UnRead decides, and it isn't
// bold as in the user's own list.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReminderRowColours,
    testing::Values(TColourCase{"LaterNavy", Today + 1, tsr_UnRead, true, "", QColor(Qt::darkBlue), false},
                    TColourCase{"UnreadRedBold", Today, tsr_UnRead, true, "", QColor(Qt::red), true},
                    TColourCase{"ReadPlain", Today, tsr_Read, true, "", QPalette().color(QPalette::WindowText), false},
                    TColourCase{"ManagedUnreadRed", Today - 1, tsr_Read, false, "svoboda", QColor(Qt::red), false},
                    TColourCase{"ManagedAllRead", Today - 1, tsr_Read, false, "",
                                QPalette().color(QPalette::WindowText), false}),
    [](const testing::TestParamInfo<TColourCase>& i) { return std::string(i.param.Name); });

TEST_F(ReminderGui, SelectReturnsTheChosenReminderFromTodayOn)
{
    AddFor(Today - 1, QStringLiteral("včerejší"), 3, tsr_UnRead);
    const uint32_t id = AddFor(Today + 1, QStringLiteral("zítřejší"), 3, tsr_UnRead);
    QStringList listed;
    OnBrowser = [&](TReminderBrw& F) {
        listed = Contents(F);
        EXPECT_FALSE(F.mniRecordEdit->isVisible());
        Focus(F, "Id", QVariant::fromValue(id));
        // Accepts the browser itself. If the callback left it open, the form would be rejected and
        // Select would have nothing to return.
        F.OkBtn->click();
    };
    TReminderRec chosen;
    bool ok = false;
    // Browse takes a callable without a result, so what Select returns is carried out through ok.
    Browse([&] { ok = TReminderBrw::Select(chosen); });
    EXPECT_EQ(listed, QStringList{QStringLiteral("zítřejší")});
    ASSERT_TRUE(ok);
    EXPECT_EQ(chosen.Id, id);
    EXPECT_EQ(chosen.Content, QStringLiteral("zítřejší"));
}

TEST_F(ReminderGui, AcceptingAFutureReminderAsksFirstAndNoLeavesItUnread)
{
    const uint32_t id = AddFor(Today + 2, QStringLiteral("budoucí"), 3, tsr_UnRead);
    QStringList questions;
    Answer = [&](const QString& Q) {
        questions << Q;
        // Declines, so the state in the table must stay unread. Comparing the whole list of
        // questions also proves that it was asked just once.
        return false;
    };
    OnBrowser = [&](TReminderBrw& F) {
        Focus(F, "Id", QVariant::fromValue(id));
        F.mniAkcept->trigger();
    };
    Browse([&] { TReminderBrw::ListByUser(true); });
    EXPECT_EQ(questions, QStringList{QStringLiteral("Datum připomenutí ještě nenastal!<BR>Přesto pokračovat?")});
    TReminderIds unread;
    ASSERT_TRUE(Usr->RecordsReadByStatus(3, tsr_UnRead, unread));
    EXPECT_EQ(unread, TReminderIds{id});
}

TEST_F(ReminderGui, EditingAnotherUsersReminderWithTheRightNeedsYes)
{
    // Dated tomorrow on purpose: a reminder from the past would be refused by the dialog's OK and
    // the edit would never be stored.
    const uint32_t id = AddFor(Today + 1, QStringLiteral("svobodova"), 3, tsr_UnRead, 4);
    QStringList questions;
    Answer = [&](const QString& Q) {
        questions << Q;
        return true;
    };
    OnDialog = [&](TReminderDlg& D) {
        D.edtContent->setText(QStringLiteral("opraveno"));
        ClickOK(D);
    };
    QStringList listed;
    OnBrowser = [&](TReminderBrw& F) {
        Focus(F, "Id", QVariant::fromValue(id));
        F.mniRecordEdit->trigger();
        listed = Contents(F);
    };
    Browse([&] { TReminderBrw::ListByUser(true); });
    EXPECT_EQ(questions, QStringList{QStringLiteral("Připomínka byla vytvořena jiným uživatelem!\rPřesto pokračovat?")});
    TReminderRec stored;
    ASSERT_TRUE(Rem->RecordRead(id, stored));
    EXPECT_EQ(stored.Content, QStringLiteral("opraveno"));
    // The edit is made by user 3, but the author stays user 4. Otherwise a single confirmed edit
    // would make the reminder the editor's own.
    EXPECT_EQ(stored.History.CreationUser, 4u);
    EXPECT_EQ(listed, QStringList{QStringLiteral("opraveno")});
    EXPECT_TRUE(Archive->Steps.contains(QStringLiteral("editace v databázi připomínek@") + RemDb));
}

TEST_F(ReminderGui, TheDocumentItemFollowsTheLinkedDocuments)
{
    const TDocumentLinksInstalled installed;
    const uint32_t id = Add(Today, QStringLiteral("s fotkou"));
    TReminderRec r;
    ASSERT_TRUE(Rem->RecordRead(id, r));
    // Starts as true, so the first check passes only if the dialog ran and found the item
    // disabled. It is then left at false, which makes the second check depend on the second run in
    // the same way.
    bool enabled = true;
    OnDialog = [&](TReminderDlg& D) { enabled = D.mniDocumentsShow->isEnabled(); };
    TReminderDlg::Execute(matShow, r);
    EXPECT_FALSE(enabled);
    TIdaError e;
    const IDocumentLinkFilePtr docs =
        TDocumentLinkFile::Open(ReminderSession, RemDb, ReminderDocTableName, QString(), true, e);
    ASSERT_TRUE(docs) << IdaErrorToStr(e).toStdString();
    ASSERT_TRUE(docs->AddLink(ReminderDocIdt(id), {QString(), AddDoc(docs->GetDocSite(), QStringLiteral("a.jpg"))}));
    // The record is the same as before, and just the link table has changed. The dialog must
    // therefore look the documents up each time it opens.
    TReminderDlg::Execute(matShow, r);
    EXPECT_TRUE(enabled);
}

// ---------------------------------------------------------------- actions

namespace {

// Turns each registration into one line of text: the path of the right, its description and the
// default group. Any group other than sgAdministrators is written as users, so the line doesn't
// tell such groups apart.
class TRecordingRights : public IRightsReg
{
public:
    QStringList Lines;
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join(u'\\') + u'|' + Description.join(u'/') + u'|' +
                     (DefaultGroups == sgAdministrators ? QStringLiteral("admin") : QStringLiteral("users"));
    }
};

} // namespace

TEST_F(ReminderGui, TheActionModuleRegistersTheFiveRightsWithTheirGroups)
{
    TReminderActions actions;
    auto rights = std::make_shared<TRecordingRights>();
    actions.RegisterRights(rights);
    for (const char* line : {"Brw\\REM\\View|Seznamy/Připomínky/Prohlížení|users",
                             "Brw\\REM\\Edit|Seznamy/Připomínky/Editace|users",
                             "Brw\\REM\\Delete|Seznamy/Připomínky/Mazání|admin",
                             "Tools\\REM\\Entering|Nástroje/Připomínky/Zadávání|users",
                             "Tools\\REM\\OtherUsers|Nástroje/Připomínky/Správa všech uživatelů|admin"})
        EXPECT_TRUE(rights->Lines.contains(QString::fromUtf8(line))) << line;
    EXPECT_EQ(actions.A_ManageReminderHistory->text(), QStringLiteral("Správa všech připomínek ..."));
    SysAdmin->Denying->Denied << QStringLiteral("Tools\\REM\\OtherUsers");
    actions.RefreshRights(SysAdmin->Rights());
    EXPECT_FALSE(actions.A_ManageReminderHistory->isVisible());
    // Called directly although the action is hidden: the handler asks for the right itself, so the
    // refusal doesn't rest on the visibility alone.
    actions.A_ManageReminderHistoryExecute();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nemáte právo spravovat připomínky všech uživatelů")});
}

TEST_F(ReminderGui, TheObjectActionOpensTheFirstWorkObjectsReminders)
{
    const uint32_t id = AddFor(Today, QStringLiteral("objektová"), 3, tsr_UnRead);
    // ActionExecute gets no object from the test. The reminder is linked to a default-constructed
    // identifier, the one the action has to arrive at for the reminder to be listed.
    ASSERT_TRUE(Links->WriteRec({TGrfIdt(), id}));
    QStringList listed;
    // Begins with the value the first action must not give, so a callback that never ran would
    // fail the check. The edit action then has to turn it back to true.
    bool editable = true;
    OnBrowser = [&](TReminderBrw& F) {
        listed = Contents(F);
        editable = F.FEditable;
    };
    Browse([&] { TReminderActions::ActionExecute(dbaShowREM); });
    EXPECT_EQ(listed, QStringList{QStringLiteral("objektová")});
    EXPECT_FALSE(editable);
    Browse([&] { TReminderActions::ActionExecute(dbaEditREM); });
    EXPECT_TRUE(editable);
    SysAdmin->Denying->Denied << QStringLiteral("Brw\\REM\\View");
    BrowserRuns = 0;
    Browse([&] { TReminderActions::ActionExecute(dbaShowREM); });
    EXPECT_EQ(BrowserRuns, 0);
    EXPECT_EQ(Shown.last(), QStringLiteral("Nemáte právo prohlížet historii připomínek"));
}

// ---------------------------------------------------------------- tool bar

namespace {

// Adds the tool bar over the same tables. The bar is made after the layers and the rights are in
// place and goes before the tables do, as its refresh queries them.
class ReminderToolBar : public ReminderGui
{
protected:
    void SetUp() override
    {
        ReminderGui::SetUp();
        Bar.reset(TMapToolBar::Create<TTbReminder>(&Owner));
    }
    void TearDown() override
    {
        Bar.reset();
        ReminderGui::TearDown();
    }
    // Value counts from 1, so Choose(2) checks ViewItems[1] and clears the rest. setChecked emits
    // no triggered signal, unlike the trigger calls in the tests, so the choice is set without
    // running what a click runs.
    void Choose(int Value)
    {
        for (size_t i = 0; i < Bar->ViewItems.size(); ++i)
            Bar->ViewItems[i]->setChecked(int(i) + 1 == Value);
    }
    // Declared before Bar and therefore destroyed after it, so the bar never outlives the widget
    // it was created with.
    QWidget Owner;
    std::unique_ptr<TTbReminder> Bar;
};

} // namespace

TEST_F(ReminderToolBar, TheLabelCountsUnreadFromTodayAndClearsAfterAccepting)
{
    const uint32_t a = AddFor(Today + 1, QStringLiteral("a"), 3, tsr_UnRead);
    const uint32_t b = AddFor(Today + 1, QStringLiteral("b"), 3, tsr_UnRead);
    Choose(2);
    // The refresh is called directly instead of waiting for the timer, which keeps the test free
    // of real time.
    Bar->tmrRefreshTimer();
    EXPECT_EQ(Bar->lbInfoREM->text(), QStringLiteral("Nepřečteno připomínek (od): 2"));
    EXPECT_EQ(Bar->lbInfoREM->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Writes a state for the same user and reminder again, now as read. With both changed, the
    // unread count goes from 2 to 0 and the label takes its text for nothing found.
    ASSERT_TRUE(Usr->WriteRec({3, a, tsr_Read}));
    ASSERT_TRUE(Usr->WriteRec({3, b, tsr_Read}));
    Bar->tmrRefreshTimer();
    EXPECT_EQ(Bar->lbInfoREM->text(), QStringLiteral("Nejsou připomínky"));
}

TEST_F(ReminderToolBar, TodaysAndEarlierUnreadAndTheFailingQuery)
{
    Choose(1);
    Bar->tmrRefreshTimer();
    EXPECT_EQ(Bar->lbInfoREM->text(), QStringLiteral("Dnes nejsou připomínky"));
    // Already read, yet it has to be counted: in the combined choice today's number takes in all
    // reminders of the day, while the number before today counts the unread alone. Hence 1 and 3.
    AddFor(Today, QStringLiteral("dnes"), 3, tsr_Read);
    for (int i = 0; i < 3; ++i)
        AddFor(Today - 7, QStringLiteral("minule"), 3, tsr_UnRead);
    Choose(5);
    Bar->tmrRefreshTimer();
    EXPECT_EQ(Bar->lbInfoREM->text(), QStringLiteral("Připomínky .. dnes: 1 .. nepřečteno (před): 3"));
    // The handle is released before its table is deleted. TearDown resets it once more, which does
    // nothing.
    Usr.reset();
    const auto ida = Map->GetIda();
    ASSERT_TRUE(ida->TableDelete(ida->GetDefaultSession(), RemDb, UserReminderTableName));
    Bar->tmrRefreshTimer();
    EXPECT_EQ(Bar->lbInfoREM->text(), QStringLiteral("Chyba dotazu na připomínky"));
    EXPECT_EQ(Bar->lbInfoREM->palette().color(QPalette::WindowText), QColor(0x80, 0, 0x80));
}

// trigger flips a checkable item, so triggering the chosen one unchecks it and another must take
// over. Leaving choice 3 falls back to 1, leaving 1 goes to 2, and triggering the unchecked fourth
// item simply chooses 4.
TEST_F(ReminderToolBar, UncheckingTheChoiceKeepsOneCheckedAndTheByteIsKept)
{
    Choose(3);
    Bar->ViewItems[2]->trigger(); // unchecks it
    EXPECT_EQ(Bar->ViewChoice(), 1);
    Bar->ViewItems[0]->trigger();
    EXPECT_EQ(Bar->ViewChoice(), 2);
    Bar->ViewItems[3]->trigger();
    EXPECT_EQ(Bar->ViewChoice(), 4);
}

TEST_F(ReminderToolBar, EnablingFollowsTheFileTheSelectionAndTheRights)
{
    // A count of selected objects. At 0 just the entry that needs objects goes grey, while a
    // general reminder can still be added.
    Layers->Grf->Selected = 2;
    Bar->UpdateControls();
    EXPECT_TRUE(Bar->A_AddReminder->isEnabled());
    EXPECT_TRUE(Bar->A_BrwReminder->isEnabled());
    Layers->Grf->Selected = 0;
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_AddReminder->isEnabled());
    EXPECT_TRUE(Bar->A_AddUniversalReminder->isEnabled());
    Layers->Grf->Active = false;
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_BrwReminder->isEnabled());
    // Restored before the rights are tested, or the inactive file alone would explain the disabled
    // entry.
    Layers->Grf->Active = true;
    // The rights are asked again by a bar made after the change.
    SysAdmin->Denying->Denied << QStringLiteral("Tools\\REM\\Entering");
    Bar.reset(TMapToolBar::Create<TTbReminder>(&Owner));
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_AddUniversalReminder->isEnabled());
    // Denying the entering of reminders must not take away the looking at them.
    EXPECT_TRUE(Bar->A_ActualReminder->isEnabled());
}

namespace {

// Reports whatever set of modes the test puts into Running, so combinations can be tested without
// starting any mode.
class TModes : public IMapOMD
{
public:
    void RefreshCfg() override {}
    TOperatingModeTypes RunningModes() override { return Running; }
    TOperatingModeTypes Running;
};

// One set of running modes and whether a long process is on, with the state the three entries must
// then have.
struct TFreeCase
{
    const char* Name;
    TOperatingModeTypes Running;
    bool Process;
    bool Enabled;
};
void PrintTo(const TFreeCase& c, std::ostream* os) { *os << c.Name; }

class ReminderToolsFree : public ReminderToolBar, public testing::WithParamInterface<TFreeCase>
{
};

} // namespace

TEST_P(ReminderToolsFree, TheEntriesFollowTheRunningModesAndTheProcess)
{
    auto modes = std::make_shared<TModes>();
    modes->Running = GetParam().Running;
    Map->SetOMD(modes);
    if (GetParam().Process)
        SetAppState(asProcess);
    // An object is selected in each case, so that a disabled entry can be due to the modes or the
    // process and not to an empty selection.
    Layers->Grf->Selected = 1;
    Bar->UpdateControls();
    // Cleared at once, so the state doesn't leak into later tests. The entries keep what
    // UpdateControls gave them, so they can still be read below.
    ResetAppState(asProcess);
    EXPECT_EQ(Bar->A_AddReminder->isEnabled(), GetParam().Enabled);
    EXPECT_EQ(Bar->A_AddUniversalReminder->isEnabled(), GetParam().Enabled);
    EXPECT_EQ(Bar->A_BrwReminder->isEnabled(), GetParam().Enabled);
    // Takes the test's modes out of Map again, so nothing after this test is held back by an
    // editing mode.
    Map->SetOMD(nullptr);
}

// Viewing modes such as video, street view and zoom leave the entries enabled. A single editing
// mode disables them even when a harmless one runs beside it.
INSTANTIATE_TEST_SUITE_P(Modes, ReminderToolsFree,
                         testing::Values(TFreeCase{"Nothing", {}, false, true},
                                         TFreeCase{"Video", {omVideo}, false, true},
                                         TFreeCase{"StreetViewAndZoom", {omStreetView, omZoom}, false, true},
                                         TFreeCase{"EditingPoints", {omEditPoint}, false, false},
                                         TFreeCase{"EditingBesideZoom", {omZoom, omEditLine}, false, false},
                                         TFreeCase{"LongProcess", {}, true, false}),
                         [](const testing::TestParamInfo<TFreeCase>& i) { return std::string(i.param.Name); });

TEST_F(ReminderToolBar, ANewReminderForTheSelectedObjectsInOneArchiveAction)
{
    auto selection = TSelectFile::Create();
    selection->Assign(Map->GetIda()->GetDefaultSession(), Db, Work, QString(), true);
    for (int n : {1, 2, 3})
        selection->Insert(Pipe(n), 1.0);
    Layers->Grf->Selection = selection;
    // Says no to the question about adding documents, so no document browser is opened.
    Answer = [](const QString&) { return false; };
    OnDialog = [&](TReminderDlg& D) {
        D.edtContent->setText(QStringLiteral("tři objekty"));
        ClickOK(D);
    };
    Bar->A_AddReminderExecute(0);
    // One reminder and three links: the objects share it. The middle object is looked up to show
    // that not just the first or last was linked.
    ASSERT_EQ(Rem->RecordCount(), 1);
    TReminderIds ids;
    ASSERT_TRUE(Links->RecordsRead(Pipe(2), ids));
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(Links->RecordCount(), 3);
    EXPECT_TRUE(Usr->ExistId(3, ids[0]));
    // The whole list is compared, so the reminder, its links and its state must all go under this
    // single step, unlike adding from the object's list, which leaves two.
    EXPECT_EQ(Archive->Steps, QStringList{QStringLiteral("zadání připomínky@") + RemDb});
    EXPECT_EQ(Archive->Open, 0);
}

TEST_F(ReminderToolBar, TheDocumentsQuestionOpensTheNewRemindersDocumentsEditable)
{
    QList<QVariantMap> opened;
    // Kept to be registered again after the call, as the registry outlives the test. The creator
    // put in its place refers to the local list opened and must not stay behind.
    const TClassCreator previous = FindClassCreator(QStringLiteral("TBrwDocumentLink"));
    RegisterClassCreator(QStringLiteral("TBrwDocumentLink"), [&](QVariantMap& Params) {
        opened << Params;
        return true;
    });
    // Says yes to exactly this question and no to any other, so a changed wording leaves opened
    // empty and fails the test.
    Answer = [](const QString& Q) { return Q == QStringLiteral("Požadujete nyní přidat k připomínce dokumenty?"); };
    OnDialog = [&](TReminderDlg& D) {
        D.edtContent->setText(QStringLiteral("s dokumenty"));
        ClickOK(D);
    };
    Bar->A_AddUniversalReminderExecute();
    // Put back before the first ASSERT, because a failing one would leave the test early with the
    // local creator still registered.
    RegisterClassCreator(QStringLiteral("TBrwDocumentLink"), previous);
    ASSERT_EQ(Rem->RecordCount(), 1);
    TReminderIds ids;
    ASSERT_TRUE(Usr->RecordsRead(3, ids));
    ASSERT_EQ(ids.size(), 1);
    ASSERT_EQ(opened.size(), 1);
    // The item at index 3 of the identifier carries the reminder's id, which ties the opened
    // documents to the reminder just written.
    EXPECT_EQ(opened[0].value(QStringLiteral("Idt")).toList().value(3).toUInt(), ids[0]);
    EXPECT_TRUE(opened[0].value(QStringLiteral("Editable")).toBool());
    EXPECT_EQ(opened[0].value(QStringLiteral("TableName")).toString(), ReminderDocTableName);
    EXPECT_EQ(opened[0].value(QStringLiteral("DatabaseName")).toString(), RemDb);
}

TEST_F(ReminderToolBar, AGeneralReminderWritesNoLink)
{
    Answer = [](const QString&) { return false; };
    OnDialog = [&](TReminderDlg& D) {
        D.edtContent->setText(QStringLiteral("obecná"));
        ClickOK(D);
    };
    Bar->A_AddUniversalReminderExecute();
    EXPECT_EQ(Rem->RecordCount(), 1);
    // The reminder and the user's state are written, but no object is involved, not even when one
    // could be selected.
    EXPECT_EQ(Links->RecordCount(), 0);
    EXPECT_EQ(Usr->RecordCount(), 1);
}

TEST_F(ReminderToolBar, WithoutSelectedObjectsEnteringWarns)
{
    // No selection was assigned in this test. The warning comes before the dialog, so the user
    // doesn't fill in a reminder that can't be attached to anything.
    Bar->A_AddReminderExecute(0);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Nejsou vybrány objekty!")});
    EXPECT_EQ(DialogRuns, 0);
}

} // namespace reminderguitest
