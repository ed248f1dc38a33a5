#pragma once
// What the element tests share: settings in millimetres, a design file kept
// in memory with the moves of complex elements, a real design file on disk
// with its seed, and GDAL's reader of version 7 design files (ogrinfo of
// Debian's gdal-bin) as the independent reader.
#include "kernel/exchange/dgn/DgnElement.h"
#include "kernel/exchange/dgn/DgnFile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace dgntestfiles {

inline QByteArray Bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

// One UOR a millimetre.
inline tDgnSettings Millimetres()
{
    tDgnSettings s;
    tDgnUnits u;
    u.UorPerSub = 1000;
    u.SubPerMaster = 1;
    u.NameOfMaster = QStringLiteral("m");
    s.SetUnits(u);
    return s;
}

// A design file in memory: appends at the current position (overwriting
// what lies there), rewrites at a given offset, moves on request.
struct TMemoryDgn
{
    QByteArray Data;
    int Pos = 0;
    tSaveDgnData Save()
    {
        return [this](const tDgnData& d, int at) {
            int& p = Pos;
            const int where = at == -1 ? p : at;
            if (where < 0 || where > Data.size())
                return false;
            if (where + d.size() > Data.size())
                Data.resize(where + d.size());
            Data.replace(where, d.size(), d);
            if (at == -1)
                p += int(d.size());
            return true;
        };
    }
    tGetDgnPosition Get()
    {
        return [this] { return Pos; };
    }
    tSetDgnPosition Set()
    {
        return [this](int p) { Pos = p; };
    }
    void Wire(tDgnDisplayElement& E)
    {
        E.SetGetDgnPosition(Get());
        E.SetSetDgnPosition(Set());
    }
};

// The elements of a byte sequence, walked by their headers; a cut element
// ends the walk.
inline QList<QByteArray> Elements(const QByteArray& Data)
{
    QList<QByteArray> out;
    int at = 0;
    while (at + 4 <= Data.size()) {
        if (uint8_t(Data[at]) == 0xFF && uint8_t(Data[at + 1]) == 0xFF)
            break;
        const int words = uint8_t(Data[at + 2]) | (uint8_t(Data[at + 3]) << 8);
        const int size = 2 * words + 4;
        if (at + size > Data.size())
            break;
        out.append(Data.mid(at, size));
        at += size;
    }
    return out;
}

inline tDgnElementPtr Reread(const QByteArray& Element, tDgnSettings* Settings)
{
    if (Element.size() < DgnElementHdrSize)
        return nullptr;
    return DgnCreateElement(DecodeElementHdr(Element.constData()), Element.mid(DgnElementHdrSize), Settings);
}

// A design file on disk: the seed, then what the test writes through the
// element callbacks.
class TDiskDgn
{
public:
    explicit TDiskDgn(const QString& Path) : File(Path)
    {
        Ok = File.CreateFile() && File.WriteBinHdr(deuM);
        File.AllocBuffer();
    }
    tSaveDgnData Save()
    {
        return [this](const tDgnData& d, int at) {
            return at == -1 ? File.WriteData(d) : File.WriteData(d.constData(), int(d.size()), at);
        };
    }
    void Wire(tDgnDisplayElement& E)
    {
        E.SetGetDgnPosition([this] { return File.FilePosition(); });
        E.SetSetDgnPosition([this](int p) { File.SetPosition(p); });
    }
    bool Close() { return File.Close(); }
    tDGNFile File;
    bool Ok = false;
};

inline QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ogrinfo -al of a design file; empty when ogrinfo is not installed.
inline bool HaveOgrInfo()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty();
}

inline QString OgrInfo(const QString& Path)
{
    QProcess p;
    p.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), Path});
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        ADD_FAILURE() << "ogrinfo did not run";
        return QString();
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("ERROR"))) << err.toStdString();
    // A warning (an attributes bit without a linkage, "Computed 0 bytes for
    // attribute info") is a fault of the file too.
    EXPECT_FALSE(err.contains(QStringLiteral("Warning"))) << err.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace dgntestfiles
