// Selection sets: the table, the set's life and the set algebra.
#include "kernel/grffiles/SelectFile.h"

#include "kernel/base/ChangeStamp.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaManager.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString SqlErrorText = QStringLiteral("Chyba při vykonávání SQL dotazu: ");
constexpr int SqlTimeout = 60000;

// Field numbers of the stored part of a selection record.
enum : int { fId, fKind, fLevel, fSpecif, fNumber, fClip };

// The sets' own tables have names such as "<Sel...>", which SQL accepts as a table name just when
// quoted, so names go through here before they enter a statement.
QString Q(const QString& Name) { return SqlQuotedIdent(Name); }

// The join condition of two selection tables by identifier.
QString SameIdt(const QString& A, const QString& B)
{
    // A and B are put in as they are, so they must be aliases declared in the same statement. With
    // "A" and "B" the text begins (A.Kind=B.Kind)AND(A.Level=B.Level).
    return QStringLiteral("(%1.Kind=%2.Kind)AND(%1.Level=%2.Level)AND(%1.Specif=%2.Specif)AND(%1.Number=%2.Number)")
        .arg(A, B);
}

// Null while there is no map, so the result has to be tested before use.
std::shared_ptr<IidaManager> Ida() { return Map ? Map->GetIda() : nullptr; }

} // namespace

// ---------------------------------------------------------------- the table

const TidaFields& TSelectFile::Fields()
{
    // The first six fields must keep this order. The enum above numbers them from 0, and the
    // INSERT statements without a column list supply values by position: Id, Kind, Level, Specif,
    // Number, Clip.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Id", "", idaAutoInc, 0, fmData, "Pořadí"),
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Clip", "", idaDouble, 0, fmData, "Ořez"),
        TidaField::Make("RectY1", "", idaWord32, 0, fmCalculated, "Mez Y1"),
        TidaField::Make("RectX1", "", idaWord32, 0, fmCalculated, "Mez X1"),
        TidaField::Make("RectY2", "", idaWord32, 0, fmCalculated, "Mez Y2"),
        TidaField::Make("RectX2", "", idaWord32, 0, fmCalculated, "Mez X2"),
        TidaField::Make("CreationTime", "", idaDateTime, 0, fmCalculated, "Datum založení"),
        TidaField::Make("CreationUser", "", idaUniText, 0, fmCalculated, "Založil"),
        TidaField::Make("UpdateTime", "", idaDateTime, 0, fmCalculated, "Datum aktualizace"),
        TidaField::Make("UpdateUser", "", idaUniText, 0, fmCalculated, "Aktualizoval"),
        TidaField::Make("ExpireTime", "", idaDateTime, 0, fmCalculated, "Datum vypršení platnosti"),
        TidaField::Make("Version", "", idaWord16, 0, fmCalculated, "Verze"),
        TidaField::Make("Store1", "", idaInt32, 0, fmCalculated, "Volné místo 1"),
        TidaField::Make("Store2", "", idaInt32, 0, fmCalculated, "Volné místo 2"),
        TidaField::Make("Select", "", idaBoolean, 0, fmCalculated, "Výběr"),
        TidaField::Make("Lock", "", idaUniText, 0, fmCalculated, "Zámek"),
        TidaField::Make("ObjectName", "", idaUniText, 0, fmCalculated, "Název objektu"),
        TidaField::Make("Sample", "", idaPicture, 0, fmCalculated, "Ukázka"),
        TidaField::Make("Gid", "", idaInt64, 0, fmCalculated, "Grafický identifikátor"),
        TidaField::Make("Text", "", idaUniText, 0, fmCalculated, "Text"),
        TidaField::Make("Position", "", idaUniText, 0, fmCalculated, "Souřadnice"),
        TidaField::Make("LineLength", "", idaDouble, 0, fmCalculated, "Délka"),
        TidaField::Make("AreaSize", "", idaDouble, 0, fmCalculated, "Výměra"),
    });
    return fields;
}

const TidaIndices& TSelectFile::Indices()
{
    // LevelCount gives its range bounds in the field order of Idt, and ReadFirstIdt selects the
    // index Id by name, so a change here has to be carried over to both.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo objektu", true, true, false, false),
        TidaIndex::Make("Id", "Id", "Pořadí", false, false, false, false),
    });
    return indices;
}

TidaTableInfo TSelectFile::TableInfo()
{
    // Owner and application name are filled in when the map offers its IAsc; otherwise the
    // information goes out without them.
    TidaTableInfo info = TidaTableInfo::Make(TableType, TableVersion, TableRecordSize);
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        info.Owner = asc->GetAppOwner();
        info.AppName = asc->GetAppName();
    }
    return info;
}

// The object has to belong to a shared_ptr from the start: OpenInternal takes weak_from_this, and
// without a shared owner the table's callback could never reach the set.
std::shared_ptr<TSelectFile> TSelectFile::Create()
{
    std::shared_ptr<TSelectFile> set(new TSelectFile);
    set->Touch();
    return set;
}

// Attaches the set to a named table, without the create, temporary and in-memory options that
// OpenInternal passes. The set is returned even when the table could not be opened; it then has no
// table and GetTableName gives an empty string.
std::shared_ptr<TSelectFile> TSelectFile::Open(const QString& SessionName, const QString& DatabaseName,
                                               const QString& TableName, const QString& GrfTableName,
                                               const QString& GrfPassword)
{
    std::shared_ptr<TSelectFile> set = Create();
    set->FSessionName = SessionName;
    set->FDatabaseName = DatabaseName;
    set->FGrfTableName = GrfTableName;
    set->FGrfPassword = GrfPassword;
    if (const std::shared_ptr<IidaManager> ida = Ida()) {
        std::weak_ptr<TSelectFile> self = set;
        // The callback holds the set weakly. The set owns the table, so a strong reference kept by
        // the table's callback would form a cycle and neither would be released.
        set->FFile = ida->TableOpen(
            SessionName, DatabaseName, TableName, QString(), Fields(), Indices(), TableInfo(),
            IdaTableChecks({ooTestApp}),
            [self](const void* Rec, int Field, const QString& Name, QVariant& Value) {
                if (const auto s = self.lock())
                    s->StoredProcedure(Rec, Field, Name, Value);
            },
            nullptr);
    }
    return set;
}

TSelectFile::~TSelectFile()
{
    // An exception leaving a destructor ends the program, so a failure while closing is swallowed
    // here.
    try {
        CloseAndNil(FFile);
    } catch (...) {
    }
}

// The stamp always advances: readers count again only when it is newer, and
// two changes within one millisecond of the clock must both be seen.
void TSelectFile::Touch()
{
    FLastUpdated = NowAfter(FLastUpdated);
}

// The empty string stands for a set without a table; Disjunction and the statement builders given
// to Recombine branch on it.
QString TSelectFile::GetTableName() const { return FFile ? FFile->GetName() : QString(); }

// Gives the set a new, empty temporary table under a unique name. It replaces FFile without
// closing what was there, so callers either check that FFile is null or, as Recombine does, keep
// the old table themselves.
bool TSelectFile::OpenInternal()
{
    if (FSessionName.isEmpty() || FDatabaseName.isEmpty() || FGrfTableName.isEmpty())
        return false;
    const std::shared_ptr<IidaManager> ida = Ida();
    if (!ida)
        return false;
    const IidaSessionPtr session = ida->GetSession(FSessionName);
    const IidaDatabasePtr db = session ? session->GetDatabase(FDatabaseName) : nullptr;
    // A missing session or database leaves the name empty. The open is then skipped and the
    // failure is reported by the same message as a failed TableOpen.
    const QString name = db ? db->GetUniqueTableName(QStringLiteral("<Sel"), QStringLiteral(">")) : QString();
    std::weak_ptr<TSelectFile> self = weak_from_this();
    IidaTablePtr table;
    if (!name.isEmpty())
        table = ida->TableOpen(FSessionName, FDatabaseName, name, QString(), Fields(), Indices(), TableInfo(),
                               IdaTableChecks({ooInMemory, ooCanCreate, ooTemporary, ooTestApp}),
                               [self](const void* Rec, int Field, const QString& Name, QVariant& Value) {
                                   if (const auto s = self.lock())
                                       s->StoredProcedure(Rec, Field, Name, Value);
                               },
                               nullptr);
    if (!table)
        MessageOpenError(QStringLiteral("soubor výběru"), FDatabaseName, name, ida->GetLastError());
    FFile = table;
    FClipped = false;
    Touch();
    return FFile != nullptr;
}

// The session, database and table names stay, so the next Insert or SetFilter can open a fresh
// table for the same graphic table.
void TSelectFile::Close()
{
    CloseAndNil(FFile);
    FClipped = false;
    Touch();
}

// Emptying the set drops its table altogether instead of deleting rows; the table comes back when
// something is added.
void TSelectFile::Clear() { Close(); }

// Points the set at a graphic table. The rows survive when the three names match apart from case:
// going from "ROADS" to "roads" keeps them, going to "RIVERS" closes the table. A changed password
// alone does not close it, but it is stored.
void TSelectFile::Assign(const QString& SessionName, const QString& DatabaseName, const QString& GrfTableName,
                         const QString& GrfPassword, bool Open)
{
    const bool other = FSessionName.compare(SessionName, Qt::CaseInsensitive) != 0 ||
                       FDatabaseName.compare(DatabaseName, Qt::CaseInsensitive) != 0 ||
                       FGrfTableName.compare(GrfTableName, Qt::CaseInsensitive) != 0;
    // Closing comes before the new names are stored and before the open below, which is skipped
    // while FFile is still set.
    if (other && FFile)
        Close();
    FSessionName = SessionName;
    FDatabaseName = DatabaseName;
    FGrfTableName = GrfTableName;
    FGrfPassword = GrfPassword;
    if (Open && !FFile)
        OpenInternal();
}

// Counting can change the set: a table found empty is closed, which also advances the stamp. After
// a result of 0 FFile is null, so code that goes on to use the table must count first and stop at
// 0, as ReadFirstIdt does.
int TSelectFile::Count()
{
    if (!FFile)
        return 0;
    const int n = FFile->GetRecordCount();
    if (n <= 0) {
        Close();
        return 0;
    }
    return n;
}

// Kind leads the index, so one range cannot cover a level across all kinds. The method applies one
// range for each kind from 1 to 9 and adds up the record counts.
int TSelectFile::LevelCount(uint16_t Level)
{
    if (!FFile)
        return 0;
    int n = 0;
    for (int kind = 1; kind <= 9; ++kind) {
        // The bounds fix Kind and Level and leave Specif and Number open. For level 5 the first
        // pass runs from {1, 5, lowest, lowest} to {1, 5, highest, highest}. A negative count is
        // taken as 0 so that it cannot reduce the sum.
        if (FFile->RangeApplyF({kind, Level, -2147483647, -2147483647}, {kind, Level, 2147483647, 2147483647}))
            n += std::max(0, FFile->GetRecordCount());
        // Cleared on every pass, since a range left behind would limit later reads of the table to
        // one kind and level.
        FFile->RangeClear();
    }
    return n;
}

// Returns the object with the lowest Id, which is the first in the set's order, or a default
// TGrfIdt when the set is empty or the record cannot be read.
TGrfIdt TSelectFile::ReadFirstIdt()
{
    TGrfIdt idt;
    if (Count() == 0)
        return idt;
    // Exists, Delete and Clip look up by identifier without choosing an index, so the primary one
    // must be active again on every way out.
    const auto restore = qScopeGuard([this] { FFile->ActivatePrimaryIndex(); });
    FFile->SetActiveIndex(QStringLiteral("Id"));
    std::vector<char> rec(size_t(FFile->GetRecordSize()), 0);
    if (FFile->First() && FFile->RecordRead(rec.data(), false)) {
        idt = TGrfIdt::Make(uint8_t(FFile->GetTrueValue(rec.data(), fKind).toUInt()),
                            uint16_t(FFile->GetTrueValue(rec.data(), fLevel).toUInt()),
                            FFile->GetTrueValue(rec.data(), fSpecif).toInt(), FFile->GetTrueValue(rec.data(), fNumber).toInt());
        FFile->RecordNull(rec.data());
    }
    return idt;
}

// Lets the database group the rows, so the loop runs once for each kind and not once for each
// object. Without a table or a query result the set of kinds is empty.
TDroKinds TSelectFile::GetIncludedKinds()
{
    TDroKinds kinds;
    const std::shared_ptr<IidaManager> ida = Ida();
    if (!FFile || !ida)
        return kinds;
    const IidaQueryPtr q = ida->ExecQuery(
        FSessionName, FDatabaseName, QString(),
        QStringLiteral("SELECT Kind FROM %1 WHERE (Kind >= 1) and (Kind <= 9) GROUP BY Kind").arg(Q(FFile->GetName())),
        SqlTimeout);
    if (!q)
        return kinds;
    std::vector<char> rec(size_t(q->GetRecordSize()), 0);
    for (bool ok = q->First(); ok; ok = q->Next())
        if (q->RecordRead(rec.data(), false)) {
            const uint kind = q->GetTrueValue(rec.data(), 0).toUInt();
            if (kind < 16)
                kinds.Include(uint8_t(kind));
            q->RecordNull(rec.data());
        }
    return kinds;
}

// Works as GetIncludedKinds does, with one row for each level; rows of level 0 are left out.
QList<uint16_t> TSelectFile::GetIncludedLevels()
{
    QList<uint16_t> levels;
    const std::shared_ptr<IidaManager> ida = Ida();
    if (!FFile || !ida)
        return levels;
    const IidaQueryPtr q = ida->ExecQuery(
        FSessionName, FDatabaseName, QString(),
        QStringLiteral("SELECT Level FROM %1 WHERE (Level > 0) GROUP BY Level").arg(Q(FFile->GetName())), SqlTimeout);
    if (!q)
        return levels;
    std::vector<char> rec(size_t(q->GetRecordSize()), 0);
    for (bool ok = q->First(); ok; ok = q->Next())
        if (q->RecordRead(rec.data(), false)) {
            levels << uint16_t(q->GetTrueValue(rec.data(), 0).toUInt());
            q->RecordNull(rec.data());
        }
    return levels;
}

// ---------------------------------------------------------------- single objects

void TSelectFile::SetKey(void* Rec, const TGrfIdt& Idt, double Clip) const
{
    // Zero in the auto-increment field leaves the numbering to the table, so records get their
    // place in the order in which they are added. Rec must be a buffer of GetRecordSize bytes and
    // FFile must be open.
    FFile->SetValue(Rec, fId, 0);
    FFile->SetValue(Rec, fKind, uint(Idt.Kind));
    FFile->SetValue(Rec, fLevel, uint(Idt.Level));
    FFile->SetValue(Rec, fSpecif, Idt.Specif);
    FFile->SetValue(Rec, fNumber, Idt.Number);
    FFile->SetValue(Rec, fClip, Clip);
}

// The table is opened on the first insertion. The stamp advances even if it could not be opened.
void TSelectFile::Insert(const TGrfIdt& Idt, double Clip)
{
    if (FFile || OpenInternal()) {
        std::vector<char> rec(size_t(FFile->GetRecordSize()), 0);
        SetKey(rec.data(), Idt, Clip);
        FFile->RecordAdd(rec.data());
        FFile->RecordNull(rec.data());
    }
    Touch();
}

// A set without a table has nothing to delete, so none is opened. Removing the last object leaves
// an empty table behind until Count closes it.
void TSelectFile::Delete(const TGrfIdt& Idt)
{
    if (FFile && FFile->SeekF(TGrfFile::IdtKeyOf(Idt), true))
        FFile->RecordDelete();
    Touch();
}

// Switches one object: a present one is removed, an absent one is added with clip 1, the value for
// full size. Two calls in a row therefore restore membership, but a clip value of 0.5 comes back
// as 1.
void TSelectFile::Invert(const TGrfIdt& Idt)
{
    if (FFile || OpenInternal()) {
        if (FFile->SeekF(TGrfFile::IdtKeyOf(Idt), true))
            FFile->RecordDelete();
        else {
            std::vector<char> rec(size_t(FFile->GetRecordSize()), 0);
            SetKey(rec.data(), Idt, 1.0);
            FFile->RecordAdd(rec.data());
            FFile->RecordNull(rec.data());
        }
    }
    Touch();
}

bool TSelectFile::Exists(const TGrfIdt& Idt) { return FFile && FFile->SeekF(TGrfFile::IdtKeyOf(Idt), true); }

// Zero means that the object is not in the set or that there is no table; whole objects are stored
// with 1.
double TSelectFile::Clip(const TGrfIdt& Idt)
{
    if (!FFile)
        return 0;
    std::vector<char> rec(size_t(FFile->GetRecordSize()), 0);
    if (!FFile->RecordFindF(TGrfFile::IdtKeyOf(Idt), rec.data(), false))
        return 0;
    const double clip = FFile->GetTrueValue(rec.data(), fClip).toDouble();
    FFile->RecordNull(rec.data());
    return clip;
}

void TSelectFile::Make(const TGrfIdts& Idts)
{
    Make(Idts, QList<double>());
}

// Replaces the contents with the given objects, numbered in list order. An empty list returns at
// once and leaves both the rows and the stamp as they were.
void TSelectFile::Make(const TGrfIdts& Idts, const QList<double>& Clips)
{
    if (Idts.isEmpty())
        return;
    if (FFile || OpenInternal()) {
        FFile->Clear();
        const size_t size = size_t(FFile->GetRecordSize());
        // All records lie in one block so that they can be added by a single call; record i starts
        // at size * i. With a record size of 30, the third record starts at byte 60.
        std::vector<char> recs(size * size_t(Idts.size()), 0);
        // A list of clips shorter than the objects is filled up with 1: three objects with the
        // single clip 0.5 get 0.5, 1 and 1.
        for (qsizetype i = 0; i < Idts.size(); ++i)
            SetKey(recs.data() + size * size_t(i), Idts[i], Clips.value(i, 1.0));
        FFile->RecordsAdd(recs.data(), int(Idts.size()));
        for (qsizetype i = 0; i < Idts.size(); ++i)
            FFile->RecordNull(recs.data() + size * size_t(i));
    }
    Touch();
}

// ---------------------------------------------------------------- filling and algebra

bool TSelectFile::ExecSql(const QString& Sql, const QString& Passwords)
{
    // Runs one statement in the set's session and database and reports a failure to the user
    // itself, so callers need no message of their own.
    const std::shared_ptr<IidaManager> ida = Ida();
    if (!ida)
        return false;
    const IidaQueryPtr q = ida->ExecQuery(FSessionName, FDatabaseName, Passwords, Sql, SqlTimeout);
    // Both signs of failure are tested: no query object, and an error number left by a query that
    // did return one.
    if (!q || ida->GetLastError().Number != idaNone) {
        MessageError(SqlErrorText + ida->GetLastErrorText());
        return false;
    }
    return true;
}

// Replaces the contents with the objects of Table that meet the filter, or of the graphic table
// when Table has no name. A blank filter becomes the condition true and takes every row.
void TSelectFile::SetFilter(const TIdaFullName& Table, const QString& Filter)
{
    if (FFile || OpenInternal()) {
        ProgressInit(pmCursor, 0, QString(), AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        // The old rows go before the filter is checked, so a filter that does not compile leaves
        // the set empty; that is why that branch advances the stamp too.
        FFile->Clear();
        QString condition = QStringLiteral("true");
        if (!Filter.trimmed().isEmpty()) {
            QString error;
            if (!TFilterWizard::FilterPrecompile(Filter, condition, error)) {
                MessageError(SqlErrorText + error);
                Touch();
                return;
            }
        }
        // The filter stays the condition of one statement: the statement is
        // translated as a whole and a second statement in it is refused.
        const QString source = Table.TableName.isEmpty()
                                   ? Q(FGrfTableName)
                                   : Q(Table.DatabaseName) + QLatin1Char('.') + Q(Table.TableName);
        // Id is missing from the column list, so the table numbers the rows itself. The constant 1
        // enters every object at full size. A blank filter ends the statement with WHERE (true).
        ExecSql(QStringLiteral("INSERT INTO ") + Q(FFile->GetName()) +
                    QStringLiteral(" (Kind, Level, Specif, Number, Clip) SELECT") +
                    QStringLiteral(" Kind, Level, Specif, Number, 1 FROM ") + source + QStringLiteral(" WHERE (") +
                    condition + QLatin1Char(')'),
                Table.Password);
    }
    Touch();
}

// Builds a second set from the filter and joins it to this one by the given operation. With
// objects 1 and 2 here and 2 and 3 from the filter, Disjunction gives 1, 2, 3, Supplement gives 1
// and Negate gives 1, 3.
void TSelectFile::CombineFiltered(const TIdaFullName& Table, const QString& Filter, bool FillEmpty,
                                  void (TSelectFile::*Combine)(const ISelectFilePtr&))
{
    ProgressInit(pmCursor, 0, QString(), AbortQuestion);
    const auto done = qScopeGuard([] { ProgressDone(); });
    if (!FFile) {
        // Adding to nothing or inverting nothing yields just the filtered objects, so these are
        // written straight into this set and the second table is spared. Subtraction must not take
        // this way, since its result would have to be empty.
        if (FillEmpty) {
            SetFilter(Table, Filter);
            return;
        }
        if (!OpenInternal())
            return;
    }
    const TSelectFilePtr other = Create();
    // The second set uses the same session and database, so one statement can name both tables.
    other->Assign(FSessionName, FDatabaseName, FGrfTableName, FGrfPassword, true);
    other->SetFilter(Table, Filter);
    (this->*Combine)(other);
}

void TSelectFile::InsertAll(const TIdaFullName& Table, const QString& Filter)
{
    CombineFiltered(Table, Filter, true, &TSelectFile::Disjunction);
}

// False, because deleting from a set without a table must not fill it with the filtered objects.
void TSelectFile::DeleteAll(const TIdaFullName& Table, const QString& Filter)
{
    CombineFiltered(Table, Filter, false, &TSelectFile::Supplement);
}

void TSelectFile::InvertAll(const TIdaFullName& Table, const QString& Filter)
{
    CombineFiltered(Table, Filter, true, &TSelectFile::Negate);
}

// Adds the other set's objects to the existing table; the remaining operations build a new one
// through Recombine. Rows already here keep their number and clip value.
void TSelectFile::Disjunction(const ISelectFilePtr& SelectFile)
{
    if (FFile || OpenInternal()) {
        ProgressInit(pmCursor, 0, QString(), AbortQuestion);
        const auto done = qScopeGuard([] { ProgressDone(); });
        if (SelectFile && SelectFile->GetClipped())
            OptionalWarningMsg(ClipWarningKey,
                               QStringLiteral("Při sloučení výběrů nebudou akceptovány původní informace o ořezu!<br>"
                                              "Všechny objekty budou zastoupeny v plné velikosti."));
        const QString b = SelectFile ? SelectFile->GetTableName() : QString();
        // A set without table adds nothing. The added rows are numbered after
        // the set's own, in the other set's order.
        if (!b.isEmpty()) {
            // In this statement A is the other set and B is this one. The left join leaves B.Kind
            // null where this set lacks the object, so no object is entered twice: with 1 and 2
            // here and 2 and 3 there, only 3 is inserted.
            const QString s = Q(FFile->GetName());
            ExecSql(QStringLiteral("INSERT INTO ") + s + QStringLiteral(" SELECT 0, A.Kind, A.Level, A.Specif, ") +
                        QStringLiteral("A.Number, 1 FROM ") + Q(b) + QStringLiteral(" as A LEFT JOIN ") + s +
                        QStringLiteral(" as B ON (") + SameIdt(QStringLiteral("A"), QStringLiteral("B")) +
                        QStringLiteral(") WHERE B.Kind is null ORDER BY A.Id"),
                    QString());
        }
    }
    Touch();
}

// Carries out an operation by writing its result into a new table while the old one is still
// readable, then closes the old one. Statements receives the names of the old table, the new table
// and the other set's table; an empty name means there is no such table. An empty list of
// statements leaves the result empty.
void TSelectFile::Recombine(
    const ISelectFilePtr& SelectFile, const QString& ClipWarning,
    const std::function<QStringList(const QString& O, const QString& N, const QString& B)>& Statements)
{
    ProgressInit(pmCursor, 0, QString(), AbortQuestion);
    const auto done = qScopeGuard([] { ProgressDone(); });
    // The local pointer keeps the old table open while OpenInternal puts the new one into FFile;
    // if that fails, the old table is put back with its rows.
    IidaTablePtr old = FFile;
    FFile.reset();
    if (!OpenInternal()) {
        FFile = old;
        Touch();
        return;
    }
    if (!ClipWarning.isEmpty() && SelectFile && SelectFile->GetClipped())
        OptionalWarningMsg(ClipWarningKey, ClipWarning);
    const QString o = old ? old->GetName() : QString();
    const QString b = SelectFile ? SelectFile->GetTableName() : QString();
    // The statements run in order and stop at the first failure, so the user sees one message and
    // not one for each statement.
    for (const QString& sql : Statements(o, FFile->GetName(), b))
        if (!ExecSql(sql, QString()))
            break;
    // Must follow the loop, because the statements still read from the old table.
    CloseAndNil(old);
    Touch();
}

void TSelectFile::Conjunction(const ISelectFilePtr& SelectFile)
{
    // USING merges the four identifier columns, so they need no alias in the SELECT. Id exists in
    // both tables and has to be written as O.Id. Clip is entered as 1, which is what the warning
    // passed here is about.
    Recombine(SelectFile, ConjunctionClipWarning,
              [](const QString& O, const QString& N, const QString& B) {
                  // Without either table the intersection is empty.
                  if (O.isEmpty() || B.isEmpty())
                      return QStringList();
                  // The rows keep their place in the set's order.
                  return QStringList{QStringLiteral("INSERT INTO ") + Q(N) +
                                     QStringLiteral(" SELECT O.Id, Kind, Level, Specif, Number, 1 FROM ") + Q(O) +
                                     QStringLiteral(" AS O INNER JOIN ") + Q(B) +
                                     QStringLiteral(" AS B USING (Kind, Level, Specif, Number)")};
              });
}

namespace {

// The rows of O that B lacks, with their numbers and clip values.
QString Difference(const QString& N, const QString& O, const QString& B)
{
    // With nothing to subtract, the whole set is copied. A.* fits the new table because both were
    // created from the same Fields().
    if (B.isEmpty())
        return QStringLiteral("INSERT INTO ") + Q(N) + QStringLiteral(" SELECT A.* FROM ") + Q(O) +
               QStringLiteral(" AS A");
    // A row without a partner in B comes out of the left join with B.Kind null, and those rows are
    // kept. With 1, 2, 3 in O and 2 in B, rows 1 and 3 remain with their old Id, so the numbering
    // may have gaps.
    return QStringLiteral("INSERT INTO ") + Q(N) + QStringLiteral(" SELECT A.* FROM ") + Q(O) +
           QStringLiteral(" AS A LEFT JOIN ") + Q(B) + QStringLiteral(" AS B ON ") +
           SameIdt(QStringLiteral("A"), QStringLiteral("B")) + QStringLiteral(" WHERE B.Kind is null");
}

} // namespace

// Removes the other set's objects from this one. Without a table of its own there is nothing to
// keep, and the new table stays empty.
void TSelectFile::Supplement(const ISelectFilePtr& SelectFile)
{
    Recombine(SelectFile, QString(), [](const QString& O, const QString& N, const QString& B) {
        if (O.isEmpty())
            return QStringList();
        return QStringList{Difference(N, O, B)};
    });
}

// Keeps the objects that are in exactly one of the two sets. The first statement writes those
// found just here, the second those found just in the other set; the two groups share no object,
// so they cannot collide in the new table.
void TSelectFile::Negate(const ISelectFilePtr& SelectFile)
{
    Recombine(SelectFile, QString(), [](const QString& O, const QString& N, const QString& B) {
        QStringList sql;
        if (!O.isEmpty())
            sql << Difference(N, O, B);
        // The rows of B that the set lacks follow the set's own rows, in B's
        // order, with their clip values.
        if (!B.isEmpty()) {
            // The right join mirrors Difference: A.Kind is null for rows of B without a partner
            // here. When this set has no table, there is nothing to join and all of B is taken.
            const QString from = O.isEmpty() ? QString(Q(B) + QStringLiteral(" AS B"))
                                             : Q(O) + QStringLiteral(" AS A RIGHT JOIN ") + Q(B) +
                                                   QStringLiteral(" AS B ON ") +
                                                   SameIdt(QStringLiteral("A"), QStringLiteral("B")) +
                                                   QStringLiteral(" WHERE A.Kind is null");
            // Id is 0 because B's numbers could repeat those just copied from O; the table assigns
            // new ones, and ORDER BY carries B's order over to them.
            sql << QStringLiteral("INSERT INTO ") + Q(N) +
                       QStringLiteral(" SELECT 0, B.Kind, B.Level, B.Specif, B.Number, B.Clip FROM ") + from +
                       QStringLiteral(" ORDER BY B.Id");
        }
        return sql;
    });
}

// The copy receives the names and password first, so a set without a table yields one that can
// still open its own later.
ISelectFilePtr TSelectFile::Duplicate()
{
    const TSelectFilePtr set = Create();
    set->FSessionName = FSessionName;
    set->FDatabaseName = FDatabaseName;
    set->FGrfTableName = FGrfTableName;
    set->FGrfPassword = FGrfPassword;
    // The cast gives null if the duplicate is not an IidaTable, and the copy then simply has no
    // table.
    if (FFile)
        set->FFile = std::dynamic_pointer_cast<IidaTable>(FFile->Duplicate());
    return set;
}
