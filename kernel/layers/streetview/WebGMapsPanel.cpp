/*
 * Shows a panorama either in an embedded web view or, without a usable engine, in the desktop's
 * browser. Launch chooses the way, fills an address template and, for the web view, loads a page
 * built from cPage. The page calls the bridge over the web channel, the bridge calls the panel's
 * Page methods, and these run the owner's callback, if there is one, before raising PageEvent. A
 * stacked layout shows either the status label or the web view, and SetStatus switches between
 * them.
 */
#include "kernel/layers/streetview/WebGMapsPanel.h"

#include "kernel/base/UserSettings.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLabel>
#include <QSettings>
#include <QStackedLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Seven decimals (about a centimetre) with "." whatever the regional settings.
QString Degrees(double Value)
{
    return QString::number(Value, 'f', 7);
}

// The page: the web channel's script inline, the place as numbers, and the
// service's script after the elements it fills; the panorama's events go to
// the panel's bridge.
const char* const cPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>html,body,#pano{height:100%;margin:0;padding:0}#msg{font:14px sans-serif;padding:8px}</style>
</head><body><div id="msg"></div><div id="pano"></div>
<script>%CHANNEL%</script>
<script>
var place = {lat: %LAT%, lng: %LNG%, heading: %HEADING%, pitch: 0, zoom: %ZOOM%, visible: %VISIBLE%};
var bridge = null, scriptState = 0, started = false, pano = null;
function karboStart() {
  if (!bridge || scriptState === 0 || started) return;
  started = true;
  if (scriptState < 0 || !(window.google && google.maps && google.maps.StreetViewPanorama)) {
    bridge.unavailable();
    document.getElementById('msg').textContent = 'Služba Street View není dostupná.';
    return;
  }
  pano = new google.maps.StreetViewPanorama(document.getElementById('pano'), {
    position: {lat: place.lat, lng: place.lng}, pov: {heading: place.heading, pitch: place.pitch},
    zoom: 1, visible: place.visible});
  pano.addListener('position_changed', function () {
    var p = pano.getPosition(); bridge.streetViewMove(p.lat(), p.lng());
  });
  pano.addListener('pov_changed', function () {
    var v = pano.getPov(); bridge.streetViewChange(Math.round(v.heading), Math.round(v.pitch), pano.getZoom ? Math.round(pano.getZoom()) : 0);
  });
  var done = function (loc) {
    bridge.downloadFinish(!!loc, loc ? loc.coords.latitude : 0, loc ? loc.coords.longitude : 0);
  };
  if (window.karboLocation) { window.karboLocation(done); }
  else if (navigator.geolocation) {
    navigator.geolocation.getCurrentPosition(done, function () { done(null); }, {timeout: 5000});
  } else { done(null); }
}
new QWebChannel(qt.webChannelTransport, function (channel) { bridge = channel.objects.panel; karboStart(); });
</script>
<script src="%SCRIPT%" onload="scriptState = 1; karboStart();" onerror="scriptState = -1; karboStart();"></script>
</body></html>)";

// Reads the channel script from Qt's built-in resources so that it can stand inline in the page;
// an empty string when the resource cannot be opened.
QString ChannelScript()
{
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Escapes the text for a quoted attribute: "js?key=K&language=cs" becomes
// "js?key=K&amp;language=cs", and a quotation mark cannot end the attribute early.
QString HtmlAttribute(const QString& Text)
{
    return Text.toHtmlEscaped();
}

// The page of the panel. The console of the service's script may name the
// script's address, which holds the key: nothing of it is passed on.
class TWebGMapsPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // The base implementation would write the message to Qt's logging; the empty body drops it.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

// Whether the web engine can run here: a screen of the windowing system and
// the engine's helper process, which a machine without the engine's
// libraries lacks.
bool EngineInstalled()
{
    // The cast also fails for a missing or console-only application, so it comes before the
    // platform's name is asked for.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QStringLiteral("minimal"))
        return false;
    const QString helper = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    // A path set in the environment decides alone: if no file is there, Qt's own directory is not
    // tried.
    if (!helper.isEmpty())
        return QFile::exists(helper);
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                         QStringLiteral("/QtWebEngineProcess"));
}

} // namespace

// Only the status label is made here. The web view waits for the first Launch that needs it, so
// creating the panel does not start the web engine.
TWebGMapsPanel::TWebGMapsPanel(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("WebGMaps"));
    FStack = new QStackedLayout(this);
    FStack->setContentsMargins(0, 0, 0, 0);
    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    FStatus->setAlignment(Qt::AlignCenter);
    FStatus->setWordWrap(true);
    FStack->addWidget(FStatus);
}

TWebGMapsPanel::~TWebGMapsPanel() = default;

// The setting is read at every call, so a change applies at the next launch. The default stands in
// only for a missing setting; one stored as empty stays empty and makes Launch report that no
// address is set.
QString TWebGMapsPanel::ApiUrlTemplate()
{
    return OpenUserSettings()->value(ApiUrlSetting, DefaultApiUrl).toString();
}

QUrl TWebGMapsPanel::BuildAddress(const QString& Template, const QString& Key, double Latitude, double Longitude,
                                  int Heading, int Pitch, const QString& Language)
{
    if (Template.trimmed().isEmpty())
        return QUrl();
    QString text = Template;
    // The key is encoded before the other marks are replaced: a key containing "{lat}" becomes
    // "%7Blat%7D" and is not taken for a mark. The encoded text is plain ASCII, so fromLatin1
    // loses nothing.
    text.replace(QStringLiteral("{key}"), QString::fromLatin1(QUrl::toPercentEncoding(Key)));
    text.replace(QStringLiteral("{lat}"), Degrees(Latitude));
    text.replace(QStringLiteral("{lng}"), Degrees(Longitude));
    text.replace(QStringLiteral("{heading}"), QString::number(Heading));
    text.replace(QStringLiteral("{pitch}"), QString::number(Pitch));
    text.replace(QStringLiteral("{language}"), QString::fromLatin1(QUrl::toPercentEncoding(Language)));
    // Strict parsing does not repair a malformed template; the address comes out invalid, which
    // Launch tests.
    return QUrl(text, QUrl::StrictMode);
}

// Fills the marks of cPage. In the page, karboStart is called when the channel is ready and when
// the service's script has loaded or failed; it goes on only once both have happened, in whichever
// order, and then only one time.
QString TWebGMapsPanel::PageHtml(const QUrl& Script) const
{
    QString page = QString::fromUtf8(cPage);
    page.replace(QStringLiteral("%CHANNEL%"), ChannelScript());
    page.replace(QStringLiteral("%LAT%"), Degrees(StreetViewDefaultLatitude));
    page.replace(QStringLiteral("%LNG%"), Degrees(StreetViewDefaultLongitude));
    page.replace(QStringLiteral("%HEADING%"), QString::number(StreetViewHeading));
    page.replace(QStringLiteral("%ZOOM%"), QString::number(MapZoom));
    page.replace(QStringLiteral("%VISIBLE%"), StreetViewVisible ? QStringLiteral("true") : QStringLiteral("false"));
    // The address goes in last, so its own percent signs are not searched for the other marks.
    page.replace(QStringLiteral("%SCRIPT%"), HtmlAttribute(Script.toString(QUrl::FullyEncoded)));
    return page;
}

// May be called again for every new place: the view, bridge and channel are made once and only the
// page is loaded anew. True in the web view means that loading has begun; a service that fails
// later is reported through PageUnavailable.
bool TWebGMapsPanel::Launch()
{
    // Forgets the previous page's answer, so CurrentLocation gives false until the new page has
    // reported.
    FHasLocation = false;
    const bool engine = WebEngineUsable ? WebEngineUsable() : EngineInstalled();
    if (!engine) {
        FInBrowser = true;
        const QUrl address = BuildAddress(BrowserUrl, APIKey, StreetViewDefaultLatitude, StreetViewDefaultLongitude,
                                          StreetViewHeading, 0, Language);
        FLastAddress = address;
        const bool opened = OpenUrl ? OpenUrl(address) : QDesktopServices::openUrl(address);
        SetStatus(opened ? TextInBrowser : TextBrowserFailed);
        return opened;
    }
    FInBrowser = false;
    const QUrl script = BuildAddress(ApiUrlTemplate(), APIKey, StreetViewDefaultLatitude,
                                     StreetViewDefaultLongitude, StreetViewHeading, 0, Language);
    FLastAddress = script;
    if (script.isEmpty() || !script.isValid()) {
        SetStatus(TextNoAddress);
        return false;
    }
    if (!FView) {
        FView = new QWebEngineView(this);
        FView->setObjectName(QStringLiteral("WebView"));
        FView->setPage(new TWebGMapsPage(FView));
        FBridge = new TWebGMapsBridge(this);
        auto* channel = new QWebChannel(FView->page());
        // The name must match channel.objects.panel in the page, and the object must be registered
        // before the page connects, or the page would not find it.
        channel->registerObject(QStringLiteral("panel"), FBridge);
        FView->page()->setWebChannel(channel);
        FStack->addWidget(FView);
    }
    // The base address gives the page its origin and goes without the query, which is where the
    // default template carries the key.
    FView->setHtml(PageHtml(script), script.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment));
    // Has to follow the creation of the view: an empty text brings the view to the front only if
    // there is one.
    SetStatus(QString());
    return true;
}

// The two values are written even when the result is false, so the caller must test the result
// before using them.
bool TWebGMapsPanel::CurrentLocation(double& Latitude, double& Longitude) const
{
    Latitude = FLocationLatitude;
    Longitude = FLocationLongitude;
    return FHasLocation;
}

// Goes by which widget is in front, so a text left in the hidden label is not returned.
QString TWebGMapsPanel::StatusText() const
{
    return FStack->currentWidget() == FStatus ? FStatus->text() : QString();
}

void TWebGMapsPanel::SetStatus(const QString& Text)
{
    FStatus->setText(Text);
    if (Text.isEmpty() && FView)
        FStack->setCurrentWidget(FView);
    else
        FStack->setCurrentWidget(FStatus);
}

// The page has no screen position to give, so the callback gets 0 for X and Y.
void TWebGMapsPanel::PageMoved(double Latitude, double Longitude)
{
    if (OnStreetViewMove)
        OnStreetViewMove(Latitude, Longitude, 0, 0);
    Q_EMIT PageEvent(QStringLiteral("StreetViewMove"));
}

void TWebGMapsPanel::PageTurned(int Heading, int Pitch, int Zoom)
{
    if (OnStreetViewChange)
        OnStreetViewChange(Heading, Pitch, Zoom);
    Q_EMIT PageEvent(QStringLiteral("StreetViewChange"));
}

// The location is stored before the callback runs, because the window's handler reads it back
// through CurrentLocation. Without a location the page sends false and two zeros.
void TWebGMapsPanel::PageLoaded(bool HasLocation, double Latitude, double Longitude)
{
    FHasLocation = HasLocation;
    FLocationLatitude = Latitude;
    FLocationLongitude = Longitude;
    if (OnDownloadFinish)
        OnDownloadFinish();
    Q_EMIT PageEvent(QStringLiteral("DownloadFinish"));
}

// Covers the web view with the message; the next successful Launch brings the view back.
void TWebGMapsPanel::PageUnavailable()
{
    SetStatus(TextUnavailable);
    Q_EMIT PageEvent(QStringLiteral("Unavailable"));
}
