#pragma once
// One dBase file (".dbf") as a cursor: the dBase driver's file component.
// shapelib keeps the header, the field descriptors and the records; this
// class adds what shapelib lacks: memo fields with their ".dbt" file (dBase
// III blocks), date-times as the 8-byte "@" timestamp, the code page of the
// texts (a ".cpg" beside the file, else the language byte), a filter text,
// locate, and the file lock (flock on the ".dbf").
//
// Failures raise Exception with a short English text; the driver turns them
// into its error numbers. One object belongs to one thread.
#include "kernel/base/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

// The kinds of field the component knows. A file stores several kinds in the
// same dBase type; the width tells them apart again when the file is opened
// (see DbfFile.cpp for the widths).
enum class TDbfFieldType {
    Unknown, String, WideString, Memo, Boolean, Smallint, Integer, Word, Largeint, Float, Date,
    DateTime
};

// The code pages of texts in a file.
enum class TDbfCodePage { Win1250, Cp852, Iso8859_2, Utf8 };

// The language bytes (byte 29 of the header) that the driver writes: the
// published table names 0x1F the Czech DOS code page 852 and 0x57 ANSI.
constexpr int DbfLanguageLatin2 = 0x1F;
constexpr int DbfLanguageAscii = 0x57;

struct TDbfFieldDef
{
    QString Name;
    TDbfFieldType Type = TDbfFieldType::Unknown;
    int Size = 0; // characters of a String or WideString field; others ignore it
};

struct TDbfFieldInfo
{
    QString Name;
    TDbfFieldType Type = TDbfFieldType::Unknown;
    char Native = 0; // the dBase type letter
    int Width = 0;
    int Decimals = 0;
    int Offset = 0; // in the file record, after the deletion flag at 0
};

// The code page that a ".cpg" names (first line, blanks trimmed, case
// ignored); false when it names none that the component knows.
bool DbfCodePageOfCpg(const QByteArray& Text, TDbfCodePage& CodePage);
// The code page of a file without a (known) ".cpg": 31 is CP852, any other
// byte windows-1250.
TDbfCodePage DbfCodePageOfLanguage(int LanguageByte);
// The file beside Dbf with the extension Ext (".cpg", ".dbt"), the letter
// case of an existing one (".CPG") preferred; empty when none exists.
QString DbfSiblingFile(const QString& Dbf, const QString& Ext);

class TDbfFile
{
public:
    TDbfFile();
    ~TDbfFile();
    TDbfFile(const TDbfFile&) = delete;
    TDbfFile& operator=(const TDbfFile&) = delete;

    // Creates (or overwrites) the file with the fields and the language byte,
    // a ".cpg" beside it saying "CP1250", and a ".dbt" when a memo field is
    // among them. The file is closed afterwards.
    static void Create(const QString& Path, const QVector<TDbfFieldDef>& Fields, int LanguageByte);
    // Removes the file with its ".cpg" and ".dbt"; false when the ".dbf" stays.
    static bool Remove(const QString& Path);

    // Opens the file; Exclusive holds the file lock until Close, and a file
    // that another holds exclusively or locked does not open.
    void Open(const QString& Path, bool ReadOnly, bool Exclusive);
    void Close();
    bool Active() const { return FHandle != nullptr; }
    QString Path() const { return FPath; }

    int FieldCount() const { return FFields.size(); }
    const TDbfFieldInfo& Field(int Index) const { return FFields[Index]; }
    const QVector<TDbfFieldInfo>& Fields() const { return FFields; }
    // Bytes of one record in the file, the deletion flag included.
    int RecordSize() const;
    int LanguageByte() const;
    // The code page the texts are read and written in: UTF8Coding, then
    // AnsiCoding, then the file's own.
    TDbfCodePage CodePage() const;
    TDbfCodePage FileCodePage() const { return FFileCodePage; }
    void SetUTF8Coding(bool Value) { FUtf8Coding = Value; }
    bool UTF8Coding() const { return FUtf8Coding; }
    void SetAnsiCoding(bool Value) { FAnsiCoding = Value; }
    bool AnsiCoding() const { return FAnsiCoding; }
    // Texts written since the file was opened that were longer than their field.
    int CutCount() const { return FCutCount; }
    // The errno of the first write of the records, the header or the end
    // mark that did not reach the file since it was opened (it stays after
    // Close, where the last records go out); 0 while every one has.
    int WriteErrno() const { return FWriteErrno; }

    // The cursor over the records that are not deleted and pass the filter.
    int RecordCount();
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int Count);
    bool Eof();
    bool Bof();
    // The current record's bytes (RecordSize of them); false without one.
    bool GetRecord(char* Buffer);
    // 4 bytes: the record's number in the file.
    QByteArray Bookmark();
    void GotoBookmark(const QByteArray& Bookmark);

    // The field of the current record: bool, qlonglong, double, a TDateTime
    // double for dates, QString; Null for an empty field.
    QVariant Value(int Field);

    // Append starts a new record, Edit a change of the current one; SetValue
    // fills the pending record; Post writes it, Cancel drops it.
    void Append();
    void Edit();
    bool Editing() const { return FEditing; }
    void SetValue(int Field, const QVariant& Value);
    void Post();
    // While held, a record posted goes to the file and the header (the
    // count of records, the date of the change) follows once, when the hold
    // ends or the file closes: a writer of many records that nobody reads
    // meanwhile spares a seek, a read and a write of the header each. Not
    // held, each record is written through, header included, so that
    // another reader sees it at once.
    void SetHeaderHeld(bool Value);
    void Cancel();
    void Delete();
    // Removes every record.
    void Empty();

    // The filter: comparisons "Field op value" (= <> < > <= >=, texts in
    // quotes, a text ending in "*" matching by its beginning) joined by AND,
    // OR, NOT and parentheses. Raises Exception for a text it cannot read.
    void SetFilter(const QString& Text, bool CaseInsensitive);
    void SetFiltered(bool Value);
    bool Filtered() const { return FFiltered && FFilter != nullptr; }

    // Goes to the first record whose fields hold the values; Partial lets a
    // text match a field that begins with it.
    bool Locate(const QStringList& Fields, const QVariantList& Values, bool CaseInsensitive, bool Partial);
    int FieldIndex(const QString& Name) const;

    // The file lock.
    bool LockTable();
    void UnlockTable();
    // Whether the lock could be taken now (it is not held elsewhere).
    bool CanLock();

    struct TFilterNode;

private:
    void ensureView();
    void invalidateView() { FViewValid = false; }
    bool passes(const char* Rec);
    QVariant valueOf(const char* Rec, int Field) const;
    void writeValue(char* Rec, int Field, const QVariant& Value);
    QByteArray encodeText(const QString& Text, int Width, bool& Cut) const;
    QString decodeText(QByteArrayView Bytes) const;
    QString readMemo(const QByteArray& BlockText) const;
    int writeMemo(const QString& Text);
    const char* rawRecord(int RecNo);

    void* FHandle = nullptr;
    QString FPath;
    bool FReadOnly = false;
    bool FExclusive = false;
    int FLockFd = -1;
    bool FLocked = false;
    QVector<TDbfFieldInfo> FFields;
    TDbfCodePage FFileCodePage = TDbfCodePage::Win1250;
    bool FUtf8Coding = false;
    bool FAnsiCoding = false;
    int FCutCount = 0;
    int FWriteErrno = 0;

    std::vector<int> FView; // record numbers in the file
    bool FViewValid = false;
    int FPos = 0;
    bool FEof = true;
    bool FBof = true;

    bool FEditing = false;
    bool FHeaderHeld = false;
    bool FAppending = false;
    QByteArray FPending;

    std::shared_ptr<TFilterNode> FFilter;
    bool FFiltered = false;
    bool FFilterNoCase = true;
};
