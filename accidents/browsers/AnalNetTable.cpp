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
#include "kernel/ida/IdaBulkFill.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaValuesAdd.h"
#include "kernel/objects/GrfRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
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

// The keys of the accidents of a pass by their codes as the store holds
// them, for their bicycles counted by code: the store's own join, without
// its grouping and its second read of the accidents. One flat table of the
// codes' hashes and one buffer of their bytes: a pass over an office's
// accidents adds tens of thousands, and looks up every bicycle.
class TAccidentCodes
{
public:
    void Add(const TStoredCode& Code, quint64 Key)
    {
        if (Code.Null)
            return;
        if (2 * (FCodes + 1) > FSlots.size())
            Grow();
        const size_t hash = Hash(Code);
        const uint32_t accident = uint32_t(FAccidents.size());
        for (size_t i = hash & (FSlots.size() - 1);; i = (i + 1) & (FSlots.size() - 1)) {
            TSlot& slot = FSlots[i];
            if (slot.First == cNone) {
                slot = {hash, accident};
                ++FCodes;
                FAccidents.push_back({Key, cNone, uint32_t(FBytes.size()), uint32_t(Code.Bytes.size()), Code.Text});
                FBytes.append(Code.Bytes);
                return;
            }
            if (slot.Hash == hash && Same(FAccidents[slot.First], Code)) {
                // The code's accidents chained, its bytes kept once.
                const TAccident& first = FAccidents[slot.First];
                FAccidents.push_back({Key, slot.First, first.Offset, first.Size, first.Text});
                slot.First = accident;
                return;
            }
        }
    }
    // Each(Key) for every accident of the code, once per accident.
    template <class TEach>
    void ForEach(const TStoredCode& Code, TEach Each) const
    {
        if (Code.Null || FSlots.empty())
            return;
        const size_t hash = Hash(Code);
        for (size_t i = hash & (FSlots.size() - 1);; i = (i + 1) & (FSlots.size() - 1)) {
            const TSlot& slot = FSlots[i];
            if (slot.First == cNone)
                return;
            if (slot.Hash == hash && Same(FAccidents[slot.First], Code)) {
                for (uint32_t a = slot.First; a != cNone; a = FAccidents[a].Next)
                    Each(FAccidents[a].Key);
                return;
            }
        }
    }
    bool Empty() const { return FAccidents.empty(); }

private:
    static constexpr uint32_t cNone = std::numeric_limits<uint32_t>::max();
    struct TSlot
    {
        size_t Hash = 0;
        // The code's last accident added; cNone for a free slot.
        uint32_t First = cNone;
    };
    struct TAccident
    {
        quint64 Key;
        // The code's accident added before it.
        uint32_t Next;
        // The code's bytes in FBytes.
        uint32_t Offset;
        uint32_t Size;
        bool Text;
    };

    // A text and other bytes of the same content are different codes.
    static size_t Hash(const TStoredCode& Code)
    {
        return qHashBits(Code.Bytes.data(), Code.Bytes.size(), Code.Text ? 1 : 2);
    }
    bool Same(const TAccident& A, const TStoredCode& Code) const
    {
        return A.Text == Code.Text && std::string_view(FBytes).substr(A.Offset, A.Size) == Code.Bytes;
    }
    void Grow()
    {
        std::vector<TSlot> slots(std::max<size_t>(1024, FSlots.size() * 2));
        for (const TSlot& slot : FSlots) {
            if (slot.First == cNone)
                continue;
            size_t i = slot.Hash & (slots.size() - 1);
            while (slots[i].First != cNone)
                i = (i + 1) & (slots.size() - 1);
            slots[i] = slot;
        }
        FSlots = std::move(slots);
    }

    std::vector<TSlot> FSlots;
    size_t FCodes = 0;
    std::vector<TAccident> FAccidents;
    std::string FBytes;
};

} // namespace

TAnalRows::TAnalRows(IDbFile& Anal) : FAnal(Anal), FSource(Anal.GetDataSource()), FFields(FSource->GetFieldList())
{
    for (const TidaField& f : FFields)
        FStored += f.Mode == fmData ? 1 : 0;
    FValues.reserve(cBlock);
    FRows.reserve(size_t(cBlock));
    FLabels.reserve(cBlock);
}

void TAnalRows::Add(QVariantList Values, const QString& Label)
{
    if (Values.size() != FStored) {
        Refused(Label);
        return;
    }
    if (!FRows.empty())
        Flush();
    FValues << std::move(Values);
    FLabels << Label;
    if (FLabels.size() == cBlock)
        Flush();
}

void TAnalRows::Add(TidaAddRow Values, const QString& Label)
{
    if (qsizetype(Values.size()) != FStored) {
        Refused(Label);
        return;
    }
    if (!FValues.isEmpty())
        Flush();
    FRows.push_back(std::move(Values));
    FLabels << Label;
    if (FLabels.size() == cBlock)
        Flush();
}

void TAnalRows::Flush()
{
    if (FLabels.isEmpty())
        return;
    // Asked afresh: the file may have given its table back while idle.
    const auto table = std::dynamic_pointer_cast<IidaTable>(FAnal.GetDataSource());
    const bool added = table && (FRows.empty() ? IdaRecordsAddValues(*table, FValues) : IdaRecordsAddRows(*table, FRows));
    if (!added) {
        TidaRecordBuffer rec(FSource);
        for (qsizetype i = 0; i < FLabels.size(); ++i) {
            QVariantList values;
            if (FRows.empty()) {
                values = FValues[i];
            } else {
                values.reserve(qsizetype(FRows[size_t(i)].size()));
                for (const TidaAddValue& v : FRows[size_t(i)])
                    values << v.ToVariant();
            }
            if (!WriteRowValues(FFields, values, rec.Data()) || !FAnal.Write(rec.Data()))
                Refused(FLabels[i]);
        }
    }
    FValues.clear();
    FRows.clear();
    FLabels.clear();
}

void TAnalRows::Refused(const QString& Label)
{
    ProgressError(QStringLiteral("Chyba zápisu záznamu: ") + Label);
}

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

TAnalTable::TAnalTable(const TAnalPlace& Place) : FPlace(Place) {}

TAnalTable::~TAnalTable() = default;

bool TAnalTable::TableExists(const QString& Table) const
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    return ida && ida->TableExists(ida->GetDefaultSession(), FPlace.Database, Table);
}

bool TAnalTable::UpToDate() const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return false;
    const TDateTime anal = asc->GetTableTime(FPlace.Database, Name());
    if (anal <= 0)
        return false;
    const QStringList sources = Sources();
    return std::all_of(sources.cbegin(), sources.cend(),
                       [&](const QString& Table) { return anal >= asc->GetTableTime(FPlace.Database, Table); });
}

IDbFilePtr TAnalTable::Prepare(bool Refresh, QString& Error)
{
    Error.clear();
    FRefilled = false;
    FNehTbl.reset();
    for (const QString& table : Required())
        if (!TableExists(table)) {
            Error = Format(cAnalNotFoundFmt, {table});
            return nullptr;
        }
    const bool missing = !TableExists(Name());
    bool rebuild = Refresh || missing;
    // A table made here is made in the transaction of its first fill: left
    // made and empty by a fill that never ended (the program killed), it
    // would be newer than its sources and taken as filled ever after.
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    const IidaDatabasePtr db = missing && session ? session->DatabaseOpen(FPlace.Database) : nullptr;
    const bool made = db && db->TransactionStart(false);
    FMade = made;
    bool kept = false;
    const auto unmade = qScopeGuard([&] {
        if (made && !kept)
            db->TransactionRollback();
    });
    IDbFilePtr anal = OpenAnal(Error);
    if (!anal)
        return nullptr;
    if (!rebuild)
        rebuild = !UpToDate();
    TIdaError nehError;
    FNehTbl = std::dynamic_pointer_cast<IDaradDbFile>(TDaradDbFile::Open(
        FPlace.Database, FPlace.GrfTable, FPlace.GrfTable + cNehPolSuffix, FPlace.Password, tNehodaPolDef::Fields(),
        tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), cNehodaPolVersion, cNehodaPolRecordSize, false, nehError));
    if (rebuild) {
        FRefilled = true;
        if (!Fill(*anal, Error)) {
            anal->Close();
            return nullptr;
        }
    }
    if (made && !db->TransactionCommit()) {
        Error = WriteFailed(Name(), db->GetLastErrorText());
        anal->Close();
        return nullptr;
    }
    kept = true;
    return anal;
}

bool TAnalTable::Fill(IDbFile& Anal, QString& Error)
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
    // The indexes are made once over the new rows, not row by row, and come
    // back with the old rows on a rollback. A store that keeps them row by
    // row fills the same way, only slower.
    IidaBulkFillTarget* const bulk = IdaBulkFillTarget(*source);
    const bool deferred = bulk && bulk->IndexesDefer();
    {
        TScreenCursorScope cursor(crSQLWait);
        if (!ida->ExecQuery(ida->GetDefaultSession(), Anal.GetDatabaseName(), Anal.GetPassword(),
                            Format(QStringLiteral("DELETE FROM %s"), {SqlQuotedIdent(Anal.GetTableName())}),
                            cSqlTimeout)) {
            Error = deleteFailed;
            return false;
        }
    }
    if (!FillRows(Anal, Error))
        return false;
    if (deferred) {
        TScreenCursorScope cursor(crSQLWait);
        // Asked afresh: the file may have given its table back meanwhile.
        const IidaDataSourcePtr filled = Anal.GetDataSource();
        IidaBulkFillTarget* const target = filled ? IdaBulkFillTarget(*filled) : nullptr;
        if (!target || !target->IndexesRebuild()) {
            Error = WriteFailed(Anal.GetTableName(), filled ? filled->GetLastErrorText() : QString());
            return false;
        }
    }
    if (!db->TransactionCommit()) {
        Error = WriteFailed(Anal.GetTableName(), db->GetLastErrorText());
        return false;
    }
    committed = true;
    return true;
}

QString TAnalTable::WriteFailed(const QString& Table, const QString& Cause) const
{
    // The fill wrote nothing that stays: what the user had is named.
    return QStringLiteral("Chyba zápisu tabulky: ") + Table + QStringLiteral(" - ") + Cause + QLatin1Char('\n') +
           (FMade ? QStringLiteral("Tabulka pro analýzu nebyla vytvořena, data se nezměnila.")
                  : QStringLiteral("Tabulka pro analýzu zůstala, jak byla před aktualizací."));
}

TAnalNetTable::TAnalNetTable(TAnalNet Net, const TAnalPlace& Place) : TAnalTable(Place), FNet(Net) {}

QString TAnalNetTable::Name() const
{
    return AnalTableName(FNet, FPlace.GrfTable);
}

TWizardFields TAnalNetTable::Wizards() const
{
    return AnalWizards(FNet);
}

QString TAnalNetTable::EmptyText() const
{
    // With no accident outside the network the empty table is the answer.
    if (FNet == TAnalNet::UzelOut)
        return QString();
    return QStringLiteral("Redukovaná síť aktivního souboru nemá žádný %1, analýza nemá co ukázat.<br>"
                          "Nakreslete uzly (vrstva 1) a úseky mezi nimi (vrstva 2) příkazem „Objekt → Tvorba "
                          "objektu“ a kolem nich lokalizační plochy (vrstvy 3 a 4): nehody, které import uloží "
                          "do ploch, se pak počítají k jejich uzlům a úsekům.")
        .arg(FNet == TAnalNet::Usek ? QStringLiteral("úsek") : QStringLiteral("uzel"));
}

QStringList TAnalNetTable::Required() const
{
    return {AnalBaseTableName(FNet, FPlace.GrfTable), FPlace.GrfTable + cNehPolSuffix};
}

QStringList TAnalNetTable::Sources() const
{
    // The vehicles count too: a bicycle added to an accident changes "Cyklo".
    QStringList sources{AnalBaseTableName(FNet, FPlace.GrfTable), FPlace.GrfTable + cNehPolSuffix};
    if (const QString vehicles = FPlace.GrfTable + cNehVozSuffix; TableExists(vehicles))
        sources << vehicles;
    return sources;
}

IDbFilePtr TAnalNetTable::OpenAnal(QString& Error)
{
    TIdaError error;
    const bool usek = FNet == TAnalNet::Usek;
    IDbFilePtr anal = TDaradDbFile::Open(
        FPlace.Database, FPlace.GrfTable, Name(), FPlace.Password,
        usek ? tUsekDef::UsekFieldDefAnal() : tUzelDef::UzelFieldDefAnal(),
        usek ? tUsekDef::UsekIndexDefAnal() : tUzelDef::UzelIndexDefAnal(), AnalWizards(FNet),
        usek ? cUsekAnalVersion : cUzelAnalVersion, usek ? cUsekAnalRecordSize : cUzelAnalRecordSize, true, error);
    if (!anal)
        Error = IdaErrorToStr(error);
    return anal;
}

void TAnalNetTable::GatherFigures(INehodaPol* Vehicles, bool NodeZero)
{
    TScreenCursorScope cursor(crSQLWait);
    FFigures.clear();
    TAccidentCodes codes;
    const bool withCodes = Vehicles != nullptr;
    const auto gather = [&](const TNehodaPolRec& N, const TStoredCode& Code) {
        const quint64 key = Key(N.Red1, N.Red2);
        TKeyFigures& figures = FFigures[key];
        TDaradDbFile::AddNehoda(N, figures.Sums);
        figures.Nemotor += N.Zavineni == cZavineniNemotor;
        if (withCodes)
            codes.Add(Code, key);
    };
    // Whether every pass handed the codes as stored.
    bool coded = withCodes;
    const auto pass = [&](bool Coded) { coded = coded && Coded; };
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // The rows' keys: a section's accidents have both nodes (whatever their
    // numbers), a node's have no first node, the accidents outside the
    // network a first node and no second. Only the first node bounds the
    // pass; the rows never ask for the other keys read with them.
    QString which;
    switch (FNet) {
    case TAnalNet::Usek:
        pass(FNehTbl->NehodyRed1(lowest, -1, gather, withCodes));
        pass(FNehTbl->NehodyRed1(1, highest, gather, withCodes));
        which = QStringLiteral("n.\"Red1\" <> 0 AND n.\"Red2\" <> 0");
        break;
    case TAnalNet::Uzel:
        if (NodeZero) {
            pass(FNehTbl->NehodyRed1(0, 0, gather, withCodes));
            which = QStringLiteral("n.\"Red1\" = 0");
        } else {
            pass(FNehTbl->NehodyRed12(0, lowest, -1, gather, withCodes));
            pass(FNehTbl->NehodyRed12(0, 1, highest, gather, withCodes));
            which = QStringLiteral("n.\"Red1\" = 0 AND n.\"Red2\" <> 0");
        }
        break;
    case TAnalNet::UzelOut:
        pass(FNehTbl->NehodyRed1(1, highest, gather, withCodes));
        which = QStringLiteral("n.\"Red1\" > 0 AND n.\"Red2\" = 0");
        break;
    }
    if (!Vehicles)
        return;
    // Each bicycle counts to every accident of its code, as the store's join
    // of the two tables counts it; the store compares the kinds. A store
    // that hands neither table's rows as stored counts by the join itself.
    bool stored = false;
    if (coded && !codes.Empty()) {
        const bool read = ReadStoredCodesWhere(
            *Vehicles, QStringLiteral("DruhVozidla"), cDruhVozidlaKolo,
            [&](const TStoredCode& Code) { codes.ForEach(Code, [&](quint64 Key) { ++FFigures[Key].Cyklo; }); },
            stored);
        // A read that failed counts no bicycle, as a join that failed.
        if (stored && !read)
            for (TKeyFigures& figures : FFigures)
                figures.Cyklo = 0;
    }
    if (!stored && !(coded && codes.Empty()))
        ReadCyclists(which);
}

void TAnalNetTable::ReadCyclists(const QString& Which)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    // Every accident counts the bicycles of its identification code. The
    // codes compare as they are (no index of either table orders them so):
    // the bicycles of each code are counted first, and the store joins the
    // accidents to those counts.
    const QString sql =
        QStringLiteral("SELECT n.\"Red1\", n.\"Red2\", SUM(v.c) FROM %1 n JOIN (SELECT \"Id\", COUNT(*) AS c FROM %2 "
                       "WHERE \"DruhVozidla\" = %3 GROUP BY \"Id\") v ON v.\"Id\" = n.\"Id\" WHERE %4 "
                       "GROUP BY n.\"Red1\", n.\"Red2\"")
            .arg(SqlQuotedIdent(FPlace.GrfTable + cNehPolSuffix), SqlQuotedIdent(FPlace.GrfTable + cNehVozSuffix))
            .arg(cDruhVozidlaKolo)
            .arg(Which);
    const IidaQueryPtr q = ida->ExecQuery(ida->GetDefaultSession(), FPlace.Database, FPlace.Password, sql, cSqlTimeout);
    if (!q)
        return;
    TIdaFile::ReadRecords(pmNone, QString(), q, QString(), false, rdForward, [&](void* Rec) {
        const auto found = FFigures.find(Key(q->GetValue(Rec, 0).toInt(), q->GetValue(Rec, 1).toInt()));
        if (found != FFigures.end())
            found->Cyklo += q->GetValue(Rec, 2).toLongLong();
    });
}

bool TAnalNetTable::NodeZeroPresent() const
{
    // A node read without a number keys the accidents in no node, as one
    // numbered 0 does; asked of the store, as any failure is taken as such
    // a node.
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return true;
    const IidaQueryPtr q = ida->ExecQuery(
        ida->GetDefaultSession(), FPlace.Database, FPlace.Password,
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"Red\" IS NULL OR CAST(\"Red\" AS INTEGER) = 0")
            .arg(SqlQuotedIdent(AnalBaseTableName(FNet, FPlace.GrfTable))),
        cSqlTimeout);
    if (!q || q->GetRecordCount() != 1)
        return true;
    bool present = true;
    TIdaFile::ReadRecords(pmNone, QString(), q, QString(), false, rdForward,
                          [&](void* Rec) { present = q->GetValue(Rec, 0).toLongLong() != 0; });
    return present;
}

void TAnalNetTable::FillRow(const QVariantList& BaseValues, const TUsekRec* Usek, const TUzelRec* Uzel,
                            TAnalRows& Rows)
{
    TKeyFigures figures;
    TGrfIdt idt;
    switch (FNet) {
    case TAnalNet::Usek:
        // Both directions of the section; a section without both nodes has
        // no accidents.
        if (Usek->Red1 != 0 && Usek->Red2 != 0) {
            figures = FFigures.value(Key(Usek->Red1, Usek->Red2));
            const TKeyFigures back = FFigures.value(Key(Usek->Red2, Usek->Red1));
            TDaradDbFile::AddSums(figures.Sums, back.Sums);
            figures.Nemotor += back.Nemotor;
            figures.Cyklo += back.Cyklo;
        }
        TDaradDbFile::UsekSums(*Usek, figures.Sums);
        idt = Usek->Idt;
        break;
    case TAnalNet::Uzel:
        // The accidents in a node have no first node.
        figures = FFigures.value(Key(0, Uzel->Red));
        TDaradDbFile::UzelSums(*Uzel, figures.Sums);
        idt = Uzel->Idt;
        break;
    case TAnalNet::UzelOut:
        figures = FFigures.value(Key(Uzel->Red, 0));
        TDaradDbFile::UzelSums(*Uzel, figures.Sums);
        idt = Uzel->Idt;
        break;
    }
    QVariantList values = BaseValues;
    values << figures.Sums.Values() << Count16(figures.Cyklo) << Count16(figures.Nemotor);
    Rows.Add(std::move(values), GrfIdtToStr(idt));
}

bool TAnalNetTable::FillOutside(IDaradDbFile& Uzly, TAnalRows& Rows, QString& Error)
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
            FillRow(values, nullptr, &uzel, Rows);
        }
        ProgressIncrement(1);
        if (ProgressInterrupted())
            return false;
    }
    // The last block goes while the progress still lists the refusals.
    Rows.Flush();
    return true;
}

bool TAnalNetTable::FillRows(IDbFile& Anal, QString& Error)
{
    const IidaManagerPtr ida = Map->GetIda();
    const auto forget = qScopeGuard([&] { FFigures.clear(); });
    const bool outside = FNet == TAnalNet::UzelOut;
    TIdaError error;
    // The vehicles, for the bicycles; without them none are counted. Kept
    // open only while the figures are gathered.
    TIdaError vehicleError;
    INehodaPolPtr vehicles = TNehodaPol::Open(ida->GetSession(ida->GetDefaultSession()), FPlace.Database,
                                              FPlace.GrfTable, spVozidla, false, vehicleError);
    const auto closeVehicles = qScopeGuard([&vehicles] { CloseAndNil(vehicles); });
    const bool usek = FNet == TAnalNet::Usek;
    IDaradDbFilePtr base = std::dynamic_pointer_cast<IDaradDbFile>(TDaradDbFile::Open(
        FPlace.Database, FPlace.GrfTable, AnalBaseTableName(FNet, FPlace.GrfTable), FPlace.Password,
        usek ? tUsekDef::UsekFieldDef() : tUzelDef::UzelFieldDef(),
        usek ? tUsekDef::UsekIndexDef() : tUzelDef::UzelIndexDef(),
        usek ? tUsekDef::UsekWizardDef() : tUzelDef::UzelWizardDef(), usek ? cUsekVersion : cUzelVersion,
        usek ? cUsekRecordSize : cUzelRecordSize, false, error));
    if (!base) {
        Error = IdaErrorToStr(error);
        return false;
    }
    const auto closeBase = qScopeGuard([&base] { CloseAndNil(base); });
    if (!FNehTbl) {
        Error = QStringLiteral("Chyba otevření tabulky: ") + FPlace.GrfTable + cNehPolSuffix;
        return false;
    }
    TAnalRows rows(Anal);
    if (outside) {
        if (!vehicles) {
            Error = IdaErrorToStr(vehicleError);
            return false;
        }
        GatherFigures(vehicles.get());
        CloseAndNil(vehicles);
        if (!FillOutside(*base, rows, Error))
            return false;
    } else {
        GatherFigures(vehicles.get(), usek || NodeZeroPresent());
        CloseAndNil(vehicles);
        const TidaFields fields = base->GetDataSource()->GetFieldList();
        // The last block goes while the progress still lists the refusals.
        const int count = base->RecordCount();
        int done = 0;
        const TReadResult read =
            base->ReadRecords(pmProgress, cAnalFillCaption, QString(), true, rdForward, [&](void* Rec) {
                const QVariantList values = ReadRowValues(fields, Rec);
                if (usek) {
                    TUsekRec row;
                    row.SetValues(values);
                    FillRow(values, &row, nullptr, rows);
                } else {
                    TUzelRec row;
                    row.SetValues(values);
                    FillRow(values, nullptr, &row, rows);
                }
                if (++done == count)
                    rows.Flush();
            });
        if (read == lrAbort)
            return false;
        if (read != lrOK) {
            Error = base->GetLastErrorStr();
            return false;
        }
    }
    rows.Flush();
    return true;
}
