#pragma once
// The sharing libraries of other applications as the shared-application-
// files layer uses them: found along the search path list, loaded on first
// need, checked for the interface version, initialised, kept in a cache by
// application entry (failures too, until the cache is cleared or the entry
// released) and freed when unused for a minute. The clock, the status line,
// the short waits and the server's answers go through seams so that tests
// pin them. Main thread only.
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "platform/sharelib/ShareLib.h"

#include <QLibrary>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IGrfObject;

// The interface version of the sharing libraries this program expects.
inline constexpr uint8_t SapShareMajor = 1;
inline constexpr uint8_t SapShareMinor = 0;
// The default list of folders the libraries are looked for in.
extern const QString SapDefaultSharePath;

class TSapShareLibs
{
public:
    struct TEntry
    {
        QString AppEntry;
        bool Result = false;
        std::shared_ptr<QLibrary> Handle;
        QString ErrorMsg;
        TDateTime LastUse = 0;
        bool Lock = false;
    };
    // What ShareInit receives of this program.
    struct TInitArgs
    {
        QString ServerAddress;
        uint16_t ServerPort = 0;
        QString AppName;
        int32_t UserID = 0;
    };

    TSapShareLibs();
    ~TSapShareLibs();
    TSapShareLibs(const TSapShareLibs&) = delete;
    TSapShareLibs& operator=(const TSapShareLibs&) = delete;

    // The seams. AppNameOf answers the application name of an entry of the
    // server's list of applications and raises when it cannot.
    std::function<QString(const QString& AppEntry)> AppNameOf;
    std::function<TInitArgs()> InitArgs;
    std::function<TDateTime()> Clock = [] { return Now(); };
    std::function<void(const QString& Text)> Status;
    std::function<void(int Milliseconds)> Wait;
    // ";"-separated folders; relative ones lie behind ExeDir.
    QString SearchPath = SapDefaultSharePath;
    QString ExeDir;

    // The folders looked in, in order, each ending in "/" (the last one
    // empty: the platform's own search).
    QStringList SearchList() const;
    // The name the messages give the library of an application.
    static QString LibraryName(const QString& AppName) { return AppName + QStringLiteral("Share.dll"); }

    bool ExistsShareDll(const QString& AppEntry, QString& ErrorMsg) const;
    bool FindShareDll(const QString& AppEntry, QLibrary*& Handle, QString& ErrorMsg);
    void LockShareDll(const QString& AppEntry);
    void UnlockShareDll(const QString& AppEntry);
    // Ends and frees every library, locked or not, and forgets every entry.
    void ClearCache();
    // The timer's work: frees unlocked libraries idle for more than a minute.
    void ReleaseUnused();

    QString AppVersion(const QString& AppEntry);
    bool AllowLevel(const QString& AppEntry, const QString& GrfTableName, const QString& Password, uint16_t Level,
                    bool& Allow, QString& ErrorMsg);
    QString AllowLocalize(const QString& AppEntry, const QString& GrfTableName, const QString& Password);
    // The other application's choice of an object of Level; the entry stays
    // locked while its windows may be shown. Idt holds the choice when true.
    bool DbSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password, uint16_t Level,
                  TGrfIdt& Idt);

    // The other application's form of the object's database record.
    void DbShow(const QString& AppEntry, const QString& GrfTableName, const QString& Password, const TGrfIdt& Idt);
    // The other application's choice of a graphic object; Idt holds it when true.
    bool GrfSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password, TGrfIdt& Idt);
    // The object the other application's search Index finds, as an object
    // of ours of its kind; none when it finds nothing.
    std::shared_ptr<IGrfObject> Localize(const QString& AppEntry, const QString& GrfTableName,
                                         const QString& Password, int Index);
    // The other application's name of an object (Name holds the default on
    // entry and keeps it on any failure, which stays silent).
    void ObjectName(const QString& AppEntry, const TGrfIdt& Idt, QString& Name);

    // The packed form of an identifier the libraries take, and back.
    static void PackIdt(const TGrfIdt& Idt, uint8_t* Bytes);
    static TGrfIdt UnpackIdt(const uint8_t* Bytes);

    const QList<TEntry>& Entries() const { return FEntries; }

    // "Vyhovuje" check of a library version word against ours; the refusal
    // text for LibName, empty when it fits.
    static QString VersionRefusal(const QString& LibName, uint16_t Version);

private:
    TEntry* find(const QString& AppEntry);
    void status(const QString& Text) const;
    void wait() const;
    // Ends the library of the entry (ShareDone, then unloading), showing
    // failures; MissingDone is the text shown without ShareDone.
    void release(TEntry& Entry, const QString& MissingDone) const;
    // The library of a ready entry, shown as an error when it is not ready.
    QLibrary* ready(const QString& AppEntry);
    // The procedure Name of the ready library of AppEntry, the library held
    // while Call(procedure, identifier bytes) runs on Idt packed; Idt takes
    // the bytes back when Call answers true. What fails is shown.
    template <class TFn, class TCall>
    bool callWithIdt(const QString& AppEntry, const char* Name, TGrfIdt& Idt, TCall Call);

    QList<TEntry> FEntries;
};
