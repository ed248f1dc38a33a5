// Identification by the graphic-file layer over real graphic files in a store
// of the embedded engine, with the layer's real configuration and layer
// manager: what a search rectangle around a spot finds, in which order, and
// what it never finds.
#include "LayerGrfDrawFixture.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/ident/IdentMgr.h"

#include <cmath>

namespace layergrfidenttest {

using namespace grftest;

namespace {

// Where the identified lines lie: vertical lines through the spot.
const TMapCoordF Spot(1000, 950);

std::shared_ptr<TObjLine> Segment(const TGrfIdt& Idt, const TMapCoordF& From, const TMapCoordF& To)
{
    auto o = NewMapObject<TObjLine>();
    o->SetIdt(Idt);
    o->ElementAdd(TDynCoordFArray{From, To});
    o->SetLineColor(LineColor);
    return o;
}

TGrfIdt L(int32_t Number) { return TGrfIdt::Make(2, 1, 0, Number); }

class LayerGrfIdent : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        // Each file holds two lines over the spot with the same bounds, the
        // second stored after the first.
        MakeFile(u("LOWER"), {Line(L(1), 1000, LineColor), Line(L(2), 1000, LineColor)});
        MakeFile(u("UPPER"), {Line(L(1), 1000, LineColor), Line(L(5), 1000, LineColor)});
    }

    // Attaches LOWER and UPPER (drawn in that order, LOWER active) and makes
    // both identifiable in window 0.
    void AttachBoth()
    {
        AttachAll({u("LOWER"), u("UPPER")});
        for (const char* t : {"LOWER", "UPPER"})
            FileCfg(u(t))->SetIdent(0, true);
    }

    // Identifies within Rect in window 0 at 1 m per pixel; each object found
    // as "TABLE:number".
    // A hidden canvas for hit tests over window 0's view at 1 m per pixel.
    TMapCanvasGdi::Ptr IdentCanvas()
    {
        Picture.fill(Qt::transparent);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Picture);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        canvas->SetErrorColor(0xFFFFFFFF);
        return canvas;
    }
    QStringList IdentIn(const TMapRectF& Rect, TReadResult* Result = nullptr)
    {
        const TMapCanvasGdi::Ptr canvas = IdentCanvas();
        TMapObjects found;
        const TReadResult result = Grf->Ident(0, *canvas, Rect, found);
        if (Result)
            *Result = result;
        return Names(found);
    }
    QStringList IdentAt(const TMapCoordF& P, double Half = 2)
    {
        return IdentIn(TMapRectF{TMapCoordF(P.Y - Half, P.X - Half), TMapCoordF(P.Y + Half, P.X + Half), 0});
    }
    static QStringList Names(const IMapObjects& Objects)
    {
        QStringList out;
        for (int i = 0; i < Objects.GetCount(); ++i) {
            const IMapObjectPtr o = Objects.GetObject(i);
            out << o->GetTable().TableName + u(":") + QString::number(o->GetIdt().Number);
        }
        return out;
    }

    QImage Picture{200, 200, QImage::Format_ARGB32};
};

TEST_F(LayerGrfIdent, TheFileDrawnOnTopComesFirstAndWithinAFileTheObjectStoredLast)
{
    AttachBoth();
    EXPECT_EQ(IdentAt(Spot), (QStringList{u("UPPER:5"), u("UPPER:1"), u("LOWER:2"), u("LOWER:1")}));
    Cfg->SetWindowFileOrder(0, {1, 0});
    EXPECT_EQ(IdentAt(Spot), (QStringList{u("LOWER:2"), u("LOWER:1"), u("UPPER:5"), u("UPPER:1")}));
    // Away from the lines nothing is found.
    EXPECT_TRUE(IdentAt(Nowhere).isEmpty());
}

TEST_F(LayerGrfIdent, EachObjectFoundIsACopyCarryingItsFileAndLayer)
{
    AttachBoth();
    const TMapCanvasGdi::Ptr canvas = IdentCanvas();
    TMapObjects found;
    ASSERT_EQ(Grf->Ident(0, *canvas, TMapRectF{Spot, Spot, 0}, found), lrOK);
    ASSERT_EQ(found.GetCount(), 4);
    for (int i = 0; i < found.GetCount(); ++i) {
        const IMapObjectPtr o = found.GetObject(i);
        EXPECT_EQ(o->GetLayerType(), ltGrf);
        EXPECT_EQ(o->GetIdt().Kind, 2);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(o.get(), found.GetObject(j).get());
    }
    EXPECT_EQ(found.GetObject(0)->GetTable().DatabaseName, Db);
    EXPECT_EQ(found.GetObject(3)->GetTable().TableName, u("LOWER"));
}

TEST_F(LayerGrfIdent, TheIdentificationServiceAsksTheLayerWithTheWindowsProjection)
{
    AttachBoth();
    const TMapCanvasGdi::Ptr canvas = IdentCanvas();
    TIdentMgr ident;
    TLayerSet layers;
    layers.Include(ltGrf);
    const std::shared_ptr<IMapObjects> found =
        ident.Ident(0, canvas->Projection(), TMapRectF{TMapCoordF(998, 948), TMapCoordF(1002, 952), 0}, layers);
    ASSERT_TRUE(found);
    EXPECT_EQ(Names(*found), (QStringList{u("UPPER:5"), u("UPPER:1"), u("LOWER:2"), u("LOWER:1")}));
}

TEST_F(LayerGrfIdent, WhileASelectionPicksOnlyTheActiveFileIsSearched)
{
    AttachBoth();
    Grf->SetSelect(true);
    EXPECT_EQ(IdentAt(Spot), (QStringList{u("LOWER:2"), u("LOWER:1")}));
    Cfg->SetActiveFileIndex(1);
    EXPECT_EQ(IdentAt(Spot), (QStringList{u("UPPER:5"), u("UPPER:1")}));
    Grf->SetSelect(false);
    EXPECT_EQ(IdentAt(Spot).size(), 4);
}

TEST_F(LayerGrfIdent, OnlyWhereTheLayerAndTheFileAreIdentifiable)
{
    AttachBoth();
    // Identification does not depend on drawing.
    FileCfg(u("UPPER"))->SetDraw(0, false);
    EXPECT_EQ(IdentAt(Spot).size(), 4);
    FileCfg(u("UPPER"))->SetIdent(0, false);
    EXPECT_EQ(IdentAt(Spot), (QStringList{u("LOWER:2"), u("LOWER:1")}));
    Cfg->SetFileUse(0, false);
    EXPECT_TRUE(IdentAt(Spot).isEmpty());
    Cfg->SetFileUse(0, true);
    Cfg->SetIdent(0, false);
    EXPECT_TRUE(IdentAt(Spot).isEmpty());
}

// Expiry: drawing goes by the local clock, identification by the server's.
struct TClockCase
{
    const char* Name;
    // Hours from the local clock to the server's and to the object's expiry.
    double Server, Expiry;
    bool Drawn, Identified;
};
void PrintTo(const TClockCase& Case, std::ostream* os) { *os << Case.Name; }

class LayerGrfIdentClocks : public LayerGrfIdent, public testing::WithParamInterface<TClockCase>
{
};

TEST_P(LayerGrfIdentClocks, DrawingAndIdentificationEachFollowTheirClock)
{
    const TClockCase& c = GetParam();
    const TScopedClock clock(std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc())));
    LayerAsc->Time = Now() + c.Server / 24;
    auto dated = Line(ThirdIdt, 1060, ThirdColor);
    dated->SetExpireTime(Now() + c.Expiry / 24);
    MakeFile(u("DATED"), {dated});
    AttachAll({u("DATED")});
    FileCfg(u("DATED"))->SetIdent(0, true);
    DrawWindow();
    EXPECT_EQ(PixelAt(OnThird) == Colour(ThirdColor), c.Drawn);
    EXPECT_EQ(IdentAt(OnThird), c.Identified ? QStringList{u("DATED:3")} : QStringList());
    // A file that accepts expired objects shows and identifies it either way.
    FileCfg(u("DATED"))->SetAcceptExpiried(true);
    DrawWindow();
    EXPECT_EQ(PixelAt(OnThird), Colour(ThirdColor));
    EXPECT_EQ(IdentAt(OnThird), QStringList{u("DATED:3")});
}

const TClockCase kClockCases[] = {
    {"ServerAheadPastExpiry", 2, 1, true, false},
    {"ServerBehindBeforeExpiry", -2, -1, false, true},
    {"BothBeforeExpiry", 1, 3, true, true},
    {"BothPastExpiry", 1, -1, false, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfIdentClocks, testing::ValuesIn(kClockCases),
                         [](const testing::TestParamInfo<TClockCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfIdent, VetoedObjectsAreNeverFoundThoughDrawn)
{
    AttachBoth();
    App->VetoIdent = true;
    EXPECT_TRUE(IdentAt(Spot).isEmpty());
    DrawWindow();
    EXPECT_EQ(PixelAt(OnLine), Colour(LineColor));
}

TEST_F(LayerGrfIdent, JustEditedObjectsOfTheActiveFileAreNeverFound)
{
    AttachBoth();
    Grf->JustEditedObjectAdd(L(1));
    // The active file's object is being edited; the other file's object of
    // the same identifier is another object.
    EXPECT_EQ(IdentAt(Spot), (QStringList{u("UPPER:5"), u("UPPER:1"), u("LOWER:2")}));
    Grf->JustEditedObjectClear();
    EXPECT_EQ(IdentAt(Spot).size(), 4);
}

TEST_F(LayerGrfIdent, ATurnedRectangleIsReadByItsBoundsAndHitByItsOutline)
{
    AttachBoth();
    // A square of 8 m turned by 45 degrees: its two stored corners lie on
    // one axis through its centre, so read as they stand they would span
    // no width across the other axis.
    const TMapCoordF c(1030, 900);
    const TMapRectF turned =
        RotateRectToAngle(TMapRectF{TMapCoordF(c.Y - 4, c.X - 4), TMapCoordF(c.Y + 4, c.X + 4), 0}, M_PI / 4);
    const bool flatInX = std::abs(turned.P1.X - turned.P2.X) < 1e-6;
    ASSERT_TRUE(flatInX || std::abs(turned.P1.Y - turned.P2.Y) < 1e-6);
    // A short line off that axis, inside the turned square.
    const TMapCoordF from = flatInX ? TMapCoordF(c.Y, c.X + 2.5) : TMapCoordF(c.Y + 2.5, c.X);
    const TMapCoordF to = flatInX ? TMapCoordF(c.Y, c.X + 3.5) : TMapCoordF(c.Y + 3.5, c.X);
    MakeFile(u("TURNED"), {Segment(L(7), from, to)});
    AttachAll({u("TURNED")});
    FileCfg(u("TURNED"))->SetIdent(0, true);
    EXPECT_EQ(IdentIn(turned), QStringList{u("TURNED:7")});
}

TEST_F(LayerGrfIdent, AReadErrorOfOneFileIsReportedAndTheNextFileSearched)
{
    AttachBoth();
    App->FilterTable = u("UPPER");
    App->Filter = u("NoSuchColumn > 1");
    TReadResult result = lrError;
    EXPECT_EQ(IdentIn(TMapRectF{Spot, Spot, 0}, &result), (QStringList{u("LOWER:2"), u("LOWER:1")}));
    // The result is that of the last file read.
    EXPECT_EQ(result, lrOK);
    ASSERT_EQ(Report().size(), 1) << Report().join(u("|")).toStdString();
    EXPECT_TRUE(Report()[0].startsWith(u("UPPER: "))) << Report()[0].toStdString();
    // The application was asked for its identification filter.
    EXPECT_TRUE(App->Asked.contains(u("filter UPPER 0 1")));
}

} // namespace

} // namespace layergrfidenttest
