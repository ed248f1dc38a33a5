// The creation of a graphic object, a chain of steps across modes:
//   GrfCreation - the edit mode of the kind draws the object -
//   StnConnectCreate - [the street-network connection mode] -
//   AdrConnectCreate - [the address connection mode] - CreationDone -
//   the application's BeforeDatabaseCreation - DatabaseCreation -
//   [the label mode] - CreationLabelDone.
// A cancelled stage ends the chain with a redraw of the selection overlay and
// writes nothing; so does a near search of the street network that meets a
// lap whose stored numbers are no numbers, after showing the error. DatabaseCreation runs the application's record (DbAdmin)
// and the insert into the graphic file in one transaction of the work
// database, so that a failed insert leaves no record without its object.
// The label step holds the object's lock, the action bracket, the archive
// step and the file until the label mode ends, whichever way it ends, or the
// layer is deactivated. Messages are mark-up: names and the application's
// texts are escaped. Main thread only.
#include "kernel/layers/grf/LayerGrfPending.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfObject.h"

#include <QScopeGuard>

namespace grfedit {

// The parent of the per-kind sections. LastKind is written directly here, while each kind's
// attributes lie one level below.
const QString CreationAttribsSection = QStringLiteral("GrfCreationAttribs\\Map");

// Kind is used as an index into GrfKindNames without a check, so the caller must pass a kind that
// the table holds.
QString CreationAttribsKindSection(uint8_t Kind)
{
    return CreationAttribsSection + QLatin1Char('\\') + GrfKindNames[Kind];
}

namespace {

// Null when there is no map or no configuration manager; SaveCreationAttribs then saves nothing.
IMapCfgStoragePtr UserStorage()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

} // namespace

// Called as soon as the edit mode ends with an object, before the connection stages. The
// attributes are therefore remembered even when the user cancels the creation later on.
void SaveCreationAttribs(const IGrfObjectPtr& Obj)
{
    const IMapCfgStoragePtr storage = UserStorage();
    if (!storage || !Obj)
        return;
    const uint8_t kind = Obj->GetIdt().Kind;
    Obj->SaveAttributes(*storage, CreationAttribsKindSection(kind));
    storage->WriteInteger(CreationAttribsSection, QStringLiteral("LastKind"), kind);
}

// Stores the place as decimal texts in the object's application data, where it travels through the
// later stages up to the application's DbAdmin. A default TStreetLapInfo writes the numbers of no
// place, which differs from the empty texts of ClearStreetLocation.
void WriteStreetLocation(IGrfObject& Obj, const TStreetLapInfo& Info)
{
    Obj.SetAppData(QStringLiteral("StreetNumber"), QString::number(Info.StreetNumber));
    Obj.SetAppData(QStringLiteral("Crossing1"), QString::number(Info.StreetLap.Crossing1));
    Obj.SetAppData(QStringLiteral("Crossing2"), QString::number(Info.StreetLap.Crossing2));
    Obj.SetAppData(QStringLiteral("GID"), QString::number(Info.GID));
}

// The names must match those set in WriteStreetLocation. A value added there but not here would
// stay filled in the object that DatabaseCreation inserts.
void ClearStreetLocation(IGrfObject& Obj)
{
    for (const char* name : {"StreetNumber", "Crossing1", "Crossing2", "GID"})
        Obj.SetAppData(QString::fromLatin1(name), QString());
}

// False means only that the search broke off on unreadable numbers. When nothing lies near, the
// result is still true, so a caller that needs a real place has to look at Info.StreetNumber as
// well.
bool NearStreetLocation(ILayerStnLocation& Stn, const IGrfObjectPtr& Obj, bool CrossingsFirst, TStreetLapInfo& Info)
{
    // The distance within which a place counts, unless the object says.
    constexpr double DefaultStnDist = 10;
    const QString key = QStringLiteral("StnDist");
    double distance = DefaultStnDist;
    // The object may bring its own distance as text with a decimal comma: "2,5" gives 2.5. The
    // default is set again after a failed reading, so that the result does not depend on what the
    // attempt left in the variable.
    if (!TryTextToFloat(Obj->GetAppData(key), distance, QLatin1Char(',')))
        distance = DefaultStnDist;
    // Blanked before the search, so the distance is gone from the object whichever way the search
    // ends.
    Obj->SetAppData(key, QString());
    Info = TStreetLapInfo();
    try {
        // A crossing is sought from the object's origin, a lap from the whole object. The lap
        // search runs when crossings are not wanted or none was found, so a near crossing takes
        // precedence over a nearer lap.
        if (!CrossingsFirst || !Stn.NearCrossing(Obj->GetOrigin(), distance, Info))
            Stn.NearStreetLapObj(Obj, distance, Info);
    } catch (const EConvertError& e) {
        // A lap of the network whose stored numbers are no numbers: no place
        // can be given for it, and a zero place would connect the object
        // wrongly. The user is told why the object was not placed.
        Info = TStreetLapInfo();
        ShowError(Html(e.Message()));
        return false;
    }
    return true;
}

// Null covers a missing map, layer manager or network layer as well as a layer without this
// interface, since the cast of a null pointer gives null. StnConnectCreate then passes over the
// network stage.
std::shared_ptr<ILayerStnLocation> StnLocation()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return std::dynamic_pointer_cast<ILayerStnLocation>(layers ? layers->GetStn() : nullptr);
}

bool StnAutoConnect()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    const auto cfg = std::dynamic_pointer_cast<IStnAutoConnectCfg>(stn ? stn->Cfg() : nullptr);
    return cfg && cfg->GetAutoConnect();
}

// Tells whether the user would have nothing to connect to. With automatic connection on, it is
// false even without data. With it off and only a crossing file present, it is false when
// Crossings is set and true when it is not.
bool StnUnconnectable(bool Crossings)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    return !StnAutoConnect() && !(stn && (stn->ExistsStreetLapFile() || (Crossings && stn->ExistsCrossingFile())));
}

// Lets the creation go on without a connection: the user is informed, and the numbers of a default
// place are written so that the application finds all four values filled.
void WriteUnconnected(IGrfObject& Obj)
{
    OptionalInfoMsg(QStringLiteral("Tvorba/editace\\Objekt bez dat uliční sítě"),
                    QStringLiteral("Uliční síť zatím nemá data, objekt nelze připojit k uličnímu úseku ani "
                                   "křižovatce.<br>Objekt se uloží bez připojení; po načtení uliční sítě ho "
                                   "připojíte příkazem „Objekt → Přesměrovat na jiný uliční úsek“."));
    WriteStreetLocation(Obj, TStreetLapInfo());
}

IMapWindowPtr ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

void RedrawActiveSelect()
{
    if (const IMapWindowPtr window = ActiveWindow())
        window->RedrawSelect();
}

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

ILockMgrPtr Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

void ShowError(const QString& Text)
{
    // The text is finished: never read as a format.
    MessageErrorFmt(QStringLiteral("%s"), {Text});
}

void ShowWarning(const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

// The modes that may be ended to make room for a creation. The edit, connection and label modes
// are left out on purpose of the set: GrfCreation gives up when ModesDeactivate returns false.
TOperatingModeTypes BreakableModes()
{
    TOperatingModeTypes modes;
    for (const TOperatingModeType mode :
         {omGrfSelect, omZoom, omMoveView, omRotateView, omScaleView, omSkewView, omMeasureDistance, omIdent,
          omEquidistantLine, omFollowContour, omGeodetic, omGrfTran, omGrfAlign, omVideo, omStreetView})
        modes.Include(mode);
    return modes;
}

} // namespace grfedit

using namespace grfedit;

namespace {

// The running top mode when it is an edit mode that takes an object.
IOMEdit* TopEditMode(IOperatingModePtr& Mode)
{
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return nullptr;
    const TOperatingModeType top = omd->ActiveMode();
    // This leans on the order of the enumeration: an edit mode placed outside the range from
    // omEditPoint to omEditGroup would not be found, and GrfCreation would end right after
    // activating it.
    if (!((top >= omEditPoint && top <= omEditGroup) || top == omSelectArea))
        return nullptr;
    // The returned raw pointer is owned through Mode, so the caller has to keep that variable as
    // long as it uses the pointer. The same holds for TopModeAs.
    Mode = omd->GetRunningMode(top);
    return dynamic_cast<IOMEdit*>(Mode.get());
}

// The running top mode as the interface T; null when it is not one.
template <class T>
T* TopModeAs(IOperatingModePtr& Mode)
{
    const IMapOMDPtr omd = Omd();
    Mode = omd ? omd->GetRunningMode(omd->ActiveMode()) : nullptr;
    return dynamic_cast<T*>(Mode.get());
}

void UpdateLayerDisplay()
{
    QVariantMap params;
    RunClassCreator(QStringLiteral("TTwLayerDisplay.UpdateData"), params,
                    QStringLiteral("TLayerGRF.SetupDrawingForCreation"));
}

} // namespace

// Kinds without an edit mode give omNone, which GrfCreation reports as not implemented. Kind 3
// gives omEditArea, for instance, while 12 gives omNone.
TOperatingModeType TLayerGRF::EditModeOfKind(uint8_t Kind)
{
    switch (Kind) {
    case 1: return omEditPoint;
    case 2: return omEditLine;
    case 3: return omEditArea;
    case 4: return omEditText;
    case 5: return omEditEllipse;
    case 6: return omEditDimension;
    case 7: return omEditPicture;
    case 8: return omEditGroup;
    case 9: return omEditArc;
    default: return omNone;
    }
}

// Runs the checks, then starts the edit mode and returns while the user is still drawing. Nothing
// is stored here: the chain continues from the callback set below.
void TLayerGRF::GrfCreation(TDBAction Action)
{
    if (Action != dbaCreate && Action != dbaPresetCreate) {
        ShowError(QStringLiteral("GrfCreation: Použito pro akci ") + Html(DbActionName(Action)));
        return;
    }
    if (!ActiveWindow()) {
        MessageError(QStringLiteral("Není aktivní mapové okno!"));
        return;
    }
    const IGrfFileCfgPtr fileCfg = WorkFileCfg();
    // The file is obtained only to see that it is available and is closed at once, because drawing
    // may take long. DatabaseCreation obtains it again for the insert.
    if (const IGrfFilePtr file = WorkFile(true))
        file->Close();
    else
        return;
    QString msg;
    if (!ActionPrepared(Action))
        return;
    const uint8_t activeKind = fileCfg ? fileCfg->GetActiveKind() : 0;
    const uint16_t activeLevel = fileCfg ? fileCfg->GetActiveLevel() : 0;
    // The active kind and level are only a proposal, 0 when there is no file configuration. The
    // application decides, so the checks below go by the level and kind of the object it returns.
    const IGrfObjectPtr obj = FAppInterface->ObjectForCreation(Action, activeKind, activeLevel);
    if (!obj)
        return;
    const uint16_t level = obj->GetLevel();
    if (level == 0) {
        MessageWarning(QStringLiteral("Nenalezena aktivní vrstva pro tvorbu objektu!"));
        return;
    }
    const TGrfAppLevelRec levelRec = FAppInterface->GetLevel(level);
    const uint8_t kind = obj->GetIdt().Kind;
    if (kind > 15 || !levelRec.Kinds.Contains(kind)) {
        ShowWarning(QStringLiteral("Vrstva č. ") + QString::number(level) +
                    QStringLiteral(" nedovoluje tvorbu objektu druhu ") + GrfKindNames[kind] + QLatin1Char('!'));
        return;
    }
    // The identifier is given before the mode starts, so each later stage already works with the
    // final one; DatabaseCreation uses it for the work context and for the lock.
    if (!FAppInterface->MakeNewIdt(Action, *obj, msg)) {
        ShowError(Html(msg));
        return;
    }
    SetupDrawingForCreation(level, kind);
    const IMapOMDPtr omd = Omd();
    if (!omd || !omd->ModesDeactivate(BreakableModes()))
        return;
    const TOperatingModeType mode = EditModeOfKind(kind);
    if (mode == omNone) {
        ShowError(QStringLiteral("Tvorba druhu ") + GrfKindNames[activeKind] + QStringLiteral(" není implementována!"));
        return;
    }
    omd->ModeActivate(mode, Action);
    IOperatingModePtr running;
    IOMEdit* edit = TopEditMode(running);
    if (!edit)
        return;
    edit->SetGrfObject(obj);
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const int32_t theme = cfg ? cfg->GetActiveStyleTheme() : 0;
    // Attributes stay locked only when the level forbids editing them and the active style theme
    // exists. If the theme does not exist, they are editable even on a level that forbids it.
    edit->SetAllowEditAttributes(levelRec.AllowEditAttributes || !FAppInterface->GetStyleThemeExists(theme));
    edit->SetAllowEditParams(levelRec.AllowEditParams);
    edit->SetAllowMoreElements(levelRec.AllowMoreElements);
    edit->SetAllowAcceptObject(true);
    // The callback runs long after this method has returned and holds the bare this pointer, so
    // the layer must outlive the running mode.
    edit->SetCallBack([this](TDBAction A, bool Ok, const IGrfObjectPtr& O) { StnConnectCreate(A, Ok, O); });
    // The application comes after the defaults and the callback, so it can still change them, and
    // it gets the object as the mode holds it. Memory is started last, from that finished state.
    FAppInterface->ModifyOMGrfCreation(edit->GetGrfObject(), running);
    edit->StartMemory();
    RedrawActiveSelect();
}

// Offers to turn on whatever would hide the new object, from the outermost switch inwards: layer,
// file, level, kind. Each question appears only when its switch is off. A refusal leaves that
// switch off, goes on to the next one and does not stop the creation.
void TLayerGRF::SetupDrawingForCreation(uint16_t Level, uint8_t Kind)
{
    const IMapWindowPtr window = ActiveWindow();
    if (!window)
        return;
    const TWinID w = window->GetWinID();
    const QString group = QStringLiteral("Tvorba/editace\\");
    const ILayerConfigPtr layerCfg = Cfg();
    if (layerCfg && !layerCfg->GetDraw(w) &&
        ProgressOptionalQuestion(group + QStringLiteral("Zapnout zobrazování aplikační vrstvy"),
                                 QStringLiteral("Zapnout zobrazování mapové vrstvy aplikačních souborů?"))) {
        layerCfg->SetDraw(w, true);
        UpdateLayerDisplay();
    }
    const IGrfFileCfgPtr c = WorkFileCfg();
    if (!c)
        return;
    if (!c->GetDraw(w) &&
        ProgressOptionalQuestion(group + QStringLiteral("Zapnout zobrazování aktivního aplikačního souboru"),
                                 QStringLiteral("Zapnout zobrazování aplikačního souboru ") +
                                     Html(c->GetTableName()) + QLatin1Char('?'))) {
        c->SetDraw(w, true);
        UpdateLayerDisplay();
    }
    if (!c->GetLevelCfg(Level, w, lcDraw)) {
        const IObjLevelsPtr levels = WorkLevelObj();
        const QString name = levels ? levels->GetLevelShortName(Level, QStringLiteral("???"), true)
                                    : QString::number(Level) + QStringLiteral(" ???");
        if (ProgressOptionalQuestion(group + QStringLiteral("Zapnout zobrazení vrstvy"),
                                     QStringLiteral("Zapnout zobrazování vrstvy č. ") + Html(name) + QLatin1Char('?'))) {
            c->SetLevelCfg(Level, w, lcDraw, true);
            UpdateLayerDisplay();
        }
    }
    if (!c->GetKindDraw(Kind, w) &&
        ProgressOptionalQuestion(group + QStringLiteral("Zapnout zobrazení druhu"),
                                 QStringLiteral("Zapnout zobrazování druhu ") + GrfKindNames[Kind] + QLatin1Char('?'))) {
        c->SetKindDraw(Kind, w, true);
        UpdateLayerDisplay();
    }
}

// Receives the end of the edit mode. The level's StreetLap setting decides among three outcomes: a
// place is settled here and the address stage follows at once, the connection mode takes over and
// this method returns, or the creation ends with a redraw.
void TLayerGRF::StnConnectCreate(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)
{
    if (!Ok || !Obj) {
        RedrawActiveSelect();
        return;
    }
    SaveCreationAttribs(Obj);
    const TGrfAppLevelRec level = FAppInterface->GetLevel(Obj->GetLevel());
    const std::shared_ptr<ILayerStnLocation> stn = StnLocation();
    const QString optionalId =
        QStringLiteral("Automatická lokalizace k uličnímu úseku či křižovatce\\Upozornění na nepřiřazení");
    // Starts the connection mode at Info's place; false when it did not start.
    const auto startMode = [&](const TStreetLapInfo& Info, bool Crossings, bool AllowEmpty) {
        const IMapOMDPtr omd = Omd();
        if (!omd)
            return false;
        omd->ModeActivate(omStnConnect, Action);
        IOperatingModePtr running;
        IOMStnConnect* mode = TopModeAs<IOMStnConnect>(running);
        if (!mode)
            return false;
        mode->SetAllowModeObjects(false);
        mode->SetGrfObject(Obj);
        // The mode's end leads into the address stage with the mode's own Ok, so a cancel there is
        // handled by the first check of AdrConnectCreate.
        mode->SetCallBack([this](TDBAction A, bool K, const IGrfObjectPtr& O) { AdrConnectCreate(A, K, O); });
        mode->SetStreetLap(Info.StreetLap);
        mode->SetAllowCrossings(Crossings);
        mode->SetAllowEmpty(AllowEmpty);
        return true;
    };
    // With no network layer the whole stage is skipped whatever the level asks for, and the object
    // goes on to the address stage.
    if (stn) {
        const TGrfAppStreetLap lap = level.StreetLap;
        TStreetLapInfo info;
        switch (lap) {
        case rlAuto:
        case rlAutoCross:
            // The automatic settings never ask the user. If no place is found, a message is
            // offered and the creation continues without street values.
            if (stn->FindLocation(Obj, lap == rlAutoCross, info))
                WriteStreetLocation(*Obj, info);
            else
                OptionalInfoMsg(optionalId, QStringLiteral("Nepodařilo se automaticky přiřadit objekt k uličnímu<br>"
                                                           "úseku či křižovatce dle lokalizačních ploch!"));
            break;
        case rlUser:
        case rlUserCross:
        case rlForceUser:
        case rlForceUserCross: {
            // The setting carries two choices: the Cross variants admit crossings, the Force
            // variants forbid an empty choice. For rlForceUserCross, cross is true and the mode is
            // started with AllowEmpty false.
            const bool cross = lap == rlUserCross || lap == rlForceUserCross;
            const bool found = stn->FindLocation(Obj, cross, info);
            // This must be tested before the mode can start: without network data there is nothing
            // to choose from, and a forced setting would not let the user leave the place empty.
            if (StnUnconnectable(cross))
                WriteUnconnected(*Obj);
            else if (found && StnAutoConnect())
                WriteStreetLocation(*Obj, info);
            else {
                // After a failed search the mode starts from a default place and not from whatever
                // the search left in info.
                if (!found)
                    info = TStreetLapInfo();
                // The chain now continues only through the mode's callback. Falling through to the
                // end of this method would run the address stage a second time.
                startMode(info, cross, lap == rlUser || lap == rlUserCross);
                return;
            }
            break;
        }
        case rlNearAuto:
        case rlNearAutoCross:
            if (!NearStreetLocation(*stn, Obj, lap == rlNearAutoCross, info)) {
                // The network could not be searched: the creation ends as a
                // cancelled one, writing nothing.
                RedrawActiveSelect();
                return;
            }
            // NearStreetLocation also returns true when nothing was near; a street number of 0
            // marks that case.
            if (info.StreetNumber != 0)
                WriteStreetLocation(*Obj, info);
            else
                OptionalInfoMsg(optionalId,
                                QStringLiteral("Nepodařilo se automaticky přiřadit objekt k uličnímu<br>"
                                               "úseku či křižovatce!"));
            break;
        case rlNearUser:
        case rlNearUserCross:
        case rlNearForceUser:
        case rlNearForceUserCross: {
            const bool cross = lap == rlNearUserCross || lap == rlNearForceUserCross;
            if (!NearStreetLocation(*stn, Obj, cross, info)) {
                RedrawActiveSelect();
                return;
            }
            if (StnUnconnectable(cross)) {
                WriteUnconnected(*Obj);
                break;
            }
            // Without automatic connection the place that was found is only the starting point of
            // the mode, and the user decides.
            if (!StnAutoConnect()) {
                startMode(info, cross, lap == rlNearUser || lap == rlNearUserCross);
                return;
            }
            WriteStreetLocation(*Obj, info);
            break;
        }
        case rlNone:
            break;
        }
    }
    // Reached by the settings that needed no user choice, so the address stage starts as if a mode
    // had ended well.
    AdrConnectCreate(Action, true, Obj);
}

// Entered directly from StnConnectCreate or as the callback of the connection mode. It either
// settles the address and calls CreationDone itself or leaves that call to the address mode.
void TLayerGRF::AdrConnectCreate(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)
{
    if (!Ok || !Obj) {
        RedrawActiveSelect();
        return;
    }
    const TGrfAppLevelRec level = FAppInterface->GetLevel(Obj->GetLevel());
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto adr = std::dynamic_pointer_cast<ILayerAdr>(layers ? layers->GetLayer(ltAdr) : nullptr);
    // The search distance of an address point around the object's origin.
    constexpr double AddressDistance = 10.0;
    if (adr && level.Address != adNone) {
        int32_t address = 0;
        const bool found = adr->Locate(Obj->GetOrigin(), AddressDistance, address);
        const auto write = [&] { Obj->SetAppData(QStringLiteral("AddressId"), QString::number(address)); };
        // The automatic setting never opens a mode: an address within the distance is written, and
        // otherwise the object continues without one.
        if (level.Address == adAuto) {
            if (found)
                write();
        } else {
            const auto cfg = std::dynamic_pointer_cast<ILayerAdrCfg>(adr->Cfg());
            // For the other settings a found address is taken without asking only when the layer
            // is configured to connect automatically. In all other cases the user chooses in the
            // mode.
            if (found && cfg && cfg->GetAutoConnect())
                write();
            else {
                if (const IMapOMDPtr omd = Omd()) {
                    omd->ModeActivate(omAdrConnect, Action);
                    IOperatingModePtr running;
                    if (IOMAdrConnect* mode = TopModeAs<IOMAdrConnect>(running)) {
                        mode->SetCreation(true);
                        mode->SetGrfObject(Obj);
                        mode->SetCallBack(
                            [this](TDBAction A, bool K, const IGrfObjectPtr& O) { CreationDone(A, K, O); });
                        // The mode starts with 0 when nothing was found, whatever the search left
                        // in the variable. Only adUser lets the user finish without an address.
                        mode->SetAddressId(found ? address : 0);
                        mode->SetAllowEmpty(level.Address == adUser);
                    }
                }
                // CreationDone must not be called here as well: it comes from the mode's callback
                // when the user has finished.
                return;
            }
        }
    }
    CreationDone(Action, true, Obj);
}

// The overlay is redrawn for a cancelled creation too. The database step is not called from here:
// the object is handed to the application.
void TLayerGRF::CreationDone(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)
{
    RedrawActiveSelect();
    if (Ok && Obj)
        FAppInterface->BeforeDatabaseCreation(Action, Obj);
}

void TLayerGRF::DatabaseCreation(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)
{
    if (!Ok || !Obj)
        return;
    // An unfinished label step shares FPending, TranGrf and TranDb with this call, so it has to be
    // closed before they are set anew.
    if (FPending)
        EndPendingStep();
    TranGrf = WorkFile(true);
    if (!TranGrf)
        return;
    TranDb = WorkDatabase();
    auto step = std::make_shared<TPendingStep>();
    // Until the label step takes them over, the bracket, the archive step
    // and the file close when this call ends.
    auto closing = qScopeGuard([this, &step] {
        // The bracket ends before the files are released. The guard is dismissed on two paths:
        // where the same closing is done earlier by hand, and where FPending takes the step over.
        RunClosingStep([&step] { step->Operation.reset(); });
        ReleaseHeld();
    });
    step->Operation = std::make_unique<TEditOperation>(*this, Action, QStringLiteral("tvorba objektu"));
    IGrfObjectPtr obj = Obj;
    {
        TWriteTransaction transaction(TranDb);
        QString msg;
        bool admitted = false;
        {
            const QString workName = QStringLiteral("DatabaseCreation");
            // The new object is made the current work while the application writes its record. The
            // guard takes it off again before the result is examined, also when DbAdmin throws.
            WorkActivate(workName, TranGrf->GetTableName(), TranGrf->GetPassword(), obj->GetIdt());
            const auto pop = qScopeGuard([this, &workName] { WorkDeactivate(workName); });
            admitted = FAppInterface->DbAdmin(Action, obj, msg);
        }
        if (!admitted) {
            ShowWarning(Html(msg));
            return;
        }
        // The street values have served their purpose once DbAdmin has run; they are blanked here
        // so that the graphic file receives the object with these texts empty.
        ClearStreetLocation(*obj);
        // The commit is tried only after a successful insert. A transaction that was not started
        // counts as written, as there is nothing to commit here.
        const bool written =
            TranGrf->ObjectInsert(obj, true) && (!transaction.Started() || transaction.Commit());
        if (!written) {
            const QString error = TranGrf->GetLastErrorStr();
            // The application's record goes back with the object.
            ShowError(Html(ObjectName(obj)) + QStringLiteral(" nelze zapsat. (") + Html(error) + QLatin1Char(')'));
            return;
        }
    }
    const TGrfAppLevelRec level = FAppInterface->GetLevel(obj->GetLevel());
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const int32_t labelTheme = cfg ? cfg->GetActiveLabelTheme() : 0;
    // The label step needs both a level that leaves the placement to the user and a label text in
    // the active theme. A tlUser level with an empty text therefore finishes here like any other.
    if (level.TextLabel != tlUser || obj->GetLabelText(labelTheme).isEmpty()) {
        closing.dismiss();
        // Closed by hand before the drawing and AfterDatabaseCreation, so that the application is
        // called with the bracket ended and the files released and may begin a new action.
        RunClosingStep([&step] { step->Operation.reset(); });
        ReleaseHeld();
        const IMapWindowPtr window = ActiveWindow();
        const IGrfFileCfgPtr active = cfg ? cfg->GetActiveFileCfg() : nullptr;
        obj->SetLabelDraw(window && active && active->GetLabelDraw(window->GetWinID()));
        DrawObject(obj, dmNormal, true);
        FAppInterface->AfterDatabaseCreation(Action, obj);
        return;
    }
    // The label stays hidden while the user is placing it; CreationLabelDone turns it on again.
    obj->SetLabelDraw(false);
    const ILockMgrPtr locks = Locks();
    step->Obj = obj;
    step->LockDatabase = TranGrf->GetDatabaseName();
    step->LockTable = TranGrf->GetTableName();
    step->LockIdt = obj->GetIdt();
    // The object is already stored at this point. If the lock is refused, only the placement of
    // the label is given up: the guard closes the step and the object remains as inserted.
    if (!locks || !locks->Acquire(step->LockDatabase, step->LockTable, step->LockIdt,
                                  QStringLiteral("umístění textové popisky"), IgnoreOwnLock())) {
        ShowWarning(Html(obj->GetObjectName()) + QLatin1Char(' ') + Html(locks ? locks->LastMsg() : QString()));
        return;
    }
    // From here FPending owns the bracket, the lock and the held files. Locked is set first so
    // that whoever ends the step, CreationLabelDone or EndPendingStep, knows there is a lock to
    // give back.
    step->Locked = true;
    closing.dismiss();
    FPending = step;
    const IMapOMDPtr omd = Omd();
    if (omd)
        omd->ModeActivate(omGrfLabel, Action);
    IOperatingModePtr running;
    // The active mode is compared first, because the activation may not have taken effect and
    // another mode could still be on top.
    IOMGrfLabel* mode = omd && omd->ActiveMode() == omGrfLabel ? TopModeAs<IOMGrfLabel>(running) : nullptr;
    if (!mode) {
        // No label mode to finish the step: it ends as a cancelled one.
        CreationLabelDone(Action, false, obj);
        return;
    }
    mode->SetGrfObject(obj);
    mode->SetCallBack([this](TDBAction A, bool K, const IGrfObjectPtr& O) { CreationLabelDone(A, K, O); });
    // Marks the object as being edited for the length of the step; both ways of ending the step
    // clear the mark.
    JustEditedObjectAdd(obj->GetIdt());
}

void TLayerGRF::CreationLabelDone(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)
{
    (void)Action;
    // The step is taken out of FPending before anything else, so a repeated call finds none and
    // merely releases what is held. The local pointer keeps the step alive for the guard below.
    const std::shared_ptr<TPendingStep> step = std::exchange(FPending, nullptr);
    JustEditedObjectClear();
    if (!step || !TranGrf) {
        ReleaseHeld();
        return;
    }
    const auto closing = qScopeGuard([this, &step] {
        RunClosingStep([&step] { step->Operation.reset(); });
        ReleaseHeld();
    });
    // The object as inserted is shown unless the new placement was written. After a cancel or a
    // failed replace the map thus agrees with the file.
    IGrfObjectPtr shown = step->Obj;
    bool written = true;
    if (Ok && Obj) {
        written = TranGrf->ObjectReplace(Obj, true);
        if (written)
            shown = Obj;
        else
            ShowError(QStringLiteral("Umístění popisky nelze uložit. Objekt nelze zapsat. (") +
                      Html(TranGrf->GetLastErrorStr()) + QLatin1Char(')'));
    }
    // The lock goes back also when the placement could not be written: the
    // object stays as it was inserted, nobody edits it any more.
    ReleaseStepLock(*step, ObjectName(shown));
    if (shown) {
        shown->SetLabelDraw(true);
        DrawObject(shown, dmNormal, true);
    }
}

// Returns true when nothing is locked any more, including the case that there was no lock to begin
// with.
bool TLayerGRF::ReleaseStepLock(TPendingStep& Step, const QString& Name)
{
    if (!Step.Locked)
        return true;
    // Cleared before the attempt, so that a failed release is not tried again by a later closing
    // of the same step.
    Step.Locked = false;
    const ILockMgrPtr locks = Locks();
    if (locks && locks->Release(Step.LockDatabase, Step.LockTable, Step.LockIdt))
        return true;
    // A lock that went with its object (a fast delete by another user) is
    // released already: nothing holds the object any more.
    TLockRec held;
    if (locks && locks->Info(Step.LockDatabase, Step.LockTable, Step.LockIdt, held) == ltUnlocked)
        return true;
    ShowError(Html(Name) + QLatin1Char(' ') + Html(locks ? locks->LastMsg() : QString()));
    return false;
}

// Ends the step without the user: no placement is written and no object is drawn. Each closing
// action goes through RunClosingStep separately, and the order is mark, lock, work context,
// bracket, held files.
void TLayerGRF::EndPendingStep()
{
    // A copy of the pointer, so that the step stays valid for the lambdas below even if FPending
    // changes meanwhile.
    const std::shared_ptr<TPendingStep> step = FPending;
    if (!step)
        return;
    RunClosingStep([this] { JustEditedObjectClear(); });
    if (step->Locked) {
        step->Locked = false;
        RunClosingStep([&step] {
            if (const ILockMgrPtr locks = Locks())
                locks->Release(step->LockDatabase, step->LockTable, step->LockIdt);
        });
    }
    // The work context is removed only when it is the topmost one. With the names A, B and a step
    // named A nothing is removed, as B lies above it. A step made by DatabaseCreation has no name
    // and skips this.
    if (!step->WorkName.isEmpty())
        RunClosingStep([this, &step] {
            const QStringList names = WorkNames();
            if (!names.isEmpty() && names.last() == step->WorkName)
                WorkDeactivate(step->WorkName);
        });
    // The bracket ends while the files are still held; only then is the step forgotten and the
    // rest released.
    RunClosingStep([&step] { step->Operation.reset(); });
    FPending.reset();
    ReleaseHeld();
}
