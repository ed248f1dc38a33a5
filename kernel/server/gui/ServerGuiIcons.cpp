/*
 * Hands the server's windows the shared GUI images as icons.
 */
#include "kernel/server/gui/ServerGuiIcons.h"

#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"

QList<QIcon> ServerGuiIcons()
{
    return GuiImageIcons();
}
