#pragma once
// TidaDataSet: any data source of the layer as a read-only Qt table model, so
// that item views and report components can read tables and query results.
// Rows are fetched from the cursor in batches as a view asks for them; each
// row keeps its record and the cursor's bookmark of it.
#include "kernel/ida/IdaTypes.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <memory>
#include <vector>

class TidaDataSource;

// Field types of the data-set model.
enum TFieldType : uint8_t {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftDate, ftTime,
    ftDateTime, ftBytes, ftAutoInc, ftBlob, ftWideString, ftLargeint
};

struct TFieldDef
{
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    QString DisplayLabel;
    int FieldNo = 0; // position in the data source + 1
};
using TFieldDefs = QList<TFieldDef>;

// The data-set field type and size of a field; false for types that have none.
bool IdaFieldToFieldDef(const TidaField& Field, TFieldDef& Def);

class TidaDataSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Rows fetched per request of a view.
    static constexpr int FetchBatch = 256;

    TidaDataSet();
    ~TidaDataSet() override;

    // Points the model at a data source (not owned; the source owns the model).
    void SetDataSource(TidaDataSource* Value);
    TidaDataSource* DataSource() const { return FDataSource; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    bool Active() const { return FDataSource != nullptr; }
    // Number of records of the data source (-1 when the engine cannot tell).
    int RecordCount() const;
    // Fetches every remaining row.
    void FetchAll();
    // The text of a field of a fetched row, as users see it.
    QString DisplayText(int Row, int Column) const;
    // The stored value of a field of a fetched row (Null when empty).
    QVariant FieldValue(int Row, int Column) const;
    // The content of a blob or text field of a row for reading (mode
    // QIODevice::ReadOnly); any other mode or field gives an empty stream.
    std::unique_ptr<QIODevice> CreateBlobStream(int Row, int Column, QIODevice::OpenMode Mode) const;
    // Moves the data source to the row's record.
    bool GotoRow(int Row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Row
    {
        std::vector<char> Record;
        QByteArray Bookmark;
    };
    void clearRows();
    int fieldOf(int Column) const { return FFieldDefs[Column].FieldNo - 1; }

    TidaDataSource* FDataSource = nullptr;
    TFieldDefs FFieldDefs;
    std::vector<Row> FRows;
    bool FAtEnd = true;
    int FRecordLength = 0;
};
