#pragma once
// tObjPointDef: a point definition (kind 134, "Definice bodového objektu"):
// a named symbol of graphic objects laid out around DefOrigin, its extents
// from there, and named parameters through which a point sets chosen
// attributes of the symbol's objects. Its number is the number point objects
// refer to.
//
// Parameters are entries "name=targets"; a target is "index.AttributeName"
// (the attribute kinds' names without regard to case; where a name occurs
// twice, the later kind), further targets follow after ";". All targets of a
// parameter have one value type.
//
// A faulty target is skipped and reported: once per run of the program for
// each definition, parameter and token in a dialog (points apply their
// parameters every time they are drawn), and always in the log at ERR.
#include "kernel/definitions/ObjDef.h"

#include <QStringList>

struct TPointDefObject
{
    IGrfObjectPtr Obj;
};

class tObjPointDef : public TObjDefOf<TPointDefObject>, public IObjPointDef
{
public:
    static constexpr uint8_t Kind = 134;
    static constexpr uint8_t DataVersion = 6;

    QString ClassName() const override { return QStringLiteral("tObjPointDef"); }
    // Kind 134, no name, extents 5, no objects, no parameters.
    void Clear() override;
    // Objects duplicated; parameters re-parsed and written in normal form.
    // The source must be a point definition (EIntfCastError otherwise).
    void Assign(const IMapObject& Source) override;

    QString GetDefName() const override { return FDisp.Name; }
    void SetDefName(const QString& Value) override { FDisp.Name = Value; }
    float DefWidth() const override { return FDisp.Left + FDisp.Right; }
    float DefHeight() const override { return FDisp.Top + FDisp.Bottom; }

    // Parameters follow their objects: swapping, inserting and deleting
    // rewrite the targets; a deleted object's targets are removed.
    void ObjectInsert(const IGrfObjectPtr& Obj, int Index) override;
    void ObjectDelete(int Index) override;
    void ObjectSwap(int Index1, int Index2) override;

    void Resize(double ZoomY, double ZoomX) override;
    void Rotate90() override;
    void Rotate180() override;
    void Rotate270() override;
    void FlipHorizontal() override;
    void FlipVertical() override;

    float GetLeft() const override { return FDisp.Left; }
    float GetRight() const override { return FDisp.Right; }
    float GetTop() const override { return FDisp.Top; }
    float GetBottom() const override { return FDisp.Bottom; }
    void SetLeft(float Value) override { FDisp.Left = Value; }
    void SetRight(float Value) override { FDisp.Right = Value; }
    void SetTop(float Value) override { FDisp.Top = Value; }
    void SetBottom(float Value) override { FDisp.Bottom = Value; }
    TPointDefRec DefRecord() const override { return FDisp; }

    int DefParamCount() const override { return int(FParams.size()); }
    QString GetParameterName(int Index) const override;
    TPointParamDef GetParameter(const QString& Name) const override;
    void SetParameter(const QString& Name, const TPointParamDef& Def) override;
    TGrfAttrType GetParameterType(const QString& Name) const override;
    void ParametersClear() override { FParams.clear(); }
    void ParameterApply(const QString& Name, const QString& InstValue) override;
    // The whole entries "name=targets", in order.
    QStringList Parameters() const { return FParams; }
    // Sets the entry text as it is (the editor's raw form): name, "=", value.
    void SetParameterEntry(const QString& Name, const QString& Value);

    void CalcBounds() override;
    std::shared_ptr<IPilePointDef> AsPile() const override;

    // ---- NV data ----
    bool ExistNVData() override;
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;
    TGrfDefinition ObjDefinition() const override { return gdPointDef; }
    TPointDefObject MakeItem(const IGrfObjectPtr& Obj) const override { return TPointDefObject{Obj}; }

private:
    // The entry's index for Name (without regard to case); -1 when none.
    int ParamIndex(const QString& Name) const;
    // Every target of every entry rewritten by Map (from the index's text to
    // the new index text, or empty to drop the target); names are kept.
    void RewriteTargets(const std::function<QString(const QString& Index)>& Map);
    // The symbol's extents follow a transformation of its objects.
    void Transform(const TTransformation& Tran);

    TPointDefRec FDisp;
    QStringList FParams;
};

// The attribute kind whose name equals Name without regard to case (the
// later of two equal names); akNone when there is none.
TGrfAttrKind AttrKindByName(const QString& Name);
// Whether Name can be a parameter's name: it becomes an XML element's name
// (a letter or "_" first, then letters, digits, ".", "-" and "_").
bool IsParameterName(const QString& Name);
// Forgets which parameter errors were reported in a dialog, so that each is
// shown again once.
void ForgetReportedParameterErrors();
