// A road-safety analyst's day on a fresh installation, in both variants of
// the application record ("zefu" off and on, set by the administrator's
// "/setup zefu=true"): the first login creates the accident file with its
// internal databases, whose analyses of the network say there is no network
// yet and how to draw one (the accident analysis opens empty); a small
// reduced network is drawn by hand (four nodes, three sections and the
// localisation areas of two sections) through the creation command and the
// record dialogs, and the node and section lists show what was drawn;
// police accidents imported through the import dialog (the single text file,
// or in the Zefu variant the four detail files and then the XML
// spreadsheets) with a record without its identifier, localised to the
// drawn sections, and a file with a repeated record refused whole; the
// first section picked with a rubber band and "Vybrat nehody …" putting its
// accidents in its place in the selection; the network exported to
// shapefiles through the export of the active file, whose accident and
// section files GDAL's ogrinfo reads back with the police records and the
// sections' sums, by levels and once more combined ("Exportovat po vrstvách"
// unticked, every column under its table's prefix); in the Zefu variant the statistic by the reduced network
// shown in its preview and exported from it to a PDF file; the
// accidents' browser (the analysis in the Zefu variant) sorted by a column,
// filtered and one accident found in the map; an accident the police gave
// without its place put on the map by hand (in the Zefu variant its label
// then dragged aside in the label mode), its record corrected through its
// record dialog and the accident deleted from the menu a right click opens
// over it; the end through "Systém → Konec".
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"
#include "journeys/ReportSteps.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/DbActions.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/browsers/gui/CodeBookBrw.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/modes/GrfLabelMode.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/FastReportDlg.h"
#include "support/PdfTools.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMenu>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QLabel>
#include <QPointer>
#include <QFile>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QMenu>
#include <QAction>
#include <QApplication>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace analystdayjourney {

using journey::TJourney;
using journey::TScript;
using journey::ChooseToolMenu;
using journey::PostClick;

struct TVariant
{
    const char* Name;
    bool Zefu;
    // The display tree's group of the network's levels.
    const char* NetworkGroup;
};

void PrintTo(const TVariant& V, std::ostream* Os) { *Os << V.Name; }

const TVariant Variants[] = {
    {"Plain", false, "Liniová síť QXU"},
    {"Zefu", true, "Redukovaná liniová síť"},
};

// What the analyst saw in the browser of the accidents.
struct TBrowserSeen
{
    QStringList Rows;
    QStringList Sorted;
    QString FilterCaption;
    QStringList Filtered;
    // The pages of the list menu's "Výpis sestavy" and "Analýza položek ..."
    // over the filtered rows, as the report window showed them.
    QString ListPage;
    QString AnalysisPage;
    QString WizardCaption;
    // The database report designed from the report menu, saved as a private
    // template and shown from the same menu: the designer's caption after
    // the save, the viewer's page label and the rows of its pages.
    QString DesignerCaption;
    QString ReportPageLabel;
    QStringList ReportRows;
    // Dark pixels of the preview's page as the screen shows it.
    int ReportPageInk = 0;
    bool AwayBefore = false;
    bool FoundInView = false;
};

using journey::TImportSeen;
using TForm = journey::TPoliceForm;
using TGrid = journey::TPoliceGrid;
using journey::AccidentGrid;
using journey::FinishedProgress;
using journey::ImportPolice;
using journey::TImportFiles;
using journey::WriteImport;

// What the analyst saw, checked when the program has ended.
struct TSeen
{
    QStringList LoginMessages;
    // Each list opened: its caption and its number of rows.
    QStringList Lists;
    QStringList Created;
    // The reduced network in the file: "level store1-store2".
    QStringList Network;
    QStringList NodeRows;
    QStringList SectionRows;
    bool PoliceAnalysisInMenu = false;
    // The police imports: the text files, the XML spreadsheets (Zefu) and
    // the refused file.
    TImportSeen Import;
    TImportSeen XmlImport;
    TImportSeen Refused;
    QString RefusedFile;
    // Where the accidents are, in the order of their identifiers.
    QList<TMapCoordF> AccidentAt;
    TBrowserSeen Browser;
    // The accident recorded by hand: the titles and questions on the way,
    // the accidents drawn once it was made, the list after its edit and
    // after its delete.
    QStringList ByHand;
    TImportSeen PlacelessImport;
    QStringList Placeless;
    int ByHandObjects = -1;
    QString PlacedId;
    QString EditedId;
    // Zefu: the label mode ran on the new point, and the label offset stored.
    bool LabelModeRan = false;
    // The code-book browser: its code books in the tree and the items
    // shown for the first of them.
    int CodeBookLeaves = -1;
    int CodeBookItems = -1;
    TMapCoordF LabelMove;
    bool DeleteInMenu = false;
    int DeletedObjects = -1;
    QStringList RecordsAfterEdit;
    QStringList RecordsAfterDelete;
    QStringList AccidentRows;
    int AccidentObjects = -1;
    // The section picked, the accidents "Vybrat nehody …" selected for it
    // and the sections still selected after it.
    int SectionsPicked = -1;
    QList<TMapCoordF> SelectedAccidentsAt;
    QList<TMapCoordF> FirstSection;
    int SectionsLeft = -1;
    // The network exported to shapefiles: the folder, the export's messages.
    QString ShpDir;
    QStringList ShpMessages;
    // The combined export: its messages, whether the page proposed the
    // export by levels (1) or not (0), and whether the box was unticked.
    QStringList CombinedMessages;
    int CombinedProposed = -1;
    bool CombinedUnticked = false;
    // Zefu: the statistic by the reduced network for the whole district:
    // the dark pixels of its preview's page, the texts of the report's
    // pages and the text of the PDF exported from the preview.
    int StatInk = -1;
    QStringList StatRows;
    QString StatPdf;
    QStringList StatPdfText;
};

ILayerGRFPtr GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// The rows of the list in front, each its cells' texts joined by "|".
QStringList Rows(QWidget* Window)
{
    QStringList rows;
    for (QAbstractItemView* view : Window->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = view->model();
        if (!model || model->columnCount() < 2)
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString().trimmed();
            rows << cells.join(QLatin1Char('|'));
        }
        break;
    }
    return rows;
}

// The grid of a browser: its tree of records.
QTreeView* Grid(QWidget* Window)
{
    for (QTreeView* view : Window->findChildren<QTreeView*>())
        if (view->model() && view->model()->columnCount() >= 2)
            return view;
    return nullptr;
}

// The rows of a browser's grid, each "caption=value" of its shown columns
// joined by "|", with a "|" at either end.
QStringList NamedRows(QWidget* Window)
{
    QStringList rows;
    QTreeView* grid = Grid(Window);
    if (!grid)
        return rows;
    const QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                cells << model->headerData(c, Qt::Horizontal).toString().trimmed() + QLatin1Char('=') +
                             model->index(r, c).data().toString().trimmed();
        rows << QLatin1Char('|') + cells.join(QLatin1Char('|')) + QLatin1Char('|');
    }
    return rows;
}

// The value of a named row's column; empty when the row has no such column.
QString Cell(const QString& Row, const QString& Caption)
{
    const QString key = QLatin1Char('|') + Caption + QLatin1Char('=');
    const int at = Row.indexOf(key);
    if (at < 0)
        return QString();
    const int from = at + int(key.size());
    return Row.mid(from, Row.indexOf(QLatin1Char('|'), from) - from);
}

// Clicks the grid's header over the column of that caption.
bool ClickHeader(QWidget* Window, const QString& Caption)
{
    QTreeView* grid = Grid(Window);
    if (!grid)
        return false;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == Caption) {
            grid->scrollTo(grid->model()->index(0, c));
            QHeaderView* header = grid->header();
            PostClick(header->viewport(),
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
            return true;
        }
    return false;
}

bool InView(const TMapCoordF& P)
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    if (!window)
        return false;
    const TMapRectF r = window->GetProjection()->Rect();
    return P.X >= std::min(r.P1.X, r.P2.X) && P.X <= std::max(r.P1.X, r.P2.X) && P.Y >= std::min(r.P1.Y, r.P2.Y) &&
           P.Y <= std::max(r.P1.Y, r.P2.Y);
}



// The dark pixels of the page a report preview shows, as the screen has it.
int PageInk(QWidget* Viewer)
{
    QWidget* page = Viewer->findChild<QWidget*>(QStringLiteral("PageView"));
    if (!page)
        return 0;
    const QImage shown = page->grab().toImage();
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ink += qGray(shown.pixel(x, y)) < 128;
    return ink;
}

// The text of the report window in front (titled Caption) and its closing.
TScript ReadReport(TJourney& J, QString Caption, QString& Page)
{
    auto shown = J.Until(QStringLiteral("the report %1").arg(Caption), [Caption]() -> QWidget* {
        QWidget* w = QApplication::activeModalWidget();
        return w && w->findChild<QTextBrowser*>() && w->windowTitle().contains(Caption) ? w : nullptr;
    });
    QWidget* report = co_await shown;
    auto loaded = J.Pause(200);
    co_await loaded;
    if (auto* text = report->findChild<QTextBrowser*>())
        Page = text->toPlainText();
    QPointer<QWidget> guard(report);
    J.Click(report, QStringLiteral("CancelBtn"));
    auto gone = J.UntilTrue(QStringLiteral("the report to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await gone;
}

// The browser of the accidents: its rows, a click on the identifier's
// column header that sorts them, the quick filter (F2) on that column and
// "find in map" on the one row left. Before it opens, the view is zoomed in
// far from the first accident, which the browser brings back into view.
TScript BrowseAccidents(TJourney& J, QStringList Path, QString Caption, TMapCoordF Away, TMapCoordF First,
                        TBrowserSeen& S)
{
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
    auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omZoom;
    });
    co_await zoomMode;
    for (int i = 0; i < 10 && InView(First); ++i) {
        TMapWindow* window = TJourney::ActiveMapWindow();
        const double before = window->GetProjection()->Scale();
        J.MapClick(Away);
        auto zoomed = J.UntilTrue(QStringLiteral("the map zoomed in"),
                                  [window, before] { return window->GetProjection()->Scale() < before * 0.99; }, 5000);
        co_await zoomed;
    }
    S.AwayBefore = !InView(First);
    auto selecting = journey::ChooseSelectionMode(J);
    co_await selecting;
    J.ChooseMenu(Path);
    auto shown = J.Window(Caption);
    QWidget* browser = co_await shown;
    QPointer<QWidget> guard(browser);
    auto filled = J.UntilTrue(QStringLiteral("the rows of the browser"), [guard] { return guard && !NamedRows(guard).isEmpty(); });
    co_await filled;
    S.Rows = NamedRows(browser);
    const QString idCaption = QStringLiteral("1-identifikační kód");
    if (!ClickHeader(browser, idCaption))
        S.Sorted << QStringLiteral("no column %1").arg(idCaption);
    auto sorted = J.UntilTrue(QStringLiteral("the rows sorted by the identifier"),
                              [guard, &S] { return guard && NamedRows(guard) != S.Rows; }, 5000);
    co_await sorted;
    S.Sorted = NamedRows(browser);
    if (QTreeView* grid = Grid(browser))
        grid->setFocus();
    J.Key(Grid(browser), Qt::Key_F2);
    auto asked = J.Window(QStringLiteral("Položka"));
    QWidget* ask = co_await asked;
    S.FilterCaption = ask->windowTitle();
    J.Type(ask, QStringLiteral("Edi0"), QStringLiteral("a1"));
    J.Click(ask, QStringLiteral("OkBtn"));
    auto filtered = J.UntilTrue(QStringLiteral("the filtered rows"),
                                [guard] { return guard && NamedRows(guard).size() == 1; }, 5000);
    co_await filtered;
    S.Filtered = NamedRows(browser);
    if (QTreeView* grid = Grid(browser))
        PostClick(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
    auto picked = J.Pause(200);
    co_await picked;
    // The filtered rows as a printable list, then an analysis of them grouped
    // by the first field the wizard offers.
    auto listChosen = ChooseToolMenu(J, browser, QStringLiteral("ListMnu"), QStringLiteral("Výpis sestavy"));
    co_await listChosen;
    auto listRead = ReadReport(J, browser->windowTitle(), S.ListPage);
    co_await listRead;
    auto analysisChosen = ChooseToolMenu(J, browser, QStringLiteral("ListMnu"), QStringLiteral("Analýza položek ..."));
    co_await analysisChosen;
    auto wizardShown = J.Window(QStringLiteral("Analýza databázových položek"));
    QWidget* wizard = co_await wizardShown;
    S.WizardCaption = wizard->windowTitle();
    if (auto* db = wizard->findChild<QTreeView*>(QStringLiteral("DbTree")))
        PostClick(db->viewport(), db->visualRect(db->model()->index(0, 0)).center());
    auto rowPicked = J.Pause(200);
    co_await rowPicked;
    J.Click(wizard, QStringLiteral("AgrAddBtn"));
    auto added = J.Pause(200);
    co_await added;
    J.Click(wizard, QStringLiteral("OKBtn"));
    auto analysisRead = ReadReport(J, browser->windowTitle(), S.AnalysisPage);
    co_await analysisRead;
    // A database report: a new one in the report designer, saved as a
    // private template, then run from the report menu and shown.
    auto designChosen = ChooseToolMenu(J, browser, QStringLiteral("mniFastReport"),
                                       QStringLiteral("Editor tiskových sestav ..."));
    co_await designChosen;
    auto designerShown = J.Window(QStringLiteral("Vytváření nové předlohy"));
    QWidget* designer = co_await designerShown;
    J.ChooseWindowMenu(designer, {QStringLiteral("Šablona"), QStringLiteral("Uložit jako"),
                                  QStringLiteral("soukromou šablonu ...")});
    auto nameAsked = J.Window(QStringLiteral("Uložit soukromou šablonu"));
    QWidget* nameDialog = co_await nameAsked;
    J.Type(nameDialog, QStringLiteral("Edi0"), QStringLiteral("Seznam nehod"));
    J.Click(nameDialog, QStringLiteral("OkBtn"));
    QPointer<QWidget> designerGuard(designer);
    auto named = J.UntilTrue(QStringLiteral("the designer naming its template"), [designerGuard] {
        return designerGuard && designerGuard->windowTitle().contains(QStringLiteral("Seznam nehod"));
    });
    co_await named;
    S.DesignerCaption = designer->windowTitle();
    J.Click(designer, QStringLiteral("OKBtn"));
    auto designerGone = J.UntilTrue(QStringLiteral("the designer to close"),
                                    [designerGuard] { return !designerGuard || !designerGuard->isVisible(); });
    co_await designerGone;
    auto reportChosen = ChooseToolMenu(J, browser, QStringLiteral("mniFastReport"), QStringLiteral("Seznam nehod"));
    co_await reportChosen;
    auto viewerShown = J.Window(QStringLiteral("Náhled sestavy Seznam nehod"));
    QWidget* viewer = co_await viewerShown;
    auto drawn = J.Pause(200);
    co_await drawn;
    if (auto* v = qobject_cast<TFastReportViewer*>(viewer)) {
        S.ReportPageLabel = v->lblPage->text().trimmed();
        S.ReportPageInk = PageInk(v);
        for (const auto& page : v->Report()->TextPages())
            for (const QStringList& row : page)
                S.ReportRows << row.join(QStringLiteral(" | "));
    }
    J.Key(viewer, Qt::Key_Escape);
    auto viewerGone = J.Gone(QStringLiteral("Náhled sestavy"));
    co_await viewerGone;
    // "Vyhledání objektu v mapě" of the browser's tool bar.
    for (QToolBar* bar : browser->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->objectName() == QStringLiteral("ViewBtn"))
                if (QWidget* button = bar->widgetForAction(a))
                    PostClick(button, button->rect().center());
    auto gone = J.UntilTrue(QStringLiteral("the browser to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await gone;
    auto found = J.UntilTrue(QStringLiteral("the first accident in view"), [First] { return InView(First); }, 5000);
    co_await found;
    S.FoundInView = InView(First);
}

// Opens a list from the menu, notes its caption and rows and closes it.
// An analysis of the network chosen where there is no network: the message
// read (its first line into Lists after Caption) and confirmed.
TScript ReadNoNetwork(TJourney& J, QStringList Path, QString Caption, QStringList& Lists)
{
    J.ChooseMenu(Path);
    auto told = J.Message(QStringLiteral("Redukovaná síť aktivního souboru nemá"));
    QWidget* message = co_await told;
    const QString text = TJourney::MessageText(message);
    Lists << QStringLiteral("%1: %2").arg(Caption, text.section(QRegularExpression(QStringLiteral("[\\n\\x{2028}\\x{2029}]")), 0, 0));
    Lists << (text.contains(QStringLiteral("Objekt → Tvorba objektu")) && text.contains(QStringLiteral("lokalizační plochy"))
                  ? QStringLiteral("what to do told")
                  : text);
    J.Key(message, Qt::Key_Return);
    auto gone = J.UntilTrue(QStringLiteral("the message to close"), [] { return !QApplication::activeModalWidget(); });
    co_await gone;
}

TScript OpenList(TJourney& J, QStringList Path, QString Caption, QStringList& Lists, QStringList* RowsSeen = nullptr)
{
    J.ChooseMenu(Path);
    auto shown = J.Window(Caption);
    QWidget* list = co_await shown;
    auto filled = J.Pause(300);
    co_await filled;
    const QStringList rows = Rows(list);
    Lists << QStringLiteral("%1: %2").arg(Caption).arg(rows.size());
    if (RowsSeen)
        *RowsSeen = rows;
    J.Click(list, QStringLiteral("Návrat"));
    auto gone = J.Gone(Caption);
    co_await gone;
}

// The accidents drawn in the active file: the points of level 10.
int AccidentObjectCount()
{
    int count = 0;
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfFilePtr file = layer->ActiveFile(false))
            file->ReadObjects(pmNone, QString(), [&count](const IGrfObjectPtr& Obj) {
                count += Obj->GetIdt().Level == 10 && Obj->GetIdt().Kind == 1;
            });
    return count;
}

// The identifiers the police list shows, with its quick filter (kept from
// the browsing in the plain variant) emptied first.
TScript PoliceIds(TJourney& J, bool Zefu, QStringList& Ids)
{
    const QString caption = Zefu ? QStringLiteral("Nehody policie") : QStringLiteral("Nehody pol. prezidia");
    J.ChooseMenu(Zefu ? QStringList{QStringLiteral("Seznamy"), QStringLiteral("Nehody policie ...")}
                      : QStringList{QStringLiteral("Seznamy"), QStringLiteral("Nehody"), QStringLiteral("Nehody pol. prezidia ...")});
    auto shown = J.Window(caption);
    QWidget* list = co_await shown;
    auto filled = J.Pause(300);
    co_await filled;
    // Only the plain variant browses (and filters) this list.
    if (!Zefu) {
        if (QTreeView* grid = Grid(list))
            grid->setFocus();
        J.Key(Grid(list), Qt::Key_F2);
        auto asked = J.Window(QStringLiteral("Položka"));
        QWidget* ask = co_await asked;
        J.Type(ask, QStringLiteral("Edi0"), QString());
        J.Click(ask, QStringLiteral("OkBtn"));
        auto unfiltered = J.Pause(300);
        co_await unfiltered;
    }
    for (const QString& row : NamedRows(list))
        Ids << Cell(row, QStringLiteral("1-identifikační kód"));
    J.Click(list, QStringLiteral("Návrat"));
    auto gone = J.Gone(caption);
    co_await gone;
}

// The selected objects of a level of the active file: what the map shows
// highlighted.
QList<IGrfObjectPtr> Selected(uint16_t Level)
{
    QList<IGrfObjectPtr> out;
    const ILayerGRFPtr layer = GrfLayer();
    if (const ISelectFilePtr sel = layer ? layer->SelectFile() : nullptr)
        sel->ReadObjects(pmNone, QString(), QString(), [&](const IGrfObjectPtr& Obj) {
            if (Obj->GetIdt().Level == Level)
                out << Obj;
        });
    return out;
}

// The shown item of that caption in a menu; null without one.
QAction* MenuAction(QMenu* Menu, const QString& Caption)
{
    for (QAction* a : Menu->actions())
        if (a->isVisible() && TJourney::Plain(a->text()) == Caption)
            return a;
    return nullptr;
}

// The label offset of the active label theme that the stored accident
// point nearest to At carries; the null point without one near.
TMapCoordF PlacedLabelMove(const TMapCoordF& At)
{
    TMapCoordF move(-1e9, -1e9);
    const ILayerGRFPtr layer = GrfLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
    const int32_t theme = cfg ? cfg->GetActiveLabelTheme() : 0;
    if (const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr)
        file->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& Obj) {
            const TMapCoordF p = Obj->GetOrigin();
            if (Obj->GetIdt().Level == 10 && Obj->GetIdt().Kind == 1 && std::hypot(p.Y - At.Y, p.X - At.X) < 1)
                move = Obj->GetLabelMove(theme);
        });
    return move;
}

TScript AnalystDay(TJourney& J, TVariant V, TSeen& S)
{
    // 1. The first login creates the accident file; its analyses of the
    // network tell there is none yet and what to do.
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    S.LoginMessages = J.LoginMessages;
    auto mapUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    // The accident data commands wait while a mode that edits or picks
    // runs, identification included: the analyst ends it first.
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
    auto idle = J.UntilTrue(QStringLiteral("no picking mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && !omd->RunningModes().Contains(omIdent);
    });
    co_await idle;
    const QString anal = QStringLiteral("Analýza dat");
    auto nodes = ReadNoNetwork(J, {QStringLiteral("Seznamy"), anal, QStringLiteral("Uzly ...")},
                               QStringLiteral("Analýza dat nad uzly redukované sítě"), S.Lists);
    co_await nodes;
    auto sections = ReadNoNetwork(J, {QStringLiteral("Seznamy"), anal, QStringLiteral("Úseky ...")},
                                  QStringLiteral("Analýza dat nad úseky redukované sítě"), S.Lists);
    co_await sections;
    S.PoliceAnalysisInMenu = TJourney::MenuItem({QStringLiteral("Seznamy"), anal, QStringLiteral("Nehody policie ...")});
    if (V.Zefu) {
        auto accidents = OpenList(J, {QStringLiteral("Seznamy"), anal, QStringLiteral("Nehody policie ...")},
                                  QStringLiteral("Analýza dat nad nehodami"), S.Lists);
        co_await accidents;
    }

    // 2. A small reduced network drawn by hand, near the middle of the
    // view, zoomed in as a person does with the zoom mode's clicks.
    TMapWindow* window = TJourney::ActiveMapWindow();
    const TMapRectF view = window->GetProjection()->Rect();
    const TMapCoordF centre(std::round((view.P1.Y + view.P2.Y) / 2), std::round((view.P1.X + view.P2.X) / 2));
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
    auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        return omd && omd->ActiveMode() == omZoom;
    });
    co_await zoomMode;
    for (int i = 0; i < 40 && window->GetProjection()->Scale() > 2000; ++i) {
        const double before = window->GetProjection()->Scale();
        J.MapClick(centre);
        auto zoomed = J.UntilTrue(QStringLiteral("the map zoomed in"),
                                  [window, before] { return window->GetProjection()->Scale() < before * 0.99; }, 5000);
        co_await zoomed;
    }
    auto selecting = journey::ChooseSelectionMode(J);
    co_await selecting;

    const QString group = QString::fromUtf8(V.NetworkGroup);
    QList<TMapCoordF> node;
    for (int k = 0; k < 4; ++k)
        node << TMapCoordF(centre.Y - 90 + 60 * k, centre.X);
    auto nodeLevel = journey::MakeAccidentLevelActive(J, {group, QStringLiteral("1 Uzly")}, 1);
    co_await nodeLevel;
    for (int k = 0; k < 4; ++k) {
        auto drawn = journey::CreateObjectByHand(J, {node[k]}, {{QStringLiteral("NumberEdi"), QString::number(11 + k)}},
                                                 S.Created);
        co_await drawn;
    }
    auto sectionLevel = journey::MakeAccidentLevelActive(J, {group, QStringLiteral("2 Úseky")}, 2);
    co_await sectionLevel;
    for (int k = 0; k < 3; ++k) {
        auto drawn = journey::CreateObjectByHand(
            J, {node[k], node[k + 1]},
            {{QStringLiteral("UliceEdi"), QStringLiteral("Hlavni")},
             {QStringLiteral("ZacatekEdi"), QStringLiteral("Uzel %1").arg(11 + k)},
             {QStringLiteral("KonecEdi"), QStringLiteral("Uzel %1").arg(12 + k)}},
            S.Created);
        co_await drawn;
    }
    // The localisation areas of the first two sections: a band around each.
    auto areaLevel =
        journey::MakeAccidentLevelActive(J, {QStringLiteral("Lokalizační plochy"), QStringLiteral("4 Úseky lokalizace")}, 4);
    co_await areaLevel;
    for (int k = 0; k < 2; ++k) {
        const double y1 = node[k].Y + 5, y2 = node[k + 1].Y - 5;
        auto drawn = journey::CreateObjectByHand(J,
                                                 {TMapCoordF(y1, centre.X - 8), TMapCoordF(y2, centre.X - 8),
                                                  TMapCoordF(y2, centre.X + 8), TMapCoordF(y1, centre.X + 8)},
                                                 {}, S.Created);
        co_await drawn;
    }
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfFilePtr file = layer->ActiveFile(false))
            file->ReadObjects(pmNone, QString(), [&S](const IGrfObjectPtr& Obj) {
                if (Obj->GetIdt().Kind <= 3 && Obj->GetIdt().Level >= 1 && Obj->GetIdt().Level <= 4)
                    S.Network << QStringLiteral("%1 %2-%3").arg(Obj->GetIdt().Level).arg(Obj->GetStore1()).arg(Obj->GetStore2());
            });
    auto nodeList = OpenList(J, {QStringLiteral("Seznamy"), group, QStringLiteral("Uzly ...")}, QStringLiteral("Uzly"),
                             S.Lists, &S.NodeRows);
    co_await nodeList;
    auto sectionList = OpenList(J, {QStringLiteral("Seznamy"), group, QStringLiteral("Úseky ...")},
                                QStringLiteral("Úseky"), S.Lists, &S.SectionRows);
    co_await sectionList;

    // 3. Police accidents imported through the import dialog: one on each
    // of the first two sections, the second section's first, and a record
    // without its identifier. In the Zefu variant the detail files come
    // with them: a pedestrian and a vehicle with a person hurt in it for A1,
    // a bicycle for A2.
    const TMapCoordF onFirst((node[0].Y + node[1].Y) / 2, centre.X + 2);
    const TMapCoordF onSecond((node[1].Y + node[2].Y) / 2, centre.X - 2);
    S.AccidentAt = {onSecond, onFirst};
    const TForm textForm = V.Zefu ? TForm::Text : TForm::Single;
    const TGrid good = AccidentGrid(textForm, {{QStringLiteral("A2"), onFirst},
                                               {QStringLiteral("A1"), onSecond},
                                               {QString(), onFirst}});
    const QList<TGrid> details =
        V.Zefu ? QList<TGrid>{{{QStringLiteral("p1"), QStringLiteral("p29"), QStringLiteral("p33c"), QStringLiteral("p33d"),
                                QStringLiteral("p33g")},
                               {{QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1990"),
                                 QStringLiteral("3")}}},
                              {{QStringLiteral("p1"), QStringLiteral("id_vozidla"), QStringLiteral("p44"), QStringLiteral("p53")},
                               {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("120")},
                                {QStringLiteral("A2"), QStringLiteral("1"), QStringLiteral("13"), QStringLiteral("0")}}},
                              {{QStringLiteral("p1"), QStringLiteral("id_vozidla"), QStringLiteral("p59a"), QStringLiteral("p59d"),
                                QStringLiteral("p59g")},
                               {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1980"),
                                 QStringLiteral("2")}}}}
               : QList<TGrid>{};
    auto imported = ImportPolice(J, V.Zefu, WriteImport(J, QStringLiteral("nehody"), textForm, good, details), S.Import);
    co_await imported;
    if (V.Zefu) {
        // The same police as XML spreadsheets: one more accident on the
        // first section, with its vehicle.
        S.AccidentAt << onFirst;
        const TGrid more = AccidentGrid(TForm::Xml, {{QStringLiteral("A3"), TMapCoordF(onFirst.Y + 10, onFirst.X)}});
        const TGrid vehicle{{QStringLiteral("p1"), QStringLiteral("id_vozidla"), QStringLiteral("p44")},
                            {{QStringLiteral("A3"), QStringLiteral("1"), QStringLiteral("8")}}};
        auto xml = ImportPolice(J, true, WriteImport(J, QStringLiteral("nehody_xml"), TForm::Xml, more, {TGrid{}, vehicle}),
                                S.XmlImport);
        co_await xml;
    }
    // A file whose fourth accident repeats the second is refused whole: the
    // message names the file and the line, and nothing of it is written.
    const TGrid twice = AccidentGrid(textForm, {{QStringLiteral("B1"), onFirst},
                                                {QStringLiteral("B2"), onSecond},
                                                {QStringLiteral("B3"), onFirst},
                                                {QStringLiteral("b2"), onSecond}});
    const TImportFiles refusedFiles = WriteImport(J, QStringLiteral("chybne"), textForm, twice);
    S.RefusedFile = refusedFiles.Accidents;
    auto refused = ImportPolice(J, V.Zefu, refusedFiles, S.Refused, true);
    co_await refused;
    S.AccidentObjects = AccidentObjectCount();
    const QStringList accidentListPath =
        V.Zefu ? QStringList{QStringLiteral("Seznamy"), QStringLiteral("Nehody policie ...")}
               : QStringList{QStringLiteral("Seznamy"), QStringLiteral("Nehody"), QStringLiteral("Nehody pol. prezidia ...")};
    const QString accidentListCaption = V.Zefu ? QStringLiteral("Nehody policie") : QStringLiteral("Nehody pol. prezidia");
    auto accidentList = OpenList(J, accidentListPath, accidentListCaption, S.Lists, &S.AccidentRows);
    co_await accidentList;

    // 3b. The first section picked on the map with a small rubber band
    // across it, away from its accidents, and "Vybrat nehody …" puts that
    // section's accidents in its place in the selection.
    {
        auto picking = journey::ChooseSelectionMode(J);
        co_await picking;
        J.MapDrag(TMapCoordF(node[0].Y + 10, centre.X - 1), TMapCoordF(node[0].Y + 14, centre.X + 1));
        auto picked = J.UntilTrue(QStringLiteral("the section selected"), [] {
            return !Selected(2).isEmpty();
        }, 5000);
        co_await picked;
        S.SectionsPicked = Selected(2).size();
        J.ChooseMenu({QStringLiteral("Objekt"),
                      QStringLiteral("Vybrat nehody pro vybraný úsek nebo křižovatku redukované sítě")});
        auto swapped = J.UntilTrue(QStringLiteral("the section's accidents selected"), [] {
            return !Selected(10).isEmpty();
        }, 5000);
        co_await swapped;
        for (const IGrfObjectPtr& accident : Selected(10))
            S.SelectedAccidentsAt << accident->GetOrigin();
        S.FirstSection = {node[0], node[1]};
        S.SectionsLeft = Selected(2).size();
        // The selection emptied again for the steps that follow.
        J.ChooseMenu({QStringLiteral("Výběr"), QStringLiteral("Vyprázdnit výběr")});
        auto emptied = J.UntilTrue(QStringLiteral("an empty selection"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->SelectCount() == 0;
        }, 5000);
        co_await emptied;
    }

    // 3c. The network with its accidents exported to shapefiles, one file
    // of each level's kind, through the export of the active file.
    {
        S.ShpDir = J.File(QStringLiteral("shp"));
        QDir().mkpath(S.ShpDir);
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                      QStringLiteral("do souboru shapefile ...")});
        auto exported = journey::RunWizard(J, QStringLiteral("Export do souboru formátu shapefile"),
                                           {{QStringLiteral("cbeDestFileName"), S.ShpDir + QStringLiteral("/sit")}},
                                           &S.ShpMessages);
        co_await exported;
    }

    // 3c'. The same network once more, combined: "Exportovat po vrstvách"
    // unticked on the page, so one file of each geometry kind holds every
    // level.
    {
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Exportovat"),
                      QStringLiteral("do souboru shapefile ...")});
        auto exported = journey::RunWizard(
            J, QStringLiteral("Export do souboru formátu shapefile"),
            {{QStringLiteral("cbeDestFileName"), S.ShpDir + QStringLiteral("/spolu")}}, &S.CombinedMessages,
            [&S](QWidget* Wizard) {
                auto* box = qobject_cast<QCheckBox*>(TJourney::Control(Wizard, QStringLiteral("chbExportByLevels")));
                if (!box || !box->isVisible() || S.CombinedProposed >= 0)
                    return;
                S.CombinedProposed = box->isChecked() ? 1 : 0;
                // On the box, left of its caption, as a person clicks it.
                if (box->isChecked())
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
                S.CombinedUnticked = !box->isChecked();
            });
        co_await exported;
    }

    // 3d. Zefu: the statistic by the reduced network for the whole
    // district, looked at in its preview and exported to a PDF file.
    if (V.Zefu) {
        J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Statistika"), QStringLiteral("pro celý okres")});
        auto chosen = J.UntilTrue(QStringLiteral("the locality chosen"), [] {
            QAction* a = TJourney::MenuItem({QStringLiteral("Seznamy"), QStringLiteral("Statistika"), QStringLiteral("pro celý okres")});
            return a && a->isChecked();
        });
        co_await chosen;
        J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Statistika"), QStringLiteral("křižovatky, úseky"),
                      QStringLiteral("základní sestava")});
        auto shown = J.Window(QStringLiteral("Náhled sestavy"));
        QWidget* viewer = co_await shown;
        auto drawn = J.Pause(300);
        co_await drawn;
        if (auto* v = qobject_cast<TFastReportViewer*>(viewer)) {
            S.StatInk = PageInk(v);
            for (const auto& page : v->Report()->TextPages())
                for (const QStringList& row : page)
                    S.StatRows << row.join(QStringLiteral(" | "));
            // "Export ..." of the preview's tool bar, into a PDF file.
            S.StatPdf = J.File(QStringLiteral("statistika.pdf"));
            auto exported = journey::ExportPreview(J, v, S.StatPdf);
            co_await exported;
        }
        J.Key(viewer, Qt::Key_Escape);
        auto gone = J.Gone(QStringLiteral("Náhled sestavy"));
        co_await gone;
    }

    // 4. The accidents in their browser: the analysis in the Zefu variant,
    // the police list otherwise.
    auto browsed = BrowseAccidents(
        J,
        V.Zefu ? QStringList{QStringLiteral("Seznamy"), anal, QStringLiteral("Nehody policie ...")}
               : QStringList{QStringLiteral("Seznamy"), QStringLiteral("Nehody"), QStringLiteral("Nehody pol. prezidia ...")},
        V.Zefu ? QStringLiteral("Analýza dat nad nehodami") : QStringLiteral("Nehody pol. prezidia"), node[3],
        S.AccidentAt.first(), S.Browser);
    co_await browsed;

    // 5. An accident the police gave without its place, put on the map by
    // hand: its record chosen for the new point (in the Zefu variant its
    // label then placed by hand), shown and corrected in its record dialog,
    // and deleted.
    {
        auto accidentLevel = journey::MakeAccidentLevelActive(
            J, V.Zefu ? QStringList{QStringLiteral("10 Nehody policie")}
                      : QStringList{QStringLiteral("Nehody"), QStringLiteral("10 Nehody pol. prezidia")},
            10);
        co_await accidentLevel;
        // The police report an accident without its place: its record comes in
        // alone, and the analyst places it on the map, choosing it for the new
        // point among the records without one.
        {
            TGrid placeless = AccidentGrid(textForm, {{QStringLiteral("R1"), TMapCoordF()}});
            for (QStringList& row : placeless.Rows)
                for (const QString& item : {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("f"), QStringLiteral("g")})
                    if (const int at = int(placeless.Header.indexOf(item)); at >= 0)
                        row[at] = QStringLiteral("0");
            auto placelessImport = ImportPolice(J, V.Zefu, WriteImport(J, QStringLiteral("bez_mista"), textForm, placeless),
                                                S.PlacelessImport);
            co_await placelessImport;
        }
        const int before = AccidentObjectCount();
        const TMapCoordF byHand(onSecond.Y + 10, onSecond.X + 6);
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Tvorba objektu")});
        auto creating = J.UntilTrue(QStringLiteral("the creation mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveAction() == dbaCreate;
        });
        co_await creating;
        J.MapClick(byHand);
        auto clicked = J.Pause(200);
        co_await clicked;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
        auto chooser = J.UntilTrue(QStringLiteral("the choice of the record"), [] {
            return TJourney::ShownWindow(QStringLiteral(" - Nehody")) ||
                   !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
        });
        co_await chooser;
        if (QWidget* notice = QApplication::activeModalWidget(); notice && !TJourney::MessageText(notice).isEmpty()) {
            S.ByHand << TJourney::MessageText(notice);
            J.Key(notice, Qt::Key_Return);
        }
        auto choiceShown = J.Window(QStringLiteral(" - Nehody"));
        QWidget* choice = co_await choiceShown;
        QPointer<QWidget> choiceGuard(choice);
        auto choiceFilled = J.UntilTrue(QStringLiteral("the records without a place"),
                                        [choiceGuard] { return choiceGuard && !NamedRows(choiceGuard).isEmpty(); }, 5000);
        co_await choiceFilled;
        S.Placeless = NamedRows(choice);
        if (QTreeView* grid = Grid(choice))
            PostClick(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
        auto chosen = J.Pause(200);
        co_await chosen;
        J.Click(choice, QStringLiteral("OkBtn"));
        // What the program asks on the way is noted and answered: a message
        // confirmed, the record dialog confirmed as it is filled.
        for (int step = 0; step < 4 && AccidentObjectCount() != before + 1; ++step) {
            auto asked = J.UntilTrue(QStringLiteral("the accident placed or a question"), [before] {
                return QApplication::activeModalWidget() || AccidentObjectCount() == before + 1;
            });
            co_await asked;
            if (QWidget* m = QApplication::activeModalWidget()) {
                const QString text = TJourney::MessageText(m);
                S.ByHand << (text.isEmpty() ? m->windowTitle() : text);
                if (text.isEmpty())
                    J.Click(m, QStringLiteral("OKBtn"));
                else
                    J.Key(m, Qt::Key_Return);
                auto answered = J.Pause(300);
                co_await answered;
            }
        }
        S.ByHandObjects = AccidentObjectCount();
        // The Zefu variant's accidents carry a label the analyst places: the
        // label mode runs on the new point; its reference point is dragged
        // 8 m aside and the placement confirmed with "Ukončit režim".
        if (V.Zefu) {
            auto labelMode = J.Until(QStringLiteral("the label mode on its drawn label"), [] {
                const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
                auto* mode = omd && omd->ActiveMode() == omGrfLabel
                                 ? dynamic_cast<TOMGrfLabel*>(omd->GetRunningMode(omGrfLabel).get())
                                 : nullptr;
                return mode && !(std::fabs(mode->ActiveCoord().Y) < 1e-4 && std::fabs(mode->ActiveCoord().X) < 1e-4)
                           ? TJourney::MainWindow()
                           : nullptr;
            });
            co_await labelMode;
            const IMapOMDPtr omd = Map->GetOMD();
            const TMapCoordF label = dynamic_cast<TOMGrfLabel*>(omd->GetRunningMode(omGrfLabel).get())->ActiveCoord();
            S.LabelModeRan = true;
            J.MapDrag(label, TMapCoordF(label.Y, label.X + 8));
            auto dragged = J.Pause(200);
            co_await dragged;
            J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Ukončit reřim")});
            auto placed = J.UntilTrue(QStringLiteral("the label mode to end"), [] {
                const IMapOMDPtr o = Map ? Map->GetOMD() : nullptr;
                return o && !o->GetIsRunning(omGrfLabel);
            });
            co_await placed;
            S.LabelMove = PlacedLabelMove(byHand);
        }
        // The placed accident's record, as its record dialog shows it: picked
        // in the map and opened with "Editace databáze", then left unchanged.
        J.MapClick(byHand);
        auto picked = J.Pause(300);
        co_await picked;
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Editace databáze")});
        auto editShown = J.Until(QStringLiteral("the record dialog"), [] { return QApplication::activeModalWidget(); });
        QWidget* edit = co_await editShown;
        S.ByHand << edit->windowTitle();
        if (auto* id = qobject_cast<QLineEdit*>(TJourney::Control(edit, QStringLiteral("IdEdi"))))
            S.PlacedId = id->text();
        // The analyst corrects the identifier the police gave and confirms.
        J.Type(edit, QStringLiteral("IdEdi"), QStringLiteral("R9"));
        J.Click(edit, QStringLiteral("OKBtn"));
        auto editClosed = J.UntilTrue(QStringLiteral("the record dialog to close"),
                                      [] { return !QApplication::activeModalWidget(); });
        co_await editClosed;
        // The corrected record, read back through the same dialog: the
        // point is still the one selected (a second click at the same place
        // would step to the next object there, the localisation area).
        J.ChooseMenu({QStringLiteral("Objekt"), QStringLiteral("Editace databáze")});
        auto againShown = J.Until(QStringLiteral("the record dialog again"), [] { return QApplication::activeModalWidget(); });
        QWidget* again = co_await againShown;
        if (auto* id = qobject_cast<QLineEdit*>(TJourney::Control(again, QStringLiteral("IdEdi"))))
            S.EditedId = id->text();
        J.Key(again, Qt::Key_Escape);
        auto againClosed = J.UntilTrue(QStringLiteral("the record dialog to close again"),
                                       [] { return !QApplication::activeModalWidget(); });
        co_await againClosed;
        // The list of the police accidents shows the corrected one.
        auto listedEdited = PoliceIds(J, V.Zefu, S.RecordsAfterEdit);
        co_await listedEdited;
        // The accident deleted: "Vymazat" of the menu that a right click
        // opens over the selected point, the question answered.
        J.MapClick(byHand, Qt::RightButton);
        auto popped = J.Until(QStringLiteral("the menu of the object actions"), [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && MenuAction(menu, QStringLiteral("Vymazat")) ? menu : nullptr;
        });
        QWidget* popup = co_await popped;
        if (auto* menu = qobject_cast<QMenu*>(popup)) {
            QAction* del = MenuAction(menu, QStringLiteral("Vymazat"));
            S.DeleteInMenu = del->isEnabled();
            PostClick(menu, menu->actionGeometry(del).center());
        }
        auto asked = J.Message(QStringLiteral("Vymazat objekt"));
        QWidget* question = co_await asked;
        S.ByHand << TJourney::MessageText(question);
        J.Click(question, QStringLiteral("Ano"));
        auto deleted = J.UntilTrue(QStringLiteral("the accident deleted"),
                                   [before] { return AccidentObjectCount() == before; }, 5000);
        co_await deleted;
        S.DeletedObjects = AccidentObjectCount();
        auto listed = PoliceIds(J, V.Zefu, S.RecordsAfterDelete);
        co_await listed;
    }

    // The administrator looks through the code books of the internal
    // databases: the application's code books in the tree, the items of the
    // first one in the grid.
    {
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Číselníky interních databází ...")});
        auto shown = J.Window(QStringLiteral("Číselníky interních databází"));
        QWidget* books = co_await shown;
        if (auto* f = qobject_cast<TCodeBookBrw*>(books)) {
            S.CodeBookLeaves = 0;
            QTreeWidgetItem* first = nullptr;
            for (QTreeWidgetItemIterator it(f->Tree); *it; ++it)
                if ((*it)->childCount() == 0) {
                    ++S.CodeBookLeaves;
                    if (!first)
                        first = *it;
                }
            if (first)
                f->Tree->setCurrentItem(first);
        }
        auto filled = J.Pause(300);
        co_await filled;
        S.CodeBookItems = Rows(books).size();
        J.Click(books, QStringLiteral("Návrat"));
        auto gone = J.Gone(QStringLiteral("Číselníky interních databází"));
        co_await gone;
    }

    // 6. The end through the menu.
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
    auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
    QWidget* question = co_await questionShown;
    J.Click(question, QStringLiteral("Ano"));
    auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
    co_await ended;
}

// The features of a shapefile as ogrinfo lists them, one text each.
QStringList OgrFeatures(const QString& Path)
{
    const journey::TRunResult info =
        journey::RunTool(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), Path});
    EXPECT_EQ(info.Code, 0) << Path.toStdString() << ": " << info.Err.toStdString();
    return info.Out.split(QStringLiteral("OGRFeature("), Qt::SkipEmptyParts).mid(1);
}

// The value of a column in a feature's text; "(none)" without the column.
QString FeatureValue(const QString& Feature, const QString& Column)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\n\\s*%1 \\(\\w+\\) = ([^\\n]*)").arg(Column)).match(Feature);
    return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("(none)");
}

// The sections of a line file, "Red1-Red2 accidents" each, sorted; Prefix
// goes before every column name.
QStringList SectionCounts(const QString& Path, const QString& Prefix)
{
    QStringList counts;
    for (const QString& f : OgrFeatures(Path))
        counts << FeatureValue(f, Prefix + QStringLiteral("Red1")) + u'-' + FeatureValue(f, Prefix + QStringLiteral("Red2")) +
                      u' ' + FeatureValue(f, QString(Prefix + QStringLiteral("PocetDarad")).left(10));
    counts.sort();
    return counts;
}

class AnalystDayJourney : public testing::TestWithParam<TVariant>
{
};

TEST_P(AnalystDayJourney, FromTheFirstLoginThroughADrawnNetworkToImportedAccidents)
{
    const TVariant v = GetParam();
    TJourney j;
    // The file with a record given twice is refused.
    j.ExpectInLog(QStringLiteral("je uveden podruhé"));
    if (v.Zefu) {
        // The administrator chooses the variant when he sets the server up.
        QByteArray name("karbolinex"), setup("/setup"), var("zefu=true");
        char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
        ASSERT_EQ(MapProgramEntry(3, argv), 0);
    }
    TSeen seen;
    const int code = j.Run([&](TJourney& J) { return AnalystDay(J, v, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.LoginMessages.contains(QStringLiteral("Založit aplikační soubor Nehody?")))
        << seen.LoginMessages.join(QStringLiteral(" | ")).toStdString();
    QStringList lists{
        QStringLiteral("Analýza dat nad uzly redukované sítě: Redukovaná síť aktivního souboru nemá žádný uzel, analýza nemá co ukázat."),
        QStringLiteral("what to do told"),
        QStringLiteral("Analýza dat nad úseky redukované sítě: Redukovaná síť aktivního souboru nemá žádný úsek, analýza nemá co ukázat."),
        QStringLiteral("what to do told")};
    if (v.Zefu)
        lists << QStringLiteral("Analýza dat nad nehodami: 0");
    lists << QStringLiteral("Uzly: 4") << QStringLiteral("Úseky: 3")
          << (v.Zefu ? QStringLiteral("Nehody policie: 3") : QStringLiteral("Nehody pol. prezidia: 2"));

    EXPECT_EQ(seen.Lists, lists);
    EXPECT_EQ(seen.PoliceAnalysisInMenu, v.Zefu) << "the police analysis belongs to the Zefu variant";
    EXPECT_GT(seen.CodeBookLeaves, 0) << "the code-book browser lists the application's code books";
    EXPECT_EQ(seen.CodeBookItems, 0) << "the fresh code books hold no items yet";
    // A fresh installation has no street network: each node asks whether
    // to go without its crossing, and the analyst agrees.
    const QStringList dialogs = seen.Created.filter(QStringLiteral(" - zakládání"));
    EXPECT_EQ(seen.Created.filter(QStringLiteral("Číslo uzlu liniové sítě není zadáno!")).size(), 4)
        << seen.Created.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(dialogs.size(), 9) << seen.Created.join(QStringLiteral(" | ")).toStdString();
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(dialogs[k].contains(QStringLiteral("Uzly - zakládání (gr.č.: %1)").arg(k + 1))) << dialogs[k].toStdString();
    for (int k = 4; k < 7; ++k)
        EXPECT_TRUE(dialogs[k].contains(QStringLiteral("Úseky - zakládání"))) << dialogs[k].toStdString();
    for (int k = 7; k < 9; ++k)
        EXPECT_TRUE(dialogs[k].contains(QStringLiteral("Úseky lokalizace - zakládání"))) << dialogs[k].toStdString();
    seen.Network.sort();
    EXPECT_EQ(seen.Network, (QStringList{QStringLiteral("1 0-11"), QStringLiteral("1 0-12"), QStringLiteral("1 0-13"),
                                         QStringLiteral("1 0-14"), QStringLiteral("2 11-12"), QStringLiteral("2 12-13"),
                                         QStringLiteral("2 13-14"), QStringLiteral("4 11-12"), QStringLiteral("4 12-13")}));
    for (const QString& n : {QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")})
        EXPECT_EQ(seen.NodeRows.filter(QRegularExpression(QStringLiteral("(^|\\|)%1(\\||$)").arg(n))).size(), 1)
            << n.toStdString() << ": " << seen.NodeRows.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(seen.SectionRows.filter(QStringLiteral("|Hlavni|"), Qt::CaseInsensitive).size(), 3)
        << seen.SectionRows.join(QStringLiteral(" / ")).toStdString();

    // 4. The browser of the accidents: one row per accident, with the
    // values of its section (and in the analysis of its details), sorted by
    // the identifier's column, filtered to A1 and A1 found in the map.
    const QString rows = seen.Browser.Rows.join(QStringLiteral(" / "));
    const QStringList ids = v.Zefu ? QStringList{QStringLiteral("A2"), QStringLiteral("A1"), QStringLiteral("A3")}
                                   : QStringList{QStringLiteral("A2"), QStringLiteral("A1")};
    ASSERT_EQ(seen.Browser.Rows.size(), ids.size()) << rows.toStdString();
    const QString idCaption = QStringLiteral("1-identifikační kód");
    for (int r = 0; r < ids.size(); ++r)
        EXPECT_EQ(Cell(seen.Browser.Rows[r], idCaption), ids[r]) << rows.toStdString();
    QStringList sortedIds;
    for (const QString& row : seen.Browser.Sorted)
        sortedIds << Cell(row, idCaption);
    QStringList byId = ids;
    byId.sort();
    EXPECT_EQ(sortedIds, byId) << seen.Browser.Sorted.join(QStringLiteral(" / ")).toStdString();
    // The coded items of a fresh file, whose police code books have no
    // entries, show their codes: p6 "1" and p12 "201" of every accident.
    for (const QString& row : seen.Browser.Rows) {
        EXPECT_EQ(Cell(row, QStringLiteral("6-druh nehody")), QStringLiteral("1")) << row.toStdString();
        EXPECT_EQ(Cell(row, QStringLiteral("12-hlavní příčiny nehody")), QStringLiteral("201")) << row.toStdString();
    }
    EXPECT_TRUE(seen.Browser.FilterCaption.contains(idCaption)) << seen.Browser.FilterCaption.toStdString();
    ASSERT_EQ(seen.Browser.Filtered.size(), 1);
    EXPECT_EQ(Cell(seen.Browser.Filtered.first(), idCaption), QStringLiteral("A1"));
    // The list of the filtered row has its heading and A1; the analysis
    // counts the one record in its row and in the total.
    EXPECT_TRUE(seen.Browser.ListPage.contains(QStringLiteral("A1"))) << seen.Browser.ListPage.toStdString();
    EXPECT_FALSE(seen.Browser.ListPage.contains(QStringLiteral("A2"))) << seen.Browser.ListPage.toStdString();
    EXPECT_EQ(seen.Browser.WizardCaption, QStringLiteral("Analýza databázových položek - nové nastavení"));
    EXPECT_TRUE(seen.Browser.AnalysisPage.contains(QStringLiteral("Počet"))) << seen.Browser.AnalysisPage.toStdString();
    EXPECT_TRUE(seen.Browser.AnalysisPage.contains(QStringLiteral("\u03a3"))) << seen.Browser.AnalysisPage.toStdString();
    // The new report prints the list's name in its title and the page
    // number in its footer; the filtered list fits one page.
    EXPECT_EQ(seen.Browser.DesignerCaption, QStringLiteral("Editace soukromé předlohy Seznam nehod"));
    EXPECT_EQ(seen.Browser.ReportPageLabel, QStringLiteral("Strana 1 z 1"));
    EXPECT_GT(seen.Browser.ReportPageInk, 50) << "the preview's page shows none of its values";
    ASSERT_EQ(seen.Browser.ReportRows.size(), 2) << seen.Browser.ReportRows.join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(seen.Browser.ReportRows.first().isEmpty());
    EXPECT_FALSE(seen.Browser.ReportRows.first().contains(u'['))
        << seen.Browser.ReportRows.first().toStdString();
    EXPECT_EQ(seen.Browser.ReportRows.last(), QStringLiteral("1"));
    EXPECT_TRUE(seen.Browser.AwayBefore) << "the view was zoomed in away from A1 before the browser opened";
    EXPECT_TRUE(seen.Browser.FoundInView);
    if (v.Zefu) {
        // The analysis widens each accident by its section (the street as
        // the section dialog stores it, in capitals), its cause class and
        // its details; numbers are shown with their digits grouped.
        const auto shown = [](const QString& Row, const QString& Caption) {
            return Cell(Row, Caption).remove(QChar(0xA0)).remove(QLatin1Char(' ')).toUpper();
        };
        const QString a1 = seen.Browser.Sorted.value(0), a2 = seen.Browser.Sorted.value(1);
        const std::string where = Cell(a1, idCaption).toStdString() + ", " + Cell(a2, idCaption).toStdString();
        EXPECT_EQ(shown(a1, QStringLiteral("Ulice")), QStringLiteral("HLAVNI")) << where;
        EXPECT_EQ(shown(a1, QStringLiteral("Začátek")), QStringLiteral("UZEL12")) << where;
        EXPECT_EQ(shown(a1, QStringLiteral("Konec")), QStringLiteral("UZEL13")) << where;
        EXPECT_EQ(shown(a1, QStringLiteral("Délka úseku")), QStringLiteral("60")) << where;
        EXPECT_EQ(Cell(a1, QStringLiteral("Příčina nehody")), QStringLiteral("nepřiměřená rychlost")) << where;
        EXPECT_EQ(Cell(a1, QStringLiteral("Den nehody")), QStringLiteral("neděle")) << where;
        EXPECT_EQ(shown(a1, QStringLiteral("33d-rok narození1")), QStringLiteral("1990")) << where;
        EXPECT_EQ(shown(a1, QStringLiteral("věk chodce1")), QString::number(QDate::currentDate().year() - 1990)) << where;
        EXPECT_EQ(shown(a1, QStringLiteral("59d-rok narození11")), QStringLiteral("1980")) << where;
        // The car's damage, 120 hundreds of Kč in the police file, as the
        // store keeps it and the accident lists show it.
        EXPECT_EQ(shown(a1, QStringLiteral("53-škoda na vozidle1")), QStringLiteral("12000")) << where;
        EXPECT_EQ(Cell(a1, QStringLiteral("účastník nehody1")), QStringLiteral("nehoda s osobními vozidly")) << where;
        EXPECT_EQ(shown(a2, QStringLiteral("Začátek")), QStringLiteral("UZEL11")) << where;
        // A2 has neither pedestrians nor persons: its bicycle has no class.
        EXPECT_EQ(Cell(a2, QStringLiteral("účastník nehody1")), QStringLiteral("neurčeno")) << where;
    }

    // 5. The accident without its place: imported as a record alone, chosen
    // for a point drawn by hand, and its record is the point's.
    {
        const QString placeless = seen.PlacelessImport.Report.join(QStringLiteral(" | "));
        EXPECT_TRUE(seen.PlacelessImport.Report.contains(QStringLiteral("Nových záznamů: 1"))) << placeless.toStdString();
        EXPECT_FALSE(seen.PlacelessImport.Report.contains(QStringLiteral("Nových objektů: 1"))) << placeless.toStdString();
        ASSERT_EQ(seen.Placeless.size(), 1) << seen.Placeless.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Cell(seen.Placeless.first(), idCaption), QStringLiteral("R1"));
        EXPECT_EQ(seen.ByHandObjects, seen.AccidentObjects + 1) << seen.ByHand.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(seen.PlacedId, QStringLiteral("R1")) << seen.ByHand.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(seen.ByHand.filter(QStringLiteral("nenalezen")).isEmpty()) << seen.ByHand.join(QStringLiteral(" | ")).toStdString();
        if (v.Zefu) {
            EXPECT_TRUE(seen.LabelModeRan) << seen.ByHand.join(QStringLiteral(" | ")).toStdString();
            EXPECT_NEAR(seen.LabelMove.X, 8, 0.5) << seen.LabelMove.Y;
            EXPECT_NEAR(seen.LabelMove.Y, 0, 0.5) << seen.LabelMove.X;
        }
        // Edited: the record keeps the corrected identifier.
        EXPECT_EQ(seen.EditedId, QStringLiteral("R9")) << seen.ByHand.join(QStringLiteral(" | ")).toStdString();
        QStringList edited = seen.RecordsAfterEdit;
        edited.sort();
        QStringList imported{QStringLiteral("A1"), QStringLiteral("A2")};
        if (v.Zefu)
            imported << QStringLiteral("A3");
        EXPECT_EQ(edited, imported + QStringList{QStringLiteral("R9")});
        // Deleted from the pop-up menu: the point and its record go,
        // the imported accidents stay.
        EXPECT_TRUE(seen.DeleteInMenu) << "\"Vymazat\" was not offered over the selected point";
        EXPECT_EQ(seen.DeletedObjects, seen.AccidentObjects) << seen.ByHand.join(QStringLiteral(" | ")).toStdString();
        QStringList left = seen.RecordsAfterDelete;
        left.sort();
        EXPECT_EQ(left, imported);
    }

    // 3. The import: two new records and objects, the record without its
    // identifier named by its line.
    EXPECT_TRUE(seen.Import.Report.contains(QStringLiteral("Nových záznamů: 2"))) << seen.Import.Report.join(QStringLiteral(" | ")).toStdString();
    // Each police import, refused or not, closes every table it opened.
    for (const TImportSeen* import : {&seen.Import, &seen.XmlImport, &seen.Refused, &seen.PlacelessImport})
        EXPECT_TRUE(import->Unclosed.isEmpty()) << import->Unclosed.join(u'\n').toStdString();
    EXPECT_TRUE(seen.Import.Report.contains(QStringLiteral("Nových objektů: 2"))) << seen.Import.Report.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.Import.Report.filter(QStringLiteral("Id nezadáno")).size(), 1) << seen.Import.Report.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.AccidentObjects, v.Zefu ? 3 : 2);
    if (v.Zefu) {
        const QString xml = seen.XmlImport.Report.join(QStringLiteral(" | "));
        EXPECT_TRUE(seen.XmlImport.Report.contains(QStringLiteral("Nových záznamů: 1"))) << xml.toStdString();
        EXPECT_TRUE(seen.XmlImport.Report.contains(QStringLiteral("Nových objektů: 1"))) << xml.toStdString();
    }
    // The refused file: one message naming the file and the line of the
    // repeated record; none of its accidents is written.
    ASSERT_EQ(seen.Refused.Report.size(), 1) << seen.Refused.Report.join(QStringLiteral(" | ")).toStdString();
    const QString refusal = seen.Refused.Report.first();
    EXPECT_TRUE(refusal.contains(QStringLiteral("b2"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(seen.RefusedFile)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(v.Zefu ? QStringLiteral("řádek 8") : QStringLiteral("řádek 5"))) << refusal.toStdString();
    for (const QString& row : seen.AccidentRows + seen.Browser.Rows)
        EXPECT_FALSE(row.contains(QStringLiteral("|B"))) << row.toStdString();
    // Each accident localised to the section whose area holds it: its
    // section's nodes beside its graphic number in the list.
    ASSERT_EQ(seen.AccidentRows.size(), v.Zefu ? 3 : 2);
    EXPECT_EQ(seen.AccidentRows.filter(QStringLiteral("|1|11|12|")).filter(QStringLiteral("|A2|")).size(), 1)
        << seen.AccidentRows.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(seen.AccidentRows.filter(QStringLiteral("|2|12|13|")).filter(QStringLiteral("|A1|")).size(), 1)
        << seen.AccidentRows.join(QStringLiteral(" / ")).toStdString();
    if (v.Zefu) {
        EXPECT_EQ(seen.AccidentRows.filter(QStringLiteral("|3|11|12|")).filter(QStringLiteral("|A3|")).size(), 1)
            << seen.AccidentRows.join(QStringLiteral(" / ")).toStdString();
    }

    // The shapefiles of the network: the accidents' file carries each
    // accident's police record and its graphic identifier; the sections'
    // file their sums.
    {
        EXPECT_EQ(seen.ShpMessages, QStringList{QStringLiteral("Export úspěšně dokončen.")})
            << seen.ShpMessages.join(QStringLiteral(" | ")).toStdString();
        const QStringList written = QDir(seen.ShpDir).entryList({QStringLiteral("*.shp")}, QDir::Files, QDir::Name);
        EXPECT_TRUE(written.contains(QStringLiteral("sit_point_10.shp"))) << written.join(u' ').toStdString();
        const journey::TRunResult info = journey::RunTool(
            QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), seen.ShpDir + QStringLiteral("/sit_point_10.shp")});
        ASSERT_EQ(info.Code, 0) << info.Err.toStdString();
        const QStringList features = info.Out.split(QStringLiteral("OGRFeature("), Qt::SkipEmptyParts).mid(1);
        ASSERT_EQ(features.size(), v.Zefu ? 3 : 2) << info.Out.toStdString();
        const auto value = FeatureValue;
        QStringList idsRed;
        for (const QString& f : features) {
            idsRed << value(f, QStringLiteral("Id")) + u' ' + value(f, QStringLiteral("Red1")) + u'-' +
                          value(f, QStringLiteral("Red2"));
            // Identified by its graphic identifier; a point drawn or imported
            // here has no global one (Gid 0 means none).
            EXPECT_EQ(value(f, QStringLiteral("Level")), QStringLiteral("10")) << f.toStdString();
            EXPECT_GT(value(f, QStringLiteral("Number")).toInt(), 0) << f.toStdString();
            EXPECT_EQ(value(f, QStringLiteral("Gid")).toDouble(), 0.0) << f.toStdString();
            // The main cause as the police coded it, not the code book's text.
            EXPECT_EQ(value(f, QStringLiteral("HlavniPric")), QStringLiteral("201")) << f.toStdString();
            // The police's date and time as text GIS programs read.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                            .match(value(f, QStringLiteral("Cas")))
                            .hasMatch())
                << f.toStdString();
        }
        idsRed.sort();
        QStringList expected{QStringLiteral("A1 12-13"), QStringLiteral("A2 11-12")};
        if (v.Zefu)
            expected << QStringLiteral("A3 11-12");
        EXPECT_EQ(idsRed, expected) << info.Out.toStdString();
        const QString prj = seen.ShpDir + QStringLiteral("/sit_point_10.prj");
        EXPECT_TRUE(QFile::exists(prj)) << prj.toStdString();
        // The sections with the sums of their accidents.
        EXPECT_EQ(SectionCounts(seen.ShpDir + QStringLiteral("/sit_polyline_2.shp"), QString()),
                  (QStringList{QStringLiteral("11-12 %1").arg(v.Zefu ? 2 : 1), QStringLiteral("12-13 1"),
                               QStringLiteral("13-14 0")}));
    }

    // The combined shapefiles: the accidents and the nodes in one point
    // file, each under its table's prefix and only in its own columns; the
    // sections in the line file with the same sums.
    {
        EXPECT_EQ(seen.CombinedProposed, 1) << "the page proposes the export by levels";
        EXPECT_TRUE(seen.CombinedUnticked);
        EXPECT_EQ(seen.CombinedMessages, QStringList{QStringLiteral("Export úspěšně dokončen.")})
            << seen.CombinedMessages.join(QStringLiteral(" | ")).toStdString();
        const QStringList written =
            QDir(seen.ShpDir).entryList({QStringLiteral("spolu*.shp")}, QDir::Files, QDir::Name);
        // No level in the names: one file per geometry kind.
        EXPECT_EQ(written, (QStringList{QStringLiteral("spolu_point.shp"), QStringLiteral("spolu_polygon.shp"),
                                        QStringLiteral("spolu_polyline.shp")}))
            << written.join(u' ').toStdString();
        QStringList accidents, nodes;
        for (const QString& f : OgrFeatures(seen.ShpDir + QStringLiteral("/spolu_point.shp"))) {
            const QString level = FeatureValue(f, QStringLiteral("Level"));
            if (level == QStringLiteral("10")) {
                accidents << FeatureValue(f, QStringLiteral("1Id")) + u' ' + FeatureValue(f, QStringLiteral("1Red1")) + u'-' +
                                 FeatureValue(f, QStringLiteral("1Red2")) + u' ' + FeatureValue(f, QStringLiteral("1HlavniPri"));
                EXPECT_EQ(FeatureValue(f, QStringLiteral("3Red")), QStringLiteral("(null)")) << f.toStdString();
            } else if (level == QStringLiteral("1")) {
                nodes << FeatureValue(f, QStringLiteral("3Red"));
                const QString id = FeatureValue(f, QStringLiteral("1Id"));
                EXPECT_TRUE(id.isEmpty() || id == QStringLiteral("(null)")) << f.toStdString();
            }
        }
        accidents.sort();
        QStringList expected{QStringLiteral("A1 12-13 201"), QStringLiteral("A2 11-12 201")};
        if (v.Zefu)
            expected << QStringLiteral("A3 11-12 201");
        EXPECT_EQ(accidents, expected) << accidents.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(nodes.contains(QStringLiteral("12")) && nodes.contains(QStringLiteral("13")))
            << nodes.join(u' ').toStdString();
        EXPECT_EQ(SectionCounts(seen.ShpDir + QStringLiteral("/spolu_polyline.shp"), QStringLiteral("4")),
                  (QStringList{QStringLiteral("11-12 %1").arg(v.Zefu ? 2 : 1), QStringLiteral("12-13 1"),
                               QStringLiteral("13-14 0")}));
        // The localisation areas: a node's area under "6", a section's under "5".
        int areasNamed = 0;
        for (const QString& f : OgrFeatures(seen.ShpDir + QStringLiteral("/spolu_polygon.shp"))) {
            const QString level = FeatureValue(f, QStringLiteral("Level"));
            const QString red = FeatureValue(f, level == QStringLiteral("3") ? QStringLiteral("6Red1") : QStringLiteral("5Red1"));
            EXPECT_GT(red.toInt(), 0) << f.toStdString();
            ++areasNamed;
        }
        EXPECT_GT(areasNamed, 0);
    }

    // Zefu: the statistic's page painted, and its numbers whole in the
    // report and in its PDF: A1's damage of 11 495,0 thousand Kč on the
    // second section, the headings of its columns.
    if (v.Zefu) {
        EXPECT_GT(seen.StatInk, 200) << "the statistic's preview shows none of its values";
        const auto plain = [](QString Text) { return Text.replace(QChar(0xA0), u' '); };
        const QString rows = plain(seen.StatRows.join(QStringLiteral(" / ")));
        EXPECT_TRUE(rows.contains(QStringLiteral("11 495,0"))) << rows.toStdString();
        const QString pdf = plain(karbo::test::PdfPageTexts(seen.StatPdf).join(u'\f'));
        for (const QString& whole : {QStringLiteral("11 495,0"), QStringLiteral("Škoda"), QStringLiteral("Závažnost"),
                                     QStringLiteral("Dopravní karbolinex pro celý okres")})
            EXPECT_TRUE(pdf.contains(whole)) << whole.toStdString() << " in:\n" << pdf.toStdString();
        // The second section's line: each value in its own column, none
        // written over its neighbour.
        EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral(
            "HLAVNI \\(UZEL 12 - UZEL 13\\) +1 +0 +0 +0 +11 495,0 +11 495,0 +0 +1 +0 +0 +0 +0\\n"))))
            << pdf.toStdString();
    }

    // The section picked gives way to its accidents: A2 (and A3 in the Zefu
    // variant), both on it, not A1 of the next section.
    EXPECT_GE(seen.SectionsPicked, 1);
    EXPECT_EQ(seen.SectionsLeft, 0);
    ASSERT_EQ(seen.FirstSection.size(), 2);
    ASSERT_EQ(seen.SelectedAccidentsAt.size(), v.Zefu ? 2 : 1);
    for (const TMapCoordF& p : seen.SelectedAccidentsAt) {
        EXPECT_GT(p.Y, seen.FirstSection[0].Y) << p.Y;
        EXPECT_LT(p.Y, seen.FirstSection[1].Y) << p.Y;
        EXPECT_NEAR(p.X, seen.FirstSection[0].X, 3) << p.X;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, AnalystDayJourney, testing::ValuesIn(Variants),
                         [](const testing::TestParamInfo<TVariant>& Info) { return Info.param.Name; });

} // namespace analystdayjourney
