#include "kernel/controls/ImageListIcons.h"

#include "kernel/controls/Resources.h"

QList<QIcon> ImageListIcons(const TBtnImageList* Images)
{
    QList<QIcon> icons;
    if (!Images)
        return icons;
    icons.reserve(Images->ImageCount());
    for (int i = 0; i < Images->ImageCount(); ++i)
        icons << Images->GetIcon(i);
    return icons;
}

QList<QIcon> GuiImageIcons()
{
    const TAplikRes* res = AplikRes();
    return ImageListIcons(res ? &res->ImagesGUI : nullptr);
}
