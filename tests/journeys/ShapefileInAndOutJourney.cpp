// A user brings vector data in from shapefiles and takes it out again: a
// graphic file created and made active as a person does it, shapefiles that
// GDAL wrote from small GeoJSON of the test's own (points, lines, a line of
// two parts, an area with a hole, Czech names in windows-1250 with a code
// page file) imported through the import dialog, the same lines with one
// coordinate of each sign refused whole; the map window zoomed onto the data shows
// them where its projection puts them, identification names a point and a
// rubber band selects; a vertex moved in the edit mode (taken back and
// repeated there) and a point moved by the transformation; a point and a
// line created by hand; the export through its dialog read back by GDAL
// with the geometries that came in, changed or were created; and the
// objects copied into a second graphic file by the import of the internal
// format, onto a level added right in the import ("Přidat novou vrstvu",
// the level tree's key Insert).
//
// The application's own levels permit no import: each file gets a level of
// its own in "Grafické vrstvy ...", as a person adds it.
#include "journeys/Journey.h"
#include "journeys/ShapefileSteps.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/ProgressDlg.h"

#include <QApplication>
#include <functional>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace shapefileinandoutjourney {

using journey::RunTool;
using journey::RunWizard;
using journey::TRunResult;

using journey::TJourney;
using journey::ActiveObjectCount;
using journey::ActiveLevelAndKind;
using journey::EditMenuItem;
using journey::TScript;
using journey::ClickActivePath;
using journey::CreateGraphicFile;
using journey::ClickTreePath;
using journey::AddLevelByHand;
using journey::ImportShapefile;
using journey::MakeShapefile;
using journey::ChooseSelectionMode;

// The data lie around Y 740 000, X 1 045 000 of the national grid; the
// shapefiles hold them in the east-north form of other GIS programs
// (EPSG:5514): east = -Y, north = -X.
constexpr double cY0 = 740000, cX0 = 1045000;

QString GeoJsonPoint(double Y, double X)
{
    return QStringLiteral("[%1,%2]").arg(-Y, 0, 'f', 2).arg(-X, 0, 'f', 2);
}

// The features of the test's own, in the east-north form.
QByteArray GeoJson(const QString& Features)
{
    return (QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[") + Features + QStringLiteral("]}")).toUtf8();
}

QString Feature(const QString& Name, const QString& Type, const QString& Coordinates)
{
    return QStringLiteral("{\"type\":\"Feature\",\"properties\":{\"NAZEV\":\"%1\"},\"geometry\":{\"type\":\"%2\","
                          "\"coordinates\":%3}}")
        .arg(Name, Type, Coordinates);
}

QString Ring(const QList<std::pair<double, double>>& Points)
{
    QStringList p;
    for (const auto& [y, x] : Points)
        p << GeoJsonPoint(y, x);
    return u'[' + p.join(u',') + u']';
}

// The geometry lines of ogrinfo -al's answer.
QStringList Geometries(const QString& OgrInfo)
{
    QStringList g;
    for (const QString& line : OgrInfo.split(u'\n'))
        for (const char* type : {"  POINT ", "  LINESTRING ", "  MULTILINESTRING ", "  POLYGON ", "  MULTIPOLYGON "})
            if (line.startsWith(QLatin1String(type)))
                g << line.trimmed();
    return g;
}

ILayerGRFPtr GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// What the journey saw, checked when the program has ended.
struct TSeen
{
    QStringList Notes;
    QStringList ImportMessages;
    QString RefusalMessage;
    int ObjectsAfterImport = -1;
    int ObjectsAfterRefusal = -1;
    bool LevelGiven = false;
    QStringList ExportMessages;
    QStringList Drawn;
    QStringList Identified;
    int Selected = -1;
    QStringList Created;
    int ObjectsAfterCreation = -1;
    QString LineBefore, LineAfter, PointBefore, PointAfter;
    QString UndoCaption, RedoCaption, StoredUndo;
    QString ArchiveUndoQuestion, ArchiveRedoQuestion, LineArchiveUndone, LineArchiveRedone;
    QString CopyDestination;
    QList<int> CopiedLevels;
    QStringList CopyMessages;
    int ObjectsCopied = -1;
};

void Note(TSeen& S, const QString& Text)
{
    S.Notes << Text;
    std::fprintf(stderr, "journey: %s\n", Text.toUtf8().constData());
}

// The data's objects by a pixel of each where the map window's projection
// puts it (a point, a vertex of each line, a corner of the area): those
// whose pixel, or one next to it, is not the window's background.
QStringList DrawnObjects()
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    if (!window)
        return {};
    const QImage& map = window->MapBmp();
    const QRgb background = map.pixel(0, 0);
    const QList<std::pair<QString, TMapCoordF>> places{
        {QStringLiteral("bod 1"), TMapCoordF(cY0 + 100, cX0 + 100)},
        {QStringLiteral("bod 2"), TMapCoordF(cY0 + 300, cX0 + 150)},
        {QStringLiteral("linie"), TMapCoordF(cY0 + 250, cX0 + 60)},
        {QStringLiteral("linie o dvou částech"), TMapCoordF(cY0 + 200, cX0 + 330)},
        {QStringLiteral("plocha"), TMapCoordF(cY0 + 300, cX0 + 480)}};
    QStringList drawn;
    for (const auto& [name, at] : places) {
        const QPoint p = TJourney::MapPixel(at);
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = map.valid(p.x() + dx, p.y() + dy) && map.pixel(p.x() + dx, p.y() + dy) != background;
        if (found)
            drawn << name;
    }
    return drawn;
}

// The first imported line, its middle vertex and where the edit moves it;
// the second imported point, and where the transformation moves it.
const TGrfIdt cEditedLine = TGrfIdt::Make(2, 100, 0, 1);
const TMapCoordF cLineVertex(cY0 + 250, cX0 + 60);
const TMapCoordF cLineVertexMoved(cY0 + 250, cX0 + 90);
const TGrfIdt cMovedPoint = TGrfIdt::Make(1, 100, 0, 2);
const TMapCoordF cPointPlace(cY0 + 300, cX0 + 150);
const TMapCoordF cPointMovedTo(cY0 + 330, cX0 + 170);

bool WithinAMetre(const TMapCoordF& A, const TMapCoordF& B) { return std::hypot(A.Y - B.Y, A.X - B.X) < 1.0; }

// A point or line as GDAL's ogrinfo writes it in the east-north form.
QString GdalText(const IGrfObjectPtr& O)
{
    const auto text = [](const TMapCoordF& P) -> QString {
        return QString::number(-P.Y, 'g', 15) + u' ' + QString::number(-P.X, 'g', 15);
    };
    if (const auto point = std::dynamic_pointer_cast<IObjPoint>(O))
        return QStringLiteral("POINT (") + text(point->GetOrigin()) + u')';
    const auto line = std::dynamic_pointer_cast<IObjLine>(O);
    if (!line || line->GetElementCount() != 1)
        return QString();
    QStringList points;
    for (const TMapCoordF& p : line->GetElementCoords(0))
        points << text(p);
    return QStringLiteral("LINESTRING (") + points.join(u',') + u')';
}

// The stored object of the active file, as GDAL's text; empty when none.
QString StoredGeometry(const TGrfIdt& Idt)
{
    const auto layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    QString log;
    return file && !Idt.IsNull() ? GdalText(file->ObjectReadGrf(Idt, log)) : QString();
}

// The middle vertex of the line the running edit mode holds.
TMapCoordF EditedVertex()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const auto edit = omd ? std::dynamic_pointer_cast<IOMEdit>(omd->GetRunningMode(omEditLine)) : nullptr;
    const auto line = edit ? std::dynamic_pointer_cast<IObjLine>(edit->GetGrfObject()) : nullptr;
    return line && line->GetElementCount() > 0 && line->GetCoordCount(0) > 1 ? line->GetCoord(0, 1) : TMapCoordF();
}

// Where the journey creates a point and a line by hand, inside the data.
const TMapCoordF cCreatedPoint(cY0 + 200, cX0 + 200);
const QList<TMapCoordF> cCreatedLine{TMapCoordF(cY0 + 60, cX0 + 250), TMapCoordF(cY0 + 160, cX0 + 240),
                                     TMapCoordF(cY0 + 260, cX0 + 270)};

// The objects of the active file with a vertex on each place the journey
// created by hand (within a metre: a click lands on a pixel), as GDAL's
// ogrinfo writes their geometries.
QStringList CreatedObjects()
{
    const auto layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    QStringList out;
    if (!file)
        return out;
    file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& o) {
        if (const auto point = std::dynamic_pointer_cast<IObjPoint>(o)) {
            if (WithinAMetre(point->GetOrigin(), cCreatedPoint))
                out << GdalText(o);
        } else if (const auto line = std::dynamic_pointer_cast<IObjLine>(o)) {
            const TDynCoordFArray c = line->GetElementCount() == 1 ? line->GetElementCoords(0) : TDynCoordFArray();
            if (c.size() == cCreatedLine.size() && std::equal(c.cbegin(), c.cend(), cCreatedLine.cbegin(), WithinAMetre))
                out << GdalText(o);
        }
    });
    return out;
}

// The zoom mode, a rectangle dragged around the data twice (from the whole
// country they are a few pixels): the map window on the data, below
// 1 : 10 000.
TScript ZoomOntoTheData(TJourney& J)
{
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
    auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->RunningModesStr().contains(QStringLiteral("Lupa"));
    }, 5000);
    co_await zoomMode;
    J.MapDrag(TMapCoordF(cY0 - 3000, cX0 - 3000), TMapCoordF(cY0 + 3500, cX0 + 3500));
    auto zoomedOnce = J.UntilTrue(QStringLiteral("the first zoom"), [] {
        TMapWindow* w = TJourney::ActiveMapWindow();
        return w && w->GetProjection()->Scale() < 200000;
    }, 5000);
    co_await zoomedOnce;
    J.MapDrag(TMapCoordF(cY0 - 50, cX0 - 50), TMapCoordF(cY0 + 500, cX0 + 550));
    auto zoomedTwice = J.UntilTrue(QStringLiteral("the data in the window"), [] {
        TMapWindow* w = TJourney::ActiveMapWindow();
        return w && w->GetProjection()->Scale() < 10000;
    }, 5000);
    co_await zoomedTwice;
}

TScript Road(TJourney& J, TSeen& S, QString DataDir, QString ExportDir)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto settled = J.Pause(300);
    co_await settled;

    // 1. A graphic file of one's own, made active.
    auto silnice = CreateGraphicFile(J, QStringLiteral("SILNICE"));
    co_await silnice;
    auto levelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Silnice"));
    co_await levelAdded;
    S.LevelGiven = true;

    // Imports write: they start from the selection mode.
    auto selecting = ChooseSelectionMode(J);
    co_await selecting;

    // 2. The shapefiles in; the same data in neither form of S-JTSK refused.
    for (const QString& name : {QStringLiteral("body"), QStringLiteral("linie"), QStringLiteral("plochy")}) {
        QString message;
        auto imported = ImportShapefile(J, DataDir + u'/' + name + QStringLiteral(".shp"), &message);
        co_await imported;
        Note(S, name + QStringLiteral(": ") + message);
        S.ImportMessages << message;
    }
    S.ObjectsAfterImport = ActiveObjectCount();
    {
        QString message;
        auto refused = ImportShapefile(J, DataDir + QStringLiteral("/kladne.shp"), &message);
        co_await refused;
        S.RefusalMessage = message;
        Note(S, QStringLiteral("mixed: ") + message);
    }
    S.ObjectsAfterRefusal = ActiveObjectCount();

    // 3. The map window on the data.
    auto onData = ZoomOntoTheData(J);
    co_await onData;
    auto drawn = J.Pause(500);
    co_await drawn;
    S.Drawn = DrawnObjects();
    Note(S, QStringLiteral("drawn: ") + S.Drawn.join(QStringLiteral(", ")));

    // Identification names the object under the click.
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Identifikace")});
    auto identifying = J.UntilTrue(QStringLiteral("the identification mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omIdent;
    }, 5000);
    co_await identifying;
    J.MapClick(TMapCoordF(cY0 + 100, cX0 + 100));
    auto identified = J.UntilTrue(QStringLiteral("an identified object"), [] { return !journey::IdentifiedTexts().isEmpty(); },
                                  5000);
    co_await identified;
    S.Identified = journey::IdentifiedTexts();
    Note(S, QStringLiteral("identified: ") + S.Identified.join(QStringLiteral(" | ")));

    // A rubber band in the selection mode around the two points and the
    // first line, not the area nor the line of two parts.
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Výběr grafických objektů")});
    auto selectingAgain = J.UntilTrue(QStringLiteral("the selection mode again"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omGrfSelect;
    }, 5000);
    co_await selectingAgain;
    J.MapDrag(TMapCoordF(cY0 + 20, cX0 + 20), TMapCoordF(cY0 + 420, cX0 + 250));
    auto banded = J.UntilTrue(QStringLiteral("a selection"), [] {
        const ILayerGRFPtr layer = GrfLayer();
        return layer && layer->SelectCount() > 0;
    }, 5000);
    co_await banded;
    S.Selected = GrfLayer()->SelectCount();
    // The export takes the selected objects when there are any: all of them
    // are to go out.
    J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vyprázdnit výběr")});
    auto unselected = J.UntilTrue(QStringLiteral("an empty selection"), [] { return GrfLayer()->SelectCount() == 0; },
                                  5000);
    co_await unselected;

    // 4. A vertex of a line moved in the graphic edit mode; the move taken
    // back and repeated by the edit menu while the mode runs, then written.
    S.LineBefore = StoredGeometry(cEditedLine);
    J.MapClick(cLineVertex);
    auto lineSelected = J.UntilTrue(QStringLiteral("the line selected"), [] { return GrfLayer()->SelectCount() == 1; },
                                    5000);
    co_await lineSelected;
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Grafická editace")});
    auto editing = J.UntilTrue(QStringLiteral("the line edit mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omEditLine;
    }, 5000);
    co_await editing;
    J.MapDrag(cLineVertex, cLineVertexMoved);
    auto dragged = J.UntilTrue(QStringLiteral("the vertex dragged"),
                               [] { return WithinAMetre(EditedVertex(), cLineVertexMoved); }, 5000);
    co_await dragged;
    auto undoOffered = J.UntilTrue(QStringLiteral("the undo item for the move"), [] {
        const QAction* a = EditMenuItem(QStringLiteral("Zpět"));
        return a && a->isEnabled() && TJourney::Plain(a->text()) != QStringLiteral("Zpět");
    }, 5000);
    co_await undoOffered;
    S.UndoCaption = TJourney::Plain(EditMenuItem(QStringLiteral("Zpět"))->text());
    J.ChooseMenu({QStringLiteral("Úpravy"), S.UndoCaption});
    auto undone = J.UntilTrue(QStringLiteral("the vertex back"),
                              [] { return WithinAMetre(EditedVertex(), cLineVertex); }, 5000);
    co_await undone;
    auto redoOffered = J.UntilTrue(QStringLiteral("the redo item for the move"), [] {
        const QAction* a = EditMenuItem(QStringLiteral("Znovu"));
        return a && a->isEnabled() && TJourney::Plain(a->text()) != QStringLiteral("Znovu");
    }, 5000);
    co_await redoOffered;
    S.RedoCaption = TJourney::Plain(EditMenuItem(QStringLiteral("Znovu"))->text());
    J.ChooseMenu({QStringLiteral("Úpravy"), S.RedoCaption});
    auto redone = J.UntilTrue(QStringLiteral("the vertex moved again"),
                              [] { return WithinAMetre(EditedVertex(), cLineVertexMoved); }, 5000);
    co_await redone;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
    auto edited = J.UntilTrue(QStringLiteral("the edit written"),
                              [] { return StoredGeometry(cEditedLine) != StoredGeometry(TGrfIdt()); }, 5000);
    co_await edited;
    auto editWritten = J.UntilTrue(QStringLiteral("the edit mode ended"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omGrfSelect;
    }, 5000);
    co_await editWritten;
    S.LineAfter = StoredGeometry(cEditedLine);
    // A written edit is one step of the archive: the edit menu names it
    // and offers its undo.
    auto archived = J.UntilTrue(QStringLiteral("the undo item naming the written edit"), [] {
        const QAction* a = EditMenuItem(QStringLiteral("Zpět"));
        return a && TJourney::Plain(a->text()).startsWith(QStringLiteral("Zpět editace"));
    }, 5000);
    co_await archived;
    {
        const QAction* undo = EditMenuItem(QStringLiteral("Zpět"));
        S.StoredUndo = TJourney::Plain(undo->text()) + (undo->isEnabled() ? QStringLiteral(" (enabled)") : QString());
    }
    Note(S, QStringLiteral("edit: ") + S.UndoCaption + QStringLiteral(" / ") + S.RedoCaption + QStringLiteral(" / ") +
                S.StoredUndo + QStringLiteral(" / ") + S.LineAfter);

    // The written edit taken back from the archive by the edit menu and
    // repeated, each after its question: the line as before the edit, then
    // as after it.
    J.ChooseMenu({QStringLiteral("Úpravy"), TJourney::Plain(EditMenuItem(QStringLiteral("Zpět"))->text())});
    auto archiveUndoAsked = J.Message(QStringLiteral("Zpět editace"));
    QWidget* archiveUndoQuestion = co_await archiveUndoAsked;
    S.ArchiveUndoQuestion = TJourney::MessageText(archiveUndoQuestion);
    J.Click(archiveUndoQuestion, QStringLiteral("Ano"));
    auto archiveUndone = J.UntilTrue(QStringLiteral("the line as before the edit"),
                                     [&S] { return StoredGeometry(cEditedLine) == S.LineBefore; }, 5000);
    co_await archiveUndone;
    S.LineArchiveUndone = StoredGeometry(cEditedLine);
    auto archiveRedoOffered = J.UntilTrue(QStringLiteral("the redo item naming the edit"), [] {
        const QAction* a = EditMenuItem(QStringLiteral("Znovu"));
        return a && a->isEnabled() && TJourney::Plain(a->text()).startsWith(QStringLiteral("Znovu editace"));
    }, 5000);
    co_await archiveRedoOffered;
    J.ChooseMenu({QStringLiteral("Úpravy"), TJourney::Plain(EditMenuItem(QStringLiteral("Znovu"))->text())});
    auto archiveRedoAsked = J.Message(QStringLiteral("Znovu editace"));
    QWidget* archiveRedoQuestion = co_await archiveRedoAsked;
    S.ArchiveRedoQuestion = TJourney::MessageText(archiveRedoQuestion);
    J.Click(archiveRedoQuestion, QStringLiteral("Ano"));
    auto archiveRedone = J.UntilTrue(QStringLiteral("the line as after the edit"),
                                     [&S] { return StoredGeometry(cEditedLine) == S.LineAfter; }, 5000);
    co_await archiveRedone;
    S.LineArchiveRedone = StoredGeometry(cEditedLine);
    Note(S, QStringLiteral("archive: ") + S.ArchiveUndoQuestion + QStringLiteral(" / ") + S.ArchiveRedoQuestion);

    // An object moved in the transformation mode.
    S.PointBefore = StoredGeometry(cMovedPoint);
    J.MapClick(cPointPlace);
    auto pointSelected = J.UntilTrue(QStringLiteral("the point selected"), [] { return GrfLayer()->SelectCount() == 1; },
                                     5000);
    co_await pointSelected;
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Transformace")});
    auto transforming = J.UntilTrue(QStringLiteral("the transformation mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omGrfTran;
    }, 5000);
    co_await transforming;
    J.MapDrag(cPointPlace, cPointMovedTo);
    auto moved = J.Pause(300);
    co_await moved;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
    auto transformed = J.UntilTrue(QStringLiteral("the moved point written"),
                                   [&S] { return StoredGeometry(cMovedPoint) != S.PointBefore; }, 5000);
    co_await transformed;
    S.PointAfter = StoredGeometry(cMovedPoint);
    Note(S, QStringLiteral("moved: ") + S.PointAfter);
    J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vyprázdnit výběr")});
    auto noneSelected = J.UntilTrue(QStringLiteral("an empty selection again"),
                                    [] { return GrfLayer()->SelectCount() == 0; }, 5000);
    co_await noneSelected;

    // 5. A point and a line created by hand on the file's level.
    ClickActivePath({QStringLiteral("SILNICE"), QStringLiteral("Vrstvy"), QStringLiteral("Místní data"),
                     QStringLiteral("100 Silnice")});
    auto levelActive = J.UntilTrue(QStringLiteral("level 100 to be active"), [] { return ActiveLevelAndKind().first == 100; },
                                   5000);
    co_await levelActive;
    for (const auto& [kindRow, kind] : {std::pair{QStringLiteral("Bod"), 1}, std::pair{QStringLiteral("Linie"), 2}}) {
        ClickActivePath({QStringLiteral("SILNICE"), QStringLiteral("Druhy"), kindRow});
        auto kindActive = J.UntilTrue(QStringLiteral("the kind to be active"),
                                      [kind] { return ActiveLevelAndKind().second == kind; }, 5000);
        co_await kindActive;
        const int before = ActiveObjectCount();
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
        auto creating = J.UntilTrue(QStringLiteral("the creation mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && (omd->ActiveMode() == omEditPoint || omd->ActiveMode() == omEditLine);
        }, 5000);
        co_await creating;
        if (kind == 1) {
            J.MapClick(cCreatedPoint);
        } else {
            for (const TMapCoordF& p : cCreatedLine)
                J.MapClick(p);
        }
        auto placed = J.Pause(300);
        co_await placed;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        auto written = J.UntilTrue(QStringLiteral("the created object written"),
                                   [before] { return ActiveObjectCount() == before + 1; }, 5000);
        co_await written;
        auto shown = J.Pause(300);
        co_await shown;
    }
    S.Created = CreatedObjects();
    S.ObjectsAfterCreation = ActiveObjectCount();
    Note(S, QStringLiteral("created: ") + S.Created.join(QStringLiteral(" | ")));

    // 6. Out again through the export dialog.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                  QStringLiteral("do souboru shapefile ...")});
    auto exported = RunWizard(J, QStringLiteral("Export do souboru formátu shapefile"),
                              {{QStringLiteral("cbeDestFileName"), ExportDir + QStringLiteral("/silnice")}},
                              &S.ExportMessages);
    co_await exported;
    Note(S, QStringLiteral("export: ") + S.ExportMessages.join(QStringLiteral(" | ")));

    // 7. The objects copied into a second graphic file through the import
    // of the internal format, from the first file in the program's database.
    // The new file gets a level of its own, as the application's levels take
    // no import; a second one is added right in the import, from the level
    // tree's pop-up menu (its key Insert), and given to the source's level.
    auto second = CreateGraphicFile(J, QStringLiteral("SILNICE2"));
    co_await second;
    auto secondLevelAdded = AddLevelByHand(J, 100, QStringLiteral("Místní data\\Silnice"));
    co_await secondLevelAdded;
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("grafiku ze souboru v interním formátu ...")});
    const QString grfImport = QStringLiteral("Import z interního formátu do aktivního souboru");
    auto grfWizard = J.Window(grfImport);
    QWidget* wizard = co_await grfWizard;
    // The source lies in the program's own database: the network connection.
    if (auto* connection = wizard->findChild<QComboBox*>(QStringLiteral("cmbSourceConnectionType")))
        QTimer::singleShot(0, connection, [connection] { connection->setCurrentIndex(1); });
    auto connectionChosen = J.Pause(100);
    co_await connectionChosen;
    J.Type(wizard, QStringLiteral("cbeSourceFileName"), FormatIdaName(GrfLayer()->ActiveDatabaseName(), QStringLiteral("SILNICE")));
    J.Click(wizard, QStringLiteral("sbtNext"));
    auto levelsPage = J.Until(QStringLiteral("the import's level tree"), [wizard]() -> QWidget* {
        auto* tree = qobject_cast<TcrTreeView*>(TJourney::Control(wizard, QStringLiteral("trvSelectedLevels")));
        return tree && tree->isVisible() && tree->GetFirst() ? tree : nullptr;
    });
    auto* levelTree = static_cast<TcrTreeView*>(co_await levelsPage);
    // The source's level row, in its group.
    const auto sourceRow = [levelTree]() -> PVirtualNode {
        for (PVirtualNode n = levelTree->GetFirst(); n; n = levelTree->GetNext(n))
            if (levelTree->Text(n, 0).startsWith(QStringLiteral("100 ")))
                return n;
        return nullptr;
    };
    // The level row under its group's, reached with the keys: a click into
    // the tree, the group opened, the row below it.
    QTimer::singleShot(0, levelTree, [levelTree] { ClickTreePath(levelTree, {QStringLiteral("Místní data")}, 2); });
    J.Key(levelTree, Qt::Key_Home);
    J.Key(levelTree, Qt::Key_Right);
    J.Key(levelTree, Qt::Key_Down);
    auto rowPicked = J.UntilTrue(QStringLiteral("the source level's row selected"), [levelTree, sourceRow] {
        const PVirtualNode n = sourceRow();
        return n && levelTree->Selected(n);
    });
    co_await rowPicked;
    J.Key(levelTree, Qt::Key_Insert);
    auto askShown = J.Window(QStringLiteral("Přidat novou vrstvu?"));
    QWidget* ask = co_await askShown;
    journey::AnswerNewLevel(J, ask, 200, QStringLiteral("Kopie silnic"));
    auto askGone = J.Gone(QStringLiteral("Přidat novou vrstvu?"));
    co_await askGone;
    S.CopyDestination = sourceRow() ? levelTree->Text(sourceRow(), 1) : QString();
    auto copied = RunWizard(J, grfImport, {}, &S.CopyMessages, [levelsChosen = false](QWidget* Wizard) mutable {
        // Every source level, chosen from the levels' pop-up menu.
        QWidget* levels = TJourney::Control(Wizard, QStringLiteral("trvSelectedLevels"));
        if (levelsChosen || !levels || !levels->isVisible())
            return;
        for (QAction* a : levels->actions())
            if (TJourney::Plain(a->text()) == QStringLiteral("Vybrat vše"))
                a->trigger();
        levelsChosen = true;
    });
    co_await copied;
    if (const IGrfFilePtr file = GrfLayer() ? GrfLayer()->ActiveFile(false) : nullptr)
        file->ReadObjects(pmNone, QString(), [&S](const IGrfObjectPtr& O) {
            if (!S.CopiedLevels.contains(int(O->GetIdt().Level)))
                S.CopiedLevels << int(O->GetIdt().Level);
        });
    S.ObjectsCopied = ActiveObjectCount();
    Note(S, QStringLiteral("copy: ") + S.CopyMessages.join(QStringLiteral(" | ")));

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(ShapefileInAndOutJourney, AUserBringsShapefilesInAndTakesThemOut)
{
    TJourney journey;
    // A shapefile of coordinates the file cannot hold is refused.
    journey.ExpectInLog(QStringLiteral("Soubor nelze importovat!"));
    const QString data = journey.File(QStringLiteral("vstup"));
    ASSERT_TRUE(QDir().mkpath(data));
    QString error;
    const QString points = Feature(QStringLiteral("Křižovatka č. 1"), QStringLiteral("Point"), GeoJsonPoint(cY0 + 100, cX0 + 100)) +
                           u',' +
                           Feature(QStringLiteral("Přechod u školy ř ž ů"), QStringLiteral("Point"), GeoJsonPoint(cY0 + 300, cX0 + 150));
    const QString lines =
        Feature(QStringLiteral("Silnice č. 2"), QStringLiteral("LineString"),
                Ring({{cY0 + 50, cX0 + 50}, {cY0 + 250, cX0 + 60}, {cY0 + 400, cX0 + 200}})) +
        u',' +
        Feature(QStringLiteral("Dvě části ů"), QStringLiteral("MultiLineString"),
                u'[' + Ring({{cY0 + 50, cX0 + 300}, {cY0 + 150, cX0 + 320}}) + u',' +
                    Ring({{cY0 + 200, cX0 + 330}, {cY0 + 350, cX0 + 360}}) + u']');
    const QString areas = Feature(
        QStringLiteral("Náměstí s kašnou"), QStringLiteral("Polygon"),
        u'[' + Ring({{cY0 + 100, cX0 + 400}, {cY0 + 100, cX0 + 480}, {cY0 + 300, cX0 + 480}, {cY0 + 300, cX0 + 400}, {cY0 + 100, cX0 + 400}}) +
            u',' +
            Ring({{cY0 + 150, cX0 + 420}, {cY0 + 250, cX0 + 420}, {cY0 + 250, cX0 + 460}, {cY0 + 150, cX0 + 460}, {cY0 + 150, cX0 + 420}}) +
            u']');
    ASSERT_TRUE(MakeShapefile(data, QStringLiteral("body"), GeoJson(points), error)) << error.toStdString();
    ASSERT_TRUE(MakeShapefile(data, QStringLiteral("linie"), GeoJson(lines), error)) << error.toStdString();
    ASSERT_TRUE(MakeShapefile(data, QStringLiteral("plochy"), GeoJson(areas), error)) << error.toStdString();
    // The same lines with a positive east and a negative north: neither form
    // of S-JTSK, what the graphic file cannot hold.
    QString mixed = lines;
    mixed.replace(QStringLiteral("[-"), QStringLiteral("["));
    ASSERT_TRUE(MakeShapefile(data, QStringLiteral("kladne"), GeoJson(mixed), error)) << error.toStdString();

    const QString exportDir = journey.File(QStringLiteral("vystup"));
    ASSERT_TRUE(QDir().mkpath(exportDir));
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return Road(J, seen, data, exportDir); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.LevelGiven);
    ASSERT_EQ(seen.ImportMessages.size(), 3);
    for (const QString& m : seen.ImportMessages)
        EXPECT_TRUE(m.startsWith(QStringLiteral("Import úspěšně dokončen."))) << m.toStdString();
    EXPECT_EQ(seen.ObjectsAfterImport, 5);
    EXPECT_TRUE(seen.RefusalMessage.contains(QStringLiteral("Soubor nelze importovat!"))) << seen.RefusalMessage.toStdString();
    EXPECT_TRUE(seen.RefusalMessage.contains(QStringLiteral("EPSG:5514"))) << seen.RefusalMessage.toStdString();
    EXPECT_EQ(seen.ObjectsAfterRefusal, seen.ObjectsAfterImport) << "the refused file wrote nothing";

    EXPECT_EQ(seen.Drawn, (QStringList{QStringLiteral("bod 1"), QStringLiteral("bod 2"), QStringLiteral("linie"),
                                       QStringLiteral("linie o dvou částech"), QStringLiteral("plocha")}));
    EXPECT_TRUE(seen.Identified.filter(QRegularExpression(QStringLiteral("^Bod 100/0/\\d+$"))).size() == 1)
        << seen.Identified.join(u'|').toStdString();
    EXPECT_EQ(seen.Selected, 3) << "the two points and the first line";
    EXPECT_EQ(seen.ObjectsAfterCreation, seen.ObjectsAfterImport + 2);

    // The vertex moved, taken back and repeated in the mode, then written;
    // the object moved by the transformation.
    EXPECT_EQ(seen.LineBefore, QStringLiteral("LINESTRING (-740050 -1045050,-740250 -1045060,-740400 -1045200)"));
    EXPECT_EQ(seen.UndoCaption, QStringLiteral("Zpět v prvku č. 1 posunout bod č. 2"));
    EXPECT_EQ(seen.RedoCaption, QStringLiteral("Znovu v prvku č. 1 posunout bod č. 2"));
    // The dragged vertex lands 30 m further, to the pixel the mouse let go
    // of (under a metre at the window's scale); the other two stay put.
    const QRegularExpressionMatch after =
        QRegularExpression(QStringLiteral("^LINESTRING \\(-740050 -1045050,(-?[\\d.]+) (-?[\\d.]+),-740400 -1045200\\)$"))
            .match(seen.LineAfter);
    ASSERT_TRUE(after.hasMatch()) << seen.LineAfter.toStdString();
    EXPECT_NEAR(after.captured(1).toDouble(), -740250, 1.0) << seen.LineAfter.toStdString();
    EXPECT_NEAR(after.captured(2).toDouble(), -1045090, 1.0) << seen.LineAfter.toStdString();
    EXPECT_TRUE(seen.StoredUndo.startsWith(QStringLiteral("Zpět editace grafiky objektu")))
        << seen.StoredUndo.toStdString();
    EXPECT_TRUE(seen.StoredUndo.endsWith(QStringLiteral("(enabled)"))) << "the archive's steps are replayed";
    // The written edit undone and redone from the archive.
    EXPECT_TRUE(seen.ArchiveUndoQuestion.contains(QStringLiteral("Zpět editace grafiky objektu")))
        << seen.ArchiveUndoQuestion.toStdString();
    EXPECT_TRUE(seen.ArchiveRedoQuestion.contains(QStringLiteral("Znovu editace grafiky objektu")))
        << seen.ArchiveRedoQuestion.toStdString();
    EXPECT_EQ(seen.LineArchiveUndone, seen.LineBefore);
    EXPECT_EQ(seen.LineArchiveRedone, seen.LineAfter);
    EXPECT_EQ(seen.PointBefore, QStringLiteral("POINT (-740300 -1045150)"));
    const QRegularExpressionMatch moved =
        QRegularExpression(QStringLiteral("^POINT \\((-?[\\d.]+) (-?[\\d.]+)\\)$")).match(seen.PointAfter);
    ASSERT_TRUE(moved.hasMatch()) << seen.PointAfter.toStdString();
    EXPECT_NEAR(moved.captured(1).toDouble(), -740330, 1.0) << seen.PointAfter.toStdString();
    EXPECT_NEAR(moved.captured(2).toDouble(), -1045170, 1.0) << seen.PointAfter.toStdString();

    EXPECT_EQ(seen.ExportMessages, QStringList{QStringLiteral("Export úspěšně dokončen.")});

    // The copy holds as many objects as the file it was copied from.
    EXPECT_EQ(seen.CopyDestination, QStringLiteral("200 Kopie silnic"));
    EXPECT_EQ(seen.CopiedLevels, QList<int>{200});
    EXPECT_EQ(seen.ObjectsCopied, seen.ObjectsAfterCreation) << seen.CopyMessages.join(u'|').toStdString();
    ASSERT_EQ(seen.CopyMessages.size(), 1);
    EXPECT_TRUE(seen.CopyMessages[0].startsWith(QStringLiteral("Import úspěšně dokončen."))) << seen.CopyMessages[0].toStdString();

    // GDAL reads what the export wrote, without a warning or an error, with
    // the geometries that came in (GDAL writes both in the same text) and
    // the code page beside each table.
    const QStringList written = QDir(exportDir).entryList({QStringLiteral("*.shp")}, QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{QStringLiteral("silnice_point_100.shp"), QStringLiteral("silnice_polygon_100.shp"),
                                    QStringLiteral("silnice_polyline_100.shp")}));
    QStringList out;
    for (const QString& f : written) {
        const TRunResult info = RunTool(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), exportDir + u'/' + f});
        EXPECT_EQ(info.Code, 0) << info.Err.toStdString();
        const QString all = info.Out + info.Err;
        EXPECT_FALSE(all.contains(QStringLiteral("Warning"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("ERROR"))) << all.toStdString();
        EXPECT_TRUE(QFile::exists(exportDir + u'/' + QFileInfo(f).completeBaseName() + QStringLiteral(".cpg"))) << f.toStdString();
        out << Geometries(info.Out);
    }
    QStringList in;
    for (const QString& f : {QStringLiteral("body"), QStringLiteral("linie"), QStringLiteral("plochy")})
        in << Geometries(RunTool(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), data + u'/' + f + QStringLiteral(".shp")}).Out);
    EXPECT_EQ(in.size(), 5);
    // What went out is what came in and the two objects created by hand.
    ASSERT_EQ(seen.Created.size(), 2) << seen.Created.join(u'|').toStdString();
    EXPECT_EQ(seen.Created.filter(QStringLiteral("POINT (")).size(), 1);
    in << seen.Created;
    in.replaceInStrings(seen.LineBefore, seen.LineAfter);
    in.replaceInStrings(seen.PointBefore, seen.PointAfter);
    in.sort();
    out.sort();
    EXPECT_EQ(out, in);
}

// ---- the map shows every change, and undo keeps the history whole ----

// The area that the journey deletes.
const TMapRectF cDeletedArea(TMapCoordF(cY0 + 100, cX0 + 400), TMapCoordF(cY0 + 300, cX0 + 480), 0);
// The middle vertex of the path that the journey moves, where it was and
// where it goes, and the few metres around each.
const std::pair<double, double> cVertexBefore{cY0 + 350, cX0 + 150};
const TMapCoordF cVertexFrom(cY0 + 350, cX0 + 150);
const TMapCoordF cVertexTo(cY0 + 450, cX0 + 150);
TMapRectF Around(const TMapCoordF& P) { return TMapRectF(TMapCoordF(P.Y - 3, P.X - 3), TMapCoordF(P.Y + 3, P.X + 3), 0); }

// How many pixels of the active map window inside the screen rectangle of
// Rect (widened by two pixels for the outline) differ from the background.
int DrawnPixels(const TMapRectF& Rect)
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    if (!window)
        return -1;
    const QImage& map = window->MapBmp();
    const QRgb background = map.pixel(0, 0);
    const QRect r = QRect(TJourney::MapPixel(Rect.P1), TJourney::MapPixel(Rect.P2)).normalized().adjusted(-2, -2, 2, 2);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (map.valid(x, y) && map.pixel(x, y) != background)
                ++n;
    return n;
}

// What the main window's status bars say, every panel.
QString StatusTexts()
{
    QStringList texts;
    if (QWidget* main = TJourney::MainWindow()) {
        for (const TcrStatusBar* bar : main->findChildren<TcrStatusBar*>())
            for (int i = 0; i < bar->Panels().Count(); ++i)
                texts << bar->Panels().Items(i)->Text();
        for (const QStatusBar* bar : main->findChildren<QStatusBar*>()) {
            texts << bar->currentMessage();
            for (const QLabel* panel : bar->findChildren<QLabel*>())
                if (panel->isVisible())
                    texts << panel->text();
        }
    }
    return texts.join(u'|');
}

struct TChangesSeen
{
    QString HiddenStatus;
    QString StatusAfterSwitch;
    QString LevelStatus;
    // Pixels around the vertex's old and new place: after the move, its undo
    // and its redo.
    int OldAfterMove = -1, NewAfterMove = -1, OldAfterMoveUndo = -1, NewAfterMoveUndo = -1, OldAfterMoveRedo = -1,
        NewAfterMoveRedo = -1, OldBeforeMove = -1;
    int Level = 0;
    QStringList ImportMessages;
    int DrawnAfterImport = -1;
    int DrawnAfterDelete = -1;
    int DrawnAfterUndo = -1;
    int DrawnAfterRedo = -1;
    int ObjectsBeforeDelete = -1, ObjectsAfterDelete = -1, ObjectsAfterUndo = -1, ObjectsAfterRedo = -1;
    QString StatusAfterDelete;
    int ObjectsBeforeBig = -1, ObjectsAfterBig = -1, ObjectsAfterBigUndo = -1;
    qint64 BigImportMs = -1, BigUndoMs = -1;
    // The view after the big import's offer to show its lines was taken.
    bool BigShown = false;
    QString UndoBeforeInterrupt, UndoAfterInterrupt, RedoBeforeInterrupt, RedoAfterInterrupt;
    int ObjectsBeforeInterrupt = -1, ObjectsAfterInterrupt = -1;
    QString InterruptQuestion, InterruptMessage;
    bool InterruptClicked = false;
    QStringList ExportMessages;
    QString PercentWhenRead;
    int FeaturesAt100 = -1;
};

// The progress window of a run that goes on, its "Přerušit" offered.
QWidget* RunningProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w);
            p && p->isVisible() && p->InterruptBtn && p->InterruptBtn->isVisible() && p->InterruptBtn->isEnabled())
            return p;
    return nullptr;
}

// Calls OnPaint whenever a widget it filters is painted.
class TPaintWatch : public QObject
{
public:
    std::function<void()> OnPaint;
    QList<QObject*> Watched;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint && OnPaint)
            OnPaint();
        return QObject::eventFilter(Watched, Event);
    }
};

// The menu item of Úpravy that starts with Caption, its whole caption.
QString EditCaption(const QString& Caption)
{
    const QAction* a = EditMenuItem(Caption);
    return a ? TJourney::Plain(a->text()) : QString();
}

// Chooses the edit menu's undo or redo item and answers its question.
TScript StepThroughMenu(TJourney& J, QString Caption)
{
    // A person reads the item once the last command has named its step: a
    // busy machine may still be taking an edit's step over from the editor.
    QString item;
    QElapsedTimer unchanged;
    auto read = J.UntilTrue(QStringLiteral("the item „") + Caption + QStringLiteral("“ named"), [&item, &unchanged, Caption] {
        const QString now = EditCaption(Caption);
        if (now.isEmpty() || now != item || !unchanged.isValid()) {
            item = now;
            unchanged.start();
            return false;
        }
        return unchanged.elapsed() >= 300;
    });
    co_await read;
    J.ChooseMenu({QStringLiteral("Úpravy"), item});
    auto asked = J.Message(Caption);
    QWidget* question = co_await asked;
    J.Click(question, QStringLiteral("Ano"));
    auto answered = J.UntilTrue(QStringLiteral("the question answered"), [q = QPointer<QWidget>(question)] {
        return !q || !q->isVisible();
    });
    co_await answered;
}

// The program waits for the event loop to draw the windows: a person sees
// the picture a moment after the command has ended.
TScript SettleMap(TJourney& J)
{
    // A person looks once the picture has stopped changing: no redraw under
    // way (the message loop runs inside one, so a slow machine may be in the
    // middle of it) and none begun since the last look.
    int redraws = TJourney::ActiveMapWindow() ? TJourney::ActiveMapWindow()->RedrawCount() : -1;
    for (int i = 0; i < 50; ++i) {
        auto settled = J.Pause(400);
        co_await settled;
        const TMapWindow* window = TJourney::ActiveMapWindow();
        const int now = window ? window->RedrawCount() : -1;
        if (window && !window->IsDrawing() && now == redraws)
            co_return;
        redraws = now;
    }
}

// Takes the step of "Úpravy" that starts with Caption (none when empty),
// lets the map settle and counts the pixels drawn at the moved vertex's old
// and new places.
TScript LookAtTheVertex(TJourney& J, QString Caption, int* Old, int* New)
{
    if (!Caption.isEmpty()) {
        auto stepped = StepThroughMenu(J, Caption);
        co_await stepped;
    }
    auto drawn = SettleMap(J);
    co_await drawn;
    *Old = DrawnPixels(Around(cVertexFrom));
    *New = DrawnPixels(Around(cVertexTo));
}

TScript ChangesRoad(TJourney& J, TChangesSeen& S, QString DataDir, QString ExportDir)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto silnice = CreateGraphicFile(J, QStringLiteral("ZMENY"));
    co_await silnice;

    // A level of one's own through the levels manager, made the active level.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Grafické vrstvy ...")});
    auto managerShown = J.Window(QStringLiteral("Správce grafických vrstev – ZMENY"));
    QWidget* manager = co_await managerShown;
    J.Click(manager, QStringLiteral("InsertLevelBtn"));
    auto askedLevel = J.Window(QStringLiteral("Přidej grafickou vrstvu"));
    QWidget* ask = co_await askedLevel;
    if (auto* number = qobject_cast<QLineEdit*>(TJourney::Control(ask, QStringLiteral("Edi0"))))
        S.Level = number->text().toInt();
    J.Type(ask, QStringLiteral("Edi1"), QStringLiteral("Silnice"));
    J.Click(ask, QStringLiteral("OkBtn"));
    auto levelAnswered = J.Gone(QStringLiteral("Přidej grafickou vrstvu"));
    co_await levelAnswered;
    J.Click(manager, QStringLiteral("OkBtn"));
    auto managerClosed = J.Gone(QStringLiteral("Správce grafických vrstev – ZMENY"));
    co_await managerClosed;
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Aktivní vrstva"),
                  QString::number(S.Level) + QStringLiteral(" Silnice")});
    auto levelActive = J.UntilTrue(QStringLiteral("the new level active"),
                                   [&S] { return ActiveLevelAndKind().first == S.Level; }, 5000);
    co_await levelActive;

    // At the whole country the file is below its scale range: the status
    // bar says so after a redraw.
    J.Key(TJourney::ActiveMapWindow(), Qt::Key_R, Qt::ControlModifier);
    auto hiddenTold = J.UntilTrue(QStringLiteral("the scale range named"),
                                  [&S] {
                                      S.HiddenStatus = StatusTexts();
                                      return S.HiddenStatus.contains(QStringLiteral("se nekreslí"));
                                  },
                                  10000);
    co_await hiddenTold;
    S.HiddenStatus = StatusTexts();

    // The window on the place of the data, before there are any.
    auto onData = ZoomOntoTheData(J);
    co_await onData;
    auto selecting = ChooseSelectionMode(J);
    co_await selecting;

    // 1. The areas in: drawn at once, no "Překreslit" chosen.
    {
        QString message;
        auto imported = ImportShapefile(J, DataDir + QStringLiteral("/plochy.shp"), &message);
        co_await imported;
        S.ImportMessages << message;
    }
    auto drawn = SettleMap(J);
    co_await drawn;
    S.DrawnAfterImport = DrawnPixels(cDeletedArea);

    // 2. The area deleted, the deletion taken back and repeated: the map
    // follows each step.
    S.ObjectsBeforeDelete = ActiveObjectCount();
    J.MapClick(TMapCoordF(cY0 + 200, cX0 + 400));
    auto areaSelected = J.UntilTrue(QStringLiteral("the area selected"), [] { return GrfLayer()->SelectCount() == 1; }, 5000);
    co_await areaSelected;
    J.ChooseMenu({QStringLiteral("Úpravy"), QStringLiteral("Vymazat")});
    auto deleteAsked = J.Message(QStringLiteral("Vymazat objekt"));
    QWidget* deleteQuestion = co_await deleteAsked;
    J.Click(deleteQuestion, QStringLiteral("Ano"));
    auto deleted = J.UntilTrue(QStringLiteral("the area deleted"), [&S] { return ActiveObjectCount() == S.ObjectsBeforeDelete - 1; }, 5000);
    co_await deleted;
    auto drawnAfterDelete = SettleMap(J);
    co_await drawnAfterDelete;
    S.ObjectsAfterDelete = ActiveObjectCount();
    S.DrawnAfterDelete = DrawnPixels(cDeletedArea);
    S.StatusAfterDelete = StatusTexts();

    auto undone = StepThroughMenu(J, QStringLiteral("Zpět"));
    co_await undone;
    auto drawnAfterUndo = SettleMap(J);
    co_await drawnAfterUndo;
    S.ObjectsAfterUndo = ActiveObjectCount();
    S.DrawnAfterUndo = DrawnPixels(cDeletedArea);
    auto redone = StepThroughMenu(J, QStringLiteral("Znovu"));
    co_await redone;
    auto drawnAfterRedo = SettleMap(J);
    co_await drawnAfterRedo;
    S.ObjectsAfterRedo = ActiveObjectCount();
    S.DrawnAfterRedo = DrawnPixels(cDeletedArea);

    // A vertex of a path moved in the edit mode, the written move taken back
    // and repeated: the path is drawn where it is, not where it was.
    {
        QString message;
        auto imported = ImportShapefile(J, DataDir + QStringLiteral("/cesta.shp"), &message);
        co_await imported;
        S.ImportMessages << message;
    }
    auto pathDrawn = SettleMap(J);
    co_await pathDrawn;
    S.OldBeforeMove = DrawnPixels(Around(cVertexFrom));
    J.MapClick(cVertexFrom);
    auto pathSelected = J.UntilTrue(QStringLiteral("the path selected"), [] { return GrfLayer()->SelectCount() == 1; }, 5000);
    co_await pathSelected;
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Grafická editace")});
    auto editing = J.UntilTrue(QStringLiteral("the line edit mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omEditLine;
    }, 5000);
    co_await editing;
    J.MapDrag(cVertexFrom, cVertexTo);
    auto dragged = J.UntilTrue(QStringLiteral("the vertex dragged"), [] { return WithinAMetre(EditedVertex(), cVertexTo); }, 5000);
    co_await dragged;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
    auto editEnded = J.UntilTrue(QStringLiteral("the edit mode ended"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omGrfSelect;
    }, 5000);
    co_await editEnded;
    J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vyprázdnit výběr")});
    auto unselected = J.UntilTrue(QStringLiteral("an empty selection"), [] { return GrfLayer()->SelectCount() == 0; }, 5000);
    co_await unselected;
    auto moved = LookAtTheVertex(J, QString(), &S.OldAfterMove, &S.NewAfterMove);
    co_await moved;
    auto moveUndone = LookAtTheVertex(J, QStringLiteral("Zpět"), &S.OldAfterMoveUndo, &S.NewAfterMoveUndo);
    co_await moveUndone;
    auto moveRedone = LookAtTheVertex(J, QStringLiteral("Znovu"), &S.OldAfterMoveRedo, &S.NewAfterMoveRedo);
    co_await moveRedone;

    // 3. Twenty thousand lines in and taken back.
    S.ObjectsBeforeBig = ActiveObjectCount();
    {
        QElapsedTimer clock;
        clock.start();
        QString message;
        auto imported = ImportShapefile(J, DataDir + QStringLiteral("/mnoho.shp"), &message);
        co_await imported;
        S.BigImportMs = clock.elapsed();
        S.ImportMessages << message;
    }
    S.ObjectsAfterBig = ActiveObjectCount();
    if (TMapWindow* w = TJourney::ActiveMapWindow()) {
        const TMapRectF view = w->GetProjection()->BoundingRect();
        S.BigShown = CoordInRect(TMapCoordF(cY0 + 2000, cX0 + 2000), view) &&
                     CoordInRect(TMapCoordF(cY0 + 3995, cX0 + 2995), view);
    }
    {
        QElapsedTimer clock;
        clock.start();
        auto undoneBig = StepThroughMenu(J, QStringLiteral("Zpět"));
        co_await undoneBig;
        auto back = J.UntilTrue(QStringLiteral("the lines taken back"), [] { return !RunningProgress(); }, 600000);
        co_await back;
        S.BigUndoMs = clock.elapsed();
    }
    S.ObjectsAfterBigUndo = ActiveObjectCount();

    // 4. Another import whose undo is broken off: the history stays.
    {
        QString message;
        auto imported = ImportShapefile(J, DataDir + QStringLiteral("/mnoho.shp"), &message);
        co_await imported;
        S.ImportMessages << message;
    }
    S.ObjectsBeforeInterrupt = ActiveObjectCount();
    S.UndoBeforeInterrupt = EditCaption(QStringLiteral("Zpět"));
    S.RedoBeforeInterrupt = EditCaption(QStringLiteral("Znovu"));
    J.ChooseMenu({QStringLiteral("Úpravy"), S.UndoBeforeInterrupt});
    auto interruptAsked = J.Message(QStringLiteral("Zpět"));
    QWidget* undoQuestion = co_await interruptAsked;
    J.Click(undoQuestion, QStringLiteral("Ano"));
    auto running = J.Until(QStringLiteral("the undo's progress"), [] () -> QWidget* { return RunningProgress(); }, 60000);
    QWidget* progress = co_await running;
    J.Click(progress, QStringLiteral("InterruptBtn"));
    S.InterruptClicked = true;
    auto confirm = J.Message(QStringLiteral("přerušit"), 60000);
    QWidget* confirmQuestion = co_await confirm;
    S.InterruptQuestion = TJourney::MessageText(confirmQuestion);
    J.Click(confirmQuestion, QStringLiteral("Ano"));
    auto told = J.Message(QStringLiteral("byl přerušen"), 120000);
    QWidget* toldBox = co_await told;
    S.InterruptMessage = TJourney::MessageText(toldBox);
    J.Key(toldBox, Qt::Key_Return);
    auto toldGone = J.UntilTrue(QStringLiteral("the message read"), [q = QPointer<QWidget>(toldBox)] { return !q || !q->isVisible(); });
    co_await toldGone;
    auto afterInterrupt = J.Pause(300);
    co_await afterInterrupt;
    S.ObjectsAfterInterrupt = ActiveObjectCount();
    S.UndoAfterInterrupt = EditCaption(QStringLiteral("Zpět"));
    S.RedoAfterInterrupt = EditCaption(QStringLiteral("Znovu"));

    // 5. The export, read by GDAL at the moment its progress shows 100 %.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                  QStringLiteral("do souboru shapefile ...")});
    bool read = false;
    const QString exportDir = ExportDir;
    QTimer watch;
    watch.setInterval(5);
    // The 100 % may show for one turn of the event loop only: the label is
    // also watched as it is painted with it.
    TPaintWatch painted;
    const auto look = [&] {
        if (read)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible() && p->PercentLbl &&
                                                               p->PercentLbl->text().startsWith(QStringLiteral("100"))) {
                read = true;
                S.PercentWhenRead = p->PercentLbl->text();
                const QStringList files = QDir(exportDir).entryList({QStringLiteral("*polyline*.shp")}, QDir::Files);
                if (files.isEmpty())
                    return;
                const TRunResult info = RunTool(QStringLiteral("ogrinfo"),
                                                {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"),
                                                 exportDir + u'/' + files.first()});
                const QRegularExpressionMatch m =
                    QRegularExpression(QStringLiteral("Feature Count: (\\d+)")).match(info.Out);
                S.FeaturesAt100 = m.hasMatch() ? m.captured(1).toInt() : -2;
            }
    };
    painted.OnPaint = look;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->PercentLbl && !painted.Watched.contains(p->PercentLbl)) {
                painted.Watched << p->PercentLbl;
                p->PercentLbl->installEventFilter(&painted);
            }
        look();
    });
    watch.start();
    auto exported = RunWizard(J, QStringLiteral("Export do souboru formátu shapefile"),
                              {{QStringLiteral("cbeDestFileName"), ExportDir + QStringLiteral("/zmeny")}},
                              &S.ExportMessages);
    co_await exported;
    watch.stop();

    // The application's file made active in the display tree: the status
    // bar names it at once.
    ClickActivePath({QStringLiteral("Nehody")});
    auto switched = J.UntilTrue(QStringLiteral("the application's file active"),
                                [] { return GrfLayer()->ActiveTableName().compare(QStringLiteral("Nehody"), Qt::CaseInsensitive) == 0; },
                                5000);
    co_await switched;
    S.StatusAfterSwitch = StatusTexts();

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(ShapefileInAndOutJourney, TheMapShowsEveryChangeAndUndoKeepsTheHistoryWhole)
{
    TJourney journey;
    const QString data = journey.File(QStringLiteral("vstup"));
    ASSERT_TRUE(QDir().mkpath(data));
    QString error;
    const QString areas =
        Feature(QStringLiteral("Náměstí"), QStringLiteral("Polygon"),
                u'[' + Ring({{cY0 + 100, cX0 + 400}, {cY0 + 100, cX0 + 480}, {cY0 + 300, cX0 + 480}, {cY0 + 300, cX0 + 400}, {cY0 + 100, cX0 + 400}}) +
                    u']') +
        u',' +
        Feature(QStringLiteral("Park"), QStringLiteral("Polygon"),
                u'[' + Ring({{cY0 + 100, cX0 + 100}, {cY0 + 100, cX0 + 200}, {cY0 + 200, cX0 + 200}, {cY0 + 200, cX0 + 100}, {cY0 + 100, cX0 + 100}}) +
                    u']');
    ASSERT_TRUE(MakeShapefile(data, QStringLiteral("plochy"), GeoJson(areas), error)) << error.toStdString();
    const QString line = Feature(QStringLiteral("Cesta"), QStringLiteral("LineString"),
                                 Ring({{cY0 + 300, cX0 + 100}, cVertexBefore, {cY0 + 300, cX0 + 200}}));
    ASSERT_TRUE(MakeShapefile(data, QStringLiteral("cesta"), GeoJson(line), error)) << error.toStdString();
    // Twenty thousand short lines north of the data, outside the window.
    QStringList many;
    for (int i = 0; i < 20000; ++i) {
        const double y = cY0 + 2000 + (i % 200) * 10, x = cX0 + 2000 + (i / 200) * 10;
        many << Feature(QStringLiteral("L") + QString::number(i), QStringLiteral("LineString"),
                        Ring({{y, x}, {y + 5, x + 5}}));
    }
    ASSERT_TRUE(MakeShapefile(data, QStringLiteral("mnoho"), GeoJson(many.join(u',')), error)) << error.toStdString();
    const QString exportDir = journey.File(QStringLiteral("vystup"));
    ASSERT_TRUE(QDir().mkpath(exportDir));

    TChangesSeen seen;
    const int code = journey.Run([&](TJourney& J) { return ChangesRoad(J, seen, data, exportDir); });
    EXPECT_EQ(code, 0);
    // The application's file and the user's are both named, with the range.
    EXPECT_TRUE(seen.HiddenStatus.contains(QRegularExpression(
        QStringLiteral("se nekreslí: [^|]*ZMENY \\(grafické soubory se kreslí v měřítku 1 : 0 až 1 : 20 000\\)"))))
        << seen.HiddenStatus.toStdString();
    ASSERT_EQ(seen.ImportMessages.size(), 4) << seen.ImportMessages.join(u'|').toStdString();
    for (const QString& m : seen.ImportMessages)
        EXPECT_TRUE(m.startsWith(QStringLiteral("Import úspěšně dokončen."))) << m.toStdString();
    // Only the lines that came in outside the view are offered to be shown,
    // and the offer taken shows them all.
    for (int i : {0, 1, 3})
        EXPECT_FALSE(seen.ImportMessages[i].contains(QStringLiteral("mimo mapové okno"))) << seen.ImportMessages[i].toStdString();
    EXPECT_TRUE(seen.ImportMessages[2].contains(QStringLiteral("Importované objekty leží mimo mapové okno.")))
        << seen.ImportMessages[2].toStdString();
    EXPECT_TRUE(seen.BigShown);
    // Drawn without a redraw asked for; gone with the deletion, back with
    // its undo, gone again with the redo: not a pixel of it stays.
    EXPECT_GT(seen.DrawnAfterImport, 100);
    EXPECT_EQ(seen.ObjectsAfterDelete, seen.ObjectsBeforeDelete - 1);
    EXPECT_EQ(seen.DrawnAfterDelete, 0);
    EXPECT_FALSE(seen.StatusAfterDelete.contains(QStringLiteral("Vybráno"))) << seen.StatusAfterDelete.toStdString();
    EXPECT_EQ(seen.ObjectsAfterUndo, seen.ObjectsBeforeDelete);
    EXPECT_EQ(seen.DrawnAfterUndo, seen.DrawnAfterImport);
    EXPECT_EQ(seen.ObjectsAfterRedo, seen.ObjectsAfterDelete);
    EXPECT_EQ(seen.DrawnAfterRedo, 0);
    // The moved vertex: nothing stays where it was, and the undo and redo
    // of the written move draw it back and forth.
    EXPECT_GT(seen.OldBeforeMove, 0);
    EXPECT_EQ(seen.OldAfterMove, 0);
    EXPECT_GT(seen.NewAfterMove, 0);
    EXPECT_GT(seen.OldAfterMoveUndo, 0);
    EXPECT_EQ(seen.NewAfterMoveUndo, 0);
    EXPECT_EQ(seen.OldAfterMoveRedo, 0);
    EXPECT_GT(seen.NewAfterMoveRedo, 0);
    // The big import taken back whole.
    EXPECT_EQ(seen.ObjectsAfterBig, seen.ObjectsBeforeBig + 20000);
    EXPECT_EQ(seen.ObjectsAfterBigUndo, seen.ObjectsBeforeBig);
    std::fprintf(stderr, "journey: import of 20 000 lines %lld ms, its undo %lld ms\n", (long long)seen.BigImportMs,
                 (long long)seen.BigUndoMs);
    // The undo broken off after its question: nothing changed, the same
    // step is offered again, and the user is told.
    EXPECT_TRUE(seen.InterruptClicked);
    EXPECT_TRUE(seen.InterruptQuestion.contains(QStringLiteral("Krok se vrátí celý"))) << seen.InterruptQuestion.toStdString();
    EXPECT_TRUE(seen.InterruptMessage.contains(QStringLiteral("nic se nezměnilo"))) << seen.InterruptMessage.toStdString();
    EXPECT_EQ(seen.ObjectsAfterInterrupt, seen.ObjectsBeforeInterrupt);
    EXPECT_TRUE(seen.UndoBeforeInterrupt.startsWith(QStringLiteral("Zpět Import"))) << seen.UndoBeforeInterrupt.toStdString();
    EXPECT_EQ(seen.UndoAfterInterrupt, seen.UndoBeforeInterrupt);
    EXPECT_EQ(seen.RedoAfterInterrupt, seen.RedoBeforeInterrupt);
    // 100 % means the files are whole.
    EXPECT_EQ(seen.ExportMessages, QStringList{QStringLiteral("Export úspěšně dokončen.")});
    EXPECT_FALSE(seen.PercentWhenRead.isEmpty());
    EXPECT_EQ(seen.FeaturesAt100, 20001) << "the twenty thousand lines and the path";
    QStringList panels = seen.StatusAfterSwitch.split(u'|');
    for (QString& p : panels)
        p = p.trimmed();
    EXPECT_TRUE(panels.contains(QStringLiteral("Nehody"))) << seen.StatusAfterSwitch.toStdString();
    EXPECT_FALSE(panels.contains(QStringLiteral("ZMENY"))) << seen.StatusAfterSwitch.toStdString();
}

} // namespace shapefileinandoutjourney
