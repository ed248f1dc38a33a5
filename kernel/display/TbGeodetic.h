#pragma once
// "Geodetické funkce": the tool bar of the geodetic construction mode. Its
// four buttons start the mode with a construction, switch it or (pressed
// again) end it; its two spin edits carry the construction's values; it
// switches the distances shown and binds the application's clear, accept
// and cancel commands. The construction chosen last is kept in the user's
// dynamic storage and repeated by the main menu's and main tool bar's
// geodetic item. It talks to the mode only through IOMGeodetic. Main
// thread only.
#include "kernel/base/ConstructionModesIntf.h"
#include "kernel/forms/MapToolBar.h"

#include <QHash>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class TcrSpinEdit;

class TtbGeodetic : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TtbGeodetic(QWidget* Owner);

    static constexpr int Image = 59;
    // The images of the four constructions, unchecked and checked.
    static constexpr std::array<int, 4> Images = {59, 60, 61, 62};
    static constexpr std::array<int, 4> CheckedImages = {286, 287, 288, 289};
    static const QString KeyGeodeticMode;

    std::array<QAction*, 4> A_Geodetic{};
    QAction* A_GeodeticShow = nullptr;
    QLabel* LblRA = nullptr;
    QLabel* LblRB = nullptr;
    TcrSpinEdit* EdRA = nullptr;
    TcrSpinEdit* EdRB = nullptr;
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    // "GeodeticMode" of the bar's section in the user's dynamic storage
    // (not in Cfg); a value outside 1..4 reads as 1.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // Construction N (1..4): starts the mode with it, switches to it, or
    // ends the mode when it is the construction already chosen.
    void A_GeodeticExecute(int N);
    void A_GeodeticShowExecute();
    void EdRAValueChange(double Value);
    void EdRBValueChange(double Value);

    TGeodeticMode Mode() const { return FMode; }
    // Whether the two spin edits are in the bar (not at a side dock).
    bool ValueEditsShown() const;
    // The action the main menu and the main tool bar repeat.
    QAction* ModeAction() const { return A_Geodetic[size_t(std::clamp(int(FMode), 1, 4) - 1)]; }

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    static std::shared_ptr<IOMGeodetic> Running();
    void Bind(QAction* Item, const QString& ActionName, const QString& Caption, const QString& Hint);
    // The spin edits show only at the top or bottom or floating.
    void DockChanged();
    // The main menu's and the main tool bar's geodetic item follow FMode.
    void BindRepeatedItems();

    TGeodeticMode FMode = gmCirclesIntersection;
    std::array<QPointer<QAction>, 3> FBound;
    QHash<QObject*, std::function<void()>> FCommits;
    QAction* FEdRAItem = nullptr;
    QAction* FEdRBItem = nullptr;
    QAction* FLblRAItem = nullptr;
    QAction* FLblRBItem = nullptr;
};
