/*
 * Keeps a configuration store as one list of text items, "Section|Ident=Value", and turns each
 * typed value into that text and back. Typed reads end in findValue, typed writes in WriteString,
 * which finds an item by its name; a lookup needs the list in order, so a batch appends without
 * one and the order is restored afterwards. Loading decodes bytes into lines and lines into items,
 * and saving goes the opposite way after dropping duplicates. Merge and Intersection walk two
 * stores in step and need both sorted. The wrapper at the end offers the same store through an
 * ini-file interface.
 */
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Variants.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstring>

namespace {

// Stands for a line break inside a stored value. The text form gives each item one line, so a real
// break would cut the value in two on loading.
const QString cRecordSeparators = QString(2, QChar(0x1E));
// The first bar of an item ends its section, so a section name must not contain one.
const QChar cSectionBar = QLatin1Char('|');

// The name under which an item is looked up: section "Map\Grid" and key "Width" give
// "Map\Grid|Width".
QString key(const QString& Section, const QString& Ident)
{
    return Section + cSectionBar + Ident;
}

// CR LF must be replaced first, or it would count as two breaks. All three kinds of break end as
// the same separator pair, so ReadString gives back CR LF whichever kind was written.
QString encodeLineBreaks(QString Value)
{
    Value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Value.replace(QLatin1Char('\n'), cRecordSeparators);
    return Value;
}

// Decimal with an optional sign, or hexadecimal after "$" or "0x"; hexadecimal
// texts of up to 32 bits wrap into the negative half as the run time's do.
bool parseInteger(const QString& Text, int32_t& Value)
{
    QString t = Text;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    // Both hexadecimal prefixes become "$", so one branch handles them.
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        t = QLatin1Char('$') + t.mid(2);
    bool ok = false;
    qint64 v;
    if (t.startsWith(QLatin1Char('$'))) {
        const QString digits = t.mid(1);
        // Eight digits fill 32 bits; a longer text is refused rather than cut.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        // The unsigned value is reread as signed: "$FFFFFFFF" becomes -1 and "$7FFFFFFF" stays
        // 2147483647.
        v = static_cast<int32_t>(digits.toUInt(&ok, 16));
    } else {
        // One sign is already gone, and toLongLong would accept another; asking for a digit here
        // refuses texts such as "--5".
        if (t.isEmpty() || !t.at(0).isDigit())
            return false;
        v = t.toLongLong(&ok, 10);
        // The magnitude is checked without its sign, and the negative side reaches one further:
        // 2147483648 passes only after a minus.
        if (ok && (v > INT32_MAX + qint64(negative ? 1 : 0)))
            ok = false;
    }
    if (!ok)
        return false;
    // The negation runs in 64 bits, so "-2147483648" gets through without overflow. Value is set
    // only on success.
    Value = static_cast<int32_t>(negative ? -v : v);
    return true;
}

// Lines cut at CR, LF and CR LF.
QStringList splitLines(const QString& Text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << Text.mid(start, i - start);
            // The LF of a CR LF belongs to the same break; without the skip each such line would
            // be followed by an empty one.
            if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A last line without a break still counts, while a break at the very end adds no empty line:
    // "a" followed by CR LF gives one line.
    if (start < Text.size())
        lines << Text.mid(start);
    return lines;
}

// An item without a bar counts as a section name in full.
QString sectionOf(const QString& Item)
{
    const qsizetype bar = Item.indexOf(cSectionBar);
    return bar < 0 ? Item : Item.left(bar);
}

// Matches the section itself and everything below it. The bar or backslash after the name keeps
// "Map" from matching "MapGrid|Width". Case matters here.
bool startsWithSection(const QString& Item, const QString& Section)
{
    return Item.startsWith(Section + cSectionBar) || Item.startsWith(Section + QLatin1Char('\\'));
}

} // namespace

// ---------------------------------------------------------------------------
// TCfgStorage

TCfgStorage::TCfgStorage() : FInternalIniFile(std::make_unique<TcfgIniFileWrapper>(this)) {}

TCfgStorage::~TCfgStorage() = default;

// Gives the raw stored text, with line breaks still encoded, and leaves Value untouched when the
// key is missing. Callers use it where a missing key must differ from an empty value.
bool TCfgStorage::findValue(const QString& Section, const QString& Ident, QString& Value) const
{
    const int i = IndexOfName(key(Section, Ident));
    if (i < 0)
        return false;
    Value = GetValueOfIndex(i);
    return true;
}

bool TCfgStorage::KeyExists(const QString& Section, const QString& Ident) const
{
    return IndexOfName(key(Section, Ident)) >= 0;
}

// Removes every item of that name, not just the first, because writes within a batch can append
// the same key repeatedly.
void TCfgStorage::RemoveKey(const QString& Section, const QString& Ident)
{
    const QString name = key(Section, Ident);
    if (!FSorted) {
        // Inside a batch the items are not in order yet: no lookup, a walk.
        for (int i = FCount - 1; i >= 0; --i)
            if (CompareNames(GetNames(i), name) == 0)
                Delete(i);
        return;
    }
    // Each deletion moves the items behind it, so the index is looked up afresh until no copy is
    // left.
    for (int i = IndexOfName(name); i >= 0; i = IndexOfName(name))
        Delete(i);
}

QString TCfgStorage::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    QString value;
    if (!findValue(Section, Ident, value))
        value = Default;
    // The replacement also runs over Default, so a default holding the separator pair comes back
    // with CR LF as well.
    return value.replace(cRecordSeparators, QStringLiteral("\r\n"));
}

// Outside a batch a key is replaced where it stands or added. Inside a batch it is appended
// unseen, which avoids a lookup in an unsorted list but can leave several items of one name until
// duplicates are removed.
void TCfgStorage::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    const QString name = key(Section, Ident);
    const QString item = name + QLatin1Char('=') + encodeLineBreaks(Value);
    if (FBlockWrite) {
        Add(item);
        return;
    }
    const int i = IndexOfName(name);
    // The new item has the name by which the old one was found, so it can take the same place
    // without a new sort.
    if (i >= 0)
        FHeap[i] = item;
    else
        Add(item);
}

void TCfgStorage::WriteString(const QString& Section, const QString& Ident, const QString& Value,
                              const TVarRecs& Args)
{
    WriteString(Section, Ident, Format(Value, Args));
}

// A null default raises even when the key exists, since it is checked before the lookup. The
// result holds a string whatever type Default had; the caller converts it.
QVariant TCfgStorage::Read(const QString& Section, const QString& Ident, const QVariant& Default) const
{
    if (Default.isNull())
        throw EVariantTypeCastError(QStringLiteral("Could not convert variant of type (Null) into type (String)"));
    return ReadString(Section, Ident, VarToStr(Default));
}

void TCfgStorage::Write(const QString& Section, const QString& Ident, const QVariant& Value)
{
    WriteString(Section, Ident, VarToStr(Value));
}

// "err" is a text parseInteger refuses, so a missing key and a malformed value such as "12a" reach
// Default by the same way.
int32_t TCfgStorage::ReadInteger(const QString& Section, const QString& Ident, int32_t Default) const
{
    int32_t v;
    return parseInteger(ReadString(Section, Ident, QStringLiteral("err")), v) ? v : Default;
}

void TCfgStorage::WriteInteger(const QString& Section, const QString& Ident, int32_t Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

// Only the low eight bits are kept: a stored 300 reads as 44 and -1 as 255.
uint8_t TCfgStorage::ReadByte(const QString& Section, const QString& Ident, uint8_t Default) const
{
    return static_cast<uint8_t>(ReadInteger(Section, Ident, Default));
}

void TCfgStorage::WriteByte(const QString& Section, const QString& Ident, uint8_t Value)
{
    WriteInteger(Section, Ident, Value);
}

// Only the low sixteen bits are kept: a stored 65537 reads as 1 and -1 as 65535.
uint16_t TCfgStorage::ReadWord(const QString& Section, const QString& Ident, uint16_t Default) const
{
    return static_cast<uint16_t>(ReadInteger(Section, Ident, Default));
}

void TCfgStorage::WriteWord(const QString& Section, const QString& Ident, uint16_t Value)
{
    WriteInteger(Section, Ident, Value);
}

// Decimal is tried first in 64 bits, because values from 2147483648 up do not fit parseInteger.
// Unlike ReadInteger, only a missing or empty value gives Default; a text that is no number raises
// EConvertError.
uint32_t TCfgStorage::ReadLongWord(const QString& Section, const QString& Ident, uint32_t Default) const
{
    const QString text = ReadString(Section, Ident, QString());
    if (text.isEmpty())
        return Default;
    bool ok = false;
    qint64 v = text.toLongLong(&ok, 10);
    if (!ok) {
        int32_t hex;
        if (!text.startsWith(QLatin1Char('$')) || !parseInteger(text, hex))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        // parseInteger returns a signed number, but the final cast restores its bits: "$FF000000"
        // goes through -16777216 and ends as 4278190080.
        v = hex;
    }
    return static_cast<uint32_t>(v);
}

uint32_t TCfgStorage::ReadCardinal(const QString& Section, const QString& Ident, uint32_t Default) const
{
    return ReadLongWord(Section, Ident, Default);
}

void TCfgStorage::WriteLongWord(const QString& Section, const QString& Ident, uint32_t Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TCfgStorage::WriteCardinal(const QString& Section, const QString& Ident, uint32_t Value)
{
    WriteLongWord(Section, Ident, Value);
}

// Takes decimal only; a "$" or "0x" text gives Default, as does an empty or malformed one.
int64_t TCfgStorage::ReadInt64(const QString& Section, const QString& Ident, int64_t Default) const
{
    const QString text = ReadString(Section, Ident, QString());
    if (text.isEmpty())
        return Default;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    return ok ? v : Default;
}

void TCfgStorage::WriteInt64(const QString& Section, const QString& Ident, int64_t Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

// Only the exact spellings that WriteBoolean stores count. "true", "1" and an empty text all give
// Default.
bool TCfgStorage::ReadBoolean(const QString& Section, const QString& Ident, bool Default) const
{
    const QString text = ReadString(Section, Ident, QString());
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    return Default;
}

void TCfgStorage::WriteBoolean(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

// Default passes through the same text form that WriteFloat stores, so a missing key gives the
// number that writing Default and reading it back would give.
double TCfgStorage::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
    return StrToFloatDefDot(ReadString(Section, Ident, FloatToStrDot(3, Default)), 0);
}

void TCfgStorage::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, FloatToStrDot(3, Value));
}

// Default makes the trip through ISO text too, so it comes back only as exactly as that text can
// hold it.
TDateTime TCfgStorage::ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const
{
    return IsoToDateTime(ReadString(Section, Ident, DateTimeToIso(Default)));
}

void TCfgStorage::WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateTimeToIso(Value));
}

TDateTime TCfgStorage::ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const
{
    return IsoToDate(ReadString(Section, Ident, DateToIso(Default)));
}

void TCfgStorage::WriteDate(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateToIso(Value));
}

// The stored text is looked up directly, so Default is returned as it is, without a trip through
// text; a text that is no time gives Default too.
TDateTime TCfgStorage::ReadTime(const QString& Section, const QString& Ident, TDateTime Default) const
{
    QString text;
    if (!findValue(Section, Ident, text))
        return Default;
    TDateTime v;
    return TryStrToTime(text, v) ? v : Default;
}

void TCfgStorage::WriteTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, TimeToStr(Value));
}

// Reads through the signed parser and then takes the bits as unsigned, so "$FF0000FF" keeps its
// top byte. A decimal text above 2147483647 is out of the parser's range and gives Default.
uint32_t TCfgStorage::ReadColor(const QString& Section, const QString& Ident, uint32_t Default) const
{
    int32_t v;
    return parseInteger(ReadString(Section, Ident, QStringLiteral("err")), v) ? static_cast<uint32_t>(v) : Default;
}

// Always eight digits, the most parseInteger accepts after "$": 255 is stored as "$000000FF".
void TCfgStorage::WriteColor(const QString& Section, const QString& Ident, uint32_t Value)
{
    WriteString(Section, Ident,
                QLatin1Char('$') + QString::number(Value, 16).toUpper().rightJustified(8, QLatin1Char('0')));
}

TByteSet TCfgStorage::ReadByteSet(const QString& Section, const QString& Ident, const TByteSet& Default) const
{
    // A marker as default tells a missing key from a stored empty text, which is what WriteByteSet
    // leaves for an empty set.
    const QString text = ReadString(Section, Ident, QStringLiteral("error"));
    if (text == QLatin1String("error"))
        return Default;
    TByteSet result;
    const QString sep = QStringLiteral(";");
    const int count = TokenCount(text, sep);
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const int v = GetToken(text, i, sep).toInt(&ok);
        // One token that is no number discards the whole set, so that no half-read set is
        // returned.
        if (!ok)
            return Default;
        // Folds any integer into 0 to 255. The second step is needed because % keeps the sign: 260
        // gives 4, and -1 gives -1, then 255.
        result.Include(static_cast<uint8_t>(((v % 256) + 256) % 256));
    }
    return result;
}

// Members are written in rising order, each followed by a semicolon: the set of 1 and 5 becomes
// "1;5;".
void TCfgStorage::WriteByteSet(const QString& Section, const QString& Ident, const TByteSet& Value)
{
    QString text;
    for (int i = 0; i < 256; ++i)
        if (Value.Contains(static_cast<uint8_t>(i)))
            text += QString::number(i) + QLatin1Char(';');
    WriteString(Section, Ident, text);
}

// A point is two keys, Ident\X and Ident\Y, and each falls back to its own coordinate of Default.
// No item is named Ident alone, so KeyExists and RemoveKey need the full names.
QPoint TCfgStorage::ReadPoint(const QString& Section, const QString& Ident, const QPoint& Default) const
{
    return QPoint(ReadInteger(Section, Ident + QStringLiteral("\\X"), Default.x()),
                  ReadInteger(Section, Ident + QStringLiteral("\\Y"), Default.y()));
}

void TCfgStorage::WritePoint(const QString& Section, const QString& Ident, const QPoint& Value)
{
    WriteInteger(Section, Ident + QStringLiteral("\\X"), Value.x());
    WriteInteger(Section, Ident + QStringLiteral("\\Y"), Value.y());
}

QRect TCfgStorage::ReadRect(const QString& Section, const QString& Ident, const QRect& Default) const
{
    QRect r;
    r.setCoords(ReadInteger(Section, Ident + QStringLiteral("\\L"), Default.left()),
                ReadInteger(Section, Ident + QStringLiteral("\\T"), Default.top()),
                ReadInteger(Section, Ident + QStringLiteral("\\R"), Default.right()),
                ReadInteger(Section, Ident + QStringLiteral("\\B"), Default.bottom()));
    return r;
}

// Stores the edges as QRect gives them, where right and bottom are the last points inside: a
// rectangle at 10,20 of width 100 and height 50 stores R 109 and B 69. ReadRect passes them to
// setCoords, which counts the same way.
void TCfgStorage::WriteRect(const QString& Section, const QString& Ident, const QRect& Value)
{
    WriteInteger(Section, Ident + QStringLiteral("\\L"), Value.left());
    WriteInteger(Section, Ident + QStringLiteral("\\T"), Value.top());
    WriteInteger(Section, Ident + QStringLiteral("\\R"), Value.right());
    WriteInteger(Section, Ident + QStringLiteral("\\B"), Value.bottom());
}

// Default is turned into text and parsed like a stored value, so there is one path for both. Kind
// must suit the element type T, as the calls below ensure. When parsing raises, the partly filled
// result is dropped and Default returned.
template <typename T>
QList<T> TCfgStorage::readArray(uint8_t Kind, const QString& Section, const QString& Ident,
                                const QList<T>& Default) const
{
    const QString sep = QStringLiteral(";");
    const QString text = ReadString(Section, Ident, DynArrayToStr(Kind, Default, sep));
    QList<T> result;
    try {
        StrToDynArray(Kind, text, result, sep);
    } catch (const Exception&) {
        return Default;
    }
    return result;
}

TByteDynArray TCfgStorage::ReadByteArray(const QString& Section, const QString& Ident,
                                         const TByteDynArray& Default) const
{
    return readArray(dakByte, Section, Ident, Default);
}

TWordDynArray TCfgStorage::ReadWordArray(const QString& Section, const QString& Ident,
                                         const TWordDynArray& Default) const
{
    return readArray(dakWord, Section, Ident, Default);
}

TIntegerDynArray TCfgStorage::ReadLongintArray(const QString& Section, const QString& Ident,
                                               const TIntegerDynArray& Default) const
{
    return readArray(dakInteger, Section, Ident, Default);
}

TDoubleDynArray TCfgStorage::ReadDoubleArray(const QString& Section, const QString& Ident,
                                             const TDoubleDynArray& Default) const
{
    return readArray(dakDouble, Section, Ident, Default);
}

TStringDynArray TCfgStorage::ReadstringArray(const QString& Section, const QString& Ident,
                                             const TStringDynArray& Default) const
{
    return readArray(dakString, Section, Ident, Default);
}

// The separator must stay the semicolon that readArray splits at; this holds for the five array
// writers alike.
void TCfgStorage::WriteByteArray(const QString& Section, const QString& Ident, const TByteDynArray& Value)
{
    WriteString(Section, Ident, DynArrayToStr(dakByte, Value, QStringLiteral(";")));
}

void TCfgStorage::WriteWordArray(const QString& Section, const QString& Ident, const TWordDynArray& Value)
{
    WriteString(Section, Ident, DynArrayToStr(dakWord, Value, QStringLiteral(";")));
}

void TCfgStorage::WriteLongintArray(const QString& Section, const QString& Ident, const TIntegerDynArray& Value)
{
    WriteString(Section, Ident, DynArrayToStr(dakInteger, Value, QStringLiteral(";")));
}

void TCfgStorage::WriteDoubleArray(const QString& Section, const QString& Ident, const TDoubleDynArray& Value)
{
    WriteString(Section, Ident, DynArrayToStr(dakDouble, Value, QStringLiteral(";")));
}

void TCfgStorage::WritestringArray(const QString& Section, const QString& Ident, const TStringDynArray& Value)
{
    WriteString(Section, Ident, DynArrayToStr(dakString, Value, QStringLiteral(";")));
}

void TCfgStorage::ReadList(const QString& Section, const QString& Ident, QStringList& List) const
{
    QString text;
    // The list is replaced, not extended, and a missing key empties it, as there is no default.
    // findValue only tests for the key; ReadString fetches the text with its line breaks restored.
    List = findValue(Section, Ident, text) ? CommaTextToList(ReadString(Section, Ident, QString())) : QStringList();
}

void TCfgStorage::WriteList(const QString& Section, const QString& Ident, const QStringList& List)
{
    WriteString(Section, Ident, ListToCommaText(List));
}

// ---- binary values and documents ----

int TCfgStorage::GetDataSize(const QString& Section, const QString& Ident) const
{
    QString text;
    if (!findValue(Section, Ident, text))
        return 0;
    // The size is that of the decoded bytes, not of the stored text, so the whole value is decoded
    // to learn it. A caller can size its buffer for ReadData by it.
    return static_cast<int>(DecodeTextToBytes(text).size());
}

void TCfgStorage::ReadData(const QString& Section, const QString& Ident, void* pData, int Len) const
{
    QString text;
    if (!pData || Len <= 0 || !findValue(Section, Ident, text))
        return;
    const QByteArray bytes = DecodeTextToBytes(text);
    // Copies no more than the buffer holds. Shorter data leaves the rest of the buffer as it was,
    // and a missing key leaves all of it, so the caller should fill it with its defaults first.
    std::memcpy(pData, bytes.constData(), static_cast<size_t>(qMin<qsizetype>(Len, bytes.size())));
}

void TCfgStorage::ReadData(const QString& Section, const QString& Ident, QIODevice* Strm) const
{
    if (Strm)
        DecodeTextToStream(ReadString(Section, Ident, QString()), *Strm);
}

void TCfgStorage::ReadStream(const QString& Section, const QString& Ident, const IStreamPtr& Stream) const
{
    if (!Stream)
        return;
    const QByteArray bytes = DecodeTextToBytes(ReadString(Section, Ident, QString()));
    // The data goes in from the start of the stream; when there is none, the stream is only
    // rewound.
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    if (!bytes.isEmpty())
        Stream->Write(bytes.constData(), bytes.size());
}

// Null or empty data writes nothing, so a value stored earlier under the key remains. To clear it,
// use RemoveKey.
void TCfgStorage::WriteData(const QString& Section, const QString& Ident, const void* Data, int Len)
{
    if (Data && Len > 0)
        WriteString(Section, Ident, EncodeBinToText(Data, Len));
}

void TCfgStorage::WriteData(const QString& Section, const QString& Ident, QIODevice* Strm)
{
    if (!Strm || Strm->size() <= 0)
        return;
    // The whole device is stored, whatever its position was, so it must be open for reading and
    // able to seek.
    Strm->seek(0);
    const QByteArray bytes = Strm->readAll();
    WriteData(Section, Ident, bytes.constData(), static_cast<int>(bytes.size()));
}

void TCfgStorage::WriteStream(const QString& Section, const QString& Ident, const IStreamPtr& Stream)
{
    if (!Stream)
        return;
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    QByteArray bytes;
    char buffer[65536];
    int64_t got;
    // WriteData takes its length as an int, so collecting stops at INT32_MAX bytes and the last
    // block is cut to fit. The size is tested before the read, so nothing is read once the limit
    // is reached.
    while (bytes.size() < INT32_MAX && (got = Stream->Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(qMin<int64_t>(got, INT32_MAX - bytes.size())));
    WriteData(Section, Ident, bytes.constData(), static_cast<int>(bytes.size()));
}

// Never returns null: a missing or empty value gives a new document made with the default element
// name, and an Exception while decoding or loading is logged instead of reaching the caller.
IXmlDocumentPtr TCfgStorage::ReadXml(const QString& Section, const QString& Ident,
                                     const QString& DefaultDocumentElementName) const
{
    auto doc = std::make_shared<TXmlDocument>(DefaultDocumentElementName);
    try {
        const QByteArray bytes = DecodeTextToBytes(ReadString(Section, Ident, QString()));
        if (!bytes.isEmpty())
            doc->LoadFromBytes(bytes);
    } catch (const Exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TCfgStorage.ReadXml: ") + e.Message());
    }
    return doc;
}

void TCfgStorage::WriteXml(const QString& Section, const QString& Ident, const IXmlDocumentPtr& Xml)
{
    try {
        // No document, or one without a root element, stores an empty text and so overwrites the
        // old value, where WriteData would keep it.
        WriteString(Section, Ident, Xml && Xml->DocumentElement() ? Xml->BinText() : QString());
    } catch (const Exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TCfgStorage.WriteXml: ") + e.Message());
    }
}

// ---- text form ----

void TCfgStorage::GetStrings(QStringList& List) const
{
    // The lines are appended to what List already holds, set off by an empty line.
    if (!List.isEmpty())
        List << QString();
    QString previous;
    for (int i = 0; i < FCount; ++i) {
        const QString& item = FHeap.at(i);
        const QString section = sectionOf(item);
        // A heading is written whenever the section changes from one item to the next, so the
        // items of a section must lie together. Items "A|x=1", "A|y=2" and "B|z=3" give [A], x=1,
        // y=2, an empty line, [B], z=3.
        if (!SameText(section, previous)) {
            if (!previous.isEmpty())
                List << QString();
            List << QLatin1Char('[') + section + QLatin1Char(']');
            previous = section;
        }
        const qsizetype bar = item.indexOf(cSectionBar);
        List << (bar < 0 ? QString() : item.mid(bar + 1));
    }
}

// Replaces the whole content. Comment lines, empty lines and lines before the first heading are
// not kept, so a later save does not write them back.
void TCfgStorage::SetStrings(const QStringList& List)
{
    Clear();
    QString section;
    BeginWrite();
    // Ends the batch on every way out, also when a line raises; otherwise the store would stay in
    // batch mode, where WriteString only appends.
    struct TEndWrite
    {
        TCfgStorage* Store;
        ~TEndWrite() { Store->EndWrite(false); }
    } endWrite{this};
    for (const QString& raw : List) {
        QString line = Trim(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        if (section.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first equals sign divides, so a value may contain more of them. "Width = 5"
        // becomes "Width=5"; a line without the sign, or starting with it, is added as it stands.
        if (eq >= 1)
            line = Trim(line.left(eq)) + QLatin1Char('=') + Trim(line.mid(eq + 1));
        Add(section + cSectionBar + line);
    }
}

QString TCfgStorage::GetIniText() const
{
    QStringList lines;
    GetStrings(lines);
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TCfgStorage::SetIniText(const QString& Value)
{
    SetStrings(splitLines(Value));
}

// Not const, because duplicates are removed from the store itself before the text is made: saving
// can change the number of items.
QByteArray TCfgStorage::textBytes()
{
    RemoveDuplicates();
    const QString text = GetIniText();
    // The text is kept in the ANSI code page when it fits there. Otherwise it is UTF-8, and its
    // byte-order mark is needed, since decodeTextBytes takes unmarked bytes for ANSI.
    if (IsAnsiText(text))
        return AnsiEncode(text);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

namespace {

// The text of a file or stream: UTF-8 or UTF-16 after their byte-order
// marks, windows-1250 otherwise. Clean is false when the bytes cannot be
// such a text: bad UTF-8, an odd UTF-16 length, or a NUL byte.
QString decodeTextBytes(const QByteArray& Bytes, bool& Clean)
{
    Clean = true;
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(Bytes.mid(3));
        Clean = !decoder.hasError() && !text.contains(QChar(0));
        return text;
    }
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        const bool little = Bytes.at(0) == '\xFF';
        QString text;
        // Two bytes make one unit: 41 00 in little-endian order is "A". Surrogate pairs are copied
        // unit by unit and stay valid in the QString. A single byte left at the end is not read,
        // but it makes Clean false.
        for (qsizetype i = 2; i + 1 < Bytes.size(); i += 2) {
            const uchar a = static_cast<uchar>(Bytes.at(i)), b = static_cast<uchar>(Bytes.at(i + 1));
            text += QChar(static_cast<char16_t>(little ? a | (b << 8) : (a << 8) | b));
        }
        Clean = Bytes.size() % 2 == 0 && !text.contains(QChar(0));
        return text;
    }
    Clean = !Bytes.contains('\0');
    QByteArray bytes = Bytes;
    return AnsiBytesToStr(bytes);
}

} // namespace

// The clean flag is dropped on purpose of leniency: damaged bytes still give whatever lines can be
// decoded. A caller that must refuse them asks IsStoredForm first.
QStringList TextFileLines(const QByteArray& Bytes)
{
    bool clean;
    return splitLines(decodeTextBytes(Bytes, clean));
}

void TCfgStorage::setTextBytes(const QByteArray& Bytes)
{
    SetStrings(TextFileLines(Bytes));
}

// Stricter than loading: a line before the first heading or without an equals sign, which
// SetStrings would pass over or add, gives false here. An empty text, or one with only comments,
// is accepted.
bool TCfgStorage::IsStoredForm(const QByteArray& Bytes)
{
    bool clean;
    const QString text = decodeTextBytes(Bytes, clean);
    if (!clean)
        return false;
    bool inSection = false;
    for (const QString& raw : splitLines(text)) {
        const QString line = Trim(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = true;
            continue;
        }
        if (!inSection || !line.contains(QLatin1Char('=')))
            return false;
    }
    return true;
}

// A missing file or empty name is a normal case: false, with Lines untouched. A file that exists
// but cannot be opened raises.
bool LoadTextFileLines(const QString& FileName, QStringList& Lines)
{
    if (FileName.isEmpty() || !QFileInfo::exists(FileName))
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    Lines = TextFileLines(file.readAll());
    return true;
}

bool TCfgStorage::LoadFromFile(const QString& FileName)
{
    QStringList lines;
    // The file is read before the store is touched, so the old content survives when the file is
    // missing or cannot be opened.
    if (!LoadTextFileLines(FileName, lines))
        return false;
    SetStrings(lines);
    return true;
}

bool TCfgStorage::SaveToFile(const QString& FileName)
{
    const QByteArray bytes = textBytes();
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // the previous file in place. Failure is reported by the exception; the result is true
    // whenever the method returns.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitWritten(file))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    return true;
}

void TCfgStorage::LoadFromStream(const IStreamPtr& Stream)
{
    // Cleared before the check, so a null stream leaves an empty store, unlike a missing file in
    // LoadFromFile.
    Clear();
    if (!Stream)
        return;
    QByteArray bytes;
    char buffer[65536];
    int64_t got;
    while ((got = Stream->Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(got));
    setTextBytes(bytes);
}

IStreamPtr TCfgStorage::SaveToStream()
{
    return NewMemoryIStream(textBytes());
}

// ---- sections ----

void TCfgStorage::GetSection(const QString& SectionName, QStringList& List) const
{
    for (int i = 0; i < FCount; ++i) {
        const QString& item = FHeap.at(i);
        const qsizetype bar = item.indexOf(cSectionBar);
        // Compares the whole section name, so keys of sub-sections are left out. Matching lines
        // are added to List as "Ident=Value", without the section.
        if (bar >= 0 && SameText(item.left(bar), SectionName))
            List << item.mid(bar + 1);
    }
}

QStringList TCfgStorage::GetSubSections(const QString& SectionName, const QString& Prefix, bool Recurse) const
{
    TStringDynArray result;
    const QString head = SectionName + QLatin1Char('\\');
    QString previous;
    bool first = true;
    for (int i = 0; i < FCount; ++i) {
        const QString section = sectionOf(FHeap.at(i));
        // Items of one section normally lie together, so comparing with the previous one skips
        // most repeats. The flag lets the first item through even when its section is empty and
        // equals the initial text.
        if (!first && SameText(section, previous))
            continue;
        first = false;
        previous = section;
        if (!section.startsWith(head))
            continue;
        // Names are relative to SectionName: under "Map", "Map\Grid\Minor" gives "Grid\Minor", and
        // only with Recurse. "Grid" itself is listed only when it holds keys of its own.
        const QString rest = section.mid(head.size());
        if (!Prefix.isEmpty() && !rest.startsWith(Prefix))
            continue;
        if (!Recurse && rest.contains(QLatin1Char('\\')))
            continue;
        ArrayAddUniqueString(result, rest);
    }
    return result;
}

// Two probes, since a section may have no keys of its own and exist only through its sub-sections.
bool TCfgStorage::ExistsSection(const QString& SectionName) const
{
    return Seek(SectionName + cSectionBar) >= 0 || Seek(SectionName + QLatin1Char('\\')) >= 0;
}

void TCfgStorage::MoveSection(const QString& FromSection, const QString& ToSection)
{
    if (!ExistsSection(FromSection))
        return;
    // Only the leading name is exchanged, so sub-sections move along: from "A" to "B", "A\C|x=1"
    // becomes "B\C|x=1".
    for (int i = 0; i < FCount; ++i)
        if (startsWithSection(FHeap.at(i), FromSection))
            FHeap[i] = ToSection + FHeap.at(i).mid(FromSection.size());
    // The new names no longer stand in order, and lookups by name depend on it.
    Sort();
}

void TCfgStorage::ClipToSections(const QString& SectionPrefix)
{
    QStringList kept;
    for (int i = 0; i < FCount; ++i)
        if (startsWithSection(FHeap.at(i), SectionPrefix))
            kept << FHeap.at(i);
    // The kept items retain their order, so no sort is needed, but FCount has to follow the new
    // list.
    FHeap = kept;
    FCount = static_cast<int>(kept.size());
}

// ---- two stores ----

void TCfgStorage::Merge(const ICfgStoragePtr& Source)
{
    if (!Source)
        return;
    QStringList merged;
    const int n = FCount, m = Source->GetCount();
    int i = 0, j = 0;
    while (i < n || j < m) {
        if (j >= m) {
            merged << FHeap.at(i++);
        } else if (i >= n) {
            merged << Source->GetItems(j++);
        } else {
            // The smaller name goes first, so the result comes out sorted, provided both stores
            // are sorted by this same comparison.
            const int c = CompareNames(GetNames(i), Source->GetNames(j));
            if (c < 0) {
                merged << FHeap.at(i++);
            } else if (c > 0) {
                merged << Source->GetItems(j++);
            } else {
                // For a name in both stores the item of Source wins, and both sides advance so
                // that it appears once: own a=1, c=3 with a=9, b=2 from Source gives a=9, b=2,
                // c=3.
                merged << Source->GetItems(j++);
                ++i;
            }
        }
    }
    FHeap = merged;
    FCount = static_cast<int>(merged.size());
}

void TCfgStorage::Intersection(const ICfgStoragePtr& Source)
{
    if (!Source)
        return;
    QStringList kept;
    const int n = FCount, m = Source->GetCount();
    int i = 0, j = 0;
    while (i < n && j < m) {
        // The whole items are compared here, where Merge passes only their names. The side with
        // the smaller item advances, as its partner can no longer come; this needs both lists in
        // order.
        const int c = CompareNames(FHeap.at(i), Source->GetItems(j));
        if (c == 0) {
            kept << FHeap.at(i++);
            ++j;
        } else if (c < 0) {
            ++i;
        } else {
            ++j;
        }
    }
    FHeap = kept;
    FCount = static_cast<int>(kept.size());
}

// ---------------------------------------------------------------------------
// TcfgIniFileWrapper

QString TcfgIniFileWrapper::ReadString(const QString& Section, const QString& Ident, const QString& Default)
{
    return FCfgStorage->ReadString(Section, Ident, Default);
}

void TcfgIniFileWrapper::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    FCfgStorage->WriteString(Section, Ident, Value);
}

int TcfgIniFileWrapper::ReadInteger(const QString& Section, const QString& Ident, int Default)
{
    return FCfgStorage->ReadInteger(Section, Ident, Default);
}

void TcfgIniFileWrapper::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    FCfgStorage->WriteInteger(Section, Ident, Value);
}

bool TcfgIniFileWrapper::ReadBool(const QString& Section, const QString& Ident, bool Default)
{
    return FCfgStorage->ReadBoolean(Section, Ident, Default);
}

void TcfgIniFileWrapper::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    FCfgStorage->WriteBoolean(Section, Ident, Value);
}

int TcfgIniFileWrapper::ReadBinaryStream(const QString& Section, const QString& Name, QIODevice& Value)
{
    const qint64 before = Value.pos();
    FCfgStorage->ReadData(Section, Name, &Value);
    // The count is the device's final size less its starting position, which equals the bytes
    // added when the device stood at its end: 100 bytes before and 110 after give 10.
    return static_cast<int>(Value.size() - before);
}

TDateTime TcfgIniFileWrapper::ReadDate(const QString& Section, const QString& Name, TDateTime Default)
{
    return FCfgStorage->ReadDate(Section, Name, Default);
}

TDateTime TcfgIniFileWrapper::ReadDateTime(const QString& Section, const QString& Name, TDateTime Default)
{
    return FCfgStorage->ReadDateTime(Section, Name, Default);
}

double TcfgIniFileWrapper::ReadFloat(const QString& Section, const QString& Name, double Default)
{
    return FCfgStorage->ReadFloat(Section, Name, Default);
}

TDateTime TcfgIniFileWrapper::ReadTime(const QString& Section, const QString& Name, TDateTime Default)
{
    return FCfgStorage->ReadTime(Section, Name, Default);
}

// Follows WriteData: the device is read from its start, and an empty one leaves the stored value
// as it is.
void TcfgIniFileWrapper::WriteBinaryStream(const QString& Section, const QString& Name, QIODevice& Value)
{
    FCfgStorage->WriteData(Section, Name, &Value);
}

void TcfgIniFileWrapper::WriteDate(const QString& Section, const QString& Name, TDateTime Value)
{
    FCfgStorage->WriteDate(Section, Name, Value);
}

void TcfgIniFileWrapper::WriteDateTime(const QString& Section, const QString& Name, TDateTime Value)
{
    FCfgStorage->WriteDateTime(Section, Name, Value);
}

void TcfgIniFileWrapper::WriteFloat(const QString& Section, const QString& Name, double Value)
{
    FCfgStorage->WriteFloat(Section, Name, Value);
}

void TcfgIniFileWrapper::WriteTime(const QString& Section, const QString& Name, TDateTime Value)
{
    FCfgStorage->WriteTime(Section, Name, Value);
}

// Only logs an error and returns, so the operations below have no effect: lists passed to them
// stay as they were and the store is not changed.
void TcfgIniFileWrapper::notSupported(const char* Operation)
{
    WriteLogLineFmt(mtErr, QStringLiteral("%s: %s not supported"),
                    {QStringLiteral("TcfgIniFileWrapper"), QString(QLatin1String(Operation))});
}

void TcfgIniFileWrapper::ReadSection(const QString&, QStringList&)
{
    notSupported("ReadSection");
}

void TcfgIniFileWrapper::ReadSections(QStringList&)
{
    notSupported("ReadSections");
}

void TcfgIniFileWrapper::ReadSectionValues(const QString&, QStringList&)
{
    notSupported("ReadSectionValues");
}

// Nothing is erased through this interface; keys are removed with RemoveKey on the store.
void TcfgIniFileWrapper::EraseSection(const QString&)
{
    notSupported("EraseSection");
}

void TcfgIniFileWrapper::DeleteKey(const QString&, const QString&)
{
    notSupported("DeleteKey");
}

// Writes no file: the wrapper knows only the store, which is saved by its own SaveToFile or
// SaveToStream.
void TcfgIniFileWrapper::UpdateFile()
{
    notSupported("UpdateFile");
}

bool TcfgIniFileWrapper::ValueExists(const QString& Section, const QString& Ident)
{
    return FCfgStorage->KeyExists(Section, Ident);
}
