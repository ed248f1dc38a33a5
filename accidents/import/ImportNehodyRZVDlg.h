#pragma once
// The wizard of the RZV import (TImportRZVController): its first page sets
// the FTP connection to the provider's server (time-out, passive mode, the
// proxy), its second shows the dates of the last imports and of the data on
// the server, searches the server (once by itself when the page opens, at
// every click of its button) and offers to empty the destination first.
// Finishing the second page runs the import into the active graphic file.
//
// The search reads the directory "nehody" and keeps the names as the server
// lists them (a server that tells letter case apart finds them so), while
// the prefixes are compared on an upper-cased copy; a name that would leave
// the directory is never listed. Registered by class name, which the
// accident application opens with the active file's database and table.
// Main thread only.
#include "accidents/import/ImportRZVController.h"
#include "kernel/exchange/import/ImportDlg.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TcrCheckBox;
class TcrDateEdit;
class TcrEdit;
class TcrNumericEdit;

class TImportNehodyRZVDlg : public TfrmImport
{
    Q_OBJECT

public:
    static constexpr const char* ClassName = "TImportNehodyRZVDlg";
    static const QString Caption;         // "Import dat z oddělení dopravních darad"
    static const QString MsgNoProxy;      // "Parametry proxy serveru nejsou zadány !"
    static const QString MsgConnected;    // "Spojení úspěšně navázáno."
    static const QString MsgNotConnected; // "Spojení FTP se nezdařilo."
    // How the connection test asks; tests give their own.
    static std::function<bool(const tFtpParam& Param, int TimeOut)> TestConnect;

    explicit TImportNehodyRZVDlg(QWidget* Owner = nullptr);
    ~TImportNehodyRZVDlg() override;

    // Runs the wizard over the graphic file given; true when the import ran.
    static bool Execute(const QString& DatabaseName, const QString& TableName);
    static void Register();

    QGroupBox* pnlFTP = nullptr;
    QLabel* Label1 = nullptr;
    TcrNumericEdit* edtTime = nullptr;
    TcrCheckBox* chbPasiv = nullptr;
    TcrCheckBox* chbProxy = nullptr;
    QGroupBox* pnlProxy = nullptr;
    QLabel* Label2 = nullptr;
    TcrEdit* edtServer = nullptr;
    QLabel* Label3 = nullptr;
    TcrNumericEdit* edtPort = nullptr;
    QPushButton* sbtTest = nullptr;
    TcrPage* crPageImport = nullptr;
    QGroupBox* pnlImport = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    TcrDateEdit* dedAktNeh = nullptr;
    QLabel* Label6 = nullptr;
    TcrDateEdit* dedIntNeh = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    TcrDateEdit* dedAktMS = nullptr;
    QLabel* Label9 = nullptr;
    TcrDateEdit* dedIntMS = nullptr;
    QPushButton* sbtFind = nullptr;

    void chbProxyClick();
    void sbtTestClick();
    // Searches the server; FromButton false is the search of the page's
    // opening, which runs only while no date is known.
    void sbtFindClick(bool FromButton);
    // The dates of the first description and collision-place archive of
    // the listing; both 0 and the controller's lists kept when the server
    // cannot be searched.
    void FindData(TDateTime& D1, TDateTime& D2);
    static bool AddFile(const QString& Prefix, const QString& Name, TDateTime& Date, QStringList& List,
                        const tFtpDir& Entry);
    void FillFtpParam(tFtpParam& Param) const;

    IImportRZVController* RzvController() const;
    // How many times the server was searched (for the tests of the page).
    int Searches() const { return FSearches; }

protected:
    TImportControllerClass ControllerClass() const override;
    void InitOptions() override;
    bool LoadOptions(int PageIndex, bool& SkipPage) override;
    bool SaveOptions(int PageIndex, bool GoForward) override;

private:
    int FSearches = 0;
    bool FDestExisted = false;
};

// Registers the wizard under its class name.
void RegisterImportNehodyRZV();
