/*
 * Turns a password into its stored form and back; both directions rebuild the same key from table
 * and user name, so a value must be deciphered with the names it was enciphered under.
 */
#include "kernel/base/StoredPassword.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Blowfish.h"

#include <QCryptographicHash>

// Part of every key: after a change, values already stored no longer decipher.
const QString StoredPasswordKeyPrefix = QStringLiteral("Kbx");

QString Md5LowerHex(const QString& Text)
{
    if (Text.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(AnsiEncode(Text), QCryptographicHash::Md5).toHex());
}

QString StoredPasswordKey(const QString& TableName, const QString& UserName)
{
    return Md5LowerHex(StoredPasswordKeyPrefix + TableName + UserName);
}

QString EncipherStoredPassword(const QString& TableName, const QString& UserName, const QString& Password)
{
    return Password.isEmpty() ? QString() : BlowfishEncryptStr(StoredPasswordKey(TableName, UserName), Password);
}

QString DecipherStoredPassword(const QString& TableName, const QString& UserName, const QString& Stored)
{
    return Stored.isEmpty() ? QString() : BlowfishDecryptStr(StoredPasswordKey(TableName, UserName), Stored);
}
