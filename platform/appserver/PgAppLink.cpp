/*
 * Wraps one libpq connection: the constructor logs in and fixes the session settings, Query and
 * Exec run statements, and the destructor closes it. A failed statement goes through RaiseFrom,
 * which turns libpq's result or connection error into an EPgAppError.
 */
#include "platform/appserver/PgAppLink.h"

#include <libpq-fe.h>
#include <vector>

namespace {

// The result's own fields come first; without them the text is the connection's. State 08006 is
// set only when the server gave none and the connection is down.
[[noreturn]] void RaiseFrom(PGconn* Conn, const PGresult* Result)
{
    QByteArray state = Result ? QByteArray(PQresultErrorField(Result, PG_DIAG_SQLSTATE)) : QByteArray();
    QString msg = Result ? QString::fromUtf8(PQresultErrorField(Result, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (msg.isEmpty())
        msg = QString::fromUtf8(PQerrorMessage(Conn)).trimmed();
    if (state.isEmpty() && PQstatus(Conn) != CONNECTION_OK)
        state = "08006";
    throw EPgAppError(msg, state);
}

// Frees the result also when RaiseFrom throws or a row conversion fails.
struct TResult
{
    PGresult* R;
    ~TResult() { PQclear(R); }
};

} // namespace

TPgAppLink::TPgAppLink(const TPgConnectInfo& Info)
{
    auto params = PgConnectParams(Info, true);
    // Without a password of its own the login is libpq's password file's
    // (the installation's credential, never one of this program).
    if (Info.Password.isEmpty())
        params.removeIf([](const auto& p) { return p.first == "passfile"; });
    FConn = PgConnectParamsOpen(params);
    if (!FConn || PQstatus(FConn) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the connection's message text.
        const QString msg = FConn ? QString::fromUtf8(PQerrorMessage(FConn)).trimmed() : QStringLiteral("bez paměti");
        PQfinish(FConn);
        FConn = nullptr;
        QByteArray state;
        const QString why = PgConnectFailure(Info, msg, state);
        throw EPgAppError(why, state);
    }
    // libpq would otherwise print server notices to stderr.
    PQsetNoticeReceiver(FConn, [](void*, const PGresult*) {}, nullptr);
    Exec(QStringLiteral("SET client_encoding = 'UTF8'; SET extra_float_digits = 3"));
}

TPgAppLink::~TPgAppLink()
{
    PQfinish(FConn);
}

TPgAppRows TPgAppLink::Query(const QString& Sql, const QStringList& Params)
{
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(Params.size()));
    std::vector<const char*> values;
    for (const QString& p : Params) {
        bytes.push_back(p.toUtf8());
        // These are bare pointers into bytes, which must outlive the PQexecParams call. An empty
        // but non-null text goes as '' and not as NULL.
        values.push_back(p.isNull() ? nullptr : bytes.back().constData());
    }
    TResult r{PQexecParams(FConn, Sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                           nullptr, 0)};
    const ExecStatusType st = r.R ? PQresultStatus(r.R) : PGRES_FATAL_ERROR;
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        RaiseFrom(FConn, r.R);
    TPgAppRows rows;
    for (int i = 0; i < PQntuples(r.R); ++i) {
        QStringList row;
        // SQL NULL comes back as a null QString, an empty text as an empty non-null one.
        for (int j = 0; j < PQnfields(r.R); ++j)
            row << (PQgetisnull(r.R, i, j) ? QString() : QString::fromUtf8(PQgetvalue(r.R, i, j)));
        rows << row;
    }
    return rows;
}

void TPgAppLink::Exec(const QString& Sql)
{
    // PQexec accepts several statements separated by semicolons, which PQexecParams does not; the
    // status checked is that of the last one run.
    TResult r{PQexec(FConn, Sql.toUtf8().constData())};
    const ExecStatusType st = r.R ? PQresultStatus(r.R) : PGRES_FATAL_ERROR;
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        RaiseFrom(FConn, r.R);
}

QString TPgAppLink::Verifier(const QString& Role, const QString& Password)
{
    // With the algorithm named, libpq computes this without asking the server.
    char* v = PQencryptPasswordConn(FConn, Password.toUtf8().constData(), Role.toUtf8().constData(), "scram-sha-256");
    if (!v)
        RaiseFrom(FConn, nullptr);
    const QString out = QString::fromLatin1(v);
    PQfreemem(v);
    return out;
}

bool TPgAppLink::Alive() const
{
    // Reads libpq's last known status without probing, so a cut connection shows only after a
    // statement has failed on it.
    return FConn && PQstatus(FConn) == CONNECTION_OK;
}

int TPgAppLink::BackendPid() const
{
    return FConn ? PQbackendPID(FConn) : 0;
}
