// The video-section table on real store files: opening, creating and
// upgrading it, its writes with and without blobs, the reads of a
// section's videos and the display values of its coded columns.
#include "VideoFixture.h"

#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/video/VidCalibration.h"
#include "support/LogCapture.h"

namespace {

using VidFileOpen = VideoStore;
using VidFileWrite = VideoStore;
using VidFileRead = VideoStore;
using VidFileValues = VideoStore;

// Dates are day counts from 30 December 1899 held as doubles, so adding 1 gives the next day and
// the two constants are 16 apart.
const double May1 = 43586;  // 1 May 2019
const double May17 = 43602; // 17 May 2019

// A table of the manager made as an older program made it: version Version
// of the same columns, with the rows given (street sections of streets).
void MakeOlderTable(TidaManager& Ida, TVersion Version, const QList<std::array<int, 3>>& Rows)
{
    // Everything but the version is taken from the current definition, so the recorded version
    // number is the one thing that marks the table as old. The upgrade tests rely on this.
    TidaTableInfo info = TVidFile::TableInfo(7, QStringLiteral("Karbolinex"));
    info.Version = Version;
    ASSERT_TRUE(Ida.TableCreate(VidSession, VidDb, Manager, QString(), VidFileFields(), VidFileIndices(), info, false,
                                QString()))
        << Ida.GetLastErrorText().toStdString();
    const IidaTablePtr t = Ida.TableOpen(VidSession, VidDb, Manager, QString());
    ASSERT_TRUE(t);
    for (const auto& row : Rows) {
        TidaRecordBuffer r(t);
        r.Set(QStringLiteral("Lap1"), row[0]);
        r.Set(QStringLiteral("Lap2"), row[1]);
        r.Set(QStringLiteral("StreetNumber"), row[2]);
        // This value, the junction and the road number are what an upgrade must replace: after it
        // the rows show the street network, junction 0 and an empty road number. Where no upgrade
        // runs, the tests expect to read the old values back.
        r.Set(QStringLiteral("LayerType"), 0);
        r.Set(QStringLiteral("Junction1"), 99);
        r.Set(QStringLiteral("RoadNumber"), QStringLiteral("I/4"));
        // Rows with different first junctions get different dates: first junctions 1, 3 and 5 give
        // 2, 4 and 6 May.
        r.Set(QStringLiteral("ProvideDate"), May1 + row[0]);
        // An assertion in a helper leaves the helper alone. The calling test goes on and fails
        // later, at its own checks of the opened file or of the records.
        ASSERT_TRUE(t->RecordAdd(r.Data())) << t->GetLastErrorText().toStdString();
    }
    t->Close();
}

// Creates the street table in the street network's database and fills in number and name, the
// source from which the upgrade takes street names. It must run before the video table is opened,
// because the upgrade happens during opening.
void MakeStreets(TidaManager& Ida, const QList<QPair<int, QString>>& Streets)
{
    ASSERT_TRUE(Ida.TableCreate(VidSession, StnDb, StreetTableName, QString(), StreetFields(), StreetIndices(),
                                TStreetFile::TableInfo(7, QStringLiteral("Karbolinex")), false, QString()))
        << Ida.GetLastErrorText().toStdString();
    const IidaTablePtr t = Ida.TableOpen(VidSession, StnDb, StreetTableName, QString());
    ASSERT_TRUE(t);
    for (const auto& s : Streets) {
        TidaRecordBuffer r(t);
        r.Set(QStringLiteral("StreetNumber"), s.first);
        r.Set(QStringLiteral("Name"), s.second);
        ASSERT_TRUE(t->RecordAdd(r.Data())) << t->GetLastErrorText().toStdString();
    }
    t->Close();
}

// Tries the numbers 1 to 49 one by one and skips those not found, so the result is in number
// order, which for freshly made tables is the order of adding. A record numbered 50 or higher
// would be missed.
tVidFileRecs AllById(const IVidFilePtr& File)
{
    tVidFileRecs recs;
    for (uint32_t id = 1; id < 50; ++id) {
        tVidFileRec r;
        if (File->RecordFind(id, r, false))
            recs << r;
    }
    return recs;
}

} // namespace

TEST_F(VidFileOpen, MissingTableWithoutCreationIsNotOpened)
{
    TIdaError e;
    // The last argument forbids creation. The failed open must give an error number and must leave
    // no empty table behind, which the check of the store below confirms.
    EXPECT_FALSE(TVidFile::Open(Session(), VidDb, Manager, QString(), e, false));
    EXPECT_EQ(e.Number, idaTblOpened);
    EXPECT_FALSE(Ida->TableExists(VidSession, VidDb, Manager));
}

TEST_F(VidFileOpen, CreationGivesTheDefinitionAndTableInformation)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    const TidaTableInfo info = file->GetTableInfo();
    EXPECT_EQ(info.FileType, ftVidMgr);
    EXPECT_EQ(info.Version.Major, 1);
    EXPECT_EQ(info.Version.Minor, 5);
    EXPECT_EQ(info.RecordSize, 107);
    EXPECT_EQ(info.Comment, QStringLiteral("Videa Prahy 1"));
    EXPECT_EQ(info.Owner, 7u);
    EXPECT_EQ(info.AppName, QStringLiteral("Karbolinex"));
    const IidaDataSourcePtr ds = file->GetDataSource();
    // Columns are counted from 0, so the last of the 28 is number 27. Adding or moving a column
    // changes these positions and the record size checked above.
    ASSERT_EQ(ds->GetFieldCount(), 28);
    EXPECT_EQ(ds->GetFields(0).Name, QStringLiteral("ID"));
    EXPECT_EQ(ds->GetFields(22).Name, QStringLiteral("Calibration"));
    EXPECT_EQ(ds->GetFields(23).Mode, fmCalculated);
    EXPECT_EQ(ds->GetFields(27).Name, QStringLiteral("UpdateUser"));
    EXPECT_EQ(ds->GetIndexCount(), 8);
    // The name is compared in capitals, so the letter case in which the store returns it does not
    // matter.
    EXPECT_EQ(ds->GetPrimaryIndexName().toUpper(), QStringLiteral("STREETLAP"));
    // Opened again, the table is the same one.
    file->Close();
    // Creation is forbidden this time, so success means that the first open really left a table in
    // the store.
    TIdaError e;
    EXPECT_TRUE(TVidFile::Open(Session(), VidDb, Manager, QString(), e, false)) << IdaErrorToStr(e).toStdString();
}

TEST_F(VidFileOpen, NoSessionIsReportedAndLogged)
{
    // The capture must exist before the open, or the warning would be written before anyone
    // collects it.
    karbo::test::LogCapture log;
    TIdaError e;
    // Creation is allowed here, yet without a session nothing can be made: the result is null,
    // with an error number and a warning that names the database and the table.
    EXPECT_FALSE(TVidFile::Open(nullptr, VidDb, Manager, QString(), e, true));
    EXPECT_EQ(e.Number, idaSessNotFound);
    EXPECT_TRUE(log.Lines(mtWrn).contains(QStringLiteral("TVidFile.Open failed (Video->Praha1; session is nil)")))
        << log.Raw().toStdString();
}

TEST_F(VidFileOpen, VersionOneFourIsUpgradedFromTheStreetNetwork)
{
    MakeStreets(*Ida, {{10, QStringLiteral("Národní")}, {20, QStringLiteral("Spálená")}});
    // Streets 10 and 20 exist in the network and 30 does not, so one table covers both a name that
    // is found and one that is not.
    MakeOlderTable(*Ida, TVersion::Make(1, 4), {{1, 2, 10}, {3, 4, 20}, {5, 6, 30}});
    auto stn = std::make_shared<TVidStn>();
    // The street layer must be in place before the open, since the upgrade runs inside it and
    // looks up the names there.
    Layers->SetLayer(ltStn, stn);
    const IVidFilePtr file = OpenVid(false);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetTableInfo().Version.Minor, 5);
    const tVidFileRecs recs = AllById(file);
    ASSERT_EQ(recs.size(), 3);
    EXPECT_EQ(recs[0].StreetName, QStringLiteral("Národní"));
    EXPECT_EQ(recs[1].StreetName, QStringLiteral("Spálená"));
    EXPECT_EQ(recs[2].StreetName, QString()); // street 30 is not in the network
    // The rows of all three streets are converted, including the one without a known name. The
    // section name is built from the row's own pair of junctions, so it does not depend on the
    // network.
    for (const tVidFileRec& r : recs) {
        EXPECT_EQ(r.LayerType, ltStn) << testing::PrintToString(r);
        EXPECT_EQ(r.RoadLap.Junction1, 0);
        EXPECT_EQ(r.RoadNumber, QString());
        EXPECT_EQ(r.StreetLapName, QStringLiteral("úsek %1").arg(r.StreetLap.ToString()));
    }
}

TEST_F(VidFileOpen, VersionOneFiveIsNotUpgraded)
{
    MakeStreets(*Ida, {{10, QStringLiteral("Národní")}});
    // Streets and layer are prepared just as for the older table. Empty names and the untouched
    // old values therefore come from the version alone, not from a network that could not be
    // reached.
    MakeOlderTable(*Ida, TVersion::Make(1, 5), {{1, 2, 10}});
    Layers->SetLayer(ltStn, std::make_shared<TVidStn>());
    const IVidFilePtr file = OpenVid(false);
    ASSERT_TRUE(file);
    const tVidFileRecs recs = AllById(file);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].StreetName, QString());
    EXPECT_EQ(int(recs[0].LayerType), 0);
    EXPECT_EQ(recs[0].RoadNumber, QStringLiteral("I/4"));
    EXPECT_EQ(recs[0].StreetLapName, QString());
}

// ---------------------------------------------------------------- writes

TEST_F(VidFileWrite, NewKeyAdds)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    const tVidFileRec a = Street(1, 2, vdForward, 0, May1, 5);
    EXPECT_TRUE(file->RecordWrite(a.StreetLap, a.VideoDirect, a.LaneNumber, a.ProvideDate, a, true));
    // Differs from the first record in direction alone, which is enough for a new key. The blob
    // flag differs too and makes no difference when the key is new.
    const tVidFileRec b = Street(1, 2, vdBack, 0, May1, 5);
    EXPECT_TRUE(file->RecordWrite(b.StreetLap, b.VideoDirect, b.LaneNumber, b.ProvideDate, b, false));
    // A road record is written and found by its road section, and the layer type read back shows
    // that it was stored under the other network.
    const tVidFileRec c = Road(7, 8, vdForward, 1, May17, 6);
    EXPECT_TRUE(file->RecordWrite(c.RoadLap, c.VideoDirect, c.LaneNumber, c.ProvideDate, c, true));
    EXPECT_EQ(file->RecordCount(), 3);
    tVidFileRec found;
    ASSERT_TRUE(file->RecordFind(c.RoadLap, vdForward, 1, May17, found, false));
    EXPECT_EQ(found.ReferVideo, c.ReferVideo);
    EXPECT_EQ(found.LayerType, ltRdn);
}

TEST_F(VidFileWrite, ExistingWithBlobsGetsANewNumberWithoutKeepsNumberAndBlobs)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    tVidFileRec a = Street(1, 2, vdForward, 0, May1, 5);
    a.SavedVideo = svBlob;
    a.VideoFile = Bytes("video-1");
    IStreamPtr cal;
    ASSERT_TRUE(CalibrationRecsToBlob({{0, 0}, {10, 1}}, cal));
    a.Calibration = cal;
    ASSERT_TRUE(file->RecordWrite(a.StreetLap, vdForward, 0, May1, a, true));
    // Read without blobs, because only the number is needed for the comparisons below.
    tVidFileRec first;
    ASSERT_TRUE(file->RecordFind(a.StreetLap, vdForward, 0, May1, first, false));

    // Without blobs: the fields change, the number and both blobs stay.
    tVidFileRec b = a;
    b.ReferVideo = QStringLiteral("jiny.mpg");
    // Both streams are dropped from the record, so the bytes read back later can only be the ones
    // already in the store.
    b.VideoFile.reset();
    b.Calibration.reset();
    ASSERT_TRUE(file->RecordWrite(a.StreetLap, vdForward, 0, May1, b, false));
    tVidFileRec second;
    ASSERT_TRUE(file->RecordFind(a.StreetLap, vdForward, 0, May1, second, true));
    EXPECT_EQ(second.ID, first.ID);
    EXPECT_EQ(second.ReferVideo, QStringLiteral("jiny.mpg"));
    EXPECT_EQ(ReadAll(second.VideoFile), QByteArray("video-1"));
    // Two points of 16 bytes each, the calibration written with the first version.
    EXPECT_EQ(ReadAll(second.Calibration).size(), 32);

    // With blobs: the video is replaced and numbered anew.
    tVidFileRec c = a;
    c.VideoFile = Bytes("video-2");
    // This write names the record by its number, the earlier ones by section, direction, lane and
    // date. The replacement gets another number, so it must be looked up by key afterwards; the
    // old number no longer serves.
    ASSERT_TRUE(file->RecordWrite(first.ID, c, true));
    tVidFileRec third;
    ASSERT_TRUE(file->RecordFind(a.StreetLap, vdForward, 0, May1, third, true));
    EXPECT_NE(third.ID, first.ID);
    EXPECT_EQ(ReadAll(third.VideoFile), QByteArray("video-2"));
    // One record remains, so the replaced video was removed and not left beside the new one.
    EXPECT_EQ(file->RecordCount(), 1);
}

TEST_F(VidFileWrite, RefusedAddKeepsTheOldVideo)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    tVidFileRec a = Street(1, 2, vdForward, 0, May1, 5);
    a.SavedVideo = svBlob;
    a.VideoFile = Bytes(QByteArray("old-video"));
    ASSERT_TRUE(file->RecordWrite(a.StreetLap, vdForward, 0, May1, a, true));
    tVidFileRec before;
    ASSERT_TRUE(file->RecordFind(a.StreetLap, vdForward, 0, May1, before, true));

    // The store may grow no more: the new, larger video cannot come.
    const IidaTablePtr t = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    ASSERT_TRUE(t);
    // The size limit belongs to the engine's database, which is reached through the driver's own
    // database class. The reference is used twice, so the table's file must stay open until the
    // limit is set back.
    auto& engine = dynamic_cast<TidaNexusDatabase*>(t->GetDatabase().get())->GetEngineDatabase();
    engine.SetMaxSize(1);
    tVidFileRec b = a;
    // Four megabytes cannot fit into space the small store already has, so the write needs growth
    // that the limit refuses.
    b.VideoFile = Bytes(QByteArray(4 * 1024 * 1024, 'x'));
    EXPECT_FALSE(file->RecordWrite(a.StreetLap, vdForward, 0, May1, b, true));
    engine.SetMaxSize(0);

    tVidFileRec after;
    ASSERT_TRUE(file->RecordFind(a.StreetLap, vdForward, 0, May1, after, true));
    // The same number and the same bytes show that the old record survived the failed replacement,
    // and the count shows that no half-written new one stands beside it.
    EXPECT_EQ(after.ID, before.ID);
    EXPECT_EQ(ReadAll(after.VideoFile), QByteArray("old-video"));
    EXPECT_EQ(file->RecordCount(), 1);
}

TEST_F(VidFileWrite, ByTrackObjectTheSectionsOtherVideosStay)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    for (const tVidFileRec& r : {Street(1, 2, vdForward, 0, May1, 5), Street(1, 2, vdBack, 0, May1, 5),
                                 Street(1, 2, vdBack, 1, May17, 5)})
        ASSERT_TRUE(file->RecordWrite(r.StreetLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, true));
    // Lane 2 on 17 May matches none of the three stored videos. Written by key it would be a
    // fourth record; written by track object it takes the place of one of them.
    tVidFileRec replaced = Street(1, 2, vdForward, 2, May17, 5);
    replaced.ReferVideo = QStringLiteral("novy.mpg");
    // The track object's last number, 5, is the one given to all three videos above, so the object
    // stands for the whole section and not for a single video.
    EXPECT_TRUE(file->RecordWrite(TGrfIdt::Make(2, 1, 0, 5), replaced, true));
    EXPECT_EQ(file->RecordCount(), 3);
    tVidFileRecs recs;
    file->RecordsRead(TGrfIdt::Make(2, 1, 0, 5), recs, QString(), false);
    ASSERT_EQ(recs.size(), 3);
    // Each comparison adds 0 or 1. Exactly one match means that the new video came once and did
    // not overwrite its neighbours.
    int renamed = 0;
    for (const tVidFileRec& r : recs)
        renamed += r.ReferVideo == QStringLiteral("novy.mpg");
    EXPECT_EQ(renamed, 1);
    // Deleting by the track object takes them all.
    EXPECT_TRUE(file->RecordDelete(TGrfIdt::Make(2, 1, 0, 5)));
    EXPECT_EQ(file->RecordCount(), 0);
}

// ---------------------------------------------------------------- reads

struct TDirCase
{
    const char* Name;
    tVideoDirects Dir;
    QList<QPair<int, int>> Expected; // direction, lane in order
};

void PrintTo(const TDirCase& C, std::ostream* os) { *os << C.Name; }

// The store fixture is already a test class, so the parameter comes from the separate interface;
// the combined base class would bring in the test class a second time.
class VidFileDirections : public VideoStore, public testing::WithParamInterface<TDirCase>
{
};

TEST_P(VidFileDirections, GiveTheAskedDirectionInLaneAndDateOrder)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    // Written out of order, with a video of a later section.
    for (const tVidFileRec& r : {Street(1, 2, vdBack, 2, May1, 5), Street(1, 2, vdForward, 1, May17, 5),
                                 Street(1, 2, vdBack, 0, May17, 5), Street(1, 2, vdForward, 1, May1, 5),
                                 Street(1, 3, vdForward, 0, May1, 6)})
        ASSERT_TRUE(file->RecordWrite(r.StreetLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, false));
    tVidFileRecs recs;
    // Section (1, 3) shares its first junction with the one asked for, so its video would appear
    // if the second junction were ignored.
    file->RecordsRead(tVidLap{1, 2}, ltStn, GetParam().Dir, recs, QString(), false);
    QList<QPair<int, int>> got;
    for (const tVidFileRec& r : recs)
        got << qMakePair(int(r.VideoDirect), int(r.LaneNumber));
    EXPECT_EQ(got, GetParam().Expected);
    // The two forward videos in lane 1 give equal pairs and were written with the later date
    // first, so only this check sees their date order. For the back direction the lanes are 0 and
    // 2, and the check is passed over.
    if (recs.size() >= 2 && recs[0].LaneNumber == recs[1].LaneNumber && recs[0].VideoDirect == recs[1].VideoDirect) {
        EXPECT_LT(recs[0].ProvideDate, recs[1].ProvideDate);
    }
}

// An empty set of directions means no restriction and gives the same four videos as both
// directions together. Forward comes before back, then lanes rise: back lanes written as 2 and 0
// return as 0 and 2.
INSTANTIATE_TEST_SUITE_P(
    Sets, VidFileDirections,
    testing::Values(TDirCase{"none", {}, {{0, 1}, {0, 1}, {1, 0}, {1, 2}}},
                    TDirCase{"forward", {vdForward}, {{0, 1}, {0, 1}}},
                    TDirCase{"back", {vdBack}, {{1, 0}, {1, 2}}},
                    TDirCase{"both", {vdForward, vdBack}, {{0, 1}, {0, 1}, {1, 0}, {1, 2}}}),
    [](const testing::TestParamInfo<TDirCase>& I) { return std::string(I.param.Name); });

TEST_F(VidFileRead, FilterOtherNetworkAndBlobs)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    tVidFileRec a = Street(1, 2, vdForward, 0, May1, 5);
    a.SavedVideo = svBlob;
    a.VideoFile = Bytes("video-bytes");
    IStreamPtr cal;
    ASSERT_TRUE(CalibrationRecsToBlob({{0, 0}, {10, 1}, {20, 2}}, cal));
    a.Calibration = cal;
    ASSERT_TRUE(file->RecordWrite(a.StreetLap, vdForward, 0, May1, a, true));
    // The second video has neither a stored film nor a calibration, so the read with blobs below
    // meets both a filled and an empty calibration.
    ASSERT_TRUE(file->RecordWrite(a.StreetLap, vdForward, 3, May1, Street(1, 2, vdForward, 3, May1, 5), true));

    tVidFileRecs recs;
    file->RecordsRead(tVidLap{1, 2}, ltStn, {}, recs, QStringLiteral("LaneNumber = 3"), false);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].LaneNumber, 3);
    // The filter goes with the read.
    file->RecordsRead(tVidLap{1, 2}, ltStn, {}, recs, QString(), false);
    EXPECT_EQ(recs.size(), 2);
    // Another network kind gives nothing.
    file->RecordsRead(tVidLap{1, 2}, ltGrf, {}, recs, QString(), false);
    EXPECT_TRUE(recs.isEmpty());
    file->RecordsRead(tVidLap{1, 2}, ltRdn, {}, recs, QString(), false);
    EXPECT_TRUE(recs.isEmpty());
    // With blobs the calibration comes, the video's bytes do not.
    file->RecordsRead(tVidLap{1, 2}, ltStn, {vdForward}, recs, QString(), true);
    ASSERT_EQ(recs.size(), 2);
    // Three points of 16 bytes each.
    EXPECT_EQ(ReadAll(recs[0].Calibration).size(), 48);
    // The film was stored as a blob and is still left out of a section read. Finding a single
    // record with blobs is the way to get its bytes.
    EXPECT_FALSE(recs[0].VideoFile);
    EXPECT_FALSE(recs[1].Calibration);
}

TEST_F(VidFileRead, SectionDirectionsTrackObjectAndExistence)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    for (const tVidFileRec& r : {Street(1, 5, vdBack, 0, May1, 9), Street(3, 4, vdForward, 0, May1, 7)})
        ASSERT_TRUE(file->RecordWrite(r.StreetLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, false));
    // Starts with the wrong direction, so the result must replace the set and not add to it. The
    // two calls after it must empty the set, for a section without videos and for the other
    // network.
    tVideoDirects dir{vdForward};
    file->GetLapDir(tVidLap{1, 5}, ltStn, dir);
    EXPECT_EQ(dir, tVideoDirects{vdBack});
    file->GetLapDir(tVidLap{1, 2}, ltStn, dir);
    EXPECT_TRUE(dir.IsEmpty());
    file->GetLapDir(tVidLap{1, 5}, ltRdn, dir);
    EXPECT_TRUE(dir.IsEmpty());

    // The number 9 comes from the stored record; the identifier is put together from it and the
    // network asked for.
    EXPECT_EQ(file->GetLapIdt(tVidLap{1, 5}, ltStn), TGrfIdt::Make(2, 1, 0, 9));
    // Section (1, 2) has no video although (1, 5) after it has.
    EXPECT_TRUE(file->GetLapIdt(tVidLap{1, 2}, ltStn).IsNull());
    // The video layer is not a network that sections belong to, so the identifier is null although
    // the section has a video.
    EXPECT_TRUE(file->GetLapIdt(tVidLap{1, 5}, ltVid).IsNull());

    EXPECT_TRUE(file->ExistLap(tVidLap{1, 5}, ltStn));
    EXPECT_TRUE(file->ExistLap(tVidLap{1, 5}, ltStn, vdBack));
    // A direction narrows the question: the section has a video, but only in the back direction.
    // Without a direction, any video of the section is enough.
    EXPECT_FALSE(file->ExistLap(tVidLap{1, 5}, ltStn, vdForward));
    EXPECT_FALSE(file->ExistLap(tVidLap{1, 2}, ltStn));
    EXPECT_FALSE(file->ExistLap(tVidLap{3, 4}, ltRdn));
    EXPECT_TRUE(file->ExistLap(tVidLap{3, 4}, ltStn, vdForward));
}

TEST_F(VidFileRead, CalibrationWriteReplacesOrRemovesTheBlob)
{
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    tVidFileRec a = Street(1, 2, vdForward, 0, May1, 5);
    IStreamPtr cal;
    ASSERT_TRUE(CalibrationRecsToBlob({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, cal));
    a.Calibration = cal;
    ASSERT_TRUE(file->RecordWrite(a.StreetLap, vdForward, 0, May1, a, true));
    tVidFileRec stored;
    ASSERT_TRUE(file->RecordFind(a.StreetLap, vdForward, 0, May1, stored, true));
    // Five points of 16 bytes. The calibration starts longer than the next one, so an overwrite
    // that left the old tail would show.
    ASSERT_EQ(ReadAll(stored.Calibration).size(), 80);

    const TCalibrationRecs three{{0, 0.5}, {12.5, 1.25}, {30, 3}};
    // The record passed in still carries the five old points; what is stored comes from the list,
    // and 80 bytes become 48.
    EXPECT_TRUE(file->CalibrationWrite(stored, three));
    tVidFileRec after;
    ASSERT_TRUE(file->RecordFind(stored.ID, after, true));
    EXPECT_EQ(ReadAll(after.Calibration).size(), 48);
    TCalibrationRecs back;
    CalibrationRecsFromBlob(after.Calibration, back);
    EXPECT_TRUE(CalibrationRecsEqual(back, three));

    // An empty list removes the blob instead of storing one of zero length, so the record reads
    // back with a null stream, as if it had never been calibrated.
    EXPECT_TRUE(file->CalibrationWrite(stored, {}));
    ASSERT_TRUE(file->RecordFind(stored.ID, after, true));
    EXPECT_FALSE(after.Calibration);

    tVidFileRec unknown;
    // No record has this number, and the write must report failure instead of adding one.
    unknown.ID = 999;
    EXPECT_FALSE(file->CalibrationWrite(unknown, three));
}

// ---------------------------------------------------------------- display values

TEST_F(VidFileValues, CodedColumnsShowTheirTexts)
{
    // The user's name must be known before the column is read, because the record itself stores
    // only the number 42.
    Admin->UserNames.insert(42, QStringLiteral("Jana Nováková"));
    const IVidFilePtr file = OpenVid();
    ASSERT_TRUE(file);
    tVidFileRec a = Street(1, 2, vdBack, 0, May1, 5);
    // Shown with two decimals: 123.4567 becomes 123.46.
    a.LapLength = 123.4567;
    a.History.CreationUser = 42;
    IStreamPtr cal;
    ASSERT_TRUE(CalibrationRecsToBlob({{0, 0}}, cal));
    a.Calibration = cal;
    ASSERT_TRUE(file->RecordWrite(a.StreetLap, vdBack, 0, May1, a, true));
    tVidFileRec b = Road(3, 4, vdForward, 0, May1, 6);
    ASSERT_TRUE(file->RecordWrite(b.RoadLap, vdForward, 0, May1, b, true));

    const IidaDataSourcePtr ds = file->GetDataSource();
    ASSERT_TRUE(file->First());
    TidaRecordBuffer r(ds);
    ASSERT_TRUE(ds->RecordRead(r.Data(), false));
    // The test does not assume which record comes first. It reads the stored code, not the text
    // shown, and works out from it which set of expectations applies.
    const bool street = ds->GetTrueValue(r.Data(), QStringLiteral("LayerType")).toInt() == ltStn;
    // The buffer is captured by reference, so the same checks run on whichever record was read
    // into it last.
    auto check = [&](bool Street) {
        EXPECT_EQ(ds->GetValue(r.Data(), QStringLiteral("LayerType")).toString(),
                  Street ? QStringLiteral("Uliční síť") : QStringLiteral("Silniční síť"));
        EXPECT_EQ(ds->GetValue(r.Data(), QStringLiteral("VideoDirect")).toString(),
                  Street ? QStringLiteral("proti směru úseku") : QStringLiteral("ve směru úseku"));
        EXPECT_EQ(ds->GetValue(r.Data(), QStringLiteral("IsCalibration")).toBool(), Street);
        // Length and user were set on the street record alone, so there is nothing to compare for
        // the road record.
        if (Street) {
            EXPECT_DOUBLE_EQ(ds->GetValue(r.Data(), QStringLiteral("LapLength")).toDouble(), 123.46);
            EXPECT_EQ(ds->GetValue(r.Data(), QStringLiteral("CreationUser")).toString(),
                      QStringLiteral("Jana Nováková"));
        }
    };
    check(street);
    // The buffer is cleared before it is used again, so no value of the first record can pass for
    // one of the second.
    ds->RecordNull(r.Data());
    ASSERT_TRUE(file->Next());
    ASSERT_TRUE(ds->RecordRead(r.Data(), false));
    // With two records in the table, the second must be of the other kind.
    check(!street);
}
