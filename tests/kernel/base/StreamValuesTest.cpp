/*
 * Writes and reads binary values through streams and checks the bytes, positions and failures that
 * come out. The value tests put a TStreamReader or TStreamWriter over a stream with shortRead as
 * the failure routine, and expect TShortRead where data or space runs out. Two parameterised
 * suites go further: one tabulates what the three end-of-data choices give, the other runs each
 * read over a memory stream and a plain one and compares the outcomes. The last group lends byte
 * buffers to reusable memory streams, whose other holders must let go before a buffer comes back.
 */
#include "kernel/base/StreamValues.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/StreamAdapters.h"
#include "support/PlainStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace streamvaluestest {

namespace {

// An empty type of the tests' own, so that catching it proves the error came from the caller's
// routine and not from the reader's own EInOutError.
struct TShortRead
{
};

// The failure routine handed to readers and writers alike; despite the name it also reports a
// refused write.
[[noreturn]] void shortRead() { throw TShortRead(); }

// Returns the whole stream from its start, wherever the position was. It leaves the position
// behind the bytes it read, so a test that wants to read values afterwards has to seek back to 0
// first.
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
    // Reports zero bytes taken instead of throwing, so the writer itself has to notice the short
    // count and call its failure routine.
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, TStreamSeek) override { return 0; }
    void SetSize(int64_t) override {}
};

// The values lie without padding: 1 + 2 + 4 + 4 bytes make the first 11, the I64 starts at 11, the
// F64 at 19 and the text at 27. The offsets in the checks follow from these widths, so a value
// added in between shifts all that come after it.
TEST(StreamValues, ValuesAreLittleEndianAndReadBack)
{
    IStreamPtr s = NewMemoryIStream();
    TStreamWriter w(*s, shortRead);
    w.U8(0xAB);
    w.U16(0x1234);
    w.U32(0xDEADBEEF);
    w.I32(-2);
    // In two's complement this is 0xFEFDFCFBFAF9F8F8, stored from its lowest byte as f8 f8 f9 fa
    // fb fc fd fe. With nearly all bytes different, a swapped half or a reversed order shows.
    w.I64(-0x0102030405060708LL);
    w.F64(0.1);
    // A text is a 32-bit count followed by one byte per character, here 04 00 00 00 and then four
    // bytes.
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
    // Exact equality is right here although 0.1 has no exact binary form: the same eight bytes
    // come back, with no arithmetic in between.
    EXPECT_EQ(r.F64(), 0.1);
    EXPECT_EQ(r.AnsiText(), QStringLiteral("Žluť"));
    EXPECT_EQ(r.Left(), 0);
    EXPECT_THROW(r.U8(), TShortRead);
}

TEST(StreamValues, TextsWithNulsReadAsLines)
{
    // The length 11 is given because the data holds NULs, at which a plain literal would end.
    // After the count of 7 come a, NUL, b, NUL, c, NUL, NUL: the very last NUL is dropped and the
    // other three become carriage returns, which leaves six characters.
    IStreamPtr s = NewMemoryIStream(QByteArray("\x07\0\0\0a\0b\0c\0\0", 11));
    TStreamReader r(*s, shortRead);
    EXPECT_EQ(r.AnsiText(), QStringLiteral("a\rb\rc\r"));
}

TEST(StreamValues, AValueCutByTheEndFailsWithTheCallersError)
{
    // Runs through every length shorter than a double, from no byte at all to seven of the eight.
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
    // Moves to just behind the count, whatever position the failed read left. The reader has to
    // follow a seek made on the stream itself.
    s->Seek(4, IStream::STREAM_SEEK_SET);
    // Only four bytes are left. The refused requests for 5 and -1 must consume nothing, or the
    // read of 4 below would not find "abcd" whole.
    EXPECT_THROW(r.Bytes(5), TShortRead);
    EXPECT_THROW(r.Bytes(-1), TShortRead);
    EXPECT_EQ(r.Bytes(4), QByteArray("abcd"));
    // Asking for no bytes succeeds even at the very end.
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
    // The routine is expected to throw, but this one returns. The reader must then raise an error
    // of its own, or U16 would hand out a value that was never read.
    TStreamReader r(*s, [] {});
    EXPECT_THROW(r.U16(), EInOutError);
}

// ---- the end of data as a choice ----------------------------------------------------------

// What one read gives where the stream ends: Read reads from Data (after
// Before bytes were read) and gives the value as a number, or raises.
struct EndOfDataCase
{
    const char* Name;
    // Decides what a fixed-size value gives when the data ends inside it: Raise calls the failure
    // routine, Zero gives 0 and uses up the remaining bytes, ZeroFill keeps the bytes that are
    // there and takes the missing high ones as zero.
    TEndOfData EndOfData;
    QByteArray Data;
    // Must not exceed the size of Data, so that these first reads are whole ones and do not depend
    // on the choice under test.
    int Before;
    std::function<int64_t(TStreamReader&)> Read;
    // When set, Expected and LeftAfter are not looked at.
    bool Raises;
    int64_t Expected;
    // Bytes left afterwards (-1: not asked, the read raised).
    int64_t LeftAfter;
};

// Found by the test framework through the argument's namespace; it makes a failing case show its
// name instead of a dump of the struct's bytes.
void PrintTo(const EndOfDataCase& c, std::ostream* os) { *os << c.Name; }

class StreamEndOfData : public testing::TestWithParam<EndOfDataCase>
{
};

// Builds the reader with the case's choice, uses up the leading bytes, then checks either the
// failure or both the value and what is left. The bytes left matter as much as the value: a cut
// value that gives zero must still move to the end.
TEST_P(StreamEndOfData, ReadsAsChosen)
{
    const EndOfDataCase& c = GetParam();
    IStreamPtr s = NewMemoryIStream(c.Data);
    TStreamReader r(*s, shortRead, c.EndOfData);
    for (int i = 0; i < c.Before; ++i)
        r.U8();
    if (c.Raises) {
        EXPECT_THROW(c.Read(r), TShortRead);
        return;
    }
    EXPECT_EQ(c.Read(r), c.Expected);
    EXPECT_EQ(r.Left(), c.LeftAfter);
}

const auto u32 = [](TStreamReader& r) { return int64_t(r.U32()); };
const auto u16 = [](TStreamReader& r) { return int64_t(r.U16()); };
// Scaled by 1000 so that the fraction survives the conversion to an integer: 1.5 becomes 1500.
const auto f64 = [](TStreamReader& r) { return int64_t(r.F64() * 1000); };
const auto bytes3 = [](TStreamReader& r) { return int64_t(r.Bytes(3).size()); };
const auto ansi32 = [](TStreamReader& r) { return int64_t(r.AnsiText32().size()); };
const auto utf16 = [](TStreamReader& r) { return int64_t(r.Utf16Text().size()); };
// Skipping gives no value, so the constant 0 only satisfies the comparison; what is really checked
// is LeftAfter.
const auto skip9 = [](TStreamReader& r) {
    r.Skip(9);
    return int64_t(0);
};
const QByteArray two("\x34\x12", 2);
// One byte short of a U32. Filled with zero it reads 0x030201; after one byte has been used up, 02
// and 03 remain and give 0x0302.
const QByteArray threeOfU32("\x01\x02\x03", 3);
// 1.5 as a double.
const QByteArray oneAndAHalf("\0\0\0\0\0\0\xf8\x3f", 8);

// Counted reads differ from plain values: a count larger than the data raises even under Zero and
// ZeroFill. The UTF-16 count is in 16-bit units, so a count of 2 needs four bytes and fails with
// the three that follow it.
INSTANTIATE_TEST_SUITE_P(
    Choices, StreamEndOfData,
    testing::Values(
        EndOfDataCase{"raise_whole_value", TEndOfData::Raise, two, 0, u16, false, 0x1234, 0},
        EndOfDataCase{"raise_cut_value", TEndOfData::Raise, threeOfU32, 0, u32, true, 0, -1},
        EndOfDataCase{"raise_at_end", TEndOfData::Raise, two, 2, u16, true, 0, -1},
        EndOfDataCase{"zero_whole_value", TEndOfData::Zero, two, 0, u16, false, 0x1234, 0},
        EndOfDataCase{"zero_cut_value_reads_zero", TEndOfData::Zero, threeOfU32, 0, u32, false, 0, 0},
        EndOfDataCase{"zero_whole_double", TEndOfData::Zero, oneAndAHalf, 0, f64, false, 1500, 0},
        EndOfDataCase{"zero_double_cut_by_one_byte", TEndOfData::Zero, oneAndAHalf.left(7), 0, f64, false, 0, 0},
        EndOfDataCase{"zero_at_end", TEndOfData::Zero, two, 2, u16, false, 0, 0},
        EndOfDataCase{"zerofill_whole_value", TEndOfData::ZeroFill, two, 0, u16, false, 0x1234, 0},
        EndOfDataCase{"zerofill_keeps_the_bytes_there", TEndOfData::ZeroFill, threeOfU32, 0, u32, false, 0x030201, 0},
        EndOfDataCase{"zerofill_after_one_byte", TEndOfData::ZeroFill, threeOfU32, 1, u32, false, 0x0302, 0},
        EndOfDataCase{"zerofill_at_end", TEndOfData::ZeroFill, two, 2, u16, false, 0, 0},
        // A count from the data fails in every choice: nothing is allocated
        // for bytes that are not there.
        EndOfDataCase{"raise_bytes_exactly_left", TEndOfData::Raise, threeOfU32, 0, bytes3, false, 3, 0},
        EndOfDataCase{"zero_bytes_beyond", TEndOfData::Zero, two, 0, bytes3, true, 0, -1},
        EndOfDataCase{"zerofill_bytes_beyond", TEndOfData::ZeroFill, two, 0, bytes3, true, 0, -1},
        EndOfDataCase{"zero_text_count_beyond", TEndOfData::Zero, QByteArray("\x05\0\0\0ab", 6), 0, ansi32, true,
                      0, -1},
        EndOfDataCase{"zerofill_utf16_count_beyond", TEndOfData::ZeroFill, QByteArray("\x02\0\0\0a\0b", 7), 0,
                      utf16, true, 0, -1},
        EndOfDataCase{"raise_utf16_whole", TEndOfData::Raise, QByteArray("\x02\0\0\0a\0b\0", 8), 0, utf16, false, 2,
                      0},
        // Skipping stops at the end in every choice.
        EndOfDataCase{"raise_skip_beyond_stops_at_end", TEndOfData::Raise, threeOfU32, 1, skip9, false, 0, 0}));

TEST(StreamValues, TextFormsReadTheirCountsAndCodePages)
{
    // "Žluť" in windows-1250 after a one-byte and a 32-bit count, a NUL
    // inside and one at the end, then "Žá" in UTF-16 after its count.
    const QByteArray data = QByteArray("\x04\x8e\x6c\x75\x9d", 5) + QByteArray("\x04\0\0\0a\0b\0", 8) +
                            QByteArray("\x02\0\0\0\x7d\x01\xe1\x00", 8);
    IStreamPtr s = NewMemoryIStream(data);
    TStreamReader r(*s, shortRead);
    EXPECT_EQ(r.AnsiText8(), QStringLiteral("Žluť"));
    // Unlike AnsiText, this form keeps a NUL at the end: the four bytes a, NUL, b, NUL give four
    // characters, with only the inner NUL turned into a carriage return.
    EXPECT_EQ(r.AnsiText32(), QStringLiteral("a\rb") + QChar(0));
    // The count of 2 covers the units 7d 01 and e1 00, low byte first, that is U+017D and U+00E1.
    EXPECT_EQ(r.Utf16Text(), QStringLiteral("Žá"));
    EXPECT_EQ(r.Left(), 0);
}

// ---- a stream in memory read in place ------------------------------------------------------

// What one read gave: its value's bytes (or that it raised), the position
// and the bytes left afterwards.
struct TOutcome
{
    // When set, Value stays empty, because the exception leaves before the assignment.
    bool Raised = false;
    QByteArray Value;
    int64_t Position = 0;
    int64_t Left = 0;
    // Compares all four fields, and a field added later joins in without further work.
    bool operator==(const TOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& Os, const TOutcome& O)
{
    // The pointer from constData belongs to the temporary that toHex returns; it lives until the
    // whole output expression ends, so it must not be taken out into a variable of its own.
    return Os << (O.Raised ? "raised" : O.Value.toHex().constData()) << " at " << O.Position << " left " << O.Left;
}

// Compares values by their stored bytes. Floating-point results must then match bit for bit, and a
// NaN equals the same NaN, which == would deny.
template <typename T>
QByteArray Raw(T V)
{
    return QByteArray(reinterpret_cast<const char*>(&V), sizeof(V));
}

// One read whose result is turned into bytes, so that reads of different types fit the same
// comparison.
struct InPlaceCase
{
    const char* Name;
    std::function<QByteArray(TStreamReader&)> Read;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.Name; }

class StreamInPlace : public testing::TestWithParam<InPlaceCase>
{
};

// Every read of a stream in memory gives what the same read gives through
// the stream's calls: the same value, the same failure where the data ends
// inside it in each choice, the same position and bytes left, from every
// starting position (past the end too) over data of every length.
TEST_P(StreamInPlace, GivesWhatTheStreamsCallsGive)
{
    const InPlaceCase& c = GetParam();
    QByteArray all;
    // Gives 0x11, 0x22 up to 0xCC: twelve different bytes, none of them zero, so a read from the
    // wrong place or a filled-in zero shows. Taken as a count, even the smallest, 17, is more than
    // the 11 bytes that can follow it.
    for (int i = 0; i < 12; ++i)
        all += char(0x11 * (i + 1));
    // Three choices times 117 pairs of length and start make 351 comparisons for each read. The
    // starts run to two beyond the end, where there are fewer than zero bytes ahead.
    for (const TEndOfData choice : {TEndOfData::Raise, TEndOfData::Zero, TEndOfData::ZeroFill})
        for (int size = 0; size <= all.size(); ++size)
            for (int start = 0; start <= size + 2; ++start) {
                const QByteArray data = all.left(size);
                // Takes the base class, so both streams go through identical steps and only their
                // own kind can make a difference.
                const auto run = [&](IStream& S) {
                    // Comes before the reader is built, so the reader starts from a position it
                    // did not set.
                    S.Seek(start, IStream::STREAM_SEEK_SET);
                    TStreamReader r(S, shortRead, choice);
                    TOutcome o;
                    try {
                        o.Value = c.Read(r);
                    } catch (const TShortRead&) {
                        // Only the failure routine's error counts as an outcome; any other
                        // exception escapes and fails the test.
                        o.Raised = true;
                    }
                    // Asked from the stream, not the reader: a read made directly in memory must
                    // have moved the stream's own position too.
                    o.Position = S.Seek(0, IStream::STREAM_SEEK_CUR);
                    o.Left = r.Left();
                    return o;
                };
                TMemoryIStream memory(data);
                karbo::test::TPlainStream plain(data);
                // Makes sure that one stream offers its memory and the other does not. If both
                // were of one kind, the comparison below would prove nothing, hence the assertions
                // that stop the test.
                ASSERT_EQ(memory.AsMemory(), &memory);
                ASSERT_EQ(plain.AsMemory(), nullptr);
                EXPECT_EQ(run(memory), run(plain))
                    << "choice " << int(choice) << ", " << size << " bytes, from " << start;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, StreamInPlace,
    testing::Values(InPlaceCase{"u8", [](TStreamReader& r) { return Raw(r.U8()); }},
                    InPlaceCase{"u16", [](TStreamReader& r) { return Raw(r.U16()); }},
                    InPlaceCase{"u32", [](TStreamReader& r) { return Raw(r.U32()); }},
                    InPlaceCase{"i32", [](TStreamReader& r) { return Raw(r.I32()); }},
                    InPlaceCase{"i64", [](TStreamReader& r) { return Raw(r.I64()); }},
                    InPlaceCase{"f32", [](TStreamReader& r) { return Raw(r.F32()); }},
                    InPlaceCase{"f64", [](TStreamReader& r) { return Raw(r.F64()); }},
                    InPlaceCase{"bytes_into",
                                [](TStreamReader& r) -> QByteArray {
                                    // The filler shows which bytes the read wrote: those it left
                                    // alone stay 0x7f, and they have to be the same ones for both
                                    // streams.
                                    QByteArray b(5, '\x7f');
                                    const bool whole = r.Bytes(b.data(), 5);
                                    // Appends the returned flag as a byte of 0 or 1, so that it is
                                    // compared together with the buffer.
                                    return b + char(whole);
                                }},
                    InPlaceCase{"bytes_counted", [](TStreamReader& r) { return r.Bytes(4); }},
                    InPlaceCase{"skip_within",
                                [](TStreamReader& r) {
                                    r.Skip(3);
                                    return Raw(r.U8());
                                }},
                    InPlaceCase{"skip_beyond",
                                [](TStreamReader& r) {
                                    r.Skip(100);
                                    return Raw(r.Left());
                                }},
                    InPlaceCase{"skip_negative",
                                [](TStreamReader& r) {
                                    // Sets no expected result for a negative count; it only asks
                                    // that both kinds of stream treat it alike.
                                    r.Skip(-2);
                                    return Raw(r.U16());
                                }},
                    InPlaceCase{"text8", [](TStreamReader& r) { return r.AnsiText8().toUtf8(); }},
                    InPlaceCase{"utf16", [](TStreamReader& r) { return r.Utf16(2).toUtf8(); }},
                    InPlaceCase{"values_in_a_row",
                                [](TStreamReader& r) {
                                    // One statement per read keeps the order fixed; as operands of
                                    // a single + the calls could run in any order. The row takes 1
                                    // + 2 + 4 + 4 = 11 bytes, so it fits whole only near the start
                                    // of the longest data.
                                    QByteArray b = Raw(r.U8());
                                    b += Raw(r.U16());
                                    b += Raw(r.U32());
                                    b += Raw(r.F32());
                                    return b;
                                }}));

// Take gives the bytes in place only where the stream is in memory and
// holds all of them; nothing is read otherwise.
TEST(StreamValues, TakeGivesBytesInPlaceOnlyWhenAllAreThere)
{
    const QByteArray data("abcdef", 6);
    TMemoryIStream memory(data);
    TStreamReader r(memory, shortRead);
    const char* p = r.Take(4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(QByteArray(p, 4), QByteArray("abcd"));
    // The very address of the stream's buffer, so the bytes were not copied.
    EXPECT_EQ(p, memory.Data().constData());
    EXPECT_EQ(memory.Position(), 4);
    // Two bytes are left. A request that cannot be met gives null without calling the failure
    // routine and without moving the position.
    EXPECT_EQ(r.Take(3), nullptr);
    EXPECT_EQ(memory.Position(), 4);
    EXPECT_EQ(r.Take(-1), nullptr);
    EXPECT_EQ(memory.Position(), 4);
    ASSERT_NE(r.Take(2), nullptr);
    EXPECT_EQ(r.Left(), 0);
    // Null is kept for refusal: no bytes at the end of the data is a request that can be met.
    EXPECT_NE(r.Take(0), nullptr);

    karbo::test::TPlainStream plain(data);
    TStreamReader q(plain, shortRead);
    EXPECT_EQ(q.Take(1), nullptr);
    EXPECT_EQ(plain.Seek(0, IStream::STREAM_SEEK_CUR), 0);
    // Reading goes on normally after a refused Take, so a caller can fall back to the copying
    // reads.
    EXPECT_EQ(q.U8(), 'a');
}

// ---- one memory stream lent over buffer after buffer ----------------------------------------

TEST(MemoryStreamLender, LendsTheBufferAndGivesItBackUncopied)
{
    TMemoryIStreamLender lender;
    QByteArray bytes("first", 5);
    // Remembered to prove that the same allocation travels into the stream and back.
    const char* buffer = bytes.constData();
    std::shared_ptr<TMemoryIStream> s = lender.Lend(bytes);
    ASSERT_TRUE(s);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(s->Data(), QByteArray("first"));
    EXPECT_EQ(s->Data().constData(), buffer);
    EXPECT_EQ(s->Position(), 0);
    char c[3];
    EXPECT_EQ(s->Read(c, 3), 3);
    // The stream has to be let go before Return; a holder still alive would keep the buffer.
    s.reset();
    lender.Return(bytes);
    EXPECT_EQ(bytes, QByteArray("first"));
    EXPECT_EQ(bytes.constData(), buffer);
}

TEST(MemoryStreamLender, ServesTheSameStreamAgainFromTheStart)
{
    TMemoryIStreamLender lender;
    QByteArray a("abc", 3), b("wxyz", 4);
    std::shared_ptr<TMemoryIStream> s = lender.Lend(a);
    // A plain pointer on purpose: a second shared pointer would count as a holder and stop the
    // lender from using the stream again.
    const TMemoryIStream* first = s.get();
    char c[2];
    EXPECT_EQ(s->Read(c, 2), 2);
    s.reset();
    lender.Return(a);
    s = lender.Lend(b);
    EXPECT_EQ(s.get(), first);
    // The two bytes read from the first buffer must not carry over into the second one's position.
    EXPECT_EQ(s->Position(), 0);
    EXPECT_EQ(s->Data(), QByteArray("wxyz"));
    s.reset();
    lender.Return(b);
    EXPECT_EQ(a, QByteArray("abc"));
    EXPECT_EQ(b, QByteArray("wxyz"));
}

// Lent through a slot, the same: the buffer comes back uncopied unless the
// stream was kept, and a kept stream keeps it.
TEST(MemoryStreamLender, ASlotLentIntoAndReturnedFromGivesTheBufferBackUnlessKept)
{
    TMemoryIStreamLender lender;
    QByteArray a("slot", 4), b("kept", 4);
    const char* buffer = a.constData();
    IStreamPtr slot;
    lender.LendInto(a, slot);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(a.isEmpty());
    // The slot is the only owner, so the lender keeps no share of its own while the stream is out.
    EXPECT_EQ(slot.use_count(), 1);
    char c[4];
    EXPECT_EQ(slot->Read(c, 4), 4);
    // Empties the slot itself, so the caller needs no reset beforehand as with Return.
    lender.ReturnFrom(a, slot);
    EXPECT_FALSE(slot);
    EXPECT_EQ(a, QByteArray("slot"));
    EXPECT_EQ(a.constData(), buffer);

    lender.LendInto(b, slot);
    EXPECT_EQ(slot->Seek(0, IStream::STREAM_SEEK_CUR), 0);
    // A second owner, which outlives the slot's share and so holds back the buffer.
    const IStreamPtr kept = slot;
    lender.ReturnFrom(b, slot);
    EXPECT_TRUE(b.isEmpty()) << "the kept stream holds the buffer";
    EXPECT_EQ(kept->Read(c, 4), 4);
    EXPECT_EQ(QByteArray(c, 4), QByteArray("kept"));
}

// A stream somebody keeps past the next buffer is never changed: it keeps
// its bytes and position, the next buffer gets a stream of its own, and
// the kept buffer is not given back.
TEST(MemoryStreamLender, AStreamKeptAcrossTheNextBufferStaysAsItWas)
{
    TMemoryIStreamLender lender;
    QByteArray a("kept", 4), b("next", 4), c("more", 4);
    IStreamPtr kept = lender.Lend(a);
    char one;
    EXPECT_EQ(kept->Read(&one, 1), 1);
    // Called while kept still holds the stream, so nothing may be taken out of it and a stays
    // empty.
    lender.Return(a);
    EXPECT_TRUE(a.isEmpty()) << "the kept stream holds the buffer";
    std::shared_ptr<TMemoryIStream> s = lender.Lend(b);
    EXPECT_NE(s.get(), kept.get());
    EXPECT_EQ(s->Data(), QByteArray("next"));
    s.reset();
    lender.Return(b);
    EXPECT_EQ(b, QByteArray("next"));
    // The kept stream goes on where its holder left it.
    char rest[3];
    EXPECT_EQ(kept->Read(rest, 3), 3);
    EXPECT_EQ(QByteArray(rest, 3), QByteArray("ept"));
    // Once the last holder is gone, lending has to work as before, from position 0.
    kept.reset();
    s = lender.Lend(c);
    EXPECT_EQ(s->Data(), QByteArray("more"));
    EXPECT_EQ(s->Position(), 0);
}

// An empty or null buffer lends an empty stream: a read of it ends at once.
TEST(MemoryStreamLender, AnEmptyOrNullBufferLendsAnEmptyStream)
{
    TMemoryIStreamLender lender;
    // Each buffer is copied into the loop variable because the list's elements are constant, while
    // Lend and Return change what they are given.
    for (QByteArray bytes : {QByteArray(), QByteArray("")}) {
        std::shared_ptr<TMemoryIStream> s = lender.Lend(bytes);
        char c;
        EXPECT_EQ(s->Read(&c, 1), 0);
        TStreamReader r(*s, shortRead, TEndOfData::Zero);
        EXPECT_EQ(r.U32(), 0u);
        EXPECT_EQ(r.Left(), 0);
        s.reset();
        lender.Return(bytes);
        EXPECT_TRUE(bytes.isEmpty());
    }
}

} // namespace

} // namespace streamvaluestest
