#include "kernel/base/ClientData.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"

#include <QtEndian>

namespace {

class TClientReader
{
public:
    explicit TClientReader(IStream& Stream) : FStream(Stream) {}

    void Bytes(void* Buffer, int64_t Count)
    {
        if (Count > 0 && FStream.Read(Buffer, Count) != Count)
            throw EInOutError(QStringLiteral("ReadClientData: the stream ends inside the client record"));
    }
    int32_t Int32()
    {
        uchar b[4];
        Bytes(b, 4);
        return qFromLittleEndian<int32_t>(b);
    }
    uint16_t Word()
    {
        uchar b[2];
        Bytes(b, 2);
        return qFromLittleEndian<uint16_t>(b);
    }
    uint8_t Byte()
    {
        uint8_t b = 0;
        Bytes(&b, 1);
        return b;
    }
    double Float()
    {
        uchar b[8];
        Bytes(b, 8);
        return qFromLittleEndian<double>(b);
    }
    QString Text()
    {
        const int32_t count = Int32();
        // A count that the stream cannot hold is damage, not a reason to allocate it.
        const int64_t pos = FStream.Seek(0, IStream::STREAM_SEEK_CUR);
        const int64_t end = FStream.Seek(0, IStream::STREAM_SEEK_END);
        FStream.Seek(pos, IStream::STREAM_SEEK_SET);
        if (count < 0 || (pos >= 0 && end >= 0 && count > end - pos))
            throw EInOutError(QStringLiteral("ReadClientData: a text length of %1 bytes does not fit the stream").arg(count));
        QByteArray bytes(count, Qt::Uninitialized);
        Bytes(bytes.data(), count);
        return AnsiDecode(bytes);
    }

private:
    IStream& FStream;
};

} // namespace

void ReadClientData(IStream& Stream, TClientData& Data)
{
    TClientReader r(Stream);
    TClientData d = Data;
    d.CID = r.Int32();
    d.ClientVersion = TVersion::FromWord(r.Word());
    d.LicName = r.Text();
    d.AppName = r.Text();
    d.AppPlatform = static_cast<TAppPlatform>(r.Byte());
    d.BindingIp = r.Text();
    d.DeviceName = r.Text();
    d.VersionInfo = r.Text();
    d.BuildTime = r.Float();
    d.ConnectTime = r.Float();
    d.LoginTime = r.Float();
    d.LastReceive = r.Float();
    d.UserID = r.Int32();
    d.UserName = r.Text();
    Data = d;
}
