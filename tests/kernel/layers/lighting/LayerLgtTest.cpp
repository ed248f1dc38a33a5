// The public-lighting layer over a real store, pile and code list: drawing
// by windows, kinds and colour modes, the pile's errors, identification, the
// device objects, names and information lines, the nearest device, the text
// search, the code lists through the code-list browser, the identification
// frame and the device browser that brings the names in step first.
#include "LgtLayerWorld.h"
#include "../admin/LayerTestTools.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/browsers/gui/BrwCodeFile.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/layers/cadaster/LayerCad.h"
#include "kernel/layers/lighting/LgtIdentFrame.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ImageWindowCanvas.h"
#include "support/ShownMessages.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <limits>

namespace layerlgttest {
namespace {

using namespace lgtlayerworld;
using lgtlayerworld::PrintTo;
using layeradmintest::CheckedRows;
using layeradmintest::WhileModal;

// Every ordered comparison with this value is false. The tests use it as a distance and as a best
// value to check that nothing is ever nearer.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// What the canvas was asked: the objects begun and the strings drawn.
class TRecCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    // Records without calling the base. The three lists grow together, so the same index in Begun,
    // Tables and Layers belongs to the same object.
    void ObjectBegin(TLayerType Layer, const QString& Table, const TGrfIdt& Idt, const TMapCoordF&) override
    {
        Begun << Idt;
        Tables << Table;
        Layers << Layer;
        ++Open;
    }
    // Lowers the count that ObjectBegin raised, so a begin without its end leaves Open above zero.
    void ObjectEnd() override { --Open; }
    // The text is noted and then still drawn, so tests can check the strings and the pixels of the
    // same pass.
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override
    {
        Strings << Text;
        TMapCanvasGdi::DrawString(Pos, Rotation, Proportion, Skew, Text);
    }
    QList<TGrfIdt> Begun;
    QStringList Tables;
    QList<TLayerType> Layers;
    QStringList Strings;
    int Open = 0;
};

// Adds an image and a recording canvas to the lighting world. Every drawing through DrawAt or
// PaintedKinds gets a new canvas, so the recorded lists describe the last pass only. Tests call
// LogIn first and draw afterwards.
class LayerLgt : public LgtLayerWorld
{
protected:
    TReadResult DrawAt(double Scale, TWinID Win = 0, TTarget Target = twPaint)
    {
        NewCanvas(Scale);
        return Lgt->Draw(Target, Win, *Canvas);
    }
    void NewCanvas(double Scale)
    {
        // The old canvas works on Image through a pointer, so it is destroyed before the image is
        // filled with white again and handed to the new one.
        Canvas.reset();
        Image.fill(0xFFFFFFFFu);
        Canvas = std::make_unique<TRecCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
    }
    // The kinds of the elements one paint pass hands on.
    QList<uint8_t> PaintedKinds(TWinID Win)
    {
        NewCanvas(1000);
        QList<uint8_t> kinds;
        // The mask drops the high bit of the kind byte, leaving values that can be compared
        // directly. A failed pass is reported here, and the kinds gathered so far are still
        // returned.
        EXPECT_EQ(Lgt->Paint(Win, *Canvas, [&](const IPileElementPtr& E) { kinds << uint8_t(E->GetKind() & 127); }),
                  lrOK);
        return kinds;
    }
    // Takes offsets from the network's origin, so the cases can use small numbers such as (17,
    // 10).
    TMapCoordF At(double Y, double X) const
    {
        return TMapCoordF(TStreetNetWorld::OriginY + Y, TStreetNetWorld::OriginX + X);
    }
    // Must stay declared before Canvas. Members are destroyed in reverse order, so the canvas goes
    // first and never points to a dead image.
    QImage Image{400, 400, QImage::Format_ARGB32};
    std::unique_ptr<TRecCanvas> Canvas;
    const TMapCoordF Centre{TStreetNetWorld::OriginY + 30, TStreetNetWorld::OriginX + 30};
};

// ---- drawing ------------------------------------------------------------------------

TEST_F(LayerLgt, EachElementIsAnObjectOfTheLayerOnTheWindowsCanvas)
{
    LogIn();
    EXPECT_EQ(DrawAt(1000), lrOK);
    // A symbol and a label per device.
    EXPECT_EQ(Canvas->Begun.size(), 8);
    EXPECT_EQ(Canvas->Begun.count(TLayerLgt::DeviceIdt(1)), 2);
    // The device number is the last field of the identity and the other three are fixed, so equal
    // numbers mean equal identities.
    EXPECT_EQ(TLayerLgt::DeviceIdt(4), TGrfIdt::Make(1, 60, 0, 4));
    EXPECT_EQ(Canvas->Tables.count(QString()), 8);
    EXPECT_EQ(Canvas->Layers.count(ltLgt), 8);
    // Each object begun was also ended.
    EXPECT_EQ(Canvas->Open, 0);
    // Progress advances once per element: four devices with two elements each make 8.
    EXPECT_EQ(Process->Steps, 8);
    // Sorted because the order in which labels are drawn is not part of what is checked.
    Canvas->Strings.sort();
    EXPECT_EQ(Canvas->Strings, (QStringList{u("SZ-001"), u("SZ-002"), u("SZ-003"), u("SZ-004")}));
}

// Windows 1, 2 and 3 each get their own combination and window 0 stays untouched as the full case.
// With symbols off only kind 5 remains, so 5 is the label; with labels off only kind 8 remains,
// the symbol.
TEST_F(LayerLgt, OnlyTheSwitchedKindsAreReadAndBothOffReadsNothing)
{
    LogIn();
    Cfg()->SetSymbolDraw(1, false);
    EXPECT_EQ(PaintedKinds(1), (QList<uint8_t>{5, 5, 5, 5}));
    Cfg()->SetInventoryNumberDraw(2, false);
    EXPECT_EQ(PaintedKinds(2), (QList<uint8_t>{8, 8, 8, 8}));
    EXPECT_EQ(PaintedKinds(0).size(), 8);
    Cfg()->SetSymbolDraw(3, false);
    Cfg()->SetInventoryNumberDraw(3, false);
    // The earlier passes have advanced the counter, so it is cleared to measure this drawing
    // alone. Zero steps then show that no element was read, not merely that none was drawn.
    Process->Steps = 0;
    EXPECT_EQ(DrawAt(1000, 3), lrOK);
    EXPECT_TRUE(Canvas->Begun.isEmpty());
    EXPECT_EQ(Process->Steps, 0);
    // Labels alone in window 1: no pixel takes the symbols' colour.
    Cfg()->InventoryNumber()->SetColor(1);
    // Labels and symbols get different colours, so a label's pixel cannot be counted as a
    // symbol's.
    Cfg()->Symbol()->SetColor(4);
    const auto symbolPixels = [&](TWinID Win) {
        EXPECT_EQ(DrawAt(500, Win), lrOK);
        // Drawing has to reach the image before its pixels are read.
        Canvas->Flush();
        // Masking with 0xFFFFFF leaves out the alpha byte on both sides, so only red, green and
        // blue are compared.
        const uint32_t symbol =
            PaletteIndexToColor(*Canvas, Lgt->DrawPalette(QString()), 4, 255) & 0xFFFFFFu;
        int n = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                n += (Image.pixel(x, y) & 0xFFFFFFu) == symbol;
        return n;
    };
    // Window 0 is the control: it shows that the count does find symbols when they are drawn,
    // which gives the zero for window 1 its meaning.
    EXPECT_GT(symbolPixels(0), 0);
    EXPECT_EQ(symbolPixels(1), 0);
    // The canvas is still the one from window 1, and all four labels were drawn there.
    EXPECT_EQ(Canvas->Strings.size(), 4);
}

TEST_F(LayerLgt, TheReadReachesBeyondTheViewByTheLargerOfFiveLabelsAndTheSymbol)
{
    LogIn();
    Cfg()->InventoryNumber()->SetHeight(TMapSize{2.0, muPoint});
    Cfg()->Symbol()->SetHeight(TMapSize{4.0, muPoint});
    NewCanvas(1000);
    const IMapProjectionPtr p = Canvas->Projection();
    // Five label heights of 2 points make 10 against the symbol's 4, so the labels decide the
    // margin here.
    const double margin = std::max(5 * p->MapSize(TMapSize{2.0, muPoint}), p->MapSize(TMapSize{4.0, muPoint}));
    ASSERT_GT(margin, 0);
    const TMapRectF view = p->BoundingRect();
    // The absolute value makes the result independent of which corner of the rectangle comes
    // first.
    const double halfY = std::abs(view.P2.Y - view.P1.Y) / 2;
    const TMapCoordF device = PositionOf(Devices[3]);
    const auto begunWithCentreAt = [&](double Beyond) {
        Canvas.reset();
        Canvas = std::make_unique<TRecCanvas>(&Image);
        // The centre is moved so that the upper Y edge of the view lies at device.Y - Beyond.
        // Device 4 is then outside the view by exactly that distance and can appear only if the
        // read reaches past the edge.
        Canvas->Projection()->SetProjection(25.4, TMapCoordF(device.Y - halfY - Beyond, device.X), 1000, 0);
        EXPECT_EQ(Lgt->Draw(twPaint, 0, *Canvas), lrOK);
        return Canvas->Begun.contains(TLayerLgt::DeviceIdt(4));
    };
    // The factors 0.8 and 1.3 keep clear of the exact limit, so rounding in the projection cannot
    // turn the result.
    EXPECT_TRUE(begunWithCentreAt(margin * 0.8)) << "inside the margin";
    EXPECT_FALSE(begunWithCentreAt(margin * 1.3)) << "beyond it";
}

struct TColorCase
{
    // Becomes the suffix of the test's name through PrintToStringParamName, so it must be unique
    // in the suite and hold only letters, digits and underscores. The same goes for the other case
    // types below.
    const char* Name;
    TLgtColorMode Mode;
    // True when the symbol is expected in the palette colour OwnSymbolColor, false when it takes
    // the colour set in the configuration.
    bool Own;
};

class LayerLgtColors : public LayerLgt, public testing::WithParamInterface<TColorCase>
{
};

TEST_P(LayerLgtColors, ASymbolTakesTheColourOfTheMode)
{
    LogIn();
    const TColorCase& c = GetParam();
    Cfg()->SetSymbolColorMode(c.Mode);
    // Labels are off so that none can cover the pixel examined below.
    Cfg()->SetInventoryNumberDraw(0, false);
    Cfg()->Symbol()->SetColor(4);
    EXPECT_EQ(DrawAt(500), lrOK);
    Canvas->Flush();
    const TPalette palette = Lgt->DrawPalette(QString());
    const uint32_t own = PaletteIndexToColor(*Canvas, palette, OwnSymbolColor, 255);
    const uint32_t common = PaletteIndexToColor(*Canvas, palette, 4, 255);
    // If the two palette entries had the same colour, either mode would pass, so the test stops
    // here.
    ASSERT_NE(own & 0xFFFFFFu, common & 0xFFFFFFu);
    // Takes the pixel at the projected position of device 4, which its symbol has to cover.
    const QRgb pixel = Image.pixel(Canvas->Projection()->TransformR2W(PositionOf(Devices[3])));
    EXPECT_EQ(pixel & 0xFFFFFFu, (c.Own ? own : common) & 0xFFFFFFu) << std::hex << pixel;
}

INSTANTIATE_TEST_SUITE_P(Modes, LayerLgtColors,
                         testing::Values(TColorCase{"Self", lcmSelf, true}, TColorCase{"Common", lcmCommon, false}),
                         testing::PrintToStringParamName());

// Being outside the range or switched off is not an error: the result stays lrOK and no object is
// begun. The range {0, 0} has no limits and draws even at 1e6, while {0, 5000} stops at 5001.
TEST_F(LayerLgt, OutsideTheScaleRangeOrTheWindowNothingIsDrawn)
{
    LogIn();
    Cfg()->SetScaleRange(TMapScaleRange{0, 0});
    EXPECT_EQ(DrawAt(1e6), lrOK);
    EXPECT_FALSE(Canvas->Begun.isEmpty());
    Cfg()->SetScaleRange(TMapScaleRange{0, 5000});
    EXPECT_EQ(DrawAt(5001), lrOK);
    EXPECT_TRUE(Canvas->Begun.isEmpty());
    // The scale 1000 lies within the range, so the window's flag alone prevents the drawing.
    Cfg()->SetDraw(2, false);
    EXPECT_EQ(DrawAt(1000, 2), lrOK);
    EXPECT_TRUE(Canvas->Begun.isEmpty());
}

TEST_F(LayerLgt, AnUnreadablePileIsReportedForTheWindowOnly)
{
    TIdaError error;
    // The pile is replaced by one under the same name with a different password. The table
    // therefore exists but the layer cannot open it, which is a different case from a missing
    // pile.
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, TLayerLgt::PileTableName));
    const IPileFilePtr locked = TPileFile::Open(Net.World.Ida->GetSession(Net.World.Session), TStreetNetWorld::Db,
                                                TLayerLgt::PileTableName, u("cizí heslo"), true, error);
    ASSERT_TRUE(locked);
    locked->Close();
    LogIn();
    // Printing comes first, while the report is still empty. Both targets return the error, but
    // only painting adds a row to the report.
    EXPECT_EQ(DrawAt(1000, 0, twPrint), lrError);
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
    EXPECT_EQ(DrawAt(1000, 0, twPaint), lrError);
    const QStringList rows = Paint->Report->Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(u("Lighting_Pile: "))) << rows[0].toStdString();
    // The prefix "Lighting_Pile: " is 15 characters long, so a longer row means that the reason
    // follows it.
    EXPECT_GT(rows[0].size(), 15);
}

// A pile that does not exist counts as nothing to draw: the result is lrOK and the report gets no
// row, unlike a pile that exists and cannot be opened.
TEST_F(LayerLgt, AMissingPileDrawsNothingAndSaysNothing)
{
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, TLayerLgt::PileTableName));
    LogIn();
    EXPECT_FALSE(Lgt->ExistsPileFile());
    EXPECT_EQ(DrawAt(1000), lrOK);
    EXPECT_TRUE(Canvas->Begun.isEmpty());
    EXPECT_TRUE(Paint->Report->Rows().isEmpty());
}

TEST_F(LayerLgt, TablesImportedWhileTheProgramRunsAreFound)
{
    // All three tables are gone before the login, so the layer's first answers are negative.
    for (const QString& table : {TLayerLgt::PileTableName, LightingTableName, TLayerLgt::CodeTableName})
        ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, table));
    LogIn();
    EXPECT_FALSE(Lgt->ExistsPileFile());
    EXPECT_FALSE(Lgt->ExistsDataFile());
    EXPECT_TRUE(Lgt->GetCodeText(u("DeviceType"), 3).isEmpty());
    // The tables appear without a new login. The layer must not hold on to its earlier negative
    // answers, or the checks below would still find nothing.
    ASSERT_TRUE(WriteDevices());
    EXPECT_TRUE(Lgt->ExistsPileFile());
    EXPECT_TRUE(Lgt->ExistsDataFile());
    EXPECT_EQ(Lgt->GetCodeText(u("DeviceType"), 3), u("Reflektor"));
    EXPECT_EQ(DrawAt(1000), lrOK);
    EXPECT_EQ(Canvas->Begun.count(TLayerLgt::DeviceIdt(4)), 2);
}

// ---- identification ---------------------------------------------------------------

TEST_F(LayerLgt, ADeviceHitBySymbolAndLabelIsListedOnce)
{
    LogIn();
    // Only prepares the canvas with its projection for Ident; the result of the drawing does not
    // matter here.
    DrawAt(1000);
    const TMapCoordF p = PositionOf(Devices[3]);
    // The rectangle reaches from 4 below to 6 above the device's position, wide enough to hit two
    // elements that both lead to device 4.
    const TMapRectF rect{p + TMapCoordF(-4, -4), p + TMapCoordF(6, 6), 0};
    auto objects = std::make_shared<TMapObjects>();
    EXPECT_EQ(Lgt->Ident(0, *Canvas, rect, *objects), lrOK);
    ASSERT_EQ(objects->GetCount(), 1);
    EXPECT_EQ(objects->GetObject(0)->GetNumber(), 4);
    // Switches identification off in window 1 only. The same rectangle then gives an empty list
    // and still lrOK.
    Cfg()->SetIdent(1, false);
    auto none = std::make_shared<TMapObjects>();
    EXPECT_EQ(Lgt->Ident(1, *Canvas, rect, *none), lrOK);
    EXPECT_EQ(none->GetCount(), 0);
}

TEST_F(LayerLgt, WithoutTheDeviceTableNothingIsIdentified)
{
    // The pile stays, so the devices can be drawn, but they cannot be resolved to records.
    // Identification, object, name and data must then all come back empty and not fail.
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, LightingTableName));
    LogIn();
    EXPECT_FALSE(Lgt->ExistsDataFile());
    EXPECT_TRUE(Lgt->ExistsPileFile());
    DrawAt(1000);
    const TMapCoordF p = PositionOf(Devices[3]);
    auto objects = std::make_shared<TMapObjects>();
    EXPECT_EQ(Lgt->Ident(0, *Canvas, TMapRectF{p + TMapCoordF(-5, -5), p + TMapCoordF(5, 5), 0}, *objects), lrOK);
    EXPECT_EQ(objects->GetCount(), 0);
    EXPECT_FALSE(Lgt->GetObject(TLayerLgt::DeviceIdt(4)));
    EXPECT_TRUE(Lgt->ObjectName(QString(), TLayerLgt::DeviceIdt(4)).isEmpty());
    // A device that cannot be read gives a default-constructed record.
    EXPECT_EQ(Lgt->GetData(4), TLightingRec());
}

// ---- objects, names, information ----------------------------------------------------

TEST_F(LayerLgt, TheDeviceObjectByIdentityTakesTheActiveWindowsFlagsByInventoryNumberNot)
{
    LogIn();
    // With symbols off in window 0 the two lookups differ: the object found by identity has its
    // body off, the one found by inventory number keeps it on.
    Cfg()->SetSymbolDraw(0, false);
    const auto byIdt = std::dynamic_pointer_cast<IObjPoint>(Lgt->GetObject(TLayerLgt::DeviceIdt(2)));
    ASSERT_TRUE(byIdt);
    EXPECT_FALSE(byIdt->GetBodyDraw());
    EXPECT_TRUE(byIdt->GetLabelDraw());
    EXPECT_EQ(byIdt->GetIdt(), TLayerLgt::DeviceIdt(2));
    EXPECT_EQ(byIdt->GetLayerType(), ltLgt);
    EXPECT_EQ(byIdt->GetTable().TableName, u("Lighting_Def"));
    EXPECT_EQ(byIdt->GetTable().DatabaseName, TStreetNetWorld::Db);
    // Device 2 lies at (13, 10) from the origin. The tolerance absorbs floating-point error at
    // large map coordinates.
    EXPECT_NEAR(byIdt->GetOrigin().Y, TStreetNetWorld::OriginY + 13, 1e-6);
    EXPECT_NEAR(byIdt->GetOrigin().X, TStreetNetWorld::OriginX + 10, 1e-6);
    EXPECT_EQ(byIdt->GetDefNumber(), 2);
    // The default symbol height of 3.0 in muDynamic arrives as the object's zoom and units.
    EXPECT_FLOAT_EQ(byIdt->GetYZoom(), 3.0f);
    EXPECT_EQ(byIdt->GetUnits(), muDynamic);
    EXPECT_EQ(byIdt->GetLabelText(0), u("SZ-002"));

    const auto byNumber = Lgt->GetObject(u("SZ-002"));
    ASSERT_TRUE(byNumber);
    EXPECT_TRUE(byNumber->GetBodyDraw());
    EXPECT_EQ(byNumber->GetIdt(), TLayerLgt::DeviceIdt(2));
    // An unknown number, an empty one and an unknown identity all give a null object, so callers
    // have to test the result.
    EXPECT_FALSE(Lgt->GetObject(u("SZ-999")));
    EXPECT_FALSE(Lgt->GetObject(QString()));
    EXPECT_FALSE(Lgt->GetObject(TLayerLgt::DeviceIdt(99)));
}

TEST_F(LayerLgt, NamesAndTheSevenInformationLines)
{
    LogIn();
    // The name is the text of the device type code, a space and the inventory number. Device 2 has
    // type 2, "LED svítidlo".
    EXPECT_EQ(Lgt->ObjectName(QString(), TLayerLgt::DeviceIdt(2)), u("LED svítidlo SZ-002"));
    EXPECT_TRUE(Lgt->ObjectName(QString(), TLayerLgt::DeviceIdt(99)).isEmpty());
    EXPECT_EQ(Lgt->ObjectName(*Lgt->GetObject(u("SZ-004"))), u("Reflektor SZ-004"));
    QStringList info;
    Lgt->ObjectInfo(Lgt->GetObject(TLayerLgt::DeviceIdt(4)), info);
    // The record's coordinates are a thousand times the map's, so they are divided by 1000.0
    // before formatting, and the floating-point divisor keeps the fraction. The cadastre number
    // goes through FloatToStrGrouped so that its grouping matches the layer's output.
    const TLightingRec rec = RecOf(Devices[3]);
    EXPECT_EQ(info, (QStringList{
                        u("Inventární číslo: SZ-004"),
                        u("Typ zařízení: Reflektor"),
                        u("Typ stožáru: Ocelový"),
                        u("Typ pořízení: Zaměření"),
                        u("Katastr: Dolní Město (") + FloatToStrGrouped(3, false, 1234) + u(")"),
                        u("Ulice: Nádražní (9)"),
                        u("Souřadnice: ") + FormatCoord(TMapCoordF(rec.Coord.Y / 1000.0, rec.Coord.X / 1000.0),
                                                         cfJTSKmm, u("[%s, %s]")),
                    }));
    EXPECT_EQ(Lgt->DataFileInfo(), u("Veřejné osvětlení 2026"));
}

TEST_F(LayerLgt, TheIdentificationFrameShowsTheDevice)
{
    LogIn();
    TLgtIdentFrame frame;
    // The frame has no host here to supply its heading, so the test does. The frame is the label's
    // parent and deletes it.
    frame.HeadPnl = new QLabel(&frame);
    frame.Update(Lgt->GetObject(TLayerLgt::DeviceIdt(4)));
    EXPECT_EQ(frame.HeadPnl->text(), u("Světelné zařízení"));
    EXPECT_EQ(frame.lblDescDeviceType->text(), u("Typ zařízení"));
    EXPECT_EQ(frame.lblCadName->text(), u("Katastr"));
    EXPECT_EQ(frame.edtInventoryNumber->text(), u("SZ-004"));
    EXPECT_EQ(frame.edtDescDeviceType->text(), u("Reflektor"));
    EXPECT_EQ(frame.edtDescDeviceType->toolTip(), u("Reflektor"));
    EXPECT_EQ(frame.edtDescPoleType->toolTip(), u("Ocelový"));
    EXPECT_EQ(frame.edtDescAcquisitionType->text(), u("Zaměření"));
    EXPECT_EQ(frame.edtStreetName->text(), u("Nádražní (9)"));
    EXPECT_EQ(frame.edtCadName->text(), u("Dolní Město (") + FloatToStrGrouped(3, false, 1234) + u(")"));
    const TLightingRec rec = RecOf(Devices[3]);
    EXPECT_EQ(frame.edtCoord->text(),
              FormatCoord(TMapCoordF(rec.Coord.Y / 1000.0, rec.Coord.X / 1000.0), cfJTSKmm, u("[%s, %s]")));
    // An unreadable device leaves the fields empty.
    frame.Update(nullptr);
    // The frame showed device 4 just before, so empty fields mean that they were cleared, not that
    // they were never filled.
    EXPECT_TRUE(frame.edtInventoryNumber->text().isEmpty());
    EXPECT_TRUE(frame.edtDescDeviceType->text().isEmpty());
}

// ---- the nearest device -------------------------------------------------------------

struct TLocateCase
{
    const char* Name;
    // Y and X are offsets from the network's origin; Distance is the greatest distance at which a
    // device still counts.
    double Y, X, Distance;
    // Zero accepts every type; another value passes over devices of other types.
    int32_t DeviceType;
    // Searches from a line through the point instead of from the point itself.
    bool Lines;
    const char* Found;
};

class LayerLgtLocate : public LayerLgt, public testing::WithParamInterface<TLocateCase>
{
};

// From Y = 17, device 3 at 14 is 3 away and device 2 at 13 is 4 away, so device 3 wins; the filter
// for type 2 leaves device 2. From Y = 4 the nearest is device 1 at 10, which is 6 away and beyond
// the limit of 5.
TEST_P(LayerLgtLocate, FindsTheNearestWithinTheDistance)
{
    LogIn();
    const TLocateCase& c = GetParam();
    // Starts with a text that no device has, so the cases expecting an empty result also prove
    // that Locate clears the variable when it finds nothing.
    QString found = u("před");
    // The line runs along X for 20 to each side at a constant Y. The devices at X = 10 therefore
    // have the same distances from it as from the point, and both forms share their expectations.
    if (c.Lines)
        Lgt->Locate(TLines{TDynCoordFArray{At(c.Y, c.X - 20), At(c.Y, c.X + 20)}}, c.DeviceType, found, c.Distance);
    else
        Lgt->Locate(At(c.Y, c.X), c.DeviceType, found, c.Distance);
    EXPECT_EQ(found, u(c.Found));
}

// Devices 1 (10, 10) type 1, 2 (13, 10) type 2, 3 (14, 10) type 1.
INSTANTIATE_TEST_SUITE_P(
    Positions, LayerLgtLocate,
    testing::Values(TLocateCase{"ThreeMetresBeatsFour", 17, 10, 5, 0, false, "SZ-003"},
                    TLocateCase{"NearestAtSixIsTooFar", 4, 10, 5, 0, false, ""},
                    TLocateCase{"TypeFilterPassesOthersOver", 17, 10, 5, 2, false, "SZ-002"},
                    TLocateCase{"OnThePoint", 10, 10, 5, 0, false, "SZ-001"},
                    TLocateCase{"NotANumberDistanceFindsNothing", 10, 10, NaN, 0, false, ""},
                    TLocateCase{"LinesThreeMetresBeatsFour", 17, 10, 5, 0, true, "SZ-003"},
                    TLocateCase{"LinesWithTypeFilter", 17, 10, 5, 2, true, "SZ-002"},
                    TLocateCase{"LinesTooFar", 4, 10, 5, 0, true, ""}),
    testing::PrintToStringParamName());

struct TNearerCase
{
    const char* Name;
    double Distance, Best;
    bool Nearer;
};

class LayerLgtNearer : public testing::TestWithParam<TNearerCase>
{
};

// A device whose coordinate is not a number has a distance that is not one:
// it never becomes the best, and a best found before stays.
TEST_P(LayerLgtNearer, OnlyASmallerNumberBeatsTheBest)
{
    // The comparison is strict: 3 beats 5, but 5 does not beat 5, so the first of two equally near
    // devices is kept. A best value that is not a number is never beaten, which is why such a
    // search distance finds nothing.
    EXPECT_EQ(TLayerLgt::Nearer(GetParam().Distance, GetParam().Best), GetParam().Nearer);
}

INSTANTIATE_TEST_SUITE_P(Distances, LayerLgtNearer,
                         testing::Values(TNearerCase{"Smaller", 3, 5, true}, TNearerCase{"TieKeepsTheFirst", 5, 5, false},
                                         TNearerCase{"NotANumberDevice", NaN, 5, false},
                                         TNearerCase{"NotANumberBest", 3, NaN, false}),
                         testing::PrintToStringParamName());

// ---- text search and code lists -----------------------------------------------------

TEST_F(LayerLgt, TheTextSearchFindsTheInventoryNumber)
{
    LogIn();
    auto found = std::make_shared<TMapObjects>();
    EXPECT_EQ(Lgt->FindText(u("SZ-003"), *found), lrOK);
    ASSERT_EQ(found->GetCount(), 1);
    EXPECT_EQ(found->GetObject(0)->GetNumber(), 3);
    auto none = std::make_shared<TMapObjects>();
    // A street name of this world, not an inventory number, so the search must not return any
    // device for it.
    Lgt->FindText(u("Husova"), *none);
    EXPECT_EQ(none->GetCount(), 0);
}

TEST_F(LayerLgt, CodeTextsAndTables)
{
    LogIn();
    EXPECT_EQ(Lgt->GetCodeText(u("DeviceType"), 2), u("LED svítidlo"));
    EXPECT_EQ(Lgt->GetCodeText(u("PoleType"), 1), u("Ocelový"));
    EXPECT_TRUE(Lgt->GetCodeText(u("DeviceType"), 77).isEmpty());
    std::vector<TCodeFileRec> recs;
    ASSERT_TRUE(Lgt->GetCodeTable(u("DeviceType"), recs));
    // Checked before the third record is read. The list is indexed from zero, so index 2 holds
    // code 3.
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[2].Number, 3);
    EXPECT_EQ(recs[2].Name, u("Reflektor"));
    // The table's code columns ask the layer.
    EXPECT_EQ(Layers->GetLgt()->GetCodeText(u("AcquisitionType"), 2), u("Zaměření"));
}

// Each WhileModal is set up before the call that opens the browser, because that call does not
// return until the dialog is closed.
TEST_F(LayerLgt, CodesArePickedInTheCodeListBrowser)
{
    LogIn();
    int32_t number = 2;
    WhileModal<TBrwCodeFile>([](TBrwCodeFile& f) { f.OkBtn->click(); });
    EXPECT_TRUE(Lgt->SelectCodeNumber(u("DeviceType"), number));
    // Confirming without moving returns the code the browser was opened with.
    EXPECT_EQ(number, 2);
    WhileModal<TBrwCodeFile>([](TBrwCodeFile& f) { f.reject(); });
    EXPECT_FALSE(Lgt->SelectCodeNumber(u("DeviceType"), number));

    QList<int32_t> numbers{1, 3};
    WhileModal<TBrwCodeFile>([](TBrwCodeFile& f) {
        // The codes passed in arrive already ticked. Rejecting returns false and leaves the list
        // as it was; confirming returns true with the ticked codes.
        EXPECT_EQ(CheckedRows(f), (QList<int>{1, 3}));
        f.reject();
    });
    EXPECT_FALSE(Lgt->MutliSelectCodeNumber(u("DeviceType"), numbers));
    EXPECT_EQ(numbers, (QList<int32_t>{1, 3}));
    WhileModal<TBrwCodeFile>([](TBrwCodeFile& f) { f.OkBtn->click(); });
    EXPECT_TRUE(Lgt->MutliSelectCodeNumber(u("DeviceType"), numbers));
    EXPECT_EQ(numbers, (QList<int32_t>{1, 3}));
}

// ---- the browser with names in step -------------------------------------------------

class LayerLgtSelect : public LayerLgt
{
protected:
    void SetUp() override
    {
        LayerLgt::SetUp();
        // Browse returns a reference to a replaceable function shared by all layers. The previous
        // one is saved because the replacement captures this fixture and must not outlive it.
        Saved = TLayerLgt::Browse();
        TLayerLgt::Browse() = [this](const IidaDataSourcePtr& Source, const TWizardFields& Wizards, void* Rec) {
            // Read before anything is searched, so it shows which device the browser was opened
            // on.
            Started = Source->GetTrueValue(Rec, u("InventoryNumber")).toString();
            Columns = Wizards.size();
            Filters.clear();
            for (const TidaFilter& f : Source->GetFilterList())
                Filters << f.Name + QLatin1Char('=') + f.Definition;
            // An empty Choose plays a user who cancels. The start, columns and filters are
            // recorded by then and can still be checked.
            if (Choose.isEmpty())
                return false;
            // The search below passes only an inventory number, so the index of that column has to
            // be active first.
            Source->SetActiveIndex(u("InventoryNumber"));
            // Writes the record found into Rec, which is how the choice gets back to Select.
            return Source->RecordFindF({Choose}, Rec, false);
        };
    }
    void TearDown() override
    {
        // Put back before the world is torn down, so no later test calls a function that refers to
        // this fixture.
        TLayerLgt::Browse() = Saved;
        LayerLgt::TearDown();
    }
    QString Stamp(const QString& Name)
    {
        TIdaError error;
        ILgtFilePtr file;
        TLgtFile::Open(Net.World.Session, TStreetNetWorld::Db, file, error, false);
        // A table that cannot be opened also gives an empty string, so an empty stamp alone does
        // not prove that the table was there.
        const QString value = file ? file->GetAppData(Name) : QString();
        if (file)
            file->Close();
        return value;
    }
    void WriteCadastre(const char* Name, const char* Info)
    {
        TIdaError error;
        const ICadFilePtr cad = TCadFile::Open(cadtables::AreaSession, TStreetNetWorld::Db, cadtables::CadasterTable,
                                               IdaTableChecks({ooCanCreate}), error);
        // Inside a helper this returns from the helper only; the calling test goes on, although it
        // is marked as failed.
        ASSERT_TRUE(cad) << IdaErrorToStr(error).toStdString();
        // The number 1234 is the cadastre the devices refer to, so this name is the one they have
        // to take over.
        ASSERT_TRUE(cad->Write({500, 1234, u(Name), 0}));
        // The Info text describes the state of the cadastral data. The layer keeps it as its stamp
        // and compares it the next time.
        cad->SetAppData(u("Info"), u(Info));
        cad->Close();
    }
    TLayerLgt::TBrowse Saved;
    QString Choose;
    // A start value no device has, so a browser that never ran can be told from one that started
    // on an empty record.
    QString Started = u("nic");
    QStringList Filters;
    qsizetype Columns = 0;
};

TEST_F(LayerLgtSelect, TheBrowserStartsAtTheDeviceAndReturnsTheChoice)
{
    LogIn();
    Choose = u("SZ-003");
    // Used both ways: it names the device to start on and receives the one chosen.
    QString number = u("SZ-002");
    EXPECT_TRUE(Lgt->Select(number, 0));
    EXPECT_EQ(Started, u("SZ-002"));
    EXPECT_EQ(number, u("SZ-003"));
    EXPECT_EQ(Columns, 14);
    // Type 0 sets no filter, while type 3 further down sets one.
    EXPECT_TRUE(Filters.isEmpty());
    // Streets came in step with the network.
    EXPECT_EQ(Lgt->GetData(1).StreetName, u("Husova"));
    // The stamp now equals the network's own information text, which marks the street names as up
    // to date.
    EXPECT_EQ(Stamp(TLayerLgt::StreetNetStamp), TStreetNetWorld::InfoText);
    std::shared_ptr<IGrfObject> obj;
    Choose = u("SZ-004");
    EXPECT_TRUE(Lgt->Browser(obj));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetNumber(), 4);
    Choose.clear();
    EXPECT_FALSE(Lgt->Select(number, 3));
    // Recorded as name, equals sign and definition: the filter is called DeviceType and its
    // definition is DeviceType=3.
    EXPECT_EQ(Filters, QStringList{u("DeviceType=DeviceType=3")});
}

TEST_F(LayerLgtSelect, CadastreNamesAreRenamedOnceAfterTheCadastralDataChanged)
{
    WriteCadastre("Dolní Město nad Řekou", "katastry 2026");
    // The cadastral table and the layer classes have to be in place before the login, so that the
    // cadastral layer exists when the browser asks for names.
    RegisterLayerCadClasses();
    LogIn(true);
    ASSERT_TRUE(Layers->GetCad());
    Choose = u("SZ-001");
    QString number;
    EXPECT_TRUE(Lgt->Select(number, 0));
    // Every device refers to cadastre 1234, so all four take the new name, not only the one
    // chosen.
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(Lgt->GetData(id).CadName, u("Dolní Město nad Řekou")) << id;
    EXPECT_EQ(Stamp(TLayerLgt::CadasterStamp), u("katastry 2026"));
    // With the same stamp the next browser renames nothing.
    TLightingRec changed = Lgt->GetData(2);
    // A name set by hand that differs from the cadastral data. It would be overwritten if the
    // renaming ran again, so finding it afterwards shows that an equal stamp skips the work.
    changed.CadName = u("Jinak");
    ASSERT_TRUE(Lgt->DataFile()->RecordWrite(changed));
    EXPECT_TRUE(Lgt->Select(number, 0));
    EXPECT_EQ(Lgt->GetData(2).CadName, u("Jinak"));
}

TEST_F(LayerLgtSelect, AnInterruptedRenameKeepsTheOldStamp)
{
    LogIn();
    class TStoppingStn : public TLayerStn
    {
    public:
        // Returns false without handing on a single street, as an interrupted reading would, and
        // notes the caption to count the attempts.
        bool ReadStreet(TProgressMode, const QString& Caption, const TRecReadProc&, const QString&) override
        {
            Captions << Caption;
            return false;
        }
        // Differs from the stored stamp, so the layer considers its street names out of date and
        // starts the renaming.
        QString DataFileInfo() override { return u("nová síť"); }
        QStringList Captions;
    };
    auto stopping = std::make_shared<TStoppingStn>();
    // Replaces the street layer after the login, so the lighting layer meets it at its next
    // browser.
    Layers->SetLayer(ltStn, stopping);
    QString number;
    EXPECT_FALSE(Lgt->Select(number, 0));
    EXPECT_EQ(stopping->Captions, QStringList{u("Aktualizace názvů ulic")});
    // No stamp is written after an interruption. That is what makes the second Select try again,
    // so the captions grow to two; a stamp written too early would leave old names in place for
    // good.
    EXPECT_EQ(Stamp(TLayerLgt::StreetNetStamp), QString());
    EXPECT_FALSE(Lgt->Select(number, 0));
    EXPECT_EQ(stopping->Captions.size(), 2);
}

TEST_F(LayerLgtSelect, AnUnopenableTableShowsTheOpenError)
{
    LogIn();
    // Deleted after the login, so it is the opening for the browser that fails.
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, LightingTableName));
    // Has to exist before Select, so that the message is collected while it lives.
    TShownMessages shown;
    QString number;
    EXPECT_FALSE(Lgt->Select(number, 0));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(LightingTableName)) << shown.Texts[0].toStdString();
    // Still the start value, so the browser was never opened.
    EXPECT_EQ(Started, u("nic"));
}

} // namespace
} // namespace layerlgttest
