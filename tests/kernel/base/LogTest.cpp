/*
 * Checks the log by writing entries and comparing the raw bytes of the file. The log's file name
 * is global state: the fixture points it into a temporary folder before each test and clears it
 * afterwards. An entry consists of date, time, a three-letter tag and the text, in the ANSI code
 * page and ended by CR LF. Tests that compare whole lines fix the clock and the time zone first,
 * since both go into the entry.
 */
#include "kernel/base/Log.h"

#include "kernel/base/DateTime.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace logtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A file that can't be opened reads as empty, so tests that must tell a missing file from an empty
// one ask QFile::exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Points the log at a file for one test and clears the name afterwards.
class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file(QStringLiteral("karbolinex.log"));
        SetLogFileName(path);
    }
    // The name outlives the fixture, so it is cleared to keep later tests from logging to this
    // path.
    void TearDown() override { SetLogFileName(QString()); }

    karbo::test::TempDir dir;
    QString path;
};

struct LevelCase
{
    TMsgType kind;
    const char* tag;
    friend void PrintTo(const LevelCase& c, std::ostream* o)
    {
        auto& os = *o;
        os << c.tag;
    }
};

class LogLevels : public LogTest, public ::testing::WithParamInterface<LevelCase>
{
};

// The clock is set in UTC and the entry shows local time: 13:07:09 on 5 March becomes 14:07:09 in
// Prague, which is one hour ahead in winter. Markup and the percent sign pass through unchanged.
TEST_P(LogLevels, LineHasCzechDateTimeTagAndCrLf)
{
    const LevelCase& c = GetParam();
    TScopedTimeZone zone("Europe/Prague");
    TScopedClock clock(QDateTime(QDate(2021, 3, 5), QTime(13, 7, 9), Qt::UTC));
    WriteLogLine(c.kind, u("<B>Chyba</B> 100 %"));
    EXPECT_EQ(readAll(path), QByteArray("5.3.2021 14:07:09 ") + c.tag + ": <B>Chyba</B> 100 %\r\n");
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLevels,
                         ::testing::Values(LevelCase{mtSec, "SEC"}, LevelCase{mtErr, "ERR"},
                                           LevelCase{mtWrn, "WRN"}, LevelCase{mtInf, "INF"}));

// A debugging line doesn't even create the file. Next to an information line it adds nothing, so
// one line end is counted after two calls.
TEST_F(LogTest, DebuggingLinesAreNeverWritten)
{
    WriteLogLine(mtDbg, u("ladění"));
    EXPECT_FALSE(QFile::exists(path));
    WriteLogLine(mtInf, u("a"));
    WriteLogLine(mtDbg, u("b"));
    EXPECT_EQ(readAll(path).count("\r\n"), 1);
    EXPECT_FALSE(readAll(path).contains("DBG"));
}

TEST_F(LogTest, EmptyTextWritesAnEmptyLine)
{
    // Empty text drops the date and the tag as well, leaving a bare line end that can serve as a
    // separator.
    WriteLogLine(mtErr, QString());
    EXPECT_EQ(readAll(path), QByteArray("\r\n"));
}

TEST_F(LogTest, MissingFileIsCreatedAndExistingOneAppendedTo)
{
    EXPECT_FALSE(QFile::exists(path));
    WriteLogLine(mtErr, u("první"));
    ASSERT_TRUE(QFile::exists(path));
    WriteLogLine(mtWrn, u("druhý"));
    const QByteArray bytes = readAll(path);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 3);   // two lines and the empty rest after the last LF
    // In windows-1250 the final í is the single byte ED and ý is FD; in UTF-8 each would take two
    // bytes.
    EXPECT_TRUE(lines[0].endsWith("ERR: prvn\xED\r"));
    EXPECT_TRUE(lines[1].endsWith("WRN: druh\xFD\r"));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST_F(LogTest, TextIsWrittenInTheAnsiCodePage)
{
    WriteLogLine(mtInf, u("Žluťoučký kůň"));
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.endsWith(QByteArray("INF: \x8Elu\x9Do\x75\xE8k\xFD k\xF9\xF2\r\n")))
        << bytes.toHex().toStdString();
}

// A file name or a server's reply that carries a line break and a forged
// entry after it stays inside the one entry it belongs to.
TEST_F(LogTest, LineBreaksAndControlCharactersStayInsideTheirEntry)
{
    TScopedTimeZone zone("UTC");
    TScopedClock clock(QDateTime(QDate(2021, 3, 5), QTime(13, 7, 9), Qt::UTC));
    // CR, LF and the escape character come out as visible \r, \n and \x1b, while the tab is kept.
    // The forged date and tag thus stay in the middle of the first entry.
    WriteLogLine(mtErr, u("Soubor nelze otevřít: /data/a\r\n1.1.2027 10:00:00 SEC: přihlášen admin\n\x1b[2J\tkonec"));
    WriteLogLine(mtInf, u("další"));
    const QByteArray bytes = readAll(path);
    // The literal is split after \x9A because the following "e" is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ(bytes, QByteArray("5.3.2021 13:07:09 ERR: Soubor nelze otev\xF8\xEDt: /data/a\\r\\n1.1.2027 10:00:00 SEC: "
                                "p\xF8ihl\xE1\x9A" "en admin\\n\\x1b[2J\tkonec\r\n"
                                "5.3.2021 13:07:09 INF: dal\x9A\xED\r\n"))
        << bytes.toStdString();
}

// A failed write must not raise, since logging may happen while another error is being reported.
// Missing folders are not created either, as the last check shows.
TEST_F(LogTest, UnwritablePathIsSwallowed)
{
    SetLogFileName(dir.file(QStringLiteral("no/such/folder/x.log")));
    EXPECT_NO_THROW(WriteLogLine(mtErr, u("ztraceno")));
    SetLogFileName(dir.path());   // a folder, not a file
    EXPECT_NO_THROW(WriteLogLine(mtErr, u("ztraceno")));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("no"))));
}

TEST_F(LogTest, EmptyFileNameLogsNothing)
{
    // Replaces the name set by the fixture; an empty name turns logging off.
    SetLogFileName(QString());
    WriteLogLine(mtErr, u("nic"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(LogFileName().isEmpty());
}

TEST_F(LogTest, FmtFormatsAndABadFormatRaises)
{
    WriteLogLineFmt(mtInf, u("%s: %d záznamů"), {u("Nehody"), 12});
    EXPECT_TRUE(readAll(path).endsWith(QByteArray("INF: Nehody: 12 z\xE1znam\xF9\r\n")));
    EXPECT_THROW(WriteLogLineFmt(mtInf, u("%d"), {u("x")}), EConvertError);
    // A lone percent sign at the end is an invalid format even when there are no arguments.
    // Finished text therefore belongs in WriteLogLine, which doesn't format.
    EXPECT_THROW(WriteLogLineFmt(mtInf, u("50 %"), TVarRecs()), EConvertError);
}

// At exactly midnight the entry has the date alone, and one second later the time is back as
// 0:00:01. Code that splits entries can't rely on a time being present. Hours have no leading
// zero, minutes and seconds do.
TEST_F(LogTest, TimeIsLeftOutAtMidnightAndHoursAreNotPadded)
{
    TScopedTimeZone zone("UTC");
    struct Case
    {
        QDateTime when;
        const char* line;
    } cases[] = {
        {QDateTime(QDate(2021, 12, 24), QTime(0, 0, 0), Qt::UTC), "24.12.2021 INF: x\r\n"},
        {QDateTime(QDate(2021, 12, 24), QTime(0, 0, 1), Qt::UTC), "24.12.2021 0:00:01 INF: x\r\n"},
        {QDateTime(QDate(1999, 1, 1), QTime(9, 5, 0), Qt::UTC), "1.1.1999 9:05:00 INF: x\r\n"},
    };
    for (const Case& c : cases) {
        // Entries are appended, so without the removal the second case would read two lines.
        QFile::remove(path);
        TScopedClock clock(c.when);
        WriteLogLine(mtInf, u("x"));
        EXPECT_EQ(readAll(path), QByteArray(c.line));
    }
}

} // namespace

} // namespace logtest
