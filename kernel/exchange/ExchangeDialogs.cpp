/*
 * Wraps a dialog's function in a class creator that checks the user's right, unpacks the named
 * parameters and passes on the function's answer.
 */
#include "kernel/exchange/ExchangeDialogs.h"

#include "kernel/forms/ClassCreators.h"

const QString& MsgExchangeRightMissing = MsgClassEntryRightMissing;

bool ExchangeRightHeld(const QString& Right, const QString& Caption) { return ClassEntryRightHeld(Right, Caption); }

void RegisterExchangeDialog(const QString& ClassName, const TExchangeDialogExecute& Execute, const QString& Right)
{
    // An empty function would throw when called, so a null creator is registered instead.
    if (!Execute) {
        RegisterClassCreator(ClassName, nullptr);
        return;
    }
    RegisterClassCreator(ClassName, [ClassName, Execute, Right](QVariantMap& Params) {
        const QString caption = Params.value(QStringLiteral("Caption")).toString();
        // The class name stands in for an empty caption only in the warning; Execute still
        // receives the caption as given.
        if (!ExchangeRightHeld(Right, caption.isEmpty() ? ClassName : caption))
            return false;
        return Execute(Params.value(QStringLiteral("Database")).toString(),
                       Params.value(QStringLiteral("Table")).toString(),
                       Params.value(QStringLiteral("Password")).toString(), caption);
    });
}
