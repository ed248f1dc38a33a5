#include "accidents/browsers/AnalNetTable.h"

#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

#include <algorithm>
#include <vector>

const QString cAnalFillCaption = QStringLiteral("Naplnění tabulky pro analýzu sítě");
const QString cAnalNotFoundFmt = QStringLiteral("Soubor %s nebyl nalezen !");

namespace {

// A statement of the fill may run for a minute.
constexpr int cSqlTimeout = 60000;
// The kind of vehicle of a bicycle.
constexpr int cDruhVozidlaKolo = 13;
// The fault code of a driver of a non-motor vehicle.
constexpr int cZavineniNemotor = 2;
const QString cTerminateMsg = QStringLiteral("Chcete skutečně přerušit průběh?");

uint16_t Count16(qsizetype Count)
{
    return uint16_t(std::min<qsizetype>(Count, 0xFFFF));
}

} // namespace

TAnalPlace TAnalPlace::Active()
{
    TAnalPlace place;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (const std::shared_ptr<ILayerGRF> layer = layers ? layers->GetGrf() : nullptr) {
        place.Database = layer->ActiveDatabaseName();
        place.Password = layer->ActivePassword();
        place.GrfTable = layer->ActiveTableName();
    }
    return place;
}

QString AnalBaseTableName(TAnalNet Net, const QString& GrfTable)
{
    return GrfTable + (Net == TAnalNet::Usek ? cUsekSuffix : cUzelSuffix);
}

QString AnalTableName(TAnalNet Net, const QString& GrfTable)
{
    return QStringLiteral("_ANAL_") + AnalBaseTableName(Net, GrfTable) +
           (Net == TAnalNet::UzelOut ? QStringLiteral("Out") : QString());
}

TWizardFields AnalWizards(TAnalNet Net)
{
    return Net == TAnalNet::Usek ? tUsekDef::UsekWizardDefAnal() : tUzelDef::UzelWizardDefAnal();
}

TAnalNetTable::TAnalNetTable(TAnalNet Net, const TAnalPlace& Place) : FNet(Net), FPlace(Place) {}

bool TAnalNetTable::TableExists(const QString& Table) const
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    return ida && ida->TableExists(ida->GetDefaultSession(), FPlace.Database, Table);
}

bool TAnalNetTable::UpToDate() const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return false;
    const TDateTime anal = asc->GetTableTime(FPlace.Database, AnalTableName(FNet, FPlace.GrfTable));
    if (anal <= 0)
        return false;
    // The vehicles count too: a bicycle added to an accident changes "Cyklo".
    QStringList sources{AnalBaseTableName(FNet, FPlace.GrfTable), FPlace.GrfTable + cNehPolSuffix};
    if (const QString vehicles = FPlace.GrfTable + cNehVozSuffix; TableExists(vehicles))
        sources << vehicles;
    return std::all_of(sources.cbegin(), sources.cend(),
                       [&](const QString& Table) { return anal >= asc->GetTableTime(FPlace.Database, Table); });
}

IDbFilePtr TAnalNetTable::Prepare(bool Refresh, QString& Error)
{
    Error.clear();
    FRefilled = false;
    FNehTbl.reset();
    const QString base = AnalBaseTableName(FNet, FPlace.GrfTable);
    const QString accidents = FPlace.GrfTable + cNehPolSuffix;
    for (const QString& table : {base, accidents})
        if (!TableExists(table)) {
            Error = Format(cAnalNotFoundFmt, {table});
            return nullptr;
        }
    const QString name = AnalTableName(FNet, FPlace.GrfTable);
    bool rebuild = Refresh || !TableExists(name);
    TIdaError error;
    const bool usek = FNet == TAnalNet::Usek;
    IDbFilePtr anal = TDaradDbFile::Open(
        FPlace.Database, FPlace.GrfTable, name, FPlace.Password,
        usek ? tUsekDef::UsekFieldDefAnal() : tUzelDef::UzelFieldDefAnal(),
        usek ? tUsekDef::UsekIndexDefAnal() : tUzelDef::UzelIndexDefAnal(), AnalWizards(FNet),
        usek ? cUsekAnalVersion : cUzelAnalVersion, usek ? cUsekAnalRecordSize : cUzelAnalRecordSize, true, error);
    if (!anal) {
        Error = IdaErrorToStr(error);
        return nullptr;
    }
    if (!rebuild)
        rebuild = !UpToDate();
    TIdaError nehError;
    FNehTbl = std::dynamic_pointer_cast<IDaradDbFile>(TDaradDbFile::Open(
        FPlace.Database, FPlace.GrfTable, accidents, FPlace.Password, tNehodaPolDef::Fields(),
        tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion, cNehodaPolRecordSize, false, nehError));
    if (!rebuild)
        return anal;
    FRefilled = true;
    if (!Fill(*anal, Error)) {
        anal->Close();
        return nullptr;
    }
    return anal;
}

void TAnalNetTable::ReadCyclists()
{
    FCyclists.clear();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    const QString sql = QStringLiteral("SELECT \"Id\", COUNT(*) FROM %1 WHERE \"DruhVozidla\" = %2 GROUP BY \"Id\"")
                            .arg(SqlQuotedIdent(FPlace.GrfTable + cNehVozSuffix))
                            .arg(cDruhVozidlaKolo);
    const IidaQueryPtr q = ida->ExecQuery(ida->GetDefaultSession(), FPlace.Database, FPlace.Password, sql, cSqlTimeout);
    if (!q)
        return;
    TidaRecordBuffer rec(q);
    for (bool more = q->First(); more; more = q->Next()) {
        q->RecordNull(rec.Data());
        if (!q->RecordRead(rec.Data(), false))
            break;
        FCyclists.insert(q->GetValue(rec.Data(), 0).toString(), q->GetValue(rec.Data(), 1).toInt());
    }
}

void TAnalNetTable::FillRow(const QVariantList& BaseValues, const TUsekRec* Usek, const TUzelRec* Uzel,
                            IDbFile& Anal)
{
    IDaradDbFile& neh = *FNehTbl;
    TSumNehRec sums;
    TNehodaPolRecs list;
    TGrfIdt idt;
    switch (FNet) {
    case TAnalNet::Usek:
        sums = neh.DataNehodyUseku(*Usek);
        if (Usek->Red1 != 0 && Usek->Red2 != 0)
            list = neh.NehodyUseku(Usek->Red1, Usek->Red2) + neh.NehodyUseku(Usek->Red2, Usek->Red1);
        idt = Usek->Idt;
        break;
    case TAnalNet::Uzel:
        sums = neh.DataNehodyUzlu(*Uzel);
        list = neh.NehodyUseku(0, Uzel->Red);
        idt = Uzel->Idt;
        break;
    case TAnalNet::UzelOut:
        sums = neh.SumNehody(Uzel->Red, 0);
        TDaradDbFile::UzelSums(*Uzel, sums);
        list = neh.NehodyUseku(Uzel->Red, 0);
        idt = Uzel->Idt;
        break;
    }
    qsizetype nemotor = 0, cyklo = 0;
    for (const TNehodaPolRec& n : list) {
        nemotor += n.Zavineni == cZavineniNemotor;
        cyklo += FCyclists.value(n.Id);
    }
    QVariantList values = BaseValues;
    values << sums.Values() << Count16(cyklo) << Count16(nemotor);
    const IidaDataSourcePtr source = Anal.GetDataSource();
    TidaRecordBuffer row(source);
    if (!WriteRowValues(source->GetFieldList(), values, row.Data()) || !Anal.Write(row.Data()))
        ProgressError(QStringLiteral("Chyba zápisu záznamu: ") + GrfIdtToStr(idt));
}

bool TAnalNetTable::FillOutside(IDaradDbFile& Uzly, IDbFile& Anal, QString& Error)
{
    const IidaManagerPtr ida = Map->GetIda();
    IidaQueryPtr q;
    {
        TScreenCursorScope cursor(crSQLWait);
        q = ida->ExecQuery(ida->GetDefaultSession(), FPlace.Database, FPlace.Password,
                           Format(QStringLiteral("SELECT DISTINCT(red1) FROM %s WHERE (red1 > 0) and (red2 = 0) "
                                                 "ORDER BY red1"),
                                  {SqlQuotedIdent(FPlace.GrfTable + cNehPolSuffix)}),
                           cSqlTimeout);
    }
    if (!q) {
        Error = QStringLiteral("Chyba hledání darad mimo síť !");
        return false;
    }
    const int count = q->GetRecordCount();
    QList<int32_t> nodes;
    if (count != 0) {
        const int size = q->GetRecordSize();
        std::vector<char> block(size_t(std::max(count, 0)) * size_t(size), 0);
        int read = -1;
        if (count > 0) {
            q->First();
            if (!q->RecordsRead(block.data(), count, read, false, rdForward))
                read = -1;
        }
        if (read != count) {
            Error = QStringLiteral("Chyba čtení darad mimo sledovanou síť");
            return false;
        }
        for (int i = 0; i < count; ++i) {
            void* rec = block.data() + size_t(i) * size_t(size);
            nodes << q->GetValue(rec, 0).toInt();
            q->RecordNull(rec);
        }
    }
    const IidaDataSourcePtr source = Uzly.GetDataSource();
    if (!source) {
        Error = Uzly.GetLastErrorStr();
        return false;
    }
    const TidaFields fields = source->GetFieldList();
    TidaRecordBuffer row(source);
    ProgressInit(pmProgress, int(nodes.size()), cAnalFillCaption, cTerminateMsg);
    const auto done = qScopeGuard([] { ProgressDone(); });
    for (const int32_t number : nodes) {
        TUzelRec uzel = Uzly.Uzel(number);
        if (uzel.Red == 0) {
            ProgressError(QStringLiteral("Chyba načtení záznamu uzlu: ") + QString::number(number));
        } else {
            // The whole row, its comment too.
            QVariantList values = uzel.Values();
            if (Uzly.Read(uzel.Idt, row.Data(), true)) {
                values = ReadRowValues(fields, row.Data());
                uzel.SetValues(values);
            }
            FillRow(values, nullptr, &uzel, Anal);
        }
        ProgressIncrement(1);
        if (ProgressInterrupted())
            return false;
    }
    return true;
}

bool TAnalNetTable::Fill(IDbFile& Anal, QString& Error)
{
    Error.clear();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaDataSourcePtr source = Anal.GetDataSource();
    const IidaDatabasePtr db = source ? source->GetDatabase() : nullptr;
    const QString deleteFailed = QStringLiteral("Chyba mazání tabulky: ") + Anal.GetTableName() + QStringLiteral(" !");
    if (!ida || !db || !db->TransactionStart(false)) {
        Error = deleteFailed;
        return false;
    }
    // Until the commit, every way out gives the old rows back.
    bool committed = false;
    const auto rollback = qScopeGuard([&] {
        if (!committed)
            db->TransactionRollback();
    });
    {
        TScreenCursorScope cursor(crSQLWait);
        if (!ida->ExecQuery(ida->GetDefaultSession(), Anal.GetDatabaseName(), Anal.GetPassword(),
                            Format(QStringLiteral("DELETE FROM %s"), {SqlQuotedIdent(Anal.GetTableName())}),
                            cSqlTimeout)) {
            Error = deleteFailed;
            return false;
        }
    }
    const bool outside = FNet == TAnalNet::UzelOut;
    TIdaError error;
    const auto openVehicles = [&] {
        FCyclists.clear();
        const INehodaPolPtr vehicles = TNehodaPol::Open(ida->GetSession(ida->GetDefaultSession()), FPlace.Database,
                                                        FPlace.GrfTable, spVozidla, false, error);
        if (vehicles)
            ReadCyclists();
        return vehicles != nullptr;
    };
    if (!outside)
        openVehicles(); // without vehicles no bicycles are counted
    const bool usek = FNet == TAnalNet::Usek;
    const IDaradDbFilePtr base = std::dynamic_pointer_cast<IDaradDbFile>(TDaradDbFile::Open(
        FPlace.Database, FPlace.GrfTable, AnalBaseTableName(FNet, FPlace.GrfTable), FPlace.Password,
        usek ? tUsekDef::UsekFieldDef() : tUzelDef::UzelFieldDef(),
        usek ? tUsekDef::UsekIndexDef() : tUzelDef::UzelIndexDef(),
        usek ? tUsekDef::UsekWizardDef() : tUzelDef::UzelWizardDef(), usek ? cUsekVersion : cUzelVersion,
        usek ? cUsekRecordSize : cUzelRecordSize, false, error));
    if (!base) {
        Error = IdaErrorToStr(error);
        return false;
    }
    if (!FNehTbl) {
        Error = QStringLiteral("Chyba otevření tabulky: ") + FPlace.GrfTable + cNehPolSuffix;
        return false;
    }
    if (outside) {
        if (!openVehicles()) {
            Error = IdaErrorToStr(error);
            return false;
        }
        if (!FillOutside(*base, Anal, Error))
            return false;
    } else {
        const TidaFields fields = base->GetDataSource()->GetFieldList();
        const TReadResult read =
            base->ReadRecords(pmProgress, cAnalFillCaption, QString(), true, rdForward, [&](void* Rec) {
                const QVariantList values = ReadRowValues(fields, Rec);
                if (usek) {
                    TUsekRec row;
                    row.SetValues(values);
                    FillRow(values, &row, nullptr, Anal);
                } else {
                    TUzelRec row;
                    row.SetValues(values);
                    FillRow(values, nullptr, &row, Anal);
                }
            });
        if (read == lrAbort)
            return false;
        if (read != lrOK) {
            Error = base->GetLastErrorStr();
            return false;
        }
    }
    if (!db->TransactionCommit()) {
        Error = db->GetLastErrorText();
        return false;
    }
    committed = true;
    return true;
}
