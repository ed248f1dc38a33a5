#pragma once
// The IPTC-NAA datasets of a photo (caption, keywords, dates, credits),
// read from the Photoshop resource block of a JPEG's APP13 segment, edited
// by name, shown as lines and XML and laid out again as an APP13 payload.
// The repeatable datasets (supplemental categories, keywords) are held in
// one entry each, their values as a comma text.
#include "kernel/base/DateTime.h"
#include "kernel/documents/metadata/ExifTags.h"

#include <QImage>
#include <QStringList>

#include <memory>

class TimgData;

class TIPTCdata
{
public:
    explicit TIPTCdata(TimgData* Parent) : parent(Parent) {}
    virtual ~TIPTCdata() = default;

    int Count() const { return int(fITagArray.size()); }
    TTagEntry GetTag(int Index) const;
    void SetTag(int Index, const TTagEntry& Entry);
    void Reset() { fITagArray.clear(); }
    bool HasData() const { return !fITagArray.isEmpty(); }
    std::unique_ptr<TIPTCdata> Clone() const;

    // Reset, then the datasets of Block (the parent's IPTC segment without
    // an argument) into the list.
    void ParseIPTCArray(const QByteArray& Block);
    void ParseIPTCArray();
    // One line "caption = value" per dataset of Block; the list stays.
    QStringList ParseIPTCStrings(const QByteArray& Block) const;

    virtual int LookupTag(const QString& Name) const;
    int LookupTagByDesc(const QString& Desc) const;
    // The row of the dataset table, -1 for none.
    static int LookupTagDefn(const QString& Name);
    virtual QString GetTag(const QString& Name, const QString& Default = QString()) const;
    QStringList GetMultiPartTag(const QString& Name) const;
    // The entry's value (set only when Value is not empty), or a new entry
    // from the table; -1 for a name the table does not hold.
    virtual int AddTag(const QString& Name, const QString& Value = QString());
    // Value's items merged into the entry's comma text, none twice (without
    // regard to case).
    virtual int AppendToTag(const QString& Name, const QString& Value);
    virtual int AddOrAppend(const QString& Name, const QString& Value);
    int UpdateTag(const QString& Name, const QString& Desc);
    virtual void RemoveTag(const QString& Name);
    void SetTagByIdx(int Index, const QString& Value);

    // The APP13 payload of the list: the Photoshop resource with the record
    // version and every dataset, and the closing empty resource.
    QByteArray IPTCArrayToBuffer() const;
    QStringList IPTCArrayToXML() const;

    virtual bool ReadFile(const QString& FileName);
    QStringList ReadFileStrings(const QString& FileName);
    // Image with the parent's metadata and these datasets into FileName.
    bool WriteFile(const QString& FileName, const QImage& Image);
    bool WriteFile(const QString& FileName, const QString& SourceName);

    // DateCreated and TimeCreated (or the datasets of a prefix such as
    // "Release"), the time with the computer's zone, "-0000" for UTC.
    void SetDateTime(TDateTime Value) { SetDateTimeExt(QStringLiteral("Default"), Value); }
    void SetDateTimeExt(const QString& Prefix, TDateTime Value);
    TDateTime GetDateTime() const;

    TimgData* parent = nullptr;
    QList<TTagEntry> fITagArray;

private:
    // The parent's read of the file; this object when the read would free it.
    std::unique_ptr<TIPTCdata> ReadParent(const QString& FileName);
};

// The 49 rows of the dataset table.
const QList<TTagEntry>& IptcTagTable();
// Items of a comma text (quoted items allowed), and a list as one.
QStringList CommaTextItems(const QString& Text);
QString ToCommaText(const QStringList& Items);
