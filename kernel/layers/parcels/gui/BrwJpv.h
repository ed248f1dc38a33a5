#pragma once
// The browser of a deeds table of the parcel database (the table and its
// rebuild are JpvBrwFile.h): the parcel's cadastre information, its
// boundary in the map, the refresh of the focused property's rows and the
// request to rebuild the whole table, which Execute hands back to the
// caller (the parcel layer rebuilds and shows the browser again).
//
// Main thread only; the rebuild request is one value of the process.
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/browsers/gui/BrowserDlg.h"

class QAction;
class QMenu;
class QToolButton;
struct TVirtualNode;

class TfrmBrwJpv : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrwJpv(QWidget* Owner = nullptr);
    ~TfrmBrwJpv() override;

    // Browses the deeds table; ActualTbl is the user's request to rebuild it.
    static void Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserName, const QString& BrowserCaption, bool& ActualTbl);

    void InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& ConfigName,
                         const QString& BrowserCaption) override;
    void UpdateControls() override;

    void IdaBrowserChange();
    void sbtViewOneClick();
    void tbxInfoParClick();
    void tbxRefreshRecClick();
    void tbxRefreshTblClick();

    bool ValidGrData() const { return FValidGrData; }
    tJpvObject JpvObj() const { return FJpvObj; }
    // Whether the row's parcel has a graphic object and the links are valid.
    bool RowHasGraphics(const void* Rec) const;

    QAction* tbxInfoPar = nullptr;
    QToolButton* tbxRefresh = nullptr;
    QAction* tbxRefreshAction = nullptr;
    QMenu* tbxRefreshMenu = nullptr;
    QAction* tbxRefreshRec = nullptr;
    QAction* tbxRefreshTbl = nullptr;
    QAction* sbtViewOne = nullptr;

protected:
    void FormShow() override;

private:
    void SelectMainColumn();
    void CheckGraphicData();
    void IdaBrowserGetText(TVirtualNode* Node, int Column);

    bool FValidGrData = true;
    tJpvObject FJpvObj = joPAR;
};
