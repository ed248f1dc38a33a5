#pragma once
// The measuring canvas as the map objects ask for it: a canvas that really
// lays out text on a small 32-bit image of its own, so that the objects can
// measure what a string covers without a window. The canvases live in the
// display library, above the object model; the display library puts its
// creator in place, as for the outline canvas.
//
// The creator is put in place while the program starts and only read
// afterwards, from any thread; each canvas it makes belongs to the thread
// that asked for it and owns its image.
#include "kernel/base/MapCanvasIntf.h"

#include <functional>
#include <memory>

// A new painting canvas over an image of Width x Height pixels.
using TMeasureCanvasCreator = std::function<std::shared_ptr<IMapCanvas>(int Width, int Height)>;

// Puts Creator in place and returns the one it replaces.
TMeasureCanvasCreator SetMeasureCanvasCreator(TMeasureCanvasCreator Creator);

// A new measuring canvas. Raises Exception when no creator is in place: a
// program that measures texts links the display library.
std::shared_ptr<IMapCanvas> CreateMeasureCanvas(int Width, int Height);
