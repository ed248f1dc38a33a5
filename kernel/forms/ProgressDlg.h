#pragma once
// The progress dialog: one window for a whole progress run with a bar that
// combines all nesting levels, their captions, elapsed and estimated time, an
// interrupt button, and a list of the messages met on the way. The list stays
// on screen after the work ends (when it holds anything) so that the user can
// read it, save it as PDF or turn it into a report.
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfg/ProgressStack.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <functional>

class QEventLoop;
class QFileDialog;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QToolButton;

// A picture that a report refers to: its file name and the index of the
// image in the shared button images.
using TReportIcon = QPair<QString, int>;

// A random hint of the tool-hints manager, as parts separated by "\" (group
// path, then the hint text); empty when hints are off. The manager sets it
// while it is active and clears it when it ends; without it the progress
// dialog shows no hint.
extern std::function<QString()> ToolHintsRandomHint;

class TMultiProgressDlg : public TxForm, public IProgressDialog
{
    Q_OBJECT

public:
    explicit TMultiProgressDlg(QWidget* Owner = nullptr);
    ~TMultiProgressDlg() override;

    void ProgressInit(TProgressMode Mode, int Count, const QString& Caption, const QString& TerminateMsg) override;
    void ProgressDone() override;
    void ProgressMessage(const QString& LogText) override;
    bool ProgressMessagesExists() const override { return FMessageExist; }
    void ProgressMessagesClear() override;
    void ProgressIncrement(int Step) override;
    void ProgressSetTo(int Value) override;
    void ProgressUpdate() override;

    // The message list as an HTML page titled with the caption; every icon
    // tag of a line becomes an image whose file Icons receives.
    QString ReportHtml(QList<TReportIcon>& Icons) const;
    // The message list as a PDF document of A4 pages; false when the file
    // cannot be written.
    bool SaveToPdf(const QString& FileName) const;
    // Shows a report page with its pictures; the report window installs it.
    // Without it the report button is never offered.
    static std::function<void(const QString& Title, const QString& Html, const QList<TReportIcon>& Icons)>
        ShowReport;

    const TProgressStack& Levels() const { return FStack; }
    int MessageCount() const { return int(FMessages.size()); }
    const QString& MessageText(int Index) const { return FMessages.at(Index).Text; }
    // The bottom of the line in the list (the running sum of line heights).
    int MessageBottom(int Index) const { return FMessages.at(Index).Height; }
    // The result that ends the wait at the end: 0 none yet, 1 closed, 2 cancelled.
    int ModalResult() const { return FModalResult; }

    QFrame* ProgressPnl = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* PercentLbl = nullptr;
    QFrame* ButtonPnl = nullptr;
    QLabel* TimeLbl = nullptr;
    QPushButton* sbtClose = nullptr;
    QPushButton* InterruptBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    QToolButton* sbtSave = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QWidget* Paint = nullptr;
    QScrollBar* ScrollBar = nullptr;
    QFileDialog* svdLog = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    struct TMessageLine
    {
        int Height = 0;
        QString Text;
    };

    void applyView(const TProgressView& View);
    void addLine(const QString& Text);
    int measureLine(const QString& Text) const;
    void remeasure();
    void updateScrollBar();
    void paintMessages();
    void waitForUser();
    void interruptClick();
    void saveClick();
    // The save dialog of the messages, made at its first use.
    QFileDialog* saveDialog();
    void reportClick();
    void setModalResult(int Result);
    double elapsedDays() const;

    TCursor FOldCursor = crDefault;
    QString FOldTitle;
    TCursor FSaveCursor = crDefault;
    TProgressStack FStack;
    QList<TMessageLine> FMessages;
    bool FMessageExist = false;
    bool FMessageUpdate = false;
    qint64 FStartTime = 0;  // milliseconds of the clock at creation
    bool FShowed = false;
    int FModalResult = 0;
    // The loop of the wait at the end, while it runs.
    QEventLoop* FWaitLoop = nullptr;
    // While the dialog turns the event loop; while its question is open.
    bool FInEvents = false;
    bool FAsking = false;
    // Since the start of the run, then since the last turn for the user's
    // input; whether a turn has come.
    QElapsedTimer FInputClock;
    bool FInputTurned = false;
    static constexpr int cInputInterval = 20;
};

// Shows progress runs in the progress dialog; the program installs it at
// start (RegisterProgressDialog).
class TMultiProgressPresenter : public TProgressPresenter
{
public:
    std::unique_ptr<IProgressDialog> CreateDialog() override;
    // Asked as an optional message the user can switch off.
    bool OptionalQuestion(const QString& MsgId, const QString& Text, bool DisableNoWhenChecked) override;
    // Asked with the collision dialog.
    TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                       TCollisionSolutions SolEnabled, const QStringList& SolNames) override;
};

// Installs the progress dialog as the display of every progress run.
void RegisterProgressDialog();
