#pragma once
// The picture edit mode as the program runs it (see EditModeWorld.h and
// EditPointWorld.h for the application that can refuse releases and the
// recording sound service), made by the dispatcher through its class name,
// with the painting service, picture files written into a temporary folder
// and painting into an offscreen image in the active window's projection.
#include "EditPointWorld.h"

#include "kernel/base/Messages.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/modes/EditFrameHandles.h"
#include "kernel/modes/EditPictureMode.h"
#include "kernel/objects/ObjPicture.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <array>

namespace editpictureworld {

using namespace editpointworld;

using Mm = TOmEditPicture::TEPMovingMode;

// The colours of the four quarters of the test raster: upper left, upper
// right, lower right, lower left as the image lies in its file.
inline const QRgb Quarter[4] = {0xFFE01010u, 0xFF10C010u, 0xFF1010E0u, 0xFFE0C010u};

// Records every question the mode asks and answers it.
class TQuestions
{
public:
    struct TAsked
    {
        QString Text;
        bool ShowCheckBox;
        bool DisableNoWhenChecked;
    };
    QList<TAsked> Asked;
    QStringList Errors;
    bool Answer = true;

    TQuestions()
        : FScope([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool Check,
                        bool DisableNo, bool& Checked) {
              Checked = false;
              if (Kind == dtQST || Kind == dtTSQ) {
                  Asked << TAsked{Msg, Check, DisableNo};
                  return Answer;
              }
              Errors << Msg;
              return true;
          })
    {
    }

private:
    TMessagePresenterScope FScope;
};

class PictureMode : public EditWorld
{
public:
    void SetUp() override
    {
        EditWorld::SetUp();
        RegisterObjPicture();
        ASSERT_TRUE(Dir.isValid());
        // Objects draw only with the painting service.
        Painting = TPaintMgr::Create(nullptr);
        Map->SetPaint(Painting);
        Pointer = std::make_shared<TPointerApp>();
        Pointer->Records = Records;
        Layer->SetApp(Pointer);
        Sound = std::make_shared<TBeeps>();
        Map->SetSound(Sound);
        RegisterEditPictureModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEditPicture)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmEditPicture"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOmEditPicture"), nullptr);
        Map->SetSound(nullptr);
        Map->SetPaint(nullptr);
        Pointer->Records.reset();
        EditWorld::TearDown();
    }
    std::shared_ptr<TOmEditPicture> StartPicture()
    {
        Omd->ModeActivate(omEditPicture, dbaCreate);
        return std::dynamic_pointer_cast<TOmEditPicture>(Omd->RunningActiveMode());
    }
    static std::shared_ptr<IObjPicture> Obj(const std::shared_ptr<TOmEditPicture>& Mode)
    {
        return std::dynamic_pointer_cast<IObjPicture>(Mode->GetGrfObject());
    }
    IMapWindowPtr Win() const { return Gui->Windows->Active; }

    // A PNG of W x H pixels in four coloured quarters, written as Name.
    QString WritePng(int W, int H, const QString& Name = QStringLiteral("obraz.png")) const
    {
        QImage image(W, H, QImage::Format_ARGB32);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                image.setPixel(x, y, Quarter[(y < H / 2 ? 0 : 2) + ((x < W / 2) == (y < H / 2) ? 0 : 1)]);
        const QString path = Dir.filePath(Name);
        return image.save(path, "PNG") ? path : QString();
    }
    // The active window at Scale metres per pixel turned by Rotation.
    void SetView(double Scale, float Rotation) const
    {
        Win()->GetProjection()->SetProjection(25.4, PointMode::O, 1000 * Scale, Rotation);
    }

    // A 400 x 100 picture placed at O, 80 by 20 metres in an upright view of
    // 1 m per pixel, its undo memory started afresh.
    std::shared_ptr<TOmEditPicture> PlacedPicture(float Rotation = 0)
    {
        auto mode = StartPicture();
        if (!mode)
            return nullptr;
        mode->PointingDeviceDown(Win(), PointMode::O, false);
        mode->PointingDeviceUp(Win(), PointMode::O, false);
        mode->LoadPicture(WritePng(400, 100));
        const auto p = Obj(mode);
        p->SetWidth(80);
        p->SetHeight(20);
        p->SetRotation(Rotation);
        mode->StartMemory();
        return mode;
    }
    // Handle 2k is corner k of the frame, 2k+1 the middle of the edge after it.
    static TMapCoordF Handle(const std::shared_ptr<TOmEditPicture>& Mode, int H)
    {
        return FrameHandle(Obj(Mode)->Border(), H);
    }
    // The point of the picture at the fractions (FY, FX) of its frame from
    // its centre: (±0.5, ±0.5) are its corners.
    static TMapCoordF OnPicture(const std::shared_ptr<TOmEditPicture>& Mode, double FY, double FX)
    {
        const auto p = Obj(Mode);
        TTransformation t;
        t.Make(p->GetOrigin(), p->GetWidth(), p->GetHeight(), p->GetSkew(), p->GetRotation());
        return t.T(FY, FX);
    }
    // The map image of P under the fit of the tests: a quarter turn about
    // O, scaled by 0.8 and moved 70 m down Y, clear of the picture.
    static TMapCoordF Fitted(const TMapCoordF& P)
    {
        const TMapCoordF& o = PointMode::O;
        return TMapCoordF(o.Y - 0.8 * (P.X - o.X) - 70, o.X + 0.8 * (P.Y - o.Y));
    }
    // The six fitting points A1, B1, A2, B2, A3, B3 of the test fit for the
    // picture of PlacedPicture.
    static std::array<TMapCoordF, 6> FitPoints(const std::shared_ptr<TOmEditPicture>& Mode)
    {
        const TMapCoordF a1 = OnPicture(Mode, -0.35, -0.3), a2 = OnPicture(Mode, 0.35, -0.3),
                         a3 = OnPicture(Mode, -0.35, 0.3);
        return {a1, Fitted(a1), a2, Fitted(a2), a3, Fitted(a3)};
    }
    // Clicks the first Count of Points in order.
    void ClickPoints(const std::shared_ptr<TOmEditPicture>& Mode, const std::array<TMapCoordF, 6>& Points,
                     int Count = 6)
    {
        for (int i = 0; i < Count; ++i)
            Click(Mode, Points[size_t(i)]);
    }
    void Drag(const std::shared_ptr<TOmEditPicture>& Mode, const TMapCoordF& From, const TMapCoordF& To,
              bool Shift = false)
    {
        Mode->PointingDeviceDown(Win(), From, Shift);
        Mode->PointingDeviceMove(Win(), To, Shift);
        Mode->PointingDeviceUp(Win(), To, Shift);
    }
    void Click(const std::shared_ptr<TOmEditPicture>& Mode, const TMapCoordF& At)
    {
        Mode->PointingDeviceDown(Win(), At, false);
        Mode->PointingDeviceUp(Win(), At, false);
    }
    // Paints the mode into a white image of the active window's size and
    // projection.
    QImage Paint(const std::shared_ptr<TOmEditPicture>& Mode)
    {
        const IMapProjectionPtr pr = Win()->GetProjection();
        QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        {
            karbo::test::TImageWindowCanvas canvas(&image);
            canvas.Projection()->SetProjection(*pr);
            canvas.SetBkColor(0xFFFFFFFFu);
            Mode->WindowPaint(Win(), canvas);
        }
        return image;
    }
    // The pixel of the image under the map point P.
    QRgb PixelAt(const QImage& Image, const TMapCoordF& P) const
    {
        return Image.pixel(Win()->GetProjection()->TransformR2W(P));
    }
    QStringList Status() const { return Kinded->Form.Status; }

    QTemporaryDir Dir;
    std::shared_ptr<TPaintMgr> Painting;
    std::shared_ptr<TPointerApp> Pointer;
    std::shared_ptr<TBeeps> Sound;
};

// Whether two colours differ by at most Tolerance in each channel.
inline bool Near(QRgb A, QRgb B, int Tolerance = 24)
{
    return std::abs(qRed(A) - qRed(B)) <= Tolerance && std::abs(qGreen(A) - qGreen(B)) <= Tolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= Tolerance;
}

} // namespace editpictureworld
