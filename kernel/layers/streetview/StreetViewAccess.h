#pragma once
// The log of Street View showings: table "StreetViewAccess" with one row per
// place shown, naming the application, the user and the application server's
// date and time of day to the millisecond. The two unique indexes make a
// second showing by the same user of the same application within one
// millisecond a refused addition rather than a second row.
//
// The table lies in the database the server client names for the Street View
// module (that of the graphic files when the module has none), in the
// database manager's default session. Main thread only, like every table
// wrapper.
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/StreetView.h"
#include "kernel/ida/IdaFile.h"

#include <cstdint>
#include <memory>

class ISysAdminMgr;

extern const QString cStreetViewAccessTable; // "StreetViewAccess"

struct TStreetViewAccessRec
{
    QString AppName;
    uint32_t User = 0;
    TDateTime Date = 0;
    TDateTime Time = 0;
};

const TidaFields& StreetViewAccessFields();
const TidaIndices& StreetViewAccessIndices();
const TWizardFields& StreetViewAccessWizards();
TidaTableOpenOptions StreetViewAccessOpenOptions();
TidaTableInfo StreetViewAccessTableInfo(uint32_t Owner, const QString& AppName);
// The database of the table as the registry's server client names it; empty
// without a client.
QString StreetViewAccessDatabase();

// The table as the Street View window writes it.
class IStreetViewAccessLog : public virtual IidaFile
{
public:
    // Adds a row for the logged-in user at the server's current time; false
    // when the table refuses it (the same user and application within the
    // same millisecond) or is not open.
    virtual bool RecordAdd() = 0;
};
using IStreetViewAccessLogPtr = std::shared_ptr<IStreetViewAccessLog>;

class TStreetViewAccessFile : public TIdaFile, public virtual IStreetViewAccessLog
{
public:
    using TIdaFile::TIdaFile;

    // Opens (creating when missing) the table of the registry's services;
    // null with Error when it cannot: idaNotImplemented without a database
    // manager or a server client.
    static IStreetViewAccessLogPtr Open(TIdaError& Error);

    bool RecordAdd() override;
    // The record of the current server time, as RecordAdd would add it.
    TStreetViewAccessRec NewRecord() const;

protected:
    // Values are shown as their browser columns decode them: the user by name.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    IAscPtr FAsc;
};

// The kernel's browse command reaches the table through this opener.
class TStreetViewAccessOpener : public IStreetViewAccessFile
{
public:
    QString DatabaseName() const override;
    bool Open(TIdaError& Error, std::shared_ptr<IidaDataSource>& File) override;
    TWizardFields Wizards() const override;
};

// A stored value of the table as its browser column shows it (the user by name).
void DecodeStreetViewAccessValue(const QString& FieldName, QVariant& Value);

// Installs the opener as the kernel's StreetViewAccessFile.
void InstallStreetViewAccessOpener();
