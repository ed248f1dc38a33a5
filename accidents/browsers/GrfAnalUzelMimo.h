#pragma once
// The browser of the accidents outside the monitored network: every node that
// such accidents refer to (key (node, 0)), once, in ascending order, with
// the figures of those accidents and the node's intensity; its accident item
// shows those accidents.
// Main thread only.
#include "accidents/browsers/GrfAnalBrw.h"

class TfrmBrwAnalUzelMimo : public TGrfAnalBrw
{
    Q_OBJECT

public:
    explicit TfrmBrwAnalUzelMimo(QWidget* Owner = nullptr);

    // Opens the browser; returns when the user closed it without asking for
    // a refresh.
    static void Execute();
    // The form's kind: caption, configuration names and accident item.
    static const TKind& FormKind();
    // The refresh flag of the class, shared by its instances.
    static bool& RefreshFlag();
};
