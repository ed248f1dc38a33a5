/*
 * Splits texts and symbols alike into two records: a description, saying where the element stands
 * and how it is turned, and a display, saying how it looks. Each is read, written, cleared and
 * compared with its default separately. The accessors convert between the caller's floating values
 * and the stored integers at every call, so a value read back is the rounded one. A point holds no
 * drawing of its own but a definition number and a list of shared definitions, which must be set
 * before it can show as a symbol. The definition passes placement and zoom on to its elements
 * through their Def drawing methods.
 */
#pragma once
// Pile texts, pile points and point definitions: a string placed at a point,
// and a symbol (a point definition: a small drawing of pile elements around
// the reference point (1000000, 1000000)) placed, magnified, skewed and
// turned at a point.
#include "kernel/objects/PileElement.h"

// The virtual base keeps a single IPileElement in a class that reaches it by more than one virtual
// path.
class IPileText : public virtual IPileElement
{
public:
    // Records are handed out by value, so a change to the returned copy takes effect only when it
    // is passed back to the setter.
    virtual TPileTextDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const TPileTextDisplay& Value) = 0;
    virtual QString GetFontName() const = 0;
    virtual void SetFontName(const QString& Value) = 0;
    virtual TMapSize GetHeight() const = 0;
    virtual void SetHeight(const TMapSize& Value) = 0;
    // Width along the line as a factor of the height: at 0.5 the letters are half as wide as at 1.
    virtual double GetProportion() const = 0;
    virtual void SetProportion(double Value) = 0;
    // Shift along the line per unit of height, so 0.2 moves the top of a letter by a fifth of its
    // height.
    virtual double GetSkew() const = 0;
    virtual void SetSkew(double Value) = 0;
    virtual TMapFontStyles GetFontStyle() const = 0;
    virtual void SetFontStyle(TMapFontStyles Value) = 0;
    virtual TJustification GetJustification() const = 0;
    virtual void SetJustification(const TJustification& Value) = 0;
    virtual TPaletteColor GetColor() const = 0;
    virtual TOpacity GetOpacity() const = 0;
    virtual void SetColor(TPaletteColor Value) = 0;
    virtual void SetOpacity(TOpacity Value) = 0;
    virtual TPileTextDescription GetDescription() const = 0;
    virtual void SetDescription(const TPileTextDescription& Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetRotation(float Value) = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& Value) = 0;
    // The rotation as a symbol of the view shows it (mode 0 keeps it, 1
    // turns a zero angle against the view, 2 always turns against it).
    virtual void SymbolRotation(const IMapCanvas& MC, uint8_t Mode) = 0;
    // Moves the origin by DY, DX in Units along the text's own axes.
    virtual void MoveOrigin(const IMapCanvas& MC, TMapUnit Units, double DY, double DX) = 0;
};

class TPileText : public TPileElement, public virtual IPileText
{
public:
    TPileText() : TPileElement(pkText) {}
    TPileTextDisplay GetDisplay() const override { return FDisp; }
    // The record is taken as it is, without the range check that SetProportion and SetSkew make.
    void SetDisplay(const TPileTextDisplay& Value) override { FDisp = Value; }
    QString GetFontName() const override { return FDisp.FontName; }
    void SetFontName(const QString& Value) override { FDisp.FontName = Value; }
    TMapSize GetHeight() const override { return PileSizeF(FDisp.Height); }
    // The height keeps hundredths in 16 bits: 2.5 is stored as 250, and 655.35 is the largest that
    // comes back unchanged.
    void SetHeight(const TMapSize& Value) override { FDisp.Height = PileSizeI(Value); }
    double GetProportion() const override { return FDisp.Proportion / 1000.0; }
    void SetProportion(double Value) override;
    double GetSkew() const override { return FDisp.Skew / 1000.0; }
    void SetSkew(double Value) override;
    TMapFontStyles GetFontStyle() const override { return FDisp.FontStyle; }
    void SetFontStyle(TMapFontStyles Value) override { FDisp.FontStyle = Value; }
    TJustification GetJustification() const override { return FDisp.Justification; }
    void SetJustification(const TJustification& Value) override { FDisp.Justification = Value; }
    TPaletteColor GetColor() const override { return FDisp.Color; }
    TOpacity GetOpacity() const override { return FDisp.Opacity; }
    void SetColor(TPaletteColor Value) override { FDisp.Color = Value; }
    void SetOpacity(TOpacity Value) override { FDisp.Opacity = Value; }
    TPileTextDescription GetDescription() const override { return FDesc; }
    void SetDescription(const TPileTextDescription& Value) override { FDesc = Value; }
    TMapCoordF GetOrigin() const override { return PileCoordF(FDesc.Origin); }
    void SetOrigin(const TMapCoordF& Value) override { FDesc.Origin = PileCoordI(Value); }
    float GetRotation() const override { return float(PileAngleF(FDesc.Rotation)); }
    void SetRotation(float Value) override;
    QString GetText() const override { return FDesc.Text; }
    void SetText(const QString& Value) override { FDesc.Text = Value; }
    void SymbolRotation(const IMapCanvas& MC, uint8_t Mode) override;
    void MoveOrigin(const IMapCanvas& MC, TMapUnit Units, double DY, double DX) override;

    // Clearing puts back a default-made record, after which ExistsDescription gives false; the
    // display is not touched, and ClearDisplay works the same way the other way round.
    void ClearDescription() override { FDesc = TPileTextDescription(); }
    void ClearDisplay() override { FDisp = TPileTextDisplay(); }
    void Assign(const IPileElement& Elm) override;
    TMapRectF Rect() const override;
    void DrawDisplay(IMapCanvas& MC, const TPalette& Palette) const override;
    void DrawDisplayDef(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom) const override;
    void DrawDescription(IMapCanvas& MC) const override;
    void DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const override;
    // A text has no outline.
    TLines Contour() const override { return {}; }
    bool InRect(const TMapRectF& Rect, const IMapProjection* Projection) const override;
    const char* ClassName() const override { return "TPileText"; }
    IMapObjectPtr AsGrfObject() const override;

protected:
    bool ExistsDescription() const override;
    bool ExistsDisplay() const override;
    bool ReadDescription(TPileReader& R, uint16_t Version) override;
    bool ReadDisplay(TPileReader& R, uint16_t Version) override;
    void WriteDescription(TPileWriter& W) const override;
    void WriteDisplay(TPileWriter& W) const override;

    TPileTextDescription FDesc;
    // For data of versions 0 and 1 this record is filled by both read methods, since the older
    // description held the font, height and justification too.
    TPileTextDisplay FDisp;
};

class IPilePointDef;
using IPilePointDefPtr = std::shared_ptr<IPilePointDef>;
using TPilePointDefs = QList<IPilePointDefPtr>;

// Not a pile element itself: it has no origin or display, and takes part in drawing only through a
// point that places it. Several points may share one definition, so a change to it shows in each
// of them.
class IPilePointDef
{
public:
    virtual ~IPilePointDef() = default;
    virtual int32_t GetDefNumber() const = 0;
    virtual void SetDefNumber(int32_t Value) = 0;
    // The list is a copy but its pointers lead to the same elements, so changing an element
    // through it changes the definition.
    virtual TPileElements GetElements() const = 0;
    virtual void SetElements(const TPileElements& Value) = 0;
    virtual void Clear() = 0;
    // False, after one message, for a definition that cannot be read whole;
    // the definition then holds the parts read before.
    virtual bool ReadFromData(IStream& Data, uint16_t Version) = 0;
    // Raises EPileWriteError for more than 65535 parts, the most its 16-bit count can hold, and
    // Data is then left as it was.
    virtual void WriteToData(IStream& Data) const = 0;
    // Tran places the coordinates of the parts; Zoom goes along separately because line widths and
    // hatch sizes are not coordinates and a transformation of points does not reach them.
    virtual void Draw(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom,
                      const TTransformation& Tran) const = 0;
    // Draws the parts without setting their displays, so they appear with the settings the canvas
    // already has.
    virtual void DrawDescription(IMapCanvas& MC, const TTransformation& Tran) const = 0;
};

class TPilePointDef : public IPilePointDef
{
public:
    // The point of a definition that lands on the placed point's origin.
    static constexpr double ReferenceCoord = 1000000.0;

    int32_t GetDefNumber() const override { return FDefNumber; }
    // The number is the key by which TPilePoint::FindDef searches. Changing it while the
    // definition is in a point's list can break the ascending order the search needs.
    void SetDefNumber(int32_t Value) override { FDefNumber = Value; }
    TPileElements GetElements() const override { return FElements; }
    // The list must hold no null pointer: drawing and writing call each element without a test.
    void SetElements(const TPileElements& Value) override { FElements = Value; }
    // These units are stored with the definition but do not scale it; TPilePoint::Placement uses
    // the units of the point. They are not part of IPilePointDef, so reaching them takes a
    // TPilePointDef.
    TMapUnit Units() const { return FUnits; }
    void SetUnits(TMapUnit Value) { FUnits = Value; }
    void Clear() override;
    bool ReadFromData(IStream& Data, uint16_t Version) override;
    void WriteToData(IStream& Data) const override;
    void Draw(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom,
              const TTransformation& Tran) const override;
    void DrawDescription(IMapCanvas& MC, const TTransformation& Tran) const override;

private:
    int32_t FDefNumber = 0;
    // The order is that of drawing and of storage, so a later part is drawn over an earlier one.
    TPileElements FElements;
    TMapUnit FUnits = muMeter;
};

class IPilePoint : public virtual IPileElement
{
public:
    virtual TPilePointDefs GetPointDefs() const = 0;
    // The list must ascend by definition number and hold no null. It is kept as given, with no
    // sorting or check.
    virtual void SetPointDefs(const TPilePointDefs& Value) = 0;
    virtual TPilePointDisplay GetDisplay() const = 0;
    virtual void SetDisplay(const TPilePointDisplay& Value) = 0;
    virtual int32_t GetDefNumber() const = 0;
    virtual void SetDefNumber(int32_t Value) = 0;
    virtual double GetYZoom() const = 0;
    virtual void SetYZoom(double Value) = 0;
    virtual double GetXZoom() const = 0;
    virtual void SetXZoom(double Value) = 0;
    virtual double GetSkew() const = 0;
    virtual void SetSkew(double Value) = 0;
    // One unit serves both zooms. Setting it leaves the stored numbers alone, so a zoom of 2 in
    // the old unit becomes 2 in the new one.
    virtual TMapUnit GetUnits() const = 0;
    virtual void SetUnits(TMapUnit Value) = 0;
    virtual TPilePointDescription GetDescription() const = 0;
    virtual void SetDescription(const TPilePointDescription& Value) = 0;
    virtual void SetOrigin(const TMapCoordF& Value) = 0;
    virtual float GetRotation() const = 0;
    virtual void SetRotation(float Value) = 0;
    // Sets both zooms and their unit together: a size of 2.5 stores 2500 for each, and a size out
    // of range stores 0.
    virtual void SetSize(const TMapSize& Value) = 0;
    virtual void SymbolRotation(const IMapCanvas& MC, uint8_t Mode) = 0;
    // A new group of graphic objects drawing the symbol as placed through
    // Projection: the definition's parts, or a cross of 5 pixels without a
    // definition.
    virtual IMapObjectPtr AsGrfGroup(const IMapProjection& Projection) const = 0;
};

// Overrides Draw as a whole, because the look of a symbol comes from its parts and each part has
// to set its own display. The point's own display record says which definition is used and how it
// is magnified and skewed, not with what pen or colour.
class TPilePoint : public TPileElement, public virtual IPilePoint
{
public:
    TPilePoint() : TPileElement(pkPoint) {}
    TPilePointDefs GetPointDefs() const override { return FDefs; }
    void SetPointDefs(const TPilePointDefs& Value) override { FDefs = Value; }
    TPilePointDisplay GetDisplay() const override { return FDisp; }
    void SetDisplay(const TPilePointDisplay& Value) override { FDisp = Value; }
    int32_t GetDefNumber() const override { return FDisp.DefNumber; }
    // Nothing is looked up here; the next drawing searches the list for the new number and shows a
    // cross if it is not there.
    void SetDefNumber(int32_t Value) override { FDisp.DefNumber = Value; }
    double GetYZoom() const override { return FDisp.YZoom / 1000.0; }
    void SetYZoom(double Value) override;
    double GetXZoom() const override { return FDisp.XZoom / 1000.0; }
    void SetXZoom(double Value) override;
    double GetSkew() const override { return FDisp.Skew / 1000.0; }
    void SetSkew(double Value) override;
    TMapUnit GetUnits() const override { return FDisp.Units; }
    void SetUnits(TMapUnit Value) override { FDisp.Units = Value; }
    TPilePointDescription GetDescription() const override { return FDesc; }
    void SetDescription(const TPilePointDescription& Value) override { FDesc = Value; }
    TMapCoordF GetOrigin() const override { return PileCoordF(FDesc.Origin); }
    void SetOrigin(const TMapCoordF& Value) override { FDesc.Origin = PileCoordI(Value); }
    float GetRotation() const override { return float(PileAngleF(FDesc.Rotation)); }
    // PileAngleI normalizes the angle itself, so a negative one or one beyond a full turn may be
    // given.
    void SetRotation(float Value) override { FDesc.Rotation = PileAngleI(Value); }
    void SetSize(const TMapSize& Value) override;
    void SymbolRotation(const IMapCanvas& MC, uint8_t Mode) override;

    void ClearDescription() override { FDesc = TPilePointDescription(); }
    void ClearDisplay() override { FDisp = TPilePointDisplay(); }
    void Assign(const IPileElement& Elm) override;
    TMapRectF Rect() const override;
    void Draw(IMapCanvas& MC, const TPalette& Palette) const override;
    void DrawDisplay(IMapCanvas&, const TPalette&) const override {}
    void DrawDisplayDef(IMapCanvas&, const TPalette&, const TMapSize&) const override {}
    void DrawDescription(IMapCanvas& MC) const override;
    // A point that is itself a part of a definition draws nothing. Symbols therefore do not nest,
    // and a definition cannot draw itself endlessly.
    void DrawDescriptionDef(IMapCanvas&, const TTransformation&) const override {}
    // One line of a single coordinate, the origin, regardless of the symbol's size.
    TLines Contour() const override { return {TDynCoordFArray{GetOrigin()}}; }
    bool InRect(const TMapRectF& Rect, const IMapProjection* Projection) const override;
    const char* ClassName() const override { return "TPilePoint"; }
    IMapObjectPtr AsGrfObject() const override;
    IMapObjectPtr AsGrfGroup(const IMapProjection& Projection) const override;

    // The point's definition among its definitions; null when none.
    IPilePointDefPtr FindDef() const;
    // The placement of the definition's parts (reference point onto the
    // origin, zooms in the point's units through Projection, skew, rotation).
    TTransformation Placement(const IMapProjection* Projection) const;
    // The zoom of widths and hatch sizes: the geometric mean of the zooms.
    TMapSize DefZoom() const;

protected:
    bool ExistsDescription() const override { return !(FDesc == TPilePointDescription()); }
    bool ExistsDisplay() const override { return !(FDisp == TPilePointDisplay()); }
    bool ReadDescription(TPileReader& R, uint16_t Version) override;
    bool ReadDisplay(TPileReader& R, uint16_t Version) override;
    void WriteDescription(TPileWriter& W) const override { FDesc.Write(W); }
    void WriteDisplay(TPileWriter& W) const override { FDisp.Write(W); }

private:
    // The bracket and snap point of a map window around a drawing of the point.
    template <class F>
    void DrawPlaced(IMapCanvas& MC, F&& DrawDef) const;

    TPilePointDisplay FDisp;
    TPilePointDescription FDesc;
    // The definitions are shared, not owned alone, and are not stored with the point: WriteDisplay
    // writes the number only, so after reading the list has to be supplied through SetPointDefs.
    TPilePointDefs FDefs;
};
