#pragma once
// TLayerWms: the map layer of web map services (kind ltWms). Drawing a map
// window asks every switched-on service, in the window's order, for the
// image of each tile of the window and draws the images with the service's
// adjustments; identifying asks the services for feature information at the
// clicked point and hands the answers to the identification frame as line
// objects (a small cross) carrying the body.
//
// The tiles of a view are fetched at once on threads of the layer's tile
// loader. An open map window does not wait for them: it is drawn with the
// pictures that are there and drawn again as the others come, so the
// program stays usable, and Esc ends the transfers. A print or an export
// waits for its pictures, the process control kept up to date meanwhile so
// that its abort ends the transfers. Identification asks on the main thread,
// bounded by the layer's time-out. A failing tile or service is a line of
// the drawing report, never a dialog, and the other services are drawn. The
// last pictures are kept for the redraws that follow (a failure for 30 s).
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/wms/LayerWmsCfg.h"
#include "kernel/layers/wms/WmsTileLoader.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>

class ILayerWms : public virtual ILayerComm
{
public:
    virtual TLayerWmsCfgPtr WmsCfg() = 0;
};

class TLayerWms : public TLayerComm, public ILayerWms
{
public:
    TLayerWms();
    ~TLayerWms() override;

    static inline const QString ClassName = QStringLiteral("TLayerWms");  // "TLayerWms", the prefix of its log lines
    static inline const QString ActionModuleClass = QStringLiteral("TLayerWmsActions");
    static inline const QString IdentFrameClass = QStringLiteral("TWmsIdentFrame");
    // The drawing-report line of a failing tile or service.
    static inline const QString ReportFormat = QStringLiteral("WMS: %s!<BR>Chybový kód: %s<BR>Popis chyby: %s");
    static inline const QString CodeCommunication = QStringLiteral("Chyba komunikace s http serverem");
    static inline const QString CodeUnexpected = QStringLiteral("Neočekávaná chyba");
    static inline const QString TextUnknownAnswer = QStringLiteral("Wms server generoval neznámou chybu.");
    static inline const QString TextImageTooLarge = QStringLiteral("Obrázek je větší než požadovaný výřez");
    static inline const QString TextNoImage = QStringLiteral("Odpověď serveru není platný obrázek");

    ILayerConfigPtr CreateLayerConfig() override;
    TLayerWmsCfgPtr WmsCfg() override;
    using TLayerComm::Cfg;
    // Registers the identification frame and brings in the action module.
    void Activate() override;
    void Deactivate() override {}
    // 0 when done, 1 when the user aborted, 2 when a service failed.
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    // One line object per answering service; the first failing service ends
    // the identification with 2 (the objects already added stay).
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    // The object's "Service_Caption".
    QString ObjectName(const IMapObject& MapObject) override;
    // The layer has no objects of its own: an information and an empty text.
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    // The transfers of the map pictures (for tests: how many are under way).
    TWmsTileLoader* TileLoader() const { return FLoader.get(); }

private:
    void startLoader();
    std::unique_ptr<TWmsTileLoader> FLoader;
    // The windows drawn while their pictures were on their way.
    QSet<TWinID> FWaitingWindows;
    // The tiles of each window's last view drawn.
    QHash<TWinID, QStringList> FWindowKeys;
};

// Makes the layer manager create the web map service layer for ltWms, and
// registers its identification frame and action module by class name.
void RegisterLayerWmsClass();
