#pragma once
// What the export dialogs' benchmarks share (DialogBench.h): the lines an
// export writes out, a shapefile of 20 000 lines of 2 to 300 vertices
// (GRFBENCH_OBJECTS sets another count), brought into the active file
// first, untimed: through the shapefile import's wizard on the user's side,
// through its controller onto the same level on the other.
#include "DialogBench.h"
#include "RandomShapefile.h"
#include "journeys/ShapefileSteps.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"

#include <random>
#include <shapefil.h>

namespace dialogbench {

// Fills in B's source, its count and what comes before the export, the
// lines on the level Level of the user's own file; every line must go out.
inline void LinesFirst(TDialogBench& B, uint16_t Level)
{
    B.SourceName = QStringLiteral("linie.shp");
    B.Units = QStringLiteral("lines of 2 to 300 vertices");
    B.LevelName = QStringLiteral("Místní data\\Linie");
    B.Level = Level;
    B.Count = qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? grfbench::ObjectCount() : BenchSize(20000, 300);
    B.Expected = B.Count;
    B.Make = [](const QString& Path, int Count) {
        std::mt19937 random(338);
        return grfbench::WriteRandomShapefile(Path, SHPT_ARC, Count, random);
    };
    B.Before = [](journey::TJourney& J, QString Source) -> journey::TScript {
        QString message;
        auto imported = journey::ImportShapefile(J, Source, &message);
        co_await imported;
    };
    B.ControllerBefore = [Level](const QString& Source) {
        TImportShpToGrfController controller;
        controller.SetSourceFileName(Source);
        controller.SetGrfLevel(Level);
        controller.Import();
        return controller.LastResult() == lrOK;
    };
}

} // namespace dialogbench
