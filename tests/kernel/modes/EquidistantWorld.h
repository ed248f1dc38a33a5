#pragma once
// The equidistant-line mode as the program runs it: the world of the
// graphic-file layer's object creation (real layer manager and layer over a
// store of the embedded engine, real mode dispatcher, recording application
// with level 1 allowing areas and level 2 only points and lines, a map
// window of 200 × 200 pixels of one metre each about (1020, 2020); see
// LayerGrfCreateWorld.h) with the real mode registered by its class name,
// the real line and area classes, and scripted answers to the questions.
#include "kernel/layers/grf/LayerGrfCreateWorld.h"
#include "support/ScriptedMessages.h"

#include "kernel/base/Geometry.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/modes/OmEquidistantLine.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <cmath>

namespace equidistantworld {

using namespace grfcreate;

// An object of kind 5 (an ellipse as far as the mode cares) whose contour
// is two lines: only the first may be copied.
class TTwoContours : public TTestObj<5>
{
public:
    QString ClassName() const override { return QStringLiteral("TTwoContours"); }
    TLines BasicContour() override { return Contours; }
    TLines Contours;

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TTwoContours>(); }
};

class EquidistantWorld : public CreateWorld
{
public:
    // The source runs through the window's centre along +X.
    static constexpr TMapCoordF A = TMapCoordF(1020, 1960);
    static constexpr TMapCoordF B = TMapCoordF(1020, 2080);

    void SetUp() override
    {
        CreateWorld::SetUp();
        ResetOptionalMsgs();
        RegisterMapObjectClass<TObjLine>(2);
        RegisterMapObjectClass<tObjArea>(3);
        FSaved = FindClassCreator(QStringLiteral("TOmEquidistantLine"));
        RegisterEquidistantLineModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEquidistantLine)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmEquidistantLine"), params, QStringLiteral("test")));
        FMessages = std::make_unique<TScriptedMessages>();
    }
    void TearDown() override
    {
        while (Omd->ActiveMode() != omNone) {
            Msgs().Script = {'Y', 'Y', 'Y'};
            if (!Omd->ModeDeactivate(Omd->ActiveMode()))
                break;
        }
        ResetOptionalMsgs();
        FMessages.reset();
        RegisterClassCreator(QStringLiteral("TOmEquidistantLine"), FSaved);
        RegisterMapObjectClass<TAttrObj<2>>(2);
        RegisterMapObjectClass<TAttrObj<3>>(3);
        CreateWorld::TearDown();
    }

    IMapWindowPtr Win() const { return Gui->Windows->Active; }

    // A real line of level Level with the given elements.
    static std::shared_ptr<TObjLine> MakeLine(const TLines& Elements, uint16_t Level = 1)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetLayerType(ltGrf);
        line->SetIdt(TGrfIdt::Make(2, Level, 0, 7));
        line->SetElements(Elements);
        return line;
    }
    static std::shared_ptr<TObjLine> Source(uint16_t Level = 1) { return MakeLine({{A, B}}, Level); }

    // The point beside the source's middle at the signed distance D (positive
    // on the left, as the offsets count it).
    static TMapCoordF Beside(double D, double X = 2020)
    {
        const double left = SignedDistanceToLine(TMapCoordF(1021, X), A, B) > 0 ? 1 : -1;
        return TMapCoordF(1020 + left * D, X);
    }
    static double Signed(const TMapCoordF& P) { return SignedDistanceToLine(P, A, B); }

    // Starts the mode through the dispatcher as the layer's command does;
    // the finishing calls are recorded in Ended.
    std::shared_ptr<TOmEquidistantLine> Start(const IGrfObjectPtr& Src, bool AllowAccept = false)
    {
        Omd->ModeActivate(omEquidistantLine, dbaEquidistant);
        auto mode = std::dynamic_pointer_cast<TOmEquidistantLine>(Omd->GetRunningMode(omEquidistantLine));
        if (!mode)
            return nullptr;
        mode->SetSourceObject(Src);
        mode->SetCallBack([this](TDBAction Action, bool Ok, const IGrfObjectPtr& Obj) {
            Ended << TEnd{Action, Ok, Obj};
        });
        mode->SetAllowAcceptObject(AllowAccept);
        return mode;
    }
    void Drag(const std::shared_ptr<TOmEquidistantLine>& Mode, const TMapCoordF& From, const TMapCoordF& To)
    {
        Mode->PointingDeviceDown(Win(), From, false);
        Mode->PointingDeviceMove(Win(), TMapCoordF((From.Y + To.Y) / 2, (From.X + To.X) / 2), false);
        Mode->PointingDeviceMove(Win(), To, false);
        Mode->PointingDeviceUp(Win(), To, false);
    }
    static TLines Elements(const IGrfObjectPtr& Obj)
    {
        if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
            return line->GetElements();
        if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj))
            return area->GetElements();
        return {};
    }

    struct TEnd
    {
        TDBAction Action = dbaNone;
        bool Ok = false;
        IGrfObjectPtr Obj;
    };
    QList<TEnd> Ended;
    TScriptedMessages& Msgs() { return *FMessages; }

private:
    TClassCreator FSaved;
    std::unique_ptr<TScriptedMessages> FMessages;
};

} // namespace equidistantworld
