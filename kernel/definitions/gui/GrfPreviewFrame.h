#pragma once
// TGrfPreviewFrame: the frame that shows one graphic object as a scaled
// sample. Dialogs embed it: the definitions dialogs preview a point, line or
// hatch definition on a sample object, the graphic-attributes frames the
// object being set up. The host hands the frame an object; the frame works on
// a copy placed at DefOrigin, picks a scale (fitted to the sample, the active
// map window's, or a fixed one from the pop-up menu), draws the copy, marks
// its characteristic points and optionally a scale bar. The host's object is
// never changed.
//
// Drawing a sample can be expensive (a point definition of thousands of
// objects), so the frame renders into an image only when what it shows can
// have changed: a new object, a new size, another menu setting, another
// background, error colour or screen resolution of the paint service, and in
// the map-window mode another scale of the active map window. A paint event
// only copies the image.
//
// A definition under edit that is not stored yet reaches the drawing through
// the graphic-file cache's preview definition: the frame sets it for each of
// its drawings and puts the cache's previous one back afterwards, whatever
// happens while drawing.
//
// Main thread only.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/forms/BaseForm.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class IGrfObject;
class INVObject;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPainter;

class TGrfPreviewFrame;

// The paint box of the frame: its paint events copy the frame's image.
class TGrfPreviewPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TGrfPreviewPaintBox(TGrfPreviewFrame* Frame);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TGrfPreviewFrame* FFrame;
};

class TGrfPreviewFrame : public TxFrame
{
    Q_OBJECT

public:
    explicit TGrfPreviewFrame(QWidget* Owner = nullptr);
    ~TGrfPreviewFrame() override;

    // The message shown without an object, for an unknown style and for a
    // missing point, line or hatch definition.
    static const QString NoPreviewText;
    static const QString StyleNotFoundText;
    static const QString DefinitionNotFoundText;
    // The scale of the fixed mode when none is stored.
    static constexpr int DefaultScale = 200;

    // ---- components ----
    TGrfPreviewPaintBox* Paint = nullptr;
    // Hidden; its picture is given to picture objects that have none.
    QLabel* PreviewPic = nullptr;
    QMenu* PreviewMnu = nullptr;
    QAction* ShowScaleMnu = nullptr;
    QAction* ShowLabelMnu = nullptr;
    QAction* AutoScaleMnu = nullptr;
    QAction* ViewScaleMnu = nullptr;
    // 1:50000 down to 1: 50; each item's data is its scale number.
    std::array<QAction*, 10> ScaleMnu{};
    // The twelve radio items: at most one scale mode is checked.
    QActionGroup* ModeGroup = nullptr;

    // Whether the label switch is offered and stored; set by the host
    // before the configuration is loaded.
    bool AllowShowLabel() const { return FAllowShowLabel; }
    void SetAllowShowLabel(bool Value) { FAllowShowLabel = Value; }
    // The fixed scale number (1 : n).
    int Scale() const { return FScale; }

    // Shows Obj (null: the message "bez náhledu"); the frame keeps the
    // reference and draws at once.
    void Preview(const std::shared_ptr<IGrfObject>& Obj);
    // The same, with PreviewDef standing in for the stored definition of
    // its kind and number in every drawing of this frame (null: none).
    void Preview(const std::shared_ptr<IGrfObject>& Obj, const std::shared_ptr<INVObject>& PreviewDef);
    // Draws the sample anew now. An exception of the drawing passes to the
    // caller, the cache's preview definition put back.
    void Repaint();

    // The keys "ShowScale", "ShowLabel" (only with AllowShowLabel), "Scale",
    // "AutoScale" and "ViewScale" of Section. The view mode wins over the
    // automatic one and that over a scale item; a stored scale that no item
    // has checks none and is still the fixed scale.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);

    // The sample picture of picture objects without a picture of their own.
    void SetPreviewPicture(const QImage& Image);
    QImage PreviewPicture() const;

    // ---- what the last drawing showed ----
    const QImage& Bitmap() const { return FBitmap; }
    // The message drawn instead of a sample; empty when a sample was drawn.
    QString ShownMessage() const { return FShownMessage; }
    // The scale number of the sample's view; 0 when no sample was drawn.
    double ShownScale() const { return FShownScale; }
    // The extent the automatic scale fitted (before its margin); the empty
    // rectangle in the other modes.
    TMapRectF ShownExtent() const { return FShownExtent; }
    // The units of the scale bar.
    TMapUnit ShownUnits() const { return FShownUnits; }

    // The paint box's paint: draws anew when what the image shows is out of
    // date, then copies the image. Errors of the drawing are logged.
    void PaintPaint(QPainter& Painter);
    // Copies the image onto Painter; false, with the log line
    // "<class>: DrawCachedBitmap error", when it could not.
    bool DrawCachedBitmap(QPainter& Painter);

private:
    // What besides the object and the menu the image depends on.
    struct TRenderKey
    {
        int Width = -1;
        int Height = -1;
        uint32_t BackgroundColor = 0;
        uint32_t ErrorColor = 0;
        double Resolution = 0;
        // The active map window's scale in the map-window mode, else 0.
        double ViewScale = 0;
        friend bool operator==(const TRenderKey&, const TRenderKey&) = default;
    };
    TRenderKey CurrentKey() const;
    // Renders the image for Key.
    void Render(const TRenderKey& Key);
    void DrawSample(const TRenderKey& Key);
    void DrawMessage(const TRenderKey& Key, const QString& Text);
    // The finished image without alpha, ready to be copied.
    void MakeOpaque(const TRenderKey& Key);
    // Menu handlers: a scale mode or scale item chosen; a switch toggled.
    void ModeClick(QAction* Item);
    void ScaleClick(QAction* Item);
    void Redraw();

    std::shared_ptr<IGrfObject> FObj;
    std::shared_ptr<INVObject> FPreviewDef;
    int FScale = DefaultScale;
    bool FAllowShowLabel = false;

    QImage FBitmap;
    // Invalid until the first drawing.
    TRenderKey FKey;
    QString FShownMessage;
    double FShownScale = 0;
    TMapRectF FShownExtent{};
    TMapUnit FShownUnits = muMeter;
};
