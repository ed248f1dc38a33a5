#pragma once
// A test's store reached from outside the program: one SQL statement run
// straight on the store file of a database folder (a trigger that makes a
// write fail, for one), and a second process of this test program that
// works on the store and is killed half way through.
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>

#include <csignal>
#include <sqlite3.h>
#include <sys/types.h>
#include <utility>

// Runs Statement on the store file of the database in Folder through the
// SQLite C API: the program's own layer runs no DDL of this kind.
inline ::testing::AssertionResult StoreSql(const QString& Folder, const QString& Statement)
{
    sqlite3* db = nullptr;
    const QByteArray path = (Folder + QLatin1Char('/') + EngineStoreFileName).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return ::testing::AssertionFailure() << "the store " << path.constData() << " does not open";
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, Statement.toUtf8().constData(), nullptr, nullptr, &error);
    const QString text = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        return ::testing::AssertionFailure() << Statement.toStdString() << ": " << text.toStdString();
    return ::testing::AssertionSuccess();
}

// Runs the disabled test Filter of this program in a second process, with
// the variables Env added to its environment; the test says "half" on its
// standard output half way through its work and waits there. The process is
// then killed with SIGKILL. Fails when it never says "half" (each output
// awaited at most WaitMs: ten minutes, as the sanitizers' build on a busy
// machine reaches half of a run alone takes in seconds only after minutes)
// or does not die of the signal.
inline ::testing::AssertionResult KillHalfWay(const QString& Filter, const QList<std::pair<const char*, QString>>& Env,
                                              int WaitMs = 600000)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : Env)
        env.insert(QString::fromLatin1(name), value);
    // A sharded run of the test must not shard the child's single case away.
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + Filter});
    if (!child.waitForStarted())
        return ::testing::AssertionFailure() << "the second process did not start";
    QByteArray out;
    // The guard only ends a child that never reached half way.
    while (!out.contains("half\n") && child.state() == QProcess::Running)
        if (child.waitForReadyRead(WaitMs))
            out += child.readAllStandardOutput();
        else
            break;
    if (!out.contains("half\n"))
        return ::testing::AssertionFailure() << "never half way: " << out.toStdString()
                                             << child.readAllStandardError().toStdString();
    if (::kill(pid_t(child.processId()), SIGKILL) != 0)
        return ::testing::AssertionFailure() << "the second process could not be killed";
    child.waitForFinished();
    if (child.exitStatus() != QProcess::CrashExit)
        return ::testing::AssertionFailure() << "the second process was not killed";
    return ::testing::AssertionSuccess();
}
