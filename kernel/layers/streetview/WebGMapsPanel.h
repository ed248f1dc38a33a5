#pragma once
// TWebGMapsPanel: the web-map panel of the Street View window. It shows the
// street-level imagery of the web-map service in a web view: a page of our
// own loads the service's map script from an address template (a setting,
// the service's public script address by default) with the key
// percent-encoded into it, and talks to the panel over a web channel: the
// panorama reports its moves, turns and the end of loading, the panel sets
// the place, the heading and the visibility. The key never reaches the log,
// a message or the panel's text.
//
// Without the service (no network) the page says so in place of the
// imagery. Where the web engine cannot be used at all, Launch opens the
// place in the desktop's web browser instead, and no event is heard.
// Main thread only.
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;
class QWebEngineView;
class TWebGMapsBridge;

class TWebGMapsPanel : public QWidget
{
    Q_OBJECT

public:
    static inline const QString ApiUrlSetting = QStringLiteral("WebMap/StreetViewApiUrl");
    // The web-map service's public address of its map script; the script is
    // loaded by our page, with the key chosen in the key dialog.
    static inline const QString DefaultApiUrl =
        QStringLiteral("https://maps.googleapis.com/maps/api/js?key={key}&language={language}");
    // The service's public page of a panorama, which a browser opens without a key.
    static inline const QString BrowserUrl = QStringLiteral(
        "https://www.google.com/maps/@?api=1&map_action=pano&viewpoint={lat},{lng}&heading={heading}&pitch={pitch}");
    static inline const QString TextUnavailable = QStringLiteral("Služba Street View není dostupná.");
    static inline const QString TextBrowserFailed = QStringLiteral("Webový prohlížeč se nepodařilo spustit.");
    static inline const QString TextNoAddress = QStringLiteral("Adresa služby Street View není nastavena.");
    static inline const QString TextInBrowser = QStringLiteral("Street View je otevřeno ve webovém prohlížeči.");

    // Seams: the desktop's web browser, and whether the web engine can be
    // used here; unset, the engine is used where its helper process is
    // installed (QTWEBENGINEPROCESS_PATH, else Qt's own) and a screen is.
    static inline std::function<bool(const QUrl&)> OpenUrl;
    static inline std::function<bool()> WebEngineUsable;

    explicit TWebGMapsPanel(QWidget* Parent = nullptr);
    ~TWebGMapsPanel() override;

    // What the window sets before a launch.
    QString APIKey;
    QString LocationAPIKey;
    double MapDefaultLatitude = 0;
    double MapDefaultLongitude = 0;
    double StreetViewDefaultLatitude = 0;
    double StreetViewDefaultLongitude = 0;
    int StreetViewHeading = 0;
    bool StreetViewVisible = false;
    int MapZoom = 18;
    QString Language = QStringLiteral("cs");

    // The template's address for the current settings: {key} the key
    // percent-encoded, {lat} and {lng} with seven decimals and ".", {heading},
    // {pitch} (0) and {language}. An empty template gives an empty address.
    static QUrl BuildAddress(const QString& Template, const QString& Key, double Latitude, double Longitude,
                             int Heading, int Pitch, const QString& Language);
    // The script address of the setting (its default when unset).
    static QString ApiUrlTemplate();

    // Shows the panorama of the current settings; false when nothing could
    // be opened (no address, or the browser refused).
    bool Launch();
    // The address last launched (the browser's in the fallback); empty before.
    QUrl LastAddress() const { return FLastAddress; }
    // The computer's location as the page last reported it; false when it
    // reported none.
    bool CurrentLocation(double& Latitude, double& Longitude) const;
    // What the panel says instead of imagery; empty while it shows imagery.
    QString StatusText() const;
    // The web view once the engine has started; null before and in the fallback.
    QWebEngineView* View() const { return FView; }
    bool InBrowser() const { return FInBrowser; }

    // Events of the panorama.
    std::function<void(double Latitude, double Longitude, int X, int Y)> OnStreetViewMove;
    std::function<void(int Heading, int Pitch, int Zoom)> OnStreetViewChange;
    std::function<void()> OnDownloadFinish;

    // The bridge's calls, as the page makes them.
    void PageMoved(double Latitude, double Longitude);
    void PageTurned(int Heading, int Pitch, int Zoom);
    void PageLoaded(bool HasLocation, double Latitude, double Longitude);
    void PageUnavailable();

Q_SIGNALS:
    // Raised on every event heard from the page (tests wait for it).
    void PageEvent(const QString& Name);

private:
    void SetStatus(const QString& Text);
    QString PageHtml(const QUrl& Script) const;

    QStackedLayout* FStack = nullptr;
    QLabel* FStatus = nullptr;
    QWebEngineView* FView = nullptr;
    TWebGMapsBridge* FBridge = nullptr;
    QUrl FLastAddress;
    bool FInBrowser = false;
    bool FHasLocation = false;
    double FLocationLatitude = 0;
    double FLocationLongitude = 0;
};

// The object the page sees over the web channel as "panel".
class TWebGMapsBridge : public QObject
{
    Q_OBJECT

public:
    explicit TWebGMapsBridge(TWebGMapsPanel* Panel) : QObject(Panel), FPanel(Panel) {}

    Q_INVOKABLE void streetViewMove(double Latitude, double Longitude) { FPanel->PageMoved(Latitude, Longitude); }
    Q_INVOKABLE void streetViewChange(int Heading, int Pitch, int Zoom) { FPanel->PageTurned(Heading, Pitch, Zoom); }
    Q_INVOKABLE void downloadFinish(bool HasLocation, double Latitude, double Longitude)
    {
        FPanel->PageLoaded(HasLocation, Latitude, Longitude);
    }
    Q_INVOKABLE void unavailable() { FPanel->PageUnavailable(); }

private:
    TWebGMapsPanel* FPanel;
};
