#pragma once
// What the imports into a reference file share, whatever the format read:
// the source file's name, the destination reference file (its table name,
// password and whether it is emptied first) with their stored settings, and
// the frame of the run: the destination opened (perhaps created) in a
// transaction of its database, the run finished and that transaction
// committed only when its writes lasted, the count and result reported, and
// the file offered to the reference layer's table at the end. Each format's
// controller plugs its reader and its own settings into this frame.
// Main thread only.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/exchange/import/ImportFileSettings.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/reference/RefImportDest.h"

#include <QString>
#include <memory>

class IMapCfgStorage;
class TImportRun;

class IImportToRefController : public IImportFileSettings
{
public:
    // The run; what it did is reported to the user at its end.
    virtual void Import() = 0;
    // The settings in Section + "\Controller" of Cfg; never a password.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    // The destination opened, or created; null with Error when it cannot be.
    virtual void DestFile(TIdaError& Error, IGrfFilePtr& File) = 0;
    virtual QString DestSessionName() = 0;
    virtual QString DestDatabaseName() = 0;
};

// The state and the steps of the run every format's import shares.
class TImportToRefRun
{
public:
    // The messages of a failed write, read and emptying of the destination.
    static inline const QString MsgWriteFailed = QStringLiteral(
    "<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
    static inline const QString MsgReadFailed = QStringLiteral(
    "<B>Objekt se nepodařilo přečíst!</B><BR>Objekt: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
    static inline const QString MsgNotCleared =
        QStringLiteral("<B>Záznamy se nepodařilo odstranit!</B><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");

    // Objects written by the last run (none when it was rolled back).
    int DestCount() const { return FDestCount; }
    TReadResult LastResult() const { return FLastResult; }

protected:
    TImportToRefRun() = default;
    ~TImportToRefRun();

    // The source file's name and the destination's settings, each at its
    // place among the format's own keys (the order they are stored in).
    void LoadSourceSettings(const IMapCfgStorage& Cfg, const QString& Section);
    void SaveSourceSettings(IMapCfgStorage& Cfg, const QString& Section) const;
    void LoadDestSettings(const IMapCfgStorage& Cfg, const QString& Section);
    void SaveDestSettings(IMapCfgStorage& Cfg, const QString& Section) const;

    // Opens (perhaps creates) the destination inside a new transaction of
    // its database; false with Error when it cannot be opened.
    bool OpenDest(TIdaError& Error);
    // Ends Run with Result: its writes and the files it made last unless
    // Result is lrError.
    void FinishRun(TImportRun& Run, TReadResult Result);
    // Closes the destination; what the run made and did not commit goes.
    void ReleaseDest();
    // The message of a run whose writes lasted, with Extra at its end; false
    // (nothing said) for a failed run.
    bool ReportKept(const QString& Extra = QString()) const;
    // Offers the destination to the reference layer's table.
    void AttachDest() const;

    QString FSourceFileName;
    QString FDestTableName;
    QString FDestPassword;
    bool FClearDestFile = false;
    // The transaction the run's destination files are opened (perhaps made) in.
    std::unique_ptr<TWriteTransaction> FDestMaking;
    IGrfFilePtr FDestFile;
    int FDestCount = 0;
    TReadResult FLastResult = lrOK;
};

// The shared settings of the interface TIntf (derived from
// IImportToRefController) kept in TImportToRefRun.
template <class TIntf>
class TImportToRefController : public TIntf, public TImportToRefRun
{
public:
    QString GetSourceFileName() const override { return FSourceFileName; }
    void SetSourceFileName(const QString& Value) override { FSourceFileName = Value; }
    QString GetDestTableName() const override { return FDestTableName; }
    void SetDestTableName(const QString& Value) override { FDestTableName = Value; }
    QString GetDestPassword() const override { return FDestPassword; }
    void SetDestPassword(const QString& Value) override { FDestPassword = Value; }
    bool GetClearDestFile() const override { return FClearDestFile; }
    void SetClearDestFile(bool Value) override { FClearDestFile = Value; }
    void DestFile(TIdaError& Error, IGrfFilePtr& File) override
    {
        File = RefImportDestFile(FDestTableName, FDestPassword, Error);
    }
    QString DestSessionName() override { return RefImportDestSessionName(); }
    QString DestDatabaseName() override { return RefImportDestDatabaseName(); }
};
