#pragma once
// The cut-out mode at work in the measuring mode's world (a GUI registry over
// a main window, an offscreen map window, the real dispatcher, sounds that
// are recorded and a user's store), with the cut-out mode registered as the
// login registers it and a frame of a 0,2 × 0,1 page that the test places at
// 200 × 100 pixels about the window's middle. The earlier creator of the mode
// comes back after each test.
#include "MeasureWorld.h"

#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/display/OmCutOut.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

namespace karbo::test {

class TCutOutWorld : public TMeasureWorld
{
protected:
    static constexpr double PageWidth = 0.2;
    static constexpr double PageHeight = 0.1;

    void SetUp() override
    {
        TMeasureWorld::SetUp();
        FSavedCutOut = FindClassCreator(QStringLiteral("TOmCutOut"));
        RegisterCutOutModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omCutOut)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmCutOut"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        TMeasureWorld::TearDown();
        RegisterClassCreator(QStringLiteral("TOmCutOut"), FSavedCutOut);
    }

    std::shared_ptr<TOmCutOut> CutOut() const
    {
        return std::dynamic_pointer_cast<TOmCutOut>(Omd->GetRunningMode(omCutOut));
    }
    std::shared_ptr<TOmCutOut> StartCutOut()
    {
        Omd->ModeActivate(omCutOut, dbaNone);
        return CutOut();
    }
    // The scale at which the page's width covers 1000 × its size in pixels.
    double PixelScale() const { return 1000 * Window->GetProjection()->OnePixelSize(); }
    // Starts the mode the way a caller does: page size, default frame, the
    // frame itself and a fresh memory; the frame's centre at pixel Centre.
    std::shared_ptr<TOmCutOut> StartPlaced(QPoint Centre = {200, 150}, float Rotation = 0)
    {
        const auto mode = StartCutOut();
        if (!mode)
            return nullptr;
        mode->SetPageSize(PageWidth, PageHeight);
        mode->SetDefault(At(Centre.x(), Centre.y()), PixelScale(), Rotation);
        mode->SetFrame(At(Centre.x(), Centre.y()), PixelScale(), Rotation);
        mode->ResetMemory();
        return mode;
    }
    std::array<TMapCoordF, 8> HandlesOf(const tOMCutOutRec& Frame) const
    {
        return TOmCutOut::Handles(TOmCutOut::Corners(Frame, PageWidth, PageHeight));
    }
    QPoint HandlePixel(int Handle) const { return Pixel(HandlesOf(CutOut()->Data())[size_t(Handle)]).toPoint(); }
    QPoint CentrePixel() const { return Pixel(CutOut()->GetOrigin()).toPoint(); }

    // Whether the window shows the screen cursor of that name.
    bool Shows(const char* CursorName) const
    {
        const QCursor want = Screen::CursorImage(MapCursor(QString::fromLatin1(CursorName)));
        const QCursor have = Window->cursor();
        if (want.shape() != have.shape())
            return false;
        if (want.shape() != Qt::BitmapCursor)
            return true;
        return want.hotSpot() == have.hotSpot() && want.pixmap().toImage() == have.pixmap().toImage();
    }

private:
    TClassCreator FSavedCutOut;
};

} // namespace karbo::test
