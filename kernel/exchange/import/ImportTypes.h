#pragma once
// The records that the imports into a graphic file share: the identifier
// cache of the definitions already carried over, the level assignments, and
// the cache entries of the definition and level database files an import has
// opened. Plain data and pure routines; any thread, one owner at a time.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/forms/cfg/Progress.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class IGrfFile;
class IDbFile;

// How an imported object or definition gets a new number: the file's
// unique identifier number (which a synchronised file checks with the
// server), a random negative number not used in the file, or the next free
// number in order.
enum TNewIdtMethod : uint8_t { nimUnique, nimRandom, nimFree };

// The right that lets a user number imported objects freely (nimFree):
// "Tools", "Grf", "ActiveFile", "Import", "AddNewIdt".
const QStringList& NewIdtFreeRightPath();
// Whether the logged-in user holds NewIdtFreeRightPath.
bool MayNumberFreely();
// The method an import run uses for Method: nimFree only for a user who may
// number freely, nimUnique in its place otherwise (as the wizards offer the
// choice), whoever set the method.
TNewIdtMethod PermittedNewIdtMethod(TNewIdtMethod Method);

// The answer to every definition collision that a preset gives; csNone for
// gcsRequest, where the user is asked each time.
TCollisionSolution CollisionOfPreset(TTriStateCollision Preset);

// A new number for Idt (its kind, level and specif) in Dest by Method; 0
// when none could be given, with the reason in LogText for nimUnique (the
// other methods leave LogText alone).
int32_t NewIdtNumber(IGrfFile& Dest, TNewIdtMethod Method, const TGrfIdt& Idt, QString& LogText);

// The new numbers of the objects of one import run, as NewIdtNumber gives
// them. The free numbers in order are asked of the destination once per
// kind, level and specif and then counted on from the last one written:
// inside the run's transaction no one else writes the file. Written notes
// a number written; a write under a counted number that found it taken (a
// hook wrote under it) calls Forget, and the destination is asked again.
class TNewIdtNumbers
{
public:
    explicit TNewIdtNumbers(TNewIdtMethod Method) : FMethod(Method) {}
    int32_t Next(IGrfFile& Dest, const TGrfIdt& Idt, QString& LogText);
    void Written(const TGrfIdt& Idt);
    void Forget(const TGrfIdt& Idt);

private:
    TNewIdtMethod FMethod;
    // Per kind, level and specif the free number written last.
    QHash<quint64, int32_t> FLast;
};

// One definition of the source already handled: under which number it
// stands in the destination, and whether the importer marked it (the DGN
// import marks the definitions it overwrote or inserted anew).
struct TGrfIdtCacheRec
{
    TGrfIdt OldIdt;
    uint32_t NewNumber = 0;
    bool Save = false;
};
// Kept sorted ascending by OldIdt (CompareGrfIdt); IdtCacheAdd keeps it so.
using TGrfIdtCache = QList<TGrfIdtCacheRec>;

// The NewNumber of the entry for Idt, with its Save flag copied out; 0 when
// Idt is not in the cache (Save is then left alone). Binary search: the
// cache is asked once per definition reference of every imported object.
uint32_t IdtCacheFind(const TGrfIdtCache& Cache, const TGrfIdt& Idt, bool& Save);
// Inserts an entry for Idt (NewNumber its own number, Save off) at its
// sorted place and answers that index; an equal identifier already there
// stays before the new one. Callers add only after IdtCacheFind answered 0
// and only identifiers with a number other than 0, so that 0 from the search
// always means "not handled yet".
int IdtCacheAdd(TGrfIdtCache& Cache, const TGrfIdt& Idt);

// One level of the source and where its objects go.
struct TGrfLevelLinkRec
{
    uint16_t SrcLevel = 0;
    uint16_t DestLevel = 0;
    // The destination level's name, for creating it when it is missing.
    QString DestName;
};
using TGrfLevelLinks = QList<TGrfLevelLinkRec>;

// A definition file the import opened (by table name) with the definitions
// of it already handled and the collision answer that holds for the rest of
// the run (csNone: ask).
struct TCacheGrfFileRec
{
    QString TableName;
    // Null when the file did not open.
    std::shared_ptr<IGrfFile> GrfFile;
    TGrfIdtCache Idts;
    TCollisionSolution Collision = csNone;
};
using TCacheGrfFileRecs = QList<TCacheGrfFileRec>;

// The application table of a level, opened by the import.
struct TCacheDbFileRec
{
    uint16_t Level = 0;
    std::shared_ptr<IDbFile> DbFile;
};
using TCacheDbFileRecs = QList<TCacheDbFileRec>;

// The level table of Dest with Levels merged in (a level whose number is
// there renamed, another added), written with layer type Layer. False when
// the write fails.
bool MergeImportLevels(IGrfFile& Dest, const tGrfLevelRecs& Levels, TLayerType Layer);
// Dest's link table of external databases with a link per row (its name, no
// database, Password, the row's table) added, or updated when one of that
// name is there, written with layer type Layer. False when the write fails.
bool MergeImportDbLinks(IGrfFile& Dest, const tLinkTable& Rows, const QString& Password, TLayerType Layer);
