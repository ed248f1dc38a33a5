#pragma once
// One connection to an FTP server behind Boolean operations that never
// raise: connect with a time-out, send and fetch files, test, delete, create
// and rename files, change and make directories, and list a directory. The
// protocol is libcurl's; one handle per manager keeps the connection open
// between the operations.
//
// The login is sent over explicit TLS whenever the server offers it (or only
// so, with RequireTls), the server's certificate verified; the password goes
// to libcurl as a credential, never into a URL or a log.
#include "kernel/base/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The proxy kinds an FTP client may go through. A tunnel through an HTTP
// proxy, a SOCKS 5 proxy and the gateways that take "user@host" as the login
// are served; the other kinds are kept as settings but do not connect.
enum TIdFtpProxyType {
    fpcmNone,
    fpcmUserSite,
    fpcmSite,
    fpcmOpen,
    fpcmUserPass,
    fpcmTransparent,
    fpcmUserHostFireWallID,
    fpcmNovellBorder,
    fpcmHttpProxyWithFtp,
    fpcmCustomProxy,
    fpcmSocks5,
};

struct tFtpParam
{
    QString Host;
    QString User;
    QString Password;
    int ProxyPort = 0;
    QString ProxyHost;
    TIdFtpProxyType ProxyType = fpcmNone;
    bool PassivMode = true;
    // The server's port (21 when 0).
    int Port = 0;
    // Refuse a server that does not offer TLS instead of logging in plain.
    bool RequireTls = false;
};

struct tFtpDir
{
    QString FileName;
    int64_t Size = 0;
    TDateTime Date = 0;
};
using tFtpDirs = QList<tFtpDir>;

class IFTPMgr
{
public:
    virtual ~IFTPMgr() = default;
    virtual int LastReplyCode() = 0;
    virtual QString LastReplyText() = 0;
    virtual void SetParam(const tFtpParam& Param) = 0;
    virtual void GetParam(tFtpParam& Param) = 0;
    virtual bool Connect(int TimeOut) = 0;
    virtual void Disconnect() = 0;
    virtual bool Put(const QString& FileName) = 0;
    virtual bool Get(const QString& FileName, const QString& Destination) = 0;
    virtual bool Exists(const QString& FileName) = 0;
    virtual bool Delete(const QString& FileName) = 0;
    virtual bool Touch(const QString& FileName) = 0;
    virtual bool ChangeDir(const QString& aDir) = 0;
    virtual bool MakeDir(const QString& aDir) = 0;
    virtual bool Rename(const QString& ASourceFile, const QString& ADestFile) = 0;
    // The listing of the current folder; false (and the list empty) when the
    // server refused it or the transfer failed: no listing is not an empty
    // folder.
    virtual bool ReadList(QStringList& aLst, bool aDetails) = 0;
    virtual bool ReadList(tFtpDirs& aLst) = 0;
};
using IFTPMgrPtr = std::shared_ptr<IFTPMgr>;

class tFTPMgr : public IFTPMgr
{
public:
    tFTPMgr();
    ~tFTPMgr() override;
    tFTPMgr(const tFTPMgr&) = delete;
    tFTPMgr& operator=(const tFTPMgr&) = delete;

    int LastReplyCode() override;
    QString LastReplyText() override;
    void SetParam(const tFtpParam& Param) override;
    void GetParam(tFtpParam& Param) override;
    bool Connect(int TimeOut) override;
    void Disconnect() override;
    bool Put(const QString& FileName) override;
    bool Get(const QString& FileName, const QString& Destination) override;
    bool Exists(const QString& FileName) override;
    bool Delete(const QString& FileName) override;
    bool Touch(const QString& FileName) override;
    bool ChangeDir(const QString& aDir) override;
    bool MakeDir(const QString& aDir) override;
    bool Rename(const QString& ASourceFile, const QString& ADestFile) override;
    bool ReadList(QStringList& aLst, bool aDetails) override;
    bool ReadList(tFtpDirs& aLst) override;

    bool Connected() const { return FConnected; }
    // The current remote directory, relative to the login directory ("" is
    // the login directory itself).
    QString CurrentDir() const { return FDir; }

    static bool TestConnect(const tFtpParam& Param, int TimeOut);

    // One line of a detailed listing, Unix "ls -l" or DOS style; false when
    // the line is neither (a "total" line, a blank one). A Unix date without
    // a year is the latest such date not more than a day after Today.
    static bool ParseListLine(const QString& Line, tFtpDir& Entry, const QDate& Today);

    // The connection's handle and the server's last reply.
    struct TImpl;

private:
    std::unique_ptr<TImpl> F;
    tFtpParam FParam;
    bool FConnected = false;
    int FTimeOut = 30000;
    QString FDir;
};
