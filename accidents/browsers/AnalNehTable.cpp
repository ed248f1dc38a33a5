/*
 * Fills the analysis table of accidents: each row is the accident's own stored values followed by
 * values looked up from the road network, the pedestrians, the vehicles and the persons in them.
 * FillRows drives the run. ReadNet and ReadDetails first load the lookup tables into the maps
 * FUseky, FUzly and FDetails, then every accident passes through AddAnalValues, which only reads
 * those maps, and goes to a TAnalRows writer. The maps and FYear serve one run, and the maps are
 * emptied when it ends. Values are matched to columns by position, so their order and number are
 * fixed.
 */
#include "accidents/browsers/AnalNehTable.h"

#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaStoredRow.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

const QString cAnalNehFillCaption = QStringLiteral("Naplnění tabulky pro analýzu darad");

namespace {

// The fault codes of a driver, and of a pedestrian.
constexpr int16_t cZavineniRidic = 1;
constexpr int16_t cZavineniRidicNemotor = 2;
constexpr int16_t cZavineniChodec = 3;
// The accident kind "vehicle and pedestrian".
constexpr int16_t cDruhNehodyChodec = 4;

// Stored values per pedestrian, per vehicle before its persons, per person.
constexpr int cChodecValues = 6;
constexpr int cVozidloValues = 3;
// These counts must equal what AddAnalValues writes for a filled slot; otherwise an empty slot
// would shift every column after it.
constexpr int cOsobaValues = 6;

void AddNulls(TidaAddRow& Values, int Count)
{
    // Resizing appends default values, the same empty fields that nullptr gives in TAddValues.
    // Count must not be negative, since it is turned into a size.
    Values.resize(Values.size() + size_t(Count));
}

// The row's values by their kind: integers and texts without a variant.
struct TAddValues
{
    // A reference to the caller's row, so direct calls of AddNulls on that row may be mixed with
    // << and the order is kept.
    TidaAddRow& Row;

    // Enums do not match this overload, and an unscoped one would slide into the double overload;
    // that is why callers cast them to uint first.
    template <class T>
        requires std::is_integral_v<T>
    TAddValues& operator<<(T V)
    {
        Row.push_back(TidaAddValue::Int(qint64(V)));
        return *this;
    }
    TAddValues& operator<<(const QString& V)
    {
        Row.push_back(TidaAddValue::Text(V));
        return *this;
    }
    TAddValues& operator<<(double V)
    {
        Row.push_back(TidaAddValue::Of(V));
        return *this;
    }
    // No value: the field stays empty.
    TAddValues& operator<<(std::nullptr_t)
    {
        Row.emplace_back();
        return *this;
    }
};

// Every row of a table read into Rows as records of type TRec; false when the
// table cannot be read whole.
template <class TRec>
bool ReadAll(IidaFile& File, const std::function<void(TRec&&)>& Each)
{
    const IidaDataSourcePtr source = File.GetDataSource();
    if (!source)
        return false;
    // The field list is fetched once for the whole table and then serves to decode every record.
    const TidaFields fields = source->GetFieldList();
    return File.ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
               TRec rec;
               rec.SetValues(ReadRowValues(fields, Rec));
               Each(std::move(rec));
           }) == lrOK;
}

} // namespace

QString AnalNehTableName(const QString& GrfTable)
{
    return QStringLiteral("_ANAL_") + GrfTable + cNehPolSuffix;
}

// The main cause decides first and the accident kind only when no cause range matches: cause 250
// with kind 4 is pnRYCHLOST, while cause 406 with kind 4 is pnCHODEC. The 400s are split between
// two results, so 409 gives pnPREDNOST but 411 gives pnPREDJIZDENI.
tPricinaNeh PricinaNehody(int16_t HlavniPriciny, int16_t DruhNehody)
{
    const int p = HlavniPriciny;
    if (p >= 200 && p <= 299)
        return pnRYCHLOST;
    if ((p >= 300 && p <= 399) || p == 411 || p == 413)
        return pnPREDJIZDENI;
    if ((p >= 401 && p <= 405) || p == 409)
        return pnPREDNOST;
    if (p == 503)
        return pnVZDALENOST;
    if (DruhNehody == cDruhNehodyChodec)
        return pnCHODEC;
    return pnNONE;
}

tUcastnik UcastnikVozidla(int16_t DruhVozidla)
{
    switch (DruhVozidla) {
    case 0: case 1: case 2: return ucMOTOCYKLO;
    case 3: case 4: return ucOSOBNI;
    case 5: case 6: case 7: return ucNAKL;
    case 8: return ucAUTOBUS;
    case 9: case 12: return ucTRAKTOR;
    case 10: return ucTRAMVAJ;
    case 11: return ucTROLEJBUS;
    case 13: return ucCYKLO;
    case 14: case 15: case 17: case 18: return ucOSTATNI;
    case 16: return ucVLAK;
    // A code outside 0 to 18 is no known participant.
    default: return ucNONE;
    }
}

TAnalNehTable::TAnalNehTable(const TAnalPlace& Place) : TAnalTable(Place) {}

QString TAnalNehTable::Name() const
{
    return AnalNehTableName(FPlace.GrfTable);
}

TWizardFields TAnalNehTable::Wizards() const
{
    return tNehodaPolDef::AnalWizards();
}

QStringList TAnalNehTable::Required() const
{
    return {FPlace.GrfTable + cUsekSuffix, FPlace.GrfTable + cNehPolSuffix};
}

QStringList TAnalNehTable::Sources() const
{
    // Every table a row reads from: a write to any of them may change rows.
    const QString& t = FPlace.GrfTable;
    return {t + cUsekSuffix, t + cNehPolSuffix, t + cUzelSuffix, t + cNehChodSuffix, t + cNehVozSuffix,
            t + cNehNaslSuffix};
}

IDbFilePtr TAnalNehTable::OpenAnal(QString& Error)
{
    TIdaError error;
    // Takes the same field, index and wizard definitions that describe the analysis rows. On
    // failure the result is null and Error names the table along with the reason.
    IDbFilePtr anal = TDaradDbFile::Open(FPlace.Database, FPlace.GrfTable, Name(), FPlace.Password,
                                         tNehodaPolDef::AnalFields(), tNehodaPolDef::AnalIndices(),
                                         tNehodaPolDef::AnalWizards(), cNehodaPolAnalVersion,
                                         cAnalNehodaPolRecordSize, true, error);
    if (!anal)
        Error = QStringLiteral("Chyba otevření tabulky: ") + Name() + QStringLiteral(" - ") + IdaErrorToStr(error);
    return anal;
}

// Loads sections by the key of their two nodes and nodes by their own number. The guards close
// each table on every way out, also when the second one fails to open.
bool TAnalNehTable::ReadNet(QString& Error)
{
    TIdaError error;
    const IDbFilePtr useky = TDaradDbFile::Open(FPlace.Database, FPlace.GrfTable, FPlace.GrfTable + cUsekSuffix,
                                                FPlace.Password, tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(),
                                                tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize, false, error);
    if (!useky) {
        Error = IdaErrorToStr(error);
        return false;
    }
    const auto closeUseky = qScopeGuard([&] { useky->Close(); });
    const IDbFilePtr uzly = TDaradDbFile::Open(FPlace.Database, FPlace.GrfTable, FPlace.GrfTable + cUzelSuffix,
                                               FPlace.Password, tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
                                               tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize, false, error);
    if (!uzly) {
        Error = IdaErrorToStr(error);
        return false;
    }
    const auto closeUzly = qScopeGuard([&] { uzly->Close(); });
    const bool read =
        ReadAll<TUsekRec>(*useky,
                          [&](TUsekRec&& s) {
                              const quint64 key = Key(s.Red1, s.Red2);
                              // The first record of a key wins; a later duplicate is ignored.
                              if (!FUseky.contains(key))
                                  FUseky.insert(key, TUsekAnal{s.Ulice, s.Zacatek, s.Konec, s.Length,
                                                               s.IntenzitaCelkem()});
                          }) &&
        ReadAll<TUzelRec>(*uzly, [&](TUzelRec&& n) {
            // A node borrows the section's structure: its two names take the places of the start
            // and the end. The empty street and zero length are fillers, as AddAnalValues writes
            // nulls for them.
            if (!FUzly.contains(n.Red))
                FUzly.insert(n.Red, TUsekAnal{QString(), n.NameCr1, n.NameCr2, 0, n.IntenzitaCelkem()});
        });
    // A failed read of the sections skips the nodes, so the section table's message is preferred
    // and the node table's is used only when the first is empty.
    if (!read)
        Error = useky->GetLastErrorStr().isEmpty() ? uzly->GetLastErrorStr() : useky->GetLastErrorStr();
    return read;
}

// Groups pedestrians, vehicles and persons by accident number, each list in the order of reading.
// That order counts later: AddAnalValues fills its slots from the front and treats the first
// pedestrian and first person specially. FNehTbl must be open, which FillRows checks before the
// call.
bool TAnalNehTable::ReadDetails(QString& Error)
{
    const IidaManagerPtr ida = Map->GetIda();
    const IidaSessionPtr session = ida->GetSession(ida->GetDefaultSession());
    FDetails.reserve(FNehTbl->RecordCount());
    for (const tSouboryPol kind : {spChodci, spVozidla, spNasledky}) {
        TIdaError error;
        const INehodaPolPtr table = TNehodaPol::Open(session, FPlace.Database, FPlace.GrfTable, kind, false, error);
        if (!table) {
            Error = IdaErrorToStr(error);
            return false;
        }
        const auto close = qScopeGuard([&] { table->Close(); });
        // The rows of an accident come one after another (the table in its
        // key's order): its details are found once for them.
        QString lastId;
        TDetails* last = nullptr;
        const auto detailsOf = [&](const QString& Id) -> TDetails& {
            // The pointer is renewed whenever the number changes, which is also the only time the
            // map can grow, so an insertion never leaves it pointing at a moved entry. Rows out of
            // order would still be grouped correctly, just with more lookups.
            if (!last || Id != lastId) {
                last = &FDetails[NehodaId(Id)];
                lastId = Id;
            }
            return *last;
        };
        // Only the columns a row of the analysis takes, with the keys.
        bool read = false;
        switch (kind) {
        case spChodci:
            read = ReadDetailRecords<TChodciNeh>(
                *table, {QStringLiteral("Id"), QStringLiteral("KategorieChod"), QStringLiteral("PohlaviChod"),
                         QStringLiteral("RokNarozeniChod"), QStringLiteral("NasledkyChod")},
                [&](TChodciNeh&& r) {
                    detailsOf(r.Id).Chodci.push_back(
                        {r.KategorieChod, r.Osoba.Pohlavi, r.Osoba.RokNarozeni, r.Osoba.Nasledky});
                });
            break;
        case spVozidla:
            read = ReadDetailRecords<TVozidloNeh>(
                *table, {QStringLiteral("Id"), QStringLiteral("Id_Vozidla"), QStringLiteral("DruhVozidla"),
                         QStringLiteral("SkodaNaVozidle")},
                [&](TVozidloNeh&& r) {
                    detailsOf(r.Id).Vozidla.push_back(
                        {r.ID_Vozidla, r.DataVozidlo.DruhVozidla, r.DataVozidlo.SkodaNaVozidle});
                });
            break;
        case spNasledky:
            read = ReadDetailRecords<TNasledkyNeh>(
                *table, {QStringLiteral("Id"), QStringLiteral("Id_Vozidla"), QStringLiteral("OznacOsoby"),
                         QStringLiteral("PohlaviOsoby"), QStringLiteral("RokNarozeniOsoby"),
                         QStringLiteral("NasledkyOsoby")},
                [&](TNasledkyNeh&& r) {
                    detailsOf(r.Id).Nasledky.push_back(
                        {r.ID_Vozidla, r.OznacOsoby, r.Osoba.Pohlavi, r.Osoba.RokNarozeni, r.Osoba.Nasledky});
                });
            break;
        }
        if (!read) {
            Error = table->GetLastErrorStr();
            return false;
        }
    }
    return true;
}

// With FYear 2024, birth year 1980 gives 44, 1750 gives 274 cut to 255, and 2030 gives 0. An
// unknown year, stored as 0, gives 0 as well.
uint8_t TAnalNehTable::Age(uint16_t RokNarozeni) const
{
    // A birth year after the current one is no age; one too old for the
    // column is the column's highest.
    return RokNarozeni == 0 ? 0 : uint8_t(std::clamp(FYear - int(RokNarozeni), 0, 255));
}

// Appends the same number of values whichever branches run: five for the place, one for the cause,
// four for the time, six per pedestrian slot, and per vehicle slot three plus six for each person
// slot. Row already holds the accident's own values on entry, so these land in the columns behind
// them.
bool TAnalNehTable::AddAnalValues(const TNehodaPolRec& N, TidaAddRow& Row) const
{
    TAddValues Values{Row};
    // The section of both nodes, or the node of the one given.
    if (N.Red1 != 0 && N.Red2 != 0) {
        // A pair missing from the map yields a default TUsekAnal, so the place columns then hold
        // that structure's defaults instead of nulls.
        const TUsekAnal s = FUseky.value(Key(N.Red1, N.Red2));
        Values << s.Ulice << s.Zacatek << s.Konec << s.Delka << s.Intenzita;
    } else if (N.Red1 != 0 || N.Red2 != 0) {
        const TUsekAnal n = FUzly.value(N.Red1 != 0 ? N.Red1 : N.Red2);
        Values << nullptr << n.Zacatek << n.Konec << nullptr << n.Intenzita;
    } else {
        AddNulls(Row, 5);
    }
    Values << uint(PricinaNehody(N.HlavniPriciny, N.DruhNehody));
    // The whole part is the day and the fraction the time of day: 45000.75 splits into 45000 and
    // 0.75. Zero means no time is known and leaves all four fields empty.
    if (N.Cas > 0) {
        const double date = std::trunc(N.Cas);
        Values << date << N.Cas - date << uint(DayOfTheWeek(date)) << uint(MonthOf(date));
    } else {
        AddNulls(Row, 4);
    }
    // Stands in for an accident without any details, so the loops below need no separate case and
    // simply fill empty slots.
    static const TDetails none;
    const auto found = FDetails.constFind(NehodaId(N.Id));
    const TDetails& d = found == FDetails.cend() ? none : *found;
    for (size_t k = 0; k < size_t(cSpojChodci); ++k) {
        if (k >= d.Chodci.size()) {
            AddNulls(Row, cChodecValues);
            continue;
        }
        const TChodec& c = d.Chodci[k];
        // Only the first pedestrian can be marked as the one at fault; the others count as injured
        // parties even when the fault lies with a pedestrian.
        const tStavOsoby stav = N.Zavineni == cZavineniChodec && k == 0 ? soVINIKCHOD : soPOSKOZENY;
        Values << int(c.KategorieChod) << int(c.Pohlavi) << uint(Age(c.RokNarozeni)) << uint(c.RokNarozeni)
               << int(c.Nasledky) << uint(stav);
    }
    // Without a single pedestrian or person in the accident, no vehicle gets a participant kind. A
    // car of kind 3 then shows ucNONE, but one recorded pedestrian is enough to make it ucOSOBNI,
    // even if the car itself has no persons.
    const bool participants = !d.Chodci.empty() || !d.Nasledky.empty();
    for (size_t k = 0; k < size_t(cSpojVozidla); ++k) {
        if (k >= d.Vozidla.size()) {
            // An empty slot is no participant; a null would read as 0, the
            // pedestrian.
            AddNulls(Row, cVozidloValues - 1);
            Values << uint(ucNONE);
            AddNulls(Row, cAnalOsobyVozidla * cOsobaValues);
            continue;
        }
        const TVozidlo& v = d.Vozidla[k];
        // The import keeps a vehicle's damage in Kč (the police's hundreds
        // times a hundred), as the accident lists and the joined list show
        // it: the analysis shows the same, multiplied once more it read a
        // hundred times the damage.
        Values << int(v.DruhVozidla) << int32_t(v.SkodaNaVozidle)
               << uint(participants ? UcastnikVozidla(v.DruhVozidla) : ucNONE);
        int m = 0;
        for (const TOsoba& o : d.Nasledky) {
            // Persons beyond the slots are left out; m counts the ones written for this vehicle,
            // not those looked at.
            if (m == cAnalOsobyVozidla)
                break;
            if (o.ID_Vozidla != v.ID_Vozidla)
                continue;
            // The driver at fault is the first person written for vehicle 1, and only if that
            // person's mark is 1. Vehicle 2 never carries this state, whatever the fault code
            // says.
            const bool ridic = (N.Zavineni == cZavineniRidic || N.Zavineni == cZavineniRidicNemotor) && m == 0 &&
                               o.ID_Vozidla == 1 && o.OznacOsoby == 1;
            Values << int(o.OznacOsoby) << int(o.Pohlavi) << uint(o.RokNarozeni) << int(o.Nasledky)
                   << uint(Age(o.RokNarozeni)) << uint(ridic ? soVINIKRID : soPOSKOZENY);
            ++m;
        }
        // Fills up the unused person slots: with one person written, six nulls follow for each
        // remaining slot, and with all slots taken none do.
        AddNulls(Row, (cAnalOsobyVozidla - m) * cOsobaValues);
    }
    return true;
}

// The order of the steps matters: ReadDetails uses FNehTbl, so the check comes before it, and the
// maps and FYear must be ready before the first row is built.
bool TAnalNehTable::FillRows(IDbFile& Anal, QString& Error)
{
    // Empties the maps on every return, so a failed run leaves nothing behind for the next one to
    // mix in.
    const auto forget = qScopeGuard([&] {
        FUseky.clear();
        FUzly.clear();
        FDetails.clear();
    });
    if (!ReadNet(Error))
        return false;
    if (!FNehTbl) {
        Error = QStringLiteral("Chyba otevření tabulky: ") + FPlace.GrfTable + cNehPolSuffix;
        return false;
    }
    if (!ReadDetails(Error))
        return false;
    FYear = YearOf(Now());
    const IidaDataSourcePtr source = FNehTbl->GetDataSource();
    const TidaFields fields = source->GetFieldList();
    TAnalRows rows(Anal);
    // The row's values, the accident's own and the widening, in one list.
    const qsizetype width = Anal.GetDataSource()->GetFieldList().size();
    const int count = FNehTbl->RecordCount();
    int done = 0;
    // The members that the analysis values read, taken from their places
    // among the row's values as SetValues takes them: the rest of the
    // accident is never converted.
    enum { mRed1, mRed2, mId, mCas, mZavineni, mDruhNehody, mHlavniPriciny, mCount };
    static const char* const names[mCount] = {"Red1",     "Red2",       "Id",           "Cas",
                                              "Zavineni", "DruhNehody", "HlavniPriciny"};
    std::array<qsizetype, mCount> at;
    // -1 marks a column not found. A single one left makes the code below fall back to converting
    // the whole accident.
    at.fill(-1);
    qsizetype stored = 0;
    for (const TidaField& f : fields) {
        // Only data fields have a place among the stored values, so the others must not advance
        // the counter. With Id, a field of another mode and Red1 in that order, Id gets place 0
        // and Red1 place 1.
        if (f.Mode != fmData)
            continue;
        for (int m = 0; m < mCount; ++m)
            if (f.Name.compare(QLatin1StringView(names[m]), Qt::CaseInsensitive) == 0)
                at[size_t(m)] = stored;
        ++stored;
    }
    const bool placed = std::all_of(at.cbegin(), at.cend(), [](qsizetype P) { return P >= 0; });
    const auto accident = [&](const TidaAddRow& Values) {
        TNehodaPolRec n;
        // The slow way: SetValues gets the complete list and finds the members itself.
        if (!placed) {
            QVariantList values;
            values.reserve(qsizetype(Values.size()));
            for (const TidaAddValue& v : Values)
                values << v.ToVariant();
            n.SetValues(values);
            return n;
        }
        static const TidaAddValue none;
        const auto value = [&](int M) -> const TidaAddValue& {
            const size_t p = size_t(at[size_t(M)]);
            // A row shorter than expected reads as an empty value rather than past its end.
            return p < Values.size() ? Values[p] : none;
        };
        // An integer as SetValues takes its variant, without one.
        const auto number = [&](int M) {
            const TidaAddValue& v = value(M);
            const qint64* i = v.IfInt();
            return i ? int(*i) : v.ToVariant().toInt();
        };
        n.Red1 = number(mRed1);
        n.Red2 = number(mRed2);
        n.Id = NehodaId(value(mId).ToVariant().toString());
        n.Cas = value(mCas).ToVariant().toDouble();
        n.Zavineni = int16_t(number(mZavineni));
        n.DruhNehody = int16_t(number(mDruhNehody));
        n.HlavniPriciny = int16_t(number(mHlavniPriciny));
        return n;
    };
    const auto add = [&](TidaAddRow&& Values) {
        Values.reserve(size_t(width));
        // The accident is taken out of the values before they are widened and moved away. It keeps
        // its own Id, which is still needed for the writer or the refusal.
        const TNehodaPolRec n = accident(Values);
        if (AddAnalValues(n, Values))
            rows.Add(std::move(Values), n.Id);
        else
            TAnalRows::Refused(n.Id);
        // The last block goes while the progress still lists the refusals.
        if (++done == count)
            rows.Flush();
    };
    TReadResult read = lrOK;
    bool readStored = false;
    // The accidents as the store holds them, where it hands them so: the
    // same values without a record buffer, each block's rows written after
    // the store has read it.
    auto* file = dynamic_cast<TIdaFile*>(FNehTbl.get());
    // The direct way needs both a TIdaFile behind the interface and fields whose stored form can
    // be decoded; if either is missing, readStored stays false.
    if (file && StoredRowValuesReadable(source->GetFieldsInfo())) {
        const TidaFieldsInfo& info = source->GetFieldsInfo();
        std::vector<TidaAddRow> block;
        read = file->ReadRecordsStored(
            pmProgress, cAnalNehFillCaption, rdForward,
            [&](const IidaStoredRow& Row) {
                // Room for the widening too: the row grows once.
                TidaAddRow& values = block.emplace_back();
                values.reserve(size_t(width));
                AppendStoredRowValues(info, Row, values);
            },
            readStored,
            [&] {
                // Rows are only collected while the store reads and are widened and written here,
                // between blocks. Clearing the block afterwards keeps it from being written twice.
                for (TidaAddRow& values : block)
                    add(std::move(values));
                block.clear();
            });
    }
    // Decides by the flag and not by the result, so the ordinary read runs exactly when the store
    // did not hand over its rows, and its result replaces the earlier one.
    if (!readStored)
        read = FNehTbl->ReadRecords(pmProgress, cAnalNehFillCaption, QString(), true, rdForward, [&](void* Rec) {
            TidaAddRow values;
            for (const QVariant& v : ReadRowValues(fields, Rec))
                values.push_back(TidaAddValue::Of(v));
            add(std::move(values));
        });
    // An abort returns false without setting Error, unlike a failed read, which brings the table's
    // message.
    if (read == lrAbort)
        return false;
    if (read != lrOK) {
        Error = FNehTbl->GetLastErrorStr();
        return false;
    }
    // Writes what is still waiting if the number of rows read never met the count taken at the
    // start.
    rows.Flush();
    return true;
}
