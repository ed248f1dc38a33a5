/*
 * Turns a click, a snapped point or a text search into a list of identified map objects and tracks
 * which of them is active. Each of these sources ends in ListReplaced, which swaps the list,
 * forgets the index and passes on to ListChanged, where an open tool window is refreshed or,
 * without one, the layer's mark is emptied. SetActiveObjIndex copies the choice into the
 * graphic-file layer's work entry, opened in DoOnCreate and given up in DoOnDestroy. FList is
 * never null: a source without a result leaves an empty list.
 */
#include "kernel/layers/IdentMode.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/objects/GrfObject.h"

namespace {

// Null when the map, its GUI or the window manager is absent, so callers test one pointer.
IMapWindowsPtr Windows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

TLayerSet AllLayerKinds()
{
    TLayerSet all;
    for (int t = 0; t < LayerTypeCount; ++t)
        all.Include(TLayerType(t));
    return all;
}

// The layer kinds whose objects live in named tables: the hint names the table.
bool NamesTable(TLayerType Layer)
{
    return Layer == ltDig || Layer == ltGrf || Layer == ltSgf || Layer == ltRef || Layer == ltSap;
}

void Beep()
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(btOK);
}

} // namespace

TOMIdent::TOMIdent(TOperatingModeType ModeType, TDBAction Action)
    : TOperatingMode(ModeType, Action), FList(std::make_shared<TMapObjects>())
{
}

void TOMIdent::DoOnCreate()
{
    FList = std::make_shared<TMapObjects>();
    // Nothing identified yet: the work is the active file, whichever it
    // becomes while the mode runs.
    if (const ILayerGRFPtr grf = GrfLayer())
        grf->WorkActivate(IdentWorkName, QString(), QString(), TGrfIdt());
    FHint = IdentModeHint;
}

void TOMIdent::DoOnDestroy()
{
    if (const ILayerGRFPtr grf = GrfLayer())
        grf->WorkDeactivate(IdentWorkName);
}

std::shared_ptr<IGrfObject> TOMIdent::GetObj(int Index)
{
    if (Index < 0 || Index >= FList->GetCount())
        return nullptr;
    // The cast gives null for a listed object that is not graphic, so callers test the result even
    // for a valid index.
    return std::dynamic_pointer_cast<IGrfObject>(FList->GetObject(Index));
}

void TOMIdent::SetActiveObjIndex(int Value)
{
    // Stored unchecked: an index outside the list makes GetObj return null, which empties the work
    // entry below.
    FActiveIndex = Value;
    if (const ILayerGRFPtr grf = GrfLayer()) {
        const IGrfObjectPtr obj = GetObj(FActiveIndex);
        if (obj && obj->GetLayerType() == ltGrf) {
            const TIdaFullName table = obj->GetTable();
            grf->WorkActivate(IdentWorkName, table.TableName, table.Password, obj->GetIdt());
        } else
            grf->WorkActivate(IdentWorkName, QString(), QString(), TGrfIdt());
    }
    // Needed even without a graphic-file layer, because WindowPaint highlights by FActiveIndex.
    RedrawModesAndControls();
}

void TOMIdent::DeleteActiveObject()
{
    if (!ValidIndex())
        return;
    // Deleted first, since the new index is limited by the new count: with three objects and index
    // 2 the count falls to 2 and the index to 1; removing a sole object gives min(0, -1) = -1, no
    // active object.
    FList->Delete(FActiveIndex);
    // The mark follows the index, so the layer never marks an object that
    // left the list.
    SetActiveObjIndex(std::min(FActiveIndex, FList->GetCount() - 1));
    if (TTWIdent* window = TTWIdent::Find())
        window->UpdateIdent();
}

void TOMIdent::FindText(const QString& Text)
{
    const IMapWindowsPtr windows = Windows();
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    if (!window)
        return;
    // Map needs no test here: a window was found, and Windows() finds none without Map.
    auto* search = dynamic_cast<ILocalizationSearch*>(Map->GetLocalization().get());
    ListReplaced(search ? search->FindText(window->GetWinID(), Text) : nullptr, QStringLiteral("Text ") + Text);
}

void TOMIdent::ListReplaced(const IMapObjectsPtr& List, const QString& ActionName)
{
    // The given list is shared, not copied, so later deletions and clearing act on that same
    // object.
    FList = List ? List : std::make_shared<TMapObjects>();
    // An index into the old list means nothing in the new one.
    FActiveIndex = -1;
    Beep();
    // Set before ListChanged, so that a window refreshed there can already ask for the new name.
    FLastActionName = ActionName;
    ListChanged();
}

void TOMIdent::ListChanged()
{
    if (TTWIdent* window = TTWIdent::Find())
        window->UpdateIdent();
    else
        SetActiveObjIndex(-1);
}

void TOMIdent::SignalActivate(bool Started)
{
    (void)Started;
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSSIDENT")), true);
}

void TOMIdent::SignalDeactivate(bool Finished)
{
    // An unfinished deactivation keeps the list and the active index.
    if (!Finished)
        return;
    FList->Clear();
    FActiveIndex = -1;
    if (TTWIdent* window = TTWIdent::Find())
        window->UpdateIdent();
}

TMapRectF TOMIdent::SearchRect(const TMapCoordF& RP, double PixelSize, TSensitivity Sensitivity)
{
    // For example, 5 grid pixels of size 0.2 give d = 1, a square of side 2 around RP.
    const double d = SensitivityGridPixels(Sensitivity) * PixelSize;
    return InflateRectF(MakeRectF(RP, 0), d, d);
}

void TOMIdent::PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (!MapWin)
        return;
    M1 = RP;
    M2 = RP;
    const IMapProjectionPtr pr = MapWin->GetProjection();
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // Without a projection the pixel size is 0 and the rectangle shrinks to the clicked point.
    const TMapRectF rect = SearchRect(RP, pr ? pr->OnePixelSize() : 0, omd ? omd->Sensitivity() : isNormal);
    const IIdentMgrPtr ident = Map ? Map->GetIdent() : nullptr;
    ListReplaced(ident ? ident->Ident(MapWin->GetWinID(), pr, rect, AllLayerKinds()) : nullptr,
                 QStringLiteral("Souřadnice ") + FormatCoord(RP, cfJTSKmm, QStringLiteral("[%s, %s]")));
}

void TOMIdent::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                      const TSnapInfo& SnapInfo)
{
    (void)SnapType, (void)SnapInfo;
    // The snap details are dropped: the search runs around RP over all layer kinds, as for a plain
    // click.
    PointingDeviceClick(MapWin, RP, false);
}

void TOMIdent::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (!MapWin)
        return;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const TLayerArray order = layers ? layers->GetDrawOrder(MapWin->GetWinID()) : TLayerArray();
    const TSnapInfo info = MapWin->QuickInfo(RP, order);
    const std::shared_ptr<ILayerComm> layer = info.Layer != ltNone && layers ? layers->GetLayer(info.Layer) : nullptr;
    if (!layer) {
        SetWindowsCursor(crCross, true);
        FHint = IdentModeHint;
        return;
    }
    // The cursor shows whether the layer lets the object under the pointer be identified in this
    // window.
    SetWindowsCursor(layer->IsIdent(MapWin->GetWinID(), info) ? MapCursor(QStringLiteral("CUR_CROSSIDENT")) : crCross,
                     true);
    QString hint = IdentElementCaption(info.Layer) + QLatin1Char(' ');
    // Each backslash is replaced in a copy of the name: "A\B" is shown as "A: B".
    if (NamesTable(info.Layer))
        hint += QString(info.TableName).replace(QLatin1Char('\\'), QStringLiteral(": ")) + QLatin1Char(' ');
    FHint = hint + layer->ObjectName(info.TableName, info.Idt);
}

void TOMIdent::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (const IGrfObjectPtr obj = ValidIndex() ? GetObj(FActiveIndex) : nullptr)
        obj->Draw(MC, dmIdent);
}

TMapRectF TOMIdent::ActiveRect(float Angle)
{
    if (const IGrfObjectPtr obj = ValidIndex() ? GetObj(FActiveIndex) : nullptr)
        return obj->Rect(Angle);
    return {{}, {}, Angle};
}

TSnapTypes TOMIdent::CanSnap()
{
    TSnapTypes types;
    types.Include(stPrecissionInput);
    types.Include(stGpsInput);
    return types;
}

void TOMIdent::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    // Read from the list directly rather than through GetObj, so an object that is not graphic can
    // be copied too.
    const IMapObjectPtr active = ValidIndex() ? FList->GetObject(FActiveIndex) : nullptr;
    if (!ClipBoard || !active)
        return;
    QString logText;
    // The present clipboard content is loaded first, so there is something to join; a failure ends
    // here with nothing added.
    if (!ClipBoard->PasteFromClipBoard(logText)) {
        MessageError(logText);
        return;
    }
    // With three objects loaded, agreeing leaves four and declining leaves only the active one; an
    // empty clipboard asks nothing.
    if (ClipBoard->GetCount() > 0 &&
        !ShowOptionalQuestion(IdentClipboardQuestionId,
                              QStringLiteral("Přidat k stávajícím objektům ve schránce (%1)?").arg(ClipBoard->GetCount()),
                              false))
        ClipBoard->Clear();
    ClipBoard->Add(active);
}

void RegisterIdentModeClass()
{
    // Running the creator only hands the dispatcher a factory; the mode object is made when that
    // factory is called. A missing "Mode" reads as 0.
    RegisterClassCreator(QStringLiteral("TOMIdent"), [](QVariantMap& Params) {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), QStringLiteral("TOMIdent"),
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOMIdent>(Mode, Action);
                          });
        return true;
    });
}
