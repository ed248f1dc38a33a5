/*
 * Reads a client record field by field in the fixed order of the stream, where each text is a
 * 32-bit byte count followed by its ANSI bytes.
 */
#include "kernel/base/ClientData.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/StreamValues.h"

namespace {

// Client records come from the server; text counts are checked against the
// stream before anything is allocated.
QString clientText(TStreamReader& r) { return AnsiDecode(r.Bytes(int64_t(r.I32()))); }

} // namespace

void ReadClientData(IStream& Stream, TClientData& Data)
{
    TStreamReader r(Stream, [] {
        throw EInOutError(QStringLiteral("ReadClientData: the stream ends inside the client record"));
    });
    // The fields go into a copy, so an exception partway leaves Data untouched. Starting from Data
    // carries AppVersion and DeviceId through the final assignment.
    TClientData d = Data;
    d.CID = r.I32();
    d.ClientVersion = TVersion::FromWord(r.U16());
    d.LicName = clientText(r);
    d.AppName = clientText(r);
    d.AppPlatform = static_cast<TAppPlatform>(r.U8());
    d.BindingIp = clientText(r);
    d.DeviceName = clientText(r);
    d.VersionInfo = clientText(r);
    d.BuildTime = r.F64();
    d.ConnectTime = r.F64();
    d.LoginTime = r.F64();
    d.LastReceive = r.F64();
    d.UserID = r.I32();
    d.UserName = clientText(r);
    Data = d;
}
