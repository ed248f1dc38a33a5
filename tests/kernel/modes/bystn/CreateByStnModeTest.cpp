// The creation along the street network over the real network and a real
// work file: a click creates along a section or at a crossing and a second
// click deletes, whole streets with and without inversion, the failing
// query, the quoted table name, the count that is not known, refusals and
// aborts by the receiver, the configuration.
#include "CreateByStnWorld.h"

#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/cfg/Progress.h"

#include <ostream>

namespace createbystnmodetest {

using namespace createbystnworld;

// Adds nothing to the world; it names the suite and serves as the base of the fixture with
// districts.
class CreateByStn : public CreateByStnWorld
{
};

// Follows one click through hint, storing and file, then repeats it at the same place. The mode
// decides between creating and deleting by what the work file holds for the section, so the second
// click depends on the first object really being there.
TEST_F(CreateByStn, AClickOnAnEmptySectionStoresOneLineAlongItAndASecondClickDeletesIt)
{
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    const TStreetLapInfo lap = LapInfo(1, 2);
    // Guards the rest of the test: the crossings stored with the object are compared with 1 and 2
    // in this order.
    ASSERT_EQ(lap.StreetLap, (TStreetLap{1, 2}));
    MoveTo(LapMiddle(1, 2));
    EXPECT_EQ(mode->Hint(), cz("vybrat úsek uliční sítě"));
    Press(LapMiddle(1, 2));
    ASSERT_EQ(Stored.size(), 1);
    const TStored& s = Stored.first();
    EXPECT_EQ(s.Store1, 1);
    EXPECT_EQ(s.Store2, 2);
    EXPECT_EQ(s.Lines, LapLines(1, 2));
    EXPECT_EQ(s.Data.value(cz("StreetNumber")), cz("7"));
    EXPECT_EQ(s.Data.value(cz("Crossing1")), cz("1"));
    EXPECT_EQ(s.Data.value(cz("Crossing2")), cz("2"));
    EXPECT_EQ(s.Data.value(cz("GID")), QString::number(lap.GID));
    EXPECT_EQ(s.Data.value(cz("LastObject")), cz("True"));
    EXPECT_FALSE(s.Data.contains(cz("Locate.District"))) << "no district layer";
    // No other object follows in this run, so the receiver is not offered an answer for the rest.
    EXPECT_FALSE(s.PermitSaveToAll);
    // Shown is the draw action noted at the moment of storing; after the click the mode must be
    // back at cbsaNone.
    EXPECT_EQ(s.Shown, cbsaInsert) << "the template is shown while it is stored";
    EXPECT_EQ(mode->DrawAction(), cbsaNone);
    EXPECT_EQ(mode->GetGrfObject()->GetAppDataCount(), 0) << "the template keeps no data after the object";
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
    // InFile gives the rows of the work file as "Store1-Store2".
    EXPECT_EQ(InFile(), QStringList{cz("1-2")});

    // The query now finds the object of section 1-2, so the same click deletes it and stores
    // nothing more.
    Press(LapMiddle(1, 2));
    ASSERT_EQ(Deleted.size(), 1);
    EXPECT_EQ(Deleted.first(), TGrfIdts{s.Idt});
    EXPECT_EQ(Sound->Beeps.last(), btDeletePoint);
    EXPECT_EQ(Stored.size(), 1);
    EXPECT_TRUE(InFile().isEmpty());
}

TEST_F(CreateByStn, APointTemplateIsPlacedAtTheCrossingAndDeletedThere)
{
    // Kind 1 is a point, which makes the mode look for crossings instead of sections.
    const auto mode = Start(1);
    ASSERT_TRUE(mode);
    MoveTo(CrossingAt(2));
    EXPECT_EQ(mode->Hint(), cz("vybrat křižovatku uliční sítě"));
    Press(CrossingAt(2));
    ASSERT_EQ(Stored.size(), 1);
    EXPECT_EQ(Stored.first().Origin, CrossingAt(2));
    // A crossing has a single number; it goes to Store2 and Store1 stays 0.
    EXPECT_EQ(Stored.first().Store1, 0);
    EXPECT_EQ(Stored.first().Store2, 2);
    EXPECT_EQ(Stored.first().Data.value(cz("Crossing2")), cz("2"));
    EXPECT_EQ(Stored.first().Data.value(cz("LastObject")), cz("True"));
    Press(CrossingAt(2));
    ASSERT_EQ(Deleted.size(), 1);
    EXPECT_EQ(Deleted.first(), TGrfIdts{Stored.first().Idt});
    EXPECT_EQ(Sound->Beeps, (QList<TBeepType>{btInsertPoint, btDeletePoint}));
}

TEST_F(CreateByStn, NothingNearBeepsAnErrorAndAnotherKindIsRefused)
{
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    // With no section in reach the click ends in the error beep before anything is stored.
    Press(Nowhere());
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btError});
    EXPECT_TRUE(Stored.isEmpty());
    // Swaps the template under the running mode. Kind 3 is neither the point nor the line the mode
    // can place, so the click ends in a message.
    mode->SetGrfObject(Template(3));
    Asked.clear();
    Press(LapMiddle(1, 2));
    EXPECT_EQ(Asked, QStringList{cz("Unsupported object kind!")});
    EXPECT_TRUE(Stored.isEmpty());
}

TEST_F(CreateByStn, AWholeStreetGainsObjectsOnlyWhereItHadNone)
{
    // Puts a line between crossings 2 and 3 with object number 1 into the file, so the middle one
    // of the street's three sections is occupied.
    ASSERT_TRUE(Put(2, 2, 3, 1));
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    mode->SetStreetAtOnce(true);
    // Taken before the click, to be compared after the run has set its own cursor and put this one
    // back.
    const TCursor cursor = Screen::Cursor();
    Press(LapMiddle(3, 4));
    EXPECT_EQ(Screen::Cursor(), cursor) << "the hourglass goes when the run ends";
    QStringList made, last;
    for (const TStored& s : Stored) {
        made << QStringLiteral("%1-%2").arg(s.Store1).arg(s.Store2);
        // The plus marks an object stored with PermitSaveToAll, which is expected as long as
        // another one follows: "False+" for the first, "True" for the last.
        last << s.Data.value(cz("LastObject")) + (s.PermitSaveToAll ? QStringLiteral("+") : QString());
    }
    EXPECT_EQ(made.first(), cz("3-4")) << "the clicked section comes first";
    // Only the clicked section has a fixed place, the first; sorting keeps the test independent of
    // the order of the others.
    made.sort();
    EXPECT_EQ(made, (QStringList{cz("1-2"), cz("3-4")}));
    EXPECT_EQ(last, (QStringList{cz("False+"), cz("True")})) << "only the very last object is the last";
    EXPECT_TRUE(Deleted.isEmpty()) << "without inversion the section with an object keeps it";
    EXPECT_EQ(InFile(), (QStringList{cz("1-2"), cz("2-3"), cz("3-4")}));
}

// Section 2-3 starts occupied and the two others empty. After the run 1-2 and 3-4 have their
// objects and 2-3 has lost its own, whichever section was clicked.
TEST_F(CreateByStn, WithInversionEverySectionOfTheStreetTurnsOver)
{
    ASSERT_TRUE(Put(2, 2, 3, 1));
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    mode->SetStreetAtOnce(true);
    mode->SetInversionStreetLaps(true);
    Press(LapMiddle(1, 2));
    EXPECT_EQ(InFile(), (QStringList{cz("1-2"), cz("3-4")}));
    ASSERT_EQ(Deleted.size(), 1);
    EXPECT_EQ(Deleted.first(), TGrfIdts{TGrfIdt::Make(2, 5, 3, 1)});
}

TEST_F(CreateByStn, AReceiverThatSetsAbortedStopsTheRun)
{
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    mode->SetStreetAtOnce(true);
    // The receiver sets Aborted after the first stored object, so two of the street's three empty
    // sections are never reached.
    AbortAfter = 1;
    const TCursor cursor = Screen::Cursor();
    Press(LapMiddle(1, 2));
    EXPECT_EQ(Screen::Cursor(), cursor);
    // An abort leaves the run early, and a progress left open would show as a depth above 0.
    EXPECT_EQ(ProgressDepth(), 0) << "the progress closes on the aborted run too";
    EXPECT_EQ(Stored.size(), 1);
    EXPECT_EQ(InFile(), QStringList{cz("1-2")});
}

TEST_F(CreateByStn, ARefusalIsShownAsAWarningAndTheRunGoesOn)
{
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    // The receiver refuses what it is given. Stored still counts the attempt, so it holds one
    // entry, and the reason reaches the user as a message.
    Refuse = true;
    Asked.clear();
    Press(LapMiddle(1, 2));
    EXPECT_EQ(Stored.size(), 1);
    EXPECT_EQ(Asked, QStringList{cz("Objekt nelze uložit.")});
}

TEST_F(CreateByStn, AFailingQueryIsLoggedAndTheClickDoesNothing)
{
    karbo::test::LogCapture log;
    // The work file has no such table, so the query for existing objects fails.
    Grf->Table = QStringLiteral("NeniTabulka");
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    Press(LapMiddle(1, 2));
    // Without an answer the mode cannot know whether the section is empty, so it must neither
    // store nor delete.
    EXPECT_TRUE(Stored.isEmpty());
    EXPECT_TRUE(Deleted.isEmpty());
    EXPECT_TRUE(
        log.Lines().contains(cz("Metod: TOMCreateByStn.PointingDeviceDown.GetAction, Msg: Evaluation query error!")))
        << log.Lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CreateByStn, ATableNameWithQuotesAndSpacesIsQuotedAsAnIdentifier)
{
    // The engine keeps double quotes out of table names; an apostrophe and
    // a space would break a name formatted into the text.
    Grf->Table = cz("Práce O'Brien");
    // The table is created under the same name, so the query and the file really meet: the first
    // click stores, the second finds the object and deletes it.
    ASSERT_TRUE(MakeWorkFile(Grf->Table));
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    Press(LapMiddle(1, 2));
    EXPECT_EQ(InFile(), QStringList{cz("1-2")});
    Press(LapMiddle(1, 2));
    EXPECT_TRUE(InFile().isEmpty());
    // A double quote inside an identifier is doubled in SQL, so "A" in the name becomes ""A"". The
    // number 0 of the identifier does not enter the condition, as any object of this kind, level
    // and specif on the section counts.
    EXPECT_EQ(TOMCreateByStn::ExistingQuery(cz("Práce \"A\""), TGrfIdt::Make(2, 5, 3, 0), {LapInfo(1, 2)}, false),
              cz("SELECT * FROM \"Práce \"\"A\"\"\" WHERE ((Store1 = 1) AND (Store2 = 2) AND (Kind = 2) AND "
                 "(Level = 5) AND (Specif = 3))"));
}

// The application's query answers rows whose count the engine cannot tell
// in advance: only rows actually there decide for deletion.
TEST_F(CreateByStn, TheApplicationsQueryRunsAsGivenAndOnlyRowsThereDelete)
{
    // Replaces the query the mode would build. No row has a negative number, so the answer is
    // empty although the next line puts an object on section 1-2.
    Grf->App->Query = QStringLiteral("SELECT * FROM \"Prace\" WHERE Number < 0");
    ASSERT_TRUE(Put(2, 1, 2, 1));
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    Press(LapMiddle(1, 2));
    EXPECT_TRUE(Deleted.isEmpty()) << "no row: the section counts as empty";
    // The click creates a second object beside the one already there, because the application's
    // answer decides and not the content of the table.
    EXPECT_EQ(Stored.size(), 1);
    EXPECT_EQ(Grf->App->Queried.first(), cz("1 - 2"));
}

TEST_F(CreateByStn, DeletingAnObjectGoneFromTheFileShowsTheCrossingMeanwhile)
{
    // The application finds an object the file no longer holds.
    Grf->App->Query = QStringLiteral("SELECT 1 AS Kind, 5 AS Level, 3 AS Specif, 99 AS Number");
    const auto mode = Start(1);
    ASSERT_TRUE(mode);
    TMapCoordF shown;
    TCreateByStnAction action = cbsaNone;
    // The template and the draw action are back to normal after the click, so the state during the
    // deletion can be caught only from inside the receiver.
    OnDelete = [&](TOMCreateByStn& M) {
        shown = std::dynamic_pointer_cast<IObjPoint>(M.GetGrfObject())->GetOrigin();
        action = M.DrawAction();
    };
    Press(CrossingAt(3));
    ASSERT_EQ(Deleted.size(), 1);
    // The identifier is put together from the columns of the row, 1, 5, 3 and 99, without the
    // object having to exist in the file.
    EXPECT_EQ(Deleted.first(), TGrfIdts{TGrfIdt::Make(1, 5, 3, 99)});
    EXPECT_EQ(shown, CrossingAt(3));
    EXPECT_EQ(action, cbsaDelete);
    EXPECT_EQ(mode->DrawAction(), cbsaNone);
}

TEST_F(CreateByStn, WithTheApplicationsChoiceOnlyTickedObjectsAreDeleted)
{
    // Two objects share the section 1-2, numbered 1 and 2, so there is something to choose from.
    ASSERT_TRUE(Put(2, 1, 2, 1));
    ASSERT_TRUE(Put(2, 1, 2, 2));
    // Makes the mode ask which of the found objects to delete instead of deleting them all.
    Grf->App->SelectDeleting = true;
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    QStringList rows;
    WhenShown<TfrmSelectDeletingCBS>([&](TfrmSelectDeletingCBS& D) {
        for (int r = 0; r < 2; ++r)
            rows << D.trvDeleting->model()->index(r, 0).data().toString();
        // Row 0 is object 1, which therefore stays in the file, and only number 2 is handed over
        // for deletion.
        D.SetRowChecked(0, false);
        D.btnOK->click();
    });
    Press(LapMiddle(1, 2));
    EXPECT_EQ(rows, (QStringList{cz("objekt 1"), cz("objekt 2")}));
    ASSERT_EQ(Deleted.size(), 1);
    EXPECT_EQ(Deleted.first(), TGrfIdts{TGrfIdt::Make(2, 5, 3, 2)});
    EXPECT_EQ(InFile(), QStringList{cz("1-2")});
}

// The two ways of choosing nothing: Cancel, or OK with every row unticked.
struct TChoice
{
    const char* Name;
    bool Cancel;
};

void PrintTo(const TChoice& C, std::ostream* Os) { *Os << C.Name; }

class NothingChosen : public CreateByStnWorld, public testing::WithParamInterface<TChoice>
{
};

// OK with an empty choice must end like Cancel: the receiver is not called with an empty list and
// the section does not count as empty either, so both objects stay.
TEST_P(NothingChosen, DeletesNothing)
{
    ASSERT_TRUE(Put(2, 1, 2, 1));
    ASSERT_TRUE(Put(2, 1, 2, 2));
    Grf->App->SelectDeleting = true;
    ASSERT_TRUE(Start(2));
    const bool cancel = GetParam().Cancel;
    WhenShown<TfrmSelectDeletingCBS>([cancel](TfrmSelectDeletingCBS& D) {
        if (cancel) {
            D.btnCancel->click();
            return;
        }
        // The rows open ticked, so one click on the header box unticks both.
        D.HeaderBoxClick();
        D.btnOK->click();
    });
    Press(LapMiddle(1, 2));
    EXPECT_TRUE(Deleted.isEmpty());
    EXPECT_EQ(InFile(), (QStringList{cz("1-2"), cz("1-2")}));
}

INSTANTIATE_TEST_SUITE_P(Dialog, NothingChosen,
                         testing::Values(TChoice{"NoneTicked", false}, TChoice{"Cancelled", true}),
                         [](const testing::TestParamInfo<TChoice>& I) { return std::string(I.param.Name); });

// Stored is the raw number in the configuration, Read the type the mode must make of it.
struct TStoredType
{
    const char* Name;
    int Stored;
    TSeparationType Read;
};

void PrintTo(const TStoredType& C, std::ostream* Os) { *Os << C.Name; }

class StoredSeparation : public CreateByStnWorld, public testing::WithParamInterface<TStoredType>
{
};

TEST_P(StoredSeparation, ReadsAsAKnownType)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    const QString section = QStringLiteral("OperatingModes\\TOMCreateByStn");
    // Written as a plain integer, so numbers that belong to no separation type can be tested too.
    cfg->WriteInteger(section, QStringLiteral("SeparationType"), GetParam().Stored);
    cfg->WriteBoolean(section, QStringLiteral("StreetAtOnce"), true);
    TOMCreateByStn mode(omCreateByStn, dbaCreateByStn);
    mode.LoadConfiguration(cfg, section);
    EXPECT_EQ(mode.GetSeparationType(), GetParam().Read);
    EXPECT_TRUE(mode.GetStreetAtOnce());
    // This key was not written, so a missing value reads as off.
    EXPECT_FALSE(mode.GetInversionStreetLaps());
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    mode.SaveConfiguration(out, section);
    // Saving writes the type as it was understood: a stored 4 goes back as stNone. The default of
    // -1 would show a key that was not written at all.
    EXPECT_EQ(out->ReadInteger(section, QStringLiteral("SeparationType"), -1), int(GetParam().Read));
}

// Both ends are crossed, by 4 and by -1, and either number falls back to stNone.
INSTANTIATE_TEST_SUITE_P(Cfg, StoredSeparation,
                         testing::Values(TStoredType{"None", 0, stNone}, TStoredType{"Districts", 1, stDistrict},
                                         TStoredType{"Sectors", 3, stSector}, TStoredType{"Beyond", 4, stNone},
                                         TStoredType{"Negative", -1, stNone}),
                         [](const testing::TestParamInfo<TStoredType>& I) { return std::string(I.param.Name); });

} // namespace createbystnmodetest

namespace createbystnmodetest {

// Adds the district layer to the world, so that sections can be cut by district and points located
// in one.
class ByDistricts : public CreateByStn
{
protected:
    void SetUp() override
    {
        CreateByStn::SetUp();
        // The base SetUp may have stopped at a fatal assertion, and Layers must not be touched
        // then.
        if (HasFatalFailure())
            return;
        Layers->SetLayer(ltDst, Districts);
    }
    void TearDown() override
    {
        // Runs after a failed SetUp as well, when Layers may be null. The layer is taken out
        // before the base takes the world down.
        if (Layers)
            Layers->SetLayer(ltDst, nullptr);
        CreateByStn::TearDown();
    }
    std::shared_ptr<TDistricts> Districts = std::make_shared<TDistricts>();
};

// With the default object count the pieces are stored without asking. Both carry the crossings of
// the whole section, so the file lists 1-2 twice, and the district is what tells them apart.
TEST_F(ByDistricts, ASectionAcrossTwoDistrictsBecomesTwoObjectsEachWithItsDistrict)
{
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    mode->SetSeparationType(stDistrict);
    Press(LapMiddle(1, 2));
    ASSERT_EQ(Stored.size(), 2);
    const TLines lap = LapLines(1, 2);
    // The section is a single element, so its first and last points are the ends of the whole
    // section, and the outer ends of the two pieces can be compared with them.
    ASSERT_EQ(lap.size(), 1);
    EXPECT_EQ(Stored[0].Data.value(cz("Locate.District")), cz("11"));
    EXPECT_EQ(Stored[1].Data.value(cz("Locate.District")), cz("12")) << "the piece's number replaces the located one";
    EXPECT_EQ(Stored[0].Lines.first().first(), lap.first().first());
    EXPECT_EQ(Stored[1].Lines.first().last(), lap.first().last());
    EXPECT_TRUE(Stored[0].PermitSaveToAll) << "another piece follows";
    EXPECT_FALSE(Stored[1].PermitSaveToAll);
    EXPECT_EQ(Stored[0].Data.value(cz("LastObject")), cz("False"));
    EXPECT_EQ(Stored[1].Data.value(cz("LastObject")), cz("True"));
    // The pieces went straight from the cut to the receiver with no dialog between, so the mark is
    // missing.
    EXPECT_FALSE(Stored[0].Data.contains(cz("ObjectModified")));
    EXPECT_FALSE(Stored[0].Data.contains(cz("Locate.Cadaster"))) << "only existing layers locate";
    // first() needs a list that is not empty, hence the check before it. 0.5 has an exact binary
    // form, so comparing with == is sound.
    EXPECT_TRUE(!Districts->Shares.isEmpty() && Districts->Shares.first() == 0.5);
    EXPECT_EQ(InFile(), (QStringList{cz("1-2"), cz("1-2")}));
}

TEST_F(ByDistricts, WithTwoObjectsAllowedTheSeparationDialogDecidesThePieces)
{
    // Allowing more than one object is what brings up the separation dialog.
    Grf->App->ObjectCount = 2;
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    mode->SetSeparationType(stDistrict);
    TCreateByStnAction shownMeanwhile = cbsaNone;
    int rows = 0;
    WhenShown<TfrmSeparationCBR>([&](TfrmSeparationCBR& D) {
        // Read while the dialog is open: the template is already shown for inserting although
        // nothing has been stored yet.
        shownMeanwhile = mode->DrawAction();
        rows = int(D.PiecesShown().size());
        // Two pieces fit the limit of two and start ticked, so unticking row 1 leaves only the
        // longer one, district 11.
        D.SetPieceChecked(1, false);
        D.btnOK->click();
    });
    Press(LapMiddle(1, 2));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(shownMeanwhile, cbsaInsert);
    ASSERT_EQ(Stored.size(), 1) << "only the ticked piece";
    EXPECT_EQ(Stored[0].Data.value(cz("ObjectModified")), cz("True"));
    EXPECT_EQ(Stored[0].Data.value(cz("Locate.District")), cz("11")) << "sorted by length, the longer piece first";
    // The dropped piece no longer counts, so the remaining one is also the last.
    EXPECT_EQ(Stored[0].Data.value(cz("LastObject")), cz("True"));
}

// Cancel means no object for this section, not an object left uncut, and the draw action has to be
// reset on this way out too.
TEST_F(ByDistricts, CancelInTheSeparationDialogSkipsTheSection)
{
    Grf->App->ObjectCount = 2;
    const auto mode = Start(2);
    ASSERT_TRUE(mode);
    mode->SetSeparationType(stDistrict);
    WhenShown<TfrmSeparationCBR>([](TfrmSeparationCBR& D) { D.btnCancel->click(); });
    Press(LapMiddle(1, 2));
    EXPECT_TRUE(Stored.isEmpty());
    EXPECT_EQ(mode->DrawAction(), cbsaNone);
}

TEST_F(ByDistricts, APointIsLocatedInEveryExistingLayer)
{
    auto cadasters = std::make_shared<TCadasters>();
    // Only this test needs cadasters. The layer is removed right after the click and before the
    // assertions, since a failed ASSERT leaves the test at once and would skip it.
    Layers->SetLayer(ltCad, cadasters);
    ASSERT_TRUE(Start(1));
    Press(CrossingAt(4));
    Layers->SetLayer(ltCad, nullptr);
    ASSERT_EQ(Stored.size(), 1);
    EXPECT_EQ(Stored[0].Data.value(cz("Locate.District")), cz("11"));
    EXPECT_EQ(Stored[0].Data.value(cz("Locate.Cadaster")), cz("700"));
    // The sector layer was not set, so its key is left out rather than stored empty.
    EXPECT_FALSE(Stored[0].Data.contains(cz("Locate.Sector")));
}

} // namespace createbystnmodetest
