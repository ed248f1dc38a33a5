#pragma once
// The transformation tool bar ("Grafická transformace"): starts and ends
// the transformation or the duplication of the graphic-file layer's working
// set, switches between the frame's handles and the three-point match,
// mirrors, locks the proportions, cycles the way edited objects are drawn,
// shows the running transformation as numbers and takes typed values. It
// keeps no state of its own: every value is read from and written to the
// running transformation mode, found through the dispatcher. Main thread
// only.
#include "kernel/forms/MapToolBar.h"
#include "kernel/modes/EditToolBars.h"

#include <QHash>
#include <QPointer>
#include <array>
#include <functional>

class IOMGrfTran;
class TcrSpinEdit;

class TTBGrfTran : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTBGrfTran(QWidget* Owner);

    static const QString Category;
    static constexpr int Image = 56;

    QAction* A_GrfTranMove = nullptr;
    QAction* A_GrfTranMatch = nullptr;
    QAction* A_GrfTranDrawObject = nullptr;
    QAction* A_GrfTranLockAspect = nullptr;
    QAction* A_GrfTranMirrorHorz = nullptr;
    QAction* A_GrfTranMirrorVert = nullptr;

    QAction* DuplicateBtn = nullptr;
    QAction* TranBtn = nullptr;
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    TcrSpinEdit* MoveYEdi = nullptr;
    TcrSpinEdit* MoveXEdi = nullptr;
    TcrSpinEdit* WidthEdi = nullptr;
    TcrSpinEdit* ZoomYEdi = nullptr;
    TcrSpinEdit* HeightEdi = nullptr;
    TcrSpinEdit* ZoomXEdi = nullptr;
    TcrSpinEdit* RotationEdi = nullptr;
    TcrSpinEdit* SkewEdi = nullptr;

    // True while UpdateControls writes the values: the edits' handlers then
    // do nothing.
    bool Updated = false;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;

    // The two mode buttons: end the modes that cannot run below a
    // transformation, then end a running transformation mode (the button
    // toggles) or have the layer start one for its working set.
    void A_GrfTranExecute();
    void A_GrfDuplicateExecute();
    void A_GrfTranMoveExecute();
    void A_GrfTranMatchExecute();
    void A_GrfTranLockAspectExecute();
    void A_GrfTranMirrorHorzExecute();
    void A_GrfTranMirrorVertExecute();
    void A_GrfTranDrawObjectExecute();

    // A value typed (or stepped) into an edit, written to the running mode.
    void MoveYEdiValueChange(double Value);
    void MoveXEdiValueChange(double Value);
    void WidthEdiValueChange(double Value);
    void HeightEdiValueChange(double Value);
    void ZoomYEdiValueChange(double Value);
    void ZoomXEdiValueChange(double Value);
    void RotationEdiValueChange(double Value);
    void SkewEdiValueChange(double Value);

    // The running transformation mode (on top or not); null without one.
    static IOMGrfTran* Running();

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    // A spin edit of the bar with its caption before and its unit after.
    TcrSpinEdit* AddEdit(const char* Name, const QString& Caption, const char* CaptionName, const QString& Hint,
                         const QString& Unit, const char* UnitName, int Decimals, double Step,
                         void (TTBGrfTran::*Handler)(double));
    // Runs Write on the running mode unless the bar is writing values, then
    // refreshes every control.
    void Write(const std::function<void(IOMGrfTran&)>& Write);
    void ToggleMode(bool Duplicate);

    // The application's commands behind ClearBtn, AcceptBtn and CancelBtn.
    TModeCommandItems FCommands;
    // What Enter in each edit confirms.
    QHash<QObject*, std::function<void()>> FCommits;
};

// Registers the tool bar's class by its name: the graphic-file layer's
// activation then registers the bar with the application's GUI registry.
void RegisterGrfTranToolBarClass();
