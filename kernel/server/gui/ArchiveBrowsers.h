#pragma once
// The browsers of a database's archive of changes: the action browser lists
// the archived actions ("Archiv akcí"), the record browser the archived
// changes of objects and records ("Archiv změn"), all of them or those of
// one action, with the chosen change as a tree of its fields. From both a
// user with the restore right takes an action or a change back or repeats
// it. The tables are opened by a base name: base name + "_Act" and base
// name + "_Db" ("Archive" is the live archive). Main thread.
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/server/ArchiveFiles.h"

class IGrfFile;
class IGrfObject;
class IMapObject;
class ISelectFile;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// What both browsers share: the two tables, the restore right and the
// replays through the archive manager.
class TArchiveBrowserBase : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TArchiveBrowserBase(QWidget* Owner = nullptr);

    // Opens the two tables of the base name in the session "applic"; false
    // (the open error shown) when either cannot be opened.
    bool OpenTables(const QString& DatabaseName, const QString& TableName);

    QAction* ShowBtn = nullptr;
    QAction* RedoBtn = nullptr;
    QAction* UndoBtn = nullptr;
    QAction* RefreshMnu = nullptr;

    // Reread the grid and bring the counts and controls up to date.
    void RefreshMnuClick();
    // The image of a grid cell (-1: none).
    int CellImageIndex(PVirtualNode Node, int Column);
    // Finds the selected change (record browser) or the action's objects
    // (action browser) on the map and closes the browser.
    virtual void ShowBtnClick() = 0;
    bool Restore() const { return FRestore; }
    const IArchiveActFilePtr& ArchiveAct() const { return FArchiveAct; }
    const IArchiveDbFilePtr& ArchiveDb() const { return FArchiveDb; }

protected:
    // The image of the field's cell in a record; none in the base.
    virtual int CellImage(const void* Rec, const QString& FieldName)
    {
        (void)Rec, (void)FieldName;
        return -1;
    }
    // Puts the grid on its first row.
    void FocusFirstRow();
    // The selected row's value of Field; invalid without a selection.
    QVariant SelectedValue(const QString& Field);
    bool HasSelection();
    // The question, the application's permission of the archive tool on the
    // graphic file, the replay, the reread and, for graphic changes, the
    // redraw of the selection with the cache cleared.
    void Replay(bool Undo, TArchiveAction Action, const QString& Caption, const QString& Question,
                const QString& GrfTableName, int32_t GroupId, int32_t Id, bool Graphic);
    // Whether the server client allows changes of the table (always without
    // a client or a table).
    bool TableAccess(const QString& TableName);
    // The graphic-file layer's selection with its count when it holds
    // objects; null otherwise.
    std::shared_ptr<ISelectFile> SelectedObjects(int& Count);
    // The selection as a filter's description names it: the object's name
    // for one object, else the count.
    static QString SelectionText(const std::shared_ptr<ISelectFile>& Selection, int Count);
    // The graphic object (kinds 1 to 9) of a change of graphic file Table:
    // built from the new image, else from the old one; null when neither
    // holds one.
    std::shared_ptr<IGrfObject> ChangeObject(const QString& Table, const QString& OldImage, const QString& NewImage);
    // The object of one image of a change of graphic file Table; null with
    // the reason in LogText.
    std::shared_ptr<IMapObject> ImageObject(const QString& Table, const QString& Image, QString& LogText);
    // Shows Obj in the active map window under Caption as an object of the
    // layer's active file.
    void ShowOnMap(const QString& Caption, const std::shared_ptr<IGrfObject>& Obj);
    // Makes Filter the browser's filter under Description.
    void ApplyCodeFilter(const QString& Filter, const QString& Description);
    // The filter of the selected objects at the head of the filter menu
    // (F2 shown, enabled while the layer has a selection).
    QAction* AddSelectionFilterItem(const QString& Caption);

    QString FDatabaseName;
    QString FTableName;
    bool FRestore = false;
    IArchiveActFilePtr FArchiveAct;
    IArchiveDbFilePtr FArchiveDb;
    // The graphic files whose images were read, by table name in lower case.
    QHash<QString, std::shared_ptr<IGrfFile>> FImageFiles;
};

class TArchiveActDlg : public TArchiveBrowserBase
{
    Q_OBJECT

public:
    explicit TArchiveActDlg(QWidget* Owner = nullptr);

    // Shows the action browser modally; false when a table cannot be opened.
    static bool Execute(const QString& aDatabaseName, const QString& aTableName, const QString& aCaption,
                        const QString& aFilter);
    // The steps of Execute up to the showing: the tables opened, the
    // caption and the master filter kept. False when a table cannot be opened.
    bool Prepare(const QString& aDatabaseName, const QString& aTableName, const QString& aCaption,
                 const QString& aFilter);
    // Shows the prepared browser, modally or not.
    void Browse(bool Modal);

    QAction* DbBtn = nullptr;

    void UndoBtnClick();
    void RedoBtnClick();
    // The record browser of the selected action.
    void DbBtnClick();
    // The action's objects as one group, else its bounds as an area.
    void ShowBtnClick() override;
    // "Akce vybraných objektů": the actions that changed any selected
    // object, at most the newest 1000 of them.
    void SelectedObjectsFilterClick();
    void UpdateControls() override;
    // The bounds in metres, the names of the user, the original server and
    // the street.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

    // Opens the record browser for DbBtnClick: a window for tests, which
    // answer in place of the modal browser (true: an object was shown).
    static std::function<bool(const QString& DatabaseName, const QString& TableName, const QString& Caption,
                              int32_t GroupId)>
        OpenRecords;

protected:
    void FormShow() override;
    // An unfinished action's lock.
    int CellImage(const void* Rec, const QString& FieldName) override;
    // The lists of actions print the same, whichever archive they show.
    QString ReportGroup() const override;

private:
    void ReplaySelected(bool Undo);
    QString FCaption;
    QString FMasterFilter;
};

class TArchiveDbDlg : public TArchiveBrowserBase
{
    Q_OBJECT

public:
    explicit TArchiveDbDlg(QWidget* Owner = nullptr);

    // Shows the record browser modally; true when the user chose to show an
    // object on the map.
    static bool Execute(const QString& aDatabaseName, const QString& aTableName, const QString& aCaption,
                        const QString& aFilter, int32_t GroupId);
    bool Prepare(const QString& aDatabaseName, const QString& aTableName, const QString& aCaption,
                 const QString& aFilter, int32_t GroupId);
    void Browse(bool Modal);
    // The columns of the record table for the browser: those of one action
    // hide its group and the action's columns.
    static TWizardFields WizardsFor(int32_t GroupId);

    QSplitter* FlatSplitter1 = nullptr;
    QTreeWidget* Tree = nullptr;
    QAction* ShowValuesMnu = nullptr;
    QAction* ShowCaptionsMnu = nullptr;

    void UndoBtnClick();
    void RedoBtnClick();
    void ShowBtnClick() override;
    void ShowCaptionsMnuClick();
    void ShowValuesMnuClick();
    // "Změny vybraných objektů": the changes of the selected objects, at
    // most 1000 of them.
    void SelectedObjectsFilterClick();
    // "Obsah položky": asks for up to two items and values and filters the
    // changes whose old or new image holds such an element with that
    // value as its whole text.
    void ContentFilterClick();
    // The filter of the content search: each item must be an element name,
    // each value matches as it is (quotes and wildcards stand for
    // themselves). False with the reason in Error.
    static bool ContentFilter(const QString& Item1, const QString& Value1, const QString& Item2,
                              const QString& Value2, QString& Filter, QString& Description, QString& Error);
    // Rebuilds the field tree of the selected change.
    void UpdateTree();
    void UpdateControls() override;
    void RangeApply(const IidaDataSourcePtr& DataSource) override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    bool ShowCaptions() const { return FShowCaptions; }
    int32_t GroupId() const { return FGroupId; }
    bool DoShow() const { return FDoShow; }

    // The field tree of a change's images: the new image compared with the
    // old one, with captions and coded values or with names and raw values.
    // Texts longer than 160 characters are cut to 157 and "...".
    static void FillTree(QTreeWidgetItem* Root, const QString& OldImage, const QString& NewImage, bool Captions);

protected:
    void FormShow() override;
    // Graphic objects and the states of the changes.
    int CellImage(const void* Rec, const QString& FieldName) override;
    // The lists of changes print the same, whichever archive and action
    // they show.
    QString ReportGroup() const override;

private:
    void ReplaySelected(bool Undo);
    // A graphic object's image in the object's own XML form: a "record"
    // image loaded as the object of its kind and written out again, or an
    // element "Error" ("Chyba čtení") with the reason when it does not load.
    // Other images stay as they are.
    QString ObjectXml(const QString& Table, const QString& Image);
    // The short name of a level of the graphic file Table, from its levels
    // definition; empty when the file has none.
    QString LevelName(const QString& Table, uint16_t Level);
    // The action of Rec's group, read once per group while the form is open.
    const TArchiveActRec& ActionOf(int32_t GroupId);

    QString FCaption;
    QString FMasterFilter;
    int32_t FGroupId = 0;
    bool FShowCaptions = true;
    bool FDoShow = false;
    QString FField1;
    QString FValue1;
    QString FField2;
    QString FValue2;
    int32_t FActGroup = -1;
    TArchiveActRec FAct;
};

// Registers "TArchiveActDlg" and "TArchiveDbDlg" by their class names: the
// parameters "DatabaseName", "TableName", "Caption", "Filter" and, for the
// record browser, "GroupId"; the answers "Result" (and "DoShow").
void RegisterArchiveBrowsers();
