/*
 * Builds the list of extra columns for an exported shapefile table and fills them, object by
 * object, from the application's own tables and the street layers. Both export hooks get their
 * list from KarbolinexShpColumns, one to define the table and the other to write a record, so the
 * shortened names agree as long as level and form are the same. TBuilder collects the columns in
 * table order and then makes their names unique. The write functions read the object's source row
 * and hand values to TShpWriter, which finds the column by source and field name and drops what
 * has no column. The accident table behind the statistics is cached in the application object
 * between calls.
 */
#include "accidents/app/KarbolinexShpExport.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/objects/GrfObject.h"

#include <exception>

namespace {

constexpr int DbfNameLength = 10;
// Texts of the nodes (from the first name on), of the sections and of the
// areas get this size whatever they are defined with.
constexpr int TextSize = 45;
// The statistics: the first 30 fields of the analysis extension.
constexpr int StatisticsCount = 30;
// The node fields taken before the name columns, and the first of those after.
const char* const NodeLeadFields[] = {"District", "Cadaster", "Red", "CrossingNumber"};
// Nodes() defines columns from this list and writeNode fills them from the same list, so a name
// added here reaches both.
const char* const NodeTailFields[] = {"NameCr1", "NameCr2", "Osobni", "Pomala", "Lnv",
                                      "Tnv",     "Bus",     "TramMhd", "BusMhd", "Celkem"};
// The section's fields 5 to 26: Red1 .. Celkem2.
constexpr int SectionFirst = 4;
// Zero-based indexes into tUsekDef::UsekFieldDef(), both ends included, which makes 22 columns.
// Other code counts from SectionFirst too: the area columns take +0 and +1 (Red1, Red2), and
// writeSection copies from +6 on, so a field inserted into that definition shifts them all.
constexpr int SectionLast = 25;
// The text forms of a date with its time and of a time alone.
const QString DateTimeTextForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The length of each form is also the width of its column, 19 and 8 characters, so a form must be
// exactly as long as the text it produces.
const QString TimeTextForm = QStringLiteral("HH:mm:ss");
// The statistics that the sums do not fill.
const char* const UnfilledStatistics[] = {"TramMHD", "BusMHD"};

// The digits are not the enum values: scsAccident is 10 but gets "1". Statistics share the prefix
// of their node or section, so the two groups can clash with each other and rely on Unique() to
// part them.
QString prefixOf(TShpColumnSource Source)
{
    switch (Source) {
    case scsAccident: return QStringLiteral("1");
    case scsCollisionPlace: return QStringLiteral("2");
    case scsNode:
    case scsNodeStatistics: return QStringLiteral("3");
    case scsSection:
    case scsSectionStatistics: return QStringLiteral("4");
    case scsSectionArea: return QStringLiteral("5");
    case scsNodeArea: return QStringLiteral("6");
    }
    return QString();
}

TidaField fieldNamed(const TidaFields& Fields, const char* Name)
{
    for (const TidaField& f : Fields)
        if (f.Name.compare(QLatin1StringView(Name), Qt::CaseInsensitive) == 0)
            return f;
    return TidaField();
}

// Collects columns in call order. That order is the column order of the table and also decides
// which of two equal names stays unchanged in Unique().
class TBuilder
{
public:
    explicit TBuilder(bool ByLevels) : FByLevels(ByLevels) {}

    // Field keeps the full source name next to the shortened Def.Name, because the writers look a
    // column up by Field and the short name may be cut or renumbered.
    void Add(TShpColumnSource Source, const QString& Field, TidaField Def, bool FixedTextSize)
    {
        // A calculated field gets no column; a later Set for it finds none and does nothing.
        if (Def.Mode == fmCalculated)
            return;
        // This must come before the date conversion below. A date turned into text would otherwise
        // count as a text field here and lose its 19 or 8 character width to TextSize.
        if (FixedTextSize && Def.DataType == idaAnsiString)
            Def.DataSize = TextSize;
        Def.OldName.clear();
        // The prefix counts towards the ten characters: "CrossingNumber" of a node becomes
        // "CrossingNu" by levels and "3CrossingN" in the combined form.
        Def.Name = QString((FByLevels ? QString() : prefixOf(Source)) + Def.Name).left(DbfNameLength);
        QString textForm;
        if (Def.DataType == idaDateTime || Def.DataType == idaTime) {
            textForm = Def.DataType == idaDateTime ? DateTimeTextForm : TimeTextForm;
            Def.DataType = idaAnsiString;
            Def.DataSize = int(textForm.size());
        }
        FColumns.append({Source, Field, Def, textForm});
    }
    void Add(TShpColumnSource Source, const TidaField& Def, bool FixedTextSize)
    {
        Add(Source, Def.Name, Def, FixedTextSize);
    }

    void Accidents(TShpColumnSource Source)
    {
        // The first four fields of the police record get no column, and since CopyFields walks the
        // columns, their values are not exported either.
        const TidaFields fields = tNehodaPolDef::Fields();
        for (int i = 4; i < fields.size(); ++i) {
            TidaField f = fields[i];
            // 64-bit numbers are narrowed to 32 bits for accidents; collision places keep the
            // wider type.
            if (Source == scsAccident && f.DataType == idaInt64)
                f.DataType = idaInt32;
            Add(Source, f, false);
        }
    }
    void Nodes()
    {
        const TidaFields fields = tUzelDef::UzelFieldDef();
        for (const char* n : NodeLeadFields)
            Add(scsNode, fieldNamed(fields, n), false);
        // The three name columns have no field in the node table. writeNode fills them from the
        // map layers under these same names, so a renaming must be done in both places.
        Add(scsNode, TidaField::Make(QStringLiteral("DSTName"), QString(), idaAnsiString, TextSize, fmData,
                                     QStringLiteral("Městská část")),
            false);
        Add(scsNode, TidaField::Make(QStringLiteral("CADName"), QString(), idaAnsiString, TextSize, fmData,
                                     QStringLiteral("Katastr")),
            false);
        Add(scsNode, TidaField::Make(QStringLiteral("CrossName"), QString(), idaAnsiString, 80, fmData,
                                     QStringLiteral("Křižovatka")),
            false);
        for (const char* n : NodeTailFields)
            Add(scsNode, fieldNamed(fields, n), true);
        // The analysis definition is taken to begin with the plain node fields; what follows them
        // is the extension holding the statistics.
        Statistics(scsNodeStatistics, tUzelDef::UzelFieldDefAnal().mid(fields.size()));
    }
    void Sections()
    {
        const TidaFields fields = tUsekDef::UsekFieldDef();
        for (int i = SectionFirst; i <= SectionLast && i < fields.size(); ++i)
            Add(scsSection, fields[i], true);
        Statistics(scsSectionStatistics, tUsekDef::UsekFieldDefAnal().mid(fields.size()));
    }
    void NodeAreas()
    {
        const TidaFields section = tUsekDef::UsekFieldDef();
        // The node area borrows the definition of the section's Red1, so its Field is "Red1"
        // although the area's record calls the value Red. writeNodeArea has to use the borrowed
        // name.
        Add(scsNodeArea, section.value(SectionFirst), true);
    }
    void SectionAreas()
    {
        const TidaFields section = tUsekDef::UsekFieldDef();
        Add(scsSectionArea, section.value(SectionFirst), true);
        Add(scsSectionArea, section.value(SectionFirst + 1), true);
    }

    TShpColumns Unique()
    {
        // Holds upper-case names, so that "Bus" and "BUS" count as the same.
        QSet<QString> taken;
        for (TShpColumn& c : FColumns) {
            QString name = c.Def.Name;
            for (int digit = 1; taken.contains(AnsiUpperCase(name)) && digit < 100; ++digit) {
                const QString d = QString::number(digit);
                // Each try starts again from the unnumbered name, so digits don't pile up. With
                // "3CrossingN" taken, the next one becomes "3Crossing1", then "3Crossing2"; from
                // 10 on a full-length name gives up two characters, as in "3Crossin10". A short
                // "Bus" becomes "Bu1".
                name = c.Def.Name.left(std::min<qsizetype>(c.Def.Name.size() - 1, DbfNameLength - d.size())) + d;
            }
            c.Def.Name = name;
            taken.insert(AnsiUpperCase(name));
        }
        return FColumns;
    }

private:
    // The order of these columns matters: TShpWriter::Statistics matches them to the summed values
    // by position, not by name.
    void Statistics(TShpColumnSource Source, const TidaFields& Anal)
    {
        for (int i = 0; i < StatisticsCount && i < Anal.size(); ++i) {
            TidaField f = Anal[i];
            // Removed before Add, so that neither the column name nor the Field used for lookup
            // carries the "U-".
            if (f.Name.startsWith(QLatin1StringView("U-")))
                f.Name = f.Name.mid(2);
            Add(Source, f, false);
        }
    }

    bool FByLevels;
    TShpColumns FColumns;
};

} // namespace

// Level counts only by levels, where an unknown one gives an empty list. The same arguments must
// give the same list on each call, since the table is defined from one call and filled from
// others.
TShpColumns KarbolinexShpColumns(uint16_t Level, bool ByLevels)
{
    TBuilder b(ByLevels);
    if (ByLevels) {
        switch (Level) {
        case scsNode: b.Nodes(); break;
        case scsSection: b.Sections(); break;
        case scsNodeArea: b.NodeAreas(); break;
        case scsSectionArea: b.SectionAreas(); break;
        case scsAccident: b.Accidents(scsAccident); break;
        case scsCollisionPlace: b.Accidents(scsCollisionPlace); break;
        default: break;
        }
    } else {
        // Each of these sources has its own leading digit, so a clash arises between columns that
        // share one, such as a node field and a node statistic.
        b.Accidents(scsAccident);
        b.Accidents(scsCollisionPlace);
        b.Nodes();
        b.Sections();
        b.NodeAreas();
        b.SectionAreas();
    }
    return b.Unique();
}

TidaFields KarbolinexShpFields(const TShpColumns& Columns)
{
    TidaFields fields;
    for (const TShpColumn& c : Columns)
        fields << c.Def;
    return fields;
}

// The source is part of the key because field names repeat: in the combined form "Red1" is "4Red1"
// for a section, "5Red1" for a section area and "6Red1" for a node area.
QString KarbolinexShpColumn(const TShpColumns& Columns, TShpColumnSource Source, const QString& Field)
{
    for (const TShpColumn& c : Columns)
        if (c.Source == Source && c.Field.compare(Field, Qt::CaseInsensitive) == 0)
            return c.Def.Name;
    return QString();
}

// ---------------------------------------------------------------- the hooks

namespace {

// Writes the values of one exported object into the output record.
// The value in its text form; the date and the time as stored, read in no
// time zone (a wall-clock time that a zone skips stays as it is).
QString DateTimeText(TDateTime Value, const QString& Form)
{
    const QString time = DateTimeToQTime(Value).toString(TimeTextForm);
    // The date pattern repeats the first half of DateTimeTextForm; change both together, because
    // the column width is taken from that constant.
    return Form == TimeTextForm ? time : DateTimeToQDate(Value).toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time;
}

// Keeps references to the column list and the output and a plain pointer to the record, so all
// three must outlive it.
class TShpWriter
{
public:
    TShpWriter(const TShpColumns& Columns, IidaDataSource& Out, void* Rec) : FColumns(Columns), FOut(Out), FRec(Rec) {}

    void Set(TShpColumnSource Source, const QString& Field, const QVariant& Value)
    {
        // An invalid variant leaves the column untouched, while an empty string is valid and is
        // written.
        if (!Value.isValid())
            return;
        const QString column = KarbolinexShpColumn(FColumns, Source, Field);
        // The output may lack a column that the list has, for instance a table created earlier
        // with other fields; such a value is skipped.
        if (!column.isEmpty() && FOut.FieldIndex(column) >= 0)
            FOut.SetValue(FRec, column, Value);
    }
    // Every column of Source that names a field of the source record, with
    // that field's stored value (not the text a browser shows for a code);
    // nulls are not written.
    void CopyFields(TShpColumnSource Source, IidaDataSource& From, const void* Rec)
    {
        for (const TShpColumn& c : FColumns) {
            if (c.Source != Source || From.FieldIndex(c.Field) < 0)
                continue;
            const QVariant v = From.GetTrueValue(Rec, c.Field);
            if (v.isNull())
                continue;
            // A table written before keeps its own columns: a timestamp
            // column there takes the stored value.
            if (c.TextForm.isEmpty() || !IsTextColumn(c.Def.Name))
                Set(Source, c.Field, v);
            else if (const TDateTime t = v.toDouble(); t != 0)
                // 0 is the unset value of a date-time field, not midnight
                // of 30 December 1899.
                Set(Source, c.Field, DateTimeText(t, c.TextForm));
        }
    }
    // The values of the statistics' columns from the sums, in order, but
    // those the sums do not fill. The first failure ends the writer and is
    // logged.
    void Statistics(TShpColumnSource Source, const TSumNehRec& Sums)
    {
        try {
            const QVariantList values = Sums.Values();
            // Counts the columns of this source, including the unfilled ones. If TramMHD is at
            // position 5, value 5 is read and dropped, and position 6 still gets value 6.
            int i = 0;
            for (const TShpColumn& c : FColumns) {
                if (c.Source != Source)
                    continue;
                // Past the end of the list value() gives an invalid variant, which Set ignores, so
                // a short list leaves the remaining columns unset.
                const QVariant v = values.value(i++);
                bool unfilled = false;
                for (const char* n : UnfilledStatistics)
                    unfilled = unfilled || c.Field.compare(QLatin1StringView(n), Qt::CaseInsensitive) == 0;
                if (!unfilled)
                    Set(Source, c.Field, v);
            }
        } catch (const std::exception& e) {
            // The columns written before the failure keep their values, and the export of the
            // object goes on.
            ProgressError(ExceptionText(e));
        }
    }

private:
    bool IsTextColumn(const QString& Column) const
    {
        // Asks the output table itself instead of the column definition, because the two can
        // differ in type when the table already existed.
        const int i = FOut.FieldIndex(Column);
        if (i < 0)
            return false;
        const TidaFieldType t = FOut.GetFieldsInfo().at(i).Def.DataType;
        return t == idaAnsiString || t == idaUniString;
    }

    const TShpColumns& FColumns;
    IidaDataSource& FOut;
    void* FRec;
};

// The object's row of the source table in a buffer of that table; false
// when there is none.
bool readSource(const std::shared_ptr<IDbFile>& Source, const TGrfIdt& Idt, TidaRecordBuffer& Buffer)
{
    return Source && Source->Read(Idt, Buffer.Data(), true);
}

template <class TLayerIntf>
std::shared_ptr<TLayerIntf> layerOf(TLayerType Type)
{
    // Null when there is no map, no layer manager, no such layer or one of another interface.
    // Callers then leave out the names the layer would have given.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerIntf>(layers->GetLayer(Type)) : nullptr;
}

} // namespace

namespace {

void writeNode(TKarbolinexGrfAppInterface& App, IGrfObject& Obj, const std::shared_ptr<IDbFile>& Source, TShpWriter& out)
{
    if (!Source)
        return;
    // The row is used in two ways: raw in the buffer for copying stored values by name, and
    // decoded in rec for the codes, the intensities and the sums. If either step fails, none of
    // the node's columns is written.
    TidaRecordBuffer buffer(Source->GetDataSource());
    TUzelRec rec;
    if (!readSource(Source, Obj.GetIdt(), buffer) || !ReadRow(tUzelDef::UzelFieldDef(), buffer.Data(), rec))
        return;
    out.Set(scsNode, QStringLiteral("District"), rec.District);
    out.Set(scsNode, QStringLiteral("Cadaster"), rec.Cadaster);
    out.Set(scsNode, QStringLiteral("Red"), rec.Red);
    out.Set(scsNode, QStringLiteral("CrossingNumber"), rec.CrossingNumber);
    // A code of zero or less has no name to look up, so the name column stays unset.
    if (rec.District > 0)
        if (const auto dst = layerOf<ILayerDst>(ltDst))
            out.Set(scsNode, QStringLiteral("DSTName"), dst->GetName(rec.District, QString()));
    if (rec.Cadaster > 0)
        if (const auto cad = layerOf<ILayerCad>(ltCad))
            out.Set(scsNode, QStringLiteral("CADName"), cad->GetName(rec.Cadaster, QString()));
    if (rec.CrossingNumber > 0)
        if (const auto stn = layerOf<ILayerStn>(ltStn)) {
            QString name;
            stn->CrossingName(rec.CrossingNumber, cncStreets, name);
            out.Set(scsNode, QStringLiteral("CrossName"), name);
        }
    IidaDataSource& src = *Source->GetDataSource();
    for (const char* n : NodeTailFields) {
        const QString field = QString::fromLatin1(n);
        // The total is computed from the record, not copied from the stored field; the other
        // fields are copied when the source table has them.
        if (field == QLatin1StringView("Celkem"))
            out.Set(scsNode, field, rec.IntenzitaCelkem());
        else if (src.FieldIndex(field) >= 0)
            out.Set(scsNode, field, src.GetTrueValue(buffer.Data(), field));
    }
    // Without an accident table the node's own columns are still written and the statistics stay
    // unset.
    if (const IDaradDbFilePtr accidents = App.AccidentTable())
        out.Statistics(scsNodeStatistics, accidents->DataNehodyUzlu(rec));
}

void writeSection(TKarbolinexGrfAppInterface& App, IGrfObject& Obj, const std::shared_ptr<IDbFile>& Source, TShpWriter& out)
{
    if (!Source)
        return;
    TidaRecordBuffer buffer(Source->GetDataSource());
    TUsekRec rec;
    if (!readSource(Source, Obj.GetIdt(), buffer) || !ReadRow(tUsekDef::UsekFieldDef(), buffer.Data(), rec))
        return;
    IidaDataSource& src = *Source->GetDataSource();
    out.Set(scsSection, QStringLiteral("Red1"), rec.Red1);
    out.Set(scsSection, QStringLiteral("Red2"), rec.Red2);
    out.Set(scsSection, QStringLiteral("Length"), src.GetTrueValue(buffer.Data(), QStringLiteral("Length")));
    QString street, start, end;
    // Success does not promise names: each may come back empty, so each falls back separately to
    // the text stored in the section's record. A section can thus take its street from the layer
    // and its end from the record.
    if (App.SectionStreetNames(rec.Red1, rec.Red2, street, start, end)) {
        if (street.isEmpty())
            street = rec.Ulice;
        if (start.isEmpty())
            start = rec.Zacatek;
        if (end.isEmpty())
            end = rec.Konec;
    } else {
        street = rec.Ulice;
        start = rec.Zacatek;
        end = rec.Konec;
    }
    out.Set(scsSection, QStringLiteral("Ulice"), street);
    out.Set(scsSection, QStringLiteral("Zacatek"), start);
    out.Set(scsSection, QStringLiteral("Konec"), end);
    const TidaFields fields = tUsekDef::UsekFieldDef();
    // Osobni1 .. Celkem2: the fields after Konec up to the last section column.
    for (int i = SectionFirst + 6; i <= SectionLast && i < fields.size(); ++i) {
        const QString field = fields[i].Name;
        // As with the node's total, the two directional totals are computed from the record
        // instead of being copied.
        if (field.compare(QLatin1StringView("Celkem1"), Qt::CaseInsensitive) == 0)
            out.Set(scsSection, field, rec.IntenzitaTam());
        else if (field.compare(QLatin1StringView("Celkem2"), Qt::CaseInsensitive) == 0)
            out.Set(scsSection, field, rec.IntenzitaZpet());
        else
            out.Set(scsSection, field, src.GetTrueValue(buffer.Data(), field));
    }
    // The sums the section's analysis shows: both directions, with the
    // relative accident rate, the severity index and the accidents per
    // 100 m from the section's length and intensity.
    if (const IDaradDbFilePtr accidents = App.AccidentTable())
        out.Statistics(scsSectionStatistics, accidents->DataNehodyUseku(rec));
}

// An accident or a collision place: the columns of the police record, each
// from its field.
void writeAccident(TShpColumnSource Columns, IGrfObject& Obj, const std::shared_ptr<IDbFile>& Source,
                   TShpWriter& out)
{
    if (!Source)
        return;
    TidaRecordBuffer buffer(Source->GetDataSource());
    // Columns picks the set of target columns, so the same code serves accidents and collision
    // places, whose column lists differ in source and prefix.
    if (readSource(Source, Obj.GetIdt(), buffer))
        out.CopyFields(Columns, *Source->GetDataSource(), buffer.Data());
}

void writeNodeArea(IGrfObject& Obj, const std::shared_ptr<IDbFile>& Source, TShpWriter& out)
{
    if (!Source)
        return;
    TidaRecordBuffer buffer(Source->GetDataSource());
    TUzelLokRec rec;
    if (readSource(Source, Obj.GetIdt(), buffer) && ReadRow(tUzelLokDef::UzelFieldDef(), buffer.Data(), rec))
        out.Set(scsNodeArea, QStringLiteral("Red1"), rec.Red);
}

void writeSectionArea(IGrfObject& Obj, const std::shared_ptr<IDbFile>& Source, TShpWriter& out)
{
    if (!Source)
        return;
    TidaRecordBuffer buffer(Source->GetDataSource());
    TUsekLokRec rec;
    if (!readSource(Source, Obj.GetIdt(), buffer) || !ReadRow(tUsekLokDef::UsekFieldDef(), buffer.Data(), rec))
        return;
    out.Set(scsSectionArea, QStringLiteral("Red1"), rec.Red1);
    out.Set(scsSectionArea, QStringLiteral("Red2"), rec.Red2);
}

} // namespace

TidaFields TKarbolinexGrfAppInterface::ExportShpDbDefFields(int aShpKind, uint16_t aLevel, bool aExportByLevels)
{
    (void)aShpKind;
    // By levels, aLevel has to be the level of the objects exported later, because
    // ExportShpDbAddData builds its list from each object's own level.
    return KarbolinexShpFields(KarbolinexShpColumns(aLevel, aExportByLevels));
}

IDaradDbFilePtr TKarbolinexGrfAppInterface::AccidentTable()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return nullptr;
    // The accidents of the file being exported: after a change of the work
    // file the table of the new one.
    const QString table = layer->WorkDatabaseName() + QLatin1Char('/') + layer->WorkTableName();
    // The cache key is database name, slash, table name. The accident table is needed for each
    // node and section, so it is opened again only when that key changes or no table is held.
    if (FNehTbl && FNehTblName == table)
        return FNehTbl;
    FNehTbl = std::dynamic_pointer_cast<IDaradDbFile>(
        PrimaryDatabase(layer->WorkTableName(), layer->WorkPassword(), scsAccident, false, false));
    // After a failed opening the key is cleared along with the table, so the next call tries
    // again.
    FNehTblName = FNehTbl ? table : QString();
    return FNehTbl;
}

bool TKarbolinexGrfAppInterface::ExportShpDbAddData(int aShpKind, const std::shared_ptr<IGrfObject>& aGrfObject,
                                                    bool aExportByLevels,
                                                    const std::shared_ptr<IidaDataSource>& aDataSource,
                                                    const std::shared_ptr<IDbFile>& aSourceDbFile, void* aRec)
{
    (void)aShpKind;
    // Having nothing to write counts as success, as do an unknown level and an unreadable source
    // row: each path of this method returns true.
    if (!aGrfObject || !aDataSource || !aRec)
        return true;
    // Must stay a named local declared before the writer, which keeps a reference to it.
    const TShpColumns columns = KarbolinexShpColumns(aGrfObject->GetIdt().Level, aExportByLevels);
    TShpWriter out(columns, *aDataSource, aRec);
    const uint16_t level = aGrfObject->GetIdt().Level;
    // Each writer takes only the objects of its own level: in the combined
    // form an object of another level (an accident point, say) carries a
    // record of another table, which no node or area record can hold.
    if (aExportByLevels) {
        switch (level) {
        case scsNode: writeNode(*this, *aGrfObject, aSourceDbFile, out); break;
        case scsSection: writeSection(*this, *aGrfObject, aSourceDbFile, out); break;
        case scsNodeArea: writeNodeArea(*aGrfObject, aSourceDbFile, out); break;
        case scsSectionArea: writeSectionArea(*aGrfObject, aSourceDbFile, out); break;
        case scsAccident: writeAccident(scsAccident, *aGrfObject, aSourceDbFile, out); break;
        case scsCollisionPlace: writeAccident(scsCollisionPlace, *aGrfObject, aSourceDbFile, out); break;
        default: break;
        }
        return true;
    }
    // In the combined form the kind and the level must both fit: 1 goes with nodes, accidents and
    // collision places, 2 with sections, 3 with both sorts of area. Anything else leaves the added
    // columns unset.
    switch (aGrfObject->GetKind()) {
    case 1:
        // The cast in the accident branch is valid because the enum values are the level numbers
        // themselves, 10 and 11.
        if (level == scsNode)
            writeNode(*this, *aGrfObject, aSourceDbFile, out);
        else if (level == scsAccident || level == scsCollisionPlace)
            writeAccident(TShpColumnSource(level), *aGrfObject, aSourceDbFile, out);
        break;
    case 2:
        if (level == scsSection)
            writeSection(*this, *aGrfObject, aSourceDbFile, out);
        break;
    case 3:
        if (level == scsSectionArea)
            writeSectionArea(*aGrfObject, aSourceDbFile, out);
        else if (level == scsNodeArea)
            writeNodeArea(*aGrfObject, aSourceDbFile, out);
        break;
    default: break;
    }
    return true;
}

// Derives the street of a section and the cross streets at its two ends from the crossings of its
// nodes. False means that the lookup was impossible: no node table, a node without a crossing or
// no street layer. True can still come with empty names.
bool TKarbolinexGrfAppInterface::SectionStreetNames(int32_t Node1, int32_t Node2, QString& Street, QString& Start,
                                                    QString& End)
{
    Street.clear();
    Start.clear();
    End.clear();
    if (!FUzelTbl)
        return false;
    const int32_t crossing1 = FUzelTbl->Uzel(Node1).CrossingNumber;
    const int32_t crossing2 = FUzelTbl->Uzel(Node2).CrossingNumber;
    if (crossing1 == 0 || crossing2 == 0)
        return false;
    const auto stn = layerOf<ILayerStn>(ltStn);
    if (!stn)
        return false;
    TStreetLapRec lap;
    // A street lap is stored for an ordered pair of crossings, so the section is tried in both
    // directions.
    bool found = stn->StreetLapRec(TStreetLap{crossing1, crossing2}, lap) && lap.StreetLap.NotNull();
    if (!found) {
        // Clears whatever the failed first lookup may have left in the record.
        lap = TStreetLapRec();
        found = stn->StreetLapRec(TStreetLap{crossing2, crossing1}, lap) && lap.StreetLap.NotNull();
    }
    TStreetLapsInfo laps1, laps2;
    // Needed even when the lap was found, because the cross streets at both ends are chosen from
    // these lists.
    stn->CrossingShoulder(crossing1, laps1);
    stn->CrossingShoulder(crossing2, laps2);
    int32_t main = 0;
    if (found) {
        main = lap.StreetNumber;
    } else {
        // Without a lap, the main street is the first one at crossing 1 that also occurs at
        // crossing 2. With streets 12 and 7 at the first and 7 and 30 at the second, main is 7,
        // Start becomes street 12 and End street 30.
        for (const TStreetLapInfo& a : laps1) {
            for (const TStreetLapInfo& b : laps2)
                if (a.StreetNumber == b.StreetNumber) {
                    main = a.StreetNumber;
                    // Leaves the inner loop only. A shared number 0 therefore ends the inner
                    // search but not the outer one, which goes on until main is nonzero.
                    break;
                }
            if (main != 0)
                break;
        }
    }
    // The crossings are known but share no street; the caller gets three empty names and uses the
    // stored texts.
    if (main == 0)
        return true;
    Street = stn->StreetName(main, QString());
    // The street that meets the main one at a crossing: a real street
    // (a positive number) first, then any other, then the first there is.
    auto side = [&](const TStreetLapsInfo& Laps) -> QString {
        // With main 7, the list -3, 7, 12 gives street 12 here; the list -3, 7 gives -3 in the
        // second pass.
        for (const TStreetLapInfo& l : Laps)
            if (l.StreetNumber > 0 && l.StreetNumber != main)
                return stn->StreetName(l.StreetNumber, QString());
        for (const TStreetLapInfo& l : Laps)
            if (l.StreetNumber != main)
                return stn->StreetName(l.StreetNumber, QString());
        // Reached when the list is empty or holds nothing but the main street, which is then named
        // as its own cross street.
        return Laps.isEmpty() ? QString() : stn->StreetName(Laps.first().StreetNumber, QString());
    };
    // Start belongs to Node1 and End to Node2, even if the lap was found in the reverse direction.
    Start = side(laps1);
    End = side(laps2);
    return true;
}
