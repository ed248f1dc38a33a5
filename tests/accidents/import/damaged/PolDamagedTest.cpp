// The police files as a user may get them: cut short, lines broken, bytes
// flipped, code pages mixed, NUL bytes, an endless line, an XML spreadsheet
// cut or nested without end, an empty file, a folder or an unreadable file
// under the name. Each form is refused with a message naming the file, or
// read to rows that are the valid file's own; never a crash, a read outside
// a buffer, an endless loop or a gigantic allocation.
#include "accidents/import/PolInputFiles.h"
#include "accidents/import/AddressSpaceLimit.h"
#include "support/DamagedInput.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace poldamagedtest {


using karbo::test::TempDir;

namespace {

enum class TForm { Single, Text, Xml };

const char* formName(TForm F) { return F == TForm::Single ? "single" : F == TForm::Text ? "text" : "xml"; }

const QStringList cHeader = {QStringLiteral("p1"), QStringLiteral("p2a"), QStringLiteral("p14"), QStringLiteral("p36"),
                             QStringLiteral("obec"), QStringLiteral("x"), QStringLiteral("y")};

QList<QStringList> validRows(TForm F)
{
    QList<QStringList> rows;
    for (int i = 1; i <= 4; ++i)
        rows << QStringList{QStringLiteral("A%1").arg(i),
                            F == TForm::Xml ? QStringLiteral("3.5.2026 00:00:00") : QStringLiteral("3.5.2026"),
                            QString::number(100 * i), QStringLiteral("5"), QString::fromUtf8("Čáslav"),
                            QStringLiteral("-740000.%1").arg(i), QStringLiteral("-1045000.%1").arg(i)};
    return rows;
}

// The valid file of each form, as the police write it: the single file in
// windows-1250 (its ASCII header reads the same in code page 852), the
// detail file with three lines before its header in UTF-8, the XML
// spreadsheet of one worksheet.
QByteArray validFile(TForm F)
{
    const QList<QStringList> rows = validRows(F);
    if (F == TForm::Xml) {
        QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                                   "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                                   "<Worksheet ss:Name=\"List1\">\n<Table ss:ExpandedColumnCount=\"%1\">\n")
                        .arg(cHeader.size());
        for (const QStringList& row : QList<QStringList>{cHeader} + rows) {
            x += QStringLiteral("<Row>");
            for (const QString& cell : row)
                x += QStringLiteral("<Cell><Data ss:Type=\"String\">%1</Data></Cell>").arg(cell);
            x += QStringLiteral("</Row>\n");
        }
        return (x + QStringLiteral("</Table>\n</Worksheet>\n</Workbook>\n")).toUtf8();
    }
    QStringList lines;
    if (F == TForm::Text)
        lines << QString::fromUtf8("Policie ČR") << QStringLiteral("export") << QString();
    lines << cHeader.join(u';');
    for (const QStringList& row : rows)
        lines << row.join(u';');
    const QString text = lines.join(u'\n') + u'\n';
    if (F == TForm::Text)
        return text.toUtf8();
    QByteArray b = text.toUtf8();
    return b.replace("\xC4\x8C", "\xC8").replace("\xC3\xA1", "\xE1");
}

enum class TKind { Bytes, Cut, Empty, Folder, NoRight, Pipe };

struct TDamage
{
    std::string Name;
    TForm Form = TForm::Single;
    TKind Kind = TKind::Bytes;
    std::function<QByteArray(const QByteArray&)> Change;
};

void PrintTo(const TDamage& d, std::ostream* os) { *os << d.Name; }

// The offsets where the file's lines end (after each "\n").
QList<int> lineEnds(const QByteArray& B)
{
    QList<int> ends;
    for (int i = 0; i < B.size(); ++i)
        if (B[i] == '\n')
            ends << i + 1;
    return ends;
}

QByteArray replaced(QByteArray B, const QByteArray& What, const QByteArray& With)
{
    const qsizetype at = B.indexOf(What);
    if (at >= 0)
        B.replace(at, What.size(), With);
    return B;
}

std::vector<TDamage> damages()
{
    std::vector<TDamage> out;
    for (TForm f : {TForm::Single, TForm::Text, TForm::Xml}) {
        auto add = [&](std::string Name, TKind K, std::function<QByteArray(const QByteArray&)> F) {
            out.push_back({std::string(formName(f)) + Name, f, K, std::move(F)});
        };
        add("Empty", TKind::Empty, nullptr);
        add("IsAFolder", TKind::Folder, nullptr);
        add("WithoutReadRight", TKind::NoRight, nullptr);
        // A named pipe that nothing writes into: reading it would wait for ever.
        add("IsANamedPipe", TKind::Pipe, nullptr);
        const QByteArray valid = validFile(f);
        // Cut at every line's end, in the middle of each line, at odd places.
        const QList<int> ends = lineEnds(valid);
        for (int k = 0; k < ends.size(); ++k) {
            const int end = ends[k], begin = k == 0 ? 0 : ends[k - 1];
            add("CutAfterLine" + std::to_string(k + 1), TKind::Cut, [end](const QByteArray& B) -> QByteArray { return B.left(end); });
            const int mid = (begin + end) / 2;
            add("CutInLine" + std::to_string(k + 1), TKind::Cut, [mid](const QByteArray& B) -> QByteArray { return B.left(mid); });
        }
        for (int n : {1, 2, 3, 5, 17, int(valid.size()) - 1, int(valid.size()) - 2})
            add("CutTo" + std::to_string(n), TKind::Cut, [n](const QByteArray& B) -> QByteArray { return B.left(n); });
        // Lines broken: a field lost, a line ending early, a line joined.
        add("FieldLost", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, ";100;", ";"); });
        add("LineEndsEarly", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, ";200;", ";\n200;"); });
        add("LinesJoined", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "\nA3", "A3"); });
        add("CrOnly", TKind::Bytes, [](QByteArray B) -> QByteArray { return B.replace('\n', '\r'); });
        add("CrLf", TKind::Bytes, [](QByteArray B) -> QByteArray { return B.replace("\n", "\r\n"); });
        add("NulBytes", TKind::Bytes, [](QByteArray B) -> QByteArray { return B.replace('5', '\0'); });
        add("NulAtStart", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return QByteArray(16, '\0') + B; });
        add("OnlyNul", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return QByteArray(B.size(), '\0'); });
        add("BadUtf8", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "A2", "\xC3\x28\xFF\xFE"); });
        add("HalfUtf8AtTheEnd", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return B + "A9;\xC4"; });
        add("Utf16", TKind::Bytes, [](const QByteArray& B) -> QByteArray {
            const QString t = QString::fromUtf8(B);
            return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
        });
        add("BinaryJunk", TKind::Bytes, [](const QByteArray& B) -> QByteArray {
            std::mt19937 gen(7);
            QByteArray b(int(B.size()), '\0');
            for (char& c : b)
                c = char(gen());
            return b;
        });
        add("EndlessLine", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return B + QByteArray(4 << 20, ';') + '\n'; });
        add("ManyEmptyLines", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return B + QByteArray(1 << 20, '\n'); });
        add("HugeNumber", TKind::Bytes,
            [](const QByteArray& B) -> QByteArray { return replaced(B, "100", "99999999999999999999999999999999"); });
        add("MinusAmount", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "100", "-2147483648"); });
        add("DateNonsense", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "3.5.2026", "99.99.-1"); });
        add("IdTwice", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "A2", "A1"); });
        add("HeaderWithoutId", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "p1", "q1"); });
        if (f == TForm::Xml) {
            add("ColumnCountZero", TKind::Bytes,
                [](const QByteArray& B) -> QByteArray { return replaced(B, "ExpandedColumnCount=\"7\"", "ExpandedColumnCount=\"0\""); });
            add("ColumnCountHuge", TKind::Bytes, [](const QByteArray& B) -> QByteArray {
                return replaced(B, "ExpandedColumnCount=\"7\"", "ExpandedColumnCount=\"2147483647\"");
            });
            for (const char* index : {"0", "-1", "257", "2147483647", "99999999999999999999", "abc"}) {
                std::string n = index;
                for (char& c : n)
                    if (!std::isalnum(static_cast<unsigned char>(c)))
                        c = 'm';
                add("CellIndex" + n, TKind::Bytes, [index](const QByteArray& B) -> QByteArray {
                    return replaced(B, "<Cell><Data", QByteArray("<Cell ss:Index=\"") + index + "\"><Data");
                });
                add("RowIndex" + n, TKind::Bytes, [index](const QByteArray& B) -> QByteArray {
                    return replaced(B, "<Row>", QByteArray("<Row ss:Index=\"") + index + "\">");
                });
            }
            add("NestedEndlessly", TKind::Bytes, [](const QByteArray& B) -> QByteArray {
                QByteArray deep;
                for (int i = 0; i < 100000; ++i)
                    deep += "<a>";
                return replaced(B, "<Row>", deep + "<Row>");
            });
            add("EntityExpansion", TKind::Bytes, [](const QByteArray& B) -> QByteArray {
                QByteArray dtd = "<!DOCTYPE Workbook [<!ENTITY a \"aaaaaaaaaa\">";
                for (char c = 'b'; c <= 'j'; ++c)
                    {
                    QByteArray refs;
                    for (int k = 0; k < 10; ++k)
                        refs += QByteArray("&") + char(c - 1) + ";";
                    dtd += QByteArray("<!ENTITY ") + c + " \"" + refs + "\">";
                }
                dtd += "]>\n";
                return replaced(replaced(B, "\n<Workbook", "\n" + dtd + "<Workbook"), "A1", "&j;");
            });
            add("UnclosedComment", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "<Row>", "<!-- <Row>"); });
            add("UnclosedCdata", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "A3", "<![CDATA[A3"); });
            add("Latin2Declared", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "UTF-8", "ISO-8859-2"); });
            add("UnknownEncoding", TKind::Bytes, [](const QByteArray& B) -> QByteArray { return replaced(B, "UTF-8", "x-nonsense"); });
            add("TableWithoutRows", TKind::Bytes, [](const QByteArray& B) -> QByteArray {
                return B.left(B.indexOf("<Row>")) + "</Table>\n</Worksheet>\n</Workbook>\n";
            });
        }
        // Random bytes flipped, each variant from its own fixed seed.
        for (int i = 0; i < 100; ++i)
            add("Flips" + std::to_string(i), TKind::Bytes, [i, f](const QByteArray& B) -> QByteArray {
                std::mt19937 gen(uint32_t(5000 + 100 * int(f) + i));
                QByteArray b = B;
                const int flips = 1 + int(gen() % 6);
                for (int k = 0; k < flips && !b.isEmpty(); ++k) {
                    const int at = int(gen() % uint32_t(b.size()));
                    b[at] = char(b[at] ^ char(1 + gen() % 255));
                }
                return b;
            });
    }
    return out;
}

struct TRead
{
    bool Accepted = false;
    QString Error;
    QList<QStringList> Rows; // the header excluded
};

// The file read by the reader of its form.
bool readForm(TForm F, const QString& Path, TPolGrid& Grid, TPolInputError& Error)
{
    int nodes = 0;
    return F == TForm::Single ? ReadPolSingleFile(Path, Grid, Error)
           : F == TForm::Text ? ReadPolTextGrid(Path, Grid, Error)
                              : ReadPolXmlGrid(Path, Grid, nodes, Error);
}

TRead readFile(TForm F, const QString& Path)
{
    TRead r;
    TPolGrid grid;
    TPolInputError error;
    const bool read = readForm(F, Path, grid, error);
    const TPolInput input = F == TForm::Single ? TPolInput::Single : TPolInput::Accidents;
    if (!read || !CheckPolGrid(Path, grid, input, error)) {
        r.Error = error.Message;
        return r;
    }
    r.Accepted = true;
    for (int i = 1; i < grid.Count(); ++i)
        r.Rows << grid.Row(i);
    return r;
}

class PolDamaged : public ::testing::TestWithParam<TDamage>
{
};

TEST(PolDamagedFixture, TheValidFilesReadWhole)
{
    const TempDir dir;
    for (TForm f : {TForm::Single, TForm::Text, TForm::Xml}) {
        const QString path = dir.file(QStringLiteral("dobry.txt"));
        karbo::test::WriteDamagedFile(path, validFile(f));
        const TRead r = readFile(f, path);
        EXPECT_TRUE(r.Accepted) << formName(f) << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Rows, validRows(f)) << formName(f);
    }
}

TEST_P(PolDamaged, IsRefusedNamingTheFileOrReadsTheValidRows)
{
    const TDamage& d = GetParam();
    const TempDir dir;
    const QString path = dir.file(QStringLiteral("spatny.csv"));
    const QByteArray valid = validFile(d.Form);
    QByteArray bytes = d.Kind == TKind::Empty ? QByteArray() : d.Change ? d.Change(valid) : valid;
    if (d.Kind == TKind::Folder) {
        ASSERT_TRUE(QDir().mkpath(path));
    } else if (d.Kind == TKind::Pipe) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        karbo::test::WriteDamagedFile(path, bytes);
    }
    if (d.Kind == TKind::NoRight) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    }
    const karbo::test::TCaseWatch watch(d.Name);
    const TRead r = readFile(d.Form, path);
    const bool unreadable = d.Kind == TKind::Folder || d.Kind == TKind::Pipe ||
                            (d.Kind == TKind::NoRight && !karbo::test::RootReadsAll());
    if (!r.Accepted) {
        EXPECT_TRUE(r.Error.contains(path)) << r.Error.toStdString();
        EXPECT_FALSE(d.Kind == TKind::NoRight && !unreadable) << r.Error.toStdString();
        return;
    }
    EXPECT_FALSE(unreadable || d.Kind == TKind::Empty);
    // No more rows than the file has lines.
    EXPECT_LE(qint64(r.Rows.size()), qint64(bytes.count('\n') + bytes.count('\r') + 1));
    if (d.Kind == TKind::Cut || d.Kind == TKind::NoRight) {
        // The rows are the valid file's up to the cut. A cut inside the
        // last field of a line leaves a line as the format allows it (a
        // last line needs no line end, a field may be shorter): that row
        // holds what the file's intact part holds, no more.
        const QList<QStringList> rows = validRows(d.Form);
        ASSERT_LE(r.Rows.size(), rows.size());
        for (int i = 0; i < r.Rows.size(); ++i) {
            if (i + 1 < r.Rows.size() || d.Kind != TKind::Cut || bytes.endsWith('\n')) {
                EXPECT_EQ(r.Rows[i], rows[i]) << "row " << i + 1;
            } else {
                ASSERT_EQ(r.Rows[i].size(), rows[i].size());
                EXPECT_EQ(r.Rows[i].mid(0, r.Rows[i].size() - 1), rows[i].mid(0, rows[i].size() - 1));
                EXPECT_TRUE(rows[i].last().startsWith(r.Rows[i].last())) << r.Rows[i].last().toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, PolDamaged, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<TDamage>& i) { return i.param.Name; });

// ---- damaged rows that read whole and that the checks refuse

// Lines 1 to 3 of a detail text file, which carry no data.
#define PREAMBLE "Policie CR\nobdobi\n-\n"

struct TRefusal
{
    std::string Name;
    TForm Form = TForm::Single;
    TPolInput Input = TPolInput::Single;
    QByteArray Bytes;
    // What the refusal says, and the line (or table row) it names.
    QString Fault;
    int Line = 0;
};

void PrintTo(const TRefusal& r, std::ostream* os) { *os << r.Name; }

const TRefusal refusals[] = {
    {"singleCellWithSeparator", TForm::Single, TPolInput::Single, "p1;p2a;p14;obec\nA1;1.1.2024;5;Praha; Nusle\n",
     QString::fromUtf8("Řádek má více položek (5) než záhlaví (4)"), 2},
    {"textLinesRunTogether", TForm::Text, TPolInput::Accidents, PREAMBLE "p1;p2a;p36\nA1;1.1.2024;5A2;2.1.2024;5\n",
     QString::fromUtf8("Řádek má více položek (5) než záhlaví (3)"), 5},
    // Coordinates that would give no point or one the graphic file cannot
    // keep, a kilometre beyond its field.
    {"singleCoordinateNaN", TForm::Single, TPolInput::Single, "p1;p2a;x;y\nA1;1.1.2024;NaN;-1045000\n",
     QString::fromUtf8("Hodnota \"NaN\" položky \"x\" není číslo, které lze uložit"), 2},
    {"singleCoordinateBeyondTheFile", TForm::Single, TPolInput::Single, "p1;p2a;x;y\nA1;1.1.2024;-740000;1e300\n",
     QString::fromUtf8("Hodnota \"1e300\" položky \"y\" není číslo, které lze uložit"), 2},
    {"singleCoordinateNoNumber", TForm::Single, TPolInput::Single, "p1;p2a;x;y\nA1;1.1.2024;-740 000,5;-1045000\n",
     QString::fromUtf8("Hodnota \"-740 000,5\" položky \"x\" není číslo, které lze uložit"), 2},
    {"textCoordinateInfinite", TForm::Text, TPolInput::Accidents, PREAMBLE "p1;p2a;f;g\nA1;1.1.2024;inf;5\n",
     QString::fromUtf8("Hodnota \"inf\" položky \"f\" není číslo, které lze uložit"), 5},
    {"textKilometreBeyondItsField", TForm::Text, TPolInput::Accidents, PREAMBLE "p1;p2a;p38\nA1;1.1.2024;1e39\n",
     QString::fromUtf8("Hodnota \"1e39\" položky \"p38\" není číslo, které lze uložit"), 5},
    {"xmlCoordinateBeyondTheFile", TForm::Xml, TPolInput::Accidents,
     "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
     "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet><Table ss:ExpandedColumnCount=\"3\">\n"
     "<Row><Cell><Data>p1</Data></Cell><Cell><Data>p2a</Data></Cell><Cell><Data>d</Data></Cell></Row>\n"
     "<Row><Cell><Data>A1</Data></Cell><Cell><Data>1.1.2024 0:00</Data></Cell><Cell><Data>4294968</Data></Cell></Row>\n"
     "</Table></Worksheet></Workbook>\n",
     QString::fromUtf8("Hodnota \"4294968\" položky \"d\" není číslo, které lze uložit"), 2},
};

class PolRefused : public ::testing::TestWithParam<TRefusal>
{
};

// The refusal of a file, empty when it is read and passes the checks.
QString refusalOf(TForm F, TPolInput Input, const QString& Path)
{
    TPolGrid grid;
    TPolInputError error;
    if (!readForm(F, Path, grid, error) || !CheckPolGrid(Path, grid, Input, error))
        return error.Message.isEmpty() ? QStringLiteral("?") : error.Message;
    return QString();
}

TEST_P(PolRefused, SaysWhatIsWrongAndWhere)
{
    const TRefusal& c = GetParam();
    const TempDir dir;
    const QString path = dir.file(QStringLiteral("spatny.csv"));
    karbo::test::WriteDamagedFile(path, c.Bytes);
    const QString where = (c.Form == TForm::Xml ? QStringLiteral("řádek tabulky ") : QStringLiteral("řádek ")) +
                          QString::number(c.Line);
    EXPECT_EQ(refusalOf(c.Form, c.Input, path).toStdString(),
              QString(c.Fault + QStringLiteral("<BR>Soubor: <I>") + path + QStringLiteral("</I>, ") + where).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Rows, PolRefused, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<TRefusal>& i) { return i.param.Name; });

// Files whose few lines hold millions of fields: refused within the memory
// the process has, naming the file, never by an exception.
struct THuge
{
    std::string Name;
    TForm Form = TForm::Text;
    TPolInput Input = TPolInput::Accidents;
    std::function<QByteArray()> Bytes;
};

void PrintTo(const THuge& h, std::ostream* os) { *os << h.Name; }

const THuge huge[] = {
    {"textHeaderOfTenMillionNames", TForm::Text, TPolInput::Accidents,
     []() -> QByteArray {
         return QByteArray(PREAMBLE "p1;p2a") + QByteArray(";q").repeated(10'000'000) + "\nA1;1.1.2024\n";
     }},
};

class PolHuge : public ::testing::TestWithParam<THuge>
{
};

TEST_P(PolHuge, IsRefusedWithinTheMemoryItHasNamingTheFile)
{
    const TempDir dir;
    const QString path = dir.file(QStringLiteral("velky.csv"));
    karbo::test::WriteDamagedFile(path, GetParam().Bytes());
    QString refusal;
    {
        const karbo::test::TAddressSpaceLimit limit(qint64(512) << 20);
        refusal = refusalOf(GetParam().Form, GetParam().Input, path);
    }
    EXPECT_TRUE(refusal.contains(path)) << refusal.left(300).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, PolHuge, ::testing::ValuesIn(huge),
                         [](const ::testing::TestParamInfo<THuge>& i) { return i.param.Name; });

// What the refusals above must not catch: the same items as the police
// write them.
TEST(PolRefusedNot, TheItemsAsThePoliceWriteThem)
{
    const TempDir dir;
    const QString path = dir.file(QStringLiteral("dobry.csv"));
    const std::pair<TForm, QByteArray> files[] = {
        // A closing ";" after a last field, and one more.
        {TForm::Single, "p1;p2a;p14;obec\nA1;1.1.2024;5;Praha;\nA2;1.1.2024;5;Praha;;\n"},
        {TForm::Text, PREAMBLE "p1;p2a;p36\nA1;1.1.2024;5;\n"},
        // Every time of a day, the unknown time, none, and the times that
        // are no time of a day (read as the hour or the day alone).
        {TForm::Single, "p1;p2a;\x9F" "as\nA1;1.1.2024;0\nA2;1.1.2024;2359\nA3;1.1.2024;905\nA4;1.1.2024;2560\n"
                        "A5;1.1.2024;\nA6;1.1.2024;2460\nA7;1.1.2024;1275\nA8;1.1.2024;-130\nA9;1.1.2024;12:30\n"},
        // Coordinates and kilometres written either way, none given.
        {TForm::Single, "p1;p2a;x;y\nA1;1.1.2024;-740000,5;-1045000.25\nA2;1.1.2024;NULL;\n"},
        {TForm::Text, PREAMBLE "p1;p2a;f;g;p38\nA1;1.1.2024;740000.5;4294967,295;12,5\nA2;1.1.2024;;null;\n"},
    };
    for (const auto& [form, bytes] : files) {
        karbo::test::WriteDamagedFile(path, bytes);
        EXPECT_EQ(refusalOf(form, form == TForm::Single ? TPolInput::Single : TPolInput::Accidents, path).toStdString(),
                  "")
            << bytes.constData();
    }
}

} // namespace

} // namespace poldamagedtest
