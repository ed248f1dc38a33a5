#pragma once
// The check at login of how fresh this installation's synchronised copy of
// the graphic-file database is. Online it waits in a small dialog until the
// server reports a recent synchronisation (the user may go on without it);
// offline it warns when the last synchronisation is old. It never stops the
// login.
#include "kernel/base/SyncTypes.h"
#include "kernel/forms/BaseForm.h"

#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// What the server tells of the synchronisation of the graphic-file database.
struct TSyncStartState
{
    TSyncInfoState State = sisError;
    TDateTime LastSyncTime = 0;
    QString Message;
};

class TSyncStartDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TSyncStartDlg(QWidget* Owner = nullptr);

    QLabel* StateIco = nullptr;
    QLabel* StateMsgLbl = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* sbtClose = nullptr;
    QPushButton* InterruptBtn = nullptr;
    QTimer Timer;

    // The whole check.
    static void Execute();

    // Asks the application-server client for the state of the graphic-file
    // database's synchronisation.
    static TSyncStartState ReadState();
    // True when the state needs nothing shown: the project is fine and
    // synchronised less than an hour ago.
    static bool IsFresh(const TSyncStartState& State);
    // The offline warning for the last synchronisation time, or nothing.
    static QString OfflineWarning(TDateTime LastSyncTime);

    // One poll of the server: closes the dialog when the copy is fresh, else
    // shows the state's icon, message and, while the project runs, the
    // marquee bar.
    void TimerTimer();
    void InterruptBtnClick();

    // The image of the GUI images that shows a state.
    static int StateImage(TSyncInfoState State);

protected:
    void FormShown() override;
};
