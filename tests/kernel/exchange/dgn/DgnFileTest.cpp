// The design file on disk: the buffer and its flush, rewrites at an
// offset, the end-of-design word, pieces too large, a failing file system,
// the seed, and an abandoned element cut back before the file is closed.
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/exchange/dgn/DgnFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace dgnfiletest {

namespace {

// Answers "<missing>" for a file that can't be opened, so a test expecting an empty file still
// fails when there is no file at all.
QByteArray readAll(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The ASSERT macros need a void function and return from this one alone: after a failure here the
// test is marked failed, but its body runs on.
void writeAll(const QString& Path, const QByteArray& Data)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Data), Data.size());
}

// A file system that refuses writes once told to.
class TFailingDgnFile : public tDGNFile
{
public:
    using tDGNFile::tDGNFile;
    bool Fail = false;

protected:
    // Stands in at the step where the buffer goes to the device, so a test can fill the buffer
    // normally, set Fail and have the next flush answer -1.
    int64_t DeviceWrite(const char* Data, int64_t Size) override
    {
        if (Fail)
            return -1;
        return tDGNFile::DeviceWrite(Data, Size);
    }
};

class DgnFileTest : public ::testing::Test
{
protected:
    // Each test gets its own fixture and folder. Files declared in a test body are destroyed
    // before the folder goes, so their destructors can still flush into it.
    QTemporaryDir Dir;
    QString path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
};

TEST_F(DgnFileTest, BufferFlushesOnlyWhenItWouldReachItsEnd)
{
    tDGNFile f(path("a.dgn"));
    ASSERT_TRUE(f.CreateFile());
    EXPECT_FALSE(f.WriteData("x", 1)) << "no buffer yet";
    f.AllocBuffer();
    // 16383 bytes stay in the buffer. One more would make 16384, so the held bytes are flushed
    // first and the new byte starts the buffer again.
    const QByteArray big(16383, 'a');
    ASSERT_TRUE(f.WriteData(big));
    EXPECT_EQ(f.IndexBuf(), 16383);
    EXPECT_EQ(f.FilePosition(), 16383);
    ASSERT_TRUE(f.WriteData("b", 1));
    EXPECT_EQ(f.IndexBuf(), 1) << "the buffered bytes went out before the new one";
    // The position counts flushed and buffered bytes together: 16383 + 1.
    EXPECT_EQ(f.FilePosition(), 16384);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(readAll(path("a.dgn")), QByteArray(big + "b" + QByteArray(2, char(0xFF))));
}

TEST_F(DgnFileTest, RewriteAtAnOffsetThenAppendAtTheEnd)
{
    tDGNFile f(path("b.dgn"));
    ASSERT_TRUE(f.CreateFile());
    f.AllocBuffer();
    ASSERT_TRUE(f.WriteData(QByteArray(10, 'a')));
    ASSERT_TRUE(f.WriteData(QByteArray(10, 'b')));
    // The third argument is an offset from the start of the file. Bytes 5 and 6 are replaced, the
    // length stays 20, and the next plain write must land at 20 rather than at 7.
    ASSERT_TRUE(f.WriteData("XY", 2, 5));
    EXPECT_EQ(f.FilePosition(), 20);
    ASSERT_TRUE(f.WriteData("c", 1));
    // An offset past the end is skipped yet answered with true, so the result alone doesn't tell a
    // caller that the bytes were stored.
    EXPECT_TRUE(f.WriteData("ZZ", 2, 500)) << "beyond the end: nothing written";
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(readAll(path("b.dgn")), QByteArray(QByteArray("aaaaaXYaaabbbbbbbbbbc") + QByteArray(2, char(0xFF))));
}

TEST_F(DgnFileTest, ClosingAnEmptyFileAppendsNothing)
{
    {
        // The file is left to its destructor. With nothing written there is no end-of-design word
        // either, and the result is a file of zero bytes.
        tDGNFile f(path("empty.dgn"));
        ASSERT_TRUE(f.CreateFile());
        f.AllocBuffer();
    }
    EXPECT_TRUE(QFile::exists(path("empty.dgn")));
    EXPECT_EQ(readAll(path("empty.dgn")), QByteArray());
}

TEST_F(DgnFileTest, DestroyingAWrittenFileFlushesAndEndsIt)
{
    {
        // No Close here: the destructor has to flush the three buffered bytes and add the end word
        // itself.
        tDGNFile f(path("d.dgn"));
        ASSERT_TRUE(f.CreateFile());
        f.AllocBuffer();
        ASSERT_TRUE(f.WriteData("abc", 3));
    }
    EXPECT_EQ(readAll(path("d.dgn")), QByteArray("abc\xFF\xFF"));
}

TEST_F(DgnFileTest, OversizedPieceRefused)
{
    tDGNFile f(path("o.dgn"));
    ASSERT_TRUE(f.CreateFile());
    f.AllocBuffer();
    ASSERT_TRUE(f.WriteData("ab", 2));
    EXPECT_FALSE(f.WriteData(QByteArray(DgnBufSize + 1, 'z')));
    // The refusal is whole: no part of the large piece was buffered and the two earlier bytes are
    // still held.
    EXPECT_EQ(f.IndexBuf(), 2);
    EXPECT_TRUE(f.WriteData(QByteArray(DgnBufSize - 2, 'y'))) << "a piece up to the buffer's size is taken";
}

TEST_F(DgnFileTest, FailedWriteLeavesTheEarlierFile)
{
    writeAll(path("keep.dgn"), "earlier drawing");
    {
        TFailingDgnFile f(path("keep.dgn"));
        ASSERT_TRUE(f.CreateFile());
        f.AllocBuffer();
        // 100 bytes fit in the buffer, so nothing reaches the device until WriteBuf below, when
        // Fail is already set.
        ASSERT_TRUE(f.WriteData(QByteArray(100, 'n')));
        f.Fail = true;
        EXPECT_FALSE(f.WriteBuf());
        EXPECT_TRUE(f.Failed());
        // A failed flush is remembered: Close answers false too, and the file already at the path
        // must keep its content.
        EXPECT_FALSE(f.Close());
    }
    EXPECT_EQ(readAll(path("keep.dgn")), QByteArray("earlier drawing"));
}

TEST_F(DgnFileTest, FailedFlushDuringAppendAnswersFalse)
{
    writeAll(path("keep2.dgn"), "earlier");
    {
        TFailingDgnFile f(path("keep2.dgn"));
        ASSERT_TRUE(f.CreateFile());
        f.AllocBuffer();
        ASSERT_TRUE(f.WriteData(QByteArray(10000, 'n')));
        f.Fail = true;
        // 10000 + 10000 passes the buffer's end, so this write has to flush first. The flush fails
        // and WriteData hands the failure on.
        EXPECT_FALSE(f.WriteData(QByteArray(10000, 'm')));
    }
    EXPECT_EQ(readAll(path("keep2.dgn")), QByteArray("earlier"));
}

TEST_F(DgnFileTest, SeedStartsTheFileAndIsReadBack)
{
    tDGNFile f(path("seed.dgn"));
    ASSERT_TRUE(f.CreateFile());
    f.AllocBuffer();
    ASSERT_TRUE(f.WriteBinHdr(deuMm));
    EXPECT_GT(f.FilePosition(), 1264);
    ASSERT_TRUE(f.Close());
    const QByteArray file = readAll(path("seed.dgn"));
    ASSERT_GE(file.size(), 1264 + 2);
    EXPECT_EQ(uint8_t(file[0]), 0x08);
    EXPECT_EQ(uint8_t(file[1]), 0x09);
    EXPECT_EQ(file.right(2), QByteArray(2, char(0xFF)));

    // Walk the seed's elements by their headers: each is whole, the first
    // is the type control block.
    int at = 0;
    int count = 0;
    // Four bytes are enough to read the level, type and length of an element. The last two bytes
    // of the file are the end word and are kept out of the walk.
    while (at + 4 <= file.size() - 2) {
        const tElementHdr h = DecodeElementHdr(file.constData() + at);
        // The header counts 16-bit words after its first four bytes, hence twice the words plus
        // four.
        const int length = 2 * h.Words + 4;
        ASSERT_LE(at + length, file.size() - 2);
        at += length;
        ++count;
    }
    EXPECT_EQ(at, file.size() - 2);
    EXPECT_GE(count, 2);

    const tElementHdr h = DecodeElementHdr(file.constData());
    // The body starts after the element header, so its size is the element's whole length less
    // that header.
    const tDgnData body = file.mid(DgnElementHdrSize, 2 * h.Words + 4 - DgnElementHdrSize);
    tDgnSettings settings;
    // Creating the type control block also fills the settings passed in. The checks below read
    // them, not the element.
    const tDgnElementPtr tcb = DgnCreateElement(h, body, &settings);
    ASSERT_TRUE(tcb);
    EXPECT_EQ(settings.Units().NameOfMaster, QStringLiteral("m"));
    EXPECT_EQ(settings.Units().NameOfSub, QStringLiteral("mm"));
    EXPECT_EQ(settings.Units().SubPerMaster, 1000u);
    EXPECT_EQ(settings.Units().UorPerSub, 1u);
    EXPECT_EQ(settings.GlobalOrigin.X, 0.0);
    EXPECT_EQ(settings.GlobalOrigin.Y, 0.0);
    EXPECT_EQ(settings.GlobalOrigin.Z, 0.0);
    // 1000 subunits of one unit of resolution each make a metre, so one unit is 1/1000 m.
    EXPECT_DOUBLE_EQ(settings.UnitsMultipilier(), 0.001) << "one unit of resolution is a millimetre";
}

TEST_F(DgnFileTest, MissingSeedFails)
{
    tDGNFile f(path("noseed.dgn"));
    ASSERT_TRUE(f.CreateFile());
    f.AllocBuffer();
    f.SeedResource = QStringLiteral("NO_SUCH_SEED");
    EXPECT_FALSE(f.WriteBinHdr(deuMm));
    // A seed that can't be found must leave the file at its start, with nothing partly written.
    EXPECT_EQ(f.FilePosition(), 0);
}

// ---- an abandoned element ----

struct TCutCase
{
    const char* name;
    // Bytes in each of the three whole elements; Abandoned is how many bytes of a fourth are
    // written before the cut.
    int ElementSize;
    int Abandoned;
};

// gtest finds this by argument type and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const TCutCase& c, std::ostream* os) { *os << c.name; }

class DgnFileCutBack : public DgnFileTest, public ::testing::WithParamInterface<TCutCase>
{
};

TEST_P(DgnFileCutBack, FileEndsAfterTheLastWholeElement)
{
    const TCutCase& c = GetParam();
    QByteArray expected;
    {
        tDGNFile f(path("cut.dgn"));
        ASSERT_TRUE(f.CreateFile());
        f.AllocBuffer();
        for (int i = 0; i < 3; ++i) {
            const QByteArray element(c.ElementSize, char('1' + i));
            ASSERT_TRUE(f.WriteData(element));
            expected += element;
        }
        // With 6000-byte elements the third one pushes the first two out, so begun is 18000 with
        // 12000 bytes flushed and 6000 buffered.
        const int begun = f.FilePosition();
        for (int written = 0; written < c.Abandoned; written += 1000)
            ASSERT_TRUE(f.WriteData(QByteArray(std::min(1000, c.Abandoned - written), '4')));
        // Close follows the cut, so the end word must land right after the third element and no
        // '4' may remain.
        ASSERT_TRUE(f.CutBack(begun));
        EXPECT_EQ(f.FilePosition(), begun);
        ASSERT_TRUE(f.Close());
    }
    EXPECT_EQ(readAll(path("cut.dgn")), QByteArray(expected + QByteArray(2, char(0xFF))));
}

INSTANTIATE_TEST_SUITE_P(Cases, DgnFileCutBack,
                         ::testing::Values(TCutCase{"within_the_buffer", 40, 30},
                                           TCutCase{"across_a_flush", 6000, 9000},
                                           TCutCase{"after_flushed_elements", 7000, 500}));

TEST_F(DgnFileTest, ReadOnlyFileIsLeftAsItWas)
{
    writeAll(path("r.dgn"), "abc");
    {
        tDGNFile f(path("r.dgn"));
        // A file opened for reading must not get the end word when it is destroyed.
        ASSERT_TRUE(f.OpenFile(DgnMode(rmReadOnly)));
        EXPECT_TRUE(f.FileIsOpen());
        EXPECT_EQ(f.FilePosition(), 0);
    }
    EXPECT_EQ(readAll(path("r.dgn")), QByteArray("abc"));
    tDGNFile missing(path("none.dgn"));
    EXPECT_FALSE(missing.OpenFile(DgnMode(rmReadOnly)));
    // -1 marks a file that isn't open, as against 0 for one open at its start.
    EXPECT_EQ(missing.FilePosition(), -1);
}

} // namespace

} // namespace dgnfiletest
