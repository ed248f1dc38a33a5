/*
 * Keeps a list of access entries, finds them by the pair of type and number, and turns the list
 * into binary data, XML and readable lines and back. Lookups go through AccessIndex, while the Add
 * methods go through Entry, which creates what it does not find. The use flag is only stored and
 * reported: no query here consults it, so a caller has to read it itself. Both loaders fill local
 * variables first and hand them to the fields in their last two statements, so an exception thrown
 * midway leaves the table unchanged.
 */
#include "kernel/definitions/ObjFileAccess.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/StreamValues.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/objects/GrfObject.h"

namespace {

// Type, number and the two counts.
constexpr int64_t MinEntrySize = 1 + 4 + 4 + 4;

// Appends the ids not yet listed, keeping the order of both lists. The check runs against the
// growing List, so a repeat inside Add is dropped too: {3} plus {5, 5, 3} gives {3, 5}.
void AddUnique(TCardinalDynArray& List, const TCardinalDynArray& Add)
{
    for (const uint32_t id : Add)
        if (!List.contains(id))
            List.append(id);
}

// Takes out each occurrence of the given ids; ids that List does not hold are ignored and the rest
// keep their order.
void RemoveAll(TCardinalDynArray& List, const TCardinalDynArray& Remove)
{
    List.removeIf([&](uint32_t id) { return Remove.contains(id); });
}

// Writes a count followed by the ids, the layout ReadIds expects. An empty list still takes the
// four bytes of its count.
void WriteIds(TStreamWriter& W, const TCardinalDynArray& Ids)
{
    W.I32(int32_t(Ids.size()));
    for (const uint32_t id : Ids)
        W.U32(id);
}

TCardinalDynArray ReadIds(TStreamReader& R)
{
    // Each id takes 4 bytes, so the count is checked against that size before it is used to
    // reserve memory or to drive the loop.
    const int32_t count = CheckedCount(R, R.I32(), 4);
    TCardinalDynArray ids;
    ids.reserve(count);
    for (int32_t i = 0; i < count; ++i)
        ids.append(R.U32());
    return ids;
}

QString JoinIds(const TCardinalDynArray& Ids)
{
    QStringList parts;
    for (const uint32_t id : Ids)
        parts << QString::number(id);
    return parts.join(u';');
}

// Reads back what JoinIds writes, and tolerates hand-edited text: empty parts are skipped, blanks
// around a number are trimmed and parts that are no unsigned number are dropped. For example "12;
// 7;;x" gives {12, 7}.
TCardinalDynArray SplitIds(const QString& Text)
{
    TCardinalDynArray ids;
    for (const QString& part : Text.split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint32_t id = part.trimmed().toUInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// The name of an entry's XML element, such as "tool-3". SaveToXMLDyn uses it both for the element
// and in the list of names, and LoadFromXMLDyn splits it again, so the two must change together.
QString EntryName(const TFileAccess& A)
{
    return FileAccessTypeName(A.FileAccessType) + u'-' + QString::number(A.Number);
}

} // namespace

QString FileAccessTypeName(TFileAccessType Type)
{
    // The names are part of the XML format, as LoadFromXMLDyn compares against them. The switch
    // has no default; a value outside the enum falls through to the empty string below.
    switch (Type) {
    case fatAction: return QStringLiteral("action");
    case fatTool: return QStringLiteral("tool");
    case fatApp: return QStringLiteral("app");
    }
    return QString();
}

QString FileAccessTypeCaption(TFileAccessType Type)
{
    switch (Type) {
    case fatAction: return QStringLiteral("Akce objektu");
    case fatTool: return QStringLiteral("Nástroje");
    case fatApp: return QStringLiteral("Aplikační práva");
    }
    return QString();
}

// ---- pattern ---------------------------------------------------------------------------

void TObjFileAccess::Clear()
{
    TNVObject::Clear();
    // Set after the base Clear, so the object carries its own kind whatever the base leaves in
    // FIdt.
    FIdt.Kind = Kind;
    FUse = false;
    FFileAccess.clear();
}

void TObjFileAccess::Assign(const IMapObject& Source)
{
    // The cast asks for the interface, not for this class, so any implementation of IObjFileAccess
    // can be the source. That is why the data are taken through its getters.
    const auto* From = dynamic_cast<const IObjFileAccess*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no file access table"));
    // Read whole before anything changes: Source may be this very table.
    const bool use = From->GetUse();
    TFileAcceses entries = From->Acceses();
    TNVObject::Assign(Source);
    FUse = use;
    FFileAccess = std::move(entries);
}

IMapObjectPtr TObjFileAccess::NewInstance() const { return NewMapObject<TObjFileAccess>(); }

// ---- entries ---------------------------------------------------------------------------

int TObjFileAccess::AccessIndex(TFileAccessType Type, int32_t Number) const
{
    // A linear search; the position it gives holds only until the list is changed.
    for (int i = 0; i < FFileAccess.size(); ++i)
        if (FFileAccess[i].FileAccessType == Type && FFileAccess[i].Number == Number)
            return i;
    return -1;
}

// Finds the entry of the pair or appends an empty one. The reference points into FFileAccess, so
// it must be used before anything else is appended to or removed from the list.
TFileAccess& TObjFileAccess::Entry(TFileAccessType Type, int32_t Number)
{
    const int i = AccessIndex(Type, Number);
    if (i >= 0)
        return FFileAccess[i];
    TFileAccess entry;
    entry.FileAccessType = Type;
    entry.Number = Number;
    FFileAccess.append(entry);
    return FFileAccess.last();
}

void TObjFileAccess::AddUsers(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Users_)
{
    // Entry runs even when Users_ is empty, so such a call still creates an entry, and ExistNVData
    // is true from then on.
    AddUnique(Entry(Type, Number).Users, Users_);
}

void TObjFileAccess::AddGroups(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Groups_)
{
    AddUnique(Entry(Type, Number).Groups, Groups_);
}

void TObjFileAccess::RemoveUsers(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Users_)
{
    // AccessIndex is used here instead of Entry, so that removing from a pair that is not listed
    // does not create it.
    const int i = AccessIndex(Type, Number);
    if (i >= 0)
        RemoveAll(FFileAccess[i].Users, Users_);
}

void TObjFileAccess::RemoveGroups(TFileAccessType Type, int32_t Number, const TCardinalDynArray& Groups_)
{
    const int i = AccessIndex(Type, Number);
    if (i >= 0)
        RemoveAll(FFileAccess[i].Groups, Groups_);
}

bool TObjFileAccess::ExistsUser(TFileAccessType Type, int32_t Number, uint32_t User) const
{
    const int i = AccessIndex(Type, Number);
    // Tests only the entry's own user list. Membership through one of its groups is not resolved
    // here; ExistsGroup has to be asked separately for each group.
    return i >= 0 && FFileAccess[i].Users.contains(User);
}

bool TObjFileAccess::ExistsGroup(TFileAccessType Type, int32_t Number, uint32_t Group) const
{
    const int i = AccessIndex(Type, Number);
    return i >= 0 && FFileAccess[i].Groups.contains(Group);
}

TCardinalDynArray TObjFileAccess::Users(TFileAccessType Type, int32_t Number) const
{
    const int i = AccessIndex(Type, Number);
    // Returns a copy, so changing the result does not change the table.
    return i >= 0 ? FFileAccess[i].Users : TCardinalDynArray();
}

TCardinalDynArray TObjFileAccess::Groups(TFileAccessType Type, int32_t Number) const
{
    const int i = AccessIndex(Type, Number);
    return i >= 0 ? FFileAccess[i].Groups : TCardinalDynArray();
}

// ---- NV data ---------------------------------------------------------------------------

void TObjFileAccess::SaveNVData(IStream& Data)
{
    // The order of the fields is the format and must match LoadNVData. One entry for tool 3 with
    // user 7 and no groups takes 6 bytes for version, flag and count, then 1 + 4 for type and
    // number, 4 + 4 for the users and 4 for the empty groups, 23 in all.
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    W.U8(FUse ? 1 : 0);
    W.I32(int32_t(FFileAccess.size()));
    for (const TFileAccess& A : FFileAccess) {
        W.U8(A.FileAccessType);
        W.I32(A.Number);
        WriteIds(W, A.Users);
        WriteIds(W, A.Groups);
    }
}

void TObjFileAccess::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    const uint8_t version = R.U8();
    if (version != DataVersion)
        throw EObjectReadError(QStringLiteral("Neznámá verze dat (") + QString::number(version) + u')');
    const bool use = R.U8() != 0;
    // An entry with two empty lists takes 13 bytes, so a count of 100 needs at least 1300 bytes to
    // follow. Checking this first keeps a damaged count from reserving a huge list.
    const int32_t count = CheckedCount(R, R.I32(), MinEntrySize);
    TFileAcceses entries;
    entries.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        TFileAccess A;
        // Kept as a plain byte until it has been compared with fatApp, the last value of the enum.
        // A new type added to the enum has to move this limit.
        const uint8_t type = R.U8();
        // A type this program does not know would grant nothing it can ask.
        if (type > fatApp)
            throw EObjectReadError(QStringLiteral("neznámý druh přístupu (") + QString::number(type) + u')');
        A.FileAccessType = TFileAccessType(type);
        A.Number = R.I32();
        A.Users = ReadIds(R);
        A.Groups = ReadIds(R);
        entries.append(A);
    }
    // Everything has been read by now, so the fields change together or not at all.
    FUse = use;
    FFileAccess = std::move(entries);
}

void TObjFileAccess::InfoNVData(QStringList& Info)
{
    // Without a map or its administration there are no names to look up; each user and group then
    // still gets a line, holding only the indent.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    Info << QStringLiteral("Přístup k soubrou:")
         << QStringLiteral("  Aplikovat: ") + (FUse ? QStringLiteral("Ano") : QStringLiteral("Ne"));
    for (const TFileAccess& A : FFileAccess) {
        Info << QString()
             << QStringLiteral("  ") + FileAccessTypeCaption(A.FileAccessType) + QStringLiteral(" č. ")
                    + QString::number(A.Number);
        for (const uint32_t user : A.Users)
            Info << QStringLiteral("    ") + (admin ? admin->GetUserName(user) : QString());
        for (const uint32_t group : A.Groups)
            Info << QStringLiteral("    ") + (admin ? admin->GetGroupName(group) : QString());
    }
}

void TObjFileAccess::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    IXmlNodePtr Node = ObjNode->Write(QStringLiteral("file-access"), QVariant(), QStringLiteral("přístup k souboru"));
    Node->WriteBoolean(QStringLiteral("use"), FUse, QStringLiteral("aplikovat"),
                       FUse ? QStringLiteral("Ano") : QStringLiteral("Ne"));
    // Collects the element names in entry order. They are written at the end as "access-name", the
    // list by which the loader finds the entries.
    QStringList names;
    for (const TFileAccess& A : FFileAccess) {
        const QString name = EntryName(A);
        names << name;
        IXmlNodePtr Item = Node->Write(name, QVariant(),
                                       FileAccessTypeCaption(A.FileAccessType) + QStringLiteral(" č. ")
                                           + QString::number(A.Number));
        Item->WriteStr(QStringLiteral("users"), JoinIds(A.Users));
        Item->WriteStr(QStringLiteral("groups"), JoinIds(A.Groups));
    }
    Node->WriteStr(QStringLiteral("access-name"), ListToCommaText(names), QStringLiteral("práva"));
}

void TObjFileAccess::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("file-access"));
    // Without the element the table keeps its present content; it is not cleared.
    if (!Node)
        return;
    const bool use = Node->ReadBoolean(QStringLiteral("use"), 0, false);
    TFileAcceses entries;
    for (const QString& name : CommaTextToList(Node->ReadStr(QStringLiteral("access-name"), 0, QString()))) {
        TFileAccess A;
        // The first dash separates type and number, so a negative number keeps its sign: "app--5"
        // splits into "app" and "-5", while "action-2001" gives number 2001, action 1 in level 2.
        const int dash = name.indexOf(u'-');
        const QString typeName = dash < 0 ? name : name.left(dash);
        const QString number = dash < 0 ? QString() : name.mid(dash + 1);
        A.FileAccessType = fatAction;
        for (const TFileAccessType type : {fatAction, fatTool, fatApp})
            if (typeName.compare(FileAccessTypeName(type), Qt::CaseInsensitive) == 0)
                A.FileAccessType = type;
        A.Number = number.toInt();
        // A name that is listed but has no element of its own still makes an entry, with both
        // lists empty.
        if (const IXmlNodePtr Item = Node->Find(name)) {
            A.Users = SplitIds(Item->ReadStr(QStringLiteral("users"), 0, QString()));
            A.Groups = SplitIds(Item->ReadStr(QStringLiteral("groups"), 0, QString()));
        }
        entries.append(A);
    }
    FUse = use;
    FFileAccess = std::move(entries);
}
