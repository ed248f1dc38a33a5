#pragma once
// The list of the selected objects with the parcels they hit: one row per
// object and parcel, with the hit area, the street, the parcel's number and
// ownership sheet; the object's database record and the parcel's cadastre
// information from the tool bar. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/layers/parcels/AreaParFile.h"

class QAction;

class TAreaParBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TAreaParBrw(QWidget* Owner = nullptr);

    static inline const QString BrowserName = QStringLiteral("AreaParFileBrw");
    static inline const QString WorkName = QStringLiteral("ShowDbForListLots");
    // The caption under the hit rule of the parcel layer's settings.
    static QString Caption();
    static TWizardFields Columns();
    // Browses the hit table; nothing for a null one.
    static void Seznam(const IAreaParFilePtr& Db);

    void UpdateControls() override;
    void ShowBtnClick();
    void ShowParBtnClick();

    QAction* ShowBtn = nullptr;
    QAction* ShowParBtn = nullptr;

private:
    IAreaParFilePtr FDb;
};
