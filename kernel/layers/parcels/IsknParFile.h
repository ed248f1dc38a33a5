#pragma once
// The table file of the cadastre's parcel block PAR (or of a temporary copy
// of it): opened with the parcel definitions that the stored table can serve,
// it finds parcels by register identifier, by building or by parcel number,
// turns a record into the logical parcel record, deletes parcels, gives the
// browser columns that fit the stored table, and after a restructure of an
// old table fills in the cadastral-area names of all parcels.
//
// Main thread only: the opens read the thread's service registry, and the
// stored procedure shared by every parcel file of the process is set and
// cleared by them without a lock.
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/ParTypes.h"

#include <QString>
#include <memory>

enum tIdKind : uint8_t { ikPAR, ikBUD };

class IIsknParFile : public virtual IidaFile
{
public:
    // The state options of the open table; empty when none is open.
    virtual TidaTableStateOptions GetTableStateOptions() = 0;
    // Fills every parcel's area name from KATUZE when the table was of
    // version 3.3 or older; false after a failed update (reported to the user).
    virtual bool FillKatuzeNames() = 0;
    // The predefined parcel columns of the fields this table serves.
    virtual TWizardFields GetParColumns() = 0;
    virtual tPar RecToLogicRec(const void* aRec) = 0;
    virtual bool GetParRec(const QString& Id, tPar& aRec, tIdKind IdKind) = 0;
    virtual bool GetParRec(const QString& Id, void* aRec, tIdKind IdKind) = 0;
    // By parcel number: the first record of type PKN (PZE with ZE) from the
    // given part on.
    virtual bool GetParRec(const tPlotID& Id, tPar& aRec, uint8_t Druh_Cislovani_Par, bool ZE) = 0;
    virtual bool GetParRec(const tPlotID& Id, void* aRec, uint8_t Druh_Cislovani_Par, bool ZE) = 0;
    virtual bool DeleteParRec(const QString& Id) = 0;
    virtual tPlotID GetPlotID(const void* aRec) = 0;
    // The register identifier of the cadastral parcel; empty when none.
    virtual QString GetISKNPlotID(const tPlotID& ID, tDruhCislovaniPar KindNum) = 0;
};
using IIsknParFilePtr = std::shared_ptr<IIsknParFile>;

class TIsknParFile : public TIdaFile, public virtual IIsknParFile
{
public:
    using TIdaFile::TIdaFile;

    static inline const QString ParTableName = QStringLiteral("PAR");

    // Opens Table (PAR when empty) with the parcel definitions the stored PAR
    // (or Table) has; StoredProc, when given, becomes the shared one.
    static IIsknParFilePtr Open(const QString& Database, TIdaError& Error, const TidaStoredProcedure& StoredProc,
                                const QString& Table, TidaTableOpenOptions OpenOptions);
    // As Open with the given fields; StoredProc always replaces the shared
    // one, also by none.
    static IIsknParFilePtr Open2(const QString& Database, TIdaError& Error, const TidaFields& Fields,
                                 const TidaStoredProcedure& StoredProc, const QString& Table,
                                 TidaTableOpenOptions OpenOptions);
    // The stored PAR read-only, as it is stored; the shared procedure stays.
    static IIsknParFilePtr Open3(const QString& Database);
    static int GetRecordSize(const QString& Database);
    static TidaFields GetFieldsDef(const QString& Database);

    // The table information the opens write: kind ftISKN, version 5.5, and
    // the owner and application of the server client when there is one.
    static TidaTableInfo TableInfo();
    // The five indexes the parcel file opens with.
    static TidaIndices ParIndexes();
    // Whether a shared stored procedure is set (for diagnostics and tests).
    static bool HasSharedStoredProc();

    TidaTableStateOptions GetTableStateOptions() override;
    bool FillKatuzeNames() override;
    TWizardFields GetParColumns() override;
    tPar RecToLogicRec(const void* aRec) override;
    bool GetParRec(const QString& Id, tPar& aRec, tIdKind IdKind) override;
    bool GetParRec(const QString& Id, void* aRec, tIdKind IdKind) override;
    bool GetParRec(const tPlotID& Id, tPar& aRec, uint8_t Druh_Cislovani_Par, bool ZE) override;
    bool GetParRec(const tPlotID& Id, void* aRec, uint8_t Druh_Cislovani_Par, bool ZE) override;
    bool DeleteParRec(const QString& Id) override;
    tPlotID GetPlotID(const void* aRec) override;
    QString GetISKNPlotID(const tPlotID& ID, tDruhCislovaniPar KindNum) override;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    void TableRestructured(IidaTablePtr& Table) override;

private:
    static IIsknParFilePtr OpenFile(const QString& Database, TIdaError& Error, const TidaFields& Fields,
                                    const QString& Table, TidaTableOpenOptions OpenOptions);
};
