#pragma once
// TTwStreetView: the dockable tool window of the Street View mode. It shows
// the panorama of the place and heading the mode picked, in the web-map
// panel; walking and turning in the panorama go back to the mode, which
// keeps the map in step. Each showing is logged in the access log while the
// mode runs; the panel's key is the key store's at every update of the
// controls. Hiding the window ends the mode.
//
// Registered with the GUI registry at login by its class name. Main thread
// only.
#include "kernel/forms/MapToolWindow.h"
#include "kernel/layers/streetview/StreetViewAccess.h"

#include <QImage>
#include <array>

class IOmStreetView;
class QLabel;
class TWebGMapsPanel;

class TTwStreetView : public TMapToolWindow
{
    Q_OBJECT

public:
    static inline const QString ClassName = QStringLiteral("TTwStreetView");
    static constexpr int Image = 616;
    // The hide button's panel: its size, its distance from the top and its
    // colour (red, green and blue 41 each).
    static constexpr int HidePanelWidth = 28;
    static constexpr int HidePanelHeight = 56;
    static constexpr int HidePanelTop = 10;
    static constexpr int HidePanelColor = 2697513;

    explicit TTwStreetView(QWidget* Owner);
    ~TTwStreetView() override;

    void DoOnCreate() override;
    void DoOnDestroy() override;
    void DoOnShow(QWidget* Host) override;
    void DoOnHide(QWidget* Host) override;
    void SetProperties() override;
    void UpdateControls() override;
    void ActivateDependentMode() override;
    void DeactivateDependentMode() override;
    void MenuPopup() override;

    // Shows the panorama at the mode's InfoCoord with its heading, logs the
    // showing and shows the window.
    void Refresh();

    // The handlers of the panel's events.
    void WebGMapsStreetViewMove(double Latitude, double Longitude, int X, int Y);
    void WebGMapsStreetViewChange(int Heading, int Pitch, int Zoom);
    void WebGMapsDownloadFinish();
    void imgHideClick();
    void imgHideMouseEnter();
    void imgHideMouseLeave();

    TWebGMapsPanel* WebGMaps = nullptr;
    QWidget* pnlHide = nullptr;
    QLabel* imgHide = nullptr;
    // The place, heading and masked key of the last showing.
    QLabel* lblPlace = nullptr;

    const IStreetViewAccessLogPtr& StreetViewAccess() const { return FStreetViewAccess; }
    const QImage& HidePicture(int Index) const { return FHidePictures.at(size_t(Index)); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The mode of the dispatcher's active mode when it is Street View.
    static std::shared_ptr<IOmStreetView> Mode();
    void DrawHidePicture(int Index);
    // A WGS84 place as the national grid gives it; false for a place the
    // conversion refuses, which must not move the mode.
    static bool ToGrid(double Latitude, double Longitude, TMapCoordF& P);

    std::array<QImage, 2> FHidePictures;
    IStreetViewAccessLogPtr FStreetViewAccess;
};

// Makes the window known by its class name to the login's GUI pieces.
void RegisterStreetViewToolWindowClass();
