// Apart from the rest of the import: the link stream's header and the map
// objects' headers each declare an exception class of the same name.
#include "kernel/ida/IdaLinkStream.h"
#include "kernel/layers/video/ImportVidLink.h"

IStreamPtr VideoFileLinkStream(const QString& FileName)
{
    return TFileLinkStream::Create(FileName);
}
