#pragma once
// The browser in which the user marks any number of records. The marks live
// in a second data source of the same record layout, the selection (in
// practice an in-memory table owned by the caller): a record counts as
// marked when the selection holds a record of the same primary key. The
// grid shows a check box per row in the column of the "výběr" description,
// colours the marked rows, marks all, inverts or clears, takes Shift and
// Ctrl clicks, can show only the marked records, and counts the selection in
// status panel 1.
//
// Without MultiExecute/MultiSelect the form is a plain TBrowserDlg. Main
// thread only.
#include "kernel/browsers/gui/BrowserDlg.h"

#include <QList>

class QEvent;
class QMenu;
class QMouseEvent;
struct TVirtualNode;

class TbrwMulti : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TbrwMulti(QWidget* Owner = nullptr);
    ~TbrwMulti() override;

    // Browses DataSource with the marks of SelectDataSource, modally.
    static void MultiExecute(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                             const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                             const QString& BrowserCaption);
    // The same as a choice: true when the user confirmed. When the selection
    // is empty then, the record the user stood on becomes its only record.
    static bool MultiSelect(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                            const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                            const QString& BrowserCaption);

    // Shows Source in the grid with the form's state kept (index, filter).
    virtual void SwitchDataSource(const IidaDataSourcePtr& Source);
    virtual void InternalMultiExecute(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                                      const TWizardFields& Wizards, const QString& BrowserName,
                                      const QString& ConfigName, const QString& BrowserCaption);
    virtual bool InternalMultiSelect(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                                     const TWizardFields& Wizards, const QString& BrowserName,
                                     const QString& ConfigName, const QString& BrowserCaption);

    // The base's state and the switch "Select" (only the marked records
    // shown), kept in the user's desktop storage under the form's section.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // In the multi mode a "výběr" description is required and shown;
    // otherwise it is never shown.
    bool CheckWizardFields(const IidaDataSourcePtr& DataSource, TWizardFields& Wizards) override;
    // No count while only the marked records are shown.
    void RestartRecordCounter() override;
    // Panel 1: " Vybrané: n  " or, under a filter, " Vybrané: m/n  "; the
    // header box follows whether every counted record is marked.
    void UpdateSelectionStatus() override;
    void UpdateControls() override;
    void mniFastReportPopup() override;
    // With "Pouze vybrané záznamy" on and records marked, the report runs
    // over the marked records; otherwise as in the base.
    void ReportPreview() override;
    bool ReportDesign() override;

    // Whether the grid shows the selection (the switch is on).
    bool SelectedOnly() const;
    bool MultiMode() const { return FMultiMode; }
    int SelectFieldColumn() const { return FSelectFieldColumn; }
    const IidaTablePtr& SelectTable() const { return FSelectTable; }

    QAction* mniSelect = nullptr;
    QAction* SeparatorMulti1 = nullptr;
    QMenu* pmnSelect = nullptr;
    QAction* mniSelectAll = nullptr;
    QAction* mniInvertAll = nullptr;
    QAction* mniDeselectAll = nullptr;

    // The menu commands.
    void mniSelectClick();
    void mniSelectAllClick();
    void mniInvertAllClick();
    void mniDeselectAllClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    IidaDataSourcePtr FSelectDataSource;
    IidaTablePtr FSelectTable;
    bool FMultiMode = false;
    QList<TidaField> FIndexFields;
    int FSelectFieldColumn = -1;

private:
    // Takes the selection and its own cursor; false (with a message) when
    // the selection cannot serve.
    bool prepareMulti(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource);
    void releaseMulti();
    void SetupSelectColumn();
    // The selection's count, under the browser's filter when it has one.
    int selectionCount(bool Filtered, bool* FilterApplied = nullptr);
    // Whether reports run over the marked records.
    bool reportsSelection();
    bool isMarked(const void* Rec);
    // Adds Rec to the selection; an existing mark counts as success.
    bool addMark(const void* Rec);
    bool removeMark(const void* Rec);
    bool toggleMark(const void* Rec);
    void showWriteError();
    // Recomputes the check state of every row in the grid.
    void refreshChecks();
    void updateRowCheck(TVirtualNode* Node);
    void markAll(bool Invert);
    void rowChecked(TVirtualNode* Node);
    bool mouseDown(QMouseEvent* Event);
    void afterChange();

    TidaStoredProcedure FOldSelectProc;
    bool FSelectHooked = false;
    bool FSwitching = false;
    // Why the last mark was refused, when the selection's own error no
    // longer says it.
    QString FRefusal;
};
