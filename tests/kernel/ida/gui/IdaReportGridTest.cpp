/*
 * Checks how a table becomes an HTML report: wizard settings and table fields give a list of
 * columns, a grid reads the records through those columns, and the report writes header, records
 * and totals. The fixture opens an empty accidents table for each test, and the test adds the
 * records it needs. Expected results are compared with the report's body, a list of strings in
 * which each opening row tag is an entry of its own, so counting those entries counts the rows.
 */
#include "kernel/ida/IdaFixture.h"
#include "kernel/ida/gui/IdaColumnLayout.h"
#include "kernel/ida/gui/IdaReportGrid.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/cfg/Progress.h"

namespace idareportgridtest {

namespace {

// The literals contain Czech letters and are read as UTF-8. Mind the parentheses: u("x") calls
// this function, while u"x" would be a UTF-16 literal.
QString u(const char* s) { return QString::fromUtf8(s); }

// Accidents with a text, a date, an amount, a count and a long note.
const TidaFields AccidentFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Place", "", idaUniString, 12, fmData, "Místo"),
    TidaField::Make("Day", "", idaDate, 0, fmData, "Den"),
    TidaField::Make("Damage", "", idaDouble, 0, fmData, ""),
    TidaField::Make("Hurt", "", idaInt32, 0, fmData, "Zranění"),
    TidaField::Make("Note", "", idaUniText, 0, fmData, "Poznámka"),
});

// Sets only what the tests vary. Position 0 asks for no particular place, so such a column keeps
// the order of the table.
TWizardField wizard(const char* Name, TAgregationType Agregation, TWizardVisible Visible = wvShow, int Position = 0)
{
    TWizardField w;
    w.Name = u(Name);
    w.Agregation = Agregation;
    w.Visible = Visible;
    w.Position = Position;
    return w;
}

class IdaReportGrid : public IdaFixture
{
protected:
    void SetUp() override
    {
        IdaFixture::SetUp();
        T = Mgr->TableOpen(u("test"), u("data"), u("Accidents"), QString(), AccidentFields,
                           MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)}),
                           TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(T) << Mgr->GetLastErrorText().toStdString();
    }
    void TearDown() override
    {
        T.reset();
        IdaFixture::TearDown();
    }
    // Day is a day number, for example 43500 for 4.2.2019. A failed assertion here leaves only
    // this helper, so the calling test goes on and fails later on its row counts.
    void add(int Id, const QString& Place, double Day, double Damage, int Hurt = 0, const QString& Note = {})
    {
        Rec r(T);
        T->SetValue(r.data(), u("Id"), Id);
        T->SetValue(r.data(), u("Place"), Place);
        T->SetValue(r.data(), u("Day"), Day);
        T->SetValue(r.data(), u("Damage"), Damage);
        T->SetValue(r.data(), u("Hurt"), Hurt);
        T->SetValue(r.data(), u("Note"), Note);
        ASSERT_TRUE(T->RecordAdd(r.data())) << T->GetLastErrorText().toStdString();
    }
    // Totals of Place (sum of a text), Day (earliest), Damage (interval),
    // Hurt (average); Id and Note are not shown.
    TWizardFields wizards() const
    {
        // The entries stand in the same order as the table's fields, and tests change them by
        // index: w[3] is Damage and w[4] is Hurt.
        return {wizard("Id", agList, wvHide), wizard("Place", agSum), wizard("Day", agMin),
                wizard("Damage", agInterval), wizard("Hurt", agAve), wizard("Note", agList, wvNever)};
    }
    // Finds the last closing row tag, goes back to the opening tag before it and joins the entries
    // between them. It returns whatever row comes last, so it gives the totals only when the
    // report has a totals row.
    QString totalsRow(const THtmlReport& Report)
    {
        const QStringList& b = Report.Body();
        const qsizetype end = b.lastIndexOf(u("</tr>"));
        return b.mid(b.lastIndexOf(u("<tr>"), end), end - b.lastIndexOf(u("<tr>"), end) + 1).join(QString());
    }
    IidaTablePtr T;
};

TEST_P(IdaReportGrid, DefaultColumnsFollowTheWizardsInDisplayOrder)
{
    TWizardFields w = wizards();
    w[3].Position = 1; // Damage first
    w[4].Width = 33;
    w[4].Alignment = waCenter;
    const QList<THtmlReportColumn> c = TidaReportGrid::ColumnsOf(*T, w);
    // Six fields less the hidden Id and the Note that is never shown leave four columns.
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0].Field.Name, u("Damage"));
    EXPECT_EQ(c[0].Caption, u("Damage")); // no caption: the name
    EXPECT_EQ(c[0].Alignment, waRightJustify);
    // No width is set for Damage, so this is the default for its type. Hurt below shows that a
    // width and an alignment given in the wizard win over the defaults.
    EXPECT_EQ(c[0].Width, 60);
    EXPECT_EQ(c[0].Wizard.Agregation, agInterval);
    EXPECT_EQ(c[1].Field.Name, u("Place"));
    EXPECT_EQ(c[1].Caption, u("Místo"));
    EXPECT_EQ(c[1].Alignment, waLeftJustify);
    EXPECT_EQ(c[1].Width, 120);
    EXPECT_EQ(c[2].Field.Name, u("Day"));
    EXPECT_EQ(c[2].Alignment, waLeftJustify);
    EXPECT_EQ(c[3].Field.Name, u("Hurt"));
    EXPECT_EQ(c[3].Alignment, waCenter);
    EXPECT_EQ(c[3].Width, 33);

    // Without wizards every field shows, in the table's order.
    const QList<THtmlReportColumn> all = TidaReportGrid::ColumnsOf(*T, {});
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[5].Field.Name, u("Note"));
    EXPECT_EQ(all[5].Alignment, waLeftJustify);
}

// Positions count from 1. Field 4 takes the first place, fields 2 and 3 both ask for the second
// and field 3 gets it. Field 2 then falls back among the unplaced ones in table order, which gives
// 4, 3, 0, 1, 2.
TEST(IdaColumnLayout, PositionsMoveColumnsAndTheLaterColumnWinsAPosition)
{
    TWizardFields w(5);
    w[4].Position = 1;
    w[2].Position = 2;
    w[3].Position = 2; // wins position 2 over field 2
    EXPECT_EQ(IdaColumnOrder(5, w), (QList<int>{4, 3, 0, 1, 2}));
    EXPECT_EQ(IdaColumnOrder(3, {}), (QList<int>{0, 1, 2}));
    // Text columns get 10 per character up to a limit: 19 characters give 190, but 25 give 200 and
    // not 250.
    EXPECT_EQ(IdaColumnWidth(TidaField::Make("S", "", idaAnsiString, 25, fmData, ""), nullptr), 200);
    EXPECT_EQ(IdaColumnWidth(TidaField::Make("S", "", idaAnsiString, 19, fmData, ""), nullptr), 190);
}

TEST_P(IdaReportGrid, OneRecordHasNoTotalsRowTwoHaveOne)
{
    add(1, u("Brno"), 44000, 10.5, 1);
    TidaReportGrid grid(T, TidaReportGrid::ColumnsOf(*T, wizards()), false);
    THtmlReport one(u("Jedna"));
    one.AddBrowserTable(grid, true);
    // Header and one record. A single record is its own total, so no totals row follows.
    EXPECT_EQ(one.Body().count(u("<tr>")), 2);
    EXPECT_EQ(one.Body()[2], u("<th nowrap>č.</th>"));
    EXPECT_EQ(one.Body()[3], u("<th width=\"120\" align=\"left\">Místo</th>"));
    EXPECT_TRUE(one.Body().contains(u("<td align=\"left\" valign=\"top\">Brno</td>")));
    EXPECT_TRUE(one.Body().contains(u("<td align=\"left\" valign=\"top\">") + DateToStr(44000) + u("</td>")));
    EXPECT_FALSE(one.Body().join(QString()).contains(u("Celkem")));

    add(2, u("Zlín"), 43000, 2, 3);
    THtmlReport two(u("Dvě"));
    // The same grid is used again after a record was added. It reads the table when the report is
    // written, not when it is constructed, so the new record appears: header, two records and
    // totals make 4 rows.
    two.AddBrowserTable(grid, true);
    EXPECT_EQ(two.Body().count(u("<tr>")), 4);
    EXPECT_TRUE(totalsRow(two).startsWith(u("<tr><th nowrap>Celkem</th>")));
}

TEST_P(IdaReportGrid, TotalsOverEngineRecords)
{
    // Far above the 32-bit integer range, yet a double still holds it and the small additions
    // exactly, so the ends of the interval stay distinct.
    const double big = 3e12;
    add(1, u("Brno"), 44000, big + 5, 1);
    add(2, u("Praha"), 43500, big, 2);
    add(3, u("Zlín"), 45000, big + 9, 6);
    TidaReportGrid grid(T, TidaReportGrid::ColumnsOf(*T, wizards()), false);
    THtmlReport report(u("Součty"));
    report.AddBrowserTable(grid, false);
    // The cells follow the column order. The sum of the texts in Place cannot be computed and
    // shows an error cell, Day gives its earliest value, 43500, Damage its lowest and highest
    // value, and Hurt the average (1 + 2 + 6) / 3 = 3. Without the row number column there is no
    // cell for the "Celkem" label.
    EXPECT_EQ(totalsRow(report),
              u("<tr><th align=\"left\"><font color=\"#FF0000\">Chyba!</font></th>") + u("<th align=\"left\">") +
                  u("4.2.2019") + u("</th><th align=\"right\">") +
                  EncodeXmlEntities(FloatToStrGrouped(3, false, big) + u(" - ") + FloatToStrGrouped(3, false, big + 9),
                                    false) +
                  u("</th><th align=\"right\">3</th></tr>"));
}

TEST_P(IdaReportGrid, InterruptionClosesTheRunAndMarksTheReport)
{
    for (int i = 1; i <= 5; ++i)
        add(i, u("Místo %1").arg(i), 44000 + i, i);
    TidaReportGrid grid(T, TidaReportGrid::ColumnsOf(*T, wizards()), false);
    THtmlReport report(u("Přerušeno"));
    report.AddBrowserTable(grid, true, [](THtmlReport&, int Row, QString&, int Column) {
        // The column test makes the request once, at the start of the row, and not again for its
        // other cells.
        if (Row == 2 && Column == 0)
            ProgressInterrupt();
    });
    EXPECT_EQ(report.Body().count(u("<tr>")), 3 + 1); // header, two records, totals of the two
    EXPECT_EQ(report.Body().last(), u("<p><b>Přerušeno uživatelem!</b></p>"));
    // The interrupted run has to close its own progress level, or the next test would start inside
    // it.
    EXPECT_EQ(ProgressDepth(), 0);
}

TEST_P(IdaReportGrid, LongFieldsAreReadOnlyWhenAsked)
{
    add(1, u("Brno"), 44000, 1, 0, u("dlouhá poznámka"));
    // Built without wizards on purpose: wizards() never shows Note, and Note is the long field
    // examined here.
    QList<THtmlReportColumn> columns = TidaReportGrid::ColumnsOf(*T, {});
    TidaReportGrid grid(T, columns, false);
    QStringList with, without;
    grid.ForEachRecord(true, [&](const QList<QVariant>&, const QStringList& Texts) {
        with = Texts;
        return true;
    });
    grid.ForEachRecord(false, [&](const QList<QVariant>&, const QStringList& Texts) {
        without = Texts;
        return true;
    });
    ASSERT_EQ(with.size(), 6);
    EXPECT_EQ(with[5], u("dlouhá poznámka"));
    // Without long fields the text of Note is not delivered, while ordinary fields such as Place
    // still are.
    EXPECT_NE(without[5], u("dlouhá poznámka"));
    EXPECT_EQ(without[1], u("Brno"));
}

TEST_P(IdaReportGrid, ColumnOfAFieldTheSourceLacksIsLeftOut)
{
    add(1, u("Brno"), 44000, 1);
    QList<THtmlReportColumn> columns = TidaReportGrid::ColumnsOf(*T, {});
    // Columns are matched to the table by field name. The renamed one finds no field and is
    // dropped, leaving 5 of 6, and the records are counted as before.
    columns[2].Field.Name = u("Gone");
    TidaReportGrid grid(T, columns, false);
    EXPECT_EQ(grid.Columns().size(), 5);
    EXPECT_EQ(grid.RecordCount(), 1);
}

TEST_P(IdaReportGrid, EmptySourceGivesAHeaderOnly)
{
    TidaReportGrid grid(T, TidaReportGrid::ColumnsOf(*T, wizards()), false);
    THtmlReport report(u("Prázdná"));
    report.AddBrowserTable(grid, true);
    EXPECT_EQ(report.Body().count(u("<tr>")), 1);
    // Nothing follows the table: no totals and no note about an interruption.
    EXPECT_EQ(report.Body().last(), u("</table>"));
}

// Runs the TEST_P cases for each driver. The column layout test needs no table and runs once.
INSTANTIATE_TEST_SUITE_P(Drivers, IdaReportGrid, IdaDrivers(), IdaDriverName);

} // namespace

} // namespace idareportgridtest
