#pragma once
// The graphic-file layer of the benchmarks that run a dialog over one
// graphic file: the file of the store as the active one, with the
// application interface TApp, and a layer manager that holds only it.
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <memory>

template <class TApp>
class TBenchFileLayer : public ILayerGRF
{
public:
    QString Db;
    QString Table;
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    TIdaFullName ActiveTable() override { return TIdaFullName{Db, Table, QString()}; }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return Table; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return true; }
    IGrfFilePtr ActiveFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(Db, Table, QString(), true, error);
    }
};

template <class TApp>
class TBenchFileLayers : public ILayerMgr
{
public:
    std::shared_ptr<TBenchFileLayer<TApp>> Grf = std::make_shared<TBenchFileLayer<TApp>>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return Grf; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// The level database of these benchmarks: the identifier, a name and a value.
inline const TidaFields& BenchValueFields()
{
    static const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                   TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Nazev", "", idaUniString, 40, fmData, ""),
                                                   TidaField::Make("Hodnota", "", idaInt32, 0, fmData, "")});
    return fields;
}
inline const TidaIndices& BenchIdtIndices()
{
    static const TidaIndices indices = MakeIdaIndices(
        {TidaIndex::Make(QStringLiteral("Idt"), "Kind;Level;Specif;Number", "", true, true, false, false)});
    return indices;
}

// Records 1 to Count of Level in a database of that layout, value 0, in one
// transaction.
inline void FillValueRecords(const IDbFilePtr& Db, uint16_t Level, int Count)
{
    const auto table = std::dynamic_pointer_cast<IidaTable>(Db->GetDataSource());
    table->GetDatabase()->TransactionStart(false);
    TidaRecordBuffer rec(Db->GetDataSource());
    for (int32_t n = 1; n <= Count; ++n) {
        rec.Set(QStringLiteral("Kind"), 1);
        rec.Set(QStringLiteral("Level"), Level);
        rec.Set(QStringLiteral("Specif"), 0);
        rec.Set(QStringLiteral("Number"), n);
        rec.Set(QStringLiteral("Nazev"), QStringLiteral("úsek"));
        rec.Set(QStringLiteral("Hodnota"), 0);
        table->RecordAdd(rec.Data());
    }
    table->GetDatabase()->TransactionCommit();
}

// The application of these benchmarks: one level, Level, whose database
// DbTable beside the graphic file Grf has the layout above.
class TBenchValueApp : public TGrfAppInterface
{
public:
    QString Db;
    QString Grf;
    QString DbTable;
    uint16_t Level = 1;
    int GetDatabaseCount() override { return 1; }
    int GetPrimaryDatabaseIndex(uint16_t L) override { return L == Level ? 0 : -1; }
    TGrfAppDatabaseRec GetDatabaseRec(int) override
    {
        TGrfAppDatabaseRec rec;
        rec.LevelNumber = Level;
        rec.Version = TVersion::Make(1, 0);
        rec.FieldDef = BenchValueFields();
        rec.IndexDef = BenchIdtIndices();
        rec.RecordSize = IdaRecordSize(BenchValueFields());
        return rec;
    }
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t L, bool CanCreate, bool) override
    {
        if (L != Level)
            return nullptr;
        TIdaError error;
        return TDbFile::Open(Db, Grf, DbTable, QString(), BenchValueFields(), BenchIdtIndices(), TWizardFields(),
                             TVersion::Make(1, 0), IdaRecordSize(BenchValueFields()), CanCreate, error);
    }
};
