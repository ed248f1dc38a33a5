#include "kernel/exchange/ExchangeDialogs.h"

#include "kernel/forms/ClassCreators.h"

void RegisterExchangeDialog(const QString& ClassName, const TExchangeDialogExecute& Execute)
{
    if (!Execute) {
        RegisterClassCreator(ClassName, nullptr);
        return;
    }
    RegisterClassCreator(ClassName, [Execute](QVariantMap& Params) {
        return Execute(Params.value(QStringLiteral("Database")).toString(),
                       Params.value(QStringLiteral("Table")).toString(),
                       Params.value(QStringLiteral("Password")).toString(),
                       Params.value(QStringLiteral("Caption")).toString());
    });
}
