#pragma once
// Blowfish in 8-bit cipher feedback mode for values that the system keeps in
// files and settings under a key given as text. The key is the text's
// windows-1250 bytes (1 to 56 of them); the feedback register starts as the
// enciphered block of eight 0xFF bytes.
#include "kernel/base/Exceptions.h"

#include <QByteArray>
#include <QString>

class QIODevice;

KARBO_DECLARE_EXCEPTION(EDCP_blockcipher, Exception)

// Encipher or decipher in place from the device's position to its end, in
// chunks, as one continuous stream.
void BlowfishEncryptStream(const QString& Key, QIODevice& Stream);
void BlowfishDecryptStream(const QString& Key, QIODevice& Stream);

QByteArray BlowfishEncryptBytes(const QString& Key, const QByteArray& Data);
QByteArray BlowfishDecryptBytes(const QString& Key, const QByteArray& Data);

// The Base64 text of the enciphered windows-1250 bytes of Text.
QString BlowfishEncryptStr(const QString& Key, const QString& Text);
// Text as BlowfishEncryptStr makes it, deciphered. The enciphered bytes go
// to the cipher as they are (they may hold zero bytes).
QString BlowfishDecryptStr(const QString& Key, const QString& Text);

// A password kept in the user's configuration (a web service's, a proxy's):
// enciphered under the configuration's key as Base64 text, empty for empty.
QString EncipherStoredPassword(const QString& Plain);
QString DecipherStoredPassword(const QString& Stored);
