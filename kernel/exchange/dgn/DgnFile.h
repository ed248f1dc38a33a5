#pragma once
// The byte level of two-dimensional design files (the version 7 layout):
// 16-bit words least significant byte first, 32-bit values with their high
// word first, ranges in offset binary, VAX D-floats, Radix-50 names, the
// 28-byte element header and the 8-byte display header of graphic elements,
// and tDGNFile, the buffered stream through which the writer appends
// elements. Element bodies travel as tDgnData, offset 0 being element byte 28.
#include "kernel/base/Radix50.h"
#include "kernel/base/Transformation.h"

#include <QByteArray>
#include <array>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class QSaveFile;
class QFile;

using tDgnData = QByteArray;

// Six signed values: xLow, yLow, zLow, xHigh, yHigh, zHigh.
struct tDgnRange
{
    int32_t xLow = 0;
    int32_t yLow = 0;
    int32_t zLow = 0;
    int32_t xHigh = 0;
    int32_t yHigh = 0;
    int32_t zHigh = 0;
    friend bool operator==(const tDgnRange&, const tDgnRange&) = default;
};

// tDgnPoint2d (whole units of resolution) is the kernel's.
inline bool operator==(const tDgnPoint2d& a, const tDgnPoint2d& b)
{
    return a.X == b.X && a.Y == b.Y;
}

struct tDgnDoublePoint2d
{
    double X = 0;
    double Y = 0;
};

struct tDgnDoublePoint3d
{
    double X = 0;
    double Y = 0;
    double Z = 0;
};

using tDgnPoints = QList<tDgnPoint2d>;
using tElmLines = QList<tDgnPoints>;

struct tDGNColor
{
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};
using tDGNPalette = std::array<tDGNColor, 256>;

struct tElementHdr
{
    uint8_t Level = 0;
    bool Complex = false;
    uint8_t Kind = 0;
    bool Deleted = false;
    uint16_t Words = 0;
    tDgnRange Range;
    // Where the reader found the element.
    int32_t FileOffset = 0;
};

struct tDisplayHdr
{
    uint16_t GroupNumber = 0;
    int16_t AttributeIndex = 0;
    uint8_t ElementClass = 0;
    bool Locked = false;
    bool New = false;
    bool Modified = false;
    bool AttributesExists = false;
    bool ViewIndependent = false;
    bool Planar = false;
    bool NotSnapable = false;
    // The hole flag of a shape.
    bool Info = false;
    uint8_t LineStyle = 0;
    uint8_t LineWidth = 0;
    uint8_t Color = 0;
};

constexpr int DgnElementHdrSize = 28;
constexpr int DgnDisplayHdrSize = 8;

// The two 16-bit halves exchanged.
uint32_t SwapWords(uint32_t Value);
// The stored form of a 32-bit value; with Offset a range value (plus 2^31).
QByteArray DgnInt32ToRaw(int32_t Value, bool Offset);
// A stored 32-bit value back (4 bytes at Data); with Offset a range value.
int32_t DgnRawToInt32(const char* Data, bool Offset);
QByteArray DgnPointToRaw(const tDgnPoint2d& P);
QByteArray DgnPointsToRaw(const tDgnPoints& Points);
QByteArray BytesToDgnData(const void* Bytes, int N);

// Eight stored bytes of a VAX D-float to a double and back; the three lowest
// fraction bits of the double do not survive.
double VaxToDouble(const char* Data);
QByteArray DoubleToVax(double Value);

QByteArray EncodeElementHdr(const tElementHdr& Hdr);
// Needs 28 bytes.
tElementHdr DecodeElementHdr(const char* Data);
QByteArray EncodeDisplayHdr(const tDisplayHdr& Hdr);
// Needs 8 bytes.
tDisplayHdr DecodeDisplayHdr(const char* Data);

// Eight bytes with only bit Level - 1 set.
std::array<uint8_t, 8> DgnLevelMask(int Level);

tDgnRange FullDgnRange(bool TwoD);
tDgnRange EmptyDgnRange(bool TwoD);
tDgnRange PointsRange(const tDgnPoints& Points);

// Readers with a running offset: each reads at Pos and advances it; when
// fewer bytes remain than it needs it gives 0 and leaves Pos alone.
uint8_t ReadDgnByte(const tDgnData& Data, int& Pos);
uint16_t ReadDgnWord(const tDgnData& Data, int& Pos);
int32_t ReadDgnInt32(const tDgnData& Data, int& Pos);
tDgnPoint2d ReadDgnPoint(const tDgnData& Data, int& Pos);
double ReadDgnDouble(const tDgnData& Data, int& Pos);
tDgnDoublePoint2d ReadDgnDoublePoint(const tDgnData& Data, int& Pos);
// Copies min(N, remaining) bytes into Buffer (nothing without one); the count copied.
int ReadDgnBytes(const tDgnData& Data, int& Pos, void* Buffer, int N);
// N bytes, keeping only the characters that names may hold.
QString ReadDgnChars(const tDgnData& Data, int& Pos, int N);

enum tDgnOpenMode { rmReadNormal, rmReadCellExpanding, rmReadOnly, rmExclusive };
using tDgnOpenModes = uint8_t; // bit (1 << tDgnOpenMode)
inline constexpr tDgnOpenModes DgnMode(tDgnOpenMode M) { return tDgnOpenModes(1u << M); }

enum TDgnExportUnit { deuMm, deuM, deuKm };

struct tDgnLocations
{
    int64_t Current = 0;
    int64_t Prev = 0;
    int64_t Next = 0;
    int64_t LastByte = 0;
};

constexpr int DgnBufSize = 16385;
constexpr int DgnFlushAt = 16384;

// The design file. A file made for writing goes through a save file: nothing
// replaces an earlier file of its name until it is closed whole; a failure of
// the file itself (a short write, a failed commit) leaves that earlier file as
// it was. An element begun and abandoned (an interrupt, an object that cannot
// be written) is cut back, so the file only ever holds whole elements.
class tDGNFile
{
public:
    explicit tDGNFile(const QString& aFileName);
    virtual ~tDGNFile();
    tDGNFile(const tDGNFile&) = delete;
    tDGNFile& operator=(const tDGNFile&) = delete;

    const QString& FileName() const { return FFileName; }
    // Creates (or will replace) the file for writing.
    bool CreateFile();
    bool OpenFile(tDgnOpenModes aMode);
    // Starts the file with the seed; False when the seed is missing.
    bool WriteBinHdr(TDgnExportUnit Units);
    // Appends through the buffer; False without a buffer, for a piece larger
    // than the buffer, or when a flush fails.
    bool WriteData(const void* Data, int Size);
    bool WriteData(const QByteArray& Data) { return WriteData(Data.constData(), int(Data.size())); }
    // Rewrites Size bytes at aPosition (after flushing); True without
    // writing when aPosition lies beyond the current end.
    bool WriteData(const void* Data, int Size, int aPosition);
    bool WriteBuf();
    bool SetPosition(int aPosition);
    bool FileIsOpen() const;
    // The file offset that the next appended byte will get; -1 without a file.
    int FilePosition() const;
    // Drops everything appended at or after aPosition (an abandoned element).
    bool CutBack(int aPosition);
    // Flushes, appends the end-of-design word after a non-empty file and
    // commits. After a failure of the file nothing is committed (False).
    bool Close();
    // Drops everything written: an earlier file of the name stays as it was.
    void Discard();
    // True once a write or the commit has failed.
    bool Failed() const { return FFailed; }
    // Why the file being written failed, in the user's words
    // (WriteFailureText); empty while it has not.
    QString WriteFailure() const;
    // The write buffer: allocated by the writer that appends, released here.
    void AllocBuffer();
    void FreeBuffer();
    bool HasBuffer() const { return FBufDGN != nullptr; }
    int IndexBuf() const { return FIndexBuf; }
    // The name of the seed resource ("DGNHEADER").
    QString SeedResource = QStringLiteral("DGNHEADER");

protected:
    // Writes straight to the file; the count written, -1 on failure.
    virtual int64_t DeviceWrite(const char* Data, int64_t Size);
    // The file opened for reading; null otherwise.
    QFile* ReadDevice() const { return FRead.get(); }

    QString FFileName;
    tDgnOpenModes FMode = 0;
    bool FEof = false;
    tDgnLocations FDgnLocations;
    std::unique_ptr<uint8_t[]> FBufDGN;
    int FIndexBuf = 0;

private:
    void writeEndOfDesign();
    std::unique_ptr<QSaveFile> FSave;
    std::unique_ptr<QFile> FRead;
    bool FFailed = false;
    // The cause of the first write that did not reach the file.
    QString FWriteFailure;
};
