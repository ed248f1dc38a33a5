// The parcel layer's value hook of the cadastre tables (names of codes,
// owners, sheet numbers, overlap areas) and the browser of the deeds tables.
#include "kernel/layers/parcels/layer/LayerPar.h"

#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknOwners.h"
#include "kernel/layers/parcels/JpvBrwFile.h"
#include "kernel/layers/parcels/gui/BrIsknOpsub.h"
#include "kernel/layers/parcels/gui/BrIsknPar.h"
#include "kernel/layers/parcels/gui/BrIsknTel.h"
#include "kernel/layers/parcels/gui/BrwJpv.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QHash>
#include <QScopeGuard>

namespace {

// The calculated columns the hook answers, in the order in which a name
// is matched.
enum TColumn {
    ccKatuzeName, ccKatuzeNameT, ccKatuzeNameA, ccKind, ccLevel, ccStreet, ccStreetName, ccCisloParcely,
    ccVlastnikA, ccPrunikVymera, ccZpVypaName, ccDruPozName, ccMapListName, ccTypParcelyName, ccCharOsName,
    ccVlastnik, ccLV, ccJpvDruPozName, ccJpvCharOsName, ccJpvVlastnik, ccJpvTypRavNazev, ccJpvPreNazev,
    ccJpvDulNazev, ccJpvTypBudNazev, ccJpvCasObceNazev, ccJpvZpVyBuNazev, ccJpvZpVyJeNazev, ccJpvTypJedNazev
};

struct TJpvColumn
{
    TColumn Column;
    // Matters only for deeds columns, where it picks the owner field; the plain columns carry
    // joPAR as a filler.
    tJpvObject Kind;
};

// Upper-case name to column, and for the deeds columns the kind.
const QHash<QString, TJpvColumn>& Columns()
{
    // Built once, at the first call, and only read afterwards.
    static const QHash<QString, TJpvColumn> columns = [] {
        QHash<QString, TJpvColumn> c;
        const std::pair<const char*, TColumn> plain[] = {
            {"KATUZE_NAME", ccKatuzeName},       {"KATUZE_NAME_T", ccKatuzeNameT},
            {"KATUZE_NAME_A", ccKatuzeNameA},    {"KIND", ccKind},
            {"LEVEL", ccLevel},                  {"STREET", ccStreet},
            {"STREET_NAME", ccStreetName},       {"CISLOPARCELY", ccCisloParcely},
            {"VLASTNIK_A", ccVlastnikA},         {"PRUNIK_VYMERA", ccPrunikVymera},
            {"ZPVYPA_NAME", ccZpVypaName},       {"DRUPOZ_NAME", ccDruPozName},
            {"MAPLIST_NAME", ccMapListName},     {"TYP_PARCELY_NAME", ccTypParcelyName},
            {"CHAROS_NAME", ccCharOsName},       {"VLASTNIK", ccVlastnik},
            {"LV", ccLV}};
        for (const auto& [name, column] : plain)
            c.insert(QString::fromLatin1(name), {column, joPAR});
        const std::pair<const char*, TColumn> deeds[] = {
            {"_DRUPOZ_NAME", ccJpvDruPozName}, {"_SUBJEKT_CHAROS_NAME", ccJpvCharOsName},
            {"_VLASTNIK", ccJpvVlastnik},      {"_TYPRAV_NAZEV", ccJpvTypRavNazev},
            {"_PRE_NAZEV", ccJpvPreNazev},     {"_DUL_NAZEV", ccJpvDulNazev}};
        // Six suffixes for three kinds make 18 names, so each deeds table has its own column names
        // leading to shared handling.
        for (tJpvObject kind : {joPAR, joBUD, joJED})
            for (const auto& [suffix, column] : deeds)
                c.insert(QStringLiteral("JPV") + GetJpvTableSuffix(kind) + QString::fromLatin1(suffix), {column, kind});
        // These five exist for one kind only and are therefore written out in full.
        c.insert(QStringLiteral("JPV_BUD_TYPBUD_NAZEV"), {ccJpvTypBudNazev, joBUD});
        c.insert(QStringLiteral("JPV_BUD_CASOBCE_NAZEV"), {ccJpvCasObceNazev, joBUD});
        c.insert(QStringLiteral("JPV_BUD_ZPVYBU_NAZEV"), {ccJpvZpVyBuNazev, joBUD});
        c.insert(QStringLiteral("JPV_JED_ZPVYJE_NAZEV"), {ccJpvZpVyJeNazev, joJED});
        c.insert(QStringLiteral("JPV_JED_TYPJED_NAZEV"), {ccJpvTypJedNazev, joJED});
        return c;
    }();
    return columns;
}

bool RightRC()
{
    return IsknUserHasRight({QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("Info"),
                             QStringLiteral("RC")});
}

} // namespace

const QList<tBlockType>& TLayerPar::JpvCodeTables(tJpvObject Kind)
{
    // The lists for joBUD and joJED extend the common seven to ten and nine tables. A deeds column
    // whose code table is absent here would keep its raw value in the browser, so a new code
    // column needs its table added too.
    static const QList<tBlockType> par = {btDRUPOZ, btVLA, btTYPRAV, btTYPPRE, btOPSUB, btCHAROS, btDUL};
    static const QList<tBlockType> bud = par + QList<tBlockType>{btCASOBC, btTYPBUD, btZPVYBU};
    static const QList<tBlockType> jed = par + QList<tBlockType>{btTYPJED, btZPVYJE};
    return Kind == joBUD ? bud : Kind == joJED ? jed : par;
}

// Used in a fixed order: make the target, open the table with this hook, set the target's table,
// and reset it before closing. The hook shares ownership of the target, so it stays valid after
// the caller's own pointer is gone, and with no table set it does nothing.
TidaStoredProcedure TLayerPar::NewStoredProc(const std::shared_ptr<TStoredProcTarget>& Target)
{
    Target->Layer = this;
    return [Target](const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) {
        if (Target->Table && Target->Layer)
            Target->Layer->StoredProcedure(*Target->Table, Rec, FieldIndex, Value, FieldName);
    };
}

// Value is both input and output. A column not in the map, a missing record, a closed code table
// or an absent field leaves it as it came, so a browser still shows something when a lookup is
// impossible.
void TLayerPar::StoredProcedure(IidaDataSource& Table, const void* Rec, int FieldIndex, QVariant& Value,
                                const QString& FieldName)
{
    (void)FieldIndex;
    // Names are matched without regard to case, since the map's keys are upper-case.
    const auto found = Columns().constFind(FieldName.toUpper());
    if (found == Columns().constEnd() || !Rec)
        return;
    const auto field = [&](const char* Name) { return Table.GetTrueValue(Rec, QString::fromLatin1(Name)); };
    const auto has = [&](const char* Name) { return Table.FieldIndex(QString::fromLatin1(Name)) >= 0; };
    // The name of the code in the block's open code book; the value stays
    // without the book or the item.
    const auto name = [&](tBlockType Block, const char* CodeField) {
        const IidaTablePtr& book = FIsknTables[Block];
        if (!book || !has(CodeField))
            return;
        // A text no code book is expected to hold, passed as the default, so that a code with an
        // empty name can be told from a code that is not in the book.
        static const QString Missing = QStringLiteral("\x01");
        const QString text = tIsknCodebook::GetText(Block, book, field(CodeField), Missing);
        if (text != Missing)
            Value = text;
    };
    // Needs both the ownership and the subject table open. The length comes from the
    // configuration, or is 0 without one.
    const auto owners = [&](const char* TelField, bool OutRC) {
        const IidaTablePtr& vla = FIsknTables[btVLA];
        const IidaTablePtr& sub = FIsknTables[btOPSUB];
        if (!vla || !sub || !has(TelField))
            return;
        const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
        Value = tVlaParData::GetVlaParStr(vla, sub, field(TelField).toString(), OutRC,
                                          cfg ? cfg->GetOwnerLen() : uint16_t(0));
    };
    const tJpvObject kind = found->Kind;
    switch (found->Column) {
    case ccKatuzeName:
        // Replaced only when it is still empty, so a name already in the record is kept; the two
        // variants below look the name up each time.
        if (Value.toString().isEmpty())
            name(btKATUZE, "KATUZE_KOD");
        break;
    case ccKatuzeNameT:
    case ccKatuzeNameA: name(btKATUZE, "KATUZE_KOD"); break;
    case ccKind: {
        const uint32_t k = Value.toUInt();
        if (k <= 9)
            Value = k == 0 ? QStringLiteral("???") : GrfKindNames[k];
        break;
    }
    case ccLevel: {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        const auto grf = layers ? std::dynamic_pointer_cast<ILayerGRF>(layers->GetLayer(ltGrf)) : nullptr;
        const std::shared_ptr<IObjLevels> levels = grf ? grf->WorkLevelObj() : nullptr;
        // The present value is handed over as the text to fall back on.
        if (levels)
            Value = levels->GetLevelShortName(uint16_t(Value.toUInt()), Value.toString(), false);
        break;
    }
    case ccStreet:
        if (FGetStreetName && has("ID")) {
            // The dictionary is filled only by the search for selected objects and emptied after
            // it, so elsewhere the value stays. An entry with street 0 gives an empty text, not
            // the number 0.
            const auto area = FAreaPlotDict.constFind(field("ID").toString());
            if (area != FAreaPlotDict.constEnd())
                Value = area->Street == 0 ? QString() : FGetStreetName(area->Street);
        }
        break;
    case ccStreetName:
        // A hit parcel's own street number, while an area search has its table open.
        if (FGetStreetName && FAreaParFile && has("Street")) {
            const int32_t street = field("Street").toInt();
            Value = street == 0 ? QString() : FGetStreetName(street);
        }
        break;
    case ccCisloParcely:
        // Put together from the record's own three number fields, so no code table has to be open.
        Value = ParNumberToStr(field("KMENOVE_CISLO_PAR").toInt(), uint16_t(field("PODDELENI_CISLA_PAR").toUInt()),
                               uint8_t(field("DIL_PARCELY").toUInt()));
        break;
    case ccVlastnikA:
    // Both columns get the same text here, and the user's right is asked again for each value. The
    // deeds' owners below are made with a fixed false instead.
    case ccVlastnik: owners("TEL_ID", RightRC()); break;
    case ccPrunikVymera:
        if (has("ID")) {
            const auto area = FAreaPlotDict.constFind(field("ID").toString());
            // A parcel listed without a measured overlap has no entry, so its value is left alone.
            if (area != FAreaPlotDict.constEnd())
                Value = area->Vymera;
        }
        break;
    case ccZpVypaName: name(btZPVYPO, "ZPVYPA_KOD"); break;
    case ccDruPozName: name(btDRUPOZ, "DRUPOZ_KOD"); break;
    case ccMapListName:
        if (FIsknTables[btMAPLIS] && has("MAPLIST_KOD"))
            Value = GetMapSheetName(FIsknTables[btMAPLIS], field("MAPLIST_KOD").toString());
        break;
    case ccTypParcelyName:
        // Translated by the code book class itself; unlike most codes here it needs no open table.
        if (has("TYP_PARCELY"))
            Value = tIsknCodebook::GetTypParcely(uint8_t(field("TYP_PARCELY").toUInt()));
        break;
    case ccCharOsName: name(btCHAROS, "CHAROS_KOD"); break;
    case ccLV:
        if (FIsknTables[btTEL] && has("TEL_ID")) {
            // Starts at 0 and is shown whatever the lookup returns, so the result of GetTelNumber
            // is not tested.
            uint32_t number = 0;
            GetTelNumber(FIsknTables[btTEL], field("TEL_ID").toString(), number);
            Value = int32_t(number);
        }
        break;
    case ccJpvDruPozName: name(btDRUPOZ, "DRUPOZ_KOD"); break;
    case ccJpvCharOsName: name(btCHAROS, "SUBJEKT_CHAROS_KOD"); break;
    case ccJpvVlastnik:
        // Each kind of deeds record keeps its ownership key under a different field name.
        owners(kind == joBUD ? "TEL_ID_BUD" : kind == joJED ? "TEL_ID_JED" : "TEL_ID", false);
        break;
    case ccJpvTypRavNazev: {
        int tpr = 0;
        QString text;
        if (!FIsknTables[btTYPRAV] || !has("TYPRAV_KOD"))
            break;
        // Two results come back, and this column uses only the text; the name for TPR_KOD has its
        // own column.
        tIsknCodebook::GetTypJpv(FIsknTables[btTYPRAV], field("TYPRAV_KOD").toString(), tpr, text);
        Value = text;
        break;
    }
    case ccJpvPreNazev: name(btTYPPRE, "TPR_KOD"); break;
    case ccJpvDulNazev: name(btDUL, "DUL_KOD"); break;
    case ccJpvTypBudNazev: name(btTYPBUD, "TYPBUD_KOD"); break;
    case ccJpvCasObceNazev: name(btCASOBC, "CASOBCE_KOD"); break;
    case ccJpvZpVyBuNazev: name(btZPVYBU, "ZPVYBU_KOD"); break;
    case ccJpvZpVyJeNazev: name(btZPVYJE, "ZPVYJE_KOD"); break;
    case ccJpvTypJedNazev: name(btTYPJED, "TYPJED_KOD"); break;
    }
}

// ---------------------------------------------------------------- deeds

bool TLayerPar::EmptyJpvTable(tJpvObject aJpvObj)
{
    // True means that the way is free for a new table: there was none, it was emptied, or it was
    // deleted. Without a database manager the result is false and no message appears.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    const QString session = ida->GetDefaultSession();
    const QString db = Database();
    const QString table = GetJpvTableName(aJpvObj);
    if (!ida->TableExists(session, db, table))
        return true;
    // Deleting is tried only when emptying fails.
    if (ida->TableEmpty(session, db, table, QString()) || ida->TableDelete(session, db, table))
        return true;
    MessageError(QStringLiteral("Chyba při vyprazdňování tabulky: ") + table);
    return false;
}

// The caller owns the returned file and has to close it. With Repair the opening is tried once
// more after the table was emptied, and a message is shown only if no file results, with the error
// of the last attempt.
IJpvBrwFilePtr TLayerPar::OpenJpvTable(tJpvObject aJpvObj, const TidaStoredProcedure& Proc, bool Repair)
{
    TIdaError error;
    IJpvBrwFilePtr file = TJpvBrwFile::Open(aJpvObj, Database(), true, error, Proc);
    // A stored table that cannot serve the definitions is emptied, or
    // deleted, and made again; one that opens keeps its rows until a
    // rebuild has replaced them all.
    if (!file && Repair && EmptyJpvTable(aJpvObj))
        file = TJpvBrwFile::Open(aJpvObj, Database(), true, error, Proc);
    if (!file)
        MessageOpenTableError(Database(), GetJpvTableName(aJpvObj), error);
    return file;
}

bool TLayerPar::RebuildJpvTable(const IJpvBrwFilePtr& File)
{
    QString log;
    const TReadResult result = File->ActualTable(log);
    // Only lrError counts as failure; after any other result the table is shown as it is. The log
    // is the text of the message.
    if (result == lrError) {
        MessageError(log);
        return false;
    }
    return true;
}

// Offers to refresh an outdated deeds table, then shows it in a loop until the browser closes
// without asking for another refresh. The target has no table during a rebuild, so the value hook
// stays quiet while rows are written.
void TLayerPar::BrowserIsknJpv(tJpvObject aJpvObj)
{
    const auto target = std::make_shared<TStoredProcTarget>();
    const TidaStoredProcedure proc = NewStoredProc(target);
    IJpvBrwFilePtr file;
    // May be called at any point and more than once, since it tests the file. The target is reset
    // before the file closes, as elsewhere with this hook.
    const auto release = [&file, &target] {
        target->Table.reset();
        if (file)
            file->Close();
        file.reset();
    };
    // The question comes only for an outdated table. If the user declines, the old rows are shown.
    if (!TJpvBrwFile::ActualTest(aJpvObj) &&
        MessageQuestion(QStringLiteral("Tabulka listin a právních vztahů není aktuální.<br>Přejete si ji aktualizovat ?"))) {
        file = OpenJpvTable(aJpvObj, proc, true);
        if (!file)
            return;
        if (!RebuildJpvTable(file)) {
            release();
            return;
        }
    }
    // Still null when the table was up to date or the refresh was declined.
    if (!file)
        file = OpenJpvTable(aJpvObj, proc, true);
    if (!file)
        return;
    // Opened after the first rebuild and kept through all rounds of the loop, so the browser finds
    // the code names each time.
    const TIsknTablesScope codeTables(*this, JpvCodeTables(aJpvObj));
    TWizardFields columns;
    GetJpvWizardFields(aJpvObj, columns);
    const QString name = GetLayerTypeSign() + QStringLiteral("_JPV") + GetJpvTableSuffix(aJpvObj);
    const QString caption = QStringLiteral("Listiny a jiné právní vztahy - ") + JpvObjectToStr(aJpvObj);
    for (;;) {
        // Set again in each round, because a refresh replaces the file.
        target->Table = file->GetDataSource();
        bool actual = false;
        // The last argument comes back true when the browser wants the table refreshed and shown
        // again.
        TfrmBrwJpv::Execute(file->GetDataSource(), columns, name, caption, actual);
        if (!actual)
            break;
        release();
        file = OpenJpvTable(aJpvObj, proc, true);
        // Both calls report their own errors, so the loop just ends; the release behind it closes
        // a file whose rebuild failed.
        if (!file || !RebuildJpvTable(file))
            break;
    }
    release();
}

// ---------------------------------------------------------------- ownership sheets

IidaTablePtr TLayerPar::OpenIsknBrowseTable(tBlockType Block, const TidaFields& Fields,
                                            const TidaStoredProcedure& Proc)
{
    // Opens a cadastre table with the given fields and value hook. The caller closes the table and
    // sets the hook's target, which cannot be done before the table exists. Each failure is
    // reported here, so a null result needs no further message.
    const QString error = QStringLiteral("Chyba otevření souboru: ") + BlockTypeToStr(Block) + QStringLiteral(" !");
    // A trial opening without the extra fields: if the plain table is not available, the second
    // opening is not attempted.
    const IidaTablePtr probe = OpenIsknTable(Block, 0, false);
    if (!probe) {
        MessageError(error);
        return nullptr;
    }
    probe->Close();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    TidaTableInfo info = TidaTableInfo::Make(ftISKN, TVersion(), 0);
    // The owner and application name are filled in only when that service is there; otherwise the
    // info keeps the values from Make.
    if (const IAscPtr asc = Map->GetAsc()) {
        info.Owner = asc->GetAppOwner();
        info.AppName = asc->GetAppName();
    }
    const IidaTablePtr table = ida->TableOpen(ida->GetDefaultSession(), Database(), BlockTypeToStr(Block), QString(),
                                              Fields, TidaIndices(), info, {ooTestType}, Proc, nullptr);
    if (!table)
        MessageError(error);
    return table;
}

// Gives Show an open table with a working hook and the listed code tables. Show is not called if
// the table fails to open. Everything is closed when it returns, the code tables first, so Show
// must not keep the table.
void TLayerPar::BrowseIsknTable(tBlockType Block, const TidaFields& Fields, const QList<tBlockType>& Codes,
                                const std::function<void(const IidaTablePtr&)>& Show)
{
    const auto target = std::make_shared<TStoredProcTarget>();
    const IidaTablePtr table = OpenIsknBrowseTable(Block, Fields, NewStoredProc(target));
    if (!table)
        return;
    target->Table = table;
    const auto close = qScopeGuard([&] {
        target->Table.reset();
        table->Close();
    });
    const TIsknTablesScope codeTables(*this, Codes);
    Show(table);
}

void TLayerPar::BrowserIsknTel()
{
    BrowseIsknTable(btTEL, GetIsknTableFields(btTEL, false), {btKATUZE}, [this](const IidaTablePtr& Table) {
        // The index is chosen before the browser opens, so the sheets appear in its order from the
        // start.
        Table->SetActiveIndex(QStringLiteral("TEL_UK1"));
        TfrmBrIsknTel form;
        form.InternalExecute(Table, GetIsknColumns(btTEL), GetLayerTypeSign() + QStringLiteral("_TEL"), QString(),
                             QStringLiteral("Seznam listů vlastnictví"));
    });
}

// ---------------------------------------------------------------- entitled subjects

void TLayerPar::BrowserIsknSub()
{
    const IidaTablePtr probe = OpenIsknTable(btOPSUB, 0, false);
    if (!probe) {
        MessageError(QStringLiteral("Chyba otevření souboru: ") + BlockTypeToStr(btOPSUB) + QStringLiteral(" !"));
        return;
    }
    // The field list and the columns must be made from the same count, as in FindIsknSub, or the
    // browser would not fit the table.
    const int count = probe->GetFieldCount();
    probe->Close();
    BrowseIsknTable(btOPSUB, GetOpsubFields(count), {btCHAROS}, [&](const IidaTablePtr& Table) {
        TfrmBrIsknOpsub form;
        form.InternalExecute(Table, GetOpsubColumns(count), GetLayerTypeSign() + QStringLiteral("_OPSUB"), QString(),
                             QStringLiteral("Seznam oprávnených subjektů"));
    });
}

// ---------------------------------------------------------------- cadastre parcels

const QList<tBlockType>& TLayerPar::ParCodeTables()
{
    // These are the tables StoredProcedure needs for parcel columns; owners take both btVLA and
    // btOPSUB. A column whose table is not listed keeps its own value.
    static const QList<tBlockType> blocks = {btKATUZE, btDRUPOZ, btMAPLIS, btTEL, btZPVYPO, btVLA, btOPSUB};
    return blocks;
}

// The common frame of the parcel browsers. False means either that the file failed to open, which
// has been reported, or that Show returned false. What and Name serve only the error message, and
// an empty ParTbl stands for the stored parcels.
bool TLayerPar::BrowseParFile(const QString& ParTbl, TidaTableOpenOptions Options, const QString& What,
                              const QString& Name, const std::function<bool(IIsknParFile&, const IidaDataSourcePtr&)>& Show)
{
    const auto target = std::make_shared<TStoredProcTarget>();
    TIdaError error;
    const IIsknParFilePtr file = TIsknParFile::Open(Database(), error, NewStoredProc(target), ParTbl, Options);
    const IidaDataSourcePtr source = file ? file->GetDataSource() : nullptr;
    if (!source) {
        MessageOpenError(What, Database(), Name, error);
        return false;
    }
    target->Table = source;
    // Runs after the code tables are released and also if Show throws.
    const auto close = qScopeGuard([&] {
        target->Table.reset();
        file->Close();
    });
    const TIsknTablesScope codeTables(*this, ParCodeTables());
    return Show(*file, source);
}

void TLayerPar::BrowserIsknPlot(const QString& ParTbl, const QString& Caption)
{
    // SetTmpParFile gives its lists names that begin with this character; anything else is treated
    // as a stored table, which may be restructured on opening.
    const bool inMemory = ParTbl.startsWith(QLatin1Char('<'));
    const QString name = ParTbl.isEmpty() ? TIsknParFile::ParTableName : ParTbl;
    BrowseParFile(ParTbl,
                  inMemory ? TidaTableOpenOptions{ooInMemory, ooTestType}
                           : TidaTableOpenOptions{ooCanRestructure, ooTestType},
                  QStringLiteral("data parcel"), name, [&](IIsknParFile& File, const IidaDataSourcePtr& Source) {
                      TfrmBrIsknPar form;
                      form.InternalExecute(Source, File.GetParColumns(), GetLayerTypeSign() + QStringLiteral("_PAR"),
                                           inMemory ? ParTbl : QString(),
                                           Caption.isEmpty() ? ParBrowserCaption : Caption);
                      return true;
                  });
}

bool TLayerPar::BrowserIsknPlot(tPar& aParRec, bool aAlwaysReturn, const QString& aFilter)
{
    // Reset first, so a cancelled choice leaves an empty record and not the caller's former one.
    aParRec = tPar();
    return ChooseIsknPlot(ParBrowserCaption, true, aAlwaysReturn, true, aFilter,
                          [&](IIsknParFile& File, IidaDataSource&, const void* Rec) { aParRec = File.RecToLogicRec(Rec); });
}

// Fits the standard parcel columns to the list of hit parcels: overlap and street become visible
// and the sheet number takes position 8, right behind the seven leading columns.
void TLayerPar::AdjustSpecialColumns(TWizardFields& Columns, int FieldCount)
{
    // The position is the place in this array plus one, so KATUZE_NAME, the third, gets position
    // 3.
    static const char* const Leading[] = {"SELECT",           "KATUZE_KOD",          "KATUZE_NAME", "DRUH_CISLOVANI_PAR",
                                          "KMENOVE_CISLO_PAR", "PODDELENI_CISLA_PAR", "DIL_PARCELY"};
    const QString cisLv = QStringLiteral("CIS_LV");
    bool named = false;
    for (TWizardField& c : Columns) {
        // A reference, so after the renaming below it already reads CIS_LV. That name is not among
        // the leading ones, and position 8 therefore stays.
        const QString& n = c.Name;
        if (n == QLatin1String("PRUNIK_VYMERA") || n == QLatin1String("STREET"))
            c.Visible = wvShow;
        else if (n == QLatin1String("ID"))
            c.LinkIndex.clear();
        else if (n == QLatin1String("RIZENI_ID_ZANIKU")) {
            c.Name = cisLv;
            c.Visible = wvShow;
            c.Position = 8;
            named = true;
        } else if (n == QLatin1String("LV"))
            c.Visible = wvNever;
        for (int i = 0; i < int(std::size(Leading)); ++i)
            if (n == QLatin1String(Leading[i]))
                c.Position = i + 1;
    }
    // Nothing is added when a column was renamed, or when each field can already have a column: 40
    // fields with 40 columns end here, while 41 fields mean one column is lacking.
    if (named || FieldCount <= Columns.size())
        return;
    // The sheet number's column comes right behind a copy of the
    // proceeding that created the parcel, or last without that column.
    int source = -1;
    for (int i = 0; i < Columns.size() && source < 0; ++i)
        if (Columns[i].Name == QLatin1String("RIZENI_ID_VZNIKU"))
            source = i;
    // A copy, not a reference, so inserting into the list cannot disturb it. It takes over the
    // settings of the neighbouring column except the name, visibility and position set next.
    TWizardField column = source >= 0 ? Columns[source] : TWizardField();
    column.Name = cisLv;
    column.Visible = wvShow;
    column.Position = 8;
    Columns.insert(source >= 0 ? source + 1 : Columns.size(), column);
}

void TLayerPar::BrowserIsknPlot_Special(const QString& ParTbl, const QString& Caption)
{
    // An empty name would make BrowseParFile open the stored parcels instead of a temporary list.
    if (ParTbl.isEmpty())
        return;
    BrowseParFile(ParTbl, {ooInMemory, ooTestType}, QStringLiteral("soubor parcel"), TIsknParFile::ParTableName,
                  [&](IIsknParFile& File, const IidaDataSourcePtr& Source) {
        TidaRecordBuffer rec(Source);
        TWizardFields columns = File.GetParColumns();
        AdjustSpecialColumns(columns, Source->GetFieldCount());
        // The list opened again may hold the sheet number elsewhere than the
        // columns assume (a reopened list puts a field the stored parcels lack
        // last): its column follows the field.
        const int sheetField = Source->FieldIndex(QStringLiteral("CIS_LV"));
        int sheetColumn = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].Name == QLatin1String("CIS_LV"))
                sheetColumn = i;
        // Moved only when the field's index is also a valid place in the column list. With the
        // column at 22 and the field at 30, the column goes to 30 and those from 23 to 30 each
        // move one place forward.
        if (sheetField >= 0 && sheetColumn >= 0 && sheetField < columns.size() && sheetColumn != sheetField)
            columns.move(sheetColumn, sheetField);
        if (TfrmBrIsknPar::Select(Source, columns, GetLayerTypeSign() + QStringLiteral("_PAR_SPEC"),
                                  Caption.isEmpty() ? ParBrowserCaption : Caption, rec.Data(), false, false))
            LocalizePlot(Source->GetTrueValue(rec.Data(), QStringLiteral("Id_Ent")).toInt());
        return true;
    });
}
