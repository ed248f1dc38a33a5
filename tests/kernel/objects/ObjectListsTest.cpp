// Labels, application data, external links and identifier history of a
// graphic object.
#include "ObjTestSupport.h"
#include "kernel/base/Messages.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <numbers>

namespace objectliststest {

using namespace objtest;

namespace {

// Collects the messages shown while it lives.
struct ShownMessages
{
    // The list is declared before the scope because members are destroyed in reverse order: the
    // presenter that writes into the list goes first. It captures this, so an instance has to stay
    // where it was created.
    QStringList texts;
    TMessagePresenterScope scope{[this](TAniDialogType, TMsgAlign, const QString&, const QString& msg, int, bool, bool,
                                        bool&) {
        texts.append(msg);
        return true;
    }};
};

QList<int32_t> Themes(const IGrfObject& o)
{
    QList<int32_t> themes;
    for (const TGrfLabel& l : o.GetLabels())
        themes.append(l.Theme);
    return themes;
}

// ---- labels ------------------------------------------------------------------

TEST(Labels, ReadingAMissingThemeGivesTheEmptyLabelAndCreatesNothing)
{
    // The getters answer for a theme without a label with defaults, shown being true. The last
    // check matters most: a lookup that inserted the missing label would change the object merely
    // by reading it.
    auto o = NewMapObject<TTestPoint>();
    EXPECT_TRUE(o->GetLabelShow(7));
    EXPECT_TRUE(o->GetLabelText(7).isEmpty());
    EXPECT_EQ(o->GetLabelMove(7), TMapCoordF());
    EXPECT_EQ(o->GetLabelRotation(7), 0.0f);
    EXPECT_TRUE(o->GetLabels().isEmpty());
}

TEST(Labels, WritingKeepsAscendingThemeOrder)
{
    auto o = NewMapObject<TTestPoint>();
    o->SetLabelText(3, QStringLiteral("a"));
    o->SetLabelText(1, QStringLiteral("b"));
    EXPECT_EQ(Themes(*o), (QList<int32_t>{1, 3}));
    // Any of the setters creates the label when its theme is missing, not just the one for the
    // text. Themes are ordered as signed numbers, so -4 comes first.
    o->SetLabelRotation(2, 0.5f);
    o->SetLabelShow(9, false);
    o->SetLabelMove(-4, TMapCoordF(1, 1));
    EXPECT_EQ(Themes(*o), (QList<int32_t>{-4, 1, 2, 3, 9}));
    // Writing an existing theme replaces its one field only.
    o->SetLabelRotation(3, 1.0f);
    EXPECT_EQ(o->GetLabelText(3), QStringLiteral("a"));
    EXPECT_EQ(o->GetLabelRotation(3), 1.0f);
    EXPECT_EQ(o->GetLabels().size(), 5);
}

TEST(Labels, ClearThemeRemovesOnlyThatTheme)
{
    auto o = NewMapObject<TTestPoint>();
    for (int t : {1, 2, 3})
        o->SetLabelText(t, QString::number(t));
    o->LabelsClearTheme(2);
    // Theme 8 has no label; clearing it has to pass without effect.
    o->LabelsClearTheme(8);
    EXPECT_EQ(Themes(*o), (QList<int32_t>{1, 3}));
    o->LabelsClear();
    EXPECT_TRUE(o->GetLabels().isEmpty());
}

TEST(Labels, PositionIsRelativeToTheOrigin)
{
    auto o = NewMapObject<TTestPoint>();
    o->Position = TMapCoordF(100, 200);
    o->Size = 10;
    // A label stores its distance from the origin of the object and not its place: 104 - 100 = 4
    // and 190 - 200 = -10. The getter adds the origin again.
    o->SetLabelPosition(1, TMapCoordF(104, 190));
    EXPECT_EQ(o->GetLabelMove(1), TMapCoordF(4, -10));
    EXPECT_EQ(o->GetLabelPosition(1), TMapCoordF(104, 190));
}

TEST(Labels, TransformationMovesLabelsWithTheObjectAndTurnsNonZeroRotations)
{
    auto o = NewMapObject<TTestPoint>();
    o->Position = TMapCoordF(100, 200);
    o->SetLabelMove(1, TMapCoordF(0, 10));
    o->SetLabelRotation(1, 0.5f);
    o->SetLabelMove(2, TMapCoordF(5, 0));
    TTransformation t;
    t.Rotation(TMapCoordF(0, 0), std::numbers::pi / 2);
    // The angle is taken from the transformation itself, so the test does not depend on which
    // direction of turning counts as positive.
    const double angle = t.Angle();
    // The place has to be read before the transformation, which changes both the origin and the
    // move it is computed from.
    const TMapCoordF before1 = o->GetLabelPosition(1);
    o->Transformation(t);
    // The labels stand where the transformation puts their old places.
    EXPECT_EQ(o->GetLabelPosition(1), t.T(before1));
    // A rotation about (0, 0) has no shift, so applying it to the move as if it were a point gives
    // the turned move.
    EXPECT_EQ(o->GetLabelMove(2), t.T(TMapCoordF(5, 0)));
    EXPECT_FLOAT_EQ(o->GetLabelRotation(1), float(0.5 + angle));
    // Rotation 0 is kept as it is and not increased by the angle, unlike the 0.5 of the first
    // label.
    EXPECT_EQ(o->GetLabelRotation(2), 0.0f);
}

TEST(Labels, ShiftLeavesMovesAlone)
{
    auto o = NewMapObject<TTestPoint>();
    o->Position = TMapCoordF(100, 200);
    o->SetLabelMove(1, TMapCoordF(3, 4));
    TTransformation t;
    t.Move(50, -20);
    o->Transformation(t);
    // The move is relative, so the label follows the object by itself: its place goes from (103,
    // 204) to (153, 184). Adding the shift to the move too would count it twice.
    EXPECT_EQ(o->GetLabelMove(1), TMapCoordF(3, 4));
    EXPECT_EQ(o->Position, TMapCoordF(150, 180));
}

// ---- application data --------------------------------------------------------

struct NameCase
{
    const char* name;
    bool valid;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << (c.name[0] ? c.name : "empty"); }

class AppDataName : public ::testing::TestWithParam<NameCase>
{
};

// Reading checks the name just like writing, which is why an invalid name ends with two messages,
// one from each method.
TEST_P(AppDataName, ValidNamesAreStoredInvalidOnesShowTheErrorAndChangeNothing)
{
    const NameCase& c = GetParam();
    ShownMessages shown;
    auto o = NewMapObject<TTestPoint>();
    // Decoding as UTF-8 makes "č" a single letter, so it is refused as a letter outside ASCII and
    // not as two stray bytes.
    const QString name = QString::fromUtf8(c.name);
    o->SetAppData(name, QStringLiteral("5"));
    if (c.valid) {
        EXPECT_TRUE(shown.texts.isEmpty());
        EXPECT_EQ(o->GetAppDataCount(), 1);
        EXPECT_EQ(o->GetAppData(name), QStringLiteral("5"));
        return;
    }
    EXPECT_EQ(o->GetAppDataCount(), 0);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_EQ(shown.texts[0], QStringLiteral("TGrfObject.SetAppData: Název aplikační proměnné '") + name
                                  + QStringLiteral("' neodpovídá standardnímu pojmenování proměnných"));
    EXPECT_TRUE(o->GetAppData(name).isEmpty());
    ASSERT_EQ(shown.texts.size(), 2);
    EXPECT_TRUE(shown.texts[1].startsWith(QStringLiteral("TGrfObject.GetAppData: Název aplikační proměnné '")));
}

// A name may begin with an ASCII letter, an underscore or a backslash; digits and dots are
// accepted further on. The empty name is valid as well. An equals sign is refused because it
// separates name and value in a stored item.
INSTANTIATE_TEST_SUITE_P(Cases, AppDataName,
                         ::testing::Values(NameCase{"x1", true}, NameCase{"Abc_9.z", true}, NameCase{"_a", true},
                                           NameCase{"a\\b", true}, NameCase{"\\b", true}, NameCase{"", true},
                                           NameCase{"1x", false}, NameCase{".x", false}, NameCase{"a b", false},
                                           NameCase{"a=b", false}, NameCase{"č", false}, NameCase{"100%", false}));

TEST(AppData, SetReplacesWithoutRegardToCaseAndAnEmptyValueRemoves)
{
    auto o = NewMapObject<TTestPoint>();
    o->SetAppData(QStringLiteral("x1"), QStringLiteral("5"));
    // The value itself contains an equals sign, so an item has to be split at the first one:
    // "y=a=b" is y with the value "a=b".
    o->SetAppData(QStringLiteral("y"), QStringLiteral("a=b"));
    EXPECT_EQ(o->GetAppData(QStringLiteral("X1")), QStringLiteral("5"));
    EXPECT_EQ(o->GetAppData(QStringLiteral("y")), QStringLiteral("a=b"));
    o->SetAppData(QStringLiteral("X1"), QStringLiteral("6"));
    EXPECT_EQ(o->GetAppDataCount(), 2);
    // Replacing keeps the position of the item but takes over the new spelling of the name, X1
    // instead of x1.
    EXPECT_EQ(o->GetAppDataFromIndex(0), QStringLiteral("X1=6"));
    o->SetAppData(QStringLiteral("x1"), QString());
    EXPECT_EQ(o->GetAppDataCount(), 1);
    EXPECT_TRUE(o->GetAppData(QStringLiteral("x1")).isEmpty());
    o->SetAppData(QStringLiteral("missing"), QString());
    EXPECT_EQ(o->GetAppDataCount(), 1);
}

TEST(AppData, WholeItemsAddClearAndSurviveTheStoredForm)
{
    auto o = NewMapObject<TTestPoint>();
    // Whole items are stored as given, without the rules of SetAppData: "plain" has no equals
    // sign, and "b=" stays although its value is empty. All three have to survive writing and
    // reading in their order.
    o->AppDataAdd(QStringLiteral("a=1"));
    o->AppDataAdd(QStringLiteral("plain"));
    o->AppDataAdd(QStringLiteral("b="));
    EXPECT_EQ(o->GetAppData(QStringLiteral("b")), QString());
    auto copy = NewMapObject<TTestPoint>();
    auto s = NewMemoryIStream(DynBytes(*o));
    copy->LoadFromDataDyn(*s);
    ASSERT_EQ(copy->GetAppDataCount(), 3);
    EXPECT_EQ(copy->GetAppDataFromIndex(1), QStringLiteral("plain"));
    // With three items the last index is 2. An index past the end throws here, whereas the
    // external links below log it and go on.
    EXPECT_THROW(copy->GetAppDataFromIndex(3), EListError);
    copy->AppDataClear();
    EXPECT_EQ(copy->GetAppDataCount(), 0);
}

// ---- external links ----------------------------------------------------------

TEST(ExternalLinks, BadIndexIsLoggedAndChangesNothing)
{
    // The capture has to exist before the calls it is to record. Reading at a bad index gives an
    // empty text and writing does nothing, and each leaves one log line with the name of the
    // method and the index.
    karbo::test::LogCapture log;
    auto o = NewMapObject<TTestPoint>();
    EXPECT_TRUE(o->GetTableExtDbLink(0).isEmpty());
    o->SetTableExtDbLink(-1, QStringLiteral("x"));
    EXPECT_EQ(o->GetTableExtDbCount(), 0);
    EXPECT_EQ(log.Lines(), (QStringList{QStringLiteral("TTestObj1: Index out of bounds in GetTableExtDbLink (0)"),
                                        QStringLiteral("TTestObj1: Index out of bounds in SetTableExtDbLink (-1)")}));
}

TEST(ExternalLinks, CountSetsTheNumberWithEmptyNewLinks)
{
    auto o = NewMapObject<TTestPoint>();
    o->TableExtDbAdd(QStringLiteral("a"));
    o->TableExtDbAdd(QStringLiteral("b"));
    // Growing from 2 to 3 keeps the existing links and appends an empty one; shrinking to 1
    // afterwards drops links from the end. A negative count is treated more strictly than a bad
    // index and throws.
    o->SetTableExtDbCount(3);
    EXPECT_EQ(o->GetTableExtDbLink(1), QStringLiteral("b"));
    EXPECT_TRUE(o->GetTableExtDbLink(2).isEmpty());
    o->SetTableExtDbLink(2, QStringLiteral("c"));
    o->SetTableExtDbCount(1);
    EXPECT_EQ(o->GetTableExtDbCount(), 1);
    EXPECT_EQ(o->GetTableExtDbLink(0), QStringLiteral("a"));
    EXPECT_THROW(o->SetTableExtDbCount(-1), ERangeError);
}

// ---- identifier history --------------------------------------------------------

TEST(IdtHistory, EachIdentifierOnceOldestFirst)
{
    auto o = NewMapObject<TTestPoint>();
    EXPECT_EQ(o->GetLastIdt(), TGrfIdt());
    const TGrfIdt a = TGrfIdt::Make(1, 1, 0, 1);
    const TGrfIdt b = TGrfIdt::Make(1, 1, 0, 2);
    o->AddIdtHistory(a);
    o->AddIdtHistory(a);
    EXPECT_EQ(o->GetIdtHistory().size(), 1);
    // Known identifiers are skipped, both those already in the history (a) and those repeated
    // within the list (the second b). A skipped one keeps its old position, so a stays first and
    // the last identifier is the one newly added at the end.
    o->AddIdtHistory(TGrfIdts{b, a, TGrfIdt::Make(2, 1, 0, 1), b});
    EXPECT_EQ(o->GetIdtHistory(), (TGrfIdts{a, b, TGrfIdt::Make(2, 1, 0, 1)}));
    EXPECT_EQ(o->GetLastIdt(), TGrfIdt::Make(2, 1, 0, 1));
    o->IdtHistoryClear();
    EXPECT_TRUE(o->GetIdtHistory().isEmpty());
    EXPECT_EQ(o->GetLastIdt(), TGrfIdt());
}

TEST(IdtHistory, TagOfTheNVDataReadsAsHistoryInAGraphicObject)
{
    auto o = NewMapObject<TTestPoint>();
    auto s = NewMemoryIStream(Hex("f6 00 01 00 02 03 00 04 00 00 00 05 00 00 00 fe"));
    o->LoadFromDataDyn(*s);
    EXPECT_EQ(o->GetIdtHistory(), TGrfIdts{TGrfIdt::Make(2, 3, 4, 5)});
    // ... and is written back under its own tag.
    EXPECT_EQ(DynBytes(*o), Hex("f9 00 01 00 02 03 00 04 00 00 00 05 00 00 00 fe"));
}

// ---- styles ---------------------------------------------------------------------

TEST(Styles, OnePerThemeInThemeOrderAndAnEmptyNameRemoves)
{
    auto o = NewMapObject<TTestPoint>();
    // The styles are set in the order 5, 2, 9 and come back as 2, 5, 9, so the position depends on
    // the theme and not on the time of writing.
    o->SetStyle(5, QStringLiteral("e"));
    o->SetStyle(2, QStringLiteral("b"));
    o->SetStyle(9, QStringLiteral("i"));
    EXPECT_EQ(o->GetStyles(), (TGrfStyles{{2, "b"}, {5, "e"}, {9, "i"}}));
    o->SetStyle(5, QString());
    // Theme 7 has no style; an empty name for it must not leave an empty entry behind.
    o->SetStyle(7, QString());
    EXPECT_EQ(o->GetStyles(), (TGrfStyles{{2, "b"}, {9, "i"}}));
    EXPECT_TRUE(o->StyleExists(9));
    EXPECT_FALSE(o->StyleExists(5));
    EXPECT_EQ(o->StylesCount(), 2);
    o->StylesClear();
    EXPECT_EQ(o->StylesCount(), 0);
}

} // namespace

} // namespace objectliststest
