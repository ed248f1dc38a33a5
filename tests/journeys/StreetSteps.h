#pragma once
// What the street-network journeys set up and look at: a city's network
// delivered by its supplier into the network's tables (streets, their laps
// between crossings, the crossings, the laps' lines), the network's browsers
// and the lap's record dialog as a person reaches them.
#include "journeys/Journey.h"
#include "kernel/base/SmallRecords.h"

#include <QString>
#include <QStringList>

class QTreeView;

namespace journey {

// A city of Streets streets, each of Laps laps in a row between Laps + 1
// crossings of its own: street s (from 1) is named "Ulice <s>" (s in four digits), its
// crossings are s * 100 + 0 … s * 100 + Laps, its lap i joins the crossings
// s * 100 + i and s * 100 + i + 1 (the street numbers up to 9999) and its line runs east from its first
// crossing, 80 m a lap, one street 100 m north of the one before; the
// address points, when the city has them, 10 m north of their laps' middles.
struct TCity
{
    int Streets = 0;
    int Laps = 0;
    // One address point beside each lap (number Address), its street's
    // number but no name given: the address layer takes the names from the
    // network, whose delivery carries Stamp.
    bool Addresses = false;
    QString Stamp = QStringLiteral("Dodávka 1");

    int LapCount() const { return Streets * Laps; }
    int CrossingCount() const { return Streets * (Laps + 1); }
    static int Crossing(int Street, int I) { return Street * 100 + I; }
    static TStreetLap Lap(int Street, int I) { return {Crossing(Street, I), Crossing(Street, I + 1)}; }
    // Four digits: the names sort as the numbers do.
    static QString StreetName(int Street) { return QStringLiteral("Ulice %1").arg(Street, 4, 10, QLatin1Char('0')); }
    static int Address(int Street, int I) { return Street * 100 + I + 1; }
    TStreetLap LastLap() const { return Lap(Streets, Laps - 1); }
};

// The city delivered into the network's database as its supplier does:
// the tables made when missing, all records in one transaction; the layer
// sees them from the next login on.
bool DeliverCity(const TCity& City);

// A fresh installation's first login (the password changed to Password),
// the city delivered (Delivered tells whether it was written) and the next
// login, from which the layers have it.
TScript DeliverAndLogInAgain(TJourney& J, TCity City, QString Password, bool& Delivered);

// The lap browser ("Nástroje → Uliční síť → Úseky ...") at the city's last
// lap (Ctrl+End).
TScript LapBrowserAtTheLastLap(TJourney& J, TCity City, QPointer<QWidget>& Laps);

// The network's browser chosen from "Nástroje → Uliční síť" (Item, e.g.
// "Úseky ..."), shown with the title Title and its first rows read.
TScript OpenNetworkBrowser(TJourney& J, QString Item, QString Title, QPointer<QWidget>& Browser);

// The browser Window (titled Title) left with Escape; ends when it is gone.
TScript CloseBrowser(TJourney& J, QWidget* Window, QString Title);

// The record grid of a network browser or pick dialog.
QTreeView* NetworkGrid(QWidget* Window);

// The shown texts of the grid's current row, digits without the grouping.
QStringList CurrentRow(QTreeView* Grid);

// Ctrl+End in the grid; ends when its current row holds Text.
TScript ToLastRow(TJourney& J, QTreeView* Grid, QString Text);

// The browser's tool button named Name (e.g. "EditBtn"), clicked.
void ClickBrowserTool(TJourney& J, QWidget* Browser, const QString& Name);

// The tab Caption of a page control of Window, clicked; false without one.
bool ClickPage(QWidget* Window, const QString& Caption);

} // namespace journey
