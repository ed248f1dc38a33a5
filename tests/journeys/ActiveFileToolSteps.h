#pragma once
// The tools of "Nástroje → Aktivní soubor" that change many objects or
// records at once, as a person runs them: the fast deletion and the bulk
// update of the internal databases.
#include "journeys/Journey.h"

#include "kernel/base/IdaDefs.h"

#include <QString>

namespace journey {

// "Rychlé odstranění objektů ...": in its dialog the kind Kind and the level
// Level ticked with the space bar, "Ok", the question that holds Question
// (its text noted in Asked) confirmed. Ends when the question is answered;
// the run goes on from there.
TScript FastDeleteByHand(TJourney& J, int Kind, int Level, QString Question, QString* Asked = nullptr);

// "Editace interních databází ...", the question whether to read the
// records answered Yes; once the dialog (Dialog) lists the level Level, its
// row (its text in LevelText) is the current one. Reading a big file may
// take up to TimeoutMs.
TScript OpenBulkUpdate(TJourney& J, uint16_t Level, QWidget*& Dialog, QString& LevelText,
                       int TimeoutMs = TJourney::DefaultTimeoutMs);
// In the bulk update's dialog: the first record's value in the editor of
// the field named Field (of the level's Fields) selected and Value typed
// over it, "Provést".
TScript TypeBulkValueAndStart(TJourney& J, QWidget* Dialog, uint16_t Level, TidaFields Fields, QString Field,
                              QString Value);

} // namespace journey
