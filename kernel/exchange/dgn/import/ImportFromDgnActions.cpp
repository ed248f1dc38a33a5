/*
 * Adds the command that imports a DGN drawing with its linked databases to the tools menu, and
 * runs the wizard behind it. Register stores a creator under the module's class name, and running
 * that creator puts the module into the GUI once. From then on Activate places the menu item,
 * RefreshRights decides whether it is visible, and UpdateActions enables it from that visibility
 * and the application state. Triggering the command starts the wizard by class name and clears the
 * graphic file cache when it reports success.
 */
#include "kernel/exchange/dgn/import/ImportFromDgnActions.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/exchange/dgn/import/ImportFromDgnDlg.h"
#include "kernel/forms/ClassCreators.h"

#include <QAction>

const QString TImportFromDgnActions::ClassName = QStringLiteral("TImportFromDgnActions");
const QStringList TImportFromDgnActions::RightName = {QStringLiteral("Tools"), QStringLiteral("Import"),
                                                      QStringLiteral("DgnDb")};

TImportFromDgnActions::TImportFromDgnActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("ImportFromDgnActions"));
    A_ImportFromDgnDb = AddAction(
        QStringLiteral("A_ImportFromDgnDb"), QStringLiteral("Nástroje"), QStringLiteral("Import výkresu DGN s databázemi ..."),
        QStringLiteral("Import grafiky a propojených záznamů dBase ze souboru formátu DGN do zvoleného grafického souboru"),
        -1, 0);
    connect(A_ImportFromDgnDb, &QAction::triggered, this, [this] { A_ImportFromDgnDbExecute(); });
    RequireClass(A_ImportFromDgnDb, QString::fromLatin1(TfrmImportFromDGN::ClassName));
}

void TImportFromDgnActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    if (!tools)
        return;
    // The menu is searched for the action first, so a repeated activation does not add a second
    // item.
    for (int i = 0; i < tools->ItemCount(); ++i)
        if (tools->GetItem(i)->Action() == A_ImportFromDgnDb)
            return;
    tools->Add(mikItem, QString(), MenuPosition)->SetAction(A_ImportFromDgnDb);
}

void TImportFromDgnActions::UpdateActions()
{
    // Visibility carries the result of RefreshRights, so a user without the right gets the command
    // disabled as well as hidden.
    A_ImportFromDgnDb->setEnabled(A_ImportFromDgnDb->isVisible() && !IsAppState(asProcess));
}

void TImportFromDgnActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (Rights)
        Rights->RegisterRight(RightName, sgUsers,
                              {QStringLiteral("Nástroje"), QStringLiteral("Import"), QStringLiteral("DGN s databázemi")});
}

void TImportFromDgnActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    // Without a rights manager the command is hidden.
    A_ImportFromDgnDb->setVisible(Rights && Rights->HasRight(RightName));
}

void TImportFromDgnActions::A_ImportFromDgnDbExecute()
{
    QVariantMap params{{QStringLiteral("LayerType"), int(ltGrf)}};
    if (RunClassCreator(QString::fromLatin1(TfrmImportFromDGN::ClassName), params, QStringLiteral("A_ImportFromDgnDb")))
        // The file may be one the graphic-file layer shows.
        if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
            cache->Clear();
}

void TImportFromDgnActions::Register()
{
    RegisterClassCreator(ClassName, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // The name looked up is the object name the constructor sets; the two texts must stay
        // equal, or the check for an existing module no longer matches.
        if (!gui->FindActionModule(QStringLiteral("ImportFromDgnActions")))
            gui->RegisterActionModule<TImportFromDgnActions>();
        return true;
    });
}
