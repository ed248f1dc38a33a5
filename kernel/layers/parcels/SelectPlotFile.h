#pragma once
// The parcels the user has selected: one record per parcel in an in-memory
// temporary table "<Plot####>" of the parcel object file's database, made at
// the first insertion and discarded when the selection is cleared or found
// empty. A parcel is in it at most once (its object number and its register
// identifier are unique keys), and never more parcels than the layer's
// setting allows. The drawing of selected parcels walks it by rectangle;
// saved selections are copied in, added or intersected by SQL.
//
// The parcel layer and its settings are reached through the layer manager's
// parcel layer. Main thread only.
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/ParTypes.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

using TSelePlotReadProc = std::function<void(const IGrfObjectPtr& Obj, void* Cookie, bool& Stop)>;

class ISelectPlotFile
{
public:
    virtual ~ISelectPlotFile() = default;
    virtual QString TableName() const = 0;
    virtual QString DatabaseName() const = 0;
    virtual TDateTime LastUpdated() const = 0;
    // The text of the last refused operation, once; then the table's error.
    virtual QString LastError() = 0;
    virtual IidaTablePtr Table() const = 0;
    // An empty selection closes here; -1 when the count failed.
    virtual int Count() = 0;
    virtual void Clear() = 0;
    virtual bool Empty() = 0;
    virtual bool Insert(const tSelectPlotRec& aPlotRec) = 0;
    virtual bool Insert(const QString& Value) = 0;
    virtual bool Insert(const tPlotID& aPlot, tDruhCislovaniPar aKindNum) = 0;
    virtual void Delete(const QString& Value) = 0;
    virtual bool ReadRecord(const QString& Value, tSelectPlotRec& aRec) = 0;
    virtual bool Exists(int32_t Value) = 0;
    virtual bool Exists(const QString& Value) = 0;
    // Either numbering kind.
    virtual bool Exists(const tPlotID& Value) = 0;
    virtual TReadResult ReadObjectsRect(const TSelePlotReadProc& CallBack, void* Cookie, const TMapRectF& Rect) = 0;
    virtual bool Assign(const QString& aTblName) = 0;
    virtual bool Integration(const QString& aTblName) = 0;
    virtual bool Intersection(const QString& aTblName, QList<int32_t>& aNumbers) = 0;
};
using ISelectPlotFilePtr = std::shared_ptr<ISelectPlotFile>;

class tSelectPlotFile : public TidaDataObject, public ISelectPlotFile
{
public:
    static std::shared_ptr<tSelectPlotFile> Create() { return std::make_shared<tSelectPlotFile>(); }
    ~tSelectPlotFile() override;

    static const QString LimitReachedText; // "Dosaženo max. počtu parcel výběru !"
    // The parcel area object of a selected parcel's number.
    static TGrfIdt PlotIdt(int32_t Number) { return TGrfIdt::Make(3, 3, 0, Number); }

    // Releases the table (so its parcels) and the own object-file handle.
    void Close() override;

    QString TableName() const override;
    QString DatabaseName() const override;
    TDateTime LastUpdated() const override { return FLastUpdated; }
    QString LastError() override;
    IidaTablePtr Table() const override { return FFile; }
    int Count() override;
    void Clear() override { Close(); }
    bool Empty() override;
    bool Insert(const tSelectPlotRec& aPlotRec) override;
    bool Insert(const QString& Value) override;
    bool Insert(const tPlotID& aPlot, tDruhCislovaniPar aKindNum) override;
    void Delete(const QString& Value) override;
    bool ReadRecord(const QString& Value, tSelectPlotRec& aRec) override;
    bool Exists(int32_t Value) override;
    bool Exists(const QString& Value) override;
    bool Exists(const tPlotID& Value) override;
    TReadResult ReadObjectsRect(const TSelePlotReadProc& CallBack, void* Cookie, const TMapRectF& Rect) override;
    bool Assign(const QString& aTblName) override;
    bool Integration(const QString& aTblName) override;
    bool Intersection(const QString& aTblName, QList<int32_t>& aNumbers) override;

private:
    bool Open();
    // Open when needed and below the limit; false otherwise.
    bool ReadyToInsert();
    bool InsertChecked(tSelectPlotRec Rec);
    bool InsertFromPar(const QString& IsknId, const tPar& Par, const tPlotID& Plot, tDruhCislovaniPar Kind);
    bool SeekOn(const QString& Index, const QVariantList& Key);
    // The cadastral parcel table of the selection's database, opened at the
    // first insertion that needs it and kept while the selection is open.
    IIsknParFilePtr ParFile();
    // Runs one statement on the selection's database; false with LastError.
    bool Exec(const QString& Sql);
    bool ReadNumbers(QList<int32_t>& Numbers);

    IidaTablePtr FFile;
    // Readers compare stamps to learn of a change; two changes within one tick of the clock must still differ.
    void Touch();
    TDateTime FLastUpdated = 0;
    IGrfFilePtr FParObjFile;
    QString FLastErr;
    IIsknParFilePtr FParFile;
};
using tSelectPlotFilePtr = std::shared_ptr<tSelectPlotFile>;

