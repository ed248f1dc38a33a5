#include "kernel/base/UserSettings.h"

#include "kernel/base/Paths.h"

namespace {

const QString SettingsOrganization = QStringLiteral("Xarn");

} // namespace

std::unique_ptr<QSettings> OpenUserSettings()
{
    return std::make_unique<QSettings>(SettingsOrganization, GetExeFileName());
}

std::unique_ptr<const QSettings> OpenFormerUserSettings(const QString& Name)
{
    return std::make_unique<const QSettings>(SettingsOrganization, Name);
}
