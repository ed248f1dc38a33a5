#pragma once
// The tool bars of the definition editor for what only user lines and user
// hatches have per object. "Parametry objektu čáry" of a line definition
// chooses the part of the line the editor works on (end, normal section,
// start; a view setting kept per user, no undo step) and sets the selected
// object's instant flag, period and period shift; that of a hatch
// definition stretches the selected object to infinity along Y or X. Every
// change of an object is one step of the editor's undo memory. The bars act
// only while the editor's selection mode runs and one object is selected.
//
// The period and the shift are 16-bit in the definitions table: a period
// runs 1..32767 and a shift -32768..32767; anything else is refused and the
// object keeps its values. Main thread only.
#include "kernel/forms/MapToolBar.h"
#include "kernel/objects/CustomPatterns.h"

class QLineEdit;
class QWidgetAction;

class TtbLineDef : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TtbLineDef(QWidget* Owner);
    ~TtbLineDef() override;

    static constexpr int MaxPeriode = 32767;
    static constexpr int MinShift = -32768;
    static constexpr int MaxShift = 32767;

    QAction* A_LDEnd = nullptr;
    QAction* A_LDNormal = nullptr;
    QAction* A_LDStart = nullptr;
    QAction* A_LDInstant = nullptr;
    QLineEdit* EdPeriode = nullptr;
    QLineEdit* EDShift = nullptr;

    void SetProperties() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;

    // The registered bar shows the selected object's values; nothing
    // without a bar or without exactly one selected object.
    static void Update();
    void UpdateFields();

    TLineObjPlacement LinePlacement() const { return FLinePlacement; }
    // The part shown changes: the editor redraws and the list follows.
    void SetLinePlacement(TLineObjPlacement Value);
    void A_LDInstantExecute();
    // False: the text is refused and nothing changed.
    bool EdPeriodeAcceptText(const QString& NewText);
    bool EDShiftAcceptText(const QString& NewText);

private:
    // The section of the desktop storage the line part is kept in.
    QString PlacementSection() const;
    // The fields hide while the bar sits in a side dock.
    void FollowDock();

    TLineObjPlacement FLinePlacement = lopNormal;
    QWidgetAction* FPeriodeItem = nullptr;
    QWidgetAction* FShiftItem = nullptr;
};

class TtbHatchDef : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TtbHatchDef(QWidget* Owner);
    ~TtbHatchDef() override;

    QAction* A_HDYInfinity = nullptr;
    QAction* A_HDXInfinity = nullptr;

    void SetProperties() override;
    void UpdateControls() override;
    static void Update();
    void UpdateFields();
    // Toggles the selected object's stretching along Y (or X); a line is
    // stretched along one axis at most, an area may be along both.
    void A_HDYInfinityExecute() { Toggle(true); }
    void A_HDXInfinityExecute() { Toggle(false); }

private:
    void Toggle(bool AlongY);
};

// Registers "TtbLineDef" and "TtbHatchDef" by class name, for the editor
// to create by the kind it edits.
void RegisterLineHatchDefToolBars();
