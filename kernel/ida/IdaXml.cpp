// The XML exchange forms of records and query results, and the text form of
// the table information.
#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/Xml.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IStream.h"
#include "kernel/ida/IdaDisplay.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/ida/IdaTable.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

const QString kCode = QStringLiteral("code");
const QString k3to4 = QStringLiteral("3to4");

bool isFloat(TidaFieldType t) { return t == idaSingle || t == idaDouble || t == idaExtended; }
bool isDate(TidaFieldType t) { return t == idaDate || t == idaTime || t == idaDateTime; }

// The XML value of a field's true value; Encoded tells whether it is Base64.
// PlainTexts keeps the two text types as text (GetXMLValue).
QVariant toXmlValue(TidaFieldType Type, const QVariant& V, bool& Encoded, bool PlainTexts)
{
    Encoded = false;
    if (VarIsNull(V))
        return V;
    if (isFloat(Type)) {
        const double d = V.toDouble();
        // Ten decimals cover every stored value and read back to the same double
        // through the general form the writer keeps.
        const QString t = FloatToStrDot(10, d);
        return StrToFloatDefDot(t, 0) == d ? t : QString::number(d, 'g', 17);
    }
    if (isDate(Type))
        return DateTimeToIso(V.toDouble());
    switch (Type) {
    case idaByteArray:
        if (V.typeId() != QMetaType::QByteArray)
            return QVariant();
        Encoded = true;
        return EncodeBinToText(V.toByteArray());
    case idaBlob: case idaPicture: {
        const IStreamPtr s = V.value<IStreamPtr>();
        if (!s)
            return QVariant();
        Encoded = true;
        return EncodeIStreamToText(s);
    }
    case idaUniText:
        if (PlainTexts)
            return V.toString();
        Encoded = true;
        return EncodeUniStrToText(V.toString());
    case idaAnsiText:
        if (PlainTexts)
            return V.toString();
        Encoded = true;
        return EncodeStrToText(V.toString());
    default: return V;
    }
}

// A stored value from its XML value (the reverse of toXmlValue).
QVariant fromXmlValue(TidaFieldType Type, const QVariant& V, bool Encoded)
{
    if (VarIsNull(V))
        return V;
    if (isFloat(Type))
        return StrToFloatDefDot(V.toString(), 0);
    if (isDate(Type))
        return IsoToDateTime(V.toString());
    switch (Type) {
    case idaByteArray: {
        const QString t = V.toString();
        return t.isEmpty() ? QVariant() : QVariant(DecodeTextToBytes(t));
    }
    case idaBlob: case idaPicture: {
        const QString t = V.toString();
        if (t.isEmpty())
            return QVariant();
        return QVariant::fromValue(NewMemoryIStream(DecodeTextToBytes(t)));
    }
    case idaUniText: return Encoded ? QVariant(DecodeTextToUniStr(V.toString())) : V;
    case idaAnsiText: return Encoded ? QVariant(DecodeTextToStr(V.toString())) : V;
    default: return V;
    }
}

QString valueText(const QVariant& V)
{
    if (V.typeId() == QMetaType::Bool)
        return V.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return V.toString();
}

// The display text cut for the XML forms: 30 characters and "..." when longer than 32.
QString cutDisplay(const QString& S) { return S.size() > 32 ? S.left(30) + QStringLiteral("...") : S; }

// The XML value of field I of a record; a conversion failure gives Null.
QVariant xmlValueOf(IidaDataSource* Ds, const void* Rec, int I, bool& Encoded)
{
    try {
        return toXmlValue(Ds->GetFieldsInfo()[I].Def.DataType, Ds->GetTrueValue(Rec, I), Encoded, false);
    } catch (...) {
        Encoded = false;
        return QVariant();
    }
}

QString tableCaption(IidaDataSource* Ds, QString& Version)
{
    auto* t = dynamic_cast<IidaTable*>(Ds);
    if (!t)
        return QString();
    const TidaTableInfo info = t->GetTableInfo();
    Version = QString::number(info.Version.Major) + u'.' + QString::number(info.Version.Minor);
    return IdaFileTypeName(info.FileType);
}

} // namespace

IXmlDocumentPtr TidaDataSource::RecordToXML(const void* Rec, bool WithBlobs, bool SaveCaptions)
{
    IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("record"));
    IXmlNodePtr root = doc->DocumentElement();
    if (SaveCaptions) {
        QString version;
        const QString caption = tableCaption(this, version);
        if (!version.isEmpty()) {
            root->SetCaption(caption);
            root->SetAttributes(QStringLiteral("version"), version);
        }
    }
    for (int i = 0; i < FFields.size(); ++i) {
        const TidaFieldInfo& f = FFields[i];
        if (f.Ignore || (!WithBlobs && IdaIsBlobType(f.Def.DataType)))
            continue;
        try {
            bool encoded = false;
            const QVariant v = xmlValueOf(this, Rec, i, encoded);
            QString caption, desc;
            if (SaveCaptions) {
                caption = f.Def.Caption;
                const QString shown = cutDisplay(GetValueAsString(Rec, i));
                if (shown != valueText(v))
                    desc = shown;
            }
            IXmlNodePtr node = root->Write(f.XmlName, v, caption, desc);
            if (encoded)
                node->SetAttributes(kCode, k3to4);
        } catch (...) {
            // A field that cannot be written is left out.
        }
    }
    return doc;
}

namespace {
QByteArray encXml(const QString& S) { return EncodeXmlEntities(S, false).toUtf8(); }

// Appends S with EncodeXmlEntities's entities, in UTF-8; false (nothing
// appended) for a text holding a character from U+D800 up, which goes the
// general way. The length is counted first and the bytes written in place.
bool appendXmlUtf8(QByteArray& Out, QStringView S)
{
    qsizetype length = 0;
    for (const QChar ch : S) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            if (c < 32)
                length += c < 10 ? 4 : 5;
            else if (c == '"')
                length += 6;
            else if (c == '&')
                length += 5;
            else if (c == '<' || c == '>')
                length += 4;
            else
                length += 1;
        } else if (c < 0x800)
            length += 2;
        else if (c < 0xD800)
            length += 3;
        else
            return false;
    }
    const qsizetype from = Out.size();
    Out.resize(from + length);
    char* p = Out.data() + from;
    const auto put = [&p](const char* Text, int N) {
        std::memcpy(p, Text, size_t(N));
        p += N;
    };
    for (const QChar ch : S) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            if (c < 32) {
                *p++ = '&';
                *p++ = '#';
                if (c >= 10)
                    *p++ = char('0' + c / 10);
                *p++ = char('0' + c % 10);
                *p++ = ';';
                continue;
            }
            switch (c) {
            case '"': put("&quot;", 6); break;
            case '&': put("&amp;", 5); break;
            case '<': put("&lt;", 4); break;
            case '>': put("&gt;", 4); break;
            default: *p++ = char(c);
            }
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    return true;
}

void appendXmlText(QByteArray& Out, const QString& S)
{
    if (!appendXmlUtf8(Out, S))
        Out += encXml(S);
}

bool isWholeType(TidaFieldType t)
{
    switch (t) {
    case idaByte: case idaWord16: case idaWord32: case idaInt8: case idaInt16: case idaInt32:
    case idaInt64: case idaSingle: case idaDouble: case idaExtended: case idaAutoInc: return true;
    default: return false;
    }
}

bool isWholeValue(const QVariant& V)
{
    const int id = V.typeId();
    return id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong;
}

// The bytes of a binary field's value, as toXmlValue encodes them; false
// for another field or a value that is written empty (which the general
// way writes).
bool binaryBytes(TidaFieldType Type, const QVariant& V, QByteArray& Bytes)
{
    if (VarIsNull(V))
        return false;
    try {
        switch (Type) {
        case idaByteArray:
            if (V.typeId() != QMetaType::QByteArray)
                return false;
            Bytes = V.toByteArray();
            return true;
        case idaBlob: case idaPicture: {
            const IStreamPtr s = V.value<IStreamPtr>();
            if (!s)
                return false;
            // A memory stream's bytes are shared, not read through a copy;
            // it is left at its end as a reading leaves it.
            if (TMemoryIStream* m = s->AsMemory()) {
                Bytes = m->Data();
                m->Seek(0, IStream::STREAM_SEEK_END);
            } else {
                Bytes = IStreamToBytes(s);
            }
            return true;
        }
        default: return false;
        }
    } catch (...) {
        return false;
    }
}

// Appends the Base64 digits of Bytes (toBase64's, padded) in place.
void appendBase64(QByteArray& Out, const QByteArray& Bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const qsizetype n = Bytes.size();
    const qsizetype from = Out.size();
    Out.resize(from + (n + 2) / 3 * 4);
    char* p = Out.data() + from;
    const auto* b = reinterpret_cast<const unsigned char*>(Bytes.constData());
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3, p += 4) {
        const uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]);
        p[0] = digits[v >> 18];
        p[1] = digits[(v >> 12) & 63];
        p[2] = digits[(v >> 6) & 63];
        p[3] = digits[v & 63];
    }
    if (i < n) {
        const bool two = i + 1 < n;
        const uint32_t v = uint32_t(b[i]) << 16 | (two ? uint32_t(b[i + 1]) << 8 : 0u);
        p[0] = digits[v >> 18];
        p[1] = digits[(v >> 12) & 63];
        p[2] = two ? digits[(v >> 6) & 63] : '=';
        p[3] = '=';
    }
}

// The true value of field I; false when it cannot be read.
bool readTrueValue(IidaDataSource& Ds, const void* Rec, int I, QVariant& Value)
{
    try {
        Value = Ds.GetTrueValue(Rec, I);
        return true;
    } catch (...) {
        return false;
    }
}

// IntToStrGrouped's form of N, |N| below 10^9: the digits in threes parted
// by blanks. Returns the length written into Buf (at least 16 bytes).
int groupedDigits(char* Buf, qint64 N)
{
    char digits[12];
    const auto r = std::to_chars(digits, digits + sizeof digits, N < 0 ? -N : N);
    const int len = int(r.ptr - digits);
    int o = 0;
    if (N < 0)
        Buf[o++] = '-';
    for (int i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            Buf[o++] = ' ';
        Buf[o++] = digits[i];
    }
    return o;
}
} // namespace

// A shown text: a plain number's grouped digits (Fast), or the text.
struct TidaDataSource::TXmlShown
{
    bool Fast = false;
    int Size = 0;
    char Digits[16];
    QString Text;

    QLatin1StringView DigitsView() const { return QLatin1StringView(Digits, Size); }
    bool operator==(const TXmlShown& O) const
    {
        if (Fast && O.Fast)
            return DigitsView() == O.DigitsView();
        if (Fast)
            return O.Text == DigitsView();
        if (O.Fast)
            return Text == O.DigitsView();
        return Text == O.Text;
    }
    // Whether it is another text than T (its element's text).
    bool Differs(QStringView T) const { return Fast ? DigitsView() != T : Text != T; }
    bool Differs(QLatin1StringView T) const { return Fast ? DigitsView() != T : Text != T; }
    void AppendEncoded(QByteArray& Out) const
    {
        if (Fast)
            Out.append(Digits, Size);
        else
            appendXmlText(Out, Text);
    }
};

bool TidaDataSource::XmlWritten(int I, bool WithBlobs) const
{
    const TidaFieldInfo& f = FFields[I];
    return !f.Ignore && (WithBlobs || !IdaIsBlobType(f.Def.DataType));
}

QByteArray TidaDataSource::XmlRecordStart(bool SaveCaptions)
{
    static const QByteArray plain = QByteArrayLiteral("<?xml version=\"1.0\"?><record>");
    if (!SaveCaptions)
        return plain;
    // Whether this source is a table does not change: asked once.
    if (!FXmlTableAsked) {
        FXmlTableAsked = true;
        FXmlTable = dynamic_cast<IidaTable*>(this);
    }
    if (!FXmlTable)
        return plain;
    // The head is made anew only when the table's type or version changed
    // (a restructure), not of their texts for every record.
    const TidaTableInfo info = FXmlTable->GetTableInfo();
    if (FXmlHead.isEmpty() || int(info.FileType) != FXmlHeadType ||
        info.Version.ToWord() != FXmlHeadVersion.ToWord()) {
        QString version;
        const QString caption = tableCaption(this, version);
        FXmlHeadType = int(info.FileType);
        FXmlHeadVersion = info.Version;
        FXmlHead = "<?xml version=\"1.0\"?><record caption=\"" + encXml(caption) + "\" version=\"" +
                   encXml(version) + "\">";
    }
    return FXmlHead;
}

void TidaDataSource::XmlShownOf(const void* Rec, int I, bool Read, const QVariant& Value, TXmlShown& Shown)
{
    const TidaFieldInfo& f = FFields[I];
    const TidaFieldType type = f.Def.DataType;
    Shown.Fast = false;
    if (!Read) {
        Shown.Text = cutDisplay(GetValueAsString(Rec, I));
        return;
    }
    // As GetValueAsString shows it: through the value hook.
    QVariant hooked = Value;
    if (FStoredProc)
        FStoredProc(Rec, I, f.Def.Name, hooked);
    // A whole number below 10^9 of a number column is its grouped digits
    // (IdaValueToDisplay's form), which no cut shortens.
    if (isWholeType(type) && isWholeValue(hooked)) {
        const qint64 n = hooked.toLongLong();
        if (n > -1000000000 && n < 1000000000) {
            Shown.Fast = true;
            Shown.Size = groupedDigits(Shown.Digits, n);
            return;
        }
    }
    Shown.Text = cutDisplay(IdaValueToDisplay(type, hooked));
}

namespace {
// A field of these types is its stored bytes, which a memo can be keyed by.
bool isByteKeyed(TidaFieldType t)
{
    switch (t) {
    case idaBoolean: case idaByte: case idaWord16: case idaWord32: case idaInt8: case idaInt16:
    case idaInt32: case idaInt64: case idaAutoInc: case idaSingle: case idaDouble:
    case idaDate: case idaTime: case idaDateTime: return true;
    default: return false;
    }
}

// A column of more distinct values than this starts its memo anew; one
// that took fewer elements from it than half of those it kept then rests for
// MemoRest elements before it keeps again.
constexpr qsizetype MaxMemoTails = 4096;
constexpr qsizetype MemoRest = 16 * MaxMemoTails;
} // namespace

TidaDataSource::TXmlMemo* TidaDataSource::XmlMemoOf(const void* Rec, int I, bool SaveCaptions, uint64_t& Key)
{
    const TidaFieldInfo& f = FFields[I];
    const TidaFieldType type = f.Def.DataType;
    const int size = IdaFieldSize(f.Def);
    if (!isByteKeyed(type) || size <= 0 || size > int(sizeof Key) || f.Ignore || FConcealed.contains(I) ||
        !ValuesFromBytes())
        return nullptr;
    // Without captions no hook is asked; a whole number's digits cost less
    // than their look-up.
    if (!SaveCaptions && !isFloat(type) && !isDate(type))
        return nullptr;
    uint64_t stamp = 1;
    if (SaveCaptions && FStoredProc) {
        if (!FShownByValue)
            return nullptr;
        stamp = FShownByValue(I);
        if (stamp == 0)
            return nullptr;
    }
    // A date's ISO form carries the UTC offset of the moment it is written.
    const int offset = isDate(type) ? CurrentUtcOffsetSeconds() : 0;
    std::vector<TXmlMemo>& memos = FXmlMemos[SaveCaptions ? 1 : 0];
    if (memos.size() <= size_t(I))
        memos.resize(size_t(I) + 1);
    TXmlMemo& m = memos[size_t(I)];
    if (m.Stamp != stamp || m.UtcOffset != offset) {
        m.Tails.clear();
        m.Stamp = stamp;
        m.UtcOffset = offset;
        m.Hits = 0;
        m.Resting = 0;
    } else if (m.Tails.size() >= MaxMemoTails) {
        if (m.Hits < m.Tails.size() / 2)
            m.Resting = MemoRest;
        m.Tails.clear();
        m.Hits = 0;
    }
    Key = 0;
    std::memcpy(&Key, static_cast<const char*>(Rec) + f.LogOffset, size_t(size));
    return &m;
}

bool TidaDataSource::AppendXmlField(QByteArray& Out, const void* Rec, int I, bool SaveCaptions, TXmlShown* Shown)
{
    const TidaFieldInfo& f = FFields[I];
    const TidaFieldType type = f.Def.DataType;
    // The closing tag: the opening one's name.
    const auto close = [&] {
        const QByteArray& tag = XmlOpening(f, I, false);
        Out += "</";
        Out.append(tag.constData() + 1, tag.size() - 1);
        Out += '>';
    };
    uint64_t key = 0;
    TXmlMemo* memo = XmlMemoOf(Rec, I, SaveCaptions, key);
    // A resting memo neither gives nor keeps, but the element still follows
    // from the stored bytes alone.
    const bool keeping = memo && (memo->Resting == 0 || --memo->Resting == 0);
    if (keeping) {
        const auto kept = memo->Tails.constFind(key);
        if (kept != memo->Tails.cend()) {
            ++memo->Hits;
            Out += XmlOpening(f, I, SaveCaptions);
            Out += *kept;
            close();
            return true;
        }
    }
    // The true value is read once for both the element's text and its
    // shown form.
    QVariant value;
    const bool read = readTrueValue(*this, Rec, I, value);
    TXmlShown own;
    TXmlShown& shown = Shown ? *Shown : own;
    if (SaveCaptions)
        XmlShownOf(Rec, I, read, value, shown);
    Out += XmlOpening(f, I, SaveCaptions);
    const qsizetype tail = Out.size();
    if (read && isWholeValue(value) && !isFloat(type) && !isDate(type)) {
        // A whole number is its digits, which need no XML entities.
        char digits[24];
        const auto r = value.typeId() == QMetaType::UInt
                           ? std::to_chars(digits, digits + sizeof digits, value.toUInt())
                           : std::to_chars(digits, digits + sizeof digits, value.toLongLong());
        const QLatin1StringView text(digits, r.ptr - digits);
        if (SaveCaptions && shown.Differs(text)) {
            Out += " desc=\"";
            shown.AppendEncoded(Out);
            Out += '"';
        }
        Out += '>';
        Out.append(digits, r.ptr - digits);
    } else if (QByteArray bytes; read && binaryBytes(type, value, bytes)) {
        // Binary data is its Base64 digits, which need no XML entities and
        // go into the document without a string between: straight into it
        // where no shown text is compared with them.
        if (!SaveCaptions) {
            Out += " code=\"3to4\">";
            appendBase64(Out, bytes);
        } else {
            QByteArray digits;
            appendBase64(digits, bytes);
            if (shown.Differs(QLatin1StringView(digits))) {
                Out += " desc=\"";
                shown.AppendEncoded(Out);
                Out += '"';
            }
            Out += " code=\"3to4\">";
            Out += digits;
        }
    } else {
        bool encoded = false;
        QVariant v;
        if (read) {
            try {
                v = toXmlValue(type, value, encoded, false);
            } catch (...) {
                encoded = false;
            }
        }
        const QString t = valueText(v);
        if (SaveCaptions && shown.Differs(QStringView(t))) {
            Out += " desc=\"";
            shown.AppendEncoded(Out);
            Out += '"';
        }
        if (encoded)
            Out += " code=\"3to4\"";
        Out += '>';
        appendXmlText(Out, t);
    }
    if (keeping)
        memo->Tails.insert(key, Out.sliced(tail));
    close();
    return memo != nullptr;
}

QString TidaDataSource::RecordToXMLText(const void* Rec, bool WithBlobs, bool SaveCaptions)
{
    // Built as the UTF-8 document, then carried one byte per character.
    return AnsiDecode(RecordToXMLBytes(Rec, WithBlobs, SaveCaptions));
}

QByteArray TidaDataSource::RecordToXMLBytes(const void* Rec, bool WithBlobs, bool SaveCaptions)
{
    QByteArray out = XmlRecordStart(SaveCaptions);
    qsizetype& last = FXmlLastSize[SaveCaptions ? 1 : 0];
    out.reserve(std::max(out.size() + 64 * FFields.size(), last + last / 8));
    for (int i = 0; i < FFields.size(); ++i)
        if (XmlWritten(i, WithBlobs))
            AppendXmlField(out, Rec, i, SaveCaptions, nullptr);
    out += "</record>";
    last = out.size();
    return out;
}

void TidaDataSource::RecordsToXMLText(const void* OldRec, const void* NewRec, bool WithBlobs, bool SaveCaptions,
                                      QString& OldText, QString& NewText)
{
    if (!OldRec || !NewRec) {
        IidaDataSource::RecordsToXMLText(OldRec, NewRec, WithBlobs, SaveCaptions, OldText, NewText);
        return;
    }
    QByteArray before, after;
    RecordPairToXMLBytes(OldRec, NewRec, WithBlobs, SaveCaptions, before, after);
    OldText = AnsiDecode(before);
    NewText = AnsiDecode(after);
}

void TidaDataSource::RecordsToXMLBytes(const void* OldRec, const void* NewRec, bool WithBlobs, bool SaveCaptions,
                                       QByteArray& OldXml, QByteArray& NewXml)
{
    if (OldRec && NewRec) {
        RecordPairToXMLBytes(OldRec, NewRec, WithBlobs, SaveCaptions, OldXml, NewXml);
        return;
    }
    OldXml = OldRec ? RecordToXMLBytes(OldRec, WithBlobs, SaveCaptions) : QByteArray();
    NewXml = NewRec ? RecordToXMLBytes(NewRec, WithBlobs, SaveCaptions) : QByteArray();
}

void TidaDataSource::RecordPairToXMLBytes(const void* OldRec, const void* NewRec, bool WithBlobs, bool SaveCaptions,
                                          QByteArray& before, QByteArray& after)
{
    before = XmlRecordStart(SaveCaptions);
    qsizetype& last = FXmlLastSize[SaveCaptions ? 1 : 0];
    before.reserve(std::max(before.size() + 64 * FFields.size(), last + last / 8));
    after = before;
    after.reserve(before.capacity());
    const char* o = static_cast<const char*>(OldRec);
    const char* n = static_cast<const char*>(NewRec);
    TXmlShown shown, newShown;
    for (int i = 0; i < FFields.size(); ++i) {
        if (!XmlWritten(i, WithBlobs))
            continue;
        const qsizetype from = before.size();
        const bool byValue = AppendXmlField(before, OldRec, i, SaveCaptions, &shown);
        // The same stored bytes are the same value, and with the same shown
        // text the same element; only a value hook can show them otherwise,
        // and not one that shows the field by its value alone.
        const TidaFieldInfo& f = FFields[i];
        const bool alike = std::memcmp(o + f.LogOffset, n + f.LogOffset, size_t(IdaFieldSize(f.Def))) == 0;
        bool same = alike;
        if (alike && SaveCaptions && FStoredProc && !byValue) {
            QVariant value;
            const bool read = readTrueValue(*this, NewRec, i, value);
            XmlShownOf(NewRec, i, read, value, newShown);
            same = newShown == shown;
        }
        if (same)
            after.append(before.constData() + from, before.size() - from);
        else
            AppendXmlField(after, NewRec, i, SaveCaptions, nullptr);
    }
    before += "</record>";
    after += "</record>";
    last = std::max(before.size(), after.size());
}

const QByteArray& TidaDataSource::XmlOpening(const TidaFieldInfo& Field, int Index, bool WithCaption)
{
    if (FXmlOpenings.size() <= size_t(Index))
        FXmlOpenings.resize(size_t(Index) + 1);
    TXmlOpening& o = FXmlOpenings[size_t(Index)];
    // The field's own strings, shared with the copy kept, need no comparing.
    const bool kept = !o.Tag[0].isEmpty() &&
                      ((o.Name.constData() == Field.XmlName.constData() && o.Name.size() == Field.XmlName.size()) ||
                       o.Name == Field.XmlName) &&
                      ((o.Caption.constData() == Field.Def.Caption.constData() &&
                        o.Caption.size() == Field.Def.Caption.size()) ||
                       o.Caption == Field.Def.Caption);
    if (!kept) {
        o.Name = Field.XmlName;
        o.Caption = Field.Def.Caption;
        o.Tag[0] = '<' + o.Name.toUtf8();
        o.Tag[1] = o.Tag[0] + " caption=\"" + EncodeXmlEntities(o.Caption, false).toUtf8() + '"';
    }
    return o.Tag[WithCaption ? 1 : 0];
}

IXmlNodePtr IdaXmlFieldNode(const IXmlNodePtr& Record, const TidaField& Field)
{
    if (IXmlNodePtr node = Record->Find(StrToXmlName(Field.Name)); node && !VarIsNull(node->Value()))
        return node;
    for (const QString& old : Field.OldName.split(u';', Qt::SkipEmptyParts))
        if (IXmlNodePtr node = Record->Find(StrToXmlName(old.trimmed())); node && !VarIsNull(node->Value()))
            return node;
    return nullptr;
}

void IdaRecordFromXML(const TidaFields& Fields, void* Rec, const IXmlDocumentPtr& Xml)
{
    IXmlNodePtr root = Xml ? Xml->DocumentElement() : nullptr;
    if (!root)
        return;
    if (root->Name() != QStringLiteral("record")) {
        WriteLogLine(mtErr, QStringLiteral("TidaDataSource.RecordFromXML: unexcepted document element name"));
        return;
    }
    char* r = static_cast<char*>(Rec);
    int offset = 0;
    for (const TidaField& f : Fields) {
        if (f.Mode == fmCalculated)
            continue;
        const IXmlNodePtr node = IdaXmlFieldNode(root, f);
        QVariant v;
        if (node) {
            try {
                v = fromXmlValue(f.DataType, node->Value(),
                                 node->GetAttributes(kCode).toString() == k3to4);
            } catch (...) {
                v = QVariant();
            }
        }
        try {
            SetIdaFieldValue(f, r + offset, v);
        } catch (...) {
            NullIdaField(f, r + offset);
        }
        offset += IdaFieldSize(f);
    }
}

void TidaDataSource::RecordFromXML(void* Rec, const IXmlDocumentPtr& Xml)
{
    IdaRecordFromXML(GetFieldList(), Rec, Xml);
}

QVariant TidaDataSource::GetXMLValue(const void* Rec, int Field)
{
    try {
        bool encoded = false;
        return toXmlValue(fieldAt(Field, "GetValue").Def.DataType, GetTrueValue(Rec, Field), encoded, true);
    } catch (...) {
        return QVariant();
    }
}

QVariant TidaDataSource::GetXMLValue(const void* Rec, const QString& Field)
{
    return GetXMLValue(Rec, FieldIndex(Field));
}

void TidaDataSource::SetXMLValue(void* Rec, int Field, const QVariant& Value)
{
    const TidaFieldInfo& f = fieldAt(Field, "SetValue");
    QVariant v;
    try {
        v = fromXmlValue(f.Def.DataType, Value, false);
    } catch (...) {
        v = QVariant();
    }
    SetValue(Rec, Field, v);
}

void TidaDataSource::SetXMLValue(void* Rec, const QString& Field, const QVariant& Value)
{
    SetXMLValue(Rec, FieldIndex(Field), Value);
}

IXmlDocumentPtr TidaQuery::XML(const QString& RootNodeName, bool FldDesc, bool BinRec)
{
    IXmlDocumentPtr doc = TXmlDocument::Create(RootNodeName);
    IXmlNodePtr root = doc->DocumentElement();
    if (FldDesc) {
        root->Write(QStringLiteral("query-text"), FQuery);
        IXmlNodePtr fields = root->Write(QStringLiteral("fields"), QVariant());
        for (const TidaFieldInfo& f : FFields) {
            IXmlNodePtr field = fields->Write(QStringLiteral("field"), QVariant());
            field->Write(QStringLiteral("name"), f.XmlName);
            IXmlNodePtr type = field->Write(QStringLiteral("data-type"), FieldTypeNames[f.Def.DataType]);
            if (f.Def.DataSize != 0)
                type->SetAttributes(QStringLiteral("size"), int(f.Def.DataSize));
        }
    }
    IXmlNodePtr records = root->Write(QStringLiteral("records"), QVariant());
    records->SetAttributes(QStringLiteral("readed"), FRowsReaded);
    records->SetAttributes(QStringLiteral("affected"), FRowsAffected);
    if (FRowsReaded > 0 && First()) {
        std::vector<char> rec(size_t(std::max(FRecordSize, 1)), 0);
        QByteArray raw;
        while (RecordRead(rec.data(), true)) {
            if (BinRec)
                raw.append(rec.data(), FRecordSize);
            else
                records->Add(RecordToXML(rec.data(), true, false)->DocumentElement());
            RecordNull(rec.data());
            if (!Next())
                break;
        }
        if (BinRec)
            records->SetValue(EncodeBinToText(raw));
    }
    FLastError = TIdaError();
    return doc;
}

// ---- the text form of the table information ---------------------------------

QString TableInfoToStr(const TidaTableInfo& Info)
{
    QStringList pairs;
    auto add = [&pairs](const char* name, const QString& value) {
        if (!value.isEmpty())
            pairs.append(QString::fromLatin1(name) + u'=' + value);
    };
    add("file-type", QString::number(int(Info.FileType)));
    add("version", QString::number(Info.Version.Major) + u'.' + QString::number(Info.Version.Minor));
    add("owner-public-id", QString::number(Info.Owner));
    add("app-name", Info.AppName);
    add("created", DateTimeToIso(Info.Created));
    add("comment", Info.Comment);
    return ListToCommaText(pairs);
}

TidaTableInfo StrToTableInfo(const QString& S)
{
    TidaTableInfo r;
    if (S.isEmpty())
        return r;
    for (const QString& item : CommaTextToList(S)) {
        const int eq = item.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = item.left(eq), value = item.mid(eq + 1);
        if (name == QStringLiteral("file-type")) {
            const uint v = value.toUInt();
            r.FileType = v < 256 ? TidaFileType(v) : ftUndetermined;
        } else if (name == QStringLiteral("version")) {
            StrToVersion(value, r.Version);
        } else if (name == QStringLiteral("owner-public-id")) {
            r.Owner = value.toUInt();
        } else if (name == QStringLiteral("app-name")) {
            r.AppName = value;
        } else if (name == QStringLiteral("created")) {
            r.Created = IsoToDateTime(value);
        } else if (name == QStringLiteral("comment")) {
            r.Comment = value;
        }
    }
    return r;
}
