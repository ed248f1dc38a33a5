#include "kernel/server/gui/ServerGuiIcons.h"

#include "kernel/controls/Resources.h"

QList<QIcon> ServerGuiIcons()
{
    QList<QIcon> icons;
    if (const TAplikRes* res = AplikRes(); res && res->ImagesGUI.Loaded())
        for (int i = 0; i < res->ImagesGUI.ImageCount(); ++i)
            icons << res->ImagesGUI.GetIcon(i);
    return icons;
}
