/*
 * Describes the table of traffic signs and turns its rows into TCisZnacekRec and back. FieldDef
 * fixes the column order that Values and SetValues follow by position, so the three change
 * together. A listing runs in sequence: CisZnacekOpen gives the table, CisZnacekSetLevel picks the
 * index and range, and CisZnacekRead walks the rows that pass the text filters. CisZnacekReread
 * fetches one sign again and builds its key to suit the index that is active at that moment.
 */
#include "accidents/data/CisZnacek.h"

#include "accidents/data/RedNetRecords.h"
#include "accidents/data/RowValues.h"
#include "accidents/data/TableDefParts.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaTypes.h"
#include "platform/engine/SqlLiterals.h"

const QString cCisZnacekTable = QStringLiteral("CiselnikZnacek");
const QString cCisZnacekActiveFilter = QStringLiteral("Active");

namespace {

using namespace tabdef;

const QString cIndexOznaceni = QStringLiteral("Oznaceni");
// The two idaUniText columns of FieldDef, which CisZnacekRead loads by name in a step of its own.
// A column renamed there must be renamed here too.
const QStringList cListedTexts = {QStringLiteral("Popis"), QStringLiteral("VlozeneZnacky")};

} // namespace

TidaFields tCisZnacekDef::FieldDef()
{
    return {F("Level", idaWord16, "Vrstva"),
            F("Kind", idaByte, "Druh"),
            F("Active", idaBoolean, "Aktivní"),
            F("Oznaceni", idaUniString, "Označení značky", "", 30),
            F("Popiska", idaUniString, "Označení značky v popisce", "", 15),
            F("Popis", idaUniText, "Popis značky dle vyhlášky"),
            F("VlozeneZnacky", idaUniText, "Vložené značky"),
            F("DefLink", idaUniString, "Knihovna", "", 15),
            F("DefNumber", idaInt32, "Definice 1"),
            F("DefNumber2", idaInt32, "Definice 2"),
            F("DAT_ZAL", idaDateTime, "Datum založení"),
            F("UZIV_ZAL", idaWord32, "Založil"),
            F("DAT_ZMENA", idaDateTime, "Datum aktualizace"),
            F("UZIV_ZMENA", idaWord32, "Aktualizoval"),
            F("Data", idaBlob, "Popis objektu")};
}

TidaIndices tCisZnacekDef::IndexDef()
{
    // "Ozn" and "Oznaceni" hold the same two columns in opposite order. With the level first, one
    // level is a single run of rows that a range can cut out. CisZnacekReread repeats both orders
    // in its keys, so a change here must be carried over there.
    return {I("Ozn", "Oznaceni;Level", "Označení", true, false, true),
            I("Oznaceni", "Level;Oznaceni", "Označení", true),
            I("DefNumber", "DefLink;DefNumber", "Definice")};
}

TWizardFields tCisZnacekDef::WizardDef()
{
    // The names and their order are those of FieldDef. Data is the one column marked wvNever.
    return {W("Level", wtGrfLevel, wvShow, agCase, false, "", 200, waLeftJustify),
            W("Kind", wtGrfKind, wvShow, agCase, false, "", 0, waLeftJustify),
            W("Active", wtUnchanged, wvHide, agList, false),
            W("Oznaceni", wtUnchanged, wvShow, agList, false, "Ozn", 100, waDefault, "", 1),
            W("Popiska", wtUnchanged, wvHide, agList, false, "", 100, waDefault, "", 2),
            W("Popis", wtUnchanged, wvShow, agList, false, "", 250, waDefault, "", 3),
            W("VlozeneZnacky", wtSpecial, wvHide, agList, false),
            W("DefLink", wtUnchanged, wvHide, agList, false),
            W("DefNumber", wtUnchanged, wvHide, agList, false),
            W("DefNumber2", wtUnchanged, wvHide, agList, false),
            W("DAT_ZAL", wtCreationTime, wvHide, agInterval, false),
            W("UZIV_ZAL", wtCreationUser, wvHide, agCase, false, "", 100, waLeftJustify),
            W("DAT_ZMENA", wtUpdateTime, wvHide, agInterval, false),
            W("UZIV_ZMENA", wtUpdateUser, wvHide, agCase, false, "", 100, waLeftJustify),
            W("Data", wtUnchanged, wvNever, agList, false)};
}

QVariantList TCisZnacekRec::Values() const
{
    QVariantList v;
    v << uint32_t(Level) << uint32_t(Kind) << Active << Oznaceni << Popiska << Popis << VlozeneZnacky << DefLink
      << DefNumber << DefNumber2;
    rowvalues::AddHistory(v, History);
    // A missing stream still takes its place as an empty value, so the row keeps its full number
    // of values.
    v << (Data ? QVariant::fromValue(Data) : QVariant());
    return v;
}

bool TCisZnacekRec::SetValues(const QVariantList& V)
{
    // The reader hands out values strictly in sequence, so one read left out or swapped would
    // shift every later member to the wrong column.
    rowvalues::TValueReader r(V);
    Level = uint16_t(r.UInt());
    Kind = uint8_t(r.UInt());
    Active = r.Bool();
    Oznaceni = r.Text();
    Popiska = r.Text();
    Popis = r.Text();
    VlozeneZnacky = r.Text();
    DefLink = r.Text();
    DefNumber = r.Int();
    DefNumber2 = r.Int();
    r.History(History);
    // A value that holds no stream converts to a null pointer, which is how a sign listed without
    // its sample looks.
    Data = r.Next().value<IStreamPtr>();
    // Completeness is checked only here, after the members have been assigned, so a false result
    // leaves the record overwritten.
    return r.Complete();
}

QString CisZnacekFilterExpr(const QString& Field, const QString& Text, bool Anywhere)
{
    // The text is made literal before the wildcards are added, so the added "%" signs are the only
    // ones that act as such. For "B2" the pattern is "B2%", or "%B2%" with Anywhere.
    const QString literal = SqlLikeLiteral(Text);
    return SqlLikeNoCase(Field, Anywhere ? QString(u'%' + literal + u'%') : QString(literal + u'%'));
}

IidaTablePtr CisZnacekOpen(QString& Database, TIdaError& Error)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Set before the checks, so that the caller has the database name for its message even when
    // the opening fails; without a client it is empty.
    Database = asc ? asc->GetDbProxy(ltGrf) : QString();
    if (!asc || !ida) {
        Error = TIdaError::Make(idaSessNotFound, 0, QString());
        return nullptr;
    }
    // The options only test the table against the definitions; ooCanRestructure is not among them.
    const IidaTablePtr table =
        ida->TableOpen(ida->GetDefaultSession(), Database, cCisZnacekTable, QString(), tCisZnacekDef::FieldDef(),
                       tCisZnacekDef::IndexDef(),
                       TidaTableInfo::Make(ftAppDatabase, cCisZnacekVersion, cCisZnacekRecordSize),
                       TidaTableOpenOptions{ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices},
                       TidaStoredProcedure(), TidaBeforeRestructureProcedure());
    if (!table)
        Error = ida->GetLastError();
    return table;
}

bool CisZnacekSetLevel(const IidaTablePtr& Table, uint16_t Level, bool AllLevels)
{
    if (AllLevels) {
        // The range of a level chosen earlier has to go, or the listing would stay limited to that
        // level.
        Table->RangeClear();
        Table->ActivatePrimaryIndex();
        return true;
    }
    // The index must be active before the range, whose bounds are values of its leading column.
    // Level 12 gives {12} to {12}: every designation of that level, in order of designation.
    Table->SetActiveIndex(cIndexOznaceni);
    return Table->RangeApplyF({uint32_t(Level)}, {uint32_t(Level)});
}

std::vector<TCisZnacekRec> CisZnacekRead(const IidaTablePtr& Table, const TCisZnacekFilters& Filters)
{
    struct TFilter
    {
        QString Field;
        // A reference into Filters, which outlives the local array.
        const QString& Text;
        bool Anywhere;
    };
    const TFilter filters[] = {{QStringLiteral("Oznaceni"), Filters.Oznaceni, false},
                               {QStringLiteral("Popis"), Filters.Popis, true},
                               {QStringLiteral("VlozeneZnacky"), Filters.VlozeneZnacky, true}};
    // A filter the table refuses lists nothing rather than everything.
    bool applied = true;
    // The call stands before "&& applied" so that each non-empty filter is tried even after one
    // was refused; the removal below then treats them all alike.
    for (const TFilter& f : filters)
        if (!f.Text.isEmpty())
            applied = Table->FilterApply(f.Field, CisZnacekFilterExpr(f.Field, f.Text, f.Anywhere)) && applied;
    std::vector<TCisZnacekRec> signs;
    const TidaFields fields = tCisZnacekDef::FieldDef();
    TidaRecordBuffer rec(Table);
    // With a refused filter First is not called and the list stays empty. A row that cannot be
    // read ends the walk, and the signs collected before it are returned.
    for (bool more = applied && Table->First(); more; more = Table->Next()) {
        // The texts are stored like streams; the sample stream stays unread.
        if (!Table->RecordRead(rec.Data(), false) || !Table->RecordReadBlobs(rec.Data(), cListedTexts))
            break;
        TCisZnacekRec sign;
        ReadRow(fields, rec.Data(), sign);
        signs.push_back(std::move(sign));
    }
    // This runs on each path out of the loop, because a filter left on the shared table would also
    // narrow its next listing.
    for (const TFilter& f : filters)
        if (!f.Text.isEmpty())
            Table->FilterRemove(f.Field);
    return signs;
}

bool CisZnacekReread(const IidaTablePtr& Table, TCisZnacekRec& Sign)
{
    // The key values must stand in the column order of the active index: level first for
    // "Oznaceni", designation first for the primary index that CisZnacekSetLevel activates for all
    // levels.
    const QVariantList key = Table->GetActiveIndex() == cIndexOznaceni
                                 ? QVariantList{uint32_t(Sign.Level), Sign.Oznaceni}
                                 : QVariantList{Sign.Oznaceni, uint32_t(Sign.Level)};
    TidaRecordBuffer rec(Table);
    if (!Table->RecordFindF(key, rec.Data(), true))
        return false;
    return ReadRow(tCisZnacekDef::FieldDef(), rec.Data(), Sign);
}
