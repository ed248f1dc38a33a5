#pragma once
// The dialog in which the user says how a table added to an SQL query joins
// the tables already in it: each field of the new table is linked to a
// field of an earlier table, set equal to a constant, or left open; the
// dialog answers the join condition as SQL text. A constant never goes into
// the condition as typed: it must read as a value of its field's type, and
// texts and dates become literals through the database layer's quoting.
// Main thread only.
#include "kernel/base/IdaDefs.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QFrame;
class QPushButton;
class TcrTreeView;
struct TVirtualNode;

// A table of the query: its alias is the letter T and its order number.
struct TSqlJoinTable
{
    QString DatabaseName;
    QString TableName;
    QString Password;
    QString Prefix;
};
using TSqlJoinTables = QList<TSqlJoinTable>;

struct TSqlJoinField
{
    QString DatabaseName;
    QString TableName;
    QString Prefix;
    QString FieldName;
    QString FieldCaption;
};
using TSqlJoinFields = QList<TSqlJoinField>;

// One field of the joined table: linked (LinkIndex into the link fields),
// set to a constant (Value, the text the user gave), or open; never both.
struct TSqlJoinRowData
{
    QString FieldName;
    TidaFieldType DataType = idaUnknown;
    int LinkIndex = -1;
    QVariant Value;
    QString Text;
};

// The condition "(<Prefix>."<Field>" = <literal>)" (a "like ... ignore
// case" for strings) of a constant of that field type; false when Text does
// not read as a value of the type or the type takes no constant.
bool SqlJoinConstantCondition(TidaFieldType Type, const QString& Prefix, const QString& Field, const QString& Text,
                              QString& Condition);

class TfrmSqlJoin : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmSqlJoin(QWidget* Owner = nullptr);
    ~TfrmSqlJoin() override;

    // Runs the dialog for JoinTable added after LinkTables; true with the
    // join condition in SqlJoin when confirmed, else SqlJoin is empty.
    static bool Execute(const TSqlJoinTable& JoinTable, const TSqlJoinTables& LinkTables, QString& SqlJoin);

    // The condition of the rows as they stand; empty when none results.
    QString BuildJoin();
    // The rows' data in tree order, and the link fields offered.
    QList<TSqlJoinRowData*> Rows() const;
    const TSqlJoinFields& LinkFields() const { return FLinkFields; }
    // The values of the row's field offered by its editor (at most 20).
    QStringList DistinctValues(const TSqlJoinRowData& Row);

    QFrame* ButtonPnl = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TcrTreeView* trvSqlJoin = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void FormShow();
    void EditFocused();
    void EditorPrepared(QComboBox& Combo, TVirtualNode* Node);
    // The editor's answer for the row: a chosen item, or typed text.
    void EditorLeft(QComboBox& Combo, TVirtualNode* Node);
    QString CellText(TVirtualNode* Node, int Column);

    TSqlJoinTable FJoinTable;
    TSqlJoinTables FLinkTables;
    TSqlJoinFields FLinkFields;
    QString FSqlJoin;
    bool FShownOnce = false;
    TVirtualNode* FEditing = nullptr;
};
