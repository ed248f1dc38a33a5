#pragma once
// The address space of the process bounded for a while, as a machine with
// little memory bounds it: an allocation beyond throws. Under the address
// sanitizer, which maps its shadow beforehand, nothing is bounded.
#include <QFile>
#include <QList>

#include <sys/resource.h>
#include <unistd.h>

namespace karbo::test {

class TAddressSpaceLimit
{
public:
    explicit TAddressSpaceLimit(qint64 Extra)
    {
#ifndef __SANITIZE_ADDRESS__
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly) || getrlimit(RLIMIT_AS, &FBefore) != 0)
            return;
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit bound = FBefore;
        bound.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + Extra);
        // A bound already tighter stays.
        if (FBefore.rlim_cur != RLIM_INFINITY && FBefore.rlim_cur < bound.rlim_cur)
            return;
        FSet = setrlimit(RLIMIT_AS, &bound) == 0;
#else
        (void)Extra;
#endif
    }
    ~TAddressSpaceLimit()
    {
        if (FSet)
            setrlimit(RLIMIT_AS, &FBefore);
    }

private:
    rlimit FBefore{};
    bool FSet = false;
};

} // namespace karbo::test
