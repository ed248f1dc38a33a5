#pragma once
// The report components: texts, database captions and values, system
// variables, drawing areas for the map and pictures, placed on the branches
// of a report template. One object serves the design surface (drawn on
// screen with grab squares), the preview and the printer; only its
// resolution (Dpi) and the drawing mode differ.
//
// Geometry is kept twice: the pixel bounds of the widget at Dpi, and the
// millimetre record that the template stores. Drawing happens on a QPainter
// whose transform makes one unit one point (Dpi / 72 pixels), so that pens,
// fonts and shapes come out the same size on every device; pen widths count
// device pixels. Main thread only.
#include "kernel/base/PictureIntf.h"
#include "kernel/controls/DesigningComponent.h"
#include "kernel/print/ReportTypes.h"

#include <QImage>
#include <QVariant>
#include <functional>
#include <memory>

class TrCustomBranch;
class TrCustomComponent;
class QPainter;

// A component asks its owner for a value (database value, caption, system
// variable); an invalid QVariant means none.
using TGetDataEvent = std::function<void(TrCustomComponent* Component, QVariant& Data)>;
using TDrawEvent = std::function<void(TrCustomComponent* Component)>;

class TrCustomComponent : public TDesigningComponent
{
public:
    // The owner branch also becomes the parent widget; it may be null (a
    // component on its own, as the tests make them).
    explicit TrCustomComponent(TrCustomBranch* Owner);
    ~TrCustomComponent() override;

    TrCustomBranch* Owner() const { return FOwner; }
    virtual TrComponentType GetComponentType() const = 0;
    TrComponentType ComponentType() const { return GetComponentType(); }
    virtual TPropertyKinds GetPropertyKinds() const;
    TPropertyKinds PropertyKinds() const { return GetPropertyKinds(); }
    // An invalid QVariant for a kind the class does not have.
    virtual QVariant GetProperties(TPropertyKind Kind);
    // An invalid (Null) value changes nothing.
    virtual void SetProperties(TPropertyKind Kind, const QVariant& Value);

    // Draws in point units on a painter prepared by Paint or PrintTo.
    virtual void Draw(QPainter& Painter, TrPrintMode Mode);
    // Draws on Painter (device pixels, the component's top-left at the
    // origin); nothing without a painter.
    virtual void PrintTo(QPainter* Painter, TrPrintMode Mode);

    QString ComponentName() const { return FComponentName; }
    void SetComponentName(const QString& Value) { FComponentName = Value; }
    const TrCustomData& MmData() const { return FMmData; }
    TrPenData& PenData() { return FPenData; }
    const TrPenData& PenData() const { return FPenData; }
    uint32_t BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(uint32_t Value);
    TrDpi Dpi() const { return FDpi; }
    void SetDpi(const TrDpi& Value);
    uint32_t ConflictColor() const { return FConflictColor; }
    void SetConflictColor(uint32_t Value) { FConflictColor = Value; }
    bool Monochrome() const { return FMonochrome; }
    void SetMonochrome(bool Value) { FMonochrome = Value; }
    bool ResolveConflict() const { return FResolveConflict; }
    void SetResolveConflict(bool Value) { FResolveConflict = Value; }
    TrAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TrAnchors Value) { FAnchors = Value; }

    void UpdateHint(QWidget* Sender, const QRect& Bounds, TComponentHandlerAction Kind, QString& Text) override;
    // The component's name.
    QString Description() const override { return FComponentName; }
    // Fits the component to paper dx mm wider and dy mm taller than the
    // template, by its anchors; the millimetre record stays.
    void UpdateAnchors(double dy, double dx);
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;

    // The base name followed by a blank and the first number from 1 that no
    // other component of Owner carries.
    static QString MakeUniqueName(TrCustomBranch* Owner, const QString& BaseName);
    // Pen width in points: Round(PenData.Width) device pixels, or one pixel
    // for the design outline.
    float PenWidthPoints() const;

protected:
    void Paint(QPainter& Painter) override;
    // Pen, fill and text colours after the conflict and monochrome rules.
    uint32_t PenColor() const;
    // The drawing rectangle and the inner rectangle, in points.
    QRectF DrawingRect() const;
    QRectF InnerRect() const;
    // Sets up Painter in points and calls Draw.
    void DrawInPoints(QPainter& Painter, TrPrintMode Mode);
    // A font of Size points for this painter's device and transform.
    static QFont MakeFont(const QString& Name, double Size, TrFontStyles Style, const QPainter& Painter);
    // Applies the millimetre value of one geometry kind to the pixel bounds.
    void ApplyMm(TPropertyKind Kind, double Mm);
    // The class's default size, in pixels and millimetres.
    void InitSize(TrComponentType Type);
    void BoundsChanged() override;

    TrCustomData FMmData;

private:
    TrCustomBranch* FOwner;
    QString FComponentName;
    TrPenData FPenData;
    uint32_t FBackgroundColor = 0xFFFFFFFF;
    TrDpi FDpi;
    uint32_t FConflictColor = 0xFF000000;
    bool FMonochrome = false;
    bool FResolveConflict = false;
    TrAnchors FAnchors{akLeft, akTop};
};

class TrCustomCaption : public TrCustomComponent
{
public:
    explicit TrCustomCaption(TrCustomBranch* Owner);
    QVariant GetProperties(TPropertyKind Kind) override;
    void SetProperties(TPropertyKind Kind, const QVariant& Value) override;
    void Draw(QPainter& Painter, TrPrintMode Mode) override;
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;

    QString Text() const { return FText; }
    // Sets the text and, with AutoSize, fits the size to it.
    void SetText(const QString& Value);
    bool AutoSize() const { return FAutoSize; }
    int Alignment() const { return FAlignment; }
    TrBrushData& BrushData() { return FBrushData; }
    TrFontData& FontData() { return FFontData; }
    // The fill and text colours after the conflict and monochrome rules.
    uint32_t FillColor() const;
    uint32_t TextColor() const;
    // Fits the size to the text when AutoSize is set.
    void AutoSizeToText();

protected:
    // The text drawn (the data classes ask their event first).
    virtual QString DrawnText() { return FText; }
    QString FText;

private:
    bool FAutoSize = false;
    int FAlignment = 0;
    TrBrushData FBrushData;
    TrFontData FFontData;
};

class TrCaption : public TrCustomCaption
{
public:
    explicit TrCaption(TrCustomBranch* Owner);
    TrComponentType GetComponentType() const override { return rctCaption; }
    TPropertyKinds GetPropertyKinds() const override;
    QVariant GetProperties(TPropertyKind Kind) override;
    void SetProperties(TPropertyKind Kind, const QVariant& Value) override;
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;
};

class TrCustomDbComponent : public TrCustomCaption
{
public:
    explicit TrCustomDbComponent(TrCustomBranch* Owner) : TrCustomCaption(Owner) {}
    TPropertyKinds GetPropertyKinds() const override;
    QVariant GetProperties(TPropertyKind Kind) override;
    void SetProperties(TPropertyKind Kind, const QVariant& Value) override;
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;
    QString FieldName() const { return FFieldName; }

private:
    QString FFieldName;
};

class TrDbCaption : public TrCustomDbComponent
{
public:
    explicit TrDbCaption(TrCustomBranch* Owner);
    TrComponentType GetComponentType() const override { return rctDbCaption; }
    TGetDataEvent OnGetFieldCaption;

protected:
    QString DrawnText() override;
};

class TrDbData : public TrCustomDbComponent
{
public:
    explicit TrDbData(TrCustomBranch* Owner);
    TrComponentType GetComponentType() const override { return rctDbData; }
    TPropertyKinds GetPropertyKinds() const override;
    QVariant GetProperties(TPropertyKind Kind) override;
    void SetProperties(TPropertyKind Kind, const QVariant& Value) override;
    void Draw(QPainter& Painter, TrPrintMode Mode) override;
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;
    // With AutoSize and the event, takes the text from the event so that the
    // size fits the data before drawing.
    void UpdateData();
    bool ShowZero() const { return FShowZero; }
    // The text of a database value: numbers in the Czech form, a numeric 0
    // as one blank unless ShowZero, dates and times without a zero date or
    // a midnight time, Null as empty text.
    QString ValueText(const QVariant& Value) const;

    TGetDataEvent OnGetDbData;

private:
    bool FShowZero = false;
};

class TrSysData : public TrCustomCaption
{
public:
    explicit TrSysData(TrCustomBranch* Owner);
    TrComponentType GetComponentType() const override { return rctSysData; }
    TPropertyKinds GetPropertyKinds() const override;
    QVariant GetProperties(TPropertyKind Kind) override;
    void SetProperties(TPropertyKind Kind, const QVariant& Value) override;
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;
    void UpdateData();
    TSysDataType DataType() const { return FDataType; }

    TGetDataEvent OnGetSysData;

protected:
    QString DrawnText() override;

private:
    TSysDataType FDataType = sdtDate;
};

class TrCanvas : public TrCustomComponent
{
public:
    explicit TrCanvas(TrCustomBranch* Owner);
    TrComponentType GetComponentType() const override { return rctCanvas; }
    TPropertyKinds GetPropertyKinds() const override;
    QVariant GetProperties(TPropertyKind Kind) override;
    void SetProperties(TPropertyKind Kind, const QVariant& Value) override;
    void Draw(QPainter& Painter, TrPrintMode Mode) override;
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;

    QString CanvasName() const { return FCanvasName; }
    // The painter being drawn on, in device pixels with the component's
    // top-left at the origin; null outside drawing.
    QPainter* DrawHDC() const { return FDrawHDC; }
    // The design caption's font size of the last design drawing (points).
    double LastCaptionSize() const { return FLastCaptionSize; }

    TGetDataEvent OnGetCanvasCaption;
    TDrawEvent OnDraw;

private:
    QString FCanvasName;
    QPainter* FDrawHDC = nullptr;
    double FLastCaptionSize = 0;
};

class TrPicture : public TrCustomComponent
{
public:
    explicit TrPicture(TrCustomBranch* Owner);
    TrComponentType GetComponentType() const override { return rctPicture; }
    TPropertyKinds GetPropertyKinds() const override;
    QVariant GetProperties(TPropertyKind Kind) override;
    void SetProperties(TPropertyKind Kind, const QVariant& Value) override;
    void Draw(QPainter& Painter, TrPrintMode Mode) override;
    void LoadFromXML(const IXmlNodePtr& Element, int Version) override;
    void SaveToXML(const IXmlNodePtr& Element) override;

    const IGdiPicturePtr& Picture() const { return FPicture; }
    bool Proportional() const { return FProportional; }
    bool Transparent() const { return FTransparent; }
    // Whether the design bitmap is cached (dropped on bounds, picture or
    // proportion changes).
    bool HasCachedBitmap() const { return !FCache.isNull(); }

protected:
    void BoundsChanged() override;

private:
    IGdiPicturePtr FPicture;
    QImage FCache;
    bool FProportional = true;
    bool FTransparent = false;
};

// The component of the type, owned by the branch; null for rctNone or an
// unknown number. A report with a component factory of its own makes them
// through it first.
TrCustomComponent* CreateReportComponent(TrCustomBranch* Owner, int Type);
// Makes a report's components in place of the standard classes (reports of
// another kind keep the template format); null leaves the type standard.
using TReportComponentFactory = std::function<TrCustomComponent*(TrCustomBranch* Owner, int Type)>;
// The size a new component of the type has (114 × 15 or 343 × 191).
QSize DefaultComponentSize(TrComponentType Type);
// A copy of Image with the grey matrix (each of red, green and blue
// 0.33 × (R + G + B), alpha unchanged) and gamma 2.5 applied.
QImage MonochromeImage(const QImage& Image);
