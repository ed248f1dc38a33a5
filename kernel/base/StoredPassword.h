#pragma once
// Passwords of attached graphic files kept in the user's configuration. The
// value is enciphered with Blowfish under a key made from the table and the
// user's names: that keeps it from being read at a glance in the stored
// configuration, nothing more. Anyone with this program's code can build the
// key again, so the stored value does not protect the password from someone
// who can read the configuration. QtCore only; any thread.
#include <QString>

// The lower-case hexadecimal MD5 digest of the text's windows-1250 bytes;
// an empty text gives an empty result.
QString Md5LowerHex(const QString& Text);

// The fixed three letters that lead every key of a stored file password.
extern const QString StoredPasswordKeyPrefix;

// The key of the password of table TableName stored for user UserName: the
// digest of the prefix, the table name and the user name, joined.
QString StoredPasswordKey(const QString& TableName, const QString& UserName);
// The stored form of a password and back; an empty password stays empty.
QString EncipherStoredPassword(const QString& TableName, const QString& UserName, const QString& Password);
QString DecipherStoredPassword(const QString& TableName, const QString& UserName, const QString& Stored);
