#pragma once
// The text and the dimension edit modes as the program runs them (see
// EditPointWorld.h for the application that can refuse releases and the
// recording sound), made by the dispatcher through their class names, with
// painting into an offscreen image in the active window's projection
// (1 m a pixel), which gives the text mode the frame of the drawn text.
#include "EditPointWorld.h"

#include "kernel/base/Geometry.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/modes/EditFrameHandles.h"
#include "kernel/modes/EditDimensionMode.h"
#include "kernel/modes/EditTextMode.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjText.h"

namespace edittextworld {

using namespace editpointworld;

// Windows whose repaint of the mode layer runs OnRedraw (all windows at
// once, or the active one alone).
class TRedrawWindow : public TRecordingWindow
{
public:
    using TRecordingWindow::TRecordingWindow;
    std::function<void()> OnRedraw;
    void RedrawModes() override
    {
        if (OnRedraw)
            OnRedraw();
    }
};

class TRedrawWindows : public TRecordingWindows
{
public:
    std::function<void()> OnRedraw;
    void RedrawModes() override
    {
        if (OnRedraw)
            OnRedraw();
    }
};

class TextWorld : public EditWorld
{
public:
    // The centre of the active window.
    static inline const TMapCoordF O{1020, 2020};
    // A text tall enough that its handles lie further apart than the
    // pointer's reach (5 m).
    static constexpr double TextHeight = 20;

    void SetUp() override
    {
        EditWorld::SetUp();
        RegisterObjText();
        RegisterObjDimension();
        if (MapCursor(QStringLiteral("CUR_CROSS")) == 0)
            LoadMapCursors();
        Pointer = std::make_shared<TPointerApp>();
        Pointer->Records = Records;
        Layer->SetApp(Pointer);
        Sound = std::make_shared<TBeeps>();
        Map->SetSound(Sound);
        Redraws = std::make_shared<TRedrawWindows>();
        Redraws->Active = std::make_shared<TRedrawWindow>(Window, Gui->Windows->Active->GetProjection());
        Gui->Windows = Redraws;
        Kinded->Windows = Redraws;
        RegisterEditTextModeClasses();
        for (auto [name, mode] : {std::pair{"TOMEditText", omEditText}, std::pair{"TOMEditDimension", omEditDimension}}) {
            QVariantMap params{{QStringLiteral("Mode"), int(mode)}};
            ASSERT_TRUE(RunClassCreator(QString::fromLatin1(name), params, QStringLiteral("test")));
        }
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOMEditText"), nullptr);
        RegisterClassCreator(QStringLiteral("TOMEditDimension"), nullptr);
        Map->SetSound(nullptr);
        Pointer->Records.reset();
        EditWorld::TearDown();
    }
    std::shared_ptr<TOMEditText> StartText()
    {
        Omd->ModeActivate(omEditText, dbaCreate);
        auto mode = std::dynamic_pointer_cast<TOMEditText>(Omd->RunningActiveMode());
        if (mode)
            mode->SetAllowEditAttributes(true);
        return mode;
    }
    std::shared_ptr<TOMEditDimension> StartDimension()
    {
        Omd->ModeActivate(omEditDimension, dbaCreate);
        return std::dynamic_pointer_cast<TOMEditDimension>(Omd->RunningActiveMode());
    }
    static IObjTextExPtr Text(const std::shared_ptr<TOMEditText>& Mode)
    {
        return std::dynamic_pointer_cast<IObjTextEx>(Mode->GetGrfObject());
    }
    static IObjDimensionPtr Dim(const std::shared_ptr<TOMEditDimension>& Mode)
    {
        return std::dynamic_pointer_cast<IObjDimension>(Mode->GetGrfObject());
    }
    IMapWindowPtr Win() const { return Gui->Windows->Active; }
    double Reach() const { return 5 * Win()->GetProjection()->OnePixelSize(); }

    // Paints the mode into a white image of the active window's size and
    // projection.
    QImage Paint(TOperatingMode& Mode)
    {
        const IMapProjectionPtr pr = Win()->GetProjection();
        QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        {
            karbo::test::TImageWindowCanvas canvas(&image);
            canvas.Projection()->SetProjection(*pr);
            Mode.WindowPaint(Win(), canvas);
        }
        return image;
    }
    // A text placed at O by a press and its release, given its words and
    // height through the mode and painted once.
    std::shared_ptr<TOMEditText> PlacedText(const QString& Words = QStringLiteral("Text"))
    {
        auto mode = StartText();
        if (!mode)
            return nullptr;
        Text(mode)->SetHeight(TMapSize{TextHeight, muMeter});
        // The origin in the middle of the text, away from every handle.
        Text(mode)->SetJustification(TJustification{jhCenter, jvCenter});
        mode->PointingDeviceDown(Win(), O, false);
        mode->PointingDeviceUp(Win(), O, false);
        mode->SetText(Words);
        Paint(*mode);
        return mode;
    }
    // The frame of the mode's text as the mode would compute it now.
    TDynCoordFArray FrameOf(const std::shared_ptr<TOMEditText>& Mode) const
    {
        return Text(Mode)->GetBoundPolygon(*Win()->GetProjection(), Mode->GetDrawCfg());
    }
    // The dispatcher's options as the user's configuration sets them.
    void SetOptions(bool Trim, TSensitivity Sensitivity = isNormal)
    {
        const auto cfg = TMapCfgStorage::Create();
        cfg->WriteBoolean(QStringLiteral("Modes"), QStringLiteral("Trim"), Trim);
        cfg->WriteByte(QStringLiteral("Modes"), QStringLiteral("Sensitivity"), uint8_t(Sensitivity));
        Omd->LoadConfiguration(cfg, QString());
    }
    // A drag from From to To, released there.
    template <class M>
    void Drag(const std::shared_ptr<M>& Mode, const TMapCoordF& From, const TMapCoordF& To, bool Shift = false)
    {
        Mode->PointingDeviceDown(Win(), From, Shift);
        Mode->PointingDeviceMove(Win(), To, Shift);
        Mode->PointingDeviceUp(Win(), To, Shift);
    }
    QStringList Status() const { return Kinded->Form.Status; }

    // The repaint of every window's mode layer, and of the active one's.
    std::function<void()>& OnRedrawAll() { return Redraws->OnRedraw; }
    std::function<void()>& OnRedrawActive()
    {
        return std::static_pointer_cast<TRedrawWindow>(Redraws->Active)->OnRedraw;
    }

    std::shared_ptr<TPointerApp> Pointer;
    std::shared_ptr<TBeeps> Sound;
    std::shared_ptr<TRedrawWindows> Redraws;
};

inline TMapCoordF Mid(const TMapCoordF& A, const TMapCoordF& B)
{
    return TMapCoordF((A.Y + B.Y) / 2, (A.X + B.X) / 2);
}

// The point at K times the way from A to B.
inline TMapCoordF Toward(const TMapCoordF& A, const TMapCoordF& B, double K)
{
    return TMapCoordF(A.Y + K * (B.Y - A.Y), A.X + K * (B.X - A.X));
}

} // namespace edittextworld
