// The DSPS layer's configuration over the real layer, its real code table,
// action table and pile, and a real configuration store: the defaults, the
// level tree with its groups found without regard to case, inherited level
// flags, the drawing and identification orders, the stored texts, the drawn
// flags of actions from stored values (short ones ignored), level names,
// following new actions and codes, the pages and the layer display branch.
#include "DspsLayerFixture.h"

#include "kernel/display/LayerDisplayItem.h"
#include "support/CfgRegRecorder.h"
#include "support/ShownMessages.h"

#include <QtEndian>

namespace layerdspcfgtest {

using namespace dsps_layer_fixture;
using dsps_layer_fixture::PrintTo;

// The flags are indexed by window, 0 to 3. The tests pass window numbers on the same zero base,
// while the stored texts number the windows from 1.
const TWindowCheck All = {true, true, true, true};
const TWindowCheck None = {false, false, false, false};

// Levels 7 "A\B\C", 9 "a\b\d" (its groups in other case), 10 "Solo", 11
// "čáry\Hrana" (a group with diacritics in other case) and 12 "Nikde\X" (a
// group that does not exist); groups 4 "A", 5 "A\B", 6 "Čáry".
class DspCfg : public DspsLayerWorld
{
protected:
    // Writes the code table first and logs in afterwards, so the configuration built at login
    // already sees the levels and groups. Group 5 is passed before group 4 on purpose: the
    // ascending order checked later cannot come from the order of insertion. A null result means
    // that a code could not be added or that the login failed, so callers wrap the call in
    // ASSERT_TRUE.
    std::shared_ptr<TLayerDsp> LogInWithLevels()
    {
        if (!AddCodes({{7, "A\\B\\C"}, {9, "a\\b\\d"}, {10, "Solo"}, {11, "čáry\\Hrana"}, {12, "Nikde\\X"}},
                      {{5, "A\\B"}, {4, "A"}, {6, "Čáry"}}))
            return nullptr;
        return LogInLayer();
    }
    // Returns a copy, so changing the result does not touch the configuration. An unknown Id gives
    // a node with Id and Parent of -1, which turns a wrong lookup into a failed comparison instead
    // of a read outside the list.
    TPileLevelNode Node(int32_t Id)
    {
        const TPileLevelTree& tree = Cfg()->Rec().Levels;
        const int i = tree.Index(Id);
        return i >= 0 ? tree.Nodes()[i] : TPileLevelNode{-1, QString(), -1, {}, {}};
    }
    // Changes the node's own flag in the live record and leaves its parents and children alone;
    // inheritance is worked out when a level is asked for. The Id must exist in the tree, because
    // the index is used without a check.
    void SetNodeDraw(int32_t Id, int Win, bool Value)
    {
        TPileLevelTree& tree = Cfg()->Rec().Levels;
        tree.Nodes()[tree.Index(Id)].Draw[size_t(Win)] = Value;
    }
    // Stores the count, the ids and the flags as three separate values, so a case can make them
    // disagree. The ids are packed as four little-endian bytes each: 7 becomes 07 00 00 00, and
    // two ids take eight bytes. A flag takes one byte, with zero meaning hidden.
    void WriteStoredActions(int32_t Count, const QList<int32_t>& Ids, const QByteArray& Draws)
    {
        QByteArray ids(Ids.size() * 4, '\0');
        for (int i = 0; i < Ids.size(); ++i)
            qToLittleEndian<int32_t>(Ids[i], ids.data() + i * 4);
        Store->WriteInteger(Section, QStringLiteral("ActionsCount"), Count);
        Store->WriteData(Section, QStringLiteral("ActionsId"), ids.constData(), int(ids.size()));
        Store->WriteData(Section, QStringLiteral("ActionsDraw"), Draws.constData(), int(Draws.size()));
    }
};

// Expects the configuration to load from a store that holds none of its keys. The identification
// flags differ by depth: off for the layer, on for the types, levels and groups. Switching on the
// layer's flag is therefore enough to make its elements identifiable.
TEST_F(DspCfg, AStoreWithoutKeysGivesTheDefaults)
{
    ASSERT_TRUE(LogInWithLevels());
    const auto cfg = Cfg();
    ASSERT_TRUE(cfg);
    const TDspCfgRec& r = cfg->Rec();
    EXPECT_EQ(r.ScaleRange, (TMapScaleRange{0, 8000}));
    EXPECT_EQ(r.Draw, All);
    EXPECT_EQ(r.Ident, None);
    EXPECT_EQ(r.RenderQuality, lrqCommon);
    EXPECT_FALSE(cfg->GetAutoEC());
    EXPECT_EQ(r.Vertices.Draw, None);
    EXPECT_EQ(r.Vertices.ScaleRange, (TMapScaleRange{0, 500}));
    EXPECT_EQ(r.Vertices.Symbol, ptFullCircle);
    EXPECT_EQ(r.Vertices.Size, ps3);
    EXPECT_EQ(r.Vertices.Color, 15);
    EXPECT_EQ(r.Vertices.Opacity, 255);
    const THighLightedCfgRec mono = cfg->MonoStyle()->GetCfg();
    EXPECT_FALSE(mono.Use);
    EXPECT_EQ(mono.OutlineDashStyle, dsSolid);
    EXPECT_EQ(mono.OutlineWidth, (TMapSize{0.2, muPoint}));
    EXPECT_EQ(mono.OutlineColor, 0x80808080u);
    EXPECT_EQ(mono.FillingColor, 0x40808080u);
    for (const TDspCfgType& t : r.Types) {
        EXPECT_EQ(t.Draw, All);
        EXPECT_EQ(t.Ident, All);
    }
    EXPECT_EQ(r.Levels.LevelCount(), 5);
    // Five levels and three groups make eight nodes, while the styles checked below number five,
    // because a group has no style of its own.
    ASSERT_EQ(r.Levels.Nodes().size(), 8);
    for (const TPileLevelNode& n : r.Levels.Nodes()) {
        EXPECT_EQ(n.Draw, All) << n.Id;
        EXPECT_EQ(n.Ident, All) << n.Id;
    }
    ASSERT_EQ(r.LevelStyle.size(), 5);
    const TPileAttr style = cfg->GetLevelStyle(7);
    EXPECT_EQ(style, TLayerDspCfg::LevelStyleDefault());
    EXPECT_EQ(style.LineColor, 8);
    EXPECT_EQ(style.LineWidth, (TMapSize{0.2, muPoint}));
    EXPECT_EQ(style.FillingSize, (TMapSize{6, muPoint}));
    EXPECT_EQ(style.FillingFgOpacity, 64);
    EXPECT_EQ(style.FillingBgOpacity, 0);
}

// A group's node id is 100000 plus its code, so group 4 becomes 100004 and cannot collide with
// level 4. The bare value 100000 as a parent means the top; no node has that id. A level whose
// group is missing from the table hangs directly under the top instead of being dropped.
TEST_F(DspCfg, LevelsThenGroupsAscendingWithParentsFoundWithoutRegardToCase)
{
    ASSERT_TRUE(LogInWithLevels());
    QList<int32_t> ids;
    for (const TPileLevelNode& n : Cfg()->Rec().Levels.Nodes())
        ids << n.Id;
    EXPECT_EQ(ids, (QList<int32_t>{7, 9, 10, 11, 12, 100004, 100005, 100006}));
    EXPECT_EQ(Node(7).Parent, 100005);
    EXPECT_EQ(Node(9).Parent, 100005) << "a\\b matches the group A\\B";
    EXPECT_EQ(Node(11).Parent, 100006) << "čáry matches the group Čáry";
    EXPECT_EQ(Node(12).Parent, 100000) << "no group named Nikde";
    EXPECT_EQ(Node(10).Parent, 100000);
    EXPECT_EQ(Node(100005).Parent, 100004);
    EXPECT_EQ(Node(100004).Parent, 100000);
    // The result is a position in the node list, not the group's code. The five levels take
    // positions 0 to 4 and 100004 takes 5, so 100005 is found at 6.
    EXPECT_EQ(Cfg()->GroupNumber(QStringLiteral("a\\B")), 6);
    EXPECT_EQ(Cfg()->GroupNumber(QStringLiteral("Solo")), -1) << "a level is no group";
}

// One case clears at most one draw flag and then asks for one level, so a failing case points at a
// single step on the way from the level to the top.
struct TFlagCase
{
    const char* Name;
    int32_t Cleared; // the node whose draw flag in window 0 is cleared; 0 none
    int32_t Level;
    bool Window0;
};

class DspCfgFlags : public DspCfg, public testing::WithParamInterface<TFlagCase>
{
};

// Clears one flag and reads the effective value, which is the level's own flag combined with those
// of its groups. For level 7 the path is 7, 100005, 100004, top, and a cleared flag at any of
// these steps hides it in that window.
TEST_P(DspCfgFlags, ALevelIsDrawnOnlyWhenItAndAllItsGroupsAre)
{
    const TFlagCase& c = GetParam();
    ASSERT_TRUE(LogInWithLevels());
    // Zero is no node in this tree, so it has to be skipped before the unchecked lookup in
    // SetNodeDraw.
    if (c.Cleared != 0)
        SetNodeDraw(c.Cleared, 0, false);
    EXPECT_EQ(Cfg()->GetLevelDraw(c.Level, 0), c.Window0);
    EXPECT_TRUE(Cfg()->GetLevelDraw(c.Level, 1)) << "the other window keeps its flags";
    EXPECT_TRUE(Cfg()->GetLevelIdent(c.Level, 0)) << "drawing flags do not hide identification";
}

// Level 9 reaches 100004 through the group matched in other case, so clearing that group hides it
// too. Level 10 hangs directly under the top: clearing 100004 leaves it drawn, and its own flag is
// the one that counts.
INSTANTIATE_TEST_SUITE_P(Cases, DspCfgFlags,
                         testing::Values(TFlagCase{"AllSet", 0, 7, true}, TFlagCase{"OwnCleared", 7, 7, false},
                                         TFlagCase{"SubgroupCleared", 100005, 7, false},
                                         TFlagCase{"TopGroupCleared", 100004, 7, false},
                                         TFlagCase{"OtherCaseTopGroup", 100004, 9, false},
                                         TFlagCase{"UnrelatedGroup", 100006, 7, true},
                                         TFlagCase{"SoloOwnOnly", 100004, 10, true},
                                         TFlagCase{"SoloCleared", 10, 10, false}),
                         CaseName<TFlagCase>);

// Codes absent from the table must be harmless to ask about, since elements in a pile may carry
// such a level. The flags read false and the style falls back to the default one.
TEST_F(DspCfg, AnUnknownLevelIsNeitherDrawnNorIdentifiedAndHasTheDefaultStyle)
{
    ASSERT_TRUE(LogInWithLevels());
    EXPECT_FALSE(Cfg()->GetLevelDraw(4321, 0));
    EXPECT_FALSE(Cfg()->GetLevelIdent(4321, 0));
    // Windows run from 0 to 3, so 9 must be answered with false and not used as an index into the
    // flags.
    EXPECT_FALSE(Cfg()->GetLevelDraw(7, 9)) << "no such window";
    const TPileAttr style = Cfg()->GetLevelStyle(4321);
    EXPECT_EQ(style, TLayerDspCfg::LevelStyleDefault());
    EXPECT_EQ(style.LineColor, 8);
    EXPECT_EQ(style.LineWidth, (TMapSize{0.2, muPoint}));
}

// Checks that the walk up the parents ends even when it can't reach the top. From level 7 it would
// go 100005, 100004, 100005 and so on. The answer has to be false although the flags on the way
// are all set.
TEST_F(DspCfg, GroupsThatHoldEachOtherNeverReachTheTopAndHideTheirLevels)
{
    ASSERT_TRUE(LogInWithLevels());
    // Level 7 "A\B\C" sits in 100005 "A\B", which sits in 100004 "A"; made
    // to sit in 100005 again, A never reaches the top.
    TPileLevelTree& tree = Cfg()->Rec().Levels;
    // The parent is overwritten in the live tree, because the paths of a code table cannot express
    // a circle: a group's path is longer than that of the group holding it.
    tree.Nodes()[tree.Index(100004)].Parent = 100005;
    EXPECT_FALSE(Cfg()->GetLevelDraw(7, 0));
    EXPECT_FALSE(Cfg()->GetLevelIdent(7, 1));
    EXPECT_FALSE(Cfg()->GetLevelDraw(9, 0)) << "the same groups in other case";
    EXPECT_TRUE(Cfg()->GetLevelDraw(10, 0)) << "a level outside the circle";
    EXPECT_TRUE(Cfg()->GetLevelDraw(11, 0));
}

// An entry is a six-digit node id and four characters, one per window: the window's number from 1
// if the flag is set, otherwise 0. Clearing window 1 of group 100004 turns 1234 into 1034, and
// clearing window 3 of the texts gives 1230. Stored settings depend on this form, so changing it
// would make them unreadable.
TEST_F(DspCfg, TheFlagTextsHoldOneEntryPerLevelAndGroupWithSixDigitKeys)
{
    ASSERT_TRUE(LogInWithLevels());
    SetNodeDraw(100004, 1, false);
    Cfg()->Rec().Types[ptText].Ident[3] = false;
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    Cfg()->SaveConfiguration(out, Section);
    EXPECT_EQ(out->ReadString(Section + QStringLiteral("\\Levels"), QStringLiteral("Draw"), QString()),
              QStringLiteral("0,000007=1234,000009=1234,000010=1234,000011=1234,000012=1234,100004=1034,"
                             "100005=1234,100006=1234"));
    EXPECT_EQ(out->ReadString(Section + QStringLiteral("\\Types"), QStringLiteral("Ident"), QString()),
              QStringLiteral("0,000000=1234,000001=1234,000002=1230"));
    // The default of -1 tells a missing key from a stored zero; without actions the count is still
    // written.
    EXPECT_EQ(out->ReadInteger(Section, QStringLiteral("ActionsCount"), -1), 0);
}

// Gives the settings values that differ from their defaults, saves them and loads them into a
// second configuration. A setting forgotten in saving or loading then comes back as its default
// and fails the comparison.
TEST_F(DspCfg, SavingAndLoadingGivesEverySettingBack)
{
    ASSERT_TRUE(AddAction(4, u("EC4"), u("Čtyři")));
    ASSERT_TRUE(AddAction(7, u("EC7"), u("Sedm")));
    ASSERT_TRUE(LogInWithLevels());
    TDspCfgRec& r = Cfg()->Rec();
    r.ScaleRange = {100, 2500};
    r.Draw = {true, false, true, false};
    r.Ident = {false, true, false, true};
    r.RenderQuality = lrqBest;
    r.AutoEC = true;
    r.Vertices = {{false, false, true, true}, {10, 300}, ptStar, ps11, 42, 128};
    r.Types[ptDraw] = {{true, true, false, false}, {false, false, false, true}};
    SetNodeDraw(100005, 2, false);
    // Styles are kept in the order of the levels, and levels come first in the tree, so position 1
    // is level 9. That is why the loaded style is asked for below by the number 9.
    r.LevelStyle[1].LineColor = 77;
    r.LevelStyle[1].TextZoom = 2.5f;
    Cfg()->SetActionDraw(7, false);
    Cfg()->MonoStyle()->SetUse(true);
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    Cfg()->SaveConfiguration(out, Section);

    // A new object is needed here: loading back into the configuration that was saved would also
    // succeed if loading did nothing.
    const auto fresh = TLayerConfig::Create<TLayerDspCfg>();
    fresh->LoadConfiguration(out, Section);
    const TDspCfgRec& f = fresh->Rec();
    EXPECT_EQ(f.ScaleRange, r.ScaleRange);
    EXPECT_EQ(f.Draw, r.Draw);
    EXPECT_EQ(f.Ident, r.Ident);
    EXPECT_EQ(f.RenderQuality, lrqBest);
    EXPECT_TRUE(fresh->GetAutoEC());
    EXPECT_EQ(f.Vertices, r.Vertices);
    EXPECT_EQ(f.Types[ptDraw].Draw, r.Types[ptDraw].Draw);
    EXPECT_EQ(f.Types[ptDraw].Ident, r.Types[ptDraw].Ident);
    EXPECT_EQ(f.Levels.Nodes()[f.Levels.Index(100005)].Draw, (TWindowCheck{true, true, false, true}));
    EXPECT_EQ(fresh->GetLevelStyle(9), r.LevelStyle[1]);
    EXPECT_EQ(f.ActionsId, (QList<int32_t>{4, 7}));
    EXPECT_EQ(f.ActionsDraw, (QList<bool>{true, false}));
    EXPECT_TRUE(fresh->MonoStyle()->GetUse());
}

// Describes stored lists that may contradict each other. A negative Count means that none of the
// three values is written, which differs from a stored count of zero.
struct TActionsCase
{
    const char* Name;
    int32_t Count;
    QList<int32_t> Ids;
    QByteArray Draws;
    QList<bool> Expected; // of the actions 4 and 7
};

class DspCfgActions : public DspCfg, public testing::WithParamInterface<TActionsCase>
{
};

// The list of ids comes from the action table, so it is 4 and 7 whatever is stored; the store
// contributes flags alone. The values must be written before the login, when the configuration
// reads them.
TEST_P(DspCfgActions, TheDrawnFlagsComeFromTheStoredListsAndDefaultToDrawn)
{
    const TActionsCase& c = GetParam();
    ASSERT_TRUE(AddAction(4, u("EC4"), u("Čtyři")));
    ASSERT_TRUE(AddAction(7, u("EC7"), u("Sedm")));
    if (c.Count >= 0)
        WriteStoredActions(c.Count, c.Ids, c.Draws);
    ASSERT_TRUE(LogInWithLevels());
    EXPECT_EQ(Cfg()->Rec().ActionsId, (QList<int32_t>{4, 7}));
    EXPECT_EQ(Cfg()->GetActionDraw(4), c.Expected[0]);
    EXPECT_EQ(Cfg()->GetActionDraw(7), c.Expected[1]);
    // The number of drawn actions has to agree with the individual flags, so it is derived from
    // the expected ones.
    EXPECT_EQ(Cfg()->ActionDrawCount(), int32_t(c.Expected.count(true)));
}

// Stored lists shorter than the count are ignored as a whole: a count of 5 needs twenty bytes of
// ids, and eight leave both actions drawn. In the case with ids 3 and 7, action 3 no longer exists
// and 7 takes its zero flag, while 4 is not stored and stays drawn. The lookup relies on ascending
// ids, so 9, 7, 4 hides nothing. The explicit length of the byte array keeps the zero byte that
// would otherwise end the literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, DspCfgActions,
    testing::Values(TActionsCase{"NothingStored", -1, {}, {}, {true, true}},
                    TActionsCase{"CountZero", 0, {4}, QByteArray(1, '\0'), {true, true}},
                    TActionsCase{"FourHidden", 1, {4}, QByteArray(1, '\0'), {false, true}},
                    TActionsCase{"GoneActionIgnored", 2, {3, 7}, QByteArray("\x01\x00", 2), {true, false}},
                    TActionsCase{"IdsShorterThanCount", 2, {4}, QByteArray(2, '\0'), {true, true}},
                    TActionsCase{"FiveCountedEightBytes", 5, {4, 7}, QByteArray(5, '\0'), {true, true}},
                    TActionsCase{"FlagsShorterThanCount", 2, {4, 7}, QByteArray(1, '\0'), {true, true}},
                    TActionsCase{"NotAscendingFindsNothing", 3, {9, 7, 4}, QByteArray(3, '\0'), {true, true}}),
    CaseName<TActionsCase>);

// Setting a flag does not add an action to the list: 99 still reads not drawn afterwards and the
// ids stay as they were. New actions enter through a reload.
TEST_F(DspCfg, AnActionNotListedReadsNotDrawnAndCannotBeSet)
{
    ASSERT_TRUE(AddAction(4, u("EC4"), u("Čtyři")));
    ASSERT_TRUE(LogInWithLevels());
    EXPECT_FALSE(Cfg()->GetActionDraw(99));
    Cfg()->SetActionDraw(99, true);
    EXPECT_FALSE(Cfg()->GetActionDraw(99));
    EXPECT_EQ(Cfg()->Rec().ActionsId, QList<int32_t>{4});
    Cfg()->SetActionDraw(4, false);
    EXPECT_FALSE(Cfg()->GetActionDraw(4));
    EXPECT_EQ(Cfg()->ActionDrawCount(), 0);
}

// The reload has to match old flags to actions by id, not by position. Before it the ids are 4 and
// 7 with flags false and true; then 9 is added and 7 deleted. Afterwards 4 keeps false, and 9
// starts as drawn because it is new.
TEST_F(DspCfg, ReloadingTheLayerFollowsNewActionsAndCodesAndKeepsTheOtherSettings)
{
    ASSERT_TRUE(AddAction(4, u("EC4"), u("Čtyři")));
    ASSERT_TRUE(AddAction(7, u("EC7"), u("Sedm")));
    const auto layer = LogInWithLevels();
    ASSERT_TRUE(layer);
    Cfg()->SetActionDraw(4, false);
    Cfg()->Rec().ScaleRange = {0, 2000};
    // The tree is rebuilt from the code table during the reload, so this flag survives only if it
    // is carried over to the new node of level 10.
    SetNodeDraw(10, 0, false);
    ASSERT_TRUE(AddAction(9, u("EC9"), u("Devět")));
    {
        // The action table is opened apart from the layer and closed again before the reload, so
        // the layer reads the table with the record already gone.
        const IDspsDatFilePtr dat = OpenDat();
        ASSERT_TRUE(dat);
        ASSERT_TRUE(dat->RecordDelete(7));
        dat->Close();
    }
    ASSERT_TRUE(AddCodes({{13, "A\\Nová"}}, {}));
    layer->ReloadInfo();
    EXPECT_EQ(Cfg()->Rec().ActionsId, (QList<int32_t>{4, 9}));
    EXPECT_EQ(Cfg()->Rec().ActionsDraw, (QList<bool>{false, true}));
    EXPECT_EQ(Cfg()->Rec().ScaleRange, (TMapScaleRange{0, 2000}));
    EXPECT_FALSE(Cfg()->GetLevelDraw(10, 0));
    EXPECT_EQ(Node(13).Parent, 100004);
    EXPECT_EQ(Cfg()->LevelName(13, QString(), QStringLiteral("\\"), false, true), u("A\\Nová"));
}

// Loads a configuration directly, without a login, while the code table's name belongs to a table
// with the layout of the action table. The failure must be shown to the user, and the
// configuration must stay usable: levels read as not drawn and names fall back to the given
// default.
TEST_F(DspCfg, ACodeTableThatCannotBeOpenedShowsTheErrorAndLeavesTheTreeEmpty)
{
    // A table of another kind under the code table's name.
    {
        TIdaError error;
        const IDspsDatFilePtr wrong = TDspsDatFile::Open(Db, dspstables::CodeTable, error, true);
        ASSERT_TRUE(wrong);
        wrong->Close();
    }
    // Has to exist before the load, so that the message shown during loading lands in its list.
    TShownMessages shown;
    const auto cfg = TLayerConfig::Create<TLayerDspCfg>();
    cfg->LoadConfiguration(Store, Section);
    ASSERT_FALSE(shown.Texts.isEmpty());
    EXPECT_TRUE(shown.Texts.join(u'\n').contains(dspstables::CodeTable)) << shown.Texts.join(u'\n').toStdString();
    EXPECT_TRUE(cfg->Rec().Levels.Nodes().isEmpty());
    EXPECT_FALSE(cfg->GetLevelDraw(7, 0));
    EXPECT_EQ(cfg->LevelName(7, u("???"), QStringLiteral("\\"), true, true), u("???"));
}

// Expected holds the whole text, so a case also fixes the order of number, groups and name, and
// the spaces between them.
struct TNameCase
{
    const char* Name;
    uint16_t Level;
    bool WithNumber;
    bool LongName;
    const char* Separator;
    const char* Expected;
};

class DspCfgLevelName : public DspCfg, public testing::WithParamInterface<TNameCase>
{
};

// Takes the separator from the case because it replaces the backslash between a group and a level.
// With a number, a long name and " / ", level 1234 stored as "G\Level" reads "1 234 G / Level";
// the short form drops the group.
TEST_P(DspCfgLevelName, NamesALevel)
{
    const TNameCase& c = GetParam();
    ASSERT_TRUE(AddCodes({{1234, "G\\Level"}, {5, "Plain"}}, {{1, "G"}}));
    ASSERT_TRUE(LogInLayer());
    EXPECT_EQ(Cfg()->LevelName(c.Level, u("dflt"), u(c.Separator), c.WithNumber, c.LongName), u(c.Expected));
}

// The number is grouped by thousands, so 1234 is written "1 234". For an unknown level the default
// is returned bare, although that case asks for a number and a long name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DspCfgLevelName,
    testing::Values(TNameCase{"NumberShort", 1234, true, false, " / ", "1 234 Level"},
                    TNameCase{"NumberLongSlash", 1234, true, true, " / ", "1 234 G / Level"},
                    TNameCase{"LongBackslash", 1234, false, true, "\\", "G\\Level"},
                    TNameCase{"ShortPlain", 5, false, false, "\\", "Plain"},
                    TNameCase{"UnknownIsTheDefault", 4321, true, true, "\\", "dflt"}),
    CaseName<TNameCase>);

// Groups G1 (1) and G2 (2); levels 5 "G2\x", 3 "G1\y", 1 "z", all in the pile.
class DspCfgOrder : public DspCfg
{
protected:
    // An ASSERT failing in the base SetUp leaves just that function, so the failure has to be
    // looked up here before the tables are used. The pile is written before the login and has an
    // area, lines and a text, which gives the layer the three kinds 1, 2 and 5.
    void SetUp() override
    {
        DspCfg::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AddCodes({{5, "G2\\x"}, {3, "G1\\y"}, {1, "z"}}, {{1, "G1"}, {2, "G2"}}));
        ASSERT_TRUE(WritePile({Line(1, 5, 110, 120), Area(1, 3), Line(1, 1, 130, 140), Text(1, 5, {150, 150})}));
        ASSERT_TRUE(LogInLayer());
    }
};

// Level 3 comes first through group 1 and level 5 follows through group 2, although 5 is the
// higher code; level 1 has no group and ends the list. Identification reverses this, so what was
// drawn last, and lies on top, is tried first. Hiding group 2 takes out level 5 in that window
// alone.
TEST_F(DspCfgOrder, SubgroupsComeFirstGroupsByCodeAndIdentificationRunsBackwards)
{
    EXPECT_EQ(Cfg()->GetLevelDrawSequence(0), (QList<uint16_t>{3, 5, 1}));
    EXPECT_EQ(Cfg()->GetLevelIdentSequence(0), (QList<uint16_t>{1, 5, 3}));
    SetNodeDraw(100002, 0, false);
    EXPECT_EQ(Cfg()->GetLevelDrawSequence(0), (QList<uint16_t>{3, 1})) << "hidden with its group";
    EXPECT_EQ(Cfg()->GetLevelDrawSequence(1), (QList<uint16_t>{3, 5, 1}));
}

// Kind 1 follows the flags of ptFill and kind 2 those of ptDraw. Switching off drawing of ptDraw
// in window 0 leaves 1 and 5; switching off identification of ptFill leaves 5 and 2, again in
// reverse. Window 1 keeps the full list.
TEST_F(DspCfgOrder, KindsFollowTheLayerAndTheirTypesFlags)
{
    const auto layer = std::dynamic_pointer_cast<TLayerDsp>(Mgr->GetDsp());
    ASSERT_EQ(layer->Kinds(), (QList<uint8_t>{1, 2, 5}));
    Cfg()->Rec().Types[ptDraw].Draw[0] = false;
    Cfg()->Rec().Types[ptFill].Ident[0] = false;
    EXPECT_EQ(Cfg()->GetKindDrawSequence(0), (QList<uint8_t>{1, 5}));
    EXPECT_EQ(Cfg()->GetKindIdentSequence(0), (QList<uint8_t>{5, 2}));
    EXPECT_EQ(Cfg()->GetKindDrawSequence(1), (QList<uint8_t>{1, 2, 5}));
}

// The pages are compared by position, so their order is part of what is checked. Sections and
// descriptions of the subpages extend those of the main page, and the captions are independent
// texts.
TEST_F(DspCfg, RegistrationPutsTheSixPagesWhereTheEditorFindsThem)
{
    ASSERT_TRUE(LogInWithLevels());
    const auto reg = std::make_shared<TCfgRegRecorder>();
    Cfg()->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\DSPS"));
    struct TPage
    {
        const char* Section;
        const char* Description;
        const char* Caption;
    };
    const QList<TPage> pages = {
        {"Layers\\DSP", "Mapové vrstvy\\DSPS", "DSPS"},
        {"Layers\\DSP\\Vertices", "Mapové vrstvy\\DSPS\\Vrcholy", "Zvýraznění vrcholů"},
        {"Layers\\DSP\\Monostyle", "Mapové vrstvy\\DSPS\\Jednotný styl", "Atributy jednotného stylu"},
        {"Layers\\DSP\\Levels", "Mapové vrstvy\\DSPS\\Vrstvy", "Nastavení vrstev"},
        {"Layers\\DSP\\Types", "Mapové vrstvy\\DSPS\\Prvky", "Nastavení prvků"},
        {"Layers\\DSP\\LevelStyle", "Mapové vrstvy\\DSPS\\Atributy vrstev", "Styl kresby vrstev"}};
    // The recorder hands out a copy of its list: one copy for the whole loop.
    const QList<TRegisterFrame> frames = reg->GetRegFrames();
    // Stops the test on a different number of pages, as the loop below indexes both lists with the
    // same counter.
    ASSERT_EQ(frames.size(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        const TRegisterFrame& f = frames[i];
        EXPECT_EQ(f.Section, u(pages[i].Section)) << i;
        EXPECT_EQ(f.Description, u(pages[i].Description)) << i;
        EXPECT_EQ(f.Caption, u(pages[i].Caption)) << i;
    }
}

// The layer display branch with the pile present.
class DspCfgBranch : public DspCfg
{
protected:
    // Builds the branch under a fresh root and returns the layer's item. It gives null unless
    // exactly one item was added, so an extra or missing item fails in the caller's ASSERT.
    IldItemPtr Branch()
    {
        const IldItemPtr root = TldItem::CreateRoot();
        Cfg()->WDADefine(root);
        return root->ItemCount() == 1 ? root->Items(0) : nullptr;
    }
    // Accepts a null item and then returns null. Calls can therefore be nested along a path, and
    // one check at the end covers every step of it.
    static IldItemPtr Child(const IldItemPtr& Item, const QString& Text)
    {
        for (int i = 0; Item && i < Item->ItemCount(); ++i)
            if (Item->Items(i)->Text() == Text)
                return Item->Items(i);
        return nullptr;
    }
    // A null item gives an empty list, so a missing branch shows up as a difference in texts and
    // not as a crash.
    static QStringList Texts(const IldItemPtr& Item)
    {
        QStringList texts;
        for (int i = 0; Item && i < Item->ItemCount(); ++i)
            texts << Item->Items(i)->Text();
        return texts;
    }
};

// Groups are listed before levels at each depth, so "10 Solo" follows "Nikde" although 10 is less
// than 12. Level 1234 is given no group in its own call and still lands under A, which
// LogInWithLevels adds before the configuration is built.
TEST_F(DspCfgBranch, TheTreeShowsGroupsBeforeLevelsWithNumberedLevelTexts)
{
    ASSERT_TRUE(WritePile({Line(1, 7, 110, 120)}));
    ASSERT_TRUE(AddCodes({{1234, "A\\Velká"}}, {}));
    ASSERT_TRUE(LogInWithLevels());
    const IldItemPtr layer = Branch();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer"));
    EXPECT_EQ(layer->Text(), QStringLiteral("DSPS"));
    EXPECT_EQ(layer->Tag().toString(), QStringLiteral("DSP"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    EXPECT_TRUE(layer->DrawVisible());
    EXPECT_TRUE(layer->IdentVisible());
    EXPECT_EQ(Texts(layer), (QStringList{u("Vrcholy"), u("Vrstvy"), u("Druh prvku")}));
    EXPECT_TRUE(Child(layer, u("Vrcholy"))->DrawVisible());
    EXPECT_FALSE(Child(layer, u("Vrcholy"))->IdentVisible());
    const IldItemPtr levels = Child(layer, u("Vrstvy"));
    // The group keeps the text its first level gave the segment.
    EXPECT_EQ(Texts(levels), (QStringList{u("A"), u("čáry"), u("Nikde"), u("10 Solo")}));
    // The item shows the level's spelling, but its tag is the node id of the group "Čáry". Flags
    // are reached through the tag, so the difference in case does no harm.
    EXPECT_EQ(Child(levels, u("čáry"))->Tag().toInt(), 100006);
    const IldItemPtr a = Child(levels, u("A"));
    EXPECT_EQ(a->Tag().toInt(), 100004);
    EXPECT_EQ(Texts(a), (QStringList{u("B"), u("1 234 Velká")}));
    const IldItemPtr b = Child(a, u("B"));
    EXPECT_EQ(Texts(b), (QStringList{u("7 C"), u("9 d")})) << "a\\b\\d lands under A\\B";
    EXPECT_EQ(Texts(Child(levels, u("Nikde"))), QStringList{u("12 X")});
    EXPECT_FALSE(Child(levels, u("Nikde"))->DrawVisible()) << "a segment of no entry has no switches";
    EXPECT_EQ(Texts(Child(layer, u("Druh prvku"))), (QStringList{u("Výplň"), u("Obrys"), u("Popis")}));
}

// The layer's item has to remain even when there is nothing to switch, so the branch still has one
// item.
TEST_F(DspCfgBranch, WithoutThePileTheLayerItemHasNoSwitchesAndNoChildren)
{
    const auto dsp = LogInWithLevels();
    ASSERT_TRUE(dsp);
    // A layer whose pile could not be attached.
    dsp->Deactivate();
    ASSERT_FALSE(dsp->ExistsObjFile());
    const IldItemPtr layer = Branch();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->DrawVisible());
    EXPECT_FALSE(layer->IdentVisible());
    EXPECT_EQ(layer->ItemCount(), 0);
}

// Writes values through the display items and reads them back from the configuration, which shows
// that an item's tag and place lead to the right flag. The window number matters as well: clearing
// window 2 of level 7 leaves window 1 set.
TEST_F(DspCfgBranch, TheSwitchesReadAndWriteTheFlagsOfTheirItems)
{
    ASSERT_TRUE(WritePile({Line(1, 7, 110, 120)}));
    ASSERT_TRUE(LogInWithLevels());
    const IldItemPtr layer = Branch();
    ASSERT_TRUE(layer);
    const IldItemPtr c = Child(Child(Child(Child(layer, u("Vrstvy")), u("A")), u("B")), u("7 C"));
    ASSERT_TRUE(c);
    EXPECT_TRUE(Cfg()->WDALoadValue(atDraw, c, 2));
    Cfg()->WDASaveValue(atDraw, c, 2, false);
    EXPECT_FALSE(Cfg()->GetLevelDraw(7, 2));
    EXPECT_TRUE(Cfg()->GetLevelDraw(7, 1));
    Cfg()->WDASaveValue(atIdent, layer, 1, true);
    EXPECT_TRUE(Cfg()->GetIdent(1));
    const IldItemPtr vertex = Child(layer, u("Vrcholy"));
    // The write is accepted without an error and has no effect, as the read below confirms.
    Cfg()->WDASaveValue(atIdent, vertex, 0, true);
    EXPECT_FALSE(Cfg()->WDALoadValue(atIdent, vertex, 0)) << "vertices have no identification";
    Cfg()->WDASaveValue(atDraw, vertex, 0, true);
    EXPECT_TRUE(Cfg()->GetVertices().Draw[0]);
    const IldItemPtr outline = Child(Child(layer, u("Druh prvku")), u("Obrys"));
    Cfg()->WDASaveValue(atIdent, outline, 3, false);
    EXPECT_FALSE(Cfg()->GetTypeIdent(ptDraw, 3));
    // An attribute that the items do not support reads as false.
    EXPECT_FALSE(Cfg()->WDALoadValue(atActive, layer, 0));
}

} // namespace layerdspcfgtest

namespace layerdspcfgtest {

// A recorded line ends with the current value, so the defaults can be read off. For a combo this
// is a zero-based index: symbol 7 is the eighth text, "kolečko", and size 1 is the second, "3",
// which agree with ptFullCircle and ps3.
TEST_F(DspCfg, TheMainAndVerticesPagesDeclareTheirRows)
{
    ASSERT_TRUE(LogInWithLevels());
    Cfg()->RegisterConfiguration(std::make_shared<TCfgRegRecorder>(), Section, u("Mapové vrstvy\\DSPS"));
    TCfgRecordingFrame main;
    Cfg()->ConfigurationActivated(main);
    EXPECT_EQ(main.Lines,
              (QStringList{u("WindowCheck 0,0 | Draw | Zobrazovat |  | true"),
                           u("WindowCheck 0,1 | Ident | Identifikovat |  | false"),
                           u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ") +
                               ScaleRangeToStr(TMapScaleRange{0, 8000}),
                           u("Combo 2,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w100 | 0"),
                           u("Check 3,0 | AutoEC | Automaticky doplňovat ev.číslo | Automaticky doplňovat "
                             "evidenční číslo číslem akce | false")}));
    TCfgRecordingFrame vertices;
    Cfg()->VerticesActivated(vertices);
    // Guards the indexed reads below, which need all six rows.
    ASSERT_EQ(vertices.Lines.size(), 6);
    EXPECT_EQ(vertices.Lines[0], u("WindowCheck 0,0 | Draw | Zvýrazňovat vrcholy |  | false"));
    EXPECT_EQ(vertices.Lines[1],
              u("ScaleRange 1,0 | ScaleRange | Rozsah |  | ") + ScaleRangeToStr(TMapScaleRange{0, 500}));
    EXPECT_EQ(vertices.Lines[2],
              u("Combo 2,0 | Symbol | Symbol |  | čtverec/kostka/křížek/hvězda/kosočtverec/diamant/kruh/kolečko | w120 | 7"));
    EXPECT_EQ(vertices.Lines[3], u("Combo 3,0 | Size | Velikost |  | 1/3/5/7/9/11/13/15/17/19 | w120 | 1"));
    EXPECT_TRUE(vertices.Lines[4].startsWith(u("PaletteColor 4,0 | Color | Barva |  | "))) << vertices.Lines[4].toStdString();
    EXPECT_TRUE(vertices.Lines[4].endsWith(u(" | 15")));
    EXPECT_EQ(vertices.Lines[5], u("Opacity 4,1 | Opacity | Krytí |  | 255"));
}

// Within G1 the subgroup is exhausted first, giving 21, and then the group's own levels follow by
// code, 3 and 20. G2 adds 5 and the level without a group, 1, ends the list. The reload is needed
// because the codes and elements are added after the login.
TEST_F(DspCfgOrder, ALevelOfASubgroupComesBeforeItsGroupsOwnLevels)
{
    ASSERT_TRUE(AddCodes({{20, "G1\\own"}, {21, "G1\\Sub\\deep"}}, {{3, "G1\\Sub"}}));
    ASSERT_TRUE(WritePile({Line(1, 20, 110, 120), Line(1, 21, 130, 140)}));
    const auto layer = std::dynamic_pointer_cast<TLayerDsp>(Mgr->GetDsp());
    layer->ReloadInfo();
    EXPECT_EQ(Cfg()->GetLevelDrawSequence(0), (QList<uint16_t>{21, 3, 20, 5, 1}));
}

} // namespace layerdspcfgtest
