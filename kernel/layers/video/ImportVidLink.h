#pragma once
// A stream that stands for a file itself: the store keeps the link, not the
// bytes.
#include "kernel/base/IStream.h"

#include <QString>

IStreamPtr VideoFileLinkStream(const QString& FileName);
