#pragma once
// "Mapový přehled": the tool window with an overview of the application's
// whole working area, drawn once by the paint manager's preview drawing,
// with the view frames of the open map windows over it. A click centres the
// active map window there, a drag gives it the dragged rectangle; with an
// area layer chosen in its menu the window names that layer's objects under
// the pointer and a click zooms the active window to the object. The GUI
// registry creates it at login. Main thread only.
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/SnapTypes.h"
#include "kernel/forms/MapToolWindow.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <memory>
#include <vector>

class IGrfObject;
class QAction;
class QActionGroup;

class TTwPreview : public TMapToolWindow
{
    Q_OBJECT

public:
    explicit TTwPreview(QWidget* Owner);
    ~TTwPreview() override;

    static constexpr int Image = 534;
    // The area layers whose objects the window can name under the pointer.
    static const TLayerType IdentLayers[7];

    void DoOnCreate() override;
    // Dock 3 (right), dockable left and right, shown by default.
    void SetProperties() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void DoOnShow(QWidget* Host) override;
    void DoOnHide(QWidget* Host) override;
    void UpdateControls() override;
    void RefreshCfg() override;
    // The layer items show only for the paint manager's preview layers.
    void MenuPopup() override;

    // The registered window draws the overview anew (the GUI registry at
    // activation) or only repaints its frames (after a map window redrew,
    // opened, closed or became active).
    static void Redraw();
    static void Update();

    // Draws the overview anew for the paint box's size.
    void Rebuild();

    TLayerType ActiveLayer() const { return FActiveLayer; }
    // Chooses the layer named under the pointer (ltNone: the view frames).
    void SetActiveLayer(TLayerType Layer);
    IMapProjectionPtr Projection() const { return FPr; }
    const QImage& Picture() const { return FBmp; }
    // The paint box's hint: what a click does and the map coordinates.
    QString PaintHint() const;
    // The object under the pointer in the naming mode.
    std::shared_ptr<IGrfObject> HoveredObject() const { return FObj; }

    QWidget* Paint = nullptr;
    QAction* mniSelfSelection = nullptr;
    // One per kind of IdentLayers present in the layer manager at creation.
    QList<QAction*> IdentItems;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void PaintPaint();
    void MouseDown(const QMouseEvent& Event);
    void MouseMove(const QPoint& P);
    void MouseUp(const QMouseEvent& Event);
    void MouseLeave();
    int AddQuick(const TSnapInfo& Info);
    // The frames of the open map windows and the object under the pointer.
    void PaintFrames(QPainter& Painter);
    // The rubber rectangle of a drag, in paint-box pixels.
    QPolygonF RubberPolygon() const;
    void SetPaintHint(const QString& Text, const QPoint& P);

    TLayerType FActiveLayer = ltNone;
    QRect FRect;
    bool FDown = false;
    std::shared_ptr<IGrfObject> FObj;
    QString FHint;
    IMapProjectionPtr FPr;
    QImage FBmp;
    QImage FIdent;
    std::vector<TSnapInfo> FQuickTable;
    QActionGroup* FLayerGroup = nullptr;
};
