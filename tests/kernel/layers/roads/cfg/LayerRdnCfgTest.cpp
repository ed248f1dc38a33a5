// The road-network configuration: its defaults, its stored form over a real
// configuration store, its pages in the configuration editor and its branch
// of the layer display tree, with the road-network layer as a double.
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/roads/cfg/LayerRdnCfg.h"
#include "support/CfgRegRecorder.h"
#include "support/EmptyRegistry.h"

#include <gtest/gtest.h>

namespace layerrdncfgtest {

namespace {

// The literals hold Czech letters as UTF-8 bytes, so they must be decoded as UTF-8. Read as
// Latin-1, each two-byte letter would become two characters and no caption would match.
QString u(const char* s) { return QString::fromUtf8(s); }

// The root of the stored form. Subsections are added to it with a backslash, and the tree test
// expects the same text as the layer item's CfgFrame.
const QString Section = QStringLiteral("Layers\\RDN");
// A TWindowCheck holds one flag for each of the four windows. All and None are the two states that
// the defaults take.
const TWindowCheck All{true, true, true, true};
const TWindowCheck None{};

// ObjFile is a plain member so that a test can take the object file away between two WDADefine
// calls and compare the branches.
class TRdnDouble : public ILayerRdn
{
public:
    TLayerType GetLayerType() override { return ltRdn; }
    bool ExistsObjFile() override { return ObjFile; }
    bool ObjFile = true;
};

// Hands out the same double on each call, so a change made through Rdn is seen by the next lookup.
// Asking for another layer type gives null.
class TRdnLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltRdn ? Rdn : nullptr; }
    std::shared_ptr<TRdnDouble> Rdn = std::make_shared<TRdnDouble>();
};

class TRdnRegistry : public TEmptyRegistry
{
public:
    ILayerMgrPtr GetLayers() const override { return Layers; }
    std::shared_ptr<TRdnLayers> Layers = std::make_shared<TRdnLayers>();
};

// Each test gets a fresh configuration and an empty store. The registry is kept in its concrete
// type as well, so a test can reach the layer double behind the interface.
class LayerRdnCfg : public testing::Test
{
protected:
    // Map is a global, so it must point at the registry before the configuration is created and
    // used, since the configuration finds the layer double through it.
    void SetUp() override
    {
        Registry = std::make_shared<TRdnRegistry>();
        Map = Registry;
        Cfg = TLayerConfig::Create<TLayerRdnCfg>();
        Store = TMapCfgStorage::Create();
    }
    // Map outlives the fixture. Without the reset it would keep this test's registry and layer
    // double alive into the next test.
    void TearDown() override { Map.reset(); }

    std::shared_ptr<TRdnRegistry> Registry;
    TLayerRdnCfgPtr Cfg;
    IMapCfgStoragePtr Store;
};

// Pins the values a new configuration has before any load. The storage test leans on them, because
// a key that was not saved comes back as its default.
TEST_F(LayerRdnCfg, DefaultsOfTheSettingsAndDisplays)
{
    const TLayerRdnCfgRec& r = Cfg->Rec();
    EXPECT_EQ(r.RenderQuality, lrqCommon);
    // The eleven checks that start switched on. JunctionLabelDraw is left out because it is the
    // one that starts off, and it is checked on its own below.
    for (const TWindowCheck* c : {&r.Draw, &r.Ident, &r.RoadLapDraw, &r.RoadLapIdent, &r.RoadLapLineDraw,
                                  &r.RoadLapLabelDraw, &r.RoadLapStatDraw, &r.RoadLapArrowDraw, &r.JunctionDraw,
                                  &r.JunctionIdent, &r.JunctionSymbolDraw})
        EXPECT_EQ(*c, All);
    EXPECT_EQ(r.JunctionLabelDraw, None);
    EXPECT_EQ(r.RoadLapLineScaleRange, (TMapScaleRange{0, 0}));
    EXPECT_EQ(r.RoadLapLabelScaleRange, (TMapScaleRange{0, 100000}));
    EXPECT_EQ(r.JunctionSymbolScaleRange, (TMapScaleRange{0, 100000}));
    EXPECT_EQ(r.JunctionLabelScaleRange, (TMapScaleRange{0, 50000}));
    EXPECT_EQ(r.RoadLapArrowSize, (TMapSize{10, muDynamic}));

    // Road class 0 has a display with defaults like the others, although it is neither saved nor
    // given a page.
    const struct
    {
        TRoadClass Class;
        double Width;
        TPaletteColor Color;
    } lines[] = {{rcUnknown, 0.6, 0},  {rcHighWay, 1.8, 11}, {rcSpeedWay, 1.8, 0},
                 {rcMotorWay1, 1.2, 12}, {rcMotorWay2, 1.2, 9}, {rcMotorWay3, 1.2, 4}};
    for (const auto& l : lines) {
        const IObjLineCfgPtr d = Cfg->RoadlapDisplay(l.Class);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->GetWidth(), (TMapSize{l.Width, muPoint})) << int(l.Class);
        EXPECT_EQ(d->GetColor(), l.Color) << int(l.Class);
        EXPECT_EQ(d->GetDashStyle(), dsSolid);
        EXPECT_EQ(d->GetOpacity(), 255);
    }
    // Both arrays are indexed by the junction character, so they need JunctionCharacterCount
    // entries, now 15. A larger count without new entries here would read past their end.
    // Character 3, for example, expects height 15 and colour 12.
    const double heights[] = {10, 10, 10, 15, 15, 10, 20, 20, 20, 20, 10, 10, 10, 10, 10};
    const TPaletteColor colors[] = {0, 14, 14, 12, 12, 14, 1, 1, 2, 12, 10, 10, 10, 10, 10};
    for (int c = 0; c < JunctionCharacterCount; ++c) {
        const IObjPointCfgPtr d = Cfg->JunctionDisplay(TJunctionCharacter(c));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->GetHeight(), (TMapSize{heights[c], muDynamic})) << c;
        EXPECT_EQ(d->GetColor(), colors[c]) << c;
        EXPECT_EQ(d->GetRotation(), srNonZeroAngle);
    }
    // Characters run from 0 to 14, so 15 is the first one outside. It must give null and not the
    // display of some other character.
    EXPECT_FALSE(Cfg->JunctionDisplay(TJunctionCharacter(15)));
    const TTextCfg label = Cfg->RoadlapLabelDisplay()->GetDisplay();
    EXPECT_EQ(label.FontName, "Arial");
    EXPECT_EQ(label.Height, (TMapSize{10, muDynamic}));
    EXPECT_EQ(label.Rotation, srObject);
    EXPECT_EQ(label.MoveX, 2);
    const TTextCfg stat = Cfg->RoadlapStatDisplay()->GetDisplay();
    EXPECT_EQ(stat.Height, (TMapSize{7, muDynamic}));
    EXPECT_EQ(stat.Justification.Horz, jhLeft);
    EXPECT_EQ(stat.Justification.Vert, jvCenter);
    EXPECT_EQ(stat.MoveY, -2);
    EXPECT_EQ(stat.Color, 9);
    EXPECT_EQ(Cfg->JunctionLabelDisplay()->GetDisplay().Rotation, srNonZeroAngle);
}

// Round trip through one store: Cfg saves, a second configuration loads, and whatever was not
// written shows up there as a default.
TEST_F(LayerRdnCfg, SavedAndLoadedAgainEveryKeyComesBackButClassAndCharacterZero)
{
    Cfg->LoadConfiguration(Store, Section);
    // Copied after a load from the empty store, so it holds the settings as they stand without any
    // stored key. The expected result is built from it further down.
    TLayerRdnCfgRec changed = Cfg->Rec();
    auto other = TLayerConfig::Create<TLayerRdnCfg>();
    // The range is put into the store directly and read by a second load, which shows that loading
    // again replaces the value already held: 0 to 100000 becomes 100 to 2000.
    Store->WriteMapScaleRange(Section + u("\\Junction"), u("SymbolScaleRange"), TMapScaleRange{100, 2000});
    Cfg->LoadConfiguration(Store, Section);
    EXPECT_EQ(Cfg->JunctionSymbolScaleRange(), (TMapScaleRange{100, 2000}));
    Cfg->SetDraw(2, false);
    Cfg->RoadlapDisplay(rcHighWay)->SetColor(5);
    // Colour 6 is set in Cfg but must not reach the second configuration, which still shows the
    // default 0. The same holds for colour 8 on character 0.
    Cfg->RoadlapDisplay(rcUnknown)->SetColor(6);
    Cfg->JunctionDisplay(jcBorder)->SetColor(7);
    Cfg->JunctionDisplay(jcUnknown)->SetColor(8);
    Cfg->RoadlapStatDisplay()->SetMoveY(-5);
    Cfg->SaveConfiguration(Store, Section);
    other->LoadConfiguration(Store, Section);
    changed.Draw[2] = false;
    changed.JunctionSymbolScaleRange = {100, 2000};
    // Comparing the whole record also catches a setting that changes by accident on the way.
    // Colours and text offsets are not part of what was altered in the expected record, so they
    // are checked through their displays.
    EXPECT_EQ(other->Rec(), changed);
    EXPECT_EQ(other->RoadlapDisplay(rcHighWay)->GetColor(), 5);
    EXPECT_EQ(other->JunctionDisplay(jcBorder)->GetColor(), 7);
    EXPECT_EQ(other->RoadlapStatDisplay()->GetMoveY(), -5);
    EXPECT_EQ(other->RoadlapDisplay(rcUnknown)->GetColor(), 0) << "class 0 is never saved";
    EXPECT_EQ(other->JunctionDisplay(jcUnknown)->GetColor(), 0) << "character 0 is never saved";
    // A default read back could also mean that a key was written and then ignored by the load.
    // Looking for the key itself settles that it was never written. Each section name ends in the
    // code of the class or character.
    EXPECT_TRUE(Store->KeyExists(Section + u("\\Roadlap\\Class\\D"), u("Color")));
    EXPECT_FALSE(Store->KeyExists(Section + u("\\Roadlap\\Class\\Uwn"), u("Color")));
    EXPECT_TRUE(Store->KeyExists(Section + u("\\Junction\\Character\\H"), u("Color")));
    EXPECT_FALSE(Store->KeyExists(Section + u("\\Junction\\Character\\0"), u("Color")));
}

// An empty stored text and an absent key are different things: the first means off in all windows,
// the second means the default.
TEST_F(LayerRdnCfg, AnEmptyStoredWindowCheckTurnsTheSettingOffEverywhere)
{
    Store->WriteString(Section, u("Draw"), QString());
    Store->WriteString(Section + u("\\Roadlap"), u("StatDraw"), QString());
    // A quality that is no valid choice. The load must fall back to lrqCommon and not keep the raw
    // number 9.
    Store->WriteByte(Section, u("RenderQuality"), 9);
    Cfg->LoadConfiguration(Store, Section);
    EXPECT_EQ(Cfg->Rec().Draw, None);
    EXPECT_EQ(Cfg->Rec().RoadLapStatDraw, None);
    // Nothing was stored for the arrows, so their default stays on, even though StatDraw in the
    // same section was switched off.
    EXPECT_EQ(Cfg->Rec().RoadLapArrowDraw, All);
    EXPECT_EQ(Cfg->GetRenderQuality(), lrqCommon) << "a stored quality out of range reads as the default";
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_FALSE(Cfg->GetDraw(w));
        EXPECT_FALSE(Cfg->RoadlapStatDraw(w));
    }
    EXPECT_FALSE(Cfg->GetDraw(WinIDCount)) << "a window number past the four is off";
}

TEST_F(LayerRdnCfg, TheDrawConfigurationCarriesTheLapSettings)
{
    // The default stationing colour is 9. With 3 set beforehand, the check at the end proves that
    // the current display is copied and not the default one.
    Cfg->RoadlapStatDisplay()->SetColor(3);
    TGrfDrawCfg draw;
    // The lap settings are filled in although the name is an arbitrary text and the full name is
    // empty.
    Cfg->GetDrawCfg(u("jiné"), TIdaFullName(), draw);
    EXPECT_EQ(draw.Obj.LabelDisplayMode, ldmObject);
    EXPECT_EQ(draw.Obj.LineLabel, llMappedSize);
    EXPECT_EQ(draw.Obj.LineLabelStep, 5000);
    EXPECT_EQ(draw.Obj.LineDirectionArrowStep, 500);
    EXPECT_EQ(draw.Obj.LineDirectionArrowSize, (TMapSize{10, muDynamic}));
    EXPECT_EQ(draw.Obj.LineStationingDist, 500);
    EXPECT_EQ(draw.Obj.LineStationingDisplay.Color, 3);
}

// One registration as "section | path | caption | kind".
QStringList registrations(const TCfgRegRecorder& Registry)
{
    QStringList lines;
    // Lines keep the order of registration, so comparing two lists checks the order of the pages
    // as well as their content.
    for (const TRegisterFrame& f : Registry.GetRegFrames())
        lines << f.Section + u(" | ") + f.Description + u(" | ") + f.Caption + u(" | ") +
                     QString::number(f.FrameType);
    return lines;
}

// The short prefixes S and D stand in for the section and the tree path, which makes it visible
// that each page extends both of them.
TEST_F(LayerRdnCfg, PagesAreRegisteredInOrderWithTheirPathsAndCaptions)
{
    const auto registry = std::make_shared<TCfgRegRecorder>();
    Cfg->RegisterConfiguration(registry, u("S"), u("D"));
    QStringList expected = {
        u("S | D | Silniční síť | 0"),
        u("S\\Roadlap | D\\Úseky | Úseky silniční sítě | 0"),
        u("S\\Roadlap\\Label | D\\Úseky\\Atributy popisek | Atributy zobrazení textu | 0"),
        u("S\\Roadlap\\Stat | D\\Úseky\\Atributy staničení | Atributy zobrazení textu | 0"),
    };
    // Starts at 1 because class 0 has no page, in step with its never being saved. The characters
    // below start at 1 for the same reason.
    for (int c = 1; c < RdnRoadClassCount; ++c)
        expected << u("S\\Roadlap\\Class\\") + RdnRoadClassCodes[size_t(c)] + u(" | D\\Úseky\\Třída silnice\\") +
                        QString::number(c) + u(". ") + RdnRoadClassNames[size_t(c)] +
                        u(" | Atributy zobrazení čar | 0");
    expected << u("S\\Junction | D\\Uzly | Uzly silniční sítě | 0");
    // Character numbers are padded to two digits while class numbers are not: character 1 gives
    // "01. " but class 1 gives "1. ".
    for (int c = 1; c < JunctionCharacterCount; ++c)
        expected << u("S\\Junction\\Character\\") + JunctionCharacterCodes[size_t(c)] + u(" | D\\Uzly\\Charakter\\") +
                        QStringLiteral("%1. ").arg(c, 2, 10, QLatin1Char('0')) + JunctionCharacterNames[size_t(c)] +
                        u(" | Atributy zobrazení bodů | 0");
    expected << u("S\\Junction\\Label | D\\Uzly\\Atributy popisky | Atributy popisky uzlu | 0");
    EXPECT_EQ(registrations(*registry), expected);
    // Four pages up to the stationing, 5 classes, the junction page, 14 characters and the
    // junction label make 4 + 5 + 1 + 14 + 1 = 25. The loops above follow the shared counts, so
    // without this number a lost class would go unnoticed.
    EXPECT_EQ(expected.size(), 25);
    // The expected list is built from the same code and name tables as the pages. These two lines
    // are written out in full so that a wrong entry in a table cannot agree with itself.
    EXPECT_TRUE(registrations(*registry).contains(
        u("S\\Roadlap\\Class\\D | D\\Úseky\\Třída silnice\\1. Dálnice | Atributy zobrazení čar | 0")));
    EXPECT_TRUE(registrations(*registry).contains(
        u("S\\Junction\\Character\\U | D\\Uzly\\Charakter\\01. Křižovatka úrovňová | Atributy zobrazení bodů | 0")));
}

// One page of the editor. Name becomes part of the test's name, so it may hold only letters,
// digits and underscores; Section is the key by which the recorder finds the page.
struct TPageCase
{
    const char* Name;
    const char* Section;
    QStringList Lines;
};
// Without it GoogleTest would print the bytes of the struct when a case fails. It is found through
// the argument's type, so it has to stay in the same namespace as TPageCase.
void PrintTo(const TPageCase& c, std::ostream* os) { *os << c.Name; }

// Formats the range with the program's own function, so these rows check which limits are the
// default and not how a range is worded.
QString range(double Min, double Max) { return ScaleRangeToStr({Min, Max}); }

class LayerRdnCfgPage : public LayerRdnCfg, public testing::WithParamInterface<TPageCase>
{
};

// Registers all pages under the real section, then picks out one and compares its rows in the
// order they were declared.
TEST_P(LayerRdnCfgPage, DeclaresItsRowsKeysAndDefaults)
{
    const auto registry = std::make_shared<TCfgRegRecorder>();
    Cfg->RegisterConfiguration(registry, Section, u("Vrstvy\\Silniční síť"));
    const TRegisterFrame* frame = registry->Find(QString::fromUtf8(GetParam().Section));
    // Has to be fatal, since the frame is dereferenced in the next step.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(RecordPage(*frame), GetParam().Lines);
}

// A row reads as control with its row and column, key, caption and, at the end, the default. The
// keys are those the load reads: SymbolScaleRange, StatDraw and RenderQuality are written straight
// into the store by the tests above. A key renamed on one side only would make the editor change
// something the layer never reads.
INSTANTIATE_TEST_SUITE_P(
    Pages, LayerRdnCfgPage,
    testing::Values(
        TPageCase{"Layer",
                  "Layers\\RDN",
                  {u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                   u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                   u("Combo 1,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w80 | 0")}},
        TPageCase{"Roadlap",
                  "Layers\\RDN\\Roadlap",
                  {u("WindowCheck 0,0 | Draw | Kreslení úseků |  | true"),
                   u("WindowCheck 0,1 | Ident | Identifikace úseků |  | true"),
                   u("WindowCheck 1,0 | LineDraw | Kreslení symbolů |  | true"),
                   u("WindowCheck 1,1 | LabelDraw | Kreslení popisek |  | true"),
                   u("WindowCheck 2,0 | StatDraw | Kreslení staničení |  | true"),
                   u("WindowCheck 2,1 | ArrowDraw | Kreslení směrových šipek |  | true"),
                   u("ScaleRange 3,0 | LineScaleRange | Zobrazovat úseky v rozsahu |  | ") + range(0, 0),
                   u("ScaleRange 4,0 | LabelScaleRange | Zobrazovat popisky v rozsahu |  | ") + range(0, 100000),
                   u("MapSize 5,0 | ArrowSize | Směrové šipky |  | positive | ") +
                       TMapCfgStorage::MapSizeToStr({10.0, muDynamic})}},
        TPageCase{"Junction",
                  "Layers\\RDN\\Junction",
                  {u("WindowCheck 0,0 | Draw | Kreslení uzlů |  | true"),
                   u("WindowCheck 0,1 | Ident | Identifikace uzlů |  | true"),
                   u("WindowCheck 1,0 | SymbolDraw | Kreslení symbolů |  | true"),
                   u("WindowCheck 1,1 | LabelDraw | Kreslení popisek |  | false"),
                   u("ScaleRange 2,0 | SymbolScaleRange | Zobrazovat uzly v rozsahu |  | ") + range(0, 100000),
                   u("ScaleRange 3,0 | LabelScaleRange | Zobrazovat popisky v rozsahu |  | ") + range(0, 50000)}}),
    [](const testing::TestParamInfo<TPageCase>& i) { return std::string(i.param.Name); });

// The branch as lines: depth-indented name, text, marks, tag.
void treeLines(const IldItemPtr& Item, int Depth, QStringList& Lines)
{
    // Each child is written before its own children and indented by two spaces per level. The item
    // passed in is not listed itself, so a call with the root starts at the layer. A tag is shown
    // only when it is set.
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr c = Item->Items(i);
        Lines << QString(Depth * 2, u' ') + c->Name() + u(" \"") + c->Text() + u("\"") +
                     (c->DrawVisible() ? u(" D") : QString()) + (c->IdentVisible() ? u(" I") : QString()) +
                     (c->Tag().isValid() ? u(" #") + c->Tag().toString() : QString());
        treeLines(c, Depth + 1, Lines);
    }
}

// Depth-first search that includes the starting item and returns the first match. It gives null
// when the name is absent, so callers must check before using the result.
IldItemPtr findItem(const IldItemPtr& Item, const QString& Name)
{
    if (Item->Name() == Name)
        return Item;
    for (int i = 0; i < Item->ItemCount(); ++i)
        if (const IldItemPtr found = findItem(Item->Items(i), Name))
            return found;
    return nullptr;
}

TEST_F(LayerRdnCfg, TheTreeBranchFollowsTheObjectTable)
{
    IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    QStringList lines;
    treeLines(root, 0, lines);
    EXPECT_EQ(lines, (QStringList{u("Layer \"Silniční síť\" D I #RDN"), u("  Roadlap \"úseky\" D I"),
                                  u("    RoadlapLine \"spojnice\" D"), u("    RoadlapLabel \"názvy silnic\" D"),
                                  u("    RoadlapStat \"staničení\" D"), u("  Junction \"uzly\" D I"),
                                  u("    JunctionSymbol \"symbol\" D"), u("    JunctionLabel \"popisky\" D")}));
    EXPECT_TRUE(root->Items(0)->TextStyle().Contains(fsBold));
    EXPECT_TRUE(root->Items(0)->ChangeOrderEnabled());
    EXPECT_EQ(root->Items(0)->CfgFrame(), Section);

    // Without the object file only the layer's own line is left. It keeps its tag but loses both
    // marks and all its children.
    Registry->Layers->Rdn->ObjFile = false;
    // A new root keeps the branch defined above out of the second listing.
    root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    lines.clear();
    treeLines(root, 0, lines);
    EXPECT_EQ(lines, (QStringList{u("Layer \"Silniční síť\" #RDN")}));
}

// Check points to the record member that the item and action control. It is null where the item
// has no such switch, and then reading must give false and writing must change nothing.
struct TSwitchCase
{
    const char* Name;
    const char* Item;
    TWdaActionType Action;
    TWindowCheck TLayerRdnCfgRec::*Check;
};
void PrintTo(const TSwitchCase& c, std::ostream* os) { *os << c.Name; }

class LayerRdnCfgSwitch : public LayerRdnCfg, public testing::WithParamInterface<TSwitchCase>
{
};

TEST_P(LayerRdnCfgSwitch, TouchesOnlyItsOwnWindowCheck)
{
    const TSwitchCase& c = GetParam();
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    const IldItemPtr item = findItem(root, QString::fromLatin1(c.Item));
    ASSERT_NE(item, nullptr);
    const TLayerRdnCfgRec before = Cfg->Rec();
    // The null test has to come first, because applying a null member pointer is undefined. Window
    // 1 stands for the four.
    const bool wasOn = c.Check && (before.*c.Check)[1];
    EXPECT_EQ(item->OnLoadValue()(c.Action, item, 1), wasOn);
    // Writes the opposite of the current value, so both directions occur: Draw goes from on to
    // off, JunctionLabelDraw from off to on. With a null Check, true is written and has to be
    // ignored.
    item->OnSaveValue()(c.Action, item, 1, !wasOn);
    TLayerRdnCfgRec expected = before;
    if (c.Check)
        (expected.*c.Check)[1] = !wasOn;
    // Comparing whole records shows that neither another setting nor another window was touched.
    EXPECT_EQ(Cfg->Rec(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LayerRdnCfgSwitch,
    testing::Values(TSwitchCase{"LayerDraw", "Layer", atDraw, &TLayerRdnCfgRec::Draw},
                    TSwitchCase{"LayerIdent", "Layer", atIdent, &TLayerRdnCfgRec::Ident},
                    TSwitchCase{"LayerActive", "Layer", atActive, nullptr},
                    TSwitchCase{"LapIdent", "Roadlap", atIdent, &TLayerRdnCfgRec::RoadLapIdent},
                    TSwitchCase{"StatDraw", "RoadlapStat", atDraw, &TLayerRdnCfgRec::RoadLapStatDraw},
                    TSwitchCase{"StatIdent", "RoadlapStat", atIdent, nullptr},
                    TSwitchCase{"JunctionIdent", "Junction", atIdent, &TLayerRdnCfgRec::JunctionIdent},
                    TSwitchCase{"JunctionLabelDraw", "JunctionLabel", atDraw, &TLayerRdnCfgRec::JunctionLabelDraw},
                    TSwitchCase{"SymbolActive", "JunctionSymbol", atActive, nullptr}),
    [](const testing::TestParamInfo<TSwitchCase>& i) { return std::string(i.param.Name); });

// A window number that is none of the four: past them, or a secondary map's
// (the high bit over a window's number), which the network layers have never
// taken for that window.
struct TOutsideCase
{
    const char* Name;
    TWinID WinID;
};
void PrintTo(const TOutsideCase& c, std::ostream* os) { *os << c.Name; }

class LayerRdnCfgOutside : public LayerRdnCfg, public testing::WithParamInterface<TOutsideCase>
{
};

// Goes through both ways in, the direct getters and setters and the tree's load and save calls, as
// each of them has to reject the number.
TEST_P(LayerRdnCfgOutside, IsNeitherReadAsSetNorWritten)
{
    const TWinID win = GetParam().WinID;
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    const IldItemPtr lap = findItem(root, QStringLiteral("Roadlap"));
    ASSERT_NE(lap, nullptr);
    const TLayerRdnCfgRec before = Cfg->Rec();
    // The test means something only while these are on. A window number wrongly cut down to a
    // valid one would then read true, and writing false would alter the record.
    ASSERT_EQ(before.Draw, All);
    ASSERT_EQ(before.RoadLapDraw, All);

    EXPECT_FALSE(Cfg->GetDraw(win));
    EXPECT_FALSE(Cfg->GetIdent(win));
    EXPECT_FALSE(Cfg->RoadlapDraw(win));
    EXPECT_FALSE(Cfg->WDALoadValue(atDraw, lap, win));
    Cfg->SetDraw(win, false);
    Cfg->SetIdent(win, false);
    Cfg->WDASaveValue(atDraw, lap, win, false);
    Cfg->WDASaveValue(atIdent, lap, win, false);
    EXPECT_EQ(Cfg->Rec(), before);
}

// 128 | 1 is 129. If the high bit were dropped it would turn into window 1, whose checks are on,
// and the test would fail.
INSTANTIATE_TEST_SUITE_P(Windows, LayerRdnCfgOutside,
                         testing::Values(TOutsideCase{"PastTheFour", TWinID(WinIDCount)},
                                         TOutsideCase{"SecondaryMapOfWindowOne", TWinID(128 | 1)},
                                         TOutsideCase{"Last", TWinID(255)}),
                         [](const testing::TestParamInfo<TOutsideCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace layerrdncfgtest
