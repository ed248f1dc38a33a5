#pragma once
// "Následování linie": the tool bar of the follow-contour mode. Its two
// start buttons start the mode in one of its two flavours (as far as
// possible, or stopping at each junction), switch the flavour or, pressed
// again, end it; the branch buttons choose and follow a candidate, and the
// last point or the whole line can be taken back. The flavour chosen last
// is kept in the user's dynamic storage; the main menu's and the main tool
// bar's item repeat it with Ctrl+F. It talks to the mode only through
// IOMFollowContour. Main thread only.
#include "kernel/base/ConstructionModesIntf.h"
#include "kernel/forms/MapToolBar.h"

#include <QPointer>
#include <memory>

class QAction;

class TTbFollowContour : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbFollowContour(QWidget* Owner);

    static constexpr int Image = 239;
    static constexpr int GoFarImage = 239;
    static constexpr int GoFarCheckedImage = 296;
    static constexpr int SelectImage = 240;
    static constexpr int SelectCheckedImage = 297;
    static const QString KeyGoFar;

    QAction* A_FollowGoFar = nullptr;
    QAction* A_FollowSelect = nullptr;
    QAction* A_FollowLeftSolution = nullptr;
    QAction* A_FollowGo = nullptr;
    QAction* A_FollowRightSolution = nullptr;
    QAction* A_FollowDeleteLatsPoint = nullptr;
    QAction* ClearBtn = nullptr;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    // "GoFar" of the bar's section in the user's dynamic storage.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // Starts, switches or (the flavour already chosen) ends the mode.
    void Start(bool GoFar);
    bool GoFar() const { return FGoFar; }
    // Whether the modes running now leave the bar usable.
    static bool Usable();

private:
    static std::shared_ptr<IOMFollowContour> Running();
    void BindRepeatedItems();

    bool FGoFar = true;
    QPointer<QAction> FClear;
};

void RegisterFollowContourToolBarClass();
