/*
 * Numbers new identifiers, keeps a sorted cache from old identifiers to new numbers, and merges
 * levels and database links into a destination file. With TNewIdtNumbers, Next proposes a number,
 * Written records the one used, and Forget drops the record. IdtCacheFind relies on the order
 * IdtCacheAdd keeps. Both merges read the stored table or begin a new one, change it and write it
 * back whole.
 */
#include "kernel/exchange/import/ImportTypes.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfRoutines.h"

#include <limits>
#include <utility>

TCollisionSolution CollisionOfPreset(TTriStateCollision Preset)
{
    // gcsRequest, like a value outside the enumeration, ends as csNone, so no standing answer is
    // set.
    switch (Preset) {
    case gcsOverwriteAll:
        return csOverwriteAll;
    case gcsSkipAll:
        return csSkipAll;
    case gcsInsertAll:
        return csInsertAll;
    case gcsRequest:
        break;
    }
    return csNone;
}

namespace {

quint64 NumberSeriesKey(const TGrfIdt& Idt)
{
    // Number is left out, so all numbers of a series share one key: Kind 2, Level 5, Specif 7 give
    // 0x0002000500000007. The cast to quint32 keeps a negative Specif from spreading its sign bits
    // over Level and Kind.
    return quint64(Idt.Kind) << 48 | quint64(Idt.Level) << 32 | quint32(Idt.Specif);
}

} // namespace

const QStringList& NewIdtFreeRightPath()
{
    static const QStringList path{QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("ActiveFile"),
                                  QStringLiteral("Import"), QStringLiteral("AddNewIdt")};
    return path;
}

bool MayNumberFreely()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
    // When the map, its administration or its rights service is absent, the answer is no.
    return rights && rights->HasRight(NewIdtFreeRightPath());
}

TNewIdtMethod PermittedNewIdtMethod(TNewIdtMethod Method)
{
    // The comparison needs nimFree to stay the last enumerator; a method placed after it would
    // fall back to nimUnique. The right is looked up only for nimFree.
    if (Method > nimFree || (Method == nimFree && !MayNumberFreely()))
        return nimUnique;
    return Method;
}

int32_t TNewIdtNumbers::Next(IGrfFile& Dest, const TGrfIdt& Idt, QString& LogText)
{
    if (FMethod != nimFree)
        return NewIdtNumber(Dest, FMethod, Idt, LogText);
    // After Written recorded 41, Next gives 42 without asking the file, and gives 42 again until
    // another Written. At the int32_t maximum the addition would overflow, so the file is asked
    // instead.
    const auto at = FLast.constFind(NumberSeriesKey(Idt));
    if (at != FLast.cend() && at.value() < std::numeric_limits<int32_t>::max())
        return at.value() + 1;
    return NewIdtNumber(Dest, FMethod, Idt, LogText);
}

void TNewIdtNumbers::Written(const TGrfIdt& Idt)
{
    // Idt must carry the number it was written with, since the next proposal counts on from it.
    if (FMethod == nimFree)
        FLast.insert(NumberSeriesKey(Idt), Idt.Number);
}

void TNewIdtNumbers::Forget(const TGrfIdt& Idt)
{
    // The next request for this series asks the destination file again.
    FLast.remove(NumberSeriesKey(Idt));
}

uint32_t IdtCacheFind(const TGrfIdtCache& Cache, const TGrfIdt& Idt, bool& Save)
{
    // The indexes are signed, so an empty cache starts with high at -1 and skips the loop. With
    // five entries the first probe is index 2; if that entry is smaller, the search goes on in 3
    // to 4.
    qsizetype low = 0;
    qsizetype high = Cache.size() - 1;
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        const int c = CompareGrfIdt(Cache[middle].OldIdt, Idt);
        if (c == 0) {
            Save = Cache[middle].Save;
            return Cache[middle].NewNumber;
        }
        if (c < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // A miss leaves Save untouched, so the caller must give it a value beforehand.
    return 0;
}

int IdtCacheAdd(TGrfIdtCache& Cache, const TGrfIdt& Idt)
{
    TGrfIdtCacheRec rec;
    rec.OldIdt = Idt;
    // The number travels as the unsigned destination number, bit for bit.
    rec.NewNumber = static_cast<uint32_t>(Idt.Number);
    Cache.append(rec);
    // Adding 5 to 3, 5, 8 appends it at index 3, swaps it with 8 and returns 2. The index holds
    // only until a later add shifts the entries.
    qsizetype result = Cache.size() - 1;
    // One pass of exchanges from the end: the new entry sinks below every
    // strictly greater one and stops behind an equal one.
    // The part before it is sorted, so the first predecessor that is not
    // greater ends the pass.
    for (qsizetype i = Cache.size() - 1; i >= 1; --i) {
        if (CompareGrfIdt(Cache[i - 1].OldIdt, Cache[i].OldIdt) <= 0)
            break;
        std::swap(Cache[i - 1], Cache[i]);
        result = i - 1;
    }
    return int(result);
}

int32_t NewIdtNumber(IGrfFile& Dest, TNewIdtMethod Method, const TGrfIdt& Idt, QString& LogText)
{
    switch (Method) {
    case nimUnique:
        return Dest.UniqueIdtNumber(Idt, LogText);
    case nimRandom:
        return Dest.RandomIdtNumber(Idt, true);
    case nimFree:
        return Dest.FreeIdtNumber(Idt);
    }
    // Reached only by a value outside the enumeration, which PermittedNewIdtMethod turns into
    // nimUnique.
    return 0;
}

bool MergeImportLevels(IGrfFile& Dest, const tGrfLevelRecs& Levels, TLayerType Layer)
{
    auto levels = NewMapObject<TObjLevels>();
    const bool exists = Dest.ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels);
    // The failed read was given this object to fill, so the merge begins with a fresh one instead
    // of whatever was left in it.
    if (!exists)
        levels = NewMapObject<TObjLevels>();
    // Stored 1 A and 2 B merged with 2 C and 3 D give 1 A, 2 C, 3 D: levels not listed stay, and
    // for a repeated number the last name wins.
    for (const tGrfLevelRec& l : Levels) {
        if (levels->GetLevelExists(l.Number))
            levels->SetLevelName(l.Number, l.Name);
        else
            levels->AddLevel(l.Number, l.Name);
    }
    levels->SetLayerType(Layer);
    return exists ? Dest.ObjectReplace(levels, false) : Dest.ObjectInsert(levels, false);
}

bool MergeImportDbLinks(IGrfFile& Dest, const tLinkTable& Rows, const QString& Password, TLayerType Layer)
{
    auto links = NewMapObject<TObjLinkDbTable>();
    const bool exists = Dest.ObjectRead(TGrfIdt::Make(TObjLinkDbTable::Kind, 0, 0, 0), links);
    if (!exists)
        links = NewMapObject<TObjLinkDbTable>();
    // Links are matched by name alone. A repeated name updates the link added before it, and each
    // row takes the one Password of the call.
    for (const TLinkRow& row : Rows) {
        if (links->LinkExists(row.Name))
            links->LinkUpdate(row.Name, QString(), row.Table.TableName, Password);
        else
            links->LinkAdd(row.Name, QString(), row.Table.TableName, Password);
    }
    links->SetLayerType(Layer);
    // The earlier read decides between replacing and inserting, and the table is written even when
    // Rows is empty.
    return exists ? Dest.ObjectReplace(links, false) : Dest.ObjectInsert(links, false);
}
