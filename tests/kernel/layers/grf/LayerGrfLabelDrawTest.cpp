// A label placed through the label mode is drawn at its new place: the
// graphic-file layer draws a real line of a real graphic file with its label
// onto an image, the label mode moves the label, and the layer draws the map
// again (see LayerGrfDrawFixture.h); the label's pixels are told from the
// line's by drawing once without labels.
#include "LayerGrfConnectWorld.h"
#include "LayerGrfDrawFixture.h"

#include "kernel/display/omd/MapOMD.h"

#include <cmath>

namespace layergrflabeldrawtest {

using namespace grftest;

namespace {

// The centre of the pixels that differ between two drawings; (-1, -1)
// when none does.
QPointF DifferenceCentre(const QImage& A, const QImage& B, int* Count = nullptr)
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
    if (Count)
        *Count = n;
    return n ? QPointF(x / n, y / n) : QPointF(-1, -1);
}

// The drawing application with every action and object allowed: rights
// and levels are the application interface's own matter.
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

class LabelOnMap : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        App = std::make_shared<TLabelApp>();
        Grf->SetApp(App);
        ShowRoadsAlone();
        // The work stack's base entry, over the selection.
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
        Omd->RegisterMode(omGrfLabel, u("TConnectModeLabel"), [this](TOperatingModeType M, TDBAction A) {
            Mode = TOperatingMode::Create<grfconnect::TConnectMode>(M, A);
            return IOperatingModePtr(Mode);
        });
        Gui = std::make_shared<grfcreate::TRecordingGui>();
        auto pr = TMapProjection::Create(200, 200);
        pr->SetProjection(25.4, Centre, 1000, 0);
        Gui->Windows->Active = std::make_shared<grfcreate::TRecordingWindow>(0, pr);
        Map->SetGUI(Gui);
    }
    void TearDown() override
    {
        Map->SetGUI(nullptr);
        Map->SetOMD(nullptr);
        Mode.reset();
        LayerGrfDraw::TearDown();
    }
    // The layer's drawing of window 0 with or without the labels.
    QImage Drawn(bool Labels)
    {
        Roads->SetLabelDraw(0, Labels);
        EXPECT_EQ(DrawWindow(1000, false), lrOK);
        return Image.copy();
    }

    IGrfFileCfgPtr Roads;
    int32_t Theme = 0;
    std::shared_ptr<TMapOMD> Omd;
    std::shared_ptr<grfconnect::TConnectMode> Mode;
    std::shared_ptr<grfcreate::TRecordingGui> Gui;
};

TEST_F(LabelOnMap, TheMovedLabelIsDrawnAtItsNewPlaceAndTheOldPlaceIsEmpty)
{
    const QImage bare = Drawn(false);
    int before = 0;
    const QPointF was = DifferenceCentre(bare, Drawn(true), &before);
    ASSERT_GT(before, 20) << "the label is not drawn";

    Grf->SelectFile()->Make({LineIdt});
    Grf->PlaceLabel();
    ASSERT_TRUE(Mode) << ShownTexts().join(u(" / ")).toStdString();
    ASSERT_EQ(Omd->ActiveMode(), omGrfLabel);
    // While the mode runs the layer leaves the line to it.
    const QImage meanwhile = Drawn(true);
    EXPECT_EQ(meanwhile.pixel(Projection->TransformR2W(OnLine)) | 0xFF000000u, Background);

    // The user moves the label 40 m along the map's X axis.
    const IGrfObjectPtr src = std::dynamic_pointer_cast<IGrfObject>(Mode->Obj->Duplicate());
    src->SetLabelMove(Theme, TMapCoordF(0, 40));
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfLabel));
    Mode->CallBack(Mode->GetAction(), true, src);

    EXPECT_EQ(Grf->JustEditedCount(), 0);
    const QImage after = Drawn(true);
    EXPECT_EQ(Drawn(false), bare) << "the line itself moved";
    int now = 0;
    const QPointF is = DifferenceCentre(bare, after, &now);
    ASSERT_GT(now, 20) << "the label is no longer drawn";
    // One metre per pixel: the label's pixels moved by 40 pixels, and its
    // shape stayed (about as many pixels as before).
    EXPECT_NEAR(std::hypot(is.x() - was.x(), is.y() - was.y()), 40, 3);
    EXPECT_NEAR(double(now), double(before), before * 0.2);
    // Where the label stood there is only the line now.
    const QPoint old = was.toPoint();
    EXPECT_EQ(after.pixel(old), bare.pixel(old));
}

} // namespace

} // namespace layergrflabeldrawtest
