#pragma once
// What the point layers (the address points, the lighting devices) share:
// a pile of point symbols with number labels on one level, drawn and
// identified in a scale range, the nearest point found by position, and the
// identification frame and connection mode and tool bar they bring in. Each
// layer gives its tables, names, settings and what its labels say.
//
// Main thread only.
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerComm.h"

#include <functional>

class IObjPointCfg;
class IObjTextCfg;

class TPointLayer : public TLayerComm
{
public:
    static inline const QString SessionName = QStringLiteral("applic");
    // The stamps under which the layer's table keeps the data info of the
    // cadastre and of the street network its names come from, and the
    // captions of the reads that bring the names in step.
    static inline const QString CadasterStamp = QStringLiteral("Cadaster");
    static inline const QString StreetNetStamp = QStringLiteral("StreetNet");
    static inline const QString CadasterProgress = QStringLiteral("Aktualizace názvů katastrů");
    static inline const QString StreetProgress = QStringLiteral("Aktualizace názvů ulic");
    static constexpr uint8_t PointKind = 8;
    static constexpr uint8_t TextKind = 5;

    // The scale test of drawing and identification.
    static bool InScaleRange(const TMapScaleRange& Range, double Scale);
    // Whether an element at Distance beats the best so far: a distance that
    // is not a number never does (it would beat every later one too).
    static bool Nearer(double Distance, double Best) { return Distance < Best; }
    // The distance of two points, one below a tenth of a millimetre none.
    static double PointDistance(const TMapCoordF& A, const TMapCoordF& B);

    // One pass over the visible elements of window WinID, the canvas
    // prepared and each element handed to Proc.
    virtual TReadResult Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc) = 0;

    const IPileFilePtr& PileFile() const { return FPileFile; }

protected:
    TPointLayer(TLayerType LayerType, const QString& PileTableName, uint16_t Level);

    // The database the application names for the layer.
    static QString DatabaseOf(TLayerType LayerType);
    IPileFilePtr AttachPile(const QString& Database) const;
    // The identification frame, and beside a graphic-file layer (tying
    // objects to points needs objects to tie) the connection tool bar and
    // the connection mode Mode.
    void RunCreators(const QString& Caller, const QString& IdentFrameClass, const QString& ConnectToolBarClass,
                     const QString& ConnectModeClass, int Mode);

    struct TPilePaint
    {
        // Whether the pass reads the symbols, the labels (one at least).
        bool Symbols, Labels;
        std::shared_ptr<IObjPointCfg> Symbol;
        std::shared_ptr<IObjTextCfg> Label;
        // How far the symbol's opacity is shifted down for its fill.
        int FillOpacityShift = 0;
        // The table the map window is told each element belongs to.
        QString ObjectTable;
        // The window's bounding rectangle grown by a margin on every side.
        std::function<TMapRectF(const TMapRectF&, double)> Inflate;
        // What a label shows of its stored text; none: all of it.
        std::function<QString(const QString&)> LabelText;
    };
    // The pass over the existing pile with the canvas prepared by Style.
    TReadResult PaintPile(IMapCanvas& MapCanvas, const TPilePaint& Style, const TPileElementProc& Proc);

    // A pass of drawing or (Ident) identification: none unless Ready (the
    // layer's data and settings there), the window drawn (identified) in and
    // the scale in Range; a failed one reported (on drawing only when
    // painting the window).
    TReadResult PassPoints(bool Ready, const TMapScaleRange& Range, bool Ident, TTarget Target, TWinID WinID,
                           IMapCanvas& MapCanvas, const TPileElementProc& Proc);

    // The number of the nearest point element of Area that Accept takes, by
    // Distance, nearer than Best; 0 when none is.
    int32_t NearestPoint(const TMapRectF& Area, double Best, const std::function<bool(const IPileElement&)>& Accept,
                         const std::function<double(const TMapCoordF&)>& Distance);

    // Adds the pile's table name and its last error to the drawing report.
    void ReportPileError();

    IPileFilePtr FPileFile;

private:
    QString FPileTableName;
    uint16_t FLevel;
};

// A point layer over one data table (FDataFile, of the pointer type TFilePtr)
// whose configuration answers through TCfgIntf: what it draws and identifies
// needs the configuration (its scale range), identification and the data
// info the table too, which HasData tells.
template <class TCfgIntf, class TFilePtr>
class TPointTableLayer : public TPointLayer
{
public:
    void Deactivate() override
    {
        CloseAndNil(FPileFile);
        CloseAndNil(FDataFile);
    }
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override
    {
        const bool data = HasData();
        const std::shared_ptr<TCfgIntf> cfg = CfgOf();
        return PassPoints(data && cfg, cfg ? cfg->GetScaleRange() : TMapScaleRange{}, true, twIdent, WinID, MapCanvas,
                          [&](const IPileElementPtr& E) { IdentHit(*E, MapCanvas, Rect, Objects); });
    }
    QString DataFileInfo() override { return HasData() ? FDataFile->GetAppData(QStringLiteral("Info")) : QString(); }

    const TFilePtr& DataFile() const { return FDataFile; }

protected:
    using TPointLayer::TPointLayer;

    std::shared_ptr<TCfgIntf> CfgOf() { return std::dynamic_pointer_cast<TCfgIntf>(Cfg()); }
    // A pass of drawing: each visible element of the window handed to Proc.
    TReadResult DrawPoints(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc)
    {
        const std::shared_ptr<TCfgIntf> cfg = CfgOf();
        return PassPoints(cfg != nullptr, cfg ? cfg->GetScaleRange() : TMapScaleRange{}, false, Target, WinID,
                          MapCanvas, Proc);
    }

    TFilePtr FDataFile;
};
