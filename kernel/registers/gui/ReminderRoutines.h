#pragma once
// What the reminder dialog, browser, tool bar and actions share: the rights
// of reminders, their warnings, whether the tools are free of a running
// process or an editing mode, and the opening of the three tables with the
// open errors. Main thread.
#include "kernel/registers/ReminderFile.h"

#include <QStringList>

namespace reminders {

inline const QString RightView = QStringLiteral("Brw\\REM\\View");
inline const QString RightEdit = QStringLiteral("Brw\\REM\\Edit");
inline const QString RightDelete = QStringLiteral("Brw\\REM\\Delete");
inline const QString RightEntering = QStringLiteral("Tools\\REM\\Entering");
inline const QString RightOtherUsers = QStringLiteral("Tools\\REM\\OtherUsers");

// Whether the logged-in user holds the right (every right without a rights
// manager).
bool Granted(const QString& Right);
// A warning with a text of the program (never read as a format).
void Warn(const QString& Text);
// No tracked long process runs and no editing mode is running.
bool ToolsFree();

// The reminder table, the user states and the work file's link table, each
// with its open error shown (LinkSubject names the link table in it); null
// after the error.
IReminderFilePtr OpenReminders();
IUserReminderFilePtr OpenUserReminders();
ILinkReminderFilePtr OpenWorkLinks(const QString& LinkSubject);

// The document links of reminders (session "applic", the reminder
// database); null when they cannot be opened.
IDocumentLinkFilePtr OpenReminderDocs(bool CanCreate);
// The document-link browser of a reminder's documents.
void ShowReminderDocs(uint32_t Id, bool Editable);

// One archive action over a database, ended when the object goes (also
// after an exception); nothing without the archive.
class TReminderArchiveAction
{
public:
    TReminderArchiveAction(const QString& Caption, const QString& Database);
    ~TReminderArchiveAction();
    TReminderArchiveAction(const TReminderArchiveAction&) = delete;
    TReminderArchiveAction& operator=(const TReminderArchiveAction&) = delete;

private:
    bool FOpen = false;
};
// A change of a reminder record (no Old for an addition, no New for a
// deletion) for the archive's open action.
void ArchiveReminder(const IReminderFilePtr& File, const TReminderRec* Old, const TReminderRec* New);
// The record messages: Fmt one of the texts below, with what failed, the
// reminder's identifier, and File's database and table.
inline const QString RecordReadError =
    QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
inline const QString RecordWriteError =
    QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
inline const QString RecordDeleteError =
    QStringLiteral("<B>Záznam se nepodařilo smazat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
void RecordFailed(const QString& Fmt, const QString& What, const QString& Id, const IReminderFilePtr& File);

// The time stamp of a change: the server's time with the client, else the
// local clock.
TDateTime StampTime();

} // namespace reminders
