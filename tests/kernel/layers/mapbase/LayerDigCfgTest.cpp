// The map base's configuration over a real store and the real layer: the
// defaults, saving and loading with the exact window-flag texts, group
// inheritance, the drawing and identification sequences, level names and
// following the attached files.
#include "MapBaseFixture.h"

#include "kernel/layers/LayerCfgBase.h"
#include "support/LogCapture.h"

#include <algorithm>

namespace layerdigcfgtest {

using namespace mapbasetest;
using mapbasetest::PrintTo;

class LayerDigCfg : public MapBaseTest
{
protected:
    // Levels 2 "Y", 5 "A\X", 7 "A\B\Z" and 12 "Silnice\Dálnice"; groups 1
    // "A", 2 "A\B", 3 "Silnice"; one file with all of them.
    std::shared_ptr<TLayerDIG> LogInWithLevels()
    {
        // The codes are written out of order, 7, 2, 12, 5, and the groups too, so any order seen
        // later comes from the layer. A failed write gives null, which callers must assert before
        // they use the configuration.
        if (!AddCodes({{7, "A\\B\\Z"}, {2, "Y"}, {12, "Silnice\\Dálnice"}, {5, "A\\X"}},
                      {{2, "A\\B"}, {1, "A"}, {3, "Silnice"}}) ||
            !AddRows({Row(u("Mapa"), 5, true, u("PLT"), u("2;5;7;12"))}))
            return nullptr;
        return LogIn();
    }
};

// The store holds no keys for the layer, so each value read here comes from the built-in defaults.
TEST_F(LayerDigCfg, AStoreWithoutKeysGivesTheDefaults)
{
    ASSERT_TRUE(LogInWithLevels());
    const auto cfg = Cfg();
    const TDigCfgRec& r = cfg->Rec();
    EXPECT_EQ(r.ScaleRange, (TMapScaleRange{0, 8000}));
    EXPECT_EQ(r.Draw, layercfg::AllWindows);
    // Identification is off for the layer as a whole, although types, files and levels below all
    // allow it. A test that wants to identify something has to switch on the layer's own flag
    // first.
    EXPECT_EQ(r.Ident, (TWindowCheck{false, false, false, false}));
    EXPECT_EQ(r.Vertices.Draw, (TWindowCheck{false, false, false, false}));
    EXPECT_EQ(r.Vertices.ScaleRange, (TMapScaleRange{0, 500}));
    EXPECT_EQ(r.Vertices.Symbol, ptFullCircle);
    EXPECT_EQ(r.Vertices.Size, ps3);
    EXPECT_EQ(r.Vertices.Color, 15);
    EXPECT_EQ(r.Vertices.Opacity, 255);
    EXPECT_EQ(r.RenderQuality, lrqCommon);
    const THighLightedCfgRec mono = cfg->MonoStyle()->GetCfg();
    EXPECT_FALSE(mono.Use);
    EXPECT_EQ(mono.OutlineDashStyle, dsSolid);
    EXPECT_EQ(mono.OutlineWidth, (TMapSize{0.2, muPoint}));
    // The top byte is the opacity: 0x80 gives a half-transparent grey outline, and 0x40 below a
    // fainter filling of the same grey.
    EXPECT_EQ(mono.OutlineColor, 0x80808080u);
    EXPECT_EQ(mono.FillingColor, 0x40808080u);
    for (const TDigCfgType& t : r.Types) {
        EXPECT_EQ(t.Draw, layercfg::AllWindows);
        EXPECT_EQ(t.Ident, layercfg::AllWindows);
    }
    ASSERT_EQ(r.Files.size(), 1);
    EXPECT_EQ(r.Files[0].Draw, layercfg::AllWindows);
    EXPECT_EQ(r.Files[0].Ident, layercfg::AllWindows);
    ASSERT_EQ(r.Levels.LevelCount(), 4);
    // Levels and groups share one list: four levels and three groups make 7, while LevelCount
    // counts the levels only.
    ASSERT_EQ(r.Levels.size(), 7);
    for (const TDigCfgLevel& l : r.Levels)
        EXPECT_EQ(l.Draw, layercfg::AllWindows) << l.Id;
    const TPileAttr style = cfg->GetLevelStyle(5);
    // The comparison with the default function alone would pass if both were wrong together, so
    // the single values are checked as well.
    EXPECT_EQ(style, TLayerDigCfg::LevelStyleDefault());
    EXPECT_EQ(style.LineWidth, (TMapSize{0.2, muPoint}));
    EXPECT_EQ(style.LineColor, 8);
    EXPECT_FALSE(style.FillingUse);
    EXPECT_EQ(style.FillingFgOpacity, 64);
    EXPECT_FLOAT_EQ(style.TextZoom, 1.0f);
}

TEST_F(LayerDigCfg, LevelsAreOrderedByNumberThenGroupsWithTheirParents)
{
    ASSERT_TRUE(LogInWithLevels());
    QList<int32_t> ids, parents;
    for (const TDigCfgLevel& l : Cfg()->Rec().Levels) {
        ids << l.Id;
        parents << l.Parent;
    }
    // A group is kept under its code plus 100000, so group 1 becomes 100001 and cannot collide
    // with level 1. Levels come first, by number, and the groups follow.
    EXPECT_EQ(ids, (QList<int32_t>{2, 5, 7, 12, 100001, 100002, 100003}));
    // 100000 is the top of the tree. Level 7 "A\B\Z" lies in 100002 "A\B", which lies in 100001
    // "A", which lies at the top; level 2 "Y" has no group and lies there directly.
    EXPECT_EQ(parents, (QList<int32_t>{100000, 100001, 100002, 100003, 100000, 100001, 100000}));
}

TEST_F(LayerDigCfg, SavingAndLoadingGivesEveryValueBack)
{
    ASSERT_TRUE(LogInWithLevels());
    const auto cfg = Cfg();
    // A reference into the live configuration: the assignments below change what SaveConfiguration
    // writes.
    TDigCfgRec& r = cfg->Rec();
    r.ScaleRange = {100, 25000};
    r.Draw = {true, false, true, false};
    r.Ident = {false, true, false, true};
    r.Vertices = {{false, false, true, false}, {10, 2000}, ptStar, ps11, 42, 99};
    r.RenderQuality = lrqBest;
    r.Files[0].Ident = {true, false, false, false};
    r.Types[ptText].Draw = {false, true, true, true};
    r.Levels[1].Draw = {true, true, false, true};
    // Index 5 is the group 100002, since the four levels take the indexes 0 to 3. A group's flags
    // have to survive saving just like those of a level.
    r.Levels[5].Ident = {false, false, false, true};
    r.LevelStyle[2].LineColor = 33;
    r.LevelStyle[2].FillingUse = true;
    r.LevelStyle[2].TextZoom = 2.5f;
    THighLightedCfgRec mono = cfg->MonoStyle()->GetCfg();
    mono.Use = true;
    mono.OutlineColor = 0xFF0000FFu;
    cfg->MonoStyle()->SetCfg(mono);
    // This must be a copy. The record behind r is overwritten with the defaults below, and a
    // reference would then compare the loaded values with themselves.
    const TDigCfgRec saved = r;

    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    // Wiped before loading, so that a value which was not stored cannot pass by being left over
    // from before.
    cfg->Rec() = TLayerDigCfg::Defaults();
    // The uniform style is kept outside the record, so replacing the record does not reset it.
    cfg->MonoStyle()->SetCfg(TLayerDigCfg::MonoStyleDefault());
    cfg->LoadConfiguration(store, Section);
    const TDigCfgRec& back = cfg->Rec();
    EXPECT_EQ(back.ScaleRange, saved.ScaleRange);
    EXPECT_EQ(back.Draw, saved.Draw);
    EXPECT_EQ(back.Ident, saved.Ident);
    EXPECT_EQ(back.Vertices, saved.Vertices);
    EXPECT_EQ(back.RenderQuality, saved.RenderQuality);
    EXPECT_EQ(back.Files[0].Ident, saved.Files[0].Ident);
    EXPECT_EQ(back.Types[ptText].Draw, saved.Types[ptText].Draw);
    EXPECT_EQ(back.Levels[1].Draw, saved.Levels[1].Draw);
    EXPECT_EQ(back.Levels[5].Ident, saved.Levels[5].Ident);
    // The whole list is compared, so a change that slipped from level 7, at index 2, to another
    // level would show.
    EXPECT_EQ(back.LevelStyle, saved.LevelStyle);
    EXPECT_EQ(cfg->MonoStyle()->GetCfg(), mono);
}

TEST_F(LayerDigCfg, TheWindowFlagTextsAreWrittenExactly)
{
    ASSERT_TRUE(AddCodes({{12, "Silnice"}}, {}));
    ASSERT_TRUE(LogIn());
    const auto cfg = Cfg();
    ASSERT_EQ(cfg->Rec().Levels.size(), 1);
    cfg->Rec().Levels[0].Draw = {true, false, true, false};
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    // Each window writes its own number, counted from 1, or 0 if it is off: true, false, true,
    // false gives 1030 and all four on gives 1234. The level stands before it, padded to six
    // digits.
    EXPECT_EQ(store->ReadString(Section + u("\\Levels"), u("Draw"), QString()), u("0,000012=1030"));
    EXPECT_EQ(store->ReadString(Section + u("\\Levels"), u("Ident"), QString()), u("0,000012=1234"));
    // The types are keyed in the same way, by their index from 0 to 2.
    EXPECT_EQ(store->ReadString(Section + u("\\Types"), u("Draw"), QString()),
              u("0,000000=1234,000001=1234,000002=1234"));
    // No file row was added, so the text ends after its leading part, with no entry.
    EXPECT_EQ(store->ReadString(Section + u("\\Files"), u("Draw"), QString()), u("0"));
}

TEST_F(LayerDigCfg, AStoredFlagTextSetsItsWindowsAndAMalformedOneIsLoggedAndTakesTheDefaults)
{
    ASSERT_TRUE(AddCodes({{12, "Silnice"}, {13, "Řeka"}}, {}));
    // The text names level 12 only; level 13 has no entry and must take the defaults. Both texts
    // are written before the login, during which the configuration is loaded.
    Store->WriteString(Section + u("\\Levels"), u("Draw"), u("0,000012=1030"));
    // An entry such as 000012=1030 takes 11 characters, but only 7 follow the comma here, so the
    // text cannot be split into entries.
    Store->WriteString(Section + u("\\Levels"), u("Ident"), u("0,0000121"));
    // Has to listen before the login, because the message is written while the configuration
    // loads.
    karbo::test::LogCapture log;
    ASSERT_TRUE(LogIn());
    const auto cfg = Cfg();
    EXPECT_EQ(cfg->Rec().Levels[0].Draw, (TWindowCheck{true, false, true, false}));
    EXPECT_EQ(cfg->Rec().Levels[1].Draw, layercfg::AllWindows);
    // One malformed text costs all levels their stored identification flags, yet the Draw text
    // beside it is still used.
    EXPECT_EQ(cfg->Rec().Levels[0].Ident, layercfg::AllWindows);
    EXPECT_EQ(cfg->Rec().Levels[1].Ident, layercfg::AllWindows);
    EXPECT_TRUE(log.Lines().contains(u("StrToWindowChecks: Chybná délka textu (0,0000121)")))
        << log.Lines().join(u("\n")).toStdString();
}

TEST_F(LayerDigCfg, AGroupHiddenInOneWindowHidesEverythingBelowItThereOnly)
{
    ASSERT_TRUE(LogInWithLevels());
    const auto cfg = Cfg();
    const int a = cfg->LevelIndex(100001);
    ASSERT_GE(a, 0);
    // Only window 1 of group "A" is switched off. The flags of the levels below it stay on, so a
    // hidden level can only come from climbing through its parents.
    cfg->Rec().Levels[a].Draw[1] = false;
    // Level 5 lies directly in "A", group 100002 is its subgroup, and level 7 is reached only
    // through that subgroup: one step and two steps up.
    for (int32_t level : {5, 7, 100002}) {
        EXPECT_FALSE(cfg->GetLevelDraw(level, 1)) << level;
        EXPECT_TRUE(cfg->GetLevelDraw(level, 0)) << level;
        // Identification has flags of its own, so hiding a group from drawing does not affect it.
        EXPECT_TRUE(cfg->GetLevelIdent(level, 1)) << level;
    }
    EXPECT_TRUE(cfg->GetLevelDraw(2, 1));
    EXPECT_TRUE(cfg->GetLevelDraw(12, 1));
    // A level hidden itself in window 1 only.
    cfg->Rec().Levels[cfg->LevelIndex(12)].Draw[1] = false;
    EXPECT_FALSE(cfg->GetLevelDraw(12, 1));
    EXPECT_TRUE(cfg->GetLevelDraw(12, 2));
}

TEST_F(LayerDigCfg, ALevelWhosePathNamesNoGroupHasTheTopAsParentAndAMissingParentAnswersTrue)
{
    ASSERT_TRUE(AddCodes({{9, "A\\B\\L"}}, {{1, "A"}}));
    ASSERT_TRUE(LogIn());
    const auto cfg = Cfg();
    TDigCfgLevel& level = cfg->Rec().Levels[cfg->LevelIndex(9)];
    // The path "A\B" names no known group. The level is not moved up to "A", the nearest known
    // one, but straight to the top.
    EXPECT_EQ(level.Parent, 100000);
    cfg->Rec().Levels[cfg->LevelIndex(100001)].Draw[0] = false;
    EXPECT_TRUE(cfg->GetLevelDraw(9, 0)) << "only its own flag counts";
    // The list holds no such parent, so the climb ends there and the level's own flag decides, as
    // the next checks show.
    level.Parent = 100077;
    EXPECT_TRUE(cfg->GetLevelDraw(9, 0));
    level.Draw[0] = false;
    EXPECT_FALSE(cfg->GetLevelDraw(9, 0));
    EXPECT_TRUE(cfg->GetLevelDraw(4242, 0)) << "a level the list does not hold";
}

TEST_F(LayerDigCfg, TheSequencesFollowTheHierarchyAndTheFlags)
{
    ASSERT_TRUE(AddCodes({{5, "A\\X"}, {2, "Y"}, {7, "A\\B\\Z"}}, {{1, "A"}, {2, "A\\B"}}));
    ASSERT_TRUE(AddRows({Row(u("Mapa"), 5, true, u("PLT"), u("2;5;7"))}));
    ASSERT_TRUE(LogIn());
    const auto cfg = Cfg();
    // A group's subgroups come before its own levels, and levels without a group come last: 7 from
    // "A\B", then 5 from "A", then 2.
    EXPECT_EQ(cfg->GetLevelDrawSequence(0), (QList<uint16_t>{7, 5, 2}));
    // The reverse of the drawing order, so what was drawn last, and lies on top, is identified
    // first.
    EXPECT_EQ(cfg->GetLevelIdentSequence(0), (QList<uint16_t>{2, 5, 7}));
    cfg->Rec().Levels[cfg->LevelIndex(5)].Ident[0] = false;
    EXPECT_EQ(cfg->GetLevelIdentSequence(0), (QList<uint16_t>{2, 7}));
    EXPECT_EQ(cfg->GetLevelIdentSequence(1), (QList<uint16_t>{2, 5, 7}));

    EXPECT_EQ(cfg->GetKindDrawSequence(0), (QList<uint8_t>{1, 2, 5, 6}));
    EXPECT_EQ(cfg->GetKindIdentSequence(0), (QList<uint8_t>{6, 5, 2, 1}));
    // One type can cover several kinds: switching off texts removes both 5 and 6 from the drawing
    // sequence. Fillings cover only kind 1, as the identification sequence below shows.
    cfg->Rec().Types[ptText].Draw[0] = false;
    cfg->Rec().Types[ptFill].Ident[0] = false;
    EXPECT_EQ(cfg->GetKindDrawSequence(0), (QList<uint8_t>{1, 2}));
    EXPECT_EQ(cfg->GetKindIdentSequence(0), (QList<uint8_t>{6, 5, 2}));
}

struct TNameCase
{
    const char* Name;
    uint16_t Level;
    // Takes the place of the backslash between the parts of a long name; a short name is the last
    // part alone, so it does not matter there.
    const char* Separator;
    bool LongName;
    bool WithNumber;
    const char* Expected;
};

class LayerDigLevelName : public LayerDigCfg, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(LayerDigLevelName, NamesALevel)
{
    const TNameCase& c = GetParam();
    ASSERT_TRUE(AddCodes({{12, "Silnice\\Dálnice"}, {1234, "Mosty"}}, {{3, "Silnice"}}));
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(Cfg()->LevelName(c.Level, u("???"), u(c.Separator), c.LongName, c.WithNumber), u(c.Expected));
}

// Level 1234 shows that the number is written with its thousands set apart, unlike the padded
// number used in the stored texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerDigLevelName,
    testing::Values(TNameCase{"LongWithNumber", 12, " / ", true, true, "12 Silnice / Dálnice"},
                    TNameCase{"ShortWithoutNumber", 12, "\\", false, false, "Dálnice"},
                    TNameCase{"LongBackslash", 12, "\\", true, false, "Silnice\\Dálnice"},
                    TNameCase{"AbsentWithNumber", 13, "\\", true, true, "13 ???"},
                    TNameCase{"GroupedDigits", 1234, "\\", true, true, "1 234 Mosty"}),
    CaseName<TNameCase>);

TEST_F(LayerDigCfg, AnAbsentLevelHasTheAllZeroStyle)
{
    ASSERT_TRUE(LogInWithLevels());
    // An absent level gets an empty style and not the default one, so the two must not be taken
    // for each other.
    EXPECT_EQ(Cfg()->GetLevelStyle(99), TPileAttr{});
    // Code 1 belongs to group "A", which the list holds as 100001; a search for 1 therefore finds
    // nothing.
    EXPECT_EQ(Cfg()->GetLevelStyle(1), TPileAttr{}) << "a group number is no level";
}

TEST_F(LayerDigCfg, UpdateDropsFilesThatAreGoneAndGivesNewOnesTheDefaults)
{
    ASSERT_TRUE(AddRows({Row(u("A"), 1), Row(u("B"), 2)}));
    const auto dig = LogIn();
    ASSERT_TRUE(dig);
    const auto cfg = Cfg();
    // Marks file B, at index 1, with flags that differ from the defaults, so that they can be
    // recognised after the update.
    cfg->Rec().Files[1].Ident = {false, true, false, false};
    ASSERT_TRUE(AddRows({Row(u("A"), 1, false), Row(u("C"), 3)}));
    // The rows have to be read again first, because Update follows the attached files the layer
    // knows.
    dig->LoadInfoTable();
    cfg->Update();
    ASSERT_EQ(cfg->Rec().Files.size(), 2);
    // B moves from index 1 to 0 and keeps its flags: files are matched by their number and not by
    // their position. C is new and starts with everything on.
    EXPECT_EQ(cfg->Rec().Files[0].Id, 2);
    EXPECT_EQ(cfg->Rec().Files[0].Ident, (TWindowCheck{false, true, false, false}));
    EXPECT_EQ(cfg->Rec().Files[1].Id, 3);
    EXPECT_EQ(cfg->Rec().Files[1].Ident, layercfg::AllWindows);
}

TEST_F(LayerDigCfg, TheFileIndexIgnoresTheCaseOfPlainLettersOnly)
{
    ASSERT_TRUE(AddRows({Row(u("Mapa_Čechy"), 1), Row(u("Vodstvo"), 2)}));
    ASSERT_TRUE(LogIn());
    const auto cfg = Cfg();
    EXPECT_EQ(cfg->GetFileIndex(u("VODSTVO")), 1);
    // The plain M and m match, while Č is the same letter in both names.
    EXPECT_EQ(cfg->GetFileIndex(u("mapa_Čechy")), 0);
    // Č and č are not folded together, so the name is not found and the answer is -1.
    EXPECT_EQ(cfg->GetFileIndex(u("mapa_čechy")), -1);
    EXPECT_EQ(cfg->GetFileIndex(u("Jiná")), -1);
}

// The drawing order of the levels the file holds, for code lists whose
// group paths the tree has to resolve: groups by their position (their
// code), not their name; a path of no group before every group; a level of
// no code last among the levels without a group; group names compared
// without regard to case.
struct TOrderCase
{
    const char* Name;
    QList<TCode> Levels;
    QList<TCode> Groups;
    // Includes levels that have no code, since a file may hold elements on them; they need a place
    // in the sequence as well.
    const char* FileLevels;
    QList<uint16_t> Draw;
};

class LayerDigOrder : public LayerDigCfg, public testing::WithParamInterface<TOrderCase>
{
};

TEST_P(LayerDigOrder, TheLevelsAreDrawnInTreeOrderAndIdentifiedTheOtherWayRound)
{
    const TOrderCase& c = GetParam();
    ASSERT_TRUE(AddCodes(c.Levels, c.Groups));
    ASSERT_TRUE(AddRows({Row(u("Mapa"), 5, true, u("PLT"), u(c.FileLevels))}));
    ASSERT_TRUE(LogIn());
    const auto cfg = Cfg();
    EXPECT_EQ(cfg->GetLevelDrawSequence(0), c.Draw);
    QList<uint16_t> ident = c.Draw;
    // No window flag is changed in these cases, so identification must give exactly the mirrored
    // list.
    std::reverse(ident.begin(), ident.end());
    EXPECT_EQ(cfg->GetLevelIdentSequence(0), ident);
}

// In the first case 14 names the unknown group Q and leads; 12 lies in "A\B", before 11 in "A"
// itself; then come 10 in C, 13 without a group, and 15 without a code. In the second, Zeta has
// the lower code and precedes Alfa, and within it 3 comes before 6 by number. In the third,
// "Silnice\Neznámá" is unknown although "Silnice" exists, so 7 leads; "řeky" matches "Řeky", so
// unlike file names these are folded for accented letters too.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerDigOrder,
    testing::Values(TOrderCase{"UnknownGroupFirstUncodedLast",
                               {{10, "C\\x"}, {11, "A\\y"}, {12, "A\\B\\z"}, {13, "plain"}, {14, "Q\\w"}},
                               {{1, "A"}, {2, "A\\B"}, {3, "C"}},
                               "10;11;12;13;14;15",
                               {14, 12, 11, 10, 13, 15}},
                    TOrderCase{"GroupsByCodeNotByName",
                               {{5, "Alfa\\a"}, {6, "Zeta\\b"}, {3, "Zeta\\c"}},
                               {{1, "Zeta"}, {2, "Alfa"}},
                               "3;5;6",
                               {3, 6, 5}},
                    TOrderCase{"GroupNamesInOtherCase",
                               {{4, "řeky\\a"}, {3, "SILNICE\\b"}, {7, "Silnice\\Neznámá\\c"}},
                               {{1, "Silnice"}, {2, "Řeky"}},
                               "3;4;7",
                               {7, 3, 4}}),
    CaseName<TOrderCase>);

TEST_F(LayerDigCfg, AWindowNumberWithTheHighBitHidesEveryHeldLevelButNoUnknownOne)
{
    ASSERT_TRUE(LogInWithLevels());
    const auto cfg = Cfg();
    EXPECT_TRUE(cfg->GetLevelDraw(5, 0));
    EXPECT_FALSE(cfg->GetDraw(128)) << "the layer's own flag knows no such window either";
    // The windows are 0 to 3; any other number has no flag and counts as hidden, whether it is 4
    // or has the high bit set.
    EXPECT_FALSE(cfg->GetLevelDraw(5, 128));
    EXPECT_FALSE(cfg->GetLevelIdent(5, 128));
    EXPECT_FALSE(cfg->GetLevelDraw(100001, 129));
    EXPECT_FALSE(cfg->GetLevelDraw(5, 4));
    // For a level that is not found the answer is true whatever the window, so the search in the
    // list counts before the window number.
    EXPECT_TRUE(cfg->GetLevelDraw(4242, 128)) << "a level the list does not hold";
}

TEST_F(LayerDigCfg, GroupsThatHoldEachOtherCountAsLeavingTheTreeAndAreShown)
{
    ASSERT_TRUE(LogInWithLevels());
    const auto cfg = Cfg();
    // Level 7 "A\B\Z" sits in 100002 "A\B", which sits in 100001 "A"; made
    // to sit in 100002 again, A never reaches the top.
    cfg->Rec().Levels[cfg->LevelIndex(100001)].Parent = 100002;
    EXPECT_TRUE(cfg->GetLevelDraw(7, 0));
    EXPECT_TRUE(cfg->GetLevelIdent(7, 1));
    // Group "A" is still visited once before the circle closes, so its flag counts: level 7 is
    // hidden in window 0 and shown in window 1.
    cfg->Rec().Levels[cfg->LevelIndex(100001)].Draw[0] = false;
    EXPECT_FALSE(cfg->GetLevelDraw(7, 0));
    EXPECT_TRUE(cfg->GetLevelDraw(7, 1));
    EXPECT_TRUE(cfg->GetLevelDraw(2, 0)) << "a level outside the circle";
}

} // namespace layerdigcfgtest
