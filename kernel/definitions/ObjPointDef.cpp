/*
 * Keeps a point symbol: its graphic objects, its extents to the four sides of DefOrigin, and named
 * parameters that each set one attribute type on some of the objects. A parameter is stored as
 * text, "name=index.attribute;index.attribute", and is parsed and checked whenever GetParameter
 * reads it. Because targets name objects by position, changes to the object list go through
 * ObjectSwap, which renumbers the targets along with the objects. Transformations move the objects
 * and adjust the extents in step. Both loaders gather everything in locals before touching the
 * members.
 */
#include "kernel/definitions/ObjPointDef.h"

#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Variants.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/objects/PilePoint.h"

#include <QSet>

#include <cmath>
#include <mutex>

namespace {

// The faulty targets already shown in a dialog in this run.
std::mutex ReportedLock;
// Use the set only while holding ReportedLock, as GetParameter and ForgetReportedParameterErrors
// do.
QSet<QString>& Reported()
{
    static QSet<QString> Set;
    return Set;
}

// The name part of an entry: up to the first "=".
QString EntryName(const QString& Entry)
{
    const qsizetype Eq = Entry.indexOf(u'=');
    return Eq < 0 ? Entry : Entry.left(Eq);
}

// Splits at the first "=" like EntryName, so further ones belong to the value. An entry without
// "=" has an empty value.
QString EntryValue(const QString& Entry)
{
    const qsizetype Eq = Entry.indexOf(u'=');
    return Eq < 0 ? QString() : Entry.mid(Eq + 1);
}

// The smallest object entry: its kind and the end mark of its Dyn data.
constexpr int64_t MinObjectEntry = 2;
// The smallest parameter: a length of 4 (Unicode and long ANSI texts) or 1.
int64_t MinParameter(int Version) { return Version >= 3 ? 4 : 1; }

// Data version 0 kept its objects relative to a unit symbol: coordinates
// are read divided by 4,000,000,000.
constexpr double OldUnit = 4000000000.0;

} // namespace

TGrfAttrKind AttrKindByName(const QString& Name)
{
    // The loop does not stop at a hit, so if two kinds had names equal but for case, the higher
    // kind would win. akNone means no such attribute.
    TGrfAttrKind Found = akNone;
    for (int k = akNone + 1; k < GrfAttrKindCount; ++k)
        if (GrfAttrDef(TGrfAttrKind(k)).Name.compare(Name, Qt::CaseInsensitive) == 0)
            Found = TGrfAttrKind(k);
    return Found;
}

// Decides which names SaveToXMLDyn can use as element names. Letters are Unicode letters, so
// "výška_1" passes, while "1a", "a b" and an empty name do not.
bool IsParameterName(const QString& Name)
{
    if (Name.isEmpty() || !(Name[0].isLetter() || Name[0] == u'_'))
        return false;
    for (const QChar c : Name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    return true;
}

void ForgetReportedParameterErrors()
{
    // From here on a faulty target is shown in a dialog again on its first reading.
    const std::lock_guard Lock(ReportedLock);
    Reported().clear();
}

// ---- map object ----------------------------------------------------------------------

void tObjPointDef::Clear()
{
    TNVObject::Clear();
    FIdt.Kind = Kind;
    FDisp = TPointDefRec();
    FObjects.clear();
    FParams.clear();
}

void tObjPointDef::Assign(const IMapObject& Source)
{
    const auto* From = dynamic_cast<const tObjPointDef*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no point definition"));
    // Without this the parameters would be cleared while they are also the list to copy from.
    if (From == this)
        return;
    TNVObject::Assign(Source);
    FDisp = From->FDisp;
    // The copy gets objects of its own, so a later ParameterApply or transformation on one
    // definition does not show in the other.
    FObjects = DeepCopy(From->FObjects);
    FParams.clear();
    for (const QString& Entry : From->FParams) {
        const QString Name = EntryName(Entry);
        // Goes through the parsed form, not the text, so targets that GetParameter rejects are
        // reported and left out of the copy. If the source has two objects, a target with index 5
        // is not carried over.
        SetParameter(Name, From->GetParameter(Name));
    }
}

IMapObjectPtr tObjPointDef::NewInstance() const { return NewMapObject<tObjPointDef>(); }

bool tObjPointDef::ExistNVData()
{
    return !FDisp.Name.isEmpty() || FDisp.Left != 0 || FDisp.Right != 0 || FDisp.Top != 0 || FDisp.Bottom != 0
           || !FParams.isEmpty() || !FObjects.isEmpty();
}

// ---- parameters ----------------------------------------------------------------------

int tObjPointDef::ParamIndex(const QString& Name) const
{
    // Ignores case for all letters, and the first match counts.
    for (int i = 0; i < FParams.size(); ++i)
        if (EntryName(FParams[i]).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString tObjPointDef::GetParameterName(int Index) const
{
    return Index >= 0 && Index < FParams.size() ? EntryName(FParams[Index]) : QString();
}

// Parses the stored entry target by target. A faulty target is reported and skipped while the rest
// are still used, so callers get only indices inside FObjects and attributes of a single type. An
// unknown name gives an empty list without a report.
TPointParamDef tObjPointDef::GetParameter(const QString& Name) const
{
    TPointParamDef Result;
    const int Entry = ParamIndex(Name);
    if (Entry < 0)
        return Result;
    const auto Report = [&](const QString& Phrase, const QString& Token) {
        const QString Text = QStringLiteral("V bodové definici ") + FDisp.Name + Phrase + Name + QStringLiteral(" - ") + Token;
        // The same fault in another table or definition has another key and is shown once there as
        // well. The definition's name is part of Text, so renaming it also makes the fault new.
        const QString Key = FTable.DatabaseName + u'\\' + FTable.TableName + u':' + QString::number(GetNumber())
                            + u'\n' + Text;
        bool First;
        {
            // Held for the lookup only. The message comes after the release, because a dialog that
            // led back into this method would otherwise wait for a lock its own thread holds.
            const std::lock_guard Lock(ReportedLock);
            First = !Reported().contains(Key);
            if (First)
                Reported().insert(Key);
        }
        if (First)
            MessageErrorFmt(QStringLiteral("%s"), {Text});
        else
            WriteLogLine(mtErr, Text);
    };
    TGrfAttrType Type = atNone;
    for (const QString& Token : EntryValue(FParams[Entry]).split(u';')) {
        const qsizetype Dot = Token.indexOf(u'.');
        if (Dot < 0) {
            Report(QStringLiteral(" je chyba v definici parametru "), Token);
            continue;
        }
        bool Ok = false;
        int Index = Token.left(Dot).toInt(&Ok);
        // toInt gives 0 on failure, which would point at the first object. -1 sends a non-numeric
        // index to the "object not found" report below.
        if (!Ok)
            Index = -1;
        if (Index < 0 || Index >= FObjects.size()) {
            Report(QStringLiteral(" nenalezen objekt v definici parametru "), Token);
            continue;
        }
        const TGrfAttrKind AttrKind = AttrKindByName(Token.mid(Dot + 1));
        if (AttrKind == akNone) {
            Report(QStringLiteral(" nenalezen atribut v definici parametru "), Token);
            continue;
        }
        const TGrfAttrType AttrType = GrfAttrDef(AttrKind).AttrType;
        // The first accepted target sets the type and later ones must agree. If it is a text
        // attribute, a following numeric one is reported and dropped.
        if (!Result.isEmpty() && AttrType != Type) {
            Report(QStringLiteral(" je nesoulad typů v definici parametru "), Token);
            continue;
        }
        Type = AttrType;
        Result.append(TPointParamTarget{Index, AttrKind});
    }
    return Result;
}

void tObjPointDef::SetParameter(const QString& Name, const TPointParamDef& Def)
{
    // Builds the text that GetParameter parses: objects 0 and 2 give
    // "0.<attribute>;2.<attribute>". An empty Def leaves the name with nothing after "=".
    QStringList Targets;
    for (const TPointParamTarget& t : Def)
        Targets << QString::number(t.ObjIndex) + u'.' + GrfAttrDef(t.AttrKind).Name;
    SetParameterEntry(Name, Targets.join(u';'));
}

void tObjPointDef::SetParameterEntry(const QString& Name, const QString& Value)
{
    // The value is stored unchecked; faults come to light in GetParameter. An existing entry keeps
    // its position but takes over the new spelling of the name.
    const QString Entry = Name + u'=' + Value;
    const int i = ParamIndex(Name);
    if (i >= 0)
        FParams[i] = Entry;
    else
        FParams.append(Entry);
}

TGrfAttrType tObjPointDef::GetParameterType(const QString& Name) const
{
    const TPointParamDef Def = GetParameter(Name);
    // The first target speaks for all, since GetParameter lets through one type only.
    return Def.isEmpty() ? atNone : GrfAttrDef(Def.first().AttrKind).AttrType;
}

void tObjPointDef::ParameterApply(const QString& Name, const QString& InstValue)
{
    // Indexing needs no check here because GetParameter has dropped indices outside FObjects. The
    // value is set on the definition's own objects, the same one on each target, and positions
    // without an object are passed over.
    for (const TPointParamTarget& t : GetParameter(Name))
        if (const IGrfObjectPtr Obj = FObjects[t.ObjIndex].Obj)
            Obj->SetAttributeByKind(t.AttrKind, QVariant(InstValue));
}

// Map receives the index part of each target as text and returns the new index, or an empty text
// to drop the target. It is called once per target, so an exchange of two numbers cannot undo
// itself.
void tObjPointDef::RewriteTargets(const std::function<QString(const QString& Index)>& Map)
{
    for (QString& Entry : FParams) {
        const qsizetype Eq = Entry.indexOf(u'=');
        if (Eq < 0)
            continue;
        QStringList Kept;
        for (const QString& Token : Entry.mid(Eq + 1).split(u';')) {
            const qsizetype Dot = Token.indexOf(u'.');
            if (Dot < 0) {
                // A target without a dot has no index to renumber. It is kept so that GetParameter
                // can still report it.
                Kept << Token;
                continue;
            }
            const QString Index = Map(Token.left(Dot));
            if (!Index.isEmpty())
                Kept << Index + Token.mid(Dot);
        }
        Entry = Entry.left(Eq + 1) + Kept.join(u';');
    }
}

// ---- the list ------------------------------------------------------------------------

void tObjPointDef::ObjectSwap(int Index1, int Index2)
{
    const int Count = ItemCount();
    TObjDef::ObjectSwap(Index1, Index2);
    // The base call deals with bad positions itself. The targets must stay as they are then,
    // because no objects have changed places.
    if (Index1 < 0 || Index1 >= Count || Index2 < 0 || Index2 >= Count)
        return;
    const QString A = QString::number(Index1), B = QString::number(Index2);
    // Makes each target follow its object: after swapping 0 and 2, "0.a;2.b" becomes "2.a;0.b".
    RewriteTargets([&](const QString& Index) { return Index == A ? B : Index == B ? A : Index; });
}

void tObjPointDef::ObjectInsert(const IGrfObjectPtr& Obj, int Index)
{
    if (!IndexValid(Index, "ObjectInsert"))
        return;
    FObjects.append(TPointDefObject());
    // Carries the empty slot from the end down to Index by swaps, so the targets are renumbered on
    // the way. Inserting at 1 among three objects swaps 3 with 2, then 2 with 1: old object 1 is
    // now 2, old 2 is now 3.
    for (int i = ItemCount() - 1; i > Index; --i)
        ObjectSwap(i, i - 1);
    FObjects[Index].Obj = Obj;
}

void tObjPointDef::ObjectDelete(int Index)
{
    if (!IndexValid(Index, "ObjectDelete"))
        return;
    // The reverse of ObjectInsert: the object is moved to the end by swaps before it is removed.
    // Deleting 0 of three objects turns old 1 into 0, old 2 into 1 and the deleted one into 2.
    for (int i = Index; i < ItemCount() - 1; ++i)
        ObjectSwap(i, i + 1);
    FObjects.removeLast();
    // Taken after the removal, when the count equals the position the object had last. Targets
    // still carrying that number belonged to it and are dropped.
    const QString Removed = QString::number(ItemCount());
    RewriteTargets([&](const QString& Target) { return Target == Removed ? QString() : Target; });
}

// ---- transformations -----------------------------------------------------------------

void tObjPointDef::Transform(const TTransformation& Tran) { TransformObjects([&](int) { return Tran; }); }

void tObjPointDef::Resize(double ZoomY, double ZoomX)
{
    // Y runs between left and right and X between top and bottom, so ZoomY scales the first pair
    // and ZoomX the second. With ZoomY 2, a Left of 3 becomes 6.
    Transform(OffsetMap(ZoomY, 0, 0, 0, ZoomX, 0));
    FDisp.Left = float(FDisp.Left * ZoomY);
    FDisp.Right = float(FDisp.Right * ZoomY);
    FDisp.Top = float(FDisp.Top * ZoomX);
    FDisp.Bottom = float(FDisp.Bottom * ZoomX);
}

void tObjPointDef::Rotate90()
{
    // A point below the centre goes to its left.
    Transform(OffsetMap(0, 1, 0, -1, 0, 0));
    // Needs a copy, since each extent is overwritten before it has been passed on. Left 1, Right
    // 2, Top 3, Bottom 4 become Left 4, Right 3, Top 1, Bottom 2.
    const TPointDefRec d = FDisp;
    FDisp.Left = d.Bottom;
    FDisp.Bottom = d.Right;
    FDisp.Right = d.Top;
    FDisp.Top = d.Left;
}

void tObjPointDef::Rotate180()
{
    Transform(OffsetMap(-1, 0, 0, 0, -1, 0));
    std::swap(FDisp.Left, FDisp.Right);
    std::swap(FDisp.Top, FDisp.Bottom);
}

void tObjPointDef::Rotate270()
{
    // The inverse of Rotate90: a point below the centre goes to its right. Left 1, Right 2, Top 3,
    // Bottom 4 become Left 3, Right 4, Top 2, Bottom 1.
    Transform(OffsetMap(0, -1, 0, 1, 0, 0));
    const TPointDefRec d = FDisp;
    FDisp.Left = d.Top;
    FDisp.Top = d.Right;
    FDisp.Right = d.Bottom;
    FDisp.Bottom = d.Left;
}

void tObjPointDef::FlipHorizontal()
{
    // Mirrors X, so top and bottom change places and the sides stay. FlipVertical does the same
    // with Y.
    Transform(OffsetMap(1, 0, 0, 0, -1, 0));
    std::swap(FDisp.Top, FDisp.Bottom);
}

void tObjPointDef::FlipVertical()
{
    Transform(OffsetMap(-1, 0, 0, 0, 1, 0));
    std::swap(FDisp.Left, FDisp.Right);
}

void tObjPointDef::CalcBounds()
{
    const TMapRectF r = RoundRectCoords(Rect());
    // Nothing to measure: all extents become 0 and old values do not linger.
    if (FObjects.isEmpty() || RectFIsNull(r)) {
        FDisp.Left = FDisp.Right = FDisp.Top = FDisp.Bottom = 0;
        return;
    }
    // An extent is never negative. Objects lying from 1 to 4 left of DefOrigin give Left 4, while
    // Right would come out as -1 and becomes 0.
    const auto Positive = [](double v) { return v > 0 ? float(v) : 0.0f; };
    // Y grows to the left and X downwards, hence the high corner P2 gives Left and Bottom, the low
    // corner P1 Right and Top.
    FDisp.Left = Positive(r.P2.Y - DefOrigin.Y);
    FDisp.Right = Positive(DefOrigin.Y - r.P1.Y);
    FDisp.Top = Positive(DefOrigin.X - r.P1.X);
    FDisp.Bottom = Positive(r.P2.X - DefOrigin.X);
}

std::shared_ptr<IPilePointDef> tObjPointDef::AsPile() const
{
    TPileElements Elements;
    // Joins the elements of all objects in list order into one new pile definition. Positions
    // without an object contribute nothing.
    for (const TPointDefObject& Item : FObjects)
        if (Item.Obj)
            Elements << Item.Obj->AsPileElements();
    auto Pile = std::make_shared<TPilePointDef>();
    Pile->SetElements(Elements);
    Pile->SetDefNumber(GetNumber());
    return Pile;
}

// ---- NV data -------------------------------------------------------------------------

void tObjPointDef::SaveNVData(IStream& Data)
{
    // Has to come first: the loop at the end dereferences every Obj, and the stored count must
    // equal the number of entries written. Saving may therefore shorten the object list.
    RemoveEmptyObjects(QStringLiteral("tObjPointDef"));
    // Both counts are stored in 16 bits, so this refuses larger lists before the first byte is
    // written.
    if (FParams.size() > 0xFFFF || FObjects.size() > 0xFFFF)
        throw EObjectWriteError(QStringLiteral("tObjPointDef: příliš mnoho parametrů nebo objektů"));
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    WriteUtf16Text(W, FDisp.Name);
    WriteFloat(W, FDisp.Left);
    WriteFloat(W, FDisp.Right);
    WriteFloat(W, FDisp.Top);
    WriteFloat(W, FDisp.Bottom);
    W.U16(uint16_t(FParams.size()));
    for (const QString& Entry : FParams)
        WriteUtf16Text(W, Entry);
    W.U16(uint16_t(FObjects.size()));
    for (const TPointDefObject& Item : FObjects)
        WriteObjectEntry(W, Data, *Item.Obj);
}

void tObjPointDef::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    const bool NoVersionByte = FVersion.Major == 0 && FVersion.Minor == 0;
    // Records of version 0.0 have no version byte and are read as version 0.
    const int Version = NoVersionByte ? 0 : R.U8();
    if (Version > DataVersion)
        RaiseUnknownDataVersion(Version);
    TPointDefRec Disp;
    Disp.Name = ReadName(R, Version == 6);
    // Versions before 6 have one more byte after the name. It has to be passed over for the
    // numbers that follow to line up.
    if (Version < 6)
        R.Skip(1);
    if (Version == 5 || Version == 6) {
        Disp.Left = R.F32();
        Disp.Right = R.F32();
        Disp.Top = R.F32();
        Disp.Bottom = R.F32();
    } else {
        // Older versions know only a total size, taken as centred on DefOrigin: 10 by 4 gives Left
        // and Right 5, Top and Bottom 2.
        const float W = R.F32(), H = R.F32();
        Disp.Left = Disp.Right = W / 2;
        Disp.Top = Disp.Bottom = H / 2;
    }
    TMapCoordF Reference;
    if (Version == 0) {
        // The reference point is a fraction of the symbol: a stored 2,000,000,000 is 0.5, the
        // middle.
        Reference.Y = R.U32() / OldUnit;
        Reference.X = R.U32() / OldUnit;
    }
    if (Version == 2 || Version == 3)
        R.Skip(8);
    // These 22 bytes are not used, but the parameter count follows directly after them.
    if (Version == 4 || Version == 5)
        R.Skip(8 + 1 + 8 + 2 + 1 + 1 + 1);
    QStringList Params;
    const int ParamCount = ReadCount(R, R.U16(), MinParameter(Version));
    // Version 6 stores UTF-16 text, versions 3 to 5 long ANSI and the older ones short ANSI.
    // MinParameter follows the same split at version 3.
    for (int i = 0; i < ParamCount; ++i)
        Params << (Version == 6 ? ReadUtf16Text(R) : Version >= 3 ? ReadLongAnsi(R) : ReadShortAnsi(R));
    const int ObjCount = ReadCount(R, R.U16(), MinObjectEntry);
    QList<TPointDefObject> Objects;
    Objects.reserve(ObjCount);
    for (int i = 0; i < ObjCount; ++i) {
        // The kind byte is taken through R before the object reads its own data from the same
        // stream, so the two must not change order.
        const IGrfObjectPtr Obj = ReadObjectData(R.U8(), Data, Version == 0 ? gdOldPointDef : gdPointDef);
        if (Version == 0) {
            // Objects of the unit symbol: around DefOrigin, scaled by the
            // symbol's width along Y and height along X.
            const double W = Disp.Left + Disp.Right, H = Disp.Top + Disp.Bottom;
            // The shift puts the reference point on DefOrigin. With W 10 and Reference.Y 0.5, a
            // unit coordinate of 0.75 lands 2.5 from DefOrigin along Y.
            Obj->Transformation(
                OffsetMap(W, 0, (DefOrigin.Y - Reference.Y) * W, 0, H, (DefOrigin.X - Reference.X) * H));
            // Marks the object as one in real size, now that its coordinates have been converted.
            Obj->SetDefinition(gdPointDef);
        }
        Objects.append(TPointDefObject{Obj});
    }
    // No read follows, so an exception anywhere above leaves the previous definition whole.
    FDisp = Disp;
    FParams = Params;
    FObjects = Objects;
}

void tObjPointDef::InfoNVData(QStringList& Info)
{
    Info << QStringLiteral("Jméno definice: ") + FDisp.Name
         << QStringLiteral("Rozměry definice: ")
                + Format(QStringLiteral("%0.3f x %0.3f m"), {double(DefWidth()), double(DefHeight())});
    if (!FParams.isEmpty()) {
        Info << QString() << QStringLiteral("Parametry:");
        // Prints the raw entries without going through GetParameter, so a report on a faulty
        // definition opens no dialogs.
        for (int i = 0; i < FParams.size(); ++i)
            Info << QStringLiteral("   ") + QString::number(i + 1) + QStringLiteral(": ") + FParams[i];
    }
    InfoObjects(Info, nullptr);
}

void tObjPointDef::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Write(QStringLiteral("point-def"), QVariant(), QStringLiteral("definice bodu"));
    // LoadFromXMLDyn accepts this number only, so changing it here alone would make new files load
    // as nothing.
    Node->WriteInteger(QStringLiteral("ver"), 1, QStringLiteral("verze"));
    Node->WriteStr(QStringLiteral("name"), FDisp.Name, QStringLiteral("název"));
    WriteNumberXML(Node, QStringLiteral("left"), FDisp.Left, QStringLiteral("levá šířka"));
    WriteNumberXML(Node, QStringLiteral("right"), FDisp.Right, QStringLiteral("pravá šířka"));
    WriteNumberXML(Node, QStringLiteral("top"), FDisp.Top, QStringLiteral("horní výška"));
    WriteNumberXML(Node, QStringLiteral("bottom"), FDisp.Bottom, QStringLiteral("dolní výška"));
    if (!FParams.isEmpty()) {
        const IXmlNodePtr Params = Node->Write(QStringLiteral("parameters"), QVariant(), QStringLiteral("parametry"));
        for (const QString& Entry : FParams) {
            // The name becomes an element's name: one that cannot be is left
            // out rather than written as broken XML.
            const QString Name = EntryName(Entry);
            if (!IsParameterName(Name)) {
                WriteLogLineFmt(mtErr, QStringLiteral("%s.SaveToXMLDyn: Definice č. %d: parametr \"%s\" nelze zapsat do XML"),
                                {ClassName(), GetNumber(), Name});
                continue;
            }
            Params->WriteStr(Name, EntryValue(Entry));
        }
    }
    // Counts empty positions too. They get no node, but each object keeps its index, which the
    // parameter targets rely on.
    Node->WriteInteger(QStringLiteral("object-count"), FObjects.size(), QStringLiteral("počet objektů"));
    for (int i = 0; i < FObjects.size(); ++i)
        if (FObjects[i].Obj)
            WriteObjectXML(ObjectNode(Node, i), *FObjects[i].Obj);
}

void tObjPointDef::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("point-def"));
    // Without the node, or with another version, the definition stays as it was and no error is
    // raised.
    if (!Node || Node->ReadInteger(QStringLiteral("ver"), 0, 0) != 1)
        return;
    TPointDefRec Disp;
    Disp.Name = Node->ReadStr(QStringLiteral("name"), 0, QString());
    Disp.Left = ReadNumberXML(Node, QStringLiteral("left"), 5);
    Disp.Right = ReadNumberXML(Node, QStringLiteral("right"), 5);
    Disp.Top = ReadNumberXML(Node, QStringLiteral("top"), 5);
    Disp.Bottom = ReadNumberXML(Node, QStringLiteral("bottom"), 5);
    QStringList Params;
    if (const IXmlNodePtr ParamsNode = Node->Find(QStringLiteral("parameters")))
        for (int i = 0; i < ParamsNode->ChildCount(); ++i) {
            const IXmlNodePtr P = ParamsNode->GetChildNodes(i);
            // Puts the stored form together again from element name and value. The targets are not
            // checked until GetParameter reads them.
            Params << P->Name() + u'=' + VarToStr(P->Value());
        }
    const int Count = ReadObjectCountXML(Node);
    QList<TPointDefObject> Objects;
    for (int i = 0; i < Count; ++i)
        Objects.append(TPointDefObject{ReadObjectXML(Node, i, gdPointDef)});
    // Name, extents, parameters and objects are replaced together, since the targets are only
    // valid for the object list they came with.
    FDisp = Disp;
    FParams = Params;
    FObjects = Objects;
}
