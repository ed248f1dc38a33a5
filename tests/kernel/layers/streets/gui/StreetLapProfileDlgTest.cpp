// The section profile window offscreen over a real store: when it opens and
// what it says instead, the caption, axes and line it shows for a profile,
// its figures, its zoom and its node buttons.
#include "kernel/base/Messages.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/layers/streets/gui/ProfileChart.h"
#include "kernel/layers/streets/gui/StreetLapProfileDlg.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include <functional>
#include <ostream>

namespace streetlapprofiledlgtest {

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

const QString Session = QStringLiteral("Profiles");
// A name of its own: the engine's database names are the process's, and
// other tests of the process name theirs.
const QString Db = QStringLiteral("ProfileNet");

tPointContourLineRec Pt(uint16_t Shift, uint16_t Altitude)
{
    tPointContourLineRec p;
    p.Point = TMapCoordF(Shift, 0);
    p.Shift = Shift;
    p.Altitude = Altitude;
    return p;
}

// The street-network database is the fixture's.
class TStnAsc : public karbo::test::TAscDouble
{
public:
    // Answers with the test database for ltStn alone and with an empty name for any other layer.
    // Tests that call Execute with an empty database name still reach the rows Put stored in Db,
    // so the name they use comes from here.
    QString GetDbProxy(TLayerType Layer) override { return Layer == ltStn ? Db : QString(); }
};

// A table whose profile reads fail.
class TFailingRead : public TStnContourLineFile
{
public:
    using TStnContourLineFile::TStnContourLineFile;
    bool ReadRec_Profile(const TStreetLap&, tStnContourLineRec&, tPointContourLine&) override { return false; }
};

// The profile table in a database of a real store, reached through the
// registry with a server client double that names the street-network
// database.
class ProfileWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // Map, the ExecDialog hook and the message presenter outlive a single test, so the old Map
        // and hook are kept in members for TearDown to put back.
        FSavedMap = Map;
        Ida = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Ida, Session, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Session);
        ASSERT_TRUE(Ida->SessionOpen(Session)->DatabaseCreate(Db, {FDir.path()}));
        auto asc = std::make_shared<TStnAsc>();
        asc->AppName = u("Karbolinex");
        asc->AppOwner = 7;
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(asc);
        FOldExec = TAplikRes::ExecDialog;
        // Stands in for the modal loop: the window is shown, counted, handed to the test's Act and
        // closed, so Execute returns without user input. The cast to a reference throws
        // std::bad_cast if a dialog of another type is run, so such a dialog cannot pass
        // unnoticed. Shows therefore counts the profile windows that were opened.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            auto& w = dynamic_cast<TfrmStreetLapProfile&>(d);
            w.show();
            ++Shows;
            if (Act)
                Act(w);
            w.close();
            return int(QDialog::Rejected);
        };
        // Messages are collected instead of shown, each as the number of its kind, a space and the
        // text. The tests compare the kind together with the wording, so a warning that turned
        // into an error would fail even with the same text.
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << QString::number(int(Kind)) + u(" ") + Msg;
                return true;
            });
    }
    void TearDown() override
    {
        // Puts the normal table opener back after every test, because the failed-read test
        // replaces this static hook and the replacement would otherwise reach the tests that
        // follow.
        TfrmStreetLapProfile::OpenTable = [](const QString& Database, TIdaError& Error) {
            return TStnContourLineFile::Open(Database, StnContourLineTableName, Error);
        };
        FPresenter.reset();
        TAplikRes::ExecDialog = FOldExec;
        Map = FSavedMap;
        // The name goes with the folder, which the temporary folder removes.
        if (const IidaSessionPtr s = Ida->SessionOpen(Session))
            s->DatabaseDelete(Db);
        Ida.reset();
    }
    // Stores one section row. The table is opened with ooCanCreate, so the first call in a test
    // creates it; a test that never calls Put runs without the table. The fixed gradients, slopes
    // and 3D length all differ from one another, so a figure shown in the wrong field is noticed.
    void Put(int32_t C1, int32_t C2, uint16_t Min, uint16_t Max, const tPointContourLine& Profile)
    {
        TIdaError e;
        const IStnContourLineFilePtr f = TStnContourLineFile::Open(Ida->GetDefaultSession(), Db, e, {ooCanCreate},
                                                                   QString(), 7, StnContourLineTableName);
        ASSERT_TRUE(f) << IdaErrorToStr(e).toStdString();
        tStnContourLineRec r;
        r.StreetLap = TStreetLap{C1, C2};
        r.MinAltitude = Min;
        r.MaxAltitude = Max;
        r.MaxGradient = 3;
        r.MaxDownGradien = 1;
        r.Slope = 4.5f;
        r.Slope15 = 6;
        r.Length3D = 120.25;
        // The points go through the file object first, and the record carries what SetProfile
        // returns, so this has to come before AddRec.
        r.Profile = f->SetProfile(Profile);
        ASSERT_TRUE(f->AddRec(r));
    }

    std::shared_ptr<TidaManager> Ida;
    std::function<void(TfrmStreetLapProfile&)> Act;
    int Shows = 0;
    QStringList Shown;

private:
    karbo::test::TempDir FDir;
    IMapInterfacePtr FSavedMap;
    std::function<int(QDialog&)> FOldExec;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

// One refused call: the section and length given to Execute. Name becomes the last part of the
// test's name, so it has to be unique in the list and hold only characters that gtest accepts
// there.
struct TNoWindow
{
    const char* Name;
    TStreetLap Lap;
    double Length;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TNoWindow.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TNoWindow& c, std::ostream* os) { *os << c.Name; }

class ProfileNoWindow : public ProfileWindow, public testing::WithParamInterface<TNoWindow>
{
};

TEST_P(ProfileNoWindow, OpensNothingAndSaysNothing)
{
    // There is a readable row for every section the parameters name, including 12 : 12 and 0 : 15.
    // With a row missing, Execute could stop with the "not found" message; here the silence can
    // come only from the check of the crossings or the length.
    Put(12, 15, 250, 260, {Pt(0, 250), Pt(100, 260)});
    Put(12, 12, 250, 260, {Pt(0, 250), Pt(100, 260)});
    Put(0, 15, 250, 260, {Pt(0, 250), Pt(100, 260)});
    TfrmStreetLapProfile::Execute(GetParam().Lap, QString(), {}, GetParam().Length);
    EXPECT_EQ(Shows, 0);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Laps, ProfileNoWindow,
                         testing::Values(TNoWindow{"EqualCrossings", {12, 12}, 100},
                                         TNoWindow{"FirstCrossingZero", {0, 15}, 100},
                                         TNoWindow{"LengthZero", {12, 15}, 0},
                                         TNoWindow{"LengthNegative", {12, 15}, -5}),
                         [](const testing::TestParamInfo<TNoWindow>& i) { return std::string(i.param.Name); });

TEST_F(ProfileWindow, WithoutTheTableItWarns)
{
    // Put is not called, so the database exists but the profile table does not.
    TfrmStreetLapProfile::Execute(TStreetLap{12, 15}, QString(), {}, 100);
    EXPECT_EQ(Shows, 0);
    EXPECT_EQ(Shown, QStringList{QString::number(int(dtWRN)) +
                                 u(" Chyba otevření souboru popisu profilu úseku dle vrstevnic !")});
}

TEST_F(ProfileWindow, WithoutTheLapsRowItInforms)
{
    // The stored row shares its first crossing with the section asked for and differs only in the
    // second, 16 against 15. A lookup by the first crossing alone would wrongly open the window.
    Put(12, 16, 250, 260, {Pt(0, 250), Pt(100, 260)});
    TfrmStreetLapProfile::Execute(TStreetLap{12, 15}, Db, {}, 100);
    EXPECT_EQ(Shows, 0);
    EXPECT_EQ(Shown, QStringList{QString::number(int(dtINF)) + u(" Data profilu úseku nebyla nalezena. ")});
}

TEST_F(ProfileWindow, AFailedReadIsAnError)
{
    Put(12, 15, 250, 260, {Pt(0, 250), Pt(100, 260)});
    // Opens the same table through TFailingRead, whose ReadRec_Profile returns false. The row is
    // really there, so the expected error is told apart from the message for a missing row.
    TfrmStreetLapProfile::OpenTable = [](const QString& Database, TIdaError& Error) -> IStnContourLineFilePtr {
        const streetnet::TTableAccess<TFailingRead> access{u("test"), StnContourLineFields(),
                                                           StnContourLineIndices(), &TStnContourLineFile::TableInfo,
                                                           IdaTableChecks({ooCanRestructure})};
        return access.Open(Database, StnContourLineTableName, Error);
    };
    TfrmStreetLapProfile::Execute(TStreetLap{12, 15}, QString(), {}, 100);
    EXPECT_EQ(Shows, 0);
    EXPECT_EQ(Shown, QStringList{QString::number(int(dtERR)) + u(" Chyba při čtení dat profilu úseku !")});
}

TEST_F(ProfileWindow, ShowsTheProfileItsFiguresAndReachesTheSectionsEnd)
{
    Put(12, 15, 250, 262, {Pt(0, 250), Pt(40, 255), Pt(90, 262)});
    QString caption;
    QList<QPointF> points;
    TChartAxis bottom, left;
    QStringList fields;
    QStringList hints;
    bool resetEnabled = true;
    // The window can be looked at only while Execute is running, so Act copies out what the checks
    // need and the expectations follow after the return.
    Act = [&](TfrmStreetLapProfile& w) {
        caption = w.windowTitle();
        points = w.chrUsek->Points;
        bottom = w.chrUsek->BottomAxis;
        left = w.chrUsek->LeftAxis;
        // The order of the edits here is the order of the expected figures below. Most figures are
        // the stored values; edtRozdil holds the difference of the heights, 262 - 250 = 12, and
        // edtDelka the length passed to Execute, 100.4.
        for (TcrNumericEdit* e : {w.edtMaxV, w.edtMinV, w.edtStoup, w.edtKles, w.edtSklon15, w.edtSklon, w.edtRozdil,
                                  w.edtDelka, w.edtDelka3D})
            fields << QString::number(e->Value().toDouble());
        hints << w.sbtKr1->toolTip() << w.sbtKr2->toolTip() << w.sbtReset->toolTip();
        resetEnabled = w.sbtReset->isEnabled();
    };
    TfrmStreetLapProfile::Execute(TStreetLap{12, 15}, QString(), {}, 100.4);
    ASSERT_EQ(Shows, 1);
    EXPECT_EQ(caption, u("Podélný profil úseku :  12 : 15"));
    EXPECT_EQ(bottom.Title, u("délka   [ m ]"));
    EXPECT_EQ(left.Title, u("nadmořská výška   [ m ]"));
    EXPECT_DOUBLE_EQ(bottom.Minimum, 0);
    EXPECT_DOUBLE_EQ(bottom.Maximum, 100.4);
    // The height axis reaches one metre past the profile on both sides: 250 - 1 = 249 and 262 + 1
    // = 263.
    EXPECT_DOUBLE_EQ(left.Minimum, 249);
    EXPECT_DOUBLE_EQ(left.Maximum, 263);
    // The stored profile stops at 90 while the section is 100.4 long, so a fourth point is added
    // at 100.4 that repeats the last height, 262. The line then spans the whole bottom axis.
    EXPECT_EQ(points, (QList<QPointF>{{0, 250}, {40, 255}, {90, 262}, {100.4, 262}}));
    EXPECT_EQ(fields, (QStringList{u("262"), u("250"), u("3"), u("1"), u("6"), u("4.5"), u("12"), u("100.4"),
                                   u("120.25")}));
    EXPECT_EQ(hints, (QStringList{u("Zobrazit počáteční uzel"), u("Zobrazit koncový uzel"),
                                  u("Zrušení zvětšení/zmenšení")}));
    // Nothing has been zoomed yet, so there is nothing to reset.
    EXPECT_FALSE(resetEnabled);
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(ProfileWindow, AFlatProfileShowsTenMetresAroundItsHeight)
{
    Put(12, 15, 300, 300, {Pt(0, 300), Pt(50, 300)});
    TChartAxis left;
    QList<QPointF> points;
    Act = [&](TfrmStreetLapProfile& w) {
        left = w.chrUsek->LeftAxis;
        points = w.chrUsek->Points;
    };
    TfrmStreetLapProfile::Execute(TStreetLap{12, 15}, QString(), {}, 50);
    // With the lowest and highest point both at 300 the axis would have almost no height, so it
    // runs from 300 - 10 to 300 + 10 instead of using the one-metre margin.
    EXPECT_DOUBLE_EQ(left.Minimum, 290);
    EXPECT_DOUBLE_EQ(left.Maximum, 310);
    // The last point is at the end already: nothing added.
    EXPECT_EQ(points, (QList<QPointF>{{0, 300}, {50, 300}}));
}

TEST_F(ProfileWindow, ZoomEnablesTheResetWhichUndoesIt)
{
    Put(12, 15, 250, 262, {Pt(0, 250), Pt(100, 262)});
    QList<std::pair<double, bool>> steps;
    Act = [&](TfrmStreetLapProfile& w) {
        // Notes the visible width of the bottom axis and whether the reset button is enabled, once
        // after each click.
        auto step = [&] {
            double a, b;
            w.chrUsek->VisibleBottom(a, b);
            steps << std::make_pair(b - a, w.sbtReset->isEnabled());
        };
        w.sbtZoom->click();
        step();
        // The reset comes between the two zooms so that each starts from the full width of 120.
        // Zooming in gives 120 / 1.2 = 100 and zooming out 120 / 0.8 = 150; without the reset the
        // second would start from 100.
        w.sbtReset->click();
        step();
        w.sbtUnZoom->click();
        step();
    };
    TfrmStreetLapProfile::Execute(TStreetLap{12, 15}, QString(), {}, 120);
    ASSERT_EQ(steps.size(), 3);
    EXPECT_DOUBLE_EQ(steps[0].first, 100);
    EXPECT_TRUE(steps[0].second);
    EXPECT_DOUBLE_EQ(steps[1].first, 120);
    EXPECT_FALSE(steps[1].second);
    EXPECT_DOUBLE_EQ(steps[2].first, 150);
    EXPECT_TRUE(steps[2].second);
}

TEST_F(ProfileWindow, TheNodeButtonsShowTheSectionsNodes)
{
    Put(12, 15, 250, 262, {Pt(0, 250), Pt(100, 262)});
    QList<int32_t> shownNodes;
    Act = [](TfrmStreetLapProfile& w) {
        // The end node is clicked first, so the expected order 15, 12 shows that each button
        // passes its own crossing and that the callback is not simply called in the section's
        // order.
        w.sbtKr2->click();
        w.sbtKr1->click();
    };
    TfrmStreetLapProfile::Execute(TStreetLap{12, 15}, QString(),
                                  [&](int32_t Crossing) { shownNodes << Crossing; }, 100);
    EXPECT_EQ(shownNodes, (QList<int32_t>{15, 12}));
}

} // namespace

} // namespace streetlapprofiledlgtest
