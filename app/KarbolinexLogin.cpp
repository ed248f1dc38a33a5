/*
 * Registration stores factories, so the login object is built only when one is called. Its two
 * hooks nest around the kernel's: the application interface is attached before the inherited
 * initialisation and taken away after the inherited clean-up. Both pass over the interface when
 * there is no graphic-file layer.
 */
#include "app/KarbolinexLogin.h"

#include "accidents/app/KarbolinexActions.h"
#include "accidents/app/TbNehodaRzv.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "kernel/base/MapInterface.h"

#include <QAction>

// Outside any namespace, as the resource initialiser must be.
static void InitKarbolinexResources()
{
    // Resources linked in from a static library do not register themselves without this call.
    Q_INIT_RESOURCE(accidents_app);
}

void TKarbolinexLogin::AppGrfExportToDGNExecute()
{
    const ILayerGRFPtr grf = GrfLayer();
    if (grf && grf->ActiveFile(true))
        grf->ExportToDGN();
}

void TKarbolinexLogin::Init_AppSpecifics()
{
    if (const ILayerGRFPtr grf = GrfLayer()) {
        grf->SetApp(std::make_shared<TKarbolinexGrfAppInterface>());
        if (const IGrfAppInterfacePtr app = grf->GetApp())
            app->Activate();
    }
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapActions* actions = gui->GetActions())
            if (QAction* action = actions->Find(QStringLiteral("A_GrfExportToDGN"))) {
                // Drops every earlier receiver of the signal, so one click exports once, even if
                // this runs again for the same action.
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                QObject::connect(action, &QAction::triggered, action, [] { AppGrfExportToDGNExecute(); });
            }
    TMapLogin::Init_AppSpecifics();
}

void TKarbolinexLogin::Done_AppSpecifics()
{
    TMapLogin::Done_AppSpecifics();
    // The layer lets the application go; its neutral interface takes over.
    if (const ILayerGRFPtr grf = GrfLayer()) {
        // Deactivation comes first, while the layer still holds the interface.
        if (const IGrfAppInterfacePtr app = grf->GetApp())
            app->Deactivate();
        grf->SetApp(nullptr);
    }
}

void RegisterKarbolinexApp()
{
    InitKarbolinexResources();
    MapInitClass = [] { return std::make_unique<TKarbolinexInit>(); };
    MapLoginClass = [] { return std::make_unique<TKarbolinexLogin>(); };
    TTbNehodaRzv::Register();
    TKarbolinexActions::Register();
}
