#include "kernel/tools/GrfObjectsAhead.h"

#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <tuple>

namespace {

// The order of the file's primary index: Kind, Level, Specif, Number.
bool Before(const TGrfIdt& A, const TGrfIdt& B)
{
    return std::tie(A.Kind, A.Level, A.Specif, A.Number) < std::tie(B.Kind, B.Level, B.Specif, B.Number);
}

} // namespace

TGrfObjectsAhead::TGrfObjectsAhead(std::shared_ptr<IGrfFile> File) : FFile(std::move(File))
{
    const IidaDataSourcePtr source = FFile ? FFile->GetDataSource() : nullptr;
    FTable = source ? source->Duplicate() : nullptr;
    if (FTable) {
        FTable->ActivatePrimaryIndex();
        FRows = std::make_unique<TidaRecordArray>(FTable, BatchRows);
    }
}

TGrfObjectsAhead::~TGrfObjectsAhead()
{
    Drop();
}

void TGrfObjectsAhead::Drop()
{
    if (FRows)
        for (int i = 0; i < FCount; ++i)
            FTable->RecordNull(FRows->At(i));
    FCount = 0;
    FAt = 0;
}

void TGrfObjectsAhead::Forget()
{
    Drop();
    FPlaced = false;
    FAtEnd = false;
}

TGrfIdt TGrfObjectsAhead::RowIdt(int I) const
{
    return FIdts[size_t(I)];
}

std::shared_ptr<IMapObject> TGrfObjectsAhead::LookUp(const TGrfIdt& Idt)
{
    ++FLookUps;
    return FFile ? FFile->ObjectRead(Idt) : nullptr;
}

bool TGrfObjectsAhead::Place(const TGrfIdt& Idt)
{
    Forget();
    TidaRecordBuffer key(FTable);
    TGrfFile::IdtToRow(*FTable, Idt, key.Data());
    FTable->ActivatePrimaryIndex();
    // The first row at or after the identifier; none: every later one is missing too.
    if (FTable->Seek(key.Data(), false, 4, rdForward))
        FPlaced = true;
    else if (FTable->GetLastError().Number == idaTblNoRecord)
        FPlaced = FAtEnd = true;
    else
        FFailed = true;
    return FPlaced;
}

bool TGrfObjectsAhead::Fill()
{
    Drop();
    if (FAtEnd)
        return false;
    int read = 0;
    if (FTable->RecordsRead(FRows->Data(), BatchRows, read, true, rdForward) && read > 0) {
        ++FBatches;
        FCount = read;
        FRowsRead += read;
        // Each row's identifier once: the questions compare with it again and again.
        FIdts.resize(size_t(read));
        for (int i = 0; i < read; ++i)
            FIdts[size_t(i)] = TGrfFile::RowIdt(*FTable, FRows->At(i));
        return true;
    }
    const TidaErrorNumber error = FTable->GetLastError().Number;
    if (error == idaTblEof || error == idaNone)
        FAtEnd = true;
    else
        FFailed = true;
    return false;
}

std::shared_ptr<IMapObject> TGrfObjectsAhead::Read(const TGrfIdt& Idt)
{
    if (!FTable || Idt.IsNull())
        return LookUp(Idt);
    // Where the run asks for few of the rows it reads (a database with
    // records of few objects), a look-up each costs less.
    if (++FAsked % SparseCheck == 0 && FRowsRead > SparseRows * FAsked)
        FFailed = true;
    // Backwards the rows read are of no use: the rest of the run looks up.
    if (FPlaced && Before(Idt, FLast))
        FFailed = true;
    if (!FFailed && !FPlaced)
        Place(Idt);
    FLast = Idt;
    // A jump beyond the next batch seeks instead of reading what lies between.
    for (int batches = 0; !FFailed; ++batches) {
        while (FAt < FCount && Before(RowIdt(FAt), Idt))
            ++FAt;
        if (FAt < FCount || FAtEnd)
            break;
        if (batches == 1)
            Place(Idt);
        else if (batches > 1)
            FFailed = true;
        if (!FFailed)
            Fill();
    }
    // A cursor that failed to read says nothing of what is stored.
    if (FFailed) {
        Forget();
        FTable.reset();
        return LookUp(Idt);
    }
    if (FAt >= FCount || !(RowIdt(FAt) == Idt))
        return nullptr;
    QString reason;
    const IMapObjectPtr obj =
        TGrfFile::RowToObject(*FTable, FRows->At(FAt), FFile->GetLayerType(), FFile->GetFullName(), nullptr, reason);
    // What does not load is left to the look-up, which tells why.
    return obj ? obj : LookUp(Idt);
}
