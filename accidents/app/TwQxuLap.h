#pragma once
// TTWQxuLap: the tool window of the linking mode of a reduced section. It
// lists the street laps collected so far, the last one selected, and
// carries the mode's commands: add a lap picked from the street network's
// list, take the selected one out, report the list, accept or reject. It
// shows while the mode runs. Created by the GUI registry at login
// (RegisterQxuLapToolWindowClass makes it known by its name, as the
// application's activation asks). Main thread only.
#include "accidents/data/QxuLap.h"
#include "kernel/forms/MapToolWindow.h"

#include <memory>

class IOMQxuLap;
class QAction;
class QToolButton;
class TcrTreeView;

class TTWQxuLap : public TMapToolWindow
{
    Q_OBJECT

public:
    static const QString ClassName; // "TTWQxuLap"

    explicit TTWQxuLap(QWidget* Owner);
    ~TTWQxuLap() override;

    void DoOnCreate() override;
    // Caption "Připojení k uliční síti", hidden at first, shown with the mode.
    void SetProperties() override;
    // Insert, accept and reject while the mode is the active one and no
    // process runs; delete with a selected row; the report with any row.
    void UpdateControls() override;
    // The mode's laps as the rows, the last one selected; empty without
    // the mode.
    void UpdateList();

    void A_QxuLapInsertExecute();
    void A_QxuLapDeleteExecute();
    void A_QxuLapInfoExecute();
    void A_QxuLapAcceptExecute();
    void A_QxuLapRejectExecute();

    const TQxuLapRecs& Rows() const { return FRows; }

    QAction* A_QxuLapInsert = nullptr;
    QAction* A_QxuLapDelete = nullptr;
    QAction* A_QxuLapInfo = nullptr;
    QAction* A_QxuLapAccept = nullptr;
    QAction* A_QxuLapReject = nullptr;
    QWidget* Panel1 = nullptr;
    QToolButton* CancelBtn = nullptr;
    QToolButton* OkBtn = nullptr;
    QToolButton* InsertBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QToolButton* ListBtn = nullptr;
    TcrTreeView* Tree = nullptr;

private:
    static std::shared_ptr<IOMQxuLap> RunningMode();
    TQxuLapRecs FRows;
};

// Registers the window's class by its name with the GUI registry's login
// pieces.
void RegisterQxuLapToolWindowClass();
