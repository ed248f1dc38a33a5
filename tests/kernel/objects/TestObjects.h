#pragma once
// Graphic object classes for the tests of the base: a kind given as template
// argument, a position stored in the description section (written unless it
// is (0, 0)) and a colour in the display section (written unless it is 0),
// and a rectangle of half-side Size around the position whose angle the test
// chooses.
#include "kernel/objects/GrfObject.h"

template <uint8_t K>
class TTestObj : public TGrfObject
{
public:
    QString ClassName() const override { return QStringLiteral("TTestObj") + QString::number(K); }

    void Clear() override
    {
        TGrfObject::Clear();
        FIdt.Kind = K;
    }
    void ClearDisplay() override { Color = 0; }
    void ClearDescription() override
    {
        Position = TMapCoordF();
        Size = 0;
        RectAngle = 0;
    }
    void Assign(const IMapObject& Source) override
    {
        TGrfObject::Assign(Source);
        if (auto* t = dynamic_cast<const TTestObj*>(&Source)) {
            Color = t->Color;
            Position = t->Position;
            Size = t->Size;
            RectAngle = t->RectAngle;
        }
    }

    void SaveDisplay(IStream& Data) override
    {
        TStreamWriter W = DynWriter(Data);
        W.U16(Color);
    }
    void LoadDisplay(IStream& Data) override
    {
        TStreamReader R = DynReader(Data);
        Color = R.U16();
    }
    void SaveDescription(IStream& Data) override
    {
        TStreamWriter W = DynWriter(Data);
        WriteCoord(W, Position);
    }
    void LoadDescription(IStream& Data) override
    {
        TStreamReader R = DynReader(Data);
        ReadCoord(R, Position);
    }

    TGrfAttrKinds GetAttrKinds() const override { return {}; }
    TMapRectF Rect(float) override
    {
        return TMapRectF{TMapCoordF(Position.Y - Size, Position.X - Size),
                         TMapCoordF(Position.Y + Size, Position.X + Size), RectAngle};
    }
    void DrawBody(IMapCanvas&, const TGrfDrawCfg&, TDrawMode) override {}
    void DrawSample(IMapCanvas&) override {}
    TLines BasicContour() override { return {}; }
    double InArea(const TLines&) override { return 0; }
    double Overlap(IGrfObject&) override { return 0; }
    TPileElements AsPileElements() override { return {}; }

    void Transformation(const TTransformation& Tran) override
    {
        TGrfObject::Transformation(Tran);
        Position = Tran.T(Position);
    }

    uint16_t Color = 0;
    TMapCoordF Position;
    double Size = 0;
    float RectAngle = 0;

protected:
    bool ExistDisplay() override { return Color != 0; }
    bool ExistDescription() override { return Position.NotNull(); }
    IMapObjectPtr NewInstance() const override { return NewMapObject<TTestObj>(); }
};

using TTestPoint = TTestObj<1>;
using TTestText = TTestObj<4>;
using TTestDimension = TTestObj<6>;
