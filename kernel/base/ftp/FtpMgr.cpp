#include "kernel/base/ftp/FtpMgr.h"
#include "kernel/base/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>
#include <functional>
#include <mutex>

namespace {

// A name that goes into a command line must not carry a line end of its own.
bool SafeInCommand(const QString& Text)
{
    return !Text.contains(QLatin1Char('\r')) && !Text.contains(QLatin1Char('\n'));
}

QString EncodePath(const QString& Path)
{
    QStringList parts = Path.split(QLatin1Char('/'));
    for (QString& p : parts)
        p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    return parts.join(QLatin1Char('/'));
}

// A directory path relative to the login directory ("" is the login
// directory, a leading "/" the server's root) after going to Dir.
QString JoinDir(const QString& Current, const QString& Dir)
{
    QString path = Dir.startsWith(QLatin1Char('/')) ? Dir : Current + QLatin1Char('/') + Dir;
    const bool absolute = path.startsWith(QLatin1Char('/')) && (Dir.startsWith(QLatin1Char('/')) ||
                                                                Current.startsWith(QLatin1Char('/')));
    QStringList out;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty() && out.last() != QLatin1String(".."))
                out.removeLast();
            else if (!absolute)
                out << part;
            continue;
        }
        out << part;
    }
    return (absolute ? QStringLiteral("/") : QString()) + out.join(QLatin1Char('/'));
}

const QStringList cMonths = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                             QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                             QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                             QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};

} // namespace

struct tFTPMgr::TImpl
{
    CURL* H = nullptr;
    int ReplyCode = 0;
    QString ReplyText;
    // The lines of the reply being read, and its code while it runs over
    // several lines.
    QStringList Lines;
    QByteArray MultiCode;
    QString EntryPath;

    TImpl()
    {
        static std::once_flag curlReady;
        std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        H = curl_easy_init();
    }
    ~TImpl() { Close(); }
    void Close()
    {
        if (H)
            curl_easy_cleanup(H);
        H = nullptr;
    }
    void Reopen()
    {
        Close();
        H = curl_easy_init();
    }

    // The server's reply lines reach here one by one; the last complete
    // reply is kept whole.
    void ReplyLine(const QByteArray& Raw)
    {
        QByteArray line = Raw;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const bool coded = line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
                           std::isdigit(uchar(line[2]));
        if (MultiCode.isEmpty()) {
            if (!coded)
                return;
            if (line.size() > 3 && line[3] == '-') {
                MultiCode = line.left(3);
                Lines = {QString::fromUtf8(line.mid(4))};
                return;
            }
            Finish(line.left(3).toInt(), {QString::fromUtf8(line.mid(4))});
            return;
        }
        if (line.startsWith(QByteArray(MultiCode + ' '))) {
            Lines << QString::fromUtf8(line.mid(4));
            Finish(MultiCode.toInt(), Lines);
            MultiCode.clear();
            return;
        }
        Lines << QString::fromUtf8(line);
    }
    void Finish(int Code, const QStringList& Text)
    {
        ReplyCode = Code;
        ReplyText = Text.join(QLatin1Char('\n')).trimmed();
        Lines.clear();
    }
    static size_t Header(char* Buffer, size_t Size, size_t Count, void* User)
    {
        static_cast<TImpl*>(User)->ReplyLine(QByteArray(Buffer, qsizetype(Size * Count)));
        return Size * Count;
    }
};

namespace {

struct TCurlList
{
    curl_slist* List = nullptr;
    ~TCurlList() { curl_slist_free_all(List); }
    void Add(const QString& Line) { List = curl_slist_append(List, Line.toUtf8().constData()); }
};

size_t WriteToBytes(char* Buffer, size_t Size, size_t Count, void* User)
{
    static_cast<QByteArray*>(User)->append(Buffer, qsizetype(Size * Count));
    return Size * Count;
}

size_t WriteToFile(char* Buffer, size_t Size, size_t Count, void* User)
{
    auto* file = static_cast<QSaveFile*>(User);
    const qint64 n = file->write(Buffer, qint64(Size * Count));
    return n < 0 ? 0 : size_t(n);
}

size_t ReadFromFile(char* Buffer, size_t Size, size_t Count, void* User)
{
    auto* file = static_cast<QFile*>(User);
    const qint64 n = file->read(Buffer, qint64(Size * Count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

} // namespace

tFTPMgr::tFTPMgr() : F(std::make_unique<TImpl>()) {}

tFTPMgr::~tFTPMgr() = default;

int tFTPMgr::LastReplyCode()
{
    return F->ReplyCode;
}

QString tFTPMgr::LastReplyText()
{
    return F->ReplyText;
}

void tFTPMgr::SetParam(const tFtpParam& Param)
{
    const TIdFtpProxyType kind = FParam.ProxyType;
    FParam = Param;
    if (Param.ProxyHost.isEmpty()) {
        FParam.ProxyPort = 0;
        FParam.ProxyType = kind;
    }
}

void tFTPMgr::GetParam(tFtpParam& Param)
{
    Param.Host = FParam.Host;
    Param.User = FParam.User;
    Param.Password = FParam.Password;
    Param.PassivMode = FParam.PassivMode;
    Param.Port = FParam.Port;
    Param.RequireTls = FParam.RequireTls;
    Param.ProxyHost = FParam.ProxyHost;
    Param.ProxyPort = FParam.ProxyHost.isEmpty() ? 0 : FParam.ProxyPort;
}

namespace {

// The host part of a URL: an IPv6 address in brackets.
QString UrlHost(const QString& Host)
{
    return Host.contains(QLatin1Char(':')) && !Host.startsWith(QLatin1Char('[')) ? QLatin1Char('[') + Host +
                                                                                       QLatin1Char(']')
                                                                                 : Host;
}

} // namespace

// Runs one request on the manager's handle: the URL of Path (relative to
// the login directory), the connection settings, then what Setup adds.
static bool RunRequest(tFTPMgr::TImpl& F, const tFtpParam& P, int TimeOut, const QString& Path,
                       const std::function<void(CURL*)>& Setup)
{
    if (!F.H)
        F.Reopen();
    if (!F.H)
        return false;
    CURL* h = F.H;
    curl_easy_reset(h);
    QString host = P.Host;
    int port = P.Port > 0 ? P.Port : 21;
    QString user = P.User;
    const bool proxied = !P.ProxyHost.isEmpty();
    if (proxied) {
        switch (P.ProxyType) {
        case fpcmHttpProxyWithFtp:
            curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
            curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
            break;
        case fpcmSocks5:
            curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_SOCKS5_HOSTNAME));
            break;
        case fpcmUserSite:
        case fpcmUserPass:
            // The gateway is the server; it takes the real server in the login.
            user = P.User + QLatin1Char('@') + P.Host + (P.Port > 0 ? QStringLiteral(":%1").arg(P.Port) : QString());
            host = P.ProxyHost;
            port = P.ProxyPort > 0 ? P.ProxyPort : 21;
            break;
        default:
            return false;
        }
        if (P.ProxyType == fpcmHttpProxyWithFtp || P.ProxyType == fpcmSocks5) {
            curl_easy_setopt(h, CURLOPT_PROXY, P.ProxyHost.toUtf8().constData());
            curl_easy_setopt(h, CURLOPT_PROXYPORT, long(P.ProxyPort));
        } else {
            curl_easy_setopt(h, CURLOPT_PROXY, "");
        }
    } else {
        // No proxy of the environment either.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }
    const QString url = QStringLiteral("ftp://%1:%2/").arg(UrlHost(host)).arg(port) + EncodePath(Path);
    curl_easy_setopt(h, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, user.toUtf8().constData());
    {
        QByteArray password = P.Password.toUtf8();
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        password.fill('\0');
    }
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(P.RequireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!P.PassivMode)
        curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    const long ms = TimeOut > 0 ? TimeOut : 30000;
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (ms + 999) / 1000));
    // A transfer that stalls for the time-out is broken off.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, (ms + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &tFTPMgr::TImpl::Header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &F);
    F.MultiCode.clear();
    F.Lines.clear();
    if (Setup)
        Setup(h);
    const CURLcode rc = curl_easy_perform(h);
    // The password is not kept in the handle past the request.
    curl_easy_setopt(h, CURLOPT_PASSWORD, "");
    if (rc != CURLE_OK && F.ReplyText.isEmpty())
        F.ReplyText = QString::fromUtf8(curl_easy_strerror(rc));
    return rc == CURLE_OK;
}

bool tFTPMgr::Connect(int TimeOut)
{
    if (FConnected)
        return true;
    FTimeOut = TimeOut;
    F->ReplyCode = 0;
    F->ReplyText.clear();
    FDir.clear();
    const bool ok = RunRequest(*F, FParam, FTimeOut, QString(), [](CURL* h) { curl_easy_setopt(h, CURLOPT_NOBODY, 1L); });
    if (!ok) {
        // A half-made connection is not kept.
        F->Reopen();
        return false;
    }
    char* entry = nullptr;
    F->EntryPath.clear();
    if (curl_easy_getinfo(F->H, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
        F->EntryPath = QString::fromUtf8(entry);
    FConnected = true;
    return true;
}

void tFTPMgr::Disconnect()
{
    if (!FConnected)
        return;
    FConnected = false;
    FDir.clear();
    // Closing the handle ends the session with QUIT.
    F->Reopen();
}

namespace {

QString DirUrlPath(const QString& Dir)
{
    if (Dir.isEmpty())
        return QString();
    return (Dir.startsWith(QLatin1Char('/')) ? QStringLiteral("%2F") + EncodePath(Dir.mid(1))
                                             : EncodePath(Dir)) +
           QLatin1Char('/');
}

} // namespace

bool tFTPMgr::Put(const QString& FileName)
{
    if (!FConnected)
        return false;
    const QString name = QFileInfo(FileName).fileName();
    QFile file(FileName);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // The URL is given already encoded: the directory part encodes itself.
    const QString path = QUrl::fromPercentEncoding(DirUrlPath(FDir).toLatin1()) + name;
    return RunRequest(*F, FParam, FTimeOut, path, [&file](CURL* h) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &ReadFromFile);
        curl_easy_setopt(h, CURLOPT_READDATA, &file);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    });
}

bool tFTPMgr::Get(const QString& FileName, const QString& Destination)
{
    if (!FConnected)
        return false;
    // The name is a file of the current directory: nothing that climbs out
    // of the destination.
    if (FileName.isEmpty() || FileName.contains(QLatin1Char('/')) || FileName.contains(QLatin1Char('\\')) ||
        FileName.contains(QStringLiteral("..")) || !SafeInCommand(FileName))
        return false;
    QString dest = Destination;
    if (!dest.endsWith(QLatin1Char('/')))
        dest += QLatin1Char('/');
    QSaveFile file(dest + FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString path = QUrl::fromPercentEncoding(DirUrlPath(FDir).toLatin1()) + FileName;
    const bool ok = RunRequest(*F, FParam, FTimeOut, path, [&file](CURL* h) {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &file);
    });
    if (!ok) {
        // A broken transfer leaves the older file as it was.
        file.cancelWriting();
        return false;
    }
    return CommitWritten(file);
}

namespace {

QByteArray ListBody(tFTPMgr::TImpl& F, const tFtpParam& P, int TimeOut, const QString& Dir,
                    const QString& Command, bool& Ok)
{
    QByteArray body;
    Ok = RunRequest(F, P, TimeOut, QUrl::fromPercentEncoding(DirUrlPath(Dir).toLatin1()), [&](CURL* h) {
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteToBytes);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
        if (!Command.isEmpty())
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, Command.toUtf8().constData());
    });
    return body;
}

QStringList BodyLines(const QByteArray& Body)
{
    QStringList out;
    for (const QByteArray& raw : Body.split('\n')) {
        QByteArray line = raw;
        while (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            out << QString::fromUtf8(line);
    }
    return out;
}

} // namespace

bool tFTPMgr::Exists(const QString& FileName)
{
    if (!FConnected || FileName.isEmpty() || !SafeInCommand(FileName))
        return false;
    bool ok = false;
    const QByteArray body = ListBody(*F, FParam, FTimeOut, FDir, QStringLiteral("LIST ") + FileName, ok);
    return ok && !BodyLines(body).isEmpty();
}

namespace {

// Commands sent one after another after the login, on paths from the server's
// root where the login directory is known.
bool RunCommands(tFTPMgr::TImpl& F, const tFtpParam& P, int TimeOut, const QStringList& Commands)
{
    for (const QString& c : Commands)
        if (!SafeInCommand(c))
            return false;
    TCurlList list;
    for (const QString& c : Commands)
        list.Add(c);
    return RunRequest(F, P, TimeOut, QString(), [&list](CURL* h) {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(h, CURLOPT_QUOTE, list.List);
    });
}

} // namespace

// The path of Name in the current directory as a command names it.
static QString CommandPath(const QString& Entry, const QString& Dir, const QString& Name)
{
    if (Name.startsWith(QLatin1Char('/')))
        return Name;
    const QString dir = JoinDir(Dir, QString());
    QString base;
    if (dir.startsWith(QLatin1Char('/')))
        base = dir;
    else if (!Entry.isEmpty())
        base = Entry + (Entry.endsWith(QLatin1Char('/')) || dir.isEmpty() ? QString() : QStringLiteral("/")) + dir;
    else
        base = dir;
    if (base.isEmpty())
        return Name;
    return base + (base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + Name;
}

bool tFTPMgr::Delete(const QString& FileName)
{
    if (!FConnected || FileName.isEmpty())
        return false;
    return RunCommands(*F, FParam, FTimeOut, {QStringLiteral("DELE ") + CommandPath(F->EntryPath, FDir, FileName)});
}

bool tFTPMgr::Touch(const QString& FileName)
{
    if (!FConnected || FileName.isEmpty() || FileName.contains(QLatin1Char('/')))
        return false;
    const QString path = QUrl::fromPercentEncoding(DirUrlPath(FDir).toLatin1()) + FileName;
    return RunRequest(*F, FParam, FTimeOut, path, [](CURL* h) {
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, +[](char*, size_t, size_t, void*) -> size_t { return 0; });
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(0));
    });
}

bool tFTPMgr::ChangeDir(const QString& aDir)
{
    if (!FConnected || aDir.isEmpty() || !SafeInCommand(aDir))
        return false;
    const QString dir = JoinDir(FDir, aDir);
    // The server is asked to go there: a missing directory is refused.
    const bool ok = RunRequest(*F, FParam, FTimeOut, QUrl::fromPercentEncoding(DirUrlPath(dir).toLatin1()),
                               [](CURL* h) { curl_easy_setopt(h, CURLOPT_NOBODY, 1L); });
    if (ok)
        FDir = dir;
    return ok;
}

bool tFTPMgr::MakeDir(const QString& aDir)
{
    if (!FConnected || aDir.isEmpty())
        return false;
    return RunCommands(*F, FParam, FTimeOut, {QStringLiteral("MKD ") + CommandPath(F->EntryPath, FDir, aDir)});
}

bool tFTPMgr::Rename(const QString& ASourceFile, const QString& ADestFile)
{
    if (!FConnected || ASourceFile.isEmpty() || ADestFile.isEmpty())
        return false;
    const QString source = CommandPath(F->EntryPath, FDir, ASourceFile);
    const QString dest = CommandPath(F->EntryPath, FDir, ADestFile);
    if (!Exists(ADestFile))
        return RunCommands(*F, FParam, FTimeOut, {QStringLiteral("RNFR ") + source, QStringLiteral("RNTO ") + dest});
    // The old file is put aside first, so that a failed rename can bring it
    // back instead of losing it.
    QString aside;
    for (int i = 0; i < 100; ++i) {
        const QString name = ADestFile + QStringLiteral(".old~%1").arg(i);
        if (!Exists(name)) {
            aside = CommandPath(F->EntryPath, FDir, name);
            break;
        }
    }
    if (aside.isEmpty())
        return false;
    if (!RunCommands(*F, FParam, FTimeOut, {QStringLiteral("RNFR ") + dest, QStringLiteral("RNTO ") + aside}))
        return false;
    if (!RunCommands(*F, FParam, FTimeOut, {QStringLiteral("RNFR ") + source, QStringLiteral("RNTO ") + dest})) {
        const int code = F->ReplyCode;
        const QString text = F->ReplyText;
        RunCommands(*F, FParam, FTimeOut, {QStringLiteral("RNFR ") + aside, QStringLiteral("RNTO ") + dest});
        // The reply that made the rename fail is the one the caller reads.
        F->ReplyCode = code;
        F->ReplyText = text;
        return false;
    }
    RunCommands(*F, FParam, FTimeOut, {QStringLiteral("DELE ") + aside});
    return true;
}

bool tFTPMgr::ReadList(QStringList& aLst, bool aDetails)
{
    aLst.clear();
    if (!FConnected)
        return false;
    bool ok = false;
    const QByteArray body =
        ListBody(*F, FParam, FTimeOut, FDir, aDetails ? QString() : QStringLiteral("NLST"), ok);
    if (!ok)
        return false;
    aLst = BodyLines(body);
    return true;
}

bool tFTPMgr::ReadList(tFtpDirs& aLst)
{
    aLst.clear();
    QStringList lines;
    if (!ReadList(lines, true))
        return false;
    const QDate today = DateTimeToQDate(Now());
    for (const QString& line : lines) {
        tFtpDir e;
        if (ParseListLine(line, e, today))
            aLst << e;
    }
    return true;
}

bool tFTPMgr::TestConnect(const tFtpParam& Param, int TimeOut)
{
    tFTPMgr mgr;
    mgr.SetParam(Param);
    const bool ok = mgr.Connect(TimeOut);
    mgr.Disconnect();
    return ok;
}

bool tFTPMgr::ParseListLine(const QString& Line, tFtpDir& Entry, const QDate& Today)
{
    // DOS: "03-10-26  12:00PM       <DIR>          name" or a size.
    static const QRegularExpression dos(
        QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{2,4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+(.+)$"));
    // Unix: permissions, links, owner, group, size, month, day, year or time, name.
    static const QRegularExpression unix_(QStringLiteral(
        "^([\\-dlbcps][\\-rwxsStT]{9}[+@.]?)\\s+\\d+\\s+\\S+\\s+(?:\\S+\\s+)?(\\d+)\\s+([A-Za-z]{3})\\s+(\\d{1,2})"
        "\\s+(\\d{4}|\\d{1,2}:\\d{2})\\s(.+)$"));
    if (const QRegularExpressionMatch m = dos.match(Line); m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 70 ? 2000 : 1900;
        int hour = m.captured(4).toInt();
        const QString ampm = m.captured(6).toUpper();
        if (ampm == QLatin1String("PM") && hour < 12)
            hour += 12;
        if (ampm == QLatin1String("AM") && hour == 12)
            hour = 0;
        const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
        if (!date.isValid())
            return false;
        Entry.FileName = m.captured(8);
        Entry.Size = m.captured(7) == QLatin1String("<DIR>") ? 0 : m.captured(7).toLongLong();
        Entry.Date = QDateToDateTime(date) + (hour * 60 + m.captured(5).toInt()) / double(MinsPerDay);
        return true;
    }
    if (const QRegularExpressionMatch m = unix_.match(Line); m.hasMatch()) {
        const int month = int(cMonths.indexOf(m.captured(3).toLower())) + 1;
        if (month == 0)
            return false;
        const int day = m.captured(4).toInt();
        const QString yearOrTime = m.captured(5);
        double time = 0;
        int year = 0;
        if (yearOrTime.contains(QLatin1Char(':'))) {
            // The listing leaves out the year of the last months: the latest
            // such day that is not in the future.
            year = Today.year();
            if (QDate(year, month, day).isValid() && QDate(year, month, day) > Today.addDays(1))
                --year;
            time = (yearOrTime.section(u':', 0, 0).toInt() * 60 + yearOrTime.section(u':', 1, 1).toInt()) /
                   double(MinsPerDay);
        } else {
            year = yearOrTime.toInt();
        }
        const QDate date(year, month, day);
        if (!date.isValid())
            return false;
        QString name = m.captured(6);
        // A link lists its target after " -> ".
        if (m.captured(1).startsWith(QLatin1Char('l')) && name.contains(QStringLiteral(" -> ")))
            name = name.section(QStringLiteral(" -> "), 0, 0);
        Entry.FileName = name;
        Entry.Size = m.captured(2).toLongLong();
        Entry.Date = QDateToDateTime(date) + time;
        return true;
    }
    return false;
}
