#pragma once
// One data folder serves one built-in server: the program that runs its
// server over a folder holds the folder's lock file (created beside the
// stores) until the server ends. A second program, of another user or on
// another machine over a shared folder, would run a second server over the
// same stores, with sessions, temporary locks and wrong-login counts of its
// own that neither server sees: it is refused, told who holds the folder and
// from where. The lock of a program that died on this machine is taken
// over; one of another machine stays until that machine's program ends or
// the file is removed (the refusal names it).
#include <QString>
#include <memory>

class QLockFile;

class TDataFolderLock
{
public:
    // The lock of Folder (made when missing); null with Error when another
    // program holds it.
    static std::unique_ptr<TDataFolderLock> Take(const QString& Folder, QString& Error);
    ~TDataFolderLock();
    TDataFolderLock(const TDataFolderLock&) = delete;
    TDataFolderLock& operator=(const TDataFolderLock&) = delete;

    const QString& Folder() const { return FFolder; }
    // The lock file's name in a data folder.
    static const QString FileName;

private:
    TDataFolderLock() = default;
    QString FFolder;
    std::unique_ptr<QLockFile> FLock;
};
