/*
 * Holds a line definition: a name, a width, the lengths of the start, normal and end sections, and
 * a list of objects that each belong to one of these sections. The setters reach a record through
 * Rec, which filters out bad indexes. Resizing, turning and mirroring hand TransformObjects one
 * map per object, and the turns along the line need the length of that object's section. Both
 * loads collect everything in local variables and set the fields last, so a read that throws
 * leaves FDisp and FObjects as they were.
 */
#include "kernel/definitions/ObjLineDef.h"

#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/definitions/DefinitionData.h"

namespace {

// Placement, periode, shift, instant, kind and the end mark of the object's
// Dyn data.
constexpr int64_t MinObjectEntry = 1 + 2 + 2 + 1 + 1 + 1;

// The byte is checked before the cast, because lopStart is the highest placement. A bad value
// aborts the whole load instead of being replaced, unlike in LoadFromXMLDyn.
TLineObjPlacement ReadPlacement(TStreamReader& R)
{
    const uint8_t Value = R.U8();
    if (Value > lopStart)
        throw EObjectReadError(QStringLiteral("neplatné umístění objektu v definici čáry (%1)").arg(Value));
    return TLineObjPlacement(Value);
}

} // namespace

QString LineObjPlacementCaption(TLineObjPlacement Placement)
{
    switch (Placement) {
    case lopEnd: return QStringLiteral("zakončení čáry");
    case lopNormal: return QStringLiteral("běžný úsek");
    case lopStart: return QStringLiteral("zahájení čáry");
    }
    // Reached only for a value outside the three placements, which gets an empty caption.
    return QString();
}

void TObjLineDef::Clear()
{
    TNVObject::Clear();
    FIdt.Kind = Kind;
    // LoadFromXMLDyn falls back to the same 10, 10, 0 and 0 for missing numbers, so keep the two
    // in step.
    FDisp = TLineDefRec{QString(), 10, 10, 0, 0};
    FObjects.clear();
}

// Needs a TObjLineDef itself, not just some interface, since it reads the private fields of the
// source.
void TObjLineDef::Assign(const IMapObject& Source)
{
    const auto* From = dynamic_cast<const TObjLineDef*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no line definition"));
    if (From == this)
        return;
    TNVObject::Assign(Source);
    FDisp = From->FDisp;
    // The records refer to their objects by pointer. A plain copy of the list would share them,
    // and transforming one definition would then alter the other.
    FObjects = DeepCopy(From->FObjects);
}

IMapObjectPtr TObjLineDef::NewInstance() const { return NewMapObject<TObjLineDef>(); }

// Already true after Clear, whose default sizes are not 0. It is false only when the name is
// empty, all four sizes are 0 and there are no objects.
bool TObjLineDef::ExistNVData()
{
    return !FDisp.Name.isEmpty() || FDisp.Width != 0 || FDisp.Length != 0 || FDisp.StartLength != 0
           || FDisp.EndLength != 0 || !FObjects.isEmpty();
}

// ---- records -------------------------------------------------------------------------

tLineDefObject TObjLineDef::GetObjectRec(int Index) const
{
    return IndexValid(Index, "GetObjectRec") ? FObjects[Index] : tLineDefObject();
}

// Gives null for an invalid index, which turns the setters below into no-ops. The pointer leads
// into FObjects, so it must not be kept across a change of the list.
tLineDefObject* TObjLineDef::Rec(int Index, const char* Operation)
{
    return IndexValid(Index, Operation) ? &FObjects[Index] : nullptr;
}

// Changes the section only; the object's own coordinates are not moved to suit the new section.
void TObjLineDef::SetObjectPlacement(int Index, TLineObjPlacement Value)
{
    if (tLineDefObject* r = Rec(Index, "SetObjectPlacement"))
        r->Placement = Value;
}

void TObjLineDef::SetObjectPeriode(int Index, uint16_t Value)
{
    if (tLineDefObject* r = Rec(Index, "SetObjectPeriode"))
        r->Periode = Value;
}

void TObjLineDef::SetObjectShift(int Index, uint16_t Value)
{
    if (tLineDefObject* r = Rec(Index, "SetObjectShift"))
        r->Shift = Value;
}

void TObjLineDef::SetObjectInstant(int Index, bool Value)
{
    if (tLineDefObject* r = Rec(Index, "SetObjectInstant"))
        r->Instant = Value;
}

// ---- transformations -----------------------------------------------------------------

double TObjLineDef::SectionLength(TLineObjPlacement Placement) const
{
    // Every placement other than end and start uses the normal length.
    return Placement == lopEnd ? FDisp.EndLength : Placement == lopStart ? FDisp.StartLength : FDisp.Length;
}

// Y runs along the line and X across it, so the three lengths follow ZoomY and the width follows
// ZoomX. With ZoomY 2 and ZoomX 0.5, a length of 10 becomes 20 and a width of 10 becomes 5.
void TObjLineDef::Resize(double ZoomY, double ZoomX)
{
    TransformObjects([&](int) { return OffsetMap(ZoomY, 0, 0, 0, ZoomX, 0); });
    FDisp.Length = float(FDisp.Length * ZoomY);
    FDisp.StartLength = float(FDisp.StartLength * ZoomY);
    FDisp.EndLength = float(FDisp.EndLength * ZoomY);
    FDisp.Width = float(FDisp.Width * ZoomX);
}

// Negating Y alone would move the object out in front of its section, so the section length is
// added back. In a section of length 10 the point Y 3, X 2 goes to Y 7, X -2. The length is looked
// up per object because the sections differ.
void TObjLineDef::Rotate180()
{
    TransformObjects(
        [&](int i) { return OffsetMap(-1, 0, SectionLength(FObjects[i].Placement), 0, -1, 0); });
}

// Mirrors across the line only; Y stays, so no section length is needed.
void TObjLineDef::FlipHorizontal()
{
    TransformObjects([&](int) { return OffsetMap(1, 0, 0, 0, -1, 0); });
}

// Mirrors along the line within the object's own section. Together with FlipHorizontal it gives
// the same result as Rotate180.
void TObjLineDef::FlipVertical()
{
    TransformObjects([&](int i) { return OffsetMap(-1, 0, SectionLength(FObjects[i].Placement), 0, 1, 0); });
}

// ---- NV data -------------------------------------------------------------------------

void TObjLineDef::SaveNVData(IStream& Data)
{
    // Must come before the count is written: the loop below dereferences Obj in every record, and
    // the count has to equal the entries that follow. Saving can therefore shorten FObjects.
    RemoveEmptyObjects(QStringLiteral("tObjLineDef"));
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    WriteUtf16Text(W, FDisp.Name);
    WriteFloat(W, FDisp.Width);
    WriteFloat(W, FDisp.Length);
    WriteFloat(W, FDisp.StartLength);
    WriteFloat(W, FDisp.EndLength);
    W.I32(int32_t(FObjects.size()));
    for (const tLineDefObject& Item : FObjects) {
        W.U8(Item.Placement);
        W.U16(Item.Periode);
        W.U16(Item.Shift);
        W.U8(Item.Instant ? 1 : 0);
        WriteObjectEntry(W, Data, *Item.Obj);
    }
}

// Accepts versions 0 to 3. The older ones carry extra bytes that have no field here; they are
// skipped at their exact places, since one byte too many or too few would shift everything after
// it.
void TObjLineDef::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    // File version 0.0 means data without a version byte, so none may be consumed.
    const bool NoVersionByte = FVersion.Major == 0 && FVersion.Minor == 0;
    const int Version = NoVersionByte ? 0 : R.U8();
    if (Version > DataVersion)
        RaiseUnknownDataVersion(Version);
    TLineDefRec Disp;
    Disp.Name = ReadName(R, Version == 3);
    if (Version < 3)
        R.Skip(1);
    Disp.Width = R.F32();
    Disp.Length = R.F32();
    Disp.StartLength = R.F32();
    Disp.EndLength = R.F32();
    if (Version == 1)
        R.Skip(8);
    // 31 bytes in all, present in version 2 only.
    if (Version == 2)
        R.Skip(8 + 1 + 8 + 1 + 2 + 1 + 1 + 9);
    // An entry takes at least 8 bytes in version 3 and 9 in older ones, which have one more byte
    // to skip. In 80 bytes there is room for 10 entries or 8 respectively.
    const int Count = ReadCount(R, R.I32(), MinObjectEntry + (Version == 3 ? 0 : 1));
    QList<tLineDefObject> Objects;
    Objects.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        tLineDefObject Item;
        Item.Placement = ReadPlacement(R);
        Item.Periode = R.U16();
        Item.Shift = R.U16();
        Item.Instant = R.U8() != 0;
        if (Version < 3)
            R.Skip(1);
        // The argument R.U8() takes the kind byte first; the object's own data are then read
        // straight from Data.
        Item.Obj = ReadObjectData(R.U8(), Data, gdLineDef);
        Objects.append(Item);
    }
    FDisp = Disp;
    FObjects = Objects;
}

void TObjLineDef::InfoNVData(QStringList& Info)
{
    const auto Metres = [](float v) -> QString { return FloatToStr(v) + QStringLiteral(" m"); };
    Info << QStringLiteral("Jméno čáry: ") + FDisp.Name << QStringLiteral("Šířka čáry: ") + Metres(FDisp.Width)
         << QStringLiteral("Délka čáry: ") + Metres(FDisp.Length)
         << QStringLiteral("Délka zahájení čáry: ") + Metres(FDisp.StartLength)
         << QStringLiteral("Délka zakončení čáry: ") + Metres(FDisp.EndLength);
    InfoObjects(Info, [this](int i, QStringList& Lines) {
        const tLineDefObject& Item = FObjects[i];
        Lines << QStringLiteral("   umístění ") + LineObjPlacementCaption(Item.Placement);
        // Period and shift are listed for the normal section only, though they are stored for
        // every placement.
        if (Item.Placement == lopNormal)
            Lines << QStringLiteral("   perioda ") + QString::number(Item.Periode)
                  << QStringLiteral("   posunutí ") + QString::number(Item.Shift);
        if (Item.Instant)
            Lines << QStringLiteral("   objekt kreslen najednou");
    });
}

void TObjLineDef::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Write(QStringLiteral("line-def"), QVariant(), QStringLiteral("definice čáry"));
    Node->WriteStr(QStringLiteral("name"), FDisp.Name, QStringLiteral("název"));
    WriteNumberXML(Node, QStringLiteral("width"), FDisp.Width, QStringLiteral("šířka"));
    WriteNumberXML(Node, QStringLiteral("length"), FDisp.Length, QStringLiteral("délka"));
    WriteNumberXML(Node, QStringLiteral("start-length"), FDisp.StartLength, QStringLiteral("délka počátku"));
    WriteNumberXML(Node, QStringLiteral("end-length"), FDisp.EndLength, QStringLiteral("délka zakončení"));
    Node->WriteInteger(QStringLiteral("object-count"), FObjects.size(), QStringLiteral("počet objektů"));
    for (int i = 0; i < FObjects.size(); ++i) {
        const tLineDefObject& Item = FObjects[i];
        // WriteObjectXML needs an actual object, so a record without one gets no node.
        if (!Item.Obj)
            continue;
        const IXmlNodePtr Obj = ObjectNode(Node, i);
        Obj->WriteInteger(QStringLiteral("placement"), Item.Placement, QStringLiteral("umístění úseku"),
                          LineObjPlacementCaption(Item.Placement));
        Obj->WriteInteger(QStringLiteral("periode"), Item.Periode, QStringLiteral("perioda opakování"));
        Obj->WriteInteger(QStringLiteral("shift"), Item.Shift, QStringLiteral("posun opakování"));
        Obj->WriteBoolean(QStringLiteral("instant"), Item.Instant, QStringLiteral("kreslit najednou"));
        WriteObjectXML(Obj, *Item.Obj);
    }
}

// Without a "line-def" node the definition stays unchanged.
void TObjLineDef::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("line-def"));
    if (!Node)
        return;
    TLineDefRec Disp;
    Disp.Name = Node->ReadStr(QStringLiteral("name"), 0, QString());
    Disp.Width = ReadNumberXML(Node, QStringLiteral("width"), 10);
    Disp.Length = ReadNumberXML(Node, QStringLiteral("length"), 10);
    Disp.StartLength = ReadNumberXML(Node, QStringLiteral("start-length"), 0);
    Disp.EndLength = ReadNumberXML(Node, QStringLiteral("end-length"), 0);
    const int Count = ReadObjectCountXML(Node);
    QList<tLineDefObject> Objects;
    for (int i = 0; i < Count; ++i) {
        const IXmlNodePtr Obj = Node->Find(QStringLiteral("object"), i);
        tLineDefObject Item;
        const qint64 Placement = Obj->ReadInteger(QStringLiteral("placement"), 0, 0);
        // Compared as a 64-bit number before the cast, so a large value cannot wrap into the valid
        // range. Anything outside it becomes lopEnd and the load goes on.
        Item.Placement = Placement >= lopEnd && Placement <= lopStart ? TLineObjPlacement(Placement) : lopEnd;
        Item.Periode = uint16_t(Obj->ReadInteger(QStringLiteral("periode"), 0, 0));
        Item.Shift = uint16_t(Obj->ReadInteger(QStringLiteral("shift"), 0, 0));
        Item.Instant = Obj->ReadBoolean(QStringLiteral("instant"), 0, false);
        Item.Obj = ReadObjectXML(Node, i, gdLineDef);
        Objects.append(Item);
    }
    FDisp = Disp;
    FObjects = Objects;
}
