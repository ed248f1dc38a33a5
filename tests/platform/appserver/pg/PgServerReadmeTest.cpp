// The server configuration the README gives the administrator for the other
// desktops (its listen_addresses and its pg_hba.conf line), applied as written
// to a cluster of its own: a program reaches the installation's database over
// TCP with a SCRAM password, and nothing else. Tests reach loopback only: the
// README's listening on every interface and its desktops' network become
// 127.0.0.1, the rest of each line stays as the README writes it.
#include "platform/appserver/PgAppLink.h"
#include "support/PgCluster.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pgserverreadme {

// The README's server section.
QString ServerSection()
{
    QFile f(QStringLiteral(KARBO_SOURCE_TREE "/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("\n## Remote server (PostgreSQL)"));
    if (from < 0)
        return {};
    const qsizetype to = text.indexOf(QStringLiteral("\n## "), from + 1);
    return text.mid(from, to < 0 ? -1 : to - from);
}

struct TReadmeConfig
{
    QString Listen;  // the listen_addresses setting, loopback in place of the README's value
    QString HbaLine; // the host line, loopback in place of the README's network
    QString Database;
};

TReadmeConfig ReadmeConfig()
{
    TReadmeConfig c;
    const QString section = ServerSection();
    static const QRegularExpression listen(QStringLiteral(R"(`listen_addresses\s*=\s*'[^']*'`)"));
    if (listen.match(section).hasMatch())
        c.Listen = QStringLiteral("listen_addresses = '127.0.0.1'");
    static const QRegularExpression host(QStringLiteral(R"(^\s+host\s+(\S+)\s+(\S+)\s+(\S+)\s+(scram-sha-256)\s*$)"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = host.match(section);
    if (m.hasMatch()) {
        c.Database = m.captured(1);
        c.HbaLine = QStringLiteral("host %1 %2 127.0.0.1/32 %3").arg(m.captured(1), m.captured(2), m.captured(4));
    }
    return c;
}

TEST(PgServerReadme, ItsConfigurationLetsAProgramReachTheInstallationOverTcpWithItsPassword)
{
    if (qEnvironmentVariableIntValue("KARBO_SKIP_PG") == 1)
        GTEST_SKIP() << "KARBO_SKIP_PG=1";
    const TReadmeConfig readme = ReadmeConfig();
    ASSERT_FALSE(readme.Listen.isEmpty()) << "the README names no listen_addresses";
    ASSERT_FALSE(readme.HbaLine.isEmpty()) << "the README names no host … scram-sha-256 line";
    ASSERT_EQ(readme.Database, QStringLiteral("karbolinex")) << "the line admits the installation's database";
    // A server that admits nothing over TCP but what the README adds: the
    // socket for the test's own psql, the README's lines for the program.
    TPgCluster cluster([&readme](const QString& Data) {
        QFile hba(Data + QStringLiteral("/pg_hba.conf"));
        if (hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            hba.write(QStringLiteral("local all all scram-sha-256\n%1\n").arg(readme.HbaLine).toUtf8());
        QFile conf(Data + QStringLiteral("/postgresql.conf"));
        if (conf.open(QIODevice::Append))
            conf.write(QStringLiteral("\n%1\n").arg(readme.Listen).toUtf8());
    });
    ASSERT_TRUE(cluster.Ok()) << cluster.Error().toStdString();
    cluster.Psql(QStringLiteral("CREATE DATABASE karbolinex"), QStringLiteral("postgres"));
    cluster.Psql(QStringLiteral("CREATE DATABASE jina"), QStringLiteral("postgres"));
    cluster.Psql(QStringLiteral("CREATE ROLE novak LOGIN PASSWORD 'Novak-Heslo-2026'"), QStringLiteral("postgres"));

    TPgConnectInfo as = cluster.Info(QStringLiteral("karbolinex"), true);
    as.User = QStringLiteral("novak");
    as.Password = QStringLiteral("Novak-Heslo-2026");
    ASSERT_EQ(as.Host, QStringLiteral("127.0.0.1"));
    try {
        TPgAppLink link(as);
        const TPgAppRows rows = link.Query(QStringLiteral("SELECT current_user, inet_server_addr()::text"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(0), QStringLiteral("novak"));
        EXPECT_EQ(rows[0].value(1), QStringLiteral("127.0.0.1/32")) << "over TCP, not the socket";
    } catch (const Exception& e) {
        ADD_FAILURE() << "the program's login over TCP: " << e.Message().toStdString();
    }
    // A wrong password, and another database, are refused over TCP.
    const auto refused = [](const TPgConnectInfo& Info) {
        try {
            TPgAppLink link(Info);
            return false;
        } catch (const EPgAppError&) {
            return true;
        }
    };
    TPgConnectInfo wrong = as;
    wrong.Password = QStringLiteral("spatne");
    EXPECT_TRUE(refused(wrong)) << "a wrong password";
    TPgConnectInfo other = as;
    other.Database = QStringLiteral("jina");
    EXPECT_TRUE(refused(other)) << "a database the line does not name";
}

} // namespace pgserverreadme
