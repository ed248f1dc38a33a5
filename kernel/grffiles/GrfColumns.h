#pragma once
// The display values that graphic files and the attribute tables keyed by
// their identifiers share: the lock text of an object, the graphic-file
// layer's selection, the linked documents and the levels from the cache.
// Each reaches its service through the thread's registry and answers "no
// value" when the service is missing, so that the caller leaves the stored
// value as it came. Main thread only.
#include "kernel/base/MapServices.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/SelectFile.h"

#include <optional>

class IObjLevels;

// The lock of object Idt of the graphic table: "dočasný" for a temporary
// lock; for a permanent lock "vlastní" (the logged-in user's) or the holder's
// name (the stored number without users' names), then ": " and the lock's
// description when both are non-empty. Nothing when the object is unlocked
// or the registry holds no database tools or lock manager.
std::optional<QString> GrfLockText(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt);

// The current selection set of the graphic-file layer; null when the
// program has no such layer or the layer has no selection.
ISelectFilePtr GrfActiveSelection();
// The same when TableName is the layer's active file; null for another.
ISelectFilePtr GrfActiveSelectionOf(const QString& TableName);

// The number of documents of every type under any topic linked to Idt, and
// their source names joined by "; " in the order read.
int GrfDocumentCount(IDocumentLinkFile& Docs, const TGrfIdt& Idt);
QString GrfDocumentNames(IDocumentLinkFile& Docs, const TGrfIdt& Idt);

// The levels table of the graphic file from the registry's cache (an empty
// one when the file has none); null without a cache.
std::shared_ptr<IObjLevels> GrfCachedLevels(TLayerType LayerType, const QString& DatabaseName,
                                            const QString& TableName, const QString& Password);
