#pragma once
// The selection by the internal databases of levels: the tables that the
// application binds to single levels of the graphic file (the work table's
// name + the database's suffix, rows keyed by the object's identifier). The
// filter wizard offers the fields of every database at once, a field that
// several databases share under one caption that names their levels; the
// filter then runs on each database table and the objects of the matching
// rows end in the selection-result step (SelectResult.h). Reached by the
// class name "TSelectInternalDbDlg" (parameter "RequiredLevels"). Main
// thread only.
#include "kernel/attributes/SelectCombine.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"

#include <QList>
#include <functional>

class QRadioButton;
class QWidget;

// Merges the fields of Databases that Use accepts (level, field) into one
// field list: a name met again (case ignored) adds its level to the caption
// of the first ("Rychlost (12)" becomes "Rychlost (12,15)"), a new one is
// appended with " (" + level + ")" after its caption, with its wizard
// column. Only stored fields whose column is ever shown take part.
void MergeInternalDbFields(const TGrfAppDatabaseRecs& Databases,
                           const std::function<bool(uint16_t Level, const TidaField& Field)>& Use, TidaFields& Fields,
                           TWizardFields& Wizards);

class TSelectInternalDbDlg : public TFilterWizardDlg
{
    Q_OBJECT

public:
    explicit TSelectInternalDbDlg(QWidget* Owner = nullptr);
    ~TSelectInternalDbDlg() override;

    // Runs the wizard over the internal databases (only those of
    // RequiredLevels when it is not empty); true on OK.
    static bool Execute(const QList<uint16_t>& RequiredLevels);
    static void Register();
    // Where the last filter is kept: the form's section + "\Filter".
    QString FilterSection() const;

    QWidget* Panel2 = nullptr;
    QRadioButton* NewRad = nullptr;
    QRadioButton* DisjunctionRad = nullptr;
    QRadioButton* ConjunctionRad = nullptr;

    virtual bool IsLevelAllowed(uint16_t Level) const;
    virtual bool IsFieldAllowed(uint16_t Level, const TidaField& Field) const;
    void UpdateCaption() override;
    // Runs the filter on every database and offers the objects found.
    void OKBtnClick();
    // The databases of the application interface, in registration order.
    static TGrfAppDatabaseRecs Databases();
    // Before the show: the combining choices, the merged fields.
    void Prepare(const QList<uint16_t>& RequiredLevels);

private:
    // The fields that the used conditions at the top of the tree name.
    QStringList usedFields();

    QList<uint16_t> FRequiredLevels;
    TSelectCombineRadios FCombine;
};
