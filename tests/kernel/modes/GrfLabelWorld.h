#pragma once
// The label mode on a real graphic file: the graphic-file layer's file
// ROADS with a line labelled "NNNNNNNN" under the active label theme, drawn
// with its labels, a real dispatcher with the label mode registered as the
// layer registers it, and window 0 of 200 × 200 pixels over the line. A
// test starts the mode through the layer's PlaceLabel (StartOnTheLine),
// paints the mode into an image of the window's view (ModePicture) and
// reads what the file keeps (StoredMove).
#include "kernel/layers/grf/LayerGrfConnectWorld.h"
#include "kernel/layers/grf/LayerGrfDrawFixture.h"

#include "kernel/display/omd/MapOMD.h"
#include "kernel/modes/GrfLabelMode.h"

#include <cmath>

namespace grflabelworld {

using namespace grftest;

// The drawing application with every action and object allowed.
class TLabelApp : public TDrawApp
{
public:
    bool PrepareAction(TDBAction, QString& LogText) override
    {
        LogText.clear();
        return true;
    }
    bool AcceptObject(TDBAction, IGrfObject&, QString& LogText) override
    {
        LogText.clear();
        return true;
    }
};

// The centre of the pixels that differ between two drawings.
inline QPointF DifferenceCentre(const QImage& A, const QImage& B)
{
    double x = 0, y = 0;
    int n = 0;
    for (int j = 0; j < A.height(); ++j)
        for (int i = 0; i < A.width(); ++i)
            if (A.pixel(i, j) != B.pixel(i, j)) {
                x += i;
                y += j;
                ++n;
            }
    return n ? QPointF(x / n, y / n) : QPointF(-1, -1);
}

// A point of the label's frame far from its reference point: near the
// corner farthest from it.
inline TMapCoordF FarInside(const TDynCoordFArray& Frame, const TMapCoordF& Reference)
{
    TMapCoordF far = Frame.first();
    for (const TMapCoordF& p : Frame)
        if (std::hypot(p.Y - Reference.Y, p.X - Reference.X) > std::hypot(far.Y - Reference.Y, far.X - Reference.X))
            far = p;
    TMapCoordF centre;
    for (int i = 0; i + 1 < int(Frame.size()); ++i)
        centre = centre + Frame[i];
    centre = TMapCoordF(centre.Y / (Frame.size() - 1), centre.X / (Frame.size() - 1));
    return TMapCoordF(centre.Y + 0.8 * (far.Y - centre.Y), centre.X + 0.8 * (far.X - centre.X));
}

class GrfLabelWorld : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        App = std::make_shared<TLabelApp>();
        Grf->SetApp(App);
        ShowRoadsAlone();
        Grf->Activate();
        Roads = FileCfg(u("ROADS"));
        Roads->SetLevelCfg(1, 0, lcLabelDraw, true);
        Theme = Cfg->GetActiveLabelTheme();
        {
            const IGrfFilePtr file = OpenFile(u("ROADS"));
            const IGrfObjectPtr line = file->ObjectReadGrf(LineIdt);
            ASSERT_TRUE(line);
            line->SetLabelText(Theme, u("NNNNNNNN"));
            line->SetLabelShow(Theme, true);
            ASSERT_TRUE(file->ObjectReplace(line, false));
            file->Close();
        }
        Omd = std::make_shared<TMapOMD>();
        Map->SetOMD(Omd);
        Omd->RegisterMode(omGrfLabel, u("TOMGrfLabel"), [this](TOperatingModeType M, TDBAction A) {
            Mode = TOperatingMode::Create<TOMGrfLabel>(M, A);
            return IOperatingModePtr(Mode);
        });
        Gui = std::make_shared<grfcreate::TRecordingGui>();
        auto pr = TMapProjection::Create(200, 200);
        pr->SetProjection(25.4, Centre, 1000, 0);
        Window = std::make_shared<grfcreate::TRecordingWindow>(0, pr);
        Gui->Windows->Active = Window;
        Map->SetGUI(Gui);
    }
    void TearDown() override
    {
        Map->SetGUI(nullptr);
        Map->SetOMD(nullptr);
        Mode.reset();
        LayerGrfDraw::TearDown();
    }
    QImage Drawn(bool Labels)
    {
        Roads->SetLabelDraw(0, Labels);
        EXPECT_EQ(DrawWindow(1000, false), lrOK);
        return Image.copy();
    }
    // The mode's picture over a white image of window 0's view.
    QImage ModePicture()
    {
        QImage picture(200, 200, QImage::Format_ARGB32);
        picture.fill(Background);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&picture);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        Mode->WindowPaint(Window, *canvas);
        canvas.reset();
        return picture;
    }
    void StartOnTheLine()
    {
        Grf->SelectFile()->Make({LineIdt});
        Grf->PlaceLabel();
        ASSERT_TRUE(Mode) << ShownTexts().join(u(" / ")).toStdString();
        ASSERT_EQ(Omd->ActiveMode(), omGrfLabel);
        (void)ModePicture();
        ASSERT_EQ(Mode->LabelFrame().size(), 5u);
    }
    // The offset of the line's label as the file keeps it.
    TMapCoordF StoredMove()
    {
        const IGrfFilePtr file = OpenFile(u("ROADS"));
        const IGrfObjectPtr line = file->ObjectReadGrf(LineIdt);
        file->Close();
        return line ? line->GetLabelMove(Theme) : TMapCoordF(-1, -1);
    }

    IGrfFileCfgPtr Roads;
    int32_t Theme = 0;
    std::shared_ptr<TMapOMD> Omd;
    std::shared_ptr<TOMGrfLabel> Mode;
    std::shared_ptr<grfcreate::TRecordingGui> Gui;
    std::shared_ptr<grfcreate::TRecordingWindow> Window;
};

} // namespace grflabelworld
