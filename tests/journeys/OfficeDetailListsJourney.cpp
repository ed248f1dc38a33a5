// An office's year of police accidents with their pedestrians, vehicles and
// the persons in the vehicles, in the list windows that show them, in the
// variant that reads the police's detail files ("/setup zefu=true"): a node
// of the reduced network drawn, 20 000 accidents imported through the
// police wizard with their detail files, localised to the node by the cross
// test; then "Seznamy → Nehody policie ..." and its joined list
// ("Spojená tabulka darad"), "Seznamy → Analýza dat → Nehody policie ...",
// "Seznamy → Analýza dat → Uzly ..." and "... → Nehody mimo sledovanou síť
// ...", and the archive's changes of the import ("Nástroje → Archiv →
// Archiv akcí ...", "Změny"). Each accident list is counted, run to its
// last row by Ctrl+End, sorted by two columns, filtered by F2 (a text that
// some hold, one that none holds, none), selected whole, exported to CSV and
// read back against the grid and the store, and exported again interrupted
// by "Přerušit". The log stays free of errors and warnings.
#include "journeys/AccidentCommandSteps.h"
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/forms/ProgressDlg.h"
#include "support/StoreFile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace officedetaillistsjourney {

using journey::TJourney;
using journey::TScript;

constexpr int cAccidents = 20000;
constexpr int cNode = 11;
const QString cId = QStringLiteral("1-identifikační kód");
const QString cSorts[] = {QStringLiteral("2-časový údaj"), cId};
const QString cCount = QStringLiteral(" Počet záznamů: ");
// How long a person waits for an export of the year: the joined list's
// took minutes while it read every accident member for each of its cells.
constexpr int cExportPatienceMs = 120000;

struct TListSeen
{
    QString Caption;
    QString Count;
    QStringList Headings;
    QStringList LastRow;
    // Whether each sort's header was there to click.
    QList<bool> Sorted;
    QString FilterCaption;
    QString Filtered, Nothing, Emptied;
    // The first and the last row's "Výběr" after "Vybrat vše".
    QStringList Selected;
    // The last row as the export writes it.
    QStringList LastShown;
    journey::TListExport Csv, Part;
    QString Question;
};

void PrintTo(const TListSeen& L, std::ostream* Os)
{
    *Os << L.Caption.toStdString();
}

struct TSeen
{
    QStringList Import;
    QString Localised;
    TListSeen Police, Joined, Analysis, Nodes, Outside;
    // The joined list whose run was interrupted: its caption and count.
    QString PartCaption, PartCount;
    QString Changes;
    QString ChangesCount;
    QStringList ChangesLast;
    QStringList Logged;
};

QString CellOf(QTreeView* Grid, int Row, const QString& Caption)
{
    for (int c = 0; c < Grid->model()->columnCount(); ++c)
        if (Grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == Caption)
            return Grid->model()->index(Row, c).data().toString().trimmed();
    return QString();
}

QToolButton* ToolButton(QWidget* Window, const QString& Name)
{
    for (QToolBar* bar : Window->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->objectName() == Name)
                return qobject_cast<QToolButton*>(bar->widgetForAction(a));
    return nullptr;
}

// Until the list's count panel reads a count and keeps it for a while.
TScript Settled(TJourney& J, QPointer<QWidget> Browser, QString& Read)
{
    auto last = std::make_shared<QString>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto settled = J.UntilTrue(QStringLiteral("the list's count"), [Browser, &Read, last, clock] {
        Read = journey::ListCount(Browser);
        if (Read != *last || !Read.startsWith(cCount) || Read.contains(u'?')) {
            *last = Read;
            clock->restart();
            return false;
        }
        return clock->elapsed() > 300;
    }, 120000);
    co_await settled;
}

TScript LastRow(TJourney& J, QTreeView* Grid, QStringList& Row)
{
    Grid->setFocus();
    J.Key(Grid, Qt::Key_End, Qt::ControlModifier);
    auto atEnd = J.Pause(500);
    co_await atEnd;
    Row = journey::ShownRow(Grid, Grid->currentIndex().row());
}

// "Vybrat vše" of the menu that a right click on the grid opens.
TScript SelectAll(TJourney& J, QWidget* Browser)
{
    QTimer::singleShot(0, qApp, [grid = QPointer<QTreeView>(journey::ListGrid(Browser))] {
        if (!grid)
            return;
        const QPoint at = grid->viewport()->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &menu);
    });
    const auto item = [](QMenu* Menu) -> QAction* {
        for (QAction* a : Menu ? Menu->actions() : QList<QAction*>())
            if (a->text() == QStringLiteral("Vybrat vše"))
                return a;
        return nullptr;
    };
    auto popped = J.Until(QStringLiteral("the selection's menu"), [item]() -> QWidget* {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return item(menu) ? menu : nullptr;
    });
    auto* menu = qobject_cast<QMenu*>(co_await popped);
    QTimer::singleShot(0, qApp, [menu = QPointer<QMenu>(menu), item] {
        if (QAction* all = menu ? item(menu) : nullptr)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(all).center());
    });
    auto done = J.UntilTrue(QStringLiteral("the selection to end"),
                            [] { return !QApplication::activePopupWidget() && !journey::RunningProgress(); }, 120000);
    co_await done;
}

// A list window worked through as a person does: counted and run to its
// last row; with Full sorted by each of cSorts in turn, filtered by F2
// ("K1", "ZZZ", nothing) and, a list of graphic objects (Selects), selected
// whole; exported to CSV, and again
// interrupted (with Full).
TScript WorkList(TJourney& J, QPointer<QWidget> Browser, QString Stem, bool Full, bool Selects, TListSeen& S)
{
    S.Caption = Browser->windowTitle();
    auto counted = Settled(J, Browser, S.Count);
    co_await counted;
    QTreeView* grid = journey::ListGrid(Browser);
    S.Headings = journey::ShownHeadings(grid);
    auto last = LastRow(J, grid, S.LastRow);
    co_await last;
    if (Full) {
        for (const QString& column : cSorts) {
            S.Sorted << journey::ClickHeading(grid, column);
            auto sorted = J.Pause(300);
            co_await sorted;
            auto again = Settled(J, Browser, S.Count);
            co_await again;
        }
        for (const auto& [text, read] : {std::pair{QStringLiteral("K1"), &S.Filtered},
                                         std::pair{QStringLiteral("ZZZ"), &S.Nothing}, std::pair{QString(), &S.Emptied}}) {
            auto filter = journey::QuickFilter(J, Browser, text, &S.FilterCaption);
            co_await filter;
            auto filtered = Settled(J, Browser, *read);
            co_await filtered;
        }
    }
    if (Full && Selects) {
        auto all = SelectAll(J, Browser);
        co_await all;
        S.Selected << CellOf(grid, 0, QStringLiteral("Výběr"))
                   << CellOf(grid, grid->model()->rowCount() - 1, QStringLiteral("Výběr"));
    }
    auto shown = LastRow(J, grid, S.LastShown);
    co_await shown;
    S.Csv.File = J.File(Stem + QStringLiteral(".csv"));
    auto csv = journey::ExportList(J, Browser, S.Csv, false, nullptr, cExportPatienceMs);
    co_await csv;
    // A list of a row or two is written before a click could stop it.
    if (!Full)
        co_return;
    S.Part.File = J.File(Stem + QStringLiteral("_cast.csv"));
    auto part = journey::ExportList(J, Browser, S.Part, true, &S.Question, cExportPatienceMs);
    co_await part;
}

TScript Close(TJourney& J, QPointer<QWidget> Browser)
{
    J.Click(Browser, QStringLiteral("Návrat"));
    auto gone = J.UntilTrue(QStringLiteral("the list to close"), [Browser] { return !Browser || !Browser->isVisible(); });
    co_await gone;
}

// The year around the middle of the view, 250 accidents a row 5 m apart,
// "K1" on, each with two vehicles (a car whose damage varies, a bicycle),
// one person in the car and a second in every other one, a pedestrian in
// every fourth accident.
journey::TImportFiles AYearWithDetails(TJourney& J)
{
    const TMapCoordF middle = journey::ViewMiddle();
    const int rows = (cAccidents + 249) / 250;
    QList<journey::TPoliceAccident> accidents;
    journey::TPoliceGrid pedestrians{{QStringLiteral("p1"), QStringLiteral("p29"), QStringLiteral("p33c"),
                                      QStringLiteral("p33d"), QStringLiteral("p33g")}, {}};
    journey::TPoliceGrid vehicles{
        {QStringLiteral("p1"), QStringLiteral("id_vozidla"), QStringLiteral("p44"), QStringLiteral("p53")}, {}};
    journey::TPoliceGrid persons{{QStringLiteral("p1"), QStringLiteral("id_vozidla"), QStringLiteral("p59a"),
                                  QStringLiteral("p59d"), QStringLiteral("p59g")}, {}};
    for (int i = 0; i < cAccidents; ++i) {
        const QString id = QStringLiteral("K%1").arg(i + 1);
        accidents << journey::TPoliceAccident{
            id, TMapCoordF(middle.Y - 625 + (i % 250) * 5, middle.X - rows * 5 / 2 + (i / 250) * 5)};
        if (i % 4 == 0)
            pedestrians.Rows << QStringList{id, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1990"),
                                            QStringLiteral("3")};
        vehicles.Rows << QStringList{id, QStringLiteral("1"), QStringLiteral("3"), QString::number(100 + i % 50)}
                      << QStringList{id, QStringLiteral("2"), QStringLiteral("13"), QStringLiteral("0")};
        persons.Rows << QStringList{id, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1980"),
                                    QStringLiteral("2")};
        if (i % 2 == 0)
            persons.Rows << QStringList{id, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1985"),
                                        QStringLiteral("3")};
    }
    return journey::WriteImport(J, QStringLiteral("rok"), journey::TPoliceForm::Text,
                                journey::AccidentGrid(journey::TPoliceForm::Text, accidents),
                                {pedestrians, vehicles, persons});
}

// The cross test's localisation of every accident to the reduced network,
// to its end; Said gets the last line of its report.
TScript Localise(TJourney& J, QString& Said)
{
    auto repair = journey::StartLocalisationRepair(J);
    co_await repair;
    auto seen = std::make_shared<bool>(false);
    auto repaired = J.UntilTrue(QStringLiteral("the localisation to end"), [seen] {
        *seen = *seen || journey::RunningProgress();
        return *seen && !journey::RunningProgress() && journey::EndedProgressWindow();
    }, 600000);
    co_await repaired;
    TMultiProgressDlg* progress = journey::EndedProgressWindow();
    Said = progress->MessageText(progress->MessageCount() - 1);
    J.Click(progress->sbtClose);
    auto closed = J.UntilTrue(QStringLiteral("the run's report closed"), [] { return !journey::EndedProgressWindow(); });
    co_await closed;
    if (QWidget* shown = TJourney::ShownWindow(journey::CrossTestCaption)) {
        J.Click(shown, QStringLiteral("Návrat"));
        auto gone = J.Gone(journey::CrossTestCaption);
        co_await gone;
    }
}

// A list opened by its menu path, until its window titled Title shows.
TScript Open(TJourney& J, QStringList Path, QString Title, QPointer<QWidget>& List)
{
    J.ChooseMenu(Path);
    auto shown = J.Window(Title, 600000);
    List = co_await shown;
}

TScript Steps(TJourney& J, TSeen& S)
{
    auto login = journey::FirstLogIn(J, QStringLiteral("Nove-Heslo-2026"));
    co_await login;
    auto node = journey::DrawNodeInTheView(J, cNode);
    co_await node;
    journey::TImportSeen imported;
    auto import = journey::ImportPolice(J, true, AYearWithDetails(J), imported, false, 600000);
    co_await import;
    S.Import = imported.Report;
    auto localised = Localise(J, S.Localised);
    co_await localised;
    const qsizetype logged = J.LogLines().size();

    // The police list, and the joined list of its accidents.
    QPointer<QWidget> police;
    auto policeOpened = Open(J, {QStringLiteral("Seznamy"), QStringLiteral("Nehody policie ...")},
                             QStringLiteral("Nehody policie"), police);
    co_await policeOpened;
    auto policeWorked = WorkList(J, police, QStringLiteral("nehody"), true, true, S.Police);
    co_await policeWorked;
    J.Click(ToolButton(police, QStringLiteral("tbxFullPolTbl")));
    auto joinedShown = J.Window(QStringLiteral("Spojený seznam darad"), 600000);
    QPointer<QWidget> joined = co_await joinedShown;
    auto joinedWorked = WorkList(J, joined, QStringLiteral("spojene"), true, false, S.Joined);
    co_await joinedWorked;
    auto joinedClosed = Close(J, joined);
    co_await joinedClosed;
    // The joined list built again and its run interrupted: the list of
    // what it joined says so.
    J.Click(ToolButton(police, QStringLiteral("tbxFullPolTbl")));
    auto joining = J.Until(QStringLiteral("the joined list's progress"),
                           [] { return static_cast<QWidget*>(journey::RunningProgress()); });
    QWidget* progress = co_await joining;
    J.Click(progress, QStringLiteral("InterruptBtn"));
    auto asked = J.Message(QStringLiteral("přerušit"), 10000);
    QWidget* question = co_await asked;
    J.Click(question, QStringLiteral("Ano"));
    auto partShown = J.Window(QStringLiteral("Spojený seznam darad"), 600000);
    QPointer<QWidget> part = co_await partShown;
    S.PartCaption = part->windowTitle();
    auto partCounted = Settled(J, part, S.PartCount);
    co_await partCounted;
    auto partClosed = Close(J, part);
    co_await partClosed;
    auto policeClosed = Close(J, police);
    co_await policeClosed;

    // The analyses: of the accidents, of the nodes, of the accidents
    // outside the network near its nodes.
    const QString anal = QStringLiteral("Analýza dat");
    struct TAnalysis
    {
        QString Item, Title, Stem;
        bool Full;
        TListSeen* Seen;
    };
    for (const TAnalysis& a :
         {TAnalysis{QStringLiteral("Nehody policie ..."), QStringLiteral("Analýza dat nad nehodami"),
                    QStringLiteral("analyza"), true, &S.Analysis},
          TAnalysis{QStringLiteral("Uzly ..."), QStringLiteral("Analýza dat nad uzly"), QStringLiteral("uzly"), false,
                    &S.Nodes},
          TAnalysis{QStringLiteral("Nehody mimo sledovanou síť ..."), QStringLiteral("Nehody mimo sledovanou síť"),
                    QStringLiteral("mimo"), false, &S.Outside}}) {
        QPointer<QWidget> list;
        auto opened = Open(J, {QStringLiteral("Seznamy"), anal, a.Item}, a.Title, list);
        co_await opened;
        auto worked = WorkList(J, list, a.Stem, a.Full, a.Full, *a.Seen);
        co_await worked;
        auto closed = Close(J, list);
        co_await closed;
    }

    // The archive's changes of the import, to their last row.
    QPointer<QWidget> actions;
    auto archive = Open(J, {QStringLiteral("Nástroje"), QStringLiteral("Archiv"), QStringLiteral("Archiv akcí ...")},
                        QStringLiteral("Archiv akcí"), actions);
    co_await archive;
    QTreeView* acts = journey::ListGrid(actions);
    for (int r = 0; r < acts->model()->rowCount(); ++r)
        if (CellOf(acts, r, QStringLiteral("Název akce")) == QStringLiteral("import z pol. prezidia") ||
            journey::ShownRow(acts, r).contains(QStringLiteral("import z pol. prezidia"))) {
            const QModelIndex at = acts->model()->index(r, 0);
            acts->scrollTo(at);
            journey::PostClick(acts->viewport(), acts->visualRect(at).center());
            break;
        }
    auto picked = J.Pause(300);
    co_await picked;
    J.Click(ToolButton(actions, QStringLiteral("DbBtn")));
    auto changesShown = J.Window(QStringLiteral("Archiv změn"), 600000);
    QPointer<QWidget> changes = co_await changesShown;
    S.Changes = changes->windowTitle();
    auto changesCounted = Settled(J, changes, S.ChangesCount);
    co_await changesCounted;
    auto changesLast = LastRow(J, journey::ListGrid(changes), S.ChangesLast);
    co_await changesLast;
    for (const QPointer<QWidget>& w : {changes, actions})
        if (w && w->isVisible()) {
            J.Key(w, Qt::Key_Escape);
            auto gone = J.UntilTrue(QStringLiteral("the archive to close"), [w] { return !w || !w->isVisible(); });
            co_await gone;
        }

    S.Logged = J.LogLines().mid(logged);
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

void ExpectExported(const TListSeen& L, int Records)
{
    SCOPED_TRACE(L.Caption.toStdString());
    const QStringList csv = journey::ExportedLines(L.Csv.File);
    ASSERT_EQ(csv.size(), Records + 1);
    EXPECT_EQ(csv[0].split(u';').size(), L.Headings.size()) << csv[0].toStdString();
    const QStringList last = csv.last().split(u';');
    const QStringList differ = journey::CellsDiffering(L.LastShown, last);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(u'|').toStdString();
    EXPECT_TRUE(L.Csv.Report.isEmpty() && L.Csv.Messages.isEmpty())
        << (L.Csv.Report + L.Csv.Messages).join(u'|').toStdString();
    if (L.Part.File.isEmpty())
        return;
    // The interrupted export keeps whole lines and says how many.
    journey::ExpectInterruptedExport(L.Part, L.Question, Records, L.Headings.size());
}

void ExpectAccidentList(const TListSeen& L)
{
    SCOPED_TRACE(L.Caption.toStdString());
    EXPECT_EQ(L.Count, cCount + QStringLiteral("20 000"));
    EXPECT_TRUE(L.LastRow.contains(QStringLiteral("K%1").arg(cAccidents))) << L.LastRow.join(u'|').toStdString();
    EXPECT_EQ(L.Sorted, (QList<bool>{true, true}));
    // Sorted by the identifier, its quick filter: "K1" keeps K1, K10 to
    // K19, K100 to K199 ... K10000 to K19999.
    EXPECT_EQ(L.FilterCaption, QStringLiteral("Položka ") + cId);
    EXPECT_EQ(L.Filtered, cCount + QStringLiteral("11 111 / 20 000"));
    EXPECT_EQ(L.Nothing, cCount + QStringLiteral("0 / 20 000"));
    EXPECT_EQ(L.Emptied, cCount + QStringLiteral("20 000"));
    // Sorted as text, the last identifier is K9999.
    EXPECT_TRUE(L.LastShown.contains(QStringLiteral("K9999"))) << L.LastShown.join(u'|').toStdString();
}

TEST(OfficeDetailListsJourney, TheYearsDetailListsRunToTheirLastRowsFilterSelectAndExportEveryRow)
{
    TJourney journey;
    ASSERT_TRUE(journey::SetUpVariant("zefu=true"));
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return Steps(J, seen); });
    EXPECT_EQ(code, 0);
    const QString store =
        QFileInfo(journey.File(QStringLiteral("karbolinex.asc"))).absolutePath() + QStringLiteral("/data/grf");
    EXPECT_TRUE(seen.Import.contains(QStringLiteral("Nových záznamů: %1").arg(cAccidents)))
        << seen.Import.mid(std::max<qsizetype>(0, seen.Import.size() - 3)).join(u'|').toStdString();
    EXPECT_TRUE(seen.Localised.contains(QStringLiteral("Opraveno - 20 000"))) << seen.Localised.toStdString();
    // The store holds every detail the files gave.
    EXPECT_EQ(karbo::test::StoreFileRows(store, QStringLiteral("SELECT (SELECT count(*) FROM \"Nehody_NehChod\") || '/' || "
                                                               "(SELECT count(*) FROM \"Nehody_NehVoz\") || '/' || "
                                                               "(SELECT count(*) FROM \"Nehody_NehNasl\")")),
              QStringList{QStringLiteral("5000/40000/30000")});

    ExpectAccidentList(seen.Police);
    ExpectExported(seen.Police, cAccidents);
    EXPECT_EQ(seen.Police.Selected, (QStringList{QStringLiteral("ano"), QStringLiteral("ano")}));

    EXPECT_EQ(seen.Joined.Caption, QStringLiteral("Spojený seznam darad"));
    ExpectAccidentList(seen.Joined);
    ExpectExported(seen.Joined, cAccidents);
    // The joined row of the last accident exported: its identifier once for
    // itself and once for each of its details in the store.
    {
        const QStringList last = journey::ExportedLines(seen.Joined.Csv.File).value(cAccidents).split(u';');
        const QStringList details = karbo::test::StoreFileRows(
            store, QStringLiteral("SELECT (SELECT count(*) FROM \"Nehody_NehChod\" WHERE \"Id\" = 'K9999') + "
                                  "(SELECT count(*) FROM \"Nehody_NehVoz\" WHERE \"Id\" = 'K9999') + "
                                  "(SELECT count(*) FROM \"Nehody_NehNasl\" WHERE \"Id\" = 'K9999')"));
        EXPECT_EQ(details, QStringList{QStringLiteral("4")});
        EXPECT_EQ(last.count(QStringLiteral("K9999")), 1 + details.value(0).toInt()) << last.join(u'|').toStdString();
    }

    {
        QString shown = seen.PartCount.mid(cCount.size());
        shown.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u' ');
        EXPECT_EQ(seen.PartCaption, QStringLiteral("Spojený seznam darad (přerušeno: jen prvních %1 z %2 darad)")
                                        .arg(shown)
                                        .arg(cAccidents))
            << seen.PartCount.toStdString();
        EXPECT_LT(shown.toInt(), cAccidents);
    }

    // The damage of the last accident's car, as the store keeps it, in the
    // joined list and in the analysis alike.
    {
        const QString stored = karbo::test::StoreFileRows(
            store, QStringLiteral("SELECT \"SkodaNaVozidle\" FROM \"Nehody_NehVoz\" WHERE \"Id\" = 'K9999' AND "
                                  "\"Id_Vozidla\" = 1")).value(0);
        EXPECT_EQ(stored, QStringLiteral("14800"));
        for (const auto& [list, caption] : {std::pair{&seen.Joined, QStringLiteral("53-škoda na vozidle 1")},
                                            std::pair{&seen.Analysis, QStringLiteral("53-škoda na vozidle1")}}) {
            const QStringList lines = journey::ExportedLines(list->Csv.File);
            const qsizetype at = lines.value(0).split(u';').indexOf(caption);
            EXPECT_EQ(lines.value(lines.size() - 1).split(u';').value(at), stored) << caption.toStdString();
        }
    }

    EXPECT_TRUE(seen.Analysis.Caption.startsWith(QStringLiteral("Analýza dat nad nehodami")))
        << seen.Analysis.Caption.toStdString();
    ExpectAccidentList(seen.Analysis);
    ExpectExported(seen.Analysis, cAccidents);
    EXPECT_EQ(seen.Analysis.Selected, (QStringList{QStringLiteral("ano"), QStringLiteral("ano")}));

    // The drawn node; its accidents, localised outside the network near it,
    // in the list of those.
    EXPECT_EQ(seen.Nodes.Count, cCount + QStringLiteral("1"));
    ExpectExported(seen.Nodes, 1);
    EXPECT_EQ(seen.Outside.Count, cCount + QStringLiteral("1"));
    EXPECT_TRUE(seen.Outside.LastRow.contains(QStringLiteral("20 000"))) << seen.Outside.LastRow.join(u'|').toStdString();
    ExpectExported(seen.Outside, 1);

    // The archive's changes of the import: an object and a record each.
    EXPECT_TRUE(seen.Changes.startsWith(QStringLiteral("Archiv změn - import z pol. prezidia"))) << seen.Changes.toStdString();
    EXPECT_EQ(seen.ChangesCount, cCount + QStringLiteral("40 000"));
    EXPECT_FALSE(seen.ChangesLast.isEmpty());

    EXPECT_TRUE(seen.Logged.filter(QStringLiteral(" ERR: ")).isEmpty())
        << seen.Logged.filter(QStringLiteral(" ERR: ")).join(u'\n').toStdString();
    EXPECT_TRUE(seen.Logged.filter(QStringLiteral(" WRN: ")).isEmpty())
        << seen.Logged.filter(QStringLiteral(" WRN: ")).join(u'\n').toStdString();
}

} // namespace officedetaillistsjourney
