// The readers of the police input files on files on disk: where the detail
// header is, how lines are cut, which code pages are read, how XML cells are
// placed, and what the check of a grid refuses.
#include "accidents/import/PolInputFiles.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/StringRoutines.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace polinputfilestest {

namespace {

// Literals here are UTF-8, so Czech letters must pass through fromUtf8 before they can equal the
// text the readers return.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class PolInputFiles : public testing::Test
{
protected:
    // Bytes go out exactly as given, with no text mode, so a test decides its own line ends and
    // code page. The file is closed when f leaves scope, so the content is on disk before a reader
    // opens the returned path. A failed open is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString Write(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = Dir.file(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    // The framework builds a new fixture for each test, so tests can reuse names such as d.csv
    // without meeting each other's files.
    karbo::test::TempDir Dir;
};

TEST_F(PolInputFiles, DetailHeaderIsLineFourWhateverTheLinesBeforeHold)
{
    // The first line looks like a header and has three fields, so a reader that searched for the
    // first likely header would return p1, p2a, x and fail here. Only the fourth line may become
    // row 0.
    const QString path = Write(u("nehody.csv"), u("p1;p2a;x\nsmetí;;;\n;\np1;p2a\nA1;1.2.2024\n").toUtf8());
    TPolGrid grid;
    TPolInputError error;
    ASSERT_TRUE(ReadPolTextGrid(path, grid, error)) << error.Message.toStdString();
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Header(), (QStringList{u("p1"), u("p2a")}));
    EXPECT_EQ(grid.Lines, (QList<int>{4, 5}));
    EXPECT_EQ(grid.Row(1), (QStringList{u("A1"), u("1.2.2024")}));
}

TEST_F(PolInputFiles, ClosingSemicolonGivesThreeFieldsInTheDetailFormAndTwoInTheSingleForm)
{
    // The flag decides whether the empty text after a closing semicolon counts as a field.
    EXPECT_EQ(SplitPolLine(u("a;b;"), true), (QStringList{u("a"), u("b"), QString()}));
    EXPECT_EQ(SplitPolLine(u("a;b;"), false), (QStringList{u("a"), u("b")}));
    // The same on files: the detail grid keeps the empty third field.
    const QString detail = Write(u("d.csv"), "\n\n\nh1;h2;h3\na;b;\n");
    TPolGrid grid;
    TPolInputError error;
    ASSERT_TRUE(ReadPolTextGrid(detail, grid, error));
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.CellCount(1), 3);
    const QString single = Write(u("s.csv"), "h1;h2\na;b;\n");
    // The grid still holds the detail rows at this point. A count of 2 afterwards, not 4, shows
    // that a read replaces the old content.
    ASSERT_TRUE(ReadPolSingleFile(single, grid, error));
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Row(1), (QStringList{u("a"), u("b")}));
}

TEST_F(PolInputFiles, LineWithoutSemicolonIsNoRow)
{
    const QString path = Write(u("d.csv"), "\n\n\np1;p2a\njen jedno pole\nA1;1.1.2024\n");
    TPolGrid grid;
    TPolInputError error;
    ASSERT_TRUE(ReadPolTextGrid(path, grid, error));
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Cell(1, 0), u("A1"));
    EXPECT_EQ(grid.Lines[1], 6);
}

TEST_F(PolInputFiles, Utf8BytesOfCapitalCWithCaronAreOneLetterAndTheSingleHeaderComesFrom852)
{
    const QString detail = Write(u("d.csv"), u("\n\n\np1;obec\nA1; Čáslav \n").toUtf8());
    TPolGrid grid;
    TPolInputError error;
    ASSERT_TRUE(ReadPolTextGrid(detail, grid, error));
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Cell(1, 1), u("Čáslav"));
    // Čáslav is eight bytes in UTF-8, since Č and á take two each. A size of 6 proves that the
    // bytes were decoded as letters and that the blanks around the name were cut.
    EXPECT_EQ(grid.Cell(1, 1).size(), 6);

    // "čas" in code page 852 is 9F 61 73; the lines below the header are
    // windows-1250 ("č" is E8).
    const QString single = Write(u("s.csv"), QByteArray("p1;\x9f" "as\nA1;\xe8\n"));
    // In the bytes above, the literal is cut after \x9f because a hex escape takes every hex digit
    // that follows, and the a of "as" would be read as part of it.
    ASSERT_TRUE(ReadPolSingleFile(single, grid, error)) << error.Message.toStdString();
    ASSERT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.Header(), (QStringList{u("p1"), u("čas")}));
    EXPECT_EQ(grid.Row(1), (QStringList{u("A1"), u("č")}));
}

TEST_F(PolInputFiles, XmlCellsKeepTheirColumnsByIndexAndByEmptyCells)
{
    // The two data rows leave gaps in different ways: the first has an empty Cell element that
    // still takes column 2, the second jumps from column 1 to column 4 by ss:Index.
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
    // Four equals the children of Table, one Column and three Row elements, and so differs from
    // the row count of 3.
    EXPECT_EQ(nodes, 4);
    ASSERT_EQ(grid.Count(), 3);
    // A row ends at its last cell and is not filled up to the header's width: three cells here,
    // under a header of four.
    EXPECT_EQ(grid.Row(1), (QStringList{u("A1"), QString(), u("7")}));
    EXPECT_EQ(grid.Row(2), (QStringList{u("A2"), QString(), QString(), u("2")}));
    // For XML these are row numbers within the table, not lines of the file; the header row stands
    // on the fifth line of the text.
    EXPECT_EQ(grid.Lines, (QList<int>{1, 2, 3}));
    const TPolColumns columns(grid.Header());
    // Column names are found without regard to case: P5A and p5a both lead to index 3.
    EXPECT_EQ(grid.Cell(2, columns.ColumnIndex(u("P5A"))), u("2"));
    // Row 1 has cells 0 to 2 only, so index 3 lies past its end and must read as an empty text.
    EXPECT_EQ(grid.Cell(1, columns.ColumnIndex(u("p5a"))), QString());
}

// A cell that names its column (ss:Index) up to the last column of a sheet
// is placed there, the cells before it empty; one beyond is an input error
// naming the file, the row and the column, and the grid stays empty.
struct XmlIndexCase
{
    const char* Name;
    const char* Index; // the second cell's ss:Index
    int Cells;         // the length of the data row; 0: refused
};
// The test framework finds this overload by the type of the parameter and prints the name with it;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const XmlIndexCase& c, std::ostream* os) { *os << c.Name; }

// PolInputFiles already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PolXmlCellIndex : public PolInputFiles, public testing::WithParamInterface<XmlIndexCase>
{
};

TEST_P(PolXmlCellIndex, PlacesTheCellOrRefusesTheFile)
{
    // ExpandedColumnCount stays 2 in every case, although indexes 3 and 256 are accepted, so the
    // declared count must not serve as the limit.
    const XmlIndexCase& c = GetParam();
    const QString path = Write(
        u("n.xml"), QByteArray("<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:"
                               "spreadsheet\"><Worksheet><Table ss:ExpandedColumnCount=\"2\">\n"
                               "<Row><Cell><Data>p1</Data></Cell><Cell><Data>p2a</Data></Cell></Row>\n"
                               "<Row><Cell><Data>A1</Data></Cell><Cell ss:Index=\"") +
                        c.Index + "\"><Data>x</Data></Cell></Row>\n</Table></Worksheet></Workbook>\n");
    TPolGrid grid;
    int nodes = 0;
    TPolInputError error;
    const bool read = ReadPolXmlGrid(path, grid, nodes, error);
    if (c.Cells > 0) {
        ASSERT_TRUE(read) << error.Message.toStdString();
        ASSERT_EQ(grid.Count(), 2);
        // The length follows from the index: with 3 the row is A1, an empty cell and x; with 256
        // there are 254 empty cells between A1 and x.
        EXPECT_EQ(grid.CellCount(1), c.Cells);
        EXPECT_EQ(grid.Row(1).last(), u("x"));
        return;
    }
    EXPECT_FALSE(read);
    // The valid header row comes before the refused cell, so rows already read must be dropped
    // again when the read fails.
    EXPECT_TRUE(grid.IsEmpty());
    EXPECT_TRUE(error.Message.contains(u("Buňka s indexem ") + u(c.Index))) << error.Message.toStdString();
    EXPECT_TRUE(error.Message.contains(path)) << error.Message.toStdString();
    // The place is where the cell stands in the row, second row and second cell, not the column it
    // asked for.
    EXPECT_TRUE(error.Message.contains(u("řádek tabulky 2, sloupec 2"))) << error.Message.toStdString();
}

// Zero, negative and non-numeric indexes are ignored and the cell takes the next column, 2. The
// large values catch narrowing: 4294967297 is 2^32 + 1 and 18446744073709551617 is 2^64 + 1, so
// both would turn into a valid 1 if high bits were lost.
INSTANTIATE_TEST_SUITE_P(
    Police, PolXmlCellIndex,
    testing::Values(XmlIndexCase{"Next", "2", 2}, XmlIndexCase{"Third", "3", 3},
                    XmlIndexCase{"LastColumnOfASheet", "256", 256}, XmlIndexCase{"Zero", "0", 2},
                    XmlIndexCase{"Negative", "-5", 2}, XmlIndexCase{"NoNumber", "abc", 2},
                    XmlIndexCase{"OneBeyondTheSheet", "257", 0}, XmlIndexCase{"TwoHundredMillion", "200000000", 0},
                    XmlIndexCase{"Largest32Bits", "2147483647", 0}, XmlIndexCase{"Beyond32Bits", "4294967297", 0},
                    XmlIndexCase{"Largest64Bits", "9223372036854775807", 0},
                    XmlIndexCase{"Beyond64Bits", "18446744073709551617", 0}),
    [](const testing::TestParamInfo<XmlIndexCase>& i) { return std::string(i.param.Name); });

// Amounts are stored as hundredths in 32 bits: the check compares them with
// the bounds before any multiplication, whatever their size.
struct AmountCase
{
    const char* Name;
    const char* Amount;
    bool Accepted;
};
void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.Name; }

class PolAmount : public testing::TestWithParam<AmountCase>
{
};

TEST_P(PolAmount, IsCheckedBeforeItIsMultiplied)
{
    const AmountCase& c = GetParam();
    // The amount in p14 is checked by the same bounds in both kinds of input, so each case runs
    // through both.
    for (const TPolInput input : {TPolInput::Accidents, TPolInput::Single}) {
        TPolGrid grid;
        grid.AppendRow({u("p1"), u("p2a"), u("p14"), u("p53")});
        grid.AppendRow({u("A1"), u("1.2.2024"), u(c.Amount), u("0")});
        // Lines is filled by hand because the grid is built in memory; it needs one entry for each
        // row, header included.
        grid.Lines = {4, 5};
        TPolInputError error;
        EXPECT_EQ(CheckPolGrid(u("n.csv"), grid, input, error), c.Accepted) << error.Message.toStdString();
        if (!c.Accepted) {
            // The message must quote the cell's own text, which also works for values that no
            // 64-bit integer can hold.
            EXPECT_TRUE(error.Message.contains(u("Hodnota \"") + u(c.Amount) + u("\" položky \"p14\"")))
                << error.Message.toStdString();
        }
    }
}

// 21474836 times 100 is 2147483600, which fits below 2147483647, while 21474837 gives 2147483700
// and does not. The values near the 64-bit ends fit 64 bits themselves but would overflow when
// multiplied by 100, so a check made after the multiplication could let them through.
INSTANTIATE_TEST_SUITE_P(
    Police, PolAmount,
    testing::Values(AmountCase{"Zero", "0", true}, AmountCase{"Empty", "", true},
                    AmountCase{"Largest", "21474836", true}, AmountCase{"Smallest", "-21474836", true},
                    AmountCase{"OneAboveTheLargest", "21474837", false},
                    AmountCase{"OneBelowTheSmallest", "-21474837", false},
                    AmountCase{"Largest32Bits", "2147483647", false},
                    AmountCase{"Near64BitsTop", "9200000000000000000", false},
                    AmountCase{"Near64BitsBottom", "-9200000000000000000", false},
                    AmountCase{"Largest64Bits", "9223372036854775807", false},
                    AmountCase{"Smallest64Bits", "-9223372036854775808", false},
                    AmountCase{"Beyond64Bits", "99999999999999999999", false},
                    AmountCase{"Beyond64BitsNegative", "-99999999999999999999", false}),
    [](const testing::TestParamInfo<AmountCase>& i) { return std::string(i.param.Name); });

// A code item is stored in 16 bits: a value the field cannot hold is an
// input error listed with its line, never a code of 0 stored in silence.
struct SmallItemCase
{
    const char* Name;
    TPolInput Input;
    // The column may be missing from the test's basic header; it is then appended to every row.
    const char* Column;
    const char* Value;
    bool Accepted;
};
void PrintTo(const SmallItemCase& c, std::ostream* os) { *os << c.Name; }

class PolSmallItem : public testing::TestWithParam<SmallItemCase>
{
};

TEST_P(PolSmallItem, BeyondSixteenBitsIsAnInputError)
{
    const SmallItemCase& c = GetParam();
    TPolGrid grid;
    // One header serves all four kinds of input. Row 1 stays valid in every case, so a refusal can
    // only come from the value put into row 2.
    QList<QStringList> rows = {{u("p1"), u("p2a"), u("id_vozidla"), u("p29"), u("p44"), u("p59a")},
                               {u("A1"), u("1.2.2024"), u("1"), u("1"), u("1"), u("1")},
                               {u("A2"), u("1.2.2024"), u("2"), u("1"), u("1"), u("1")}};
    // For p44 the cell in row 2 is replaced. For p6, which the header lacks, a seventh column is
    // added, with 1 in row 1 and the tested value in row 2.
    const qsizetype at = rows[0].indexOf(u(c.Column));
    if (at < 0) {
        rows[0] << u(c.Column);
        rows[1] << u("1");
        rows[2] << u(c.Value);
    } else {
        rows[2][at] = u(c.Value);
    }
    for (const QStringList& row : rows)
        grid.AppendRow(row);
    // The gap from 5 to 9 is deliberate: a message that counted on from the header line would say
    // 6, and only one that looks up Lines says 9.
    grid.Lines = {4, 5, 9};
    TPolInputError error;
    EXPECT_EQ(CheckPolGrid(u("n.csv"), grid, c.Input, error), c.Accepted) << error.Message.toStdString();
    if (!c.Accepted) {
        EXPECT_TRUE(error.Message.contains(u("Hodnota \"") + u(c.Value) + u("\" položky \"") + u(c.Column)))
            << error.Message.toStdString();
        EXPECT_TRUE(error.Message.contains(u("řádek 9"))) << error.Message.toStdString();
    }
}

// The bounds are those of a signed 16-bit integer, -32768 to 32767. Two p6 values outside them are
// still accepted: 2147483647 and the text x. The value 65536 matters because its low 16 bits are
// all zero, so plain narrowing would store a 0.
INSTANTIATE_TEST_SUITE_P(
    Police, PolSmallItem,
    testing::Values(SmallItemCase{"AccidentKindLargest", TPolInput::Accidents, "p6", "32767", true},
                    SmallItemCase{"AccidentKindOneBeyond", TPolInput::Accidents, "p6", "32768", false},
                    SmallItemCase{"AccidentKindSmallest", TPolInput::Accidents, "p6", "-32768", true},
                    SmallItemCase{"AccidentKindOneBelow", TPolInput::Accidents, "p6", "-32769", false},
                    SmallItemCase{"AccidentKindNoValue", TPolInput::Accidents, "p6", "2147483647", true},
                    SmallItemCase{"AccidentKindNoNumber", TPolInput::Accidents, "p6", "x", true},
                    SmallItemCase{"RoadNumberBeyond", TPolInput::Accidents, "p37", "40000", false},
                    SmallItemCase{"LocalityBeyond", TPolInput::Accidents, "p5a", "70000", false},
                    SmallItemCase{"SingleVehicleBeyond", TPolInput::Single, "p45a", "65536", false},
                    SmallItemCase{"VehicleBeyond", TPolInput::Vehicles, "p44", "100000", false},
                    SmallItemCase{"PedestrianBeyond", TPolInput::Pedestrians, "p33g", "99999", false},
                    SmallItemCase{"ConsequenceBeyond", TPolInput::Consequences, "p59b", "-40000", false},
                    SmallItemCase{"Beyond64Bits", TPolInput::Consequences, "p59c", "99999999999999999999", false}),
    [](const testing::TestParamInfo<SmallItemCase>& i) { return std::string(i.param.Name); });

TEST_F(PolInputFiles, DetailRowsAreFoundByAccidentWithoutLimitAndWithoutRegardToCase)
{
    TPolGrid grid;
    grid.AppendRow({u("p1"), u("id_vozidla")});
    const int rows = 40000;
    // Odd i gives a1 and even i gives B with the number, each in grid row i + 1 because the header
    // is row 0. The rows of a1 are therefore 2, 4 and so on up to 40000, half of all, which is
    // more than 32767 as a row number.
    for (int i = 0; i < rows; ++i)
        grid.AppendRow({i % 2 ? u("a1") : u("B") + QString::number(i), u("1")});
    // The index is built once the grid is complete, from all its rows.
    const TPolDetailIndex index(grid);
    const QList<int> found = index.FindDetailRows(u("A1"));
    ASSERT_EQ(found.size(), rows / 2);
    // Rows come back in ascending order, as grid row numbers that can be passed on to Cell or Row.
    EXPECT_EQ(found.first(), 2);
    EXPECT_EQ(found.last(), rows);
    // B39998 was added at i = 39998 and so sits in row 39999; the lower-case query must still find
    // it.
    EXPECT_EQ(index.FindDetailRows(u("b39998")), (QList<int>{39999}));
    // The text p1 stands only in the header cell, which must not be indexed as an accident.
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

// The form decides about the time part: Xml requires it and Text refuses it, so the same date can
// be valid in one and refused in the other. Blanks around the parts are allowed in the text form.
const TDateCase dateCases[] = {
    {"TextDate", "17.12.2024", TPolDateForm::Text, 2024, 12, 17},
    {"TextBlanks", " 1. 2. 2023 ", TPolDateForm::Text, 2023, 2, 1},
    {"XmlDateWithTime", "5.6.2022 00:00:00", TPolDateForm::Xml, 2022, 6, 5},
    {"XmlWithoutTimeRefused", "5.6.2022", TPolDateForm::Xml, -1, 0, 0},
    {"EmptyIsNoDate", "", TPolDateForm::Text, 0, 0, 0},
    {"BlanksAreNoDate", "  ", TPolDateForm::Text, 0, 0, 0},
    {"TwoPartsRefused", "5.6", TPolDateForm::Text, -1, 0, 0},
    {"IsoDateRefused", "2024-03-16", TPolDateForm::Text, -1, 0, 0},
    {"IsoDateInXmlRefused", "2024-03-16 00:00:00", TPolDateForm::Xml, -1, 0, 0},
    {"TextWithTimeRefused", "16.3.2024 10:00", TPolDateForm::Text, -1, 0, 0},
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
    // Three outcomes are kept apart: a refused text gives no value at all, an empty one gives a
    // value of 0.0, and a good one gives the encoded date. Callers must not treat the first two
    // alike.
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
    // Despite its name this holds the last two digits of the current year. In 2031 it would be 31,
    // so 31 must read as 2031 and 32 as 1932.
    const int century = YearOf(Date()) % 100;
    // Padding keeps two digits, for example 05, so that the text is a two-digit year and not a
    // single figure.
    const QString past = QString::number((century + 1) % 100).rightJustified(2, u'0');
    const QString now = QString::number(century).rightJustified(2, u'0');
    int y = 0, m = 0, d = 0;
    DecodeDate(*ParsePolDate(u("1.1.") + now, TPolDateForm::Text), y, m, d);
    EXPECT_EQ(y, YearOf(Date()));
    // When the year ends in 99 the next value wraps to 00, which is not above the current year, so
    // the second half of the test does not apply.
    if (century < 99) {
        DecodeDate(*ParsePolDate(u("1.1.") + past, TPolDateForm::Text), y, m, d);
        EXPECT_EQ(y, 1900 + century + 1);
    }
}


// ---- the compact grid against a plain split

// The readers as they were first written: the whole file held and split into
// a text per cell. The compact grid must give every file the same rows, the
// same cells and the same lines.
QList<QByteArray> plainLines(const QString& Path)
{
    // Splitting "a\nb\n" gives a, b and an empty piece after the last line end. Just that one
    // piece is removed; blank lines in the middle stay, because the line numbers are counted from
    // this list. An empty file ends as an empty list.
    QFile f(Path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // At most one carriage return is taken from each line, so files with both kinds of line end
    // give the same text.
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// Bytes up to 0x20 are cut at both ends, control bytes included. The cast to uint8_t is needed
// because char may be signed: the bytes of Č, C4 8C, would then be negative and be cut as blanks.
// A no-break space, C2 A0 in UTF-8, is kept.
QByteArray plainTrim(const QByteArray& B)
{
    qsizetype from = 0, to = B.size();
    while (from < to && uint8_t(B[from]) <= ' ')
        ++from;
    while (to > from && uint8_t(B[to - 1]) <= ' ')
        --to;
    return B.mid(from, to - from);
}

void plainSingle(const QString& Path, QList<QStringList>& Rows, QList<int>& Lines)
{
    const QList<QByteArray> lines = plainLines(Path);
    // No header means no rows, and the reader is expected to succeed on such a file with an empty
    // grid.
    if (lines.isEmpty())
        return;
    Rows << SplitPolLine(AnsiToWideStr(ConvertCodePage(lines.first(), cpPcLatin2, cpWin1250)), false);
    Lines << 1;
    // The header's field count decides below whether a closing semicolon in a data row adds a
    // cell.
    const qsizetype width = Rows.first().size();
    for (int i = 1; i < lines.size(); ++i) {
        // Trimming comes after decoding, so byte A0 has become a no-break space, which trimmed()
        // removes too. A line holding only that byte is therefore blank and skipped.
        const QString line = AnsiToWideStr(lines[i]).trimmed();
        if (line.isEmpty())
            continue;
        QStringList fields = SplitPolLine(line, true);
        // With a header of four fields, "A4;3.2.2024;1;" keeps its empty fourth field, while a
        // fifth empty one is dropped. This runs before the fields are trimmed: "A5;1;2;3; ;"
        // splits into six, loses the last, and keeps the blank fifth as an empty cell.
        if (fields.size() > width && fields.size() > 1 && fields.last().isEmpty())
            fields.removeLast();
        for (QString& f : fields)
            f = f.trimmed();
        Rows << fields;
        // Skipped lines still advance i, so the number is the line's place in the file, counted
        // from 1.
        Lines << i + 1;
    }
}

void plainDetail(const QString& Path, QList<QStringList>& Rows, QList<int>& Lines)
{
    const QList<QByteArray> lines = plainLines(Path);
    // Index 3 is the fourth line, the header; a file of three lines or fewer yields no rows.
    for (int i = 3; i < lines.size(); ++i) {
        // Cutting the raw bytes is sound because every byte of a multi-byte UTF-8 letter is 0x80
        // or above and cannot be a semicolon.
        const QList<QByteArray> pieces = lines[i].split(';');
        // An empty line is one piece and gives no row, whereas a lone semicolon is two pieces and
        // gives a row of two empty cells.
        if (pieces.size() < 2)
            continue;
        QStringList fields;
        for (const QByteArray& piece : pieces) {
            // A new decoder for each piece means that a broken sequence or a byte-order mark in
            // one cell has no effect on how the next one is decoded.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            fields << decoder.decode(plainTrim(piece));
        }
        Rows << fields;
        Lines << i + 1;
    }
}

struct CompactCase
{
    const char* Name;
    // Selects both sides of the comparison, the plain split and the reader under test; they have
    // to be switched together.
    bool Single;
    QByteArray Bytes;
};
void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.Name; }

class PolCompactGrid : public PolInputFiles, public testing::WithParamInterface<CompactCase>
{
};

TEST_P(PolCompactGrid, ReadsTheRowsAPlainSplitReads)
{
    const CompactCase& c = GetParam();
    const QString path = Write(u("f.csv"), c.Bytes);
    QList<QStringList> rows;
    QList<int> lines;
    (c.Single ? plainSingle : plainDetail)(path, rows, lines);
    TPolGrid grid;
    TPolInputError error;
    // Every case must be read with success, including the empty file and the detail file that ends
    // before its header.
    ASSERT_TRUE(c.Single ? ReadPolSingleFile(path, grid, error) : ReadPolTextGrid(path, grid, error))
        << error.Message.toStdString();
    // The counts are asserted, not just expected, because the loops below index the plain rows by
    // the grid's numbers.
    ASSERT_EQ(grid.Count(), rows.size());
    EXPECT_EQ(grid.Lines, lines);
    for (int r = 0; r < grid.Count(); ++r) {
        ASSERT_EQ(grid.CellCount(r), rows[r].size()) << "row " << r;
        for (int k = 0; k < rows[r].size(); ++k)
            EXPECT_EQ(grid.Cell(r, k), rows[r][k]) << "row " << r << ", cell " << k;
        // One cell past the end must read as empty. In a store that packs cells together, a wrong
        // bound would show the start of the next row here.
        EXPECT_EQ(grid.Cell(r, int(rows[r].size())), QString());
    }
}

// Blanks of both code pages, closing semicolons beside the header's width,
// empty and blank lines, line ends of both kinds, a last line without its
// end, letters beyond ASCII, byte-order marks and control bytes.
const CompactCase compactCases[] = {
    {"SingleEdges", true,
     QByteArray("p1;p2a;\x9f" "as;p14\r\n"
                "A1;1.2.2024;1230;5\r\n"
                "  \xa0" "A2 ;\xa0" "1.2.2024\xa0; 12 ;7;\r\n"
                "A3;2.2.2024;;;\n"
                "A4;3.2.2024;1;\n"
                "\n   \t\n\xa0\n"
                "A5;1;2;3; ;\n"
                "A6;1;2;3;\xa0\n"
                "\xe8\x9a;\x85x\x85;\x81;8\n"
                ";;;\n"
                "A7;\x01;\x1f" "a\x1f;\x0b\n"
                "A9;x;y;z;w;v")},
    {"SingleEmpty", true, QByteArray()},
    {"SingleHeaderOnly", true, QByteArray("p1;p2a;\n")},
    {"DetailEdges", false,
     QByteArray("Policie\r\nobdobi\r\n-\r\n"
                "p1;p2a;obec\r\n"
                "A1; 1.2.2024 ;\xc4\x8c\xc3\xa1slav\r\n"
                "A2;;\n"
                "jen jedno pole\n"
                "\xef\xbb\xbf" "A3;\xef\xbb\xbfx;\xc2\xa0y\xc2\xa0\n"
                "A4;\x01\x02z\x1f;\n"
                ";\n"
                "\n"
                "A5;b;c")},
    {"DetailShorterThanItsPreamble", false, QByteArray("a;b\nc;d\n")},
    // Rows whose cells are exactly 255 bytes, more, exactly 65 535 bytes,
    // then a row beyond them: the cells of every row before and after each
    // must stay as they were.
    {"SingleRowsAtAndBeyondEightAndSixteenBits", true,
     QByteArray("p1;p2a;\x9f" "as;p14\r\n"
                "A1;1.2.2024;1230;5\r\n"
                "B1;") + QByteArray(253, 'w') + QByteArray("\r\n"
                "B2;") + QByteArray(254, 'v') + QByteArray(";9\r\n"
                "A2;") + QByteArray(65533, 'y') + QByteArray("\r\n"
                "A3;\xe8;") + QByteArray(70000, 'z') + QByteArray(";7;8\r\n"
                "A4;1;2;3\r\n")},
    {"DetailRowBeyondSixteenBits", false,
     QByteArray("Policie\nobdobi\n-\np1;p2a;obec\nA1;b;c\nA2;") +
         QByteArray(40000, 'x').replace('x', "\xc4\x8c") + QByteArray(";c\nA3;d;\xc3\xa1\n")},
};
// The long rows add up without their semicolons: B1 has 2 + 253 = 255 bytes, B2 has 2 + 254 + 1 =
// 257, and A2 has 2 + 65533 = 65535. In the long detail row each x is replaced by the two bytes of
// Č, so 40000 letters take 80000 bytes. Short rows follow the long ones to show that their cells
// are still found.
INSTANTIATE_TEST_SUITE_P(Police, PolCompactGrid, testing::ValuesIn(compactCases),
                         [](const testing::TestParamInfo<CompactCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace polinputfilestest
