#pragma once
// The cut-out tool bar: the scale and the rotation of the cut-out mode's
// frame, chosen from standard values or typed, and the application's clear,
// accept and cancel commands while the cut-out mode is on top. It holds no
// state of its own beyond the texts of its edits: everything is read from
// and written to the running mode. Main thread only.
#include "kernel/display/MenuEdit.h"
#include "kernel/forms/MapToolBar.h"

#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QWidgetAction;
class TOmCutOut;

class TtbCutOut : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TtbCutOut(QWidget* Owner);

    static constexpr int Image = 121;
    static const QString Category;
    // The scales of the drop-down, largest first.
    static constexpr std::array<int, 10> Scales = ToolBarScales;

    QAction* A_CutOutScale = nullptr;
    QMenu* mnScale = nullptr;
    std::array<QAction*, 10> ScaleItems{};
    QWidgetAction* TBEditItem1 = nullptr;
    QLineEdit* ScaleEdit = nullptr;

    QAction* A_CutOutRotation = nullptr;
    QMenu* TBSubmenuItem1 = nullptr;
    std::array<QAction*, 8> R{};
    QWidgetAction* TBEditItem2 = nullptr;
    QLineEdit* RotationEdit = nullptr;

    // Bound to the application's "A_ClearMode", "A_AcceptMode" and
    // "A_CancelMode" when the bar activates.
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    void SetProperties() override;
    void Activate() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;
    void AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New) override;

    // The typed texts: set as the mode's scale or rotation and written back;
    // text that is no number (or a scale of 0 or less) beeps and the edit
    // gets its previous text back.
    void ScaleEditAccept();
    void RotationEditAccept();

    // The decimals of an angle typed in that format.
    static int AngleDecimals(TMapAngleFormat Format);

private:
    // The cut-out mode when it runs (on top or not).
    static std::shared_ptr<TOmCutOut> Running();
    // The cut-out mode when it is on top.
    static std::shared_ptr<TOmCutOut> OnTop();
    // The rotation edit's text for Angle in the bar's format.
    QString RotationText(double Angle) const;

    std::array<QPointer<QAction>, 3> FBound;
    // The texts the edits had before the user typed.
    QString FScaleText;
    QString FRotationText;
};
