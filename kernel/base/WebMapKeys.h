#pragma once
// Which key of the web-map service this client uses, kept in the application
// server's key-value store so that all clients of one server share it.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// What the key store needs of the application-server client.
class IApiKeyServer
{
public:
    virtual ~IApiKeyServer() = default;
    virtual QString GetKeyValue(const QString& Name) = 0;
    virtual void SetKeyValue(const QString& Name, const QString& Value) = 0;
    virtual QString GetServerInstallationId() = 0;
    virtual QString GetConnectionClientName() = 0;
};
using IApiKeyServerPtr = std::shared_ptr<IApiKeyServer>;

// The calling thread's way to its application-server client (from its
// service registry); while it is unset or yields none, the key store does
// nothing and reads as empty.
using TApiKeyServerProvider = std::function<IApiKeyServerPtr()>;
void SetApiKeyServerProvider(TApiKeyServerProvider Provider);

enum TApiKeyScope { aksServer = 0, aksClient = 1 };

// 0 no key, 1 the server's key, 2 this client's key, 3 the built-in key.
int GetApiKeyMode();
void SetApiKeyMode(uint8_t Mode);
QString ReadApiKey(int Scope);
void WriteApiKey(int Scope, const QString& Key);
QString GetApiKey();

// The built-in key of mode 3 lives in the program's settings under this name.
extern const QString cBuiltInApiKeySetting;
// The secret shared by the clients of one server under which the keys are
// enciphered (every client of the server needs the same value).
extern const QString cApiKeyCipherSetting;
QString BuiltInApiKey();
