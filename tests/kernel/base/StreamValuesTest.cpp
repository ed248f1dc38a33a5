#include "kernel/base/StreamValues.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/StreamAdapters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TShortRead
{
};

[[noreturn]] void shortRead() { throw TShortRead(); }

QByteArray content(const IStreamPtr& s)
{
    const int64_t size = GetIStreamSize(s);
    QByteArray b(qsizetype(size), Qt::Uninitialized);
    s->Seek(0, IStream::STREAM_SEEK_SET);
    s->Read(b.data(), size);
    return b;
}

// A stream that takes no byte, as a full disk does.
class TFullStream : public IStream
{
public:
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, TStreamSeek) override { return 0; }
    void SetSize(int64_t) override {}
};

TEST(StreamValues, ValuesAreLittleEndianAndReadBack)
{
    IStreamPtr s = NewMemoryIStream();
    TStreamWriter w(*s, shortRead);
    w.U8(0xAB);
    w.U16(0x1234);
    w.U32(0xDEADBEEF);
    w.I32(-2);
    w.I64(-0x0102030405060708LL);
    w.F64(0.1);
    w.AnsiText(QStringLiteral("Žluť"));
    const QByteArray bytes = content(s);
    EXPECT_EQ(bytes.left(11).toHex(), QByteArray("ab3412efbeaddefeffffff"));
    EXPECT_EQ(bytes.mid(11, 8).toHex(), QByteArray("f8f8f9fafbfcfdfe"));
    EXPECT_EQ(bytes.mid(19, 8).toHex(), QByteArray("9a9999999999b93f"));
    EXPECT_EQ(bytes.mid(27).toHex(), QByteArray("040000008e6c759d"));   // windows-1250

    s->Seek(0, IStream::STREAM_SEEK_SET);
    TStreamReader r(*s, shortRead);
    EXPECT_EQ(r.U8(), 0xAB);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.U32(), 0xDEADBEEFu);
    EXPECT_EQ(r.I32(), -2);
    EXPECT_EQ(r.I64(), -0x0102030405060708LL);
    EXPECT_EQ(r.F64(), 0.1);
    EXPECT_EQ(r.AnsiText(), QStringLiteral("Žluť"));
    EXPECT_EQ(r.Left(), 0);
    EXPECT_THROW(r.U8(), TShortRead);
}

TEST(StreamValues, TextsWithNulsReadAsLines)
{
    IStreamPtr s = NewMemoryIStream(QByteArray("\x07\0\0\0a\0b\0c\0\0", 11));
    TStreamReader r(*s, shortRead);
    EXPECT_EQ(r.AnsiText(), QStringLiteral("a\rb\rc\r"));
}

TEST(StreamValues, AValueCutByTheEndFailsWithTheCallersError)
{
    for (int cut = 0; cut < 8; ++cut) {
        IStreamPtr s = NewMemoryIStream(QByteArray(cut, '\x01'));
        TStreamReader r(*s, shortRead);
        EXPECT_THROW(r.F64(), TShortRead) << cut;
    }
}

TEST(StreamValues, ACountBeyondTheStreamFailsBeforeAllocating)
{
    // A damaged count of 4 GiB - 1 in a stream of 8 bytes.
    IStreamPtr s = NewMemoryIStream(QByteArray("\xff\xff\xff\xff" "abcd", 8));
    TStreamReader r(*s, shortRead);
    EXPECT_THROW(r.AnsiText(), TShortRead);
    s->Seek(4, IStream::STREAM_SEEK_SET);
    EXPECT_THROW(r.Bytes(5), TShortRead);
    EXPECT_THROW(r.Bytes(-1), TShortRead);
    EXPECT_EQ(r.Bytes(4), QByteArray("abcd"));
    EXPECT_EQ(r.Bytes(0), QByteArray());
}

TEST(StreamValues, ARefusedWriteFailsWithTheCallersError)
{
    TFullStream full;
    TStreamWriter w(full, shortRead);
    EXPECT_THROW(w.U32(1), TShortRead);
    w.Bytes(QByteArray());   // nothing to write is no failure
}

TEST(StreamValues, AFailureRoutineThatReturnsStillStopsTheRead)
{
    IStreamPtr s = NewMemoryIStream();
    TStreamReader r(*s, [] {});
    EXPECT_THROW(r.U16(), EInOutError);
}

} // namespace
