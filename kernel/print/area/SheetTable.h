#pragma once
// The sheet table: an in-memory table of the database layer with one record
// per printed sheet, the data source of every print template. The report
// engine makes one page per record and the sheet painting reads the record's
// centre, size, turn, scale and cut mode. The records come from the print
// area (SheetRecords, pure, so that they are tested without a table); the
// located numbers of the cadastral territory, the city district and the
// area of influence at each centre come from the layer manager's layers.
// Main thread only.
#include "kernel/ida/IdaIntf.h"
#include "kernel/print/area/PrintArea.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct TPrintSheetRec
{
    int32_t PageNumber = 0;
    int32_t PgUp = 0;
    int32_t PgDown = 0;
    int32_t PgLeft = 0;
    int32_t PgRight = 0;
    double Y = 0;
    double X = 0;
    double Width = 0;
    double Height = 0;
    // Radians, although the field's caption says degrees.
    double Rotation = 0;
    double Scale = 0;
    int32_t Cadaster = 0;
    int32_t District = 0;
    int32_t Region = 0;
    uint8_t CutMode = 0;
};

// The records of the area in table order (the overview first when
// TilePreview is on); empty when the area is not sound.
QList<TPrintSheetRec> SheetRecords(const TPrintAreaGeometry& Area, bool TilePreview);

class TPrintSheetTable
{
public:
    static constexpr int TableKind = 29;
    static constexpr int RecordSize = 81;
    static const QString IndexName;

    // Fills Cadaster, District and Region of a record; the default locates
    // the record's centre in the layer manager's layers.
    using TLocator = std::function<void(TPrintSheetRec&)>;
    static void LocateInLayers(TPrintSheetRec& Rec);

    static const TidaFields& Fields();
    static const TidaIndices& Indices();

    // The table in that session and database, named from "<Print" and ">";
    // null with "Chyba při otevření tiskového souboru!" shown when it cannot
    // be made.
    static std::unique_ptr<TPrintSheetTable> Create(const QString& Session, const QString& Database);
    // In the application's session and configuration database.
    static std::unique_ptr<TPrintSheetTable> Create();
    ~TPrintSheetTable();

    const IidaTablePtr& Table() const { return FTable; }
    QString Name() const { return FName; }

    // Empties the table and writes the area's records, each located;
    // False with the refusal shown when the area is not sound, or with the
    // database layer's error shown when a write failed.
    bool Fill(const TPrintAreaGeometry& Area, bool TilePreview, const TLocator& Locator = LocateInLayers);
    QList<TPrintSheetRec> Records();

    // The displayed value of a field of a record: the cut mode's text, the
    // names of the located areas ("Neznámý", "Neznámá" when unknown); other
    // fields as the value's text.
    static QString FormatSheetValue(const QString& Field, const QVariant& Value);

    // A record buffer of the table and the record it holds, field by field.
    void ToRecord(const TPrintSheetRec& Rec, void* Record) const;
    TPrintSheetRec FromRecord(const void* Record) const;

private:
    TPrintSheetTable(const IidaTablePtr& Table, const QString& Name) : FTable(Table), FName(Name) {}

    IidaTablePtr FTable;
    QString FName;
};
