/*
 * Keeps address points, each with its coordinates, house numbers, cadastre and street, in one
 * table, and reads, writes, searches and renames them. The static definitions describe the fields,
 * indices and grid columns, and RecToRecord and RecordToRec carry a point to and from record
 * memory by field position. Operations on the records first take a guard from Work or WorkInRange,
 * then check that the table is there, and the keyed ones select the index that fits their key.
 * Searches by number walk a key range, Find and the renames run SQL, and FindText sets a filter on
 * the table and hands the points to a callback.
 */
#include "kernel/layers/address/AdrFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/PointTableRename.h"
#include "kernel/layers/streets/StreetNetTables.h"
#include "platform/engine/SqlLiterals.h"

#include <array>
#include <cmath>

using streetnet::Columns;
using streetnet::Field;

namespace {

// The table's fields in the order of its definition.
enum TAdrField : int {
    // These values are passed as field positions to the table, so a field added or moved in
    // AdrFields must be added or moved here as well; the two lists run in step from ID to
    // ONSequence.
    afID, afY, afX, afLatitude, afLongitude, afRotation, afCadNumber, afCadName, afStreetNumber, afStreetName,
    afDescriptiveNumber, afDNSpecs, afDNKind, afOrientationNumber, afONSequence
};

// The searches select their index by these names, and AdrIndices defines the indices with the same
// constants.
const QString IndexID = QStringLiteral("ID");
const QString IndexCadNumber = QStringLiteral("CadNumber");
const QString IndexStreetNumber = QStringLiteral("StreetNumber");
const QString IndexStreetName = QStringLiteral("StreetName");
// FindText applies its filter under this name and removes it by the same name, leaving other
// filters alone.
const QString FindTextFilterName = QStringLiteral("FindText");

// The largest value of a 16-bit number field, used as the upper end of a range when any number
// will do.
constexpr uint16_t MaxNumber = 65535;

// Whether a stored text meets a wanted one: equal without regard to case.
bool SameSpec(const QString& Stored, const QString& Wanted)
{
    return AnsiSameText(Stored, Wanted);
}

// The integer of a text; 0 when it is none.
int NumberOf(const QString& Text)
{
    bool ok = false;
    // The whole text must be a number: " 12 " gives 12, while "12b" and an empty text give 0.
    // Callers therefore treat 0 as no number.
    const int n = Text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

const QString& DNKindWord(int Kind)
{
    // The position in the array is the stored DNKind, so the order is part of the data format.
    // AdrWizards repeats the same words for the same numbers; change both together.
    static const std::array<QString, DNKindCount> words{
        QStringLiteral("popisné"), QStringLiteral("evidenční"), QStringLiteral("zástavby"), QStringLiteral("dočasné"),
        QStringLiteral("areálové")};
    static const QString none;
    // The result is a reference to a static text in either case, so it stays valid after the call.
    // An unknown kind gives the empty one.
    return Kind >= 0 && Kind < DNKindCount ? words[size_t(Kind)] : none;
}

QString AdrNumberToStr(const TAdrNumberRec& Number, TAdrDisplayFormat Format)
{
    // A null character stands for no letter; made into a text it would add an invisible character
    // to the number.
    const QString letter = Number.ONSequence.isNull() ? QString() : QString(Number.ONSequence);
    switch (Format) {
    case adfDN:
        // The single forms print a missing number as 0; only the combined form leaves zeros out.
        return QString::number(Number.DescriptiveNumber) + Number.DNSpecs;
    case adfON:
        return QString::number(Number.OrientationNumber) + letter;
    case adfBoth:
    default: {
        // Number 123 with orientation number 45 and letter a gives 123/45a. With only one of the
        // numbers the slash is dropped, giving 123 or 45a. The specification follows the first
        // number directly, before the slash.
        QString text;
        if (Number.DescriptiveNumber != 0)
            text += QString::number(Number.DescriptiveNumber);
        text += Number.DNSpecs;
        if (Number.DescriptiveNumber != 0 && Number.OrientationNumber != 0)
            text += u'/';
        if (Number.OrientationNumber != 0)
            text += QString::number(Number.OrientationNumber);
        return text + letter;
    }
    }
}

// ---------------------------------------------------------------- definition

const TidaFields& AdrFields()
{
    // Built on the first call and shared afterwards. The order must match TAdrField. Latitude and
    // Longitude are calculated fields and so are not filled by RecToRecord.
    static const TidaFields fields = MakeIdaFields({
        Field("ID", "", idaInt32, 0, fmData, "Číslo adresního bodu"),
        Field("Y", "", idaWord32, 0, fmData, "Souřadnice Y"),
        Field("X", "", idaWord32, 0, fmData, "Souřadnice X"),
        Field("Latitude", "", idaAnsiText, 0, fmCalculated, "Zeměpisná šířka - WGS 84"),
        Field("Longitude", "", idaAnsiText, 0, fmCalculated, "Zeměpisná délka - WGS 84 "),
        Field("Rotation", "", idaSingle, 0, fmData, "Rotace popisky"),
        Field("CadNumber", "", idaInt32, 0, fmData, "Číslo katastru"),
        Field("CadName", "", idaAnsiString, 50, fmData, "Název katastru"),
        Field("StreetNumber", "", idaInt32, 0, fmData, "Číslo ulice"),
        Field("StreetName", "", idaAnsiString, 64, fmData, "Název ulice"),
        Field("DescriptiveNumber", "", idaWord16, 0, fmData, "Číslo popisné"),
        Field("DNSpecs", "", idaAnsiString, 3, fmData, "Specifikace čísla popisného"),
        Field("DNKind", "", idaByte, 0, fmData, "Druh čísla popisného"),
        Field("OrientationNumber", "", idaWord16, 0, fmData, "Číslo orientační"),
        Field("ONSequence", "SequenceON", idaAnsiChar, 0, fmData, "Pořadí čísla orientačního"),
    });
    return fields;
}

const TidaIndices& AdrIndices()
{
    // The order of the columns within a key matters: FindByCad and FindByStreet give only the
    // first two columns of their index as range ends, so the number of the cadastre or street must
    // lead and the house number must follow.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexID, QStringLiteral("ID"), QStringLiteral("Číslo adresního bodu"), true, true, false,
                        false),
        TidaIndex::Make(IndexCadNumber, QStringLiteral("CadNumber;DescriptiveNumber;DNSpecs;DNKind"),
                        QStringLiteral("Číslo katastru, číslo popisné"), false, false, false, false),
        TidaIndex::Make(QStringLiteral("CadName"), QStringLiteral("CadName;DescriptiveNumber;DNSpecs;DNKind"),
                        QStringLiteral("Název katastru, číslo popisné"), false, false, false, false),
        TidaIndex::Make(IndexStreetNumber, QStringLiteral("StreetNumber;OrientationNumber;ONSequence"),
                        QStringLiteral("Číslo ulice, číslo orientační"), false, false, false, false),
        TidaIndex::Make(IndexStreetName, QStringLiteral("StreetName;OrientationNumber;ONSequence"),
                        QStringLiteral("Název ulice, číslo orientační"), false, false, false, false),
    });
    return indices;
}

const TWizardFields& AdrWizards()
{
    // Columns are tied to the fields by name, so a renamed field must be renamed here too. DNKind
    // is shown through its list of items, which pairs the numbers 0 to 4 with the words of
    // DNKindWord.
    static const TWizardFields wizards = Columns({
        {"ID", wtUnchanged, wvShow, "ID", 100, waLeftJustify, agList, wfNone, false, 1},
        {"Y", wtUnchanged, wvHide, "", 80, waDefault, agInterval, wfNone, false, 0},
        {"X", wtUnchanged, wvHide, "", 80, waDefault, agInterval, wfNone, false, 0},
        {"Latitude", wtUnchanged, wvHide, "", 100, waDefault, agList, wfNone, false, 0},
        {"Longitude", wtUnchanged, wvHide, "", 100, waDefault, agList, wfNone, false, 0},
        {"Rotation", wtUnchanged, wvHide, "", 0, waDefault, agList, wfNone, false, 0},
        {"CadNumber", wtUnchanged, wvHide, "CadNumber", 80, waDefault, agCase, wfNone, false, 2},
        {"CadName", wtUnchanged, wvShow, "CadName", 150, waDefault, agCase, wfNone, false, 3},
        {"StreetNumber", wtUnchanged, wvHide, "StreetNumber", 80, waDefault, agCase, wfNone, false, 7},
        {"StreetName", wtUnchanged, wvShow, "StreetName", 150, waDefault, agCase, wfNone, true, 8},
        {"DescriptiveNumber", wtUnchanged, wvShow, "", 50, waDefault, agList, wfNone, false, 4},
        {"DNSpecs", wtUnchanged, wvShow, "", 30, waDefault, agList, wfNone, false, 5},
        {"DNKind", wtItems, wvHide, "", 0, waDefault, agCase, wfNone, false, 6, false,
         "\"0=popisné\",\"1=evidenční\",\"2=zástavby\",\"3=dočasné\",\"4=areálové\""},
        {"OrientationNumber", wtUnchanged, wvShow, "", 50, waDefault, agList, wfNone, false, 9},
        {"ONSequence", wtUnchanged, wvShow, "", 30, waDefault, agList, wfNone, false, 10},
    });
    return wizards;
}

// ---------------------------------------------------------------- creation

TidaTableInfo TAdrFile::TableInfo()
{
    // Without the application interface the table is described with owner 0 and an empty
    // application name.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return TidaTableInfo::Make(ftAdr, AdrTableVersion, AdrRecordSize, asc ? asc->GetAppOwner() : 0,
                               asc ? asc->GetAppName() : QString());
}

IADRFilePtr TAdrFile::Attach(const QString& DatabaseName, const QString& TableName)
{
    // Map and its database manager are used without a test below, so this check has to come first.
    if (!CheckMapInterfaces(RegistryCaller(), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    // Uses the default session, and ooCanCreate is not among the options, unlike in Open, which
    // can add it.
    return TIdaFile::Attach<TAdrFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(),
                                      AdrFields(), AdrIndices(), TableInfo(), IdaTableChecks({ooCanRestructure}));
}

IADRFilePtr TAdrFile::Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                           bool CanCreate, TIdaError& Error)
{
    // Set in advance, so that a caller who gets null because the database interface is missing
    // also finds an error. It is cleared once the interface is known to be there.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(RegistryCaller(), cmiIda))
        return nullptr;
    try {
        Error = TIdaError();
        TidaTableOpenOptions options = IdaTableChecks({ooCanRestructure});
        // Creation is allowed only on request; restructuring is among the options either way.
        if (CanCreate)
            options.Include(ooCanCreate);
        return TIdaFile::Open<TAdrFile>(Map->GetIda()->GetSession(SessionName), DatabaseName, TableName, QString(),
                                        AdrFields(), AdrIndices(), TableInfo(), options, Error);
    } catch (const std::exception& e) {
        // An exception from the session or the opening does not leave this method; the caller sees
        // null and the error made from it.
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// ---------------------------------------------------------------- record memory

void TAdrFile::RecToRecord(const TAddressRec& Rec, void* Record) const
{
    // Fills every stored field of Record. Latitude and Longitude are left out, being calculated
    // from the position.
    IidaDataSource& t = *FTable;
    t.SetValue(Record, afID, Rec.ID);
    t.SetValue(Record, afY, Rec.Coord.Y);
    t.SetValue(Record, afX, Rec.Coord.X);
    t.SetValue(Record, afRotation, Rec.Rotation);
    t.SetValue(Record, afCadNumber, Rec.CadNumber);
    t.SetValue(Record, afCadName, Rec.CadName);
    t.SetValue(Record, afStreetNumber, Rec.StreetNumber);
    t.SetValue(Record, afStreetName, Rec.StreetName);
    t.SetValue(Record, afDescriptiveNumber, Rec.Number.DescriptiveNumber);
    t.SetValue(Record, afDNSpecs, Rec.Number.DNSpecs);
    t.SetValue(Record, afDNKind, Rec.Number.DNKind);
    t.SetValue(Record, afOrientationNumber, Rec.Number.OrientationNumber);
    // A missing letter is stored as an empty text, which RecordToRec turns back into a null
    // character.
    t.SetValue(Record, afONSequence, Rec.Number.ONSequence.isNull() ? QString() : QString(Rec.Number.ONSequence));
}

TAddressRec TAdrFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    TAddressRec rec;
    rec.ID = t.GetTrueValue(Record, afID).toInt();
    // The coordinate is built with Y first, the same order as the fields in the table.
    rec.Coord = TMapCoordI(t.GetTrueValue(Record, afY).toUInt(), t.GetTrueValue(Record, afX).toUInt());
    rec.Rotation = t.GetTrueValue(Record, afRotation).toFloat();
    rec.CadNumber = t.GetTrueValue(Record, afCadNumber).toInt();
    rec.CadName = t.GetTrueValue(Record, afCadName).toString();
    rec.StreetNumber = t.GetTrueValue(Record, afStreetNumber).toInt();
    rec.StreetName = t.GetTrueValue(Record, afStreetName).toString();
    // The field is 16 bits wide, so narrowing the value read from it loses nothing.
    rec.Number.DescriptiveNumber = uint16_t(t.GetTrueValue(Record, afDescriptiveNumber).toUInt());
    rec.Number.DNSpecs = t.GetTrueValue(Record, afDNSpecs).toString();
    rec.Number.DNKind = uint8_t(t.GetTrueValue(Record, afDNKind).toUInt());
    rec.Number.OrientationNumber = uint16_t(t.GetTrueValue(Record, afOrientationNumber).toUInt());
    const QString letter = t.GetTrueValue(Record, afONSequence).toString();
    rec.Number.ONSequence = letter.isEmpty() ? QChar() : letter.at(0);
    return rec;
}

// ---------------------------------------------------------------- records

bool TAdrFile::RecordRead(int32_t ID, TAddressRec& Rec)
{
    // Emptied before anything can fail, so on false the caller holds a default record and not the
    // previous contents.
    Rec = TAddressRec();
    const auto work = Work();
    if (!FTable)
        return false;
    // The search key is a bare ID, so the index on ID must be active before the record is looked
    // up.
    FTable->SetActiveIndex(IndexID);
    TidaRecordBuffer record(FTable);
    if (!FTable->RecordFindF({ID}, record.Data(), true))
        return false;
    Rec = RecordToRec(record.Data());
    return true;
}

// Adds the point, or replaces the one with the same ID. The replacement is complete: fields left
// at their defaults in Rec overwrite the stored values, so a caller changing one value should read
// the record first.
bool TAdrFile::RecordWrite(const TAddressRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    TidaRecordBuffer record(FTable);
    RecToRecord(Rec, record.Data());
    // A successful seek puts the table on the existing record, and it is that record which
    // RecordModify then changes.
    if (FTable->SeekF({Rec.ID}, true))
        return FTable->RecordModify(record.Data(), true);
    return FTable->RecordAdd(record.Data());
}

bool TAdrFile::RecordDelete(int32_t ID)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    // Deletes only after the seek has found the record; an unknown ID gives false and leaves the
    // table as it was.
    return FTable->SeekF({ID}, true) && FTable->RecordDelete();
}

// ---------------------------------------------------------------- searches

void TAdrFile::ReadRange(const std::function<bool(const TAddressRec&)>& Keep, TAddressRecArray& Result)
{
    // Counted, then read in one block: a cursor step per record would cost
    // the store a keyed read each.
    const int count = FTable->GetRecordCount();
    // An empty range leaves Result as it came in; the callers have already cleared it.
    if (count <= 0)
        return;
    // The count is an upper limit, since Keep may turn records down. It is the count of the range
    // the caller applied, so the range must be set before this is called.
    Result.reserve(count);
    ReadCountedRecords(count, [&](const void* Rec) {
        TAddressRec rec = RecordToRec(Rec);
        if (Keep(rec))
            Result << std::move(rec);
    });
}

bool TAdrFile::FindByCad(int32_t CadNumber, uint16_t DescriptiveNumber, const QString& DNSpecs,
                         TAddressRecArray& Result)
{
    // Cleared before the table is checked, so no failure leaves points of an earlier search in
    // Result.
    Result.clear();
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    // The range values below are read against the key of the active index, so the index has to be
    // chosen first.
    FTable->SetActiveIndex(IndexCadNumber);
    // The range covers the numeric key fields; the specification is
    // matched on the records, since the store orders texts by the Czech
    // collation, where no text sorts after every other.
    const uint16_t high = DescriptiveNumber == 0 ? MaxNumber : DescriptiveNumber;
    // A descriptive number of 0 means any. For cadastre 5 the range then runs from 5,0 to 5,65535,
    // while number 12 narrows it to 5,12 at both ends.
    if (!FTable->RangeApplyF({CadNumber, DescriptiveNumber}, {CadNumber, high}))
        return false;
    // An empty specification accepts every record of the range, including those that have one.
    ReadRange([&](const TAddressRec& R) { return DNSpecs.isEmpty() || SameSpec(R.Number.DNSpecs, DNSpecs); },
              Result);
    // False also means that nothing was found, so the caller cannot tell an empty result from a
    // failure.
    return !Result.isEmpty();
}

bool TAdrFile::FindByStreet(int32_t StreetNumber, uint16_t OrientationNumber, QChar ONSequence,
                            TAddressRecArray& Result)
{
    Result.clear();
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexStreetNumber);
    // As in FindByCad, 0 asks for every number of the street, including records without an
    // orientation number.
    const uint16_t high = OrientationNumber == 0 ? MaxNumber : OrientationNumber;
    if (!FTable->RangeApplyF({StreetNumber, OrientationNumber}, {StreetNumber, high}))
        return false;
    const QString letter = ONSequence.isNull() ? QString() : QString(ONSequence);
    ReadRange(
        [&](const TAddressRec& R) {
            // Without a wanted letter every record passes. With one, records that have no letter
            // are turned down, and a and A count as equal.
            return letter.isEmpty() || (!R.Number.ONSequence.isNull() && SameSpec(QString(R.Number.ONSequence), letter));
        },
        Result);
    return !Result.isEmpty();
}

QString TAdrFile::FindCondition(const QString& CadName, uint16_t DescriptiveNumber, const QString& DNSpecs,
                                const QString& StreetName, uint16_t OrientationNumber, const QString& ONSequence)
{
    // The typed texts are prefixes whose "%" and "_" stay wildcards, as in
    // every filter of the program; only their apostrophes are escaped.
    QStringList parts;
    // Empty texts and zero numbers are no conditions at all and add no part.
    if (!CadName.isEmpty())
        parts << QStringLiteral("(CadName like '") + SqlEscapeStr(CadName) + QStringLiteral("%' ignore case)");
    if (DescriptiveNumber != 0)
        parts << QStringLiteral("(DescriptiveNumber=%1)").arg(DescriptiveNumber);
    if (!DNSpecs.isEmpty())
        parts << QStringLiteral("(DNSpecs like '") + SqlEscapeStr(DNSpecs) + QStringLiteral("%' ignore case)");
    if (!StreetName.isEmpty())
        parts << QStringLiteral("(StreetName like '") + SqlEscapeStr(StreetName) + QStringLiteral("%' ignore case)");
    if (OrientationNumber != 0)
        parts << QStringLiteral("(OrientationNumber=%1)").arg(OrientationNumber);
    // Unlike the names, the letter is compared as a whole and not as a prefix.
    if (!ONSequence.isEmpty())
        parts << QStringLiteral("(ONSequence=") + SqlQuotedStr(ONSequence) + u')';
    // Each part has its own parentheses, so the bare word between them is enough. Cadastre Br with
    // number 12 gives (CadName like 'Br%' ignore case)and(DescriptiveNumber=12). With no criteria
    // the result is empty.
    return parts.join(QStringLiteral("and"));
}

bool TAdrFile::Find(const QString& CadName, uint16_t DescriptiveNumber, const QString& DNSpecs,
                    const QString& StreetName, uint16_t OrientationNumber, const QString& ONSequence,
                    TAddressRecArray& Result)
{
    Result.clear();
    const auto work = Work();
    if (!FTable)
        return false;
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db)
        return false;
    const QString condition =
        FindCondition(CadName, DescriptiveNumber, DNSpecs, StreetName, OrientationNumber, ONSequence);
    QString sql = QStringLiteral("SELECT * FROM ") + SqlQuotedIdent(FTableName);
    // With no criteria the clause is left out and the whole table is returned.
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    const IidaQueryPtr query = db->ExecQuery(FPassword, sql, StatementTimeout);
    if (!query)
        return false;
    // The query's rows carry the table's fields by name.
    TidaRecordBuffer record(query);
    for (bool more = query->First(); more; more = query->Next()) {
        if (!query->RecordRead(record.Data(), false))
            break;
        TAddressRec rec;
        // RecordToRec cannot be used here: it reads a record of FTable by position, while this
        // buffer belongs to the query.
        const auto v = [&](const char* Name) { return query->GetTrueValue(record.Data(), QString::fromLatin1(Name)); };
        rec.ID = v("ID").toInt();
        rec.Coord = TMapCoordI(v("Y").toUInt(), v("X").toUInt());
        rec.Rotation = v("Rotation").toFloat();
        rec.CadNumber = v("CadNumber").toInt();
        rec.CadName = v("CadName").toString();
        rec.StreetNumber = v("StreetNumber").toInt();
        rec.StreetName = v("StreetName").toString();
        rec.Number.DescriptiveNumber = uint16_t(v("DescriptiveNumber").toUInt());
        rec.Number.DNSpecs = v("DNSpecs").toString();
        rec.Number.DNKind = uint8_t(v("DNKind").toUInt());
        rec.Number.OrientationNumber = uint16_t(v("OrientationNumber").toUInt());
        const QString letter = v("ONSequence").toString();
        rec.Number.ONSequence = letter.isEmpty() ? QChar() : letter.at(0);
        Result << rec;
    }
    query->Close();
    // True means that the query ran; unlike in FindByCad and FindByStreet, Result may be empty.
    return true;
}

// Splits a typed address into street, numbers and letter and builds the filter from them. An empty
// result means that the text is not specific enough to search for.
QString TAdrFile::FindTextFilter(const QString& Text)
{
    const QString text = Text.trimmed();
    // Only the last blank separates, so street names may have several words: "Nova cesta 12/5a"
    // gives the street "Nova cesta" and the numbers "12/5a".
    const qsizetype blank = text.lastIndexOf(u' ');
    QString numbers = blank < 0 ? text : text.mid(blank + 1);
    const QString street = blank < 0 ? QString() : text.left(blank).trimmed();
    QString letter;
    // One closing letter from a to z is taken off, so "12/5a" becomes "12/5" and a. Any other
    // ending stays in place, and the number it belongs to then reads as 0.
    if (!numbers.isEmpty() && numbers.back() >= u'a' && numbers.back() <= u'z') {
        letter = numbers.back();
        numbers.chop(1);
    }
    // The first number ends at the first slash and the second begins after the last one, so
    // "1/2/3" is read as 1 and 3. Without a slash the whole text is the first number and the
    // second is 0.
    const qsizetype firstSlash = numbers.indexOf(u'/');
    const qsizetype lastSlash = numbers.lastIndexOf(u'/');
    const int first = NumberOf(firstSlash < 0 ? numbers : numbers.left(firstSlash));
    const int second = lastSlash < 0 ? 0 : NumberOf(numbers.mid(lastSlash + 1));
    // A number is required, and with it either a street or a second number. "12/5" and "Nova 12"
    // are searched; "12" or a street name alone is not.
    if (first == 0 || (street.isEmpty() && second == 0))
        return QString();
    QString filter;
    // The letter belongs to the orientation number. With two numbers the first is the descriptive
    // one; a single number with a letter must be the orientation number, and a single number
    // without a letter may be either.
    if (!letter.isEmpty() && second != 0)
        filter = QStringLiteral("(DescriptiveNumber=%1)and(OrientationNumber=%2)and(ONSequence=%3)")
                     .arg(first)
                     .arg(second)
                     .arg(SqlQuotedStr(letter));
    else if (!letter.isEmpty())
        filter = QStringLiteral("(OrientationNumber=%1)and(ONSequence=%2)").arg(first).arg(SqlQuotedStr(letter));
    else if (second != 0)
        filter = QStringLiteral("(DescriptiveNumber=%1)and(OrientationNumber=%2)").arg(first).arg(second);
    else
        filter = QStringLiteral("((DescriptiveNumber=%1)or(OrientationNumber=%1))").arg(first);
    // The street part is a prefix of the name, whatever the collation.
    if (!street.isEmpty())
        filter = QStringLiteral("(StreetName like '") + SqlEscapeStr(street) + QStringLiteral("%' ignore case)and") +
                 filter;
    return filter;
}

TReadResult TAdrFile::FindText(const QString& Text, int MaxCount, const TAddressReadProc& ReadProc)
{
    // The function given to Work takes back what this search sets on the table, the filter and the
    // active index. It is handed over before the check below and so tests FTable itself.
    const auto work = Work([this] {
        if (FTable) {
            FTable->FilterRemove(FindTextFilterName);
            FTable->ActivatePrimaryIndex();
        }
    });
    if (!FTable)
        return lrError;
    const QString filter = FindTextFilter(Text);
    // A text too vague to search is not an error: the caller gets lrOK and ReadProc is not called.
    if (filter.isEmpty())
        return lrOK;
    if (!FTable->FilterApply(FindTextFilterName, filter))
        return lrError;
    // The points arrive ordered by street name and then orientation number, so MaxCount cuts off
    // the end of that order.
    FTable->SetActiveIndex(IndexStreetName);
    TidaRecordBuffer record(FTable);
    int read = 0;
    // Stops after MaxCount records; with 0 or less none is read.
    for (bool more = FTable->First(); more && read < MaxCount; more = FTable->Next()) {
        if (!FTable->RecordRead(record.Data(), false))
            return lrError;
        ++read;
        // Called for each point as it is read, so a failure later on still leaves the earlier
        // points delivered.
        if (ReadProc)
            ReadProc(RecordToRec(record.Data()));
    }
    return lrOK;
}

// ---------------------------------------------------------------- renames

bool TAdrFile::UpdateName(const QString& Index, const QString& NameField, const QString& NumberField, int32_t Number,
                          const QString& Name)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    // Tested first, so that the update statement is not run when the records with this number
    // already carry the name; that counts as success.
    if (!pointrename::NameDiffers(FTable, Index, Number, NameField, Name))
        return true;
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db)
        return false;
    const IidaQueryPtr query = db->ExecQuery(
        FPassword, pointrename::Statement(FTableName, NameField, NumberField, Number, Name), StatementTimeout);
    // The statement has done its work once it was executed, so the query is only closed and its
    // presence reports success.
    if (query)
        query->Close();
    return query != nullptr;
}

bool TAdrFile::UpdateCadasterName(int32_t CadNumber, const QString& CadName)
{
    // The index must be one that begins with the number field, as NameDiffers looks the number up
    // through it.
    return UpdateName(IndexCadNumber, QStringLiteral("CadName"), QStringLiteral("CadNumber"), CadNumber, CadName);
}

bool TAdrFile::UpdateStreetName(int32_t StreetNumber, const QString& StreetName)
{
    return UpdateName(IndexStreetNumber, QStringLiteral("StreetName"), QStringLiteral("StreetNumber"), StreetNumber,
                      StreetName);
}

// ---------------------------------------------------------------- value hook

void TAdrFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    if (!FTable)
        return;
    // Lowered once, because the names are compared with lower-case literals and field names may
    // come in any case.
    const QString name = FieldName.toLower();
    if (name == QLatin1StringView("dnkind")) {
        // Value comes in as the stored number of the kind and goes out as its word; a number
        // outside the list becomes an empty text.
        Value = DNKindWord(Value.toInt());
    } else {
        // Every other field name is passed on together with the positions of the coordinate
        // fields, so a change of the X or Y position in TAdrField reaches this call too.
        streetnet::PositionValue(*FTable, Rec, afX, afY, name, Value);
    }
}
