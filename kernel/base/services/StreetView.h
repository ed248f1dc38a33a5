#pragma once
// What the kernel reaches of the Street View part: the table of the Street
// View accesses, which the kernel's statistics command browses. The part
// installs its opener when it is linked; until then there is none and the
// command has nothing to open.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/Records.h"

#include <QString>
#include <memory>

class IidaDataSource;

class IStreetViewAccessFile
{
public:
    virtual ~IStreetViewAccessFile() = default;
    // The database of the Street View part that holds the table.
    virtual QString DatabaseName() const = 0;
    // Opens the table "StreetViewAccess"; false with Error when it cannot.
    virtual bool Open(TIdaError& Error, std::shared_ptr<IidaDataSource>& File) = 0;
    // The browser's description of the table's fields, one per field.
    virtual TWizardFields Wizards() const = 0;
};
using IStreetViewAccessFilePtr = std::shared_ptr<IStreetViewAccessFile>;

// The Street View part's table opener; null while the part is not linked.
inline IStreetViewAccessFilePtr StreetViewAccessFile;
