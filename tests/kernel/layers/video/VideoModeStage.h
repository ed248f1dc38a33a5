#pragma once
// The stage of the video mode's and viewer's tests: the video layer world
// of VidLayerFixture.h with the connect modes' stage (the real dispatcher,
// the program's GUI registry, an offscreen map window, questions recorded),
// the video mode registered for omVideo. Derived stages register their
// viewer between Prepare and ShowWindow and undo it before Finish.
#include "tests/kernel/layers/ConnectModeStage.h"
#include "tests/kernel/layers/video/VidLayerFixture.h"

#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/video/VideoMode.h"

namespace videomodestage {

class VideoModeStage : public vidlayer_fixture::VidLayerWorld, public connectstage::TConnectStage
{
protected:
    // The layer world, the stage and the mode's class; false on a failure.
    bool Prepare()
    {
        VidLayerWorld::SetUp();
        if (HasFatalFailure())
            return false;
        Begin();
        RegisterVideoModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omVideo)}};
        return RunClassCreator(TOmVideo::ClassName, params, QStringLiteral("test"));
    }
    void Finish()
    {
        EndWindow();
        SetVideoViewerLocator(nullptr);
        RegisterClassCreator(TOmVideo::ClassName, nullptr);
        VidLayerWorld::TearDown();
        End();
        if (Map) {
            Map->SetCfg(nullptr);
            Map->SetViewControl(nullptr);
        }
    }
};

} // namespace videomodestage
