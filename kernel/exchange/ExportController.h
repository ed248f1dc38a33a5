#pragma once
// The base of every export controller: it opens the source graphic file,
// hands each exported object (all of the file's graphic objects, or those of
// the graphic-file layer's selection) to the descendant's SaveObjectCallBack,
// announces the run to the application around it, tells the user how the run
// ended and keeps its options in the user's configuration beside the dialog
// that edits them.
//
// The run's answer says whether it completed: only a complete run (every
// object read and no processing error) answers true, so that a caller never
// reports an interrupted or failed export as done. A write of the output that
// does not reach its file (a full disk, a folder that takes no writes) ends
// the run: every file the run claimed is taken back, so that nothing cut
// short is left to pass for a whole export, and the user is told which file
// failed and why. Main thread only: the
// source file belongs to the thread that opened it.
#include "kernel/base/DbActions.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/grffiles/GrfFile.h"

#include <QString>
#include <memory>

class ILayerGRF;

class IExportController
{
public:
    virtual ~IExportController() = default;
    virtual QString GetSourceDatabaseName() const = 0;
    virtual QString GetSourceTableName() const = 0;
    virtual QString GetSourcePassword() const = 0;
    // Export only the objects of the graphic-file layer's selection.
    virtual bool GetSelectFileUse() const = 0;
    virtual void SetSelectFileUse(bool Value) = 0;
    virtual QString GetDestFileName() const = 0;
    virtual void SetDestFileName(const QString& Value) = 0;
    // Empty the destination before exporting.
    virtual bool GetClearDestFile() const = 0;
    virtual void SetClearDestFile(bool Value) = 0;
    virtual IGrfFilePtr GetSourceFile() const = 0;
    // Runs the export and shows how it ended; true only when it completed.
    // An EAbort of the descendant passes out, as do the other exceptions of
    // the per-object work.
    virtual bool PerformProcessing() = 0;
    // The options in the section Section + "\Controller" of Cfg.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
};
using IExportControllerPtr = std::shared_ptr<IExportController>;

class TExportController : public virtual IExportController
{
public:
    // The progress caption of the run.
    static const QString ProgressCaption; // "Export"
    // The three endings of a run that no processing error overrides.
    static const QString MsgDone;        // "Export úspěšně dokončen."
    static const QString MsgInterrupted; // "Export přerušen uživatelem."
    static const QString MsgReadError;   // "Chyba při čtení zdrojového souboru!"
    // The ending of a run whose output could not be written: the file, the
    // cause and what became of the files (MsgOutputTakenBack, or
    // MsgOutputLeft when they could not be taken back).
    static const QString MsgWriteFailed;
    static const QString MsgOutputTakenBack; // "Nic z exportu nezůstalo zapsáno."
    static const QString MsgOutputLeft;

    // Opens the source graphic file; raises EMsg with the open error when it
    // cannot be opened.
    TExportController(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword);
    ~TExportController() override;

    QString GetSourceDatabaseName() const override { return FSourceDatabaseName; }
    QString GetSourceTableName() const override { return FSourceTableName; }
    QString GetSourcePassword() const override { return FSourcePassword; }
    bool GetSelectFileUse() const override { return FSelectFileUse; }
    void SetSelectFileUse(bool Value) override { FSelectFileUse = Value; }
    QString GetDestFileName() const override { return FDestFileName; }
    void SetDestFileName(const QString& Value) override { FDestFileName = Value; }
    bool GetClearDestFile() const override { return FClearDestFile; }
    void SetClearDestFile(bool Value) override { FClearDestFile = Value; }
    IGrfFilePtr GetSourceFile() const override { return FSourceFile; }
    TDBAction Action() const { return FAction; }

    bool PerformProcessing() override;
    // Descendants call these first and add their own keys in the same section.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The section of the options under the dialog's section.
    static QString ControllerSection(const QString& Section);

protected:
    // Why the run failed as a whole; empty when it did not.
    virtual void GetProcessingError(QString& Text) { Text.clear(); }
    // Receives every exported object.
    virtual void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) = 0;
    // Completes and closes what the run wrote: called inside the run's
    // progress, whose 100 % then means that the output is whole.
    virtual void CloseOutput() {}

    // The graphic-file layer of the thread's registry; null without one.
    static std::shared_ptr<ILayerGRF> GrfLayer();
    // Reads the objects to export (the selection's or the whole file's)
    // with progress, handing each to ReadProc. An exception of ReadProc stops
    // the read and passes out once the reader has finished.
    TReadResult ReadSourceObjects(const TGrfReadProc& ReadProc);
    // Runs Read with a guard around ReadProc: an exception of ReadProc
    // stops the read and passes out once the reader has finished.
    static TReadResult ReadGuarded(const std::function<TReadResult(const TGrfReadProc&)>& Read,
                                   const TGrfReadProc& ReadProc);
    // Shows how the run ended: the processing error if there is one, else
    // the message of the reader's answer. True only for a complete run.
    bool ReportResult(TReadResult Result);
    // A write of the output that did not reach File, for Cause: the first
    // one is kept and the run broken off. The run then ends by taking back
    // the claimed files.
    void WriteFailed(const QString& File, const QString& Cause);
    bool WriteHasFailed() const { return !FWriteFailedFile.isEmpty(); }
    // Before a run: no failure, no files claimed.
    void ResetOutput();
    // After the output was closed: a failed run's files taken back, a whole
    // run's kept.
    void TakeBackFailedOutput();

    // The files of the run's output, each claimed before it is first written.
    TOutputFiles FOutputFiles;

    IGrfFilePtr FSourceFile;
    TDBAction FAction = dbaNone;
    QString FSourceDatabaseName;
    QString FSourceTableName;
    QString FSourcePassword;
    bool FSelectFileUse = false;
    QString FDestFileName;
    bool FClearDestFile = true;

private:
    QString FWriteFailedFile;
    QString FWriteFailedCause;
    bool FOutputTakenBack = true;
};
