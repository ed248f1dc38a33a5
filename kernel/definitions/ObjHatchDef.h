#pragma once
// TObjHatchDef: a user fill pattern (kind 136, "Uživatelský styl šrafy"): a
// tile of graphic objects spanning Y from DefOrigin.Y to DefOrigin.Y + Width
// and X from DefOrigin.X to DefOrigin.X + Height, repeated over an area and
// turned by Angle (radians). An object may be stretched without end along
// either axis of the tile. Its number is the number areas refer to.
#include "kernel/definitions/ObjDef.h"
#include "kernel/objects/CustomPatterns.h"

class TObjHatchDef : public TObjDefOf<THatchDefObject>, public IObjHatchDef
{
public:
    static constexpr uint8_t Kind = 136;
    static constexpr uint8_t DataVersion = 3;

    QString ClassName() const override { return QStringLiteral("TObjHatchDef"); }
    // Kind 136, no name, a tile of 10 x 10, angle 0, no objects.
    void Clear() override;
    // The source must be a hatch definition (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;

    QString GetDefName() const override { return FDisp.Name; }
    void SetDefName(const QString& Value) override { FDisp.Name = Value; }
    float DefWidth() const override { return FDisp.Width; }
    float DefHeight() const override { return FDisp.Height; }
    int ObjectCount() const override { return ItemCount(); }
    int GetObjectCount() const override { return ItemCount(); }
    // The inserted object also becomes a hatch definition's object.
    void ObjectInsert(const IGrfObjectPtr& Obj, int Index) override;

    // Each keeps the tile in the same quadrant of the frame; the angle stays.
    void Resize(double ZoomY, double ZoomX) override;
    void Rotate90() override;
    void Rotate180() override;
    void Rotate270() override;
    void FlipHorizontal() override;
    void FlipVertical() override;

    float GetWidth() const override { return FDisp.Width; }
    float GetHeight() const override { return FDisp.Height; }
    float GetAngle() const override { return FDisp.Angle; }
    void SetWidth(float Value) override { FDisp.Width = Value; }
    void SetHeight(float Value) override { FDisp.Height = Value; }
    void SetAngle(float Value) override { FDisp.Angle = Value; }
    THatchDefRec DefRecord() const override { return FDisp; }

    // A bad index is logged at ERR: the getters give false, the setters
    // change nothing.
    THatchDefObject GetObjectRec(int Index) const override;
    bool GetObjectXInfinity(int Index) const override { return GetObjectRec(Index).XInfinity; }
    bool GetObjectYInfinity(int Index) const override { return GetObjectRec(Index).YInfinity; }
    void SetObjectXInfinity(int Index, bool Value) override;
    void SetObjectYInfinity(int Index, bool Value) override;

    // ---- NV data ----
    bool ExistNVData() override;
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;
    TGrfDefinition ObjDefinition() const override { return gdHatchDef; }
    THatchDefObject MakeItem(const IGrfObjectPtr& Obj) const override { return THatchDefObject{false, false, Obj}; }

private:
    // The objects mapped by the offsets' map; with Swap, Width and Height
    // exchanged.
    void Transform(const TTransformation& Tran, bool Swap);

    THatchDefRec FDisp;
};
