// The basic selection on a real store: its condition for the dialog's
// states, checked against the store's own count; the selection-result step
// with its messages and variants; the dialog's checks, trees and keys.
#include "SelectWorld.h"
#include "kernel/attributes/SelectBasic.h"
#include "kernel/attributes/SelectBasicCondition.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/msg/MapMsg.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace selectbasictest {

using namespace seltest;

namespace {

// The leading true makes the condition use the ids. With false they are ignored, as the case with
// a full root and the ids 1 and 2 shows.
TSelectTreeState Mixed(QList<int32_t> Ids) { return {true, Ids}; }

// ---------------------------------------------------------------- condition text

struct TConditionCase
{
    const char* name;
    TSelectBasicState state;
    const char* expected;
};
// Found by googletest through the parameter's namespace, so a failure names the case instead of
// dumping the bytes of the structure.
void PrintTo(const TConditionCase& c, std::ostream* os) { *os << c.name; }

TSelectBasicState WithKinds(TSelectTreeState Kinds)
{
    TSelectBasicState s;
    s.Kinds = Kinds;
    return s;
}
// T counts days, its fraction being the time of day: Jan1st2020 + 8.5 / 24 must come out as
// 08:30:00 on the first of January.
TSelectBasicState CreationFrom(TDateTime T)
{
    TSelectBasicState s;
    s.CreationFrom = T;
    return s;
}
TSelectBasicState AllParts()
{
    TSelectBasicState s;
    s.Kinds = Mixed({1, 2});
    // The doubled 3 must appear once in the condition, giving (0,3). The updating users 13 and 11
    // below keep their order, so the lists are freed of duplicates but not sorted.
    s.Levels = Mixed({0, 3, 3});
    s.CreationUsers = Mixed({12});
    s.UpdateUsers = Mixed({13, 11});
    s.CreationFrom = Jan1st2020;
    // 31.5 days after New Year is the first of February at 12:00; the 2.75 days of UpdateTo give
    // the third of January at 18:00.
    s.CreationTo = Jan1st2020 + 31.5;
    s.UpdateFrom = Jan1st2020 + 1;
    s.UpdateTo = Jan1st2020 + 2 + 0.75;
    return s;
}

// Needs no store: the condition is computed from the state alone, so plain parameters are enough.
class ConditionText : public testing::TestWithParam<TConditionCase>
{
};

TEST_P(ConditionText, IsComposedOfTheMixedTreesAndTheTickedDatesInTheirOrder)
{
    EXPECT_EQ(SelectBasicCondition(GetParam().state), QString::fromUtf8(GetParam().expected));
}

// The part (Kind<128) leads each expected text, even with everything ticked. After it come kinds
// and levels, then creation and update, each with its time limits before its users.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionText,
    testing::Values(
        TConditionCase{"everything_ticked", TSelectBasicState(), "(Kind<128)"},
        TConditionCase{"text_unticked", WithKinds(Mixed({1, 2, 3, 5, 6, 7, 8, 9})),
                       "(Kind<128)and(Kind in (1,2,3,5,6,7,8,9))"},
        TConditionCase{"a_full_root_adds_nothing_whatever_it_lists", WithKinds({false, {1, 2}}), "(Kind<128)"},
        TConditionCase{"creation_from_new_year_0830", CreationFrom(Jan1st2020 + 8.5 / 24),
                       "(Kind<128)and(CreationTime >= TIMESTAMP '2020-01-01 08:30:00')"},
        TConditionCase{"all_parts_in_order_each_value_once", AllParts(),
                       "(Kind<128)and(Kind in (1,2))and(Level in (0,3))"
                       "and(CreationTime >= TIMESTAMP '2020-01-01 00:00:00')"
                       "and(CreationTime <= TIMESTAMP '2020-02-01 12:00:00')and(CreationUser in (12))"
                       "and(UpdateTime >= TIMESTAMP '2020-01-02 00:00:00')"
                       "and(UpdateTime <= TIMESTAMP '2020-01-03 18:00:00')and(UpdateUser in (13,11))"}),
    [](const testing::TestParamInfo<TConditionCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- on the store

class SelectBasicStore : public SelectWorld
{
};

TEST_F(SelectBasicStore, EveryConditionFindsWhatTheStoreCountsAndTheObjectsSay)
{
    constexpr int Count = 10000;
    Fill(Count);
    struct TCase
    {
        const char* name;
        TSelectBasicState state;
        // Works from the index by the rules the objects were filled with and not from the
        // condition, which makes it an independent expectation.
        std::function<bool(int)> wanted; // object index i (number i + 1)
    };
    // Kinds run from 1 to 9 and start again: i = 8 gives 9 and i = 9 gives 1. These three rules
    // must stay in step with Fill, or the expected counts no longer describe the stored objects.
    const auto kind = [](int i) { return 1 + i % 9; };
    const auto level = [](int i) { return int(Levels[i % 5]); };
    // The day of creation, beginning again at 0 for i = 365, so the 10000 objects cover the year
    // many times.
    const auto day = [](int i) { return i % 365; };
    TSelectBasicState mixed;
    mixed.Kinds = Mixed({2, 3, 9});
    mixed.Levels = Mixed({0, 4});
    mixed.CreationUsers = Mixed({11, 13});
    mixed.UpdateUsers = Mixed({12, 13});
    mixed.CreationFrom = Jan1st2020 + 31;
    // The limit is midnight at the start of day 200. The expectation takes days below 200 only,
    // because the objects of day 200 were created later in that day.
    mixed.CreationTo = Jan1st2020 + 200;
    mixed.UpdateFrom = Jan1st2020 + 60;
    mixed.UpdateTo = Jan1st2020 + 150.75;
    TSelectBasicState level0;
    level0.Levels = Mixed({0});
    const QList<TCase> cases{
        {"everything", TSelectBasicState(), [](int) { return true; }},
        {"no_text", WithKinds(Mixed({1, 2, 3, 5, 6, 7, 8, 9})), [&](int i) { return kind(i) != 4; }},
        {"level_0_alone", level0, [&](int i) { return level(i) == 0; }},
        {"creation_from", CreationFrom(Jan1st2020 + 100.25), [&](int i) { return day(i) >= 100; }},
        {"mixed_everything",
         mixed,
         [&](int i) {
             // Creating users follow i % 3 and updating users (i / 3) % 3, counted from 11;
             // updates come ten days after creation. Kinds 2, 3 and 9 mean i % 9 of 1, 2 or 8; the
             // creating users drop 1, the updating users drop 2, so just i % 9 == 8 is left. The
             // day limits narrow to 50 to 140.
             return QList<int>{2, 3, 9}.contains(kind(i)) && QList<int>{0, 4}.contains(level(i)) &&
                    (i % 3 == 0 || i % 3 == 2) && (i / 3) % 3 != 0 && day(i) >= 31 && day(i) < 200 &&
                    day(i) + 10 >= 60 && day(i) <= 140;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString condition = SelectBasicCondition(c.state);
        // A new set for each case, so that the objects found by one condition cannot add to the
        // count of the next.
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(QStringLiteral("Local"), grftest::Db, grftest::Tbl, QString(), false);
        set->InsertAll(TIdaFullName{grftest::Db, grftest::Tbl, QString()}, condition);
        int expected = 0;
        for (int i = 0; i < Count; ++i)
            expected += c.wanted(i) ? 1 : 0;
        EXPECT_GT(expected, 0) << "a case that finds nothing shows nothing";
        EXPECT_EQ(set->Count(), expected) << condition.toStdString();
        // The second count asks the store directly with the same condition. If only the first
        // check fails, the fault lies in filling the set; if both fail, in the condition.
        EXPECT_EQ(SqlCount(condition), expected) << condition.toStdString();
    }
}

// ---------------------------------------------------------------- result step

struct TCombineCase
{
    const char* name;
    QList<int32_t> current;
    // What the search found; the combining step works on this set and the current one.
    QList<int32_t> found;
    TSelectCombine combine;
    QList<int32_t> expected; // empty: the step stays open
};
void PrintTo(const TCombineCase& c, std::ostream* os) { *os << c.name; }

class SelectResultCombine : public SelectWorld, public testing::WithParamInterface<TCombineCase>
{
};

TEST_P(SelectResultCombine, NewAddAndIntersectGiveTheLayerTheCombinedSet)
{
    const TCombineCase& c = GetParam();
    Fill(12);
    Layer->Selection = SetOf(c.current);
    const ISelectFilePtr before = Layer->Selection;
    // This set is also the result: the step changes its contents by the combining and hands the
    // same object to the layer, which the pointer comparison below relies on.
    const ISelectFilePtr found = SetOf(c.found);
    const TSelectResult r = SelectResultStep(*Layer, found, c.combine);
    const QList<int32_t> expected = c.expected;
    if (expected.isEmpty()) {
        EXPECT_EQ(r, srKeepOpen);
        EXPECT_EQ(Layer->Selection, before);
        // Only the empty result warns, whether the search found nothing or the intersection left
        // nothing: {1,2} with {5,6} ends here just like an empty search.
        EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Nenalezen žádný objekt!")});
    } else {
        EXPECT_EQ(r, srEstablished);
        EXPECT_EQ(Layer->Selection, found);
        // Compared as sets, since the order in which the rows are read carries no meaning.
        EXPECT_EQ(SelectionNumbers(found), QSet<int32_t>(expected.begin(), expected.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectResultCombine,
    testing::Values(TCombineCase{"new_overlapping", {1, 2, 3}, {3, 4}, scNew, {3, 4}},
                    TCombineCase{"add_overlapping", {1, 2, 3}, {3, 4}, scDisjunction, {1, 2, 3, 4}},
                    TCombineCase{"intersect_overlapping", {1, 2, 3}, {3, 4}, scConjunction, {3}},
                    TCombineCase{"add_disjoint", {1, 2}, {5}, scDisjunction, {1, 2, 5}},
                    TCombineCase{"intersect_disjoint", {1, 2}, {5, 6}, scConjunction, {}},
                    TCombineCase{"new_empty", {1, 2}, {}, scNew, {}},
                    TCombineCase{"add_to_empty", {}, {7}, scDisjunction, {7}},
                    TCombineCase{"intersect_with_empty", {}, {7}, scConjunction, {}}),
    [](const testing::TestParamInfo<TCombineCase>& i) { return std::string(i.param.name); });

class SelectResult : public SelectWorld
{
};

TEST_F(SelectResult, YesSetsTheSelectionAndRedrawsEveryExistingWindowNoKeepsBoth)
{
    Fill(6);
    Windows->Windows[0] = std::make_shared<TWindowDouble>(Redraws, 0);
    // Slot 1 stays empty, so the redraw has to step over a gap and still reach window 2.
    Windows->Windows[2] = std::make_shared<TWindowDouble>(Redraws, 2);
    const ISelectFilePtr old = SetOf({1});
    Layer->Selection = old;
    Answer = false;
    EXPECT_EQ(SelectResultStep(*Layer, SetOf({2, 3}), scNew), srKeepOpen);
    EXPECT_EQ(Layer->Selection, old);
    EXPECT_TRUE(Redraws.Windows.isEmpty());
    Answer = true;
    // A fresh set for the second run, so that nothing the refused step did to the first one can
    // influence it.
    const ISelectFilePtr found = SetOf({2, 3});
    EXPECT_EQ(SelectResultStep(*Layer, found, scNew), srEstablished);
    EXPECT_EQ(Layer->Selection, found);
    EXPECT_EQ(Redraws.Windows, (QList<int>{0, 2}));
    // The question appears twice, once for each answer; a refusal is not remembered.
    EXPECT_EQ(ShownTexts(), (QStringList{QStringLiteral("Nalezeno 2 objektů. Ustavit je jako nový výběr?"),
                                    QStringLiteral("Nalezeno 2 objektů. Ustavit je jako nový výběr?")}));
}

TEST_F(SelectResult, TheEmptyWarningIsSilentWhenSwitchedOff)
{
    Fill(3);
    EXPECT_EQ(SelectResultStep(*Layer, SetOf({}), scNew), srKeepOpen);
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Nenalezen žádný objekt!")});
    // A message is switched off by a counted list in the dynamic configuration: Count tells how
    // many MSGn entries follow, and MSG0 holds the key of the warning.
    Cfg->Dyn->WriteInteger(MapMessagesSection, QStringLiteral("Count"), 1);
    Cfg->Dyn->WriteString(MapMessagesSection, QStringLiteral("MSG0"), SelectNotFoundKey);
    EXPECT_EQ(SelectResultStep(*Layer, SetOf({}), scNew), srKeepOpen);
    // Still the one text from the first call: switching off silences the warning but leaves the
    // result srKeepOpen as it was.
    EXPECT_EQ(ShownTexts().size(), 1);
}

struct TTextCase
{
    const char* name;
    int count;
    TSelectResultStyle style;
    const char* expected;
};
void PrintTo(const TTextCase& c, std::ostream* os) { *os << c.name; }

TSelectResultStyle Plain()
{
    TSelectResultStyle s;
    s.Grouped = false;
    return s;
}
// The prefix carries its own trailing blank, as the count is put right behind it. AskAtZero makes
// the step ask about 0 objects where it would otherwise warn and stay open.
TSelectResultStyle Chosen()
{
    TSelectResultStyle s;
    s.CountPrefix = QStringLiteral("Vybráno ");
    s.AskAtZero = true;
    return s;
}
TSelectResultStyle EmptyQuestion()
{
    TSelectResultStyle s;
    s.EmptyQuestion = QStringLiteral("Nenalezen žádný objekt!<br>Přesto uložit filtr?");
    return s;
}

class SelectResultText : public SelectWorld, public testing::WithParamInterface<TTextCase>
{
};

TEST_P(SelectResultText, TheQuestionWritesTheCountAsTheDialogAsks)
{
    const TTextCase& c = GetParam();
    // With a count of 0 the file stays without objects and the set is empty, which the last two
    // cases need.
    Fill(c.count);
    QList<int32_t> numbers;
    for (int n = 1; n <= c.count; ++n)
        numbers << n;
    const TSelectResult r = SelectResultStep(*Layer, SetOf(numbers), scNew, c.style);
    EXPECT_EQ(ShownTexts(), QStringList{QString::fromUtf8(c.expected)});
    // The condition groups as (no own question, or something found). Only an empty result accepted
    // through EmptyQuestion gives srEmptyAccepted; the case asked at zero is established with an
    // empty set.
    EXPECT_EQ(r, c.style.EmptyQuestion.isEmpty() || c.count > 0 ? srEstablished : srEmptyAccepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectResultText,
    testing::Values(
        TTextCase{"grouped_1234", 1234, TSelectResultStyle(), "Nalezeno 1 234 objektů. Ustavit je jako nový výběr?"},
        TTextCase{"plain_1234", 1234, Plain(), "Nalezeno 1234 objektů. Ustavit je jako nový výběr?"},
        TTextCase{"chosen_asked_at_zero", 0, Chosen(), "Vybráno 0 objektů. Ustavit je jako nový výběr?"},
        TTextCase{"question_instead_of_warning", 0, EmptyQuestion(),
                  "Nenalezen žádný objekt!<br>Přesto uložit filtr?"}),
    [](const testing::TestParamInfo<TTextCase>& i) { return std::string(i.param.name); });

} // namespace

} // namespace selectbasictest
