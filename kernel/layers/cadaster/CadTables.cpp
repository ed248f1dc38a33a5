/*
 * Gives the cadastral-area and city-district tables their columns, indexes, browser columns and
 * access methods. TAreaDataFile holds the shared code for attaching, opening, searching and
 * listing, and takes what differs from a traits class: Def(), Fields(), Indices(), Wizards(),
 * ListElement() and the record map. Calculated() fills columns that the browser shows but the
 * table does not store, and for this it goes back through the map's layer manager to the layer and
 * its areas. The descriptions are statics built on first use. The ward code book at the end has
 * browser columns only.
 */
#include "kernel/layers/cadaster/CadTables.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/ObjArea.h"

#include <cmath>

using namespace cadtables;

namespace {

// SearchNumber() and TCadFile::GetData() select the index by this name, and both Indices() define
// one under it. The three places have to agree.
const QString IndexName = QStringLiteral("Name");

ILayerMgrPtr layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

bool isField(const QString& FieldName, const char* Name)
{
    return FieldName.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

// A column of the defaults but for what Set changes.
TWizardField column(const char* Name, const std::function<void(TWizardField&)>& Set)
{
    // The column starts from the defaults of TWizardField and Set runs last, so a setter names
    // only what differs.
    TWizardField w;
    w.Name = QString::fromLatin1(Name);
    Set(w);
    return w;
}

// The browsers' last column, the mark of a chosen record.
TWizardField selectColumn()
{
    return column("Select", [](TWizardField& w) {
        w.DataType = wtSelect;
        w.Visible = wvNever;
        w.Width = 20;
        w.Position = 1;
        w.ReadOnly = true;
    });
}

// The name column both tables search by, and their summed, hidden area.
TWizardField nameColumn()
{
    return column("Name", [](TWizardField& w) {
        // Both tables have an index of this name, which is what lets them share the column.
        w.LinkIndex = QStringLiteral("Name");
        w.DefaultIndex = true;
        w.Width = 200;
        w.Alignment = waLeftJustify;
        w.Find = wfStartText;
    });
}

TWizardField areaColumn()
{
    return column("Area", [](TWizardField& w) {
        w.Visible = wvHide;
        w.Width = 100;
        w.Alignment = waRightJustify;
        w.Agregation = agSum;
    });
}

// The values are column positions and must follow the order in Fields(): cfNumber is 1 because
// Number is the second cadastral column, while dfObject is 0. Calculated() reads records by these
// positions, so a column moved in one place only would make it read the wrong value.
enum TCadField : int { cfVillageNumber, cfNumber, cfName, cfOldNumber, cfArea, cfSelect };
enum TDstField : int { dfObject, dfName, dfWard, dfArea, dfSelect };

} // namespace

// ---------------------------------------------------------------- the template

template <class TTraits>
typename TAreaDataFile<TTraits>::TIntfPtr TAreaDataFile<TTraits>::Attach(const QString& DatabaseName,
                                                                         const QString& TableName)
{
    const TAreaTableDef& d = TTraits::Def();
    // Must come before the lambda runs, as the lambda dereferences Map and its Ida manager without
    // a test.
    if (!CheckMapInterfaces(d.ClassName + QStringLiteral(".Attach"), cmiIda))
        return nullptr;
    // The attach is wrapped so that the same call can run with or without the try block below.
    const auto attach = [&]() -> TIntfPtr {
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        return TIdaFile::Attach<typename TTraits::File>(ida->GetSession(ida->GetDefaultSession()), DatabaseName,
                                                        TableName, QString(), Fields(), Indices(), TableInfo(),
                                                        d.AttachOptions);
    };
    // The definition decides who deals with a failure. For the cadastral table an exception is
    // logged and becomes null, so callers have to test the pointer; for the district table it
    // travels on to the caller.
    if (!d.AttachCatches)
        return attach();
    try {
        return attach();
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, d.ClassName + QStringLiteral(".Attach: ") + ExceptionText(e));
        return nullptr;
    }
}

template <class TTraits>
typename TAreaDataFile<TTraits>::TIntfPtr TAreaDataFile<TTraits>::Open(const QString& SessionName,
                                                                       const QString& DatabaseName,
                                                                       const QString& TableName,
                                                                       TidaTableOpenOptions OpenOptions,
                                                                       TIdaError& Error)
{
    // Set first, so that a return for a missing interface already carries an error. It is reset
    // once the interfaces are known to be there, and from then on it reflects the opening itself.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(TTraits::Def().ClassName + QStringLiteral(".Open"), cmiIda))
        return nullptr;
    Error = TIdaError();
    try {
        return TIdaFile::OpenedOrNull(
            TIdaFile::Open<typename TTraits::File>(Map->GetIda()->GetSession(SessionName), DatabaseName, TableName,
                                                   QString(), Fields(), Indices(), TableInfo(), OpenOptions, Error),
            Error, idaError);
    } catch (const std::exception& e) {
        // Exceptions are turned into an error code, so a caller sees a failure as null together
        // with Error and needs no try block of its own.
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

template <class TTraits>
bool TAreaDataFile<TTraits>::SearchNumber(const QString& aName, int32_t& aNumber)
{
    // The result of Work() is kept in a named variable so that it lasts until the method returns;
    // a temporary would end with this statement. FTable is tested only afterwards.
    const auto work = this->Work();
    if (!this->FTable)
        return false;
    // The table object is shared between calls, so a range or an active index from earlier use may
    // still be set. A leftover range could hide the name, and the key below fits the name index
    // only.
    this->FTable->RangeClear();
    this->FTable->SetActiveIndex(IndexName);
    if (!this->FTable->SeekF({aName}, false))
        return false;
    TidaRecordBuffer record(this->FTable);
    if (!this->FTable->RecordRead(record.Data(), false))
        return false;
    // aNumber is written only here, after the seek and the read have both succeeded. On false the
    // caller's value is unchanged.
    aNumber = TTraits::Map::FromRecord(*this->FTable, record.Data()).Number;
    return true;
}

template <class TTraits>
IXmlDocumentPtr TAreaDataFile<TTraits>::GetList(const QString& Pattern, TMatchMode Mode)
{
    const TAreaTableDef& d = TTraits::Def();
    const IXmlDocumentPtr doc = TXmlDocument::Create(d.ListRoot);
    const IXmlNodePtr root = doc->DocumentElement();
    // Pattern and names are both converted to upper case, so the match ignores case. The pattern
    // "no" with mmStartsWith accepts "Nova" but not "Brno"; any other mode looks for it anywhere
    // and accepts both. An empty pattern lists all records.
    const QString pattern = AnsiUpperCase(Pattern);
    this->ReadByName([&](const TRec& R) {
        if (!pattern.isEmpty()) {
            const QString name = AnsiUpperCase(R.Name);
            if (Mode == mmStartsWith ? !name.startsWith(pattern) : !name.contains(pattern))
                return;
        }
        // The item node is created only for a record that has passed the filter, so rejected ones
        // leave no empty elements. The traits then fill it with their own fields.
        TTraits::ListElement(root->Write(d.ListItem, QVariant()), R);
    });
    return doc;
}

// A name of exactly the field's size still fits: with NameSize 30, 30 characters pass and 31 are
// logged and refused. The function only reports, so the caller has to leave the record unwritten.
bool AcceptsName(const TAreaTableDef& Def, int32_t Number, const QString& Name)
{
    // A name cut to the field's size would silently stand for another one.
    if (Name.size() <= Def.NameSize)
        return true;
    WriteLogLineFmt(mtErr, QStringLiteral("%s: the name of %d is longer than %d characters"),
                    {Def.ClassName, Number, Def.NameSize});
    return false;
}

// The template bodies are in this source file, so both table kinds have to be instantiated here
// for other sources to link against them.
template class TAreaDataFile<TCadTraits>;
template class TAreaDataFile<TDstTraits>;

// ---------------------------------------------------------------- cadastral areas

const TAreaTableDef& TCadTraits::Def()
{
    // The values are given by position and must keep the order of the members of TAreaTableDef.
    // The 50 repeats the size of the Name column in Fields(); if one changes, the other must
    // follow, or AcceptsName() checks against the wrong limit.
    static const TAreaTableDef def{QStringLiteral("TCadFile"),
                                   ftCad,
                                   TVersion{3, 1},
                                   16,
                                   QStringLiteral("Number"),
                                   cfNumber,
                                   cfName,
                                   50,
                                   QStringLiteral("cadaster-list"),
                                   QStringLiteral("cadaster"),
                                   IdaTableChecks({ooReadOnly, ooCanRestructure}),
                                   true};
    return def;
}

const TidaFields& TCadTraits::Fields()
{
    // The fmCalculated columns, Area and Select, are not stored in the table. VillageNumber is
    // stored as a number, yet Calculated() replaces it with the name of the municipality for
    // display.
    static const TidaFields fields = MakeIdaFields({
        TidaField{QStringLiteral("VillageNumber"), QString(), idaInt32, 0, fmData, QStringLiteral("Číslo obce")},
        TidaField{QStringLiteral("Number"), QString(), idaInt32, 0, fmData, QStringLiteral("Číslo katastru")},
        TidaField{QStringLiteral("Name"), QString(), idaAnsiString, 50, fmData, QStringLiteral("Název katastru")},
        TidaField{QStringLiteral("OldNumber"), QString(), idaInt32, 0, fmData,
                  QStringLiteral("Původní číslo katastru")},
        TidaField{QStringLiteral("Area"), QString(), idaInt32, 0, fmCalculated, QStringLiteral("Výměra [m2]")},
        TidaField{QStringLiteral("Select"), QString(), idaBoolean, 0, fmCalculated, QStringLiteral("Výběr")},
    });
    return fields;
}

const TidaIndices& TCadTraits::Indices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex{QStringLiteral("Number"), QStringLiteral("Number"), QStringLiteral("Číslo katastru"), true, true},
        TidaIndex{IndexName, QStringLiteral("Name"), QStringLiteral("Název katastru"), false, true},
        TidaIndex{QStringLiteral("OldNumber"), QStringLiteral("OldNumber"), QStringLiteral("Původní číslo katastru"),
                  false, false},
    });
    return indices;
}

const TWizardFields& TCadTraits::Wizards()
{
    // The columns are tied to Fields() by name, and each LinkIndex to an index in Indices(). A
    // renamed column or index has to be changed in those places too.
    static const TWizardFields wizards = {
        column("VillageNumber", [](TWizardField& w) { w.DataType = wtVillage; w.Visible = wvHide; }),
        column("Number", [](TWizardField& w) {
            w.LinkIndex = QStringLiteral("Number");
            w.Width = 100;
            w.Alignment = waRightJustify;
            w.Find = wfEqualNumber;
        }),
        nameColumn(),
        column("OldNumber", [](TWizardField& w) {
            w.Visible = wvHide;
            w.LinkIndex = QStringLiteral("OldNumber");
            w.Width = 100;
            w.Alignment = waRightJustify;
        }),
        areaColumn(),
        selectColumn(),
    };
    return wizards;
}

void TCadTraits::ListElement(const IXmlNodePtr& Item, const Rec& R)
{
    Item->Write(QStringLiteral("village-number"), R.VillageNumber);
    Item->Write(QStringLiteral("name"), R.Name);
    Item->Write(QStringLiteral("number"), R.Number);
    Item->Write(QStringLiteral("old-number"), R.OldNumber);
}

void TCadTraits::Calculated(const void* Record, IidaDataSource& Table, const QString& FieldName, QVariant& Value)
{
    const ILayerMgrPtr mgr = layers();
    // The size comes from the map object, not from the table. It is rounded to whole square
    // metres, 1234.5 giving 1235, and an area that cannot be found gives 0.
    if (isField(FieldName, "Area")) {
        const std::shared_ptr<ILayerCad> cad = mgr ? mgr->GetCad() : nullptr;
        const std::shared_ptr<IObjArea> area =
            cad ? cad->GetObject(Table.GetTrueValue(Record, cfNumber).toInt()) : nullptr;
        Value = area ? qint64(std::llround(area->AreaSize())) : qint64(0);
    } else if (isField(FieldName, "VillageNumber")) {
        // GetTrueValue() is needed because the displayed value of this column is the very thing
        // being worked out here. Without the municipality layer Value stays as it came in.
        if (const std::shared_ptr<ILayerVlg> vlg = mgr ? mgr->GetVlg() : nullptr)
            Value = vlg->GetName(Table.GetTrueValue(Record, cfVillageNumber).toInt(), QString());
    }
}

bool TCadFile::GetData(const QString& Name, TCadasterRec& Rec)
{
    return ReadBy(IndexName, Name, Rec);
}

int32_t TCadFile::GetCadNumber(int32_t OldNumber)
{
    // 0 means that no cadastral area has this former number, so callers must not take 0 for a real
    // one.
    TCadasterRec rec;
    return ReadBy(QStringLiteral("OldNumber"), OldNumber, rec) ? rec.Number : 0;
}

// ---------------------------------------------------------------- city districts

const TAreaTableDef& TDstTraits::Def()
{
    // Unlike the cadastral table, the district table is attached writable
    // and its attach lets exceptions reach the caller.
    static const TAreaTableDef def{QStringLiteral("TDstFile"),
                                   ftDst,
                                   TVersion{2, 1},
                                   10,
                                   QStringLiteral("Object"),
                                   dfObject,
                                   dfName,
                                   30,
                                   QStringLiteral("district-list"),
                                   QStringLiteral("district"),
                                   IdaTableChecks({ooCanRestructure}),
                                   false};
    return def;
}

const TidaFields& TDstTraits::Fields()
{
    // The key column is called Object here, not Number as in the cadastral table. Name holds 30
    // characters, the limit that Def() repeats for AcceptsName().
    static const TidaFields fields = MakeIdaFields({
        TidaField{QStringLiteral("Object"), QString(), idaInt32, 0, fmData, QStringLiteral("Číslo objektu")},
        TidaField{QStringLiteral("Name"), QString(), idaAnsiString, 30, fmData, QStringLiteral("Název")},
        TidaField{QStringLiteral("Ward"), QString(), idaInt16, 0, fmData, QStringLiteral("Obvod")},
        TidaField{QStringLiteral("Area"), QString(), idaInt32, 0, fmCalculated, QStringLiteral("Výměra [m2]")},
        TidaField{QStringLiteral("Select"), QString(), idaBoolean, 0, fmCalculated, QStringLiteral("Výběr")},
    });
    return fields;
}

const TidaIndices& TDstTraits::Indices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex{QStringLiteral("Object"), QStringLiteral("Object"), QStringLiteral("Číslo gr. objektu"), true, true},
        TidaIndex{IndexName, QStringLiteral("Name"), QStringLiteral("Název městské části"), false, true},
    });
    return indices;
}

const TWizardFields& TDstTraits::Wizards()
{
    static const TWizardFields wizards = {
        column("Object", [](TWizardField& w) {
            w.Visible = wvHide;
            w.LinkIndex = QStringLiteral("Object");
            w.Width = 80;
            w.Alignment = waRightJustify;
            w.Find = wfEqualNumber;
        }),
        nameColumn(),
        column("Ward", [](TWizardField& w) { w.DataType = wtWard; w.Width = 100; w.Alignment = waLeftJustify; }),
        areaColumn(),
        selectColumn(),
    };
    return wizards;
}

void TDstTraits::ListElement(const IXmlNodePtr& Item, const Rec& R)
{
    // The number goes out as "obj-number", whereas the cadastral list calls it "number", so a
    // reader of both lists has to tell them apart.
    Item->Write(QStringLiteral("name"), R.Name);
    Item->Write(QStringLiteral("obj-number"), R.Number);
    Item->Write(QStringLiteral("ward"), int(R.Ward));
}

void TDstTraits::Calculated(const void* Record, IidaDataSource& Table, const QString& FieldName, QVariant& Value)
{
    const ILayerMgrPtr mgr = layers();
    const std::shared_ptr<ILayerDst> dst = mgr ? mgr->GetDst() : nullptr;
    // Both calculated columns need the district layer, so without it Value is left alone.
    if (!dst)
        return;
    if (isField(FieldName, "Ward")) {
        // The stored ward number is replaced by the ward's name, and an unknown number gives an
        // empty text.
        Value = dst->GetWardName(int16_t(Table.GetTrueValue(Record, dfWard).toInt()), QString());
    } else if (isField(FieldName, "Area")) {
        // Unlike the cadastral table, this one delivers the size as text with grouped digits, not
        // as a number: 1234567.4 is rounded to 1234567 and then grouped. A district without an
        // area leaves Value as it was, where the cadastral table would give 0.
        if (const std::shared_ptr<IObjArea> area = dst->GetObject(Table.GetTrueValue(Record, dfObject).toInt()))
            Value = FloatToStrGrouped(0, false, std::round(area->AreaSize()));
    }
}

// ---------------------------------------------------------------- the ward code book

const TWizardFields& WardWizards()
{
    // The wards come from a code book, whose records also carry a code name and a caption. Those
    // two columns are declared but never shown; the user sees the name, and the number is hidden
    // at first.
    static const TWizardFields wizards = {
        column("CodeName", [](TWizardField& w) { w.Visible = wvNever; }),
        column("CodeCaption", [](TWizardField& w) { w.Visible = wvNever; }),
        column("Number", [](TWizardField& w) {
            w.Visible = wvHide;
            w.LinkIndex = QStringLiteral("Number");
            w.Width = 80;
        }),
        column("Name", [](TWizardField& w) { w.LinkIndex = QStringLiteral("Name"); w.Width = 300; }),
        selectColumn(),
    };
    return wizards;
}
