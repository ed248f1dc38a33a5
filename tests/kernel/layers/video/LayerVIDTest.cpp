// The video passport layer over real store files: the tracks drawn as
// lines and as direction marks, the section filter, the scale range and
// the window switches, the drawing report and the process, identification,
// the track file following the active manager, names, the filter taken
// from the user's store, the section browser, rights and activation.
#include "VidLayerFixture.h"

#include "kernel/base/Xml.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vidlayertest {
namespace {

using namespace vidlayer_fixture;

// Three tracks 200 m long along Y: a street section with video both ways, a
// road section (junctions 12 and 345) forward only and a street section
// without stored directions.
const TTrackDef Both{1, 0, -100, 100, 10, 20, "3"};
// Road sections keep their junction numbers negated in the two store values: -12 and -345 here
// pair with the table record Road(12, 345) made in SetUp. The last field holds the stored
// directions: "1" is forward, "3" is both, empty is none.
const TTrackDef RoadForward{2, 60, -100, 100, -12, -345, "1"};
const TTrackDef NoDirs{3, -60, -100, 100, 30, 40, ""};

// The coordinate takes Y first and X second. On(RoadForward, 40) is therefore (Centre.Y + 40,
// Centre.X + 60), a point on that track 40 m along from the middle.
TMapCoordF On(const TTrackDef& T, double Y)
{
    return TMapCoordF(Centre.Y + Y, Centre.X + T.X);
}

class VidLayer : public VidLayerWorld
{
protected:
    void SetUp() override
    {
        VidLayerWorld::SetUp();
        // A failed ASSERT returns just from the function it stands in, so the fixture's own set-up
        // could fail and control would still come back here. The check stops the rest from running
        // on a half-built world.
        if (HasFatalFailure())
            return;
        MakeVideoDef();
        if (HasFatalFailure())
            return;
        // Tracks and table records disagree on purpose. The table has 10-20 forward although its
        // track says both ways, the road back although its track says forward, and 30-40 in lane 2
        // while the others are in lane 1. The filter test depends on these differences, so
        // changing a record here changes what it expects.
        MakeManager({Street(10, 20, vdForward, 1, May1, 1), Road(12, 345, vdBack, 1, May1, 2),
                     Street(30, 40, vdBack, 2, May1, 3)},
                    {Both, RoadForward, NoDirs});
        Activate();
    }
    // Works on a copy of the attribute and writes it back. The arguments left out are reset too:
    // SetStyle(vsPoint) after SetStyle(vsLine, true, true) switches both the caps and the filter
    // off again.
    void SetStyle(tVideoStyle Style, bool DrawCap = false, bool AcceptFilter = false, int32_t DefNumber = 0)
    {
        tVideoAttribute a = Cfg->GetVideoAttribute();
        a.Style = Style;
        a.LineAtr.LineDrawCap = DrawCap;
        a.AcceptFilter = AcceptFilter;
        a.PointAtr.DefNumber = DefNumber;
        Cfg->SetVideoAttribute(a);
    }
    // The browser of sections with video keeps Filter as its stored
    // filter; the layer takes it.
    void StoreFilter(const QString& Filter)
    {
        const IXmlDocumentPtr doc = TXmlDocument::Create(u("filter"));
        doc->DocumentElement()->WriteStr(u("Ida"), Filter);
        CfgMgr->Dyn->WriteXml(u("Browser\\LapVid"), u("FilterData"), doc);
        // The layer takes the stored filter at this call and only with AcceptFilter on, so a test
        // has to call SetStyle with the switch on before StoreFilter.
        Layer->SetFilterVideoLap();
    }
    // Counts how often drawing was begun for one track number. Marks of one track share its
    // number, so a track with two direction marks gives 2, while a line gives 1.
    int BegunOf(int32_t Number) const
    {
        int n = 0;
        for (const TGrfIdt& idt : Canvas->Begun)
            n += idt.Number == Number;
        return n;
    }
    static constexpr double May1 = 46143; // 1 May 2026
};

TEST_F(VidLayer, LineStyleDrawsEveryTrackInTheConfiguredColourAndWidth)
{
    ASSERT_EQ(DrawAt(1000), lrOK);
    const QRgb colour = PaletteColor(30);
    for (const TTrackDef& t : {Both, RoadForward, NoDirs}) {
        EXPECT_EQ(PixelAt(On(t, 40)), colour) << t.Number;
        // Two metres wide at a metre per pixel: three pixels off is blank.
        EXPECT_EQ(PixelAt(TMapCoordF(Centre.Y + 40, Centre.X + t.X + 3)), 0xFFFFFFu) << t.Number;
    }
    EXPECT_EQ(Canvas->Begun.size(), 3);
    EXPECT_EQ(Canvas->Layers.count(ltVid), 3);
    // The process is stepped once per record read, which makes 3 for the three tracks.
    EXPECT_EQ(Process->Steps, 3);

    tVideoAttribute a = Cfg->GetVideoAttribute();
    a.LineAtr.LineColor = 4;
    // At a metre per pixel a 9 m line reaches 4.5 pixels to either side. The point 3 pixels off,
    // blank above with the 2 m line, is now covered.
    a.LineAtr.LineWidth = TMapSize{9.0, muMeter};
    Cfg->SetVideoAttribute(a);
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_EQ(PixelAt(TMapCoordF(Centre.Y + 40, Centre.X + 3)), PaletteColor(4));
}

// An installation without the shared definition file: the tracks still
// draw in the configured colour of the default palette, not in the error
// colour of a missing palette.
using VidLayerWithoutDefinitions = VidLayerWorld;

// The alias runs the plain world's SetUp, which leaves out MakeVideoDef. The manager and the
// activation that VidLayer::SetUp would provide are therefore repeated in the body.
TEST_F(VidLayerWithoutDefinitions, TheTracksDrawInTheDefaultPalettesColour)
{
    MakeManager({Street(10, 20, vdForward, 1, 46143 /* 1 May 2026 */, 1)}, {Both});
    Activate();
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_EQ(PixelAt(On(Both, 40)), PaletteColor(30));
}

TEST_F(VidLayer, ArrowCapsShowTheDirectionsOnlyWhenAsked)
{
    // Identifies the track at Y = 10 and returns its start and end caps. When no line is found it
    // returns lcFillBar twice, a pair that none of the expectations below contains, so a failed
    // identification cannot pass. ASSERT macros are not usable here because the lambda returns a
    // value.
    const auto capsAt = [this](const TTrackDef& T) {
        const auto found = IdentAt(On(T, 10));
        EXPECT_EQ(found->GetCount(), 1) << T.Number;
        const auto line = found->GetCount() ? std::dynamic_pointer_cast<IObjLine>(found->GetObject(0)) : nullptr;
        return line ? std::pair{line->GetLineStartCap(), line->GetLineEndCap()} : std::pair{lcFillBar, lcFillBar};
    };
    EXPECT_EQ(capsAt(Both), (std::pair{lcNone, lcNone}));
    SetStyle(vsLine, true);
    // Stored directions "3" put an arrow at both ends and "1" at the end alone; a track without
    // directions stays bare even with the caps switched on.
    EXPECT_EQ(capsAt(Both), (std::pair{lcTriangleArrow, lcTriangleArrow}));
    EXPECT_EQ(capsAt(RoadForward), (std::pair{lcNone, lcTriangleArrow}));
    EXPECT_EQ(capsAt(NoDirs), (std::pair{lcNone, lcNone}));
}

TEST_F(VidLayer, PointStyleDrawsAMarkPerDirectionAndABackMarkWithoutDirections)
{
    SetStyle(vsPoint, false, false, 2);
    ASSERT_EQ(DrawAt(1000), lrOK);
    // In point style drawing is begun once per mark: two for directions "3", one for "1", and one
    // for the track without directions.
    EXPECT_EQ(BegunOf(Both.Number), 2);
    EXPECT_EQ(BegunOf(RoadForward.Number), 1);
    EXPECT_EQ(BegunOf(NoDirs.Number), 1);

    // The back mark is hit first; only a forward mark gives "1".
    const auto both = IdentAt(On(Both, 0));
    // Both marks of the track lie at this point, yet identification returns a single object.
    ASSERT_EQ(both->GetCount(), 1);
    const auto back = std::dynamic_pointer_cast<IObjPoint>(both->GetObject(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetAppData(VideoDirectAppData), u("2"));
    // The configured definition is 2, and the back mark carries the next number, 3.
    EXPECT_EQ(back->GetDefNumber(), 3);
    EXPECT_EQ(back->GetDefLink(), VideoLinkName);
    EXPECT_EQ(back->GetLayerType(), ltVid);
    EXPECT_EQ(back->GetStore1(), 10);
    // The expected angle comes from the track itself, taken halfway along its 200 m. The back mark
    // is turned a quarter turn less and the forward mark a quarter turn more, so the two point in
    // opposite directions. The same angle serves RoadForward below, which runs parallel to Both.
    const float track =
        PolylineAngleAt({On(Both, -100), On(Both, 100)}, 100);
    EXPECT_NEAR(back->GetRotation(), track - std::numbers::pi / 2, 1e-5);

    const auto forward = IdentAt(On(RoadForward, 0));
    ASSERT_EQ(forward->GetCount(), 1);
    const auto mark = std::dynamic_pointer_cast<IObjPoint>(forward->GetObject(0));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetAppData(VideoDirectAppData), u("1"));
    EXPECT_NEAR(mark->GetRotation(), track + std::numbers::pi / 2, 1e-5);
    // The mark keeps the signed store value of its track, not the absolute junction number.
    EXPECT_EQ(mark->GetStore2(), -345);
}

TEST_F(VidLayer, TheSectionFilterLimitsLinesAndMarksToWhatTheFilteredTableHolds)
{
    // The switch has to be on before the filter is stored, otherwise the layer would not take it.
    SetStyle(vsLine, false, true);
    StoreFilter(u("LaneNumber = 1"));
    EXPECT_EQ(Layer->GetLapFilter(), u("LaneNumber = 1"));
    ASSERT_EQ(DrawAt(1000), lrOK);
    // Section 30-40 has only a video of lane 2.
    EXPECT_EQ(PixelAt(On(NoDirs, 40)), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(On(Both, 40)), PaletteColor(30));
    // The road section is found by its junctions' absolute numbers.
    EXPECT_EQ(PixelAt(On(RoadForward, 40)), PaletteColor(30));

    // The filter switch is passed again because its default would turn it off. The filter taken
    // above stays in force and now decides which marks are drawn.
    SetStyle(vsPoint, false, true);
    ASSERT_EQ(DrawAt(1000), lrOK);
    // Section 10-20 holds video both ways on its track, the table forward.
    EXPECT_EQ(BegunOf(Both.Number), 1);
    // The road track says forward, the table holds only back.
    EXPECT_EQ(BegunOf(RoadForward.Number), 0);
    // No stored directions: the back mark, whatever the table holds.
    EXPECT_EQ(BegunOf(NoDirs.Number), 1);
    const auto found = IdentAt(On(Both, 0));
    ASSERT_EQ(found->GetCount(), 1);
    // With the back mark filtered out, the same point gives the forward mark "1", where the
    // unfiltered test gets "2".
    EXPECT_EQ(std::dynamic_pointer_cast<IGrfObject>(found->GetObject(0))->GetAppData(VideoDirectAppData), u("1"));

    // Without the switch the stored filter is not taken.
    SetStyle(vsLine, false, false);
    // The filter text is still in the user's storage here. Only the switch has changed, and taking
    // the filter anew must leave it empty.
    Layer->SetFilterVideoLap();
    EXPECT_TRUE(Layer->GetLapFilter().isEmpty());
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_EQ(PixelAt(On(NoDirs, 40)), PaletteColor(30));
}

TEST_F(VidLayer, NoStoredFilterOrNoConfigurationManagerClearsTheFilter)
{
    SetStyle(vsLine, false, true);
    StoreFilter(u("LaneNumber = 1"));
    ASSERT_FALSE(Layer->GetLapFilter().isEmpty());
    // The fresh storage holds no filter, so the layer must drop the one it took earlier and not
    // keep it.
    CfgMgr->Dyn = TMapCfgStorage::Create();
    Layer->SetFilterVideoLap();
    EXPECT_TRUE(Layer->GetLapFilter().isEmpty());
    // Sets a filter again, so that the empty result after SetCfg(nullptr) is due to the absent
    // configuration manager and not left over from the step before.
    StoreFilter(u("LaneNumber = 2"));
    EXPECT_EQ(Layer->GetLapFilter(), u("LaneNumber = 2"));
    Map->SetCfg(nullptr);
    Layer->SetFilterVideoLap();
    EXPECT_TRUE(Layer->GetLapFilter().isEmpty());
}

// One scale against a range given as minimum and maximum. Both ends are inclusive: 1000 to 5000
// draws at 1000 and at 5000 but not at 999 or 5001. A maximum of 0 means no upper limit, so {1000,
// 0} still draws at 900000.
struct TVidScaleCase
{
    const char* Name;
    TMapScaleRange Range;
    double Scale;
    bool Drawn;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name when a
// test fails, in place of the raw bytes of the struct.
void PrintTo(const TVidScaleCase& C, std::ostream* os)
{
    *os << C.Name;
}

class VidLayerScale : public VidLayer, public testing::WithParamInterface<TVidScaleCase>
{
};

TEST_P(VidLayerScale, DrawnOnlyWithinTheScaleRange)
{
    Cfg->SetScaleRange(GetParam().Range);
    // A scale outside the range is no error: the result is still lrOK, and just the number of
    // objects begun tells the cases apart.
    ASSERT_EQ(DrawAt(GetParam().Scale), lrOK);
    EXPECT_EQ(Canvas->Begun.size(), GetParam().Drawn ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ranges, VidLayerScale,
                         testing::Values(TVidScaleCase{"belowMin", {1000, 5000}, 999, false},
                                         TVidScaleCase{"atMin", {1000, 5000}, 1000, true},
                                         TVidScaleCase{"atMax", {1000, 5000}, 5000, true},
                                         TVidScaleCase{"aboveMax", {1000, 5000}, 5001, false},
                                         TVidScaleCase{"maxZeroUnlimited", {1000, 0}, 900000, true}),
                         [](const testing::TestParamInfo<TVidScaleCase>& I) { return std::string(I.param.Name); });

TEST_F(VidLayer, AWindowSwitchedOffReadsNothingAndAMissingTrackFileGivesTwo)
{
    // Window 1 loses drawing and identification while window 0 keeps them, so the later calls can
    // compare the two under one configuration.
    Cfg->SetDraw(1, false);
    Cfg->SetIdent(1, false);
    EXPECT_EQ(DrawAt(1000, 1), lrOK);
    EXPECT_TRUE(Canvas->Begun.isEmpty());
    // No step means that no record was read, which is stronger than nothing having been drawn.
    EXPECT_EQ(Process->Steps, 0);
    // The switches come before the file: a missing one is not noticed.
    Cfg->SetActVidMgrName(u("Chybí"));
    EXPECT_EQ(DrawAt(1000, 1), lrOK);
    EXPECT_EQ(DrawAt(1000, 0), lrError);
    // Starts as lrOK, so the lrError expected below must have been set by the identification
    // itself.
    TReadResult r = lrOK;
    EXPECT_EQ(IdentAt(On(Both, 0), 1.5, &r)->GetCount(), 0);
    EXPECT_EQ(r, lrError);
    // An empty name means that no manager is active. Drawing reports the same lrError as for a
    // name without a table, and a lookup by identifier gives null.
    Cfg->SetActVidMgrName(QString());
    EXPECT_FALSE(Layer->ActiveVideoMgr());
    EXPECT_EQ(DrawAt(1000, 0), lrError);
    EXPECT_FALSE(Layer->GetVidObj(TGrfIdt::Make(2, 1, 0, 1)));
}

TEST_F(VidLayer, ARecordThatDoesNotLoadIsReportedAndDrawingGoesOn)
{
    // A point's data stored under a line's identifier.
    {
        TIdaError e;
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, TrackTable, false, e);
        ASSERT_TRUE(track);
        auto point = NewMapObject<TObjPoint>();
        // The identifier is that of line number 8, but the data written under it belong to a
        // point, so the record exists and fails when it is loaded as a track.
        point->SetIdt(TGrfIdt::Make(2, 1, 0, 8));
        point->SetOrigin(On(Both, 20));
        ASSERT_TRUE(track->ObjectInsert(point, false)) << track->GetLastErrorStr().toStdString();
        track->Close();
    }
    // The bad record does not change the result of the read. It shows up as one report message
    // naming the table and the identifier.
    ASSERT_EQ(DrawAt(1000), lrOK);
    ASSERT_EQ(Paint->Report->MessagesCount(), 1);
    const QString rows = Paint->Report->Rows().join(u("\n"));
    EXPECT_TRUE(rows.contains(TrackTable + u(": ") + GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 8)))) << rows.toStdString();
    EXPECT_EQ(PixelAt(On(NoDirs, 40)), PaletteColor(30));
    // The unreadable record is stepped like the others: three tracks and one failure make 4.
    EXPECT_EQ(Process->Steps, 4);
}

TEST_F(VidLayer, AnInterruptedProcessEndsTheRead)
{
    // The abort is already set when the read starts. The first step notices it, so the count stays
    // at 1 and the remaining tracks are not read.
    Process->Abort = true;
    EXPECT_EQ(DrawAt(1000), lrAbort);
    EXPECT_EQ(Process->Steps, 1);
    // Starts and finishes a fresh progress, so the test does not end on the interrupted one.
    ProgressInit(pmNone, 0, QString());
    ProgressDone();
}

TEST_F(VidLayer, TheTrackFileFollowsTheActiveManager)
{
    const IVidObjFilePtr first = Layer->GetTrackFile();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTableName(), TrackTable);
    // Asking again gives the same open file; it is not reopened as long as the active manager
    // stays the same.
    EXPECT_EQ(Layer->GetTrackFile(), first);
    // A second manager with one track.
    {
        TIdaError e;
        const IVidObjFilePtr other = TVidObjFile::Open(VidDb, u("Praha2_OBJ"), true, e);
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->ObjectInsert(TrackObject(TTrackDef{9, 0, -100, 100, 1, 2, "1"}), false));
        other->Close();
    }
    // The name differs in case from the table Praha2_OBJ created above. The manager's track table
    // is its name with _OBJ added, and it must be found whatever the case.
    Cfg->SetActVidMgrName(u("praha2"));
    ASSERT_EQ(DrawAt(1000), lrOK);
    EXPECT_EQ(Canvas->Begun.size(), 1);
    ASSERT_TRUE(Layer->GetTrackFile());
    EXPECT_EQ(Layer->GetTrackFile()->GetTableName().toLower(), u("praha2_obj"));
    // Holding the old file keeps it alive, so the file opened after deactivation cannot get the
    // same address by chance and the comparison stays meaningful.
    const IVidObjFilePtr open = Layer->GetTrackFile();
    Layer->DeactiveVideoMgr();
    EXPECT_NE(Layer->GetTrackFile(), open);
}

struct TTrackNameCase
{
    const char* Name;
    int32_t Store1, Store2;
    const char* Text;
};

void PrintTo(const TTrackNameCase& C, std::ostream* os)
{
    *os << C.Name;
}

class VidTrackNames : public testing::TestWithParam<TTrackNameCase>
{
};

// Road wording shows the absolute junction numbers, so -12 and -345 become 12.345. One negative
// value is not enough: 0 and -7 keep the street wording and the minus sign.
TEST_P(VidTrackNames, RoadWordingOnlyWhenBothStoresAreNegative)
{
    EXPECT_EQ(TLayerVID::TrackName(GetParam().Store1, GetParam().Store2), u(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Names, VidTrackNames,
                         testing::Values(TTrackNameCase{"street", 10, 20, "uliční úsek: 10.20"},
                                         TTrackNameCase{"oneNegative", 0, -7, "uliční úsek: 0.-7"},
                                         TTrackNameCase{"road", -12, -345, "silniční úsek: 12.345"}),
                         [](const testing::TestParamInfo<TTrackNameCase>& I) { return std::string(I.param.Name); });

TEST_F(VidLayer, ObjectsAreNamedFromTheOpenTrackFileElseByTheBase)
{
    // The track file is not open yet, and asking for a name does not open it, so the base class's
    // answer comes back: the bare identifier. After GetTrackFile the same call reads the stores of
    // track 2.
    EXPECT_EQ(Layer->ObjectName(u("cokoli"), TGrfIdt::Make(2, 1, 0, 2)), GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 2)));
    ASSERT_TRUE(Layer->GetTrackFile());
    EXPECT_EQ(Layer->ObjectName(u("cokoli"), TGrfIdt::Make(2, 1, 0, 2)), u("silniční úsek: 12.345"));
    // The overload taking an object reads the store values from the object itself.
    EXPECT_EQ(Layer->ObjectName(*TrackObject(Both)), u("uliční úsek: 10.20"));
    // A road section drawn by its junctions keeps the street wording with
    // one store value at 0.
    EXPECT_EQ(Layer->ObjectName(*TrackObject(TTrackDef{4, 0, 0, 1, 0, -7, ""})), u("uliční úsek: 0.-7"));
}

TEST_F(VidLayer, TheBrowserJoinsTheSelectedTracksIntoOneLine)
{
    QVariantMap asked;
    // The creator below captures this list by reference, so assigning a new list later changes
    // what the next browser call returns.
    QStringList answer{GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 1)), GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 2)),
                       GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 3))};
    RegisterClassCreator(TLayerVID::LapBrowserClass, [&](QVariantMap& Params) {
        asked = Params;
        Params.insert(u("Idts"), answer);
        return true;
    });
    // The registration is global and its lambda refers to locals of this test. The guard removes
    // it even when an ASSERT leaves the test early; otherwise a later call would reach dead
    // variables.
    const auto unregister = qScopeGuard([] { RegisterClassCreator(TLayerVID::LapBrowserClass, {}); });
    IGrfObjectPtr found;
    ASSERT_TRUE(Layer->Browser(found));
    EXPECT_EQ(asked.value(u("Caption")).toString(), u("Úseky s videopasportem"));
    EXPECT_EQ(asked.value(u("BrowserName")).toString(), u("LapVid"));
    EXPECT_EQ(asked.value(u("Options")).toInt(), 27);
    const auto line = std::dynamic_pointer_cast<IObjLine>(found);
    ASSERT_TRUE(line);
    // The joined line has one element per returned identifier, in the order of the answer: element
    // 2 starts where track 3 starts, at Y = -100.
    EXPECT_EQ(line->GetElementCount(), 3);
    EXPECT_EQ(line->GetLayerType(), ltVid);
    EXPECT_EQ(line->GetElementFirstCoord(2), On(NoDirs, -100));

    // No track has number 77. The browser call must then fail, show the message and clear the
    // pointer, which still holds the line from the first call.
    answer = {GrfIdtToStr(TGrfIdt::Make(2, 1, 0, 77))};
    TShownMessages shown;
    EXPECT_FALSE(Layer->Browser(found));
    EXPECT_FALSE(found);
    EXPECT_EQ(shown.Texts, (QStringList{u("Grafický objekt videopasportu nebyl nalezen !")}));
}

class TRightsRecorder : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup Group, const QStringList& Description) override
    {
        // Flattens a right into one string of name, group number and description, so comparing the
        // lists checks content and order together.
        Lines << Name.join(u("\\")) + u(" | ") + QString::number(int(Group)) + u(" | ") + Description.join(u("\\"));
    }
    QStringList Lines;
};

TEST(VidLayerRights, TwoCalibrationRightsForTheAdministrators)
{
    TLayerVID layer;
    auto rights = std::make_shared<TRightsRecorder>();
    layer.RegisterRights(rights);
    EXPECT_EQ(rights->Lines,
              (QStringList{u("Tools\\Vid\\EditCalibration | 2 | Nástroje\\Videopasport\\Editace kalibračních bodů"),
                           u("Tools\\Vid\\EraseCalibration | 2 | Nástroje\\Videopasport\\Zrušení kalibrace videa")}));
}

// Stands for a main window that is merely present: the layer's activation checks for one before it
// runs the class creators.
class TGuiDouble : public IMapGUI
{
public:
    void RefreshCfg() override {}
};

TEST_F(VidLayer, ActivationRegistersItsPiecesInOrderAndSurvivesAFailingViewer)
{
    QStringList order;
    const QStringList classes{TLayerVID::ActionModuleClass, TLayerVID::ModeClass, TLayerVID::ViewerClass,
                              TLayerVID::IdentFrameClass};
    for (const QString& name : classes)
        RegisterClassCreator(name, [&order, name](QVariantMap& Params) {
            // Logs the class name with the Mode and LayerType parameters. A parameter that was not
            // passed gives an empty string, which is why some expected entries end in a space.
            order << name + u(" ") + Params.value(u("Mode")).toString() + Params.value(u("LayerType")).toString();
            // The throw comes after the logging, so the failed viewer still appears in the order.
            if (name == TLayerVID::ViewerClass)
                throw Exception(u("no player"));
            return true;
        });
    const auto unregister = qScopeGuard([&classes] {
        for (const QString& name : classes)
            RegisterClassCreator(name, {});
    });
    // Without a main window only the definitions are attached.
    Layer->Activate();
    EXPECT_TRUE(order.isEmpty());
    ASSERT_TRUE(Layer->GetDefinitionFile());
    EXPECT_EQ(Layer->GetDefinitionFile()->GetTableName(), VideoDefTableName);
    // The mask drops the top byte, so just the red, green and blue parts are compared.
    EXPECT_EQ(Layer->DrawPalette(QString()).value(30).Color & 0xFFFFFFu, PaletteColor(30));

    Map->SetGUI(std::make_shared<TGuiDouble>());
    TShownMessages shown;
    Layer->Activate();
    // The identification frame comes after the viewer, so its entry proves that activation went on
    // past the exception. The user sees the layer's own message, not the exception's text.
    EXPECT_EQ(order, (QStringList{u("TLayerVidActions "), u("TOmVideo ") + QString::number(int(omVideo)),
                                  u("TTwVideoViewer "), u("TfrmVidIdent ") + QString::number(int(ltVid))}));
    EXPECT_EQ(shown.Texts, (QStringList{u("Windows media player není zřejmě instalován.<br>Vrstva videopasportu "
                                          "nebude pracovat správně.")}));
    Map->SetGUI(nullptr);
    Layer->Deactivate();
    EXPECT_FALSE(Layer->GetDefinitionFile());
}

TEST_F(VidLayer, TheSectionsVideosAreReadFromTheActiveManagersTable)
{
    tVidFileRecs recs;
    Layer->VidLapRead(tVidLap{10, 20}, ltStn, false, QString(), recs, tVideoDirects());
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].LaneNumber, 1);
    EXPECT_FALSE(recs[0].VideoFile);
    Cfg->SetActVidMgrName(u("Chybí"));
    // Passes the list that still holds the record of the first read. A manager without a table
    // must leave it empty, not with the old record.
    Layer->VidLapRead(tVidLap{10, 20}, ltStn, false, QString(), recs, tVideoDirects());
    EXPECT_TRUE(recs.isEmpty());
}

TEST_F(VidLayer, TheLayerManagersKindMakesThisLayer)
{
    RegisterLayerVidClass();
    // The layer class table is global, so the entry is taken out again for the tests that follow.
    const auto unregister = qScopeGuard([] { RegisterLayerClass(ltVid, nullptr); });
    const TLayerCreator creator = LayerClassOf(ltVid);
    ASSERT_TRUE(creator);
    const TLayerCommPtr made = creator();
    EXPECT_TRUE(std::dynamic_pointer_cast<TLayerVID>(made));
    EXPECT_TRUE(std::dynamic_pointer_cast<TLayerVidCfg>(made->CreateLayerConfig()));
}

} // namespace
} // namespace vidlayertest
