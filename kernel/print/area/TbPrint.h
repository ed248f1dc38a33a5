#pragma once
// The print tool bar: switches the print-area mode on and off, chooses the
// running mode's cut mode, scale, turn, clip polygon and template, opens the
// preview and the printer set-up, and carries the application's accept,
// cancel and clear commands while the mode is on top. Besides the last scale
// and turn it shows, everything is read from the running mode each time the
// controls are updated. Main thread only.
#include "kernel/display/MenuEdit.h"
#include "kernel/forms/MapToolBar.h"

#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QWidgetAction;
class TOmPrint;

class TtbPrint : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TtbPrint(QWidget* Owner);

    static constexpr int Image = 42;
    static constexpr int CheckedImage = 292;
    static const QString Category;
    static constexpr std::array<int, 10> Scales = ToolBarScales;

    QAction* A_Print = nullptr;
    QAction* A_PrintClipArea = nullptr;
    QAction* A_PrintStretch = nullptr;
    QAction* A_PrintFloat = nullptr;
    QAction* A_PrintTiles = nullptr;
    QAction* A_PrintScale = nullptr;
    QAction* A_PrintRotation = nullptr;
    QAction* A_PrintPreview = nullptr;
    QAction* A_PrinterSetup = nullptr;

    QMenu* mnScale = nullptr;
    std::array<QAction*, 10> ScaleItems{};
    QWidgetAction* TBEditItem1 = nullptr;
    QLineEdit* ScaleEdit = nullptr;
    QMenu* mnRotation = nullptr;
    std::array<QAction*, 8> R{};
    QWidgetAction* TBEditItem2 = nullptr;
    QLineEdit* RotationEdit = nullptr;
    // The template drop-down, filled each time it opens.
    QAction* TemplateBtn = nullptr;
    QMenu* mnTemplate = nullptr;

    // Bound to "A_ClearMode", "A_AcceptMode" and "A_CancelMode" when the bar
    // activates.
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    void SetProperties() override;
    void Activate() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;
    void AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New) override;

    void A_PrintExecute();
    void A_PrintClipAreaExecute();
    void A_PrinterSetupExecute();
    // The typed texts; text that is no number sounds the error beep and
    // changes nothing.
    void ScaleEditAccept();
    void RotationEditAccept();
    // The template drop-down as it opens.
    void FillTemplateMenu();

    double ShownScale() const { return FScale; }
    float ShownRotation() const { return FRotation; }

private:
    static std::shared_ptr<TOmPrint> Running();

    double FScale = 1000;
    float FRotation = 0;
    std::array<QPointer<QAction>, 3> FBound;
    QString FScaleText;
    QString FRotationText;
};
