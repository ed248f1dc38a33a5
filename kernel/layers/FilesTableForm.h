#pragma once
// What the tables of files attached to a layer share, whatever names their
// rows (the graphic files and raster images of TAttachedFilesDlg, the files
// of other applications of TSapFilesDlg): the table menu's actions with their
// side-panel buttons, the pop-up of selection and use flags, the tree of one
// row a file with its use flag in a check box, the status bar, the header's
// layout kept with the form's placement, and the report of the table. Each
// table says what its rows are and what their flags change. Main thread only.
#include "kernel/base/AnsiText.h"
#include "kernel/forms/BaseForm.h"

#include <QGuiApplication>
#include <QList>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <functional>
#include <cstdint>
#include <utility>

class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTreeWidget;
class QVBoxLayout;

// A file's size in the tables: under 1 000 000 bytes in kB, under 10^9 in
// MB, else in GB, to one decimal that a whole value leaves out, the whole
// part grouped.
QString FileSizeText(int64_t Size);

// A row of a table of files with its record R, sorted by R.TableName in the
// Czech order without regard to case, whatever column the tree is sorted by.
template <class TRec>
class TFileRowOf : public QTreeWidgetItem
{
public:
    TRec R;
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        const auto* o = dynamic_cast<const TFileRowOf*>(&Other);
        return o ? CzechCompare(R.TableName, o->R.TableName, Qt::CaseInsensitive) < 0
                 : QTreeWidgetItem::operator<(Other);
    }
};

// Tree's header layout kept with Form's placement.
void KeepTreeHeaderWithPlacement(TxForm& Form, QTreeWidget& Tree);

// Tree's rows as a report under Title: a column a header as Header names it,
// a cell as Cell gives it (both escaped); to Shown, or shown without it.
void ReportTree(const QTreeWidget& Tree, const QString& Title, const std::function<QString(int Column)>& Header,
                const std::function<QString(QTreeWidgetItem* Item, int Column)>& Cell,
                const std::function<void(const QStringList& Body)>& Shown);

class TFilesTableForm : public TxForm
{
public:
    ~TFilesTableForm() override;

    virtual void FillTree() = 0;
    virtual void UpdateControls() = 0;
    // The use flags of the selected rows: -1 inverts, 0 clears, 1 sets.
    virtual void VisibilityOfSelected(int How) = 0;
    // The handlers of the table menu, callable by tests as the menus call them.
    virtual void A_InsertExecute() = 0;
    virtual void A_RemoveExecute() = 0;
    virtual void A_ReportExecute() = 0;
    virtual void A_CfgExecute() = 0;

    QTreeWidget* Tree = nullptr;
    QStatusBar* StatusBar = nullptr;
    QString FFocusedTable;

    QAction* A_Insert = nullptr;
    QAction* A_Remove = nullptr;
    QAction* A_Report = nullptr;
    QAction* A_Cfg = nullptr;
    QAction* A_Close = nullptr;
    QMenuBar* MenuBar = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* InvertAllMnu = nullptr;
    QAction* ClearAllMnu = nullptr;
    QAction* ToogleVisibilityMnu = nullptr;
    QAction* SetVisibilityMnu = nullptr;
    QAction* ClearVisibilityMnu = nullptr;

protected:
    // How one table looks beyond what they share.
    struct TTableLook
    {
        QString MenuBarName;
        // Empty: none set.
        QString MenuBarAccessibleName;
        // The table menu's entries before the close entry.
        QList<QAction*> MenuActions;
        QStringList Columns;
        QList<int> Widths;
    };

    explicit TFilesTableForm(QWidget* Owner);

    // An action of the table menu running Handler; its tooltip is Hint, or
    // Caption without one.
    QAction* AddTableAction(const char* Name, const QString& Caption, const QString& Hint,
                            const std::function<void()>& Handler);
    // A_Insert, A_Remove, A_Report and A_Cfg (with CfgHint) in this order.
    void AddFileActions(const QString& CfgHint);
    // After the table's actions: the close action, the menus, the tree, the
    // status bar and the layout.
    void BuildTable(const TTableLook& Look);
    // The side panel's buttons, one an action in this order with its
    // object name, then the close button.
    void AddButtons(const QList<std::pair<QAction*, QString>>& Buttons, const QString& CloseName);

    void FormShown() override;
    virtual void FocusChanged(QTreeWidgetItem* Item) = 0;
    virtual void CheckChanged(QTreeWidgetItem* Item) = 0;

    // The tree refilled under the wait cursor until the guard goes.
    [[nodiscard]] auto BeginFilling()
    {
        FFilling = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return qScopeGuard([this] {
            QGuiApplication::restoreOverrideCursor();
            FFilling = false;
        });
    }

    // Set while the tree is refilled: its signals change nothing then.
    bool FFilling = false;

private:
    QVBoxLayout* FPanel = nullptr;
};
