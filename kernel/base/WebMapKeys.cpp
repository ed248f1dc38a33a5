#include "kernel/base/WebMapKeys.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Blowfish.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/base/UserSettings.h"

#include <QSettings>
#include <QStringList>

const QString cBuiltInApiKeySetting = QStringLiteral("WebMap/BuiltInApiKey");
const QString cApiKeyCipherSetting = QStringLiteral("WebMap/ApiKeyCipher");

namespace {

thread_local TApiKeyServerProvider tProvider;

IApiKeyServerPtr server()
{
    return tProvider ? tProvider() : nullptr;
}

const QString cApiKeyMode = QStringLiteral("ApiKeyMode");
const QString cApiKey = QStringLiteral("ApiKey");

QString scopeName(IApiKeyServer& asc, int Scope)
{
    return Scope == aksServer ? asc.GetServerInstallationId() : asc.GetConnectionClientName();
}

// The cipher key of a server's key values: every client of the server reads
// them, so it follows from the server's identifier and a secret all its
// clients share. The secret is a setting, so that an installation can choose
// its own; its default keeps the values stored so far readable.
QString cipherKey(const QString& Installation)
{
    const QString secret =
        OpenUserSettings()->value(cApiKeyCipherSetting, QStringLiteral("KbxApiKey")).toString();
    return Md5LowerHex(secret + Installation);
}

// The parts of a stored value: enciphered as written now, or the bare text
// encoding of values written before they were enciphered.
QStringList storedParts(const QString& Stored, const QString& Installation, int Count)
{
    if (Stored.isEmpty())
        return {};
    QStringList parts;
    try {
        parts = BlowfishDecryptStr(cipherKey(Installation), Stored).split(QLatin1Char('|'));
    } catch (const Exception&) {
        parts.clear();
    }
    if (parts.size() == Count && parts.at(0) == Installation)
        return parts;
    return DecodeTextToStr(Stored).split(QLatin1Char('|'));
}

} // namespace

void SetApiKeyServerProvider(TApiKeyServerProvider Provider)
{
    tProvider = std::move(Provider);
}

int GetApiKeyMode()
{
    const IApiKeyServerPtr asc = server();
    if (!asc)
        return 0;
    bool ok = false;
    const int mode = asc->GetKeyValue(asc->GetConnectionClientName() + QLatin1Char('\\') + cApiKeyMode).toInt(&ok);
    return ok ? mode : 0;
}

void SetApiKeyMode(uint8_t Mode)
{
    if (const IApiKeyServerPtr asc = server())
        asc->SetKeyValue(asc->GetConnectionClientName() + QLatin1Char('\\') + cApiKeyMode, QString::number(Mode));
}

QString ReadApiKey(int Scope)
{
    const IApiKeyServerPtr asc = server();
    if (!asc || (Scope != aksServer && Scope != aksClient))
        return {};
    const QString stored = asc->GetKeyValue(scopeName(*asc, Scope) + QLatin1Char('\\') + cApiKey);
    const QString installation = asc->GetServerInstallationId();
    const QStringList parts = storedParts(stored, installation, Scope == aksServer ? 2 : 3);
    if (Scope == aksServer)
        return parts.size() == 2 && parts.at(0) == installation ? parts.at(1) : QString();
    if (parts.size() == 3 && parts.at(0) == installation && SameText(parts.at(1), asc->GetConnectionClientName()))
        return parts.at(2);
    return {};
}

void WriteApiKey(int Scope, const QString& Key)
{
    const IApiKeyServerPtr asc = server();
    if (!asc || (Scope != aksServer && Scope != aksClient))
        return;
    QString content = asc->GetServerInstallationId() + QLatin1Char('|');
    if (Scope == aksClient)
        content += asc->GetConnectionClientName() + QLatin1Char('|');
    content += Key;
    asc->SetKeyValue(scopeName(*asc, Scope) + QLatin1Char('\\') + cApiKey,
                     BlowfishEncryptStr(cipherKey(asc->GetServerInstallationId()), content));
}

QString BuiltInApiKey()
{
    // No key of the service ships with the program: an installation that has
    // one puts it into this setting.
    return OpenUserSettings()->value(cBuiltInApiKeySetting, QString()).toString();
}

QString GetApiKey()
{
    if (!server())
        return {};
    switch (GetApiKeyMode()) {
    case 1:
        return ReadApiKey(aksServer);
    case 2:
        return ReadApiKey(aksClient);
    case 3:
        return BuiltInApiKey();
    default:
        return {};
    }
}
