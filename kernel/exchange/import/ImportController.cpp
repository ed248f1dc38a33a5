#include "kernel/exchange/import/ImportController.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaTypes.h"

const QString TImportController::PasswordCaption = QStringLiteral("Zadejte přístupové heslo");
const QString TImportController::PasswordRow = QStringLiteral("Heslo");
const QString TImportController::MsgWrongPassword =
    QStringLiteral("Chybné přístupové heslo!<BR>Zadejte prosím heslo znovu.");
const QString TImportController::DestFileSubject = QStringLiteral("cílový grafický soubor");

namespace {

const QString keySourceFileName = QStringLiteral("SourceFileName");
const QString keyDestTableName = QStringLiteral("DestTableName");
const QString keyClearDestFile = QStringLiteral("ClearDestFile");

const QString msgOpenFailed = QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                             "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");

IAscPtr asc()
{
    return Map ? Map->GetAsc() : nullptr;
}

// Releases the destination when the run ends, however it ends.
class TReleaseDest
{
public:
    explicit TReleaseDest(IGrfFilePtr& Dest) : FDest(Dest) {}
    ~TReleaseDest() { FDest.reset(); }
    TReleaseDest(const TReleaseDest&) = delete;
    TReleaseDest& operator=(const TReleaseDest&) = delete;

private:
    IGrfFilePtr& FDest;
};

} // namespace

TImportController::TImportController(TLayerType aLayerType) : FLayerType(aLayerType)
{
    if (const IAscPtr a = asc())
        FDestDatabaseName = a->GetDbProxy(aLayerType);
}

TImportController::~TImportController() = default;

IGrfFilePtr TImportController::GetDestFile()
{
    if (FDestDatabaseName.isEmpty() || FDestTableName.isEmpty())
        return FDestFile;
    if (FDestFile && FDestFile->GetDatabaseName() == FDestDatabaseName &&
        FDestFile->GetTableName() == FDestTableName)
        return FDestFile;
    FDestFile.reset();
    const IAscPtr a = asc();
    const uint32_t owner = a ? a->GetAppOwner() : 0;
    const QString appName = a ? a->GetAppName() : QString();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString session = ida ? ida->GetDefaultSession() : QString();
    const TidaTableOpenOptions options = IdaTableChecks({ooCanCreate, ooCanRestructure, ooTestApp});
    TIdaError error;
    for (int attempt = 0;; ++attempt) {
        IGrfFilePtr file = TGrfFile::FreeOpen(FLayerType, session, FDestDatabaseName, FDestTableName, FDestPassword,
                                              owner, appName, options, error);
        if (file) {
            FDestFile = file;
            return FDestFile;
        }
        if (error.Number != idaTblInvalidPassword)
            break;
        if (attempt > 0)
            MessageWarning(MsgWrongPassword);
        QString password;
        if (!TInputEditDlg::Execute(PasswordCaption, PasswordRow, PasswordWidth, password, 0, 0, QLatin1Char('*')))
            break;
        FDestPassword = password;
    }
    throw EMsg(msgOpenFailed, {DestFileSubject, FDestDatabaseName, FDestTableName, IdaErrorToStr(error)});
}

void TImportController::PerformProcessing(TProgressMode aProgressType)
{
    FProgressType = aProgressType;
    const TReleaseDest release(FDestFile);
    FCompleted = true;
    try {
        PerformProcessing_Internal();
    } catch (...) {
        FCompleted = false;
        throw;
    }
}

void TImportController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    SetSourceFileName(Cfg->ReadString(section, keySourceFileName, FSourceFileName));
    SetDestTableName(Cfg->ReadString(section, keyDestTableName, FDestTableName));
    FClearDestFile = Cfg->ReadBoolean(section, keyClearDestFile, FClearDestFile);
}

void TImportController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    Cfg->WriteString(section, keySourceFileName, FSourceFileName);
    Cfg->WriteString(section, keyDestTableName, FDestTableName);
    Cfg->WriteBoolean(section, keyClearDestFile, FClearDestFile);
}

void TImportController::ClearDest(const IGrfFilePtr& Dest)
{
    TImportRun::ClearGrfFile(Dest);
}

TReadResult TImportController::RunOnDestFile(const std::function<TReadResult(const IGrfFilePtr& Dest)>& Work)
{
    const IGrfFilePtr dest = GetDestFile();
    if (!dest)
        throw EMsg(msgOpenFailed, {DestFileSubject, FDestDatabaseName, FDestTableName,
                                   IdaErrorToStr(TIdaError(idaTblUnknown))});
    TImportRun::TClearProc clear;
    if (FClearDestFile)
        clear = [this](const IGrfFilePtr& Dest) { ClearDest(Dest); };
    const TReadResult result = TImportRun::Run(dest, clear, [&] { return Work ? Work(dest) : lrOK; });
    if (result != lrOK)
        FCompleted = false;
    return result;
}
