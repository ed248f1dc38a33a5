// Saved code-book changes applied to the application databases of a
// graphic file. For each application table and each of its code fields
// whose code book the chosen change log renumbered, the table is read once
// (a field of one code only where it holds one of the old codes) and every
// record that the field's mapping changes is rewritten with its archive
// entry. The counts and messages stay per change of the log.
//
// The records to rewrite are gathered first and written after the read, in
// one transaction per field that holds the read too, so that no other
// writer comes between: a rewrite never moves the cursor that reads, and a
// record whose code became another old code is not met twice. A read that
// went through whole is written by the store in one statement that maps
// each old value to its new one; where that cannot be (a record locked by
// another user, a value the store holds otherwise than it reads) the
// gathered records are rewritten one by one. The read takes only the
// primary key and the field, unless an archive records the records whole:
// a record rewritten one by one is read again whole by its key first, with
// its streams, so that a rewrite never empties a field or a stream that the
// read left out.
// An interrupt keeps what was written; a failed commit counts nothing and
// records nothing in the archive.
// Messages are mark-up: names from the database are escaped. Main thread only.
#include "kernel/layers/grf/GrfCodeChanges.h"
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/CodeChanges.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaNxTable.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SqlLiterals.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

// --- the mapping of one field ------------------------------------------------

TCodeRemaps CodeRemapMake(TWizardDataType Kind, const std::vector<std::pair<int64_t, int64_t>>& Changes,
                          std::vector<int>& Refused)
{
    Refused.clear();
    TCodeRemaps out;
    out.reserve(Changes.size());
    for (const auto& [oldCode, newCode] : Changes) {
        TCodeRemap r;
        r.OldCode = oldCode;
        r.NewCode = newCode;
        r.OldText = QString::number(oldCode);
        r.NewText = QString::number(newCode);
        const auto inSet = [](int64_t Code) { return Code >= 0 && Code <= CodeSetMaxCode; };
        if (Kind == wtCodeSet && (!inSet(oldCode) || !inSet(newCode))) {
            r.Applies = false;
            Refused.push_back(int(out.size()));
        }
        for (const TCodeRemap& earlier : out)
            if (earlier.Applies && earlier.OldCode == oldCode)
                r.Applies = false;
        out.push_back(std::move(r));
    }
    return out;
}

bool CodeRemapSingle(int64_t& Code, const TCodeRemaps& Changes, std::vector<int>& Hits)
{
    Hits.clear();
    for (size_t k = 0; k < Changes.size(); ++k)
        if (Changes[k].Applies && Changes[k].OldCode == Code) {
            Hits.push_back(int(k));
            Code = Changes[k].NewCode;
            return true;
        }
    return false;
}

bool CodeRemapSet(int64_t& Mask, const TCodeRemaps& Changes, std::vector<int>& Hits)
{
    Hits.clear();
    uint64_t removed = 0;
    uint64_t added = 0;
    const uint64_t bits = uint64_t(Mask);
    for (size_t k = 0; k < Changes.size(); ++k) {
        const TCodeRemap& c = Changes[k];
        // Applies holds both codes within 0..62 here.
        if (c.Applies && (bits >> c.OldCode & 1u)) {
            Hits.push_back(int(k));
            removed |= uint64_t(1) << c.OldCode;
            added |= uint64_t(1) << c.NewCode;
        }
    }
    if (Hits.empty())
        return false;
    Mask = int64_t((bits & ~removed) | added);
    return true;
}

bool CodeRemapText(QString& Text, const TCodeRemaps& Changes, std::vector<int>& Hits)
{
    Hits.clear();
    QString out;
    qsizetype copied = 0;
    // Each code between two semicolons; neighbours share their semicolon,
    // so ";3;3;" holds the code 3 twice.
    qsizetype open = Text.indexOf(u';');
    while (open >= 0) {
        const qsizetype close = Text.indexOf(u';', open + 1);
        if (close < 0)
            break;
        const QStringView code = QStringView(Text).mid(open + 1, close - open - 1);
        for (size_t k = 0; k < Changes.size(); ++k) {
            const TCodeRemap& c = Changes[k];
            if (!c.Applies || code.compare(c.OldText, Qt::CaseInsensitive) != 0)
                continue;
            out += QStringView(Text).mid(copied, open + 1 - copied);
            out += c.NewText;
            copied = close;
            if (std::find(Hits.begin(), Hits.end(), int(k)) == Hits.end())
                Hits.push_back(int(k));
            break;
        }
        open = close;
    }
    if (Hits.empty())
        return false;
    out += QStringView(Text).mid(copied);
    Text = out;
    return true;
}

// --- the run -----------------------------------------------------------------

namespace {

const QString ApplicSession = QStringLiteral("applic");
const QString RunCaption = QStringLiteral("Aplikace číselníkových změn");
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// The most records for which a field's run makes room before its read.
constexpr int GatherRoomMost = 1 << 20;

QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

QString Grouped(int64_t Value)
{
    return FloatToStrGrouped(0, false, double(Value));
}

QString VersionOf(TVersion Version)
{
    return QString::asprintf("%d.%d", int(Version.Major), int(Version.Minor));
}

bool IsCodeKind(TWizardDataType Kind)
{
    return Kind == wtCodeBook || Kind == wtCodeSet || Kind == wtCodeText || Kind == wtCompany;
}

// The fields of Source that find a record again (its primary key) and Field;
// empty where the source has no primary key to find a record by, or where
// Field is a blob or memo (read with whole records only).
QList<int> KeyAndField(const IidaDataSource& Source, int Field)
{
    if (Field >= Source.GetFieldCount() || IdaIsBlobType(Source.GetFields(Field).DataType))
        return {};
    const QString primary = Source.GetPrimaryIndexName();
    for (const TidaIndexInfo& x : Source.GetIndicesInfo()) {
        if (primary.isEmpty() || x.Def.Name != primary)
            continue;
        QList<int> out{Field};
        for (const TidaFieldInfo& f : x.Fields) {
            const int i = Source.FieldIndex(f.Def.Name);
            if (i < 0)
                return {};
            if (!out.contains(i))
                out << i;
        }
        return out;
    }
    return {};
}

// A record gathered for rewriting: where its bytes before the change lie
// (owning their references), the field's new value (a code, or the number
// of a code text) and where the numbers of the changes that met it lie.
// Kept small and flat: a run gathers every record of a large table.
struct TPendingRecord
{
    qsizetype Offset = 0;
    int64_t NewValue = 0;
    int HitsAt = 0;
    int HitsCount = 0;
};

// One field of one table: reads the records that the mapping may change,
// rewrites them and answers the records rewritten per change; false when
// the user interrupted.
class TFieldRun
{
public:
    TFieldRun(TIdaFile& File, int FieldIndex, TWizardDataType Kind, const TCodeRemaps& Changes,
              const IArchiveMgrPtr& Archive)
        : FFile(File), FSource(File.GetDataSource()), FField(FieldIndex), FKind(Kind), FChanges(Changes),
          FArchive(Archive), FSize(File.RecordSize()), FCounts(Changes.size(), 0)
    {
        if (FField >= 0 && FField < FSource->GetFieldCount()) {
            const TidaField f = FSource->GetFields(FField);
            if (f.DataType == idaUniString || f.DataType == idaAnsiString)
                FTextRoom = f.DataType == idaAnsiString && (f.DataSize == 0 || f.DataSize > 255) ? 255 : f.DataSize;
        }
        // An archive entry holds the records whole, before and after.
        if (!FArchive && FField >= 0)
            FReadFields = KeyAndField(*FSource, FField);
        FNexus = dynamic_cast<TidaNexusTable*>(FSource.get());
        if (FNexus && FField >= 0 && FField < FSource->GetFieldsInfo().size()) {
            const TidaFieldInfo& f = FSource->GetFieldsInfo().at(FField);
            if (!f.Ignore && f.PhyIndex >= 0)
                FOneField = {f};
        }
    }
    ~TFieldRun()
    {
        for (qsizetype at = 0; at < qsizetype(FOld.size()); at += FSize)
            FSource->RecordNull(FOld.data() + at);
    }
    TFieldRun(const TFieldRun&) = delete;
    TFieldRun& operator=(const TFieldRun&) = delete;

    bool Run(const QString& FieldName, const QString& Caption)
    {
        QString filter;
        if (FKind == wtCodeBook || FKind == wtCompany) {
            QStringList codes;
            for (const TCodeRemap& c : FChanges)
                if (c.Applies)
                    codes << c.OldText;
            if (codes.isEmpty())
                return true;
            filter = SqlQuotedIdent(FieldName);
            if (codes.size() == 1)
                filter += u'=' + codes.first();
            else
                filter += QStringLiteral(" IN (") + codes.join(u',') + u')';
        }
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(FSource);
        TWriteTransaction transaction(table ? table->GetDatabase() : nullptr);
        // Room for every record at once: growing by steps would copy and
        // touch the memory of a large table several times over.
        const size_t room = size_t(std::clamp(FSource->GetRecordCount(), 0, GatherRoomMost));
        FPending.reserve(room);
        FOld.reserve(room * size_t(FSize));
        const TRecReadProc gather = [this](void* Rec) { Gather(Rec); };
        const TReadResult read =
            FReadFields.isEmpty()
                ? FFile.ReadRecords(pmProgress, Caption, filter, true, rdForward, gather)
                : FFile.ReadRecordsFields(pmProgress, Caption, filter, FReadFields, rdForward, gather);
        if (read == lrAbort)
            ProgressInterrupt();
        else if (read == lrError)
            ProgressError(QStringLiteral("Chyba cyklu"));
        const bool whole = read == lrOK && !ProgressInterrupted();
        std::vector<bool> done(FPending.size(), false);
        if (!(whole && WriteAtOnce(done)))
            WriteEach(done);
        if (transaction.Started() && !transaction.Commit())
            ProgressError(Html(FFile.GetTableName()) + QStringLiteral(": ") + Html(FFile.GetLastErrorStr()));
        else
            Account(done);
        return read != lrAbort && !ProgressInterrupted();
    }

    const std::vector<int64_t>& Counts() const { return FCounts; }

private:
    void Gather(void* Rec)
    {
        std::vector<int>& hits = FRecordHits;
        int64_t value = 0;
        if (FKind == wtCodeText) {
            const QString old = FSource->GetTrueValue(Rec, FField).toString();
            QString text = old;
            if (!CodeRemapText(text, FChanges, hits))
                return;
            // A code text that no longer fits its field is left as it is: cut
            // short, it would lose or change codes.
            if (FTextRoom > 0 && text.size() > FTextRoom) {
                ProgressError(QStringLiteral("Chyba při zápisu záznamu"));
                return;
            }
            MapValue(FTextValues, old, Rec, text);
            value = int64_t(FNewTexts.size());
            FNewTexts.push_back(std::move(text));
        } else {
            const int64_t old = FSource->GetTrueValue(Rec, FField).toLongLong();
            value = old;
            const bool changed = FKind == wtCodeSet ? CodeRemapSet(value, FChanges, hits)
                                                    : CodeRemapSingle(value, FChanges, hits);
            if (!changed)
                return;
            MapValue(FCodeValues, old, Rec, qlonglong(value));
        }
        // The bytes move here with their references; the read releases
        // what it finds left, which is nothing now.
        const qsizetype at = qsizetype(FOld.size());
        FOld.resize(FOld.size() + size_t(FSize));
        std::memcpy(FOld.data() + at, Rec, size_t(FSize));
        std::memset(Rec, 0, size_t(FSize));
        FPending.push_back({at, value, int(FHits.size()), int(hits.size())});
        FHits.insert(FHits.end(), hits.begin(), hits.end());
    }

    QVariant NewValue(const TPendingRecord& P) const
    {
        return FKind == wtCodeText ? QVariant(FNewTexts[size_t(P.NewValue)]) : QVariant(qlonglong(P.NewValue));
    }

    // The store's form of the field's value in Rec, as a write gives it;
    // false when the value cannot be written.
    bool StoredValue(const void* Rec, TnxValue& Out)
    {
        try {
            IdaRecordToEngine(FOneField, FOneField.first().PhyIndex + 1, Rec, FEngineRec, false, rpWrite);
        } catch (...) {
            return false;
        }
        Out = FEngineRec[FOneField.first().PhyIndex];
        return true;
    }

    // The mapping of the store's values, one pair per old value met (the
    // new value follows from the old one alone).
    template <typename K>
    void MapValue(QHash<K, bool>& Known, const K& Old, const void* Rec, const QVariant& New)
    {
        if (!FAtOnce || Known.contains(Old))
            return;
        Known.insert(Old, true);
        std::pair<TnxValue, TnxValue> pair;
        std::vector<char> rec(size_t(FSize), 0);
        FSource->SetValue(rec.data(), FField, New);
        FAtOnce = !FOneField.isEmpty() && StoredValue(Rec, pair.first) && StoredValue(rec.data(), pair.second);
        FSource->RecordNull(rec.data());
        FValues.push_back(std::move(pair));
    }

    // The gathered records written by the store in one go; false, with
    // nothing written, where that cannot be.
    bool WriteAtOnce(std::vector<bool>& Done)
    {
        if (FPending.empty())
            return true;
        TEngineCursor* cursor = FAtOnce && FNexus ? FNexus->EngineCursor() : nullptr;
        qint64 changed = 0;
        if (!cursor || cursor->ReplaceValues(FOneField.first().PhyIndex, FValues, changed,
                                             qint64(FPending.size())) != nxOK)
            return false;
        std::fill(Done.begin(), Done.end(), true);
        return true;
    }

    void WriteEach(std::vector<bool>& Done)
    {
        std::vector<char> rec(size_t(FSize), 0);
        for (size_t i = 0; i < FPending.size(); ++i) {
            const TPendingRecord& p = FPending[i];
            FSource->RecordCopy(FOld.data() + p.Offset, rec.data(), true);
            // A record read in part is read again whole by its key.
            const bool whole = FReadFields.isEmpty() || FFile.RecordRead(rec.data());
            if (whole)
                FSource->SetValue(rec.data(), FField, NewValue(p));
            if (whole && FFile.RecordWrite(rec.data()))
                Done[i] = true;
            else
                ProgressError(QStringLiteral("Chyba při zápisu záznamu"));
            FSource->RecordNull(rec.data());
        }
    }

    // The archive entries and counts of the records written.
    void Account(const std::vector<bool>& Done)
    {
        std::vector<char> rec(size_t(FSize), 0);
        for (size_t i = 0; i < FPending.size(); ++i) {
            if (!Done[i])
                continue;
            const TPendingRecord& p = FPending[i];
            if (FArchive) {
                FSource->RecordCopy(FOld.data() + p.Offset, rec.data(), true);
                FSource->SetValue(rec.data(), FField, NewValue(p));
                FArchive->MemoryDb(FSource, TGrfIdt(), FOld.data() + p.Offset, rec.data());
                FSource->RecordNull(rec.data());
            }
            for (int h = p.HitsAt; h < p.HitsAt + p.HitsCount; ++h)
                ++FCounts[size_t(FHits[size_t(h)])];
        }
    }

    TIdaFile& FFile;
    IidaDataSourcePtr FSource;
    TidaNexusTable* FNexus = nullptr;
    // The fields that the read takes; empty: whole records with streams.
    QList<int> FReadFields;
    // The most characters a code text may have in its field (0: any).
    int FTextRoom = 0;
    int FField;
    TWizardDataType FKind;
    const TCodeRemaps& FChanges;
    IArchiveMgrPtr FArchive;
    int FSize;
    std::vector<char> FOld;
    std::vector<TPendingRecord> FPending;
    std::vector<int> FHits;
    std::vector<QString> FNewTexts;
    std::vector<int> FRecordHits;
    std::vector<int64_t> FCounts;
    // The field alone, for its values in the store's form; empty when the
    // store does not hold it.
    TidaFieldsInfo FOneField;
    TnxValues FEngineRec;
    // The store's old and new values met so far, and whether the store can
    // still write the records in one go.
    bool FAtOnce = true;
    std::vector<std::pair<TnxValue, TnxValue>> FValues;
    QHash<int64_t, bool> FCodeValues;
    QHash<QString, bool> FTextValues;
};

} // namespace

void TLayerGRF::FileCodeChanges(const QString& TableName)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!cfg || !cfg->FileExists(TableName)) {
        const QString text = QStringLiteral("Aplikační soubor ") + Html(TableName) +
                             QStringLiteral(" není v tabulce připojených aplikačních souborů!");
        MessageWarningFmt(QStringLiteral("%s"), {text});
        return;
    }
    const QString password = cfg->FilePassword(TableName);
    const QString database = GrfDatabaseName();
    QString logName;
    if (!TCodeChangesDlg::Execute(database, logName))
        return;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(ApplicSession) : nullptr;
    const QString logTable = QStringLiteral("_CHG_") + logName;
    TIdaError error(idaNotImplemented);
    const ICodeChangesPtr log = session ? TCodeChanges::Open(session, database, logTable, false, error) : nullptr;
    if (!log) {
        MessageOpenTableError(database, logTable, error);
        return;
    }
    const auto closeLog = qScopeGuard([&] { log->Close(); });

    const int count = FAppInterface->GetDatabaseCount();
    ProgressInit(pmProgress, count, RunCaption, AbortQuestion);
    const auto done = qScopeGuard([] { ProgressDone(); });
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (archive)
        archive->MemoryBegin(RunCaption + u' ' + logName, {database}, 0, 0);
    const auto archiveEnd = qScopeGuard([&] {
        if (archive)
            archive->MemoryEnd();
    });
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;

    int64_t total = 0;
    for (int i = 0; i < count && !ProgressInterrupted(); ++i) {
        const auto next = qScopeGuard([] { ProgressIncrement(1); });
        const TGrfAppDatabaseRec rec = FAppInterface->GetDatabaseRec(i);
        const QString table = TableName + rec.SuffixName;
        if (!ida->TableExists(ApplicSession, database, table))
            continue;
        const auto changedField = [&](const TWizardField& W) { return IsCodeKind(W.DataType) && log->Exists(W.Params); };
        if (std::none_of(rec.WizardDef.begin(), rec.WizardDef.end(), changedField))
            continue;
        TidaTableInfo info = TidaTableInfo::Make(ftAppDatabase, rec.Version, rec.RecordSize);
        if (asc) {
            info.Owner = asc->GetAppOwner();
            info.AppName = asc->GetAppName();
        }
        TIdaError openError(idaNotImplemented);
        const std::shared_ptr<TIdaFile> file = TIdaFile::Open(session, database, table, password, rec.FieldDef,
                                                              rec.IndexDef, info, {ooCanRestructure}, openError);
        if (!file) {
            ProgressError(Html(table) + QStringLiteral(": ") + Html(IdaErrorToStr(openError)));
            continue;
        }
        const auto closeFile = qScopeGuard([&] { file->Close(); });
        if (file->GetStateOptions().Contains(soRestructured))
            ProgressInfo(Html(table) + QStringLiteral(": restrukturalizováno z verze ") +
                         VersionOf(file->GetAuthenticVersion()) + QStringLiteral(" na verzi ") +
                         VersionOf(file->GetTableInfo().Version));
        ProgressInfo(Html(file->GetTableName()) + u':');

        ProgressInit(pmProgress, int(rec.WizardDef.size()), file->GetTableName(), AbortQuestion);
        const auto fieldsDone = qScopeGuard([] { ProgressDone(); });
        for (int j = 0; j < rec.WizardDef.size(); ++j) {
            const TWizardField& w = rec.WizardDef.at(j);
            const QString fieldName = j < rec.FieldDef.size() ? rec.FieldDef.at(j).Name : w.Name;
            const int fieldIndex = file->GetDataSource() ? file->GetDataSource()->FieldIndex(fieldName) : -1;
            if (IsCodeKind(w.DataType) && fieldIndex >= 0) {
                const TCodeChangesRecs changes = log->Read(w.Params);
                std::vector<std::pair<int64_t, int64_t>> pairs;
                for (const TCodeChangesRec& c : changes)
                    pairs.emplace_back(c.OldCode, c.NewCode);
                std::vector<int> refused;
                const TCodeRemaps mapping = CodeRemapMake(w.DataType, pairs, refused);
                for (int k : refused)
                    ProgressWarning(Html(fieldName) + QStringLiteral(": ") + Grouped(pairs[size_t(k)].first) +
                                    QStringLiteral(" -> ") + Grouped(pairs[size_t(k)].second) +
                                    QStringLiteral(" .. kód mimo rozsah množiny 0..62, změna vynechána"));
                ProgressInit(pmProgress, int(mapping.size()), fieldName, AbortQuestion);
                const auto changesDone = qScopeGuard([] { ProgressDone(); });
                TFieldRun run(*file, fieldIndex, w.DataType, mapping, archive);
                const bool goOn = mapping.empty() || run.Run(fieldName, fieldName);
                for (size_t k = 0; k < mapping.size(); ++k) {
                    const TCodeRemap& c = mapping[k];
                    if (std::find(refused.begin(), refused.end(), int(k)) != refused.end())
                        continue;
                    ProgressMessage(Html(fieldName) + QStringLiteral(": ") + Grouped(c.OldCode) +
                                    QStringLiteral(" -> ") + Grouped(c.NewCode) + QStringLiteral(" .. ") +
                                    Grouped(run.Counts()[k]) + QStringLiteral(" změn"));
                    total += run.Counts()[k];
                    ProgressIncrement(1);
                }
                if (!goOn)
                    break;
            }
            ProgressIncrement(1);
            if (ProgressInterrupted())
                break;
        }
    }
    // (The blank line before the total: the progress display drops empty lines.)
    if (total > 0)
        ProgressMessage(QStringLiteral("Celkem ") + Grouped(total) + QStringLiteral(" změn"));
}
