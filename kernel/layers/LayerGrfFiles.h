#pragma once
// The attached graphic files as the graphic-file layer reads them from its
// configuration: the list with each file's table, password, use flag and
// display configuration, the active index, the read handle of each file,
// attaching a file and making the active index valid. The layer's
// configuration (TLayerGrfCfg) implements it as part of ILayerGrfCfg; the
// layer finds it on its configuration and works without files when the
// configuration does not offer it, so tests may give a small double.
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"

#include <QString>

class ILayerGrfFiles
{
public:
    virtual ~ILayerGrfFiles() = default;
    virtual int GetFileCount() const = 0;
    virtual bool GetFileUse(int Index) const = 0;
    // Empty for an index outside the list.
    virtual QString GetFileTableName(int Index) const = 0;
    virtual QString GetFilePassword(int Index) const = 0;
    // Null for an index outside the list.
    virtual IGrfFileCfgPtr GetFileCfg(int Index) const = 0;
    virtual int32_t GetActiveFileIndex() const = 0;
    // The index of the file of that table (letter case aside); -1 when it
    // is not attached.
    virtual int GetFileIndex(const QString& TableName) const = 0;
    // The file attached for reading; null for an index outside the list.
    virtual IGrfFilePtr GetFileReadCache(int Index) const = 0;
    // The password of an attached table; empty when it is not attached.
    virtual QString FilePassword(const QString& TableName) const = 0;
    virtual void FileAdd(bool Use, const QString& TableName, const QString& Password) = 0;
    // Makes the active index name a used file (-1 when none is used).
    virtual void UpdateActiveFile() = 0;
    // Closes the read handles and forgets the files.
    virtual void Deactivate() = 0;
};
