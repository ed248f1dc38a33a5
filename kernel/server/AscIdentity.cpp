#include "kernel/server/AscIdentity.h"

#include "kernel/base/ElfHash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <cctype>
#include <mutex>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The first IPv4 address of a host name, dotted; empty on failure.
QString FirstIpv4(const QString& HostName)
{
    const QByteArray host = HostName.toLocal8Bit();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (host.isEmpty() || getaddrinfo(host.constData(), nullptr, &hints, &res) != 0 || !res)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    QString ip;
    if (inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr, text, sizeof text))
        ip = QString::fromLatin1(text);
    freeaddrinfo(res);
    return ip;
}

TFileVersion ProgramFileVersion()
{
    TFileVersion v;
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    uint16_t* fields[] = {&v.Major, &v.Minor, &v.Release, &v.Build};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = uint16_t(parts[i].toUInt());
    return v;
}

QString ProcessOwner()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

std::mutex SourceLock;
TClientIdentitySource Source;

} // namespace

TClientIdentity SystemClientIdentity()
{
    TClientIdentity id;
    id.MachineId = QSysInfo::machineUniqueId();
    id.HostName = QSysInfo::machineHostName();
    id.IpAddress = FirstIpv4(id.HostName);
    id.OsText = QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    id.ProgramVersion = ProgramFileVersion();
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    id.BuildTime = exe.exists() ? QDateTimeToDateTime(exe.lastModified()) : 0;
    id.OsUser = ProcessOwner();
    return id;
}

TClientIdentitySource SetClientIdentitySource(TClientIdentitySource Value)
{
    std::lock_guard guard(SourceLock);
    std::swap(Source, Value);
    return Value;
}

TClientIdentity ClientIdentity()
{
    TClientIdentitySource source;
    {
        std::lock_guard guard(SourceLock);
        source = Source;
    }
    return source ? source() : SystemClientIdentity();
}

QByteArray MachineSerialText(const QByteArray& MachineId)
{
    QByteArray digits;
    for (char c : MachineId) {
        if (digits.size() == 8)
            break;
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits.append(char(std::toupper(static_cast<unsigned char>(c))));
    }
    return digits.size() == 8 ? digits.left(4) + '-' + digits.mid(4) : QByteArray();
}

QString WorkstationId(const QByteArray& MachineId)
{
    return QStringLiteral("MW-") + QStringLiteral("%1").arg(ElfHash(MachineSerialText(MachineId)), 10, 10, QLatin1Char('0'));
}

QString ComputerName(const QString& HostName)
{
    return HostName.left(15);
}
