/*
 * Checks Blowfish at three levels: the library's block cipher against known answers, the 8-bit
 * cipher feedback over it for bytes, streams and Base64 texts, and the web map keys that are
 * stored through it. The key tests run against a fake server in memory, which a fixture installs
 * as the shared provider and removes again, so stored values can be inspected or altered between a
 * write and a read. Two tests also change persistent user settings and put back what was there.
 */
#include "kernel/base/Blowfish.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/base/UserSettings.h"
#include "kernel/base/WebMapKeys.h"
#include "support/WebMapKeyServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QMap>
#include <QSettings>
#include <gtest/gtest.h>

#include <nettle/blowfish.h>

namespace blowfishtest {

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// The published variable-key-length vectors of the cipher: key bytes
// F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677 cut to 1..24 bytes,
// plaintext FEDCBA9876543210.
TEST(Blowfish, BlockCipherKnownAnswers)
{
    const char* expected[] = {"F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
                              "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
                              "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
                              "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
                              "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
                              "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080"};
    const QByteArray key = hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const QByteArray plain = hex("FEDCBA9876543210");
    for (int n = 1; n <= 24; ++n) {
        blowfish_ctx ctx;
        // The length argument, not the array, decides the key: with n = 3 the key is F0 E1 D2 and
        // the result must be expected[2].
        blowfish_set_key(&ctx, n, reinterpret_cast<const uint8_t*>(key.constData()));
        uint8_t out[8];
        blowfish_encrypt(&ctx, 8, out, reinterpret_cast<const uint8_t*>(plain.constData()));
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out), 8).toHex().toUpper(), QByteArray(expected[n - 1]))
            << "key length " << n;
    }
}

// Vectors computed with an independent Blowfish (OpenSSL's, through Python)
// and CFB-8 over it, the register starting as the enciphered FF block.
TEST(Blowfish, Cfb8KnownAnswers)
{
    struct Case
    {
        QString key;
        QByteArray plain;
        QByteArray cipher;
    };
    QByteArray longKey;
    for (int i = 1; i <= 56; ++i)
        longKey += static_cast<char>(i);
    // The plain bytes of the second case are the Czech sentence used below in its one-byte code
    // page, so one vector serves both the byte functions and the text functions. The key of 56
    // bytes is the longest one accepted, and zero plain bytes make the cipher bytes equal to the
    // bare key stream.
    const Case cases[] = {
        {QStringLiteral("heslo123"), "Hello, world", hex("64bdab90c207385eb8809fcd")},
        {QStringLiteral("Klíč"), hex("50f8ed6c699a209e6c759d6f75e86bfd206bf9f2"),
         hex("195f1fe64705fc96fd1b14d59e09493bd115c95c")},
        {QString::fromLatin1(longKey), QByteArray(16, '\0'), hex("f39a20584bac74fc38c059649930fdc1")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlowfishEncryptBytes(c.key, c.plain).toHex(), c.cipher.toHex()) << c.key.toStdString();
        EXPECT_EQ(BlowfishDecryptBytes(c.key, c.cipher), c.plain) << c.key.toStdString();
    }
    // The text form is the Base64 of the same cipher bytes: ZL2r stands for 64 BD AB. No start
    // value is stored with it, as the register start follows from the key.
    EXPECT_EQ(BlowfishEncryptStr(QStringLiteral("heslo123"), QStringLiteral("Hello, world")),
              QStringLiteral("ZL2rkMIHOF64gJ/N"));
    EXPECT_EQ(BlowfishEncryptStr(QStringLiteral("Klíč"), QStringLiteral("Příliš žluťoučký kůň")),
              QStringLiteral("GV8f5kcF/Jb9GxTVnglJO9EVyVw="));
    EXPECT_EQ(BlowfishDecryptStr(QStringLiteral("Klíč"), QStringLiteral("GV8f5kcF/Jb9GxTVnglJO9EVyVw=")),
              QStringLiteral("Příliš žluťoučký kůň"));
}

TEST(Blowfish, LongStreamsAreOneContinuousStreamInChunks)
{
    QByteArray data(70000, Qt::Uninitialized);
    // 7 is odd, so the pattern passes through each of the 256 byte values before it repeats.
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 7 + 3) % 256);
    QBuffer buffer;
    // The four bytes in front show that ciphering starts at the current position and leaves what
    // lies before it alone; it ends at 4 + 70000.
    buffer.setData(QByteArray("head") + data);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(4);
    BlowfishEncryptStream(QStringLiteral("dlouhy klic"), buffer);
    EXPECT_EQ(buffer.pos(), 70004);
    const QByteArray cipher = buffer.data().mid(4);
    EXPECT_TRUE(buffer.data().startsWith("head"));
    EXPECT_EQ(QCryptographicHash::hash(cipher, QCryptographicHash::Sha256).toHex(),
              QByteArray("16f214836f0015e9fff9da450e3761a5f5daa54d28b8e845478e811218d4b61b"));
    // Deciphered in one piece it comes back.
    EXPECT_EQ(BlowfishDecryptBytes(QStringLiteral("dlouhy klic"), cipher), data);
    // Enciphering left the position at the end, so without this seek there would be nothing to
    // decipher.
    buffer.seek(4);
    BlowfishDecryptStream(QStringLiteral("dlouhy klic"), buffer);
    EXPECT_EQ(buffer.data().mid(4), data);
}

TEST(Blowfish, StoredValuesRoundTripAlsoWhenTheCipherTextHoldsZeroBytes)
{
    // Many short values encipher to bytes with a zero among them; every one
    // must come back whole.
    int withZero = 0;
    for (int i = 0; i < 400; ++i) {
        const QString text = QStringLiteral("heslo-%1-žluťoučký").arg(i);
        const QString stored = BlowfishEncryptStr(QStringLiteral("klíč"), text);
        if (QByteArray::fromBase64(stored.toLatin1()).contains('\0'))
            ++withZero;
        EXPECT_EQ(BlowfishDecryptStr(QStringLiteral("klíč"), stored), text) << i;
    }
    // Keeps the loop from proving nothing: if hardly any cipher text held a zero byte, the round
    // trips above would not exercise that case.
    EXPECT_GT(withZero, 10);
}

TEST(Blowfish, KeysAndEmptyTexts)
{
    EXPECT_EQ(BlowfishEncryptStr(QStringLiteral("k"), QString()), QString());
    EXPECT_EQ(BlowfishDecryptStr(QStringLiteral("k"), QString()), QString());
    const QString stored = BlowfishEncryptStr(QStringLiteral("první"), QStringLiteral("tajné"));
    // A wrong key raises nothing. The cipher carries no check value, so the result is just other
    // text of the same length, here five characters for five bytes.
    const QString other = BlowfishDecryptStr(QStringLiteral("druhý"), stored);
    EXPECT_NE(other, QStringLiteral("tajné"));
    EXPECT_EQ(other.size(), 5);

    const QString tooLong(57, QLatin1Char('k'));
    QBuffer buffer;
    buffer.setData("unchanged");
    buffer.open(QIODevice::ReadWrite);
    try {
        BlowfishEncryptStream(tooLong, buffer);
        FAIL() << "a 57-byte key was accepted";
    } catch (const EDCP_blockcipher& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TDCP_blowfish: Klíč je příliš dlouhý"));
    }
    // The key is checked before the first byte is written, so a refused key leaves the device as
    // it was.
    EXPECT_EQ(buffer.data(), QByteArray("unchanged"));
    // The key check also comes before the shortcut for empty text, which returns an empty result
    // under a valid key.
    EXPECT_THROW(BlowfishEncryptStr(tooLong, QString()), EDCP_blockcipher);
    EXPECT_THROW(BlowfishDecryptStr(tooLong, QStringLiteral("AA==")), EDCP_blockcipher);
    EXPECT_NO_THROW(BlowfishEncryptStr(QString(56, QLatin1Char('k')), QStringLiteral("x")));
    EXPECT_THROW(BlowfishEncryptStr(QString(), QStringLiteral("x")), EDCP_blockcipher);
}

namespace {

using TFakeServer = karbo::test::TWebMapKeyServer;

// Gives each test a fresh fake server and makes it the one the key functions ask. The provider's
// lambda holds its own shared pointer to the server, and the tests change that same object through
// FServer between calls. TearDown has to clear the provider, or later tests would still reach this
// server.
class WebMapKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FServer = std::make_shared<TFakeServer>();
        SetApiKeyServerProvider([s = FServer] { return s; });
    }
    void TearDown() override { SetApiKeyServerProvider(nullptr); }
    std::shared_ptr<TFakeServer> FServer;
};

} // namespace

TEST_F(WebMapKeys, KeysAreKeptPerServerAndClient)
{
    WriteApiKey(aksServer, QStringLiteral("server-key"));
    WriteApiKey(aksClient, QStringLiteral("client-key"));
    // Kept enciphered: what the server holds names neither key, in any form.
    for (const char* name : {"INST-1\\ApiKey", "Dispecink\\ApiKey"}) {
        const QString stored = FServer->Values.value(QString::fromLatin1(name));
        ASSERT_FALSE(stored.isEmpty()) << name;
        const QByteArray bytes = QByteArray::fromBase64(stored.toLatin1());
        // Both the Base64 text and the bytes under it are searched, since a key that was merely
        // encoded would pass the first check.
        EXPECT_FALSE(stored.contains(QStringLiteral("-key")) || bytes.contains("-key")) << name;
        EXPECT_FALSE(bytes.contains("INST-1")) << name;
    }
    EXPECT_EQ(ReadApiKey(aksServer), QStringLiteral("server-key"));
    EXPECT_EQ(ReadApiKey(aksClient), QStringLiteral("client-key"));

    // Modes 1 and 2 choose the server's and the client's key, 0 chooses none. An unknown mode such
    // as 7 is stored and read back unchanged but yields no key.
    const QPair<int, QString> modes[] = {{0, QString()},
                                         {1, QStringLiteral("server-key")},
                                         {2, QStringLiteral("client-key")},
                                         {7, QString()}};
    for (const auto& m : modes) {
        SetApiKeyMode(static_cast<uint8_t>(m.first));
        EXPECT_EQ(FServer->Values.value(QStringLiteral("Dispecink\\ApiKeyMode")), QString::number(m.first));
        EXPECT_EQ(GetApiKeyMode(), m.first);
        EXPECT_EQ(GetApiKey(), m.second) << m.first;
    }
}

TEST_F(WebMapKeys, ClientNameCaseAndInstallationDecide)
{
    WriteApiKey(aksClient, QStringLiteral("client-key"));
    SetApiKeyMode(2);
    // The cipher text written under Dispecink is copied to the name in capitals and still reads,
    // so the letter case of the client name plays no part in the enciphering.
    FServer->Client = QStringLiteral("DISPECINK");
    FServer->Values[QStringLiteral("DISPECINK\\ApiKeyMode")] = QStringLiteral("2");
    FServer->Values[QStringLiteral("DISPECINK\\ApiKey")] = FServer->Values.value(QStringLiteral("Dispecink\\ApiKey"));
    EXPECT_EQ(GetApiKey(), QStringLiteral("client-key"));

    // Under another installation the same stored client text gives an empty key; for the server
    // key there is no entry under INST-2 at all.
    FServer->Installation = QStringLiteral("INST-2");
    EXPECT_EQ(GetApiKey(), QString());
    EXPECT_EQ(ReadApiKey(aksServer), QString());

    // A stored mode that is not a number reads as mode 0.
    FServer->Values[QStringLiteral("DISPECINK\\ApiKeyMode")] = QStringLiteral("x");
    EXPECT_EQ(GetApiKeyMode(), 0);
}

TEST_F(WebMapKeys, BuiltInKeyComesFromTheSettings)
{
    SetApiKeyMode(3);
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    // The setting outlives the test run, so its value is kept and put back at the end. An invalid
    // QVariant means the setting was absent, and then it has to be removed again, not written. The
    // checks in between are EXPECT, which let the test go on to that step after a failure.
    const QVariant saved = settings->value(cBuiltInApiKeySetting);
    settings->remove(cBuiltInApiKeySetting);
    EXPECT_EQ(GetApiKey(), QString());
    settings->setValue(cBuiltInApiKeySetting, QStringLiteral("AIzaTest_key-000000000000000000000000000"));
    EXPECT_EQ(GetApiKey(), QStringLiteral("AIzaTest_key-000000000000000000000000000"));
    if (saved.isValid())
        settings->setValue(cBuiltInApiKeySetting, saved);
    else
        settings->remove(cBuiltInApiKeySetting);
}

TEST_F(WebMapKeys, CipherSecretIsASettingWhoseDefaultReadsEarlierValues)
{
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    const QVariant saved = settings->value(cApiKeyCipherSetting);
    settings->remove(cApiKeyCipherSetting);
    WriteApiKey(aksServer, QStringLiteral("server-key"));
    const QString underDefault = FServer->Values.value(QStringLiteral("INST-1\\ApiKey"));
    // The values stored before the secret became a setting: the same default.
    EXPECT_EQ(BlowfishDecryptStr(Md5LowerHex(QStringLiteral("KbxApiKey") + QStringLiteral("INST-1")), underDefault),
              QStringLiteral("INST-1|server-key"));
    settings->setValue(cApiKeyCipherSetting, QStringLiteral("naše vlastní tajemství"));
    // A value written under the former secret reads as empty, without an error, until it is
    // written again under the new one.
    EXPECT_EQ(ReadApiKey(aksServer), QString());
    WriteApiKey(aksServer, QStringLiteral("server-key"));
    EXPECT_NE(FServer->Values.value(QStringLiteral("INST-1\\ApiKey")), underDefault);
    EXPECT_EQ(ReadApiKey(aksServer), QStringLiteral("server-key"));
    if (saved.isValid())
        settings->setValue(cApiKeyCipherSetting, saved);
    else
        settings->remove(cApiKeyCipherSetting);
}

TEST(WebMapKeysWithoutServer, DoNothingAndReadEmpty)
{
    SetApiKeyServerProvider(nullptr);
    SetApiKeyMode(2);
    WriteApiKey(aksServer, QStringLiteral("k"));
    EXPECT_EQ(GetApiKeyMode(), 0);
    EXPECT_EQ(ReadApiKey(aksServer), QString());
    EXPECT_EQ(GetApiKey(), QString());
    // A provider that hands out a null pointer counts the same as having none.
    SetApiKeyServerProvider([] { return IApiKeyServerPtr(); });
    EXPECT_EQ(GetApiKey(), QString());
    SetApiKeyServerProvider(nullptr);
}

} // namespace blowfishtest
