#pragma once
// The dialogs that write video calibrations to tables for use outside the
// program: TfrmCalibration shows one video's calibration and writes it in
// either form or both, TfrmExportCal writes the calibrations of every video
// of the active manager that passes a filter. A table is a file in the
// user's eyes: the chosen folder is the database, the chosen name without
// its extension the table.
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/gui/ProgressService.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VidFile.h"

#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TcrSpinEdit;
class TcrTreeView;
class TFileDialog;
class IidaManager;

// ---- routines both dialogs share ---------------------------------------------

// A calibration that starts away from the origin in both distance and time
// gets the point (0 m, 0 s) in front; one that starts on either axis stays.
void CalibrationWithOrigin(TCalibrationRecs& Recs);
// Where a video's calibration tables go by default: beside a referred
// video under its name without extension; for a stored video no folder and
// the stored name as it is.
void VideoCalibrationPlace(const tVidFileRec& Rec, QString& Folder, QString& Name);
// The time of a point as "hh:mm:ss:zzz" of whole milliseconds, the time of
// day only; the distance as "0.0".
QString CalibrationTimeText(double Seconds);
QString CalibrationDistanceText(double Metres);
// The session of the frame tables opened or made; false after the error
// message with the database manager's last error text.
bool CalibrationFFSessionReady(IidaManager& Ida);
// The section table of manager Table in Database, without creation; null
// after the open-error message naming What, the database and the manager.
// An empty Database or Table stands for the video database or the active
// manager.
IVidFilePtr OpenVidFileReported(const QString& What, const QString& Database, const QString& Table);
// The active video manager's section table, the same way.
IVidFilePtr OpenActiveVidFileReported(const QString& What);

// ---- one video ---------------------------------------------------------------

class TfrmCalibration : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmCalibration(QWidget* Owner = nullptr);
    ~TfrmCalibration() override;

    // Shows the record's calibration; true with the calibration copied back
    // when the dialog closed with OK (which it has no visible button for).
    static bool Execute(const tVidFileRec& aRec, TCalibrationRecs& aCalibration);

    void SetData(const tVidFileRec& aRec, const TCalibrationRecs& aCalibration);
    const TCalibrationRecs& Calibration() const { return FCalibration; }

    void BeforeExecute() override;
    void sbtExportToFileClick();
    void sbtExportBothClick();
    // The table Name of the folder written in each form; false after the
    // message that says why.
    bool ExportCalibrationNX(const QString& Folder, const QString& Name);
    bool ExportCalibrationFFD(const QString& Folder, const QString& Name, int FrameRate);

    TcrTreeView* trvCalibration = nullptr;
    TcrSpinEdit* edtSnimky = nullptr;
    QToolButton* sbtExportToFile = nullptr;
    QToolButton* sbtExportBoth = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
    TFileDialog* svdExportToFile = nullptr;

private:
    void showCalibration();
    // The save dialog preset with the default place; false when cancelled.
    bool chooseFile(QString& Folder, QString& Name, QString& Extension);
    // Whether a table that exists may be replaced: asked only when it does.
    bool mayWrite(const QString& Session, const QString& Folder, const QString& Name);

    tVidFileRec FRec;
    TCalibrationRecs FCalibration;
};

// ---- every video of a manager, the active one by default -----------------------------------------

class TfrmExportCal : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmExportCal(QWidget* Owner = nullptr);
    ~TfrmExportCal() override;

    // The calibrations of manager Table of Database (empty: the video
    // database and the active manager) under the filter.
    static void Execute(const TidaFilter& aFlt, const QString& Database = QString(),
                        const QString& Table = QString());
    void SetFilter(const TidaFilter& aFlt) { Flt = aFlt; }
    void SetManager(const QString& Database, const QString& Table)
    {
        FDatabase = Database;
        FTable = Table;
    }

    void sbtExportClick();
    // Over the open table's current filter; the count of videos written in
    // every chosen form.
    int ExportCalibrations();
    bool ExportOneNX(const QString& Folder, const QString& Name, TCalibrationRecs& Points);
    bool ExportOneFFD(const QString& Folder, const QString& Name, const TCalibrationRecs& Points);
    void UpdateFolderEnabled();

    // Makes the progress run; a test may count or interrupt it.
    static std::function<IProgressPtr()> ProgressFactory;

    QCheckBox* chbNX = nullptr;
    QCheckBox* chbFF = nullptr;
    TcrSpinEdit* edtSnimky = nullptr;
    QRadioButton* rbtVideo = nullptr;
    QRadioButton* rbtCesta = nullptr;
    QLineEdit* dreKal = nullptr;
    QToolButton* dreKalButton = nullptr;
    QRadioButton* rbtSkip = nullptr;
    QRadioButton* rbtOver = nullptr;
    QPushButton* sbtExport = nullptr;
    QPushButton* sbtClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void chooseFolder();
    bool tableExists(const QString& Session, const QString& Folder, const QString& Name) const;

    TidaFilter Flt;
    QString FDatabase;
    QString FTable;
    IVidFilePtr FVidFile;
    QString FFSessionName = CalibrationFFSession;
    IProgressPtr FProgress;
    bool FFolderDialogStarted = false;
};
