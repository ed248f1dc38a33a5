#pragma once
// Steps of the journeys through the administration of sharings.
#include "journeys/Journey.h"

#include <memory>

class QWidget;
class TLayerSgf;

namespace sharingsteps {

// The administrator's notice of his first password confirmed and his
// login with it on a fresh installation; ends when the main window is up.
journey::TScript AdministratorsFirstLogIn(journey::TJourney& J);

// The sharing layer of the running program; null before the login.
std::shared_ptr<TLayerSgf> SharingLayer();

// "Přidat" in the list of sharings: the sharing Name in "Nastavení sdílení",
// offering the water file when Files is given (chosen with "Přidat ..." in
// the multiple choice of databases and tables; Files gets its row), "OK".
// Ends when the list holds Listed sharings.
journey::TScript AddSharing(journey::TJourney& J, QWidget* List, QString Name, int Listed, QString* Files);

// "Nástroje" → "Správa sdílených souborů ...": ends when its list is shown
// and holds Listed sharings; List gets it.
journey::TScript OpenSharings(journey::TJourney& J, int Listed, QWidget*& List);

// "OK" in the list of sharings List; ends when the layer has taken Taken
// sharings in use, whose names Names gets.
journey::TScript ConfirmSharings(journey::TJourney& J, QWidget* List, int Taken, QStringList& Names);

// "Návrat" in the sharing's definition Edit and in the list of sharings
// List, then the program ended; ends when it has ended.
journey::TScript LeaveAndEnd(journey::TJourney& J, QWidget* Edit, QWidget* List);

// The names the list of sharings shows, from the top.
QStringList ListedSharings(const QWidget* List);

} // namespace sharingsteps
