#pragma once
// Saved selections of the active graphic file: the current selection stored
// under a name (Save), and the dialog that lists, loads and deletes the
// stored ones (Load). A saved selection is a selection-set table of the
// active database named SavePrefix() + the user's name (SavedSelections.h).
// The graphic-file layer's commands and the draw-mask tool bar reach the
// three class operations through the class-name registry:
// "TSelectLoadDlg.Load", "TSelectLoadDlg.Save" (in-out parameter "Name")
// and "TSelectLoadDlg.SavePrefix" (out parameter "Prefix"). Main thread only.
#include "kernel/attributes/SavedSelectionDlg.h"

// The statement that loads saved selection SavedTable into the set table
// SetTable: its rows whose objects GrfTable still holds, Id and Clip kept.
QString SavedSelectionLoadSql(const QString& SetTable, const QString& SavedTable, const QString& GrfTable);

class TSelectLoadDlg : public TSavedSelectionDlg
{
    Q_OBJECT

public:
    explicit TSelectLoadDlg(QWidget* Owner = nullptr);
    ~TSelectLoadDlg() override;

    // Shows the dialog on the active graphic file (false without one, with
    // the layer's message); true when it closed with OK.
    static bool Load();
    // Stores the current selection under a name that the user confirms,
    // starting from Name's last value; Name returns the name used. True
    // only when the saved table exists with the selection in it.
    static bool Save(QString& Name);
    // "_SAVE_" + the active graphic table's name + "_".
    static QString SavePrefix();
    // Registers the three operations by class name.
    static void Register();

    using TSavedSelectionDlg::Row;
    static const TRow* Row(const TcrTreeView* Tree, TVirtualNode* Node);

    void OkBtnClick() override;

protected:
    TSavedSelectionPlace Place() const override;
    QStringList SavedTables() const override;
    IidaTablePtr OpenSaved(const QString& Table) const override;
    bool SelectionHoldsObjects() const override;
};
