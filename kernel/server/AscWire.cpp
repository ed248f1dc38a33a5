#include "kernel/server/AscWire.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"

#include <QtEndian>

namespace {

template <typename T>
void Put(QByteArray& Data, T Value)
{
    char b[sizeof(T)];
    qToLittleEndian<T>(Value, b);
    Data.append(b, sizeof(T));
}

} // namespace

TAscWriter& TAscWriter::Byte(uint8_t Value)
{
    FData.append(char(Value));
    return *this;
}

TAscWriter& TAscWriter::Word(uint16_t Value)
{
    Put(FData, Value);
    return *this;
}

TAscWriter& TAscWriter::UInt32(uint32_t Value)
{
    Put(FData, Value);
    return *this;
}

TAscWriter& TAscWriter::Int64(int64_t Value)
{
    Put(FData, Value);
    return *this;
}

TAscWriter& TAscWriter::Double(double Value)
{
    Put(FData, Value);
    return *this;
}

TAscWriter& TAscWriter::Wide(const QString& Text)
{
    UInt32(uint32_t(Text.size()));
    for (QChar c : Text)
        Word(c.unicode());
    return *this;
}

TAscWriter& TAscWriter::Ansi(const QString& Text)
{
    const QByteArray b = AnsiEncode(Text);
    UInt32(uint32_t(b.size()));
    FData.append(b);
    return *this;
}

TAscWriter& TAscWriter::Client(const TClientData& D)
{
    UInt32(uint32_t(D.CID)).Version(D.ClientVersion).Ansi(D.LicName).Ansi(D.AppName).Byte(D.AppPlatform);
    Ansi(D.BindingIp).Ansi(D.DeviceName).Ansi(D.VersionInfo);
    Double(D.BuildTime).Double(D.ConnectTime).Double(D.LoginTime).Double(D.LastReceive);
    return UInt32(uint32_t(D.UserID)).Ansi(D.UserName);
}

namespace {
[[noreturn]] void MessageEndsEarly()
{
    throw EInOutError(QStringLiteral("The server message ends early"));
}
} // namespace

// The stream shares the message's bytes (Qt's implicit sharing): nothing is
// copied.
TAscReader::TAscReader(const QByteArray& Data) : FData(Data), FReader(FData, &MessageEndsEarly) {}

uint32_t TAscReader::Count(int64_t MinSize)
{
    const uint32_t n = UInt32();
    if (int64_t(n) * MinSize > FReader.Left())
        MessageEndsEarly();
    return n;
}
