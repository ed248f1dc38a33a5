// The lock browser's display values, asked as a browser asks them: through
// the value hook set on the real lock table of a real store, row by row,
// with the graphic-file layer's services present and without them.
#include "ColumnsFixture.h"

#include "kernel/grffiles/LockColumns.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/server/LockFile.h"

namespace lockcolumnstest {

namespace {

using namespace grftest;

QString u(const char* s) { return QString::fromUtf8(s); }

// Level 3 is the one level SetUp names and 12 is the number the Specif cases expect, so P(1) and
// P(2) differ only in their object number.
TGrfIdt P(int32_t Number) { return TGrfIdt::Make(1, 3, 12, Number); }
const TGrfIdt UnknownLevelIdt = TGrfIdt::Make(2, 77, 0, 9);
const QString OtherTable = QStringLiteral("Jina");

// Knows user 5 alone. Any other number gives an empty name, for which the column must fall back to
// the number, as with 42.
class TLockUsers : public TSysAdminDouble
{
public:
    QString GetUserName(uint32_t User) override { return User == 5 ? u("Novák") : QString(); }
};

class LockColumns : public ColumnsFixture
{
public:
    void SetUp() override
    {
        ColumnsFixture::SetUp();
        // Replaces the fixture's user service, so that lock owners resolve through TLockUsers.
        Map->SetSysAdmin(std::make_shared<TLockUsers>());
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        PutLevels(file, {{3, u("Doprava\\Silnice")}});
        Locks = TLockFile::Attach(Store->Session, Db, cLocksTable, true, 1, QStringLiteral("Test"));
        ASSERT_TRUE(Locks);
        // Four locks cover the cases: a dated one, an endless one, one just below endless, and
        // P(1) again in another table, which shows that the table name counts as well as the
        // identifier.
        Put(Tbl, P(1), 5, 47000);
        Put(Tbl, P(2), 42, PermanentLockNoExpiry);
        Put(Tbl, UnknownLevelIdt, 5, PermanentLockNoExpiry - 1);
        Put(OtherTable, P(1), 5, 47000);
        auto selection = TSelectFile::Create();
        // The selection belongs to Tbl and holds P(1) only. So Select is true for that lock, but
        // false for P(2) and for P(1) of OtherTable.
        selection->Assign(Store->Session->GetName(), Db, Tbl, QString(), true);
        selection->Insert(P(1), 1);
        Layers->Grf->Selection = selection;
        Table = Locks->GetDataSource();
        ASSERT_TRUE(Table);
        // The leading :: picks the kernel function, since the fixture class of the same name hides
        // it here.
        Table->SetStoredProc(::LockColumns(Db, Table));
    }
    void TearDown() override
    {
        // googletest runs TearDown even when an assertion ended SetUp early, so Table may still be
        // null.
        if (Table)
            Table->SetStoredProc(nullptr);
        Table.reset();
        Locks.reset();
        ColumnsFixture::TearDown();
    }

    // A failed write leaves only this helper and SetUp continues, but googletest then skips the
    // test body.
    void Put(const QString& TableName, const TGrfIdt& Idt, uint32_t User, TDateTime Expire)
    {
        TLockRec r;
        r.TableName = TableName;
        r.Idt = Idt;
        r.LockUser = User;
        r.LockTime = 46000;
        r.ExpireTime = Expire;
        r.Description = u("oprava");
        ASSERT_TRUE(Locks->Write(r));
    }

    // The value the table shows in Column of the lock of (TableName, Idt);
    // Hooked false asks the stored value.
    QVariant Value(const QString& TableName, const TGrfIdt& Idt, const QString& Column, bool Hooked = true)
    {
        // The hook is kept and put back at the end, so asking for a stored value leaves the table
        // hooked for the next call.
        const TidaStoredProcedure hook = Table->GetStoredProc();
        if (!Hooked)
            Table->SetStoredProc(nullptr);
        std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
        QVariant v;
        // The search key is table name, kind, level, specif and number. A lock that isn't found
        // fails the test and returns an invalid QVariant.
        if (Table->RecordFindF({TableName, int(Idt.Kind), uint(Idt.Level), Idt.Specif, Idt.Number}, rec.data(),
                               true))
            v = Table->GetValue(rec.data(), Table->FieldIndex(Column));
        else
            ADD_FAILURE() << "no lock of " << GrfIdtToStr(Idt).toStdString();
        Table->RecordNull(rec.data());
        Table->SetStoredProc(hook);
        return v;
    }

    ILockFilePtr Locks;
    IidaDataSourcePtr Table;
};

struct TLockColumnCase
{
    const char* Name;
    bool OtherFile;
    TGrfIdt Idt;
    const char* Column;
    const char* Expected; // "@stored": the stored value, unchanged
    // An empty function leaves the services as SetUp made them.
    std::function<void(LockColumns&)> Prepare;
};

void PrintTo(const TLockColumnCase& c, std::ostream* os) { *os << c.Name; }

class LockColumnCases : public LockColumns, public testing::WithParamInterface<TLockColumnCase>
{
};

// Runs after SetUp has installed the hook, so the cases using it hold only if the hook notices
// that the layer has gone since.
void NoLayer(LockColumns&) { Map->SetLayers(nullptr); }
void NoUsers(LockColumns&) { Map->SetSysAdmin(nullptr); }

TEST_P(LockColumnCases, ShowsTheText)
{
    const TLockColumnCase& c = GetParam();
    if (c.Prepare)
        c.Prepare(*this);
    const QString table = c.OtherFile ? OtherTable : Tbl;
    const QString column = u(c.Column);
    // Read with the hook off, before the displayed value, so "@stored" compares two readings of
    // the same row, both as text.
    const QVariant stored = Value(table, c.Idt, column, false);
    const QString expected = qstrcmp(c.Expected, "@stored") == 0 ? stored.toString() : u(c.Expected);
    EXPECT_EQ(Value(table, c.Idt, column).toString(), expected);
}

// One specif, 12, shows as nothing, "12" or "specifikace 12" in modes 0, 1 and 2. Without a layer
// Level and Specif fall back to their numbers, while ObjName becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Rows, LockColumnCases,
    testing::Values(
        TLockColumnCase{"KindPoint", false, P(1), "Kind", "Bod", {}},
        TLockColumnCase{"KindWithoutLayer", false, P(1), "Kind", "Bod", NoLayer},
        TLockColumnCase{"LevelNamed", false, P(1), "Level", "Doprava\\Silnice", {}},
        TLockColumnCase{"LevelUnknown", false, UnknownLevelIdt, "Level", "??? (77)", {}},
        TLockColumnCase{"LevelWithoutLayer", false, P(1), "Level", "3", NoLayer},
        TLockColumnCase{"SpecifMode0", false, P(1), "Specif", "", {}},
        TLockColumnCase{"SpecifMode1", false, P(1), "Specif", "12",
                        [](LockColumns& F) { F.Layers->Grf->App->Mode = 1; }},
        TLockColumnCase{"SpecifMode2", false, P(1), "Specif", "specifikace 12",
                        [](LockColumns& F) { F.Layers->Grf->App->Mode = 2; }},
        TLockColumnCase{"SpecifWithoutLayer", false, P(1), "Specif", "12", NoLayer},
        TLockColumnCase{"UserNamed", false, P(1), "LockUser", "Novák", {}},
        TLockColumnCase{"UserUnnamed", false, P(2), "LockUser", "42", {}},
        TLockColumnCase{"UserWithoutUsers", false, P(1), "LockUser", "5", NoUsers},
        TLockColumnCase{"ExpireEndless", false, P(2), "ExpireTime", "", {}},
        TLockColumnCase{"ExpireDayBeforeEndless", false, UnknownLevelIdt, "ExpireTime", "@stored", {}},
        TLockColumnCase{"ExpireDated", false, P(1), "ExpireTime", "@stored", {}},
        TLockColumnCase{"ObjName", false, P(1), "ObjName", "Mapa/1", {}},
        TLockColumnCase{"ObjNameOtherFile", true, P(1), "ObjName", "Jina/1", {}},
        TLockColumnCase{"ObjNameWithoutLayer", false, P(1), "ObjName", "", NoLayer},
        TLockColumnCase{"SelectIn", false, P(1), "Select", "true", {}},
        TLockColumnCase{"SelectOut", false, P(2), "Select", "false", {}},
        TLockColumnCase{"SelectOtherFile", true, P(1), "Select", "false", {}},
        TLockColumnCase{"DescriptionStored", false, P(1), "Description", "oprava", {}}));

TEST_F(LockColumns, TheStoredValuesStayStoredAndTheHookDiesWithTheTable)
{
    // The stored row is never changed by what the browser shows.
    TLockRec r;
    ASSERT_TRUE(Locks->Read(Tbl, P(2), r));
    EXPECT_EQ(r.LockUser, 42u);
    EXPECT_EQ(r.ExpireTime, PermanentLockNoExpiry);
    EXPECT_EQ(Value(Tbl, P(2), u("ExpireTime"), false).toDouble(), PermanentLockNoExpiry);
    // A hook without its table answers nothing instead of touching it.
    const TidaStoredProcedure hook = ::LockColumns(Db, nullptr);
    // The 7 is a marker: a hook that wrote any answer, even an empty one, would replace it.
    QVariant v = 7;
    std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
    hook(rec.data(), -1, u("Kind"), v);
    EXPECT_EQ(v.toInt(), 7);
}

} // namespace

} // namespace lockcolumnstest
