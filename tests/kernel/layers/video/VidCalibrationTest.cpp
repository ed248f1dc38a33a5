// A video's calibration in its stored forms: the blob of a video record,
// the document stream, the calibration table beside the video and the
// older frame table, on real store files.
#include "VideoFixture.h"

#include "kernel/ida/IdaNxDriver.h"
#include "kernel/layers/video/VidCalibration.h"

#include <QDir>
#include <QFileInfo>

namespace {

using CalibrationTables = VideoStore;

// Wraps the bytes in a memory stream, the form in which the calibration readers take a stored
// blob.
IStreamPtr Stream(const QByteArray& Data) { return std::make_shared<TMemoryIStream>(Data); }

class CalibrationStore : public VideoStore
{
protected:
    void SetUp() override
    {
        VideoStore::SetUp();
        // The tests add the local session themselves, while the frame table's session is left out
        // because opening the frame table makes it. A failed assertion here ends the setup, and
        // the test body does not run.
        ASSERT_TRUE(AddEngineSession(*Ida, CalibrationLocalSession));
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed open
    // therefore comes back as a null pointer, and callers must test it before use.
    ICalibrationFilePtr OpenNx(bool RO = false)
    {
        TIdaError e;
        ICalibrationFilePtr f = TCalibrationFile::Open(CalibrationLocalSession, Folder.path(), Name, RO, e);
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }
    ICalibrationFileFFDPtr OpenFF()
    {
        TIdaError e;
        ICalibrationFileFFDPtr f = TCalibrationFileFFD::Open(CalibrationFFSession, Folder.path(), Name, e);
        EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
        return f;
    }
    // The framework builds a new fixture object for each test, so every test gets its own folder
    // and no store file is shared between them.
    karbo::test::TempDir Folder;
    const QString Name = QStringLiteral("ab0000012300000456201905");
};

} // namespace

TEST(CalibrationBlob, ReadsWholePointsOnly)
{
    // A point is two doubles, 16 bytes: 40 bytes give two points, and the last 8 are dropped.
    QByteArray forty(40, '\0');
    TCalibrationRecs recs{{9, 9}};
    CalibrationRecsFromBlob(Stream(forty), recs);
    EXPECT_EQ(recs.size(), 2);
    // One byte short of a point gives none, and the points from the previous read must not stay in
    // the list.
    CalibrationRecsFromBlob(Stream(QByteArray(15, '\1')), recs);
    EXPECT_TRUE(recs.isEmpty());
    // The list is filled again so that the null stream is seen to clear it, not just to leave it
    // empty.
    recs = {{1, 1}};
    CalibrationRecsFromBlob(nullptr, recs);
    EXPECT_TRUE(recs.isEmpty());
}

TEST(CalibrationBlob, WriterGivesLittleEndianDoublesAndNoStreamForNothing)
{
    IStreamPtr s;
    ASSERT_TRUE(CalibrationRecsToBlob({{1.0, 2.0}, {-0.5, 0}}, s));
    ASSERT_TRUE(s);
    // The buffer is larger than the 32 bytes expected, so any surplus written after the two points
    // would show in the comparison.
    QByteArray bytes(64, '\0');
    s->Seek(0, IStream::STREAM_SEEK_SET);
    bytes.resize(qsizetype(s->Read(bytes.data(), bytes.size())));
    EXPECT_EQ(bytes.toHex(), QByteArray("000000000000f03f"
                                        "0000000000000040"
                                        "000000000000e0bf"
                                        "0000000000000000"));
    TCalibrationRecs back;
    // The stream stands at its end after the read above, so this passes only if the reader goes
    // back to the start itself.
    CalibrationRecsFromBlob(s, back);
    EXPECT_TRUE(CalibrationRecsEqual(back, {{1.0, 2.0}, {-0.5, 0}}));
    // The variable still holds the earlier stream. An empty list is a success that resets it, so a
    // null stream means no calibration.
    ASSERT_TRUE(CalibrationRecsToBlob({}, s));
    EXPECT_FALSE(s);
}

TEST(CalibrationDocument, OneByteGivesItsDirectionAndNoPoints)
{
    // Both outputs start with values the call must change: the direction goes from 0 to 1 and the
    // old point disappears.
    int kind = 0;
    TCalibrationRecs recs{{1, 1}};
    CalibrationRecsFromStream(Stream(QByteArray(1, '\1')), kind, recs);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(recs.isEmpty());
}

TEST(CalibrationArrays, UniqueKeepsFirstsAndEqualComparesBytes)
{
    TCalibrationRecs recs{{10, 1}, {20, 2}, {10, 1}};
    CalibrationRecsUnique(recs);
    EXPECT_TRUE(CalibrationRecsEqual(recs, {{10, 1}, {20, 2}}));
    // The two zeros compare equal as numbers but differ in the sign bit, so a comparison by bytes
    // tells them apart. For the same reason both zeros below survive the removal of repeats.
    EXPECT_FALSE(CalibrationRecsEqual({{0.0, 1}}, {{-0.0, 1}}));
    EXPECT_FALSE(CalibrationRecsEqual({{0, 1}}, {{0, 1}, {0, 1}}));
    TCalibrationRecs zeros{{0.0, 0}, {-0.0, 0}};
    CalibrationRecsUnique(zeros);
    EXPECT_EQ(zeros.size(), 2);
}

// One conversion case. The input holds position and time, the output frame and position, so the
// two values change places.
struct TFfdCase
{
    const char* Name;
    double Rate;
    TCalibrationRecs In;
    TCalibrationRecFFDs Out;
};

// The test framework finds this by the argument's type and prints the case by name in a failure
// message.
void PrintTo(const TFfdCase& C, std::ostream* os) { *os << C.Name; }

class CalibrationToFrames : public testing::TestWithParam<TFfdCase>
{
};

TEST_P(CalibrationToFrames, RoundHalvesToEvenAndMoveCollisions)
{
    EXPECT_EQ(CalibrationRecsToFFD(GetParam().In, GetParam().Rate), GetParam().Out);
}

// At 25 a second, time 0.01 is frame 0.25, rounded to the taken frame 0, and moves to 1. At 20,
// times 0.125 and 0.375 give 2.5 and 7.5, rounded to 2 and 8. In the last case the third point
// moves from 0 to 1, which the first already holds, and a single pass leaves that repeat.
INSTANTIATE_TEST_SUITE_P(
    Rates, CalibrationToFrames,
    testing::Values(TFfdCase{"fps25_same_frame", 25, {{0, 0}, {0.4, 0.01}}, {{0, 0}, {1, 0}}},
                    TFfdCase{"fps20_halves", 20, {{2.5, 0.125}, {3.5, 0.375}}, {{2, 2}, {8, 4}}},
                    TFfdCase{"single_pass_leaves", 1, {{0, 1}, {0, 0}, {0, 0}}, {{1, 0}, {0, 0}, {1, 0}}}),
    [](const testing::TestParamInfo<TFfdCase>& I) { return std::string(I.param.Name); });

TEST_F(CalibrationStore, TableKeepsIndexOrderAndRefusesARepeatedPoint)
{
    const ICalibrationFilePtr f = OpenNx();
    ASSERT_TRUE(f);
    // The key is both values together: the two points at 10 are accepted, and reading sorts by the
    // first value, then the second.
    EXPECT_TRUE(f->RecordsAdd({{20, 2}, {10, 1.5}, {10, 1}}));
    EXPECT_FALSE(f->RecordAdd({10, 1}));
    EXPECT_TRUE(f->RecordExist({10, 1.5}));
    // Both numbers occur in the table, but not in one point.
    EXPECT_FALSE(f->RecordExist({10, 2}));
    TCalibrationRecs recs;
    ASSERT_TRUE(f->RecordsRead(recs));
    EXPECT_TRUE(CalibrationRecsEqual(recs, {{10, 1}, {10, 1.5}, {20, 2}}));
    EXPECT_TRUE(f->RecordDelete(TCalibrationRec{10, 1.5}));
    EXPECT_FALSE(f->RecordDelete(TCalibrationRec{10, 1.5}));
    ASSERT_TRUE(f->RecordsRead(recs));
    EXPECT_EQ(recs.size(), 2);
    EXPECT_TRUE(f->Clear());
    ASSERT_TRUE(f->RecordsRead(recs));
    EXPECT_TRUE(recs.isEmpty());
    // The folder is the database, the video's name the table.
    EXPECT_TRUE(Ida->TableExists(CalibrationLocalSession, Folder.path(), Name));
}

TEST_F(CalibrationStore, VideoParamOnlyWhenEveryPointCame)
{
    const auto f = std::dynamic_pointer_cast<TCalibrationFile>(OpenNx());
    ASSERT_TRUE(f);
    double length = 0, duration = 0;
    EXPECT_FALSE(f->RecordsAdd({{1, 1}, {1, 1}}, 150.5, 60.25));
    EXPECT_FALSE(f->ReadVideoParam(length, duration));
    // Empties the table so that nothing left by the refused add can collide with the points that
    // follow.
    ASSERT_TRUE(f->Clear());
    EXPECT_TRUE(f->RecordsAdd({{1, 1}, {2, 2}}, 150.5, 60.25));
    ASSERT_TRUE(f->ReadVideoParam(length, duration));
    EXPECT_EQ(length, 150.5);
    EXPECT_EQ(duration, 60.25);
}

TEST_F(CalibrationStore, ReadOnlyOpenRefusesWrites)
{
    {
        // The inner block drops the writable handle before the same table is opened read-only.
        const ICalibrationFilePtr f = OpenNx();
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->RecordsAdd({{1, 1}}));
    }
    const ICalibrationFilePtr ro = OpenNx(true);
    ASSERT_TRUE(ro);
    EXPECT_FALSE(ro->RecordAdd({2, 2}));
    TCalibrationRecs recs;
    ASSERT_TRUE(ro->RecordsRead(recs));
    EXPECT_EQ(recs.size(), 1);
}

TEST_F(CalibrationStore, ReplaceKeepsThePreviousCalibrationWhenAPointIsRefused)
{
    const ICalibrationFilePtr f = OpenNx();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->RecordsReplace({{1, 1}, {2, 2}}));
    // The second point repeats the first and is refused. The old points must return, and the first
    // new one must not stay.
    EXPECT_FALSE(f->RecordsReplace({{5, 5}, {5, 5}}));
    TCalibrationRecs recs;
    ASSERT_TRUE(f->RecordsRead(recs));
    EXPECT_TRUE(CalibrationRecsEqual(recs, {{1, 1}, {2, 2}}));
    EXPECT_TRUE(f->RecordsReplace({{7, 7}}));
    ASSERT_TRUE(f->RecordsRead(recs));
    EXPECT_TRUE(CalibrationRecsEqual(recs, {{7, 7}}));
}

TEST_F(CalibrationStore, FrameTableWriteFailsWholeOnALeftCollision)
{
    const ICalibrationFileFFDPtr f = OpenFF();
    ASSERT_TRUE(f);
    ASSERT_TRUE(CalibrationWriteFFD(*f, {{2.5, 0.125}, {3.5, 0.375}}, 20));
    TCalibrationRecFFDs before;
    ASSERT_TRUE(f->RecordsRead(before));
    EXPECT_EQ(before, (TCalibrationRecFFDs{{2, 2}, {8, 4}}));
    // Converts to frames 1, 0 and 1, and the table refuses the repeated frame. The whole write
    // fails and the earlier rows stay.
    EXPECT_FALSE(CalibrationWriteFFD(*f, {{0, 1}, {0, 0}, {0, 0}}, 1));
    TCalibrationRecFFDs after;
    ASSERT_TRUE(f->RecordsRead(after));
    EXPECT_EQ(after, before);
    // The stored row is (8, 4), yet it is found and deleted with position 0: the frame alone is
    // the key.
    EXPECT_TRUE(f->RecordExist({8, 0}));
    EXPECT_TRUE(f->RecordDelete(TCalibrationRecFFD{8, 0}));
    ASSERT_TRUE(f->RecordsRead(after));
    EXPECT_EQ(after.size(), 1);
}

TEST_F(CalibrationStore, FFSessionIsMadeOnceAndBothFormsOfOneNameStayApart)
{
    const int sessions = Ida->GetSessionCount();
    const ICalibrationFileFFDPtr ff = OpenFF();
    ASSERT_TRUE(ff);
    EXPECT_EQ(Ida->GetSessionCount(), sessions + 1);
    const TidaSessionConfig cfg = Ida->GetSessionConfigByName(CalibrationFFSession);
    EXPECT_EQ(cfg.DBType, stFF1);
    EXPECT_EQ(cfg.ConnType, ctLocalServer);
    EXPECT_TRUE(cfg.AutoStart);
    EXPECT_EQ(cfg.DriverDll, QStringLiteral("ida_ff3_single.dll"));
    // The result is only checked for success; what matters is that a second open adds no further
    // session.
    ASSERT_TRUE(OpenFF());
    EXPECT_EQ(Ida->GetSessionCount(), sessions + 1);

    const ICalibrationFilePtr nx = OpenNx();
    ASSERT_TRUE(nx);
    ASSERT_TRUE(nx->RecordsAdd({{1.5, 0.5}}));
    ASSERT_TRUE(ff->RecordsAdd({{12, 3}, {13, 4}}));
    TCalibrationRecs points;
    ASSERT_TRUE(nx->RecordsRead(points));
    EXPECT_TRUE(CalibrationRecsEqual(points, {{1.5, 0.5}}));
    TCalibrationRecFFDs frames;
    ASSERT_TRUE(ff->RecordsRead(frames));
    EXPECT_EQ(frames, (TCalibrationRecFFDs{{12, 3}, {13, 4}}));
    EXPECT_TRUE(QFileInfo::exists(QDir(Folder.path()).filePath(CalibrationFF1StoreFileName)));
}
