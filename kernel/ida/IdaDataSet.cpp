/*
 * Presents a data source as a read-only Qt table model that loads its records in batches as a view
 * asks for them. SetDataSource derives the columns from the source's fields, and fetchMore copies
 * records into FRows together with their bookmarks. Display texts, edit values and blob contents
 * are then obtained from those copies through the source, which knows the record layout. GotoRow
 * goes the other way and moves the source to the record of a given row.
 */
#include "kernel/ida/IdaDataSet.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/ida/IdaStreams.h"

#include <QBuffer>
#include <QDateTime>

// Maps a source field to a column definition, several source types sharing one column type. False
// means the type has no counterpart; Def is then only partly filled and the caller drops it.
bool IdaFieldToFieldDef(const TidaField& Field, TFieldDef& Def)
{
    // Size is cleared first because only the byte array, character and sized string types set it.
    Def.Size = 0;
    switch (Field.DataType) {
    case idaAutoInc: Def.DataType = ftAutoInc; break;
    case idaBoolean: Def.DataType = ftBoolean; break;
    case idaByte: case idaWord16: Def.DataType = ftWord; break;
    case idaWord32: case idaInt32: Def.DataType = ftInteger; break;
    case idaInt8: case idaInt16: Def.DataType = ftSmallint; break;
    case idaInt64: Def.DataType = ftLargeint; break;
    case idaSingle: case idaDouble: case idaExtended: Def.DataType = ftFloat; break;
    case idaDate: Def.DataType = ftDate; break;
    case idaTime: Def.DataType = ftTime; break;
    case idaDateTime: Def.DataType = ftDateTime; break;
    case idaByteArray: Def.DataType = ftBytes; Def.Size = Field.DataSize; break;
    case idaBlob: case idaPicture: Def.DataType = ftBlob; break;
    case idaUniChar: Def.DataType = ftWideString; Def.Size = 1; break;
    case idaUniString: Def.DataType = ftWideString; Def.Size = Field.DataSize; break;
    case idaUniText: Def.DataType = ftWideString; break;
    case idaAnsiChar: Def.DataType = ftString; Def.Size = 1; break;
    case idaAnsiString: Def.DataType = ftString; Def.Size = Field.DataSize; break;
    case idaAnsiText: Def.DataType = ftString; break;
    default: return false;
    }
    Def.Name = Field.Name;
    Def.DisplayLabel = Field.Caption.isEmpty() ? Field.Name : Field.Caption;
    return true;
}

TidaDataSet::TidaDataSet() = default;

// The rows are released through the source while the members are still alive.
TidaDataSet::~TidaDataSet() { clearRows(); }

// The records are raw byte buffers, so freeing the vector alone would run no cleanup for what
// their fields may refer to. The source gets each buffer through RecordNull first.
void TidaDataSet::clearRows()
{
    if (FDataSource)
        for (Row& r : FRows)
            FDataSource->RecordNull(r.Record.data());
    FRows.clear();
}

void TidaDataSet::SetDataSource(TidaDataSource* Value)
{
    beginResetModel();
    // This must come before FDataSource changes, since the old buffers have the old source's
    // layout.
    clearRows();
    FDataSource = Value;
    FFieldDefs.clear();
    FRecordLength = 0;
    // Without a source the model counts as read to the end, so views ask for nothing. With one the
    // flag is cleared below, and rows come only on request.
    FAtEnd = true;
    if (FDataSource) {
        FRecordLength = FDataSource->GetRecordSize();
        const TidaFieldsInfo& fields = FDataSource->GetFieldsInfo();
        for (int i = 0; i < fields.size(); ++i) {
            TFieldDef def;
            if (IdaFieldToFieldDef(fields[i].Def, def)) {
                // FieldNo is the field's position in the source, counted from 1, and can differ
                // from the column. If the second of three fields has no counterpart, columns 0 and
                // 1 get FieldNo 1 and 3.
                def.FieldNo = i + 1;
                FFieldDefs.append(def);
            }
        }
        FAtEnd = false;
    }
    endResetModel();
}

// This is the source's own count, while rowCount gives only the rows fetched so far.
int TidaDataSet::RecordCount() const { return FDataSource ? FDataSource->GetRecordCount() : 0; }

int TidaDataSet::rowCount(const QModelIndex& parent) const
{
    // In a table model the cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TidaDataSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FFieldDefs.size());
}

bool TidaDataSet::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && FDataSource && !FAtEnd;
}

void TidaDataSet::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Reading never raises out of the model: an error is the end of data.
    const bool raise = FDataSource->GetExceptionOnError();
    FDataSource->SetExceptionOnError(false);
    // The records are gathered apart from FRows because beginInsertRows must be told the exact
    // number of new rows before they appear.
    std::vector<Row> batch;
    try {
        for (int i = 0; i < FetchBatch; ++i) {
            bool moved = true;
            // Both must be empty: FRows alone stays empty during the whole first batch, and every
            // turn of it would go back to the first record.
            if (FRows.empty() && batch.empty())
                FDataSource->First(); // the first read lands on the first record
            else
                moved = FDataSource->Next();
            // After First moved is still true, so it is left to RecordRead to find that there is
            // no record at all.
            if (!moved) {
                FAtEnd = true;
                break;
            }
            Row r;
            // At least one byte is allocated, so the pointer passed to RecordRead is valid even
            // for a record length of 0. The buffer starts zeroed.
            r.Record.assign(size_t(std::max(FRecordLength, 1)), 0);
            if (!FDataSource->RecordRead(r.Record.data(), true)) {
                FAtEnd = true;
                break;
            }
            FDataSource->GetBookmark(r.Bookmark);
            batch.push_back(std::move(r));
        }
    } catch (...) {
        // The records gathered before the exception are kept and inserted below; only further
        // reading stops.
        FAtEnd = true;
    }
    // The exception is swallowed above, so this line is reached on every path and the source gets
    // its own setting back.
    FDataSource->SetExceptionOnError(raise);
    // An empty batch must not reach beginInsertRows, whose last row would lie before the first.
    // With 100 rows held and 40 read, the range is 100 to 139.
    if (batch.empty())
        return;
    beginInsertRows(QModelIndex(), int(FRows.size()), int(FRows.size() + batch.size()) - 1);
    for (Row& r : batch)
        FRows.push_back(std::move(r));
    endInsertRows();
}

void TidaDataSet::FetchAll()
{
    // The loop ends because a fetch that adds no row has set FAtEnd.
    while (canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
}

QString TidaDataSet::DisplayText(int Row, int Column) const
{
    if (!FDataSource || Row < 0 || Row >= int(FRows.size()) || Column < 0 || Column >= FFieldDefs.size())
        return QString();
    return FDataSource->GetValueAsString(FRows[Row].Record.data(), fieldOf(Column));
}

QVariant TidaDataSet::FieldValue(int Row, int Column) const
{
    // A row not fetched yet counts as out of range and gives an invalid value; nothing is read on
    // demand here.
    if (!FDataSource || Row < 0 || Row >= int(FRows.size()) || Column < 0 || Column >= FFieldDefs.size())
        return QVariant();
    const int f = fieldOf(Column);
    const void* rec = FRows[Row].Record.data();
    return FDataSource->GetFieldsInfo()[f].Ignore ? FDataSource->GetValue(rec, f)
                                                  : FDataSource->GetTrueValue(rec, f);
}

QVariant TidaDataSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return DisplayText(index.row(), index.column());
    if (role == Qt::EditRole) {
        const QVariant v = FieldValue(index.row(), index.column());
        switch (FFieldDefs[index.column()].DataType) {
        case ftDate: case ftTime: case ftDateTime:
            // A stored value is the wall time it shows, so it is composed of its
            // date and time in the zone, never counted in milliseconds from 1899,
            // whose offset from UTC was not today's.
            return VarIsNull(v) ? v : QVariant(DateTimeToQDateTime(v.toDouble()));
        default: return v;
        }
    }
    if (role == Qt::TextAlignmentRole) {
        switch (FFieldDefs[index.column()].DataType) {
        case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftAutoInc: case ftLargeint:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant();
        }
    }
    return QVariant();
}

QVariant TidaDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers go to the base class, which numbers the rows from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= FFieldDefs.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return FFieldDefs[section].DisplayLabel;
    return QVariant();
}

Qt::ItemFlags TidaDataSet::flags(const QModelIndex& index) const
{
    // Read-only: items are never editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Moves the source, not the model. It fails for a row that is not fetched or has no bookmark, and
// otherwise returns the source's own answer.
bool TidaDataSet::GotoRow(int Row)
{
    if (!FDataSource || Row < 0 || Row >= int(FRows.size()) || FRows[Row].Bookmark.isEmpty())
        return false;
    return FDataSource->SetToBookmark(FRows[Row].Bookmark);
}

// The result is never null: each failure is logged and gives an open, empty stream. A caller
// therefore cannot tell a failure from an empty field by the stream alone.
std::unique_ptr<QIODevice> TidaDataSet::CreateBlobStream(int Row, int Column, QIODevice::OpenMode Mode) const
{
    auto buf = std::make_unique<QBuffer>();
    QByteArray content;
    // The mode must be exactly ReadOnly; a combination such as ReadOnly with Text is refused as
    // well.
    if (Mode != QIODevice::ReadOnly) {
        WriteLogLine(mtErr, QStringLiteral("TidaBlobStream: Not yet supported"));
    } else if (!FDataSource || Row < 0 || Row >= int(FRows.size()) || Column < 0
               || Column >= FFieldDefs.size()) {
        WriteLogLine(mtErr, QStringLiteral("TidaBlobStream: aBuffer = nil"));
    } else {
        const int f = fieldOf(Column);
        const TidaFieldType type = FDataSource->GetFieldsInfo()[f].Def.DataType;
        const QVariant v = FDataSource->GetValue(FRows[Row].Record.data(), f);
        switch (type) {
        case idaBlob: case idaPicture:
            content = IdaStreamContent(v.value<IStreamPtr>());
            break;
        // Both kinds of text come out as the bytes AnsiEncode makes, the Unicode one included.
        case idaUniText: case idaAnsiText: content = AnsiEncode(v.toString()); break;
        default:
            WriteLogLineFmt(mtErr, QStringLiteral("TidaBlobStream: field type not supported (%s)"),
                            {FieldTypeNames[type]});
        }
    }
    // The content is set before the buffer is opened, since QBuffer ignores setData while open.
    // The buffer keeps its own content, so the stream does not depend on the row afterwards.
    buf->setData(content);
    buf->open(QIODevice::ReadOnly);
    return buf;
}
