// The green layer over real tables built by the tests: the levels it draws,
// the preview, identification of assembled and single objects, names from
// the code list, the object information, the search, the browser and
// activation without the object table.
#include "ThematicFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/layers/thematic/LayerGrn.h"
#include "kernel/layers/thematic/LayerWtr.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"
#include "support/ImageWindowCanvas.h"
#include "support/ShownMessages.h"

#include <QScopeGuard>

namespace layergrntest {

using namespace thematictest;

// Stands in for the window while the layer draws. Each fill and each text is noted under the
// identifier last announced by ObjectBegin and then passed on to the base class, so the image is
// still painted. The lists only grow; a test gets empty ones by asking for a new canvas.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    // Keeps the identifier for the calls that follow. ObjectEnd does not clear it, so a fill made
    // between two objects would be noted under the earlier one. Before the first announcement
    // Current has its default value, which the preview test sees as level 0.
    void ObjectBegin(TLayerType, const QString&, const TGrfIdt& Idt, const TMapCoordF&) override { Current = Idt; }
    void ObjectEnd() override {}
    void FillPolygons(const TLines& Lines) override
    {
        // The entry is the level and the colour as eight hex digits, such as "10:80000071". The
        // tests build their expected text with QString::number, which does not pad, so the two
        // agree only for colours whose first hex digit is not zero.
        Fills << QStringLiteral("%1:%2").arg(Current.Level).arg(Brush()->FgColor(), 8, 16, QLatin1Char('0'));
        TImageWindowCanvas::FillPolygons(Lines);
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Texts << QStringLiteral("%1:%2:%3:%4")
                     .arg(Current.Level)
                     .arg(Font()->Name())
                     .arg(Font()->Height().Size)
                     .arg(Font()->FillingColor(), 8, 16, QLatin1Char('0'));
        TImageWindowCanvas::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    QStringList Fills, Texts;
    TGrfIdt Current;
};

class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

// Remembers which layers were taken out of the text search, so that a test can look after
// activation.
class TLocationDouble : public ILocalizationMgr
{
public:
    void ExcludeLayer(TLayerType Layer) override { Excluded.Include(Layer); }
    TLayerSet ExcludedLayers() override { return Excluded; }
    int32_t GetFindTextMax() override { return Max; }
    TLayerSet Excluded;
    int32_t Max = 20;
};

// One closed ring with Y before X in every point; the first corner is repeated as the fifth point.
// Square(100, 100, 150, 200) is 50 high and 100 wide, thus 5000 square metres.
TLines Square(double Y1, double X1, double Y2, double X2)
{
    return {{TMapCoordF(Y1, X1), TMapCoordF(Y1, X2), TMapCoordF(Y2, X2), TMapCoordF(Y2, X1), TMapCoordF(Y1, X1)}};
}

IPileElementPtr AreaElement(uint16_t Level, int32_t Specif, int32_t Number, const TLines& Rings)
{
    auto e = std::make_shared<TPileArea>();
    e->SetIdt(TGrfIdt::Make(1, Level, Specif, Number));
    e->SetDescription(Rings);
    return e;
}

IPileElementPtr Label(uint16_t Level, int32_t Specif, const TMapCoordF& At)
{
    auto e = std::make_shared<TPileText>();
    e->SetIdt(TGrfIdt::Make(5, Level, Specif, 0));
    e->SetOrigin(At);
    e->SetText(QStringLiteral("Labe"));
    return e;
}


class LayerGrn : public ThematicTest
{
protected:
    void SetUp() override
    {
        ThematicTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // set-up would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        RegisterLayerThematicClasses();
        RegisterGrfObjectClasses();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        Map->SetPaint(Paint);
        Map->SetLocalization(Location);
        SetDefaultPalette(Palette);
        // The last two hex digits repeat the palette index, so an expected colour tells which
        // entry was used: 0x80000071 is entry 71 drawn with alpha 0x80.
        Palette[71].Color = 0xFF000071u;
        Palette[54].Color = 0xFF000054u;
        Palette[40].Color = 0xFF000040u;
    }
    void TearDown() override
    {
        Canvas.reset();
        // Layers is still null when SetUp stopped early; TearDown runs in that case too.
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        ThematicTest::TearDown();
    }

    // Wood 5 "Křivoklát" on level 10 (two objects), meadow 6 on 11, field 7
    // on 12; the element with Specif 0 stands for the object of level 11 and
    // Specif 0 itself.
    bool WriteAll(bool WithObjects = true)
    {
        TIdaError error;
        // In the lines below the call stands before "&& ok", so one failed write does not skip the
        // later ones, yet still makes the result false.
        bool ok = true;
        if (WithObjects) {
            const IGrfFilePtr objects = TGrfFile::Open(ThemDb, QStringLiteral("Green_Obj"), QString(), true, error);
            if (!objects)
                return false;
            const auto store = [&](uint16_t Level, int32_t Specif, int32_t Number, const TLines& Rings) {
                const auto area = NewMapObject<tObjArea>();
                area->SetIdt(TGrfIdt::Make(area->GetKind(), Level, Specif, Number));
                area->SetElements(Rings);
                ok = objects->ObjectAdd(area, false) && ok;
                // Adding gives the object the next free number of its kind and level.
                return area->GetNumber();
            };
            // The two halves of wood 5 measure 50 by 100 each. Together they cover the single pile
            // element of that wood and give the 10 000 m2 expected in the object information.
            store(10, 5, 1, Square(100, 100, 150, 200));
            store(10, 5, 2, Square(150, 100, 200, 200));
            // The number asked for, 42, need not be the one assigned. The pile element written
            // below has to carry the assigned one, or a click on it would not lead to this object.
            SingleNumber = store(11, 0, 42, Square(500, 500, 520, 520));
            objects->Close();
        }
        const IPileFilePtr pile = TPileFile::Open(World.Ida->GetSession(World.Session), ThemDb,
                                                  QStringLiteral("Green_Pile"), QString(), true, error);
        if (!pile)
            return false;
        pile->SetPalette(Palette);
        const IPileElementPtr single = AreaElement(11, 0, SingleNumber, Square(500, 500, 520, 520));
        // Unlike the other elements, which have number 0 and are resolved through their Specif,
        // this one refers to one stored object by kind, level and number.
        single->SetGrfKind(NewMapObject<tObjArea>()->GetKind());
        for (const IPileElementPtr& e :
             {AreaElement(10, 5, 0, Square(100, 100, 200, 200)), AreaElement(11, 6, 0, Square(300, 300, 320, 320)),
              AreaElement(12, 7, 0, Square(400, 400, 420, 420)), single})
            ok = pile->Write(e) && ok;
        // The global information is recalculated only when the flush succeeded, and the trailing
        // "&& ok" keeps a failure from the writes above.
        ok = pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK && ok;
        pile->Close();
        const ICodeFilePtr codes = TCodeFile::Open(ftGrn, ThemDb, QStringLiteral("Green"), true, error);
        if (!codes)
            return false;
        // Only 5 and 6 get a name; field 7 exists in the pile but has neither an entry here nor a
        // stored object.
        ok = codes->Add(QStringLiteral("Green"), QStringLiteral("Zeleň"), 5, QStringLiteral("Křivoklát")) && ok;
        ok = codes->Add(QStringLiteral("Green"), QStringLiteral("Zeleň"), 6, QStringLiteral("Louka")) && ok;
        codes->Close();
        return ok;
    }

    // Call it after WriteAll: activation already looks at the tables, and a missing object table
    // shows up as an excluded layer as soon as this returns. The result is null if the layer is
    // not a TLayerGrn, hence the assertion after each call.
    std::shared_ptr<TLayerGrn> LogIn()
    {
        TLayerSet layers;
        layers.Include(ltGrn);
        Layers->CreateLayers(layers, nullptr);
        Layers->InitLayers();
        return std::dynamic_pointer_cast<TLayerGrn>(Layers->GetLayer(ltGrn));
    }
    // The old canvas goes before its image is wiped and reused, so a reference from an earlier
    // call is dead afterwards; read its lists first. At 1 : 1000 a pixel is one metre and the
    // image shows 1000 m across, at 1 : 10 000 ten times as much.
    TRecCanvas& NewCanvas(const TMapCoordF& Centre, double Scale = 1000)
    {
        Canvas.reset();
        Image.fill(0xFFFFFFFFu);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        return *Canvas;
    }
    // Clicks with a square of 2 by 2 m around the point. A result other than lrOK fails the test
    // but what was found is still returned.
    TMapObjects IdentAt(const std::shared_ptr<TLayerGrn>& Layer, double Y, double X)
    {
        NewCanvas(TMapCoordF(Y, X));
        TMapObjects found;
        EXPECT_EQ(Layer->Ident(0, *Canvas, TMapRectF{TMapCoordF(Y - 1, X - 1), TMapCoordF(Y + 1, X + 1), 0}, found),
                  lrOK);
        return found;
    }

    TPalette Palette;
    int32_t SingleNumber = 42;
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TLocationDouble> Location = std::make_shared<TLocationDouble>();
    // Declared before Canvas, which draws into it, so that it is destroyed after the canvas.
    QImage Image{1000, 1000, QImage::Format_ARGB32};
    std::unique_ptr<TRecCanvas> Canvas;
};

TEST_F(LayerGrn, WithOnlyWoodsOnlyLevelTenIsDrawnAndThePreviewShowsAllThree)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    layer->GetCfg()->SetLevelDraw(0, gltGreenery, false);
    layer->GetCfg()->SetLevelDraw(0, gltSoil, false);
    TRecCanvas& c = NewCanvas(TMapCoordF(300, 300), 10000);
    EXPECT_EQ(layer->Draw(twPaint, 0, c), lrOK);
    // One fill, not two: drawing reads the pile, where wood 5 is one element, and not the two
    // stored objects.
    EXPECT_EQ(c.Fills, (QStringList{"10:" + QString::number(0x80000071u, 16)}));
    // The preview pays no heed to the levels switched off above. Colour 54 is expected twice
    // because level 11 holds two elements, meadow 6 and the single object.
    TRecCanvas& p = NewCanvas(TMapCoordF(300, 300), 10000);
    EXPECT_EQ(layer->Preview(p), lrOK);
    // Each level in its built-in colour, whatever order the tiles come in.
    QStringList fills = p.Fills;
    fills.sort();
    EXPECT_EQ(fills, (QStringList{"0:" + QString::number(0x80000040u, 16), "0:" + QString::number(0x80000054u, 16),
                                  "0:" + QString::number(0x80000054u, 16), "0:" + QString::number(0x80000071u, 16)}));
}

TEST_F(LayerGrn, AssembledAreasKeepTheirCodeAndSingleObjectsTheirIdentifier)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    const IGrfObjectPtr wood = layer->GetObject(5);
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->GetSpecif(), 5);
    EXPECT_EQ(wood->GetNumber(), 0);
    // The assembled wood reports level 12 although both of its parts are stored on level 10, so
    // the level of such an object does not tell where its parts lie.
    EXPECT_EQ(wood->GetLevel(), 12);
    EXPECT_EQ(wood->GetLabelText(0), QStringLiteral("Křivoklát"));
    EXPECT_EQ(std::dynamic_pointer_cast<IObjArea>(wood)->GetElementCount(), 2);
    // Field 7 is drawn from the pile, but nothing is stored for it, so there is nothing to
    // assemble.
    EXPECT_FALSE(layer->GetObject(7));
    TMapObjects found = IdentAt(layer, 120, 120);
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found.GetObject(0)->GetSpecif(), 5);
    TMapObjects single = IdentAt(layer, 510, 510);
    ASSERT_EQ(single.GetCount(), 1);
    EXPECT_EQ(single.GetObject(0)->GetNumber(), SingleNumber);
    EXPECT_EQ(single.GetObject(0)->GetLevel(), 11);
}

TEST_F(LayerGrn, NamesComeFromTheCodeList)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->ObjectName(QString(), TGrfIdt::Make(1, 13, 5, 0)), QStringLiteral("Neznámá vrstva objektu"));
    // Code 99 is not in the list, so the general name of level 11 is used. In the next line code 6
    // gives "Louka" even on the wood level: a listed name wins over the level.
    EXPECT_EQ(layer->ObjectName(QString(), TGrfIdt::Make(1, 11, 99, 0)), QStringLiteral("Louky, sady, zahrady"));
    EXPECT_EQ(layer->ObjectName(QString(), TGrfIdt::Make(1, 10, 6, 0)), QStringLiteral("Louka"));
    // For an unknown code the second argument does not come back as a substitute.
    EXPECT_EQ(layer->GetName(99, QStringLiteral("jiné")), QString());
    const IGrfObjectPtr wood = layer->GetObject(5);
    ASSERT_TRUE(wood);
    QStringList info;
    layer->ObjectInfo(wood, info);
    EXPECT_EQ(info, (QStringList{"Název: Křivoklát", "Číslo: 5", "Výměra: 10 000 m2"}));
    TMapObjects found;
    // Lower case finds "Křivoklát", accented letter included. The search goes by names, so the
    // code "5" below finds nothing.
    EXPECT_EQ(layer->FindText(QStringLiteral("kři"), found), lrOK);
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found.GetObject(0)->GetSpecif(), 5);
    TMapObjects byNumber;
    layer->FindText(QStringLiteral("5"), byNumber);
    EXPECT_EQ(byNumber.GetCount(), 0);
}

TEST_F(LayerGrn, TheBrowserOverTheCodeList)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    QString caption, name;
    int32_t startedAt = -1;
    // Plays the user in the browser: it notes where the browser starts, then writes 6 into the
    // record and accepts. The start has to be read before SetValue overwrites it.
    layer->SelectRecord = [&](const IidaDataSourcePtr& Source, const TWizardFields&, const QString& Name,
                              const QString& Caption, void* Rec) {
        caption = Caption;
        name = Name;
        startedAt = Source->GetTrueValue(Rec, QStringLiteral("Number")).toInt();
        Source->SetValue(Rec, QStringLiteral("Number"), 6);
        return true;
    };
    int32_t number = 5;
    EXPECT_TRUE(layer->Select(number));
    EXPECT_EQ(number, 6);
    EXPECT_EQ(startedAt, 5);
    EXPECT_EQ(caption, QStringLiteral("Plochy zeleně"));
    EXPECT_EQ(name, QStringLiteral("GRN"));
}

TEST_F(LayerGrn, WithoutTheObjectsTheLayerLeavesTheSearch)
{
    ASSERT_TRUE(WriteAll(false));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(Location->Excluded.Contains(ltGrn));
    // The wood's element is still in the pile at this point, but without stored objects the click
    // yields nothing and still returns lrOK.
    EXPECT_TRUE(IdentAt(layer, 120, 120).GetCount() == 0);
}

TEST_F(LayerGrn, ACodeListThatCannotBeOpenedIsShown)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // The table is deleted only after activation, so the failure arises when Select opens the code
    // list. The message collector starts after that and counts what Select shows.
    World.Ida->TableDelete(World.Session, ThemDb, QStringLiteral("Green"));
    TShownMessages shown;
    int32_t number = 5;
    EXPECT_FALSE(layer->Select(number));
    EXPECT_EQ(shown.Texts.size(), 1);
}

} // namespace layergrntest
