// The attribute dropper: its mode picks the style and display attributes of
// one object up (DropperDrop keeps them in the user's configuration as the
// creation attributes of its kind, so a pick-up survives the mode and the
// login) and gives them to other objects (DropperFill). An object that
// another user has locked is left untouched; the application's record
// (DbAdmin) and the write of the object run in one transaction of the
// file's database. Messages are mark-up: names and the application's texts
// are escaped. Main thread only.
#include "kernel/layers/grf/LayerGrfPending.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfObject.h"

using namespace grfedit;

namespace {

// Null without a map, a configuration manager or its storage. DropperDrop and DropperFill then end
// quietly, with nothing stored or changed.
IMapCfgStoragePtr UserStorage()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// Draws Obj into the active window in Mode, at once.
void DrawInActiveWindow(const IGrfObjectPtr& Obj, TDrawMode Mode, TLayerRenderQuality Quality)
{
    const IMapWindowPtr window = ActiveWindow();
    if (!window || !Obj)
        return;
    // Erasing goes to a canvas of its own. The drawing function below holds its own shared
    // pointer, so the object lives as long as the function does.
    const TObjectCanvas canvas = Mode == dmErase ? ocErase : ocIdentifiable;
    window->DrawObject([Obj, Mode](IMapCanvas& MC) { Obj->Draw(MC, Mode); }, canvas, Quality, true);
}

} // namespace

void TLayerGRF::Dropper()
{
    if (!ActionPrepared(dbaDropper))
        return;
    TOperatingModeTypes modes;
    for (const TOperatingModeType mode :
         {omZoom, omMoveView, omRotateView, omScaleView, omSkewView, omMeasureDistance, omIdent, omEquidistantLine,
          omFollowContour, omGeodetic, omGrfTran, omGrfAlign, omVideo})
        modes.Include(mode);
    // The dropper starts only if the listed modes could be ended; if ModesDeactivate refuses,
    // omDropper is not activated.
    const IMapOMDPtr omd = Omd();
    if (omd && omd->ModesDeactivate(modes))
        omd->ModeActivate(omDropper, dbaDropper);
}

namespace {

// The object Info names, read from its file of the active database; null
// with the failure shown.
IGrfObjectPtr ReadDropperObject(TLayerGRF& Layer, ILayerGrfFiles* Files, const TSnapInfo& Info, IGrfFilePtr& File)
{
    // The table comes from Info and may differ from the active one, but the database is always the
    // active one. File is handed back open even when the object cannot be read; DropperFill later
    // writes through it.
    const QString database = Layer.ActiveDatabaseName();
    const QString password = Files ? Files->FilePassword(Info.TableName) : QString();
    TIdaError error;
    File = TGrfFile::Open(database, Info.TableName, password, false, error);
    if (!File) {
        MessageOpenTableError(database, Info.TableName, error);
        return nullptr;
    }
    QString msg;
    IGrfObjectPtr obj = File->ObjectReadGrf(Info.Idt, msg);
    if (!obj)
        ShowError(Html(msg));
    return obj;
}

} // namespace

void TLayerGRF::DropperDrop(const TSnapInfo& Info)
{
    IGrfFilePtr file;
    IGrfObjectPtr obj = ReadDropperObject(*this, Files(), Info, file);
    if (!obj)
        return;
    // Objects of other layers give their attributes without the application being asked. The
    // "Drop" mark has to be set before DbAdmin, since DropperFill uses the same action and only
    // this value tells the two apart.
    if (Info.Layer == ltGrf) {
        obj->SetAppData(QStringLiteral("Dropper"), QStringLiteral("Drop"));
        QString msg;
        if (!FAppInterface->DbAdmin(dbaDropper, obj, msg)) {
            ShowWarning(Html(msg));
            return;
        }
    }
    const IMapCfgStoragePtr storage = UserStorage();
    if (!storage)
        return;
    // Attributes are stored per kind, and LastKind points to the latest section. Picking up kind 3
    // fills the section of kind 3 and stores 3, which DropperFill then reads whatever the kind of
    // its target.
    obj->SaveAttributes(*storage, CreationAttribsKindSection(Info.Idt.Kind));
    storage->WriteInteger(CreationAttribsSection, QStringLiteral("LastKind"), Info.Idt.Kind);
}

void TLayerGRF::DropperFill(const TSnapInfo& Info)
{
    if (Info.Layer != ltGrf)
        return;
    const IMapCfgStoragePtr storage = UserStorage();
    if (!storage)
        return;
    const int lastKind = storage->ReadInteger(CreationAttribsSection, QStringLiteral("LastKind"), 0);
    // The default 0 means that nothing was picked up yet. The upper bound protects the narrowing
    // to uint8_t below, where 260 would turn into 4 and choose a wrong section and name.
    if (lastKind <= 0 || lastKind > 255)
        return;
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    // Table names are compared without regard to case. A different file is taken only with the
    // automatic change turned on and the user's consent; the new active file stays set even if the
    // transfer stops later.
    if (Info.TableName.compare(ActiveTableName(), Qt::CaseInsensitive) != 0) {
        if (!cfg || !cfg->GetAutoActiveFileChange())
            return;
        if (!ShowOptionalQuestion(QStringLiteral("Automatická změna aktivního souboru"),
                                  QStringLiteral("Nalezen objekt ze souboru ") + Html(Info.TableName) +
                                      QStringLiteral(".<br>Změnit aktivní soubor?"),
                                  false))
            return;
        cfg->SetActiveFileIndex(cfg->GetFileIndex(Info.TableName));
    }
    IGrfFilePtr file;
    IGrfObjectPtr obj = ReadDropperObject(*this, Files(), Info, file);
    if (!obj)
        return;
    // Copied before the attributes are loaded, because erasing needs the object's old look.
    const IGrfObjectPtr old = std::dynamic_pointer_cast<IGrfObject>(obj->Duplicate());
    QString msg;
    if (!ObjectUnlocked(file->GetDatabaseName(), Info.TableName, Info.Idt, [&] { return ObjectName(obj); },
                        IgnoreOwnLock(), msg)) {
        ShowWarning(msg);
        return;
    }
    // Only these two families are loaded, though the stored section comes from SaveAttributes,
    // which is not limited to them.
    TGrfAttrFamilies families;
    families.Include(afStyle);
    families.Include(afDisplay);
    const QString kindName = GrfKindNames[uint8_t(lastKind)];
    obj->LoadAttributes(*storage, CreationAttribsKindSection(uint8_t(lastKind)), families);
    const int32_t theme = cfg ? cfg->GetActiveStyleTheme() : 0;
    // Asks only when a style really crosses kinds: a style from kind 3 on an object of kind 5
    // does, equal kinds or an empty style do not. Declining leaves the stored object alone, as
    // only the copy in memory was changed.
    if (obj->GetIdt().Kind != lastKind && !obj->GetStyle(theme).isEmpty() &&
        !MessageQuestionFmt(QStringLiteral("%s"),
                            {QString(QStringLiteral("Přesouvané atributy obsahují styl jiného druhu objektu (") +
                                     kindName +
                                     QStringLiteral("). <br>Objekt se nemusí kreslit správně. Pokračovat?"))}))
        return;
    // Comes before the operation and the transaction, so a refusal leaves nothing to undo.
    if (!FAppInterface->AcceptChanges(dbaDropper, *obj, msg)) {
        ShowError(Html(msg));
        return;
    }
    bool written = false;
    {
        // The block closes the transaction first and the operation second, both before the result
        // is reported or drawn.
        TEditOperation operation(*this, dbaDropper, QStringLiteral("přenos grafických atributů"));
        TWriteTransaction transaction(WorkDatabase());
        obj->SetAppData(QStringLiteral("Dropper"), QStringLiteral("Fill"));
        if (!FAppInterface->DbAdmin(dbaDropper, obj, msg)) {
            ShowError(Html(msg));
            return;
        }
        // Commit is tried only after a successful write. If the transaction did not start, the
        // write alone decides.
        written = file->ObjectWrite(obj, true) && (!transaction.Started() || transaction.Commit());
    }
    if (!written) {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        const std::shared_ptr<ILayerComm> layer = layers ? layers->GetLayer(Info.Layer) : nullptr;
        ShowError(QStringLiteral("Chyba při zápisu objektu ") +
                  Html(layer ? layer->ObjectName(Info.TableName, Info.Idt) : ObjectName(Info.TableName, Info.Idt)));
        return;
    }
    const ILayerConfigPtr layerCfg = Cfg();
    const TLayerRenderQuality quality = layerCfg ? layerCfg->GetRenderQuality() : lrqCommon;
    // Drawn only after the commit, so a failed transfer leaves the picture as it was. The old look
    // is erased first, or it would wipe parts of the new one.
    DrawInActiveWindow(old, dmErase, quality);
    DrawInActiveWindow(obj, dmNormal, quality);
}
