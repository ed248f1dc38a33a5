// The automatic creation dialog: its stations (the line's two ends, added,
// repeated, at the line's vertices, deleted, cleared, corrected with or
// without rescaling), the start and stop marks a click sets and removes,
// the rules from templates and the default ones from the work file's
// levels, the template data and the rules document written exactly, the
// OK refusals with their focus and the enabled actions; then the dialog
// itself offscreen over the layer's levels, confirmed and cancelled.
#include "kernel/layers/grf/LayerGrfCreateWorld.h"
#include "support/ScriptedMessages.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/grf/AutoCreateDlg.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace autocreatedlgtest {

using namespace grfcreate;

// Level 1 "Nehody" holds points, lines and areas, level 2 "Značky" only
// points; level 5 is permitted but the file does not know it.
TAutoCreateLevels FixedLevels()
{
    TAutoCreateLevels l;
    l.Permitted = [] { return QList<uint16_t>{1, 2}; };
    l.ShortName = [](uint16_t Level) {
        return Level == 1 ? cz("Nehody") : Level == 2 ? cz("Značky") : QString();
    };
    l.AllowsKind = [](uint16_t Level, uint8_t Kind) { return Level == 1 || (Level == 2 && Kind == 1) || Level > 2; };
    return l;
}

// Rules over a 100 m line with one line rule.
TAutoCreateRules LineRules()
{
    TAutoCreateRules r(FixedLevels());
    r.FLine = {TMapCoordF(0, 0), TMapCoordF(0, 40), TMapCoordF(0, 100)};
    r.DataToForm(QString());
    r.FRule = {TAutoCreateRule{1, 2, plLeft, 2, 0}};
    return r;
}

QString Marks(const TAutoCreateRules& R, int Rule = 0)
{
    QString out;
    for (int i = 0; i < R.FStat.size(); ++i)
        out += QString(R.HasSign(Rule, i, stStart) ? QLatin1Char('[') : QLatin1Char('.')) +
               QString(R.HasSign(Rule, i, stStop) ? QLatin1Char(']') : QLatin1Char('.')) + QLatin1Char(' ');
    return out.trimmed();
}

TEST(AutoCreateRules, ALineGivesItsTwoEndStationsAndRefusesThemAgain)
{
    TAutoCreateRules r(FixedLevels());
    r.FLine = {TMapCoordF(0, 0), TMapCoordF(0, 10.12345)};
    r.DataToForm(QString());
    EXPECT_EQ(r.FStat, (QList<double>{0, 10.123}));
    EXPECT_EQ(r.FStatStart, 0);
    EXPECT_EQ(r.FStatStop, 10.123);
    for (double v : {0.0, 10.123, -1.0, 11.0, 10.1234})
        EXPECT_FALSE(r.AddStation(v)) << v;
    EXPECT_TRUE(r.AddStation(5.00049));
    EXPECT_FALSE(r.AddStation(5.0004));
    EXPECT_EQ(r.FStat, (QList<double>{0, 5, 10.123}));
}

TEST(AutoCreateRules, RepeatedStationsAndTheLinesVertices)
{
    TAutoCreateRules r = LineRules();
    QString warning;
    EXPECT_TRUE(r.StanInsert(10, 25, warning));
    EXPECT_EQ(r.FStat, (QList<double>{0, 10, 35, 60, 85, 100}));
    // A single station refused is a warning; a repeated one is silent.
    EXPECT_FALSE(r.StanInsert(35, 0, warning));
    EXPECT_EQ(warning, cz("Staničení nelze přidat!"));
    EXPECT_TRUE(r.StanInsert(200, 10, warning));
    EXPECT_TRUE(warning.isEmpty());
    // So small a step would add millions of stations.
    EXPECT_FALSE(r.StanInsert(0, 0.001, warning));
    EXPECT_EQ(warning, cz("Staničení nelze přidat!"));
    EXPECT_EQ(r.FStat.size(), 6);
    r.StanInsertLine();
    EXPECT_EQ(r.FStat, (QList<double>{0, 10, 35, 40, 60, 85, 100}));
}

TEST(AutoCreateRules, MarksOfALineRuleOpenSplitAndCloseRanges)
{
    TAutoCreateRules r = LineRules();
    QString w;
    r.StanInsert(20, 20, w);
    ASSERT_EQ(r.FStat, (QList<double>{0, 20, 40, 60, 80, 100}));
    // A start opens a range to the end; no start at the last station.
    r.CellAction(0, 1, false);
    EXPECT_EQ(Marks(r), QStringLiteral(".. [. .. .. .. .]"));
    r.CellAction(0, 5, false);
    EXPECT_EQ(Marks(r), QStringLiteral(".. [. .. .. .. .]"));
    // A start inside the range splits it.
    r.CellAction(0, 3, false);
    EXPECT_EQ(Marks(r), QStringLiteral(".. [. .. [] .. .]"));
    // The stop of the first range moves.
    r.CellAction(0, 2, true);
    EXPECT_EQ(Marks(r), QStringLiteral(".. [. .] [. .. .]"));
    // Removing a start removes the stops of its range.
    r.CellAction(0, 3, false);
    EXPECT_EQ(Marks(r), QStringLiteral(".. [. .] .. .. .."));
    // A start before the range ends at its start.
    r.CellAction(0, 0, false);
    EXPECT_EQ(Marks(r), QStringLiteral("[. [] .] .. .. .."));
    // Removing a stop removes the starts back to the previous stop.
    r.CellAction(0, 2, true);
    EXPECT_EQ(Marks(r), QStringLiteral("[. .] .. .. .. .."));
    // A point rule toggles starts only.
    r.FRule[0].Kind = 1;
    r.CellAction(0, 5, false);
    r.CellAction(0, 4, true);
    EXPECT_EQ(Marks(r), QStringLiteral("[. .] .. .. [. [."));
}

TEST(AutoCreateRules, DeletingAndClearingStationsKeepsTheRanges)
{
    TAutoCreateRules r = LineRules();
    QString w;
    r.StanInsert(25, 25, w);
    ASSERT_EQ(r.FStat, (QList<double>{0, 25, 50, 75, 100}));
    r.CellAction(0, 1, false);
    r.CellAction(0, 2, true);
    r.CellAction(0, 3, false);
    ASSERT_EQ(Marks(r), QStringLiteral(".. [. .] [. .]"));
    // A lone start moves back.
    r.DeleteStation(1);
    EXPECT_EQ(Marks(r), QStringLiteral("[. .] [. .]"));
    // A lone stop moves forward, here onto the next range's start.
    r.DeleteStation(1);
    EXPECT_EQ(Marks(r), QStringLiteral("[. [] .]"));
    // A station with both marks joins its ranges.
    r.DeleteStation(1);
    EXPECT_EQ(r.FStat, (QList<double>{0, 100}));
    EXPECT_EQ(Marks(r), QStringLiteral("[. .]"));
    // Clearing keeps the range from the first to the last station.
    r.StanInsert(25, 25, w);
    r.CellAction(0, 2, false);
    ASSERT_EQ(Marks(r), QStringLiteral("[. .. [] .. .]"));
    r.StanClear();
    EXPECT_EQ(r.FStat, (QList<double>{0, 100}));
    EXPECT_EQ(Marks(r), QStringLiteral("[. .]"));
    // Unused stations go, used ones stay.
    r.StanInsert(10, 10, w);
    r.CellAction(0, 3, true);
    r.StanDeleteEmpty();
    EXPECT_EQ(r.FStat, (QList<double>{0, 30, 100}));
    EXPECT_EQ(Marks(r), QStringLiteral("[. .] .."));
}

struct TDimCase
{
    const char* Name;
    QList<double> Inner;
    double Start;
    double End;
    bool Answer;
    int Asked;
    QList<double> Expected;
};

void PrintTo(const TDimCase& C, std::ostream* os) { *os << C.Name; }

class StanDim : public ::testing::TestWithParam<TDimCase>
{
};

TEST_P(StanDim, RescalesOrMovesTheEnds)
{
    const TDimCase& c = GetParam();
    TAutoCreateRules r = LineRules();
    for (double v : c.Inner)
        r.AddStation(v);
    int asked = 0;
    QString warning;
    ASSERT_TRUE(r.StanDim(c.Start, c.End, [&] { ++asked; return c.Answer; }, warning));
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(r.FStat, c.Expected);
    EXPECT_EQ(r.FStatStart, c.Start);
    EXPECT_EQ(r.FStatStop, c.End);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StanDim,
    ::testing::Values(TDimCase{"TwoStationsLaterStartRescales", {}, 10, 100, false, 0, {10, 100}},
                      TDimCase{"StationBeforeTheNewStartRescales", {5, 50}, 10, 100, false, 0, {10, 14.5, 55, 100}},
                      TDimCase{"LaterStartAsksYes", {50}, 10, 100, true, 1, {10, 55, 100}},
                      TDimCase{"LaterStartAsksNoThenEndUnchanged", {50}, 10, 100, false, 1, {10, 50, 100}},
                      TDimCase{"SameEndsAskNothing", {50}, 0, 100, false, 0, {0, 50, 100}},
                      TDimCase{"ShorterEndPastAStationRescales", {50, 90}, 0, 80, false, 0, {0, 40, 72, 80}},
                      TDimCase{"LongerEndAsks", {50}, 0, 200, true, 1, {0, 100, 200}},
                      TDimCase{"TwoStationsShorterEnd", {}, 0, 60, false, 0, {0, 60}}),
    [](const ::testing::TestParamInfo<TDimCase>& I) { return std::string(I.param.Name); });

TEST(AutoCreateRules, ACorrectionWithTheEndBeforeTheStartIsRefused)
{
    TAutoCreateRules r = LineRules();
    QString warning;
    EXPECT_FALSE(r.StanDim(50, 50, [] { return true; }, warning));
    EXPECT_EQ(warning, cz("Počáteční staničení nesmí být za koncovým!"));
    EXPECT_EQ(r.FStat, (QList<double>{0, 100}));
}

TEST(AutoCreateRules, DefaultRulesComeFromThePermittedLevelsAndUnknownLevelsShowAsUnknown)
{
    TAutoCreateRules r(FixedLevels());
    r.FLine = {TMapCoordF(0, 0), TMapCoordF(0, 100)};
    r.DataToForm(QString());
    ASSERT_EQ(r.FRule.size(), 2);
    EXPECT_EQ(r.FRule[0].Level, 1);
    EXPECT_EQ(r.FRule[0].Kind, 1);
    EXPECT_EQ(r.FRule[1].Level, 2);
    EXPECT_EQ(r.LevelText(1), cz("1 Nehody"));
    EXPECT_EQ(r.LevelText(7), cz("7 ???"));
    EXPECT_EQ(r.LevelItems(), QStringList({cz("1 Nehody"), cz("2 Značky")}));
    EXPECT_EQ(r.KindItems(1), QStringList({cz("Bod")}));
    // A level that allows no areas takes the highest kind it allows.
    r.FRule[0].Kind = 3;
    r.SetLevelText(0, cz("2 Značky"));
    EXPECT_EQ(r.FRule[0].Kind, 1);
    r.NextItem(0, 0);
    EXPECT_EQ(r.FRule[0].Level, 1);
    r.NextItem(0, 2);
    EXPECT_EQ(r.FRule[0].Placement, plLeft);
    // Without permitted levels there are no rules.
    TAutoCreateRules none;
    none.DataToForm(QString());
    EXPECT_TRUE(none.FRule.isEmpty());
}

TEST(AutoCreateRules, TemplateDataAndTheRulesDocumentAreWrittenExactly)
{
    TAutoCreateRules r(FixedLevels());
    r.FLine = {TMapCoordF(0, 0), TMapCoordF(0, 100)};
    r.DataToForm(QString());
    r.FRule = {TAutoCreateRule{1, 2, plBoth, 1.5, 0}, TAutoCreateRule{7, 3, plLeft, 2, 0.5}};
    r.AddStation(40);
    r.SetSign(0, 0, stStart, true);
    r.SetSign(0, 2, stStop, true);
    const QString data = r.FormToData();
    const QString rules =
        cz("<Rule caption=\"Předpis č. 1\">\n"
           "    <Level caption=\"Vrstva\" desc=\"Nehody\">1</Level>\n"
           "    <Kind caption=\"Druh\" desc=\"Linie\">2</Kind>\n"
           "    <Placement caption=\"Umístění\" desc=\"vpravo i vlevo\">3</Placement>\n"
           "    <Distance caption=\"Odskok\">1.5</Distance>\n"
           "    <Width caption=\"Šířka\">0</Width>\n"
           "  </Rule>\n"
           "  <Rule caption=\"Předpis č. 2\">\n"
           "    <Level caption=\"Vrstva\" desc=\"???\">7</Level>\n"
           "    <Kind caption=\"Druh\" desc=\"Plocha\">3</Kind>\n"
           "    <Placement caption=\"Umístění\" desc=\"vlevo\">1</Placement>\n"
           "    <Distance caption=\"Odskok\">2</Distance>\n"
           "    <Width caption=\"Šířka\">0.5</Width>\n"
           "  </Rule>\n");
    // The document's text holds its UTF-8 body byte by byte, as it is
    // stored, with its lines ended by CR LF.
    const auto stored = [](QString Text) {
        QByteArray bytes = Text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
        return AnsiBytesToStr(bytes);
    };
    EXPECT_TRUE(data.contains(stored(rules)));
    // Read back, the rules are the same.
    TAutoCreateRules back(FixedLevels());
    back.DataToForm(data);
    ASSERT_EQ(back.FRule.size(), 2);
    EXPECT_EQ(back.FRule[1].Level, 7);
    EXPECT_EQ(back.FRule[1].Width, 0.5);
    EXPECT_EQ(back.FRule[0].Placement, plBoth);
    const QString doc = r.BuildRules()->Text();
    EXPECT_TRUE(doc.contains(stored(rules)));
    const QString tail =
        cz("  <StatStart caption=\"Korekce výchozího staničení\">0</StatStart>\n"
           "  <StatStop caption=\"Korekce koncového staničení\">100</StatStop>\n"
           "  <Stat caption=\"Staničení č. 1\">0</Stat>\n"
           "  <Stat caption=\"Staničení č. 2\">40</Stat>\n"
           "  <Stat caption=\"Staničení č. 3\">100</Stat>\n"
           "  <Sign caption=\"Značka č. 1\">\n"
           "    <RuleIndex>0</RuleIndex>\n"
           "    <StatIndex>0</StatIndex>\n"
           "    <SignType>0</SignType>\n"
           "  </Sign>\n"
           "  <Sign caption=\"Značka č. 2\">\n"
           "    <RuleIndex>0</RuleIndex>\n"
           "    <StatIndex>2</StatIndex>\n"
           "    <SignType>1</SignType>\n"
           "  </Sign>\n"
           "</AutoCreate>");
    EXPECT_TRUE(doc.contains(stored(tail)));
}

struct TOkCase
{
    const char* Name;
    QList<TAutoCreateRule> Rules;
    bool Marked;
    QString Text;
    int Row;
    int Column;
};

void PrintTo(const TOkCase& C, std::ostream* os) { *os << C.Name; }

class OkRefusals : public ::testing::TestWithParam<TOkCase>
{
};

TEST_P(OkRefusals, NameTheFaultAndTheCell)
{
    const TOkCase& c = GetParam();
    TAutoCreateRules r = LineRules();
    r.FRule = c.Rules;
    if (c.Marked)
        r.SetSign(0, 0, stStart, true);
    int row = 0, column = 0;
    EXPECT_EQ(r.OkRefusal(row, column), c.Text);
    EXPECT_EQ(row, c.Row);
    EXPECT_EQ(column, c.Column);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OkRefusals,
    ::testing::Values(TOkCase{"NoRule", {}, true, cz("Nejsou zadané žádné předpisy"), -1, -1},
                      TOkCase{"NoLevel", {{1, 1}, {0, 1}}, true, cz("U předpisu č. 2 není zadaná vrstva"), 0, 2},
                      TOkCase{"AreaWithoutWidth", {{1, 3, plCenter, 0, 0}}, true, cz("U předpisu č. 1 není zadaná šířka"), 4, 1},
                      TOkCase{"NoMark", {{1, 1}}, false, cz("Nejsou vybrány žádné staničení"), 5, 1},
                      TOkCase{"UnknownLevelIsFine", {{7, 1}}, true, QString(), -1, -1}),
    [](const ::testing::TestParamInfo<TOkCase>& I) { return std::string(I.param.Name); });

// ---- the dialog ---------------------------------------------------------------------------------------

// The application permits the automatic creation on level 1 only.
class TPermitApp : public TRecordingApp
{
public:
    bool GetActionLevelPermited(TDBAction Action, uint16_t Level) override
    {
        return Action == dbaAutoCreate && Level == 1;
    }
};

class AutoCreateDialog : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        Permit = std::make_shared<TPermitApp>();
        Permit->RegisterLevelSections({{cz("ZAKL"), cz("Základní"), QString()}});
        Permit->RegisterLevel(App->GetLevel(1));
        Permit->RegisterLevel(App->GetLevel(2));
        Layer->SetApp(Permit);
    }
    std::shared_ptr<TPermitApp> Permit;
    void TearDown() override
    {
        TAutoCreateDlg::OnShownForTest = nullptr;
        TInputEditDlg::OnShownForTest = nullptr;
        CreateWorld::TearDown();
    }
};

TEST_F(AutoCreateDialog, ShowsTheLevelsRulesAndActionsAndGivesTheRulesWhenConfirmed)
{
    TScriptedMessages messages;
    QStringList seen;
    TAutoCreateDlg::OnShownForTest = [&](TAutoCreateDlg& D) {
        seen << D.windowTitle();
        // The one permitted level of the file, as points.
        seen << QString::number(D.Rules.FRule.size()) << D.Model->data(D.Model->index(0, 1), Qt::DisplayRole).toString()
             << D.Model->data(D.Model->index(1, 1), Qt::DisplayRole).toString();
        seen << D.Model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(D.FocusedRule(), 0);
        EXPECT_EQ(D.FocusedRow(), TAutoCreateModel::FixedRows);
        EXPECT_TRUE(D.OKBtn->isEnabled());
        EXPECT_TRUE(D.A_RuleDelete->isEnabled());
        EXPECT_FALSE(D.A_StanDelete->isEnabled());
        EXPECT_FALSE(D.A_StanClear->isEnabled());
        EXPECT_TRUE(D.A_StanInsertLine->isEnabled());
        // OK without a mark is refused, with the focus on the first station.
        D.OKBtn->click();
        EXPECT_TRUE(D.isVisible());
        // The stations at the line's vertices, a mark at the middle one.
        D.A_StanInsertLine->trigger();
        EXPECT_EQ(D.Model->rowCount(), TAutoCreateModel::FixedRows + 3);
        D.Focus(TAutoCreateModel::FixedRows + 1, 1);
        EXPECT_TRUE(D.A_StanDelete->isEnabled());
        D.CellAction(TAutoCreateModel::FixedRows + 1, 1, false);
        EXPECT_EQ(D.Model->MarkImages(0, 1).first, 349);
        // Column 0 holds only captions.
        D.Focus(2, 0);
        EXPECT_FALSE(D.A_RuleDelete->isEnabled());
        EXPECT_FALSE(D.PopupItems().contains(D.A_RuleDelete));
        EXPECT_TRUE(D.PopupItems().contains(D.A_RuleAdd));
        D.OKBtn->click();
    };
    IXmlDocumentPtr rules;
    const TDynCoordFArray line{TMapCoordF(1020, 1990), TMapCoordF(1020, 2010), TMapCoordF(1020, 2050)};
    ASSERT_TRUE(TAutoCreateDlg::Execute(line, rules));
    EXPECT_EQ(seen, QStringList({cz("Automatická tvorba - nové předpisy"), QStringLiteral("1"), cz("1 Nehody"),
                                 cz("Bod"), QStringLiteral("1.")}));
    EXPECT_EQ(messages.Texts, QStringList{cz("Nejsou vybrány žádné staničení")});
    ASSERT_TRUE(rules && rules->DocumentElement());
    const IXmlNodePtr root = rules->DocumentElement();
    EXPECT_EQ(root->NameCount(QStringLiteral("Stat")), 3);
    EXPECT_EQ(root->ReadFloat(QStringLiteral("Stat"), 1, 0), 20);
    EXPECT_EQ(root->ReadFloat(QStringLiteral("StatStop"), 0, 0), 60);
    ASSERT_EQ(root->NameCount(QStringLiteral("Sign")), 1);
    EXPECT_EQ(root->Find(QStringLiteral("Sign"))->ReadInteger(QStringLiteral("StatIndex"), 0, -1), 1);
}

TEST_F(AutoCreateDialog, AddingStationsThroughTheInputDialogAndCancelling)
{
    TScriptedMessages messages;
    messages.Script = {'N'};
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& I) {
        if (auto* first = dynamic_cast<TcrNumericEdit*>(I.RowControl(0)))
            first->SetValue(10.0);
        if (auto* second = dynamic_cast<TcrNumericEdit*>(I.RowControl(1)))
            second->SetValue(25.0);
        I.OkBtn()->click();
    };
    QList<double> stations;
    TAutoCreateDlg::OnShownForTest = [&](TAutoCreateDlg& D) {
        D.A_StanInsert->trigger();
        stations = D.Rules.FStat;
        D.CancelBtn->click();
    };
    IXmlDocumentPtr rules;
    EXPECT_FALSE(TAutoCreateDlg::Execute({TMapCoordF(1020, 1990), TMapCoordF(1020, 2090)}, rules));
    EXPECT_FALSE(rules);
    EXPECT_EQ(stations, (QList<double>{0, 10, 35, 60, 85, 100}));
}

} // namespace autocreatedlgtest
