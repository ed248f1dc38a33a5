#pragma once
// The graphic selection mode as the map's resting mode: the action that
// switches it on, its place at the top of the operating-modes menu, and the
// idle rule that falls back to it (with an active graphic file) or to
// identification (without one) whenever no mode is active and no tracked
// process runs. The mode itself is registered by its own library under
// omGrfSelect. Main thread only.
#include "kernel/gui/MapGUI.h"

class TGrfSelectActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TGrfSelectActions(QObject* Owner = nullptr);

    QAction* A_GrfSelectMode = nullptr;

    // Puts "GrfSelectMode" first under "OperatingModesMnu".
    void Activate() override;
    void UpdateActions() override;
    // Ends the view modes on top, then starts the selection mode unless a
    // mode refused or the selection mode is on top already.
    void A_GrfSelectModeExecute();

    // The modes during which the selection mode cannot be switched on.
    static const TOperatingModeTypes BlockingModes;
    // The modes the action ends before it starts the selection mode.
    static const TOperatingModeTypes ViewModes;
    // The image of the action.
    static constexpr int Image = 23;
};

// Registers "TGrfSelectActions" (the action module, made in the registry's
// GUI when the graphic-file layer asks for it), "TSelectBasicDlg" (the
// basic selection dialog) and the attribute dialogs "TfrmGrfAttributes" and
// "TGrfAttributeDlg" (GrfAttributesDlg.h) by class name.
void RegisterAttributesClasses();
