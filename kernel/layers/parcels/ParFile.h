#pragma once
// The parcel-number list "Plot_Lst" of the parcel layer: one record per
// cadastral parcel with its key (area and parcel number), its identifier in
// the cadastral register and its label. The layer draws, identifies, names
// and finds parcels by it.
//
// Main thread only: the opens read the thread's service registry and the
// table closes itself on an idle timer of that thread.
#include "kernel/base/MapTypes.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/parcels/ParTypes.h"

#include <QString>
#include <memory>

class IPARFile : public virtual IidaFile
{
public:
    using IidaFile::ReadRecords;
    using IidaFile::RecordDelete;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;

    virtual bool RecordRead(const tPlotID& ID, tPlotRec& Rec) = 0;
    // The record at the table's current position.
    virtual bool RecordRead(tPlotRec& Rec) = 0;
    virtual bool RecordRead(const QString& ISKNID, tPlotRec& Rec) = 0;
    // Modifies the first record with Rec's key, or adds Rec.
    virtual bool RecordWrite(const tPlotRec& Rec) = 0;
    // Deletes the first record with the key or the identifier.
    virtual bool RecordDelete(const tPlotID& ID) = 0;
    virtual bool RecordDelete(const QString& ISKNID) = 0;
    virtual bool RecordExist(const tPlotID& ID) = 0;
    virtual bool Next() = 0;
    virtual bool First() = 0;
    // The register identifier of the key's first record; empty when none.
    virtual QString GetISKNID(const tPlotID& ID) = 0;
    // The labels whose point lies in MapRect (metres; P1 the lower corner,
    // its angle ignored), each handed to Proc as a tPlotRec*, with progress
    // in the mode given.
    virtual TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                                    const TRecReadProc& Proc) = 0;
};
using IPARFilePtr = std::shared_ptr<IPARFile>;

class TParFile : public TIdaFile, public virtual IPARFile
{
public:
    using TIdaFile::TIdaFile;
    using TIdaFile::ReadRecords;
    using TIdaFile::RecordDelete;
    using TIdaFile::RecordRead;
    using TIdaFile::RecordWrite;

    // Over the table of the default session, opened at the first use with
    // every test and restructured when it is older.
    static IPARFilePtr Attach(const QString& DatabaseName, const QString& TableName);
    // Opened at once with the caller's options; the failure in Error.
    static IPARFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error,
                            TidaTableOpenOptions OpenOptions);
    static TidaTableInfo TableInfo();
    static TidaTableOpenOptions AttachOptions();

    // The filter a rectangle read applies for its time.
    static inline const QString ReadFilterName = QStringLiteral("PAR.ReadRecords");
    // The bound in millimetres of a coordinate in metres: rounded, halves to
    // even, and held to the field's unsigned range.
    static uint32_t CoordBound(double Metres);

    bool RecordRead(const tPlotID& ID, tPlotRec& Rec) override;
    bool RecordRead(tPlotRec& Rec) override;
    bool RecordRead(const QString& ISKNID, tPlotRec& Rec) override;
    bool RecordWrite(const tPlotRec& Rec) override;
    bool RecordDelete(const tPlotID& ID) override;
    bool RecordDelete(const QString& ISKNID) override;
    bool RecordExist(const tPlotID& ID) override;
    bool Clear() override;
    bool Next() override;
    bool First() override;
    QString GetISKNID(const tPlotID& ID) override;
    TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                            const TRecReadProc& Proc) override;

private:
    // Whether the open table has the fields of the list at their places, the
    // condition of reading and writing its records by position; when not,
    // the log says so.
    bool HoldsTheList();
    void ToRecord(const tPlotRec& Rec, void* Record);
    void FromRecord(const void* Record, tPlotRec& Rec);
    bool SeekKey(const tPlotID& ID);
};
