#pragma once
// The reference layer as the imports reach it through the layer manager:
// its table of attached files, into which an import enters the graphic file
// it filled. The layer comes with a library of its own; a program without
// it has no such layer and the imports work without; the layer object
// offers this beside its layer interface.
#include <QString>
#include <memory>

class ILayerRef
{
public:
    virtual ~ILayerRef() = default;
    // Whether the table of attached files holds that graphic file.
    virtual bool FileExists(const QString& TableName) = 0;
    // Refreshes an attached file after it was changed.
    virtual void FileUpdate(const QString& TableName) = 0;
    // Attaches a graphic file, in use or not, with its password.
    virtual void FileAdd(bool Use, const QString& TableName, const QString& Password) = 0;
};
using ILayerRefPtr = std::shared_ptr<ILayerRef>;
