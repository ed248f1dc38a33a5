#pragma once
// The small controls that group a dialog: the panel with a thin frame and a
// caption set into its top edge, the one-pixel separator line and the slim
// track bar. Frame and line take the outer frame colour of an enabled
// read-only control, so that groups, separators and read-only edits share it.
#include "kernel/controls/ColorProfile.h"

#include <QFont>
#include <QImage>
#include <QSlider>
#include <QWidget>

// The colour of the panel's frame and the separator's line.
TColor CrPanelFrameColor();

class TcrPanel : public QWidget
{
public:
    explicit TcrPanel(QWidget* Parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    QFont CaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(const QFont& Value);
    // The caption as it is drawn: between blanks, cut with an ellipsis where
    // it does not fit; empty without a caption.
    QString ShownCaption() const;
    // The picture copied to the screen.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QString FCaption;
    QFont FCaptionFont;
    bool FOwnCaptionFont = false;
};

class TcrSeparator : public QWidget
{
public:
    explicit TcrSeparator(QWidget* Parent = nullptr);
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

class TcrCustomTrackBar : public QSlider
{
public:
    explicit TcrCustomTrackBar(QWidget* Parent = nullptr);
    ~TcrCustomTrackBar() override;

    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int Value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);

private:
    void applyTicks();
    int FThumbLength = 12;
    TTickMark FTickMarks = tmBoth;
    TTickStyle FTickStyle = tsNone;
};

class TcrTrackBar : public TcrCustomTrackBar
{
public:
    explicit TcrTrackBar(QWidget* Parent = nullptr) : TcrCustomTrackBar(Parent) {}
};
