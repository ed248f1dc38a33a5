/*
 * Checks two parts of the login that need no services: the choice of street states by a text
 * setting, and the messages about how the previous run ended. The first selects a set of global
 * lists and reads them back, also through the decoding of a browser column. The second writes
 * marks into user settings kept in a temporary directory, runs the finishing step alone, then
 * compares the messages shown and looks at which marks are left.
 */
#include "kernel/app/MapLogin.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Paths.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/UserSettings.h"
#include "kernel/browsers/WizardDecoder.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"

#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <ostream>

namespace loginstepstest {

namespace {

// One setting and the number of states it must select. The count also tells the test which of the
// two sets of texts to expect.
struct TZefuCase
{
    const char* Name;
    QString Zefu;
    int Count;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes
// when a test fails.
void PrintTo(const TZefuCase& c, std::ostream* os) { *os << c.Name; }

class StreetLapStates : public testing::TestWithParam<TZefuCase>
{
};

} // namespace

TEST_P(StreetLapStates, ChosenByZefu)
{
    const TZefuCase& c = GetParam();
    SelectStreetLapStates(c.Zefu);
    ASSERT_EQ(StreetLapStateTexts.size(), c.Count);
    ASSERT_EQ(StreetLapStateKeys.size(), c.Count);
    // A browser's street-state column shows the state's name.
    TWizardField column;
    column.DataType = wtStnStreetState;
    // The key 2 exists in both sets with a different text, so the decoded name tells which set is
    // in force: "Ve výstavbě" among three, "Dobrý" among six.
    QVariant value = 2;
    DecodeStoredValue(column, value);
    EXPECT_EQ(value.toString(), c.Count == 3 ? QStringLiteral("Ve výstavbě") : QStringLiteral("Dobrý"));
    if (c.Count == 3) {
        EXPECT_EQ(StreetLapStateKeys, (QStringList{"Final", "Temp", "Build"}));
        EXPECT_EQ(StreetLapStateList, QStringLiteral("\"0=Definitivní\", \"1=Prozatimní\", \"2=Ve výstavbě\""));
    } else {
        EXPECT_EQ(StreetLapStateKeys,
                  (QStringList{"Unfiled", "Splendid", "Good", "Suitable", "Unsuitable", "Disaster"}));
        EXPECT_EQ(StreetLapStateList,
                  QStringLiteral("\"0=Nezařazen\", \"1=Výborný\", \"2=Dobrý\", \"3=Vyhovující\", "
                                 "\"4=Nevyhovující\", \"5=Havarijní\""));
    }
}

// The setting is compared as a whole and without regard to case: "sTaV" selects the three states,
// while "stavba", which merely begins with the word, gets the six.
INSTANTIATE_TEST_SUITE_P(Cases, StreetLapStates,
                         testing::Values(TZefuCase{"Lower", "stav", 3}, TZefuCase{"Upper", "STAV", 3},
                                         TZefuCase{"Mixed", "sTaV", 3}, TZefuCase{"Empty", "", 6},
                                         TZefuCase{"Longer", "stavba", 6}, TZefuCase{"Other", "x", 6}),
                         [](const testing::TestParamInfo<TZefuCase>& i) { return std::string(i.param.Name); });

namespace {

// Makes the protected finishing step callable, so it can be run without the rest of the login.
class TFinishOnly : public TMapLogin
{
public:
    using TMapLogin::Init_Finish;
};

// What the previous run left behind and the messages expected from it.
struct TFinishCase
{
    const char* Name;
    bool Terminated;
    QString Sender;
    bool Disconnected;
    QStringList Expected; // with %1 for the time
};
void PrintTo(const TFinishCase& c, std::ostream* os) { *os << c.Name; }

class PreviousRun : public testing::TestWithParam<TFinishCase>
{
protected:
    void SetUp() override
    {
        // Sends the user's native settings into the temporary directory, so the test neither reads
        // nor changes those of the person who runs it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.file(QStringLiteral("config")));
    }
    void TearDown() override
    {
        // The path is global to the process, so it is set back to the usual place of configuration
        // files for the tests that follow.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    karbo::test::TempDir FDir;
};

} // namespace

TEST_P(PreviousRun, ReportsAndForgets)
{
    const TFinishCase& c = GetParam();
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    {
        // The block ends the life of this settings object before the step runs. QSettings writes
        // its pending changes when it is destroyed, so the step finds the values stored.
        const std::unique_ptr<QSettings> settings = OpenUserSettings();
        QSettings& reg = *settings;
        if (c.Terminated) {
            reg.setValue(QStringLiteral("Terminated-time"), when);
            reg.setValue(QStringLiteral("Terminated-sender"), c.Sender);
        }
        if (c.Disconnected) {
            reg.setValue(QStringLiteral("Disconnected-time"), when);
            reg.setValue(QStringLiteral("Disconnected-msg"), QStringLiteral("spojení ztraceno"));
        }
    }
    TShownMessages shown;
    TFinishOnly().Init_Finish();
    // The expected time goes through the program's own conversion and formatting, so the test
    // holds whatever date format is in use.
    const QString time = DateTimeToStr(QDateTimeToDateTime(when));
    QStringList expected;
    for (const QString& e : c.Expected)
        expected << e.arg(time);
    EXPECT_EQ(shown.Texts, expected);
    // Opened anew, to see what is stored after the step.
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    const QSettings& reg = *settings;
    EXPECT_FALSE(reg.contains(QStringLiteral("Terminated-time")));
    EXPECT_FALSE(reg.contains(QStringLiteral("Terminated-sender")));
    EXPECT_FALSE(reg.contains(QStringLiteral("Disconnected-time")));
    // The marks that trigger a message are removed, but the text of the lost connection stays: it
    // is there afterwards exactly when the case wrote it.
    EXPECT_EQ(reg.contains(QStringLiteral("Disconnected-msg")), c.Disconnected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviousRun,
    testing::Values(
        TFinishCase{"Nothing", false, QString(), false, {}},
        TFinishCase{"DisconnectedOnly", false, QString(), true,
                    {QStringLiteral("Předchozí běh aplikace byl %1 ukončen přerušením spojení s Velantrixem!")}},
        TFinishCase{"TerminatedByUser", true, QStringLiteral("NOVAK"), false,
                    {QStringLiteral("Předchozí běh aplikace byl %1 vzdáleně ukončen uživatelem NOVAK")}},
        TFinishCase{"TerminatedByOperator", true, QString(), false,
                    {QStringLiteral("Předchozí běh aplikace byl %1 vzdáleně ukončen operátoren Velantrixu")}}),
    [](const testing::TestParamInfo<TFinishCase>& i) { return std::string(i.param.Name); });

} // namespace loginstepstest
