// The video section dialog offscreen over network doubles and a real
// manager table: its modes, how it fills, the checks of OK in their order,
// the values it takes, playing and the calibration.
#include "VideoFixture.h"

#include "kernel/base/Paths.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/layers/roads/tables/RoadFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VidLapDlg.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Street network double with a scripted section picker. The known sections and street names come
// from the tables the tests fill.
class TLapStn : public TVidStn
{
public:
    // The number is copied into Rec whether or not the street exists, so the result alone tells a
    // valid number. Street 13 is not in the table and makes the dialog refuse the record.
    bool StreetRec(int32_t Number, TStreetRec& Rec) override
    {
        Rec.StreetNumber = Number;
        return Streets.contains(Number);
    }
    // Goes from section to street number and from there to the name: 3-4 gives 88 and 88 gives
    // "Husova". A number without a name yields Default.
    QString StreetName(const TStreetLap& Lap, const QString& Default) override
    {
        return Streets.value(StreetNumber(Lap), Default);
    }
    // Notes the section the dialog proposes before deciding anything. A Pick with first end 0
    // plays a cancelled picker and leaves Lap as it was.
    bool SelectStreetLap(TStreetLap& Lap) override
    {
        StartedAt = Lap;
        if (Pick.Crossing1 == 0)
            return false;
        Lap = Pick;
        return true;
    }
    TStreetLap Pick;
    TStreetLap StartedAt;
};

// The road counterpart, where a section and a road number are known independently of each other.
class TLapRdn : public TVidRdn
{
public:
    // The pair is ordered, so knowing 5-6 does not make 6-5 exist.
    bool RoadLapExists(const TRoadLap& Lap) override { return Laps.contains(qMakePair(Lap.Junction1, Lap.Junction2)); }
    bool RoadRec(const QString& Number, TRoadRec& Rec) override
    {
        Rec.RoadNumber = Number;
        return Roads.contains(Number);
    }
    QString RoadlapName(const TRoadLap& Lap, bool) override
    {
        return QStringLiteral("silniční úsek %1-%2").arg(Lap.Junction1).arg(Lap.Junction2);
    }
    // Lap is overwritten before the result is worked out, so unlike the street double it also
    // changes Lap when it returns false.
    bool SelectRoadLap(TRoadLap& Lap) override
    {
        Lap = Pick;
        return Pick.Junction1 != 0;
    }
    TRoadLap Pick;
    // Road numbers that pass as valid. The number a section leads to comes from Laps, so a section
    // can be picked although its road is not listed here.
    QSet<QString> Roads;
};

// Builds the smallest world in which the dialog accepts a record: street section 1-2 on street 77,
// road section 5-6 on road I/3, two users and a video file on disk.
class VideoLapDialog : public VideoStore
{
protected:
    void SetUp() override
    {
        VideoStore::SetUp();
        Stn = std::make_shared<TLapStn>();
        Stn->Laps.insert(qMakePair(1, 2), 77);
        Stn->Streets.insert(77, QStringLiteral("Karlova"));
        Layers->SetLayer(ltStn, Stn);
        Rdn = std::make_shared<TLapRdn>();
        Rdn->Laps.insert(qMakePair(5, 6), QStringLiteral("I/3"));
        Rdn->Roads.insert(QStringLiteral("I/3"));
        Layers->SetLayer(ltRdn, Rdn);
        Vid = std::make_shared<TVidLayer>();
        // The manager whose table the dialog uses unless a test gives it another one through
        // SetManager.
        Vid->Cfg->Active = Manager;
        Layers->SetLayer(ltVid, Vid);
        Admin->UserNames.insert(3, QStringLiteral("Jan Novák"));
        Admin->UserNames.insert(42, QStringLiteral("Eva Malá"));
        // OpenDocument is static and shared by every dialog, so the previous function is kept for
        // TearDown. The replacement records the path instead of starting a player.
        FSavedOpen = TfrmVidLap::OpenDocument;
        TfrmVidLap::OpenDocument = [this](const QString& File) {
            Opened << File;
            return true;
        };
        VideoPath = Files.file(QStringLiteral("jizda.mpg"));
        QFile f(VideoPath);
        // The file must really exist, because the dialog looks for it before playing and resolves
        // its path when OK takes the values.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("video");
    }
    void TearDown() override
    {
        // The lambda captures this fixture and would dangle in later tests if it were left in
        // place.
        TfrmVidLap::OpenDocument = FSavedOpen;
        VideoStore::TearDown();
    }
    // A record that passes every check of OK as long as the key is free. The failing cases each
    // spoil something in it, so their message can be traced to that change.
    tVidFileRec StreetRec() const
    {
        tVidFileRec r = Street(1, 2, vdForward, 1, 43586, 5);
        r.StreetNumber = 77;
        r.StreetName = QStringLiteral("Karlova");
        r.StreetLapName = QStringLiteral("Karlova 1-2");
        r.ReferVideo = VideoPath;
        r.History.CreationUser = 3;
        r.History.UpdateUser = 42;
        return r;
    }
    // The same for the road network, with a section and number that the road double knows.
    tVidFileRec RoadRec() const
    {
        tVidFileRec r = Road(5, 6, vdForward, 1, 43586, 6);
        r.RoadNumber = QStringLiteral("I/3");
        r.RoadLapName = QStringLiteral("silniční úsek 5-6");
        r.ReferVideo = VideoPath;
        return r;
    }
    // Writes R and reads it back under the same key to learn the ID the table gave it. R.ID is set
    // for the caller, since edit mode needs it to tell the record itself from a duplicate. A
    // failed assertion leaves this helper but not the calling test.
    void Store(tVidFileRec& R, const QString& Table = Manager)
    {
        const IVidFilePtr file = OpenVid(true, Table);
        ASSERT_TRUE(file);
        if (R.LayerType == ltStn)
            ASSERT_TRUE(file->RecordWrite(R.StreetLap, R.VideoDirect, R.LaneNumber, R.ProvideDate, R, true));
        else
            ASSERT_TRUE(file->RecordWrite(R.RoadLap, R.VideoDirect, R.LaneNumber, R.ProvideDate, R, true));
        tVidFileRec back;
        ASSERT_TRUE(R.LayerType == ltStn
                        ? file->RecordFind(R.StreetLap, R.VideoDirect, R.LaneNumber, R.ProvideDate, back, false)
                        : file->RecordFind(R.RoadLap, R.VideoDirect, R.LaneNumber, R.ProvideDate, back, false));
        R.ID = back.ID;
    }

    std::shared_ptr<TLapStn> Stn;
    std::shared_ptr<TLapRdn> Rdn;
    std::shared_ptr<TVidLayer> Vid;
    karbo::test::TempDir Files;
    QString VideoPath;
    // Paths handed to OpenDocument, in order. An empty list means no video was started.
    QStringList Opened;

private:
    std::function<bool(const QString&)> FSavedOpen;
};

// ---------------------------------------------------------------- modes

struct ModeCase
{
    const char* Name;
    TModifyMode Mode;
    // View takes precedence over the mode: dmEDIT with View set must behave as read-only.
    bool View;
    bool Editable;
    // Kept apart from Editable because the section can be chosen in a new record only, while an
    // edited one still allows changes to its other fields.
    bool LapButton;
};
void PrintTo(const ModeCase& C, std::ostream* os) { *os << C.Name; }

// VideoLapDialog is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class VideoLapModes : public VideoLapDialog, public testing::WithParamInterface<ModeCase>
{
};

TEST_P(VideoLapModes, WhatCanBeEditedAndWhereTheFocusGoes)
{
    TfrmVidLap d;
    tVidFileRec r = StreetRec();
    IStreamPtr cal;
    // Calibration points are needed for the table button to be on. It must stay on in view mode
    // too, as looking at the table changes nothing.
    CalibrationRecsToBlob({{0, 0}, {5, 1}}, cal);
    r.Calibration = cal;
    d.Setup(r, GetParam().Mode, GetParam().View);
    d.show();
    // Visibility and focus settle when the window's events are handled, so they are delivered
    // before anything is checked.
    QApplication::processEvents();
    const bool ed = GetParam().Editable;
    EXPECT_EQ(d.pgcMain->currentIndex(), 0);
    EXPECT_EQ(d.sbtOK->isVisible(), ed);
    EXPECT_EQ(d.sbtLap->isVisible(), GetParam().LapButton);
    EXPECT_EQ(d.sbtLength->isVisible(), ed);
    EXPECT_EQ(d.cmbSit->isEnabled(), ed);
    EXPECT_EQ(d.rbtBack->isEnabled(), ed);
    EXPECT_EQ(d.rbtBlob->isEnabled(), ed);
    EXPECT_EQ(d.edtLane->isReadOnly(), !ed);
    EXPECT_EQ(d.fneRef->toolTip().isEmpty(), !ed);
    EXPECT_TRUE(d.sbtCalibration->isEnabled());
    // An editable dialog starts at the first direction button. A read-only one starts at Cancel,
    // since OK is hidden there.
    EXPECT_EQ(d.focusWidget(), ed ? static_cast<QWidget*>(d.rbtForward) : d.sbtCancel);
    d.close();
}

INSTANTIATE_TEST_SUITE_P(Modes, VideoLapModes,
                         testing::Values(ModeCase{"New", dmNEW, false, true, true},
                                         ModeCase{"Edit", dmEDIT, false, true, false},
                                         ModeCase{"View", dmEDIT, true, false, false}),
                         [](const testing::TestParamInfo<ModeCase>& I) { return std::string(I.param.Name); });

TEST_F(VideoLapDialog, WithoutCalibrationDataTheTableButtonIsOff)
{
    TfrmVidLap d;
    d.Setup(StreetRec(), dmEDIT, false);
    // The other side of the mode test, where the same button is on because the record has points.
    EXPECT_FALSE(d.sbtCalibration->isEnabled());
}

TEST_F(VideoLapDialog, InEditModeTheOtherNetworkLeavesTheSection)
{
    TfrmVidLap d;
    d.Setup(StreetRec(), dmEDIT, false);
    // Setting the index in code works even on a disabled combo box. Index 1 is the road network,
    // and in edit mode the record must keep its street section all the same.
    d.cmbSit->setCurrentIndex(1);
    EXPECT_EQ(d.Rec().LayerType, ltStn);
    EXPECT_EQ(d.Rec().StreetLap, (TStreetLap{1, 2}));
    EXPECT_FALSE(d.sbtLap->isEnabled());
}

TEST_F(VideoLapDialog, FillingByNetworkDirectionAndStorage)
{
    TfrmVidLap street;
    tVidFileRec s = StreetRec();
    // The direction is given as its raw number here, and 2 has to check the back button.
    s.VideoDirect = tVideoDirect(2);
    street.Setup(s, dmEDIT, false);
    EXPECT_EQ(street.pnlNetwork->currentIndex(), 0);
    EXPECT_EQ(street.edtStreetNumber->text(), QStringLiteral("77"));
    EXPECT_EQ(street.edtStreetName->text(), QStringLiteral("Karlova"));
    EXPECT_EQ(street.edtNode1->text() + "-" + street.edtNode2->text(), QStringLiteral("1-2"));
    EXPECT_TRUE(street.rbtBack->isChecked());
    EXPECT_EQ(street.fneRef->text(), VideoPath);
    // The chooser holds the full path, while this field shows the file name alone.
    EXPECT_EQ(street.edtVideoFile->text(), QStringLiteral("jizda.mpg"));
    EXPECT_EQ(street.edtCreationUser->text(), QStringLiteral("Jan Novák"));
    EXPECT_EQ(street.edtUpdateUser->text(), QStringLiteral("Eva Malá"));

    TfrmVidLap road;
    tVidFileRec r = RoadRec();
    r.SavedVideo = svBlob;
    road.Setup(r, dmEDIT, false);
    EXPECT_EQ(road.pnlNetwork->currentIndex(), 1);
    EXPECT_EQ(road.cmbSit->currentIndex(), 1);
    EXPECT_EQ(road.edtRoadNumber->text(), QStringLiteral("I/3"));
    EXPECT_TRUE(road.rbtBlob->isChecked());
    // The video's data is in the table, so the record's reference must not appear as if a file had
    // been chosen.
    EXPECT_TRUE(road.fneRef->text().isEmpty());
}

// ---------------------------------------------------------------- OK

struct CheckCase
{
    const char* Name;
    // Called twice for each case, first on a throwaway dialog and then on the tested one. It must
    // therefore give the same result when repeated and must cope with a dialog that has had no
    // Setup.
    std::function<void(tVidFileRec& R, TModifyMode& Mode, TfrmVidLap& D)> Arrange; // after Setup for D
    const char* Message;
};
void PrintTo(const CheckCase& C, std::ostream* os) { *os << C.Name; }

// One dialog per case, all starting from the valid street record in new mode.
class VideoLapChecks : public VideoLapDialog, public testing::WithParamInterface<CheckCase>
{
};

TEST_P(VideoLapChecks, TheFirstFailureKeepsTheDialog)
{
    tVidFileRec r = StreetRec();
    TModifyMode mode = dmNEW;
    TfrmVidLap probe;
    // This call is for its changes to the record and the mode, which have to be in place before
    // Setup. What it does to the probe's widgets is thrown away.
    GetParam().Arrange(r, mode, probe);
    TfrmVidLap d;
    d.Setup(r, mode, false);
    // Setup fills the widgets from the record, so changes to them count only when made afterwards.
    // Clearing the chosen file, for instance, would otherwise be undone.
    GetParam().Arrange(r, mode, d);
    TScriptedMessages messages;
    EXPECT_FALSE(d.CheckAndTake());
    // Comparing the whole list also shows that checking stops at the first failure, as a second
    // message would make it longer.
    EXPECT_EQ(messages.Texts, QStringList{QString::fromUtf8(GetParam().Message)});
}

INSTANTIATE_TEST_SUITE_P(
    Checks, VideoLapChecks,
    testing::Values(
        CheckCase{"StorageChangedNoFile",
                  [](tVidFileRec& R, TModifyMode& M, TfrmVidLap& D) {
                      R.SavedVideo = svBlob;
                      M = dmEDIT;
                      // The record is stored as a blob and now asks for a reference, but no path
                      // was chosen for it to point to.
                      D.rbtRefer->setChecked(true);
                  },
                  "Změnil se způsob uložení a video soubor nebyl zadán !"},
        CheckCase{"NewWithoutFile", [](tVidFileRec&, TModifyMode&, TfrmVidLap& D) { D.SetChosenFile(QString()); },
                  "Video soubor nebyl zadán !"},
        CheckCase{"NoSection", [](tVidFileRec& R, TModifyMode&, TfrmVidLap&) { R.StreetLap = TStreetLap{0, 0}; },
                  "Úsek nebyl zadán !"},
        CheckCase{"UnknownSection", [](tVidFileRec& R, TModifyMode&, TfrmVidLap&) { R.StreetLap = TStreetLap{8, 9}; },
                  "Úsek nebyl nalezen !"},
        CheckCase{"BadStreet", [](tVidFileRec& R, TModifyMode&, TfrmVidLap&) { R.StreetNumber = 13; },
                  "Neplatné číslo ulice !"},
        CheckCase{"UnknownRoadSection",
                  [](tVidFileRec& R, TModifyMode&, TfrmVidLap&) {
                      // Switching the layer makes the road section count. The street fields are
                      // still valid and must not help it pass.
                      R.LayerType = ltRdn;
                      R.RoadLap = MakeRoadLap(7, 8);
                  },
                  "Úsek nebyl nalezen !"},
        CheckCase{"BadRoad",
                  [](tVidFileRec& R, TModifyMode&, TfrmVidLap&) {
                      R.LayerType = ltRdn;
                      // Section 5-6 is known, so the check gets past the section and stops at the
                      // number II/9, which is not among the roads.
                      R.RoadLap = MakeRoadLap(5, 6);
                      R.RoadNumber = QStringLiteral("II/9");
                  },
                  "Neplatné číslo silnice !"},
        CheckCase{"HalfAStreetSection",
                  [](tVidFileRec& R, TModifyMode&, TfrmVidLap&) { R.StreetLap = TStreetLap{1, 0}; },
                  "Úsek nebyl nalezen !"},
        CheckCase{"NoDate", [](tVidFileRec& R, TModifyMode&, TfrmVidLap&) { R.ProvideDate = 0; },
                  "Datum pořízení není zadán !"}),
    [](const testing::TestParamInfo<CheckCase>& I) { return std::string(I.param.Name); });

TEST_F(VideoLapDialog, AStreetSectionHalfKnownIsNotSelected)
{
    // A network that knows a section with one end 0 still needs both ends.
    Stn->Laps.insert(qMakePair(1, 0), 77);
    tVidFileRec r = StreetRec();
    r.StreetLap = TStreetLap{1, 0};
    TfrmVidLap d;
    d.Setup(r, dmNEW, false);
    TScriptedMessages messages;
    EXPECT_FALSE(d.CheckAndTake());
    // The same section 1-0 gives "Úsek nebyl nalezen !" when the network does not know it. Here
    // the lookup succeeds and the separate test for two non-zero ends refuses it.
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Uliční úsek nebyl vybrán !")});
}

TEST_F(VideoLapDialog, DuplicatesInNewModeAndAfterAnIdentityChangeNeverTheRecordItself)
{
    tVidFileRec stored = StreetRec();
    // Fills stored.ID, which the edit cases below depend on.
    Store(stored);
    tVidFileRec other = StreetRec();
    // The lane is part of the key, so this is a second record and not a rewrite of the first.
    other.LaneNumber = 2;
    Store(other);
    const QString dup = QStringLiteral("Záznam se zadanými parametry již existuje !");
    {
        TfrmVidLap d;
        // The record comes fresh from StreetRec and not from the table, so the stored one with the
        // same key counts as a duplicate.
        d.Setup(StreetRec(), dmNEW, false);
        TScriptedMessages messages;
        EXPECT_FALSE(d.CheckAndTake());
        EXPECT_EQ(messages.Texts, QStringList{dup});
    }
    {
        TfrmVidLap d;
        // With the key unchanged, the one match in the table is the record being edited, and that
        // must not be reported.
        d.Setup(stored, dmEDIT, false);
        TScriptedMessages messages;
        EXPECT_TRUE(d.CheckAndTake());
        EXPECT_TRUE(messages.Texts.isEmpty());
    }
    {
        TfrmVidLap d;
        d.Setup(stored, dmEDIT, false);
        // Lane 2 turns the key into that of the other record, so editing now collides although
        // both records were valid before.
        d.edtLane->SetValue(2);
        TScriptedMessages messages;
        EXPECT_FALSE(d.CheckAndTake());
        EXPECT_EQ(messages.Texts, QStringList{dup});
    }
    {
        tVidFileRec later = other;
        // The date belongs to the key as well. Two records now share lane 2 and differ by date,
        // 43586 and 43600, and moving the first to 43600 meets the second.
        later.ProvideDate = 43600;
        Store(later);
        TfrmVidLap d;
        d.Setup(other, dmEDIT, false);
        d.edtDate->SetDate(43600);
        TScriptedMessages messages;
        EXPECT_FALSE(d.CheckAndTake());
        EXPECT_EQ(messages.Texts, QStringList{dup});
    }
}

// Two managers in the video database, the first one active: a dialog
// opened for a manager looks for duplicates in that manager's table only.
struct ManagerCase
{
    const char* Name;
    const char* StoredIn;   // the manager holding the record with the key
    const char* DialogFor;  // the manager the dialog is given; "" none
    // Expected to be true exactly when the table holding the record is the one the dialog
    // searches.
    bool Refused;
};
void PrintTo(const ManagerCase& C, std::ostream* os) { *os << C.Name; }

class VideoLapManagers : public VideoLapDialog, public testing::WithParamInterface<ManagerCase>
{
};

TEST_P(VideoLapManagers, TheDuplicateIsLookedForInTheDialogsOwnManager)
{
    const ManagerCase& c = GetParam();
    const QString other = QStringLiteral("Praha2");
    // Both tables are created first, so an acceptance means that the key was looked for and not
    // found, and no case ends in the open error.
    ASSERT_TRUE(OpenVid(true, Manager));
    ASSERT_TRUE(OpenVid(true, other));
    const auto name = [&](const char* Which) { return QString::fromLatin1(Which) == "other" ? other : Manager; };
    tVidFileRec stored = StreetRec();
    Store(stored, name(c.StoredIn));
    TfrmVidLap d;
    // An empty name skips SetManager, which leaves the dialog with the active manager.
    if (*c.DialogFor)
        d.SetManager(VidDb, name(c.DialogFor));
    d.Setup(StreetRec(), dmNEW, false);
    d.SetChosenFile(VideoPath);
    TScriptedMessages messages;
    EXPECT_EQ(d.CheckAndTake(), !c.Refused);
    EXPECT_EQ(messages.Texts, c.Refused ? QStringList{QStringLiteral("Záznam se zadanými parametry již existuje !")}
                                        : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    TwoManagers, VideoLapManagers,
    testing::Values(ManagerCase{"InTheOtherForTheOther", "other", "other", true},
                    ManagerCase{"InTheOtherForTheActive", "other", "active", false},
                    ManagerCase{"InTheOtherWithoutAManager", "other", "", false},
                    ManagerCase{"InTheActiveForTheOther", "active", "other", false},
                    ManagerCase{"InTheActiveWithoutAManager", "active", "", true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(VideoLapDialog, AStoredVideoIsReadFromTheDialogsOwnManager)
{
    const QString other = QStringLiteral("Praha2");
    tVidFileRec inActive = StreetRec();
    inActive.SavedVideo = svBlob;
    // The name includes that of the test's own temporary directory, so the file to be played
    // differs from one run to the next.
    inActive.ReferVideo = QStringLiteral("aktivni_%1.mpg").arg(QFileInfo(Files.path()).fileName());
    inActive.VideoFile = Bytes("z aktivniho");
    Store(inActive);
    tVidFileRec inOther = inActive;
    inOther.ReferVideo = QStringLiteral("druhy_%1.mpg").arg(QFileInfo(Files.path()).fileName());
    inOther.VideoFile = Bytes("z druheho");
    // The same key is now in both tables with different bytes, so the bytes that get played tell
    // which manager was read.
    Store(inOther, other);
    tVidFileRec shown = inOther;
    // Without its data in memory the dialog has to fetch the video from the table.
    shown.VideoFile.reset();
    TfrmVidLap d;
    d.SetManager(VidDb, other);
    d.Setup(shown, dmEDIT, true);
    TScriptedMessages messages;
    d.sbtPlayClick();
    ASSERT_EQ(Opened.size(), 1) << messages.Texts.join('\n').toStdString();
    QFile played(Opened[0]);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    EXPECT_EQ(played.readAll(), QByteArray("z druheho"));
    // The played copy lies outside the fixture's own files, so the test removes it itself.
    played.remove();
}

TEST_F(VideoLapDialog, AMissingManagerTableGivesTheOpenError)
{
    // There is no table under this name. The record itself is valid, so OK gets as far as the
    // search for duplicates and fails on opening.
    Vid->Cfg->Active = QStringLiteral("Nikde");
    TfrmVidLap d;
    d.Setup(StreetRec(), dmNEW, false);
    TScriptedMessages messages;
    EXPECT_FALSE(d.CheckAndTake());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("Soubor správce"))) << messages.Texts[0].toStdString();
}

TEST_F(VideoLapDialog, TheValuesTaken)
{
    // The directory has to exist for the path "sub/.." to be resolved to its canonical form.
    QDir(Files.path()).mkdir(QStringLiteral("sub"));
    // Creates the manager's table in advance. Without it the duplicate check would end in the open
    // error.
    ASSERT_TRUE(OpenVid());
    TfrmVidLap d;
    tVidFileRec r = StreetRec();
    // Data already loaded must be dropped when the video is kept as a reference, or the record
    // would hold both.
    r.VideoFile = Bytes("loaded");
    d.Setup(r, dmNEW, false);
    d.SetChosenFile(Files.path() + QStringLiteral("/sub/../jizda.mpg"));
    d.rbtBack->setChecked(true);
    d.edtLane->SetValue(7);
    d.edtDate->SetDate(43590);
    TScriptedMessages messages;
    ASSERT_TRUE(d.CheckAndTake()) << messages.Texts.join('\n').toStdString();
    const tVidFileRec& out = d.Rec();
    // The detour through "sub/.." is gone, so the same file is stored under one spelling however
    // it was chosen.
    EXPECT_EQ(out.ReferVideo, QFileInfo(VideoPath).canonicalFilePath());
    EXPECT_EQ(out.SavedVideo, svRefer);
    EXPECT_FALSE(out.VideoFile);
    EXPECT_EQ(out.VideoDirect, vdBack);
    EXPECT_EQ(out.LaneNumber, 7);
    EXPECT_EQ(out.ProvideDate, 43590);
    EXPECT_EQ(out.History.UpdateUser, 42u);
    // The update time is taken from the clock, which is well past day 43590, in May 2019.
    EXPECT_GT(out.History.UpdateTime, 43590);
}

TEST_F(VideoLapDialog, AFileBlobSwitchedToBlobLeavesATemporaryCopy)
{
    tVidFileRec r = StreetRec();
    r.SavedVideo = svFileBlob;
    // The bytes exist in the record alone and no file was chosen. The change of storage is still
    // accepted, because the dialog writes them to a temporary file and refers to that.
    r.VideoFile = Bytes("ulozena data");
    TfrmVidLap d;
    d.Setup(r, dmEDIT, false);
    d.rbtBlob->setChecked(true);
    TScriptedMessages messages;
    ASSERT_TRUE(d.CheckAndTake()) << messages.Texts.join('\n').toStdString();
    EXPECT_EQ(d.Rec().SavedVideo, svBlob);
    // Both sides pass through QFileInfo::path(), with "x" as a dummy file name, so a trailing
    // separator in the temporary directory makes no difference.
    EXPECT_EQ(QFileInfo(d.Rec().ReferVideo).path(), QFileInfo(QDir(GetAppTempDir()).filePath("x")).path());
    QFile copy(d.Rec().ReferVideo);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("ulozena data"));
}

// ---------------------------------------------------------------- playing

TEST_F(VideoLapDialog, AReferredFileIsOpenedAndAMovedOneReported)
{
    TfrmVidLap d;
    d.Setup(StreetRec(), dmEDIT, false);
    TScriptedMessages messages;
    d.sbtPlayClick();
    EXPECT_EQ(Opened, QStringList{VideoPath});
    // With the file gone, the second click must report its path and must not call OpenDocument
    // again, so the count stays at one.
    QFile::remove(VideoPath);
    d.sbtPlayClick();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Videosoubor ") + VideoPath + QStringLiteral(" nebyl nalezen !")});
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(VideoLapDialog, AStoredVideoIsReadFromTheManagerAndOpened)
{
    tVidFileRec stored = StreetRec();
    stored.SavedVideo = svBlob;
    stored.ReferVideo = QStringLiteral("ulozene_%1.mpg").arg(QFileInfo(Files.path()).fileName());
    stored.VideoFile = Bytes("z tabulky");
    Store(stored);
    tVidFileRec shown = stored;
    // Dropping the data forces the dialog to read the table by the record's key.
    shown.VideoFile.reset();
    TfrmVidLap d;
    d.Setup(shown, dmEDIT, false);
    TScriptedMessages messages;
    d.sbtPlayClick();
    ASSERT_EQ(Opened.size(), 1) << messages.Texts.join('\n').toStdString();
    QFile played(Opened[0]);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    EXPECT_EQ(played.readAll(), QByteArray("z tabulky"));
    played.remove();

    tVidFileRec nothing = shown;
    // No record has lane 9, so the read fails. The list then holds this one message, which also
    // shows that the first playback reported nothing.
    nothing.LaneNumber = 9;
    TfrmVidLap n;
    n.Setup(nothing, dmEDIT, false);
    n.sbtPlayClick();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Chyba načtení videodat !")});
}

TEST_F(VideoLapDialog, TheCalibrationTableShowsTheRecordsPoints)
{
    tVidFileRec r = StreetRec();
    IStreamPtr cal;
    CalibrationRecsToBlob({{0, 0}, {5, 1.5}}, cal);
    r.Calibration = cal;
    TCalibrationRecs shown;
    // Another static hook. The replacement captures local variables by reference, so the old
    // function must be back before the test returns.
    const auto saved = TfrmVidLap::ShowCalibration;
    TfrmVidLap::ShowCalibration = [&](const tVidFileRec&, TCalibrationRecs& C) { shown = C; };
    TfrmVidLap d;
    // View mode is used on purpose, as the table must open for a record that cannot be edited.
    d.Setup(r, dmEDIT, true);
    d.sbtCalibration->click();
    TfrmVidLap::ShowCalibration = saved;
    EXPECT_TRUE(CalibrationRecsEqual(shown, {{0, 0}, {5, 1.5}}));
}

TEST_F(VideoLapDialog, TheDeleteKeyClearsTheChoiceOnlyWhenEditable)
{
    for (bool view : {false, true}) {
        TfrmVidLap d;
        d.Setup(StreetRec(), dmEDIT, view);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // sendEvent() delivers the key straight to the field and returns once it is handled, so
        // the dialog needs neither focus nor to be shown.
        QApplication::sendEvent(d.fneRef, &del);
        EXPECT_EQ(d.fneRef->text().isEmpty(), !view);
        // The file name shown follows the chooser, so both are cleared together or both kept.
        EXPECT_EQ(d.edtVideoFile->text().isEmpty(), !view);
    }
}

// ---------------------------------------------------------------- sections

TEST_F(VideoLapDialog, ThePickersChoiceFillsTheSection)
{
    Stn->Laps.insert(qMakePair(3, 4), 88);
    Stn->Streets.insert(88, QStringLiteral("Husova"));
    // The picker will answer 3-4, which the network already knows as part of street 88.
    Stn->Pick = TStreetLap{3, 4};
    TfrmVidLap d;
    d.Setup(StreetRec(), dmNEW, false);
    d.sbtLap->click();
    // The picker opens at the record's present section, so the user starts from where the video is
    // now.
    EXPECT_EQ(Stn->StartedAt, (TStreetLap{1, 2}));
    EXPECT_EQ(d.Rec().StreetLap, (TStreetLap{3, 4}));
    // The picker returns the two ends alone. Number and name are looked up in the network
    // afterwards and must replace those of the old section.
    EXPECT_EQ(d.Rec().StreetNumber, 88);
    EXPECT_EQ(d.Rec().StreetName, QStringLiteral("Husova"));
    EXPECT_FALSE(d.Rec().StreetLapName.isEmpty());
    EXPECT_EQ(d.edtStreetName->text(), QStringLiteral("Husova"));

    Rdn->Laps.insert(qMakePair(9, 10), QStringLiteral("II/5"));
    Rdn->Pick = MakeRoadLap(9, 10);
    // In new mode the choice of network does change the record's layer, and the same button then
    // opens the road picker.
    d.cmbSit->setCurrentIndex(1);
    EXPECT_EQ(d.Rec().LayerType, ltRdn);
    d.sbtLap->click();
    EXPECT_EQ(d.Rec().RoadLap, MakeRoadLap(9, 10));
    // The number comes from the section table. II/5 is not among the valid roads, which matters to
    // the checks of OK but not to filling the fields.
    EXPECT_EQ(d.Rec().RoadNumber, QStringLiteral("II/5"));
    EXPECT_EQ(d.Rec().RoadLapName, QStringLiteral("silniční úsek 9-10"));
    EXPECT_EQ(d.edtRoadNumber->text(), QStringLiteral("II/5"));
}

} // namespace

namespace {

TEST_F(VideoLapDialog, ALaneAbove99CannotBeTyped)
{
    TfrmVidLap d;
    d.Setup(StreetRec(), dmNEW, false);
    d.show();
    d.edtLane->setFocus();
    // The typed digits must replace the lane 1 already there, otherwise they would be added to it
    // and reach the limit sooner.
    d.edtLane->selectAll();
    for (const char c : {'1', '2', '3'}) {
        // The digit keys have consecutive codes, so '2' becomes Qt::Key_2. The line edit inserts
        // the event's text, which therefore has to be given too.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(d.edtLane, &press);
    }
    // "1" and "12" are accepted, but the third digit would make 123, above 99, and is refused as
    // it is typed.
    EXPECT_EQ(d.edtLane->text(), QStringLiteral("12"));
    EXPECT_LE(d.edtLane->Value().toInt(), 99);
    d.close();
}

} // namespace
