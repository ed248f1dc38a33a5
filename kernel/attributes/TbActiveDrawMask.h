#pragma once
// TTbActiveDrawMask: the tool bar of the active graphic file's draw mask
// ("Aktivní maska kresby"). A draw mask is a saved selection of the file
// (SelectLoad.h): while one is active, only its objects are drawn normally,
// the others in the file's outline style or not at all. The bar lists the
// file's saved selections to choose the mask from, switches the mask off,
// toggles how the other objects are drawn, makes a new mask from the current
// selection and deletes the active one. The menu item "GrfActiveDrawMask"
// under Tools, Styles offers the same choices. Main thread only.
#include "kernel/forms/MapToolBar.h"

#include <QList>
#include <QString>

class QAction;
class QMenu;

class TTbActiveDrawMask : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbActiveDrawMask(QWidget* Owner);

    static constexpr int Image = 627;
    // A_DrawMasked while the others are drawn in outline, and while they
    // are left out.
    static constexpr int OutlineImage = 640;
    static constexpr int HiddenImage = 641;

    QAction* A_ActiveDrawMask = nullptr;
    QAction* A_ClearMask = nullptr;
    QAction* A_SeleToMask = nullptr;
    QAction* A_DeleteMask = nullptr;
    QAction* A_DrawMasked = nullptr;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    void RefreshCfg() override;

    // Rebuilds the registered bar; nothing without it.
    static void UpdateData();
    // Registers "TTbActiveDrawMask" (the bar, once) and
    // "TTbActiveDrawMask.UpdateData" by class name, and the layer
    // configuration's hooks.
    static void Register();

    void RebuildItems();
    // Makes the saved selection named by Item's caption the mask.
    void MaskClick(QAction* Item);
    // Fills the submenu of the menu item as it opens.
    void OnPopup(QMenu* Menu);

    void A_ClearMaskExecute();
    void A_DrawMaskedExecute();
    void A_SeleToMaskExecute();
    void A_DeleteMaskExecute();

    // The mask items of the bar (one per saved selection) in their order.
    QList<QAction*> MaskItems() const { return FMaskItems; }
    // The bar's items in order: "|" a separator, otherwise the item's text
    // (an action's object name for the bound ones).
    QStringList Items() const;

private:
    QList<QAction*> FItems;
    QList<QAction*> FMaskItems;
};
