#pragma once
// The journeys' reading of "Systém → Deník uživatelů  ...", as a person
// reads the users' log.
#include "journeys/Journey.h"

#include <QString>
#include <QStringList>

namespace journey {

// The log opened from the menu: its cells once they hold Line, read page
// by page down the list; ends when the log has closed again.
TScript ReadUsersLog(TJourney& J, QString Line, QStringList& LogCells);

} // namespace journey
