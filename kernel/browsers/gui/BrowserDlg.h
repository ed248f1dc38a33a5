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
#include "kernel/base/FastReportIntf.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QWidget;
class TcrStatusBar;
class TidaBrowser;
struct TVirtualNode;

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

    // Browses the data source without blocking: the form stays until Hide.
    void Show(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
              const QString& ConfigName, const QString& BrowserCaption);
    void Hide();
    virtual void InternalShow(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                              const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption);
    virtual void InternalHide();

    // The browser's state in Section of the storage: the setup, filter,
    // analysis and report templates (sub-sections "Setup", "Filter",
    // "Analyse", "FastReport"), "CurrentRecord", "ListNumbered",
    // "ActiveIndex", "RecordXml" (the selected record), "OffsetX" and
    // "CodeSetByItems". Loading puts the filter on the grid's source and
    // rereads the grid at the stored record.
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
    // Status panel 2: the setup template's name, in green.
    virtual void UpdateSetupStatus();
    // Status panel 3: the filter's name and description, blue; red when the
    // data source refused the filter.
    virtual void UpdateFilterStatus();
    // Enables OK and the menus when a record is selected; the exports by
    // the user's rights.
    virtual void UpdateControls();
    // An independent cursor over the grid's data source.
    virtual IidaDataSourcePtr GetDataSourceCopy();
    // A condition shown beside the filter's name; none in the base.
    virtual QString GetExtraFilterText() { return QString(); }
    // The hooks around a report over a data source.
    virtual bool BeforeReport(const IidaDataSourcePtr& DataSource)
    {
        (void)DataSource;
        return true;
    }
    virtual void AfterReport(const IidaDataSourcePtr& DataSource) { (void)DataSource; }
    // Restricts a data source to the browser's range; nothing in the base.
    // Also called from the counter's worker thread: may touch only the
    // source it is given.
    virtual void RangeApply(const IidaDataSourcePtr& DataSource);
    // The value hook of the browsed source: the hook installed before the
    // form's own decides.
    virtual void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value);

    // Turns a value between its stored and its shown form for the grid's
    // incremental search (cfSearch: typed text to code) and hints (cfHint:
    // code to text), by the column's kind: code books, graphic kinds.
    // Values of other kinds, and those that cannot be turned, stay.
    void IdaBrowserChangeValueBeforeSearch(const QString& FieldName, int ChangeFor, QVariant& Value);

    // Makes Filter (empty: none) the user's filter of the grid. A filter that
    // cannot be precompiled or that the source refuses is shown as an error
    // and the previous one stays; false then.
    bool ApplyFilter(const QString& Filter);
    QString Filter() const { return FFilterIda; }
    const TTemplateCfg& FilterTemplate() const { return FFilter; }
    bool FilterResult() const { return FFilterResult; }
    QString FilterDescription() const { return FFilterDescription; }
    const TTemplateCfg& SetupTemplate() const { return FSetup; }

    // Filters are templates of the filter mode in the browser's group: a
    // "Filter" document whose "Ida" holds the condition and "Description"
    // its reading. Each change restarts the count; a condition that the
    // source refuses stays current, shown in red in the status bar, without
    // a message.
    void ApplyFilterTemplate(const TTemplateCfg& Template);
    // Rebuilds the filter menu: the quick filters of the sort column, the
    // common and the private templates, switching off and the wizard.
    void FilterMnuPopup();
    // The quick filter (F2): the records whose text field of the active
    // index contains a text the user types.
    void FilterTextClick();
    // The filter wizard on the current filter; a name deleted there is
    // dropped, the condition stays.
    void FilterEditClick();
    void FilterClearClick();

    // The column setup: a template of the setup mode in the browser's group,
    // one element per field (visibility, width, position, caption,
    // alignment, stored values, clipping). Applying lays the grid out; a
    // change on the grid is written back by StoreSetupTemplate and makes
    // the setup unnamed.
    void ApplySetupTemplate(const TTemplateCfg& Template);
    virtual void StoreSetupTemplate();
    // Rebuilds the setup menu: shown columns, sort orders, stored setups,
    // the default setup and the column setup wizard.
    void SetupMnuPopup();
    void SetupDefaultClick();
    void SetupEditClick();
    // Rebuilds the header's menu for the column under the mouse
    // (HeaderSelectColumn): columns to add right of the last one; on a
    // column inserting, hiding, renaming, moving, widths, alignment and the
    // coding; nothing outside the columns. Subclasses may add their items.
    virtual void HeaderMnuPopup();
    // Whether the values of field Index are clipped.
    bool Clip(int Index) const { return Index >= 0 && Index < FClip.size() && FClip[Index]; }
    // Shows the stored value of field Index instead of the decoded one.
    bool Uncoded(int Index) const { return Index >= 0 && Index < FUncoded.size() && FUncoded[Index]; }
    void SetUncoded(int Index, bool Value);
    bool ShowMode() const { return FShowMode; }
    // The header column under the mouse: -1 none, -2 right of the last column.
    int HeaderSelectColumn() const { return FHeaderSelectColumn; }
    // The colour of a status panel's text; invalid: the bar's own.
    QColor StatusTextColor(int Panel) const;
    bool SelectMode() const { return FSelectMode; }

    // Text without a trailing " *", with " *" appended when Flag is set.
    static QString SetModifiedMark(const QString& Text, bool Flag);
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
    // The tool bar's menus; their commands come with the filters, setups,
    // reports, lists, exports and analyses.
    QMenu* SetupMnu = nullptr;
    QMenu* FilterMnu = nullptr;
    QMenu* ReportMnu = nullptr;
    QMenu* ListMnu = nullptr;
    QAction* DoListMnu = nullptr;
    QAction* AnalyseMnu = nullptr;
    QAction* ListNumberedMnu = nullptr;
    QAction* mniExports = nullptr;
    QMenu* mniExports1 = nullptr;
    QAction* mniCodeSetByItems = nullptr;
    // The report menu; its last item is the switch "Pouze vybraný záznam".
    // Hidden while the program has no report templates to offer.
    QMenu* mniFastReport = nullptr;
    QAction* mniFastReportAction = nullptr;
    // The header's menu, built for the column under the mouse.
    QMenu* HeaderMnu = nullptr;

    // Fills the report menu (before it pops up): the report templates of
    // the browser's group (factory, common, private), the designer for users
    // with its right and the switch "Pouze vybraný záznam". Without a
    // registered report service only the switch is there.
    virtual void mniFastReportPopup();
    // The group of the report templates the menu lists, runs and stores:
    // the browser name, unless a browser shows tables of several names
    // through one configuration.
    virtual QString ReportGroup() const { return FBrowserName; }

    // Runs Template over DataSource without showing a grid; the column
    // descriptions are not checked. Nothing happens without a report service.
    static void Report(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                       const QString& BrowserName, const QString& BrowserCaption, const TTemplateCfg& Template);
    virtual void InternalReport(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                const QString& BrowserName, const QString& BrowserCaption,
                                const TTemplateCfg& Template);
    // A template item of the report menu: reads the template of its access
    // (the item's data) and name (its text) and previews it.
    virtual void RunFastReport(QAction* Sender);
    // The designer on a new private template (the multi-selection browser
    // previews what was designed over its marks).
    virtual void DesignFastReport();
    // The report of FFastReport over the grid's source at its selected
    // record; ReportDesign designs it instead (true when confirmed).
    virtual void ReportPreview();
    virtual bool ReportDesign();
    // What the report dialog gets besides the data source.
    virtual void GetReportDataSources(TfrDataSources& DataSources) { DataSources.clear(); }
    // "Filtr seznamu", "Název seznamu" and "Třídění seznamu" of category
    // "Seznam"; the sorting is left unassigned without an active index.
    virtual void GetReportVariables(const IidaDataSourcePtr& DataSource, TfrAppVariables& Variables);
    virtual void GetReportFunctions(TfrAppFunctions& Functions) { Functions.clear(); }
    virtual QVariant PerformReportFunction(const QString& MethodName, const QVariantList& Params, bool& Handled);
    virtual void ExportAfterPrint(const QString& TemplateName, const QByteArray& Stream);
    virtual TfrExportType GetExportType() { return fretPDF; }
    // The arguments of a report run over Source.
    TfrReportArgs ReportArgs(const IidaDataSourcePtr& Source, bool CurrentRecord);
    const TTemplateCfg& FastReportTemplate() const { return FFastReport; }
    bool CurrentRecordOnly() const { return FCurrentRecord; }

    // "Výpis sestavy": the grid as an HTML table under the caption and the
    // setup's name, with the filter heading. A list of more than
    // MaxListCells cells (records times shown columns) is refused with
    // MsgListTooLarge (records, columns, the records that would fit).
    void ListBtnClick();
    static constexpr qint64 MaxListCells = 1200000;
    static inline const QString MsgListTooLarge = QStringLiteral(
        "Seznam má %d záznamů po %d sloupcích, a to je na výpis sestavy příliš mnoho: vypsat lze nejvýše %d "
        "záznamů s tolika sloupci. Zužte seznam filtrem nebo skryjte sloupce, celý seznam lze exportovat. "
        "Seznam zůstal, jak byl.");
    // The heading of the filter in lists and analyses; empty without one.
    QString FilterHeading();
    // The export of the grid to a CSV or dBase file the user names.
    void mniExportsClick();

    // "Analýza položek ...": the analysis wizard on the last recipe, then
    // the analysis of the grid's source as an HTML page.
    void AnalyseMnuClick();
    // Rebuilds the stored recipes of the list menu: common ones after
    // AnalyseSep1, private ones after AnalyseSep2.
    void ListMnuPopup();
    // A recipe item of the list menu: the recipe of its access (the item's
    // data) and name (its text) run without becoming the last recipe.
    void RunAnalysisTemplate(QAction* Sender);
    const TTemplateCfg& AnalyseTemplate() const { return FAnalyse; }

    // The check box of a grid row bound to a selection: checked when All
    // (the grid shows only selected records), else when Selected says the
    // row's record is.
    void SetRowCheck(TVirtualNode* Node, bool All, const std::function<bool(const void* Rec)>& Selected);
    // The same for every row the grid has made, repainted.
    void SetRowChecks(bool All, const std::function<bool(const void* Rec)>& Selected);
    // Outside select mode the rows' boxes follow Selected: set as each row
    // is made and again whenever its main column is drawn.
    void BindRowChecks(const std::function<bool(const void* Rec)>& Selected);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // F2 without shift keys: the quick filter.
    void keyPressEvent(QKeyEvent* e) override;
    // The grid's hint: the column's caption and the text under the mouse.
    virtual void IdaBrowserMouseMove(const QPoint& At);
    // The header's hint and the column under the mouse.
    void IdaBrowserHeaderMouseMove(const QPoint& At);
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
    bool FShowMode = false;
    bool FUsedCodeSet = false;
    bool FCurrentRecord = false;
    QList<bool> FUncoded;
    QList<bool> FClip;
    TTemplateCfg FFilter;
    QString FFilterIda;
    QString FFilterDescription;
    bool FFilterResult = true;
    int FHeaderSelectColumn = -1;
    TTemplateCfg FSetup;
    bool FSetupUpdate = false;
    TTemplateCfg FAnalyse;
    TTemplateCfg FFastReport;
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
    void setStatusColor(int Panel, const QColor& Color);
    // Puts the filter text on the grid's source; false when refused (the
    // source then has no filter of the browser).
    bool putFilter(const QString& Text);
    // The items of the stored templates of a mode: common ones, a
    // separator, private ones, a separator. Nothing without the manager.
    // A chosen template is read and handed to Apply; one that cannot be
    // read is passed over.
    void addTemplateItems(QMenu* Menu, TTemplateMode Mode, const std::function<void(const TTemplateCfg&)>& Apply);
    // The analysis page of Recipe over the grid's source, shown.
    void showAnalysis(const TTemplateCfg& Recipe);
    // Whether Template is named but no longer stored (deleted in a wizard).
    bool templateDropped(TTemplateMode Mode, const TTemplateCfg& Template) const;
    // The columns of text fields of the active index, in column order.
    QList<int> quickFilterColumns() const;
    // The header's items of the column setup.
    void addFieldItems(QMenu* Menu, const std::function<void(int Field)>& Chosen);
    bool setupField(int Field) const;
    void setColumnVisible(int Field, bool Visible);
    void moveColumn(int Field, int Position);
    void columnChanged();
    // Grid column events: a change the user made stores the setup.
    void IdaBrowserColumnResize();

    TidaStoredProcedure FOldStoredProc;
    bool FHookInstalled = false;
    std::vector<char> FOwnRec;
    bool FShown = false;
};
