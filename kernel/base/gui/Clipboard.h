#pragma once
// The transfer of a stream to and from the clipboard under a private format.
#include "kernel/base/StreamAdapters.h"

#include <QString>

class QMimeData;

// The clipboard format of a private format name: the MIME type
// "application/x-karbolinex-" followed by the name in lower case with blanks
// as "-" ("Xarn graphic object 1.3" gives ...-xarn-graphic-object-1.3).
QString RegisterClipboardFormat(const QString& Name);

// A new adapter over an owned memory stream with the clipboard's data of
// Format (a MIME type such as "application/x-karbolinex-objects"), at 0;
// no stream when the clipboard holds no data of that format.
IStreamAdapterPtr ClipboardToIStream(const QString& Format);
// Places the whole content of Stream on the clipboard under Format; the
// stream is left at its end.
void IStreamToClipboard(const QString& Format, IStream& Stream);
// Sets the whole content of Stream as the data of Format in Mime; the
// stream is left at its end.
void IStreamToMimeData(QMimeData& Mime, const QString& Format, IStream& Stream);
