#pragma once
// This process's resident memory as the kernel sees it (/proc/self/status):
// now, its peak, and the peak set back to now, so that a part of a run can
// be measured alone.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace karbo::test {

// The value of Key ("VmRSS", "VmHWM") in kB; -1 when unknown.
inline qint64 ProcessStatusKb(const QByteArray& Key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = Key + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
inline qint64 ResidentKb() { return ProcessStatusKb("VmRSS"); }
inline qint64 PeakResidentKb() { return ProcessStatusKb("VmHWM"); }
// Sets the peak back to what is resident now; false when the kernel refused.
inline bool ResetPeakResident()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace karbo::test
