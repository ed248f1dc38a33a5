/*
 * Holds the tile of a fill pattern, meaning its name, size, angle and objects, and moves the
 * objects and the size together when the tile is turned, mirrored or resized. Every such change
 * goes through Transform, with the map built from the size before the change. The binary loader
 * also reads three older layouts, while saving writes the current one only. Both loaders work on
 * local variables and set the fields last, so an exception during reading leaves the definition as
 * it was.
 */
#include "kernel/definitions/ObjHatchDef.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Log.h"
#include "kernel/definitions/DefinitionData.h"

namespace {

// The two flags, the kind and the end mark of the object's Dyn data.
constexpr int64_t MinObjectEntry = 1 + 1 + 1 + 1;

QString AngleText(float Angle) { return FormatAngle(afDeg, 1, true, Angle); }

} // namespace

void TObjHatchDef::Clear()
{
    TNVObject::Clear();
    FIdt.Kind = Kind;
    // LoadFromXMLDyn falls back to the same 10, 10 and 0 for missing numbers, so keep the two in
    // step.
    FDisp = THatchDefRec{QString(), 10, 10, 0};
    FObjects.clear();
}

void TObjHatchDef::Assign(const IMapObject& Source)
{
    // The cast asks for this very class because the fields of the source are read directly below.
    const auto* From = dynamic_cast<const TObjHatchDef*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no hatch definition"));
    // Assigning a definition to itself has nothing to copy, so it stops before the base class or
    // the object list is touched.
    if (From == this)
        return;
    TNVObject::Assign(Source);
    FDisp = From->FDisp;
    // Copying the list alone would copy only pointers, and an edit in one definition would then
    // show in the other.
    FObjects = DeepCopy(From->FObjects);
}

IMapObjectPtr TObjHatchDef::NewInstance() const { return NewMapObject<TObjHatchDef>(); }

bool TObjHatchDef::ExistNVData()
{
    // True as soon as one value differs from zero. A freshly cleared definition therefore already
    // counts as having data, because its width and height are 10.
    return !FDisp.Name.isEmpty() || FDisp.Width != 0 || FDisp.Height != 0 || FDisp.Angle != 0 || !FObjects.isEmpty();
}

void TObjHatchDef::ObjectInsert(const IGrfObjectPtr& Obj, int Index)
{
    if (!IndexValid(Index, "ObjectInsert"))
        return;
    // The index is checked first, so an object that is refused keeps the definition it had. A null
    // object is accepted as an empty item; SaveNVData drops such items before writing.
    InsertItem(Index, Obj);
    if (Obj)
        Obj->SetDefinition(gdHatchDef);
}

// ---- records -------------------------------------------------------------------------

THatchDefObject TObjHatchDef::GetObjectRec(int Index) const
{
    return IndexValid(Index, "GetObjectRec") ? FObjects[Index] : THatchDefObject();
}

void TObjHatchDef::SetObjectXInfinity(int Index, bool Value)
{
    if (IndexValid(Index, "SetObjectXInfinity"))
        FObjects[Index].XInfinity = Value;
}

void TObjHatchDef::SetObjectYInfinity(int Index, bool Value)
{
    if (IndexValid(Index, "SetObjectYInfinity"))
        FObjects[Index].YInfinity = Value;
}

// ---- transformations -----------------------------------------------------------------

void TObjHatchDef::Transform(const TTransformation& Tran, bool Swap)
{
    // The same map applies to each object, so the index passed to the callback is ignored.
    TransformObjects([&](int) { return Tran; });
    // Width runs along Y and Height along X, so a quarter turn exchanges them. Half turns, mirrors
    // and Resize pass false.
    if (Swap)
        std::swap(FDisp.Width, FDisp.Height);
}

void TObjHatchDef::Resize(double ZoomY, double ZoomX)
{
    // The objects are scaled first, then the size by the same factors. Width goes with ZoomY
    // because it is measured along Y: a 10 x 10 tile resized by 2 and 0.5 becomes 20 wide and 5
    // high.
    Transform(OffsetMap(ZoomY, 0, 0, 0, ZoomX, 0), false);
    FDisp.Width = float(FDisp.Width * ZoomY);
    FDisp.Height = float(FDisp.Height * ZoomX);
}

// The new Y is the old X, and the new X is Width minus the old Y; adding Width brings the tile
// back to positive offsets. With Width 10 and Height 4, the offset Y 2, X 1 goes to Y 1, X 8,
// inside the new tile of Width 4 and Height 10. The argument is computed before Transform swaps
// the sizes, so it is the old Width.
void TObjHatchDef::Rotate90() { Transform(OffsetMap(0, 1, 0, -1, 0, FDisp.Width), true); }

void TObjHatchDef::Rotate180() { Transform(OffsetMap(-1, 0, FDisp.Width, 0, -1, FDisp.Height), false); }

// Undoes Rotate90: by then Height holds the former Width, and subtracting from it restores the
// original offset.
void TObjHatchDef::Rotate270() { Transform(OffsetMap(0, -1, FDisp.Height, 1, 0, 0), true); }

// Mirrors X within the Height and leaves Y as it is; FlipVertical does the same for Y within the
// Width.
void TObjHatchDef::FlipHorizontal() { Transform(OffsetMap(1, 0, 0, 0, -1, FDisp.Height), false); }

void TObjHatchDef::FlipVertical() { Transform(OffsetMap(-1, 0, FDisp.Width, 0, 1, 0), false); }

// ---- NV data -------------------------------------------------------------------------

void TObjHatchDef::SaveNVData(IStream& Data)
{
    // Must come before the count is written: the loop below dereferences each object, and the
    // count has to equal the entries that follow. Saving can thus shorten the list and shift the
    // indexes of later objects.
    RemoveEmptyObjects(QStringLiteral("tObjHatchDef"));
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    WriteUtf16Text(W, FDisp.Name);
    WriteFloat(W, FDisp.Width);
    WriteFloat(W, FDisp.Height);
    WriteFloat(W, FDisp.Angle);
    W.I32(int32_t(FObjects.size()));
    for (const THatchDefObject& Item : FObjects) {
        // Y comes before X here and in LoadNVData; swapping them on one side would exchange the
        // two flags without any error.
        W.U8(Item.YInfinity ? 1 : 0);
        W.U8(Item.XInfinity ? 1 : 0);
        WriteObjectEntry(W, Data, *Item.Obj);
    }
}

void TObjHatchDef::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    // Records of object version 0.0 begin directly with the name and count as data version 0.
    // FVersion must therefore be set before this method is called.
    const bool NoVersionByte = FVersion.Major == 0 && FVersion.Minor == 0;
    const int Version = NoVersionByte ? 0 : R.U8();
    if (Version > DataVersion)
        RaiseUnknownDataVersion(Version);
    THatchDefRec Disp;
    Disp.Name = ReadName(R, Version == 3);
    // Versions 0 to 2 hold one more byte between the name and the width. It has to be stepped
    // over, or all later values would be read one byte off.
    if (Version < 3)
        R.Skip(1);
    Disp.Width = R.F32();
    Disp.Height = R.F32();
    Disp.Angle = R.F32();
    // Versions 1 and 2 carry further data after the angle, 8 and 35 bytes long, which are skipped
    // unread. Versions 0 and 3 go straight on to the object count.
    if (Version == 1)
        R.Skip(8);
    if (Version == 2)
        R.Skip(8 + 1 + 8 + 4 + 1 + 2 + 1 + 1 + 9);
    // An entry takes at least 4 bytes in version 3 and 5 in the older ones, which have the extra
    // byte skipped in the loop below. The two places must agree.
    const int Count = ReadCount(R, R.I32(), MinObjectEntry + (Version == 3 ? 0 : 1));
    QList<THatchDefObject> Objects;
    Objects.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        THatchDefObject Item;
        Item.YInfinity = R.U8() != 0;
        Item.XInfinity = R.U8() != 0;
        if (Version < 3)
            R.Skip(1);
        // The kind byte is read while the arguments are evaluated, so Data already stands behind
        // it when the object's own data are read.
        Item.Obj = ReadObjectData(R.U8(), Data, gdHatchDef);
        Objects.append(Item);
    }
    FDisp = Disp;
    FObjects = Objects;
}

void TObjHatchDef::InfoNVData(QStringList& Info)
{
    const auto Metres = [](float v) -> QString { return FloatToStrGrouped(3, false, v) + QStringLiteral(" m"); };
    Info << QStringLiteral("Jméno šrafy: ") + FDisp.Name << QStringLiteral("Šířka šrafy: ") + Metres(FDisp.Width)
         << QStringLiteral("Výška šrafy: ") + Metres(FDisp.Height)
         << QStringLiteral("Natočení šrafy: ") + AngleText(FDisp.Angle);
    // The callback adds the lines that belong to object i alone, and none when neither flag is
    // set.
    InfoObjects(Info, [this](int i, QStringList& Lines) {
        if (FObjects[i].YInfinity)
            Lines << QStringLiteral("   protáhnout objekt do nekonečna v ose Y");
        if (FObjects[i].XInfinity)
            Lines << QStringLiteral("   protáhnout objekt do nekonečna v ose X");
    });
}

void TObjHatchDef::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Write(QStringLiteral("hatch-def"), QVariant(), QStringLiteral("definice šrafy"));
    Node->WriteStr(QStringLiteral("name"), FDisp.Name, QStringLiteral("název"));
    WriteNumberXML(Node, QStringLiteral("width"), FDisp.Width, QStringLiteral("šířka"));
    WriteNumberXML(Node, QStringLiteral("height"), FDisp.Height, QStringLiteral("výška"));
    // The number written is the raw angle in radians, which the loader reads back; AngleText only
    // supplies a readable form beside it.
    WriteNumberXML(Node, QStringLiteral("angle"), FDisp.Angle, QStringLiteral("natočení"), AngleText(FDisp.Angle));
    Node->WriteInteger(QStringLiteral("object-count"), FObjects.size(), QStringLiteral("počet objektů"));
    for (int i = 0; i < FObjects.size(); ++i) {
        const THatchDefObject& Item = FObjects[i];
        if (!Item.Obj)
            continue;
        const IXmlNodePtr Obj = ObjectNode(Node, i);
        Obj->WriteBoolean(QStringLiteral("y-infinity"), Item.YInfinity, QStringLiteral("nekonečnost v y"));
        Obj->WriteBoolean(QStringLiteral("x-infinity"), Item.XInfinity, QStringLiteral("nekonečnost v x"));
        WriteObjectXML(Obj, *Item.Obj);
    }
}

void TObjHatchDef::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("hatch-def"));
    // No "hatch-def" element means nothing to load, and the definition keeps its present values.
    if (!Node)
        return;
    THatchDefRec Disp;
    Disp.Name = Node->ReadStr(QStringLiteral("name"), 0, QString());
    Disp.Width = ReadNumberXML(Node, QStringLiteral("width"), 10);
    Disp.Height = ReadNumberXML(Node, QStringLiteral("height"), 10);
    Disp.Angle = ReadNumberXML(Node, QStringLiteral("angle"), 0);
    const int Count = ReadObjectCountXML(Node);
    QList<THatchDefObject> Objects;
    for (int i = 0; i < Count; ++i) {
        const IXmlNodePtr Obj = Node->Find(QStringLiteral("object"), i);
        THatchDefObject Item;
        Item.YInfinity = Obj->ReadBoolean(QStringLiteral("y-infinity"), 0, false);
        Item.XInfinity = Obj->ReadBoolean(QStringLiteral("x-infinity"), 0, false);
        Item.Obj = ReadObjectXML(Node, i, gdHatchDef);
        Objects.append(Item);
    }
    FDisp = Disp;
    FObjects = Objects;
}
