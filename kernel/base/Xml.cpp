#include "kernel/base/Xml.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A bounded slice: the part of [pos, pos + len) that lies inside the bytes.
QByteArrayView slice(QByteArrayView bytes, qsizetype pos, qsizetype len)
{
    pos = qBound<qsizetype>(0, pos, bytes.size());
    len = qBound<qsizetype>(0, len, bytes.size() - pos);
    return bytes.sliced(pos, len);
}

const QString cUnsupportedName = QStringLiteral("Unsupported GUS in XmlNode name");

// The run time's conversion of a variant to text: floating-point numbers and
// dates in the regional settings, Booleans as True and False.
QString variantToText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("d.M.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("d.M.yyyy"));
        return dt.toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    }
    default:
        return v.toString();
    }
}

int attrIndex(const QList<QPair<QString, QVariant>>& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i)
        if (SameText(list.at(i).first, name))
            return i;
    return -1;
}

void setAttr(QList<QPair<QString, QVariant>>& list, const QString& name, const QVariant& value)
{
    const int i = attrIndex(list, name);
    if (i >= 0)
        list[i].second = value;
    else
        list.append({name, value});
}

// Characters that no XML document may hold, not even as a character
// reference (control characters other than tab, line feed and carriage
// return, U+FFFE, U+FFFF, a half of a surrogate pair standing alone), and the
// escape itself, are written as the escape U+FDD0 followed by the four hex
// digits of the UTF-16 unit. U+FDD0 is a noncharacter, kept for a program's
// inner use: XML carries it, and no text of a person holds it. Every XML
// reader accepts the result; this one reads the text back as it was.
constexpr char16_t cXmlEscape = 0xFDD0;

bool needsReference(const QString& Text, qsizetype i);

bool needsEscape(const QString& Text, qsizetype i)
{
    const char16_t c = Text.at(i).unicode();
    if (c < 0x20)
        return c != '\t' && c != '\n' && c != '\r';
    return c == cXmlEscape || (c >= 0xD800 && needsReference(Text, i));
}

// Text as XML carries it: entities for the markup characters, references for
// tab and line breaks, and the escape above for what XML cannot hold.
QString encodeXmlText(const QString& Text)
{
    bool escapes = false;
    for (qsizetype i = 0; i < Text.size() && !escapes; ++i)
        escapes = needsEscape(Text, i);
    if (!escapes)
        return EncodeXmlEntities(Text, false);
    QString safe;
    safe.reserve(Text.size() + 8);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (needsEscape(Text, i))
            safe += QChar(cXmlEscape) + QStringLiteral("%1").arg(uint(Text.at(i).unicode()), 4, 16, QLatin1Char('0')).toUpper();
        else
            safe += Text.at(i);
    }
    return EncodeXmlEntities(safe, false);
}

// The reverse of the escape of encodeXmlText, after the entities are decoded.
QString decodeXmlEscapes(const QString& Text)
{
    if (!Text.contains(QChar(cXmlEscape)))
        return Text;
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        bool ok = false;
        const uint code = Text.at(i).unicode() == cXmlEscape && i + 4 < Text.size()
                              ? QStringView(Text).mid(i + 1, 4).toUInt(&ok, 16)
                              : 0;
        if (ok && code <= 0xFFFF) {
            out += QChar(char16_t(code));
            i += 4;
        } else {
            out += Text.at(i);
        }
    }
    return out;
}

void appendEncoded(QByteArray& out, const QString& text)
{
    out += encodeXmlText(text).toUtf8();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

bool isNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The deepest nesting of elements the reader takes: far beyond any document
// of the system, and well inside the stack of any thread that reads one.
constexpr int cMaxXmlDepth = 1000;

// The characters XML 1.0 lets a name begin with, and those it lets follow.
bool isXmlNameStart(char32_t c)
{
    if (c < 0x80)
        return isNameStart(uchar(c));
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isXmlNameChar(char32_t c)
{
    if (c < 0x80)
        return isNameChar(uchar(c));
    return isXmlNameStart(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// A name as XML 1.0 has it (and so as any reader reads it back): no blank,
// no-break space, noncharacter or half of a surrogate pair.
bool isXmlName(const QString& Name)
{
    if (Name.isEmpty())
        return false;
    for (qsizetype i = 0; i < Name.size(); ++i) {
        const bool first = i == 0;
        char32_t c = Name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < Name.size() && QChar::isLowSurrogate(Name.at(i + 1).unicode())) {
            c = QChar::surrogateToUcs4(Name.at(i).unicode(), Name.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;
        }
        if (!(first ? isXmlNameStart(c) : isXmlNameChar(c)))
            return false;
    }
    // Readers that follow the older edition of XML know fewer name characters
    // (none beyond the basic plane): a name with others than ASCII is also
    // put to Qt's reader, which follows that edition.
    if (std::all_of(Name.cbegin(), Name.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    QXmlStreamReader other(QLatin1Char('<') + Name + QStringLiteral("/>"));
    while (!other.atEnd())
        other.readNext();
    return !other.hasError();
}

// Readers that know namespaces (most of them) take a name with a colon only
// as a prefix and a local name, neither of them empty: "xmlns:", ":a" or
// "a:b:c" would make the document unreadable to them.
bool isQualifiedName(const QString& Name)
{
    const qsizetype colon = Name.indexOf(u':');
    if (colon < 0)
        return true;
    return colon > 0 && colon + 1 < Name.size() && Name.indexOf(u':', colon + 1) < 0 &&
           isXmlName(Name.mid(colon + 1));
}

// A document that no reader loads is never written: a name that is not an
// XML name is refused where it is given. Elements may stay unnamed (they are
// then left out when written); attributes may not.
void checkElementName(const QString& Name)
{
    if (!Name.isEmpty() && !(isXmlName(Name) && isQualifiedName(Name)))
        throw EArgumentException(QStringLiteral("\"%1\" is not an XML element name").arg(Name));
}

void checkAttributeName(const QString& Name)
{
    if (!isXmlName(Name) || !isQualifiedName(Name))
        throw EArgumentException(QStringLiteral("\"%1\" is not an XML attribute name").arg(Name));
}

// A character that XML cannot carry as it is: the two non-characters U+FFFE
// and U+FFFF, and a half of a surrogate pair standing alone.
bool needsReference(const QString& Text, qsizetype i)
{
    const char16_t c = Text.at(i).unicode();
    if (c == 0xFFFE || c == 0xFFFF)
        return true;
    if (QChar::isHighSurrogate(c))
        return !(i + 1 < Text.size() && QChar::isLowSurrogate(Text.at(i + 1).unicode()));
    if (QChar::isLowSurrogate(c))
        return !(i > 0 && QChar::isHighSurrogate(Text.at(i - 1).unicode()));
    return false;
}

// The number of a character reference "&#...;" or "&#x...;"; ok false when
// it holds no number.
uint charReferenceCode(QStringView Token, bool& ok)
{
    const QStringView digits = Token.mid(2, Token.size() - 3);
    if (!digits.isEmpty() && (digits.at(0) == QLatin1Char('x') || digits.at(0) == QLatin1Char('X')))
        return digits.mid(1).toUInt(&ok, 16);
    return digits.toUInt(&ok, 10);
}

} // namespace

// ---------------------------------------------------------------------------
// Entities

QString EncodeXmlEntities(const QString& Text, bool EncodeSpaces)
{
    if (Text.isEmpty())
        return Text;
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar ch = Text.at(i);
        const char16_t c = ch.unicode();
        if (c < 32 || (c >= 0xD800 && needsReference(Text, i))) {
            out += QStringLiteral("&#") + QString::number(c) + QLatin1Char(';');
        } else {
            switch (c) {
            case ' ':
                out += EncodeSpaces ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
                break;
            case '"':
                out += QStringLiteral("&quot;");
                break;
            case '&':
                out += QStringLiteral("&amp;");
                break;
            case '<':
                out += QStringLiteral("&lt;");
                break;
            case '>':
                out += QStringLiteral("&gt;");
                break;
            default:
                out += ch;
            }
        }
    }
    return out;
}

QString DecodeXmlEntities(const QString& Text)
{
    if (!Text.contains(QLatin1Char('&')))
        return Text;
    QString out;
    out.reserve(Text.size());
    const qsizetype n = Text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = Text.at(i);
        if (ch != QLatin1Char('&')) {
            out += ch;
            ++i;
            continue;
        }
        const qsizetype semi = Text.indexOf(QLatin1Char(';'), i);
        if (semi < 0) {
            out += ch;
            ++i;
            continue;
        }
        const QStringView token = QStringView(Text).mid(i, semi - i + 1);
        if (token == u"&nbsp;")
            out += QLatin1Char(' ');
        else if (token == u"&lt;")
            out += QLatin1Char('<');
        else if (token == u"&gt;")
            out += QLatin1Char('>');
        else if (token == u"&quot;")
            out += QLatin1Char('"');
        else if (token == u"&amp;")
            out += QLatin1Char('&');
        else if (token == u"&apos;")
            out += QLatin1Char('\'');
        else if (token.size() >= 2 && token.at(1) == QLatin1Char('#')) {
            bool ok = false;
            uint code = charReferenceCode(token, ok);
            if (!ok) {
                // No number: kept as written, not made a character.
                out += token;
                i = semi + 1;
                continue;
            }
            if (code > 0x10FFFF)
                code = 0xFFFD;
            if (code >= 0xD800 && code <= 0xDFFF) {
                // A half of a surrogate pair that the writer had to refer to.
                out += QChar(char16_t(code));
            } else {
                const char32_t c32 = code;
                out += QString::fromUcs4(&c32, 1);
            }
        } else {
            out += token;
        }
        i = semi + 1;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Reader

// Where each attribute name of a list stands, found by its ASCII capitals
// (SameText), in one flat table of positions with open addressing: a name
// costs no allocation of its own, so that an element with many attributes
// is read at the same cost per attribute whatever their number.
class TAttributeIndex
{
public:
    explicit TAttributeIndex(const QList<QPair<QString, QVariant>>& List) : FList(List)
    {
        for (qsizetype i = 0; i < FList.size(); ++i)
            Added(i);
    }
    // The position of Name in the list, or -1.
    qsizetype Find(QStringView Name) const
    {
        if (FSlots.empty())
            return -1;
        const size_t hash = hashOf(Name), mask = FSlots.size() - 1;
        // The hash is compared first: a name that is not there touches the
        // table only, never the names of the list.
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const TSlot& slot = FSlots[i];
            if (slot.At < 0 || (slot.Hash == check(hash) && SameText(FList.at(slot.At).first, Name)))
                return slot.At;
        }
    }
    // The list got the attribute at At, under a name it did not hold.
    void Added(qsizetype At)
    {
        // At most half the slots are taken, so that a search ends soon.
        if (2 * (FCount + 1) > qsizetype(FSlots.size())) {
            FSlots.assign(std::max<size_t>(16, 2 * FSlots.size()), TSlot());
            FCount = 0;
            for (qsizetype i = 0; i < At; ++i)
                place(hashOf(FList.at(i).first), i);
        }
        place(hashOf(FList.at(At).first), At);
    }

private:
    // Eight bytes, so that the table of an element with many attributes
    // stays small: the high half of the name's hash (the low half picks the
    // slot) and the position.
    struct TSlot
    {
        quint32 Hash = 0;
        qint32 At = -1;  // position in FList (2^31 attributes would take 100 GB); -1 for free
    };
    static quint32 check(size_t Hash) { return quint32(Hash >> 32); }
    static size_t hashOf(QStringView Name)
    {
        // FNV-1a over the UTF-16 units, lower-case ASCII letters as capitals.
        size_t h = 14695981039346656037ull;
        for (const QChar c : Name) {
            const char16_t u = c.unicode();
            h ^= (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
            h *= 1099511628211ull;
        }
        // FNV's low bits, which pick the slot, mix only the low bits of the
        // units: names that differ in their digits would crowd together.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }
    void place(size_t Hash, qsizetype At)
    {
        const size_t mask = FSlots.size() - 1;
        size_t i = Hash & mask;
        while (FSlots[i].At >= 0)
            i = (i + 1) & mask;
        FSlots[i] = {check(Hash), qint32(At)};
        ++FCount;
    }

    const QList<QPair<QString, QVariant>>& FList;
    std::vector<TSlot> FSlots;
    qsizetype FCount = 0;
};

enum TXmlEncoding { xeUtf8, xeAnsi, xeLatin1, xeOther };

class TXmlReader
{
public:
    TXmlReader(const QByteArray& Buffer, qsizetype Start) : FBuf(Buffer), FPos(Start) {}

    qsizetype Pos() const { return FPos; }

    bool ReadDeclaration(QList<QPair<QString, QVariant>>& Attributes);
    bool ReadElement(TXmlNode& Node);

private:
    bool atEnd() const { return FPos >= FBuf.size(); }
    char peek(qsizetype ahead = 0) const
    {
        return FPos + ahead < FBuf.size() ? FBuf.at(FPos + ahead) : '\0';
    }
    bool startsWith(const char* s) const
    {
        return slice(FBuf, FPos, FBuf.size()).startsWith(QByteArrayView(s));
    }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(FBuf.at(FPos)))
            ++FPos;
    }
    // Skips a comment, processing instruction or document type declaration at
    // the position; false when none is there or it is unterminated.
    bool skipMarkup();
    void skipMisc()
    {
        for (;;) {
            skipBlanks();
            if (!skipMarkup())
                return;
        }
    }
    bool expect(char c, const QString& error)
    {
        if (peek() == c && !atEnd()) {
            ++FPos;
            return true;
        }
        fail(error);
        return false;
    }
    QString readName();
    bool readAttributes(TXmlNode* Node, QList<QPair<QString, QVariant>>* Attributes);
    // Text up to the next tag, with CDATA sections, comments and processing
    // instructions dealt with.
    bool readContent(QString& Text, bool& Unterminated);
    QString decode(QByteArrayView bytes) const;
    // The entities of Text decoded; a character reference that stands for no
    // character a document may hold (NUL, a control character other than tab
    // and line breaks, no number at all) fails the reading with its message.
    bool decodeEntities(const QString& Text, QString& Out);
    void fail(const QString& message);

    const QByteArray& FBuf;
    qsizetype FPos;
    int FDepth = 0;
    TXmlEncoding FEncoding = xeUtf8;
    QByteArray FEncodingName;
    bool FRefused = false;
};

QString TXmlReader::decode(QByteArrayView bytes) const
{
    switch (FEncoding) {
    case xeUtf8:
        return QString::fromUtf8(bytes);
    case xeAnsi:
        return AnsiDecode(bytes);
    case xeLatin1:
        return QString::fromLatin1(bytes);
    case xeOther: {
        QStringDecoder decoder(FEncodingName.constData());
        return decoder.decode(bytes);
    }
    }
    return {};
}

bool TXmlReader::decodeEntities(const QString& Text, QString& Out)
{
    for (qsizetype at = Text.indexOf(QLatin1String("&#")); at >= 0; at = Text.indexOf(QLatin1String("&#"), at + 2)) {
        const qsizetype semi = Text.indexOf(QLatin1Char(';'), at);
        if (semi < 0)
            break;
        const QStringView token = QStringView(Text).mid(at, semi - at + 1);
        bool ok = false;
        const uint code = charReferenceCode(token, ok);
        if (!ok || code == 0 || (code < 0x20 && code != '\t' && code != '\n' && code != '\r')) {
            FRefused = true;
            fail(QStringLiteral("character reference ") + token.toString() +
                 QStringLiteral(" stands for no character allowed"));
            return false;
        }
    }
    Out += DecodeXmlEntities(Text);
    return true;
}

void TXmlReader::fail(const QString& message)
{
    const qsizetype from = qMax<qsizetype>(0, FPos - 30);
    QByteArray context = FBuf.mid(from, FPos - from) + " ^" + FBuf.mid(FPos, 31);
    context.replace('\r', QByteArray()).replace('\n', QByteArray());
    WriteLogLine(mtErr, QStringLiteral("TXmlNode.ReadData: ") + message + QStringLiteral("<br><plaintext>") +
                decode(context) + QStringLiteral("</plaintext>"));
}

bool TXmlReader::skipMarkup()
{
    const char* terminator = nullptr;
    qsizetype skip = 0;
    if (startsWith("<!--")) {
        terminator = "-->";
        skip = 4;
    } else if (startsWith("<?")) {
        terminator = "?>";
        skip = 2;
    } else if (startsWith("<!DOCTYPE")) {
        // An internal subset in brackets may hold ">" of its own.
        qsizetype i = FPos + 9;
        int depth = 0;
        while (i < FBuf.size()) {
            const char c = FBuf.at(i);
            if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == '>' && depth <= 0)
                break;
            ++i;
        }
        if (i >= FBuf.size())
            return false;
        FPos = i + 1;
        return true;
    } else {
        return false;
    }
    const qsizetype end = FBuf.indexOf(terminator, FPos + skip);
    if (end < 0)
        return false;
    FPos = end + qstrlen(terminator);
    return true;
}

QString TXmlReader::readName()
{
    const qsizetype start = FPos;
    if (atEnd() || !isNameStart(static_cast<unsigned char>(FBuf.at(FPos))))
        return {};
    ++FPos;
    while (!atEnd() && isNameChar(static_cast<unsigned char>(FBuf.at(FPos))))
        ++FPos;
    return decode(slice(FBuf, start, FPos - start));
}

bool TXmlReader::readAttributes(TXmlNode* Node, QList<QPair<QString, QVariant>>* Attributes)
{
    // A repeated name keeps its place and takes the last value.
    QList<QPair<QString, QVariant>>& list = Node ? Node->FAttributes : *Attributes;
    TAttributeIndex index(list);
    for (;;) {
        skipBlanks();
        const QString name = readName();
        if (name.isEmpty())
            return true;
        skipBlanks();
        if (!expect('=', QStringLiteral("except \"=\" in attribute definition")))
            return false;
        skipBlanks();
        const char quote = peek();
        if (atEnd() || (quote != '"' && quote != '\'')) {
            fail(QStringLiteral("except \" to begin value"));
            return false;
        }
        ++FPos;
        const qsizetype start = FPos;
        bool lineBreaks = false;
        while (!atEnd()) {
            const char c = FBuf.at(FPos);
            if (c == quote || c == '<' || c == '\0')
                break;
            if (c == '\r' || c == '\n')
                lineBreaks = true;
            ++FPos;
        }
        if (atEnd() || FBuf.at(FPos) != quote) {
            fail(QStringLiteral("attribute unterminated"));
            return false;
        }
        const QByteArrayView raw = slice(FBuf, start, FPos - start);
        ++FPos;
        QString entities;
        if (!decodeEntities(
                lineBreaks ? decode(raw.toByteArray().replace('\r', QByteArray()).replace('\n', QByteArray())) : decode(raw),
                entities))
            return false;
        const QString value = decodeXmlEscapes(entities);
        if (Node && name == QLatin1String("caption")) {
            Node->FCaption = value;
        } else if (Node && name == QLatin1String("desc")) {
            Node->FDescription = value;
        } else {
            const qsizetype at = index.Find(name);
            if (at >= 0) {
                list[at].second = value;
            } else {
                list.append({name, value});
                index.Added(list.size() - 1);
            }
        }
    }
}

bool TXmlReader::readContent(QString& Text, bool& Unterminated)
{
    Unterminated = false;
    bool any = false;
    for (;;) {
        const qsizetype start = FPos;
        bool lineBreaks = false;
        while (!atEnd()) {
            const char c = FBuf.at(FPos);
            if (c == '<' || c == '\0')
                break;
            if (c == '\r' || c == '\n')
                lineBreaks = true;
            ++FPos;
        }
        if (FPos > start) {
            QByteArrayView piece = slice(FBuf, start, FPos - start);
            if (lineBreaks) {
                QByteArray copy = piece.toByteArray();
                copy.replace('\r', QByteArray()).replace('\n', QByteArray());
                if (!decodeEntities(decode(copy), Text))
                    return any;
            } else if (!decodeEntities(decode(piece), Text)) {
                return any;
            }
            any = true;
        }
        if (startsWith("<![CDATA[")) {
            const qsizetype end = FBuf.indexOf("]]>", FPos + 9);
            if (end < 0) {
                Unterminated = true;
                return any;
            }
            Text += decode(slice(FBuf, FPos + 9, end - FPos - 9));
            FPos = end + 3;
            any = true;
            continue;
        }
        if (startsWith("<!--") || startsWith("<?")) {
            if (!skipMarkup()) {
                Unterminated = true;
                return any;
            }
            continue;
        }
        return any;
    }
}

bool TXmlReader::ReadDeclaration(QList<QPair<QString, QVariant>>& Attributes)
{
    if (startsWith("\xEF\xBB\xBF"))
        FPos += 3;
    skipBlanks();
    if (startsWith("<?") && slice(FBuf, FPos + 2, 3).compare("xml", Qt::CaseInsensitive) == 0 &&
        !isNameChar(static_cast<unsigned char>(peek(5)))) {
        FPos += 2;
        skipBlanks();
        const QString name = readName();
        if (name.compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0) {
            fail(QStringLiteral("except tag xml"));
            return false;
        }
        if (!readAttributes(nullptr, &Attributes))
            return false;
        skipBlanks();
        if (!expect('?', QStringLiteral("except \"?\"")))
            return false;
        skipBlanks();
        if (!expect('>', QStringLiteral("tag unterminated")))
            return false;
        const int enc = attrIndex(Attributes, QStringLiteral("encoding"));
        if (enc >= 0) {
            const QByteArray name = Attributes.at(enc).second.toString().trimmed().toLatin1().toLower();
            if (name == "utf-8" || name == "utf8")
                FEncoding = xeUtf8;
            else if (name == "windows-1250" || name == "cp1250" || name == "x-cp1250")
                FEncoding = xeAnsi;
            else if (name == "iso-8859-1" || name == "latin1" || name == "iso8859-1")
                FEncoding = xeLatin1;
            else if (QStringDecoder(name.constData()).isValid()) {
                FEncoding = xeOther;
                FEncodingName = name;
            }
        }
    }
    skipMisc();
    if (atEnd() || peek() != '<') {
        fail(QStringLiteral("except \"<\""));
        return false;
    }
    return true;
}

bool TXmlReader::ReadElement(TXmlNode& Node)
{
    if (FDepth >= cMaxXmlDepth) {
        fail(QStringLiteral("tags nested deeper than %1 levels").arg(cMaxXmlDepth));
        return false;
    }
    ++FDepth;
    const auto leave = qScopeGuard([this] { --FDepth; });
    skipBlanks();
    if (!expect('<', QStringLiteral("except \"<\"")))
        return false;
    const QString name = readName();
    if (name.isEmpty()) {
        fail(QStringLiteral("except tag name"));
        return false;
    }
    Node.FName = name;
    if (!readAttributes(&Node, nullptr))
        return false;
    skipBlanks();
    if (!atEnd() && peek() == '/') {
        ++FPos;
        return expect('>', QStringLiteral("tag unterminated"));
    }
    if (!expect('>', QStringLiteral("tag unterminated")))
        return false;

    QString value;
    bool unterminated = false;
    readContent(value, unterminated);
    if (FRefused)
        return false;
    Node.FValue = decodeXmlEscapes(value);
    if (unterminated) {
        fail(QStringLiteral("except \"<\""));
        return false;
    }
    for (;;) {
        if (!expect('<', QStringLiteral("except \"<\"")))
            return false;
        if (peek() == '/') {
            ++FPos;
            const QString closing = readName();
            if (closing != Node.FName) {
                fail(QStringLiteral("tag ") + Node.FName + QStringLiteral(" uncorrectly terminated"));
                return false;
            }
            skipBlanks();
            return expect('>', QStringLiteral("except \">\""));
        }
        --FPos;
        auto child = std::make_shared<TXmlNode>();
        Node.FNodes.push_back(child);
        if (!ReadElement(*child))
            return false;
        // Between and after children only blanks, comments and processing
        // instructions may stand.
        QString between;
        readContent(between, unterminated);
        if (FRefused)
            return false;
        if (unterminated || !between.trimmed().isEmpty()) {
            fail(QStringLiteral("except \"<\""));
            return false;
        }
    }
}

// ---------------------------------------------------------------------------
// TXmlNode

TXmlNode::TXmlNode(const QString& NodeName) : FName(NodeName)
{
    checkElementName(NodeName);
}

TXmlNode::~TXmlNode()
{
    // A deep tree is taken apart here, one node after another, and not by
    // the destructors of the children calling each other down the levels.
    std::vector<IXmlNodePtr> pending = std::move(FNodes);
    while (!pending.empty()) {
        IXmlNodePtr node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1)
            if (auto* own = dynamic_cast<TXmlNode*>(node.get())) {
                for (IXmlNodePtr& child : own->FNodes)
                    pending.push_back(std::move(child));
                own->FNodes.clear();
            }
    }
}

void TXmlNode::SetName(const QString& Value)
{
    checkElementName(Value);
    FName = Value;
}

QVariant TXmlNode::GetAttributes(const QString& AttribName) const
{
    if (const QString* reserved = reservedAttribute(AttribName))
        return reserved->isEmpty() ? QVariant() : QVariant(*reserved);
    const int i = attrIndex(FAttributes, AttribName);
    return i >= 0 ? FAttributes.at(i).second : QVariant();
}

QVariant TXmlNode::GetAttributesDef(const QString& AttribName, const QVariant& Default) const
{
    if (const QString* reserved = reservedAttribute(AttribName))
        return reserved->isEmpty() ? Default : QVariant(*reserved);
    const int i = attrIndex(FAttributes, AttribName);
    return i >= 0 ? FAttributes.at(i).second : Default;
}

const QString* TXmlNode::reservedAttribute(const QString& AttribName) const
{
    // "caption" and "desc" are written from Caption and Description, so they
    // are those and never a second attribute of the same name.
    if (AttribName == QLatin1String("caption"))
        return &FCaption;
    if (AttribName == QLatin1String("desc"))
        return &FDescription;
    return nullptr;
}

void TXmlNode::SetAttributes(const QString& AttribName, const QVariant& Value)
{
    if (AttribName == QLatin1String("caption"))
        FCaption = variantToText(Value);
    else if (AttribName == QLatin1String("desc"))
        FDescription = variantToText(Value);
    if (reservedAttribute(AttribName))
        return;
    checkAttributeName(AttribName);
    setAttr(FAttributes, AttribName, Value);
}

IXmlNodePtr TXmlNode::GetChildNodes(int Index) const
{
    return FNodes.at(static_cast<size_t>(Index));
}

QVariant TXmlNode::GetChildValues(const QString& Name, int Index) const
{
    const IXmlNodePtr node = Find(Name, Index);
    return node ? node->Value() : QVariant();
}

void TXmlNode::SetChildValues(const QString& Name, int Index, const QVariant& Value)
{
    if (const IXmlNodePtr node = Find(Name, Index)) {
        node->SetValue(Value);
        return;
    }
    auto node = std::make_shared<TXmlNode>(Name);
    node->FValue = Value;
    FNodes.push_back(node);
}

void TXmlNode::writeTo(QByteArray& Out, int Level, int Depth, bool Indent) const
{
    if (FName.isEmpty()) {
        WriteLogLine(mtErr, QStringLiteral("TXmlNode.WriteData: uncorrect tag name"));
        return;
    }
    // What the reader would refuse is never written; the limit also keeps
    // the recursion here within the stack.
    if (Depth >= cMaxXmlDepth)
        throw EArgumentException(
            QStringLiteral("XML elements nested deeper than %1 levels cannot be written").arg(cMaxXmlDepth));
    const QByteArray indent(Level * 2, ' ');
    const QByteArray name = FName.toUtf8();
    if (Indent)
        Out += indent;
    Out += '<';
    Out += name;
    if (!FCaption.isEmpty()) {
        Out += " caption=\"";
        appendEncoded(Out, FCaption);
        Out += '"';
    }
    if (!FDescription.isEmpty()) {
        Out += " desc=\"";
        appendEncoded(Out, FDescription);
        Out += '"';
    }
    for (const auto& attr : FAttributes) {
        Out += ' ';
        Out += attr.first.toUtf8();
        Out += "=\"";
        appendEncoded(Out, variantToText(attr.second));
        Out += '"';
    }
    if (FValue.isNull() && FNodes.empty()) {
        Out += "/>\r\n";
        return;
    }
    Out += '>';
    if (FNodes.empty()) {
        appendEncoded(Out, variantToText(FValue));
    } else {
        // The element's own text stands right before its first child, where
        // the reader takes it from. Blanks alone are what the reader leaves of
        // the indentation of a document it read, and are not written again.
        const QString text = FValue.isNull() ? QString() : variantToText(FValue);
        const bool textFirst = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != u' '; });
        if (textFirst)
            appendEncoded(Out, text);
        else
            Out += "\r\n";
        bool first = true;
        for (const IXmlNodePtr& child : FNodes) {
            const bool indented = !(first && textFirst);
            first = false;
            if (auto* own = dynamic_cast<const TXmlNode*>(child.get())) {
                own->writeTo(Out, Level + 1, Depth + 1, indented);
            } else {
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                child->WriteData(buffer, indented ? Level + 1 : 0);
                Out += buffer.data();
            }
        }
        Out += indent;
    }
    Out += "</";
    Out += name;
    Out += ">\r\n";
}

void TXmlNode::WriteData(QIODevice& Data, int Level) const
{
    QByteArray out;
    writeTo(out, Level, 0);
    Data.write(out);
}

bool TXmlNode::ReadData(QIODevice& Data)
{
    const qint64 start = Data.pos();
    const QByteArray bytes = Data.readAll();
    TXmlReader reader(bytes, 0);
    const bool ok = reader.ReadElement(*this);
    Data.seek(start + reader.Pos());
    return ok;
}

int TXmlNode::DataLength() const
{
    QByteArray out;
    writeTo(out, 0, 0);
    return static_cast<int>(out.size());
}

IXmlNodePtr TXmlNode::Duplicate() const
{
    QByteArray out;
    writeTo(out, 0, 0);
    auto copy = std::make_shared<TXmlNode>();
    TXmlReader reader(out, 0);
    reader.ReadElement(*copy);
    return copy;
}

void TXmlNode::Add(const IXmlNodePtr& Node)
{
    FNodes.push_back(Node);
}

IXmlNodePtr TXmlNode::appendChild(const QString& Name, const QVariant& Value, const QString& Caption,
                                  const QString& Description)
{
    if (Name.contains(QLatin1Char('\\'))) {
        WriteLogLine(mtErr, QStringLiteral("TXmlNode.Write: ") + cUnsupportedName);
        return nullptr;
    }
    auto node = std::make_shared<TXmlNode>(Name);   // refuses a name that is no XML name
    node->FValue = Value;
    node->FCaption = Caption;
    node->FDescription = Description;
    FNodes.push_back(node);
    return node;
}

IXmlNodePtr TXmlNode::Write(const QString& Name, const QVariant& Value, const QString& Caption,
                            const QString& Description)
{
    return appendChild(Name, Value, Caption, Description);
}

IXmlNodePtr TXmlNode::WriteStr(const QString& Name, const QString& Value, const QString& Caption,
                               const QString& Description, TXmlCode Code)
{
    const bool coded = Code == xc3to4;
    IXmlNodePtr node = appendChild(Name, coded ? EncodeStrToText(Value) : Value, Caption, Description);
    if (node && coded)
        node->SetAttributes(QStringLiteral("code"), QStringLiteral("3to4"));
    return node;
}

IXmlNodePtr TXmlNode::WriteUniStr(const QString& Name, const QString& Value, const QString& Caption,
                                  const QString& Description, TXmlCode Code)
{
    const bool coded = Code == xc3to4;
    IXmlNodePtr node = appendChild(Name, coded ? EncodeUniStrToText(Value) : Value, Caption, Description);
    if (node && coded)
        node->SetAttributes(QStringLiteral("code"), QStringLiteral("3to4"));
    return node;
}

IXmlNodePtr TXmlNode::WriteInteger(const QString& Name, qint64 Value, const QString& Caption,
                                   const QString& Description)
{
    return appendChild(Name, QString::number(Value), Caption, Description);
}

IXmlNodePtr TXmlNode::WriteFloat(const QString& Name, double Value, const QString& Caption,
                                 const QString& Description)
{
    return appendChild(Name, FloatToStrDot(3, Value), Caption, Description);
}

IXmlNodePtr TXmlNode::WriteDateTime(const QString& Name, double Value, const QString& Caption,
                                    const QString& Description)
{
    return appendChild(Name, DateTimeToIso(Value), Caption, Description);
}

IXmlNodePtr TXmlNode::WriteDate(const QString& Name, double Value, const QString& Caption,
                                const QString& Description)
{
    return appendChild(Name, DateToIso(Value), Caption, Description);
}

IXmlNodePtr TXmlNode::WriteBoolean(const QString& Name, bool Value, const QString& Caption,
                                   const QString& Description)
{
    return appendChild(Name, Value ? QStringLiteral("true") : QStringLiteral("false"), Caption, Description);
}

IXmlNodePtr TXmlNode::Find(const QString& Name, int Index) const
{
    if (Name.contains(QLatin1Char('\\'))) {
        WriteLogLine(mtErr, QStringLiteral("TXmlNode.Find: ") + cUnsupportedName);
        return nullptr;
    }
    int seen = 0;
    for (const IXmlNodePtr& node : FNodes)
        if (AnsiSameText(node->Name(), Name)) {
            if (seen == Index)
                return node;
            ++seen;
        }
    return nullptr;
}

bool TXmlNode::Delete(const QString& Name, int Index)
{
    int seen = 0;
    for (auto it = FNodes.begin(); it != FNodes.end(); ++it)
        if (SameText((*it)->Name(), Name)) {
            if (seen == Index) {
                FNodes.erase(it);
                return true;
            }
            ++seen;
        }
    return false;
}

IXmlNodePtr TXmlNode::GetNode(const QString& Name, int Index)
{
    if (Name.contains(QLatin1Char('\\'))) {
        WriteLogLine(mtErr, QStringLiteral("TXmlNode.Find: ") + cUnsupportedName);
        return nullptr;
    }
    IXmlNodePtr node;
    while (!(node = Find(Name, Index)))
        FNodes.push_back(std::make_shared<TXmlNode>(Name));
    return node;
}

int TXmlNode::NameCount(const QString& Name) const
{
    int count = 0;
    for (const IXmlNodePtr& node : FNodes)
        if (SameText(node->Name(), Name))
            ++count;
    return count;
}

bool TXmlNode::childText(const QString& Name, int Index, QString& Text) const
{
    const IXmlNodePtr node = Find(Name, Index);
    if (!node || node->Value().isNull())
        return false;
    Text = variantToText(node->Value());
    return true;
}

QVariant TXmlNode::Read(const QString& Name, int Index, const QVariant& Default) const
{
    const IXmlNodePtr node = Find(Name, Index);
    if (!node || node->Value().isNull())
        return Default;
    return node->Value();
}

QString TXmlNode::ReadStr(const QString& Name, int Index, const QString& Default) const
{
    const IXmlNodePtr node = Find(Name, Index);
    if (!node || node->Value().isNull())
        return Default;
    const QString text = variantToText(node->Value());
    if (node->GetAttributes(QStringLiteral("code")).toString() == QLatin1String("3to4"))
        return DecodeTextToStr(text);
    return text;
}

QString TXmlNode::ReadUniStr(const QString& Name, int Index, const QString& Default) const
{
    const IXmlNodePtr node = Find(Name, Index);
    if (!node || node->Value().isNull())
        return Default;
    const QString text = variantToText(node->Value());
    if (node->GetAttributes(QStringLiteral("code")).toString() == QLatin1String("3to4"))
        return DecodeTextToUniStr(text);
    return text;
}

qint64 TXmlNode::ReadInteger(const QString& Name, int Index, qint64 Default) const
{
    QString text;
    if (!childText(Name, Index, text))
        return Default;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    return ok ? v : Default;
}

double TXmlNode::ReadFloat(const QString& Name, int Index, double Default) const
{
    QString text;
    if (!childText(Name, Index, text))
        text = FloatToStr(Default, InvariantFormatSettings());
    return StrToFloatDefDot(text, Default);
}

double TXmlNode::ReadDateTime(const QString& Name, int Index, double Default) const
{
    QString text;
    if (!childText(Name, Index, text))
        text = DateTimeToIso(Default);
    return IsoToDateTime(text);
}

double TXmlNode::ReadDate(const QString& Name, int Index, double Default) const
{
    QString text;
    if (!childText(Name, Index, text))
        text = DateToIso(Default);
    return IsoToDate(text);
}

bool TXmlNode::ReadBoolean(const QString& Name, int Index, bool Default) const
{
    QString text;
    if (!childText(Name, Index, text))
        return Default;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("-1"))
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return false;
    return Default;
}

// ---------------------------------------------------------------------------
// TXmlDocument

TXmlDocument::TXmlDocument(const QString& DocumentElementName)
    : FDocumentElement(std::make_shared<TXmlNode>(DocumentElementName))
{
    FAttributes.append({QStringLiteral("version"), QStringLiteral("1.0")});
}

IXmlDocumentPtr TXmlDocument::CreateFromXml(const QString& XMLText)
{
    auto doc = std::make_shared<TXmlDocument>(QString());
    doc->LoadFromXml(XMLText);
    return doc;
}

QVariant TXmlDocument::GetAttributes(const QString& AttribName) const
{
    const int i = attrIndex(FAttributes, AttribName);
    return i >= 0 ? FAttributes.at(i).second : QVariant();
}

void TXmlDocument::SetAttributes(const QString& AttribName, const QVariant& Value)
{
    checkAttributeName(AttribName);
    setAttr(FAttributes, AttribName, Value);
}

QByteArray TXmlDocument::SaveToBytes() const
{
    QString decl = QStringLiteral("<?xml");
    for (const auto& attr : FAttributes) {
        // The body is always written in UTF-8, whatever the loaded text
        // named, and as XML 1.0 (which 1.1 also reads): a declaration naming
        // another encoding or a version that no reader knows would make
        // readers refuse or misread it.
        QString value = variantToText(attr.second);
        if (SameText(attr.first, QStringLiteral("encoding")))
            value = QStringLiteral("UTF-8");
        else if (SameText(attr.first, QStringLiteral("version")) && value != QLatin1String("1.0") &&
                 value != QLatin1String("1.1"))
            value = QStringLiteral("1.0");
        decl += QLatin1Char(' ') + attr.first + QStringLiteral("=\"") + encodeXmlText(value) + QLatin1Char('"');
    }
    decl += QStringLiteral("?>\r\n");
    // The declaration is read as UTF-8 like the body, so it is written so: its
    // ASCII text is the same in the ANSI code page, and other characters of
    // a name or value come back.
    QByteArray out = decl.toUtf8();
    if (FDocumentElement) {
        if (auto* own = dynamic_cast<const TXmlNode*>(FDocumentElement.get())) {
            own->writeTo(out, 0, 0);
        } else {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            FDocumentElement->WriteData(buffer, 0);
            out += buffer.data();
        }
    }
    return out;
}

void TXmlDocument::SaveToStream(QIODevice& Stream) const
{
    Stream.write(SaveToBytes());
}

bool TXmlDocument::LoadFromBytes(const QByteArray& Bytes)
{
    if (Bytes.isEmpty()) {
        FDocumentElement.reset();
        return false;
    }
    TXmlReader reader(Bytes, 0);
    QList<QPair<QString, QVariant>> attributes = FAttributes;
    bool ok = reader.ReadDeclaration(attributes);
    if (ok) {
        FAttributes = attributes;
        if (!FDocumentElement)
            FDocumentElement = std::make_shared<TXmlNode>();
        if (auto* own = dynamic_cast<TXmlNode*>(FDocumentElement.get())) {
            ok = reader.ReadElement(*own);
        } else {
            QBuffer buffer;
            buffer.setData(Bytes);
            buffer.open(QIODevice::ReadOnly);
            buffer.seek(reader.Pos());
            ok = FDocumentElement->ReadData(buffer);
        }
    }
    // A half-read tree is not a document: callers test for the element.
    if (!ok)
        FDocumentElement.reset();
    return ok;
}

bool TXmlDocument::LoadFromStream(QIODevice& Stream)
{
    if (Stream.size() <= 0 && Stream.bytesAvailable() <= 0) {
        FDocumentElement.reset();
        return false;
    }
    Stream.seek(0);
    return LoadFromBytes(Stream.readAll());
}

bool TXmlDocument::LoadFromXml(const QString& Text)
{
    return LoadFromBytes(StrToAnsiBytes(Text));
}

void TXmlDocument::SaveToXml(QString& Text) const
{
    QByteArray bytes = SaveToBytes();
    Text = AnsiBytesToStr(bytes);
}

QString TXmlDocument::Text() const
{
    QString text;
    SaveToXml(text);
    return text;
}

QString TXmlDocument::BinText() const
{
    return QString::fromLatin1(SaveToBytes().toBase64());
}

void TXmlDocument::SetBinText(const QString& Value)
{
    LoadFromXml(DecodeTextToStr(Value));
}

bool TXmlDocument::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty file is no error and changes nothing.
    if (file.size() == 0)
        return true;
    return LoadFromStream(file);
}

bool TXmlDocument::SaveToFile(const QString& FileName) const
{
    QByteArray bytes;
    try {
        bytes = SaveToBytes();
    } catch (const Exception& e) {
        // A tree that cannot be written leaves the file as it was.
        WriteLogLine(mtErr, QStringLiteral("TXmlDocument.SaveToFile: ") + e.Message());
        return false;
    }
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    // A write that fails only when the buffer goes to the disk (a full disk)
    // must not replace the older file.
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return CommitWritten(file);
}
