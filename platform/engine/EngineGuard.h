#pragma once
// Internal to the engine layer: runs a piece of work and turns what it raises
// into the result code of the call, keeping the text for LastEngineMessage();
// and the pieces that table cursors and result sets share.
#include "platform/engine/EngineTypes.h"

#include <vector>

void SetLastEngineMessage(const QString& text);
// The column that numbers the records of every data table.
extern const QString EngineRidColumn;

template <typename F>
TnxResult EngineGuarded(F&& f)
{
    try {
        f();
        return nxOK;
    } catch (const EEngineError& e) {
        SetLastEngineMessage(e.Message());
        return e.Code();
    } catch (const Exception& e) {
        SetLastEngineMessage(e.Message());
        return nxeGeneral;
    } catch (const std::exception& e) {
        SetLastEngineMessage(QString::fromUtf8(e.what()));
        return nxeGeneral;
    }
}

// A value of a blob field as the store gives it: a link to an outside file
// (kept as the file's name) becomes the file's content. A linked file that
// is missing raises nxeNoSuchFile, one that cannot be read nxeIoError.
void ResolveBlobLink(const TnxFieldDesc& field, TnxValue& value);
// The stored form of a blob linked to an outside file: a marker of nine
// bytes (a zero byte, "nx$link", a zero byte), then the file's name in UTF-8.
// Both stores keep it as bytes; a store written before the marker keeps the
// name as text, which reads alike.
QByteArray BlobLinkStored(const QString& fileName);
// Whether the stored bytes of a blob are a link.
bool IsBlobLinkStored(const char* p, int size);

// The size limit of one batch. Records are counted as the engine's batch
// reply holds them: a 32-bit length, the record in its nominal layout, and
// for each blob read a 32-bit length and its content. A batch ends with the
// record at which it holds the limit or more; one row more is read to tell
// whether anything follows.
class TBatchBudget
{
public:
    TBatchBudget(const TnxDictionary& dict, qint64 maxBytes);
    // Counts a row just read; false when the batch was full before it, so
    // that the row only tells that more follow.
    bool Admit(const TnxValues& row);
    // The same for a row whose blobs hold BlobBytes together.
    bool AdmitBytes(qint64 blobBytes);
    // The rows that belong to the batch (those admitted).
    int Admitted() const { return FAdmitted; }
    bool Limited() const { return FMax > 0; }

private:
    const TnxDictionary& FDict;
    qint64 FMax;
    qint64 FUsed = 0;
    int FAdmitted = 0;
    qint64 FFixed = 0;        // a record's bytes without its blobs
    std::vector<int> FBlobs;  // the blob fields
};
// The bytes of one record in a batch reply.
qint64 EngineBatchRecordBytes(const TnxDictionary& dict, const TnxValues& row);
