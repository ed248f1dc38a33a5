#pragma once
// The browser of the cadastre's entitled subjects (OPSUB) with the parcels
// of the focused subject, shown by the parcel layer's parcel browser after
// the parcel selection has been emptied. In select mode it opens at the
// subject handed in. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"

class QAction;

class TfrmBrIsknOpsub : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrIsknOpsub(QWidget* Owner = nullptr);
    ~TfrmBrIsknOpsub() override;

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void UpdateControls() override;
    bool InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                        const QString& ConfigName, const QString& BrowserCaption, void* Rec) override;

    void tbxParSubClick();
    // The subject's name: its business name, else its first and last names.
    static QString SubjectName(const QString& Nazev, const QString& Jmeno, const QString& Prijmeni);

    QAction* tbxParSub = nullptr;

private:
    QString FOpSubId;
};
