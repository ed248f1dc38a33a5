/*
 * Carries the steps of an import run that do not depend on the source format. OpenDest creates the
 * transaction that FinishRun dereferences, so it must come first. FinishRun stores the result that
 * ReportKept turns into a message, and ReleaseDest lets go of the file and the transaction.
 */
#include "kernel/layers/reference/ImportToRefController.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/dgn/import/ImportFromDgnController.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

namespace {

const QString keySourceFileName = QStringLiteral("SourceFileName");
const QString keyDestTableName = QStringLiteral("DestTableName");
const QString keyClearDestFile = QStringLiteral("ClearDestFile");

} // namespace

TImportToRefRun::~TImportToRefRun() = default;

void TImportToRefRun::LoadSourceSettings(const IMapCfgStorage& Cfg, const QString& Section)
{
    FSourceFileName = Cfg.ReadString(Section, keySourceFileName, QString());
}

void TImportToRefRun::SaveSourceSettings(IMapCfgStorage& Cfg, const QString& Section) const
{
    Cfg.WriteString(Section, keySourceFileName, FSourceFileName);
}

void TImportToRefRun::LoadDestSettings(const IMapCfgStorage& Cfg, const QString& Section)
{
    // The current values serve as defaults, so a missing key changes nothing here, whereas a
    // missing source name is loaded as empty.
    FDestTableName = Cfg.ReadString(Section, keyDestTableName, FDestTableName);
    FClearDestFile = Cfg.ReadBoolean(Section, keyClearDestFile, FClearDestFile);
}

void TImportToRefRun::SaveDestSettings(IMapCfgStorage& Cfg, const QString& Section) const
{
    Cfg.WriteString(Section, keyDestTableName, FDestTableName);
    Cfg.WriteBoolean(Section, keyClearDestFile, FClearDestFile);
}

bool TImportToRefRun::OpenDest(TIdaError& Error)
{
    // Started before the file is opened, so that a file created by the opening belongs to the
    // transaction.
    FDestMaking = RefImportDestMaking();
    FDestFile = RefImportDestFile(FDestTableName, FDestPassword, Error);
    return FDestFile != nullptr;
}

void TImportToRefRun::FinishRun(TImportRun& Run, TReadResult Result)
{
    Run.Finish(Result);
    // Anything but lrError is committed, so a run the user aborted keeps the objects written so
    // far.
    if (Result != lrError)
        RefImportDestCommit(*FDestMaking, FDestTableName);
    FLastResult = Result;
}

void TImportToRefRun::ReleaseDest()
{
    // The file goes first because it was opened inside the transaction released next.
    FDestFile.reset();
    // Not committed: what the run created goes with the rest.
    FDestMaking.reset();
}

bool TImportToRefRun::ReportKept(const QString& Extra) const
{
    const QString count = FloatToStrGrouped(0, false, FDestCount);
    switch (FLastResult) {
    case lrOK:
        MessageInfo(QStringLiteral("Import úspěšně dokončen.<br>Naimportováno ") + count + QStringLiteral(" objektů") +
                    Extra);
        return true;
    case lrAbort:
        MessageInfo(QStringLiteral("Import přerušen uživatelem..<br>Naimportováno ") + count +
                    QStringLiteral(" objektů") + Extra);
        return true;
    default:
        return false;
    }
}

void TImportToRefRun::AttachDest() const
{
    TImportDGNController::AttachReferenceFile(FDestTableName, FDestPassword);
}
