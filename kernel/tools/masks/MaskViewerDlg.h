#pragma once
// The record of one map object shown through a database mask: the mask
// template named by the caller (the common template of the group "SGF"), or
// the default mask built from the record's fields. The record comes from a
// table, found by the object's identifier, or from an SQL query that only
// reads, with the identifier's placeholders filled in. In view mode nothing
// can be changed; in edit mode "OK" writes the table's record back.
//
// The lookups of the mask's fields go to the layers of the layer manager
// (streets, cadastral areas, districts, sectors, regions, townships,
// villages), to the system administration (users), to the common code
// tables of a database and to the company register; a missing layer or
// register leaves the name empty and the choice unmade.
//
// Registered at start-up under the class name "TfrmMaskViewer" (parameters
// "Mode", "MaskName", "Session", "Database", "Table", "Password", "Idt" and
// "Caption"), through which the graphic-file, reference and sharing layers
// open it. Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/tools/masks/MaskWizard.h"

#include <QVariant>

#include <functional>
#include <memory>

class IGrfObject;
class QPushButton;
class QFrame;

enum TViewerMode { vmView = 0, vmEdit = 1 };

// The data source of a mask: a query (a text with SELECT and FROM) run
// through the mask query routine with Idt, or a table opened with Password
// (TableName then names it, else it is empty). Raises EMsg when the session,
// the database, the table or the query fails, or when there is no template
// manager; Quoted puts the missing session's and database's names in
// quotes, as the designer words it.
IidaDataSourcePtr OpenMaskDataSource(const QString& aSessionName, const QString& aDatabaseName,
                                     const QString& aTableNameOrSQLQuery, const QString& aPassword,
                                     const TGrfIdt& aIdt, bool Quoted, QString& TableName);

class TfrmMaskViewer : public TxForm
{
    Q_OBJECT
public:
    // Opens the source and builds the mask page control; raises EMsg when
    // the session, the database, the table, the query or the template
    // manager is missing or fails.
    TfrmMaskViewer(QWidget* AOwner, const QString& aSessionName, const QString& aDatabaseName,
                   const QString& aTableNameOrSQLQuery, const QString& aPassword, const TGrfIdt& aIdt);
    ~TfrmMaskViewer() override;

    // Creates, shows modally and frees the dialog; true when it closed with
    // OK ("OK" after a successful write, or "Zavřít"). Every failure is shown
    // and answers false.
    static bool Execute(const QString& aMaskName, const QString& aSessionName, const QString& aDatabaseName,
                        const QString& aTableNameOrSqlQuery, const QString& aPassword, const TGrfIdt& aIdt,
                        const std::shared_ptr<IGrfObject>& aGrfObject, TViewerMode aMode,
                        const TDocumentationShowEvent& aDocumentationShow);
    // Registers the class creator of "TfrmMaskViewer".
    static void Register();

    // What Execute sets before the dialog is shown.
    void Setup(const QString& aMaskName, const std::shared_ptr<IGrfObject>& aGrfObject, TViewerMode aMode,
               const TDocumentationShowEvent& aDocumentationShow);

    virtual void LoadMask(const QString& aMaskName);
    virtual bool LoadMaskRecord();
    // Collects the controls and writes the record; whether the dialog may close.
    virtual bool SaveMaskRecord();

    TcrMaskWizard* MaskWizard() const { return FMaskWizard; }
    const IidaDataSourcePtr& DataSource() const { return FDataSource; }
    // Empty when the source is a query.
    const QString& TableName() const { return FTableName; }
    QPushButton* OkButton() const { return sbtOK; }
    QPushButton* CancelButton() const { return sbtCancel; }
    QPushButton* CloseButton() const { return sbtClose; }

    // The handlers bound to the mask page control.
    void GetCodeFileName(TmwCodeFileType aType, qint64 aNumber, QString& aName);
    bool SelectCodeFileNumber(TmwCodeFileType aType, qint64& aNumber);
    void GetCommonCodeFileName(QObject* Sender, const QString& aDatabaseName, const QString& aTableName,
                               const QString& aCodeName, const QString& aCodeField, const QString& aNameField,
                               const QVariant& aCode, QVariant& aName);
    bool SelectCommonCodeFileCode(QObject* Sender, const QString& aDatabaseName, const QString& aTableName,
                                  const QString& aCodeField, QVariant& aCode);
    void GetCompanyFileValue(QObject* Sender, const QString& aFieldName, const QString& aCodeBookName,
                             quint32 aCompanyNumber, QVariant& aValue);
    bool SelectCompanyFileId(QObject* Sender, const QString& aCodeBookName, quint32& aCompanyNumber);
    void DocumentationShow(QObject* Sender, const TGrfIdt& aIdt, bool aReadOnly);

    // Runs once the dialog is on screen (tests answer it in place of a person).
    static std::function<void(TfrmMaskViewer&)> OnShownForTest;
    // The dialogs the viewer opens in its turn; tests answer them. Empty:
    // the record browser and the company register's browser.
    static std::function<bool(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                              const QString& BrowserName, const QString& Caption, void* Rec)>
        SelectRecordForTest;
    static std::function<bool(const QString& aCodeBookName, quint32& aCompanyNumber)> SelectCompanyForTest;

protected:
    void showEvent(QShowEvent* e) override;
    void FormShown() override;
    // The write of the edited record; a test makes it fail.
    virtual bool ModifyRecord(const void* Rec);

private:
    void FormShow();
    void sbtOKClick();
    // A common code table opened without password on the default session;
    // null, with the open error shown naming Sender, when it cannot be.
    IidaTablePtr OpenCommonTable(QObject* Sender, const QString& aDatabaseName, const QString& aTableName);

    QString FSessionName;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    QString FMaskName;
    TGrfIdt FIdt;
    std::shared_ptr<IGrfObject> FGrfObject;
    TViewerMode FMode = vmView;
    TDocumentationShowEvent FDocumentationShow;
    IidaDataSourcePtr FDataSource;
    TcrMaskWizard* FMaskWizard = nullptr;
    QFrame* pnlButtons = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
    QPushButton* sbtClose = nullptr;
    bool FShown = false;
};
