#pragma once
// The text (type 17), ellipse (type 15) and arc (type 16) elements: their
// bodies, their fill from the kernel's text, ellipse and arc objects and
// their conversion back to those objects and to pile elements.
#include "kernel/exchange/dgn/DgnElement.h"

#include <QByteArray>

class IObjTextEx;
class QString;

// A text of a drawing written in code table 4 (the imports' "Latin 2"
// choice), as the program's own code page has it. Every DGN import goes
// through this one conversion, so a Czech text reads the same whichever
// file it is imported into.
QString DgnTextFromCodeTable4(const QString& Text);
class IObjEllipse;
class IObjArc;

class tDgnText2d : public tDgnDisplayElement
{
public:
    tDgnText2d() { SetElementType(17); }

    void ReadBody(const tDgnData& Data, int& Pos) override;
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    IGrfObjectPtr Convert2000() override;
    // A text object; its contour measured with an auxiliary projection.
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    // A text object with its contour given by the caller.
    bool LoadText(IObjTextEx& aText, const TDynCoordFArray& Contour);
    TPileElements ConvertPile() override;
    void MakeTransformace(const tDgnTrans& aTrans) override;

    const tDgnPoint2d& Origin() const { return fOrigin; }
    // The characters decoded from the system's ANSI code page.
    QString Text() const;
    const QByteArray& Chars() const { return fChars; }
    tDgnFont FontTxt() const { return fFontTxt; }
    void SetFontTxt(tDgnFont Value) { fFontTxt = Value; }
    uint8_t Font() const { return fFont; }
    uint8_t FontType() const { return fFontType; }
    uint8_t Justification() const { return fJustification; }
    int32_t LengthMultiplier() const { return fLengthMultiplier; }
    int32_t HeightMultiplier() const { return fHeightMultiplier; }
    int32_t Rotation() const { return fRotation; }
    uint8_t CharCount() const { return fCharCount; }
    uint8_t EnterDataFields() const { return fEnterDataFields; }

private:
    // The text object an element gives, its origin for left-bottom.
    std::shared_ptr<IObjTextEx> makeText();

    uint8_t fFont = 0;
    uint8_t fFontType = 0;
    uint8_t fJustification = 0;
    int32_t fLengthMultiplier = 0;
    int32_t fHeightMultiplier = 0;
    int32_t fRotation = 0;
    tDgnPoint2d fOrigin;
    uint8_t fCharCount = 0;
    uint8_t fEnterDataFields = 0;
    QByteArray fChars;
    tDgnFont fFontTxt = dfSTANDARD;
};

class IObjArcShape;
class IPileDraw;
class TPileArc;

// What ellipses and arcs share: the two axes (primary along the element's
// x), the rotation and the centre, the way they turn with a cell, and their
// kernel and pile counterparts.
class tDgnArcShape2d : public tDgnDisplayElement
{
public:
    void MakeTransformace(const tDgnTrans& aTrans) override;

    const tDgnDoublePoint2d& Origin() const { return fOrigin; }
    double Primary() const { return fPrimary; }
    double Secondary() const { return fSecondary; }
    int32_t Rotation() const { return fRotation; }

protected:
    // Primary, secondary, rotation, centre: the tail of both bodies.
    void readShape(const tDgnData& Data, int& Pos);
    QByteArray shapeRaw() const;
    void loadShape(const IObjArcShape& Shape);
    void shapeTo(IObjArcShape& Shape) const;
    // Level, type, style, weight and colour of a pile element.
    void pileDraw(IPileDraw& Element) const;
    // A pile arc of the shape, its angles still to be set.
    std::shared_ptr<TPileArc> pileArc() const;

    double fPrimary = 0;
    double fSecondary = 0;
    int32_t fRotation = 0;
    tDgnDoublePoint2d fOrigin;
};

class tDgnEllipse2d : public tDgnArcShape2d
{
public:
    tDgnEllipse2d() { SetElementType(15); }

    void ReadBody(const tDgnData& Data, int& Pos) override;
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    IGrfObjectPtr Convert2000() override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    TPileElements ConvertPile() override;
};

class tDgnArc2d : public tDgnArcShape2d
{
public:
    tDgnArc2d() { SetElementType(16); }

    void ReadBody(const tDgnData& Data, int& Pos) override;
    bool SaveToFile(const tSaveDgnData& aSaveData, QString& Error) override;
    IGrfObjectPtr Convert2000() override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject) override;
    bool LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm) override;
    TPileElements ConvertPile() override;

    // The map angles (start, end) of the arc.
    void MapAngles(double& StartAngle, double& EndAngle) const;

    int32_t StartAngle() const { return fStartAngle; }
    int32_t SweepAngle() const { return fSweepAngle; }

private:
    int32_t fStartAngle = 0;
    int32_t fSweepAngle = 0;
};
