/*
 * Carries the rows of the reduced network between three forms: typed records, flat lists of
 * values, and row buffers or stored rows. Values and SetValues of a record are mirror images that
 * rely on position alone, so each pair must keep the same order as the table's stored fields. The
 * functions at the end turn such lists into buffers and back, guided by the field definitions, and
 * pass over each field whose mode is not fmData. The analysis records reuse the plain record and
 * the sums as two consecutive slices of one list.
 */
#include "accidents/data/RedNetRecords.h"

#include "accidents/data/RowValues.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaStoredRow.h"

namespace {

using namespace rowvalues;

// R is shared with the caller and moves on by one value per count, so the caller's next read
// starts right behind the block.
void ReadIntensity(TValueReader& R, TIntenzitaRec& I)
{
    for (int32_t& v : I.Values)
        v = R.Int();
}

void AddIntensity(QVariantList& V, const TIntenzitaRec& I)
{
    for (int32_t v : I.Values)
        V << v;
}

} // namespace

int32_t TIntenzitaRec::Intenzita() const
{
    // Added in 64 bits, since two large counts could overflow 32 before SaturatedInt32 narrows the
    // sum. 1200 and 300 give 1500; a sum of 0 falls back to the count at iVoz.
    const qint64 counted = qint64(Values[iOsobni]) + Values[iPomala];
    return counted == 0 ? Values[iVoz] : SaturatedInt32(counted);
}

QVariantList TUzelRec::Values() const
{
    // The same sequence as the stored fields of tUzelDef::UzelFieldDef; a value out of place would
    // end up in its neighbour's field.
    QVariantList v;
    AddIdt(v, Idt);
    v << District << Cadaster << Red << CrossingNumber << NameCr1 << NameCr2;
    AddIntensity(v, Intenzit);
    v << Comment;
    AddHistory(v, History);
    return v;
}

bool TUzelRec::SetValues(const QVariantList& V)
{
    // The reader hands out the values in turn, so the statements below must keep the order of
    // Values. Completeness is asked only at the end, when the members are already assigned: after
    // a false return the record must not be taken as unchanged.
    TValueReader r(V);
    r.Idt(Idt);
    District = r.Int();
    Cadaster = r.Int();
    Red = r.Int();
    CrossingNumber = r.Int();
    NameCr1 = r.Text();
    NameCr2 = r.Text();
    ReadIntensity(r, Intenzit);
    Comment = r.Text();
    r.History(History);
    return r.Complete();
}

QVariantList TUsekRec::Values() const
{
    QVariantList v;
    AddIdt(v, Idt);
    v << Red1 << Red2 << Length << Ulice << Zacatek << Konec;
    // Tam fills the fields with suffix "1", Zpet those with "2".
    AddIntensity(v, Tam);
    AddIntensity(v, Zpet);
    v << Comment;
    AddHistory(v, History);
    return v;
}

bool TUsekRec::SetValues(const QVariantList& V)
{
    TValueReader r(V);
    r.Idt(Idt);
    Red1 = r.Int();
    Red2 = r.Int();
    Length = r.Int();
    Ulice = r.Text();
    Zacatek = r.Text();
    Konec = r.Text();
    ReadIntensity(r, Tam);
    ReadIntensity(r, Zpet);
    Comment = r.Text();
    r.History(History);
    return r.Complete();
}

QVariantList TUzelLokRec::Values() const
{
    QVariantList v;
    AddIdt(v, Idt);
    v << Red << Comment;
    AddHistory(v, History);
    return v;
}

bool TUzelLokRec::SetValues(const QVariantList& V)
{
    TValueReader r(V);
    r.Idt(Idt);
    Red = r.Int();
    Comment = r.Text();
    r.History(History);
    return r.Complete();
}

QVariantList TUsekLokRec::Values() const
{
    QVariantList v;
    AddIdt(v, Idt);
    v << Red1 << Red2 << Comment;
    AddHistory(v, History);
    return v;
}

bool TUsekLokRec::SetValues(const QVariantList& V)
{
    TValueReader r(V);
    r.Idt(Idt);
    Red1 = r.Int();
    Red2 = r.Int();
    Comment = r.Text();
    r.History(History);
    return r.Complete();
}

QVariantList TSumNehRec::Values() const
{
    // Thirty values, with the doubles in places 7, 8 and 10; AnalFields declares its types in the
    // same pattern.
    return {PocetDarad,    SZ,         TZ,        LZ,          CelkovaSkoda,    Intenzita,      UjeteVozkm,
            RelNeh,        IZ,         Darad100m, Krizovatka,  VozidloChodec,   Mokro,          Rizeni,
            SSZVypnuto,    TramMHD,    BusMHD,    ZasMHD,      ZavinenoChodcem, Rychlost,       Prednost,
            Prednost2,     Predjizdeni, ZpusobJizdy, DopravniZnaceni, OdboceniVlevo, TramvajVlevo,
            NedodrzeniVzdalenosti, NevRiz, Stuj};
}

bool TSumNehRec::SetValues(const QVariantList& V)
{
    TValueReader r(V);
    // The pointers list the members in reading order. The integers are split into two loops
    // because the doubles lie between them.
    for (int32_t* i : {&PocetDarad, &SZ, &TZ, &LZ, &CelkovaSkoda, &Intenzita})
        *i = r.Int();
    UjeteVozkm = r.Double();
    RelNeh = r.Double();
    IZ = r.Int();
    Darad100m = r.Double();
    for (int32_t* i : {&Krizovatka, &VozidloChodec, &Mokro, &Rizeni, &SSZVypnuto, &TramMHD, &BusMHD, &ZasMHD,
                       &ZavinenoChodcem, &Rychlost, &Prednost, &Prednost2, &Predjizdeni, &ZpusobJizdy,
                       &DopravniZnaceni, &OdboceniVlevo, &TramvajVlevo, &NedodrzeniVzdalenosti, &NevRiz, &Stuj})
        *i = r.Int();
    return r.Complete();
}

namespace {

// The analysis row: the plain row's values, the sums, the two counts.
template <class TPlain>
QVariantList AnalValues(const TPlain& Plain, const TSumNehRec& Sums, uint16_t Cyklo, uint16_t Nemotor)
{
    // The list overload of << appends the thirty sums one by one, not as a single nested value.
    // The casts make the counts unsigned in the variant; a uint16_t would be promoted to int.
    return Plain.Values() << Sums.Values() << uint32_t(Cyklo) << uint32_t(Nemotor);
}

template <class TPlain>
bool SetAnalValues(const QVariantList& V, TPlain& Plain, TSumNehRec& Sums, uint16_t& Cyklo, uint16_t& Nemotor)
{
    // The slice lengths are measured on default records, so they follow any change to Values. With
    // P plain values the sums start at P, Cyklo is at P + 30 and Nemotor at P + 31.
    const qsizetype plain = TPlain().Values().size();
    const qsizetype sums = TSumNehRec().Values().size();
    // Tested before any indexing, which must stay inside the list; a list too short leaves the
    // record untouched, and surplus values are ignored.
    if (V.size() < plain + sums + 2)
        return false;
    Cyklo = uint16_t(V[plain + sums].toUInt());
    Nemotor = uint16_t(V[plain + sums + 1].toUInt());
    return Plain.SetValues(V.mid(0, plain)) && Sums.SetValues(V.mid(plain, sums));
}

} // namespace

QVariantList TUzelAnalRec::Values() const
{
    return AnalValues(Uzel, Nehody, Cyklo, Nemotor);
}

bool TUzelAnalRec::SetValues(const QVariantList& V)
{
    return SetAnalValues(V, Uzel, Nehody, Cyklo, Nemotor);
}

QVariantList TUsekAnalRec::Values() const
{
    return AnalValues(Usek, Nehody, Cyklo, Nemotor);
}

bool TUsekAnalRec::SetValues(const QVariantList& V)
{
    return SetAnalValues(V, Usek, Nehody, Cyklo, Nemotor);
}

QVariantList ReadRowValues(const TidaFields& Fields, const void* Buffer)
{
    QVariantList v;
    const auto* place = static_cast<const char*>(Buffer);
    for (const TidaField& f : Fields) {
        // Such a field takes no room in the buffer, so the place must not advance: four stored
        // 32-bit fields lie at 0, 4, 8 and 12 whatever stands between them in the list.
        if (f.Mode != fmData)
            continue;
        v << GetIdaFieldValue(f, place);
        place += IdaFieldSize(f);
    }
    return v;
}

bool StoredRowValuesReadable(const TidaFieldsInfo& Fields)
{
    // Fields that are not stored cannot make the answer false, and neither can an empty list.
    return std::all_of(Fields.cbegin(), Fields.cend(), [](const TidaFieldInfo& F) {
        return F.Def.Mode != fmData || IdaStoredFieldReadable(F);
    });
}

bool ReadStoredRowValues(const TidaFieldsInfo& Fields, const IidaStoredRow& Row, QVariantList& Values)
{
    // Cleared before the test, so a false return leaves an empty list, never values of an earlier
    // row or half of this one.
    Values.clear();
    if (!StoredRowValuesReadable(Fields))
        return false;
    for (const TidaFieldInfo& f : Fields)
        if (f.Def.Mode == fmData)
            Values << IdaStoredFieldValue(f, Row);
    return true;
}

void AppendStoredRowValues(const TidaFieldsInfo& Fields, const IidaStoredRow& Row, TidaAddRow& Values)
{
    // Adds behind whatever Values already holds and does not ask StoredRowValuesReadable; that
    // test is up to the caller.
    for (const TidaFieldInfo& f : Fields) {
        if (f.Def.Mode != fmData)
            continue;
        int n = 0;
        switch (f.Def.DataType) {
        case idaByte:
        case idaWord16:
        case idaInt8:
        case idaInt16:
        case idaInt32:
            // Small integers go over directly, without a QVariant in between. The continue belongs
            // to the for loop, so the general push below is skipped; when no integer is obtained,
            // the field takes that general way.
            if (IdaStoredFieldInt(f, Row, n)) {
                Values.push_back(TidaAddValue::Int(n));
                continue;
            }
            break;
        default:
            break;
        }
        Values.push_back(TidaAddValue::Of(IdaStoredFieldValue(f, Row)));
    }
}

bool WriteRowValues(const TidaFields& Fields, const QVariantList& Values, void* Buffer)
{
    // The stored fields are counted before anything is written, so a list of the wrong length
    // leaves the buffer as it was.
    qsizetype stored = 0;
    for (const TidaField& f : Fields)
        stored += f.Mode == fmData ? 1 : 0;
    if (stored != Values.size())
        return false;
    auto* place = static_cast<char*>(Buffer);
    qsizetype i = 0;
    for (const TidaField& f : Fields) {
        if (f.Mode != fmData)
            continue;
        NullIdaField(f, place);
        // The index advances with stored fields only, in step with the place in the buffer.
        SetIdaFieldValue(f, place, Values[i++]);
        place += IdaFieldSize(f);
    }
    return true;
}
