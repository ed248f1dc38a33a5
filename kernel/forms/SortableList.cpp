/*
 * Wires a tree, its header menu and the form storage together: the options are set once, and the
 * handlers left behind change the sort column on header clicks and carry the header layout to and
 * from the ini section.
 */
#include "kernel/forms/SortableList.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"

void MakeSortableList(TcrTreeView& Tree, TcrTVHeaderPopupMenu& HeaderMenu, TFormStorage& Storage)
{
    HeaderMenu.SetPopupComponent(&Tree);
    Tree.SetHeaderPopupMenu(&HeaderMenu);

    TStringTreeOptions& options = Tree.TreeOptions();
    // The options are read as a copy, so the changed set must be written back to take effect.
    TVTAutoOptions autos = options.AutoOptions();
    autos.Include(toAutoSort);
    options.SetAutoOptions(autos);

    TVTHeader& header = Tree.Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoVisible);
    headerOptions.Include(hoShowSortGlyphs);
    header.SetOptions(headerOptions);

    // The header reports clicks of the left button only.
    Tree.OnHeaderClick = [&Tree](TCustomVirtualStringTree*, int Column) {
        TVTHeader& h = Tree.Header();
        // A click on the current sort column changes nothing, not even the direction.
        if (Column == h.SortColumn())
            return;
        h.SetSortColumn(Column);
        h.SetMainColumn(Column);
        Tree.SetFocusedColumn(Column);
    };
    Storage.OnRestorePlacement = [&Tree](TCustomIniFile& Ini, const QString& Section) {
        Tree.LoadHeaderLayout(&Ini, Section);
    };
    Storage.OnSavePlacement = [&Tree](TCustomIniFile& Ini, const QString& Section) {
        Tree.SaveHeaderLayout(&Ini, Section);
    };
}
