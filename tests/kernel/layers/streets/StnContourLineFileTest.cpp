// The section profile table on a real store: its blob against bytes written
// by hand, foreign and truncated blobs, the record operations by the
// section's key, and the street column's display value with and without the
// street-network layer.
#include "StreetLapFixture.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/StnContourLineFile.h"

#include <ostream>

namespace stncontourlinefiletest {

namespace {

// Two points: (Y 1, X 2) at 5 m, 300 m high, and (Y -0.5, X 0) at 12 m,
// 65535 m high; every value little endian.
const char ProfileHex[] = "0100"                                     // format 1
                          "02000000"                                 // two points
                          "000000000000f03f" "0000000000000040" "0500" "2c01"
                          "000000000000e0bf" "0000000000000000" "0c00" "ffff";

// These values must match ProfileHex field by field, since both blob tests compare the two. The
// coordinates are exact in binary, so plain equality works, and 65535 is the largest 16-bit
// altitude, which a signed read would turn into -1.
tPointContourLine TwoPoints()
{
    tPointContourLineRec a;
    a.Point.Y = 1.0;
    a.Point.X = 2.0;
    a.Shift = 5;
    a.Altitude = 300;
    tPointContourLineRec b;
    b.Point.Y = -0.5;
    b.Point.X = 0.0;
    b.Shift = 12;
    b.Altitude = 65535;
    return {a, b};
}

TEST(StnContourLineBlob, WritesTheHandWrittenBytes)
{
    // toHex writes lower-case digits, so ProfileHex has to stay in lower case for this comparison.
    EXPECT_EQ(StnContourLineProfileBytes(TwoPoints()).toHex(), QByteArray(ProfileHex));
}

TEST(StnContourLineBlob, ReadsTheHandWrittenBytes)
{
    // Reading starts from the constant and not from the writer's output, so the same layout
    // mistake in writer and reader cannot cancel out.
    EXPECT_EQ(StnContourLineProfileFromBytes(QByteArray::fromHex(ProfileHex)), TwoPoints());
}

// Blobs that must read as an empty profile, never past their end.
struct BadBlob
{
    const char* Name;
    QByteArray Bytes;
};
void PrintTo(const BadBlob& c, std::ostream* os) { *os << c.Name; }

class StnContourLineBadBlob : public testing::TestWithParam<BadBlob>
{
};

TEST_P(StnContourLineBadBlob, ReadsEmpty)
{
    EXPECT_TRUE(StnContourLineProfileFromBytes(GetParam().Bytes).isEmpty());
}

// Replaces just the two format bytes, low byte first; count and points stay valid, so a rejection
// can come from nothing but the format.
QByteArray withFormat(uint16_t Format)
{
    QByteArray b = QByteArray::fromHex(ProfileHex);
    b[0] = char(Format & 0xff);
    b[1] = char(Format >> 8);
    return b;
}
// Replaces the four count bytes after the format and leaves the length at 6 + 2 × 20 = 46 bytes. A
// count of 3 would need 66 bytes, and 0x7fffffff × 20 does not fit in 32 bits, so a length check
// must not multiply in that width.
QByteArray withCount(int32_t Count)
{
    QByteArray b = QByteArray::fromHex(ProfileHex);
    // The cast to unsigned makes the shifts well defined for a negative count: -1 becomes four ff
    // bytes.
    for (int i = 0; i < 4; ++i)
        b[2 + i] = char((uint32_t(Count) >> (8 * i)) & 0xff);
    return b;
}

// The blob cut to 40 bytes keeps the whole first point, which ends at byte 26, and 14 of the
// second's 20 bytes. The result must still be empty, so a partial profile is never returned.
INSTANTIATE_TEST_SUITE_P(
    Blobs, StnContourLineBadBlob,
    testing::Values(BadBlob{"Format2", withFormat(2)}, BadBlob{"Format0", withFormat(0)},
                    BadBlob{"CountZero", withCount(0)}, BadBlob{"CountNegative", withCount(-1)},
                    BadBlob{"CountBeyondLength", withCount(3)}, BadBlob{"HugeCount", withCount(0x7fffffff)},
                    BadBlob{"Truncated", QByteArray::fromHex(ProfileHex).left(40)},
                    BadBlob{"HeaderOnly", QByteArray::fromHex("0100")}, BadBlob{"Empty", QByteArray()}),
    [](const testing::TestParamInfo<BadBlob>& i) { return std::string(i.param.Name); });

class StnContourLineOps : public StreetLapStore
{
protected:
    void SetUp() override
    {
        StreetLapStore::SetUp();
        TIdaError e;
        File = TStnContourLineFile::Open(Ida->GetDefaultSession(), Db, e, {ooCanCreate}, QString(), 7,
                                         StnContourLineTableName);
        ASSERT_TRUE(File) << IdaErrorToStr(e).toStdString();
    }
    void TearDown() override
    {
        // The table goes before the base fixture takes down the store it was opened in.
        File.reset();
        StreetLapStore::TearDown();
    }
    tStnContourLineRec Row(int32_t C1, int32_t C2, uint16_t Min, uint16_t Max)
    {
        tStnContourLineRec r;
        r.StreetLap = TStreetLap{C1, C2};
        r.StreetNumber = 15;
        r.MinAltitude = Min;
        r.MaxAltitude = Max;
        r.MaxGradient = 7;
        r.MaxDownGradien = 3;
        r.Slope = 12.25f;
        r.Slope15 = 9;
        r.Length3D = 101.5;
        // SetProfile turns the points into the stream that the record carries, so Row needs an
        // open File.
        r.Profile = File->SetProfile(TwoPoints());
        return r;
    }
    IStnContourLineFilePtr File;
};

TEST_F(StnContourLineOps, EveryFieldAndTheProfileRoundTrip)
{
    ASSERT_TRUE(File->AddRec(Row(12, 15, 250, 262)));
    tStnContourLineRec back;
    tPointContourLine profile;
    ASSERT_TRUE(File->ReadRec_Profile(TStreetLap{12, 15}, back, profile));
    EXPECT_EQ(back.StreetLap, (TStreetLap{12, 15}));
    EXPECT_EQ(back.StreetNumber, 15);
    EXPECT_EQ(back.MinAltitude, 250);
    EXPECT_EQ(back.MaxAltitude, 262);
    EXPECT_EQ(back.MaxGradient, 7);
    EXPECT_EQ(back.MaxDownGradien, 3);
    EXPECT_FLOAT_EQ(back.Slope, 12.25f);
    EXPECT_EQ(back.Slope15, 9);
    EXPECT_DOUBLE_EQ(back.Length3D, 101.5);
    EXPECT_EQ(profile, TwoPoints());
    tPointContourLine only;
    ASSERT_TRUE(File->ReadProfile(TStreetLap{12, 15}, only));
    EXPECT_EQ(only, TwoPoints());
    EXPECT_EQ(File->GetTableInfo().RecordSize, StnContourLineRecordSize);
}

TEST_F(StnContourLineOps, AMissingLapReadsFalseWithOnlyItsKey)
{
    ASSERT_TRUE(File->AddRec(Row(12, 15, 250, 262)));
    // Both outputs start filled, so the checks below show that a miss clears them.
    tStnContourLineRec back = Row(1, 1, 9, 9);
    tPointContourLine profile = TwoPoints();
    // The two numbers of a lap are ordered: 15, 12 is another key than the stored 12, 15.
    EXPECT_FALSE(File->ReadRec_Profile(TStreetLap{15, 12}, back, profile));
    EXPECT_EQ(back.StreetLap, (TStreetLap{15, 12}));
    EXPECT_EQ(back.MaxAltitude, 0);
    EXPECT_TRUE(profile.isEmpty());
    EXPECT_FALSE(File->ReadProfile(TStreetLap{15, 12}, profile));
    EXPECT_FALSE(File->ExistLap(TStreetLap{15, 12}));
    EXPECT_TRUE(File->ExistLap(TStreetLap{12, 15}));
}

TEST_F(StnContourLineOps, AddRefusesAnExistingKeyAndWriteModifiesIt)
{
    ASSERT_TRUE(File->AddRec(Row(12, 15, 250, 262)));
    EXPECT_FALSE(File->AddRec(Row(12, 15, 1, 2)));
    // WriteRec changes the row when its key exists and adds one otherwise: the first add, this
    // change and the new lap 3, 4 leave two rows.
    EXPECT_TRUE(File->WriteRec(Row(12, 15, 100, 140)));
    EXPECT_TRUE(File->WriteRec(Row(3, 4, 10, 20)));
    EXPECT_EQ(File->RecordCount(), 2);
    tStnContourLineRec back;
    ASSERT_TRUE(File->ReadRec(TStreetLap{12, 15}, back, false));
    EXPECT_EQ(back.MinAltitude, 100);
    EXPECT_EQ(back.MaxAltitude, 140);
    ASSERT_TRUE(File->ReadRec(TStreetLap{3, 4}, back, false));
    EXPECT_EQ(back.MaxAltitude, 20);
}

TEST_F(StnContourLineOps, DeleteOfAMissingKeyIsFalseAndClearEmpties)
{
    ASSERT_TRUE(File->AddRec(Row(12, 15, 250, 262)));
    ASSERT_TRUE(File->AddRec(Row(3, 4, 10, 20)));
    EXPECT_FALSE(File->DeleteRec(Row(4, 3, 0, 0)));
    // The altitudes 0 and 0 differ from the stored 10 and 20, so only the key decides which row
    // goes.
    EXPECT_TRUE(File->DeleteRec(Row(3, 4, 0, 0)));
    EXPECT_FALSE(File->ExistLap(TStreetLap{3, 4}));
    EXPECT_EQ(File->RecordCount(), 1);
    EXPECT_TRUE(File->ClearDb());
    EXPECT_EQ(File->RecordCount(), 0);
}

TEST_F(StnContourLineOps, AForeignBlobInTheTableReadsEmpty)
{
    tStnContourLineRec r = Row(12, 15, 250, 262);
    // Setting the stream directly puts bytes into the table that SetProfile did not produce.
    r.Profile = NewMemoryIStream(withFormat(2));
    ASSERT_TRUE(File->AddRec(r));
    tPointContourLine profile;
    // The result says that the row was found, not that its blob could be read, hence true with an
    // empty profile.
    EXPECT_TRUE(File->ReadProfile(TStreetLap{12, 15}, profile));
    EXPECT_TRUE(profile.isEmpty());
    EXPECT_TRUE(File->GetProfile(nullptr).isEmpty());
}

TEST_F(StnContourLineOps, TheStreetColumnShowsTheNameWithTheLayerAndTheNumberWithout)
{
    const IidaDataSourcePtr table = File->GetDataSource();
    TidaRecordBuffer record(table);
    record.Set(QStringLiteral("StreetNumber"), 15);
    record.Set(QStringLiteral("MinAltitude"), 250);
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("StreetNumber")).toString(), QStringLiteral("15"));
    auto stn = std::make_shared<TStnDouble>();
    stn->Streets = {{15, QStringLiteral("Vinohradská")}};
    // The layer arrives after the table was opened and still takes effect, so the name is looked
    // up when the value is asked for. The lower-case field name below has to match as well.
    Layers->SetLayer(ltStn, stn);
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("streetnumber")).toString(),
              QStringLiteral("Vinohradská"));
    EXPECT_EQ(table->GetValue(record.Data(), QStringLiteral("MinAltitude")).toInt(), 250);
}

TEST_F(StnContourLineOps, TheShortOpenChecksTheStoredDefinition)
{
    File.reset();
    TIdaError e;
    IStnContourLineFilePtr again = TStnContourLineFile::Open(Db, StnContourLineTableName, e);
    ASSERT_TRUE(again) << IdaErrorToStr(e).toStdString();
    EXPECT_EQ(again->GetTableInfo().FileType, ftStnContourLine);
    // Without the object given to SetAsc the open returns a null pointer and reports the reason in
    // e.
    Map->SetAsc(nullptr);
    EXPECT_FALSE(TStnContourLineFile::Open(Db, StnContourLineTableName, e));
    EXPECT_EQ(e.Number, idaNotImplemented);
}

} // namespace

} // namespace stncontourlinefiletest
