// The records of a video calibration document read from their stored form.
#include "kernel/documents/store/CalibrationRecs.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <ostream>

namespace calibrationrecstest {

namespace {

// Builds the stored form: one kind byte, then 16 bytes for each record, distance before time.
// Three records make 1 + 3 * 16 = 49 bytes.
QByteArray Stored(unsigned char Kind, const TCalibrationRecs& Recs)
{
    QByteArray b(1, char(Kind));
    for (const TCalibrationRec& r : Recs)
        for (double v : {r.Distance, r.Time}) {
            quint64 bits;
            // Copies the bit pattern of the double, which is then written in little-endian order
            // whatever the host's own order is.
            std::memcpy(&bits, &v, sizeof bits);
            char le[8];
            qToLittleEndian(bits, le);
            b.append(le, 8);
        }
    return b;
}

// A stream that claims more bytes than it delivers, as a file cut short
// while it is read.
class TShortStream : public IStream
{
public:
    TShortStream(QByteArray Data, int64_t Claimed) : FData(std::move(Data)), FClaimed(Claimed) {}
    int64_t Read(void* Buffer, int64_t Count) override
    {
        // After a seek to the claimed end FPos lies beyond the data and the difference is
        // negative; the lower bound of 0 turns that into an empty read.
        const int64_t n = std::max<int64_t>(0, std::min<int64_t>(Count, FData.size() - FPos));
        std::memcpy(Buffer, FData.constData() + FPos, size_t(n));
        FPos += n;
        return n;
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t Offset, TStreamSeek Origin) override
    {
        // Only the end is measured by FClaimed, so a reader that asks for the size by seeking is
        // told more than Read will deliver.
        FPos = Origin == STREAM_SEEK_END ? FClaimed + Offset : Origin == STREAM_SEEK_CUR ? FPos + Offset : Offset;
        return FPos;
    }
    void SetSize(int64_t) override {}

private:
    QByteArray FData;
    int64_t FClaimed;
    int64_t FPos = 0;
};

const TCalibrationRecs Three{{0, 0}, {12.5, 1.25}, {1234.567, 98.765}};

struct TKindCase
{
    const char* Name;
    unsigned char Stored;
    int Read;
};
void PrintTo(const TKindCase& C, std::ostream* Os) { *Os << C.Name; }

class CalibrationKinds : public ::testing::TestWithParam<TKindCase>
{
};

TEST_P(CalibrationKinds, TheKindByteAndThreeRecordsAreRead)
{
    // Starts at -1, which is no expected kind, so the reader must set it. The unknown kind 7 has
    // to come out as 0.
    int kind = -1;
    TCalibrationRecs recs;
    CalibrationRecsFromStream(NewMemoryIStream(Stored(GetParam().Stored, Three)), kind, recs);
    EXPECT_EQ(kind, GetParam().Read);
    EXPECT_EQ(recs, Three);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CalibrationKinds,
                         ::testing::Values(TKindCase{"along", 0, 0}, TKindCase{"against", 1, 1},
                                           TKindCase{"unknown_seven_as_along", 7, 0}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST(CalibrationRecs, ReadsFromTheStartWhereverTheStreamStands)
{
    const IStreamPtr s = NewMemoryIStream(Stored(1, Three));
    // Leaves nothing to read at the current position, so the reader must go back to the start
    // itself.
    s->Seek(0, IStream::STREAM_SEEK_END);
    int kind = 0;
    TCalibrationRecs recs;
    CalibrationRecsFromStream(s, kind, recs);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(recs.size(), 3);
}

TEST(CalibrationRecs, TrailingBytesShortOfARecordAreIgnored)
{
    QByteArray b = Stored(0, Three);
    // The 51 bytes after the kind hold three records of 16 and 3 bytes over.
    b.append("abc", 3);
    int kind = 0;
    TCalibrationRecs recs;
    CalibrationRecsFromStream(NewMemoryIStream(b), kind, recs);
    EXPECT_EQ(recs, Three);
}

TEST(CalibrationRecs, AStreamCutInsideTheSecondRecordGivesNoRecords)
{
    const QByteArray whole = Stored(1, Three);
    // 24 of the 49 bytes arrive: the kind, the whole first record and 7 bytes of the second.
    const auto cut = std::make_shared<TShortStream>(whole.left(1 + 16 + 7), whole.size());
    int kind = 0;
    // Filled beforehand to show that the list is emptied. The complete first record is dropped
    // too, while the kind already read stays.
    TCalibrationRecs recs{{1, 1}};
    CalibrationRecsFromStream(cut, kind, recs);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(recs.isEmpty());
}

TEST(CalibrationRecs, AnEmptyStreamGivesKindZeroAndNoRecords)
{
    // Neither 5 nor the record below may survive: an empty stream resets both outputs.
    int kind = 5;
    TCalibrationRecs recs{{1, 1}};
    CalibrationRecsFromStream(NewMemoryIStream(QByteArray()), kind, recs);
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(recs.isEmpty());
}

} // namespace

} // namespace calibrationrecstest
