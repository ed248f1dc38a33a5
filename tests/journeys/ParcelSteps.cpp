#include "journeys/ParcelSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/parcels/layer/LayerPar.h"

#include <QApplication>
#include <QWidget>

namespace journey {

TScript UntilTheCadastre(TJourney& J)
{
    auto cadastre = J.UntilTrue(QStringLiteral("the parcel layer with the cadastre"), [] {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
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
    if (TJourney::MessageText(info).contains(QStringLiteral("Plot_Pile"))) {
        J.Click(info, QStringLiteral("Ok"));
        auto counted = J.Message(QStringLiteral("Nalezen grafický popis parcel"), TimeoutMs);
        info = co_await counted;
    }
    Counts = TJourney::MessageText(info);
    J.Click(info, QStringLiteral("Ok"));
    auto closed = J.UntilTrue(QStringLiteral("the counts closed"), [] { return !QApplication::activeModalWidget(); });
    co_await closed;
}

} // namespace journey
