#pragma once
// TDspsDatFile: the table "DSPS_Dat" of the DSPS survey actions, one record
// per action (TDspsDatRec), with the ascending list of every action number
// kept in the table's named stream "DSPS_Actions" so that the layer knows
// which actions exist without scanning the table, and the documents of the
// actions in the link table "DSPS_Doc" of the same database under the
// identifier (0, 0, 0, action number).
//
// Main thread only: the table reads the thread's service registry.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace dspstables {
inline const QString DatTable = QStringLiteral("DSPS_Dat");
inline const QString DocTable = QStringLiteral("DSPS_Doc");
inline const QString PileTable = QStringLiteral("DSPS");
inline const QString CodeTable = QStringLiteral("DSPS_Code");
inline const QString ActionsStream = QStringLiteral("DSPS_Actions");
// The code list of the kinds of survey inside "DSPS_Code".
inline const QString KindLocationCode = QStringLiteral("DSPSKindLocation");
inline const QString ActionIdDatum = QStringLiteral("DSPSActionId");
inline const TVersion DatTableVersion = TVersion::Make(1, 1);
constexpr int32_t DatRecordSize = 99;
// The time-out of the query that rebuilds the action list.
constexpr int RecalcTimeOut = 60000;

// The documents of an action hang on this identifier.
inline TGrfIdt ActionDocIdt(int32_t Id)
{
    return TGrfIdt::Make(0, 0, 0, Id);
}

// The stored form of the action list: a 32-bit count and that many 32-bit
// numbers, little-endian. Decoding gives false for bytes shorter than the
// count says (never read past their end) and for a negative count.
QByteArray EncodeActions(const QList<int32_t>& Actions);
bool DecodeActions(const QByteArray& Bytes, QList<int32_t>& Actions);
} // namespace dspstables

class IDspsDatFile : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;
    using IidaFile::RecordExists;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;
    virtual bool TableExists() = 0;
    // The action numbers in ascending order; rebuilt from the rows when the
    // stored list does not have one number per row.
    virtual QList<int32_t> Actions() = 0;
    virtual void RecalcActions() = 0;
    // One more than the highest number; 1 for an empty table, 0 when the
    // table cannot be opened.
    virtual int32_t LastFreeNumber() = 0;
    virtual bool RecordExists(int32_t Id) = 0;
    virtual bool EcExists(const QString& Ec) = 0;
    virtual bool RecordRead(int32_t Id, TDspsDatRec& Rec) = 0;
    virtual bool RecordRead(const QString& Ec, TDspsDatRec& Rec) = 0;
    // Updates the row of Rec.Id or inserts it, then lists its number.
    virtual bool RecordWrite(const TDspsDatRec& Rec) = 0;
    // False when there was no row to delete.
    virtual bool RecordDelete(int32_t Id) = 0;
    // The attached "DSPS_Doc"; null without the documents subsystem's tables.
    virtual IDocumentLinkFilePtr DocFile() = 0;
};
using IDspsDatFilePtr = std::shared_ptr<IDspsDatFile>;

class TDspsDatFile : public TIdaFile, public virtual IDspsDatFile
{
public:
    using TIdaFile::TIdaFile;
    using TIdaFile::Clear;
    using TIdaFile::RecordDelete;
    using TIdaFile::RecordExists;
    using TIdaFile::RecordRead;
    using TIdaFile::RecordWrite;

    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static TidaTableInfo TableInfo();
    static TidaTableOpenOptions OpenOptions(bool CanCreate);

    // Opened at the first need in the default session; null (logged under
    // "TDspsDatFile.Open") without the registry or its database manager.
    static IDspsDatFilePtr Attach(const QString& Database, const QString& Table, bool CanCreate);
    // Opened at once; null with Error on any failure.
    static IDspsDatFilePtr Open(const QString& Database, const QString& Table, TIdaError& Error, bool CanCreate);

    bool TableExists() override;
    QList<int32_t> Actions() override;
    void RecalcActions() override;
    int32_t LastFreeNumber() override;
    bool RecordExists(int32_t Id) override;
    bool EcExists(const QString& Ec) override;
    bool RecordRead(int32_t Id, TDspsDatRec& Rec) override;
    bool RecordRead(const QString& Ec, TDspsDatRec& Rec) override;
    bool RecordWrite(const TDspsDatRec& Rec) override;
    bool RecordDelete(int32_t Id) override;
    IDocumentLinkFilePtr DocFile() override;
    void Close() override;

    static TDspsDatRec FromRecord(IidaDataSource& Table, const void* Record);
    static void ToRecord(IidaDataSource& Table, const TDspsDatRec& Rec, void* Record);

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    bool readBy(const QString& Index, const QVariant& Key, TDspsDatRec& Rec);
    QList<int32_t> readList(bool& Ok);
    bool writeList(const QList<int32_t>& List);

    IDocumentLinkFilePtr FDocFile;
};
