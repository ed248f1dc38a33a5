/*
 * Looks up, sums and rewrites rows of one table of road nodes, sections, accidents or collision
 * places, and works out columns whose shown value depends on the whole row. The active index and
 * the range are state of the shared FTable, so a method picks its index first and only then seeks
 * or applies a range. Accident totals run from ForEachSummed through AddNehoda into a TSumNehRec;
 * UsekSums or UzelSums then derive the rates, which need finished counts. Calculated columns run
 * from StoredProcedure through AccidentColumnValue, which keeps the field numbers between calls,
 * to StoredProcedureCls.
 */
#include "accidents/data/DaradDbFile.h"

#include "accidents/data/AppVariants.h"
#include "accidents/data/ConnectionRec.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Rounding.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaFieldsRead.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStoredRow.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <QScopeGuard>

#include <limits>
#include <vector>

namespace {

// Index names of the application's tables (compared by the store without
// regard to case).
const QString cRedIndex = QStringLiteral("Red");
const QString cCrossingNumberIndex = QStringLiteral("CrossingNumber");
const QString cRed1Index = QStringLiteral("Red1");
const QString cRed2Index = QStringLiteral("Red2");
const QString cIdIndex = QStringLiteral("Id");
const QString cIdNehIndex = QStringLiteral("IDNEH");

// The upper end of the ranges "every section of a node".
constexpr int32_t cMaxNode = std::numeric_limits<int32_t>::max();
// The relative accident rate's factor: accidents per million vehicle
// kilometres scaled as the Prague method ("zefu") and the older one count.
constexpr double cRelNehFactorZefu = 3030;
constexpr double cRelNehFactor = 3175;
// Rows read at once while summing.
constexpr int cSumBlock = 256;
// The collision-place tables whose ordinals the restructuring must fill:
// the ordinal came with version 1.4.
constexpr TVersion cRzvOrdinalVersion{4, 1};
const QString cRzvTableEnd = QStringLiteral("_NehRzv");

// Major decides, and Minor counts only between equal majors: 1.9 is older than 2.0, while two
// equal versions are not older than each other.
bool Older(TVersion A, TVersion B)
{
    return A.Major < B.Major || (A.Major == B.Major && A.Minor < B.Minor);
}

// Fills the members of an accident that the sums and the calculated columns
// read, from the row's fields of those names; a field the row lacks stays 0.
// The field numbers are found once per table layout.
struct TNehodaFields
{
    // The order carries meaning. The members up to mCelkovaSkoda are the ones the sums need and
    // are taken as one run by SumFields and Stored; mId, mCas and mCasPresnost follow and are read
    // only when asked for. A new summed member has to go before mCelkovaSkoda, with its name at
    // the same place in Names.
    enum TMember {
        mSmerovePomery, mDruhNehody, mStavPovrchu, mRizeniProvozu, mMistniUprava, mDruhVozidla,
        mCharakteristika, mHlavniPriciny, mSpecifickaMista, mZavineni, mUsmrceno, mTezceZraneno,
        mLehceZraneno, mCelkovaSkoda, mId, mCas, mCasPresnost, mCount
    };
    // Paired with TMember by position alone: Names[m] is the field that fills member m.
    static constexpr const char* Names[mCount] = {
        "SmerovePomery", "DruhNehody",  "StavPovrchu", "RizeniProvozu", "MistniUprava",   "DruhVozidla",
        "Charakteristika", "HlavniPriciny", "SpecifickaMista", "Zavineni", "Usmrceno", "TezceZraneno",
        "LehceZraneno", "CelkovaSkoda", "Id", "Cas", "CasPresnost"};
    // A negative number marks a field the table lacks; each reader tests for it before using the
    // number.
    int Index[mCount];

    explicit TNehodaFields(const IidaDataSource& Table)
    {
        for (int m = 0; m < mCount; ++m)
            Index[m] = Table.FieldIndex(QString::fromLatin1(Names[m]));
    }
    // The numbers of the fields the sums need, for a read of those alone.
    QList<int> SumFields() const
    {
        QList<int> f;
        for (int m = mSmerovePomery; m <= mCelkovaSkoda; ++m)
            if (Index[m] >= 0)
                f << Index[m];
        return f;
    }
    // Last only switches between two extents: with mCelkovaSkoda the accident's id, time and time
    // precision are left out, with the default mCount they are read too.
    TNehodaPolRec Read(IidaDataSource& Table, const void* Rec, int Last = mCount) const
    {
        return ReadWith(
            [&](int F) { return Table.GetTrueValue(Rec, F).toInt(); },
            [&](int F) { return Table.GetTrueValue(Rec, F).toUInt(); },
            [&](int F) { return Table.GetTrueValue(Rec, F).toDouble(); },
            [&](int F) { return Table.GetTrueValue(Rec, F).toString(); }, Last);
    }
    // The members of an accident that the calculated column Column shows,
    // read alone (the others stay 0): the archive asks each of the columns
    // at every record it writes.
    TNehodaPolRec ReadFor(IidaDataSource& Table, const void* Rec, int Column) const;
    // The same from a row as its store holds it, Info the table's fields:
    // what the record read from the row gives.
    TNehodaPolRec Read(const TidaFieldsInfo& Info, const IidaStoredRow& Row, int Last = mCount) const
    {
        return ReadWith(
            [&](int F) {
                // The direct integer read spares building a QVariant; where it declines the field,
                // the conversion of the full value takes over.
                int v = 0;
                return IdaStoredFieldInt(Info[F], Row, v) ? v : IdaStoredFieldValue(Info[F], Row).toInt();
            },
            [&](int F) {
                int v = 0;
                return IdaStoredFieldInt(Info[F], Row, v) ? uint(v) : IdaStoredFieldValue(Info[F], Row).toUInt();
            },
            [&](int F) {
                double v = 0;
                return IdaStoredFieldFloat(Info[F], Row, v) ? v : IdaStoredFieldValue(Info[F], Row).toDouble();
            },
            [&](int F) { return IdaStoredFieldValue(Info[F], Row).toString(); }, Last);
    }
    // Whether every field that Read reads up to Last reads from a stored row.
    bool Stored(const TidaFieldsInfo& Info, int Last = mCount) const
    {
        // The loop ends after mCelkovaSkoda unless Last asks for more, which matches what ReadWith
        // touches. A field the table lacks does not stand in the way, since it is never read, but
        // a number beyond Info does.
        for (int m = 0; m < mCount && (m <= mCelkovaSkoda || Last > mCelkovaSkoda); ++m)
            if (Index[m] >= 0 && (Index[m] >= Info.size() || !IdaStoredFieldReadable(Info[Index[m]])))
                return false;
        return true;
    }

private:
    // Int, UInt, Float and Text of a field by its number, as its value's
    // toInt(), toUInt(), toDouble() and toString() give them.
    template <class TInt, class TUInt, class TFloat, class TText>
    TNehodaPolRec ReadWith(const TInt& Int, const TUInt& UInt, const TFloat& Float, const TText& Text, int Last) const
    {
        TNehodaPolRec n;
        // The coded members are 16 bits wide, so the value is narrowed here; CelkovaSkoda below
        // keeps the full int.
        auto i16 = [&](TMember m) { return Index[m] < 0 ? int16_t(0) : int16_t(Int(Index[m])); };
        n.SmerovePomery = i16(mSmerovePomery);
        n.DruhNehody = i16(mDruhNehody);
        n.StavPovrchu = i16(mStavPovrchu);
        n.RizeniProvozu = i16(mRizeniProvozu);
        n.MistniUprava = i16(mMistniUprava);
        n.Vozidlo.DruhVozidla = i16(mDruhVozidla);
        n.Vozidlo.Charakteristika = i16(mCharakteristika);
        n.HlavniPriciny = i16(mHlavniPriciny);
        n.SpecifickaMista = i16(mSpecifickaMista);
        n.Zavineni = i16(mZavineni);
        n.Usmrceno = i16(mUsmrceno);
        n.TezceZraneno = i16(mTezceZraneno);
        n.LehceZraneno = i16(mLehceZraneno);
        if (Index[mCelkovaSkoda] >= 0)
            n.CelkovaSkoda = Int(Index[mCelkovaSkoda]);
        if (Last > mCelkovaSkoda) {
            if (Index[mId] >= 0)
                n.Id = Text(Index[mId]);
            if (Index[mCas] >= 0)
                n.Cas = Float(Index[mCas]);
            if (Index[mCasPresnost] >= 0)
                n.CasPresnost = tCasPresnost(UInt(Index[mCasPresnost]));
        }
        return n;
    }
};

// Hands every row from the cursor's position onwards (a range applied
// before) to Each, read in blocks with only Fields filled.
template <class TEach>
void ForEachRow(IidaTable& Table, const QList<int>& Fields, TEach Each)
{
    // The buffer holds cSumBlock rows side by side, row i starting at size * i. It is reused for
    // each block, so a pointer handed to Each is good only during that call, and Each must copy
    // what it wants to keep.
    const size_t size = size_t(Table.GetRecordSize());
    std::vector<char> buffer(size * size_t(cSumBlock), 0);
    Table.First();
    int count = 0;
    // A failed read ends the walk in the same way as the end of the range, and the callers get no
    // sign of the difference.
    while (IdaRecordsReadFields(Table, buffer.data(), cSumBlock, count, Fields, rdForward) && count > 0) {
        int done = 0;
        // Rows not handed on (after an exception) are released as well.
        const auto release = qScopeGuard([&] {
            for (; done < count; ++done)
                Table.RecordNull(buffer.data() + size * size_t(done));
        });
        // The counter is shared with the guard above and moves on only after RecordNull. If Each
        // throws at row 3, done is still 3, so the guard releases row 3 and those after it, and
        // none twice.
        for (; done < count; ++done) {
            void* rec = buffer.data() + size * size_t(done);
            Each(static_cast<const void*>(rec));
            Table.RecordNull(rec);
        }
    }
}

double RelNehFactor(bool Zefu)
{
    return Zefu ? cRelNehFactorZefu : cRelNehFactor;
}

// Both ends belong to the range: Between(7, 4, 7) is true.
bool Between(int Value, int Low, int High)
{
    return Value >= Low && Value <= High;
}

// The calculated columns of the accident table by name.
enum TAccidentColumn { acNone, acP1, acDalnice, acBezZraneni, acIZ, acCas, acCasPresnost };

TAccidentColumn AccidentColumn(const QString& FieldName)
{
    // The length is compared first, so a name of another length is passed over without building a
    // QString. This matters because the lookup runs for each column of each row shown.
    static const struct
    {
        const char* Name;
        TAccidentColumn Column;
    } columns[] = {{"P1", acP1},   {"Dalnice", acDalnice}, {"BezZraneni", acBezZraneni},
                   {"IZ", acIZ},   {"Cas", acCas},         {"CasPresnost", acCasPresnost}};
    for (const auto& c : columns)
        if (FieldName.size() == qsizetype(qstrlen(c.Name)) && SameText(FieldName, QString::fromLatin1(c.Name)))
            return c.Column;
    return acNone;
}

TNehodaPolRec TNehodaFields::ReadFor(IidaDataSource& Table, const void* Rec, int Column) const
{
    TNehodaPolRec n;
    const auto value = [&](TMember m) { return Index[m] < 0 ? QVariant() : Table.GetTrueValue(Rec, Index[m]); };
    const auto i16 = [&](TMember m) { return Index[m] < 0 ? int16_t(0) : int16_t(value(m).toInt()); };
    // Each case reads just what StoredProcedureCls uses for that column, so a column that starts
    // to use another member there needs it read here as well. The severity index needs the damage
    // plus the three casualty counts, and the time needs its precision, hence the two
    // fallthroughs.
    switch (TAccidentColumn(Column)) {
    case acP1: case acDalnice:
        if (Index[mId] >= 0)
            n.Id = value(mId).toString();
        break;
    case acIZ:
        if (Index[mCelkovaSkoda] >= 0)
            n.CelkovaSkoda = value(mCelkovaSkoda).toInt();
        [[fallthrough]];
    case acBezZraneni:
        n.Usmrceno = i16(mUsmrceno);
        n.TezceZraneno = i16(mTezceZraneno);
        n.LehceZraneno = i16(mLehceZraneno);
        break;
    case acCas:
        if (Index[mCas] >= 0)
            n.Cas = value(mCas).toDouble();
        [[fallthrough]];
    case acCasPresnost:
        if (Index[mCasPresnost] >= 0)
            n.CasPresnost = tCasPresnost(value(mCasPresnost).toUInt());
        break;
    case acNone:
        break;
    }
    return n;
}

} // namespace

// Field numbers together with the table they were found in, so that a later call can tell whether
// they still apply.
struct TDaradDbFile::TAccidentFields : TNehodaFields
{
    using TNehodaFields::TNehodaFields;
    // Compared by address in AccidentColumnValue and never read through.
    IidaDataSource* Table = nullptr;
};

// ---------------------------------------------------------------- opening

IDbFilePtr TDaradDbFile::Open(const QString& Database, const QString& GrfTableName, const QString& DbTableName,
                              const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                              const TWizardFields& Wizards, TVersion Version, int RecordSize, bool CanCreate,
                              TIdaError& Error)
{
    return Open(QString(), Database, GrfTableName, DbTableName, Password, Fields, Indices, Wizards, Version,
                RecordSize, OpenOptions(CanCreate), Error);
}

IDbFilePtr TDaradDbFile::Open(const QString& SessionName, const QString& Database, const QString& GrfTableName,
                              const QString& DbTableName, const QString& Password, const TidaFields& Fields,
                              const TidaIndices& Indices, const TWizardFields& Wizards, TVersion Version,
                              int RecordSize, TidaTableOpenOptions OpenOptions, TIdaError& Error)
{
    // The maker passed first is what lets the shared OpenWith create an object of this class.
    return OpenWith(MakerOf<TDaradDbFile>(), SessionName, Database, GrfTableName, DbTableName, Password, Fields, Indices, Wizards, Version, RecordSize,
        OpenOptions, Error);
}

TClassDbFile TDaradDbFile::ClassDbFile()
{
    return TClassDbFile::Of<TDaradDbFile>();
}

void TDaradDbFile::Close()
{
    // The field numbers are recognised by the address of their table. A table opened later could
    // get the same address, so they must not outlive this one.
    FAccidentFields.reset();
    FGrfObject.reset();
    FGrfFile.reset();
    FLinkFile.reset();
    // Lets the next table make its own attempt at opening the link file; StoredProcedure makes
    // just one per opening.
    FLinkFileTried = false;
    TDbFile::Close();
}

// ---------------------------------------------------------------- finding

template <class TRec>
bool TDaradDbFile::FindRec(const QString& Index, const QVariantList& Key, bool WithBlobs, TRec& Rec)
{
    // Reset before anything can fail, so that a caller that ignores the result still gets a
    // default record and not the contents of an earlier search.
    Rec = TRec();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    TidaRecordBuffer row(FTable);
    if (!FTable->RecordFindF(Key, row.Data(), WithBlobs))
        return false;
    if (ReadRow(FFields, row.Data(), Rec))
        return true;
    // A row that could not be read in full must not leave some of its members behind in Rec.
    Rec = TRec();
    return false;
}

bool TDaradDbFile::SeekKey(const QString& Index, const QVariantList& Key)
{
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    return FTable->SeekF(Key, true);
}

// Tells whether the key is already taken by a row other than the one numbered Number. If the row
// found has number 7, asking with 7 gives false, so a row does not clash with itself, and asking
// with 8 gives true. A key that is not found gives false.
bool TDaradDbFile::OtherNumber(const QString& Index, const QVariantList& Key, int32_t Number)
{
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    TidaRecordBuffer row(FTable);
    return FTable->RecordFindF(Key, row.Data(), false) && RowIdt(row.Data()).Number != Number;
}

// Sums one integer field over the rows between From and To, both given in the fields of Index. The
// result is 0 for an empty range, but also without a table, for an unknown field or when the range
// is refused.
int64_t TDaradDbFile::SumRange(const QString& Index, const QVariantList& From, const QVariantList& To,
                               const QString& Field)
{
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(Index);
    const int field = FTable->FieldIndex(Field);
    if (field < 0 || !FTable->RangeApplyF(From, To))
        return 0;
    // The range is dropped here and not left to the end of the lookup, because SumVjezdy applies a
    // second one over another index within the same lookup. The guard does so after an exception
    // as well.
    const auto clear = qScopeGuard([this] { FTable->RangeClear(); });
    int64_t sum = 0;
    IidaTable& table = *FTable;
    // Only the summed field is filled in the rows, so no other field of Rec may be read in this
    // callback.
    ForEachRow(table, {field}, [&](const void* Rec) { sum += table.GetTrueValue(Rec, field).toInt(); });
    return sum;
}

// Puts the table back into its resting state: no range, primary index active. Errors derived from
// std::exception are logged and not passed on, so that this tidying up does not replace the
// outcome of the work before it.
void TDaradDbFile::TPrimaryAgain::operator()() const
{
    if (!File->FTable)
        return;
    try {
        File->FTable->RangeClear();
        File->FTable->ActivatePrimaryIndex();
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TDaradDbFile: ") + QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- nodes

TUzelRec TDaradDbFile::Uzel(int32_t Qxu)
{
    const auto work = Lookup();
    TUzelRec r;
    // A node that is not found comes back as a default TUzelRec, so a caller that must tell the
    // two apart asks UzelExists.
    FindRec(cRedIndex, {Qxu}, false, r);
    return r;
}

bool TDaradDbFile::UzelExists(int32_t Qxu)
{
    const auto work = Lookup();
    return SeekKey(cRedIndex, {Qxu});
}

bool TDaradDbFile::TestDuplicityQXUUzel(int32_t Qxu, int32_t Number)
{
    const auto work = Lookup();
    return OtherNumber(cRedIndex, {Qxu}, Number);
}

bool TDaradDbFile::TestDuplicityCrossingNumber(int32_t CrossingNumber, int32_t Number)
{
    const auto work = Lookup();
    return OtherNumber(cCrossingNumberIndex, {CrossingNumber}, Number);
}

// Adds up two sides of a node: Celkem2 of the rows where Qxu leads the Red1 index, and Celkem1 of
// those where it leads the Red2 index. With Celkem2 of 100 and 250 on one side and Celkem1 of 40
// on the other the result is 390. The adding is done in 64 bits and narrowed only at the return.
int32_t TDaradDbFile::SumVjezdy(int32_t Qxu)
{
    const auto work = Lookup();
    const int64_t out = SumRange(cRed1Index, {Qxu, 0}, {Qxu, cMaxNode}, QStringLiteral("Celkem2"));
    const int64_t in = SumRange(cRed2Index, {Qxu, 0}, {Qxu, cMaxNode}, QStringLiteral("Celkem1"));
    return int32_t(out + in);
}

// ---------------------------------------------------------------- sections

TUsekRec TDaradDbFile::Usek(int32_t Qxu1, int32_t Qxu2)
{
    const auto work = Lookup();
    TUsekRec r;
    // The order of the nodes matters: the section from 5 to 8 is not found by asking for 8 and 5.
    FindRec(cRed1Index, {Qxu1, Qxu2}, true, r);
    return r;
}

// Reads a section, lets Change alter it and writes it back in one lookup. Change is called only
// once the row has been found and read. Error and ErrorText are set only with rwRefused; for
// rwAbsent and rwUnbuilt they keep what the caller had in them.
IDaradDbFile::TRewrite TDaradDbFile::UsekRewrite(int32_t Qxu1, int32_t Qxu2,
                                                 const std::function<void(TUsekRec&)>& Change, TIdaError& Error,
                                                 QString& ErrorText)
{
    const auto work = Lookup();
    if (!FTable)
        return rwAbsent;
    FTable->SetActiveIndex(cRed1Index);
    TidaRecordBuffer old(FTable);
    TUsekRec r;
    // A row whose Idt is still the default one counts as absent, just like a row that cannot be
    // read.
    if (!FTable->RecordFindF({Qxu1, Qxu2}, old.Data(), true) || !ReadRow(FFields, old.Data(), r) ||
        r.Idt == TGrfIdt())
        return rwAbsent;
    Change(r);
    // The changed row is built in a second buffer, because RewriteFound takes the row as it was
    // found next to the new one.
    TidaRecordBuffer row(FTable);
    if (!WriteRow(FFields, r, row.Data()))
        return rwUnbuilt;
    if (RewriteFound(old.Data(), row.Data()))
        return rwWritten;
    // Taken before the primary index comes back, which forgets them.
    Error = FTable->GetLastError();
    ErrorText = FTable->GetLastErrorText();
    return rwRefused;
}

bool TDaradDbFile::UsekExists(int32_t Qxu1, int32_t Qxu2)
{
    const auto work = Lookup();
    return SeekKey(cRed1Index, {Qxu1, Qxu2});
}

bool TDaradDbFile::TestDuplicityQXUUsek(int32_t Qxu1, int32_t Qxu2, int32_t Number)
{
    const auto work = Lookup();
    return OtherNumber(cRed1Index, {Qxu1, Qxu2}, Number);
}

// Lists the sections that have Qxu as their first node (Tam) or, by the Red2 index, as their
// second. The range leaves the other node open from 0 to cMaxNode. Rows that cannot be turned into
// a record are left out, so the list may be shorter than the range.
TUsekRecs TDaradDbFile::UsekyUzlu(int32_t Qxu, bool Tam)
{
    const auto work = Lookup();
    TUsekRecs result;
    if (!FTable)
        return result;
    FTable->SetActiveIndex(Tam ? cRed1Index : cRed2Index);
    if (!FTable->RangeApplyF({Qxu, 0}, {Qxu, cMaxNode}))
        return result;
    const int count = std::max(0, FTable->GetRecordCount());
    if (count == 0)
        return result;
    const size_t size = size_t(FTable->GetRecordSize());
    std::vector<char> buffer(size * size_t(count), 0);
    FTable->First();
    // Read until the range's rows are all there or the store gives no more;
    // what was read is what comes back.
    int total = 0;
    int read = 0;
    // One call may deliver fewer rows than asked for. With 10 rows in the range and 6 read at
    // first, the next call asks for 4 and writes them from row 6 of the buffer on.
    while (total < count &&
           FTable->RecordsRead(buffer.data() + size * size_t(total), count - total, read, true, rdForward) &&
           read > 0)
        total += read;
    for (int i = 0; i < total; ++i) {
        void* rec = buffer.data() + size * size_t(i);
        TUsekRec r;
        if (ReadRow(FFields, rec, r))
            result << r;
        // Done for rows that gave no record too, since each row read into the buffer has to be
        // released.
        FTable->RecordNull(rec);
    }
    return result;
}

// ---------------------------------------------------------------- accidents

TNehodaPolRec TDaradDbFile::Nehoda(const QString& Id)
{
    const auto work = Lookup();
    TNehodaPolRec r;
    FindRec(cIdIndex, {Id}, true, r);
    return r;
}

bool TDaradDbFile::NehodaExists(const QString& Id)
{
    const auto work = Lookup();
    return SeekKey(cIdIndex, {Id});
}

// Looks for an accident on the section in this direction only; the opposite one needs a second
// call with the nodes swapped.
bool TDaradDbFile::NehodaExists(int32_t Red1, int32_t Red2)
{
    const auto work = Lookup();
    return SeekKey(cRed1Index, {Red1, Red2});
}

bool TDaradDbFile::TestDuplicityNehody(const QString& Id, int32_t Number)
{
    const auto work = Lookup();
    return OtherNumber(cIdIndex, {Id}, Number);
}

// Gives the accidents recorded for the section in the direction Red1 to Red2. Unlike UsekyUzlu it
// returns all or nothing: when the reading stops early or the number of records differs from the
// count taken before, the list comes back empty.
TNehodaPolRecs TDaradDbFile::NehodyUseku(int32_t Red1, int32_t Red2)
{
    const auto work = Lookup();
    TNehodaPolRecs result;
    if (!FTable)
        return result;
    FTable->SetActiveIndex(cRed1Index);
    if (!FTable->RangeApplyF({Red1, Red2}, {Red1, Red2}))
        return result;
    const int count = FTable->GetRecordCount();
    if (count <= 0)
        return result;
    const bool complete = ReadCountedRecords(count, [&](const void* Rec) {
        TNehodaPolRec r;
        ReadRow(FFields, Rec, r);
        result << r;
    });
    if (!complete || result.size() != count)
        result.clear();
    return result;
}

// Adds one accident to the counts. Each comparison adds 1 or 0, and the groups overlap on purpose
// of the conditions: cause 405 raises Prednost and OdboceniVlevo, and with DruhNehody 8
// TramvajVlevo as well, while cause 411 raises both Predjizdeni and Prednost. The groups therefore
// do not add up to PocetDarad. Traffic volume, severity index and rates are not touched here.
void TDaradDbFile::AddNehoda(const TNehodaPolRec& N, TSumNehRec& S)
{
    ++S.PocetDarad;
    S.SZ += N.Usmrceno;
    S.TZ += N.TezceZraneno;
    S.LZ += N.LehceZraneno;
    S.CelkovaSkoda += N.CelkovaSkoda;
    const int p = N.HlavniPriciny;
    S.Krizovatka += Between(N.SmerovePomery, 4, 7);
    S.VozidloChodec += N.DruhNehody == 4;
    S.Mokro += Between(N.StavPovrchu, 3, 9);
    S.Rizeni += N.RizeniProvozu == 1 || N.RizeniProvozu == 2;
    S.SSZVypnuto += N.MistniUprava == 1 || N.MistniUprava == 2;
    S.TramMHD += N.Vozidlo.DruhVozidla == 10;
    S.BusMHD += N.Vozidlo.DruhVozidla == 8 && N.Vozidlo.Charakteristika == 5;
    S.Predjizdeni += Between(p, 300, 399) || p == 411 || p == 413;
    S.ZasMHD += N.SpecifickaMista == 6 || N.SpecifickaMista == 7;
    S.ZavinenoChodcem += N.Zavineni == 3;
    S.Rychlost += Between(p, 201, 209);
    S.Prednost += Between(p, 401, 414);
    S.ZpusobJizdy += Between(p, 501, 516);
    S.DopravniZnaceni += p == 402 || p == 403;
    S.OdboceniVlevo += p == 405;
    S.TramvajVlevo += p == 405 && N.DruhNehody == 8;
    S.NedodrzeniVzdalenosti += p == 503;
    S.NevRiz += p == 508;
    S.Stuj += p == 401;
}

// Adds A to S member by member. The rates and the severity index are added as plain numbers too,
// which does not give the rate of the whole, so DataNehodyUseku has UsekSums work them out again
// afterwards.
void TDaradDbFile::AddSums(TSumNehRec& S, const TSumNehRec& A)
{
    // The two lists are matched by position, and the static_assert below compares only their
    // lengths. A new counter has to be put at the same place in both, otherwise it would be added
    // to a different one.
    int32_t* s[] = {&S.PocetDarad, &S.SZ, &S.TZ, &S.LZ, &S.CelkovaSkoda, &S.Intenzita, &S.IZ, &S.Krizovatka,
                    &S.VozidloChodec, &S.Mokro, &S.Rizeni, &S.SSZVypnuto, &S.TramMHD, &S.BusMHD, &S.ZasMHD,
                    &S.ZavinenoChodcem, &S.Rychlost, &S.Prednost, &S.Prednost2, &S.Predjizdeni, &S.ZpusobJizdy,
                    &S.DopravniZnaceni, &S.OdboceniVlevo, &S.TramvajVlevo, &S.NedodrzeniVzdalenosti, &S.NevRiz,
                    &S.Stuj};
    const int32_t a[] = {A.PocetDarad, A.SZ, A.TZ, A.LZ, A.CelkovaSkoda, A.Intenzita, A.IZ, A.Krizovatka,
                         A.VozidloChodec, A.Mokro, A.Rizeni, A.SSZVypnuto, A.TramMHD, A.BusMHD, A.ZasMHD,
                         A.ZavinenoChodcem, A.Rychlost, A.Prednost, A.Prednost2, A.Predjizdeni, A.ZpusobJizdy,
                         A.DopravniZnaceni, A.OdboceniVlevo, A.TramvajVlevo, A.NedodrzeniVzdalenosti, A.NevRiz,
                         A.Stuj};
    static_assert(std::size(s) == std::size(a));
    for (size_t i = 0; i < std::size(s); ++i)
        *s[i] += a[i];
    S.UjeteVozkm += A.UjeteVozkm;
    S.RelNeh += A.RelNeh;
    S.Darad100m += A.Darad100m;
}

// Hands each accident in the range to Each with the summed members filled, and Red1 and Red2 as
// well if WithNodes is set. The result says only whether the codes passed along were read from the
// rows. False does not mean that there were no rows, and true is possible for an empty range.
bool TDaradDbFile::ForEachSummed(const QVariantList& From, const QVariantList& To, bool WithNodes,
                                 const TNehodaEach& Each, bool Codes)
{
    const auto work = Lookup();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(cRed1Index);
    if (!FTable->RangeApplyF(From, To))
        return false;
    IidaTable& table = *FTable;
    const TNehodaFields fields(table);
    QList<int> read = fields.SumFields();
    // Red1 and Red2 name both the indexes and the fields, so the index names serve for finding the
    // fields here. Without WithNodes the numbers stay -1 and the nodes are neither read nor set.
    const int red1 = WithNodes ? table.FieldIndex(cRed1Index) : -1;
    const int red2 = WithNodes ? table.FieldIndex(cRed2Index) : -1;
    for (const int f : {red1, red2})
        if (f >= 0)
            read << f;
    // The rows as the store holds them where it hands them so: the same
    // accidents without a record buffer.
    const TidaFieldsInfo& info = table.GetFieldsInfo();
    // The direct way is taken only if each field needed can be read from a stored row; a single
    // one that cannot sends the whole range through record buffers below.
    if (table.CanReadStored() && fields.Stored(info, TNehodaFields::mCelkovaSkoda) &&
        (red1 < 0 || IdaStoredFieldReadable(info[red1])) && (red2 < 0 || IdaStoredFieldReadable(info[red2]))) {
        const int id = Codes ? fields.Index[TNehodaFields::mId] : -1;
        // Stays -1 when no codes were asked for or the id cannot be read from a stored row. That
        // one value then decides whether the id is read, what Each receives and what is returned.
        const int idPhy = id >= 0 && id < info.size() && IdaStoredFieldReadable(info[id]) ? info[id].PhyIndex : -1;
        if (idPhy >= 0)
            read << id;
        const auto node = [&](const IidaStoredRow& Row, int F) {
            int v = 0;
            return IdaStoredFieldInt(info[F], Row, v) ? v : IdaStoredFieldValue(info[F], Row).toInt();
        };
        const auto take = [&](const IidaStoredRow& Row) {
            TNehodaPolRec n = fields.Read(info, Row, TNehodaFields::mCelkovaSkoda);
            if (red1 >= 0)
                n.Red1 = node(Row, red1);
            if (red2 >= 0)
                n.Red2 = node(Row, red2);
            Each(n, idPhy >= 0 ? StoredCode(Row, idPhy) : TStoredCode());
        };
        // Only the summed columns, the nodes and the codes asked for are
        // read from the store.
        table.First();
        int count = 0;
        // The body is empty because take does the work for each row while a block is read; the
        // loop only asks for blocks until one fails or brings no rows.
        while (table.RecordsReadStoredFields(cSumBlock, rdForward, read, take, count) && count > 0) {
        }
        return idPhy >= 0;
    }
    ForEachRow(table, read, [&](const void* Rec) {
        TNehodaPolRec n = fields.Read(table, Rec, TNehodaFields::mCelkovaSkoda);
        if (red1 >= 0)
            n.Red1 = table.GetTrueValue(Rec, red1).toInt();
        if (red2 >= 0)
            n.Red2 = table.GetTrueValue(Rec, red2).toInt();
        // This way delivers no codes, so Each gets an empty one and the method returns false even
        // if Codes was set.
        Each(n, TStoredCode());
    });
    return false;
}

// Sums the accidents of one direction by using the same key for both ends of the range. Only the
// counts are filled; the rates stay at their defaults.
TSumNehRec TDaradDbFile::SumNehody(int32_t Qxu1, int32_t Qxu2)
{
    TSumNehRec sums;
    ForEachSummed({Qxu1, Qxu2}, {Qxu1, Qxu2}, false,
                  [&](const TNehodaPolRec& N, const TStoredCode&) { AddNehoda(N, sums); });
    return sums;
}

// Covers each second node of the first nodes from Red1From to Red1To, because the range gives only
// the leading field of the index.
bool TDaradDbFile::NehodyRed1(int32_t Red1From, int32_t Red1To, const TNehodaEach& Each, bool Codes)
{
    return ForEachSummed({Red1From}, {Red1To}, true, Each, Codes);
}

// Keeps the first node fixed and runs over the second nodes from Red2From to Red2To, both
// included.
bool TDaradDbFile::NehodyRed12(int32_t Red1, int32_t Red2From, int32_t Red2To, const TNehodaEach& Each, bool Codes)
{
    return ForEachSummed({Red1, Red2From}, {Red1, Red2To}, true, Each, Codes);
}

TSumNehRec TDaradDbFile::DataNehodyUseku(const TUsekRec& Usek)
{
    TSumNehRec result;
    // An accident is stored under the direction it was recorded in, so both are summed. A section
    // lacking one of its nodes is not searched, as a first node of 0 is the key of accidents in a
    // node; its counts stay 0.
    if (Usek.Red1 != 0 && Usek.Red2 != 0) {
        result = SumNehody(Usek.Red1, Usek.Red2);
        AddSums(result, SumNehody(Usek.Red2, Usek.Red1));
    }
    UsekSums(Usek, result);
    return result;
}

// Derives the section's figures from counts already in Sums, so it must run after the summing.
// Length is in metres. With 10 accidents, 500 m and a volume of 10000, the older factor gives 10 *
// 3175 / (0.5 * 10000) = 6.35, UjeteVozkm is 5000 and Darad100m is 10 / 5 = 2.
void TDaradDbFile::UsekSums(const TUsekRec& Usek, TSumNehRec& Sums)
{
    const bool zefu = AppVariantZefu();
    Sums.Intenzita = Usek.IntenzitaCelkem();
    Sums.UjeteVozkm = double(Sums.Intenzita) * Usek.Length / 1000;
    // The Prague variant takes only the iVoz volumes of both directions as the divisor, while
    // Intenzita keeps the total in either variant.
    const int32_t intensity = zefu ? Usek.Tam[iVoz] + Usek.Zpet[iVoz] : Sums.Intenzita;
    // Keeps the division below from a zero divisor: without volume or length the rate is 0.
    if (intensity < 1 || Usek.Length < 1)
        Sums.RelNeh = 0;
    else
        Sums.RelNeh = RoundDecimalsHalfEven(
            Sums.PocetDarad * RelNehFactor(zefu) / (double(Usek.Length) / 1000 * intensity), 3);
    Sums.IZ = IndexZavaznosti(Usek.Length, Sums);
    Sums.Darad100m = Usek.Length > 0 ? RoundDecimalsHalfEven(Sums.PocetDarad / (double(Usek.Length) / 100), 3) : 0;
}

TSumNehRec TDaradDbFile::DataNehodyUzlu(const TUzelRec& Uzel)
{
    // The accidents in a node have no first node.
    TSumNehRec result = SumNehody(0, Uzel.Red);
    UzelSums(Uzel, result);
    return result;
}

// A node has no length, so the rate is taken from the volume alone: 10 accidents at a volume of
// 10000 give 10 * 3175 / 10000 = 3.175 with the older factor. As with UsekSums, the counts must be
// complete before the call.
void TDaradDbFile::UzelSums(const TUzelRec& Uzel, TSumNehRec& Sums)
{
    Sums.Intenzita = Uzel.IntenzitaCelkem();
    Sums.RelNeh = Sums.Intenzita < 1
                      ? 0
                      : RoundDecimalsHalfEven(Sums.PocetDarad * RelNehFactor(AppVariantZefu()) / Sums.Intenzita, 3);
    // The negative length asks for the weighted sum without dividing it by kilometres.
    Sums.IZ = IndexZavaznosti(-1, Sums);
}

// Weighs casualties into one severity number, by a different rule in each variant. In the Prague
// one it is an average per accident and the length plays no part: 1 killed, 2 seriously and 3
// slightly injured with damage of 50000 in 4 accidents give (1000 + 600 + 270 + 50) / 4 = 480. In
// the older one the same casualties give 6 * 5 + 4 = 34.
int32_t TDaradDbFile::IndexZavaznosti(int32_t DelkaUseku, const TSumNehRec& D)
{
    if (AppVariantZefu()) {
        if (D.PocetDarad == 0)
            return 0;
        return int32_t(RoundHalfAwayFromZero(
            (double(D.SZ) * 1000 + double(D.TZ) * 300 + double(D.LZ) * 90 + double(D.CelkovaSkoda) / 1000) /
            D.PocetDarad));
    }
    const int32_t weighted = (D.SZ + D.TZ + D.LZ) * 5 + D.PocetDarad;
    // A negative length means "not a section" and returns the plain sum, whereas a length of 0
    // gives 0. For 500 m the 34 from above becomes 34 / 0.5 = 68.
    if (DelkaUseku < 0)
        return weighted;
    const double km = double(DelkaUseku) / 1000;
    if (!(km > 0))
        return 0;
    return int32_t(RoundHalfAwayFromZero(weighted / km));
}

// Proposes the number after that of the last row in the primary index: 18 if the last row has 17,
// and 1 for an empty table. A result of 0 means that there is no table or the last row could not
// be read, so callers must not use it as a number.
int32_t TDaradDbFile::FreeIdtNumber()
{
    const auto work = Lookup();
    if (!FTable)
        return 0;
    FTable->ActivatePrimaryIndex();
    if (FTable->GetRecordCount() == 0)
        return 1;
    TidaRecordBuffer row(FTable);
    if (!FTable->Last() || !FTable->RecordRead(row.Data(), false))
        return 0;
    return RowIdt(row.Data()).Number + 1;
}

bool TDaradDbFile::RecordAdd(const void* Rec)
{
    const auto work = Lookup();
    return FTable && FTable->RecordAdd(Rec);
}

// ---------------------------------------------------------------- collision places

bool TDaradDbFile::MistoStretuExists(const QString& IdNeh)
{
    const auto work = Lookup();
    return SeekKey(cIdNehIndex, {IdNeh});
}

// On a miss the record has been reset by FindRec and then gets the accident's id, so the caller
// holds a blank record that already belongs to that accident.
bool TDaradDbFile::NajdiRecMistaStretu(const QString& IdNeh, TNehodaRzvRec& Rec)
{
    const auto work = Lookup();
    if (FindRec(cIdNehIndex, {IdNeh}, true, Rec))
        return true;
    Rec.IdNeh = IdNeh;
    return false;
}

bool TDaradDbFile::NajdiIdtMistaStretu(const QString& IdNeh, TGrfIdt& Idt)
{
    TNehodaRzvRec r;
    const bool found = NajdiRecMistaStretu(IdNeh, r);
    // Idt is overwritten on a miss too, so no earlier value survives in it.
    Idt = found ? r.Idt : TGrfIdt();
    return found;
}

// ---------------------------------------------------------------- display values

void TDaradDbFile::StoredProcedureCls(const QString& TblName, const TNehodaPolRec& Rec, int FieldIndex,
                                      const QString& FieldName, QVariant& Value)
{
    (void)TblName, (void)FieldIndex;
    // Value is left as the caller passed it where a column has nothing to add: for a name that is
    // not calculated, for the time in the older variant and for the time precision in the Prague
    // one.
    switch (AccidentColumn(FieldName)) {
    case acNone:
        return;
    case acP1:
        Value = Rec.Id.right(4);
        return;
    case acDalnice:
        // Looks at the fourth and fifth characters of the id: "123411234567" has "41" there and
        // counts as a motorway. An id too short to hold them falls to the other text.
        Value = Rec.Id.mid(3, 2) == QLatin1String("41") ? QStringLiteral("dálnice") : QStringLiteral("mimo dálnici");
        return;
    case acBezZraneni:
        Value = Rec.Usmrceno == 0 && Rec.TezceZraneno == 0 && Rec.LehceZraneno == 0 ? QStringLiteral("ANO")
                                                                                     : QStringLiteral("NE");
        return;
    case acIZ: {
        // The index of a single accident goes through the same formula as the totals. One slight
        // injury without damage gives 1 * 5 + 1 = 6 in the older variant and 90 in the Prague one.
        TSumNehRec one;
        one.PocetDarad = 1;
        one.SZ = Rec.Usmrceno;
        one.TZ = Rec.TezceZraneno;
        one.LZ = Rec.LehceZraneno;
        one.CelkovaSkoda = Rec.CelkovaSkoda;
        Value = IndexZavaznosti(-1, one);
        return;
    }
    case acCas:
        if (!AppVariantZefu())
            return;
        // The text shows no more than is known about the time: to the minute, as an hour's span or
        // as the day alone. The hour is not padded, so 9 gives "9:00-9:59".
        switch (Rec.CasPresnost) {
        case cpMinuta:
            Value = FormatDateTime(QStringLiteral("d.m.yyyy hh:nn"), Rec.Cas);
            return;
        case cpHodina: {
            const QString hour = QString::number(HourOf(Rec.Cas));
            Value = QString(FormatDateTime(QStringLiteral("d.m.yyyy"), Rec.Cas) + u' ' + hour +
                            QStringLiteral(":00-") + hour + QStringLiteral(":59"));
            return;
        }
        case cpDen:
            Value = FormatDateTime(QStringLiteral("d.m.yyyy"), Rec.Cas);
            return;
        }
        // Reached with any other precision: an empty value is shown instead of a time that would
        // look exact.
        Value = QVariant();
        return;
    case acCasPresnost:
        if (!AppVariantZefu())
            Value = CasPresnostText(Rec.CasPresnost);
        return;
    }
}

void TDaradDbFile::AccidentColumnValue(IidaDataSource& Table, const QString& TblName, const void* Rec,
                                       int FieldIndex, const QString& FieldName, QVariant& Value,
                                       std::shared_ptr<const TAccidentFields>& Fields)
{
    const TAccidentColumn column = AccidentColumn(FieldName);
    // Leaves before any field is looked up, so a column that is not calculated costs only the
    // comparison of names.
    if (column == acNone || !Rec)
        return;
    // The field numbers are found again only for a table opened anew.
    if (!Fields || Fields->Table != &Table) {
        // A new object is filled completely before it replaces the shared one, and it is read-only
        // from then on through the pointer to const.
        auto found = std::make_shared<TAccidentFields>(Table);
        found->Table = &Table;
        Fields = found;
    }
    StoredProcedureCls(TblName, Fields->ReadFor(Table, Rec, column), FieldIndex, FieldName, Value);
}

// Lets the base class set Value first and then replaces it for the columns that depend on the
// whole row. An error derived from std::exception in this second part does not leave the method:
// the cell shows "Error!" and the log names the field and the table.
void TDaradDbFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    TDbFile::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (!FTable || !Rec)
        return;
    try {
        if (AccidentColumn(FieldName) != acNone) {
            AccidentColumnValue(*FTable, FTableName, Rec, FieldIndex, FieldName, Value, FAccidentFields);
        } else if (SameText(FieldName, QStringLiteral("Position"))) {
            // The coordinates come from the graphic object with the row's Idt, not from the row.
            // They are shown in the map's format, or as cfJTSKmm without a map or its
            // configuration; a row without an object gets an empty value.
            const std::shared_ptr<IGrfObject> obj = StoredGrfObject(RowIdt(Rec));
            const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
            Value = obj ? QVariant(FormatCoord(obj->GetOrigin(), cfg ? cfg->GetCoordFormat() : cfJTSKmm,
                                               QStringLiteral("[%s, %s]")))
                        : QVariant();
        } else if (SameText(FieldName, QStringLiteral("Documents"))) {
            if (!FLinkFileTried) {
                // Set before the attempt, so that a failure, even by an exception, is not repeated
                // for each row. The following rows then show an empty value until the table is
                // closed and opened again.
                FLinkFileTried = true;
                TIdaError error;
                FLinkFile = TDocumentLinkFile::Open(QStringLiteral("applic"), FDatabaseName,
                                                    FGrfTableName + QStringLiteral("_Doc"), FPassword, false, error);
            }
            Value = FLinkFile ? QVariant(FLinkFile->CountDocs(RowIdt(Rec), AllDocumentTypes, QStringLiteral("*")))
                              : QVariant();
        }
    } catch (const std::exception& e) {
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr, QStringLiteral("TDaradDbFile.StoredProcedure: Chyba při konverzi položky ") + FieldName +
                                QStringLiteral(" v souboru ") + FTableName + QStringLiteral(" - ") +
                                QString::fromUtf8(e.what()));
    }
}

// Gives 0 for a column whose text is calculated from the record, because two rows with the same
// stored value can show different texts there. An invalid field number gives 0 too; the other
// columns are left to the base class.
uint64_t TDaradDbFile::ShownByValue(int FieldIndex)
{
    if (!FTable || FieldIndex < 0 || FieldIndex >= FTable->GetFieldCount())
        return 0;
    // The names are compared once per table and kept as one flag per field. The list is built
    // again when the table or its number of fields has changed.
    if (FShownByRecordOf != FTable.get() || FShownByRecord.size() != size_t(FTable->GetFieldCount())) {
        FShownByRecord.clear();
        for (const TidaFieldInfo& f : FTable->GetFieldsInfo()) {
            const QString& name = f.Def.Name;
            FShownByRecord.push_back(AccidentColumn(name) != acNone || SameText(name, QStringLiteral("Position")) ||
                                     SameText(name, QStringLiteral("Documents")));
        }
        FShownByRecordOf = FTable.get();
    }
    if (FShownByRecord[size_t(FieldIndex)])
        return 0;
    return TDbFile::ShownByValue(FieldIndex);
}

// Keeps the last object read, so asking again for the same row does not read the file again. An
// object that cannot be found gives null and leaves the kept one in place; a file that could not
// be attached is tried again at the next call.
std::shared_ptr<IGrfObject> TDaradDbFile::StoredGrfObject(const TGrfIdt& Idt)
{
    if (FGrfObject && FGrfObject->GetIdt() == Idt)
        return FGrfObject;
    // The graphic file this table belongs to, whatever file the layer has
    // active: a table of another file shows the positions of its own objects.
    if (!FGrfFile)
        FGrfFile = TGrfFile::PublicAttach(ltGrf, FDatabaseName, FGrfTableName, FPassword);
    if (!FGrfFile)
        return nullptr;
    IGrfObjectPtr obj = FGrfFile->ObjectReadGrf(Idt);
    if (!obj)
        return nullptr;
    FGrfObject = obj;
    return FGrfObject;
}

// ---------------------------------------------------------------- restructuring

void TDaradDbFile::TableRestructured(IidaTablePtr& Table)
{
    TDbFile::TableRestructured(Table);
    // Only a collision-place table older than the version that brought the ordinal needs the pass
    // over its rows; the base class's own work above is done for every table.
    if (!Table || !SameText(FTableName.right(cRzvTableEnd.size()), cRzvTableEnd) ||
        !Older(Table->GetAuthenticVersion(), cRzvOrdinalVersion))
        return;
    IidaTable& table = *Table;
    const int idNeh = table.FieldIndex(QStringLiteral("IDNeh"));
    const int ordinal = table.FieldIndex(QStringLiteral("PorCisNeh"));
    if (idNeh < 0 || ordinal < 0)
        return;
    ProgressInit(pmProgress, std::max(0, table.GetRecordCount()),
                 Format(QStringLiteral("Úprava tabulky %s po restruktualizaci"), {FTableName}),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    // The walk follows the accident id while only PorCisNeh is changed, so rewriting a row does
    // not move it within the index being walked.
    table.SetActiveIndex(cIdNehIndex);
    // The table belongs to the caller, so the primary index is made active again on each way out,
    // after an exception too.
    const auto primary = qScopeGuard([&table] { table.ActivatePrimaryIndex(); });
    TidaRecordBuffer row(Table);
    bool complete = true;
    bool more = table.First();
    while (more) {
        // The buffer serves for all rows, so what the previous one left in it is released before
        // the next is read.
        table.RecordNull(row.Data());
        if (!table.RecordRead(row.Data(), true))
            break;
        const QString id = table.GetTrueValue(row.Data(), idNeh).toString();
        // The ordinal is derived from the accident's id, and a negative result is stored as 0,
        // since the conversion to unsigned would turn -1 into 4294967295.
        table.SetValue(row.Data(), ordinal, uint32_t(std::max(0, CaseNumberOrdinal(id))));
        if (!table.RecordModify(row.Data(), true)) {
            ProgressMessage(QStringLiteral("Chyba zápisu záznamu nehody: ") + id);
            // One row that cannot be written does not stop the pass: the rest still get their
            // ordinals, and the flag has the repair kept pending at the end.
            complete = false;
        }
        ProgressIncrement(1);
        if (ProgressInterrupted()) {
            complete = false;
            break;
        }
        more = table.Next();
    }
    // Rows left without their ordinal are done again at the next open.
    if (!complete)
        KeepRepairPending();
}
