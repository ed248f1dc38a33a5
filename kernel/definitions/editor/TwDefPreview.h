#pragma once
// "Ukázka definice": the definition editor's tool window showing the edited
// definition as it looks in use, in its unsaved state (a point symbol on a
// point, a user line along a sample line, a user hatch in a sample area).
// It owns the picture, the view (a fixed scale or a fit to the definition),
// the sample's zooms, line layout and hatch angle, the vertex marks and the
// scale bar, and keeps those choices per definition kind. The definition is
// drawn once per change into a picture; painting only copies it. Main
// thread only.
#include "kernel/forms/MapToolWindow.h"
#include "kernel/objects/LineDisplay.h"

#include <QImage>

class QAction;
class QActionGroup;

class TTwDefPreview : public TMapToolWindow
{
    Q_OBJECT

public:
    explicit TTwDefPreview(QWidget* Owner);
    ~TTwDefPreview() override;

    // The scales the menu offers; 0 fits the definition.
    static constexpr int ScaleCount = 11;
    static const double Scales[ScaleCount];

    void DoOnCreate() override;
    // Docked right above the object list, dockable left and right.
    void SetProperties() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;
    void Activate() override;

    // The registered window draws the definition anew; nothing without one.
    static void Update();
    // A new picture of the edited definition; without a definition, or with
    // a zoom of 0, the last picture stays.
    void RedrawPreview();
    // The sample's dialogs; true when confirmed.
    bool LineAttribsMnuClick();
    bool AreaAttribsMnuClick();
    void SetScale(double Scale);

    double Scale() const { return FScale; }
    double YZoom() const { return FYZoom; }
    double XZoom() const { return FXZoom; }
    TLineLayout LineLayout() const { return FLineLayout; }
    double AreaAngle() const { return FAreaAngle; }
    // The last picture drawn (null before the first).
    const QImage& Picture() const { return FPicture; }
    // The scale of the picture's view.
    double PictureScale() const { return FPictureScale; }

    QWidget* Paint = nullptr;
    QAction* ShowScaleMnu = nullptr;
    QAction* ShowVerticesMnu = nullptr;
    QAction* AreaAttribsMnu = nullptr;
    QAction* LineAttribsMnu = nullptr;
    QAction* ScaleMnu[ScaleCount] = {};

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The settings of each definition kind apart.
    static QString KindSection(const QString& Section);
    void CheckScaleItem();

    double FScale = 0;
    double FYZoom = 1;
    double FXZoom = 1;
    TLineLayout FLineLayout = llTrim;
    double FAreaAngle = 0;
    QImage FPicture;
    double FPictureScale = 0;
    QActionGroup* FScaleGroup = nullptr;
};

// Registers "TTwDefPreview" by class name, for the editor to create.
void RegisterDefPreviewToolWindow();
