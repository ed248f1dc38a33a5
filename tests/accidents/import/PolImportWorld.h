#pragma once
// The police import over a real store: the stand-in world's database
// "Nehody" in a temporary folder, the active (and working) graphic file
// "MAPA" opened by a graphic-file layer double, an application interface that
// registers the accident table of level 10 as the accident application does,
// the stand-in archive, a server client that answers the application
// variables, the progress lines and the messages collected, and input files
// written into a temporary folder. StoreDump reads every table of the store
// file beside the engine, so that a test can show that a run changed nothing.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "tests/accidents/data/AccidentDoubles.h"
#include "accidents/import/ImportNehodyPol.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/TestObjects.h"
#include "platform/engine/Engine.h"
#include "support/ProgressLines.h"
#include "support/StandInWorld.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace polimport_world {

// The import with hooks after each accident row: the store made full after
// FillAfter rows, the user's interruption after InterruptAfter rows.
class TScriptedImport : public TImportNehodyPol
{
public:
    using TImportNehodyPol::TImportNehodyPol;
    int Rows = 0;
    int FillAfter = 0;
    int InterruptAfter = 0;

protected:
    void ImportAccidentRow(int Row, int Line, TPolDateForm DateForm) override
    {
        TImportNehodyPol::ImportAccidentRow(Row, Line, DateForm);
        ++Rows;
        if (Rows == FillAfter)
            EngineOf(FActiveFile).SetMaxSize(1);
        if (Rows == InterruptAfter)
            ProgressInterrupt();
    }

public:
    static TEngineDatabase& EngineOf(const IGrfFilePtr& File)
    {
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        auto* nx = dynamic_cast<TidaNexusDatabase*>(table->GetDatabase().get());
        return nx->GetEngineDatabase();
    }
};

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

inline const QString Db = QStringLiteral("Nehody");
inline const QString Grf = QStringLiteral("MAPA");

// The client as the application asks it for its variables, with a server
// time the test sets.
class TVarsAsc : public TAppVarsAsc
{
public:
    using TAppVarsAsc::TAppVarsAsc;
    TDateTime Time = 46000.5;
    TDateTime ServerTime() override { return Time; }
};

// The accident table of level 10, as the accident application registers it.
class TAccidentApp : public TGrfAppInterface
{
public:
    TAccidentApp()
    {
        CDbFile = TDaradDbFile::ClassDbFile();
        RegisterDatabase(10, cNehPolSuffix, cNehodaPolVersion, cNehodaPolRecordSize, tNehodaPolDef::Fields(),
                         tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), QString());
    }
};

// The layer: its active and working files by name, the active one opened
// on demand in the default session.
class TPolLayer : public ILayerGRF
{
public:
    IGrfAppInterfacePtr App = std::make_shared<TAccidentApp>();
    QString ActiveTable = Grf;
    QString WorkTable = Grf;
    IGrfFilePtr Active;
    ISelectFilePtr Select;
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<ISelectFile> SelectFile() override { return Select; }
    bool IsActiveFile() override { return !ActiveTable.isEmpty(); }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return ActiveTable; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return WorkTable; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override
    {
        if (ActiveTable.isEmpty())
            return nullptr;
        if (!Active) {
            TIdaError error;
            Active = TGrfFile::Open(Db, ActiveTable, QString(), true, error);
            EXPECT_TRUE(Active) << IdaErrorToStr(error).toStdString();
        }
        return Active;
    }
};

// The street network, districts and cadastral areas with fixed answers, for
// the accidents that the import places on the map.
class TFixedStreets : public ILayerStn
{
public:
    TStreetLapInfo Answer;
    bool FindLocation(const std::shared_ptr<IGrfObject>&, bool Crossings, TStreetLapInfo& Info) override
    {
        Info = Crossings ? Answer : TStreetLapInfo();
        return Crossings;
    }
};
class TFixedDistricts : public ILayerDst
{
public:
    int32_t Answer = 0;
    QString GetName(int32_t, const QString& Default) override { return Default; }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
    int32_t Locate(const std::shared_ptr<IGrfObject>&, double Share) override { return Share == 0.5 ? Answer : -1; }
};
class TFixedCadasters : public ILayerCad
{
public:
    int32_t Answer = 0;
    QString GetName(int32_t, const QString& Default) override { return Default; }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
    int32_t Locate(const std::shared_ptr<IGrfObject>&, double Share) override { return Share == 0.5 ? Answer : -1; }
};

class TPolLayers : public ILayerMgr
{
public:
    std::shared_ptr<TPolLayer> Grf = std::make_shared<TPolLayer>();
    // Null: the layer does not exist.
    std::shared_ptr<TFixedStreets> Stn;
    std::shared_ptr<TFixedDistricts> Dst;
    std::shared_ptr<TFixedCadasters> Cad;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        switch (Layer) {
        case ltGrf:
            return Grf;
        case ltDst:
            return Dst;
        case ltCad:
            return Cad;
        default:
            return nullptr;
        }
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
};

// Every table of a store file, row by row: its name, then each row's values
// with their types. Read beside the engine, which must not be in a
// transaction.
inline QStringList StoreDump(const QString& Folder)
{
    QStringList out;
    sqlite3* db = nullptr;
    const QByteArray path = QDir(Folder).filePath(EngineStoreFileName).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.constData();
        sqlite3_close(db);
        return out;
    }
    sqlite3_busy_timeout(db, 10000);
    const auto rows = [&](const QByteArray& Sql, const std::function<void(sqlite3_stmt*)>& Row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, Sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << Sql.constData() << ": " << sqlite3_errmsg(db);
            return;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            Row(st);
        EXPECT_EQ(rc, SQLITE_DONE) << Sql.constData();
        sqlite3_finalize(st);
    };
    QList<QByteArray> tables;
    rows("SELECT name FROM sqlite_master WHERE type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%' ORDER BY name",
         [&](sqlite3_stmt* st) { tables << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
    for (const QByteArray& t : tables) {
        out << QStringLiteral("table ") + QString::fromUtf8(t);
        QByteArray quoted = t;
        quoted.replace('"', "\"\"");
        QStringList table;
        rows("SELECT * FROM \"" + quoted + "\"", [&](sqlite3_stmt* st) {
            QStringList values;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const int type = sqlite3_column_type(st, c);
                const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
                values << QString::number(type) + QLatin1Char(':') + QString::fromLatin1(bytes.toHex());
            }
            table << values.join(QLatin1Char('|'));
        });
        // Rows in a stable order, whatever order the store hands them in.
        table.sort();
        out << table;
    }
    sqlite3_close(db);
    return out;
}

class PolImportWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        FOldMap = Map;
        World.App.AppDbName = Db;
        ASSERT_TRUE(World.Start({Db}));
        ASSERT_TRUE(World.LogIn({{5, u("eva")}}, 5));
        World.Install();
        RegisterMapObjectClass<TTestPoint>(1);
        Archive = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Archive);
        Map->SetLayers(Layers);
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << (Kind == dtWRN ? u("W: ") : Kind == dtERR ? u("E: ") : u("I: ")) + Msg;
                return true;
            });
        FProgress = std::make_unique<TProgressPresenterScope>(Progress);
    }
    void TearDown() override
    {
        FProgress.reset();
        FPresenter.reset();
        Layers->Grf->Active.reset();
        Layers->Grf->Select.reset();
        Layers->Grf->App.reset();
        Map->SetLayers(nullptr);
        World.Stop();
        Map = FOldMap;
    }

    // ---- input files

    QString FilePath(const QString& Name) const { return QDir(Files.path()).filePath(Name); }
    QString WriteFile(const QString& Name, const QByteArray& Bytes)
    {
        const QString path = FilePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(Bytes);
        return path;
    }
    // ---- the store

    IGrfFilePtr OpenGrf()
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, Grf, QString(), true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
    IDaradDbFilePtr OpenAccidents()
    {
        TIdaError error;
        const IDbFilePtr f = TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                                tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion,
                                                cNehodaPolRecordSize, true, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return std::dynamic_pointer_cast<IDaradDbFile>(f);
    }
    INehodaPolPtr OpenDetail(tSouboryPol Kind, bool CanCreate = true)
    {
        TIdaError error;
        return TNehodaPol::Open(Kind, CanCreate, error);
    }
    static void PutPoint(const IGrfFilePtr& File, uint16_t Level, int32_t Number)
    {
        auto p = NewMapObject<TTestPoint>();
        p->SetIdt(TGrfIdt::Make(1, Level, 0, Number));
        p->Position = TMapCoordF(1000 + Number, 2000 + Number);
        p->Size = 1;
        ASSERT_TRUE(File->ObjectInsert(p, true));
    }
    static void PutAccident(const IDaradDbFilePtr& F, const QString& Id, int32_t Number)
    {
        TNehodaPolRec r;
        r.Idt = TGrfIdt::Make(1, 10, 0, Number);
        r.Id = Id;
        r.History.CreationTime = 45000;
        r.History.CreationUser = 9;
        TidaRecordBuffer rec(F->GetDataSource());
        ASSERT_TRUE(WriteRow(tNehodaPolDef::Fields(), r, rec.Data()));
        ASSERT_TRUE(F->Write(rec.Data())) << F->GetLastErrorStr().toStdString();
    }
    // The store as the tests before a run leave it: two accident points and
    // a node point, two accident records, one pedestrian and one vehicle.
    void FillStore()
    {
        // What the test puts in place is no change of the run's.
        Map->SetArchive(nullptr);
        const auto archive = qScopeGuard([this] { Map->SetArchive(Archive); });
        const IGrfFilePtr grf = OpenGrf();
        ASSERT_TRUE(grf);
        PutPoint(grf, 10, 1);
        PutPoint(grf, 10, 2);
        PutPoint(grf, 1, 7);
        grf->Close();
        const IDaradDbFilePtr acc = OpenAccidents();
        ASSERT_TRUE(acc);
        PutAccident(acc, u("A1"), 1);
        PutAccident(acc, u("A2"), 2);
        acc->Close();
        const INehodaPolPtr chod = OpenDetail(spChodci);
        ASSERT_TRUE(chod);
        TChodciNeh c;
        c.Id = u("A1");
        c.Id_Chod = 1;
        ASSERT_TRUE(chod->WriteRec(c));
        chod->Close();
        const INehodaPolPtr voz = OpenDetail(spVozidla);
        ASSERT_TRUE(voz);
        TVozidloNeh v;
        v.Id = u("A2");
        v.ID_Vozidla = 1;
        ASSERT_TRUE(voz->WriteRec(v));
        voz->Close();
    }
    QStringList Dump() { return StoreDump(World.DatabaseDir(Db)); }

    // The layer's selection of the file holding these objects.
    std::shared_ptr<TSelectFile> Select(const TGrfIdts& Idts)
    {
        const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
        set->Assign(Map->GetIda()->GetDefaultSession(), Db, Grf, QString(), true);
        set->Make(Idts);
        Layers->Grf->Select = set;
        return set;
    }

    // The identifiers of the accident table, sorted.
    QStringList AccidentIds()
    {
        QStringList ids;
        const IDaradDbFilePtr acc = OpenAccidents();
        if (!acc)
            return ids;
        acc->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
            TNehodaPolRec r;
            if (ReadRow(tNehodaPolDef::Fields(), Rec, r))
                ids << r.Id;
        });
        acc->Close();
        ids.sort();
        return ids;
    }
    // The identifiers of the graphic file's points, as "level/number".
    QStringList Points()
    {
        QStringList out;
        const IGrfFilePtr grf = OpenGrf();
        if (!grf)
            return out;
        grf->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) {
            out << QString::number(O->GetIdt().Level) + u("/") + QString::number(O->GetIdt().Number);
        });
        grf->Close();
        return out;
    }
    int DetailRows(tSouboryPol Kind)
    {
        const INehodaPolPtr t = OpenDetail(Kind, false);
        if (!t)
            return -1;
        const int n = t->RecordCount();
        t->Close();
        return n;
    }
    bool TableExists(const QString& Table)
    {
        return World.Ida->TableExists(World.Session, Db, Table);
    }

    void SetZefu(bool On)
    {
        if (On)
            World.Asc->Vars.insert(u("zefu"), u("TRUE"));
        else
            World.Asc->Vars.remove(u("zefu"));
    }

    karbo::test::TStandInWorld<TVarsAsc> World{QStringLiteral("Karbolinex"), Db};
    karbo::test::TempDir Files;
    std::shared_ptr<TStandInArchiveMgr> Archive;
    std::shared_ptr<TPolLayers> Layers = std::make_shared<TPolLayers>();
    std::shared_ptr<karbo::test::TProgressLines> Progress = std::make_shared<karbo::test::TProgressLines>();
    QStringList Shown;

private:
    IMapInterfacePtr FOldMap;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::unique_ptr<TProgressPresenterScope> FProgress;
};

} // namespace polimport_world
