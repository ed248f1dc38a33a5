#pragma once
// TDigInfoDlg, "Tabulka připojených souborů s mapovým podkladem": which pile
// tables of the map-base database make up the map base (the table DigInfo).
// The user rebuilds the list from the pile tables present in the database,
// switches files on and off and saves; every client then reloads its map
// base. DigInfo stays locked against other users while the dialog is open.
//
// Saving rewrites DigInfo in one transaction: a failure on the way leaves
// the table as it was and keeps the dialog open. Main thread only.
#include "kernel/base/MapTypes.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/mapbase/DigInfoFile.h"

#include <QList>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The levels of a Levels text ("5;1;2") as runs ("1..2,5").
QString DigLevelsRangeText(const QString& Levels);

// The extent of a pile in thousandths of a metre, rounded; 0, 0, 0, 0 for a
// turned extent, and for one the unsigned columns cannot hold (with a log
// line naming Table).
void DigInfoStoreExtent(const TMapRectF& Rect, const QString& Table, TDigInfoRow& Row);

class TDigInfoDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TDigInfoDlg(QWidget* Owner = nullptr);
    ~TDigInfoDlg() override;

    static const QString LockedWarning;
    // The largest identifier a row gets; identifiers run from 0.
    static constexpr int MaxId = 65534;

    // Opens DigInfo, locks it and shows the dialog; after OK every client
    // (this one too) reloads its map base.
    static void Execute();

    enum TColumn { colFile, colKinds, colLevels, colCount, colExtent };
    // The kinds the menu "Vybrat druhy" selects by.
    enum TKindChoice { kcLines = 1, kcAreas = 2, kcTexts = 3 };

    struct TRow
    {
        TDigInfoRow Rec;
        bool New = false;
    };

    // Fills the tree from the open table.
    void FormShow();
    // Rebuilds the rows from the pile tables of the map-base database.
    void Rebuild();
    // Rewrites the table from the tree; false (after its message) keeps the
    // dialog open.
    bool Save();
    void SelectAll();
    void InvertSelection();
    void SelectKinds(TKindChoice Kind);
    void ToggleUse();
    void SetUse(bool Use);
    void Report();
    void UpdateMenu();

    // The rows in tree order.
    QList<TRow> Rows() const;
    QString StatusText() const;

    void SetTable(const TDigInfoFilePtr& Table) { FTable = Table; }

    // Run for the page when the report is shown, instead of the report
    // window (tests).
    static std::function<void(const QStringList& Body)> ReportShown;

    QTreeWidget* Tree = nullptr;
    QLabel* Status = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    QPushButton* RebuildBtn = nullptr;
    QMenu* PopupMnu = nullptr;
    QAction* SelectAllMnu = nullptr;
    QAction* InvertMnu = nullptr;
    QMenu* KindsMnu = nullptr;
    QAction* ToggleMnu = nullptr;
    QAction* SetUseMnu = nullptr;
    QAction* ClearUseMnu = nullptr;

public:
    // Runs modally through the resource module, which tests answer.
    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AddRow(const TRow& Row);
    void ShowCount(int New);
    TRow* RowOf(QTreeWidgetItem* Item);

    TDigInfoFilePtr FTable;
    QList<TRow> FRows;
    bool FShown = false;
    bool FFilling = false;
};
