#pragma once
// TObjDef: what the point, line and hatch definitions (kinds 134, 135, 136)
// share: a list of graphic objects in the definition frame around DefOrigin,
// its editing with logged index errors, the whole-list operations and the
// pieces their stored forms are read and written with. TObjDefOf keeps the
// list as records of the class's own item type.
//
// Stored data are not trusted: a count is checked against the bytes left
// before anything is allocated, an object kind that creates no graphic
// object fails the load, and a failed load leaves the definition as it was.
#include "kernel/objects/ObjPointDefIntf.h"

#include <functional>

class TStreamReader;
class TStreamWriter;

class TObjDef : public TNVObject, public virtual IObjDef
{
public:
    int GetObjectCount() const override { return ItemCount(); }
    IGrfObjectPtr GetObjects(int Index) const override;
    void SetObjectCount(int Value) override;
    void SetObjects(int Index, const IGrfObjectPtr& Obj) override;
    void ObjectAdd(const IGrfObjectPtr& Obj) override;
    void ObjectInsert(const IGrfObjectPtr& Obj, int Index) override;
    void ObjectDelete(int Index) override;
    void ObjectSwap(int Index1, int Index2) override;
    void ObjectBringToFirst(int Index) override;
    void ObjectBringToLast(int Index) override;
    uint32_t GetIncludedKinds() const override;
    void ChangePalette(const TPalette& OldPalette, const TPalette& NewPalette) override;

    // The union of the objects' own unrotated bounding rectangles; the null
    // rectangle without objects.
    virtual TMapRectF Rect() const;

    // The map (Y, X) -> DefOrigin + (YY*dy + YX*dx + Y0, XY*dy + XX*dx + X0)
    // of the offsets (dy, dx) from DefOrigin.
    static TTransformation OffsetMap(double YY, double YX, double Y0, double XY, double XX, double X0);

protected:
    // ---- the list, kept by TObjDefOf ----
    virtual int ItemCount() const = 0;
    virtual IGrfObjectPtr ItemObj(int Index) const = 0;
    virtual void SetItemObj(int Index, const IGrfObjectPtr& Obj) = 0;
    // New entries are empty records.
    virtual void ResizeItems(int Count) = 0;
    virtual void SwapItems(int Index1, int Index2) = 0;
    // A fresh record holding Obj at Index (0 .. count).
    virtual void InsertItem(int Index, const IGrfObjectPtr& Obj) = 0;
    virtual void RemoveItem(int Index) = 0;
    // The Definition the class's objects carry.
    virtual TGrfDefinition ObjDefinition() const = 0;

    // False, with "<class>: Index out of bounds in <Operation> (<index>)"
    // logged at ERR, for an index outside 0 .. Count - 1.
    bool IndexValid(int Index, int Count, const char* Operation) const;
    bool IndexValid(int Index, const char* Operation) const { return IndexValid(Index, ItemCount(), Operation); }

    // Applies the transformation that Tran gives for each object's index.
    void TransformObjects(const std::function<TTransformation(int Index)>& Tran);

    // Drops empty entries from the last to the first, each logged at ERR as
    // "<Prefix>.SaveNVData: Definice č. <number> obsahuje prázdný objekt na
    // pozici <index>!".
    void RemoveEmptyObjects(const QString& Prefix);
    // A new object of Kind carrying the definition's version and Def, or
    // EObjectReadError when the kind creates no graphic object.
    IGrfObjectPtr NewDefObject(int64_t Kind, TGrfDefinition Def) const;
    // Creates the object of Kind and reads its Dyn data from Data.
    IGrfObjectPtr ReadObjectData(int64_t Kind, IStream& Data, TGrfDefinition Def) const;
    // The kind byte and the object's Dyn data.
    static void WriteObjectEntry(TStreamWriter& W, IStream& Data, IGrfObject& Obj);
    // The Unicode text of the written forms and the short ANSI text of the
    // older ones.
    static QString ReadName(TStreamReader& R, bool Unicode);
    // Count items of at least ItemSize bytes.
    static int ReadCount(TStreamReader& R, int64_t Count, int64_t ItemSize);
    // 32-bit floats.
    static void WriteFloat(TStreamWriter& W, float Value);

    // XML: the element "object" (caption "objekt č. <index + 1>") under
    // Parent; then its "kind" (described by the kind's caption) and the
    // object's own XML.
    static IXmlNodePtr ObjectNode(const IXmlNodePtr& Parent, int Index);
    static void WriteObjectXML(const IXmlNodePtr& Node, IGrfObject& Obj);
    // The i-th "object" element's object; EObjectReadError when there is no
    // such element or its kind creates no graphic object.
    IGrfObjectPtr ReadObjectXML(const IXmlNodePtr& Parent, int Index, TGrfDefinition Def) const;
    // "object-count" checked against the "object" elements present.
    static int ReadObjectCountXML(const IXmlNodePtr& Parent);
    // A number written with three decimals and "."; read back with "." or
    // ",", Default when missing or no number.
    static void WriteNumberXML(const IXmlNodePtr& Parent, const QString& Name, double Value, const QString& Caption,
                               const QString& Description = {});
    static float ReadNumberXML(const IXmlNodePtr& Parent, const QString& Name, float Default);

    // "", "Objekty: ", "   Počet objektů: n"; then per object "",
    // "Objekt č. <i + 1> druh <caption>", the lines of Extra and the object's
    // own lines.
    void InfoObjects(QStringList& Info, const std::function<void(int Index, QStringList& Info)>& Extra) const;
};

// The list of a definition as records of TItem. ObjOf gives an item's object
// and MakeItem the record that ObjectAdd and ObjectInsert store.
template <typename TItem>
class TObjDefOf : public TObjDef
{
protected:
    int ItemCount() const override { return int(FObjects.size()); }
    IGrfObjectPtr ItemObj(int Index) const override { return ObjOf(FObjects[Index]); }
    void SetItemObj(int Index, const IGrfObjectPtr& Obj) override { ObjOf(FObjects[Index]) = Obj; }
    void ResizeItems(int Count) override { FObjects.resize(Count); }
    void SwapItems(int Index1, int Index2) override { FObjects.swapItemsAt(Index1, Index2); }
    void InsertItem(int Index, const IGrfObjectPtr& Obj) override { FObjects.insert(Index, MakeItem(Obj)); }
    void RemoveItem(int Index) override { FObjects.removeAt(Index); }

    static IGrfObjectPtr& ObjOf(TItem& Item) { return Item.Obj; }
    static const IGrfObjectPtr& ObjOf(const TItem& Item) { return Item.Obj; }
    virtual TItem MakeItem(const IGrfObjectPtr& Obj) const = 0;

    // Records with duplicated objects.
    static QList<TItem> DeepCopy(const QList<TItem>& Items)
    {
        QList<TItem> r = Items;
        for (TItem& Item : r)
            if (ObjOf(Item))
                ObjOf(Item) = ObjOf(Item)->DuplicateGrf();
        return r;
    }

    QList<TItem> FObjects;
};
