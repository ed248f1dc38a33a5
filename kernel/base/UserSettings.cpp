#include "kernel/base/UserSettings.h"

#include "kernel/base/Paths.h"

#include <QFile>

namespace {

const QString SettingsOrganization = QStringLiteral("Xarn");

// The settings hold who logged in last and why the last run ended: readable
// by their owner only, whatever the process's mask made of a new file.
class TOwnSettings : public QSettings
{
public:
    using QSettings::QSettings;
    ~TOwnSettings() override
    {
        sync();
        if (QFile::exists(fileName()))
            QFile::setPermissions(fileName(), QFile::ReadOwner | QFile::WriteOwner);
    }
};

} // namespace

std::unique_ptr<QSettings> OpenUserSettings()
{
    return std::make_unique<TOwnSettings>(SettingsOrganization, GetExeFileName());
}

std::unique_ptr<const QSettings> OpenFormerUserSettings(const QString& Name)
{
    return std::make_unique<const QSettings>(SettingsOrganization, Name);
}
