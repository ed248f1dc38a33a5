#pragma once
// Saved parcel selections: the current parcel selection kept under a name
// as a table "_SPLOT_" + name of the parcel database (Save), and the dialog
// that lists the kept ones and brings one back alone, added to the current
// selection or intersected with it, or deletes it (Execute). TfrmSeleSave
// asks where the selected parcels are exported as a graphic file.
//
// A kept selection is replaced only once its new copy exists
// (SavedSelectionDlg.h), so a failed save keeps what was kept.
//
// Main thread only; the dialogs are modal.
#include "kernel/attributes/SavedSelectionDlg.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaTypes.h"

#include <QString>

class ISelectPlotFile;
class QPushButton;
class QRadioButton;
class QLabel;
class TcrComboEdit;

class TfrmSeleLoadPlot : public TSavedSelectionDlg
{
    Q_OBJECT

public:
    explicit TfrmSeleLoadPlot(QWidget* Owner = nullptr);
    ~TfrmSeleLoadPlot() override;

    static inline const QString SavePrefix = QStringLiteral("_SPLOT_");
    static inline const QString SaveNameKey = QStringLiteral("SelectSaveName");
    static inline const QString OverwriteMsgId = QStringLiteral("Uložení výběru");
    // The configuration section of the last name.
    static QString CfgSection() { return QStringLiteral("Forms\\TfrmSeleLoadPlot"); }
    // The parcel database (where the saved selections lie).
    static QString Database();

    // Stores the current selection under a name the user gives; true when
    // the saved table holds it.
    static bool Save();
    // The dialog over the saved selections; afterwards, when the dialog
    // asked for it, all selected parcels are drawn.
    static void Execute();
    // The redraw flag of the last dialog.
    static bool RedrawRequested();
    // The copy of Sele stored as Table of the database, replacing a saved
    // selection of that name only once the copy exists; false with the
    // store's text in Error, the old table then kept.
    static bool StoreSelection(ISelectPlotFile& Sele, const QString& Session, const QString& Database,
                               const QString& Table, QString& Error);
    // Makes the next copy of a save fail (tests).
    static inline bool FailNextCopy = false;

    void FormShow() override;
    void OkBtnClick() override;

protected:
    TSavedSelectionPlace Place() const override;
    QStringList SavedTables() const override;
    IidaTablePtr OpenSaved(const QString& Table) const override;
    bool SelectionHoldsObjects() const override;
};

class TfrmSeleSave : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmSeleSave(QWidget* Owner = nullptr);
    ~TfrmSeleSave() override;

    // The kind and the target: a file's full path (ctLocalServer) or a
    // database name, "->" and a table name (ctTCP). False on cancel and
    // after an unexpected error (shown).
    static bool Execute(TidaConnectionType& aConnType, QString& aTableName);

    QLabel* Label1 = nullptr;
    QRadioButton* rbtLokal = nullptr;
    QRadioButton* rbtSit = nullptr;
    QLabel* Label3 = nullptr;
    TcrComboEdit* cbeSourceFileName = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void BeforeExecute() override;
    void rbtLokalClick();
    void cbeSourceFileNameButtonClick();
    void OkBtnClick();
};
