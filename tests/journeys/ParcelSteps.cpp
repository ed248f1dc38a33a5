/*
 * Coroutine steps that drive the program's windows the way a user would: each picks a menu item or
 * button, then suspends until a condition on the shown windows or on the global Map holds.
 * LinkTheGraphics builds on StartTheLink, which ends as soon as the question is answered. Results
 * go out through references and pointers kept across suspensions, so the caller's variables must
 * outlive the awaited step. WriteSmallParTable is the exception, a plain function that writes its
 * table directly.
 */
#include "journeys/ParcelSteps.h"

#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/parcels/CadastreFixture.h"
#include "kernel/layers/parcels/layer/ParTablesWriter.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/parcels/layer/LayerPar.h"

#include <QApplication>
#include <QWidget>

namespace journey {

TScript UntilTheFirstLoginDialog(TJourney& J)
{
    auto notice = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
    QWidget* n = co_await notice;
    J.Click(n, QStringLiteral("Ok"));
    auto loginDlg = J.Window(QStringLiteral("Přihlášení uživatele"));
    co_await loginDlg;
}

TScript UntilTheCadastre(TJourney& J)
{
    auto cadastre = J.UntilTrue(QStringLiteral("the parcel layer with the cadastre"), [] {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        // Map, its layers and the parcel layer may each still be null while the program starts;
        // that counts as not yet, and the wait goes on.
        const auto par = layers ? layers->GetPar() : nullptr;
        return par && par->ExistIsknPar();
    });
    co_await cadastre;
}

TScript StartTheLink(TJourney& J, QString* Question)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Parcely"),
                  QStringLiteral("Propojení hranic parcel s informačními daty ...")});
    auto asked = J.Message(QStringLiteral("Proběhne dohledání a propojení"));
    QWidget* q = co_await asked;
    // Read before the click on Ano, while the box is still there to be read.
    if (Question)
        *Question = TJourney::MessageText(q);
    J.Click(q, QStringLiteral("Ano"));
}

TScript LinkTheGraphics(TJourney& J, QString& Counts, int TimeoutMs, QString* Question)
{
    auto started = StartTheLink(J, Question);
    co_await started;
    // The time of the pile imported behind the server's back may be
    // unknown to it; it says so before the counts.
    auto told = J.Until(QStringLiteral("the counts"), []() -> QWidget* {
        QWidget* front = TJourney::FrontWindow();
        const QString text = TJourney::MessageText(front);
        return text.contains(QStringLiteral("Nalezen grafický popis parcel")) || text.contains(QStringLiteral("Plot_Pile"))
                   ? front
                   : nullptr;
    }, TimeoutMs);
    QWidget* info = co_await told;
    // The counts come only after this notice is confirmed, so info is then replaced by the second
    // box. Each wait gets the full TimeoutMs: with 60000, the two together may last nearly 120000
    // ms.
    if (TJourney::MessageText(info).contains(QStringLiteral("Plot_Pile"))) {
        J.Click(info, QStringLiteral("Ok"));
        auto counted = J.Message(QStringLiteral("Nalezen grafický popis parcel"), TimeoutMs);
        info = co_await counted;
    }
    Counts = TJourney::MessageText(info);
    J.Click(info, QStringLiteral("Ok"));
    // Without this wait the next step could meet the modal box still in front of the menu.
    auto closed = J.UntilTrue(QStringLiteral("the counts closed"), [] { return !QApplication::activeModalWidget(); });
    co_await closed;
}

void WriteSmallParTable(const QString& Database)
{
    cadastre_fixture::TCadastreBuilder b;
    // Map must already exist and its GetIda() be a TidaManager, as the session is taken from it on
    // the next line.
    b.Ida = std::dynamic_pointer_cast<TidaManager>(Map->GetIda());
    b.StoreSession = b.Ida->GetDefaultSession();
    b.StoreDb = Database;
    b.InsertParcels(false);
}

TScript IdentifyParcel(TJourney& J, TMapCoordF At, QString Text, QStringList& Identified)
{
    // The layer's identification is off until switched on in its row.
    ClickLayerSwitch(LayerTypeCaptions[ltPar], 1);
    auto switched = J.UntilTrue(QStringLiteral("the parcels identified in the window"), [] {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        const auto par = layers ? layers->GetPar() : nullptr;
        return par && par->Cfg() && par->Cfg()->GetIdent(0);
    }, 5000);
    co_await switched;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
    auto identifying = J.UntilTrue(QStringLiteral("the identification mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omIdent;
    }, 5000);
    co_await identifying;
    J.MapClick(At);
    auto found = J.UntilTrue(QStringLiteral("the parcel in the identification window"), [&Identified, Text] {
        // Refilled at each check, so it ends with the texts that matched. One entry must equal
        // Text whole: "12" is not found in "12/3".
        Identified = IdentifiedTexts();
        return Identified.contains(Text);
    }, 10000);
    co_await found;
}

} // namespace journey
