// The synchronisation check at login: what it shows for each state, mode and
// age of the last synchronisation, and the waiting dialog of the online mode.
#include "kernel/app/SyncStartDlg.h"

#include "kernel/base/TimeSpanText.h"
#include "kernel/base/DateTime.h"
#include "kernel/display/MapInterface.h"
#include "support/AscDouble.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace syncstartdlgtest {

namespace {

using karbo::test::TAscDouble;

// Records the messages shown and whether any came with an automatic close.
struct TWarnings
{
    QStringList Texts;
    bool AutoClose = false;
    TMessagePresenterScope Scope{[this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int CountDown,
                                        bool, bool, bool&) {
        Texts << Msg;
        AutoClose = AutoClose || CountDown != 0;
        return true;
    }};
};

// Watches for the waiting dialog while the check runs: notes that it came up
// and what it showed, then lets Body act on it (by default it presses
// "Pokračovat", so that no case can hang).
class TDialogWatch
{
public:
    std::function<void(TSyncStartDlg&)> Body = [](TSyncStartDlg& d) { d.InterruptBtn->click(); };
    int Shown = 0;
    QString Message;
    int Image = -1;
    bool MarqueeVisible = true;

    TDialogWatch()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<TSyncStartDlg*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d == FLast)
                return;
            FLast = d;
            ++Shown;
            Message = d->StateMsgLbl->text();
            Image = d->StateIco->property("StateImage").toInt();
            MarqueeVisible = !d->Progress->isHidden();
            Body(*d);
        });
        FTimer.start(5);
    }

private:
    QTimer FTimer;
    QPointer<TSyncStartDlg> FLast;
};

class SyncStart : public testing::Test
{
protected:
    void SetUp() override
    {
        FSaved = Map;
        Map = std::make_shared<TMapInterface>();
        Asc = std::make_shared<TAscDouble>();
        Map->SetAsc(Asc);
    }
    void TearDown() override { Map = FSaved; }

    std::shared_ptr<TAscDouble> Asc;
    TScopedClock Clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc())};

private:
    IMapInterfacePtr FSaved;
};

// One case of the check: the server's state and mode, the age of the last
// synchronisation in days (below 0: never), and what the user sees.
struct TCheckCase
{
    const char* name;
    TSyncInfoState State;
    TSyncKeyMode Mode;
    double AgeDays;
    bool Dialog;
    const char* Warning;
};

void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.name; }

class SyncStartCheck : public SyncStart, public testing::WithParamInterface<TCheckCase>
{
};

const TCheckCase cCheckCases[] = {
    {"OkHalfHourOnline", sisProjectOk, smOnline, 0.5 / 24, false, ""},
    {"OkHalfHourOffline", sisProjectOk, smOffline, 0.5 / 24, false, ""},
    {"OfflineThreeDaysTwoHours", sisProjectOk, smOffline, 3 + 2.0 / 24, false,
     "Již 3 d nebyla provedena synchronizace<br>Za 22 hod bude zakázána tvorba a editace dat!"},
    {"OfflineOverFourDays", sisProjectOk, smOffline, 4.01, false,
     "Příliš dlouho nebyla provedena synchronizace!<br>Je zakázána tvorba a editace dat!"},
    {"OfflineNever", sisProjectOk, smOffline, -1, false, "Nebylo provedeno sesynchronizování databáze"},
    {"OfflineOneDay", sisProjectOk, smOffline, 1, false, ""},
    {"NoProjectOnline", sisProjectNotFound, smOnline, -1, false, ""},
    {"NoProjectOffline", sisProjectNotFound, smOffline, -1, false, ""},
    {"ErrorOnline", sisError, smOnline, -1, true, ""},
    {"OkButOldOnline", sisProjectOk, smOnline, 2, true, ""},
};

} // namespace

TEST_P(SyncStartCheck, ShowsWhatTheStateAsks)
{
    const TCheckCase& c = GetParam();
    Asc->SyncState = c.State;
    Asc->KeyMode = c.Mode;
    Asc->LastSyncTime = c.AgeDays < 0 ? 0 : Now() - c.AgeDays;
    TWarnings warnings;
    TDialogWatch watch;
    TSyncStartDlg::Execute();
    EXPECT_EQ(watch.Shown, c.Dialog ? 1 : 0);
    const QString expected = QString::fromUtf8(c.Warning);
    EXPECT_EQ(warnings.Texts, expected.isEmpty() ? QStringList() : QStringList{expected});
    EXPECT_FALSE(warnings.AutoClose);
    EXPECT_GE(Asc->SyncInfoAsked, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncStartCheck, testing::ValuesIn(cCheckCases), karbo::test::CaseName());

TEST_F(SyncStart, DialogShowsTheStateAndClosesOnceTheServerSynchronised)
{
    Asc->SyncState = sisError;
    Asc->SyncStateMsg = QStringLiteral("Projekt neběží");
    Asc->KeyMode = smOnline;
    TDialogWatch watch;
    bool closedItself = false;
    watch.Body = [&](TSyncStartDlg& d) {
        // The server reports a synchronisation ten minutes ago; the next poll
        // closes the dialog without the user.
        Asc->SyncState = sisProjectOk;
        Asc->LastSyncTime = Now() - 10.0 / MinsPerDay;
        d.TimerTimer();
        closedItself = !d.isVisible();
        if (!closedItself)
            d.InterruptBtn->click();
    };
    TSyncStartDlg::Execute();
    EXPECT_EQ(watch.Shown, 1);
    EXPECT_EQ(watch.Message, QStringLiteral("Projekt neběží"));
    EXPECT_EQ(watch.Image, 200);
    EXPECT_FALSE(watch.MarqueeVisible);
    EXPECT_TRUE(closedItself);
}

TEST_F(SyncStart, DialogWaitsWhileTheSynchronisationIsOldAndGoesOnWithPokracovat)
{
    Asc->SyncState = sisProjectOk;
    Asc->SyncStateMsg = QStringLiteral("Synchronizace probíhá");
    Asc->LastSyncTime = Now() - 2.0 / 24;
    Asc->KeyMode = smOnline;
    TDialogWatch watch;
    bool stillUp = false;
    watch.Body = [&](TSyncStartDlg& d) {
        d.TimerTimer();
        stillUp = d.isVisible();
        EXPECT_EQ(d.InterruptBtn->text(), QStringLiteral("Pokračovat"));
        d.InterruptBtn->click();
    };
    TSyncStartDlg::Execute();
    EXPECT_EQ(watch.Shown, 1);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(watch.Image, 199);
    EXPECT_TRUE(watch.MarqueeVisible);
    EXPECT_EQ(watch.Message, QStringLiteral("Synchronizace probíhá"));
}

TEST_F(SyncStart, WithoutAServerClientNothingIsShown)
{
    Map->SetAsc(nullptr);
    TWarnings warnings;
    TDialogWatch watch;
    TSyncStartDlg::Execute();
    EXPECT_EQ(watch.Shown, 0);
    EXPECT_TRUE(warnings.Texts.isEmpty());
}

// The span in its largest whole unit, cut not rounded.
struct TSpanCase
{
    const char* name;
    double Days;
    const char* Text;
};

void PrintTo(const TSpanCase& c, std::ostream* os) { *os << c.name; }

class TimeSpan : public testing::TestWithParam<TSpanCase>
{
};

const TSpanCase cSpanCases[] = {
    {"HalfSecond", 0.5 / SecsPerDay, "0 sec"},
    {"FiftyNineSeconds", 59.0 / SecsPerDay, "59 sec"},
    {"SixtyOneMinutes", 61.0 / MinsPerDay, "1 hod"},
    {"TwentyFiveHours", 25.0 / 24, "1 d"},
    {"ThreeDaysTwentyThreeHours", 3 + 23.0 / 24, "3 d"},
};

TEST_P(TimeSpan, TextIsTheLargestWholeUnit)
{
    EXPECT_EQ(TimeSpanText(GetParam().Days), QString::fromUtf8(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeSpan, testing::ValuesIn(cSpanCases), karbo::test::CaseName());

} // namespace syncstartdlgtest
