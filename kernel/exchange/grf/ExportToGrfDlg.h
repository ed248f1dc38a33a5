#pragma once
// The export into another graphic file of the internal format: the export
// dialog's source page, a page of what goes along (the level-database
// records, the documents, the user information file), and the destination
// page with the answer for objects that exist there already and the
// destination's password.
//
// Registered by class name for the graphic-file layer, which opens it for
// its active file. Main thread only.
#include "kernel/exchange/ExportDlg.h"
#include "kernel/exchange/grf/ExportGrfController.h"

class QLabel;
class TcrEdit;

class TfrmExportToGrf : public TfrmExport
{
    Q_OBJECT

public:
    static const QString Caption;       // "Export do souboru interního formátu"
    static const QString MsgBadName;

    explicit TfrmExportToGrf(QWidget* Owner = nullptr);
    ~TfrmExportToGrf() override;

    static void Register();
    static void Unregister();

    IExportGrfControllerPtr GrfController() const;

    TcrPage* crPage3 = nullptr;
    QLabel* lblExport = nullptr;
    QLabel* sttParameters = nullptr;
    TcrCheckBox* chbExportInternalDB = nullptr;
    TcrCheckBox* chbExportDocuments = nullptr;
    TcrCheckBox* chbExportUserInfoFile = nullptr;
    QLabel* lblCollision = nullptr;
    TcrRadioButton* rbtRequest = nullptr;
    TcrRadioButton* rbtOverwriteAll = nullptr;
    TcrRadioButton* rbtSkipAll = nullptr;
    TcrRadioButton* rbtRenumberAll = nullptr;
    QLabel* lblPassword = nullptr;
    TcrEdit* edtPassword = nullptr;

protected:
    IExportControllerPtr CreateController(const QString& aDatabaseName, const QString& aTableName,
                                          const QString& aPassword) override;
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;
    // The destination is a table of the folder's store, not a file of its own.
    bool DestFileExists(const QString& FileName) const override;

private:
    void UpdateCollision();
};
