#pragma once
// The steps of the journeys that print the map window.
#include "journeys/Journey.h"

#include <QPointer>
#include <QStringList>

namespace journey {

// "Systém → Obsah mapového okna → na tiskárnu ...": the print dialog shown
// ("Tisk mapového okna") with its last printer, the PDF file, chosen;
// Printers gets the printers it lists.
TScript OpenMapWindowPrint(TJourney& J, QPointer<QWidget>& Dialog, QStringList* Printers = nullptr);

} // namespace journey
