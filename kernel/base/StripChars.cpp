/*
 * Copies the bytes not listed, in order; empty Chars leaves Text unchanged.
 */
#include "kernel/base/StripChars.h"

QByteArray StripChars(QByteArrayView Text, QByteArrayView Chars)
{
    QByteArray result;
    result.reserve(Text.size());
    for (const char c : Text)
        if (!Chars.contains(c))
            result.append(c);
    return result;
}
