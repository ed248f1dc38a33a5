#pragma once
// TQxuLapBrw: the browser of the reduced network's link table, the street
// laps that make up each reduced section. Browsing and choosing need the
// user's right "Brw\QxuLap"; the table lies beside the active graphic file.
// Main thread only.
#include "accidents/data/QxuLap.h"
#include "kernel/browsers/gui/BrowserDlg.h"

class TQxuLapBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    static const QString ClassName;  // "TQxuLapBrw", what the application runs
    static const QString RightName;  // "Brw\QxuLap"
    static const QString MsgNoRight; // "Nemáte právo prohlížet seznam úseků"

    explicit TQxuLapBrw(QWidget* Owner = nullptr);

    // Shows the whole link table; without the right or the table a message
    // says why and nothing opens.
    static void Execute();
    // Lets the user choose a row, starting at Rec's lap; true with the row
    // in Rec when confirmed.
    static bool Select(TQxuLapRec& Rec);
    // The caption by the installation: the reduced network in "zefu", the
    // QXU network elsewhere.
    static QString Caption();
    // Makes Execute the class that the application runs by name.
    static void Register();
};
