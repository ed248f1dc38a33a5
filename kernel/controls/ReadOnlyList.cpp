/*
 * Turns a tree view into a list for picking rows: each option set is read, changed and stored
 * back.
 */
#include "kernel/controls/ReadOnlyList.h"

#include "kernel/controls/CrTreeView.h"

void MakeReadOnlyList(TcrTreeView& Tree, bool MultiSelect)
{
    TStringTreeOptions& options = Tree.TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toFullRowSelect);
    // Without MultiSelect the flag stays as the tree had it; it is not cleared.
    if (MultiSelect)
        selection.Include(toMultiSelect);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    misc.Exclude(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    TVTHeader& header = Tree.Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoVisible);
    header.SetOptions(headerOptions);
}
