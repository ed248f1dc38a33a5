#pragma once
// The gate of SQL that a user wrote (the query wizard, the stored queries):
// it runs only as exactly one statement that the store itself reports as
// read-only, and with the table passwords this login holds; a protected
// table it names without a password held is asked for once, and the answer
// is kept for the login only (TidaKeptPasswords), never stored.
#include "kernel/ida/IdaIntf.h"

#include <QString>
#include <QStringList>

// Why Query may not run in Db, empty when it may: it must begin with SELECT
// or WITH and be one statement that only reads. The store prepares it
// without running it. Locked receives its protected tables that Passwords
// (comma text) do not open.
QString UserSqlRefusal(IidaDatabase& Db, const QString& Query, const QString& Passwords, QStringList& Locked);

// The one-line password prompt of a protected table: "Tabulka <Table>",
// "Heslo", masked and required. False when cancelled.
bool AskTablePassword(const QString& Table, QString& Password);

// Passwords receives the passwords this login holds; for each table of Locked
// the user is asked (again after a password that does not open it) until it
// opens, and the answer is kept for the login under Database. False when the
// user cancelled or the store refused the statement meanwhile (Error).
bool UserSqlUnlock(IidaDatabase& Db, const QString& Database, const QString& Query, QStringList Locked,
                   QString& Passwords, QString& Error);
