// A road-safety analyst's day on a fresh installation, in both variants of
// the application record ("zefu" off and on, set by the administrator's
// "/setup zefu=true"): the first login creates the accident file with its
// internal databases, whose analysis lists open at once and empty; a small
// reduced network is drawn by hand (four nodes, three sections and the
// localisation areas of two sections) through the creation command and the
// record dialogs, and the node and section lists show what was drawn;
// police accidents imported through the import dialog (the single text file,
// or in the Zefu variant the main file of the detail-file form) with a record
// without its identifier, localised to the drawn sections; the end through
// "Systém → Konec".
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfObject.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFile>
#include <QTextDocumentFragment>
#include <QAction>
#include <QApplication>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace analystdayjourney {

using journey::TJourney;
using journey::TScript;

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
    // The police import: the wizard's caption and the lines of its report.
    QString ImportCaption;
    QStringList Report;
    QStringList AccidentRows;
    int AccidentObjects = -1;
};

// The police items that the single file carries, in the order of its header.
const QStringList cPoliceItems = {
    QStringLiteral("p1"),   QStringLiteral("p2a"),  QStringLiteral("čas"),  QStringLiteral("p6"),   QStringLiteral("p7"),
    QStringLiteral("p8"),   QStringLiteral("p9"),   QStringLiteral("p10"),  QStringLiteral("p11"),  QStringLiteral("p12"),
    QStringLiteral("p13a"), QStringLiteral("p13b"), QStringLiteral("p13c"), QStringLiteral("p14"),  QStringLiteral("p15"),
    QStringLiteral("p16"),  QStringLiteral("p17"),  QStringLiteral("p18"),  QStringLiteral("p19"),  QStringLiteral("p20"),
    QStringLiteral("p21"),  QStringLiteral("p22"),  QStringLiteral("p23"),  QStringLiteral("p24"),  QStringLiteral("p27"),
    QStringLiteral("p28"),  QStringLiteral("p34"),  QStringLiteral("p35"),  QStringLiteral("p36"),  QStringLiteral("p39"),
    QStringLiteral("p44"),  QStringLiteral("p45a"), QStringLiteral("p47"),  QStringLiteral("p48a"), QStringLiteral("p49"),
    QStringLiteral("p50a"), QStringLiteral("p50b"), QStringLiteral("p51"),  QStringLiteral("p52"),  QStringLiteral("p53"),
    QStringLiteral("p55a"), QStringLiteral("p57"),  QStringLiteral("p58"),  QStringLiteral("x"),    QStringLiteral("y")};

// One accident of the fixture: its identifier and where it happened.
struct TAccident
{
    QString Id;
    TMapCoordF At;
};

// The accidents as the police give them. Plain: the single text file, its
// header in code page 852, "x" and "y" the S-JTSK numbers (negative, as
// published). Zefu: the main file of the detail-file form (three lines
// before its header, UTF-8 fields, "p2b" the time, "f" and "g" the
// coordinates). A record without its identifier follows the good ones.
QByteArray PoliceFile(bool Zefu, const QList<TAccident>& Accidents)
{
    QStringList header = Zefu ? QStringList{QStringLiteral("p1"), QStringLiteral("p2a"), QStringLiteral("p2b"),
                                            QStringLiteral("p6"), QStringLiteral("p36"), QStringLiteral("f"),
                                            QStringLiteral("g")}
                              : cPoliceItems;
    const auto line = [&](const QString& Id, const TMapCoordF& At) {
        QStringList f;
        for (const QString& item : header) {
            if (item == QStringLiteral("p1"))
                f << Id;
            else if (item == QStringLiteral("p2a"))
                f << QStringLiteral("3.5.2026");
            else if (item == QStringLiteral("čas") || item == QStringLiteral("p2b"))
                f << QStringLiteral("1345");
            else if (item == QStringLiteral("p6"))
                f << QStringLiteral("1");
            else if (item == QStringLiteral("p36"))
                f << QStringLiteral("5");
            else if (item == QStringLiteral("x") || item == QStringLiteral("f"))
                f << QString::number(-At.X, 'f', 2);
            else if (item == QStringLiteral("y") || item == QStringLiteral("g"))
                f << QString::number(-At.Y, 'f', 2);
            else
                f << QStringLiteral("0");
        }
        return f.join(QLatin1Char(';'));
    };
    QStringList lines;
    if (Zefu)
        lines << QStringLiteral("Policie ČR") << QStringLiteral("export") << QString();
    for (const TAccident& a : Accidents)
        lines << line(a.Id, a.At);
    lines << line(QString(), Accidents.first().At);
    QByteArray out;
    if (Zefu) {
        out = (QStringList(lines.mid(0, 3)) + QStringList{header.join(QLatin1Char(';'))} + lines.mid(3))
                  .join(QLatin1Char('\n'))
                  .toUtf8();
    } else {
        // "č" of the header in code page 852.
        QByteArray h = header.join(QLatin1Char(';')).toLatin1().replace('?', '\x9f');
        out = h + '\n' + lines.join(QLatin1Char('\n')).toLatin1();
    }
    return out + '\n';
}

// The shown progress window of a run, once it waits for its reader.
TMultiProgressDlg* FinishedProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TMultiProgressDlg*>(w); p && p->isVisible() && p->Levels().IsEmpty() &&
                                                         p->MessageCount() > 0)
            return p;
    return nullptr;
}

// The police import through its dialog: the file typed, "Další" until the
// wizard finishes, the report read and closed.
TScript ImportPolice(TJourney& J, bool Zefu, QString File, TSeen& S)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  Zefu ? QStringLiteral("ze souborů policie ...") : QStringLiteral("ze souboru z policejního prezidia ...")});
    auto shown = J.Window(QStringLiteral("Import ze souboru darad polic"));
    QWidget* wizard = co_await shown;
    QPointer<QWidget> guard(wizard);
    S.ImportCaption = wizard->windowTitle();
    if (Zefu)
        J.Click(wizard, QStringLiteral("rbtCsv"));
    J.Type(wizard, QStringLiteral("cbeSourceFileName"), File);
    for (int step = 0; step < 5 && guard && guard->isVisible() && !FinishedProgress(); ++step) {
        J.Click(guard, QStringLiteral("sbtNext"));
        auto moved = J.UntilTrue(QStringLiteral("the wizard's next page or its report"), [guard] {
            return !guard || !guard->isVisible() || FinishedProgress() ||
                   !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
        }, 2000);
        co_await moved;
        if (QWidget* m = QApplication::activeModalWidget(); m && !TJourney::MessageText(m).isEmpty()) {
            S.Report << TJourney::MessageText(m);
            J.Key(m, Qt::Key_Return);
            auto gone = J.Pause(200);
            co_await gone;
        }
    }
    auto reported = J.Until(QStringLiteral("the report of the import"), [] { return static_cast<QWidget*>(FinishedProgress()); });
    QWidget* report = co_await reported;
    auto* progress = qobject_cast<TMultiProgressDlg*>(report);
    for (int i = 0; i < progress->MessageCount(); ++i)
        S.Report << TJourney::Plain(QTextDocumentFragment::fromHtml(progress->MessageText(i)).toPlainText());
    J.Click(report, QStringLiteral("sbtClose"));
    auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
    co_await closed;
}

ILayerGRFPtr GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

uint16_t ActiveLevel()
{
    const ILayerGRFPtr layer = GrfLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
    return cfg ? cfg->GetActiveLevel() : 0;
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

// Opens a list from the menu, notes its caption and rows and closes it.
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

TScript MakeLevelActive(TJourney& J, QStringList Path, uint16_t Level)
{
    journey::ClickActivePath(QStringList{QStringLiteral("Aplikační soubory"), QStringLiteral("Nehody"),
                                         QStringLiteral("Vrstvy")} + Path);
    auto active = J.UntilTrue(QStringLiteral("level %1 to be the active level").arg(Level),
                              [Level] { return ActiveLevel() == Level; }, 5000);
    co_await active;
}

TScript AnalystDay(TJourney& J, TVariant V, TSeen& S)
{
    // 1. The first login creates the accident file; its lists open empty.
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
    auto nodes = OpenList(J, {QStringLiteral("Seznamy"), anal, QStringLiteral("Uzly ...")},
                          QStringLiteral("Analýza dat nad uzly redukované sítě"), S.Lists);
    co_await nodes;
    auto sections = OpenList(J, {QStringLiteral("Seznamy"), anal, QStringLiteral("Úseky ...")},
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
    auto nodeLevel = MakeLevelActive(J, {group, QStringLiteral("1 Uzly")}, 1);
    co_await nodeLevel;
    for (int k = 0; k < 4; ++k) {
        auto drawn = journey::CreateObjectByHand(J, {node[k]}, {{QStringLiteral("NumberEdi"), QString::number(11 + k)}},
                                                 S.Created);
        co_await drawn;
    }
    auto sectionLevel = MakeLevelActive(J, {group, QStringLiteral("2 Úseky")}, 2);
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
        MakeLevelActive(J, {QStringLiteral("Lokalizační plochy"), QStringLiteral("4 Úseky lokalizace")}, 4);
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
    // of the first two sections, one without its identifier.
    const QList<TAccident> accidents{{QStringLiteral("A1"), TMapCoordF((node[0].Y + node[1].Y) / 2, centre.X + 2)},
                                     {QStringLiteral("A2"), TMapCoordF((node[1].Y + node[2].Y) / 2, centre.X - 2)}};
    const QString policeFile = J.File(QStringLiteral("nehody.csv"));
    {
        QFile f(policeFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(PoliceFile(V.Zefu, accidents));
    }
    auto imported = ImportPolice(J, V.Zefu, policeFile, S);
    co_await imported;
    S.AccidentObjects = 0;
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IGrfFilePtr file = layer->ActiveFile(false))
            file->ReadObjects(pmNone, QString(), [&S](const IGrfObjectPtr& Obj) {
                S.AccidentObjects += Obj->GetIdt().Level == 10 && Obj->GetIdt().Kind == 1;
            });
    auto accidentList = OpenList(J,
                                 V.Zefu ? QStringList{QStringLiteral("Seznamy"), QStringLiteral("Nehody policie ...")}
                                        : QStringList{QStringLiteral("Seznamy"), QStringLiteral("Nehody"),
                                                      QStringLiteral("Nehody pol. prezidia ...")},
                                 V.Zefu ? QStringLiteral("Nehody policie") : QStringLiteral("Nehody pol. prezidia"), S.Lists,
                                 &S.AccidentRows);
    co_await accidentList;

    // 6. The end through the menu.
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
    auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
    QWidget* question = co_await questionShown;
    J.Click(question, QStringLiteral("Ano"));
    auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
    co_await ended;
}

class AnalystDayJourney : public testing::TestWithParam<TVariant>
{
};

TEST_P(AnalystDayJourney, FromTheFirstLoginThroughADrawnNetworkToImportedAccidents)
{
    const TVariant v = GetParam();
    TJourney j;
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
    QStringList lists{QStringLiteral("Analýza dat nad uzly redukované sítě: 0"),
                      QStringLiteral("Analýza dat nad úseky redukované sítě: 0")};
    if (v.Zefu)
        lists << QStringLiteral("Analýza dat nad nehodami: 0");
    lists << QStringLiteral("Uzly: 4") << QStringLiteral("Úseky: 3")
          << (v.Zefu ? QStringLiteral("Nehody policie: 2") : QStringLiteral("Nehody pol. prezidia: 2"));

    EXPECT_EQ(seen.Lists, lists);
    EXPECT_EQ(seen.PoliceAnalysisInMenu, v.Zefu) << "the police analysis belongs to the Zefu variant";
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

    // 3. The import: two new records and objects, the record without its
    // identifier named by its line.
    EXPECT_TRUE(seen.Report.contains(QStringLiteral("Nových záznamů: 2"))) << seen.Report.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(seen.Report.contains(QStringLiteral("Nových objektů: 2"))) << seen.Report.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.Report.filter(QStringLiteral("Id nezadáno")).size(), 1) << seen.Report.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.AccidentObjects, 2);
    // Each accident localised to the section whose area holds it: its
    // section's nodes beside its graphic number in the list.
    ASSERT_EQ(seen.AccidentRows.size(), 2);
    EXPECT_EQ(seen.AccidentRows.filter(QStringLiteral("|1|11|12|")).filter(QStringLiteral("|A1|")).size(), 1)
        << seen.AccidentRows.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(seen.AccidentRows.filter(QStringLiteral("|2|12|13|")).filter(QStringLiteral("|A2|")).size(), 1)
        << seen.AccidentRows.join(QStringLiteral(" / ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Variants, AnalystDayJourney, testing::ValuesIn(Variants),
                         [](const testing::TestParamInfo<TVariant>& Info) { return Info.param.Name; });

} // namespace analystdayjourney
