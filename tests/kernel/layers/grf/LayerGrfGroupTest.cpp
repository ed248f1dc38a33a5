// Grouping and ungrouping of the objects in hand by the graphic-file layer
// (see LayerGrfGroupWorld.h).
#include "LayerGrfGroupWorld.h"

#include <ostream>

namespace layergrfgrouptest {

using namespace grfgroup;

namespace {

// --- grouping -----------------------------------------------------------------

TEST_F(Grouping, MembersGoIntoOneNewGroupWithTheirHistoriesAndLinks)
{
    // The application double is given number 20 for the new object, so the checks below can name
    // the group in advance. Replies is empty, so each question is answered with yes.
    App->FixedNumber = 20;
    Select({Pt(1), Pt(2), Pt(3)});
    Layer->Group();
    EXPECT_EQ(Questions(), QStringList{cz("Seskupit objekty (3) do skupiny?")});
    // Members names the points by their places, not by their identifiers: point 2 lies at 1002,
    // and 1002 - 1000 gives 2. The order is that of GetObjects.
    EXPECT_EQ(Members(Gr(20)), QStringLiteral("(1 2 3)"));
    EXPECT_EQ(Numbers(ReadGroup(Gr(20))->GetIdtHistory()), (QList<int32_t>{1, 2, 3}));
    for (int32_t n = 1; n <= 3; ++n) {
        EXPECT_FALSE(Exists(Pt(n))) << n;
        // TGroupApp::DbAdmin deletes a member's record when called with dbaGroup and a kind other
        // than 8, so a record left here means the layer skipped that call or undid it.
        EXPECT_FALSE(HasRecord(n)) << n;
        EXPECT_TRUE(TLinks::Docs(n).isEmpty()) << n;
    }
    // The fixture links point n to document 10 + n, so moving the links of 1, 2 and 3 gives the
    // group 11, 12 and 13. Docs scans upwards, which makes the order fixed.
    EXPECT_EQ(TLinks::Docs(20), (QList<int32_t>{11, 12, 13}));
    EXPECT_TRUE(HasRecord(20));
    EXPECT_EQ(Selected(), QList<int32_t>{20});
    EXPECT_EQ(Standin->Depth(), 0);
    EXPECT_TRUE(App->Calls.contains(QStringLiteral("begin %1").arg(int(dbaGroup))));
    EXPECT_TRUE(App->Calls.contains(QStringLiteral("end %1").arg(int(dbaGroup))));
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(Grouping, NoActiveWindowIsRefusedBeforeAnythingElse)
{
    Gui->Windows->HasActive = false;
    Select({Pt(1), Pt(2)});
    Layer->Group();
    EXPECT_EQ(Errors(), QStringList{cz("Není aktivní mapové okno!")});
    // An empty call list shows that the refusal comes before the application is told of any
    // operation, not merely before the store is changed.
    EXPECT_TRUE(App->Calls.isEmpty());
    EXPECT_TRUE(Exists(Pt(1)));
}

TEST_F(Grouping, ALevelThatForbidsGroupsStopsBeforeTheQuestion)
{
    // Level 5 is a copy of level 2 under another number, so it takes over that level's rules on
    // permitted kinds. The number in the warning shows that the active level decides, since the
    // selected points are of level 1.
    TGrfAppLevelRec level = App->GetLevel(2);
    level.Number = 5;
    App->Changed[5] = level;
    FileCfg()->SetActiveLevel(5);
    Select({Pt(1), Pt(2)});
    Layer->Group();
    EXPECT_EQ(Warnings(), QStringList{cz("Vrstva č. 5 nedovoluje tvorbu objektu druhu Skupina!")});
    EXPECT_TRUE(Questions().isEmpty());
    EXPECT_TRUE(Exists(Pt(1)) && Exists(Pt(2)));
}

TEST_F(Grouping, AMemberGroupIsKeptOrDissolvedAsTheUserAnswersOnce)
{
    // Both answers run on the same store, so the second round needs its own free point (2) and
    // group number (21): the first has used up point 1 and number 20. Group 7 can be stored again
    // because grouping removes it, as the end of the loop checks.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        StoreGroup(Gr(7), {Obj(8), Obj(9)});
        App->FixedNumber = keep ? 20 : 21;
        Replies[cz("Zachovat skupiny slučovaných objektů?")] = keep;
        Select({Gr(7), Pt(keep ? 1 : 2)});
        // The messages of the previous round are dropped, otherwise the question would be counted
        // twice in the second one.
        Shown.clear();
        Layer->Group();
        EXPECT_EQ(Questions().count(cz("Zachovat skupiny slučovaných objektů?")), 1);
        const TGrfIdt made = Gr(App->FixedNumber);
        // A kept group is nested, ((8 9) 1). A dissolved one gives its members directly to the new
        // group, (8 9 2).
        if (keep)
            EXPECT_EQ(Members(made), QStringLiteral("((8 9) 1)"));
        else {
            EXPECT_EQ(Members(made), QStringLiteral("(8 9 2)"));
            // Each member of the dissolved group carries its identifier.
            const IObjGroupPtr g = ReadGroup(made);
            ASSERT_TRUE(g);
            EXPECT_EQ(Numbers(g->GetObjects().at(0)->GetIdtHistory()), QList<int32_t>{7});
        }
        EXPECT_FALSE(Exists(Gr(7)));
    }
}

TEST_F(Grouping, AMemberThatCannotBeDeletedStillGoesIn)
{
    App->FixedNumber = 20;
    // The application hands back member 2 under a number the file lacks.
    GroupApp->Hook = [](TDBAction Action, IGrfObjectPtr& O) {
        // DbAdmin takes the number before it runs Hook, so record 2 is still the one deleted. Only
        // the object handed back to the layer carries 42, and deleting that from the file fails.
        if (Action == dbaGroup && O->GetIdt().Number == 2)
            O->SetNumber(42);
    };
    Select({Pt(1), Pt(2), Pt(3)});
    Layer->Group();
    EXPECT_TRUE(Lines().contains(cz("E: objekt 2 - nejde smazat!"))) << Lines().join(QLatin1Char('|')).toStdString();
    // The member still shows as 2 although it was renumbered to 42, because its place, 1002, has
    // not changed.
    EXPECT_EQ(Members(Gr(20)), QStringLiteral("(1 2 3)"));
}

// The interrupt arrives while member 2 is being processed. That member is still completed and the
// group is written with what it has; only member 3, not yet begun, keeps its object, record and
// link.
TEST_F(Grouping, AnInterruptedRunKeepsTheRestSeparate)
{
    App->FixedNumber = 20;
    GroupApp->Hook = [](TDBAction Action, IGrfObjectPtr& O) {
        if (Action == dbaGroup && O->GetIdt().Number == 2)
            ProgressInterrupt();
    };
    Select({Pt(1), Pt(2), Pt(3)});
    Layer->Group();
    EXPECT_EQ(Members(Gr(20)), QStringLiteral("(1 2)"));
    EXPECT_TRUE(Exists(Pt(3)));
    EXPECT_TRUE(HasRecord(3));
    EXPECT_EQ(TLinks::Docs(3), QList<int32_t>{13});
}

TEST_F(Grouping, RefusedAndLockedObjectsStaySeparate)
{
    App->FixedNumber = 20;
    GroupApp->Refuse = {2};
    // The lock on point 3 must belong to somebody else to stand in the way, so it is acquired as
    // user 7 before the run continues as user 5.
    User = 7;
    ASSERT_TRUE(Locks->Acquire(Db, Tbl, Pt(3), cz("editace"), false));
    User = 5;
    Select({Pt(1), Pt(2), Pt(3)});
    Layer->Group();
    EXPECT_EQ(Members(Gr(20)), QStringLiteral("(1)"));
    EXPECT_TRUE(Exists(Pt(2)) && HasRecord(2) && Exists(Pt(3)) && HasRecord(3));
    // The application's text contains angle brackets, which must reach the progress line escaped,
    // as such lines carry tags of their own. Lines turns the icon tag into the prefix W.
    EXPECT_TRUE(Lines().contains(cz("W: záznam 2 &lt;zamítnut&gt;"))) << Lines().join(QLatin1Char('|')).toStdString();
}

// A group that is not written loses nothing: members, records and links
// stay as they were.
struct TNotWritten
{
    const char* Name;
    // True lets the application refuse the record of group 20 itself; false makes the insert of
    // the group fail on an identifier already in use.
    bool Refuse;
    // The beginning of the one expected error message; empty when no error message may appear.
    QString Error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TNotWritten. Without it a failing case is printed as raw bytes.
void PrintTo(const TNotWritten& C, std::ostream* Os) { *Os << C.Name; }

class GroupNotWritten : public Grouping, public testing::WithParamInterface<TNotWritten>
{
};

TEST_P(GroupNotWritten, LosesNothing)
{
    App->FixedNumber = 20;
    if (GetParam().Refuse)
        GroupApp->Refuse = {20};
    else
        // The group's identifier is taken already: its insert fails.
        StoreGroup(Gr(20), {Obj(30)});
    Select({Pt(1), Pt(2), Pt(3)});
    Layer->Group();
    // Member records deleted by DbAdmin and links moved to number 20 both live in the database, so
    // these checks hold only if such changes are undone together with the group.
    for (int32_t n = 1; n <= 3; ++n) {
        EXPECT_TRUE(Exists(Pt(n))) << n;
        EXPECT_TRUE(HasRecord(n)) << n;
        EXPECT_EQ(TLinks::Docs(n), QList<int32_t>{10 + n}) << n;
    }
    EXPECT_TRUE(TLinks::Docs(20).isEmpty());
    // After a refusal there is no group 20, and Members gives an empty string. In the other case
    // the group stored beforehand must survive with its own member, placed at 1030.
    EXPECT_EQ(Members(Gr(20)), GetParam().Refuse ? QString() : QStringLiteral("(30)"));
    const QStringList errors = Errors();
    if (GetParam().Error.isEmpty())
        EXPECT_TRUE(errors.isEmpty());
    else {
        // The size is asserted, not just expected, because at(0) below needs an element. Only the
        // start of the text is compared, since the detail after the bracket comes from the
        // failure.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.at(0).startsWith(GetParam().Error)) << errors.at(0).toStdString();
    }
    EXPECT_EQ(Standin->Depth(), 0);
}

// The last argument makes Name part of the test name, so names may hold only letters, digits and
// underscores and must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, GroupNotWritten,
                         testing::Values(TNotWritten{"RefusedRecord", true, QString()},
                                         TNotWritten{"InsertFails", false, cz("Skupina nelze zapsat. (")}),
                         [](const testing::TestParamInfo<TNotWritten>& I) { return std::string(I.param.Name); });

// --- ungrouping ---------------------------------------------------------------

class Ungrouping : public Grouping
{
public:
    void SetUp() override
    {
        Grouping::SetUp();
        // Group 10 of members 31 to 33 with a history, linked to document 5.
        StoreGroup(Gr(10), {Obj(31), Obj(32), Obj(33)}, {Gr(4)});
        TLinks::Link(10, 5);
    }
    // The points stored above number 3 (the members written back).
    QList<int32_t> NewPoints()
    {
        // Points 1 to 3 belong to the fixture, so the scan starts at 4. It sees only points of
        // level 1 numbered up to 20; anything written elsewhere needs a check of its own.
        QList<int32_t> out;
        const IGrfFilePtr f = OpenFile(Tbl);
        for (int32_t n = 4; n <= 20; ++n)
            if (f->ObjectExists(Pt(n)))
                out << n;
        return out;
    }
};

TEST_F(Ungrouping, MembersAreWrittenBackWithHistoriesAndLinks)
{
    Select({Gr(10)});
    Layer->Ungroup();
    // The doubled word is intended: the second "objekt 10" is the object's name as the application
    // gives it.
    EXPECT_EQ(Questions(), QStringList{cz("Rozložit objekt objekt 10?")});
    EXPECT_FALSE(Exists(Gr(10)));
    EXPECT_TRUE(TLinks::Docs(10).isEmpty());
    QList<int32_t> made = NewPoints();
    ASSERT_EQ(made.size(), 3);
    for (int32_t n : made) {
        const IGrfObjectPtr obj = OpenFile(Tbl)->ObjectReadGrf(Pt(n));
        ASSERT_TRUE(obj);
        const TGrfIdts history = obj->GetIdtHistory();
        ASSERT_GE(history.size(), 2);
        // The history is read from its end: the group's own past (4) comes first and the group
        // itself (10) last, while earlier entries may be the member's.
        EXPECT_EQ(history.at(history.size() - 2), Gr(4));
        EXPECT_EQ(history.back(), Gr(10));
        EXPECT_EQ(TLinks::Docs(n), QList<int32_t>{5}) << n;
        EXPECT_TRUE(HasRecord(n));
    }
    // Both lists are sorted because only the set of selected objects matters, not its order.
    std::sort(made.begin(), made.end());
    QList<int32_t> selected = Selected();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, made);
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Standin->Depth(), 0);
}

TEST_F(Ungrouping, EachMemberCarriesItsOwnTrailAndTheGroupsNotItsFellowMembers)
{
    // Group 11 as grouping leaves it: each member's trail inside it, the
    // group's history holding them all and one identifier of its own.
    const auto member = [](int32_t N) {
        auto m = Obj(N);
        m->AddIdtHistory(Pt(N));
        return m;
    };
    // Member 41 brings {41}, and the group adds {41, 42, 43, 6}. The trails of fellow members 42
    // and 43 are left out and 41 is not repeated, so 6 and then the group's identifier 11 follow:
    // {41, 6, 11}.
    StoreGroup(Gr(11), {member(41), member(42), member(43)}, {Pt(41), Pt(42), Pt(43), Gr(6)});
    Select({Gr(11)});
    Layer->Ungroup();
    EXPECT_FALSE(Exists(Gr(11)));
    QList<QList<int32_t>> histories;
    for (int32_t n : NewPoints())
        histories << Numbers(OpenFile(Tbl)->ObjectReadGrf(Pt(n))->GetIdtHistory());
    std::sort(histories.begin(), histories.end());
    EXPECT_EQ(histories, (QList<QList<int32_t>>{{41, 6, 11}, {42, 6, 11}, {43, 6, 11}}));
}

TEST_F(Ungrouping, TheSubgroupQuestionIsAskedOncePerRun)
{
    // Group 11 holds a point and a group of one point, group 12 a group of
    // two points.
    const auto inner = [](int32_t N, const QList<int32_t>& Points) {
        auto g = NewMapObject<tObjGroup>();
        g->SetIdt(Gr(N));
        for (int32_t p : Points)
            g->ObjectAdd(Obj(p));
        return g;
    };
    StoreGroup(Gr(11), {Obj(35), inner(15, {38})});
    StoreGroup(Gr(12), {inner(13, {36, 37})});
    // The answer is no, so the subgroups are dissolved too: points 35 and 38 come from group 11,
    // 36 and 37 from group 12. Had the subgroups been kept, NewPoints would find 35 alone, as it
    // does not look for kind 8.
    Replies[cz("Zachovat podskupiny slučovaných objektů?")] = false;
    Select({Gr(11), Gr(12)});
    Layer->Ungroup();
    EXPECT_EQ(Questions().count(cz("Zachovat podskupiny slučovaných objektů?")), 1)
        << Questions().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Exists(Gr(11)) || Exists(Gr(12)));
    // The dissolved subgroups' points are separate objects now.
    EXPECT_EQ(NewPoints().size(), 4);
}

TEST_F(Ungrouping, AMemberOfAForbiddenKindStaysInTheRewrittenGroup)
{
    StoreGroup(Gr(14, 2), {Obj(33, 2), Obj<3>(34, 2)});
    Select({Gr(14, 2)});
    Layer->Ungroup();
    EXPECT_EQ(Members(Gr(14, 2)), QStringLiteral("(34)"));
    // The warning speaks of object 0 because members of a stored group keep no identifiers.
    EXPECT_TRUE(Lines().contains(cz("W: objekt 0 vrstva neumožňuje tvorbu tohoto druhu!")))
        << Lines().join(QLatin1Char('|')).toStdString();
    // NewPoints looks at level 1 only, so the point released into level 2 is checked separately.
    EXPECT_TRUE(OpenFile(Tbl)->ObjectExists(1, 2, 0, 0));
}

TEST_F(Ungrouping, ASelectionWithoutGroupsChangesNothing)
{
    Select({Pt(1), Pt(2)});
    Layer->Ungroup();
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(Exists(Pt(1)) && Exists(Pt(2)));
    EXPECT_TRUE(NewPoints().isEmpty());
}

// A group that cannot be changed keeps its members: nothing is written twice.
struct TKept
{
    const char* Name;
    // Whether a member of a forbidden kind stays (the group is rewritten).
    bool Rest;
    // The application removes the group's row before its change.
    bool Vanish;
    // The complete progress line in the form Lines gives it, with W or E in place of the icon tag;
    // a partial match is not enough.
    const char* Line;
};

void PrintTo(const TKept& C, std::ostream* Os) { *Os << C.Name; }

class UngroupKept : public Ungrouping, public testing::WithParamInterface<TKept>
{
};

TEST_P(UngroupKept, LeavesExactlyOneCopy)
{
    TGrfIdt group = Gr(10);
    if (GetParam().Rest) {
        // Group 14 lies in level 2, which does not permit kind 3, so member 34 has to stay and the
        // group is rewritten instead of deleted.
        group = Gr(14, 2);
        StoreGroup(group, {Obj(33, 2), Obj<3>(34, 2)});
    }
    if (GetParam().Vanish)
        GroupApp->Hook = [this, group](TDBAction Action, IGrfObjectPtr& O) {
            // The row disappears from within DbAdmin, in the middle of the operation, so the
            // layer's own later delete or rewrite of the group finds nothing to change.
            if (Action == dbaUngroup && O->GetIdt() == group)
                OpenFile(Tbl)->ObjectDelete(group);
        };
    else
        GroupApp->Refuse = {group.Number};
    const QString before = Members(group);
    Select({group});
    Layer->Ungroup();
    // In the Vanish cases the hook has really deleted the row, so equality here also requires that
    // deletion to be rolled back; otherwise Members would return an empty string.
    EXPECT_EQ(Members(group), before);
    EXPECT_TRUE(NewPoints().isEmpty());
    EXPECT_FALSE(OpenFile(Tbl)->ObjectExists(1, 2, 0, 0));
    EXPECT_EQ(TLinks::Docs(10), QList<int32_t>{5});
    EXPECT_TRUE(Lines().contains(cz(GetParam().Line))) << Lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(LockTable->Count(), 0);
}

// A vanished group gives two different errors, depending on Rest: without remaining members the
// layer fails to delete it, with them it fails to rewrite it. The identifiers in the lines read
// level, specif, number, so 2/0/14 is group 14 of level 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, UngroupKept,
    testing::Values(TKept{"RefusedRecord", false, false, "W: Skupina 1/0/10 záznam 10 &lt;zamítnut&gt;"},
                    TKept{"CannotDelete", false, true, "E: Skupina 1/0/10 Skupina nelze smazat!"},
                    TKept{"CannotRewrite", true, true, "E: Skupina 2/0/14 Skupina nelze přepsat!"}),
    [](const testing::TestParamInfo<TKept>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace layergrfgrouptest
