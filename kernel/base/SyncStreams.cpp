/*
 * Decodes server replies field by field through a TStreamReader, which is handed EndsEarly for
 * data that runs out. The list readers first check their count against the bytes left. Every
 * reader fills a local value and assigns it to the output last, so an exception midway cannot
 * leave a half-filled result.
 */
#include "kernel/base/SyncStreams.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/StreamValues.h"

namespace {

[[noreturn]] void EndsEarly()
{
    throw EInOutError(QStringLiteral("The synchronisation record ends early"));
}

// A count of records of at least MinSize bytes each that the rest of the
// stream can hold.
uint32_t Count(TStreamReader& r, int64_t MinSize)
{
    const uint32_t n = r.U32();
    // Widened before multiplying: 0x20000000 pairs of 8 bytes would wrap to 0 in 32 bits and pass.
    if (int64_t(n) * MinSize > r.Left())
        EndsEarly();
    return n;
}

} // namespace

void ReadSyncProjectTables(IStream& Stream, TSyncProjectTables& Tables)
{
    TStreamReader r(Stream, &EndsEarly);
    const uint32_t n = Count(r, 4 + 4 + 4);
    TSyncProjectTables t;
    for (uint32_t i = 0; i < n; ++i) {
        TSyncProjectTable p;
        p.Name = r.Utf16Text();
        p.Password = r.Utf16Text();
        p.Access = r.U8() != 0;
        p.Controll = r.U8() != 0;
        p.CompleteDoc = r.U8() != 0;
        p.CompleteArchive = r.U8() != 0;
        t << p;
    }
    Tables = t;
}

void ReadSyncOnlineInfo(IStream& Stream, TSyncOnlineInfo& Info)
{
    TStreamReader r(Stream, &EndsEarly);
    const uint32_t n = Count(r, 8);
    TSyncOnlineInfo info;
    info.reserve(qsizetype(n));
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t first = r.U32();
        // The first number is read in its own statement because C++ leaves the order of argument
        // evaluation open; two reads inside the call could swap the pair.
        info << TSyncOnlinePair(first, r.U32());
    }
    Info = info;
}

void ReadSyncProjectStat(IStream& Stream, TSyncProjectStat& Stat)
{
    TStreamReader r(Stream, &EndsEarly);
    TSyncProjectStat s;
    // Follows the wire order, not the struct's: LastTime comes before StartTime here.
    s.ActionCount = r.I32();
    s.ActionPartCount = r.I32();
    s.RequestWaitingCount = r.I32();
    s.RequestWaitingPartCount = r.I32();
    s.RequestSendCount = r.I32();
    s.RequestSendPartCount = r.I32();
    s.MsgCount = r.I32();
    s.Income = r.I64();
    s.Outcome = r.I64();
    s.LastTime = r.F64();
    s.StartTime = r.F64();
    s.LastSyncTime = r.F64();
    Stat = s;
}

void ReadArchiveDbHistoryRecs(IStream& Stream, TArchiveDbHistoryRecs& Recs)
{
    TStreamReader r(Stream, &EndsEarly);
    // The minimum is 41 bytes, with 4 for each of the three texts even when empty.
    const uint32_t n = Count(r, 4 + 4 + 8 + 4 * 4 + 1 + 4 + 4);
    TArchiveDbHistoryRecs recs;
    for (uint32_t i = 0; i < n; ++i) {
        TArchiveDbHistoryRec h;
        h.GroupName = r.AnsiText32();
        h.User = r.U32();
        h.UpdateTime = r.F64();
        h.GroupId = r.U32();
        h.OriginalServerId = r.U32();
        h.OriginalId = r.I32();
        h.Id = r.I32();
        h.State = TArchiveState(r.U8());
        h.OldRec = r.AnsiText32();
        h.NewRec = r.AnsiText32();
        recs << h;
    }
    Recs = recs;
}
