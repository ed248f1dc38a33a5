#pragma once
// The dialogs of the connections to outside databases: TfrmPristupDb edits
// the list of named connections to the accident database server with the
// active one, TfrmProtDb (a TfrmPristupDb without the names) the one
// connection to the police protocol database. Both build the connection
// string from a sample with placeholders, test it against the server
// (listing its tables for the table field) and work on copies: the caller
// gets the edited values only when the dialog closes with OK.
//
// Reached by class name: "TfrmPristupDb" with the parameters "DbConnects"
// and "ActiveCon", "TfrmProtDb" with "ProtocolCon" (Register). Main thread
// only.
#include "accidents/data/ConnectionRec.h"
#include "kernel/forms/BaseForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

class TfrmPristupDb : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmPristupDb(QWidget* Owner = nullptr);
    ~TfrmPristupDb() override;

    // Edits copies of the list and the active name; true with both copied
    // back when the dialog closed with OK.
    static bool Execute(TConnectionRecs& DbConnects, QString& ActiveCon);
    // Registers "TfrmPristupDb" and "TfrmProtDb".
    static void Register();

    bool DoExecute() override;
    void BeforeExecute() override;

    // Stores the edited fields under the name shown; false (with a
    // warning) when something is missing or the user keeps the stored one.
    virtual bool SaveConnection(bool Ask);

    void OKBtnClick();
    void sbtSaveClick() { SaveConnection(true); }
    void sbtDeleteClick();
    void sbtTestClick();
    void cmbConnStrChange();
    void cmbNamesChange();

    const TConnectionRecs& DbConnects() const { return FDbConnects; }
    const QString& ActiveCon() const { return FActiveCon; }

    QGroupBox* pnlParams;
    QWidget* pnlName;
    QLabel* lblName;
    QComboBox* cmbNames;
    QToolButton* sbtSave;
    QToolButton* sbtDelete;
    QLabel* Label2;
    QLineEdit* edtServer;
    QLabel* Label3;
    QPlainTextEdit* edtConStr;
    QComboBox* cmbConnStr;
    QLabel* Label4;
    QLineEdit* edtDb;
    QLabel* Label5;
    QLineEdit* edtUser;
    QLabel* Label6;
    QLineEdit* edtPass;
    QLabel* Label1;
    QComboBox* edtTable;
    QPushButton* sbtTest;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void ShowConnection(const QString& Name);
    // The connection string typed, without its line breaks.
    QString TypedConStr() const;
    // The edits as a connection of the name.
    TConnectionRec Edited(const QString& Name) const;
    void FillNames();
    // Nothing but a sample in the connection string, no value filled in.
    bool NothingTyped() const;
    void FillSamples();

    TConnectionRecs FDbConnects;
    QString FActiveCon;
    // Set while the dialog itself fills its controls: their change
    // handlers are the user's.
    bool FFilling = false;
};

class TfrmProtDb : public TfrmPristupDb
{
    Q_OBJECT

public:
    explicit TfrmProtDb(QWidget* Owner = nullptr);

    // Edits a copy of the protocol connection; true with it copied back when
    // the dialog closed with OK.
    static bool Execute(TConnectionRec& ProtCon);

    void BeforeExecute() override;
    bool SaveConnection(bool Ask) override;

    const TConnectionRec& ProtCon() const { return FProtCon; }

private:
    TConnectionRec FProtCon;
};
