#include "AppServerFixture.h"

#include "platform/appserver/AppServer.h"
#include "platform/engine/Engine.h"

namespace appserverstarttest {

using namespace appsrvtest;

// A store of the server's values that cannot be written stops the start with
// the reason the store gave, not only the fact.
TEST(AppServerStart, AnUnwritableValueStoreNamesItsCause)
{
    TAdminPasswordEnv env("abc-123");
    karbo::test::TempDir dir;
    const QString data = dir.file(QStringLiteral("data"));
    // The table of the values is there, under a password the server does
    // not know.
    {
        std::shared_ptr<TEngineDatabase> db;
        ASSERT_EQ(TEngineDatabase::Open(std::make_shared<TEngineSession>(), akPath, data + QStringLiteral("/app"),
                                        omReadWrite, 2000, db, nxfCreateFolder),
                  nxOK);
        TnxDictionary d;
        TnxFieldDesc f;
        f.Name = QStringLiteral("Name");
        f.Type = nxtWideString;
        f.Units = 20;
        d.Fields = {f};
        ASSERT_EQ(db->TableBuild(false, QStringLiteral("KeyValues"), QStringLiteral("cizí heslo"), d), nxOK);
    }
    QString error;
    EXPECT_FALSE(TAppServer::Start(data, {}, error));
    const QString head = QStringLiteral("Úložiště hodnot serveru nelze zapsat: ");
    ASSERT_TRUE(error.startsWith(head)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("10015"))) << error.toStdString();
}

} // namespace appserverstarttest
