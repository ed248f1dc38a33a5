// The graphic-attributes tool bar as a whole: the items built for every
// object kind and the label mode, the tags, the group captions and their
// separators, the visibility switches and their storage, following the
// running mode, enabling, the undo step of a change and the reload after an
// undo, and the one dispatch point that an attribute type plugs into.
#include "BarWorld.h"
#include "support/LogCapture.h"

#include <QMenu>
#include "kernel/base/Variants.h"
#include <gtest/gtest.h>

namespace tbgrfattributestest {

using namespace barworld;

// "1-3,9" as a set of kinds.
TGrfAttrKinds Kinds(const char* Text)
{
    TGrfAttrKinds k;
    // SkipEmptyParts makes an empty text an empty set. Without it the one empty part would read as
    // 0 through toInt and put kind 0 into the set, which would matter for the rows whose Hidden is
    // "".
    for (const QString& part : QString::fromLatin1(Text).split(u',', Qt::SkipEmptyParts)) {
        const QStringList bounds = part.split(u'-');
        const int from = bounds[0].toInt();
        // A part without a dash is a range of one, and both bounds are included: "1-3,9" gives 1,
        // 2, 3 and 9.
        const int to = bounds.size() > 1 ? bounds[1].toInt() : from;
        for (int i = from; i <= to; ++i)
            k.Include(TGrfAttrKind(i));
    }
    return k;
}

// Turns a set into its member numbers in ascending order, so equal sets give equal text and a
// failed comparison prints the kinds that differ.
std::string Listed(const TGrfAttrKinds& K)
{
    std::string out;
    for (int i = 0; i < GrfAttrKindCount; ++i)
        if (K.Contains(TGrfAttrKind(i)))
            out += std::to_string(i) + " ";
    return out;
}

// The built and preferred sets of each object kind, as the bar's table
// gives them, and what the visible set loses.
struct KindCase
{
    const char* name;
    uint8_t Kind;
    // Built, Preferred and Hidden are written in the notation that Kinds() reads.
    const char* Built;
    const char* Preferred;
    // Taken away from Built to get the expected visible set. It may overlap Preferred: for the
    // line, 73-74 are preferred and yet hidden.
    const char* Hidden;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class BarKinds : public BarWorld, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(BarKinds, BuildTheKindsOfTheTableWithTheirTagsCaptionsAndVisibleSets)
{
    const KindCase& c = GetParam();
    // The mode is omEditPoint for every row, so the differences between the expected sets come
    // from the object kind alone.
    Bar->BuildItems(omEditPoint, c.Kind);
    const TGrfAttrKinds built = Kinds(c.Built);
    EXPECT_EQ(Listed(Bar->FPreferredAttrKinds), Listed(Kinds(c.Preferred)));
    // For the line, 1,61-85,115-118 without 73-85 leaves 1,61-72,115-118 visible.
    EXPECT_EQ(Listed(Bar->FVisibleAttrKinds), Listed(built - Kinds(c.Hidden)));
    // Every built attribute of a shown family has its caption item.
    TGrfAttrKinds captions;
    // Collects the groups whose caption was already met, so that a second caption of the same
    // group fails.
    TSet<uint8_t, 16> groups;
    int groupCaptions = 0;
    for (QAction* item : Bar->Items()) {
        const TGrfAttrItemTag tag = GrfAttrItemTag(item);
        ASSERT_GE(tag.Role, 1);
        ASSERT_LE(tag.Role, 4);
        if (tag.Role == irCaption)
            captions.Include(TGrfAttrKind(tag.Kind));
        // A group caption belongs to no single attribute: its tag carries kind 0 and only the
        // group number counts. The check of kind against group further down therefore has to leave
        // this role out.
        if (tag.Role == irGroupCaption) {
            EXPECT_FALSE(groups.Contains(tag.Group)) << "group " << int(tag.Group) << " captioned twice";
            groups.Include(tag.Group);
            ++groupCaptions;
            EXPECT_EQ(tag.Kind, 0);
            // The cast relies on group captions being widget actions with a default widget,
            // because the bold font is set on that widget and not on the action.
            EXPECT_TRUE(static_cast<QWidgetAction*>(item)->defaultWidget()->font().bold());
            EXPECT_EQ(item->text(), TTbGrfAttributes::GroupCaption(TGrfAttrGroup(tag.Group)));
        }
        if (tag.Role != irGroupCaption) {
            EXPECT_EQ(GrfAttrDef(TGrfAttrKind(tag.Kind)).AttrGroup, tag.Group) << "kind " << int(tag.Kind);
        }
    }
    // Starts at 1 because 0 is the kind that group captions carry and names no attribute of the
    // table.
    for (int k = 1; k < GrfAttrKindCount; ++k) {
        const TGrfAttrDef& def = GrfAttrDef(TGrfAttrKind(k));
        // A caption is due when the kind was built, has a type and belongs to one of these four
        // families. The comparison below works both ways, so a caption of an attribute from
        // another family fails as well as a missing one.
        const bool shown = built.Contains(TGrfAttrKind(k)) && def.AttrType != atNone &&
                           (def.AttrFamily == afStyle || def.AttrFamily == afDisplay ||
                            def.AttrFamily == afCrossOut || def.AttrFamily == afLabelDisplay);
        EXPECT_EQ(captions.Contains(TGrfAttrKind(k)), shown) << "kind " << k;
    }
    // A line separator and a blank one open each captioned group.
    const QList<QAction*> all = Bar->ToolBar()->actions();
    // Goes through the actions of the tool bar itself, because the position of the separators next
    // to the caption is what counts here. The two assertions on i keep the neighbours i - 1 and i
    // + 1 inside the list.
    for (int i = 0; i < all.size(); ++i)
        if (GrfAttrItemTag(all[i]).Role == irGroupCaption) {
            ASSERT_GT(i, 0);
            ASSERT_LT(i + 1, all.size());
            EXPECT_TRUE(all[i - 1]->isSeparator());
            EXPECT_FALSE(all[i - 1]->property("Blank").toBool());
            EXPECT_TRUE(all[i + 1]->isSeparator());
            EXPECT_TRUE(all[i + 1]->property("Blank").toBool());
        }
    // Without at least one group caption the checks of captions and separators above would pass
    // without having looked at anything.
    EXPECT_GT(groupCaptions, 0);
    EXPECT_EQ(Bar->LastObjKind, c.Kind);
}

// Each row gives the object kind number, then the built, preferred and hidden kinds. An empty last
// column means that everything built is also visible.
INSTANTIATE_TEST_SUITE_P(
    Table, BarKinds,
    ::testing::Values(KindCase{"point", 1, "1-17,115-118", "1-3,9", ""},
                      KindCase{"line", 2, "1,61-85,115-118", "1,61-64,73-74", "73-85"},
                      KindCase{"area", 3, "1,61-65,72-108,115-118", "61-64,73-74,86-87,90,94-95", "73-85,94-108"},
                      KindCase{"text", 4, "1,18-19,52-58,63-65,90-91,115-118", "1,18-19,52-53,56-58,90", ""},
                      KindCase{"ellipse", 5, "1,20-24,61-65,72-108,115-118", "1,61-64,73-74,86-87,90,94-95",
                               "73-85,94-108"},
                      KindCase{"dimension", 6, "1,25-40,52-53,56,59-60,115-118",
                               "25-30,33,36,39,52-53,56,59", ""},
                      KindCase{"picture", 7, "1,42-51,63-65,115-118", "42-43,63-64", ""},
                      KindCase{"group", 8, "1,109-118", "1", ""},
                      KindCase{"arc", 9, "1,20-24,61-65,72-85,115-118", "1,61-64,73-74", "73-85"}),
    karbo::test::CaseName());

TEST_F(BarWorld, TheLabelModeBuildsOnlyTheLabelsDisplay)
{
    // Object kind 1 is passed although its own row would give 1-17 and 115-118: in the label mode
    // the mode decides the set, not the object kind. Kind 129 is not part of it.
    Bar->BuildItems(omGrfLabel, 1);
    const TGrfAttrKinds label = Kinds("119-128,130-133");
    EXPECT_EQ(Listed(Bar->FVisibleAttrKinds), Listed(label));
    EXPECT_EQ(Listed(Bar->FPreferredAttrKinds), Listed(label));
    for (QAction* item : Bar->Items()) {
        const TGrfAttrItemTag tag = GrfAttrItemTag(item);
        // Group captions carry kind 0, which is not in the label set, so they are skipped.
        if (tag.Role != irGroupCaption) {
            EXPECT_TRUE(label.Contains(TGrfAttrKind(tag.Kind))) << int(tag.Kind);
        }
    }
    // Outside the label mode no label attribute is built.
    Bar->BuildItems(omEditPoint, 1);
    // No role needs to be left out here, since the kind 0 of a group caption is not in the label
    // set either.
    for (QAction* item : Bar->Items())
        EXPECT_FALSE(label.Contains(TGrfAttrKind(GrfAttrItemTag(item).Kind)));
}

TEST_F(BarWorld, ADefinitionGuiHidesTheStyleAndForLineOrHatchDefinitionsTheLineMode)
{
    // Gui kind 2 hides both the style and the line mode, kind 1 only the style. Each change of the
    // kind is followed by a new BuildItems before the visible set is read.
    AppGui->Kind = 2;
    Bar->BuildItems(omEditLine, 2);
    EXPECT_FALSE(Bar->FVisibleAttrKinds.Contains(akStyle));
    EXPECT_FALSE(Bar->FVisibleAttrKinds.Contains(akLineMode));
    AppGui->Kind = 1;
    Bar->BuildItems(omEditLine, 2);
    EXPECT_FALSE(Bar->FVisibleAttrKinds.Contains(akStyle));
    EXPECT_TRUE(Bar->FVisibleAttrKinds.Contains(akLineMode));
    // Going back to kind 0 shows that the hiding does not outlast the next build.
    AppGui->Kind = 0;
    Bar->BuildItems(omEditLine, 2);
    EXPECT_TRUE(Bar->FVisibleAttrKinds.Contains(akStyle));
}

// The three switches of the bar's menu and what they show of a point.
struct ShowCase
{
    const char* name;
    bool Groups;
    bool Captions;
    bool Advanced;
    bool StyleCaption;    // the caption of the preferred akStyle
    bool OpacityShown;    // akPointOwnOutlineOpacity, not preferred
    bool CrossOutGroup;   // the caption of a group of no preferred attribute
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class BarVisibility : public BarWorld, public ::testing::WithParamInterface<ShowCase>
{
};

TEST_P(BarVisibility, FollowsTheThreeSwitches)
{
    const ShowCase& c = GetParam();
    Bar->mniVisibleGroupCaptions->setChecked(c.Groups);
    Bar->mniVisibleCaptions->setChecked(c.Captions);
    Bar->mniAdvancedProperties->setChecked(c.Advanced);
    // The switches are set first and the build runs inside the update bracket, so visibility is
    // read only after EndUpdate has closed it.
    Bar->BeginUpdate();
    Bar->BuildItems(omEditPoint, 1);
    Bar->EndUpdate();
    // Finds the first item by role and kind. Group captions all share kind 0, so they need the
    // group as well; -1 accepts any group. The result is null when nothing matches, hence the
    // assertions before each use.
    const auto find = [this](uint8_t Role, int Kind, int Group = -1) -> QAction* {
        for (QAction* item : Bar->Items()) {
            const TGrfAttrItemTag tag = GrfAttrItemTag(item);
            if (tag.Role == Role && tag.Kind == Kind && (Group < 0 || tag.Group == Group))
                return item;
        }
        return nullptr;
    };
    // The items exist under every combination of switches. A switch changes their visibility, it
    // does not leave them out of the build.
    ASSERT_TRUE(find(irCaption, akStyle));
    EXPECT_EQ(find(irCaption, akStyle)->isVisible(), c.StyleCaption);
    ASSERT_TRUE(Item(akPointOwnOutlineOpacity));
    EXPECT_EQ(Item(akPointOwnOutlineOpacity)->isVisible(), c.OpacityShown);
    ASSERT_TRUE(Item(akPointDefNumber, 3));
    // This item stays visible in all four cases, including the one without advanced properties.
    EXPECT_TRUE(Item(akPointDefNumber, 3)->isVisible());
    ASSERT_TRUE(find(irGroupCaption, 0, agCrossOut));
    EXPECT_EQ(find(irGroupCaption, 0, agCrossOut)->isVisible(), c.CrossOutGroup);
}

// The style caption follows Captions and the opacity follows Advanced. The cross-out group caption
// needs both Groups and Advanced: "preferredOnly" loses it because no attribute of the group is
// left to show, "noGroups" because group captions are off.
INSTANTIATE_TEST_SUITE_P(Switches, BarVisibility,
                         ::testing::Values(ShowCase{"defaults", true, false, true, false, true, true},
                                           ShowCase{"captions", true, true, true, true, true, true},
                                           ShowCase{"preferredOnly", true, true, false, true, false, false},
                                           ShowCase{"noGroups", false, false, true, false, true, false}),
                         karbo::test::CaseName());

TEST_F(BarWorld, TheMenuSwitchesStartAsDesignedAndRoundTripInTheBarsSection)
{
    EXPECT_TRUE(Bar->mniVisibleGroupCaptions->isChecked());
    EXPECT_FALSE(Bar->mniVisibleCaptions->isChecked());
    EXPECT_TRUE(Bar->mniAdvancedProperties->isChecked());
    EXPECT_EQ(Bar->mniDisplaySettings->title(), QStringLiteral("Zobrazovat"));
    EXPECT_TRUE(Bar->mniAngleFormat->menuAction()->isVisible());
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    // All three switches are turned away from their starting state before saving, so the stored
    // values differ from the defaults.
    Bar->mniVisibleGroupCaptions->setChecked(false);
    Bar->mniVisibleCaptions->setChecked(true);
    Bar->mniAdvancedProperties->setChecked(false);
    Bar->SaveConfiguration(cfg, QStringLiteral("ToolBars\\Map\\TTbGrfAttributes"));
    // The default passed here is true, so reading false proves that the value was really written
    // under this name.
    EXPECT_FALSE(cfg->ReadBoolean(QStringLiteral("ToolBars\\Map\\TTbGrfAttributes"), QStringLiteral("VisibleGroupCaptions"), true));
    // Puts the switches back to their starting state, so that only LoadConfiguration can bring the
    // saved values back.
    Bar->mniVisibleGroupCaptions->setChecked(true);
    Bar->mniVisibleCaptions->setChecked(false);
    Bar->mniAdvancedProperties->setChecked(true);
    Bar->LoadConfiguration(cfg, QStringLiteral("ToolBars\\Map\\TTbGrfAttributes"));
    EXPECT_FALSE(Bar->mniVisibleGroupCaptions->isChecked());
    EXPECT_TRUE(Bar->mniVisibleCaptions->isChecked());
    EXPECT_FALSE(Bar->mniAdvancedProperties->isChecked());
}

TEST_F(BarWorld, PropertiesOfTheBar)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), QStringLiteral("Grafické atributy"));
    EXPECT_EQ(Bar->ImageIndex, 191);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omEditPoint));
    EXPECT_TRUE(Bar->DependentModes.Contains(omEditGroup));
    EXPECT_TRUE(Bar->DependentModes.Contains(omGrfLabel));
    EXPECT_TRUE(Bar->DependentModes.Contains(omSelectArea));
    EXPECT_FALSE(Bar->DependentModes.Contains(omGrfTran));
    EXPECT_TRUE(Bar->Shrinkable());
    // Activation builds the work file's active kind (a line here), disabled.
    EXPECT_EQ(Bar->LastObjKind, 2);
    ASSERT_TRUE(Item(akLineWidth));
    EXPECT_FALSE(Item(akLineWidth)->isEnabled());
}

TEST_F(BarWorld, TheSameKindKeepsTheItemsAnotherKindRebuildsAndNoModeDisablesThem)
{
    ASSERT_TRUE(StartEdit(Object(2)));
    // Kept to tell a reused item from a rebuilt one by its address.
    QAction* width = Item(akLineWidth);
    ASSERT_TRUE(width);
    EXPECT_TRUE(width->isEnabled());
    Omd->ModeDeactivate(omEditLine);
    // The bar is looked at only after an idle pass following the end of the mode.
    Idle();
    EXPECT_FALSE(Item(akLineWidth)->isEnabled());
    ASSERT_TRUE(StartEdit(Object(2)));
    // The same address means that editing another object of the same kind enabled the existing
    // item again instead of building a new one.
    EXPECT_EQ(Item(akLineWidth), width);
    Omd->ModeDeactivate(omEditLine);
    ASSERT_TRUE(StartEdit(Object(3)));
    EXPECT_EQ(Bar->LastObjKind, 3);
    EXPECT_TRUE(Item(akFillingMode));
    // The old pointer is only compared here, never followed, because the rebuild for kind 3 may
    // have deleted its item.
    EXPECT_NE(Item(akLineWidth), width);
}

TEST_F(BarWorld, WithoutAttributeEditingTheValuesAreDisabledButADefinitionGuiKeepsTheFont)
{
    // The second argument starts the edit without the right to change attributes.
    ASSERT_TRUE(StartEdit(Object(4), false));
    ASSERT_TRUE(Item(akFontHeight));
    ASSERT_TRUE(Item(akFillingFgOpacity));
    ASSERT_TRUE(Unit(akFillingFgOpacity));
    EXPECT_FALSE(Item(akFontHeight)->isEnabled());
    // The unit of the font height is disabled together with its value, unlike the unit of the
    // opacity below.
    EXPECT_FALSE(Unit(akFontHeight)->isEnabled());
    EXPECT_FALSE(Item(akFillingFgOpacity)->isEnabled());
    // Captions and unit labels are never disabled.
    EXPECT_TRUE(Unit(akFillingFgOpacity)->isEnabled());
    Omd->ModeDeactivate(omEditText);
    // The gui kind is changed between two edits, so the second StartEdit sets up the items under
    // the new kind. Only the font height gains from it; the opacity stays disabled.
    AppGui->Kind = 1;
    ASSERT_TRUE(StartEdit(Object(4), false));
    EXPECT_TRUE(Item(akFontHeight)->isEnabled());
    EXPECT_FALSE(Item(akFillingFgOpacity)->isEnabled());
}

TEST_F(BarWorld, OneApplyWritesRecordsOneStepAndLoadingRecordsNone)
{
    ASSERT_TRUE(StartEdit(Object(1)));
    EXPECT_EQ(Steps(), 0);
    // Loading puts values into the same controls the user types into, and it must not be taken for
    // a change by the user.
    Bar->UpdateAttributes();
    EXPECT_EQ(Steps(), 0);
    ASSERT_TRUE(Spin(akPointOwnOutlineOpacity));
    Type(Spin(akPointOwnOutlineOpacity), 40);
    // The control shows percent while the attribute holds 0 to 255: 40 % of 255 is 102, and 60 %
    // below is 153.
    EXPECT_EQ(VarToInt64(Value(akPointOwnOutlineOpacity)), 102);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastStep(), QStringLiteral("změna atributu ") + GrfAttrDef(akPointOwnOutlineOpacity).Caption);
    // With recording suppressed the value is written without a step.
    Bar->DisableMemory();
    Type(Spin(akPointOwnOutlineOpacity), 60);
    Bar->EnableMemory();
    // The new value together with the unchanged step count shows that suppression stops the
    // recording and not the write.
    EXPECT_EQ(VarToInt64(Value(akPointOwnOutlineOpacity)), 153);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(BarWorld, AnUndoOfTheModeReloadsTheItems)
{
    const IGrfObjectPtr point = Object(1);
    // Set before the edit starts, so it is the state the undo returns to and not a step of its
    // own.
    point->SetAttributeByKind(akPointOwnOutlineOpacity, 255);
    ASSERT_TRUE(StartEdit(point));
    EXPECT_EQ(Spin(akPointOwnOutlineOpacity)->Value(), 100);
    Type(Spin(akPointOwnOutlineOpacity), 30);
    // Asserted, because the Undo below needs exactly this one step to take back.
    ASSERT_EQ(Steps(), 1);
    Edit->Undo();
    EXPECT_EQ(VarToInt64(Value(akPointOwnOutlineOpacity)), 255);
    // The object and the control are checked separately: the undo restores the object, and the bar
    // then has to reload the spin from it, 255 showing as 100 %.
    EXPECT_EQ(Spin(akPointOwnOutlineOpacity)->Value(), 100);
    Edit->Redo();
    EXPECT_EQ(Spin(akPointOwnOutlineOpacity)->Value(), 30);
}

TEST_F(BarWorld, TheLabelModeRecordsIntoItsOwnMemory)
{
    // A label mode reduced to what the bar needs: it hands out the object and notes the caption of
    // every step recorded through Memory.
    struct TLabelDouble : TOperatingMode, IOMGrfLabel
    {
        using TOperatingMode::TOperatingMode;
        void SetGrfObject(const IGrfObjectPtr& V) override { Obj = V; }
        void SetCallBack(const TGrfEditCallBack&) override {}
        IGrfObjectPtr GetGrfObject() override { return Obj; }
        void Memory(const QString& Caption) override { Steps << Caption; }
        IGrfObjectPtr Obj;
        QStringList Steps;
    };
    std::shared_ptr<TLabelDouble> label;
    // The factory stores the created mode in the local pointer as well, which is how the test gets
    // hold of the instance that ModeActivate makes.
    Omd->RegisterMode(omGrfLabel, QStringLiteral("TLabelDouble"), [&label](TOperatingModeType M, TDBAction A) {
        label = TOperatingMode::Create<TLabelDouble>(M, A);
        return label;
    });
    Omd->ModeActivate(omGrfLabel, dbaGrfEdit);
    ASSERT_TRUE(label);
    // The object is set after the activation but before the idle pass, so the bar finds it when it
    // follows the new mode.
    label->Obj = Object(1);
    Idle();
    EXPECT_EQ(Bar->LastOMT, omGrfLabel);
    ASSERT_TRUE(Spin(akLabelOpacity));
    // The file's drawing configuration keeps labels by the configuration,
    // so the label's attributes are shown but not editable.
    EXPECT_FALSE(Spin(akLabelOpacity)->isEnabled());
    // Enables the value item directly, so that the typed value can reach the recording in spite of
    // the configuration.
    Bar->FindItem({true}, {}, {akLabelOpacity}, {}, {irValue}, &TTbGrfAttributes::EnableItem);
    Type(Spin(akLabelOpacity), 50);
    // The comparison with a list of one caption also proves that the change was not recorded
    // twice.
    EXPECT_EQ(label->Steps, QStringList{QStringLiteral("změna atributu ") + GrfAttrDef(akLabelOpacity).Caption});
}

TEST_F(BarWorld, AnUnknownTypeIsLoggedAndGetsNoValueItem)
{
    karbo::test::LogCapture log;
    // An empty rule has no Create, which makes the type unknown to the build. SetTypeRule returns
    // the rule it replaces; the table is shared by all bars, so the saved rule goes back right
    // after the build.
    const TGrfAttrTypeRule saved = TTbGrfAttributes::SetTypeRule(atCross, TGrfAttrTypeRule());
    Bar->BuildItems(omEditPoint, 1);
    TTbGrfAttributes::SetTypeRule(atCross, saved);
    EXPECT_TRUE(log.Lines(mtErr).contains(
        QStringLiteral("Metod: TTbGrfAttributes.CreateTBItem, Msg: Not implemented - GrfAttrKind: ") +
        GrfAttrDef(akCrossOutKind).Name));
    EXPECT_FALSE(Item(akCrossOutKind));
    // One unknown type does not stop the build: another attribute of the cross-out is still
    // created.
    EXPECT_TRUE(Item(akCrossOutLineWidth));
}

TEST_F(BarWorld, ATypeOfTheTestsOwnPlugsIntoTheDispatchPoint)
{
    QStringList calls;
    TGrfAttrTypeRule rule;
    // Create has to add a real button, since the test later finds it through Item() and triggers
    // it. The other handlers only note that they were called.
    rule.Create = [&](TTbGrfAttributes& B, uint8_t, TGrfAttrKind Kind) {
        calls << QStringLiteral("create");
        B.AddButton(Kind, 0, QStringLiteral("test"), -1);
    };
    rule.Load = [&](TTbGrfAttributes&, QAction*) { calls << QStringLiteral("load"); };
    rule.Apply = [&](TTbGrfAttributes&, QAction*) { calls << QStringLiteral("apply"); };
    rule.FillList = [&](TTbGrfAttributes&, QAction*) { calls << QStringLiteral("fill"); };
    rule.UpdateDependent = [&](TTbGrfAttributes&, QAction*) { calls << QStringLiteral("depend"); };
    rule.UpdateHint = [&](TTbGrfAttributes&, QAction*) { calls << QStringLiteral("hint"); };
    const TGrfAttrTypeRule saved = TTbGrfAttributes::SetTypeRule(atCross, rule);
    ASSERT_TRUE(StartEdit(Object(1)));
    // Only the start of the list is compared, as starting an edit may go on to further calls after
    // the creation and the filling.
    EXPECT_EQ(calls.mid(0, 2), (QStringList{QStringLiteral("create"), QStringLiteral("fill")}));
    calls.clear();
    Bar->UpdateAttributes();
    // Compared as a whole: a reload runs load, depend and hint in this order, and neither applies
    // a value nor fills the list again.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("load"), QStringLiteral("depend"), QStringLiteral("hint")}));
    calls.clear();
    const int steps = Steps();
    Item(akCrossOutKind)->trigger();
    EXPECT_EQ(calls.mid(0, 3), (QStringList{QStringLiteral("apply"), QStringLiteral("depend"), QStringLiteral("hint")}));
    // The Apply of this rule records nothing itself, so the new step comes from the bar around it.
    // A new attribute type gets its undo step without any code of its own.
    EXPECT_EQ(Steps(), steps + 1);
    // The handlers refer to the local list of calls, so the rule must leave the shared table
    // before the test ends.
    TTbGrfAttributes::SetTypeRule(atCross, saved);
}

TEST_F(BarWorld, RegisteredOnceHoweverOftenTheLayerActivates)
{
    QVariantMap params;
    const int before = int(AppGui->ToolBars().size());
    // Running the creator again reports success and leaves the number of tool bars as it was, so a
    // repeated registration is not an error.
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TTbGrfAttributes"), params, QStringLiteral("test")));
    EXPECT_EQ(int(AppGui->ToolBars().size()), before);
}

} // namespace tbgrfattributestest
