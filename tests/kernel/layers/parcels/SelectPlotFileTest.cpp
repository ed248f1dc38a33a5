// The parcel selection on a real store: "PAR" with parcels whose Id_Ent
// names their area objects on level 3 of a real "Plot_Obj", and a
// parcel-layer double that hands out that file and the layer's settings.
// Limit, insertion by record, identifier and number, look-ups, closing when
// empty, the walk by rectangle and the statements on stored selections.
#include "CadastreFixture.h"
#include "ParLayerDouble.h"

#include "kernel/ida/IdaManager.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "platform/engine/SqlLiterals.h"

#include <QRegularExpression>

#include <ostream>

namespace selectplotfiletest {

using namespace par_layer_double;

// Drives the parcel selection through its public calls against a real store, an object file and
// the layer's settings. The fixture stores five parcels and three area objects; an insertion by
// identifier or number goes from the parcel row to its object number, and the object supplies the
// rectangle. The selection's table is opened by an insertion and closed when Count finds it empty,
// so the order of calls matters in many tests. Walks return the objects behind the selected rows,
// while Assign, Integration and Intersection work against tables stored under a name.
const QString PlotObj = QStringLiteral("Plot_Obj");

// One row of the PAR table. IdEnt is the number of the parcel's object and 0 means it has none;
// the part has no field because SetUp writes 0 for it in each row.
struct TParcel
{
    const char* Id;
    int32_t Tribe;
    uint16_t Sap;
    uint8_t Kind;
    uint32_t IdEnt;
};

// Land parcel 10 and building parcel 10 share the number; 30 has no
// object number; 40's object is missing from Plot_Obj.
const TParcel Parcels[] = {
    {"P1", 10, 0, dcPozemkova, 11}, {"P2", 10, 0, dcStavebni, 12}, {"P3", 20, 1, dcPozemkova, 13},
    {"P4", 30, 0, dcPozemkova, 0},  {"P5", 40, 0, dcPozemkova, 15},
};
// All stored parcels lie in this one cadastre, so Cad + 1 names a cadastre without parcels.
constexpr int32_t Cad = 600001;

// Takes whole metres and gives millimetres, the unit of the selection's rectangles: Mm(1, 2, 3, 4)
// runs from 1000, 2000 to 3000, 4000. The product is unsigned 32-bit and wraps for arguments above
// 4294967.
TMapRectI Mm(uint32_t Y1, uint32_t X1, uint32_t Y2, uint32_t X2)
{
    return TMapRectI{TMapCoordI(Y1 * 1000, X1 * 1000), TMapCoordI(Y2 * 1000, X2 * 1000)};
}

class SelectPlotFileTest : public CadastreStore
{
protected:
    void SetUp() override
    {
        // Has to come first: the steps below use the session, the database and the map of the base
        // fixture.
        CadastreStore::SetUp();
        RegisterGrfObjectClasses();
        Map->SetLayers(Layers);
        // Loaded from a newly created storage, so no setting changed by another test gets in.
        Layers->Par->Config->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\PAR"));
        CreateBlock(btPAR);
        for (const TParcel& p : Parcels)
            Insert(QStringLiteral("PAR"), {{"ID", p.Id},
                                           {"PAR_TYPE", "PKN"},
                                           {"KATUZE_KOD", Cad},
                                           {"KMENOVE_CISLO_PAR", p.Tribe},
                                           {"PODDELENI_CISLA_PAR", p.Sap},
                                           {"DIL_PARCELY", 0},
                                           {"DRUH_CISLOVANI_PAR", p.Kind},
                                           {"ID_ENT", p.IdEnt}});
        TIdaError e;
        ObjFile = TGrfFile::FreeOpen(ltPar, Session, Db, PlotObj, QString(), 0, QString(), {ooCanCreate}, e);
        // A failure here ends SetUp and skips the test body, but TearDown still runs and must cope
        // with an empty ObjFile.
        ASSERT_TRUE(ObjFile) << IdaErrorToStr(e).toStdString();
        // 11 and 12 small squares; 13 tall: it starts far below the others.
        AddArea(11, 1000, 2000, 1100, 2100);
        AddArea(12, 1200, 2000, 1300, 2100);
        AddArea(13, 500, 3000, 1500, 3050);
        // The selection gets the object file from the layer, not from the fixture, so nothing can
        // be inserted before this line.
        Layers->Par->ObjFile = ObjFile;
        // Creating the selection opens no table yet; it stays closed until the first insertion.
        Sel = tSelectPlotFile::Create();
    }
    // Releases in reverse order: the selection with its table first, then the layer's reference,
    // then the file itself, and the base fixture's store last, while nothing uses it any more.
    void TearDown() override
    {
        Sel.reset();
        Layers->Par->ObjFile.reset();
        if (ObjFile)
            ObjFile->Close();
        ObjFile.reset();
        CadastreStore::TearDown();
    }
    // Stores a rectangular area given in metres. The assertion inside needs a void return type and
    // leaves only this helper, not the caller.
    void AddArea(int32_t Number, double Y1, double X1, double Y2, double X2)
    {
        auto area = NewMapObject<tObjArea>();
        // The identity comes from the selection class's own function, so the file and the look-up
        // by number agree on it.
        area->SetIdt(tSelectPlotFile::PlotIdt(Number));
        // Five points for four corners: the first is repeated to close the ring.
        area->SetElements({{TMapCoordF(Y1, X1), TMapCoordF(Y1, X2), TMapCoordF(Y2, X2), TMapCoordF(Y2, X1),
                            TMapCoordF(Y1, X1)}});
        ASSERT_TRUE(ObjFile->ObjectInsert(area, false)) << ObjFile->GetLastErrorStr().toStdString();
    }
    // Builds a record without the parcel table: the number doubles as the stem, so Rec(11, "P1")
    // carries parcel number 11, not the stored 10. Leaving out Rect gives a zero rectangle, which
    // makes the insertion look for the object's own.
    static tSelectPlotRec Rec(int32_t Number, const char* Iskn, const TMapRectI& Rect = {})
    {
        tSelectPlotRec r;
        r.SelPlot.Number = Number;
        r.SelPlot.ISKNID = QString::fromLatin1(Iskn);
        r.SelPlot.PlotID = tPlotID{Cad, TPlotNumber::Make(uint32_t(Number), 0, 0)};
        r.KindNum = dcPozemkova;
        r.Rect = Rect;
        return r;
    }
    // Collects the object numbers in the order of the walk. The fixture's address travels as the
    // cookie and is checked on each call; StopAfter 0 means no limit.
    QList<int32_t> Walk(const TMapRectF& Rect, int StopAfter = 0)
    {
        QList<int32_t> numbers;
        const TReadResult r = Sel->ReadObjectsRect(
            [&](const IGrfObjectPtr& Obj, void* Cookie, bool& Stop) {
                EXPECT_EQ(Cookie, this);
                EXPECT_EQ(Obj->GetLayerType(), ltPar);
                numbers << Obj->GetIdt().Number;
                // Set after the number is noted, so StopAfter 2 returns two numbers; a walk
                // stopped this way still has to end with lrOK.
                Stop = StopAfter > 0 && numbers.size() >= StopAfter;
            },
            this, Rect);
        EXPECT_EQ(r, lrOK);
        return numbers;
    }
    // A stored (not temporary) table of the selection's layout with rows of
    // these numbers and register identifiers.
    void StoredSelection(const QString& Name, const QList<std::pair<int32_t, const char*>>& Rows,
                         const TidaIndices& Indices = SelectPlotIndices())
    {
        ASSERT_TRUE(Ida->TableCreate(Session, Db, Name, QString(), SelectPlotFields(), Indices,
                                     TidaTableInfo::Make(ftSelect, TVersion::Make(1, 0), SelectPlotRecordSize), false,
                                     QString()))
            << Ida->GetLastErrorText().toStdString();
        // Kind and rectangle are left out, as the tests of stored selections look at numbers and
        // identifiers only.
        for (const auto& [number, iskn] : Rows)
            Insert(Name, {{"Number", number}, {"IsknID", iskn}, {"CadNumber", Cad}, {"Tribe", number}});
    }
    // Reads the selected numbers straight from the table; a closed selection gives an empty list.
    QList<int32_t> Numbers()
    {
        QList<int32_t> n;
        const IidaTablePtr t = Sel->Table();
        if (!t)
            return n;
        // Id is an automatic number, so this index gives the rows in the order they were added.
        t->SetActiveIndex(QStringLiteral("Id"));
        for (bool ok = t->First(); ok; ok = t->Next()) {
            TidaRecordBuffer b(t);
            if (t->RecordRead(b.Data(), false))
                n << b.Get(QStringLiteral("Number")).toInt();
        }
        return n;
    }

    // The map holds this same object, so a test can change the settings or take away the object
    // file after SetUp.
    std::shared_ptr<TParLayers> Layers = std::make_shared<TParLayers>();
    IGrfFilePtr ObjFile;
    tSelectPlotFilePtr Sel;
};

// ---- the limit -----------------------------------------------------------------------------

struct TLimitCase
{
    const char* Name;
    uint32_t Max;
};

void PrintTo(const TLimitCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// The fixture is already a GoogleTest class, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Limits : public SelectPlotFileTest, public testing::WithParamInterface<TLimitCase>
{
};

TEST_P(Limits, TheInsertionPastTheMaximumFailsWithTheLimitText)
{
    Layers->Par->Config->GetSele()->SetMaxSelePlots(GetParam().Max);
    // Numbers from 101 and identifiers from "1" are all different, so the unique indexes refuse
    // nothing and only the limit can. With a maximum of 3, the numbers 101 to 103 go in and 99 is
    // the fourth.
    for (uint32_t i = 1; i <= GetParam().Max; ++i)
        ASSERT_TRUE(Sel->Insert(Rec(int32_t(100 + i), QString::number(i).toLatin1().constData(), Mm(1, 1, 2, 2))))
            << i;
    EXPECT_FALSE(Sel->Insert(Rec(99, "over", Mm(1, 1, 2, 2))));
    EXPECT_EQ(Sel->LastError(), QStringLiteral("Dosaženo max. počtu parcel výběru !"));
    // Reading the limit text uses it up, so a caller who needs it twice must keep a copy.
    EXPECT_EQ(Sel->LastError(), QString()) << "then the table's own (empty) error";
    EXPECT_EQ(Sel->Count(), int(GetParam().Max));
}

INSTANTIATE_TEST_SUITE_P(Cases, Limits, testing::Values(TLimitCase{"Max3", 3}, TLimitCase{"Max10000", 10000}),
                         [](const testing::TestParamInfo<TLimitCase>& I) { return std::string(I.param.Name); });

// ---- insertion -----------------------------------------------------------------------------

TEST_F(SelectPlotFileTest, ARecordKeepsItsRectangleOrTakesItsObjects)
{
    // Object 11 exists with other bounds, yet the rectangle given in the record has to win.
    ASSERT_TRUE(Sel->Insert(Rec(11, "P1", Mm(1, 2, 3, 4))));
    ASSERT_TRUE(Sel->Insert(Rec(12, "P2")));
    // Object 15 is missing, but the insertion still succeeds and stores a zero rectangle.
    ASSERT_TRUE(Sel->Insert(Rec(15, "P5")));
    tSelectPlotRec r;
    ASSERT_TRUE(Sel->ReadRecord(QStringLiteral("P1"), r));
    EXPECT_EQ(r.Rect.P1, TMapCoordI(1000, 2000));
    EXPECT_EQ(r.Rect.P2, TMapCoordI(3000, 4000));
    ASSERT_TRUE(Sel->ReadRecord(QStringLiteral("P2"), r));
    // The object was stored in metres, 1200 and 2000, and the record holds the same corner in
    // millimetres.
    EXPECT_EQ(r.Rect.P1, TMapCoordI(1200000, 2000000));
    EXPECT_EQ(r.Rect.P2, TMapCoordI(1300000, 2100000));
    ASSERT_TRUE(Sel->ReadRecord(QStringLiteral("P5"), r));
    EXPECT_EQ(r.Rect.P1, TMapCoordI(0, 0)) << "no object, no rectangle";
    EXPECT_EQ(r.Rect.P2, TMapCoordI(0, 0));
}

TEST_F(SelectPlotFileTest, ByIdentifierAndByNumberTheParcelTableFillsTheRecord)
{
    // Only the identifier is given: the PAR row supplies object 13, number 20/1 and the kind, and
    // object 13 supplies the rectangle.
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P3")));
    tSelectPlotRec r;
    ASSERT_TRUE(Sel->ReadRecord(QStringLiteral("P3"), r));
    EXPECT_EQ(r.SelPlot.Number, 13);
    EXPECT_EQ(r.SelPlot.PlotID, (tPlotID{Cad, TPlotNumber::Make(20, 1, 0)}));
    EXPECT_EQ(r.KindNum, dcPozemkova);
    EXPECT_EQ(r.Rect.P1, TMapCoordI(500000, 3000000));

    // P1 and P2 share cadastre and number, so the kind alone decides between object 11 and object
    // 12.
    ASSERT_TRUE(Sel->Insert(tPlotID{Cad, TPlotNumber::Make(10, 0, 0)}, dcStavebni));
    ASSERT_TRUE(Sel->ReadRecord(QStringLiteral("P2"), r)) << "the building parcel of number 10";
    EXPECT_EQ(r.SelPlot.Number, 12);
    EXPECT_EQ(r.KindNum, dcStavebni);
    EXPECT_EQ(Sel->Count(), 2);
}

TEST_F(SelectPlotFileTest, AParcelWithoutAnObjectNumberIsNotInsertedAndLeavesNoText)
{
    // The row of P4 is found, but its ID_ENT is 0 and there is no number to select by.
    EXPECT_FALSE(Sel->Insert(QStringLiteral("P4")));
    EXPECT_FALSE(Sel->Insert(tPlotID{Cad, TPlotNumber::Make(30, 0, 0)}, dcPozemkova));
    EXPECT_FALSE(Sel->Insert(QStringLiteral("nowhere")));
    // The refusal shows only in the return value, so a caller cannot tell it from the error text.
    EXPECT_EQ(Sel->LastError(), QString());
    EXPECT_FALSE(Sel->Exists(QStringLiteral("P4")));
}

TEST_F(SelectPlotFileTest, TheSameNumberOrIdentifierTwiceFailsOnTheUniqueIndexes)
{
    ASSERT_TRUE(Sel->Insert(Rec(11, "P1", Mm(1, 1, 2, 2))));
    // Here the number collides and the identifier is new; the next line turns that round, so each
    // unique index is tested alone.
    EXPECT_FALSE(Sel->Insert(Rec(11, "other", Mm(1, 1, 2, 2))));
    EXPECT_FALSE(Sel->Insert(Rec(77, "P1", Mm(1, 1, 2, 2))));
    EXPECT_FALSE(Sel->Insert(QStringLiteral("P1")));
    EXPECT_EQ(Sel->Count(), 1);
}

// ---- look-ups, deletion and closing --------------------------------------------------------

TEST_F(SelectPlotFileTest, ExistsByNumberIdentifierAndParcelNumberOfEitherKind)
{
    EXPECT_FALSE(Sel->Exists(11)) << "a closed selection holds nothing";
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P2"))); // building parcel 10
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P3")));
    EXPECT_TRUE(Sel->Exists(12));
    EXPECT_FALSE(Sel->Exists(11));
    EXPECT_TRUE(Sel->Exists(QStringLiteral("P3")));
    EXPECT_FALSE(Sel->Exists(QStringLiteral("P1")));
    // This look-up takes no kind, so building parcel P2 answers for number 10 although P1 is not
    // selected.
    EXPECT_TRUE(Sel->Exists(tPlotID{Cad, TPlotNumber::Make(10, 0, 0)}));
    EXPECT_TRUE(Sel->Exists(tPlotID{Cad, TPlotNumber::Make(20, 1, 0)}));
    // The subdivision counts: 20/1 is selected, 20 is not.
    EXPECT_FALSE(Sel->Exists(tPlotID{Cad, TPlotNumber::Make(20, 0, 0)}));
    EXPECT_FALSE(Sel->Exists(tPlotID{Cad + 1, TPlotNumber::Make(10, 0, 0)}));
    // Without emptying the selection, P2 would still answer for number 10 and the last check would
    // prove nothing about P1.
    Sel->Clear();
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P1"))); // the land parcel of the same number
    EXPECT_TRUE(Sel->Exists(tPlotID{Cad, TPlotNumber::Make(10, 0, 0)}));
}

TEST_F(SelectPlotFileTest, ChangesWithinOneTickOfTheClockStillGetLaterStamps)
{
    // A stopped clock: every change happens in the same instant.
    TScopedClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P1")));
    const TDateTime inserted = Sel->LastUpdated();
    Sel->Clear();
    const TDateTime cleared = Sel->LastUpdated();
    // Strictly greater, though the clock stands still: a stamp must move past the previous one, or
    // whoever compares stamps would miss the change.
    EXPECT_GT(cleared, inserted);
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P2")));
    EXPECT_GT(Sel->LastUpdated(), cleared);
}

TEST_F(SelectPlotFileTest, DeleteStampsTheTimeAndAnEmptiedSelectionClosesOnCount)
{
    // Every reading of the clock a second later than the one before.
    TScopedClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC), 1000);
    EXPECT_EQ(Sel->TableName(), QString());
    EXPECT_EQ(Sel->DatabaseName(), QString());
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P1")));
    // A copy is needed, since TableName is empty once the selection closes and the old name is
    // looked up below.
    const QString first = Sel->TableName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<Plot\\d{4}>$")).match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(Sel->DatabaseName(), Db);
    EXPECT_EQ(Sel->Table()->GetTableInfo().FileType, ftSelect);
    const TDateTime before = Sel->LastUpdated();
    Sel->Delete(QStringLiteral("nowhere"));
    EXPECT_EQ(Sel->LastUpdated(), before) << "nothing deleted, nothing changed";
    Sel->Delete(QStringLiteral("P1"));
    EXPECT_GT(Sel->LastUpdated(), before);
    // Comes before Count on purpose: the table is empty but still open here, and it is Count that
    // closes it.
    EXPECT_FALSE(Sel->Exists(QStringLiteral("P1")));
    EXPECT_EQ(Sel->Count(), 0);
    EXPECT_EQ(Sel->Table(), nullptr);
    EXPECT_EQ(Sel->TableName(), QString());
    EXPECT_FALSE(Ida->TableExists(Session, Db, first)) << "the in-memory table is gone";
    // A closed selection can be used again: the insertion opens a new table, whose name is checked
    // by pattern only.
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P3")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<Plot\\d{4}>$")).match(Sel->TableName()).hasMatch());
    EXPECT_EQ(Sel->Count(), 1);
}

TEST_F(SelectPlotFileTest, WithoutTheObjectFileTheSelectionStaysClosed)
{
    Layers->Par->ObjFile.reset();
    EXPECT_FALSE(Sel->Insert(Rec(11, "P1", Mm(1, 1, 2, 2))));
    EXPECT_EQ(Sel->Table(), nullptr);
    // Empty answers false for a closed selection, so false does not mean that something is
    // selected; Table tells the two apart.
    EXPECT_FALSE(Sel->Empty());
}

// ---- the walk ------------------------------------------------------------------------------

TEST_F(SelectPlotFileTest, AZeroRectangleWalksEveryParcelInTheOrderOfItsLowerEdge)
{
    for (const char* id : {"P2", "P1", "P3", "P5"})
        ASSERT_TRUE(Sel->Insert(QString::fromLatin1(id)));
    // Lower edges are 500 for 13, 1000 for 11 and 1200 for 12, which differs from the order of
    // insertion. P5 has the zero rectangle and would otherwise come first.
    EXPECT_EQ(Walk({}), (QList<int32_t>{13, 11, 12})) << "P5's object is missing and passed over";
    EXPECT_EQ(Walk({}, 2), (QList<int32_t>{13, 11})) << "Stop ends the walk";
}

TEST_F(SelectPlotFileTest, ARectangleFindsAParcelThatStartsBelowItButReachesIn)
{
    for (const char* id : {"P1", "P2", "P3"})
        ASSERT_TRUE(Sel->Insert(QString::fromLatin1(id)));
    // Y from 1250: 12 lies in it; 13 starts at 500 but reaches 1500, found
    // only because the key range is widened by the widest parcel; 11 ends
    // at 1100.
    const TMapRectF view{TMapCoordF(1250, 1900), TMapCoordF(1400, 3100)};
    // The widest parcel, 13, spans 1000 in Y, so the keys are read from 250 instead of 1250. That
    // lets in 13 at 500 but also 11 at 1000, which the filter then drops because it ends at 1100.
    EXPECT_EQ(Walk(view), (QList<int32_t>{13, 12}));
    // The range and the filter are off again: the table shows every parcel.
    const IidaTablePtr t = Sel->Table();
    EXPECT_FALSE(t->GetFiltered());
    EXPECT_EQ(t->GetFilterCount(), 0);
    EXPECT_EQ(t->GetRecordCount(), 3);
    // In Y this view meets both 11 and 13; only X, from 5000 on, rules them out. The count after
    // it shows that a walk without a hit also takes its range and filter off.
    EXPECT_EQ(Walk({TMapCoordF(1000, 5000), TMapCoordF(1100, 6000)}), QList<int32_t>());
    EXPECT_EQ(t->GetRecordCount(), 3);
}

// ---- stored selections ---------------------------------------------------------------------

TEST_F(SelectPlotFileTest, AssignReplacesTheSelectionByAStoredOne)
{
    // The engine refuses a double quote in a stored name; an apostrophe and
    // a blank still have to reach the statement as one name.
    const QString stored = QStringLiteral("Výběr 'A'");
    StoredSelection(stored, {{12, "P2"}, {13, "P3"}});
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P1")));
    ASSERT_TRUE(Sel->Assign(stored)) << Sel->LastError().toStdString();
    // P1 is gone: the stored rows replace the selection and are not added to it.
    EXPECT_EQ(Numbers(), (QList<int32_t>{12, 13}));
}

TEST_F(SelectPlotFileTest, AnAssignThatCannotCopyLeavesTheSelectionAsItWas)
{
    // No unique index: the stored table may hold a number twice, the
    // selection may not.
    TidaIndices loose{SelectPlotIndices()[1]};
    // Entry 1 of the list is the plain Id index, so this table accepts 12 twice.
    StoredSelection(QStringLiteral("Loose"), {{12, "P2"}, {12, "P2b"}}, loose);
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P1")));
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P3")));
    // The second row with 12 breaks the unique Number index during the copy. The removal of the
    // old rows must be undone with it, or 11 and 13 would be lost.
    EXPECT_FALSE(Sel->Assign(QStringLiteral("Loose")));
    EXPECT_FALSE(Sel->LastError().isEmpty());
    EXPECT_EQ(Numbers(), (QList<int32_t>{11, 13}));
    EXPECT_FALSE(Sel->Assign(QStringLiteral("No such table")));
    EXPECT_EQ(Numbers(), (QList<int32_t>{11, 13}));
}

TEST_F(SelectPlotFileTest, IntegrationAddsOnlyParcelsNotYetSelected)
{
    StoredSelection(QStringLiteral("More"), {{11, "P1"}, {12, "P2"}});
    EXPECT_FALSE(Sel->Integration(QStringLiteral("More"))) << "a closed selection";
    ASSERT_TRUE(Sel->Insert(QStringLiteral("P1")));
    // 11 is in both tables and has to be passed over; copying it would fail on the unique index.
    // Only 12 is added, which makes two.
    ASSERT_TRUE(Sel->Integration(QStringLiteral("More"))) << Sel->LastError().toStdString();
    EXPECT_EQ(Sel->Count(), 2);
    EXPECT_TRUE(Sel->Exists(12));
}

TEST_F(SelectPlotFileTest, IntersectionKeepsTheCommonParcelsAndReturnsThoseThatLeft)
{
    StoredSelection(QStringLiteral("Common"), {{12, "P2"}});
    StoredSelection(QStringLiteral("Jiný; výběr"), {{99, "none"}});
    for (const char* id : {"P3", "P2", "P1"})
        ASSERT_TRUE(Sel->Insert(QString::fromLatin1(id)));
    // Filled beforehand to show that the call replaces the list and does not append to it.
    QList<int32_t> left{1, 2};
    ASSERT_TRUE(Sel->Intersection(QStringLiteral("Common"), left)) << Sel->LastError().toStdString();
    // The order of the returned numbers is not part of the contract, so they are sorted before
    // comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (QList<int32_t>{11, 13}));
    EXPECT_EQ(Sel->Count(), 1);
    // The semicolon and the blank have to reach the statement as part of one name. A result
    // without parcels still counts as success, with 12 reported as having left.
    ASSERT_TRUE(Sel->Intersection(QStringLiteral("Jiný; výběr"), left));
    EXPECT_EQ(left, (QList<int32_t>{12}));
    EXPECT_EQ(Sel->Count(), 0);
    // The failing call must clear the list too: it still held 12 from the call before.
    EXPECT_FALSE(Sel->Intersection(QStringLiteral("Common"), left)) << "closed by the count";
    EXPECT_TRUE(left.isEmpty());
}

} // namespace selectplotfiletest
