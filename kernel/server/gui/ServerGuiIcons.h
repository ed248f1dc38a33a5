#pragma once
// The shared GUI images as icons, for the trees and grids of the server's
// windows; empty before the resource module has loaded them.
#include <QIcon>
#include <QList>

QList<QIcon> ServerGuiIcons();
