#include "kernel/exchange/dgn/import/DgnLevelSettings.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

namespace {

const QString filter = QStringLiteral("Soubor nastaveni vrstev (*.ini)|*.ini");
const QString keyVersion = QStringLiteral("Version");

} // namespace

QString AskDgnLevelSettingsFile(QWidget* Parent, bool Save, const std::function<QString(const QString&)>& Seam)
{
    const QString title = Save ? QStringLiteral("Uložit") : QStringLiteral("Načíst");
    if (Seam)
        return Seam(title);
    TFileDialog dialog(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                       Save ? TOpenOptions{} : TOpenOptions{ofFileMustExist});
    dialog.setParent(Parent, dialog.windowFlags());
    dialog.setWindowTitle(title);
    dialog.SetFilter(filter);
    dialog.SetDefaultExt(QStringLiteral("ini"));
    return dialog.Execute() ? dialog.FileName() : QString();
}

bool SaveDgnLevelSettings(const IMapCfgStoragePtr& Cfg, const QString& FileName)
{
    try {
        if (Cfg && Cfg->SaveToFile(FileName))
            return true;
    } catch (const std::exception&) {
    }
    MessageError(QStringLiteral("Nepodařilo se uložit nastavení vrstev do souboru:\r") + FileName);
    return false;
}

IMapCfgStoragePtr LoadDgnLevelSettings(const QString& FileName, const QString& Section)
{
    auto cfg = std::make_shared<TMapCfgStorage>();
    bool read = false;
    try {
        read = cfg->LoadFromFile(FileName);
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        MessageError(QStringLiteral("Nepodařilo se načíst nastavení vrstev ze souboru:\r") + FileName);
        return nullptr;
    }
    if (!cfg->KeyExists(Section, keyVersion) || cfg->ReadInteger(Section, keyVersion, 0) != 1) {
        MessageWarning(QStringLiteral("Soubor (") + FileName + QStringLiteral(") ") + QStringLiteral("\r") +
                       QStringLiteral("neobsahuje vyhovující nastavení vrstev pro tuto operaci!"));
        return nullptr;
    }
    return cfg;
}
