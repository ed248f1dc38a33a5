#pragma once
// The gradient meter: a progress bar filled with a colour gradient that grows
// with a value between two bounds, inside 3-D bevels, with an optional centred
// text drawn in the inverse of whatever lies under it. The whole picture is
// rendered into an image first and copied to the screen in one step.
#include "kernel/controls/ColorProfile.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

enum TBevelType { btNone, btNormal, btLowered, btRaised, btFrameLowered, btFrameRaised };
// goVertical: colours change from top to bottom; goHorizontal: left to right.
enum TGradientOrientation { goVertical, goHorizontal };
enum TOptionText { otNone, otCaption, otPercent, otValue };
// Where the bar grows from.
enum TDirectionDrift { ddLeftToRight, ddRightToLeft };

class TGradientMeter;

// The two bevels of a meter; every change repaints the owner.
class TBevelStyle
{
public:
    explicit TBevelStyle(TGradientMeter* Owner) : FOwner(Owner) {}
    TBevelType BevelInner() const { return FInner; }
    void SetBevelInner(TBevelType Value);
    TBevelType BevelOuter() const { return FOuter; }
    void SetBevelOuter(TBevelType Value);
    void Assign(const TBevelStyle& Source);

private:
    TGradientMeter* FOwner;
    TBevelType FInner = btNone;
    TBevelType FOuter = btLowered;
};

// The meter's colours: the gradient's ends and the background on a colour
// display, the simple pair on a low-colour one. Every change repaints.
class TGradMeterColors
{
public:
    enum TIndex { ciColor1, ciColor2, ciSimpleColor, ciBackColor, ciSimpleBack, ciCount };
    explicit TGradMeterColors(TGradientMeter* Owner);
    TColor Color(TIndex Index) const { return FColors[Index]; }
    void SetColor(TIndex Index, TColor Value);
    TColor Color1() const { return FColors[ciColor1]; }
    void SetColor1(TColor Value) { SetColor(ciColor1, Value); }
    TColor Color2() const { return FColors[ciColor2]; }
    void SetColor2(TColor Value) { SetColor(ciColor2, Value); }
    TColor SimpleColor() const { return FColors[ciSimpleColor]; }
    void SetSimpleColor(TColor Value) { SetColor(ciSimpleColor, Value); }
    TColor BackColor() const { return FColors[ciBackColor]; }
    void SetBackColor(TColor Value) { SetColor(ciBackColor, Value); }
    TColor SimpleBack() const { return FColors[ciSimpleBack]; }
    void SetSimpleBack(TColor Value) { SetColor(ciSimpleBack, Value); }
    void Assign(const TGradMeterColors& Source);

private:
    TGradientMeter* FOwner;
    TColor FColors[ciCount];
};

// Rounds a × b / c to the nearest integer, halves away from zero, in 64 bits;
// -1 when c is 0.
int MulDiv(int A, int B, int C);

class TGradientMeter : public QWidget
{
public:
    explicit TGradientMeter(QWidget* Parent = nullptr);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Value() const { return FCurValue; }
    void SetValue(int Value);
    void AddProgress(int Increment);
    int Percent() const;
    void SetPercent(int Value);
    TOptionText OptionText() const { return FOptionText; }
    void SetOptionText(TOptionText Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int BorderOffset() const { return FBrdOffset; }
    void SetBorderOffset(int Value);
    TGradientOrientation GradientOrientation() const { return FGradOrient; }
    void SetGradientOrientation(TGradientOrientation Value);
    // Shows on the next repaint.
    TDirectionDrift DirectionDrift() const { return FDirectionDrift; }
    void SetDirectionDrift(TDirectionDrift Value) { FDirectionDrift = Value; }
    TBevelStyle& BevelStyle() { return FBevelStyle; }
    void SetBevelStyle(const TBevelStyle& Value) { FBevelStyle.Assign(Value); }
    TGradMeterColors& Colors() { return FColors; }
    void SetColors(const TGradMeterColors& Value) { FColors.Assign(Value); }

    // The text shown over the bar ("" with otNone).
    QString DisplayText() const;
    // The bar's rectangle: the client area inside both bevels and the border
    // offset.
    QRect BarRect() const;
    // The number of gradient steps for the current size and orientation.
    int StepCount() const;
    // The step colours (plain RGB) for the current colours and size.
    std::vector<TColor> GradientSteps() const;
    // The whole picture, as it is copied to the screen.
    QImage Render() const;
    // Colour depth in bits per pixel of the device drawn on; below 19 the
    // simple colours are used. By default the widget's own depth.
    std::function<int()> DisplayDepth;
    bool LowColor() const;
    // How often the meter asked to be repainted (every visible change asks).
    int RepaintRequests() const { return FRepaintRequests; }
    // Asks for a repaint.
    void Invalidate();

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void storeValue(int Value);
    int FMinValue = 0;
    int FMaxValue = 100;
    int FCurValue = 50;
    TOptionText FOptionText = otPercent;
    TBevelStyle FBevelStyle;
    TGradientOrientation FGradOrient = goVertical;
    TGradMeterColors FColors;
    int FBrdOffset = 1;
    TDirectionDrift FDirectionDrift = ddLeftToRight;
    QString FCaption;
    int FRepaintRequests = 0;
};
