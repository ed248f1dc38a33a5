#pragma once
// Whether an input named by the user is a file that can be read to its end:
// a regular file, or a link to one. A named pipe or a device under the name
// would keep the reader waiting at its opening for a writer that may never
// come; a folder holds no content. The imports refuse such a name as a file
// they cannot open. Any thread.
#include <QString>

bool IsRegularInputFile(const QString& FileName);
