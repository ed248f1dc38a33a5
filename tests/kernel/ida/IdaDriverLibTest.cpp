/*
 * Checks how a session manager gets a session from a driver library named in the session's
 * configuration. Each test adds an entry called "remote", opens it and looks at the session or at
 * the manager's last error. The parameterised cases cover a matching library, a wrong version, a
 * missing library and a refused connection. The other tests follow a refusal's code and text up to
 * the manager and show that a registered class is asked before the library.
 */
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaSession.h"

#include <QDir>
#include <gtest/gtest.h>

namespace idadriverlibtest {

namespace {

QString driver(const char* name) { return QDir(QStringLiteral(IDA_TEST_DRIVER_DIR)).filePath(QString::fromLatin1(name)); }

TidaSessionConfig config(const QString& dll, const QString& host = QStringLiteral("server"))
{
    TidaSessionConfig c;
    c.Name = QStringLiteral("remote");
    c.DBType = stKite;
    c.ConnType = ctTCP;
    c.Host = host;
    c.Port = 8403;
    c.User = QStringLiteral("karel");
    c.Params = QStringLiteral("x=1");
    c.DriverDll = dll;
    return c;
}

struct LibCase
{
    const char* lib;
    const char* host;
    // The error expected of the open; idaNone marks the cases where a session must come back.
    TidaErrorNumber error;
};

void PrintTo(const LibCase& c, std::ostream* os) { *os << c.lib << '_' << c.host; }

class IdaDriverLibrary : public testing::TestWithParam<LibCase>
{
};

TEST_P(IdaDriverLibrary, LoadsByNameAndChecksTheVersion)
{
    TidaManager mgr;
    ASSERT_TRUE(mgr.SessionAdd(config(driver(GetParam().lib), QString::fromLatin1(GetParam().host))));
    IidaSessionPtr s = mgr.SessionOpen(QStringLiteral("remote"));
    EXPECT_EQ(mgr.GetLastError().Number, GetParam().error) << mgr.GetLastErrorText().toStdString();
    if (GetParam().error != idaNone) {
        EXPECT_FALSE(s);
        // A failed creation leaves the entry for the next try.
        EXPECT_TRUE(mgr.SessionExists(QStringLiteral("remote")));
        // The checks below dereference the session, which is null in the failing cases.
        return;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetName(), QStringLiteral("remote"));
    EXPECT_EQ(s->GetConnectionType(), ctTCP);
    QStringList echo;
    s->DatabaseList(echo);
    // The test driver gives back what it was created with as its list of databases, so this shows
    // that host, port, user and parameters all reached it.
    EXPECT_EQ(echo, QStringList({"server", "8403", "karel", "x=1"}));
    EXPECT_EQ(mgr.SessionOpen(QStringLiteral("REMOTE")), s); // opened once
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, IdaDriverLibrary,
    testing::Values(LibCase{"ida_testdrv0208", "server", idaNone},
                    // The Windows name of a library stands for the shared library of its base name.
                    LibCase{"ida_testdrv0208.dll", "server", idaNone},
                    LibCase{"ida_testdrv0207", "server", idaModuleNotCompatible},
                    LibCase{"ida_testdrv0308", "server", idaModuleNotCompatible},
                    LibCase{"ida_testdrvnone", "server", idaSessNotImplemented},
                    LibCase{"ida_nothere", "server", idaSessNotImplemented},
                    LibCase{"ida_testdrv0208", "refuse", idaConnNotEstablished}));

TEST(IdaDriverLibraryErrors, TheRefusalKeepsTheDriversCodeAndText)
{
    TidaManager mgr;
    ASSERT_TRUE(mgr.SessionAdd(config(driver("ida_testdrv0208"), QStringLiteral("refuse"))));
    EXPECT_FALSE(mgr.SessionOpen(QStringLiteral("remote")));
    EXPECT_EQ(mgr.GetLastError().DbResult, 10061);
    EXPECT_EQ(mgr.GetLastErrorText(), QStringLiteral("spojení se serverem se nepodařilo navázat (10061: refuse)"));
}

TEST(IdaDriverLibraryErrors, RegisteredClassWinsOverTheLibrary)
{
    // The creator only throws, so its error number tells that it ran and the library did not.
    TidaSession::Register(stKite, [](IidaManager*, const QString& Name, TidaConnectionType, const QString&, uint16_t,
                                     const QString&, const QString&, const QString&, const QString&) -> IidaSessionPtr {
        throw EidaException(idaConnInvalidUserPass, 0, Name);
    });
    TidaManager mgr;
    ASSERT_TRUE(mgr.SessionAdd(config(driver("ida_testdrv0208"))));
    EXPECT_FALSE(mgr.SessionOpen(QStringLiteral("remote")));
    EXPECT_EQ(mgr.GetLastError().Number, idaConnInvalidUserPass);
    // The registration belongs to the class and not to this manager, so it is taken back here. The
    // entry survived the failed open, and the same name now opens through the library.
    TidaSession::Unregister(stKite);
    EXPECT_TRUE(mgr.SessionOpen(QStringLiteral("remote")));
}

} // namespace

} // namespace idadriverlibtest
