#pragma once
// The analysis browsers: the browser of graphic objects over an analysis
// table (AnalNetTable.h) of the active graphic file, with the refresh item,
// which closes the form and opens it again over a refilled table. The forms
// of the reduced network have one item more: the accidents of the focused
// row in the browser of graphic objects.
//
// Each form class has one refresh flag shared by its instances: the refresh
// item sets it, and Run opens the form again for as long as it is set after
// the form closed. Main thread only.
#include "accidents/browsers/AnalNetTable.h"
#include "kernel/browsers/grf/GrfBrw.h"

#include <functional>
#include <memory>

class TGrfAnalBrw : public TGrfBrw
{
    Q_OBJECT

public:
    // What distinguishes the three forms.
    struct TKind
    {
        TAnalNet Net;
        QString Caption;        // of the form
        QString ConfigName;     // of the form's state
        QString NehItemName;    // "tbxUsekNeh" or "tbxUzelNeh"; empty: no accident item
        QString NehCaptionFmt;  // of the accident browser
        QString NehConfigName;  // of the accident browser
    };

    TGrfAnalBrw(const TKind& Kind, bool& RefreshFlag, QWidget* Owner = nullptr);
    ~TGrfAnalBrw() override;

    // The analysis table the form shows: that of the kind's net here.
    virtual std::unique_ptr<TAnalTable> CreateTable(const TAnalPlace& Place) const;
    // Runs when the preparation of the table failed, before its error is
    // shown; nothing here.
    virtual void PreparationFailed(const TAnalPlace& Place) { (void)Place; }

    // The loop of a form class: prepares the analysis table (refilling it
    // when the class's refresh flag is set or the table is out of date),
    // shows the form over it and opens it again while the flag is set after
    // the form closed. A failure is shown as an error message; without an
    // active graphic file nothing is shown.
    static void Run(const std::function<std::unique_ptr<TGrfAnalBrw>()>& Create);

    // Sets the class's refresh flag and closes the form.
    void tbxRefreshClick();
    // Shows the accidents of the focused row in the browser of graphic
    // objects, filtered by the row's key as "NehUs".
    void tbxNehClick();
    // The inherited controls, and the accident item enabled only for a row
    // with accidents of its key.
    void UpdateControls() override;

    // The key of the accidents that the accident item shows for a row of
    // the browsed table: a section's own nodes; (0, node) for the nodes of
    // the network, (node, 0) for the accidents outside it. False without a
    // row.
    bool RowKey(const void* Rec, int32_t& Red1, int32_t& Red2) const;

    const TKind& Kind() const { return FKind; }
    const IDaradDbFilePtr& NehTbl() const { return FNehTbl; }

    QAction* tbxNeh = nullptr;
    QAction* tbxRefresh = nullptr;

private:
    // Shows the analysis table; false (nothing shown) without an active
    // graphic file.
    bool ShowTable(const IDbFilePtr& Table, const TWizardFields& Wizards);

    TKind FKind;
    bool& FRefreshFlag;
    IDaradDbFilePtr FNehTbl;
};
