/*
 * Combines the new set in place with the layer's selection, counts what is left and lets the
 * user's answer decide whether it replaces that selection. The layer is touched only after the
 * final question is accepted, so each earlier return leaves its selection alone, although NewSet
 * may already hold the combined objects. The redraw comes last, once the layer holds the new set.
 */
#include "kernel/attributes/SelectResult.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/SelectFile.h"

namespace {

// The map windows are numbered 0 to 3.
constexpr int MapWindowCount = 4;

void RedrawSelectionEverywhere()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const std::shared_ptr<IMapWindows> windows = gui ? gui->GetMapWindows() : nullptr;
    if (!windows)
        return;
    for (int w = 0; w < MapWindowCount; ++w)
        if (const IMapWindowPtr window = windows->GetWindow(TWinID(w)))
            window->RedrawSelect();
}

} // namespace

TSelectResult SelectResultStep(ILayerGRF& Layer, const ISelectFilePtr& NewSet, TSelectCombine Combine,
                               const TSelectResultStyle& Style)
{
    if (!NewSet)
        return srKeepOpen;
    if (Style.Combine && Combine != scNew) {
        const ISelectFilePtr current = Layer.SelectFile();
        if (Combine == scDisjunction)
            NewSet->Disjunction(current);
        else
            NewSet->Conjunction(current);
    }
    // Counted after combining: 12 found objects of which none is in the current selection give 0
    // under scConjunction and take the path for an empty set.
    const int count = NewSet->Count();
    if (count == 0 && !Style.AskAtZero) {
        if (Style.EmptyQuestion.isEmpty()) {
            OptionalWarningMsg(SelectNotFoundKey, QStringLiteral("Nenalezen žádný objekt!"));
            return srKeepOpen;
        }
        return ShowOptionalQuestion(SelectNotFoundKey, Style.EmptyQuestion, true) ? srEmptyAccepted : srKeepOpen;
    }
    const QString number = Style.Grouped ? FloatToStrGrouped(3, false, count) : QString::number(count);
    if (!ShowOptionalQuestion(SelectEstablishKey,
                              Style.CountPrefix + number + QStringLiteral(" objektů. Ustavit je jako nový výběr?"),
                              true))
        return srKeepOpen;
    Layer.SetSelectFile(NewSet);
    RedrawSelectionEverywhere();
    return srEstablished;
}
