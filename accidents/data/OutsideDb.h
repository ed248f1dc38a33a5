#pragma once
// Outside SQL databases (the police protocol database, the databases the
// connection dialogs test) reached through Qt SQL's ODBC driver over
// unixODBC. A connection is kept as a string of the old provider form (see
// ConnectionRec.h); OdbcConnectionString turns the prepared string of one of
// the four samples into an ODBC connection string, and TOutsideDb opens it.
//
// The password of a connection is a secret: no error text that leaves this
// unit carries it or the connection string, and the log line of a failed
// connection neither. Main thread only (Qt SQL connections belong to the
// thread that made them).
#include <QList>
#include <QString>
#include <QStringList>

// The ODBC form of a prepared connection string: "Data Source=X" of the
// MSDASQL sample gives "DSN=X", "FILE NAME=X" gives "FILEDSN=X", the SQLOLEDB
// sample the FreeTDS driver with server, user and password, the Access
// sample the MDB Tools driver with its "DBQ". False with a message for any
// other form; the message never repeats the string.
bool OdbcConnectionString(const QString& Prepared, QString& Odbc, QString& Error);

class TOutsideDb
{
public:
    TOutsideDb();
    ~TOutsideDb();
    TOutsideDb(const TOutsideDb&) = delete;
    TOutsideDb& operator=(const TOutsideDb&) = delete;

    // Opens the prepared string; Secrets (the password as typed) are cut out
    // of every error text. False with LastError and one warning in the log.
    bool Open(const QString& Prepared, const QStringList& Secrets);
    void Close();
    bool IsOpen() const;
    // The driver's text of the last failure, without the secrets.
    QString LastError() const { return FError; }

    // The database's tables without its system tables, sorted without
    // regard to case; empty on a failure.
    QStringList Tables();
    // The whole table: its column names and every row as texts (a null as
    // an empty text, a date as "yyyy-mm-dd hh:nn:ss"). The name is quoted
    // as an identifier, never spliced into SQL as it is. False with
    // LastError. The statement passes the driver manager in the process's
    // character set: under the C locale a table name beyond ASCII does not
    // reach the driver intact (the values read are not affected).
    bool ReadTable(const QString& Table, QStringList& Fields, QList<QStringList>& Rows);

private:
    void Fail(const QString& Text);
    QString FName;
    QStringList FSecrets;
    QString FError;
};
