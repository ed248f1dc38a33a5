/*
 * Reads the Exif, IPTC and comment data of JPEG and TIFF images and gives it out as tag entries,
 * summary fields, text, XML and a thumbnail. A read starts in ProcessFile or ProcessBytes, which
 * reset the object and run a reader under Guarded. The reader keeps the raw blocks in sections and
 * notes their indexes, and DecodeTiff passes the decoded Exif tags one by one to
 * TImageInfo::AddTag. AddTag fills both the summary fields and the list that the lookups, the XML
 * and Calc35Equiv work on. Byte order is found once per block and must be set before numbers are
 * taken from raw bytes.
 */
#include "kernel/documents/metadata/ExifReader.h"
#include "kernel/documents/metadata/Iptc.h"
#include "kernel/documents/metadata/MakerNotes.h"
#include "kernel/documents/metadata/MetadataText.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <mutex>

#include <exiv2/exiv2.hpp>

namespace {

// ErrStr starts a read as NotExif and becomes this text only when Guarded sees success, so
// toString and toLongString compare with it rather than with an empty string.
const QString NoError = QStringLiteral("<none>");
const QString NotExif = QStringLiteral("Not an EXIF file");
const QString IllegalExif = QStringLiteral("Illegal Exif construction");
const QString CrLf = QStringLiteral("\r\n");

// The index of the main table's "Unknown" row, which stands for every tag
// the table does not name; the rows before it are the ones looked up.
constexpr int UnknownRow = 250;

const TFormatSettings& Fs() { return InvariantFormatSettings(); }

// The library reports damaged data on its own channel as well as by
// exceptions; the exceptions are enough here.
void MuteLibrary()
{
    // The log level is global to the library, so it is set once per process, even when several
    // threads get here together.
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

bool IsBlankOrControl(QChar C) { return C.unicode() <= 32; }

// Drops every code unit up to 32 at both ends, so zero bytes and line breaks go as well as blanks.
// Text made only of these comes out empty.
QString TrimBlanksAndControls(const QString& Text)
{
    qsizetype from = 0, to = Text.size();
    while (from < to && IsBlankOrControl(Text[from]))
        ++from;
    while (to > from && IsBlankOrControl(Text[to - 1]))
        --to;
    return Text.mid(from, to - from);
}

// A tag name as an element name: characters that names cannot hold (such
// as the "/" of "IPTC/NAA") become "_".
QString XmlName(const QString& Name)
{
    QString s = Name;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // Digits, "-" and "." may stand in a name but not begin it: "2nd" becomes "_nd", while
        // "A2" stays as it is.
        const bool ok = c.isLetter() || c == u'_' || (i > 0 && (c.isDigit() || c == u'-' || c == u'.'));
        if (!ok)
            s[i] = u'_';
    }
    return s.isEmpty() ? QStringLiteral("_") : s;
}

// Cuts one JPEG image out of data that may have other bytes around it. An image start followed by
// a quantization table is preferred, then one followed by a Huffman table, then one followed by
// any marker. The result is empty when there is no start or no end.
QByteArray JpegBetween(const QByteArray& Data)
{
    qsizetype start = Data.indexOf(QByteArray::fromHex("ffd8ffdb"));
    if (start < 0)
        start = Data.indexOf(QByteArray::fromHex("ffd8ffc4"));
    if (start < 0)
        start = Data.indexOf(QByteArray::fromHex("ffd8ff"));
    if (start < 0)
        return QByteArray();
    // The search begins behind the two bytes of the start marker, and the two bytes of the end
    // marker are kept in the result.
    const qsizetype end = Data.indexOf(QByteArray::fromHex("ffd9"), start + 2);
    return end < 0 ? QByteArray() : Data.mid(start, end + 2 - start);
}

} // namespace

// ------------------------------------------------------------------ tEndInd

uint32_t tEndInd::CvtUnsigned(const QByteArray& Data, qsizetype Offset, int Bytes) const
{
    // A range outside the data reads as 0, so a caller that must tell a short value from a real
    // zero has to check the size itself, as GetNumber does for floating values.
    if (Offset < 0 || Bytes <= 0 || Offset + Bytes > Data.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(Data.constData()) + Offset;
    uint32_t v = 0;
    // The bytes 01 02 give 0x0102 = 258 in Motorola order and 0x0201 = 513 otherwise. The result
    // has room for four bytes.
    for (int i = 0; i < Bytes; ++i)
        v = MotorolaOrder ? (v << 8) | p[i] : v | (uint32_t(p[i]) << (8 * i));
    return v;
}

// The reverse of CvtUnsigned for four bytes: 258 becomes 00 00 01 02 in Motorola order and 02 01
// 00 00 otherwise.
QByteArray tEndInd::Put32s(uint32_t Value) const
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[MotorolaOrder ? 3 - i : i] = char((Value >> (8 * i)) & 0xFF);
    return b;
}

// ---------------------------------------------------------------- TImageInfo

TImageInfo::TImageInfo(TimgData* Parent, int BuildList) : parent(Parent), BuildList(BuildList) {}

int TImageInfo::LookupTag(const QString& Name) const { return IndexOf(FITagArray, &TTagEntry::Name, Name); }

QString TImageInfo::LookupTagVal(const QString& Name) const
{
    const int i = LookupTag(Name);
    return i < 0 ? QString() : FITagArray[i].Data;
}

// Answers -1 for a missing tag but 0 for a tag whose text is not a whole number, such as "1/60".
// GetRawInt works from the bytes instead of the text.
int TImageInfo::LookupTagInt(const QString& Name) const
{
    const int i = LookupTag(Name);
    return i < 0 ? -1 : FITagArray[i].Data.trimmed().toInt();
}

int TImageInfo::LookupTagByDesc(const QString& Desc) const { return IndexOf(FITagArray, &TTagEntry::Desc, Desc); }

// Returns a copy, or an empty entry when the tag is missing; a change to the copy reaches the list
// only through SetTagByName.
TTagEntry TImageInfo::GetTagByName(const QString& Name) const
{
    const int i = LookupTag(Name);
    return i < 0 ? TTagEntry() : FITagArray[i];
}

TTagEntry TImageInfo::GetTagByDesc(const QString& Desc) const
{
    const int i = LookupTagByDesc(Desc);
    return i < 0 ? TTagEntry() : FITagArray[i];
}

// Replaces the entry found under Name or appends a new one. The name inside Entry is not compared
// with Name, so the caller keeps the two in step.
void TImageInfo::SetTagByName(const QString& Name, const TTagEntry& Entry)
{
    const int i = LookupTag(Name);
    if (i < 0)
        FITagArray << Entry;
    else
        FITagArray[i] = Entry;
}

TTagEntry TImageInfo::GetTagElement(int Index) const
{
    return Index >= 0 && Index < FITagArray.size() ? FITagArray[Index] : TTagEntry();
}

// An index outside the list is ignored; this never makes the list longer.
void TImageInfo::SetTagElement(int Index, const TTagEntry& Entry)
{
    if (Index >= 0 && Index < FITagArray.size())
        FITagArray[Index] = Entry;
}

// Finds the row that defines a tag, not a tag of the image. Case is ignored, the first match wins,
// and -1 means that no row before the "Unknown" one has the name.
int TImageInfo::LookupTagDefn(const QString& Name)
{
    const QList<TTagEntry>& table = ExifTagTable();
    for (int i = 0; i < UnknownRow; ++i)
        if (table[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Each call goes on from where FIterator stopped, so entries that share a TID come out one per
// call. After the last one the answer is false with an empty Entry, and it stays so until
// FIterator is set back or the list grows.
bool TImageInfo::IterateFoundTags(uint32_t TID, TTagEntry& Entry)
{
    while (FIterator < FITagArray.size()) {
        const TTagEntry& e = FITagArray[FIterator++];
        if (e.TID == TID) {
            Entry = e;
            return true;
        }
    }
    Entry = TTagEntry();
    return false;
}

// Works from the stored bytes, so the formatting of the tag's text has no influence. A missing tag
// and a zero value both give 0.
double TImageInfo::GetRawFloat(const QString& Name) const
{
    const int i = LookupTag(Name);
    return i < 0 ? 0 : GetNumber(FITagArray[i].Raw, FITagArray[i].TType);
}

int TImageInfo::GetRawInt(const QString& Name) const { return int(std::lround(GetRawFloat(Name))); }

// Gives the first value in Raw as a number; further values are ignored. An unknown format gives 0.
double TImageInfo::GetNumber(const QByteArray& Raw, int Format) const
{
    switch (Format) {
    case 1: case 3: case 4: case 6: case 8: case 9:
        return double(int32_t(CvtUnsigned(Raw, 0, TiffFormatBytes(Format))));
    case 5: case 10: {
        // A rational is a numerator followed by a denominator: 1 and 4 give 0.25. A zero
        // denominator gives 0 instead of a division by zero.
        const double d = double(int32_t(CvtUnsigned(Raw, 4, 4)));
        return d == 0 ? 0 : double(int32_t(CvtUnsigned(Raw, 0, 4))) / d;
    }
    case 11: {
        if (Raw.size() < 4)
            return 0;
        // CvtUnsigned puts the bytes into the machine's own order first; copying the bits then
        // keeps the floating pattern, which a numeric conversion would change.
        const uint32_t bits = CvtUnsigned(Raw, 0, 4);
        float f;
        std::memcpy(&f, &bits, 4);
        return double(f);
    }
    case 12: {
        if (Raw.size() < 8)
            return 0;
        // An eight-byte value is put together from two halves, and in Motorola order the high half
        // comes first.
        const uint64_t lo = CvtUnsigned(Raw, MotorolaOrder ? 4 : 0, 4);
        const uint64_t hi = CvtUnsigned(Raw, MotorolaOrder ? 0 : 4, 4);
        const uint64_t bits = (hi << 32) | lo;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    default:
        return 0;
    }
}

// Turns all values of a tag into one text, joined by ", ", and then applies the row's format
// string if it has one.
QString TImageInfo::FormatNumber(const QByteArray& Raw, int Format, const QString& Code,
                                 const QString& FormatS) const
{
    const int bytes = TiffFormatBytes(Format);
    if (bytes == 0)
        return QStringLiteral("0");
    // Bytes left over after the last whole value are dropped: 7 bytes of a two-byte format give 3
    // values. The limit of 128 keeps large arrays from making huge texts.
    const int count = int(std::min<qsizetype>(Raw.size() / bytes, 128));
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        const QByteArray one = Raw.mid(qsizetype(i) * bytes, bytes);
        switch (Format) {
        case 1: case 3: case 4: case 6: case 8: case 9: {
            QString s = QString::number(int32_t(CvtUnsigned(one, 0, bytes)));
            // Each value is decoded by itself, before joining, so a list of codes becomes a list
            // of meanings.
            if (!Code.isEmpty())
                s = DecodeCode(Code, s);
            parts << s;
            break;
        }
        case 5: case 10:
            // Rationals stay fractions, such as "1/60"; they are divided only when FormatS asks
            // for a number.
            parts << QStringLiteral("%1/%2").arg(int32_t(CvtUnsigned(one, 0, 4))).arg(int32_t(CvtUnsigned(one, 4, 4)));
            break;
        case 11: case 12: {
            // A floating value is shown as the number it holds.
            const double v = GetNumber(one, Format);
            parts << (std::isfinite(v) ? FloatToStr(v, Fs()) : QStringLiteral("?"));
            break;
        }
        default:
            parts << QStringLiteral("?");
        }
    }
    const QString joined = parts.join(QStringLiteral(", "));
    if (FormatS.isEmpty())
        return joined;
    try {
        // A format with "%s" takes the whole joined text, any other takes the first value as a
        // number: 28/10 with "%0.1f" gives "2.8". If formatting throws, the plain joined text is
        // used.
        if (FormatS.contains(QStringLiteral("%s")))
            return ::Format(FormatS, {joined}, Fs());
        const double v = GetNumber(Raw, Format);
        return ::Format(FormatS, {std::isfinite(v) ? v : 0.0}, Fs());
    } catch (const std::exception&) {
        return joined;
    }
}

// Takes one tag as it stands in the image, makes its text and files it in the trace, the summary
// fields and the list, as BuildList asks. Kind 2 looks the tag up among the GPS rows, other kinds
// in the main table; only kind 1 feeds the summary fields.
void TImageInfo::AddTag(int Kind, uint16_t Tag, uint16_t Format, uint32_t Count, const QByteArray& Raw)
{
    // Computed in 64 bits because Count comes from the image and the product can pass 32 bits. A
    // zero count or a format without a size ends here.
    const qint64 declared = qint64(Count) * TiffFormatBytes(Format);
    if (declared == 0)
        return;
    // Bytes that the data do not hold are not made up.
    const QByteArray raw = Raw.left(qsizetype(std::min<qint64>(declared, Raw.size())));
    const QList<TTagEntry>& table = Kind == 2 ? GpsTagTable() : ExifTagTable();
    const int rows = Kind == 2 ? int(table.size()) : UnknownRow;
    int found = -1;
    // The loop runs to the end on purpose of the result: when several rows share a tag number, the
    // last one is taken.
    for (int i = 0; i < rows; ++i)
        if (table[i].Tag == Tag)
            found = i;
    const TTagEntry& row = found >= 0 ? table[found] : ExifTagTable()[UnknownRow];

    QString text;
    // In blList mode the text stays empty, and so do the fields taken from it, such as CameraMake
    // and DateTime. Fields read from the bytes, such as Width, are filled in every mode.
    if (BuildList == blValues || BuildList == blBoth) {
        if (Format == 2)
            text = Utf8OrAnsiDecode(raw.endsWith('\0') ? raw.chopped(1) : raw);
        else if (Format == 7) {
            // Undefined data is shown in quotes and only up to its first zero byte, unlike format
            // 2, which loses just one closing zero.
            const qsizetype nul = raw.indexOf('\0');
            text = u'"' + Utf8OrAnsiDecode(nul < 0 ? raw : raw.left(nul)) + u'"';
        } else
            text = FormatNumber(raw, Format, row.Code, row.FormatS);
        if (row.Tag != 0 && row.CallBack)
            text = row.CallBack(text);
        else
            text = MakePrintable(text);
        // The comment is decoded again from the bytes because the text above ends at the first
        // zero: a prefix of "ASCII" padded with zeros would leave nothing but the prefix.
        if (Kind == 1 && Tag == 0x9286) {
            // Every byte after the 8-byte character-code prefix is the comment.
            Comments = TrimBlanksAndControls(Utf8OrAnsiDecode(raw.mid(8)));
            text = Comments;
        }
        TraceStr += CrLf + row.Desc + QStringLiteral(" = ") + text;
    }

    if (Kind == 1) {
        // Where two tags share a field, the one added later wins: 0xA002 after 0x0100 replaces
        // Width, and 0x9003 after 0x0132 replaces DateTime. The separate date texts keep each date
        // for GetImgDateTime.
        switch (Tag) {
        case 0x0100: case 0xA002: Width = int(std::lround(GetNumber(raw, Format))); break;
        case 0x0101: case 0xA003: Height = int(std::lround(GetNumber(raw, Format))); break;
        case 0x010F: CameraMake = text.left(32); break;
        case 0x0110: CameraModel = text.left(40); break;
        case 0x0132: DateTime = text.left(20); DateTimeText = text; break;
        case 0x9003: DateTime = text.left(20); DateTimeOriginalText = text; break;
        case 0x9004: DateTimeDigitizedText = text; break;
        case 0x9000: exifVersion = AnsiDecode(raw.left(6)); break;
        case 0x9209: FlashUsed = int(std::lround(GetNumber(raw, Format))); break;
        case 0x927C: MakerNote = raw; break;
        default: break;
        }
    }

    // The entry starts as a copy of the table row, for its name and description, and then gets the
    // found data. A repeated tag gives a second entry, and a row whose Tag is 0 is not listed.
    if ((BuildList == blList || BuildList == blBoth) && row.Tag != 0) {
        TTagEntry e = row;
        e.Data = text;
        e.Raw = raw;
        e.Size = int(raw.size());
        e.TType = Format;
        FITagArray << e;
    }
}

// Adds an estimated 35 mm focal length when the image states none. It needs Width, Height and the
// listed tags, so it runs after all AddTag calls, and it adds nothing when one of its inputs is
// missing or zero.
void TImageInfo::Calc35Equiv()
{
    if (LookupTag(QStringLiteral("FocalLengthin35mmFilm")) >= 0)
        return;
    int unit = GetRawInt(QStringLiteral("FocalPlaneResolutionUnit"));
    if (unit <= 0)
        unit = GetRawInt(QStringLiteral("ResolutionUnit"));
    // Millimetres per resolution unit: 2 is the inch and 3 the centimetre. Without a known unit
    // the sensor size cannot be worked out.
    const double mm = unit == 2 ? 25.4 : unit == 3 ? 10 : 0;
    if (mm == 0)
        return;
    const double focal = GetRawFloat(QStringLiteral("FocalLength"));
    if (focal == 0)
        return;
    const int xRes = GetRawInt(QStringLiteral("FocalPlaneXResolution"));
    const int yRes = GetRawInt(QStringLiteral("FocalPlaneYResolution"));
    const double w = xRes > 0 ? mm * Width / xRes : 0;
    const double h = yRes > 0 ? mm * Height / yRes : 0;
    if (w * h <= 0)
        return;
    // With unit 3, 3600 x 2400 pixels and a resolution of 2000 both ways, the sensor is 18 x 12
    // mm, its diagonal about 21.63 and the ratio 2, so a 50 mm lens gives "100.00".
    const double ratio = 43.26661531 / std::sqrt(w * w + h * h);
    // The main table must keep a row of this name before the "Unknown" row, since the index is
    // used directly.
    TTagEntry e = ExifTagTable()[LookupTagDefn(QStringLiteral("FocalLengthin35mmFilm"))];
    e.Data = ::Format(QStringLiteral("%5.2f"), {focal * ratio}, Fs());
    e.FormatS = QStringLiteral("%s mm");
    e.TType = 10;
    FITagArray << e;
    TraceStr += CrLf + e.Desc + QStringLiteral(" = ") + e.Data;
}

TDateTime TImageInfo::ExifDateToDateTime(const QString& Text)
{
    // The numbers are the starts of year, month, day, hour, minute and second in a text such as
    // "2004:07:12 10:15:30".
    return MetadataDigitsToDateTime(Text, {0, 5, 8, 11, 14, 17});
}

TDateTime TImageInfo::GetImgDateTime() const
{
    // The first text that is not empty decides, even if a later one would convert better; with no
    // date text the result is 0.
    for (const QString* t : {&DateTimeText, &DateTimeOriginalText, &DateTimeDigitizedText})
        if (!t->isEmpty())
            return ExifDateToDateTime(*t);
    return 0;
}

QString TImageInfo::toString() const
{
    if (!parent || parent->ExifSegment < 0)
        return QString();
    if (parent->ErrStr != NoError)
        return parent->Filename + QStringLiteral(" Exif Error: ") + parent->ErrStr;
    // The size is in whole kilobytes, rounded down, so 2047 bytes show as "1k". Only the lowest
    // bit of FlashUsed tells whether the flash fired: 25 does, 24 does not.
    return parent->Filename + u' ' + QString::number(parent->FileSize / 1024) + QStringLiteral("k ") +
           DateTime.left(10) + u' ' + QString::number(Width) + QStringLiteral("w ") + QString::number(Height) +
           QStringLiteral("h ") + (FlashUsed & 1 ? QStringLiteral(" Flash") : QString());
}

QString TImageInfo::toLongString() const
{
    const QString name = parent ? parent->Filename : QString();
    if (parent && parent->ErrStr != NoError)
        return QStringLiteral("File Name: ") + name + CrLf + QStringLiteral("Exif Error: ") + parent->ErrStr;
    QStringList lines;
    lines << QStringLiteral("File Name: ") + name;
    lines << QStringLiteral("File Size: ") + QString::number(parent ? parent->FileSize / 1024 : 0) + u'k';
    lines << QStringLiteral("File Date: ") + (parent ? DateTimeToStr(parent->FileDateTime) : QString());
    lines << QStringLiteral("Photo Date: ") + DateTime;
    lines << QStringLiteral("Make (Model): ") + CameraMake + QStringLiteral(" (") + CameraModel + u')';
    lines << QStringLiteral("Dimensions: ") + QString::number(Width) + QStringLiteral(" x ") + QString::number(Height);
    if (BuildList == blValues || BuildList == blBoth) {
        // Leaves out the whole line when the value is empty, so missing tags do not show as bare
        // captions.
        const auto line = [&](const char* Caption, const QString& Value) {
            if (!Value.isEmpty())
                lines << QLatin1String(Caption) + Value;
        };
        // ShutterSpeedValue stands in only when ExposureTime is not in the list at all.
        const QString exposure = LookupTag(QStringLiteral("ExposureTime")) >= 0
                                     ? LookupTagVal(QStringLiteral("ExposureTime"))
                                     : LookupTagVal(QStringLiteral("ShutterSpeedValue"));
        line("Exposure Time: ", exposure);
        line("Focal Length: ", LookupTagVal(QStringLiteral("FocalLength")));
        line("Focal Length (35mm): ", LookupTagVal(QStringLiteral("FocalLengthin35mmFilm")));
        line("FNumber: ", LookupTagVal(QStringLiteral("FNumber")));
        line("ISO: ", LookupTagVal(QStringLiteral("ISOSpeedRatings")));
    }
    lines << QStringLiteral("Flash: ") + (FlashUsed & 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
    return lines.join(CrLf);
}

// Writes one element per list entry in list order, so a repeated tag gives repeated elements.
QStringList TImageInfo::EXIFArrayToXML() const
{
    QStringList xml{QStringLiteral("   <EXIFdata>")};
    for (const TTagEntry& e : FITagArray) {
        const QString name = XmlName(e.Name);
        xml << QStringLiteral("   <") + name + u'>';
        xml << QStringLiteral("      ") + (e.Tag == 105 || e.Tag == 120 ? MetadataCData(e.Data) : MetadataXmlText(e.Data));
        xml << QStringLiteral("   </") + name + u'>';
    }
    xml << QStringLiteral("   </EXIFdata>");
    return xml;
}

// ------------------------------------------------------------------ TimgData

TimgData::TimgData(int BuildList) : BuildList(BuildList) { reset(); }

TimgData::~TimgData() = default;

// The segment numbers are indexes into sections, with -1 for none, so they are cleared together
// with it. BuildList stays, as it belongs to the object and not to one image.
void TimgData::reset()
{
    sections.clear();
    ExifSegment = IPTCSegment = CommentSegment = HeaderSegment = -1;
    Filename.clear();
    FileDateTime = 0;
    FileSize = 0;
    ErrStr.clear();
    ExifObj.reset();
    IptcObj.reset();
    MotorolaOrder = false;
}

void TimgData::CreateIPTCObj()
{
    MakeIPTCSegment(QByteArray());
    IptcObj = std::make_unique<TIPTCdata>(this);
}

// True only when the image had an IPTC segment that yields data. Without a segment an empty one is
// made, so IptcObj exists after the call in both cases.
bool TimgData::FillInIptc()
{
    if (IPTCSegment < 0) {
        CreateIPTCObj();
        return false;
    }
    if (!IptcObj)
        IptcObj = std::make_unique<TIPTCdata>(this);
    IptcObj->ParseIPTCArray();
    return IptcObj->HasData();
}

// Replaces whatever image was loaded before. The answer of ProcessFile is not needed, since
// IPTCSegment tells whether there is anything to parse, and a temporary parser leaves IptcObj
// alone.
QStringList TimgData::ReadIPTCStrings(const QString& FileName)
{
    ProcessFile(FileName);
    if (IPTCSegment < 0)
        return {};
    return TIPTCdata(this).ParseIPTCStrings(sections[IPTCSegment].data);
}

void TimgData::SetFileInfo(const QString& FileName)
{
    const QFileInfo info(FileName);
    Filename = FileName;
    FileDateTime = QDateTimeToDateTime(info.lastModified());
    FileSize = info.size();
}

// The extension alone picks the reader. The file details are set before that choice, so an
// existing file of another type still has its name, date and size, with ErrStr left at NotExif.
bool TimgData::ProcessFile(const QString& FileName)
{
    reset();
    ErrStr = NotExif;
    if (!QFileInfo(FileName).isFile())
        return false;
    SetFileInfo(FileName);
    const QString ext = QFileInfo(FileName).suffix().toLower();
    const bool jpeg = ext == u"jpg" || ext == u"jpeg" || ext == u"jpe";
    const bool tiff = ext == u"tif" || ext == u"tiff" || ext == u"nef";
    if (!jpeg && !tiff)
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return Guarded([&] { return jpeg ? ReadJpegSections(file) : ReadTiffBlock(file.readAll()); });
}

// Reads an image held in memory. Filename stays empty, so MetaDataToXML gives nothing afterwards.
bool TimgData::ProcessBytes(TImagePictureType ImageType, const QByteArray& Data)
{
    reset();
    ErrStr = NotExif;
    return Guarded([&] {
        if (ImageType == itTiff)
            return ReadTiffBlock(Data);
        if (ImageType != itJpeg)
            return false;
        QBuffer buffer;
        buffer.setData(Data);
        buffer.open(QIODevice::ReadOnly);
        return ReadJpegSections(buffer);
    });
}

// TiffFmt is true only while the block is being read; if the read throws, Guarded clears it
// instead.
bool TimgData::ReadTiffBlock(const QByteArray& Data)
{
    TiffFmt = true;
    const bool ok = ReadTiffSections(Data);
    TiffFmt = false;
    return ok;
}

bool TimgData::Guarded(const std::function<bool()>& Read)
{
    bool ok = false;
    try {
        ok = Read();
    } catch (...) {
        TiffFmt = false;
        ErrStr = IllegalExif;
        return false;
    }
    // Only the starting text is replaced, so a message set on the way, such as the one for a wrong
    // Exif header, outlives a successful read.
    if (ok && ErrStr == NotExif)
        ErrStr = NoError;
    return ok;
}

// Walks the segments up to the compressed image data, keeps at most 20 and decodes the Exif one at
// once. The answer tells whether any metadata was found, also when the stream ends early.
bool TimgData::ReadJpegSections(QIODevice& Stream)
{
    if (Stream.read(2) != QByteArray::fromHex("ffd8"))
        return false;
    bool seenMetadata = false;
    while (sections.size() < 20) {
        char c = 0;
        // Any number of 0xFF bytes may stand before a marker code; the first other byte is the
        // code.
        do {
            if (!Stream.getChar(&c))
                return HasMetaData();
        } while (uint8_t(c) == 0xFF);
        const uint8_t marker = uint8_t(c);
        // The end of the image has no length.
        if (marker == 0xD9)
            break;
        const QByteArray length = Stream.read(2);
        if (length.size() < 2)
            break;
        tSection s;
        s.dtype = marker;
        // The length is always high byte first, whatever the Exif byte order, and counts its own
        // two bytes: 01 10 means 272, so 270 more are read.
        s.size = (uint8_t(length[0]) << 8) | uint8_t(length[1]);
        const QByteArray rest = s.size >= 2 ? Stream.read(s.size - 2) : QByteArray();
        const bool complete = s.size >= 2 && rest.size() == s.size - 2;
        // The two length bytes stay in front of the data, which is why readers of a section start
        // at offset 2.
        s.data = length + rest;
        sections << s;
        const int index = int(sections.size()) - 1;
        // An image that shows no metadata in its first four sections is given up at the fifth.
        if (sections.size() == 5 && !seenMetadata)
            return false;
        // A cut-off section is kept in the list but gets no index, so it is never decoded.
        if (!complete)
            continue;
        // The scan's compressed data follows here and has no segment lengths to walk by.
        if (marker == 0xDA)
            break;
        switch (marker) {
        case 0xE0:
            HeaderSegment = index;
            break;
        case 0xE1:
            // Only the first 0xE1 segment, and only among the first five sections, is taken as
            // Exif; others, such as XMP, are dropped. Removing the last section leaves the stored
            // indexes valid.
            if (sections.size() >= 6 || ExifSegment >= 0) {
                sections.removeLast();
                break;
            }
            ExifSegment = index;
            seenMetadata = true;
            // DecodeTiff writes into ExifObj, so the object must exist before the segment is
            // processed.
            ExifObj = std::make_unique<TImageInfo>(this, BuildList);
            ProcessEXIF(s.data);
            break;
        case 0xED:
            if (IPTCSegment < 0) {
                IPTCSegment = index;
                IptcObj = std::make_unique<TIPTCdata>(this);
            }
            seenMetadata = true;
            break;
        case 0xFE:
            // The last comment segment wins, whereas for IPTC the first one is kept.
            CommentSegment = index;
            seenMetadata = true;
            break;
        default:
            break;
        }
    }
    return HasMetaData();
}

// Takes the whole data as section 0. True means only that the byte order mark was right; trouble
// in decoding shows in ErrStr.
bool TimgData::ReadTiffSections(const QByteArray& Data)
{
    const QByteArray order = Data.left(2);
    if (order != "II" && order != "MM")
        return false;
    tSection s;
    s.data = Data;
    s.size = int(std::min<qsizetype>(Data.size(), INT_MAX));
    sections << s;
    ExifSegment = 0;
    ExifObj = std::make_unique<TImageInfo>(this, BuildList);
    ExifObj->TiffFmt = TiffFmt;
    DecodeTiff(Data);
    return true;
}

void TimgData::ProcessEXIF(const QByteArray& Segment)
{
    // The length 5 is given because a plain literal would end at its zero byte. Two length bytes
    // and the six-byte Exif header put the TIFF block at offset 8.
    if (Segment.mid(2, 5) != QByteArray("Exif\0", 5)) {
        ErrStr = QStringLiteral("Incorrect Exif header");
        return;
    }
    const QByteArray order = Segment.mid(8, 2);
    if (order != "II" && order != "MM") {
        ErrStr = QStringLiteral("Invalid Exif alignment marker");
        return;
    }
    // Offsets inside the block count from its byte order mark, so it is cut exactly there.
    DecodeTiff(Segment.mid(8));
}

void TimgData::DecodeTiff(const QByteArray& Tiff)
{
    MuteLibrary();
    // Both callers have already checked for "II" or "MM", so anything but "MM" is "II" here.
    // ExifObj needs the same order before the first AddTag.
    MotorolaOrder = Tiff.startsWith("MM");
    ExifObj->MotorolaOrder = MotorolaOrder;
    Exiv2::ExifData exif;
    Exiv2::ByteOrder order = Exiv2::invalidByteOrder;
    try {
        order = Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(Tiff.constData()),
                                          uint32_t(Tiff.size()));
    } catch (...) {
        // Ends the read through Guarded, which sets the "Illegal Exif construction" text and
        // answers false.
        throw std::runtime_error("exif");
    }
    if (order == Exiv2::invalidByteOrder) {
        ErrStr = IllegalExif;
        return;
    }
    for (const Exiv2::Exifdatum& d : exif) {
        const std::string group = d.groupName();
        // 2 selects the GPS rows, 1 the main table, and 0 skips groups that belong to neither,
        // such as the library's own maker note groups.
        int kind = 0;
        if (group == "GPSInfo")
            kind = 2;
        else if (group == "Image" || group == "Photo" || group == "Iop" || group.rfind("SubImage", 0) == 0 ||
                 group == "Image2" || group == "Image3")
            kind = 1;
        // The maker note is taken from the data itself below, decoded or not.
        if (kind == 0 || (kind == 1 && d.tag() == 0x927C))
            continue;
        int type = int(d.typeId());
        // The library's own type for directory pointers is a LONG in the file.
        if (type == Exiv2::tiffIfd)
            type = 4;
        if (type < 1 || type > 12)
            continue;
        QByteArray raw(qsizetype(d.size()), '\0');
        // The value is written back in the image's byte order, because AddTag and GetNumber read
        // it by MotorolaOrder.
        if (!raw.isEmpty())
            d.copy(reinterpret_cast<Exiv2::byte*>(raw.data()), order);
        ExifObj->AddTag(kind, d.tag(), uint16_t(type), uint32_t(d.count()), raw);
    }
    try {
        const Exiv2::ExifThumbC thumb(exif);
        const Exiv2::DataBuf buf = thumb.copy();
        if (buf.size_ > 0)
            ExifObj->Thumbnail = QByteArray(reinterpret_cast<const char*>(buf.pData_), buf.size_);
    } catch (...) {
        // A thumbnail that cannot be read is no thumbnail.
    }
    QByteArray note;
    uint32_t noteOffset = 0, count = 0;
    uint16_t format = 0;
    if (FindMakerNote(Tiff, note, noteOffset, format, count)) {
        // The note is added as an ordinary tag first, so its raw bytes are kept in MakerNote even
        // if ReadMakerNote cannot decode them.
        ExifObj->AddTag(1, 0x927C, format, count, note);
        ExifObj->msAvailable = ReadMakerNote(*ExifObj, note, noteOffset);
    }
    ExifObj->Calc35Equiv();
}

QString TimgData::GetCommentStr() const
{
    if (CommentSegment < 0)
        return QString();
    const tSection& s = sections[CommentSegment];
    // The section size includes the two length bytes: a size of 12 means ten bytes of comment.
    return AnsiDecode(s.data.mid(2, std::max(0, s.size - 2)));
}

QByteArray TimgData::ExtractThumbnailBuffer() const
{
    return HasThumbnail() ? JpegBetween(ExifObj->Thumbnail) : QByteArray();
}

// Gives a null image when there is no thumbnail or when its data cannot be decoded.
QImage TimgData::ExtractThumbnailJpeg() const
{
    const QByteArray jpeg = ExtractThumbnailBuffer();
    return jpeg.isEmpty() ? QImage() : QImage::fromData(jpeg, "JPEG");
}

QString TimgData::toLongString() const
{
    if (ExifObj)
        return ExifObj->toLongString();
    return QStringLiteral("File Name: ") + Filename + CrLf + QStringLiteral("Exif Error: ") + ErrStr;
}

// The file must still be on disk under Filename, or the list is empty. Size and date are those
// noted when it was read, not fresh ones.
QStringList TimgData::MetaDataToXML() const
{
    const QFileInfo info(Filename);
    if (Filename.isEmpty() || !info.isFile())
        return {};
    QStringList xml{QStringLiteral("<dImageFile>"), QStringLiteral("   <OSdata>"),
                    QStringLiteral("      <name> ") + MetadataXmlText(info.fileName()) + QStringLiteral(" </name>"),
                    QStringLiteral("      <path> ") + MetadataXmlText(info.absolutePath()) + QStringLiteral(" </path>"),
                    QStringLiteral("      <size> ") + QString::number(FileSize) + QStringLiteral(" </size>"),
                    QStringLiteral("      <date> ") + MetadataXmlText(DateTimeToStr(FileDateTime)) + QStringLiteral(" </date>"),
                    QStringLiteral("   </OSdata>")};
    if (ExifObj)
        xml << ExifObj->EXIFArrayToXML();
    if (IptcObj)
        xml << IptcObj->IPTCArrayToXML();
    xml << QStringLiteral("</dImageFile>");
    return xml;
}
