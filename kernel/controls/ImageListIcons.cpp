#include "kernel/controls/ImageListIcons.h"

#include "kernel/controls/Resources.h"

#include <QCoreApplication>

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
    // Every tree and grid of the program takes the same list: made once for
    // each load of the images, the icons shared, not once per window.
    // Their pixmaps go with the application, not after it.
    static const TBtnImageList* made = nullptr;
    static quint64 madeGeneration = 0;
    static QList<QIcon> icons;
    const TAplikRes* res = AplikRes();
    const TBtnImageList* images = res ? &res->ImagesGUI : nullptr;
    if (!images || !images->Loaded() || !QCoreApplication::instance())
        return ImageListIcons(images);
    if (images != made || images->Generation() != madeGeneration) {
        if (!made)
            qAddPostRoutine([] {
                icons.clear();
                made = nullptr;
            });
        icons = ImageListIcons(images);
        made = images;
        madeGeneration = images->Generation();
    }
    return icons;
}
