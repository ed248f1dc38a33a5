/*
 * Checks an XML reader, writer, node tree and entity codec, mostly by writing documents and
 * reading them back. The helper saved() also reloads its bytes and saves them again, so a test
 * that uses it checks the round trip besides its own expectation. Its counterpart parse() reports
 * a failed load as a missing document element. Later tests bring in Qt's stream reader as a second
 * judge of the output, run tables of difficult names, texts and versions, and probe the limit of
 * 1000 nested levels from both sides.
 */
#include "kernel/base/Xml.h"

#include "kernel/base/Exceptions.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace xmltest {

namespace {

// The saved bytes of a document, checked on the way: whatever the writer
// produces loads again, with the same values, so it saves to the same bytes.
QByteArray saved(const IXmlDocumentPtr& doc)
{
    // The bytes are reached through the concrete class. static_cast checks nothing at run time, so
    // a document handed in must really be a TXmlDocument.
    const QByteArray bytes = static_cast<TXmlDocument*>(doc.get())->SaveToBytes();
    TXmlDocument back{QString()};
    EXPECT_TRUE(back.LoadFromBytes(bytes)) << bytes.constData();
    EXPECT_EQ(back.SaveToBytes(), bytes);
    return bytes;
}

// The result of the load is dropped, so callers must test DocumentElement() before they follow it;
// after a failure it is null.
IXmlDocumentPtr parse(const QByteArray& bytes)
{
    auto doc = std::make_shared<TXmlDocument>(QString());
    doc->LoadFromBytes(bytes);
    return doc;
}

// Dates are doubles counting days from 30 December 1899, with the time of day as the fraction:
// adding 0.25 means 06:00 and 0.5 means noon.
double days(int y, int m, int d)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

} // namespace

TEST(XmlWriter, NewDocumentIsDeclarationAndEmptyRoot)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("Root"));
    // An element with neither text nor children closes itself. Lines end in CR LF, and a new
    // document's declaration names no encoding.
    EXPECT_EQ(saved(doc), QByteArray("<?xml version=\"1.0\"?>\r\n<Root/>\r\n"));
}

TEST(XmlWriter, RootWithAttributeAndTwoChildrenGivesFourLines)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("Root"));
    const auto root = doc->DocumentElement();
    root->SetAttributes(QStringLiteral("kind"), QStringLiteral("x"));
    root->WriteStr(QStringLiteral("First"), QStringLiteral("one"));
    // A null value, unlike an empty string, is written as a self-closing element.
    root->Write(QStringLiteral("Second"), QVariant());
    EXPECT_EQ(saved(doc), QByteArray("<?xml version=\"1.0\"?>\r\n"
                                     "<Root kind=\"x\">\r\n"
                                     "  <First>one</First>\r\n"
                                     "  <Second/>\r\n"
                                     "</Root>\r\n"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The second argument is the nesting level, written as two blanks each; the next test passes 1
    // and gets one indentation. DataLength has to foretell the exact number of bytes, including
    // indentation and line breaks.
    root->WriteData(buffer, 0);
    EXPECT_EQ(root->DataLength(), buffer.size());
}

TEST(XmlWriter, EmptyStringValueIsStartAndEndTagNullIsEmptyElement)
{
    auto node = TXmlNode::Create(QStringLiteral("a"));
    // QString("") is empty but not null, and that difference decides between a pair of tags and a
    // self-closing one. Passing QString() here would test another case.
    node->SetValue(QString(""));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    node->WriteData(buffer, 1);
    EXPECT_EQ(buffer.data(), QByteArray("  <a></a>\r\n"));
}

TEST(XmlWriter, CaptionDescriptionAndEverySpecialCharacterAreEscaped)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    const QString nasty = QStringLiteral("a\"b&c<d>e'f\tg\x01h i");
    const auto child = doc->DocumentElement()->WriteStr(QStringLiteral("C"), nasty, nasty, nasty);
    child->SetAttributes(QStringLiteral("x"), nasty);
    const QByteArray bytes = saved(doc);
    // U+0001 cannot stand in XML, not even as a reference: it is escaped.
    EXPECT_TRUE(bytes.contains("caption=\"a&quot;b&amp;c&lt;d&gt;e'f&#9;g\xEF\xB7\x90" "0001h i\"")) << bytes.constData();
    // EF B7 90 is U+FDD0 in UTF-8, the mark that opens an escape, and the four hex digits after it
    // name the character. The literal is split in two because the compiler would otherwise read
    // the zeros as part of the \x90 escape. The apostrophe stays raw, as attributes are written in
    // double quotes.
    EXPECT_TRUE(bytes.contains(">a&quot;b&amp;c&lt;d&gt;e'f&#9;g\xEF\xB7\x90" "0001h i</C>")) << bytes.constData();

    const auto back = parse(bytes);
    ASSERT_TRUE(back->DocumentElement());
    const auto c = back->DocumentElement()->Find(QStringLiteral("C"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Value().toString(), nasty);
    EXPECT_EQ(c->Caption(), nasty);
    EXPECT_EQ(c->Description(), nasty);
    EXPECT_EQ(c->GetAttributes(QStringLiteral("x")).toString(), nasty);
}

TEST(XmlEntities, EncodeAndDecodeFollowTheirRules)
{
    struct Case
    {
        QString in;
        bool spaces;
        QString out;
    };
    const Case cases[] = {
        {QString(), false, QString()},
        {QStringLiteral("a b"), false, QStringLiteral("a b")},
        {QStringLiteral("a b"), true, QStringLiteral("a&nbsp;b")},
        {QStringLiteral("\r\n"), false, QStringLiteral("&#13;&#10;")},
        {QStringLiteral("<&>\"'"), false, QStringLiteral("&lt;&amp;&gt;&quot;'")},
        {QStringLiteral("žluťoučký"), false, QStringLiteral("žluťoučký")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeXmlEntities(c.in, c.spaces), c.out) << c.in.toStdString();
        // Decoding must be the exact inverse of encoding for each row, whatever the flag was.
        EXPECT_EQ(DecodeXmlEntities(c.out), c.in) << c.out.toStdString();
    }
    // A reference is replaced only if it is understood; anything else stays as it was typed.
    // Numbers may be decimal or hexadecimal with x or X: 269 equals hex 10D, so both give č, and
    // hex 10C gives Č. 128512 does not fit 16 bits and becomes a surrogate pair, while 99999999
    // lies beyond Unicode and turns into U+FFFD.
    const QPair<QString, QString> decodes[] = {
        {QStringLiteral("a & b"), QStringLiteral("a & b")},          // no semicolon: kept
        {QStringLiteral("&foo; &AMP;"), QStringLiteral("&foo; &AMP;")}, // unknown, case-sensitive
        {QStringLiteral("&#269;&#x10D;&#X10c;"), QStringLiteral("ččČ")},
        {QStringLiteral("&apos;"), QStringLiteral("'")},
        {QStringLiteral("&#128512;"), QString::fromUtf8("\xF0\x9F\x98\x80")},
        {QStringLiteral("&#zz;"), QStringLiteral("&#zz;")}, // no number: kept, never a NUL
        {QStringLiteral("&#;&#x;"), QStringLiteral("&#;&#x;")},
        {QStringLiteral("&#99999999;"), QString(QChar(0xFFFD))},
    };
    for (const auto& d : decodes)
        EXPECT_EQ(DecodeXmlEntities(d.first), d.second) << d.first.toStdString();
}

TEST(XmlWriter, TypedWritersStoreTheirTextForms)
{
    auto node = TXmlNode::Create(QStringLiteral("n"));
    // Numbers are stored with at most three decimals, rounded, with a point and without trailing
    // zeros. So 1234.5678 becomes 1234.568, and 0.0004 vanishes into 0.
    const QPair<double, QString> floats[] = {{1234.5678, QStringLiteral("1234.568")},
                                             {2, QStringLiteral("2")},
                                             {0.0004, QStringLiteral("0")},
                                             {2.5, QStringLiteral("2.5")},
                                             {1.0 / 3, QStringLiteral("0.333")},
                                             {-7.25, QStringLiteral("-7.25")}};
    for (const auto& f : floats)
        EXPECT_EQ(node->WriteFloat(QStringLiteral("f"), f.first)->Value().toString(), f.second);
    EXPECT_EQ(node->WriteInteger(QStringLiteral("i"), -9000000000LL)->Value().toString(),
              QStringLiteral("-9000000000"));
    EXPECT_EQ(node->WriteBoolean(QStringLiteral("b"), true)->Value().toString(), QStringLiteral("true"));
    // The fraction 0.75, 18:00, is dropped by the date writer.
    EXPECT_EQ(node->WriteDate(QStringLiteral("d"), days(2020, 1, 5) + 0.75)->Value().toString(),
              QStringLiteral("2020-01-05"));
    // Day 0 means no date and is stored as empty text, here and in WriteDateTime below.
    EXPECT_EQ(node->WriteDate(QStringLiteral("d"), 0)->Value().toString(), QString());
    const QString iso = node->WriteDateTime(QStringLiteral("t"), days(2020, 1, 5) + 0.5)->Value().toString();
    EXPECT_TRUE(iso.startsWith(QStringLiteral("2020-01-05T12:00:00"))) << iso.toStdString();
    // Date and time take 19 characters and the offset from UTC six more, as in +01:00. The offset
    // depends on the time zone of the machine, so its sign is checked and its value is not.
    EXPECT_EQ(iso.size(), 25);
    EXPECT_TRUE(iso.at(19) == QLatin1Char('+') || iso.at(19) == QLatin1Char('-'));
    EXPECT_EQ(node->WriteDateTime(QStringLiteral("t"), 0)->Value().toString(), QString());
    // Each write adds a child, even under a name already used: six for f, one each for i and b,
    // two for d and two for t.
    EXPECT_EQ(node->ChildCount(), 12);
}

TEST(XmlReader, TypedReadsAndTheirDefaults)
{
    auto node = TXmlNode::Create(QStringLiteral("n"));
    node->WriteStr(QStringLiteral("i"), QStringLiteral("42"));
    node->WriteStr(QStringLiteral("bad"), QStringLiteral("4x"));
    node->WriteStr(QStringLiteral("f"), QStringLiteral("1,5"));
    node->Write(QStringLiteral("null"), QVariant());
    node->WriteDateTime(QStringLiteral("t"), days(2021, 6, 30) + 0.25);
    node->WriteDate(QStringLiteral("d"), days(2021, 6, 30));

    EXPECT_EQ(node->ReadInteger(QStringLiteral("I"), 0, 7), 42);
    EXPECT_EQ(node->ReadInteger(QStringLiteral("bad"), 0, 7), 7);
    EXPECT_EQ(node->ReadInteger(QStringLiteral("null"), 0, 7), 7);
    EXPECT_EQ(node->ReadInteger(QStringLiteral("missing"), 0, 7), 7);
    // A comma is accepted as the decimal separator.
    EXPECT_DOUBLE_EQ(node->ReadFloat(QStringLiteral("f"), 0, 9), 1.5);
    EXPECT_DOUBLE_EQ(node->ReadFloat(QStringLiteral("bad"), 0, 9), 9);
    // The default of an absent child is not returned untouched: it comes back with 15 significant
    // digits.
    EXPECT_DOUBLE_EQ(node->ReadFloat(QStringLiteral("missing"), 0, 0.1234567890123456789), 0.123456789012346);
    EXPECT_DOUBLE_EQ(node->ReadDateTime(QStringLiteral("t"), 0, 0), days(2021, 6, 30) + 0.25);
    EXPECT_DOUBLE_EQ(node->ReadDate(QStringLiteral("d"), 0, 0), days(2021, 6, 30));
    // A missing child's default passes through the stored text form.
    EXPECT_DOUBLE_EQ(node->ReadDate(QStringLiteral("missing"), 0, days(2021, 6, 30) + 0.7), days(2021, 6, 30));
    // The default is one and a half seconds past midnight and comes back as one second, so
    // fractions of a second are cut, not rounded.
    EXPECT_DOUBLE_EQ(node->ReadDateTime(QStringLiteral("missing"), 0, days(2021, 6, 30) + 1.5 / 86400),
                     days(2021, 6, 30) + 1.0 / 86400);
    // A default of 0.5 falls on day 0, whose text form is empty, so the result is 0 and not 0.5.
    EXPECT_EQ(node->ReadDate(QStringLiteral("missing"), 0, 0.5), 0);
    EXPECT_EQ(node->ReadStr(QStringLiteral("missing"), 0, QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(node->Read(QStringLiteral("null"), 0, 5).toInt(), 5);
}

TEST(XmlReader, BooleanTexts)
{
    // The number is the expected meaning: 1 for true, 0 for false, -1 for a text that is not
    // understood. Note that "-1" reads as true but "1" is not understood.
    const QPair<QString, int> cases[] = {{QStringLiteral("TRUE"), 1},  {QStringLiteral("true"), 1},
                                         {QStringLiteral("-1"), 1},    {QStringLiteral("False"), 0},
                                         {QStringLiteral("0"), 0},     {QStringLiteral("yes"), -1},
                                         {QStringLiteral("1"), -1},    {QString(""), -1}};
    for (const auto& c : cases) {
        auto node = TXmlNode::Create(QStringLiteral("n"));
        node->WriteStr(QStringLiteral("b"), c.first);
        // Reading with both defaults tells the two situations apart: an understood text gives the
        // same answer twice, any other text gives back whichever default was passed.
        const bool t = node->ReadBoolean(QStringLiteral("b"), 0, true);
        const bool f = node->ReadBoolean(QStringLiteral("b"), 0, false);
        if (c.second < 0) {
            EXPECT_TRUE(t) << c.first.toStdString();
            EXPECT_FALSE(f) << c.first.toStdString();
        } else {
            EXPECT_EQ(t, c.second == 1) << c.first.toStdString();
            EXPECT_EQ(f, c.second == 1) << c.first.toStdString();
        }
    }
}

TEST(XmlReader, CodedStringsReadBackInAnyCase)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy\r\n€");
    const QString wide = QStringLiteral("Ωμέγα 中文 ")+ QString::fromUtf8("\xF0\x9F\x98\x80");
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    const auto root = doc->DocumentElement();
    const auto a = root->WriteStr(QStringLiteral("a"), czech, {}, {}, xc3to4);
    // The Greek, Chinese and emoji characters have no place in windows-1250, so this writer cannot
    // store one byte per character as WriteStr does below.
    root->WriteUniStr(QStringLiteral("w"), wide, {}, {}, xc3to4);
    root->WriteUniStr(QStringLiteral("plain"), wide);
    EXPECT_EQ(a->GetAttributes(QStringLiteral("code")).toString(), QStringLiteral("3to4"));
    // One windows-1250 byte per character, Base64-encoded.
    const QByteArray stored = QByteArray::fromBase64(a->Value().toString().toLatin1());
    EXPECT_EQ(stored.size(), czech.size());
    // The expected bytes are P, then F8 for ř, ED for í, l, i, and 9A for š. The text ends in a
    // line break and the euro sign, whose byte is 80.
    EXPECT_TRUE(stored.startsWith("P\xF8\xEDli\x9A")) << stored.toHex().constData();
    EXPECT_TRUE(stored.endsWith("\r\n\x80"));

    const auto back = parse(saved(doc));
    ASSERT_TRUE(back->DocumentElement());
    const auto r = back->DocumentElement();
    // These calls do not name the coding, so it must be found from the element itself. The capital
    // names check that lookup still ignores case.
    EXPECT_EQ(r->ReadStr(QStringLiteral("A"), 0, {}), czech);
    EXPECT_EQ(r->ReadUniStr(QStringLiteral("W"), 0, {}), wide);
    EXPECT_EQ(r->ReadUniStr(QStringLiteral("plain"), 0, {}), wide);
}

TEST(XmlReader, LineBreaksInValues)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    doc->DocumentElement()->WriteStr(QStringLiteral("v"), QStringLiteral("one\r\ntwo"));
    const QByteArray bytes = saved(doc);
    // The writer turns CR and LF into references because the reader drops raw line breaks in a
    // value, as the second half of this test shows. Written raw, the text would come back as
    // "onetwo".
    EXPECT_TRUE(bytes.contains("<v>one&#13;&#10;two</v>"));
    EXPECT_EQ(parse(bytes)->DocumentElement()->ReadStr(QStringLiteral("v"), 0, {}), QStringLiteral("one\r\ntwo"));

    const auto other = parse("<?xml version=\"1.0\"?><R><v>one\r\ntwo\nthree</v></R>");
    ASSERT_TRUE(other->DocumentElement());
    // Raw breaks vanish without leaving a blank, whether they are CR LF or a single LF.
    EXPECT_EQ(other->DocumentElement()->ReadStr(QStringLiteral("v"), 0, {}), QStringLiteral("onetwothree"));
}

TEST(XmlReader, IndentedRootKeepsIndentationAsItsValue)
{
    const auto doc = parse("<?xml version=\"1.0\"?>\r\n<R>\r\n  <a>1</a>\r\n  <b/>\r\n</R>\r\n");
    ASSERT_TRUE(doc->DocumentElement());
    EXPECT_EQ(doc->DocumentElement()->ChildCount(), 2);
    // The text before <a> is a line break and two blanks; with the break dropped, the blanks
    // remain. The same indentation before <b/> is not added, or there would be four.
    EXPECT_EQ(doc->DocumentElement()->Value().toString(), QStringLiteral("  "));
    EXPECT_TRUE(doc->DocumentElement()->Find(QStringLiteral("b"))->Value().isNull());
}

TEST(XmlReader, ParsesWhatOtherToolsWrite)
{
    struct Case
    {
        const char* name;
        QByteArray text;
    };
    // The rows say the same thing in different notations, so one loop can check them: v reads
    // "Cena: 10 < 20" and w has a="1". The CDATA row and the last one differ and are recognised by
    // their names in the loop, so renaming either means changing the comparison as well.
    const Case cases[] = {
        {"comments and PIs everywhere",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<!-- head -->\n<?style x?>\n"
         "<Root><!-- a --><v>Cena: <!-- mid -->10 &lt; 20</v><?pi inside?>\n<w a='1'/></Root>\n<!-- tail -->"},
        {"CDATA",
         "<?xml version='1.0'?><Root><v><![CDATA[Cena: 10 < 20 & \"x\"]]></v><w a=\"1\"/></Root>"},
        {"single quotes, entities, references",
         "<?xml version=\"1.0\"?><Root><v q='it&apos;s'>Cena: 10 &#60; 20</v><w a='1'/></Root>"},
        {"doctype, BOM, tabs, namespaces",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE Root [<!ENTITY e \"x\">]>\n<Root xmlns:k=\"urn:k\">"
         "\n\t<v k:q=\"it's\">Cena: 10 &#x3C; 20</v>\n\t<w a = \"1\" ></w >\n</Root>"},
        {"no declaration", "<Root><v>Cena: 10 &lt; 20</v><w a=\"1\"/></Root>"},
        {"raw > and quote in content", "<?xml version=\"1.0\"?><Root><v>Cena: 10 < 20</v><w a=\"1\">\"</w></Root>"},
    };
    for (const Case& c : cases) {
        const auto doc = parse(c.text);
        const auto root = doc->DocumentElement();
        if (QByteArray(c.name) == "raw > and quote in content") {
            // A raw "<" inside text is not XML and fails; a raw ">" or quote is fine.
            EXPECT_FALSE(root) << c.name;
            const auto ok = parse("<?xml version=\"1.0\"?><Root><v>20 > 10 \"q\"</v></Root>");
            ASSERT_TRUE(ok->DocumentElement());
            EXPECT_EQ(ok->DocumentElement()->ReadStr(QStringLiteral("v"), 0, {}), QStringLiteral("20 > 10 \"q\""));
            continue;
        }
        ASSERT_TRUE(root) << c.name;
        EXPECT_EQ(root->Name(), QStringLiteral("Root")) << c.name;
        // In the first row a comment stands in the middle of the text. The parts "Cena: " and "10
        // < 20" must join as if it were not there.
        const QString v = root->ReadStr(QStringLiteral("v"), 0, {});
        const QString expected = QByteArray(c.name) == "CDATA" ? QStringLiteral("Cena: 10 < 20 & \"x\"")
                                                               : QStringLiteral("Cena: 10 < 20");
        EXPECT_EQ(v, expected) << c.name;
        const auto w = root->Find(QStringLiteral("w"));
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->GetAttributes(QStringLiteral("a")).toString(), QStringLiteral("1")) << c.name;
    }
    const auto quoted = parse("<?xml version=\"1.0\"?><R><v q='it&apos;s \"so\"'/></R>");
    ASSERT_TRUE(quoted->DocumentElement());
    EXPECT_EQ(quoted->DocumentElement()->Find(QStringLiteral("v"))->GetAttributes(QStringLiteral("q")).toString(),
              QStringLiteral("it's \"so\""));
}

TEST(XmlReader, EightBitEncodingsOfTheDeclaration)
{
    const QString text = QStringLiteral("Příliš žluťoučký kůň");
    // windows-1250 bytes of the text, built from the code page's table.
    QByteArray cp1250;
    const QPair<QChar, uchar> map[] = {{u'ř', 0xF8}, {u'í', 0xED}, {u'š', 0x9A}, {u'ž', 0x9E}, {u'ť', 0x9D},
                                       {u'č', 0xE8}, {u'ý', 0xFD}, {u'ů', 0xF9}, {u'ň', 0xF2}};
    for (const QChar ch : text) {
        // Characters missing from the map keep their Latin-1 byte, which suits the plain letters
        // and blanks. toLatin1 gives 0 for a character it does not know, so a new letter in the
        // text beyond Latin-1 needs its own row in the map.
        uchar b = static_cast<uchar>(ch.toLatin1());
        for (const auto& m : map)
            if (m.first == ch)
                b = m.second;
        cp1250 += static_cast<char>(b);
    }
    // The same bytes stand in an attribute and in the element text, because both have to be
    // decoded by the declared encoding.
    const auto doc = parse("<?xml version=\"1.0\" encoding=\"windows-1250\"?><R a=\"" + cp1250 + "\">" + cp1250 +
                           "</R>");
    ASSERT_TRUE(doc->DocumentElement());
    EXPECT_EQ(doc->DocumentElement()->Value().toString(), text);
    EXPECT_EQ(doc->DocumentElement()->GetAttributes(QStringLiteral("a")).toString(), text);

    // Saved again, the body is UTF-8 and the declaration says so.
    const QByteArray again = saved(doc);
    EXPECT_TRUE(again.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << again.constData();
    EXPECT_EQ(parse(again)->DocumentElement()->Value().toString(), text);

    const auto latin = parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R>caf\xE9</R>");
    EXPECT_EQ(latin->DocumentElement()->Value().toString(), QStringLiteral("café"));

    // Whether this encoding can be decoded depends on how Qt was built, so the check runs where
    // the decoder exists.
    if (QStringDecoder("ISO-8859-2").isValid()) {
        const auto latin2 = parse("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><R>\xB9\xE8</R>");
        EXPECT_EQ(latin2->DocumentElement()->Value().toString(), QStringLiteral("šč"));
    }
}

TEST(XmlReader, BadOrEmptyTextLeavesNoDocumentElement)
{
    // One row is well-formed XML and still refused: text other than blanks after a child element,
    // as in text<b/>more. The last row passes its length, 21 bytes of declaration and 10 of
    // element, because a NUL in the middle would otherwise end the string early.
    const QByteArray bad[] = {
        "",
        "   \r\n",
        "garbage",
        "<?xml version=\"1.0\"?>",
        "<?xml version=\"1.0\"?><a>",
        "<?xml version=\"1.0\"?><a></A>",
        "<?xml version=\"1.0\"?><a><b></a>",
        "<?xml version=\"1.0\"?><a x=1/>",
        "<?xml version=\"1.0\"?><a x=\"1/>",
        "<?xml version=\"1.0\"?><a/",
        "<?xml version=\"1.0\"?><a><!-- open",
        "<?xml version=\"1.0\"?><a><![CDATA[open",
        "<?xml version=\"1.0\"?><a>text<b/>more</a>",
        "<?xml version=\"1.0\" ?<a/>",
        "<?xml version=\"1.0\"?><1a/>",
        QByteArray("<?xml version=\"1.0\"?><a>x\0y</a>", 31),
    };
    for (const QByteArray& text : bad) {
        const auto doc = TXmlDocument::CreateFromXml(QString::fromLatin1(text));
        EXPECT_FALSE(doc->DocumentElement()) << text.constData();
        // This document starts with a root, so the load must also take away what was there before.
        // Afterwards its text is the bare declaration.
        const auto loaded = TXmlDocument::Create(QStringLiteral("R"));
        EXPECT_FALSE(loaded->LoadFromXml(QString::fromLatin1(text))) << text.constData();
        EXPECT_FALSE(loaded->DocumentElement()) << text.constData();
        EXPECT_EQ(loaded->Text(), QStringLiteral("<?xml version=\"1.0\"?>\r\n"));
    }
}

// A reference that stands for no character a document may hold fails the
// whole reading with a message in the log, in an attribute and in a value.
struct RefusedReference
{
    const char* name;
    const char* reference;
};

void PrintTo(const RefusedReference& r, std::ostream* os)
{
    *os << r.name;
}

class XmlRefusedReference : public ::testing::TestWithParam<RefusedReference>
{};

TEST_P(XmlRefusedReference, FailsTheReadingWithAMessage)
{
    const QByteArray ref = GetParam().reference;
    // The reference is tried in an attribute, in the text of an element and in the text after a
    // child, which the reader may reach by different paths.
    const QByteArray texts[] = {
        "<?xml version=\"1.0\"?><a names=\"x," + ref + ",y\"/>",
        "<?xml version=\"1.0\"?><a>x" + ref + "y</a>",
        "<?xml version=\"1.0\"?><a><b/>" + ref + "</a>",
    };
    for (const QByteArray& text : texts) {
        // A new capture for each text keeps a message logged for an earlier one from satisfying
        // the check.
        karbo::test::LogCapture log;
        TXmlDocument doc;
        EXPECT_FALSE(doc.LoadFromBytes(text)) << text.constData();
        EXPECT_FALSE(doc.DocumentElement()) << text.constData();
        EXPECT_TRUE(log.Raw().contains(QStringLiteral("character reference ") + QString::fromLatin1(ref)))
            << log.Raw().toStdString();
    }
}

// Four rows name control characters that XML 1.0 forbids: 0 twice, 7 and hex 1B. The other three
// contain no valid number. DecodeXmlEntities is more lenient and leaves a reference such as &#zz;
// standing.
INSTANTIATE_TEST_SUITE_P(Damaged, XmlRefusedReference,
                         ::testing::Values(RefusedReference{"Nul", "&#0;"}, RefusedReference{"NulHex", "&#x00;"},
                                           RefusedReference{"Letters", "&#zz;"}, RefusedReference{"Empty", "&#;"},
                                           RefusedReference{"Bell", "&#7;"}, RefusedReference{"EscapeHex", "&#x1B;"},
                                           RefusedReference{"Signed", "&#-1;"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmlReader, TabAndLineBreakReferencesAreStillRead)
{
    TXmlDocument doc;
    // 9, 10 and 13 are the three control characters below 32 that XML 1.0 allows, so refusing the
    // rest must not catch them.
    ASSERT_TRUE(doc.LoadFromBytes("<?xml version=\"1.0\"?><a x=\"1&#9;2&#13;&#10;3\">&#x9;&#269;</a>"));
    EXPECT_EQ(doc.DocumentElement()->GetAttributes(QStringLiteral("x")).toString(), QStringLiteral("1\t2\r\n3"));
    EXPECT_EQ(doc.DocumentElement()->Value().toString(), QStringLiteral("\tč"));
}

TEST(XmlReader, NeverCrashesOnTruncatedOrScrambledInput)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("Root"));
    const auto root = doc->DocumentElement();
    for (int i = 0; i < 20; ++i) {
        const auto c = root->WriteStr(QStringLiteral("item"), QStringLiteral("hodnota <%1> & \"č\"").arg(i),
                                      QStringLiteral("popis"));
        c->WriteInteger(QStringLiteral("n"), i);
    }
    const QByteArray full = saved(doc);
    int loaded = 0;
    // The loop includes the full length. The output ends in </Root>, CR, LF, so exactly three
    // prefixes hold the closing tag: the one that stops right after it, the one with CR and the
    // whole text.
    for (qsizetype len = 0; len <= full.size(); ++len) {
        if (parse(full.left(len))->DocumentElement())
            ++loaded;
    }
    // Only the prefixes that hold the whole root element load.
    EXPECT_EQ(loaded, 3);
    // The fixed seed makes a failing round repeatable.
    QRandomGenerator rng(12345);
    for (int round = 0; round < 500; ++round) {
        QByteArray scrambled = full;
        for (int k = 0; k < 5; ++k)
            scrambled[rng.bounded(int(scrambled.size()))] = static_cast<char>(rng.bounded(256));
        const auto d = parse(scrambled);
        // A changed byte may fall on a letter of some value and leave a valid document, so loading
        // is allowed. What is required is that a loaded root has a name.
        if (d->DocumentElement()) {
            EXPECT_FALSE(d->DocumentElement()->Name().isEmpty());
        }
    }
}

TEST(XmlReader, ClosingTagDifferingInCaseFails)
{
    auto node = std::make_shared<TXmlNode>();
    QBuffer buffer;
    buffer.setData("<a><b>1</B></a>");
    buffer.open(QIODevice::ReadOnly);
    // Lookup by name ignores case, but a closing tag must match its start tag exactly.
    EXPECT_FALSE(node->ReadData(buffer));
    EXPECT_EQ(node->Name(), QStringLiteral("a"));
    // After a failure the node keeps what was read so far, here its name and the child b. Callers
    // must go by the return value and not by the node's content.
    EXPECT_EQ(node->ChildCount(), 1);
}

TEST(XmlReader, ReadDataLeavesTheStreamAfterTheElement)
{
    QBuffer buffer;
    buffer.setData("<a x=\"1\">v</a>\r\n<b/>");
    buffer.open(QIODevice::ReadOnly);
    auto a = std::make_shared<TXmlNode>();
    auto b = std::make_shared<TXmlNode>();
    ASSERT_TRUE(a->ReadData(buffer));
    // Both reads share the position of the buffer. The line break between the elements has to be
    // skipped on the way, or the second read would not begin at its tag.
    ASSERT_TRUE(b->ReadData(buffer));
    EXPECT_EQ(a->Value().toString(), QStringLiteral("v"));
    EXPECT_EQ(b->Name(), QStringLiteral("b"));
    EXPECT_TRUE(buffer.atEnd());
}

TEST(XmlNodeTest, ChildLookupRules)
{
    auto node = TXmlNode::Create(QStringLiteral("n"));
    node->WriteStr(QStringLiteral("Číslo"), QStringLiteral("1"));
    node->WriteStr(QStringLiteral("Item"), QStringLiteral("a"));
    node->WriteStr(QStringLiteral("item"), QStringLiteral("b"));

    // Find folds accented capitals; NameCount and Delete fold ASCII letters only.
    ASSERT_TRUE(node->Find(QStringLiteral("číslo")));
    EXPECT_EQ(node->NameCount(QStringLiteral("číslo")), 0);
    EXPECT_FALSE(node->Delete(QStringLiteral("číslo")));
    EXPECT_EQ(node->NameCount(QStringLiteral("ITEM")), 2);
    // The index counts among children whose names match without regard to case, so Item is 0 and
    // item is 1.
    EXPECT_EQ(node->Find(QStringLiteral("ITEM"), 1)->Value().toString(), QStringLiteral("b"));
    EXPECT_FALSE(node->Find(QStringLiteral("item"), 2));

    node->SetChildValues(QStringLiteral("item"), 1, QStringLiteral("B"));
    EXPECT_EQ(node->GetChildValues(QStringLiteral("item"), 1).toString(), QStringLiteral("B"));
    // An index past the end adds one child and does not fill the gap. After this call there is one
    // child named other, so index 2 is still missing and the next call adds a second one instead
    // of overwriting the first.
    node->SetChildValues(QStringLiteral("other"), 2, QStringLiteral("x"));
    EXPECT_EQ(node->NameCount(QStringLiteral("other")), 1);
    node->SetChildValues(QStringLiteral("other"), 2, QStringLiteral("y"));
    EXPECT_EQ(node->NameCount(QStringLiteral("other")), 2);

    // GetNode does fill the gap: asking for index 2 of a name not yet used creates three children
    // and returns the last. Asking again returns that same node and creates nothing.
    const auto got = node->GetNode(QStringLiteral("new"), 2);
    ASSERT_TRUE(got);
    EXPECT_EQ(node->NameCount(QStringLiteral("new")), 3);
    EXPECT_EQ(node->GetNode(QStringLiteral("new"), 2), got);

    // This removes the child Item, so the former index 1, whose value was changed to B above,
    // moves up to index 0.
    EXPECT_TRUE(node->Delete(QStringLiteral("ITEM"), 0));
    EXPECT_EQ(node->Find(QStringLiteral("item"))->Value().toString(), QStringLiteral("B"));
    const int before = node->ChildCount();
    node->ChildClear();
    EXPECT_EQ(node->ChildCount(), 0);
    EXPECT_GT(before, 0);
}

TEST(XmlNodeTest, BackslashNamesAreRefused)
{
    auto node = TXmlNode::Create(QStringLiteral("n"));
    const QString bad = QStringLiteral("a\\b");
    // A backslash in a name makes the writers return null, whereas other characters that cannot
    // stand in a name raise EArgumentException. Callers who use the returned node must be ready
    // for both.
    EXPECT_FALSE(node->Write(bad, 1));
    EXPECT_FALSE(node->WriteStr(bad, QStringLiteral("x")));
    EXPECT_FALSE(node->WriteInteger(bad, 1));
    EXPECT_FALSE(node->WriteFloat(bad, 1));
    EXPECT_FALSE(node->WriteBoolean(bad, true));
    EXPECT_FALSE(node->WriteDate(bad, 1));
    EXPECT_FALSE(node->WriteDateTime(bad, 1));
    EXPECT_FALSE(node->WriteUniStr(bad, QStringLiteral("x")));
    EXPECT_FALSE(node->GetNode(bad));
    EXPECT_FALSE(node->Find(bad));
    EXPECT_EQ(node->ChildCount(), 0);
}

TEST(XmlNodeTest, AttributesAreCaseInsensitiveAndKeepOrder)
{
    auto node = TXmlNode::Create(QStringLiteral("n"));
    node->SetAttributes(QStringLiteral("Beta"), 2);
    node->SetAttributes(QStringLiteral("alpha"), 1);
    // Writing under another case replaces the value in place: the count stays 2, and the attribute
    // keeps its position and its first spelling, Beta.
    node->WriteAttribute(QStringLiteral("BETA"), 3);
    EXPECT_EQ(node->AttributeCount(), 2);
    EXPECT_EQ(node->AttributeName(0), QStringLiteral("Beta"));
    EXPECT_EQ(node->GetAttributes(QStringLiteral("beta")).toInt(), 3);
    EXPECT_TRUE(node->GetAttributes(QStringLiteral("gamma")).isNull());
    EXPECT_EQ(node->ReadAttribute(QStringLiteral("gamma"), 9).toInt(), 9);
}

// A name read again, in any case of its ASCII letters, keeps its first place
// and takes the last value, however many attributes stand between; names
// that differ only outside ASCII are different names.
TEST(XmlReader, RepeatedAttributeNamesKeepTheirPlaceAndTakeTheLastValue)
{
    // The rule has to hold for a handful of attributes as well as for thousands, where the
    // repeated names stand far from their first places.
    for (const int count : {3, 40, 5000}) {
        QByteArray text = "<R";
        for (int i = 0; i < count; ++i)
            text += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
        text += " A0=\"first again\" a" + QByteArray::number(count - 1) + "=\"last again\"";
        // C5 A1 and C5 A0 are š and Š in UTF-8 and count as two names, while mid and MiD are one.
        // With count 3 the names kept are a0, a1, a2, š, Š and mid, which is count + 3.
        text += " \xc5\xa1=\"1\" \xc5\xa0=\"2\" mid=\"3\" MiD=\"4\"/>";
        const auto doc = parse(text);
        ASSERT_TRUE(doc->DocumentElement()) << count;
        const IXmlNodePtr r = doc->DocumentElement();
        ASSERT_EQ(r->AttributeCount(), count + 3) << count;
        EXPECT_EQ(r->AttributeName(0), QStringLiteral("a0"));
        EXPECT_EQ(r->GetAttributes(QStringLiteral("a0")).toString(), QStringLiteral("first again"));
        EXPECT_EQ(r->GetAttributes(QStringLiteral("a1")).toString(), QStringLiteral("1"));
        EXPECT_EQ(r->AttributeName(count - 1), QStringLiteral("a%1").arg(count - 1));
        EXPECT_EQ(r->GetAttributes(QStringLiteral("A%1").arg(count - 1)).toString(), QStringLiteral("last again"));
        EXPECT_EQ(r->AttributeName(count), QStringLiteral("š"));
        EXPECT_EQ(r->AttributeName(count + 1), QStringLiteral("Š"));
        EXPECT_EQ(r->AttributeName(count + 2), QStringLiteral("mid"));
        EXPECT_EQ(r->GetAttributes(QStringLiteral("MID")).toString(), QStringLiteral("4"));
    }
}

TEST(XmlNodeTest, DuplicateIsADeepTextCopy)
{
    auto node = TXmlNode::Create(QStringLiteral("n"));
    node->SetValue(5);
    node->SetCaption(QStringLiteral("Titulek"));
    const auto child = node->Write(QStringLiteral("c"), 1.5);
    child->Write(QStringLiteral("g"), true);
    node->Write(QStringLiteral("d"), 7);
    const auto copy = node->Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Caption(), QStringLiteral("Titulek"));
    EXPECT_EQ(copy->ChildCount(), 2);
    // The copy holds texts where the source held an int, a double and a bool, so code that looks
    // at the type of a value sees a difference after Duplicate.
    EXPECT_EQ(copy->GetChildValues(QStringLiteral("d")).typeId(), QMetaType::QString);
    EXPECT_EQ(copy->GetChildValues(QStringLiteral("d")).toString(), QStringLiteral("7"));
    // A bool written through Write becomes "True" with a capital letter; WriteBoolean stores
    // "true".
    EXPECT_EQ(copy->Find(QStringLiteral("c"))->GetChildValues(QStringLiteral("g")).toString(), QStringLiteral("True"));
    // The value of a node with children is written and copied too.
    EXPECT_EQ(copy->Value().toString(), QStringLiteral("5"));
    // The child of the copy is a node of its own: setting it to 8 leaves the 7 in the source.
    copy->Find(QStringLiteral("d"))->SetValue(8);
    EXPECT_EQ(node->GetChildValues(QStringLiteral("d")).toInt(), 7);
}

TEST(XmlDocumentTest, TextHoldsUtf8BytesAsAnsiCharacters)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    doc->DocumentElement()->WriteStr(QStringLiteral("v"), QStringLiteral("č"));
    // Text() gives one character for each byte of the UTF-8 document, so it is not meant for
    // display. CreateFromXml expects this same form and reverses it, which is why the text must be
    // passed on unchanged.
    const QString text = doc->Text();
    // č is C4 8D in UTF-8, read back through windows-1250 as Ä and Ť.
    EXPECT_TRUE(text.contains(QStringLiteral("<v>ÄŤ</v>"))) << text.toStdString();
    const auto back = TXmlDocument::CreateFromXml(text);
    ASSERT_TRUE(back->DocumentElement());
    EXPECT_EQ(back->DocumentElement()->ReadStr(QStringLiteral("v"), 0, {}), QStringLiteral("č"));

    const QString bin = doc->BinText();
    // BinText is the Base64 form of the saved bytes themselves, without the detour through
    // windows-1250 characters.
    EXPECT_EQ(QByteArray::fromBase64(bin.toLatin1()), saved(doc));
    const auto fromBin = TXmlDocument::Create(QString());
    fromBin->SetBinText(bin);
    EXPECT_EQ(fromBin->Text(), text);
}

TEST(XmlDocumentTest, DeclarationAttributesAreKept)
{
    // The capital <?XML and the single quotes are accepted on reading; the document is written
    // with lower case and double quotes, the attributes in the order they were read.
    const auto doc = TXmlDocument::CreateFromXml(QStringLiteral("<?XML version=\"1.1\" standalone='no'?><R/>"));
    ASSERT_TRUE(doc->DocumentElement());
    EXPECT_EQ(doc->GetAttributes(QStringLiteral("version")).toString(), QStringLiteral("1.1"));
    EXPECT_EQ(doc->GetAttributes(QStringLiteral("standalone")).toString(), QStringLiteral("no"));
    EXPECT_EQ(doc->Text(), QStringLiteral("<?xml version=\"1.1\" standalone=\"no\"?>\r\n<R/>\r\n"));
}

TEST(XmlDocumentTest, FilesOnDisk)
{
    karbo::test::TempDir dir;
    const QString name = dir.file(QStringLiteral("doc.xml"));
    const auto doc = TXmlDocument::Create(QStringLiteral("Nastavení"));
    doc->DocumentElement()->WriteStr(QStringLiteral("Název"), QStringLiteral("Silnice č. 1"));
    ASSERT_TRUE(doc->SaveToFile(name));

    const auto back = TXmlDocument::Create(QString());
    ASSERT_TRUE(back->LoadFromFile(name));
    ASSERT_TRUE(back->DocumentElement());
    EXPECT_EQ(back->DocumentElement()->Name(), QStringLiteral("Nastavení"));
    // The lookup uses a small n where the element was written with a capital one.
    EXPECT_EQ(back->DocumentElement()->ReadStr(QStringLiteral("název"), 0, {}), QStringLiteral("Silnice č. 1"));

    // An empty file is no error and changes nothing.
    const QString empty = dir.file(QStringLiteral("empty.xml"));
    // The temporary QFile creates the file with no content and closes it at the end of this
    // statement.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_TRUE(back->LoadFromFile(empty));
    // The one child of the document loaded earlier is still there.
    EXPECT_EQ(back->DocumentElement()->ChildCount(), 1);

    EXPECT_FALSE(back->LoadFromFile(dir.file(QStringLiteral("missing.xml"))));
    EXPECT_FALSE(doc->SaveToFile(dir.file(QStringLiteral("no/such/folder/x.xml"))));

    QFile broken(dir.file(QStringLiteral("broken.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\"?><R><a></R>");
    // Closing flushes the text to disk before the reader opens the file.
    broken.close();
    EXPECT_FALSE(back->LoadFromFile(broken.fileName()));
    // Unlike an empty file, a damaged one clears the document that was loaded before.
    EXPECT_FALSE(back->DocumentElement());
}

TEST(XmlDocumentTest, LargeDocumentRoundTrips)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("Root"));
    const auto root = doc->DocumentElement();
    for (int i = 0; i < 5000; ++i) {
        const auto c = root->Write(QStringLiteral("Obj"), QVariant());
        c->SetAttributes(QStringLiteral("id"), i);
        c->WriteFloat(QStringLiteral("X"), i * 1.5);
        c->WriteStr(QStringLiteral("Name"), QStringLiteral("Ulice %1 <č>").arg(i));
    }
    const auto back = parse(saved(doc));
    ASSERT_TRUE(back->DocumentElement());
    ASSERT_EQ(back->DocumentElement()->ChildCount(), 5000);
    const auto last = back->DocumentElement()->GetChildNodes(4999);
    EXPECT_EQ(last->GetAttributes(QStringLiteral("ID")).toString(), QStringLiteral("4999"));
    // 4999 * 1.5 is 7498.5, which three decimals hold exactly, so an exact comparison works here.
    EXPECT_DOUBLE_EQ(last->ReadFloat(QStringLiteral("X"), 0, 0), 7498.5);
    EXPECT_EQ(last->ReadStr(QStringLiteral("Name"), 0, {}), QStringLiteral("Ulice 4999 <č>"));
    EXPECT_EQ(saved(back), saved(doc));
}

// ---- documents that must not be lost or crash the reader -----------------------------

namespace {

// Whether a general XML reader (Qt's) takes the whole document without an
// error; the error text otherwise.
QString otherReaderError(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    // atEnd() also becomes true once an error has stopped the reader, so malformed input ends the
    // loop too.
    while (!r.atEnd())
        r.readNext();
    return r.hasError() ? r.errorString() : QString();
}

// Text as the value, caption, description and an attribute of a leaf, as the
// text of an element with a child and as an attribute of the declaration:
// every reader takes the document, and each comes back equal.
void expectCarriedEverywhere(const QString& text)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    const IXmlNodePtr root = doc->DocumentElement();
    const IXmlNodePtr leaf = root->WriteStr(QStringLiteral("C"), text, text, text);
    leaf->SetAttributes(QStringLiteral("x"), text);
    const IXmlNodePtr parent = root->Write(QStringLiteral("P"), QString(QStringLiteral("před:") + text));
    parent->WriteInteger(QStringLiteral("n"), 1);
    const QByteArray bytes = saved(doc);
    EXPECT_EQ(otherReaderError(bytes), QString()) << bytes.constData();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work when the result is converted to a QString; without that conversion
    // hasError() below would report on nothing.
    EXPECT_FALSE(QString(utf8.decode(bytes)).isEmpty());
    EXPECT_FALSE(utf8.hasError()) << "the document is not all UTF-8";

    const auto back = parse(bytes);
    ASSERT_TRUE(back->DocumentElement());
    const IXmlNodePtr c = back->DocumentElement()->Find(QStringLiteral("C"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Value().toString(), text);
    EXPECT_EQ(c->Caption(), text);
    EXPECT_EQ(c->Description(), text);
    EXPECT_EQ(c->GetAttributes(QStringLiteral("x")).toString(), text);
    const IXmlNodePtr p = back->DocumentElement()->Find(QStringLiteral("P"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Value().toString(), QString(QStringLiteral("před:") + text));
    EXPECT_EQ(p->ReadInteger(QStringLiteral("n"), 0, 0), 1);

    // The declaration's own attributes (which only this reader keeps).
    const auto declared = TXmlDocument::Create(QStringLiteral("R"));
    // The attribute belongs to the document and so to the declaration. Its name has accented
    // letters, so name and value both have to survive as UTF-8.
    declared->SetAttributes(QStringLiteral("poznámka"), text);
    EXPECT_EQ(parse(saved(declared))->GetAttributes(QStringLiteral("poznámka")).toString(), text);
}

// With two levels and closed set, this gives the declaration and <a><a></a></a>. Without the
// closing tags the text is incomplete at any depth, so only the closed form can show where the
// limit lies.
QByteArray nested(int levels, bool closed)
{
    QByteArray text = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < levels; ++i)
        text += "<a>";
    if (closed)
        for (int i = 0; i < levels; ++i)
            text += "</a>";
    return text;
}

} // namespace

TEST(XmlReader, DeepNestingIsRefusedWithoutACrash)
{
    karbo::test::LogCapture log;
    for (const bool closed : {false, true}) {
        TXmlDocument doc{QStringLiteral("R")};
        EXPECT_FALSE(doc.LoadFromBytes(nested(30000, closed))) << closed;
        EXPECT_FALSE(doc.DocumentElement()) << closed;
        // The node's own reader refuses it the same way.
        QBuffer buffer;
        // The declaration is 21 bytes long and is cut off here, because this reader is given a
        // single element.
        buffer.setData(nested(30000, closed).mid(21));
        buffer.open(QIODevice::ReadOnly);
        EXPECT_FALSE(TXmlNode::Create(QString())->ReadData(buffer));
    }
    EXPECT_TRUE(log.Lines().join(u'\n').contains(QStringLiteral("tags nested deeper than 1000 levels")));
    // A thousand levels are still a document.
    TXmlDocument deep{QStringLiteral("R")};
    ASSERT_TRUE(deep.LoadFromBytes(nested(1000, true)));
    IXmlNodePtr n = deep.DocumentElement();
    // The root counts as the first level, so the loop ends at 1000 for a chain of 1000 elements,
    // and one more is refused below.
    int levels = 1;
    while (n->ChildCount() > 0) {
        n = n->GetChildNodes(0);
        ++levels;
    }
    EXPECT_EQ(levels, 1000);
    EXPECT_FALSE(deep.LoadFromBytes(nested(1001, true)));
}

TEST(XmlWriter, NamesThatAreNoXmlNamesAreRefusedByName)
{
    auto node = TXmlNode::Create(QStringLiteral("n"));
    // A try block is used here because the message has to be examined: it must quote the refused
    // name. FAIL() leaves the test if nothing was thrown.
    try {
        node->WriteStr(QStringLiteral("a b<c"), QStringLiteral("x"));
        FAIL() << "no exception";
    } catch (const EArgumentException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"a b<c\""))) << e.Message().toStdString();
    }
    EXPECT_EQ(node->ChildCount(), 0);
    // These rows break a name at its start, in the middle, and with half of a surrogate pair.
    const QString bad[] = {QStringLiteral("1a"), QStringLiteral("-a"), QStringLiteral("a\"b"), QStringLiteral("a=b"),
                           QStringLiteral("a/b"), QStringLiteral("a\tb"), QString(QChar(0xD800))};
    // Each entry point that takes a name has to refuse it before it changes anything. After the
    // loop the node must still have its old name, no children and no attributes.
    for (const QString& name : bad) {
        EXPECT_THROW(node->Write(name, 1), EArgumentException) << name.toStdString();
        EXPECT_THROW(node->GetNode(name), EArgumentException) << name.toStdString();
        EXPECT_THROW(node->SetChildValues(name, 0, 1), EArgumentException) << name.toStdString();
        EXPECT_THROW(node->SetAttributes(name, 1), EArgumentException) << name.toStdString();
        EXPECT_THROW(node->SetName(name), EArgumentException) << name.toStdString();
        EXPECT_THROW(TXmlNode::Create(name), EArgumentException) << name.toStdString();
        EXPECT_THROW(TXmlDocument::Create(QStringLiteral("R"))->SetAttributes(name, 1), EArgumentException);
    }
    // An attribute must have a name. An element may be created without one, as the nesting test
    // does for a node that is then read into.
    EXPECT_THROW(node->SetAttributes(QString(), 1), EArgumentException);
    EXPECT_EQ(node->ChildCount(), 0);
    EXPECT_EQ(node->AttributeCount(), 0);
    EXPECT_EQ(node->Name(), QStringLiteral("n"));

    // What the reader reads back is a name: Czech letters, ":", "_", "." and "-".
    const auto doc = TXmlDocument::Create(QStringLiteral("Kořen"));
    doc->DocumentElement()->WriteStr(QStringLiteral("_Žluťoučký-kůň.2"), QStringLiteral("x"));
    doc->DocumentElement()->SetAttributes(QStringLiteral("xml:lang"), QStringLiteral("cs"));
    const auto back = parse(saved(doc));
    ASSERT_TRUE(back->DocumentElement());
    EXPECT_EQ(back->DocumentElement()->Name(), QStringLiteral("Kořen"));
    EXPECT_EQ(back->DocumentElement()->ReadStr(QStringLiteral("_Žluťoučký-kůň.2"), 0, QString()), QStringLiteral("x"));
}

TEST(XmlWriter, CaptionAndDescriptionAreOneAttributeEach)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    const auto node = doc->DocumentElement()->WriteStr(QStringLiteral("C"), QStringLiteral("v"), QStringLiteral("old"),
                                                        QStringLiteral("popis"));
    // The names caption and desc lead to the node's Caption and Description and not to its
    // attribute list. That is why the count stays 0 and the saved element holds each of them once.
    node->SetAttributes(QStringLiteral("caption"), QStringLiteral("new"));
    node->WriteAttribute(QStringLiteral("desc"), QStringLiteral("jiný"));
    EXPECT_EQ(node->Caption(), QStringLiteral("new"));
    EXPECT_EQ(node->Description(), QStringLiteral("jiný"));
    EXPECT_EQ(node->AttributeCount(), 0);
    EXPECT_EQ(node->GetAttributes(QStringLiteral("caption")).toString(), QStringLiteral("new"));
    const QByteArray bytes = saved(doc);
    EXPECT_EQ(bytes.count("caption="), 1) << bytes.constData();
    EXPECT_EQ(bytes.count("desc="), 1) << bytes.constData();

    // A document that repeats an attribute keeps the last value, once.
    const auto read = parse("<?xml version=\"1.0\"?><R x=\"1\" X=\"2\" caption=\"a\"/>");
    ASSERT_TRUE(read->DocumentElement());
    // x and X are one attribute, and caption is not counted.
    EXPECT_EQ(read->DocumentElement()->AttributeCount(), 1);
    EXPECT_EQ(read->DocumentElement()->GetAttributes(QStringLiteral("x")).toString(), QStringLiteral("2"));
    // The caption is written ahead of the other attributes, and x keeps its first spelling with
    // the last value.
    EXPECT_EQ(saved(read), QByteArray("<?xml version=\"1.0\"?>\r\n<R caption=\"a\" x=\"2\"/>\r\n"));
}

TEST(XmlWriter, CharactersXmlCannotCarryAreReferencesOfTheRoutineAndEscapesInDocuments)
{
    const QString odd = QStringLiteral("a") + QChar(0xFFFF) + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("b") +
                        QChar(0xDC00) + QStringLiteral("😀\r\n") + QChar(0);
    // D800 and DC00 stand without their partners and appear as their decimal values 55296 and
    // 56320, while the complete pair of the emoji stays as it is. XML forbids most of these
    // references, so the text is reversible through DecodeXmlEntities but could not stand in a
    // document in this form.
    EXPECT_EQ(EncodeXmlEntities(odd, false),
              QStringLiteral("a&#65535;&#65534;&#55296;b&#56320;😀&#13;&#10;&#0;"));
    EXPECT_EQ(DecodeXmlEntities(EncodeXmlEntities(odd, false)), odd);

    // In a document they are escaped instead (see the hostile texts below).
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    doc->DocumentElement()->WriteStr(QStringLiteral("C"), odd);
    EXPECT_FALSE(saved(doc).contains("\xEF\xBF\xBF")) << "U+FFFF written raw";
    expectCarriedEverywhere(odd);
}

TEST(XmlDocumentTest, DeclarationAttributesWithAnyTextComeBack)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    doc->SetAttributes(QStringLiteral("kódování"), QStringLiteral("žluť \"uvozovky\" & <znaky>"));
    const QByteArray bytes = saved(doc);
    // The name ends in í. Had it been lost in a conversion to a narrower character set, a question
    // mark would stand before the equals sign.
    EXPECT_FALSE(bytes.contains("?=")) << bytes.constData();
    const auto back = parse(bytes);
    ASSERT_TRUE(back->DocumentElement());
    EXPECT_EQ(back->GetAttributes(QStringLiteral("kódování")).toString(),
              QStringLiteral("žluť \"uvozovky\" & <znaky>"));
    // Plain declarations are the same bytes as ever.
    EXPECT_EQ(saved(TXmlDocument::Create(QStringLiteral("R"))), QByteArray("<?xml version=\"1.0\"?>\r\n<R/>\r\n"));
}

// ---- what other XML readers must accept --------------------------------------------

namespace {

// Putting units together one by one allows halves of surrogate pairs, which a string literal
// written as text cannot express.
QString chars(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s += QChar(u);
    return s;
}

struct HostileName
{
    // The name becomes the last part of the test's name, so it has to be unique in its table and
    // made of letters and digits.
    const char* Name;
    QString Text;
    bool Accepted;
};
void PrintTo(const HostileName& c, std::ostream* os) { *os << c.Name; }

class XmlHostileName : public testing::TestWithParam<HostileName>
{
};

} // namespace

// A name is refused where it is given unless it is an XML name; one that is
// taken is written so that any reader reads it, and comes back.
TEST_P(XmlHostileName, IsRefusedOrReadByEveryReader)
{
    const HostileName& c = GetParam();
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    if (!c.Accepted) {
        EXPECT_THROW(doc->DocumentElement()->Write(c.Text, 1), EArgumentException);
        EXPECT_THROW(doc->DocumentElement()->SetAttributes(c.Text, 1), EArgumentException);
        EXPECT_THROW(TXmlNode::Create(c.Text), EArgumentException);
        EXPECT_THROW(doc->SetAttributes(c.Text, 1), EArgumentException);
        // Four refused calls must leave the document as it was created.
        EXPECT_EQ(saved(doc), QByteArray("<?xml version=\"1.0\"?>\r\n<R/>\r\n"));
        return;
    }
    doc->DocumentElement()->Write(c.Text, 1);
    // The same name serves as a child and as an attribute, since both are written and read back.
    doc->DocumentElement()->SetAttributes(c.Text, 2);
    const QByteArray bytes = saved(doc);
    EXPECT_EQ(otherReaderError(bytes), QString()) << bytes.constData();
    const auto back = parse(bytes);
    ASSERT_TRUE(back->DocumentElement());
    EXPECT_EQ(back->DocumentElement()->GetChildNodes(0)->Name(), c.Text);
    EXPECT_EQ(back->DocumentElement()->GetAttributes(c.Text).toString(), QStringLiteral("2"));
}

// A combining mark may follow a letter but not begin a name. U+00D7 lies among the accented Latin
// letters and is still no name character. U+FDD0 opens the escapes in texts and is no name
// character either.
INSTANTIATE_TEST_SUITE_P(
    , XmlHostileName,
    testing::Values(HostileName{"NoBreakSpace", QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b"), false},
                    HostileName{"NonCharacterFFFE", QStringLiteral("a") + QChar(0xFFFE), false},
                    HostileName{"NonCharacterFFFF", QStringLiteral("a") + QChar(0xFFFF), false},
                    HostileName{"Escape", QStringLiteral("a") + QChar(0xFDD0), false},
                    HostileName{"ControlCharacter", QStringLiteral("a\x01"), false},
                    HostileName{"LoneSurrogate", QStringLiteral("a") + QChar(0xDC00), false},
                    HostileName{"MultiplicationSign", QStringLiteral("a") + QChar(0xD7), false},
                    HostileName{"CombiningMarkFirst", QString(QChar(0x301)) + QStringLiteral("a"), false},
                    HostileName{"Czech", QStringLiteral("Žluťoučký_kůň"), true},
                    HostileName{"MiddleDotInside", QStringLiteral("a") + QChar(0xB7) + QStringLiteral("b"), true},
                    HostileName{"CombiningMarkInside", QStringLiteral("e") + QChar(0x301), true},
                    // XML 1.0 allows it since its fifth edition; readers of the
                    // older rules (Qt's) refuse it.
                    HostileName{"BeyondTheBasicPlane", chars({0xD835, 0xDC9C}) + QStringLiteral("x"), false},
                    // Readers that know namespaces take a colon only between
                    // a prefix and a local name.
                    HostileName{"NamespacePrefixAlone", QStringLiteral("xmlns:"), false},
                    HostileName{"PrefixWithoutLocalName", QStringLiteral("a:"), false},
                    HostileName{"ColonFirst", QStringLiteral(":a"), false},
                    HostileName{"ColonAlone", QStringLiteral(":"), false},
                    HostileName{"TwoColons", QStringLiteral("a:b:c"), false},
                    HostileName{"LocalNameOfADigit", QStringLiteral("a:1"), false}),
    [](const testing::TestParamInfo<HostileName>& i) { return std::string(i.param.Name); });

namespace {

struct HostileText
{
    const char* Name;
    QString Text;
};
void PrintTo(const HostileText& c, std::ostream* os) { *os << c.Name; }

class XmlHostileText : public testing::TestWithParam<HostileText>
{
};

} // namespace

// Any text, in every place a document holds text, is written so that other
// readers accept the document, and reads back equal.
TEST_P(XmlHostileText, IsReadByEveryReaderAndComesBackEqual)
{
    expectCarriedEverywhere(GetParam().Text);
}

// The mark U+FDD0 must itself be escaped. Left raw before 0041, it would be read back as the
// letter A, 41 being its hexadecimal code. In the swapped pair both halves count as lone, while
// the pair in the right order is one ordinary character. The lookalikes need their ampersand
// escaped, or the reader would take them for references.
INSTANTIATE_TEST_SUITE_P(
    , XmlHostileText,
    testing::Values(HostileText{"Nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
                    HostileText{"ControlCharacters", QStringLiteral("\x01\x08\x0B\x0C\x1F")},
                    HostileText{"TabAndLineBreaks", QStringLiteral("a\tb\r\nc\n")},
                    HostileText{"NonCharacters", chars({0xFFFE, u'x', 0xFFFF})},
                    HostileText{"LoneHighSurrogate", chars({u'a', 0xD800, u'b'})},
                    HostileText{"LoneLowSurrogateAtTheEnd", chars({u'a', 0xDC00})},
                    HostileText{"SwappedPair", chars({0xDC00, 0xD800})},
                    HostileText{"ThePairItself", chars({0xD83D, 0xDE00})},
                    HostileText{"TheEscapeAlone", QString(QChar(0xFDD0))},
                    HostileText{"TheEscapeWithDigits", QString(QChar(0xFDD0)) + QStringLiteral("0041")},
                    HostileText{"EscapeOfAnEscape", QString(QChar(0xFDD0)) + QStringLiteral("FDD0") + QChar(0xFDD0)},
                    HostileText{"Markup", QStringLiteral("<a href=\"x\">&amp;</a> ]]> '")},
                    HostileText{"EntityLookalikes", QStringLiteral("&#1; &#65534; &lt;")},
                    HostileText{"NoBreakSpaceAndBlanks", QStringLiteral("  a") + QChar(0xA0) + QStringLiteral("b  ")}),
    [](const testing::TestParamInfo<HostileText>& i) { return std::string(i.param.Name); });

// The body is written as XML 1.0, so a declaration naming a version that no
// reader knows says 1.0 instead: any reader takes the document. (A loaded 1.1
// keeps its version: see DeclarationAttributesAreKept.)
struct DeclaredVersion
{
    const char* Name;
    const char* Version;
};
void PrintTo(const DeclaredVersion& c, std::ostream* os) { *os << c.Name; }

class XmlDeclaredVersion : public testing::TestWithParam<DeclaredVersion>
{
};

TEST_P(XmlDeclaredVersion, IsWrittenAsTheVersionOfTheBody)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    doc->SetAttributes(QStringLiteral("version"), QString::fromUtf8(GetParam().Version));
    doc->DocumentElement()->WriteStr(QStringLiteral("C"), QStringLiteral("obsah"));
    const QByteArray bytes = saved(doc);
    // The question mark directly after the version also shows that no other attribute was added.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>")) << bytes.constData();
    EXPECT_EQ(otherReaderError(bytes), QString()) << bytes.constData();
    const auto back = parse(bytes);
    ASSERT_TRUE(back->DocumentElement());
    EXPECT_EQ(back->DocumentElement()->ReadStr(QStringLiteral("C"), 0, QString()), QStringLiteral("obsah"));
    // A document read with another version is written as 1.0 too.
    const auto read = parse(QByteArray("<?xml version=\"") + GetParam().Version + "\"?><R><C>x</C></R>");
    ASSERT_TRUE(read->DocumentElement());
    EXPECT_EQ(otherReaderError(saved(read)), QString()) << saved(read).constData();
}

// The row with 1.0 shows that a correct version passes unchanged. The empty version and the word
// with an accented letter test that the value need not look like a number.
INSTANTIATE_TEST_SUITE_P(, XmlDeclaredVersion,
                         testing::Values(DeclaredVersion{"TwoPointZero", "2.0"}, DeclaredVersion{"OnePointTwo", "1.2"},
                                         DeclaredVersion{"Empty", ""}, DeclaredVersion{"Word", "nová"},
                                         DeclaredVersion{"OnePointZero", "1.0"}),
                         [](const testing::TestParamInfo<DeclaredVersion>& i) { return std::string(i.param.Name); });

// ---- nothing of a tree is lost, however it is built -----------------------------------

TEST(XmlWriter, AnElementsTextAndItsChildrenAreSavedAndReadBackWhole)
{
    const auto doc = TXmlDocument::Create(QStringLiteral("R"));
    const IXmlNodePtr root = doc->DocumentElement();
    // The blanks at both ends and the line feed must come back exactly, so the writer may not mix
    // its indentation into the text of a parent.
    root->SetValue(QStringLiteral(" text of the root, line\nand blanks "));
    const IXmlNodePtr p = root->Write(QStringLiteral("P"), QStringLiteral("odstavec"));
    p->WriteStr(QStringLiteral("a"), QStringLiteral("1"));
    p->Write(QStringLiteral("b"), QVariant());
    // A value of a single tab is white space, yet it was set by the caller and must not be
    // mistaken for indentation.
    const IXmlNodePtr q = root->Write(QStringLiteral("Q"), QStringLiteral("\t"));
    q->Add(TXmlNode::Create(QStringLiteral("c")));
    const QByteArray bytes = saved(doc);
    EXPECT_EQ(otherReaderError(bytes), QString()) << bytes.constData();

    // The same checks run on the document read from bytes and on the copy made by Duplicate, so
    // the two ways must keep the same things.
    for (const IXmlNodePtr& read : {parse(bytes)->DocumentElement(), root->Duplicate()}) {
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Value().toString(), QStringLiteral(" text of the root, line\nand blanks "));
        ASSERT_EQ(read->ChildCount(), 2);
        const IXmlNodePtr rp = read->GetChildNodes(0);
        EXPECT_EQ(rp->Value().toString(), QStringLiteral("odstavec"));
        ASSERT_EQ(rp->ChildCount(), 2);
        EXPECT_EQ(rp->ReadStr(QStringLiteral("a"), 0, QString()), QStringLiteral("1"));
        // A null value stays null and does not turn into an empty string.
        EXPECT_TRUE(rp->GetChildNodes(1)->Value().isNull());
        EXPECT_EQ(read->GetChildNodes(1)->Value().toString(), QStringLiteral("\t"));
        EXPECT_EQ(read->GetChildNodes(1)->ChildCount(), 1);
    }
    // A parent without text is written as ever.
    const auto plain = TXmlDocument::Create(QStringLiteral("R"));
    plain->DocumentElement()->WriteInteger(QStringLiteral("a"), 1);
    // When this is read back, the indentation becomes the value of the root, as
    // IndentedRootKeepsIndentationAsItsValue shows. The comparison inside saved() still demands
    // equal bytes, so the writer must not add that text to its own indentation.
    EXPECT_EQ(saved(plain), QByteArray("<?xml version=\"1.0\"?>\r\n<R>\r\n  <a>1</a>\r\n</R>\r\n"));
}

namespace {

// A chain of Levels elements, built in memory, and its deepest element.
std::pair<std::shared_ptr<TXmlDocument>, IXmlNodePtr> chain(int levels)
{
    auto doc = std::make_shared<TXmlDocument>(QStringLiteral("a"));
    IXmlNodePtr n = doc->DocumentElement();
    // Counting starts at 1 because the document brings its root along: chain(1) returns the root
    // as the deepest element.
    for (int i = 1; i < levels; ++i) {
        IXmlNodePtr child = TXmlNode::Create(QStringLiteral("a"));
        n->Add(child);
        n = child;
    }
    return {doc, n};
}

} // namespace

// The reader takes a thousand levels; the writer writes no more than that and
// refuses a deeper tree, and such a tree goes without exhausting the stack.
TEST(XmlWriter, AMillionLevelsAreRefusedOnSaveAndDestroyedWithoutACrash)
{
    {
        // The inner block destroys the tree before the second half of the test begins. Releasing a
        // million linked nodes by plain recursion would use up the stack.
        auto [doc, deepest] = chain(1000000);
        deepest->SetValue(QStringLiteral("dno"));
        try {
            doc->SaveToBytes();
            FAIL() << "a million levels were written";
        } catch (const EArgumentException& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("1000"))) << e.Message().toStdString();
        }
        // The length has to be worked out over the same tree, so it refuses the depth as well.
        EXPECT_THROW(doc->DocumentElement()->DataLength(), EArgumentException);
        karbo::test::TempDir dir;
        // Saving to a file returns false where SaveToBytes throws, and it must leave no file
        // behind.
        EXPECT_FALSE(doc->SaveToFile(dir.file(QStringLiteral("deep.xml"))));
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("deep.xml"))));
    }
    // The limit itself, both ways.
    auto [doc, deepest] = chain(1000);
    deepest->SetValue(QStringLiteral("dno"));
    TXmlDocument back{QString()};
    ASSERT_TRUE(back.LoadFromBytes(doc->SaveToBytes()));
    IXmlNodePtr n = back.DocumentElement();
    int levels = 1;
    for (; n->ChildCount() > 0; ++levels)
        n = n->GetChildNodes(0);
    EXPECT_EQ(levels, 1000);
    EXPECT_EQ(n->Value().toString(), QStringLiteral("dno"));
    // One more element below the deepest makes 1001 levels, so the tree that was saved just above
    // is now refused.
    deepest->Add(TXmlNode::Create(QStringLiteral("a")));
    EXPECT_THROW(doc->SaveToBytes(), EArgumentException);
}

// A subtree that someone else still holds outlives the tree it hung in.
TEST(XmlNodeTest, AHeldSubtreeOutlivesItsTree)
{
    IXmlNodePtr held;
    {
        auto [doc, deepest] = chain(5000);
        // Two steps below the root is the third level, so 5000 - 2 = 4998 levels hang from the
        // held node, counting itself.
        held = doc->DocumentElement()->GetChildNodes(0)->GetChildNodes(0);
        deepest->SetValue(QStringLiteral("dno"));
    }
    // The document and the deepest node's pointer are gone here, and held is the last outside
    // owner. Taking the tree apart has to stop at a node that someone else still holds, or the
    // levels below it would be missing from this count.
    int levels = 1;
    IXmlNodePtr n = held;
    for (; n->ChildCount() > 0; ++levels)
        n = n->GetChildNodes(0);
    EXPECT_EQ(levels, 4998);
    EXPECT_EQ(n->Value().toString(), QStringLiteral("dno"));
}

} // namespace xmltest
