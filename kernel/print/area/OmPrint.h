#pragma once
// TOmPrint: the print-area mode. While it runs, the map windows show the
// print area over the map; the user moves it (a drag inside), turns it (a
// drag outside), resizes it by its eight handles and, with Shift, leaves
// sheets of a multi-sheet printout out. The mode owns the area, the sheet
// table and an undo memory of its own, keeps its template, and hands
// template, sheet table and the painting callback to the print preview and
// the print wizard. Each activation makes a new object (RegisterPrintModeClass
// makes the class known by its name, as the login registers modes). Main
// thread only.
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/services/PrintAreaTemplate.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/print/CustomReport.h"
#include "kernel/print/WizardReport.h"
#include "kernel/print/area/PrintArea.h"
#include "kernel/print/area/SheetTable.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class IObjArea;
class QPainter;

// The print-area mode as its tool bar reaches it. The template of the print
// travels as the whole record (GetPrintTemplate); GetTemplate of the base
// gives its XML text, as the print preview asks for it.
class IOMPrint : public IPrintAreaTemplate
{
public:
    virtual std::shared_ptr<IObjArea> GetClipArea() const = 0;
    virtual double GetPageHeight() const = 0;
    virtual double GetPageWidth() const = 0;
    virtual float GetRotation() const = 0;
    virtual double GetScale() const = 0;
    virtual double GetTileHeight() const = 0;
    virtual TMapCoordF GetTileOrigin() const = 0;
    virtual double GetTileWidth() const = 0;
    virtual TOmPrintCutMode GetCutMode() const = 0;
    // A query forwarded to the sheet table; nothing asks it, and it answers
    // nothing.
    virtual QVariant SheetQuery(const QString& Query) = 0;
    virtual TTemplateCfg GetPrintTemplate() = 0;
    virtual void SetTemplate(const TTemplateCfg& Value) = 0;
    virtual bool IsTemplateEmpty() const = 0;
    virtual void SetCutMode(TOmPrintCutMode Value) = 0;
    virtual void SetClipArea(const std::shared_ptr<IObjArea>& Value) = 0;
    virtual void SetRotation(float Value) = 0;
    virtual void SetScale(double Value) = 0;
    virtual void SetTileHeight(double Value) = 0;
    virtual void SetTileOrigin(const TMapCoordF& Value) = 0;
    virtual void SetTileWidth(double Value) = 0;
    virtual void DesignTemplate() = 0;
    virtual void Preview() = 0;
};

enum class TOmPrintMovingMode : uint8_t { mmNone, mmMove, mmRotation, mmResize, mmShift, mmSelect };

class TOmPrint : public TOperatingMode, public IOMPrint
{
public:
    static constexpr uint32_t InactiveColor = 0x78808080;
    static const QString ResetQuestionId;
    static const QString ResetQuestion;

    // The report's seams: the real preview and wizard by default, recording
    // doubles in tests.
    using TPreviewRun = std::function<bool(const TTemplateCfg&, const IidaDataSourcePtr&,
                                           const TReportComponentDrawEvent&)>;
    using TWizardRun = std::function<bool(const QString& Group, TTemplateCfg&, const IidaDataSourcePtr&,
                                          const TGetComponentNamesEvent&, const TReportComponentDrawEvent&)>;
    static TPreviewRun PreviewRun;
    static TPreviewRun PrintRun;
    static TWizardRun WizardRun;
    // The map furniture routines the canvases "Rose" and "Scale" draw with.
    using TRoseDraw = std::function<void(IMapCanvas&, const TMapCoordF& Center, TRoseNorth, const TMapSize& Size,
                                         const TMapSize& PenWidth, uint8_t Opacity)>;
    using TScaleDraw = std::function<void(IMapCanvas&, TMapUnit, const TMapCoordF& Position, const TMapSize& Width,
                                          const TMapSize& Height, const TMapSize& PenWidth, const TMapSize& FontSize,
                                          uint8_t Opacity)>;
    static TRoseDraw RoseDraw;
    static TScaleDraw ScaleDraw;

    TOmPrint(TOperatingModeType ModeType, TDBAction Action);
    ~TOmPrint() override;

    // ---- IOMPrint --------------------------------------------------------------------------
    std::shared_ptr<IObjArea> GetClipArea() const override { return FData.ClipArea; }
    double GetPageHeight() const override { return FData.PageHeight; }
    double GetPageWidth() const override { return FData.PageWidth; }
    float GetRotation() const override { return FData.Rotation; }
    double GetScale() const override { return FData.Scale; }
    double GetTileHeight() const override { return FData.TileHeight; }
    TMapCoordF GetTileOrigin() const override { return FData.TileOrigin; }
    double GetTileWidth() const override { return FData.TileWidth; }
    TOmPrintCutMode GetCutMode() const override { return FData.CutMode; }
    QVariant SheetQuery(const QString& Query) override;
    TTemplateCfg GetPrintTemplate() override;
    QString GetTemplate() override { return GetPrintTemplate().Data; }
    void SetTemplate(const TTemplateCfg& Value) override;
    bool IsTemplateEmpty() const override;
    void SetCutMode(TOmPrintCutMode Value) override;
    void SetClipArea(const std::shared_ptr<IObjArea>& Value) override;
    void SetRotation(float Value) override;
    void SetScale(double Value) override;
    void SetTileHeight(double Value) override;
    void SetTileOrigin(const TMapCoordF& Value) override;
    void SetTileWidth(double Value) override;
    void RefreshTemplate() override { SetTemplate(FTemplate); }
    void DesignTemplate() override;
    void Preview() override;

    // ---- the mode -----------------------------------------------------------------------
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    bool IsActiveRect() override;
    TMapRectF ActiveRect(float Angle) override;
    bool CanUndo() override { return FMemoryIndex > 0; }
    bool CanRedo() override { return FMemoryIndex < int(FMemory.size()) - 1; }
    bool CanAccept() override { return true; }
    bool CanClear() override { return true; }
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    void Accept() override;
    void Clear() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // The canvas names offered to the template designer, name=caption.
    static void CanvasNames(QStringList& Names);
    // Paints a canvas component "Map", "Rose" or "Scale" of a page of the
    // sheet table into the component's painter; other components and calls
    // outside their drawing are left alone. The painter's state is the same
    // afterwards on every path.
    void PaintCanvas(TcrCustomReport* Report, TrCustomBranch* Branch, TrCustomComponent* Component, const void* Rec);

    // ---- state, for the tool bar and for tests ---------------------------------------------
    struct THit
    {
        TOmPrintMovingMode Mode = TOmPrintMovingMode::mmRotation;
        int Handle = -1;
        QString Hint;
    };
    THit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) const;
    const tOMPrintRec& Data() const { return FData; }
    tOMPrintRec& EditData() { return FData; }
    bool Active() const { return FActive; }
    int MemoryIndex() const { return FMemoryIndex; }
    int MemoryCount() const { return int(FMemory.size()); }
    TPrintSheetTable* SheetTable() const { return FMemTable.get(); }
    TOmPrintMovingMode MovingMode() const { return FMovingMode; }
    const std::array<TMapCoordF, 8>& Handles() const { return P; }
    const TDynCoordFArray& Border() const { return FBorder; }
    TTemplateCfg Template() const { return FTemplate; }
    // Fills the sheet table from the area; False when there is no table or
    // the area cannot be printed (the user has been told).
    bool FillSheetTable();
    // The area anew from the active map window's view.
    void ResetFromView();

protected:
    void DoOnCreate() override;

private:
    struct TMemoryRec
    {
        tOMPrintRec Data;
        QString Caption;
    };

    double Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const;
    void Remember(const QString& Caption);
    void Restore(int Index);
    void Change(const QString& Caption, bool Repaint = true);
    // Whether the page size changed.
    bool RefreshPageSize(bool Warn);
    // The four corners of the drag's feedback.
    TDynCoordFArray DragCorners() const;
    void DrawDrag(const std::shared_ptr<IMapWindow>& MapWin);
    void ResizeTo(const std::shared_ptr<IMapWindow>& MapWin);
    void ToggleSheets(QList<int32_t>& Disabled) const;
    void Layout();
    // The sheet painting of a record on a painter of a component of W × H
    // pixels at Dpi.
    void PaintMap(QPainter& Painter, int W, int H, double Dpi, const TPrintSheetRec& Rec);
    void PaintRose(QPainter& Painter, int W, int H, double Dpi, const TPrintSheetRec& Rec);
    void PaintScale(QPainter& Painter, int W, int H, double Dpi, const TPrintSheetRec& Rec);
    void PaintSheetOverlay(IMapCanvas& MC, bool Numbers);

    tOMPrintRec FData;
    bool FActive = false;
    QList<TMemoryRec> FMemory;
    int FMemoryIndex = 0;
    std::unique_ptr<TPrintSheetTable> FMemTable;
    TTemplateCfg FTemplate;
    bool FNextUpdateStreched = false;

    TOmPrintMovingMode FMovingMode = TOmPrintMovingMode::mmNone;
    TMapCoordF M1;
    TMapCoordF M2;
    std::array<TMapCoordF, 8> P{};
    int PInd = -1;
    TMapCoordF O;
    double DW = 0;
    double DH = 0;
    double Angle = 0;
    int SX = 0;
    int SY = 0;
    int RX = 0;
    int RY = 0;
    TMapRectF FRect;
    TDynCoordFArray FBorder;
    std::weak_ptr<IMapWindow> FDragWindow;
    bool FDragShown = false;
};

// Registers the mode's class by its name: the login's call with the
// parameter "Mode" (the kind's number) registers TOmPrint with the dispatcher.
void RegisterPrintModeClass();
