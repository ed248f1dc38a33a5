/*
 * Runs an export from a source file opened in the constructor to a message about its end.
 * PerformProcessing clears the state of the last run, reads the objects through a guarded callback
 * into the descendant, closes the output, keeps or takes back the files and reports. Failures
 * travel in two ways: WriteFailed records the first one in the object and breaks the progress,
 * while an exception of the callback is carried past the reader and raised again. Closing must
 * come before the decision about the files, and that before the report, which reads its outcome.
 */
#include "kernel/exchange/ExportController.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Records.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"

#include <exception>

const QString TExportController::ProgressCaption = QStringLiteral("Export");
const QString TExportController::MsgDone = QStringLiteral("Export úspěšně dokončen.");
const QString TExportController::MsgInterrupted = QStringLiteral("Export přerušen uživatelem.");
const QString TExportController::MsgReadError = QStringLiteral("Chyba při čtení zdrojového souboru!");
const QString TExportController::MsgWriteFailed =
    QStringLiteral("<B>Export se nezdařil, soubor se nepodařilo zapsat!</B><BR>Soubor: <I>%s</I><BR>"
                   "Popis chyby: <I>%s</I><BR>%s");
const QString TExportController::MsgOutputTakenBack = QStringLiteral("Nic z exportu nezůstalo zapsáno.");
const QString TExportController::MsgOutputLeft =
    QStringLiteral("Zapsané soubory exportu se nepodařilo odstranit, nejsou úplné!");

namespace {

const QString keyDestFileName = QStringLiteral("DestFileName");
const QString keyClearDestFile = QStringLiteral("ClearDestFile");

// The application's action announced for the life of the guard, so that its
// end is announced however the run ends.
class TActionScope
{
public:
    // App may be null, and the scope then does nothing. The shared pointer held here keeps the
    // application object alive until the end is announced.
    TActionScope(IGrfAppInterfacePtr App, TDBAction Action) : FApp(std::move(App)), FAction(Action)
    {
        if (FApp)
            FApp->BeginAction(FAction);
    }
    ~TActionScope()
    {
        if (FApp)
            FApp->EndAction(FAction);
    }
    // A copy would announce the end of the same action a second time.
    TActionScope(const TActionScope&) = delete;
    TActionScope& operator=(const TActionScope&) = delete;

private:
    IGrfAppInterfacePtr FApp;
    TDBAction FAction;
};

} // namespace

TExportController::TExportController(const QString& aDatabaseName, const QString& aTableName,
                                     const QString& aPassword)
    : FSourceDatabaseName(aDatabaseName), FSourceTableName(aTableName), FSourcePassword(aPassword)
{
    TIdaError error;
    // A controller that exists therefore had its source opened; a failure leaves no object behind,
    // only the exception.
    FSourceFile = TGrfFile::Open(aDatabaseName, aTableName, aPassword, false, error);
    if (!FSourceFile)
        throw EMsg(QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                  "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>"),
                   {QStringLiteral("grafický soubor"), aDatabaseName, aTableName, IdaErrorToStr(error)});
}

TExportController::~TExportController() = default;

QString TExportController::ControllerSection(const QString& Section)
{
    // For the section "Export" this gives "Export\Controller".
    return Section + QStringLiteral("\\Controller");
}

void TExportController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    // The present value is passed as the default, so a missing key leaves the option as it was:
    // FClearDestFile stays true in a new controller.
    FDestFileName = Cfg->ReadString(section, keyDestFileName, FDestFileName);
    FClearDestFile = Cfg->ReadBoolean(section, keyClearDestFile, FClearDestFile);
}

void TExportController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    Cfg->WriteString(section, keyDestFileName, FDestFileName);
    Cfg->WriteBoolean(section, keyClearDestFile, FClearDestFile);
}

std::shared_ptr<ILayerGRF> TExportController::GrfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

TReadResult TExportController::ReadGuarded(const std::function<TReadResult(const TGrfReadProc&)>& Read,
                                           const TGrfReadProc& ReadProc)
{
    // The readers report an exception of their callback as a read error;
    // the callback's own exception is what the caller must see, so it is
    // kept, the read broken off, and the exception raised again afterwards.
    std::exception_ptr failure;
    const TGrfReadProc guarded = [&](const IGrfObjectPtr& GrfObj) {
        // The reader may still deliver objects after the break; they are dropped, so that the
        // descendant gets no more work and the first exception is not replaced.
        if (failure)
            return;
        try {
            ReadProc(GrfObj);
        } catch (...) {
            failure = std::current_exception();
            ProgressBreak();
        }
    };
    const TReadResult result = Read(guarded);
    // This goes before the result is used, since a read broken off by the callback's exception
    // would otherwise pass for an ordinary ending.
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

TReadResult TExportController::ReadSourceObjects(const TGrfReadProc& ReadProc)
{
    return ReadGuarded(
        [this](const TGrfReadProc& Guarded) {
            if (FSelectFileUse) {
                const std::shared_ptr<ILayerGRF> grf = GrfLayer();
                const ISelectFilePtr selection = grf ? grf->SelectFile() : nullptr;
                // A second cursor: the run does not move the layer's own.
                if (const ISelectFilePtr copy = selection ? selection->Duplicate() : nullptr)
                    return copy->ReadObjects(pmProgress, ProgressCaption, QString(), Guarded);
                // Without a layer or a selection the read fails; falling back to the whole file
                // would export objects the user did not choose.
                return lrError;
            }
            return FSourceFile ? FSourceFile->ReadObjects(pmProgress, ProgressCaption, Guarded) : lrError;
        },
        ReadProc);
}

void TExportController::WriteFailed(const QString& File, const QString& Cause)
{
    // Later failures are often consequences of the first, so only that one is kept. File must not
    // be empty, because WriteHasFailed recognises a failure by the stored name.
    if (!WriteHasFailed()) {
        FWriteFailedFile = File;
        FWriteFailedCause = Cause;
    }
    ProgressBreak();
}

void TExportController::ResetOutput()
{
    // The same controller can run again, and a name left from an earlier failure would make the
    // next run take back its files and report failure.
    FWriteFailedFile.clear();
    FWriteFailedCause.clear();
    FOutputTakenBack = true;
    FOutputFiles.Clear();
}

void TExportController::TakeBackFailedOutput()
{
    // Undo answers whether the files could be removed, which picks the last sentence of the
    // message in ReportResult. After a whole run Clear just drops the claims, so that a later Undo
    // cannot reach these files.
    if (WriteHasFailed())
        FOutputTakenBack = FOutputFiles.Undo();
    else
        FOutputFiles.Clear();
}

bool TExportController::ReportResult(TReadResult Result)
{
    // The write failure is tested first because WriteFailed breaks the progress: the reader's
    // answer may then be lrAbort, which would be shown as an interruption by the user. A
    // processing error likewise outranks the reader's answer, even lrOK.
    if (WriteHasFailed()) {
        MessageErrorFmt(MsgWriteFailed, {FWriteFailedFile, FWriteFailedCause,
                                         FOutputTakenBack ? MsgOutputTakenBack : MsgOutputLeft});
        return false;
    }
    QString error;
    GetProcessingError(error);
    if (!error.isEmpty()) {
        // The reason is shown as it stands, percent signs included.
        MessageErrorFmt(QStringLiteral("%s"), {error});
        return false;
    }
    switch (Result) {
    case lrOK:
        MessageInfo(MsgDone);
        return true;
    case lrAbort:
        MessageInfo(MsgInterrupted);
        return false;
    case lrError:
        break;
    }
    MessageError(MsgReadError);
    return false;
}

bool TExportController::PerformProcessing()
{
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    // Declared outside the inner block, so the action ends only after the closing message, and
    // also when an exception leaves the method.
    const TActionScope action(grf ? grf->GetApp() : nullptr, FAction);
    TReadResult result = lrError;
    ResetOutput();
    {
        // The read is the first part of the run, the closing of the output
        // the last: the progress shows 100 % once the files are whole.
        ProgressInit(pmProgress, 1, ProgressCaption);
        const TProgressDoneGuard done;
        result = ReadSourceObjects([this](const IGrfObjectPtr& GrfObj) { SaveObjectCallBack(GrfObj); });
        // A write that fails only while closing is still noticed by the next call, which then
        // takes the files back.
        CloseOutput();
        TakeBackFailedOutput();
        ProgressIncrement(1);
    }
    // The inner block has ended by now, so the progress guard is released before a message
    // appears.
    return ReportResult(result);
}
