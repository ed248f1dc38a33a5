#pragma once
// The real web engine on the stand-in of the web-map service's script: the
// flags the engine needs on a machine without a GPU where tests run as root
// (the program itself never turns the sandbox off), the stand-in written to
// a folder of the test, and waits for what the page reports.
#include "kernel/base/UserSettings.h"
#include "kernel/layers/streetview/WebGMapsPanel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

namespace streetviewtest {

inline void AllowWebEngineInTests()
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-gpu-compositing");
}

// Runs the event loop until Ready, at most TimeoutMs; Ready's answer.
inline bool WaitFor(const std::function<bool()>& Ready, int TimeoutMs = 90000)
{
    QElapsedTimer timer;
    timer.start();
    while (!Ready() && timer.elapsed() < TimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Ready();
}

// The stand-in script in a folder of its own, and the address template
// setting pointing at it for the time of the test.
class TStandInScript
{
public:
    TStandInScript()
    {
        QFile in(QStringLiteral(":/streetviewtest/StandInMaps.js"));
        QFile out(FDir.file(QStringLiteral("maps.js")));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    ~TStandInScript() { OpenUserSettings()->remove(TWebGMapsPanel::ApiUrlSetting); }
    // The template of the script's address with Extra after the key.
    QString Template(const QString& Extra = QString()) const
    {
        return QUrl::fromLocalFile(FDir.file(QStringLiteral("maps.js"))).toString() +
               QStringLiteral("?key={key}&language={language}") + Extra;
    }
    static void Use(const QString& Template) { OpenUserSettings()->setValue(TWebGMapsPanel::ApiUrlSetting, Template); }

private:
    karbo::test::TempDir FDir;
};

// The value of a script run in the panel's page; invalid when it gave none in time.
inline QVariant RunScript(TWebGMapsPanel& Panel, const QString& Code)
{
    QVariant result;
    bool done = false;
    if (!Panel.View())
        return result;
    Panel.View()->page()->runJavaScript(Code, [&](const QVariant& V) {
        result = V;
        done = true;
    });
    WaitFor([&] { return done; });
    return result;
}

} // namespace streetviewtest
