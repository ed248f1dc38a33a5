/*
 * Runs the map window's operating modes as a chain in which the last one started is on top and in
 * charge. Pointer events and edit commands go to the top mode, while painting, refreshed settings
 * and snap outlines take in the whole chain. A mode type has to be registered with a factory
 * before it can be started; starting makes the mode and pushes it, ending pops it and wakes the
 * one below. A right press that the top mode wants as a snap looks for a point on the layers, then
 * on the grid, and hands what it finds back to that mode. Settings shared by the modes sit in
 * FCfg, and each mode also loads and saves its own under its class name.
 */
#include "kernel/display/omd/MapOMD.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/MapOMDRoutines.h"
#include "kernel/display/GridMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/MapObjects.h"

#include <QCursor>
#include <QGuiApplication>
#include <cmath>

namespace {

// The section and key texts are shared by loading, saving and the configuration pages. Changing
// one leaves the values stored under the old text unread.
const QString SectionModes = QStringLiteral("Modes");
const QString SectionWindowHint = QStringLiteral("Modes\\WindowHint");
const QString SectionGestures = QStringLiteral("Modes\\Gestures");
const QString KeySensitivity = QStringLiteral("Sensitivity");
const QString KeyTrim = QStringLiteral("Trim");
// Only a prefix: the index of the gesture is appended, so the switches are stored as GestureUse0,
// GestureUse1 and so on.
const QString KeyGestureUse = QStringLiteral("GestureUse");

const QString KeyUseInSelect = QStringLiteral("UseInSelect");
const QString KeyUseInIdent = QStringLiteral("UseInIdent");
const QString KeyFontName = QStringLiteral("FontName");
const QString KeyFontSize = QStringLiteral("FontSize");
const QString KeyShowPicture = QStringLiteral("ShowPicture");
const QString KeyMaxWidth = QStringLiteral("MaxWidth");
const QString KeySlideShow = QStringLiteral("SlideShow");
const QString KeySlideShowInterval = QStringLiteral("SlideShowInterval");

using H = TWindowHintCfg;
// Loading and saving both walk this table, so a new field of the hint needs one row here, and a
// control in CfgWindowHintActivate if the user is to set it.
const TCfgKey<H> WindowHintKeys[] = {
    {{}, KeyUseInSelect, &H::UseInSelect},
    {{}, KeyUseInIdent, &H::UseInIdent},
    {{}, KeyFontName, &H::FontName},
    {{}, KeyFontSize, &H::FontSize},
    {{}, KeyShowPicture, &H::ShowPicture},
    {{}, KeyMaxWidth, &H::MaxWidth},
    {{}, KeySlideShow, &H::SlideShow},
    {{}, KeySlideShowInterval, &H::SlideShowInterval},
};

// The cursor every map window gets back when the last mode stops.
constexpr int16_t DefaultCursor = 0;
// Below this a coordinate counts as zero.
constexpr double ZeroCoord = 0.0001;

// Colours of the active-point mark: a white shadow, then dark blue.
constexpr uint32_t MarkShadow = 0xFFFFFFFF;
constexpr uint32_t MarkColor = 0xFF000080;

// This and the lookups below pass a missing service on as null, so a caller tests only the last
// result instead of every step from Map down.
IMapGUIPtr Gui()
{
    return Map ? Map->GetGUI() : nullptr;
}

IMapWindowsPtr MapWindows()
{
    const IMapGUIPtr gui = Gui();
    return gui ? gui->GetMapWindows() : nullptr;
}

IMapWindowPtr ActiveWindow()
{
    const IMapWindowsPtr windows = MapWindows();
    return windows ? windows->GetActiveWindow() : nullptr;
}

void RedrawModesAndControls()
{
    if (const IMapWindowsPtr windows = MapWindows())
        windows->RedrawModes();
    if (const IMapGUIPtr gui = Gui())
        gui->RefreshControls();
}

// Where a mode keeps its settings: the user's own store of the
// configuration service, kept between runs.
IMapCfgStoragePtr ModeStorage()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// Used both when a mode starts and when it ends, so that it finds its saved settings again: a
// class name TAbc gives OperatingModes\TAbc.
QString ModeSection(const QString& ClassName)
{
    return QStringLiteral("OperatingModes\\") + ClassName;
}

// Runs a handler; an error of ours is logged with the handler's prefix and
// goes no further, other exceptions pass.
template <class F>
void Guarded(const char* Prefix, F&& Handler)
{
    try {
        Handler();
    } catch (const Exception& e) {
        WriteLogLine(mtErr, QString::fromLatin1(Prefix) + e.Message());
    }
}

bool ShiftKey(const TShiftState& Shift)
{
    return Shift.Keys.testFlag(Qt::ShiftModifier);
}

} // namespace

// ---- configuration ------------------------------------------------------------------

bool TMapOMD::GetGestureUse(int Gesture)
{
    // An index outside the array, negative ones included, answers false; the tests stand before
    // the access and must stay there.
    return Gesture >= 0 && Gesture < int(FCfg.GestureUse.size()) && FCfg.GestureUse[Gesture];
}

// The section passed in is ignored: the values lie in the fixed sections named at the top. Without
// a storage FCfg stays as it was.
void TMapOMD::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    (void)Section;
    if (!Cfg)
        return;
    // Read as a plain byte and compared with the count before the cast, so that FCfg.Sensitivity
    // holds only values below SensitivityCount.
    const uint8_t sensitivity = Cfg->ReadByte(SectionModes, KeySensitivity, isNormal);
    if (sensitivity < SensitivityCount)
        FCfg.Sensitivity = TSensitivity(sensitivity);
    else {
        // A larger value would reach past the tables of snap distances and
        // mark sizes.
        WriteLogLine(mtWrn, QStringLiteral("TMapOMD.LoadConfiguration: neplatná citlivost %1, použita normální")
                                .arg(sensitivity));
        FCfg.Sensitivity = isNormal;
    }
    FCfg.Trim = Cfg->ReadBoolean(SectionModes, KeyTrim, true);

    LoadCfgKeys<H>(*Cfg, SectionWindowHint, WindowHintKeys, TWindowHintCfg(), FCfg.WindowHint);

    // The length of the array decides how many switches are read; one that was not stored yet
    // counts as on.
    for (size_t i = 0; i < FCfg.GestureUse.size(); ++i)
        FCfg.GestureUse[i] = Cfg->ReadBoolean(SectionGestures, KeyGestureUse + QString::number(i), true);
}

// Has to write the same sections and keys that LoadConfiguration reads; here too the section
// passed in plays no part.
void TMapOMD::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    (void)Section;
    if (!Cfg)
        return;
    Cfg->WriteByte(SectionModes, KeySensitivity, FCfg.Sensitivity);
    Cfg->WriteBoolean(SectionModes, KeyTrim, FCfg.Trim);
    SaveCfgKeys<H>(*Cfg, SectionWindowHint, WindowHintKeys, FCfg.WindowHint);
    for (size_t i = 0; i < FCfg.GestureUse.size(); ++i)
        Cfg->WriteBoolean(SectionGestures, KeyGestureUse + QString::number(i), FCfg.GestureUse[i]);
}

void TMapOMD::CfgModesActivate(ICfgUniFrame& Frame)
{
    QStringList items;
    // Captions are added in the order of the enumeration, so the position of an item equals its
    // TSensitivity value.
    for (unsigned i = 0; i < SensitivityCount; ++i)
        items << SensitivityCaption(TSensitivity(i));
    Frame.Radio(0, 0, KeySensitivity, QStringLiteral("Citlivost"),
                QStringLiteral("Citlivost ukazovátka (myš, dotykové zažízení) v režimech"), items, isNormal);
    Frame.Check(1, 0, KeyTrim, QStringLiteral("Automaticky přichytit"),
                QStringLiteral("Automatické přichytávání k výchozím hodnotám v režimech"), true);
}

void TMapOMD::CfgWindowHintActivate(ICfgUniFrame& Frame)
{
    // The page takes its defaults from a fresh TWindowHintCfg, the same kind of object that
    // LoadConfiguration passes on, so a default changed in the structure changes in both places.
    const TWindowHintCfg d;
    Frame.Check(0, 0, KeyUseInSelect, QStringLiteral("Použít v režimu výběru"), QString(), d.UseInSelect);
    Frame.Check(1, 0, KeyUseInIdent, QStringLiteral("Použít v režimu identifikace"), QString(), d.UseInIdent);
    Frame.FontName(2, 0, KeyFontName, QStringLiteral("Font"), QString(), d.FontName);
    Frame.Numeric(3, 0, KeyFontSize, QStringLiteral("Velikost"), QString(), 4, 20, 1, 60, QStringLiteral("px"),
                  d.FontSize);
    Frame.Check(5, 0, KeyShowPicture, QStringLiteral("Zobrazit obrázky"), QString(), d.ShowPicture);
    Frame.Numeric(6, 0, KeyMaxWidth, QStringLiteral("Max velikost"), QString(), 100, 1000, 10, 80,
                  QStringLiteral("px"), d.MaxWidth);
    Frame.Check(7, 0, KeySlideShow, QStringLiteral("Automaticky načítat další obrázky"), QString(), d.SlideShow);
    Frame.Float(8, 0, KeySlideShowInterval, QStringLiteral("Interval načítání"), QString(), 1, 60, 1, 1, 80,
                QStringLiteral("s"), d.SlideShowInterval);
}

void TMapOMD::CfgGesturesActivate(ICfgUniFrame& Frame)
{
    // The position of a caption is the index of its gesture: the second one edits GestureUse1,
    // which is loaded into FCfg.GestureUse[1]. Reordering the list would tie the captions to other
    // switches.
    const QStringList captions = {QStringLiteral("tažení"), QStringLiteral("zvětšování"),
                                  QStringLiteral("natáčení")};
    for (int i = 0; i < captions.size(); ++i)
        Frame.Check(i, 0, KeyGestureUse + QString::number(i), captions[i], QString(), true);
}

void TMapOMD::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                    const QString& Description)
{
    (void)Section, (void)Description;
    if (!Reg)
        return;
    // Each page is registered under the very section that LoadConfiguration reads, whatever
    // section and description the caller gives.
    Reg->RegisterFrame(SectionModes, QStringLiteral("Režimy"), TOnActivateCfgUniFrame(&TMapOMD::CfgModesActivate),
                       QStringLiteral("Režimy"));
    Reg->RegisterFrame(SectionWindowHint, QStringLiteral("Režimy\\Rychlá nápověda"),
                       TOnActivateCfgUniFrame(&TMapOMD::CfgWindowHintActivate),
                       QStringLiteral("Rychlá nápověda mapového okna"));
    Reg->RegisterFrame(SectionGestures, QStringLiteral("Režimy\\Gesta"),
                       TOnActivateCfgUniFrame(&TMapOMD::CfgGesturesActivate),
                       QStringLiteral("Gesta dotytkového zařízení"));
}

void TMapOMD::RefreshCfg()
{
    // A copy: a mode may start or stop modes while it takes the change.
    const std::vector<IOperatingModePtr> chain = FOMChain;
    for (const IOperatingModePtr& mode : chain)
        mode->RefreshCfg();
}

// ---- pointer events -----------------------------------------------------------------

void TMapOMD::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TShiftState Shift)
{
    Guarded("TMapOMD.PointingDeviceMove: ", [&] {
        // The local pointer keeps the mode alive through its handler, which may end the mode and
        // so take it out of the chain. The other routed events hold it the same way.
        const IOperatingModePtr top = Top();
        if (!top)
            return;
        // The last argument tells the mode to act as if Shift were held: through the key itself,
        // or through the shift switched on in the mode. A move with the right button down counts
        // as shifted too, but only for a mode that uses that button neither for a popup menu nor
        // for snapping.
        if (!Shift.Buttons.testFlag(Qt::RightButton))
            top->PointingDeviceMove(MapWin, RP, top->GetShift() || ShiftKey(Shift));
        else if (!top->CanPopup() && !top->CanSnap().Contains(stClick))
            top->PointingDeviceMove(MapWin, RP, true);
    });
}

// The right button has three meanings, tested in this order: a mode with a popup menu gets nothing
// yet, since the menu opens on the click; a mode that snaps by click gets a snap at the point; any
// other mode gets a shifted press.
void TMapOMD::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                 Qt::MouseButton Button, TShiftState Shift)
{
    Guarded("TMapOMD.PointingDeviceDown: ", [&] {
        const IOperatingModePtr top = Top();
        if (!top)
            return;
        if (Button != Qt::RightButton)
            top->PointingDeviceDown(MapWin, RP, top->GetShift() || ShiftKey(Shift));
        else if (top->CanPopup())
            return;
        else if (top->CanSnap().Contains(stClick))
            SnapAtPoint(MapWin, RP);
        else
            top->PointingDeviceDown(MapWin, RP, true);
    });
}

// Repeats the tests of PointingDeviceDown, so that a right press used for the menu or for a snap
// is not followed by a release the mode knows nothing about.
void TMapOMD::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                               Qt::MouseButton Button, TShiftState Shift)
{
    Guarded("TMapOMD.PointingDeviceUp: ", [&] {
        const IOperatingModePtr top = Top();
        if (!top)
            return;
        if (Button != Qt::RightButton)
            top->PointingDeviceUp(MapWin, RP, top->GetShift() || ShiftKey(Shift));
        else if (!top->CanPopup() && !top->CanSnap().Contains(stClick))
            top->PointingDeviceUp(MapWin, RP, true);
    });
}

// The middle button is dropped here, although its press and release do reach the mode. A right
// click opens the menu; for a mode that snaps by click it does nothing more, because the snap was
// made on the press.
void TMapOMD::PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                  Qt::MouseButton Button, TShiftState Shift)
{
    Guarded("TMapOMD.PointingDeviceClick: ", [&] {
        const IOperatingModePtr top = Top();
        if (!top || Button == Qt::MiddleButton)
            return;
        if (Button != Qt::RightButton)
            top->PointingDeviceClick(MapWin, RP, top->GetShift() || ShiftKey(Shift));
        else if (top->CanPopup())
            top->Popup(ActiveWindow(), RP);
        else if (!top->CanSnap().Contains(stClick))
            top->PointingDeviceClick(ActiveWindow(), RP, true);
    });
}

// A right double click reaches only a mode that has neither a popup menu nor snapping by click,
// and it arrives as a shifted one.
void TMapOMD::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                     Qt::MouseButton Button, TShiftState Shift)
{
    Guarded("TMapOMD.PointingDblClic: ", [&] {
        const IOperatingModePtr top = Top();
        if (!top || Button == Qt::MiddleButton)
            return;
        if (Button != Qt::RightButton)
            top->PointingDeviceDblClick(MapWin, RP, top->GetShift() || ShiftKey(Shift));
        else if (!top->CanPopup() && !top->CanSnap().Contains(stClick))
            top->PointingDeviceDblClick(ActiveWindow(), RP, true);
    });
}

void TMapOMD::PointingDeviceEnter(const std::shared_ptr<IMapWindow>& MapWin)
{
    (void)MapWin;
    Guarded("TMapOMD.PointingDeviceEnter: ", [&] {
        if (const IOperatingModePtr top = Top())
            top->PointingDeviceEnter(ActiveWindow());
    });
}

void TMapOMD::PointingDeviceLeave(const std::shared_ptr<IMapWindow>& MapWin)
{
    (void)MapWin;
    Guarded("TMapOMD.PointingDeviceLeave: ", [&] {
        if (const IOperatingModePtr top = Top())
            top->PointingDeviceLeave(ActiveWindow());
    });
}

void TMapOMD::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    Guarded("TMapOMD.PointingDevicePaint: ", [&] {
        // A copy keeps every painting mode alive through its own paint.
        const std::vector<IOperatingModePtr> chain = FOMChain;
        // Painted from the bottom of the chain up, so that the drawing of the top mode lies over
        // that of the modes beneath it.
        for (const IOperatingModePtr& mode : chain)
            mode->WindowPaint(MapWin, MC);
        const IOperatingModePtr top = Top();
        if (!top)
            return;
        const TMapCoordF p = top->ActiveCoord();
        // Both coordinates near zero mean that the mode has no active point. The point (0.00005,
        // 0) is left out, while (0, 5) gets its mark.
        if (std::fabs(p.X) < ZeroCoord && std::fabs(p.Y) < ZeroCoord)
            return;
        const TPointSize size = SensitivityMarkSize(FCfg.Sensitivity);
        // The shadow goes first; drawn later it would cover the dark star.
        MC.DrawPoint(p, MarkShadow, ptStar, size, 1, 0);
        MC.DrawPoint(p, MarkColor, ptStar, size, 0, 0);
        MC.DrawPoint(p, MarkColor, ptStar, size, 0, 1);
    });
}

// ---- the chain ----------------------------------------------------------------------

bool TMapOMD::GetIsFirst(TOperatingModeType Mode)
{
    return !FOMChain.empty() && FOMChain.front()->GetModeType() == Mode;
}

bool TMapOMD::GetIsRunning(TOperatingModeType Mode)
{
    return GetRunningMode(Mode) != nullptr;
}

// The search starts at the bottom and stops at the first mode of the type: in a chain A, B, A the
// next of A is B. The answer is omNone when the mode is on top or is not running.
TOperatingModeType TMapOMD::GetNextMode(TOperatingModeType Mode)
{
    for (size_t i = 0; i < FOMChain.size(); ++i)
        if (FOMChain[i]->GetModeType() == Mode)
            return i + 1 < FOMChain.size() ? FOMChain[i + 1]->GetModeType() : omNone;
    return omNone;
}

TOperatingModeType TMapOMD::GetPreviousMode(TOperatingModeType Mode)
{
    // Starts at 1 because the bottom mode has nothing before it. In a chain A, B, A the previous
    // of A is therefore B, found from the upper A.
    for (size_t i = 1; i < FOMChain.size(); ++i)
        if (FOMChain[i]->GetModeType() == Mode)
            return FOMChain[i - 1]->GetModeType();
    return omNone;
}

// Compares the object and not its type, so it tells two running modes of one type apart.
IOperatingModePtr TMapOMD::GetRunningPreviousMode(const IOperatingMode* Mode)
{
    for (size_t i = FOMChain.size(); i-- > 0;)
        if (FOMChain[i].get() == Mode)
            return i > 0 ? FOMChain[i - 1] : nullptr;
    return nullptr;
}

// Searched from the top: of several modes of one type the one started last is returned.
IOperatingModePtr TMapOMD::GetRunningMode(TOperatingModeType Mode)
{
    for (size_t i = FOMChain.size(); i-- > 0;)
        if (FOMChain[i]->GetModeType() == Mode)
            return FOMChain[i];
    return nullptr;
}

TOperatingModeType TMapOMD::ActiveMode()
{
    const IOperatingModePtr top = Top();
    return top ? top->GetModeType() : omNone;
}

TOperatingModeTypes TMapOMD::RunningModes()
{
    TOperatingModeTypes r;
    for (const IOperatingModePtr& mode : FOMChain)
        r.Include(mode->GetModeType());
    return r;
}

QString TMapOMD::RunningModesStr()
{
    QString r;
    for (const IOperatingModePtr& mode : FOMChain) {
        // A mode started for an action is shown by the caption of the action, any other by its
        // own. Empty captions are left out together with their separator, so the text reads like
        // "first - second" from the bottom up.
        const QString part = mode->GetAction() != dbaNone ? DbActionCaption(mode->GetAction())
                                                           : OperatingModeCaption(mode->GetModeType());
        if (part.isEmpty())
            continue;
        if (!r.isEmpty())
            r += QStringLiteral(" - ");
        r += part;
    }
    return r;
}

// A mode without an action puts dbaNone into the set; ActiveAction, by contrast, passes such modes
// over.
TDBActions TMapOMD::RunningActions()
{
    TDBActions r;
    for (const IOperatingModePtr& mode : FOMChain)
        r.Include(mode->GetAction());
    return r;
}

TDBAction TMapOMD::GetActionMode(TOperatingModeType Mode)
{
    const IOperatingModePtr mode = GetRunningMode(Mode);
    return mode ? mode->GetAction() : dbaNone;
}

bool TMapOMD::GetActiveModeShift()
{
    const IOperatingModePtr top = Top();
    return top && top->GetShift();
}

void TMapOMD::SetActiveModeShift(bool Value)
{
    if (const IOperatingModePtr top = Top())
        top->SetShift(Value);
}

// Looks down from the top for the first mode that has an action: a helper mode with dbaNone
// started over an editing mode leaves the editing action the active one.
TDBAction TMapOMD::ActiveAction()
{
    for (size_t i = FOMChain.size(); i-- > 0;)
        if (FOMChain[i]->GetAction() != dbaNone)
            return FOMChain[i]->GetAction();
    return dbaNone;
}

// The result points into the register itself. Do not keep it across a RegisterMode, which may
// rewrite or move the entry.
const TMapOMD::TOMRegistrationItem* TMapOMD::FindMode(TOperatingModeType Mode) const
{
    for (const TOMRegistrationItem& item : FOMDB)
        if (item.ModeName == Mode)
            return &item;
    return nullptr;
}

// A second registration of a type under another class name replaces the class and the factory, so
// a later library can put its own mode in place of a general one. The same class name twice raises
// an exception.
void TMapOMD::RegisterMode(TOperatingModeType Mode, const QString& ClassName, const TOperatingModeFactory& Factory)
{
    for (TOMRegistrationItem& item : FOMDB)
        if (item.ModeName == Mode) {
            if (item.ClassName == ClassName)
                throw Exception(QStringLiteral("Error: mode already registered."));
            item.ClassName = ClassName;
            item.Factory = Factory;
            return;
        }
    FOMDB.push_back({Mode, ClassName, Factory});
}

// An entry with an empty factory counts as not registered, the same test that ModeActivate makes.
bool TMapOMD::IsModeRegistered(TOperatingModeType Mode)
{
    const TOMRegistrationItem* item = FindMode(Mode);
    return item && item->Factory;
}

void TMapOMD::ModeActivate(TOperatingModeType Mode, TDBAction DbAction)
{
    const TOMRegistrationItem* item = FindMode(Mode);
    if (!item || !item->Factory) {
        MessageErrorFmt(QStringLiteral("TMapOMD: Mód není registrován (%s)."), {OperatingModeCaption(Mode)});
        return;
    }
    const QString section = ModeSection(item->ClassName);
    // Made before anything changes: a constructor that fails leaves the
    // chain and the running mode as they were.
    // A command that writes does not work over the identification's
    // findings: the identification ends before it.
    if (Mode != omIdent && DbActionRec(DbAction).FileAcces == dafReadWrite && !EndIdentification(*this))
        return;
    const IOperatingModePtr mode = item->Factory(Mode, DbAction);
    // A factory may decline by returning nothing; the running mode has not been signalled yet and
    // simply goes on.
    if (!mode)
        return;
    // False tells the mode that it is only covered and stays in the chain; ModeDeactivate passes
    // true to a mode that leaves for good.
    if (const IOperatingModePtr top = Top())
        top->SignalDeactivate(false);
    // Pushed before its settings are loaded and before it is signalled, so that whatever these
    // calls ask of the chain already finds the new mode on top. The settings come before the
    // signal because the mode starts work with them.
    FOMChain.push_back(mode);
    if (const IMapCfgStoragePtr cfg = ModeStorage())
        mode->LoadConfiguration(cfg, section);
    mode->SignalActivate(true);
    if (const IMapWindowsPtr windows = MapWindows())
        windows->RedrawModes();
    if (const IMapGUIPtr gui = Gui()) {
        gui->ShowDependedTools(Mode);
        gui->RefreshControls();
    }
}

// Only the top mode can be ended; naming another one shows an error. False means that nothing
// changed, either for that reason or because the mode refused in CanFinish.
bool TMapOMD::ModeDeactivate(TOperatingModeType Mode)
{
    IOperatingModePtr top = Top();
    if (!top || top->GetModeType() != Mode) {
        MessageErrorFmt(QStringLiteral("Pokus o deaktivaci neaktivního módu (%s)."), {OperatingModeCaption(Mode)});
        return false;
    }
    if (!top->CanFinish())
        return false;
    // Taken off the chain before it is signalled: while it cleans up it no longer counts as
    // running, and Top gives the mode below. The local pointer still holds it for the signal and
    // for saving its settings.
    FOMChain.pop_back();
    top->SignalDeactivate(true);
    const TOMRegistrationItem* item = FindMode(Mode);
    if (item)
        if (const IMapCfgStoragePtr cfg = ModeStorage())
            top->SaveConfiguration(cfg, ModeSection(item->ClassName));
    // Released here unless a handler of the mode is still running: the
    // routed call holds it until it returns.
    top.reset();
    if (const IMapGUIPtr gui = Gui())
        gui->HideDependedTools(Mode);
    // The default cursor returns only with the end of the last mode. Otherwise the mode below
    // takes over again, and the false tells it that this is a return and not its first start.
    if (FOMChain.empty()) {
        if (const IMapWindowsPtr windows = MapWindows())
            windows->SetCursor(DefaultCursor, true);
    } else if (const IOperatingModePtr below = Top())
        below->SignalActivate(false);
    RedrawModesAndControls();
    return true;
}

// Ends modes from the top while their type is in the set and stops at the first that is not, even
// if deeper ones are. With A, B, C running and the set A and C, only C ends and the result is
// true. False means that a mode refused to finish.
bool TMapOMD::ModesDeactivate(const TOperatingModeTypes& Modes)
{
    bool result = true;
    while (result && !FOMChain.empty() && Modes.Contains(ActiveMode()))
        result = ModeDeactivate(ActiveMode());
    return result;
}

// ---- edit commands ------------------------------------------------------------------

template <class R>
R TMapOMD::AskTop(R (IOperatingMode::*Question)(), R Default)
{
    // Default is the answer when no mode runs. The question is a pointer to a virtual method, so
    // the call reaches the override of the actual mode.
    const IOperatingModePtr top = Top();
    return top ? ((*top).*Question)() : Default;
}

void TMapOMD::TellTop(void (IOperatingMode::*Command)())
{
    if (const IOperatingModePtr top = Top())
        ((*top).*Command)();
}

// The commands below concern the top mode alone: if it cannot undo, a mode beneath it is not
// asked. With no mode running the questions give false or an empty caption and the commands do
// nothing.
bool TMapOMD::CanDeleteSelect() { return AskTop(&IOperatingMode::CanDeleteSelect, false); }
bool TMapOMD::CanCutSelect() { return AskTop(&IOperatingMode::CanCutSelect, false); }
bool TMapOMD::CanCopySelect() { return AskTop(&IOperatingMode::CanCopySelect, false); }
bool TMapOMD::CanPasteSelect() { return AskTop(&IOperatingMode::CanPasteSelect, false); }
bool TMapOMD::CanUndo() { return AskTop(&IOperatingMode::CanUndo, false); }
bool TMapOMD::CanRedo() { return AskTop(&IOperatingMode::CanRedo, false); }
bool TMapOMD::CanSelectAll() { return AskTop(&IOperatingMode::CanSelectAll, false); }
bool TMapOMD::CanUnselectAll() { return AskTop(&IOperatingMode::CanUnselectAll, false); }
bool TMapOMD::CanInvertSelect() { return AskTop(&IOperatingMode::CanInvertSelect, false); }
bool TMapOMD::CanAccept() { return AskTop(&IOperatingMode::CanAccept, false); }
bool TMapOMD::CanClear() { return AskTop(&IOperatingMode::CanClear, false); }
void TMapOMD::DeleteSelect() { TellTop(&IOperatingMode::DeleteSelect); }
void TMapOMD::Undo() { TellTop(&IOperatingMode::Undo); }
void TMapOMD::Redo() { TellTop(&IOperatingMode::Redo); }
QString TMapOMD::UndoCaption() { return AskTop(&IOperatingMode::UndoCaption, QString()); }
QString TMapOMD::RedoCaption() { return AskTop(&IOperatingMode::RedoCaption, QString()); }
void TMapOMD::SelectAll() { TellTop(&IOperatingMode::SelectAll); }
void TMapOMD::UnselectAll() { TellTop(&IOperatingMode::UnselectAll); }
void TMapOMD::InvertSelect() { TellTop(&IOperatingMode::InvertSelect); }
void TMapOMD::Clear() { TellTop(&IOperatingMode::Clear); }

QString TMapOMD::Hint()
{
    const IOperatingModePtr top = Top();
    return top ? top->Hint() : QString();
}

void TMapOMD::CutSelect()
{
    if (const IOperatingModePtr top = Top()) {
        const auto list = std::make_shared<TMapObjects>();
        top->CutSelect(list);
        // An empty list is not copied, so a cut that took nothing leaves the clipboard as it was.
        // CopySelect keeps the same rule.
        if (list->GetCount() > 0)
            list->CopyToClipBoard();
    }
}

void TMapOMD::CopySelect()
{
    if (const IOperatingModePtr top = Top()) {
        const auto list = std::make_shared<TMapObjects>();
        top->CopySelect(list);
        if (list->GetCount() > 0)
            list->CopyToClipBoard();
    }
}

void TMapOMD::PasteSelect()
{
    if (const IOperatingModePtr top = Top()) {
        const auto list = std::make_shared<TMapObjects>();
        QString logText;
        // The mode gets the list only when the clipboard could be read; otherwise the text filled
        // in by the reading is shown to the user.
        if (list->PasteFromClipBoard(logText))
            top->PasteSelect(list);
        else
            MessageError(logText);
    }
}

// Accepting also ends the mode. That goes through ModeDeactivate, so a mode whose CanFinish
// refuses stays on top after it has accepted.
void TMapOMD::Accept()
{
    if (const IOperatingModePtr top = Top()) {
        top->Accept();
        ModeDeactivate(ActiveMode());
    }
}

TLines TMapOMD::SnapOutline()
{
    TLines r;
    // Empty while MakeMouseSnap is at work: that snap starts from the active point of the top
    // mode, and the outlines of the modes are not offered as its target.
    if (FMakingSnap)
        return r;
    // A copy, so that the walk and the modes in it survive a change of the chain made from within
    // SnapOutline.
    const std::vector<IOperatingModePtr> chain = FOMChain;
    for (const IOperatingModePtr& mode : chain)
        r += mode->SnapOutline();
    return r;
}

// ---- snapping -----------------------------------------------------------------------

namespace {

void ShowStatus(const QString& Text)
{
    if (const IMapGUIPtr gui = Gui())
        if (IMapMainForm* form = gui->GetMainForm())
            form->StatusMessage(Text);
}

void Beep(TBeepType BT)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(BT);
}

// The hourglass for the life of the object, the cursor before it afterwards,
// also when the snap raises.
class TWaitCursor
{
public:
    // Override cursors belong to QGuiApplication. In a program without one, or with only a
    // QCoreApplication, the cast gives null and the object does nothing.
    TWaitCursor() : FOn(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (FOn)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TWaitCursor()
    {
        // Qt keeps override cursors on a stack, so exactly one restore has to answer the one set
        // in the constructor. FOn ties the two together, and a copy of the object would restore
        // twice.
        if (FOn)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool FOn;
};

} // namespace

// Tries the layers first and the grid only when they give nothing, so a drawn object wins over a
// nearer grid node. When both fail the user hears the error sound and the mode is not called.
void TMapOMD::SnapAtPoint(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    if (!MapWin)
        return;
    const TWaitCursor wait;
    TSnapInfo info;
    TMapCoordF snapped;
    const IMapProjectionPtr projection = MapWin->GetProjection();
    const ISnapMgrPtr snap = Map ? Map->GetSnap() : nullptr;
    if (snap && snap->Snap(MapWin->GetWinID(), projection, RP, info, snapped)) {
        // The cast to unsigned turns a negative layer into a huge number, so one comparison guards
        // both ends of the caption table. A layer outside it is reported without a name.
        ShowStatus(QStringLiteral("Příchyt k vrstvě ") +
                   (unsigned(info.Layer) < unsigned(LayerTypeCount) ? LayerTypeCaptions[info.Layer] : QString()));
        Beep(btSnap);
        if (const IOperatingModePtr top = Top())
            top->SnapTo(MapWin, snapped, stClick, info);
        return;
    }
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    const IGridMgrPtr grid = paint ? paint->GetGrid() : nullptr;
    if (grid && projection && grid->GetWindowSnap(MapWin->GetWinID())) {
        const TMapCoordF node = grid->Snap(RP);
        double distance = std::hypot(node.X - RP.X, node.Y - RP.Y);
        // A distance this small is rounding noise and counts as an exact hit on the node.
        if (distance < ZeroCoord)
            distance = 0;
        // The reach is set in screen pixels and turned into map distance, so it feels the same at
        // every scale. With a reach of 10 pixels and 0.5 map units a pixel the limit is 5: a node
        // 4.9 away is taken, one 5 away is not.
        if (distance < SensitivityGridPixels(FCfg.Sensitivity) * projection->OnePixelSize()) {
            ShowStatus(QStringLiteral("Příchyt k mřížce"));
            if (const IOperatingModePtr top = Top())
                top->SnapTo(MapWin, node, stGrid, info);
            return;
        }
    }
    Beep(btError);
}

// Snaps from the top mode's active point in the active window, without a press of the button. It
// does nothing when either is missing.
void TMapOMD::MakeMouseSnap()
{
    const IOperatingModePtr top = Top();
    const IMapWindowPtr window = ActiveWindow();
    if (!top || !window)
        return;
    const TMapCoordF point = top->ActiveCoord();
    // Makes SnapOutline answer with nothing during the snap. The flag has to be cleared on both
    // ways out: left set after an exception, it would hide the outlines from all later snaps.
    FMakingSnap = true;
    try {
        SnapAtPoint(window, point);
    } catch (...) {
        FMakingSnap = false;
        throw;
    }
    FMakingSnap = false;
}
