/*
 * Carries one edit from taking an object in to handing it back. The object arrives through
 * DoOnCreate or SetGrfObject, and both end in StartMemory, so entry 0 of the memory holds the
 * untouched state. Memory appends a copy after a change, Undo and Redo go through Restore, and
 * CanFinish reads an index above 0 as unsaved changes. CanFinish may call Accept, which sets FOk;
 * SignalDeactivate then passes FOk and FObj to the callback. The dispatcher, GUI and configuration
 * are looked up through Map at each use, with a fallback when one is absent.
 */
#include "kernel/modes/EditMode.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/MapObjects.h"

#include <array>
#include <cmath>

namespace {

const QString ShowSizeKey = QStringLiteral("ShowSize");

// The graphic-attributes tool bar's reload, run when the GUI registered it.
const QString AttributesReload = QStringLiteral("TTbGrfAttributes.UpdateAttributes");

ILayerGRFPtr Grf()
{
    return GrfLayer();
}

// The part of the dispatcher's section before its first backslash: every
// edit mode shares it.
QString SharedSection(const QString& Section)
{
    const qsizetype slash = Section.indexOf(QLatin1Char('\\'));
    return slash < 0 ? QString() : Section.left(slash);
}

// 0 stands for a missing GUI as well as for a GUI of kind 0; CanFinish then names the object by
// its own name.
int GuiKind()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GUIKind() : 0;
}

} // namespace

// The kind number is the index, so the order of the names matters: 2 gives "Linie", while 10 and
// above fall back to entry 0.
QString GrfKindCaption(uint8_t Kind)
{
    static const std::array<QString, 10> names = {
        QStringLiteral("???"),   QStringLiteral("Bod"),    QStringLiteral("Linie"), QStringLiteral("Plocha"),
        QStringLiteral("Text"),  QStringLiteral("Elipsa"), QStringLiteral("Kóta"),  QStringLiteral("Obrázek"),
        QStringLiteral("Skupina"), QStringLiteral("Oblouk")};
    return Kind < names.size() ? names[Kind] : names[0];
}

void RegisterEditModeClass(const QString& ClassName, const TOperatingModeClass& Factory)
{
    // Both lambdas hold ClassName and Factory by value, because they run after this function has
    // returned and its reference parameters may be gone. The dispatcher is looked up when the
    // creator is called, so it need not exist at registration.
    RegisterClassCreator(ClassName, [ClassName, Factory](QVariantMap& Params) {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        // A call without "Mode" registers under number 0, since toInt of a missing value gives 0.
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), ClassName,
                          [Factory](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return Factory(Mode, Action);
                          });
        return true;
    });
}

TOMEdit::TOMEdit(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

// ---- what the concrete modes share ----------------------------------------------------

bool TOMEdit::Unset(const TMapCoordF& P)
{
    // Both axes must be near zero: (0, 12) counts as placed, (0.00005, 0) does not.
    return std::fabs(P.Y) < 0.0001 && std::fabs(P.X) < 0.0001;
}

IGrfAppInterfacePtr TOMEdit::App()
{
    const ILayerGRFPtr grf = Grf();
    return grf ? grf->GetApp() : nullptr;
}

IMapWindowPtr TOMEdit::ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

double TOMEdit::Tolerance(const IMapWindowPtr& MapWin)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // With a sensitivity of 5 pixels and a pixel of 0.5 map units the result is 2.5. Without a
    // window or projection it is 0.
    return SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * (pr ? pr->OnePixelSize() : 0);
}

void TOMEdit::Beep(TBeepType Type)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(Type);
}

TMapAngleFormat TOMEdit::AngleFormat()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetAngleFormat() : afDeg;
}

void TOMEdit::StatusMessage(const QString& Text)
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapMainForm* form = gui->GetMainForm())
            form->StatusMessage(Text);
}

bool TOMEdit::TrimOn()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->GetTrim() : true;
}

TShiftState TOMEdit::ShiftState(bool Shift)
{
    TShiftState state;
    if (Shift)
        state.Keys = Qt::ShiftModifier;
    return state;
}

std::shared_ptr<IGrfObject> TOMEdit::FirstOnClipBoard(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (!ClipBoard || ClipBoard->GetCount() == 0)
        return nullptr;
    // Only the first object is looked at; the cast gives null when it is not a graphic object,
    // even if a later one is.
    return std::dynamic_pointer_cast<IGrfObject>(ClipBoard->GetObject(0));
}

TOMEdit::~TOMEdit() = default;

void TOMEdit::DoOnCreate()
{
    TOperatingMode::DoOnCreate();
    if (FObj) {
        FObj->SetLayerType(ltGrf);
        if (const ILayerGRFPtr grf = Grf())
            FObj->SetTable(grf->ActiveTable());
        // The table has to be set before this, because the configuration is looked up by the
        // object's table.
        LoadDrawCfg();
    }
    // This calls the concrete mode's SaveToMemory, so the mode's parameters need their starting
    // values by now. The constructor could not do it, as an override in a derived class is not
    // reached from there.
    StartMemory();
}

void TOMEdit::LoadDrawCfg()
{
    // Starting from defaults keeps the previous table's settings from surviving when there is no
    // layer, configuration or object.
    FCfg = TGrfDrawCfg();
    const ILayerGRFPtr grf = Grf();
    const ILayerConfigPtr cfg = grf ? grf->Cfg() : nullptr;
    if (cfg && FObj)
        cfg->GetDrawCfg(QString(), FObj->GetTable(), FCfg);
}

void TOMEdit::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    // The caller's instance stays as it was: it only comes back through the
    // finishing call.
    FObj = Value ? Value->DuplicateGrf() : nullptr;
    if (FObj) {
        FObj->SetAttributeApplyStyle(true);
        // The old setting is kept outside the object because the memory copies are made with
        // labels off. One saved value therefore serves whichever state is current when
        // SignalDeactivate puts it back.
        FOldLabelDraw = FObj->GetLabelDraw();
        FObj->SetLabelDraw(false);
    }
    LoadDrawCfg();
    // Comes last, since entry 0 is a duplicate of the FObj set above. The history of the previous
    // object is dropped here.
    StartMemory();
}

void TOMEdit::SetShowSize(TShowSize Value)
{
    if (Value == FShowSize)
        return;
    FShowSize = Value;
    RedrawModesAndControls();
}

// ---- the undo memory ----------------------------------------------------------

TOMEdit::TMemoryItem TOMEdit::MemoryItem(const QString& Caption)
{
    TMemoryItem item;
    // The entry must own its copy: the working object goes on changing, and a shared pointer to it
    // would change the history too.
    item.Obj = FObj ? FObj->DuplicateGrf() : nullptr;
    item.Cfg = TMapCfgStorage::Create();
    SaveToMemory(item.Cfg, EditMemorySection);
    item.Caption = Caption;
    return item;
}

void TOMEdit::StartMemory()
{
    // Entry 0 has an empty caption because no change led to it. While FMemoryIndex is 0, CanUndo
    // is false and CanFinish asks nothing.
    FMemory.clear();
    FMemory.push_back(MemoryItem(QString()));
    FMemoryIndex = 0;
}

void TOMEdit::Memory(const QString& Caption)
{
    // Whatever could still be redone is cut off before the new state is added. With entries 0 to 3
    // and the index undone to 1, the index becomes 2, the resize keeps entries 0 and 1, and the
    // new state becomes entry 2. After StepMemoryBack the same cut removes the entry recorded
    // last.
    ++FMemoryIndex;
    FMemory.resize(size_t(FMemoryIndex));
    FMemory.push_back(MemoryItem(Caption));
}

void TOMEdit::StepMemoryBack()
{
    if (FMemoryIndex > 0)
        --FMemoryIndex;
}

bool TOMEdit::CanUndo()
{
    return FMemoryIndex > 0;
}

bool TOMEdit::CanRedo()
{
    return FMemoryIndex < int(FMemory.size()) - 1;
}

void TOMEdit::Restore(int Index)
{
    // Index must be a valid entry; Undo and Redo ensure it through CanUndo and CanRedo. FObj
    // becomes a new instance, so a pointer obtained earlier from GetGrfObject no longer refers to
    // the working object.
    FMemoryIndex = Index;
    const TMemoryItem& item = FMemory[size_t(Index)];
    // The entry keeps its own copy, so that the state can come back again.
    FObj = item.Obj ? item.Obj->DuplicateGrf() : nullptr;
    // The parameters are loaded after the object is replaced and before the repaint, so that an
    // override sees the restored object and the painting sees both.
    LoadFromMemory(item.Cfg, EditMemorySection);
    RedrawModesAndControls();
    ReloadAttributes();
}

void TOMEdit::ReloadAttributes()
{
    // Only when the GUI registered the tool bar.
    if (const TClassCreator reload = FindClassCreator(AttributesReload)) {
        QVariantMap params;
        reload(params);
    }
}

void TOMEdit::Undo()
{
    if (CanUndo())
        Restore(FMemoryIndex - 1);
}

void TOMEdit::Redo()
{
    if (CanRedo())
        Restore(FMemoryIndex + 1);
}

QString TOMEdit::UndoCaption()
{
    // A caption names the change that led to its entry, so undo takes the current entry's and redo
    // the next one's. At index 1 of entries 0 to 2, undo shows caption 1 and redo caption 2.
    return CanUndo() ? FMemory[size_t(FMemoryIndex)].Caption : QString();
}

QString TOMEdit::RedoCaption()
{
    return CanRedo() ? FMemory[size_t(FMemoryIndex + 1)].Caption : QString();
}

void TOMEdit::SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    (void)Cfg, (void)Section;
}

void TOMEdit::LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    (void)Cfg, (void)Section;
}

// ---- acceptance and finishing ----------------------------------------------------

bool TOMEdit::EditModeOnTop()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TOperatingModeType top = omd ? omd->ActiveMode() : omNone;
    // The first test is a range over the enumeration, so an edit mode numbered outside omEditPoint
    // to omEditGroup is not recognised. Area selection counts as well, which lets an object be
    // accepted while it is on top.
    return (top >= omEditPoint && top <= omEditGroup) || top == omSelectArea;
}

QString TOMEdit::AngleText(double Value)
{
    return FormatAngle(AngleFormat(), 1, true, Value);
}

void TOMEdit::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (!ClipBoard || !FObj)
        return;
    ClipBoard->Add(FObj->Duplicate());
    Beep(btDeletePoint);
}

void TOMEdit::CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    // The copy is taken first, so the clipboard gets the object as it was before DeleteSelect.
    CopySelect(ClipBoard);
    DeleteSelect();
}

bool TOMEdit::CanAccept()
{
    return EditModeOnTop() && IsActiveRect();
}

void TOMEdit::Accept()
{
    // When the application is not to be asked, acceptance cannot fail here, and the object reaches
    // the caller through the callback alone.
    if (!FAllowAcceptObject) {
        FOk = true;
        return;
    }
    const IGrfAppInterfacePtr app = App();
    QString text;
    // AcceptChanges gets the working object itself and fills text when it refuses. FOk is left
    // alone on refusal, which is how CanFinish learns the outcome.
    if (app && FObj && app->AcceptChanges(FAction, *FObj, text)) {
        FOk = true;
        return;
    }
    // The application's text is shown as it is, never as a format.
    MessageWarningFmt(QStringLiteral("%s"), {TVarRec(text)});
}

bool TOMEdit::CanFinish()
{
    // An accepted object or one at entry 0 needs no question. Undoing back to the start therefore
    // also ends the mode silently.
    if (FOk || FMemoryIndex == 0)
        return true;
    QString label;
    if (FObj) {
        // For other GUI kinds the label is built from kind and number: kind 2 with number 12 gives
        // "Linie č. 12".
        if (GuiKind() == 0)
            label = FObj->GetObjectName();
        else
            label = GrfKindCaption(FObj->GetKind()) + QStringLiteral(" č. ") + QString::number(FObj->GetNumber());
    }
    bool yes = false;
    // Cancel keeps the mode running, whereas "no" below lets it end with FOk still false, so the
    // callback reports an edit that was not accepted.
    if (!MessageQuestionCancel(EditSaveQuestion.arg(label), yes))
        return false;
    if (!yes)
        return true;
    if (!CanAccept()) {
        MessageWarning(EditIncompleteWarning);
        return false;
    }
    Accept();
    // A refusal by the application keeps the mode, so that the changes the
    // user chose to save are not dropped.
    return FOk;
}

// ---- activation -------------------------------------------------------------------

void TOMEdit::SignalActivate(bool Started)
{
    TOperatingMode::SignalActivate(Started);
    FActive = true;
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSS")), false);
}

void TOMEdit::SignalDeactivate(bool Finished)
{
    // Cleared for a mere suspension too, so ActiveColor turns the markers grey while another mode
    // runs.
    FActive = false;
    // A suspended mode keeps its object and stays silent; the callback runs only at the real end.
    // The label setting goes back first, so that the receiver gets the object with its own
    // setting.
    if (Finished && FCallBack) {
        if (FObj)
            FObj->SetLabelDraw(FOldLabelDraw);
        FCallBack(FAction, FOk, FObj);
    }
    TOperatingMode::SignalDeactivate(Finished);
}

TSnapTypes TOMEdit::CanSnap()
{
    TSnapTypes types;
    for (TSnapType t : {stClick, stPrecissionInput, stGpsNmea, stGpsInput, stGeodetic, stLocation})
        types.Include(t);
    return types;
}

// ---- configuration ---------------------------------------------------------------------

void TOMEdit::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // The part before the backslash is used, so a section such as "Modes\Line" reads the value
    // from "Modes", where the other edit modes find it too.
    const uint8_t stored = Cfg->ReadByte(SharedSection(Section), ShowSizeKey, 0);
    // The range is checked before the cast, because the value later serves as an index into the
    // label sizes.
    if (stored > uint8_t(ssLarge)) {
        WriteLogLine(mtWrn, QStringLiteral("TOMEdit: neznámá hodnota %1 = %2").arg(ShowSizeKey).arg(stored));
        FShowSize = ssNone;
    } else
        FShowSize = TShowSize(stored);
}

void TOMEdit::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::SaveConfiguration(Cfg, Section);
    if (Cfg)
        Cfg->WriteByte(SharedSection(Section), ShowSizeKey, uint8_t(FShowSize));
}

// ---- painting ----------------------------------------------------------------------------

void TOMEdit::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    TOperatingMode::WindowPaint(MapWin, MC);
    if (const IGrfAppInterfacePtr app = App()) {
        // Neither the mode nor the canvas is owned by the hook.
        const std::shared_ptr<IOperatingMode> self(std::shared_ptr<void>(), this);
        // Sharing ownership with an empty pointer gives a pointer that counts nothing and deletes
        // nothing. Both are valid only during this call, so the hook must not keep them.
        const std::shared_ptr<IMapCanvas> canvas(std::shared_ptr<void>(), &MC);
        app->OMEditDraw(self, MapWin, canvas);
    }
    if (!FObj)
        return;
    const ILayerGRFPtr grf = Grf();
    const auto cfg = grf ? std::dynamic_pointer_cast<ILayerGrfCfg>(grf->Cfg()) : nullptr;
    // Without a layer configuration the object is drawn in full. This choice affects only the
    // object; the application's hook has already drawn by now, even for deoHide.
    switch (cfg ? cfg->GetDrawEditedObject() : deoBasic) {
    case deoBasic:
        FObj->Draw(MC, FCfg, dmNormal);
        break;
    case deoContour: {
        MC.Pen()->SetData(EditModeSupport::PlainPen(dsSolid, TMapSize{1.0, muPixel}, 0x80808080));
        if (const IMapProjectionPtr pr = MC.Projection())
            MC.DrawLines(FObj->Contour(*pr, FCfg));
        break;
    }
    case deoHide:
        break;
    }
}

void TOMEdit::PaintVertex(IMapCanvas& MC, const TMapCoordF& P, bool Highlight) const
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    // The marker grows as the sensitivity gets coarser; values other than the two tested ones get
    // the smallest size.
    const TPointSize size = s == isImprecise ? ps7 : s == isMostImprecisse ? ps11 : ps5;
    MC.DrawPoint(P, MC.BkColor(), ptFullRect, size, 1, 1);
    MC.DrawPoint(P, ActiveColor(Highlight ? 0xFF000000 : EditInactiveColor), ptFullRect, size, 0, 0);
}

void TOMEdit::PaintStandIn(const std::shared_ptr<IGrfObject>& StandIn, bool AllWindows)
{
    struct TPutBack
    {
        std::shared_ptr<IGrfObject>& Slot;
        std::shared_ptr<IGrfObject> Kept;
        ~TPutBack() { Slot = std::move(Kept); }
    } putBack{FObj, FObj};
    FObj = StandIn;
    if (AllWindows)
        RedrawModesAndControls();
    else
        RedrawActiveWindowModes();
}

TLines TOMEdit::SnapOutline()
{
    return FObj ? FObj->BasicContour() : TLines();
}
