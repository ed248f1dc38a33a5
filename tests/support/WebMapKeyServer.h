// A classic guard rather than #pragma once, as in TestSupport.h: test
// headers of several folders include this one.
#ifndef KARBO_TESTS_SUPPORT_WEBMAPKEYSERVER_H
#define KARBO_TESTS_SUPPORT_WEBMAPKEYSERVER_H
// The application server's key values as the web-map key store reaches
// them, in memory: the tests read what was stored and change the server's
// identifier and the application's name under it.
#include "kernel/base/WebMapKeys.h"

#include <QMap>
#include <QString>

namespace karbo::test {

class TWebMapKeyServer : public IApiKeyServer
{
public:
    QString GetKeyValue(const QString& Name) override { return Values.value(Name); }
    void SetKeyValue(const QString& Name, const QString& Value) override { Values[Name] = Value; }
    QString GetServerInstallationId() override { return Installation; }
    QString GetConnectionClientName() override { return Client; }

    QMap<QString, QString> Values;
    QString Installation = QStringLiteral("INST-1");
    QString Client = QStringLiteral("Dispecink");
};

} // namespace karbo::test

#endif // KARBO_TESTS_SUPPORT_WEBMAPKEYSERVER_H
