#pragma once
// The view modes at work in the measuring mode's world: the five view modes
// registered by class name as the login registers them, and the user's view
// settings (zoom factor and range, intelligent unzoom, destination window)
// loaded into a real view-control manager. The earlier creators come back
// after each test.
#include "MeasureWorld.h"

#include "kernel/display/OmViewModes.h"

#include <array>
#include <cmath>

namespace karbo::test {

class TViewWorld : public TMeasureWorld
{
protected:
    void SetUp() override
    {
        TMeasureWorld::SetUp();
        for (const char* name : {"TOMZoom", "TOMMoveView", "TOMScaleView", "TOMRotateView", "TOMSkewView"})
            FSaved << FindClassCreator(QString::fromLatin1(name));
        RegisterViewModeClasses();
        const std::array<std::pair<const char*, TOperatingModeType>, 5> modes = {
            {{"TOMZoom", omZoom}, {"TOMMoveView", omMoveView}, {"TOMScaleView", omScaleView},
             {"TOMRotateView", omRotateView}, {"TOMSkewView", omSkewView}}};
        for (const auto& [name, kind] : modes) {
            QVariantMap params{{QStringLiteral("Mode"), int(kind)}};
            ASSERT_TRUE(RunClassCreator(QString::fromLatin1(name), params, QStringLiteral("test")));
        }
        Configure({});
    }
    void TearDown() override
    {
        TMeasureWorld::TearDown();
        int i = 0;
        for (const char* name : {"TOMZoom", "TOMMoveView", "TOMScaleView", "TOMRotateView", "TOMSkewView"})
            RegisterClassCreator(QString::fromLatin1(name), FSaved[i++]);
    }

    // The view settings as the user stores them; unset keys keep their defaults.
    struct TViewSettings
    {
        double Koef = 2;
        TMapScaleRange Range{1, 500000};
        bool Intelligent = false;
        bool Destination = false;
    };
    void Configure(const TViewSettings& S)
    {
        auto cfg = TMapCfgStorage::Create();
        const QString section = QStringLiteral("View");
        cfg->WriteFloat(section, QStringLiteral("ZoomKoef"), S.Koef);
        cfg->WriteMapScaleRange(section, QStringLiteral("ZoomScaleRange"), S.Range);
        cfg->WriteBoolean(section, QStringLiteral("IntelligentUnzoom"), S.Intelligent);
        cfg->WriteBoolean(section, QStringLiteral("ZoomDestination"), S.Destination);
        auto vc = std::make_shared<TViewControlMgr>();
        vc->LoadConfiguration(cfg, section);
        Map->SetViewControl(vc);
    }

    template <class T>
    std::shared_ptr<T> StartMode(TOperatingModeType Kind)
    {
        Omd->ModeActivate(Kind, dbaNone);
        return std::dynamic_pointer_cast<T>(Omd->GetRunningMode(Kind));
    }
    IMapProjectionPtr Pr() const { return Window->GetProjection(); }
    const TMapViewRec& LastView() const { return Window->Views()[size_t(Window->PrevCount())]; }
    // The angle of pixel P about the window's middle.
    static double PixelAngle(QPointF P) { return std::atan2(P.y() - 150, P.x() - 200); }

    QList<TClassCreator> FSaved;
};

} // namespace karbo::test
