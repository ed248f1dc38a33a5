#pragma once
// The elements made of vertices: line (type 3), line string (4), shape (6, a
// closed polygon), curve (11), B-spline poles (21), multi-line (36, read
// only), complex chain (12) and complex shape (14). Each decodes its body
// without reading past it, writes itself through the save callback, fills
// itself from a map line or area and converts back to the kernel's lines,
// areas and pile elements.
#include "kernel/exchange/dgn/DgnElement.h"

class tDgnLine2d : public tDgnDisplayElement
{
public:
    tDgnLine2d() { SetElementType(3); }

    void ReadBody(const tDgnData& Data, int& Pos) override;
    // The range becomes that of the two points.
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    IGrfObjectPtr Convert2000() override;
    // A line is never made from a map object (lines of the map become line
    // strings): False.
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    TPileElements ConvertPile() override;
    void MakeTransformace(const tDgnTrans& aTrans) override;

    void SetPoints(const tDgnPoint2d& P1, const tDgnPoint2d& P2);
    const tDgnPoint2d& P1() const { return fP1; }
    const tDgnPoint2d& P2() const { return fP2; }
    // As the format's readers have always named them: the start is the
    // second stored point.
    const tDgnPoint2d& StartPoint() const { return fP2; }
    const tDgnPoint2d& EndPoint() const { return fP1; }

private:
    tDgnPoint2d fP1;
    tDgnPoint2d fP2;
};

// The vertices of line strings, shapes, curves and B-splines; their reader.
class tDgnStringElement2d : public tDgnDisplayElement
{
public:
    // The vertex count comes from the attribute index, (A - 3) / 4 when that
    // divides, else none; never more than the body holds.
    void ReadBody(const tDgnData& Data, int& Pos) override;
    void MakeTransformace(const tDgnTrans& aTrans) override;

    tDgnPoints Points() const { return fPoints; }
    void SetPoints(const tDgnPoints& Value) { fPoints = Value; }
    // Raises ERangeError "Index out of bouds" outside the vertices.
    tDgnPoint2d Point(int I) const;
    virtual int GetPointCount() const { return int(fPoints.size()); }

protected:
    // The vertices converted to map coordinates.
    TDynCoordFArray mapPoints() const;
    // Header, display header, count word, vertices and linkages.
    bool saveVertices(const tSaveDgnData& aSaveData, QString& Error, const tDgnPoints& Vertices);

    tDgnPoints fPoints;
};

class tDgnLineString2d : public tDgnStringElement2d
{
public:
    tDgnLineString2d() { SetElementType(4); }

    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    IGrfObjectPtr Convert2000() override;
    // The first element of a line.
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override;
    // Element IndElm of a line.
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    TPileElements ConvertPile() override;
};

class tDgnShape2d : public tDgnLineString2d
{
public:
    tDgnShape2d() { SetElementType(6); }

    // Writes the first vertex again at the end.
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    IGrfObjectPtr Convert2000() override;
    // Ring IndElm of an area.
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override { return LoadGrfObject(aGrfObject, 0); }
    TPileElements ConvertPile() override;
};

// Curves and B-splines are read only; written back, they keep the layout of
// line strings with their own type.
class tDgnCurve2d : public tDgnStringElement2d
{
public:
    tDgnCurve2d() { SetElementType(11); }

    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    // The interpolated polyline as a map line.
    IGrfObjectPtr Convert2000() override;
    bool LoadGrfObject(const IGrfObjectPtr&) override { return false; }
    bool LoadGrfObject(const IGrfObjectPtr&, int) override { return false; }
    TPileElements ConvertPile() override;
    // The polyline that the curve stands for, in map coordinates.
    virtual TDynCoordFArray Interpolated() const;
};

class tDgnBSpLine2d : public tDgnCurve2d
{
public:
    tDgnBSpLine2d() { SetElementType(21); }
    TDynCoordFArray Interpolated() const override;
};

// The step of the interpolation of a curve or B-spline of these points: the
// polyline's length / 10 up to 4 points, else / (10 x (n - 4)).
double DgnCurveStep(const TDynCoordFArray& Points);

class tDgnMultiLine2d : public tDgnDisplayElement
{
public:
    tDgnMultiLine2d() { SetElementType(36); }

    // Every offset is checked against the body: a cut body reads the whole
    // vertices it holds.
    void ReadBody(const tDgnData& Data, int& Pos) override;
    // Read only: refused with the write error.
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    IGrfObjectPtr Convert2000() override;
    bool LoadGrfObject(const IGrfObjectPtr&) override { return false; }
    bool LoadGrfObject(const IGrfObjectPtr&, int) override { return false; }
    TPileElements ConvertPile() override;
    void MakeTransformace(const tDgnTrans& aTrans) override;

    const tDgnPoints& Points() const { return fPoints; }
    // The profile lines and vertices the body announced.
    int ProfileCount() const { return fProfileCount; }
    int AnnouncedCount() const { return fAnnouncedCount; }

private:
    tDgnPoints fPoints;
    int fProfileCount = 0;
    int fAnnouncedCount = 0;
};

// Complex chains and shapes: a header followed by line-string components.
// The reader adds the components with AddElmLine; the writer splits a map
// element into components of at most 101 points sharing their end points.
class tDgnComplexChains2d : public tDgnStringElement2d
{
public:
    tDgnComplexChains2d() { SetElementType(12); }

    void ReadBody(const tDgnData& Data, int& Pos) override;
    // Components as line strings (a complex shape adds its closing line),
    // then the words in description at their place. A chain whose words in
    // description would not fit their 16-bit word is refused before a byte
    // is written.
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    IGrfObjectPtr Convert2000() override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override { return LoadGrfObject(aGrfObject, 0); }
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    TPileElements ConvertPile() override;
    void MakeTransformace(const tDgnTrans& aTrans) override;
    int GetPointCount() const override;

    // A component the reader found after the header: lines, line strings,
    // curves and arcs; other types are ignored. A component that cannot be
    // decoded is dropped with a warning in the log naming the element.
    void AddElmLine(const tElementHdr& Hdr, const tDgnData& Data);

    const tElmLines& ElmLines() const { return FElmLines; }
    void SetElmLines(const tElmLines& Value) { FElmLines = Value; }
    uint16_t WordsInDescription() const { return fWords; }
    uint16_t ComponentCountWord() const { return fComponentCount; }

    // The components of a map element of these points: ceil((n - 1) / 100)
    // arrays, neighbours sharing one point.
    static tElmLines SplitComponents(const tDgnPoints& Points);

protected:
    // Every component point in order.
    tDgnPoints allPoints() const;
    // Loads the split vertices of the element; False below two points.
    bool loadComponents(const TDynCoordFArray& Coords);
    // A component written with the header's level, class, flags and
    // symbology, its complex flag set and without linkages.
    void copyAttributes(tDgnDisplayElement& Component) const;
    virtual bool closing() const { return false; }

    tElmLines FElmLines;
    uint16_t fWords = 0;
    uint16_t fComponentCount = 0;

private:
    void addComponent(const tElementHdr& Hdr, const tDgnData& Data);
};

class tDgnComplexShapes2d : public tDgnComplexChains2d
{
public:
    tDgnComplexShapes2d() { SetElementType(14); }

    IGrfObjectPtr Convert2000() override;
    // Ring IndElm of an area.
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override { return LoadGrfObject(aGrfObject, 0); }
    TPileElements ConvertPile() override;

protected:
    bool closing() const override { return true; }
};
