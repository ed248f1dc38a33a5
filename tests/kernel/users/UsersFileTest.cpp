// The users' table file on the configuration database that the embedded
// server provisions: opening, the record operations, the display values,
// the individual-rights cache, what never leaves the server's side, the
// login after a reset and the upgrade of a 2.6 table.
#include "kernel/server/AscFixture.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/UsersFile.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/Restructure2_7.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace usersfiletest {

using namespace asctest;

namespace {

// A set granting Count rights, beside one it does not grant.
IRightsObjectPtr RightsGranting(uint32_t Count)
{
    auto set = TRightsObject::Create();
    // The refused right is there so that a count of all entries would be one too high: for Count 3
    // the set has four entries, and 3 is the right answer.
    set->Add(QStringLiteral("Test\\Denied"), false);
    for (uint32_t i = 0; i < Count; ++i)
        set->Add(QStringLiteral("Test\\Right%1").arg(i), true);
    return set;
}

// Stored right sets by user: their counts, and every read asked for.
class TRightsDouble : public IRightsMgr
{
public:
    bool HasRight(const QString&) override { return false; }
    TDateTime GetUpdateTime() override { return 0; }
    bool ObjectRead(uint32_t ID, TRightKind Kind, IRightsObjectPtr& Obj) override
    {
        // The read is noted before anything is decided, so unsuccessful reads are counted too. Obj
        // is emptied next, and a caller that gets false never sees the previous set.
        Reads << ID;
        Obj.reset();
        if (Kind != rkUser || !Counts.contains(ID))
            return false;
        Obj = RightsGranting(Counts.value(ID));
        return true;
    }
    QHash<uint32_t, uint32_t> Counts;
    QList<uint32_t> Reads;
};

// The administration as the users' display values see it: the logged-in
// user, names, groups in membership order.
class TSysAdminForUsers : public karbo::test::TSysAdminDouble
{
public:
    using TSysAdminDouble::TSysAdminDouble;
    QString GetGroupName(uint32_t GroupID) override { return GroupNames.value(GroupID); }
    bool ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs) override
    {
        // A user without an entry gets an empty list and still true, since belonging to no group
        // is an answer and not an error.
        GroupIDs = Groups.value(UserID);
        return true;
    }
    QHash<uint32_t, QList<uint32_t>> Groups;
    QHash<uint32_t, QString> GroupNames;
};

// Stands in for Map and hands out whatever its public members hold at the moment. Tests can
// therefore take away the database manager or the server client in mid-run and watch how the
// users' file reacts.
class TUsersRegistry : public TEmptyRegistry
{
public:
    std::shared_ptr<IidaManager> Ida;
    IAscPtr Asc;
    ISysAdminMgrPtr SysAdmin;
    std::shared_ptr<IidaManager> GetIda() const override { return Ida; }
    IAscPtr GetAsc() const override { return Asc; }
    ISysAdminMgrPtr GetSysAdmin() const override { return SysAdmin; }
};

// Fills only the identifier, the login name and two name parts. The rest keeps its defaults, so
// two calls with the same arguments compare equal, which the tests of refused writes rely on.
TUserRec User(uint32_t Id, const char* Login, const char* First, const char* Last)
{
    TUserRec u;
    u.Common.UserID = Id;
    u.Common.LoginName = QString::fromUtf8(Login);
    u.Common.Name.First = QString::fromUtf8(First);
    u.Common.Name.Last = QString::fromUtf8(Last);
    return u;
}

} // namespace

// Opens the users' file over a real configuration database, with doubles for the administration
// and the rights. Tests work through File and use Raw, Stored and SetStored to see or change what
// is really in the table, past the rules that File applies.
class UsersFileBase : public AscFixture
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        AdminId = LoginAdmin(asc);
        ASSERT_NE(AdminId, 0u);
        Sys = std::make_shared<TSysAdminForUsers>(AdminId);
        Sys->UserRights = Rights;
        Registry = std::make_shared<TUsersRegistry>();
        Registry->Ida = Clients[0].Ida;
        Registry->Asc = Clients[0].Asc;
        Registry->SysAdmin = Sys;
        // The registry must be complete and in place before the file is opened, because the file
        // finds the database manager and the server client through Map.
        Map = Registry;
        File = TUsersFile::Open(false);
        ASSERT_TRUE(File);
    }
    // The table file is released first, while its database is still available. Then Map is
    // emptied, and only after that does AscFixture take down the server and its clients.
    void TearDown() override
    {
        File.reset();
        Map.reset();
        AscFixture::TearDown();
    }
    TAsc& Asc() { return *Clients[0].Asc; }
    QString CfgDb() { return Asc().GetCfgDbName(); }
    // The table as it is stored, past the table file.
    IidaTablePtr Raw(const QString& Table = cUsersTable)
    {
        // Opens the table through the database manager directly. Columns that the users' file
        // keeps back, such as the password form, are readable this way.
        return Ida(0).TableOpen(QStringLiteral("applic"), CfgDb(), Table, QString());
    }
    // Reads the whole record, replaces one column and writes it back, so the other columns keep
    // their values. It fails when the user does not exist, so the user has to be written first.
    void SetStored(uint32_t Id, const QString& Field, const QVariant& Value)
    {
        IidaTablePtr t = Raw();
        ASSERT_TRUE(t);
        TTableRecord r(t);
        ASSERT_TRUE(t->RecordFindF({Id}, r.Data(), true));
        // A blob travels as a stream.
        r.Set(Field, Value.typeId() == QMetaType::QByteArray ? QVariant::fromValue(NewMemoryIStream(Value.toByteArray()))
                                                             : Value);
        ASSERT_TRUE(t->RecordModify(r.Data(), true)) << t->GetLastErrorText().toStdString();
    }
    // Gives an invalid value when the table or the user cannot be found. The content of a blob is
    // returned as bytes, and a missing stream as empty bytes, so tests can compare it without
    // handling streams.
    QVariant Stored(uint32_t Id, const QString& Field)
    {
        IidaTablePtr t = Raw();
        if (!t)
            return {};
        TTableRecord r(t);
        if (!t->RecordFindF({Id}, r.Data(), true))
            return {};
        const QVariant v = t->GetValue(r.Data(), Field);
        if (v.canConvert<IStreamPtr>() && v.typeId() == QMetaType::fromType<IStreamPtr>().id())
            return v.value<IStreamPtr>() ? IdaStreamContent(v.value<IStreamPtr>()) : QByteArray();
        return v;
    }
    bool Login(const QString& Name, const QString& Password, const QString& NewPassword, TMsgType& Type,
               bool& Change, uint32_t& Id)
    {
        // The message text is dropped; tests judge by the result, the type and the two other
        // outputs. Change is cleared before the call, so a true afterwards was set by the login.
        QString msg;
        Change = false;
        return Asc().Login(Name, Password, NewPassword, Id, Type, msg, Change);
    }

    uint32_t AdminId = 0;
    // Created together with the fixture object, so it exists when SetUp passes it to the
    // administration double. A test can fill Counts at any time, because both share the same
    // object.
    std::shared_ptr<TRightsDouble> Rights = std::make_shared<TRightsDouble>();
    std::shared_ptr<TSysAdminForUsers> Sys;
    std::shared_ptr<TUsersRegistry> Registry;
    IUsersFilePtr File;
};

// ---------------------------------------------------------------- opening

class UsersFile : public UsersFileBase
{
};

TEST_F(UsersFile, AttachedOpensAtTheFirstOperationAndNeedsTheDatabaseManager)
{
    IUsersFilePtr attached = TUsersFile::Attatch();
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->GetSessionName(), QStringLiteral("applic"));
    EXPECT_EQ(attached->GetDatabaseName(), CfgDb());
    // The first call that needs the table opens it. The fresh database holds just the
    // administrator, hence the count of one.
    EXPECT_EQ(attached->GetUsersCount(), 1);
    EXPECT_EQ(attached->GetLoginName(AdminId), cAdminLoginName);

    karbo::test::LogCapture log;
    // From here on the registry offers no database manager. Attatch answers with an empty pointer
    // and a log entry, while Open reports idaNotImplemented through its error argument.
    Registry->Ida.reset();
    EXPECT_FALSE(TUsersFile::Attatch());
    EXPECT_TRUE(log.Lines().join(u'|').contains(QStringLiteral("TUsersFile.Attach"))) << log.Lines().join(u'|').toStdString();
    TIdaError error;
    EXPECT_FALSE(TUsersFile::Open(QStringLiteral("Users"), UsersOpenOptions(), error));
    EXPECT_EQ(error.Number, idaNotImplemented);
}

struct RefusedCase
{
    const char* name;
    TidaFileType type;
    uint8_t major, minor;
    TidaErrorNumber expected;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class UsersFileRefused : public UsersFileBase, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(UsersFileRefused, WithTheErrorOfTheDatabaseLayer)
{
    const RefusedCase& c = GetParam();
    // The description starts as a correct one and gets only the type and version of the case. The
    // wrong type comes with the current version 2.8, and the newer version 2.9 comes with the
    // right type, so each refusal has a single cause.
    TidaTableInfo info = UsersTableInfo(Asc().GetAppOwner(), Asc().GetAppName());
    info.FileType = c.type;
    info.Version = TVersion::Make(c.major, c.minor);
    // The table has the proper columns and indices of a users' table. The refusal can then come
    // only from the type or the version in its description.
    ASSERT_TRUE(Ida(0).TableCreate(QStringLiteral("applic"), CfgDb(), QStringLiteral("Other"), QString(), UsersFields(),
                                   UsersIndices(), info, false, QString()));
    TIdaError error;
    EXPECT_FALSE(TUsersFile::Open(QStringLiteral("Other"), UsersOpenOptions(), error));
    EXPECT_EQ(error.Number, c.expected) << IdaErrorToStr(error).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, UsersFileRefused,
                         testing::Values(RefusedCase{"wrong_type", ftGroups, 2, 8, idaTblTestTypeFailed},
                                         RefusedCase{"newer_version", ftUsers, 2, 9, idaTblTestVersionProgramFailed}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(UsersFile, OpenWithShowMsgShowsTheOpenTableMessage)
{
    TShownMessages shown;
    // Without the server client the configuration database has no name.
    Registry->Asc.reset();
    EXPECT_FALSE(TUsersFile::Open(true));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].startsWith(QStringLiteral("<B>Nepodařilo se otevřít soubor</B>")))
        << shown.Texts[0].toStdString();
    EXPECT_TRUE(shown.Texts[0].contains(QStringLiteral("Tabulka: <I>Users</I>"))) << shown.Texts[0].toStdString();
    // Cleared so that the second half looks at new messages only. The open fails for the same
    // reason, but with false it must stay silent.
    shown.Texts.clear();
    EXPECT_FALSE(TUsersFile::Open(false));
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_F(UsersFile, TheSelectionTableFormIsInMemoryAndHoldsWrittenUsers)
{
    TIdaError error;
    // Opens a table that does not exist yet, so ooCanCreate is needed. It begins without any user,
    // not even the administrator, and works with the same record operations as the stored table.
    IUsersFilePtr sel = TUsersFile::Open(
        QStringLiteral("<UsersSelect>"),
        {ooInMemory, ooCanCreate, ooTemporary, ooTestType, ooTestVersion, ooTestApp, ooTestRecordSize, ooTestFields,
         ooTestIndices},
        error);
    ASSERT_TRUE(sel) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(sel->GetUsersCount(), 0);
    ASSERT_TRUE(sel->RecordWrite(User(7, "sel", "Eva", "Výběrová")));
    EXPECT_EQ(sel->GetUsers(), QList<uint32_t>{7});
    EXPECT_EQ(sel->GetUserFullName(7), QStringLiteral("Eva Výběrová"));
    // A temporary table in memory goes with its table file.
    sel.reset();
    EXPECT_FALSE(Ida(0).TableExists(QStringLiteral("applic"), CfgDb(), QStringLiteral("<UsersSelect>")));
}

// ---------------------------------------------------------------- operations

struct OpCase
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The file and
    // the administrator's identifier are therefore passed as arguments.
    void (*run)(IUsersFile& F, uint32_t AdminId);
};
void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class UsersFileOps : public UsersFileBase, public testing::WithParamInterface<OpCase>
{
};

TEST_P(UsersFileOps, Behave)
{
    // Each case runs on a fresh fixture, so the administrator is the only user at its start. That
    // is why the counts below are one higher than the number of users a case writes. An ASSERT
    // inside a case ends that case's function only.
    GetParam().run(*File, AdminId);
}

namespace {

// A user with values other than the defaults in the name, department, contact, properties and
// history. Comparing whole records after a read then shows a column that was lost or swapped. The
// password form and its history stay empty, because reads never return them.
TUserRec Novak()
{
    TUserRec u = User(100, "novak", "Jan", "Novák");
    u.Common.Name.Prefix = QStringLiteral("Ing.");
    u.Common.Name.Suffix = QStringLiteral("Ph.D.");
    u.Common.PersonalNumber = 4711;
    u.Common.Description = QStringLiteral("Dispečer");
    u.Common.Department = {12, QStringLiteral("Doprava")};
    u.Common.Contact = {QStringLiteral("+420 123"), QStringLiteral("novak@example.cz")};
    u.Common.Properties.Administrator = true;
    u.Common.Properties.ForcedPasswordLength = 8;
    u.Common.Properties.PasswordsCount = 3;
    u.Common.Properties.DaysCount = 90;
    u.Common.Properties.AccountLock = true;
    u.Common.Properties.LastChangePassword = 45000.5;
    u.Common.Properties.WrongLoginCount = 2;
    u.Common.Properties.LastLoginTime = 45001.25;
    u.Common.Properties.AppPlatforms.Include(apMap);
    u.Common.Properties.AppPlatforms.Include(apIMap);
    u.History = {45000, 1, 45002, 100};
    return u;
}

const OpCase OpCases[] = {
    {"read_by_identifier_gives_what_was_written",
     [](IUsersFile& F, uint32_t) {
         ASSERT_TRUE(F.RecordWrite(Novak()));
         TUserRec r;
         ASSERT_TRUE(F.RecordRead(100, r));
         EXPECT_EQ(r, Novak());
         EXPECT_EQ(F.GetLoginName(100), QStringLiteral("novak"));
         // The full name is put together from the four parts: prefix, first and last name with
         // spaces between them, and the suffix after a comma. Parts that are empty leave no
         // separator, as the other tests with plain names show.
         EXPECT_EQ(F.GetUserFullName(100), QStringLiteral("Ing. Jan Novák, Ph.D."));
         EXPECT_EQ(F.GetName(100), Novak().Common.Name);
         EXPECT_EQ(F.GetPersonalNumber(100), 4711);
         EXPECT_EQ(F.GetDescription(100), QStringLiteral("Dispečer"));
         EXPECT_EQ(F.GetDepartment(100), Novak().Common.Department);
         EXPECT_EQ(F.GetContact(100), Novak().Common.Contact);
         EXPECT_EQ(F.GetProperties(100), Novak().Common.Properties);
     }},
    {"read_by_login_name_in_another_case",
     [](IUsersFile& F, uint32_t) {
         ASSERT_TRUE(F.RecordWrite(Novak()));
         TUserRec r;
         // Written as "novak" and asked for in capitals: looking up a login name ignores case,
         // both for the record and for the identifier alone.
         ASSERT_TRUE(F.RecordRead(QStringLiteral("NOVAK"), r));
         EXPECT_EQ(r.Common.UserID, 100u);
         EXPECT_EQ(F.GetUserID(QStringLiteral("Novak")), 100u);
         EXPECT_TRUE(F.RecordExists(QStringLiteral("NOVAK")));
         EXPECT_FALSE(F.RecordRead(QStringLiteral("nikdo"), r));
     }},
    {"write_adds_then_modifies_the_same_identifier",
     [](IUsersFile& F, uint32_t) {
         ASSERT_TRUE(F.RecordWrite(Novak()));
         TUserRec changed = Novak();
         changed.Common.Description = QStringLiteral("Vedoucí");
         changed.Common.Properties.AccountLock = false;
         // The identifier decides between adding and changing. The second write finds user 100 and
         // replaces his record, so the count stays at two: the administrator and him.
         ASSERT_TRUE(F.RecordWrite(changed));
         EXPECT_EQ(F.GetUsersCount(), 2);
         TUserRec r;
         ASSERT_TRUE(F.RecordRead(100, r));
         EXPECT_EQ(r, changed);
     }},
    {"delete_of_an_absent_user_is_false",
     [](IUsersFile& F, uint32_t) {
         ASSERT_TRUE(F.RecordWrite(Novak()));
         // Deleting tells whether there was something to delete. The unknown 999 gives false, and
         // so does 100 when it is deleted for the second time.
         EXPECT_FALSE(F.RecordDelete(999));
         EXPECT_TRUE(F.RecordDelete(100));
         EXPECT_FALSE(F.RecordExists(100u));
         EXPECT_FALSE(F.RecordDelete(100));
     }},
    {"name_exists_only_when_all_four_parts_match_case_ignored",
     [](IUsersFile& F, uint32_t) {
         ASSERT_TRUE(F.RecordWrite(Novak()));
         uint32_t id = 0;
         EXPECT_TRUE(F.NameExists(TUserName{"ING.", "jan", "NOVÁK", "ph.d."}, id));
         EXPECT_EQ(id, 100u);
         // Leaving out one part is enough for no match, even if the other three agree. The
         // identifier is set to 0 then, so the 100 found before does not linger in the variable.
         EXPECT_FALSE(F.NameExists(TUserName{"Ing.", "Jan", "Novák", ""}, id));
         EXPECT_EQ(id, 0u);
         EXPECT_FALSE(F.NameExists(TUserName{"", "Jan", "Novák", "Ph.D."}, id));
         EXPECT_FALSE(F.NameExists(TUserName{"Ing.", "Josef", "Novák", "Ph.D."}, id));
     }},
    {"records_read_and_users_in_identifier_order",
     [](IUsersFile& F, uint32_t AdminId) {
         ASSERT_TRUE(F.RecordWrite(User(300, "c", "Cyril", "Černý")));
         ASSERT_TRUE(F.RecordWrite(User(100, "a", "Adam", "Bílý")));
         ASSERT_TRUE(F.RecordWrite(User(200, "b", "Bára", "Zelená")));
         TUserRecArray recs;
         ASSERT_TRUE(F.RecordsRead(recs));
         QList<uint32_t> ids;
         for (const TUserRec& r : recs)
             ids << r.Common.UserID;
         // The users were written as 300, 100, 200 and come back sorted. The expected list also
         // has the administrator before 100, so his identifier must be the lowest here.
         const QList<uint32_t> expected{AdminId, 100, 200, 300};
         EXPECT_EQ(ids, expected);
         QList<uint32_t> users;
         EXPECT_TRUE(F.GetUsers(users));
         EXPECT_EQ(users, expected);
         EXPECT_EQ(F.GetUsers(), expected);
         EXPECT_EQ(F.GetUsersCount(), 4);
     }},
    {"an_empty_table_reads_true_and_empty",
     [](IUsersFile& F, uint32_t AdminId) {
         ASSERT_TRUE(F.RecordDelete(AdminId));
         // Each list handed over already has something in it. The calls must return true and empty
         // it, so no rows counts as a successful read. Only a missing target list gives false.
         TUserRecArray recs{Novak()};
         EXPECT_TRUE(F.RecordsRead(recs));
         EXPECT_TRUE(recs.isEmpty());
         QList<uint32_t> users{1};
         EXPECT_TRUE(F.GetUsers(users));
         EXPECT_TRUE(users.isEmpty());
         EXPECT_EQ(F.GetUsersCount(), 0);
         QStringList list{QStringLiteral("x")};
         EXPECT_TRUE(F.GetUsersList(&list));
         EXPECT_TRUE(list.isEmpty());
         EXPECT_FALSE(F.GetUsersList(nullptr));
     }},
    {"an_unknown_user_gives_neutral_values",
     [](IUsersFile& F, uint32_t) {
         EXPECT_EQ(F.GetUserID(QStringLiteral("nikdo")), 0u);
         // The personal number answers -1 for an unknown user, while the identifier lookup above
         // answers 0 and the other getters give empty values.
         EXPECT_EQ(F.GetPersonalNumber(999), -1);
         EXPECT_EQ(F.GetUserFullName(999), QString());
         EXPECT_EQ(F.GetLoginName(999), QString());
         EXPECT_EQ(F.GetDescription(999), QString());
         EXPECT_EQ(F.GetName(999), TUserName());
         EXPECT_EQ(F.GetDepartment(999), TUserDepartmentRec());
         EXPECT_EQ(F.GetContact(999), TUserContactRec());
         EXPECT_EQ(F.GetProperties(999), TPropertiesRec());
         // The record is filled beforehand, so the comparison shows that a failed read resets it
         // to the defaults and leaves no data of another user in it.
         TUserRec r = Novak();
         EXPECT_FALSE(F.RecordRead(999, r));
         EXPECT_EQ(r, TUserRec());
     }},
    {"find_by_personal_number_leaves_the_primary_index_active",
     [](IUsersFile& F, uint32_t) {
         ASSERT_TRUE(F.RecordWrite(Novak()));
         TUserRec other = User(200, "other", "Eva", "Malá");
         other.Common.PersonalNumber = 17;
         ASSERT_TRUE(F.RecordWrite(other));
         // The search runs by another column than the identifier, yet the index by UserID must be
         // active afterwards. Other users of the same data source look records up by identifier
         // and would search the wrong index otherwise. This holds for a search without a result
         // too.
         EXPECT_EQ(F.FindByPersonalNumber(4711), 100u);
         EXPECT_EQ(F.GetDataSource()->GetActiveIndex(), QStringLiteral("UserID"));
         EXPECT_EQ(F.FindByPersonalNumber(17), 200u);
         EXPECT_EQ(F.FindByPersonalNumber(5), 0u);
         EXPECT_EQ(F.GetDataSource()->GetActiveIndex(), QStringLiteral("UserID"));
     }},
    {"a_login_name_in_another_case_is_refused_whole",
     [](IUsersFile& F, uint32_t) {
         ASSERT_TRUE(F.RecordWrite(Novak()));
         // The identifier is free and only the login name clashes, differing in case. Nothing of
         // the new user may remain: record 200 does not exist and the count is still two.
         EXPECT_FALSE(F.RecordWrite(User(200, "NOVAK", "Josef", "Jiný")));
         EXPECT_NE(F.GetLastError().Number, idaNone);
         EXPECT_FALSE(F.RecordExists(200u));
         EXPECT_EQ(F.GetUsersCount(), 2);
     }},
    {"a_duplicate_four_part_name_is_refused_and_the_record_kept",
     [](IUsersFile& F, uint32_t) {
         ASSERT_TRUE(F.RecordWrite(User(100, "jan1", "Jan", "Novák")));
         // The same name in other capitals counts as a duplicate when all four parts agree, here
         // with empty prefix and suffix.
         EXPECT_FALSE(F.RecordWrite(User(200, "jan2", "JAN", "novák")));
         EXPECT_NE(F.GetLastError().Number, idaNone);
         EXPECT_FALSE(F.RecordExists(200u));
         ASSERT_TRUE(F.RecordWrite(User(200, "jan2", "Jan", "Nováček")));
         // Now an existing record is changed into a clash, with a new login name as well. The
         // refusal covers the whole write, so the record read afterwards must still have the old
         // login name and not a mixture.
         TUserRec clash = User(200, "jan2-zmena", "Jan", "Novák");
         EXPECT_FALSE(F.RecordWrite(clash));
         TUserRec r;
         ASSERT_TRUE(F.RecordRead(200, r));
         EXPECT_EQ(r, User(200, "jan2", "Jan", "Nováček"));
     }},
    {"the_users_list_is_in_last_name_order_and_includes_names_after_three_z_caron",
     [](IUsersFile& F, uint32_t AdminId) {
         // This last name sorts after a bare "Žžž". If the list were read as a range ending at
         // that text, the user would be missing, so he guards the upper end of the list.
         ASSERT_TRUE(F.RecordWrite(User(300, "z", "Petr", "Žžžal")));
         ASSERT_TRUE(F.RecordWrite(User(100, "a", "Adam", "Bílý")));
         ASSERT_TRUE(F.RecordWrite(User(200, "ch", "Karel", "Chalupa")));
         QStringList list;
         ASSERT_TRUE(F.GetUsersList(&list));
         // Each line is the full name, an equals sign and the identifier. The order follows the
         // last names and not the displayed text, which begins with the first name.
         EXPECT_EQ(list, (QStringList{QStringLiteral("Adam Bílý=100"), QStringLiteral("Karel Chalupa=200"),
                                      QStringLiteral("Správce=") + QString::number(AdminId),
                                      QStringLiteral("Petr Žžžal=300")}));
     }},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Table, UsersFileOps, testing::ValuesIn(OpCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- identifiers and password forms

struct IdCase
{
    const char* name;
    uint32_t owner;
    const char* app;
    const char* login;
    uint32_t expected; // computed outside, with Python's ELF hash of the cp1250 bytes
};
void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }

class MakeUserIDs : public testing::TestWithParam<IdCase>
{
};

TEST_P(MakeUserIDs, AreTheElfHashOfOwnerApplicationAndLoginUpperCased)
{
    const IdCase& c = GetParam();
    const uint32_t id = MakeUserID(c.owner, QString::fromUtf8(c.app), QString::fromUtf8(c.login));
    EXPECT_EQ(id, c.expected);
    // The bound is 2 to the power of 28. An ELF hash clears its top four bits at each step, so
    // identifiers made this way always stay below it.
    EXPECT_LT(id, 268435456u);
    // Both texts are given again in lower case. The result must not change, because they are
    // brought to upper case before hashing, accented letters included.
    EXPECT_EQ(MakeUserID(c.owner, QString::fromUtf8(c.app).toLower(), QString::fromUtf8(c.login).toLower()), id);
}

INSTANTIATE_TEST_SUITE_P(Table, MakeUserIDs,
                         testing::Values(IdCase{"admin_without_application", 0, "", "ADMIN", 54890974u},
                                         IdCase{"novak_with_acute", 1234, "Karbolinex", "novák", 144036139u},
                                         IdCase{"largest_owner", 4294967295u, "Karbolinex", "pepa.z.depa", 41075105u},
                                         IdCase{"caron_letters", 42, "Darad", "Šťastný", 93384573u}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MakeUserID, IgnoresTheCaseOfCzechLetters)
{
    EXPECT_EQ(MakeUserID(1, QStringLiteral("Karbolinex"), QStringLiteral("novák")),
              MakeUserID(1, QStringLiteral("Karbolinex"), QStringLiteral("NOVÁK")));
}

TEST(PasswordHash, IsATaggedSaltedFormNeverABareDigest)
{
    const QString a = PasswordHash(1, QStringLiteral("heslo"));
    const QString b = PasswordHash(2, QStringLiteral("heslo"));
    // The same user and password are hashed once more. The form must differ each time because a
    // new salt is used, so two forms cannot be compared as texts; PasswordHashCheck has to be
    // asked.
    const QString again = PasswordHash(1, QStringLiteral("heslo"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$"))) << a.toStdString();
    // An older bare digest had 32 hexadecimal digits and nothing else. The new form must not look
    // like that.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(a).hasMatch());
    EXPECT_NE(a, b);
    EXPECT_NE(a, again);
    EXPECT_LE(a.size(), PasswordHashMaxLength);
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("heslo"), a));
    // The check takes no user identifier. The form made for user 2 is verified from its own
    // content, just like the one for user 1.
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("heslo"), b));
    EXPECT_TRUE(PasswordHashCheck(QString(), PasswordHash(4294967295u, QString())));
    EXPECT_FALSE(PasswordHashCheck(QString(), a));
}

// ---------------------------------------------------------------- display values

TEST_F(UsersFile, DisplayValuesOfTheBrowsersColumns)
{
    ASSERT_TRUE(File->RecordWrite(Novak()));
    TUserRec plain = User(200, "mala", "Eva", "Malá");
    plain.History = {45000, AdminId, 45003, AdminId};
    ASSERT_TRUE(File->RecordWrite(plain));
    // Makes user 100 the logged-in one in place of the administrator, who was set when the double
    // was built. ActiveUser must then be true for him alone of the two records.
    Sys->User = 100;
    Sys->UserNames = {{AdminId, QStringLiteral("ADMIN")}, {100, QStringLiteral("novak")}};
    // The groups are listed as 7 and 5, against the order of both their numbers and their names.
    // The expected "Beta, Alfa" shows that the order of membership is kept.
    Sys->Groups = {{100, {7, 5}}};
    Sys->GroupNames = {{5, QStringLiteral("Alfa")}, {7, QStringLiteral("Beta")}};
    Rights->Counts = {{100, 3}};

    IidaDataSourcePtr ds = File->GetDataSource();
    ASSERT_TRUE(ds);
    ds->SetActiveIndex(QStringLiteral("UserID"));
    TidaRecordBuffer novak(ds), mala(ds);
    ASSERT_TRUE(ds->RecordFindF({100u}, novak.Data(), true));
    ASSERT_TRUE(ds->RecordFindF({200u}, mala.Data(), true));
    auto shown = [&](TidaRecordBuffer& R, const char* Field) { return ds->GetValue(R.Data(), QLatin1String(Field)); };
    EXPECT_EQ(shown(novak, "ActiveUser"), QVariant(true));
    EXPECT_EQ(shown(mala, "ActiveUser"), QVariant(false));
    EXPECT_EQ(shown(novak, "IsMember").toString(), QStringLiteral("Beta, Alfa"));
    EXPECT_EQ(shown(mala, "IsMember").toString(), QString());
    EXPECT_EQ(shown(novak, "IndividualRights").toUInt(), 3u);
    EXPECT_EQ(shown(mala, "IndividualRights").toUInt(), 0u);
    EXPECT_EQ(shown(novak, "AccountLocks").toString(), QStringLiteral("Ano"));
    EXPECT_EQ(shown(mala, "AccountLocks").toString(), QStringLiteral("Ne"));
    EXPECT_EQ(shown(novak, "MapPlatforms").toString(), QStringLiteral("mapa, i-mapa"));
    EXPECT_EQ(shown(mala, "MapPlatforms").toString(), QString());
    // A user who has never logged in gets a text in this column, while one who has gets the number
    // of the time. Code that reads the displayed value must be ready for both.
    EXPECT_EQ(shown(mala, "LastLoginTime").toString(), QStringLiteral("Dosud nepřihlášen"));
    EXPECT_DOUBLE_EQ(shown(novak, "LastLoginTime").toDouble(), 45001.25);
    EXPECT_EQ(shown(novak, "CreationUser").toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(shown(novak, "UpdateUser").toString(), QStringLiteral("novak"));
    EXPECT_EQ(shown(mala, "UpdateUser").toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(shown(novak, "FullName").toString(), QStringLiteral("Ing. Jan Novák, Ph.D."));
    // The names of the columns are compared without regard to case.
    EXPECT_EQ(ds->GetValue(novak.Data(), QStringLiteral("fullname")).toString(),
              QStringLiteral("Ing. Jan Novák, Ph.D."));
    // Other columns show what is stored.
    EXPECT_EQ(shown(novak, "LoginName").toString(), QStringLiteral("novak"));
}

TEST_F(UsersFile, IndividualRightsAreReadOnceAndRefreshedOnRequest)
{
    ASSERT_TRUE(File->RecordWrite(User(100, "a", "Adam", "Bílý")));
    ASSERT_TRUE(File->RecordWrite(User(200, "b", "Bára", "Zelená")));
    ASSERT_TRUE(File->RecordWrite(User(300, "c", "Cyril", "Černý")));
    // Reads in the double records every question about rights, so the test can see not only the
    // counts but also when the file went to ask for them.
    Rights->Counts = {{100, 3}, {200, 5}, {300, 1}};
    IidaDataSourcePtr ds = File->GetDataSource();
    ds->SetActiveIndex(QStringLiteral("UserID"));
    TidaRecordBuffer a(ds), b(ds);
    ASSERT_TRUE(ds->RecordFindF({100u}, a.Data(), false));
    ASSERT_TRUE(ds->RecordFindF({200u}, b.Data(), false));
    auto count = [&](TidaRecordBuffer& R) { return ds->GetValue(R.Data(), QStringLiteral("IndividualRights")).toUInt(); };

    EXPECT_EQ(count(a), 3u);
    EXPECT_EQ(count(a), 3u);
    EXPECT_EQ(count(b), 5u);
    EXPECT_EQ(Rights->Reads, (QList<uint32_t>{100, 200})) << "each count is read once";

    // The stored rights change behind the file's back. Counts already held stay as they are until
    // a refresh is asked for: user 200 still shows 5 further down, although 6 is stored.
    Rights->Counts = {{100, 4}, {200, 6}, {300, 2}};
    File->UpdateIndividualRights(300);
    EXPECT_EQ(Rights->Reads, (QList<uint32_t>{100, 200})) << "an uncached user is not read";
    // The refresh reads at once and does not wait for the next display. Reads grows by 100 here,
    // before the new count is asked for.
    File->UpdateIndividualRights(100);
    EXPECT_EQ(Rights->Reads, (QList<uint32_t>{100, 200, 100}));
    EXPECT_EQ(count(a), 4u);
    EXPECT_EQ(count(b), 5u);
    // Zero stands for every user whose count is held. Users 100 and 200 are read again, and 300 is
    // left out because his count was never displayed.
    File->UpdateIndividualRights(0);
    EXPECT_EQ(Rights->Reads, (QList<uint32_t>{100, 200, 100, 100, 200}));
    EXPECT_EQ(count(b), 6u);
}

// ---------------------------------------------------------------- the server's secrets

TEST_F(UsersFile, NoReadGivesTheStoredPasswordFormOrTheHistory)
{
    const QString form = QStringLiteral("pbkdf2-sha256$120000$S05PV04tU0FMVA==$S00GC40aMl8PNM8BPXm=");
    const QByteArray history("EARLIER-FORMS-OF-NOVAK");
    ASSERT_TRUE(File->RecordWrite(Novak()));
    // Both columns are set in the raw table, because a write through the users' file does not
    // accept them, as the end of this test shows.
    SetStored(100, QStringLiteral("HPassword"), form);
    SetStored(100, QStringLiteral("PasswordHistory"), history);
    // What to look for: the whole form, its last part alone, and the history both plain and in
    // Base64. The last one matters for texts such as XML, where binary content may travel encoded.
    const QList<QByteArray> secrets{form.toUtf8(), form.toLatin1(), QByteArray("S00GC40aMl8PNM8BPXm="), history,
                                    history.toBase64()};
    QStringList seen;
    // Turns a value of any column into bytes to search. A stream is read out, and anything else is
    // taken both as text and as raw bytes.
    auto bytes = [](const QVariant& V) {
        if (V.typeId() == QMetaType::fromType<IStreamPtr>().id())
            return V.value<IStreamPtr>() ? IdaStreamContent(V.value<IStreamPtr>()) : QByteArray();
        return QByteArray(V.toString().toUtf8() + V.toByteArray());
    };
    // Notes the place and lets the test go on, so one run names every way out and not just the
    // first. The list must be empty at the end.
    auto look = [&](const QString& Where, const QByteArray& Bytes) {
        for (const QByteArray& s : secrets)
            if (Bytes.contains(s))
                seen << Where;
    };

    TUserRec r;
    ASSERT_TRUE(File->RecordRead(100, r));
    look(QStringLiteral("RecordRead"), (r.Common.HPassword + QString::fromLatin1(r.PasswordHistory)).toUtf8());
    EXPECT_TRUE(r.Common.HPassword.isEmpty());
    EXPECT_TRUE(r.PasswordHistory.isEmpty());
    ASSERT_TRUE(File->RecordRead(QStringLiteral("novak"), r));
    look(QStringLiteral("RecordRead login"), (r.Common.HPassword + QString::fromLatin1(r.PasswordHistory)).toUtf8());
    TUserRecArray all;
    ASSERT_TRUE(File->RecordsRead(all));
    for (const TUserRec& u : all)
        look(QStringLiteral("RecordsRead"), (u.Common.HPassword + QString::fromLatin1(u.PasswordHistory)).toUtf8());
    QStringList list;
    ASSERT_TRUE(File->GetUsersList(&list));
    look(QStringLiteral("GetUsersList"), list.join(u'\n').toUtf8());

    IidaDataSourcePtr ds = File->GetDataSource();
    IidaDataSourcePtr copy = ds->Duplicate();
    ASSERT_TRUE(copy);
    // The duplicate is examined along with the original. It is an object of its own, so hiding the
    // columns in the first source does not by itself prove anything about the copy.
    for (const IidaDataSourcePtr& source : {ds, copy}) {
        source->SetActiveIndex(QStringLiteral("UserID"));
        TidaRecordBuffer rec(source);
        ASSERT_TRUE(source->RecordFindF({100u}, rec.Data(), true));
        // Goes through all columns by number, not only the two that hold the forms, and reads each
        // in four ways. A value that a calculated column passes on would be noticed too.
        for (int i = 0; i < source->GetFieldCount(); ++i) {
            const QString name = source->GetFields(i).Name;
            look(name + QStringLiteral(" value"), bytes(source->GetValue(rec.Data(), i)));
            look(name + QStringLiteral(" true value"), bytes(source->GetTrueValue(rec.Data(), i)));
            look(name + QStringLiteral(" text"), source->GetValueAsString(rec.Data(), i).toUtf8());
            look(name + QStringLiteral(" xml value"), bytes(source->GetXMLValue(rec.Data(), i)));
        }
        QString xml;
        source->RecordToXML(rec.Data(), true, true)->SaveToXml(xml);
        // Makes sure the export really contains the record. An empty text would contain no secret
        // either and would pass for the wrong reason.
        ASSERT_TRUE(xml.contains(QStringLiteral("novak")));
        look(QStringLiteral("RecordToXML"), xml.toUtf8());
        look(QStringLiteral("RecordToXMLText"), source->RecordToXMLText(rec.Data(), true, true).toUtf8());
        look(QStringLiteral("RecordToStream"), IdaStreamContent(source->RecordToStream(rec.Data(), true)));
        QStringList info;
        source->RecordInfo(rec.Data(), info);
        look(QStringLiteral("RecordInfo"), info.join(u'\n').toUtf8());
    }
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u'|').toStdString();

    // Yet the table answers whether a history is stored, and a write keeps both.
    EXPECT_TRUE(File->PasswordHistoryExists(100));
    TUserRec changed = Novak();
    changed.Common.Description = QStringLiteral("Jinak");
    // Both fields are filled with other values before the write. The stored ones must survive, and
    // only the description may change, so a client cannot set a password form by writing a user.
    changed.Common.HPassword = QStringLiteral("pokus o podvržení");
    changed.PasswordHistory = "podvrh";
    ASSERT_TRUE(File->RecordWrite(changed));
    EXPECT_EQ(Stored(100, QStringLiteral("HPassword")).toString(), form);
    EXPECT_EQ(Stored(100, QStringLiteral("PasswordHistory")).toByteArray(), history);
    EXPECT_EQ(Stored(100, QStringLiteral("Description")).toString(), QStringLiteral("Jinak"));
    // Clearing the history touches that one column: the current password form is still the same
    // afterwards.
    ASSERT_TRUE(File->PasswordHistoryClear(100));
    EXPECT_FALSE(File->PasswordHistoryExists(100));
    EXPECT_TRUE(Stored(100, QStringLiteral("PasswordHistory")).toByteArray().isEmpty());
    EXPECT_EQ(Stored(100, QStringLiteral("HPassword")).toString(), form);
    EXPECT_FALSE(File->PasswordHistoryExists(999));
}

// A written user has an empty form. The reset stores a real form, which the empty password
// satisfies, and sets the demand to change it. No form and the form of an empty password are thus
// two different states, and the logins below depend on it.
TEST_F(UsersFile, ANewUserHasNoPasswordFormUntilTheReset)
{
    ASSERT_TRUE(File->RecordWrite(User(50, "pepa", "Josef", "Dvořák")));
    EXPECT_TRUE(Stored(50, QStringLiteral("HPassword")).toString().isEmpty());
    ASSERT_TRUE(File->PasswordReset(50));
    const QString form = Stored(50, QStringLiteral("HPassword")).toString();
    EXPECT_TRUE(PasswordHashCheck(QString(), form)) << form.toStdString();
    EXPECT_TRUE(Stored(50, QStringLiteral("ChangePassword")).toBool());
    EXPECT_TRUE(File->GetProperties(50).ChangePassword);
    EXPECT_FALSE(File->PasswordReset(999));
}

// ---------------------------------------------------------------- the server's login

TEST_F(UsersFile, AResetAccountLogsInWithTheEmptyPasswordOnlyTogetherWithANewOne)
{
    ASSERT_TRUE(File->RecordWrite(User(50, "pepa", "Josef", "Dvořák")));
    ASSERT_TRUE(File->PasswordReset(50));
    TMsgType type = mtDbg;
    bool change = false;
    uint32_t id = 0;
    // After a reset the empty password is recognised but does not open the account. The answer is
    // a warning with the demand for a new password, and the attempt is not counted as wrong.
    EXPECT_FALSE(Login(QStringLiteral("PEPA"), QString(), QString(), type, change, id));
    EXPECT_EQ(type, mtWrn);
    EXPECT_TRUE(change) << "the empty password gets the change demand";
    EXPECT_EQ(File->GetProperties(50).WrongLoginCount, 0);
    // The same login with a new password succeeds, stores that password and removes the demand.
    // The following attempts show that the empty password no longer works, with or without a new
    // one.
    ASSERT_TRUE(Login(QStringLiteral("PEPA"), QString(), QStringLiteral("Nové heslo 9"), type, change, id));
    EXPECT_EQ(id, 50u);
    EXPECT_FALSE(File->GetProperties(50).ChangePassword);
    // Afterwards only the new password works.
    EXPECT_FALSE(Login(QStringLiteral("PEPA"), QString(), QString(), type, change, id));
    EXPECT_EQ(type, mtErr);
    EXPECT_FALSE(change);
    EXPECT_FALSE(Login(QStringLiteral("PEPA"), QString(), QStringLiteral("Ještě jiné"), type, change, id));
    EXPECT_EQ(File->GetProperties(50).WrongLoginCount, 0) << "an empty password is no try";
    // The login name is in lower case this time and capitals were used above, so its case does not
    // matter. The password is the one set during the login.
    EXPECT_TRUE(Login(QStringLiteral("pepa"), QStringLiteral("Nové heslo 9"), QString(), type, change, id));
    EXPECT_EQ(id, 50u);
}

TEST_F(UsersFile, AnAccountWithoutPasswordLogsInByNoPasswordAtAll)
{
    ASSERT_TRUE(File->RecordWrite(User(50, "pepa", "Josef", "Dvořák")));
    ASSERT_TRUE(File->PasswordReset(50));
    // Removing is not the same as resetting. It leaves no form at all and withdraws the demand to
    // change, which turns off the way in that PasswordReset had opened.
    ASSERT_TRUE(File->PasswordRemove(50));
    EXPECT_TRUE(Stored(50, QStringLiteral("HPassword")).toString().isEmpty());
    EXPECT_FALSE(Stored(50, QStringLiteral("ChangePassword")).toBool());
    TMsgType type = mtDbg;
    bool change = false;
    uint32_t id = 0;
    EXPECT_FALSE(Login(QStringLiteral("pepa"), QString(), QString(), type, change, id));
    EXPECT_FALSE(change) << "no change is offered for an account without a password";
    // The empty form with a new password is what took over reset accounts.
    EXPECT_FALSE(Login(QStringLiteral("pepa"), QString(), QStringLiteral("Převzetí 12345"), type, change, id));
    // Together with the two attempts above this covers every combination of an empty or filled
    // password with an empty or filled new one. After all four the form is still empty, so none of
    // them set a password.
    EXPECT_FALSE(Login(QStringLiteral("pepa"), QStringLiteral("cokoli"), QString(), type, change, id));
    EXPECT_FALSE(Login(QStringLiteral("pepa"), QStringLiteral("cokoli"), QStringLiteral("Převzetí 12345"), type, change, id));
    EXPECT_TRUE(Stored(50, QStringLiteral("HPassword")).toString().isEmpty());
    EXPECT_FALSE(File->PasswordRemove(999));
}

struct RefusedLoginCase
{
    const char* name;
    const char* stored;  // the stored form; empty: the empty password's
    bool changePassword; // the account's change demand
    const char* password;
};
void PrintTo(const RefusedLoginCase& c, std::ostream* os) { *os << c.name; }

class UsersFileRefusedLogin : public UsersFileBase, public testing::WithParamInterface<RefusedLoginCase>
{
};

TEST_P(UsersFileRefusedLogin, IsRefused)
{
    const RefusedLoginCase& c = GetParam();
    ASSERT_TRUE(File->RecordWrite(User(50, "pepa", "Josef", "Dvořák")));
    // A case without a stored form gets a fresh form of a non-empty password here. In the first
    // two cases the account thus has a real password and the login tries the empty one, once
    // without and once with the demand to change.
    SetStored(50, QStringLiteral("HPassword"),
              *c.stored ? QString::fromLatin1(c.stored) : PasswordHashMake(QStringLiteral("tajne")));
    SetStored(50, QStringLiteral("ChangePassword"), c.changePassword);
    TMsgType type = mtDbg;
    bool change = true;
    uint32_t id = 0;
    // A new password is sent in every case. The refusal then also proves that offering one does
    // not help when the old password is wrong or the stored form is not accepted.
    EXPECT_FALSE(Login(QStringLiteral("PEPA"), QString::fromUtf8(c.password), QStringLiteral("Nové"), type, change, id));
    EXPECT_EQ(type, mtErr);
    EXPECT_FALSE(change);
    // The identifier must remain 0 after a refusal, so a caller that looks at it alone cannot take
    // the user as logged in.
    EXPECT_EQ(id, 0u);
}

// The MD5 form is that of "50\tajne", the bare digest an older table held
// (computed outside the program).
INSTANTIATE_TEST_SUITE_P(
    Table, UsersFileRefusedLogin,
    testing::Values(RefusedLoginCase{"empty_password_without_reset", "", false, ""},
                    RefusedLoginCase{"empty_password_with_demand_but_a_real_password", "", true, ""},
                    RefusedLoginCase{"stored_md5_form_right_password", "8b436f3b46bba84e91fb9ab36f1f24ad", false,
                                     "tajne"},
                    RefusedLoginCase{"stored_md5_form_empty_password", "8b436f3b46bba84e91fb9ab36f1f24ad", true, ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(UsersFile, TheAdministratorWithAnEmptyPasswordIsRefusedUncounted)
{
    TMsgType type = mtDbg;
    bool change = false;
    uint32_t id = 0;
    // The administrator has had no reset, so the empty password brings an error and not the
    // warning with a demand. As it is no real attempt, the count of wrong logins stays at 0.
    EXPECT_FALSE(Login(cAdminLoginName, QString(), QString(), type, change, id));
    EXPECT_EQ(type, mtErr);
    EXPECT_EQ(File->GetProperties(AdminId).WrongLoginCount, 0);
}

// ---------------------------------------------------------------- upgrade

struct UpgradeCase
{
    const char* name;
    bool firstLast; // the dialog's choice
};
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class UsersFileUpgrade : public UsersFileBase, public testing::WithParamInterface<UpgradeCase>
{
protected:
    void SetUp() override
    {
        UsersFileBase::SetUp();
        // Both hooks are saved before the installer and the test replace them. TearDown puts them
        // back before the base class closes the file, so later tests start with the hooks they
        // expect.
        FSavedExec = TAplikRes::ExecDialog;
        FSavedQuestion = UsersNameOrderQuestion;
        InstallRestructure2_7Dialog();
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FSavedExec;
        UsersNameOrderQuestion = FSavedQuestion;
        UsersFileBase::TearDown();
    }
    // A version 2.6 table: one name column of 25 characters, the bare MD5
    // password form of 32.
    void CreateOldTable(const QString& Name)
    {
        TidaFields fields;
        // The old layout is derived from today's columns. The first name is left out, the last
        // name becomes the single Name of 25 characters, and the password form shrinks to 32. The
        // note of the old column name is cleared, as it belongs to the upgraded layout.
        for (TidaField f : UsersFields()) {
            if (f.Name == QLatin1String("FirstName"))
                continue;
            if (f.Name == QLatin1String("LastName")) {
                f.Name = QStringLiteral("Name");
                f.OldName.clear();
                f.DataSize = 25;
            }
            if (f.Name == QLatin1String("HPassword"))
                f.DataSize = 32;
            fields.append(f);
        }
        TidaIndices indices;
        // The indices over the first and the last name are left out, since the old table has no
        // columns of those names.
        for (const TidaIndex& i : UsersIndices())
            if (i.Name != QLatin1String("FirstName") && i.Name != QLatin1String("LastName"))
                indices.append(i);
        TidaTableInfo info = UsersTableInfo(Asc().GetAppOwner(), Asc().GetAppName());
        info.Version = TVersion::Make(2, 6);
        ASSERT_TRUE(Ida(0).TableCreate(QStringLiteral("applic"), CfgDb(), Name, QString(), fields, indices, info,
                                       false, QString()))
            << Ida(0).GetLastErrorText().toStdString();
        IidaTablePtr t = Raw(Name);
        ASSERT_TRUE(t);
        // Covers a usual name, one with the last name first, a single word, apostrophes, a hyphen
        // and accented letters. The two longest names have 23 characters and so fit into the 25 of
        // the old column.
        const std::pair<uint32_t, const char*> rows[] = {
            {100, "Jan Novák"},          {200, "Nováková Marie"},          {300, "Cher"},
            {400, "Jan O'Brien"},        {500, "Jaroslav Přemyslovičkov"}, {600, "Patrick O'Donnell-Smith"}};
        for (const auto& [id, name] : rows) {
            TTableRecord r(t);
            r.Set(QStringLiteral("UserID"), id);
            r.Set(QStringLiteral("LoginName"), QStringLiteral("U%1").arg(id));
            r.Set(QStringLiteral("Name"), QString::fromUtf8(name));
            r.Set(QStringLiteral("HPassword"), QStringLiteral("8b436f3b46bba84e91fb9ab36f1f24ad"));
            ASSERT_TRUE(t->RecordAdd(r.Data())) << t->GetLastErrorText().toStdString();
        }
    }

    std::function<int(QDialog&)> FSavedExec;
    std::function<bool()> FSavedQuestion;
};

TEST_P(UsersFileUpgrade, SplitsTheSingleNameAsTheDialogSays)
{
    const bool firstLast = GetParam().firstLast;
    CreateOldTable(QStringLiteral("UsersOld"));
    int asked = 0;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TfrmRestructure2_7*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        // Counts the questions, so the test can tell one dialog for the whole table from one for
        // each user, and notice that the second open shows none.
        ++asked;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Restrukturalizace tabulky uživatelů"));
        EXPECT_TRUE(form->rbFirstLast->isChecked()) << "the first way is checked at the start";
        (firstLast ? form->rbFirstLast : form->rbLastFirst)->setChecked(true);
        form->btnRestructure->click();
        return form->result();
    };
    TIdaError error;
    IUsersFilePtr file = TUsersFile::Open(QStringLiteral("UsersOld"), UsersOpenOptions(), error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(asked, 1);
    // Opening raised the table from 2.6 to 2.8, the current version. It must be stored in the
    // table, because the later open decides by it that nothing is to be done.
    EXPECT_EQ(file->GetTableInfo().Version.ToWord(), TVersion::Make(2, 8).ToWord());
    struct TExpected
    {
        uint32_t id;
        const char* first;
        const char* last;
    };
    // The answer applies to the whole table and is not guessed for each row. User 200 was stored
    // with the last name first, so this choice puts it into the first name. A single word goes to
    // the last name with either answer.
    const TExpected firstLastNames[] = {{100, "Jan", "Novák"},        {200, "Nováková", "Marie"},
                                        {300, "", "Cher"},            {400, "Jan", "O'Brien"},
                                        {500, "Jaroslav", "Přemyslovičkov"}, {600, "Patrick", "O'Donnell-Smith"}};
    const TExpected lastFirstNames[] = {{100, "Novák", "Jan"},        {200, "Marie", "Nováková"},
                                        {300, "", "Cher"},            {400, "O'Brien", "Jan"},
                                        {500, "Přemyslovičkov", "Jaroslav"}, {600, "O'Donnell-Smith", "Patrick"}};
    for (const TExpected& e : firstLast ? firstLastNames : lastFirstNames) {
        const TUserName n = file->GetName(e.id);
        EXPECT_EQ(n.First, QString::fromUtf8(e.first)) << e.id;
        EXPECT_EQ(n.Last, QString::fromUtf8(e.last)) << e.id;
    }
    // The older password forms came along and open nothing.
    TMsgType type = mtDbg;
    bool change = false;
    uint32_t id = 0;
    EXPECT_FALSE(Login(QStringLiteral("U100"), QStringLiteral("tajne"), QString(), type, change, id));
    // The next open finds the table up to date and asks nothing.
    file.reset();
    file = TUsersFile::Open(QStringLiteral("UsersOld"), UsersOpenOptions(), error);
    ASSERT_TRUE(file);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(file->GetName(100).Last, QString::fromUtf8(firstLast ? "Novák" : "Jan"));
}

INSTANTIATE_TEST_SUITE_P(Table, UsersFileUpgrade,
                         testing::Values(UpgradeCase{"first_name_last_name", true},
                                         UpgradeCase{"last_name_first_name", false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(UsersFile, TheBrowsersColumnSetCoversEveryColumn)
{
    const TidaFields& fields = UsersFileFields();
    const TWizardFields& wizards = UsersWizards();
    ASSERT_EQ(fields.size(), 34);
    ASSERT_EQ(int(wizards.size()), 34);
    // The two lists belong together by position, and the browser's columns rely on it. A new
    // column has to be added to both at the same place, and the numbers in this test have to be
    // raised with it.
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(wizards[size_t(i)].Name, fields[i].Name) << i;
    EXPECT_EQ(fields[0].Name, QStringLiteral("ActiveUser"));
    EXPECT_EQ(fields[14].Name, QStringLiteral("IsMember"));
    EXPECT_EQ(fields[15].Name, QStringLiteral("IndividualRights"));
    EXPECT_EQ(fields[33].Name, QStringLiteral("FullName"));
}

struct DialogCase
{
    const char* name;
    bool lastFirst; // the second way is checked
    bool viaButton; // closed by "Restrukturalizovat", else rejected
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class Restructure2_7Dialog : public testing::TestWithParam<DialogCase>
{
protected:
    void TearDown() override { TAplikRes::ExecDialog = FSaved; }
    // Initialised when the fixture is built, before the test installs its own hook, which refers
    // to local variables of the test and must not outlive it.
    std::function<int(QDialog&)> FSaved = TAplikRes::ExecDialog;
};

TEST_P(Restructure2_7Dialog, AnswersTheCheckedWayHoweverTheFormWasClosed)
{
    const DialogCase& c = GetParam();
    bool shown = false;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TfrmRestructure2_7*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        shown = true;
        EXPECT_EQ(form->Label1->text(), QStringLiteral("Vyberte dosavadní způsob zapsání jména v souboru uživatelů"));
        EXPECT_EQ(form->rbFirstLast->text(), QStringLiteral("Křestní Příjmení"));
        EXPECT_EQ(form->rbLastFirst->text(), QStringLiteral("Příjmení Křestní"));
        EXPECT_EQ(form->btnRestructure->text(), QStringLiteral("Restrukturalizovat"));
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Only the second way needs a click. When the case wants the first, nothing is set, so the
        // test also relies on the form opening with the first way checked.
        if (c.lastFirst)
            form->rbLastFirst->setChecked(true);
        if (c.viaButton)
            form->btnRestructure->click();
        else
            form->reject();
        return form->result();
    };
    // Execute returns true for the first way and false for the second, whatever the dialog's
    // result was. Rejecting with the second way checked gives false just as the button does, so
    // false must not be read as a cancelled dialog.
    EXPECT_EQ(TfrmRestructure2_7::Execute(), !c.lastFirst);
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Table, Restructure2_7Dialog,
                         testing::Values(DialogCase{"first_way_by_button", false, true},
                                         DialogCase{"second_way_by_button", true, true},
                                         DialogCase{"first_way_rejected", false, false},
                                         DialogCase{"second_way_rejected", true, false}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace usersfiletest
