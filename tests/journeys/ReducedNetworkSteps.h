#pragma once
// The reduced network drawn by hand on the accident file's levels, as a
// person draws it: shared by the journeys and the dialogs' benchmarks.
#include "journeys/Journey.h"

#include "kernel/base/MapTypes.h"

#include <QList>
#include <QStringList>

namespace journey {

// In the group "Liniová síť QXU": on "1 Uzly" node n (from 1) at Nodes[n - 1]
// with "Objekt → Tvorba objektu", its number typed into its record dialog;
// on "2 Úseky" section s from node s to s + 1 (the dialog finds its nodes),
// Street, "Uzel s" and "Uzel s + 1" typed as its street, start and end. The
// record dialogs' titles and questions noted in Seen. The selection mode
// runs and the view is zoomed in before.
inline TScript DrawNodesAndSections(TJourney& J, QList<TMapCoordF> Nodes, QString Street, QStringList& Seen)
{
    const QStringList group = {QStringLiteral("Liniová síť QXU")};
    auto nodesActive = MakeAccidentLevelActive(J, group + QStringList{QStringLiteral("1 Uzly")}, 1);
    co_await nodesActive;
    for (int n = 1; n <= Nodes.size(); ++n) {
        auto node = CreateObjectByHand(J, {Nodes[n - 1]}, {{QStringLiteral("NumberEdi"), QString::number(n)}}, Seen);
        co_await node;
    }
    auto sectionsActive = MakeAccidentLevelActive(J, group + QStringList{QStringLiteral("2 Úseky")}, 2);
    co_await sectionsActive;
    for (int s = 1; s < Nodes.size(); ++s) {
        auto section = CreateObjectByHand(J, {Nodes[s - 1], Nodes[s]},
                                          {{QStringLiteral("UliceEdi"), Street},
                                           {QStringLiteral("ZacatekEdi"), QStringLiteral("Uzel %1").arg(s)},
                                           {QStringLiteral("KonecEdi"), QStringLiteral("Uzel %1").arg(s + 1)}},
                                          Seen);
        co_await section;
    }
}

} // namespace journey
