// Kept apart from the other video units: the link stream's header and the
// map objects' header each declare an exception class of the same name.
#include "kernel/ida/IdaLinkStream.h"

#include <QString>

IStreamPtr VideoLinkStream(const QString& File);

IStreamPtr VideoLinkStream(const QString& File)
{
    return TFileLinkStream::Create(File);
}
