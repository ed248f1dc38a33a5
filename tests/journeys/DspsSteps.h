#pragma once
// What the journeys of DSPS actions do in the list of actions and on the
// first page of the new action's wizard.
#include "journeys/Journey.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace journey {

// "Nástroje → DSPS → Seznam akcí ...": the list; List gets it.
TScript OpenDspsList(TJourney& J, QWidget*& List);

// The list's tool bar item Name, as the user chooses it (the bar may fold
// it into its extension menu on a small screen).
void ChooseDspsListItem(QWidget* List, const QString& Name);

// The wizard's first page: the registry number Ec, the name and the folder
// typed, and once the folder's drawing Shown is listed, every drawing of
// the folder chosen by the list's "Vybrat vše". Ends when they are chosen.
TScript DspsFirstPage(TJourney& J, QPointer<QWidget> Wizard, QString Ec, QString Name, QString Folder,
                      QString Shown);

// From the list's "Nová akce" on: the wizard's first page (DspsFirstPage),
// the wizard gone through to its end (RunWizard, what it showed into
// Messages, the offer of another action declined), and the list closed by
// Escape once it shows the registry number Ec; Rows gets its cells then.
TScript ImportDspsAction(TJourney& J, QPointer<QWidget> List, QString Ec, QString Name, QString Folder,
                         QString Shown, QStringList* Messages, QStringList* Rows);

} // namespace journey
