#pragma once
// The record that the application server sends for each connected client.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/IStream.h"
#include "kernel/base/Records.h"

#include <QString>
#include <cstdint>

struct TClientData
{
    int32_t CID = 0;
    TVersion ClientVersion;
    QString LicName;
    QString AppName;
    TAppPlatform AppPlatform = apMap;
    TVersion AppVersion;
    QString DeviceId;
    QString BindingIp;
    QString DeviceName;
    QString VersionInfo;
    double BuildTime = 0;
    double ConnectTime = 0;
    double LoginTime = 0;
    double LastReceive = 0;
    int32_t UserID = 0;
    QString UserName;
};

// Reads one client record from a server stream. AppVersion and DeviceId are
// not in the stream and keep their values. A stream that ends inside the
// record raises EInOutError; the record is then left as it was.
void ReadClientData(IStream& Stream, TClientData& Data);
