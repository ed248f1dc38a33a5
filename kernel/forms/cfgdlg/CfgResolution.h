#pragma once
// The page that calibrates the screen resolution: the user lays a ruler on
// the monitor and sets the dots per inch (typed, or dragged in the preview,
// one dot per inch for every 5 pixels) until the drawn rulers match it. The
// value is kept as "Value" of the page's section; only values from 10 to 500
// are taken. Main thread only.
#include "kernel/forms/CfgFrame.h"

#include <QImage>

class QLabel;
class QSpinBox;
class TValueState;

// The preview box: shows the rendered rulers and turns horizontal drags
// into steps of the resolution.
class TCfgResolutionPaint : public QWidget
{
    Q_OBJECT

public:
    explicit TCfgResolutionPaint(QWidget* Parent = nullptr);
    QImage Preview;
    // Called with whole steps of dots per inch while the mouse drags.
    std::function<void(int Steps)> OnSteps;
    // The x where the drag began (less the pixels already turned into
    // steps); 0 when none.
    int FDown = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class TCfgResolution : public TCfgFrame
{
    Q_OBJECT

public:
    // Pixels of drag for one dot per inch.
    static constexpr int DragPixelsPerDpi = 5;
    static constexpr int MinResolution = 10;
    static constexpr int MaxResolution = 500;

    explicit TCfgResolution(QWidget* Owner = nullptr);

    QSpinBox* ResolutionEdi = nullptr;
    TValueState* ResolutionChg = nullptr;
    TCfgResolutionPaint* Paint = nullptr;

    void Load(const IMapCfgStoragePtr& Cfg) override;
    void Default(const IMapCfgStoragePtr& Cfg) override;
    void Select() override;
    void Save(const IMapCfgStoragePtr& Cfg) override;
    // A value outside 10..500 is refused.
    bool Validate(QWidget*& Focus, QString& Msg) override;

    // The rulers of Size drawn for Dpi dots per inch: the button-face
    // background, a white band inset 5 pixels left and right and 12 top and
    // bottom, in it from its right end leftwards a ruler of millimetres
    // (numbered in centimetres) and one of printer's points (numbered every
    // 72).
    static QImage RenderPreview(const QSize& Size, double Dpi);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showValue(const IMapCfgStoragePtr& Cfg);
    void valueChanged(int Value);
    void repaintPreview();
    bool FUpdating = false;
};
