/*
 * Checks the adapters between Qt devices and the IStream interface in both directions, and the
 * helper functions that work on such streams. TStreamAdapter2 presents a QIODevice as a stream,
 * while TIStreamAdapter presents a stream as a QIODevice, so one test chains both over a file.
 * Memory streams stand in where no real device is needed. Much of the checking concerns the
 * position, since an adapter and the stream beneath it can both move it.
 */
#include "kernel/base/StreamAdapters.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <QBuffer>
#include <QFile>
#include <QTextStream>

namespace streamadapterstest {

namespace {

// The bytes repeat every 256 and a different seed shifts each of them, so pattern(12000) and
// pattern(12000, 1) differ from their first byte, 0 against 1.
QByteArray pattern(int size, int seed = 0)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

TEST(StreamAdapter, ReadsWritesAndSeeksTheUnderlyingDevice)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        TStreamAdapter2 a(&buffer);  // not owned: the buffer outlives it
        EXPECT_EQ(a.Write("hello world", 11), 11);
        EXPECT_EQ(a.GetSize(), 11);
        EXPECT_EQ(a.GetPosition(), 11);
        // Five back from the end of 11 bytes is position 6, where "world" starts.
        EXPECT_EQ(a.Seek(-5, IStream::STREAM_SEEK_END), 6);
        char out[8] = {};
        // Eight bytes are asked for and five are left: a short read returns the number read and
        // does not raise.
        EXPECT_EQ(a.Read(out, 8), 5);
        EXPECT_EQ(QByteArray(out, 5), QByteArray("world"));
        a.SetPosition(0);
        EXPECT_EQ(a.Seek(2, IStream::STREAM_SEEK_CUR), 2);
        // Shrinking cuts the device's own content, which is why the buffer holds just "hello"
        // after the adapter is gone.
        a.SetSize(5);
        EXPECT_EQ(a.GetSize(), 5);
        EXPECT_EQ(a.GetStream(), &buffer);
        EXPECT_THROW(a.Seek(-1, IStream::STREAM_SEEK_SET), EInOutError);
    }
    EXPECT_EQ(buffer.data(), QByteArray("hello"));
}

TEST(StreamAdapter, StatReportsSizeTimeAndLocks)
{
    TScopedClock clock(QDateTime(QDate(2024, 3, 1), QTime(12, 30), QTimeZone::utc()));
    TScopedTimeZone zone("Europe/Prague");
    auto a = NewMemoryStreamAdapter();
    // A null target is accepted and reported as success.
    EXPECT_EQ(a->Stat(nullptr, 0), S_OK);
    TStatStg st;
    // Stat must clear a name left over from earlier use of the record.
    st.Name = QStringLiteral("stale");
    ASSERT_EQ(a->Stat(&st, 0), S_OK);
    EXPECT_EQ(st.Type, STGTY_STREAM);
    EXPECT_EQ(st.Size, 0u);
    EXPECT_TRUE(st.Name.isEmpty());
    EXPECT_EQ(st.LocksSupported, LOCK_WRITE);
    const int64_t expected = DateTimeToFileTimeLocal(Now());  // 13:30 local time, as it is
    EXPECT_EQ(st.ModificationTime, expected);
    EXPECT_EQ(st.CreationTime, expected);
    EXPECT_EQ(st.AccessTime, expected);
    a->Write("abc", 3);
    a->Stat(&st, 0);
    EXPECT_EQ(st.Size, 3u);
}

TEST(StreamAdapter, CloneCopiesTheWholeContent)
{
    auto a = NewMemoryStreamAdapter(pattern(100000));
    a->SetPosition(500);
    IStreamAdapterPtr copy;
    ASSERT_EQ(a->Clone(copy), S_OK);
    ASSERT_TRUE(copy);
    // Cloning leaves both streams at their end; the source does not go back to 500, so a caller
    // that needs its place must save it.
    EXPECT_EQ(a->GetPosition(), 100000);
    EXPECT_EQ(copy->GetPosition(), 100000);
    EXPECT_EQ(CompareIStreams(a, copy), 0);
    copy->SetPosition(0);
    copy->Write("x", 1);
    EXPECT_NE(CompareIStreams(a, copy), 0);  // a copy, not a view
}

TEST(StreamAdapter, CloneOfAStreamThatFailsReportsInsteadOfRaising)
{
    QBuffer closed;  // never opened: reading and seeking fail
    TStreamAdapter2 a(&closed);
    // Starts filled to show that a failed clone also resets the caller's pointer.
    IStreamAdapterPtr copy = NewMemoryStreamAdapter();
    EXPECT_EQ(a.Clone(copy), E_UNEXPECTED);
    EXPECT_FALSE(copy);
}

TEST(StreamAdapter, OwnedStreamGoesWithTheAdapter)
{
    // QPointer turns null when its QObject is deleted, so it can be tested after the owner has
    // gone without touching freed memory.
    QPointer<QBuffer> buffer = new QBuffer;
    buffer->open(QIODevice::ReadWrite);
    {
        TStreamAdapter2 a(buffer, TStreamAdapter2::soOwned);
    }
    EXPECT_TRUE(buffer.isNull());
}

TEST(IStreamDevice, QtStreamsReadAndWriteThroughIt)
{
    IStreamPtr mem = NewMemoryIStream();
    {
        TIStreamAdapter dev(mem);
        // The text stream is declared after the device and so destroyed first, which flushes its
        // buffered text into a device that still exists.
        QTextStream out(&dev);
        out << "Žluťoučký kůň\n" << 42;
    }
    EXPECT_EQ(static_cast<TMemoryIStream&>(*mem).Data(), QByteArray("Žluťoučký kůň\n42"));

    mem->Seek(3, IStream::STREAM_SEEK_SET);
    TIStreamAdapter dev(mem);
    EXPECT_EQ(dev.pos(), 3);  // starts where the stream stands
    // Asking the stream for its end moves the position beneath the device, so the test seeks the
    // device back to 0 before it reads.
    EXPECT_EQ(dev.size(), mem->Seek(0, IStream::STREAM_SEEK_END));
    ASSERT_TRUE(dev.seek(0));
    EXPECT_EQ(dev.readLine(), QByteArray("Žluťoučký kůň\n"));
    EXPECT_EQ(dev.readAll(), QByteArray("42"));
    EXPECT_TRUE(dev.atEnd());
    dev.SetSize(2);
    EXPECT_EQ(dev.size(), 2);
    EXPECT_FALSE(dev.seek(-1));
}

TEST(IStreamDevice, RoundTripOverAFileAdapter)
{
    karbo::test::TempDir tmp;
    QFile file(tmp.file(QStringLiteral("data.bin")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Without soOwned the adapter leaves the file alone, as it must for a file that lives on the
    // stack.
    auto adapter = std::make_shared<TStreamAdapter2>(&file);
    TIStreamAdapter dev(adapter);
    const QByteArray data = pattern(20000, 7);
    EXPECT_EQ(dev.write(data), data.size());
    // QFile may still keep written bytes in its own buffer; flushing brings them to the file
    // before its size is checked.
    file.flush();
    EXPECT_EQ(file.size(), data.size());
    ASSERT_TRUE(dev.seek(0));
    EXPECT_EQ(dev.readAll(), data);
    adapter->SetSize(10);
    EXPECT_EQ(file.size(), 10);
}

TEST(IStreamHelpers, IntegersAndBytesAreLittleEndian)
{
    IStreamPtr s = NewMemoryIStream();
    IStreamWriteInteger(*s, 0x01020304);
    IStreamWriteInteger(*s, -2);
    // 0x01020304 is stored from its lowest byte up, and -2 follows in two's complement as FE FF FF
    // FF.
    EXPECT_EQ(static_cast<TMemoryIStream&>(*s).Data(), QByteArray("\x04\x03\x02\x01\xFE\xFF\xFF\xFF", 8));
    s->Seek(0, IStream::STREAM_SEEK_SET);
    EXPECT_EQ(IStreamReadInteger(*s), 0x01020304);
    EXPECT_EQ(IStreamReadInteger(*s), -2);
    // At the end a byte reads as 0, which the result alone cannot tell from a stored 0.
    EXPECT_EQ(IStreamReadByte(*s), 0);  // nothing left

    IStreamPtr shortOne = NewMemoryIStream(QByteArray("\xAB\xCD", 2));
    // Just AB and CD are there; they fill the two low bytes.
    EXPECT_EQ(IStreamReadInteger(*shortOne), 0xCDAB);  // the missing high bytes are 0
    shortOne->Seek(0, IStream::STREAM_SEEK_SET);
    EXPECT_EQ(IStreamReadByte(*shortOne), 0xAB);
}

TEST(IStreamHelpers, SizeKeepsThePosition)
{
    IStreamPtr s = NewMemoryIStream(pattern(300));
    s->Seek(120, IStream::STREAM_SEEK_SET);
    EXPECT_EQ(GetIStreamSize(s), 300);
    // The size is found without losing the caller's place, and a null stream counts as 0 bytes.
    EXPECT_EQ(s->Seek(0, IStream::STREAM_SEEK_CUR), 120);
    EXPECT_EQ(GetIStreamSize(IStreamPtr()), 0);
}

// The first differing byte decides; if the shorter buffer is a prefix of the longer, the shorter
// sorts first.
TEST(IStreamHelpers, CompareBuffersIsUnsignedThenByLength)
{
    EXPECT_EQ(CompareBuffers("ab", "abc", 2, 3), -1);
    EXPECT_EQ(CompareBuffers("abc", "ab", 3, 2), 1);
    EXPECT_EQ(CompareBuffers("abc", "abc", 3, 3), 0);
    // As signed characters 0x80 would be -128 and sort below 0x7F.
    EXPECT_EQ(CompareBuffers("\x80", "\x7F", 1, 1), 1);  // unsigned bytes
    EXPECT_EQ(CompareBuffers("", "", 0, 0), 0);
}

TEST(IStreamHelpers, CompareStreamsByContentKeepingPositions)
{
    const QByteArray common = pattern(5120);
    struct Case
    {
        QByteArray a, b;
        int expected;
    } cases[] = {
        {common, common + "x", -1},            // equal for one whole chunk, then one ends
        {common + "xy", common + "x", 1},
        {pattern(12000), pattern(12000), 0},
        {pattern(12000), pattern(12000, 1), -1},
        {QByteArray(), QByteArray(), 0},
        {QByteArray(), QByteArray("a"), -1},
    };
    for (const auto& c : cases) {
        IStreamPtr a = NewMemoryIStream(c.a), b = NewMemoryIStream(c.b);
        // The streams stand at different places beforehand, so equal results show that the
        // comparison covers the content from its start, whatever the positions were.
        a->Seek(c.a.size() / 2, IStream::STREAM_SEEK_SET);
        b->Seek(1, IStream::STREAM_SEEK_SET);
        EXPECT_EQ(CompareIStreams(a, b), c.expected) << c.a.size() << " / " << c.b.size();
        EXPECT_EQ(a->Seek(0, IStream::STREAM_SEEK_CUR), c.a.size() / 2);
        EXPECT_EQ(b->Seek(0, IStream::STREAM_SEEK_CUR), 1); // a stream may stand past its end
    }
    IStreamPtr s = NewMemoryIStream(QByteArray("x"));
    // Both arguments are one stream with one position, so reading them in turn would pair up
    // different bytes.
    EXPECT_EQ(CompareIStreams(s, s), 0);
    EXPECT_EQ(CompareIStreams(IStreamPtr(), IStreamPtr()), 0);
    // A null stream sorts before a real one and equals another null.
    EXPECT_EQ(CompareIStreams(IStreamPtr(), s), -1);
    EXPECT_EQ(CompareIStreams(s, IStreamPtr()), 1);
}

TEST(FileTime, DateTimesCountTicksSince1601)
{
    // Day 0 of the date-time is 30 December 1899, which is 109205 days after 1 January 1601. A day
    // has 864000000000 ticks of 100 ns, so day 25569 gives (25569 + 109205) * 864000000000 =
    // 116444736000000000.
    EXPECT_EQ(DateTimeToFileTimeLocal(-109205.0), 0);
    EXPECT_EQ(DateTimeToFileTimeLocal(0.0), 109205LL * 864000000000LL);
    // 1 January 1970 00:00 is the well-known 116444736000000000.
    EXPECT_EQ(DateTimeToFileTimeLocal(25569.0), 116444736000000000LL);
    // Half a day, and one millisecond past midnight, exactly.
    EXPECT_EQ(DateTimeToFileTimeLocal(25569.5), 116444736000000000LL + 432000000000LL);
    // A double of this size cannot hold one millisecond as a fraction of a day exactly, so getting
    // precisely 10000 ticks takes rounding to the millisecond.
    EXPECT_EQ(DateTimeToFileTimeLocal(25569.0 + 1.0 / 86400000.0), 116444736000000000LL + 10000LL);
}

} // namespace

} // namespace streamadapterstest
