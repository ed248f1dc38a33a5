/*
 * Defines the tables of districts and municipalities on top of one shared file template.
 * TAdminFile opens, reads and writes through the index names and through the definition that its
 * traits class returns, so the two tables differ only in their descriptions and calculated
 * columns. Columns such as the region name or the area are not taken from the table as they stand
 * but worked out from the map layers when asked for. The municipality table can also be exported
 * as an XML list, optionally filtered.
 */
#include "kernel/layers/admin/AdminTables.h"

#include "kernel/base/FloatPicture.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/TempTable.h"
#include "kernel/objects/ObjArea.h"

#include <QScopeGuard>

namespace {

// These index names are used both where the indices are defined and where records are read or
// written by them, so the two sides cannot drift apart.
const QString IndexNumber = QStringLiteral("Number");
const QString IndexName = QStringLiteral("Name");
// The name under which GetList applies its filter and removes it again; both calls must use the
// same one.
const QString ListFilter = QStringLiteral("Village");

// Captions are converted from UTF-8 because they hold Czech letters, while the field names are
// plain ASCII. Size is narrowed to 16 bits, so it has to lie between 0 and 65535.
TidaField field(const char* Name, TidaFieldType Type, int Size, TidaFieldMode Mode, const char* Caption)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, uint16_t(Size), Mode,
                           QString::fromUtf8(Caption));
}

// Shortens the column tables below by filling in the parameters that have the same value for these
// columns: two empty texts and one false.
TWizardField column(const char* Name, TWizardDataType Type, TWizardVisible Visible, const char* LinkIndex,
                    bool DefaultIndex, const char* SearchConst, int Width, TWizardAlignment Alignment,
                    TAgregationType Agregation, int Position, bool ReadOnly, TWizardFind Find)
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, QString(), Visible, QString::fromLatin1(LinkIndex),
                              DefaultIndex, QString::fromLatin1(SearchConst), Width, Alignment, Agregation,
                              Position, ReadOnly, Find, false, QString());
}

ILayerMgrPtr layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

// The area column of a record: the area of the object the layer gives.
void areaValue(const std::shared_ptr<IObjArea>& Area, QVariant& Value)
{
    // A missing object gives the number 0, an existing one the formatted text from AdminAreaText.
    Value = Area ? QVariant(AdminAreaText(Area)) : QVariant(0);
}

// The enumerators are field positions passed to GetTrueValue, so they must keep the order of the
// lists in Fields(). For example, tfNumber is 1 because "Number" is the second field of the
// districts; inserting a field in only one of the places would make Calculated read the wrong
// column.
enum TTwsField : int { tfRegionNumber, tfNumber, tfName, tfArea, tfSelect };
enum TVlgField : int { vfTownshipNumber, vfNumber, vfName, vfTown, vfEC, vfEMO, vfArea, vfSelect };

} // namespace

QString AdminAreaText(const std::shared_ptr<IObjArea>& Area)
{
    if (!Area)
        return QStringLiteral("0");
    // The area is divided by a million to get from square metres to square kilometres: 2 500 000
    // becomes 2.5 and is formatted with two decimals.
    return FormatFloat(QStringLiteral("0.00"), Area->AreaSize() / 1000000.0);
}

// ---------------------------------------------------------------- the template

template <class TTraits>
typename TAdminFile<TTraits>::TIntfPtr TAdminFile<TTraits>::Attach(const QString& DatabaseName,
                                                                   const QString& TableName)
{
    const TAdminTableDef& d = TTraits::Def();
    // A failed check ends in null without an error code, since this method has no Error parameter.
    // On success the check is what allows Map and its ida manager to be used below without further
    // tests.
    if (!CheckMapInterfaces(d.Caller, cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    // Uses the default session and never includes ooCanCreate, unlike Open, which takes both the
    // session and the right to create from its caller.
    return TIdaFile::Attach<typename TTraits::File>(
        ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(), d.Fields(), d.Indices(),
        TableInfo(), IdaTableChecks({ooCanRestructure}));
}

template <class TTraits>
typename TAdminFile<TTraits>::TIntfPtr TAdminFile<TTraits>::Open(const QString& SessionName,
                                                                 const QString& DatabaseName,
                                                                 const QString& TableName, bool CanCreate,
                                                                 TIdaError& Error)
{
    // Error is set before each step that can end the call: it stays idaNotImplemented when the map
    // interfaces are missing, and is then idaError until the file's own Open reports its result. A
    // caller that gets null can therefore tell the first case apart.
    Error = TIdaError(idaNotImplemented);
    const TAdminTableDef& d = TTraits::Def();
    if (!CheckMapInterfaces(d.Caller, cmiIda))
        return nullptr;
    Error = TIdaError(idaError);
    TidaTableOpenOptions options = IdaTableChecks({ooCanRestructure});
    // A missing table may be created only when the caller asks for it; restructuring is requested
    // in either case.
    if (CanCreate)
        options.Include(ooCanCreate);
    return TIdaFile::Open<typename TTraits::File>(Map->GetIda()->GetSession(SessionName), DatabaseName, TableName,
                                                  QString(), d.Fields(), d.Indices(), TableInfo(), options, Error);
}

template <class TTraits>
typename TAdminFile<TTraits>::TIntfPtr TAdminFile<TTraits>::OpenTemp(const QString& DatabaseName,
                                                                     const QString& TablePrefix, TIdaError& Error)
{
    // There is no interface check here, as in the two methods above; the caller's name is passed
    // on to OpenTempTable instead. The table information goes along as a function, so it is
    // produced only if that function is called.
    const TAdminTableDef& d = TTraits::Def();
    return OpenTempTable<typename TTraits::File>(d.Caller, DatabaseName, TablePrefix, d.Fields(), d.Indices(),
                                                 [] { return TableInfo(); }, Error);
}

template <class TTraits>
bool TAdminFile<TTraits>::RecordRead(int32_t aNumber, TRec& aRec)
{
    // The index has to match the type of the key: this overload searches by number, the next one
    // by name.
    return this->ReadBy(IndexNumber, aNumber, aRec);
}

template <class TTraits>
bool TAdminFile<TTraits>::RecordRead(const QString& aName, TRec& aRec)
{
    return this->ReadBy(IndexName, aName, aRec);
}

template <class TTraits>
bool TAdminFile<TTraits>::Write(const TRec& Rec)
{
    // Writing goes by the same index as reading by number, so the number and not the name is the
    // key of a record here.
    return this->WriteRecord(IndexNumber, Rec);
}

// The bodies of the template's methods are in this source file, so other sources can link only
// against the instances made here. A further table built on TAdminFile needs its own line.
template class TAdminFile<TTwsTraits>;
template class TAdminFile<TVlgTraits>;

// ---------------------------------------------------------------- districts

const TidaFields& TTwsFile::Fields()
{
    // Built once, on the first call. The order is the one TTwsField counts on. The fmCalculated
    // fields get their values at run time, the fmData ones are those of the stored record.
    static const TidaFields fields = MakeIdaFields({
        field("RegionNumber", idaInt32, 0, fmData, "Kraj"),
        field("Number", idaInt32, 0, fmData, "Číslo okresu"),
        field("Name", idaAnsiString, 50, fmData, "Název okresu"),
        field("Area", idaInt32, 0, fmCalculated, "Výměra [km2]"),
        field("Select", idaBoolean, 0, fmCalculated, "Výběr"),
    });
    return fields;
}

const TidaIndices& TTwsFile::Indices()
{
    // RecordRead and Write refer to these two indices by name, so both have to stay even if no
    // column offers them for sorting.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexNumber, QStringLiteral("Number"), QStringLiteral("Číslo okresu"), false, true, false,
                        false),
        TidaIndex::Make(IndexName, QStringLiteral("Name"), QStringLiteral("Název okresu"), true, true, false, false),
    });
    return indices;
}

const TWizardFields& TTwsFile::Wizards()
{
    // The fourth argument ties a column to an index of the table by name. It is empty for the
    // region, area and selection columns, for which no index is defined, so a renamed index has to
    // be changed here as well.
    static const TWizardFields wizards = {
        column("RegionNumber", wtRegion, wvHide, "", false, "", 150, waLeftJustify, agList, 0, false, wfNone),
        column("Number", wtUnchanged, wvShow, "Number", false, "", 100, waRightJustify, agList, 0, false,
               wfEqualNumber),
        column("Name", wtUnchanged, wvShow, "Name", false, "", 200, waLeftJustify, agList, 0, false, wfStartText),
        column("Area", wtUnchanged, wvHide, "", false, "", 150, waRightJustify, agSum, 0, false, wfNone),
        column("Select", wtSelect, wvNever, "", false, "", 20, waDefault, agList, 1, true, wfNone),
    };
    return wizards;
}

const TAdminTableDef& TTwsTraits::Def()
{
    // The fields and indices are given as functions, not as lists, so building this definition
    // does not build them; that happens when d.Fields() and d.Indices() are called. The text at
    // the start is the caller's name used in the interface checks.
    static const TAdminTableDef def{QStringLiteral("TTwsFile.Open"), ftTownship, TVersion{0, 1}, 12,
                                    &TTwsFile::Fields, &TTwsFile::Indices};
    return def;
}

// Replaces the value of two columns and leaves any other as it came in. The region number is
// turned into the region's name, for which the number is read from the record through its field
// position. Field names are compared without regard to case.
void TTwsTraits::Calculated(const void* Record, IidaDataSource& Table, const QString& FieldName, QVariant& Value)
{
    const ILayerMgrPtr mgr = layers();
    if (FieldName.compare(QStringLiteral("RegionNumber"), Qt::CaseInsensitive) == 0) {
        // Without the region layer Value is not touched, so the column keeps what it was given.
        if (const std::shared_ptr<ILayerReg> reg = mgr ? mgr->GetReg() : nullptr)
            Value = reg->GetName(Table.GetTrueValue(Record, tfRegionNumber).toInt(), QString());
    } else if (FieldName.compare(QStringLiteral("Area"), Qt::CaseInsensitive) == 0) {
        const std::shared_ptr<ILayerTws> tws = mgr ? mgr->GetTws() : nullptr;
        // Here a missing layer is not skipped: areaValue receives null and sets 0.
        areaValue(tws ? tws->GetObject(Table.GetTrueValue(Record, tfNumber).toInt()) : nullptr, Value);
    }
}

// ---------------------------------------------------------------- municipalities

const TidaFields& TVlgFile::Fields()
{
    // The order has to agree with TVlgField: "TownshipNumber" is position 0, "Number" 1 and "Area"
    // 6, and Calculated uses these positions to read a record.
    static const TidaFields fields = MakeIdaFields({
        field("TownshipNumber", idaInt32, 0, fmData, "Okres"),
        field("Number", idaInt32, 0, fmData, "Číslo obce"),
        field("Name", idaAnsiString, 50, fmData, "Název obce"),
        field("Town", idaBoolean, 0, fmData, "Město"),
        field("EC", idaBoolean, 0, fmData, "Obec s rozšířenou působností"),
        field("EMO", idaBoolean, 0, fmData, "Obec s pověřeným obecním úřadem"),
        field("Area", idaInt32, 0, fmCalculated, "Výměra [km2]"),
        field("Select", idaBoolean, 0, fmCalculated, "Výběr"),
    });
    return fields;
}

const TidaIndices& TVlgFile::Indices()
{
    // The third index has two key fields, EC first and then Name, so municipalities with the same
    // EC flag stand together and are ordered by name among themselves.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexNumber, QStringLiteral("Number"), QStringLiteral("Číslo obce"), true, true, false,
                        false),
        TidaIndex::Make(IndexName, QStringLiteral("Name"), QStringLiteral("Název obce"), false, false, false, false),
        TidaIndex::Make(QStringLiteral("EC"), QStringLiteral("EC;Name"), QStringLiteral("Obec s rozšířenou působností"),
                        false, false, false, false),
    });
    return indices;
}

const TWizardFields& TVlgFile::Wizards()
{
    // "Name" is the only column marked as the default index. "EC" links to the two-field index and
    // carries "True" as its search constant, so the text must remain one that suits a boolean
    // field.
    static const TWizardFields wizards = {
        column("TownshipNumber", wtTownship, wvHide, "", false, "", 150, waLeftJustify, agList, 0, false, wfNone),
        column("Number", wtUnchanged, wvShow, "Number", false, "", 100, waRightJustify, agList, 0, false,
               wfEqualNumber),
        column("Name", wtUnchanged, wvShow, "Name", true, "", 200, waLeftJustify, agList, 0, false, wfStartText),
        column("Town", wtUnchanged, wvHide, "", false, "", 0, waLeftJustify, agList, 0, false, wfNone),
        column("EC", wtUnchanged, wvShow, "EC", false, "True", 0, waLeftJustify, agList, 0, false, wfNone),
        column("EMO", wtUnchanged, wvHide, "", false, "", 0, waLeftJustify, agList, 0, false, wfNone),
        column("Area", wtUnchanged, wvHide, "", false, "", 150, waRightJustify, agSum, 0, false, wfNone),
        column("Select", wtSelect, wvNever, "", false, "", 20, waDefault, agList, 1, true, wfNone),
    };
    return wizards;
}

const TAdminTableDef& TVlgTraits::Def()
{
    static const TAdminTableDef def{QStringLiteral("TVlgFile.Open"), ftVillage, TVersion{2, 1}, 15,
                                    &TVlgFile::Fields, &TVlgFile::Indices};
    return def;
}

// Works like the district version, one level down: the district number becomes the district's
// name, and the area comes from the municipality's object found by its number. Without the
// district layer the column keeps the value it came with, while the area becomes 0.
void TVlgTraits::Calculated(const void* Record, IidaDataSource& Table, const QString& FieldName, QVariant& Value)
{
    const ILayerMgrPtr mgr = layers();
    if (FieldName.compare(QStringLiteral("TownshipNumber"), Qt::CaseInsensitive) == 0) {
        if (const std::shared_ptr<ILayerTws> tws = mgr ? mgr->GetTws() : nullptr)
            Value = tws->GetName(Table.GetTrueValue(Record, vfTownshipNumber).toInt(), QString());
    } else if (FieldName.compare(QStringLiteral("Area"), Qt::CaseInsensitive) == 0) {
        const std::shared_ptr<ILayerVlg> vlg = mgr ? mgr->GetVlg() : nullptr;
        areaValue(vlg ? vlg->GetObject(Table.GetTrueValue(Record, vfNumber).toInt(), false) : nullptr, Value);
    }
}

// Returns a document with the root "village-list" in every case that ends normally. No table, a
// refused filter and a filter that matches nothing look alike to the caller: a root without
// entries. An empty Filter lists the whole table.
IXmlDocumentPtr TVlgFile::GetList(const QString& Filter)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("village-list"));
    const IXmlNodePtr root = doc->DocumentElement();
    // Held until the method returns. It is declared before the scope guard, and locals are
    // destroyed in reverse order, so the filter is removed while this is still held.
    const auto work = Work();
    if (!FTable)
        return doc;
    // Removed on every way out, also after a refusal: a filter left behind
    // would narrow the next reader's view.
    const bool filtered = !Filter.isEmpty();
    const auto removeFilter = qScopeGuard([&] {
        if (filtered)
            FTable->FilterRemove(ListFilter);
    });
    if (filtered) {
        bool applied = false;
        // An exception from the filter counts as a refusal, just like a false result, so a badly
        // written expression does not reach the caller as an exception.
        try {
            applied = FTable->FilterApply(ListFilter, Filter);
        } catch (const std::exception&) {
            applied = false;
        }
        // Going on without the filter would list the whole table, and the caller would take it for
        // the matching municipalities.
        if (!applied)
            return doc;
    }
    FillList(root);
    return doc;
}

void TVlgFile::FillList(const IXmlNodePtr& Root)
{
    // The callback adds one "village" element for a record it is given. The attribute names are a
    // contract with whoever reads the document, so renaming a table field must not change them.
    // The calculated area and selection are not written.
    ReadByName([&](const TVillageRec& R) {
        const IXmlNodePtr village = Root->Write(QStringLiteral("village"), QVariant());
        village->WriteAttribute(QStringLiteral("name"), R.Name);
        village->WriteAttribute(QStringLiteral("number"), R.Number);
        village->WriteAttribute(QStringLiteral("townshipnumber"), R.TownshipNumber);
        village->WriteAttribute(QStringLiteral("town"), R.Town);
        village->WriteAttribute(QStringLiteral("ec"), R.EC);
        village->WriteAttribute(QStringLiteral("emo"), R.EMO);
    });
}
