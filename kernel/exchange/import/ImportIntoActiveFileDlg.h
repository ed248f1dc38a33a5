#pragma once
// The base of the wizards the graphic-file layer opens by class name over
// its active file (kernel/exchange/ExchangeDialogs.h): it keeps the active
// file the layer named, places the dialog's settings under "Forms\" and the
// dialog's class name, and lets the controller's settings travel with the
// dialog's (loaded when it opens, saved when it closes). The concrete
// dialog creates its controller and hands it over in Open. Main thread
// only.
#include "kernel/exchange/Processing.h"

#include <functional>
#include <memory>

class QVBoxLayout;
class TcrComboEdit;
class TFileDialog;

class TfrmImportIntoActiveFile : public TfrmProcessing
{
    Q_OBJECT

public:
    static const QString MsgNoSource; // "Zadejte prosím umístění a název zdrojového souboru."

    using TfrmProcessing::TfrmProcessing;

    // Opens a dialog of class T over the active file (T::Open with its
    // database, table and password), with Caption as its title when one is
    // given, runs it and frees it; true only when the import ran and
    // completed.
    template <class T>
    static bool ExecuteOver(const QString& Database, const QString& Table, const QString& Password,
                            const QString& Caption)
    {
        return ExecuteWith<T>(
            [&](T& Dialog) {
                Dialog.Open(Database, Table, Password);
                if (!Caption.isEmpty())
                    Dialog.setWindowTitle(Caption);
            },
            [](T&) {});
    }

    // Registers class T under its ClassName for the graphic-file layer, held
    // to the user's right T::Right, and takes the registration back.
    template <class T>
    static void RegisterDialog()
    {
        RegisterDialog(T::ClassName, T::Right, &ExecuteOver<T>);
    }
    static void UnregisterDialog(const char* ClassName);

    // The source's edit on the first page.
    TcrComboEdit* cbeSourceFileName = nullptr;
    // The dialog the source's button browses with when the source is a
    // file; none otherwise.
    TFileDialog* odlSourceFile = nullptr;

protected:
    // Fills the first page: its title "Volba zdrojového souboru", what
    // Before puts under it, and the source's edit.
    void MakeSourcePage(const std::function<void(QWidget* Page, QVBoxLayout* Layout)>& Before = {});
    // The source is a file: its button browses with a dialog of Filter
    // ("caption (*.ext)|*.ext|...").
    void BrowseSourceFiles(const QString& Filter);
    // What the source's button then does: the file chosen replaces the
    // edit's text.
    void BrowseSourceFile();

    // Takes the active file and the controller whose settings travel with
    // the dialog's; the dialog's settings go under "Forms\" + ClassName
    // unless a section was set before.
    template <class TController>
    void OpenActive(const char* ClassName, const std::shared_ptr<TController>& Controller, const QString& Database,
                    const QString& Table, const QString& Password)
    {
        const std::weak_ptr<TController> owned = Controller;
        FControllerSettings = [owned](const IMapCfgStoragePtr& Cfg, const QString& Section, bool Save) {
            if (const auto controller = owned.lock())
                Save ? controller->SaveConfiguration(Cfg, Section) : controller->LoadConfiguration(Cfg, Section);
        };
        openActive(ClassName, Database, Table, Password);
    }

    // Asks for a new level's number (its edit captioned NumberCaption,
    // NumberWidth wide) and name, offering LastNumber and LastName, which
    // take the values confirmed; false when the user cancels.
    static bool AskNewLevel(const QString& NumberCaption, int NumberWidth, int32_t& LastNumber, QString& LastName);

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    QString FActiveDatabase;
    QString FActiveTable;
    QString FActivePassword;

private:
    using TExecute = bool (*)(const QString&, const QString&, const QString&, const QString&);
    static void RegisterDialog(const char* ClassName, const char* Right, TExecute Execute);
    void openActive(const char* ClassName, const QString& Database, const QString& Table, const QString& Password);

    std::function<void(const IMapCfgStoragePtr& Cfg, const QString& Section, bool Save)> FControllerSettings;
};

// The class functions of a wizard TDialog over the active file: Execute,
// and its registration by class name for the graphic-file layer and its
// withdrawal.
template <class TDialog>
class TImportIntoActiveFileClass
{
public:
    static bool Execute(const QString& Database, const QString& Table, const QString& Password,
                        const QString& Caption)
    {
        return TfrmImportIntoActiveFile::ExecuteOver<TDialog>(Database, Table, Password, Caption);
    }
    static void Register() { TfrmImportIntoActiveFile::RegisterDialog<TDialog>(); }
    static void Unregister() { TfrmImportIntoActiveFile::UnregisterDialog(TDialog::ClassName); }
};
