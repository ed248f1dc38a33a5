/*
 * Creates two actions as children of the given object, which then owns and deletes them; no
 * trigger is connected here, so other code can find each one by its object name.
 */
#include "kernel/forms/cfgdlg/CfgPageActions.h"

#include <QAction>

void AddCacheActions(QObject* Actions)
{
    auto* empty = new QAction(QStringLiteral("Vyprázdnění vyrovnávací paměti"), Actions);
    empty->setObjectName(QStringLiteral("EmptyCacheAct"));
    empty->setToolTip(QStringLiteral("Vyprázdní vyrovnávací paměť aktivního uživatele"));
    auto* release = new QAction(QStringLiteral("Uvolnění otevřených souborů ve vyrovnávací paměti"), Actions);
    release->setObjectName(QStringLiteral("ReleaseFilesAct"));
    release->setToolTip(QStringLiteral("Uvolní všechny otevřené soubory ve vyrovnávací paměti aktivního uživatele"));
}
