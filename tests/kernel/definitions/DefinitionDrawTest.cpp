// A point, a line and an area drawn with point, line and hatch definitions
// stored in a graphic file of a temporary store and read through the real
// graphic-file cache paint the same pixels as when drawn from in-memory
// doubles of the definitions holding the same objects.
#include "ObjDefTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjHatchDef.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFixture.h"
#include "kernel/objects/DrawFakes.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PatternFakes.h"
#include "kernel/objects/PointTestSupport.h"
#include "support/ImageWindowCanvas.h"

#include <gtest/gtest.h>

namespace definitiondrawtest {

namespace {

using deftest::FrameBox;
using deftest::FrameLine;

const QList<uint32_t> Colors{0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

// A box filled in green.
std::shared_ptr<tObjArea> FilledBox(double Y0, double X0, double Y1, double X1)
{
    auto Box = FrameBox(Y0, X0, Y1, X1, 3, 2);
    Box->SetFillingMode(dmStandard);
    return Box;
}

// Hands out the doubles by kind and number, the palette by table.
class TDoubleCache : public TFakeCache
{
public:
    std::shared_ptr<INVObject> CreateDefinition(TLayerType Layer, const TIdaFullName& Table, uint8_t Kind,
                                                int32_t Specif, int32_t Number, bool CanCreate) override
    {
        if (const INVObjectPtr d = Defs.value(Kind * 1000 + Number))
            return d;
        return TFakeCache::CreateDefinition(Layer, Table, Kind, Specif, Number, CanCreate);
    }
    QMap<int, INVObjectPtr> Defs;
};

class DefinitionDraw : public grftest::GrfFixture
{
protected:
    void SetUp() override
    {
        GrfFixture::SetUp();
        ForgetReportedParameterErrors();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        Map->SetPaint(std::make_shared<TFakePaint>());
        Map->SetLayers(std::make_shared<TFakeLayers>());
        Cfg.Table = TIdaFullName::Make(grftest::Db, grftest::Tbl, QString());
        Cfg.Palette = std::make_shared<TFakePalette>(Colors);
        Cfg.Obj.PointZoom = 1;
        Cfg.Obj.LineZoom = 1;
        Cfg.Obj.HatchZoom = 1;

        // A cross of two lines and a box, 20 m each way.
        Point->SetNumber(5);
        Point->SetLeft(20);
        Point->SetRight(20);
        Point->SetTop(20);
        Point->SetBottom(20);
        Point->ObjectAdd(FrameLine({{-20, 0}, {20, 0}}, 1));
        Point->ObjectAdd(FrameLine({{0, -20}, {0, 20}}, 1));
        Point->ObjectAdd(FilledBox(5, 5, 15, 15));
        // A period of 20 m with a stroke and a box drawn whole, a start tick.
        Line->SetNumber(6);
        Line->SetWidth(6);
        Line->SetLength(20);
        Line->SetStartLength(4);
        Line->ObjectAdd(FrameLine({{2, 0}, {14, 0}}, 1));
        Line->ObjectAdd(FilledBox(15, -3, 18, 3));
        Line->SetObjectInstant(1, true);
        Line->ObjectAdd(FrameLine({{0, -3}, {0, 3}}, 3));
        Line->SetObjectPlacement(2, lopStart);
        // A tile of 16 x 12 m with a diagonal and a small box.
        Hatch->SetNumber(7);
        Hatch->SetWidth(16);
        Hatch->SetHeight(12);
        Hatch->ObjectAdd(FrameLine({{0, 0}, {16, 12}}, 1));
        Hatch->ObjectAdd(FilledBox(2, 6, 5, 9));
    }
    void TearDown() override
    {
        Map->SetGRFCache(nullptr);
        ForgetReportedParameterErrors();
        GrfFixture::TearDown();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
    }

    // The definitions and the palette written into the graphic file.
    void Store()
    {
        const IGrfFilePtr File = OpenFile();
        ASSERT_TRUE(File);
        auto Palette = NewMapObject<TObjPalette>();
        for (const uint32_t c : Colors)
            Palette->ColorAdd(c, QString());
        for (const IMapObjectPtr& Def : {IMapObjectPtr(Palette), IMapObjectPtr(Point), IMapObjectPtr(Line),
                                         IMapObjectPtr(Hatch)})
            ASSERT_TRUE(File->ObjectWrite(Def, false)) << Def->ClassName().toStdString();
        File->Close();
    }

    // Doubles holding copies of the same objects.
    std::shared_ptr<TDoubleCache> Doubles() const
    {
        auto Cache = std::make_shared<TDoubleCache>();
        Cache->Palettes.insert(grftest::Tbl, std::make_shared<TFakePalette>(Colors));
        auto P = std::make_shared<objtest::TFakePointDef>();
        for (int i = 0; i < Point->GetObjectCount(); ++i)
            P->Parts << Point->GetObjects(i)->DuplicateGrf();
        P->Left = Point->GetLeft();
        P->Right = Point->GetRight();
        P->Top = Point->GetTop();
        P->Bottom = Point->GetBottom();
        auto L = std::make_shared<patterns::TFakeLineDef>();
        L->SetNumber(6);
        L->Rec = Line->DefRecord();
        for (int i = 0; i < Line->ObjectCount(); ++i) {
            const tLineDefObject r = Line->GetObjectRec(i);
            L->Add(r.Placement, r.Obj->DuplicateGrf(), r.Instant, r.Periode, r.Shift);
        }
        auto H = std::make_shared<patterns::TFakeHatchDef>();
        H->SetNumber(7);
        H->Rec = Hatch->DefRecord();
        for (int i = 0; i < Hatch->ObjectCount(); ++i) {
            const THatchDefObject r = Hatch->GetObjectRec(i);
            H->Add(r.Obj->DuplicateGrf(), r.XInfinity, r.YInfinity);
        }
        Cache->Defs.insert(134 * 1000 + 5, P);
        Cache->Defs.insert(135 * 1000 + 6, L);
        Cache->Defs.insert(136 * 1000 + 7, H);
        return Cache;
    }

    // The three objects drawn into a 200 x 200 image of 1 m pixels about
    // (1000, 1000), the definitions found through Cache.
    QImage Drawn(const IGRFCachePtr& Cache)
    {
        Map->SetGRFCache(Cache);
        QImage Image(200, 200, QImage::Format_ARGB32_Premultiplied);
        Image.fill(Qt::transparent);
        auto P = NewMapObject<TObjPoint>();
        P->SetOrigin(TMapCoordF(1000, 1000));
        P->SetDefNumber(5);
        auto L = NewMapObject<TObjLine>();
        L->ElementAdd({TMapCoordF(1060, 910), TMapCoordF(1060, 1090), TMapCoordF(1075, 1050)});
        L->SetLineMode(dmCustom);
        L->SetCustomDefNumber(6);
        auto A = NewMapObject<tObjArea>();
        A->SetElements({{{910, 910}, {910, 1090}, {950, 1090}, {950, 910}}});
        A->SetOutlineColor(1);
        A->SetOutlineWidth({1, muPixel});
        A->SetFillingMode(dmCustom);
        A->SetCustomFillingDefNumber(7);
        {
            karbo::test::TImageWindowCanvas MC(&Image);
            MC.SetErrorColor(0xFFEE0011u);
            MC.Projection()->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, 0);
            for (const IGrfObjectPtr& o : {IGrfObjectPtr(P), IGrfObjectPtr(L), IGrfObjectPtr(A)})
                o->DrawBody(MC, Cfg, dmNormal);
        }
        Map->SetGRFCache(nullptr);
        return Image;
    }

    // The pixels where the channel of Channel (16 red, 8 green, 0 blue) rules
    // (lines are drawn smoothed, so their pixels are only near the colour).
    static int Painted(const QImage& Image, int Channel)
    {
        int n = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x) {
                const QRgb p = Image.pixel(x, y);
                const int c = (p >> Channel) & 0xFF;
                int Others = 0;
                for (const int k : {16, 8, 0})
                    if (k != Channel)
                        Others = std::max(Others, int((p >> k) & 0xFF));
                n += qAlpha(p) > 0 && c > 100 && c - Others > 40;
            }
        return n;
    }

    TGrfDrawCfg Cfg;
    std::shared_ptr<tObjPointDef> Point = NewMapObject<tObjPointDef>();
    std::shared_ptr<TObjLineDef> Line = NewMapObject<TObjLineDef>();
    std::shared_ptr<TObjHatchDef> Hatch = NewMapObject<TObjHatchDef>();
};

TEST_F(DefinitionDraw, StoredDefinitionsDrawAsTheirDoubles)
{
    Store();
    const auto Real = TGrfCache::Create();
    const QImage FromFile = Drawn(Real);
    EXPECT_GT(Real->GetFileHits() + Real->GetCacheHits(), 0);
    const QImage FromDoubles = Drawn(Doubles());
    // The red lines and the green fillings of the three were drawn, and
    // nothing as an error.
    for (const int Channel : {16, 8})
        EXPECT_GT(Painted(FromFile, Channel), 20) << Channel;
    int Errors = 0;
    for (int y = 0; y < FromFile.height(); ++y)
        for (int x = 0; x < FromFile.width(); ++x)
            Errors += FromFile.pixel(x, y) == 0xFFEE0011u;
    EXPECT_EQ(Errors, 0);
    EXPECT_TRUE(FromFile == FromDoubles);
    // Without the definitions the three draw otherwise.
    EXPECT_FALSE(FromFile == Drawn(std::make_shared<TDoubleCache>()));
}

TEST_F(DefinitionDraw, FaultyParameterOfAStoredDefinitionIsShownOnceForAThousandPoints)
{
    karbo::test::LogCapture Capture;
    Point->SetDefName(QStringLiteral("Kříž"));
    Point->SetParameterEntry(QStringLiteral("P"), QStringLiteral("0.Rotation;1.FontColor"));
    Store();
    const auto Real = TGrfCache::Create();
    Map->SetGRFCache(Real);
    QImage Image(200, 200, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    {
        karbo::test::TImageWindowCanvas MC(&Image);
        MC.Projection()->SetProjection(25.4, TMapCoordF(1000, 1000), 1000, 0);
        for (int i = 0; i < 1000; ++i) {
            auto P = NewMapObject<TObjPoint>();
            P->SetOrigin(TMapCoordF(900 + i % 40 * 5, 900 + i / 40 * 8));
            P->SetDefNumber(5);
            P->SetParameter(QStringLiteral("P"), QStringLiteral("1"));
            P->DrawBody(MC, Cfg, dmNormal);
        }
    }
    const QString Text = QStringLiteral("V bodové definici Kříž je nesoulad typů v definici parametru P - 1.FontColor");
    EXPECT_EQ(ShownTexts(), QStringList{Text});
    EXPECT_GE(Capture.Lines().count(Text), 1);
}

} // namespace

} // namespace definitiondrawtest
