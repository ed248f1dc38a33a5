#pragma once
// A list the user sorts by clicking a column's header, whose columns he hides
// from the header's menu, and whose layout comes back with the window.

class TcrTreeView;
class TcrTVHeaderPopupMenu;
class TFormStorage;

// The list keeps itself in the order of its sort column; a click on another
// sortable column's header makes that column the sort column and keeps the
// direction. The columns' order, widths, visibility and sorting are saved and
// restored with Storage's placement. Tree, HeaderMenu and Storage belong to one
// window and live as long as each other.
void MakeSortableList(TcrTreeView& Tree, TcrTVHeaderPopupMenu& HeaderMenu, TFormStorage& Storage);
