// The work stack of the graphic-file layer: which file and which objects are
// in hand. The base entry "select" follows the selection set of the active
// file: it is refilled before each read when the active file changed, the set
// was changed since (its stamp advanced) or a refill was asked for. A named
// entry describes one object of a table that a running operation works on;
// one begun with neither a table nor an object follows the active file, so
// that a mode with nothing in hand yet (the identification) never hides the
// file the user made active. Every read, the table's name included, sees
// the entry refreshed.
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/ida/IdaIntf.h"

namespace {

// Keeps a stack of work entries of which only the last is in hand; the others wait until it is
// deactivated. Methods that read the entry first call WorkSelectUpdate, which refills a selection
// entry from the selection set, moves a following entry to the active file, and leaves other named
// entries alone. WorkActivate and WorkDeactivate must therefore come in pairs, innermost first,
// with the same name. WorkObjects passes the objects in hand to a procedure, and the level and
// palette definitions are fetched from the cache for the entry's table.
bool IsZero(const TGrfIdt& Idt)
{
    return Idt == TGrfIdt();
}

void RefreshControls()
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

} // namespace

// The pointer leads into FWork's own storage, so it must not be kept across an activation or
// deactivation.
TWorkRec* TLayerGRF::Top()
{
    return FWork.isEmpty() ? nullptr : &FWork.last();
}

void TLayerGRF::FillDefinitions(TWorkRec& Rec)
{
    // Dropped before the checks, so that an entry left without a table does not keep the
    // definitions of its previous one.
    Rec.LevelObj.reset();
    Rec.PaletteObj.reset();
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (!cache || Rec.TableName.isEmpty())
        return;
    const QString database = GrfDatabaseName();
    Rec.LevelObj = std::dynamic_pointer_cast<IObjLevels>(
        cache->CreateDefinition(ltGrf, database, Rec.TableName, Rec.Password, 128, 0, 0, false));
    Rec.PaletteObj = std::dynamic_pointer_cast<IObjPalette>(
        cache->CreateDefinition(ltGrf, database, Rec.TableName, Rec.Password, 130, 0, 0, false));
}

QStringList TLayerGRF::WorkNames() const
{
    QStringList names;
    for (const TWorkRec& rec : FWork)
        names << rec.Name;
    return names;
}

// Activating the name already on top overwrites that entry instead of stacking a second one, so it
// still takes a single WorkDeactivate. The same name deeper in the stack does not count: A, B, A
// makes three entries.
void TLayerGRF::WorkActivate(const QString& WorkName, const QString& TableName, const QString& Password,
                             const TGrfIdt& Idt)
{
    if (FWork.isEmpty() || FWork.last().Name != WorkName)
        FWork.append(TWorkRec());
    TWorkRec& rec = FWork.last();
    rec.Name = WorkName;
    rec.TableName = TableName;
    rec.Password = Password;
    rec.FirstIdt = Idt;
    // With a zero stamp, a selection entry is refilled as soon as the set reports a stamp above
    // zero.
    rec.LastUpdated = 0;
    rec.FollowsActive = WorkName != SelectWorkName && TableName.isEmpty() && IsZero(Idt);
    rec.Levels.clear();
    rec.Kinds = TDroKinds();
    rec.Count = 0;
    if (!IsZero(Idt)) {
        rec.Count = 1;
        rec.Levels = {Idt.Level};
        rec.Kinds.Include(Idt.Kind);
    }
    // Does nothing but clear the definitions while the table name is empty; the update that
    // follows then gives a following entry its table, password and definitions.
    FillDefinitions(rec);
    WorkSelectUpdate();
    RefreshControls();
}

// Only the top entry can be ended. With B above A, ending A shows an error and leaves both in
// place.
void TLayerGRF::WorkDeactivate(const QString& WorkName)
{
    if (FWork.isEmpty() || FWork.last().Name != WorkName) {
        MessageError(QStringLiteral("WorkDeactivate: Pokus o deaktivaci neexistující práce ") + WorkName);
        return;
    }
    FWork.removeLast();
    // The uncovered entry was not refreshed while it lay below, so it is brought up to date before
    // the controls read it.
    WorkSelectUpdate();
    RefreshControls();
}

// Empties the top entry and the selection set, whichever kind of entry is on top. The table,
// password and definitions stay, so the file remains in hand with no object.
void TLayerGRF::WorkClear()
{
    if (TWorkRec* top = Top()) {
        top->Count = 0;
        top->FirstIdt = TGrfIdt();
        top->Levels.clear();
        top->Kinds = TDroKinds();
    }
    if (FSelectFile)
        FSelectFile->Clear();
}

// Only sets a flag. The refill happens at the next read, and only a selection entry looks at the
// flag.
void TLayerGRF::WorkUpdate()
{
    if (TWorkRec* top = Top())
        top->ForceUpdate = true;
}

// Runs before nearly every read, so it returns early when nothing changed. It acts on the top
// entry only.
void TLayerGRF::WorkSelectUpdate()
{
    TWorkRec* top = Top();
    if (!top)
        return;
    if (top->Name != SelectWorkName) {
        if (top->FollowsActive)
            FollowActiveFile(*top);
        return;
    }
    // Without an active file or a selection set (one not yet given to the
    // layer) the base entry holds nothing.
    if (!IsActiveFile() || !FSelectFile) {
        // The name must survive the reset, since it alone marks the entry as the selection's; the
        // stamp and the refill flag go back to their defaults.
        const QString name = top->Name;
        *top = TWorkRec();
        top->Name = name;
        return;
    }
    const QString active = ActiveTableName();
    // Table names are compared without regard to case. The set's own table is checked too, because
    // the set may still belong to another file than the active one.
    const bool stale = top->ForceUpdate || top->TableName.compare(active, Qt::CaseInsensitive) != 0 ||
                       top->TableName.compare(FSelectFile->GetGrfTableName(), Qt::CaseInsensitive) != 0 ||
                       FSelectFile->LastUpdated() > top->LastUpdated;
    if (!stale)
        return;
    const ISelectFilePtr select = SelectFile();
    top->ForceUpdate = false;
    top->TableName = select->GetGrfTableName();
    ILayerGrfFiles* files = Files();
    top->Password = files ? files->FilePassword(top->TableName) : QString();
    top->Count = select->Count();
    top->FirstIdt = select->ReadFirstIdt();
    top->Levels = select->GetIncludedLevels();
    top->Kinds = select->GetIncludedKinds();
    // Becomes the mark for the next comparison: with 7 stored, the entry stands until the set
    // reports 8 or more, the table changes or WorkUpdate is called.
    top->LastUpdated = select->LastUpdated();
    FillDefinitions(*top);
}

// Changes only the table, password and definitions; the count and first object stay empty as
// WorkActivate left them. Without an active file the table name becomes empty and the definitions
// are dropped.
void TLayerGRF::FollowActiveFile(TWorkRec& Rec)
{
    const QString active = IsActiveFile() ? ActiveTableName() : QString();
    if (Rec.TableName == active)
        return;
    Rec.TableName = active;
    ILayerGrfFiles* files = Files();
    Rec.Password = files && !active.isEmpty() ? files->FilePassword(active) : QString();
    FillDefinitions(Rec);
}

// For a named entry this is 0 or 1, for the selection entry the number of objects in the set at
// its last refill.
int TLayerGRF::WorkCount()
{
    WorkSelectUpdate();
    return FWork.isEmpty() ? 0 : FWork.last().Count;
}

TGrfIdt TLayerGRF::WorkFirstIdt()
{
    WorkSelectUpdate();
    return FWork.isEmpty() ? TGrfIdt() : FWork.last().FirstIdt;
}

TDroKinds TLayerGRF::WorkKinds()
{
    WorkSelectUpdate();
    return FWork.isEmpty() ? TDroKinds() : FWork.last().Kinds;
}

QList<uint16_t> TLayerGRF::WorkLevels()
{
    WorkSelectUpdate();
    return FWork.isEmpty() ? QList<uint16_t>() : FWork.last().Levels;
}

IObjLevelsPtr TLayerGRF::WorkLevelObj()
{
    WorkSelectUpdate();
    if (FWork.isEmpty())
        return nullptr;
    // Taken from the cache as the file's levels are now: a level added in
    // the levels dialog serves the next command at once.
    FillDefinitions(FWork.last());
    return FWork.last().LevelObj;
}

QList<std::pair<uint16_t, QString>> TLayerGRF::WorkLevelNames()
{
    QList<std::pair<uint16_t, QString>> names;
    if (const IObjLevelsPtr levels = WorkLevelObj())
        for (int i = 0; i < levels->LevelCount(); ++i) {
            // The loop runs over positions in the level list, while the name is looked up by the
            // level's number, which need not equal the position.
            const tGrfLevelRec rec = levels->GetLevelRec(i);
            names.append({rec.Number, levels->GetLevelShortName(rec.Number, QString(), false)});
        }
    return names;
}

IObjPalettePtr TLayerGRF::WorkPaletteObj()
{
    WorkSelectUpdate();
    if (FWork.isEmpty())
        return nullptr;
    // Fetched again for the same reason as in WorkLevelObj; both definitions of the entry are
    // renewed.
    FillDefinitions(FWork.last());
    return FWork.last().PaletteObj;
}

QString TLayerGRF::WorkTableName()
{
    WorkSelectUpdate();
    return FWork.isEmpty() ? QString() : FWork.last().TableName;
}

QString TLayerGRF::WorkPassword()
{
    WorkSelectUpdate();
    return FWork.isEmpty() ? QString() : FWork.last().Password;
}

IGrfFileCfgPtr TLayerGRF::WorkFileCfg()
{
    ILayerGrfFiles* files = Files();
    return files ? files->GetFileCfg(files->GetFileIndex(WorkTableName())) : nullptr;
}

QString TLayerGRF::WorkDatabaseName()
{
    return GrfDatabaseName();
}

TIdaFullName TLayerGRF::WorkTable()
{
    WorkSelectUpdate();
    return TIdaFullName::Make(WorkDatabaseName(), WorkTableName(), WorkPassword());
}

bool TLayerGRF::IsWorkFile()
{
    WorkSelectUpdate();
    return !FWork.isEmpty() && !FWork.last().TableName.isEmpty();
}

bool TLayerGRF::WorkFileIsActive()
{
    WorkSelectUpdate();
    return IsActiveFile() && !FWork.isEmpty() && FWork.last().TableName == ActiveTableName();
}

bool TLayerGRF::WorkAnyDocumelnt()
{
    WorkSelectUpdate();
    const TWorkRec* top = Top();
    if (!top || top->Count == 0 || IsZero(top->FirstIdt))
        return false;
    // Two or more objects answer True without a look at the document table, so for them True does
    // not prove that a document exists. Only a single object has its documents counted.
    if (top->Count >= 2)
        return true;
    const IDocumentLinkFilePtr docs = TDocumentLinkFile::Attach(QStringLiteral("applic"), WorkDatabaseName(),
                                                                top->TableName + QStringLiteral("_Doc"), top->Password);
    return docs && docs->CountDocs(top->FirstIdt, AllDocumentTypes, QStringLiteral("*")) > 0;
}

// Null when the map, its manager or the session is missing, so the caller has to check the result.
IidaDatabasePtr TLayerGRF::WorkDatabase()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(ida->GetDefaultSession()) : nullptr;
    return session ? session->DatabaseOpen(WorkDatabaseName()) : nullptr;
}

// A named entry gives Proc its one object, and the selection entry gives it the selected ones.
// AllIfNothing matters only for the selection entry: with nothing selected, True reads the whole
// file and False, as Reduce passes, reads nothing.
TReadResult TLayerGRF::WorkObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfReadProc& Proc,
                                   bool AllIfNothing)
{
    WorkSelectUpdate();
    const TWorkRec* top = Top();
    if (!top)
        return lrOK;
    if (top->Name != SelectWorkName) {
        if (IsZero(top->FirstIdt))
            return lrOK;
        const TGrfIdt idt = top->FirstIdt;
        const IGrfFilePtr file = WorkFile(true);
        if (!file)
            return lrError;
        QString logText;
        // A failed read is shown to the user and the result is still lrOK, so lrOK does not tell
        // the caller that Proc ran.
        if (const IGrfObjectPtr obj = file->ObjectReadGrf(idt, logText))
            Proc(obj);
        else
            MessageError(logText);
        return lrOK;
    }
    if (top->Count > 0 && FSelectFile) {
        // Read from a duplicate because Proc may change FSelectFile during the run, as Reduce does
        // when it takes a deleted object out of the selection.
        const ISelectFilePtr copy = FSelectFile->Duplicate();
        return copy->ReadObjects(Progress, ProgressCaption, QString(), Proc);
    }
    if (!AllIfNothing)
        return lrOK;
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return lrError;
    return file->ReadObjects(Progress, ProgressCaption, Proc);
}

// Counts the objects in hand that lie outside BoundRect. A single object gives 0 or 1, and one
// that cannot be read gives 0 without a message.
int TLayerGRF::WorkOutOfBounds(const TMapRectF& BoundRect)
{
    WorkSelectUpdate();
    const TWorkRec* top = Top();
    if (!top)
        return 0;
    if (top->Name == SelectWorkName)
        return FSelectFile ? FSelectFile->OutOfBounds(BoundRect) : 0;
    if (IsZero(top->FirstIdt))
        return 0;
    const TGrfIdt idt = top->FirstIdt;
    const IGrfFilePtr file = WorkFile(true);
    const IGrfObjectPtr obj = file ? file->ObjectReadGrf(idt) : nullptr;
    if (!obj)
        return 0;
    // The object's rectangle is taken at the angle of BoundRect so that both are compared in the
    // same rotation. An object partly inside gives 0; only one with no intersection gives 1.
    return RectIntersect(obj->Rect(BoundRect.Angle), BoundRect) ? 0 : 1;
}
