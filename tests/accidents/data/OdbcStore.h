#pragma once
// A real outside database for the tests: a SQLite file reached through the
// SQLite ODBC driver (libsqliteodbc) under unixODBC, with a data source of a
// mixed-case name in an odbc.ini and the driver in an odbcinst.ini of the
// process's own temporary folder, both given through the environment
// (ODBCSYSINI, ODBCINI) before unixODBC is first used. A file data source
// names the same file. scripts/setup.sh installs the driver.
//
// The driver stays loaded once unixODBC has loaded it (DontDLClose): a driver
// unloaded after every connection leaves the leak checker of the sanitizer
// build only an unknown module to name for what it keeps.
//
// One set-up per process: the ini files stay, and every test rewrites the
// database file with Reset, so that unixODBC never has to notice a change
// of its ini files.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>
#include <memory>

namespace karbo::test::odbc {

// The data source's name: letter case matters to it here.
inline const QString cDsn = QStringLiteral("ProtokolyPraha");

// The temporary folder the process started with: tests that run the program
// give every test a temporary folder of its own and remove it afterwards,
// and the data sources must outlive them.
inline const QString cStartTemp = [] {
    const QByteArray t = qgetenv("TMPDIR");
    return t.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(t);
}();

struct TOdbcEnv
{
    QTemporaryDir Dir{cStartTemp + QStringLiteral("/karbolinex-odbc-XXXXXX")};
    QString Driver; // empty when the driver is not installed
    QString DbPath;
    QString FileDsn;
};

inline QString FindSqliteOdbcDriver()
{
    QStringList dirs{QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"), QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"),
                     QStringLiteral("/usr/lib/odbc"), QStringLiteral("/usr/lib64"), QStringLiteral("/usr/local/lib")};
    for (const QString& d : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        dirs << QStringLiteral("/usr/lib/") + d + QStringLiteral("/odbc");
    for (const QString& d : dirs) {
        const QString f = d + QStringLiteral("/libsqlite3odbc.so");
        if (QFile::exists(f))
            return f;
    }
    return QString();
}

inline bool WriteText(const QString& Path, const QString& Text)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Text.toUtf8()) == Text.toUtf8().size();
}

inline TOdbcEnv& Env()
{
    // Removed with its files when the process ends.
    static const std::unique_ptr<TOdbcEnv> env = [] {
        auto e = std::make_unique<TOdbcEnv>();
        e->Driver = FindSqliteOdbcDriver();
        e->DbPath = e->Dir.filePath(QStringLiteral("Protokoly.db"));
        e->FileDsn = e->Dir.filePath(QStringLiteral("Protokoly.dsn"));
        WriteText(e->Dir.filePath(QStringLiteral("odbcinst.ini")),
                  QStringLiteral("[KarboSQLite3]\nDescription=SQLite3 for the tests\nDriver=") + e->Driver +
                      QStringLiteral("\nDontDLClose=1\n"));
        WriteText(e->Dir.filePath(QStringLiteral("odbc.ini")), QStringLiteral("[") + cDsn +
                                                                  QStringLiteral("]\nDriver=KarboSQLite3\nDatabase=") +
                                                                  e->DbPath + QStringLiteral("\n"));
        WriteText(e->FileDsn, QStringLiteral("[ODBC]\nDRIVER=KarboSQLite3\nDatabase=") + e->DbPath +
                                  QStringLiteral("\n"));
        setenv("ODBCSYSINI", QFile::encodeName(e->Dir.path()).constData(), 1);
        setenv("ODBCINI", QFile::encodeName(e->Dir.filePath(QStringLiteral("odbc.ini"))).constData(), 1);
        return e;
    }();
    return *env;
}

// Rewrites the database file with the statements; false with Why.
inline bool Reset(const QStringList& Sql, QString& Why)
{
    TOdbcEnv& e = Env();
    if (e.Driver.isEmpty()) {
        Why = QStringLiteral("the SQLite ODBC driver is not installed (bash scripts/setup.sh)");
        return false;
    }
    QFile::remove(e.DbPath);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(e.DbPath).constData(), &db) != SQLITE_OK) {
        Why = QStringLiteral("cannot create ") + e.DbPath;
        sqlite3_close(db);
        return false;
    }
    for (const QString& s : Sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            Why = QString::fromUtf8(err ? err : "?") + QStringLiteral(" in ") + s;
            sqlite3_free(err);
            sqlite3_close(db);
            return false;
        }
    }
    sqlite3_close(db);
    return true;
}

} // namespace karbo::test::odbc
