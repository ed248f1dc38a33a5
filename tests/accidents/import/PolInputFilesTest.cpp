// The readers of the police input files on files on disk: where the detail
// header is, how lines are cut, which code pages are read, how XML cells are
// placed, and what the check of a grid refuses.
#include "accidents/import/PolInputFiles.h"
#include "kernel/base/DateTime.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace polinputfilestest {

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class PolInputFiles : public testing::Test
{
protected:
    QString Write(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = Dir.file(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    karbo::test::TempDir Dir;
};

TEST_F(PolInputFiles, DetailHeaderIsLineFourWhateverTheLinesBeforeHold)
{
    const QString path = Write(u("nehody.csv"), u("p1;p2a;x\nsmetí;;;\n;\np1;p2a\nA1;1.2.2024\n").toUtf8());
    TPolGrid grid;
    TPolInputError error;
    ASSERT_TRUE(ReadPolTextGrid(path, grid, error)) << error.Message.toStdString();
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Header(), (QStringList{u("p1"), u("p2a")}));
    EXPECT_EQ(grid.Lines, (QList<int>{4, 5}));
    EXPECT_EQ(grid.Rows[1], (QStringList{u("A1"), u("1.2.2024")}));
}

TEST_F(PolInputFiles, ClosingSemicolonGivesThreeFieldsInTheDetailFormAndTwoInTheSingleForm)
{
    EXPECT_EQ(SplitPolLine(u("a;b;"), true), (QStringList{u("a"), u("b"), QString()}));
    EXPECT_EQ(SplitPolLine(u("a;b;"), false), (QStringList{u("a"), u("b")}));
    // The same on files: the detail grid keeps the empty third field.
    const QString detail = Write(u("d.csv"), "\n\n\nh1;h2;h3\na;b;\n");
    TPolGrid grid;
    TPolInputError error;
    ASSERT_TRUE(ReadPolTextGrid(detail, grid, error));
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Rows[1].size(), 3);
    const QString single = Write(u("s.csv"), "h1;h2\na;b;\n");
    ASSERT_TRUE(ReadPolSingleFile(single, grid, error));
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Rows[1], (QStringList{u("a"), u("b")}));
}

TEST_F(PolInputFiles, LineWithoutSemicolonIsNoRow)
{
    const QString path = Write(u("d.csv"), "\n\n\np1;p2a\njen jedno pole\nA1;1.1.2024\n");
    TPolGrid grid;
    TPolInputError error;
    ASSERT_TRUE(ReadPolTextGrid(path, grid, error));
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Rows[1][0], u("A1"));
    EXPECT_EQ(grid.Lines[1], 6);
}

TEST_F(PolInputFiles, Utf8BytesOfCapitalCWithCaronAreOneLetterAndTheSingleHeaderComesFrom852)
{
    const QString detail = Write(u("d.csv"), u("\n\n\np1;obec\nA1; Čáslav \n").toUtf8());
    TPolGrid grid;
    TPolInputError error;
    ASSERT_TRUE(ReadPolTextGrid(detail, grid, error));
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Rows[1][1], u("Čáslav"));
    EXPECT_EQ(grid.Rows[1][1].size(), 6);

    // "čas" in code page 852 is 9F 61 73; the lines below the header are
    // windows-1250 ("č" is E8).
    const QString single = Write(u("s.csv"), QByteArray("p1;\x9f" "as\nA1;\xe8\n"));
    ASSERT_TRUE(ReadPolSingleFile(single, grid, error)) << error.Message.toStdString();
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Header(), (QStringList{u("p1"), u("čas")}));
    EXPECT_EQ(grid.Rows[1], (QStringList{u("A1"), u("č")}));
}

TEST_F(PolInputFiles, XmlCellsKeepTheirColumnsByIndexAndByEmptyCells)
{
    const QString path = Write(
        u("n.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
        "<Worksheet ss:Name=\"a\"><Table ss:ExpandedColumnCount=\"4\">\n"
        "<Column ss:Width=\"40\"/>\n"
        "<Row><Cell><Data ss:Type=\"String\">p1</Data></Cell><Cell><Data>p2a</Data></Cell>"
        "<Cell><Data>p14</Data></Cell><Cell><Data>p5a</Data></Cell></Row>\n"
        "<Row><Cell><Data>A1</Data></Cell><Cell/><Cell><Data>7</Data></Cell></Row>\n"
        "<Row><Cell><Data>A2</Data></Cell><Cell ss:Index=\"4\"><Data>2</Data></Cell></Row>\n"
        "</Table></Worksheet></Workbook>\n");
    TPolGrid grid;
    int nodes = 0;
    TPolInputError error;
    ASSERT_TRUE(ReadPolXmlGrid(path, grid, nodes, error)) << error.Message.toStdString();
    EXPECT_EQ(nodes, 4);
    ASSERT_EQ(grid.Count(), 3);
    EXPECT_EQ(grid.Rows[1], (QStringList{u("A1"), QString(), u("7")}));
    EXPECT_EQ(grid.Rows[2], (QStringList{u("A2"), QString(), QString(), u("2")}));
    EXPECT_EQ(grid.Lines, (QList<int>{1, 2, 3}));
    const TPolColumns columns(grid.Header());
    EXPECT_EQ(grid.Cell(2, columns.ColumnIndex(u("P5A"))), u("2"));
    EXPECT_EQ(grid.Cell(1, columns.ColumnIndex(u("p5a"))), QString());
}

TEST_F(PolInputFiles, DetailRowsAreFoundByAccidentWithoutLimitAndWithoutRegardToCase)
{
    TPolGrid grid;
    grid.Rows << QStringList{u("p1"), u("id_vozidla")};
    const int rows = 40000;
    for (int i = 0; i < rows; ++i)
        grid.Rows << QStringList{i % 2 ? u("a1") : u("B") + QString::number(i), u("1")};
    const TPolDetailIndex index(grid);
    const QList<int> found = index.FindDetailRows(u("A1"));
    ASSERT_EQ(found.size(), rows / 2);
    EXPECT_EQ(found.first(), 2);
    EXPECT_EQ(found.last(), rows);
    EXPECT_EQ(index.FindDetailRows(u("b39998")), (QList<int>{39999}));
    EXPECT_TRUE(index.FindDetailRows(u("p1")).isEmpty());
}

// ---- dates

struct TDateCase
{
    const char* Name;
    const char* Text;
    TPolDateForm Form;
    // 0: no date; -1: refused; else the date.
    int Year, Month, Day;
};

void PrintTo(const TDateCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TDateCase dateCases[] = {
    {"TextDate", "17.12.2024", TPolDateForm::Text, 2024, 12, 17},
    {"TextBlanks", " 1. 2. 2023 ", TPolDateForm::Text, 2023, 2, 1},
    {"XmlDateWithTime", "5.6.2022 00:00:00", TPolDateForm::Xml, 2022, 6, 5},
    {"XmlWithoutTimeIsNoDate", "5.6.2022", TPolDateForm::Xml, 0, 0, 0},
    {"EmptyIsNoDate", "", TPolDateForm::Text, 0, 0, 0},
    {"TwoPartsIsNoDate", "5.6", TPolDateForm::Text, 0, 0, 0},
    {"February30Refused", "30.2.2024", TPolDateForm::Text, -1, 0, 0},
    {"Month13Refused", "1.13.2024", TPolDateForm::Text, -1, 0, 0},
    {"LettersRefused", "a.b.c", TPolDateForm::Text, -1, 0, 0},
};

class PolDates : public testing::TestWithParam<TDateCase>
{
};

TEST_P(PolDates, ReadAsTheRoadWritesThem)
{
    const TDateCase& c = GetParam();
    const std::optional<double> date = ParsePolDate(u(c.Text), c.Form);
    if (c.Year < 0) {
        EXPECT_FALSE(date.has_value());
        return;
    }
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(*date, c.Year == 0 ? 0.0 : EncodeDate(c.Year, c.Month, c.Day));
}

INSTANTIATE_TEST_SUITE_P(Police, PolDates, testing::ValuesIn(dateCases),
                         [](const testing::TestParamInfo<TDateCase>& i) { return std::string(i.param.Name); });

TEST(PolDatesTwoDigits, YearsAboveTheCurrentOneAreOfThePreviousCentury)
{
    const int century = YearOf(Date()) % 100;
    const QString past = QString::number((century + 1) % 100).rightJustified(2, u'0');
    const QString now = QString::number(century).rightJustified(2, u'0');
    int y = 0, m = 0, d = 0;
    DecodeDate(*ParsePolDate(u("1.1.") + now, TPolDateForm::Text), y, m, d);
    EXPECT_EQ(y, YearOf(Date()));
    if (century < 99) {
        DecodeDate(*ParsePolDate(u("1.1.") + past, TPolDateForm::Text), y, m, d);
        EXPECT_EQ(y, 1900 + century + 1);
    }
}

} // namespace

} // namespace polinputfilestest
