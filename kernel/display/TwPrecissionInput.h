#pragma once
// "Přesné zadání": the tool window in which the user types the next point of
// the running operating mode instead of clicking it. It shows the running
// mode's active coordinate and computes a new point from S-JTSK values,
// WGS 84 latitude and longitude, increments to the active coordinate, or an
// angle and a distance from it; it shows that point as a labelled cross
// through the locate manager and hands it to the running mode as a snap of
// the kind stPrecissionInput. In the definitions editor the coordinates are
// relative to the definition origin. The GUI registry creates it at login
// (registered by class name); it keeps only its three settings. Main thread
// only.
#include "kernel/base/MapTypes.h"
#include "kernel/forms/MapToolWindow.h"

#include <memory>

class IObjLine;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class TcrNumericEdit;

class TTwPrecissionInput : public TMapToolWindow
{
    Q_OBJECT

public:
    explicit TTwPrecissionInput(QWidget* Owner);
    ~TTwPrecissionInput() override;

    static constexpr int Image = 522;
    // The computed point is offered only inside this S-JTSK rectangle.
    static constexpr double ValidMinY = 140000;
    static constexpr double ValidMaxY = 940000;
    static constexpr double ValidMinX = 900000;
    static constexpr double ValidMaxX = 1400000;
    // The definitions editor works relative to this origin.
    static const TMapCoordF DefinitionOrigin;
    // The arm of the cross that "Vyhledat souřadnici" shows, metres.
    static constexpr double CrossHalf = 5;
    // The input modes, the items of ModeEdi.
    enum TInputMode { imJtsk, imWgs84, imRelative, imCylindric };

    void DoOnCreate() override;
    void SetProperties() override;
    void UpdateControls() override;
    void RefreshCfg() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New) override;

    // The rows of the item chosen in ModeEdi with their start values.
    void ModeEdiChange();
    // The new point of the values typed; the null coordinate when WGS 84
    // texts do not convert.
    TMapCoordF ComputePoint() const;
    // The active coordinate as the last UpdateControls saw it (relative to
    // the definition origin in the definitions editor).
    TMapCoordF AC() const { return FAC; }
    static bool InValidRect(const TMapCoordF& P);
    // The labelled cross that A_PiShow hands to the locate manager.
    std::shared_ptr<IObjLine> ShowObject() const;
    // The label of that cross, lines apart by a carriage return.
    QString ShowLabel() const;
    void A_PiShowExecute();
    void A_PIMakeExecute();

    QLabel* lblWinCaption = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* CursorEdi = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* ModeEdi = nullptr;
    QLabel* AName = nullptr;
    TcrNumericEdit* edtA = nullptr;
    QLineEdit* edtLatitude = nullptr;
    QLabel* AUnits = nullptr;
    QLabel* BName = nullptr;
    TcrNumericEdit* edtB = nullptr;
    QLineEdit* edtLongitude = nullptr;
    QLabel* BUnits = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* A_PiShow = nullptr;
    QAction* A_PIMake = nullptr;

private:
    void edtChange();
    int Mode() const;
    // A value of a numeric edit; one that is not a number counts as 0.
    static double ValueOf(TcrNumericEdit* Edit);
    // Ready: an active map window and no tracked process running.
    static bool Ready();
    static bool DefinitionEditor();

    TMapCoordF FAC;
    int FAppliedControlSize = 0;
    // Rows are being rebuilt: their change signals ask for no refresh.
    bool FRebuilding = false;
};
