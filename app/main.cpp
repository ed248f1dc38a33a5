// The karbolinex executable: opens the main window of the program.
#include "kernel/controls/AniMessageDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ProgressDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

bool displayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "karbolinex: no display found; start it under X (for example: "
                     "xvfb-run -a ./build/app/karbolinex) or set QT_QPA_PLATFORM=offscreen\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Xarn"));
    QApplication::setApplicationName(QStringLiteral("karbolinex"));

    // The shared images and dialogs, the map cursors, and the message dialog
    // that every error, warning and question of the program goes through.
    TAplikRes aplikRes;
    LoadMapCursors();
    InstallAniMessageDlg();
    // Long operations show their progress in the progress dialog.
    RegisterProgressDialog();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Karbolinex"));
    auto* mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.resize(1024, 768);
    main.show();

    // "--quit-after MS" lets scripts check that the window comes up and closes cleanly.
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--quit-after"));
    if (at >= 0 && at + 1 < args.size())
        QTimer::singleShot(args.at(at + 1).toInt(), &app, &QApplication::quit);
    return app.exec();
}
