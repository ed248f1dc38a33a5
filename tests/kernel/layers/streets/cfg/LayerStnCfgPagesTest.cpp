// The street-network configuration's pages in the configuration editor and
// its branch of the layer display tree.
#include "StnCfgFixture.h"

#include "kernel/base/DisplayTexts.h"
#include "support/CfgRegRecorder.h"

#include <functional>

namespace layerstncfgpagestest {

namespace {

using namespace stncfgtest;

// A style-list page that keeps what it was given.
class TAttrListPage : public ICfgAttrListFrame
{
public:
    QString GetSection() const override { return FSection; }
    void SetSection(const QString& Value) override { FSection = Value; }
    QString GetDescription() const override { return QString(); }
    void SetDescription(const QString&) override {}
    QString GetCaption() const override { return QString(); }
    void SetCaption(const QString&) override {}
    // The calls from here to Save do nothing, except for the text list of setters below: the tests
    // only look at what activation hands to the page.
    void Activate() override {}
    void Deactivate() override {}
    void Load(const IMapCfgStoragePtr&) override {}
    void Default(const IMapCfgStoragePtr&) override {}
    void Select() override {}
    void Save(const IMapCfgStoragePtr&) override {}
    TPileTypes GetTypes() const override { return Types; }
    void SetTypes(const TPileTypes& Value) override { Types = Value; }
    QStringList GetItems() const override { return Items; }
    void SetItems(const QStringList& Value) override { Items = Value; }
    TPalette GetPalette() const override { return Palette; }
    void SetPalette(const TPalette& Value) override { Palette = Value; }
    TOnDefaultAttr GetOnDefault() const override { return OnDefault; }
    void SetOnDefault(const TOnDefaultAttr& Value) override { OnDefault = Value; }

    // Public, so that a test reads directly what the activation handler has set.
    TPileTypes Types;
    QStringList Items;
    TPalette Palette;
    // Kept so that a test can call it as the page would, with a code and an attribute to fill.
    TOnDefaultAttr OnDefault;

private:
    QString FSection;
};

// One registration as "section | path | caption | kind".
QStringList registrations(const TCfgRegRecorder& Registry)
{
    QStringList lines;
    for (const TRegisterFrame& f : Registry.GetRegFrames())
        lines << f.Section + u(" | ") + f.Description + u(" | ") + f.Caption + u(" | ") +
                     QString::number(f.FrameType);
    return lines;
}

// The full list for one setting of the own labels. The order is part of the expectation and is not
// simply parent before child: "S\Crossing" comes after two of its own subpages. The two style-list
// pages, by class and by type, are the ones of kind 3.
QStringList expectedRegistrations(bool OwnLabels)
{
    QStringList lines = {
        u("S | D | Uliční síť | 0"),
        u("S\\Streetlap | D\\Úseky | Úseky liniové sítě | 0"),
        u("S\\Streetlap\\Streetlap | D\\Úseky\\Atributy spojnice | Atributy zobrazení čar | 0"),
        u("S\\Streetlap\\StreetlapNN | D\\Úseky\\Atributy spojnice NN | Atributy zobrazení čar | 0"),
        u("S\\Streetlap\\CommunicationClass | D\\Úseky\\Třída komunikace | Atributy třídy komunikace | 3"),
        u("S\\Streetlap\\CommunicationType | D\\Úseky\\Typ komunikace | Atributy typů komunikace | 3"),
        u("S\\Crossing\\Crossing | D\\Uzly\\Atributy křižovatky | Atributy zobrazení bodů | 0"),
        u("S\\Crossing\\Intermediate | D\\Uzly\\Atributy vloženého bodu | Atributy zobrazení bodů | 0"),
        u("S\\Streetlap\\Label | D\\Úseky\\Atributy popisek | Atributy zobrazení textu | 0"),
        u("S\\Crossing | D\\Uzly | Uzly liniové sítě | 0"),
        u("S\\Crossing\\Label | D\\Uzly\\Atributy popisky | Atributy popisky uzlu | 0"),
    };
    // Own labels add two pages at the very end and leave the others as they are.
    if (OwnLabels)
        lines << u("S\\OwnLabel | D\\Vlastní popisky | Vlastní popisky liniové sítě | 0")
              << u("S\\OwnLabel\\Display | D\\Vlastní popisky\\Atributy | Atributy zobrazení textu | 0");
    return lines;
}

// The parameter says whether the layer has own labels.
class LayerStnCfgRegistration : public LayerStnCfgBase, public testing::WithParamInterface<bool>
{
};

TEST_P(LayerStnCfgRegistration, PagesAreRegisteredInOrderWithTheirPathsAndCaptions)
{
    // Set before registering, because the set of pages is decided during that call.
    Stn().OwnLabels = GetParam();
    TCfgRegRecorder registry;
    // The recorder lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete a local object.
    auto shared = std::shared_ptr<TCfgRegRecorder>(&registry, [](TCfgRegRecorder*) {});
    Cfg->RegisterConfiguration(shared, u("S"), u("D"));
    EXPECT_EQ(registrations(registry), expectedRegistrations(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(OwnLabels, LayerStnCfgRegistration, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("WithOwnLabels") : std::string("WithoutOwnLabels");
                         });

// An item page: the section it edits and the lines it declares.
struct TPageCase
{
    const char* Name;
    // The full path as registered, with the layer's own section in front; the test uses it to find
    // the page.
    const char* Section;
    // One line per control: kind with row and column, then key, caption and further texts, with
    // the default last. "WindowCheck 0,1 | Ident | Identifikace |  | true" is a check in row 0,
    // column 1 that is on by default.
    QStringList Lines;
};
void PrintTo(const TPageCase& c, std::ostream* os) { *os << c.Name; }

// Formats the range with the program's own function, so the expected lines hold the limits and do
// not depend on how a range is written.
QString range(double Min, double Max) { return ScaleRangeToStr({Min, Max}); }

class LayerStnCfgPage : public LayerStnCfgBase, public testing::WithParamInterface<TPageCase>
{
};

// Registers all pages, picks one by its section and compares everything it declares, so an added,
// missing or moved control fails the case.
TEST_P(LayerStnCfgPage, DeclaresItsRowsKeysAndDefaults)
{
    const auto registry = std::make_shared<TCfgRegRecorder>();
    Cfg->RegisterConfiguration(registry, Section, u("Vrstvy\\Uliční síť"));
    const TRegisterFrame* frame = registry->Find(QString::fromUtf8(GetParam().Section));
    // Fatal, since the frame is dereferenced in the next step; a null means that no page was
    // registered under that section.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(RecordPage(*frame), GetParam().Lines);
}

// The OwnLabel case needs a layer double that has own labels from the start, because the test does
// not switch them on and the page is registered only with them.
INSTANTIATE_TEST_SUITE_P(
    Pages, LayerStnCfgPage,
    testing::Values(
        TPageCase{"Layer",
                  "Layers\\STN",
                  {u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                   u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                   u("Combo 1,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w80 | 0"),
                   u("Check 2,0 | AutoConnect | Automatické připojení | Nevyžadovat potvrzení pro připojení k ul. "
                     "síti při tvorbě nebo editaci objektu | false")}},
        TPageCase{"Streetlap",
                  "Layers\\STN\\Streetlap",
                  {u("WindowCheck 0,0 | Draw | Kreslení úseků |  | true"),
                   u("WindowCheck 0,1 | Ident | Identifikace úseků |  | true"),
                   u("WindowCheck 1,0 | LineDraw | Kreslení spojnic |  | true"),
                   u("WindowCheck 2,0 | LabelDraw | Kreslení popisek |  | true"),
                   u("ScaleRange 3,0 | LineScaleRange | Zobrazovat spojnice v rozsahu |  | ") + range(0, 25000),
                   u("ScaleRange 4,0 | LabelScaleRange | Zobrazovat popisky v rozsahu |  | ") + range(0, 5000),
                   u("Check 5,0 | LabelShowNoname | Zobrazovat popisky bezejmenných |  | true"),
                   u("Radio 6,0 | StreetlapTypeHighlight | Zvýrazňovat |  | Nezvýrazňovat/Dle třídy/Dle typu | 1"),
                   u("CheckGroup 7,0 | LabelCompound | Popis úseků |  | Jméno ulice/Číslo ulice/Číslo komunikace | "
                     "N/C/K | N"),
                   u("MapSize 8,0 | ArrowSize | Velikost šipek směru dopravy |  | zero or more | ") +
                       TMapCfgStorage::MapSizeToStr({3.0, muDynamic})}},
        TPageCase{"Crossing",
                  "Layers\\STN\\Crossing",
                  {u("WindowCheck 0,0 | Draw | Kreslení křižovatek |  | true"),
                   u("WindowCheck 0,1 | Ident | Identifikace křižovatek |  | true"),
                   u("WindowCheck 1,0 | SymbolDraw | Kreslení uzlů |  | true"),
                   u("WindowCheck 2,0 | LabelDraw | Kreslení popisek |  | true"),
                   u("ScaleRange 3,0 | SymbolScaleRange | Zobrazovat uzly v rozsahu |  | ") + range(0, 10000),
                   u("ScaleRange 4,0 | LabelScaleRange | Zobrazovat popisky v rozsahu |  | ") + range(0, 5000),
                   u("CheckGroup 5,0 | LabelCompound | Popis křižovatek tvoří |  | Jméno křižovatky/Číslo "
                     "uzlu/Ramena | N/C/S | C")}},
        TPageCase{"OwnLabel",
                  "Layers\\STN\\OwnLabel",
                  {u("WindowCheck 0,0 | Draw | Kreslení |  | false"),
                   u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ") + range(0, 5000)}}),
    [](const testing::TestParamInfo<TPageCase>& i) { return std::string(i.param.Name); });

using LayerStnCfgStyleList = LayerStnCfgBase;

// Activates the registered page on a plain double and checks what the handler passes over: items,
// attribute types, palette and the source of defaults.
TEST_F(LayerStnCfgStyleList, TheClassPageListsEveryClassWithItsDefault)
{
    Stn().Palette = {{0xFF00FF00u, u("zelená")}};
    const auto registry = std::make_shared<TCfgRegRecorder>();
    Cfg->RegisterConfiguration(registry, Section, u("D"));
    const TRegisterFrame* frame = registry->Find(Section + u("\\Streetlap\\CommunicationClass"));
    ASSERT_NE(frame, nullptr);
    TAttrListPage page;
    // The page is empty until this call; all the values checked below come from the handler.
    frame->OnActivate(page);
    // Fatal, so that the items are not indexed in a list of the wrong length.
    ASSERT_EQ(page.Items.size(), RoadClassCount);
    EXPECT_EQ(page.Items[0], u("0=Nezařazeno"));
    EXPECT_EQ(page.Items[3], u("3=Silnice I. třídy"));
    EXPECT_EQ(page.Items[13], u("13=Rychlostní místní komunikace"));
    EXPECT_EQ(page.Types, TPileTypes{ptDraw});
    EXPECT_EQ(page.Palette, Stn().Palette);
    ASSERT_TRUE(page.OnDefault);
    TPileAttr attr;
    // The same attribute is used for both codes, so the second call must replace what the first
    // one left: dash-dot, 1.0 and 13 for class 8 become solid, 2.0 and 9 for class 4.
    page.OnDefault(8, attr);
    EXPECT_EQ(attr, style(dsDashDot, 1.0, 13, 255));
    page.OnDefault(4, attr);
    EXPECT_EQ(attr, style(dsSolid, 2.0, 9, 255));
}

// The type codes come from the layer and can change while the program runs, unlike the fixed list
// of classes.
TEST_F(LayerStnCfgStyleList, TheTypePageShowsTheCurrentCodesWithTheTypeDefault)
{
    // Code 1 is known only at load time. It must not appear on the page, which shows the list set
    // afterwards.
    Stn().Types = {u("1=Obslužná")};
    Cfg->LoadConfiguration(Store, Section);
    // The list changed since the load: registration shows the current one.
    Stn().Types = {u("4=Hlavní"), u("2=Sběrná")};
    const auto registry = std::make_shared<TCfgRegRecorder>();
    Cfg->RegisterConfiguration(registry, Section, u("D"));
    const TRegisterFrame* frame = registry->Find(Section + u("\\Streetlap\\CommunicationType"));
    ASSERT_NE(frame, nullptr);
    TAttrListPage page;
    frame->OnActivate(page);
    // The order is the layer's own, 4 before 2, with no sorting by code.
    EXPECT_EQ(page.Items, QStringList({u("4=Hlavní"), u("2=Sběrná")}));
    EXPECT_EQ(page.Types, TPileTypes{ptDraw});
    ASSERT_TRUE(page.OnDefault);
    TPileAttr attr;
    // Code 4 was not in the list when the configuration was loaded, and it still gets the common
    // type default.
    page.OnDefault(4, attr);
    EXPECT_EQ(attr, style(dsSolid, 1.2, 0, 255));
}

// ---- the layer display tree ----

// The branch as lines: depth-indented name, text, marks, tag.
void treeLines(const IldItemPtr& Item, int Depth, QStringList& Lines)
{
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr c = Item->Items(i);
        Lines << QString(Depth * 2, u' ') + c->Name() + u(" \"") + c->Text() + u("\"") +
                     (c->DrawVisible() ? u(" D") : QString()) + (c->IdentVisible() ? u(" I") : QString()) +
                     (c->Tag().isValid() ? u(" #") + c->Tag().toString() : QString());
        treeLines(c, Depth + 1, Lines);
    }
}

struct TTreeCase
{
    const char* Name;
    // Whether the layer has its object file; without it the branch is expected to shrink to the
    // bare layer item.
    bool ObjFile;
    bool OwnLabels;
    QStringList Lines;
};
void PrintTo(const TTreeCase& c, std::ostream* os) { *os << c.Name; }

class LayerStnCfgTree : public LayerStnCfgBase, public testing::WithParamInterface<TTreeCase>
{
};

TEST_P(LayerStnCfgTree, TheBranchFollowsTheLayersTables)
{
    // Both switches are set before WDADefine, which builds the branch from the layer's state at
    // that time.
    Stn().ObjFile = GetParam().ObjFile;
    Stn().OwnLabels = GetParam().OwnLabels;
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    QStringList lines;
    treeLines(root, 0, lines);
    EXPECT_EQ(lines, GetParam().Lines);
    // The layer is the first item under the root, as the lines compared above also show.
    const IldItemPtr layer = root->Items(0);
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    EXPECT_TRUE(layer->ChangeOrderEnabled());
    // Ties the tree item to the configuration page registered under the same section.
    EXPECT_EQ(layer->CfgFrame(), Section);
}

// Two spaces of indent stand for one level. The layer, the laps and the crossings have both boxes;
// the items below those two groups can only be drawn.
const QStringList FullBranch = {
    u("Layer \"Uliční síť\" D I #STN"), u("  Streetlap \"úseky\" D I"), u("    StreetlapLine \"spojnice\" D"),
    u("    StreetlapLabel \"názvy úseků\" D"), u("  Crossing \"křižovatky\" D I"), u("    CrossingSymbol \"uzly\" D"),
    u("    CrossingLabel \"popisky\" D")};

// In NoObjFile the own labels are on, yet no OwnLabel item is expected: the missing object file
// takes away all children and both boxes of the layer.
INSTANTIATE_TEST_SUITE_P(
    Tables, LayerStnCfgTree,
    testing::Values(TTreeCase{"Full", true, true, FullBranch + QStringList{u("  OwnLabel \"Vlastní popis\" D")}},
                    TTreeCase{"NoOwnLabels", true, false, FullBranch},
                    TTreeCase{"NoObjFile", false, true, {u("Layer \"Uliční síť\" #STN")}}),
    [](const testing::TestParamInfo<TTreeCase>& i) { return std::string(i.param.Name); });

// A tree switch of one item and action, for window 1: the window check it
// stands for, or none.
struct TSwitchCase
{
    const char* Name;
    const char* Item;
    TWdaActionType Action;
    // The configuration member that the switch reads and writes, one flag per window. A null
    // pointer means that this item and action have no setting behind them.
    TWindowCheck TLayerStnCfgRec::*Check;
};
void PrintTo(const TSwitchCase& c, std::ostream* os) { *os << c.Name; }

class LayerStnCfgSwitch : public LayerStnCfgBase, public testing::WithParamInterface<TSwitchCase>
{
};

// Searches depth first, beginning with Item itself, and returns the first match or null. The names
// in the branch are unique, so the first match is the only one.
IldItemPtr findItem(const IldItemPtr& Item, const QString& Name)
{
    if (Item->Name() == Name)
        return Item;
    for (int i = 0; i < Item->ItemCount(); ++i)
        if (const IldItemPtr found = findItem(Item->Items(i), Name))
            return found;
    return nullptr;
}

// Turns one switch over in window 1 and compares the whole configuration, so a write to a wrong
// member or a wrong window shows up as well.
TEST_P(LayerStnCfgSwitch, TouchesOnlyItsOwnWindowCheck)
{
    const TSwitchCase& c = GetParam();
    // Nothing has been saved in the store, so this gives the defaults that the expected values
    // start from.
    Cfg->LoadConfiguration(Store, Section);
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    const IldItemPtr item = findItem(root, QString::fromLatin1(c.Item));
    ASSERT_NE(item, nullptr);
    // A copy taken before the switch is used. A null Check is tested before the member is read,
    // since reading through a null member pointer is undefined; such a switch counts as off.
    const TLayerStnCfgRec before = Cfg->Rec();
    // Everything is on in an empty store but the own labels.
    const bool wasOn = c.Check && (before.*c.Check)[1];
    // Goes through the handler attached to the item, as the tree would, and so checks that
    // WDADefine connected it.
    EXPECT_EQ(item->OnLoadValue()(c.Action, item, 1), wasOn);

    // Writes the opposite of the current state, so the cases cover both directions: LayerDraw goes
    // from on to off, OwnDraw from off to on.
    item->OnSaveValue()(c.Action, item, 1, !wasOn);
    // The old record with a single flag changed. For a switch without a setting it stays equal to
    // the old one, so saving must have no effect.
    TLayerStnCfgRec expected = before;
    if (c.Check)
        (expected.*c.Check)[1] = !wasOn;
    EXPECT_EQ(Cfg->Rec(), expected);
    // Asks the configuration directly this time; a switch without a setting must still read as off
    // after being saved as on.
    EXPECT_EQ(Cfg->WDALoadValue(c.Action, item, 1), c.Check ? !wasOn : false);
    // The other windows stay as they were.
    for (TWinID w : {TWinID(0), TWinID(2), TWinID(3)})
        EXPECT_EQ(Cfg->WDALoadValue(c.Action, item, w), c.Check && (before.*c.Check)[w]);
}

// The null rows are the actions an item does not support: identification on the line, the label
// items and the own labels, and activation of the layer. They check that such a call is ignored
// and does not reach a neighbouring flag, such as StreetlapIdent for LineIdent.
INSTANTIATE_TEST_SUITE_P(
    Switches, LayerStnCfgSwitch,
    testing::Values(TSwitchCase{"LayerDraw", "Layer", atDraw, &TLayerStnCfgRec::Draw},
                    TSwitchCase{"LayerIdent", "Layer", atIdent, &TLayerStnCfgRec::Ident},
                    TSwitchCase{"LayerActive", "Layer", atActive, nullptr},
                    TSwitchCase{"LapDraw", "Streetlap", atDraw, &TLayerStnCfgRec::StreetlapDraw},
                    TSwitchCase{"LapIdent", "Streetlap", atIdent, &TLayerStnCfgRec::StreetlapIdent},
                    TSwitchCase{"LineDraw", "StreetlapLine", atDraw, &TLayerStnCfgRec::StreetlapLineDraw},
                    TSwitchCase{"LineIdent", "StreetlapLine", atIdent, nullptr},
                    TSwitchCase{"LabelDraw", "StreetlapLabel", atDraw, &TLayerStnCfgRec::StreetlapLabelDraw},
                    TSwitchCase{"LabelIdent", "StreetlapLabel", atIdent, nullptr},
                    TSwitchCase{"CrossDraw", "Crossing", atDraw, &TLayerStnCfgRec::CrossingDraw},
                    TSwitchCase{"CrossIdent", "Crossing", atIdent, &TLayerStnCfgRec::CrossingIdent},
                    TSwitchCase{"SymbolDraw", "CrossingSymbol", atDraw, &TLayerStnCfgRec::CrossingSymbolDraw},
                    TSwitchCase{"CrossLabelDraw", "CrossingLabel", atDraw, &TLayerStnCfgRec::CrossingLabelDraw},
                    TSwitchCase{"CrossLabelIdent", "CrossingLabel", atIdent, nullptr},
                    TSwitchCase{"OwnDraw", "OwnLabel", atDraw, &TLayerStnCfgRec::OwnLabelDraw},
                    TSwitchCase{"OwnIdent", "OwnLabel", atIdent, nullptr}),
    [](const testing::TestParamInfo<TSwitchCase>& i) { return std::string(i.param.Name); });


} // namespace

} // namespace layerstncfgpagestest
