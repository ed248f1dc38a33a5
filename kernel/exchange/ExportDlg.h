#pragma once
// The base of every export dialog: a wizard over the export controller that
// the concrete dialog creates (CreateController). Its first page offers all
// objects of the source graphic file or only the selected ones (only when
// the source is the active graphic file and something is selected), its
// second page asks for the destination file and whether to empty it first.
// The concrete dialog adds its own pages after these two and handles them in
// its hooks, calling these for the two pages here.
//
// The controller's options travel with the dialog's placement: loaded when
// the dialog opens, saved when it closes, under "<section>\Controller".
// Main thread only.
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/Processing.h"

class QLabel;
class TcrCheckBox;
class TcrComboEdit;
class TcrRadioButton;
class TFileDialog;

class TfrmExport : public TfrmProcessing
{
    Q_OBJECT

public:
    static const QString MsgNoDestination; // "Zadejte prosím umístění a název cílového souboru."

    explicit TfrmExport(QWidget* Owner = nullptr);
    ~TfrmExport() override;

    // Creates the controller of the source graphic file through
    // CreateController; raises EMsg when the source cannot be opened.
    void Open(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword);

    // Opens a dialog of class T over the source file, with Caption as its
    // title when one is given, runs it and frees it; true only when the
    // export ran and completed. An error while the dialog is made or run
    // (the source cannot be opened) is shown, and the answer is false.
    template <class T>
    static bool Execute(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword,
                        const QString& Caption = QString())
    {
        return ExecuteWith<T>(
            [&](T& Dialog) {
                Dialog.Open(aDatabaseName, aTableName, aPassword);
                if (!Caption.isEmpty())
                    Dialog.setWindowTitle(Caption);
            },
            [](T&) {});
    }

    const IExportControllerPtr& Controller() const { return FController; }
    // The graphic objects of the source file, and the selected ones when the
    // source is the active graphic file (else 0).
    int ObjectCount() const { return FObjectCount; }
    int SelectedCount() const { return FSelectedCount; }

    QLabel* sttSourceTable = nullptr;
    TcrRadioButton* rbtSelectedObjects = nullptr;
    TcrRadioButton* rbtAllObjects = nullptr;
    TcrPage* crPage2 = nullptr;
    QLabel* sttDestFile = nullptr;
    TcrComboEdit* cbeDestFileName = nullptr;
    TcrCheckBox* chbClearDestFile = nullptr;
    // Its filter and default extension are the concrete dialog's.
    TFileDialog* svdDestFile = nullptr;

protected:
    // The controller of the concrete export for the source file; its
    // constructor raises when the source cannot be opened.
    virtual IExportControllerPtr CreateController(const QString& aDatabaseName, const QString& aTableName,
                                                  const QString& aPassword) = 0;

    // "Další" is enabled only with something to export.
    void UpdateButtons() override;
    void InitOptions() override;
    // The two pages here; false for any other page.
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    bool PerformProcessing() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The save dialog with the typed name; the chosen name replaces it.
    void DestFileNameButtonClick();
    // Whether the destination named exists, so that there is something to
    // empty: a file on disk unless the destination is kept otherwise.
    virtual bool DestFileExists(const QString& FileName) const;

private:
    void DestFileNameChange();

    IExportControllerPtr FController;
    int FObjectCount = 0;
    int FSelectedCount = 0;
    bool FSourceIsActive = false;
};
