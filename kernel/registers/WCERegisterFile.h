#pragma once
// What the event register's own tables (firms, prices, legislative
// documents) and its event history share: opening with the check of the
// registry, the table information of the application, the history stamps
// from the server's clock and the logged-in user, the archive of every
// change as an undo step, and the numbering of new records (locally or
// through the synchronisation server).
#include "kernel/base/GrfIdt.h"
#include "kernel/base/UserRecords.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QString>

class IWCEFirmFile;

class TWCERegisterFile : public TIdaFile
{
public:
    using TIdaFile::TIdaFile;
    ~TWCERegisterFile() override;

    // The table information of a register table: its version and record
    // size, with the application's owner, name and the server's time as the
    // creation time when the application-server client exists.
    static TidaTableInfo RegisterTableInfo(TVersion Version, int32_t RecordSize);

    // Opens a register table of class T after the registry check under
    // Caller ("TWCEFirmFile.Open"); Session empty is the default session.
    // Null with Error: idaNotImplemented without the registry's database
    // manager, else the open's own error.
    template <class T>
    static std::shared_ptr<T> OpenRegister(const QString& Caller, const QString& Session, const QString& Database,
                                           const QString& Table, const QString& Password, const TidaFields& Fields,
                                           const TidaIndices& Indices, const TidaTableInfo& Info,
                                           TidaTableOpenOptions Options, TIdaError& Error)
    {
        Error = TIdaError(idaNotImplemented);
        const IidaSessionPtr session = RegisterSession(Caller, Session);
        if (!session)
            return nullptr;
        return TIdaFile::Open<T>(session, Database, Table, Password, Fields, Indices, Info, Options, Error);
    }

    // The stamps of an insertion and of an update; each value only when the
    // service that gives it exists, otherwise the caller's value stays.
    static void StampCreation(THistoryRec& History);
    static void StampUpdate(THistoryRec& History);

    // One undo step of the archive manager around a change, when the
    // registry has one: the block opens with Caption over the table's
    // database when Open is set and closes when the object goes, also after
    // an exception.
    class TArchiveStep
    {
    public:
        TArchiveStep(const QString& Caption, const QString& DatabaseName, bool Open = true);
        ~TArchiveStep();
        TArchiveStep(const TArchiveStep&) = delete;
        TArchiveStep& operator=(const TArchiveStep&) = delete;
        void Record(const IidaTablePtr& Table, const TGrfIdt& Idt, const void* OldRec, const void* NewRec);

    private:
        bool FOpen = false;
    };

protected:
    // The number after Field (an integer identifier, the only field of
    // Index) of the last record of Index, 1 for an empty table.
    int32_t LastNewIdOf(const QString& Index, const QString& Field);
    // A number unique also across synchronised databases under Key, not
    // below Minimum; the local Minimum where the table is not synchronised.
    // False with the server's message in LogText when it refuses.
    bool SyncNumber(const QString& Key, int32_t Minimum, int32_t& Number, QString& LogText);
    // The first identifier of Index not in use from StartId upward (1 for
    // 0), LastNewId at once for a start at or above it, 0 when the user
    // interrupted the search.
    int32_t FirstFreeIdOf(const QString& Index, const QString& Field, int32_t StartId);

    // The archived changes of a register record found by Key in Index:
    // ToRecord(Rec, Buffer) puts the record's values into a record buffer.
    // An addition is stamped as created; a write as updated when the
    // record exists (else added), recorded when Archive is set, in a block
    // of its own when OwnBlock is set too; a failed change records nothing.
    template <class TRec, class TToRecord>
    bool AddArchived(TRec Rec, const QString& Index, const QString& Caption, TToRecord&& ToRecord)
    {
        const auto work = Work();
        if (!FTable)
            return false;
        StampCreation(Rec.History);
        FTable->SetActiveIndex(Index);
        TidaRecordBuffer rec(FTable);
        ToRecord(Rec, rec.Data());
        TArchiveStep step(Caption, FDatabaseName);
        if (!FTable->RecordAdd(rec.Data()))
            return false;
        step.Record(FTable, TGrfIdt(), nullptr, rec.Data());
        return true;
    }
    template <class TRec, class TToRecord>
    bool WriteArchived(TRec Rec, const QVariantList& Key, const QString& Index, const QString& EditCaption,
                       const QString& AddCaption, bool Archive, bool OwnBlock, TToRecord&& ToRecord)
    {
        const auto work = Work();
        if (!FTable)
            return false;
        FTable->SetActiveIndex(Index);
        TidaRecordBuffer old(FTable);
        const bool exists = FTable->RecordFindF(Key, old.Data(), true);
        if (exists)
            StampUpdate(Rec.History);
        else
            StampCreation(Rec.History);
        TidaRecordBuffer rec(FTable);
        ToRecord(Rec, rec.Data());
        TArchiveStep step(exists ? EditCaption : AddCaption, FDatabaseName, Archive && OwnBlock);
        if (!(exists ? FTable->RecordModify(rec.Data(), true) : FTable->RecordAdd(rec.Data())))
            return false;
        if (Archive)
            step.Record(FTable, TGrfIdt(), exists ? old.Data() : nullptr, rec.Data());
        return true;
    }
    bool DeleteArchived(const QVariantList& Key, const QString& Index, const QString& Caption);
    // Whether a record of Key exists in the one-field Index.
    bool Seek(const QString& Index, const QVariant& Key);
    // The document links of the table's records in "<table>_DC" under the
    // identifier (0, 0, 0, Id): opened at the first need, created when
    // CanCreate; null when it cannot be opened.
    IDocumentLinkFilePtr DocFile(bool CanCreate);
    // How many documents a record has; 0 without the link table.
    int DocCount(int32_t Id);
    // A deleted record's links and its documents linked nowhere else.
    void DeleteDocs(int32_t Id);

    // A user's name by the administration, and a code's text in a code
    // book of the database tools; empty without them.
    static QString UserName(uint32_t User);
    static QString CodeText(const QString& CodeBook, int64_t Code);
    // The firm table of the same database kept open for the names of many
    // rows, and a firm's name through it (or through a table opened for the
    // call when it is not kept open); empty when the firm is not there.
    void KeepFirmsOpen();
    QString FirmName(int32_t Firm);

private:
    IDocumentLinkFilePtr FDocFile;
    std::shared_ptr<IWCEFirmFile> DBFirm;
    static IidaSessionPtr RegisterSession(const QString& Caller, const QString& Session);
};
