// The accident application's description of itself against its tables:
// the level sets of the three variants, the code books with the fixed items,
// the two database actions and the intensity categories' short names.
#include "accidents/data/AccidentAppDefs.h"
#include "tests/accidents/data/AppVarsScope.h"

#include <gtest/gtest.h>

#include <ostream>

namespace accidentappdefstest {

namespace {

// Transcribed: the actions of an editable accident level.
const TDBActions cBase{dbaCreate,    dbaPresetCreate, dbaGrfEdit,   dbaTran,      dbaCopy,
                       dbaDelete,    dbaInfo,         dbaDbShow,    dbaDbHistory, dbaDbEdit,
                       dbaGrfExport, dbaShpExport,    dbaDgnExport, dbaLock,      dbaUnlock};
// Level numbers 1 to 4 of set B and level 11 of set C get just this pair. It is not built on
// cBase, so nothing added to cBase reaches those levels.
const TDBActions cInfoShow{dbaInfo, dbaDbShow};
// The sums below read cBase while the program starts. Objects of one source file are initialised
// in the order they are written, so cBase has to stay above every set derived from it.
const TDBActions cLevel1 = cBase + TDBActions{dbaPlaceLabel, dbaDocumentsShow, dbaDocumentsEdit, dbaApp2};
// Of all the sets here only this one holds dbaApp1, and level 1 has dbaApp2 alone. The last part
// of the actions test ties these two numbers to dbaQxuLap and dbaQxuSelect, so connecting is
// permitted on level 2 only, while selecting is permitted on levels 1 and 2.
const TDBActions cLevel2 = cBase + TDBActions{dbaDocumentsShow, dbaDocumentsEdit, dbaApp1, dbaApp2};
const TDBActions cLevel10 = cBase + TDBActions{dbaStnConnect, dbaDocumentsShow, dbaDocumentsEdit};
// Level 11 is editable in set B alone, where it also gets the two lot actions. Set C gives the
// same level number cInfoShow.
const TDBActions cLevel11B =
    cBase + TDBActions{dbaPlaceLabel, dbaStnConnect, dbaLots, dbaListLots, dbaDocumentsShow, dbaDocumentsEdit};
// The sketch levels have no history action. The label action is added for levels 23 to 25; level
// 20 also has it but keeps the history, so its row uses cBase + dbaPlaceLabel instead.
const TDBActions cSketchLabel = (cBase - dbaDbHistory) + dbaPlaceLabel;
const TDBActions cSketch = cBase - dbaDbHistory;

// One expected level, reduced to the columns in which levels differ. Values that are the same for
// every level are not repeated here but checked as constants at the end of the loop in the test.
struct TLevelRow
{
    uint16_t Number;
    const char* Name;
    TDroKinds Kinds;
    TGrfAppStreetLap StreetLap;
    TGrfAppTextLabel TextLabel;
    // The doubled backslash stands for one in the text: "2\\0" is the three characters 2,
    // backslash, 0, and not a string cut short by a null character.
    const char* Style;
    bool EditAttributes;
    TDBActions Actions;
};

// One variant: the application variables to set, the level set they must select, and the rows that
// set must consist of.
struct TLevelSetCase
{
    const char* Name;
    QMap<QString, QString> Vars;
    TAccidentLevelSet Set;
    std::vector<TLevelRow> Levels;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// type. Without it a failure would print the parameter as raw bytes.
void PrintTo(const TLevelSetCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Turns a set into the ordinals of its members, so that a failed comparison shows which actions
// differ. A set of the actions 0 and 3 gives "0 3 ", and an empty set gives an empty string.
std::string ActionNumbers(const TDBActions& a)
{
    std::string s;
    // Going through the ordinals upwards makes equal sets give equal strings, whatever order their
    // actions were listed in.
    for (unsigned i = 0; i < DBActionCount; ++i)
        if (a.Contains(TDBAction(i)))
            s += std::to_string(i) + " ";
    return s;
}

class AccidentLevelSets : public testing::TestWithParam<TLevelSetCase>
{
};

TEST_P(AccidentLevelSets, AreChosenByTheVariablesAndMatchTheTables)
{
    const TLevelSetCase& c = GetParam();
    // The scope has to exist before the level set is asked for, because it installs the client
    // that answers the variables. It is a named object so that it lasts to the end of the test and
    // only then puts the former registry back.
    TAppVarsScope vars(c.Vars);
    EXPECT_EQ(AccidentLevelSetNow(), c.Set);
    const TGrfAppLevelRecs levels = AccidentLevels(AccidentLevelSetNow());
    // The size is asserted, not just expected, since the loop indexes the expected rows by the
    // position in the actual list and would run past their end if the list were longer.
    ASSERT_EQ(levels.size(), qsizetype(c.Levels.size()));
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const TGrfAppLevelRec& l = levels[i];
        const TLevelRow& e = c.Levels[size_t(i)];
        // Names the expected level in every failure of this pass, as the checks themselves do not
        // say which row they belong to.
        SCOPED_TRACE(testing::Message() << "level " << e.Number);
        EXPECT_EQ(l.Number, e.Number);
        EXPECT_EQ(l.Name, QString::fromUtf8(e.Name));
        EXPECT_TRUE(l.Kinds == e.Kinds);
        EXPECT_EQ(l.StreetLap, e.StreetLap);
        EXPECT_EQ(l.TextLabel, e.TextLabel);
        EXPECT_EQ(l.Style, QString::fromUtf8(e.Style));
        EXPECT_EQ(l.AllowEditAttributes, e.EditAttributes);
        EXPECT_EQ(ActionNumbers(l.PermitActions), ActionNumbers(e.Actions));
        // What every accident level shares.
        EXPECT_EQ(l.Section, QStringLiteral("Nehody"));
        EXPECT_TRUE(l.LevelSync);
        EXPECT_FALSE(l.AllowEditParams);
        EXPECT_FALSE(l.AllowEditLabelText);
        EXPECT_FALSE(l.AllowMoreElements);
        EXPECT_EQ(l.Address, adNone);
        EXPECT_EQ(l.DefaultScaleRange.Min, 0);
        EXPECT_EQ(l.DefaultScaleRange.Max, 10000);
    }
}

// Rows are compared by position, so their order is part of the expectation. Levels 3 and 4 share
// the element kind 3 and differ in number, name and style.
const std::vector<TLevelRow> cSetA{
    {1, "Redukovaná liniová síť\\Uzly", {1}, rlNone, tlAuto, "1", false, cLevel1},
    {2, "Redukovaná liniová síť\\Úseky", {2}, rlNone, tlAuto, "2\\0", false, cLevel2},
    {3, "Lokalizační plochy\\Uzly lokalizace", {3}, rlNone, tlNone, "3", false, cBase},
    {4, "Lokalizační plochy\\Úseky lokalizace", {3}, rlNone, tlNone, "4", false, cBase},
    {10, "Nehody policie", {1}, rlAuto, tlUser, "10\\0\\1\\0", false, cLevel10}};

// Here the network and location levels can only be looked at, while the accidents of level 11 and
// the sketch levels 20 to 27 are editable. Only levels 23, 24 and 25 let attributes be edited.
const std::vector<TLevelRow> cSetB{
    {1, "Redukovaná liniová síť\\Uzly", {1}, rlNone, tlAuto, "1", false, cInfoShow},
    {2, "Redukovaná liniová síť\\Úseky", {2}, rlNone, tlAuto, "2\\0", false, cInfoShow},
    {3, "Lokalizační plochy\\Uzly lokalizace", {3}, rlNone, tlNone, "3", false, cInfoShow},
    {4, "Lokalizační plochy\\Úseky lokalizace", {3}, rlNone, tlNone, "4", false, cInfoShow},
    {11, "Nehody RZV", {1}, rlNearForceUserCross, tlAuto, "11\\0", false, cLevel11B},
    {20, "Zákres\\Místa střetu", {1}, rlNone, tlAuto, "20", false, cBase + dbaPlaceLabel},
    {21, "Zákres\\Vodorovné značení", {1, 2, 3}, rlNone, tlAuto, "", false, cSketch},
    {22, "Zákres\\Svislé značení", {1}, rlNone, tlAuto, "", false, cSketch},
    {23, "Zákres\\Stopy", {1, 2, 3}, rlNone, tlAuto, "", true, cSketchLabel},
    {24, "Zákres\\Vozidla", {1, 2, 3}, rlNone, tlAuto, "", true, cSketchLabel},
    {25, "Zákres\\Pomocná kresba", {1, 2, 3, 4, 5, 6, 7, 8, 9}, rlNone, tlAuto, "", true, cSketchLabel},
    {26, "Zákres\\Pomocné body", {1}, rlNone, tlAuto, "26", false, cSketch},
    {27, "Zákres\\Dopravní zařízení", {1, 2, 3, 8}, rlNone, tlAuto, "", false, cSketch}};

// Levels 1 to 4 have the same settings as in set A, with levels 1 and 2 under another group name.
// Level 10 differs from set A in its name and in having tlNone instead of tlUser, and level 11 is
// added for viewing only.
const std::vector<TLevelRow> cSetC{
    {1, "Liniová síť QXU\\Uzly", {1}, rlNone, tlAuto, "1", false, cLevel1},
    {2, "Liniová síť QXU\\Úseky", {2}, rlNone, tlAuto, "2\\0", false, cLevel2},
    {3, "Lokalizační plochy\\Uzly lokalizace", {3}, rlNone, tlNone, "3", false, cBase},
    {4, "Lokalizační plochy\\Úseky lokalizace", {3}, rlNone, tlNone, "4", false, cBase},
    {10, "Nehody\\Nehody pol. prezidia", {1}, rlAuto, tlNone, "10\\0\\1\\0", false, cLevel10},
    {11, "Nehody\\Nehody RZV", {1}, rlNone, tlNone, "11", false, cInfoShow}};

// The cases fix the rule of choice: zefu is looked at first, then rzv, and set C remains when
// neither is true. The word "true" counts in any letter case, but "1" does not, so zefu "1" with
// rzv "true" ends in set B. The function at the end makes the case name part of the test name,
// hence names of plain letters without repeats.
INSTANTIATE_TEST_SUITE_P(
    Variants, AccidentLevelSets,
    testing::Values(TLevelSetCase{"ZefuAndRzvGiveSetA", {{"zefu", "true"}, {"rzv", "true"}}, alsA, cSetA},
                    TLevelSetCase{"ZefuAloneGivesSetA", {{"zefu", "True"}}, alsA, cSetA},
                    TLevelSetCase{"RzvAloneGivesSetB", {{"rzv", "TRUE"}}, alsB, cSetB},
                    TLevelSetCase{"NeitherGivesSetC", {}, alsC, cSetC},
                    TLevelSetCase{"ZefuNotTrueWithRzvGivesSetB", {{"zefu", "1"}, {"rzv", "true"}}, alsB, cSetB}),
    [](const testing::TestParamInfo<TLevelSetCase>& i) { return std::string(i.param.Name); });

// The section text must be the one the levels carry in their own Section field, "Nehody", which
// the level test checks for each of them.
TEST(AccidentLevelSection, IsOneRecordForEveryVariant)
{
    const TGrfAppLevelSectionRec s = AccidentLevelSection();
    EXPECT_EQ(s.Section, QStringLiteral("Nehody"));
    EXPECT_EQ(s.Name, QStringLiteral("Nehody - aplikační vrstvy"));
    EXPECT_TRUE(s.DefaultTableName.isEmpty());
}

// ---- code books ----

TEST(AccidentCodeBooks, AreTheFortySevenOfTheTable)
{
    // Each book is flattened to "name=caption" and the whole list is compared at once, so a
    // missing, changed or misplaced book shows up in one failure.
    const QList<TGrfAppCodeBookRec> books = AccidentCodeBooks();
    const QStringList expected{
        "p5a=Nehoda\\05a-Lokalita nehody",
        "p6=Nehoda\\06-Druh nehody",
        "p7=Nehoda\\07-Druh srážky jedoucích vozidel",
        "p8=Nehoda\\08-Druh pevné překážky",
        "p9=Nehoda\\09-Charakter nehody",
        "p10=Nehoda\\10-Zavinění nehody",
        "p11=Nehoda\\11-Alkohol u viníka přítomen",
        "p12=Nehoda\\12-Hlavní příčiny nehody",
        "p15=Nehoda\\15-Druh povrchu vozovky",
        "p16=Nehoda\\16-Stav povrchu vozovky v době nehody",
        "p17=Nehoda\\17-Stav komunikace",
        "p18=Nehoda\\18-Povětrnostní podmínky",
        "p19=Nehoda\\19-Viditelnost",
        "p20=Nehoda\\20-Rozhledové poměry",
        "p21=Nehoda\\21-Dělení komunikace",
        "p22=Nehoda\\22-Situování nehody na komunikaci",
        "p23=Nehoda\\23-Řízení provozu v době nehody",
        "p24=Nehoda\\24-Místní úprava přednosti v jízdě",
        "p27=Nehoda\\27-Specifická místa",
        "p28=Nehoda\\28-Směrové poměry",
        "p29=Nehoda\\29-Kategorie chodce",
        "p30=Nehoda\\30-Stav chodce",
        "p31=Nehoda\\31-Chování chodce",
        "p32=Nehoda\\32-Situace v místě nehody",
        "p33c=Nehoda\\33c-Pohlaví osoby",
        "p33e=Nehoda\\33e-Státní příslušnost",
        "p33f=Nehoda\\33f-Poskytnutí první pomoci",
        "p33g=Nehoda\\33g-Následky",
        "p35=Nehoda\\35-Místo dopravní nehody",
        "p36=Nehoda\\36-Druh pozemní komunikace",
        "p39=Nehoda\\39-Druh křižující komunikace",
        "p44=Nehoda\\44-Druh vozidla",
        "p45a=Nehoda\\45a-Výrobní značka",
        "p48a=Nehoda\\48a-Charakteristika vozidla",
        "p49=Nehoda\\49-Smyk",
        "p50a=Nehoda\\50a-Vozidlo po nehodě",
        "p50b=Nehoda\\50b-Únik provozních, přepravovaných hmot",
        "p51=Nehoda\\51-Způsob vyproštení osob z vozidla",
        "p52=Nehoda\\52-Směr jízdy nebo postavení vozidla na křižovatce",
        "p55a=Nehoda\\55a-Kategorie řidiče",
        "p57=Nehoda\\57-Stav řidiče",
        "p58=Nehoda\\58-Vnější ovlivnění řidiče",
        "p59a=Nehoda\\59a-Označení osoby",
        "p59b=Nehoda\\59b-Bližší označení osoby",
        "pZraneni=Nehoda\\Rozsah zranění",
        "Stopy=Zákres\\Stopy",
        "Vozidla=Zákres\\Vozidla"};
    ASSERT_EQ(books.size(), 47);
    QStringList actual;
    for (const TGrfAppCodeBookRec& b : books) {
        actual << b.Name + QLatin1Char('=') + b.Caption;
        EXPECT_TRUE(b.OldName.isEmpty()) << b.Name.toStdString();
        EXPECT_EQ(b.MinValue, 0) << b.Name.toStdString();
        // Only the two sketch books have a range and levels. All others are expected with 0 for
        // the smallest value, the largest value and the level count.
        const bool sketch = b.Name == QLatin1String("Stopy") || b.Name == QLatin1String("Vozidla");
        // Sketch codes reach the largest 32-bit unsigned number in four levels.
        EXPECT_EQ(b.MaxValue, sketch ? 4294967295LL : 0) << b.Name.toStdString();
        EXPECT_EQ(b.MaxLevel, sketch ? 4 : 0) << b.Name.toStdString();
    }
    EXPECT_EQ(actual, expected);
}

// All five items belong to the code book pZraneni, have parent code 0 and carry no data. Code and
// text are joined into one string, such as "4 Nehoda bez zranění", so the final comparison covers
// both along with the order.
TEST(AccidentCodeBooks, FixedItemsAreTheFiveInjuryClasses)
{
    const QList<TGrfAppCodeFixedItemRec> items = AccidentCodeFixItems();
    const QStringList expected{"0 Neurčeno", "1 Nehoda se smrtelným zraněním", "2 Nehoda s těžkým zraněním",
                               "3 Nehoda s lehkým zraněním", "4 Nehoda bez zranění"};
    QStringList actual;
    for (const TGrfAppCodeFixedItemRec& i : items) {
        EXPECT_EQ(i.CodeBookName, QStringLiteral("pZraneni"));
        EXPECT_EQ(i.ParentCode, 0);
        EXPECT_EQ(i.Data, nullptr);
        actual << QString::number(i.Code) + QLatin1Char(' ') + i.Text;
    }
    EXPECT_EQ(actual, expected);
}

// ---- actions and short names ----

TEST(AccidentDbActions, AreTheTwoRecordsInTheirOrder)
{
    const QList<TDbActionRec> actions = AccidentDbActions();
    ASSERT_EQ(actions.size(), 2);
    // Both records are offered in the same three places, so they share this value.
    const TDbActionAddTo addTo{TDbActionAddType::atMenu, TDbActionAddType::atObjects, TDbActionAddType::atPopup};

    TDbActionRec lap;
    lap.Name = QStringLiteral("A_QxuLap");
    lap.Caption = QStringLiteral("Připojení k ul. síti");
    lap.Mode = damButton;
    lap.Icon = 152;
    lap.IconCheck = 298;
    lap.ShortCut = QStringLiteral("Shift+Ctrl+A");
    lap.CountTest = dacOne;
    lap.LevelTest = dalWork;
    lap.LevelCountTest = dalcNone;
    // Kind 2 is also the only kind of level 2, the one level whose permitted actions include
    // dbaApp1.
    lap.Kinds = TDroKinds{2};
    lap.KindCountTest = dakcNone;
    lap.FileAcces = dafReadWrite;
    lap.AddTo = addTo;
    EXPECT_EQ(actions[0], lap);

    // Mode, ShortCut, LevelCountTest, Kinds and KindCountTest are not assigned, so the expected
    // record keeps what a new TDbActionRec holds in them.
    TDbActionRec select;
    select.Name = QStringLiteral("A_QxuSelect");
    select.Caption = QStringLiteral("Vybrat nehody pro vybraný úsek nebo křižovatku redukované sítě");
    select.Icon = 23;
    select.IconCheck = 0;
    select.CountTest = dacMore;
    select.LevelTest = dalWork;
    select.FileAcces = dafReadWrite;
    select.AddTo = addTo;
    EXPECT_EQ(actions[1], select);
    for (const TDbActionRec& a : actions) {
        EXPECT_FALSE(a.Share);
        EXPECT_FALSE(a.Portable);
        EXPECT_FALSE(a.DefaultForDblClick);
    }
    // Registered in this order they take the application's first two rows.
    EXPECT_EQ(dbaQxuLap, dbaApp1);
    // The level tables above permit dbaApp1 and dbaApp2 by number. If the two records changed
    // places, those permissions would apply to the wrong action.
    EXPECT_EQ(dbaQxuSelect, dbaApp2);
}

TEST(AccidentIntensities, ShortNamesFollowTheCategories)
{
    const QStringList expected{"OA", "Pom", "LN", "TN", "Bus", "Tram", "BusMHD", "Voz"};
    QStringList actual;
    // The category itself is the index into the names, and iVoz is included, which makes eight
    // names. A category inserted or moved without its name shifts the list and fails the
    // comparison.
    for (int t = iOsobni; t <= iVoz; ++t)
        actual << IntenzitaShortNames[size_t(t)];
    EXPECT_EQ(actual, expected);
}

} // namespace

} // namespace accidentappdefstest
