#pragma once
// What the graphic files ask of the graphic-file layer beyond ILayerGRF: its
// active file, its current selection set and the names it gives objects.
// The graphic-file layer implements it beside ILayerGRF; the files reach it
// through the registry's layer manager (GrfLayerQuery) and, when the program
// has no such layer, leave the values that depend on it as they were.
//
// Main thread only, like the layer.
#include "kernel/base/MapServices.h"
#include "kernel/grffiles/SelectFile.h"

#include <memory>

class IGrfLayerQuery
{
public:
    virtual ~IGrfLayerQuery() = default;
    // The table name of the layer's active graphic file; empty when it has none.
    virtual QString GetActiveTableName() = 0;
    // The layer's current selection set; null when it has none.
    virtual ISelectFilePtr GetSelectFile() = 0;
    // The name under which the layer shows the object Idt of its graphic
    // file TableName.
    virtual QString ObjectName(const QString& TableName, const TGrfIdt& Idt) = 0;
};
using IGrfLayerQueryPtr = std::shared_ptr<IGrfLayerQuery>;

// The graphic-file layer of the thread's registry as IGrfLayerQuery; null
// without a registry, a layer manager, its graphic-file layer, or when that
// layer does not answer these questions.
IGrfLayerQueryPtr GrfLayerQuery();
