/*
 * Keeps the registered creator and pairs each new canvas with its outline side.
 */
#include "kernel/base/OutlineCanvas.h"

#include "kernel/base/Exceptions.h"

namespace {

TOutlineCanvasCreator& Creator()
{
    static TOutlineCanvasCreator creator;
    return creator;
}

} // namespace

TOutlineCanvasCreator SetOutlineCanvasCreator(TOutlineCanvasCreator Creator_)
{
    return std::exchange(Creator(), std::move(Creator_));
}

TOutlineCanvas CreateOutlineCanvas(int ClientWidth, int ClientHeight)
{
    const TOutlineCanvasCreator& creator = Creator();
    if (!creator)
        throw Exception(QStringLiteral("No outline canvas: the display library is not linked"));
    TOutlineCanvas result;
    result.Canvas = creator(ClientWidth, ClientHeight);
    // Outline points into the object that Canvas owns, so it is valid only while Canvas lives. A
    // null canvas also gives a null Outline and raises the exception below.
    result.Outline = dynamic_cast<IMapCanvasOutline*>(result.Canvas.get());
    if (!result.Outline)
        throw Exception(QStringLiteral("No outline canvas: the registered canvas collects no outline"));
    return result;
}
