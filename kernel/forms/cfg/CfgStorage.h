#pragma once
// The configuration store: every setting of the system as one item
// "Section|Ident=Value" of a sorted name-value list, read and written through
// typed operations. Its text form has the layout of an initialisation file;
// binary data, streams and XML documents are single Base64 values.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/IStream.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/cfg/HeapSortList.h"

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QVariant>

#include <memory>

class QIODevice;

// The lines of a text file's bytes: UTF-8 or UTF-16 after their byte-order
// marks, windows-1250 otherwise; cut at CR, LF and CR LF.
QStringList TextFileLines(const QByteArray& Bytes);
// The lines of the file; false for an empty name or a missing file,
// EInOutError when the file exists but cannot be read.
bool LoadTextFileLines(const QString& FileName, QStringList& Lines);

class ICfgReadOnlyStorage
{
public:
    virtual ~ICfgReadOnlyStorage() = default;
    virtual int GetCount() const = 0;
    virtual QString GetItems(int Index) const = 0;
    virtual QString GetNames(int Index) const = 0;
    virtual bool KeyExists(const QString& Section, const QString& Ident) const = 0;
    virtual QVariant Read(const QString& Section, const QString& Ident, const QVariant& Default) const = 0;
    virtual QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const = 0;
    virtual IXmlDocumentPtr ReadXml(const QString& Section, const QString& Ident,
                                    const QString& DefaultDocumentElementName) const = 0;
    virtual int GetDataSize(const QString& Section, const QString& Ident) const = 0;
    virtual void ReadData(const QString& Section, const QString& Ident, void* pData, int Len) const = 0;
    virtual void ReadData(const QString& Section, const QString& Ident, QIODevice* Strm) const = 0;
    virtual void ReadStream(const QString& Section, const QString& Ident, const IStreamPtr& Stream) const = 0;

    virtual uint32_t ReadColor(const QString& Section, const QString& Ident, uint32_t Default) const = 0;
    virtual void ReadList(const QString& Section, const QString& Ident, QStringList& List) const = 0;
    virtual uint8_t ReadByte(const QString& Section, const QString& Ident, uint8_t Default) const = 0;
    virtual uint16_t ReadWord(const QString& Section, const QString& Ident, uint16_t Default) const = 0;
    virtual int32_t ReadInteger(const QString& Section, const QString& Ident, int32_t Default) const = 0;
    virtual uint32_t ReadLongWord(const QString& Section, const QString& Ident, uint32_t Default) const = 0;
    virtual uint32_t ReadCardinal(const QString& Section, const QString& Ident, uint32_t Default) const = 0;
    virtual int64_t ReadInt64(const QString& Section, const QString& Ident, int64_t Default) const = 0;
    virtual bool ReadBoolean(const QString& Section, const QString& Ident, bool Default) const = 0;
    virtual TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const = 0;
    virtual TDateTime ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const = 0;
    virtual TDateTime ReadTime(const QString& Section, const QString& Ident, TDateTime Default) const = 0;
    virtual double ReadFloat(const QString& Section, const QString& Ident, double Default) const = 0;
    virtual TByteSet ReadByteSet(const QString& Section, const QString& Ident, const TByteSet& Default) const = 0;
    virtual QPoint ReadPoint(const QString& Section, const QString& Ident, const QPoint& Default) const = 0;
    // Rectangles by their four sides: QRect's left(), top(), right(), bottom().
    virtual QRect ReadRect(const QString& Section, const QString& Ident, const QRect& Default) const = 0;
    virtual TByteDynArray ReadByteArray(const QString& Section, const QString& Ident,
                                        const TByteDynArray& Default) const = 0;
    virtual TWordDynArray ReadWordArray(const QString& Section, const QString& Ident,
                                        const TWordDynArray& Default) const = 0;
    virtual TIntegerDynArray ReadLongintArray(const QString& Section, const QString& Ident,
                                              const TIntegerDynArray& Default) const = 0;
    virtual TDoubleDynArray ReadDoubleArray(const QString& Section, const QString& Ident,
                                            const TDoubleDynArray& Default) const = 0;
    virtual TStringDynArray ReadstringArray(const QString& Section, const QString& Ident,
                                            const TStringDynArray& Default) const = 0;
};
using ICfgReadOnlyStoragePtr = std::shared_ptr<ICfgReadOnlyStorage>;

class ICfgStorage;
using ICfgStoragePtr = std::shared_ptr<ICfgStorage>;

class ICfgStorage : public virtual ICfgReadOnlyStorage
{
public:
    virtual TCustomIniFile* GetIniFileObject() = 0;
    virtual QString GetIniText() const = 0;
    virtual void SetIniText(const QString& Value) = 0;
    virtual bool LoadFromFile(const QString& FileName) = 0;
    virtual void LoadFromStream(const IStreamPtr& Stream) = 0;
    virtual bool SaveToFile(const QString& FileName) = 0;
    virtual IStreamPtr SaveToStream() = 0;
    virtual void Merge(const ICfgStoragePtr& Source) = 0;
    virtual void Intersection(const ICfgStoragePtr& Source) = 0;
    virtual void Write(const QString& Section, const QString& Ident, const QVariant& Value) = 0;
    virtual void WriteString(const QString& Section, const QString& Ident, const QString& Value) = 0;
    virtual void WriteData(const QString& Section, const QString& Ident, const void* Data, int Len) = 0;
    virtual void WriteData(const QString& Section, const QString& Ident, QIODevice* Strm) = 0;
    virtual void WriteXml(const QString& Section, const QString& Ident, const IXmlDocumentPtr& Xml) = 0;
    virtual void WriteStream(const QString& Section, const QString& Ident, const IStreamPtr& Stream) = 0;

    virtual void WriteColor(const QString& Section, const QString& Ident, uint32_t Value) = 0;
    virtual void WriteList(const QString& Section, const QString& Ident, const QStringList& List) = 0;
    virtual void WriteByte(const QString& Section, const QString& Ident, uint8_t Value) = 0;
    virtual void WriteWord(const QString& Section, const QString& Ident, uint16_t Value) = 0;
    virtual void WriteInteger(const QString& Section, const QString& Ident, int32_t Value) = 0;
    virtual void WriteLongWord(const QString& Section, const QString& Ident, uint32_t Value) = 0;
    virtual void WriteCardinal(const QString& Section, const QString& Ident, uint32_t Value) = 0;
    virtual void WriteInt64(const QString& Section, const QString& Ident, int64_t Value) = 0;
    virtual void WriteBoolean(const QString& Section, const QString& Ident, bool Value) = 0;
    virtual void WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value) = 0;
    virtual void WriteDate(const QString& Section, const QString& Ident, TDateTime Value) = 0;
    virtual void WriteTime(const QString& Section, const QString& Ident, TDateTime Value) = 0;
    virtual void WriteFloat(const QString& Section, const QString& Ident, double Value) = 0;
    virtual void WriteByteSet(const QString& Section, const QString& Ident, const TByteSet& Value) = 0;
    virtual void WritePoint(const QString& Section, const QString& Ident, const QPoint& Value) = 0;
    virtual void WriteRect(const QString& Section, const QString& Ident, const QRect& Value) = 0;
    virtual void WriteByteArray(const QString& Section, const QString& Ident, const TByteDynArray& Value) = 0;
    virtual void WriteWordArray(const QString& Section, const QString& Ident, const TWordDynArray& Value) = 0;
    virtual void WriteLongintArray(const QString& Section, const QString& Ident, const TIntegerDynArray& Value) = 0;
    virtual void WriteDoubleArray(const QString& Section, const QString& Ident, const TDoubleDynArray& Value) = 0;
    virtual void WritestringArray(const QString& Section, const QString& Ident, const TStringDynArray& Value) = 0;

    virtual void Clear() = 0;
    virtual void GetStrings(QStringList& List) const = 0;
    virtual void SetStrings(const QStringList& List) = 0;
    virtual void BeginWrite() = 0;
    virtual void EndWrite(bool IsSorted) = 0;
    virtual void GetSection(const QString& SectionName, QStringList& List) const = 0;
    virtual QStringList GetSubSections(const QString& SectionName, const QString& Prefix, bool Recurse) const = 0;
    virtual bool ExistsSection(const QString& SectionName) const = 0;
    virtual void MoveSection(const QString& FromSection, const QString& ToSection) = 0;
    virtual void ClipToSections(const QString& SectionPrefix) = 0;
};

class TCfgStorage;

// Presents a store as an initialisation file (no file behind it).
class TcfgIniFileWrapper : public TCustomIniFile
{
public:
    explicit TcfgIniFileWrapper(TCfgStorage* Owner) : FCfgStorage(Owner) {}

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
    int ReadInteger(const QString& Section, const QString& Ident, int Default) override;
    void WriteInteger(const QString& Section, const QString& Ident, int Value) override;
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) override;
    void WriteBool(const QString& Section, const QString& Ident, bool Value) override;
    int ReadBinaryStream(const QString& Section, const QString& Name, QIODevice& Value) override;
    TDateTime ReadDate(const QString& Section, const QString& Name, TDateTime Default) override;
    TDateTime ReadDateTime(const QString& Section, const QString& Name, TDateTime Default) override;
    double ReadFloat(const QString& Section, const QString& Name, double Default) override;
    TDateTime ReadTime(const QString& Section, const QString& Name, TDateTime Default) override;
    void WriteBinaryStream(const QString& Section, const QString& Name, QIODevice& Value) override;
    void WriteDate(const QString& Section, const QString& Name, TDateTime Value) override;
    void WriteDateTime(const QString& Section, const QString& Name, TDateTime Value) override;
    void WriteFloat(const QString& Section, const QString& Name, double Value) override;
    void WriteTime(const QString& Section, const QString& Name, TDateTime Value) override;
    void ReadSection(const QString& Section, QStringList& Strings) override;
    void ReadSections(QStringList& Strings) override;
    void ReadSectionValues(const QString& Section, QStringList& Strings) override;
    void EraseSection(const QString& Section) override;
    void DeleteKey(const QString& Section, const QString& Ident) override;
    void UpdateFile() override;
    bool ValueExists(const QString& Section, const QString& Ident) override;

private:
    void notSupported(const char* Operation);
    TCfgStorage* FCfgStorage;
};

class TCfgStorage : public THeapSortList, public virtual ICfgStorage
{
public:
    TCfgStorage();
    ~TCfgStorage() override;
    static std::shared_ptr<TCfgStorage> Create() { return std::make_shared<TCfgStorage>(); }
    // Whether the bytes are a stream form that LoadFromStream reads whole:
    // clean text of lines that are blank, comments, sections or key=value
    // lines inside a section. Loading other bytes silently drops lines.
    static bool IsStoredForm(const QByteArray& Bytes);

    // The list's own operations serve both interfaces.
    int GetCount() const override { return THeapSortList::GetCount(); }
    QString GetItems(int Index) const override { return THeapSortList::GetItems(Index); }
    QString GetNames(int Index) const override { return THeapSortList::GetNames(Index); }
    void Clear() override { THeapSortList::Clear(); }
    void BeginWrite() override { THeapSortList::BeginWrite(); }
    void EndWrite(bool IsSorted) override { THeapSortList::EndWrite(IsSorted); }

    bool KeyExists(const QString& Section, const QString& Ident) const override;
    // Takes the key out of the section (every copy of it); nothing when it is not there.
    void RemoveKey(const QString& Section, const QString& Ident);
    QVariant Read(const QString& Section, const QString& Ident, const QVariant& Default) const override;
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const override;
    IXmlDocumentPtr ReadXml(const QString& Section, const QString& Ident,
                            const QString& DefaultDocumentElementName) const override;
    // The number of bytes that ReadData delivers.
    int GetDataSize(const QString& Section, const QString& Ident) const override;
    void ReadData(const QString& Section, const QString& Ident, void* pData, int Len) const override;
    void ReadData(const QString& Section, const QString& Ident, QIODevice* Strm) const override;
    void ReadStream(const QString& Section, const QString& Ident, const IStreamPtr& Stream) const override;

    uint32_t ReadColor(const QString& Section, const QString& Ident, uint32_t Default) const override;
    void ReadList(const QString& Section, const QString& Ident, QStringList& List) const override;
    uint8_t ReadByte(const QString& Section, const QString& Ident, uint8_t Default) const override;
    uint16_t ReadWord(const QString& Section, const QString& Ident, uint16_t Default) const override;
    int32_t ReadInteger(const QString& Section, const QString& Ident, int32_t Default) const override;
    uint32_t ReadLongWord(const QString& Section, const QString& Ident, uint32_t Default) const override;
    uint32_t ReadCardinal(const QString& Section, const QString& Ident, uint32_t Default) const override;
    int64_t ReadInt64(const QString& Section, const QString& Ident, int64_t Default) const override;
    bool ReadBoolean(const QString& Section, const QString& Ident, bool Default) const override;
    TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const override;
    TDateTime ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const override;
    TDateTime ReadTime(const QString& Section, const QString& Ident, TDateTime Default) const override;
    double ReadFloat(const QString& Section, const QString& Ident, double Default) const override;
    TByteSet ReadByteSet(const QString& Section, const QString& Ident, const TByteSet& Default) const override;
    QPoint ReadPoint(const QString& Section, const QString& Ident, const QPoint& Default) const override;
    QRect ReadRect(const QString& Section, const QString& Ident, const QRect& Default) const override;
    TByteDynArray ReadByteArray(const QString& Section, const QString& Ident,
                                const TByteDynArray& Default) const override;
    TWordDynArray ReadWordArray(const QString& Section, const QString& Ident,
                                const TWordDynArray& Default) const override;
    TIntegerDynArray ReadLongintArray(const QString& Section, const QString& Ident,
                                      const TIntegerDynArray& Default) const override;
    TDoubleDynArray ReadDoubleArray(const QString& Section, const QString& Ident,
                                    const TDoubleDynArray& Default) const override;
    TStringDynArray ReadstringArray(const QString& Section, const QString& Ident,
                                    const TStringDynArray& Default) const override;

    TCustomIniFile* GetIniFileObject() override { return FInternalIniFile.get(); }
    TCustomIniFile* IniFileObject() { return FInternalIniFile.get(); }
    QString GetIniText() const override;
    void SetIniText(const QString& Value) override;
    bool LoadFromFile(const QString& FileName) override;
    void LoadFromStream(const IStreamPtr& Stream) override;
    bool SaveToFile(const QString& FileName) override;
    IStreamPtr SaveToStream() override;
    void Merge(const ICfgStoragePtr& Source) override;
    void Intersection(const ICfgStoragePtr& Source) override;
    void Write(const QString& Section, const QString& Ident, const QVariant& Value) override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value, const TVarRecs& Args);
    void WriteData(const QString& Section, const QString& Ident, const void* Data, int Len) override;
    void WriteData(const QString& Section, const QString& Ident, QIODevice* Strm) override;
    void WriteXml(const QString& Section, const QString& Ident, const IXmlDocumentPtr& Xml) override;
    void WriteStream(const QString& Section, const QString& Ident, const IStreamPtr& Stream) override;

    void WriteColor(const QString& Section, const QString& Ident, uint32_t Value) override;
    void WriteList(const QString& Section, const QString& Ident, const QStringList& List) override;
    void WriteByte(const QString& Section, const QString& Ident, uint8_t Value) override;
    void WriteWord(const QString& Section, const QString& Ident, uint16_t Value) override;
    void WriteInteger(const QString& Section, const QString& Ident, int32_t Value) override;
    void WriteLongWord(const QString& Section, const QString& Ident, uint32_t Value) override;
    void WriteCardinal(const QString& Section, const QString& Ident, uint32_t Value) override;
    void WriteInt64(const QString& Section, const QString& Ident, int64_t Value) override;
    void WriteBoolean(const QString& Section, const QString& Ident, bool Value) override;
    void WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value) override;
    void WriteDate(const QString& Section, const QString& Ident, TDateTime Value) override;
    void WriteTime(const QString& Section, const QString& Ident, TDateTime Value) override;
    void WriteFloat(const QString& Section, const QString& Ident, double Value) override;
    void WriteByteSet(const QString& Section, const QString& Ident, const TByteSet& Value) override;
    void WritePoint(const QString& Section, const QString& Ident, const QPoint& Value) override;
    void WriteRect(const QString& Section, const QString& Ident, const QRect& Value) override;
    void WriteByteArray(const QString& Section, const QString& Ident, const TByteDynArray& Value) override;
    void WriteWordArray(const QString& Section, const QString& Ident, const TWordDynArray& Value) override;
    void WriteLongintArray(const QString& Section, const QString& Ident, const TIntegerDynArray& Value) override;
    void WriteDoubleArray(const QString& Section, const QString& Ident, const TDoubleDynArray& Value) override;
    void WritestringArray(const QString& Section, const QString& Ident, const TStringDynArray& Value) override;

    void GetStrings(QStringList& List) const override;
    void SetStrings(const QStringList& List) override;
    void GetSection(const QString& SectionName, QStringList& List) const override;
    QStringList GetSubSections(const QString& SectionName, const QString& Prefix, bool Recurse) const override;
    bool ExistsSection(const QString& SectionName) const override;
    void MoveSection(const QString& FromSection, const QString& ToSection) override;
    void ClipToSections(const QString& SectionPrefix) override;

protected:
    QString ClassName() const override { return QStringLiteral("TCfgStorage"); }

private:
    // The stored value, or nothing when the key is absent.
    bool findValue(const QString& Section, const QString& Ident, QString& Value) const;
    template <typename T>
    QList<T> readArray(uint8_t Kind, const QString& Section, const QString& Ident, const QList<T>& Default) const;
    // The whole store as the bytes of a file: windows-1250, or UTF-8 with a
    // byte-order mark when some character has no windows-1250 byte.
    QByteArray textBytes();
    void setTextBytes(const QByteArray& Bytes);

    std::unique_ptr<TcfgIniFileWrapper> FInternalIniFile;
};
