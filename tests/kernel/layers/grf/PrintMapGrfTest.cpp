// The map of an offscreen map window over real graphic files (a line, an
// area and a text in stores of the embedded engine) printed by the print
// manager: onto a PDF page at 300 dpi, read back with the poppler tools, and
// onto an image whose pixels show where the projection puts the objects.
#include "LayerGrfDrawFixture.h"
#include "kernel/objects/ObjText.h"
#include "kernel/print/PrintMgr.h"
#include "support/PdfTools.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace printmapgrftest {

using namespace grftest;

namespace {

const QString TextContent = QStringLiteral("Nádražní");

// The registry's windows as the print manager asks for them: the one window
// offscreen, active.
class TWindows : public IMapWindows
{
public:
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Active : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    IMapWindowPtr Active;
};

class TGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
};

class PrintMapGrf : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        if (HasFatalFailure())
            return;
        auto text = NewMapObject<TObjText>();
        text->SetIdt(TGrfIdt::Make(4, 1, 0, 4));
        text->SetOrigin(TMapCoordF(1000, 1040));
        text->SetHeight(TMapSize{10, muMeter});
        text->SetText(TextContent);
        text->SetFillingColor(LineColor);
        MakeFile(u("TEXTS"), {text});
        AttachAll({u("ROADS"), u("TEXTS")});
        Mgr->SetDrawOrder(0, {ltGrf});
        Window = OpenWindow();
        Gui->Windows->Active = std::shared_ptr<IMapWindow>(Window.get(), [](IMapWindow*) {});
        Map->SetGUI(Gui);
        Map->SetPrint(Print);
    }
    void TearDown() override
    {
        Map->SetGUI(nullptr);
        Map->SetPrint(nullptr);
        Gui->Windows->Active.reset();
        Window.reset();
        LayerGrfDraw::TearDown();
    }

    std::shared_ptr<TGui> Gui = std::make_shared<TGui>();
    std::shared_ptr<TPrintMgr> Print = std::make_shared<TPrintMgr>();
    std::unique_ptr<TMapWindow> Window;
    karbo::test::TempDir Dir;
};

} // namespace

TEST_F(PrintMapGrf, APdfPageHoldsTheMapWithItsText)
{
    const QString file = Dir.file(u("mapa.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        // 1:1000 around the objects, over the whole page.
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromPainter(&painter, pdf.width(), pdf.height());
        canvas->Projection()->SetProjection(300, Centre, 1000, 0);
        Print->PrintMap(*canvas);
    }
    EXPECT_EQ(karbo::test::PdfPages(file), 1);
    const QStringList pages = karbo::test::PdfPageTexts(file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(TextContent)) << pages[0].toStdString();
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u("|")).toStdString();
}

TEST_F(PrintMapGrf, AnImageShowsTheObjectsWhereTheProjectionPutsThem)
{
    Image.fill(Background);
    {
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        Projection = canvas->Projection();
        Print->PrintMap(*canvas);
    }
    EXPECT_EQ(PixelAt(OnLine), Colour(LineColor));
    EXPECT_EQ(PixelAt(OnArea), Colour(AreaColor));
    EXPECT_EQ(PixelAt(Nowhere), Background);
    // Without an active window nothing is drawn.
    Gui->Windows->Active.reset();
    Image.fill(Background);
    {
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        Print->PrintMap(*canvas);
    }
    EXPECT_EQ(PixelAt(OnLine), Background);
}

} // namespace printmapgrftest
