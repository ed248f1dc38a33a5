#pragma once
// A shapefile's geometry: the main file ".shp" and its index ".shx", read
// and written record by record through shapelib, each record held in a
// shape element. The export appends elements; the imports read them all
// with a callback.
//
// The file stays open from Open to the release of its last reference:
// read-only it is shared with other readers, otherwise (and when opened
// exclusive) no other program opens it meanwhile. The header is rewritten
// on Close only when something was appended or the file was cleared: the
// box is the union of the elements' boxes in map coordinates (a point
// counts with a margin of one map unit), the Z and M ranges stay zero.
//
// A file without records takes the shape type of its first element; an
// element of another type is refused afterwards. A record that shapelib or
// the element refuses, or whose type is neither the null shape nor the
// file's, ends a read with lrError naming the record (with a progress, the
// record's number and the reason are an error of the run's list as well).
//
// Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/exchange/ShpElement.h"
#include "kernel/ida/IdaTypes.h"

#include <QString>

#include <functional>
#include <memory>

// The 100-byte header of both files, as the ".shp" holds it.
struct TShpFileHdrRec
{
    static constexpr int Size = 100;
    static constexpr int32_t FileCode = 9994;
    static constexpr int32_t FileVersion = 1000;

    int32_t Code = FileCode;
    // In 16-bit words, the header included.
    int32_t FileLength = Size / 2;
    int32_t Version = FileVersion;
    TShpKind ShpKind = skNullShape;
    TShpRect Rect;

    // From the first 100 bytes; false (Hdr untouched) for fewer.
    static bool FromBytes(const QByteArray& Data, TShpFileHdrRec& Hdr);
    friend bool operator==(const TShpFileHdrRec&, const TShpFileHdrRec&) = default;
};

// The callback of ReadElements: Element is nil for a record without one;
// setting Abort stops the reading, a LogText is reported as a warning.
using TShpCallBack = std::function<void(const IShpElementPtr& Element, void* Cookie, bool& Abort, QString& LogText)>;

class IShpFile
{
public:
    virtual ~IShpFile() = default;

    virtual QString GetFileName() const = 0;
    virtual TShpFileHdrRec GetFileHdr() const = 0;
    virtual int GetElementCount() const = 0;
    virtual TCoordType GetCoordType() const = 0;
    virtual TUnitOfMeasureType GetUoM() const = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    // The record at the position and one step on; false at the end or for a
    // record that cannot be read (aElement nil also for a record without one).
    virtual bool ElementRead(IShpElementPtr& aElement) = 0;
    virtual bool ElementAdd(const IShpElementPtr& aElement) = 0;
    virtual TReadResult ReadElements(const TShpCallBack& ShpCallBack, void* Cookie, TProgressMode Progress,
                                     const QString& ProgressCaption) = 0;
    virtual TReadResult ReadElements(const TShpCallBack& ShpCallBack, void* Cookie, QString& LogText) = 0;
    virtual bool Clear() = 0;
    virtual void Close() = 0;
    // Why a write of the files did not reach them (an append, the emptying
    // or the header and index that Close writes), in the user's words
    // (WriteFailureText), and the file it failed on; empty while every
    // write has.
    virtual QString GetWriteError() const = 0;
    virtual QString GetWriteErrorFile() const = 0;
};
using IShpFilePtr = std::shared_ptr<IShpFile>;

class TShpLibErrors;

class TShpFile : public IShpFile
{
public:
    // Nil, with Error and a warning in the log, when the files cannot be
    // opened or created.
    static IShpFilePtr Open(const QString& aFileName, TidaTableOpenOptions OpenOptions, TCoordType aCoordType,
                            TUnitOfMeasureType aUoM, TIdaError& Error);
    // Raises EidaException when the files cannot be opened or created.
    TShpFile(const QString& aFileName, TidaTableOpenOptions OpenOptions, TCoordType aCoordType,
             TUnitOfMeasureType aUoM);
    ~TShpFile() override;
    TShpFile(const TShpFile&) = delete;
    TShpFile& operator=(const TShpFile&) = delete;

    QString GetFileName() const override { return FFileName; }
    TShpFileHdrRec GetFileHdr() const override;
    int GetElementCount() const override;
    TCoordType GetCoordType() const override { return FCoordType; }
    TUnitOfMeasureType GetUoM() const override { return FUoM; }
    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;
    bool ElementRead(IShpElementPtr& aElement) override;
    bool ElementAdd(const IShpElementPtr& aElement) override;
    TReadResult ReadElements(const TShpCallBack& ShpCallBack, void* Cookie, TProgressMode Progress,
                             const QString& ProgressCaption) override;
    TReadResult ReadElements(const TShpCallBack& ShpCallBack, void* Cookie, QString& LogText) override;
    bool Clear() override;
    void Close() override;
    QString GetWriteError() const override { return FWriteError; }
    QString GetWriteErrorFile() const override { return FWriteErrorFile; }

    // Why the last ElementRead gave no element for its record: empty when
    // it read one or a record without one.
    QString LastReadError() const { return FReadError; }

private:
    // The element of record Index (nil for a record without one); raises
    // Exception naming the record when it cannot be read.
    IShpElementPtr readRecord(int Index);
    // Keeps the first write failure that Errors holds.
    void noteWriteFailure(const TShpLibErrors& Errors);

    QString FFileName;
    void* FHandle = nullptr; // shapelib's SHPHandle
    bool FReadOnly = false;
    // The main file's size, asked once of a file opened read-only (nothing
    // of this program writes it meanwhile), else at each record.
    qint64 FShpSize = -1;
    TShpFileHdrRec FFileHdr;
    int FPos = 0;
    bool FBoF = true;
    bool FEof = true;
    bool FChanged = false;
    TCoordType FCoordType;
    TUnitOfMeasureType FUoM;
    QString FReadError;
    QString FWriteError;
    QString FWriteErrorFile;
};
