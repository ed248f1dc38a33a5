#include "journeys/DgnDrawingSteps.h"

#include "kernel/controls/PageControl.h"
#include "kernel/forms/ProgressDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <memory>

namespace journey {

QByteArray Element(int Kind, int Level, const QList<dgnfixtures::TPt>& P, int Entity, int Link)
{
    using namespace dgnfixtures;
    QByteArray body;
    word(body, 0);                      // graphic group
    word(body, 3 + 4 * int(P.size()));  // words to the linkage
    word(body, Link > 0 ? 0x0800 : 0);  // properties: a linkage follows
    word(body, 0);                      // style, weight, colour
    word(body, int(P.size()));
    TPt lo = P.first(), hi = P.first();
    for (const TPt& p : P) {
        point(body, p.X, p.Y);
        lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
        hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
    }
    if (Link > 0) {
        word(body, 0);
        word(body, Entity);
        word(body, Link & 0xFFFF);
        word(body, (Link >> 16) & 0xFF);
    }
    return header(Kind, 28 + int(body.size()), {.Level = Level}, lo, hi) + body;
}

bool WriteDrawing(const QString& Path, QString& Error, bool Linked)
{
    const int entity = Linked ? 10 : 0;
    const QByteArray data =
        dgnfixtures::Seed() +
        Element(4, 5, {{cY0 + 50000, cX0 + 50000}, {cY0 + 250000, cX0 + 60000}, {cY0 + 400000, cX0 + 200000}}, entity,
                Linked ? 1 : 0) +
        Element(4, 5, {{cY0 + 50000, cX0 + 300000}, {cY0 + 150000, cX0 + 320000}}, entity, Linked ? 2 : 0) +
        Element(6, 7,
                {{cY0 + 100000, cX0 + 400000}, {cY0 + 300000, cX0 + 400000}, {cY0 + 300000, cX0 + 480000},
                 {cY0 + 100000, cX0 + 480000}, {cY0 + 100000, cX0 + 400000}},
                entity, Linked ? 3 : 0) +
        dgnfixtures::EndOfDesign();
    if (!dgnfixtures::WriteFile(Path, data))
        return Error = QStringLiteral("the drawing not written"), false;
    return true;
}

namespace {

// The progress window whose run has ended and which waits to be read: the
// random tip it shows while the run has said nothing yet is no summary.
TMultiProgressDlg* EndedProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible() && p->sbtClose && p->sbtClose->isVisible() &&
                                                           p->Levels().IsEmpty() && p->ProgressMessagesExists())
            return p;
    return nullptr;
}

} // namespace

TScript ImportDgnIntoActiveFile(TJourney& J, QString Drawing, QStringList& Summary, QString& ShowOffer)
{
    // The drawing in through the wizard: the file, then every page as it
    // comes with what it offers.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("grafiku ze souboru formátu DGN ...")});
    auto wizardShown = J.Window(QStringLiteral("Import z DGN do aktivního souboru"));
    QWidget* wizard = co_await wizardShown;
    QPointer<QWidget> guard(wizard);
    J.Type(wizard, QStringLiteral("cbeSourceFileName"), Drawing);
    auto* pages = wizard->findChild<TcrCustomPageControl*>();
    for (int page = 0; page < 4 && guard && guard->isVisible(); ++page) {
        J.Click(guard, QStringLiteral("sbtNext"));
        auto moved = J.UntilTrue(QStringLiteral("the wizard's next page or its end"), [&] {
            return !guard || !guard->isVisible() || EndedProgress() || (pages && pages->ActivePageIndex() != page);
        }, 600000);
        co_await moved;
    }
    auto ended = J.UntilTrue(QStringLiteral("the import's summary"), [] { return EndedProgress() != nullptr; }, 600000);
    co_await ended;
    if (TMultiProgressDlg* progress = EndedProgress()) {
        for (int i = 0; i < progress->MessageCount(); ++i)
            Summary << progress->MessageText(i);
        J.Click(progress->sbtClose);
    }
    // The start view holds the drawing at a scale that draws no graphic
    // file: the program offers to show it, and the user stays where he is.
    // A run that imported nothing leaves the wizard open, as a person sees
    // a while after the summary.
    auto left = std::make_shared<QElapsedTimer>();
    left->start();
    auto offeredOrClosed = J.UntilTrue(QStringLiteral("the offer to show the drawing or the wizard closed"), [guard, left] {
        return !guard || !guard->isVisible() || !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty() ||
               (left->elapsed() > 5000 && !EndedProgress());
    });
    co_await offeredOrClosed;
    if (QWidget* offer = QApplication::activeModalWidget(); offer && !TJourney::MessageText(offer).isEmpty()) {
        ShowOffer = TJourney::MessageText(offer);
        J.Click(offer, QStringLiteral("Ne"));
    } else if (guard && guard->isVisible()) {
        J.Key(guard, Qt::Key_Escape);
    }
    auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;
}

} // namespace journey
