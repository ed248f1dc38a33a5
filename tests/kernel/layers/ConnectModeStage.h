#pragma once
// The stage of the connect modes' tests (street network, addresses): the
// real dispatcher, a GUI registry over a main window with an offscreen map
// window looking at the test's place, sounds and optional questions
// recorded, and a user's store. Pointer input goes to the dispatcher at map
// points with the window. Begin before the layers log in, ShowWindow after;
// EndWindow before the layers go, End after.
#include "../display/MeasureWorld.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/MapWindows.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/display/ViewControlMgr.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/objects/GrfObject.h"
#include "support/ImageWindowCanvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace connectstage {

using karbo::test::TBeeps;
using karbo::test::TUserStore;

// What the finishing call of a connect mode received.
struct TFinished
{
    int Calls = 0;
    TDBAction Action = dbaNone;
    bool Ok = false;
    IGrfObjectPtr Obj;
};

class TConnectStage
{
public:
    void Begin()
    {
        AppState = 0;
        LoadMapCursors();
        Main = std::make_unique<TMapMainForm>();
        Gui2 = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui2);
        Map->SetPaint(Painter);
        Map->SetOMD(Omd);
        Map->SetSound(Sound);
        Map->SetCfg(UserStore);
        Map->SetProcessControl(std::make_shared<TProcessControlMgr>([] { return int64_t(1); }));
        Map->SetViewControl(std::make_shared<TViewControlMgr>());
        Painter->SetBackgroundColor(0xFFFFFFFF);
    }
    void ShowWindow(const TMapCoordF& Center, double Scale)
    {
        Windows = std::dynamic_pointer_cast<TMapWindows>(Gui2->GetMapWindows());
        ASSERT_NE(Windows, nullptr);
        Window = std::make_unique<TMapWindow>(nullptr, 0);
        Window->resize(400, 300);
        Window->show();
        auto cfg = TMapCfgStorage::Create();
        cfg->WriteMapCoord(Window->Section(), QStringLiteral("Proj\\Center"), Center);
        cfg->WriteFloat(Window->Section(), QStringLiteral("Proj\\Scale"), Scale);
        Window->LoadConfiguration(cfg, true);
        Windows->SetWindow(0, Window->Intf());
        Windows->SetActive(0);
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool& Checked) {
                Asked << Msg;
                Checked = false;
                return Answer;
            });
        ResetOptionalMsgs();
    }
    void EndWindow()
    {
        if (Omd)
            while (Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
            }
        Presenter.reset();
        if (Windows) {
            Windows->SetWindow(0, nullptr);
            Windows->SetWindow(1, nullptr);
        }
        AppState = 0;
        SetAppState(1); // the window of a test is not closed by its user
        Window.reset();
        AppState = 0;
    }
    void End()
    {
        if (Map) {
            Map->SetOMD(nullptr);
            Map->SetSound(nullptr);
            Map->SetPaint(nullptr);
        }
        Gui2.reset();
        Main.reset();
    }

    void MoveTo(const TMapCoordF& P, Qt::KeyboardModifiers Keys = {})
    {
        Omd->PointingDeviceMove(Window->Intf(), P, TShiftState{Keys, Qt::NoButton});
    }
    void Click(const TMapCoordF& P, Qt::KeyboardModifiers Keys = {})
    {
        MoveTo(P, Keys);
        Omd->PointingDeviceClick(Window->Intf(), P, Qt::LeftButton, TShiftState{Keys, Qt::LeftButton});
    }
    void DblClick(const TMapCoordF& P, Qt::KeyboardModifiers Keys = {})
    {
        Omd->PointingDeviceDblClick(Window->Intf(), P, Qt::LeftButton, TShiftState{Keys, Qt::LeftButton});
    }

    std::unique_ptr<TMapMainForm> Main;
    // The program's GUI registry (the layer worlds keep a double of their
    // own as Gui).
    std::shared_ptr<TMapGUI> Gui2;
    std::shared_ptr<TMapWindows> Windows;
    std::unique_ptr<TMapWindow> Window;
    std::shared_ptr<TPaintMgr> Painter = TPaintMgr::Create(nullptr);
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TBeeps> Sound = std::make_shared<TBeeps>();
    std::shared_ptr<TUserStore> UserStore = std::make_shared<TUserStore>();
    std::unique_ptr<TMessagePresenterScope> Presenter;
    QStringList Asked;
    bool Answer = true;
};

// What the mode painted about map point P, at 0.1 m a pixel: the darkest
// pixel within Radius pixels of it (a thin slanted line passes within two).
inline uint32_t PaintedAt(IOperatingMode& Mode, const std::shared_ptr<IMapWindow>& Win, const TMapCoordF& P,
                          int Radius = 0)
{
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    QPoint px;
    {
        karbo::test::TImageWindowCanvas canvas(&image);
        canvas.Projection()->SetProjection(254, P, 1000, 0);
        px = canvas.Projection()->TransformR2W(P);
        Mode.WindowPaint(Win, canvas);
    }
    uint32_t darkest = 0xFFFFFFFFu;
    for (int dy = -Radius; dy <= Radius; ++dy)
        for (int dx = -Radius; dx <= Radius; ++dx) {
            const uint32_t p = image.pixel(px + QPoint(dx, dy));
            if (qGray(p) < qGray(darkest))
                darkest = p;
        }
    return darkest;
}

} // namespace connectstage
