// The operations of the browser of sections with video on real store files:
// adding makes or reuses the section's track object, a refused record takes
// the track change back, deleting and editing keep the track's directions,
// a browser over another manager writes its own track file, the size of a
// blob video is refused before reading, and the check of the sections.
#include "BrLapVidFixture.h"

#include "kernel/base/Paths.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/video/VidCalibration.h"

#include <QFileInfo>

namespace brlapvidtest {

using namespace brlapvid_fixture;

// Adds nothing to the shared world; it gives the tests of adding, editing and deleting a suite of
// their own.
class BrLapVidOps : public BrLapVidWorld
{
};

// ---- adding ------------------------------------------------------------------------------

struct TAddCase
{
    const char* Name;
    TLayerType Layer;
    // The expected end points of the new track object. For section 10-20 they are 10 and 20 on the
    // street network but -10 and -20 on the road network, so the sign tells the networks apart.
    int32_t Store1, Store2;
};
void PrintTo(const TAddCase& C, std::ostream* os) { *os << C.Name; }

// Runs one test body for both networks; each case starts with empty tables.
class BrLapVidAdd : public BrLapVidWorld, public testing::WithParamInterface<TAddCase>
{
};

TEST_P(BrLapVidAdd, TheFirstVideoMakesTheTrackObjectOfTheSection)
{
    const TAddCase& c = GetParam();
    // Both networks know section 10-20 but with different lengths, 120 and 80. A lookup in the
    // wrong network would show in LapLength below.
    StreetLap(10, 20, 120);
    RoadLap(10, 20, 80);
    const tVidFileRec added = Added(c.Layer == ltRdn ? NewRoad(10, 20, vdBack) : NewStreet(10, 20, vdBack));

    const auto tracks = Tracks();
    ASSERT_EQ(tracks.keys(), QList<int32_t>({1}));
    const IGrfObjectPtr obj = tracks.value(1);
    EXPECT_EQ(obj->GetIdt(), TGrfIdt::Make(2, 1, 0, 1));
    EXPECT_EQ(obj->GetStore1(), c.Store1);
    EXPECT_EQ(obj->GetStore2(), c.Store2);
    EXPECT_EQ(Dirs(obj), QStringLiteral("2")); // against the section only
    const tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].Idt, TGrfIdt::Make(2, 1, 0, 1));
    EXPECT_DOUBLE_EQ(recs[0].LapLength, c.Layer == ltRdn ? 80 : 120);
    // Added gives back the record with the ID it got in the store, which later tests use to find
    // it again.
    EXPECT_EQ(added.ID, recs[0].ID);
    // The network keeps its own object as it was.
    const IGrfObjectPtr network = c.Layer == ltRdn ? Rdn->Lines.value(qMakePair(10, 20))
                                                   : Stn->Lines.value(qMakePair(10, 20));
    // The track object must be a separate copy. If adding wrote the identifier and the end points
    // into the network's own line, these zeros would change.
    EXPECT_EQ(network->GetIdt().Level, 0);
    EXPECT_EQ(network->GetIdt().Number, 0);
    EXPECT_EQ(network->GetStore1(), 0);
}

// The case names become parts of the test names, so each must be unique.
INSTANTIATE_TEST_SUITE_P(Networks, BrLapVidAdd,
                         testing::Values(TAddCase{"street", ltStn, 10, 20}, TAddCase{"road", ltRdn, -10, -20}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(BrLapVidOps, FurtherVideosOfTheSectionReuseItsObject)
{
    StreetLap(10, 20);
    StreetLap(30, 40);
    Added(NewStreet(10, 20, vdForward));
    Added(NewStreet(10, 20, vdBack));
    // Another forward video with a different date. It makes a new record but brings no new
    // direction to the track.
    Added(NewStreet(10, 20, vdForward, 45100));
    Added(NewStreet(30, 40, vdForward));

    const auto tracks = Tracks();
    ASSERT_EQ(tracks.keys(), QList<int32_t>({1, 2}));
    // Forward counts as 1 and backward as 2, so a section filmed both ways has 3. The repeated
    // forward video leaves it at 3.
    EXPECT_EQ(Dirs(tracks.value(1)), QStringLiteral("3"));
    EXPECT_EQ(Dirs(tracks.value(2)), QStringLiteral("1"));
    QList<int32_t> numbers;
    for (const tVidFileRec& r : Records())
        numbers << r.Idt.Number;
    // The order of the records is not what is tested, so the numbers are sorted: three videos
    // share object 1 and one has object 2.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, QList<int32_t>({1, 1, 1, 2}));
}

TEST_F(BrLapVidOps, ASectionWithoutANetworkObjectIsRefused)
{
    Stn->Laps.insert(qMakePair(10, 20), 7); // known, but without a line
    TScriptedMessages messages;
    tVidFileRec rec = NewStreet(10, 20, vdForward);
    EXPECT_FALSE(TVidLapOps(VidDb, Manager).Add(rec));
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("K úseku nebyl nalezen gr.objekt !")}));
    // The refusal comes with one message and leaves nothing in either table.
    EXPECT_TRUE(Tracks().isEmpty());
    EXPECT_TRUE(Records().isEmpty());
}

// The store refuses every new record of the manager's table (a trigger on
// its store file), as a full or broken store would.
TEST_F(BrLapVidOps, ARefusedRecordTakesTheTrackChangeBack)
{
    StreetLap(10, 20);
    StreetLap(30, 40);
    Added(NewStreet(10, 20, vdForward));
    ASSERT_EQ(Dirs(Tracks().value(1)), QStringLiteral("1"));
    // Called only after the first video is stored. It blocks new records alone, so the track file
    // can still be written and the taking back can be seen.
    Refuse(Manager, "INSERT");

    TVidLapOps ops(VidDb, Manager);
    TScriptedMessages messages;
    // Object 1 already exists with direction 1. This video would make it 3, so the refused record
    // must bring it back to 1 and not delete the object.
    tVidFileRec second = NewStreet(10, 20, vdBack);
    EXPECT_FALSE(ops.Add(second));
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Chyba zápisu záznamu úseku !")}));
    EXPECT_EQ(Dirs(Tracks().value(1)), QStringLiteral("1")); // the added direction went back

    // The other way back: section 30-40 has no object yet, so adding makes one, and the refused
    // record must remove it entirely.
    tVidFileRec other = NewStreet(30, 40, vdForward);
    EXPECT_FALSE(ops.Add(other));
    EXPECT_EQ(Tracks().keys(), QList<int32_t>({1})); // the new object went back
    EXPECT_EQ(Records().size(), 1);
}

TEST_F(BrLapVidOps, ARefusedTrackObjectStopsBeforeTheRecord)
{
    StreetLap(10, 20);
    // Here the track file refuses, not the table of records. The object is written before the
    // record, so the work stops with the object's message and no record is left without a track.
    Refuse(TrackTable, "INSERT");
    TScriptedMessages messages;
    tVidFileRec rec = NewStreet(10, 20, vdForward);
    EXPECT_FALSE(TVidLapOps(VidDb, Manager).Add(rec));
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Chyba zápisu gr.objektu !")}));
    EXPECT_TRUE(Records().isEmpty());
}

TEST_F(BrLapVidOps, ABrowserOverAnotherManagerWritesItsOwnTrackFile)
{
    MakeTables(Manager2);
    StreetLap(10, 20);
    Added(NewStreet(10, 20, vdForward), Manager2);
    // Each manager's track file counts from 1 on its own, so the object gets number 1 here while
    // the active manager's file stays empty.
    EXPECT_EQ(Tracks(Manager2).keys(), QList<int32_t>({1}));
    EXPECT_TRUE(Tracks(Manager).isEmpty());
    EXPECT_EQ(Records(Manager2).size(), 1);
    EXPECT_TRUE(Records(Manager).isEmpty());
}

// ---- the video's data -----------------------------------------------------------------------

TEST_F(BrLapVidOps, ABlobVideoIsStoredWholeAndBothBlobsKeepOnlyTheFileName)
{
    StreetLap(10, 20);
    const QString file = Files.file(QStringLiteral("v1.mpg"));
    ASSERT_TRUE(WriteFile(file, "video bytes"));
    // This video's content goes into the store. The record then keeps only the name v1.mpg, since
    // the path is no longer needed to read it.
    tVidFileRec blob = NewStreet(10, 20, vdForward);
    blob.SavedVideo = svBlob;
    blob.ReferVideo = file;
    Added(blob);
    const tVidFileRecs recs = Records(Manager, true);
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].ReferVideo, QStringLiteral("v1.mpg"));
    tVidFileRec full;
    // Asks for the video column by its name, so that the stored bytes can be compared with the
    // file.
    ASSERT_TRUE(OpenVid(false)->RecordFind(recs[0].ID, full, QStringList{VidBlobVideoFile}, nullptr));
    EXPECT_EQ(ReadAll(full.VideoFile), QByteArray("video bytes"));
    EXPECT_TRUE(QFileInfo::exists(file)); // not from the temporary folder: it stays

    StreetLap(30, 40);
    tVidFileRec linked = NewStreet(30, 40, vdForward);
    linked.SavedVideo = svFileBlob;
    linked.ReferVideo = file;
    Added(linked);
    // The same section and file as the record before, but in the other direction and only referred
    // to. The direction keeps the two apart in the searches below.
    tVidFileRec refer = NewStreet(30, 40, vdBack);
    refer.ReferVideo = file;
    Added(refer);
    tVidFileRec found;
    // Finds the record by section, direction, lane and date instead of by ID.
    ASSERT_TRUE(OpenVid(false)->RecordFind(TStreetLap{30, 40}, vdForward, 1, linked.ProvideDate, found, false));
    EXPECT_EQ(found.SavedVideo, svFileBlob);
    EXPECT_EQ(found.ReferVideo, QStringLiteral("v1.mpg"));
    ASSERT_TRUE(OpenVid(false)->RecordFind(TStreetLap{30, 40}, vdBack, 1, refer.ProvideDate, found, false));
    EXPECT_EQ(found.ReferVideo, file); // a reference keeps the whole path
}

TEST_F(BrLapVidOps, AVideoTooLargeForOneBlobIsRefusedBeforeReading)
{
    StreetLap(10, 20);
    const QString file = Files.file(QStringLiteral("huge.mpg"));
    {
        // The inner scope closes the file before its size is checked.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The cast comes before the shift because 2 << 30 does not fit a 32-bit int. The result is
        // 2147483648 bytes, more than twice the limit of 1000000000.
        ASSERT_TRUE(f.resize(qint64(2) << 30)); // sparse: no byte written
    }
    EXPECT_FALSE(ReadVideoBlob(file));
    TScriptedMessages messages;
    tVidFileRec rec = NewStreet(10, 20, vdForward);
    rec.SavedVideo = svBlob;
    rec.ReferVideo = file;
    EXPECT_FALSE(TVidLapOps(VidDb, Manager).Add(rec));
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Chyba zápisu záznamu !")}));
    EXPECT_TRUE(Records().isEmpty());
    // The failed load must leave no track object behind either, not just no record.
    EXPECT_TRUE(Tracks().isEmpty());
}

// Needs no store, only a folder for the file, so it does without the fixture.
TEST(BrLapVidBlob, TheLimitIsTheStoresAndAFileAtItIsRead)
{
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("a.avi"));
    ASSERT_TRUE(brlapvid_fixture::WriteFile(file, "12345"));
    // The file has five bytes: it is read with a limit of 5 and refused with a limit of 4, so the
    // limit itself is still allowed.
    EXPECT_TRUE(ReadVideoBlob(file, 5));
    EXPECT_FALSE(ReadVideoBlob(file, 4));
    // A file that does not exist gives the same empty result as one that is too large; the caller
    // cannot tell the two apart from it.
    EXPECT_FALSE(ReadVideoBlob(dir.file(QStringLiteral("none.avi"))));
    EXPECT_FALSE(ReadVideoBlob(dir.path())); // a folder is no video
    EXPECT_EQ(VideoBlobMaxSize, 1000000000);
}

TEST_F(BrLapVidOps, EditingKeepsAnUnchangedBlobAndLoadsAChangedOne)
{
    StreetLap(10, 20);
    const QString first = Files.file(QStringLiteral("first.mpg"));
    ASSERT_TRUE(WriteFile(first, "first"));
    tVidFileRec rec = NewStreet(10, 20, vdForward);
    rec.SavedVideo = svBlob;
    rec.ReferVideo = first;
    // Takes over the stored ID, by which the record is looked up below.
    rec = Added(rec);
    TVidLapOps ops(VidDb, Manager);
    tVidFileRec old;
    ASSERT_TRUE(OpenVid(false)->RecordFind(rec.ID, old, true));

    // Unchanged video, other lane: the stored bytes stay.
    QFile::remove(first);
    // The source file is already gone, so an edit that tried to load it again would fail. The copy
    // keeps the stored ReferVideo, which marks the video as unchanged.
    tVidFileRec edited = old;
    edited.LaneNumber = 2;
    TScriptedMessages messages;
    ASSERT_TRUE(ops.Edit(old, edited)) << messages.Texts.join(u'|').toStdString();
    tVidFileRec now;
    // The lane is part of the search, so the record is now found under lane 2.
    ASSERT_TRUE(OpenVid(false)->RecordFind(TStreetLap{10, 20}, vdForward, 2, rec.ProvideDate, now, true));
    EXPECT_EQ(ReadAll(now.VideoFile), QByteArray("first"));

    // A new file from the program's temporary folder: loaded, then removed.
    const QString second = GetAppTempDir() + QStringLiteral("second.mpg");
    ASSERT_TRUE(WriteFile(second, "second"));
    // Only ReferVideo differs from the stored record, and that alone must cause the new content to
    // be loaded.
    tVidFileRec changed = now;
    changed.ReferVideo = second;
    ASSERT_TRUE(ops.Edit(now, changed)) << messages.Texts.join(u'|').toStdString();
    tVidFileRec last;
    ASSERT_TRUE(OpenVid(false)->RecordFind(TStreetLap{10, 20}, vdForward, 2, rec.ProvideDate, last, true));
    EXPECT_EQ(ReadAll(last.VideoFile), QByteArray("second"));
    EXPECT_EQ(last.ReferVideo, QStringLiteral("second.mpg"));
    // Only a file in the program's temporary folder is removed after loading. The blob test above
    // keeps its file, which lies elsewhere.
    EXPECT_FALSE(QFileInfo::exists(second));
    // Both edits changed the one record in place and added none.
    EXPECT_EQ(Records().size(), 1);
}

TEST_F(BrLapVidOps, AVideoThatCannotBeLoadedFailsTheEditAndKeepsTheRecord)
{
    StreetLap(10, 20);
    const tVidFileRec rec = Added(NewStreet(10, 20, vdForward));
    tVidFileRec old;
    ASSERT_TRUE(OpenVid(false)->RecordFind(rec.ID, old, true));
    tVidFileRec edited = old;
    edited.SavedVideo = svBlob;
    // This file was not created, so loading it must fail.
    edited.ReferVideo = Files.file(QStringLiteral("missing.mpg"));
    // The direction is changed as well, so that an edit carried out by half would show: the track
    // would no longer have direction 1.
    edited.VideoDirect = vdBack;
    TScriptedMessages messages;
    EXPECT_FALSE(TVidLapOps(VidDb, Manager).Edit(old, edited));
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Chyba uložení záznamu !")}));
    const tVidFileRecs recs = Records();
    ASSERT_EQ(recs.size(), 1);
    // The record still refers to its video as before, so the failed load came before any lasting
    // change.
    EXPECT_EQ(recs[0].SavedVideo, svRefer);
    EXPECT_EQ(recs[0].VideoDirect, vdForward);
    EXPECT_EQ(Dirs(Tracks().value(1)), QStringLiteral("1"));
}

// ---- the track after deleting and editing ------------------------------------------------------

TEST_F(BrLapVidOps, DeletingTheLastVideoDeletesTheObjectAndOneOfTwoLeavesTheOther)
{
    StreetLap(10, 20);
    // The two videos share object 1, which then has direction 3. Deleting the forward one must
    // leave 2, and deleting the other must remove the object.
    const tVidFileRec forward = Added(NewStreet(10, 20, vdForward));
    const tVidFileRec back = Added(NewStreet(10, 20, vdBack));
    TVidLapOps ops(VidDb, Manager);
    TScriptedMessages messages;
    tVidFileRec stored;
    // The record is read back from the store, so that the deletion gets it as it is stored.
    ASSERT_TRUE(OpenVid(false)->RecordFind(forward.ID, stored, false));
    ASSERT_TRUE(ops.Delete(stored));
    EXPECT_EQ(Dirs(Tracks().value(1)), QStringLiteral("2"));
    ASSERT_TRUE(OpenVid(false)->RecordFind(back.ID, stored, false));
    ASSERT_TRUE(ops.Delete(stored));
    EXPECT_TRUE(Tracks().isEmpty());
    EXPECT_TRUE(Records().isEmpty());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
}

TEST_F(BrLapVidOps, EditingTheDirectionUpdatesTheObject)
{
    StreetLap(10, 20);
    const tVidFileRec rec = Added(NewStreet(10, 20, vdForward));
    tVidFileRec old;
    ASSERT_TRUE(OpenVid(false)->RecordFind(rec.ID, old, true));
    tVidFileRec edited = old;
    edited.VideoDirect = vdBack;
    TScriptedMessages messages;
    ASSERT_TRUE(TVidLapOps(VidDb, Manager).Edit(old, edited)) << messages.Texts.join(u'|').toStdString();
    // No other video covers the old direction, so it has to go: the result is 2. Merely adding the
    // new direction would give 3.
    EXPECT_EQ(Dirs(Tracks().value(1)), QStringLiteral("2"));
    EXPECT_EQ(Records().value(0).VideoDirect, vdBack);
}

TEST_F(BrLapVidOps, AMissingTrackObjectIsReportedByTheUpdate)
{
    StreetLap(10, 20);
    Added(NewStreet(10, 20, vdForward));
    const tVidFileRec back = Added(NewStreet(10, 20, vdBack));
    {
        TIdaError e;
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, TrackTable, false, e);
        // The object is deleted behind the records' back, leaving two records without a track.
        ASSERT_TRUE(track && track->ObjectDelete(TGrfIdt::Make(2, 1, 0, 1)));
        track->Close();
    }
    TScriptedMessages messages;
    tVidFileRec stored;
    ASSERT_TRUE(OpenVid(false)->RecordFind(back.ID, stored, false));
    // The deletion still succeeds. The forward video remains, so the object would have to be
    // updated; that it is missing is only reported and does not stop the record from going.
    EXPECT_TRUE(TVidLapOps(VidDb, Manager).Delete(stored));
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Grafický objekt úseku nenalezen !")}));
}

// ---- the check of the sections -------------------------------------------------------------------

class BrLapVidCheck : public BrLapVidWorld
{
protected:
    // Four records over three sections: track 1 is street 10-20 with a video each way, track 2 is
    // street 30-40 and track 3 is road 50-60. The counts in the tests follow from this: losing
    // 10-20 means two missing records, losing 30-40 or 50-60 one each.
    void SetUp() override
    {
        BrLapVidWorld::SetUp();
        if (HasFatalFailure())
            return;
        StreetLap(10, 20);
        StreetLap(30, 40);
        RoadLap(50, 60);
        Referred = Files.file(QStringLiteral("ref.mpg"));
        Stored = Files.file(QStringLiteral("stored.mpg"));
        // Both files really exist, so a test can see which of them the check deletes.
        ASSERT_TRUE(WriteFile(Referred, "x"));
        ASSERT_TRUE(WriteFile(Stored, "x"));
        tVidFileRec ref = NewStreet(10, 20, vdForward);
        ref.ReferVideo = Referred;
        Added(ref);
        tVidFileRec blob = NewStreet(30, 40, vdForward);
        blob.SavedVideo = svFileBlob;
        blob.ReferVideo = Stored;
        Added(blob);
        Added(NewRoad(50, 60, vdBack));
        // A second video of section 10-20 shares track 1, so there are four records but only three
        // objects.
        Added(NewStreet(10, 20, vdBack));
    }
    // The check over the whole table; Missing records what the browser got.
    bool Check(bool Delete)
    {
        const IVidFilePtr table = OpenVid(false);
        // The check gets its own duplicate of the data source, apart from the one the table uses.
        const IidaDataSourcePtr source = table->GetDataSource()->Duplicate();
        // The callback takes the place of the browser of missing sections: it is given the table
        // of missing records, and its result decides whether they are deleted.
        return CheckVidLaps(TVidLapOps(VidDb, Manager), source, [&](const std::shared_ptr<TVidFile>& Missing) {
            MissingCount = Missing->GetDataSource()->GetRecordCount();
            // The name is kept because the table itself does not outlive the check.
            MissingName = Missing->GetTableName();
            return Delete;
        });
    }
    QString Referred, Stored;
    // Stays at minus one when the callback is not called, which is different from an empty table.
    int MissingCount = -1;
    QString MissingName;
};

TEST_F(BrLapVidCheck, ANetworkWithEverySectionChangesNothing)
{
    TScriptedMessages messages;
    // The callback would agree to deleting, yet it is not even asked when no section is missing;
    // the check then returns false.
    EXPECT_FALSE(Check(true));
    EXPECT_EQ(messages.Texts, QStringList({QStringLiteral("Neexistující úseky videopasportu nebyly nalezeny.")}));
    EXPECT_EQ(MissingCount, -1);
    EXPECT_EQ(Records().size(), 4);
    EXPECT_EQ(Tracks().size(), 3);
}

TEST_F(BrLapVidCheck, VanishedSectionsAreDeletedWithTheirTracksAndReferredFiles)
{
    Stn->Laps.remove(qMakePair(10, 20));
    Stn->Laps.remove(qMakePair(30, 40));
    auto progress = std::make_shared<TLapProgress>();
    // Makes the recorder receive the progress for the rest of the test, so that captions and error
    // lines can be read afterwards.
    TProgressPresenterScope scope(progress);
    TScriptedMessages messages;
    messages.Script = {'Y'};
    EXPECT_TRUE(Check(true));
    // Two videos of section 10-20 and one of 30-40.
    EXPECT_EQ(MissingCount, 3);
    EXPECT_TRUE(MissingName.startsWith(QStringLiteral("<_DELMGR"))) << MissingName.toStdString();
    EXPECT_TRUE(MissingName.endsWith(u'>'));
    // Only the length of the pattern counts: the name has four more characters between the prefix
    // and the closing bracket, whatever they are.
    EXPECT_EQ(MissingName.size(), QStringLiteral("<_DELMGR0000>").size());
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Se záznamy úseků odstranit i odkazované videosoubory ?")));
    const tVidFileRecs left = Records();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].LayerType, ltRdn);
    // Tracks 1 and 2 lost all their videos and went with them; the road section keeps number 3, as
    // objects are not renumbered.
    EXPECT_EQ(Tracks().keys(), QList<int32_t>({3}));
    EXPECT_FALSE(QFileInfo::exists(Referred));
    EXPECT_TRUE(QFileInfo::exists(Stored)); // a stored video's file stays
    EXPECT_TRUE(progress->Captions.contains(QStringLiteral("Průběh kontroly úseků")));
    EXPECT_TRUE(progress->Captions.contains(QStringLiteral("Průběh mazání nenalezených úseků")));
    // The in-memory table is gone with the check.
    EXPECT_FALSE(Ida->GetSession(VidSession)->GetDatabase(VidDb)->TableExists(MissingName));
}

TEST_F(BrLapVidCheck, AnsweringNoKeepsTheFilesAndAFailedDeletionIsListed)
{
    Stn->Laps.remove(qMakePair(10, 20));
    {
        TScriptedMessages messages;
        messages.Script = {'N'};
        EXPECT_TRUE(Check(true));
    }
    EXPECT_TRUE(QFileInfo::exists(Referred));
    // Two of the four records belonged to section 10-20. Answering no saves the files, not the
    // records.
    EXPECT_EQ(Records().size(), 2);

    // A record whose file is already gone: the error names the path.
    StreetLap(70, 80);
    // A new section whose referred file was not created, so deleting the file must fail.
    tVidFileRec ref = NewStreet(70, 80, vdForward);
    ref.ReferVideo = Files.file(QStringLiteral("gone.mpg"));
    Added(ref);
    Stn->Laps.remove(qMakePair(70, 80));
    auto progress = std::make_shared<TLapProgress>();
    TProgressPresenterScope scope(progress);
    TScriptedMessages messages;
    messages.Script = {'Y'};
    EXPECT_TRUE(Check(true));
    EXPECT_TRUE(progress->Lines.join(u'|').contains(QStringLiteral("Chyba mazání videosouboru: ") + ref.ReferVideo))
        << progress->Lines.join(u'|').toStdString();
    // Two records were left and one was added, so the count of 2 shows that the record went
    // although its file could not be deleted.
    EXPECT_EQ(Records().size(), 2);
}

TEST_F(BrLapVidCheck, ABrowserClosedWithoutDeletingChangesNothing)
{
    Stn->Laps.remove(qMakePair(10, 20));
    TScriptedMessages messages;
    // Declining in the browser makes the check return false, although two missing records were
    // found.
    EXPECT_FALSE(Check(false));
    EXPECT_EQ(MissingCount, 2);
    EXPECT_EQ(Records().size(), 4);
    EXPECT_TRUE(QFileInfo::exists(Referred));
}

TEST_F(BrLapVidCheck, ARecordTheStoreKeepsIsListedWithItsSection)
{
    Stn->Laps.remove(qMakePair(10, 20));
    Rdn->Laps.remove(qMakePair(50, 60));
    // Blocks only deletion, so the check can still find and list the records before it fails on
    // them.
    Refuse(Manager, "DELETE");
    auto progress = std::make_shared<TLapProgress>();
    TProgressPresenterScope scope(progress);
    TScriptedMessages messages;
    messages.Script = {'N'};
    // The result is true although no record could be deleted: it tells that deleting was carried
    // out, not that it succeeded. Failures are found only in the progress lines.
    EXPECT_TRUE(Check(true));
    EXPECT_EQ(MissingCount, 3);
    const QString lines = progress->Lines.join(u'|');
    // The error line names the network and both ends of the section: STN for the street 10-20, RDN
    // for the road 50-60.
    EXPECT_TRUE(lines.contains(QStringLiteral("Chyba mazání úseku: STN-10 - 20"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Chyba mazání úseku: RDN-50 - 60"))) << lines.toStdString();
    EXPECT_EQ(Records().size(), 4);
    // The tracks must stay whole too; an object deleted ahead of its refused record would leave
    // fewer than three.
    EXPECT_EQ(Tracks().size(), 3);
}

TEST_F(BrLapVidCheck, ABreakOffInTheDeletionLeavesTheRest)
{
    Stn->Laps.remove(qMakePair(10, 20));
    Stn->Laps.remove(qMakePair(30, 40));
    auto progress = std::make_shared<TLapProgress>();
    // The check shows progress twice, first for the search and then for the deletion. The caption
    // limits the break to the second, so all three missing records are found before it.
    progress->BreakCaption = QStringLiteral("Průběh mazání nenalezených úseků");
    progress->BreakAfter = 1;
    TProgressPresenterScope scope(progress);
    TScriptedMessages messages;
    messages.Script = {'N'};
    // Breaking off does not count as declining: the result is still true, and what was deleted
    // until then stays deleted.
    EXPECT_TRUE(Check(true));
    EXPECT_EQ(Records().size(), 3); // one of the three went
}

} // namespace brlapvidtest
