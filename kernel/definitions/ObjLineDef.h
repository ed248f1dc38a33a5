#pragma once
// TObjLineDef: a user line style (kind 135, "Uživatelský styl čáry"): graphic
// objects that a line repeats along its course, each in one section: the
// start section drawn once at the beginning (StartLength long), the period
// repeated along the line (Length long) and the end section (EndLength
// long). Y runs along the line from DefOrigin, X across it; the pattern is
// Width wide about the axis X = DefOrigin.X. Its number is the number lines
// and area outlines refer to.
#include "kernel/definitions/ObjDef.h"
#include "kernel/objects/CustomPatterns.h"

// "zakončení čáry", "běžný úsek", "zahájení čáry".
QString LineObjPlacementCaption(TLineObjPlacement Placement);

class TObjLineDef : public TObjDefOf<tLineDefObject>, public IObjLineDef
{
public:
    static constexpr uint8_t Kind = 135;
    static constexpr uint8_t DataVersion = 3;

    QString ClassName() const override { return QStringLiteral("TObjLineDef"); }
    // Kind 135, no name, Width 10, Length 10, no start or end section, no
    // objects.
    void Clear() override;
    // The source must be a line definition (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;

    QString GetDefName() const override { return FDisp.Name; }
    void SetDefName(const QString& Value) override { FDisp.Name = Value; }
    float DefWidth() const override { return FDisp.Width; }
    float DefHeight() const override { return FDisp.Length; }
    int ObjectCount() const override { return ItemCount(); }
    int GetObjectCount() const override { return ItemCount(); }

    // Transformations of the pattern along and across the line; turning by
    // a right angle leaves a line pattern as it is.
    void Resize(double ZoomY, double ZoomX) override;
    void Rotate90() override {}
    void Rotate180() override;
    void Rotate270() override {}
    void FlipHorizontal() override;
    void FlipVertical() override;

    float GetWidth() const override { return FDisp.Width; }
    float GetLength() const override { return FDisp.Length; }
    float GetStartLength() const override { return FDisp.StartLength; }
    float GetEndLength() const override { return FDisp.EndLength; }
    void SetWidth(float Value) override { FDisp.Width = Value; }
    void SetLength(float Value) override { FDisp.Length = Value; }
    void SetStartLength(float Value) override { FDisp.StartLength = Value; }
    void SetEndLength(float Value) override { FDisp.EndLength = Value; }
    TLineDefRec DefRecord() const override { return FDisp; }

    // A bad index is logged at ERR: the getters give the empty record's
    // values, the setters change nothing.
    tLineDefObject GetObjectRec(int Index) const override;
    TLineObjPlacement GetObjectPlacement(int Index) const override { return GetObjectRec(Index).Placement; }
    uint16_t GetObjectPeriode(int Index) const override { return GetObjectRec(Index).Periode; }
    uint16_t GetObjectShift(int Index) const override { return GetObjectRec(Index).Shift; }
    bool GetObjectInstant(int Index) const override { return GetObjectRec(Index).Instant; }
    void SetObjectPlacement(int Index, TLineObjPlacement Value) override;
    void SetObjectPeriode(int Index, uint16_t Value) override;
    void SetObjectShift(int Index, uint16_t Value) override;
    void SetObjectInstant(int Index, bool Value) override;

    // ---- NV data ----
    bool ExistNVData() override;
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;
    TGrfDefinition ObjDefinition() const override { return gdLineDef; }
    // In the period, every period, not shifted, cut at the line's vertices.
    tLineDefObject MakeItem(const IGrfObjectPtr& Obj) const override
    {
        return tLineDefObject{lopNormal, 1, 0, false, Obj};
    }

private:
    // The length of the section that an object of Placement lies in.
    double SectionLength(TLineObjPlacement Placement) const;
    // The record at Index for changing; null (logged) for a bad index.
    tLineDefObject* Rec(int Index, const char* Operation);

    TLineDefRec FDisp;
};
