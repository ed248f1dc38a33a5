/*
 * Holds what tables and queries share: records are flat byte buffers of FRecordSize, and each
 * field is reached at its LogOffset in FFields. SetDefinitions must run before the record, value
 * and name methods mean anything, as it builds FFields, FIndices and the record size. Reference
 * fields keep a 4-byte handle in the buffer, so clearing, copying and moving a record treat them
 * apart from plain bytes. Reads go from GetValueAsString through GetValue, which runs the value
 * hook, to GetTrueValue, which applies concealment. Overloads taking a name resolve it with
 * FieldIndex, whose -1 the numbered overload then handles in its own way.
 */
#include "kernel/ida/IdaDataSource.h"

#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaDataSet.h"
#include "kernel/ida/IdaDisplay.h"

#include <cstring>

TidaDataSource::TidaDataSource() = default;

TidaDataSource::~TidaDataSource()
{
    // The adapter goes before the source it reads.
    FDataSet.reset();
}

// Destroys the adapter, so pointers GetDataSet gave out earlier dangle; the next GetDataSet call
// makes a new one.
void TidaDataSource::ReleaseDataSet() { FDataSet.reset(); }

TIdaFullName TidaDataSource::GetFullName() const
{
    // A source without a database still gets a full name, with the database part empty.
    return TIdaFullName::Make(FDatabase ? FDatabase->GetName() : QString(), FName, FPassword);
}

TidaField TidaDataSource::GetFields(int Index) const
{
    if (Index < 0 || Index >= FFields.size())
        throw Exception(Format(QStringLiteral("TidaTable.GetFields: Index out of bounds (%d)"), {Index}));
    return FFields[Index].Def;
}

TidaIndex TidaDataSource::GetIndices(int Index) const
{
    if (Index < 0 || Index >= FIndices.size())
        throw Exception(Format(QStringLiteral("TidaTable.GetIndices: Index out of bounds (%d)"), {Index}));
    return FIndices[Index].Def;
}

TidaFields TidaDataSource::GetFieldList() const
{
    TidaFields r;
    r.reserve(FFields.size());
    for (const TidaFieldInfo& f : FFields)
        r.append(f.Def);
    return r;
}

TidaIndices TidaDataSource::GetIndexList() const
{
    TidaIndices r;
    r.reserve(FIndices.size());
    for (const TidaIndexInfo& i : FIndices)
        r.append(i.Def);
    return r;
}

TidaFilter TidaDataSource::GetFilters(int Index) const
{
    // The index must be in range: it is not checked here and turned into an Exception as in
    // GetFields.
    const TidaFilterInfo& f = FFilters.at(Index);
    return TidaFilter{f.Name, f.Definition};
}

TidaFilters TidaDataSource::GetFilterList() const
{
    TidaFilters r;
    for (const TidaFilterInfo& f : FFilters)
        r.append(TidaFilter{f.Name, f.Definition});
    return r;
}

QString TidaDataSource::GetPrimaryIndexName() const
{
    for (const TidaIndexInfo& i : FIndices)
        if (i.Def.Primary)
            return i.Def.Name;
    return QString();
}

QString TidaDataSource::GetIndexFields(int Index, int Col) const
{
    // -1 is what IndexIndex answers for an unknown name, so its result can be passed on directly
    // and gives an empty text; any other bad index raises.
    if (Index == -1)
        return QString();
    if (Index < 0 || Index >= FIndices.size() || Col < 0 || Col >= FIndices[Index].Fields.size())
        throw Exception(Format(QStringLiteral("TidaTable.GetIndexFields: Index out of bounds (%d/%d)"),
                               {Index, Col}));
    return FIndices[Index].Fields[Col].Def.Name;
}

int TidaDataSource::GetIndexFieldCount(int Index) const
{
    if (Index == -1)
        return 0;
    if (Index < 0 || Index >= FIndices.size())
        throw Exception(
            Format(QStringLiteral("TidaTable.GetIndexFieldCount: Index out of bounds (%d)"), {Index}));
    return int(FIndices[Index].Fields.size());
}

// The adapter is made on first use and shared by later calls. It is pointed at this source again
// on each call, and the last error is cleared only after that, so an error left by the attachment
// does not stay behind.
TidaDataSet* TidaDataSource::GetDataSet()
{
    if (!FDataSet)
        FDataSet = std::make_unique<TidaDataSet>();
    FDataSet->SetDataSource(this);
    FLastError = TIdaError();
    return FDataSet.get();
}

QString TidaDataSource::GetFieldCaption(int Index) const { return GetFields(Index).Caption; }

void TidaDataSource::SetFieldCaption(int Index, const QString& Value)
{
    // Called only for its bounds check, which raises before FFields is written.
    GetFields(Index);
    FFields[Index].Def.Caption = Value;
}

// RecordsRead may deliver fewer records than asked, so the loop asks again for the remainder: of
// 10 wanted, a first read of 6 leads to a request for 4, written 6 * FRecordSize bytes further on.
// On false, the records read so far remain in the buffer, and the caller is not told how many
// there are.
bool TidaDataSource::RecordsReadAll(void* Recs, int RecCount, bool WithBlobs,
                                    TidaTableReadingDirection Direction)
{
    if (RecCount == 0)
        return true;
    char* p = static_cast<char*>(Recs);
    int done = 0;
    while (done < RecCount) {
        int read = 0;
        // A successful read of no records also ends the loop, which would otherwise never finish.
        if (!RecordsRead(p, RecCount - done, read, WithBlobs, Direction) || read <= 0)
            return false;
        done += read;
        // Widened before the multiplication, so that a large batch does not overflow int.
        p += qsizetype(read) * FRecordSize;
    }
    return true;
}

// ---- record memory -----------------------------------------------------------

void TidaDataSource::RecordNull(void* Rec) const
{
    char* r = static_cast<char*>(Rec);
    for (const TidaFieldInfo& f : FFields)
        if (!f.Ignore)
            NullIdaField(f.Def, r + f.LogOffset);
}

// Tests raw bytes, not field values: a record counts as null only when all FRecordSize bytes are
// zero.
bool TidaDataSource::RecordIsNull(const void* Rec) const
{
    const char* r = static_cast<const char*>(Rec);
    for (int i = 0; i < FRecordSize; ++i)
        if (r[i])
            return false;
    return true;
}

void TidaDataSource::RecordNullField(void* Rec, int Field) const
{
    // An unknown name arrives here as -1 and is passed over without an error.
    if (Field < 0 || Field >= FFields.size() || FFields[Field].Ignore)
        return;
    NullIdaField(FFields[Field].Def, static_cast<char*>(Rec) + FFields[Field].LogOffset);
}

void TidaDataSource::RecordNullField(void* Rec, const QString& Field) const
{
    RecordNullField(Rec, FieldIndex(Field));
}

void TidaDataSource::RecordNullDynFields(void* Rec) const
{
    char* r = static_cast<char*>(Rec);
    // Asked here first: most fields hold no reference, and the call is per
    // field of every record read.
    for (const TidaFieldInfo& f : FFields)
        if (!f.Ignore && f.Def.Mode != fmCalculated && IdaIsRefType(f.Def.DataType))
            NullIdaDynField(f.Def, r + f.LogOffset);
}

// Dest must already be a valid record, zeroed or holding its own handles, because its reference
// fields go through NullIdaDynField before they are overwritten. Uninitialised memory would be
// taken for handles.
void TidaDataSource::RecordCopy(const void* Src, void* Dest, bool WithBlobs) const
{
    const char* s = static_cast<const char*>(Src);
    char* d = static_cast<char*>(Dest);
    for (const TidaFieldInfo& f : FFields) {
        if (f.Ignore)
            continue;
        const char* sp = s + f.LogOffset;
        char* dp = d + f.LogOffset;
        uint32_t h;
        switch (f.Def.DataType) {
        case idaBlob: case idaPicture:
            std::memcpy(&h, sp, 4);
            NullIdaDynField(f.Def, dp);
            // Dest gets a stream handle of its own; copying the number alone would leave two
            // records owning one stream. Without blobs the handle is 0.
            h = WithBlobs ? IdaRefs::NewStream(IdaRefs::Stream(h)) : 0;
            std::memcpy(dp, &h, 4);
            break;
        case idaUniText: case idaAnsiText: case idaUniString: case idaAnsiString: {
            std::memcpy(&h, sp, 4);
            NullIdaDynField(f.Def, dp);
            // WithBlobs governs only the long text types; the string types are copied in either
            // case.
            const bool copy = WithBlobs || f.Def.DataType == idaUniString
                              || f.Def.DataType == idaAnsiString;
            h = copy ? IdaRefs::NewString(IdaRefs::String(h)) : 0;
            std::memcpy(dp, &h, 4);
            break;
        }
        default:
            std::memcpy(dp, sp, f.LogSize);
        }
    }
}

// Hands the handles over with the bytes. Src is zeroed so that each handle keeps a single owner,
// and clearing Src later cannot release what Dest now holds. Dest's former content is overwritten
// without being released, so it must hold no references.
void TidaDataSource::RecordMove(void* Src, void* Dest) const
{
    std::memcpy(Dest, Src, FRecordSize);
    std::memset(Src, 0, FRecordSize);
}

TValueRelationship TidaDataSource::FieldCompare(const void* Rec1, const void* Rec2, int FieldIndex,
                                                bool CaseSensitive) const
{
    const TidaFieldInfo& f = FFields.at(FieldIndex);
    // Ignored fields have no data to compare and count as equal.
    if (f.Ignore)
        return 0;
    return CompareIdaFieldValues(f.Def, static_cast<const char*>(Rec1) + f.LogOffset,
                                 static_cast<const char*>(Rec2) + f.LogOffset, CaseSensitive);
}

// Compares in field order; the first field that differs decides the result.
TValueRelationship TidaDataSource::RecordCompare(const void* Rec1, const void* Rec2,
                                                 bool CaseSensitive) const
{
    for (int i = 0; i < FFields.size(); ++i)
        if (const int c = FieldCompare(Rec1, Rec2, i, CaseSensitive))
            return c;
    return 0;
}

TValueRelationship TidaDataSource::RecordCompareIndexFields(const void* Rec1, const void* Rec2,
                                                            const QString& IndexName) const
{
    const TidaIndexInfo* idx = FindIndexInfo(IndexName.isEmpty() ? FActiveIndex : IndexName);
    if (!idx)
        throw EidaException(idaTblNoIndex, 0, IndexName.isEmpty() ? FActiveIndex : IndexName);
    // The index's own case sensitivity applies. f.Index is the field's position in FFields, not
    // its position within the index.
    for (const TidaFieldInfo& f : idx->Fields)
        if (const int c = FieldCompare(Rec1, Rec2, f.Index, idx->Def.CaseSensitive))
            return c;
    return 0;
}

void TidaDataSource::RecordSetIndexFields(void* Rec, const QVariantList& Values, const QString& IndexName)
{
    // Zeroes the record without releasing references, so Rec must not own any. With an unknown
    // index the record stays zeroed and no error is raised.
    std::memset(Rec, 0, FRecordSize);
    const TidaIndexInfo* idx = FindIndexInfo(IndexName.isEmpty() ? FActiveIndex : IndexName);
    if (!idx)
        return;
    // Surplus values are dropped and missing ones leave their fields zero: two values for a
    // three-field index set just the first two fields.
    const int n = std::min<int>(int(Values.size()), int(idx->Fields.size()));
    for (int i = 0; i < n; ++i)
        SetValue(Rec, idx->Fields[i].Index, Values[i]);
}

// Appends name=value lines without emptying Strings first. The values pass the hook and
// concealment, as they come from GetValueAsString.
void TidaDataSource::RecordInfo(const void* Rec, QStringList& Strings)
{
    for (int i = 0; i < FFields.size(); ++i)
        Strings.append(FFields[i].Def.Name + u'=' + GetValueAsString(Rec, i));
}

// ---- values --------------------------------------------------------------------

const TidaFieldInfo& TidaDataSource::fieldAt(int Field, const char* Who) const
{
    // Raises for -1 too, so an unknown field name ends here as an out-of-bounds error that carries
    // the caller's name.
    if (Field < 0 || Field >= FFields.size())
        throw Exception(Format(QStringLiteral("TidaTable.%s: Index out of bounds (%d)"),
                               {QString::fromLatin1(Who), Field}));
    return FFields[Field];
}

// A bad index raises, since the check stands outside the try block, while a value that cannot be
// converted reads as null.
QVariant TidaDataSource::GetTrueValue(const void* Rec, int Field)
{
    const TidaFieldInfo& f = fieldAt(Field, "GetValue");
    if (f.Ignore || FConcealed.contains(Field))
        return QVariant();
    try {
        return GetIdaFieldValue(f.Def, static_cast<const char*>(Rec) + f.LogOffset);
    } catch (...) {
        return QVariant();
    }
}

QVariant TidaDataSource::GetTrueValue(const void* Rec, const QString& Field)
{
    return GetTrueValue(Rec, FieldIndex(Field));
}

// Unlike GetTrueValue, answers null for a bad index. The hook runs last and works on v, also for
// ignored and concealed fields, where it starts from null.
QVariant TidaDataSource::GetValue(const void* Rec, int Field)
{
    if (Field < 0 || Field >= FFields.size())
        return QVariant();
    QVariant v = GetTrueValue(Rec, Field);
    if (FStoredProc)
        FStoredProc(Rec, Field, FFields[Field].Def.Name, v);
    return v;
}

QVariant TidaDataSource::GetValue(const void* Rec, const QString& Field)
{
    return GetValue(Rec, FieldIndex(Field));
}

QString TidaDataSource::GetValueAsString(const void* Rec, int Field)
{
    const TidaFieldInfo& f = fieldAt(Field, "GetValueAsString");
    // The column's type goes along with the value because the hook may have put in a value of
    // another type, which IdaValueToDisplay handles.
    return IdaValueToDisplay(f.Def.DataType, GetValue(Rec, Field));
}

QString TidaDataSource::GetValueAsString(const void* Rec, const QString& Field)
{
    return GetValueAsString(Rec, FieldIndex(Field));
}

void TidaDataSource::SetValue(void* Rec, int Field, const QVariant& Value)
{
    const TidaFieldInfo& f = fieldAt(Field, "SetValue");
    if (f.Ignore)
        throw Exception(Format(QStringLiteral("TidaTable.SetValue: Cannot set non-data field (%s)"),
                               {f.Def.Name}));
    SetIdaFieldValue(f.Def, static_cast<char*>(Rec) + f.LogOffset, Value);
}

void TidaDataSource::SetValue(void* Rec, const QString& Field, const QVariant& Value)
{
    SetValue(Rec, FieldIndex(Field), Value);
}

// Replaces the former set. Names are stored as positions in FFields, so the fields must be defined
// before this call.
void TidaDataSource::SetConcealedFields(const QStringList& Names)
{
    FConcealed.clear();
    for (const QString& name : Names)
        if (const int i = FieldIndex(name); i >= 0)
            FConcealed.insert(i);
}

// ---- names ---------------------------------------------------------------------

int TidaDataSource::FieldIndex(const QString& FieldName) const
{
    for (int i = 0; i < FFields.size(); ++i)
        if (SameText(FFields[i].Def.Name, FieldName))
            return i;
    return -1;
}

int TidaDataSource::IndexIndex(const QString& IndexName) const
{
    for (int i = 0; i < FIndices.size(); ++i)
        if (SameText(FIndices[i].Def.Name, IndexName))
            return i;
    return -1;
}

void TidaDataSource::ActivatePrimaryIndex() { SetActiveIndex(GetPrimaryIndexName()); }

void TidaDataSource::Close()
{
    if (FClosed)
        return;
    // Set before the reference is given back, so that a repeated or nested Close cannot release it
    // twice.
    FClosed = true;
    if (FDatabase)
        FDatabase->ReferenceClose();
}

// The pointer leads into FFields and holds only until the definitions are set again.
const TidaFieldInfo* TidaDataSource::FindFieldInfo(const QString& Name) const
{
    const int i = FieldIndex(Name);
    return i < 0 ? nullptr : &FFields[i];
}

const TidaIndexInfo* TidaDataSource::FindIndexInfo(const QString& Name) const
{
    const int i = IndexIndex(Name);
    return i < 0 ? nullptr : &FIndices[i];
}

const TidaFilterInfo* TidaDataSource::FindFilterInfo(const QString& Name) const
{
    for (const TidaFilterInfo& f : FFilters)
        if (SameText(f.Name, Name))
            return &f;
    return nullptr;
}

void TidaDataSource::SetDefinitions(const TidaFields& Fields, const TidaIndices& Indices)
{
    // Fields come first, because the index parts below are looked up in FFields. A definition such
    // as "NAME; ID" gives two parts, trimmed before the look-up; empty parts are skipped.
    FFields = IdaMakeFieldsInfo(Fields);
    FRecordSize = IdaRecordSize(Fields);
    FIndices.clear();
    for (const TidaIndex& idx : Indices) {
        TidaIndexInfo info;
        info.Def = idx;
        for (const QString& part : idx.Definition.split(u';', Qt::SkipEmptyParts)) {
            const TidaFieldInfo* f = FindFieldInfo(part.trimmed());
            // Raising here leaves the new fields and the indices already built in place.
            if (!f)
                throw EidaException(idaTblInvalidIndexDef, 0, idx.Name + QStringLiteral(": ") + part);
            info.Fields.append(*f);
        }
        FIndices.append(info);
    }
}

bool TidaDataSource::CheckLastError()
{
    if (FExceptionOnError && FLastError.Number != idaNone)
        throw EidaException(FLastError);
    return FLastError.Number == idaNone;
}

bool TidaDataSource::CheckOpen()
{
    if (!FClosed)
        return true;
    // With exceptions on error enabled, CheckLastError raises here and the caller never sees the
    // false.
    FLastError = TIdaError(idaError, 0, FName);
    CheckLastError();
    return false;
}

void TidaDataSource::FilterInfoAdd(const TidaFilterInfo& Info)
{
    // Names must be unique regardless of case, as FindFilterInfo stops at the first match.
    if (FindFilterInfo(Info.Name))
        throw Exception(QStringLiteral("TidaDataSource.FilterInfoAdd: duplicate filter name"));
    FFilters.append(Info);
}

void TidaDataSource::FilterInfoDelete(const QString& Name)
{
    if (Name == QStringLiteral("*")) {
        FFilters.clear();
        return;
    }
    // The counter stays put after a removal, so the entry moved into the place is tested as well.
    // The order of filters is not kept: deleting B from A, B, C, D leaves A, D, C.
    for (int i = 0; i < FFilters.size();) {
        if (SameText(FFilters[i].Name, Name)) {
            // The last entry moves into the freed place.
            FFilters[i] = FFilters.last();
            FFilters.removeLast();
        } else {
            ++i;
        }
    }
}

bool TidaDataSource::FilterRemoveBy(const QString& Name,
                                    const std::function<TIdaError(uint32_t FilterID)>& Remove)
{
    FLastError = TIdaError();
    if (Name == QStringLiteral("*")) {
        Remove(0);
        FilterInfoDelete(Name);
        return CheckLastError();
    }
    const TidaFilterInfo* f = FindFilterInfo(Name);
    if (!f)
        return true;
    // The number is read before FilterInfoDelete, which changes the list f points into. The name
    // is forgotten even when the cursor reports an error, which SetError then records.
    const TIdaError error = Remove(f->FilterID);
    FilterInfoDelete(Name);
    return SetError(error);
}

bool TidaDataSource::HasBlobFields() const
{
    for (const TidaFieldInfo& f : FFields)
        if (!f.Ignore && IdaIsBlobType(f.Def.DataType))
            return true;
    return false;
}

bool TidaDataSource::HasCalculatedFields() const
{
    for (const TidaFieldInfo& f : FFields)
        if (f.Def.Mode == fmCalculated)
            return true;
    return false;
}
