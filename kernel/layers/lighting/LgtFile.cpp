/*
 * Gives typed access to the table of lighting devices: it defines the columns and indices,
 * converts between record images and TLightingRec, and finds, writes, deletes and reads through
 * records. Single-record work switches the shared table handle to the index it needs and goes back
 * to the primary index afterwards, so callers should not count on a position kept between calls.
 * Cadastral and street names are stored beside their numbers and are brought up to date by SQL
 * statements. A value hook turns stored numbers into readable text for display.
 */
#include "kernel/layers/lighting/LgtFile.h"

#include "kernel/base/Format.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/PointTableRename.h"
#include "kernel/layers/streets/StreetNetTables.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

#include <vector>

using streetnet::Columns;
using streetnet::Field;

namespace {

// The table's fields in the order of its definition.
enum TLgtField : int {
    // The values are used as column positions in SetValue and GetTrueValue and as subscripts of
    // Fields(), so the order here and there must stay the same. For example lfInventoryNumber is
    // 5, the sixth column of the definition.
    lfID, lfCadNumber, lfCadName, lfStreetNumber, lfStreetName, lfInventoryNumber, lfDeviceType, lfPoleType,
    lfAcquisitionType, lfY, lfX, lfRotation, lfLatitude, lfLongitude
};

// These names must match the ones given in Indices(), since SetActiveIndex selects by name.
const QString IndexId = QStringLiteral("Id");
const QString IndexInventoryNumber = QStringLiteral("InventoryNumber");
const QString IndexCadNumber = QStringLiteral("CadNumber");
const QString IndexStreetNumber = QStringLiteral("StreetNumber");
const QString RegistryCaller = QStringLiteral("TLgtFile.Open");
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& TLgtFile::Fields()
{
    // A new column needs its place in TLgtField as well, and in RecToRecord and RecordToRec if it
    // is stored. Y and X are unsigned 32-bit thousandths, which reach up to 4294967.295 map units.
    // Latitude and Longitude are calculated and are not part of the written record.
    static const TidaFields fields = MakeIdaFields({
        Field("ID", "", idaInt32, 0, fmData, "Interní identifikátor"),
        Field("CadNumber", "", idaInt32, 0, fmData, "Katastr"),
        Field("CadName", "", idaAnsiString, 50, fmData, "Název katastru"),
        Field("StreetNumber", "", idaInt32, 0, fmData, "Ulice"),
        Field("StreetName", "", idaAnsiString, 64, fmData, "Název ulice"),
        Field("InventoryNumber", "", idaAnsiString, 10, fmData, "Inventární číslo"),
        Field("DeviceType", "", idaInt32, 0, fmData, "Typ zařízení"),
        Field("PoleType", "", idaInt32, 0, fmData, "Typ stožáru"),
        Field("AcquisitionType", "", idaInt32, 0, fmData, "Typ pořízení"),
        Field("Y", "", idaWord32, 0, fmData, "Souřadnice Y - JTSK"),
        Field("X", "", idaWord32, 0, fmData, "Souřadnice X - JTSK"),
        Field("Rotation", "", idaSingle, 0, fmData, "Natočení"),
        Field("Latitude", "", idaAnsiString, 0, fmCalculated, "Zeměpisná šířka - WGS 84"),
        Field("Longitude", "", idaAnsiString, 0, fmCalculated, "Zeměpisná délka - WGS 84"),
    });
    return fields;
}

const TidaIndices& TLgtFile::Indices()
{
    const auto index = [](const char* Name, const char* Definition, const char* Caption, bool Primary) {
        return TidaIndex::Make(QString::fromUtf8(Name), QString::fromUtf8(Definition), QString::fromUtf8(Caption),
                               Primary, true, false, false);
    };
    // The secondary indices other than the inventory number's own end with the inventory number,
    // so devices of one street or cadastral area come sorted by it. Their leading column is what
    // UpdateName searches by.
    static const TidaIndices indices = MakeIdaIndices({
        index("Id", "Id", "Identifikátor", true),
        index("InventoryNumber", "InventoryNumber", "Inventární číslo", false),
        index("CadNumber", "CadNumber;InventoryNumber", "Číslo katastru", false),
        index("CadName", "CadName;InventoryNumber", "Název katastru", false),
        index("StreetNumber", "StreetNumber;InventoryNumber", "Číslo ulice", false),
        index("StreetName", "StreetName;InventoryNumber", "Název ulice", false),
    });
    return indices;
}

const TWizardFields& TLgtFile::Wizards()
{
    // The three type columns name their code list in the last entry; it must equal the column
    // name, under which GetCodeText looks the text up.
    static const TWizardFields wizards = Columns({
        {"ID", wtUnchanged, wvNever, "", 0, waDefault, agList},
        {"CadNumber", wtUnchanged, wvHide, "CadNumber", 150, waLeftJustify, agCase},
        {"CadName", wtUnchanged, wvShow, "CadName", 150, waDefault, agCase},
        {"StreetNumber", wtUnchanged, wvHide, "StreetNumber", 150, waLeftJustify, agCase},
        {"StreetName", wtUnchanged, wvShow, "StreetName", 150, waDefault, agCase},
        {"InventoryNumber", wtUnchanged, wvShow, "InventoryNumber", 60, waDefault, agList, wfEqualText, true, 1},
        {"DeviceType", wtLgtCodeFile, wvShow, "", 100, waLeftJustify, agCase, wfNone, false, 0, false, "DeviceType"},
        {"PoleType", wtLgtCodeFile, wvShow, "", 100, waLeftJustify, agCase, wfNone, false, 0, false, "PoleType"},
        {"AcquisitionType", wtLgtCodeFile, wvShow, "", 200, waLeftJustify, agCase, wfNone, false, 0, false,
         "AcquisitionType"},
        {"Y", wtUnchanged, wvHide, "", 80, waDefault, agInterval},
        {"X", wtUnchanged, wvHide, "", 80, waDefault, agInterval},
        {"Rotation", wtUnchanged, wvHide, "", 0, waDefault, agList},
        {"Latitude", wtUnchanged, wvHide, "", 100, waDefault, agList},
        {"Longitude", wtUnchanged, wvHide, "", 100, waDefault, agList},
    });
    return wizards;
}

TidaTableInfo TLgtFile::TableInfo()
{
    return TidaTableInfo::Make(ftLgt, TableVersion, TableRecordSize);
}

TidaTableOpenOptions TLgtFile::OpenOptions()
{
    return IdaTableChecks({ooCanRestructure});
}

// ---------------------------------------------------------------- creation

ILgtFilePtr TLgtFile::Attach(const QString& DatabaseName, const QString& TableName)
{
    // Without the database interface the result is null, and callers have to check for it. The
    // default session is used here, while Open takes a session by name.
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return TIdaFile::Attach<TLgtFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(),
                                      Fields(), Indices(), TableInfo(), OpenOptions());
}

void TLgtFile::Open(const QString& SessionName, const QString& DatabaseName, ILgtFilePtr& File, TIdaError& Error,
                    bool CanCreate, const QString& TableName)
{
    // Both results are set before anything can fail, so the early return leaves a null file
    // together with an error and never values from an earlier call.
    File.reset();
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(RegistryCaller, cmiIda))
        return;
    try {
        TidaTableInfo info = TableInfo();
        // Owner and application name are filled in only when the application service is present;
        // otherwise the table information stays as TableInfo gives it.
        if (const IAscPtr asc = Map->GetAsc()) {
            info.Owner = asc->GetAppOwner();
            info.AppName = asc->GetAppName();
        }
        TidaTableOpenOptions options = OpenOptions();
        if (CanCreate)
            options.Include(ooCanCreate);
        File = TIdaFile::Open<TLgtFile>(Map->GetIda()->GetSession(SessionName), DatabaseName, TableName, QString(),
                                        Fields(), Indices(), info, options, Error);
    } catch (const std::exception& e) {
        // No standard exception leaves this method: it is turned into an error code, and the file
        // is reset so that a null file is the sign of failure.
        Error = ExceptionToIdaError(e);
        File.reset();
    }
}

// ---------------------------------------------------------------- record memory

void TLgtFile::RecToRecord(const TLightingRec& Rec, void* Record) const
{
    // FTable is dereferenced without a check, so the caller must have tested it, as OnIndex does
    // for RecordWrite. The calculated columns are left out because they have no stored value.
    IidaDataSource& t = *FTable;
    t.SetValue(Record, lfID, Rec.ID);
    t.SetValue(Record, lfCadNumber, Rec.CadNumber);
    t.SetValue(Record, lfCadName, Rec.CadName);
    t.SetValue(Record, lfStreetNumber, Rec.StreetNumber);
    t.SetValue(Record, lfStreetName, Rec.StreetName);
    t.SetValue(Record, lfInventoryNumber, Rec.InventoryNumber);
    t.SetValue(Record, lfDeviceType, Rec.DeviceType);
    t.SetValue(Record, lfPoleType, Rec.PoleType);
    t.SetValue(Record, lfAcquisitionType, Rec.AcquisitionType);
    t.SetValue(Record, lfY, Rec.Coord.Y);
    t.SetValue(Record, lfX, Rec.Coord.X);
    t.SetValue(Record, lfRotation, Rec.Rotation);
}

TLightingRec TLgtFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    TLightingRec rec;
    // The numbers are needed as stored. A display text such as the one StoredProcedure puts in for
    // cadastral number 0 would become 0 in toInt, whatever the number was.
    rec.ID = t.GetTrueValue(Record, lfID).toInt();
    rec.CadNumber = t.GetTrueValue(Record, lfCadNumber).toInt();
    rec.CadName = t.GetTrueValue(Record, lfCadName).toString();
    rec.StreetNumber = t.GetTrueValue(Record, lfStreetNumber).toInt();
    rec.StreetName = t.GetTrueValue(Record, lfStreetName).toString();
    rec.InventoryNumber = t.GetTrueValue(Record, lfInventoryNumber).toString();
    rec.DeviceType = t.GetTrueValue(Record, lfDeviceType).toInt();
    rec.PoleType = t.GetTrueValue(Record, lfPoleType).toInt();
    rec.AcquisitionType = t.GetTrueValue(Record, lfAcquisitionType).toInt();
    // Read as unsigned to match the column type: a value above 2147483647 would not fit a signed
    // integer. Y comes first, as in TMapCoordF.
    rec.Coord = TMapCoordI(t.GetTrueValue(Record, lfY).toUInt(), t.GetTrueValue(Record, lfX).toUInt());
    rec.Rotation = t.GetTrueValue(Record, lfRotation).toFloat();
    return rec;
}

// ---------------------------------------------------------------- records

template <class TBody>
bool TLgtFile::OnIndex(const QString& Index, TBody&& Body)
{
    // The function given to Work puts the primary index back once the guard ends, after Body has
    // produced its result. It tests FTable itself because the guard is set up before the check
    // below.
    const auto work = Work([this] {
        if (FTable)
            FTable->ActivatePrimaryIndex();
    });
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    // Body can rely on two things: FTable is not null and the wanted index is active. Key values
    // it passes must therefore suit that index.
    return Body();
}

bool TLgtFile::Find(const QString& Index, const QVariant& Key, TLightingRec& Rec)
{
    // Reset before the search, so a failed one leaves default values and not the caller's old
    // data.
    Rec = TLightingRec();
    return OnIndex(Index, [&] {
        TidaRecordBuffer record(FTable);
        if (!FTable->RecordFindF({Key}, record.Data(), false))
            return false;
        // Converted while the buffer is still alive; the result owns its values and does not
        // depend on the record image.
        Rec = RecordToRec(record.Data());
        return true;
    });
}

bool TLgtFile::RecordRead(int32_t ID, TLightingRec& Rec)
{
    return Find(IndexId, ID, Rec);
}

bool TLgtFile::RecordRead(const QString& InventoryNumber, TLightingRec& Rec)
{
    return Find(IndexInventoryNumber, InventoryNumber, Rec);
}

bool TLgtFile::RecordWrite(const TLightingRec& Rec)
{
    // The inventory number decides between changing and adding, not the ID. Writing a record with
    // ID 7 and number "A12" overwrites the existing "A12" with all stored columns, the ID among
    // them, or adds a new record if there is no "A12".
    return OnIndex(IndexInventoryNumber, [&] {
        TidaRecordBuffer record(FTable);
        RecToRecord(Rec, record.Data());
        // The search also positions the table, and RecordModify then works on the record found, so
        // no other move may come between the two.
        if (FTable->SeekF({Rec.InventoryNumber}, true))
            return FTable->RecordModify(record.Data(), true);
        return FTable->RecordAdd(record.Data());
    });
}

bool TLgtFile::RecordDelete(const QString& InventoryNumber)
{
    // The deletion acts on the current record, so it must run only after a successful search; the
    // short-circuit ensures that an unknown number deletes nothing.
    return OnIndex(IndexInventoryNumber,
                   [&] { return FTable->SeekF({InventoryNumber}, true) && FTable->RecordDelete(); });
}

TReadResult TLgtFile::ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const TRecReadProc& Proc,
                                  const QString& Filter)
{
    // Undoes both changes made to the shared handle below. Without removing the filter, later
    // searches would see only the filtered records.
    const auto work = Work([this] {
        if (FTable) {
            FTable->FilterRemove(ReadFilterName);
            FTable->ActivatePrimaryIndex();
        }
    });
    if (!FTable)
        return lrError;
    try {
        // Records reach Proc in the order of their inventory numbers.
        FTable->SetActiveIndex(IndexInventoryNumber);
        // A filter that cannot be applied is raised as an exception, which the handler below logs
        // and turns into lrError. Going on would hand unfiltered records to the caller.
        if (!Filter.isEmpty() && !FTable->FilterApply(ReadFilterName, Filter))
            throw Exception(QStringLiteral("filtr nelze použít"));
        // The total is taken after the filter is set, and only for the mode that shows progress;
        // the other modes get 0.
        ProgressInit(Progress, Progress == pmProgress ? FTable->GetRecordCount() : 0, ProgressCaption,
                     AbortQuestion);
        TProgressDoneGuard done;
        const size_t size = size_t(FTable->GetRecordSize());
        // One buffer holds ReadBlock images side by side. With a record size of 200 bytes, image 3
        // starts at byte 600.
        std::vector<char> block(size * size_t(ReadBlock), 0);
        // The block's images are freed on every way out, the abort included.
        int read = 0;
        // Frees what each image read so far holds and then sets the count to 0, so a second call
        // finds nothing to free twice.
        const auto release = [&] {
            for (int i = 0; i < read; ++i)
                FTable->RecordNull(block.data() + size * size_t(i));
            read = 0;
        };
        // Declared after the buffer and therefore run before the buffer is destroyed; the other
        // order would free images in memory already gone.
        const auto freeBlock = qScopeGuard(release);
        FTable->First();
        while (FTable->RecordsRead(block.data(), ReadBlock, read, false, rdForward) && read > 0) {
            for (int i = 0; i < read; ++i) {
                // Proc gets a raw image that is valid only during the call, because the block is
                // released and refilled afterwards. RecordToRec makes a lasting copy.
                if (Proc)
                    Proc(block.data() + size * size_t(i));
                ProgressIncrement(1);
                // Checked after Proc, so on an abort the current record has already been
                // processed.
                if (ProgressInterrupted())
                    return lrAbort;
            }
            // The images must be released before the next read writes new ones over them.
            release();
        }
        return lrOK;
    } catch (const std::exception& e) {
        // An exception thrown by Proc also ends here, so the caller sees lrError and finds the
        // reason in the log.
        WriteLogLine(mtErr, QStringLiteral("TLgtFile.ReadRecords: ") + ExceptionText(e) + QStringLiteral(" (") +
                                GetLastErrorStr() + u')');
        return lrError;
    }
}

// ---------------------------------------------------------------- renames

void TLgtFile::ExecuteStatement(const QString& Sql)
{
    const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
    if (!db)
        return;
    // A failed statement is logged by the database layer.
    if (const IidaQueryPtr query = db->ExecQuery(FPassword, Sql, StatementTimeout))
        query->Close();
}

void TLgtFile::UpdateName(const QString& NameField, const QString& NumberField, int32_t Number, const QString& Name)
{
    const auto work = WorkInRange();
    if (!FTable)
        return;
    // Every field name other than CadNumber selects the street index, which is enough for the two
    // callers below.
    const QString& index = NumberField == QLatin1StringView("CadNumber") ? IndexCadNumber : IndexStreetNumber;
    // The statement is sent only when a stored name for this number differs, so repeated updates
    // with an unchanged name cost one look-up and write nothing.
    if (pointrename::NameDiffers(FTable, index, Number, NameField, Name))
        ExecuteStatement(pointrename::Statement(FTableName, NameField, NumberField, Number, Name));
}

void TLgtFile::UpdateCadasterName(int32_t CadNumber, const QString& CadName)
{
    UpdateName(QStringLiteral("CadName"), QStringLiteral("CadNumber"), CadNumber, CadName);
}

void TLgtFile::UpdateStreetName(int32_t StreetNumber, const QString& StreetName)
{
    UpdateName(QStringLiteral("StreetName"), QStringLiteral("StreetNumber"), StreetNumber, StreetName);
}

// ---------------------------------------------------------------- value hook

void TLgtFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    // Without a table the value stays as it came in.
    if (!FTable)
        return;
    // Lower case on both sides makes the comparison independent of how the caller spells the
    // column.
    const QString name = FieldName.toLower();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (name == QLatin1StringView("cadnumber")) {
        const int32_t number = Value.toInt();
        // Number 0 means that no cadastral area is set and has its own text, so it is never looked
        // up in the cadastral layer.
        if (number == 0) {
            Value = QStringLiteral("Neurčeno");
            return;
        }
        // The fallback keeps the number visible: 42 without a known name shows as "Neznámý (42)".
        // The same text serves when the cadastral layer is absent.
        const QString unknown = Format(QStringLiteral("Neznámý (%d)"), {number});
        const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
        Value = cad ? cad->GetName(number, unknown) : unknown;
    } else if (name == QLatin1StringView("devicetype") || name == QLatin1StringView("poletype") ||
               name == QLatin1StringView("acquisitiontype")) {
        const int32_t number = Value.toInt();
        const std::shared_ptr<ILayerLgt> lgt = layers ? layers->GetLgt() : nullptr;
        // The column's own spelling is the code list's name.
        const QString codeName = Fields()[name == QLatin1StringView("devicetype") ? lfDeviceType
                                          : name == QLatin1StringView("poletype") ? lfPoleType
                                                                                  : lfAcquisitionType]
                                     .Name;
        // Without the lighting layer there is no access to the code lists, so type 4 shows simply
        // as "4".
        Value = lgt ? lgt->GetCodeText(codeName, number) : QString::number(number);
    } else {
        // All remaining columns end up here, Latitude and Longitude among them. The routine
        // receives the record and the places of X and Y in it, in that order.
        streetnet::PositionValue(*FTable, Rec, lfX, lfY, name, Value);
    }
}
