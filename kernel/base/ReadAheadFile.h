#pragma once
// The read position of a file that is only read, over a block of its bytes
// read ahead: readers that seek before every record they read (shapelib
// does) then cost no system call for each seek and each read, only one for
// each block.
#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

class TReadAheadFile
{
public:
    static constexpr qint64 BlockBytes = 64 * 1024;

    qint64 Pos() const { return FPos; }
    // Moves the read position as fseek does (Whence SEEK_SET, SEEK_CUR or
    // SEEK_END of File); false before the file's start. Past its end the
    // reads give nothing.
    bool Seek(const QFile& File, qint64 Offset, int Whence)
    {
        const qint64 to = Offset + (Whence == SEEK_CUR ? FPos : Whence == SEEK_END ? File.size() : 0);
        if (to < 0)
            return false;
        FPos = to;
        return true;
    }
    // Up to Count bytes of File from the read position into P, from the
    // block where it holds them; how many there were (fewer at the end).
    qint64 Read(QFile& File, char* P, qint64 Count)
    {
        qint64 done = 0;
        while (done < Count) {
            const qint64 inBlock = FBlockAt + FBlock.size() - FPos;
            if (FPos >= FBlockAt && inBlock > 0) {
                const qint64 n = std::min(Count - done, inBlock);
                std::memcpy(P + done, FBlock.constData() + (FPos - FBlockAt), size_t(n));
                done += n;
                FPos += n;
                continue;
            }
            if (!File.seek(FPos))
                break;
            // A read longer than a block goes straight to the caller.
            if (Count - done >= BlockBytes) {
                const qint64 n = File.read(P + done, Count - done);
                if (n > 0) {
                    done += n;
                    FPos += n;
                }
                break;
            }
            FBlock.resize(BlockBytes);
            const qint64 n = File.read(FBlock.data(), BlockBytes);
            FBlock.resize(std::max<qint64>(n, 0));
            FBlockAt = FPos;
            if (n <= 0)
                break;
        }
        return done;
    }

private:
    QByteArray FBlock; // the bytes of the file from FBlockAt on
    qint64 FBlockAt = 0;
    qint64 FPos = 0;   // where the next read starts
};
