#pragma once
// A database manager with one engine session, a data folder in a temporary
// folder and the environment's administrator password under the test's
// control.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "platform/appserver/AppServerData.h"
#include "support/TestSupport.h"
#include "support/EngineSession.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace appsrvtest {

// Sets or clears the administrator password of the environment for one test.
class TAdminPasswordEnv
{
public:
    explicit TAdminPasswordEnv(const char* Value)
    {
        if (Value)
            qputenv(cAdminPasswordEnv, Value);
        else
            qunsetenv(cAdminPasswordEnv);
    }
    ~TAdminPasswordEnv() { qunsetenv(cAdminPasswordEnv); }
};

// Name and content hash of every file under Path.
inline QMap<QString, QByteArray> FolderState(const QString& Path)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(Path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            m.insert(f, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return m;
}

// True when some file under Path holds Text as UTF-8, windows-1250 or UTF-16.
inline bool FolderHolds(const QString& Path, const QString& Text)
{
    const QByteArray u8 = Text.toUtf8();
    const QByteArray u16(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    QDirIterator it(Path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray all = file.readAll();
        if (all.contains(u8) || all.contains(u16))
            return true;
    }
    return false;
}

class ProvisionFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Mgr = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Mgr, QStringLiteral("srv")));
    }
    QString DataPath(const QString& Name = QStringLiteral("data")) const { return Dir.file(Name); }
    bool Provision(const QString& Path, QString& Error)
    {
        return AppServerProvision(*Mgr, QStringLiteral("srv"), Path,
                                  [this](const QString& Login, const QString& Pwd) { Notified << Login + '=' + Pwd; },
                                  Error);
    }
    IidaTablePtr Table(const QString& Name)
    {
        return Mgr->TableOpen(QStringLiteral("srv"), cAppServerCfgDb, Name, QString());
    }
    // The value of Field in the record of Table whose Key field equals Value.
    QVariant Lookup(const QString& TableName, const QString& Index, const QVariantList& Key, const QString& Field)
    {
        IidaTablePtr t = Table(TableName);
        if (!t)
            return {};
        t->SetActiveIndex(Index);
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        QVariant v;
        if (t->RecordFindF(Key, rec.data(), false))
            v = t->GetValue(rec.data(), Field);
        t->RecordNull(rec.data());
        return v;
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Mgr;
    QStringList Notified;
};

} // namespace appsrvtest
