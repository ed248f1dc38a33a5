#include "kernel/base/CommonTypes.h"

#include "kernel/base/Exceptions.h"

#include <gtest/gtest.h>

namespace commontypestest {

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

TEST(ByteText, AnsiBytesTurnInnerNulsIntoCarriageReturnsInPlace)
{
    QByteArray b = bytes({65, 0, 66, 0});
    const QString s = AnsiBytesToStr(b);
    EXPECT_EQ(s, QString::fromUtf16(u"A\rB") + QChar(0));
    EXPECT_EQ(b, bytes({65, 13, 66, 0}));

    QByteArray only = bytes({0});
    EXPECT_EQ(AnsiBytesToStr(only), QString(QChar(0)));
    EXPECT_EQ(only, bytes({0}));

    QByteArray empty;
    EXPECT_TRUE(AnsiBytesToStr(empty).isEmpty());
}

TEST(ByteText, AnsiBytesUseWindows1250)
{
    const QString text = QStringLiteral("Příliš žluťoučký kůň");
    const QByteArray b = StrToAnsiBytes(text);
    EXPECT_EQ(b, bytes({0x50, 0xF8, 0xED, 0x6C, 0x69, 0x9A, 0x20, 0x9E, 0x6C, 0x75, 0x9D, 0x6F,
                        0x75, 0xE8, 0x6B, 0xFD, 0x20, 0x6B, 0xF9, 0xF2}));
    QByteArray copy = b;
    EXPECT_EQ(AnsiBytesToStr(copy), text);
    EXPECT_EQ(StrToAnsiBytes(QString()).size(), 0);
}

TEST(ByteText, Utf8RoundTrips)
{
    EXPECT_EQ(StrToUtf8Bytes(QStringLiteral("č")), bytes({196, 141}));
    EXPECT_EQ(Utf8BytesToStr(bytes({196, 141})), QStringLiteral("č"));
    EXPECT_EQ(StrToUtf8Bytes(QString()).size(), 0);
    EXPECT_TRUE(Utf8BytesToStr(QByteArray()).isEmpty());

    const QString mixed = QString::fromUtf8("Ř\0x\U0001F600", 8);
    ASSERT_EQ(mixed.size(), 5);  // the NUL stays inside
    EXPECT_EQ(Utf8BytesToStr(StrToUtf8Bytes(mixed)), mixed);
    // A broken sequence reads as a replacement character, not as lost text.
    EXPECT_EQ(Utf8BytesToStr(bytes({'a', 0xC4, 'b'})), QString::fromUtf16(u"a\uFFFDb"));
}

TEST(CommonTypes, StationingIsNineLittleEndianBytes)
{
    const TStationing s{true, 1.5f, -2.0f};
    const QByteArray b = s.ToBytes();
    EXPECT_EQ(b, bytes({1, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0}));
    EXPECT_EQ(TStationing::FromBytes(b), s);
    EXPECT_THROW(TStationing::FromBytes(b.left(8)), EConvertError);
}

TEST(CommonTypes, ShortStringsCutAndStoreTheirLength)
{
    String5 s = QStringLiteral("Žlutý kůň");
    EXPECT_EQ(s.Text(), QStringLiteral("Žlutý"));
    const QByteArray b = s.ToBytes();
    EXPECT_EQ(b, bytes({5, 0x8E, 'l', 'u', 't', 0xFD}));
    EXPECT_EQ(String5::FromBytes(b), s);

    const String12 shortText = QStringLiteral("ab");
    const QByteArray padded = shortText.ToBytes();
    ASSERT_EQ(padded.size(), 13);
    EXPECT_EQ(padded.left(3), bytes({2, 'a', 'b'}));
    EXPECT_EQ(padded.mid(3), QByteArray(10, '\0'));
    // A length byte beyond the capacity (a damaged record) reads no further.
    EXPECT_EQ(String5::FromBytes(bytes({200, 'a', 'b', 'c', 'd', 'e'})).Text(), QStringLiteral("abcde"));
    EXPECT_THROW(String5::FromBytes(bytes({1, 'a'})), EConvertError);
}

TEST(CommonTypes, BooleanTextsIndexByFalseThenTrue)
{
    EXPECT_EQ(BoolNamesCz[true], QStringLiteral("Ano"));
    EXPECT_EQ(BoolNamesEn[false], QStringLiteral("false"));
    EXPECT_EQ(BoolNamesNum[true], QStringLiteral("-1"));
    EXPECT_EQ(TextTypeMimeTypes[ttXml], QStringLiteral("text/xml"));
    EXPECT_EQ(PlacementNames[plBoth], QStringLiteral("vpravo i vlevo"));
}

} // namespace

} // namespace commontypestest
