// A cadastre office's whole area: twenty thousand parcels with their
// cadastre table lie in the parcel layer's database before the
// administrator logs in, as the land register's load leaves them. The user
// links the parcel graphics with the cadastral data, lists the parcels to
// the last row, selects them all (the program takes as many as its limit
// allows and says so), keeps the selection under a name, brings it back
// and exports the selected parcels into a graphic file of his own. The
// time and the memory of each step are printed; the log stays clean. A
// second case kills the program in the middle of the export: the next
// start logs in at once and the export runs again to its end.
#include "journeys/DiskFullSteps.h"
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/ParcelSteps.h"
#include "journeys/PoliceFiles.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/cadaster/LayerCad.h"
#include "kernel/layers/parcels/CadastreFixture.h"
#include "kernel/layers/parcels/layer/ParTablesWriter.h"
#include "support/StoreFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <algorithm>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace parcelofficejourney {

using journey::TJourney;
using journey::TScript;
using namespace partest;

// Two hundred parcels of 40 × 40 m in a row, a hundred rows: 8 × 4 km.
constexpr int cParcels = 20000;
constexpr int cColumns = 200;
constexpr double cSide = 40;
// The selection's limit as the layer's configuration sets it.
constexpr int cSelectionLimit = 10000;
constexpr int cLongRunMs = 300000;
const QString cPassword = QStringLiteral("Nove-Heslo-2026");
const QString cSaved = QStringLiteral("Kraj");
const QString cExport = QStringLiteral("vyber_parcel");
// The parcel under the middle of the area: row 50, column 100.
const QString cMiddleParcel = QStringLiteral("plocha Hradčany %1").arg(50 * cColumns + 100 + 1);
const QString cExportTitle = QStringLiteral("Výstup parcel do grafického souboru");

const QList<TParcel>& OfficeParcels()
{
    static std::vector<std::string> ids;
    static QList<TParcel> list;
    if (!list.isEmpty())
        return list;
    ids.reserve(cParcels);
    for (int i = 0; i < cParcels; ++i)
        ids.push_back(std::to_string(100000 + i));
    for (int i = 0; i < cParcels; ++i) {
        const double y = 700000 + (i % cColumns) * cSide;
        const double x = 1040000 + (i / cColumns) * cSide;
        list.push_back({i + 1, uint32_t(i + 1), 0, 2, {Ring(TSquare{y, x, y + cSide, x + cSide})}, ids[i].c_str()});
    }
    return list;
}

// Peak resident memory of this process so far, in MiB.
long PeakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void Report(const char* Step, const QElapsedTimer& Clock)
{
    std::printf("[parcel office] %-34s %7lld ms, peak %ld MiB\n", Step, static_cast<long long>(Clock.elapsed()),
                PeakMiB());
}

// The cadastre's parcel table, every parcel not yet linked with its graphics.
void WriteOfficeParTable(const QString& Database)
{
    cadastre_fixture::TCadastreBuilder b;
    b.Ida = std::dynamic_pointer_cast<TidaManager>(Map->GetIda());
    b.StoreSession = b.Ida->GetDefaultSession();
    b.StoreDb = Database;
    b.CreateBlock(btPAR);
    IidaTablePtr t = b.Ida->TableOpen(b.StoreSession, Database, QStringLiteral("PAR"), QString());
    ASSERT_TRUE(t) << b.Ida->GetLastErrorText().toStdString();
    for (const TParcel& p : OfficeParcels()) {
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("ID"), QString::fromLatin1(p.IsknId));
        rec.Set(QStringLiteral("PAR_TYPE"), QStringLiteral("PKN"));
        rec.Set(QStringLiteral("KATUZE_KOD"), ParCad);
        rec.Set(QStringLiteral("KMENOVE_CISLO_PAR"), p.Tribe);
        rec.Set(QStringLiteral("PODDELENI_CISLA_PAR"), p.Sap);
        rec.Set(QStringLiteral("DIL_PARCELY"), 0);
        rec.Set(QStringLiteral("DRUH_CISLOVANI_PAR"), dcPozemkova);
        rec.Set(QStringLiteral("ID_ENT"), 0);
        ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
    }
    t->Close();
}

// The land register's load of the whole area into the parcel database.
void LoadTheArea(const QString& Database)
{
    QElapsedTimer clock;
    clock.start();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    WriteParObj(Database, OfficeParcels());
    WriteParPile(ida->GetSession(cadtables::AreaSession), Database, OfficeParcels());
    WriteParList(*ida, ida->GetDefaultSession(), Database, OfficeParcels());
    WriteOfficeParTable(Database);
    TIdaError error;
    const ICadFilePtr file =
        TCadFile::Open(cadtables::AreaSession, Database, cadtables::CadasterTable, IdaTableChecks({ooCanCreate}), error);
    ASSERT_TRUE(file);
    file->Write({500, ParCad, QStringLiteral("Hradčany"), 711});
    file->Close();
    Report("load of 20 000 parcels", clock);
}

// The text of a status panel of the shown parcel browser.
QString BrowserPanel(int Panel)
{
    auto* browser = dynamic_cast<TBrowserDlg*>(TJourney::ShownWindow(TLayerPar::ParBrowserCaption));
    return browser && browser->stbBaseBrowser ? browser->stbBaseBrowser->Panels().Items(Panel)->Text() : QString();
}

// "Seznam parcel...": the list counted, Ctrl+End to its last row (LastRow
// gets the panel's count then), Ctrl+A, the limit's word read into Said;
// the list closed. Selected gets the browser's word on the selection.
TScript SelectAllInTheList(TJourney& J, QString& Counted, QString& Said, QString& Selected)
{
    QElapsedTimer clock;
    clock.start();
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Parcely"), QStringLiteral("Seznam parcel...")});
    auto shown = J.Window(TLayerPar::ParBrowserCaption);
    QWidget* w = co_await shown;
    auto counted = J.UntilTrue(QStringLiteral("the parcels counted"), [] {
        return BrowserPanel(0).contains(QStringLiteral("20000")) || BrowserPanel(0).contains(QStringLiteral("20 000"));
    }, cLongRunMs);
    co_await counted;
    Counted = BrowserPanel(0);
    Report("the parcel list counted", clock);
    auto* browser = dynamic_cast<TBrowserDlg*>(w);
    J.Key(browser->IdaBrowser, Qt::Key_End, Qt::ControlModifier);
    auto settled = J.Pause(300);
    co_await settled;
    Report("the list at its last row", clock);
    J.Key(browser->IdaBrowser, Qt::Key_A, Qt::ControlModifier);
    auto limited = J.Message(QStringLiteral("Do výběru bylo přidáno"), cLongRunMs);
    QWidget* m = co_await limited;
    Said = TJourney::MessageText(m);
    J.Click(m, QStringLiteral("Ok"));
    auto read = J.UntilTrue(QStringLiteral("the word read"), [] { return !BrowserPanel(1).isEmpty(); });
    co_await read;
    Selected = BrowserPanel(1);
    Report("all parcels selected", clock);
    J.Key(w, Qt::Key_Escape);
    auto gone = J.Gone(TLayerPar::ParBrowserCaption);
    co_await gone;
}

// "Uložení vybraných parcel → Do selektivního souboru ...", Name typed.
TScript SaveTheSelection(TJourney& J, QString Name)
{
    QElapsedTimer clock;
    clock.start();
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Parcely"), QStringLiteral("Uložení vybraných parcel"),
                  QStringLiteral("Do selektivního souboru ...")});
    auto nameShown = J.Window(QStringLiteral("Uložit výběr pod jménem"));
    QWidget* d = co_await nameShown;
    J.Type(d, QStringLiteral("Edi0"), Name);
    J.Click(d, QStringLiteral("OkBtn"));
    auto nameGone = J.Gone(QStringLiteral("Uložit výběr pod jménem"), cLongRunMs);
    co_await nameGone;
    Report("the selection saved", clock);
}

// "Nahrání uloženého výběru parcel ...": the saved selection's row read
// into Row, applied as a new selection; the count's word into Said.
TScript BringTheSelectionBack(TJourney& J, QStringList& Row, QString& Said)
{
    QElapsedTimer clock;
    clock.start();
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Parcely"),
                  QStringLiteral("Nahrání uloženého výběru parcel ...")});
    auto dialog = J.Window(QStringLiteral("Nahrání uložených výběrů  parcel"));
    QWidget* d = co_await dialog;
    Row = journey::Cells(d);
    J.Click(d, QStringLiteral("OkBtn"));
    auto told = J.Message(QStringLiteral("Počet parcel nového výběru"), cLongRunMs);
    QWidget* m = co_await told;
    Said = TJourney::MessageText(m);
    J.Click(m, QStringLiteral("Ok"));
    auto gone = J.Gone(QStringLiteral("Nahrání uložených výběrů  parcel"), cLongRunMs);
    co_await gone;
    auto drawn = J.UntilTrue(QStringLiteral("the selected parcels drawn"),
                             [] { return !QApplication::activeModalWidget() && !journey::RunningProgress(); },
                             cLongRunMs);
    co_await drawn;
    Report("the saved selection applied", clock);
}

// "Uložení vybraných parcel → Do grafického souboru ...": the local file
// Path typed, Ok; ends once the run has started.
TScript StartTheExport(TJourney& J, QString Path)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Parcely"), QStringLiteral("Uložení vybraných parcel"),
                  QStringLiteral("Do grafického souboru ...")});
    auto shown = J.Window(QStringLiteral("Uložení selektivních parcel"));
    QWidget* d = co_await shown;
    J.Type(d, QStringLiteral("cbeSourceFileName"), Path);
    J.Click(d, QStringLiteral("OkBtn"));
    auto gone = J.Gone(QStringLiteral("Uložení selektivních parcel"));
    co_await gone;
}

// Until a run has ended; the messages shown on the way (a box in the middle
// of the run, or instead of it) and those of its progress window go into
// Messages, each box closed.
TScript UntilTheRunEnds(TJourney& J, QStringList& Messages)
{
    for (;;) {
        auto moved = J.UntilTrue(QStringLiteral("the run to end"), [] {
            return !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty() ||
                   (!journey::RunningProgress() && (journey::EndedProgressWindow() || !QApplication::activeModalWidget()));
        }, cLongRunMs);
        co_await moved;
        auto settled = J.Pause(200);
        co_await settled;
        QWidget* box = QApplication::activeModalWidget();
        if (TJourney::MessageText(box).isEmpty())
            break;
        Messages << TJourney::MessageText(box);
        J.Key(box, Qt::Key_Return);
        auto answered = J.UntilTrue(QStringLiteral("the box to close"),
                                    [box = QPointer<QWidget>(box)] { return !box || !box->isVisible(); });
        co_await answered;
    }
    if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
        for (int i = 0; i < progress->MessageCount(); ++i)
            Messages << progress->MessageText(i);
        J.Click(progress->sbtClose);
        auto closed =
            J.UntilTrue(QStringLiteral("the run's messages closed"), [] { return !journey::EndedProgressWindow(); });
        co_await closed;
    }
}

// The count of a statement on the store file of Folder; -1 without it.
int Count(const QString& Folder, const QString& Sql)
{
    const QStringList rows = karbo::test::StoreFileRows(Folder, Sql);
    bool ok = false;
    const int n = rows.isEmpty() ? -1 : rows.first().toInt(&ok);
    return ok ? n : -1;
}

// The parcels the exported graphic file holds; -1 without it.
int ExportedParcels(const QString& Folder)
{
    return Count(Folder, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Level\" = 3").arg(cExport));
}

// A fresh installation: the notice, the area loaded while the login dialog
// waits, the first login, the parcel layer up with its cadastre, the
// graphics linked (Counts gets the counts), every parcel the list offers
// selected (SelectAllInTheList).
TScript LogInToTheArea(TJourney& J, QString& Counts, QString& Counted, QString& LimitSaid, QString& Selected,
                       bool Link = true)
{
    auto loginDlg = journey::UntilTheFirstLoginDialog(J);
    co_await loginDlg;
    LoadTheArea(Map->GetAsc()->GetDbProxy(ltPar));
    QElapsedTimer clock;
    clock.start();
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto cadastre = journey::UntilTheCadastre(J);
    co_await cadastre;
    Report("login with the area", clock);
    if (!Link)
        co_return;
    clock.restart();
    auto linked = journey::LinkTheGraphics(J, Counts, cLongRunMs);
    co_await linked;
    Report("linking the graphics", clock);
    auto all = SelectAllInTheList(J, Counted, LimitSaid, Selected);
    co_await all;
}

TEST(ParcelOfficeJourney, AnOfficesAreaIsLinkedListedSelectedSavedAndExported)
{
    TJourney j;
    const QString outFolder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath() +
                              QStringLiteral("/vystup");
    ASSERT_TRUE(QDir().mkpath(outFolder));
    QString counts, counted, limitSaid, selected, backSaid;
    QStringList savedRow, exportMessages, identified;
    bool painted = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto area = LogInToTheArea(J, counts, counted, limitSaid, selected);
        co_await area;
        auto saved = SaveTheSelection(J, cSaved);
        co_await saved;
        auto back = BringTheSelectionBack(J, savedRow, backSaid);
        co_await back;

        // The middle of the area, close enough for the numbers; the
        // parcels drawn, one identified by a click.
        QElapsedTimer drawClock;
        drawClock.start();
        const TMapCoordF middle(704020, 1042020);
        auto zoomed = journey::ZoomInAt(J, middle, 1000);
        co_await zoomed;
        auto drawn = J.UntilTrue(QStringLiteral("the parcels drawn"), [middle] { return journey::MapPainted(middle); },
                                 cLongRunMs);
        co_await drawn;
        painted = true;
        Report("the middle of the area drawn", drawClock);
        drawClock.restart();
        auto found = journey::IdentifyParcel(J, middle, cMiddleParcel, identified);
        co_await found;
        Report("a parcel identified", drawClock);

        QElapsedTimer exportClock;
        exportClock.start();
        auto started = StartTheExport(J, outFolder + u'/' + cExport + QStringLiteral(".nx3"));
        co_await started;
        auto ended = UntilTheRunEnds(J, exportMessages);
        co_await ended;
        Report("the export of the selection", exportClock);

        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(counts.contains(QString::number(cParcels))) << counts.toStdString();
    EXPECT_TRUE(limitSaid.contains(QString::number(cSelectionLimit))) << limitSaid.toStdString();
    EXPECT_TRUE(QString(selected).remove(u' ').contains(QString::number(cSelectionLimit))) << selected.toStdString();
    EXPECT_TRUE(savedRow.contains(cSaved) && savedRow.contains(QString::number(cSelectionLimit)))
        << savedRow.join(u'|').toStdString();
    EXPECT_TRUE(backSaid.contains(QString::number(cSelectionLimit))) << backSaid.toStdString();
    EXPECT_TRUE(exportMessages.isEmpty()) << exportMessages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(ExportedParcels(outFolder), cSelectionLimit);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(identified.contains(cMiddleParcel)) << identified.join(u'|').toStdString();
}

// ---- a full disk under the saved selection and the export

const char* const cFullDiskTest = "ParcelOfficeJourney.DISABLED_TheSelectionSavedAndExportedOntoAFullDisk";

struct TFullSeen
{
    QStringList SavedFull, ExportFull, SavedAgain, ExportAgain, OverFull, Last;
    QStringList RowsFull, RowsAgain;
    int ExportedFull = -2;
    int ExportedAgain = -2;
    int ExportedOverFull = -2;
    int ExportedLast = -2;
    QString IntegrityOverFull;
    bool Filled = false;
};

// The one of Messages that holds Text; empty when none does.
QString MessageWith(const QStringList& Messages, const QString& Text)
{
    const QStringList found = Messages.filter(Text);
    return found.isEmpty() ? QString() : found.first();
}

// The messages the front window shows until none is left, each closed.
TScript ReadMessages(TJourney& J, QStringList& Into)
{
    for (;;) {
        auto settled = J.Pause(300);
        co_await settled;
        QWidget* box = QApplication::activeModalWidget();
        const QString text = TJourney::MessageText(box);
        if (text.isEmpty())
            co_return;
        Into << text;
        J.Key(box, Qt::Key_Return);
        auto closed =
            J.UntilTrue(QStringLiteral("the box to close"), [box = QPointer<QWidget>(box)] { return !box || !box->isVisible(); });
        co_await closed;
    }
}

// The saved selections the load dialog lists, read, and the dialog left.
TScript ListSaved(TJourney& J, QStringList& Rows)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Parcely"),
                  QStringLiteral("Nahrání uloženého výběru parcel ...")});
    auto dialog = J.Window(QStringLiteral("Nahrání uložených výběrů  parcel"));
    QWidget* d = co_await dialog;
    Rows = journey::Cells(d);
    J.Click(d, QStringLiteral("Návrat"));
    auto gone = J.Gone(QStringLiteral("Nahrání uložených výběrů  parcel"));
    co_await gone;
}

// The selection saved (SaveSaid gets what was said), the saved ones listed
// (Rows), the selection exported to Path (ExportSaid).
TScript SaveListAndExport(TJourney& J, QString Path, QStringList& SaveSaid, QStringList& Rows, QStringList& ExportSaid)
{
    auto saved = SaveTheSelection(J, cSaved);
    co_await saved;
    auto read = ReadMessages(J, SaveSaid);
    co_await read;
    auto listed = ListSaved(J, Rows);
    co_await listed;
    auto started = StartTheExport(J, Path);
    co_await started;
    auto ended = UntilTheRunEnds(J, ExportSaid);
    co_await ended;
}

// The data folder on a small disk; once the area is in and selected, the
// disk is filled to its last byte by somebody else's file: the selection
// is saved and exported onto it; the file deleted, both again.
TEST(ParcelOfficeJourney, DISABLED_TheSelectionSavedAndExportedOntoAFullDisk)
{
    TJourney j;
    const QString disk = journey::DataOnASmallDisk(j, QStringLiteral("size=512m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted";
    j.ExpectInLog(QStringLiteral("disk je plný"));
    const QString out = disk + QStringLiteral("/vystup");
    ASSERT_TRUE(QDir().mkpath(out));
    const QString path = out + u'/' + cExport + QStringLiteral(".nx3");
    TFullSeen seen;
    QString counts, counted, limitSaid, selected;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto area = LogInToTheArea(J, counts, counted, limitSaid, selected);
        co_await area;
        seen.Filled = journey::FillDiskToTheLastByte(disk);
        auto full = SaveListAndExport(J, path, seen.SavedFull, seen.RowsFull, seen.ExportFull);
        co_await full;
        seen.ExportedFull = ExportedParcels(out);

        // The user makes room: the other file goes.
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto again = SaveListAndExport(J, path, seen.SavedAgain, seen.RowsAgain, seen.ExportAgain);
        co_await again;
        seen.ExportedAgain = ExportedParcels(out);

        // The disk full again, the same file exported over: the one there
        // stays as it was.
        journey::FillDiskToTheLastByte(disk);
        auto over = StartTheExport(J, path);
        co_await over;
        auto endedOver = UntilTheRunEnds(J, seen.OverFull);
        co_await endedOver;
        seen.ExportedOverFull = ExportedParcels(out);
        seen.IntegrityOverFull = karbo::test::StoreFileIntegrity(out);
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto last = StartTheExport(J, path);
        co_await last;
        auto endedLast = UntilTheRunEnds(J, seen.Last);
        co_await endedLast;
        seen.ExportedLast = ExportedParcels(out);
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(seen.Filled);
    EXPECT_TRUE(QString(selected).remove(u' ').contains(QString::number(cSelectionLimit))) << selected.toStdString();
    const QString savedFull = seen.SavedFull.join(QStringLiteral(" | "));
    EXPECT_TRUE(savedFull.contains(QStringLiteral("Výběr nelze uložit"))) << savedFull.toStdString();
    EXPECT_TRUE(savedFull.contains(QStringLiteral("disk je plný"))) << savedFull.toStdString();
    EXPECT_FALSE(seen.RowsFull.contains(cSaved)) << seen.RowsFull.join(u'|').toStdString();
    const QString exportFull = seen.ExportFull.join(QStringLiteral(" | "));
    EXPECT_TRUE(MessageWith(seen.ExportFull, QStringLiteral("Nepodařilo se otevřít soubor"))
                    .contains(QStringLiteral("disk je plný")))
        << exportFull.left(2000).toStdString();
    EXPECT_LE(seen.ExportFull.size(), 3) << exportFull.left(2000).toStdString();
    EXPECT_LE(seen.ExportedFull, 0);
    EXPECT_TRUE(seen.SavedAgain.isEmpty()) << seen.SavedAgain.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(seen.RowsAgain.contains(cSaved) && seen.RowsAgain.contains(QString::number(cSelectionLimit)))
        << seen.RowsAgain.join(u'|').toStdString();
    EXPECT_TRUE(seen.ExportAgain.isEmpty()) << seen.ExportAgain.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.ExportedAgain, cSelectionLimit);
    const QString overFull = seen.OverFull.join(QStringLiteral(" | "));
    const QString overSaid = MessageWith(seen.OverFull, QStringLiteral("nepodařilo uložit do grafického souboru"));
    EXPECT_TRUE(overSaid.contains(QStringLiteral("disk je plný"))) << overFull.left(2000).toStdString();
    EXPECT_TRUE(overSaid.contains(QStringLiteral("Soubor zůstal beze změny"))) << overFull.left(2000).toStdString();
    EXPECT_LE(seen.OverFull.size(), 3) << overFull.left(2000).toStdString();
    EXPECT_EQ(seen.ExportedOverFull, cSelectionLimit);
    EXPECT_EQ(seen.IntegrityOverFull, QStringLiteral("ok"));
    EXPECT_TRUE(seen.Last.isEmpty()) << seen.Last.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.ExportedLast, cSelectionLimit);
}

TEST(ParcelOfficeJourney, TheSelectionSavedAndExportedOntoAFullDiskIsSaidKeepsNothingHalfAndWithRoomIsWhole)
{
    journey::RunOnASmallDisk(cFullDiskTest);
}

// The export folder beside the installation of Folder.
QString ExportFolder(const QString& Folder)
{
    return Folder + QStringLiteral("/vystup");
}

// The parcels linked with their graphics in the parcel store of Folder.
int LinkedParcels(const QString& Store)
{
    return Count(Store, QStringLiteral("SELECT count(*) FROM \"PAR\" WHERE \"ID_ENT\" > 0"));
}

int LabelledParcels(const QString& Store)
{
    return Count(Store, QStringLiteral("SELECT count(*) FROM \"Plot_Lst\""));
}

// The folder under Data whose store holds the cadastre's parcel table.
QString ParcelStore(const QString& Data)
{
    QDirIterator it(Data, {EngineStoreFileName}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = QFileInfo(it.next()).absolutePath();
        if (Count(folder, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'PAR'")) == 1)
            return folder;
    }
    return QString();
}

// "Umístění definičního bodu parcely ...", its question answered Yes.
TScript StartTheDefinitionPoints(TJourney& J)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Parcely"),
                  QStringLiteral("Umístění definičního bodu parcely ...")});
    auto asked = J.Message(QStringLiteral("Výpočet umístění definičního bodu parcely"));
    QWidget* q = co_await asked;
    J.Click(q, QStringLiteral("Ano"));
}


// ---- a full disk under the long commands that write the parcel store

const char* const cFullLinkTest = "ParcelOfficeJourney.DISABLED_TheLongParcelCommandsOntoAFullDisk";

struct TLongSeen
{
    QStringList LinkFull, PointsFull, PointsAgain;
    QString LinkAgain;
    int LinkedFull = -2, LinkedAgain = -2, LabelledFull = -2, LabelledAgain = -2;
    QString IntegrityFull;
    bool Filled = false;
};

// The data folder on a small disk, filled to its last byte once the area is
// in: the graphics linked, then the definition points placed; each again
// once the other file is deleted.
TEST(ParcelOfficeJourney, DISABLED_TheLongParcelCommandsOntoAFullDisk)
{
    TJourney j;
    const QString disk = journey::DataOnASmallDisk(j, QStringLiteral("size=512m,mode=0700"));
    ASSERT_FALSE(disk.isEmpty()) << "the small disk could not be mounted";
    j.ExpectInLog(QStringLiteral("disk je plný"));
    TLongSeen seen;
    QString counts, counted, limitSaid, selected;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto area = LogInToTheArea(J, counts, counted, limitSaid, selected, false);
        co_await area;
        const QString store = ParcelStore(disk + QStringLiteral("/data"));
        seen.Filled = journey::FillDiskToTheLastByte(disk);
        auto link = journey::StartTheLink(J);
        co_await link;
        auto linkEnded = UntilTheRunEnds(J, seen.LinkFull);
        co_await linkEnded;
        seen.LinkedFull = LinkedParcels(store);
        seen.IntegrityFull = karbo::test::StoreFileIntegrity(store);
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto linked = journey::LinkTheGraphics(J, seen.LinkAgain, cLongRunMs);
        co_await linked;
        seen.LinkedAgain = LinkedParcels(store);

        journey::FillDiskToTheLastByte(disk);
        auto points = StartTheDefinitionPoints(J);
        co_await points;
        auto pointsEnded = UntilTheRunEnds(J, seen.PointsFull);
        co_await pointsEnded;
        seen.LabelledFull = LabelledParcels(store);
        QFile::remove(disk + QStringLiteral("/zaloha-fotografii.bin"));
        auto again = StartTheDefinitionPoints(J);
        co_await again;
        auto againEnded = UntilTheRunEnds(J, seen.PointsAgain);
        co_await againEnded;
        seen.LabelledAgain = LabelledParcels(store);
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(seen.Filled);
    const QString linkFull = seen.LinkFull.join(QStringLiteral(" | "));
    const QString linkSaid = MessageWith(seen.LinkFull, QStringLiteral("se nepodařilo zapsat"));
    EXPECT_TRUE(linkSaid.contains(QStringLiteral("disk je plný"))) << linkFull.left(2000).toStdString();
    EXPECT_TRUE(linkSaid.contains(QStringLiteral("Propojení parcel zůstalo"))) << linkFull.left(2000).toStdString();
    EXPECT_LE(seen.LinkFull.size(), 3) << linkFull.left(2000).toStdString();
    EXPECT_EQ(seen.LinkedFull, 0);
    EXPECT_EQ(seen.IntegrityFull, QStringLiteral("ok"));
    EXPECT_TRUE(seen.LinkAgain.contains(QString::number(cParcels))) << seen.LinkAgain.toStdString();
    EXPECT_EQ(seen.LinkedAgain, cParcels);
    const QString pointsFull = seen.PointsFull.join(QStringLiteral(" | "));
    const QString pointsSaid = MessageWith(seen.PointsFull, QStringLiteral("se nepodařilo zapsat"));
    EXPECT_TRUE(pointsSaid.contains(QStringLiteral("disk je plný"))) << pointsFull.left(2000).toStdString();
    EXPECT_TRUE(pointsSaid.contains(QStringLiteral("Definiční body parcel zůstaly"))) << pointsFull.left(2000).toStdString();
    EXPECT_LE(seen.PointsFull.size(), 3) << pointsFull.left(2000).toStdString();
    EXPECT_EQ(seen.LabelledFull, cParcels);
    EXPECT_TRUE(seen.PointsAgain.isEmpty()) << seen.PointsAgain.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen.LabelledAgain, cParcels);
}

TEST(ParcelOfficeJourney, TheLongParcelCommandsOntoAFullDiskSayItKeepTheStoreAndWithRoomEndWhole)
{
    journey::RunOnASmallDisk(cFullLinkTest);
}

// ---- the land register's load leaves a damaged table

// One table of the parcel database as a damaged load leaves it: another
// kind of table under its name, cut short, or its texts in another
// encoding.
struct TDamage
{
    const char* Name;
    // Makes the damage in the parcel database, after the good tables are
    // written (Store the folder of its store file).
    std::function<void(const QString& Database, const QString& Store)> Make;
    // Whether the parcel list opens.
    bool Listed;
    // What a message after the list, the link and the placing of the
    // definition points holds (each part between "|"); empty where none
    // is shown.
    QString ListSaid, LinkSaid, PointsSaid;
    // The parcel numbers left after the placing; -1 where it was done anew.
    int Labels;
};

void PrintTo(const TDamage& D, std::ostream* Os)
{
    *Os << D.Name;
}

// The parcel tables of the small area, and the cadastre's parcel table.
void WriteSmallArea(const QString& Database)
{
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    WriteParObj(Database);
    WriteParPile(ida->GetSession(cadtables::AreaSession), Database);
    WriteParList(*ida, ida->GetDefaultSession(), Database);
    journey::WriteSmallParTable(Database);
}

// Table replaced by a table of the owners' block under its name.
void OwnersUnder(const QString& Database, const QString& Table)
{
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    ASSERT_TRUE(ida->TableDelete(ida->GetDefaultSession(), Database, Table));
    cadastre_fixture::TCadastreBuilder b;
    b.Ida = std::dynamic_pointer_cast<TidaManager>(ida);
    b.StoreSession = b.Ida->GetDefaultSession();
    b.StoreDb = Database;
    b.CreateBlock(btOPSUB, {}, TVersion::Make(5, 5), Table);
}

const QString cLinkKept = QStringLiteral("Propojení parcel zůstalo takové, jaké bylo před spuštěním.");
const QString cPointsKept = QStringLiteral("Definiční body parcel zůstaly takové, jaké byly před spuštěním.");
// The small area's parcel numbers: parcel 14 in two parts has one.
constexpr int cSmallLabels = 4;

const TDamage cDamages[] = {
    {"OwnersUnderTheParcelTable", [](const QString& D, const QString&) { OwnersUnder(D, QStringLiteral("PAR")); },
     false, QStringLiteral("neodpovídá počtu položek"), cLinkKept, cPointsKept, cSmallLabels},
    {"OwnersUnderTheParcelGraphics",
     [](const QString& D, const QString&) { OwnersUnder(D, TLayerPar::ObjTableName); }, true, QString(),
     QStringLiteral("nesouhlasí typ tabulky|") + cLinkKept, QStringLiteral("nesouhlasí typ tabulky|") + cPointsKept,
     cSmallLabels},
    {"OwnersUnderTheParcelPile", [](const QString& D, const QString&) { OwnersUnder(D, TLayerPar::PileTableName); },
     true, QString(), QStringLiteral("Zapsán odkaz na grafický popis parcel: 4"), QString(), -1},
    {"OwnersUnderTheParcelNumbers", [](const QString& D, const QString&) { OwnersUnder(D, PlotLstTableName); }, true,
     QString(), QStringLiteral("Zapsán odkaz na grafický popis parcel: 4"),
     QStringLiteral("Nepodařilo se otevřít soubor definičních bodů"), 0},
    {"TextsInAnotherEncoding",
     [](const QString&, const QString& Store) {
         // The kind of the parcels in the code page of the old exchange
         // files, not in UTF-8: none of them is a parcel of the land
         // register's kind any more.
         karbo::test::StoreFileExec(Store, QStringLiteral("UPDATE \"PAR\" SET \"PAR_TYPE\" = CAST(X'50cc8a9e4e' AS TEXT)"));
     },
     true, QString(), QStringLiteral("Zapsán odkaz na grafický popis parcel: 0"),
     QStringLiteral("K parcele nenalezeno ID ISKN: (11) 12/3"), -1},
};

class DamagedParcelTable : public testing::TestWithParam<TDamage>
{
};

// The user logs in, lists the parcels and links their graphics: a damaged
// table is refused with a message that names it, nothing else breaks.
TEST_P(DamagedParcelTable, IsRefusedClearlyAndTheProgramGoesOn)
{
    const TDamage& damage = GetParam();
    TJourney j;
    j.ReadsItsOwnLog();
    const QString data = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath() + QStringLiteral("/data");
    QStringList seen, listSaid, linkSaid, pointsSaid;
    bool listShown = false;
    bool linkOffered = false;
    bool listOffered = false;
    bool pointsOffered = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loginDlg = journey::UntilTheFirstLoginDialog(J);
        co_await loginDlg;
        const QString database = Map->GetAsc()->GetDbProxy(ltPar);
        WriteSmallArea(database);
        damage.Make(database, ParcelStore(data));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        seen << J.LoginMessages;
        auto layer = J.UntilTrue(QStringLiteral("the parcel layer"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetPar();
        });
        co_await layer;
        auto settled = J.Pause(500);
        co_await settled;
        auto early = ReadMessages(J, seen);
        co_await early;
        const QStringList list{QStringLiteral("Nástroje"), QStringLiteral("Parcely"), QStringLiteral("Seznam parcel...")};
        QAction* listItem = TJourney::MenuItem(list);
        listOffered = listItem && listItem->isVisible() && listItem->isEnabled();
        if (listOffered) {
            J.ChooseMenu(list);
            auto answered = J.Until(QStringLiteral("the list or a message"), []() -> QWidget* {
                if (QWidget* w = TJourney::ShownWindow(TLayerPar::ParBrowserCaption))
                    return w;
                QWidget* box = QApplication::activeModalWidget();
                return TJourney::MessageText(box).isEmpty() ? nullptr : box;
            });
            QWidget* w = co_await answered;
            if (TJourney::MessageText(w).isEmpty()) {
                listShown = true;
                J.Key(w, Qt::Key_Escape);
                auto gone = J.Gone(TLayerPar::ParBrowserCaption);
                co_await gone;
            }
            auto read = ReadMessages(J, listSaid);
            co_await read;
        }
        const QStringList link{QStringLiteral("Nástroje"), QStringLiteral("Parcely"),
                               QStringLiteral("Propojení hranic parcel s informačními daty ...")};
        QAction* linkItem = TJourney::MenuItem(link);
        linkOffered = linkItem && linkItem->isVisible() && linkItem->isEnabled();
        if (linkOffered) {
            J.ChooseMenu(link);
            auto asked = J.Message(QString());
            QWidget* q = co_await asked;
            if (TJourney::MessageText(q).contains(QStringLiteral("Proběhne dohledání a propojení")))
                J.Click(q, QStringLiteral("Ano"));
            else {
                linkSaid << TJourney::MessageText(q);
                J.Key(q, Qt::Key_Return);
            }
            auto ran = UntilTheRunEnds(J, linkSaid);
            co_await ran;
        }
        const QStringList points{QStringLiteral("Nástroje"), QStringLiteral("Parcely"),
                                 QStringLiteral("Umístění definičního bodu parcely ...")};
        QAction* pointsItem = TJourney::MenuItem(points);
        pointsOffered = pointsItem && pointsItem->isVisible() && pointsItem->isEnabled();
        if (pointsOffered) {
            auto started = StartTheDefinitionPoints(J);
            co_await started;
            auto ran = UntilTheRunEnds(J, pointsSaid);
            co_await ran;
        }
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    // A damaged table is said where the user meets it, and the store keeps
    // what it held.
    EXPECT_TRUE(listOffered && linkOffered && pointsOffered);
    EXPECT_EQ(listShown, damage.Listed);
    const auto said = [](const QStringList& Messages, const QString& Text) {
        if (Text.isEmpty())
            return Messages.isEmpty();
        for (const QString& m : Messages)
            if (std::ranges::all_of(Text.split(u'|'), [&m](const QString& Part) { return m.contains(Part); }))
                return true;
        return false;
    };
    EXPECT_TRUE(said(listSaid, damage.ListSaid)) << listSaid.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said(linkSaid, damage.LinkSaid)) << linkSaid.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said(pointsSaid, damage.PointsSaid)) << pointsSaid.join(QStringLiteral(" | ")).toStdString();
    const QString store = ParcelStore(data);
    EXPECT_EQ(karbo::test::StoreFileIntegrity(store), QStringLiteral("ok"));
    if (damage.Labels >= 0) {
        EXPECT_EQ(LabelledParcels(store), damage.Labels);
    }
    // The log holds what the screen said, nothing besides.
    for (const QString& line : j.LogProblems())
        EXPECT_TRUE(line.contains(QStringLiteral("ERR")) &&
                    (line.contains(damage.ListSaid.isEmpty() ? QStringLiteral("\x01") : damage.ListSaid) ||
                     line.contains(QStringLiteral("ExecQuery")) || line.contains(QStringLiteral("Error in ReadRecords")) ||
                     line.contains(QStringLiteral("se nepodařilo")) || line.contains(QStringLiteral("Chyba při nulování")) ||
                     line.contains(QStringLiteral("Nepodařilo se otevřít"))))
            << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ParcelOfficeJourney, DamagedParcelTable, testing::ValuesIn(cDamages),
                         [](const testing::TestParamInfo<TDamage>& Info) { return std::string(Info.param.Name); });

// ---- the program killed in the middle of a long command

const char* const cFolderVariable = "KARBO_JOURNEY_KILLED_PARCELS_FOLDER";
const char* const cCommandVariable = "KARBO_JOURNEY_KILLED_PARCELS_COMMAND";
const char* const cKilledTest = "ParcelOfficeJourney.DISABLED_TheProgramKilledInTheMiddleOfAParcelCommand";

struct TKilledCommand
{
    const char* Name;
    // The caption of its run's progress.
    QString RunCaption;
    // Whether the graphics are linked and every parcel selected first.
    bool Prepared;
};

void PrintTo(const TKilledCommand& C, std::ostream* Os)
{
    *Os << C.Name;
}

const TKilledCommand cKilledCommands[] = {
    {"Link", QStringLiteral("Hledání grafického popisu parcel"), false},
    {"DefinitionPoints", QStringLiteral("Umístění definičního bodu parcel"), true},
    {"Export", cExportTitle, true},
};

const TKilledCommand* KilledCommandNamed(const QString& Name)
{
    for (const TKilledCommand& c : cKilledCommands)
        if (Name == QLatin1String(c.Name))
            return &c;
    return nullptr;
}

TScript StartKilledCommand(TJourney& J, const TKilledCommand& C, const QString& Folder)
{
    const QString name = QLatin1String(C.Name);
    if (name == QLatin1String("Link")) {
        auto s = journey::StartTheLink(J);
        co_await s;
    } else if (name == QLatin1String("DefinitionPoints")) {
        auto s = StartTheDefinitionPoints(J);
        co_await s;
    } else {
        auto s = StartTheExport(J, ExportFolder(Folder) + u'/' + cExport + QStringLiteral(".nx3"));
        co_await s;
    }
}

// The killed program: the area loaded, the first login, the graphics
// linked and every parcel selected and saved (for the commands that take
// them), the command started; in the middle of its run the program holds
// still until the journey kills it.
TEST(ParcelOfficeJourney, DISABLED_TheProgramKilledInTheMiddleOfAParcelCommand)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    const TKilledCommand* command = KilledCommandNamed(qEnvironmentVariable(cCommandVariable));
    ASSERT_TRUE(command);
    TJourney j;
    QFile::remove(j.File(QStringLiteral("karbolinex.asc")));
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/karbolinex.asc"), j.File(QStringLiteral("karbolinex.asc"))));
    qputenv("XDG_RUNTIME_DIR", (folder + QStringLiteral("/run")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("/config"));
    ASSERT_TRUE(QDir().mkpath(ExportFolder(folder)));
    j.Run([&](TJourney& J) -> TScript {
        QString counts, counted, limitSaid, selected;
        auto area = LogInToTheArea(J, counts, counted, limitSaid, selected, command->Prepared);
        co_await area;
        if (command->Prepared) {
            auto saved = SaveTheSelection(J, cSaved);
            co_await saved;
        }
        // The program stores what the login attached (the application's
        // file) shortly after; a kill before that asks for it again at the
        // next start (noted, not this journey's fault to strike).
        auto stored = J.Pause(1500);
        co_await stored;
        journey::MarkReached(folder, QStringLiteral("filled"));
        auto started = StartKilledCommand(J, *command, folder);
        co_await started;
        auto struck = journey::HoldInTheMiddle(J, folder, command->RunCaption, 0.2, QStringLiteral("running"), 60000);
        co_await struck;
    });
    ADD_FAILURE() << "the program was not killed";
}

class KilledParcelCommand : public testing::TestWithParam<TKilledCommand>
{
};

TEST_P(KilledParcelCommand, KilledInTheMiddleItLeavesTheStoreWholeAndTheNextStartRunsItAgain)
{
    const TKilledCommand& command = GetParam();
    const QString name = QLatin1String(command.Name);
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    // The killed program is told its command by its environment.
    qputenv(cCommandVariable, QByteArray(command.Name));
    QByteArray output;
    const bool running =
        journey::KillSecondProgramAt(cFolderVariable, folder, cKilledTest, QStringLiteral("running"), output);
    qunsetenv(cCommandVariable);
    ASSERT_TRUE(running) << "the program never got to the middle of its command:\n" << output.toStdString();
    ASSERT_FALSE(journey::WasReached(folder, QStringLiteral("ended"))) << output.toStdString();

    // As the killed program left them, before anything else opens them.
    const QString store = ParcelStore(folder + QStringLiteral("/data"));
    EXPECT_EQ(karbo::test::StoreFileIntegrity(store), QStringLiteral("ok")) << store.toStdString();
    const int linkedLeft = LinkedParcels(store);
    if (name == QLatin1String("Link")) {
        EXPECT_EQ(linkedLeft, 0);
    } else {
        EXPECT_EQ(linkedLeft, cParcels);
    }
    EXPECT_EQ(LabelledParcels(store), cParcels);
    const int exportedLeft = ExportedParcels(ExportFolder(folder));
    EXPECT_TRUE(exportedLeft == -1) << exportedLeft;

    QStringList loginMessages, runMessages, savedRow;
    QString backSaid;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        loginMessages = J.LoginMessages;
        auto cadastre = journey::UntilTheCadastre(J);
        co_await cadastre;
        if (command.Prepared) {
            auto back = BringTheSelectionBack(J, savedRow, backSaid);
            co_await back;
        }
        auto started = StartKilledCommand(J, command, folder);
        co_await started;
        auto ended = UntilTheRunEnds(J, runMessages);
        co_await ended;
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loginMessages.isEmpty()) << loginMessages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(karbo::test::StoreFileIntegrity(store), QStringLiteral("ok"));
    EXPECT_EQ(LinkedParcels(store), cParcels);
    EXPECT_EQ(LabelledParcels(store), cParcels);
    if (command.Prepared) {
        EXPECT_TRUE(backSaid.contains(QString::number(cSelectionLimit))) << backSaid.toStdString();
    }
    if (name == QLatin1String("Link")) {
        ASSERT_EQ(runMessages.size(), 1) << runMessages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(runMessages[0].contains(QString::number(cParcels))) << runMessages[0].toStdString();
    } else {
        EXPECT_TRUE(runMessages.isEmpty()) << runMessages.join(QStringLiteral(" | ")).toStdString();
    }
    if (name == QLatin1String("Export")) {
        EXPECT_EQ(ExportedParcels(ExportFolder(folder)), cSelectionLimit);
    }
}

INSTANTIATE_TEST_SUITE_P(ParcelOfficeJourney, KilledParcelCommand, testing::ValuesIn(cKilledCommands),
                         [](const testing::TestParamInfo<TKilledCommand>& Info) { return std::string(Info.param.Name); });

} // namespace parcelofficejourney
