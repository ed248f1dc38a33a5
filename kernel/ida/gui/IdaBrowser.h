#pragma once
// The record browser: any data source of the database layer as a grid that
// never loads the table. It holds a window of rows around the source's
// cursor, just enough to fill the visible area, each row with its own copy
// of the record, the source's bookmark of it and the texts shown; moving past
// the first or last row reads one record or a page. The total count is not
// asked of the source: RecordCount is exact only when everything fits.
//
// Main thread only. The source's cursor is shared with whatever else uses the
// source object; the browser puts it back by bookmark before reading on.
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/ida/IdaIntf.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QActionGroup;
class QScrollBar;
class TidaBrowser;

using TOnChangeIndexEvent = std::function<void(const QString& NewIndex)>;
enum TibrChangeFor { cfSearch, cfHint };
using TibrChangeValueBeforeSearchEvent =
    std::function<void(TidaBrowser* Sender, const QString& FieldName, TibrChangeFor ChangeFor, QVariant& Value)>;
using TOnGetDefaultSearchTextEvent = std::function<void(QString& Text)>;

// The browser's option sets.
class TidaBrowserOptions : public TStringTreeOptions
{
public:
    explicit TidaBrowserOptions(TCustomVirtualStringTree* Owner);
};

// One shown record. The record buffer is the row's own; its strings and
// streams are released through the source when the row goes.
struct TidaBrowserRow
{
    TidaBrowserRow(IidaDataSource* Source, int RecordSize)
        : FSource(Source), Record(size_t(RecordSize), 0)
    {
    }
    ~TidaBrowserRow() { FSource->RecordNullDynFields(Record.data()); }
    TidaBrowserRow(const TidaBrowserRow&) = delete;
    TidaBrowserRow& operator=(const TidaBrowserRow&) = delete;

    IidaDataSource* FSource;
    bool HasNext = false;
    bool HasPrior = false;
    std::vector<char> Record;
    QByteArray Bookmark;
    // Per column; empty: not read yet.
    QStringList Texts;
};
using TidaBrowserRowPtr = std::shared_ptr<TidaBrowserRow>;

// The header's menu: per field its visibility and alignment, the sort order
// by the indices the columns link, and the default layout.
class TidaBrowserHeaderMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TidaBrowserHeaderMenu(TidaBrowser* Browser);
    // Checks the items as the columns and the active index are, then shows
    // the menu at the screen point.
    void Popup(const QPoint& At);
    // Checks the items without showing the menu.
    void UpdateItems();
    QMenu* SortMenuItem() const { return FSortMenuItem; }

private:
    TidaBrowser* FBrowser;
    QMenu* FSortMenuItem = nullptr;
    QActionGroup* FSortGroup = nullptr;
    QList<QMenu*> FFieldMenus;
};

class TidaBrowser : public TcrCustomTreeView
{
    Q_OBJECT

public:
    explicit TidaBrowser(QWidget* Parent = nullptr);
    ~TidaBrowser() override;

    // Binds the source (reads no records); with AutoCreateColumns one column
    // per field of the source.
    void Activate(const IidaDataSourcePtr& Source, const TWizardFields& Wizards, bool AutoCreateColumns);
    // Unbinds the source: rows and columns go, the source's filters are removed.
    void Deactivate();

    // The window around the focused record (or from the first).
    void RereadRecords();
    // The window around the record whose key equals Rec's, or the nearest.
    void RereadFromRecord(const void* Rec);
    void RereadNode(PVirtualNode Node);
    // Forgets the shown texts of the row (of every row).
    void RefreshNode(PVirtualNode Node);
    void RefreshRecords();

    bool IsSelected() const;
    // Copy the row's record into Rec (RecordSize bytes, zeroed first); false
    // without a source or row.
    bool GetSelected(void* Rec);
    bool GetRecord(PVirtualNode Node, void* Rec);
    // The row's own buffer, valid until the row goes.
    bool GetSelectedPointer(void*& Data);
    bool GetRecordPointer(PVirtualNode Node, void*& Data);
    bool GetSelectedBookmark(QByteArray& Bookmark);

    // The incremental search a column of that field type offers.
    static TcrIncSearchMode SearchModeOf(TidaFieldType Type);

    QString GetDefaultIndex() const;
    void ChangeIndex(const QString& NewIndex);
    bool FilterApply(const QString& Name, const QString& Condition);
    // Rows shown; 0 when empty, -1 when records lie outside the window.
    int RecordCount() const;

    void LoadHeaderLayout(TCustomIniFile* Ini, const QString& Section) override;
    void SaveHeaderLayout(TCustomIniFile* Ini, const QString& Section) override;
    void RestoreDefaultHeaderLayout() override;
    void LoadBodyLayout(TCustomIniFile* Ini, const QString& Section, bool LoadCheckState) override;
    void SaveBodyLayout(TCustomIniFile* Ini, const QString& Section, bool SaveCheckState) override;

    // The HTML report's grid of this browser: the visible columns in display
    // order over the bound source (null when none is bound).
    std::unique_ptr<IHtmlReportGrid> ReportGrid() const;

    IidaDataSourcePtr DataSource() const { return FDataSource; }
    const TWizardFields& Wizards() const { return FWizards; }
    // Fixes the search value of the wizard column of FieldName (compared
    // without regard to case) for the incremental search; empty frees it.
    // False when no column shows that field.
    bool SetSearchConst(const QString& FieldName, const QString& Value);
    bool WithBlobs() const { return FWithBlobs; }
    void SetWithBlobs(bool Value) { FWithBlobs = Value; }
    int RecordSize() const { return FRecordSize; }
    TidaBrowserRow* Row(PVirtualNode Node) const;
    QScrollBar* VerticalBar() const { return FBar; }
    TidaBrowserHeaderMenu* HeaderMenu() const { return FHeaderMenu; }

    // --- the incremental key search ---
    // One value per key field of the active index for the typed buffer:
    // invalid where nothing was typed, the field's fixed search value, or the
    // typed (taken-over) value converted by the field's type.
    QVariantList BuildSearchValues(const QString& Buffer);
    // The hint box's text for the buffer: a line per key field that the user types.
    QString BuildSearchHint(const QString& Buffer);
    // Seeks the first record at or after the typed key and reads the window
    // around it; every failure counts as not found. The delay timer runs it.
    void RunSearch();
    // The delay between the last key and the search.
    QTimer& SearchDelayTimer() { return FSearchDelayTimer; }
    static constexpr int SearchDelay = 200;
    // Values taken over from the focused record by Tab.
    const QStringList& AutoSearchBuffer() const { return FAutoSearchBuffer; }
    // Whether the last search found a record.
    bool SearchFound() const { return FSearchFound; }
    void AdjustIncSearchHintBox() override;

    TOnGetDefaultSearchTextEvent OnGetDefaultSearchText;
    TOnChangeIndexEvent OnChangeIndex;
    TibrChangeValueBeforeSearchEvent OnChangeValueBeforeSearch;

protected:
    QString DoGetText(PVirtualNode Node, int Column, TVSTTextType TextType) override;
    void DoFocusChange(PVirtualNode Node, int Column) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    bool event(QEvent* Event) override;
    void HandleIncrementalSearch(int CharCode) override;

private:
    // A key field of the active index as the search sees it.
    struct TSearchKey
    {
        int Field = -1;
        QString Name;
        QString Caption;
        TidaFieldType Type = idaUnknown;
        QString SearchConst;
        bool Fixed() const { return !SearchConst.isEmpty(); }
    };
    std::vector<TSearchKey> searchKeys() const;
    void changeValueBeforeSearch(const TSearchKey& Key, TibrChangeFor ChangeFor, QVariant& Value);

    void createColumns();
    void readAroundCursor();
    TidaBrowserRowPtr readRow();
    void setRows(std::vector<TidaBrowserRowPtr> Rows, int Focused);
    void focusRow(PVirtualNode Node);
    // Moves the window by up to Count records beyond its last (first) row,
    // reading them and dropping as many rows at the other end; the new edge
    // row takes the focus. False when nothing lay beyond the edge.
    bool moveWindow(bool Forward, int Count);
    void seekAndRead(const void* Rec);
    void updateVerticalBar();
    void barAction(int Action);
    void headerClick(int Column);
    int clientHeight() const;

    bool FUpdating = false;
    IidaDataSourcePtr FDataSource;
    int FRecordSize = 0;
    bool FWithBlobs = true;
    TWizardFields FWizards;
    QScrollBar* FBar = nullptr;
    bool FBarShown = false;
    QPointer<TidaBrowserHeaderMenu> FHeaderMenu;
    int FLastHeight = -1;
    QStringList FAutoSearchBuffer;
    QTimer FSearchDelayTimer;
    bool FSearchFound = false;
};
