// The video layer's identification panel starting the real video mode on
// the real dispatcher, over a real manager table and track file, with a
// recording double of the viewer: what it plays, what it calibrates and how
// the calibration comes back into the table.
#include "tests/kernel/layers/video/VideoModeStage.h"
#include "tests/kernel/layers/video/VidIdentSupport.h"

#include "kernel/base/services/RightsMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VidIdentFrame.h"

#include <QFile>
#include <QFileInfo>
#include <QToolButton>

#include <ostream>

namespace vididentplaytest {
namespace {

using namespace vidlayer_fixture;
using namespace vidident_support;

// Shared date of every record except c, which has 0. StoredCalibration needs the date besides
// direction and lane to find a record again.
constexpr double Taken = 43586;

class TViewerDouble : public IVideoViewerLink
{
public:
    void UpdateMediaCollection() override { ++Collections; }
    void UpdatePosition(bool) override {}
    bool UseCalibration() const override { return false; }
    void ShowViewer() override {}
    int Collections = 0;
};

// Stands in for the layer that knows street lengths. Its 120 becomes the distance of the closing
// calibration point that accepting adds.
class TLengthStn : public TVidStn
{
public:
    bool StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec) override
    {
        // Length is written before the lap is checked, so a refused lap leaves 120 in Rec as well.
        // Only the return value tells whether it counts: lap 10-20 gives true, lap 30-40 gives
        // false.
        Rec.Length = 120;
        return Lap.Crossing1 == 10 && Lap.Crossing2 == 20;
    }
};

class VidIdentPlay : public videomodestage::VideoModeStage
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Prepare());
        MakeVideoDef();
        tVidFileRec a = Street(10, 20, vdForward, 1, Taken, 1);
        tVidFileRec b = Street(10, 20, vdBack, 2, Taken, 1);
        tVidFileRec c = Street(10, 20, vdBack, 3, 0, 1);
        // A video kept in the table.
        tVidFileRec stored = Street(30, 40, vdForward, 1, Taken, 3);
        stored.SavedVideo = svBlob;
        stored.ReferVideo = QStringLiteral("identplay_ulozene.mpg");
        stored.VideoFile = Bytes("obsah videa");
        // The tests rely on this split: track 1 with "3" lists a, b and c, track 1 with "1" lists
        // only the forward a, and track 3 with "1" lists only the stored video.
        MakeManager({a, b, c, stored}, {{1, 0, -100, 100, 10, 20, "3"}, {3, 30, -100, 100, 30, 40, "1"}});
        Activate();
        Layers->SetLayer(ltStn, std::make_shared<TLengthStn>());
        Rights = std::make_shared<TGrantedRights>();
        Rights->Granted << QStringLiteral("Tools\\Vid\\EditCalibration");
        // The fixture keeps its own pointer to the same rights object, so a test can still clear
        // Granted after SetUp and the layer sees the change.
        Admin->UserRights = Rights;
        ShowWindow(Centre, 1000);
        // The locator returns the address of a fixture member, so it must not be called once the
        // fixture is gone.
        SetVideoViewerLocator([this] { return &Viewer; });
    }
    void TearDown() override { Finish(); }

    IGrfObjectPtr Track(int32_t Number, const char* Dirs) { return IdentifiedTrack(*Layer, Number, Dirs); }
    // Gives null when the mode is not running. Tests ask again after an ending, because a pointer
    // obtained earlier keeps the mode object alive and would stay non-null.
    std::shared_ptr<TOmVideo> Running() const
    {
        return std::dynamic_pointer_cast<TOmVideo>(Omd->GetRunningMode(omVideo));
    }
    void SetDirectShow(bool Value)
    {
        // Reads the whole attribute record and writes it back, so the other video settings keep
        // their values.
        tVideoAttribute a = Cfg->GetVideoAttribute();
        a.DirectShow = Value;
        Cfg->SetVideoAttribute(a);
    }
    TCalibrationRecs StoredCalibration(tVideoDirect Dir, uint8_t Lane, double Date)
    {
        // Opens the table anew, so the result shows what was really written and not what the panel
        // holds in its own records.
        return StoredCalibrationOf(OpenVid(false), Dir, Lane, Date);
    }

    TViewerDouble Viewer;
    std::shared_ptr<TGrantedRights> Rights;
};

TEST_F(VidIdentPlay, WithDirectShowIdentifyingStartsViewingAllTheVideosAtOnce)
{
    // Set before the panel gets its track, because here Update itself starts the mode and no
    // button is clicked.
    SetDirectShow(true);
    TfrmVidIdent f;
    f.Update(Track(1, "3"));
    ASSERT_EQ(f.Records().size(), 3);
    const auto mode = Running();
    ASSERT_TRUE(mode);
    EXPECT_EQ(Omd->ActiveMode(), omVideo);
    EXPECT_EQ(mode->GetSubMode(), vsmViewer);
    EXPECT_FALSE(f.PreparedForCalibration());
    ASSERT_EQ(mode->PlaylistCollection().size(), 1);
    QStringList urls;
    for (const TVideoRec& v : mode->PlaylistCollection()[0].VideoCollection)
        urls << v.URL;
    QStringList expected;
    for (const tVidFileRec& r : f.Records())
        expected << r.ReferVideo;
    // The list comparison also fixes the order: the playlist follows the panel's records one to
    // one.
    EXPECT_EQ(urls, expected);
    EXPECT_TRUE(mode->PlaylistCollection()[0].GrfObject);
    EXPECT_GT(Viewer.Collections, 0) << "the viewer lists the playlist";
    EXPECT_TRUE(f.mniShow->isEnabled());
}

TEST_F(VidIdentPlay, PlayingWithAFocusedRowMarksTheVideosTakenLikeItActive)
{
    TfrmVidIdent f;
    f.Update(Track(1, "3"));
    ASSERT_EQ(f.Records().size(), 3);
    EXPECT_FALSE(Running()) << "without DirectShow nothing plays by itself";
    // The second row is focused so that a mode which simply activates the first video would fail.
    const PVirtualNode second = f.trvVideo->GetNextSibling(f.trvVideo->GetFirst());
    f.trvVideo->SetFocusedNode(second);
    f.mniShow->click();
    const auto mode = Running();
    ASSERT_TRUE(mode);
    const tVidFileRec& focused = f.Records()[int(second->Index)];
    // value(0) yields an empty playlist when there is none, so the size check fails instead of an
    // index running out of range. Binding the reference to a member keeps the temporary copy
    // alive.
    const TVideoCollection& videos = mode->PlaylistCollection().value(0).VideoCollection;
    ASSERT_EQ(videos.size(), 3);
    for (int i = 0; i < videos.size(); ++i) {
        const tVidFileRec& r = f.Records()[i];
        // The three records lie in lanes 1, 2 and 3, so just the focused one matches itself and
        // the other two must be inactive.
        const bool same = r.VideoDirect == focused.VideoDirect && r.LaneNumber == focused.LaneNumber &&
                          r.ProvideDate == focused.ProvideDate;
        EXPECT_EQ(videos[i].Active, same) << i;
    }
}

TEST_F(VidIdentPlay, ASingleVideoIsCalibratedWithoutAFocusAndTheAcceptedResultIsStored)
{
    TfrmVidIdent f;
    f.Update(Track(1, "1"));
    ASSERT_EQ(f.Records().size(), 1);
    // The panel is never shown, so isVisible would be false for each child; isVisibleTo tells
    // whether the item would appear along with its panel.
    ASSERT_TRUE(f.mniCalibration->isVisibleTo(&f));
    ASSERT_TRUE(f.mniCalibration->isEnabled());
    f.mniCalibration->click();
    const auto mode = Running();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetSubMode(), vsmCalibration);
    EXPECT_TRUE(f.PreparedForCalibration());
    ASSERT_EQ(mode->PlaylistCollection().value(0).VideoCollection.size(), 1);
    // The user places a point and accepts.
    mode->PlaylistCollection()[0].VideoCollection[0].Calibration = {{0, 0}, {50, 4}};
    // The duration supplies the time of the closing point: two placed points plus length 120 and
    // duration 10 give {120, 10} as the third.
    mode->SetActiveVideoDuration(10);
    Omd->Accept();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(CalibrationRecsEqual(StoredCalibration(vdForward, 1, Taken), {{0, 0}, {50, 4}, {120, 10}}));
    TCalibrationRecs row;
    // The panel's own record must carry the new calibration too, otherwise its list would differ
    // from the table until the next Update.
    CalibrationRecsFromBlob(f.Records()[0].Calibration, row);
    EXPECT_TRUE(CalibrationRecsEqual(row, {{0, 0}, {50, 4}, {120, 10}}));
    EXPECT_FALSE(Asked.contains(QStringLiteral("Chyba při ukládání kalibrace !")));
}

TEST_F(VidIdentPlay, CalibratingAmongSeveralVideosWithoutAFocusSaysNoneWasChosen)
{
    TfrmVidIdent f;
    f.Update(Track(1, "3"));
    ASSERT_EQ(f.Records().size(), 3);
    // The handler is called directly, so the enabled state of the button plays no part.
    f.mniVideoModeClick(1);
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Video souboru nebyl vybrán.")});
    EXPECT_FALSE(Running());
}

TEST_F(VidIdentPlay, GoneTemporaryFilesArePreparedAgain)
{
    TfrmVidIdent f;
    f.Update(Track(3, "1"));
    ASSERT_EQ(f.Records().size(), 1);
    f.mniShow->click();
    ASSERT_EQ(f.FShowRecs.size(), 1);
    const QString first = f.FShowRecs[0].URL;
    EXPECT_TRUE(f.FShowRecs[0].Temporary);
    // The removal also proves that the first click had really written a file under this URL.
    ASSERT_TRUE(QFile::remove(first));
    f.mniShow->click();
    // Still one record: the second preparation replaces the list and does not append to it.
    ASSERT_EQ(f.FShowRecs.size(), 1);
    QFile copy(f.FShowRecs[0].URL);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << f.FShowRecs[0].URL.toStdString();
    EXPECT_EQ(copy.readAll(), QByteArray("obsah videa"));
    const auto mode = Running();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->PlaylistCollection().size(), 1) << "the earlier run ended first";
    EXPECT_EQ(mode->PlaylistCollection()[0].VideoCollection.value(0).URL, f.FShowRecs[0].URL);
}

TEST_F(VidIdentPlay, APlaylistThatCannotBePreparedIsReportedAndNothingPlays)
{
    TfrmVidIdent f;
    f.Update(Track(3, "1"));
    ASSERT_EQ(f.Records().size(), 1);
    {
        // The stored video is gone from the table since it was listed.
        const IVidFilePtr file = OpenVid(false);
        // The file handle lives only in this block, so it is released before the panel reads the
        // table. The panel still lists the record deleted here.
        ASSERT_TRUE(file && file->RecordDelete(f.Records()[0].ID));
    }
    f.mniShow->click();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Chyba při přípravě video souborů !")});
    EXPECT_FALSE(Running());
}

TEST_F(VidIdentPlay, AModeOutlivingThePanelWritesNothingWhenAccepted)
{
    {
        TfrmVidIdent f;
        f.Update(Track(1, "1"));
        // The panel is destroyed at the end of this block while its calibration mode goes on
        // running, so the callback it registered outlives it.
        f.mniCalibration->click();
    }
    const auto mode = Running();
    ASSERT_TRUE(mode);
    // Gives the mode something worth storing; without points an empty result below would prove
    // little.
    mode->PlaylistCollection()[0].VideoCollection[0].Calibration = {{0, 0}, {50, 4}};
    Omd->Accept();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(StoredCalibration(vdForward, 1, Taken).isEmpty());
}

// Whether the calibration item shows, by the right and the viewer.
struct TCalibrationItemCase
{
    const char* Name;
    bool Right;
    bool Viewer;
    bool Visible;
};
// GoogleTest finds this by the type's namespace and prints the case name in place of raw bytes.
void PrintTo(const TCalibrationItemCase& C, std::ostream* Os) { *Os << C.Name; }

class VidIdentCalibrationItem : public VidIdentPlay, public ::testing::WithParamInterface<TCalibrationItemCase>
{
};

TEST_P(VidIdentCalibrationItem, ShowsOnlyWithItsRightAndARegisteredViewer)
{
    const TCalibrationItemCase& c = GetParam();
    if (!c.Right)
        Rights->Granted.clear();
    // A null locator means that no viewer is registered. Both conditions are set before the panel
    // is created and updated.
    if (!c.Viewer)
        SetVideoViewerLocator(nullptr);
    TfrmVidIdent f;
    f.Update(Track(1, "3"));
    EXPECT_EQ(f.mniCalibration->isVisibleTo(&f), c.Visible);
    // Showing depends on the viewer alone: in ViewerNoRight the calibration item is hidden while
    // this one stays enabled.
    EXPECT_EQ(f.mniShow->isEnabled(), c.Viewer);
}

// All four combinations of the two flags; the item is visible only when both hold.
INSTANTIATE_TEST_SUITE_P(Cases, VidIdentCalibrationItem,
                         ::testing::Values(TCalibrationItemCase{"RightAndViewer", true, true, true},
                                           TCalibrationItemCase{"RightNoViewer", true, false, false},
                                           TCalibrationItemCase{"ViewerNoRight", false, true, false},
                                           TCalibrationItemCase{"Neither", false, false, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace vididentplaytest
