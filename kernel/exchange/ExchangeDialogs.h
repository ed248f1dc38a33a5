#pragma once
// How the import and export dialogs reach the graphic-file layer, which
// opens them by class name (kernel/forms/ClassCreators.h) with the active
// file's database, table and password and the dialog's caption. A library
// that provides a dialog registers it here at start-up. Main thread only.
#include "kernel/exchange/ExportDlg.h"

#include <QString>
#include <functional>

// Runs a dialog over a graphic file; true when its work ran and completed.
using TExchangeDialogExecute = std::function<bool(const QString& Database, const QString& Table,
                                                  const QString& Password, const QString& Caption)>;

// Registers the creator of ClassName: it reads the layer's parameters
// ("Database", "Table", "Password", "Caption") and calls Execute with them.
// With Right, the creator itself asks the logged-in user's right first and
// refuses with a warning without it: whoever reaches the class by its name
// (a menu, a tool bar, a form's button) is held to the right the menu shows
// the command by.
void RegisterExchangeDialog(const QString& ClassName, const TExchangeDialogExecute& Execute,
                            const QString& Right = QString());
// The warning of a refused dialog, "%s" its caption.
extern const QString& MsgExchangeRightMissing; // "Nemáte oprávnění ke spuštění akce „%s“."
// Whether the logged-in user holds Right (an empty one is held by all);
// without it MsgExchangeRightMissing is shown with Caption. The check of a
// dialog's class-name entry, which whoever reaches the class is held to.
bool ExchangeRightHeld(const QString& Right, const QString& Caption);

// An export dialog of class T under ClassName, run by TfrmExport::Execute,
// held to Right when one is given.
template <class T>
void RegisterExportDialog(const QString& ClassName, const QString& Right = QString())
{
    RegisterExchangeDialog(
        ClassName,
        [](const QString& Database, const QString& Table, const QString& Password, const QString& Caption) {
            return TfrmExport::Execute<T>(Database, Table, Password, Caption);
        },
        Right);
}
