#pragma once
// The reduced network of a dialog's benchmark drawn by hand on the accident
// file's levels, as the journeys draw it
// (tests/journeys/ReducedNetworkJourney.cpp): the map zoomed in to 1:2 000,
// the selection mode, on the level "1 Uzly" each node drawn with "Objekt →
// Tvorba objektu" and its number typed into its record dialog, on "2 Úseky"
// each section drawn from node to node (the dialog finds its nodes; its
// street, start and end typed). Section s joins the nodes s and s + 1 and is
// stored from the lower to the higher.
#include "BenchDialogSide.h"
#include "BenchSize.h"
#include "DialogBench.h"
#include "journeys/Journey.h"
#include "journeys/ReducedNetworkSteps.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/display/MapWindow.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace dialogbench {

// Where node I lies: a serpentine of rows across the middle of the view,
// nodes Spacing apart, so that each section joins two neighbours and passes
// no other node.
inline TMapCoordF NodeAt(const TMapRectF& View, int Nodes, int I)
{
    const double width = std::abs(View.P2.X - View.P1.X), height = std::abs(View.P2.Y - View.P1.Y);
    const int columns = std::max(2, int(std::ceil(std::sqrt(Nodes * width / height))));
    const int rows = (Nodes + columns - 1) / columns;
    const double spacing = std::min(0.8 * width / columns, 0.8 * height / std::max(rows, 1));
    const int row = (I - 1) / columns;
    const int inRow = (I - 1) % columns;
    const int column = row % 2 == 0 ? inRow : columns - 1 - inRow;
    const double y0 = (View.P1.Y + View.P2.Y) / 2 - spacing * (rows - 1) / 2;
    const double x0 = (View.P1.X + View.P2.X) / 2 - spacing * (columns - 1) / 2;
    return TMapCoordF(std::round(y0 + row * spacing), std::round(x0 + column * spacing));
}

// The network of Sections sections drawn by hand on the accident file's
// levels; the record dialogs' titles and questions noted in Seen.
inline journey::TScript DrawNetwork(journey::TJourney& J, int Sections, QStringList& Seen)
{
    using journey::TJourney;
    TMapWindow* window = TJourney::ActiveMapWindow();
    const TMapRectF start = window->GetProjection()->Rect();
    const TMapCoordF centre(std::round((start.P1.Y + start.P2.Y) / 2), std::round((start.P1.X + start.P2.X) / 2));
    auto zoomed = journey::ZoomInAt(J, centre, 2000);
    co_await zoomed;
    const TMapRectF view = window->GetProjection()->Rect();
    auto selecting = journey::ChooseSelectionMode(J);
    co_await selecting;

    QList<TMapCoordF> nodes;
    for (int n = 1; n <= Sections + 1; ++n)
        nodes << NodeAt(view, Sections + 1, n);
    auto network = journey::DrawNodesAndSections(J, nodes, QStringLiteral("Hlavni"), Seen);
    co_await network;
}

// The count of sections of a benchmark's every side: the variable Variable's
// when it is set, else Full (Small in the test command's small run), put
// into Variable for the sides' processes.
inline int DrawnSections(const char* Variable, int Full, int Small)
{
    const int given = qEnvironmentVariableIntValue(Variable);
    const int sections = given > 0 ? given : BenchSize(Full, Small);
    qputenv(Variable, QByteArray::number(sections));
    return sections;
}

// The login, the network of Sections sections drawn by hand (untimed), the
// command Menu's wizard Title run with Typed (OnPage looking at each page
// first), timed by TimedWizard into Run; what it wrote by Written, when
// given, once it has answered; the program ended through its menu.
inline journey::TScript WizardOverDrawnNetwork(journey::TJourney& J, int Sections, QStringList Menu, QString Title,
                                               QList<std::pair<QString, QString>> Typed,
                                               std::function<void(QWidget*)> OnPage, std::function<int()> Written,
                                               TDialogRun& Run)
{
    auto loggedIn = LogInToTheMap(J);
    co_await loggedIn;
    auto settled = J.Pause(300);
    co_await settled;
    QStringList seen;
    QElapsedTimer drawing;
    drawing.start();
    auto network = DrawNetwork(J, Sections, seen);
    co_await network;
    std::fprintf(stderr, "the network of %d sections drawn in %.1f s; the active file's objects: %d\n", Sections,
                 drawing.elapsed() / 1000.0, journey::ActiveObjectCount());

    J.ChooseMenu(Menu);
    auto wizard = TimedWizard(J, Title, Typed, &Run.Messages, &Run.Ms, OnPage);
    co_await wizard;
    if (Written)
        Run.Written = Written();
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
    Run.Through = true;
}

} // namespace dialogbench
