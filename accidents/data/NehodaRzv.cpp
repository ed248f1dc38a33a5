#include "accidents/data/NehodaRzv.h"

#include "accidents/data/AppTable.h"

namespace {

using apptable::AddArchived;
using apptable::IdtKey;
using apptable::WriteArchived;

const QString cIdtIndex = QStringLiteral("Idt");
const QString cIdNehIndex = QStringLiteral("IDNEH");
const QString cExportIndex = QStringLiteral("DAT_EXPORT");

bool SeekKey(const IidaTablePtr& T, const QString& Index, const QVariantList& Key)
{
    T->SetActiveIndex(Index);
    return T->SeekF(Key, true);
}

} // namespace

// ---------------------------------------------------------------- collision places

INehodaRZVPtr TNehodaRZV::Open(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                               bool CanCreate, TIdaError& Error)
{
    return apptable::OpenTable<TNehodaRZV, INehodaRZV>(Session, DatabaseName, TableName, QString(), CanCreate, tNehodaRzvDef::Fields(),
                                             tNehodaRzvDef::Indices(), cNehodaRzvVersion, cNehodaRzvRecordSize,
                                             cNehodaRzvComment, QString(), Error);
}

bool TNehodaRZV::RecordAdd(const TNehodaRzvRec& aRec)
{
    const auto work = Work();
    return FTable && AddArchived(FTable, FFields, aRec, aRec.Idt);
}

bool TNehodaRZV::RecordWrite(const TNehodaRzvRec& aRec)
{
    const auto work = Work();
    return FTable && WriteArchived(FTable, FFields, cIdtIndex, IdtKey(aRec.Idt), aRec, aRec.Idt);
}

bool TNehodaRZV::RecordDelete(const TGrfIdt& Idt)
{
    const auto work = Work();
    return FTable && apptable::DeleteArchived(FTable, cIdtIndex, IdtKey(Idt), Idt);
}

bool TNehodaRZV::WriteExportDate(const TGrfIdt& Idt, TDateTime aDate)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(cIdtIndex);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(IdtKey(Idt), rec.Data(), true))
        return false;
    rec.Set(QStringLiteral("Dat_Export"), aDate);
    return FTable->RecordModify(rec.Data(), true);
}

bool TNehodaRZV::ExistsMS(const QString& IDNeh)
{
    const auto work = Work();
    return FTable && SeekKey(FTable, cIdNehIndex, {IDNeh});
}

uint32_t TNehodaRZV::NotExportCount()
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(cExportIndex);
    if (!FTable->RangeApplyF({TDateTime(0)}, {TDateTime(0)}))
        return 0;
    return uint32_t(FTable->GetRecordCount());
}

// ---------------------------------------------------------------- descriptions

INehodaPopisPtr TNehodaPopis::Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                   const QString& TableName, bool CanCreate, TIdaError& Error)
{
    return apptable::OpenTable<TNehodaPopis, INehodaPopis>(Session, DatabaseName, TableName, QString(), CanCreate,
                                                 tNehodaPopisDef::Fields(), tNehodaPopisDef::Indices(),
                                                 cNehodaPopisVersion, cNehodaPopisRecordSize, cNehodaPopisComment,
                                                 cNehodaPopisCreateParams, Error);
}

bool TNehodaPopis::AccidentExists(const QString& aIdNeh)
{
    const auto work = Work();
    return FTable && SeekKey(FTable, cIdNehIndex, {aIdNeh});
}

bool TNehodaPopis::RecordRead(const QString& aIdNeh, tNehodaPopisRec& aRec)
{
    aRec = tNehodaPopisRec();
    const auto work = Work();
    return FTable && apptable::ReadByKey(FTable, FFields, cIdNehIndex, {aIdNeh}, aRec);
}

// A description belongs to no graphic object: the archive gets the empty identifier.
bool TNehodaPopis::RecordAdd(const tNehodaPopisRec& aRec)
{
    const auto work = Work();
    return FTable && AddArchived(FTable, FFields, aRec, TGrfIdt());
}

bool TNehodaPopis::RecordWrite(const tNehodaPopisRec& aRec)
{
    const auto work = Work();
    return FTable && WriteArchived(FTable, FFields, cIdNehIndex, {aRec.IdNeh}, aRec, TGrfIdt());
}
