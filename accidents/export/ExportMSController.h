#pragma once
// TExportMSController: the export of collision places and accident protocols
// for external users, as the same packages that the police department
// publishes and the RZV import reads: the point objects of level 11 of the
// source graphic file with their records ("_NehRzv") into the graphic file
// "NEHODY" and the table "NEHODY_NehRzv", and the rows of the police
// protocol database (the application's protocol connection, read through
// TbrwRZVDb) converted into descriptions in "NEHODY_PopRzv". The output lies
// in the folder DestFileName as the database "ExpNehDb" of the session
// "local"; with compression each kind goes into a store of its own that is
// zipped ("STRET2010_QVM_QVM.ZIP", "NEHODY2010_QVM.ZIP") and removed, so
// that each archive holds exactly its tables.
//
// The export dates of the source's collision places are written only after
// a run that read everything and whose packing succeeded, in one
// transaction: an interrupted or failed run leaves every place unexported,
// so that the next "not yet exported" run offers it again. A run with
// errors of single objects ends with a warning and keeps the time of the
// last export.
//
// A write of the output that the disk did not take (a store, a table, an
// archive) ends the run with the file and the cause, and the run's files
// are taken back: the working stores and a new unpacked store removed (from
// one that was there before, the tables of each kind whose tables the run
// began to replace), an archive of the
// run given its earlier file back, so that nothing cut passes for an
// export. Main thread only, inside the dialog TfrmExportMS.
#include "accidents/data/ConnectionRec.h"
#include "accidents/data/NehodaRzv.h"
#include "kernel/exchange/ExportController.h"

#include <QList>
#include <QPair>
#include <cstdint>
#include <functional>
#include <memory>

enum tExportDefType : uint8_t { edMS, edProt };
// Bit 0 edMS, bit 1 edProt.
using tExportDefSet = uint8_t;
inline constexpr tExportDefSet ExportDefBit(tExportDefType T) { return tExportDefSet(1u << T); }
enum tExportSource : uint8_t { esSel, esAll, esNotExp };

struct tFldProt
{
    int16_t Nx = 0;
    int16_t Lotus = -1;
    bool operator==(const tFldProt&) const = default;
};
using tFldProts = QList<tFldProt>;
// The protocol table's columns: position from 0 and name.
using tAdoFlds = QList<QPair<int16_t, QString>>;
// One protocol row: (column name, text) in column order.
using tProtocolRow = QList<QPair<QString, QString>>;

class IExportMSController : public virtual IExportController
{
public:
    virtual tExportDefSet GetExportSet() const = 0;
    virtual void SetExportSet(tExportDefSet Value) = 0;
    virtual tExportSource GetExportSrc() const = 0;
    virtual void SetExportSrc(tExportSource Value) = 0;
    virtual bool GetComp() const = 0;
    virtual void SetComp(bool Value) = 0;
    virtual TDateTime GetLastExp() const = 0;
    virtual void SetLastExp(TDateTime Value) = 0;
    virtual tFldProts GetFldsProt() const = 0;
    virtual void SetFldsProt(const tFldProts& Value) = 0;
    virtual tAdoFlds GetAdoFlds() const = 0;
    virtual void SetAdoFlds(const tAdoFlds& Value) = 0;
    virtual void SetSelCount(int32_t Value) = 0;
    virtual void SetAllCount(int32_t Value) = 0;
    virtual void SetMSCount(int32_t Value) = 0;
    virtual QString GetExpDbName() const = 0;
    virtual void SetExpDbName(const QString& Value) = 0;
};
using IExportMSControllerPtr = std::shared_ptr<IExportMSController>;

class TExportMSController : public TExportController, public virtual IExportMSController
{
public:
    static const QString ExpDbName;       // "ExpNehDb"
    static const QString LocalSession;    // "local"
    static const QString ArchiveMS;       // "STRET2010_QVM_QVM.ZIP"
    static const QString ArchiveProt;     // "NEHODY2010_QVM.ZIP"
    static const QString MsgCreateDb;     // "Chyba založení dočasné databáze !"
    static const QString MsgDeleteTable;  // "Chyba vymazání původní tabulky: "
    static const QString MsgCompress;     // "Chyba komprimace: "
    static const QString MsgWithErrors;   // "Export byl dokončen s chybami (%d)."
    static const QString MsgDateErr;      // "Chyba naplnění položka DATUMNEH -> "
    static const QString MsgRegLabel;     // "REGISTRAČNÍ ZNAČKA :"
    static const QString MsgOwnerLabel;   // "VLASTNÍK:"
    static const QString MsgMajitel;      // "MAJITEL"
    static constexpr int FieldCount = 16;
    static constexpr int PopisField = 15;
    // The protocol connection of the accident application; tests give theirs.
    static std::function<TConnectionRec()> ProtocolConnection;

    TExportMSController(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword);
    ~TExportMSController() override;

    tExportDefSet GetExportSet() const override { return FExportSet; }
    void SetExportSet(tExportDefSet Value) override { FExportSet = Value; }
    tExportSource GetExportSrc() const override { return FExportSrc; }
    void SetExportSrc(tExportSource Value) override { FExportSrc = Value; }
    bool GetComp() const override { return FComp; }
    void SetComp(bool Value) override { FComp = Value; }
    TDateTime GetLastExp() const override { return FLastExp; }
    void SetLastExp(TDateTime Value) override { FLastExp = Value; }
    tFldProts GetFldsProt() const override { return FldsProt; }
    void SetFldsProt(const tFldProts& Value) override { FldsProt = Value; }
    tAdoFlds GetAdoFlds() const override { return FAdoFlds; }
    void SetAdoFlds(const tAdoFlds& Value) override { FAdoFlds = Value; }
    void SetSelCount(int32_t Value) override { FSelCount = Value; }
    void SetAllCount(int32_t Value) override { FAllCount = Value; }
    void SetMSCount(int32_t Value) override { FMSCount = Value; }
    QString GetExpDbName() const override { return FExpDbName; }
    void SetExpDbName(const QString& Value) override { FExpDbName = Value; }

    // Whether all the places may be copied from store to store by SQL
    // (where both are store files of the embedded engine); without it
    // they go object by object. Both write the same package.
    void SetCopyInStore(bool Value) { FCopyInStore = Value; }
    // Whether the last run copied the places so.
    bool CopiedInStore() const { return FCopiedInStore; }

    bool PerformProcessing() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The 16 rows (k, -1).
    static tFldProts DefaultMapping();
    // A protocol row converted by the mapping; raises EConvertError for a
    // date of three parts that is no date. Whether the date was unreadable
    // is told through DateFailed.
    static tNehodaPopisRec ConvertProtocol(const tProtocolRow& Row, const tFldProts& Mapping, bool& DateFailed);

    // The result of the last run: 0 done, 1 interrupted, 2 a read error, -1
    // stopped by a failure before or after reading.
    int LastResult() const { return FLastResult; }
    int ObjectErrors() const { return FErrors; }

protected:
    void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) override;

private:
    // The run itself; PerformProcessing takes back what a failed one wrote.
    bool RunExport();
    // A write of the output that failed: File (the first one kept) and its
    // cause, said once the run's files are taken back.
    void OutputFailed(const QString& File, const QString& Cause);
    // A table of the output database Db not written whole.
    void TableWriteFailed(const QString& Db, const QString& Table, const IidaDatabasePtr& Store);
    // The store file of the output database Db.
    QString StoreFile(const QString& Db) const;
    int ExportNotExported();
    void SaveProtocolCallBack(const tProtocolRow& Row, bool& Abort, QString& ErrorText);
    bool CompressOutput();
    // Opens a fresh output table set for one kind; false after its message.
    bool PrepareDatabase(const QString& Name, const QString& Folder);
    bool DropTable(const QString& Database, const QString& Table);
    bool WriteExportDates(QString* Why = nullptr);
    void ReleaseOutput();
    void ObjectError(const QString& Text);
    // Writes the places gathered so far: together where the output takes
    // them so, else one by one.
    void WritePending();
    // One place written by itself; an error noted when it fails.
    void WritePlace(const IGrfObjectPtr& GrfObj, const TNehodaRzvRec& Rec);
    // Whether the source's store is readable by the output's statements
    // (asked before the output's transaction begins).
    bool AttachSource();
    // All the places copied from store to store by SQL; false, with nothing
    // written, where the rows cannot go so (the per-object path then runs).
    // Result: 0 done, 1 interrupted.
    bool CopyAllPlaces(int& Result);

    tExportDefSet FExportSet = ExportDefBit(edMS) | ExportDefBit(edProt);
    tExportSource FExportSrc = esNotExp;
    bool FComp = true;
    TDateTime FLastExp = 0;
    tFldProts FldsProt = DefaultMapping();
    tAdoFlds FAdoFlds;
    INehodaRZVPtr FDb;
    INehodaRZVPtr FDbTarget;
    INehodaPopisPtr FDbPop;
    int32_t FSelCount = 0;
    int32_t FAllCount = 0;
    int32_t FMSCount = 0;
    IGrfFilePtr FTargetFile;
    QString FExpDbName;
    const TNehodaRzvRec* FCookie = nullptr;
    // The run: where each kind is written and what reached the output.
    QString FMSDb;
    QString FProtDb;
    QString FMSFolder;
    QString FProtFolder;
    QList<TGrfIdt> FExported;
    class TPlacesInOrder;
    // The places of a walk through all the objects, read beside it.
    std::unique_ptr<TPlacesInOrder> FInOrder;
    // The places read and not yet written, with their records.
    QList<IGrfObjectPtr> FPendingObjects;
    QList<TNehodaRzvRec> FPendingRecords;
    int FErrors = 0;
    int FLastResult = -1;
    QString FFailedFile;
    QString FFailedCause;
    // Whether the run's output stays (it was written whole).
    bool FKept = false;
    // Whether the store of an unpacked run was in the folder before it,
    // and the tables of the output that the run has made anew.
    bool FStoreWasThere = false;
    QStringList FMadeTables;
    bool FCopyInStore = true;
    bool FCopiedInStore = false;
};
