#pragma once
// What the two design-file wizards share of their level settings files: the
// file dialogs ("Uložit", "Načíst") and the writing and reading of the file
// (a configuration store written to a text file) with their messages. What
// the keys are is each wizard's own.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"

#include <QString>
#include <functional>

class QPlainTextEdit;
class QWidget;

// The settings file chosen for saving or loading; empty when cancelled.
// Seam, when set, answers instead of the dialog, with the dialog's title.
QString AskDgnLevelSettingsFile(QWidget* Parent, bool Save, const std::function<QString(const QString&)>& Seam);
// Writes Cfg to FileName; false with the error shown when it cannot.
bool SaveDgnLevelSettings(const IMapCfgStoragePtr& Cfg, const QString& FileName);
// The store read from FileName when its section Section holds "Version" 1;
// null, with the error or the warning shown, otherwise.
IMapCfgStoragePtr LoadDgnLevelSettings(const QString& FileName, const QString& Section);

// A number typed with a decimal point or comma; Default when it is none.
double DgnWizardNumber(const QString& Text, double Default);
// The extent read-out of the wizards: Rect mapped by the shift (MoveY,
// MoveX) and the scale Zoom, negated for the third quadrant, in two lines
// "[y, x]" of the user's coordinate format; the text black when the mapped
// extent lies wholly inside the working rectangle, red otherwise. Answers
// whether it does.
bool ShowDgnImportExtent(QPlainTextEdit& Memo, const TMapRectF& Rect, double MoveY, double MoveX, double Zoom,
                         bool Negative);
