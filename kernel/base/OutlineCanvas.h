#pragma once
// The outline canvas as the map objects ask for it: a canvas that paints
// nothing and collects the outlines and the filled area of what is drawn on
// it. The canvases live in the display library, above the object model; the
// display library puts its creator in place, so that the objects and what
// only reads or writes maps link no widget library.
//
// The creator is put in place while the program starts (before any object
// is asked for its outline) and only read afterwards, from any thread; each
// canvas it makes belongs to the thread that asked for it.
#include "kernel/base/MapCanvasIntf.h"

#include <functional>
#include <memory>

// A new canvas of the given client size that is also an IMapCanvasOutline.
using TOutlineCanvasCreator = std::function<std::unique_ptr<IMapCanvas>(int ClientWidth, int ClientHeight)>;

// Puts Creator in place and returns the one it replaces.
TOutlineCanvasCreator SetOutlineCanvasCreator(TOutlineCanvasCreator Creator);

// One object seen from its two sides: Canvas to draw on, Outline to collect.
struct TOutlineCanvas
{
    std::unique_ptr<IMapCanvas> Canvas;
    IMapCanvasOutline* Outline = nullptr;
};

// A new outline canvas of the given client size. Raises Exception when no
// creator is in place or the one in place makes a canvas that collects
// nothing: a program that asks for outlines links the display library.
TOutlineCanvas CreateOutlineCanvas(int ClientWidth, int ClientHeight);
