#pragma once
// The settings every import of a file into a graphic file names alike: the
// source file, the destination table with its password (kept in memory
// only) and whether the destination is emptied before the run.
#include <QString>

class IImportFileSettings
{
public:
    virtual ~IImportFileSettings() = default;
    virtual QString GetSourceFileName() const = 0;
    virtual void SetSourceFileName(const QString& Value) = 0;
    virtual QString GetDestTableName() const = 0;
    virtual void SetDestTableName(const QString& Value) = 0;
    virtual QString GetDestPassword() const = 0;
    virtual void SetDestPassword(const QString& Value) = 0;
    virtual bool GetClearDestFile() const = 0;
    virtual void SetClearDestFile(bool Value) = 0;
};
