// The selection by size on a real store holding areas, lines, groups and a
// point of known measures: the bounds as a table (areas from 100 m², areas up
// to 1000 m² with a group too small to count and an area of no size, lines
// by length), the intersection that reads only the selection's lines, the
// clip warning before it, the union, OK enabled only by a bound above 0, and
// the editors that tick their measure.
#include "SelectWorld.h"
#include "kernel/attributes/SelectBySize.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"

#include <QPushButton>
#include <QRadioButton>

namespace selectbysizetest {

using namespace seltest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The objects and their measures.
//  1 area 100 m², 2 area 400 m², 3 area 25 m², 4 area of no size,
//  5 group of one point (no size), 6 group of area 100 m² and line 10 m,
//  7 line 10 m, 8 line 50 m, 9 line 30 m, 10 a point.
TGrfIdt Idt(int32_t Number)
{
    // Indexed by the object's number, with entry 0 as a filler, so only 1 to 10 may be asked for.
    // SetOfIdts takes its kinds from here too: an object added in SetUp needs its kind at the same
    // place, or a built selection would name an object the file doesn't hold.
    static const uint8_t kinds[] = {0, 3, 3, 3, 3, 8, 8, 2, 2, 2, 1};
    return TGrfIdt::Make(kinds[Number], 1, 0, Number);
}

std::shared_ptr<tObjArea> Square(int32_t Number, double Side)
{
    auto a = NewMapObject<tObjArea>();
    a->SetIdt(TGrfIdt::Make(3, 1, 0, Number));
    // Four corners without repeating the first; a side of 10 measures 100 m².
    a->ElementAdd({{0, 0}, {0, Side}, {Side, Side}, {Side, 0}});
    return a;
}

std::shared_ptr<TObjLine> Line(int32_t Number, double Length)
{
    auto l = NewMapObject<TObjLine>();
    l->SetIdt(TGrfIdt::Make(2, 1, 0, Number));
    l->ElementAdd({{0, 0}, {0, Length}});
    return l;
}

} // namespace

class SelectBySize : public SelectWorld
{
public:
    void SetUp() override
    {
        SelectWorld::SetUp();
        RegisterMapObjectClass<TObjLine>(2);
        RegisterMapObjectClass<tObjArea>(3);
        RegisterMapObjectClass<tObjGroup>(8);
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->ObjectInsert(Square(1, 10), false));
        ASSERT_TRUE(file->ObjectInsert(Square(2, 20), false));
        ASSERT_TRUE(file->ObjectInsert(Square(3, 5), false));
        auto flat = NewMapObject<tObjArea>();
        flat->SetIdt(Idt(4));
        // All three points share the first coordinate, so the outline encloses nothing and the
        // area is 0 although the element is there.
        flat->ElementAdd({{0, 0}, {0, 10}, {0, 20}});
        ASSERT_TRUE(file->ObjectInsert(flat, false));
        auto small = NewMapObject<tObjGroup>();
        small->SetIdt(Idt(5));
        // The single member is a point, which adds neither area nor length. That sets this group
        // apart from object 4, whose area is a real 0.
        small->ObjectAdd(Point(1, 0, 50));
        ASSERT_TRUE(file->ObjectInsert(small, false));
        auto mixed = NewMapObject<tObjGroup>();
        mixed->SetIdt(Idt(6));
        // The members' numbers 60 and 61 are never inserted as objects of their own. The group
        // measures 100 m² by the one and 10 m by the other, so it can turn up in area and length
        // cases alike.
        mixed->ObjectAdd(Square(60, 10));
        mixed->ObjectAdd(Line(61, 10));
        ASSERT_TRUE(file->ObjectInsert(mixed, false));
        ASSERT_TRUE(file->ObjectInsert(Line(7, 10), false));
        ASSERT_TRUE(file->ObjectInsert(Line(8, 50), false));
        ASSERT_TRUE(file->ObjectInsert(Line(9, 30), false));
        ASSERT_TRUE(file->ObjectInsert(Point(1, 0, 10), false));
        file->Close();
    }
    // The numbers of the objects of a set.
    static QSet<int32_t> Numbers(const ISelectFilePtr& Set)
    {
        // A null set gives an empty result, so comparing numbers can't tell no selection from an
        // empty one.
        QSet<int32_t> out;
        if (Set)
            Set->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& I, double) { out.insert(I.Number); });
        return out;
    }
    ISelectFilePtr SetOfIdts(const QList<int32_t>& Numbers)
    {
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(QStringLiteral("Local"), grftest::Db, grftest::Tbl, QString(), false);
        for (int32_t n : Numbers)
            set->Insert(Idt(n), 1);
        return set;
    }
};

// A bound of 0 means no bound on that side: area_from_100 has max 0 and still takes object 2 with
// its 400 m².
struct TBoundsCase
{
    const char* name;
    bool area;
    double min, max;
    QSet<int32_t> expected;
};
// googletest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const TBoundsCase& c, std::ostream* os) { *os << c.name; }

class SelectBySizeBounds : public SelectBySize, public testing::WithParamInterface<TBoundsCase>
{
};

TEST_P(SelectBySizeBounds, TheObjectsOfTheMeasuresKindsWithinTheBoundsAreSelected)
{
    const TBoundsCase& c = GetParam();
    TSelectBySizeDlg dlg;
    dlg.show();
    (c.area ? dlg.AreaSizeMinEdi : dlg.LineLengthMinEdi)->SetValue(c.min);
    (c.area ? dlg.AreaSizeMaxEdi : dlg.LineLengthMaxEdi)->SetValue(c.max);
    // The test doesn't tick the measure itself: a value set in an editor does it, so the length
    // cases must find SizeChk off here.
    EXPECT_EQ(dlg.SizeChk->isChecked(), c.area);
    ASSERT_TRUE(dlg.OkBtn->isEnabled());
    dlg.OkBtnClick();
    EXPECT_EQ(Numbers(Layer->Selection), c.expected);
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}

// The bounds are inclusive, as 100 m² passes from 100 and 30 m passes 30 to 30. Without a lower
// bound object 4 passes with its 0 m², while group 5 stays out. Between 50 and 200 the areas of
// 400 and 25 m² drop out and group 6 remains by its square; up to 15 m it remains by its line of
// 10 m.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectBySizeBounds,
    testing::Values(TBoundsCase{"area_from_100", true, 100, 0, {1, 2, 6}},
                    TBoundsCase{"area_up_to_1000", true, 0, 1000, {1, 2, 3, 4, 6}},
                    TBoundsCase{"area_between_50_and_200", true, 50, 200, {1, 6}},
                    TBoundsCase{"length_from_20", false, 20, 0, {8, 9}},
                    TBoundsCase{"length_up_to_15", false, 0, 15, {6, 7}},
                    TBoundsCase{"length_exactly_30", false, 30, 30, {9}}),
    [](const testing::TestParamInfo<TBoundsCase>& i) { return std::string(i.param.name); });

TEST_F(SelectBySize, TheTestRejectsASmallGroupAndAcceptsAnAreaOfNoSizeWithoutALowerBound)
{
    const IGrfFilePtr file = OpenFile();
    const auto group = std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(Idt(5)));
    const auto flat = std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(Idt(4)));
    ASSERT_TRUE(group && flat);
    EXPECT_FALSE(SizeAccepted(*group, {true, 0, 0}));
    EXPECT_TRUE(SizeAccepted(*flat, {true, 0, 0}));
    EXPECT_FALSE(SizeAccepted(*flat, {true, 0.5, 0}));
    // Kind 8, the group, is the one in both lists, since a group may hold areas and lines as
    // object 6 does. Points, kind 1, are in neither.
    EXPECT_EQ(SizeKindCondition(true), u("\"Kind\" in (3,4,5,7,8)"));
    EXPECT_EQ(SizeKindCondition(false), u("\"Kind\" in (2,6,8,9)"));
    EXPECT_EQ(SizeKindCondition(false, u("source")), u("source.\"Kind\" in (2,6,8,9)"));
    const auto mixed = std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(Idt(6)));
    ASSERT_TRUE(mixed);
    EXPECT_NEAR(mixed->AreaSize(), 100, 1e-9);
    EXPECT_NEAR(mixed->LineLength(), 10, 1e-9);
}

TEST_F(SelectBySize, IntersectingReadsOnlyTheSelectionAndWarnsOfItsClips)
{
    const ISelectFilePtr current = SetOfIdts({1, 7, 8, 10});
    current->SetClipped(true);
    Layer->Selection = current;
    TSelectBySizeDlg dlg;
    dlg.show();
    dlg.LineLengthMinEdi->SetValue(1.0);
    dlg.ConjunctionRad->setChecked(true);
    dlg.OkBtnClick();
    // Line 9 is long enough but was not selected; area 1 is of another measure.
    EXPECT_EQ(Numbers(Layer->Selection), (QSet<int32_t>{7, 8}));
    ASSERT_GE(ShownTexts().size(), 1);
    EXPECT_EQ(ShownTexts().first(), ConjunctionClipWarning);
    EXPECT_EQ(Shown.first().Kind, dtWRN);
}

TEST_F(SelectBySize, AddingKeepsTheSelectionBeside)
{
    Layer->Selection = SetOfIdts({10});
    TSelectBySizeDlg dlg;
    dlg.show();
    dlg.AreaSizeMinEdi->SetValue(300.0);
    dlg.DisjunctionRad->setChecked(true);
    dlg.OkBtnClick();
    EXPECT_EQ(Numbers(Layer->Selection), (QSet<int32_t>{2, 10}));
    // Only object 2 reaches 300 m², so the 2 counts the whole union with the kept point, not the
    // new finds. The exact list also shows that a selection not marked clipped gives no warning.
    EXPECT_EQ(ShownTexts(), QStringList{u("Nalezeno 2 objektů. Ustavit je jako nový výběr?")});
}

TEST_F(SelectBySize, OkNeedsABoundAboveZeroAndEachEditorTicksItsMeasure)
{
    TSelectBySizeDlg dlg;
    dlg.show();
    EXPECT_FALSE(dlg.OkBtn->isEnabled());
    EXPECT_TRUE(dlg.SizeChk->isChecked());
    dlg.LineLengthMaxEdi->SetValue(5.0);
    EXPECT_TRUE(dlg.LengthChk->isChecked());
    EXPECT_TRUE(dlg.OkBtn->isEnabled());
    // Back at 0 the value is no bound any more, and OK goes off again.
    dlg.LineLengthMaxEdi->SetValue(0.0);
    EXPECT_FALSE(dlg.OkBtn->isEnabled());
    dlg.AreaSizeMaxEdi->SetValue(5.0);
    EXPECT_TRUE(dlg.SizeChk->isChecked());
    EXPECT_TRUE(dlg.OkBtn->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), u("Výběr podle velikosti objektů"));
}

TEST_F(SelectBySize, NothingFoundKeepsTheDialogOpenAndTheSelection)
{
    const ISelectFilePtr current = SetOfIdts({10});
    Layer->Selection = current;
    TSelectBySizeDlg dlg;
    dlg.show();
    dlg.AreaSizeMinEdi->SetValue(10000.0);
    dlg.OkBtnClick();
    // Pointers are compared: the very same set has to stay, not one with equal contents.
    EXPECT_EQ(Layer->Selection, current);
    EXPECT_EQ(ShownTexts(), QStringList{u("Nenalezen žádný objekt!")});
    EXPECT_NE(dlg.result(), int(QDialog::Accepted));
}

TEST_F(SelectBySize, WithoutAnActiveFileTheLayersMessageAndNothingSelected)
{
    Layer->HasFile = false;
    TSelectBySizeDlg dlg;
    dlg.show();
    dlg.AreaSizeMinEdi->SetValue(1.0);
    dlg.OkBtnClick();
    EXPECT_EQ(Layer->NoFileMessages, 1);
    // No selection was set in this test, so a null one at the end means that nothing was stored.
    EXPECT_FALSE(Layer->Selection);
}

} // namespace selectbysizetest
