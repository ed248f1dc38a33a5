#pragma once
// The browser of a street-network table whose rows carry check marks bound
// to the user's selection table of the same record layout: the street-lap,
// street and crossing browsers are this form with their own table, key and
// texts. A record is selected when the selection table holds a record of the
// same key (the fields of the browsed table's primary index, or of the
// index the texts name). The form shows only the
// selection on request (remembered as "Selected" in its section), selects
// all, inverts and clears (under the user's filter), counts the selection in
// status panel 1, opens the focused record's dialog and its documents.
//
// Every change of the selection is one SQL statement of the selection
// table's database, run through the database manager with a time-out of
// 60000 ms; table names are quoted, and the user's filter enters a statement
// only after the engine accepted it as one condition. Main thread only.
#include "kernel/base/Exceptions.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/ida/IdaFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

class QAction;
class QMenu;
struct TVirtualNode;

// What differs between the selection browsers besides their tables.
struct TSelectionBrowserTexts
{
    // The hint of the switch that shows only the selection.
    QString SelectHint;
    // The caption of the inversion's progress.
    QString InvertCaption;
    // The last parts of the rights "Tools\Stn\..." of looking at and of
    // editing a record.
    QString ShowRight;
    QString EditRight;
    // Whether the background count stops, its panel 0 emptied, while only
    // the selection is shown (whose size panel 1 gives anyway).
    bool NoCountOfSelection = false;
    // The index whose fields are the key of a record in both tables; empty
    // for the browsed table's primary index.
    QString KeyIndex;
};

class TSelectionBrowserDlg : public TBrowserDlg
{
    Q_OBJECT

public:
    TSelectionBrowserDlg(const TSelectionBrowserTexts& Texts, QWidget* Owner = nullptr);
    ~TSelectionBrowserDlg() override;

    // Panel 1: empty for an empty selection, else " Vybrané: n  ", or under
    // a filter the selection accepts " Vybrané: m/n  " (m passing it).
    void UpdateSelectionStatus() override;
    void UpdateControls() override;
    void RestartRecordCounter() override;

    // Shows Source in the grid with the user's columns, order and filter
    // kept; the count, status and controls follow.
    void SwitchDataSource(const IidaDataSourcePtr& Source);
    // The column of the check marks ("Select") becomes the main column;
    // "Documents" is remembered.
    void FindMarkColumns();
    int DocumentsColumn() const { return FDocumentsColumn; }
    // Whether the grid shows only the selection.
    bool ShowsSelection() const;
    // Whether the selection table holds the record of Rec's key.
    bool IsSelected(const void* Rec);
    // The number of records of the selection table.
    int SelectionCount();

    void SelectBtnClick();
    void SelectAllMnuClick();
    void InvertAllMnuClick();
    void DeselectAllMnuClick();
    void ShowBtnClick();
    void EditBtnClick();
    void DocumentsShowBtnClick();
    void DocumentsEditBtnClick();
    // A double click: the choice in select mode, else the record's dialog.
    void IdaBrowserDblClick();

    QAction* SelectBtn = nullptr;
    QAction* ShowBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* DocumentsShowBtn = nullptr;
    QAction* DocumentsEditBtn = nullptr;
    QMenu* SelectMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* InvertAllMnu = nullptr;
    QAction* DeselectAllMnu = nullptr;
    // The items that add the records of a picked city district or cadastre;
    // null in a browser without them.
    QAction* SelectDistrictMnu = nullptr;
    QAction* SelectCadasterMnu = nullptr;

protected:
    // The tables of the run: Table is browsed, Selection holds the user's
    // selection in the same layout. Set before the form runs.
    void SetTables(const IidaFilePtr& Table, const IidaFilePtr& Selection);
    void ReleaseTables();
    // Shows Source (a view of Table) with the user's selection Selection,
    // the tables released afterwards: browsing when Rec is null, else
    // choosing from Rec's record (a buffer of Source's layout), which
    // receives the chosen one. True when a choice was confirmed.
    bool RunBrowser(const IidaFilePtr& Table, const IidaFilePtr& Selection, const IidaDataSourcePtr& Source,
                    const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                    const QString& Caption, void* Rec);
    // RunBrowser over Table's data source, when Selection (given only with
    // Table) is there: browsing, or with Choose choosing from the record
    // Place fills; Chosen takes the confirmed record and says whether it
    // could. True when a choice was confirmed and taken.
    bool RunOrChoose(const IidaFilePtr& Table, const IidaFilePtr& Selection, const TWizardFields& Wizards,
                     const QString& BrowserName, const QString& Caption, bool Choose,
                     const std::function<void(IidaDataSource&, void*)>& Place,
                     const std::function<bool(IidaDataSource&, const void*)>& Chosen);
    // Whether the layer manager has the graphic-file and street-network layers.
    static bool LayersReady();
    // Runs Body with a new form of class T when those layers are there; an
    // exception of ours is shown under ClassName. False without the layers.
    template <class T>
    static bool WithForm(const QString& ClassName, const std::function<bool(T&)>& Body)
    {
        if (!LayersReady())
            return false;
        try {
            T form;
            return Body(form);
        } catch (const Exception& e) {
            ShowDialogException(e, ClassName);
            return false;
        }
    }
    // WithForm running Run of a new form of class T over Rec (null: the list
    // to browse, without a choice) under Caption.
    template <class T, class TBase, class TRec>
    static bool RunForm(const QString& ClassName, bool (TBase::*Run)(TRec*, const QString&),
                        std::type_identity_t<TRec>* Rec, const QString& Caption)
    {
        return WithForm<T>(ClassName, [&](T& Form) { return (Form.*Run)(Rec, Caption); });
    }
    // Adds an item named Name to the grid's pop-up menu; Click runs it.
    QAction* AddSelectItem(const char* Name, const QString& Text, const std::function<void()>& Click);
    // The same for an item that opens a picker of the network's other
    // tables: offered only while PickersFree().
    QAction* AddPickerItem(const char* Name, const QString& Text, const std::function<void()>& Click);
    // Lets the user pick a city district (Cadastre: a cadastre) and adds the
    // records of the browsed table (named Alias) whose "District" (or
    // "Cadaster") is the one picked and that the selection lacks.
    void AddByArea(const QString& Alias, bool Cadastre);
    // A separator and the district and cadastre items of the pop-up menu,
    // adding by area over the browsed table named Alias; each is offered
    // while its layer is there and no filter is set.
    void AddAreaItems(const QString& Alias);
    // Whether the pickers of the network's other tables may open: from the
    // network's only browser (from a second one they would open a third over
    // the same selections) and without a filter.
    bool PickersFree() const;
    void FormShow() override;
    void FormHide() override;

    // The record dialog of Rec's record, to look at or to edit.
    virtual void RecordDialog(const void* Rec, bool Edit) = 0;
    // The identifier whose documents the record has: its fields Kind,
    // Level, Specif and Number.
    virtual TGrfIdt RecordIdt(const void* Rec);

    // Runs one statement that adds records to the selection, under the SQL
    // wait cursor; a failure shows "Chyba při dotazu SQL". The grid, the
    // status and the controls follow either way.
    void AddToSelection(const QString& Sql);
    // Runs Sql in the selection table's database; false when it failed (no
    // result or the manager's error set).
    bool ExecSql(const QString& Sql, QString& Reason);
    // The browser's filter as one condition the engine accepted: false with
    // the reason when it is not one; true with an empty text without filter.
    bool FilterCondition(QString& Condition, QString& Reason);
    bool FilterSet() const { return !Filter().isEmpty(); }
    // Quoted names of the browsed table and of the selection table.
    QString TableIdent() const;
    QString SelectIdent() const;
    // The key condition of Rec, "(Field=value)and(Field=value)".
    QString KeyCondition(const void* Rec);
    // The statement that adds to the selection the records of the browsed
    // table (named Alias) that pass Condition: the selection joined as
    // "sel" on the key, Join after that join.
    QString SelectionInsert(const QString& Alias, const QString& Join, const QString& Condition) const;
    // Adds the records of the browsed table (named Alias) that pass
    // Condition with Table joined as JoinAlias on On: each record once,
    // however many joined records it meets.
    void AddJoined(const QString& Alias, const QString& Table, const QString& JoinAlias, const QString& On,
                   const QString& Condition);
    // After a change of the selection: marks, grid, status and controls.
    void SelectionChanged(bool Reread);

    TSelectionBrowserTexts FTexts;
    IidaFilePtr FTableFile;
    IidaFilePtr FSelectFile;
    int FDocumentsColumn = -1;

private:
    QList<QAction*> FPickerItems;
    void IdaBrowserChecked(TVirtualNode* Node);
    void IdaBrowserChange();
    void setNodeCheck(TVirtualNode* Node);
    void refreshChecks();
    // The selection table's cursor of the key index, opened on first use.
    IidaDataSourcePtr selectCursor();
    QVariantList keyValues(const IidaDataSourcePtr& Source, const void* Rec) const;
    void showError(const QString& Text, const QString& Reason);
    void openDocuments(bool Edit);
    // The grid's columns for Source, matched to its fields by name.
    TWizardFields wizardsFor(const IidaDataSourcePtr& Source) const;

    QStringList FKeyFields;
    IidaDataSourcePtr FSelectCursor;
    bool FSwitching = false;
};
