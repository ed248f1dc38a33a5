#include "kernel/controls/Controls.h"

#include <QWidget>

void EnableChildren(QWidget* Control, bool Enabled, bool Recursive)
{
    if (!Control)
        return;
    const auto children = Control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        child->setEnabled(Enabled);
        if (Recursive)
            EnableChildren(child, Enabled, true);
    }
}
