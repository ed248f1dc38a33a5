/*
 * Wraps a definition table's own content, its NV data, into the forms in which it is stored: file
 * record, stream, XML and information text. The record and the stream share one tagged block,
 * written by SaveToDataDyn and read by LoadFromDataDyn, and differ in how identifier, history and
 * version travel with it. The table's class supplies the content through ExistNVData, SaveNVData,
 * LoadNVData and InfoNVData. Loading from a record or a stream goes through LoadAtomically, which
 * puts the old content back when the load reports failure; loading from XML clears the object
 * first and has no such way back.
 */
#include "kernel/objects/NVObject.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Records.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/StreamValues.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/objects/GrfObject.h"

namespace {

const QString NVObjectNodeName = QStringLiteral("nv-object");

} // namespace

// Load works directly on this object, and a duplicate taken beforehand serves as the backup. A
// false result from Load triggers the restore, which is only as complete as the Assign and
// Duplicate of the table's class. Every load pays for one full copy, also when it succeeds.
template <typename LoadFn>
bool TNVObject::LoadAtomically(LoadFn&& Load)
{
    const IMapObjectPtr Before = Duplicate();
    if (Load())
        return true;
    Assign(*Before);
    return false;
}

// Reads tagged blocks until the end mark; data that stops before it is an error, even if the table
// itself was read whole.
void TNVObject::LoadFromDataDyn(IStream& Data)
{
    for (;;) {
        uint8_t Tag = 0;
        if (Data.Read(&Tag, 1) != 1)
            throw EObjectReadError(QStringLiteral("koncová značka nenalezena"));
        if (Tag == dynEnd)
            return;
        if (Tag != dynNVData)
            throw EObjectReadError(QStringLiteral("neznámý druh ToC"));
        // The block carries no length, so LoadNVData must consume exactly what SaveNVData wrote.
        // One byte more or less and the next round takes a byte of content for a tag.
        LoadNVData(Data);
    }
}

void TNVObject::SaveToDataDyn(IStream& Data)
{
    TStreamWriter W = DynWriter(Data);
    // A table without content writes the end mark alone, a single byte.
    if (ExistNVData()) {
        W.U8(dynNVData);
        SaveNVData(Data);
    }
    W.U8(dynEnd);
}

bool TNVObject::LoadFromData(const TGrfFileRec& Rec, QString& LogText)
{
    LogText.clear();
    // Checked before LoadAtomically, so a record of another kind costs no copy and touches
    // nothing.
    if (Rec.Idt.Kind != GetKind()) {
        LogText = QStringLiteral("druh záznamu neodpová načítanému objektu");
        return false;
    }
    return LoadAtomically([&] {
        // The head is taken over before the checks below; when one of them fails, LoadAtomically
        // undoes these assignments as well.
        FIdt = Rec.Idt;
        FHistory = Rec.History;
        FVersion = Rec.Version;
        if (FVersion.Major > 1) {
            LogText = QStringLiteral("neznámá verze objektu (") + FVersion.ToString() + u')';
            return false;
        }
        if (!Rec.Data) {
            LogText = QStringLiteral("dynamická část záznamu nenalezena");
            return false;
        }
        // The data may have been written or read just before, which leaves the position elsewhere;
        // the dynamic part is read from the start.
        Rec.Data->Seek(0, IStream::STREAM_SEEK_SET);
        return LoadDynReporting(*Rec.Data, QStringLiteral("chyba čtení: "), LogText);
    });
}

void TNVObject::SaveToData(TGrfFileRec& Rec)
{
    Rec = TGrfFileRec();
    try {
        Rec.Idt = FIdt;
        Rec.History = FHistory;
        // The data below is written in the present form, so the record gets the current version
        // and not the FVersion the object was loaded with.
        Rec.Version = CurrentObjectVersion;
        auto Data = NewMemoryIStream();
        SaveToDataDyn(*Data);
        // Handed over only once it is complete. After a failure the identifier, history and
        // version may be filled in, so callers have to look at Rec.Data to tell whether the save
        // worked.
        Rec.Data = Data;
    } catch (const std::exception& E) {
        Rec.Data.reset();
        WriteLogLineFmt(mtErr, QStringLiteral("%s: SaveToData failed (Kind: %s; Msg: %s)"),
                        {ClassName(), GrfKindNames[GetKind()], QString::fromUtf8(E.what())});
    }
}

bool TNVObject::LoadFromStream(IStream& Data, QString& LogText)
{
    LogText.clear();
    // Taken before ReadStreamHead overwrites FIdt, so that the kind from the stream is compared
    // with the one the object had before.
    const uint8_t Kind = GetKind();
    return LoadAtomically([&] {
        ReadStreamHead(Data);
        // On failure only the object is restored. The stream stays where reading stopped, and a
        // caller who wants to go on must reposition it.
        if (FIdt.Kind != Kind) {
            LogText = QStringLiteral("druh záznamu neodpová načítanému objektu");
            return false;
        }
        if (!CheckVersion(FVersion, LogText))
            return false;
        return LoadDynReporting(Data, QStringLiteral("Chyba čtení objektu: "), LogText);
    });
}

void TNVObject::SaveToStream(IStream& Data)
{
    // The head comes first, in the order in which LoadFromStream reads it back.
    WriteStreamHead(Data);
    SaveToDataDyn(Data);
}

IXmlNodePtr TNVObject::SaveToXML()
{
    IXmlNodePtr Node = TXmlNode::Create(NVObjectNodeName);
    WriteXmlHead(Node);
    Node->WriteAttribute(QStringLiteral("caption"), GrfKindNames[GetKind()]);
    Node->WriteAttribute(QStringLiteral("xml-version"), CurrentObjectVersion.ToString());
    Node->WriteStr(QStringLiteral("version"), CurrentObjectVersion.ToString(), QStringLiteral("verze"));
    Node->WriteInteger(QStringLiteral("kind"), GetKind(), QStringLiteral("druh"), GrfKindNames[GetKind()]);
    Node->WriteInteger(QStringLiteral("number"), GetNumber(), QStringLiteral("číslo"));
    const ISysAdminMgrPtr SysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    // Without a map or its administration service the names are empty. They only accompany the
    // user numbers, and LoadFromXML reads the numbers alone.
    const auto UserName = [&SysAdmin](uint32_t User) { return SysAdmin ? SysAdmin->GetUserName(User) : QString(); };
    IXmlNodePtr History = Node->Write(QStringLiteral("history"), QVariant(), QStringLiteral("historie"));
    // The time is written twice, in ISO form as the value and in display form beside it;
    // LoadFromXML converts the value with IsoToDateTime, so that one has to stay ISO.
    History->WriteStr(QStringLiteral("created"), DateTimeToIso(FHistory.CreationTime), QStringLiteral("založeno"),
                      DateTimeToStr(FHistory.CreationTime));
    History->WriteInteger(QStringLiteral("create-user"), FHistory.CreationUser, QStringLiteral("založil"),
                          UserName(FHistory.CreationUser));
    History->WriteStr(QStringLiteral("updated"), DateTimeToIso(FHistory.UpdateTime), QStringLiteral("aktualizováno"),
                      DateTimeToStr(FHistory.UpdateTime));
    History->WriteInteger(QStringLiteral("update-user"), FHistory.UpdateUser, QStringLiteral("aktualizoval"),
                          UserName(FHistory.UpdateUser));
    // The table's children are added last, to the same element as the head.
    SaveToXMLDyn(Node);
    return Node;
}

void TNVObject::LoadFromXML(const IXmlNodePtr& ObjNode)
{
    // Old content goes first, so after an error the object is empty or partly filled, not as
    // before. Callers learn of the error only from the log.
    Clear();
    try {
        if (!ObjNode || ObjNode->Name() != NVObjectNodeName)
            throw EObjectReadError(QStringLiteral("uncorrect node name"));
        ReadXmlHead(ObjNode);
        TVersion Version;
        // Reads the child "version", not the attribute "xml-version". If it is missing, 0.0
        // applies, and the check of the major version ends the load without a log line.
        StrToVersion(ObjNode->ReadStr(QStringLiteral("version"), 0, QStringLiteral("0.0")), Version);
        SetVersion(Version);
        if (GetVersion().Major != 1)
            return;
        FIdt.Kind = uint8_t(ObjNode->ReadInteger(QStringLiteral("kind"), 0, 0));
        FIdt.Number = int32_t(ObjNode->ReadInteger(QStringLiteral("number"), 0, 0));
        if (const IXmlNodePtr History = ObjNode->Find(QStringLiteral("history"))) {
            // Without the services the missing values are 0.
            const IAscPtr Asc = Map ? Map->GetAsc() : nullptr;
            const ISysAdminMgrPtr SysAdmin = Map ? Map->GetSysAdmin() : nullptr;
            const TDateTime Now = Asc ? Asc->ServerTime() : 0;
            const uint32_t User = SysAdmin ? SysAdmin->ActiveUser() : 0;
            // An absent time becomes the server time. A history holding only "created" thus gets
            // the server time as its update time and the active user for both users.
            const auto Time = [&](const QString& Name) {
                return History->Find(Name) ? IsoToDateTime(History->ReadStr(Name, 0, QString())) : Now;
            };
            FHistory.CreationTime = Time(QStringLiteral("created"));
            FHistory.UpdateTime = Time(QStringLiteral("updated"));
            FHistory.CreationUser = uint32_t(History->ReadInteger(QStringLiteral("create-user"), 0, User));
            FHistory.UpdateUser = uint32_t(History->ReadInteger(QStringLiteral("update-user"), 0, User));
        }
        // Runs after the head is complete, so the table's own reading can rely on identifier,
        // version and history.
        LoadFromXMLDyn(ObjNode);
    } catch (const std::exception& E) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in LoadFromXML (druh: %s; text: %s)"),
                        {ClassName(), GrfKindNames[GetKind()], QString::fromUtf8(E.what())});
    }
}

void TNVObject::Info(QStringList& Info, bool HeadInfo)
{
    try {
        if (HeadInfo) {
            const ISysAdminMgrPtr SysAdmin = Map ? Map->GetSysAdmin() : nullptr;
            const auto User = [&SysAdmin](uint32_t Number) {
                // Falls back to the number, where SaveToXML leaves the name empty.
                return SysAdmin ? SysAdmin->GetUserName(Number) : QString::number(Number);
            };
            // The content is written out only to measure it. The size includes the end mark, so an
            // empty table shows 1 B. As this comes before the first line is added, a failure here
            // leaves Info unchanged.
            TMemoryIStream Scratch;
            SaveToDataDyn(Scratch);
            Info << QStringLiteral("Druh: ") + GrfKindNames[GetKind()]
                 << QStringLiteral("Číslo: ") + QString::number(GetNumber()) << QString()
                 << QStringLiteral("Čas vytvoření: ") + DateTimeToStr(FHistory.CreationTime)
                 << QStringLiteral("Vytvořeno uživatelem č.: ") + User(FHistory.CreationUser)
                 << QStringLiteral("Čas aktualizace: ") + DateTimeToStr(FHistory.UpdateTime)
                 << QStringLiteral("Aktualizováno uživatelem č.: ") + User(FHistory.UpdateUser)
                 << QStringLiteral("Velikost proměnné části: ") + QString::number(Scratch.Data().size())
                        + QStringLiteral(" B")
                 << QString();
        }
        // Independent of HeadInfo: without the head the caller gets the table's lines alone, and
        // for an empty table nothing.
        if (ExistNVData())
            InfoNVData(Info);
    } catch (const std::exception& E) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Info (text: %s)"), {ClassName(), QString::fromUtf8(E.what())});
    }
}
