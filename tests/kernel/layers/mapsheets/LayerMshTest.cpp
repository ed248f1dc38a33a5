// The map-sheet layer and its settings over a real MapSheets of four
// setices: the settings' defaults, keys, pages and display branch; the grid
// drawn on a recording window canvas by scale and view; the setice names;
// identification, search, names and objects rebuilt from identifiers; the
// search dialog through its seam; and the layer without its table.
#include "MapSheetsFixture.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapProjection.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/mapsheets/LayerMsh.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/MapObjects.h"
#include "support/CfgRegRecorder.h"
#include "support/ImageWindowCanvas.h"
#include "support/StandInGrfCache.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <ostream>

namespace layermshtest {

using namespace mapsheetstest;

// Origin of the setice Lhota in metres, Y first and then X. A setice spans 25000 m in Y and 20000
// m in X, so Lhota + (12500, 10000) below is its centre and (750000, 1080000) its far corner.
const TMapCoordF Lhota(725000, 1060000);

// Records each batch of lines with the pen in force and the identifier of
// the object bracket round it, and each string written.
class TGridCanvas : public karbo::test::TImageWindowCanvas
{
public:
    // One batch as it stood when drawn. The pen's values are copied, because the layer changes the
    // pen between scales and a kept pointer would show only the last one.
    struct TLinesCall
    {
        TGrfIdt Idt;
        // False for lines drawn outside a bracket. Idt would then still hold the identifier of the
        // bracket closed before, so it means something only together with this flag.
        bool InObject = false;
        TMCDashStyle Dash = dsSolid;
        uint32_t Color = 0;
        TMapSize Width;
        TLines Lines;
    };
    // Scale: map metres per paper metre; the image 400 x 400 pixels of a
    // millimetre each.
    TGridCanvas(QImage* Image, const TMapCoordF& Centre, double Scale) : TImageWindowCanvas(Image)
    {
        // At 25.4 dots per inch a pixel is one millimetre, so the 400 pixel image is 0.4 m of
        // paper. At a Scale of 30000 the view is 12000 m wide and high, centred on Centre and not
        // turned.
        Projection()->SetProjection(25.4, Centre, Scale, 0);
    }
    void ObjectBegin(TLayerType Layer, const QString&, const TGrfIdt& Idt, const TMapCoordF&) override
    {
        // Runs for each bracket on any drawing, so a test that uses this canvas also checks that
        // the map-sheet layer opens its brackets under its own type.
        EXPECT_EQ(Layer, ltMsh);
        FIdt = Idt;
        FIn = true;
    }
    // FIdt is left as it was; only the flag tells DrawLines that the bracket is closed.
    void ObjectEnd() override { FIn = false; }
    void DrawLines(const TLines& L) override
    {
        // The bracket's identifier and the pen are read here, at the moment of drawing, and the
        // batch is then passed on to the real drawing.
        Calls << TLinesCall{FIdt, FIn, Pen()->DashStyle(), Pen()->Color(), Pen()->Width(), L};
        TMapCanvasGdi::DrawLines(L);
    }
    void DrawString(const TMapCoordF& Pos, float, float, float, const QString& Text) override
    {
        // Written as "Y X text" in whole metres, so that a test can compare position and text in
        // one string. The text itself is not painted.
        Strings << QStringLiteral("%1 %2 %3").arg(Pos.Y, 0, 'f', 0).arg(Pos.X, 0, 'f', 0).arg(Text);
    }
    // The lines of constant X at X (metres).
    const TLinesCall* AtX(double X) const
    {
        // A line of constant X keeps its X in Number, in millimetres, with Specif zero; a line of
        // constant Y keeps its Y in Specif. X = 1060000 is looked up as 1060000000, which still
        // fits 32 bits. The first match is returned, and the pointer holds only until the next
        // batch is added to Calls.
        for (const TLinesCall& c : Calls)
            if (c.Idt.Specif == 0 && c.Idt.Number == int32_t(std::llround(X * 1000)))
                return &c;
        return nullptr;
    }
    QList<TLinesCall> Calls;
    QStringList Strings;

private:
    TGrfIdt FIdt;
    bool FIn = false;
};

// Fixture with a layer manager on the map, but no layer yet: a test first writes the table it
// wants, or none, and then calls LogIn.
class LayerMshTest : public MapSheetsTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the map used below belongs to it. The classes are
        // registered before any layer is made, because the manager builds the map-sheet layer from
        // its registered class.
        MapSheetsTest::SetUp();
        RegisterGrfObjectClasses();
        InstallPileAttrServices();
        RegisterLayerMshClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        // The search seam is static and would outlive the test, so a lambda left by one test would
        // answer the next one's search.
        TLayerMSH::SelectSheet = nullptr;
        // The layers go before the class and the services they were built on, and the base fixture
        // goes last, the reverse of SetUp.
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        RegisterLayerClass(ltMsh, nullptr);
        PileAttrServices.reset();
        MapSheetsTest::TearDown();
    }
    // The layer the manager creates and activates, its settings loaded
    // from Store.
    std::shared_ptr<TLayerMSH> LogIn()
    {
        // Only the map-sheet layer is asked for, so the manager holds no other layer to draw or to
        // be found.
        TLayerSet layers;
        layers.Include(ltMsh);
        Layers->CreateLayers(layers, nullptr);
        Layers->InitLayers();
        const auto msh = std::dynamic_pointer_cast<TLayerMSH>(Layers->GetMsh());
        // The settings are loaded after the layer has been initialised. With nothing saved in
        // Store they come out as the defaults. A null result means that the manager made no layer,
        // or one of another class, and each test asserts on it before going on.
        if (msh)
            Cfg()->LoadConfiguration(Store, Section);
        return msh;
    }
    std::shared_ptr<TLayerMshCfg> Cfg() const
    {
        // Looked up anew at each call, so it gives the settings of the layer the manager holds at
        // that time, or null before LogIn.
        const auto msh = Layers->GetMsh();
        return msh ? std::dynamic_pointer_cast<TLayerMshCfg>(msh->Cfg()) : nullptr;
    }
    void AllScales()
    {
        // Turns on the six scales in every window. The switches of the whole layer are left alone;
        // they are on by default.
        for (int s = 0; s < MapSheetScaleCount; ++s)
            for (TWinID w = 0; w < WinIDCount; ++w) {
                Cfg()->SetScaleDraw(w, TMapSheetScale(s), true);
                Cfg()->SetScaleIdent(w, TMapSheetScale(s), true);
            }
    }
    // The paper scale at which 10 points cover Metres of the map.
    static double ScaleFor10Points(double Metres) { return Metres / (10 * 0.0254 / 72); }

    static inline const QString Section = QStringLiteral("Layers\\MSH");
    std::shared_ptr<TLayerMgr> Layers;
    // Each test gets its own fixture object, so the store starts empty and nothing saved by one
    // test reaches another.
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
    // The pixels are never looked at; the tests judge the recorded calls. The size matters, as it
    // fixes how much of the map is in view.
    QImage Image{400, 400, QImage::Format_ARGB32};
};

// ---- settings ------------------------------------------------------------------------

TEST_F(LayerMshTest, WithoutKeysTheSeticesAndFiveThousandsAreDrawnAndIdentifiedWithoutNames)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    ASSERT_TRUE(LogIn());
    const auto cfg = Cfg();
    ASSERT_TRUE(cfg);
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w));
        EXPECT_TRUE(cfg->GetIdent(w));
        EXPECT_FALSE(cfg->GetCentLabelDraw(w));
        // The scales are numbered from the coarsest, 0 for 1:50000, to the finest, 5 for 1:250, so
        // s <= ss5000 picks the first two.
        for (int s = 0; s < MapSheetScaleCount; ++s) {
            EXPECT_EQ(cfg->GetScaleDraw(w, TMapSheetScale(s)), s <= ss5000) << s;
            EXPECT_EQ(cfg->GetScaleIdent(w, TMapSheetScale(s)), s <= ss5000) << s;
        }
    }
    // Indexed by scale. Two neighbouring scales share a colour and differ in the dash: 1:50000 is
    // solid and 1:5000 dashed, both in colour 9.
    const TMCDashStyle dashes[] = {dsSolid, dsDash, dsSolid, dsDash, dsSolid, dsDash};
    const TPaletteColor colours[] = {9, 9, 12, 12, 14, 14};
    for (int s = 0; s < MapSheetScaleCount; ++s) {
        const TPileAttr a = cfg->GetDisplay(TMapSheetScale(s));
        EXPECT_EQ(a.LineStyle, dashes[s]) << s;
        EXPECT_EQ(a.LineColor, colours[s]) << s;
        EXPECT_EQ(a.LineWidth, (TMapSize{0.6, muPoint})) << s;
        EXPECT_EQ(a.LineOpacity, 255) << s;
        EXPECT_FALSE(a.FillingUse) << s;
    }
    const TTextCfg label = cfg->DisplayCentLabel()->GetDisplay();
    EXPECT_EQ(label.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(label.Height, (TMapSize{100, muDynamic}));
    EXPECT_EQ(label.Color, 9);
    EXPECT_EQ(label.Justification.Horz, jhCenter);
    EXPECT_EQ(label.Justification.Vert, jvCenter);
}

TEST_F(LayerMshTest, TheSettingsTravelThroughTheirKeys)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    ASSERT_TRUE(LogIn());
    auto cfg = Cfg();
    // Each value differs from its default and most are set in one window only, so the checks on
    // the copy can tell a value that was loaded from a default, and one window from its neighbour.
    cfg->SetScaleDraw(2, ss250, true);
    cfg->SetScaleIdent(1, ss5000, false);
    cfg->SetCentLabelDraw(3, true);
    cfg->SetDraw(0, false);
    cfg->SetScaleRange({500, 100000});
    cfg->SaveConfiguration(Store, Section);
    for (const char* key : {"ScaleRange", "RenderQuality", "Draw", "Ident", "Draw1:50000", "Ident1:50000",
                            "Draw1:5000", "Ident1:5000", "Draw1:2000", "Ident1:2000", "Draw1:1000", "Ident1:1000",
                            "Draw1:500", "Ident1:500", "Draw1:250", "Ident1:250", "DrawCentLabel"})
        EXPECT_TRUE(Store->KeyExists(Section, QString::fromUtf8(key))) << key;
    // One style for each of the six scales, numbered from 0, so Style5 is the last and a Style6
    // would mean a scale too many.
    EXPECT_TRUE(Store->KeyExists(Section + QStringLiteral("\\Display"), QStringLiteral("Style0")));
    EXPECT_TRUE(Store->KeyExists(Section + QStringLiteral("\\Display"), QStringLiteral("Style5")));
    EXPECT_FALSE(Store->KeyExists(Section + QStringLiteral("\\Display"), QStringLiteral("Style6")));

    // A separate settings object that shares nothing with the first but Store, so whatever it
    // knows has come through the keys.
    const auto copy = TLayerMshCfg::Create();
    copy->LoadConfiguration(Store, Section);
    EXPECT_TRUE(copy->GetScaleDraw(2, ss250));
    EXPECT_FALSE(copy->GetScaleDraw(1, ss250));
    EXPECT_FALSE(copy->GetScaleIdent(1, ss5000));
    EXPECT_TRUE(copy->GetScaleIdent(2, ss5000));
    EXPECT_TRUE(copy->GetCentLabelDraw(3));
    EXPECT_FALSE(copy->GetCentLabelDraw(2));
    EXPECT_FALSE(copy->GetDraw(0));
    EXPECT_EQ(copy->GetScaleRange(), (TMapScaleRange{500, 100000}));
    // The line attributes were not changed, so this checks that saving and loading leaves them as
    // they were.
    EXPECT_EQ(copy->GetDisplay(ss1000), cfg->GetDisplay(ss1000));
}

TEST_F(LayerMshTest, ThreePagesWithTheirRows)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    ASSERT_TRUE(LogIn());
    // The recorder stands in for the settings dialog: it keeps the pages that are registered, and
    // a page's rows are made only when its OnActivate is called.
    auto reg = std::make_shared<TCfgRegRecorder>();
    Cfg()->RegisterConfiguration(reg, Section, QStringLiteral("Mapové vrstvy\\Mapové listy"));
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].Caption, QStringLiteral("Mapové listy"));
    EXPECT_EQ(frames[1].Section, Section + QStringLiteral("\\Display"));
    EXPECT_EQ(frames[1].Description, QStringLiteral("Mapové vrstvy\\Mapové listy\\Atributy listů"));
    EXPECT_EQ(frames[1].Caption, QStringLiteral("Atributy mapových listů"));
    EXPECT_EQ(frames[1].FrameType, cftAttrList);
    EXPECT_EQ(frames[2].Section, Section + QStringLiteral("\\CentLabelDisplay"));
    EXPECT_EQ(frames[2].Caption, QStringLiteral("Atributy popisky"));

    TCfgRecordingFrame page;
    frames[0].OnActivate(page);
    // The switches stand in pairs, drawing in column 0 and identification in column 1, so up to
    // row 6 a line's index is 2 * row + column: 3,1 is index 7. The setice names in row 7 have no
    // identification beside them.
    ASSERT_EQ(page.Lines.size(), 17);
    EXPECT_EQ(page.Lines[0], QStringLiteral("WindowCheck 0,0 | Draw | Kreslení |  | true"));
    EXPECT_EQ(page.Lines[2], QStringLiteral("WindowCheck 1,0 | Draw1:50000 | Kreslení 1:50000 (setice) |  | true"));
    EXPECT_EQ(page.Lines[7], QStringLiteral("WindowCheck 3,1 | Ident1:2000 | Identifikace 1:2000 |  | false"));
    EXPECT_EQ(page.Lines[14], QStringLiteral("WindowCheck 7,0 | DrawCentLabel | Kreslení názvů setic |  | false"));
    EXPECT_TRUE(page.Lines[16].startsWith(QStringLiteral("Combo 9,0 | RenderQuality | Kvalita kresby |  | "
                                                         "společná/standardní/vysoká | w80")))
        << page.Lines[16].toStdString();
}

TEST_F(LayerMshTest, TheLineListOffersTheScalesAndRestoresTheirDefaults)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    TCfgRecordingAttrList page;
    Cfg()->ConfigurationDisplayActivated(page);
    EXPECT_EQ(page.Items, (QStringList{"0=1:50000 (setice)", "1=1:5000", "2=1:2000", "3=1:1000", "4=1:500",
                                       "5=1:250"}));
    EXPECT_EQ(page.Types, TPileTypes{ptDraw});
    // The layer's own built-in palette.
    EXPECT_EQ(page.Palette.size(), 120);
    // The name passed in does not matter: the layer gives the same built-in palette for "any" as
    // the page was given.
    EXPECT_EQ(page.Palette, layer->DrawPalette(QStringLiteral("any")));
    ASSERT_TRUE(page.OnDefault);
    const TMCDashStyle dashes[] = {dsSolid, dsDash, dsSolid, dsDash, dsSolid, dsDash};
    const TPaletteColor colours[] = {9, 9, 12, 12, 14, 14};
    for (int32_t s = 0; s < MapSheetScaleCount; ++s) {
        TPileAttr a;
        // A colour that is no scale's default, so the check on it passes only if OnDefault really
        // writes the attribute.
        a.LineColor = 77;
        page.OnDefault(s, a);
        EXPECT_EQ(a.LineStyle, dashes[s]) << s;
        EXPECT_EQ(a.LineColor, colours[s]) << s;
        EXPECT_EQ(a.LineWidth, (TMapSize{0.6, muPoint})) << s;
    }
}

// The items of a display branch: name, tag, text and its switches.
QStringList Branch(const IldItemPtr& Item)
{
    QStringList lines;
    for (int i = 0; i < Item->ItemCount(); ++i) {
        const IldItemPtr c = Item->Items(i);
        lines << QStringLiteral("%1/%2/%3/%4%5").arg(c->Name(), c->Tag().toString(), c->Text(),
                                                    c->DrawVisible() ? "D" : "-", c->IdentVisible() ? "I" : "-");
    }
    return lines;
}

TEST_F(LayerMshTest, TheDisplayBranchOfTheScalesAndTheNames)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    ASSERT_TRUE(LogIn());
    const IldItemPtr root = TldItem::CreateRoot();
    // WDADefine adds the layer's branch under the root it is given, so the layer is the root's
    // only child.
    Cfg()->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr layer = root->Items(0);
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer"));
    EXPECT_EQ(layer->Tag().toString(), QStringLiteral("MSH"));
    EXPECT_EQ(layer->Text(), QStringLiteral("Mapové listy"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    // The finest scale comes first, the reverse of the scale numbers, and the tag carries the
    // number: item 0 is 1:250 with tag 5. The names have no tag and can only be drawn.
    EXPECT_EQ(Branch(layer), (QStringList{"Scale/5/1:250/DI", "Scale/4/1:500/DI", "Scale/3/1:1000/DI",
                                          "Scale/2/1:2000/DI", "Scale/1/1:5000/DI", "Scale/0/1:50000 (setice)/DI",
                                          "CentLabel//Popiska setice/D-"}));
    // The names switched on in window 2 through the branch, then off.
    const IldItemPtr names = layer->Items(6);
    // The value is written through the branch and read back from the settings, which shows that
    // the branch keeps no copy of its own.
    Cfg()->WDASaveValue(atDraw, names, 2, true);
    EXPECT_TRUE(Cfg()->GetCentLabelDraw(2));
    EXPECT_TRUE(Cfg()->WDALoadValue(atDraw, names, 2));
    Cfg()->WDASaveValue(atDraw, names, 2, false);
    EXPECT_FALSE(Cfg()->GetCentLabelDraw(2));
    // Their identification cannot be switched.
    Cfg()->WDASaveValue(atIdent, names, 1, true);
    EXPECT_FALSE(Cfg()->WDALoadValue(atIdent, names, 1));
    // Item 0 is the 1:250 scale. Window 0 is checked as well, because the switch must change only
    // the window it is given.
    Cfg()->WDASaveValue(atDraw, layer->Items(0), 1, true);
    EXPECT_TRUE(Cfg()->GetScaleDraw(1, ss250));
    EXPECT_FALSE(Cfg()->GetScaleDraw(0, ss250));
}

TEST_F(LayerMshTest, WithoutTheTableTheBranchSaysSoAndTheLayerReadsNothing)
{
    // No table has been written. The layer is still created, so a map without setices opens
    // normally.
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->ExistsCentFile());
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    ASSERT_EQ(root->Items(0)->ItemCount(), 1);
    const IldItemPtr missing = root->Items(0)->Items(0);
    // The missing file takes the place of all seven items, so there is no switch to set for a grid
    // that cannot be drawn.
    EXPECT_EQ(missing->Text(), QStringLiteral("MapSheets: soubor nenalezen"));
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
    TGridCanvas canvas(&Image, Lhota + TMapCoordF(12500, 10000), ScaleFor10Points(2500));
    // Nothing to draw or find, and no report line at every drawing.
    EXPECT_EQ(layer->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_TRUE(canvas.Calls.isEmpty());
    TMapObjects found;
    // Without a table the result is lrOK with nothing found. A table that is there but cannot be
    // opened gives lrError instead, as the next test shows.
    EXPECT_EQ(layer->Ident(0, canvas, {Lhota, Lhota + TMapCoordF(1, 1), 0}, found), lrOK);
    EXPECT_EQ(found.GetCount(), 0);
    // The attached table cannot open: no name to give.
    EXPECT_EQ(layer->CentName(Lhota, QStringLiteral("?")), QStringLiteral("soubor neotevřen"));
}

// A paint service whose drawing report the test reads.
class TReportPaint : public IPaintMgr
{
public:
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
};

TEST_F(LayerMshTest, ATableThatCannotBeReadIsReportedWhenPaintingAndIdentifyingOnly)
{
    // A MapSheets of another kind of table: there, but refused at opening.
    TidaTableInfo info = TMSHFile::TableInfo(World.App.AppOwner, World.App.AppName);
    // Only the file type is wrong; the name, fields and indices are those of the real table. The
    // table therefore exists for the layer but is refused when opened as a setice table.
    info.FileType = ftDigInfo;
    TIdaError error;
    const auto other = TIdaFile::Open<TIdaFile>(World.Ida->GetSession(World.Session), MshDb, TMSHFile::TableName,
                                                QString(), TMSHFile::Fields(), TMSHFile::Indices(), info,
                                                TidaTableOpenOptions{ooCanCreate}, error);
    ASSERT_TRUE(other) << IdaErrorToStr(error).toStdString();
    // Closed before the layer logs in, so that the refusal comes from the type and not from a
    // table still held open.
    other->Close();
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // Existence is judged without opening, so it is true even for this table. That is what
    // separates this case from the missing table.
    ASSERT_TRUE(layer->ExistsCentFile());
    const auto paint = std::make_shared<TReportPaint>();
    Map->SetPaint(paint);
    TGridCanvas canvas(&Image, Lhota + TMapCoordF(12500, 10000), 30000);
    // Printing and preview return the error but add no message. Only painting in a window and
    // identification report, so the count goes from 0 to 1 and then to 2.
    EXPECT_EQ(layer->Draw(twPrint, 0, canvas), lrError);
    EXPECT_EQ(layer->Draw(twPreview, 0, canvas), lrError);
    EXPECT_EQ(paint->Report->MessagesCount(), 0);
    EXPECT_EQ(layer->Draw(twPaint, 0, canvas), lrError);
    ASSERT_EQ(paint->Report->MessagesCount(), 1);
    TMapObjects found;
    EXPECT_EQ(layer->Ident(0, canvas, {Lhota, Lhota + TMapCoordF(1, 1), 0}, found), lrError);
    ASSERT_EQ(paint->Report->MessagesCount(), 2);
    const QStringList rows = paint->Report->Rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("MapSheets: "))) << rows.join(u'|').toStdString();
    // Something must follow the table's name, so a row with an empty reason would fail.
    EXPECT_GT(rows.last().size(), QStringLiteral("MapSheets: ").size());
    EXPECT_TRUE(canvas.Calls.isEmpty());
}

// ---- the grid ------------------------------------------------------------------------

TEST_F(LayerMshTest, WhereAFiveThousandSheetIsEightPointsOnlyTheSeticeBordersAreDrawn)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // A 1:5000 sheet is 2500 m by 2000 m. With 2500 m as 10 points the shorter side is 2000 / 2500
    // * 10 = 8 points, too small for its grid although the scale is switched on.
    TGridCanvas canvas(&Image, Lhota + TMapCoordF(12500, 10000), ScaleFor10Points(2500));
    ASSERT_EQ(layer->Draw(twPaint, 0, canvas), lrOK);
    ASSERT_FALSE(canvas.Calls.isEmpty());
    for (const auto& c : canvas.Calls) {
        EXPECT_TRUE(c.InObject);
        EXPECT_EQ(c.Idt.Kind, 2);
        // The level of a line is its scale number plus one, so 1 is 1:50000.
        EXPECT_EQ(c.Idt.Level, 1);
        // k = 0 or 160 of some setice: whole setice extents.
        const int64_t mm = c.Idt.Specif != 0 ? c.Idt.Specif : c.Idt.Number;
        // In millimetres a setice is 25000000 by 20000000. The middle line Y = 737500 would leave
        // 12500000 and fail.
        EXPECT_EQ(mm % (c.Idt.Specif != 0 ? 25000000 : 20000000), 0) << mm;
    }
    EXPECT_TRUE(canvas.AtX(1060000));
    EXPECT_TRUE(canvas.AtX(1080000));
    // 2000 m from the origin is the first border between 1:5000 sheets, which is not a setice
    // border.
    EXPECT_FALSE(canvas.AtX(1062000));
    EXPECT_TRUE(canvas.Strings.isEmpty());
}

TEST_F(LayerMshTest, WithEveryScaleTheCoarsestScaleOfALineDrawsIt)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    AllScales();
    // At 1:30000 the 125 m side of a 1:250 sheet is about 4.2 mm, or 11.8 points, so even the
    // finest grid is large enough to draw. The view runs from X = 1059500 to 1071500 and takes in
    // all five lines looked up below.
    TGridCanvas canvas(&Image, Lhota + TMapCoordF(12500, 5500), 30000);
    ASSERT_EQ(layer->Draw(twPaint, 0, canvas), lrOK);
    const TPalette palette = layer->DrawPalette(QString());
    struct TLine
    {
        // Counted in sides of a 1:250 sheet, 125 m in X. The other scales have sides of 2, 4, 8
        // and 16 such units, so a line belongs to the coarsest scale whose side divides K.
        double K;
        TMapSheetScale Scale;
    };
    // 80 is 5 * 16 and so a 1:5000 border, although 8, 4, 2 and 1 divide it too. 8 is not a
    // multiple of 16 and falls to 1:2000, and 1 is left to 1:250.
    for (const TLine& l : {TLine{80, ss5000}, TLine{8, ss2000}, TLine{1, ss250}, TLine{2, ss500}, TLine{4, ss1000}}) {
        const auto* c = canvas.AtX(Lhota.X + l.K * 125);
        ASSERT_TRUE(c) << l.K;
        const TPileAttr a = Cfg()->GetDisplay(l.Scale);
        EXPECT_EQ(c->Idt.Level, l.Scale + 1) << l.K;
        EXPECT_EQ(c->Dash, a.LineStyle) << l.K;
        // The index is turned into a colour with the layer's own palette and the same canvas, as
        // the pen holds the final colour and not the index.
        EXPECT_EQ(c->Color, PaletteIndexToColor(canvas, palette, a.LineColor, a.LineOpacity)) << l.K;
        EXPECT_EQ(c->Width, a.LineWidth) << l.K;
        // Clipped to the view.
        const TMapRectF view = canvas.Projection()->BoundingRect();
        // A line of constant X runs along Y, so its ends show the clipping in Y. The small
        // tolerance allows for rounding.
        for (const TDynCoordFArray& line : c->Lines)
            for (const TMapCoordF& p : line) {
                EXPECT_GE(p.Y, view.P1.Y - 1e-6);
                EXPECT_LE(p.Y, view.P2.Y + 1e-6);
            }
    }
    // A line of constant Y carries its Y in Specif.
    bool constantY = false;
    // Y = 725000 + 80 * 156.25 = 737500 m, which is 737500000 in Specif. Level 2 is 1:5000, as for
    // the line of constant X with the same K.
    for (const auto& c : canvas.Calls)
        constantY = constantY || (c.Idt.Specif == int32_t((Lhota.Y + 80 * 156.25) * 1000) && c.Idt.Level == 2);
    EXPECT_TRUE(constantY);
}

TEST_F(LayerMshTest, TheSeticeNamesAtTheirCentresOnlyWhenSwitchedOn)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // Twice the scale of the grid test makes the view about 567 km wide, from Y = 466535 on. At
    // the single scale it would begin near 608268 and miss Dolní Ves, which ends at 525000.
    TGridCanvas canvas(&Image, Lhota + TMapCoordF(25000, 20000), ScaleFor10Points(2500) * 2);
    layer->Draw(twPaint, 1, canvas);
    EXPECT_TRUE(canvas.Strings.isEmpty());
    Cfg()->SetCentLabelDraw(1, true);
    layer->Draw(twPaint, 1, canvas);
    // Sorted, so the test does not depend on the order in which the setices are visited. Each
    // position is the origin plus (12500, 10000), so Lhota is named at 737500, 1070000.
    canvas.Strings.sort();
    EXPECT_EQ(canvas.Strings, (QStringList{"512500 1210000 Dolní Ves", "737500 1070000 Lhota",
                                           "737500 1090000 Rovné", QString::fromUtf8("762500 1070000 Zábřeh")}));
}

TEST_F(LayerMshTest, OffInTheWindowOrOutOfItsScalesTheLayerDrawsAndFindsNothing)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    TGridCanvas canvas(&Image, Lhota + TMapCoordF(12500, 10000), 30000);
    // The scales stay enabled and the view lies over Lhota, so only the switches of the whole
    // layer can keep it from drawing and finding.
    Cfg()->SetDraw(0, false);
    Cfg()->SetIdent(0, false);
    TMapObjects found;
    EXPECT_EQ(layer->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_EQ(layer->Ident(0, canvas, {Lhota + TMapCoordF(10, 10), Lhota + TMapCoordF(20, 20), 0}, found), lrOK);
    EXPECT_TRUE(canvas.Calls.isEmpty());
    EXPECT_EQ(found.GetCount(), 0);
    Cfg()->SetDraw(0, true);
    // Drawing is on again, but 1:30000 lies outside 1:100 to 1:1000, so now the range alone stops
    // it.
    Cfg()->SetScaleRange({100, 1000});
    EXPECT_EQ(layer->Draw(twPaint, 0, canvas), lrOK);
    EXPECT_TRUE(canvas.Calls.isEmpty());
}

TEST_F(LayerMshTest, ThePreviewDrawsTheFiveThousandSheetsOfEachSetice)
{
    // A single setice, so the count below is that of one setice: 10 by 10 sheets of 2500 m by 2000
    // m.
    ASSERT_TRUE(WriteSetices({{"Lhota", 725, 1060}}));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // Objects draw only under the services of a drawing program.
    Map->SetPaint(std::make_shared<IPaintMgr>());
    Map->SetGRFCache(std::make_shared<TStandInGrfCache>());
    class TPreviewCanvas : public TGridCanvas
    {
    public:
        using TGridCanvas::TGridCanvas;
        void FillPolygon(const TDynCoordFArray& Ring) override
        {
            ++Fills;
            TMapCanvasGdi::FillPolygon(Ring);
        }
        void DrawPolygon(const TDynCoordFArray& Ring) override
        {
            ++Outlines;
            TMapCanvasGdi::DrawPolygon(Ring);
        }
        // Each sheet must be filled once and outlined once, so both counts are 100. At 1:100000
        // the view is 40 km wide and holds the whole setice.
        int Fills = 0, Outlines = 0;
    } canvas(&Image, Lhota + TMapCoordF(12500, 10000), 100000);
    EXPECT_EQ(layer->Preview(canvas), lrOK);
    EXPECT_EQ(canvas.Fills, 100);
    EXPECT_EQ(canvas.Outlines, 100);
}

// ---- sheets as objects ----------------------------------------------------------------

QStringList Names(TLayerMSH& Layer, const TMapObjects& Objects)
{
    // The order of the objects is kept, because the order in which sheets are found is part of
    // what the tests check.
    QStringList names;
    for (int i = 0; i < Objects.GetCount(); ++i)
        names << Layer.ObjectName(*Objects.GetObject(i));
    return names;
}

TEST_F(LayerMshTest, AClickFindsTheSheetsOfTheEnabledScalesFinestFirst)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    TGridCanvas canvas(&Image, TMapCoordF(731300, 1067700), 30000);
    // Two metres square around the point, well inside one sheet of each scale, so every enabled
    // scale gives exactly one object.
    const TMapRectF click{{731299, 1067699}, {731301, 1067701}, 0};
    TMapObjects found;
    ASSERT_EQ(layer->Ident(0, canvas, click, found), lrOK);
    // With the default settings only the two coarsest scales can be identified, even though the
    // click also lies in finer sheets.
    EXPECT_EQ(Names(*layer, found), (QStringList{"1:5000 Lhota 2-3", "1:50000 (setice) Lhota"}));
    AllScales();
    TMapObjects all;
    ASSERT_EQ(layer->Ident(0, canvas, click, all), lrOK);
    EXPECT_EQ(Names(*layer, all),
              (QStringList{"1:250 Lhota 2-3/3424", "1:500 Lhota 2-3/342", "1:1000 Lhota 2-3/34",
                           "1:2000 Lhota 2-3/3", "1:5000 Lhota 2-3", "1:50000 (setice) Lhota"}));
    const auto first = std::dynamic_pointer_cast<TObjMapSheet>(all.GetObject(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetIdt(), TGrfIdt::Make(3, 6, 0, 646152953));
    EXPECT_FALSE(first->GetLabelDraw());
    // The click lies 6300 m and 7700 m from the origin. In sheets of 156.25 m by 125 m that is 40
    // whole sides in Y and 61 in X, so the corner is 725000 + 6250 and 1060000 + 7625.
    EXPECT_EQ(first->GetMapRect().P1, TMapCoordF(731250, 1067625));
}

TEST_F(LayerMshTest, FindingLhGivesTheWholeSeticeLhota)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    TMapObjects found;
    // Only the beginning of the name is given. No other of the four setices begins with it, so
    // there is one object.
    ASSERT_EQ(layer->FindText(QStringLiteral("Lh"), found), lrOK);
    ASSERT_EQ(found.GetCount(), 1);
    const auto sheet = std::dynamic_pointer_cast<TObjMapSheet>(found.GetObject(0));
    ASSERT_TRUE(sheet);
    // A setice found by name comes as its own 1:50000 sheet, number 0, and not as the finer sheets
    // inside it.
    EXPECT_EQ(sheet->GetMapSheet(), (TMapSheetRec{ss50000, QStringLiteral("Lhota"), 0}));
    EXPECT_EQ(sheet->GetMapRect().P2, TMapCoordF(750000, 1080000));
}

TEST_F(LayerMshTest, NamesAndObjectsFromIdentifiers)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // The name passed in is empty, so the setice's name is looked up in the table from the origin
    // held in the identifier.
    EXPECT_EQ(layer->ObjectName(QString(), MapSheetKey(Lhota, ss5000, 23)), QStringLiteral("1:5000 Lhota 2-3"));
    // A 1:250 sheet beyond the 32-bit key.
    EXPECT_EQ(layer->ObjectName(QString(), MapSheetKey(Lhota, ss250, 25599)),
              QStringLiteral("1:250 ") + MapSheetName(QStringLiteral("Lhota"), ss250, 25599));
    // The third argument is the distance from the setice's origin in metres, and false means a
    // line of constant Y. 725000 + 12500 gives 737500000 millimetres.
    const TGrfIdt line = TLayerMSH::GridLineIdt(ss5000, false, 80 * 156.25, Lhota);
    EXPECT_EQ(line, TGrfIdt::Make(2, 2, 737500000, 0));
    EXPECT_EQ(layer->ObjectName(QString(), line), QStringLiteral("1:5000 Y: 737 500"));
    // Metres with their decimals, as the user's number format writes them.
    EXPECT_EQ(layer->ObjectName(QString(), TGrfIdt::Make(2, 6, 731406250, 0)),
              QStringLiteral("1:250 Y: ") + FloatToStrGrouped(3, false, 731406.25));
    EXPECT_TRUE(FloatToStrGrouped(3, false, 731406.25).startsWith(QStringLiteral("731 406")));
    EXPECT_EQ(layer->ObjectName(QString(), TLayerMSH::GridLineIdt(ss2000, true, 8 * 125, Lhota)),
              QStringLiteral("1:2000 X: 1 061 000"));
    // Kind 2 is a grid line and kind 3 a sheet. Any other kind has no name here, even with a level
    // that exists.
    EXPECT_EQ(layer->ObjectName(QString(), TGrfIdt::Make(5, 2, 0, 2312953)), QString());
    // A setice missing from the table: the name begins with the blank.
    const TGrfIdt lost = MapSheetKey(TMapCoordF(1000000, 1000000), ss5000, 23);
    const std::shared_ptr<IGrfObject> obj = layer->GetObject(lost);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetLabelText(0), QStringLiteral(" 2-3"));
    EXPECT_EQ(obj->GetIdt(), lost);
}

struct TIdentCase
{
    // The name of the case, used both in the test's name and when the parameter is printed.
    const char* Name;
    bool Layer;
    bool Scale;
    bool Expected;
};
// GoogleTest finds this by its name and signature in the namespace of the type. Without it a
// failure would print the bytes of the structure.
void PrintTo(const TIdentCase& C, std::ostream* os)
{
    *os << C.Name;
}

class LayerMshIsIdent : public LayerMshTest, public testing::WithParamInterface<TIdentCase>
{
};

TEST_P(LayerMshIsIdent, FollowsTheLayerAndScaleSwitches)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // Both switches are set in window 1, the one asked about. The 1:1000 scale is off by default,
    // so it has to be set even for the cases that expect true.
    Cfg()->SetIdent(1, GetParam().Layer);
    Cfg()->SetScaleIdent(1, ss1000, GetParam().Scale);
    TSnapInfo info;
    info.Layer = ltMsh;
    info.Idt = MapSheetKey(Lhota, ss1000, 415);
    EXPECT_EQ(layer->IsIdent(1, info), GetParam().Expected);
}

// All four combinations, of which only both switches on allows identification. The names become
// part of the test names, so they must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(Switches, LayerMshIsIdent,
                         testing::Values(TIdentCase{"BothOn", true, true, true},
                                         TIdentCase{"LayerOff", false, true, false},
                                         TIdentCase{"ScaleOff", true, false, false},
                                         TIdentCase{"BothOff", false, false, false}),
                         [](const testing::TestParamInfo<TIdentCase>& I) { return std::string(I.param.Name); });

TEST_F(LayerMshTest, TheSearchGivesTheChosenSheetAtItsSetice)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    // Takes the place of the search dialog. It fills in the sheet and returns true for a choice or
    // false for a cancelled search, so no window opens.
    TLayerMSH::SelectSheet = [](TMapSheetRec& Rec) {
        Rec = TMapSheetRec{ss2000, QStringLiteral("Rovné"), 107};
        return true;
    };
    std::shared_ptr<IGrfObject> obj;
    ASSERT_TRUE(layer->Browser(obj));
    const auto sheet = std::dynamic_pointer_cast<TObjMapSheet>(obj);
    ASSERT_TRUE(sheet);
    // A 1:2000 setice has 20 by 20 sheets of 1250 m by 1000 m, numbered along X first: 107 = 5 *
    // 20 + 7, so the corner is 5 * 1250 = 6250 and 7 * 1000 = 7000 from the origin of Rovné.
    EXPECT_EQ(sheet->GetMapRect().P1, TMapCoordF(725000 + 6250, 1080000 + 7000));
    EXPECT_EQ(sheet->GetLabelText(0), QStringLiteral("Rovné 2-3/3"));
    TLayerMSH::SelectSheet = [](TMapSheetRec&) { return false; };
    EXPECT_FALSE(layer->Browser(obj));
    // obj still held the sheet of the first search, so this shows that a cancelled search clears
    // it and leaves no old result behind.
    EXPECT_FALSE(obj);
}

TEST_F(LayerMshTest, TheFrameShowsTheSheet)
{
    ASSERT_TRUE(WriteSetices(FourSetices));
    const auto layer = LogIn();
    ASSERT_TRUE(layer);
    TMSHIdentFrame frame;
    // The object is built directly from origin, scale, name and number, so the frame is tested
    // without a click or a search.
    frame.Update(layer->MapSheetObject(Lhota, ss5000, QStringLiteral("Lhota"), 23));
    EXPECT_EQ(frame.HeadPnl->text(), QStringLiteral("Mapové listy"));
    EXPECT_EQ(frame.edtName->text(), QStringLiteral("Lhota 2-3"));
    EXPECT_EQ(frame.edtScale->text(), QStringLiteral("1:5000"));
    EXPECT_EQ(frame.memRect->toPlainText(), FormatRect(MapSheetRect(Lhota, ss5000, 23), cfJTSKcm));
    // The expected text above comes from the same routines, so two empty strings would match; this
    // rules that out.
    EXPECT_FALSE(frame.memRect->toPlainText().isEmpty());
}

} // namespace layermshtest
