/*
 * Makes and checks the stored text of a password. Making draws a salt, derives the hash and joins
 * both with the iteration count; checking splits the text, refuses parts out of bounds, derives
 * again with the stored salt and count, and compares the bytes. The dummy form takes the same
 * layout but skips the derivation.
 */
#include "kernel/base/PasswordHash.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <nettle/pbkdf2.h>

namespace {

const QString cTag = QStringLiteral("pbkdf2-sha256");
constexpr int cHashSize = 32;
// Bounds of what a stored form may ask for: a damaged column must not make a
// check run for hours.
constexpr int cMinIterations = 100000;
constexpr int cMaxIterations = 10000000;

// Iterations must be positive, which the bounds in PasswordHashCheck ensure for stored counts.
QByteArray Derive(const QString& Password, const QByteArray& Salt, int Iterations)
{
    const QByteArray pwd = Password.toUtf8();
    QByteArray out(cHashSize, Qt::Uninitialized);
    pbkdf2_hmac_sha256(size_t(pwd.size()), reinterpret_cast<const uint8_t*>(pwd.constData()), unsigned(Iterations),
                       size_t(Salt.size()), reinterpret_cast<const uint8_t*>(Salt.constData()), size_t(out.size()),
                       reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

} // namespace

namespace {

// Size must be a multiple of 4: whole 32-bit words are filled, and leftover bytes would stay
// uninitialized.
QByteArray RandomBytes(int Size)
{
    QByteArray bytes(Size, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), Size / 4);
    return bytes;
}

// Writes PasswordHashIterations as the count, so a derived Hash must have used that same count.
// The text has 13 + 1 + 6 + 1 + 24 + 1 + 44 = 90 characters.
QString StoredForm(const QByteArray& Salt, const QByteArray& Hash)
{
    return cTag + QLatin1Char('$') + QString::number(PasswordHashIterations) + QLatin1Char('$')
           + QString::fromLatin1(Salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(Hash.toBase64());
}

} // namespace

bool ConstantTimeEqual(const QByteArray& A, const QByteArray& B)
{
    if (A.size() != B.size())
        return false;
    // Differences gather over all bytes; leaving at the first one would make the time depend on
    // its place.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < A.size(); ++i)
        diff |= static_cast<unsigned char>(A[i] ^ B[i]);
    return diff == 0;
}

QString PasswordHashMake(const QString& Password)
{
    const QByteArray salt = RandomBytes(PasswordSaltSize);
    return StoredForm(salt, Derive(Password, salt, PasswordHashIterations));
}

QString PasswordHashDummy()
{
    static_assert(cHashSize % 4 == 0 && PasswordSaltSize % 4 == 0);
    return StoredForm(RandomBytes(PasswordSaltSize), RandomBytes(cHashSize));
}

bool PasswordHashCheck(const QString& Password, const QString& Stored)
{
    // "$" does not occur in Base64, so a whole form splits into exactly four parts.
    const QStringList parts = Stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != cTag)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < cMinIterations || iterations > cMaxIterations)
        return false;
    // Without the abort option, Qt skips invalid characters and would decode a damaged text.
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A longer salt is accepted, but the hash must have exactly the derived length.
    if (!salt || !hash || salt.decoded.size() < PasswordSaltSize || hash.decoded.size() != cHashSize)
        return false;
    return ConstantTimeEqual(Derive(Password, salt.decoded, iterations), hash.decoded);
}

QString RandomPassword(int Length)
{
    // 57 characters, so bounded gives 0 to 56.
    static const QString chars = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString out;
    out.reserve(Length);
    for (int i = 0; i < Length; ++i)
        out += chars.at(int(QRandomGenerator::system()->bounded(quint32(chars.size()))));
    return out;
}
