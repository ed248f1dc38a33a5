#pragma once
// The tree view set up as a list the user reads and picks whole rows from.

class TcrTreeView;

// Rows selected whole, cells not edited, nothing expanded on a double click, the header shown; with
// MultiSelect several rows at once.
void MakeReadOnlyList(TcrTreeView& Tree, bool MultiSelect = false);
