#pragma once
// The print-area mode's world: the measuring mode's world (a GUI registry
// over a main window, an offscreen map window, the real dispatcher) with an
// in-memory database for the sheet table, an A4 printer pinned as the
// report printer, and the print-area mode registered as the login registers
// it. The earlier creator of the mode comes back after each test.
#include "kernel/display/MeasureWorld.h"
#include "SheetSession.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/print/PrintTestSupport.h"
#include "kernel/print/area/OmPrint.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "support/AscDouble.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QLabel>
#include <numbers>


namespace karbo::test {

class TPrintAsc : public TAscDouble
{
public:
    QString GetCfgDbName() override { return QStringLiteral("cfg"); }
};

class PrintMode : public TMeasureWorld
{
protected:
    void SetUp() override
    {
        TMeasureWorld::SetUp();
        ASSERT_TRUE(AddSheetSession(*Ida, Dir.path()));
        Map->SetIda(Ida);
        Map->SetAsc(std::make_shared<TPrintAsc>());
        FSavedCreator = FindClassCreator(QStringLiteral("TOmPrint"));
        RegisterPrintModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omPrint)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmPrint"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        TMeasureWorld::TearDown();
        RegisterClassCreator(QStringLiteral("TOmPrint"), FSavedCreator);
    }
    std::shared_ptr<TOmPrint> Print() const
    {
        return std::dynamic_pointer_cast<TOmPrint>(Omd->GetRunningMode(omPrint));
    }
    std::shared_ptr<TOmPrint> StartPrint()
    {
        Omd->ModeActivate(omPrint, dbaNone);
        return Print();
    }
    // A 2 × 2 tile area about the window's middle whose steps are 80 pixels
    // wide (the A4 page's step is 200 × 287 mm).
    std::shared_ptr<TOmPrint> StartTiles(TOmPrintCutMode Mode = pcmTiles)
    {
        const auto mode = StartPrint();
        if (!mode)
            return nullptr;
        tOMPrintRec& d = mode->EditData();
        d.CutMode = Mode;
        d.Rotation = 0;
        d.Scale = 80 * Px() * 1000 / 200;
        d.TileOrigin = d.StretchOrigin = d.FloatOrigin = At(200, 150);
        d.TileWidth = 2 * Step().Y;
        d.TileHeight = 2 * Step().X;
        d.StretchWidth = 160 * Px();
        d.StretchHeight = 100 * Px();
        d.TileDisable.clear();
        Paint();
        return mode;
    }
    double Px() const { return Window->GetProjection()->OnePixelSize(); }
    TMapCoordF Step() const
    {
        const TPrintAreaGeometry g(Print()->Data());
        return {g.StepWidth(), g.StepHeight()};
    }
    QImage Paint() const
    {
        Window->RedrawModes();
        return Window->CreateCachedBitmap();
    }
    // Whether a panel of the status bar shows a text that starts so.
    bool StatusShows(const QString& Start) const
    {
        Main->UpdateStatus();
        for (int i = 0; i < 16; ++i)
            if (const QLabel* l = Main->StatusPanel(i); l && l->text().trimmed().startsWith(Start))
                return true;
        return false;
    }
    QPoint HandlePixel(int I) const { return Pixel(Print()->Handles()[size_t(I)]).toPoint(); }

    printtest::TPinnedPrinter Printer;
    TempDir Dir;
    std::shared_ptr<TidaManager> Ida = std::make_shared<TidaManager>();

private:
    TClassCreator FSavedCreator;
};

// Counts the questions and answers them all alike, remembering nothing.
class TQuestions
{
public:
    explicit TQuestions(bool Answer)
        : FScope([this, Answer](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                bool& Checked) {
              Checked = false;
              if (Kind == dtQST)
                  Asked << Msg;
              return Answer;
          })
    {
    }
    QStringList Asked;

private:
    TMessagePresenterScope FScope;
};

} // namespace karbo::test
