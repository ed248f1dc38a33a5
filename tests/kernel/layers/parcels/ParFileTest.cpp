// The parcel-number list "Plot_Lst" on a real store: the two ways of
// reaching it, its record operations, and the read of the labels within a
// map rectangle with progress, interruption and the clean-up of its range
// and filter on every path.
#include "CadastreFixture.h"
#include "kernel/forms/cfg/Progress.h"
#include "support/LogCapture.h"

#include <functional>
#include <ostream>
#include <stdexcept>

// Tests reach a parcel list through TParFile::Attach or TParFile::Open and judge the IPARFile they
// get by its return values, its record count and the captured log. The fixtures rebuild their
// table in SetUp, so a test may change or empty the list without touching the next one. Single
// record operations run as a table of cases over a three-record list. The rectangle reads use a
// list of labels with known millimetre positions, so the expected numbers can be worked out by
// hand. After a read they also check that no range, filter or progress run is left behind.
inline void PrintTo(const tPlotRec& R, std::ostream* os)
{
    *os << R.PlotID.CadNumber << ":" << R.PlotID.PlotNumber.ToString().toStdString() << " "
        << R.ISKN_ID.toStdString() << " at " << R.Point.Y << "/" << R.Point.X;
}

namespace parfiletest {

namespace {

using ParList = CadastreStore;

TEST_F(ParList, AttachKnowsAtOnceWhetherTheTableExists)
{
    // Attach returns an object even when the table is missing, so a caller has to ask
    // GetTableExists rather than test the pointer. The answer is taken from a fresh Attach once
    // the table has been made.
    const IPARFilePtr missing = TParFile::Attach(Db, PlotLstTableName);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->GetTableExists());
    MakePlotLst({PlotRec(600001, 1, 0, 0, "11", 1000, 2000)});
    const IPARFilePtr f = TParFile::Attach(Db, PlotLstTableName);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->GetTableExists());
    EXPECT_EQ(f->RecordCount(), 1);
    EXPECT_EQ(f->RecordSize(), PlotLstRecordSize);
}

TEST_F(ParList, OpenOfAMissingTableGivesTheDatabaseLayersError)
{
    // Unlike Attach, Open returns null for a missing table. The number must differ from the
    // general idaError, which Open uses when Map or its Ida is absent, so callers can tell the two
    // apart. The same variable goes into the second Open, which has to set it back to idaNone.
    TIdaError e;
    EXPECT_FALSE(TParFile::Open(Db, PlotLstTableName, e, TParFile::AttachOptions()));
    EXPECT_NE(e.Number, idaNone);
    EXPECT_NE(e.Number, idaError);
    MakePlotLst({});
    EXPECT_TRUE(TParFile::Open(Db, PlotLstTableName, e, TParFile::AttachOptions()));
    EXPECT_EQ(e.Number, idaNone);
}

TEST_F(ParList, WithoutTheRegistryNothingIsReachedAndTheLogSaysWhy)
{
    // The capture starts before Map is dropped, and the exact list compared below also proves that
    // each call logs one line and no more.
    karbo::test::LogCapture log;
    Map.reset();
    TIdaError e;
    EXPECT_FALSE(TParFile::Attach(Db, PlotLstTableName));
    EXPECT_FALSE(TParFile::Open(Db, PlotLstTableName, e, {}));
    EXPECT_EQ(e.Number, idaError);
    EXPECT_EQ(log.Lines(), QStringList({"TParFile.Attach: není naalokováno globální rozhraní Map!",
                                        "TParFile.Open: není naalokováno globální rozhraní Map!"}));
}

TEST_F(ParList, WithoutTheDatabaseManagerTheLogSaysWhy)
{
    karbo::test::LogCapture log;
    // Map itself stays, so the calls pass the check for the registry and stop at the next one,
    // with a different message.
    Map->SetIda(nullptr);
    TIdaError e;
    EXPECT_FALSE(TParFile::Attach(Db, PlotLstTableName));
    EXPECT_FALSE(TParFile::Open(Db, PlotLstTableName, e, {}));
    EXPECT_EQ(e.Number, idaError);
    EXPECT_EQ(log.Lines(), QStringList({"TParFile.Attach: není naalokováno rozhraní Map.Ida!",
                                        "TParFile.Open: není naalokováno rozhraní Map.Ida!"}));
}

// Three parcels, two of which share an identifier.
class ParListOps : public CadastreStore
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the list is made in the store it prepares.
        CadastreStore::SetUp();
        MakePlotLst({PlotRec(600001, 10, 0, 0, "A", 100, 100), PlotRec(600001, 11, 2, 0, "B", 200, 200),
                     PlotRec(600002, 10, 0, 0, "B", 300, 300)});
        File = TParFile::Attach(Db, PlotLstTableName);
        ASSERT_TRUE(File);
    }
    static tPlotID Key(int32_t Cad, uint32_t Tribe, uint16_t Sap = 0, uint8_t Part = 0)
    {
        return tPlotID{Cad, TPlotNumber::Make(Tribe, Sap, Part)};
    }
    IPARFilePtr File;
};

TEST_F(ParListOps, EveryFieldRoundTrips)
{
    // The values are picked to expose a narrowed or skipped field: 4000000000 does not fit a
    // signed 32-bit number, and 1.25 is exact in binary, so the comparison of whole records needs
    // no tolerance.
    tPlotRec r = PlotRec(600003, 77, 3, 1, "X77", 4000000000u, 123456789);
    r.CharAscent = 2500;
    r.Rotation = 1.25f;
    r.FontStyle = 3;
    r.FontType = ftCourier;
    r.Justify = TJustification{jhCenter, jvBottom};
    ASSERT_TRUE(File->RecordWrite(r));
    tPlotRec back;
    ASSERT_TRUE(File->RecordRead(r.PlotID, back));
    EXPECT_EQ(back, r);
}

struct OpCase
{
    const char* Name;
    // May chain several calls with &&, so one false answer anywhere makes the whole case false.
    std::function<bool(IPARFile&)> Op;
    bool Result;
    // Records left afterwards, out of the three that SetUp writes.
    int CountAfter;
};
// Must stand in the same namespace as OpCase, since googletest finds it by argument-dependent
// lookup.
void PrintTo(const OpCase& c, std::ostream* os) { *os << c.Name; }
class ParListOp : public ParListOps, public testing::WithParamInterface<OpCase>
{
};
TEST_P(ParListOp, AnswersAndLeavesTheCount)
{
    // The operation has to run before the count is taken, as the count is what shows whether it
    // added, replaced or removed a record.
    EXPECT_EQ(GetParam().Op(*File), GetParam().Result);
    EXPECT_EQ(File->RecordCount(), GetParam().CountAfter);
}

// A free function because the lambdas in the table have no fixture whose Key they could call.
tPlotID K(int32_t Cad, uint32_t Tribe, uint16_t Sap = 0) { return tPlotID{Cad, TPlotNumber::Make(Tribe, Sap, 0)}; }

// Keys compare area, number and its second part together: tribe 11 is stored only with 2 as second
// part, so K(600001, 11) finds nothing while K(600001, 11, 2) does. Likewise tribe 10 exists in
// two areas as two separate records.
const OpCase OpCases[] = {
    {"ReadByKey", [](IPARFile& f) { tPlotRec r; return f.RecordRead(K(600001, 11, 2), r) && r.ISKN_ID == "B"; },
     true, 3},
    {"ReadUnknownKey", [](IPARFile& f) { tPlotRec r; return f.RecordRead(K(600001, 11), r); }, false, 3},
    {"ReadByIdentifier", [](IPARFile& f) { tPlotRec r; return f.RecordRead(QStringLiteral("A"), r) &&
                                                             r.PlotID == K(600001, 10); }, true, 3},
    {"ReadUnknownIdentifier", [](IPARFile& f) { tPlotRec r; return f.RecordRead(QStringLiteral("Z"), r); }, false, 3},
    {"ReadCurrentAfterFirst", [](IPARFile& f) { tPlotRec r; return f.First() && f.RecordRead(r) &&
                                                                  r.PlotID == K(600001, 10); }, true, 3},
    {"ReadCurrentAfterNext", [](IPARFile& f) { tPlotRec r; return f.First() && f.Next() && f.RecordRead(r) &&
                                                                 r.PlotID == K(600001, 11, 2); }, true, 3},
    {"WriteNewKeyAdds", [](IPARFile& f) { return f.RecordWrite(PlotRec(600001, 12, 0, 0, "C", 1, 1)); }, true, 4},
    {"WriteExistingKeyReplaces",
     [](IPARFile& f) {
         // The key is already listed, so the count stays 3. The last term checks that the old
         // identifier "A" no longer leads to the record after it became "A2".
         tPlotRec r;
         return f.RecordWrite(PlotRec(600001, 10, 0, 0, "A2", 5, 6)) && f.RecordRead(K(600001, 10), r) &&
                r.ISKN_ID == "A2" && r.Point.Y == 5 && !f.RecordRead(QStringLiteral("A"), r);
     },
     true, 3},
    {"DeleteByKey", [](IPARFile& f) { return f.RecordDelete(K(600001, 10)) && !f.RecordExist(K(600001, 10)); }, true,
     2},
    {"DeleteUnknownKey", [](IPARFile& f) { return f.RecordDelete(K(600009, 10)); }, false, 3},
    {"DeleteByIdentifierOnlyTheFirst",
     [](IPARFile& f) {
         // "B" belongs to 600001/11/2 and to 600002/10. One delete removes the former, and the
         // read by the same identifier then has to find the latter, leaving two records.
         tPlotRec r;
         return f.RecordDelete(QStringLiteral("B")) && f.RecordRead(QStringLiteral("B"), r) &&
                r.PlotID == K(600002, 10);
     },
     true, 2},
    {"DeleteUnknownIdentifier", [](IPARFile& f) { return f.RecordDelete(QStringLiteral("Z")); }, false, 3},
    {"Exist", [](IPARFile& f) { return f.RecordExist(K(600002, 10)); }, true, 3},
    {"ExistOtherArea", [](IPARFile& f) { return f.RecordExist(K(600003, 10)); }, false, 3},
    {"IdentifierOfKey", [](IPARFile& f) { return f.GetISKNID(K(600002, 10)) == "B"; }, true, 3},
    {"IdentifierOfUnlistedKeyIsEmpty", [](IPARFile& f) { return f.GetISKNID(K(600002, 11)).isEmpty(); }, true, 3},
    {"Clear", [](IPARFile& f) { return f.Clear(); }, true, 0},
};
// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ParListOp, testing::ValuesIn(OpCases),
                         [](const testing::TestParamInfo<OpCase>& i) { return std::string(i.param.Name); });

TEST_F(ParListOps, AnUnopenableTableAnswersFalseOrEmpty)
{
    // The object is valid although its table is not there, so every operation has to fail by its
    // return value. The rectangle read answers lrError here, not the lrOK it gives for a range
    // without labels.
    const IPARFilePtr f = TParFile::Attach(Db, QStringLiteral("Plot_None"));
    ASSERT_TRUE(f);
    tPlotRec r;
    EXPECT_FALSE(f->RecordRead(Key(600001, 10), r));
    EXPECT_FALSE(f->RecordWrite(r));
    EXPECT_FALSE(f->First());
    EXPECT_FALSE(f->Next());
    EXPECT_FALSE(f->Clear());
    EXPECT_EQ(f->GetISKNID(Key(600001, 10)), QString());
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), TMapRectF{{0, 0}, {1, 1}}, [](void*) {}), lrError);
}

// A list whose stored fields differ from the program's (the last one
// missing, one of another type) opened without the checks of the open: its
// records are neither read nor written by position, and the log says why.
struct DifferentListCase
{
    const char* Name;
    const char* Field; // the field changed
    bool Dropped;      // dropped, or made a text field
};
void PrintTo(const DifferentListCase& c, std::ostream* os) { *os << c.Name; }

class ParListDifferent : public CadastreStore, public testing::WithParamInterface<DifferentListCase>
{};

TEST_P(ParListDifferent, AnswersFalseWithAMessage)
{
    // Copies the regular field list except for the one named by the case, which is left out or
    // replaced in its place.
    TidaFields fields;
    for (const TidaField& f : PlotLstFields()) {
        if (f.Name != QLatin1String(GetParam().Field)) {
            fields << f;
        } else if (!GetParam().Dropped) {
            // Name and position stay the same; only type and size change, so a check by name alone
            // would not notice.
            TidaField text = f;
            text.DataType = idaAnsiString;
            text.DataSize = 10;
            fields << text;
        }
    }
    ASSERT_TRUE(Ida->TableCreate(StoreSession, StoreDb, PlotLstTableName, QString(), fields, PlotLstIndices(),
                                 TParFile::TableInfo(), false, QString()))
        << Ida->GetLastErrorText().toStdString();
    {
        // The record is added through the database layer, because the list object refuses to write
        // to such a table. Only fields that no case alters are set, and the table is closed before
        // the list opens it.
        IidaTablePtr t = Ida->TableOpen(StoreSession, StoreDb, PlotLstTableName, QString());
        ASSERT_TRUE(t);
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("CadNumber"), 600001u);
        rec.Set(QStringLiteral("Tribe"), 10u);
        rec.Set(QStringLiteral("ISKN_ID"), QStringLiteral("A"));
        ASSERT_TRUE(t->RecordAdd(rec.Data()));
        t->Close();
    }
    // Started after the preparation, so that the first line comes from the list object.
    karbo::test::LogCapture log;
    TIdaError e;
    // Empty options leave out the checks of the open, so it succeeds and the refusal has to come
    // from the record operations.
    const IPARFilePtr f = TParFile::Open(Db, PlotLstTableName, e, {});
    ASSERT_TRUE(f) << IdaErrorToStr(e).toStdString();
    tPlotRec r;
    EXPECT_FALSE(f->RecordRead(tPlotID{600001, TPlotNumber::Make(10, 0, 0)}, r));
    EXPECT_FALSE(f->RecordRead(QStringLiteral("A"), r));
    EXPECT_FALSE(f->RecordWrite(PlotRec(600001, 11, 0, 0, "B", 1, 1)));
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), TMapRectF{{0, 0}, {1000, 1000}}, [](void*) {}), lrError);
    // Counting does not depend on the field layout, and the 1 also shows that the refused write
    // added nothing.
    EXPECT_EQ(f->RecordCount(), 1);
    ASSERT_FALSE(log.Lines().isEmpty());
    EXPECT_TRUE(log.Lines().first().contains(QStringLiteral("nemá pole seznamu parcelních čísel")))
        << log.Lines().first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ParListDifferent,
                         testing::Values(DifferentListCase{"LastFieldMissing", "Justify", true},
                                         DifferentListCase{"MiddleFieldMissing", "Rotation", true},
                                         DifferentListCase{"NumberStoredAsText", "CharAscent", false}),
                         testing::PrintToStringParamName());

// ---------------------------------------------------------------- rectangle read

// Labels on a grid of metres: (Y, X) = (100 + i, 200 + j) m, i and j 0 to 4.
class ParListArea : public CadastreStore
{
protected:
    void SetUp() override
    {
        CadastreStore::SetUp();
        QList<tPlotRec> recs;
        int n = 0;
        // The label at (i, j) gets number 5 * i + j + 1, for instance 7 at 101/201 m. Positions
        // are stored in millimetres, while the rectangles are given in metres.
        for (uint32_t i = 0; i < 5; ++i)
            for (uint32_t j = 0; j < 5; ++j, ++n)
                recs << PlotRec(600001, uint32_t(n + 1), 0, 0, "", (100 + i) * 1000, (200 + j) * 1000);
        // One at the grid's origin.
        recs << PlotRec(600001, 999, 0, 0, "", 0, 0);
        MakePlotLst(recs);
        File = TParFile::Attach(Db, PlotLstTableName);
        ASSERT_TRUE(File);
    }
    // The numbers read, in the order they came.
    QList<uint32_t> Read(const TMapRectF& Rect, TReadResult Expected = lrOK, TProgressMode Mode = pmNone)
    {
        // The order is that of the read and not promised, so tests expecting several numbers sort
        // first. The record is used only during the call; just its number is kept.
        QList<uint32_t> got;
        EXPECT_EQ(File->ReadRecords(Mode, QStringLiteral("Parcely"), Rect,
                                    [&](void* Rec) { got << static_cast<tPlotRec*>(Rec)->PlotID.PlotNumber.Tribe; }),
                  Expected);
        return got;
    }
    void ExpectNoRangeNoFilter()
    {
        // The 25 grid labels and the one at the origin. A range still set would show as a smaller
        // count.
        EXPECT_EQ(File->RecordCount(), 26);
        EXPECT_EQ(File->GetDataSource()->GetFilterCount(), 0);
    }
    IPARFilePtr File;
};

TEST_F(ParListArea, LabelsOnTheRoundedBorderAreRead)
{
    // Y 101..102 m, X 201..202 m with fractions below half a millimetre.
    QList<uint32_t> got = Read(TMapRectF{{101.0004, 201.0004}, {101.9994, 202.0004}});
    std::sort(got.begin(), got.end());
    // Y 101 m, X 201 and 202 m: numbers 7 and 8; Y 102 m lies beyond the
    // bound 101999 mm.
    EXPECT_EQ(got, QList<uint32_t>({7, 8}));
    // Y 100999.6 to 102000.4 mm rounds to 101000..102000, and X 200999.6 to 201000.4 mm to 201000
    // alone, which leaves the labels 5 + 1 + 1 = 7 and 10 + 1 + 1 = 12.
    got = Read(TMapRectF{{100.9996, 200.9996}, {102.0004, 201.0004}});
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, QList<uint32_t>({7, 12}));
    // 101999.6 mm rounds up to the labels at 102 m.
    got = Read(TMapRectF{{101.9996, 201.0}, {101.9996, 201.0}});
    EXPECT_EQ(got, QList<uint32_t>({12}));
    ExpectNoRangeNoFilter();
}

TEST_F(ParListArea, TheCornerRoundsHalfAMillimetreToEven)
{
    EXPECT_EQ(TParFile::CoordBound(0.0005), 0u);   // 0.5 mm to 0
    EXPECT_EQ(TParFile::CoordBound(0.0015), 2u);   // 1.5 mm to 2
    EXPECT_EQ(TParFile::CoordBound(101.0), 101000u);
    // Bounds outside the unsigned 32-bit range are clamped: -5000 mm becomes 0, and 5000000000 mm
    // below becomes 4294967295. Converting such values directly would be undefined in C++.
    EXPECT_EQ(TParFile::CoordBound(-5.0), 0u);
    EXPECT_EQ(TParFile::CoordBound(4294967.295), 4294967295u);
    EXPECT_EQ(TParFile::CoordBound(5000000.0), 4294967295u);
}

TEST_F(ParListArea, AnEmptyRangeIsOkWithoutACall)
{
    // First a rectangle beyond the grid, then one whose lower Y of 103 m exceeds its upper of 101
    // m. Both count as empty and still return lrOK.
    EXPECT_TRUE(Read(TMapRectF{{150, 150}, {160, 160}}).isEmpty());
    EXPECT_TRUE(Read(TMapRectF{{103, 200}, {101, 204}}).isEmpty());
    ExpectNoRangeNoFilter();
}

TEST_F(ParListArea, ARectanglePartlyBelowTheOriginReadsWhatLiesInside)
{
    // The lower corner is clamped to 0/0 and the upper is 100500/200500 mm, so only the origin
    // label and number 1 at 100/200 m fit.
    QList<uint32_t> got = Read(TMapRectF{{-50, -50}, {100.5, 200.5}});
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, QList<uint32_t>({1, 999}));
    ExpectNoRangeNoFilter();
}

TEST_F(ParListArea, TheAngleIsIgnored)
{
    // The rectangle is a line at Y 100 m, holding numbers 1 to 5; the third member, 0.7, must not
    // turn it away from them.
    TMapRectF r{{100, 200}, {100, 204}, 0.7f};
    QList<uint32_t> got = Read(r);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, QList<uint32_t>({1, 2, 3, 4, 5}));
}

TEST_F(ParListArea, AnInterruptAfterTheThirdRecordAborts)
{
    // All 25 grid labels match, so stopping at 3 shows that the interrupt is noticed before the
    // next record is handed over.
    int calls = 0;
    const TReadResult r = File->ReadRecords(pmNone, QString(), TMapRectF{{100, 200}, {104, 204}}, [&](void*) {
        if (++calls == 3)
            ProgressInterrupt();
    });
    EXPECT_EQ(r, lrAbort);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ProgressDepth(), 0);
    ExpectNoRangeNoFilter();
}

TEST_F(ParListArea, AnExceptionOfTheCallerLeavesNoRangeFilterOrRun)
{
    // The exception must reach the caller unchanged, with the clean-up done while it passes
    // through ReadRecords.
    EXPECT_THROW(File->ReadRecords(pmNone, QString(), TMapRectF{{100, 200}, {104, 204}},
                                   [](void*) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_EQ(ProgressDepth(), 0);
    ExpectNoRangeNoFilter();
}

TEST_F(ParListArea, MoreThanABatchIsReadWhole)
{
    QList<tPlotRec> recs;
    // One label per millimetre, Y 500000 to 502499 at X 600000, all inside the rectangle of 500 to
    // 503 m.
    for (uint32_t i = 0; i < 2500; ++i)
        recs << PlotRec(600005, i + 1, 0, 0, "", 500000 + i, 600000);
    // A fatal assertion inside a helper ends only the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(MakePlotLst(recs, QStringLiteral("Plot_Big")));
    const IPARFilePtr big = TParFile::Attach(Db, QStringLiteral("Plot_Big"));
    int calls = 0;
    EXPECT_EQ(big->ReadRecords(pmNone, QString(), TMapRectF{{500, 600}, {503, 600}}, [&](void*) { ++calls; }), lrOK);
    EXPECT_EQ(calls, 2500);
}

TEST_F(ParListArea, ARangeThatCannotBeSetIsAnError)
{
    TidaIndices withoutY = PlotLstIndices();
    // Relies on the Y index being the last in the list, which the IndexIndex check below confirms.
    withoutY.removeLast();
    ASSERT_NO_FATAL_FAILURE(MakePlotLst({PlotRec(600001, 1, 0, 0, "", 1000, 1000)}, QStringLiteral("Plot_NoY"),
                                        withoutY));
    TIdaError e;
    const IPARFilePtr f = TParFile::Open(Db, QStringLiteral("Plot_NoY"), e, {ooTestType});
    ASSERT_TRUE(f) << IdaErrorToStr(e).toStdString();
    ASSERT_LT(f->GetDataSource()->IndexIndex(QStringLiteral("Y")), 0);
    int calls = 0;
    // The label at 1/1 m lies inside the rectangle, so the missing call comes from the failed
    // range and not from an empty result.
    EXPECT_EQ(f->ReadRecords(pmNone, QString(), TMapRectF{{0, 0}, {2, 2}}, [&](void*) { ++calls; }), lrError);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(f->RecordCount(), 1);
    EXPECT_EQ(f->GetDataSource()->GetFilterCount(), 0);
}

} // namespace

} // namespace parfiletest
