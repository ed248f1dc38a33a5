// The collision-place export from the menu, in the RZV variant. The police
// keep their accident protocols in a database of their own, an ODBC data
// source (a SQLite file through the SQLite ODBC driver, made with SQLite's
// own library as the police's side). The user names the connection to it
// in "Nastavení → Parametry programu → Přístup k databázi darad ...", draws
// a collision place on the level "11 Nehody RZV" and takes its case number
// from the protocols listed by the record dialog's button. Then "Nástroje →
// Aktivní soubor → Exportovat → export míst střetu a protokolů pro externí
// uživatele ..." opens "Export míst střetů a protokolů" with the place
// counted among all and the not yet exported ones; "Návrat" closes it again.
#include "journeys/Journey.h"

#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

namespace exportmsjourney {

using journey::TJourney;
using journey::TScript;

namespace {

const QStringList cCommand = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                              QStringLiteral("Exportovat"),
                              QStringLiteral("export míst střetu a protokolů pro externí uživatele ...")};

// The police's protocol database as they keep it.
const QStringList cProtocols{
    QStringLiteral("CREATE TABLE Protokoly (CJ TEXT, _406 TEXT, SKODA TEXT, DCN TEXT, MISTO TEXT)"),
    QStringLiteral("INSERT INTO Protokoly VALUES ('KRPA-2/2026', 'řidič', '15000 Kč', '2026-03-04 17:45:00', 'Na návsi')"),
};

QString ButtonText(QWidget* Form, const QString& Name)
{
    auto* b = qobject_cast<QAbstractButton*>(TJourney::Control(Form, Name));
    return b ? b->text() : QString();
}

struct TSeen
{
    QStringList Connection;
    QStringList Created;
    QStringList Notices;
    QString All;
    QString NotExported;
    bool Closed = false;
};

TScript ExportMS(TJourney& J, TSeen& S, bool AutoConnect)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
    auto idle = J.UntilTrue(QStringLiteral("no picking mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && !omd->RunningModes().Contains(omIdent);
    });
    co_await idle;
    auto configured = journey::ConfigureAccidentDatabase(J, QStringLiteral("Policie"), karbo::test::odbc::cDsn,
                                                         QStringLiteral("Protokoly"), S.Connection);
    co_await configured;
    // The street network has no data yet: a collision place is placed
    // without a street lap, told so unless the connection is automatic.
    if (AutoConnect) {
        auto autoConnect = journey::SwitchStreetAutoConnect(J);
        co_await autoConnect;
    }
    auto placed = journey::PlaceCollisionPlace(J, S.Created, nullptr, &S.Notices);
    co_await placed;

    auto enabled = J.UntilTrue(QStringLiteral("the export enabled"), [] {
        QAction* a = TJourney::MenuItem(cCommand);
        return a && a->isEnabled();
    });
    co_await enabled;
    J.ChooseMenu(cCommand);
    auto shown = J.Window(QStringLiteral("Export míst střetů a protokolů"));
    QWidget* dialog = co_await shown;
    QPointer<QWidget> guard(dialog);
    S.All = ButtonText(dialog, QStringLiteral("rbtAllObjects"));
    S.NotExported = ButtonText(dialog, QStringLiteral("rbtExp"));
    J.Click(dialog, QStringLiteral("sbtCancel"));
    auto closed = J.UntilTrue(QStringLiteral("the dialog to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;
    S.Closed = true;

    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
    auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
    QWidget* question = co_await questionShown;
    J.Click(question, QStringLiteral("Ano"));
    auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
    co_await ended;
}

// The journey on a fresh installation of the RZV variant, with or without
// the automatic street connection switched on first.
void RunExportMS(bool AutoConnect, TSeen& Seen)
{
    QString why;
    ASSERT_TRUE(karbo::test::odbc::Reset(cProtocols, why)) << why.toStdString();
    TJourney j;
    {
        QByteArray name("karbolinex"), setup("/setup"), var("rzv=true");
        char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
        ASSERT_EQ(MapProgramEntry(3, argv), 0);
    }
    const int code = j.Run([&](TJourney& J) { return ExportMS(J, Seen, AutoConnect); });
    EXPECT_EQ(code, 0);
}

// The place made with its protocol's case number, counted by the export
// dialog, which then closed.
void ExpectPlaceCreatedAndCounted(const TSeen& Seen)
{
    EXPECT_EQ(Seen.Created, (QStringList{QStringLiteral("Nehody RZV - zakládání (gr.č.: 1)"),
                                         QStringLiteral("Seznam darad  (počet darad: 1)"),
                                         QStringLiteral("KRPA-2/2026"),
                                         QStringLiteral("Nastavit novou nehodu jako aktivní?")}));
    EXPECT_EQ(Seen.All, QStringLiteral("Všechny objekty míst střetů (1)"));
    EXPECT_EQ(Seen.NotExported, QStringLiteral("Dosud neexportovaná místa střetu (1)"));
    EXPECT_TRUE(Seen.Closed);
}

} // namespace

TEST(ExportMSJourney, TheExportDialogCountsTheCollisionPlaceAndCloses)
{
    TSeen seen;
    RunExportMS(true, seen);
    EXPECT_TRUE(seen.Notices.isEmpty()) << seen.Notices.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.Connection, QStringList{QStringLiteral("Úspěšné spojení s DB serverem.")});
    ExpectPlaceCreatedAndCounted(seen);
}

// Without the automatic connection there is still no street to connect
// to: the user is told so and how to connect later, and the place is
// stored and exported all the same.
TEST(ExportMSJourney, WithoutStreetDataThePlaceIsStoredUnconnectedAndTheUserToldWhy)
{
    TSeen seen;
    RunExportMS(false, seen);
    ASSERT_EQ(seen.Notices.size(), 1) << seen.Notices.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.Notices[0],
              QStringLiteral("Uliční síť zatím nemá data, objekt nelze připojit k uličnímu úseku ani "
                             "křižovatce.\nObjekt se uloží bez připojení; po načtení uliční sítě ho připojíte "
                             "příkazem „Objekt → Přesměrovat na jiný uliční úsek“."));
    ExpectPlaceCreatedAndCounted(seen);
}

} // namespace exportmsjourney
