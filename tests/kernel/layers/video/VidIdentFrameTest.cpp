// The video layer's identification panel over a real manager table and
// track file: what it lists for an identified track, erasing a calibration
// and storing the video mode's calibration result.
#include "VidLayerFixture.h"
#include "VidIdentSupport.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VidIdentFrame.h"
#include "kernel/base/services/RightsMgr.h"
#include "tests/support/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

namespace vididentframetest {
namespace {

using namespace vidlayer_fixture;
using namespace vidident_support;

// Street network double that answers with lengths alone. When a calibration is stored, its end
// point gets its distance from here.
class TLengthStn : public TVidStn
{
public:
    // Rec.Length is written even for an unknown pair, because value() then yields 0, so the caller
    // must go by the result. The key is ordered: with 10-20 inserted, 20-10 is not found.
    bool StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec) override
    {
        Rec.Length = float(Lengths.value(qMakePair(Lap.Crossing1, Lap.Crossing2)));
        return Lengths.contains(qMakePair(Lap.Crossing1, Lap.Crossing2));
    }
    QHash<QPair<int32_t, int32_t>, double> Lengths;
};

// A day count whose fraction would be the time of day. 43586 is 1 May 2019, which the row test
// expects as 01.05.2019.
constexpr double Taken = 43586;

class VideoIdentFrame : public VidLayerWorld
{
protected:
    void SetUp() override
    {
        VidLayerWorld::SetUp();
        // A fatal assertion in the base SetUp returns from that function only. Without this check
        // the rest would go on with a half-built world.
        if (HasFatalFailure())
            return;
        MakeVideoDef();
        // Three videos share street section 10-20 and differ in direction and lane. The third has
        // date 0, which its row shows as an empty date, and the last video belongs to road section
        // 12-345.
        tVidFileRec a = Street(10, 20, vdForward, 1, Taken, 1);
        tVidFileRec b = Street(10, 20, vdBack, 2, Taken, 1);
        tVidFileRec c = Street(10, 20, vdBack, 3, 0, 1);
        tVidFileRec r = Road(12, 345, vdForward, 1, Taken, 2);
        r.RoadNumber = QStringLiteral("I/3");
        // Lane 2 in the back direction is the one video with a calibration, so the erase tests
        // have to focus exactly its row.
        IStreamPtr cal;
        CalibrationRecsToBlob({{0, 0}, {4, 1}}, cal);
        b.Calibration = cal;
        // Track 1 runs along X 0 and belongs to 10-20. Track 2 runs along X 60 and carries its
        // ends negated, -12 and -345, yet the panel must show them as 12-345 on the road page.
        MakeManager({a, b, c, r}, {{1, 0, -100, 100, 10, 20, "3"}, {2, 60, -100, 100, -12, -345, "1"}});
        Activate();
        Stn = std::make_shared<TLengthStn>();
        // This length becomes the distance of the end point added to a calibration, {120, 10} for
        // a video of length 10.
        Stn->Lengths.insert(qMakePair(10, 20), 120);
        Layers->SetLayer(ltStn, Stn);
    }
    // Dirs picks the directions to list: "1" gives the single forward video, "2" the two back ones
    // and "3" all three. With nullptr no directions are attached to the object.
    IGrfObjectPtr Track(int32_t Number, const char* Dirs) { return IdentifiedTrack(*Layer, Number, Dirs); }
    // Opens the table anew for each call, so the tests compare what was really written and not the
    // rows the panel keeps in memory.
    TCalibrationRecs StoredCalibration(tVideoDirect Dir, uint8_t Lane, double Date)
    {
        return StoredCalibrationOf(OpenVid(false), Dir, Lane, Date);
    }
    std::shared_ptr<TLengthStn> Stn;
};

TEST_F(VideoIdentFrame, ABackMarkListsOnlyTheBackVideosInReverseOrder)
{
    TfrmVidIdent f;
    f.Update(Track(1, "2"));
    EXPECT_EQ(f.HeadPnl->text(), QStringLiteral("Úsek s videopasportem"));
    EXPECT_EQ(f.Lap1Edi->text() + "-" + f.Lap2Edi->text(), QStringLiteral("10-20"));
    EXPECT_EQ(f.pgcLayer->currentIndex(), 0);
    ASSERT_EQ(f.Records().size(), 2);
    QStringList rows;
    for (int i = 0; i < 2; ++i)
        rows << f.RowText(i, 0) + "|" + f.RowText(i, 1) + "|" + f.RowText(i, 2) + "|" + f.RowText(i, 3);
    // Lane 3 comes before lane 2, and the forward video of lane 1 is left out because the mark is
    // "2".
    EXPECT_EQ(rows, (QStringList{QStringLiteral("|proti směru úseku|3|v10_20_1_3.mpg"),
                                 QStringLiteral("01.05.2019|proti směru úseku|2|v10_20_1_2.mpg")}));
    // No row has been focused yet, so the items that act on a video are still off.
    EXPECT_FALSE(f.mniInfo->isEnabled());
    EXPECT_FALSE(f.mniEraseCal->isEnabled());
}

TEST_F(VideoIdentFrame, ARoadSectionShowsTheRoadPage)
{
    TfrmVidIdent f;
    f.Update(Track(2, nullptr));
    EXPECT_EQ(f.pgcLayer->currentIndex(), 1);
    EXPECT_EQ(f.Lap1Edi->text() + "-" + f.Lap2Edi->text(), QStringLiteral("12-345"));
    ASSERT_EQ(f.Records().size(), 1);
    EXPECT_EQ(f.edtCisSil->text(), QStringLiteral("I/3"));
}

TEST_F(VideoIdentFrame, TheArrowFollowsTheTracksBearing)
{
    TfrmVidIdent f;
    f.Update(Track(1, "3"));
    ASSERT_EQ(f.Records().size(), 3);
    // The track runs from Y-100 to Y+100 at one X.
    const int forward = f.RowImage(2, 1), back = f.RowImage(0, 1);
    EXPECT_GE(forward, 0);
    EXPECT_NE(forward, back);
    EXPECT_EQ(f.RowImage(0, 0), -1);
}

TEST_F(VideoIdentFrame, ErasingRemovesTheCalibrationInTheTableAndTheRow)
{
    TfrmVidIdent f;
    f.Update(Track(1, "2"));
    ASSERT_EQ(f.Records().size(), 2);
    // The second row is lane 2, the calibrated video. The first row, lane 3, has nothing to erase.
    f.trvVideo->SetFocusedNode(f.trvVideo->GetNextSibling(f.trvVideo->GetFirst()));
    EXPECT_TRUE(f.mniEraseCal->isEnabled());
    EXPECT_TRUE(f.mniInfo->isEnabled());
    TScriptedMessages messages;
    messages.Script = {'Y'};
    f.mniEraseCalClick();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Zrušit kalibraci videa ?")});
    // Three places must agree after the erase: the stored record, the row's own copy and the menu
    // item, which goes off because there is nothing left to erase.
    EXPECT_TRUE(StoredCalibration(vdBack, 2, Taken).isEmpty());
    EXPECT_FALSE(f.Records()[1].Calibration);
    EXPECT_FALSE(f.mniEraseCal->isEnabled());
}

TEST_F(VideoIdentFrame, ErasingClearsThePlaylistEntryOfThatVideoWhenAnotherDroppedOut)
{
    TfrmVidIdent f;
    f.Update(Track(1, "2"));
    ASSERT_EQ(f.Records().size(), 2);
    // The playlist as the viewer left it: the first row's video could not be
    // copied, so the second row's video is the playlist's first entry.
    TVideoRec shown;
    shown.Direct = vdBack;
    shown.LaneNumber = 2;
    shown.ProvideDate = Taken;
    shown.Calibration = {{0, 0}, {4, 1}};
    // The second entry differs from the first in the lane alone. The focused row has index 1, so
    // clearing the playlist by row index would empty this entry instead of the one for lane 2.
    TVideoRec other = shown;
    other.LaneNumber = 9;
    f.FShowRecs = {shown, other};
    f.trvVideo->SetFocusedNode(f.trvVideo->GetNextSibling(f.trvVideo->GetFirst()));
    TScriptedMessages messages;
    messages.Script = {'Y'};
    f.mniEraseCalClick();
    EXPECT_TRUE(StoredCalibration(vdBack, 2, Taken).isEmpty());
    EXPECT_TRUE(f.FShowRecs[0].Calibration.isEmpty());
    EXPECT_EQ(f.FShowRecs[1].Calibration.size(), 2);
}

TEST_F(VideoIdentFrame, TheCalibrationResultIsStoredWithTheSectionsEnd)
{
    TfrmVidIdent f;
    f.Update(Track(1, "1"));
    ASSERT_EQ(f.Records().size(), 1);
    TPlaylist list;
    TVideoRec v;
    v.Calibration = {{0, 0}, {50, 4}};
    list.VideoCollection = {v};
    // A result of false means the calibration was not accepted, and nothing may reach the table.
    f.CalibrationDone(false, list, 10);
    EXPECT_TRUE(StoredCalibration(vdForward, 1, Taken).isEmpty());
    TScriptedMessages messages;
    f.CalibrationDone(true, list, 10);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join('\n').toStdString();
    // The last point {50, 4} lies before the video's end at 10, so a point is added that pairs the
    // section's length 120 with the video's length: {120, 10}.
    EXPECT_TRUE(CalibrationRecsEqual(StoredCalibration(vdForward, 1, Taken), {{0, 0}, {50, 4}, {120, 10}}));
    TCalibrationRecs row;
    CalibrationRecsFromBlob(f.Records()[0].Calibration, row);
    EXPECT_TRUE(CalibrationRecsEqual(row, {{0, 0}, {50, 4}, {120, 10}}));
    // A last point at the video's end (within 1e-7) gets no end point.
    v.Calibration = {{0, 0}, {60, 10 * (1 + 5e-8)}};
    list.VideoCollection = {v};
    f.CalibrationDone(true, list, 10);
    // The last point exceeds 10 by 5e-7, more than 1e-7 in absolute terms but 5e-8 relative to the
    // length, so the tolerance has to be relative. The new points also replace the earlier three
    // entirely.
    EXPECT_TRUE(CalibrationRecsEqual(StoredCalibration(vdForward, 1, Taken), {{0, 0}, {60, 10 * (1 + 5e-8)}}));
}

TEST_F(VideoIdentFrame, AMissingTrackObjectIsReported)
{
    TfrmVidIdent f;
    IGrfObjectPtr copy = Track(1, "1");
    f.Update(copy);
    ASSERT_EQ(f.Records().size(), 1);
    {
        // The inner block releases the track file before the layer is activated again below.
        TIdaError e;
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, TrackTable, false, e);
        ASSERT_TRUE(track);
        ASSERT_TRUE(track->ObjectDelete(TGrfIdt::Make(2, 1, 0, 1)));
    }
    // The object is already gone from the track file, and activating again makes the layer drop
    // what it had loaded. The panel still holds its earlier copy, so the lookup has to fail and
    // say so.
    Cfg->SetActVidMgrName(QString());
    Activate();
    TScriptedMessages messages;
    EXPECT_FALSE(f.EnsureTrackObject(true));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Chyba načtení grafického objektu úseku !")});
}

TEST_F(VideoIdentFrame, TheEraseItemNeedsItsRight)
{
    // The test keeps its own pointer to the rights object, so it can grant a right later without
    // replacing the manager.
    auto rights = std::make_shared<TGrantedRights>();
    Admin->UserRights = rights;
    TfrmVidIdent f;
    f.Update(Track(1, "2"));
    // The form is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the item would appear once the form does.
    EXPECT_FALSE(f.mniEraseCal->isVisibleTo(&f));
    rights->Granted << QStringLiteral("Tools\\Vid\\EraseCalibration");
    // The grant is followed by another Update, which brings the item's visibility in line with the
    // rights.
    f.Update(Track(1, "2"));
    EXPECT_TRUE(f.mniEraseCal->isVisibleTo(&f));
    EXPECT_FALSE(f.mniCalibration->isVisibleTo(&f));
    EXPECT_FALSE(f.mniShow->isEnabled());
}

TEST_F(VideoIdentFrame, AnEraseThatCannotWriteOrOpenKeepsTheCalibration)
{
    TfrmVidIdent f;
    f.Update(Track(1, "2"));
    ASSERT_EQ(f.Records().size(), 2);
    f.trvVideo->SetFocusedNode(f.trvVideo->GetNextSibling(f.trvVideo->GetFirst()));
    {
        // The record is deleted behind the panel's back. The row still has its ID, but the write
        // finds nothing to update.
        const IVidFilePtr file = OpenVid(false);
        ASSERT_TRUE(file && file->RecordDelete(f.Records()[1].ID));
    }
    TScriptedMessages messages;
    // Each erase asks first, so two attempts need two answers. The texts then alternate between
    // question and error, which puts the errors at indexes 1 and 3.
    messages.Script = {'Y', 'Y'};
    f.mniEraseCalClick();
    EXPECT_EQ(messages.Texts.value(1), QStringLiteral("Chyba při ukládání kalibrace !"));
    EXPECT_TRUE(f.Records()[1].Calibration);
    EXPECT_TRUE(f.mniEraseCal->isEnabled());
    // No table exists under this name, so the second attempt fails at opening, earlier than the
    // first one did.
    Cfg->SetActVidMgrName(QStringLiteral("Chybí"));
    f.mniEraseCalClick();
    ASSERT_EQ(messages.Texts.size(), 4);
    EXPECT_TRUE(messages.Texts[3].contains(QStringLiteral("Uliční úseky s videopasportem")))
        << messages.Texts[3].toStdString();
    EXPECT_TRUE(f.Records()[1].Calibration);
}

} // namespace
} // namespace vididentframetest
