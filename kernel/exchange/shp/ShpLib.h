#pragma once
// The one place where shapelib meets the shapefile classes: its file hooks
// and the conversion between its shape objects and the content bytes that
// the shape elements read and write.
//
// Files: every name goes through QFile; a file opened for writing, or
// opened while an exclusive scope is active, takes an exclusive flock, any
// other a shared one, both without waiting, so a file being written cannot
// be opened by another process and a file being read can be read by others
// only. shapelib's messages go to the error text of the innermost
// TShpLibErrors scope of the thread and never to stderr.
//
// Main thread of the caller only (the scopes are per thread).
#include "kernel/exchange/ShpTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>

#include <shapefil.h>

// The hooks that every shapelib call of the system uses.
const SAHooks& ShpLibHooks();

// Collects shapelib's messages while it lives; scopes nest, the innermost
// one collects.
class TShpLibErrors
{
public:
    TShpLibErrors();
    ~TShpLibErrors();
    TShpLibErrors(const TShpLibErrors&) = delete;
    TShpLibErrors& operator=(const TShpLibErrors&) = delete;

    // The messages so far, joined by "; "; empty when there were none.
    QString Text() const { return FText; }
    void Clear()
    {
        FText.clear();
        FWriteFailure.clear();
        FWriteFailurePath.clear();
    }
    void Add(const QString& Msg);
    // The first write of a file that did not reach it: the cause in the
    // user's words (WriteFailureText) and the file; empty when none failed.
    QString WriteFailure() const { return FWriteFailure; }
    QString WriteFailurePath() const { return FWriteFailurePath; }
    void AddWriteFailure(const QString& Path, const QString& Cause);

private:
    QString FText;
    QString FWriteFailure;
    QString FWriteFailurePath;
    TShpLibErrors* FOuter;
};

// While it lives, files that the hooks open for reading take an exclusive
// lock too.
class TShpLibExclusive
{
public:
    explicit TShpLibExclusive(bool Exclusive);
    ~TShpLibExclusive();
    TShpLibExclusive(const TShpLibExclusive&) = delete;
    TShpLibExclusive& operator=(const TShpLibExclusive&) = delete;

private:
    bool FOuter;
};

// A file handle of the hooks: cut it to Size bytes; false when it cannot.
bool ShpLibTruncate(SAFile File, qint64 Size);
// The size of a hooks' file on disk; -1 for none.
qint64 ShpLibFileSize(SAFile File);
// Reads Count bytes at Offset of a hooks' file; shorter where the file ends.
QByteArray ShpLibReadAt(SAFile File, qint64 Offset, qint64 Count);

struct TShpObjectDeleter
{
    void operator()(SHPObject* p) const { SHPDestroyObject(p); }
};
using TShpObjectPtr = std::unique_ptr<SHPObject, TShpObjectDeleter>;

// The content of a record after its shape type, in the file's layout, with
// the measures and heights of the M and Z types. Empty for the null shape,
// MultiPatch and unknown types.
TShpElmCnt ShpObjectToContent(const SHPObject& Obj);
// A shape object of Kind from content bytes as ShpObjectToContent gives
// them; measures and heights that the content leaves out are zero. Nothing
// for a content too short for its counts, part starts out of order, or a
// kind without a layout.
TShpObjectPtr ShpContentToObject(TShpKind Kind, const TShpElmCnt& Content);
