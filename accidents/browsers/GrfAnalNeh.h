#pragma once
// The accident analysis browser: every police accident of the active graphic
// file in one widened row of "_ANAL_<T>_NehPol" (AnalNehTable.h), with the
// refresh item of the analysis browsers. A double click shows the focused
// object's database record through the program's action "A_DbShow", when
// that action exists and is enabled. Main thread only.
#include "accidents/browsers/GrfAnalBrw.h"

class TfrmBrwAnalNeh : public TGrfAnalBrw
{
    Q_OBJECT

public:
    explicit TfrmBrwAnalNeh(QWidget* Owner = nullptr);

    // Opens the browser; returns when the user closed it without asking for
    // a refresh.
    static void Execute();
    // The form's kind: caption and configuration name, no accident item.
    static const TKind& FormKind();
    // The refresh flag of the class, shared by its instances.
    static bool& RefreshFlag();

    std::unique_ptr<TAnalTable> CreateTable(const TAnalPlace& Place) const override;
    // The active file becomes the layer's work file "Br_Grf", so that the
    // program's actions see the file whose analysis failed.
    void PreparationFailed(const TAnalPlace& Place) override;

    // Runs "A_DbShow" when it exists and is enabled.
    void IdaBrowserDblClick();
};
