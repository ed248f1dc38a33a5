#pragma once
// The analysis browser over the sections of the reduced network: every section
// of "<T>_Usek" with the figures of the accidents of both its directions.
// Main thread only.
#include "accidents/browsers/GrfAnalBrw.h"

class TfrmBrwAnalUsek : public TGrfAnalBrw
{
    Q_OBJECT

public:
    explicit TfrmBrwAnalUsek(QWidget* Owner = nullptr);

    // Opens the browser; returns when the user closed it without asking for
    // a refresh.
    static void Execute();
    // The form's kind: caption, configuration names and accident item.
    static const TKind& FormKind();
    // The refresh flag of the class, shared by its instances.
    static bool& RefreshFlag();
};
