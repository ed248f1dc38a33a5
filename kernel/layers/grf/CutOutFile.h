#pragma once
// The cut-out table of a graphic file: for an object, the view transformation
// under which its situation is shown (how far the view is moved, at which
// scale and how it is turned). It sits beside the graphic file in the same
// database, named after the graphic file's table with "_Cut" appended. A
// change of a stored cut-out goes into the open step of the archive of
// changes, so that it is undone with the operation that made it; a table kept
// in memory (a name beginning with "<") is never archived.
//
// Used on the thread whose registry holds the database manager and the
// application-server client; like every table wrapper it belongs to the
// thread that opened it.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaKeyedFile.h"

// One cut-out; the table stores it field by field.
struct TCutOutRec
{
    TGrfIdt Idt;
    TMapCoordF Move;
    double Scale = 0;
    double Rotation = 0;
    THistoryRec History;
    bool operator==(const TCutOutRec&) const = default;
};

// The suffix of the cut-out table's name after the graphic file's table.
extern const QString CutOutTableSuffix; // "_Cut"

class ICutOutFile : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;

    // False, Rec untouched, when no cut-out has that identifier or the table
    // is not open.
    virtual bool Read(const TGrfIdt& Idt, TCutOutRec& Rec) = 0;
    // Replaces the cut-out with Rec's identifier, or adds it.
    virtual bool Write(const TCutOutRec& Rec) = 0;
    // False when no cut-out has that identifier.
    virtual bool Delete(const TGrfIdt& Idt) = 0;
};
using ICutOutFilePtr = std::shared_ptr<ICutOutFile>;

class TCutOutFile : public TIdaKeyedFile, public virtual ICutOutFile
{
public:
    using ICutOutFile::RecordDelete;
    using TIdaKeyedFile::TIdaKeyedFile;

    static constexpr int32_t TableRecordSize = 67;

    // In the database manager's default session, with the owner and name of
    // the registry's application-server client; null without them (the
    // registry check logs why) or when the table cannot be attached.
    // CanCreate creates and restructures the table as needed; a name
    // beginning with "<" is a table of the engine's memory.
    static ICutOutFilePtr Attach(const QString& DatabaseName, const QString& TableName, bool CanCreate);
    // Opens the table at once, creating or restructuring it as needed; null
    // and Error when it cannot (idaNotImplemented without the services).
    static ICutOutFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error);
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    bool Read(const TGrfIdt& Idt, TCutOutRec& Rec) override;
    bool Write(const TCutOutRec& Rec) override;
    bool Delete(const TGrfIdt& Idt) override;

private:
    void RecToRecord(const TCutOutRec& Rec, void* Record) const;
    TCutOutRec RecordToRec(const void* Record) const;
};
