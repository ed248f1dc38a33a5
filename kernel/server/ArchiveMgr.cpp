/*
 * Records the changes one user action makes to map objects and database rows, so that they can be
 * listed and stepped back over later. An action runs from MemoryBegin to MemoryEnd and may nest;
 * FArchiveCaption is the stack of open actions and FArchive holds one block for each database
 * taking part. MemoryObj, MemoryDb and MemoryDbArray pass each change through Admit and Record
 * into the block's buffer, and Flush writes it to the archive's record table. The outermost
 * MemoryEnd completes the header rows, closes the tables and adds a step to FMemory. FMemoryIndex
 * splits that list: steps before it can be undone, those from it on can be redone.
 */
#include "kernel/server/ArchiveMgr.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/server/AscIdentity.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

const QString IdentMemoryUse = QStringLiteral("MemoryUse");
const QString IdentMemorySave = QStringLiteral("MemorySave");
const QString IdentMemoryMaxStep = QStringLiteral("MemoryMaxStep");
const QString IdentMemory = QStringLiteral("Memory");

IAscPtr Asc() { return Map ? Map->GetAsc() : nullptr; }

// Falls back to the local clock when there is no Asc, so times from the two cases need not agree.
TDateTime ServerNow()
{
    const IAscPtr asc = Asc();
    return asc ? asc->ServerTime() : Now();
}

uint32_t ActiveUser()
{
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    return sysAdmin ? sysAdmin->ActiveUser() : 0;
}

// A map coordinate in thousandths, rounded half to even and kept within the
// unsigned 32-bit range.
uint32_t Thousandths(double Value)
{
    const double v = std::nearbyint(Value * 1000.0);
    // Written as a negation so that NaN ends here too, since any comparison with NaN is false.
    if (!(v > 0))
        return 0;
    // Converting a double beyond the target's range is undefined in C++, so the limit is tested
    // before the cast. A value of 12.3456 passes both tests and gives 12346.
    if (v >= double(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(v);
}

// Four zeros stand for "no extent yet". Grow and MemoryRect rely on this, so a rectangle lying
// wholly at the origin counts as empty too.
bool IsEmpty(const TMapRectI& R) { return R.P1.Y == 0 && R.P1.X == 0 && R.P2.Y == 0 && R.P2.X == 0; }

// The bounds of a row of a graphic file when it is a map object with an extent.
bool RowBounds(IidaDataSource& Table, const void* Rec, TMapRectI& Rect)
{
    const int kind = Table.FieldIndex(QStringLiteral("Kind"));
    const int y1 = Table.FieldIndex(QStringLiteral("RectY1"));
    // A table without these fields is no graphic file. False leaves Rect as it was, so the caller
    // must test the result before using it.
    if (kind < 0 || y1 < 0)
        return false;
    const uint k = Table.GetTrueValue(Rec, kind).toUInt();
    if (k < 1 || k > 9)
        return false;
    Rect.P1.Y = Table.GetTrueValue(Rec, QStringLiteral("RectY1")).toUInt();
    Rect.P1.X = Table.GetTrueValue(Rec, QStringLiteral("RectX1")).toUInt();
    Rect.P2.Y = Table.GetTrueValue(Rec, QStringLiteral("RectY2")).toUInt();
    Rect.P2.X = Table.GetTrueValue(Rec, QStringLiteral("RectX2")).toUInt();
    return true;
}

// A single object is shown by its name, several by their number. Name "A" with 1 object and 2
// records gives "A, 2 zázn."; with 3 objects and no records it gives "3 obj.", and the name is
// dropped.
QString Summary(const QString& Name, int GrfCount, int DbCount)
{
    QString summary = Name;
    if (GrfCount > 1)
        summary = QString::number(GrfCount) + QStringLiteral(" obj.");
    if (DbCount > 0) {
        if (!summary.isEmpty())
            summary += QStringLiteral(", ");
        summary += QString::number(DbCount) + QStringLiteral(" zázn.");
    }
    return summary;
}

// A write of the archive's File that failed. Without its server, or once
// the store gave up the transaction that the write ran in, the operation
// that ran it says what failed and what was kept, once; a box for each
// write of the archive meanwhile would only repeat it, so those go to the
// log.
void WriteFailed(IidaFile& File, const QString& Text)
{
    // The box appears only when neither case for the log holds. A lost connection counts only if a
    // handler for it is set, as otherwise nobody else would tell the user.
    const IAscPtr asc = Asc();
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File.GetDataSource());
    const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
    if ((IdaConnectionLost(&File) && asc && asc->GetOnConnectionLost()) || (db && !TransactionStands(db)))
        WriteLogLine(mtErr, Text);
    else
        MessageError(Text);
}

} // namespace

// ---------------------------------------------------------------- life cycle

namespace {

// A block's archive tables are closed when the block goes: only let go,
// each would be released unclosed by its last owner.
template <class TBlockOf>
void closeBlockFiles(TBlockOf& B)
{
    // The record table and the header table may each be absent. Resetting the pointers makes a
    // second call on the same block do nothing.
    if (B.DbFile)
        B.DbFile->Close();
    if (B.ActFile)
        B.ActFile->Close();
    B.DbFile.reset();
    B.ActFile.reset();
}

template <class TBlocks>
void closeBlocks(TBlocks& Blocks)
{
    for (auto& b : Blocks)
        closeBlockFiles(b);
    Blocks.clear();
}

} // namespace

// Takes the session and the application's identity from the running services and starts with no
// blocks and no steps. Steps read by LoadConfiguration are lost if this runs after it.
void TArchiveMgr::Activate()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    FSessionName = ida ? ida->GetDefaultSession() : QString();
    const IAscPtr asc = Asc();
    FAppName = asc ? asc->GetAppName() : QString();
    FAppOwner = asc ? asc->GetAppOwner() : 0;
    closeBlocks(FArchive);
    FMemory.clear();
    FMemoryIndex = 0;
    FMemoryOff = false;
}

// Does the same reset as Activate, but the caller gives the identity, so no Map or Asc is needed.
// With MemoryUse off, MemoryEnd still writes the archive but adds no undo steps.
void TArchiveMgr::ActivateForImport(const QString& SessionName, const QString& AppName, uint32_t AppOwner)
{
    FSessionName = SessionName;
    FAppName = AppName;
    FAppOwner = AppOwner;
    closeBlocks(FArchive);
    FMemory.clear();
    FMemoryIndex = 0;
    FMemoryOff = false;
    FCfg.MemoryUse = false;
    FCfg.MemoryMaxStep = 10;
}

// Closes the tables without flushing, so rows still buffered by an unfinished action are not
// written. The steps are cleared as well: a SaveConfiguration that is to keep them has to come
// first.
void TArchiveMgr::Deactivate()
{
    for (TBlock& b : FArchive)
        closeBlockFiles(b);
    if (!FArchiveCaption.isEmpty())
        MessageError(QStringLiteral("Archive: V zásobníku akcí zůstala neukončené akce:<br>") +
                     FArchiveCaption.join(QStringLiteral(", ")));
    FArchiveCaption.clear();
    FArchive.clear();
    FMemory.clear();
    FMemoryIndex = 0;
}

// The two tables are opened and cleared independently, so one that does not open does not keep the
// other from being cleared.
void TArchiveMgr::ClearAllTables(const QString& SessionName, const QString& DatabaseName, const QString& AppName,
                                 uint32_t AppOwner)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(SessionName) : nullptr;
    if (!session)
        return;
    if (const IArchiveActFilePtr acts =
            TArchiveActFile::Open(session, DatabaseName, cArchiveActTable, AppName, AppOwner, false)) {
        acts->Clear();
        acts->Close();
    }
    if (const IArchiveDbFilePtr recs =
            TArchiveDbFile::Open(session, DatabaseName, cArchiveDbTable, AppName, AppOwner, false)) {
        recs->Clear();
        recs->Close();
    }
}

// ---------------------------------------------------------------- rights and configuration

void TArchiveMgr::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    if (!Rights)
        return;
    // The two lists run in parallel, one for identifiers and one for shown captions; each right
    // adds its own last part to both. The first becomes Tools, DbArchive, Show.
    const QStringList path = {QStringLiteral("Tools"), QStringLiteral("DbArchive")};
    const QStringList captions = {QStringLiteral("Nástroje"), QStringLiteral("Archiv změn")};
    const struct
    {
        const char* Name;
        const char* Caption;
        TSystemGroup Group;
    } rights[] = {{"Show", "Prohlížet", sgUsers},
                  {"Edit", "Upravovat", sgAdministrators},
                  {"Restore", "Obnovovat", sgAdministrators},
                  {"Admin", "Spravovat", sgAdministrators}};
    // The identifiers are plain ASCII, while the captions hold Czech letters and so have to be
    // decoded as UTF-8.
    for (const auto& r : rights)
        Rights->RegisterRight(path + QStringList{QString::fromLatin1(r.Name)}, r.Group,
                              captions + QStringList{QString::fromUtf8(r.Caption)});
}

void TArchiveMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The defaults here are the same as those in RegisterConfiguration; a change to one belongs in
    // both.
    FCfg.MemoryUse = Cfg->ReadBoolean(Section, IdentMemoryUse, true);
    FCfg.MemorySave = Cfg->ReadBoolean(Section, IdentMemorySave, true);
    FCfg.MemoryMaxStep = Cfg->ReadInteger(Section, IdentMemoryMaxStep, 20);
    // Without MemorySave the steps already in memory stay as they are, and the stored ones are not
    // read.
    if (!FCfg.MemorySave)
        return;
    const IXmlDocumentPtr xml = Cfg->ReadXml(Section, IdentMemory, IdentMemory);
    const IXmlNodePtr root = xml ? xml->DocumentElement() : nullptr;
    if (!root)
        return;
    // Reached only once a stored document is found, so a missing one does not wipe the current
    // steps.
    FMemory.clear();
    const int steps = root->NameCount(QStringLiteral("Step"));
    for (int i = 0; i < steps; ++i) {
        const IXmlNodePtr s = root->Find(QStringLiteral("Step"), i);
        if (!s)
            continue;
        TArchiveMemoryStep step;
        step.Caption = s->ReadUniStr(QStringLiteral("Caption"), 0, QString());
        step.ObjectName = s->ReadUniStr(QStringLiteral("ObjectName"), 0, QString());
        const int dbs = s->NameCount(QStringLiteral("Db"));
        for (int k = 0; k < dbs; ++k) {
            const IXmlNodePtr d = s->Find(QStringLiteral("Db"), k);
            if (d)
                step.Db << TArchiveMemoryDb{d->ReadUniStr(QStringLiteral("DatabaseName"), 0, QString()),
                                            int32_t(d->ReadInteger(QStringLiteral("GroupId"), 0, 0))};
        }
        FMemory << step;
    }
    // A stored index outside the steps would point past them.
    FMemoryIndex = std::clamp<qsizetype>(root->ReadInteger(QStringLiteral("MemoryIndex"), 0, 0), 0, FMemory.size());
}

void TArchiveMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, IdentMemoryUse, FCfg.MemoryUse);
    Cfg->WriteBoolean(Section, IdentMemorySave, FCfg.MemorySave);
    Cfg->WriteInteger(Section, IdentMemoryMaxStep, FCfg.MemoryMaxStep);
    // A step document stored earlier is left in place; LoadConfiguration does not read it while
    // MemorySave is off.
    if (!FCfg.MemorySave)
        return;
    const IXmlDocumentPtr xml = TXmlDocument::Create(IdentMemory);
    const IXmlNodePtr root = xml->DocumentElement();
    root->WriteInteger(QStringLiteral("MemoryIndex"), FMemoryIndex);
    for (const TArchiveMemoryStep& step : FMemory) {
        const IXmlNodePtr s = TXmlNode::Create(QStringLiteral("Step"));
        s->WriteUniStr(QStringLiteral("Caption"), step.Caption);
        s->WriteUniStr(QStringLiteral("ObjectName"), step.ObjectName);
        for (const TArchiveMemoryDb& d : step.Db) {
            const IXmlNodePtr n = TXmlNode::Create(QStringLiteral("Db"));
            n->WriteUniStr(QStringLiteral("DatabaseName"), d.DatabaseName);
            n->WriteInteger(QStringLiteral("GroupId"), d.GroupId);
            s->Add(n);
        }
        root->Add(s);
    }
    Cfg->WriteXml(Section, IdentMemory, xml);
}

void TArchiveMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                        const QString& Description)
{
    if (!Reg)
        return;
    // The controls use the same identifiers that LoadConfiguration reads. A limit of 0 means no
    // limit because MemoryEnd trims the steps only when MemoryMaxStep is above zero.
    Reg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame([](ICfgUniFrame& F) {
                           F.Check(0, 0, IdentMemoryUse, QStringLiteral("Umožnit krok zpět"),
                                   QStringLiteral("Umožnit UNDO - obnovu grafických i databázových změn "
                                                  "provedených aktivním uživatelem"),
                                   true);
                           F.Check(1, 0, IdentMemorySave, QStringLiteral("Pamatovat po vypnutí"),
                                   QStringLiteral("Pamatovat kroky UNDO i po vypnutí aplikace"), true);
                           F.Numeric(2, 0, IdentMemoryMaxStep, QStringLiteral("Max. počet kroků"),
                                     QStringLiteral("0 - neomezeno"), 0, 1000, 1, 80, QString(), 20);
                       }),
                       QStringLiteral("Krok zpět"));
}

// ---------------------------------------------------------------- recording

void TArchiveMgr::MemoryBegin(const QString& Caption, const QStringList& DatabaseNames, uint32_t User,
                              TDateTime StartTime)
{
    // A refused call pushes no caption, so it must not be paired with a MemoryEnd: that would end
    // an enclosing action instead, or report a missing MemoryBegin.
    if (Caption.isEmpty()) {
        MessageError(QStringLiteral("MemoryBegin: Nepojmenovaná akce!"));
        return;
    }
    if (DatabaseNames.isEmpty()) {
        MessageError(QStringLiteral("MemoryBegin: Nepojmenovaná databáze!"));
        return;
    }
    for (const QString& name : DatabaseNames) {
        // A database that an outer action already holds, or that is listed twice, keeps its block.
        // The changes of a nested action thus join the outer action's group, under the outer
        // caption and start time.
        if (Block(name))
            continue;
        TBlock b;
        b.DatabaseName = name;
        b.Act.GroupName = Caption;
        b.Act.User = User != 0 ? User : ActiveUser();
        b.Act.UpdateTime = StartTime != 0 ? StartTime : ServerNow();
        b.Act.DeviceId = WorkstationId(ClientIdentity().MachineId);
        // Zero means that no header row exists yet. ArchiveOpen assigns the number at the first
        // recorded change, so an action that changes nothing leaves no trace in the archive.
        b.Act.GroupId = 0;
        // With this copy, going back without an earlier MemoryMark returns to the start of the
        // action.
        b.MarkAct = b.Act;
        FArchive << b;
    }
    // Pushed even if no block was added, since the number of captions is the nesting depth that
    // MemoryEnd counts down.
    FArchiveCaption << Caption;
}

// The pointer leads into FArchive and is valid only until a block is added or removed, so it must
// not be kept between calls.
TArchiveMgr::TBlock* TArchiveMgr::Block(const QString& DatabaseName)
{
    for (TBlock& b : FArchive)
        if (SameText(b.DatabaseName, DatabaseName))
            return &b;
    return nullptr;
}

// Decides whether a change is archived. The source has to be a real table, not held in memory, in
// the session set at activation and in a database with an open block. Null means the change is
// skipped without a message.
TArchiveMgr::TBlock* TArchiveMgr::Admit(const std::shared_ptr<IidaDataSource>& Table)
{
    const auto table = std::dynamic_pointer_cast<IidaTable>(Table);
    if (!table || FArchive.isEmpty())
        return nullptr;
    if (table->GetStateOptions().Contains(soInMemory))
        return nullptr;
    const IidaDatabasePtr db = table->GetDatabase();
    const IidaSessionPtr session = db ? db->GetSession() : nullptr;
    if (!session || !SameText(session->GetName(), FSessionName))
        return nullptr;
    return Block(db->GetName());
}

bool TArchiveMgr::ArchiveOpen(TBlock& B)
{
    if (!B.Opened) {
        // Set before the attempt, so that a failed opening is tried once per block and not again
        // for each record.
        B.Opened = true;
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        const IidaSessionPtr session = ida ? ida->SessionOpen(FSessionName) : nullptr;
        if (session) {
            B.ActFile = TArchiveActFile::Open(session, B.DatabaseName, cArchiveActTable, FAppName, FAppOwner, true);
            if (B.ActFile)
                B.DbFile =
                    TArchiveDbFile::Open(session, B.DatabaseName, cArchiveDbTable, FAppName, FAppOwner, true);
        }
        // Both tables or neither: a header without a record table would describe a group whose
        // rows could not be stored.
        if (!B.DbFile)
            B.ActFile.reset();
    }
    if (!B.ActFile)
        return false;
    // Runs once per group, and again after MemoryBackToMark has put the number back to zero.
    if (B.Act.GroupId == 0) {
        const IAscPtr asc = Asc();
        B.Act.OriginalServerId = asc ? asc->ServerId() : 0;
        B.Act.OriginalId = B.ActFile->UniqueOriginalId(B.Act.OriginalServerId);
        B.Act.GroupId = B.ActFile->FreeGroupId();
        // A nonzero Lock marks the group as still being written; MemoryEnd sets it to zero.
        B.Act.Lock = Now();
        // A failure here does not stop the recording. GroupId is already set, so the next record
        // does not try again, but MemoryEnd writes the header once more.
        if (!B.ActFile->Write(B.Act))
            WriteFailed(*B.ActFile, QStringLiteral("ArchiveOpen: Chyba při založení hlavičkového záznamu archivu v souboru ") +
                                        B.ActFile->GetTableName() + QStringLiteral(" - ") +
                                        B.ActFile->GetLastErrorStr());
    }
    return true;
}

void TArchiveMgr::Flush(TBlock& B, const QString& ErrorPrefix)
{
    if (B.Buffer.isEmpty())
        return;
    if (B.DbFile) {
        if (OnRecordsAdd)
            OnRecordsAdd(B.DbFile->GetTableName(), int(B.Buffer.size()));
        if (!B.DbFile->RecordsAdd(B.Buffer, int(B.Buffer.size())))
            WriteFailed(*B.DbFile, ErrorPrefix + B.DbFile->GetTableName() + QStringLiteral(" - ") +
                                       B.DbFile->GetLastErrorStr());
    }
    // The buffer is emptied even if the write failed, so the same rows are not tried twice.
    // MarkBuffer becomes zero because no row left in the buffer is older than the mark.
    B.Buffer.clear();
    B.BufferSize = 0;
    B.MarkBuffer = 0;
}

// The limits are tested before the record is added, so the buffer can exceed BufferChars by the
// size of its last record. The size is added up before the move, which may leave Rec empty.
void TArchiveMgr::Buffer(TBlock& B, TArchiveDbRec Rec, const QString& Operation)
{
    if (B.Buffer.size() >= BufferRecords || B.BufferSize >= BufferChars)
        Flush(B, Operation + QStringLiteral(": Chyba při zápisu záznamu v souboru "));
    B.BufferSize += Rec.OldRec.size() + Rec.NewRec.size() + Rec.OldXml.size() + Rec.NewXml.size() + 33;
    B.Buffer << std::move(Rec);
}

void TArchiveMgr::Grow(TMapRectI& Rect, const TMapRectI& By)
{
    // The first bounds replace the empty rectangle, as a minimum taken with its zeros would hold
    // P1 at the origin. Bounds of (5,7)-(9,8) grown by (3,8)-(6,12) then give (3,7)-(9,12).
    if (IsEmpty(Rect)) {
        Rect = By;
        return;
    }
    Rect.P1.Y = std::min(Rect.P1.Y, By.P1.Y);
    Rect.P1.X = std::min(Rect.P1.X, By.P1.X);
    Rect.P2.Y = std::max(Rect.P2.Y, By.P2.Y);
    Rect.P2.X = std::max(Rect.P2.X, By.P2.X);
}

// The common end of MemoryObj and MemoryDb. Either record may be null but not both, which the
// callers check.
void TArchiveMgr::Record(TBlock& B, const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                         const void* OldRec, const void* NewRec, bool GrfObject, const QString& Operation)
{
    if (!ArchiveOpen(B))
        return;
    TArchiveDbRec r;
    r.GroupId = B.Act.GroupId;
    // The callers raise the count before they call, so the Ids of a group start at 1 and rise
    // across both kinds of change. MemoryBackToMark depends on this numbering to find the rows
    // after a mark.
    r.Id = B.Act.GrfCount + B.Act.DbCount;
    r.TableName = Table->GetName();
    r.Idt = Idt;
    r.GrfObject = GrfObject;
    r.State = ArchiveStateOf(OldRec != nullptr, NewRec != nullptr);
    // Database records carry their fields' captions; map objects do not.
    // The documents go into the row as their bytes where the table gives
    // them so: the texts would only be made to be turned back into bytes.
    if (auto* source = dynamic_cast<TidaDataSource*>(Table.get()))
        source->RecordsToXMLBytes(OldRec, NewRec, true, !GrfObject, r.OldXml, r.NewXml);
    else
        Table->RecordsToXMLText(OldRec, NewRec, true, !GrfObject, r.OldRec, r.NewRec);
    Buffer(B, std::move(r), Operation);
}

void TArchiveMgr::MemoryObj(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                            const QString& ObjectName, const void* OldRec, const void* NewRec)
{
    if (!OldRec && !NewRec) {
        MessageError(QStringLiteral("MemoryObj: Musí být zadán alespoň jeden objekt!"));
        return;
    }
    if (!std::dynamic_pointer_cast<IidaTable>(Table)) {
        MessageError(QStringLiteral("MemoryObj: Table musí být IIdaTable!"));
        return;
    }
    // The windows draw the change when the action ends (the user's
    // operations are actions; a write outside one leaves the drawing to
    // its caller).
    if (!FArchiveCaption.isEmpty())
        FMapChanged = true;
    TBlock* b = Admit(Table);
    if (!b)
        return;
    b->Act.GrfCount += 1;
    // The last graphic table wins, whereas the object name below is kept from the first change
    // that has one.
    b->Act.GrfTableName = Table->GetName();
    TMapRectI bounds;
    // Both states count, so the extent of a moved object covers its old place and its new one.
    for (const void* rec : {OldRec, NewRec})
        if (rec && RowBounds(*Table, rec, bounds))
            Grow(b->Act.Rect, bounds);
    if (b->Act.ObjectName.isEmpty())
        b->Act.ObjectName = ObjectName;
    Record(*b, Table, Idt, OldRec, NewRec, true, QStringLiteral("MemoryObj"));
}

void TArchiveMgr::MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const void* OldRec,
                           const void* NewRec)
{
    if (!OldRec && !NewRec) {
        MessageError(QStringLiteral("MemoryDb: Musí být zadán alespoň jeden záznam!"));
        return;
    }
    if (!std::dynamic_pointer_cast<IidaTable>(Table)) {
        MessageError(QStringLiteral("MemoryDb: Table musí být IIdaTable!"));
        return;
    }
    TBlock* b = Admit(Table);
    if (!b)
        return;
    // Raised before Record, which derives the row's Id from the counts. The table name is only a
    // fallback for actions without a graphic change so far: T_1 gives T, and a name without an
    // underscore is taken whole.
    b->Act.DbCount += 1;
    // An attached table is named after its graphic file and a suffix.
    if (b->Act.GrfTableName.isEmpty())
        b->Act.GrfTableName = Table->GetName().section(QLatin1Char('_'), 0, 0);
    Record(*b, Table, Idt, OldRec, NewRec, false, QStringLiteral("MemoryDb"));
}

void TArchiveMgr::MemoryDbArray(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt,
                                const QList<const void*>& OldRecs, const QList<const void*>& NewRecs)
{
    if (!std::dynamic_pointer_cast<IidaTable>(Table)) {
        MessageError(QStringLiteral("MemoryDb: Table musí být IIdaTable!"));
        return;
    }
    // Asked early only to spare the sorting; MemoryDb asks again for each record.
    if (!Admit(Table))
        return;
    const QString primary = Table->GetPrimaryIndexName();
    const int primaryIndex = Table->IndexIndex(primary);
    const bool caseSensitive = primaryIndex >= 0 && Table->GetIndices(primaryIndex).CaseSensitive;
    const auto less = [&](const void* a, const void* b) {
        return Table->RecordCompareIndexFields(a, b, primary) < 0;
    };
    // Sorted copies, so the caller's lists keep their order. Both must be sorted by the same
    // primary index that the merge below compares by, or equal keys would not meet.
    QList<const void*> olds = OldRecs;
    QList<const void*> news = NewRecs;
    std::sort(olds.begin(), olds.end(), less);
    std::sort(news.begin(), news.end(), less);
    qsizetype i = 0;
    qsizetype j = 0;
    // A merge of two sorted lists. Old keys 1, 2, 4 and new keys 2, 3, 4 record 1 as gone and 3 as
    // added, while 2 and 4 are compared as pairs.
    while (i < olds.size() || j < news.size()) {
        if (j >= news.size()) {
            MemoryDb(Table, Idt, olds[i++], nullptr);
            continue;
        }
        if (i >= olds.size()) {
            MemoryDb(Table, Idt, nullptr, news[j++]);
            continue;
        }
        const int c = int(Table->RecordCompareIndexFields(olds[i], news[j], primary));
        if (c < 0) {
            MemoryDb(Table, Idt, olds[i++], nullptr);
        } else if (c > 0) {
            MemoryDb(Table, Idt, nullptr, news[j++]);
        } else {
            // The keys are equal here, so only a difference in the other fields makes a change
            // worth recording; identical pairs are passed over.
            if (Table->RecordCompare(olds[i], news[j], caseSensitive) != 0)
                MemoryDb(Table, Idt, olds[i], news[j]);
            ++i;
            ++j;
        }
    }
}

void TArchiveMgr::MemoryObjInfo(const QString& DatabaseName, const QString& ObjectName, const TMapRectF& Rect)
{
    TBlock* b = Block(DatabaseName);
    if (!b)
        return;
    // A turned rectangle has no bounds of this form.
    const double turns = double(Rect.Angle) / (2 * std::numbers::pi);
    // Only whole turns pass, within 1e-4 radians. An angle of 2π is one turn and is accepted; π/2
    // is a quarter turn, 1.57 radians from the nearest whole one, and leaves the bounds alone. The
    // object name is taken in both cases.
    if (std::abs(turns - std::round(turns)) * 2 * std::numbers::pi <= 1e-4) {
        TMapRectI r;
        // The corners may come in any order, but Grow needs the smaller values in P1 and the
        // larger in P2.
        r.P1.Y = Thousandths(std::min(Rect.P1.Y, Rect.P2.Y));
        r.P1.X = Thousandths(std::min(Rect.P1.X, Rect.P2.X));
        r.P2.Y = Thousandths(std::max(Rect.P1.Y, Rect.P2.Y));
        r.P2.X = Thousandths(std::max(Rect.P1.X, Rect.P2.X));
        Grow(b->Act.Rect, r);
    }
    if (b->Act.ObjectName.isEmpty())
        b->Act.ObjectName = ObjectName;
}

// Turns the stored thousandths back into map units, so 12346 becomes 12.346. A default rectangle
// comes back when the database has no block or no bounds have been gathered.
TMapRectF TArchiveMgr::MemoryRect(const QString& DatabaseName)
{
    const TBlock* b = Block(DatabaseName);
    if (!b || IsEmpty(b->Act.Rect))
        return {};
    const TMapRectI& r = b->Act.Rect;
    return TMapRectF{TMapCoordF(r.P1.Y / 1000.0, r.P1.X / 1000.0), TMapCoordF(r.P2.Y / 1000.0, r.P2.X / 1000.0), 0};
}

// The last nonzero street wins; zero leaves the one already set.
void TArchiveMgr::MemoryStreet(const QString& DatabaseName, int32_t Street)
{
    if (TBlock* b = Block(DatabaseName); b && Street != 0)
        b->Act.Street = Street;
}

// Keeps one mark per block, so a new mark replaces the older one. Nothing is written here.
void TArchiveMgr::MemoryMark()
{
    for (TBlock& b : FArchive) {
        b.MarkAct = b.Act;
        b.MarkBuffer = b.Buffer.size();
    }
}

void TArchiveMgr::MemoryBackToMark()
{
    // Say 5 rows are recorded at the mark, 2 of them still buffered, and 3 more follow. Without a
    // flush in between, the buffer is cut from 5 to 2 and rows 4 and 5 are written. Had a flush
    // come after the mark, MarkBuffer would be 0, the buffer would be dropped whole, and the
    // deletion from Id 6 on would remove the later rows from the table.
    for (TBlock& b : FArchive) {
        // What came after the mark goes unwritten: it is deleted below.
        b.Buffer.resize(std::min(b.MarkBuffer, b.Buffer.size()));
        Flush(b, QStringLiteral("MemoryBackToMark: Chyba při zápisu záznamu v souboru "));
        if (b.DbFile && b.Act.GroupId != 0)
            b.DbFile->Delete(b.Act.GroupId, b.MarkAct.GrfCount + b.MarkAct.DbCount + 1);
        // The header came after the mark: it goes too.
        if (b.ActFile && b.MarkAct.GroupId == 0 && b.Act.GroupId != 0)
            b.ActFile->Delete(b.Act.GroupId);
        b.Buffer.clear();
        b.BufferSize = 0;
        // Restores the counts, bounds and names, so new rows take up the Ids just freed. The mark
        // itself stays and can be returned to again.
        b.Act = b.MarkAct;
    }
}

void TArchiveMgr::MemoryEnd()
{
    if (FArchiveCaption.isEmpty()) {
        MessageError(QStringLiteral("Voláno MemoryEnd bez MemoryBegin"));
        return;
    }
    // Only the outermost end writes anything; an inner one just takes its caption off the stack.
    if (FArchiveCaption.size() == 1) {
        QString name;
        int grf = 0;
        int db = 0;
        for (const TBlock& b : FArchive) {
            if (name.isEmpty())
                name = b.Act.ObjectName;
            grf += b.Act.GrfCount;
            db += b.Act.DbCount;
        }
        const QString summary = Summary(name, grf, db);
        // The settings govern the undo list alone: the archive rows are completed below even with
        // MemoryUse off.
        if (grf + db > 0 && FCfg.MemoryUse && !FMemoryOff) {
            // A new action discards the undone steps, which could no longer be redone on top of
            // it. With 5 steps and an index of 3, the last two go and the new step becomes the
            // fourth.
            FMemory.resize(FMemoryIndex);
            TArchiveMemoryStep step;
            step.Caption = FArchiveCaption.first();
            step.ObjectName = summary;
            for (const TBlock& b : FArchive)
                if (b.Act.GroupId != 0)
                    step.Db << TArchiveMemoryDb{b.DatabaseName, b.Act.GroupId};
            FMemory << step;
            ++FMemoryIndex;
            // A loop, since the limit may have been lowered by more than one step. The index moves
            // down with each removal, so it still points behind the new step.
            while (FCfg.MemoryMaxStep > 0 && FMemoryIndex > FCfg.MemoryMaxStep) {
                FMemory.removeFirst();
                --FMemoryIndex;
            }
            // The steps outlive the program in the user's configuration: a
            // program killed later would otherwise offer at its next start
            // the steps before this one, whose changes this one builds on.
            if (FCfg.MemorySave)
                ConfigurationChanged();
        }
        const IAscPtr asc = Asc();
        for (TBlock& b : FArchive) {
            if (b.Act.GroupId == 0 || !b.ActFile)
                continue;
            // The rows go first and the header with Lock at zero after them, so the group is not
            // marked as finished while its rows are still in the buffer.
            Flush(b, QStringLiteral("MemoryEnd: Chyba při zápisu záznamů v souboru "));
            b.Act.Lock = 0;
            b.Act.ObjectName = summary;
            if (!b.ActFile->Write(b.Act))
                WriteFailed(*b.ActFile, QStringLiteral("MemoryEnd: Chyba při zápisu záznamu akce v souboru ") +
                                            b.ActFile->GetTableName() + QStringLiteral(" - ") +
                                            b.ActFile->GetLastErrorStr());
            QString error;
            // A failed synchronization is only reported; the local archive rows stay and the other
            // databases are still processed.
            if (asc && !asc->SyncArchiveUpdate(b.DatabaseName, uint32_t(b.Act.GroupId), error))
                MessageError(QStringLiteral("<b>Synchronizace</b><br>") + error);
        }
        closeBlocks(FArchive);
        if (std::exchange(FMapChanged, false))
            RedrawMaps();
    }
    FArchiveCaption.removeLast();
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

// Drops one database from the running action. The captions and the other blocks stay, so MemoryEnd
// is still due, and later changes in this database find no block and are not recorded.
void TArchiveMgr::MemoryAbandon(const QString& DatabaseName)
{
    for (qsizetype i = 0; i < FArchive.size(); ++i) {
        TBlock& b = FArchive[i];
        if (!SameText(b.DatabaseName, DatabaseName))
            continue;
        b.Buffer.clear();
        b.BufferSize = 0;
        // What a rolled-back transaction did not take away goes here.
        if (b.Act.GroupId != 0) {
            // Ids start at 1, so deleting from 1 removes all rows of the group.
            if (b.DbFile)
                b.DbFile->Delete(b.Act.GroupId, 1);
            if (b.ActFile)
                b.ActFile->Delete(b.Act.GroupId);
        }
        closeBlockFiles(b);
        // This ends the life of the reference b and shifts the indexes, which is why the loop is
        // left at once.
        FArchive.removeAt(i);
        return;
    }
}

void TArchiveMgr::RedrawMaps()
{
    // Served once the program is back in its event loop: the requests of a
    // whole action, and of actions run one after another, make one redraw.
    static bool pending = false;
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    // The lambda captures nothing of the manager and looks up Map only when it runs, so the
    // manager or the windows may be gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Cleared before the drawing, so that a request made during it schedules another redraw
        // and is not lost.
        pending = false;
        const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
        const std::shared_ptr<IMapWindows> windows = gui ? gui->GetMapWindows() : nullptr;
        if (!windows)
            return;
        for (int id = 0; id < WinIDCount; ++id)
            if (const IMapWindowPtr window = windows->GetWindow(TWinID(id)))
                window->RedrawMap();
    });
}

// The step to undo lies just before the index. With 3 steps and an index of 2, this reads step 1
// and RedoCaption step 2, counted from zero. An empty text means there is nothing to undo.
QString TArchiveMgr::UndoCaption()
{
    if (FMemoryIndex <= 0 || FMemoryIndex > FMemory.size())
        return QString();
    const TArchiveMemoryStep& s = FMemory.at(FMemoryIndex - 1);
    return s.Caption + QStringLiteral(" - ") + s.ObjectName;
}

QString TArchiveMgr::RedoCaption()
{
    // An index equal to the number of steps is the usual state after a new action: nothing has
    // been undone, so nothing can be redone.
    if (FMemoryIndex < 0 || FMemoryIndex >= FMemory.size())
        return QString();
    const TArchiveMemoryStep& s = FMemory.at(FMemoryIndex);
    return s.Caption + QStringLiteral(" - ") + s.ObjectName;
}
