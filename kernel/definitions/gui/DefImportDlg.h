#pragma once
// TDefImportDlg ("Importovat definice"): the definitions of one kind found in
// a definitions file, shown with a preview and copied, as the user selects
// them, into a graphic file. A number that the file holds already is settled
// by the collision dialog (overwrite, skip, add under a new number, each
// once or for the rest of the import, or abort).
//
// Main thread only.
#include "kernel/definitions/gui/DefsDlg.h"

class QLabel;

class TDefImportDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TDefImportDlg(QWidget* Owner = nullptr);
    ~TDefImportDlg() override;

    // Shows the definitions of DefKind in FileName for import into the
    // graphic file Table of Database (which is not created when missing).
    static void Execute(uint8_t DefKind, const QString& FileName, const QString& DatabaseName,
                        const QString& TableName, const QString& Password);

    // The steps of Execute before the modal show: opens the file and loads
    // the definitions; false, with the reason shown, when there is nothing
    // to show.
    bool Open(uint8_t DefKind, const QString& FileName, const QString& DatabaseName, const QString& TableName,
              const QString& Password);
    bool LoadDefinitions(const QString& FileName);
    // The import of the selected rows (the OK button).
    void OkBtnClick();

    // ---- components ----
    TcrTreeView* Tree = nullptr;
    QTabWidget* PageControl = nullptr;
    TGrfPreviewFrame* Preview = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QLabel* CountLabel = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* SelectAllItem = nullptr;
    QAction* InvertItem = nullptr;
    QAction* ClearItem = nullptr;

    QList<TDefsRow> Rows() const;
    // Selects the rows of these numbers only.
    void SelectNumbers(const QList<int32_t>& Numbers);

    static const QString Section;

    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void RefreshPreview();
    void RefreshSelection();
    void SelectAll();
    void InvertSelection();

    IGrfFilePtr FObjFile;
    uint8_t FDefKind = 134;
    bool FSettingsLoaded = false;
};
