/*
 * Checks the bytes of the client's requests and of the client record against hex strings, so that
 * a change of field order, width or text kind shows here. Requests are compared as built, without
 * a server. The record is also read back, and the reader is given texts cut short.
 */
#include "kernel/server/Asc.h"
#include "kernel/server/AscWire.h"

#include "kernel/base/Exceptions.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace ascwiretest {

// The byte layouts below are written out by hand from the protocol's field
// tables: counts and numbers little endian, texts as counted UTF-16 or ANSI.

TEST(AscWire, ConnectRequestWithEmptyNamesCarriesThreeEmptyTexts)
{
    TAsc asc(nullptr);
    const QByteArray b = asc.ConnectRequest();
    const TVersion v = TVersion::Make(QCoreApplication::applicationVersion());
    // The minor version byte goes before the major one, as 4.9 gives 09 04 in the client record
    // below.
    QByteArray head = QByteArray::fromHex("0904" "00");
    head.append(char(v.Minor)).append(char(v.Major));
    head += QByteArray::fromHex("00000000" "00000000" "00000000");
    // Ten bytes are a count of four and three UTF-16 units of two. The count 0d is 13: "MW-" and
    // ten digits, which are not compared.
    ASSERT_GE(b.size(), head.size() + 10);
    EXPECT_EQ(b.left(head.size()), head);
    // Field 7: the workstation identifier "MW-" and ten digits.
    EXPECT_EQ(b.mid(head.size(), 10), QByteArray::fromHex("0d000000" "4d00" "5700" "2d00"));
    // The last field: the device kind "PC".
    EXPECT_EQ(b.right(8), QByteArray::fromHex("02000000" "5000" "4300"));
}

TEST(AscWire, LoginRequestSendsEmptyFieldsAsCountsOfZero)
{
    EXPECT_EQ(TAsc::LoginRequest(QString(), QString(), QString(), QString(), false),
              QByteArray::fromHex("00000000" "00000000" "00000000" "00000000" "00"));
    // The count is in characters, not bytes: "ADMIN" has count 5 and takes ten bytes.
    EXPECT_EQ(TAsc::LoginRequest(QStringLiteral("u"), QStringLiteral("ADMIN"), QStringLiteral("x"), QString(), true),
              QByteArray::fromHex("01000000" "7500"
                                  "05000000" "4100" "4400" "4d00" "4900" "4e00"
                                  "01000000" "7800"
                                  "00000000"
                                  "01"));
}

TEST(AscWire, ClientRecordLayoutAndItsReader)
{
    TClientData d;
    d.CID = 1;
    d.ClientVersion = TVersion::Make(4, 9);
    d.LicName = QStringLiteral("L");
    d.AppName = QStringLiteral("Á");
    d.AppPlatform = apTool;
    d.LoginTime = 1.5;
    d.UserID = 2;
    d.UserName = QStringLiteral("U");
    const QByteArray b = TAscWriter().Client(d).Data();
    // The names go as ANSI here: "Á" is the single byte c1. The time 1.5 is the double
    // 3ff8000000000000, lowest byte first.
    EXPECT_EQ(b, QByteArray::fromHex("01000000" "0904" "01000000" "4c" "01000000" "c1" "03"
                                     "00000000" "00000000" "00000000"
                                     "0000000000000000" "0000000000000000" "000000000000f83f" "0000000000000000"
                                     "02000000" "01000000" "55"));
    TMemoryIStream s(b);
    TClientData back;
    ReadClientData(s, back);
    EXPECT_EQ(back.CID, 1);
    EXPECT_EQ(back.AppName, QStringLiteral("Á"));
    EXPECT_EQ(back.AppPlatform, apTool);
    EXPECT_EQ(back.LoginTime, 1.5);
    EXPECT_EQ(back.UserName, QStringLiteral("U"));
}

TEST(AscWire, ReaderRefusesToReadPastTheEnd)
{
    // Count 5 promises ten bytes and only two follow.
    TAscReader r(QByteArray::fromHex("05000000" "4100"));
    EXPECT_THROW(r.Wide(), EInOutError);
    TAscReader a(QByteArray::fromHex("0200000041"));
    EXPECT_THROW(a.Ansi(), EInOutError);
    // A zero byte inside an ANSI text is read as a carriage return.
    TAscReader z(QByteArray::fromHex("03000000" "410042"));
    EXPECT_EQ(z.Ansi(), QStringLiteral("A\rB"));
}

} // namespace ascwiretest
