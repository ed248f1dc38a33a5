/*
 * Keeps the active file for a derived wizard, builds its source page and passes its settings on to
 * the controller. A derived dialog's Open reaches openActive through OpenActive, which first
 * stores the settings callback; until then, loading and saving the configuration do nothing here.
 * MakeSourcePage must run before BrowseSourceFiles, which hooks the edit created there.
 */
#include "kernel/exchange/import/ImportIntoActiveFileDlg.h"

#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/PageControl.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/forms/InputEditDlg.h"

#include <QLabel>
#include <QVBoxLayout>

const QString TfrmImportIntoActiveFile::MsgNoSource =
    QStringLiteral("Zadejte prosím umístění a název zdrojového souboru.");

void TfrmImportIntoActiveFile::RegisterDialog(const char* ClassName, const char* Right, TExecute Execute)
{
    RegisterExchangeDialog(QString::fromLatin1(ClassName), Execute, QString::fromLatin1(Right));
}

void TfrmImportIntoActiveFile::UnregisterDialog(const char* ClassName)
{
    // Withdrawal uses the same registry call, with a null function and no right.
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
    // The flag false means load, true means save. The callback holds the controller weakly, so it
    // does nothing once the controller is gone.
    if (FControllerSettings)
        FControllerSettings(Cfg, Section, false);
}

void TfrmImportIntoActiveFile::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (FControllerSettings)
        FControllerSettings(Cfg, Section, true);
}

void TfrmImportIntoActiveFile::MakeSourcePage(const std::function<void(QWidget* Page, QVBoxLayout* Layout)>& Before)
{
    QWidget* page = crPage1->widget();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle(QStringLiteral("sttSourceFileName"), QStringLiteral("Volba zdrojového souboru"), page));
    // Before runs between the title and the edit, so on the first build it must not touch
    // cbeSourceFileName, which is still null.
    if (Before)
        Before(page, layout);
    cbeSourceFileName = new TcrComboEdit(page);
    cbeSourceFileName->setObjectName(QStringLiteral("cbeSourceFileName"));
    cbeSourceFileName->SetAllowUserInput(true);
    layout->addWidget(cbeSourceFileName);
    layout->addStretch(1);
}

void TfrmImportIntoActiveFile::BrowseSourceFiles(const QString& Filter)
{
    odlSourceFile = new TFileDialog(QFileDialog::AcceptOpen, TOpenOptions{ofFileMustExist});
    // Passing the window flags again keeps the dialog a window of its own; setParent without them
    // would turn it into a child widget. The form now owns it.
    odlSourceFile->setParent(this, odlSourceFile->windowFlags());
    odlSourceFile->setObjectName(QStringLiteral("odlSourceFile"));
    odlSourceFile->SetFilter(Filter);
    cbeSourceFileName->OnButtonClick = [this](QObject*) { BrowseSourceFile(); };
}

void TfrmImportIntoActiveFile::BrowseSourceFile()
{
    // The dialog starts from the edit's present text, and a cancel leaves that text alone.
    odlSourceFile->SetFileName(cbeSourceFileName->text());
    if (odlSourceFile->Execute())
        cbeSourceFileName->setText(odlSourceFile->FileName());
}

bool TfrmImportIntoActiveFile::AskNewLevel(const QString& NumberCaption, int NumberWidth, int32_t& LastNumber,
                                           QString& LastName)
{
    // The dialog works on copies, so a cancel leaves the caller's last values unchanged.
    int32_t number = LastNumber;
    QString name = LastName;
    TInputEditDlg dlg;
    dlg.AddInteger(NumberCaption, NumberWidth, number, 1, 65535, 1, QString(), ipRequired);
    dlg.AddString(QStringLiteral("Název"), 200, name, 0, 0);
    if (!dlg.Execute(QStringLiteral("Přidat novou vrstvu?")))
        return false;
    LastNumber = number;
    LastName = name;
    return true;
}
