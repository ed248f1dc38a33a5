#pragma once
// TObjLine: the graphic object of kind 2, polylines ("elements") of map
// points sharing one line display, with a traffic direction and an optional
// stationing. Its description section holds at most 65,535 elements of at
// most 65,535 points; memory holds any number, and a line beyond those limits
// fails its save (nothing half-written) while AsPileElements splits it.
#include "kernel/base/CommonTypes.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjElements.h"

class IObjLine : public virtual IObjLineDisplay
{
public:
    virtual int GetElementCount() const = 0;
    virtual void SetElementCount(int Value) = 0;
    virtual int GetCoordCount(int ElmInd) const = 0;
    virtual void SetCoordCount(int ElmInd, int Count) = 0;
    virtual TMapCoordF GetCoord(int ElmInd, int CoordInd) const = 0;
    virtual void SetCoord(int ElmInd, int CoordInd, const TMapCoordF& MapCoord) = 0;
    virtual TDynCoordFArray GetElementCoords(int ElmInd) const = 0;
    virtual void SetElementCoords(int ElmInd, const TDynCoordFArray& Value) = 0;
    virtual TMapCoordF GetElementFirstCoord(int ElmInd) const = 0;
    virtual TMapCoordF GetElementLastCoord(int ElmInd) const = 0;
    virtual TMapCoordF GetElementPrelastCoord(int ElmInd) const = 0;
    virtual int GetTotalCoordCount() const = 0;
    virtual TLines GetElements() const = 0;
    virtual void SetElements(const TLines& Value) = 0;
    virtual TDynCoordFArray GetElement(int ElmInd) const = 0;
    virtual void SetElement(int ElmInd, const TDynCoordFArray& Value) = 0;
    virtual TTrafficDirection GetTrafficDirection() const = 0;
    virtual void SetTrafficDirection(TTrafficDirection Value) = 0;
    virtual TStationing GetStationing() const = 0;
    virtual void SetStationing(const TStationing& Value) = 0;
    virtual bool GetStatDraw() const = 0;
    virtual void SetStatDraw(bool Value) = 0;
    virtual void CoordsSwapAll() = 0;
    virtual int ElementAdd(const TDynCoordFArray& Coords) = 0;
    virtual void ElementsAdd(const TLines& Elements) = 0;
    virtual void ElementInsert(int ElmInd, const TDynCoordFArray& Coords) = 0;
    virtual void ElementDelete(int ElmInd) = 0;
    virtual void ElementsCombine() = 0;
    virtual int CoordAdd(int ElmInd, const TMapCoordF& Coord) = 0;
    virtual void CoordInsert(int ElmInd, int CoordInd, const TMapCoordF& Coord) = 0;
    virtual void CoordDelete(int ElmInd, int CoordInd) = 0;
    virtual void CoordSwapAll(int ElmInd) = 0;
    virtual double LineLength() = 0;
    virtual double ElementLength(int ElmInd) = 0;
    virtual void Reduce(bool ElementsConstruct, double MaxSize) = 0;
    virtual bool Correct() = 0;
};
using IObjLinePtr = std::shared_ptr<IObjLine>;

// A stationing is present when Stat2 > Stat1 or either is no number.
bool StationingPresent(const TStationing& S);

class TObjLine : public TObjElements<TObjLineDisplay, IObjLine>
{
public:
    QString ClassName() const override { return QStringLiteral("TObjLine"); }

    // Kind 2, two-way, no stationing, stationing drawn, no elements.
    void Clear() override;
    // The source must be a line (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;

    // ---- elements and points; a bad index shows its error (only logged in
    // quiet mode) and changes nothing ----
    TMapCoordF GetCoord(int ElmInd, int CoordInd) const override;
    void SetCoord(int ElmInd, int CoordInd, const TMapCoordF& MapCoord) override;
    TMapCoordF GetElementFirstCoord(int ElmInd) const override;
    TMapCoordF GetElementLastCoord(int ElmInd) const override;
    TMapCoordF GetElementPrelastCoord(int ElmInd) const override;
    TTrafficDirection GetTrafficDirection() const override { return FTrafficDirection; }
    void SetTrafficDirection(TTrafficDirection Value) override { FTrafficDirection = Value; }
    TStationing GetStationing() const override { return FStationing; }
    void SetStationing(const TStationing& Value) override { FStationing = Value; }
    bool GetStatDraw() const override { return FStatDraw; }
    void SetStatDraw(bool Value) override { FStatDraw = Value; }
    void CoordsSwapAll() override;
    void ElementsCombine() override;
    int CoordAdd(int ElmInd, const TMapCoordF& Coord) override;
    void CoordDelete(int ElmInd, int CoordInd) override;
    double LineLength() override;
    double ElementLength(int ElmInd) override;
    void Reduce(bool ElementsConstruct, double MaxSize) override;
    bool Correct() override;

    // ---- stored forms ----
    // Version 2; more than 65,535 elements or points in one element raise
    // EObjectWriteError before anything is written.
    void SaveDescription(IStream& Data) override;
    // Versions 0 to 2 (no version byte for an object stored as 0.0); another
    // raises "neznámá verze popisu tvaru (n)". Counts are checked against the
    // bytes left; the elements are taken only when the whole list was read.
    void LoadDescription(IStream& Data) override;
    // The element "description" under ObjNode.
    void SaveDescription(const IXmlNodePtr& ObjNode);
    // Nothing without "description"; "ver" other than 1 leaves the line
    // empty. A count above the children present reads those present and
    // logs a WRN line.
    void LoadDescription(const IXmlNodePtr& ObjNode);
    // The shape in the object's XML element.
    void SaveDescriptionXML(const IXmlNodePtr& ObjNode) override { SaveDescription(ObjNode); }
    void LoadDescriptionXML(const IXmlNodePtr& ObjNode) override { LoadDescription(ObjNode); }

    // ---- geometry ----
    TLines BasicContour() override { return FDescription; }
    double InArea(const TLines& Area) override;
    // The other object must be a line (EIntfCastError otherwise).
    double Overlap(IGrfObject& GrfObj) override;
    // One pile line per element with the standard pen; elements of more than
    // 65,535 points are split into pieces sharing their end points.
    TPileElements AsPileElements() override;

    // ---- drawing ----
    // The body with the standard pen (on device canvases clipped to the
    // enlarged view first), then direction arrows and stationing. A user
    // line draws as a 3-point line in the canvas's error colour. An error
    // inside is logged and ends this object's drawing.
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    // At one point as every object, or laid along the line.
    void DrawLabel(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    // Marks along every element, spaced by five times the drawn width.
    void DrawCrossOut(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    // A copy of the line across the canvas at half its height, 4 pixels in
    // from either side.
    void DrawSample(IMapCanvas& MC) override;

protected:
    bool ExistDescription() override;
    void InfoDescription(QStringList& Info) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<TObjLine>(); }

    TTrafficDirection FTrafficDirection = tdTwoWay;
    TStationing FStationing;
    bool FStatDraw = true;
    // The width with which the body was last drawn, for the cross-out.
    TMapSize LLineWidth;

    // Arrows of a one-way line in the pen's current colour; the values of
    // the stationing of a line of one element.
    void DrawArrows(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode);
    void DrawStationing(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode);

private:
    TMapCoordF ElementPoint(const char* Operation, int ElmInd, int Needed, int FromEnd) const;
};

// Registers TObjLine for kind 2 in the object factory.
void RegisterObjLine();
