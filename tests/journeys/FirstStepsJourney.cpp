// A newcomer follows the README's "First steps" as they are written, from a
// fresh data folder and through the screen alone: the login that creates the
// application's file, a graphic file of his own made active, a level of his
// own added in "Grafické vrstvy ...", a shapefile in each form of S-JTSK
// imported onto it and seen in the map window, a point created by the mouse
// and moved, the move undone and redone, the file exported and read back by
// GDAL, a small reduced network drawn in the application's file (two nodes,
// the section between them and a localisation area of each), the police
// accidents imported into it, both analyses read with the accidents counted
// on their node and section, and the end through "Systém → Konec".
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/PoliceFiles.h"
#include "journeys/ShapefileSteps.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/ObjPoint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QPointer>
#include <cmath>
#include <gtest/gtest.h>

namespace firststepsjourney {

using journey::TJourney;
using journey::TScript;

// The data lie around Y 740 000, X 1 045 000 of the national grid.
constexpr double cY0 = 740000, cX0 = 1045000;

// Two points in the east-north form of other GIS programs (EPSG:5514:
// east = -Y, north = -X) and a line in the national grid's positive form
// (x = Y, y = X).
const TMapCoordF cPoints[] = {TMapCoordF(cY0 + 100, cX0 + 100), TMapCoordF(cY0 + 300, cX0 + 150)};
const TMapCoordF cLine[] = {TMapCoordF(cY0 + 50, cX0 + 250), TMapCoordF(cY0 + 250, cX0 + 260),
                            TMapCoordF(cY0 + 400, cX0 + 400)};
// The point the newcomer creates, and where he moves it: inside the view
// on the imported objects.
const TMapCoordF cCreated(cY0 + 200, cX0 + 180);
const TMapCoordF cMovedTo(cY0 + 230, cX0 + 200);
// The reduced network of step 8: nodes 1 and 2, the section between them,
// a localisation area round node 1 and one along the section. The first
// accident lies at node 1, the other four on the section.
const TMapCoordF cNode1(cY0 + 100, cX0 + 300);
const TMapCoordF cNode2(cY0 + 200, cX0 + 300);
const QList<TMapCoordF> cNodeArea{TMapCoordF(cY0 + 90, cX0 + 290), TMapCoordF(cY0 + 110, cX0 + 290),
                                  TMapCoordF(cY0 + 110, cX0 + 310), TMapCoordF(cY0 + 90, cX0 + 310)};
const QList<TMapCoordF> cSectionArea{TMapCoordF(cY0 + 112, cX0 + 292), TMapCoordF(cY0 + 188, cX0 + 292),
                                     TMapCoordF(cY0 + 188, cX0 + 308), TMapCoordF(cY0 + 112, cX0 + 308)};

QByteArray GeoJson(const QString& Type, const QStringList& Geometries)
{
    QStringList features;
    for (const QString& g : Geometries)
        features << QStringLiteral("{\"type\":\"Feature\",\"properties\":{\"NAZEV\":\"Místní\"},\"geometry\":{\"type\":\"%1\","
                                   "\"coordinates\":%2}}")
                        .arg(Type, g);
    return (QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[") + features.join(u',') + QStringLiteral("]}"))
        .toUtf8();
}

QString EastNorth(const TMapCoordF& P) { return QStringLiteral("[%1,%2]").arg(-P.Y, 0, 'f', 2).arg(-P.X, 0, 'f', 2); }
QString Positive(const TMapCoordF& P) { return QStringLiteral("[%1,%2]").arg(P.Y, 0, 'f', 2).arg(P.X, 0, 'f', 2); }

ILayerGRFPtr GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// The objects of the active file.
QList<IGrfObjectPtr> ActiveObjects()
{
    QList<IGrfObjectPtr> all;
    const ILayerGRFPtr layer = GrfLayer();
    if (const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr)
        file->ReadObjects(pmNone, QString(), [&all](const IGrfObjectPtr& O) { all << O; });
    return all;
}

// The stored point nearest to P, within a few metres (a click lands on a pixel).
std::optional<TMapCoordF> PointNear(const TMapCoordF& P, double Metres = 3)
{
    for (const IGrfObjectPtr& o : ActiveObjects())
        if (const auto point = std::dynamic_pointer_cast<IObjPoint>(o))
            if (std::hypot(point->GetOrigin().Y - P.Y, point->GetOrigin().X - P.X) < Metres)
                return point->GetOrigin();
    return std::nullopt;
}

// An analysis browser's rows as a person reads them: for each row the node
// number (the sections: both, "1-2") and its "Počet darad"; the captions of
// the columns when one of them is not there.
QStringList AnalysisRows(QWidget* Browser)
{
    QStringList rows;
    for (QAbstractItemView* view : Browser->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model || model->columnCount() < 2)
            continue;
        QStringList header;
        for (int c = 0; c < model->columnCount(); ++c)
            header << model->headerData(c, Qt::Horizontal).toString().trimmed();
        const qsizetype node = header.indexOf(QStringLiteral("Číslo uzlu QXU"));
        const qsizetype first = header.indexOf(QStringLiteral("Uzel QXU 1"));
        const qsizetype second = header.indexOf(QStringLiteral("Uzel QXU 2"));
        const qsizetype count = header.indexOf(QStringLiteral("Počet darad"));
        if (count < 0 || (node < 0 && (first < 0 || second < 0)))
            return {header.join(u'|')};
        const auto cell = [model](int Row, qsizetype Column) {
            return model->index(Row, int(Column)).data().toString().trimmed();
        };
        for (int r = 0; r < model->rowCount(); ++r)
            rows << (node >= 0 ? cell(r, node) : cell(r, first) + u'-' + cell(r, second)) + QStringLiteral(": ") +
                        cell(r, count);
        // The grid's first view that shows them is what a person reads.
        if (!rows.isEmpty())
            break;
    }
    rows.sort();
    return rows;
}

// The texts of the status bar's shown panels, as a person reads them.
QStringList StatusPanels()
{
    QStringList texts;
    if (QWidget* main = TJourney::MainWindow())
        for (const QStatusBar* bar : main->findChildren<QStatusBar*>())
            for (const QLabel* panel : bar->findChildren<QLabel*>())
                if (panel->isVisible())
                    texts << panel->text().trimmed();
    return texts;
}

// The status bar's note of what the active map window's scale leaves out;
// empty when there is none.
QString ScaleNote()
{
    for (const QString& t : StatusPanels())
        if (t.startsWith(QStringLiteral("V tomto měřítku se nekreslí")))
            return t;
    return QString();
}

// The shown tool-bar button of the main window whose command is Caption.
QToolButton* ToolButton(const QString& Caption)
{
    TMapMainForm* main = TJourney::MainWindow();
    for (QToolButton* b : main ? main->findChildren<QToolButton*>() : QList<QToolButton*>())
        if (b->isVisible() && b->defaultAction() && TJourney::Plain(b->defaultAction()->text()) == Caption)
            return b;
    return nullptr;
}

struct TSeen
{
    QStringList Notes;
    int ProposedNumber = 0;
    QString LevelName;
    QString TargetLevel;
    QStringList ImportMessages;
    int ObjectsImported = -1;
    QStringList Drawn;
    bool Created = false;
    bool Moved = false;
    bool LeftOld = false;
    QString UndoQuestion;
    QString RedoQuestion;
    bool Undone = false;
    bool Redone = false;
    QStringList Network;
    QStringList ExportMessages;
    journey::TImportSeen Police;
    QString AnalysisCaption;
    QStringList NodeRows;
    QString SectionCaption;
    QStringList SectionRows;
    QStringList MapErrors;
    QList<bool> Dots;
    QString StartNote;
    QString NoteAfterHint;
    QString NoteOnData = QStringLiteral("not read");
};

void Note(TSeen& S, const QString& Text)
{
    S.Notes << Text;
    std::fprintf(stderr, "journey: %s\n", Text.toUtf8().constData());
}

// The item of "Úpravy" that begins with Item ("Zpět" or "Znovu"), once it
// names what it takes back or does again, chosen and its question (noted in
// Question) answered "Ano"; ends when the point has left From for To.
TScript UndoOrRedo(TJourney& J, QString Item, TMapCoordF To, TMapCoordF From, QString& Question)
{
    auto offered = J.UntilTrue(QStringLiteral("the item „%1“ naming the move").arg(Item), [Item] {
        const QAction* a = journey::EditMenuItem(Item);
        return a && a->isEnabled() && TJourney::Plain(a->text()) != Item;
    });
    co_await offered;
    J.ChooseMenu({QStringLiteral("Úpravy"), TJourney::Plain(journey::EditMenuItem(Item)->text())});
    auto asked = J.Message(Item);
    QWidget* box = co_await asked;
    Question = TJourney::MessageText(box);
    J.Click(box, QStringLiteral("Ano"));
    auto done = J.UntilTrue(QStringLiteral("the point where „%1“ puts it").arg(Item),
                            [To, From] { return PointNear(To, 1).has_value() && !PointNear(From, 1).has_value(); });
    co_await done;
}

TScript Steps(TJourney& J, TSeen& S, QString DataDir, QString ExportDir)
{
    // 1. The login; the application's file is created on the way.
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    // The start view shows the country at a scale that draws no graphic
    // file; the status bar says so, and keeps saying it under the pointer's
    // hints.
    auto noted = J.UntilTrue(QStringLiteral("the note of what the scale leaves out"), [] { return !ScaleNote().isEmpty(); });
    co_await noted;
    S.StartNote = ScaleNote();
    // The pointer rests on a tool-bar button, whose hint comes up.
    QTimer::singleShot(0, qApp, [] {
        TMapMainForm* main = TJourney::MainWindow();
        for (QToolButton* b : main ? main->findChildren<QToolButton*>() : QList<QToolButton*>())
            if (b->isVisible() && b->defaultAction() && !b->defaultAction()->statusTip().isEmpty()) {
                QTest::mouseMove(b, b->rect().center());
                QStatusTipEvent tip(b->defaultAction()->statusTip());
                QCoreApplication::sendEvent(b, &tip);
                return;
            }
    });
    auto hinted = J.Pause(500);
    co_await hinted;
    S.NoteAfterHint = ScaleNote();

    // 2. A graphic file of one's own: named, the level sections ticked, "OK",
    // the table closed, the file made active by its marker.
    auto created = journey::CreateGraphicFile(J, QStringLiteral("MOJE"));
    co_await created;

    // 3. A level of one's own, with the number the dialog proposes.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Grafické vrstvy ...")});
    auto levelsShown = J.Window(QStringLiteral("Správce grafických vrstev"));
    QWidget* levels = co_await levelsShown;
    J.Click(levels, QStringLiteral("InsertLevelBtn"));
    auto asked = J.Window(QStringLiteral("Přidej grafickou vrstvu"));
    QWidget* ask = co_await asked;
    if (auto* number = qobject_cast<QLineEdit*>(TJourney::Control(ask, QStringLiteral("Edi0"))))
        S.ProposedNumber = number->text().toInt();
    S.LevelName = QString::number(S.ProposedNumber) + QStringLiteral(" Místní data");
    J.Type(ask, QStringLiteral("Edi1"), QStringLiteral("Místní data"));
    J.Click(ask, QStringLiteral("OkBtn"));
    auto answered = J.Gone(QStringLiteral("Přidej grafickou vrstvu"));
    co_await answered;
    J.Click(levels, QStringLiteral("OkBtn"));
    auto levelsClosed = J.Gone(QStringLiteral("Správce grafických vrstev"));
    co_await levelsClosed;

    // 4. The shapefiles in, each with the level of step 3 as its target.
    for (const QString& name : {QStringLiteral("body"), QStringLiteral("linie")}) {
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                      QStringLiteral("grafiku ze souboru formátu Shapefile ...")});
        QStringList messages;
        auto wizard = journey::RunWizard(J, QStringLiteral("Import ze Shapefile do aktivního souboru"),
                                         {{QStringLiteral("cbeSourceFileName"), DataDir + u'/' + name + QStringLiteral(".shp")}},
                                         &messages, [&S](QWidget* Wizard) {
                                             if (auto* level = Wizard->findChild<QComboBox*>(QStringLiteral("cmbGrfLevel"));
                                                 level && level->isVisible())
                                                 S.TargetLevel = level->currentText();
                                         });
        co_await wizard;
        S.ImportMessages << messages.join(QStringLiteral(" | "));
        Note(S, name + QStringLiteral(": ") + S.ImportMessages.last());
    }
    S.ObjectsImported = int(ActiveObjects().size());

    // 5. The map window on the objects: all selected, the view onto them,
    // the selection emptied.
    J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vybrat vše")});
    auto allSelected = J.UntilTrue(QStringLiteral("the objects selected"), [] { return GrfLayer()->SelectCount() == 3; });
    co_await allSelected;
    // The tool bar "Ovládání pohledu" offers the view once the selection is there.
    auto offered = J.Until(QStringLiteral("the button „Výřez na vybrané objekty“ enabled"), []() -> QWidget* {
        QToolButton* b = ToolButton(QStringLiteral("Výřez na vybrané objekty"));
        return b && b->isEnabled() ? b : nullptr;
    });
    QWidget* onSelected = co_await offered;
    J.Click(onSelected);
    auto onData = J.UntilTrue(QStringLiteral("the view on the data"), [] {
        TMapWindow* w = TJourney::ActiveMapWindow();
        return w && w->GetProjection()->Scale() < 20000;
    });
    co_await onData;
    J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vyprázdnit výběr")});
    auto noneSelected = J.UntilTrue(QStringLiteral("an empty selection"), [] { return GrfLayer()->SelectCount() == 0; });
    co_await noneSelected;
    auto drawn = J.Pause(500);
    co_await drawn;
    for (const TMapCoordF& p : cPoints)
        if (journey::MapPainted(p))
            S.Drawn << QStringLiteral("bod");
    if (journey::MapPainted(cLine[1]))
        S.Drawn << QStringLiteral("linie");
    S.MapErrors = journey::MapReportRows();
    // The imported points name no symbol: each is a black dot, not the red
    // mark of a missing definition.
    for (const TMapCoordF& p : cPoints)
        S.Dots << journey::MapPixelIs(p, QColor(Qt::black));
    S.NoteOnData = ScaleNote();

    // 6. A point created by the mouse on the level of step 3, then moved.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Aktivní vrstva"), S.LevelName});
    // A new file starts with the kind "Bod" active: its item is checked.
    const QStringList pointKind{QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Aktivní druh"),
                                QStringLiteral("Bod")};
    auto levelChosen = J.UntilTrue(QStringLiteral("the level of step 3 active"), [&S] {
        const ILayerGRFPtr layer = GrfLayer();
        const auto cfg = layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
        return cfg && cfg->GetActiveLevel() == S.ProposedNumber;
    });
    co_await levelChosen;
    if (const QAction* kind = TJourney::MenuItem(pointKind); !kind || !kind->isChecked())
        J.ChooseMenu(pointKind);
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
    auto creating = J.UntilTrue(QStringLiteral("the creation mode"), [] {
        const IMapOMDPtr omd = Omd();
        return omd && omd->ActiveMode() == omEditPoint;
    });
    co_await creating;
    J.MapClick(cCreated);
    auto clicked = J.Pause(300);
    co_await clicked;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
    auto written = J.UntilTrue(QStringLiteral("the point written"), [] { return PointNear(cCreated).has_value(); });
    co_await written;
    S.Created = true;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Výběr grafických objektů")});
    auto selecting = J.UntilTrue(QStringLiteral("the selection mode"), [] {
        const IMapOMDPtr omd = Omd();
        return omd && omd->ActiveMode() == omGrfSelect;
    });
    co_await selecting;
    J.MapClick(cCreated);
    auto picked = J.UntilTrue(QStringLiteral("the point selected"), [] { return GrfLayer()->SelectCount() == 1; });
    co_await picked;
    J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Transformace")});
    auto transforming = J.UntilTrue(QStringLiteral("the transformation mode"), [] {
        const IMapOMDPtr omd = Omd();
        return omd && omd->ActiveMode() == omGrfTran;
    });
    co_await transforming;
    J.MapDrag(cCreated, cMovedTo);
    auto dragged = J.Pause(300);
    co_await dragged;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
    auto moved = J.UntilTrue(QStringLiteral("the point moved"), [] { return PointNear(cMovedTo).has_value(); });
    co_await moved;
    S.Moved = true;
    S.LeftOld = !PointNear(cCreated, 1).has_value();
    // "Úpravy" takes the move back and does it again, each once confirmed.
    auto undone = UndoOrRedo(J, QStringLiteral("Zpět"), cCreated, cMovedTo, S.UndoQuestion);
    co_await undone;
    S.Undone = true;
    auto redone = UndoOrRedo(J, QStringLiteral("Znovu"), cMovedTo, cCreated, S.RedoQuestion);
    co_await redone;
    S.Redone = true;
    // What is still selected goes out of the selection (the item is greyed
    // when nothing is).
    auto settled = J.Pause(300);
    co_await settled;
    if (GrfLayer()->SelectCount() > 0) {
        J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vyprázdnit výběr")});
        auto cleared = J.UntilTrue(QStringLiteral("an empty selection"), [] { return GrfLayer()->SelectCount() == 0; });
        co_await cleared;
    }

    // 7. The file out.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                  QStringLiteral("do souboru shapefile ...")});
    auto exported = journey::RunWizard(J, QStringLiteral("Export do souboru formátu shapefile"),
                                       {{QStringLiteral("cbeDestFileName"), ExportDir + QStringLiteral("/moje")}},
                                       &S.ExportMessages);
    co_await exported;

    // 8. The accident application: its file active again, the police
    // records in, the analysis browser.
    journey::ClickActivePath({QStringLiteral("Aplikační soubory"), QStringLiteral("Nehody")});
    auto appActive = J.UntilTrue(QStringLiteral("the application's file active"), [] {
        const ILayerGRFPtr layer = GrfLayer();
        return layer && layer->ActiveTableName().compare(QStringLiteral("MOJE"), Qt::CaseInsensitive) != 0;
    });
    co_await appActive;
    // The reduced network the analyses count on, drawn where the
    // accidents will lie: the nodes, the section from node to node, and
    // the localisation areas; each record dialog confirmed.
    auto nodeLevel = journey::MakeAccidentLevelActive(J, {QStringLiteral("Liniová síť QXU"), QStringLiteral("1 Uzly")}, 1);
    co_await nodeLevel;
    auto firstNode = journey::CreateObjectByHand(J, {cNode1}, {{QStringLiteral("NumberEdi"), QStringLiteral("1")}}, S.Network);
    co_await firstNode;
    auto secondNode = journey::CreateObjectByHand(J, {cNode2}, {{QStringLiteral("NumberEdi"), QStringLiteral("2")}}, S.Network);
    co_await secondNode;
    auto sectionLevel = journey::MakeAccidentLevelActive(J, {QStringLiteral("Liniová síť QXU"), QStringLiteral("2 Úseky")}, 2);
    co_await sectionLevel;
    auto section = journey::CreateObjectByHand(J, {cNode1, cNode2},
                                               {{QStringLiteral("UliceEdi"), QStringLiteral("Hlavní")},
                                                {QStringLiteral("ZacatekEdi"), QStringLiteral("U školy")},
                                                {QStringLiteral("KonecEdi"), QStringLiteral("Na návsi")}},
                                               S.Network);
    co_await section;
    auto nodeAreaLevel =
        journey::MakeAccidentLevelActive(J, {QStringLiteral("Lokalizační plochy"), QStringLiteral("3 Uzly lokalizace")}, 3);
    co_await nodeAreaLevel;
    auto nodeArea = journey::CreateObjectByHand(J, cNodeArea, {}, S.Network);
    co_await nodeArea;
    auto sectionAreaLevel =
        journey::MakeAccidentLevelActive(J, {QStringLiteral("Lokalizační plochy"), QStringLiteral("4 Úseky lokalizace")}, 4);
    co_await sectionAreaLevel;
    auto sectionArea = journey::CreateObjectByHand(J, cSectionArea, {}, S.Network);
    co_await sectionArea;
    Note(S, QStringLiteral("network: ") + S.Network.join(QStringLiteral(" | ")));

    const journey::TPoliceGrid records = journey::AccidentGrid(
        journey::TPoliceForm::Single,
        {{QStringLiteral("N1"), cNode1}, {QStringLiteral("N2"), TMapCoordF(cY0 + 120, cX0 + 300)},
         {QStringLiteral("N3"), TMapCoordF(cY0 + 140, cX0 + 300)}, {QStringLiteral("N4"), TMapCoordF(cY0 + 160, cX0 + 300)},
         {QStringLiteral("N5"), TMapCoordF(cY0 + 180, cX0 + 300)}});
    auto police = journey::ImportPolice(J, false, journey::WriteImport(J, QStringLiteral("nehody"), journey::TPoliceForm::Single, records),
                                        S.Police);
    co_await police;
    Note(S, QStringLiteral("police: ") + S.Police.Report.join(QStringLiteral(" | ")));
    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Analýza dat"), QStringLiteral("Uzly ...")});
    auto analysis = J.Window(QStringLiteral("Analýza dat nad uzly"));
    QWidget* browser = co_await analysis;
    auto nodesFilled = J.Pause(300);
    co_await nodesFilled;
    S.AnalysisCaption = browser->windowTitle();
    S.NodeRows = AnalysisRows(browser);
    J.Click(browser, QStringLiteral("Návrat"));
    auto browserGone = J.Gone(S.AnalysisCaption);
    co_await browserGone;
    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Analýza dat"), QStringLiteral("Úseky ...")});
    auto sectionAnalysis = J.Window(QStringLiteral("Analýza dat nad úseky"));
    QWidget* sections = co_await sectionAnalysis;
    auto sectionsFilled = J.Pause(300);
    co_await sectionsFilled;
    S.SectionCaption = sections->windowTitle();
    S.SectionRows = AnalysisRows(sections);
    J.Click(sections, QStringLiteral("Návrat"));
    auto sectionsGone = J.Gone(S.SectionCaption);
    co_await sectionsGone;

    // 9. The end.
    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(FirstStepsJourney, ANewcomerFollowsTheReadme)
{
    TJourney journey;
    const QString data = journey.File(QStringLiteral("data"));
    const QString out = journey.File(QStringLiteral("export"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(out));
    QString error;
    ASSERT_TRUE(journey::MakeShapefile(data, QStringLiteral("body"),
                                       GeoJson(QStringLiteral("Point"), {EastNorth(cPoints[0]), EastNorth(cPoints[1])}), error))
        << error.toStdString();
    ASSERT_TRUE(journey::MakeShapefile(
        data, QStringLiteral("linie"),
        GeoJson(QStringLiteral("LineString"),
                {u'[' + Positive(cLine[0]) + u',' + Positive(cLine[1]) + u',' + Positive(cLine[2]) + u']'}),
        error))
        << error.toStdString();

    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return Steps(J, seen, data, out); });
    EXPECT_EQ(code, 0);
    EXPECT_GT(seen.ProposedNumber, 0);
    EXPECT_EQ(seen.TargetLevel, seen.LevelName);
    ASSERT_EQ(seen.ImportMessages.size(), 2);
    for (const QString& m : seen.ImportMessages)
        EXPECT_TRUE(m.startsWith(QStringLiteral("Import úspěšně dokončen."))) << m.toStdString();
    // The start view holds the points but its scale draws no graphic file:
    // the program offers to show them, and the line then lies outside.
    EXPECT_TRUE(seen.ImportMessages[0].contains(QStringLiteral("Importované objekty se v měřítku mapového okna nekreslí.")))
        << seen.ImportMessages[0].toStdString();
    EXPECT_TRUE(seen.ImportMessages[1].contains(QStringLiteral("Importované objekty leží mimo mapové okno.")))
        << seen.ImportMessages[1].toStdString();
    EXPECT_TRUE(seen.StartNote.contains(QStringLiteral("grafické soubory se kreslí v měřítku"))) << seen.StartNote.toStdString();
    EXPECT_EQ(seen.NoteAfterHint, seen.StartNote);
    EXPECT_EQ(seen.NoteOnData, QString()) << "the note outlives the scale it was about";
    EXPECT_EQ(seen.ObjectsImported, 3);
    EXPECT_EQ(seen.Drawn, (QStringList{QStringLiteral("bod"), QStringLiteral("bod"), QStringLiteral("linie")}));
    EXPECT_TRUE(seen.MapErrors.isEmpty()) << seen.MapErrors.join(u'|').toStdString();
    EXPECT_EQ(seen.Dots, (QList<bool>{true, true}));
    EXPECT_TRUE(seen.Created);
    EXPECT_TRUE(seen.Moved);
    EXPECT_TRUE(seen.LeftOld);
    EXPECT_TRUE(seen.Undone) << seen.UndoQuestion.toStdString();
    EXPECT_TRUE(seen.Redone) << seen.RedoQuestion.toStdString();
    EXPECT_EQ(seen.ExportMessages, QStringList{QStringLiteral("Export úspěšně dokončen.")});
    EXPECT_TRUE(seen.Police.Report.contains(QStringLiteral("Nových záznamů: 5"))) << seen.Police.Report.join(u'|').toStdString();
    // The wizard closes every table it opened.
    EXPECT_TRUE(seen.Police.Unclosed.isEmpty()) << seen.Police.Unclosed.join(u'\n').toStdString();
    EXPECT_TRUE(seen.AnalysisCaption.startsWith(QStringLiteral("Analýza dat nad uzly"))) << seen.AnalysisCaption.toStdString();
    // Five record dialogs, the nodes' question about their crossing among them.
    EXPECT_EQ(seen.Network.size(), 7) << seen.Network.join(u'|').toStdString();
    // The accident at node 1 is counted on it, the four others on the section.
    EXPECT_EQ(seen.NodeRows, (QStringList{QStringLiteral("1: 1"), QStringLiteral("2: 0")}))
        << seen.NodeRows.join(u'|').toStdString();
    EXPECT_TRUE(seen.SectionCaption.startsWith(QStringLiteral("Analýza dat nad úseky"))) << seen.SectionCaption.toStdString();
    EXPECT_EQ(seen.SectionRows, QStringList{QStringLiteral("1-2: 4")}) << seen.SectionRows.join(u'|').toStdString();

    // GDAL reads the export without a warning: the points (two imported,
    // one created) and the line.
    const QStringList written = QDir(out).entryList({QStringLiteral("*.shp")}, QDir::Files, QDir::Name);
    EXPECT_EQ(written.size(), 2) << written.join(u' ').toStdString();
    int features = 0;
    for (const QString& f : written) {
        const journey::TRunResult info = journey::RunTool(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), out + u'/' + f});
        EXPECT_EQ(info.Code, 0) << info.Err.toStdString();
        const QString all = info.Out + info.Err;
        EXPECT_FALSE(all.contains(QStringLiteral("Warning"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("ERROR"))) << all.toStdString();
        features += int(all.count(QStringLiteral("OGRFeature(")));
    }
    EXPECT_EQ(features, 4);

    // A fresh installation and the README's steps write no error and no warning.
    const QStringList problems = journey.LogProblems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace firststepsjourney
