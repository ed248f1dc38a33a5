#pragma once
// TWmsIdentFrame: what the identification tool window shows for an object
// of the web map service layer: the service's feature information, written
// to "WmsFeatureInfo" with the extension of its text type in the program's
// temporary folder (replacing an earlier one) and shown from there. The view
// reads nothing from the network, runs no script and follows no link: the
// page comes from a server of somebody else. Main thread only.
#include "kernel/layers/TwIdent.h"

class THtmlReportBrowser;

class TWmsIdentFrame : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TWmsIdentFrame(QWidget* Owner = nullptr);

    // Shows the "Response" of one result object.
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;
    // The browser follows the frame's size.
    void HeadPnlResize();

    // The file the last response went to; empty before any.
    QString FileName() const { return FFileName; }
    // The file name of a response of that information type: ".txt" for
    // the unknown type.
    static QString FeatureInfoFileName(const QString& InfoFormat);

    THtmlReportBrowser* WebBrowser = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    QString FFileName;
};

// Registers the frame's creator by class name, for the layer's activation.
void RegisterWmsIdentFrameClass();
