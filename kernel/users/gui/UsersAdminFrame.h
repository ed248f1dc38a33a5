#pragma once
// The page "Správa uživatelů" of the administration dialog: every user of
// the application in the users table's browser, edited, added and removed
// through the user dialog; a user's password deleted; a user's configuration
// edited, exported to a ".cfg" file (all of it or one layer kind's part) and
// ".cfg" files merged into chosen users' configurations; the printable list
// of users; users taken over from the directory service and from an earlier
// installation.
//
// Main thread only.
#include "kernel/users/UsersFile.h"
#include "kernel/users/gui/AdminFrame.h"

#include <QStringList>

class QAction;
class QMenu;
class QLineEdit;
class QToolBar;
class QToolButton;
class TidaBrowser;
class THtmlReport;

class TUsersAdminFrame : public TAdminFrame
{
    Q_OBJECT

public:
    explicit TUsersAdminFrame(QWidget* Owner = nullptr);

    QString Caption() const override;
    QString StatusText() const override;
    bool Activate() override;
    void Update() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void DoOnShow() override;
    void DoOnHide() override;

    void UpdateActions();
    void actUserExecute(TModifyMode Mode);
    void actDeletePasswordExecute();
    void actConfigureUserExecute();
    void actReportUsersExecute();
    void actExportCfgExecute(int Kind);
    void actImportCfgExecute();
    void actImportFromActiveDirectoryExecute();
    // Users of an earlier installation: the chosen file is the store of its
    // configuration database, whose tables of users, rights, memberships
    // and groups are taken over under this application's identifiers.
    void actImportFromAppExecute();
    void ImportFromAppFile(const QString& FileName);
    // Fills the export submenu: "Všechno", a separator and the layer kinds.
    void BuildExportMenu();

    // The report of the users as the list of users shows it.
    void BuildReport(THtmlReport& Report);
    // The state image of a browser cell by its column number; -1 for none.
    static int CellImage(const IidaDataSourcePtr& Source, const void* Rec, int Column);
    // The file name proposed for the export of Login's configuration of
    // layer kind Kind (0: all of it); never a path into another folder.
    static QString ExportFileName(const QString& Login, int Kind);
    // The caption and section sign of layer kinds 1 to 24.
    static QString KindCaption(int Kind);
    static QString KindSign(int Kind);

    // The focused user's identifier; 0 when none is focused.
    uint32_t FocusedUser();
    // Focuses the first user, in the list's order, whose login or name
    // contains Text (letter case aside); false when none does.
    bool FindUser(const QString& Text);
    // The fields that find the focused user's row again: his identifier
    // and those of the list's order.
    QStringList PositionKey() const;

    TidaBrowser* brwUsers = nullptr;
    QToolBar* tlbTools = nullptr;
    // "Hledat": a user by part of his login or name, as one types.
    QLineEdit* edtFind = nullptr;
    QMenu* pmnUsersAdmin = nullptr;
    QMenu* mnuConfig = nullptr;
    QMenu* mnuExport = nullptr;
    QMenu* mnuImportUsers = nullptr;
    QToolButton* tbtConfig = nullptr;
    QAction* actEditUser = nullptr;
    QAction* actAddUser = nullptr;
    QAction* actRemoveUser = nullptr;
    QAction* actDeletePassword = nullptr;
    QAction* actConfigureUser = nullptr;
    QAction* actImportCfg = nullptr;
    QAction* actExportCfg = nullptr;
    QAction* actReportUsers = nullptr;
    QAction* actImportFromApp = nullptr;
    QAction* actImportFromActiveDirectory = nullptr;

private:
    void Reposition(uint32_t UserID);

    IUsersFilePtr FUsersFile;
};
