// The water layer over real tables built by the tests: drawing into an
// offscreen window canvas that records what it draws, the preview,
// identification by a click, assembled areas, names, the object
// information, the text search, the browser and activation.
#include "ThematicFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/layers/thematic/LayerWtr.h"
#include "kernel/layers/thematic/ThemIdentFrame.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"
#include "support/ImageWindowCanvas.h"
#include "support/ShownMessages.h"

#include <QLabel>
#include <QScopeGuard>

namespace layerwtrtest {

using namespace thematictest;

// Notes what the layer draws and lets the base class paint it as well. Level and colour together
// let a test tell which element was drawn and in which style, without looking at pixels.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    // The layer's own announcement supplies the level in the entries. What is drawn without one
    // keeps the default identifier and is noted with level 0.
    void ObjectBegin(TLayerType, const QString&, const TGrfIdt& Idt, const TMapCoordF&) override { Current = Idt; }
    void ObjectEnd() override {}
    void FillPolygons(const TLines& Lines) override
    {
        Fills << QStringLiteral("%1:%2").arg(Current.Level).arg(Brush()->FgColor(), 8, 16, QLatin1Char('0'));
        TImageWindowCanvas::FillPolygons(Lines);
    }
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        // Level, font name, font size and colour, joined by colons. The drawing test compares only
        // the start, "21:Arial:7:", and so leaves the colour open.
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

// Hands out the same report manager on each call, so a test can read through Report the rows that
// a drawing has written.
class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

// Max is the limit given to the text search; a test can change it after the layer is active.
// Excluded collects the layers that withdrew from the search.
class TLocationDouble : public ILocalizationMgr
{
public:
    void ExcludeLayer(TLayerType Layer) override { Excluded.Include(Layer); }
    TLayerSet ExcludedLayers() override { return Excluded; }
    int32_t GetFindTextMax() override { return Max; }
    TLayerSet Excluded;
    int32_t Max = 20;
};

// Y comes before X, and the ring is closed by its first corner. The result is a list with one
// ring, which is why a hole can be appended to it.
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

// A text element placed at one point. It shares the Specif of the area it names, but its text is
// fixed here and does not come from the name table.
IPileElementPtr Label(uint16_t Level, int32_t Specif, const TMapCoordF& At)
{
    auto e = std::make_shared<TPileText>();
    e->SetIdt(TGrfIdt::Make(5, Level, Specif, 0));
    e->SetOrigin(At);
    e->SetText(QStringLiteral("Labe"));
    return e;
}

class LayerWtr : public ThematicTest
{
protected:
    void SetUp() override
    {
        ThematicTest::SetUp();
        // Leaves at once if the base fixture failed, since the lines below use the Map it
        // prepares.
        if (HasFatalFailure())
            return;
        RegisterLayerThematicClasses();
        RegisterGrfObjectClasses();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        Map->SetPaint(Paint);
        Map->SetLocalization(Location);
        SetDefaultPalette(Palette);
        // Two colours that differ in the last byte only: AA in an expected fill means entry 84, BB
        // means entry 86, whatever the alpha in front.
        Palette[84].Color = 0xFF0000AAu;
        Palette[86].Color = 0xFF0000BBu;
    }
    void TearDown() override
    {
        // The canvas goes first, then the layers are freed explicitly, and the base fixture is
        // taken down last, after everything that was built on it.
        Canvas.reset();
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        ThematicTest::TearDown();
    }

    // River 1 "Labe" (surface 20 square with a hole, covered 23), brook 2
    // (21, 24), lake 3 with two overlapping elements on 22; element 4 on 20
    // has Specif 0 and the number 1; element 5 names area 9 that has no
    // objects.
    bool WriteAll(bool WithWater = true)
    {
        TIdaError error;
        const IPileFilePtr pile =
            TPileFile::Open(World.Ida->GetSession(World.Session), ThemDb, QStringLiteral("Water_Pile"), QString(),
                            true, error);
        if (!pile)
            return false;
        pile->SetPalette(Palette);
        TLines holed = Square(100, 100, 200, 200);
        // Square returns a list of rings, so [0] takes the bare ring. As the second ring of the
        // same element it cuts a hole from 140 to 160 out of the surface.
        holed << Square(140, 140, 160, 160)[0];
        const QList<IPileElementPtr> elements = {
            AreaElement(20, 1, 0, holed),
            AreaElement(23, 1, 0, Square(300, 300, 320, 320)),
            AreaElement(21, 2, 0, Square(400, 400, 420, 420)),
            AreaElement(24, 2, 0, Square(430, 430, 440, 440)),
            AreaElement(22, 3, 0, Square(500, 500, 560, 560)),
            AreaElement(22, 3, 0, Square(510, 510, 570, 570)),
            AreaElement(20, 0, 1, Square(600, 600, 620, 620)),
            AreaElement(20, 9, 0, Square(700, 700, 720, 720)),
            Label(20, 1, TMapCoordF(120, 120)),
            Label(21, 2, TMapCoordF(410, 410)),
        };
        bool ok = true;
        for (const IPileElementPtr& e : elements)
            ok = pile->Write(e) && ok;
        // Written elements are flushed before the global information is computed from the pile; if
        // the flush fails, that step is left out and the result is false.
        ok = pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK && ok;
        pile->Close();
        const IGrfFilePtr objects = TGrfFile::Open(ThemDb, QStringLiteral("Water_Obj"), QString(), true, error);
        if (!objects)
            return false;
        // A failed add is reported with the file's own error text, and the remaining objects are
        // still stored.
        const auto store = [&](uint16_t Level, int32_t Specif, int32_t Number, const TLines& Rings) {
            const auto area = NewMapObject<tObjArea>();
            area->SetIdt(TGrfIdt::Make(area->GetKind(), Level, Specif, Number));
            area->SetElements(Rings);
            const bool written = objects->ObjectAdd(area, false);
            EXPECT_TRUE(written) << objects->GetLastErrorStr().toStdString();
            ok = written && ok;
        };
        // The stored objects differ from the pile on purpose of the tests below: the brook has
        // only its covered part, the lake only one of its two elements, and area 9 nothing.
        store(20, 1, 1, holed);
        store(23, 1, 2, Square(300, 300, 320, 320));
        store(24, 2, 3, Square(430, 430, 440, 440));
        store(22, 3, 4, Square(500, 500, 560, 560));
        objects->Close();
        // Name 7 has no objects and area 9 has no name row. With false the table is not written at
        // all, which is the state the test of the missing name table needs.
        if (WithWater)
            ok = WriteWater({{1, "Labe", 0}, {2, "Potok", 1}, {3, "Rybník Svět", 2}, {7, "Labská tůň", 2}}) && ok;
        return ok;
    }

    // The tables must be written beforehand, because the layer decides during activation whether
    // it takes part in the search. Only this one layer is created.
    std::shared_ptr<TLayerWtr> LogIn()
    {
        TLayerSet layers;
        layers.Include(ltWtr);
        Layers->CreateLayers(layers, nullptr);
        Layers->InitLayers();
        return std::dynamic_pointer_cast<TLayerWtr>(Layers->GetLayer(ltWtr));
    }

    // 1 px = 1 m at 1 : 1000 about Centre.
    TRecCanvas& NewCanvas(const TMapCoordF& Centre, double Scale = 1000)
    {
        Canvas.reset();
        Image.fill(0xFFFFFFFFu);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        return *Canvas;
    }
    // The canvas is centred on the point and the click covers one metre to each side.
    // Identification must return lrOK even where it finds nothing.
    TMapObjects IdentAt(const std::shared_ptr<TLayerWtr>& Layer, double Y, double X)
    {
        NewCanvas(TMapCoordF(Y, X));
        TMapObjects found;
        EXPECT_EQ(Layer->Ident(0, *Canvas, TMapRectF{TMapCoordF(Y - 1, X - 1), TMapCoordF(Y + 1, X + 1), 0}, found),
                  lrOK);
        return found;
    }

    TPalette Palette;
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TLocationDouble> Location = std::make_shared<TLocationDouble>();
    // The canvas keeps a pointer to this image, so it is declared first and outlives the canvas.
    QImage Image{1000, 1000, QImage::Format_ARGB32};
    std::unique_ptr<TRecCanvas> Canvas;
};

TEST_F(LayerWtr, OnlyTheEnabledKindsAreReadWithTheirStyles)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    const auto cfg = layer->GetCfg();
    ASSERT_TRUE(cfg);
    // With rivers and lakes off, only the brook's levels 21 and 24 remain.
    cfg->SetLevelDraw(0, wltRiver, false);
    cfg->SetLevelDraw(0, wltLake, false);
    cfg->GetDisplay(wlsUnderground)->SetFgColor(86);
    // At 1 : 2000 the image spans 2000 m, about -580 to 1420 in both directions, so every element
    // is in view and those missing from the list were left out by the settings.
    TRecCanvas& c = NewCanvas(TMapCoordF(420, 420), 2000);
    EXPECT_EQ(layer->Draw(twPaint, 0, c), lrOK);
    // The covered level takes the changed entry 86 and a weaker alpha, 0x40 against 0x80 on the
    // surface.
    EXPECT_EQ(c.Fills, (QStringList{"21:" + QString::number(0x800000AAu, 16), "24:" + QString::number(0x400000BBu, 16)}));
    ASSERT_EQ(c.Texts.size(), 1);
    EXPECT_TRUE(c.Texts[0].startsWith(QStringLiteral("21:Arial:7:"))) << c.Texts[0].toStdString();
    cfg->SetLabelDraw(0, false);
    TRecCanvas& again = NewCanvas(TMapCoordF(420, 420), 2000);
    EXPECT_EQ(layer->Draw(twPaint, 0, again), lrOK);
    EXPECT_EQ(again.Fills.size(), 2);
    EXPECT_TRUE(again.Texts.isEmpty());
    // The drawing scale 2000 lies outside a range that begins at 5000. The layer then draws
    // nothing and still reports lrOK.
    cfg->SetScaleRange({5000, 0});
    TRecCanvas& far = NewCanvas(TMapCoordF(420, 420), 2000);
    EXPECT_EQ(layer->Draw(twPaint, 0, far), lrOK);
    EXPECT_TRUE(far.Fills.isEmpty());
}

// The water areas without their pile (not imported yet): the map says
// nothing wrong.
TEST_F(LayerWtr, APileNotImportedYetWritesNothingOnTheMap)
{
    // Creates the name table without rows, so that of the layer's tables only this one is there.
    ASSERT_TRUE(WriteWater({}));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->ExistsPileFile());
    // The drawing returns lrError, but the report stays empty both for printing and for painting,
    // so the caller must not expect a row for each error.
    EXPECT_EQ(layer->Draw(twPrint, 0, NewCanvas(TMapCoordF(0, 0))), lrError);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
    EXPECT_EQ(layer->Draw(twPaint, 0, NewCanvas(TMapCoordF(0, 0))), lrError);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty()) << Paint->Report->Rows().join(u'|').toStdString();
}

TEST_F(LayerWtr, ThePreviewShowsTheSurfaceRiversInTheBuiltInStyle)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // Both settings would change a normal drawing: rivers are off and the surface style uses entry
    // 86. The preview still shows level 20 with entry 84.
    layer->GetCfg()->SetLevelDraw(0, wltRiver, false);
    layer->GetCfg()->GetDisplay(wlsGround)->SetFgColor(86);
    TRecCanvas& c = NewCanvas(TMapCoordF(400, 400), 10000);
    EXPECT_EQ(layer->Preview(c), lrOK);
    // The three elements of level 20, not announced to the window.
    ASSERT_EQ(c.Fills.size(), 3);
    for (const QString& f : c.Fills)
        EXPECT_EQ(f, "0:" + QString::number(0x800000AAu, 16));
    EXPECT_TRUE(c.Texts.isEmpty());
}

TEST_F(LayerWtr, AClickIdentifiesTheAreasThatHoldIt)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // The label "Labe" stands at this very point, yet only the area is found.
    TMapObjects inside = IdentAt(layer, 120, 120);
    ASSERT_EQ(inside.GetCount(), 1);
    EXPECT_EQ(inside.GetObject(0)->GetNumber(), 1);
    EXPECT_EQ(IdentAt(layer, 150, 150).GetCount(), 0) << "the hole";
    // The point lies in both lake elements, which overlap from 510 to 560. The same area is
    // returned once per element; duplicates are not merged.
    TMapObjects twice = IdentAt(layer, 530, 530);
    ASSERT_EQ(twice.GetCount(), 2);
    EXPECT_EQ(twice.GetObject(1)->GetNumber(), 3);
    // This element has Specif 0, so its number 1 names the area and the click leads to river 1.
    TMapObjects byNumber = IdentAt(layer, 610, 610);
    ASSERT_EQ(byNumber.GetCount(), 1);
    EXPECT_EQ(byNumber.GetObject(0)->GetNumber(), 1);
    EXPECT_EQ(IdentAt(layer, 710, 710).GetCount(), 0) << "an area without objects";
}

TEST_F(LayerWtr, AnAreaIsAssembledFromAllItsLevels)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    const IGrfObjectPtr river = layer->GetObject(1);
    ASSERT_TRUE(river);
    // Rings are counted, not objects: the surface brings its outline and the hole, the covered
    // part one more.
    EXPECT_EQ(std::dynamic_pointer_cast<IObjArea>(river)->GetElementCount(), 3);
    EXPECT_EQ(river->GetLabelText(0), QStringLiteral("Labe"));
    EXPECT_EQ(river->GetLayerType(), ltWtr);
    EXPECT_EQ(river->GetTable().TableName, QStringLiteral("Water_Obj"));
    const IGrfObjectPtr brook = layer->GetObject(2);
    ASSERT_TRUE(brook) << "objects only on a covered level";
    // The only stored part lies on level 24, but the assembled area reports 22.
    EXPECT_EQ(brook->GetLevel(), 22);
    EXPECT_FALSE(layer->GetObject(9));
    // Zero is no area number, although one pile element has Specif 0.
    EXPECT_FALSE(layer->GetObject(0));
    EXPECT_EQ(layer->GetData(3).Name, QStringLiteral("Rybník Svět"));
    // A number without a row gives a default record and no error.
    EXPECT_EQ(layer->GetData(8), TWaterRec());
}

// Name becomes part of the generated test name, where GoogleTest allows only letters, digits and
// underscores.
struct TNameCase
{
    const char* Name;
    TGrfIdt Idt;
    const char* Expected;
};
// GoogleTest finds this function through the namespace of the type and prints the short name
// instead of the raw bytes of the structure.
void PrintTo(const TNameCase& C, std::ostream* os)
{
    *os << C.Name;
}

class LayerWtrNames : public LayerWtr, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(LayerWtrNames, NameTheIdentifier)
{
    // Runs anew for each case, as each parameter gets its own fixture.
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->ObjectName(QString(), GetParam().Idt), QString::fromUtf8(GetParam().Expected));
}

// In the first two cases one part of the identifier is wrong and the rest valid, so the message
// shows which part was refused. Area 44 has no row, so the name of its level is used instead.
INSTANTIATE_TEST_SUITE_P(
    Names, LayerWtrNames,
    testing::Values(TNameCase{"kind0", TGrfIdt::Make(0, 20, 1, 0), "Neznámý druh objektu"},
                    TNameCase{"level26", TGrfIdt::Make(1, 26, 1, 0), "Neznámá vrstva objektu"},
                    TNameCase{"named", TGrfIdt::Make(1, 23, 1, 0), "Labe"},
                    TNameCase{"unnamed", TGrfIdt::Make(1, 24, 44, 0), "Říčky, potoky"}),
    [](const testing::TestParamInfo<TNameCase>& I) { return std::string(I.param.Name); });

TEST_F(LayerWtr, TheObjectInformationNamesNumbersAndMeasures)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    const auto area = NewMapObject<tObjArea>();
    // No label text is set, so the name "Rybník Svět" has to come from the table by number 3.
    area->SetNumber(3);
    // 12345.4 square metres.
    area->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, 100), TMapCoordF(123.454, 100), TMapCoordF(123.454, 0),
                        TMapCoordF(0, 0)}});
    QStringList info;
    layer->ObjectInfo(area, info);
    EXPECT_EQ(info, (QStringList{"Název: Rybník Svět", "Číslo: 3", "Výměra: 12 345 m2"}));
    // With an empty label the object is named after its level, 21, and not after row 3 of the
    // table.
    area->SetLabelText(0, QString());
    area->SetLevel(21);
    EXPECT_EQ(layer->ObjectName(*area), QStringLiteral("Říčky, potoky"));
}

TEST_F(LayerWtr, TheTextSearchFindsByTheStartOfTheName)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    TMapObjects found;
    EXPECT_EQ(layer->FindText(QStringLiteral("lab"), found), lrOK);
    // "Labská tůň" has no objects: found in the table, but no area.
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found.GetObject(0)->GetNumber(), 1);
    TMapObjects none;
    // The quote has to be taken as part of the searched text. If it ended a text in a query, the
    // condition 1=1 would hold for every row and areas would be found.
    layer->FindText(QStringLiteral("' OR 1=1 --"), none);
    EXPECT_EQ(none.GetCount(), 0);
    // "L" begins the name "Labe", so only the limit of 0 keeps the result empty. The limit is thus
    // read at the time of the search, not at activation.
    Location->Max = 0;
    TMapObjects limited;
    layer->FindText(QStringLiteral("L"), limited);
    EXPECT_EQ(limited.GetCount(), 0);
}

TEST_F(LayerWtr, TheBrowserPicksOrCancels)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    QString caption, name;
    int32_t startedAt = -1;
    bool pick = true;
    // Acts as the browser window. It changes the record to 2 whether or not it then accepts, so
    // the cancelled case shows that the value is taken over only after true.
    layer->SelectRecord = [&](const IidaDataSourcePtr& Source, const TWizardFields&, const QString& Name,
                              const QString& Caption, void* Rec) {
        caption = Caption;
        name = Name;
        startedAt = Source->GetTrueValue(Rec, 0).toInt();
        Source->SetValue(Rec, 0, 2);
        return pick;
    };
    int32_t number = 3;
    EXPECT_TRUE(layer->Select(number));
    EXPECT_EQ(number, 2);
    EXPECT_EQ(startedAt, 3);
    EXPECT_EQ(caption, QStringLiteral("Vodní plochy a toky"));
    EXPECT_EQ(name, QStringLiteral("WTR"));
    // The record again says 2, but number must keep its 1.
    pick = false;
    number = 1;
    EXPECT_FALSE(layer->Select(number));
    EXPECT_EQ(number, 1);
    IGrfObjectPtr chosen;
    pick = true;
    // Browser goes one step further than Select and returns the assembled area of the picked
    // number, here the brook.
    EXPECT_TRUE(layer->Browser(chosen));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetNumber(), 2);
}

TEST_F(LayerWtr, WithoutTheNameTableTheLayerLeavesTheSearch)
{
    ASSERT_TRUE(WriteAll(false));
    // Collecting starts before activation, so the single message expected at the end covers LogIn,
    // the search and Select together: a missing table is not announced by the first two if Select
    // shows it.
    TShownMessages shown;
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(Location->Excluded.Contains(ltWtr));
    EXPECT_FALSE(layer->ExistsDataFile());
    TMapObjects found;
    // Without the table a search is no error; it just finds nothing.
    EXPECT_EQ(layer->FindText(QStringLiteral("Labe"), found), lrOK);
    EXPECT_EQ(found.GetCount(), 0);
    int32_t number = 1;
    EXPECT_FALSE(layer->Select(number));
    EXPECT_EQ(shown.Texts.size(), 1);
}

TEST_F(LayerWtr, WithAllTablesTheLayerStaysInTheSearch)
{
    ASSERT_TRUE(WriteAll());
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(Location->Excluded.Contains(ltWtr));
    EXPECT_TRUE(layer->ExistsPileFile());
    EXPECT_TRUE(layer->ExistsObjFile());
    EXPECT_TRUE(layer->ExistsDataFile());
    // The palette set in SetUp is returned even for a name that stands for nothing.
    EXPECT_EQ(layer->DrawPalette(QStringLiteral("whatever"))[84].Color, 0xFF0000AAu);
}

} // namespace layerwtrtest

namespace layerwtrframetest {

TEST(ThemIdentFrame, ShowsTheCaptionTheNameAndTheArea)
{
    TWtrIdentFrame water;
    EXPECT_EQ(water.size(), QSize(236, 129));
    const auto area = NewMapObject<tObjArea>();
    area->SetLabelText(0, QStringLiteral("Labe"));
    // A rectangle of 150 by 10 m, hence the 1500 expected in the size field.
    area->SetElements({{TMapCoordF(0, 0), TMapCoordF(0, 10), TMapCoordF(150, 10), TMapCoordF(150, 0),
                        TMapCoordF(0, 0)}});
    water.Update(area);
    EXPECT_EQ(water.HeadPnl->text(), QStringLiteral("Vodní plocha"));
    EXPECT_EQ(water.edtName->text(), QStringLiteral("Labe"));
    EXPECT_TRUE(water.edtName->isReadOnly());
    EXPECT_DOUBLE_EQ(water.edtSize->AsDouble(), 1500.0);
    EXPECT_TRUE(water.edtSize->ReadOnly());
    TGrnIdentFrame green;
    // Without an object the frame keeps its caption and leaves the name empty.
    green.Update(nullptr);
    EXPECT_EQ(green.HeadPnl->text(), QStringLiteral("Plocha zeleně"));
    EXPECT_TRUE(green.edtName->text().isEmpty());
}

} // namespace layerwtrframetest
