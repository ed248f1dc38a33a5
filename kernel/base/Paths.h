#pragma once
// Where the program's files go: its own folder, its per-user temporary folder
// and unique temporary names; display forms of long paths; walking folders.
#include <QFileInfo>
#include <QString>
#include <functional>

// The running executable's file name without folder and extension.
QString GetExeFileName();
// The running executable's folder, with a trailing separator.
QString GetExeDir();

// The connection file (the executable's name and ".asc"): beside the
// executable when it exists there or that folder is writable; else in the
// executable's folder of the user's configuration folder (created). Set,
// ConnectionFileOverride is the name instead (tests, a second program
// beside the first).
QString ConnectionFileName();
extern QString ConnectionFileOverride;

// The program's temporary folder: the system's temporary folder followed by
// the executable's name and the user's number ("karbolinex-1000/"), with a
// trailing separator. Created with any missing parent, readable by its owner
// only. Raises EInOutError "Chyba při zakládání dočasného adresáře" when it
// cannot be created, or when the name is taken by something that is not a
// folder of this user (another user's folder, a symbolic link).
QString GetAppTempDir();
// Deletes the program's temporary folder with everything in it, as the
// program does when it ends. Symbolic links inside are removed, never
// followed. True when nothing of it is left.
bool RemoveAppTempDir();

// A full name Dir + Prefix + four digits + Ext (".tmp" when Ext is empty)
// that names no existing file; the file is not created. Raises EInOutError
// when all 10 000 names of the prefix are taken.
QString GetUniqueTempFileName(const QString& Dir, const QString& Prefix, const QString& Ext);

// The folder part of Path shortened for display to at most MaxLength
// characters by putting ".." for its leading folders after the root
// ("C:\Data\Projects\2019\Maps\" to 20 gives "C:\..\2019\Maps\"). Paths
// with "/" and with "\" are both understood.
QString ShortenPath(const QString& Path, int MaxLength);
// The folder of FileName shortened so that folder and name fit MaxLength,
// then the name.
QString ShortenFileName(const QString& FileName, int MaxLength);

// Called for each entry that ForEachFile finds: the folder of the entry (with
// a trailing separator) and the entry. Setting Stop ends the whole walk.
using TForEachFileProc = std::function<void(const QString& Folder, const QFileInfo& Entry, bool& Stop)>;
// Walks the entries matching Mask ("folder/*.txt"; "*.*" matches every name).
// Files go to Callback. With Recursive, matching folders are walked with the
// same name mask, and with IncludeDirs passed to Callback before their
// contents. True when at least one entry matched at any level.
bool ForEachFile(const QString& Mask, bool Recursive, const TForEachFileProc& Callback, bool IncludeDirs);

// The part of Name before its first "_" (a name in angle brackets keeps its
// closing ">"); Name itself without "_"; empty for empty Name.
QString NamePartBeforeUnderscore(const QString& Name);
// The part of Name from its first "_" (included); empty without "_".
QString NamePartFromUnderscore(const QString& Name);
