#pragma once
// Opening an import wizard as the graphic-file layer opens it: by its class
// name through the class creators, with the active file's database, table
// and password and the caption the layer gives.
#include "kernel/exchange/Processing.h"
#include "kernel/forms/ClassCreators.h"

#include <QToolButton>
#include <QVariantMap>
#include <functional>

namespace wizardfromthelayer {

// Registers TDialog and opens it by its class name over Database's Table
// with Caption; Steps act on it once it is shown, and a wizard still open
// after them is cancelled. True when the import ran and completed.
template <class TDialog>
bool RunFromTheLayer(const QString& Database, const QString& Table, const QString& Caption,
                     const std::function<void(TDialog&)>& Steps)
{
    TDialog::Register();
    TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
        auto& d = dynamic_cast<TDialog&>(Form);
        Steps(d);
        if (d.isVisible())
            d.sbtCancel->click();
    };
    QVariantMap params{{QStringLiteral("Database"), Database},
                       {QStringLiteral("Table"), Table},
                       {QStringLiteral("Password"), QString()},
                       {QStringLiteral("Caption"), Caption}};
    return RunClassCreator(QString::fromLatin1(TDialog::ClassName), params, QStringLiteral("test"));
}

} // namespace wizardfromthelayer
