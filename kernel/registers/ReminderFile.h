#pragma once
// Reminders: dated notes that users write for themselves and for others,
// about chosen map objects or about nothing in particular. The content lives
// in "Reminders", who should see it and whether he has read it in
// "Reminders_Usr", the objects it concerns in the link table "<file>_LREM"
// beside each graphic file, and its documents in "Reminders_Doc". The three
// table wrappers, the database the reminders live in, and the two counts
// that the reminder tool bar shows. Main thread.
#include "kernel/base/UserRecords.h"
#include "kernel/layers/grf/LinkReminderIntf.h"
#include "kernel/registers/WCERegisterFile.h"

#include <QList>

enum tStatusReminder : uint8_t { tsr_UnRead = 0, tsr_Read = 1 };

struct TReminderRec
{
    uint32_t Id = 0;
    TDateTime Date = 0; // only the day counts
    QString Content;
    QString Comment;
    THistoryRec History;
    uint8_t Status = tsr_UnRead;
    bool operator==(const TReminderRec&) const = default;
};
using TReminderRecs = QList<TReminderRec>;

struct TUserReminderRec
{
    uint32_t User = 0;
    uint32_t Id = 0;
    uint8_t Status = tsr_UnRead;
};

struct TLinkReminderRec
{
    TGrfIdt Idt;
    uint32_t Id = 0;
};

using TReminderIds = QList<uint32_t>;

inline const QString ReminderTableName = QStringLiteral("Reminders");
inline const QString UserReminderTableName = QStringLiteral("Reminders_Usr");
inline const QString ReminderDocTableName = QStringLiteral("Reminders_Doc");
inline const QString LinkReminderSuffix = QStringLiteral("_LREM");
inline const QString ReminderSession = QStringLiteral("applic");

constexpr int32_t ReminderRecordSize = 45;
constexpr int32_t UserReminderRecordSize = 9;
constexpr int32_t LinkReminderRecordSize = 15;

const TidaFields& ReminderFields();
const TidaIndices& ReminderIndices();
const TWizardFields& ReminderWizards();
const TidaFields& UserReminderFields();
const TidaIndices& UserReminderIndices();
const TidaFields& LinkReminderFields();
const TidaIndices& LinkReminderIndices();
// What every reminder table is opened with: created when missing and
// restructured when its definition differs.
TidaTableOpenOptions ReminderOpenOptions();
// What the per-user copies of the browsers are opened with.
TidaTableOpenOptions ReminderCopyOptions();

// The database of the reminders: the one the application-server client
// names for the reminder module, else that of the graphic-file layer kind;
// empty without the client.
QString ReminderDatabaseName();
// The identifier of the reminders' documents of a reminder.
inline TGrfIdt ReminderDocIdt(uint32_t Id) { return TGrfIdt::Make(0, 0, 0, int32_t(Id)); }
// Today (the clock seam's local date) as an SQL date literal.
QString ReminderTodayLiteral();
// The identifier of the logged-in user, 0 without the administration.
uint32_t ReminderActiveUser();

class IReminderFile : public virtual IidaFile
{
public:
    virtual bool RecordRead(uint32_t aId, TReminderRec& aRec) = 0;
    // Modifies the record of aRec's Id; adds it otherwise, numbered first
    // when its Id is 0 (false, nothing written, when no number is given).
    virtual bool RecordWrite(TReminderRec& aRec) = 0;
    virtual bool RecordDelete(uint32_t aId) = 0;
    virtual bool _RecordAdd(const TReminderRec& aRec) = 0;
    virtual bool _RecordModify(const TReminderRec& aRec) = 0;
    virtual bool _RecordDelete(const TReminderRec& aRec) = 0;
    virtual bool RecordExists(uint32_t aId) = 0;
    virtual bool RecordsRead(const TReminderIds& aIds, TReminderRecs& aRecs) = 0;
    // The record of the table's layout for the archive; the reminder's
    // values put into a buffer of the table.
    virtual void RecToRecord(const TReminderRec& Rec, void* Record) const = 0;
    virtual void RecordToRec(const void* Record, TReminderRec& Rec) const = 0;
    virtual IidaTablePtr Table() = 0;
    using IidaFile::RecordExists;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;
    using IidaFile::RecordDelete;
};
using IReminderFilePtr = std::shared_ptr<IReminderFile>;

class IUserReminderFile : public virtual IidaFile
{
public:
    virtual bool ExistId(uint32_t aUser, uint32_t aId) = 0;
    virtual bool RecordsRead(uint32_t aUser, TReminderIds& aIds) = 0;
    virtual bool RecordsReadByStatus(uint32_t aUser, uint8_t aStatus, TReminderIds& aIds) = 0;
    virtual bool ReadUsersByStatus(uint32_t aId, uint8_t aStatus, TReminderIds& aUsers) = 0;
    virtual bool WriteRec(const TUserReminderRec& Rec) = 0;
    virtual bool RecordsWrite(uint32_t aUser, const TReminderIds& aIds) = 0;
    virtual bool DeleteRec(const TUserReminderRec& Rec) = 0;
    virtual bool RecordsDelete(uint32_t aUser) = 0;
    virtual bool RecordsDeleteForId(uint32_t aId) = 0;
};
using IUserReminderFilePtr = std::shared_ptr<IUserReminderFile>;

class TReminderFile : public TWCERegisterFile, public virtual IReminderFile
{
public:
    using TWCERegisterFile::TWCERegisterFile;

    // "Reminders" (TableName) of the database in the session "applic".
    static IReminderFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error,
                                 const QString& Password);
    // The same table with the caller's options (the per-user copies).
    static bool Open(const QString& DatabaseName, const QString& TableName, IReminderFilePtr& Intf,
                     TIdaError& Error, TidaTableOpenOptions Options, const QString& Password);

    bool RecordRead(uint32_t aId, TReminderRec& aRec) override;
    bool RecordWrite(TReminderRec& aRec) override;
    bool RecordDelete(uint32_t aId) override;
    bool _RecordAdd(const TReminderRec& aRec) override;
    bool _RecordModify(const TReminderRec& aRec) override;
    bool _RecordDelete(const TReminderRec& aRec) override;
    bool RecordExists(uint32_t aId) override;
    bool RecordsRead(const TReminderIds& aIds, TReminderRecs& aRecs) override;
    void RecToRecord(const TReminderRec& Rec, void* Record) const override;
    void RecordToRec(const void* Record, TReminderRec& Rec) const override;
    IidaTablePtr Table() override { return FTable; }
    using IidaFile::RecordExists;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;
    using IidaFile::RecordDelete;

    // The identifier after the largest stored one (1 for an empty table, 0
    // when the range cannot be set).
    uint32_t NextId();
    // A new identifier: the server's unique number for a synchronised table
    // (not below NextId), else NextId; false with the failure text.
    bool AssignNewId(uint32_t& Id, QString& ErrorText);
    QString LastAssignError() const { return FAssignError; }

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    bool Find(uint32_t aId, void* Record);
    TWizardFields FWizards = ReminderWizards();
    TReminderRec tmpRec;
    IDocumentLinkFilePtr FDocFile;
    IUserReminderFilePtr FUserReminderFile;
    ILinkReminderFilePtr FLinkReminderFile;
    bool FLinkTried = false;
    QString FAssignError;
};

class TUserReminderFile : public TIdaFile, public virtual IUserReminderFile
{
public:
    using TIdaFile::TIdaFile;

    static IUserReminderFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error,
                                     const QString& Password);

    bool ExistId(uint32_t aUser, uint32_t aId) override;
    bool RecordsRead(uint32_t aUser, TReminderIds& aIds) override;
    bool RecordsReadByStatus(uint32_t aUser, uint8_t aStatus, TReminderIds& aIds) override;
    bool ReadUsersByStatus(uint32_t aId, uint8_t aStatus, TReminderIds& aUsers) override;
    bool WriteRec(const TUserReminderRec& Rec) override;
    bool RecordsWrite(uint32_t aUser, const TReminderIds& aIds) override;
    bool DeleteRec(const TUserReminderRec& Rec) override;
    bool RecordsDelete(uint32_t aUser) override;
    bool RecordsDeleteForId(uint32_t aId) override;

private:
    // The values of field Field of the records of the current range.
    bool ReadRange(const QString& Field, TReminderIds& Out);
};

class TLinkReminderFile : public TIdaFile, public ILinkReminderFile
{
public:
    using TIdaFile::TIdaFile;

    static ILinkReminderFilePtr Open(const QString& SessionName, const QString& DatabaseName,
                                     const QString& TableName, const QString& Password, TIdaError& Error);
    // The link table of the graphic-file layer's work file in the default
    // session; null with Error (and the names in Database and Table).
    static ILinkReminderFilePtr OpenWork(TIdaError& Error, QString& Database, QString& Table);

    bool ExistId(const TGrfIdt& aIdt, uint32_t aId) override;
    bool ExistAnyObjectForId(uint32_t aId) override;
    bool RecordsRead(const TGrfIdt& aIdt, TReminderIds& aIds) override;
    bool WriteRec(const TLinkReminderRec& Rec);
    bool RecordsWrite(const TGrfIdt& aIdt, const TReminderIds& aIds) override;
    bool DeleteRec(const TLinkReminderRec& Rec);
    bool RecordsDelete(const TGrfIdt& aIdt) override;
    bool RecordsDeleteForId(uint32_t aId) override;
    bool CopyAllRecords(const TGrfIdt& aSrcIdt, const TGrfIdt& aDestIdt);
    TReminderIds MergeRecordsToDA(const TGrfIdt& aIdt, const TReminderIds& aSrcIds);
    bool AnyRecord() override;
    bool ReadObjectsForId(uint32_t Id, const std::function<bool(const TGrfIdt& Idt)>& Each) override;

private:
    // Deletes the records of the current range at once, reported as one
    // array to the archive.
    bool DeleteRange();
};

// The reminders dated today addressed to the logged-in user; 0 without the
// table "Reminders", -1 when the query fails.
int CountTodayReminders();
// The unread reminders of the logged-in user dated today or later (aSince)
// or today or earlier; 0 without the table, -1 when the query fails.
int CountUnreadReminders(bool aSince);
