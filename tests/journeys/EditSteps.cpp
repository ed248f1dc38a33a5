#include "journeys/EditSteps.h"

#include "journeys/LayerDisplayRows.h"
#include "journeys/ShapefileSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QPointer>

namespace journey {

TMapCoordF GridLineStart(int I) { return TMapCoordF(cGridY + (I % cColumns) * 10, cGridX + (I / cColumns) * 10); }

QByteArray GridLines(int Count)
{
    QStringList features;
    for (int i = 0; i < Count; ++i) {
        const TMapCoordF p = GridLineStart(i);
        features << QStringLiteral("{\"type\":\"Feature\",\"properties\":{\"CISLO\":%1},\"geometry\":"
                                   "{\"type\":\"LineString\",\"coordinates\":[[%2,%3],[%4,%5]]}}")
                        .arg(i + 1)
                        .arg(-p.Y, 0, 'f', 1)
                        .arg(-p.X, 0, 'f', 1)
                        .arg(-(p.Y + 5), 0, 'f', 1)
                        .arg(-p.X, 0, 'f', 1);
    }
    return (QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[") + features.join(u',') +
            QStringLiteral("]}"))
        .toUtf8();
}

QString FolderWithGridLines(TJourney& J, int Count, QString& Error)
{
    const QString folder = QFileInfo(J.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    return MakeShapefile(folder, QStringLiteral("linie"), GridLines(Count), Error) ? folder : QString();
}

bool SameProgramAs(TJourney& J, const QString& Folder)
{
    QFile::remove(J.File(QStringLiteral("karbolinex.asc")));
    if (!QFile::copy(Folder + QStringLiteral("/karbolinex.asc"), J.File(QStringLiteral("karbolinex.asc"))))
        return false;
    qputenv("XDG_RUNTIME_DIR", (Folder + QStringLiteral("/run")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder + QStringLiteral("/config"));
    return true;
}

QString UndoOffer()
{
    const QAction* undo = EditMenuItem(QStringLiteral("Zpět"));
    if (!undo)
        return QStringLiteral("(none)");
    return TJourney::Plain(undo->text()) + (undo->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
}

TScript LogInWithFileActive(TJourney& J, QString User, QString Password, QString File, QStringList& Login)
{
    auto loggedIn = LogInAs(J, User, Password, QString());
    co_await loggedIn;
    Login = J.LoginMessages;
    auto listed = J.UntilTrue(QStringLiteral("the file in the layer display"),
                              [File] { return TreeRow(DisplayTree(), File) != nullptr; });
    co_await listed;
    ClickActivePath({File});
    auto active = J.UntilTrue(QStringLiteral("the file active"), [File] {
        const ILayerGRFPtr layer = GrfLayer();
        return layer && layer->ActiveTableName().compare(File, Qt::CaseInsensitive) == 0;
    });
    co_await active;
}

bool EditingLine()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd && omd->ActiveMode() == omEditLine;
}

TScript AdministratorAddsNovakAndDrawsALine(TJourney& J, TMapCoordF& At)
{
    auto added = AdministratorAddsNovak(J);
    co_await added;
    auto mapWindowUp =
        J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    const QString file = GrfLayer()->ActiveTableName();
    auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Linie"));
    co_await levelAdded;
    auto chosen = ChooseLevelAndKind(J, file, QStringLiteral("Místní data"), 100, QStringLiteral("Linie"), 2);
    co_await chosen;
    const TMapRectF view = TJourney::ActiveMapWindow()->GetProjection()->Rect();
    At = TMapCoordF((view.P1.Y + view.P2.Y) / 2, (view.P1.X + view.P2.X) / 2);
    auto zoomed = ZoomInAt(J, At, 10000);
    co_await zoomed;
    const int before = ActiveObjectCount();
    auto drawn = DrawByHand(J, {TMapCoordF(At.Y - 30, At.X), TMapCoordF(At.Y + 30, At.X)});
    co_await drawn;
    auto written =
        J.UntilTrue(QStringLiteral("the line written"), [before] { return ActiveObjectCount() == before + 1; });
    co_await written;
}

TScript EndTheLineEdit(TJourney& J, QStringList& Told)
{
    auto endMode = EndModeOnceItCan(J);
    co_await endMode;
    for (;;) {
        auto settled = J.Until(QStringLiteral("the edit ended, or a message"), []() -> QWidget* {
            QWidget* front = QApplication::activeModalWidget();
            if (front && !TJourney::MessageText(front).isEmpty())
                return front;
            return !EditingLine() && !front ? TJourney::MainWindow() : nullptr;
        });
        QWidget* shown = co_await settled;
        if (shown == TJourney::MainWindow())
            break;
        Told << TJourney::MessageText(shown);
        J.Key(shown, Qt::Key_Return);
        auto closed = J.UntilTrue(QStringLiteral("the message closed"),
                                  [box = QPointer<QWidget>(shown)] { return !box || !box->isVisible(); });
        co_await closed;
    }
}

} // namespace journey
