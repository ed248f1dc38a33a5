// The graphic selection on a real store: the share rules as a table over a
// district, the clip stored with each object and the set marked clipped, the
// bands of a street and of its section, the clip areas of the other options
// with their errors, the options of absent layers, OK by the ticked
// option's object, the state kept in the dynamic configuration, the drawn
// area handed back, and intersecting with and adding to the selection.
#include "SelectGraphicWorld.h"

#include "kernel/attributes/SelectGraphic.h"
#include "kernel/attributes/SelectShare.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace selectgraphictest {

using namespace selgraphic;

const QString Section = TSelectGraphicDlg::Section;

class SelectGraphic : public SelectGraphicWorld
{
public:
    // A dialog shown, the district option ticked with district 1.
    void District(TSelectGraphicDlg& D, int Rule)
    {
        D.show();
        // The district layer's double answers the button with Choice; 0 would mean a cancelled
        // pick. The click has to tick the option by itself, which the rule test checks before
        // pressing OK.
        All->Dst->Choice = 1;
        D.DistrictEdiButtonClick();
        D.PercentEdi->setCurrentIndex(Rule);
    }
};

// An empty taken list expects the message that nothing was found and no selection at all.
// Otherwise the numbers must ascend, because they are compared with the keys of a QMap.
struct TRuleCase
{
    const char* name;
    int rule;
    QList<int32_t> taken;
};
void PrintTo(const TRuleCase& c, std::ostream* os) { *os << c.name; }

class SelectGraphicRules : public SelectGraphic, public testing::WithParamInterface<TRuleCase>
{
};

TEST_P(SelectGraphicRules, TheObjectsWhoseShareInsideTheDistrictPassTheRuleAreTaken)
{
    const TRuleCase& c = GetParam();
    TSelectGraphicDlg dlg;
    District(dlg, c.rule);
    ASSERT_TRUE(dlg.DistrictChk->isChecked());
    ASSERT_TRUE(dlg.OkBtn->isEnabled());
    dlg.OkBtnClick();
    if (c.taken.isEmpty()) {
        EXPECT_FALSE(Layer->Selection);
        EXPECT_EQ(ShownTexts(), QStringList{u("Nenalezen žádný objekt!")});
        return;
    }
    EXPECT_EQ(Numbers(Layer->Selection), c.taken);
    EXPECT_TRUE(Layer->Selection->GetClipped());
}

// The shares inside district 1 are 0.6, 1, 0.005, 1 and 0.4 for objects 1 to 5. One percent drops
// object 3, half drops 5 as well, and ninety percent drops 1, leaving the point and the small
// area. Rule -1 is a combo box with no current item and takes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SelectGraphicRules,
                         testing::Values(TRuleCase{"every_one_hit", 0, {1, 2, 3, 4, 5}},
                                         TRuleCase{"one_percent", 1, {1, 2, 4, 5}},
                                         TRuleCase{"ten_percent", 2, {1, 2, 4, 5}},
                                         TRuleCase{"half", 3, {1, 2, 4}},
                                         TRuleCase{"ninety_percent", 4, {2, 4}},
                                         TRuleCase{"ninety_nine_percent", 5, {2, 4}},
                                         TRuleCase{"whole", 6, {2, 4}},
                                         TRuleCase{"no_rule", -1, {}}),
                         [](const testing::TestParamInfo<TRuleCase>& i) { return std::string(i.param.name); });

TEST(SelectShareRules, TheBoundsOfEachRule)
{
    // Rule 0 wants a share strictly above 1e-9, so a residue of that size is no hit. The percent
    // rules include their bound: exactly 0.5 passes rule 3. Rule 6 refuses even 0.999999999, and
    // the indexes 7 and -1 beside the range refuse a full share.
    EXPECT_TRUE(SelectShareTaken(0, 2e-9));
    EXPECT_FALSE(SelectShareTaken(0, 1e-9));
    EXPECT_TRUE(SelectShareTaken(1, 0.01));
    EXPECT_FALSE(SelectShareTaken(1, 0.0099));
    EXPECT_TRUE(SelectShareTaken(3, 0.5));
    EXPECT_TRUE(SelectShareTaken(5, 0.99));
    EXPECT_FALSE(SelectShareTaken(6, 0.999999999));
    EXPECT_TRUE(SelectShareTaken(6, 1.0));
    EXPECT_FALSE(SelectShareTaken(7, 1.0));
    EXPECT_FALSE(SelectShareTaken(-1, 1.0));
    EXPECT_EQ(SelectShareRuleTexts().size(), 7);
    EXPECT_EQ(SelectShareRuleTexts().at(6), u("když zasažena celá plocha"));
    EXPECT_EQ(SelectShareKinds(), (TGrfKinds{8, 7, 3, 5, 2, 9, 6, 4, 1}));
}

TEST_F(SelectGraphic, EachObjectIsStoredWithItsShareInsideTheArea)
{
    TSelectGraphicDlg dlg;
    District(dlg, 0);
    dlg.OkBtnClick();
    const QMap<int32_t, double> rows = Rows(Layer->Selection);
    ASSERT_EQ(rows.keys(), (QList<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_NEAR(rows[1], 0.6, 1e-6);
    EXPECT_NEAR(rows[2], 1.0, 1e-9);
    EXPECT_NEAR(rows[3], 0.005, 1e-6);
    EXPECT_NEAR(rows[4], 1.0, 1e-9);
    EXPECT_NEAR(rows[5], 0.4, 1e-6);
    EXPECT_EQ(ShownTexts(), QStringList{u("Nalezeno 5 objektů. Ustavit je jako nový výběr?")});
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}

TEST_F(SelectGraphic, AStreetGivesABandAroundEachOfItsElementsAndASectionOnlyAroundItsFirst)
{
    TSelectGraphicDlg dlg;
    dlg.show();
    dlg.FStreet = 30;
    dlg.StreetChk->setChecked(true);
    dlg.DistanceEdi->SetValue(10.0);
    ASSERT_TRUE(dlg.BuildLines());
    ASSERT_EQ(dlg.Lines().size(), 3);
    // 10 m on both sides of the middle element, along its 100 m.
    const TMapRectF middle = LinesRect(TLines{dlg.Lines()[1]}, 0);
    // The first coordinate of At ends up in Y and the second in X. The street therefore runs along
    // Y at X 1500, and 10 m to each side give X 1490 to 1510. In Y the band stops at 1200 and
    // 1300, level with the element's ends.
    EXPECT_NEAR(middle.P2.X - middle.P1.X, 20.0, 1e-3);
    EXPECT_NEAR(middle.P1.Y, At(200, 0).Y, 1e-3);
    EXPECT_NEAR(middle.P2.Y, At(300, 0).Y, 1e-3);
    dlg.OkBtnClick();
    QMap<int32_t, double> rows = Rows(Layer->Selection);
    ASSERT_EQ(rows.keys(), (QList<int32_t>{7, 8}));
    // The line crossing the middle band lies 20 m of its 60 m inside it.
    EXPECT_NEAR(rows[7], 1.0 / 3.0, 1e-4);
    EXPECT_NEAR(rows[8], 1.0, 1e-6);

    TSelectGraphicDlg lap;
    lap.show();
    All->Stn->LapChoice = TStreetLap{3001, 3002};
    lap.StreetLapEdiButtonClick();
    EXPECT_TRUE(lap.StreetLapChk->isChecked());
    EXPECT_EQ(lap.StreetLapEdi->text(), u("Trojitá (3001 - 3002)"));
    ASSERT_TRUE(lap.BuildLines());
    EXPECT_EQ(lap.Lines().size(), 1);
    lap.OkBtnClick();
    EXPECT_EQ(Numbers(Layer->Selection), QList<int32_t>{8});
}

TEST_F(SelectGraphic, TheOtherOptionsGiveTheirAreas)
{
    TSelectGraphicDlg dlg;
    dlg.show();
    All->Cad->Choice = 7;
    dlg.CadasterEdiButtonClick();
    EXPECT_EQ(dlg.CadasterEdi->text(), u("Staré Město"));
    dlg.PercentEdi->setCurrentIndex(6);
    dlg.OkBtnClick();
    // The cadastral area reaches only to U 50. The point at (50, 50) lies right on that edge and
    // still passes the rule for whole objects.
    EXPECT_EQ(Numbers(Layer->Selection), (QList<int32_t>{2, 4}));

    TSelectGraphicDlg region;
    region.show();
    All->Sec->Choice = 5;
    region.RegionEdiButtonClick();
    EXPECT_EQ(region.RegionEdi->text(), u("Oblast 5"));
    region.PercentEdi->setCurrentIndex(6);
    Shown.clear();
    region.OkBtnClick();
    EXPECT_EQ(Numbers(Layer->Selection), QList<int32_t>{6}) << ShownTexts().join(u("|")).toStdString();

    // An area object of the active file, chosen in the layer's browser of areas.
    TSelectGraphicDlg grf;
    grf.show();
    const IGrfFilePtr file = OpenFile();
    Grf->BrowserChoice = std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(TGrfIdt::Make(3, 1, 0, 1)));
    file->Close();
    grf.GrfEdiButtonClick();
    EXPECT_EQ(Grf->BrowserAsked, (QList<int>{3, 3, 0, 65535}));
    EXPECT_EQ(grf.GrfEdi->text(), u("Objekt 1"));
    grf.PercentEdi->setCurrentIndex(0);
    grf.OkBtnClick();
    const QMap<int32_t, double> rows = Rows(Layer->Selection);
    // The area itself lies wholly inside its own outline.
    EXPECT_NEAR(rows.value(1), 1.0, 1e-9);
    EXPECT_NEAR(rows.value(2), 1.0, 1e-9);
    EXPECT_NEAR(rows.value(3), 0.405, 1e-6);
    EXPECT_NEAR(rows.value(5), 0.72, 1e-6);
    EXPECT_FALSE(rows.contains(4));
    EXPECT_FALSE(rows.contains(6));
}

TEST_F(SelectGraphic, TheSelectedAreasAreTheClipAreaOnlyWhenTheSelectionHoldsAreasOnly)
{
    // Number 5 is a line, and one object of another kind is enough to switch the option off. The
    // selection is set before the dialog is made.
    Layer->Selection = Of({1, 5});
    TSelectGraphicDlg withLine;
    withLine.show();
    EXPECT_FALSE(withLine.SelectedChk->isEnabled());

    Layer->Selection = Of({4, 6});
    TSelectGraphicDlg dlg;
    dlg.show();
    ASSERT_TRUE(dlg.SelectedChk->isEnabled());
    dlg.SelectedChk->setChecked(true);
    dlg.UpdateOkButton();
    EXPECT_TRUE(dlg.OkBtn->isEnabled());
    dlg.PercentEdi->setCurrentIndex(6);
    dlg.OkBtnClick();
    // The selection serves as the clip area and is then replaced by the result. Each of the two
    // areas lies wholly in itself, and no other object of the file lies wholly in either.
    EXPECT_EQ(Numbers(Layer->Selection), (QList<int32_t>{4, 6}));
}

TEST_F(SelectGraphic, AMissingObjectAnObjectOfNoAreaAndAnEmptyAreaShowTheirErrorsAndSelectNothing)
{
    TSelectGraphicDlg missing;
    missing.show();
    missing.FGrfIdt = TGrfIdt::Make(3, 1, 0, 99);
    missing.GrfChk->setChecked(true);
    missing.OkBtnClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Chyba při načtení objektu!")});
    EXPECT_EQ(missing.result(), int(QDialog::Accepted));
    EXPECT_FALSE(Layer->Selection);

    Shown.clear();
    TSelectGraphicDlg empty;
    empty.show();
    // The district layer's double holds only number 1 and returns null for 2.
    empty.FDistrict = 2;
    empty.DistrictChk->setChecked(true);
    empty.OkBtnClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Grafický objekt nenalezen!")});
    EXPECT_FALSE(Layer->Selection);

    Shown.clear();
    Layer->Selection = Of({4});
    TSelectGraphicDlg broken;
    broken.show();
    broken.SelectedChk->setChecked(true);
    // The selection names an object the file lost.
    const IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(3, 1, 0, 4)));
    file->Close();
    broken.OkBtnClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Grafický objekt nenalezen!")});
}

struct TOkCase
{
    const char* name;
    // The functions write the dialog's fields directly, past the buttons that would set them, so
    // the test calls UpdateOkButton afterwards.
    std::function<void(TSelectGraphicDlg&)> set;
    bool enabled;
};
void PrintTo(const TOkCase& c, std::ostream* os) { *os << c.name; }

class SelectGraphicOk : public SelectGraphic, public testing::WithParamInterface<TOkCase>
{
};

TEST_P(SelectGraphicOk, OkNeedsTheObjectOfTheTickedOption)
{
    TSelectGraphicDlg dlg;
    dlg.show();
    GetParam().set(dlg);
    dlg.UpdateOkButton();
    EXPECT_EQ(dlg.OkBtn->isEnabled(), GetParam().enabled);
}

// One known crossing is enough for a street section, as {0, 3} shows. A graphic object must be an
// area: the line's identifier isn't null and yet OK stays off. The last option asks for no object
// and is accepted by its tick alone, with no selection set in this test.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectGraphicOk,
    testing::Values(TOkCase{"district_none", [](auto& d) { d.DistrictChk->setChecked(true); }, false},
                    TOkCase{"district_set", [](auto& d) { d.DistrictChk->setChecked(true), d.FDistrict = 1; }, true},
                    TOkCase{"cadaster_none", [](auto& d) { d.CadasterChk->setChecked(true); }, false},
                    TOkCase{"region_set", [](auto& d) { d.RegionChk->setChecked(true), d.FRegion = 5; }, true},
                    TOkCase{"street_none", [](auto& d) { d.StreetChk->setChecked(true); }, false},
                    TOkCase{"lap_one_end", [](auto& d) { d.StreetLapChk->setChecked(true), d.FStreetLap = {0, 3}; }, true},
                    TOkCase{"lap_none", [](auto& d) { d.StreetLapChk->setChecked(true); }, false},
                    TOkCase{"grf_null", [](auto& d) { d.GrfChk->setChecked(true); }, false},
                    TOkCase{"grf_line", [](auto& d) { d.GrfChk->setChecked(true), d.FGrfIdt = TGrfIdt::Make(2, 1, 0, 5); }, false},
                    TOkCase{"grf_area", [](auto& d) { d.GrfChk->setChecked(true), d.FGrfIdt = TGrfIdt::Make(3, 1, 0, 1); }, true},
                    TOkCase{"area_empty", [](auto& d) { d.AreaChk->setChecked(true); }, false},
                    TOkCase{"area_drawn", [](auto& d) { d.AreaChk->setChecked(true), d.FArea->ElementAdd({{0, 0}, {0, 1}, {1, 1}}); }, true},
                    TOkCase{"selected", [](auto& d) { d.SelectedChk->setChecked(true); }, true}),
    [](const testing::TestParamInfo<TOkCase>& i) { return std::string(i.param.name); });

TEST_F(SelectGraphic, TheFirstRunOffersTheDrawnAreaWithoutOneAndAnAbsentLayersOptionStaysOff)
{
    All->Dst.reset();
    // The stored state asks for the district, so a ticked box or a number other than 0 would show
    // that the layer's absence was ignored.
    Cfg->Dyn->WriteBoolean(Section, u("CheckDistrict"), true);
    Cfg->Dyn->WriteBoolean(Section, u("CheckArea"), false);
    Cfg->Dyn->WriteInteger(Section, u("District"), 1);
    TSelectGraphicDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.DistrictChk->isEnabled());
    EXPECT_FALSE(dlg.DistrictEdi->isEnabled());
    EXPECT_FALSE(dlg.DistrictChk->isChecked());
    EXPECT_EQ(dlg.FDistrict, 0);

    // An empty storage stands for a first run. The area object exists from the start but has no
    // element, so the ticked option alone doesn't enable OK.
    Cfg->Dyn = TMapCfgStorage::Create();
    TSelectGraphicDlg first;
    first.show();
    EXPECT_TRUE(first.AreaChk->isChecked());
    ASSERT_TRUE(first.FArea);
    EXPECT_EQ(first.FArea->GetElementCount(), 0);
    EXPECT_FALSE(first.OkBtn->isEnabled());
    EXPECT_EQ(first.PercentEdi->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(first.DistanceEdi->Value().toDouble(), 10.0);
    EXPECT_EQ(first.CadasterEdi->text(), u("???"));
}

TEST_F(SelectGraphic, EveryKeyComesBackAtTheNextRun)
{
    {
        TSelectGraphicDlg dlg;
        dlg.show();
        dlg.FDistrict = 1;
        dlg.FCadaster = 7;
        dlg.FRegion = 5;
        dlg.FStreet = 30;
        dlg.FStreetLap = {3001, 3002};
        // The third part is 17, where the other tests pass 0, so losing it on the way through the
        // storage would show.
        dlg.FGrfIdt = TGrfIdt::Make(3, 1, 17, 4);
        dlg.RegionChk->setChecked(true);
        dlg.FArea->ElementAdd({{1, 2}, {3, 4}, {5, 6}});
        dlg.FArea->ElementAdd({{7, 8}, {9, 10}, {11, 12}, {13, 14}});
        dlg.PercentEdi->setCurrentIndex(4);
        dlg.DistanceEdi->SetValue(25.5);
        // The dialog is hidden and destroyed before the keys are read, so the second dialog can
        // know the values only from the storage.
        dlg.hide();
    }
    EXPECT_EQ(Cfg->Dyn->ReadInteger(Section, u("ElementCount"), 0), 2);
    // Elements and points are counted from 0 in the keys: CoordCount1 is the second element with
    // its 4 points, and Coord1-2 is that element's third point, (11, 12).
    EXPECT_EQ(Cfg->Dyn->ReadInteger(Section, u("CoordCount1"), 0), 4);
    EXPECT_EQ(Cfg->Dyn->ReadMapCoord(Section, u("Coord1-2"), TMapCoordF()), TMapCoordF(11, 12));
    EXPECT_EQ(Cfg->Dyn->ReadInteger(Section, u("StreetLap.Crossing2"), 0), 3002);
    TSelectGraphicDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.FDistrict, 1);
    EXPECT_EQ(dlg.FCadaster, 7);
    EXPECT_EQ(dlg.FRegion, 5);
    EXPECT_EQ(dlg.FStreet, 30);
    EXPECT_EQ(dlg.FStreetLap, (TStreetLap{3001, 3002}));
    EXPECT_EQ(dlg.FGrfIdt, TGrfIdt::Make(3, 1, 17, 4));
    EXPECT_TRUE(dlg.RegionChk->isChecked());
    EXPECT_FALSE(dlg.AreaChk->isChecked());
    ASSERT_EQ(dlg.FArea->GetElementCount(), 2);
    EXPECT_EQ(dlg.FArea->GetElementCoords(1), (TDynCoordFArray{{7, 8}, {9, 10}, {11, 12}, {13, 14}}));
    EXPECT_EQ(dlg.PercentEdi->currentIndex(), 4);
    EXPECT_DOUBLE_EQ(dlg.DistanceEdi->Value().toDouble(), 25.5);
    EXPECT_EQ(dlg.DistrictEdi->text(), u("Praha 1"));
    EXPECT_EQ(dlg.StreetEdi->text(), u("Trojitá"));
    EXPECT_EQ(dlg.GrfEdi->text(), u("Objekt 4"));
}

TEST_F(SelectGraphic, TheDrawButtonHandsTheAreaBackAndADrawnAreaIsTheClip)
{
    // RunClassCreator looks the dialog up by name, which needs this registration. The creator and
    // the replaced ExecDialog are global and would reach later tests, so both are put back at the
    // end.
    TSelectGraphicDlg::Register();
    const auto old = TAplikRes::ExecDialog;
    int runs = 0;
    // Stands in for the modal loop: the first run presses the draw button, the second confirms a
    // finished area. A dialog of another class is turned down at once, so it can't block the test.
    TAplikRes::ExecDialog = [&](QDialog& D) {
        auto* dlg = dynamic_cast<TSelectGraphicDlg*>(&D);
        if (!dlg)
            return int(QDialog::Rejected);
        ++runs;
        dlg->show();
        if (runs == 1) {
            dlg->AreaBtnClick();
            return dlg->result();
        }
        EXPECT_TRUE(dlg->AreaChk->isChecked());
        EXPECT_TRUE(dlg->OkBtn->isEnabled());
        dlg->PercentEdi->setCurrentIndex(6);
        dlg->OkBtnClick();
        return dlg->result();
    };
    QVariantMap params;
    EXPECT_TRUE(RunClassCreator(u("TSelectGraphicDlg"), params, QString()));
    // EditArea tells the caller that the dialog closed in order to draw and not with a selection;
    // the second run gives false.
    EXPECT_TRUE(params.value(u("EditArea")).toBool());
    auto area = params.value(u("Area")).value<std::shared_ptr<IObjArea>>();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetElementCount(), 0);
    EXPECT_FALSE(Layer->Selection);

    // The user drew a square around objects 2 and 4.
    area->ElementAdd(Path({{0, 0}, {0, 60}, {60, 60}, {60, 0}}));
    params.insert(u("Area"), QVariant::fromValue(area));
    EXPECT_TRUE(RunClassCreator(u("TSelectGraphicDlg"), params, QString()));
    EXPECT_FALSE(params.value(u("EditArea")).toBool());
    EXPECT_EQ(Numbers(Layer->Selection), (QList<int32_t>{2, 4}));
    TAplikRes::ExecDialog = old;
    RegisterClassCreator(u("TSelectGraphicDlg"), nullptr);
}

TEST_F(SelectGraphic, IntersectingWarnsOfClipsAndTestsOnlyTheSelectionAddingKeepsItWhole)
{
    const ISelectFilePtr current = Of({2, 5, 6});
    current->SetClipped(true);
    Layer->Selection = current;
    TSelectGraphicDlg dlg;
    District(dlg, 0);
    dlg.ConjunctionRad->setChecked(true);
    dlg.OkBtnClick();
    ASSERT_GE(ShownTexts().size(), 1);
    EXPECT_EQ(ShownTexts().first(), ConjunctionClipWarning);
    QMap<int32_t, double> rows = Rows(Layer->Selection);
    // Object 6 lies outside the district and falls out; objects 1, 3 and 4 would pass rule 0 but
    // weren't selected.
    EXPECT_EQ(rows.keys(), (QList<int32_t>{2, 5}));
    EXPECT_NEAR(rows[5], 0.4, 1e-6);
    EXPECT_TRUE(Layer->Selection->GetClipped());

    Shown.clear();
    Layer->Selection = Of({6, 7}, 1.0);
    TSelectGraphicDlg add;
    District(add, 4);
    add.DisjunctionRad->setChecked(true);
    add.OkBtnClick();
    rows = Rows(Layer->Selection);
    EXPECT_EQ(rows.keys(), (QList<int32_t>{2, 4, 6, 7}));
    // Object 6 has no part in the district: its share is carried over, not computed again.
    EXPECT_DOUBLE_EQ(rows[6], 1.0);
    EXPECT_TRUE(Layer->Selection->GetClipped());
    // The 4 counts the kept objects with the new ones. The old selection wasn't marked clipped, so
    // the question is the only message.
    EXPECT_EQ(ShownTexts(), QStringList{u("Nalezeno 4 objektů. Ustavit je jako nový výběr?")});
}

} // namespace selectgraphictest
