#pragma once
// The analysis browser over the nodes of the reduced network: every node of
// "<T>_Uzel" with the figures of the accidents in it (key (0, node)); its
// accident item shows those accidents.
// Main thread only.
#include "accidents/browsers/GrfAnalBrw.h"

class TfrmBrwAnalUzel : public TGrfAnalBrw
{
    Q_OBJECT

public:
    explicit TfrmBrwAnalUzel(QWidget* Owner = nullptr);

    // Opens the browser; returns when the user closed it without asking for
    // a refresh.
    static void Execute();
    // The form's kind: caption, configuration names and accident item.
    static const TKind& FormKind();
    // The refresh flag of the class, shared by its instances.
    static bool& RefreshFlag();
};
