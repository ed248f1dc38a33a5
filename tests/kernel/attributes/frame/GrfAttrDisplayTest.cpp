// What the attribute tree shows, offscreen over a real store with a palette,
// a link table and point and line definitions: value and unit texts by type,
// red values, state images, row heights, hints, node names and the status
// line; and the painted cells rendered into images.
#include "AttrFrameWorld.h"

#include "kernel/base/Variants.h"
#include "kernel/definitions/ObjLineDef.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>

namespace grfattrdisplaytest {

using namespace attrframetest;

namespace {

// The literals hold Czech text with diacritics, so they are decoded explicitly as UTF-8 before
// being compared with what the frame returns.
QString u(const char* s) { return QString::fromUtf8(s); }
// The thousands separator expected in number texts: 1234.5678 is shown as 1, this character, then
// 234,568.
const QChar Nbsp(0x00A0);

// The store of the display tests: the world's definitions, named point
// definition 7 "Kříž" and line definition 4 "Plot" (20 x 30) in the file
// itself, the palette's colours named, named point definition 14 "Strom" in the linked file, and the
// line style "Silnice" ("Hlavní silnice") registered by the application.
class DisplayWorld : public AttrFrameWorld
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it registers the object and definition classes and
        // gives the map its cache, layers and configuration, which the definitions written below
        // and the frames made later rely on.
        AttrFrameWorld::SetUp();
        StoreDefinitions();
        // StoreDefinitions has closed this file, so it is opened again to add to it. Each block
        // here closes its file before the next one opens it.
        const IGrfFilePtr own = OpenFile();
        ASSERT_TRUE(own);
        // Number 7 differs from the world's 9 and 5 by having a name. The text cases need both
        // sorts: 7 is shown as its name, while the unnamed 9 is shown as its number in red.
        auto cross = Symbol(7);
        cross->SetDefName(u("Kříž"));
        ASSERT_TRUE(own->ObjectWrite(cross, false));
        auto fence = NewMapObject<TObjLineDef>();
        fence->SetNumber(4);
        fence->SetDefName(u("Plot"));
        fence->SetWidth(20);
        fence->SetLength(30);
        ASSERT_TRUE(own->ObjectWrite(fence, false));
        own->Close();
        const IGrfFilePtr linked = OpenFile(Linked);
        ASSERT_TRUE(linked);
        auto tree = Symbol(14);
        tree->SetDefName(u("Strom"));
        ASSERT_TRUE(linked->ObjectWrite(tree, false));
        linked->Close();
        // The key is the object kind and then the name, as StyleExists looks it up. It answers
        // true only for themes in Themes, which holds 1, the theme the layer configuration reports
        // as active. Any other name, such as "Neznámý", therefore stays unknown.
        Layers->Grf->App->Styles.insert({2, u("Silnice")}, u("Hlavní silnice"));
        // The palette again, with the colours' names.
        const IGrfFilePtr named = OpenFile();
        // The colours keep the order of the world's palette, because attribute values are
        // positions in it: value 2 must stay green and value 3 blue. Only the names are new, and
        // the status line tests read them.
        auto palette = NewMapObject<TObjPalette>();
        const QStringList names{u("Černá"), u("Červená"), u("Zelená"), u("Modrá")};
        // One index pairs both lists, so a colour added to Colors needs a name here too; otherwise
        // names would be read past its end.
        for (int i = 0; i < Colors.size(); ++i)
            palette->ColorAdd(Colors[i], names[i]);
        ASSERT_TRUE(named->ObjectWrite(palette, false));
        named->Close();
    }

    // A frame of one kind whose attribute nodes take Values (in order) as
    // values agreed by the loaded objects.
    PVirtualNode Show(uint8_t Kind, const QList<QPair<TGrfAttrKind, QVariant>>& Values)
    {
        // MakeFrame deletes the previous frame, so any node or tree pointer taken before a call to
        // Show is dead afterwards.
        MakeFrame(TDroKinds{Kind});
        PVirtualNode last = nullptr;
        for (const auto& [attr, value] : Values) {
            last = Node(Kind, attr);
            // A fatal assertion cannot be used in a function that returns a value. A missing node
            // is therefore recorded as a failure and reported by a null result, which callers
            // check with ASSERT_TRUE before using the node.
            EXPECT_TRUE(last) << GrfAttrDef(attr).Name.toStdString();
            if (!last)
                return nullptr;
            // The value goes straight into the node's record, with no object loaded and no editing
            // involved. The state says that the objects agree on it, so the node counts neither as
            // disabled nor as changed.
            Frame->NodeRec(last)->Value = value;
            Frame->NodeRec(last)->State = asiEquivalent;
        }
        // The node of the last pair, so siblings that influence the shown attribute must stand
        // before it. An empty list gives null.
        return last;
    }
};

// ---- texts, units and red values, one table over the types ----------------------------------

struct TTextCase
{
    // Also becomes the suffix of the generated test's name, so it must be unique within its table
    // and made of characters that GoogleTest accepts there.
    const char* Name;
    uint8_t Kind;
    // Sibling values first, the shown attribute last.
    QList<QPair<TGrfAttrKind, QVariant>> Values;
    // Matters to the angle cases; the others pass degrees as a neutral choice.
    TSettingMapAngleFormat Angle;
    QString Text;
    QString Unit;
    // Expected for values that cannot be resolved, such as an unknown style, a missing link or a
    // definition number without a named definition. Zero as a definition number is shown as empty
    // text and is not red.
    bool Red;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the structure.
void PrintTo(const TTextCase& c, std::ostream* os) { *os << c.Name; }

// Every case runs in a fixture of its own, with a newly filled store and a new frame, so cases
// cannot influence each other through node values.
class AttrTexts : public DisplayWorld, public testing::WithParamInterface<TTextCase>
{
};

TEST_P(AttrTexts, ValueUnitAndColour)
{
    const TTextCase& c = GetParam();
    // This setting is shared by all frames and would leak into later tests; the fixture's
    // AngleGuard restores the old value when the fixture is destroyed.
    TGrfAttributesFrame::SetSettingAngleFormat(c.Angle);
    const PVirtualNode node = Show(c.Kind, c.Values);
    ASSERT_TRUE(node);
    EXPECT_EQ(Frame->ValueText(node), c.Text);
    EXPECT_EQ(Frame->UnitText(node), c.Unit);
    EXPECT_EQ(Frame->ValueInRed(node), c.Red);
    // The tree shows the same through its hooks.
    EXPECT_EQ(Frame->trvAttributes->Text(node, 1), c.Text);
    // Show returned the node of the last pair, so the caption in column 0 must be the one of that
    // pair's attribute.
    EXPECT_EQ(Frame->trvAttributes->Text(node, 0), GrfAttrDef(c.Values.last().first).Caption);
}

// Rotations are held in radians whatever the display format: Pi / 3 is shown as 60,0 degrees and
// Pi / 2 as 100,0 grads, while 1.23456 in radians is only rounded to 1,235.
const double Pi = std::numbers::pi;

// Opacity is held as 0 to 255 and shown as a rounded percentage: 128 / 255 is 50.2, shown as 50,
// and 64 / 255 is 25.1, shown as 25. The own opacity -1 means unchanged and is shown as it is, not
// converted. Sizes are strings with a number and a unit, split between the two texts: "1.257 dn"
// gives 1,26 and dynamic. A move has no unit of its own and takes it from a sibling: with the
// label font height "3 px", 0.125 is shown in px.
INSTANTIATE_TEST_SUITE_P(
    Types, AttrTexts,
    testing::Values(
        TTextCase{"FloatMetres", 6, {{akDimensionLeaderDistance, 1234.5678}}, safDeg,
                  u("1") + Nbsp + u("234,568"), u("m"), false},
        TTextCase{"FloatMoveFollowsFillingUnit", 3, {{akFillingCustomUnit, 1}, {akFillingCustomMoveY, 2.5}}, safDeg,
                  u("2,5"), u("pt"), false},
        TTextCase{"FloatMoveFollowsLabelFontHeight", 2,
                  {{akLabelFontHeight, u("3 px")}, {akLabelMoveX, 0.125}}, safDeg, u("0,125"), u("px"), false},
        TTextCase{"MapSizePoints", 2, {{akLineWidth, u("0.5 pt")}}, safDeg, u("0,5"), u("body"), false},
        TTextCase{"MapSizeDynamic", 2, {{akLineWidth, u("1.257 dn")}}, safDeg, u("1,26"), u("dynamic"), false},
        TTextCase{"MapUnit", 1, {{akPointUnit, 2}}, safDeg, u("pixely"), QString(), false},
        TTextCase{"OpacityHalf", 2, {{akLineOpacity, 128}}, safDeg, u("50"), u("%"), false},
        TTextCase{"OpacityFull", 2, {{akLineOpacity, 255}}, safDeg, u("100"), u("%"), false},
        TTextCase{"OwnOpacityUnchanged", 1, {{akPointOwnOutlineOpacity, -1}}, safDeg, u("-1"), u("%"), false},
        TTextCase{"OwnOpacity", 1, {{akPointOwnOutlineOpacity, 64}}, safDeg, u("25"), u("%"), false},
        TTextCase{"AngleDegrees", 4, {{akTextRotation, Pi / 3}}, safDeg, u("60,0"), u("°"), false},
        TTextCase{"AngleRadians", 4, {{akTextRotation, 1.23456}}, safRad, u("1,235"), u("rad"), false},
        TTextCase{"AngleGrads", 4, {{akTextRotation, Pi / 2}}, safGrad, u("100,0"), u("g"), false},
        TTextCase{"Percent", 1, {{akPointYZoom, 1.5}}, safDeg, u("150"), u("%"), false},
        TTextCase{"OwnPenSizeKept", 1, {{akPointOwnOutlineWidth, u("-1 -")}}, safDeg, u("-1"), u("neměnit"), false},
        TTextCase{"OwnPenSizeMetres", 1, {{akPointOwnOutlineWidth, u("0.25 m")}}, safDeg, u("0,25"), u("metry"),
                  false},
        TTextCase{"ColourPainted", 2, {{akLineColor, 2}}, safDeg, QString(), QString(), false},
        TTextCase{"StyleNone", 2, {{akStyle, QString()}}, safDeg, u("Bez stylu"), QString(), false},
        TTextCase{"StyleKnown", 2, {{akStyle, u("Silnice")}}, safDeg, u("Silnice"), QString(), false},
        TTextCase{"StyleUnknown", 2, {{akStyle, u("Neznámý")}}, safDeg, u("Neznámý"), QString(), true},
        TTextCase{"DefLinkEmpty", 1, {{akPointDefLink, QString()}}, safDeg, u("Aktivní soubor"), QString(), false},
        TTextCase{"DefLinkKnown", 1, {{akPointDefLink, u("Druhy")}}, safDeg, u("Druhy"), QString(), false},
        TTextCase{"DefLinkMissing", 1, {{akPointDefLink, u("Ztracený")}}, safDeg, u("Ztracený"), QString(), true},
        TTextCase{"DefNumberNamed", 1, {{akPointDefLink, QString()}, {akPointDefNumber, 7}}, safDeg, u("Kříž"),
                  QString(), false},
        TTextCase{"DefNumberUnnamed", 1, {{akPointDefLink, QString()}, {akPointDefNumber, 9}}, safDeg, u("9"),
                  QString(), true},
        TTextCase{"DefNumberMissing", 1, {{akPointDefLink, QString()}, {akPointDefNumber, 77}}, safDeg, u("77"),
                  QString(), true},
        TTextCase{"DefNumberThroughLink", 1, {{akPointDefLink, u("Druhy")}, {akPointDefNumber, 14}}, safDeg,
                  u("Strom"), QString(), false},
        TTextCase{"DefNumberOfMissingLink", 1, {{akPointDefLink, u("Ztracený")}, {akPointDefNumber, 7}}, safDeg,
                  u("7"), QString(), true},
        TTextCase{"DefNumberZero", 1, {{akPointDefLink, QString()}, {akPointDefNumber, 0}}, safDeg, QString(),
                  QString(), false},
        TTextCase{"PercentAsSizeOfKnownDefinition", 2,
                  {{akLineCustomDefLink, QString()}, {akLineCustomDefNumber, 4}, {akLineCustomZoomWidth, 1.25}},
                  safDeg, u("125"), u("%"), false},
        TTextCase{"PercentAsSizeOfMissingDefinition", 2,
                  {{akLineCustomDefLink, QString()}, {akLineCustomDefNumber, 99}, {akLineCustomZoomWidth, 1.25}},
                  safDeg, QString(), u("%"), false},
        TTextCase{"TextDescription", 4, {{akTextDescription, u("Praha")}}, safDeg, u("Praha"), QString(), false},
        TTextCase{"DecimalPlaces", 6, {{akDimensionDecimalPlaces, 2}}, safDeg, u("2"), QString(), false},
        TTextCase{"DimensionUnits", 6, {{akDimensionUnits, 3}}, safDeg, u("m"), QString(), false},
        TTextCase{"DashStylePaintedKeepsNumber", 2, {{akLineDashStyle, 3}}, safDeg, u("3"), QString(), false},
        TTextCase{"LineLayoutList", 2, {{akLineCustomLayout, 2}}, safDeg, u("natažená"), QString(), false},
        TTextCase{"DisplayModeList", 3, {{akFillingMode, 2}}, safDeg, u("uživatelský"), QString(), false}),
    [](const testing::TestParamInfo<TTextCase>& i) { return std::string(i.param.Name); });

TEST_F(DisplayWorld, PercentAsSizeWithoutDefinitionsShowsTheDefaultDefinitionsSize)
{
    // A frame that knows no file: the sizes of a new line definition (10 by 10).
    MakeFrame(TDroKinds{2});
    // The names are cleared after MakeFrame, which sets them to the test file. Show cannot be used
    // here, because it would build a new frame with the names set again.
    Frame->SetDatabaseName(QString());
    Frame->SetTableName(QString());
    const PVirtualNode node = Node(2, akLineCustomZoomLength);
    ASSERT_TRUE(node);
    // As a plain percentage 2.0 would read 200, the way a point zoom of 1.5 reads 150. The
    // expected 10 shows that this type goes by the definition's size, even though its unit text is
    // a percent sign.
    Frame->NodeRec(node)->Value = 2.0;
    Frame->NodeRec(node)->State = asiEquivalent;
    EXPECT_EQ(Frame->ValueText(node), u("10"));
    EXPECT_EQ(Frame->UnitText(node), u("%"));
    // A definition number without a known file is shown as its number, in red.
    const PVirtualNode number = Node(2, akLineCustomDefNumber);
    // Line definition 4 does exist in the store, so the red number comes from the frame having no
    // file to look in, not from a missing definition.
    Frame->NodeRec(number)->Value = 4;
    EXPECT_EQ(Frame->ValueText(number), u("4"));
    EXPECT_TRUE(Frame->ValueInRed(number));
}

TEST_F(DisplayWorld, AStyleDefinitionCallsTheEmptyLinkTheStyleFile)
{
    MakeFrame(TDroKinds{1});
    // The flag alone changes the text: the same empty link reads "Aktivní soubor" in an ordinary
    // frame, as the DefLinkEmpty case expects.
    Frame->SetStyleDefinition(true);
    const PVirtualNode link = Node(1, akPointDefLink);
    ASSERT_TRUE(link);
    Frame->NodeRec(link)->Value = QString();
    EXPECT_EQ(Frame->ValueText(link), u("Soubor stylů"));
}

TEST_F(DisplayWorld, AnUnknownTypeSaysSo)
{
    const PVirtualNode node = Show(2, {{akLineWidth, u("1 m")}});
    ASSERT_TRUE(node);
    // The kind is overwritten only after the node was found, because Node searches by that very
    // field.
    Frame->NodeRec(node)->AttrKind = akNone;
    EXPECT_EQ(Frame->ValueText(node), u("Unknown attribute type !"));
}

TEST_F(DisplayWorld, DefinitionsAreAskedAtEachPaintNotKept)
{
    const PVirtualNode node = Show(1, {{akPointDefLink, QString()}, {akPointDefNumber, 7}});
    ASSERT_TRUE(node);
    // This first read also gives the cache its chance to load the definition under the old name,
    // without which the second read would prove little.
    EXPECT_EQ(Frame->ValueText(node), u("Kříž"));
    // The definition is renamed in the file, and the cache told so.
    const IGrfFilePtr own = OpenFile();
    auto renamed = Symbol(7);
    renamed->SetDefName(u("Kříž velký"));
    ASSERT_TRUE(own->ObjectWrite(renamed, false));
    own->Close();
    // The cache is addressed by database, table and definition; the last argument is the number 7
    // just rewritten.
    Cache->UpdateDefinition(grftest::Db, grftest::Tbl, 134, 0, 7);
    // Node, value and frame are the same as in the first read. A text kept in the node would still
    // be "Kříž".
    EXPECT_EQ(Frame->ValueText(node), u("Kříž velký"));
}

// ---- other node texts, fonts, images, heights, hints and names ------------------------------

TEST_F(DisplayWorld, ObjectGroupAndInfoNodesAndTheirFonts)
{
    MakeFrame(TDroKinds{2});
    TcrTreeView* tree = Frame->trvAttributes;
    // MakeFrame arranges by object kind unless told otherwise, so the first root is the object's
    // node and the groups lie below it.
    const PVirtualNode object = tree->GetFirst();
    ASSERT_EQ(Frame->NodeRec(object)->NodeType, antObject);
    EXPECT_EQ(tree->Text(object, 0), u("Linie"));
    EXPECT_EQ(tree->Text(object, 1), QString());
    // PaintCellText is called here for the font and pen it leaves on the painter; no pixel is
    // read, so the image needs no fill. It is declared before the painter because it has to
    // outlive it.
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter canvas(&image);
    Frame->PaintCellText(canvas, object, 0, ttNormal);
    EXPECT_TRUE(canvas.font().bold());
    EXPECT_TRUE(canvas.font().underline());
    const PVirtualNode group = Frame->FindNode(TGrfAttrFilterRec{QVariant(), {antGroup}, TDroKinds{2}, {agLine}, {akNone}, {}});
    ASSERT_TRUE(group);
    EXPECT_EQ(tree->Text(group, 0), u("Standardní obrys"));
    // The object node left the font bold and underlined. Starting from a plain font makes both
    // group checks depend on the second call alone.
    canvas.setFont(QFont());
    Frame->PaintCellText(canvas, group, 0, ttNormal);
    EXPECT_TRUE(canvas.font().bold());
    EXPECT_FALSE(canvas.font().underline());
    // The kinds of a group alone: only the information node, in grey.
    MakeFrame(TDroKinds{8});
    // The second MakeFrame has deleted the frame that tree, object and group belong to, so the
    // tree is fetched again from Frame.
    const PVirtualNode info = Frame->trvAttributes->GetFirst();
    EXPECT_EQ(Frame->trvAttributes->Text(info, 0), u("neexistují žádné atributy pro nastavení"));
    // Black first, so the grey found afterwards can only have been set by the call.
    canvas.setPen(Qt::black);
    Frame->PaintCellText(canvas, info, 0, ttNormal);
    EXPECT_EQ(canvas.pen().color(), QColor(128, 128, 128));
}

TEST_F(DisplayWorld, RedValuesKeepTheirUnitInTheTreesColour)
{
    const PVirtualNode node = Show(2, {{akStyle, u("Neznámý")}});
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter canvas(&image);
    Frame->PaintCellText(canvas, node, 1, ttNormal);
    EXPECT_EQ(canvas.pen().color(), QColor(Qt::red));
    // The painter still carries the red pen of the previous call, so the static part, where the
    // unit is drawn, has to set its own colour actively.
    Frame->PaintCellText(canvas, node, 1, ttStatic);
    EXPECT_EQ(canvas.pen().color(), Frame->trvAttributes->palette().color(QPalette::Text));
}

struct TImageCase
{
    const char* Name;
    TGrfAttrKind Attr;
    TGrfAttrStateInternal State;
    int Image;
};

void PrintTo(const TImageCase& c, std::ostream* os) { *os << c.Name; }

class StateImages : public DisplayWorld, public testing::WithParamInterface<TImageCase>
{
};

TEST_P(StateImages, FollowTheState)
{
    const TImageCase& c = GetParam();
    MakeFrame(TDroKinds{2});
    const PVirtualNode node = Node(2, c.Attr);
    ASSERT_TRUE(node);
    // Only the state is set; the node's value plays no part in the expected image.
    Frame->NodeRec(node)->State = c.State;
    EXPECT_EQ(Frame->StateImageIndex(node), c.Image);
    // The hook returns the image through this variable. It starts at -1, which no case expects, so
    // a hook that leaves it alone fails the test.
    int index = -1;
    bool ghosted = false;
    Frame->trvAttributes->OnGetImageIndex(Frame->trvAttributes, node, ikNormal, 0, ghosted, index);
    EXPECT_EQ(index, c.Image);
}

// Both changed states share image 81, whether the objects differed or agreed before the change.
// The zoom lock yields 0 in the same state that gives the line width 82, so the attribute is
// considered before the state.
INSTANTIATE_TEST_SUITE_P(Cases, StateImages,
                         testing::Values(TImageCase{"Disabled", akLineWidth, asiDisabled, 84},
                                         TImageCase{"Different", akLineWidth, asiDifferent, 83},
                                         TImageCase{"Equivalent", akLineWidth, asiEquivalent, 82},
                                         TImageCase{"DiffChanged", akLineWidth, asiDiffChanged, 81},
                                         TImageCase{"EqChanged", akLineWidth, asiEqChanged, 81},
                                         TImageCase{"ZoomLockHasNoState", akLineCustomZoomLock, asiEquivalent, 0}),
                         [](const testing::TestParamInfo<TImageCase>& i) { return std::string(i.param.Name); });

TEST_F(DisplayWorld, HatchRowsAreTallerInTheShownTree)
{
    MakeFrame(TDroKinds{3});
    // Row rectangles come from the laid-out view, so the tree must be shown and its pending events
    // handled before anything is measured. Scrolling posts further work, hence the second round of
    // events.
    Frame->show();
    QCoreApplication::processEvents();
    TcrTreeView* tree = Frame->trvAttributes;
    const PVirtualNode hatch = Node(3, akFillingHatchStyle);
    const PVirtualNode colour = Node(3, akFillingFgColor);
    ASSERT_TRUE(hatch && colour);
    tree->ScrollIntoView(hatch);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->visualRect(tree->IndexOf(hatch, 1)).height(), 46);
    EXPECT_EQ(tree->visualRect(tree->IndexOf(colour, 1)).height(), 22);
    // The first node is the object's heading; it has the ordinary height, so only the hatch row is
    // stretched to 46.
    EXPECT_EQ(Frame->NodeHeightOf(tree->GetFirst()), 22);
}

TEST_F(DisplayWorld, PercentAsSizeHintIsTheRoundedPercentage)
{
    const PVirtualNode node =
        Show(2, {{akLineCustomDefNumber, 4}, {akLineCustomZoomWidth, 1.254}});
    ASSERT_TRUE(node);
    // 1.254 is 125.4 percent, rounded to 125. The hint gives the zoom itself, whatever the cell's
    // text makes of the definition's size.
    EXPECT_EQ(Frame->CellHint(node, 1), u("125%"));
    EXPECT_EQ(Frame->trvAttributes->TreeModel()->data(Frame->trvAttributes->IndexOf(node, 1), Qt::ToolTipRole),
              QVariant(u("125%")));
    // Hints belong to the value column of this type only: the caption column has none, and neither
    // has the ordinary size below.
    EXPECT_EQ(Frame->CellHint(node, 0), QString());
    const PVirtualNode width = Node(2, akLineWidth);
    EXPECT_EQ(Frame->CellHint(width, 1), QString());
}

TEST_F(DisplayWorld, NodeNames)
{
    MakeFrame(TDroKinds{3});
    // The tree of the frame standing at the call: a second frame replaces the first.
    auto name = [&](PVirtualNode N) {
        TcrTreeView* tree = Frame->trvAttributes;
        QString n;
        tree->OnGetNodeName(tree, N, n);
        return n;
    };
    // An object node is named by its visible caption, whereas groups and attributes use
    // language-neutral identifiers, as the next two checks show.
    EXPECT_EQ(name(Frame->trvAttributes->GetFirst()), u("Plocha"));
    EXPECT_EQ(name(Frame->FindNode(TGrfAttrFilterRec{QVariant(), {antGroup}, TDroKinds{3}, {agFillingCustom}, {akNone}, {}})),
              u("FillingCustom"));
    EXPECT_EQ(name(Node(3, akFillingHatchStyle)), u("FillingHatchStyle"));
    MakeFrame(TDroKinds{8});
    EXPECT_EQ(name(Frame->trvAttributes->GetFirst()), u("Info Text"));
}

// ---- the status line ----------------------------------------------------------------------------

struct TStatusCase
{
    const char* Name;
    uint8_t Kind;
    QList<QPair<TGrfAttrKind, QVariant>> Values;
    // Empty for attribute types that add nothing to the status line, and for own sizes and
    // opacities that are really set.
    QString Status;
};

void PrintTo(const TStatusCase& c, std::ostream* os) { *os << c.Name; }

class StatusTexts : public DisplayWorld, public testing::WithParamInterface<TStatusCase>
{
};

TEST_P(StatusTexts, OfTheFocusedAttribute)
{
    const TStatusCase& c = GetParam();
    const PVirtualNode node = Show(c.Kind, c.Values);
    ASSERT_TRUE(node);
    // StatusText takes no node and reads the tree's focus, so the node has to be focused first.
    Frame->trvAttributes->SetFocusedNode(node);
    EXPECT_EQ(Frame->StatusText(), c.Status);
}

// A colour is reported as its palette position, its name and its RGB value without the alpha byte:
// value 1 is 0xFFFF0000, giving "1 - Červená $FF0000". An empty link resolves to the frame's own
// file, "Druhy" to the linked one. The cap zoom packs two parts into one number, the second
// multiplied by 256, and each part gets a word of its own.
INSTANTIATE_TEST_SUITE_P(
    Types, StatusTexts,
    testing::Values(
        TStatusCase{"Colour", 2, {{akLineColor, 1}}, u("Barva (1 - Červená $FF0000)")},
        TStatusCase{"OwnColourUnchanged", 1, {{akPointOwnOutlineColor, -1}}, u("Barva nezměněna")},
        TStatusCase{"OwnColour", 1, {{akPointOwnOutlineColor, 3}}, u("Barva (3 - Modrá $0000FF)")},
        TStatusCase{"OwnPenSizeKept", 1, {{akPointOwnOutlineWidth, u("-1 -")}}, u("Šířka pera nezměněna")},
        TStatusCase{"OwnPenSizeSet", 1, {{akPointOwnOutlineWidth, u("2 px")}}, QString()},
        TStatusCase{"OwnOpacityKept", 1, {{akPointOwnOutlineOpacity, -1}}, u("Krytí pera nezměněno")},
        TStatusCase{"OwnOpacitySet", 1, {{akPointOwnOutlineOpacity, 100}}, QString()},
        TStatusCase{"StyleWithDescription", 2, {{akStyle, u("Silnice")}}, u("Název stylu (Hlavní silnice)")},
        TStatusCase{"StyleUnknownByName", 2, {{akStyle, u("Neznámý")}}, u("Název stylu (Neznámý)")},
        TStatusCase{"NoStyle", 2, {{akStyle, QString()}}, u("Název stylu (Bez stylu)")},
        TStatusCase{"LinkEmptyIsTheFile", 1, {{akPointDefLink, QString()}},
                    u("Definiční soubor (") + grftest::Db + u("->") + grftest::Tbl + u(")")},
        TStatusCase{"LinkResolved", 1, {{akPointDefLink, u("Druhy")}},
                    u("Definiční soubor (") + grftest::Db + u("->") + Linked + u(")")},
        TStatusCase{"DashStyle", 2, {{akLineDashStyle, 2}}, u("Styl pera (čárkovaná)")},
        TStatusCase{"CapStyle", 2, {{akLineEndCapStyle, 3}}, u("Styl zakončení (vyplněná šipka)")},
        TStatusCase{"CapShift", 2, {{akLineStartCapShift, 2}}, u("Umístění začátku (vně)")},
        TStatusCase{"DashCap", 2, {{akLineDashCap, 1}}, u("Tvar pera (kulatý)")},
        TStatusCase{"CapZoom", 2, {{akLineStartCapZoom, 2 + 256 * 0}}, u("Velikost začátku (široká, krátká)")},
        TStatusCase{"LineLayout", 2, {{akLineCustomLayout, 1}}, u("Mapování běžného úseku (přizpůsobená)")},
        TStatusCase{"OtherTypesSayNothing", 2, {{akLineWidth, u("1 m")}}, QString()}),
    [](const testing::TestParamInfo<TStatusCase>& i) { return std::string(i.param.Name); });

TEST_F(DisplayWorld, NoFocusOrADisabledFocusGivesNoStatus)
{
    const PVirtualNode node = Show(2, {{akLineDashStyle, 2}});
    ASSERT_TRUE(node);
    // Show leaves the tree without focus, so a node with a reportable value still gives nothing.
    EXPECT_EQ(Frame->StatusText(), QString());
    Frame->trvAttributes->SetFocusedNode(node);
    EXPECT_FALSE(Frame->StatusText().isEmpty());
    // The focus stays on the same node; the disabled state alone silences the line that was just
    // shown to be filled.
    Frame->NodeRec(node)->State = asiDisabled;
    EXPECT_EQ(Frame->StatusText(), QString());
}

// ---- painted cells --------------------------------------------------------------------------------

// The value cell of Node painted alone into a white image of the cell's size.
QImage PaintCell(TGrfAttributesFrame& F, PVirtualNode Node, QSize Size = QSize(120, 22))
{
    QImage image(Size, QImage::Format_ARGB32);
    // A new QImage has undefined contents, and several tests compare untouched pixels with white.
    image.fill(Qt::white);
    QPainter canvas(&image);
    F.PaintValueCell(canvas, Node, QRect(QPoint(0, 0), Size));
    return image;
}

// The colours inside the 12 x 12 swatch, its frame left out.
QSet<QRgb> SwatchInside(const QImage& Cell)
{
    // The swatch starts at x = 4 and is centred vertically: in a 22-pixel cell its top is at 5.
    // Leaving out 2 pixels on every side keeps x from 6 to 13 and y from 7 to 14. A result with
    // exactly one colour therefore means an evenly filled swatch. The mask drops the alpha byte.
    QSet<QRgb> colours;
    const int top = (Cell.height() - 12) / 2;
    for (int x = 4 + 2; x < 4 + 10; ++x)
        for (int y = top + 2; y < top + 10; ++y)
            colours << (Cell.pixel(x, y) & 0xFFFFFFu);
    return colours;
}

TEST_F(DisplayWorld, TheSwatchShowsThePaletteColourAndGreyWhenDisabled)
{
    const PVirtualNode node = Show(2, {{akLineColor, 2}});
    ASSERT_TRUE(node);
    const QImage cell = PaintCell(*Frame, node);
    EXPECT_EQ(SwatchInside(cell), QSet<QRgb>{0x00FF00u});
    // The frame is grey.
    EXPECT_EQ(cell.pixel(4, (22 - 12) / 2) & 0xFFFFFFu, 0x808080u);
    // Left of the swatch the cell is untouched.
    EXPECT_EQ(cell.pixel(1, 11) & 0xFFFFFFu, 0xFFFFFFu);
    // The palette value is still 2, so the grey shows that the disabled state overrides the
    // colour.
    Frame->NodeRec(node)->State = asiDisabled;
    EXPECT_EQ(SwatchInside(PaintCell(*Frame, node)), QSet<QRgb>{0x808080u});
}

TEST_F(DisplayWorld, AnUnchangedOwnColourIsAGreyCross)
{
    const PVirtualNode node = Show(1, {{akPointOwnOutlineColor, -1}});
    ASSERT_TRUE(node);
    const QImage cell = PaintCell(*Frame, node);
    // Within the 12 x 12 square one diagonal has x = y and the other x + y = 11. The points tested
    // are (6, 6) on the first, (3, 8) on the second and (6, 2) on neither.
    const int top = (22 - 12) / 2;
    // On both diagonals grey, beside them the cell's background.
    EXPECT_EQ(cell.pixel(4 + 6, top + 6) & 0xFFFFFFu, 0x808080u);
    EXPECT_EQ(cell.pixel(4 + 3, top + 8) & 0xFFFFFFu, 0x808080u);
    EXPECT_EQ(cell.pixel(4 + 6, top + 2) & 0xFFFFFFu, 0xFFFFFFu);
    // A real palette position brings the filled swatch back in place of the cross.
    Frame->NodeRec(node)->Value = 3;
    EXPECT_EQ(SwatchInside(PaintCell(*Frame, node)), QSet<QRgb>{0x0000FFu});
}

// Whether button Index of a painted button row shows pressed.
bool Pressed(const QImage& Cell, int Index)
{
    // The rectangle comes from the frame's own layout function, for the same cell rectangle
    // PaintCell uses. The pixel lies 2 inside the corner, past the button's border, where the
    // pressed fill can be told from the normal background.
    const QRect r = TGrfAttributesFrame::CellButtonRect(QRect(QPoint(0, 0), Cell.size()), Index);
    return (Cell.pixel(r.left() + 2, r.top() + 2) & 0xFFFFFFu) == 0xC8DCF0u;
}

struct TButtonCase
{
    const char* Name;
    TGrfAttrKind Attr;
    QVariant Value;
    // One entry for each button from the left; its length also decides how many buttons the test
    // looks at.
    QList<bool> Pressed;
};

void PrintTo(const TButtonCase& c, std::ostream* os) { *os << c.Name; }

class ButtonRows : public DisplayWorld, public testing::WithParamInterface<TButtonCase>
{
};

TEST_P(ButtonRows, PressedByValue)
{
    const TButtonCase& c = GetParam();
    const PVirtualNode node = Show(4, {{c.Attr, c.Value}});
    ASSERT_TRUE(node);
    const QImage cell = PaintCell(*Frame, node);
    QList<bool> pressed;
    for (int i = 0; i < c.Pressed.size(); ++i)
        pressed << Pressed(cell, i);
    EXPECT_EQ(pressed, c.Pressed);
}

// Font styles are independent switches, so "B I" presses the first two buttons together. A
// justification is a single choice whose value is the button's index: 1 presses only the second, 3
// only the fourth.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonRows,
    testing::Values(TButtonCase{"StylesBoldItalic", akFontStyles, u("B I"), {true, true, false, false}},
                    TButtonCase{"StylesUnderlineStrike", akFontStyles, u("U S"), {false, false, true, true}},
                    TButtonCase{"StylesNone", akFontStyles, QString(), {false, false, false, false}},
                    TButtonCase{"HorzCentre", akFontHorzJustification, 1, {false, true, false}},
                    TButtonCase{"VertBottom", akFontVertJustification, 3, {false, false, false, true}}),
    [](const testing::TestParamInfo<TButtonCase>& i) { return std::string(i.param.Name); });

TEST_F(DisplayWorld, TheButtonUnderThePointerIsHot)
{
    // Value 0 presses the first button, so the second is neither pressed nor hot at the start and
    // changes only through the pointer.
    const PVirtualNode node = Show(4, {{akFontHorzJustification, 0}});
    ASSERT_TRUE(node);
    const QRect second = TGrfAttributesFrame::CellButtonRect(QRect(0, 0, 120, 22), 1);
    const QImage cold = PaintCell(*Frame, node);
    Frame->SetHotPoint(second.center());
    const QImage hot = PaintCell(*Frame, node);
    EXPECT_EQ(cold.pixel(second.left(), second.center().y()) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(hot.pixel(second.left(), second.center().y()) & 0xFFFFFFu, 0x80A8D0u);
    // Without a hot point the cell must equal the first image pixel for pixel, so no trace of the
    // highlight remains.
    Frame->SetHotPoint(std::nullopt);
    EXPECT_EQ(PaintCell(*Frame, node), cold);
}

// The darkest pixel of the sample part of a cell (right of the number).
int Darkest(const QImage& Cell)
{
    // Starts at white, so a cell without any sample yields 255. The scan begins at x = 25 to keep
    // the number's dark digits out of the result.
    int darkest = 255;
    for (int x = 25; x < Cell.width(); ++x)
        for (int y = 0; y < Cell.height(); ++y)
            darkest = std::min(darkest, qGray(Cell.pixel(x, y)));
    return darkest;
}

TEST_F(DisplayWorld, SamplesAreBlackAndGreyOnDisabledNodes)
{
    const PVirtualNode node = Show(2, {{akLineDashStyle, 0}});
    ASSERT_TRUE(node);
    const int enabled = Darkest(PaintCell(*Frame, node));
    Frame->NodeRec(node)->State = asiDisabled;
    const int disabled = Darkest(PaintCell(*Frame, node));
    // The limits leave room for smoothed edges. The upper bound for the disabled sample matters as
    // much as the lower one: an empty cell would give 255, so staying under 200 proves that the
    // sample is still drawn, only paler.
    EXPECT_LT(enabled, 60);
    EXPECT_GT(disabled, 100);
    EXPECT_LT(disabled, 200);
}

TEST_F(DisplayWorld, HatchSamplesFillTheTallRow)
{
    const PVirtualNode node = Show(3, {{akFillingHatchStyle, 3}});
    ASSERT_TRUE(node);
    const QImage cell = PaintCell(*Frame, node, QSize(120, 46));
    // The hatch reaches the lower part of the 46-pixel row.
    int dark = 0;
    // Rows from 30 down lie below the height of an ordinary 22-pixel row, so a sample drawn at
    // normal height would leave this area white. Each comparison adds 1 for a dark pixel.
    for (int x = 30; x < 120; ++x)
        for (int y = 30; y < 46; ++y)
            dark += qGray(cell.pixel(x, y)) < 128;
    EXPECT_GT(dark, 0);
    // Another hatch draws another sample.
    Frame->NodeRec(node)->Value = 5;
    EXPECT_NE(PaintCell(*Frame, node, QSize(120, 46)), cell);
}

TEST_F(DisplayWorld, TheShownTreePaintsTheSwatchInItsValueCell)
{
    const PVirtualNode node = Show(2, {{akLineColor, 1}});
    ASSERT_TRUE(node);
    Frame->show();
    QCoreApplication::processEvents();
    TcrTreeView* tree = Frame->trvAttributes;
    tree->ScrollIntoView(node);
    QCoreApplication::processEvents();
    QImage image(tree->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    tree->viewport()->render(&image);
    // The rectangle is in viewport coordinates, and the viewport was rendered at the image's
    // origin, so it can be used on the image directly. The pixel checked is the middle of the
    // swatch, 6 into it after the margin of 4.
    const QRect cell = tree->visualRect(tree->IndexOf(node, 1));
    EXPECT_EQ(image.pixel(cell.left() + 4 + 6, cell.top() + cell.height() / 2) & 0xFFFFFFu, 0xFF0000u);
}

} // namespace

} // namespace grfattrdisplaytest
