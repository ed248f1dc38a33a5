#pragma once
// The record errors of the user and group dialogs: a record that could not
// be read, written or deleted, named by the caption of its identifier, the
// identifier, the database and the table.
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaFile.h"

#include <QString>
#include <memory>

inline const QString cRecordReadError = QStringLiteral(
    "<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
inline const QString cRecordWriteError = QStringLiteral(
    "<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
inline const QString cRecordDeleteError = QStringLiteral(
    "<B>Záznam se nepodařilo smazat!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");

[[noreturn]] inline void RaiseUsersRecordError(const QString& Fmt, const QString& IdCaption, uint32_t Id,
                                               const std::shared_ptr<IidaFile>& File)
{
    RaiseMsgFmt(Fmt, {IdCaption, QString::number(Id), File ? File->GetDatabaseName() : QString(),
                      File ? File->GetTableName() : QString()});
}
