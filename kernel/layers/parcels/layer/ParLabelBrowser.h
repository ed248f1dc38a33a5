#pragma once
// The browser of the parcel layer's labels (its browse copy "_Plot_Brw"):
// the cadastral information of the chosen label's parcel, a parcel search
// that positions the list, and the update of the labels' register
// identifiers in the stored list. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/layers/parcels/ParTypes.h"

class QAction;

class TfrmBrPar : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TfrmBrPar(QWidget* Owner = nullptr);
    ~TfrmBrPar() override;

    static inline const QString NoParcelsText = QStringLiteral("Parcely katastru nebyly nalezeny.");

    void InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& ConfigName,
                         const QString& BrowserCaption) override;
    bool InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                        const QString& ConfigName, const QString& BrowserCaption, void* Rec) override;
    void UpdateControls() override;

    void InfoBtnClick();
    void sbtFindClick();
    void sbtAktIsknClick();
    // The search positioned at the parcel (sbtFindClick after the dialog).
    void FindPlot(const tPlotID& Id);
    // The label of the row selected; false without one.
    bool SelectedLabel(tPlotRec& Rec);

    QAction* InfoBtn = nullptr;
    QAction* sbtFind = nullptr;
    QAction* sbtAktIskn = nullptr;
};
