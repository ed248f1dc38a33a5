// A road-safety analyst prints the accident statistics of the Zefu variant
// on a fresh installation (set up with "/setup zefu=true"): the first login
// creates the accident file; the police accidents that an import would have
// brought are already in its accident table; "Seznamy → Statistika" offers
// the five kinds, the localities and the clearing; the analyst picks "mimo
// obec", then "základní → základní sestava", and the preview shows the
// basic statistic of the file's accidents outside municipalities; the
// remembered results are cleared from the same menu and the next report
// computes them again; the end through "Systém → Konec".
#include "journeys/Journey.h"

#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/FastReportDlg.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace accidentstatisticsjourney {

using journey::TJourney;
using journey::TScript;

QString u(const char* S) { return QString::fromUtf8(S); }

struct TSeen
{
    QStringList LoginMessages;
    QStringList StatItems;
    QString ViewerTitle;
    QStringList ReportRows;
    bool TableBeforeClear = false;
    bool TableAfterClear = true;
    bool TableAfterSecondReport = false;
    QStringList SecondReportRows;
};

bool StatTableExists()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    return layer && ida &&
           ida->TableExists(ida->GetDefaultSession(), layer->WorkDatabaseName(),
                            QStringLiteral("_StatZak_") + layer->WorkTableName());
}

// The accidents of the work file: two outside municipalities (one killed),
// one in a municipality.
bool WriteAccidents()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return false;
    TIdaError error;
    const IDbFilePtr file = TDaradDbFile::Open(layer->WorkDatabaseName(), layer->WorkTableName(),
                                               layer->WorkTableName() + cNehPolSuffix, layer->WorkPassword(),
                                               tNehodaPolDef::Fields(), tNehodaPolDef::Indices(),
                                               tNehodaPolDef::Wizards(), cNehodaPolVersion, cNehodaPolRecordSize, true,
                                               error);
    if (!file)
        return false;
    const IidaDataSourcePtr source = file->GetDataSource();
    struct TMade
    {
        const char* Id;
        int16_t Lokalita;
        int16_t Usmrceno;
        int16_t HlavniPriciny;
    };
    for (const TMade& m : {TMade{"B1", 2, 1, 201}, TMade{"B2", 2, 0, 401}, TMade{"B3", 1, 0, 201}}) {
        TNehodaPolRec n;
        n.Idt = TGrfIdt::Make(1, 10, 0, int32_t(m.Id[1] - '0'));
        n.Id = QString::fromLatin1(m.Id);
        n.Lokalita = m.Lokalita;
        n.Usmrceno = m.Usmrceno;
        n.HlavniPriciny = m.HlavniPriciny;
        n.Cas = EncodeDateTime(2024, 5, 3, 14, 20, 0, 0);
        TidaRecordBuffer row(source);
        if (!WriteRow(source->GetFieldList(), n, row.Data()) || !file->Write(row.Data()))
            return false;
    }
    file->Close();
    return true;
}

// Opens the report from "Seznamy → Statistika → základní → základní
// sestava" and reads what its preview shows, then closes it.
TScript ShowBasicReport(TJourney& J, QStringList& Rows, QString* Title)
{
    J.ChooseMenu({u("Seznamy"), u("Statistika"), u("základní"), u("základní sestava")});
    auto shown = J.Window(u("Náhled sestavy"));
    QWidget* viewer = co_await shown;
    auto drawn = J.Pause(200);
    co_await drawn;
    if (Title)
        *Title = viewer->windowTitle();
    if (auto* v = qobject_cast<TFastReportViewer*>(viewer))
        for (const auto& page : v->Report()->TextPages())
            for (const QStringList& row : page)
                Rows << row.join(u(" | "));
    J.Key(viewer, Qt::Key_Escape);
    auto gone = J.Gone(u("Náhled sestavy"));
    co_await gone;
}

TScript Statistics(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    S.LoginMessages = J.LoginMessages;
    auto mapUp = J.UntilTrue(u("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapUp;
    auto written = J.UntilTrue(u("the accidents written"), [] { return WriteAccidents(); });
    co_await written;

    // The submenu and its items as the analyst sees them.
    for (const QString& item : {u("základní"), u("časová"), u("účastník"), u("situace"), u("křižovatky, úseky"),
                                u("v obci"), u("mimo obec"), u("pro celý okres"), u("vymazat zapamatované výsledky")})
        if (TJourney::MenuItem({u("Seznamy"), u("Statistika"), item}))
            S.StatItems << item;

    J.ChooseMenu({u("Seznamy"), u("Statistika"), u("mimo obec")});
    auto chosen = J.UntilTrue(u("the locality chosen"), [] {
        QAction* a = TJourney::MenuItem({u("Seznamy"), u("Statistika"), u("mimo obec")});
        return a && a->isChecked();
    });
    co_await chosen;
    auto first = ShowBasicReport(J, S.ReportRows, &S.ViewerTitle);
    co_await first;
    S.TableBeforeClear = StatTableExists();

    J.ChooseMenu({u("Seznamy"), u("Statistika"), u("vymazat zapamatované výsledky")});
    auto cleared = J.UntilTrue(u("the remembered results cleared"), [] { return !StatTableExists(); });
    co_await cleared;
    S.TableAfterClear = StatTableExists();
    auto second = ShowBasicReport(J, S.SecondReportRows, nullptr);
    co_await second;
    S.TableAfterSecondReport = StatTableExists();

    auto ended = journey::EndThroughTheMenu(J);
    co_await ended;
}

TEST(AccidentStatisticsJourney, TheBasicStatisticOfTheFilesAccidentsIsPrintedAndItsResultsCleared)
{
    TJourney j;
    // The administrator chooses the variant when he sets the server up.
    QByteArray name("karbolinex"), setup("/setup"), var("zefu=true");
    char* argv[] = {name.data(), setup.data(), var.data(), nullptr};
    ASSERT_EQ(MapProgramEntry(3, argv), 0);
    TSeen seen;
    const int code = j.Run([&](TJourney& J) { return Statistics(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.StatItems, (QStringList{u("základní"), u("časová"), u("účastník"), u("situace"),
                                           u("křižovatky, úseky"), u("v obci"), u("mimo obec"), u("pro celý okres"),
                                           u("vymazat zapamatované výsledky")}));
    const QString rows = seen.ReportRows.join(u(" / "));
    ASSERT_FALSE(seen.ReportRows.isEmpty());
    EXPECT_EQ(seen.ReportRows.first(), u("Dopravní karbolinex mimo obec, základní přehledy ")) << rows.toStdString();
    // Outside municipalities: two accidents, one for speed with a person
    // killed, one for priority; the severity of the causes' group is
    // (1000 × 1) / 2.
    EXPECT_TRUE(seen.ReportRows.contains(u("rychlost | 1 | 50,00 | 1 | 0 | 0 | 0,000 | 1000,0 | 2,00")))
        << rows.toStdString();
    EXPECT_TRUE(seen.ReportRows.contains(u("přednost | 1 | 50,00 | 0 | 0 | 0 | 0,000 | 0,0 | 0,00")))
        << rows.toStdString();
    EXPECT_EQ(seen.ReportRows.filter(u("c e l k e m | 2 | 100 | 1 | 0 | 0 | 0,000 | 500,0 | 1")).size(), 2)
        << rows.toStdString();
    EXPECT_TRUE(seen.TableBeforeClear);
    EXPECT_FALSE(seen.TableAfterClear);
    EXPECT_TRUE(seen.TableAfterSecondReport);
    // The same report again, but for the time of printing in the page footer.
    ASSERT_EQ(seen.SecondReportRows.size(), seen.ReportRows.size());
    EXPECT_EQ(seen.SecondReportRows.mid(0, seen.ReportRows.size() - 1), seen.ReportRows.mid(0, seen.ReportRows.size() - 1));
    EXPECT_TRUE(seen.ReportRows.last().endsWith(u(" | Str. 1"))) << seen.ReportRows.last().toStdString();
}

} // namespace accidentstatisticsjourney
