/*
 * Reads, edits and writes IPTC datasets held as a list of TTagEntry, where ICode is the record and
 * Tag the dataset number. Reading goes from FirstDataset through NextDataset and EntryOf into
 * fITagArray; writing goes through IPTCArrayToBuffer into the parent's segment. Keywords and
 * supplemental categories are separate datasets in the block but one comma text in the list, so
 * CommaTextItems and ToCommaText must agree in their quoting. File access runs through the parent,
 * whose read may replace the very object that asked for it.
 */
#include "kernel/documents/metadata/Iptc.h"
#include "kernel/documents/metadata/ExifReader.h"
#include "kernel/documents/metadata/MetadataText.h"

#include "kernel/base/AnsiText.h"

#include <QTimeZone>

#include <algorithm>
#include <cstdlib>

namespace {

// Plain constant data from which IptcTagTable builds its entries. Record and Dataset together are
// the key, as a dataset number can occur in both records: 10 does.
struct TIptcRow
{
    uint16_t Record;
    uint16_t Dataset;
    const char* Name;
    const char* Desc;
    int Size;
};

// Lookups by name take the first hit without regard to case, so a name has to be unique. EntryOf
// recognises the SKIP row by its name and leaves that dataset out of what is read.
const TIptcRow IptcRows[] = {
    {2, 0, "SKIP", "Record Version", 64},
    {2, 3, "ObjectType", "Object Type Ref", 67},
    {2, 4, "ObjectAttr", "Object Attribute Ref", 67},
    {2, 5, "ObjectName", "Object name", 64},
    {2, 7, "EditStatus", "Edit Status", 64},
    {2, 8, "EditorialUpdate", "Editorial Update", 2},
    {2, 10, "Urgency", "Urgency", 1},
    {2, 12, "SubRef", "Subject Reference", 236},
    {2, 15, "Category", "Category", 3},
    {2, 20, "SuppCategory", "Supplemental category", 32},
    {2, 22, "FixtureID", "Fixture ID", 32},
    {2, 25, "Keywords", "Keywords", 64},
    {2, 26, "ContentLocCode", "Content Location Code", 3},
    {2, 27, "ContentLocName", "Content Location Name", 64},
    {2, 30, "ReleaseDate", "Release Date", 8},
    {2, 35, "ReleaseTime", "Release Time", 11},
    {2, 37, "ExpireDate", "Expiration Date", 8},
    {2, 38, "ExpireTime", "Expiration Time", 11},
    {2, 40, "SpecialInstru", "Special Instructions", 256},
    {2, 42, "ActionAdvised", "Action Advised", 2},
    {2, 45, "RefService", "Reference Service", 10},
    {2, 47, "RefDate", "Reference Date", 8},
    {2, 50, "RefNumber", "Reference Number", 8},
    {2, 55, "DateCreated", "Date created", 8},
    {2, 60, "TimeCreated", "Time created", 11},
    {2, 62, "DigitizeDate", "Digital Creation Date", 8},
    {2, 63, "DigitizeTime", "Digital Creation Time", 11},
    {2, 65, "OriginatingProgram", "Originating Program", 32},
    {2, 70, "ProgramVersion", "Program version", 10},
    {2, 75, "ObjectCycle", "Object Cycle", 1},
    {2, 80, "ByLine", "ByLine", 32},
    {2, 85, "ByLineTitle", "ByLine Title", 32},
    {2, 90, "City", "City", 32},
    {2, 92, "SubLocation", "Sublocation", 32},
    {2, 95, "State", "Province/State", 32},
    {2, 100, "LocationCode", "Country/Primary Location Code", 3},
    {2, 101, "LocationName", "Country/Primary Location Name", 64},
    {2, 103, "TransmissionRef", "Original Transmission Reference", 32},
    {2, 105, "ImageHeadline", "Image headline", 256},
    {2, 110, "ImageCredit", "Image credit", 32},
    {2, 115, "Source", "Source", 32},
    {2, 116, "Copyright", "Copyright Notice", 128},
    {2, 118, "Contact", "Contact", 128},
    {2, 120, "ImageCaption", "Image caption", 2000},
    {2, 122, "ImageCaptionWriter", "Image caption writer", 32},
    {2, 130, "ImageType", "Image type", 2},
    {2, 131, "Orientation", "Image Orientation", 1},
    {2, 135, "LangID", "Language ID", 3},
    {8, 10, "Subfile", "Subfile", 2},
};

const QByteArray Photoshop("Photoshop 3.0");

bool Repeatable(const TTagEntry& E) { return E.ICode == 2 && (E.Tag == 20 || E.Tag == 25); }

// Reads one dataset at Pos (its record byte): false at the end of the
// datasets. An extended dataset (length with its top bit set) ends them.
bool NextDataset(const QByteArray& Block, qsizetype& Pos, uint8_t& Record, uint8_t& Dataset, QByteArray& Data)
{
    // Four header bytes must remain: record, dataset and a two-byte length. Sizes are signed, so a
    // very short block gives a negative limit and ends here.
    if (Pos >= Block.size() - 3)
        return false;
    Record = uint8_t(Block[Pos]);
    Dataset = uint8_t(Block[Pos + 1]);
    const int length = (uint8_t(Block[Pos + 2]) << 8) | uint8_t(Block[Pos + 3]);
    if (length & 0x8000)
        return false;
    // A length that runs past the block is cut by mid, and Pos then lies behind the end, so the
    // next call stops. The header 02 19 00 03 with three bytes of text is dataset 25 and moves Pos
    // on by 8.
    Data = Block.mid(Pos + 4, length);
    // Past the data and the next dataset's marker.
    Pos += 4 + length + 1;
    return true;
}

// The first dataset's record byte, or -1.
qsizetype FirstDataset(const QByteArray& Block)
{
    // 13 is the length of the signature; without a signature the search starts at byte 12.
    const qsizetype ps = Block.indexOf(Photoshop);
    const qsizetype start = ps < 0 ? 12 : ps + 13;
    if (Block.size() < start)
        return -1;
    // Looks for the marker 0x1C followed by record 2 or 8. The result is the position behind the
    // marker, where NextDataset expects Pos.
    for (qsizetype i = start; i + 1 < Block.size(); ++i)
        if (uint8_t(Block[i]) == 0x1C && (Block[i + 1] == 2 || Block[i + 1] == 8))
            return i + 1;
    return -1;
}

// The entry of dataset (Record, Dataset) with its value; false for none.
bool EntryOf(uint8_t Record, uint8_t Dataset, const QByteArray& Data, TTagEntry& E)
{
    // NextDataset goes by lengths alone, so it can also read into the closing 8BIM resource. The
    // record byte is then a character such as 8 (0x38), not the number 8, and is dropped here.
    if (Record != 2 && Record != 8)
        return false;
    for (const TTagEntry& row : IptcTagTable())
        if (row.ICode == Record && row.Tag == Dataset) {
            if (row.Name == u"SKIP")
                return false;
            E = row;
            E.Data = AnsiDecode(Data);
            return true;
        }
    // A dataset without a row is kept under a made-up name, Custom_200 for number 200, so that it
    // can be shown and written again.
    E = TTagEntry();
    E.Name = E.Desc = QStringLiteral("Custom_%1").arg(Dataset);
    E.Tag = Dataset;
    E.ICode = Record;
    E.Size = 64;
    E.Data = AnsiDecode(Data);
    return true;
}

// High byte first, the order in which NextDataset reads a length: 300 gives 01 2C.
QByteArray Be16(int V) { return QByteArray(1, char((V >> 8) & 0xFF)) + char(V & 0xFF); }

} // namespace

const QList<TTagEntry>& IptcTagTable()
{
    // Built on the first call; later calls return the same list.
    static const QList<TTagEntry> table = [] {
        QList<TTagEntry> t;
        for (const TIptcRow& r : IptcRows) {
            TTagEntry e;
            e.ICode = r.Record;
            e.Tag = r.Dataset;
            e.Name = QLatin1String(r.Name);
            e.Desc = QLatin1String(r.Desc);
            e.Size = r.Size;
            t << e;
        }
        return t;
    }();
    return table;
}

// Blanks around an unquoted item are dropped and those inside it stay: New York, Praha gives two
// items. In a,,b the middle item is empty, while a comma at the very end adds no item.
QStringList CommaTextItems(const QString& Text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n) {
        while (i < n && Text[i] == u' ')
            ++i;
        QString item;
        if (i < n && Text[i] == u'"') {
            ++i;
            while (i < n) {
                if (Text[i] == u'"') {
                    // A doubled quote stands for one quote character; a single one closes the
                    // item.
                    if (i + 1 < n && Text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Text[i++];
            }
            // Text between the closing quote and the next comma is ignored.
            while (i < n && Text[i] != u',')
                ++i;
        } else {
            while (i < n && Text[i] != u',')
                item += Text[i++];
            item = item.trimmed();
        }
        items << item;
        if (i < n && Text[i] == u',')
            ++i;
    }
    return items;
}

QString ToCommaText(const QStringList& Items)
{
    QStringList out;
    for (const QString& item : Items) {
        // Quotes go around the items that CommaTextItems would otherwise split, trim or misread.
        const bool quote = item.contains(u',') || item.contains(u'"') || item != item.trimmed();
        out << (quote ? u'"' + QString(item).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"' : item);
    }
    return out.join(u',');
}

TTagEntry TIPTCdata::GetTag(int Index) const
{
    return Index >= 0 && Index < fITagArray.size() ? fITagArray[Index] : TTagEntry();
}

void TIPTCdata::SetTag(int Index, const TTagEntry& Entry)
{
    if (Index >= 0 && Index < fITagArray.size())
        fITagArray[Index] = Entry;
}

// The copy names the same parent but belongs to the caller, and it is a plain TIPTCdata even when
// made from a derived class.
std::unique_ptr<TIPTCdata> TIPTCdata::Clone() const
{
    auto copy = std::make_unique<TIPTCdata>(parent);
    copy->fITagArray = fITagArray;
    return copy;
}

void TIPTCdata::ParseIPTCArray(const QByteArray& Block)
{
    Reset();
    qsizetype pos = FirstDataset(Block);
    if (pos < 0)
        return;
    uint8_t record = 0, dataset = 0;
    QByteArray data;
    while (NextDataset(Block, pos, record, dataset, data)) {
        TTagEntry e;
        // Dataset 0 of record 8 has no row and would become Custom_0; it is left out of the list
        // here.
        if (!EntryOf(record, dataset, data, e) || e.Tag == 0)
            continue;
        // Repeatable datasets are merged into one entry. Another dataset found twice gives two
        // entries, of which lookups by name see the first.
        if (Repeatable(e))
            AppendToTag(e.Name, e.Data);
        else
            fITagArray << e;
    }
}

void TIPTCdata::ParseIPTCArray()
{
    if (parent && parent->IPTCSegment >= 0)
        ParseIPTCArray(parent->sections[parent->IPTCSegment].data);
    else
        Reset();
}

QStringList TIPTCdata::ParseIPTCStrings(const QByteArray& Block) const
{
    QStringList lines;
    qsizetype pos = FirstDataset(Block);
    if (pos < 0)
        return lines;
    uint8_t record = 0, dataset = 0;
    QByteArray data;
    while (NextDataset(Block, pos, record, dataset, data)) {
        TTagEntry e;
        if (EntryOf(record, dataset, data, e))
            lines << e.Desc + QStringLiteral(" = ") + e.Data;
    }
    return lines;
}

int TIPTCdata::LookupTag(const QString& Name) const { return IndexOf(fITagArray, &TTagEntry::Name, Name); }

int TIPTCdata::LookupTagByDesc(const QString& Desc) const { return IndexOf(fITagArray, &TTagEntry::Desc, Desc); }

int TIPTCdata::LookupTagDefn(const QString& Name) { return IndexOf(IptcTagTable(), &TTagEntry::Name, Name); }

QString TIPTCdata::GetTag(const QString& Name, const QString& Default) const
{
    const int i = LookupTag(Name);
    return i < 0 ? Default : fITagArray[i].Data;
}

QStringList TIPTCdata::GetMultiPartTag(const QString& Name) const { return CommaTextItems(GetTag(Name)); }

int TIPTCdata::AddTag(const QString& Name, const QString& Value)
{
    const int i = LookupTag(Name);
    if (i >= 0) {
        // An empty Value leaves the old one in place; SetTagByIdx is the call that can empty an
        // entry.
        if (!Value.isEmpty())
            fITagArray[i].Data = Value;
        return i;
    }
    // Custom_ entries have no table row, so they can be changed by name but not created here.
    const int row = LookupTagDefn(Name);
    if (row < 0)
        return -1;
    TTagEntry e = IptcTagTable()[row];
    e.Data = Value;
    fITagArray << e;
    return int(fITagArray.size()) - 1;
}

int TIPTCdata::AppendToTag(const QString& Name, const QString& Value)
{
    const int i = LookupTag(Name);
    if (i < 0)
        return AddTag(Name, Value);
    QStringList items = CommaTextItems(fITagArray[i].Data);
    for (const QString& raw : CommaTextItems(Value)) {
        const QString item = raw.trimmed();
        // The list grows during the loop, so a word that Value itself repeats is added once:
        // sea,Sky merged with sky,sun,Sun becomes sea,Sky,sun.
        const bool known = std::any_of(items.cbegin(), items.cend(), [&](const QString& Old) {
            return Old.compare(item, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            items << item;
    }
    fITagArray[i].Data = ToCommaText(items);
    return i;
}

int TIPTCdata::AddOrAppend(const QString& Name, const QString& Value)
{
    // The table decides first, so a Custom_ name gives -1 even when the list holds such an entry.
    const int row = LookupTagDefn(Name);
    if (row < 0)
        return -1;
    return Repeatable(IptcTagTable()[row]) ? AppendToTag(Name, Value) : AddTag(Name, Value);
}

int TIPTCdata::UpdateTag(const QString& Name, const QString& Desc)
{
    const int i = LookupTag(Name);
    if (i >= 0 && !Desc.isEmpty())
        fITagArray[i].Desc = Desc;
    return i;
}

void TIPTCdata::RemoveTag(const QString& Name)
{
    const int i = LookupTag(Name);
    if (i >= 0)
        fITagArray.removeAt(i);
}

void TIPTCdata::SetTagByIdx(int Index, const QString& Value)
{
    if (Index >= 0 && Index < fITagArray.size())
        fITagArray[Index].Data = Value;
}

QByteArray TIPTCdata::IPTCArrayToBuffer() const
{
    QByteArray datasets;
    const auto put = [&](const TTagEntry& E, const QString& Value) {
        // A longer value would set the top bit of the length, which NextDataset takes for an
        // extended dataset and stops at.
        const QByteArray bytes = AnsiEncode(Value).left(0x7FFF);
        datasets += char(0x1C);
        datasets += char(E.ICode);
        datasets += char(E.Tag);
        datasets += Be16(int(bytes.size())) + bytes;
    };
    for (const TTagEntry& e : fITagArray) {
        // One dataset per item, the reverse of the merging in ParseIPTCArray; blank items are not
        // written.
        if (Repeatable(e)) {
            for (const QString& item : CommaTextItems(e.Data))
                if (!item.trimmed().isEmpty())
                    put(e, item.trimmed());
        } else
            put(e, e.Data);
    }
    // The resource must have an even length. The version dataset takes 7 bytes, so 10 bytes of
    // datasets get a zero byte and make 18 in all.
    if (datasets.size() % 2 == 0)
        datasets += '\0';
    // Record 2, dataset 0, length 2, value 2. Reading leaves this dataset out of the list, so it
    // has to be added here.
    const QByteArray version = QByteArray::fromHex("1c02000002" "0002");
    const uint32_t n = uint32_t(version.size() + datasets.size());
    QByteArray out = Photoshop + '\0';
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    out += QByteArray("8BIM\x04\x04\0\0", 8) + Be16(0) + Be16(int(n & 0xFFFF));
    out += version + datasets;
    out += QByteArray("8BIM\x04\x0B\0\0\0\0\0\0", 12);
    return out;
}

QStringList TIPTCdata::IPTCArrayToXML() const
{
    QStringList xml{QStringLiteral("   <ITPCdata>")};
    for (const TTagEntry& e : fITagArray) {
        xml << QStringLiteral("   <") + e.Name + u'>';
        xml << QStringLiteral("      ") + (e.Tag == 105 || e.Tag == 120 ? MetadataCData(e.Data) : MetadataXmlText(e.Data));
        xml << QStringLiteral("   </") + e.Name + u'>';
    }
    xml << QStringLiteral("   </ITPCdata>");
    return xml;
}

// Dropping the returned pointer deletes this object, so the caller must hold it for as long as it
// still uses members. Null means that the parent did not own this object.
std::unique_ptr<TIPTCdata> TIPTCdata::ReadParent(const QString& FileName)
{
    // A new read frees the parent's IPTC object, which may be this one: it
    // is held here until the read is done.
    std::unique_ptr<TIPTCdata> self;
    if (parent->IptcObj.get() == this)
        self = std::move(parent->IptcObj);
    parent->ProcessFile(FileName);
    return self;
}

bool TIPTCdata::ReadFile(const QString& FileName)
{
    if (!parent)
        return false;
    std::unique_ptr<TIPTCdata> self = ReadParent(FileName);
    if (!parent->IptcObj)
        return false;
    // Puts this object back as the parent's and frees the one made by the read. When self is null,
    // the parent's own object is filled below and not this one.
    if (self)
        parent->IptcObj = std::move(self);
    parent->IptcObj->ParseIPTCArray();
    return parent->IptcObj->HasData();
}

QStringList TIPTCdata::ReadFileStrings(const QString& FileName)
{
    if (!parent)
        return {};
    // Held until the result is built, since ParseIPTCStrings still runs on this object.
    const std::unique_ptr<TIPTCdata> self = ReadParent(FileName);
    return parent->IPTCSegment >= 0 ? ParseIPTCStrings(parent->sections[parent->IPTCSegment].data) : QStringList();
}

bool TIPTCdata::WriteFile(const QString& FileName, const QImage& Image)
{
    if (!parent)
        return false;
    // The segment has to be in the parent before WriteEXIFJpeg runs, as that call is not given the
    // datasets.
    parent->MakeIPTCSegment(IPTCArrayToBuffer());
    return parent->WriteEXIFJpeg(Image, FileName, true);
}

bool TIPTCdata::WriteFile(const QString& FileName, const QString& SourceName)
{
    // The picture is decoded into memory before anything is written, so FileName can be source and
    // target at once.
    const QImage image(SourceName.isEmpty() ? FileName : SourceName, "JPEG");
    return !image.isNull() && WriteFile(FileName, image);
}

void TIPTCdata::SetDateTimeExt(const QString& Prefix, TDateTime Value)
{
    const bool byDefault = Prefix.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0;
    const QString date = byDefault ? QStringLiteral("DateCreated") : Prefix + QStringLiteral("Date");
    const QString time = byDefault ? QStringLiteral("TimeCreated") : Prefix + QStringLiteral("Time");
    const QDateTime local = DateTimeToQDateTime(Value);
    // The computer's zone at that moment; UTC itself is written "-0000".
    const int offset = QDateTime(local.date(), local.time(), TimeZone()).offsetFromUtc();
    // An offset of 3600 seconds gives 60 minutes and +0100; -12600 gives 210 and -0330. Hours and
    // minutes come from the absolute value, so the sign is written once.
    const int minutes = std::abs(offset) / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset > 0 ? QStringLiteral("+") : QStringLiteral("-"))
                             .arg(minutes / 60, 2, 10, QChar(u'0'))
                             .arg(minutes % 60, 2, 10, QChar(u'0'));
    AddTag(date, local.toString(QStringLiteral("yyyyMMdd")));
    AddTag(time, local.toString(QStringLiteral("HHmmss")) + zone);
}

TDateTime TIPTCdata::GetDateTime() const
{
    // The numbers are the places of year, month, day, hour, minute and second, which relies on a
    // date of eight digits. With 20240315 and 140509+0100 the hour is at 8, and the zone from
    // place 14 on is not used.
    return MetadataDigitsToDateTime(GetTag(QStringLiteral("DateCreated"), QStringLiteral("00000000")) +
                                        GetTag(QStringLiteral("TimeCreated"), QStringLiteral("000000")),
                                    {0, 4, 6, 8, 10, 12});
}
