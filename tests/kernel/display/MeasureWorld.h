#pragma once
// The measuring mode and the snap and grid tool bars at work: a GUI registry
// over a main window, an offscreen map window in its window list, the real
// dispatcher with the measuring mode registered as the login registers it,
// the real snapping manager and paint manager (with its grid), a sound that
// records its beeps and a user's store for the modes' settings. Pointer
// input reaches the window as QTest events; the mode's clock is the test's.
// The earlier registry, the mode's clock and a clear program state come back
// after each test.
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/MapWindows.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/GridMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/OmMeasureDistance.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/display/SnapMgr.h"
#include "kernel/display/ViewControlMgr.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace karbo::test {

class TBeeps : public ISoundMgr
{
public:
    void Beep(TBeepType BT) override { Beeps.append(BT); }
    QList<TBeepType> Beeps;
};

class TUserStore : public ICfgMgr
{
public:
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
};

// A mode of another kind that the tool bars must stop or look at; it may
// refuse to finish.
class TOtherMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
    bool CanFinish() override { return Finishes; }
    TSnapTypes CanSnap() override { return Snaps; }
    TMapCoordF ActiveCoord() override { return Active; }
    bool Finishes = true;
    TSnapTypes Snaps;
    TMapCoordF Active;
};

class TMeasureWorld : public ::testing::Test
{
protected:
    static inline qint64 Now = 0;

    void SetUp() override
    {
        FSavedMap = Map;
        FSavedClock = TOmMeasureDistance::Clock;
        AppState = 0;
        Now = 1000;
        TOmMeasureDistance::Clock = [] { return Now; };
        Map = TMapInterface::Create();
        LoadMapCursors();
        Main = std::make_unique<TMapMainForm>();
        Gui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui);
        Map->SetPaint(Paint);
        Map->SetOMD(Omd);
        Map->SetSnap(Snap);
        Map->SetSound(Sound);
        Map->SetCfg(Cfg);
        Map->SetProcessControl(std::make_shared<TProcessControlMgr>([] { return int64_t(1); }));
        Map->SetViewControl(std::make_shared<TViewControlMgr>());
        Paint->SetBackgroundColor(0xFFFFFFFF);
        FSavedCreator = FindClassCreator(QStringLiteral("TOmMeasureDistance"));
        RegisterMeasureDistanceModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omMeasureDistance)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmMeasureDistance"), params, QStringLiteral("test")));
        Windows = std::dynamic_pointer_cast<TMapWindows>(Gui->GetMapWindows());
        ASSERT_NE(Windows, nullptr);
        Window = std::make_unique<TMapWindow>(nullptr, 0);
        Window->resize(400, 300);
        Window->show();
        auto cfg = TMapCfgStorage::Create();
        cfg->WriteMapCoord(Window->Section(), QStringLiteral("Proj\\Center"), TMapCoordF(-740000, -1045000));
        cfg->WriteFloat(Window->Section(), QStringLiteral("Proj\\Scale"), 1000);
        Window->LoadConfiguration(cfg, true);
        Windows->SetWindow(0, Window->Intf());
        Windows->SetActive(0);
    }
    void TearDown() override
    {
        while (Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
        }
        if (Windows) {
            Windows->SetWindow(0, nullptr);
            Windows->SetWindow(1, nullptr);
        }
        AppState = 0;
        SetAppState(1); // the window of a test is not closed by its user
        Window.reset();
        AppState = 0;
        RegisterClassCreator(QStringLiteral("TOmMeasureDistance"), FSavedCreator);
        Map->SetGUI(nullptr);
        Gui.reset();
        Main.reset();
        Map = FSavedMap;
        TOmMeasureDistance::Clock = FSavedClock;
    }

    // Starts a mode of another kind on top of the chain.
    std::shared_ptr<TOtherMode> StartOther(TOperatingModeType Kind)
    {
        if (!Omd->IsModeRegistered(Kind))
            Omd->RegisterMode(Kind, QStringLiteral("TOtherMode%1").arg(int(Kind)),
                              [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                                  return TOperatingMode::Create<TOtherMode>(Mode, Action);
                              });
        Omd->ModeActivate(Kind, dbaNone);
        return std::dynamic_pointer_cast<TOtherMode>(Omd->GetRunningMode(Kind));
    }
    std::shared_ptr<TOmMeasureDistance> Start()
    {
        Omd->ModeActivate(omMeasureDistance, dbaNone);
        return Mode();
    }
    std::shared_ptr<TOmMeasureDistance> Mode() const
    {
        return std::dynamic_pointer_cast<TOmMeasureDistance>(Omd->GetRunningMode(omMeasureDistance));
    }

    // Window pixels and map points of the window's view.
    TMapCoordF At(double U, double V) const
    {
        return Window->GetProjection()->TransformWF2R(TPointF{float(U), float(V)});
    }
    QPointF Pixel(const TMapCoordF& P) const
    {
        const TPointF p = Window->GetProjection()->TransformR2WF(P);
        return {p.X, p.Y};
    }
    TDynCoordFArray Points(std::initializer_list<QPoint> Pixels) const
    {
        TDynCoordFArray r;
        for (const QPoint& p : Pixels)
            r << At(p.x(), p.y());
        return r;
    }
    // The mode's points as window pixels, rounded.
    QList<QPoint> PointPixels() const
    {
        QList<QPoint> r;
        for (const TMapCoordF& p : Mode()->GetPoints())
            r << Pixel(p).toPoint();
        return r;
    }

    // Pointer input at window pixels, at the test's time.
    void Press(QPoint P, Qt::KeyboardModifiers Keys = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mousePress(Window.get(), Button, Keys, P);
    }
    void MoveTo(QPoint P) { QTest::mouseMove(Window.get(), P); }
    void Release(QPoint P, Qt::KeyboardModifiers Keys = {}, Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mouseRelease(Window.get(), Button, Keys, P);
    }
    // A short click: released 50 ms after the press.
    void Click(QPoint P, Qt::KeyboardModifiers Keys = {})
    {
        Press(P, Keys);
        Now += 50;
        Release(P, Keys);
        Now += 1000;
    }
    // A drag from A to B lasting 300 ms.
    void Drag(QPoint A, QPoint B, Qt::KeyboardModifiers Keys = {})
    {
        Press(A, Keys);
        Now += 200;
        MoveTo((A + B) / 2);
        MoveTo(B);
        Now += 100;
        Release(B, Keys);
        Now += 1000;
    }
    // A double click as the window system sends it: a click, then the
    // second press as a double click and its release.
    void DoubleClick(QPoint P)
    {
        Click(P);
        QTest::mouseDClick(Window.get(), Qt::LeftButton, {}, P);
        QTest::mouseRelease(Window.get(), Qt::LeftButton, {}, P);
    }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> Gui;
    std::shared_ptr<TMapWindows> Windows;
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TSnapMgr> Snap = std::make_shared<TSnapMgr>();
    std::shared_ptr<TBeeps> Sound = std::make_shared<TBeeps>();
    std::shared_ptr<TUserStore> Cfg = std::make_shared<TUserStore>();
    std::unique_ptr<TMapWindow> Window;

private:
    IMapInterfacePtr FSavedMap;
    std::function<qint64()> FSavedClock;
    TClassCreator FSavedCreator;
};

} // namespace karbo::test
