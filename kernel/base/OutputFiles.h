#pragma once
// Files that a command writes where the user chose: why a write failed, in
// the user's words, and the files of one output taken back as a whole when
// the output could not be written whole, so that no cut file is left that
// passes for a complete one.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QString>

// The cause of a failed write from its errno: "disk je plný" for a disk or
// quota without room and a file that may not grow, "do složky nelze
// zapisovat" for a folder or disk that takes no writes, the system's text
// otherwise.
QString WriteFailureText(int Errno);
// The cause of the last failed call on File, from errno when the call set
// one, else from the device's error.
QString WriteFailureText(const QFileDevice& File, int Errno);

// Writes the whole of Data at File's position, then flushes it; false with
// the cause in Why when any byte did not reach the file.
bool WriteWhole(QFileDevice& File, const QByteArray& Data, QString* Why = nullptr);
// Flushes and closes File; false with the cause in Why when what it held
// did not reach the disk.
bool CloseWritten(QFileDevice& File, QString* Why = nullptr);
// Puts a QSaveFile's file in place; false with the cause in Why (the
// earlier file left as it was) when what it held did not all reach the
// disk: a failure of its last flush included, which commit alone lets pass.
bool CommitWritten(QSaveFile& File, QString* Why = nullptr);
// Path replaced whole by Data through a QSaveFile: written under a name of
// its own and put in place only whole; false with the cause in Why, an
// earlier file of the name left as it was.
bool SaveWholeFile(const QString& Path, const QByteArray& Data, QString* Why = nullptr);
// Path written whole with Data (created or emptied first); false with the
// cause in Why.
bool WriteWholeFile(const QString& Path, const QByteArray& Data, QString* Why = nullptr);

// The files of one output, each claimed before it is first written. Undo
// takes every one back to what it was before: a file that was not there, or
// whose old contents the output discarded, is removed; one the output
// appended to is cut to its old length with its first and last bytes (the
// headers and end marks that an append rewrites) as they were, and one the
// output replaced whole gets its earlier file back. Main thread.
class TOutputFiles
{
public:
    // Before Path is first written: its state kept. A path claimed already
    // stays as first claimed.
    void Claim(const QString& Path);
    // The output discarded Path's old contents.
    void Emptied(const QString& Path);
    // Before the output replaces Path whole (claimed by this): its earlier
    // file is put aside beside it under a hidden name, given back by Undo
    // and removed once the output is kept. Where it cannot be put aside,
    // the file counts as emptied.
    void Replacing(const QString& Path);
    // Path is not the output's after all (it was left untouched).
    void Forget(const QString& Path);
    // The paths claimed, in order.
    QStringList Paths() const;
    // Takes every claimed file back and forgets them; false when a file
    // could not be (it is then removed, if it can be).
    bool Undo();
    // Keeps what was written and forgets the files (the earlier files put
    // aside are removed).
    void Clear();
    // The hidden name beside Path that Replacing puts its earlier file
    // under.
    static QString AsideName(const QString& Path);

private:
    struct TFile
    {
        QString Path;
        bool Existed = false;
        bool Emptied = false;
        qint64 Size = 0;
        QByteArray Head;
        QByteArray Tail;
        QString Aside;
    };
    QList<TFile> FFiles;
};
