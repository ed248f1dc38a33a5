/*
 * Answers requests for definitions from a bounded list in memory and goes to the graphic file on a
 * miss. CreateDefinition tries the preview, then KeyHash and Find, and otherwise ReadDefinition,
 * which gets its file from GetFile; InsertFront then stores the outcome, even a null one. The
 * timer tick and DeleteDefinition drop entries through PurgeObjects, which rebuilds the list with
 * Refill. FHead, FCount, FObjects and FIndex describe one list and must change together: an index
 * entry holds a sequence number, and the list position is that number minus FHead. Activate resets
 * the limits, so LoadConfiguration takes effect only after it.
 */
#include "kernel/grffiles/GrfCache.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double SecondsPerDay = 86400;

// FNV-1a over what it is given, a code point or a number at a time.
struct THasher
{
    size_t H = 1469598103934665603ull;
    void Add(uint64_t V)
    {
        H ^= V;
        H *= 1099511628211ull;
    }
    // The name's code points folded as a comparison without regard to case
    // folds them, so that names equal by it hash alike; nothing is copied.
    void AddName(QStringView Name)
    {
        const qsizetype n = Name.size();
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = Name[i].unicode();
            // A surrogate pair is joined before folding, because its halves have no case of their
            // own: D801 DC00 becomes U+10400, which folds to U+10428. A lone surrogate is added as
            // it stands.
            if (QChar::isHighSurrogate(c) && i + 1 < n && Name[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), Name[++i].unicode());
            Add(QChar::toCaseFolded(c));
        }
        // The value lies above the highest code point, 10FFFF, so no character of a name can be
        // taken for the end mark.
        Add(0xFFFFFFFFFFull); // ends the name, so that "ab"+"c" and "a"+"bc" differ
    }
};

// Names held by the same text, or equal as they are, need no comparison
// without regard to case.
bool SameName(const QString& A, const QString& B)
{
    // The cheap tests come first; AnsiSameText runs only when the texts differ in length or
    // content. Whatever it calls equal has to give the same hash in THasher::AddName, or Find
    // would look under the wrong hash and miss the entry.
    return (A.size() == B.size() && (A.constData() == B.constData() || A == B)) || AnsiSameText(A, B);
}

// Maps a sequence number to a place in the ring. FHead runs below zero as entries are put in
// front, and % keeps the sign in C++, hence the second step: with 500 places, -1 gives (-1 + 500)
// % 500 = 499. Capacity must not be 0; the callers use a position only while FCount is above it.
int64_t PlaceOf(int64_t Seq, size_t Capacity)
{
    const auto cap = int64_t(Capacity);
    return ((Seq % cap) + cap) % cap;
}

// The value of Name in a list of name=value items; empty when missing.
QString ValueOf(const QStringList& Items, const QString& Name)
{
    for (const QString& item : Items) {
        // The item is cut at its first equals sign, so a value may hold more of them:
        // "TableName=a=b" gives "a=b". Items without the sign are passed over.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && SameText(QStringView(item).left(eq), Name))
            return item.mid(eq + 1);
    }
    return QString();
}

// A number of the message; 0 when missing or malformed.
int64_t NumberOf(const QStringList& Items, const QString& Name)
{
    bool ok = false;
    const qint64 v = ValueOf(Items, Name).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

// The cache has to be owned by a shared_ptr: Activate takes weak_from_this for the message
// receiver, and without such an owner that pointer would be empty and the messages would reach
// nothing.
std::shared_ptr<TGrfCache> TGrfCache::Create()
{
    return std::make_shared<TGrfCache>();
}

TGrfCache::TGrfCache() : FTimer(TimerInterval, nullptr, false)
{
    // The ring must have its full size before the first At, which takes the capacity from
    // FObjects.size() and not from FMaxObjects.
    FObjects.resize(size_t(FMaxObjects));
    // The timer belongs to the cache and goes with it: the tick may use it.
    FTimer.SetOnTimer([this](TTimerEx*) { OnTimer(); });
}

TGrfCache::~TGrfCache()
{
    // The tick holds a bare this, so it is stopped before the members it works on are destroyed.
    FTimer.SetEnabled(false);
}

// ---------------------------------------------------------------- the list

size_t TGrfCache::KeyHash(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                          int32_t Number) const
{
    // Callers ask again and again with the same names: their folded hash is
    // kept for the last pair.
    if (Database.size() != FHashedDatabase.size() || Table.size() != FHashedTable.size() ||
        Database != FHashedDatabase || Table != FHashedTable) {
        // The kept names are compared exactly, so the same pair in another case is hashed anew,
        // with the same result. Both names and FNamesHash are replaced together, as the hash holds
        // just for that pair.
        THasher names;
        names.AddName(Database);
        names.AddName(Table);
        FHashedDatabase = Database;
        FHashedTable = Table;
        FNamesHash = names.H;
    }
    THasher h;
    h.H = FNamesHash;
    h.Add(Kind);
    // Going through uint32_t keeps a negative code to 32 bits: -1 is added as 4294967295, not
    // widened to 64 one bits.
    h.Add(uint32_t(Specif));
    h.Add(uint32_t(Number));
    return h.H;
}

TGrfCacheObjectRec& TGrfCache::At(int Position)
{
    return FObjects[size_t(PlaceOf(FHead + Position, FObjects.size()))];
}

const TGrfCacheObjectRec& TGrfCache::At(int Position) const
{
    return FObjects[size_t(PlaceOf(FHead + Position, FObjects.size()))];
}

// Looks through the entries sharing Hash and compares the whole key, since different keys can fall
// on one hash. Hash must be KeyHash of the same five values. The position found holds only until
// the list next changes.
int TGrfCache::Find(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif, int32_t Number,
                    size_t Hash) const
{
    const auto [from, to] = FIndex.equal_range(Hash);
    for (auto it = from; it != to; ++it) {
        // Turns the sequence number into a list position: with FHead = -3, number -1 stands at
        // position 2.
        const int position = int(it->second - FHead);
        const TGrfCacheObjectRec& r = At(position);
        if (r.Kind == Kind && r.Specif == Specif && r.Number == Number && SameName(r.TableName, Table) &&
            SameName(r.DatabaseName, Database))
            return position;
    }
    return -1;
}

// Removes the one index entry with this hash and number. Erasing by the hash alone would also take
// other definitions that share it, and Find would no longer see them though they are in the list.
void TGrfCache::ForgetIndex(size_t Hash, int64_t Seq)
{
    const auto [from, to] = FIndex.equal_range(Hash);
    for (auto it = from; it != to; ++it)
        if (it->second == Seq) {
            FIndex.erase(it);
            return;
        }
}

// Rebuilds ring and index from scratch, numbering from 0 again. Entries come by value because
// PurgeObjects builds them out of FObjects, which is overwritten here. When there are more than
// FMaxObjects, those at the end of the list are dropped.
void TGrfCache::Refill(std::vector<TGrfCacheObjectRec> Entries)
{
    FIndex.clear();
    FObjects.assign(size_t(FMaxObjects), TGrfCacheObjectRec());
    FHead = 0;
    FCount = int(std::min<size_t>(Entries.size(), size_t(FMaxObjects)));
    for (int i = 0; i < FCount; ++i) {
        FIndex.emplace(Entries[size_t(i)].Hash, int64_t(i));
        At(i) = std::move(Entries[size_t(i)]);
    }
}

std::vector<TGrfCacheObjectRec> TGrfCache::Objects() const
{
    std::vector<TGrfCacheObjectRec> out;
    out.reserve(size_t(FCount));
    for (int i = 0; i < FCount; ++i)
        out.push_back(At(i));
    return out;
}

// Puts an entry at the front by lowering FHead, without moving the others. With a capacity of 0
// nothing is stored, and each request for a table's definition is read from the file. The key must
// not be in the list yet; CreateDefinition comes here after Find gave -1.
void TGrfCache::InsertFront(TGrfCacheObjectRec Entry)
{
    if (FMaxObjects <= 0)
        return;
    if (FCount == FMaxObjects) {
        // The place freed here is the one the new front takes: with 500 places, FHead = 0 and a
        // full list, the last entry has number 499 and place 499, and the new FHead of -1 falls on
        // place 499 too. Its index entry goes first, while its hash is still there.
        TGrfCacheObjectRec& last = At(FCount - 1);
        ForgetIndex(last.Hash, FHead + FCount - 1);
        last = TGrfCacheObjectRec();
        --FCount;
    }
    --FHead;
    FIndex.emplace(Entry.Hash, FHead);
    At(0) = std::move(Entry);
    ++FCount;
}

// Moves a hit one place forward, so an entry asked for often climbs gradually and moves away from
// the end where InsertFront drops. Position must be at least 1. ReadTime travels along unchanged:
// a hit does not make a definition younger, and it is read again once its time is up.
void TGrfCache::SwapWithPrevious(int Position)
{
    TGrfCacheObjectRec& a = At(Position);
    TGrfCacheObjectRec& b = At(Position - 1);
    const int64_t seqA = FHead + Position, seqB = seqA - 1;
    // The two index entries trade their sequence numbers in place: a hit
    // allocates nothing.
    auto entryOf = [this](size_t Hash, int64_t Seq) {
        const auto [from, to] = FIndex.equal_range(Hash);
        for (auto it = from; it != to; ++it)
            if (it->second == Seq)
                return it;
        return FIndex.end();
    };
    // Both index entries are looked up before either is changed. If the two records share a hash,
    // changing the first number beforehand would make the second search find the wrong entry.
    const auto ia = entryOf(a.Hash, seqA), ib = entryOf(b.Hash, seqB);
    if (ia != FIndex.end())
        ia->second = seqB;
    if (ib != FIndex.end())
        ib->second = seqA;
    std::swap(a, b);
}

// Times count in days, so the difference is multiplied by 86400. An age equal to Seconds is
// already over: with 300, an entry read exactly five minutes ago goes, and with 0 each entry is
// over age at the next purge.
bool TGrfCache::AgeOver(TDateTime Since, int Seconds, TDateTime NowTime) const
{
    return (NowTime - Since) * SecondsPerDay >= Seconds;
}

void TGrfCache::PurgeObjects()
{
    const TDateTime now = Now();
    auto expired = [&](int i) { return AgeOver(At(i).ReadTime, FActualTime, now); };
    int first = 0;
    // Looks for the first expired entry, so that a purge with nothing to drop leaves the ring
    // alone. The rest must still be tested one by one below, because hits reorder the list and it
    // is not sorted by age.
    while (first < FCount && !expired(first))
        ++first;
    if (first == FCount)
        return;
    std::vector<TGrfCacheObjectRec> kept;
    kept.reserve(size_t(FCount));
    for (int i = 0; i < FCount; ++i)
        if (i < first || !expired(i))
            kept.push_back(std::move(At(i)));
    Refill(std::move(kept));
}

void TGrfCache::SetMaxObjects(int Value)
{
    // The new limit may be set before the entries are copied, because At still goes by the old
    // size of FObjects. Refill then resizes the ring; going from 500 to 100 keeps the first 100
    // entries.
    FMaxObjects = std::max(0, Value);
    std::vector<TGrfCacheObjectRec> entries = Objects();
    Refill(std::move(entries));
}

// ---------------------------------------------------------------- the files

void TGrfCache::CloseFile(size_t Index)
{
    if (FFiles[Index].F)
        FFiles[Index].F->Close();
    // The last file fills the gap, so the order of FFiles changes and an index kept from before
    // may mean another file. The test avoids moving the last record onto itself.
    if (Index + 1 != FFiles.size())
        FFiles[Index] = std::move(FFiles.back());
    FFiles.pop_back();
}

// Remembered failures take part like open files: they fill places under the limit and are dropped
// by the same LastUse. On equal times the one with the lower index goes.
void TGrfCache::EvictFile()
{
    if (FFiles.empty())
        return;
    size_t oldest = 0;
    for (size_t i = 1; i < FFiles.size(); ++i)
        if (FFiles[i].LastUse < FFiles[oldest].LastUse)
            oldest = i;
    CloseFile(oldest);
}

void TGrfCache::ReleaseFiles()
{
    const TDateTime now = Now();
    // Runs from the end because CloseFile moves the last record into the gap: that record has been
    // checked already, while a forward run would skip it. With the default 5 s and a tick every 10
    // s, a file closes some 5 to 15 s after its last use.
    for (size_t i = FFiles.size(); i-- > 0;)
        if ((now - FFiles[i].LastUse) * SecondsPerDay > FReleaseFileTime)
            CloseFile(i);
}

void TGrfCache::SetMaxOpenFiles(int Value)
{
    // At least one file must be allowed. With 0, the loop in GetFile that makes room would never
    // end, since an empty list still satisfies 0 >= 0.
    FMaxOpenFiles = std::max(1, Value);
    while (int(FFiles.size()) > FMaxOpenFiles)
        EvictFile();
}

// Gives the file held for this database and table, or opens it and remembers the outcome. On a
// null result Error says why, also when the failure is an old one. Such an answer counts as a hit
// and renews LastUse, so a failure asked for again and again stays remembered.
IGrfFilePtr TGrfCache::GetFile(TLayerType LayerType, const TIdaFullName& FullName, TIdaError& Error)
{
    // A request keeps the files from being released under it; a cache that
    // is not active gets no timer from a request.
    const bool running = FTimer.Enabled();
    FTimer.SetEnabled(false);
    IGrfFilePtr file;
    bool found = false;
    for (TGrfCacheFileRec& f : FFiles)
        if (AnsiSameText(f.TableName, FullName.TableName) && AnsiSameText(f.DatabaseName, FullName.DatabaseName)) {
            ++FFileHits;
            f.LastUse = Now();
            Error = f.Error;
            file = f.F;
            found = true;
            break;
        }
    if (!found) {
        TIdaError error;
        file = TGrfFile::PublicOpen(LayerType, FullName.DatabaseName, FullName.TableName, FullName.Password, error);
        // Room is made before the record is added, hence >= here and > in SetMaxOpenFiles: with a
        // limit of 20 and 20 held, one goes and the new one makes 20 again.
        while (int(FFiles.size()) >= FMaxOpenFiles)
            EvictFile();
        TGrfCacheFileRec rec;
        rec.F = file;
        rec.LastUse = Now();
        rec.Error = error;
        rec.DatabaseName = FullName.DatabaseName;
        rec.TableName = FullName.TableName;
        FFiles.push_back(std::move(rec));
        ++FFileMiss;
        Error = error;
    }
    FTimer.SetEnabled(running);
    return file;
}

INVObjectPtr TGrfCache::ReadDefinition(TLayerType LayerType, const TIdaFullName& FullName, uint8_t Kind,
                                       int32_t Specif, int32_t Number)
{
    const TGrfIdt idt = TGrfIdt::Make(Kind, 0, Specif, Number);
    TIdaError error;
    const IGrfFilePtr file = GetFile(LayerType, FullName, error);
    if (!file) {
        FLastReadReason = FullName.TableName + QStringLiteral(": ") + GrfIdtToStr(idt) +
                          QStringLiteral(" nejde otevřít ") + IdaErrorToStr(error);
        return nullptr;
    }
    QString reason;
    // The result is null both when the file gives no object and when the object is not an
    // INVObject; the reason is kept for LastReadReason either way, and cleared on success.
    const INVObjectPtr nvo = std::dynamic_pointer_cast<INVObject>(file->ObjectRead(idt, reason));
    FLastReadReason = nvo ? QString() : FullName.TableName + QStringLiteral(": ") + reason;
    return nvo;
}

// ---------------------------------------------------------------- requests

INVObjectPtr TGrfCache::CreateDefinition(TLayerType LayerType, const QString& Database, const QString& Table,
                                         const QString& Password, uint8_t Kind, int32_t Specif, int32_t Number,
                                         bool CanCreate)
{
    return CreateDefinition(LayerType, MakeIdaFullName(Database, Table, Password), Kind, Specif, Number, CanCreate);
}

INVObjectPtr TGrfCache::CreateDefinition(TLayerType LayerType, const TIdaFullName& FullName, uint8_t Kind,
                                         int32_t Specif, int32_t Number, bool CanCreate)
{
    try {
        // The preview stands in for any definition of its kind and number, whatever the table and
        // specif code. It is handed out ahead of the list and does not count as a hit or a miss.
        if (FPreviewDef && FPreviewDef->GetKind() == Kind && FPreviewDef->GetNumber() == Number)
            return FPreviewDef;
        INVObjectPtr result;
        if (!FullName.DatabaseName.isEmpty() && !FullName.TableName.isEmpty()) {
            const size_t hash = KeyHash(FullName.DatabaseName, FullName.TableName, Kind, Specif, Number);
            const int position = Find(FullName.DatabaseName, FullName.TableName, Kind, Specif, Number, hash);
            if (position >= 0) {
                ++FCacheHits;
                // The result is taken before the swap; afterwards this position holds the
                // neighbour. Callers share the object with the cache.
                result = At(position).Nvo;
                if (position > 0)
                    SwapWithPrevious(position);
            } else {
                ++FCacheMiss;
                // A null result is stored as well, so a definition the file lacks is not looked
                // for again until its entry ages out or DeleteDefinition drops it. If the read
                // throws, nothing is stored and the next request tries again.
                result = ReadDefinition(LayerType, FullName, Kind, Specif, Number);
                TGrfCacheObjectRec rec;
                rec.DatabaseName = FullName.DatabaseName;
                rec.TableName = FullName.TableName;
                rec.Kind = Kind;
                rec.Specif = Specif;
                rec.Number = Number;
                rec.Nvo = result;
                rec.ReadTime = Now();
                rec.Hash = hash;
                InsertFront(std::move(rec));
            }
        }
        if (!result && CanCreate) {
            // The new object is not put in the list, whose entry stays null: until that goes, each
            // call with CanCreate makes another object, and a call without it gets null.
            result = std::dynamic_pointer_cast<INVObject>(CreateMapObjectByKind(Kind));
            if (result) {
                result->SetLayerType(LayerType);
                result->SetNumber(Number);
                result->SetTable(FullName);
            }
        }
        return result;
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("Cache - unknown error (%s)"), {QString::fromUtf8(e.what())});
        return nullptr;
    }
}

void TGrfCache::DeleteDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                                 int32_t Number)
{
    const int position = Find(Database, Table, Kind, Specif, Number, KeyHash(Database, Table, Kind, Specif, Number));
    // Time 0 makes the entry over age, and the PurgeObjects below drops it together with whatever
    // else has expired. The purge runs even when the definition was not held.
    if (position >= 0)
        At(position).ReadTime = 0;
    // A table that did not open before has just been written: the next
    // read opens it again instead of handing out the old failure.
    std::erase_if(FFiles, [&](const TGrfCacheFileRec& f) {
        return !f.F && AnsiSameText(f.TableName, Table) && AnsiSameText(f.DatabaseName, Database);
    });
    PurgeObjects();
}

QString TGrfCache::UpdateMessage(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                                 int32_t Number)
{
    return ListToCommaText({QStringLiteral("DatabaseName=") + Database, QStringLiteral("TableName=") + Table,
                            QStringLiteral("Kind=") + QString::number(Kind),
                            QStringLiteral("Specif=") + QString::number(Specif),
                            QStringLiteral("Number=") + QString::number(Number)});
}

// Forgets the local copy first, which happens even without a map or a server connection, and then
// tells the others. They answer in ReceiveMessage with DeleteDefinition, which posts nothing, so a
// change does not go round in circles.
void TGrfCache::UpdateDefinition(const QString& Database, const QString& Table, uint8_t Kind, int32_t Specif,
                                 int32_t Number)
{
    DeleteDefinition(Database, Table, Kind, Specif, Number);
    if (Map)
        if (const IAscPtr asc = Map->GetAsc())
            asc->PostMessage(0, mtUpdateCache, UpdateMessage(Database, Table, Kind, Specif, Number));
}

// Reads back the items written by UpdateMessage; their names must agree in both. A missing,
// malformed or out-of-range number becomes 0, so Kind=300 is taken as 0 and not cut to 44. Without
// the names no entry can match, since CreateDefinition does not store definitions with an empty
// name.
void TGrfCache::ReceiveMessage(uint32_t, const QString& Msg)
{
    const QStringList items = CommaTextToList(Msg);
    const int64_t kind = NumberOf(items, QStringLiteral("Kind"));
    auto int32 = [](int64_t v) {
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max() ? int32_t(v) : 0;
    };
    DeleteDefinition(ValueOf(items, QStringLiteral("DatabaseName")), ValueOf(items, QStringLiteral("TableName")),
                     kind >= 0 && kind <= 255 ? uint8_t(kind) : 0, int32(NumberOf(items, QStringLiteral("Specif"))),
                     int32(NumberOf(items, QStringLiteral("Number"))));
}

// ---------------------------------------------------------------- life

void TGrfCache::OnTimer()
{
    PurgeObjects();
    ReleaseFiles();
}

void TGrfCache::Activate()
{
    FMaxOpenFiles = DefaultMaxOpenFiles;
    FActualTime = DefaultActualTime;
    FReleaseFileTime = DefaultReleaseFileTime;
    SetMaxObjects(DefaultMaxObjects);
    FTimer.SetEnabled(true);
    if (Map)
        if (const IAscPtr asc = Map->GetAsc()) {
            // The receiver holds the cache weakly: a message that comes after
            // the cache went reaches nothing.
            const std::weak_ptr<TGrfCache> self = weak_from_this();
            asc->SetReceiveMessage(mtUpdateCache, [self](uint32_t Sender, const QString& Msg) {
                if (const auto cache = self.lock())
                    cache->ReceiveMessage(Sender, Msg);
            });
        }
}

// Closes the files and stops the tick and the messages, but the definitions stay in the list and
// no longer age out by themselves. Files are closed from the end, so none has to be moved.
void TGrfCache::Deactivate()
{
    FTimer.SetEnabled(false);
    while (!FFiles.empty())
        CloseFile(FFiles.size() - 1);
    if (Map)
        if (const IAscPtr asc = Map->GetAsc())
            asc->SetReceiveMessage(mtUpdateCache, nullptr);
}

void TGrfCache::RegisterRights(const IRightsRegPtr&)
{
    // The cache has no rights of its own.
}

// The preview definition is left in place; it goes only through SetPreviewDef.
void TGrfCache::EmptyCache()
{
    Refill({});
    FCacheHits = 0;
    FCacheMiss = 0;
}

void TGrfCache::EmptyFiles()
{
    while (!FFiles.empty())
        CloseFile(FFiles.size() - 1);
    FFileHits = 0;
    FFileMiss = 0;
}

void TGrfCache::Clear()
{
    EmptyFiles();
    EmptyCache();
}

// ---------------------------------------------------------------- configuration

void TGrfCache::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The two counts go through their setters, which bound them and shrink what is held at once.
    // The two times are just stored and take effect at the next tick. The item names are shared
    // with SaveConfiguration and ConfigurationActivated and must change in all three.
    SetMaxObjects(Cfg->ReadInteger(Section, QStringLiteral("MaxObjects"), DefaultMaxObjects));
    SetMaxOpenFiles(Cfg->ReadInteger(Section, QStringLiteral("MaxOpenFiles"), DefaultMaxOpenFiles));
    FActualTime = Cfg->ReadInteger(Section, QStringLiteral("ActualTime"), DefaultActualTime);
    FReleaseFileTime = Cfg->ReadInteger(Section, QStringLiteral("ReleaseFileTime"), DefaultReleaseFileTime);
}

void TGrfCache::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    Cfg->WriteInteger(Section, QStringLiteral("MaxObjects"), FMaxObjects);
    Cfg->WriteInteger(Section, QStringLiteral("MaxOpenFiles"), FMaxOpenFiles);
    Cfg->WriteInteger(Section, QStringLiteral("ActualTime"), FActualTime);
    Cfg->WriteInteger(Section, QStringLiteral("ReleaseFileTime"), FReleaseFileTime);
}

void TGrfCache::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                      const QString& Description)
{
    if (!Reg)
        return;
    Reg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&TGrfCache::ConfigurationActivated),
                       QStringLiteral("Vyrovnávací paměť"));
}

void TGrfCache::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    UniFrame.Numeric(0, 0, QStringLiteral("MaxObjects"), QStringLiteral("Max. počet objektů v paměti"),
                     QStringLiteral("Maximální počet objektů ve vyrovnávací paměti"), 0, 10000, 100, 80, QString(),
                     DefaultMaxObjects);
    UniFrame.Numeric(1, 0, QStringLiteral("MaxOpenFiles"), QStringLiteral("Max. počet otevřených souborů"),
                     QStringLiteral("Maximální počet otevřených souborů"), 1, 100, 1, 80, QString(),
                     DefaultMaxOpenFiles);
    UniFrame.Numeric(2, 0, QStringLiteral("ActualTime"), QStringLiteral("Doba zestárnutí objektu"),
                     QStringLiteral("Doba, po které se objekt z vyrovnávací paměti vymaže"), 0, 10000, 1, 80,
                     QStringLiteral("s"), DefaultActualTime);
    UniFrame.Numeric(3, 0, QStringLiteral("ReleaseFileTime"), QStringLiteral("Doba uvolnění souboru"),
                     QStringLiteral("Doba, po které se otevřený soubor uzavře"), 0, 1000, 1, 80, QStringLiteral("s"),
                     DefaultReleaseFileTime);
}
