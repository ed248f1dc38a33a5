#pragma once
// Byte-level clean-up of 8-bit texts.
#include <QByteArray>
#include <QByteArrayView>

// An 8-bit text without any of the bytes in Chars.
QByteArray StripChars(QByteArrayView Text, QByteArrayView Chars);
