#pragma once
// TImportRZVController: the import of the data that the police accident
// department publishes for the road administration, as ZIP archives in the
// directory "nehody" of its FTP server: accident descriptions into the
// descriptions table of the active graphic file ("_PopRzv"), and collision
// places as point objects of level 11 with their records ("_NehRzv"),
// localised to the street network, the district, the cadastral area and the
// reduced (Qxu) network. The import dialog (TImportNehodyRZVDlg) finds the
// archives and their dates; a run downloads the archives of each kind that
// is newer than its last import (or that the user asks for again), imports
// them one by one and renames each imported archive on the server with a
// leading "_".
//
// An archive comes from outside: it is unpacked into a fresh folder of its
// own under the program's temporary folder (RzvPackage.h refuses unsafe
// entries), opened there as the database "IMPNEH" of the session "local"
// and removed with everything unpacked when the archive is done. One
// archive is one transaction of the active file's database: the emptying of
// the kind's destination (once per run and kind), the descriptions or the
// collision places with their objects. A row that the table refuses is a
// line of the progress log and the import goes on; a failure of the store
// rolls the archive back and it counts as not imported; an interruption
// keeps the rows before it and ends the run.
//
// The provider's host and account are deployment values of the
// installation (ReadRzvFtpAccount), never part of the program's code; the
// password never reaches a log or a message. Main thread only.
#include "kernel/base/ftp/FtpMgr.h"
#include "kernel/exchange/import/ImportController.h"
#include "kernel/ida/IdaTypes.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>

class IProgress;
using IProgressPtr = std::shared_ptr<IProgress>;

// The account on the provider's server, from the program's settings of the
// installation: group "RzvFtp", keys "Host", "Port" (21 when absent), "User"
// and "Password" (enciphered with the stored-value cipher).
struct TRzvFtpAccount
{
    QString Host;
    int Port = 0;
    QString User;
    QString Password;
};
TRzvFtpAccount ReadRzvFtpAccount();
void WriteRzvFtpAccount(const TRzvFtpAccount& Account);

class IImportRZVController : public virtual IImportController
{
public:
    virtual uint32_t GetTimeOut() const = 0;
    virtual void SetTimeOut(uint32_t Value) = 0;
    virtual bool GetPasiv() const = 0;
    virtual void SetPasiv(bool Value) = 0;
    virtual bool GetProxy() const = 0;
    virtual void SetProxy(bool Value) = 0;
    virtual QString GetProxyServer() const = 0;
    virtual void SetProxyServer(const QString& Value) = 0;
    virtual uint32_t GetProxyPort() const = 0;
    virtual void SetProxyPort(uint32_t Value) = 0;
    virtual TDateTime GetLastActAcc() const = 0;
    virtual void SetLastActAcc(TDateTime Value) = 0;
    virtual TDateTime GetLastActCol() const = 0;
    virtual void SetLastActCol(TDateTime Value) = 0;
    virtual TDateTime GetDAcc() const = 0;
    virtual void SetDAcc(TDateTime Value) = 0;
    virtual TDateTime GetDCol() const = 0;
    virtual void SetDCol(TDateTime Value) = 0;
    virtual void SetAccInt(const QStringList& Value) = 0;
    virtual void SetColInt(const QStringList& Value) = 0;
};
using IImportRZVControllerPtr = std::shared_ptr<IImportRZVController>;

class TImportRZVController : public TImportController, public virtual IImportRZVController
{
public:
    static const QString ClassName; // "TImportRZVController"
    // The server's directory and the archives' prefixes.
    static const QString FtpDir;        // "nehody"
    static const QString PrefixAcc;     // "NEHODY2010_QVM"
    static const QString PrefixAccOld;  // "NEHODY_QVM"
    static const QString PrefixCol;     // "STRET2010_QVM"
    static const QString PrefixColOld;  // "STRET"
    // The older engine's session set up when none exists.
    static const QString FFSessionName; // "FFSession"
    static const QString ImportDbName;  // "IMPNEH"
    static const QString LocalSession;  // "local"
    static constexpr uint16_t ColLevel = 11;
    static constexpr int TestTimeOut = 5000;

    static const QString MsgNoNewData;       // "Na internetu se nenachází novější data."
    static const QString MsgAccNotNewer;     // "Data <b>darad</b> na internetu nejsou novější.<br>Chcete přesto provést aktualizaci ?"
    static const QString MsgColNotNewer;     // "Data <b>míst střetu</b> na internetu nejsou novější.<br>Chcete přesto provést aktualizaci ?"
    static const QString MsgConnect;         // "Chyba spojení s FTP serverem !"
    static const QString MsgDownload;        // "Chyba stažení dat !"
    static const QString MsgDownloadFile;    // "Chyba stažení dat (%s) !"
    static const QString MsgFFSession;       // "Chyba inicializace FF session !"
    static const QString MsgImportDb;        // "Chyba vytvoření inmportní databáze !<br>("
    static const QString MsgOpenImportTable; // "Chyba otevření importní tabulky ( %s ) !"
    static const QString MsgOpenColTable;    // "Chyba otevření informační tabulky MS ( %s ) !"
    static const QString MsgOpenGrf;         // "Chyba otevření gr. souboru ( %s ) !"
    static const QString MsgOpenGrfFF;       // "Chyba otevření gr. souboru FF ( %s ) !"
    static const QString MsgClearGrf;        // "Chyba při vyprazdňování grafických dat !"
    static const QString MsgRecordMS;        // "chyba zápisu záznamu MS ("
    static const QString MsgObject;          // "chyba zápisu gr.objektu ("
    static const QString MsgPlacesWithoutObject; // places of kind 0 skipped, with their count
    static const QString MsgUnpack;          // "Archiv %s nelze rozbalit: %s"
    static const QString MsgStoreFailed;     // "Zápis do databáze se nezdařil, archiv %s nebyl importován.<br>%s"
    static const QString MsgNoIdNeh;         // "Popis na pozici %d nemá číslo nehody a byl přeskočen."

    // The services of a download; tests give their own.
    static std::function<IFTPMgrPtr()> MakeFtp;
    static std::function<IProgressPtr()> MakeProgress;

    explicit TImportRZVController(TLayerType aLayerType = ltGrf);
    ~TImportRZVController() override;

    uint32_t GetTimeOut() const override { return FTimeOut; }
    void SetTimeOut(uint32_t Value) override { FTimeOut = Value; }
    bool GetPasiv() const override { return FPasiv; }
    void SetPasiv(bool Value) override { FPasiv = Value; }
    bool GetProxy() const override { return FProxy; }
    void SetProxy(bool Value) override { FProxy = Value; }
    QString GetProxyServer() const override { return FProxyServer; }
    void SetProxyServer(const QString& Value) override { FProxyServer = Value; }
    uint32_t GetProxyPort() const override { return FProxyPort; }
    void SetProxyPort(uint32_t Value) override { FProxyPort = Value; }
    TDateTime GetLastActAcc() const override { return FLastActAcc; }
    void SetLastActAcc(TDateTime Value) override { FLastActAcc = Value; }
    TDateTime GetLastActCol() const override { return FLastActCol; }
    void SetLastActCol(TDateTime Value) override { FLastActCol = Value; }
    TDateTime GetDAcc() const override { return DAcc; }
    void SetDAcc(TDateTime Value) override { DAcc = Value; }
    TDateTime GetDCol() const override { return DCol; }
    void SetDCol(TDateTime Value) override { DCol = Value; }
    void SetAccInt(const QStringList& Value) override { FAccInt = Value; }
    void SetColInt(const QStringList& Value) override { FColInt = Value; }

    // "TimeOut", "Pasiv", "Proxy", "ProxyServer", "ProxyPort",
    // "ClearDestFile", "LastActAcc" and "LastActCol"; not the base's keys.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // Downloads and imports the archives of one kind; false when one of
    // them failed.
    bool DownloadAndImport(const QStringList& Names, bool IsCol);
    // The account, the proxy (an HTTP tunnel when used) and the mode.
    void FillFtpParam(tFtpParam& Param) const;
    // The same from the values given (the dialog's controls).
    static void FillFtpParam(tFtpParam& Param, bool Proxy, const QString& ProxyServer, int ProxyPort, bool Passive);
    static TidaSessionType FileSessionType(const QString& Name);
    static TidaSessionType ListSessionType(const QStringList& Names);
    // Makes sure that a session of the older engine exists when a list
    // holds an archive of the older form (an empty list needs none).
    bool InitFFSession();
    // Unpacks and imports one archive downloaded into the temporary folder;
    // true when at least one row was written and kept.
    bool Actual_Internal(const QString& FileName, bool IsCol);

    // Whether a remote name may be downloaded: a bare name.
    static bool SafeRemoteName(const QString& Name);

    const QStringList& AccInt() const { return FAccInt; }
    const QStringList& ColInt() const { return FColInt; }
    bool Interrupted() const { return FInter; }
    bool Cleared() const { return FCleared; }
    void SetCleared(bool Value) { FCleared = Value; }
    QString FFSesName() const { return FFFSesName; }
    // The progress service of the running download (tests drive one archive
    // through Actual_Internal with a service of their own).
    void SetProgress(const IProgressPtr& Progress) { FProg = Progress; }

protected:
    void PerformProcessing_Internal() override;

private:
    struct TArchiveRun;
    bool CreateImportDatabase(TArchiveRun& R, TidaSessionType SessionType);
    bool ImportDescriptions(TArchiveRun& R);
    bool ImportCollisionPlaces(TArchiveRun& R);
    void LokalizaceQxu(TArchiveRun& R, const std::shared_ptr<class IGrfObject>& Obj, int32_t& Red1, int32_t& Red2);
    // The progress steps, also without a service.
    void StepStart(const QString& Text, bool CanBreak, int Count = -1);
    void StepIncrement();
    bool StepInterrupted() const;
    void Log(const QString& Text);

    uint32_t FTimeOut = 5000;
    bool FPasiv = true;
    bool FProxy = false;
    QString FProxyServer;
    uint32_t FProxyPort = 0;
    TDateTime FLastActAcc = 0;
    TDateTime FLastActCol = 0;
    TDateTime DAcc = 0;
    TDateTime DCol = 0;
    bool FActAcc = false;
    bool FActCol = false;
    IFTPMgrPtr FTP;
    IProgressPtr FProg;
    QStringList FAccInt;
    QStringList FColInt;
    QString FFFSesName;
    bool FInter = false;
    bool FCleared = false;
    // The rows of the archive being imported that failed to be written.
    TImportFailures FFailures;
    int32_t FQxu1 = 0;
    int32_t FQxu2 = 0;
};
