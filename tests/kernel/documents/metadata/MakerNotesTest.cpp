// Maker notes laid byte by byte for each make, inside EXIF data of either
// byte order: the table the make chooses, the entries and lines they give.
#include "ExifFixtures.h"

#include "kernel/documents/metadata/ExifReader.h"

#include <gtest/gtest.h>

namespace makernotestest {

namespace {

using namespace exiffixtures;

QString u(const char* s) { return QString::fromUtf8(s); }

// A maker note: Header, then at DirStart a directory of Entries in the
// writer's order; values longer than 4 bytes follow the directory, their
// offsets counted from the note's byte ValueBase.
QByteArray Note(const TTiffWriter& W, const QByteArray& Header, int DirStart, const QList<TEntry>& Entries,
                int ValueBase = 0)
{
    // Pads the header with zeros up to the directory. Header must not be longer than DirStart, or
    // the directory would begin later than dataAt assumes and the value offsets would be wrong.
    QByteArray note = Header + QByteArray(DirStart - Header.size(), '\0');
    QByteArray data;
    // The values start after the 2-byte entry count, 12 bytes for each entry and the 4-byte link
    // to a next directory. With DirStart 18 and three entries that is 18 + 2 + 36 + 4 = 60; with
    // ValueBase 10 the first offset written is 50, and after a 32-byte value the next is 82.
    const int dataAt = DirStart + 2 + 12 * int(Entries.size()) + 4;
    note += W.U16(uint16_t(Entries.size()));
    for (const TEntry& e : Entries) {
        note += W.U16(e.Tag) + W.U16(e.Type) + W.U32(e.Count);
        // A value of up to four bytes sits in the offset field itself, at its front and padded
        // behind, in either byte order.
        if (e.Value.size() <= 4)
            note += e.Value + QByteArray(4 - e.Value.size(), '\0');
        else {
            // The offset must be taken before the value is appended, since data.size() is at this
            // moment the place where the value will begin.
            note += W.U32(uint32_t(dataAt + data.size() - ValueBase));
            data += e.Value;
        }
    }
    return note + W.U32(0) + data;
}

struct TMakerCase
{
    const char* Name;
    bool MM;
    const char* Make;
    // An empty function, written {} in the cases, means that the EXIF directory holds nothing but
    // the note.
    std::function<QList<TEntry>(const TTiffWriter&)> Exif; // besides the note
    std::function<QByteArray(const TTiffWriter&)> Note;
    const char* TagName; // a maker-note entry, "" for none expected
    const char* Expected;
    const char* NotListed; // a tag name that must not be a maker-note entry
};

void PrintTo(const TMakerCase& c, std::ostream* os) { *os << c.Name; }

class MakerNotes : public testing::TestWithParam<TMakerCase>
{
};

TEST_P(MakerNotes, DecodeByTheMakesTable)
{
    const TMakerCase& c = GetParam();
    const TTiffWriter w(c.MM);
    QList<TEntry> exif = c.Exif ? c.Exif(w) : QList<TEntry>{};
    exif << w.Undefined(0x927C, c.Note(w));
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({App1(w.Tiff({w.Ascii(0x010F, c.Make)}, exif))})));
    EXPECT_EQ(img.ErrStr, u("<none>"));
    const TImageInfo& info = *img.ExifObj;
    // The order of the file is the file's again after any note.
    EXPECT_EQ(info.MotorolaOrder, c.MM);
    QHash<QString, QString> entries;
    // The list mixes ordinary EXIF tags with those of the note; TID 1 picks out the latter.
    // Without this filter a plain tag of the same name could pass for a decoded one.
    for (const TTagEntry& e : info.FITagArray)
        if (e.TID == 1)
            entries.insert(e.Name, e.Data);
    // A make without a table is not an error: ErrStr was already checked above, and what remains
    // is that nothing was decoded and msAvailable stays false.
    if (QByteArray(c.TagName).isEmpty()) {
        EXPECT_FALSE(info.msAvailable);
        EXPECT_TRUE(entries.isEmpty());
        return;
    }
    EXPECT_TRUE(info.msAvailable);
    // Presence is asserted first because value() returns an empty string for a missing name too,
    // which would hide a tag that was never decoded. The maker text is printed on failure to show
    // what was read instead.
    ASSERT_TRUE(entries.contains(u(c.TagName))) << info.msTraceStr.toStdString();
    EXPECT_EQ(entries.value(u(c.TagName)), u(c.Expected));
    EXPECT_FALSE(entries.contains(u(c.NotListed)));
    EXPECT_TRUE(info.GetTagByName(u("MakerNote")).Raw.size() > 0);
}

// A Nikon note of types 2 and 3: its own TIFF header after 10 bytes, the
// directory 8 bytes after that, offsets counted from that header.
QByteArray Nikon3(const TTiffWriter& W, const QList<TEntry>& E)
{
    // Asks the writer for its byte order through its output: 1 as 16 bits begins with a zero byte
    // only when big-endian.
    const bool mm = W.U16(1).startsWith('\0');
    // The header is 10 + 4 + 4 = 18 bytes long, which is where the directory starts. The inner
    // offset of 8 says the same, counted from the inner header at byte 10, and so ValueBase is 10.
    return Note(W, QByteArray("Nikon\0\x02\x10\0\0", 10) + QByteArray(mm ? "MM\0*" : "II*\0", 4) + W.U32(8), 18, E,
                10);
}

QByteArray Fuji(const QList<TEntry>& E)
{
    // This note is little-endian whatever the order of the file around it. The reader has to
    // switch for the note and switch back afterwards, which the MotorolaOrder check covers with a
    // big-endian file. The directory follows the 8-byte name and the 4-byte offset, at byte 12.
    const TTiffWriter le(false);
    return Note(le, QByteArray("FUJIFILM", 8) + le.U32(12), 12, E);
}

// Both the make and the note's own header decide the table. Tag 0x0009 shows it: behind the QVC
// header it is the image size, while in the note without a header it must not be listed under that
// name. The last argument of a case names an entry that has to stay out of the list, such as one
// the table marks for skipping. Pairs of 16-bit numbers are listed in decimal, so 4 and 0x0101
// become "4, 257".
INSTANTIATE_TEST_SUITE_P(
    Makes, MakerNotes,
    testing::Values(
        TMakerCase{"NikonLens", true, "NIKON CORPORATION",
                   [](auto& w) { return QList<TEntry>{w.Undefined(0x9000, "0220")}; },
                   [](auto& w) {
                       return Nikon3(w, {w.Short(0x000A, 1),
                                         w.Rationals(0x0084, {{180, 10}, {550, 10}, {35, 10}, {56, 10}}),
                                         w.Ascii(0x008D, "MODE2")});
                   },
                   "LensInformation", "18.0-55.0(mm)  F3.5-F5.6", "Skip"},
        TMakerCase{"NikonColorMode", true, "NIKON CORPORATION",
                   [](auto& w) { return QList<TEntry>{w.Undefined(0x9000, "0220")}; },
                   [](auto& w) { return Nikon3(w, {w.Ascii(0x008D, "MODE2")}); }, "ColorMode", "Mode 2 (Adobe RGB)",
                   ""},
        TMakerCase{"NikonType1", false, "NIKON", [](auto& w) { return QList<TEntry>{w.Undefined(0x9000, "0200")}; },
                   [](auto& w) { return Note(w, QByteArray("Nikon\0\1\0", 8), 8, {w.Short(0x0003, 3)}); }, "Quality",
                   "Vga Fine", ""},
        TMakerCase{"CasioQvc", false, "CASIO COMPUTER CO.,LTD", {},
                   [](auto& w) {
                       return Note(w, QByteArray("QVC\0\0\0", 6), 6, {w.Short(0x0009, 5), w.Short(0x2000, 1)});
                   },
                   "ImageSize", "2048 x 1536", "Skip"},
        TMakerCase{"CasioPlain", false, "CASIO", {},
                   [](auto& w) { return Note(w, QByteArray(), 0, {w.Short(0x0003, 2), w.Short(0x0009, 1)}); },
                   "FocusingMode", "Macro", "ImageSize"},
        TMakerCase{"FujifilmInBigEndianData", true, "FUJIFILM", {},
                   [](auto&) {
                       const TTiffWriter le(false);
                       return Fuji({le.Undefined(0x0000, "0130"), le.Short(0x1002, 1024), le.Ascii(0x1032, "x")});
                   },
                   "WhiteBalance", "Incandenscense", "Skip"},
        TMakerCase{"FujifilmVersionListed", true, "FUJIFILM", {},
                   [](auto&) {
                       const TTiffWriter le(false);
                       return Fuji({le.Undefined(0x0000, "0130"), le.Ascii(0x1001, "x")});
                   },
                   "Version", "\"0130\"", ""},
        TMakerCase{"OlympusMacro", false, "OLYMPUS OPTICAL CO.,LTD", {},
                   [](auto& w) { return Note(w, QByteArray("OLYMP\0\1\0", 8), 8, {w.Short(0x0202, 1)}); }, "Macro",
                   "Macro;", ""},
        TMakerCase{"OlympusNoMacro", true, "OLYMPUS", {},
                   [](auto& w) { return Note(w, QByteArray("OLYMP\0\1\0", 8), 8, {w.Short(0x0202, 0)}); }, "Macro",
                   "", ""},
        TMakerCase{"SeikoSkipsItsDump", false, "SEIKO EPSON CORP.", {},
                   [](auto& w) {
                       return Note(w, QByteArray("EPSON\0\1\0", 8), 8, {w.Short(0x0201, 2), w.Long(0x0F00, 7)});
                   },
                   "JpegQuality", "2", "skip"},
        TMakerCase{"Sanyo", true, "SANYO Electric Co.,Ltd.", {},
                   [](auto& w) { return Note(w, QByteArray("SANYO\0\1\0", 8), 8, {w.Short(0x0201, 3)}); },
                   "JpegQuality", "3", ""},
        TMakerCase{"MinoltaFirstRow", false, "MINOLTA CO.,LTD", {},
                   [](auto& w) { return Note(w, QByteArray(), 0, {w.Undefined(0x0000, "MLT0")}); }, "ModelID",
                   "\"MLT0\"", ""},
        TMakerCase{"CanonCustomFunctions", false, "Canon", {},
                   [](auto& w) {
                       return Note(w, QByteArray(), 0, {TEntry{0x000F, 3, 2, w.U16(4) + w.U16(0x0101)}});
                   },
                   "CustomFunctions", "4, 257", ""},
        TMakerCase{"UnknownMake", false, "PENTAX Corporation", {},
                   [](auto& w) { return Note(w, QByteArray(), 0, {w.Short(0x0001, 1)}); }, "", "", ""}));

TEST(MakerNotes, CanonSubValuesGoIntoTheMakerText)
{
    const TTiffWriter w(false);
    // Two 16-bit values take four bytes, so they stay inside the entry. They yield two lines, the
    // decoded function first and the raw numbers after it, and each line is preceded by its line
    // break.
    const QByteArray note = Note(w, QByteArray(), 0, {TEntry{0x000F, 3, 2, w.U16(4) + w.U16(0x0101)}});
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({App1(w.Tiff({w.Ascii(0x010F, "Canon")},
                                                           {w.Undefined(0x927C, note)}))})));
    // The last custom function is read too.
    EXPECT_EQ(img.ExifObj->msTraceStr, u("\r\nNoise Reduction =  On\r\nCustomFunctions = 4, 257"));
}

TEST(MakerNotes, ValuesOutsideTheNoteAreSkipped)
{
    // TEntry is filled by hand below: it claims 40 characters but carries only four bytes, so Note
    // copies the false offset unchanged instead of computing a correct one.
    const TTiffWriter w(true);
    // A value whose offset points far beyond the note.
    QByteArray note = Note(w, QByteArray("OLYMP\0\1\0", 8), 8, {TEntry{0x0207, 2, 40, w.U32(0x7FFF0000)}});
    TimgData img;
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({App1(w.Tiff({w.Ascii(0x010F, "OLYMPUS")},
                                                           {w.Undefined(0x927C, note)}))})));
    // A bad value costs only its own entry; the note as a whole still counts as available.
    EXPECT_TRUE(img.ExifObj->msAvailable);
    EXPECT_EQ(img.ExifObj->LookupTag(u("Firmware")), -1);
    // A note whose directory runs past its end stops with the error.
    const QByteArray cut = Note(w, QByteArray("OLYMP\0\1\0", 8), 8, {w.Short(0x0202, 1), w.Short(0x0201, 2)}).left(20);
    // The directory begins at byte 8 and its first entry spans bytes 10 to 21, so a note of 20
    // bytes ends inside that entry. ProcessBytes still returns true, because a broken note does
    // not make the picture unreadable, and the problem is seen in ErrStr alone.
    ASSERT_TRUE(img.ProcessBytes(itJpeg, Jpeg({App1(w.Tiff({w.Ascii(0x010F, "OLYMPUS")},
                                                           {w.Undefined(0x927C, cut)}))})));
    EXPECT_TRUE(img.ErrStr.startsWith(u("Error Detected = ")));
}

} // namespace

} // namespace makernotestest
