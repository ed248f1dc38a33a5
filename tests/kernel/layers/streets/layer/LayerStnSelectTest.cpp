// The street-network layer's user selections, browsers, picks and finds
// over the real tables and object file of the network database. The
// dialogs are stand-ins that act as the user would: they mark records in
// the user's selection through the layer and confirm or cancel.
#include "StnLayerFixture.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "support/ShownMessages.h"

#include <functional>

namespace layerstnselecttest {

using namespace stnlayertest;
using stnlayertest::PrintTo;

// The location service, keeping what it was asked to show.
class TShownOnMap : public ILocalizationMgr
{
public:
    // No caption is given here, so an empty one is stored to keep both lists the same length. A
    // test that finds an empty caption therefore knows the item was shown without a title.
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Captions << QString();
        Objects << GrfObj;
    }
    void Localize(const QString& Caption, const std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Captions << Caption;
        Objects << GrfObj;
    }
    // Both lists grow by one entry per call, so Captions[i] belongs to Objects[i]. The tests check
    // the size of Objects before they index either list.
    QStringList Captions;
    QList<std::shared_ptr<IGrfObject>> Objects;
};

// Puts the layer's stand-in dialogs in place for one test and the
// program's back afterwards; also records the browser count each dialog saw.
class StnSelect : public StnLoggedIn
{
protected:
    // The program's dialogs are copied before they are replaced with an empty set, and both happen
    // before the base SetUp runs. A test then sets just the dialogs it expects to be run. Map is
    // tested for null because a failed base SetUp may not have provided one.
    void SetUp() override
    {
        Saved = TLayerStn::Dialogs();
        TLayerStn::Dialogs() = TLayerStn::TDialogs();
        StnLoggedIn::SetUp();
        if (Map)
            Map->SetLocalization(Shown);
    }
    // Undoes SetUp: the map lets go of this test's location service and the saved dialogs return
    // before the base class tears down. Dialogs set by a test often capture its local variables by
    // reference, so they must not stay in the shared set after the test.
    void TearDown() override
    {
        if (Map)
            Map->SetLocalization(nullptr);
        TLayerStn::Dialogs() = Saved;
        StnLoggedIn::TearDown();
    }
    // A dialog body that notes the count of open browsers.
    std::function<void()> Noting()
    {
        return [this] { Seen << Stn->GetBrowserCount(); };
    }

    // Copy of the shared dialog set as it was before the test, written back in TearDown.
    TLayerStn::TDialogs Saved;
    std::shared_ptr<TShownOnMap> Shown = std::make_shared<TShownOnMap>();
    // One browser count per dialog run, appended by the dialogs themselves. Comparing it with {1}
    // checks two things at once: exactly one dialog ran, and it was counted as open while it ran.
    QList<int> Seen;
};

// ---- the user's selections ------------------------------------------------------------

// One kind's select, deselect and is-selected, over an item of the network
// and one the network lacks.
struct TKindOps
{
    // Known chooses the item: true for one in the network, false for one it lacks. With the choice
    // hidden here, a single test body serves streets, laps and crossings although their keys
    // differ in type.
    std::function<void(TLayerStn&, bool Known)> Select;
    std::function<void(TLayerStn&, bool Known)> Deselect;
    std::function<bool(TLayerStn&, bool Known)> IsSelected;
    // The exact texts the layer shows: ReadError when the item has no record in the network,
    // AddError when it is already selected, DeleteError when it is to be deselected but is not in
    // the selection.
    QString ReadError, AddError, DeleteError;
};

// Street 9 is in the network and 99 is not. The lambdas capture by value because they are called
// after this function has returned, when its local helper is gone.
TKindOps StreetOps()
{
    const auto number = [](bool Known) { return Known ? 9 : 99; };
    return {[=](TLayerStn& L, bool K) { L.StreetSelect(number(K)); },
            [=](TLayerStn& L, bool K) { L.StreetDeselect(number(K)); },
            [=](TLayerStn& L, bool K) { return L.StreetIsSelected(number(K)); },
            u("Chyba při čtení záznamu ulice"), u("Chyba při přidávání záznamu ulice"),
            u("Chyba při mazání záznamu ulice")};
}

// A lap is keyed by a pair of numbers, not by one: {5, 6} is in the network, {50, 60} is not.
TKindOps LapOps()
{
    const auto lap = [](bool Known) { return Known ? TStreetLap{5, 6} : TStreetLap{50, 60}; };
    return {[=](TLayerStn& L, bool K) { L.StreetLapSelect(lap(K)); },
            [=](TLayerStn& L, bool K) { L.StreetLapDeselect(lap(K)); },
            [=](TLayerStn& L, bool K) { return L.StreetLapIsSelected(lap(K)); },
            u("Chyba při čtení záznamu uličního úseku"), u("Chyba při přidávání záznamu uličního úseku"),
            u("Chyba při mazání záznamu uličního úseku")};
}

// Crossing 4 is in the network and 44 is not.
TKindOps CrossingOps()
{
    const auto number = [](bool Known) { return Known ? 4 : 44; };
    return {[=](TLayerStn& L, bool K) { L.CrossingSelect(number(K)); },
            [=](TLayerStn& L, bool K) { L.CrossingDeselect(number(K)); },
            [=](TLayerStn& L, bool K) { return L.CrossingIsSelected(number(K)); },
            u("Chyba při čtení záznamu křižovatky"), u("Chyba při přidávání záznamu křižovatky"),
            u("Chyba při mazání záznamu křižovatky")};
}

// What a case does and which error it expects (empty: none), with whether
// the known item is selected at the end.
enum class TSelectStep { SelectTwice, SelectDeselect, SelectUnknown, DeselectAbsent };

// One row of the table below. Ops is a plain function pointer, so the operations and their texts
// are built when the test calls it, not while the table of cases is built.
struct TSelectCase
{
    const char* Name;
    TKindOps (*Ops)();
    TSelectStep Step;
    // Refers to the known item even in the case that selects the unknown one.
    bool SelectedAfter;
};

class LayerStnSelection : public StnSelect, public testing::WithParamInterface<TSelectCase>
{
};

// Runs one step sequence for one kind and compares all messages shown with the single expected
// one, or with none. Failures are reported by message, so the selection itself is checked
// separately at the end.
TEST_P(LayerStnSelection, KeepsTheUsersSelectionAndShowsEachRecordError)
{
    const TSelectCase& c = GetParam();
    const TKindOps ops = c.Ops();
    TShownMessages shown;
    QString expected;
    switch (c.Step) {
    case TSelectStep::SelectTwice:
        ops.Select(*Stn, true);
        // The first selection has to be silent. Otherwise a message found at the end could not be
        // put down to the second, duplicate one.
        EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
        ops.Select(*Stn, true);
        expected = ops.AddError;
        break;
    case TSelectStep::SelectDeselect:
        ops.Select(*Stn, true);
        // Checked between the two calls, since the final check alone would also pass if the
        // selection had never been made.
        EXPECT_TRUE(ops.IsSelected(*Stn, true));
        ops.Deselect(*Stn, true);
        break;
    case TSelectStep::SelectUnknown:
        ops.Select(*Stn, false);
        // An item without a record in the network must not get into the selection; the read error
        // is the only result.
        EXPECT_FALSE(ops.IsSelected(*Stn, false));
        expected = ops.ReadError;
        break;
    case TSelectStep::DeselectAbsent:
        ops.Deselect(*Stn, true);
        expected = ops.DeleteError;
        break;
    }
    // The whole list is compared, so a second message or an unexpected one fails the test as well
    // as a missing one.
    EXPECT_EQ(shown.Texts, expected.isEmpty() ? QStringList() : QStringList{expected});
    EXPECT_EQ(ops.IsSelected(*Stn, true), c.SelectedAfter);
}

// Three kinds times four steps. Only the SelectTwice rows end with the item selected: the refused
// second add leaves the first one in place, so selecting does not work as a toggle.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerStnSelection,
    testing::Values(TSelectCase{"StreetTwice", StreetOps, TSelectStep::SelectTwice, true},
                    TSelectCase{"StreetBackOut", StreetOps, TSelectStep::SelectDeselect, false},
                    TSelectCase{"StreetUnknown", StreetOps, TSelectStep::SelectUnknown, false},
                    TSelectCase{"StreetAbsent", StreetOps, TSelectStep::DeselectAbsent, false},
                    TSelectCase{"LapTwice", LapOps, TSelectStep::SelectTwice, true},
                    TSelectCase{"LapBackOut", LapOps, TSelectStep::SelectDeselect, false},
                    TSelectCase{"LapUnknown", LapOps, TSelectStep::SelectUnknown, false},
                    TSelectCase{"LapAbsent", LapOps, TSelectStep::DeselectAbsent, false},
                    TSelectCase{"CrossingTwice", CrossingOps, TSelectStep::SelectTwice, true},
                    TSelectCase{"CrossingBackOut", CrossingOps, TSelectStep::SelectDeselect, false},
                    TSelectCase{"CrossingUnknown", CrossingOps, TSelectStep::SelectUnknown, false},
                    TSelectCase{"CrossingAbsent", CrossingOps, TSelectStep::DeselectAbsent, false}),
    CaseName<TSelectCase>);

// Two streets and one lap are selected, giving counts of 2 and 1. After the switch to user 12 the
// same layer object must answer for that user, so the counts cannot be values remembered from the
// earlier one.
TEST_F(StnSelect, TheCountsFollowTheSelectionsOfTheLoggedInUser)
{
    Stn->StreetSelect(7);
    Stn->StreetSelect(12);
    Stn->StreetLapSelect({1, 2});
    EXPECT_EQ(Stn->GetSelectStreetCount(), 2);
    EXPECT_EQ(Stn->GetSelectStreetLapCount(), 1);
    ASSERT_TRUE(Net.SwitchUser(12));
    EXPECT_EQ(Stn->GetSelectStreetCount(), 0) << "another user starts with no selection";
    EXPECT_FALSE(Stn->StreetIsSelected(7));
}

// ---- the multi-pick of streets ----------------------------------------------------

TEST_F(StnSelect, MultiPickStartsFromTheGivenStreetsAndGivesThoseMarkedInTableOrder)
{
    QList<int32_t> preselected;
    // Plays the user of the multi-pick. It receives the street data and a separate table of marks,
    // changes the marks through that table alone, and its return value tells the layer whether to
    // take them over.
    TLayerStn::Dialogs().MultiPick = [&](const IidaDataSourcePtr& Data, const IidaDataSourcePtr& Selection,
                                         const TWizardFields& Wizards, const QString& Name, const QString& Caption) {
        EXPECT_EQ(Name, u("STN"));
        EXPECT_EQ(Caption, u("Uliční síť"));
        EXPECT_FALSE(Wizards.isEmpty());
        // The pick offers every street of the network, not just the ones given as already marked.
        EXPECT_EQ(Data->GetRecordCount(), int(TStreetNetWorld::Streets.size()));
        // The user unmarks 7 and marks 12 in the pick's own table.
        TIdaError error;
        // Opens the table of marks a second time by its session, database and name, because the
        // data source passed in has no street-level read, add or delete used here. The outcome
        // goes to error, and a null result is reported below.
        const IStreetFilePtr marks = TStreetFile::Open(Selection->GetDatabase()->GetSession()->GetName(),
                                                       Selection->GetDatabase()->GetName(), Selection->GetName(), 0,
                                                       QString(), IdaTableChecks({ooInMemory}), error);
        if (!marks) {
            ADD_FAILURE() << "the pick's table did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        // Walks the network's streets, not the marks, and keeps those that have a mark. The result
        // is in the order of the network, so {9, 7} as input is seen here as {7, 9}.
        for (const TStreetNetWorld::TStreetDef& s : TStreetNetWorld::Streets) {
            TStreetRec rec;
            if (marks->ReadStreet(s.Number, rec))
                preselected << s.Number;
        }
        TStreetRec twelve;
        twelve.StreetNumber = 12;
        twelve.Name = u("Školní");
        // If the delete fails, the add is not tried and the pick reports a cancel, which the test
        // notices as a false result from MultiSelectStreet.
        const bool changed = marks->DeleteStreet(7) && marks->AddStreet(twelve, false);
        // The extra table is closed before control goes back to the layer, which then reads the
        // marks.
        marks->Close();
        return changed;
    };
    // Given out of table order on purpose. Traced through: {9, 7} opens with marks 7 and 9, the
    // dialog removes 7 and adds 12, and the array comes back as {9, 12}.
    QList<int32_t> streets{9, 7};
    TShownMessages shown;
    EXPECT_TRUE(Stn->MultiSelectStreet(streets));
    EXPECT_EQ(preselected, (QList<int32_t>{7, 9}));
    EXPECT_EQ(streets, (QList<int32_t>{9, 12}));
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
    EXPECT_EQ(Stn->GetBrowserCount(), 0);
    EXPECT_EQ(Stn->GetSelectStreetCount(), 0) << "the pick leaves the user's selection alone";
}

TEST_F(StnSelect, MultiPickFromNothingOpensEmptyAndACancelKeepsTheArray)
{
    // Starts at -1, which no record count can be, so the later check for 0 also proves that the
    // dialog ran.
    int marked = -1;
    TLayerStn::Dialogs().MultiPick = [&](const IidaDataSourcePtr&, const IidaDataSourcePtr& Selection,
                                         const TWizardFields&, const QString&, const QString&) {
        marked = Selection->GetRecordCount();
        return false;
    };
    // An empty array is valid input: the pick still opens, with an empty table of marks. After the
    // cancel the call gives false and the array is as it was.
    QList<int32_t> streets;
    EXPECT_FALSE(Stn->MultiSelectStreet(streets));
    EXPECT_EQ(marked, 0);
    EXPECT_TRUE(streets.isEmpty());
}

// ---- finding on the map ---------------------------------------------------------

TEST_F(StnSelect, FindStreetsShowsOneLineOfAllTheMarkedStreetsLaps)
{
    // Marks every street through the layer while the pick is open and leaves Rec untouched. What
    // is shown must therefore come from the user's selection and not from the picked record, whose
    // number is still 0.
    TLayerStn::Dialogs().PickStreet = [&](TStreetRec& Rec) {
        EXPECT_EQ(Rec.StreetNumber, 0) << "the pick starts from no street";
        Seen << Stn->GetBrowserCount();
        for (const TStreetNetWorld::TStreetDef& s : TStreetNetWorld::Streets)
            Stn->StreetSelect(s.Number);
        return true;
    };
    TShownMessages shown;
    Stn->FindStreets();
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
    // All marked streets are shown by one call. The assertion stops the test here if nothing was
    // shown, since the next lines index the lists.
    ASSERT_EQ(Shown->Objects.size(), 1);
    EXPECT_EQ(Shown->Captions[0], u("vybrané ulice"));
    const auto line = std::dynamic_pointer_cast<IObjLine>(Shown->Objects[0]);
    ASSERT_TRUE(line);
    // Each lap becomes one element of the line. With every street marked, the element count has to
    // equal the number of laps in the whole network.
    EXPECT_EQ(line->GetElementCount(), int(TStreetNetWorld::Laps.size()));
    EXPECT_EQ(Seen, QList<int>{1});
    EXPECT_EQ(Stn->GetBrowserCount(), 0);
}

TEST_F(StnSelect, FindStreetLapsShowsTheMarkedLapsUnderTheirCaption)
{
    // Marks two laps of the network and confirms without filling in the record, so again the marks
    // decide what is shown.
    TLayerStn::Dialogs().PickStreetLap = [&](TStreetLapRec&) {
        Stn->StreetLapSelect({1, 2});
        Stn->StreetLapSelect({6, 4});
        return true;
    };
    Stn->FindStreetLaps();
    ASSERT_EQ(Shown->Objects.size(), 1);
    EXPECT_EQ(Shown->Captions[0], u("vybrané úseky"));
    const auto line = std::dynamic_pointer_cast<IObjLine>(Shown->Objects[0]);
    ASSERT_TRUE(line);
    // Two marked laps give two elements; the check also guards the access to element 0 below.
    ASSERT_EQ(line->GetElementCount(), 2);
    const TMapCoordF start = TStreetNetWorld::At(TStreetNetWorld::CrossingOf(1));
    // The first element is lap {1, 2}, which has to begin at crossing 1. This checks the real
    // coordinates and not just the number of elements.
    EXPECT_EQ(line->GetElementFirstCoord(0), start);
}

TEST_F(StnSelect, FindCrossingsShowsTheMarkedCrossingsAsAGroupOfSymbols)
{
    // Crossings 2 and 5 are marked and the number argument is not set, so the group is built from
    // the marks.
    TLayerStn::Dialogs().PickCrossing = [&](int32_t&) {
        Stn->CrossingSelect(2);
        Stn->CrossingSelect(5);
        return true;
    };
    Stn->FindCrossings();
    ASSERT_EQ(Shown->Objects.size(), 1);
    EXPECT_EQ(Shown->Captions[0], u("vybrané křižovatky"));
    // Crossings are shown as a group of separate objects, unlike streets and laps, which are
    // joined into one line.
    const auto group = std::dynamic_pointer_cast<IObjGroup>(Shown->Objects[0]);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetObjectCount(), 2);
    const TGrfObjects members = group->GetObjects();
    // Members keep the identifiers of their point objects and come in ascending crossing order,
    // here 2 and then 5.
    EXPECT_EQ(members[0]->GetIdt(), TStreetNetWorld::CrossingIdt(2));
    EXPECT_EQ(members[1]->GetIdt(), TStreetNetWorld::CrossingIdt(5));
}

// A crossing with a record but no point object.
class StnSelectBare : public StnSelect
{
protected:
    // Writes only the database record, with an identifier that no object in the object file has.
    // Crossing 70 can then be picked, but there is nothing to draw for it.
    bool AddNetwork() override
    {
        TCrossingRec rec;
        rec.Idt = TStreetNetWorld::CrossingIdt(70);
        rec.CrossingNumber = 70;
        rec.Name = u("Bez bodu");
        return Net.AddCrossing(rec);
    }
};

// Describes one pick with no marks made: the number the dialog gives back, whether it confirms,
// and the warning that must follow.
struct TSingleCase
{
    const char* Name;
    int32_t Picked;
    bool Confirmed;
    // The warning expected; empty: the crossing is shown alone.
    const char* Warning;
};

class LayerStnFindSingle : public StnSelectBare, public testing::WithParamInterface<TSingleCase>
{
};

// Covers the path where the selection is empty, so the layer falls back on the number the dialog
// returned. Each case ends in one of three ways: nothing at all after a cancel, only a warning, or
// one object on the map.
TEST_P(LayerStnFindSingle, WithNothingMarkedThePickedCrossingIsShownAlone)
{
    const TSingleCase& c = GetParam();
    TLayerStn::Dialogs().PickCrossing = [&](int32_t& Crossing) {
        Seen << Stn->GetBrowserCount();
        // Set even when the dialog is then cancelled, so the Cancelled case shows that a number
        // without a confirmation is ignored.
        Crossing = c.Picked;
        return c.Confirmed;
    };
    TShownMessages shown;
    Stn->FindCrossings();
    EXPECT_EQ(Seen, QList<int>{1});
    EXPECT_EQ(Stn->GetBrowserCount(), 0);
    if (!c.Confirmed) {
        EXPECT_TRUE(Shown->Objects.isEmpty());
        EXPECT_TRUE(shown.Texts.isEmpty());
        return;
    }
    // Tests the first character: an empty text means that no warning is expected and the crossing
    // is to be shown.
    if (*c.Warning) {
        EXPECT_EQ(shown.Texts, QStringList{u(c.Warning)});
        EXPECT_TRUE(Shown->Objects.isEmpty());
        return;
    }
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'\n').toStdString();
    ASSERT_EQ(Shown->Objects.size(), 1);
    EXPECT_EQ(Shown->Captions[0], QString()) << "a single item is shown under its own name";
    // The object shown has to be the picked crossing itself, not just any single object.
    EXPECT_EQ(Shown->Objects[0]->GetIdt(), TStreetNetWorld::CrossingIdt(c.Picked));
}

// Crossing 3 has both record and point, crossing 70 only the record added above. The cancelled
// case uses 3 again, so that nothing but the cancel can explain the missing object.
INSTANTIATE_TEST_SUITE_P(Cases, LayerStnFindSingle,
                         testing::Values(TSingleCase{"Shown", 3, true, ""},
                                         TSingleCase{"NoPoint", 70, true, "Nenalezen žádný grafický objekt křižovatky!"},
                                         TSingleCase{"Cancelled", 3, false, ""}),
                         CaseName<TSingleCase>);

// A progress display whose user interrupts after Limit steps.
class TInterruptingProgress : public TProgressPresenter
{
public:
    // Passes everything on to its owner, because the layer's operation owns the dialog only for a
    // time and the test reads the results afterwards. The owner must outlive each dialog, which
    // holds it by reference.
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TInterruptingProgress& Owner) : FOwner(Owner) {}
        void ProgressInit(TProgressMode, int Count, const QString& Caption, const QString& Question) override
        {
            // Joins the three values as count|caption|question. The caption and question are
            // filled in by one call, so a percent sign in the caption cannot be taken for a
            // placeholder.
            FOwner.Inits << QStringLiteral("%1|%2|%3").arg(Count).arg(Caption, Question);
        }
        void ProgressDone() override {}
        void ProgressMessage(const QString&) override {}
        bool ProgressMessagesExists() const override { return false; }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int Step) override
        {
            FOwner.Steps += Step;
            // Equality makes the interrupt fire once, when the total reaches Limit. With steps of
            // one and a Limit of 10 that is on the tenth step; later steps would not ask again.
            if (FOwner.Steps == FOwner.Limit)
                ::ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        TInterruptingProgress& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    // Number of steps after which the operation is interrupted; the test expects as many elements
    // in the line shown.
    int Limit = 10;
    int Steps = 0;
    // One entry for each progress started, in order.
    QStringList Inits;
};

// Many laps, each with its own line in the object file.
class StnSelectMany : public StnSelect
{
protected:
    // Far more than the ten steps before the interrupt, so a find that ignored the interrupt would
    // give a clearly different count.
    static constexpr int cMarked = 5000;
    // Gives each index its own identifier. The objects written below and the records added by the
    // test both use it, and that is how a marked lap leads to its line.
    static TGrfIdt ManyIdt(int I) { return TGrfIdt::Make(2, 1, 77, 100000 + I); }
    // Writes one line object per index into the object file. No lap records are added to the
    // network here; the test puts them straight into the user's selection.
    bool AddNetwork() override
    {
        TIdaError error;
        const IGrfFilePtr file =
            TGrfFile::FreeOpen(ltStn, Net.World.Session, TStreetNetWorld::Db, TStreetNetWorld::ObjTable, QString(),
                               Net.World.App.AppOwner, TStreetNetWorld::AppName, {}, error);
        if (!file)
            return false;
        // The loop stops at the first failed write, and the result is returned after the file has
        // been closed in either case.
        bool written = true;
        for (int i = 0; i < cMarked && written; ++i) {
            auto line = NewMapObject<TObjLine>();
            line->SetIdt(ManyIdt(i));
            // A short line of two points, shifted by one for each index: index 3 runs from (1003,
            // 2000) to (1003, 2010).
            line->ElementAdd(TDynCoordFArray{TMapCoordF(1000 + i, 2000), TMapCoordF(1000 + i, 2010)});
            written = file->ObjectWrite(line, false);
        }
        file->Close();
        return written;
    }
};

// Marks 5000 laps, confirms the pick at once and interrupts after ten steps. The interrupt ends
// the reading but does not cancel the operation, so the ten laps read until then are still shown.
TEST_F(StnSelectMany, InterruptingTheFindOfManyLapsShowsThoseReadSoFar)
{
    const IStreetLapFilePtr select = Stn->SelectStreetLapFile(true);
    ASSERT_TRUE(select);
    for (int i = 0; i < cMarked; ++i) {
        TStreetLapRec rec;
        rec.Idt = ManyIdt(i);
        rec.StreetNumber = 77;
        // Both ends move with the index, so no two records share a lap key and every add can
        // succeed.
        rec.StreetLap = {1000 + i, 2000 + i};
        ASSERT_TRUE(select->AddStreetlap(rec, false)) << i;
    }
    // Closed before the find starts, so the test holds no open table on the selection while the
    // layer reads it.
    select->Close();
    TLayerStn::Dialogs().PickStreetLap = [](TStreetLapRec&) { return true; };
    const auto progress = std::make_shared<TInterruptingProgress>();
    const auto previous = SetProgressPresenter(progress);
    Stn->FindStreetLaps();
    // The earlier presenter is put back straight after the call and before the assertions, since a
    // failed ASSERT leaves the test at once and would skip it.
    SetProgressPresenter(previous);
    ASSERT_FALSE(progress->Inits.isEmpty());
    // The count announced is the number of marked laps, known before the first one is read.
    EXPECT_EQ(progress->Inits[0], u("5000|Průběh operace|Chcete skutečně přerušit průběh?"));
    EXPECT_EQ(progress->Steps, 10);
    ASSERT_EQ(Shown->Objects.size(), 1);
    const auto line = std::dynamic_pointer_cast<IObjLine>(Shown->Objects[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetElementCount(), 10);
}

// ---- missing tables and the browser count -------------------------------------------

// The network without one of its tables.
class StnSelectMissing : public StnSelect
{
protected:
    // Deletes the table named by the derived class and passes on whether that worked.
    bool AddNetwork() override
    {
        return Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, Missing());
    }
    virtual QString Missing() const = 0;
};

// One operation run on a network that lacks one table, with the single warning it must show.
struct TMissingCase
{
    const char* Name;
    // Held by address, so the name is read when Missing() follows the pointer and not while the
    // table of cases is built.
    const QString* Table;
    std::function<void(TLayerStn&)> Run;
    const char* Warning;
};

class LayerStnMissingTable : public StnSelectMissing, public testing::WithParamInterface<TMissingCase>
{
protected:
    QString Missing() const override { return *GetParam().Table; }
};

// Every dialog is replaced by one that counts its runs. The operation must find the table missing
// first, warn once, open no dialog and leave no browser counted.
TEST_P(LayerStnMissingTable, WarnsAndOpensNoDialog)
{
    int opened = 0;
    auto& d = TLayerStn::Dialogs();
    d.BrowseStreets = d.BrowseStreetLaps = d.BrowseCrossings = [&] { ++opened; };
    // The comparison is always true after the increment, so the dialog both counts itself and
    // confirms. Had it been opened, the operation would have gone on as after a real choice.
    d.PickStreet = [&](TStreetRec&) { return ++opened > 0; };
    d.PickStreetLap = [&](TStreetLapRec&) { return ++opened > 0; };
    d.PickCrossing = [&](int32_t&) { return ++opened > 0; };
    d.MultiPick = [&](const IidaDataSourcePtr&, const IidaDataSourcePtr&, const TWizardFields&, const QString&,
                      const QString&) { return ++opened > 0; };
    TShownMessages shown;
    GetParam().Run(*Stn);
    EXPECT_EQ(shown.Texts, QStringList{u(GetParam().Warning)});
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Stn->GetBrowserCount(), 0);
}

// The street table has two warnings: browsing speaks of street names, while picking and finding
// speak of streets. The pick cases also check inside Run what becomes of the argument when the
// call gives false.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerStnMissingTable,
    testing::Values(
        TMissingCase{"BrwStreet", &StreetTableName, [](TLayerStn& L) { L.BrwStreet(); },
                     "Datový soubor názvů ulic nenalezen!"},
        TMissingCase{"BrwLap", &StreetLapTableName, [](TLayerStn& L) { L.BrwStreetLap(); },
                     "Datový soubor uličních úseků nenalezen!"},
        TMissingCase{"BrwCrossing", &CrossingTableName, [](TLayerStn& L) { L.BrwCrossing(); },
                     "Datový soubor uličních křižovatek nenalezen!"},
        TMissingCase{"PickStreet", &StreetTableName,
                     [](TLayerStn& L) {
                         int32_t n = 7;
                         EXPECT_FALSE(L.SelectStreet(n));
                         // A street number survives the failed pick unchanged.
                         EXPECT_EQ(n, 7);
                     },
                     "Datový soubor ulic nenalezen!"},
        TMissingCase{"PickLap", &StreetLapTableName,
                     [](TLayerStn& L) {
                         TStreetLap lap{1, 2};
                         EXPECT_FALSE(L.SelectStreetLap(lap));
                         EXPECT_EQ(lap, (TStreetLap{1, 2}));
                     },
                     "Datový soubor uličních úseků nenalezen!"},
        TMissingCase{"PickCrossing", &CrossingTableName,
                     [](TLayerStn& L) {
                         int32_t n = 4;
                         EXPECT_FALSE(L.SelectCrossing(n));
                         // Unlike the street and lap picks, the crossing pick sets its argument to
                         // 0 when the table is missing, so a caller cannot count on the old number
                         // still being there.
                         EXPECT_EQ(n, 0);
                     },
                     "Datový soubor uličních křižovatek nenalezen!"},
        TMissingCase{"MultiPick", &StreetTableName,
                     [](TLayerStn& L) {
                         QList<int32_t> streets{7};
                         EXPECT_FALSE(L.MultiSelectStreet(streets));
                         EXPECT_EQ(streets, QList<int32_t>{7});
                     },
                     "Datový soubor ulic nenalezen!"},
        TMissingCase{"FindStreets", &StreetTableName, [](TLayerStn& L) { L.FindStreets(); },
                     "Datový soubor ulic nenalezen!"},
        TMissingCase{"FindLaps", &StreetLapTableName, [](TLayerStn& L) { L.FindStreetLaps(); },
                     "Datový soubor uličních úseků nenalezen!"},
        TMissingCase{"FindCrossings", &CrossingTableName, [](TLayerStn& L) { L.FindCrossings(); },
                     "Datový soubor uličních křižovatek nenalezen!"}),
    CaseName<TMissingCase>);

// Each dialog-running operation, and how its stand-in dialog ends.
enum class TDialogEnd { Confirm, Cancel, Throw };

// One operation and the way its dialog ends. Checks on the operation's own result are made inside
// Run.
struct TCountCase
{
    const char* Name;
    TDialogEnd End;
    std::function<void(TLayerStn&)> Run;
};

class LayerStnBrowserCount : public StnSelect, public testing::WithParamInterface<TCountCase>
{
};

// Whatever the dialog does, the count must be 1 while it is open and 0 afterwards. The throwing
// cases matter most: the count has to drop while the exception passes through the layer.
TEST_P(LayerStnBrowserCount, CountsTheOpenDialogAndIsBackAtZeroHoweverItEnds)
{
    const TDialogEnd end = GetParam().End;
    // Common ending for all nine dialogs. The count is noted before the throw, so Seen has its
    // entry in every case.
    const auto finish = [&] {
        Seen << Stn->GetBrowserCount();
        if (end == TDialogEnd::Throw)
            throw EMsg(u("dialog failed"));
        return end == TDialogEnd::Confirm;
    };
    auto& d = TLayerStn::Dialogs();
    // These dialogs return nothing, so for them Confirm and Cancel come to the same; only Throw
    // makes a difference.
    d.BrowseStreets = d.BrowseStreetLaps = d.BrowseCrossings = [&] { finish(); };
    d.SelectByStreet = d.SelectByStreetLap = d.SelectByCrossing = [&] { finish(); };
    d.PickStreet = [&](TStreetRec&) { return finish(); };
    d.PickStreetLap = [&](TStreetLapRec&) { return finish(); };
    d.PickCrossing = [&](int32_t&) { return finish(); };
    TShownMessages shown;
    bool thrown = false;
    // The exception is expected to pass through the layer to its caller. It is caught here so that
    // the count can still be checked.
    try {
        GetParam().Run(*Stn);
    } catch (const Exception&) {
        thrown = true;
    }
    EXPECT_EQ(thrown, end == TDialogEnd::Throw);
    EXPECT_EQ(Seen, QList<int>{1});
    EXPECT_EQ(Stn->GetBrowserCount(), 0);
}

// Browsing, picking, finding and selecting by item are all represented, each group with at least
// one dialog that throws.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerStnBrowserCount,
    testing::Values(TCountCase{"BrwStreet", TDialogEnd::Confirm, [](TLayerStn& L) { L.BrwStreet(); }},
                    TCountCase{"BrwLapThrows", TDialogEnd::Throw, [](TLayerStn& L) { L.BrwStreetLap(); }},
                    TCountCase{"BrwCrossing", TDialogEnd::Confirm, [](TLayerStn& L) { L.BrwCrossing(); }},
                    TCountCase{"PickStreetCancel", TDialogEnd::Cancel,
                               [](TLayerStn& L) {
                                   int32_t n = 9;
                                   EXPECT_FALSE(L.SelectStreet(n));
                               }},
                    TCountCase{"PickStreetThrows", TDialogEnd::Throw,
                               [](TLayerStn& L) {
                                   int32_t n = 9;
                                   L.SelectStreet(n);
                               }},
                    TCountCase{"PickLapCancel", TDialogEnd::Cancel,
                               [](TLayerStn& L) {
                                   TStreetLap lap{2, 3};
                                   EXPECT_FALSE(L.SelectStreetLap(lap));
                                   EXPECT_EQ(lap, (TStreetLap{2, 3})) << "a cancel keeps the lap";
                               }},
                    TCountCase{"PickCrossing", TDialogEnd::Confirm,
                               [](TLayerStn& L) {
                                   int32_t n = 4;
                                   // The dialog confirms without changing the number, which still
                                   // counts as a successful pick.
                                   EXPECT_TRUE(L.SelectCrossing(n));
                               }},
                    TCountCase{"FindStreetsThrows", TDialogEnd::Throw, [](TLayerStn& L) { L.FindStreets(); }},
                    TCountCase{"FindLapsCancel", TDialogEnd::Cancel, [](TLayerStn& L) { L.FindStreetLaps(); }},
                    TCountCase{"ByStreet", TDialogEnd::Confirm, [](TLayerStn& L) { L.SelectByStreet(); }},
                    TCountCase{"ByLapThrows", TDialogEnd::Throw, [](TLayerStn& L) { L.SelectByStreetLap(); }},
                    TCountCase{"ByCrossing", TDialogEnd::Confirm, [](TLayerStn& L) { L.SelectByCrossing(); }}),
    CaseName<TCountCase>);

// The argument works both ways: the layer uses the given key to read the full record for the
// dialog, then copies the key of the confirmed record back.
TEST_F(StnSelect, APickStartsAtTheGivenRecordAndGivesTheChosenOne)
{
    TLayerStn::Dialogs().PickStreet = [&](TStreetRec& Rec) {
        // The caller gave only the number 9. The name shows that the record was read from the
        // street table before the dialog opened.
        EXPECT_EQ(Rec.Name, u("Nádražní"));
        Rec.StreetNumber = 12;
        return true;
    };
    TLayerStn::Dialogs().PickStreetLap = [&](TStreetLapRec& Rec) {
        // The caller gave only the lap {2, 5}; its street number 9 comes from the lap's record.
        EXPECT_EQ(Rec.StreetNumber, 9);
        Rec.StreetLap = {6, 3};
        return true;
    };
    int32_t street = 9;
    EXPECT_TRUE(Stn->SelectStreet(street));
    EXPECT_EQ(street, 12);
    TStreetLap lap{2, 5};
    EXPECT_TRUE(Stn->SelectStreetLap(lap));
    EXPECT_EQ(lap, (TStreetLap{6, 3}));
}

} // namespace layerstnselecttest
