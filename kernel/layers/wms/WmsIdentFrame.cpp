/*
 * Writes a service's response to a file in the temporary folder and shows the same bytes, decoded,
 * in a read-only browser. Update drives this: it takes the response and its format from the
 * object's application data, derives the file name from the format and renders the text as HTML or
 * as plain text. The function at the end registers a creator that hands the frame to the
 * identification window.
 */
#include "kernel/layers/wms/WmsIdentFrame.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Log.h"
#include "kernel/base/Paths.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/objects/GrfObject.h"

#include <QFile>
#include <QLabel>
#include <QStringDecoder>

namespace {

// The frame's margins around its browser.
constexpr int cLeft = 8;
constexpr int cTop = 22;
constexpr int cSpare = 10;

// HTML can declare its own encoding, so its decoder is picked from the bytes; if that encoding is
// not supported, UTF-8 is used. Other text is read as UTF-8.
QString decodedText(const QByteArray& Bytes, bool Html)
{
    QStringDecoder decoder = Html ? QStringDecoder::decoderForHtml(Bytes) : QStringDecoder(QStringDecoder::Utf8);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(Bytes);
}

} // namespace

TWmsIdentFrame::TWmsIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    setObjectName(QStringLiteral("WmsIdentFrame"));
    WebBrowser = new THtmlReportBrowser(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setReadOnly(true);
    // Must come after WebBrowser is created, because the call dereferences it.
    HeadPnlResize();
}

QString TWmsIdentFrame::FeatureInfoFileName(const QString& InfoFormat)
{
    const TTextType type = StrToTextMimeType(InfoFormat);
    const QString extension = type == ttUnknown ? TextTypeExtensions[ttPlain] : TextTypeExtensions[type];
    return GetAppTempDir() + QStringLiteral("WmsFeatureInfo") + extension;
}

void TWmsIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    // An object of another kind, or null, leaves the frame as it was.
    if (!obj)
        return;
    if (HeadPnl)
        HeadPnl->setText(obj->GetAppData(QStringLiteral("Service_Caption")));
    const QByteArray bytes = DecodeTextToBytes(obj->GetAppData(QStringLiteral("Response")));
    const QString format = obj->GetAppData(QStringLiteral("Service_InfoFormat"));
    QString name;
    try {
        name = FeatureInfoFileName(format);
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TWmsIdentFrame.Update: ") + QString::fromUtf8(e.what()));
        return;
    }
    QFile file(name);
    // The bytes go out undecoded, so the file keeps the service's encoding. A short write counts
    // as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        WriteLogLine(mtErr, QStringLiteral("TWmsIdentFrame.Update: ") + file.errorString());
        return;
    }
    file.close();
    FFileName = name;
    // The view shows the file's text; nothing it names is fetched.
    if (StrToTextMimeType(format) == ttHtml)
        WebBrowser->setHtml(decodedText(bytes, true));
    else
        WebBrowser->setPlainText(decodedText(bytes, false));
}

void TWmsIdentFrame::HeadPnlResize()
{
    // The size is held at zero or above: a width of 6 gives 0, not -4.
    WebBrowser->setGeometry(cLeft, cTop, std::max(0, width() - cSpare), std::max(0, height() - cSpare));
}

void TWmsIdentFrame::resizeEvent(QResizeEvent* Event)
{
    TIdentFrame::resizeEvent(Event);
    HeadPnlResize();
}

void RegisterWmsIdentFrameClass()
{
    RegisterClassCreator(QStringLiteral("TWmsIdentFrame"), [](QVariantMap&) {
        TTWIdent* window = TTWIdent::Find();
        if (!window)
            return false;
        window->SetLayerFrame(ltWms, IdentFrameClassOf<TWmsIdentFrame>());
        return true;
    });
}
