/*
 * Opens the map window's print dialog through the menu and returns once its printer has had time
 * to change.
 */
#include "journeys/PrintSteps.h"

#include <QComboBox>
#include <QTimer>

namespace journey {

TScript OpenMapWindowPrint(TJourney& J, QPointer<QWidget>& Dialog, QStringList* Printers)
{
    J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Obsah mapového okna"), QStringLiteral("na tiskárnu ...")});
    auto shown = J.Window(QStringLiteral("Tisk mapového okna"));
    QWidget* dialog = co_await shown;
    Dialog = dialog;
    if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
        for (int i = 0; Printers && i < printers->count(); ++i)
            *Printers << printers->itemText(i);
        // Runs from the event loop during the pause below; with three printers it picks index 2.
        QTimer::singleShot(0, printers, [printers] { printers->setCurrentIndex(printers->count() - 1); });
    }
    auto chosen = J.Pause(100);
    co_await chosen;
}

} // namespace journey
