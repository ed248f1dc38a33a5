#pragma once
// tObjGroup: the graphic object of kind 8 ("Skupina"), an ordered list of
// member graphic objects stored, drawn, measured and transformed as one
// object of a graphic file. Members live only inside the group's stored
// forms; their order is the drawing order. The group's own attributes
// override pen and filling attributes of its members when they are drawn.
//
// Groups nest, but never into themselves: an object that is the group or
// holds it is refused, and so is a nesting deeper than MaxGroupNesting
// levels, which the stored forms refuse as well (a read fails, a save fails
// before anything is written). Places that SetObjectCount leaves empty are
// skipped by every operation over the members.
#include "kernel/objects/GrfObject.h"

// The levels of groups one group may hold, itself included.
inline constexpr int MaxGroupNesting = 32;

// The group's display part.
struct TGroupDisplay
{
    TOwnAttribs OwnAttribs;
};

class IObjGroup : public virtual IGrfObject
{
public:
    virtual int GetObjectCount() const = 0;
    // The members (shared with the group until either side changes its
    // list: write a changed list back with SetObjects).
    virtual TGrfObjects GetObjects() = 0;
    // A negative count is logged and changes nothing; new places are empty
    // until the caller fills them.
    virtual void SetObjectCount(int Value) = 0;
    virtual void SetObjects(const TGrfObjects& Value) = 0;
    virtual TOwnAttribs GetOwnAttribs() const = 0;
    virtual void ObjectAdd(const IGrfObjectPtr& Obj) = 0;
    virtual void ObjectInsert(const IGrfObjectPtr& Obj, int Ind) = 0;
    virtual void ObjectDelete(int Ind) = 0;
    virtual void ObjectSwap(int Ind1, int Ind2) = 0;
    virtual void ObjectBringTo(int Ind1, int Ind2) = 0;
    // The first member with identifier Idt; -1 when none.
    virtual int ObjectFind(const TGrfIdt& Idt) = 0;
    virtual void Reduce(bool ElementsConstruct, double LineMaxResize, double AreaMaxResize) = 0;
};
using IObjGroupPtr = std::shared_ptr<IObjGroup>;

class tObjGroup : public TGrfObject, public virtual IObjGroup
{
public:
    QString ClassName() const override { return QStringLiteral("tObjGroup"); }

    // ---- members ----
    int GetObjectCount() const override { return FCount; }
    TGrfObjects GetObjects() override;
    void SetObjectCount(int Value) override;
    // A list holding the group itself, an object that holds the group or a
    // nesting too deep is refused whole with a log line.
    void SetObjects(const TGrfObjects& Value) override;
    TOwnAttribs GetOwnAttribs() const override { return FDisplay.OwnAttribs; }
    // Null is ignored; the group itself, an object holding it and a nesting
    // too deep are refused with a log line. The member becomes a group part
    // of the group's layer and table.
    void ObjectAdd(const IGrfObjectPtr& Obj) override;
    void ObjectInsert(const IGrfObjectPtr& Obj, int Ind) override;
    void ObjectDelete(int Ind) override;
    void ObjectSwap(int Ind1, int Ind2) override;
    void ObjectBringTo(int Ind1, int Ind2) override;
    int ObjectFind(const TGrfIdt& Idt) override;
    void Reduce(bool ElementsConstruct, double LineMaxResize, double AreaMaxResize) override;
    // The spare capacity of the member list (tests and diagnostics).
    int Capacity() const { return int(FObjects.size()); }
    // The levels of groups in Obj, Obj itself included: 0 for an object
    // that is no group.
    static int NestingDepth(const IGrfObject& Obj);

    // ---- map object ----
    void SetLayerType(TLayerType Value) override;
    void SetTable(const TIdaFullName& Value) override;
    // Kind 8.
    void Clear() override;
    // Members are duplicated from a group source; another graphic object
    // leaves members and own attributes as they were.
    void Assign(const IMapObject& Source) override;

    // ---- stored forms ----
    void ClearDescription() override;
    void ClearDisplay() override;
    void SaveDisplay(IStream& Data) override;
    void LoadDisplay(IStream& Data) override;
    void SaveDescription(IStream& Data) override;
    void LoadDescription(IStream& Data) override;
    void SaveDescriptionXML(const IXmlNodePtr& ObjNode) override;
    void LoadDescriptionXML(const IXmlNodePtr& ObjNode) override;
    void LoadAttributes(ICfgStorage& Cfg, const QString& Section, const TGrfAttrFamilies& Families) override;
    void SaveAttributes(ICfgStorage& Cfg, const QString& Section) override;

    // ---- attributes ----
    TGrfAttrKinds GetAttrKinds() const override;
    QVariant GetAttributeByKind(TGrfAttrKind Kind) override;
    void SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value) override;
    QString GetStyle(int32_t) const override { return QString(); }
    void SetStyle(int32_t Theme, const QString& Value) override;
    TGrfStyles GetStyles() const override { return {}; }
    void SetStyles(const TGrfStyles& Value) override;
    void SetOwnAttribs(const TOwnAttribs& Value) override;
    void ChangePalette(const TPalette& OldPalette, const TPalette& NewPalette) override;
    void ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort) override;

    // ---- drawing and geometry ----
    void DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode) override;
    void DrawSample(IMapCanvas& MC) override;
    TMapRectF Rect(float Angle) override;
    TLines BasicContour() override;
    TMapRectF ContourRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg, double Angle) override;
    double InArea(const TLines& Area) override;
    double Overlap(IGrfObject&) override { return 0; }
    double LineLength() override;
    double AreaSize() override;
    void Transformation(const TTransformation& Tran) override;
    TPileElements AsPileElements() override;

protected:
    bool ExistDisplay() override;
    bool ExistDescription() override { return FCount > 0; }
    void InfoDisplay(QStringList& Info) override;
    void InfoDescription(QStringList& Info) override;
    IMapObjectPtr NewInstance() const override { return NewMapObject<tObjGroup>(); }

private:
    // Whether Obj may become a member: not the group, nothing holding it,
    // not too deep; logs the refusal of Operation.
    bool MayHold(const IGrfObjectPtr& Obj, const char* Operation) const;
    // Whether Group holds Target at any depth.
    static bool Holds(const IGrfObject& Group, const IGrfObject* Target);
    // Makes Obj a member part of this group.
    void Adopt(IGrfObject& Obj) const;
    void Grow();
    void IndexError(const char* Operation, int Ind) const;
    void IndexError(const char* Operation, int Ind1, int Ind2) const;
    // The members present, in order (empty places skipped).
    template <typename F>
    void ForMembers(F&& Fn) const
    {
        for (int i = 0; i < FCount; ++i)
            if (const IGrfObjectPtr& M = FObjects[i])
                Fn(*M);
    }

    TGroupDisplay FDisplay;
    TGrfObjects FObjects;
    int32_t FCount = 0;
};

// Registers tObjGroup for kind 8 in the object factory.
void RegisterObjGroup();
