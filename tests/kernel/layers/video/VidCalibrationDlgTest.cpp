// The calibration export dialogs offscreen, writing real calibration
// tables into temporary folders and reading them back; the active manager's
// videos are a real table of the store.
#include "VideoFixture.h"

#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaSession.h"
#include "kernel/layers/video/VidCalibrationDlg.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QApplication>
#include <QKeyEvent>

namespace {

// Collects what a run reports; interrupted once InterruptAfter steps went.
class TProgressRecorder : public IProgress
{
public:
    // Sets the position outright, while Increment adds to it. Interrupted looks at the result of
    // both.
    void SetValue(int Value) override { FValue = Value; }
    int GetValue() const override { return FValue; }
    // A negative InterruptAfter means never. With 1 the run goes on at position 0 and is
    // interrupted as soon as one step has been counted.
    bool Interrupted() const override { return InterruptAfter >= 0 && FValue >= InterruptAfter; }
    QString TerminateMsg() const override { return FTerminate; }
    void SetTerminateMsg(const QString& Value) override { FTerminate = Value; }
    QString Caption() const override { return FCaption; }
    void SetCaption(const QString& Value) override { FCaption = Value; }
    void Execute(int aMaxCount, const QString& aCaption, bool) override
    {
        // Of the Execute variants this one alone gives a total, so Max stays -1 unless a run
        // announces how many steps it has.
        Max = aMaxCount;
        FCaption = aCaption;
    }
    void Execute(const QString& aCaption, const QString&, bool) override { FCaption = aCaption; }
    void ExecuteMultiple(int, const QString& aCaption, bool) override { FCaption = aCaption; }
    void ExecuteSubProcess(int, const QString&) override {}
    // Shares its counter with Terminate, so a test can check that the run was ended exactly once,
    // whichever of the two ended it.
    void ShowLog() override { ++Closed; }
    bool LogIsEmpty() const override { return Log.isEmpty(); }
    void Terminate() override { ++Closed; }
    void Increment(int aStep) override { FValue += aStep; }
    // Left empty, so steps counted this way do not move the position that Interrupted compares.
    void IncrementMutliple(int) override {}
    void AddMsgToLog(const QString& aText) override { Log << aText; }

    int InterruptAfter = -1;
    int Max = -1;
    int Closed = 0;
    QStringList Log;

private:
    int FValue = 0;
    QString FTerminate;
    QString FCaption;
};

class CalibrationDialogs : public VideoStore
{
protected:
    void SetUp() override
    {
        // The base comes first, since it provides the Ida and Layers used below.
        VideoStore::SetUp();
        // The .nx3 tables are reached through this session. The session for the frame tables is
        // left out on purpose: the export has to make it when it is first needed.
        ASSERT_TRUE(AddEngineSession(*Ida, CalibrationLocalSession));
        Layer = std::make_shared<TVidLayer>();
        Layer->Cfg->Active = Manager;
        Layers->SetLayer(ltVid, Layer);
        // ExecDialog and ProgressFactory are static and so shared by the whole test program. The
        // earlier values are kept here for TearDown to put back.
        FSavedExec = TAplikRes::ExecDialog;
        // Answers in place of the user. File dialogs get the path in Choose, and an empty Choose
        // acts as a cancel. Other dialogs that come this way are rejected.
        TAplikRes::ExecDialog = [this](QDialog& D) {
            auto* file = dynamic_cast<TFileDialog*>(&D);
            if (!file)
                return int(QDialog::Rejected);
            // Noted before the answer is given, so a test can see the suggested name even when the
            // dialog is then cancelled.
            Offered << file->FileName();
            if (Choose.isEmpty())
                return int(QDialog::Rejected);
            file->selectFile(Choose);
            return int(QDialog::Accepted);
        };
        FSavedProgress = TfrmExportCal::ProgressFactory;
        TfrmExportCal::ProgressFactory = [this] {
            // The fixture keeps its own reference, so the log and the counters can still be read
            // after the run. A null Progress afterwards means that no run got as far as asking for
            // one.
            Progress = std::make_shared<TProgressRecorder>();
            // Copied when the progress is made, so a test has to set the fixture's InterruptAfter
            // before it starts the export.
            Progress->InterruptAfter = InterruptAfter;
            return Progress;
        };
    }
    void TearDown() override
    {
        // Both hooks capture this fixture and must be gone before it is destroyed.
        TAplikRes::ExecDialog = FSavedExec;
        TfrmExportCal::ProgressFactory = FSavedProgress;
        // Tests set this hook themselves, one of them with a reference to a local counter, so it
        // is cleared after each test.
        TInputEditDlg::OnShownForTest = nullptr;
        VideoStore::TearDown();
    }

    // Returns no rows when the table cannot be opened, which looks the same as an empty table.
    // Tests that care about absence ask NxExists.
    TCalibrationRecs ReadNx(const QString& Folder, const QString& Name)
    {
        TCalibrationRecs recs;
        TIdaError e;
        const ICalibrationFilePtr f = TCalibrationFile::Open(CalibrationLocalSession, Folder, Name, true, e);
        if (f)
            f->RecordsRead(recs);
        return recs;
    }
    // The counterpart of ReadNx for the frame tables, with the same empty result when the open
    // fails.
    TCalibrationRecFFDs ReadFF(const QString& Folder, const QString& Name)
    {
        TCalibrationRecFFDs recs;
        TIdaError e;
        const ICalibrationFileFFDPtr f = TCalibrationFileFFD::Open(CalibrationFFSession, Folder, Name, e);
        if (f)
            f->RecordsRead(recs);
        return recs;
    }
    bool NxExists(const QString& Folder, const QString& Name)
    {
        return Ida->TableExists(CalibrationLocalSession, Folder, Name);
    }
    bool FfExists(const QString& Folder, const QString& Name)
    {
        // The session is asked for first because it may not exist: SetUp does not add it, and it
        // appears once a frame table has been exported.
        return Ida->SessionExists(CalibrationFFSession) && Ida->TableExists(CalibrationFFSession, Folder, Name);
    }
    // A record whose video is Name.mpg in the temporary folder. Just the path is set and no such
    // file is created, as the dialogs take the place and the table name from the path.
    tVidFileRec Referred(const QString& Name) const
    {
        tVidFileRec r = Street(1, 2, vdForward, 0, 43586, 5);
        r.SavedVideo = svRefer;
        r.ReferVideo = QDir(Out.path()).filePath(Name + QStringLiteral(".mpg"));
        return r;
    }
    // A video of the active manager, with a calibration when Cal is not empty.
    void AddVideo(uint8_t Lane, tSavedVideo Saved, const QString& File, const TCalibrationRecs& Cal,
                  const QString& Table = Manager)
    {
        // A failed ASSERT leaves this helper and not the calling test, which then goes on with
        // fewer videos.
        const IVidFilePtr file = OpenVid(true, Table);
        ASSERT_TRUE(file);
        // Street, direction and date are the same for each video and the lane alone tells the
        // records apart, so every call for one table needs a lane of its own.
        tVidFileRec r = Street(1, 2, vdForward, Lane, 43586, 5);
        r.SavedVideo = Saved;
        r.ReferVideo = File;
        // A video kept in the table carries its own bytes. ReferVideo is then a mere name without
        // a folder.
        if (Saved != svRefer)
            r.VideoFile = Bytes("video");
        IStreamPtr cal;
        if (!Cal.isEmpty())
            CalibrationRecsToBlob(Cal, cal);
        // Stays null when no points were given, which makes a video without a calibration.
        r.Calibration = cal;
        ASSERT_TRUE(file->RecordWrite(r.StreetLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, true));
    }

    std::shared_ptr<TVidLayer> Layer;
    karbo::test::TempDir Out;
    // What the user picks in the file dialog; empty means that the user cancels.
    QString Choose;
    // The names suggested by the file dialogs, in the order in which the dialogs came up.
    QStringList Offered;
    std::shared_ptr<TProgressRecorder> Progress;
    int InterruptAfter = -1;

private:
    std::function<int(QDialog&)> FSavedExec;
    std::function<IProgressPtr()> FSavedProgress;
};

// Walks the nodes in tree order and joins the distance and the time with a bar, so a whole table
// can be compared as a list of strings.
QStringList Rows(TfrmCalibration& D)
{
    QStringList rows;
    for (PVirtualNode n = D.trvCalibration->GetFirst(); n; n = D.trvCalibration->GetNext(n))
        rows << D.trvCalibration->Text(n, 0) + QLatin1Char('|') + D.trvCalibration->Text(n, 1);
    return rows;
}

// ---------------------------------------------------------------- showing

struct ShownCase
{
    const char* Name;
    TCalibrationRecs Points;
    QStringList Rows;
};
void PrintTo(const ShownCase& C, std::ostream* os) { *os << C.Name; }

// The fixture already derives from a GoogleTest fixture, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second testing::Test base.
class CalibrationShown : public CalibrationDialogs, public testing::WithParamInterface<ShownCase>
{
};

TEST_P(CalibrationShown, RowsOfDistanceAndTime)
{
    TfrmCalibration d;
    d.SetData(Referred(QStringLiteral("v")), GetParam().Points);
    // Called by hand because the dialog is never executed here. SetData has to come first, as the
    // rows are built from its points.
    d.BeforeExecute();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Kalibrace video souboru"));
    EXPECT_EQ(d.trvCalibration->Header().Columns().Items(0)->Text(), QStringLiteral("Vzdálenost [m]"));
    EXPECT_EQ(d.trvCalibration->Header().Columns().Items(1)->Text(), QStringLiteral("Čas [s]"));
    EXPECT_EQ(Rows(d), GetParam().Rows);
    // The dialog is not shown, so isVisible would be false for every child. isVisibleTo tells
    // whether the button would appear if the dialog were.
    EXPECT_FALSE(d.sbtOK->isVisibleTo(&d));
}

// Distances are rounded to one decimal, 12.25 to "12.3". Times are rounded to milliseconds and
// whole days drop out: 3725.0126 s gives 01:02:05:013, and 86400 + 61.5 s gives 00:01:01:500. An
// origin row is added when neither the first distance nor the first time is zero, so {3, 5} gets
// one and {3, 0} does not.
INSTANTIATE_TEST_SUITE_P(
    Points, CalibrationShown,
    testing::Values(
        ShownCase{"StartsAtZeroMetres", {{0, 5}, {12.25, 7.5}}, {"0.0|00:00:05:000", "12.3|00:00:07:500"}},
        ShownCase{"StartsAtZeroSeconds", {{3, 0}}, {"3.0|00:00:00:000"}},
        ShownCase{"StartsAwayGetsOrigin", {{3, 5}}, {"0.0|00:00:00:000", "3.0|00:00:05:000"}},
        ShownCase{"WholeMillisecondsTimeOfDay", {{0, 3725.0126}, {1, 86400 + 61.5}},
                  {"0.0|01:02:05:013", "1.0|00:01:01:500"}},
        ShownCase{"Empty", {}, {}}),
    [](const testing::TestParamInfo<ShownCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- single export

struct SingleCase
{
    const char* Name;
    const char* File;
    bool Nx;
    bool Ff;
    // Null when the export is expected to finish without a word.
    const char* Message;
};
void PrintTo(const SingleCase& C, std::ostream* os) { *os << C.Name; }

class CalibrationSingleExport : public CalibrationDialogs, public testing::WithParamInterface<SingleCase>
{
};

TEST_P(CalibrationSingleExport, TheExtensionChoosesTheForm)
{
    TScriptedMessages messages;
    int asked = 0;
    // The frame rate is asked for in a small dialog. The hook checks the suggested 25 and confirms
    // it, and the counter shows whether the question came at all.
    TInputEditDlg::OnShownForTest = [&asked](TInputEditDlg& D) {
        ++asked;
        auto* rate = dynamic_cast<TcrNumericEdit*>(D.RowControl(0));
        EXPECT_TRUE(rate && rate->Value().toInt() == 25);
        D.OkBtn()->click();
    };
    TfrmCalibration d;
    d.SetData(Referred(QStringLiteral("v")), {{0, 0}, {10, 1}, {20, 2}});
    d.BeforeExecute();
    Choose = Out.file(QString::fromUtf8(GetParam().File));
    d.sbtExportToFileClick();
    // The table is named after the chosen file without its last extension, so "X.nx3" gives the
    // table X in that folder.
    const QString table = QFileInfo(Choose).completeBaseName();
    EXPECT_EQ(NxExists(Out.path(), table), GetParam().Nx);
    EXPECT_EQ(FfExists(Out.path(), table), GetParam().Ff);
    // Only the frame table needs a rate, so the other form must not ask for one.
    EXPECT_EQ(asked, GetParam().Ff ? 1 : 0);
    if (GetParam().Nx) {
        EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), table), {{0, 0}, {10, 1}, {20, 2}}));
    }
    if (GetParam().Ff) {
        // A row is a frame and a distance, and the frame is the time multiplied by the rate: 1 s
        // at 25 gives frame 25 at 10 m, and 2 s gives frame 50 at 20 m.
        EXPECT_EQ(ReadFF(Out.path(), table), (TCalibrationRecFFDs{{0, 0}, {25, 10}, {50, 20}}));
    }
    EXPECT_EQ(messages.Texts, GetParam().Message ? QStringList{QString::fromUtf8(GetParam().Message)} : QStringList());
    // The chosen path supplies just the folder and the table name; nothing appears under that
    // exact file name.
    EXPECT_FALSE(QFileInfo::exists(Choose));
}

// The extension is compared with regard to case, so "X.NX3" is refused with the same message as
// "X.txt".
INSTANTIATE_TEST_SUITE_P(
    Files, CalibrationSingleExport,
    testing::Values(SingleCase{"Nx3", "X.nx3", true, false, nullptr}, SingleCase{"Ffd", "X.ffd", false, true, nullptr},
                    SingleCase{"UpperCaseNx3", "X.NX3", false, false, "Nepodporovaný formát souboru"},
                    SingleCase{"Txt", "X.txt", false, false, "Nepodporovaný formát souboru"}),
    [](const testing::TestParamInfo<SingleCase>& I) { return std::string(I.param.Name); });

TEST_F(CalibrationDialogs, BothFormsAtTheDialogsFrameRateAndTheCleanedCalibration)
{
    TScriptedMessages messages;
    TfrmCalibration d;
    // The second point is repeated exactly and must be dropped before the export.
    d.SetData(Referred(QStringLiteral("v")), {{0, 0}, {10.4, 1}, {10.4, 1}, {20.6, 2}});
    d.BeforeExecute();
    // This export takes the rate from the dialog's own field, so no question about it is scripted
    // here.
    d.edtSnimky->SetValue(10);
    // The extension plays no part when both forms are written, and each table is named "Both".
    Choose = Out.file(QStringLiteral("Both.x"));
    d.sbtExportBothClick();
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("Both")), {{0, 0}, {10.4, 1}, {20.6, 2}}));
    // At 10 frames a second, 1 s and 2 s give frames 10 and 20. Distances are rounded to whole
    // metres here, 10.4 to 10 and 20.6 to 21, while the other form keeps the decimals.
    EXPECT_EQ(ReadFF(Out.path(), QStringLiteral("Both")), (TCalibrationRecFFDs{{0, 0}, {10, 10}, {20, 21}}));
    // The dialog keeps the cleaned points as well, so its calibration and the exported one agree.
    EXPECT_TRUE(CalibrationRecsEqual(d.Calibration(), {{0, 0}, {10.4, 1}, {20.6, 2}}));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Export dokončen.")});
    // The filter and extension of the single export are back.
    EXPECT_EQ(d.svdExportToFile->Filter(),
              QStringLiteral("NexusDB database files (*.nx3)|*.nx3|FlashFiler Files (*.ffd)|*.ffd|All files (*.*)|*.*"));
}

TEST_F(CalibrationDialogs, TheDefaultPlaceIsBesideAReferredVideoOrTheStoredName)
{
    TfrmCalibration d;
    d.SetData(Referred(QStringLiteral("beside")), {{0, 0}});
    // Choose is empty, so the file dialog is cancelled at once and just the suggested name
    // matters.
    d.sbtExportToFileClick();
    tVidFileRec stored = Referred(QStringLiteral("x"));
    // A stored video has no folder of its own, so its name is offered as it stands, extension
    // included. A referred one gives its folder and its name without the extension.
    stored.SavedVideo = svBlob;
    stored.ReferVideo = QStringLiteral("ulozene.mpg");
    TfrmCalibration s;
    s.SetData(stored, {{0, 0}});
    s.sbtExportToFileClick();
    ASSERT_EQ(Offered.size(), 2);
    EXPECT_EQ(Offered[0], QDir(Out.path()).filePath(QStringLiteral("beside")));
    EXPECT_EQ(Offered[1], QStringLiteral("ulozene.mpg"));
}

TEST_F(CalibrationDialogs, AnExistingTableIsReplacedOnlyWhenTheUserAgrees)
{
    TScriptedMessages messages;
    TfrmCalibration d;
    d.SetData(Referred(QStringLiteral("v")), {{0, 0}, {1, 1}});
    Choose = Out.file(QStringLiteral("Kal.nx3"));
    d.sbtExportToFileClick();
    // The table did not exist before, so the first export has nothing to ask.
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join('\n').toStdString();
    TfrmCalibration again;
    again.SetData(Referred(QStringLiteral("v")), {{0, 0}, {2, 2}});
    // The scripted answer to the overwrite question: no here, yes further down.
    messages.Script = {'N'};
    again.sbtExportToFileClick();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("Chcete ji přepsat?")));
    // After the refusal the rows of the first export must still be there unchanged.
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("Kal")), {{0, 0}, {1, 1}}));
    messages.Script = {'Y'};
    again.sbtExportToFileClick();
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("Kal")), {{0, 0}, {2, 2}}));
}

TEST_F(CalibrationDialogs, ARefusedWriteKeepsTheEarlierRows)
{
    TScriptedMessages messages;
    TfrmCalibration d;
    d.SetData(Referred(QStringLiteral("v")), {{0, 0}, {1, 1}});
    Choose = Out.file(QStringLiteral("Kal.nx3"));
    d.sbtExportToFileClick();
    // Zero and negative zero are two points byte for byte, one key to the table.
    TfrmCalibration refused;
    refused.SetData(Referred(QStringLiteral("v")), {{0, 5}, {-0.0, 5}});
    messages.Script = {'Y'};
    // The user agrees to overwrite, so the export gets as far as writing and fails there on the
    // repeated key.
    refused.sbtExportToFileClick();
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Chyba při exportu kalibračního souboru!")));
    // Replacing rows is all or nothing. If the old rows were removed for good before the new ones
    // were accepted, a failed export would lose the earlier calibration.
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("Kal")), {{0, 0}, {1, 1}}));
}

// The frame tables' session type served by a driver that never starts.
struct SessionCase
{
    const char* Name;
    bool Configured; // the session is named already, so it is opened, not made
    // The fixed beginning of the message. The manager's last error text is expected straight after
    // it.
    const char* Message;
};
void PrintTo(const SessionCase& C, std::ostream* os) { *os << C.Name; }

class CalibrationFFUnavailable : public CalibrationDialogs, public testing::WithParamInterface<SessionCase>
{
protected:
    void SetUp() override
    {
        CalibrationDialogs::SetUp();
        // Kept so that TearDown can put back the factory that was registered before, if there was
        // one.
        FSaved = TidaSession::RegisteredClass(stFF1);
        // Throws when a session of this type is made, which imitates a driver that is not
        // available. The export has to turn this into a message and not let the exception out.
        TidaSession::Register(stFF1, [](IidaManager*, const QString&, TidaConnectionType, const QString&, uint16_t,
                                        const QString&, const QString&, const QString&,
                                        const QString&) -> IidaSessionPtr {
            throw Exception(QStringLiteral("ovladač FF1 není k dispozici"));
        });
    }
    void TearDown() override
    {
        // With no earlier factory the type is unregistered, since registering an empty function
        // would leave an entry that cannot be called.
        if (FSaved)
            TidaSession::Register(stFF1, FSaved);
        else
            TidaSession::Unregister(stFF1);
        CalibrationDialogs::TearDown();
    }

private:
    TidaSession::TFactory FSaved;
};

TEST_P(CalibrationFFUnavailable, TheSessionErrorWithTheManagersTextAndNothingWritten)
{
    if (GetParam().Configured) {
        TidaSessionConfig cfg;
        cfg.Name = CalibrationFFSession;
        cfg.DBType = stFF1;
        cfg.ConnType = ctLocalServer;
        // Adding the configuration succeeds although the factory throws, so the failure comes
        // later, when the export opens the session.
        ASSERT_TRUE(Ida->SessionAdd(cfg));
    }
    TScriptedMessages messages;
    TfrmCalibration d;
    d.SetData(Referred(QStringLiteral("v")), {{0, 0}, {1, 1}});
    Choose = Out.file(QStringLiteral("Kal.ffd"));
    // Confirms the frame rate, as the export would otherwise end there and never reach the
    // session.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& D) { D.OkBtn()->click(); };
    d.sbtExportToFileClick();
    const QString lead = QString::fromUtf8(GetParam().Message);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith(lead)) << messages.Texts[0].toStdString();
    EXPECT_EQ(messages.Texts[0].mid(lead.size()), Ida->GetLastErrorText());
    // Without this the comparison above would also hold if both texts were empty.
    EXPECT_FALSE(Ida->GetLastErrorText().isEmpty());
    EXPECT_FALSE(Ida->TableExists(CalibrationLocalSession, Out.path(), QStringLiteral("Kal")));
}

// An unknown session is made and fails with the create error; a configured one is opened and fails
// with the open error.
INSTANTIATE_TEST_SUITE_P(
    Sessions, CalibrationFFUnavailable,
    testing::Values(SessionCase{"Made", false, "FlashFiler session create error!<BR>Message: "},
                    SessionCase{"Opened", true, "FlashFiler session open error!<BR>Message: "}),
    [](const testing::TestParamInfo<SessionCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- batch export

class CalibrationBatch : public CalibrationDialogs
{
protected:
    void SetUp() override
    {
        CalibrationDialogs::SetUp();
        // Four videos for the ways a batch can go: a starts away from zero, b starts at zero, c is
        // stored in the table and has no folder, and d has no calibration.
        AddVideo(1, svRefer, Out.file(QStringLiteral("a.mpg")), {{3, 5}, {10, 6}});
        AddVideo(2, svRefer, Out.file(QStringLiteral("b.mpg")), {{0, 0}, {4, 2}});
        AddVideo(3, svBlob, QStringLiteral("c.mpg"), {{0, 0}, {1, 1}});
        AddVideo(4, svRefer, Out.file(QStringLiteral("d.mpg")), {});
    }
    // Starts the export and reads the count from the closing message; -1 means that no such
    // message came. The texts are searched from the first one, so a second run needs a new
    // TScriptedMessages or it would get the earlier count again.
    int Run(TfrmExportCal& D, TScriptedMessages& Messages)
    {
        D.sbtExportClick();
        for (const QString& t : Messages.Texts)
            if (t.startsWith(QStringLiteral("Počet exportovaných kalibrací : ")))
                return t.section(QLatin1Char(':'), 1).trimmed().toInt();
        return -1;
    }
};

TEST_F(CalibrationBatch, BesideTheReferredVideosAndTheStoredOneReported)
{
    TScriptedMessages messages;
    TfrmExportCal d;
    EXPECT_EQ(Run(d, messages), 2);
    // The points of a start at 3 m and 5 s, so the origin is put in front of them, as in the
    // dialog that shows them.
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("a")), {{0, 0}, {3, 5}, {10, 6}}));
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("b")), {{0, 0}, {4, 2}}));
    // 2 s at the default rate of 25 is frame 50.
    EXPECT_EQ(ReadFF(Out.path(), QStringLiteral("b")), (TCalibrationRecFFDs{{0, 0}, {50, 4}}));
    EXPECT_FALSE(NxExists(Out.path(), QStringLiteral("d")));
    ASSERT_TRUE(Progress);
    EXPECT_EQ(Progress->Caption(), QStringLiteral("Průběh exportu"));
    EXPECT_EQ(Progress->TerminateMsg(), QStringLiteral("Chcete skutečně přerušit průběh?"));
    // The total counts all four videos, also the one without a calibration.
    EXPECT_EQ(Progress->Max, 4);
    // Only c is reported, because it has points but no known folder. The video d has nothing to
    // export and is passed over in silence.
    EXPECT_EQ(Progress->Log, QStringList{QStringLiteral("Kalibraci videa c nelze exportovat: neznámé umístění")});
    EXPECT_EQ(Progress->Closed, 1);
}

TEST_F(CalibrationBatch, SkippingAnExistingNxTableDoesNotCountTheVideo)
{
    {
        TIdaError e;
        // Opened for writing and filled in a block of its own, so the table is released before the
        // export looks at it.
        const ICalibrationFilePtr f = TCalibrationFile::Open(CalibrationLocalSession, Out.path(), "a", false, e);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->RecordsReplace({{7, 7}}));
    }
    TScriptedMessages messages;
    TfrmExportCal d;
    // Only b counts. The table of a is left alone, and a skipped table takes its video out of the
    // count even though its other form is written.
    EXPECT_EQ(Run(d, messages), 1);
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("a")), {{7, 7}}));
    // The frame table did not exist, so it is written in spite of the skip: 5 s at 25 is frame 125
    // at 3 m, and 6 s is frame 150 at 10 m.
    EXPECT_EQ(ReadFF(Out.path(), QStringLiteral("a")), (TCalibrationRecFFDs{{0, 0}, {125, 3}, {150, 10}}));

    // A second set of messages, since Run would otherwise find the count of the first run.
    TScriptedMessages again;
    TfrmExportCal over;
    over.rbtOver->setChecked(true);
    EXPECT_EQ(Run(over, again), 2);
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("a")), {{0, 0}, {3, 5}, {10, 6}}));
}

TEST_F(CalibrationBatch, AGivenFolderTakesEveryCalibratedVideo)
{
    karbo::test::TempDir folder;
    TScriptedMessages messages;
    TfrmExportCal d;
    d.rbtCesta->setChecked(true);
    d.dreKal->setText(folder.path());
    d.chbFF->setChecked(false);
    // With a folder given, c has a place as well, so a, b and c are exported and just d, which has
    // no points, is left out.
    EXPECT_EQ(Run(d, messages), 3);
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(folder.path(), QStringLiteral("c")), {{0, 0}, {1, 1}}));
    EXPECT_FALSE(FfExists(folder.path(), QStringLiteral("c")));
    // The given folder replaces the place beside the video and is not used in addition to it.
    EXPECT_FALSE(NxExists(Out.path(), QStringLiteral("a")));
}

TEST_F(CalibrationBatch, TheFilterLimitsTheVideos)
{
    TScriptedMessages messages;
    TfrmExportCal d;
    // The condition matches lane 2, which is b alone.
    d.SetFilter(TidaFilter{QStringLiteral("Pruh 2"), QStringLiteral("LaneNumber = 2")});
    EXPECT_EQ(Run(d, messages), 1);
    EXPECT_TRUE(NxExists(Out.path(), QStringLiteral("b")));
    EXPECT_FALSE(NxExists(Out.path(), QStringLiteral("a")));
}

TEST_F(CalibrationBatch, AnotherManagersCalibrationsAreExportedFromItsOwnTable)
{
    const QString other = QStringLiteral("Praha2");
    AddVideo(7, svRefer, Out.file(QStringLiteral("e.mpg")), {{0, 0}, {8, 4}}, other);
    TScriptedMessages messages;
    TfrmExportCal d;
    // Names the database and the table to export from, in place of the active manager that the
    // layer would supply.
    d.SetManager(VidDb, other);
    EXPECT_EQ(Run(d, messages), 1);
    EXPECT_TRUE(CalibrationRecsEqual(ReadNx(Out.path(), QStringLiteral("e")), {{0, 0}, {8, 4}}));
    EXPECT_FALSE(NxExists(Out.path(), QStringLiteral("a"))) << "the active manager's videos stay out";
    EXPECT_FALSE(NxExists(Out.path(), QStringLiteral("b")));
}

TEST_F(CalibrationBatch, AnInterruptStopsAtOnce)
{
    // Has to be set before Run, as the factory copies it when the progress is made.
    InterruptAfter = 1;
    TScriptedMessages messages;
    TfrmExportCal d;
    // The first video is finished and counted, then the position reaches 1 and b is not begun. The
    // count is still reported after the interruption.
    EXPECT_EQ(Run(d, messages), 1);
    EXPECT_TRUE(NxExists(Out.path(), QStringLiteral("a")));
    EXPECT_FALSE(NxExists(Out.path(), QStringLiteral("b")));
}

TEST_F(CalibrationBatch, AMissingManagerTableGivesTheOpenError)
{
    // No table of this name exists, so opening it fails before a single video is read.
    Layer->Cfg->Active = QStringLiteral("Nikde");
    TScriptedMessages messages;
    TfrmExportCal d;
    EXPECT_EQ(Run(d, messages), -1);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("Soubor správce videa"))) << messages.Texts[0].toStdString();
}

struct RefusalCase
{
    const char* Name;
    // True chooses a given folder, which these cases leave empty.
    bool Cesta;
    bool Nx;
    bool Ff;
    const char* Message;
};
void PrintTo(const RefusalCase& C, std::ostream* os) { *os << C.Name; }

class CalibrationBatchRefusal : public CalibrationBatch, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(CalibrationBatchRefusal, NothingIsWritten)
{
    TScriptedMessages messages;
    TfrmExportCal d;
    d.rbtCesta->setChecked(GetParam().Cesta);
    d.chbNX->setChecked(GetParam().Nx);
    d.chbFF->setChecked(GetParam().Ff);
    EXPECT_EQ(Run(d, messages), -1);
    EXPECT_EQ(messages.Texts, QStringList{QString::fromUtf8(GetParam().Message)});
    // The settings are checked before the run starts, so no progress may have been asked for.
    EXPECT_FALSE(Progress);
    EXPECT_FALSE(NxExists(Out.path(), QStringLiteral("a")));
}

// The first case has both forms but no folder. The second has the place beside the videos but no
// form, so the folder cannot be what is complained about.
INSTANTIATE_TEST_SUITE_P(
    Settings, CalibrationBatchRefusal,
    testing::Values(RefusalCase{"NoFolder", true, true, true, "Cesta pro umístění souborů kalibrace nebyla zadána !"},
                    RefusalCase{"NoForm", false, false, false, "Nebyl vybrán formát pro export !"}),
    [](const testing::TestParamInfo<RefusalCase>& I) { return std::string(I.param.Name); });

TEST_F(CalibrationDialogs, TheFolderEditFollowsTheChosenPlaceAndEscCloses)
{
    TfrmExportCal d;
    // Shown for real, since the last check of this test needs a visible dialog that Esc then
    // closes.
    d.show();
    EXPECT_FALSE(d.dreKal->isEnabled());
    d.rbtCesta->click();
    EXPECT_TRUE(d.rbtCesta->isChecked());
    EXPECT_TRUE(d.dreKal->isEnabled());
    d.rbtVideo->click();
    EXPECT_FALSE(d.dreKal->isEnabled());
    // Sent straight to the dialog, so the test does not depend on the keyboard focus, which an
    // offscreen run may not provide.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(CalibrationDialogs, TheEightSettingsComeBackInTheNextRun)
{
    {
        // The block ends the first dialog before the next one is made, so the second has nothing
        // but the stored settings to go by.
        TfrmExportCal d;
        d.show();
        d.chbNX->setChecked(false);
        d.edtSnimky->SetValue(50);
        d.rbtCesta->setChecked(true);
        d.rbtOver->setChecked(true);
        d.dreKal->setText(QStringLiteral("/tmp/kalibrace"));
        d.close();
    }
    TfrmExportCal next;
    next.show();
    EXPECT_FALSE(next.chbNX->isChecked());
    EXPECT_TRUE(next.chbFF->isChecked());
    EXPECT_EQ(next.edtSnimky->Value().toInt(), 50);
    EXPECT_TRUE(next.rbtCesta->isChecked());
    // The buttons of each pair exclude one another, so both are checked: a restored choice must
    // also clear its counterpart.
    EXPECT_FALSE(next.rbtVideo->isChecked());
    EXPECT_TRUE(next.rbtOver->isChecked());
    EXPECT_FALSE(next.rbtSkip->isChecked());
    EXPECT_EQ(next.dreKal->text(), QStringLiteral("/tmp/kalibrace"));
    // Restoring the choice of a folder must enable the edit too, just as a click does in the test
    // above.
    EXPECT_TRUE(next.dreKal->isEnabled());
    // Put back for the runs that follow.
    next.chbNX->setChecked(true);
    // 25 is the rate that the batch tests reckon with, so leaving 50 behind would change the
    // frames they expect.
    next.edtSnimky->SetValue(25);
    next.rbtVideo->setChecked(true);
    next.rbtSkip->setChecked(true);
    next.dreKal->clear();
    // Closing stores the values put back above. Without it the changed settings would stay and the
    // result of other tests would depend on their order.
    next.close();
}

} // namespace
