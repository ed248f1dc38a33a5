#pragma once
// The last step of every selection dialog: the new selection set, combined
// with the graphic-file layer's current selection as the dialog's radio
// buttons ask, is offered to the user and, when accepted, becomes the
// layer's selection and is redrawn in every open map window. The dialogs
// differ only in the details that TSelectResultStyle names. Main thread only.
#include "kernel/base/MapServices.h"

#include <QString>
#include <memory>

class ISelectFile;

// How the new set meets the current selection: replaces it, is added to it
// (union) or keeps only what is also in it (intersection).
enum TSelectCombine { scNew, scDisjunction, scConjunction };

// The message keys of the step.
inline const QString SelectNotFoundKey = QStringLiteral("Výběr objektů\\Nenalezení objektů");
inline const QString SelectEstablishKey = QStringLiteral("Výběr objektů\\Ustavení objektů jako nový výběr");

struct TSelectResultStyle
{
    // False when the dialog has combined the sets itself already.
    bool Combine = true;
    // The count with its digits grouped by three ("1 234"), else plain.
    bool Grouped = true;
    // The first word of the question.
    QString CountPrefix = QStringLiteral("Nalezeno ");
    // The question is asked also for an empty set (no empty warning then).
    bool AskAtZero = false;
    // Not empty: for an empty set this question (key SelectNotFoundKey)
    // replaces the warning; Yes ends the dialog, the selection unchanged.
    QString EmptyQuestion;
};

enum TSelectResult {
    srKeepOpen,      // the dialog stays open, the selection unchanged
    srEstablished,   // the set is the layer's selection now; the dialog ends with OK
    srEmptyAccepted  // the empty result was accepted by EmptyQuestion; the dialog ends with OK
};

// Runs the step on NewSet for Layer; the layer's current selection is that
// of Layer.SelectFile().
TSelectResult SelectResultStep(ILayerGRF& Layer, const std::shared_ptr<ISelectFile>& NewSet, TSelectCombine Combine,
                               const TSelectResultStyle& Style = TSelectResultStyle());
