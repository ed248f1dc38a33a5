/*
 * Brackets a write into the active graphic file and passes imported objects through the
 * application's hooks. The constructor takes the layer, application and archive from the global
 * Map once and opens the bracket; the destructor closes it on those same objects, in reverse
 * order. A missing service is kept as a null pointer, and the methods then fall back to a default
 * or do nothing. The free functions at the end work on single objects and need no bracket
 * instance.
 */
#include "kernel/exchange/import/ActiveFileImport.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// The imported objects fill the view but for a narrow margin.
constexpr double ShownMargin = 1.05;
// The view history's picture of a view set to found objects.
constexpr int ShownIcon = 150;

// The scales at which both the layer and the active file are drawn: the
// tighter bound of each side, 0 leaving a side open.
TMapScaleRange DrawnScales(ILayerGRF& Layer)
{
    const auto cfg = std::dynamic_pointer_cast<ILayerGrfCfg>(Layer.GetCfg());
    if (!cfg)
        return {};
    // The layer's range is narrowed by the file's. With the layer at 0 to 5000 and the file at
    // 1000 to 0, the result is 1000 to 5000: the larger Min wins, and a Max of 0 counts as
    // unlimited, so it must not be compared as a small number.
    TMapScaleRange drawn = cfg->GetScaleRange();
    if (const IGrfFileCfgPtr file = cfg->GetActiveFileCfg()) {
        const TMapScaleRange own = file->GetScaleRange();
        drawn.Min = std::max(drawn.Min, own.Min);
        if (own.Max > 0 && (drawn.Max == 0 || own.Max < drawn.Max))
            drawn.Max = own.Max;
    }
    return drawn;
}

bool Drawn(const TMapScaleRange& Range, double Scale)
{
    // Both bounds belong to the range: with 1000 to 5000 the scale 5000 is drawn and 5001 is not.
    // A Max of 0 has to be tested apart, or an open range would draw nothing.
    return Range.Min <= Scale && (Range.Max == 0 || Scale <= Range.Max);
}

} // namespace

TActiveFileImport::TActiveFileImport(const QString& Caption, TDBAction Action) : FAction(Action)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    FLayer = layers ? layers->GetGrf() : nullptr;
    FApp = FLayer ? FLayer->GetApp() : nullptr;
    FArchive = Map ? Map->GetArchive() : nullptr;
    // The memory opens before the application's action begins, so whatever the application does
    // from BeginAction to EndAction falls inside it.
    if (FArchive)
        FArchive->MemoryBegin(Caption, {FLayer ? FLayer->ActiveDatabaseName() : QString()}, 0, 0);
    if (FApp)
        FApp->BeginAction(FAction);
}

TActiveFileImport::~TActiveFileImport()
{
    if (FApp)
        FApp->EndAction(FAction);
    if (FArchive)
        FArchive->MemoryEnd();
}

IGrfFilePtr TActiveFileImport::DestFile() const
{
    return FLayer ? FLayer->ActiveFile(true) : nullptr;
}

uint32_t TActiveFileImport::User() const
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->ActiveUser() : 0;
}

TDateTime TActiveFileImport::Time() const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

void TActiveFileImport::OfferToShowImported() const
{
    if (!FArchive || !FLayer)
        return;
    // The rectangle comes from the archive's memory of the active database, so this has to be
    // called while the bracket is still open. A null rectangle means there is nothing to show, and
    // no question is asked.
    const TMapRectF rect = FArchive->MemoryRect(FLayer->ActiveDatabaseName());
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const std::shared_ptr<IMapWindows> windows = gui ? gui->GetMapWindows() : nullptr;
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (RectFIsNull(rect) || !pr || !pr->Assigned())
        return;
    // Objects inside the view that its scale does not draw are as unseen as
    // those outside it.
    const TMapScaleRange drawn = DrawnScales(*FLayer);
    const bool inside = RectInRect(rect, pr->BoundingRect());
    if (inside && Drawn(drawn, pr->Scale()))
        return;
    if (!MessageQuestion(inside ? QStringLiteral("Importované objekty se v měřítku mapového okna nekreslí.<br>Zobrazit je?")
                                : QStringLiteral("Importované objekty leží mimo mapové okno.<br>Zobrazit je?")))
        return;
    // A single point has a rectangle without size, from which no scale can be worked out. The
    // current scale is kept instead, limited to the drawn range, and the view is centred on the
    // point.
    if (rect.P1 == rect.P2)
        pr->SetProjection(pr->ClientDpi(), rect.P1, LimitToScaleRange(drawn, pr->Scale()), pr->Rotation());
    else
        pr->SetProjection(pr->ClientDpi(), ScaleRectF(rect, ShownMargin), drawn);
    window->Memory(QStringLiteral("importované objekty"), ShownIcon, wzClear);
}

bool PassImportHooks(TDBAction Action, IGrfObjectPtr& Obj, const QString& AppDataName, TNewIdtMethod Method,
                     QString& LogText, const std::function<void(IGrfObject&)>& BeforeAdmin)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? layers->GetGrf() : nullptr;
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    Obj->SetAppData(AppDataName, QString::number(int(Method)));
    const auto clear = qScopeGuard([&Obj, &AppDataName] {
        // DbAdmin may have replaced or dropped the object, and the guard holds the caller's
        // pointer by reference: it clears the mark on whatever Obj holds at the end, if anything.
        if (Obj)
            Obj->SetAppData(AppDataName, QString());
    });
    // BeforeAdmin is not called on this path either.
    if (!app)
        return true;
    if (!app->AcceptObject(Action, *Obj, LogText)) {
        ProgressWarning(LogText);
        return false;
    }
    if (BeforeAdmin)
        BeforeAdmin(*Obj);
    // The order of the tests matters: Obj may be null after DbAdmin and is dereferenced only once
    // that is ruled out. A dropped object therefore counts as refused.
    if (!app->DbAdmin(Action, Obj, LogText) || !Obj || !app->AcceptChanges(Action, *Obj, LogText)) {
        ProgressWarning(LogText);
        return false;
    }
    return true;
}

void CopyTemplateDisplay(const IGrfObjectPtr& Template, IGrfObject& Obj)
{
    if (!Template)
        return;
    // The kind of Obj picks the branch, and the template must then cast to the same kind. A line
    // template for a point leaves the point's display as it was.
    if (auto* point = dynamic_cast<IObjPoint*>(&Obj)) {
        if (const auto from = std::dynamic_pointer_cast<IObjPoint>(Template))
            point->SetDisplay(from->GetDisplay());
    } else if (auto* area = dynamic_cast<IObjArea*>(&Obj)) {
        if (const auto from = std::dynamic_pointer_cast<IObjArea>(Template))
            area->SetDisplay(from->GetDisplay());
    } else if (auto* line = dynamic_cast<IObjLine*>(&Obj)) {
        if (const auto from = std::dynamic_pointer_cast<IObjLine>(Template))
            line->SetDisplay(from->GetDisplay());
    }
}
