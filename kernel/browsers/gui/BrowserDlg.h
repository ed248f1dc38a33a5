#pragma once
// The base form of the database browsers: one data source shown in the
// record grid, opened modally to look at the records (Execute) or to choose
// one (Select). Around the grid: a status bar whose panel 0 shows the count
// of the background record counter, polled every 200 ms, and whose panel 1
// is free for subclasses; the user's filter, always passed through
// FilterPrecompile and applied as "BrBase"; and the browser's value hook on
// the data source, taken off again on every way out of the form.
//
// Subclasses replace the virtual operations; their base behaviour is the
// least a browser needs. The form's placement and its state live in the
// section "Browser\<name>" ("-<configuration name>" appended when given)
// of the user's desktop storage. Main thread only; the counter calls
// RangeApply from its worker thread with its own data source.
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"

#include <QString>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QWidget;
class TcrStatusBar;
class TidaBrowser;

class TBrowserDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TBrowserDlg(QWidget* Owner = nullptr);
    ~TBrowserDlg() override;

    // Browses the data source modally.
    static void Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption);
    // Browses the data source positioned at Rec's key (at the first record
    // for an empty Rec); true with the chosen record in Rec (a buffer of the
    // source's record size that the caller owns) when the user confirms.
    static bool Select(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                       const QString& ConfigName, const QString& BrowserCaption, void* Rec);

    // The runs behind Execute and Select. Nothing is shown when the column
    // descriptions do not fit the data source.
    virtual void InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                 const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption);
    virtual bool InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                                void* Rec);

    // The browser's state in Section of the storage: the switch
    // "CurrentRecord" and the active index "ActiveIndex". Loading also puts
    // the current filter on the grid's source and rereads the grid.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    // Whether the column descriptions fit the fields of the data source, one
    // per field in field order; a message says what does not.
    virtual bool CheckWizardFields(const IidaDataSourcePtr& DataSource, TWizardFields& Wizards);
    // Drops the form's count request and starts one for the grid's source,
    // its filters and range.
    virtual void RestartRecordCounter();
    // Status panel 1: empty in the base.
    virtual void UpdateSelectionStatus();
    // Enables OK when a record is selected.
    virtual void UpdateControls();
    // Restricts a data source to the browser's range; nothing in the base.
    // Also called from the counter's worker thread: may touch only the
    // source it is given.
    virtual void RangeApply(const IidaDataSourcePtr& DataSource);
    // The value hook of the browsed source: the hook installed before the
    // form's own decides.
    virtual void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value);

    // Makes Filter (empty: none) the user's filter of the grid. A filter that
    // cannot be precompiled or that the source refuses is shown as an error
    // and the previous one stays; false then.
    bool ApplyFilter(const QString& Filter);
    QString Filter() const { return FFilterIda; }
    // The section of the form's state and placement.
    QString CfgSection() const { return FormStorage.Section; }
    int RecordCounterId() const { return FRecordCounterId; }

    TidaBrowser* IdaBrowser = nullptr;
    TcrStatusBar* stbBaseBrowser = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QWidget* ToolPanel = nullptr;
    QToolBar* Toolbar = nullptr;
    QTimer* CounterTimer = nullptr;
    // The report menu; its last item is the switch "Pouze vybraný záznam".
    // Hidden while the program has no report templates to offer.
    QMenu* mniFastReport = nullptr;
    QAction* mniFastReportAction = nullptr;

    // Fills the report menu (before it pops up).
    virtual void mniFastReportPopup();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Once per showing, before the user sees the form: the caption, the
    // stored state, the buttons of the mode, the count and the controls.
    virtual void FormShow();
    // Once per hiding: the state is stored and the count dropped.
    virtual void FormHide();
    // Closes with OK in select mode when a record is selected.
    void OkBtnClick();
    void CounterTimerTimer();

    IidaDataSourcePtr FDataSource;
    QString FBrowserName;
    QString FBrowserCaption;
    bool FSelectMode = false;
    bool FCurrentRecord = false;
    QString FFilterIda;
    int FRecordCounterId = 0;
    // The current or chosen record: the caller's in select mode, else FOwnRec.
    void* FRec = nullptr;

private:
    // Steps shared by the runs: checks the descriptions, names the section,
    // installs the value hook. False when the form must not open.
    bool prepare(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                 const QString& ConfigName, const QString& BrowserCaption, TWizardFields& Checked);
    void restoreStoredProc();
    void dropRecordCounter();

    TidaStoredProcedure FOldStoredProc;
    bool FHookInstalled = false;
    std::vector<char> FOwnRec;
    bool FShown = false;
};
