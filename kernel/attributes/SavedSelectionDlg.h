#pragma once
// What the two kinds of saved selections (of the active graphic file, of the
// parcel layer) have in common: the dialog that lists the saved tables of one
// database with their counts and creation times or the error they open with,
// offers the three ways of combining one with the current selection and
// deletes one; and the save flow that asks for a name, refuses a name that is
// no table name or that another kind of table holds, asks before it replaces
// a saved selection, and stores the copy.
//
// A saved selection is replaced only once its new copy exists: the copy is
// made under a name of its own and takes the saved name in one transaction
// with the removal of the old table, so a save that fails at any step keeps
// what was saved before.
//
// Main thread only; the dialogs are modal.
#include "kernel/attributes/SelectCombine.h"
#include "kernel/base/DateTime.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaIntf.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class QRadioButton;
class QWidget;
class TcrTreeView;
struct TVirtualNode;

// One saved selection of a dialog's list.
struct TSavedSelectionRow
{
    QString Name;
    int Count = 0;
    TDateTime Created = 0;
    // Of opening the table; idaNone when it opened.
    TIdaError Error;
};

// Where one kind keeps its saved selections: table = Prefix + the name.
struct TSavedSelectionPlace
{
    QString Session;
    QString Database;
    QString Prefix;
};

// How one kind saves: the place, where the last name is remembered, the
// optional overwrite question, the prefix of the waiting copy (never the
// save prefix, so that no list shows it), the copy itself (into a new table
// Target of the place's database) and how a failure is shown.
struct TSavedSelectionSave
{
    TSavedSelectionPlace Place;
    QString CfgSection;
    QString OverwriteMsgId;
    // ShowOptionalQuestion's DisableNoWhenChecked.
    bool OverwriteDisableNo = false;
    QString FreshPrefix;
    std::function<bool(const QString& Target)> Copy;
    // Error: the store's text of what failed; may be empty.
    std::function<void(const QString& Error)> ShowFailure;
};

// The input of the name (starting from the remembered one, else from Name),
// the checks and the question, then StoreSavedSelection. True only when the
// saved table holds the copy; Name is then the name used.
bool SaveSelectionAs(const TSavedSelectionSave& Save, QString& Name);

// Copy into a fresh table of Database, then, in one transaction, the old
// Table (if any) dropped and the fresh one renamed to Table. False with the
// store's text in Error; the old table is then kept and nothing of the fresh
// one is left.
bool StoreSavedSelection(const QString& Session, const QString& Database, const QString& Table,
                         const QString& FreshPrefix, const std::function<bool(const QString& Target)>& Copy,
                         QString& Error);

// Makes the next replacement fail once the old table is gone, before the
// copy takes its name (tests of the roll-back).
inline bool FailNextSavedSelectionRename = false;

class TSavedSelectionDlg : public TxForm
{
    Q_OBJECT

public:
    using TRow = TSavedSelectionRow;

    ~TSavedSelectionDlg() override;

    QWidget* Panel1 = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QWidget* Panel2 = nullptr;
    QRadioButton* NewRad = nullptr;
    QRadioButton* DisjunctionRad = nullptr;
    QRadioButton* ConjunctionRad = nullptr;
    TcrTreeView* Tree = nullptr;

    bool DoExecute() override;

    virtual void FormShow();
    void FormHide();
    // Applies the focused saved selection (also on a double click).
    virtual void OkBtnClick() = 0;
    void DeleteBtnClick();
    // Lists the saved selections afresh.
    void ReadSavedSelections();
    void UpdateButtons();
    // The text of a cell as the list shows it.
    QString TreeGetText(TVirtualNode* Node, int Column) const;
    QString TreeGetNodeName(TVirtualNode* Node) const;
    const TRow* Row(TVirtualNode* Node) const;

protected:
    // Section: of the form's placement and the list's layout.
    TSavedSelectionDlg(QWidget* Owner, const QString& ObjectName, const QString& Caption, const QString& Section,
                       bool CountRightAligned);

    virtual TSavedSelectionPlace Place() const = 0;
    // The full names of the saved tables, in the order of the list.
    virtual QStringList SavedTables() const = 0;
    // Table opened with the structure tests of the kind.
    virtual IidaTablePtr OpenSaved(const QString& Table) const = 0;
    // Whether the current selection holds anything to combine with.
    virtual bool SelectionHoldsObjects() const = 0;

    void FocusFirst();
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

    TSelectCombineRadios FCombine;

private:
    bool FShown = false;
};
