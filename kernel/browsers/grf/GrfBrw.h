#pragma once
// The browser of graphic objects: any data source whose records begin with
// the identifier of an object of the graphic-file layer's work file (Kind,
// Level, Specif, Number), shown in the browser form with
// - a check box per row bound to the layer's selection set, and one in the
//   header that selects or clears every row the filter lets through;
// - the selected-only mode, which browses an in-memory copy of the selected
//   rows, with columns recalculated by each object's share inside the
//   selection's clipping area;
// - the layer's database actions as tool-bar buttons acting on the focused
//   object, held in the layer's work "Br_Grf" for as long as the form lives;
// - a button that shows the focused object in the map, images of the kind,
//   lock and documents columns, and a sample of the object as the kind
//   column's hint.
//
// Reached by class name "TGrfBrw" (Register). Main thread only.
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/browsers/gui/BrowserDlg.h"

#include <array>

class IGrfFile;
class ILayerGRF;
class ISelectFile;
class QToolButton;

class TGrfBrw : public TBrowserDlg
{
    Q_OBJECT

public:
    // The name of the layer's work that holds the focused object.
    static const QString WorkName;

    explicit TGrfBrw(QWidget* Owner = nullptr);
    ~TGrfBrw() override;

    // Shows the data source and returns when the browser closes; nothing is
    // shown when the layer has no work file. CanEdit allows the actions
    // that write; MakeSelect starts in the selected-only mode.
    static void Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserName, const QString& BrowserCaption, bool CanEdit, bool MakeSelect);
    // Shows the data source as a choice: true with the chosen record in Rec
    // (a buffer of the source's record size); false without a work file.
    static bool Select(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                       const QString& BrowserName, const QString& BrowserCaption, void* Rec);
    // The runs behind Execute and Select on this form.
    void InternalGrfExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                            const QString& BrowserName, const QString& BrowserCaption, bool CanEdit,
                            bool MakeSelect);
    bool InternalGrfSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                           const QString& BrowserName, const QString& BrowserCaption, void* Rec);
    // Registers the class name "TGrfBrw": the parameters "Database", "Table"
    // and "Password" name a graphic file, "Name" and "Caption" the browser;
    // the choice comes back as "Kind", "Level", "Specif" and "Number". With
    // "Execute" set the file is browsed instead ("CanEdit", "MakeSelect").
    static void Register();
    // The run of a browser class by those graphic-file parameters, through
    // the class's own Execute and Select.
    using TExecuteRun = void (*)(const IidaDataSourcePtr&, const TWizardFields&, const QString&, const QString&, bool,
                                 bool);
    using TSelectRun = bool (*)(const IidaDataSourcePtr&, const TWizardFields&, const QString&, const QString&, void*);
    static bool RunFileParams(QVariantMap& Params, TExecuteRun Execute, TSelectRun Select);

    // Base operations this browser specialises.
    bool CheckWizardFields(const IidaDataSourcePtr& DataSource, TWizardFields& Wizards) override;
    void RestartRecordCounter() override;
    void UpdateSelectionStatus() override;
    void UpdateControls() override;
    // The count under the index "Idt" covers the graphic objects, kinds 1 to 9.
    void RangeApply(const IidaDataSourcePtr& DataSource) override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    void HeaderMnuPopup() override;

    // Puts the object of Rec into the layer's selection (whole) or takes it out.
    void IdaBrowserSetCheckRow(const void* Rec, bool Value);
    // The image of a cell of a kind, lock or documents column; -1: none.
    int IdaBrowserGetImageIndex(TVirtualNode* Node, int Column, int Current = -1);
    void IdaBrowserDblClick();
    void SelectBtnClick();
    void ViewBtnClick();
    void SelectAllMnuClick();
    void InvertAllMnuClick();
    void DeselectAllMnuClick();
    void SetupClipField();
    void SetupUnclipField();
    // Runs the database action of Sender on the focused object.
    virtual void DbActionExecute(QObject* Sender);
    // Lets the layer fill a submenu of an action.
    void DbActionSubmenuPopup(QAction* Action, QMenu* Menu);

    // The selected-only mode.
    void ShowSelected();
    void ShowAll();
    bool SelectedOnly() const { return FSelect != nullptr; }
    const IidaTablePtr& SelectTable() const { return FSelect; }
    int SelectFieldColumn() const { return FSelectFieldColumn; }
    // The action made for a database action; null where none was made.
    QAction* DbAction(TDBAction Action) const { return FDbActions[Action]; }
    bool CanEdit() const { return FCanEdit; }

    QAction* SelectBtn = nullptr;
    QAction* TBXSeparatorItem5 = nullptr;
    QAction* Grf2Sep = nullptr;
    QAction* ViewBtn = nullptr;
    QAction* GrfNextSep = nullptr;
    QMenu* SelectMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* InvertAllMnu = nullptr;
    QAction* DeselectAllMnu = nullptr;
    // The owner of the database actions.
    QObject* TBActions = nullptr;

protected:
    void FormShow() override;
    void IdaBrowserMouseMove(const QPoint& At) override;
    // A tool-bar button of the action in front of GrfNextSep, after a gap of 2.
    virtual void AddActionButton(QAction* Action);
    void AddToolbarGap(int Size);
    void AddActionSubmenu(QAction* Action);
    void SetupSelectColumn();
    void UpdateClipMarks();
    void CreateDbActions();
    // Browses over File instead of the layer's work file (a browser of the
    // active file); null: none.
    void SetGrfFile(const std::shared_ptr<IGrfFile>& File);

    bool FCanEdit = false;
    std::shared_ptr<IGrfFile> FGrfFile;
    IidaTablePtr FSelect;
    bool FMakeSelect = false;
    int FSelectFieldColumn = -1;
    bool FWorkActivated = false;
    std::array<QAction*, DBActionCount> FDbActions{};

private:
    std::shared_ptr<ILayerGRF> layer() const;
    std::shared_ptr<ISelectFile> selection() const;
    // The identifier at the head of a record of the browsed layout.
    TGrfIdt recordIdt(const void* Rec) const;
    // Opens the layer's work file; false (nothing shown) when there is none.
    bool openWorkFile();
    void closeWorkFile();
    // Runs one statement in the browsed source's database; false when the
    // store refused it.
    bool execSql(const QString& Sql);
    // Removes the row of Idt from the copy of the selected-only mode; false
    // (reported) when the statement failed.
    bool deleteCopiedRow(const TGrfIdt& Idt);
    // Takes the row of Idt into the copy again as the browsed table holds it.
    bool refreshCopiedRow(const TGrfIdt& Idt);
    // Shows Source in the grid with the state kept through "Temp".
    void switchSource(const IidaDataSourcePtr& Source);
    void afterSwitch();
    // The condition of "all rows" for the selection commands.
    QString allCondition() const;
    void refreshChecks();
    void rowChecked(TVirtualNode* Node);
    // Whether the values of a field are recalculated by the clip values.
    bool clipActive(int FieldIndex) const;
    // Sets the clip switch of the column under the header menu.
    void setClip(bool Value);
    // The grid's images of kinds, locks and documents.
    void InstallImages();

    QString FTableName;
    bool FSwitching = false;
};
