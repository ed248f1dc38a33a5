/*
 * Keeps an ordered list of named links to tables in FLink and answers lookups by link name or by
 * target table. Rows are stored as given; an empty database is replaced by the owner's in results
 * that pass through Resolved. The lookups by name share LinkIndex, so they agree on which row a
 * name means. Loading from the stream or from XML builds a new list aside and moves it into FLink
 * as the last step. The two derived kinds add their own kind number and instance type.
 */
#include "kernel/definitions/ObjLinkTable.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/StreamValues.h"
#include "kernel/definitions/DefinitionData.h"
#include "kernel/objects/GrfObject.h"

namespace {

// Takes 64 bits so that a count read from XML is judged before it is narrowed to int. 0 and 65535
// pass; -1 and 65536 raise.
void CheckCount(qint64 Count)
{
    if (Count < 0 || Count > tObjLinkTable::MaxLinks)
        throw ERangeError(QStringLiteral("tObjLinkTable: neplatný počet připojení (") + QString::number(Count) + u')');
}

} // namespace

// ---- pattern ------------------------------------------------------------------------

void tObjLinkTable::Clear()
{
    TNVObject::Clear();
    FIdt.Kind = Kind;
    FLink.clear();
}

void TObjLinkDbTable::Clear()
{
    // The base body sets its own Kind, 133, so the kind of this class has to be written after the
    // call, not before it.
    tObjLinkTable::Clear();
    FIdt.Kind = Kind;
}

void TObjLinkDocSite::Clear()
{
    tObjLinkTable::Clear();
    FIdt.Kind = Kind;
}

void tObjLinkTable::Assign(const IMapObject& Source)
{
    // Asks for the interface and not for the class, so a link table of another kind will do as the
    // source.
    const auto* From = dynamic_cast<const IObjLinkTable*>(&Source);
    if (!From)
        throw EIntfCastError(ClassName() + QStringLiteral(".Assign: ") + Source.ClassName()
                             + QStringLiteral(" is no link table"));
    // Read whole before anything changes: Source may be this very table.
    tLinkTable Links;
    Links.reserve(From->GetLinkCount());
    // GetLinks fills in the source's database. A row without a database in a table of database A
    // is stored here with A, and goes on pointing there even if this table belongs to database B.
    for (int i = 0; i < From->GetLinkCount(); ++i)
        Links.append(From->GetLinks(i));
    TNVObject::Assign(Source);
    FLink = std::move(Links);
}

IMapObjectPtr tObjLinkTable::NewInstance() const { return NewMapObject<tObjLinkTable>(); }
IMapObjectPtr TObjLinkDbTable::NewInstance() const { return NewMapObject<TObjLinkDbTable>(); }
IMapObjectPtr TObjLinkDocSite::NewInstance() const { return NewMapObject<TObjLinkDocSite>(); }

// ---- links -----------------------------------------------------------------------------

void tObjLinkTable::SetLinkCount(int Value)
{
    // Checked before the resize, so a refused count leaves the rows alone. A smaller count drops
    // rows from the end, a larger one appends empty rows.
    CheckCount(Value);
    FLink.resize(Value);
}

// Works on a copy: the stored row keeps its empty database and so follows FTable when that
// changes. Table name and password pass through unchanged.
TIdaFullName tObjLinkTable::Resolved(const TIdaFullName& Table) const
{
    TIdaFullName Result = Table;
    if (Result.DatabaseName.isEmpty())
        Result.DatabaseName = OwnerDatabase();
    return Result;
}

TLinkRow tObjLinkTable::GetLinks(int Ind) const
{
    return TLinkRow{FLink[Ind].Name, Resolved(FLink[Ind].Table)};
}

int tObjLinkTable::LinkIndex(const QString& Name) const
{
    for (int i = 0; i < FLink.size(); ++i)
        if (SameText(FLink[i].Name, Name))
            return i;
    return -1;
}

// The database is compared after resolving, so a row with an empty database is found under the
// owner's name. Asking with an empty DatabaseName does not find it, unless the owner's name is
// empty too. The first matching row wins; no match gives an empty name.
QString tObjLinkTable::FindLink(const QString& DatabaseName, const QString& TableName) const
{
    for (const TLinkRow& Row : FLink)
        if (SameText(Row.Table.TableName, TableName) && SameText(Resolved(Row.Table).DatabaseName, DatabaseName))
            return Row.Name;
    return QString();
}

// Refuses a name that differs from an existing one in ASCII case only, since LinkIndex could never
// reach the second row. The table is stored unresolved.
bool tObjLinkTable::LinkAdd(const QString& Name, const TIdaFullName& Table)
{
    if (LinkExists(Name) || FLink.size() >= MaxLinks)
        return false;
    FLink.append(TLinkRow{Name, Table});
    return true;
}

bool tObjLinkTable::LinkDelete(const QString& Name)
{
    const int i = LinkIndex(Name);
    if (i < 0)
        return false;
    FLink.removeAt(i);
    return true;
}

void tObjLinkTable::LinkUpdate(const QString& Name, const TIdaFullName& Table)
{
    // Replaces the whole target, password included, and keeps the row's position and the spelling
    // of its name. An unknown name changes nothing and is not reported.
    const int i = LinkIndex(Name);
    if (i >= 0)
        FLink[i].Table = Table;
}

QString tObjLinkTable::LinkDatabaseName(const QString& Name) const
{
    const int i = LinkIndex(Name);
    return i >= 0 ? Resolved(FLink[i].Table).DatabaseName : QString();
}

TIdaFullName tObjLinkTable::Link(const QString& Name) const
{
    const int i = LinkIndex(Name);
    return i >= 0 ? Resolved(FLink[i].Table) : TIdaFullName();
}

QString tObjLinkTable::LinkTableName(const QString& Name) const
{
    const int i = LinkIndex(Name);
    return i >= 0 ? FLink[i].Table.TableName : QString();
}

QString tObjLinkTable::LinkPassword(const QString& Name) const
{
    const int i = LinkIndex(Name);
    return i >= 0 ? FLink[i].Table.Password : QString();
}

// The same answer as Link, but an unknown name also leaves a warning in the log.
TIdaFullName tObjLinkTable::LinkTable(const QString& LinkName)
{
    if (LinkExists(LinkName))
        return Link(LinkName);
    WriteLogLine(mtWrn, QStringLiteral("tObjLinkTable.LinkTable: Unknown link \"") + LinkName
                            + QStringLiteral("\" in linktable ") + FTable.AsString());
    return TIdaFullName();
}

// ---- NV data --------------------------------------------------------------------------------

void tObjLinkTable::SaveNVData(IStream& Data)
{
    // Must come before the first write: the count is stored in 16 bits, where 65536 would turn
    // into 0.
    CheckCount(FLink.size());
    TStreamWriter W = DynWriter(Data);
    W.U8(DataVersion);
    W.U16(uint16_t(FLink.size()));
    for (const TLinkRow& Row : FLink) {
        WriteUtf16Text(W, Row.Name);
        // Written as stored, not resolved, so an empty database still means the owner's after
        // loading.
        WriteUtf16Text(W, Row.Table.DatabaseName);
        WriteUtf16Text(W, Row.Table.TableName);
        WriteUtf16Text(W, Row.Table.Password);
    }
}

void tObjLinkTable::LoadNVData(IStream& Data)
{
    TStreamReader R = DynReader(Data);
    // Records of version 0.0 begin directly with the count. Reading a version byte there would
    // shift every field after it.
    const bool NoVersionByte = FVersion.Major == 0 && FVersion.Minor == 0;
    const int Version = NoVersionByte ? 0 : R.U8();
    if (Version > DataVersion)
        RaiseUnknownDataVersion(Version);
    // The smallest row: four empty texts of 32-bit lengths, or three length
    // bytes and the four bytes of the oldest form.
    const int32_t Count = CheckedCount(R, R.U16(), Version == 0 ? 3 + 4 : 4 * 4);
    tLinkTable Links;
    Links.reserve(Count);
    for (int32_t i = 0; i < Count; ++i) {
        TLinkRow Row;
        if (Version == 0) {
            Row.Name = ReadShortAnsi(R);
            Row.Table.DatabaseName = ReadShortAnsi(R);
            Row.Table.TableName = ReadShortAnsi(R);
            // A field of the oldest form that no reader needs.
            (void)R.U32();
        } else {
            // Version 1 has the same four fields as version 2, but in ANSI text. The order of the
            // calls below is the order in SaveNVData.
            const auto Text = [&R, Version] { return Version == 2 ? ReadUtf16Text(R) : ReadLongAnsi(R); };
            Row.Name = Text();
            Row.Table.DatabaseName = Text();
            Row.Table.TableName = Text();
            Row.Table.Password = Text();
        }
        Links.append(Row);
    }
    // Reached only when every row has been read, so an exception above leaves the old links in
    // place.
    FLink = std::move(Links);
}

void tObjLinkTable::InfoNVData(QStringList& Info)
{
    Info << QStringLiteral("Tabulka: ")
         << QStringLiteral("   Počet připojených souborů: ") + QString::number(FLink.size());
    if (FLink.isEmpty())
        return;
    Info << QStringLiteral("    č.  jméno     database       soubor") << QStringLiteral("  ") + QString(103, u'-');
    for (int i = 0; i < FLink.size(); ++i)
        Info << Format(QStringLiteral("  %3d.  %10s %20s  %s"),
                       {i + 1, FLink[i].Name, FLink[i].Table.DatabaseName, FLink[i].Table.TableName});
}

void tObjLinkTable::SaveToXMLDyn(const IXmlNodePtr& ObjNode)
{
    IXmlNodePtr Node = ObjNode->Write(QStringLiteral("links"), QVariant(), QStringLiteral("tabulka připojení"));
    Node->WriteInteger(QStringLiteral("Count"), FLink.size(), QStringLiteral("počet"));
    for (int i = 0; i < FLink.size(); ++i) {
        IXmlNodePtr Item = Node->Write(QStringLiteral("link"), QVariant(), QStringLiteral("připojení č. ") + QString::number(i + 1));
        Item->WriteStr(QStringLiteral("name"), FLink[i].Name, QStringLiteral("název"));
        Item->WriteStr(QStringLiteral("database"), FLink[i].Table.DatabaseName, QStringLiteral("databáze"));
        Item->WriteStr(QStringLiteral("table"), FLink[i].Table.TableName, QStringLiteral("soubor"));
        // The XML form leaves the program: the password stays in the record.
        Item->WriteStr(QStringLiteral("h-password"), QString(), QStringLiteral("heslo sdílení"), QStringLiteral("-"));
    }
}

void tObjLinkTable::LoadFromXMLDyn(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr Node = ObjNode->Find(QStringLiteral("links"));
    if (!Node)
        return;
    const qint64 Count = Node->ReadInteger(QStringLiteral("Count"), 0, 0);
    // Has to precede the list below, which is allocated at the full count at once.
    CheckCount(Count);
    tLinkTable Links(Count);
    for (int i = 0; i < Count; ++i) {
        const IXmlNodePtr Item = Node->Find(QStringLiteral("link"), i);
        // A missing element leaves an empty row, so the rows after it keep their positions.
        if (!Item)
            continue;
        Links[i].Name = Item->ReadStr(QStringLiteral("name"), 0, QString());
        Links[i].Table.DatabaseName = Item->ReadStr(QStringLiteral("database"), 0, QString());
        Links[i].Table.TableName = Item->ReadStr(QStringLiteral("table"), 0, QString());
        Links[i].Table.Password = Item->ReadStr(QStringLiteral("h-password"), 0, QString());
    }
    FLink = std::move(Links);
}
