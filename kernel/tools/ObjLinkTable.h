#pragma once
// TfrmObjLinkTable: the editor of one link table of a graphic file: its
// definition files (linDef), its external databases (linDb) or its document
// stores (linDocSite). Each row is one link with the state of the file it
// names, checked when the row comes and after every change of it.
//
// Two ways in. The table stored in a graphic file is locked ("editace")
// before it is read and released on every way out; OK writes it back inside
// one archived change and tells the cache, and a write that fails answers
// False, so that the caller never believes a table changed that did not.
// A table held in memory is edited on a copy: nothing is locked, read or
// written, and OK copies the edited rows back.
//
// A sharing password is never shown: the list and the report carry a
// picture only. Main thread only.
#include "kernel/base/Records.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaTypes.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

class IGrfFile;
class IObjLinkTable;
class QAction;
class QMenu;
class QPushButton;
class THtmlReport;
class TcrStatusBar;
class TcrTreeView;
struct TVirtualNode;

enum TLinkFrmType { linDef, linDb, linDocSite };

class TfrmObjLinkTable : public TxForm
{
    Q_OBJECT

public:
    // One row: the link as stored, the state of the file it names and
    // whether that table exists at all.
    struct TRowData
    {
        QString Name;
        QString DatabaseName;
        QString TableName;
        QString Password;
        TIdaError State;
        bool Exists = true;
    };
    enum TColumn { colName = 0, colDatabase = 1, colTable = 2, colPassword = 3, colState = 4 };

    explicit TfrmObjLinkTable(QWidget* Owner = nullptr);
    ~TfrmObjLinkTable() override;

    // The stored link table of graphic file TableName of DatabaseName.
    static bool Execute(TLinkFrmType LinkType, const QString& DatabaseName, const QString& TableName,
                        const QString& Password);
    // A link table held in memory; DatabaseName stands for the graphic
    // file's database. True after OK, with the edited rows in aObjLinkTable.
    static bool Execute(TLinkFrmType LinkType, const QString& DatabaseName,
                        const std::shared_ptr<IObjLinkTable>& aObjLinkTable);
    // Registers "TfrmObjLinkTable": "LinkType" ("linDef", "linDb",
    // "linDocSite") and "DatabaseName", with "LinkTable" (an
    // IObjLinkTablePtr, the edited copy written back into it) for the table
    // in memory, else "TableName" and "Password" of the graphic file.
    static void Register();

    static bool LinkTypeFromName(const QString& Name, TLinkFrmType& Type);
    // "definičních souborů", "externích databází", "úložišť dokumentací".
    static QString TypeName(TLinkFrmType Type);
    static uint8_t ObjectKind(TLinkFrmType Type);
    static TidaFileType FileType(TLinkFrmType Type);

    // ---- components ----
    TcrTreeView* trvObjLinkTables = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* RenameBtn = nullptr;
    QPushButton* GrfDatabaseBtn = nullptr;
    QPushButton* PasswordBtn = nullptr;
    QPushButton* ReportBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QMenu* PasswordMnu = nullptr;
    QAction* SetPasswordMnu = nullptr;
    QAction* ClearPasswordMnu = nullptr;
    QMenu* PopupMnu = nullptr;
    QAction* ChangeMnu = nullptr;
    QAction* AddMnu = nullptr;
    QAction* DeleteMnu = nullptr;
    QAction* RenameMnu = nullptr;
    QMenu* PopupPasswordMnu = nullptr;
    QAction* PopupSetPasswordMnu = nullptr;
    QAction* PopupClearPasswordMnu = nullptr;
    QAction* ReportMnu = nullptr;
    QAction* ActiveDatabaseMnu = nullptr;
    QAction* RemoveInvalidMnu = nullptr;
    TcrStatusBar* stbObjLinkTable = nullptr;

    // The table edited and what it stands for.
    void SetTable(TLinkFrmType LinkType, const QString& DatabaseName, const QString& TableName,
                  const std::shared_ptr<IObjLinkTable>& Table);
    const std::shared_ptr<IObjLinkTable>& ObjLinkTable() const { return FObjLinkTable; }
    // One row per link in the table's order.
    void ShowTable();

    // ---- commands ----
    void NewBtnClick();
    void AddBtnClick();
    void ChangeBtnClick();
    void DeleteBtnClick();
    void RenameBtnClick();
    void GrfDatabaseBtnClick();
    void SetPasswordClick();
    void ClearPasswordClick();
    void ActiveDatabaseClick();
    void RemoveInvalidClick();
    void ReportBtnClick();
    // The report's title and body: the heading and the list as a table.
    void FillReport(THtmlReport& Report);
    // Enables the commands by the selection.
    void UpdateActions();

    // ---- what the list shows ----
    TRowData* Data(TVirtualNode* Node) const;
    TVirtualNode* FindRow(const QString& Name) const;
    QString CellText(TVirtualNode* Node, int Column) const;
    // The colour of a cell's text; invalid for the list's own.
    QColor CellColor(TVirtualNode* Node, int Column) const;
    QString StatusText() const;
    // Resorts by the header's sort column.
    void Resort();

    // The state of the file a link names (Database empty: the graphic
    // file's), and whether its table exists in the default session.
    TIdaError CheckLink(const QString& Database, const QString& Table, const QString& Password) const;
    bool TableExists(const QString& Database, const QString& Table) const;

    // The modal show goes through the program's dialog runner.
    bool DoExecute() override;

private:
    void CreateLayout();
    bool Load(const QString& Password);
    bool Save();
    TVirtualNode* AddRow(const QString& Name);
    // Reads the row's link again from the table and checks it.
    void RefreshRow(TVirtualNode* Node);
    QList<TVirtualNode*> Selected() const;
    // The one selected row; null for none or several.
    TVirtualNode* SingleSelected() const;
    void SelectOnly(const QList<TVirtualNode*>& Nodes);
    QString LinkDatabase(const TRowData& Row) const;
    // Warns that Name exists; Please adds "prosím" to the advice.
    void WarnExists(bool Please) const;
    // The link's password asked and given to the selected links after a
    // state that asks for one.
    void AskPasswordAfter(TVirtualNode* Node);
    // Every selected link takes the table NewTable gives for its row, and
    // is checked again.
    void UpdateSelected(const std::function<TIdaFullName(const TRowData& Row)>& NewTable);

    TLinkFrmType FLinkType = linDef;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    std::shared_ptr<IGrfFile> FGrfFile;
    std::shared_ptr<IObjLinkTable> FObjLinkTable;
};
