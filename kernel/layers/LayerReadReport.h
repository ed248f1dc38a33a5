#pragma once
// The drawing report of a layer that could not read its data.
#include <QString>

class IidaFile;

// Adds to the map windows' drawing report what kept a layer from reading
// Table: File's last error, or Missing when there is no File. A table that
// does not exist yet (a fresh installation, data not imported yet) is no
// fault: the layer draws nothing and says nothing, unless Listed: a table
// that the user's own list names (the map base's files) and that is gone is
// a fault to see. Main thread only.
// Adds Line to the map windows' drawing report.
void AddToDrawingReport(const QString& Line);
void ReportLayerReadError(const QString& Table, const IidaFile* File,
                          const QString& Missing = QStringLiteral("soubor nelze otevřít"), bool Listed = false);
