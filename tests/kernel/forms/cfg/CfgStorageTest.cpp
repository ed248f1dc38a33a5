/*
 * Checks a settings store that keeps its data as one sorted list of "section|name=value" strings.
 * The tests write through typed setters, then look at the raw items, the typed getters or the text
 * form, so a changed format shows up even when writing and reading still agree with each other.
 * Names match without regard to case, and a backslash in a section name makes a subsection. Later
 * tests take the same items through ini text, files, streams, an ini-style wrapper and read-only
 * interfaces. Between BeginWrite and EndWrite the list is unsorted, which changes what lookups,
 * duplicates and removal do.
 */
#include "kernel/forms/cfg/CfgStorage.h"

#include "kernel/base/DateTime.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace cfgstoragetest {

namespace {

// Copies the raw items in list order, so a comparison with the result checks the sorting as well
// as the contents.
QStringList items(const TCfgStorage& store)
{
    QStringList out;
    for (int i = 0; i < store.Count(); ++i)
        out << store.GetItems(i);
    return out;
}

// Adds the items one by one, and the store puts them in its own order: "Layers\A|k=1" given before
// "Layers\A\X|k=2" ends up after it. The result is a shared pointer because Merge and Intersection
// are given one.
std::shared_ptr<TCfgStorage> storeOf(const QStringList& list)
{
    auto store = TCfgStorage::Create();
    for (const QString& item : list)
        store->Add(item);
    return store;
}

} // namespace

// A lone CR, a lone LF and a CRLF pair are each stored as two 0x1E characters, so the original
// kind of break is not remembered and reading gives CRLF for all three.
TEST(CfgStorage, LineBreaksAreKeptAsRecordSeparators)
{
    TCfgStorage store;
    store.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\rb\nc\r\nd"));
    const QString stored = store.GetItems(0);
    EXPECT_EQ(stored, QStringLiteral("S|k=a") + QString(2, QChar(0x1E)) + QStringLiteral("b") +
                          QString(2, QChar(0x1E)) + QStringLiteral("c") + QString(2, QChar(0x1E)) +
                          QStringLiteral("d"));
    // The section and key are asked for in the other case on purpose, since lookup ignores case.
    EXPECT_EQ(store.ReadString(QStringLiteral("s"), QStringLiteral("K"), {}), QStringLiteral("a\r\nb\r\nc\r\nd"));
    QStringList lines;
    store.GetStrings(lines);
    // One header and one value line: the stored separators keep a value of several lines on a
    // single line of the text form.
    EXPECT_EQ(lines.size(), 2);
}

// The second write finds "Win|Top" although its case differs, and puts a whole new item in its
// place, so the names take the case of the latest write and no second item appears.
TEST(CfgStorage, WritesReplaceTheKeyInItsNewCase)
{
    TCfgStorage store;
    store.WriteString(QStringLiteral("Win"), QStringLiteral("Top"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("WIN"), QStringLiteral("top"), QStringLiteral("2"));
    EXPECT_EQ(items(store), QStringList({"WIN|top=2"}));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("win"), QStringLiteral("TOP")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("win"), QStringLiteral("left")));
    // With an argument list the value is a format string: "%d kusů" with 5 is stored as "5 kusů".
    store.WriteString(QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("%d kusů"), {5});
    EXPECT_EQ(store.ReadString(QStringLiteral("A"), QStringLiteral("n"), {}), QStringLiteral("5 kusů"));
}

// A default is not always handed back untouched. Some readers put it through the same narrowing as
// a stored value, so callers must expect the rounded or cut form.
TEST(CfgStorage, TypedReadsOfMissingKeysGiveTheDefault)
{
    TCfgStorage store;
    const QString s = QStringLiteral("S"), k = QStringLiteral("missing");
    EXPECT_EQ(store.ReadInteger(s, k, -7), -7);
    EXPECT_EQ(store.ReadByte(s, k, 9), 9);
    EXPECT_EQ(store.ReadWord(s, k, 65000), 65000);
    EXPECT_EQ(store.ReadLongWord(s, k, 4000000000u), 4000000000u);
    EXPECT_EQ(store.ReadInt64(s, k, -5000000000LL), -5000000000LL);
    EXPECT_TRUE(store.ReadBoolean(s, k, true));
    EXPECT_EQ(store.ReadColor(s, k, 0x123456), 0x123456u);
    EXPECT_EQ(store.ReadString(s, k, QStringLiteral("d")), QStringLiteral("d"));
    // The default is rounded to three decimals, as a written float is: 1.23456 comes back as
    // 1.235.
    EXPECT_DOUBLE_EQ(store.ReadFloat(s, k, 1.23456), 1.235);
    EXPECT_TRUE(store.ReadByteSet(s, k, TByteSet{3, 4}).Contains(4));
    EXPECT_EQ(store.ReadLongintArray(s, k, {1, -2, 3}), TIntegerDynArray({1, -2, 3}));
    EXPECT_EQ(store.ReadstringArray(s, k, {"a", "b"}), TStringDynArray({"a", "b"}));
    EXPECT_EQ(store.ReadPoint(s, k, QPoint(3, 4)), QPoint(3, 4));
    // ReadDate drops the time of day, here 0.6 of a day, from the default. ReadDateTime below
    // keeps whole seconds and drops the 600 milliseconds.
    EXPECT_DOUBLE_EQ(store.ReadDate(s, k, EncodeDate(2024, 2, 29) + 0.6), EncodeDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(store.ReadDateTime(s, k, EncodeDateTime(2024, 2, 29, 13, 14, 15, 600)),
                     EncodeDateTime(2024, 2, 29, 13, 14, 15, 0));
    EXPECT_DOUBLE_EQ(store.ReadTime(s, k, 0.25), 0.25);
    // The type of the default tells Read what to return, so a null QVariant gives it nothing to go
    // by and it throws.
    EXPECT_EQ(store.Read(s, k, 5).toString(), QStringLiteral("5"));
    EXPECT_THROW(store.Read(s, k, QVariant()), Exception);
    QStringList list{"x"};
    // ReadList takes no default: a missing key empties the caller's list, and the "x" put in
    // before is gone.
    store.ReadList(s, k, list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(CfgStorage, StoredTextsAndTheirReadings)
{
    // One stored text with what three readers make of it. The integer is read with default -99 and
    // the real with default 42, so -99 in the table means "fell back" while a real of 0 does not.
    struct Case
    {
        const char* stored;
        int integer;
        double real;
        int boolean; // -1 default
    };
    // Hexadecimal needs a prefix, "0x" or "$", so "1F" falls back. Booleans match exactly: "True"
    // counts, "true" does not. 2147483648 is one above the largest 32-bit integer and falls back,
    // yet "$FFFFFFFF" is taken as a bit pattern and gives -1. A comma works as the decimal sign.
    const Case cases[] = {
        {"0x1F", 31, 0, -1},  {"$1F", 31, 0, -1},   {"1F", -99, 0, -1},   {"-12", -12, -12, -1},
        {"True", -99, 0, 1},  {"true", -99, 0, -1}, {"False", -99, 0, 0}, {"1,5", -99, 1.5, -1},
        {"abc", -99, 0, -1},  {"", -99, 0, -1},     {"2147483648", -99, 2147483648.0, -1},
        {"$FFFFFFFF", -1, 0, -1},
    };
    for (const Case& c : cases) {
        TCfgStorage store;
        store.WriteString(QStringLiteral("S"), QStringLiteral("v"), QString::fromLatin1(c.stored));
        EXPECT_EQ(store.ReadInteger(QStringLiteral("S"), QStringLiteral("v"), -99), c.integer) << c.stored;
        // Text that is present but is no number reads as 0, not as the default 42; the default is
        // for a missing key.
        EXPECT_DOUBLE_EQ(store.ReadFloat(QStringLiteral("S"), QStringLiteral("v"), 42), c.real) << c.stored;
        // The value is read with both defaults because one read cannot tell a stored True from a
        // default of true. Only when the two results differ did the reader fall back.
        const bool t = store.ReadBoolean(QStringLiteral("S"), QStringLiteral("v"), true);
        const bool f = store.ReadBoolean(QStringLiteral("S"), QStringLiteral("v"), false);
        if (c.boolean < 0) {
            EXPECT_TRUE(t && !f) << c.stored;
        } else {
            EXPECT_EQ(t, c.boolean == 1) << c.stored;
            EXPECT_EQ(f, c.boolean == 1) << c.stored;
        }
    }
}

// These texts are what lies in saved settings, so changing one of them changes how existing data
// must be read.
TEST(CfgStorage, TypedWritesStoreTheirTextForms)
{
    TCfgStorage store;
    const QString s = QStringLiteral("S");
    store.WriteFloat(s, QStringLiteral("f1"), 1.23456);
    store.WriteFloat(s, QStringLiteral("f2"), 2.0);
    store.WriteColor(s, QStringLiteral("c"), 255);
    // The set is written with a semicolon after each member, the last one too, giving "1;5;".
    store.WriteByteSet(s, QStringLiteral("set"), TByteSet{1, 5});
    store.WriteBoolean(s, QStringLiteral("b"), false);
    store.WriteInt64(s, QStringLiteral("i64"), -9000000000LL);
    store.WriteLongWord(s, QStringLiteral("lw"), 4000000000u);
    store.WriteByte(s, QStringLiteral("by"), 200);
    store.WriteDate(s, QStringLiteral("d"), EncodeDate(2021, 6, 30) + 0.5);
    // A date of 0 stands for no date and is written as an empty value; the key itself still
    // exists.
    store.WriteDate(s, QStringLiteral("d0"), 0);
    store.WriteTime(s, QStringLiteral("t"), EncodeTime(7, 5, 9, 0));
    // Array elements use a decimal comma and are split by semicolons, giving "1,5;2", while
    // WriteFloat above writes a decimal point.
    store.WriteDoubleArray(s, QStringLiteral("da"), {1.5, 2});
    // The items cover the quoting rules: a space or an empty item needs quotes, a plain word does
    // not, and a quote inside an item is doubled.
    store.WriteList(s, QStringLiteral("l"), {"a b", "c", "", "d\"e"});
    const QPair<const char*, const char*> expected[] = {
        {"f1", "1.235"}, {"f2", "2"},           {"c", "$000000FF"}, {"set", "1;5;"},
        {"b", "False"},  {"i64", "-9000000000"}, {"lw", "4000000000"}, {"by", "200"},
        {"d", "2021-06-30"}, {"d0", ""},         {"t", "7:05:09"},  {"da", "1,5;2"},
        {"l", "\"a b\",c,\"\",\"d\"\"e\""},
    };
    // GetValues takes the full "section|name" text rather than two arguments, and gives the stored
    // text without conversion.
    for (const auto& e : expected)
        EXPECT_EQ(store.GetValues(QStringLiteral("S|") + QLatin1String(e.first)), QString::fromUtf8(e.second))
            << e.first;
    EXPECT_EQ(store.ReadColor(s, QStringLiteral("c"), 0), 255u);
    const TByteSet set = store.ReadByteSet(s, QStringLiteral("set"), {});
    EXPECT_TRUE(set.Contains(1) && set.Contains(5));
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_EQ(store.ReadLongWord(s, QStringLiteral("lw"), 0), 4000000000u);
    EXPECT_EQ(store.ReadDoubleArray(s, QStringLiteral("da"), {}), TDoubleDynArray({1.5, 2}));
    EXPECT_DOUBLE_EQ(store.ReadTime(s, QStringLiteral("t"), 0), EncodeTime(7, 5, 9, 0));
    QStringList list;
    store.ReadList(s, QStringLiteral("l"), list);
    EXPECT_EQ(list, QStringList({"a b", "c", "", "d\"e"}));

    // The empty member between the two semicolons spoils the whole set, so the default {9} comes
    // back instead of {1, 5}.
    store.WriteString(s, QStringLiteral("bad"), QStringLiteral("1;;5"));
    EXPECT_TRUE(store.ReadByteSet(s, QStringLiteral("bad"), TByteSet{9}).Contains(9));
    store.WriteString(s, QStringLiteral("err"), QStringLiteral("x1"));
    // Readers differ on bad text: ReadLongWord throws, where ReadInteger and ReadLongintArray give
    // the default.
    EXPECT_THROW(store.ReadLongWord(s, QStringLiteral("err"), 0), EConvertError);
    EXPECT_EQ(store.ReadLongintArray(s, QStringLiteral("err"), {7}), TIntegerDynArray({7}));
    // The key holds -9000000000, far outside 0 to 255; ReadByte gives its default 3 and does not
    // cut the number down to a byte.
    EXPECT_EQ(store.ReadByte(s, QStringLiteral("i64"), 3), 3);
}

// A point or rectangle has no item of its own: each coordinate is a separate key below the given
// name, such as "Pos\X", and can be read or changed alone.
TEST(CfgStorage, PointsAndRectanglesAreKeysOfTheirOwn)
{
    TCfgStorage store;
    store.WritePoint(QStringLiteral("Win"), QStringLiteral("Pos"), QPoint(10, 20));
    EXPECT_EQ(items(store), QStringList({"Win|Pos\\X=10", "Win|Pos\\Y=20"}));
    QRect r;
    // setCoords takes the two corners, whereas the four-number QRect constructor takes a width and
    // height. The "B" key therefore holds the bottom edge, 400.
    r.setCoords(1, 2, 300, 400);
    store.WriteRect(QStringLiteral("Win"), QStringLiteral("R"), r);
    EXPECT_EQ(store.GetValues(QStringLiteral("Win|R\\B")), QStringLiteral("400"));
    EXPECT_EQ(store.ReadRect(QStringLiteral("Win"), QStringLiteral("R"), QRect()), r);
    // Each coordinate falls back by itself: "x" is no number, so X takes 1 from the default, while
    // Y keeps the stored 8.
    store.WriteString(QStringLiteral("Win"), QStringLiteral("P\\X"), QStringLiteral("x"));
    store.WriteInteger(QStringLiteral("Win"), QStringLiteral("P\\Y"), 8);
    EXPECT_EQ(store.ReadPoint(QStringLiteral("Win"), QStringLiteral("P"), QPoint(1, 2)), QPoint(1, 8));
}

TEST(CfgStorage, TextFormInAndOut)
{
    TCfgStorage store;
    // "x=1" stands before any section header and is dropped, as is the comment line. Blanks around
    // name and value are trimmed, and "b" without an equals sign is kept as an item with no value.
    store.SetStrings({"x=1", "[S]", "  a = 1  ", "; note", "b", "[T]", "c=2"});
    EXPECT_EQ(items(store), QStringList({"S|a=1", "S|b", "T|c=2"}));

    auto out = storeOf({"S|a=1", "S|b=2", "T|c=3"});
    QStringList lines;
    out->GetStrings(lines);
    EXPECT_EQ(lines, QStringList({"[S]", "a=1", "b=2", "", "[T]", "c=3"}));
    // GetStrings appends to the caller's list and sets its sections off with a blank line, also
    // from lines that were there before.
    QStringList more{"existing"};
    out->GetStrings(more);
    EXPECT_EQ(more, QStringList({"existing", "", "[S]", "a=1", "b=2", "", "[T]", "c=3"}));
    EXPECT_EQ(out->GetIniText(), QStringLiteral("[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nc=3\r\n"));

    // Reading the text back must give the same items in the same order; the blank lines between
    // sections leave no item behind.
    TCfgStorage back;
    back.SetIniText(out->GetIniText());
    EXPECT_EQ(items(back), items(*out));
}

TEST(CfgStorage, SectionsFoundMovedAndClipped)
{
    auto store = storeOf({"Layers\\A|k=1", "Layers\\A\\X|k=2", "Layers\\B|k=3", "Other|k=4"});
    // Without the last argument set, only direct children that hold items are listed, so "A\X" is
    // left out. With it set, deeper sections come too, as paths relative to "Layers".
    EXPECT_EQ(store->GetSubSections(QStringLiteral("Layers"), {}, false), QStringList({"A", "B"}));
    // In list order: the collation puts "\\" before "|".
    EXPECT_EQ(store->GetSubSections(QStringLiteral("Layers"), {}, true), QStringList({"A\\X", "A", "B"}));
    EXPECT_EQ(store->GetSubSections(QStringLiteral("Layers"), QStringLiteral("B"), true), QStringList({"B"}));
    // No item lies directly in "Layers\C", so the flat list is empty, yet ExistsSection says the
    // section exists because a subsection below it has an item.
    auto deep = storeOf({"Layers\\C\\Y|k=1"});
    EXPECT_TRUE(deep->GetSubSections(QStringLiteral("Layers"), {}, false).isEmpty());
    EXPECT_TRUE(deep->ExistsSection(QStringLiteral("Layers\\C")));
    EXPECT_FALSE(deep->ExistsSection(QStringLiteral("Layers\\D")));

    // GetSection appends the "name=value" lines of this one section; the item of "Layers\A\X" is
    // not among them.
    QStringList section{"kept"};
    store->GetSection(QStringLiteral("layers\\a"), section);
    EXPECT_EQ(section, QStringList({"kept", "k=1"}));

    // Moving takes subsections along, but "OldX" only shares the leading letters and must stay.
    // The moved items are in sorted order again, which the ReadInteger lookup below relies on.
    auto move = storeOf({"Old|k=1", "Old\\Sub|m=2", "OldX|n=3", "Z|z=1"});
    move->MoveSection(QStringLiteral("Old"), QStringLiteral("New"));
    EXPECT_EQ(items(*move), QStringList({"New\\Sub|m=2", "New|k=1", "OldX|n=3", "Z|z=1"}));
    EXPECT_EQ(move->ReadInteger(QStringLiteral("New\\Sub"), QStringLiteral("m"), 0), 2);

    // Clipping keeps the named section together with its subsections and drops everything else.
    store->ClipToSections(QStringLiteral("Layers\\A"));
    EXPECT_EQ(items(*store), QStringList({"Layers\\A\\X|k=2", "Layers\\A|k=1"}));
}

TEST(CfgStorage, MergeAndIntersection)
{
    // On a shared key the value from the other store wins, so y goes from 2 to 5; keys found on
    // one side only are kept.
    auto mine = storeOf({"A|x=1", "B|y=2"});
    mine->Merge(storeOf({"B|y=5", "C|z=3"}));
    EXPECT_EQ(items(*mine), QStringList({"A|x=1", "B|y=5", "C|z=3"}));
    EXPECT_EQ(mine->ReadInteger(QStringLiteral("C"), QStringLiteral("z"), 0), 3);

    // Intersection compares whole items: "B|y=2" and "B|y=3" have the same name but different
    // values, so neither remains.
    auto both = storeOf({"A|x=1", "B|y=2"});
    both->Intersection(storeOf({"A|x=1", "B|y=3"}));
    EXPECT_EQ(items(*both), QStringList({"A|x=1"}));
}

TEST(CfgStorage, BinaryValuesStreamsAndDocuments)
{
    TCfgStorage store;
    // The length is given because the data holds zero bytes, at which the plain constructor would
    // stop.
    const QByteArray data("\x00\x01\xFFzdar\x00", 8);
    store.WriteData(QStringLiteral("B"), QStringLiteral("d"), data.constData(), static_cast<int>(data.size()));
    EXPECT_EQ(store.ReadString(QStringLiteral("B"), QStringLiteral("d"), {}), QString::fromLatin1(data.toBase64()));
    EXPECT_EQ(store.GetDataSize(QStringLiteral("B"), QStringLiteral("d")), 8);
    // Writing zero bytes leaves the earlier value as it was; it neither clears nor removes the
    // key.
    store.WriteData(QStringLiteral("B"), QStringLiteral("d"), data.constData(), 0);
    EXPECT_EQ(store.ReadString(QStringLiteral("B"), QStringLiteral("d"), {}), QString::fromLatin1(data.toBase64()));

    // The buffer is larger than the value: 8 bytes are filled and the last 4 keep their "#".
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    store.ReadData(QStringLiteral("B"), QStringLiteral("d"), buffer, sizeof buffer);
    EXPECT_EQ(QByteArray(buffer, 12), data + "####");
    // A missing key leaves the buffer alone, so it still starts with the bytes of the previous
    // read.
    store.ReadData(QStringLiteral("B"), QStringLiteral("missing"), buffer, 4);
    EXPECT_EQ(QByteArray(buffer, 4), data.left(4));

    QBuffer device;
    device.open(QIODevice::ReadWrite);
    // The device stands behind "head" after this write, and ReadData writes from that position on,
    // without rewinding or clearing.
    device.write("head");
    store.ReadData(QStringLiteral("B"), QStringLiteral("d"), &device);
    EXPECT_EQ(device.data(), "head" + data);
    EXPECT_EQ(store.IniFileObject()->ReadBinaryStream(QStringLiteral("B"), QStringLiteral("d"), device), 8);

    // The 16-byte stream is overwritten from its start and not shortened: 8 new bytes, then the
    // old "89ABCDEF". WriteStream then stores all 16.
    auto stream = NewMemoryIStream(QByteArray("0123456789ABCDEF"));
    store.ReadStream(QStringLiteral("B"), QStringLiteral("d"), stream);
    EXPECT_EQ(std::static_pointer_cast<TMemoryIStream>(stream)->Data(), data + "89ABCDEF");
    store.WriteStream(QStringLiteral("B"), QStringLiteral("s"), stream);
    EXPECT_EQ(store.GetDataSize(QStringLiteral("B"), QStringLiteral("s")), 16);

    const auto doc = TXmlDocument::Create(QStringLiteral("Vrstva"));
    // The value has characters that XML must escape and an accented name, which is read back below
    // in another case.
    doc->DocumentElement()->WriteStr(QStringLiteral("Název"), QStringLiteral("Silnice I/35 <hlavní>"));
    store.WriteXml(QStringLiteral("X"), QStringLiteral("doc"), doc);
    EXPECT_EQ(store.ReadString(QStringLiteral("X"), QStringLiteral("doc"), {}), doc->BinText());
    const auto back = store.ReadXml(QStringLiteral("X"), QStringLiteral("doc"), QStringLiteral("Default"));
    ASSERT_TRUE(back->DocumentElement());
    EXPECT_EQ(back->DocumentElement()->Name(), QStringLiteral("Vrstva"));
    EXPECT_EQ(back->DocumentElement()->ReadStr(QStringLiteral("název"), 0, {}), QStringLiteral("Silnice I/35 <hlavní>"));
    // A missing key gives a usable new document whose root element has the name passed last, so
    // callers need no null check.
    const auto missing = store.ReadXml(QStringLiteral("X"), QStringLiteral("none"), QStringLiteral("Default"));
    ASSERT_TRUE(missing->DocumentElement());
    EXPECT_EQ(missing->DocumentElement()->Name(), QStringLiteral("Default"));
    // A null document is written as an empty value. The key then exists, and ReadString gives the
    // empty text rather than the default "d".
    store.WriteXml(QStringLiteral("X"), QStringLiteral("empty"), nullptr);
    EXPECT_TRUE(store.KeyExists(QStringLiteral("X"), QStringLiteral("empty")));
    EXPECT_EQ(store.ReadString(QStringLiteral("X"), QStringLiteral("empty"), QStringLiteral("d")), QString());
}

// A file is windows-1250 as long as its characters fit there. The raw bytes are checked too, as
// reading back with the same code would not notice a wrong encoding.
TEST(CfgStorage, FilesAndStreamsRoundTrip)
{
    karbo::test::TempDir dir;
    TCfgStorage store;
    store.WriteString(QStringLiteral("Uživatel"), QStringLiteral("Jméno"), QStringLiteral("Řehoř Žák"));
    store.WriteFloat(QStringLiteral("Mapa"), QStringLiteral("Měřítko"), 2500.5);
    store.WriteString(QStringLiteral("Mapa"), QStringLiteral("Poznámka"), QStringLiteral("dva\r\nřádky"));
    const QString file = dir.file(QStringLiteral("cfg.ini"));
    ASSERT_TRUE(store.SaveToFile(file));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The literal is split after \xD8 because the next letter, "e", is a hexadecimal digit and
    // would be taken into the escape.
    EXPECT_TRUE(bytes.contains("[U\x9Eivatel]\r\nJm\xE9no=\xD8" "eho\xF8 \x8E\xE1k\r\n")) << bytes.constData();

    TCfgStorage back;
    ASSERT_TRUE(back.LoadFromFile(file));
    EXPECT_EQ(items(back), items(store));
    EXPECT_EQ(back.ReadString(QStringLiteral("mapa"), QStringLiteral("poznámka"), {}), QStringLiteral("dva\r\nřádky"));

    auto fromStream = TCfgStorage::Create();
    fromStream->LoadFromStream(store.SaveToStream());
    EXPECT_EQ(items(*fromStream), items(store));

    // A character without a windows-1250 byte is not lost: the file turns UTF-8.
    store.WriteString(QStringLiteral("Mapa"), QStringLiteral("Znak"), QStringLiteral("Ω €"));
    ASSERT_TRUE(store.SaveToFile(file));
    TCfgStorage wide;
    ASSERT_TRUE(wide.LoadFromFile(file));
    EXPECT_EQ(wide.ReadString(QStringLiteral("Mapa"), QStringLiteral("Znak"), {}), QStringLiteral("Ω €"));
    auto wideStream = TCfgStorage::Create();
    wideStream->LoadFromStream(store.SaveToStream());
    EXPECT_EQ(wideStream->ReadString(QStringLiteral("Mapa"), QStringLiteral("Znak"), {}), QStringLiteral("Ω €"));

    // A failed load returns false and leaves the items in place, three of them here, whereas a
    // failed save throws.
    EXPECT_FALSE(back.LoadFromFile(QString()));
    EXPECT_FALSE(back.LoadFromFile(dir.file(QStringLiteral("missing.ini"))));
    EXPECT_EQ(items(back).size(), 3);
    EXPECT_THROW(store.SaveToFile(dir.file(QStringLiteral("no/such/dir/x.ini"))), Exception);
}

TEST(CfgStorage, SavingDropsDuplicateNamesWithALogLine)
{
    karbo::test::LogCapture log;
    TCfgStorage store;
    // Inside the batch items are added without looking for an existing name, so both writes of
    // "S|a" stay in the list.
    store.BeginWrite();
    store.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
    store.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("2"));
    // Lookup needs sorted items. During the batch it logs a line and gives the default, even
    // though the key has been written.
    EXPECT_EQ(store.ReadString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("def")), QStringLiteral("def"));
    store.EndWrite(false);
    EXPECT_EQ(store.Count(), 2);
    karbo::test::TempDir dir;
    // Saving is what removes the duplicate, and it changes the store itself: the count falls from
    // 2 to 1.
    store.SaveToFile(dir.file(QStringLiteral("x.ini")));
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(log.Lines(), QStringList({"TCfgStorage: IndexOf - heap is not sorted",
                                        QStringLiteral("Duplicita v tříděném seznamu u položky S|a")}));
}

// Code written for initialisation files reads and writes the store.
TEST(CfgStorage, IniFileWrapperServesIniCode)
{
    // The log is captured from the start because the comparison at the end covers every line, so
    // it also shows that the supported calls log nothing.
    karbo::test::LogCapture log;
    TCfgStorage store;
    TCustomIniFile* ini = store.IniFileObject();
    EXPECT_TRUE(ini->FileName().isEmpty());
    ini->WriteString(QStringLiteral("Okno"), QStringLiteral("Titulek"), QStringLiteral("Nehody"));
    ini->WriteInteger(QStringLiteral("Okno"), QStringLiteral("Šířka"), 640);
    ini->WriteBool(QStringLiteral("Okno"), QStringLiteral("Maximalizovat"), true);
    ini->WriteFloat(QStringLiteral("Okno"), QStringLiteral("Zoom"), 1.5);
    ini->WriteDate(QStringLiteral("Okno"), QStringLiteral("Den"), EncodeDate(2020, 1, 5));
    ini->WriteDateTime(QStringLiteral("Okno"), QStringLiteral("Kdy"), EncodeDateTime(2020, 1, 5, 8, 30, 0, 0));
    ini->WriteTime(QStringLiteral("Okno"), QStringLiteral("Čas"), EncodeTime(8, 30, 0, 0));
    QBuffer blob;
    blob.setData("obsah");
    blob.open(QIODevice::ReadOnly);
    ini->WriteBinaryStream(QStringLiteral("Okno"), QStringLiteral("Data"), blob);

    // Through the text form and back, as a file would carry it.
    TCfgStorage copy;
    copy.SetIniText(store.GetIniText());
    TCustomIniFile* in = copy.IniFileObject();
    // The wrapper stores booleans in the store's own text form, "True", so both ways of access can
    // read each other's values.
    EXPECT_EQ(store.GetValues(QStringLiteral("Okno|Maximalizovat")), QStringLiteral("True"));
    EXPECT_EQ(in->ReadString(QStringLiteral("okno"), QStringLiteral("titulek"), {}), QStringLiteral("Nehody"));
    EXPECT_EQ(in->ReadInteger(QStringLiteral("Okno"), QStringLiteral("Šířka"), 0), 640);
    EXPECT_TRUE(in->ReadBool(QStringLiteral("Okno"), QStringLiteral("Maximalizovat"), false));
    EXPECT_DOUBLE_EQ(in->ReadFloat(QStringLiteral("Okno"), QStringLiteral("Zoom"), 0), 1.5);
    EXPECT_DOUBLE_EQ(in->ReadDate(QStringLiteral("Okno"), QStringLiteral("Den"), 0), EncodeDate(2020, 1, 5));
    EXPECT_DOUBLE_EQ(in->ReadDateTime(QStringLiteral("Okno"), QStringLiteral("Kdy"), 0),
                     EncodeDateTime(2020, 1, 5, 8, 30, 0, 0));
    EXPECT_DOUBLE_EQ(in->ReadTime(QStringLiteral("Okno"), QStringLiteral("Čas"), 0), EncodeTime(8, 30, 0, 0));
    EXPECT_TRUE(in->ValueExists(QStringLiteral("Okno"), QStringLiteral("Data")));
    QBuffer outBlob;
    outBlob.open(QIODevice::ReadWrite);
    EXPECT_EQ(in->ReadBinaryStream(QStringLiteral("Okno"), QStringLiteral("Data"), outBlob), 5);
    EXPECT_EQ(outBlob.data(), QByteArray("obsah"));

    // Listing, erasing, deleting and flushing are not carried out by the wrapper: each call logs
    // one line, the list keeps its "x" and the "Zoom" key survives DeleteKey. Code that must
    // delete a key has to use the store.
    QStringList untouched{"x"};
    in->ReadSections(untouched);
    in->ReadSection(QStringLiteral("Okno"), untouched);
    in->ReadSectionValues(QStringLiteral("Okno"), untouched);
    in->EraseSection(QStringLiteral("Okno"));
    in->DeleteKey(QStringLiteral("Okno"), QStringLiteral("Zoom"));
    in->UpdateFile();
    EXPECT_EQ(untouched, QStringList({"x"}));
    EXPECT_TRUE(in->ValueExists(QStringLiteral("Okno"), QStringLiteral("Zoom")));
    EXPECT_EQ(log.Lines(), QStringList({"TcfgIniFileWrapper: ReadSections not supported",
                                        "TcfgIniFileWrapper: ReadSection not supported",
                                        "TcfgIniFileWrapper: ReadSectionValues not supported",
                                        "TcfgIniFileWrapper: EraseSection not supported",
                                        "TcfgIniFileWrapper: DeleteKey not supported",
                                        "TcfgIniFileWrapper: UpdateFile not supported"}));
}

// Removal needs both section and name to match, without regard to case, so the key of the same
// name under "Jiná" stays.
TEST(CfgStorage, RemovingAKeyLeavesTheRestOfItsSection)
{
    const auto store = TCfgStorage::Create();
    store->WriteInteger(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("SymbolScale"), 2);
    store->WriteInteger(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("Draw"), 1);
    store->WriteInteger(QStringLiteral("Jiná"), QStringLiteral("SymbolScale"), 3);
    store->RemoveKey(QStringLiteral("vrstvy\\sec"), QStringLiteral("symbolscale"));
    EXPECT_FALSE(store->KeyExists(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("SymbolScale")));
    EXPECT_EQ(store->ReadInteger(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("Draw"), 0), 1);
    EXPECT_EQ(store->ReadInteger(QStringLiteral("Jiná"), QStringLiteral("SymbolScale"), 0), 3);
    // Removing a key that is already gone does nothing and raises no error.
    store->RemoveKey(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("SymbolScale"));
    EXPECT_EQ(store->GetCount(), 2);
}

// A layer saving its configuration into a store being filled takes its
// older key away without a lookup in the unsorted items, and nothing else.
TEST(CfgStorage, RemovingAKeyInsideABatchWalksTheUnsortedItems)
{
    karbo::test::LogCapture log;
    TCfgStorage store;
    store.BeginWrite();
    store.WriteInteger(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("Draw"), 1);
    store.WriteInteger(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("SymbolScale"), 2);
    store.WriteInteger(QStringLiteral("A"), QStringLiteral("SymbolScale"), 3);
    // This second write of the key makes a duplicate within the batch. RemoveKey must take both
    // away, 2 and 4, or the older value would come back; of four items two remain.
    store.WriteInteger(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("SymbolScale"), 4);
    store.RemoveKey(QStringLiteral("vrstvy\\sec"), QStringLiteral("symbolscale"));
    store.EndWrite(false);
    // An empty log shows that removal did not go through the lookup that complains about unsorted
    // items.
    EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(u'|').toStdString();
    EXPECT_EQ(store.GetCount(), 2);
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("SymbolScale")));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Vrstvy\\SEC"), QStringLiteral("Draw"), 0), 1);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("A"), QStringLiteral("SymbolScale"), 0), 3);
}

TEST(CfgStorage, ThroughItsInterfaces)
{
    ICfgStoragePtr store = TCfgStorage::Create();
    store->WriteInteger(QStringLiteral("S"), QStringLiteral("n"), 3);
    // Both pointers share one object, so the read-only side sees later changes, such as the Clear
    // below, at once.
    ICfgReadOnlyStoragePtr reader = store;
    EXPECT_EQ(reader->ReadInteger(QStringLiteral("S"), QStringLiteral("n"), 0), 3);
    EXPECT_EQ(reader->GetCount(), 1);
    EXPECT_EQ(reader->GetNames(0), QStringLiteral("S|n"));
    store->Clear();
    EXPECT_EQ(reader->GetCount(), 0);
}

namespace {

// One input for IsStoredForm; Name also becomes the suffix of the test name, so it may hold only
// letters, digits and underscores.
struct StoredFormCase
{
    const char* Name;
    QByteArray Bytes;
    bool Expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoredFormCase. It makes messages show the name instead of a dump of the bytes.
void PrintTo(const StoredFormCase& c, std::ostream* os) { *os << c.Name; }

class CfgStorageStoredForm : public testing::TestWithParam<StoredFormCase>
{
};

TEST_P(CfgStorageStoredForm, TellsWhetherBytesLoadWhole)
{
    EXPECT_EQ(TCfgStorage::IsStoredForm(GetParam().Bytes), GetParam().Expected);
}

// Inputs with zero bytes give their length, or they would end at the first one. The odd UTF-16
// case has 7 bytes: the mark, "[" and "A" in two bytes each, and half of "]". The bad UTF-8 case
// has a lead byte followed by a line end. This check is stricter than loading: a line without an
// equals sign fails here, though SetStrings keeps it, and a key before the first section fails
// where SetStrings drops it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CfgStorageStoredForm,
    testing::Values(StoredFormCase{"Empty", QByteArray(), true},
                    StoredFormCase{"Ansi", QByteArray("[A]\r\nk=v\r\n[B\\C]\r\nx=\r\n"), true},
                    StoredFormCase{"CommentsAndBlanks", QByteArray("; note\r\n\r\n[A]\r\n  k = v  \r\n"), true},
                    StoredFormCase{"Utf8", QByteArray("\xEF\xBB\xBF[A]\r\nk=\xC4\x8D\r\n"), true},
                    StoredFormCase{"Utf16", QByteArray("\xFF\xFE[\0A\0]\0\n\0k\0=\0v\0", 16), true},
                    StoredFormCase{"KeyBeforeSection", QByteArray("k=v\r\n[A]\r\n"), false},
                    StoredFormCase{"LineWithoutValue", QByteArray("[A]\r\nkey\r\n"), false},
                    StoredFormCase{"Nul", QByteArray("[A]\r\nk=v\0w\r\n", 12), false},
                    StoredFormCase{"BadUtf8", QByteArray("\xEF\xBB\xBF[A]\r\nk=\xC4\r\n"), false},
                    StoredFormCase{"OddUtf16", QByteArray("\xFF\xFE[\0A\0]", 7), false},
                    StoredFormCase{"Binary", QByteArray("\x00\x01\xFF" "ABC\x02", 7), false}),
    [](const testing::TestParamInfo<StoredFormCase>& i) { return std::string(i.param.Name); });

TEST(CfgStorage, WhatItSavesIsItsStoredForm)
{
    auto store = TCfgStorage::Create();
    store->WriteString(QStringLiteral("Sekce"), QStringLiteral("Klíč"), QStringLiteral("řádek 1\r\nřádek 2"));
    // The Chinese character has no windows-1250 byte, so this goes through the wider encoding; the
    // other value adds a stored line break.
    store->WriteString(QStringLiteral("Other"), QStringLiteral("Mark"), QStringLiteral("\u20AC and \u4E2D"));
    const IStreamPtr stream = store->SaveToStream();
    QByteArray bytes;
    char buffer[256];
    for (int64_t got; (got = stream->Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, qsizetype(got));
    // Empty input also counts as a stored form, so without this check a save that wrote nothing
    // would pass.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(TCfgStorage::IsStoredForm(bytes));
}

} // namespace

} // namespace cfgstoragetest

// A settings file saved onto a disk without room: the save fails, and the
// file saved before stays whole. (Qt's own commit puts a file whose last
// buffered write failed in place, cut where the disk ended.)
TEST(CfgStorage, ASaveOntoAFullDiskFailsAndKeepsTheFileSavedBefore)
{
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("cfg.ini"));
    TCfgStorage store;
    store.WriteString(QStringLiteral("Mapa"), QStringLiteral("Měřítko"), QStringLiteral("2500"));
    ASSERT_TRUE(store.SaveToFile(file));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // These bytes are kept for an exact comparison, since a file cut short could still load in
    // part.
    const QByteArray saved = before.readAll();
    before.close();
    // Less than a write buffer, more than the disk takes: the failure comes
    // only when the buffer goes to the disk.
    for (int i = 0; i < 100; ++i)
        store.WriteString(QStringLiteral("Okna"), QStringLiteral("Okno%1").arg(i), QString(40, QLatin1Char('x')));
    {
        karbo::test::TFileSizeLimit limit(1024);
        // Without a working limit the save would succeed and the check below would fail for the
        // wrong reason, so the test stops here.
        ASSERT_TRUE(limit.Set());
        EXPECT_THROW(store.SaveToFile(file), Exception);
    }
    // The file is opened anew by its path, so this reads whatever now stands under that name.
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved);
}
