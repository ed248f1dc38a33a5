#pragma once
// How a browser of the layers over a table and its selection moves its grid
// from one to the other: the browser's state (columns, sorting, filter,
// record) goes with it. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QScopeGuard>
#include <QString>

// The grid of Dlg activated on Source with the column descriptions
// BeforeActivate gives, the browser's state saved before into a scratch
// store and loaded again after, then After run; Switching is set the whole
// time, so that the grid's signals meanwhile can tell. Nothing without a
// source.
template <class TBeforeActivate, class TAfter>
void SwitchBrowserSource(TBrowserDlg& Dlg, bool& Switching, const IidaDataSourcePtr& Source,
                         TBeforeActivate BeforeActivate, TAfter After)
{
    if (!Source)
        return;
    Switching = true;
    const auto done = qScopeGuard([&Switching] { Switching = false; });
    const IMapCfgStoragePtr temp = TMapCfgStorage::Create();
    const QString section = QStringLiteral("Temp");
    Dlg.SaveConfiguration(temp, section);
    const TWizardFields wizards = BeforeActivate();
    Dlg.IdaBrowser->Activate(Source, wizards, true);
    Dlg.LoadConfiguration(temp, section);
    After();
}
