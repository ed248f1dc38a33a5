#include "journeys/ShapefileSteps.h"

#include "kernel/controls/PageControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>

namespace journey {

TRunResult RunTool(const QString& Program, const QStringList& Args)
{
    TRunResult r;
    QProcess p;
    p.start(Program, Args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        return r;
    r.Code = p.exitCode();
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Writes the GeoJSON and lets ogr2ogr make a shapefile of it in windows-1250.
bool MakeShapefile(const QString& Dir, const QString& Name, const QByteArray& Json, QString& Error)
{
    const QString json = Dir + u'/' + Name + QStringLiteral(".geojson");
    QFile f(json);
    if (!f.open(QIODevice::WriteOnly) || f.write(Json) != Json.size())
        return Error = QStringLiteral("cannot write ") + json, false;
    f.close();
    const TRunResult r = RunTool(QStringLiteral("ogr2ogr"),
                                 {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), Dir + u'/' + Name + QStringLiteral(".shp"),
                                  json, QStringLiteral("-lco"), QStringLiteral("ENCODING=CP1250")});
    if (r.Code != 0)
        return Error = QStringLiteral("ogr2ogr: ") + r.Err, false;
    return true;
}

// Goes through a wizard of the import and export dialogs as a person does:
// on each page the edits named in Typed (object name, text) get their text
// once they show, then "Další" or "Dokončit"; each message shown on the way
// is read (into Messages) and confirmed. Ends when the wizard has closed.
TScript RunWizard(TJourney& J, QString Title, QList<std::pair<QString, QString>> Typed, QStringList* Messages,
                  std::function<void(QWidget* Wizard)> OnPage)
{
    auto shown = J.Window(Title);
    QWidget* wizard = co_await shown;
    QPointer<QWidget> guard(wizard);
    QStringList typedDone;
    for (int step = 0; step < 30 && guard && guard->isVisible(); ++step) {
        for (const auto& [name, text] : Typed) {
            QWidget* edit = TJourney::Control(guard, name);
            if (edit && edit->isVisible() && !typedDone.contains(name)) {
                J.Type(guard, name, text);
                typedDone << name;
            }
        }
        if (OnPage)
            OnPage(guard);
        auto* next = qobject_cast<QAbstractButton*>(TJourney::Control(guard, QStringLiteral("sbtNext")));
        const QString caption = next ? TJourney::Plain(next->text()) : QString();
        auto* pages = guard->findChild<TcrCustomPageControl*>();
        const int page = pages ? pages->ActivePageIndex() : -1;
        J.Click(guard, QStringLiteral("sbtNext"));
        auto moved = J.UntilTrue(QStringLiteral("the wizard's next page or message"), [&] {
            QWidget* front = QApplication::activeModalWidget();
            if (front && front != guard && !TJourney::MessageText(front).isEmpty())
                return true;
            if (!guard || !guard->isVisible())
                return true;
            return (pages && pages->ActivePageIndex() != page) ||
                   (next && TJourney::Plain(next->text()) != caption);
        }, 600000);
        co_await moved;
        // Messages, one after another, until the wizard shows again or is gone.
        for (;;) {
            auto settledPage = J.Pause(100);
            co_await settledPage;
            QWidget* front = QApplication::activeModalWidget();
            if (!front || front == guard)
                break;
            const QString text = TJourney::MessageText(front);
            if (text.isEmpty())
                break;
            if (Messages)
                *Messages << text;
            QPointer<QWidget> m(front);
            J.Key(front, Qt::Key_Return);
            auto gone = J.UntilTrue(QStringLiteral("the message to close"), [m] { return !m || !m->isVisible(); });
            co_await gone;
        }
    }
    auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;
}

TScript ImportShapefile(TJourney& J, QString File, QString* Message)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("grafiku ze souboru formátu Shapefile ...")});
    QStringList messages;
    auto wizard = RunWizard(J, QStringLiteral("Import ze Shapefile do aktivního souboru"),
                            {{QStringLiteral("cbeSourceFileName"), File}}, &messages);
    co_await wizard;
    *Message = messages.join(QStringLiteral(" | "));
}


} // namespace journey
