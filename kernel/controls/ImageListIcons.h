#pragma once
// The pictures of an image list as the icons that trees, grids and menus
// take by image number.
#include <QIcon>
#include <QList>

class TBtnImageList;

// Every image of Images as an icon (normal, greyed and highlighted forms),
// in the list's order; none for a null or unloaded list.
QList<QIcon> ImageListIcons(const TBtnImageList* Images);

// The program's shared GUI images (the resources' ImagesGUI) as icons; none before the resources are loaded.
QList<QIcon> GuiImageIcons();
