/*
 * Implements the common part of the definitions over a list it reaches only through virtual item
 * methods, so it does not know the record type. Public editing methods check the index first and
 * log a bad one instead of throwing. The load helpers do the opposite: they throw
 * EObjectReadError, which abandons the load. Entries may be empty, so the loops over the list test
 * each object before using it.
 */
#include "kernel/definitions/ObjDef.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Variants.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/objects/ObjectFactory.h"

#include <bit>

// ---- the list ------------------------------------------------------------------------

bool TObjDef::IndexValid(int Index, int Count, const char* Operation) const
{
    // The editing methods do nothing further on false, so a bad index costs a log line and leaves
    // the list unchanged.
    if (Index >= 0 && Index < Count)
        return true;
    WriteLogLineFmt(mtErr, QStringLiteral("%s: Index out of bounds in %s (%d)"),
                    {ClassName(), QString(QLatin1String(Operation)), Index});
    return false;
}

IGrfObjectPtr TObjDef::GetObjects(int Index) const
{
    // Unlike the editing methods, a bad index is not logged here; the caller gets null, the same
    // as for an empty entry.
    return Index >= 0 && Index < ItemCount() ? ItemObj(Index) : nullptr;
}

void TObjDef::SetObjectCount(int Value)
{
    if (Value < 0) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Index out of bounds in SetObjectCount (%d)"), {ClassName(), Value});
        return;
    }
    // Growing adds empty records and shrinking drops entries from the end.
    ResizeItems(Value);
}

void TObjDef::SetObjects(int Index, const IGrfObjectPtr& Obj)
{
    if (IndexValid(Index, "SetObjects"))
        SetItemObj(Index, Obj);
}

void TObjDef::ObjectAdd(const IGrfObjectPtr& Obj)
{
    if (!Obj)
        return;
    InsertItem(ItemCount(), Obj);
    // The mark is set on the caller's own object, not on a duplicate.
    Obj->SetDefinition(ObjDefinition());
}

void TObjDef::ObjectInsert(const IGrfObjectPtr& Obj, int Index)
{
    // The index must name an existing entry: with 3 entries 0 to 2 are accepted and 3 is refused,
    // so appending goes through ObjectAdd.
    if (IndexValid(Index, "ObjectInsert"))
        InsertItem(Index, Obj);
}

void TObjDef::ObjectDelete(int Index)
{
    if (IndexValid(Index, "ObjectDelete"))
        RemoveItem(Index);
}

void TObjDef::ObjectSwap(int Index1, int Index2)
{
    if (Index1 >= 0 && Index1 < ItemCount() && Index2 >= 0 && Index2 < ItemCount()) {
        SwapItems(Index1, Index2);
        return;
    }
    WriteLogLineFmt(mtErr, QStringLiteral("%s: Index out of bounds in ObjectSwap (%d/%d)"),
                    {ClassName(), Index1, Index2});
}

void TObjDef::ObjectBringToFirst(int Index)
{
    // Swapping neighbours step by step keeps the order of the others: index 2 of A B C D gives A C
    // B D, then C A B D.
    if (IndexValid(Index, "ObjectBringFront"))
        for (int i = Index; i > 0; --i)
            ObjectSwap(i, i - 1);
}

void TObjDef::ObjectBringToLast(int Index)
{
    // Index 1 of A B C D ends as A C D B.
    if (IndexValid(Index, "ObjectBringBottom"))
        for (int i = Index; i < ItemCount() - 1; ++i)
            ObjectSwap(i, i + 1);
}

uint32_t TObjDef::GetIncludedKinds() const
{
    uint32_t Kinds = 0;
    // One bit per kind: objects of kinds 1 and 3 give 2 + 8 = 10. Kinds above 15 leave no bit, and
    // duplicates change nothing.
    for (int i = 0; i < ItemCount(); ++i)
        if (const IGrfObjectPtr Obj = ItemObj(i); Obj && Obj->GetKind() <= 15)
            Kinds |= 1u << Obj->GetKind();
    return Kinds;
}

void TObjDef::ChangePalette(const TPalette& OldPalette, const TPalette& NewPalette)
{
    for (int i = 0; i < ItemCount(); ++i)
        if (const IGrfObjectPtr Obj = ItemObj(i))
            Obj->ChangePalette(OldPalette, NewPalette);
}

TMapRectF TObjDef::Rect() const
{
    TMapRectF r;
    bool Any = false;
    for (int i = 0; i < ItemCount(); ++i) {
        const IGrfObjectPtr Obj = ItemObj(i);
        if (!Obj)
            continue;
        const TMapRectF o = Obj->Rect(0);
        // The first object's rectangle is taken as it is; a union with the initial null rectangle
        // would wrongly stretch the result to it.
        r = Any ? UnionRectF(r, o) : o;
        Any = true;
    }
    return r;
}

// ---- transformations -----------------------------------------------------------------

TTransformation TObjDef::OffsetMap(double YY, double YX, double Y0, double XY, double XX, double X0)
{
    // X' = K00 X + K01 Y + B0, Y' = K10 X + K11 Y + B1, with the offsets
    // taken from and put back onto DefOrigin.
    const double O = DefOriginCoord;
    // The terms in O move the origin into B. With XX = 2, XY = 0 and X0 = 0, B[0] is O - 2 * O =
    // -O, so X = O + 3 maps to 2 * O + 6 - O = O + 6, twice the offset.
    TTransformation T;
    T.K[0][0] = XX;
    T.K[0][1] = XY;
    T.B[0] = O + X0 - O * (XX + XY);
    T.K[1][0] = YX;
    T.K[1][1] = YY;
    T.B[1] = O + Y0 - O * (YX + YY);
    return T;
}

void TObjDef::TransformObjects(const std::function<TTransformation(int Index)>& Tran)
{
    // Tran receives the position in the list, with empty entries counted, so it can look up the
    // record of the same index.
    for (int i = 0; i < ItemCount(); ++i)
        if (const IGrfObjectPtr Obj = ItemObj(i))
            Obj->Transformation(Tran(i));
}

// ---- binary form ---------------------------------------------------------------------

void TObjDef::RemoveEmptyObjects(const QString& Prefix)
{
    // Going backwards, a removal shifts only entries already visited. The logged positions are
    // therefore those from before the clean-up.
    for (int i = ItemCount() - 1; i >= 0; --i) {
        if (ItemObj(i))
            continue;
        ObjectDelete(i);
        WriteLogLine(mtErr, Prefix + QStringLiteral(".SaveNVData: Definice č. ") + QString::number(GetNumber())
                                + QStringLiteral(" obsahuje prázdný objekt na pozici ") + QString::number(i)
                                + QStringLiteral("!"));
    }
}

IGrfObjectPtr TObjDef::NewDefObject(int64_t Kind, TGrfDefinition Def) const
{
    IGrfObjectPtr Obj;
    // The range is tested before the cast to a byte, since 257 would otherwise turn into kind 1.
    if (Kind >= 1 && Kind <= 255)
        Obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(uint8_t(Kind)));
    if (!Obj)
        throw EObjectReadError(QStringLiteral("neznámý druh objektu definice (%1)").arg(Kind));
    // Version and definition are set before the object is returned, so both are in place when the
    // callers load its data.
    Obj->SetVersion(FVersion);
    Obj->SetDefinition(Def);
    return Obj;
}

IGrfObjectPtr TObjDef::ReadObjectData(int64_t Kind, IStream& Data, TGrfDefinition Def) const
{
    const IGrfObjectPtr Obj = NewDefObject(Kind, Def);
    Obj->LoadFromDataDyn(Data);
    return Obj;
}

void TObjDef::WriteObjectEntry(TStreamWriter& W, IStream& Data, IGrfObject& Obj)
{
    // The kind goes through the writer and the data to the stream. ReadObjectData expects the kind
    // as a parameter, so its caller must have read that byte already.
    W.U8(Obj.GetKind());
    Obj.SaveToDataDyn(Data);
}

QString TObjDef::ReadName(TStreamReader& R, bool Unicode) { return Unicode ? ReadUtf16Text(R) : ReadShortAnsi(R); }

int TObjDef::ReadCount(TStreamReader& R, int64_t Count, int64_t ItemSize) { return CheckedCount(R, Count, ItemSize); }

// The bit pattern is stored unchanged, so no precision is lost, unlike in the XML form.
void TObjDef::WriteFloat(TStreamWriter& W, float Value) { W.U32(std::bit_cast<uint32_t>(Value)); }

// ---- XML form ------------------------------------------------------------------------

IXmlNodePtr TObjDef::ObjectNode(const IXmlNodePtr& Parent, int Index)
{
    return Parent->Write(QStringLiteral("object"), QVariant(), QStringLiteral("objekt č. ") + QString::number(Index + 1));
}

void TObjDef::WriteObjectXML(const IXmlNodePtr& Node, IGrfObject& Obj)
{
    Node->WriteInteger(QStringLiteral("kind"), Obj.GetKind(), QStringLiteral("druh"), GrfKindNames[Obj.GetKind()]);
    Obj.SaveToXMLDyn(Node);
}

IGrfObjectPtr TObjDef::ReadObjectXML(const IXmlNodePtr& Parent, int Index, TGrfDefinition Def) const
{
    const IXmlNodePtr Node = Parent->Find(QStringLiteral("object"), Index);
    // A missing element is passed on as kind 0, which NewDefObject refuses by throwing; the load
    // below therefore never sees a null node.
    const IGrfObjectPtr Obj = NewDefObject(Node ? Node->ReadInteger(QStringLiteral("kind"), 0, 0) : 0, Def);
    Obj->LoadFromXMLDyn(Node);
    return Obj;
}

int TObjDef::ReadObjectCountXML(const IXmlNodePtr& Parent)
{
    const qint64 Count = Parent->ReadInteger(QStringLiteral("object-count"), 0, 0);
    const int Present = Parent->NameCount(QStringLiteral("object"));
    // A count below the number of elements is accepted: 2 with 3 elements present returns 2. A
    // count of 4 throws.
    if (Count < 0 || Count > Present)
        throw EObjectReadError(QStringLiteral("počet objektů definice (%1) neodpovídá počtu prvků \"object\" (%2)")
                                   .arg(Count)
                                   .arg(Present));
    return int(Count);
}

void TObjDef::WriteNumberXML(const IXmlNodePtr& Parent, const QString& Name, double Value, const QString& Caption,
                             const QString& Description)
{
    // Digits past the third decimal do not survive a save and load.
    Parent->Write(Name, FloatToStrDot(3, Value), Caption, Description);
}

float TObjDef::ReadNumberXML(const IXmlNodePtr& Parent, const QString& Name, float Default)
{
    const IXmlNodePtr Node = Parent->Find(Name);
    return Node ? float(StrToFloatDefDot(VarToStr(Node->Value()), Default)) : Default;
}

// ---- information ---------------------------------------------------------------------

void TObjDef::InfoObjects(QStringList& Info, const std::function<void(int Index, QStringList& Info)>& Extra) const
{
    Info << QString() << QStringLiteral("Objekty: ")
         << QStringLiteral("   Počet objektů: ") + QString::number(ItemCount());
    for (int i = 0; i < ItemCount(); ++i) {
        const IGrfObjectPtr Obj = ItemObj(i);
        // Numbering starts at 1 for the reader, while Extra gets the index from 0. An empty entry
        // keeps its number and shows no kind name.
        Info << QString()
             << QStringLiteral("Objekt č. ") + QString::number(i + 1) + QStringLiteral(" druh ")
                    + (Obj ? GrfKindNames[Obj->GetKind()] : QString());
        // Called for empty entries too, so Extra must cope with a record without an object.
        if (Extra)
            Extra(i, Info);
        if (Obj)
            Obj->Info(Info, false);
    }
}
