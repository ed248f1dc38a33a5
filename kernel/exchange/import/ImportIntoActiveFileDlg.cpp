#include "kernel/exchange/import/ImportIntoActiveFileDlg.h"

#include "kernel/exchange/ExchangeDialogs.h"

const QString TfrmImportIntoActiveFile::MsgNoSource =
    QStringLiteral("Zadejte prosím umístění a název zdrojového souboru.");

void TfrmImportIntoActiveFile::RegisterDialog(const char* ClassName, TExecute Execute)
{
    RegisterExchangeDialog(QString::fromLatin1(ClassName), Execute);
}

void TfrmImportIntoActiveFile::UnregisterDialog(const char* ClassName)
{
    RegisterExchangeDialog(QString::fromLatin1(ClassName), nullptr);
}

void TfrmImportIntoActiveFile::openActive(const char* ClassName, const QString& Database, const QString& Table,
                                          const QString& Password)
{
    FActiveDatabase = Database;
    FActiveTable = Table;
    FActivePassword = Password;
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = QStringLiteral("Forms\\") + QString::fromLatin1(ClassName);
}

void TfrmImportIntoActiveFile::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (FControllerSettings)
        FControllerSettings(Cfg, Section, false);
}

void TfrmImportIntoActiveFile::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (FControllerSettings)
        FControllerSettings(Cfg, Section, true);
}
