#pragma once
// Saved selections of the active graphic file: the current selection stored
// under a name (Save), and the dialog that lists, loads and deletes the
// stored ones (Load). A saved selection is a selection-set table of the
// active database named SavePrefix() + the user's name (SavedSelections.h).
// The graphic-file layer's commands and the draw-mask tool bar reach the
// three class operations through the class-name registry:
// "TSelectLoadDlg.Load", "TSelectLoadDlg.Save" (in-out parameter "Name")
// and "TSelectLoadDlg.SavePrefix" (out parameter "Prefix"). Main thread only.
#include "kernel/attributes/SelectCombine.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Records.h"
#include "kernel/forms/BaseForm.h"

class QPushButton;
class QRadioButton;
class QWidget;
class TcrTreeView;
struct TVirtualNode;

// The statement that loads saved selection SavedTable into the set table
// SetTable: its rows whose objects GrfTable still holds, Id and Clip kept.
QString SavedSelectionLoadSql(const QString& SetTable, const QString& SavedTable, const QString& GrfTable);

class TSelectLoadDlg : public TxForm
{
    Q_OBJECT

public:
    // One saved selection of the list.
    struct TRow
    {
        QString Name;
        int Count = 0;
        TDateTime Created = 0;
        // Of opening the table; idaNone when it opened.
        TIdaError Error;
    };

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

    QWidget* Panel1;
    QPushButton* CancelBtn;
    QPushButton* OkBtn;
    QPushButton* DeleteBtn;
    QWidget* Panel2;
    QRadioButton* NewRad;
    QRadioButton* DisjunctionRad;
    QRadioButton* ConjunctionRad;
    TcrTreeView* Tree;

    bool DoExecute() override;

    void FormShow();
    void FormHide();
    void OkBtnClick();
    void DeleteBtnClick();
    void ReadSavedSelections();
    void UpdateButtons();
    // The text of a cell as the list shows it.
    QString TreeGetText(TVirtualNode* Node, int Column) const;
    QString TreeGetNodeName(TVirtualNode* Node) const;
    static const TRow* Row(const TcrTreeView* Tree, TVirtualNode* Node);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void focusFirst();
    bool FShown = false;
    TSelectCombineRadios FCombine;
};
