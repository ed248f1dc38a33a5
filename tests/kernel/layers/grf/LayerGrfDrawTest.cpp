// Drawing of the graphic-file layer end to end: real graphic files with
// real lines and areas in a store of the embedded engine, the layer's real
// configuration, the layer manager and the painting service drawing window 0
// on a map canvas over an offscreen image at 1 m per pixel. What was drawn is
// read back from the pixels.
#include "LayerGrfDrawFixture.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/base/DateTime.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>
#include <functional>

namespace layergrfdrawtest {

using namespace grftest;

namespace {

// The line has the same identity in ROADS and COPY. Once that identity is marked as just edited,
// only the line of ROADS, the active file, disappears; the one in COPY stays, and so does the area
// of ROADS. Clearing the marks brings the line back at the next drawing.
TEST_F(LayerGrfDraw, ThePaintingServiceDrawsTheFilesAndLeavesOutTheActiveFilesJustEditedObjects)
{
    AttachAll();
    DrawWindow();
    EXPECT_EQ(PixelAt(OnLine), Colour(LineColor));
    EXPECT_EQ(PixelAt(OnCopy), Colour(LineColor));
    EXPECT_EQ(PixelAt(OnArea), Colour(AreaColor));
    EXPECT_EQ(PixelAt(Nowhere), Background);
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u("|")).toStdString();

    Grf->JustEditedObjectAdd(LineIdt);
    DrawWindow();
    EXPECT_EQ(PixelAt(OnLine), Background);
    EXPECT_EQ(PixelAt(OnCopy), Colour(LineColor));
    EXPECT_EQ(PixelAt(OnArea), Colour(AreaColor));
    Grf->JustEditedObjectClear();
    DrawWindow();
    EXPECT_EQ(PixelAt(OnLine), Colour(LineColor));
}

// ---- the edge cases of drawing ---------------------------------------------------------

struct TDrawCase
{
    const char* Name;
    // Takes the base fixture because LayerGrfDrawCases is declared further down. A lambda that
    // needs its helpers casts down, which is valid since the test passes itself and is derived
    // from that class.
    std::function<void(LayerGrfDraw&)> Prepare;
    TReadResult Result;
    // Whether each of OnLine, OnCopy, OnArea and OnThird must show its object; false means the
    // pixel must still be background.
    bool Line, Copy, Area, Third;
    // The start of each drawing-report line.
    QStringList Report;
    // The colour the line of ROADS has when drawn (its own by default).
    TPaletteColor LineAs = LineColor;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const TDrawCase& Case, std::ostream* os) { *os << Case.Name; }

class LayerGrfDrawCases : public LayerGrfDraw, public testing::WithParamInterface<TDrawCase>
{
public:
    // A saved selection of ROADS named Name holding Idts.
    void SaveSelection(const QString& Name, const TGrfIdts& Idts)
    {
        // The name carries the table the selection belongs to, so selection A of ROADS is stored
        // as _SAVE_ROADS_A.
        const QString table = QStringLiteral("_SAVE_ROADS_") + Name;
        const QString session = Map->GetIda()->GetDefaultSession();
        const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
        // The identities are first collected in a working set in the default session and then
        // copied as a table into Db, where the mask is looked up by name.
        set->Assign(session, Db, u("ROADS"), QString(), true);
        set->Make(Idts);
        const TidaTableInfo info = TSelectFile::TableInfo();
        ASSERT_EQ(Map->GetIda()->TableCopy(set->DataSource(), session, Db, table, QString(), info.Owner, info.AppName,
                                           true, nullptr, nullptr),
                  lrOK)
            << table.toStdString();
        // Opened again from its stored name to prove that the copy holds every identity; otherwise
        // a mask case could fail for want of its selection rather than through the drawing.
        const std::shared_ptr<TSelectFile> saved = TSelectFile::Open(session, Db, table, u("ROADS"), QString());
        ASSERT_FALSE(saved->GetTableName().isEmpty());
        ASSERT_EQ(saved->Count(), Idts.size());
    }
    void LoadLayerScaleRange(const TMapScaleRange& Range)
    {
        const IMapCfgStoragePtr store = TMapCfgStorage::Create();
        // Written under the same section that LoadConfiguration is given below; with two different
        // paths the range would not reach the layer.
        store->WriteMapScaleRange(u("Layers\\GRF"), u("ScaleRange"), Range);
        // The flag is global, so its former value is put back after the load and later tests run
        // with what they had.
        const bool saved = MapGuiAvailable;
        MapGuiAvailable = true;
        Cfg->LoadConfiguration(store, u("Layers\\GRF"));
        MapGuiAvailable = saved;
    }
    void SetFileRange(const QString& Table, const TMapScaleRange& Range)
    {
        // The whole record is read, changed in one field and set again, so the file's other
        // settings stay as they were.
        TGrfFileCfgRec rec = FileCfg(Table)->GetCfg();
        rec.ScaleRange = Range;
        FileCfg(Table)->SetCfg(rec);
    }
};

TEST_P(LayerGrfDrawCases, DrawsWhatTheSettingsAllow)
{
    const TDrawCase& c = GetParam();
    c.Prepare(*this);
    // Drawn by the layer directly, because through the painting service DrawWindow answers lrOK in
    // every case and the abort could not be seen.
    const TReadResult result = DrawWindow(1000, false);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(PixelAt(OnLine), c.Line ? Colour(c.LineAs) : Background);
    EXPECT_EQ(PixelAt(OnCopy), c.Copy ? Colour(LineColor) : Background);
    EXPECT_EQ(PixelAt(OnArea), c.Area ? Colour(AreaColor) : Background);
    EXPECT_EQ(PixelAt(OnThird), c.Third ? Colour(ThirdColor) : Background);
    const QStringList report = Report();
    ASSERT_EQ(report.size(), c.Report.size()) << report.join(u("|")).toStdString();
    // Only the start is compared, so a case may leave out the part of a message that comes from
    // the database engine.
    for (int i = 0; i < report.size(); ++i)
        EXPECT_TRUE(report[i].startsWith(c.Report[i])) << report[i].toStdString();
}

// Each case starts from the fixture's ROADS and COPY and is drawn at scale 1000. After the
// expected result come the flags for line, copy, area and third, then the starts of the report
// lines.
const TDrawCase kDrawCases[] = {
    {"AllDrawn", [](LayerGrfDraw& f) { f.AttachAll(); }, lrOK, true, true, true, false, {}},
    {"LayerHiddenInTheWindow",
     [](LayerGrfDraw& f) {
         f.AttachAll();
         // Hiding the layer is no error: the draw answers lrOK and leaves the image white.
         f.Cfg->SetDraw(0, false);
     },
     lrOK, false, false, false, false, {}},
    {"ScaleOutsideTheLayersRange",
     [](LayerGrfDraw& f) {
         // Scale 1000 lies below the minimum of 5000, so no file is drawn. The configuration is
         // loaded first and the files are attached to it afterwards.
         static_cast<LayerGrfDrawCases&>(f).LoadLayerScaleRange({5000, 20000});
         f.AttachAll();
     },
     lrOK, false, false, false, false, {}},
    {"FileRangeWithoutMaximum",
     [](LayerGrfDraw& f) {
         f.AttachAll();
         // A maximum of 0 sets no upper limit: 1000 passes the minimum of 500 and ROADS is drawn.
         static_cast<LayerGrfDrawCases&>(f).SetFileRange(u("ROADS"), {500, 0});
     },
     lrOK, true, true, true, false, {}},
    {"FileBelowItsMinimum",
     [](LayerGrfDraw& f) {
         f.AttachAll();
         // The minimum of 5000 excludes scale 1000 for ROADS alone; COPY has its own range and is
         // still drawn.
         static_cast<LayerGrfDrawCases&>(f).SetFileRange(u("ROADS"), {5000, 0});
     },
     lrOK, false, true, false, false, {}},
    {"MaskWithoutDrawMaskedDrawsOnlyMasked",
     [](LayerGrfDraw& f) {
         f.AttachAll();
         // The selection holds the area but not the line, so the line of ROADS is left out. COPY
         // has no mask and keeps its line, though it bears the same identity as the one left out.
         static_cast<LayerGrfDrawCases&>(f).SaveSelection(u("A"), {AreaIdt});
         f.FileCfg(u("ROADS"))->SetActiveDrawMask(u("A"));
         f.FileCfg(u("ROADS"))->SetDrawMasked(false);
     },
     lrOK, false, true, true, false, {}},
    {"MaskWithDrawMaskedDrawsTheOthersInTheMonoStyle",
     [](LayerGrfDraw& f) {
         f.AttachAll();
         static_cast<LayerGrfDrawCases&>(f).SaveSelection(u("A"), {AreaIdt});
         const IGrfFileCfgPtr roads = f.FileCfg(u("ROADS"));
         roads->SetActiveDrawMask(u("A"));
         roads->SetDrawMasked(true);
         // The line is outside the mask and takes the outline colour of the mono style, while the
         // area inside it keeps its own colour. Colour and opacity each have a flag that must be
         // set for the value to count.
         TGrfObjectCfg obj = roads->GetObjectCfg();
         obj.Monostyle.OwnAttribs.UseOutlineColor = true;
         obj.Monostyle.OwnAttribs.OutlineColor = MonoColor;
         obj.Monostyle.OwnAttribs.UseOutlineOpacity = true;
         obj.Monostyle.OwnAttribs.OutlineOpacity = 255;
         roads->SetObjectCfg(obj);
     },
     lrOK, true, true, true, false, {}, MonoColor},
    {"AMissingMaskIsReportedAndTheNextFileDrawn",
     [](LayerGrfDraw& f) {
         f.AttachAll();
         // No selection of this name exists. ROADS is then skipped as a whole instead of being
         // drawn unmasked, one line goes to the report, and the draw still answers lrOK.
         f.FileCfg(u("ROADS"))->SetActiveDrawMask(u("GONE"));
     },
     lrOK, false, true, false, false, {u("ROADS: maska kreslení GONE nelze otevřít")}},
    {"AReadErrorIsReportedAndTheNextFileDrawn",
     [](LayerGrfDraw& f) {
         f.AttachAll();
         // Limits the filter with the unknown column to ROADS, so that its read fails while COPY
         // is read without a filter.
         f.App->FilterTable = u("ROADS");
         f.App->Filter = u("NoSuchColumn > 1");
     },
     lrOK, false, true, false, false, {u("ROADS: ")}},
    {"AnAbortInTheSecondOfThreeFilesLeavesTheThirdUnread",
     [](LayerGrfDraw& f) {
         // The file has to be stored before AttachAll names it; its line at 1060 stays white if
         // the abort keeps the file from being read.
         f.MakeFile(u("THIRD"), {Line(ThirdIdt, 1060, ThirdColor)});
         f.AttachAll({u("ROADS"), u("COPY"), u("THIRD")});
         // Two records of ROADS, then the first of COPY.
         f.Process->AbortAt = 3;
     },
     // The record that saw the abort is drawn before the read stops.
     lrAbort, true, true, true, false, {}},
    {"ThreeFilesWithoutAbort",
     [](LayerGrfDraw& f) {
         // The same three files with no abort set. It shows that the third line is visible when it
         // is read, so its absence in the case before comes from the abort.
         f.MakeFile(u("THIRD"), {Line(ThirdIdt, 1060, ThirdColor)});
         f.AttachAll({u("ROADS"), u("COPY"), u("THIRD")});
     },
     lrOK, true, true, true, true, {}},
    {"AFileNotInUse",
     [](LayerGrfDraw& f) {
         f.AttachAll();
         // Index 1 is COPY, the second file AttachAll adds. A file not in use stays attached but
         // is not drawn.
         f.Cfg->SetFileUse(1, false);
     },
     lrOK, true, false, true, false, {}},
};

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfDrawCases, testing::ValuesIn(kDrawCases),
                         [](const testing::TestParamInfo<TDrawCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfDraw, ExpiredObjectsAreDrawnOnlyWhenTheFileAcceptsThem)
{
    // The clock stands still until the end of the test, so the expiry times set below and the
    // drawings are measured against the same moment.
    const TScopedClock clock(std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc())));
    auto expired = Line(ThirdIdt, 1060, ThirdColor);
    // One object expires just before the fixed moment and one just after it. They lie on different
    // lines, 1060 and 1000, so that each can be checked by its own pixel.
    expired->SetExpireTime(Now() - 1);
    auto valid = Line(TGrfIdt::Make(2, 1, 0, 4), 1000, LineColor);
    valid->SetExpireTime(Now() + 1);
    MakeFile(u("DATED"), {expired, valid});
    AttachAll({u("DATED")});
    EXPECT_FALSE(FileCfg(u("DATED"))->GetAcceptExpiried());
    DrawWindow();
    EXPECT_EQ(PixelAt(OnThird), Background);
    EXPECT_EQ(PixelAt(OnLine), Colour(LineColor));
    // The stored file is not touched; the setting alone brings the expired line back at the next
    // drawing.
    FileCfg(u("DATED"))->SetAcceptExpiried(true);
    DrawWindow();
    EXPECT_EQ(PixelAt(OnThird), Colour(ThirdColor));
}

// The two conditions are put in brackets and joined by AND only when both exist. One alone is
// passed on as it is, and with neither the filter is empty, which the steps below go through in
// turn.
TEST_F(LayerGrfDraw, TheFilterHandedToTheReaderJoinsTheExpiryAndTheApplicationsFilter)
{
    const QDateTime moment(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
    const TScopedClock clock(std::make_shared<TFixedClock>(moment));
    AttachAll();
    const IGrfFileCfgPtr roads = FileCfg(u("ROADS"));
    const QString expiry = u("ExpireTime > ") + DateTimeToSqlStr(Now());
    // The stored times are wall times of the zone the program runs in.
    const QString day = moment.toTimeZone(TimeZone()).date().toString(u("yyyy-MM-dd"));
    EXPECT_TRUE(expiry.contains(u("TIMESTAMP '") + day + u(" "))) << expiry.toStdString();
    roads->SetAcceptExpiried(false);
    EXPECT_EQ(Grf->DrawFilter(*roads, 0, stDraw), expiry);
    App->Filter = u("Level <> 7");
    EXPECT_EQ(Grf->DrawFilter(*roads, 0, stDraw), u("(") + expiry + u(")AND(Level <> 7)"));
    roads->SetAcceptExpiried(true);
    // Asks for window 2 and identification, so that the log checked below shows both values being
    // passed on to the application.
    EXPECT_EQ(Grf->DrawFilter(*roads, 2, stIdent), u("Level <> 7"));
    App->Filter.clear();
    EXPECT_TRUE(Grf->DrawFilter(*roads, 0, stDraw).isEmpty());
    // The log writes the sequence type as a number: stDraw appears as 0 and stIdent as 1.
    EXPECT_EQ(App->Asked.last(), u("filter ROADS 0 0"));
    EXPECT_TRUE(App->Asked.contains(u("filter ROADS 2 1")));
}

// ---- the record handler ---------------------------------------------------------------

class LayerGrfLoadRecord : public LayerGrfDraw
{
protected:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        AttachAll();
        Roads = FileCfg(u("ROADS"));
        // Labels need both switches, the file's for window 0 and the one of level 1 in window 0.
        // With both on, Load(LineIdt) gives a labelled line, and each test then turns off one
        // condition.
        Roads->SetLabelDraw(0, true);
        Roads->SetLevelCfg(1, 0, lcLabelDraw, true);
        Canvas = TMapCanvasGdi::CreateFromImage(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
    }
    void TearDown() override
    {
        // The canvas works on Image, so it is released before the base fixture is taken down.
        Canvas.reset();
        LayerGrfDraw::TearDown();
    }
    // The stored row of an object of ROADS.
    TGrfFileRec RecordOf(const TGrfIdt& Idt)
    {
        // Index 0 is ROADS, the first file attached in SetUp.
        const IGrfFilePtr file = Cfg->GetFileReadCache(0);
        const IidaDataSourcePtr table = file->GetDataSource();
        TGrfFileRec found;
        // Kind and level narrow the read, and the rectangle from 0 to 5000 holds every object of
        // the fixture; the callback then picks the one row with the wanted identity. If none
        // matches, found stays at its defaults and the check below fails.
        file->ReadRecordsRect(pmNone, QString(), TGrfKinds{Idt.Kind}, QList<uint16_t>{Idt.Level}, roLevel,
                              TMapRectF{TMapCoordF(0, 0), TMapCoordF(5000, 5000), 0}, QString(), TMapSpread(),
                              rdForward, [&](void* Row) {
                                  const TGrfFileRec rec = TGrfFile::RowToRec(*table, Row);
                                  if (rec.Idt == Idt)
                                      found = rec;
                              });
        EXPECT_EQ(found.Idt, Idt);
        return found;
    }
    // The object LoadRecord gives for the record, for Target.
    IGrfObjectPtr Load(const TGrfIdt& Idt, TTarget Target = twPaint, bool WithCanvas = true)
    {
        // A new executive for each call, so a change made to Roads between two calls takes effect
        // in the next one.
        TGrfExecutive executive;
        executive.SetCfg(Roads);
        TGrfDrawCfg draw;
        Cfg->GetDrawCfg(QString(), Roads->GetTable(), draw);
        executive.SetDrawCfg(draw);
        // Without a canvas there is no scale to compare with, which is how a search reaches
        // LoadRecord.
        if (WithCanvas)
            executive.SetMapCanvas(Canvas.get());
        IGrfObjectPtr obj;
        Grf->LoadRecord(executive, TTargetID{Target, 0}, RecordOf(Idt), obj);
        // Null when the record was refused, for instance by the application's veto.
        return obj;
    }
    IGrfFileCfgPtr Roads;
    TMapCanvasGdi::Ptr Canvas;
};

TEST_F(LayerGrfLoadRecord, LabelsOnlyWhenDrawnInTheWindowOnTheLevelAndWithinTheirScaleRange)
{
    IGrfObjectPtr line = Load(LineIdt);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->GetLabelDraw());
    EXPECT_EQ(line->GetLayerType(), ltGrf);
    EXPECT_EQ(line->GetTable().TableName, u("ROADS"));

    Roads->SetLevelCfg(1, 0, lcLabelDraw, false);
    EXPECT_FALSE(Load(LineIdt)->GetLabelDraw());
    Roads->SetLevelCfg(1, 0, lcLabelDraw, true);
    Roads->SetLabelDraw(0, false);
    EXPECT_FALSE(Load(LineIdt)->GetLabelDraw());
    Roads->SetLabelDraw(0, true);
    TGrfFileCfgRec rec = Roads->GetCfg();
    // Scale 1000 of the canvas lies above the maximum of 500, so the label is off although both
    // switches are on again.
    rec.LabelScaleRange = {0, 500};
    Roads->SetCfg(rec);
    EXPECT_FALSE(Load(LineIdt)->GetLabelDraw());
    // Without a canvas (a search) the label scale does not count.
    EXPECT_TRUE(Load(LineIdt, twFind, false)->GetLabelDraw());
}

// One executive asked record after record, as a read asks it, answers what
// an executive made anew answers each time, whatever changed in between: the
// level, the window, the scale, the file whose configuration is set (a read
// sets it for each file it reads).
class LayerGrfLabelSequence;
struct TLabelStep
{
    const char* Name;
    // Before the question: the step's change to the world and the executive.
    std::function<void(LayerGrfLabelSequence&, TGrfExecutive&)> Change;
    uint16_t Level;
    TWinID Window;
    bool Shown;
};
void PrintTo(const TLabelStep& Step, std::ostream* os) { *os << Step.Name; }

class LayerGrfLabelSequence : public LayerGrfLoadRecord, public testing::WithParamInterface<std::vector<TLabelStep>>
{
public:
    void SetFile(TGrfExecutive& E, const QString& Table) { E.SetCfg(FileCfg(Table)); }
    // The changed configuration is handed to the executive again, as a read does for each file.
    void NarrowLabelRange(TGrfExecutive& E)
    {
        TGrfFileCfgRec rec = Roads->GetCfg();
        rec.LabelScaleRange = {0, 500};
        Roads->SetCfg(rec);
        E.SetCfg(Roads);
    }
    // Alters the projection of the shared canvas without telling the executive, which therefore
    // has to notice the new scale by itself.
    void Zoom(double Scale) { Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0); }
};

TEST_P(LayerGrfLabelSequence, OneExecutiveAnswersAsAFreshOneForEveryRecord)
{
    // Gives the sequences something to tell apart: level 2 of ROADS and window 1 have no labels,
    // and COPY has them switched on for the window but off on level 1.
    Roads->SetLevelCfg(2, 0, lcLabelDraw, false);
    Roads->SetLabelDraw(1, false);
    const IGrfFileCfgPtr copy = FileCfg(u("COPY"));
    copy->SetLabelDraw(0, true);
    copy->SetLevelCfg(1, 0, lcLabelDraw, false);
    const auto prepare = [&](TGrfExecutive& E) {
        E.SetCfg(Roads);
        E.SetMapCanvas(Canvas.get());
    };
    // Lives through the whole sequence, so an answer remembered from an earlier step and wrongly
    // used again would show here.
    TGrfExecutive reused;
    prepare(reused);
    for (const TLabelStep& step : GetParam()) {
        // Prepared with ROADS at every step, whereas the reused executive keeps the file last set.
        // A step that follows one on COPY must therefore set its file itself, as BackToRoads does.
        TGrfExecutive fresh;
        prepare(fresh);
        if (step.Change) {
            step.Change(*this, reused);
            step.Change(*this, fresh);
        }
        const TTargetID target{twPaint, step.Window};
        // The fresh executive is checked first: if it fails too, the rule or the expectation is
        // wrong; if only the reused one fails, it kept something from an earlier step.
        EXPECT_EQ(fresh.LabelShown(target, step.Level), step.Shown) << step.Name;
        EXPECT_EQ(reused.LabelShown(target, step.Level), step.Shown) << step.Name;
    }
}

// Each sequence varies one thing: nothing, level, window, scale, then file. In the scale sequence
// the range becomes 0 to 500, so 1000 is out, 400 is in and 100000 is out again. A test is named
// after its first and last step, and that pair must be unique.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LayerGrfLabelSequence,
    testing::Values(
        std::vector<TLabelStep>{{"SameLevel", {}, 1, 0, true}, {"SameLevelAgain", {}, 1, 0, true}},
        std::vector<TLabelStep>{{"Level1", {}, 1, 0, true}, {"Level2", {}, 2, 0, false}, {"Level1Again", {}, 1, 0, true}},
        std::vector<TLabelStep>{{"Window0", {}, 1, 0, true}, {"Window1", {}, 1, 1, false}},
        std::vector<TLabelStep>{
            {"AtScale1000", {}, 1, 0, true},
            {"RangeNarrowed", [](LayerGrfLabelSequence& F, TGrfExecutive& E) { F.NarrowLabelRange(E); }, 1, 0, false},
            {"ZoomedIn", [](LayerGrfLabelSequence& F, TGrfExecutive&) { F.Zoom(400); }, 1, 0, true},
            {"ZoomedOut", [](LayerGrfLabelSequence& F, TGrfExecutive&) { F.Zoom(100000); }, 1, 0, false}},
        std::vector<TLabelStep>{
            {"RoadsLevel1", {}, 1, 0, true},
            {"CopyLevel1", [](LayerGrfLabelSequence& F, TGrfExecutive& E) { F.SetFile(E, u("COPY")); }, 1, 0, false},
            {"BackToRoads", [](LayerGrfLabelSequence& F, TGrfExecutive& E) { F.SetFile(E, u("ROADS")); }, 1, 0,
             true}}),
    [](const auto& Info) { return std::string(Info.param.front().Name) + "_" + Info.param.back().Name; });

// Stationing needs both the application's consent and a drawn label. Each is taken away in turn
// while the other holds, and the area at the end is no line object that could carry it.
TEST_F(LayerGrfLoadRecord, StationingOnlyOnLinesWithTheApplicationsStationingAndTheLabel)
{
    App->Stationing = true;
    auto line = std::dynamic_pointer_cast<IObjLine>(Load(LineIdt));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->GetStatDraw());
    App->Stationing = false;
    EXPECT_FALSE(std::dynamic_pointer_cast<IObjLine>(Load(LineIdt))->GetStatDraw());
    App->Stationing = true;
    Roads->SetLabelDraw(0, false);
    EXPECT_FALSE(std::dynamic_pointer_cast<IObjLine>(Load(LineIdt))->GetStatDraw());
    EXPECT_FALSE(std::dynamic_pointer_cast<IObjLine>(Load(AreaIdt)));
}

// The test application refuses only the identification sequence. Painting, printing and preview
// still give the object, so they ask as drawing; identifying and finding get null, so they ask as
// identification.
TEST_F(LayerGrfLoadRecord, TheApplicationsVetoFollowsTheTarget)
{
    App->VetoIdent = true;
    for (const TTarget t : {twPaint, twPrint, twPreview})
        EXPECT_TRUE(Load(LineIdt, t)) << int(t);
    for (const TTarget t : {twIdent, twFind})
        EXPECT_FALSE(Load(LineIdt, t)) << int(t);
}

TEST_F(LayerGrfLoadRecord, ARecordOfAnUnknownKindIsReportedAndSkipped)
{
    TGrfFileRec rec = RecordOf(LineIdt);
    // The rest of the record stays valid, so the unknown kind is the only reason to refuse it.
    rec.Idt.Kind = 12;
    TGrfExecutive executive;
    executive.SetCfg(Roads);
    // Starts with an object on purpose: the null checked below shows that LoadRecord clears the
    // variable instead of leaving the caller with an old object.
    IGrfObjectPtr obj = NewMapObject<TObjLine>();
    Grf->LoadRecord(executive, TTargetID{twPaint, 0}, rec, obj);
    EXPECT_FALSE(obj);
    ASSERT_EQ(Report().size(), 1);
    EXPECT_TRUE(Report()[0].startsWith(u("ROADS: "))) << Report()[0].toStdString();
    EXPECT_TRUE(Report()[0].endsWith(u("neznámý druh objektu 12"))) << Report()[0].toStdString();
}

TEST_F(LayerGrfLoadRecord, VerticesAreMarkedOnlyOnAWindowCanvasWithinTheirScaleRange)
{
    // The canvas made in SetUp works on Image, and DrawWindow puts its own canvas over the same
    // image at the end of this test.
    Canvas.reset();
    const TGrfVerticesCfgRec vertices = Roads->GetVertices();
    // The scales below depend on this maximum: 400 lies inside the range and 1000 outside it.
    ASSERT_EQ(vertices.ScaleRange.Max, 500);
    Roads->SetVerticesDraw(0, true);
    QImage image(200, 200, QImage::Format_ARGB32);
    const auto marksAt = [&](double Scale) {
        image.fill(Background);
        auto window = std::make_unique<TWindowCanvas>(&image);
        window->Projection()->SetProjection(25.4, Centre, Scale, 0);
        EXPECT_EQ(Grf->Draw(twPaint, 0, *window), lrOK);
        // Worked out while the window canvas still exists, because the conversion needs it.
        const uint32_t colour = PaletteIndexToColor(*window, Palette, vertices.Color, vertices.Opacity);
        return std::make_pair(window->Marks, colour);
    };
    // ROADS marks its vertices; COPY does not, and each file read ends the marking.
    const auto [marks, colour] = marksAt(400);
    // One begin comes from ROADS, and the two ends come from ROADS and COPY. The text must be
    // built exactly as TWindowCanvas writes it, including the padded colour.
    EXPECT_EQ(marks, (QStringList{QStringLiteral("begin %1 %2 %3")
                                      .arg(int(vertices.Symbol))
                                      .arg(int(vertices.Size))
                                      .arg(colour, 8, 16, QLatin1Char('0')),
                                  u("end"), u("end")}));
    // Above the vertices' scale range nothing is marked.
    EXPECT_EQ(marksAt(1000).first, (QStringList{u("end"), u("end")}));
    // A canvas that is no window canvas draws without marking.
    EXPECT_EQ(DrawWindow(1000, false), lrOK);
    EXPECT_EQ(PixelAt(OnLine), Colour(LineColor));
}

// ---- styles, palette, saved selections, just-edited objects, identifiability ---------------

TEST_F(LayerGrfDraw, TheJustEditedArrayGrowsByDoublingFromSixteen)
{
    // Nothing is allocated before the first entry. LineIdt and the numbers 2 to 16 then make 16
    // entries and fill the first block, and the seventeenth doubles it to 32.
    EXPECT_EQ(Grf->JustEditedCapacity(), 0);
    Grf->JustEditedObjectAdd(LineIdt);
    EXPECT_EQ(Grf->JustEditedCapacity(), 16);
    for (int32_t n = 2; n <= 16; ++n)
        Grf->JustEditedObjectAdd(TGrfIdt::Make(1, 1, 0, n));
    EXPECT_EQ(Grf->JustEditedCapacity(), 16);
    Grf->JustEditedObjectAdd(TGrfIdt::Make(1, 1, 0, 17));
    EXPECT_EQ(Grf->JustEditedCapacity(), 32);
    EXPECT_EQ(Grf->JustEditedCount(), 17);
    EXPECT_TRUE(Grf->IsJustEditedObject(TGrfIdt::Make(1, 1, 0, 17)));
    EXPECT_TRUE(Grf->IsJustEditedObject(LineIdt));
    // Every field counts.
    EXPECT_FALSE(Grf->IsJustEditedObject(TGrfIdt::Make(1, 1, 1, 17)));
    EXPECT_FALSE(Grf->IsJustEditedObject(TGrfIdt::Make(1, 2, 0, 17)));
    EXPECT_FALSE(Grf->IsJustEditedObject(TGrfIdt::Make(2, 1, 0, 17)));
    // Clearing gives the storage back as well, so the capacity returns to 0 and not just the
    // count.
    Grf->JustEditedObjectClear();
    EXPECT_EQ(Grf->JustEditedCapacity(), 0);
    EXPECT_EQ(Grf->JustEditedCount(), 0);
    for (int32_t n = 1; n <= 17; ++n)
        EXPECT_FALSE(Grf->IsJustEditedObject(TGrfIdt::Make(1, 1, 0, n)));
    EXPECT_FALSE(Grf->IsJustEditedObject(LineIdt));
}

TEST_F(LayerGrfDraw, AnObjectIsIdentifiableWhenTheLayerTheFileItsKindAndItsLevelAre)
{
    AttachAll();
    // The table is written in small letters on purpose: the file is found whatever the case of its
    // name.
    const TSnapInfo info{ltGrf, u("roads"), LineIdt, TMapCoordF()};
    EXPECT_TRUE(Grf->IsIdent(0, info));
    // Switches off level 1 only. The file itself still counts as identifiable, which the next line
    // confirms, yet its object no longer does.
    FileCfg(u("ROADS"))->SetLevelCfg(1, 0, lcIdent, false);
    EXPECT_TRUE(FileCfg(u("ROADS"))->GetIdent(0));
    EXPECT_FALSE(Grf->IsIdent(0, info));
    FileCfg(u("ROADS"))->SetLevelCfg(1, 0, lcIdent, true);
    // Kind 2 is that of the line. The area is of kind 3 and on the same level, so it stays
    // identifiable.
    FileCfg(u("ROADS"))->SetKindIdent(2, 0, false);
    EXPECT_FALSE(Grf->IsIdent(0, info));
    EXPECT_TRUE(Grf->IsIdent(0, TSnapInfo{ltGrf, u("ROADS"), AreaIdt, TMapCoordF()}));
    EXPECT_FALSE(Grf->IsIdent(0, TSnapInfo{ltGrf, u("LOST"), AreaIdt, TMapCoordF()}));
    Cfg->SetFileUse(0, false);
    EXPECT_FALSE(Grf->IsIdent(0, TSnapInfo{ltGrf, u("ROADS"), AreaIdt, TMapCoordF()}));
    // With the layer switched off, even COPY, whose own settings were never touched, gives
    // nothing; switching it on again restores it.
    Cfg->SetIdent(0, false);
    EXPECT_FALSE(Grf->IsIdent(0, TSnapInfo{ltGrf, u("COPY"), LineIdt, TMapCoordF()}));
    Cfg->SetIdent(0, true);
    EXPECT_TRUE(Grf->IsIdent(0, TSnapInfo{ltGrf, u("COPY"), LineIdt, TMapCoordF()}));
}

TEST_F(LayerGrfDraw, TheSavedSelectionsOfTheActiveFileByTheirPrefix)
{
    // No file is attached yet, so there is no active file whose selections could be listed.
    EXPECT_TRUE(Grf->ActiveSavedSele().isEmpty());
    // Two names fit the prefix of ROADS, one of them in small letters. ROADS2 does not, because
    // the underscore after the table name is part of the prefix, and COPY is not the active file.
    for (const char* table : {"_SAVE_ROADS_A", "_save_roads_b", "_SAVE_ROADS2_C", "_SAVE_COPY_D"})
        ASSERT_TRUE(OpenFile(u(table)));
    AttachAll();
    QStringList names = Grf->ActiveSavedSele();
    // Sorted because the order of the listing is not what is tested; the names keep the case in
    // which they were stored.
    names.sort();
    EXPECT_EQ(names, (QStringList{u("A"), u("b")}));
}

TEST_F(LayerGrfDraw, ThePaletteOfAFileOrNoneWithoutItsPaletteObject)
{
    // Opening creates the file without the palette object that MakeFile would write. A file
    // without a palette and a file that does not exist both give an empty palette.
    ASSERT_TRUE(OpenFile(u("NOPAL")));
    AttachAll();
    EXPECT_TRUE(Grf->DrawPalette(u("NOPAL")).isEmpty());
    EXPECT_TRUE(Grf->DrawPalette(u("LOST")).isEmpty());
    const TPalette roads = Grf->DrawPalette(u("ROADS"));
    ASSERT_EQ(roads.size(), Palette.size());
    EXPECT_TRUE(roads == Palette);
}

TEST_F(LayerGrfDraw, TheStyleOperationsReachTheApplicationWithTheActiveStyleTheme)
{
    AttachAll();
    // ROADS is the active file, so its theme becomes the one the layer configuration reports and
    // every call below must carry the 3.
    FileCfg(u("ROADS"))->SetActiveStyleTheme(3);
    ASSERT_EQ(Cfg->GetActiveStyleTheme(), 3);
    QStringList list;
    Grf->StyleList(list, 2);
    EXPECT_EQ(list, QStringList{u("A=a")});
    auto line = Line(LineIdt, 1000, LineColor);
    Grf->StyleApply(u("Silnice\\1"), line);
    EXPECT_EQ(Grf->StyleFind(u("S"), 3).Description, u("nalezen"));
    EXPECT_TRUE(Grf->StyleExists(u("S"), 1));
    EXPECT_FALSE(Grf->StyleDefined(u("S"), 4));
    // The log proves the order of the calls and that theme, name and kind arrive unchanged.
    EXPECT_EQ(App->Asked, (QStringList{u("StyleList 3 2"), u("StyleApply 3 Silnice\\1"), u("StyleFind 3 S 3"),
                                       u("StyleExists 3 S 1"), u("StyleDefined 3 S 4")}));
}

TEST_F(LayerGrfDraw, TheStylesFileIsCreatedAndItsOpenErrorShownOnlyWhenAsked)
{
    AttachAll();
    const IGrfFilePtr styles = Grf->StylesFile(true);
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->GetFullName().TableName, u("Styles"));
    EXPECT_TRUE(Shown.isEmpty());
    // Closed before the database name is changed, so that the next call has to open the file anew.
    styles->Close();
    // Makes the opening fail. The argument then decides only whether the user sees it: false fails
    // silently, true fails with exactly one message, and both return no file.
    LayerAsc->Database = u("NoSuchDatabase");
    EXPECT_FALSE(Grf->StylesFile(false));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_FALSE(Grf->StylesFile(true));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtERR);
    EXPECT_TRUE(Shown[0].Msg.contains(u("aktivní aplikační soubor"))) << Shown[0].Msg.toStdString();
}

TEST_F(LayerGrfDraw, DocumentsAreCountedInTheFilesLinkTableWithItsPassword)
{
    // Added directly because AttachAll attaches its files with an empty password.
    Cfg->FileAdd(true, u("ROADS"), u("heslo"));
    QStringList opened;
    // Puts a recording substitute in place of the function that opens link tables and keeps the
    // former one, since the hook is shared by the whole program.
    const auto previous = TDocumentLinkFile::SetAttach(
        [&opened](const QString& Session, const QString& Database, const QString& Table, const QString& Password) {
            opened << Session + u("/") + Database + u("/") + Table + u("/") + Password;
            struct TDocs : IDocumentLinkFile
            {
                int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask Types, const QString& Topic) override
                {
                    // Only the line has documents, only for topic * and only of the types in mask
                    // 6: 0xFFFF & 6 gives 6, and 2 & 6 gives 2.
                    return Idt == LineIdt && Topic == u("*") ? int(Types & 6) : 0;
                }
                TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override
                {
                    return {};
                }
            };
            return std::make_shared<TDocs>();
        });
    // Restores the former function on every way out of the test, including a failed assertion. It
    // runs before opened is destroyed, to which the substitute holds a reference.
    const auto restore = qScopeGuard([&] { TDocumentLinkFile::SetAttach(previous); });
    EXPECT_EQ(Grf->DocumentsCount(u("ROADS"), LineIdt, 0xFFFF), 6);
    EXPECT_EQ(Grf->DocumentsCount(u("ROADS"), LineIdt, 2), 2);
    EXPECT_EQ(Grf->DocumentsCount(u("ROADS"), AreaIdt, 0xFFFF), 0);
    // The link table is named after the graphic file with _Doc added and is opened in the same
    // database with the file's own password.
    EXPECT_EQ(opened.first(), u("applic/") + Db + u("/ROADS_Doc/heslo"));
    // Without the documents subsystem no object has documents.
    TDocumentLinkFile::SetAttach(nullptr);
    EXPECT_EQ(Grf->DocumentsCount(u("ROADS"), LineIdt, 0xFFFF), 0);
}

} // namespace

} // namespace layergrfdrawtest
