// Drawing and identification of the reference layer over two real reference
// files and an offscreen canvas: the window's order with the later file on
// top, what is left unread, the expiry filter, the drawing report, the abort,
// the reverse order of identification and the snapping rule.
#include "RefFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/ImageWindowCanvas.h"

#include <QImage>

namespace layerrefdrawtest {

using namespace reftest;

namespace {

// The literals hold Czech letters in UTF-8, so they are decoded explicitly rather than by the
// locale.
QString u(const char* s) { return QString::fromUtf8(s); }

// The lines in the test files run along X from 920 to 980, so X = 950 samples the middle of a
// line: Y = 1000 hits the two valid ones, Y = 1060 the expired one.
const TMapCoordF Centre(1000, 1000);
const TMapCoordF OnLine(1000, 950);
const TMapCoordF OnExpired(1060, 950);
constexpr uint32_t Background = 0xFFFFFFFFu;
// The indexes differ so that one sampled pixel tells which object was painted there last.
constexpr TPaletteColor FirstColor = 1, SecondColor = 2, ExpiredColor = 5;

// Makes an abort repeatable: it depends on the number of steps reported by the drawing, not on
// user input or time.
class TProcess : public IProcessControlMgr
{
public:
    int Steps = 0;
    // A negative value means no abort. With 1, GetAbort answers true as soon as one step has been
    // counted and stays true, because Steps is not reset.
    int AbortAt = -1;
    void Increment(int32_t Step) override { Steps += Step; }
    bool GetAbort() override { return AbortAt >= 0 && Steps >= AbortAt; }
};

// Records the bracket around vertex marks as text. The overrides do not call the base class, so a
// test can compare the sequence of calls without looking at pixels.
class TWindowCanvas : public karbo::test::TImageWindowCanvas
{
public:
    explicit TWindowCanvas(QImage* Image) : TImageWindowCanvas(Image) {}
    void VerticesBegin(TPointType, TPointSize, uint32_t) override { Marks << QStringLiteral("begin"); }
    void VerticesEnd() override { Marks << QStringLiteral("end"); }
    QStringList Marks;
};

// The width is given in pixels, so the line stays five pixels thick at whatever scale a test
// draws, and a rounding error of one pixel still leaves the sampled point inside it.
std::shared_ptr<TObjLine> Line(const TGrfIdt& Idt, double Y, TPaletteColor Color)
{
    auto o = NewMapObject<TObjLine>();
    o->SetIdt(Idt);
    o->ElementAdd(TDynCoordFArray{TMapCoordF(Y, 920), TMapCoordF(Y, 980)});
    o->SetLineColor(Color);
    o->SetLineWidth({5, muPixel});
    return o;
}

// Two files hold a valid line with the same identifier at the same place, so the one painted later
// covers the other. They differ just in table name and colour, which is what the tests read back:
// colour after drawing, table name after identification.
class LayerRefDraw : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        RegisterGrfObjectClasses();
        Process = std::make_shared<TProcess>();
        Map->SetProcessControl(Process);
        Paint = TPaintMgr::Create(nullptr);
        Map->SetPaint(Paint);
        Layer = std::make_shared<TLayerRef>();
        Layer->SetCfg(Cfg);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\REF"));
        auto expired = Line(TGrfIdt::Make(2, 1, 0, 9), 1060, ExpiredColor);
        // The two expiry times lie one unit either side of the store's time, so the expired line
        // is rejected and the valid one kept by the narrowest whole step.
        expired->SetExpireTime(RefAsc->Time - 1);
        auto valid = Line(TGrfIdt::Make(2, 1, 0, 1), 1000, FirstColor);
        valid->SetExpireTime(RefAsc->Time + 1);
        MakeObjects(u("prvni"), {valid, expired});
        MakeObjects(u("druhy"), {Line(TGrfIdt::Make(2, 1, 0, 1), 1000, SecondColor)});
        // Colour() looks indexes up in this default palette, while the files store a palette made
        // by LoadDefault. The pixel comparisons rely on both giving the same colours.
        SetDefaultPalette(Palette);
    }
    // The layer goes first, and the map lets go of the paint manager before the fixture drops its
    // own pointer. The base fixture is torn down last because the configuration and map belong to
    // it.
    void TearDown() override
    {
        Layer.reset();
        Map->SetPaint(nullptr);
        Paint.reset();
        RefFixture::TearDown();
    }
    // Builds a file with one level, numbered 1, then reopens it to add the palette and the
    // objects. A failed ASSERT leaves this helper alone and SetUp carries on, but gtest skips the
    // test body after a fatal failure in SetUp.
    void MakeObjects(const QString& Table, const QList<IGrfObjectPtr>& Objects)
    {
        MakeFile(Table, {{1, u("Osy")}});
        const IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltRef);
        palette->LoadDefault();
        ASSERT_TRUE(file->ObjectWrite(palette, false));
        for (const IGrfObjectPtr& o : Objects)
            ASSERT_TRUE(file->ObjectInsert(o, false)) << file->GetLastErrorStr().toStdString();
        file->Close();
    }
    // Files get indexes in the order of attachment, so after {prvni, druhy} index 0 is prvni and 1
    // is druhy; the tests address them by these numbers. Drawing and identification are switched
    // on explicitly for window 0, so no test depends on the defaults of a newly added file.
    void Attach(const QStringList& Tables, const QString& Password = QString())
    {
        for (const QString& t : Tables) {
            Cfg->FileAdd(true, t, Password);
            Cfg->GetFileCfg(Cfg->GetFileIndex(t))->SetDraw(0, true);
            Cfg->GetFileCfg(Cfg->GetFileIndex(t))->SetIdent(0, true);
        }
    }
    // The record is copied, changed and set back whole, so the file's other settings survive.
    void FileScale(int Index, const TMapScaleRange& Range)
    {
        TGrfFileCfgRec rec = Cfg->GetFileCfg(Index)->GetCfg();
        rec.ScaleRange = Range;
        Cfg->GetFileCfg(Index)->SetCfg(rec);
    }
    // Every call starts from a clean background and a new canvas, so nothing from an earlier
    // drawing can satisfy a later check. It also stores the projection that PixelAt needs, so
    // PixelAt may be called only after Draw.
    TReadResult Draw(double Scale = 1000)
    {
        Image.fill(Background);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
        canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        Projection = canvas->Projection();
        return Layer->Draw(twPaint, 0, *canvas);
    }
    // The alpha is forced to opaque here and in Colour(), so that comparisons concern red, green
    // and blue alone.
    uint32_t PixelAt(const TMapCoordF& P) const { return Image.pixel(Projection->TransformR2W(P)) | 0xFF000000u; }
    // Uses an image of its own, so asking for a colour leaves the drawn picture untouched. The
    // const_cast is there because the canvas takes a pointer to a mutable image.
    uint32_t Colour(TPaletteColor Index) const
    {
        TMapCanvasGdi::Ptr probe = TMapCanvasGdi::CreateFromImage(const_cast<QImage*>(&Probe));
        return PaletteIndexToColor(*probe, Palette, Index, 255) | 0xFF000000u;
    }
    QStringList Report() const { return Paint->DrawingReport()->Rows(); }

    std::shared_ptr<TProcess> Process;
    std::shared_ptr<TPaintMgr> Paint;
    std::shared_ptr<TLayerRef> Layer;
    TPalette Palette;
    QImage Image{200, 200, QImage::Format_ARGB32};
    QImage Probe{4, 4, QImage::Format_ARGB32};
    IMapProjectionPtr Projection;
};

// With the order of attachment druhy is painted second and covers prvni. The order {1, 0} paints
// file 1 first and file 0 over it, so the same pixel changes to the first colour.
TEST_F(LayerRefDraw, TheLaterFileOfTheWindowsOrderIsOnTop)
{
    Attach({u("prvni"), u("druhy")});
    EXPECT_EQ(Draw(), lrOK);
    EXPECT_EQ(PixelAt(OnLine), Colour(SecondColor));
    Cfg->SetWindowFileOrder(0, {1, 0});
    Draw();
    EXPECT_EQ(PixelAt(OnLine), Colour(FirstColor));
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u"; ").toStdString();
}

// Arrange runs after both files are attached and changes the configuration of file 1 (druhy).
// SecondDrawn says whether its line should still cover the one from prvni.
struct TSkipCase
{
    const char* Name;
    std::function<void(LayerRefDraw&)> Arrange;
    bool SecondDrawn;
};

// gtest finds this by argument lookup and prints the case name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const TSkipCase& c, std::ostream* os) { *os << c.Name; }

class RefDrawSkips : public LayerRefDraw, public testing::WithParamInterface<TSkipCase>
{
};

// Both lines share one place, so a skipped druhy shows up as the colour of prvni and not as
// background. That also proves that skipping one file does not stop the other.
TEST_P(RefDrawSkips, AFileThatMayNotDrawIsNotRead)
{
    Attach({u("prvni"), u("druhy")});
    GetParam().Arrange(*this);
    Draw();
    EXPECT_EQ(PixelAt(OnLine), Colour(GetParam().SecondDrawn ? SecondColor : FirstColor));
}

// Draw uses scale 1000. The range {5000, 0} starts above it, so the file is skipped; {500, 0}
// starts below it and its upper bound 0 means no limit, so the file is drawn.
INSTANTIATE_TEST_SUITE_P(
    Table, RefDrawSkips,
    testing::Values(TSkipCase{"Shown", [](LayerRefDraw&) {}, true},
                    TSkipCase{"Hidden", [](LayerRefDraw& f) { f.Cfg->SetFileUse(1, false); }, false},
                    TSkipCase{"OffInTheWindow", [](LayerRefDraw& f) { f.Cfg->GetFileCfg(1)->SetDraw(0, false); }, false},
                    TSkipCase{"OutOfItsScaleRange", [](LayerRefDraw& f) { f.FileScale(1, {5000, 0}); }, false},
                    TSkipCase{"WithinAnOpenUpperBound", [](LayerRefDraw& f) { f.FileScale(1, {500, 0}); }, true}),
    [](const testing::TestParamInfo<TSkipCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerRefDraw, TheLayersSwitchAndScaleRangeLeaveEveryFileUnread)
{
    Attach({u("prvni")});
    // Scale 1000 exceeds the upper bound of 500, so the whole layer is left out although the file
    // itself may draw.
    Cfg->SetScaleRange(TMapScaleRange{0, 500});
    Draw();
    EXPECT_EQ(PixelAt(OnLine), Background);
    // The range is opened again before the switch is turned off, so the next blank picture can be
    // due to the switch alone.
    Cfg->SetScaleRange(TMapScaleRange{0, 0});
    Cfg->SetDraw(0, false);
    Draw();
    EXPECT_EQ(PixelAt(OnLine), Background);
    Cfg->SetDraw(0, true);
    Draw();
    EXPECT_EQ(PixelAt(OnLine), Colour(FirstColor));
}

// The valid line is checked beside the missing expired one, so that a file not drawn at all cannot
// pass for a working filter.
TEST_F(LayerRefDraw, ExpiredObjectsAreDrawnOnlyWhereTheFileAcceptsThem)
{
    Attach({u("prvni")});
    Draw();
    EXPECT_EQ(PixelAt(OnExpired), Background);
    EXPECT_EQ(PixelAt(OnLine), Colour(FirstColor));
    Cfg->GetFileCfg(0)->SetAcceptExpiried(true);
    Draw();
    EXPECT_EQ(PixelAt(OnExpired), Colour(ExpiredColor));
}

// The locked file is attached first with a wrong password, so its failure comes before druhy has
// its turn. The result is still lrOK: the failure goes to the report and not to the return value.
TEST_F(LayerRefDraw, AFileThatCannotBeReadIsReportedAndTheNextOneDrawn)
{
    MakeFile(u("zamceny"), {{1, u("Osy")}}, u("heslo"));
    Attach({u("zamceny")}, u("spatne"));
    Attach({u("druhy")});
    EXPECT_EQ(Draw(), lrOK);
    EXPECT_EQ(PixelAt(OnLine), Colour(SecondColor));
    ASSERT_EQ(Report().size(), 1);
    EXPECT_TRUE(Report()[0].startsWith(u("zamceny: "))) << Report()[0].toStdString();
    // A row longer than its prefix shows that some reason follows the table name; its wording is
    // left open.
    EXPECT_GT(Report()[0].size(), QStringLiteral("zamceny: ").size());
}

TEST_F(LayerRefDraw, AnAbortInTheFirstFileEndsTheLayer)
{
    Attach({u("prvni"), u("druhy")});
    Process->AbortAt = 1;
    EXPECT_EQ(Draw(), lrAbort);
    // How much of prvni gets painted before the abort is not fixed, so the check is just that
    // druhy did not cover the point.
    EXPECT_NE(PixelAt(OnLine), Colour(SecondColor));
}

TEST_F(LayerRefDraw, VerticesAreMarkedOnlyOnAWindowCanvasWithinTheirScaleRange)
{
    Attach({u("prvni")});
    Cfg->GetFileCfg(0)->SetVerticesDraw(0, true);
    // The scales below are chosen around this default bound: 400 lies within it and 1000 beyond.
    // If the default changes, the test stops here instead of failing further on with a misleading
    // message.
    ASSERT_EQ(Cfg->GetFileCfg(0)->GetVertices().ScaleRange.Max, 500);
    QImage image(200, 200, QImage::Format_ARGB32);
    TWindowCanvas window(&image);
    window.Projection()->SetProjection(25.4, Centre, 400, 0);
    Layer->Draw(twPaint, 0, window);
    EXPECT_EQ(window.Marks, QStringList({u("begin"), u("end")}));
    window.Marks.clear();
    window.Projection()->SetProjection(25.4, Centre, 1000, 0);
    Layer->Draw(twPaint, 0, window);
    // Beyond the range there is no begin, but the end call still comes, so a window canvas has to
    // accept an end without a begin.
    EXPECT_EQ(window.Marks, QStringList({u("end")}));
    // A plain canvas gets no marks, and nothing fails.
    EXPECT_EQ(Draw(400), lrOK);
}

// The search rectangle reaches from 995 to 1005 in Y, which takes in the lines at 1000 and leaves
// out the expired one at 1060. That gives one object per file, two in all, with the file painted
// last at the front of the list.
TEST_F(LayerRefDraw, IdentificationFindsTheTopmostFilesObjectFirst)
{
    Attach({u("prvni"), u("druhy")});
    Image.fill(Background);
    TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
    canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
    const auto found = std::make_shared<TMapObjects>();
    const TMapRectF rect{{995, 940}, {1005, 960}, 0};
    EXPECT_EQ(Layer->Ident(0, *canvas, rect, *found), lrOK);
    ASSERT_EQ(found->GetCount(), 2);
    EXPECT_EQ(found->GetObject(0)->GetTable().TableName, u("druhy"));
    EXPECT_EQ(found->GetObject(1)->GetTable().TableName, u("prvni"));
    EXPECT_EQ(found->GetObject(0)->GetLayerType(), ltRef);
    Cfg->SetIdent(0, false);
    const auto none = std::make_shared<TMapObjects>();
    Layer->Ident(0, *canvas, rect, *none);
    EXPECT_EQ(none->GetCount(), 0);
}

// Arrange switches off one thing at a time, with prvni attached and everything else on, so a false
// answer points to a single switch.
struct TIdentCase
{
    const char* Name;
    std::function<void(LayerRefDraw&)> Arrange;
    const char* Table;
    bool Expected;
};

void PrintTo(const TIdentCase& c, std::ostream* os) { *os << c.Name; }

class RefIsIdent : public LayerRefDraw, public testing::WithParamInterface<TIdentCase>
{
};

// The identifier (2, 1, 0, 1) ties the cases together: KindOff switches off its first number, 2,
// and LevelOff its second, 1. The AllOn case asks for PRVNI in capitals, so the table name must
// match without regard to case.
TEST_P(RefIsIdent, SnappingNeedsEveryIdentifySwitchOn)
{
    Attach({u("prvni")});
    GetParam().Arrange(*this);
    TSnapInfo info;
    info.TableName = u(GetParam().Table);
    info.Idt = TGrfIdt::Make(2, 1, 0, 1);
    EXPECT_EQ(Layer->IsIdent(0, info), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefIsIdent,
    testing::Values(TIdentCase{"AllOn", [](LayerRefDraw&) {}, "PRVNI", true},
                    TIdentCase{"LayerOff", [](LayerRefDraw& f) { f.Cfg->SetIdent(0, false); }, "prvni", false},
                    TIdentCase{"NotAttached", [](LayerRefDraw&) {}, "druhy", false},
                    TIdentCase{"FileOff", [](LayerRefDraw& f) { f.Cfg->GetFileCfg(0)->SetIdent(0, false); }, "prvni",
                               false},
                    TIdentCase{"KindOff", [](LayerRefDraw& f) { f.Cfg->GetFileCfg(0)->SetKindIdent(2, 0, false); },
                               "prvni", false},
                    TIdentCase{"LevelOff",
                               [](LayerRefDraw& f) { f.Cfg->GetFileCfg(0)->SetGroupeCfg(1, 0, lcIdent, false); },
                               "prvni", false}),
    [](const testing::TestParamInfo<TIdentCase>& i) { return std::string(i.param.Name); });

struct TLabelCase
{
    const char* Name;
    bool FileLabels;
    bool LevelLabels;
    TMapScaleRange LabelRange;
    bool Expected;
};

void PrintTo(const TLabelCase& c, std::ostream* os) { *os << c.Name; }

class RefLabels : public LayerRefDraw, public testing::WithParamInterface<TLabelCase>
{
};

// The label flag is read from an object returned by Ident, so nothing is drawn here: the layer has
// to combine the three conditions into the object while identifying it.
TEST_P(RefLabels, AnObjectsLabelNeedsTheFileTheLevelAndTheLabelRange)
{
    const TLabelCase& c = GetParam();
    Attach({u("prvni")});
    const IGrfFileCfgPtr file = Cfg->GetFileCfg(0);
    file->SetLabelDraw(0, c.FileLabels);
    file->SetGroupeCfg(1, 0, lcLabelDraw, c.LevelLabels);
    TGrfFileCfgRec rec = file->GetCfg();
    rec.LabelScaleRange = c.LabelRange;
    file->SetCfg(rec);
    Image.fill(Background);
    TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
    canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
    TMapObjects found;
    Layer->Ident(0, *canvas, TMapRectF{{995, 940}, {1005, 960}, 0}, found);
    ASSERT_EQ(found.GetCount(), 1);
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(found.GetObject(0));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetLabelDraw(), c.Expected);
}

// Identification runs at scale 1000. A range from 2000 leaves it below, one up to 500 leaves it
// above, and 500 to 2000 encloses it; {0, 0} sets no limit.
INSTANTIATE_TEST_SUITE_P(
    Table, RefLabels,
    testing::Values(TLabelCase{"AllOn", true, true, {0, 0}, true},
                    TLabelCase{"FileOff", false, true, {0, 0}, false},
                    TLabelCase{"LevelOff", true, false, {0, 0}, false},
                    TLabelCase{"BelowTheRange", true, true, {2000, 0}, false},
                    TLabelCase{"AboveTheRange", true, true, {0, 500}, false},
                    TLabelCase{"WithinTheRange", true, true, {500, 2000}, true}),
    [](const testing::TestParamInfo<TLabelCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace layerrefdrawtest
