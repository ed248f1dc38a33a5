/*
 * Builds the field and column descriptions that the street-network tables share, moves identifiers
 * and history stamps in and out of record memory, and turns stored codes into display texts. The
 * field lists and the read and write functions are tied by position: a group of fields starts at
 * index First and the members follow in the order the list declares them. Services such as users,
 * server time and layer names are reached through the global Map when needed, and a missing one
 * mostly leaves a value as it was. For a new record, StampHistory has to run before
 * CreationFromUpdate, which copies what the former set.
 */
#include "kernel/layers/streets/StreetNetTables.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaFieldsRead.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>
#include <vector>

namespace streetnet {

namespace {

// A delete of many records on a busy store may take a while, as the
// table's own clear may.
constexpr int ClearTimeout = 60000;

// The documents counted in the Documents columns: every type, any topic.
const QString AnyTopic = QStringLiteral("*");

} // namespace

// Captions are decoded as UTF-8 because they hold Czech letters, names as Latin-1. Size is
// narrowed to 16 bits, so it must lie between 0 and 65535.
TidaField Field(const char* Name, const char* OldName, TidaFieldType Type, int Size, TidaFieldMode Mode,
                const char* Caption)
{
    return TidaField::Make(QString::fromLatin1(Name), QString::fromLatin1(OldName), Type, uint16_t(Size), Mode,
                           QString::fromUtf8(Caption));
}

// The strings are copied into QStrings, so the pointers in c need to live only for the call. The
// empty text after DefaultIndex and the closing false and empty text are fixed here; a TColumn
// cannot set them.
TWizardField Column(const TColumn& c)
{
    return TWizardField::Make(QString::fromLatin1(c.Name), c.Type, QString::fromUtf8(c.Params), c.Visible,
                              QString::fromLatin1(c.LinkIndex), c.DefaultIndex, QString(), c.Width, c.Alignment,
                              c.Agregation, c.Position, c.ReadOnly, c.Find, false, QString());
}

TWizardFields Columns(std::initializer_list<TColumn> List)
{
    TWizardFields list;
    for (const TColumn& c : List)
        list << Column(c);
    return list;
}

// WriteIdt and ReadIdt address these four by offset, so reordering them or inserting a field
// between them means changing both functions as well.
TidaFields IdtFields(const char* NumberOldName, const char* NumberCaption)
{
    return MakeIdaFields({
        Field("Kind", "", idaByte, 0, fmData, "Druh"),
        Field("Level", "", idaWord16, 0, fmData, "Vrstva"),
        Field("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        Field("Number", NumberOldName, idaInt32, 0, fmData, NumberCaption),
    });
}

TWizardFields IdtColumns(TWizardVisible Visible)
{
    return Columns({
        {"Kind", wtGrfKind, Visible, "", 0, waLeftJustify, agCase},
        {"Level", wtGrfLevel, Visible, "", 0, waLeftJustify, agCase},
        {"Specif", wtGrfSpecif, Visible, "", 0, waDefault, agList},
        {"Number", wtGrfNumber, Visible, "Idt", 0, waDefault, agList},
    });
}

// With First = 4, for example, the kind goes to field 4 and the number to field 7.
void WriteIdt(IidaDataSource& Table, void* Record, int First, const TGrfIdt& Idt)
{
    Table.SetValue(Record, First, int(Idt.Kind));
    Table.SetValue(Record, First + 1, int(Idt.Level));
    Table.SetValue(Record, First + 2, Idt.Specif);
    Table.SetValue(Record, First + 3, Idt.Number);
}

TGrfIdt ReadIdt(IidaDataSource& Table, const void* Record, int First)
{
    // The casts to 8 and 16 bits match the idaByte and idaWord16 types that IdtFields declares for
    // kind and level.
    return TGrfIdt::Make(uint8_t(Table.GetTrueValue(Record, First).toUInt()),
                         uint16_t(Table.GetTrueValue(Record, First + 1).toUInt()),
                         Table.GetTrueValue(Record, First + 2).toInt(), Table.GetTrueValue(Record, First + 3).toInt());
}

// The order is a contract with WriteHistory and ReadHistory, which reach the fields as First to
// First + 3.
TidaFields HistoryFields()
{
    return MakeIdaFields({
        Field("CreationTime", "", idaDateTime, 0, fmData, "Datum založení"),
        Field("CreationUser", "", idaWord32, 0, fmData, "Založil"),
        Field("UpdateTime", "", idaDateTime, 0, fmData, "Datum aktualizace"),
        Field("UpdateUser", "", idaWord32, 0, fmData, "Aktualizoval"),
    });
}

TWizardFields HistoryColumns()
{
    return Columns({
        {"CreationTime", wtCreationTime, wvHide, "", 120, waDefault, agInterval},
        {"CreationUser", wtCreationUser, wvHide, "", 100, waLeftJustify, agCase},
        {"UpdateTime", wtUpdateTime, wvHide, "", 120, waDefault, agInterval},
        {"UpdateUser", wtUpdateUser, wvHide, "", 100, waLeftJustify, agCase},
    });
}

TidaFields SelectDocumentsFields()
{
    return MakeIdaFields({
        Field("Select", "", idaPicture, 0, fmCalculated, "Výběr"),
        Field("Documents", "", idaInt32, 0, fmCalculated, "Připojené dokumenty"),
    });
}

TWizardFields SelectDocumentsColumns()
{
    // The values after wfNone are, in TColumn's order, DefaultIndex, Position and ReadOnly: the
    // two columns take positions 1 and 2 and cannot be edited, as their fields are calculated.
    return Columns({
        {"Select", wtSelect, wvShow, "", 20, waDefault, agCase, wfNone, false, 1, true},
        {"Documents", wtUnchanged, wvShow, "", 20, waDefault, agCase, wfNone, false, 2, true},
    });
}

void WriteHistory(IidaDataSource& Table, void* Record, int First, const THistoryRec& History)
{
    Table.SetValue(Record, First, History.CreationTime);
    // The user number travels as an unsigned 32-bit value, like the idaWord32 field that holds it.
    Table.SetValue(Record, First + 1, QVariant::fromValue(History.CreationUser));
    Table.SetValue(Record, First + 2, History.UpdateTime);
    Table.SetValue(Record, First + 3, QVariant::fromValue(History.UpdateUser));
}

void ReadHistory(IidaDataSource& Table, const void* Record, int First, THistoryRec& History)
{
    History.CreationTime = Table.GetTrueValue(Record, First).toDouble();
    History.CreationUser = Table.GetTrueValue(Record, First + 1).toUInt();
    History.UpdateTime = Table.GetTrueValue(Record, First + 2).toDouble();
    History.UpdateUser = Table.GetTrueValue(Record, First + 3).toUInt();
}

void StampHistory(THistoryRec& History, bool SetHistory)
{
    // Without the stamp request the history passes through unchanged, so a caller can store stamps
    // it already has, as when copying a record.
    if (!SetHistory || !Map)
        return;
    // User and time are set independently: if only one service is there, the other stamp keeps the
    // value that came in History.
    if (const ISysAdminMgrPtr admin = Map->GetSysAdmin())
        History.UpdateUser = admin->ActiveUser();
    if (const IAscPtr asc = Map->GetAsc())
        History.UpdateTime = asc->ServerTime();
}

void CreationFromUpdate(THistoryRec& History, bool SetHistory)
{
    if (!SetHistory)
        return;
    // Copying the update stamps, rather than asking the services again, makes both pairs of a new
    // record identical. StampHistory must have run on the same History before this.
    History.CreationTime = History.UpdateTime;
    History.CreationUser = History.UpdateUser;
}

// Condition is used twice, as the table's filter and verbatim after WHERE, so it has to be valid
// in both places. A filter that cannot be applied ends the call before anything is deleted.
bool DeleteFiltered(IidaTable& Table, const QString& Name, const QString& Condition)
{
    if (!Table.FilterApply(Name, Condition))
        return false;
    // The table's own clear keeps to its range but not to its filters: the
    // records that pass go in one statement of the same condition.
    const IidaDatabasePtr db = Table.GetDatabase();
    const bool deleted = db && db->ExecQuery(Table.GetPassword(),
                                             QStringLiteral("DELETE FROM ") + SqlQuotedIdent(Table.GetName()) +
                                                 QStringLiteral(" WHERE ") + Condition,
                                             ClearTimeout) != nullptr;
    // The filter goes whether or not the delete succeeded, so later reads see the whole range
    // again. The result tells only that the statement ran; it is also true when no record matched.
    Table.FilterRemove(Name);
    return deleted;
}

// Map and its database manager are used unchecked, so they must exist. TStreetNetFile calls this
// only for a table it has just obtained, which already required both.
IDocumentLinkFilePtr AttachDocs(const QString& DatabaseName, const QString& TableName)
{
    return TDocumentLinkFile::Attach(Map->GetIda()->GetDefaultSession(), DatabaseName,
                                     TableName.isEmpty() ? StreetNetDocTableName : TableName, QString());
}

QString BeginsWith(const QString& Column, const QString& Prefix)
{
    // The prefix is escaped before the percent sign is added, so that sign is the pattern's only
    // wildcard: a prefix "5%" finds texts starting with exactly those two characters.
    return SqlLikeNoCase(Column, SqlLikeLiteral(Prefix) + u'%');
}

// The record passed to Each is valid only during that call, since its memory is released right
// after and reused for the next block. Each may rely only on the columns listed in Fields.
void EachRecordInBlocks(IidaTable& Table, const QList<int>& Fields, const std::function<void(const void* Rec)>& Each)
{
    // Records are read in blocks of this many.
    constexpr int Block = 1000;
    const size_t size = size_t(Table.GetRecordSize());
    std::vector<char> buffer(size * size_t(Block), 0);
    // Reading goes forward from the current position, so the table is first put at its start.
    Table.First();
    int count = 0;
    // A failed read ends the loop just as the end of the table does; the caller is not told which
    // it was.
    while (IdaRecordsReadFields(Table, buffer.data(), Block, count, Fields, rdForward) && count > 0) {
        int done = 0;
        // Records not handed on (after an exception) are released as well.
        const auto release = qScopeGuard([&] {
            // If Each throws on the third record of a full block, done is 2 and records 2 to 999
            // are released here. After a normal pass done equals count and nothing is left to do.
            for (; done < count; ++done)
                Table.RecordNull(buffer.data() + size * size_t(done));
        });
        for (; done < count; ++done) {
            void* rec = buffer.data() + size * size_t(done);
            Each(rec);
            Table.RecordNull(rec);
        }
    }
}

int CountDocs(const IDocumentLinkFilePtr& Docs, const TGrfIdt& Idt)
{
    return Docs ? Docs->CountDocs(Idt, AllDocumentTypes, AnyTopic) : 0;
}

// True means the column was recognized, not that a name was found: without the layer or the user
// administration, Value keeps the bare code and the result is still true. OwnColumn relies on this
// to keep such columns away from a table's own hook.
bool CommonValue(const QString& LowerName, QVariant& Value)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (LowerName == QLatin1StringView("cadaster")) {
        if (const auto cad = layers ? layers->GetCad() : nullptr)
            Value = cad->GetName(Value.toInt(), QString());
        return true;
    }
    if (LowerName == QLatin1StringView("district")) {
        if (const auto dst = layers ? layers->GetDst() : nullptr)
            Value = dst->GetName(Value.toInt(), QString());
        return true;
    }
    if (LowerName == QLatin1StringView("creationuser") || LowerName == QLatin1StringView("updateuser")) {
        if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
            Value = admin->GetUserName(Value.toUInt());
        return true;
    }
    return false;
}

bool PositionValue(IidaDataSource& Table, const void* Rec, int XField, int YField, const QString& LowerName,
                   QVariant& Value)
{
    if (LowerName == QLatin1StringView("x") || LowerName == QLatin1StringView("y")) {
        // A stored 1234567 is shown as 1234.567.
        Value = Value.toDouble() / 1000.0;
    } else if (LowerName == QLatin1StringView("rotation")) {
        const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
        Value = FormatAngle(cfg ? cfg->GetAngleFormat() : afDeg, 1, true, Value.toDouble());
    } else if (LowerName == QLatin1StringView("latitude") || LowerName == QLatin1StringView("longitude")) {
        // Latitude and longitude are computed from the record's own position fields and the
        // incoming Value is ignored. The point takes the YField value first and the XField value
        // second, both converted from millimetres to metres.
        const TMapCoordF p(Table.GetTrueValue(Rec, YField).toDouble() / 1000.0,
                           Table.GetTrueValue(Rec, XField).toDouble() / 1000.0);
        double latitude = 0;
        double longitude = 0;
        // One conversion yields both angles, so it runs for either column and the name picks the
        // one to show.
        JtskToWgs84(p, latitude, longitude);
        Value = FormatDegrees(2, LowerName == QLatin1StringView("latitude") ? latitude : longitude);
    } else {
        return false;
    }
    return true;
}

} // namespace streetnet
