#pragma once
// How this workstation describes itself to the application server: its
// identifier, name, address, operating system, the program's version and
// build time, and the user who runs it. Each comes from the system through
// one seam, so that tests pin the exact bytes of the connect request.
#include "kernel/base/DateTime.h"
#include "kernel/base/Records.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct TClientIdentity
{
    // The system's machine identifier (hexadecimal digits); empty when
    // it cannot be read.
    QByteArray MachineId;
    // The host name (the computer name is cut to 15 characters from it).
    QString HostName;
    // The first IPv4 address of the host name, dotted; empty when none.
    QString IpAddress;
    // The operating system's name, version and kernel.
    QString OsText;
    // The program's four-part version and the modification time of its file.
    TFileVersion ProgramVersion;
    TDateTime BuildTime = 0;
    // The user who runs the process.
    QString OsUser;
};

// The identity as the system tells it now.
TClientIdentity SystemClientIdentity();
using TClientIdentitySource = std::function<TClientIdentity()>;
// Installs the source of the identity (empty: the system's); returns the
// previous one.
TClientIdentitySource SetClientIdentitySource(TClientIdentitySource Source);
// The identity from the installed source.
TClientIdentity ClientIdentity();

// The first eight hexadecimal digits of MachineId, upper-case, as
// "XXXX-XXXX"; empty when it has fewer.
QByteArray MachineSerialText(const QByteArray& MachineId);
// "MW-" and the ELF hash of the serial text in ten digits with leading zeros.
QString WorkstationId(const QByteArray& MachineId);
// The computer name: the host name cut to 15 characters.
QString ComputerName(const QString& HostName);
