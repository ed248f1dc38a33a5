/*
 * Ties four browser class names to the static Execute functions of their forms, so that a command
 * can open a browser by name without including its header.
 */
#include "accidents/browsers/AnalBrowsers.h"

#include "accidents/browsers/GrfAnalNeh.h"
#include "accidents/browsers/GrfAnalUsek.h"
#include "accidents/browsers/GrfAnalUzel.h"
#include "accidents/browsers/GrfAnalUzelMimo.h"
#include "kernel/forms/ClassCreators.h"

namespace {

// The browser's own run reports what goes wrong: the creator answers that
// it ran.
void RegisterBrowser(const QString& ClassName, void (*Execute)())
{
    // Captures a plain function pointer, which stays valid for the whole run, and ignores the
    // parameter map.
    RegisterClassCreator(ClassName, [Execute](QVariantMap&) {
        Execute();
        return true;
    });
}

} // namespace

void RegisterAnalBrowsers()
{
    RegisterBrowser(QStringLiteral("TfrmBrwAnalUsek"), &TfrmBrwAnalUsek::Execute);
    RegisterBrowser(QStringLiteral("TfrmBrwAnalUzel"), &TfrmBrwAnalUzel::Execute);
    RegisterBrowser(QStringLiteral("TfrmBrwAnalNeh"), &TfrmBrwAnalNeh::Execute);
    RegisterBrowser(QStringLiteral("TfrmBrwAnalUzelMimo"), &TfrmBrwAnalUzelMimo::Execute);
}
