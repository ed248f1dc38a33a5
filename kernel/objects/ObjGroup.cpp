/*
 * Keeps an ordered list of graphic objects and treats them as one object, passing storing,
 * measuring, transforming and style changes on to the members. FObjects may be longer than FCount:
 * the places from FCount on are spare capacity, and the places below it may be null, which
 * ForMembers skips. The single-object and whole-list edits check a candidate with MayHold and then
 * stamp it with Adopt, so members share the group's layer and table. The group's own attributes
 * stay in FDisplay and reach members only while drawing, on copies. Loading builds a complete
 * local list first and replaces the old members only when every new one has been read.
 */
#include "kernel/objects/ObjGroup.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Variants.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"

namespace {

// Both the display part and the description part begin with this version byte, and both loaders
// accept no other value.
constexpr uint8_t GroupSectionVersion = 0;
// The smallest stored member: its kind byte and the end mark of its Dyn data.
constexpr int64_t MinStoredMember = 2;

// The levels of groups being read or written on this thread: a stored group
// nested deeper than the limit fails instead of recursing without end.
thread_local int GroupDepth = 0;

// Counts one level for as long as it lives. The destructor also runs when a save or load throws,
// so a failed read does not leave the thread's count raised for the next one. The outermost group
// sees 1, the 32nd level still passes and the 33rd is too deep.
class TDepthScope
{
public:
    TDepthScope() { ++GroupDepth; }
    ~TDepthScope() { --GroupDepth; }
    TDepthScope(const TDepthScope&) = delete;
    TDepthScope& operator=(const TDepthScope&) = delete;
    bool TooDeep() const { return GroupDepth > MaxGroupNesting; }
};

// Must be called while the TDepthScope that found the excess is alive, because the text takes the
// current GroupDepth.
QString NestingText() { return QStringLiteral("příliš hluboké vnoření skupin (%1)").arg(GroupDepth); }

// Creates the empty member for a stored kind, or throws; it never returns null, so the loaders use
// the result unchecked.
IGrfObjectPtr NewMember(int64_t Kind)
{
    // The range is tested on the 64-bit value before the cast to uint8_t. An XML kind of 257 would
    // otherwise wrap to 1 and quietly create an object of the wrong kind.
    if (Kind < 1 || Kind > 9)
        throw EObjectReadError(QStringLiteral("neznámý druh objektu skupiny (%1)").arg(Kind));
    // The factory works with map objects in general, so the result is cast; a kind that yields no
    // graphic object ends in the same error as an unknown one.
    IGrfObjectPtr Obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(uint8_t(Kind)));
    if (!Obj)
        throw EObjectReadError(QStringLiteral("neznámý druh objektu skupiny (%1)").arg(Kind));
    return Obj;
}

} // namespace

// ---- members ----------------------------------------------------------------------

int tObjGroup::NestingDepth(const IGrfObject& Obj)
{
    // Recurses through the members and takes the deepest branch. A line gives 0, an empty group or
    // a group of lines gives 1, and a group holding such a group gives 2.
    const auto* g = dynamic_cast<const tObjGroup*>(&Obj);
    if (!g)
        return 0;
    int Deepest = 0;
    g->ForMembers([&Deepest](IGrfObject& M) { Deepest = std::max(Deepest, NestingDepth(M)); });
    return Deepest + 1;
}

bool tObjGroup::Holds(const IGrfObject& Group, const IGrfObject* Target)
{
    // Searches the whole tree below Group by address, not by identifier. ForMembers cannot be left
    // early, but once Found is set the short circuit keeps the remaining members from being
    // searched. An object that is no group holds nothing.
    const auto* g = dynamic_cast<const tObjGroup*>(&Group);
    bool Found = false;
    if (g)
        g->ForMembers([&](IGrfObject& M) { Found = Found || &M == Target || Holds(M, Target); });
    return Found;
}

bool tObjGroup::MayHold(const IGrfObjectPtr& Obj, const char* Operation) const
{
    // Both sides are compared as IGrfObject pointers, so the same object gives the same address
    // whichever interface it was reached through. Obj must not be null; the callers test that
    // first.
    const IGrfObject* Self = this;
    QString Reason;
    // Adding an object that already contains this group would close a ring, and every recursive
    // walk over the members, this check included, would then never end.
    if (Obj.get() == Self || Holds(*Obj, Self))
        Reason = QStringLiteral("a group cannot hold itself");
    else if (NestingDepth(*Obj) + 1 > MaxGroupNesting)
        Reason = QStringLiteral("groups nest at most %1 levels").arg(MaxGroupNesting);
    if (Reason.isEmpty())
        return true;
    // The level test above counts this group as one more level: a candidate of depth 31 makes 32
    // and is accepted, one of depth 32 makes 33 and ends here.
    WriteLogLineFmt(mtErr, QStringLiteral("%s: %s refused (%s)"), {ClassName(), QString::fromUtf8(Operation), Reason});
    return false;
}

void tObjGroup::Adopt(IGrfObject& Obj) const
{
    // Changes only the object, not the list. When the object is itself a group, its SetLayerType
    // and SetTable pass the values down to its own members.
    Obj.SetDefinition(gdGroup);
    Obj.SetLayerType(GetLayerType());
    Obj.SetTable(GetTable());
}

void tObjGroup::Grow()
{
    // Guarantees that FObjects[FCount] exists afterwards, so it must run before a new member is
    // written. FCount is left to the caller.
    if (FCount < FObjects.size())
        return;
    const qsizetype Len = FObjects.size();
    // Doubling keeps repeated adding cheap, with 16 as the smallest size: length 0 or 7 becomes
    // 16, 8 becomes 16 and 20 becomes 40.
    FObjects.resize(Len * 2 > 14 ? Len * 2 : 16);
}

void tObjGroup::IndexError(const char* Operation, int Ind) const
{
    // Returns nothing, so that callers can log and leave in a single return statement without
    // touching the list.
    WriteLogLineFmt(mtErr, QStringLiteral("%s: Index out of bounds in %s (%d)"),
                    {ClassName(), QString::fromUtf8(Operation), Ind});
}

void tObjGroup::IndexError(const char* Operation, int Ind1, int Ind2) const
{
    WriteLogLineFmt(mtErr, QStringLiteral("%s: Index out of bounds in %s (%d/%d)"),
                    {ClassName(), QString::fromUtf8(Operation), Ind1, Ind2});
}

TGrfObjects tObjGroup::GetObjects()
{
    // The spare places are cut off first, otherwise the caller would see null entries past the
    // last member. The next ObjectAdd has to grow the list again.
    FObjects.resize(FCount);
    return FObjects;
}

void tObjGroup::SetObjectCount(int Value)
{
    // FCount and the list length change together here, so no spare capacity remains. Shrinking
    // drops the group's references to the members cut off.
    if (Value < 0)
        return IndexError("SetObjectCount", Value);
    FCount = Value;
    FObjects.resize(Value);
}

void tObjGroup::SetObjects(const TGrfObjects& Value)
{
    // The whole list is checked before anything changes, so one refused object leaves the previous
    // members in place. Null entries are let through and become empty places.
    for (const IGrfObjectPtr& M : Value)
        if (M && !MayHold(M, "SetObjects"))
            return;
    FObjects = Value;
    FCount = int32_t(Value.size());
    ForMembers([this](IGrfObject& M) { Adopt(M); });
}

void tObjGroup::ObjectAdd(const IGrfObjectPtr& Obj)
{
    // The order matters: Grow provides the place, and FCount rises last, so the new member counts
    // only once it is stored and adopted.
    if (!Obj || !MayHold(Obj, "ObjectAdd"))
        return;
    Grow();
    FObjects[FCount] = Obj;
    Adopt(*Obj);
    ++FCount;
}

void tObjGroup::ObjectInsert(const IGrfObjectPtr& Obj, int Ind)
{
    // Ind equal to FCount is allowed and appends.
    if (Ind < 0 || Ind > FCount)
        return IndexError("ObjectInsert", Ind);
    if (!Obj || !MayHold(Obj, "ObjectInsert"))
        return;
    Grow();
    // Moves from the top down so that no member is overwritten before it has been copied. With
    // three members and Ind 1, place 3 takes 2, place 2 takes 1, and place 1 is then free for Obj.
    for (int i = FCount; i > Ind; --i)
        FObjects[i] = FObjects[i - 1];
    FObjects[Ind] = Obj;
    Adopt(*Obj);
    ++FCount;
}

void tObjGroup::ObjectDelete(int Ind)
{
    if (Ind < 0 || Ind >= FCount)
        return IndexError("ObjectDelete", Ind);
    for (int i = Ind; i < FCount - 1; ++i)
        FObjects[i] = FObjects[i + 1];
    --FCount;
    // The last place still refers to the member that was moved down, or to the deleted one.
    // Clearing it releases that reference; the place itself stays as spare capacity.
    FObjects[FCount].reset();
}

void tObjGroup::ObjectSwap(int Ind1, int Ind2)
{
    if (Ind1 < 0 || Ind1 >= FCount || Ind2 < 0 || Ind2 >= FCount)
        return IndexError("ObjectSwap", Ind1, Ind2);
    FObjects.swapItemsAt(Ind1, Ind2);
}

void tObjGroup::ObjectBringTo(int Ind1, int Ind2)
{
    if (Ind1 == Ind2)
        return;
    if (Ind1 < 0 || Ind1 >= FCount || Ind2 < 0 || Ind2 >= FCount)
        return IndexError("ObjectBringTo", Ind1, Ind2);
    // Carries the member along by swapping neighbours, so those in between keep their relative
    // order and shift by one place. Bringing 0 to 2 in A, B, C, D gives B, C, A, D, whereas
    // ObjectSwap would give C, B, A, D.
    const int Step = Ind2 > Ind1 ? 1 : -1;
    for (int i = Ind1; i != Ind2; i += Step)
        FObjects.swapItemsAt(i, i + Step);
}

int tObjGroup::ObjectFind(const TGrfIdt& Idt)
{
    // Empty places are passed over but still count in the returned index, which therefore fits the
    // other index methods.
    for (int i = 0; i < FCount; ++i)
        if (FObjects[i] && SameGrfIdt(FObjects[i]->GetIdt(), Idt))
            return i;
    return -1;
}

void tObjGroup::Reduce(bool ElementsConstruct, double LineMaxResize, double AreaMaxResize)
{
    ForMembers([&](IGrfObject& M) {
        // Interface and kind must both match, so an object that offers IObjLine or IObjArea under
        // another kind is not reduced. Nested groups are recognised by interface alone and receive
        // both limits, since they may hold lines as well as areas.
        if (auto* Line = dynamic_cast<IObjLine*>(&M); Line && M.GetKind() == 2)
            Line->Reduce(ElementsConstruct, LineMaxResize);
        else if (auto* Area = dynamic_cast<IObjArea*>(&M); Area && M.GetKind() == 3)
            Area->Reduce(ElementsConstruct, AreaMaxResize);
        else if (auto* Group = dynamic_cast<IObjGroup*>(&M))
            Group->Reduce(ElementsConstruct, LineMaxResize, AreaMaxResize);
    });
}

// ---- map object -----------------------------------------------------------------------

void tObjGroup::SetLayerType(TLayerType Value)
{
    TGrfObject::SetLayerType(Value);
    // Passing the value on keeps the members equal to what Adopt gave them when they joined.
    ForMembers([Value](IGrfObject& M) { M.SetLayerType(Value); });
}

void tObjGroup::SetTable(const TIdaFullName& Value)
{
    TGrfObject::SetTable(Value);
    ForMembers([&Value](IGrfObject& M) { M.SetTable(Value); });
}

void tObjGroup::Clear()
{
    TGrfObject::Clear();
    // Set after the base call so that the kind is 8 whatever the base leaves in the identifier.
    // Assign does the same, because its source may be of another kind.
    FIdt.Kind = 8;
}

void tObjGroup::Assign(const IMapObject& Source)
{
    TGrfObject::Assign(Source);
    FIdt.Kind = 8;
    const auto* Src = dynamic_cast<const tObjGroup*>(&Source);
    // Stops for a source that is no group, and for the group itself, whose members need no
    // copying.
    if (!Src || Src == this)
        return;
    TGrfObjects Copies;
    Copies.reserve(Src->FCount);
    // Members are duplicated, not shared, so later edits in one group do not show in the other.
    // Empty places are copied as empty, which keeps the indexes equal to those of the source.
    for (int i = 0; i < Src->FCount; ++i)
        Copies.append(Src->FObjects[i] ? Src->FObjects[i]->DuplicateGrf() : nullptr);
    FObjects = Copies;
    FCount = Src->FCount;
    FDisplay = Src->FDisplay;
}

// ---- stored forms ---------------------------------------------------------------------

void tObjGroup::ClearDescription()
{
    TGrfObject::ClearDescription();
    FObjects.clear();
    FCount = 0;
}

void tObjGroup::ClearDisplay()
{
    TGrfObject::ClearDisplay();
    FDisplay.OwnAttribs = DefaultOwnAttribs();
}

// Own attributes equal to the defaults count as no display part at all.
bool tObjGroup::ExistDisplay() { return !SameOwnAttribs(FDisplay.OwnAttribs, DefaultOwnAttribs()); }

void tObjGroup::SaveDisplay(IStream& Data)
{
    TStreamWriter W = DynWriter(Data);
    W.U8(GroupSectionVersion);
    WriteOwnAttribs(W, FDisplay.OwnAttribs);
}

void tObjGroup::LoadDisplay(IStream& Data)
{
    TSectionReader R(Data, *this);
    // A null FVersion means data without a version byte, so nothing may be read for it; consuming
    // a byte here would shift everything that follows.
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    if (Version != GroupSectionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze zobrazovacích atributů (%1)").arg(Version));
    FDisplay.OwnAttribs = R.OwnAttribs("OwnAttribs");
}

void tObjGroup::SaveDescription(IStream& Data)
{
    const TDepthScope Depth;
    if (Depth.TooDeep())
        throw EObjectWriteError(NestingText());
    // Only members present are counted, because the loop below writes only those and the reader
    // trusts the number. Five places with two empty store 3, and the group has three places after
    // loading.
    int32_t Present = 0;
    ForMembers([&Present](IGrfObject&) { ++Present; });
    TStreamWriter W = DynWriter(Data);
    W.U8(GroupSectionVersion);
    W.I32(Present);
    ForMembers([&](IGrfObject& M) {
        // The kind goes ahead of the member's own data because the loader must create the right
        // object before that object can read itself. A nested group comes back into this method
        // one level deeper.
        W.U8(M.GetKind());
        M.SaveToDataDyn(Data);
    });
}

void tObjGroup::LoadDescription(IStream& Data)
{
    const TDepthScope Depth;
    if (Depth.TooDeep())
        throw EObjectReadError(NestingText());
    TSectionReader R(Data, *this);
    const uint8_t Version = FVersion.IsNull() ? 0 : R.U8();
    if (Version != GroupSectionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu objektů (%1)").arg(Version));
    // The stored count passes through the reader's Count, together with the smallest size of a
    // member, before memory is reserved for it.
    const int Count = R.Count(R.I32(), MinStoredMember);
    TGrfObjects Members;
    Members.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        const IGrfObjectPtr M = NewMember(R.U8());
        // The version must be set before loading: members decide by it, as this group does above,
        // whether a version byte precedes their data.
        M->SetVersion(FVersion);
        M->LoadFromDataDyn(Data);
        Adopt(*M);
        Members.append(M);
    }
    // Reached only when every member was read; an exception above leaves the old members in place.
    FObjects = Members;
    FCount = Count;
}

void tObjGroup::SaveDescriptionXML(const IXmlNodePtr& ObjNode)
{
    const TDepthScope Depth;
    if (Depth.TooDeep())
        throw EObjectWriteError(NestingText());
    const IXmlNodePtr Desc = ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    int Present = 0;
    ForMembers([&Present](IGrfObject&) { ++Present; });
    Desc->WriteInteger(QStringLiteral("object-count"), Present, QStringLiteral("počet objektů"));
    int i = 0;
    ForMembers([&](IGrfObject& M) {
        const IXmlNodePtr Node =
            Desc->Write(QStringLiteral("object"), QVariant(), QStringLiteral("objekt č. ") + QString::number(++i));
        // The number is what loading uses; the kind's name goes along as an additional text.
        Node->WriteInteger(QStringLiteral("kind"), M.GetKind(), QStringLiteral("druh"), GrfKindNames[M.GetKind()]);
        M.SaveToXMLDyn(Node);
    });
}

void tObjGroup::LoadDescriptionXML(const IXmlNodePtr& ObjNode)
{
    const TDepthScope Depth;
    if (Depth.TooDeep())
        throw EObjectReadError(NestingText());
    const IXmlNodePtr Desc = ObjNode ? ObjNode->Find(QStringLiteral("description")) : nullptr;
    // A missing description is no error and leaves the present members as they are.
    if (!Desc)
        return;
    const qint64 Count = Desc->ReadInteger(QStringLiteral("object-count"), 0, 0);
    const int Present = Desc->NameCount(QStringLiteral("object"));
    // A count above the number of elements fails, so Find in the loop has an element for each
    // index. A smaller count is accepted: 2 with three elements loads the first two.
    if (Count < 0 || Count > Present)
        throw EObjectReadError(QStringLiteral("počet objektů skupiny (%1) je větší než počet prvků \"object\" (%2)")
                                   .arg(Count)
                                   .arg(Present));
    TGrfObjects Members;
    Members.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        const IXmlNodePtr Node = Desc->Find(QStringLiteral("object"), i);
        const IGrfObjectPtr M = NewMember(Node->ReadInteger(QStringLiteral("kind"), 0, 0));
        M->LoadFromXMLDyn(Node);
        Adopt(*M);
        Members.append(M);
    }
    FObjects = Members;
    FCount = int32_t(Count);
}

void tObjGroup::LoadAttributes(ICfgStorage& Cfg, const QString& Section, const TGrfAttrFamilies& Families)
{
    ForMembers([&](IGrfObject& M) { M.LoadAttributes(Cfg, Section, Families); });
}

void tObjGroup::SaveAttributes(ICfgStorage& Cfg, const QString& Section)
{
    ForMembers([&](IGrfObject& M) { M.SaveAttributes(Cfg, Section); });
}

// ---- attributes -----------------------------------------------------------------------

TGrfAttrKinds tObjGroup::GetAttrKinds() const
{
    // The kinds are gathered as ranges of the enumeration, so an enumerator inserted between the
    // bounds becomes a group attribute without any change here. The rotation of the label symbol
    // is the one left out.
    TGrfAttrKinds k{akStyle};
    for (int i = akGroupOwnOutlineWidth; i <= akGroupTextAdaptation; ++i)
        k.Include(TGrfAttrKind(i));
    for (int i = akCrossOutKind; i <= akLabelOpacity; ++i)
        if (i != akLabelSymbolRotation)
            k.Include(TGrfAttrKind(i));
    return k;
}

QVariant tObjGroup::GetAttributeByKind(TGrfAttrKind Kind)
{
    // Own attributes are answered from FDisplay and the members are not asked; the remaining kinds
    // belong to the base class.
    const TOwnAttribs& a = FDisplay.OwnAttribs;
    switch (Kind) {
    case akGroupOwnOutlineWidth: return OwnAttribValue(a, oaOutlineWidth);
    case akGroupOwnOutlineColor: return OwnAttribValue(a, oaOutlineColor);
    case akGroupOwnOutlineOpacity: return OwnAttribValue(a, oaOutlineOpacity);
    case akGroupOwnFillingColor: return OwnAttribValue(a, oaFillingColor);
    case akGroupOwnFillingOpacity: return OwnAttribValue(a, oaFillingOpacity);
    case akGroupTextAdaptation: return int(a.TextAdaptation);
    default: return TGrfObject::GetAttributeByKind(Kind);
    }
}

void tObjGroup::SetAttributeByKind(TGrfAttrKind Kind, const QVariant& Value)
{
    // Writes straight into the group's own attributes, without the merge SetOwnAttribs does.
    // Members are not changed; they take the values on when DrawBody draws them.
    TOwnAttribs& a = FDisplay.OwnAttribs;
    switch (Kind) {
    case akGroupOwnOutlineWidth: SetOwnAttribValue(a, oaOutlineWidth, Value); break;
    case akGroupOwnOutlineColor: SetOwnAttribValue(a, oaOutlineColor, Value); break;
    case akGroupOwnOutlineOpacity: SetOwnAttribValue(a, oaOutlineOpacity, Value); break;
    case akGroupOwnFillingColor: SetOwnAttribValue(a, oaFillingColor, Value); break;
    case akGroupOwnFillingOpacity: SetOwnAttribValue(a, oaFillingOpacity, Value); break;
    case akGroupTextAdaptation: a.TextAdaptation = TTextAdaptation(VarToInt64(Value)); break;
    default: TGrfObject::SetAttributeByKind(Kind, Value); break;
    }
}

void tObjGroup::SetStyle(int32_t Theme, const QString& Value)
{
    // A group has no style of its own, and GetStyle returns an empty text, so the style goes to
    // the members alone.
    ForMembers([&](IGrfObject& M) { M.SetStyle(Theme, Value); });
}

void tObjGroup::SetStyles(const TGrfStyles& Value)
{
    ForMembers([&Value](IGrfObject& M) { M.SetStyles(Value); });
}

void tObjGroup::SetOwnAttribs(const TOwnAttribs& Value)
{
    // The last argument tells the merge whether this group stands alone. It is false for a group
    // that Adopt made part of another, which is the case when an outer group hands down its
    // attributes while drawing.
    MergeOwnAttribs(FDisplay.OwnAttribs, Value, FDefinition == gdObject);
}

void tObjGroup::ChangePalette(const TPalette& OldPalette, const TPalette& NewPalette)
{
    ForMembers([&](IGrfObject& M) { M.ChangePalette(OldPalette, NewPalette); });
}

void tObjGroup::ChangeDefs(const TChangeDefsCallBack& CallBack, void* Cookie, bool& Abort)
{
    // Loops by itself instead of using ForMembers, because the walk must stop as soon as Abort is
    // set. Abort is passed by reference, so a stop inside a nested group ends the outer loops too.
    for (int i = 0; i < FCount && !Abort; ++i)
        if (FObjects[i])
            FObjects[i]->ChangeDefs(CallBack, Cookie, Abort);
}

// ---- drawing and geometry ---------------------------------------------------------------

void tObjGroup::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    // The members' colours come from the configuration's palette where the
    // group sets its own, else from the palette of the group's table.
    TGrfDrawCfg MemberCfg;
    GetDrawCfgForTable(Cfg, FDisplay.OwnAttribs, GetTable(), false, MemberCfg);
    for (int i = 0; i < FCount; ++i) {
        if (!FObjects[i])
            continue;
        try {
            // Drawing never changes the stored member.
            const IGrfObjectPtr Copy = FObjects[i]->DuplicateGrf();
            // Must come before Draw. If the copy is a group, it takes the attributes into its own
            // and hands them to its members in the same way.
            Copy->SetOwnAttribs(FDisplay.OwnAttribs);
            Copy->Draw(MC, MemberCfg, Mode);
        } catch (const std::exception& E) {
            // The report names the group, not the member that failed. Drawing then ends: members
            // already drawn stay on the canvas and the later ones are not tried.
            const TGrfIdt Idt = GetIdt();
            ReportDrawingProblem(Format(QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                                        {ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number,
                                         QString::fromUtf8(E.what())}));
            return;
        }
    }
}

void tObjGroup::DrawSample(IMapCanvas& MC)
{
    IMapProjection& P = *MC.Projection();
    // Sets up an 8 by 8 map area, so all shapes below use coordinates from 0 to 8. The canvas
    // keeps this projection and the pen afterwards.
    P.SetProjection(P.ClientDpi(), TMapRectF{TMapCoordF(0, 0), TMapCoordF(8, 8), 0}, TMapScaleRange{});
    MC.Pen()->Assign(dsSolid, TMapSize{1, muPixel}, 0xFF000000u, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
                     lcwStandard, lchStandard, lcsCenter, dcFlat);
    IMCBrush& Brush = *MC.Brush();
    Brush.AssignSolid(0xFFF0FFFFu);
    MC.FillCircle(TMapCoordF(4, 4), 4);
    const TDynCoordFArray Square{TMapCoordF(3, 3), TMapCoordF(3, 7), TMapCoordF(7, 7), TMapCoordF(7, 3)};
    Brush.AssignSolid(0xFF008000u);
    MC.FillPolygon(Square);
    MC.DrawPolygon(Square);
    Brush.AssignSolid(0xFFFF0000u);
    MC.FillCircle(TMapCoordF(2, 5), 2);
    MC.DrawCircle(TMapCoordF(2, 5), 2);
    const TDynCoordFArray Triangle{TMapCoordF(1, 4), TMapCoordF(7, 4), TMapCoordF(4, 0)};
    Brush.AssignSolid(0xFFFFFF00u);
    MC.FillPolygon(Triangle);
    MC.DrawPolygon(Triangle);
    // The shapes are painted from back to front. The outline of the large circle comes last,
    // otherwise the fillings would cover parts of it.
    MC.DrawCircle(TMapCoordF(4, 4), 4);
}

TMapRectF tObjGroup::Rect(float Angle)
{
    TMapRectF R;
    R.Angle = Angle;
    bool First = true;
    ForMembers([&](IGrfObject& M) {
        const TMapRectF MR = M.Rect(Angle);
        // The first member's rectangle replaces R instead of being joined to it, so the default
        // rectangle cannot stretch the result. All rectangles are taken at the same angle. Without
        // members the default one is returned with that angle.
        R = First ? MR : UnionRectF(R, MR);
        First = false;
    });
    return R;
}

TLines tObjGroup::BasicContour()
{
    TLines Lines;
    ForMembers([&Lines](IGrfObject& M) { Lines += M.BasicContour(); });
    return Lines;
}

TMapRectF tObjGroup::ContourRect(IMapProjection& Projection, const TGrfDrawCfg& Cfg, double Angle)
{
    TMapRectF R;
    R.Angle = float(Angle);
    bool First = true;
    ForMembers([&](IGrfObject& M) {
        // Works like Rect, but asks for the extent under the given projection and drawing
        // configuration.
        const TMapRectF MR = M.ContourRect(Projection, Cfg, Angle);
        R = First ? MR : UnionRectF(R, MR);
        First = false;
    });
    return R;
}

double tObjGroup::InArea(const TLines& Area)
{
    double Sum = 0;
    int Present = 0;
    ForMembers([&](IGrfObject& M) {
        Sum += M.InArea(Area);
        ++Present;
    });
    // A plain mean over the members present, not weighted by their size: one member fully inside
    // and one outside give 0.5, however long or large they are. The test avoids dividing by zero
    // in an empty group.
    return Present > 0 ? Sum / Present : 0;
}

double tObjGroup::LineLength()
{
    double Sum = 0;
    ForMembers([&Sum](IGrfObject& M) { Sum += M.LineLength(); });
    return Sum;
}

double tObjGroup::AreaSize()
{
    double Sum = 0;
    ForMembers([&Sum](IGrfObject& M) { Sum += M.AreaSize(); });
    return Sum;
}

void tObjGroup::Transformation(const TTransformation& Tran)
{
    TGrfObject::Transformation(Tran);
    ForMembers([&Tran](IGrfObject& M) { M.Transformation(Tran); });
}

TPileElements tObjGroup::AsPileElements()
{
    TPileElements Result;
    ForMembers([&Result](IGrfObject& M) { Result += M.AsPileElements(); });
    // Done after all members have delivered, so the group's level replaces the members' levels;
    // with nested groups the outermost one wins.
    for (const auto& E : Result)
        if (E)
            E->SetLevel(GetLevel());
    return Result;
}

// ---- description lines ----------------------------------------------------------------

void tObjGroup::InfoDisplay(QStringList& Info)
{
    Info << QStringLiteral("Vlastní atributy:");
    OwnAttribsToStrings(FDisplay.OwnAttribs, Info);
}

void tObjGroup::InfoDescription(QStringList& Info)
{
    Info << QStringLiteral("<b>Objekty</b>") << QStringLiteral(" Počet objektů: ") + QString::number(FCount);
    int i = 0;
    for (int j = 0; j < FCount; ++j) {
        // The number advances over empty places too, and the count above includes them. With the
        // second of three places empty, the list shows objects 1 and 3.
        ++i;
        if (!FObjects[j])
            continue;
        IGrfObject& M = *FObjects[j];
        Info << QString()
             << QStringLiteral("Objekt č. %1 druh %2").arg(i).arg(GrfKindNames[M.GetKind()]);
        M.Info(Info, false);
    }
}

// Must be the same kind that Clear and Assign set; through it NewMember can also create nested
// groups.
void RegisterObjGroup() { RegisterMapObjectClass<tObjGroup>(8); }
