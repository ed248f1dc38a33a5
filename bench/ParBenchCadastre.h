#pragma once
// The cadastre of the parcel benchmarks: a parcel layer of the service
// registry over a store with Count land parcels in "PAR" and one square area
// object each in "Plot_Obj" on a grid, and the raw side's column list of a
// parcel selection table. Parcel i: identifier "9<i>", stem i + 1 of area
// 600001, object number i + 1; its square of side 20 m stands at column
// i % Columns, row i / Columns of a 50 m grid.
#include "BenchRawStore.h"
#include "BenchRegistry.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"

#include <cstdio>
#include <memory>

namespace parbench {

inline const QString Session = QStringLiteral("Bench");
inline const QString Db = QStringLiteral("Parcels");
inline const QString PlotObj = QStringLiteral("Plot_Obj");
constexpr double Side = 20; // metres of each parcel's square
constexpr double Pitch = 50;

// The columns of a parcel selection table as the raw side creates it.
inline const char* const RawSelectionColumns =
    "(Id INTEGER PRIMARY KEY AUTOINCREMENT, Number INTEGER, IsknID TEXT, CadNumber INTEGER, Tribe INTEGER, "
    "Sap INTEGER, Part INTEGER, KindNum INTEGER, RectY1 INTEGER, RectX1 INTEGER, RectY2 INTEGER, RectX2 INTEGER)";

// The statement Head ("CREATE TABLE raw_new") with the columns above.
inline QByteArray RawSelectionCreate(const char* Head)
{
    return QByteArray(Head) + ' ' + RawSelectionColumns;
}

class TBenchParLayer : public ILayerPar
{
public:
    bool SelectSpecial(const QString&, QVariant&) override { return false; }
    QString SpecialDescription(const QString&, const QVariant&) override { return QString(); }
    TLayerType GetLayerType() override { return ltPar; }
    ILayerConfigPtr Cfg() override { return Config; }
    IGrfFilePtr GetParObjFile() override { return ObjFile; }
    std::shared_ptr<ISelectPlotFile> SelectPlotFile() override { return Sele; }
    bool ExistIsknPar() override { return true; }
    std::shared_ptr<TLayerParCfg> Config = TLayerParCfg::Create();
    IGrfFilePtr ObjFile;
    // None unless the benchmark gives the layer its selection.
    std::shared_ptr<tSelectPlotFile> Sele;
};

class TBenchLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltPar ? Par : nullptr; }
    std::shared_ptr<TBenchParLayer> Par = std::make_shared<TBenchParLayer>();
};

struct TCadastreShape
{
    int Count = 10000;
    int Columns = 100;
    // The area objects carry the parcel numbers the linking reads.
    bool NumbersOnObjects = false;
};

inline TMapCoordF ParcelCorner(int i, int Columns)
{
    return TMapCoordF(1000000 + (i / Columns) * Pitch, 700000 + (i % Columns) * Pitch);
}

inline bool FillCadastre(TidaManager& Ida, const IGrfFilePtr& Obj, const TCadastreShape& Shape)
{
    TidaFields stored;
    for (const TidaField& f : GetIsknTableFields(btPAR, false))
        if (f.Mode == fmData)
            stored << f;
    if (!Ida.TableCreate(Session, Db, QStringLiteral("PAR"), QString(), stored, GetIsknIndexes(btPAR),
                         TIsknParFile::TableInfo(), false, QString()))
        return false;
    IidaTablePtr t = Ida.TableOpen(Session, Db, QStringLiteral("PAR"), QString());
    if (!t)
        return false;
    t->GetDatabase()->TransactionStart(false);
    for (int i = 0; i < Shape.Count; ++i) {
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("ID"), QString::number(9000000 + i));
        rec.Set(QStringLiteral("PAR_TYPE"), QStringLiteral("PKN"));
        rec.Set(QStringLiteral("KATUZE_KOD"), 600001);
        rec.Set(QStringLiteral("KMENOVE_CISLO_PAR"), i + 1);
        rec.Set(QStringLiteral("DRUH_CISLOVANI_PAR"), int(dcPozemkova));
        rec.Set(QStringLiteral("ID_ENT"), i + 1);
        if (!t->RecordAdd(rec.Data()))
            return false;
    }
    for (int i = 0; i < Shape.Count; ++i) {
        const TMapCoordF c = ParcelCorner(i, Shape.Columns);
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(tSelectPlotFile::PlotIdt(i + 1));
        area->SetElements({{c, TMapCoordF(c.Y, c.X + Side), TMapCoordF(c.Y + Side, c.X + Side),
                            TMapCoordF(c.Y + Side, c.X), c}});
        if (Shape.NumbersOnObjects) {
            area->SetAppData(QStringLiteral("CadNumber"), QStringLiteral("600001"));
            area->SetAppData(QStringLiteral("Tribe"), QString::number(i + 1));
            area->SetAppData(QStringLiteral("Sap"), QStringLiteral("0"));
            area->SetAppData(QStringLiteral("Part"), QStringLiteral("0"));
        }
        if (!Obj->ObjectInsert(area, false))
            return false;
    }
    const bool ok = t->GetDatabase()->TransactionCommit();
    t->Close();
    return ok;
}

// The store in Folder with the registry (InstallBenchDatabase), Layers and
// Asc (when given) registered in it and the parcel layer's object file
// filled; the database manager, or none after a message on stderr.
inline std::shared_ptr<TidaManager> InstallCadastre(const QString& Folder, const std::shared_ptr<TBenchLayers>& Layers,
                                                    const TCadastreShape& Shape, const IAscPtr& Asc = nullptr)
{
    std::shared_ptr<TidaManager> ida = InstallBenchDatabase(Session, Db, Folder);
    if (!ida)
        return nullptr;
    RegisterGrfObjectClasses();
    Map->SetLayers(Layers);
    if (Asc)
        Map->SetAsc(Asc);
    Layers->Par->Config->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\PAR"));
    TIdaError e;
    Layers->Par->ObjFile = TGrfFile::FreeOpen(ltPar, Session, Db, PlotObj, QString(), 0, QString(), {ooCanCreate}, e);
    if (!Layers->Par->ObjFile || !FillCadastre(*ida, Layers->Par->ObjFile, Shape)) {
        std::fprintf(stderr, "cannot fill the cadastre: %s\n", qPrintable(ida->GetLastErrorText()));
        return nullptr;
    }
    return ida;
}

} // namespace parbench
