/*
 * Keeps templates as records of one table, found by mode, group, user and name, and describes that
 * table's fields, indexes and display columns. The operations enter a work scope first and test
 * FTable after that. Single records are found through the primary index, the default of a group
 * through a second index, while listing and counting narrow the table to one group with a range.
 * Write makes its changes in a transaction and tells the archive of them only after the commit.
 */
#include "kernel/forms/templates/TemplateFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaFieldsRead.h"
#include "kernel/ida/IdaReadSnapshot.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"


#include <optional>
#include <vector>

namespace {

// The index definitions below spell these field names out in their key strings, so a renamed field
// has to be changed there too.
const QString FieldMode = QStringLiteral("Mode");
const QString FieldGroupName = QStringLiteral("GroupName");
const QString FieldUser = QStringLiteral("User");
const QString FieldTemplateName = QStringLiteral("TemplateName");
const QString FieldDefault = QStringLiteral("Default");
const QString FieldData = QStringLiteral("Data");
const QString IndexTemplate = QStringLiteral("Template");
const QString IndexDefault = QStringLiteral("Default");

// Names are read in batches of this many records.
constexpr int ListBatch = 100;

// The order of the values is that of the first three fields of both indexes. One more value
// completes the key: a name for IndexTemplate, a boolean for IndexDefault.
QVariantList GroupKey(TTemplateMode Mode, const QString& GroupName, uint32_t User)
{
    return {QVariant::fromValue(uint(Mode)), GroupName, QVariant::fromValue(User)};
}

// The full key of a single template; it fits only while the primary index is active.
QVariantList TemplateKey(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name)
{
    QVariantList key = GroupKey(Mode, GroupName, User);
    key << Name;
    return key;
}

// The archive block of one change of a template table; nothing without an
// archive or when the change is not archived.
class TArchiveBlock
{
public:
    // The archive is looked up once and kept, so the block ends on the same manager it began on. A
    // null FArchive turns every method into a no-op.
    TArchiveBlock(bool Archived, const QString& Caption, const QString& DatabaseName)
        : FArchive(Archived && Map ? Map->GetArchive() : nullptr)
    {
        if (FArchive)
            FArchive->MemoryBegin(Caption, {DatabaseName}, 0, 0);
    }
    // Ending the block here covers each return path of the caller, failures included.
    ~TArchiveBlock()
    {
        if (FArchive)
            FArchive->MemoryEnd();
    }
    TArchiveBlock(const TArchiveBlock&) = delete;
    TArchiveBlock& operator=(const TArchiveBlock&) = delete;
    // A null OldRec stands for an added record and a null NewRec for a deleted one, as Write and
    // Delete pass them.
    void Change(const IidaDataSourcePtr& Table, const void* OldRec, const void* NewRec)
    {
        if (FArchive)
            FArchive->MemoryDb(Table, TGrfIdt(), OldRec, NewRec);
    }

private:
    IArchiveMgrPtr FArchive;
};

} // namespace

const QString TTemplateFile::CommonTableName = QStringLiteral("Template");
const QString TTemplateFile::PrivateTableName = QStringLiteral("PrivateTemplate");

const TidaFields& TTemplateFile::Fields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(FieldMode, QString(), idaByte, 0, fmData, QStringLiteral("Typ šablony")),
        TidaField::Make(FieldGroupName, QString(), idaAnsiString, GroupNameSize, fmData,
                        QStringLiteral("Jméno skupiny")),
        TidaField::Make(FieldUser, QString(), idaWord32, 0, fmData, QStringLiteral("Uživatel")),
        TidaField::Make(FieldTemplateName, QStringLiteral("Name"), idaAnsiString, NameSize, fmData,
                        QStringLiteral("Název šablony")),
        TidaField::Make(FieldDefault, QString(), idaBoolean, 0, fmData, QStringLiteral("Výchozí")),
        TidaField::Make(FieldData, QString(), idaAnsiText, 0, fmData, QStringLiteral("Šablona")),
    });
    return fields;
}

// IndexDefault ends with the Default field, so the default of a group is found by one search for
// mode, group, user and true, without going through the group's templates.
const TidaIndices& TTemplateFile::Indices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexTemplate, QStringLiteral("Mode;GroupName;User;TemplateName"), QStringLiteral("Šablona"),
                        true, true, false, false),
        TidaIndex::Make(IndexDefault, QStringLiteral("Mode;GroupName;User;Default"), QStringLiteral("Výchozí"), false,
                        false, false, false),
    });
    return indices;
}

// The user number and the template text are kept out of view with wvNever; the lambda supplies the
// settings that all columns share.
const TWizardFields& TTemplateFile::Wizards()
{
    const auto column = [](const QString& Name, TWizardDataType Type, TWizardVisible Visible,
                           TWizardAlignment Alignment) {
        return TWizardField::Make(Name, Type, QString(), Visible, QString(), false, QString(), 0, Alignment, agList,
                                  0, false, wfNone, false, QString());
    };
    static const TWizardFields wizards = MakeWizardFields({
        column(FieldMode, wtTemplateMode, wvShow, waLeftJustify),
        column(FieldGroupName, wtUnchanged, wvShow, waDefault),
        column(FieldUser, wtUpdateUser, wvNever, waDefault),
        column(FieldTemplateName, wtUnchanged, wvShow, waDefault),
        column(FieldDefault, wtUnchanged, wvShow, waDefault),
        column(FieldData, wtUnchanged, wvNever, waDefault),
    });
    return wizards;
}

TidaTableInfo TTemplateFile::TableInfo()
{
    return TidaTableInfo::Make(TableType, TableVersion, TableRecordSize);
}

TidaTableOpenOptions TTemplateFile::OpenOptions()
{
    return IdaTableChecks({ooCanCreate, ooCanRestructure});
}

// The interface check comes first because Map and its manager are used right after it without a
// test. A null result means the table cannot be attached.
IidaSessionPtr TTemplateFile::AttachSession(const QString& DatabaseName, const QString& TableName)
{
    if (!CheckMapInterfaces(QStringLiteral("TTemplateFile.Attach"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession());
    if (!session)
        AttachFailed(DatabaseName, TableName, ida->GetLastError());
    return session;
}

void TTemplateFile::AttachFailed(const QString& DatabaseName, const QString& TableName, const TIdaError& Error)
{
    WriteLogLine(mtWrn, QStringLiteral("TTemplateFile.Attach: %1 (%2)")
                            .arg(FormatIdaName(DatabaseName, TableName), IdaErrorToStr(Error)));
}

// Tables in the configuration database are left out of the archive; that is where TTemplate
// attaches the private templates, so only changes of common ones are archived. Without an
// application server the databases cannot be compared and the answer is true.
bool TTemplateFile::Archived() const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return !asc || !AnsiSameText(FDatabaseName, asc->GetCfgDbName());
}

// Leaves the range applied to FTable. Both callers, ListNames and Count, therefore hold the scope
// from WorkInRange and not the plain one from Work.
void TTemplateFile::RangeOfGroup(TTemplateMode Mode, const QString& GroupName, uint32_t User)
{
    // The range holds the group's key alone, so that every name is in it,
    // also one that sorts after any upper bound a name could be given.
    FTable->ActivatePrimaryIndex();
    const QVariantList key = GroupKey(Mode, GroupName, User);
    FTable->RangeApplyF(key, key);
}

// Reads the complete template to answer, so it costs as much as Read.
bool TTemplateFile::Exists(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name)
{
    QString scratch;
    return Read(Mode, GroupName, User, Name, scratch);
}

// The result and not the text tells whether the template exists: a template stored with an empty
// text gives true and an empty Template.
bool TTemplateFile::Read(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name,
                         QString& Template)
{
    Template.clear();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->ActivatePrimaryIndex();
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(TemplateKey(Mode, GroupName, User, Name), rec.Data(), true))
        return false;
    Template = rec.Get(FieldData).toString();
    return true;
}

// OldRec is only tested for null to choose between changing and adding. RecordModify rewrites the
// record found last, so the caller's search for it must come directly before this call.
bool TTemplateFile::PutRecord(const void* OldRec, const void* Rec)
{
    return OldRec ? FTable->RecordModify(Rec, true) : FTable->RecordAdd(Rec);
}

// Stores the template, replacing one of the same key. With Default the group's former default
// loses its mark first. Example: "A" is the default and "B" is written as default; "A" is found
// through IndexDefault and stored with false, "B" is then stored with true, and the archive
// receives both changes. Writing the current default with Default false leaves the group without
// one.
bool TTemplateFile::Write(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name,
                          const QString& Template, bool Default)
{
    // A longer text would be cut to the field, and two long names would
    // become one template.
    if (Name.size() > NameSize) {
        MessageError(QStringLiteral("Název šablony \"%1\" je delší než %2 znaků.").arg(Name).arg(NameSize));
        return false;
    }
    if (GroupName.size() > GroupNameSize) {
        MessageError(
            QStringLiteral("Jméno skupiny šablony \"%1\" je delší než %2 znaků.").arg(GroupName).arg(GroupNameSize));
        return false;
    }

    FWriteFailure.clear();
    // The function given to Work selects the primary index. Write and Default pass one because
    // they are the methods that switch to IndexDefault. It tests FTable itself, being set up
    // before the check below.
    const auto work = Work([this] {
        if (FTable)
            FTable->ActivatePrimaryIndex();
    });
    if (!FTable)
        return false;
    // The store's words on what kept the template out.
    const auto failed = [this](const QString& Why) {
        FWriteFailure = Why;
        return false;
    };
    // Declared before the transaction and so destroyed after it: on a failure the transaction is
    // over before the archive block ends, with no change recorded in it.
    TArchiveBlock archive(Archived(), QStringLiteral("Uložit šablonu"), FDatabaseName);

    // Clearing the old default and writing the template are one change: a
    // failure of either leaves the group as it was, with one default.
    TWriteTransaction transaction(FTable);
    if (!transaction.Started())
        return failed(FTable->GetDatabase() ? FTable->GetDatabase()->GetLastErrorText() : QString());

    TidaRecordBuffer oldDefault(FTable);
    TidaRecordBuffer newDefault(FTable);
    bool defaultCleared = false;
    if (Default) {
        FTable->SetActiveIndex(IndexDefault);
        QVariantList key = GroupKey(Mode, GroupName, User);
        key << true;
        const bool found = FTable->RecordFindF(key, oldDefault.Data(), true);
        // Switched back whether or not a default was found, since the searches below use
        // TemplateKey, which belongs to the primary index.
        FTable->ActivatePrimaryIndex();
        if (found) {
            const QString oldName = oldDefault.Get(FieldTemplateName).toString();
            // When the default is the very template being written, there is nothing to clear: its
            // record is rewritten below with the new mark.
            if (!AnsiSameText(oldName, Name)) {
                // Found again by the primary key, so that the modification
                // rewrites exactly that record.
                if (!FTable->RecordFindF(TemplateKey(Mode, GroupName, User, oldName), newDefault.Data(), true))
                    return failed(FTable->GetLastErrorText());
                // Only the copy in newDefault is changed. oldDefault keeps the record with its
                // mark still set, as the state before the change for the archive.
                newDefault.Set(FieldDefault, false);
                if (!FTable->RecordModify(newDefault.Data(), true))
                    return failed(FTable->GetLastErrorText());
                defaultCleared = true;
            }
        }
    }

    // This search serves twice: it decides between adding and changing, and it fills old with the
    // previous state for the archive. It comes after the clearing above, which moves the table to
    // another record.
    TidaRecordBuffer old(FTable);
    const bool exists = FTable->RecordFindF(TemplateKey(Mode, GroupName, User, Name), old.Data(), true);
    // Built from an empty buffer with all six fields set, so nothing of a replaced record is
    // carried over.
    TidaRecordBuffer rec(FTable);
    rec.Set(FieldMode, QVariant::fromValue(uint(Mode)));
    rec.Set(FieldGroupName, GroupName);
    rec.Set(FieldUser, QVariant::fromValue(User));
    rec.Set(FieldTemplateName, Name);
    rec.Set(FieldDefault, Default);
    rec.Set(FieldData, Template);
    if (!PutRecord(exists ? old.Data() : nullptr, rec.Data()))
        return failed(FTable->GetLastErrorText());
    // The commit itself can fail; the return then skips the archive calls below.
    if (QString why; !transaction.Commit(&why))
        return failed(why);

    // The archive hears of the changes once they are made for good.
    if (defaultCleared)
        archive.Change(FTable, oldDefault.Data(), newDefault.Data());
    archive.Change(FTable, exists ? old.Data() : nullptr, rec.Data());
    return true;
}

bool TTemplateFile::Delete(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->ActivatePrimaryIndex();
    TidaRecordBuffer old(FTable);
    // The search does two jobs: it places the table on the record that RecordDelete removes, and
    // it saves the content, which could not be read after the deletion.
    if (!FTable->RecordFindF(TemplateKey(Mode, GroupName, User, Name), old.Data(), true) || !FTable->RecordDelete())
        return false;
    // The block is opened only once the record is gone, so a failed deletion leaves no entry in
    // the archive.
    if (Archived()) {
        TArchiveBlock archive(true, QStringLiteral("Odebrat šablonu"), FDatabaseName);
        archive.Change(FTable, old.Data(), nullptr);
    }
    return true;
}

void TTemplateFile::ListNames(TTemplateMode Mode, const QString& GroupName, uint32_t User, QStringList& Names)
{
    // Cleared before any return, so a missing table or an empty group gives an empty list.
    Names.clear();
    const auto work = WorkInRange();
    if (!FTable)
        return;
    // The batches read one state of the table, and take no lock each.
    const TidaReadSnapshot snapshot(FTable.get());
    RangeOfGroup(Mode, GroupName, User);
    if (!FTable->First())
        return;
    // The records lie one after another in a single buffer. With a record size of 300, for
    // example, a batch takes 30000 bytes and record 2 starts at byte 600.
    const size_t size = size_t(FTable->GetRecordSize());
    std::vector<char> buffer(size * ListBatch, 0);
    const int nameField = FTable->FieldIndex(FieldTemplateName);
    // A batch may come back short before the end; only an empty one ends.
    for (;;) {
        int read = 0;
        // Only the name field is requested, as the template texts are not needed for a list of
        // names.
        IdaRecordsReadFields(*FTable, buffer.data(), ListBatch, read, {nameField}, rdForward);
        if (read <= 0)
            break;
        for (int i = 0; i < read; ++i) {
            void* rec = buffer.data() + size * size_t(i);
            Names << FTable->GetValue(rec, nameField).toString();
            // Each used record is emptied again, so that the next batch is read into blank
            // records.
            FTable->RecordNull(rec);
        }
    }
}

int TTemplateFile::Count(TTemplateMode Mode, const QString& GroupName, uint32_t User)
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    RangeOfGroup(Mode, GroupName, User);
    // A negative count from the table is returned as 0.
    return std::max(FTable->GetRecordCount(), 0);
}

QString TTemplateFile::Default(TTemplateMode Mode, const QString& GroupName, uint32_t User)
{
    const auto work = Work([this] {
        if (FTable)
            FTable->ActivatePrimaryIndex();
    });
    if (!FTable)
        return QString();
    FTable->SetActiveIndex(IndexDefault);
    QVariantList key = GroupKey(Mode, GroupName, User);
    key << true;
    TidaRecordBuffer rec(FTable);
    // The key ends in true, so a group without a marked template finds nothing and gives an empty
    // name.
    if (!FTable->RecordFindF(key, rec.Data(), false))
        return QString();
    return rec.Get(FieldTemplateName).toString();
}
