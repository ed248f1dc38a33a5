#pragma once
// The dialog of the progress service: a main meter, a sub-meter for runs of
// several steps, a hint with counts and times, an interrupt button with its
// question, and a log of formatted messages that can be read and saved at
// the end. While a run is shown the dialog is modal for the whole
// application without a loop of its own: the caller's code keeps running,
// and the dialog processes pending events whenever progress is reported, at
// most every 100 ms.
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/BaseForm.h"

#include <QString>
#include <functional>

class QEventLoop;
class QLabel;
class QPushButton;
class QTextEdit;
class QTextCharFormat;
class QWidget;
class TFileDialog;
class TGradientMeter;

class TfrmProgress : public TxForm
{
    Q_OBJECT

public:
    enum TProgressState {
        psMultiple = 1,           // a run of several steps with the sub-meter
        psUnknownMaxCount = 2,    // a run of unknown length
        psShowProcessCaption = 4, // the main meter shows a text instead of a number
        psProcessed = 8,          // a run is shown
        psInterrupted = 16,       // the user interrupted
        psShowLog = 32            // the log is being shown at the end
    };

    explicit TfrmProgress(QWidget* Owner = nullptr);
    ~TfrmProgress() override;

    // --- runs -------------------------------------------------------------------
    void Execute(int MaxCount, const QString& Caption, bool CanBreak);
    void Execute(const QString& Caption, const QString& ProcessCaption, bool CanBreak);
    void ExecuteMultiple(int StepCount, const QString& Caption, bool CanBreak);
    void ExecuteSubProcess(int MaxCount, const QString& ProcessCaption);
    void Increment(int Step);
    void IncrementMultiple(int Step);
    // Hides the log and ends the run.
    void Terminate();

    int Value() const { return FValue; }
    void SetValue(int Value);
    bool Interrupted() const { return FProgressState & psInterrupted; }
    QString TerminateMsg() const { return FTerminateMsg; }
    void SetTerminateMsg(const QString& Value) { FTerminateMsg = Value; }
    int ProgressState() const { return FProgressState; }
    int StepIndex() const { return FStepIndex; }
    int SubValue() const { return FSubValue; }
    // The bar of a run of unknown length grows from the left.
    bool LeftToRight() const { return FLeftToRight; }

    // --- the log ----------------------------------------------------------------
    // Adds a message: "<br>" breaks the line; "<b>", "<i>", "<u>", "<s>" and
    // their closing tags switch the styles, "<font size face color>" and
    // "</font>" the font (tag names in any case).
    void AddMsgToLog(const QString& Text);
    bool LogIsEmpty() const;
    // Shows the log and waits until the user closes the dialog.
    void ShowLog();
    // Writes the log to File: rich text for an ".rtf" extension in any case,
    // plain text otherwise. The file is replaced only when the whole text
    // was written; false (the file left as it was) otherwise.
    bool SaveLog(const QString& File) const;
    // The log as plain text and as RTF.
    QString LogText() const;
    QString LogRtf() const;

    // Called when ShowLog is ready to wait; a test closes the dialog from
    // it. Without it, ShowLog runs a local event loop.
    static std::function<void(TfrmProgress& Dialog)> OnShowLogWait;
    // The result that ends ShowLog: 0 none yet, 1 closed, 2 cancelled.
    int ModalResult() const { return FModalResult; }

    // The text of the save dialog's file types.
    static const QString LogFilter;
    // The question asked before an interrupt, unless changed.
    static const QString DefaultTerminateMsg;

    TGradientMeter* gmtSubMeter = nullptr;
    TGradientMeter* gmtMeter = nullptr;
    QWidget* pnlSubMeter = nullptr;
    QWidget* pnlMeter = nullptr;
    QLabel* HintLbl = nullptr;
    QTextEdit* redLog = nullptr;
    QPushButton* sbtClose = nullptr;
    QPushButton* sbtInterrupt = nullptr;
    QPushButton* sbtSaveLog = nullptr;
    TFileDialog* svdLog = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // As the frame's close: the dialog's own rejection would hide it and
    // leave the run's wait for the log running under a window nobody sees.
    void reject() override;

private:
    // What the frame's close, Escape and a rejection do: interrupt a run
    // that may be broken off, else "Zavřít".
    void closeAsked();
    void startRun(const QString& Caption, bool CanBreak);
    void showRun();
    void hideRun();
    void finish();
    // Whether this report repaints: the shared 100 ms throttle, asked at
    // most every few reports while they come very fast.
    bool repaintDue();
    void repaintMultiple(int Step);
    void repaintUnknown();
    void repaintCounted();
    void interruptClick();
    void closeClick();
    void saveClick();
    void setModalResult(int Result);
    void restoreLogHeight();
    void storeLogHeight();
    void typeMarkedText(const QString& Text);
    QTextCharFormat defaultFormat() const;

    int FProgressState = 0;
    int FValue = 0;
    int FSubValue = 0;
    int FStepIndex = 0;
    int FStepCount = 0;
    bool FLeftToRight = true;
    QString FTerminateMsg;
    QString FOldTitle;
    qint64 FStartTime = 0;
    TCursor FSaveCursor = crDefault;
    int FMinHeight = 0;
    int FLogHeight = 0;
    int FModalResult = 0;
    QEventLoop* FWaitLoop = nullptr;
    int FCheckStride = 1;
    int FCallsSinceCheck = 0;
    qint64 FLastCheck = 0;
};
