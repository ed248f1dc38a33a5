#include "kernel/base/Blowfish.h"

#include "kernel/base/AnsiText.h"

#include <QIODevice>

#include <nettle/blowfish.h>

#include <cstring>

namespace {

const qint64 cChunkSize = 32768;

class TBlowfishCfb8
{
public:
    explicit TBlowfishCfb8(const QString& Key)
    {
        const QByteArray key = AnsiEncode(Key);
        if (key.size() > BLOWFISH_MAX_KEY_SIZE)
            throw EDCP_blockcipher(QStringLiteral("TDCP_blowfish: Klíč je příliš dlouhý"));
        if (key.isEmpty())
            throw EDCP_blockcipher(QStringLiteral("TDCP_blowfish: Invalid key size"));
        // Weak keys are accepted, as the cipher always has.
        blowfish_set_key(&FCtx, static_cast<size_t>(key.size()), reinterpret_cast<const uint8_t*>(key.constData()));
        std::memset(FRegister, 0xFF, sizeof FRegister);
        blowfish_encrypt(&FCtx, BLOWFISH_BLOCK_SIZE, FRegister, FRegister);
    }
    ~TBlowfishCfb8()
    {
        std::memset(&FCtx, 0, sizeof FCtx);
        std::memset(FRegister, 0, sizeof FRegister);
    }

    void Encrypt(char* data, qint64 size) { run(reinterpret_cast<uint8_t*>(data), size, true); }
    void Decrypt(char* data, qint64 size) { run(reinterpret_cast<uint8_t*>(data), size, false); }

private:
    void run(uint8_t* data, qint64 size, bool encrypt)
    {
        uint8_t keystream[BLOWFISH_BLOCK_SIZE];
        for (qint64 i = 0; i < size; ++i) {
            blowfish_encrypt(&FCtx, BLOWFISH_BLOCK_SIZE, keystream, FRegister);
            const uint8_t in = data[i];
            const uint8_t out = in ^ keystream[0];
            data[i] = out;
            // The register takes the ciphertext byte in both directions.
            std::memmove(FRegister, FRegister + 1, BLOWFISH_BLOCK_SIZE - 1);
            FRegister[BLOWFISH_BLOCK_SIZE - 1] = encrypt ? out : in;
        }
    }

    blowfish_ctx FCtx;
    uint8_t FRegister[BLOWFISH_BLOCK_SIZE];
};

void cipherStream(const QString& Key, QIODevice& Stream, bool encrypt)
{
    TBlowfishCfb8 cipher(Key);
    QByteArray chunk;
    for (;;) {
        const qint64 position = Stream.pos();
        chunk = Stream.read(cChunkSize);
        if (chunk.isEmpty())
            break;
        if (encrypt)
            cipher.Encrypt(chunk.data(), chunk.size());
        else
            cipher.Decrypt(chunk.data(), chunk.size());
        if (!Stream.seek(position) || Stream.write(chunk) != chunk.size())
            throw EDCP_blockcipher(QStringLiteral("TDCP_blowfish: ") + Stream.errorString());
        if (chunk.size() < cChunkSize)
            break;
    }
}

} // namespace

void BlowfishEncryptStream(const QString& Key, QIODevice& Stream)
{
    cipherStream(Key, Stream, true);
}

void BlowfishDecryptStream(const QString& Key, QIODevice& Stream)
{
    cipherStream(Key, Stream, false);
}

QByteArray BlowfishEncryptBytes(const QString& Key, const QByteArray& Data)
{
    TBlowfishCfb8 cipher(Key);
    QByteArray out = Data;
    cipher.Encrypt(out.data(), out.size());
    return out;
}

QByteArray BlowfishDecryptBytes(const QString& Key, const QByteArray& Data)
{
    TBlowfishCfb8 cipher(Key);
    QByteArray out = Data;
    cipher.Decrypt(out.data(), out.size());
    return out;
}

QString BlowfishEncryptStr(const QString& Key, const QString& Text)
{
    const QByteArray bytes = BlowfishEncryptBytes(Key, AnsiEncode(Text));
    return QString::fromLatin1(bytes.toBase64());
}

namespace {

// The key of the passwords kept in the configuration.
const QString cStoredPasswordKey = QStringLiteral("wm5k4rb0l1n3x!pr0xyh3sl");

} // namespace

QString EncipherStoredPassword(const QString& Plain)
{
    // The enciphered bytes take every value, zero and line breaks among
    // them, which the store's text form cannot hold: hence Base64 text.
    return Plain.isEmpty() ? QString() : BlowfishEncryptStr(cStoredPasswordKey, Plain);
}

QString DecipherStoredPassword(const QString& Stored)
{
    return Stored.isEmpty() ? QString() : BlowfishDecryptStr(cStoredPasswordKey, Stored);
}

QString BlowfishDecryptStr(const QString& Key, const QString& Text)
{
    const QByteArray cipherText = QByteArray::fromBase64(Text.toLatin1());
    return AnsiDecode(BlowfishDecryptBytes(Key, cipherText));
}
