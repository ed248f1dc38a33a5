#pragma once
// The measuring tool bar: starts and stops the distance measuring mode,
// deletes its last point, shows what was measured (the number of points,
// the lengths, the area and the perimeter) with the size of the length
// labels, and offers the application's clear, accept and cancel commands
// while a mode that may accept the measurement runs. It holds no state of
// its own: everything is read from the running mode. Main thread only.
#include "kernel/forms/MapToolBar.h"

#include <QStringList>
#include <array>
#include <memory>

class QAction;
class QMenu;
class TOmMeasureDistance;

class TtbMeasureDistance : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TtbMeasureDistance(QWidget* Owner);

    static constexpr int Image = 37;
    static constexpr int CheckedImage = 284;
    static const QString Category;

    QAction* A_MeasureDistance = nullptr;
    QAction* A_MDDelete = nullptr;
    QAction* A_MDInfo = nullptr;
    // The drop-down of A_MDInfo with its lines and the label sizes.
    QMenu* TBSubmenuItem1 = nullptr;
    std::array<QAction*, 5> tbiV{};
    QMenu* ShowSize = nullptr;
    std::array<QAction*, 4> ShowSizeItems{};
    // Bound to the application's "A_ClearMode", "A_AcceptMode" and
    // "A_CancelMode" when the bar activates.
    QAction* tbiDeleteAll = nullptr;
    QAction* tbiAccept = nullptr;
    QAction* tbiCancel = nullptr;

    void SetProperties() override;
    void Activate() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;

    void A_MeasureDistanceExecute();
    void A_MDDeleteExecute();
    // Fills the drop-down from the running mode's points.
    void A_MDInfoExecute();
    // Stops the modes that may lie on top; then accepts the measuring mode
    // when it is on top.
    void A_AcceptExecute();

    // The lines of the drop-down for Points: "Počet bodů měření: n", the last
    // segment, the whole length, the area and the perimeter; the lines that
    // do not apply to so few points are empty.
    static std::array<QString, 5> InfoTexts(const TDynCoordFArray& Points);

private:
    // The measuring mode when it runs (on top or not).
    static std::shared_ptr<TOmMeasureDistance> Running();
    // The measuring mode when it is on top.
    static std::shared_ptr<TOmMeasureDistance> OnTop();
    void Bind(QAction* Item, const QString& ActionName, const QString& Caption, const QString& Hint);

    // The application's actions the three items stand for, once bound.
    std::array<QPointer<QAction>, 3> FBound;
};
