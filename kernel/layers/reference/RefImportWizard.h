#pragma once
// What the wizards of the imports into reference files share: the one
// controller each owns (created with the form, its settings kept with the
// form's placement), the run on "Dokončit", the source file's choice, the
// destination page's values, its browse button and its "Vyprázdnit soubor před importem" offered only for a file
// that exists, and the registration by class name for the reference layer.
// Main thread only.
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/Processing.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/reference/RefImportDest.h"

#include <QFileInfo>
#include <QVariantMap>
#include <memory>

template <class TController>
class TRefImportWizard : public TfrmProcessing
{
public:
    const std::shared_ptr<TController>& Controller() const { return FController; }
    TDestinationPage Destination;

    // The destination's browse button: the table chooser over the
    // destination database.
    void cbeDestFileNameButtonClick()
    {
        QString table = Destination.FileName->text();
        QString password = FDestPassword;
        if (!RefImportBrowseDest(table, password))
            return;
        Destination.FileName->setText(table);
        FDestPassword = password;
        EnableClearDestFile();
    }

    // Registers the wizard TDlg under Name, opened with the layer's caption.
    // The entry asks the user's right of the reference layer's import
    // ("Tools\Ref\Import\" + Right) itself, as the layer's command does:
    // reaching the class by its name gives nothing the command would not.
    template <class TDlg>
    static void RegisterWizard(const char* Name, const char* Right)
    {
        RegisterClassCreator(QString::fromLatin1(Name), [Name, Right](QVariantMap& Params) {
            const QString caption = Params.value(QStringLiteral("Caption")).toString();
            if (!ExchangeRightHeld(QStringLiteral("Tools\\Ref\\Import\\") + QString::fromLatin1(Right),
                                   caption.isEmpty() ? QString::fromLatin1(Name) : caption))
                return false;
            return TxForm::ExecuteWith<TDlg>(
                [&](TDlg& Dialog) {
                    const QString caption = Params.value(QStringLiteral("Caption")).toString();
                    if (!caption.isEmpty())
                        Dialog.setWindowTitle(caption);
                },
                [](TDlg&) {});
        });
    }

protected:
    explicit TRefImportWizard(QWidget* Owner) : TfrmProcessing(Owner), FController(std::make_shared<TController>())
    {
    }

    // The destination page at the end, its browse button wired.
    void AddRefDestinationPage()
    {
        Destination = AddDestinationPage(QStringLiteral("sttDestFileName"),
                                         QStringLiteral("Vyprázdnit soubor před importem"), QString());
        Destination.FileName->SetAllowUserInput(true);
        Destination.FileName->OnButtonClick = [this](QObject*) { cbeDestFileNameButtonClick(); };
    }
    virtual void EnableClearDestFile()
    {
        Destination.Clear->setEnabled(RefImportDestExists(Destination.FileName->text()));
    }
    // The source file chosen in Dialog, starting from the one Edit names:
    // Edit names the choice, and the destination takes its base name with
    // no password.
    void ChooseSourceFile(TFileDialog& Dialog, TcrComboEdit& Edit)
    {
        Dialog.SetFileName(Edit.text());
        if (!Dialog.Execute())
            return;
        Edit.setText(Dialog.FileName());
        FController->SetDestTableName(QFileInfo(Dialog.FileName()).completeBaseName());
        FController->SetDestPassword(QString());
    }
    // The destination page shows the controller's values.
    void LoadDestination()
    {
        Destination.FileName->setText(FController->GetDestTableName());
        EnableClearDestFile();
        Destination.Clear->setChecked(FController->GetClearDestFile());
    }
    // The destination page left: its values stored, and going forward the
    // name checked and the file opened or created.
    bool SaveDestination(bool GoForward)
    {
        const QString table = Destination.FileName->text();
        FController->SetDestTableName(table);
        FController->SetDestPassword(FDestPassword);
        FController->SetClearDestFile(Destination.Clear->isChecked());
        return !GoForward || RefImportDestAccepted(table, [this](TIdaError& Error, IGrfFilePtr& File) {
                   FController->DestFile(Error, File);
               });
    }

    bool PerformProcessing() override
    {
        return RunShowingErrors([this] {
            FController->Import();
            return FController->LastResult() == lrOK;
        });
    }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        FController->LoadConfiguration(Cfg, Section);
    }
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override
    {
        FController->SaveConfiguration(Cfg, Section);
    }

    std::shared_ptr<TController> FController;
    QString FDestPassword;
};
