#pragma once
// The base of the imports into a graphic file that a paged wizard
// (TfrmImport) fills: the source file's name, the destination graphic file
// by database, table and password (opened, or created, when first asked
// for, asking for its password when it has one), whether the destination is
// emptied first, and the settings kept in the user's configuration between
// runs. A concrete import supplies PerformProcessing_Internal and writes
// through RunOnDestFile, the bracket that keeps a failed import from
// changing the destination (ImportRun.h).
//
// The password the user types is kept in memory only: it never reaches the
// configuration, the log or a message. Main thread only: the destination
// belongs to the thread that opened it.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/exchange/import/ImportFileSettings.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/grffiles/GrfFile.h"

#include <QString>
#include <functional>
#include <memory>

class IImportController : public virtual IImportFileSettings
{
public:
    virtual QString GetDestDatabaseName() const = 0;
    virtual void SetDestDatabaseName(const QString& Value) = 0;
    virtual TLayerType GetLayerType() const = 0;
    // The open destination, opened (or created) on demand; null while the
    // database or the table name is empty. Raises EMsg when it cannot be
    // opened or its password prompt is cancelled.
    virtual IGrfFilePtr GetDestFile() = 0;
    // Runs the import; the destination is released afterwards however the
    // run ends. Exceptions of the run pass out (EAbort for a cancelled one).
    virtual void PerformProcessing(TProgressMode aProgressType) = 0;
    // The settings in the section Section + "\Controller" of Cfg.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
};
using IImportControllerPtr = std::shared_ptr<IImportController>;

class TImportController : public virtual IImportController
{
public:
    // The prompt for the destination's password.
    static const QString PasswordCaption; // "Zadejte přístupové heslo"
    static const QString PasswordRow;     // "Heslo"
    static constexpr int PasswordWidth = 120;
    // Shown before every prompt after a wrong password.
    static const QString MsgWrongPassword; // "Chybné přístupové heslo!<BR>Zadejte prosím heslo znovu."
    // What the open error names.
    static const QString DestFileSubject; // "cílový grafický soubor"

    // DestDatabaseName starts as the database that the application server
    // names for the layer kind (empty without a server client).
    explicit TImportController(TLayerType aLayerType);
    ~TImportController() override;

    QString GetSourceFileName() const override { return FSourceFileName; }
    void SetSourceFileName(const QString& Value) override { FSourceFileName = Value; }
    QString GetDestDatabaseName() const override { return FDestDatabaseName; }
    void SetDestDatabaseName(const QString& Value) override { FDestDatabaseName = Value; }
    QString GetDestTableName() const override { return FDestTableName; }
    void SetDestTableName(const QString& Value) override { FDestTableName = Value; }
    QString GetDestPassword() const override { return FDestPassword; }
    void SetDestPassword(const QString& Value) override { FDestPassword = Value; }
    bool GetClearDestFile() const override { return FClearDestFile; }
    void SetClearDestFile(bool Value) override { FClearDestFile = Value; }
    TLayerType GetLayerType() const override { return FLayerType; }
    IGrfFilePtr GetDestFile() override;
    void PerformProcessing(TProgressMode aProgressType) override;
    // Descendants with more settings call these and add their keys to the
    // same section.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    TProgressMode ProgressType() const { return FProgressType; }
    // Whether the last run ended normally: no exception, and every bracket
    // of it read its source whole (not interrupted, not unreadable).
    bool Completed() const { return FCompleted; }

protected:
    // The import itself.
    virtual void PerformProcessing_Internal() = 0;

    // Runs Work in the bracket of an import over the destination (opened
    // here; EMsg when it cannot be), emptied first when ClearDestFile is
    // set, and finishes the bracket by Work's answer (ImportRun.h).
    TReadResult RunOnDestFile(const std::function<TReadResult(const IGrfFilePtr& Dest)>& Work);
    // How RunOnDestFile empties the destination: every graphic object
    // deleted (TImportRun::ClearGrfFile); an import that replaces the
    // definitions too overrides it.
    virtual void ClearDest(const IGrfFilePtr& Dest);

    IGrfFilePtr FDestFile;
    TLayerType FLayerType;
    TProgressMode FProgressType = pmNone;
    QString FSourceFileName;
    QString FDestDatabaseName;
    QString FDestTableName;
    QString FDestPassword;
    bool FClearDestFile = true;
    bool FCompleted = false;
};
using TImportControllerPtr = std::shared_ptr<TImportController>;

// What a dialog names as its controller's class: a creator of a new
// controller for a layer kind.
using TImportControllerClass = std::function<TImportControllerPtr(TLayerType aLayerType)>;
template <class T>
TImportControllerClass ImportControllerClassOf()
{
    return [](TLayerType aLayerType) -> TImportControllerPtr { return std::make_shared<T>(aLayerType); };
}
