/*
 * Describes the water area table to the table engine and reads and writes its records. The static
 * field, index and column descriptions are built once each, and Attach and Open hand the fields
 * and indices to the base class together with the table's version and record size. Both lookups go
 * through one search that picks an index, reads the matching record and converts its columns. The
 * methods share the FTable cursor, so each one that depends on an index clears the range and
 * selects that index itself. Errors while attaching or opening end as a null pointer, not as an
 * exception.
 */
#include "kernel/layers/thematic/WtrFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/WizardDecode.h"

namespace {

const QString NumberIndex = QStringLiteral("Number");
const QString NameIndex = QStringLiteral("Name");

// Positions of the columns in a record. They must keep the order of Fields(), because GetTrueValue
// and SetValue address a column by this number: wcName is 1 and "Name" is the second field.
enum TWtrColumn { wcNumber, wcName, wcLevelType };

TidaTableOpenOptions attachOptions()
{
    // Attach uses these options, while Open takes its options from the caller.
    return IdaTableChecks({ooReadOnly});
}

} // namespace

const TidaFields& TWtrFile::Fields()
{
    // Built at the first call and shared afterwards, so the returned reference stays valid for the
    // whole run.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make(QStringLiteral("Number"), QString(), idaInt32, 0, fmData, QStringLiteral("Číslo")),
        TidaField::Make(QStringLiteral("Name"), QString(), idaUniString, MaxNameLength, fmData,
                        QStringLiteral("Název")),
        TidaField::Make(QStringLiteral("LevelType"), QString(), idaByte, 0, fmData, QStringLiteral("Typ")),
    });
    return f;
}

const TidaIndices& TWtrFile::Indices()
{
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make(NumberIndex, QStringLiteral("Number"), QStringLiteral("Číslo"), true, true, false, false),
        TidaIndex::Make(NameIndex, QStringLiteral("Name"), QStringLiteral("Název"), false, true, false, false),
    });
    return i;
}

const TWizardFields& TWtrFile::Wizards()
{
    // The entries follow the order of Fields(), since StoredProcedure picks an entry by the
    // field's index. A column added to one list needs its counterpart at the same place in the
    // other.
    static const TWizardFields w = MakeWizardFields({
        TWizardField::Make(QStringLiteral("Number"), wtUnchanged, QString(), wvHide, NumberIndex, false, QString(), 0,
                           waDefault, agList, 0, false, wfNone, false, QString()),
        TWizardField::Make(QStringLiteral("Name"), wtUnchanged, QString(), wvShow, NameIndex, true, QString(), 200,
                           waLeftJustify, agList, 0, false, wfStartText, false, QString()),
        TWizardField::Make(QStringLiteral("LevelType"), wtItems,
                           QStringLiteral("\"0=Říční toky\",\"1=Říčky, potoky\",\"2=Jezera, rybníky\""), wvShow,
                           QString(), false, QString(), 120, waLeftJustify, agList, 0, false, wfNone, false,
                           QString()),
    });
    return w;
}

TidaTableInfo TWtrFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftWtr, TableVersion, TableRecordSize, Owner, AppName);
}

IWtrFilePtr TWtrFile::Attach(const QString& DatabaseName, const QString& aTableName)
{
    if (!CheckMapInterfaces(QStringLiteral("TWtrFile.Attach"), cmiIda))
        return nullptr;
    try {
        // An exception raised from here on, while getting the session or making the table object,
        // is logged and turned into null.
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        return TIdaFile::Attach<TWtrFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, aTableName,
                                          QString(), Fields(), Indices(), TableInfo(0, QString()), attachOptions());
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TWtrFile.Attach: ") + ExceptionText(e));
        return nullptr;
    }
}

IWtrFilePtr TWtrFile::Open(const QString& SessionName, const QString& DatabaseName, const QString& aTableName,
                           TidaTableOpenOptions OpenOptions, TIdaError& Error)
{
    // Set before the service check, so that a caller who gets null because the services are
    // missing also gets an error code. It is cleared once the check has passed.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TWtrFile.Open"), cmiIda))
        return nullptr;
    Error = TIdaError();
    try {
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        return OpenedOrNull(TIdaFile::Open<TWtrFile>(ida->GetSession(SessionName), DatabaseName, aTableName,
                                                     QString(), Fields(), Indices(), TableInfo(0, QString()),
                                                     OpenOptions, Error),
                            Error, idaNotImplemented);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// Looks Key up in the given index and converts the record found. Key must be of the type that
// index holds: a number for NumberIndex, a text for NameIndex.
bool TWtrFile::Find(const QString& Index, const QVariant& Key, TWaterRec& Rec)
{
    auto work = Work();
    // Reset before anything can fail, so after a false result the caller holds a default record
    // and not data from an earlier lookup.
    Rec = TWaterRec();
    if (!FTable)
        return false;
    // An earlier call may have left another index active, as FreeNumber does with NumberIndex, so
    // the cursor is set up anew for each search.
    FTable->RangeClear();
    FTable->SetActiveIndex(Index);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({Key}, rec.Data(), false))
        return false;
    Rec.Number = FTable->GetTrueValue(rec.Data(), wcNumber).toInt();
    Rec.Name = FTable->GetTrueValue(rec.Data(), wcName).toString();
    const uint type = FTable->GetTrueValue(rec.Data(), wcLevelType).toUInt();
    // A stored value above wltLake has no matching level type and is read as wltRiver, which keeps
    // the cast within the enumeration.
    Rec.LevelType = type <= wltLake ? TWtrLevelType(type) : wltRiver;
    return true;
}

bool TWtrFile::GetData(int32_t Number, TWaterRec& Rec)
{
    return Find(NumberIndex, Number, Rec);
}

bool TWtrFile::GetData(const QString& Name, TWaterRec& Rec)
{
    return Find(NameIndex, Name, Rec);
}

// Reads the last record in number order and adds one. Gaps are not filled: with 1, 2 and 7 stored
// the answer is 8. Besides a closed table, a failed move or read also gives 0, so callers must
// treat 0 as no number.
int32_t TWtrFile::FreeNumber()
{
    auto work = Work();
    if (!FTable)
        return 0;
    FTable->RangeClear();
    FTable->SetActiveIndex(NumberIndex);
    // An empty table has no last record to stand on.
    if (FTable->GetRecordCount() <= 0)
        return 1;
    if (!FTable->Last())
        return 0;
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordRead(rec.Data(), false))
        return 0;
    return FTable->GetTrueValue(rec.Data(), wcNumber).toInt() + 1;
}

bool TWtrFile::PutData(const TWaterRec& Rec)
{
    auto work = Work();
    if (!FTable)
        return false;
    // The length is counted in UTF-16 units, as QString does: 80 pass, 81 are refused. The check
    // comes before the buffer is made, so a refusal leaves the table untouched.
    if (Rec.Name.size() > MaxNameLength) {
        WriteLogLineFmt(mtErr, QStringLiteral("TWtrFile: the name of the water area %d is longer than %d characters"),
                        {Rec.Number, MaxNameLength});
        return false;
    }
    TidaRecordBuffer rec(FTable);
    FTable->SetValue(rec.Data(), wcNumber, Rec.Number);
    FTable->SetValue(rec.Data(), wcName, Rec.Name);
    FTable->SetValue(rec.Data(), wcLevelType, uint(Rec.LevelType));
    return FTable->RecordWrite(rec.Data());
}

void TWtrFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)Rec, (void)FieldName;
    // An index outside the column list leaves Value as it came. Otherwise the column's entry
    // decides how the stored value is turned into display text, such as level type 2 into its
    // caption.
    if (FieldIndex >= 0 && FieldIndex < Wizards().size())
        DecodeWizardValue(Wizards()[FieldIndex], Value);
}
