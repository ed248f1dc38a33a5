#pragma once
// A small line chart of our own on QPainter: one line series, a bottom and a
// left axis with their titles and ranges, and zoom by a factor around the
// middle of the ranges, undone by a reset. Enough for a height profile; a
// chart library is not needed for one line.
//
// Main thread only, as every widget.
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

struct TChartAxis
{
    QString Title;
    double Minimum = 0;
    double Maximum = 1;
};

class TProfileChart : public QWidget
{
public:
    explicit TProfileChart(QWidget* Parent = nullptr);

    // The axes as set; the zoom shows a part of them.
    TChartAxis BottomAxis;
    TChartAxis LeftAxis;
    // The series and its title, its points in drawing order.
    QString SeriesTitle;
    QList<QPointF> Points;

    // The ranges shown: the axes' divided by the zoom around their middle.
    double Zoom() const { return FZoom; }
    void ZoomPercent(double Percent);
    void UndoZoom();
    void VisibleBottom(double& Min, double& Max) const;
    void VisibleLeft(double& Min, double& Max) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    QSize sizeHint() const override { return QSize(520, 300); }

private:
    double FZoom = 1;
};
