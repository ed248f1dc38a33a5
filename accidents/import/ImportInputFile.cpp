#include "accidents/import/ImportInputFile.h"

#include <QFileInfo>

bool IsRegularInputFile(const QString& FileName)
{
    // Qt calls a file only what the system calls a regular file.
    return !FileName.isEmpty() && QFileInfo(FileName).isFile();
}
