/*
 * Keeps a table of named styles, each a graphic object whose display settings are copied onto
 * other objects of its kind. The first FCount slots of FStyles are in use, ordered by name and
 * then kind, with no key twice; slots beyond them are spare. StyleIndex halves its range at each
 * step and so depends on that order, which StyleWrite keeps on inserting and both loaders restore
 * through SortLoaded. The apply methods look a style up through StyleIndex and return false where
 * there is none, mostly after setting defaults. Both loaders fill a local list first, so a load
 * that throws leaves the old styles in place.
 */
#include "kernel/definitions/ObjStyles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/objects/AreaDisplay.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/ObjectFactory.h"

#include <algorithm>

namespace {

// Style objects are graphic objects of the kinds 1 (point) to 9 (arc).
constexpr uint8_t FirstStyleKind = 1;
constexpr uint8_t LastStyleKind = 9;
constexpr uint8_t GroupKind = 8;

bool IsStyleKind(int Kind) { return Kind >= FirstStyleKind && Kind <= LastStyleKind; }

// A record without an object counts as kind 0, which lies below the style kinds and so sorts ahead
// of them under the same name.
uint8_t KindOf(const TStyleRec& Rec) { return Rec.StyleObj ? Rec.StyleObj->GetKind() : 0; }

// The order of the table: names with ASCII letters compared without regard
// to case, then kinds.
int CompareKey(const QString& NameA, uint8_t KindA, const QString& NameB, uint8_t KindB)
{
    // The kind matters only between equal names: "Road" of kind 2 against "road" of kind 9 gives 2
    // - 9 = -7, so kind 2 comes first. The kinds are widened to int so that the difference can be
    // negative.
    const int c = CompareText(NameA, NameB);
    return c != 0 ? c : int(KindA) - int(KindB);
}

int CompareRecs(const TStyleRec& A, const TStyleRec& B)
{
    return CompareKey(A.Name, KindOf(A), B.Name, KindOf(B));
}

// The display record of the style object, or the kind's default without a
// style, when Disp is a record of class TRec.
template <typename TRec, typename IDisplay>
bool FillAs(TObjDisplayRef Disp, const IMapObject* Style, const TRec& Default)
{
    // A null record means that Disp holds another class; the caller then tries the next one.
    TRec* rec = Disp.As<TRec>();
    if (!rec)
        return false;
    // The cast gives null both for no style and for a style without this interface, and either way
    // the default is written. The result true therefore says that the record was filled, not that
    // a style was found.
    const auto* from = dynamic_cast<const IDisplay*>(Style);
    *rec = from ? from->GetDisplay() : Default;
    return true;
}

// False when the record is of a class this table does not know.
bool FillDisplay(TObjDisplayRef Disp, const IMapObject* Style)
{
    // The chain stops at the first class that fits, so one record at most is written. False comes
    // out only when none of the six fits, and Disp is then unchanged.
    return FillAs<TLineDisplay, IObjLineDisplay>(Disp, Style, DefaultLineDisplay())
           || FillAs<TAreaDisplay, IObjAreaDisplay>(Disp, Style, DefaultAreaDisplay())
           || FillAs<tPointDisplay, IObjPoint>(Disp, Style, DefaultPointDisplay())
           || FillAs<TTextDisplay, IObjTextEx>(Disp, Style, DefaultTextDisplay())
           || FillAs<TDimensionDisplay, IObjDimension>(Disp, Style, DefaultDimensionDisplay())
           || FillAs<TPictureDisplay, IObjPicture>(Disp, Style, DefaultPictureDisplay());
}

// Copies the display record when both objects offer IDisplay; otherwise it leaves To as it is and
// returns false, so that calls can be chained.
template <typename IDisplay>
bool CopyAs(IGrfObject& From, IGrfObject& To)
{
    auto* target = dynamic_cast<IDisplay*>(&To);
    const auto* source = dynamic_cast<const IDisplay*>(&From);
    if (!target || !source)
        return false;
    target->SetDisplay(source->GetDisplay());
    return true;
}

// The display of From copied onto To, both of one kind: by record where the
// record's class is known, else through the display section's stream form.
void CopyDisplay(IGrfObject& From, IGrfObject& To)
{
    if (CopyAs<IObjLineDisplay>(From, To) || CopyAs<IObjAreaDisplay>(From, To) || CopyAs<IObjPoint>(From, To)
        || CopyAs<IObjTextEx>(From, To) || CopyAs<IObjPicture>(From, To))
        return;
    TMemoryIStream section;
    From.SaveDisplay(section);
    // Saving leaves the position at the end of the section, so it must go back to the start before
    // To can read it.
    section.Seek(0, IStream::STREAM_SEEK_SET);
    // The section as written carries its version byte, which an object of
    // the oldest version would not expect.
    const TVersion keep = To.GetVersion();
    To.SetVersion(CurrentObjectVersion);
    try {
        // To's own version must come back on both ways out: were it left at the current one after
        // an exception, a later load into To would expect the wrong format.
        To.LoadDisplay(section);
    } catch (...) {
        To.SetVersion(keep);
        throw;
    }
    To.SetVersion(keep);
}

// Names a style in error messages. Positions count from 1 there, so index 0 reads "styl č. 1".
QString StylePosition(int Index, const QString& Name)
{
    return QStringLiteral("styl č. ") + QString::number(Index + 1) + QStringLiteral(" (\"") + Name
           + QStringLiteral("\")");
}

} // namespace

void TObjStyles::Clear()
{
    // The vector is emptied together with the count, so no spare slot goes on holding a style
    // object.
    TNVObject::Clear();
    FIdt.Kind = Kind;
    FStyles.clear();
    FCount = 0;
}

void TObjStyles::Assign(const IMapObject& Source)
{
    // The copies are finished before anything in this table changes, so an exception from
    // Duplicate leaves it as it was. The new vector has no spare slots: its size equals FCount.
    const auto* From = dynamic_cast<const IObjStyles*>(&Source);
    if (!From || !dynamic_cast<const TObjStyles*>(&Source))
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no styles table"));
    // Copies of the style objects: editing a style of the copy must leave the
    // source's style as it is.
    std::vector<TStyleRec> Styles(From->GetStyleCount());
    for (int i = 0; i < From->GetStyleCount(); ++i) {
        Styles[i] = From->GetStyleRec(i);
        if (Styles[i].StyleObj)
            Styles[i].StyleObj = Styles[i].StyleObj->Duplicate();
    }
    TNVObject::Assign(Source);
    FCount = int(Styles.size());
    FStyles = std::move(Styles);
}

IMapObjectPtr TObjStyles::NewInstance() const { return NewMapObject<TObjStyles>(); }

TStyleRec TObjStyles::GetStyleRec(int Index) const
{
    // The test is against FCount, not the vector's size, because spare slots hold no style. An
    // index out of range gives an empty record instead of an error.
    return Index >= 0 && Index < FCount ? FStyles[Index] : TStyleRec();
}

// Returns the index of the style with this name and kind, or -1. Both must match: a name used by a
// line style is not found when asked for with a text's kind.
int TObjStyles::StyleIndex(const QString& StyleName, uint8_t Kind) const
{
    int Lo = 0;
    int Hi = FCount - 1;
    while (Lo <= Hi) {
        const int Mid = Lo + (Hi - Lo) / 2;
        // With three styles the search starts at Mid = 1; a negative result moves Lo to 2, a
        // positive one moves Hi to 0. An empty table starts with Hi = -1 and never enters the
        // loop.
        const int c = CompareKey(FStyles[Mid].Name, KindOf(FStyles[Mid]), StyleName, Kind);
        if (c < 0)
            Lo = Mid + 1;
        else if (c > 0)
            Hi = Mid - 1;
        else
            return Mid;
    }
    return -1;
}

TStyleRec TObjStyles::StyleFind(const QString& StyleName, uint8_t Kind) const
{
    const int i = StyleIndex(StyleName, Kind);
    return i >= 0 ? FStyles[i] : TStyleRec();
}

// Adds a style or replaces the one with the same name and kind. The table keeps Obj itself, not a
// copy, and strips it of what a style does not carry, so the caller must not pass an object still
// needed as a drawing object. A null object or a kind outside 1 to 9 is reported and changes
// nothing.
void TObjStyles::StyleWrite(const QString& StyleName, const QString& Description, const IMapObjectPtr& Obj)
{
    if (!Obj) {
        MessageError(QStringLiteral("StyleWrite: Object is nil"));
        return;
    }
    auto* Grf = dynamic_cast<IGrfObject*>(Obj.get());
    if (!Grf || !IsStyleKind(Obj->GetKind())) {
        MessageError(QStringLiteral("StyleWrite: unknown kind ") + QString::number(Obj->GetKind()));
        return;
    }
    Grf->ClearDescription();
    Grf->AppDataClear();
    Grf->StylesClear();
    Grf->SetTableExtDbCount(0);
    Grf->IdtHistoryClear();
    Grf->SetDefinition(gdStyle);

    // The kind is part of the key, so replacing the object here cannot disturb the order. The
    // stored name keeps its old spelling when the new one differs only in case.
    const int Found = StyleIndex(StyleName, Obj->GetKind());
    if (Found >= 0) {
        FStyles[Found].Description = Description;
        FStyles[Found].StyleObj = Obj;
        return;
    }
    // The size at least doubles when all slots are used, so adding many styles seldom reallocates;
    // MinCapacity covers the start, where doubling 0 would give no room.
    if (FCount == int(FStyles.size()))
        FStyles.resize(std::max<size_t>(MinCapacity, 2 * FStyles.size()));
    FStyles[FCount] = TStyleRec{StyleName, Description, Obj};
    ++FCount;
    // The new entry moves down from the end until its predecessor is not greater. With "A", "C",
    // "D" in place, a new "B" swaps with "D", then with "C", and stops at index 1.
    for (int i = FCount - 1; i > 0 && CompareRecs(FStyles[i - 1], FStyles[i]) > 0; --i)
        std::swap(FStyles[i - 1], FStyles[i]);
}

void TObjStyles::StyleDelete(const QString& StyleName, uint8_t Kind)
{
    const int i = StyleIndex(StyleName, Kind);
    if (i < 0)
        return;
    // Closing the gap keeps the order, so no sort is needed. Deleting index 1 of 4 moves entries 2
    // and 3 to 1 and 2, and slot 3 is then reset so that it does not keep a style object alive.
    std::move(FStyles.begin() + i + 1, FStyles.begin() + FCount, FStyles.begin() + i);
    --FCount;
    FStyles[FCount] = TStyleRec();
}

// An empty name means no style: the object stays as it is and the result is true. A name not found
// for the object's kind resets display and label to defaults and returns false, so the object does
// not keep the look of an earlier style.
bool TObjStyles::StyleApply(const QString& StyleName, IMapObject& Obj)
{
    if (StyleName.isEmpty())
        return true;
    auto* Target = dynamic_cast<IGrfObject*>(&Obj);
    const int i = StyleIndex(StyleName, Obj.GetKind());
    if (i < 0) {
        if (Target) {
            Target->ClearDisplay();
            Target->SetLabelDisplay(DefaultLabelDisplay);
        }
        return false;
    }
    auto* Style = dynamic_cast<IGrfObject*>(FStyles[i].StyleObj.get());
    const uint8_t ObjKind = Obj.GetKind();
    if (!Target || !Style || !IsStyleKind(ObjKind)) {
        MessageError(QStringLiteral("StyleApply: unknown kind ") + QString::number(ObjKind));
        return false;
    }
    // A group takes over only the label display.
    if (ObjKind != GroupKind)
        CopyDisplay(*Style, *Target);
    Target->SetLabelDisplay(Style->GetLabelDisplay());
    return true;
}

// Works like StyleApply, but on a bare display record, without an object. A missing style still
// fills the record with its class's default, and only the result tells the two cases apart.
bool TObjStyles::StyleApplyDisp(const QString& StyleName, uint8_t Kind, TObjDisplayRef Disp)
{
    if (StyleName.isEmpty())
        return true;
    if (!IsStyleKind(Kind)) {
        MessageError(QStringLiteral("StyleApplyDisp: unknown kind ") + QString::number(Kind));
        return false;
    }
    const int i = StyleIndex(StyleName, Kind);
    // A group has no display of its own.
    if (Kind == GroupKind)
        return i >= 0;
    if (!FillDisplay(Disp, i >= 0 ? FStyles[i].StyleObj.get() : nullptr)) {
        MessageError(QStringLiteral("StyleApplyDisp: unknown kind ") + QString::number(Kind));
        return false;
    }
    return i >= 0;
}

// An empty name leaves CrossOut untouched and returns true; a missing style sets the default and
// returns false. An unknown kind raises no message here, it simply finds no style.
bool TObjStyles::StyleApplyCrossOut(const QString& StyleName, uint8_t Kind, TCrossOut& CrossOut)
{
    if (StyleName.isEmpty())
        return true;
    const int i = StyleIndex(StyleName, Kind);
    const auto* Style = i >= 0 ? dynamic_cast<const IGrfObject*>(FStyles[i].StyleObj.get()) : nullptr;
    CrossOut = Style ? Style->GetCrossOut() : DefaultCrossOut;
    return Style != nullptr;
}

bool TObjStyles::StyleApplyLabelDisp(const QString& StyleName, uint8_t Kind, TTextCfg& LabelDisp)
{
    if (StyleName.isEmpty())
        return true;
    const int i = StyleIndex(StyleName, Kind);
    const auto* Style = i >= 0 ? dynamic_cast<const IGrfObject*>(FStyles[i].StyleObj.get()) : nullptr;
    LabelDisp = Style ? Style->GetLabelDisplay() : DefaultLabelDisplay;
    return Style != nullptr;
}

// ---- loading ----------------------------------------------------------------------------

IMapObjectPtr TObjStyles::NewStyleObject(uint8_t Kind) const
{
    // Both loaders get their objects here, and null tells them that the kind is not usable. The
    // object takes the table's version before its display is read, since that version decides the
    // format in which it reads.
    if (!IsStyleKind(Kind))
        return nullptr;
    IMapObjectPtr Obj = CreateMapObjectByKind(Kind);
    auto* Grf = dynamic_cast<IGrfObject*>(Obj.get());
    if (!Grf)
        return nullptr;
    Obj->SetVersion(FVersion);
    Grf->SetDefinition(gdStyle);
    return Obj;
}

// Brings freshly loaded styles into search order and drops repeated keys. It must run after every
// load, because neither source is sure to be in order.
void TObjStyles::SortLoaded()
{
    // The sort must be stable: of equal keys the one stored first then stays in front and is the
    // one kept.
    std::stable_sort(FStyles.begin(), FStyles.begin() + FCount,
                     [](const TStyleRec& A, const TStyleRec& B) { return CompareRecs(A, B) < 0; });
    int Kept = 0;
    for (int i = 0; i < FCount; ++i) {
        // Kept is the end of the finished part, so comparing with its last entry finds every
        // repeat. For "a", "A", "B" of one kind, "a" stays at 0, "A" is dropped and "B" moves from
        // 2 to 1; Kept ends at 2 and slot 2 is cleared.
        if (Kept > 0 && CompareRecs(FStyles[Kept - 1], FStyles[i]) == 0) {
            WriteLogLine(mtWrn, QStringLiteral("%1: styl \"%2\" druhu %3 je uložen vícekrát, platí první")
                                    .arg(ClassName(), FStyles[i].Name)
                                    .arg(KindOf(FStyles[i])));
            continue;
        }
        if (Kept != i)
            FStyles[Kept] = std::move(FStyles[i]);
        ++Kept;
    }
    for (int i = Kept; i < FCount; ++i)
        FStyles[i] = TStyleRec();
    FCount = Kept;
}

void TObjStyles::SaveNVData(IStream& Data)
{
    // The writer and the style objects write to the same stream by turns, so the order of calls is
    // the stored layout: name, description, kind, display, label. LoadNVData must read in the same
    // order.
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    W.I32(FCount);
    for (int i = 0; i < FCount; ++i) {
        const TStyleRec& Rec = FStyles[i];
        auto* Grf = dynamic_cast<IGrfObject*>(Rec.StyleObj.get());
        if (!Grf)
            throw EObjectWriteError(StylePosition(i, Rec.Name) + QStringLiteral(": chybí objekt stylu"));
        WriteUtf16Text(W, Rec.Name);
        WriteUtf16Text(W, Rec.Description);
        W.U8(Rec.StyleObj->GetKind());
        Grf->SaveDisplay(Data);
        Grf->SaveLabelDisplay(Data);
    }
}

void TObjStyles::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    // A table of version 0.0 starts directly with its count. Reading a version byte there would
    // swallow half of the 16-bit count and shift everything after it.
    const bool NoVersionByte = FVersion.Major == 0 && FVersion.Minor == 0;
    const int Version = NoVersionByte ? 0 : R.U8();
    if (Version > DataVersion)
        RaiseUnknownDataVersion(Version);
    // Each style: two texts (a length byte, or a 32-bit length) and its kind.
    const int32_t Count =
        Version == 0 ? CheckedCount(R, R.U16(), 1 + 1 + 1) : CheckedCount(R, R.I32(), 4 + 4 + 1);
    std::vector<TStyleRec> Styles;
    Styles.reserve(Count);
    for (int32_t i = 0; i < Count; ++i) {
        TStyleRec Rec;
        // Versions 0 and 1 hold ANSI text and differ in the width of the length; version 2 holds
        // UTF-16.
        Rec.Name = Version == 2 ? ReadUtf16Text(R) : Version == 1 ? ReadLongAnsi(R) : ReadShortAnsi(R);
        Rec.Description = Version == 2 ? ReadUtf16Text(R) : Version == 1 ? ReadLongAnsi(R) : ReadShortAnsi(R);
        const uint8_t ObjKind = R.U8();
        // A style that cannot be read ends the load: its display part has an
        // unknown length, so what follows cannot be found.
        Rec.StyleObj = NewStyleObject(ObjKind);
        auto* Grf = dynamic_cast<IGrfObject*>(Rec.StyleObj.get());
        if (!Grf)
            throw EObjectReadError(StylePosition(i, Rec.Name) + QStringLiteral(": neznámý druh objektu (")
                                   + QString::number(ObjKind) + u')');
        try {
            Grf->LoadDisplay(Data);
            // Version 0 stores no label display, so such a style keeps the label its new object
            // started with.
            if (Version > 0)
                Grf->LoadLabelDisplay(Data);
        } catch (const Exception& E) {
            // The error is thrown again with the style's number and name, since the inner message
            // alone would not show which style failed.
            throw EObjectReadError(StylePosition(i, Rec.Name) + QStringLiteral(": ") + E.Message());
        }
        Styles.push_back(std::move(Rec));
    }
    FStyles = std::move(Styles);
    FCount = int(FStyles.size());
    SortLoaded();
}

void TObjStyles::InfoNVData(QStringList& Info)
{
    Info << QStringLiteral("Počet stylů: ") + QString::number(FCount);
    for (int i = 0; i < FCount; ++i) {
        const TStyleRec& Rec = FStyles[i];
        const uint8_t ObjKind = KindOf(Rec);
        Info << QString()
             << QStringLiteral("Styl: ") + Rec.Name + QStringLiteral(" - ") + Rec.Description + QStringLiteral(" (")
                    + GrfKindNames[ObjKind] + u')';
        if (Rec.StyleObj)
            Rec.StyleObj->Info(Info, false);
    }
}

void TObjStyles::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    IXmlNodePtr Node = ObjNode->Write(QStringLiteral("styles"), QVariant(), QStringLiteral("styly"));
    Node->WriteInteger(QStringLiteral("Count"), FCount, QStringLiteral("počet"));
    for (int i = 0; i < FCount; ++i) {
        const TStyleRec& Rec = FStyles[i];
        IXmlNodePtr Item =
            Node->Write(QStringLiteral("style"), QVariant(), QStringLiteral("styl č. ") + QString::number(i + 1));
        Item->WriteStr(QStringLiteral("name"), Rec.Name, QStringLiteral("název"));
        Item->WriteStr(QStringLiteral("description"), Rec.Description, QStringLiteral("popis"));
        const uint8_t ObjKind = KindOf(Rec);
        Item->WriteInteger(QStringLiteral("kind"), ObjKind, QStringLiteral("druh"), GrfKindNames[ObjKind]);
        if (auto* Grf = dynamic_cast<IGrfObject*>(Rec.StyleObj.get()))
            Grf->SaveDisplayXML(Item);
    }
}

void TObjStyles::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    // Without a "styles" element the present styles stay; an element that holds no styles empties
    // the table.
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("styles"));
    if (!Node)
        return;
    const qint64 Count = Node->ReadInteger(QStringLiteral("Count"), 0, 0);
    // Only the style elements present can be read, whatever the count says.
    const qint64 Present = std::min<qint64>(Count, Node->NameCount(QStringLiteral("style")));
    std::vector<TStyleRec> Styles;
    Styles.reserve(size_t(std::max<qint64>(Present, 0)));
    for (int i = 0; i < Present; ++i) {
        const IXmlNodePtr Item = Node->Find(QStringLiteral("style"), i);
        if (!Item)
            continue;
        TStyleRec Rec;
        Rec.Name = Item->ReadStr(QStringLiteral("name"), 0, QString());
        Rec.Description = Item->ReadStr(QStringLiteral("description"), 0, QString());
        const qint64 ObjKind = Item->ReadInteger(QStringLiteral("kind"), 0, 0);
        // The clamp comes before the narrowing to int: 4294967297 would otherwise become 1 and
        // pass as a point, while clamped to 255 it is refused. Unlike in the stream, each element
        // stands alone, so an unusable one is skipped and the rest still load.
        if (!IsStyleKind(int(std::clamp<qint64>(ObjKind, 0, 255))) || ObjKind != uint8_t(ObjKind))
            continue;
        Rec.StyleObj = NewStyleObject(uint8_t(ObjKind));
        auto* Grf = dynamic_cast<IGrfObject*>(Rec.StyleObj.get());
        if (!Grf)
            continue;
        Grf->LoadDisplayXML(Item);
        Styles.push_back(std::move(Rec));
    }
    FStyles = std::move(Styles);
    FCount = int(FStyles.size());
    SortLoaded();
}
