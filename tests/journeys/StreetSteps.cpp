/*
 * Builds a made-up street network in the map's database, then drives the windows that browse it.
 * DeliverCity creates the tables and fills them in stages: street, crossing and lap records, then
 * the drawn lines, then address points if wanted. The writers pass nothing to each other; they
 * agree because each takes its numbers from the same TCity. The later steps are coroutines that
 * send a key or click and then wait for the visible result, so a delivery has to come before a
 * browser is opened on it.
 */
#include "journeys/StreetSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/controls/PageControl.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/address/AdrFile.h"
#include "kernel/layers/address/LayerAdr.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeView>

namespace journey {

namespace {

// Where the city lies (a corner of it in the map's coordinates).
constexpr double cCityWest = 740000;
constexpr double cCitySouth = 1045000;
// Laps run along the first coordinate and streets are stacked along the second. Lap index 3 of
// street 2 thus spans 740240 to 740320 at 1045200.
constexpr double cCityLapLength = 80;
constexpr double cCityStreetGap = 100;

// True when the table is there afterwards, whether found or created. A table that exists is left
// as it is, with its rows and structure.
bool CityTable(IidaManager& Ida, const QString& Database, const QString& Table, const TidaFields& Fields,
                  const TidaIndices& Indices, const TidaTableInfo& Info)
{
    const QString session = Ida.GetDefaultSession();
    return Ida.TableExists(session, Database, Table) ||
           Ida.TableCreate(session, Database, Table, QString(), Fields, Indices, Info, false, QString());
}

// Opens no transaction itself: DeliverCity holds one around the call and commits only when this
// returns true. The first failed write clears the flag that every loop tests, so nothing more is
// written to the three tables' rows.
bool WriteCityRecords(const TCity& City, const QString& Database)
{
    TIdaError error;
    const IStreetFilePtr streets = TStreetFile::Open(Database, StreetTableName, error);
    const IStreetLapFilePtr laps = streets ? TStreetLapFile::Open(Database, StreetLapTableName, error) : nullptr;
    const ICrossingFilePtr crossings = laps ? TCrossingFile::Open(Database, CrossingTableName, error) : nullptr;
    // Each file is opened only if the one before it was, so this single test covers all three.
    if (!crossings)
        return false;
    bool written = true;
    for (int s = 1; written && s <= City.Streets; ++s) {
        TStreetRec street;
        street.StreetNumber = s;
        street.Name = TCity::StreetName(s);
        written = streets->WriteStreet(street, false);
        // The bound is inclusive because a chain of laps has one more crossing than laps: three
        // laps need crossings 0 to 3.
        for (int i = 0; written && i <= City.Laps; ++i) {
            TCrossingRec crossing;
            crossing.CrossingNumber = TCity::Crossing(s, i);
            crossing.Idt = TGrfIdt::Make(1, 3, 0, crossing.CrossingNumber);
            crossing.Name = QStringLiteral("Křižovatka %1").arg(crossing.CrossingNumber);
            crossing.MainStreetNumber = s;
            written = crossings->WriteCrossing(crossing, false);
        }
        for (int i = 0; written && i < City.Laps; ++i) {
            TStreetLapRec lap;
            // WriteCityLines builds its identifier from the same four values, which is what pairs
            // a lap record with its line. Change both together.
            lap.Idt = TGrfIdt::Make(2, 1, s, i + 1);
            lap.StreetNumber = s;
            lap.StreetLap = TCity::Lap(s, i);
            lap.MapLength = float(cCityLapLength);
            lap.Length = float(cCityLapLength);
            written = laps->WriteStreetlap(lap, false);
        }
    }
    // The delivery's stamp, which the address points' street names follow.
    streets->SetAppData(QStringLiteral("Info"), City.Stamp);
    streets->Close();
    laps->Close();
    crossings->Close();
    return written;
}

bool WriteCityLines(const TCity& City, const QString& Database)
{
    TIdaError error;
    const IGrfFilePtr objects = TGrfFile::PublicOpen(ltStn, Database, TLayerStn::ObjTableName, QString(), error);
    if (!objects)
        return false;
    bool written = true;
    for (int s = 1; written && s <= City.Streets; ++s)
        for (int i = 0; written && i < City.Laps; ++i) {
            const double y = cCitySouth + s * cCityStreetGap;
            const TStreetLap lap = TCity::Lap(s, i);
            auto line = NewMapObject<TObjLine>();
            line->SetIdt(TGrfIdt::Make(2, 1, s, i + 1));
            // The end of one lap is computed exactly as the start of the next, so neighbouring
            // lines meet without a gap. The length drawn equals the one stored in the lap record.
            line->SetElements({{TMapCoordF(cCityWest + i * cCityLapLength, y), TMapCoordF(cCityWest + (i + 1) * cCityLapLength, y)}});
            line->SetAppData(QStringLiteral("Crossing1"), QString::number(lap.Crossing1));
            line->SetAppData(QStringLiteral("Crossing2"), QString::number(lap.Crossing2));
            line->SetAppData(QStringLiteral("StreetNumber"), QString::number(s));
            written = objects->ObjectWrite(line, false);
        }
    objects->Close();
    return written;
}

// Addresses go to the address layer's own session and database, so they need a transaction
// separate from those in DeliverCity.
bool WriteCityAddresses(const TCity& City)
{
    TIdaError error;
    const IADRFilePtr addresses =
        TAdrFile::Open(TLayerAdr::SessionName, TLayerAdr::Database(), AddressTableName, true, error);
    if (!addresses)
        return false;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IidaSessionPtr session = ida->SessionOpen(TLayerAdr::SessionName);
    TWriteTransaction transaction(session ? session->DatabaseOpen(TLayerAdr::Database()) : nullptr);
    bool written = transaction.Started();
    for (int s = 1; written && s <= City.Streets; ++s)
        for (int i = 0; written && i < City.Laps; ++i) {
            TAddressRec rec;
            rec.ID = TCity::Address(s, i);
            // Coordinates are whole thousandths here, with the south value first, the reverse of
            // the order used for the lines. Street 1, lap index 0 gives 1045110000 and 740040000:
            // the middle of the lap, 10 units off its line. Both fit in 32 bits.
            rec.Coord = TMapCoordI(uint32_t((cCitySouth + s * cCityStreetGap + 10) * 1000),
                                   uint32_t((cCityWest + (i + 0.5) * cCityLapLength) * 1000));
            rec.CadNumber = 1;
            rec.CadName = QStringLiteral("Město");
            rec.StreetNumber = s;
            // The names come from the street network, at the first browse.
            rec.Number.DescriptiveNumber = uint16_t(rec.ID % 60000);
            // The remainder above keeps the descriptive number within 16 bits, so ID 60001 becomes
            // 1. This number counts from one along the street.
            rec.Number.OrientationNumber = uint16_t(i + 1);
            written = addresses->RecordWrite(rec);
        }
    // A failed write skips the commit, while the file is closed either way.
    written = written && transaction.Commit();
    addresses->Close();
    return written;
}

} // namespace

// Each stage commits on its own, so false can mean a partial delivery: records stay in the
// database if the lines fail after them.
bool DeliverCity(const TCity& City)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!ida || !asc)
        return false;
    const QString database = asc->GetDbProxy(ltStn);
    const QString app = asc->GetAppName();
    const uint32_t owner = asc->GetAppOwner();
    if (!CityTable(*ida, database, StreetTableName, TStreetFile::Fields(), TStreetFile::Indices(),
                      TStreetFile::TableInfo(owner, app)) ||
        !CityTable(*ida, database, StreetLapTableName, TStreetLapFile::Fields(), TStreetLapFile::Indices(),
                      TStreetLapFile::TableInfo(owner, app)) ||
        !CityTable(*ida, database, CrossingTableName, TCrossingFile::Fields(), TCrossingFile::Indices(),
                      TCrossingFile::TableInfo(owner, app)) ||
        !CityTable(*ida, database, TLayerStn::ObjTableName, TGrfFile::Fields(), TGrfFile::Indices(),
                      TGrfFile::TableInfo(owner, app)))
        return false;
    const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession());
    {
        TWriteTransaction transaction(session ? session->DatabaseOpen(database) : nullptr);
        if (!transaction.Started() || !WriteCityRecords(City, database) || !transaction.Commit())
            return false;
    }
    // The block above ends the first transaction's life before this one begins on the same
    // database.
    TWriteTransaction transaction(session->DatabaseOpen(database));
    if (!transaction.Started() || !WriteCityLines(City, database) || !transaction.Commit())
        return false;
    return !City.Addresses || WriteCityAddresses(City);
}

// Picks the first visible tree with at least two columns, which passes over single-column trees in
// the same window. A null window gives null, so polling code may call it after the window has
// gone.
QTreeView* NetworkGrid(QWidget* Window)
{
    if (!Window)
        return nullptr;
    for (QTreeView* view : Window->findChildren<QTreeView*>())
        if (view->isVisible() && view->model() && view->model()->columnCount() >= 2)
            return view;
    return nullptr;
}

// Gives one text per column, empty cells included, so positions match the columns. The list is
// empty when there is no grid or no current row.
QStringList CurrentRow(QTreeView* Grid)
{
    QStringList texts;
    const QModelIndex at = Grid ? Grid->currentIndex() : QModelIndex();
    if (!at.isValid())
        return texts;
    for (int c = 0; c < Grid->model()->columnCount(); ++c) {
        QString text = Grid->model()->index(at.row(), c, at.parent()).data().toString().trimmed();
        // The grid groups the digits of its numbers.
        bool digits = !text.isEmpty();
        for (const QChar ch : text)
            digits = digits && (ch.isDigit() || ch.isSpace());
        // Only cells made up wholly of digits and spaces are joined: "12 345" becomes "12345",
        // while a name containing a number keeps its spaces.
        if (digits)
            text.remove(QRegularExpression(QStringLiteral("\\s")));
        texts << text;
    }
    return texts;
}

// Browser refers to the caller's variable and is filled once the window appears, so it must
// outlive the coroutine. The strings are taken by value because they are used across suspensions.
TScript OpenNetworkBrowser(TJourney& J, QString Item, QString Title, QPointer<QWidget>& Browser)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Uliční síť"), Item});
    auto shown = J.Window(Title);
    Browser = co_await shown;
    // The condition holds its own guarded pointer. If the window is destroyed while waiting, the
    // pointer turns null and the condition is simply false.
    QPointer<QWidget> window = Browser;
    auto rows = J.UntilTrue(QStringLiteral("the rows of ") + Title, [window] {
        QTreeView* grid = NetworkGrid(window);
        return grid && grid->model()->rowCount() > 0;
    });
    co_await rows;
}

// Text must equal a whole cell as CurrentRow returns it, so numbers are passed without digit
// grouping.
TScript ToLastRow(TJourney& J, QTreeView* Grid, QString Text)
{
    QPointer<QTreeView> grid(Grid);
    J.Key(Grid, Qt::Key_End, Qt::ControlModifier);
    auto atEnd = J.UntilTrue(QStringLiteral("the last row holding ") + Text,
                             [grid, Text] { return grid && CurrentRow(grid).contains(Text); });
    co_await atEnd;
}

// An action without a widget on its bar cannot be clicked there, so the search moves on and
// finally falls back to a click by name.
void ClickBrowserTool(TJourney& J, QWidget* Browser, const QString& Name)
{
    for (QToolBar* bar : Browser->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->objectName() == Name)
                if (QWidget* button = bar->widgetForAction(a))
                    return J.Click(button);
    J.Click(Browser, Name);
}

bool ClickPage(QWidget* Window, const QString& Caption)
{
    for (TcrCustomPageControl* pages : Window->findChildren<TcrCustomPageControl*>())
        for (int i = 0; i < pages->PageCount(); ++i)
            if (TcrPage* page = pages->Pages(i); page->Caption() == Caption && page->TabIndex() >= 0) {
                // The rectangle is looked up by tab index, not by the loop's page index, since the
                // two can differ. Nothing here waits for the page to change; true says only that a
                // matching tab was found.
                PostClick(pages, pages->TabRect(page->TabIndex()).center());
                return true;
            }
    return false;
}

// The second login runs even when the delivery fails, so the caller has to check Delivered.
TScript DeliverAndLogInAgain(TJourney& J, TCity City, QString Password, bool& Delivered)
{
    auto first = FirstLogIn(J, Password);
    co_await first;
    Delivered = DeliverCity(City);
    auto again = LogOutAndIn(J, Password);
    co_await again;
}

TScript LapBrowserAtTheLastLap(TJourney& J, TCity City, QPointer<QWidget>& Laps)
{
    auto browser = OpenNetworkBrowser(J, QStringLiteral("Úseky ..."), QStringLiteral("Seznam úseků uliční sítě"), Laps);
    co_await browser;
    // Laps is filled by the step awaited above, so the grid can be looked up only now. The last
    // lap's second crossing number identifies the final row.
    auto last = ToLastRow(J, NetworkGrid(Laps), QString::number(City.LastLap().Crossing2));
    co_await last;
}

// Finishes only when the window with this title is gone, so a following step doesn't meet the old
// one.
TScript CloseBrowser(TJourney& J, QWidget* Window, QString Title)
{
    J.Key(Window, Qt::Key_Escape);
    auto gone = J.Gone(Title);
    co_await gone;
}

} // namespace journey
