#pragma once
// The one dialog through which the user picks tables of a session: the
// session's databases as a tree whose branches are their tables, for one
// table (or a database and a new table's name), for several tables, or for a
// new table in a fixed database. Tables that refuse to open without a
// password ask for it when focused; one password given unlocks every table
// of that database that accepts it.
#include "kernel/base/Records.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaTypes.h"

#include <QList>
#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class TcrEdit;
class TcrStatusBar;

using TIdaFullNames = QList<TIdaFullName>;

struct TOpenTableNodeData
{
    QString Name;
    bool IsDatabase = false;
    QString DatabaseName;
    QString Password;
    bool Loaded = false;
    QString Path;
    TidaTableInfo TableInfo;
    TIdaError Error;
};

class TOpenTableDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TOpenTableDlg(QWidget* Owner = nullptr);
    ~TOpenTableDlg() override;

    // One table, or with AllowCreateTable a new table's name in the locked
    // database; the three names change only when the user confirmed.
    static bool Execute(const QString& SessionName, QString& DatabaseName, QString& TableName, QString& Password,
                        bool DatabaseLock, TidaFileTypes FileTypes, bool ReadTableInfo, bool AllowCreateTable);
    static bool Execute(const QString& SessionName, TIdaFullName& Table, bool DatabaseLock, TidaFileTypes FileTypes,
                        bool ReadTableInfo, bool AllowCreateTable);
    // Several tables, ordered by database and table name; false when none
    // was chosen.
    static bool Execute(const QString& SessionName, const QString& DatabaseName, TIdaFullNames& Tables,
                        bool DatabaseLock, TidaFileTypes FileTypes, bool ReadTableInfo);

    void BeforeExecute() override;
    void OkBtnClick();
    void TreeFocusChanged(PVirtualNode Node);

    // The characters that the new table's name refuses as they are typed.
    static bool TableNameCharAllowed(QChar Char);

    IidaSessionPtr FSession;
    bool FDatabaseLock = false;
    TidaFileTypes FFileTypes;
    bool FMultiSelect = false;
    TIdaFullName FTable;
    TIdaFullNames FTables;
    bool FReadTableInfo = false;
    bool FAllowCreateTable = false;

    TcrTreeView* Tree = nullptr;
    QWidget* pnlAllowCreateTable = nullptr;
    QLabel* lblTable = nullptr;
    TcrEdit* edtTable = nullptr;
    QLabel* lblPassword = nullptr;
    TcrEdit* edtPassword = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TcrStatusBar* StatusBar = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Lists the tables of a database node's database (once) and answers how
    // many children it gets; their records wait in FPending for the nodes.
    int LoadTables(PVirtualNode Node);
    // Selects and focuses the preset table once its database lists it.
    void ChoosePreset();
    void AskPassword(PVirtualNode Node);
    void ShowSimpleStatus(const QString& Text);
    TOpenTableNodeData* Data(PVirtualNode Node) const;

    std::map<PVirtualNode, std::vector<TOpenTableNodeData>> FPending;
    // The database whose listing holds the preset table, and its place.
    PVirtualNode FPresetNode = nullptr;
    int FPresetIndex = -1;
};
