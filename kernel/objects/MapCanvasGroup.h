#pragma once
// The group canvas as the objects see it: a canvas that turns what is drawn
// on it into graphic objects of one table, level and palette. The canvas is
// made of the object classes, so it lives above this library and registers
// its maker at start-up; without a maker an object cannot list the objects
// its drawing consists of.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapCanvasIntf.h"

#include <QList>
#include <functional>
#include <memory>

class IGrfObject;
using TGrfObjects = QList<std::shared_ptr<IGrfObject>>;

class IMapCanvasGroup
{
public:
    virtual ~IMapCanvasGroup() = default;
    // The canvas to draw on.
    virtual IMapCanvas& Canvas() = 0;
    // The graphic objects made of what was drawn so far.
    virtual TGrfObjects Objects() = 0;
};

// Makes a group canvas with a copy of Projection for the objects of Table at
// Level, in the colours of Palette; the two flags split dashed lines and
// hatches into their pieces.
using TMapCanvasGroupMaker = std::function<std::unique_ptr<IMapCanvasGroup>(
    const IMapProjection& Projection, const TIdaFullName& Table, const TPalette& Palette, uint16_t Level,
    bool SplitDashes, bool SplitHatches)>;

// An empty maker removes the registered one.
void SetMapCanvasGroupMaker(TMapCanvasGroupMaker Maker);
const TMapCanvasGroupMaker& MapCanvasGroupMaker();
