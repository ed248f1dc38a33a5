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

const char* TAscReader::Take(qsizetype Count)
{
    if (Count < 0 || Count > FData.size() - FPos)
        throw EInOutError(QStringLiteral("The server message ends early"));
    const char* p = FData.constData() + FPos;
    FPos += Count;
    return p;
}

uint8_t TAscReader::Byte()
{
    return uint8_t(*Take(1));
}

uint16_t TAscReader::Word()
{
    return qFromLittleEndian<uint16_t>(Take(2));
}

uint32_t TAscReader::UInt32()
{
    return qFromLittleEndian<uint32_t>(Take(4));
}

int64_t TAscReader::Int64()
{
    return qFromLittleEndian<int64_t>(Take(8));
}

double TAscReader::Double()
{
    return qFromLittleEndian<double>(Take(8));
}

QString TAscReader::Wide()
{
    const uint32_t count = UInt32();
    if (count > uint32_t(FData.size() - FPos) / 2)
        throw EInOutError(QStringLiteral("The server message ends early"));
    const char* p = Take(qsizetype(count) * 2);
    QString s(qsizetype(count), Qt::Uninitialized);
    for (uint32_t i = 0; i < count; ++i)
        s[qsizetype(i)] = QChar(qFromLittleEndian<uint16_t>(p + 2 * i));
    return s;
}

QString TAscReader::Ansi()
{
    const uint32_t count = UInt32();
    if (count > uint32_t(FData.size() - FPos))
        throw EInOutError(QStringLiteral("The server message ends early"));
    QByteArray b(Take(qsizetype(count)), qsizetype(count));
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        if (b[i] == '\0')
            b[i] = '\r';
    return AnsiDecode(b);
}
