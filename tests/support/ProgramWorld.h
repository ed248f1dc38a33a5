#pragma once
// The running program for the tests that start it whole in their process:
// the program's entry on a fresh data folder of the embedded server (the
// connection file's "data-path"), logged in as the administrator with the
// fixture's password, with the kernel's and the display's start-up pieces,
// the layer manager and the graphic-file layer registered as the program
// registers them. A fixture adds what else it needs after SetUp and takes
// it out before TearDown. Every message shown is kept in Messages and every
// question answered Yes.
#include "kernel/app/DisplayPieces.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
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

class ProgramWorld : public testing::Test
{
protected:
    // Password: the administrator's first password, which the login is
    // answered with.
    explicit ProgramWorld(const char* Password) : FPassword(Password) {}

    void SetUp() override
    {
        Start.emplace(Dir.path(), QByteArray(FPassword));
        StartupHooks.InstallServer = [this](bool) {
            AppServerConfigure(DataPath(), [](const QString&, const QString&) {});
            InstallAppServerLibrary();
        };
        RegisterKernelStartupPieces();
        RegisterDisplayStartupPieces();
        RegisterServiceCreator(QStringLiteral("TLayerMgr"),
                               [](IMapInterface& Registry) { Registry.SetLayers(std::make_shared<TLayerMgr>()); });
        RegisterLayerGrfClass();
    }
    void TearDown() override
    {
        RegisterLayerClass(ltGrf, nullptr);
        RegisterServiceCreator(QStringLiteral("TLayerMgr"), {});
        Start.reset();
    }

    // The embedded server's data folder.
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

    // Runs the program, logging in with the password, until its main window
    // has closed; the entry's exit code.
    int Run(TProgramRun& Entry) { return Entry.Run(QString::fromUtf8(FPassword)); }
    // Runs the program; Look runs once with the main window up and the
    // administrator logged in, Closed right after the window closed. The
    // exit code is kept in ExitCode; false when the main window never came
    // up (the messages say why).
    bool Run(const std::function<void(TMapMainForm&)>& Look, const std::function<void(TMapMainForm&)>& Closed = {})
    {
        TProgramRun entry;
        entry.WhenUp = Look;
        entry.WhenClosed = Closed;
        ExitCode = Run(entry);
        return entry.Up;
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
    const char* FPassword;
};

} // namespace karbo::test
