#pragma once
// The base of the import wizards into a graphic file. Its first page asks
// for the source file, its last page for the destination graphic file and
// whether to empty it first; concrete dialogs put their own pages between
// the two (AddImportPage) and answer them in their hooks before calling
// these. The dialog only gathers the settings; the controller that the
// concrete dialog names (ControllerClass) does the work.
//
// Started with a known destination (the graphic-file layer's active file),
// the destination page is never shown, the destination is never emptied and
// the levels the user may import into are gathered (PermitLevels). The
// controller's settings are kept per dialog class and per kind of start
// under the dialog's section + "\KnownDestFileName" or
// "\UnknownDestFileName". Main thread only.
#include "kernel/exchange/Processing.h"
#include "kernel/exchange/import/ImportController.h"
#include "kernel/objects/ObjLevelsIntf.h"

class QLabel;
class TcrCheckBox;
class TcrComboEdit;
class TFileDialog;

class TfrmImport : public TfrmProcessing
{
    Q_OBJECT

public:
    static const QString SectionKnown;   // "KnownDestFileName"
    static const QString SectionUnknown; // "UnknownDestFileName"
    static const QString MsgNoSource;      // "Zadejte prosím umístění a název zdrojového souboru."
    static const QString MsgSourceMissing; // a named source that does not exist (%s: the name)
    static const QString MsgInvalidTable;  // "Název cílové tabulky obsahuje nepovolené znaky. <BR>Zadejte prosím název znovu."
    static const QString MsgNoDestination; // "Zadejte prosím databázi a název cílové tabulky."
    static const QString MsgNoDatabase;    // "Neexistuje cílová databáze!"

    explicit TfrmImport(QWidget* Owner = nullptr);
    ~TfrmImport() override;

    // Creates the controller (ControllerClass) for the layer kind and takes
    // the destination the caller knows: both names given, or none.
    void Open(TLayerType aLayerType, const QString& aDatabaseName, const QString& aTableName);

    // Opens a dialog of class T, runs it and frees it; true when the import
    // ran to its end. An EMsg is shown with its message, any other error as
    // the unexpected error of the dialog's class; the answer is then false.
    template <class T>
    static bool Execute(TLayerType aLayerType, const QString& aDatabaseName, const QString& aTableName)
    {
        return ExecuteWith<T>([&](T& Dialog) { Dialog.Open(aLayerType, aDatabaseName, aTableName); }, [](T&) {});
    }

    const IImportControllerPtr& Controller() const { return FController; }
    bool KnownDestFileName() const { return FKnownDestFileName; }
    bool ChangeDestFileName() const { return FChangeDestFileName; }
    // With a known destination: its levels into which the user may import
    // graphics, in the order of its level table.
    const tGrfLevelRecs& PermitLevels() const { return FPermitLevels; }
    // The destination as the dialog holds it.
    QString DatabaseName() const { return FDatabaseName; }
    QString TableName() const { return FTableName; }

    QLabel* sttSourceFileName = nullptr;
    TcrComboEdit* cbeSourceFileName = nullptr;
    TFileDialog* opdSourceFile = nullptr;
    TcrPage* crPage2 = nullptr;
    QLabel* sttDestFileName = nullptr;
    TcrComboEdit* cbeDestFileName = nullptr;
    TcrCheckBox* chbClearDestFile = nullptr;

    // The browse buttons.
    void cbeSourceFileNameButtonClick();
    void cbeDestFileNameButtonClick();

protected:
    // The class of the concrete import's controller.
    virtual TImportControllerClass ControllerClass() const = 0;
    // The destination table proposed: the source file's name without its
    // folder and extension.
    virtual QString DefaultDestTableName();
    // A page of the concrete dialog, placed before the destination page.
    TcrPage* AddImportPage(const QString& Name);

    // With a known destination the wizard finishes on the page before the
    // destination page.
    int LastPageIndex() override;
    void InitOptions() override;
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    bool PerformProcessing() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    IImportControllerPtr FController;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    bool FKnownDestFileName = false;
    bool FChangeDestFileName = false;
    tGrfLevelRecs FPermitLevels;

private:
    // Shows the destination as "database->table.nx3".
    void ShowDestFileName();
    // "Vyprázdnit soubor před importem" only for a table that exists.
    void EnableClearDestFile();
    void ReadPermitLevels();
};
