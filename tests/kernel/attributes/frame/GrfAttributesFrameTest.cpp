// The graphic attributes frame offscreen over objects from the factory and
// definitions on a real store: the tree for each arrangement and display,
// merging and writing back objects, the edits that change other attributes,
// the internal data behind the tree, the preview and the stored settings.
#include "AttrFrameWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Variants.h"
#include "kernel/objects/GrfRoutines.h"

#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>

namespace grfattributesframetest {

using namespace attrframetest;

namespace {

// Walks the tree in its node order and keeps that order in the list, which is why a caller can
// compare the result with a complete expected list. Only antGroup is named through its group;
// another type is named through AttrKind, so the function suits attribute and group nodes.
QStringList AttrNames(TGrfAttributesFrame& F, TGrfAttrNodeType Type = antAttribute)
{
    QStringList names;
    for (PVirtualNode n = F.trvAttributes->GetFirstNoInit(); n; n = F.trvAttributes->GetNextNoInit(n))
        if (F.NodeRec(n)->NodeType == Type)
            names << (Type == antGroup ? GrfAttrGroupName(F.NodeRec(n)->Group) : GrfAttrDef(F.NodeRec(n)->AttrKind).Name);
    return names;
}

// Counts by adding the comparison itself, 1 for a matching node and 0 for another.
int CountNodes(TGrfAttributesFrame& F, TGrfAttrNodeType Type)
{
    int n = 0;
    for (PVirtualNode p = F.trvAttributes->GetFirstNoInit(); p; p = F.trvAttributes->GetNextNoInit(p))
        n += F.NodeRec(p)->NodeType == Type;
    return n;
}

// Lets values be compared as text, whatever type the variant holds. A null and an empty QString
// compare equal in Qt, so a cleared style can be checked against QString().
QString Str(const QVariant& V) { return VarToStr(V); }

// ---- tree building ---------------------------------------------------------------------------

struct TBuildCase
{
    // A bare pointer that the case does not own. It also becomes the test's name in googletest, so
    // it must be unique within its suite and hold only letters, digits and underscores.
    const char* Name;
    TDroKinds Kinds;
    TSortBy SortBy;
    bool Advanced;
    bool StyleDefinition;
    // Expected number of antObject nodes: one for each edited kind when arranged by kind, 0 when
    // arranged by attribute.
    int ObjectNodes;
    int Tabs;
    // True when no edited kind can be shown. The tree must then hold one antNone node and nothing
    // else, and the three lists below are not looked at.
    bool InfoOnly;
    // Attribute nodes that must and must not be there (XML names).
    QStringList Present;
    // Checked by membership alone, as Present is, so an empty list asks for nothing.
    QStringList Absent;
    // The whole list of attribute nodes when given.
    QStringList Exactly;
};

// googletest finds this overload by the argument's type and prints the name in its messages.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const TBuildCase& C, std::ostream* Os) { *Os << C.Name; }

// Instantiated twice below: with hand-written cases that name particular attributes, and with the
// full set of combinations that checks just the general rules.
class TreeBuilding : public AttrFrameWorld, public testing::WithParamInterface<TBuildCase>
{
};

TEST_P(TreeBuilding, NodesByKindAndDisplay)
{
    const TBuildCase& C = GetParam();
    // The frame is built here step by step rather than through MakeFrame, because the case also
    // decides the style definition and the order in which the settings arrive.
    Frame = TxFrame::Create<TGrfAttributesFrame>(nullptr);
    Frame->SetStyleDefinition(C.StyleDefinition);
    // The display, arrangement and kinds are set inside one update bracket, so the tree is
    // inspected below only after the closing EndUpdate.
    Frame->BeginUpdate();
    // A new frame is advanced and arranged by kind, so these two setters are called only for a
    // case that departs from that. The cases with the starting values thereby test the frame as it
    // was created.
    if (!C.Advanced)
        Frame->SetAdvancedDisplay(false);
    if (C.SortBy != sbObjKind)
        Frame->ArrangeBy(C.SortBy);
    Frame->SetEditKinds(C.Kinds);
    Frame->EndUpdate();

    // Tabs follow the edited kinds in both arrangements, whereas object nodes exist only by kind.
    // Kinds 2 and 3 by attribute therefore give 2 tabs and 0 object nodes.
    EXPECT_EQ(Frame->tabKinds->count(), C.Tabs);
    EXPECT_EQ(CountNodes(*Frame, antObject), C.ObjectNodes);
    if (C.InfoOnly) {
        EXPECT_EQ(Frame->trvAttributes->RootNodeCount(), 1);
        EXPECT_EQ(CountNodes(*Frame, antNone), 1);
        EXPECT_EQ(CountNodes(*Frame, antAttribute), 0);
        // The rules below speak of attribute nodes, and an information tree has none.
        return;
    }
    EXPECT_EQ(CountNodes(*Frame, antNone), 0);
    const QStringList names = AttrNames(*Frame);
    for (const QString& p : C.Present)
        EXPECT_TRUE(names.contains(p)) << p.toStdString();
    for (const QString& a : C.Absent)
        EXPECT_FALSE(names.contains(a)) << a.toStdString();
    // An empty list means that the case makes no such demand, so this field cannot be used to
    // require a tree without attributes.
    if (!C.Exactly.isEmpty()) {
        // Compares the order as well as the names, so moving an attribute in the tree fails here
        // even if the set stays the same.
        EXPECT_EQ(names, C.Exactly);
    }
    // Never a node for parameters; families by what is edited.
    for (PVirtualNode n = Frame->trvAttributes->GetFirstNoInit(); n; n = Frame->trvAttributes->GetNextNoInit(n)) {
        const TGrfAttrNodeRec* r = Frame->NodeRec(n);
        if (r->NodeType != antAttribute)
            continue;
        const TGrfAttrDef& d = GrfAttrDef(r->AttrKind);
        EXPECT_NE(d.AttrType, atParams);
        // A style definition shows neither the style reference nor descriptions, while the
        // definition of objects leaves out the afStyleDisplay family. The two sets of rules
        // exclude each other, hence the branch.
        if (C.StyleDefinition)
            EXPECT_TRUE(d.AttrFamily != afStyle && d.AttrFamily != afDescription) << d.Name.toStdString();
        else
            EXPECT_NE(d.AttrFamily, afStyleDisplay) << d.Name.toStdString();
        // No object has been loaded, so there is no value to agree or differ and each attribute
        // node must still be disabled.
        EXPECT_EQ(r->State, asiDisabled);
        // A node arranged by attribute is shared by the edited kinds and carries kind 0; by kind
        // it carries its own kind number. The equality checks both directions at once.
        EXPECT_EQ(r->ObjKind == 0, C.SortBy == sbAttrKind);
    }
    // Group nodes stand also where the basic display leaves them empty.
    if (!C.Advanced && C.Kinds.Contains(2)) {
        // Lines have a cross-out group. Its node is expected in the basic display even if no
        // attribute is left under it.
        EXPECT_TRUE(AttrNames(*Frame, antGroup).contains(GrfAttrGroupName(agCrossOut)));
    }
}

// Compared as a whole list, so the entries stand in tree order. It is filled during static
// initialisation, which means GrfAttrDef has to give its answers before main starts.
const QStringList PointBasic{GrfAttrDef(akStyle).Name, GrfAttrDef(akPointDefLink).Name,
                             GrfAttrDef(akPointDefNumber).Name, GrfAttrDef(akPointRotation).Name};

// The pairs of cases show what one setting changes. The style node by attribute is absent for
// kinds 2 and 3 together but present for kind 2 alone, and line opacity disappears in the basic
// display. Kind 8 by itself gives no tab and no object node, just like an empty set.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TreeBuilding,
    testing::Values(
        TBuildCase{"PointByKindAdvanced", {1}, sbObjKind, true, false, 1, 1, false,
                   {GrfAttrDef(akPointYZoom).Name, GrfAttrDef(akLabelText).Name}, {}, {}},
        TBuildCase{"PointByKindBasic", {1}, sbObjKind, false, false, 1, 1, false, {}, {}, PointBasic},
        TBuildCase{"PointStyleBasic", {1}, sbObjKind, false, true, 1, 1, false,
                   {GrfAttrDef(akPointDefLink).Name}, {GrfAttrDef(akStyle).Name}, {}},
        TBuildCase{"LineAreaByKind", {2, 3}, sbObjKind, true, false, 2, 2, false,
                   {GrfAttrDef(akStyle).Name, GrfAttrDef(akFillingHatchStyle).Name}, {}, {}},
        TBuildCase{"LineAreaByAttribute", {2, 3}, sbAttrKind, true, false, 0, 2, false,
                   {GrfAttrDef(akLineWidth).Name, GrfAttrDef(akFillingHatchStyle).Name}, {GrfAttrDef(akStyle).Name},
                   {}},
        TBuildCase{"LineAreaByAttributeBasic", {2, 3}, sbAttrKind, false, false, 0, 2, false,
                   {GrfAttrDef(akLineWidth).Name}, {GrfAttrDef(akStyle).Name, GrfAttrDef(akLineOpacity).Name}, {}},
        TBuildCase{"LineAreaStyle", {2, 3}, sbObjKind, true, true, 2, 2, false, {GrfAttrDef(akLineWidth).Name},
                   {GrfAttrDef(akStyle).Name, GrfAttrDef(akLabelText).Name}, {}},
        TBuildCase{"LineByAttributeOneTab", {2}, sbAttrKind, true, false, 0, 1, false, {GrfAttrDef(akStyle).Name},
                   {}, {}},
        TBuildCase{"GroupOnly", {8}, sbObjKind, true, false, 0, 0, true, {}, {}, {}},
        TBuildCase{"GroupOnlyByAttribute", {8}, sbAttrKind, false, true, 0, 0, true, {}, {}, {}},
        TBuildCase{"Nothing", {}, sbObjKind, true, false, 0, 0, true, {}, {}, {}},
        TBuildCase{"NothingBasic", {}, sbAttrKind, false, false, 0, 0, true, {}, {}, {}}),
    [](const testing::TestParamInfo<TBuildCase>& I) { return std::string(I.param.Name); });

// Every combination of the four kind sets, both arrangements, both displays
// and both kinds of definition, held to the rules that hold for all.
std::vector<TBuildCase> AllCombinations()
{
    // Names stay where they are while more are added.
    static std::deque<std::string> names;
    // The sets stand for one kind, two kinds, a kind that gets no tab, and nothing at all. With
    // two arrangements, two displays and two definitions they make 4 * 2 * 2 * 2 = 32 cases.
    const std::vector<std::pair<const char*, TDroKinds>> sets{
        {"Point", {1}}, {"LineArea", {2, 3}}, {"Group", {8}}, {"None", {}}};
    std::vector<TBuildCase> cases;
    for (const auto& [setName, kinds] : sets)
        for (const TSortBy sortBy : {sbObjKind, sbAttrKind})
            for (const bool advanced : {true, false})
                for (const bool style : {false, true}) {
                    // Builds names such as PointByKindAdvancedObjects. The case stores only the
                    // character pointer, so the string needs a fixed address for the whole run: a
                    // deque does not move its elements on push_back, and being static it outlives
                    // this call.
                    names.push_back(std::string(setName) + (sortBy == sbObjKind ? "ByKind" : "ByAttribute") +
                                    (advanced ? "Advanced" : "Basic") + (style ? "Style" : "Objects"));
                    int tabs = 0;
                    // Counts the tabs to expect from kinds 1 to 9, leaving out 8: {2, 3} gives 2,
                    // while {8} and the empty set give 0.
                    for (uint8_t k = 1; k <= 9; ++k)
                        tabs += k != 8 && kinds.Contains(k);
                    // The remaining expectations follow from the tab count: as many object nodes
                    // by kind, none by attribute, and the information node when the count is 0.
                    // The lists stay empty, so such a case is held to the general rules only.
                    cases.push_back(TBuildCase{names.back().c_str(), kinds, sortBy, advanced, style,
                                               sortBy == sbObjKind ? tabs : 0, tabs, tabs == 0, {}, {}, {}});
                }
    return cases;
}

// A prefix of its own keeps these tests apart from those of the Kinds instantiation, so a name may
// occur in both without a clash.
INSTANTIATE_TEST_SUITE_P(Combinations, TreeBuilding, testing::ValuesIn(AllCombinations()),
                         [](const testing::TestParamInfo<TBuildCase>& I) { return std::string(I.param.Name); });

// ---- the edge cases of editing ---------------------------------------------------------------

struct TEdgeCase
{
    const char* Name;
    // Takes the base class because EdgeCases is declared only further down. The functions cast the
    // reference back before using it.
    std::function<void(AttrFrameWorld&)> Run;
};

void PrintTo(const TEdgeCase& C, std::ostream* Os) { *Os << C.Name; }

// The using declarations put the helpers of the world into a public section, so that the free
// functions below can reach them from outside the fixture.
class EdgeCases : public AttrFrameWorld, public testing::WithParamInterface<TEdgeCase>
{
public:
    using AttrFrameWorld::Frame;
    using AttrFrameWorld::Internal;
    using AttrFrameWorld::Layers;
    using AttrFrameWorld::MakeFrame;
    using AttrFrameWorld::Node;
    using AttrFrameWorld::Obj;
    using AttrFrameWorld::Rec;
};

TEST_P(EdgeCases, Behave) { GetParam().Run(*this); }

// Every attribute of the object as text, but those in Except.
QStringList AttrTexts(IGrfObject& O, const TGrfAttrKinds& Except = {})
{
    // Gives lines of the form name=value in the order of the attribute enumeration. Two calls on
    // the same object can thus be compared directly, and a difference shows the attribute by name.
    QStringList out;
    // An attribute the object does not have is skipped before its value is read.
    for (int a = 0; a < GrfAttrKindCount; ++a)
        if (O.GetAttrKinds().Contains(TGrfAttrKind(a)) && !Except.Contains(TGrfAttrKind(a)))
            out << GrfAttrDef(TGrfAttrKind(a)).Name + QLatin1Char('=') + VarToStr(O.GetAttributeByKind(TGrfAttrKind(a)));
    return out;
}

void TwoLineWidths(AttrFrameWorld& W0)
{
    // The downcast is valid because EdgeCases.Behave is the sole caller and passes itself. Calling
    // such a function with another fixture would be undefined behaviour.
    auto& W = static_cast<EdgeCases&>(W0);
    auto* F = W.MakeFrame({2});
    auto A = W.Obj<TObjLine>();
    auto B = W.Obj<TObjLine>();
    A->SetAttributeByKind(akLineWidth, QStringLiteral("0.5 m"));
    B->SetAttributeByKind(akLineWidth, QStringLiteral("0.7 m"));
    F->BeginUpdate();
    F->LoadAttrFromObject(A);
    F->LoadAttrFromObject(B);
    F->EndUpdate();
    // The value of the object loaded first stays in the node, and the disagreement with 0.7 m
    // shows only in the state.
    EXPECT_EQ(Str(W.Rec(2, akLineWidth).Value), QStringLiteral("0.5 m"));
    EXPECT_EQ(W.Rec(2, akLineWidth).State, asiDifferent);
    // Neither line had its colour set, so both bring the same starting value and the node counts
    // as agreed.
    EXPECT_EQ(W.Rec(2, akLineColor).State, asiEquivalent);
    F->StoreEditedValue(W.Node(2, akLineWidth), QStringLiteral("1 m"));
    // An edit keeps the memory of what was there before: a differing attribute becomes
    // asiDiffChanged, an agreed one asiEqChanged.
    EXPECT_EQ(W.Rec(2, akLineWidth).State, asiDiffChanged);
    // Taken before the objects are written, without the edited width, so that any other attribute
    // touched by the save shows up in the comparison at the end.
    const QStringList restA = AttrTexts(*A, {akLineWidth});
    const QStringList restB = AttrTexts(*B, {akLineWidth});
    for (const auto& O : {A, B}) {
        // Reset for each object, so the second save has to report its own change and cannot pass
        // on the result of the first.
        bool changed = false;
        F->SaveAttrToObject(O, changed);
        EXPECT_TRUE(changed);
        EXPECT_EQ(Str(O->GetAttributeByKind(akLineWidth)), QStringLiteral("1 m"));
    }
    EXPECT_EQ(AttrTexts(*A, {akLineWidth}), restA);
    EXPECT_EQ(AttrTexts(*B, {akLineWidth}), restB);
}

void OneObject(AttrFrameWorld& W0)
{
    auto& W = static_cast<EdgeCases&>(W0);
    auto* F = W.MakeFrame({2, 3});
    auto L = W.Obj<TObjLine>();
    F->BeginUpdate();
    F->LoadAttrFromObject(L);
    F->EndUpdate();
    // Three attributes that must have a node for a line. The loop below skips attributes without
    // one, so it alone would not notice if these were missing.
    for (PVirtualNode n : {W.Node(2, akLineWidth), W.Node(2, akLineMode), W.Node(2, akStyle)})
        EXPECT_EQ(F->NodeRec(n)->State, asiEquivalent);
    for (int a = 0; a < GrfAttrKindCount; ++a)
        if (PVirtualNode n = W.Node(2, TGrfAttrKind(a))) {
            // A node may exist for an attribute that this line does not offer. Such a node stays
            // disabled even though an object of its kind has been loaded.
            EXPECT_EQ(F->NodeRec(n)->State, L->GetAttrKinds().Contains(TGrfAttrKind(a)) ? asiEquivalent : asiDisabled);
        }
    // The area's attributes stay disabled and open no editor.
    const PVirtualNode areaWidth = W.Node(3, akLineWidth);
    EXPECT_EQ(F->NodeRec(areaWidth)->State, asiDisabled);
    F->show();
    // No area was loaded, so the editor is refused. The direct store that follows goes around the
    // editor, and the state must still not turn into a changed one.
    EXPECT_FALSE(F->trvAttributes->EditNode(areaWidth, 1));
    F->StoreEditedValue(areaWidth, QStringLiteral("3 m"));
    EXPECT_EQ(F->NodeRec(areaWidth)->State, asiDisabled);
    // The counterpart to the refusal above: with the frame shown, an enabled node does open its
    // editor. It is cancelled at once so that no value is stored.
    EXPECT_TRUE(F->trvAttributes->EditNode(W.Node(2, akLineWidth), 1));
    F->trvAttributes->CancelEditNode();
}

void SpaceTwice(AttrFrameWorld& W0)
{
    auto& W = static_cast<EdgeCases&>(W0);
    auto* F = W.MakeFrame({2});
    auto L = W.Obj<TObjLine>();
    L->SetAttributeByKind(akLineWidth, QStringLiteral("0.25 m"));
    F->LoadAttrFromObject(L);
    F->show();
    // Focusing an enabled attribute opens its editor, which would then receive the space key. With
    // the tree disabled during the focus change the node gets the focus without an editor.
    F->trvAttributes->setEnabled(false); // no editor takes the keys
    F->trvAttributes->SetFocusedNode(W.Node(2, akLineColor));
    F->trvAttributes->setEnabled(true);
    F->trvAttributes->setFocus();
    // Space toggles whether the attribute counts as changed and leaves its value alone. The first
    // press marks it for writing, the second takes the mark back.
    QTest::keyClick(F->trvAttributes, Qt::Key_Space);
    EXPECT_EQ(W.Rec(2, akLineColor).State, asiEqChanged);
    QTest::keyClick(F->trvAttributes, Qt::Key_Space);
    EXPECT_EQ(W.Rec(2, akLineColor).State, asiEquivalent);
    // Starts as true so that the false expected below must have been set by SaveAttrToObject
    // itself.
    bool changed = true;
    F->SaveAttrToObject(L, changed);
    EXPECT_FALSE(changed);
}

void WidthClearsStyle(AttrFrameWorld& W0)
{
    auto& W = static_cast<EdgeCases&>(W0);
    auto* F = W.MakeFrame({2});
    auto L = W.Obj<TObjLine>();
    // The style is set on the object before loading, so that it reaches the frame as an agreed
    // value which the later edit can clear.
    L->SetAttributeByKind(akStyle, QStringLiteral("Silnice"));
    F->LoadAttrFromObject(L);
    EXPECT_EQ(Str(W.Rec(2, akStyle).Value), QStringLiteral("Silnice"));
    F->StoreEditedValue(W.Node(2, akLineWidth), QStringLiteral("2 m"));
    // Editing a display attribute by hand breaks the link to the style. The style becomes empty
    // and is marked as changed, so saving removes it from the object too.
    EXPECT_EQ(Str(W.Rec(2, akStyle).Value), QString());
    EXPECT_EQ(W.Rec(2, akStyle).State, asiEqChanged);
    bool changed = false;
    F->SaveAttrToObject(L, changed);
    EXPECT_EQ(Str(L->GetAttributeByKind(akStyle)), QString());

    // Two tabs arranged by attribute show no style node: the internal data
    // of each kind lose their styles.
    F = W.MakeFrame({2, 5}, true, sbAttrKind);
    // A second object of another kind, so that both edited kinds have a style to lose. The line
    // lost its own in the save above and gets it again here.
    auto E = W.Obj<tObjEllipse>();
    E->SetAttributeByKind(akStyle, QStringLiteral("Kruh"));
    L->SetAttributeByKind(akStyle, QStringLiteral("Silnice"));
    F->LoadAttrFromObject(L);
    F->LoadAttrFromObject(E);
    // This is the condition the rest depends on: without a style node in the tree, the clearing
    // can be seen only in the internal data.
    ASSERT_FALSE(W.Node(0, akStyle));
    // Kind 0 addresses the shared node, so this one edit applies to lines and ellipses together.
    F->StoreEditedValue(W.Node(0, akLineColor), 2);
    TObjChangeGrfAttrs attrs;
    // Brings the tree's values into the internal data of each kind, which are read right after.
    // The array itself is not examined.
    F->SaveAttrToAttrArray(attrs);
    for (int k : {2, 5}) {
        EXPECT_EQ(Str(W.Internal(uint8_t(k), akStyle).Value), QString()) << k;
        EXPECT_EQ(W.Internal(uint8_t(k), akStyle).State, asiEqChanged) << k;
    }
    EXPECT_TRUE(F->ChangedKinds() == TDroKinds({2, 5}));
}

void SwitchKeepsValues(AttrFrameWorld& W0)
{
    auto& W = static_cast<EdgeCases&>(W0);
    auto* F = W.MakeFrame({2, 3});
    auto L = W.Obj<TObjLine>();
    auto A = W.Obj<tObjArea>();
    auto A2 = W.Obj<tObjArea>();
    // Makes the two areas differ in one attribute, so that a differing state has to survive the
    // switching as well as a changed one.
    A2->SetAttributeByKind(akFillingFgColor, 3);
    F->LoadAttrFromObject(L);
    F->LoadAttrFromObject(A);
    F->LoadAttrFromObject(A2);
    F->StoreEditedValue(W.Node(2, akLineOpacity), 100);
    TObjChangeGrfAttrs before;
    // Snapshot before the switching. The arrangement and the display are then changed there and
    // back, and the second snapshot must match it entry by entry.
    F->SaveAttrToAttrArray(before);
    F->ArrangeBy(sbAttrKind);
    EXPECT_EQ(F->trvAttributes->RootNode()->ChildCount() > 0, true);
    F->ArrangeBy(sbObjKind);
    // The basic display has no node for line opacity, which was edited above. Its value and
    // changed state must be held outside the tree until the node returns.
    F->SetAdvancedDisplay(false);
    F->SetAdvancedDisplay(true);
    TObjChangeGrfAttrs after;
    F->SaveAttrToAttrArray(after);
    for (int k : {2, 3}) {
        // Stops here on unequal sizes, since the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(before[k].size(), after[k].size());
        for (int i = 0; i < before[k].size(); ++i) {
            // The state is compared besides the value: a rebuild that kept the values but lost the
            // changed marks would otherwise write nothing on the next save.
            EXPECT_EQ(before[k][i].State, after[k][i].State) << GrfAttrDef(before[k][i].Kind).Name.toStdString();
            EXPECT_EQ(Str(before[k][i].Value), Str(after[k][i].Value));
        }
    }
    EXPECT_EQ(W.Rec(3, akFillingFgColor).State, asiDifferent);
    EXPECT_EQ(W.Rec(2, akLineOpacity).State, asiEqChanged);
}

void HatchStyleZero(AttrFrameWorld& W0)
{
    auto& W = static_cast<EdgeCases&>(W0);
    auto* F = W.MakeFrame({3});
    auto A = W.Obj<tObjArea>();
    // A hatch style other than 0 is loaded first, so the three dependent attributes begin enabled
    // and the switch to 0 has something to turn off.
    A->SetAttributeByKind(akFillingHatchStyle, 2);
    F->LoadAttrFromObject(A);
    for (TGrfAttrKind k : {akFillingHatchAngle, akFillingBgColor, akFillingBgOpacity})
        EXPECT_FALSE(W.Node(3, k)->Disabled);
    // Style 0 makes the hatch angle and the background colour and opacity meaningless, so their
    // nodes are disabled. This is the Disabled flag of the node, not the state of the attribute.
    F->StoreEditedValue(W.Node(3, akFillingHatchStyle), 0);
    for (TGrfAttrKind k : {akFillingHatchAngle, akFillingBgColor, akFillingBgOpacity})
        EXPECT_TRUE(W.Node(3, k)->Disabled) << GrfAttrDef(k).Name.toStdString();
    // In multi-editing the same value 0 must leave the dependent nodes usable. Storing it again
    // makes the frame decide afresh under the new mode.
    F->SetMultiEditing(true);
    F->StoreEditedValue(W.Node(3, akFillingHatchStyle), 0);
    for (TGrfAttrKind k : {akFillingHatchAngle, akFillingBgColor, akFillingBgOpacity})
        EXPECT_FALSE(W.Node(3, k)->Disabled);
}

void DimensionUnits(AttrFrameWorld& W0)
{
    auto& W = static_cast<EdgeCases&>(W0);
    auto* F = W.MakeFrame({6});
    auto D = W.Obj<TObjDimension>();
    // Units 3 with 2 decimal places, so that both the reset to 0 and the disabling are visible
    // once the units change.
    D->SetAttributeByKind(akDimensionUnits, 3);
    D->SetAttributeByKind(akDimensionDecimalPlaces, 2);
    F->LoadAttrFromObject(D);
    const PVirtualNode decimals = W.Node(6, akDimensionDecimalPlaces);
    EXPECT_FALSE(decimals->Disabled);
    // Units 0 allow no decimals: the number is forced from 2 to 0 and its node is disabled. The
    // state stays asiEquivalent, so this forced value is not marked as an edit.
    F->StoreEditedValue(W.Node(6, akDimensionUnits), 0);
    EXPECT_EQ(VarToInt64(F->NodeRec(decimals)->Value), 0);
    EXPECT_EQ(F->NodeRec(decimals)->State, asiEquivalent);
    EXPECT_TRUE(decimals->Disabled);
    F->StoreEditedValue(W.Node(6, akDimensionUnits), 5);
    EXPECT_FALSE(decimals->Disabled);
    // The decimals' editor takes its parameter from the units chosen at the moment, so for units 5
    // it is given the single number 6. Asking before the units are stored would give the answer
    // for the earlier ones.
    const TGrfAttrEditParams p = F->EditorParams(decimals);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(p[0]), 6);
}

void LockedLevel(AttrFrameWorld& W0)
{
    auto& W = static_cast<EdgeCases&>(W0);
    // The lock is set on the application object and concerns level 3. The text moved to that level
    // below is locked; the one left at its starting level is free.
    W.Layers->Grf->App->Locked = {3};
    auto* F = W.MakeFrame({4});
    auto T = W.Obj<TObjText>();
    T->SetLevel(3);
    T->SetAttributeByKind(akTextDescription, QStringLiteral("Náves"));
    F->LoadAttrFromObject(T);
    for (int a = 0; a < GrfAttrKindCount; ++a)
        if (PVirtualNode n = W.Node(4, TGrfAttrKind(a))) {
            // From a locked object the frame takes over descriptions only. The equality also
            // checks the reverse, that no display attribute is filled from it.
            EXPECT_EQ(F->NodeRec(n)->State == asiEquivalent, GrfAttrDef(TGrfAttrKind(a)).AttrFamily == afDescription)
                << GrfAttrDef(TGrfAttrKind(a)).Name.toStdString();
        }
    // A free level fills the display attributes; writing back to the
    // locked object gives it the description only.
    auto Free = W.Obj<TObjText>();
    // Loaded so that the display attributes become enabled. After the locked text alone they are
    // disabled, and an edit of the colour would not be accepted.
    F->LoadAttrFromObject(Free);
    F->StoreEditedValue(W.Node(4, akTextDescription), QStringLiteral("Kostel"));
    ASSERT_TRUE(W.Node(4, akFillingFgColor));
    F->StoreEditedValue(W.Node(4, akFillingFgColor), 2);
    // Remembered before the save to prove that the locked object keeps its own colour.
    const QVariant color = T->GetAttributeByKind(akFillingFgColor);
    bool changed = false;
    F->SaveAttrToObject(T, changed);
    // The description was written, so the object counts as changed even though the colour was held
    // back.
    EXPECT_TRUE(changed);
    EXPECT_EQ(Str(T->GetAttributeByKind(akTextDescription)), QStringLiteral("Kostel"));
    EXPECT_EQ(Str(T->GetAttributeByKind(akFillingFgColor)), Str(color));
    // Makes sure the comparison above means something: had the colour been 2 already, an
    // overwritten value would look the same as a kept one.
    EXPECT_NE(VarToInt64(color), 2);
    // Without an active style theme there is no lock.
    W.Layers->Grf->App->Themes.clear();
    // The same save is repeated with the edits still pending. The only thing that has changed is
    // the lock, so the colour 2 now reaches the object.
    F->SaveAttrToObject(T, changed);
    EXPECT_EQ(VarToInt64(T->GetAttributeByKind(akFillingFgColor)), 2);
}

void GroupAddsKinds(AttrFrameWorld& W0)
{
    auto& W = static_cast<EdgeCases&>(W0);
    auto* F = W.MakeFrame({1});
    auto P = W.Obj<TObjPoint>();
    P->SetAttributeByKind(akPointRotation, 1.5);
    F->LoadAttrFromObject(P);
    auto G = W.Obj<tObjGroup>();
    // Group and line get different levels, 7 and 2, so the line has to take over the level of the
    // group for the check below to pass.
    G->SetLevel(7);
    auto L = W.Obj<TObjLine>();
    auto A = W.Obj<tObjArea>();
    L->SetLevel(2);
    G->ObjectAdd(L);
    G->ObjectAdd(A);
    F->LoadAttrFromObject(G);
    // Starting from {1}, the kinds of the members are added to those already edited. The group's
    // own kind 8 adds neither an entry nor a tab, so three tabs remain.
    EXPECT_TRUE(F->EditKinds() == TDroKinds({1, 2, 3}));
    EXPECT_EQ(F->tabKinds->count(), 3);
    EXPECT_EQ(L->GetLevel(), 7);
    EXPECT_EQ(A->GetLevel(), 7);
    EXPECT_EQ(W.Rec(2, akLineWidth).State, asiEquivalent);
    EXPECT_EQ(W.Rec(3, akFillingMode).State, asiEquivalent);
    // What the point gave survives the widening.
    EXPECT_EQ(W.Rec(1, akPointRotation).State, asiEquivalent);
    EXPECT_DOUBLE_EQ(VarToFloat(W.Rec(1, akPointRotation).Value), 1.5);
}

// A new edge case runs only when it is listed here; the function alone is not picked up by
// googletest.
INSTANTIATE_TEST_SUITE_P(Part, EdgeCases,
                         testing::Values(TEdgeCase{"TwoLineWidths", TwoLineWidths}, TEdgeCase{"OneObject", OneObject},
                                         TEdgeCase{"SpaceTwice", SpaceTwice},
                                         TEdgeCase{"WidthClearsStyle", WidthClearsStyle},
                                         TEdgeCase{"SwitchKeepsValues", SwitchKeepsValues},
                                         TEdgeCase{"HatchStyleZero", HatchStyleZero},
                                         TEdgeCase{"DimensionUnits", DimensionUnits},
                                         TEdgeCase{"LockedLevel", LockedLevel},
                                         TEdgeCase{"GroupAddsKinds", GroupAddsKinds}),
                         [](const testing::TestParamInfo<TEdgeCase>& I) { return std::string(I.param.Name); });

// ---- zoom locks ------------------------------------------------------------------------------

struct TZoomCase
{
    const char* Name;
    uint8_t Kind;
    // The lock and the two sizes it ties together. Turning the lock on copies Width into Other,
    // not the other way round.
    TGrfAttrKind Lock, Width, Other;
    double LoadWidth, LoadOther;
    // Whether the frame must already show the lock as on after loading, which it derives from the
    // two loaded sizes.
    bool LockAtLoad;
};

void PrintTo(const TZoomCase& C, std::ostream* Os) { *Os << C.Name; }

class ZoomLocks : public AttrFrameWorld, public testing::WithParamInterface<TZoomCase>
{
};

TEST_P(ZoomLocks, CopyWidthAndBack)
{
    const TZoomCase& C = GetParam();
    MakeFrame({C.Kind});
    // Both branches are converted to the interface pointer explicitly, since the two object types
    // have no common type for the conditional operator. Kinds other than 2 get an area.
    IGrfObjectPtr O = C.Kind == 2 ? IGrfObjectPtr(Obj<TObjLine>()) : IGrfObjectPtr(Obj<tObjArea>());
    O->SetAttributeByKind(C.Width, C.LoadWidth);
    O->SetAttributeByKind(C.Other, C.LoadOther);
    Frame->LoadAttrFromObject(O);
    // The test never sets the lock on the object. It comes from comparing the sizes: 2 and 3 leave
    // it off, 3 and 3 turn it on.
    EXPECT_EQ(Rec(C.Kind, C.Lock).Value.toBool(), C.LockAtLoad);
    if (!C.LockAtLoad) {
        Frame->StoreEditedValue(Node(C.Kind, C.Lock), true);
        // For LineApart the sizes 2 and 3 become 2 and 2, and the overwritten one counts as
        // changed.
        EXPECT_DOUBLE_EQ(VarToFloat(Rec(C.Kind, C.Other).Value), C.LoadWidth);
        EXPECT_EQ(Rec(C.Kind, C.Other).State, asiEqChanged);
    } else {
        // With the lock on from the start nothing was copied, so the second size is still as
        // loaded.
        EXPECT_EQ(Rec(C.Kind, C.Other).State, asiEquivalent);
    }
    // While locked, the copying works from the second size too: storing 2.5 there also replaces
    // Width and marks it as changed.
    Frame->StoreEditedValue(Node(C.Kind, C.Other), 2.5);
    EXPECT_DOUBLE_EQ(VarToFloat(Rec(C.Kind, C.Width).Value), 2.5);
    EXPECT_EQ(Rec(C.Kind, C.Width).State, asiEqChanged);
    // Unlocked, the two go their own ways.
    Frame->StoreEditedValue(Node(C.Kind, C.Lock), false);
    Frame->StoreEditedValue(Node(C.Kind, C.Width), 4.0);
    // Width went to 4 after the unlocking, so the 2.5 here shows that nothing was copied any more.
    EXPECT_DOUBLE_EQ(VarToFloat(Rec(C.Kind, C.Other).Value), 2.5);
}

// Each pair of attributes is tried once with sizes that differ and once with sizes that count as
// the same, so that both branches of the test run for lines and for fillings.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ZoomLocks,
    testing::Values(
        TZoomCase{"LineApart", 2, akLineCustomZoomLock, akLineCustomZoomWidth, akLineCustomZoomLength, 2, 3, false},
        TZoomCase{"LineWithinTolerance", 2, akLineCustomZoomLock, akLineCustomZoomWidth, akLineCustomZoomLength, 1e10,
                  1e10 * (1 + 1e-17), true},
        TZoomCase{"FillingApart", 3, akFillingCustomZoomLock, akFillingCustomZoomWidth, akFillingCustomZoomHeight,
                  0.5, 1.5, false},
        TZoomCase{"FillingEqual", 3, akFillingCustomZoomLock, akFillingCustomZoomWidth, akFillingCustomZoomHeight, 3,
                  3, true}),
    [](const testing::TestParamInfo<TZoomCase>& I) { return std::string(I.param.Name); });

// The limits are very narrow: next to 1 a difference of 1e-15 already counts, and against 0 the
// border lies between 1e-16 and 3e-16.
TEST(GrfZoom, ToleranceOfTheSmallerMagnitude)
{
    EXPECT_TRUE(SameGrfZoom(1, 1 + 1e-17));
    EXPECT_FALSE(SameGrfZoom(1, 1 + 1e-15));
    EXPECT_TRUE(SameGrfZoom(0, 1e-16));
    EXPECT_FALSE(SameGrfZoom(0, 3e-16));
}

// ---- definitions of the store ------------------------------------------------------------------

struct TLinkCase
{
    const char* Name;
    // An empty link refers to the object's own file, other text to a link defined in the store.
    QString Link;
    // The lowest definition number in the file the link leads to, or 0 when no file can be
    // reached.
    int Expected;
};

void PrintTo(const TLinkCase& C, std::ostream* Os) { *Os << C.Name; }

class DefinitionLinks : public AttrFrameWorld, public testing::WithParamInterface<TLinkCase>
{
};

// Changing the link makes the old number meaningless, because numbers belong to one file. The
// frame therefore replaces it and marks the number as changed, although the user edited only the
// link.
TEST_P(DefinitionLinks, NumberResetToTheLowest)
{
    const TLinkCase& C = GetParam();
    StoreDefinitions();
    MakeFrame({1});
    auto P = Obj<TObjPoint>();
    // 77 is none of the expected numbers, so a number left standing cannot pass for a reset one.
    P->SetAttributeByKind(akPointDefNumber, 77);
    Frame->LoadAttrFromObject(P);
    Frame->StoreEditedValue(Node(1, akPointDefLink), C.Link);
    EXPECT_EQ(VarToInt64(Rec(1, akPointDefNumber).Value), C.Expected);
    EXPECT_EQ(Rec(1, akPointDefNumber).State, asiEqChanged);
}

// The last two cases fail at different points, one at a link the store does not know and the other
// at a file that is not open. Both must end with 0.
INSTANTIATE_TEST_SUITE_P(Links, DefinitionLinks,
                         testing::Values(TLinkCase{"OwnFile", QString(), 5},
                                         TLinkCase{"LinkedFile", QStringLiteral("Druhy"), 3},
                                         TLinkCase{"UnknownLink", QStringLiteral("Nikde"), 0},
                                         TLinkCase{"FileNotOpened", QStringLiteral("Chybi"), 0}),
                         [](const testing::TestParamInfo<TLinkCase>& I) { return std::string(I.param.Name); });

TEST_F(AttrFrameWorld, EditorParamsFromTheStore)
{
    StoreDefinitions();
    MakeFrame({2, 3});
    // The order chosen for the lists. It comes back as the last of the four parameters for a
    // definition number, which is checked as 2 below.
    Frame->SetComboSortBy(2);
    Frame->LoadAttrFromObject(Obj<TObjLine>());
    // The palette of the file.
    TGrfAttrEditParams p = Frame->EditorParams(Node(2, akLineColor));
    // The size is asserted before the elements are read, here and below. The casts demand the
    // exact stored type too: any_cast throws on anything else, even on a related number type.
    ASSERT_EQ(p.size(), 1u);
    const auto palette = std::any_cast<std::shared_ptr<IObjPalette>>(p[0]);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->GetColorCount(), Colors.size());
    // Styles of the node's kind, or of the first kind by attribute.
    p = Frame->EditorParams(Node(3, akStyle));
    ASSERT_EQ(p.size(), 1u);
    // The kind comes from the node that is asked, not from the loaded object, which is a line.
    EXPECT_EQ(std::any_cast<uint8_t>(p[0]), 3);
    // The definitions of the sibling link: the file itself, then the linked one.
    p = Frame->EditorParams(Node(2, akLineCustomDefNumber));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(std::any_cast<QString>(p[0]), grftest::Db);
    EXPECT_EQ(std::any_cast<QString>(p[1]), grftest::Tbl);
    EXPECT_EQ(std::any_cast<QString>(p[2]), QString());
    EXPECT_EQ(std::any_cast<int>(p[3]), 2);
    // The parameters for the number depend on the value in the neighbouring link node. After this
    // store the table name switches from the file itself to the linked one.
    Frame->StoreEditedValue(Node(2, akLineCustomDefLink), QStringLiteral("Druhy"));
    p = Frame->EditorParams(Node(2, akLineCustomDefNumber));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(std::any_cast<QString>(p[1]), Linked);
    // A zoom: the file with password 0, then the number and the unit.
    p = Frame->EditorParams(Node(3, akLineCustomZoomWidth));
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(std::any_cast<QString>(p[1]), grftest::Tbl);
    EXPECT_EQ(std::any_cast<int>(p[2]), 0);
    // Plain numbers take nothing.
    EXPECT_TRUE(Frame->EditorParams(Node(3, akFillingHatchStyle)).empty());

    // The shared node with kind 0 must find the palette as well, here without any object loaded.
    MakeFrame({2, 3}, true, sbAttrKind);
    p = Frame->EditorParams(Node(0, akLineColor));
    ASSERT_EQ(p.size(), 1u);
}

TEST_F(AttrFrameWorld, StyleKindByAttributeIsTheFirstEditedKind)
{
    // Kind 3 alone, because by attribute a style node exists only with a single edited kind. The
    // node itself carries kind 0, so the 3 expected below has to come from the edited kinds.
    MakeFrame({3}, true, sbAttrKind);
    const TGrfAttrEditParams p = Frame->EditorParams(Node(0, akStyle));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(std::any_cast<uint8_t>(p[0]), 3);
}

// ---- mended faults -----------------------------------------------------------------------------

TEST_F(AttrFrameWorld, NewKindsStartFresh)
{
    MakeFrame({2}, false);
    auto A = Obj<TObjLine>();
    A->SetAttributeByKind(akLineOpacity, 100);
    Frame->LoadAttrFromObject(A);
    // The basic display has no node for the opacity, so the 100 just loaded exists only in the
    // internal data. That is the place where it could linger.
    ASSERT_FALSE(Node(2, akLineOpacity));
    // The owner sets the kinds for other objects.
    Frame->BeginUpdate();
    // The same set as before must still discard what was loaded. If the 100 stayed, loading 200
    // would leave the first value with a differing state instead of 200 and agreed.
    Frame->SetEditKinds({2});
    auto B = Obj<TObjLine>();
    B->SetAttributeByKind(akLineOpacity, 200);
    Frame->LoadAttrFromObject(B);
    Frame->EndUpdate();
    // Brings the hidden attribute into the tree, where its value and state can be read.
    Frame->SetAdvancedDisplay(true);
    EXPECT_EQ(VarToInt64(Rec(2, akLineOpacity).Value), 200);
    EXPECT_EQ(Rec(2, akLineOpacity).State, asiEquivalent);
    // Kinds set with nothing loaded: everything disabled.
    Frame->SetEditKinds({2, 3});
    // Kind 2 held values a moment ago and kind 3 is new; both must be empty of them. The internal
    // data are read because they also cover attributes without a node.
    for (int k : {2, 3})
        for (const TGrfAttrInternalRec& r : Frame->InternalData(uint8_t(k)))
            EXPECT_EQ(r.State, asiDisabled);
}

TEST_F(AttrFrameWorld, TwoSavesOnAPinnedClockBothChange)
{
    const QDateTime instant(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc());
    // Holds the clock at the given instant until the end of the test, so that the second save
    // cannot look newer merely because time has passed.
    TScopedClock clock(instant);
    MakeFrame({2});
    auto L = Obj<TObjLine>();
    Frame->LoadAttrFromObject(L);
    Frame->StoreEditedValue(Node(2, akLineColor), 3);
    // The second pass writes the same value at the same instant and must still report a change,
    // because the attribute remains marked in the frame.
    for (int i = 0; i < 2; ++i) {
        bool changed = false;
        Frame->SaveAttrToObject(L, changed);
        EXPECT_TRUE(changed) << i;
        // Times are counted in days, so 1000 of the 86400000 milliseconds of a day is one second.
        // The save stamps that second ahead of the clock, in the second pass as well as in the
        // first. The tolerance of 1e-9 days is under a tenth of a millisecond.
        EXPECT_NEAR(L->GetUpdateTime(), Now() + 1000.0 / 86400000.0, 1e-9);
    }
    // Objects of kinds not edited are left alone.
    auto A = Obj<tObjArea>();
    const TDateTime before = A->GetUpdateTime();
    // Starts as true: for an object of a kind not edited, the frame must clear the flag and not
    // merely leave it as it was.
    bool changed = true;
    Frame->SaveAttrToObject(A, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(A->GetUpdateTime(), before);
}

// An owner of its own class name.
class TOwnerForm : public QWidget
{
};

TEST_F(AttrFrameWorld, PreviewHeightFromTheGivenStorage)
{
    const QString section = QStringLiteral("Dialogs\\Atributy");
    const QString key = QStringLiteral("pnlObjectPreview\\Height");
    const QString sub = section + QStringLiteral("\\TGrfAttributesFrame");
    // The program's own storage holds a different height, 333, under the same section and key.
    // Reading from the wrong storage would therefore show at once.
    Cfg->Dyn->WriteInteger(sub, key, 333);
    const auto given = TMapCfgStorage::Create();
    given->WriteInteger(sub, key, 222);
    Frame = TxFrame::Create<TGrfAttributesFrame>(nullptr);
    Frame->LoadConfiguration(given, section);
    EXPECT_EQ(Frame->pnlObjectPreview->height(), 222);
    const auto saved = TMapCfgStorage::Create();
    // Saved into an empty storage, so the 222 read back can only have been written by this call.
    Frame->SaveConfiguration(saved, section);
    EXPECT_EQ(saved->ReadInteger(sub, key, 0), 222);

    // Rebuilding keeps the layout under the owner's class in the program's storage.
    TOwnerForm owner;
    auto* owned = TxFrame::Create<TGrfAttributesFrame>(&owner);
    owned->SetEditKinds({1});
    const QString forms = QStringLiteral("Forms\\") + ClassNameOf(typeid(owner)) + QStringLiteral("\\TGrfAttributesFrame");
    // Setting the kinds rebuilds the tree and writes the layout on the way, so the key exists
    // before anything was saved explicitly.
    EXPECT_TRUE(Cfg->Dyn->KeyExists(forms, QStringLiteral("SortBy")));
    owned->ArrangeBy(sbAttrKind);
    // The new arrangement is stored by ArrangeBy itself, as 1 for sbAttrKind, and it must survive
    // the rebuilding that follows from it.
    EXPECT_EQ(Cfg->Dyn->ReadInteger(forms, QStringLiteral("SortBy"), 0), 1);
    EXPECT_EQ(owned->SortBy(), sbAttrKind);
}

TEST_F(AttrFrameWorld, CaptionPerFrameAngleFormatShared)
{
    // Both frames live at the same time, which is needed to tell what belongs to one frame from
    // what is shared.
    std::unique_ptr<TGrfAttributesFrame> objects(TxFrame::Create<TGrfAttributesFrame>(nullptr));
    std::unique_ptr<TGrfAttributesFrame> style(TxFrame::Create<TGrfAttributesFrame>(nullptr));
    style->SetStyleDefinition(true);
    EXPECT_EQ(objects->DefinitionSourceCaption(), QStringLiteral("Aktivní soubor"));
    EXPECT_EQ(style->DefinitionSourceCaption(), QStringLiteral("Soubor stylů"));
    // The entries of the menu stand in a fixed order; index 2 is radians and index 0 the common
    // setting.
    objects->mniAngleFormatItems[2]->trigger();
    EXPECT_EQ(TGrfAttributesFrame::SettingAngleFormat(), safRad);
    EXPECT_EQ(TGrfAttributesFrame::AngleFormat(), afRad);
    // Emitted by hand in place of opening the menu. The check marks are brought up to date at this
    // signal, so a choice made in the other frame appears here.
    Q_EMIT style->pmnAttributes->aboutToShow();
    EXPECT_TRUE(style->mniAngleFormatItems[2]->isChecked());
    // The common setting follows the program's format.
    style->mniAngleFormatItems[0]->trigger();
    EXPECT_EQ(TGrfAttributesFrame::AngleFormat(), afGrad);
}

TEST_F(AttrFrameWorld, ChangedKindsAfterSavingIntoTheArray)
{
    MakeFrame({1, 2, 3});
    Frame->LoadDefaultAttr();
    EXPECT_TRUE(Frame->ChangedKinds().IsEmpty());
    // The edit lives in the tree at first. ChangedKinds answers from the internal data and reports
    // it only after SaveAttrToAttrArray has carried it over.
    Frame->StoreEditedValue(Node(3, akFillingFgOpacity), 50);
    // Not yet stored from the tree.
    EXPECT_TRUE(Frame->ChangedKinds().IsEmpty());
    TObjChangeGrfAttrs attrs;
    Frame->SaveAttrToAttrArray(attrs);
    EXPECT_TRUE(Frame->ChangedKinds() == TDroKinds({3}));
    // Kind 4 is not edited, so its list stays empty. Kind 1 is edited but unchanged, and its list
    // is still filled, with entries not marked as changed.
    EXPECT_TRUE(attrs[4].isEmpty());
    EXPECT_FALSE(attrs[1].isEmpty());
    int changed = 0;
    for (const TChangeGrfAttr& a : attrs[3])
        if (a.State == asChanged) {
            // Counted so that exactly one entry is changed; the checks inside the loop alone would
            // also pass if there were none.
            ++changed;
            EXPECT_EQ(a.Kind, akFillingFgOpacity);
            EXPECT_EQ(VarToInt64(a.Value), 50);
        }
    EXPECT_EQ(changed, 1);
}

// ---- preview -----------------------------------------------------------------------------------

TEST_F(AttrFrameWorld, PreviewDrawsAgreedAndChangedValues)
{
    MakeFrame({2, 3});
    Frame->show();
    auto A = Obj<tObjArea>();
    auto B = Obj<tObjArea>();
    // Both areas agree on the line colour and width, and these must appear in the preview. The
    // fill colours set after the loop differ on purpose.
    for (const auto& O : {A, B}) {
        O->SetAttributeByKind(akLineColor, 1);
        O->SetAttributeByKind(akLineWidth, QStringLiteral("3 px"));
    }
    A->SetAttributeByKind(akFillingFgColor, 2);
    B->SetAttributeByKind(akFillingFgColor, 3);
    Frame->BeginUpdate();
    Frame->LoadAttrFromObject(A);
    Frame->LoadAttrFromObject(B);
    Frame->EndUpdate();
    // Gives the focus to a node of the area without opening an editor. The focused node decides
    // the kind of object the preview shows.
    Frame->trvAttributes->setEnabled(false);
    Frame->trvAttributes->SetFocusedNode(Node(3, akLineColor));
    Frame->trvAttributes->setEnabled(true);
    Frame->StoreEditedValue(Node(3, akLineOpacity), 200);
    ASSERT_TRUE(Frame->PreviewObject());
    EXPECT_EQ(Frame->PreviewObject()->GetKind(), 3);

    // The same sample set up by hand.
    auto Hand = Obj<tObjArea>();
    // Carries the two agreed values and the changed opacity but no fill colour, since the areas do
    // not agree on one.
    Hand->SetAttributeByKind(akLineColor, 1);
    Hand->SetAttributeByKind(akLineWidth, QStringLiteral("3 px"));
    Hand->SetAttributeByKind(akLineOpacity, 200);
    std::unique_ptr<TGrfPreviewFrame> Other(TxFrame::Create<TGrfPreviewFrame>(nullptr));
    // The bitmaps are compared pixel by pixel, so the two previews need the same size and, through
    // the empty storages below, the same settings.
    Other->resize(Frame->Preview->size());
    Other->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("X"));
    Frame->Preview->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("X"));
    Other->show();
    Other->Preview(Hand);
    // Draws the frame's preview again after its settings were replaced just above.
    Frame->UpdatePreview();
    // Two null images compare equal, so without this check the comparison would also pass when
    // nothing had been drawn.
    ASSERT_FALSE(Other->Bitmap().isNull());
    EXPECT_EQ(Frame->Preview->Bitmap().size(), Other->Bitmap().size());
    EXPECT_TRUE(Frame->Preview->Bitmap() == Other->Bitmap());
    // A differing fill keeps the new object's default.
    EXPECT_EQ(VarToInt64(Frame->PreviewObject()->GetAttributeByKind(akFillingFgColor)),
              VarToInt64(Obj<tObjArea>()->GetAttributeByKind(akFillingFgColor)));

    // The information node clears it.
    Frame->SetEditKinds({8});
    // Kind 8 alone leaves just the information node, and with it there is no kind to build a
    // sample from.
    EXPECT_FALSE(Frame->PreviewObject());
    EXPECT_EQ(Frame->Preview->ShownMessage(), TGrfPreviewFrame::NoPreviewText);
}

TEST_F(AttrFrameWorld, PreviewByAttributeFollowsTheTab)
{
    MakeFrame({2, 3}, true, sbAttrKind);
    Frame->show();
    EXPECT_TRUE(Frame->tabKinds->isVisible());
    ASSERT_TRUE(Frame->PreviewObject());
    // Nodes arranged by attribute have no kind of their own, so the current tab decides. At first
    // it is the lowest of the edited kinds.
    EXPECT_EQ(Frame->PreviewObject()->GetKind(), 2);
    Frame->tabKinds->setCurrentIndex(1);
    ASSERT_TRUE(Frame->PreviewObject());
    EXPECT_EQ(Frame->PreviewObject()->GetKind(), 3);
    MakeFrame({3}, true, sbAttrKind);
    Frame->show();
    // A single kind leaves nothing to choose. The tab bar hides, yet the preview still takes the
    // kind from it.
    EXPECT_FALSE(Frame->tabKinds->isVisible());
    ASSERT_TRUE(Frame->PreviewObject());
    EXPECT_EQ(Frame->PreviewObject()->GetKind(), 3);
}

// ---- configuration -----------------------------------------------------------------------------

struct TKeyCase
{
    const char* Name;
    QString Key;
    // Must differ from Default; otherwise a frame that ignored the storage would pass the round
    // trip.
    QVariant Stored;
    QVariant Default; // what a fresh frame saves
};

void PrintTo(const TKeyCase& C, std::ostream* Os) { *Os << C.Name; }

class ConfigurationKeys : public AttrFrameWorld, public testing::WithParamInterface<TKeyCase>
{
};

TEST_P(ConfigurationKeys, RoundTripAndDefault)
{
    const TKeyCase& C = GetParam();
    const QString section = QStringLiteral("Dialogs\\Hromadně");
    const QString sub = section + QStringLiteral("\\TGrfAttributesFrame");
    Frame = TxFrame::Create<TGrfAttributesFrame>(nullptr);
    // A fresh frame: by kind, advanced on, preview shown.
    const auto fresh = TMapCfgStorage::Create();
    // Saving an untouched frame reveals its starting settings without reading them one by one.
    Frame->SaveConfiguration(fresh, section);
    // Everything is compared as text, so numbers and switches can share one test: 1 is stored as
    // 1, and a switch as True or False.
    EXPECT_EQ(fresh->ReadString(sub, C.Key, QString()), C.Default.toString());

    const auto stored = TMapCfgStorage::Create();
    stored->WriteString(sub, C.Key, C.Stored.toString());
    // Through the storage's text form, as the program's file keeps it.
    const auto reread = TMapCfgStorage::Create();
    // Writing to text and parsing it back also checks that the section with a non-ASCII letter and
    // the key with a backslash survive the form used on disk.
    reread->SetIniText(stored->GetIniText());
    std::unique_ptr<TGrfAttributesFrame> other(TxFrame::Create<TGrfAttributesFrame>(nullptr));
    other->LoadConfiguration(reread, section);
    // A third, empty storage, so that the value has to pass through the frame. Saving into the one
    // that was loaded would find it there anyway.
    const auto saved = TMapCfgStorage::Create();
    other->SaveConfiguration(saved, section);
    EXPECT_EQ(saved->ReadString(sub, C.Key, QString()), C.Stored.toString());
}

// Any new setting of the frame can be covered by one more row: its key, a value unlike the
// default, and the default a new frame writes.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConfigurationKeys,
    testing::Values(TKeyCase{"SortBy", QStringLiteral("SortBy"), 1, 0},
                    TKeyCase{"AdvancedDisplayMode", QStringLiteral("AdvancedDisplayMode"), QStringLiteral("False"),
                             QStringLiteral("True")},
                    TKeyCase{"VisibleObjectPreview", QStringLiteral("VisibleObjectPreview"), QStringLiteral("False"),
                             QStringLiteral("True")},
                    TKeyCase{"AngleFormat", QStringLiteral("AngleFormat"), 3, 0},
                    TKeyCase{"ComboSortBy", QStringLiteral("ComboSortBy"), 2, 0},
                    TKeyCase{"PreviewHeight", QStringLiteral("pnlObjectPreview\\Height"), 180, 150}),
    [](const testing::TestParamInfo<TKeyCase>& I) { return std::string(I.param.Name); });

TEST_F(AttrFrameWorld, MenuCaptionsAndTreeColumns)
{
    Frame = TxFrame::Create<TGrfAttributesFrame>(nullptr);
    EXPECT_EQ(Frame->mniArrangeBy->title(), QStringLiteral("Uspořádat podle"));
    EXPECT_EQ(Frame->mniArrangeByKind->text(), QStringLiteral("druhu objektu"));
    EXPECT_EQ(Frame->mniArrangeByAttribute->text(), QStringLiteral("vlastností"));
    EXPECT_EQ(Frame->mniAdvancedDisplayMode->text(), QStringLiteral("Rozšířené vlastnosti"));
    EXPECT_EQ(Frame->actVisibleObjectPreview->text(), QStringLiteral("Zobrazit náhled"));
    EXPECT_EQ(Frame->mniAngleFormat->title(), QStringLiteral("Formát úhlů"));
    QStringList angles;
    for (QAction* a : Frame->mniAngleFormatItems)
        angles << a->text();
    // The order matters as well as the texts, because the entries are addressed by index, for
    // example 2 for radians.
    EXPECT_EQ(angles, QStringList({QStringLiteral("společný"), QStringLiteral("ve stupních"),
                                   QStringLiteral("v radiánech"), QStringLiteral("v gradech")}));
    // value(0) returns a null pointer for an empty menu, so a missing entry fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(Frame->Preview->PreviewMnu->actions().value(0), Frame->actVisibleObjectPreview);
    EXPECT_EQ(Frame->trvAttributes->Header().Columns()[0]->Text(), QStringLiteral("Vlastnost"));
    EXPECT_EQ(Frame->trvAttributes->Header().Columns()[0]->Width(), 156);
    EXPECT_EQ(Frame->trvAttributes->Header().Columns()[1]->Text(), QStringLiteral("Hodnota"));
    EXPECT_EQ(Frame->trvAttributes->Header().Columns()[1]->Width(), 120);
    EXPECT_EQ(Frame->trvAttributes->DefaultNodeHeight(), 22);
    // Column 1 holds the values, so moving through the nodes lands where editing takes place.
    EXPECT_EQ(Frame->trvAttributes->FocusedColumn(), 1);
    // Hiding the preview hides its panel.
    Frame->show();
    // The frame is shown first because a widget in a window that is not shown reports itself
    // invisible, and the check would then pass without any effect of the action.
    Frame->actVisibleObjectPreview->trigger();
    EXPECT_FALSE(Frame->pnlObjectPreview->isVisible());
}

// ---- node search ------------------------------------------------------------------------------

TEST_F(AttrFrameWorld, FilterFindsByKindOrTypeAndEnables)
{
    MakeFrame({2, 3});
    TGrfAttrGroups groups;
    // Allows all groups from agNone to agLabel, so that the group does not narrow the search and
    // only the type and the kind decide.
    for (int g = agNone; g <= agLabel; ++g)
        groups.Include(TGrfAttrGroup(g));
    TGrfAttrFilterRec f;
    f.NodeTypes = {antAttribute};
    f.ObjKinds = {3};
    f.Groups = groups;
    f.AttrTypes = {atColor};
    // The first colour of the area in tree order, then the one the number asks for.
    PVirtualNode found = Frame->FindNode(f);
    ASSERT_TRUE(found);
    EXPECT_EQ(Frame->NodeRec(found)->ObjKind, 3);
    EXPECT_EQ(GrfAttrDef(Frame->NodeRec(found)->AttrKind).AttrType, atColor);
    // A number in Value asks for one attribute kind in addition to the other conditions.
    f.Value = int(akFillingFgColor);
    found = Frame->FindNode(f);
    ASSERT_TRUE(found);
    EXPECT_EQ(Frame->NodeRec(found)->AttrKind, akFillingFgColor);
    // Among the children of one parent only.
    EXPECT_FALSE(Frame->FindNode(f, Node(3, akLineColor)->Parent));
    // The same filter succeeds under the parent of the node itself and gives the same node, while
    // under the parent of the line colour it found nothing.
    EXPECT_EQ(Frame->FindNode(f, Node(3, akFillingFgColor)->Parent), found);
    // Disabling every colour of the area leaves the line's alone.
    f.Value = false;
    // Here Value is a switch and no longer an attribute kind: false disables and true enables the
    // nodes that match the other conditions.
    Frame->EnableNodes(f);
    EXPECT_TRUE(Node(3, akLineColor)->Disabled);
    EXPECT_TRUE(Node(3, akFillingBgColor)->Disabled);
    // Same kind but not a colour, so it is left alone; the next line checks the same type under
    // another kind. Together they show that both conditions must hold.
    EXPECT_FALSE(Node(3, akLineWidth)->Disabled);
    EXPECT_FALSE(Node(2, akLineColor)->Disabled);
    f.Value = true;
    Frame->EnableNodes(f);
    EXPECT_FALSE(Node(3, akLineColor)->Disabled);
}

// ---- focus, clicks and the tree's layout --------------------------------------------------------

TEST_F(AttrFrameWorld, FocusOpensTheEditorAndFollowsTheKind)
{
    MakeFrame({2, 3});
    Frame->show();
    Frame->LoadAttrFromObject(Obj<TObjLine>());
    TcrTreeView* tree = Frame->trvAttributes;
    tree->SetFocusedNode(Node(2, akLineWidth));
    // Moving the focus is enough to open the editor; no key or click is needed. The same step
    // turns the preview to the kind of the node.
    EXPECT_TRUE(tree->IsEditing());
    ASSERT_TRUE(Frame->PreviewObject());
    EXPECT_EQ(Frame->PreviewObject()->GetKind(), 2);
    // A disabled attribute of the area: no editor, the preview turns to areas.
    tree->SetFocusedNode(Node(3, akLineWidth));
    EXPECT_FALSE(tree->IsEditing());
    ASSERT_TRUE(Frame->PreviewObject());
    EXPECT_EQ(Frame->PreviewObject()->GetKind(), 3);
    // A group node: none either.
    tree->SetFocusedNode(Node(2, akCrossOutKind)->Parent);
    // The focus is on the parent of the attribute, which has no value to edit.
    EXPECT_FALSE(tree->IsEditing());
    // Leaving an editor without a change changes nothing.
    EXPECT_EQ(Rec(2, akLineWidth).State, asiEquivalent);
}

TEST_F(AttrFrameWorld, ExpandingReopensTheEditorOfTheFocusedNode)
{
    MakeFrame({2});
    Frame->show();
    Frame->LoadAttrFromObject(Obj<TObjLine>());
    TcrTreeView* tree = Frame->trvAttributes;
    const PVirtualNode width = Node(2, akLineWidth);
    tree->SetFocusedNode(width);
    ASSERT_TRUE(tree->IsEditing());
    // Collapsing the parent hides the node; expanding it again reopens the editor.
    const PVirtualNode kindNode = width->Parent;
    // Closes the editor first, so that an editor found open later must have been opened by the
    // expanding.
    tree->EndEditNode();
    tree->SetExpanded(kindNode, false);
    EXPECT_FALSE(tree->IsEditing());
    tree->SetExpanded(kindNode, true);
    EXPECT_TRUE(tree->IsEditing());
    // Collapsing a group elsewhere keeps an editor on the focused node.
    tree->EndEditNode();
    const PVirtualNode crossOut = Node(2, akCrossOutKind)->Parent;
    tree->SetExpanded(crossOut, false);
    // The focused width stays visible while another group collapses. Its editor had been closed
    // just before, so it was the collapse that opened it again.
    EXPECT_TRUE(tree->IsEditing());
}

TEST_F(AttrFrameWorld, ClickOnTheStateIconTogglesTheState)
{
    MakeFrame({2});
    Frame->show();
    Frame->LoadAttrFromObject(Obj<TObjLine>());
    TcrTreeView* tree = Frame->trvAttributes;
    const PVirtualNode color = Node(2, akLineColor);
    // Brings the cell into the viewport; a click computed from a rectangle outside it would miss
    // the node.
    tree->scrollTo(tree->IndexOf(color, 0));
    const QRect cell = tree->GetDisplayRect(color, 0);
    // Four pixels from the left edge of the cell lies on the state icon. The click does the same
    // as the space key: it marks the attribute as changed, and a second click takes the mark back.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 4, cell.center().y()));
    EXPECT_EQ(Rec(2, akLineColor).State, asiEqChanged);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 4, cell.center().y()));
    EXPECT_EQ(Rec(2, akLineColor).State, asiEquivalent);
    // A click on the caption beyond the icon leaves the state alone.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 40, cell.center().y()));
    EXPECT_EQ(Rec(2, akLineColor).State, asiEquivalent);
}

TEST_F(AttrFrameWorld, ColumnWidthsTravelWithTheSettings)
{
    const QString section = QStringLiteral("Dialogs\\Styl");
    Frame = TxFrame::Create<TGrfAttributesFrame>(nullptr);
    // A width unlike the 120 a new frame starts with, so that the loaded value can be recognised.
    Frame->trvAttributes->Header().Columns()[1]->SetWidth(143);
    const auto saved = TMapCfgStorage::Create();
    Frame->SaveConfiguration(saved, section);
    std::unique_ptr<TGrfAttributesFrame> other(TxFrame::Create<TGrfAttributesFrame>(nullptr));
    // Shows that the second frame has its own columns and begins with the default. The 143 checked
    // after loading must therefore come from the storage.
    EXPECT_EQ(other->trvAttributes->Header().Columns()[1]->Width(), 120);
    other->LoadConfiguration(saved, section);
    EXPECT_EQ(other->trvAttributes->Header().Columns()[1]->Width(), 143);
}

} // namespace

} // namespace grfattributesframetest
