#pragma once
// The reminder links of a graphic file's objects (the table of its name
// followed by "_LREM"): what the edit operations remove when an object goes,
// and what the reminders subsystem reads and writes. The graphic-file layer
// knows only the opener that the subsystem installs (SetLinkReminderOpen).
#include "kernel/base/GrfIdt.h"
#include "kernel/base/Records.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class ILinkReminderFile
{
public:
    virtual ~ILinkReminderFile() = default;
    // Removes every reminder link of the object.
    virtual bool RecordsDelete(const TGrfIdt& Idt) = 0;

    // The reminders subsystem's operations. A links table that serves only
    // the edit operations (a test's double) answers none of them.
    // Whether the object is linked to reminder Id.
    virtual bool ExistId(const TGrfIdt& Idt, uint32_t Id)
    {
        (void)Idt;
        (void)Id;
        return false;
    }
    // Whether any object is linked to reminder Id.
    virtual bool ExistAnyObjectForId(uint32_t Id)
    {
        (void)Id;
        return false;
    }
    // The reminders of the object (true also when there are none).
    virtual bool RecordsRead(const TGrfIdt& Idt, QList<uint32_t>& Ids)
    {
        (void)Idt;
        Ids.clear();
        return false;
    }
    // Links the object to every reminder of Ids; the result of the last write.
    virtual bool RecordsWrite(const TGrfIdt& Idt, const QList<uint32_t>& Ids)
    {
        (void)Idt;
        (void)Ids;
        return false;
    }
    // Removes every link of reminder Id.
    virtual bool RecordsDeleteForId(uint32_t Id)
    {
        (void)Id;
        return false;
    }
    // Whether the table holds any link at all.
    virtual bool AnyRecord() { return false; }
    // Hands each object linked to reminder Id to Each, in the order of the
    // table, until Each returns false; false when the links cannot be read.
    virtual bool ReadObjectsForId(uint32_t Id, const std::function<bool(const TGrfIdt& Idt)>& Each)
    {
        (void)Id;
        (void)Each;
        return false;
    }
};
using ILinkReminderFilePtr = std::shared_ptr<ILinkReminderFile>;
// Opens the reminder links TableName of the database in the session; null
// with Error when they cannot be opened.
using TLinkReminderOpenProc = std::function<ILinkReminderFilePtr(
    const QString& SessionName, const QString& DatabaseName, const QString& TableName, const QString& Password,
    TIdaError& Error)>;
// Installs the opener of the reminders subsystem (empty: none, the files have
// no reminder links); returns the one it replaces.
TLinkReminderOpenProc SetLinkReminderOpen(TLinkReminderOpenProc Proc);
