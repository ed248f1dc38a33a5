#pragma once
// The graphic objects of a run that asks for them in the order of their
// identifiers (the records of a level's database, read by their key): read
// forward in batches by a second cursor of the graphic file instead of one
// look-up each. What it answers is what the file's ObjectRead answers: a new
// object of the stored row, or null where no row has the identifier.
//
// The rows are read ahead of the run's writes: a run that writes objects of
// the file (or rolls such writes back) calls Forget after it, so that no
// object is answered from a row read before. An identifier asked out of
// order, or a cursor that cannot read, leaves the rest to ObjectRead.
#include "kernel/base/GrfIdt.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class IGrfFile;
class IMapObject;
class IidaDataSource;
class TidaRecordArray;

class TGrfObjectsAhead
{
public:
    // The rows read at once.
    static constexpr int BatchRows = 32;
    // Every SparseCheck questions: more than SparseRows rows read a
    // question, and the rest is looked up.
    static constexpr int SparseCheck = 128;
    static constexpr int SparseRows = 3;

    explicit TGrfObjectsAhead(std::shared_ptr<IGrfFile> File);
    ~TGrfObjectsAhead();
    TGrfObjectsAhead(const TGrfObjectsAhead&) = delete;
    TGrfObjectsAhead& operator=(const TGrfObjectsAhead&) = delete;

    std::shared_ptr<IMapObject> Read(const TGrfIdt& Idt);
    void Forget();
    // For tests: the look-ups left to ObjectRead and the batches read.
    int LookUps() const { return FLookUps; }
    int Batches() const { return FBatches; }

private:
    std::shared_ptr<IMapObject> LookUp(const TGrfIdt& Idt);
    bool Place(const TGrfIdt& Idt);
    bool Fill();
    void Drop();
    TGrfIdt RowIdt(int I) const;

    std::shared_ptr<IGrfFile> FFile;
    std::shared_ptr<IidaDataSource> FTable;
    std::unique_ptr<TidaRecordArray> FRows;
    // The identifiers of the rows read, by their place in FRows.
    std::vector<TGrfIdt> FIdts;
    int FCount = 0;
    int FAt = 0;
    bool FPlaced = false;
    bool FAtEnd = false;
    // A read failed or the run went backwards: the rest is looked up.
    bool FFailed = false;
    TGrfIdt FLast;
    qint64 FAsked = 0;
    qint64 FRowsRead = 0;
    int FLookUps = 0;
    int FBatches = 0;
};
