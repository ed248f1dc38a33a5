/*
 * Turns GeoJSON into a shapefile with ogr2ogr and drives the program's two shapefile imports as a
 * user would, through menus and wizards. MakeShapefile runs to its end and reports failure by its
 * result and Error. The imports are coroutines: each step acts on a window, then awaits the state
 * the next step needs, so the order of clicks and waits matters. Their text results are written
 * through the caller's pointers, which must stay valid until those writes.
 */
#include "journeys/ShapefileSteps.h"

#include "kernel/controls/PageControl.h"
#include "kernel/forms/ProgressDlg.h"

#include <QApplication>
#include <QFile>
#include <QPointer>

namespace journey {

// Writes the GeoJSON and lets ogr2ogr make a shapefile of it in windows-1250.
bool MakeShapefile(const QString& Dir, const QString& Name, const QByteArray& Json, QString& Error)
{
    const QString json = Dir + u'/' + Name + QStringLiteral(".geojson");
    QFile f(json);
    // A short write counts as failure too: write returns the bytes taken, or -1 on error, and must
    // equal the whole size.
    if (!f.open(QIODevice::WriteOnly) || f.write(Json) != Json.size())
        return Error = QStringLiteral("cannot write ") + json, false;
    // Closing flushes Qt's buffer; ogr2ogr is a separate process and would otherwise read a file
    // still missing its tail.
    f.close();
    // ogr2ogr takes the destination before the source.
    const TRunResult r = RunTool(QStringLiteral("ogr2ogr"),
                                 {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), Dir + u'/' + Name + QStringLiteral(".shp"),
                                  json, QStringLiteral("-lco"), QStringLiteral("ENCODING=CP1250")});
    if (r.Code != 0)
        return Error = QStringLiteral("ogr2ogr: ") + r.Err, false;
    return true;
}

TScript ImportShapefile(TJourney& J, QString File, QString* Message)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("grafiku ze souboru formátu Shapefile ...")});
    // Lives in the coroutine's frame, so its address stays good while the wizard runs; it is
    // joined only after the await. Messages "A" and "B" give "A | B", none gives an empty string.
    QStringList messages;
    auto wizard = RunWizard(J, QStringLiteral("Import ze Shapefile do aktivního souboru"),
                            {{QStringLiteral("cbeSourceFileName"), File}}, &messages);
    co_await wizard;
    *Message = messages.join(QStringLiteral(" | "));
}

namespace {

// The progress window of a run that ended with messages to read.
TMultiProgressDlg* EndedProgress()
{
    // Requires a visible close button and messages as well, so a run still going or one without
    // messages yields null.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w);
            p && p->isVisible() && p->sbtClose && p->sbtClose->isVisible() && p->ProgressMessagesExists())
            return p;
    return nullptr;
}

} // namespace

TScript ImportReferenceShapefile(TJourney& J, QString Shp, QString Name, QString* Summary)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Referenční soubory ...")});
    auto tableShown = J.Window(QStringLiteral("Tabulka připojených referenčních souborů"));
    QWidget* table = co_await tableShown;
    J.ChooseWindowMenu(table, {QStringLiteral("Soubor"), QStringLiteral("Importovat"),
                               QStringLiteral("ze souboru formátu Shapefile ...")});
    auto wizardShown = J.Window(QStringLiteral("Import ze souboru formátu Shapefile"));
    QWidget* wizard = co_await wizardShown;
    // Becomes null if the wizard is deleted, so later checks don't touch a dangling pointer.
    QPointer<QWidget> guard(wizard);
    J.Type(wizard, QStringLiteral("cbeSourceFileName"), Shp);
    auto* pages = wizard->findChild<TcrCustomPageControl*>();
    // The counter doubles as the expected page index: the first click waits for index 0 to be
    // left, the second for index 1.
    for (int page = 0; page < 2 && guard && guard->isVisible(); ++page) {
        J.Click(guard, QStringLiteral("sbtNext"));
        auto moved = J.UntilTrue(QStringLiteral("the wizard's next page"), [&] {
            return !guard || !guard->isVisible() || (pages && pages->ActivePageIndex() != page);
        });
        co_await moved;
    }
    J.Type(guard, QStringLiteral("cbeDestFileName"), Name);
    J.Click(guard, QStringLiteral("sbtNext"));
    auto done = J.Message(QStringLiteral("Import úspěšně dokončen"), 600000);
    QWidget* summary = co_await done;
    *Summary = TJourney::MessageText(summary);
    J.Click(summary, QStringLiteral("Ok"));
    auto asked = J.Message(QStringLiteral("Chcete importovaný soubor připojit do tabulky referenčních souborů?"));
    QWidget* question = co_await asked;
    J.Click(question, QStringLiteral("Ano"));
    auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;
    // Optional step: without such a window the script goes straight on to the table.
    if (TMultiProgressDlg* progress = EndedProgress())
        J.Click(progress->sbtClose);
    J.Click(table, QStringLiteral("CancelBtn"));
    auto tableGone = J.Gone(QStringLiteral("Tabulka připojených referenčních souborů"));
    co_await tableGone;
}

} // namespace journey
