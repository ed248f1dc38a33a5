// Analyses over a real table of the embedded engine with three hundred
// records of Czech texts, dates and unassigned values: one whole page
// against its stored bytes, then the rows of many recipes checked against
// what the records say, computed here record by record.
#include "kernel/browsers/gui/AnalyseWizardDlg.h"

#include "BrowserFormSupport.h"
#include "BrowserTemplatesWorld.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/forms/HtmlReport.h"
#include "support/ProgressLines.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>

namespace analysetest {

namespace {

// The source literals are read as UTF-8, which keeps the Czech letters intact whatever the system
// code page is.
QString u(const char* s) { return QString::fromUtf8(s); }

// 300 is a multiple of 60, so the cycles below come out even: each Druh has 100 records, each
// entry of Cities 60 and each date 25. Another number would also break the literal 270 in the test
// of the average.
constexpr int Records = 300;
// A Castka of this value reads as unassigned (the table's value hook says so).
constexpr double Unassigned = -1;

// The position in the list matters, because the tests select by I % 5. Entries 0 and 1 differ only
// in case and must fold into one group, and entry 4 has spaces and an ampersand, so its cell shows
// how a text is escaped.
const QStringList Cities = {u("Praha"), u("PRAHA"), u("Brno"), u("Ústí nad Labem"), u("Plzeň & okolí")};

// What record i holds.
int Druh(int I) { return I % 3; }
// Record 1 gets "PRAHA" and record 5 the first "Praha", so over the whole table the upper-case
// spelling is met first.
QString Obec(int I) { return Cities[I % 5]; }
// The days run from 1 to 12 and start again: record 11 has day 12, record 12 has day 1.
int Den(int I) { return 1 + I % 12; }
// Every tenth record, 30 in all, has no value. The real amounts start at 2.5, so none of them can
// equal the Unassigned mark.
bool HasCastka(int I) { return I % 10 != 0; }
double Castka(int I) { return I * 2.5; }
// Runs from -149 to 150, which gives the interval tests values on both sides of zero. The sum over
// all records is 150.
int Pocet(int I) { return I - 150; }
// Record 7 is the only one whose text is not a number; the others hold "0" to "3". The test of the
// failing value depends on this.
QString Text(int I) { return I == 7 ? u("x") : QString::number(I % 4); }
// Even the smallest value is above two million million, so a minimum that began at zero would stay
// there and show up in the test.
double Velka(int I) { return 2e12 + I; }

// The third texts of the numeric and text columns appear as table captions. The one of Pocet has
// angle brackets so that a test can see them escaped in the header.
const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Obec", "", idaUniString, 30, fmData, "Obec"),
    TidaField::Make("Druh", "", idaInt32, 0, fmData, "Druh"),
    TidaField::Make("Datum", "", idaDate, 0, fmData, "Datum"),
    TidaField::Make("Castka", "", idaDouble, 0, fmData, "Škoda"),
    TidaField::Make("Pocet", "", idaInt32, 0, fmData, "Počet <osob>"),
    TidaField::Make("Text", "", idaUniString, 20, fmData, "Poznámka"),
    TidaField::Make("Velka", "", idaDouble, 0, fmData, "Velká"),
    TidaField::Make("Foto", "", idaBlob, 0, fmData, "Foto"),
});
const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});

TWizardFields Wizards()
{
    // The way set here is the column's default. A recipe that names Pocet without an Agregation
    // attribute is expected to sum it, as listed here; the attribute, where given, takes
    // precedence, as when Obec is counted by text instead of listed.
    TWizardFields w;
    const std::pair<const char*, TAgregationType> columns[] = {
        {"Id", agSum},   {"Obec", agList}, {"Druh", agCase},  {"Datum", agInterval}, {"Castka", agSum},
        {"Pocet", agSum}, {"Text", agList}, {"Velka", agMin}, {"Foto", agList}};
    for (const auto& [name, way] : columns) {
        TWizardField f = karbo::test::Column(name);
        f.Agregation = way;
        w << f;
    }
    return w;
}

// A recipe element: field name and its attributes.
struct TEl
{
    // Becomes the element's name as it stands, so it has to be a valid XML name.
    const char* Name;
    // Raw attribute text, quotes included, copied without escaping. The tests use Sort 1 for
    // ascending and 2 for descending, Sum for a subtotal after each group, Interval for the class
    // width, and Agregation 0 to 6 for list, sum, counts by text, minimum, maximum, average and
    // range, in that order.
    const char* Attributes = "";
};

// The order of the elements is the order of the grouping levels and of the output columns. Either
// list may be empty: no Agregate element means one row over all records, no Sum element leaves
// just the count. Root can be changed to try a recipe with a wrong root.
QString Recipe(std::initializer_list<TEl> Agregate, std::initializer_list<TEl> Sum, const char* Root = "Analyse")
{
    QString text = u("<?xml version=\"1.0\"?><") + u(Root) + u("><Agregate>");
    for (const TEl& e : Agregate)
        text += u("<%1 %2/>").arg(u(e.Name), u(e.Attributes));
    text += u("</Agregate><Sum>");
    for (const TEl& e : Sum)
        text += u("<%1 %2/>").arg(u(e.Name), u(e.Attributes));
    return text + u("</Sum></") + u(Root) + u(">");
}

// Each test gets its own table, filled anew. The tests run a recipe through Analyse, pick rows out
// of the returned lines and compare them with figures that Of computes from the functions above,
// not from the table.
class AnalyseTest : public BrowserTemplatesTest
{
protected:
    void SetUp() override
    {
        BrowserTemplatesTest::SetUp();
        Table = World->OpenTable(u("Nehody"), Fields, Indices);
        ASSERT_TRUE(Table);
        // One buffer of the table's record size serves all the records. Foto is never set in it.
        std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
        for (int i = 1; i <= Records; ++i) {
            Table->SetValue(rec.data(), u("Id"), i);
            Table->SetValue(rec.data(), u("Obec"), Obec(i));
            Table->SetValue(rec.data(), u("Druh"), Druh(i));
            Table->SetValue(rec.data(), u("Datum"), EncodeDate(2026, 1, Den(i)));
            Table->SetValue(rec.data(), u("Castka"), HasCastka(i) ? Castka(i) : Unassigned);
            Table->SetValue(rec.data(), u("Pocet"), Pocet(i));
            Table->SetValue(rec.data(), u("Text"), Text(i));
            Table->SetValue(rec.data(), u("Velka"), Velka(i));
            ASSERT_TRUE(Table->RecordAdd(rec.data())) << Table->GetLastErrorText().toStdString();
            Table->RecordNull(rec.data());
        }
        // The hook changes only what is read: record 10 stores -1 in Castka, but a reader gets an
        // invalid QVariant. The other fields and amounts pass through unchanged.
        Table->SetStoredProc([](const void*, int, const QString& Name, QVariant& Value) {
            if (Name == u("Castka") && Value.toDouble() == Unassigned)
                Value = QVariant();
        });
    }
    void TearDown() override
    {
        // The table is released first, while the base class still has the world it was opened in.
        Table.reset();
        BrowserTemplatesTest::TearDown();
    }

    // The lines the analysis adds.
    QStringList Analyse(const QString& RecipeText, bool Numbered = true)
    {
        // A fresh report for each call, so the body holds the lines of this one analysis and
        // nothing else.
        THtmlReport report(u("Analýza"));
        TAnalyseWizardDlg::AddAnalyse(report, Table, Wizards(), TXmlDocument::CreateFromXml(RecipeText), Numbered);
        return report.Body();
    }
    // The output rows (one line each), without the header.
    static QStringList Rows(const QStringList& Lines)
    {
        // The header's opening row tag stands on a line of its own, four characters long, and the
        // length check drops it. A data, subtotal or total row is a single line that goes on after
        // the tag.
        QStringList rows;
        for (const QString& l : Lines)
            if (l.startsWith(u("<tr>")) && l.size() > 4)
                rows << l;
        return rows;
    }
    // The data row whose first key cell holds Key (numbered rows).
    static QString RowOf(const QStringList& Lines, const QString& Key)
    {
        // Key must be given as it appears in the page, with spaces and ampersands already escaped.
        // Subtotal and total rows close their bold cells as header cells, so they do not match,
        // and the first matching row wins.
        for (const QString& r : Rows(Lines))
            if (r.contains(u("valign=\"top\"><b>") + Key + u("</b></td>")))
                return r;
        // The text returned for a missing row names the key, so the failed check that follows
        // prints what was looked for.
        return u("<no row ") + Key + u(">");
    }
    // The count cell is a header cell in data rows and totals alike. Its attributes stand in the
    // opposite order to those of SumCell, and the comparisons are by exact text.
    static QString Count(int N) { return u("<th valign=\"top\" align=\"right\">%1</th>").arg(N); }
    // T is the cell's tag: td in a data row, th in a subtotal or total row.
    static QString SumCell(const QString& T, double V)
    {
        return u("<%1 align=\"right\" valign=\"top\">%2</%1>").arg(T, FloatToHtml(V));
    }
    // Count and sum of Pocet over the records that pass.
    static std::pair<int, double> Of(const std::function<bool(int)>& Pass, const std::function<double(int)>& Value)
    {
        // The sum is of whatever Value returns. Tests that need only the count pass a function
        // returning zero and ignore the second result. Over all records with Pocet the result is
        // 300 and 150.
        int n = 0;
        double s = 0;
        for (int i = 1; i <= Records; ++i)
            if (Pass(i)) {
                ++n;
                s += Value(i);
            }
        return {n, s};
    }

    IidaTablePtr Table;
};

// Sums, average, range, minimum, maximum and counts by text run together here over two grouping
// levels with subtotals, so a change in any of these cells, in the page frame or in the encoding
// shows up.
TEST_F(AnalyseTest, OneRecipeGivesTheStoredPageByteForByte)
{
    THtmlReport report(u("Nehody - analýza"));
    report.Add(u("<h1>Nehody - analýza</h1>"));
    TAnalyseWizardDlg::AddAnalyse(
        report, Table, Wizards(),
        TXmlDocument::CreateFromXml(Recipe({{"Druh", "Sort=\"1\" Sum=\"True\""}, {"Obec", "Sort=\"1\""}},
                                           {{"Castka", "Agregation=\"1\""},
                                            {"Castka", "Agregation=\"5\""},
                                            {"Datum", "Agregation=\"6\""},
                                            {"Pocet", "Agregation=\"3\""},
                                            {"Pocet", "Agregation=\"4\""},
                                            {"Text", "Agregation=\"2\""}})),
        true);
    // The lines are joined with CR LF before encoding, so the stored page must keep these line
    // ends.
    const QByteArray page = THtmlReport::EncodePage(report.PageLines().join(u("\r\n")));
    QFile expected(u(":/analyse/AnalyseExpected.html"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QByteArray bytes = expected.readAll();
    // A differing page is left beside the test binary to be compared.
    const QString actual = QDir(QCoreApplication::applicationDirPath()).filePath(u("AnalyseActual.html"));
    // If the file cannot be written, nothing is reported here; the check below fails anyway.
    if (page != bytes) {
        QFile out(actual);
        if (out.open(QIODevice::WriteOnly))
            out.write(page);
    }
    // Comparing inside the condition makes a failure print just the path, not two whole pages.
    EXPECT_TRUE(page == bytes) << "the page differs: " << actual.toStdString();
}

TEST_F(AnalyseTest, WithoutGroupingOneNumberedRowCountsEveryRecordAndTheHeaderHasItsNumberCell)
{
    const QStringList lines = Analyse(Recipe({}, {{"Pocet"}}));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{u("<table>"), u("<tr>"), u("<th>Č.</th>")}));
    EXPECT_TRUE(lines.contains(u("<th>Počet &lt;osob&gt;</th>")));
    // All 300 records pass. Comparing the full list of rows also proves that no total row follows
    // when there is nothing to group by.
    const auto [n, sum] = Of([](int) { return true; }, [](int I) { return Pocet(I); });
    EXPECT_EQ(Rows(lines), QStringList{u("<tr><th valign=\"top\">1</th>") + Count(n) + SumCell(u("td"), sum) +
                                       u("</tr>")});
    EXPECT_EQ(lines.constLast(), u("</table>"));
}

TEST_F(AnalyseTest, WithoutNumberingNoNumberCellsAnywhere)
{
    const QStringList lines = Analyse(Recipe({{"Druh", "Sort=\"1\""}}, {{"Pocet"}}), false);
    EXPECT_FALSE(lines.contains(u("<th>Č.</th>")));
    // A numbered data row opens with a header cell holding its number; without numbering it must
    // open with the key's cell.
    for (const QString& r : Rows(lines))
        EXPECT_FALSE(r.startsWith(u("<tr><th valign=\"top\">"))) << r.toStdString();
}

TEST_F(AnalyseTest, OneGroupingFieldGivesARowPerValueThenTheTotalSpanningIt)
{
    const QStringList rows = Rows(Analyse(Recipe({{"Druh", "Sort=\"1\""}}, {{"Pocet"}})));
    ASSERT_EQ(rows.size(), 4);
    // Each kind has 100 records, and the sums of Pocet are 150, -50 and 50 for kinds 0, 1 and 2,
    // which add up to the 150 of the total row.
    for (int d = 0; d < 3; ++d) {
        const auto [n, sum] = Of([d](int I) { return Druh(I) == d; }, [](int I) { return Pocet(I); });
        EXPECT_EQ(rows[d], u("<tr><th valign=\"top\">%1</th><td align=\"left\" valign=\"top\"><b>%2</b></td>")
                                   .arg(d + 1)
                                   .arg(d) +
                               Count(n) + SumCell(u("td"), sum) + u("</tr>"));
    }
    const auto [n, sum] = Of([](int) { return true; }, [](int I) { return Pocet(I); });
    // The total row keeps an empty cell under the numbers, and its sign spans as many columns as
    // there are grouping fields, here one.
    EXPECT_EQ(rows[3], u("<tr><th></th><th align=\"left\" valign=\"top\" colspan=\"1\"><b>&#931;</b></th>") +
                           Count(n) + SumCell(u("th"), sum) + u("</tr>"));
}

TEST_F(AnalyseTest, EachSubtotalFollowsItsGroupAndTheTotalComesLast)
{
    const QStringList rows = Rows(Analyse(Recipe({{"Druh", "Sort=\"1\" Sum=\"True\""}, {"Obec", "Sort=\"1\""}},
                                                 {{"Pocet"}})));
    // Four cities per kind (Praha and PRAHA are one), a subtotal each, one total.
    ASSERT_EQ(rows.size(), 3 * 5 + 1);
    // A kind takes five rows, four cities and then its subtotal, so the subtotals are at 4, 9 and
    // 14 and the total at 15. As 3 and 5 have no common factor, every kind meets every city.
    for (int d = 0; d < 3; ++d) {
        const QString subtotal = rows[d * 5 + 4];
        const auto [n, sum] = Of([d](int I) { return Druh(I) == d; }, [](int I) { return Pocet(I); });
        EXPECT_EQ(subtotal, u("<tr><th></th><th align=\"left\" valign=\"top\"><b>%1</b></th><th align=\"left\" "
                              "valign=\"top\" colspan=\"1\"><b>&#931;</b></th>")
                                    .arg(d) +
                                Count(n) + SumCell(u("th"), sum) + u("</tr>"));
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(rows[d * 5 + c].contains(u("<b>%1</b></td>").arg(d))) << rows[d * 5 + c].toStdString();
    }
    EXPECT_TRUE(rows.constLast().contains(u("colspan=\"2\"><b>&#931;</b></th>"))) << rows.constLast().toStdString();
    // The cities in Czech order within a kind: Brno, Plzeň, Praha, Ústí.
    EXPECT_TRUE(rows[0].contains(u("<b>Brno</b>")));
    EXPECT_TRUE(rows[1].contains(u("<b>Plzeň&nbsp;&amp;&nbsp;okolí</b>"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[3].contains(u("<b>Ústí&nbsp;nad&nbsp;Labem</b>"))) << rows[3].toStdString();
}

TEST_F(AnalyseTest, GroupingTextsThatDifferInCaseOnlyShareOneRow)
{
    const QStringList lines = Analyse(Recipe({{"Obec", "Sort=\"1\""}}, {}));
    // Both spellings count together: 60 records each, 120 in the shared row.
    const auto [n, sum] = Of([](int I) { return Obec(I).compare(u("praha"), Qt::CaseInsensitive) == 0; },
                             [](int) { return 0.0; });
    (void)sum;
    EXPECT_EQ(Rows(lines).size(), 4 + 1);
    // The row keeps the text first met (record 1 is "PRAHA").
    EXPECT_TRUE(RowOf(lines, Obec(1)).contains(Count(n))) << RowOf(lines, Obec(1)).toStdString();
}

// One interval width and one value to place; the test works out the bounds itself and uses Class
// only to find the row.
struct TIntervalCase
{
    const char* Name;
    // The width as written in the recipe, with a decimal comma or a dot.
    const char* Interval;
    int Value;        // a Pocet value that must fall into Class
    const char* Class;
};
// Lets the test framework print a case by its name rather than as raw bytes.
void PrintTo(const TIntervalCase& C, std::ostream* Os) { *Os << C.Name; }

class IntervalCases : public AnalyseTest, public testing::WithParamInterface<TIntervalCase>
{
};

TEST_P(IntervalCases, ValuesFallIntoTheClassFromTheirLowerBound)
{
    const TIntervalCase& c = GetParam();
    // The pointer taken from the temporary byte array is valid only until the end of this
    // statement. Recipe copies the text before that; a TEl kept in a variable of its own would be
    // left with a dangling pointer.
    const QStringList lines =
        Analyse(Recipe({{"Pocet", (u("Sort=\"1\" Interval=\"") + u(c.Interval) + u("\"")).toUtf8().constData()}}, {}));
    const double width = QString(u(c.Interval)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    // Rounding down, not towards zero, gives negative values their class: -5 / 10 is -0.5, floored
    // to -1, so the bound is -10. For 6 and a width of 2.5, 2.4 becomes 2 and the bound 5.
    const double lower = width * std::floor(c.Value / width);
    // The upper bound belongs to the next class: with width 10, 40 is not in 30 - 40. The class 5
    // - 7.5 holds the values 5, 6 and 7, so three records.
    const auto [n, sum] = Of([&](int I) { return Pocet(I) >= lower && Pocet(I) < lower + width; },
                             [](int) { return 0.0; });
    (void)sum;
    const QString row = RowOf(lines, u(c.Class));
    EXPECT_TRUE(row.contains(Count(n))) << row.toStdString();
}

// Comma and Dot expect the same label, written with a comma whichever way the width was given.
INSTANTIATE_TEST_SUITE_P(Cases, IntervalCases,
                         testing::Values(TIntervalCase{"Positive", "10", 37, "30&nbsp;-&nbsp;40"},
                                         TIntervalCase{"Negative", "10", -5, "-10&nbsp;-&nbsp;0"},
                                         TIntervalCase{"Zero", "10", 0, "0&nbsp;-&nbsp;10"},
                                         TIntervalCase{"Comma", "2,5", 6, "5&nbsp;-&nbsp;7,5"},
                                         TIntervalCase{"Dot", "2.5", 6, "5&nbsp;-&nbsp;7,5"}));

TEST_F(AnalyseTest, ListsAreEmptyInTheTotalRowAndCasesCountEveryText)
{
    const QStringList rows = Rows(Analyse(Recipe({{"Druh", "Sort=\"1\""}}, {{"Obec", "Agregation=\"0\""},
                                                                          {"Obec", "Agregation=\"2\""}})));
    ASSERT_EQ(rows.size(), 4);
    for (int d = 0; d < 3; ++d) {
        // The distinct texts in the order met; the counts by text without
        // regard to case, in the order of the texts.
        QStringList seen;
        // The key is the upper-case text, so spellings merge, while the pair keeps the first
        // spelling met and the count. Kind 0 meets record 6 first and shows "PRAHA", kind 2 meets
        // record 5 first and shows "Praha", each with 40 records. The list above is case-sensitive
        // and holds both spellings.
        std::map<QString, std::pair<QString, int>> counted;
        for (int i = 1; i <= Records; ++i) {
            if (Druh(i) != d)
                continue;
            if (!seen.contains(Obec(i)))
                seen << Obec(i);
            auto& c = counted[Obec(i).toUpper()];
            if (c.second++ == 0)
                c.first = Obec(i);
        }
        EXPECT_TRUE(rows[d].contains(u("<td valign=\"top\" align=\"left\">") +
                                     EncodeXmlEntities(seen.join(u(", ")), false) + u("</td>")))
            << rows[d].toStdString();
        for (const auto& [key, c] : counted)
            EXPECT_TRUE(rows[d].contains(u("<tr><td valign=\"top\" align=\"left\">%1</td><td valign=\"top\" "
                                           "align=\"left\">%2</td></tr>")
                                             .arg(EncodeXmlEntities(c.first, false))
                                             .arg(c.second)))
                << key.toStdString() << " " << rows[d].toStdString();
    }
    // The total row lists nothing but counts every city's records.
    EXPECT_TRUE(rows[3].contains(Count(Records) + u("<th valign=\"top\" align=\"left\"></th>")))
        << rows[3].toStdString();
    // Remainders 0 and 1 are the two spellings, 120 records. Record 1 comes first in the whole
    // table, so the total shows its spelling.
    const int praha = Of([](int I) { return I % 5 < 2; }, [](int) { return 0.0; }).first;
    EXPECT_TRUE(rows[3].contains(u("<tr><th valign=\"top\" align=\"left\">%1</th><th valign=\"top\" "
                                   "align=\"left\">%2</th></tr>")
                                     .arg(Obec(1))
                                     .arg(praha)))
        << rows[3].toStdString();
}

// Only the sum of Text can fail. The count and the sum of Pocet in the same row must come out as
// if nothing had happened: 60 and -30 for Brno.
TEST_F(AnalyseTest, AFailingValueMarksOnlyItsCell)
{
    const QStringList lines = Analyse(Recipe({{"Obec", "Sort=\"1\""}}, {{"Text", "Agregation=\"1\""}, {"Pocet"}}));
    const QString brno = RowOf(lines, u("Brno"));
    // Ties the test to the data: if Cities or Obec changed so that record 7 lay elsewhere, the
    // checks on the Brno row would mean nothing.
    ASSERT_EQ(Obec(7), u("Brno"));
    EXPECT_TRUE(brno.contains(u("<td valign=\"top\"><font color=\"#FF0000\">Chyba!</font></td>"))) << brno.toStdString();
    const auto [n, sum] = Of([](int I) { return Obec(I) == u("Brno"); }, [](int I) { return Pocet(I); });
    EXPECT_TRUE(brno.contains(Count(n) + u("<td valign=\"top\"><font color=\"#FF0000\">Chyba!</font></td>") +
                              SumCell(u("td"), sum)))
        << brno.toStdString();
    const QString plzen = RowOf(lines, u("Plzeň&nbsp;&amp;&nbsp;okolí"));
    // These 60 records hold 0 to 3 fifteen times each, so the texts add up to 90 and the cell is a
    // normal sum.
    const auto texts = Of([](int I) { return I % 5 == 4; }, [](int I) { return Text(I).toDouble(); });
    EXPECT_TRUE(plzen.contains(Count(texts.first) + SumCell(u("td"), texts.second))) << plzen.toStdString();
    // The total row includes record 7 as well, so its cell is marked too.
    EXPECT_TRUE(Rows(lines).constLast().contains(u("Chyba!")));
}

TEST_F(AnalyseTest, MinimumAndMaximumStartFromTheFirstValueWhateverItsSize)
{
    const QStringList rows = Rows(Analyse(Recipe({}, {{"Velka", "Agregation=\"3\""}, {"Velka", "Agregation=\"4\""}})));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].contains(u("<td valign=\"top\" align=\"right\">%1</td><td valign=\"top\" "
                                   "align=\"right\">%2</td>")
                                     .arg(FloatToHtml(Velka(1)), FloatToHtml(Velka(Records)))))
        << rows[0].toStdString();
}

TEST_F(AnalyseTest, TheAverageCountsOnlyTheRecordsWithAValue)
{
    const QStringList rows = Rows(Analyse(Recipe({}, {{"Castka", "Agregation=\"5\""}})));
    // The amounts add up to 101250, and divided by 270 the average is 375. Dividing by all 300
    // records would give 337.5. The count cell still shows 300.
    const auto [n, sum] = Of([](int I) { return HasCastka(I); }, [](int I) { return Castka(I); });
    ASSERT_EQ(n, 270);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].contains(Count(Records) + SumCell(u("td"), sum / n))) << rows[0].toStdString();
}

TEST_F(AnalyseTest, DatesAreOrderedByTheirValueNotTheirText)
{
    const QStringList rows = Rows(Analyse(Recipe({{"Datum", "Sort=\"1\""}}, {})));
    // Twelve dates and the total row. Sorted as text, day 10 could come before day 2.
    ASSERT_EQ(rows.size(), 13);
    for (int d = 1; d <= 12; ++d)
        EXPECT_TRUE(rows[d - 1].contains(u("<b>") + DateToStr(EncodeDate(2026, 1, d)) + u("</b>")))
            << d << " " << rows[d - 1].toStdString();
    // Backwards the other way round.
    const QStringList back = Rows(Analyse(Recipe({{"Datum", "Sort=\"2\""}}, {})));
    ASSERT_EQ(back.size(), 13);
    EXPECT_TRUE(back[0].contains(u("<b>") + DateToStr(EncodeDate(2026, 1, 12)) + u("</b>")));
}

TEST_F(AnalyseTest, RangesOfDatesAreWrittenAsDates)
{
    // The cell joins the earliest and the latest date of the group, here of the whole table.
    const QStringList rows = Rows(Analyse(Recipe({}, {{"Datum", "Agregation=\"6\""}})));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].contains(u("<td valign=\"top\" align=\"left\">") + DateToStr(EncodeDate(2026, 1, 1)) +
                                 u(" - ") + DateToStr(EncodeDate(2026, 1, 12)) + u("</td>")))
        << rows[0].toStdString();
}

struct TRecipeErrorCase
{
    const char* Name;
    const char* Root;
    const char* Agregate;
    const char* Sum;
    // The whole expected output: the error paragraph replaces the table.
    const char* Paragraph;
};
void PrintTo(const TRecipeErrorCase& C, std::ostream* Os) { *Os << C.Name; }

class RecipeErrorCases : public AnalyseTest, public testing::WithParamInterface<TRecipeErrorCase>
{
};

TEST_P(RecipeErrorCases, TheParagraphSaysWhatIsWrongAndNoTableIsWritten)
{
    const TRecipeErrorCase& c = GetParam();
    // Comparing the complete list shows that neither a table tag nor a second message is added.
    EXPECT_EQ(Analyse(Recipe({{c.Agregate}}, {{c.Sum}}, c.Root)), QStringList{u(c.Paragraph)});
}

// Each case has a single mistake, so the message can come only from that. The last one proves that
// the root's case is ignored because the analysis gets past the root and complains about the
// grouping field.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecipeErrorCases,
    testing::Values(
        TRecipeErrorCase{"WrongRoot", "Filter", "Druh", "Pocet", "<p><b>Chybná struktura předpisu!</b></p>"},
        TRecipeErrorCase{"UnknownGrouping", "Analyse", "Nic", "Pocet", "<p><b>Nenalezena agregační položka Nic</b></p>"},
        TRecipeErrorCase{"UnknownSum", "Analyse", "Druh", "Nula", "<p><b>Nenalezena sumační položka Nula</b></p>"},
        TRecipeErrorCase{"RootIgnoresCase", "ANALYSE", "Nic", "Pocet",
                         "<p><b>Nenalezena agregační položka Nic</b></p>"}));

TEST_F(AnalyseTest, ARecipeWithoutRootAddsNothing)
{
    // An empty text gives a document with no root, which is treated differently from a wrong root:
    // not even an error paragraph is added.
    THtmlReport report(u("Analýza"));
    TAnalyseWizardDlg::AddAnalyse(report, Table, Wizards(), TXmlDocument::CreateFromXml(QString()), true);
    EXPECT_TRUE(report.Body().isEmpty());
}

TEST_F(AnalyseTest, AnInterruptionKeepsTheRowsCountedSoFar)
{
    // The presenter interrupts after 50 records, and the scope must stay alive while Analyse runs
    // for it to be asked.
    auto presenter = std::make_shared<karbo::test::TInterruptingLines>(50);
    TProgressPresenterScope scope(presenter);
    const QStringList lines = Analyse(Recipe({}, {{"Pocet"}}));
    // Guards the two lookups at the end of the list, which need at least two lines.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.constLast(), u("<p><b>Přerušeno uživatelem!</b></p>"));
    EXPECT_EQ(lines[lines.size() - 2], u("</table>"));
    // The fiftieth record is still counted: 50 records with a sum of -6225. The table is closed
    // properly before the paragraph about the interruption.
    const auto [n, sum] = Of([](int I) { return I <= 50; }, [](int I) { return Pocet(I); });
    EXPECT_EQ(Rows(lines), QStringList{u("<tr><th valign=\"top\">1</th>") + Count(n) + SumCell(u("td"), sum) +
                                       u("</tr>")});
}

} // namespace

} // namespace analysetest
