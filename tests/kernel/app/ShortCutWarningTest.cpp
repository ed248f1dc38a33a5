// Keys that several actions of the GUI registry are assigned: the
// activation writes one line per pair into the log, so that the
// administrator learns of them (a warning where the user's assignment made
// the pair, a note where the program's own keys share on purpose); the idle
// updates and later changes do not repeat it.
#include "kernel/app/MapGUI.h"
#include "kernel/app/ShortCutsEdit.h"
#include "kernel/base/DbActionTable.h"
#include "support/LogCapture.h"

#include "MainToolBarsFixture.h"

#include <QAction>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace shortcutwarningtest {

namespace {

// Actions of the graphic-file layer under the names and keys of the
// action table, and actions of other keys.
class TTableActions : public TMapActionModule
{
public:
    TTableActions(const std::vector<TDBAction>& Rows, const QStringList& Others)
    {
        setObjectName(QStringLiteral("TableActions"));
        for (const TDBAction row : Rows) {
            const TDbActionRec& rec = DbActionRec(row);
            AddAction(rec.Name, rec.Caption, TextToShortCut(rec.ShortCut));
        }
        // "Name=Key"
        for (const QString& other : Others)
            AddAction(other.section(u'=', 0, 0), other, TextToShortCut(other.section(u'=', 1)));
    }
};

struct TWarnCase
{
    const char* Name;
    std::vector<TDBAction> Rows;
    QStringList Others;
    // The user's shortcut document.
    QString Stored;
    QStringList Warnings;
    // The pairs of the program's own keys, noted without a warning.
    QStringList Notes;
};

void PrintTo(const TWarnCase& Case, std::ostream* Os) { *Os << Case.Name; }

const QString cTablePair = QStringLiteral("Akce A_RdnConnect a A_Situation mají stejnou klávesovou zkratku Ctrl+Shift+S");

const TWarnCase cWarnCases[] = {
    {"TheTablesPair", {dbaRdnConnect, dbaSituation}, {}, QString(), {}, {cTablePair}},
    {"ThreeHoldersMakeThreePairs",
     {dbaRdnConnect, dbaSituation},
     {"A_Another=Shift+Ctrl+S"},
     QString(),
     {},
     {"Akce A_Another a A_RdnConnect mají stejnou klávesovou zkratku Ctrl+Shift+S",
      "Akce A_Another a A_Situation mají stejnou klávesovou zkratku Ctrl+Shift+S", cTablePair}},
    // 24660 is Shift+Ctrl+T.
    {"TheUserSeparatedThem",
     {dbaRdnConnect, dbaSituation},
     {},
     "<ShortCuts><A_Situation>24660</A_Situation></ShortCuts>",
     {},
     {}},
    {"TheUserJoinedTwo",
     {dbaStnConnect},
     {"A_Mine=Ctrl+F9"},
     "<ShortCuts><A_Mine>24661</A_Mine></ShortCuts>",
     {"Akce A_Mine a A_StnConnect mají stejnou klávesovou zkratku Ctrl+Shift+U"},
     {}},
    {"DistinctKeys", {dbaRdnConnect, dbaStnConnect}, {"A_Mine=F9"}, QString(), {}, {}},
};

class SharedShortCutWarning : public TMainToolBarsTest, public testing::WithParamInterface<TWarnCase>
{
};

TEST_P(SharedShortCutWarning, IsWrittenOncePerPairAtTheActivation)
{
    const TWarnCase& c = GetParam();
    karbo::test::LogCapture log;
    Gui->RegisterActionModule(new TTableActions(c.Rows, c.Others));
    // With the login's tool bars beside them, whose keys are their own.
    RegisterPieces({"TTbMainMenu", "TTbMain", "TtbMeasureDistance", "TTbFind", "TGuiActions"});
    Gui->LoadConfiguration(TMapCfgStorage::Create());
    Gui->ShortCutsTemplate.Data = c.Stored;
    Gui->Activate();
    const auto notes = [&log] { return log.Lines(mtInf).filter(QStringLiteral("stejnou klávesovou zkratku")); };
    EXPECT_EQ(log.Lines(mtWrn), c.Warnings);
    EXPECT_EQ(notes(), c.Notes);
    // Idle updates lend the keys around and applying the shortcuts again
    // sets them anew; neither repeats the lines.
    Idle();
    Idle();
    Gui->ApplyShortCuts(c.Stored);
    EXPECT_EQ(log.Lines(mtWrn), c.Warnings);
    EXPECT_EQ(notes(), c.Notes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedShortCutWarning, testing::ValuesIn(cWarnCases),
                         [](const testing::TestParamInfo<TWarnCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace shortcutwarningtest
