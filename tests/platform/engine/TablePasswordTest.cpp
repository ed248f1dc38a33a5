// Table passwords as the store file keeps them: the slow salted form, the
// first fast form read once and replaced, and the remembered checks of a
// connection that never outlive a change of the password.
#include "EngineTestSupport.h"
#include "kernel/base/PasswordHash.h"

#include <QCryptographicHash>
#include <sqlite3.h>

namespace tablepasswordtest {

namespace {

class TablePassword : public testing::Test
{
protected:
    void SetUp() override
    {
        Session = std::make_shared<TEngineSession>();
        Db = OpenDb(Dir.path(), omReadWrite, Session);
        ASSERT_TRUE(Db);
        TnxDictionary d;
        d.Fields = {Fld("V", nxtInt32)};
        ASSERT_EQ(Db->TableBuild(false, "Secret", "heslo", d), nxOK);
        ASSERT_EQ(Db->TableBuild(false, "Other", "jiné", d), nxOK);
    }

    QByteArray StoreFile() const { return (Dir.path() + u'/' + EngineStoreFileName).toUtf8(); }

    // The stored password of Table, read from the store file itself.
    QString Stored(const char* Table) const
    {
        return StoreFileText(Dir.path(), "SELECT password FROM \"nx$tables\" WHERE name = ?1", Table);
    }

    // Puts the first form of the password back: "<salt hex>:<SHA-256 hex of
    // salt + password>", as stores written before the slow form hold it.
    void StoreFirstForm(const char* Table, const QString& Password)
    {
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        const QByteArray salted = salt + Password.toUtf8();
        const QByteArray form =
            salt.toHex() + ':' + QCryptographicHash::hash(salted, QCryptographicHash::Sha256).toHex();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().constData(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 2000);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "UPDATE \"nx$tables\" SET password = ?1 WHERE name = ?2", -1, &s, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(s, 1, form.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, Table, -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        sqlite3_close(raw);
        ASSERT_EQ(Stored(Table), QString::fromLatin1(form));
    }

    TnxResult Open(TEngineDatabase& Db, const QString& Table, const QString& Password)
    {
        std::unique_ptr<TEngineCursor> c;
        return Db.CursorOpen(Table, Password, omReadWrite, smShared, 1000, c);
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TEngineSession> Session;
    std::shared_ptr<TEngineDatabase> Db;
};

} // namespace

TEST_F(TablePassword, IsStoredInTheSlowSaltedForm)
{
    const QString stored = Stored("Secret");
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$"))) << stored.toStdString();
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("heslo"), stored));
    EXPECT_FALSE(PasswordHashCheck(QStringLiteral("jiné"), stored));
    EXPECT_NE(Stored("Other"), stored);
    EXPECT_EQ(Open(*Db, "Secret", "heslo"), nxOK);
    EXPECT_EQ(Open(*Db, "Secret", "Heslo"), nxeInvalidPassword);
}

TEST_F(TablePassword, TheFirstFormIsReadOnceAndReplacedByTheSlowOne)
{
    StoreFirstForm("Secret", QStringLiteral("heslo"));
    const QString first = Stored("Secret");
    // A wrong password neither opens the table nor touches its form.
    EXPECT_EQ(Open(*Db, "Secret", "spatne"), nxeInvalidPassword);
    EXPECT_EQ(Open(*Db, "Secret", ""), nxeInvalidPassword);
    EXPECT_EQ(Stored("Secret"), first);
    EXPECT_EQ(Open(*Db, "Secret", "heslo"), nxOK);
    const QString slow = Stored("Secret");
    EXPECT_TRUE(slow.startsWith(QStringLiteral("pbkdf2-sha256$"))) << slow.toStdString();
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("heslo"), slow));
    EXPECT_EQ(Open(*Db, "Secret", "heslo"), nxOK);
    EXPECT_EQ(Open(*Db, "Secret", "spatne"), nxeInvalidPassword);
    EXPECT_EQ(Stored("Secret"), slow) << "replaced once";
    // Another connection reads the new form.
    auto again = OpenDb(Dir.path());
    EXPECT_EQ(Open(*again, "Secret", "heslo"), nxOK);
    EXPECT_EQ(Open(*again, "Secret", "spatne"), nxeInvalidPassword);
}

TEST_F(TablePassword, TheFirstFormOpensBySessionPasswordAndInQueries)
{
    StoreFirstForm("Secret", QStringLiteral("heslo"));
    Session->PasswordAdd(QStringLiteral("jiné"));
    Session->PasswordAdd(QStringLiteral("heslo"));
    EXPECT_EQ(Open(*Db, "Secret", ""), nxOK);
    EXPECT_TRUE(PasswordHashCheck(QStringLiteral("heslo"), Stored("Secret")));
    Session->PasswordRemoveAll();
}

TEST_F(TablePassword, AStoreOpenedForReadingKeepsTheFirstForm)
{
    StoreFirstForm("Secret", QStringLiteral("heslo"));
    Db.reset();
    auto reading = OpenDb(Dir.path(), omReadOnly);
    std::unique_ptr<TEngineCursor> c;
    EXPECT_EQ(reading->CursorOpen("Secret", "heslo", omReadOnly, smShared, 1000, c), nxOK);
    EXPECT_EQ(reading->CursorOpen("Secret", "spatne", omReadOnly, smShared, 1000, c), nxeInvalidPassword);
    EXPECT_FALSE(Stored("Secret").startsWith(QStringLiteral("pbkdf2-")));
}

// A connection remembers what it checked; a changed password, another table
// with another password, or the same password of another table are new checks.
TEST_F(TablePassword, RememberedChecksFollowEveryChangeOfThePassword)
{
    Session->PasswordAdd(QStringLiteral("heslo"));
    EXPECT_EQ(Open(*Db, "Secret", ""), nxOK);
    EXPECT_EQ(Open(*Db, "Other", ""), nxeInvalidPassword);
    EXPECT_EQ(Db->TableChangePassword("Secret", "heslo", "nové"), nxOK);
    EXPECT_EQ(Open(*Db, "Secret", ""), nxeInvalidPassword);
    EXPECT_EQ(Open(*Db, "Secret", "heslo"), nxeInvalidPassword);
    EXPECT_EQ(Open(*Db, "Secret", "nové"), nxOK);
    // Changed by another connection: this one checks the new form.
    auto other = OpenDb(Dir.path());
    EXPECT_EQ(other->TableChangePassword("Secret", "nové", "tajné"), nxOK);
    EXPECT_EQ(Open(*Db, "Secret", "nové"), nxeInvalidPassword);
    EXPECT_EQ(Open(*Db, "Secret", "tajné"), nxOK);
    // The same password on another table.
    EXPECT_EQ(Db->TableChangePassword("Other", "jiné", "heslo"), nxOK);
    EXPECT_EQ(Open(*Db, "Other", ""), nxOK);
    EXPECT_EQ(Open(*Db, "Other", "jiné"), nxOK) << "the session's password opens it";
    Session->PasswordRemoveAll();
    EXPECT_EQ(Open(*Db, "Other", "jiné"), nxeInvalidPassword);
    EXPECT_EQ(Db->TableChangePassword("Other", "heslo", ""), nxOK);
    EXPECT_EQ(Stored("Other"), QString());
    EXPECT_EQ(Open(*Db, "Other", ""), nxOK);
    EXPECT_EQ(Open(*Db, "Secret", ""), nxeInvalidPassword);
}

} // namespace tablepasswordtest
