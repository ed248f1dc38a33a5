#pragma once
// The stored form of a password: PBKDF2-HMAC-SHA256 over the password's UTF-8
// bytes with a random 16-byte salt. The form carries its parameters
// ("pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in Base64), so
// that a later change of the cost still reads the older forms. The users'
// table stores this text in its "HPassword" column, the engine's dictionary
// beside each password-protected table. Callable from any thread.
#include <QString>

inline constexpr int PasswordHashIterations = 120000;
inline constexpr int PasswordSaltSize = 16;
// The longest text PasswordHashMake gives; the "HPassword" column holds 128.
inline constexpr int PasswordHashMaxLength = 128;

// A new stored form of Password, with a fresh salt.
QString PasswordHashMake(const QString& Password);
// A stored form of the current cost that no password matches (its hash is
// drawn at random, not derived): checking against it costs what a real check
// costs, so a refusal of an unknown name takes as long as a wrong password.
// Made without the derivation.
QString PasswordHashDummy();
// True when Password matches the stored form; the hashes are compared in
// constant time. A form that is not ours (or damaged) matches nothing.
bool PasswordHashCheck(const QString& Password, const QString& Stored);
// True when A and B are the same bytes; the time depends on their lengths
// only, so that comparing a derived hash with a stored one tells nothing of
// where they differ.
bool ConstantTimeEqual(const QByteArray& A, const QByteArray& B);
// Length characters from the system's random generator, of letters and
// digits without the ones that are easy to confuse (0/O, 1/l/I).
QString RandomPassword(int Length = 16);
