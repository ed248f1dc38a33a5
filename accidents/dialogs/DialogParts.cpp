/*
 * Builds plain Qt widgets for the dialogs' forms, each owned by the parent it is given, and finds
 * the default database session through the global Map, giving null when the map or its manager is
 * missing.
 */
#include "accidents/dialogs/DialogParts.h"

#include "kernel/base/MapInterface.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QWidget>

QLineEdit* NewReadOnlyEdit(QWidget* Parent, const char* Name)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setReadOnly(true);
    return edit;
}

QWidget* NewWidgetRow(QWidget* Parent, std::initializer_list<QWidget*> Widgets)
{
    auto* row = new QWidget(Parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : Widgets) {
        // Gives the row ownership, also of widgets created without a parent.
        w->setParent(row);
        layout->addWidget(w);
    }
    return row;
}

IidaSessionPtr DefaultIdaSession()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
}
