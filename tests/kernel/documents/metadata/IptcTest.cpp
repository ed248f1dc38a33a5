// IPTC datasets read from Photoshop resource blocks laid byte by byte,
// edited by name, laid out again, shown as XML, and dated in the
// computer's time zone.
#include "ExifFixtures.h"

#include "kernel/documents/metadata/ExifReader.h"
#include "kernel/documents/metadata/Iptc.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iptctest {

namespace {

using namespace exiffixtures;

QString u(const char* s) { return QString::fromUtf8(s); }

// Lays out one dataset: the marker byte 1C, the record, the dataset number, a big-endian 16-bit
// length and the data. Ds(2, 90, "Brno") gives 1c 02 5a 00 04 and the four letters. Data must stay
// below 32768 bytes, because the top bit of the length marks the extended form.
QByteArray Ds(uint8_t Record, uint8_t Dataset, const QByteArray& Data)
{
    return QByteArray(1, '\x1C') + char(Record) + char(Dataset) + char(Data.size() >> 8) + char(Data.size() & 0xFF) +
           Data;
}

QByteArray Block(const QByteArray& Datasets)
{
    // The count of 22 is needed because the literal holds zero bytes: 14 for the signature with
    // its terminator and 8 for the resource header. The four size bytes after it are left at zero
    // and the datasets are still expected, so these cases do not depend on the stored size.
    return QByteArray("Photoshop 3.0\0" "8BIM\x04\x04\0\0", 22) + QByteArray::fromHex("00000000") + Datasets;
}

struct TParseCase
{
    const char* Name;
    QByteArray Block;
    const char* Expected; // "name=value;..." in list order
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the contents of the struct.
void PrintTo(const TParseCase& c, std::ostream* os) { *os << c.Name; }

class IptcBlocks : public testing::TestWithParam<TParseCase>
{
};

TEST_P(IptcBlocks, GiveTheirDatasets)
{
    TIPTCdata iptc(nullptr);
    iptc.ParseIPTCArray(GetParam().Block);
    QStringList got;
    for (const TTagEntry& e : iptc.fITagArray)
        got << e.Name + u'=' + e.Data;
    EXPECT_EQ(got.join(u';'), u(GetParam().Expected));
}

// A repeated keyword is dropped regardless of case and the first spelling stays. Without the
// signature, reading starts at offset 12: 2 bytes, a 9-byte dataset and 1 filler come before the
// city, so the skipped dataset must not appear. The cut dataset promises 5 bytes but only 3 remain
// after its 5-byte header, giving "Pop". A length with its top bit set (8004) ends the reading, so
// the dataset behind it is lost. The Czech text is single-byte Windows-1250, 9 bytes for 9
// letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, IptcBlocks,
    testing::Values(
        TParseCase{"KeywordsDifferingInCase", Block(Ds(2, 25, "Most") + Ds(2, 25, "most")), "Keywords=Most"},
        TParseCase{"TwoKeywords", Block(Ds(2, 25, "a") + Ds(2, 25, "b")), "Keywords=a,b"},
        TParseCase{"RecordVersionNotListed", Block(Ds(2, 0, QByteArray("\0\2", 2)) + Ds(2, 5, "Most")),
                   "ObjectName=Most"},
        TParseCase{"CustomDataset", Block(Ds(2, 200, "x")), "Custom_200=x"},
        TParseCase{"SecondRecord", Block(Ds(8, 10, "ab") + Ds(3, 5, "no")), "Subfile=ab"},
        TParseCase{"WithoutPhotoshopFromThe13thByte",
                   QByteArray("ab", 2) + Ds(2, 5, "skip") + QByteArray(1, 'x') + Ds(2, 90, "Praha"), "City=Praha"},
        TParseCase{"DatasetCutAtTheEnd", Block(Ds(2, 90, "Brno") + Ds(2, 120, "Popis").left(8)), "City=Brno;ImageCaption=Pop"},
        TParseCase{"ExtendedLengthEnds",
                   Block(Ds(2, 90, "Brno") + QByteArray::fromHex("1c02788004000000") + Ds(2, 5, "x")), "City=Brno"},
        TParseCase{"CzechText", Block(Ds(2, 90, QByteArray("\x8Elu\x9Dou\xE8k\xFD", 9))), "City=Žluťoučký"},
        TParseCase{"Empty", QByteArray("Photoshop 3.0", 13), ""}));

TEST(Iptc, PayloadsAreLaidOutAsStored)
{
    TIPTCdata iptc(nullptr);
    EXPECT_EQ(iptc.IPTCArrayToBuffer().toHex(),
              QByteArray("50686f746f73686f7020332e3000" "3842494d04040000" "00000008" "1c020000020002" "00"
                         "3842494d040b000000000000"));
    // The joined value is split into one dataset per keyword, each of 6 bytes. With the 7-byte
    // version dataset in front that makes 19, and the stored size is hex 14, that is 20, because
    // it counts the padding byte. The empty list above follows the same rule: 7 bytes and one of
    // padding give 8.
    EXPECT_EQ(iptc.AddTag(u("Keywords"), u("a,b")), 0);
    EXPECT_EQ(iptc.IPTCArrayToBuffer().toHex(),
              QByteArray("50686f746f73686f7020332e3000" "3842494d04040000" "00000014" "1c020000020002"
                         "1c0219000161" "1c0219000162" "00" "3842494d040b000000000000"));
    // The payload reads back to the same list.
    TIPTCdata back(nullptr);
    back.ParseIPTCArray(iptc.IPTCArrayToBuffer());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.GetTag(u("Keywords")), u("a,b"));
}

TEST(Iptc, EditingByName)
{
    TIPTCdata iptc(nullptr);
    EXPECT_EQ(iptc.AddTag(u("Neznamy"), u("x")), -1);
    EXPECT_EQ(iptc.AddOrAppend(u("Neznamy"), u("x")), -1);
    // Names are matched regardless of case, but the entry takes the spelling of the table, "City".
    // The index 0 also shows that the two refused names before it added nothing.
    EXPECT_EQ(iptc.AddTag(u("city"), u("Praha")), 0);
    EXPECT_EQ(iptc.GetTag(0).Desc, u("City"));
    // An empty value does not erase an existing entry: the call still returns its index and the
    // old text stays.
    EXPECT_EQ(iptc.AddTag(u("City"), QString()), 0);
    EXPECT_EQ(iptc.GetTag(u("City")), u("Praha"));
    EXPECT_EQ(iptc.AddOrAppend(u("Keywords"), u("most, řeka")), 1);
    // Commas separate keywords, except inside quotes, so "a, b" stays one. "Řeka" is recognised as
    // the "řeka" already present, which means the comparison ignores case beyond ASCII letters
    // too.
    EXPECT_EQ(iptc.AddOrAppend(u("Keywords"), u("Řeka,\"a, b\"")), 1);
    EXPECT_EQ(iptc.GetMultiPartTag(u("Keywords")), (QStringList{u("most"), u("řeka"), u("a, b")}));
    // UpdateTag changes the description and not the value or the name. The entry is therefore
    // found as "město" by description, yet still removed as "City" below, after which Keywords
    // moves from index 1 to 0.
    EXPECT_EQ(iptc.UpdateTag(u("City"), u("Město")), 0);
    EXPECT_EQ(iptc.LookupTagByDesc(u("město")), 0);
    iptc.RemoveTag(u("City"));
    EXPECT_EQ(iptc.LookupTag(u("Keywords")), 0);
    EXPECT_EQ(iptc.GetTag(u("City"), u("nic")), u("nic"));
    // Index 48 is the last of 49 rows, so adding or moving a row in the table means changing these
    // numbers as well.
    EXPECT_EQ(TIPTCdata::LookupTagDefn(u("Subfile")), 48);
    EXPECT_EQ(IptcTagTable().size(), 49);
}

TEST(Iptc, XmlLines)
{
    TIPTCdata iptc(nullptr);
    iptc.AddTag(u("ImageCaption"), u("a]]>b"));
    iptc.AddTag(u("City"), u("A & B"));
    // A CDATA section cannot contain its own end mark, so the caption is cut between "]]" and ">":
    // the first section holds a]] and the second >b. The city goes out as ordinary text with the
    // ampersand escaped.
    EXPECT_EQ(iptc.IPTCArrayToXML(),
              (QStringList{u("   <ITPCdata>"), u("   <ImageCaption>"), u("      <![CDATA[a]]]]><![CDATA[>b]]>"),
                           u("   </ImageCaption>"), u("   <City>"), u("      A &amp; B"), u("   </City>"),
                           u("   </ITPCdata>")}));
}

struct TDateCase
{
    const char* Name;
    const char* Zone;
    const char* Prefix;
    const char* Expected; // "date time" of the prefix's datasets, "" when none
};

void PrintTo(const TDateCase& c, std::ostream* os) { *os << c.Name; }

class IptcDates : public testing::TestWithParam<TDateCase>
{
};

TEST_P(IptcDates, CarryTheComputersZone)
{
    const TDateCase& c = GetParam();
    // The zone has to be in force before the date is stored, because the offset goes into the time
    // text. The July date makes it the summer offset: +0200 for Prague and -0400 for New York. UTC
    // is written with a minus, as -0000.
    const TScopedTimeZone zone(c.Zone);
    TIPTCdata iptc(nullptr);
    const TDateTime when = EncodeDateTime(2024, 7, 15, 10, 20, 30, 0);
    iptc.SetDateTimeExt(u(c.Prefix), when);
    const bool byDefault = QString::fromLatin1(c.Prefix).compare(u("default"), Qt::CaseInsensitive) == 0;
    const QString date = byDefault ? u("DateCreated") : u(c.Prefix) + u("Date");
    const QString time = byDefault ? u("TimeCreated") : u(c.Prefix) + u("Time");
    // An unknown prefix stores neither dataset, so the joined text is a lone blank, and trimming
    // reduces it to the empty text of the table.
    EXPECT_EQ(QString(iptc.GetTag(date) + u' ' + iptc.GetTag(time)).trimmed(), u(c.Expected));
    if (byDefault) {
        // The time comes back as it was given, in the computer's own zone, without being shifted
        // by the offset. Only the default prefix is checked because GetDateTime is compared here
        // against the DateCreated and TimeCreated pair.
        EXPECT_EQ(iptc.GetDateTime(), when);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IptcDates,
    testing::Values(TDateCase{"Utc", "UTC", "Default", "20240715 102030-0000"},
                    TDateCase{"PragueSummer", "Europe/Prague", "default", "20240715 102030+0200"},
                    TDateCase{"NewYork", "America/New_York", "Default", "20240715 102030-0400"},
                    TDateCase{"Release", "UTC", "Release", "20240715 102030-0000"},
                    TDateCase{"UnknownPrefix", "UTC", "Foo", ""}));

TEST(Iptc, NoDateReadsAsZero)
{
    TIPTCdata iptc(nullptr);
    EXPECT_EQ(iptc.GetDateTime(), 0);
    iptc.AddTag(u("DateCreated"), u("2024xx01"));
    EXPECT_EQ(iptc.GetDateTime(), 0);
}

TEST(Iptc, AFileWrittenWithItsDatasetsReadsThemBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u("foto.jpg"));
    const TTiffWriter w(false);
    ASSERT_TRUE(WriteFile(file, Jpeg({App1(w.Tiff({w.Ascii(0x010F, "Canon")})), Segment(0xED, Block(Ds(2, 90, "Brno")))})));
    TimgData img;
    ASSERT_TRUE(img.ProcessFile(file));
    ASSERT_TRUE(img.IptcObj);
    // ProcessFile creates the IPTC object but leaves it empty; FillInIptc is the step that parses
    // the segment into it. It has to run before the edit, so that the keywords are added to the
    // city already in the file.
    EXPECT_FALSE(img.IptcObj->HasData());
    EXPECT_TRUE(img.FillInIptc());
    EXPECT_EQ(img.IptcObj->GetTag(u("City")), u("Brno"));
    img.IptcObj->AddOrAppend(u("Keywords"), u("most,řeka"));
    ASSERT_TRUE(img.IptcObj->WriteFile(file, QString()));

    TimgData back;
    // Here each keyword has a line of its own, while GetTag on the same data gives them joined by
    // a comma.
    EXPECT_EQ(back.ReadIPTCStrings(file), (QStringList{u("City = Brno"), u("Keywords = most"), u("Keywords = řeka")}));
    // The parent's own IPTC object reads the file again: the read replaces
    // the parent's objects, and this one stays alive as the new one.
    TIPTCdata* own = back.IptcObj.get();
    ASSERT_TRUE(own->ReadFile(file));
    EXPECT_EQ(back.IptcObj.get(), own);
    EXPECT_EQ(back.IptcObj->GetTag(u("Keywords")), u("most,řeka"));
    EXPECT_EQ(back.IptcObj->ReadFileStrings(file).size(), 3);
    EXPECT_EQ(back.ExifObj->CameraMake, u("Canon"));
    EXPECT_TRUE(back.MetaDataToXML().contains(u("   <ITPCdata>")));

    TimgData none;
    EXPECT_FALSE(none.FillInIptc());
    // Even after a false result IPTCSegment refers to a segment. Its data is just the length
    // field, and since the length counts its own two bytes, 2 means no content.
    EXPECT_EQ(none.sections[none.IPTCSegment].data.toHex(), QByteArray("0002"));
}

} // namespace

} // namespace iptctest
