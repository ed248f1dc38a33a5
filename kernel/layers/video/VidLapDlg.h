#pragma once
// One video record of a street or road section shown, entered or edited in
// memory: the section, the date, direction and lane, the video file and
// how it is kept, the calibration and the history. The dialog never writes
// a table; the caller stores the record it hands back.
#include "kernel/base/CommonTypes.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/video/VidFile.h"

#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TcrDateEdit;
class TcrSpinEdit;

// The video files the chooser offers.
inline const QString VideoFileMask =
    QStringLiteral("*.mpeg;*.mpg;*.m1v;*.mp2;*.mp4;*.mpa;*.mpe;*.ifo;*.vob;*.avi;*.wmv;*.flv");

class TfrmVidLap : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmVidLap(QWidget* Owner = nullptr);
    ~TfrmVidLap() override;

    // New or edit mode; true with aRec holding the edited values after OK.
    // The record belongs to manager Table of Database (empty: the video
    // database and the active manager): its duplicates are looked for and
    // its stored video read there.
    static bool Execute(tVidFileRec& aRec, TModifyMode aMode, const QString& Database = QString(),
                        const QString& Table = QString());
    // Shown read-only.
    static void Execute(const tVidFileRec& aRec, const QString& Database = QString(),
                        const QString& Table = QString());

    // Fills the dialog for a mode; View: nothing editable.
    void Setup(const tVidFileRec& aRec, TModifyMode aMode, bool View);
    // The manager the record belongs to, as Execute takes it.
    void SetManager(const QString& Database, const QString& Table);
    const tVidFileRec& Rec() const { return FRec; }
    // The checks of OK, in order; true with the values taken into Rec().
    bool CheckAndTake();

    void cmbSitChange();
    void sbtLapClick();
    void sbtLengthClick();
    void sbtCalibrationClick();
    void sbtPlayClick();
    // The chosen file, as the chooser sets it.
    void SetChosenFile(const QString& File);

    // Opens a file with the desktop's application for it; false when none
    // could be started. Tests record the call.
    static std::function<bool(const QString& File)> OpenDocument;
    // Shows a calibration; the export dialog by default.
    static std::function<void(const tVidFileRec& Rec, TCalibrationRecs& Calibration)> ShowCalibration;

    QTabWidget* pgcMain = nullptr;
    QComboBox* cmbSit = nullptr;
    QLineEdit* edtNode1 = nullptr;
    QLineEdit* edtNode2 = nullptr;
    QToolButton* sbtLap = nullptr;
    QLineEdit* edtLapName = nullptr;
    QStackedWidget* pnlNetwork = nullptr;
    QLineEdit* edtStreetNumber = nullptr;
    QLineEdit* edtStreetName = nullptr;
    QLineEdit* edtRoadNumber = nullptr;
    QLineEdit* edtVideoFile = nullptr;
    QLineEdit* edtLength = nullptr;
    QToolButton* sbtLength = nullptr;
    QRadioButton* rbtForward = nullptr;
    QRadioButton* rbtBack = nullptr;
    TcrSpinEdit* edtLane = nullptr;
    TcrDateEdit* edtDate = nullptr;
    QPushButton* sbtCalibration = nullptr;
    QPushButton* sbtPlay = nullptr;
    QRadioButton* rbtBlob = nullptr;
    QRadioButton* rbtFileBlob = nullptr;
    QRadioButton* rbtRefer = nullptr;
    QLineEdit* fneRef = nullptr;
    QToolButton* fneRefButton = nullptr;
    QLineEdit* edtCreationUser = nullptr;
    QLineEdit* edtCreationTime = nullptr;
    QLineEdit* edtUpdateUser = nullptr;
    QLineEdit* edtUpdateTime = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void fillFromRec();
    void showSection();
    void chooseFile();
    tSavedVideo chosenStorage() const;
    bool sectionValid();
    bool selectionValid();
    bool duplicateFree();
    // The section table of the record's manager; null after the open error.
    IVidFilePtr openManager() const;

    tVidFileRec FRec;
    TModifyMode FMode = dmNEW;
    bool FView = false;
    QString FChosenFile;
    QString FDatabase;
    QString FTable;
};
