#pragma once
// tObjArea: the graphic object of kind 3, a region bounded by one or more
// rings ("elements"); a ring inside another is a hole. Rings are kept open or
// closed as given and closed wherever geometry is computed. The description
// section holds at most 65,535 rings of at most 65,535 points: a larger area
// fails its save and cannot become a pile area.
#include "kernel/objects/AreaDisplay.h"
#include "kernel/objects/ObjElements.h"

class IObjArea : public virtual IObjAreaDisplay
{
public:
    virtual int GetElementCount() const = 0;
    virtual void SetElementCount(int Value) = 0;
    virtual int GetCoordCount(int ElmInd) const = 0;
    virtual void SetCoordCount(int ElmInd, int Value) = 0;
    virtual TMapCoordF GetCoord(int ElmInd, int CoordInd) const = 0;
    virtual void SetCoord(int ElmInd, int CoordInd, const TMapCoordF& Value) = 0;
    virtual TDynCoordFArray GetElementCoords(int ElmInd) const = 0;
    virtual void SetElementCoords(int ElmInd, const TDynCoordFArray& Value) = 0;
    virtual TMapCoordF GetElementFirstCoord(int ElmInd) const = 0;
    virtual TMapCoordF GetElementLastCoord(int ElmInd) const = 0;
    virtual void SetElementLastCoord(int ElmInd, const TMapCoordF& Value) = 0;
    virtual int GetTotalCoordCount() const = 0;
    virtual TLines GetElements() const = 0;
    virtual void SetElements(const TLines& Value) = 0;
    virtual TDynCoordFArray GetElement(int ElmInd) const = 0;
    virtual void SetElement(int ElmInd, const TDynCoordFArray& Value) = 0;
    virtual void CoordSwapAll(int ElmInd) = 0;
    virtual int ElementAdd(const TDynCoordFArray& Coords) = 0;
    virtual void ElementsAdd(const TLines& Elements) = 0;
    virtual void ElementInsert(int ElmInd, const TDynCoordFArray& Coords) = 0;
    virtual void ElementDelete(int ElmInd) = 0;
    virtual void ElementSwap(int ElmInd1, int ElmInd2) = 0;
    virtual int CoordAdd(int ElmInd, const TMapCoordF& Coord) = 0;
    virtual void CoordInsert(int ElmInd, int CoordInd, const TMapCoordF& Coord) = 0;
    virtual void CoordDelete(int ElmInd, int CoordInd) = 0;
    virtual double AreaSize() = 0;
    virtual double AreaLength() = 0;
    virtual double ElementSize(int ElmInd) = 0;
    virtual double ElementLength(int ElmInd) = 0;
    virtual void Reduce(bool ElementsConstruct, double MaxResize) = 0;
    virtual void RemDuplPoints() = 0;
    virtual void ClockwiseOrder() = 0;
};
using IObjAreaPtr = std::shared_ptr<IObjArea>;

class tObjArea : public TObjElements<tObjAreaDisplay, IObjArea>
{
public:
    QString ClassName() const override { return QStringLiteral("tObjArea"); }

    // Kind 3, no rings.
    void Clear() override;
    // The source must be an area (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;

    // ---- rings and points; a bad index shows its error (only logged in
    // quiet mode) and changes nothing ----
    // CoordInd is taken round the ring: -1 is the last point, the count the
    // first.
    TMapCoordF GetCoord(int ElmInd, int CoordInd) const override;
    void SetCoord(int ElmInd, int CoordInd, const TMapCoordF& Value) override;
    TMapCoordF GetElementFirstCoord(int ElmInd) const override;
    TMapCoordF GetElementLastCoord(int ElmInd) const override;
    void SetElementLastCoord(int ElmInd, const TMapCoordF& Value) override;
    // Both indexes are the caller's to check; a bad one changes nothing.
    void ElementSwap(int ElmInd1, int ElmInd2) override;
    // The ring's new point count; -1 for a bad ring.
    int CoordAdd(int ElmInd, const TMapCoordF& Coord) override;
    void CoordDelete(int ElmInd, int CoordInd) override;

    // ---- measures and clean-up ----
    // The region of all rings, holes subtracted.
    double AreaSize() override;
    double AreaLength() override;
    // One closed ring alone; 0 for a bad index.
    double ElementSize(int ElmInd) override;
    double ElementLength(int ElmInd) override;
    void Reduce(bool ElementsConstruct, double MaxResize) override;
    void RemDuplPoints() override;
    // Every ring turned to a non-negative signed area.
    void ClockwiseOrder() override;

    // ---- stored forms ----
    void SaveDescription(IStream& Data) override;
    void LoadDescription(IStream& Data) override;
    void SaveDescription(const IXmlNodePtr& ObjNode);
    // "ver" 0 reads nothing; another than 0 or 1 logs "%s: LoadDescription -
    // unknown XML version".
    void LoadDescription(const IXmlNodePtr& ObjNode);
    void SaveDescriptionXML(const IXmlNodePtr& ObjNode) override { SaveDescription(ObjNode); }
    void LoadDescriptionXML(const IXmlNodePtr& ObjNode) override { LoadDescription(ObjNode); }

    // ---- geometry ----
    // The rings, each closed.
    TLines BasicContour() override;
    double InArea(const TLines& Area) override;
    double Overlap(IGrfObject& GrfObj) override;
    // The filling as one pile area, then each ring as a closed pile line.
    TPileElements AsPileElements() override;

    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void DrawSample(IMapCanvas& MC) override;

protected:
    bool ExistDescription() override { return !FDescription.isEmpty(); }
    void InfoDescription(QStringList& Info) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<tObjArea>(); }


private:
    // The index of a point taken round a non-empty ring.
    static int Cyclic(int CoordInd, int Count);
};

// Registers tObjArea for kind 3 in the object factory.
void RegisterObjArea();
