#pragma once
// The accident application as its user meets it, for the tests of every
// accident piece: the program's entry in the test's process, offscreen, on a
// fresh data folder of the embedded server (ProgramWorld.h), with the
// application registered as the executable registers it. The application
// variables are written into the server's store before the entry runs; the
// administrator "ADMIN" logs in through the login dialog; the layer's offer
// of the application's graphic file is answered Yes, so the file is created
// and attached as the active one; the test looks at the running program
// through Run's callback, with the main window; the window then closes,
// which logs out and ends the entry.
//
// Every message is collected in Messages (each question answered Yes).
// Header only: the including test binary links the application, the
// kernel's start-up, layer and edit-mode libraries and the embedded server.
#include "app/KarbolinexLogin.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/EditModeClasses.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/ProgramWorld.h"

#include <gtest/gtest.h>

namespace karbo::test {

class AccidentProgram : public ProgramWorld
{
protected:
    static inline const char* const cPassword = "Nehody-správce-27";

    AccidentProgram() : ProgramWorld(cPassword) {}

    void SetUp() override
    {
        ProgramWorld::SetUp();
        // What the executable registers for the graphic-file layer, then the
        // accident application itself.
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        RegisterEditModeClasses();
        RegisterKarbolinexApp();
    }
    void TearDown() override
    {
        MapInitClass = FSavedInit;
        MapLoginClass = FSavedLogin;
        for (const QString& name : EditModeClassNames())
            RegisterClassCreator(name, nullptr);
        ProgramWorld::TearDown();
    }

    // The graphic-file layer of the running program and its application.
    static std::shared_ptr<TLayerGRF> Layer()
    {
        return std::dynamic_pointer_cast<TLayerGRF>(GrfLayer());
    }
    // The first level of the application whose objects may be of Kind; 0
    // when none is.
    static uint16_t LevelHolding(uint8_t Kind)
    {
        const IGrfAppInterfacePtr app = Layer() ? Layer()->App() : nullptr;
        TGrfAppLevelRec rec;
        for (int i = 0; app && i < app->GetLevelCount(); ++i)
            if (app->GetLevelRec(i, rec) && rec.Kinds.Contains(Kind))
                return rec.Number;
        return 0;
    }
    // Object Idt of the active file edited as the user starts it from the
    // graphic selection; the edit mode that runs then.
    static IOperatingModePtr EditPicked(const TGrfIdt& Idt)
    {
        const auto layer = Layer();
        layer->WorkActivate(SelectWorkName, layer->ActiveTableName(), layer->ActivePassword(), TGrfIdt());
        layer->SelectFile()->Make({Idt});
        layer->GrfEditation();
        return Map->GetOMD()->RunningActiveMode();
    }

private:
    TMapInitFactory FSavedInit = MapInitClass;
    TMapLoginFactory FSavedLogin = MapLoginClass;
};

} // namespace karbo::test
