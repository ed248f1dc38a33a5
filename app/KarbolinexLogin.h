#pragma once
// The accident application's start-up and login: TKarbolinexInit runs the
// kernel's start-up unchanged; TKarbolinexLogin attaches the accident
// application interface to the graphic-file layer at login (and activates
// it) and takes it away again at logout, so that the layer holds the
// kernel's neutral interface between two logins. RegisterKarbolinexApp,
// called by the executable before the program's entry, installs both
// classes and the application's resources. Main thread only.
#include "kernel/app/MapInit.h"
#include "kernel/app/MapLogin.h"

class TKarbolinexInit : public TMapInit
{
public:
    QString ClassName() const override { return QStringLiteral("TKarbolinexInit"); }
};

class TKarbolinexLogin : public TMapLogin
{
public:
    QString ClassName() const override { return QStringLiteral("TKarbolinexLogin"); }

    // The handler of the action "A_GrfExportToDGN": the layer's export of
    // the active file, when there is one.
    static void AppGrfExportToDGNExecute();

protected:
    void Init_AppSpecifics() override;
    void Done_AppSpecifics() override;
};

// Makes the program the accident application: its start-up and login
// classes and the resources of its report templates.
void RegisterKarbolinexApp();
