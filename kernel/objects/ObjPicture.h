#pragma once
// TObjPicture: the graphic object of kind 7, a raster or vector picture
// placed on the map as a rectangle of a width and height in metres centred
// at an origin, rotated and skewed, with colour adjustments (one colour,
// brightness, contrast, gamma, opacity) and an optional border. The encoded
// image is kept in the shape description with the name of its file.
//
// The display section is written as version 4 (0 to 3 read), the
// description as version 2 (0 and 1 read). The picture is stored as the
// bytes it was loaded from while it is unchanged, so that saving a moved
// picture never encodes a JPEG again. Drawing is in ObjPictureDraw.cpp.
#include "kernel/base/PictureIntf.h"
#include "kernel/objects/GrfObject.h"

class IGdiPicture;

// How the picture looks.
struct TPictureDisplay
{
    bool MonochromeUse = false;
    TPaletteColor MonochromeColor = 0;
    float Brightness = 0.0f;
    float Contrast = 0.0f;
    float Gamma = 1.0f;
    TOpacity Opacity = 255;
    // 0 draws no border.
    TMapSize BorderWidth{0.0, muPoint};
    TPaletteColor BorderColor = 0;
    TOpacity BorderOpacity = 255;

    friend bool operator==(const TPictureDisplay&, const TPictureDisplay&) = default;
};
const TPictureDisplay& DefaultPictureDisplay();

// Where the picture lies; the image itself is the object's picture.
struct TPictureDescription
{
    // Kept for information.
    QString SrcFileName;
    // The picture's centre.
    TMapCoordF Origin;
    // Radians, 0 to 2 pi.
    float Rotation = 0;
    // Metres along Y.
    float Width = 0;
    // Metres along X; negative for a mirrored picture.
    float Height = 0;
    float Skew = 0;
};

class IObjPicture : public virtual IGrfObject
{
public:
    virtual TPictureDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const TPictureDisplay& Value) = 0;
    // Filled through the loads and through the picture itself.
    virtual IPicturePtr GetPicture() const = 0;
    virtual QString GetSrcFileName() const = 0;
    virtual void SetSrcFileName(const QString& Value) = 0;
    virtual float GetBrightness() const = 0;
    virtual float GetContrast() const = 0;
    virtual void SetBrightness(float Value) = 0;
    virtual void SetContrast(float Value) = 0;
    virtual float GetGamma() const = 0;
    virtual bool GetMonochromeUse() const = 0;
    virtual TPaletteColor GetMonochromeColor() const = 0;
    virtual void SetGamma(float Value) = 0;
    virtual void SetMonochromeUse(bool Value) = 0;
    virtual void SetMonochromeColor(TPaletteColor Value) = 0;
    virtual TOpacity GetOpacity() const = 0;
    virtual void SetOpacity(TOpacity Value) = 0;
    virtual TPaletteColor GetBorderColor() const = 0;
    virtual TMapSize GetBorderWidth() const = 0;
    virtual void SetBorderColor(TPaletteColor Value) = 0;
    virtual void SetBorderWidth(const TMapSize& Value) = 0;
    // Brought into 0 to 2 pi.
    virtual void SetRotation(float Value) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual float GetWidth() const = 0;
    virtual void SetWidth(float Value) = 0;
    virtual float GetHeight() const = 0;
    virtual void SetHeight(float Value) = 0;
    virtual float GetSkew() const = 0;
    virtual void SetSkew(float Value) = 0;
    virtual TOpacity GetBorderOpacity() const = 0;
    virtual void SetBorderOpacity(TOpacity Value) = 0;
    // The four map corners of the picture (not closed), the first two
    // along its top edge.
    virtual TDynCoordFArray Border() = 0;
    // Whether width and height keep the image's pixel proportions.
    virtual bool IsAspect() = 0;
    // The height made to keep them.
    virtual void KeepAspect() = 0;
};
using IObjPicturePtr = std::shared_ptr<IObjPicture>;

class TObjPicture : public TGrfObject, public virtual IObjPicture
{
public:
    TObjPicture();
    QString ClassName() const override { return QStringLiteral("TObjPicture"); }

    TPictureDisplay GetDisplay() const override { return FDisplay; }
    void SetDisplay(const TPictureDisplay& Value) override { FDisplay = Value; }
    IPicturePtr GetPicture() const override;
    QString GetSrcFileName() const override { return FDescription.SrcFileName; }
    void SetSrcFileName(const QString& Value) override { FDescription.SrcFileName = Value; }
    float GetBrightness() const override { return FDisplay.Brightness; }
    float GetContrast() const override { return FDisplay.Contrast; }
    void SetBrightness(float Value) override { FDisplay.Brightness = Value; }
    void SetContrast(float Value) override { FDisplay.Contrast = Value; }
    float GetGamma() const override { return FDisplay.Gamma; }
    bool GetMonochromeUse() const override { return FDisplay.MonochromeUse; }
    TPaletteColor GetMonochromeColor() const override { return FDisplay.MonochromeColor; }
    void SetGamma(float Value) override { FDisplay.Gamma = Value; }
    void SetMonochromeUse(bool Value) override { FDisplay.MonochromeUse = Value; }
    void SetMonochromeColor(TPaletteColor Value) override { FDisplay.MonochromeColor = Value; }
    TOpacity GetOpacity() const override { return FDisplay.Opacity; }
    void SetOpacity(TOpacity Value) override { FDisplay.Opacity = Value; }
    TPaletteColor GetBorderColor() const override { return FDisplay.BorderColor; }
    TMapSize GetBorderWidth() const override { return FDisplay.BorderWidth; }
    void SetBorderColor(TPaletteColor Value) override { FDisplay.BorderColor = Value; }
    void SetBorderWidth(const TMapSize& Value) override { FDisplay.BorderWidth = Value; }
    void SetRotation(float Value) override;
    float GetRotation() const override { return FDescription.Rotation; }
    void SetOrigin(const TMapCoordF& Value) override { FDescription.Origin = Value; }
    float GetWidth() const override { return FDescription.Width; }
    void SetWidth(float Value) override { FDescription.Width = Value; }
    float GetHeight() const override { return FDescription.Height; }
    void SetHeight(float Value) override { FDescription.Height = Value; }
    float GetSkew() const override { return FDescription.Skew; }
    void SetSkew(float Value) override { FDescription.Skew = Value; }
    TOpacity GetBorderOpacity() const override { return FDisplay.BorderOpacity; }
    void SetBorderOpacity(TOpacity Value) override { FDisplay.BorderOpacity = Value; }
    bool IsAspect() override;
    void KeepAspect() override;

    // ---- map object ----
    // Kind 7; display, description and picture emptied.
    void Clear() override;
    // The source must be a picture (EIntfCastError otherwise); its picture
    // is duplicated.
    void Assign(const IMapObject& Source) override;

    // ---- stored forms ----
    void ClearDisplay() override;
    // Version 4.
    void SaveDisplay(IStream& Data) override;
    // Versions 0 to 4 (no version byte for an object stored as 0.0).
    void LoadDisplay(IStream& Data) override;
    // Version 2 with the picture's bytes; an origin outside the stored range
    // fails the save.
    void SaveDescription(IStream& Data) override;
    // Versions 0 to 2; a picture byte count beyond the bytes left fails the
    // section before anything is allocated.
    void LoadDescription(IStream& Data) override;
    // The picture in Base64.
    void SaveDescriptionXML(const IXmlNodePtr& ObjNode) override;
    void LoadDescriptionXML(const IXmlNodePtr& ObjNode) override;

    // ---- attributes ----
    TGrfAttrKinds GetAttrKinds() const override;
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override;
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override;
    // The symbol's outline becomes the border, its filling colour the one
    // colour of the picture (none: the picture in colour), its filling
    // opacity the picture's.
    void SetOwnAttribs(const TOwnAttribs& Value) override;
    // A border width in metres scales with Zoom.
    void ZoomDisplayAttribs(double Zoom) override;

    // ---- geometry (ObjPictureDraw.cpp) ----
    TMapCoordF GetOrigin() override { return FDescription.Origin; }
    TDynCoordFArray Border() override;
    TMapRectF Rect(float Angle) override;
    // The border closed, and the origin.
    TLines BasicContour() override;
    double AreaSize() override;
    // The share of the picture inside Area.
    double InArea(const TLines& Area) override;
    // The share of the picture under another picture (EIntfCastError for
    // another class).
    double Overlap(IGrfObject& GrfObj) override;
    // Origin, rotation, width, height and skew follow the transformation; a
    // picture without width or height only moves.
    void Transformation(const TTransformation& Tran) override;

    // ---- drawing (ObjPictureDraw.cpp) ----
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    // A fixed pictogram; nothing for an empty picture.
    void DrawSample(IMapCanvas& MC) override;
    // Pictures have no pile form.
    TPileElements AsPileElements() override { return {}; }

protected:
    bool ExistDisplay() override { return !(FDisplay == DefaultPictureDisplay()); }
    bool ExistDescription() override;
    void InfoDisplay(QStringList& Info) override;
    void InfoDescription(QStringList& Info) override;
    TMapRectF CrossOutRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<TObjPicture>(); }

private:
    // Count bytes of the stored picture loaded into it; below 1 empties it.
    void LoadPictureBytes(const QByteArray& Bytes);
    // The picture's stream form; empty for an empty picture.
    QByteArray PictureBytes() const;

    TPictureDisplay FDisplay;
    TPictureDescription FDescription;
    std::shared_ptr<IGdiPicture> FPicture;
};

// Registers TObjPicture for kind 7 in the object factory.
void RegisterObjPicture();
