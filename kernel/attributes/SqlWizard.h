#pragma once
// The SQL query wizard: the user ticks tables (and single fields below a
// table) of the databases the application server attaches, the dialog
// keeps the order of the ticks, asks for the join of every further table
// and writes the query into the memo, where it may also be edited by hand.
// The query is kept as a template of the SQL-query mode. It runs only
// through the graphic-file layer's query runner, and the wizard lets it go
// only as exactly one statement that the store reports read-only. Table
// passwords are never kept in a template: the login holds them
// (TidaKeptPasswords). Main thread only.
#include "kernel/attributes/SqlJoin.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/IdaIntf.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class TcrTreeView;
struct TVirtualNode;

enum TSqlWizardNodeKind : uint8_t { wnDatabase = 0, wnTable = 1, wnField = 2 };

struct TSqlWizardNodeData
{
    TSqlWizardNodeKind Kind = wnDatabase;
    QString Name;
    QString Database;
    int Order = 0;
    QString Join;
    QStringList Fields;
    QString Text;
    // The table's fields are made (its placeholder is gone).
    bool Loaded = false;
};

class TfrmSqlWizard : public TTemplateDlg
{
    Q_OBJECT

public:
    explicit TfrmSqlWizard(QWidget* Owner = nullptr);
    ~TfrmSqlWizard() override;

    // Runs the dialog on the query template; true when confirmed, with the
    // template's access, name and data given back.
    static bool Execute(const QString& TemplateGroup, TTemplateAccess& Access, QString& Name, QString& Data);
    // Stores a common template of a query without the dialog; false when the
    // synchronisation refuses the template table or there is no template
    // manager. Passwords are not stored.
    static bool RegisterSqlQuery(const QString& GroupName, const QString& Name, const QString& DatabaseName,
                                 const QString& Passwords, const QString& SqlQuery, const TidaFields& Fields,
                                 const TWizardFields& Wizards);
    // The creator "TfrmSqlWizard" with "Access", "Name" and "Data".
    static void Register();

    void LoadTemplateData(const QString& Data) override { ApplyTemplateData(Data); }
    void GetTemplateData(QString& Data) override { Data = BuildTemplateData(); }
    void ApplyTemplateData(const QString& Data);
    QString BuildTemplateData();
    void BeforeExecute() override;

    // The databases shown as roots.
    const QStringList& Databases() const { return FDatabases; }
    bool Changed() const { return FChanged; }
    int Order() const { return FOrder; }
    // The node of a database, a table of it, or a field of that table; null
    // when none.
    TVirtualNode* FindNode(const QString& Database, const QString& Table = QString(),
                           const QString& Field = QString());
    TSqlWizardNodeData* Data(TVirtualNode* Node) const;
    // Ticks or unticks a node as the user's click does.
    void SetChecked(TVirtualNode* Node, bool Checked);
    // The node's fields made from its table (as on expanding); false when
    // the table did not open.
    bool LoadFields(TVirtualNode* Table);

    void actDatabaseAddExecute();
    void actDatabaseRemoveExecute();
    void UpdateActions();

    QPlainTextEdit* memSqlQuery = nullptr;
    TcrTreeView* trvTables = nullptr;
    QSplitter* FlatSplitter1 = nullptr;
    QMenu* mniSettings = nullptr;
    QMenu* pmnTableTools = nullptr;
    QAction* actDatabaseAdd = nullptr;
    QAction* actDatabaseRemove = nullptr;

protected:
    bool FormCloseQuery(int& r) override;

private:
    // Adds a database root with its tables.
    void AddDatabase(const QString& Name);
    void SortTree();
    void Checked(TVirtualNode* Node);
    void TableChecked(TVirtualNode* Node);
    void FieldChecked(TVirtualNode* Node);
    // The table node's check follows its fields.
    void SyncTableCheck(TVirtualNode* Table);
    void SetCheckSilently(TVirtualNode* Node, bool Checked);
    void RebuildQuery();
    // The table opened with the password of its graphic file or the one
    // the login holds, asking for it when it is wrong; null when cancelled
    // or not opened (Cancelled tells which).
    IidaTablePtr OpenTable(const QString& Database, const QString& Table, bool& Cancelled);
    QString PasswordOf(const QString& Database, const QString& Table) const;
    bool OkAllowed();

    bool FLoading = false;
    bool FCheckedLost = false;
    QStringList FDatabases;
    int FOrder = 0;
    bool FChanged = false;
};
