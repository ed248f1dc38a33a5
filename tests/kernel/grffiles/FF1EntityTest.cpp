// The row form of entities of the older graphic files: how many rows a body
// takes, which point form the bounds allow, points packed and unpacked
// relative to the lower corner, the link table after the points, and rows
// that do not hold what their header says.
#include "kernel/grffiles/FF1Entity.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Bounds are passed apart from the points, so that a test can give bounds that do not hold them.
// The order in Meze is upper X, upper Y, lower X, lower Y.
tObjectVarRec lineOf(const QList<SourType>& Points, const tXMezniBody& Meze, uint8_t Kind = 255)
{
    tObjectVarRec e;
    e.Id = {Kind, 3, QStringLiteral("12"), 7};
    e.Meze = Meze;
    e.DispHdr = {0x21, 5, 2};
    e.TextPopis = QByteArrayLiteral("popis");
    e.DTime = 0x2A5C6E10;
    e.SpecDisp = {1, 2, 3};
    e.SetPoints(Points);
    return e;
}

// N points along X from the lower corner, Step apart.
QList<SourType> pointsAlong(int N, int32_t X0, int32_t Y0, int32_t Step)
{
    QList<SourType> out;
    for (int i = 0; i < N; ++i)
        out << SourType{X0 + i * Step, Y0 + (i % 3)};
    return out;
}

// For this kind PocetBodu counts body bytes, not points, so it has to match the length of BodyObj.
tObjectVarRec textOf(int BodyBytes)
{
    tObjectVarRec e;
    e.Id = {252, 1, QString(), 9};
    e.Meze = {200, 300, 100, 150};
    e.PocetBodu = uint16_t(BodyBytes);
    e.BodyObj = QByteArray(BodyBytes, 'a');
    return e;
}

} // namespace

// ---- rows a body takes -----------------------------------------------------------------

struct TRowsCase
{
    const char* Name;
    int BodyBytes;
    int Rows;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TRowsCase& C, std::ostream* Os) { *Os << C.Name; }

class FF1Rows : public testing::TestWithParam<TRowsCase>
{
};

TEST_P(FF1Rows, ABodyFillsRowZeroThenRowsOf132Bytes)
{
    const TRowsCase& c = GetParam();
    QList<TFF1Row> rows;
    ASSERT_TRUE(FF1EncodeRows(textOf(c.BodyBytes), rows));
    ASSERT_EQ(rows.size(), c.Rows);
    // A body shorter than the header is padded to the header's length, so an empty body still
    // gives a row of twice FF1HeaderSize. The upper limit is what fits into row zero beside the
    // header.
    EXPECT_EQ(rows[0].Popis.size(), FF1HeaderSize + std::min(std::max(c.BodyBytes, FF1HeaderSize), FF1FirstRowBody));
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].Poradi, i);
    tObjectVarRec back;
    // The rows do not carry the identifier, so the decoder gets it separately.
    ASSERT_TRUE(FF1DecodeRows(textOf(c.BodyBytes).Id, rows, back));
    // The padding must not come back: the length is taken from the stored count, not from the row.
    EXPECT_EQ(back.BodyObj, QByteArray(c.BodyBytes, 'a'));
    EXPECT_EQ(back.VerzeDat, 1);
}

// The cases sit on both sides of the row limits. With 80 + 133 bytes, row zero takes 80, the next
// row 132 and a third row the last byte.
INSTANTIATE_TEST_SUITE_P(Bodies, FF1Rows,
                         testing::Values(TRowsCase{"header_alone", 0, 1}, TRowsCase{"eighty", 80, 1},
                                         TRowsCase{"eighty_one", 81, 2}, TRowsCase{"two_full", 80 + 132, 2},
                                         TRowsCase{"one_more", 80 + 133, 3}),
                         [](const testing::TestParamInfo<TRowsCase>& I) { return std::string(I.param.Name); });

// ---- point forms -------------------------------------------------------------------------

TEST(FF1Points, TheFormFollowsTheSpanOnlyAboveEightyBytes)
{
    // The result is bytes per point. A span of 40000 is past a signed 16-bit offset but within 24
    // bits, giving two times three bytes.
    EXPECT_EQ(FF1PointForm({40100, 500, 100, 200}, 81), 6);
    EXPECT_EQ(FF1PointForm({110, 210, 100, 200}, 81), 4);
    // The same bounds at 80 bytes stay at 8 bytes per point, because the body already fits into
    // row zero.
    EXPECT_EQ(FF1PointForm({110, 210, 100, 200}, 80), 8);
    // The span 8388608 is one more than a signed 24-bit offset can hold.
    EXPECT_EQ(FF1PointForm({100 + 8388608, 210, 100, 200}, 81), 8);
}

struct TFormCase
{
    const char* Name;
    int Points;
    int32_t Step;
    // Bytes per point expected in the stored rows: 4, 6 or 8.
    int Form;
};
void PrintTo(const TFormCase& C, std::ostream* Os) { *Os << C.Name; }

class FF1PointForms : public testing::TestWithParam<TFormCase>
{
};

TEST_P(FF1PointForms, WriteThenReadGivesThePointsBack)
{
    const TFormCase& c = GetParam();
    QList<SourType> points = pointsAlong(c.Points, 100, 200, c.Step);
    // A marked point starts the second part.
    points[2] = SourType{-points[2].X, -points[2].Y};
    const SourType last = pointsAlong(c.Points, 100, 200, c.Step).last();
    // The bounds are those of the unmarked points; the minus signs of a marked point are not part
    // of its position.
    const tObjectVarRec line = lineOf(points, {last.X, 202, 100, 200});
    QList<TFF1Row> rows;
    ASSERT_TRUE(FF1EncodeRows(line, rows));
    // The status word lies at bytes 46 and 47 of row zero, low byte first. Bit 3 stands for the
    // 4-byte form and bit 4 for the 6-byte form; with both clear the points take 8 bytes.
    const uint16_t stored = uint16_t(uint8_t(rows[0].Popis[46]) | (uint8_t(rows[0].Popis[47]) << 8));
    EXPECT_EQ((stored >> 3) & 1, c.Form == 4 ? 1 : 0);
    EXPECT_EQ((stored >> 4) & 1, c.Form == 6 ? 1 : 0);
    int bytes = rows[0].Popis.size() - FF1HeaderSize;
    for (int i = 1; i < rows.size(); ++i)
        bytes += rows[i].Popis.size();
    // Eleven points of 4 bytes are only 44 bytes, less than the header, so the padded length is
    // expected there. In the 6-byte form they take 66 bytes and need no padding.
    EXPECT_EQ(bytes, std::max(c.Points * c.Form, FF1HeaderSize));
    tObjectVarRec back;
    ASSERT_TRUE(FF1DecodeRows(line.Id, rows, back));
    EXPECT_EQ(back.Points(), points);
    // The form bits describe stored rows only; decoding widens the points and clears both bits.
    EXPECT_FALSE(back.StatusBit(ff1sbPoints4));
    EXPECT_FALSE(back.StatusBit(ff1sbPoints6));
    EXPECT_EQ(back.Meze, line.Meze);
    EXPECT_EQ(back.DispHdr, line.DispHdr);
    EXPECT_EQ(back.TextPopis, line.TextPopis);
    EXPECT_EQ(back.DTime, line.DTime);
    EXPECT_EQ(back.SpecDisp, line.SpecDisp);
    // The caller's entity is left in its 8-byte form.
    EXPECT_FALSE(line.StatusBit(ff1sbPoints4));
}

// Eleven points are 88 bytes in the 8-byte form, the first count above 80, while ten are exactly
// 80. Over ten steps the spans are 10, 40000 and 10000000, one for each form.
INSTANTIATE_TEST_SUITE_P(Forms, FF1PointForms,
                         testing::Values(TFormCase{"four_bytes_ten_cm", 11, 1, 4},
                                         TFormCase{"six_bytes_40000_cm", 11, 4000, 6},
                                         TFormCase{"eight_bytes_short_body", 10, 1, 8},
                                         TFormCase{"eight_bytes_wide", 11, 1000000, 8}),
                         [](const testing::TestParamInfo<TFormCase>& I) { return std::string(I.param.Name); });

TEST(FF1Points, ANegativeFourByteOffsetDecodesToAMarkedPoint)
{
    // Eleven points: the body passes 80 bytes in the 8-byte form.
    tObjectVarRec line = lineOf(pointsAlong(11, 100, 200, 1), {110, 202, 100, 200});
    QList<TFF1Row> rows;
    ASSERT_TRUE(FF1EncodeRows(line, rows));
    // The first stored point becomes (-3, -7).
    QByteArray& popis = rows[0].Popis;
    // Offsets are 16-bit two's complement, low byte first: FD FF is -3 and F9 FF is -7.
    popis[52] = char(0xFD);
    popis[53] = char(0xFF);
    popis[54] = char(0xF9);
    popis[55] = char(0xFF);
    tObjectVarRec back;
    ASSERT_TRUE(FF1DecodeRows(line.Id, rows, back));
    // The minus marks the point and the size of the offset is added to the lower corner: 100 + 3
    // gives -103, 200 + 7 gives -207.
    EXPECT_EQ(back.Points().first(), (SourType{-103, -207}));
}

TEST(FF1Points, ALineOf4202PointsTakes256Rows)
{
    // The wide step forces 8 bytes per point, 33616 in all. Row zero takes 80, 254 full rows take
    // 33528 and the last 8 bytes need one more row: 1 + 254 + 1 = 256.
    const tObjectVarRec line = lineOf(pointsAlong(4202, 100, 200, 100000), {100 + 4201 * 100000, 202, 100, 200});
    QList<TFF1Row> rows;
    ASSERT_TRUE(FF1EncodeRows(line, rows));
    EXPECT_EQ(rows.size(), 256);
    tObjectVarRec back;
    ASSERT_TRUE(FF1DecodeRows(line.Id, rows, back));
    EXPECT_EQ(back.PocetBodu, 4202);
    EXPECT_EQ(back.Points(), line.Points());
}

TEST(FF1Points, APointBelowTheBoundsKeepsTheLosslessForm)
{
    // Bounds that do not hold the points: packing relative to them would
    // move the point.
    QList<SourType> points = pointsAlong(11, 100, 200, 1);
    // Packed against the lower X of 100, this point would have the offset -50 and come back as a
    // marked -150.
    points[4] = SourType{50, 200};
    const tObjectVarRec line = lineOf(points, {110, 202, 100, 200});
    QList<TFF1Row> rows;
    ASSERT_TRUE(FF1EncodeRows(line, rows));
    tObjectVarRec back;
    ASSERT_TRUE(FF1DecodeRows(line.Id, rows, back));
    EXPECT_EQ(back.Points(), points);
}

TEST(FF1Links, TheLinkTableFollowsTheStoredPoints)
{
    // Twelve points shrink from 96 bytes to 48 in the 4-byte form, so the decoder has to look for
    // the table behind the stored size, not the size in memory.
    tObjectVarRec line = lineOf(pointsAlong(12, 100, 200, 1), {111, 202, 100, 200});
    line.SetStatusBit(ff1sbExtDB, true);
    line.TablExtDB[0] = {7, 123456};
    // These are the largest unsigned 16-bit number and a negative 32-bit one, so a wrong width or
    // sign on either side would show.
    line.TablExtDB[9] = {65535, -5};
    QList<TFF1Row> rows;
    ASSERT_TRUE(FF1EncodeRows(line, rows));
    tObjectVarRec back;
    ASSERT_TRUE(FF1DecodeRows(line.Id, rows, back));
    EXPECT_EQ(back.TablExtDB, line.TablExtDB);
    EXPECT_EQ(back.Points(), line.Points());
}

TEST(FF1Members, TheDescriptionNamesAMembersKind)
{
    tObjectVarRec member = lineOf(pointsAlong(3, 100, 200, 1), {102, 202, 100, 200}, 241);
    // Digits in the description are read as the kind's number. A description that is no number
    // gives its length instead, so five letters below mean kind 5.
    member.TextPopis = QByteArrayLiteral("255");
    EXPECT_EQ(FF1MemberKind(member), 255);
    EXPECT_TRUE(FF1IsPointKind(member));
    member.TextPopis = QByteArray(5, 'x');
    EXPECT_EQ(FF1MemberKind(member), 5);
    EXPECT_FALSE(FF1IsPointKind(member));
}

TEST(FF1Kinds, PlacedPointsTakeTheirUpperCornerFromTheLowerOne)
{
    tObjectVarRec e;
    e.Id = {253, 2, QString(), 4};
    // The 900s must not survive the round trip: for this kind the decoder sets the upper corner to
    // the lower one plus 1.
    e.Meze = {900, 900, 100, 200};
    QList<TFF1Row> rows;
    ASSERT_TRUE(FF1EncodeRows(e, rows));
    ASSERT_EQ(rows.size(), 1);
    tObjectVarRec back;
    ASSERT_TRUE(FF1DecodeRows(e.Id, rows, back));
    EXPECT_EQ(back.Meze, (tXMezniBody{101, 201, 100, 200}));
}

// ---- rows that do not hold their entity ------------------------------------------------------

struct TCorruptCase
{
    const char* Name;
    // Changes rows that were encoded correctly, so the one thing spoiled is what makes the read
    // fail.
    std::function<void(QList<TFF1Row>&)> Spoil;
};
void PrintTo(const TCorruptCase& C, std::ostream* Os) { *Os << C.Name; }

class FF1Corrupt : public testing::TestWithParam<TCorruptCase>
{
};

TEST_P(FF1Corrupt, FailToDecodeCleanly)
{
    // Forty points in the 4-byte form are 160 bytes, 80 in each of two rows, so the cases can also
    // spoil row one.
    const tObjectVarRec line = lineOf(pointsAlong(40, 100, 200, 1), {139, 202, 100, 200});
    QList<TFF1Row> rows;
    ASSERT_TRUE(FF1EncodeRows(line, rows));
    GetParam().Spoil(rows);
    tObjectVarRec back;
    // A mark that must still be there after the failure; it shows that the decoder does not fill
    // the result before the rows are accepted.
    back.PocetBodu = 77;
    EXPECT_FALSE(FF1DecodeRows(line.Id, rows, back));
    EXPECT_EQ(back.PocetBodu, 77) << "a failed read leaves the entity alone";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FF1Corrupt,
    testing::Values(TCorruptCase{"no_rows", [](QList<TFF1Row>& R) { R.clear(); }},
                    TCorruptCase{"truncated_header", [](QList<TFF1Row>& R) { R[0].Popis.truncate(40); }},
                    TCorruptCase{"points_past_the_body",
                                 [](QList<TFF1Row>& R) {
                                     // Bytes 44 and 45 are the point count, low byte first. 255
                                     // points would need 1020 bytes where the rows hold 160.
                                     R[0].Popis[44] = char(0xFF);
                                     R[0].Popis[45] = char(0x00);
                                 }},
                    TCorruptCase{"points_past_the_limit",
                                 [](QList<TFF1Row>& R) {
                                     // The count becomes 32767, again far more than the body
                                     // holds.
                                     R[0].Popis[44] = char(0xFF);
                                     R[0].Popis[45] = char(0x7F);
                                 }},
                    TCorruptCase{"both_point_forms", [](QList<TFF1Row>& R) { R[0].Popis[46] = char(0x18); }},
                    TCorruptCase{"description_too_long", [](QList<TFF1Row>& R) { R[0].Popis[23] = char(16); }},
                    TCorruptCase{"row_out_of_order", [](QList<TFF1Row>& R) { R[1].Poradi = 5; }},
                    TCorruptCase{"row_too_long", [](QList<TFF1Row>& R) { R[1].Popis.append(QByteArray(140, 'x')); }},
                    TCorruptCase{"a_row_missing", [](QList<TFF1Row>& R) { R.removeLast(); }},
                    TCorruptCase{"396_rows",
                                 [](QList<TFF1Row>& R) {
                                     // One row more than the 395 that the encoder can give. The
                                     // rows are numbered on from the present size, so their order
                                     // stays right and the number of rows is at fault.
                                     while (R.size() < 396)
                                         R << TFF1Row{uint16_t(R.size()), QByteArray(132, '\0')};
                                 }}),
    [](const testing::TestParamInfo<TCorruptCase>& I) { return std::string(I.param.Name); });

TEST(FF1Encode, AnEntityTooLargeForItsRowsIsRefused)
{
    // Row zero and 394 full rows make 395 rows; this body is one byte longer than they hold.
    tObjectVarRec text = textOf(80 + 394 * 132 + 1);
    QList<TFF1Row> rows;
    EXPECT_FALSE(FF1EncodeRows(text, rows));
    EXPECT_TRUE(rows.isEmpty());
    tObjectVarRec line = lineOf(pointsAlong(3, 100, 200, 1), {102, 202, 100, 200});
    // Nine points need 72 bytes, and the body has 24.
    line.PocetBodu = 9;
    EXPECT_FALSE(FF1EncodeRows(line, rows)) << "more points announced than the body holds";
}
