#pragma once
// "Grafická tvorba podle uliční sítě": the tool bar of the creation along
// the street network. It switches the running mode's options - the whole
// street at once, the inversion of its sections, and where a line is cut
// (offered only for the territorial layers that exist) - and holds the
// command that starts the mode. It keeps no state of its own. Main thread
// only.
#include "kernel/forms/MapToolBar.h"

#include <QPointer>

class IOmCreateByStn;
class QComboBox;
class QLabel;

class TTbCreateByStn : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbCreateByStn(QWidget* Owner);

    static constexpr int Image = 337;

    QAction* actStreetAtOnce = nullptr;
    QAction* actInversionStreetLaps = nullptr;
    QAction* mniCreateByStn = nullptr;
    QLabel* lbiSeparationType = nullptr;
    QComboBox* cbiSeparationType = nullptr;
    QAction* lbiSeparationTypeItem = nullptr;
    QAction* cbiSeparationTypeItem = nullptr;

    void SetProperties() override;
    void Activate() override;
    void ActivateDependentMode() override;
    void UpdateControls() override;

    void actStreetAtOnceExecute();
    void actInversionStreetLapsExecute();
    void cbiSeparationTypeChange(int Index);

    // The running creation mode; null without one.
    static IOmCreateByStn* Running();
    // Whether the bar may be used now (a map window, no tracked process, no
    // conflicting mode, the work file active).
    static bool Usable();

private:
    void FillSeparationTypes();

    QPointer<QAction> FBound;
    bool FUpdating = false;
};

void RegisterCreateByStnToolBarClass();
