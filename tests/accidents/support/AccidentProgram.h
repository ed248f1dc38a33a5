#pragma once
// The accident application as its user meets it, for the tests of every
// accident piece: the program's entry in the test's process, offscreen, on a
// fresh data folder of the embedded server (the connection file's
// "data-path"), with the application registered as the executable registers
// it. The application variables are written into the server's store before
// the entry runs; the administrator "ADMIN" logs in through the login
// dialog; the layer's offer of the application's graphic file is answered
// Yes, so the file is created and attached as the active one; the test looks
// at the running program through Run's callback, with the main window; the
// window then closes, which logs out and ends the entry.
//
// Every message is collected in Messages (each question answered Yes).
// Header only: the including test binary links the application, the
// kernel's start-up, layer and edit-mode libraries and the embedded server.
#include "accidents/app/KarbolinexLogin.h"
#include "kernel/app/DisplayPieces.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/EditModeClasses.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "platform/appserver/AppServerData.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/EngineSession.h"
#include "support/ProgramRun.h"
#include "support/ProgramStart.h"
#include "support/TestSupport.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace karbo::test {

class AccidentProgram : public testing::Test
{
protected:
    static inline const char* const cPassword = "Nehody-správce-27";

    void SetUp() override
    {
        Start.emplace(Dir.path(), QByteArray(cPassword));
        StartupHooks.InstallServer = [this](bool) {
            AppServerConfigure(DataPath(), [](const QString&, const QString&) {});
            InstallAppServerLibrary();
        };
        // What the executable registers for the graphic-file layer, then the
        // accident application itself.
        RegisterKernelStartupPieces();
        RegisterDisplayStartupPieces();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        RegisterServiceCreator(QStringLiteral("TLayerMgr"),
                               [](IMapInterface& Registry) { Registry.SetLayers(std::make_shared<TLayerMgr>()); });
        RegisterLayerGrfClass();
        RegisterEditModeClasses();
        RegisterKarbolinexApp();
    }
    void TearDown() override
    {
        MapInitClass = FSavedInit;
        MapLoginClass = FSavedLogin;
        RegisterLayerClass(ltGrf, nullptr);
        for (const QString& name : EditModeClassNames())
            RegisterClassCreator(name, nullptr);
        RegisterServiceCreator(QStringLiteral("TLayerMgr"), {});
        Start.reset();
    }

    QString DataPath() const { return Dir.file(QStringLiteral("data")); }

    // Writes an application variable into the server's store, as the
    // administrator's tools do, before the program starts.
    void StoreVar(const QString& Name, const QString& Value)
    {
        TidaManager tool;
        ASSERT_TRUE(AddEngineSession(tool, QStringLiteral("tool")));
        QString error;
        ASSERT_TRUE(AppServerProvision(tool, QStringLiteral("tool"), DataPath(), {}, error)) << error.toStdString();
        ASSERT_TRUE(AppServerWriteAppVar(tool, QStringLiteral("tool"), Name, Value, error)) << error.toStdString();
    }
    void StoreVars(const QMap<QString, QString>& Vars)
    {
        for (auto i = Vars.cbegin(); i != Vars.cend(); ++i)
            StoreVar(i.key(), i.value());
    }

    // Runs the program; Look runs once with the main window up and the
    // administrator logged in, Closed right after the window closed. False
    // when the main window never came up (the messages say why).
    bool Run(const std::function<void(TMapMainForm&)>& Look,
             const std::function<void(TMapMainForm&)>& Closed = {})
    {
        TProgramRun entry;
        entry.WhenUp = Look;
        entry.WhenClosed = Closed;
        ExitCode = entry.Run(QString::fromUtf8(cPassword));
        return entry.Up;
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

    TempDir Dir;
    std::optional<TProgramStartScope> Start;
    QStringList Messages;
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Messages << Msg;
            return true;
        }};
    int ExitCode = -1;

private:
    TMapInitFactory FSavedInit = MapInitClass;
    TMapLoginFactory FSavedLogin = MapLoginClass;
};

} // namespace karbo::test
