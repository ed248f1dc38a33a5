// Placing the labels of the objects in hand on the map:
//   PlaceLabel - each object in hand accepted by the application and locked
//   into FModeObjects - the label mode on the last object locked, which is
//   shown by its label alone meanwhile - PlaceLabelDone - the shift,
//   rotation, visibility and display the user gave the label copied into
//   every locked object for the active label theme (its text too when the
//   mode allowed rewriting it), given to the application (DbAdmin) and the
//   object rewritten, both in one transaction of the work database - each
//   lock released.
// The text may be rewritten only for one object, on a level that lets the
// user edit label texts, while the active label theme is not one of the
// application's: the application's themes take their texts from the records.
// In a turned view the label cannot be placed when the work file turns its
// labels otherwise than with the objects: what the user saw would not be
// what is stored. Every lock taken is released on every path, as for the
// connections (LayerGrfConnect.cpp). Messages are mark-up: names and the
// application's texts are escaped. Main thread only.
#include "kernel/layers/grf/LayerGrfPending.h"
#include "kernel/layers/grf/LayerGrfTranModes.h"

#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QScopeGuard>

using namespace grfedit;

namespace {

// A Boolean written as text: "true" or "false" in any case, or a whole
// number (0 false, any other true); Default for anything else.
bool StrToBoolDef(const QString& Text, bool Default)
{
    const QString text = Text.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool number = false;
    const qlonglong value = text.toLongLong(&number);
    return number ? value != 0 : Default;
}

} // namespace

void TLayerGRF::PlaceLabel()
{
    if (!ActionPrepared(dbaPlaceLabel))
        return;
    const IMapWindowPtr window = ActiveWindow();
    if (!window) {
        MessageWarning(QStringLiteral("Není aktivní mapové okno!"));
        return;
    }
    const IMapProjectionPtr pr = window->GetProjection();
    const IGrfFileCfgPtr fileCfg = WorkFileCfg();
    if (pr && pr->Rotation() != 0 && fileCfg && fileCfg->GetObjectCfg().SymbolRotation != srObject) {
        MessageWarning(
            QStringLiteral("Nelze editovat popisku v natočeném výřezu, když je změněn způsob natáčení popisek!"));
        return;
    }
    // Whatever does not reach the running mode gives back every lock taken.
    auto abandon = qScopeGuard([this] { AbandonModeObjects(); });
    // A walk broken off still places the labels of the objects locked.
    LockModeObjects(dbaPlaceLabel, QStringLiteral("umístění textové popisky"));
    const int count = FModeObjects ? FModeObjects->Count() : 0;
    if (count == 0 || !TranObj)
        return;
    TranObj->SetLabelDraw(true);
    const std::shared_ptr<IOperatingMode> running = StartModeOnObjects(dbaPlaceLabel, omGrfLabel);
    auto* mode = dynamic_cast<IOMGrfLabel*>(running.get());
    if (!mode) {
        // A mode of another make cannot finish the operation.
        if (running)
            Omd()->ModeDeactivate(omGrfLabel);
        return;
    }
    abandon.dismiss();
    mode->SetGrfObject(TranObj);
    mode->SetCallBack([this](TDBAction, bool Ok, const IGrfObjectPtr& Src) { PlaceLabelDone(Ok, Src); });
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const int32_t theme = cfg ? cfg->GetActiveLabelTheme() : 0;
    FLabelTextAllowed = count == 1 && FAppInterface->GetLevel(TranObj->GetLevel()).AllowEditLabelText &&
                        !FAppInterface->GetLabelThemeExists(theme);
    mode->SetAllowEditText(FLabelTextAllowed);
    // Until the mode ends the object is shown by its label alone, which
    // the mode draws.
    JustEditedObjectAdd(TranObj->GetIdt());
    TranObj->SetBodyDraw(false);
    TranObj->SetLabelDraw(true);
    DrawObject(TranObj, dmErase, true);
}

void TLayerGRF::PlaceLabelDone(bool Ok, const IGrfObjectPtr& SrcObj)
{
    JustEditedObjectClear();
    // Declared first: runs after the bracket and the archive step closed.
    const auto end = qScopeGuard([this] {
        RedrawAllSelect();
        ForgetModeObjects();
    });
    if (!ModeStoreBegins(Ok, SrcObj))
        return;
    // The mode's word alone does not spread one text over several objects.
    const bool takeText = FLabelTextAllowed && StrToBoolDef(SrcObj->GetAppData(QStringLiteral("AllowEditLabelText")), false);
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    TEditOperation operation(*this, dbaPlaceLabel, QStringLiteral("editace textové popisky"));
    FModeObjects->ReadObjects(pmProgress, QStringLiteral("umísťuji popisku"), QString(), [&](const IGrfObjectPtr& Obj) {
        const auto release = qScopeGuard([&] { ReleaseModeLock(Obj); });
        IGrfObjectPtr dup = std::dynamic_pointer_cast<IGrfObject>(Obj->Duplicate());
        if (!dup)
            return;
        DrawObject(dup, dmErase, false);
        const int32_t theme = cfg ? cfg->GetActiveLabelTheme() : 0;
        if (takeText)
            dup->SetLabelText(theme, SrcObj->GetLabelText(theme));
        dup->SetLabelMove(theme, SrcObj->GetLabelMove(theme));
        dup->SetLabelRotation(theme, SrcObj->GetLabelRotation(theme));
        dup->SetLabelShow(theme, SrcObj->GetLabelShow(theme));
        dup->SetLabelDisplay(SrcObj->GetLabelDisplay());
        if (AdminAndReplace(dbaPlaceLabel, dup, true, QStringLiteral(" nelze zapsat!"), {}))
            DrawObject(dup, dmNormal, false);
        else
            // The object stays as stored: it is shown so again.
            DrawObject(Obj, dmNormal, false);
    });
}
