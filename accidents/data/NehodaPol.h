#pragma once
// TNehodaPol: one detail table of the police accidents (pedestrians,
// vehicles or the consequences of the persons in a vehicle), named after
// the graphic-file layer's work table with the kind's suffix, in the layer's
// work database of the default session. Besides the generic table
// operations it answers what the accident dialog, the accident browser and
// the imports of police data need: free row numbers, writing a row, the
// rows of an accident, one row, and deleting an accident's rows.
//
// Row numbers are bytes; valid rows are numbered 1 to 255. An accident that
// has row 255 already gets no further number (0), never a wrapped one.
//
// A row or a kind that is not the table's own is refused (false, 0, no
// rows): the table never receives a row laid out for another table.
// Reads never raise. Main thread only, like every table wrapper.
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/ida/IdaFile.h"

#include <functional>
#include <memory>
#include <variant>
#include <vector>

// A row of any detail table; the alternative's index is its tSouboryPol.
using TSouborPolRow = std::variant<TNasledkyNeh, TChodciNeh, TVozidloNeh>;
using TSouborPolRows = std::vector<TSouborPolRow>;

class INehodaPol : public virtual IidaFile
{
public:
    // The kind of detail table this is.
    virtual tSouboryPol SouborPol() const = 0;
    // Rewrites the row of the same key (text columns included) or adds it.
    virtual bool WriteRec(const TSouborPolRow& aRec) = 0;
    // Adds aRec, whose key the caller knows is not there, without looking
    // for it first.
    virtual bool AddRec(const TSouborPolRow& aRec) = 0;
    // Adds Recs, whose keys the caller knows are not there, by a few
    // statements of many rows each: all of them, or none when the store
    // refuses one (false, the last error saying why).
    virtual bool AddRecs(const TSouborPolRows& Recs) = 0;
    // Whether a row with aRec's key exists.
    virtual bool ExistDN(const TSouborPolRow& aRec) = 0;
    // The next free row number of the accident Id (consequences: of its
    // vehicle Id_Voz): 1 when it has none, the highest + 1 otherwise, 0 when
    // 255 is taken or the kind is not the table's.
    virtual uint8_t GetFreeId(tSouboryPol SouborPol, const QString& Id, uint8_t Id_Voz) = 0;
    // Deletes the rows of the accident numbered 1..255 (consequences: every
    // row of the accident); rows of other accidents stay.
    virtual void DeleteDN(tSouboryPol SouborPol, const QString& Id) = 0;
    // The rows of the accident in key order; consequences of vehicle Id_Voz,
    // or of all its vehicles when Id_Voz is 0.
    virtual TSouborPolRows GetRecords(tSouboryPol SouborPol, const QString& Id, uint8_t Id_Voz) = 0;
    // Hands every pedestrian of the accident to Proc; false when the table
    // is not that of the pedestrians or cannot be read.
    virtual bool ReadChodci(const QString& Id, const std::function<void(const TChodciNeh&)>& Proc) = 0;
    virtual bool ReadChodec(const QString& Id, uint8_t Index, TChodciNeh& Rec) = 0;
    virtual bool ReadVozidlo(const QString& Id, uint8_t Index, TVozidloNeh& Rec) = 0;
    virtual bool ReadNasledky(const QString& Id, uint8_t Vozidlo, uint8_t Index, TNasledkyNeh& Rec) = 0;
};
using INehodaPolPtr = std::shared_ptr<INehodaPol>;

class TNehodaPol : public TIdaFile, public virtual INehodaPol
{
public:
    using TIdaFile::TIdaFile;

    // Opens the table of the kind beside the layer's work table, creating it
    // when CanCreate; null with the error otherwise (no session, no layer,
    // a missing table without CanCreate, a failed creation).
    static INehodaPolPtr Open(tSouboryPol SouborPol, bool CanCreate, TIdaError& Error);
    // The same for a named session, database and graphic-file table.
    static INehodaPolPtr Open(const IidaSessionPtr& Session, const QString& Database, const QString& GrfTable,
                              tSouboryPol SouborPol, bool CanCreate, TIdaError& Error);

    tSouboryPol SouborPol() const override { return FSouborPol; }
    bool WriteRec(const TSouborPolRow& aRec) override;
    bool AddRec(const TSouborPolRow& aRec) override;
    bool AddRecs(const TSouborPolRows& Recs) override;
    bool ExistDN(const TSouborPolRow& aRec) override;
    uint8_t GetFreeId(tSouboryPol SouborPol, const QString& Id, uint8_t Id_Voz) override;
    void DeleteDN(tSouboryPol SouborPol, const QString& Id) override;
    TSouborPolRows GetRecords(tSouboryPol SouborPol, const QString& Id, uint8_t Id_Voz) override;
    bool ReadChodci(const QString& Id, const std::function<void(const TChodciNeh&)>& Proc) override;
    bool ReadChodec(const QString& Id, uint8_t Index, TChodciNeh& Rec) override;
    bool ReadVozidlo(const QString& Id, uint8_t Index, TVozidloNeh& Rec) override;
    bool ReadNasledky(const QString& Id, uint8_t Vozidlo, uint8_t Index, TNasledkyNeh& Rec) override;

private:
    // Writes aRec: over the row of its key when Look finds one, else added.
    bool PutRec(const TSouborPolRow& aRec, bool Look);
    // The key of a row in the primary index.
    static QVariantList Key(const TSouborPolRow& aRec);
    // The row under the cursor, of the table's kind.
    bool ReadCurrent(TSouborPolRow& Row);
    // Hands each row of the current range to Each in key order; false when
    // the range cannot be read whole (Each may have had some rows).
    bool ReadRange(const std::function<void(TSouborPolRow&&)>& Each);
    // Finds the row of Key; false when there is none.
    bool FindRow(const QVariantList& Key, TSouborPolRow& Row);
    // The row of Key when the table is of the kind Soubor.
    template <class TRec>
    bool ReadOne(tSouboryPol Soubor, const QVariantList& Key, TRec& Rec);
    // Applies the range of the accident's rows From..To of the last key
    // field (consequences of Id_Voz, or all vehicles when AllVehicles).
    bool ApplyRange(const QString& Id, uint8_t Id_Voz, bool AllVehicles, int From, int To);

    tSouboryPol FSouborPol = spChodci;
};

// Every row of a detail table in the order of its key, with only the columns
// named in Columns read from the store: the values of every other stored
// column are empty (a record set from them has 0 there), whatever the table
// is. A pass over every detail of an office spares the store converting the
// columns it never looks at. Each is handed the same list, its values
// refreshed at every row. False when a column is not a stored column of the
// table or the table cannot be read whole (Each may have had some rows).
bool ReadDetailColumns(INehodaPol& File, const QStringList& Columns,
                       const std::function<void(const QVariantList&)>& Each);

// The identification code of every row of a detail table whose Column holds
// Value, as the store holds it (valid within the call), in the order the
// store keeps its rows: the comparison is the store's own, and the code alone
// crosses over. Stored tells whether the table reads so; when it does not,
// nothing is read and the caller counts another way. False when the read
// failed (Each may have had some rows) or the table does not read so.
bool ReadStoredCodesWhere(INehodaPol& File, const QString& Column, int Value,
                          const std::function<void(const TStoredCode&)>& Each, bool& Stored);

// One row of a detail table as ReadDetailRows hands it: the columns it was
// asked for, each as the value of a record read from the row gives it, with
// no value made for a column (Int and UInt as the value's toInt() and
// toUInt()). Valid only within the call it is handed to.
class TDetailRow
{
public:
    // How many stored columns the table has, and the stored place of the
    // Slot-th column asked for (as the values of a row number them).
    int StoredCount() const { return FStoredCount; }
    int Position(int Slot) const;
    QVariant Value(int Slot) const;
    int Int(int Slot) const;
    uint UInt(int Slot) const;
    // The column as an accident's identification code (NehodaId of the
    // value's text): while rows of one accident follow one another, the
    // same string without reading it again.
    QString Id(int Slot) const;

private:
    friend bool ReadDetailRows(INehodaPol& File, const QStringList& Columns,
                               const std::function<void(const TDetailRow&)>& Each);
    struct TSlot;
    const std::vector<TSlot>* FSlots = nullptr;
    const IidaStoredRow* FRow = nullptr;
    const char* FRec = nullptr;
    int FStoredCount = 0;
    mutable QByteArray FLastBytes;
    mutable QString FLastId;
    mutable bool FHasLast = false;
};

// Every row of a detail table in the order of its key, with only the columns
// named in Columns read from the store, as ReadDetailColumns reads them but
// without a list of values: Each is handed the row. False as there.
bool ReadDetailRows(INehodaPol& File, const QStringList& Columns, const std::function<void(const TDetailRow&)>& Each);

// Sets the member of Rec that the value at the stored place Position gives
// in SetValues, from the Slot-th column of Row; false for a place SetValues
// does not read.
bool SetDetailColumn(TChodciNeh& Rec, int Position, const TDetailRow& Row, int Slot);
bool SetDetailColumn(TVozidloNeh& Rec, int Position, const TDetailRow& Row, int Slot);
bool SetDetailColumn(TNasledkyNeh& Rec, int Position, const TDetailRow& Row, int Slot);

// ReadDetailColumns into records of the table's kind: the same records as
// SetValues makes of each row's values (a layout too short for the record
// gives none), each member set from its column alone.
template <class TRec>
bool ReadDetailRecords(INehodaPol& File, const QStringList& Columns, const std::function<void(TRec&&)>& Each)
{
    int fits = -1;
    return ReadDetailRows(File, Columns, [&](const TDetailRow& Row) {
        if (fits < 0)
            fits = TRec().SetValues(QVariantList(Row.StoredCount())) ? 1 : 0;
        if (fits == 0)
            return;
        TRec rec;
        for (int k = 0; k < int(Columns.size()); ++k)
            SetDetailColumn(rec, Row.Position(k), Row, k);
        Each(std::move(rec));
    });
}
