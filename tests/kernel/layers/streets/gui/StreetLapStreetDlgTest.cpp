// The sections of one street offscreen: the temporary in-memory table of
// the street's sections made for the run, shown under the street's caption
// without the "Select" column, marks written into the user's selection, and
// the table dropped after a normal close, after an exception and when it
// cannot be filled.
#include "StreetLapWorld.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"

#include <QAction>
#include <QPushButton>
#include <QRegularExpression>

namespace streetlapstreetdlgtest {

namespace {

class StreetLapStreetDlgTest : public StreetLapWorld
{
protected:
    // The temporary tables of one street's sections in the database.
    QStringList LapTables()
    {
        QStringList tables;
        World->Ida->TableList(Session, StnDb, tables);
        return tables.filter(QRegularExpression(QStringLiteral("^<_LAPSTREET\\d{4}>$")));
    }
};

} // namespace

TEST_F(StreetLapStreetDlgTest, ShowsTheStreetsSectionsOverATableOfTheRun)
{
    Preselect({102});
    QString table;
    karbo::test::WhileModal<TStreetLapStreetDlg>([&](TStreetLapStreetDlg& f) {
        f.resize(900, 900);
        QApplication::processEvents();
        table = f.LapTableName();
        EXPECT_EQ(LapTables(), QStringList{table});
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Seznam uličních úseků ulice: Třetí"));
        EXPECT_EQ(f.CfgSection(), QStringLiteral("Browser\\StreetLap-Street"));
        const TWizardFields& wizards = f.IdaBrowser->Wizards();
        EXPECT_EQ(wizards.size(), 48);
        EXPECT_FALSE(std::any_of(wizards.begin(), wizards.end(),
                                 [](const TWizardField& w) { return w.Name == QStringLiteral("Select"); }));
        EXPECT_EQ(f.IdaBrowser->DataSource()->GetRecordCount(), 50);
        EXPECT_EQ(RowLaps(f).first(), 101);
        EXPECT_FALSE(f.SelectAllMnu->isVisible());
        EXPECT_FALSE(f.InvertAllMnu->isVisible());
        EXPECT_FALSE(f.DeselectAllMnu->isVisible());
        EXPECT_EQ(f.IdaBrowser->contextMenuPolicy(), Qt::NoContextMenu);
        // The marks are the user's normal selection of sections.
        EXPECT_EQ(CheckedRows(f), (QList<int>{102}));
        ClickBox(f, 104, true);
        EXPECT_EQ(CheckedRows(f), (QList<int>{102, 104}));
        f.SelectBtn->trigger();
        EXPECT_EQ(RowLaps(f), (QList<int>{102, 104}));
        f.SelectBtn->trigger();
        EXPECT_EQ(f.IdaBrowser->DataSource()->GetRecordCount(), 50);
    });
    TStreetLapStreetDlg::Execute(3);
    EXPECT_TRUE(table.startsWith(QStringLiteral("<_LAPSTREET")));
    EXPECT_EQ(Selected(), (QList<int>{102, 104}));
    EXPECT_EQ(LapTables(), QStringList());
    EXPECT_EQ(Texts(), QStringList());
}

TEST_F(StreetLapStreetDlgTest, SelectReturnsTheChosenSectionAndDropsTheTable)
{
    TStreetLapRec rec;
    rec.StreetLap = TStreetLap{120, 121};
    Answer<TStreetLapStreetDlg>([&](TStreetLapStreetDlg& f) {
        EXPECT_EQ(LapTables().size(), 1);
        EXPECT_EQ(RowLap(f, f.IdaBrowser->FocusedNode()), 120);
        f.OkBtn->click();
    });
    EXPECT_TRUE(TStreetLapStreetDlg::Select(3, rec));
    EXPECT_EQ(rec.StreetLap, (TStreetLap{120, 121}));
    EXPECT_EQ(rec.StreetNumber, 3);
    EXPECT_EQ(rec.Idt, TGrfIdt::Make(2, 30, 4, 120));
    EXPECT_EQ(LapTables(), QStringList());
}

TEST_F(StreetLapStreetDlgTest, AnExceptionInTheRunDropsTheTable)
{
    TStreetLapRec rec;
    TAplikRes::ExecDialog = [&](QDialog&) -> int {
        ++Runs;
        EXPECT_EQ(LapTables().size(), 1);
        throw EMsg(QStringLiteral("Přerušeno"));
    };
    EXPECT_FALSE(TStreetLapStreetDlg::Select(3, rec));
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(LapTables(), QStringList());
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Přerušeno")});
}

TEST_F(StreetLapStreetDlgTest, ATableThatCannotBeFilledIsReportedAndDropped)
{
    // The layer's section table names a table the database lacks.
    Stn().Laps = TStreetLapFile::Attach(StnDb, QStringLiteral("StreetNet_Missing"));
    ASSERT_TRUE(Stn().Laps);
    TStreetLapRec rec;
    Answer<TStreetLapStreetDlg>([&](TStreetLapStreetDlg&) { ADD_FAILURE() << "the browser opened"; });
    EXPECT_FALSE(TStreetLapStreetDlg::Select(3, rec));
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Chyba vytvoření dočasné tabulky !")});
    EXPECT_EQ(LapTables(), QStringList());
}

} // namespace streetlapstreetdlgtest
