// The collision-place export from the menu, in the RZV variant: with one
// collision place in the active file, "Nástroje → Aktivní soubor →
// Exportovat → export míst střetu a protokolů pro externí uživatele ..."
// opens "Export míst střetů a protokolů" with the place counted among all
// and the not yet exported ones; "Návrat" closes it again.
#include "journeys/Journey.h"

#include "accidents/data/NehodaRzv.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/ObjPoint.h"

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

// The place (1, 11, 0, 1) with its record in the active file.
bool PutPlace()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr layer = layers ? layers->GetGrf() : nullptr;
    const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
    if (!file)
        return false;
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, 11, 0, 1));
    p->SetOrigin(TMapCoordF(1100000, 700000));
    if (!file->ObjectInsert(p, false))
        return false;
    file->Close();
    TIdaError error;
    const INehodaRZVPtr places =
        TNehodaRZV::Open(Map->GetIda()->GetSession(Map->GetIda()->GetDefaultSession()), layer->ActiveDatabaseName(),
                         layer->ActiveTableName() + cNehRzvSuffix, true, error);
    if (!places)
        return false;
    TNehodaRzvRec r;
    r.Idt = p->GetIdt();
    r.IdNeh = QStringLiteral("KRPA-2/2026");
    const bool added = places->RecordAdd(r);
    places->Close();
    return added;
}

QString ButtonText(QWidget* Form, const QString& Name)
{
    auto* b = qobject_cast<QAbstractButton*>(TJourney::Control(Form, Name));
    return b ? b->text() : QString();
}

struct TSeen
{
    QString All;
    QString NotExported;
    bool Closed = false;
};

TScript ExportMS(TJourney& J, TSeen& S)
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
    if (!PutPlace())
        throw std::runtime_error("the collision place could not be written");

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

} // namespace

TEST(ExportMSJourney, TheExportDialogCountsTheCollisionPlaceAndCloses)
{
    TJourney j;
    {
        QByteArray name("karbolinex"), setup("/setup"), var("rzv=true");
        char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
        ASSERT_EQ(MapProgramEntry(3, argv), 0);
    }
    TSeen seen;
    const int code = j.Run([&](TJourney& J) { return ExportMS(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.All, QStringLiteral("Všechny objekty míst střetů (1)"));
    EXPECT_EQ(seen.NotExported, QStringLiteral("Dosud neexportovaná místa střetu (1)"));
    EXPECT_TRUE(seen.Closed);
}

} // namespace exportmsjourney
