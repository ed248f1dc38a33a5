#pragma once
// TDbHistoryDlg: how the attribute record of one graphic object changed
// over time. The archived states of the record (the change archive of the
// graphic-file database, optionally with the main synchronisation server's)
// stand side by side with the current record: one row per data field, one
// column per state, newest on the left; a value that differs from the next
// older state is marked. A hidden oldest state (the record before the first
// archived change) serves only to mark the first visible changes.
//
// Execute catches nothing: whoever ran it shows what it raises. Main
// thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SyncTypes.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class IDbFile;
class QPushButton;
class THtmlReport;
class TcrTreeView;
struct TVirtualNode;

class TDbHistoryDlg : public TxForm
{
    Q_OBJECT

public:
    struct TGridRow
    {
        QString Caption;
        int FieldIndex = -1;
        // One value a state, oldest state first.
        QStringList Values;
    };
    struct THeader
    {
        QString Action;
        QString User;
        QString Date;
        TArchiveState State = asNone;
        bool Shown = true;
    };
    // The two rows above the fields.
    static constexpr int rowUser = 0;
    static constexpr int rowDate = 1;
    static constexpr int FirstFieldRow = 2;

    explicit TDbHistoryDlg(QWidget* Owner = nullptr);
    ~TDbHistoryDlg() override;

    // Loads the history of the object and shows it; false when there was
    // nothing to show it from (no database file, work file or archive).
    static bool Execute(const TGrfIdt& Idt);
    // Registers "TDbHistoryDlg" ("Idt": kind, level, Specif code, number).
    static void Register();

    // The states, oldest first, as loading leaves them.
    const QList<THeader>& Header() const { return FHeader; }
    const QList<TGridRow>& Grid() const { return FGrid; }
    int StateCount() const { return FCol; }
    // What the table shows: row 0 the users, row 1 the dates, then one row
    // per field; column 0 the captions, then the states newest first.
    int RowCount() const { return FirstFieldRow + int(FGrid.size()); }
    int StateOfColumn(int Column) const { return FCol - Column; }
    QString CellText(int Row, int Column) const;
    // A field's value that differs from the next older state's.
    bool CellChanged(int Row, int Column) const;
    bool ColumnShown(int Column) const;

    void FillReport(THtmlReport& Report);
    void ReportBtnClick();

    TcrTreeView* Tree = nullptr;
    QPushButton* ReportBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    // The modal show goes through the program's dialog runner.
    bool DoExecute() override;

private:
    void CreateLayout();
    bool Load();
    void AddState(const TArchiveDbHistoryRec* Entry, const QString& Record, bool Shown);
    void ShowGrid();

    TGrfIdt FIdt;
    std::shared_ptr<IDbFile> FDb;
    QList<TGridRow> FGrid;
    QList<THeader> FHeader;
    int FCol = 0;
};
