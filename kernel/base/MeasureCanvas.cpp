/*
 * Keeps one process-wide creator function and makes measuring canvases by calling it.
 */
#include "kernel/base/MeasureCanvas.h"

#include "kernel/base/Exceptions.h"

namespace {

TMeasureCanvasCreator& Creator()
{
    // A function-local static is built on first use, so a creator can be registered even during
    // static initialisation.
    static TMeasureCanvasCreator creator;
    return creator;
}

} // namespace

TMeasureCanvasCreator SetMeasureCanvasCreator(TMeasureCanvasCreator Creator_)
{
    return std::exchange(Creator(), std::move(Creator_));
}

std::shared_ptr<IMapCanvas> CreateMeasureCanvas(int Width, int Height)
{
    const TMeasureCanvasCreator& creator = Creator();
    if (!creator)
        throw Exception(QStringLiteral("No measuring canvas: the display library is not linked"));
    return creator(Width, Height);
}
