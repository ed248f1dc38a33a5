#pragma once
// TbrwRZVDb: the browser of the police protocol database, one table of an
// outside database reached through a named connection. It lists the
// protocols, finds one by its case number and returns the chosen one as
// name-value pairs; without showing anything it lists the table's field
// names and feeds every protocol to a callback (the exports of collision
// places use those two).
//
// The table is read whole when the form opens; the typed case number is
// compared in the program, never put into SQL. Errors of the connection
// are shown in dialog mode only and never carry the connection string or
// the password. Main thread only.
#include "accidents/data/ConnectionRec.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;
class QWidget;
class TOutsideDb;

// A protocol: one pair per field in field order, its name and its value as
// text (characters 1 to 15 turned to blanks).
using TProtocolData = QList<QPair<QString, QString>>;
// The table's fields: index from 0 and name.
using TProtocolFields = QList<QPair<uint16_t, QString>>;
// Receives one protocol; aAbort ends the reading, a LogText that is not
// empty goes to the progress window's error list (it stays set for the next
// protocol unless the callback clears it).
using tAdoCallBack = std::function<void(const TProtocolData& Data, bool& aAbort, QString& LogText)>;

class TbrwRZVDb : public TxForm
{
    Q_OBJECT

public:
    explicit TbrwRZVDb(QWidget* Owner = nullptr);
    ~TbrwRZVDb() override;

    // Lets the user choose a protocol: true with it in Data.
    static bool Execute(const TConnectionRec& Conn, TProtocolData& Data);
    // Only browsing: OK is hidden.
    static void Execute(const TConnectionRec& Conn);
    // The table's fields without showing anything; empty on any error.
    static void FldNames(const TConnectionRec& Conn, TProtocolFields& Names);
    // Every protocol to CallBack (may be empty) under a progress run: 0 all
    // read, 1 broken off, 2 the table could not be opened.
    static int ReadRecs(const TConnectionRec& Conn, const tAdoCallBack& CallBack);

    bool DoExecute() override;
    // Opens the connection and reads the table.
    void BeforeExecute() override;
    // Closes the connection before the base's handling.
    bool ExecuteResult(int ModalResult) override;

    void OKBtnClick();
    void btnFindClick();

    bool TableOpen() const { return FOpen; }
    int RecordCount() const { return int(FRows.size()); }
    int CurrentRow() const;
    void SetCurrentRow(int Row);
    // The protocol of a row as pairs.
    TProtocolData RowData(int Row) const;
    const TProtocolData& DataNeh() const { return FDataNeh; }

    QWidget* BtnPanel;
    QPushButton* CancelBtn;
    QPushButton* OKBtn;
    QWidget* dbnRZV;
    QToolButton* nbFirst;
    QToolButton* nbPrior;
    QToolButton* nbNext;
    QToolButton* nbLast;
    QPushButton* btnFind;
    QTableView* dbgRZV;

private:
    void CloseTable();

    bool FDial = false;
    TProtocolData FDataNeh;
    TConnectionRec FConn;
    std::unique_ptr<TOutsideDb> FDb;
    QStandardItemModel* FModel;
    QStringList FFields;
    QList<QStringList> FRows;
    bool FOpen = false;
};
