#pragma once
// The tools menu's "Archiv" submenu: browse the archived actions and record
// changes, pack or delete the archive tables, move old actions into a
// deferred archive of their own, and browse such deferred archives. The
// archive lies in the database of the application files, in the session
// "applic".
#include "kernel/app/MapGUI.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/EditingModes.h"
#include "kernel/server/ArchiveFiles.h"

class QMenu;

class TArchiveActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TArchiveActions(QObject* Owner = nullptr);

    QAction* A_ArchiveAct = nullptr;
    QAction* A_ArchiveDb = nullptr;
    QAction* A_ArchivePack = nullptr;
    QAction* A_ArchiveClear = nullptr;
    QAction* A_ArchiveMove = nullptr;
    QAction* A_OldArchives = nullptr;

    void Activate() override;
    // The five commands are idle while a long process or an editing mode
    // runs; the deferred-archive submenu is left alone.
    void UpdateActions() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    void A_ArchiveActExecute();
    void A_ArchiveDbExecute();
    void A_ArchivePackExecute();
    void A_ArchiveClearExecute();
    void A_ArchiveMoveExecute();
    // Fills the deferred-archive submenu anew each time it opens.
    void OnOldArchivePopup(QMenu* Menu);
    // Opens the browser that a deferred archive's table name asks for.
    void OnOldArchiveShow(const QString& TableName);

    // The tables of List that are deferred archives, in list order: not the
    // live archive, ending in "_Act" or "_Db" (or named so whole).
    static QStringList DeferredArchiveTables(const QStringList& List);
    // Empty when Name may be a deferred archive's base name, else why not.
    static QString DeferredNameError(const QString& Name);
    // The moment up to which actions move when the user typed Day (the date
    // edit keeps only the day): now for today, else the day's start.
    static TDateTime MoveLimit(TDateTime Day, TDateTime Now);

    // Moves every action of Src updated not after Limit, newest first, into
    // Dst under Dst's first free group number, its changes from DbSrc into
    // DbDst with it. One transaction of Database per action: the copy is
    // written, the changes follow, the source goes; a failure takes that
    // action's steps back, stops the walk and answers false with Error.
    // Moved counts the actions moved.
    static bool MoveActions(const IidaDatabasePtr& Database, const IArchiveActFilePtr& Src,
                            const IArchiveDbFilePtr& DbSrc, const IArchiveActFilePtr& Dst,
                            const IArchiveDbFilePtr& DbDst, TDateTime Limit, int& Moved, QString& Error);

    static const QStringList ShowRight;
    static const QStringList AdminRight;
    static const QString ActBrowserClass; // "TArchiveActDlg"
    static const QString DbBrowserClass;  // "TArchiveDbDlg"
    static const QString ArchiveSession;  // "applic"

private:
    // The database of the application files; empty without a server client.
    static QString ArchiveDatabase();
    static bool Allowed(const QStringList& Right, const QString& Refusal);
    static void Browse(const QString& ClassName, const QString& TableName);
};

// Registers "TArchiveActions", made in the registry's GUI at login.
void RegisterArchiveActions();
