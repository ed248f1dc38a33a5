/*
 * Menu helpers that look before they add, so that a repeated call leaves one sub-menu and one
 * entry for an action.
 */
#include "kernel/layers/networks/NetActions.h"

namespace netactions {

QStringList Parts(std::initializer_list<const char*> Items)
{
    QStringList parts;
    for (const char* item : Items)
        parts << QString::fromUtf8(item);
    return parts;
}

IMapMenuItemPtr SubItem(const IMapMenuItemPtr& Parent, const QString& Tag, double Position, const QString& Caption)
{
    IMapMenuItemPtr item = Parent->GetItem(Tag);
    // Position and Caption count only for a new item; one found by its tag keeps its own.
    if (!item) {
        item = Parent->Add(mikItem, Tag, Position);
        item->SetCaption(Caption);
    }
    return item;
}

void PlaceAction(const IMapMenuItemPtr& Item, QAction* Action, double Position)
{
    for (int i = 0; i < Item->ItemCount(); ++i)
        if (Item->GetItem(i)->Action() == Action)
            return;
    Item->Add(mikItem, QString(), Position)->SetAction(Action);
}

} // namespace netactions
