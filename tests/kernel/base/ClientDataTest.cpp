/*
 * Builds a client record byte by byte and checks that reading it fills the right fields, or
 * changes nothing when the stream is cut or damaged. The put helpers append integers, texts and
 * doubles in the stored little-endian form; both tests start from the one record they build. The
 * order of the appends is the format itself, so it must match the reader's order.
 */
#include "kernel/base/ClientData.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace clientdatatest {

namespace {

void putInt(QByteArray& b, int32_t v)
{
    char x[4];
    qToLittleEndian<int32_t>(v, x);
    b.append(x, 4);
}

void putText(QByteArray& b, const QString& s)
{
    // The length written first counts encoded bytes, so the text has to be encoded before its
    // length is known.
    const QByteArray a = AnsiEncode(s);
    putInt(b, int32_t(a.size()));
    b.append(a);
}

void putFloat(QByteArray& b, double v)
{
    char x[8];
    qToLittleEndian<double>(v, x);
    b.append(x, 8);
}

QByteArray clientRecord()
{
    QByteArray b;
    putInt(b, 4711);
    b.append(char(0x02)); // minor, low byte first
    b.append(char(0x04)); // major
    putText(b, QStringLiteral("Licence Žďár"));
    putText(b, QStringLiteral("Karbolinex"));
    b.append(char(apTool));
    putText(b, QStringLiteral("10.0.0.5"));
    putText(b, QStringLiteral("PC-Účtárna"));
    putText(b, QStringLiteral("4.2.0.17"));
    putFloat(b, 45000.5);
    putFloat(b, 45001.25);
    putFloat(b, 45001.75);
    putFloat(b, 0);
    putInt(b, -3);
    putText(b, QString());
    return b;
}

TEST(ClientData, ReadsEveryFieldInOrderAndKeepsTheOthers)
{
    IStreamPtr s = NewMemoryIStream(clientRecord());
    TClientData d;
    // These two fields are not part of the stream, so the values set here must survive the
    // reading.
    d.AppVersion = TVersion::Make(9, 9);
    d.DeviceId = QStringLiteral("keep");
    ReadClientData(*s, d);
    EXPECT_EQ(d.CID, 4711);
    EXPECT_EQ(d.ClientVersion, TVersion::Make(4, 2));
    EXPECT_EQ(d.LicName, QStringLiteral("Licence Žďár"));
    EXPECT_EQ(d.AppName, QStringLiteral("Karbolinex"));
    EXPECT_EQ(d.AppPlatform, apTool);
    EXPECT_EQ(d.BindingIp, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(d.DeviceName, QStringLiteral("PC-Účtárna"));
    EXPECT_EQ(d.VersionInfo, QStringLiteral("4.2.0.17"));
    EXPECT_EQ(d.BuildTime, 45000.5);
    EXPECT_EQ(d.ConnectTime, 45001.25);
    EXPECT_EQ(d.LoginTime, 45001.75);
    EXPECT_EQ(d.LastReceive, 0.0);
    EXPECT_EQ(d.UserID, -3);
    EXPECT_TRUE(d.UserName.isEmpty());
    EXPECT_EQ(d.AppVersion, TVersion::Make(9, 9));
    EXPECT_EQ(d.DeviceId, QStringLiteral("keep"));
    // The reader stops exactly behind the record, so whatever follows in a stream could be read
    // next.
    EXPECT_EQ(s->Seek(0, IStream::STREAM_SEEK_CUR), clientRecord().size());
}

TEST(ClientData, TruncatedOrDamagedStreamRaisesAndLeavesTheRecord)
{
    const QByteArray full = clientRecord();
    // The cuts fall before and inside the CID, right before the first text's length, inside that
    // text, which starts at byte 10, and one byte before the end.
    for (int cut : {0, 3, 6, 20, int(full.size()) - 1}) {
        IStreamPtr s = NewMemoryIStream(full.left(cut));
        TClientData d;
        d.CID = 99;
        EXPECT_THROW(ReadClientData(*s, d), EInOutError) << cut;
        // At the later cuts 4711 had already been read, yet the record still holds 99: fields are
        // handed over after the whole record was read.
        EXPECT_EQ(d.CID, 99) << cut;
    }
    QByteArray huge;
    putInt(huge, 1);
    // The explicit length is needed because the literal begins with a zero byte.
    huge.append("\x00\x01", 2);
    putInt(huge, 0x7FFFFFF0); // a text length far past the end
    IStreamPtr s = NewMemoryIStream(huge);
    TClientData d;
    EXPECT_THROW(ReadClientData(*s, d), EInOutError);
}

} // namespace

} // namespace clientdatatest
