// The XML texts of a record's two states are stored data: the archive of
// changes keeps them, and its browsers and its restore read them back in
// installations that wrote them years ago. Each case holds the texts the
// writer gave before it read each value once and formatted whole numbers
// directly, byte for byte, for every value type.
#include "IdaFixture.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/ida/IdaStreams.h"

#include <QSet>
#include <cstdio>
#include <functional>
#include <limits>

namespace idaxmlstoredtexttest {

namespace {

struct TStoredCase
{
    const char* name;
    TidaFieldType type;
    uint16_t size;
    QVariant before; // invalid: the field left empty
    QVariant after;
    // The field's element in each state's text (the rest is the same in
    // every case: Whole), with captions, as database records are archived,
    // and the second state's without, as map objects are.
    const char* beforeText;
    const char* afterText;
    const char* afterPlain;
};

void PrintTo(const TStoredCase& c, std::ostream* os) { *os << c.name; }

// The stored text of a record whose key is 1234 and whose value field is
// Element: every byte of the UTF-8 document kept as one character.
QString Whole(bool Captions, const char* Element)
{
    const QByteArray head =
        Captions ? "<?xml version=\"1.0\"?><record caption=\"\" version=\"0.0\">"
                   "<klic caption=\"Kl\xC3\xAD\xC4\x8D\" desc=\"1 234\">1234</klic>"
                 : "<?xml version=\"1.0\"?><record><klic>1234</klic>";
    return AnsiDecode(QByteArray(head + Element + "</record>"));
}

QVariant stream(const QByteArray& b) { return QVariant::fromValue(NewMemoryIStream(b)); }

std::vector<TStoredCase> storedCases()
{
    return {
        {"Int32Small", idaInt32, 0, 5, 999,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">5</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">999</hodnota>",
         "<hodnota>999</hodnota>"},
        {"Int32Grouped", idaInt32, 0, 1234, -1234567,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1 234\">1234</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"-1 234 567\">-1234567</hodnota>",
         "<hodnota>-1234567</hodnota>"},
        {"Int32Extremes", idaInt32, 0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"2 147 483 647\">2147483647</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"-2 147 483 648\">-2147483648</hodnota>",
         "<hodnota>-2147483648</hodnota>"},
        {"Int32Billion", idaInt32, 0, 999999999, -1000000000,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"999 999 999\">999999999</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"-1 000 000 000\">-1000000000</hodnota>",
         "<hodnota>-1000000000</hodnota>"},
        {"Int32Zero", idaInt32, 0, QVariant(), 0,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">0</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">0</hodnota>",
         "<hodnota>0</hodnota>"},
        {"Int64Extremes", idaInt64, 0, qlonglong(std::numeric_limits<int64_t>::max()), qlonglong(std::numeric_limits<int64_t>::min()),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"9,22337203685478E18\">9223372036854775807</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"-9,22337203685478E18\">-9223372036854775808</hodnota>",
         "<hodnota>-9223372036854775808</hodnota>"},
        {"Int64Grouped", idaInt64, 0, qlonglong(-999999999), qlonglong(123456789012),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"-999 999 999\">-999999999</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"123 456 789 012\">123456789012</hodnota>",
         "<hodnota>123456789012</hodnota>"},
        {"Word32Max", idaWord32, 0, 4294967295u, 1000u,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"4 294 967 295\">4294967295</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1 000\">1000</hodnota>",
         "<hodnota>1000</hodnota>"},
        {"Word16", idaWord16, 0, 65535u, 0u,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"65 535\">65535</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">0</hodnota>",
         "<hodnota>0</hodnota>"},
        {"Byte", idaByte, 0, 255u, 7u,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">255</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">7</hodnota>",
         "<hodnota>7</hodnota>"},
        {"Int8", idaInt8, 0, -128, 127,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">-128</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">127</hodnota>",
         "<hodnota>127</hodnota>"},
        {"Int16", idaInt16, 0, -32768, 1000,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"-32 768\">-32768</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1 000\">1000</hodnota>",
         "<hodnota>1000</hodnota>"},
        {"AutoInc", idaAutoInc, 0, 0u, 123456u,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">0</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">0</hodnota>",
         "<hodnota>0</hodnota>"},
        {"Boolean", idaBoolean, 0, true, false,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"ano\">True</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"ne\">False</hodnota>",
         "<hodnota>False</hodnota>"},
        {"SingleHalf", idaSingle, 0, 0.5, 3.0,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"0,5\">0.5</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">3</hodnota>",
         "<hodnota>3</hodnota>"},
        {"DoubleFractions", idaDouble, 0, 0.1, 1234.5678,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"0,1\">0.1</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1 234,568\">1234.5678</hodnota>",
         "<hodnota>1234.5678</hodnota>"},
        {"DoubleWhole", idaDouble, 0, 5.0, 1e9,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">5</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1 000 000 000\">1000000000</hodnota>",
         "<hodnota>1000000000</hodnota>"},
        {"DoubleNegativeZero", idaDouble, 0, -0.0, -1234567.0,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">0</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"-1 234 567\">-1234567</hodnota>",
         "<hodnota>-1234567</hodnota>"},
        {"DoubleSmallAndHuge", idaDouble, 0, 1e-7, std::numeric_limits<double>::max(),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"0\">1E-7</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1,79769313486232E308\">1.7976931348623157e+308</hodnota>",
         "<hodnota>1.7976931348623157e+308</hodnota>"},
        {"Extended", idaExtended, 0, -1234.5678e-300, 2.5,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"0\">-1.2345678000000001e-297</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"2,5\">2.5</hodnota>",
         "<hodnota>2.5</hodnota>"},
        {"Date", idaDate, 0, 44260.0, QVariant(),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"5.3.2021\">2021-03-05T00:00:00+00:00</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\"></hodnota>",
         "<hodnota></hodnota>"},
        {"Time", idaTime, 0, 0.25, 0.0,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"6:00:00\">1899-12-30T06:00:00+00:00</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\"></hodnota>",
         "<hodnota></hodnota>"},
        {"DateTime", idaDateTime, 0, 44260.5882986111, 1.5,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"5.3.2021 14:07:09\">2021-03-05T14:07:09+00:00</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"31.12.1899 12:00:00\">1899-12-31T12:00:00+00:00</hodnota>",
         "<hodnota>1899-12-31T12:00:00+00:00</hodnota>"},
        {"ByteArray", idaByteArray, 4, QVariant(QByteArray("\x00\x01\xFF\x7F", 4)), QVariant(),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"&lt;pole&gt;\" code=\"3to4\">AAH/fw==</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"&lt;pole&gt;\" code=\"3to4\">AAAAAA==</hodnota>",
         "<hodnota code=\"3to4\">AAAAAA==</hodnota>"},
        {"Blob", idaBlob, 0, stream("JPEG"), stream(QByteArray(40, 'x')),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"&lt;data 4 B&gt;\" code=\"3to4\">SlBFRw==</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"&lt;data 40 B&gt;\" code=\"3to4\">eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eA==</hodnota>",
         "<hodnota code=\"3to4\">eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eA==</hodnota>"},
        {"Picture", idaPicture, 0, stream("GIF89a"), QVariant(),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"&lt;obr 6 B&gt;\" code=\"3to4\">R0lGODlh</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\"></hodnota>",
         "<hodnota></hodnota>"},
        {"UniChar", idaUniChar, 0, QStringLiteral("Ř"), QStringLiteral("<"),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">\xC5""\x98""</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">&lt;</hodnota>",
         "<hodnota>&lt;</hodnota>"},
        {"UniStringEntities", idaUniString, 40, QStringLiteral("a<b & \"c\" > d"), QStringLiteral("Žluťoučký kůň"),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">a&lt;b &amp; &quot;c&quot; &gt; d</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">\xC5""\xBD""lu\xC5""\xA5""ou\xC4""\x8D""k\xC3""\xBD"" k\xC5""\xAF""\xC5""\x88""</hodnota>",
         "<hodnota>\xC5""\xBD""lu\xC5""\xA5""ou\xC4""\x8D""k\xC3""\xBD"" k\xC5""\xAF""\xC5""\x88""</hodnota>"},
        {"UniStringLong", idaUniString, 60, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"), QString(),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"abcdefghijklmnopqrstuvwxyz0123...\">abcdefghijklmnopqrstuvwxyz0123456789</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\"></hodnota>",
         "<hodnota></hodnota>"},
        {"UniTextLines", idaUniText, 0, QStringLiteral("první\r\ndruhý řádek €"), QStringLiteral("1234"),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"prvn\xC3""\xAD""\xC2""\xB6""druh\xC3""\xBD"" \xC5""\x99""\xC3""\xA1""dek \xE2""\x82""\xAC""\" code=\"3to4\">cAByAHYAbgDtAA0ACgBkAHIAdQBoAP0AIABZAeEAZABlAGsAIACsIA==</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1234\" code=\"3to4\">MQAyADMANAA=</hodnota>",
         "<hodnota code=\"3to4\">MQAyADMANAA=</hodnota>"},
        {"AnsiChar", idaAnsiChar, 0, QStringLiteral("š"), QVariant(),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">\xC5""\xA1""</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\"></hodnota>",
         "<hodnota></hodnota>"},
        {"AnsiString", idaAnsiString, 30, QStringLiteral("Příliš žluťoučký"), QStringLiteral("12 345"),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">P\xC5""\x99""\xC3""\xAD""li\xC5""\xA1"" \xC5""\xBE""lu\xC5""\xA5""ou\xC4""\x8D""k\xC3""\xBD""</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">12 345</hodnota>",
         "<hodnota>12 345</hodnota>"},
        {"AnsiText", idaAnsiText, 0, QStringLiteral("ěščřžýáíé\nĚŠČŘŽÝÁÍÉ"), QStringLiteral("x"),
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"\xC4""\x9B""\xC5""\xA1""\xC4""\x8D""\xC5""\x99""\xC5""\xBE""\xC3""\xBD""\xC3""\xA1""\xC3""\xAD""\xC3""\xA9""&#10;\xC4""\x9A""\xC5""\xA0""\xC4""\x8C""\xC5""\x98""\xC5""\xBD""\xC3""\x9D""\xC3""\x81""\xC3""\x8D""\xC3""\x89""\" code=\"3to4\">7Jro+J794e3pCsyKyNiO3cHNyQ==</hodnota>",
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"x\" code=\"3to4\">eA==</hodnota>",
         "<hodnota code=\"3to4\">eA==</hodnota>"},
    };
}

class IdaXmlStoredText : public IdaCaseFixture<TStoredCase>
{
protected:
    IidaTablePtr OpenOne(const TStoredCase& c)
    {
        const TidaFields fields = MakeIdaFields({TidaField::Make("Klic", "", idaInt32, 0, fmData, "Klíč"),
                                                 TidaField::Make("Hodnota", "", c.type, c.size, fmData, "Hodnota <&>"),
                                                 TidaField::Make("Calc", "", idaInt32, 0, fmCalculated, "")});
        return Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("T"), QString(), fields,
                              {}, {}, {ooCanCreate}, nullptr, nullptr);
    }
};

TEST_P(IdaXmlStoredText, TwoStatesWriteTheStoredTextsByteForByte)
{
    // The texts were recorded at UTC: a date or time is written as the wall
    // time of the zone in use, with its offset.
    TScopedTimeZone zone("UTC");
    const TStoredCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    ASSERT_TRUE(t);
    Rec before(t), after(t);
    t->SetValue(before.data(), 0, 1234);
    t->SetValue(after.data(), 0, 1234);
    if (c.before.isValid())
        t->SetValue(before.data(), 1, c.before);
    if (c.after.isValid())
        t->SetValue(after.data(), 1, c.after);
    QString oldText, newText;
    t->RecordsToXMLText(before.data(), after.data(), true, true, oldText, newText);
    EXPECT_EQ(oldText, Whole(true, c.beforeText));
    EXPECT_EQ(newText, Whole(true, c.afterText));
    EXPECT_EQ(t->RecordToXMLText(before.data(), true, true), Whole(true, c.beforeText));
    t->RecordsToXMLText(before.data(), after.data(), true, false, oldText, newText);
    EXPECT_EQ(newText, Whole(false, c.afterPlain));
    // A state that stays is written as it was.
    t->RecordsToXMLText(after.data(), after.data(), true, true, oldText, newText);
    EXPECT_EQ(oldText, Whole(true, c.afterText));
    EXPECT_EQ(newText, Whole(true, c.afterText));
}

INSTANTIATE_TEST_SUITE_P(EveryType, IdaXmlStoredText,
                         testing::Combine(testing::Values(TIdaDriver::Engine), testing::ValuesIn(storedCases())),
                         IdaCaseName<TStoredCase>);

// The shown form through a value hook, as the application's files give it
// (a code book's name for its number, a user's name, a number in other
// units, a text for a date), and texts the entities and the general way of
// carrying characters handle: each element as the writer gave it before its
// shown forms and texts were built straight into the document's bytes.
struct THookCase
{
    const char* name;
    TidaFieldType type;
    uint16_t size;
    QVariant value; // invalid: the field left empty
    // The hook's answer for the value field; invalid: no hook.
    QVariant (*hook)(const QVariant& Stored);
    const char* element; // with captions
    const char* plain;   // without
};

void PrintTo(const THookCase& c, std::ostream* os) { *os << c.name; }

QVariant keep(const QVariant& V) { return V; }

std::vector<THookCase> hookCases()
{
    QVariant (*codeBook)(const QVariant&) = [](const QVariant& V) -> QVariant {
        return V.toInt() == 3 ? QVariant(QStringLiteral("srážka s chodcem")) : V;
    };
    return {
        {"CodeBookName", idaByte, 0, 3u, codeBook,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"srážka s chodcem\">3</hodnota>",
         "<hodnota>3</hodnota>"},
        {"CodeBookMissing", idaByte, 0, 9u, codeBook,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">9</hodnota>", "<hodnota>9</hodnota>"},
        {"UserName", idaWord32, 0, 5u, +[](const QVariant&) { return QVariant(QStringLiteral("Jan Novák <správce>")); },
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"Jan Novák &lt;správce&gt;\">5</hodnota>",
         "<hodnota>5</hodnota>"},
        {"HookKeepsGroupedNumber", idaInt32, 0, -1234567, keep,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"-1 234 567\">-1234567</hodnota>",
         "<hodnota>-1234567</hodnota>"},
        {"HookKeepsSmallNumber", idaInt32, 0, 999, keep,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">999</hodnota>", "<hodnota>999</hodnota>"},
        {"HookKeepsBillion", idaWord32, 0, 3000000000u, keep,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"3 000 000 000\">3000000000</hodnota>",
         "<hodnota>3000000000</hodnota>"},
        {"HookInOtherUnits", idaWord32, 0, 1234567u, +[](const QVariant& V) { return QVariant(V.toDouble() / 1000); },
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1 234,567\">1234567</hodnota>",
         "<hodnota>1234567</hodnota>"},
        {"HookNumberForText", idaUniString, 20, QStringLiteral("Brno"), +[](const QVariant&) { return QVariant(1234); },
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1234\">Brno</hodnota>", "<hodnota>Brno</hodnota>"},
        {"HookTextForDate", idaDateTime, 0, 44260.5, +[](const QVariant&) { return QVariant(QStringLiteral("neomezeně")); },
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"neomezeně\">2021-03-05T12:00:00+00:00</hodnota>",
         "<hodnota>2021-03-05T12:00:00+00:00</hodnota>"},
        {"HookNullOfEmptyNumber", idaInt32, 0, QVariant(), +[](const QVariant&) { return QVariant(); },
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"\">0</hodnota>", "<hodnota>0</hodnota>"},
        {"HookBooleanName", idaBoolean, 0, true, +[](const QVariant&) { return QVariant(QStringLiteral("platí")); },
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"platí\">True</hodnota>", "<hodnota>True</hodnota>"},
        {"HookFloatKept", idaDouble, 0, 1234.5, keep,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"1 234,5\">1234.5</hodnota>", "<hodnota>1234.5</hodnota>"},
        {"HookLongNameCut", idaInt16, 0, 12, +[](const QVariant&) { return QVariant(QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy")); },
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"Žluťoučký kůň úpěl ďábelské ódy\">12</hodnota>",
         "<hodnota>12</hodnota>"},
        {"HookLongerNameCut", idaInt16, 0, 12,
         +[](const QVariant&) { return QVariant(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")); },
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\" desc=\"Příliš žluťoučký kůň úpěl ďábe...\">12</hodnota>",
         "<hodnota>12</hodnota>"},
        {"ControlCharacters", idaUniString, 20, QStringLiteral("a\tb\x01" "c\n\x1F"), nullptr,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">a&#9;b&#1;c&#10;&#31;</hodnota>", "<hodnota>a&#9;b&#1;c&#10;&#31;</hodnota>"},
        {"AllEntitiesAndApostrophe", idaUniString, 20, QStringLiteral("'<>&\"' ok"),  nullptr,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">'&lt;&gt;&amp;&quot;' ok</hodnota>",
         "<hodnota>'&lt;&gt;&amp;&quot;' ok</hodnota>"},
        {"SurrogatePair", idaUniString, 20, QString::fromUtf8("silnice \xF0\x9F\x9A\x97 D1"),  nullptr,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">silnice \xF0\x9F\x9A\x97 D1</hodnota>",
         "<hodnota>silnice \xF0\x9F\x9A\x97 D1</hodnota>"},
        {"LoneSurrogateAndNonCharacter", idaUniString, 20, QString(QString(QChar(0xD83D)) + QChar(0xFFFE) + u'x'),  nullptr,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">&#55357;&#65534;x</hodnota>",
         "<hodnota>&#55357;&#65534;x</hodnota>"},
        {"ThreeByteCharacters", idaUniString, 20, QStringLiteral("€ ‰ „x“"),  nullptr,
         "<hodnota caption=\"Hodnota &lt;&amp;&gt;\">€ ‰ „x“</hodnota>", "<hodnota>€ ‰ „x“</hodnota>"},
    };
}

class IdaXmlHookedText : public IdaCaseFixture<THookCase>
{
protected:
    IidaTablePtr OpenOne(const THookCase& c)
    {
        const TidaFields fields = MakeIdaFields({TidaField::Make("Klic", "", idaInt32, 0, fmData, "Klíč"),
                                                 TidaField::Make("Hodnota", "", c.type, c.size, fmData, "Hodnota <&>")});
        return Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("H"), QString(), fields,
                              {}, {}, {ooCanCreate}, nullptr, nullptr);
    }
};

// The stored text of a record whose key is Key (below 10 000) and whose
// value field is Element.
QString WholeWithKey(bool Captions, int Key, const char* Element)
{
    const QByteArray key = QByteArray::number(Key);
    const QByteArray grouped = key.size() > 3 ? key.left(key.size() - 3) + ' ' + key.right(3) : key;
    const QByteArray desc = grouped != key ? " desc=\"" + grouped + '"' : QByteArray();
    const QByteArray head = Captions ? QByteArray("<?xml version=\"1.0\"?><record caption=\"\" version=\"0.0\">"
                                                  "<klic caption=\"Kl\xC3\xAD\xC4\x8D\"" + desc + ">" + key + "</klic>")
                                     : QByteArray("<?xml version=\"1.0\"?><record><klic>" + key + "</klic>");
    return AnsiDecode(QByteArray(head + Element + "</record>"));
}

TEST_P(IdaXmlHookedText, ShownFormsAndTextsWriteTheStoredTextsByteForByte)
{
    TScopedTimeZone zone("UTC");
    const THookCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    ASSERT_TRUE(t);
    if (c.hook)
        t->SetStoredProc([&c](const void*, int Field, const QString&, QVariant& Value) {
            if (Field == 1)
                Value = c.hook(Value);
        });
    Rec before(t), after(t);
    t->SetValue(before.data(), 0, 1234);
    t->SetValue(after.data(), 0, 1235);
    if (c.value.isValid()) {
        t->SetValue(before.data(), 1, c.value);
        t->SetValue(after.data(), 1, c.value);
    }
    EXPECT_EQ(t->RecordToXMLText(before.data(), true, true), WholeWithKey(true, 1234, c.element));
    EXPECT_EQ(t->RecordToXMLText(before.data(), true, false), WholeWithKey(false, 1234, c.plain));
    // The value stays while the key changes: the element is the same in
    // both states, the key's its own.
    QString oldText, newText;
    t->RecordsToXMLText(before.data(), after.data(), true, true, oldText, newText);
    EXPECT_EQ(oldText, WholeWithKey(true, 1234, c.element));
    EXPECT_EQ(newText, WholeWithKey(true, 1235, c.element));
    t->RecordsToXMLText(before.data(), after.data(), true, false, oldText, newText);
    EXPECT_EQ(newText, WholeWithKey(false, 1235, c.plain));
}

INSTANTIATE_TEST_SUITE_P(ShownForms, IdaXmlHookedText,
                         testing::Combine(testing::Values(TIdaDriver::Engine), testing::ValuesIn(hookCases())),
                         IdaCaseName<THookCase>);

// A value hook that says which fields it shows by their value alone has each
// distinct value's element written once and kept: the texts are those of the
// hook asked at every record, byte for byte, for code books' names (Czech,
// entities, cut), users' names, nulls, dates, numbers, a field whose shown
// form reads another field of the record (never kept), and a code book whose
// texts change in the middle of a run (the hook's stamp changes with them).
struct TKeptCase
{
    const char* name;
    TidaFieldType type;
    // One record each; invalid: the field left empty.
    std::vector<QVariant> values;
    // The shown form of a value for the texts of a generation (1, then 2
    // from the record ChangeAt on) and the record's key.
    QVariant (*hook)(const QVariant& Stored, int Generation, int Key);
    // Whether the hook declares the field by its value alone.
    bool byValue;
    int changeAt; // -1: the texts never change
};

void PrintTo(const TKeptCase& c, std::ostream* os) { *os << c.name; }

QVariant bookName(const QVariant& V, int Generation, int)
{
    switch (V.toInt()) {
    case 1: return Generation == 1 ? QStringLiteral("srážka s chodcem") : QStringLiteral("srážka s chodcem <&> \"nová\"");
    case 2: return QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    case 3: return Generation == 1 ? QVariant() : QVariant(QStringLiteral("nyní známý"));
    default: return V;
    }
}

std::vector<TKeptCase> keptCases()
{
    const std::vector<QVariant> codes = {1, 2, 1, 3, 7, 1, 2, 3, QVariant(), 7, 1};
    return {
        {"CodeBookInt32", idaInt32, codes, bookName, true, -1},
        {"CodeBookByte", idaByte, {1u, 2u, 1u, 3u, 200u, 1u, QVariant(), 2u}, bookName, true, -1},
        {"CodeBookChangedMidRun", idaInt32, codes, bookName, true, 5},
        {"CodeBookChangedAtFirstRecord", idaInt16, codes, bookName, true, 0},
        {"UserNames", idaWord32, {5u, 6u, 5u, 0u, 5u, 1000000u},
         +[](const QVariant& V, int, int) -> QVariant {
             return V.toUInt() == 5 ? QVariant(QStringLiteral("Jan Novák")) : V.toUInt() == 6 ? QVariant(QStringLiteral("Řehoř Šťastný")) : V;
         },
         true, -1},
        {"DatesKept", idaDate, {44260.0, 44261.0, 44260.0, QVariant(), 1.0, 44260.0},
         +[](const QVariant& V, int, int) { return V; }, true, -1},
        {"DateTimesShownAsText", idaDateTime, {44260.5882986111, 44260.25, 44260.5882986111, 0.0},
         +[](const QVariant& V, int Generation, int) -> QVariant {
             return V.toDouble() == 44260.25 ? QVariant(Generation == 1 ? QStringLiteral("ráno") : QStringLiteral("dopoledne")) : V;
         },
         true, 2},
        {"NumbersGrouped", idaInt64, {qlonglong(1234567), qlonglong(-5), qlonglong(1234567), qlonglong(123456789012), QVariant()},
         +[](const QVariant& V, int, int) { return V; }, true, -1},
        {"FloatsInOtherUnits", idaDouble, {1234.5, 0.1, 1234.5, -0.0, 1e-7},
         +[](const QVariant& V, int, int) { return QVariant(V.toDouble() / 1000); }, true, -1},
        {"BooleansNamed", idaBoolean, {true, false, true, QVariant(), false},
         +[](const QVariant& V, int, int) { return QVariant(V.toBool() ? QStringLiteral("platí") : QStringLiteral("neplatí")); },
         true, -1},
        {"ShownByTheKey", idaInt32, codes,
         +[](const QVariant& V, int, int Key) { return QVariant(V.toString() + QStringLiteral(" / ") + QString::number(Key)); },
         false, -1},
        {"ShownByTheKeyChangedMidRun", idaInt32, codes,
         +[](const QVariant& V, int Generation, int Key) {
             return QVariant(bookName(V, Generation, Key).toString() + u'#' + QString::number(Key % 2));
         },
         false, 4},
    };
}

class IdaXmlKeptShownForms : public IdaCaseFixture<TKeptCase>
{
protected:
    // The text of R by a new cursor of the table "Asked", which has kept no
    // element yet; no hook.
    QString freshText(const TKeptCase& c, Rec& R, bool Captions)
    {
        IidaTablePtr fresh = OpenOne(QStringLiteral("Asked"), c);
        return fresh ? fresh->RecordToXMLText(R.data(), true, Captions) : QString();
    }

    IidaTablePtr OpenOne(const QString& Name, const TKeptCase& c)
    {
        const TidaFields fields = MakeIdaFields({TidaField::Make("Klic", "", idaInt32, 0, fmData, "Klíč"),
                                                 TidaField::Make("Hodnota", "", c.type, 0, fmData, "Hodnota <&>"),
                                                 TidaField::Make("Datum", "", idaDateTime, 0, fmData, "Změněno")});
        return Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), Name, QString(), fields, {}, {},
                              {ooCanCreate}, nullptr, nullptr);
    }
};

TEST_P(IdaXmlKeptShownForms, KeptElementsWriteTheTextsOfTheHookAskedAtEveryRecord)
{
    TScopedTimeZone zone("Europe/Prague");
    const TKeptCase& c = Case();
    IidaTablePtr kept = OpenOne(QStringLiteral("Kept"), c);
    IidaTablePtr asked = OpenOne(QStringLiteral("Asked"), c);
    ASSERT_TRUE(kept && asked);
    int generation = 1;
    int hookCalls[2] = {0, 0};
    const auto hookOf = [&](int Which) {
        return [&, Which](const void* Rec, int Field, const QString&, QVariant& Value) {
            if (Field != 1)
                return;
            ++hookCalls[Which];
            const IidaTablePtr& t = Which == 0 ? kept : asked;
            Value = c.hook(Value, generation, t->GetTrueValue(Rec, 0).toInt());
        };
    };
    kept->SetStoredProc(hookOf(0));
    asked->SetStoredProc(hookOf(1));
    // The key and the time of change are not touched by the hook.
    kept->SetShownByValue([&](int Field) -> uint64_t { return Field != 1 ? 1 : c.byValue ? uint64_t(generation) : 0; });
    Rec before(kept), after(kept), beforeAsked(asked), afterAsked(asked);
    const auto fill = [&](Rec& R, const IidaTablePtr& T, int I) {
        T->RecordNull(R.data());
        T->SetValue(R.data(), 0, 1000 + I);
        if (c.values[size_t(I)].isValid())
            T->SetValue(R.data(), 1, c.values[size_t(I)]);
        T->SetValue(R.data(), 2, 44260.5 + (I % 2));
    };
    QStringList keptTexts, askedTexts;
    // The distinct stored values of the field, with the generation of the
    // texts they were shown in.
    QSet<QByteArray> distinct;
    const TidaFieldInfo& field = kept->GetFieldsInfo()[1];
    for (int i = 0; i < int(c.values.size()); ++i) {
        if (i == c.changeAt)
            generation = 2;
        fill(after, kept, i);
        fill(afterAsked, asked, i);
        // The state before is written again in this record's generation.
        for (Rec* r : {&after, &before})
            if (r == &after || i > 0)
                distinct.insert(QByteArray(static_cast<const char*>(r->data()) + field.LogOffset,
                                           IdaFieldSize(field.Def)) +
                                char('0' + generation));
        const QString one = kept->RecordToXMLText(after.data(), true, true);
        keptTexts << one;
        askedTexts << asked->RecordToXMLText(afterAsked.data(), true, true);
        // Without captions (as map objects are archived) a float's or a
        // date's text is kept whatever the hook: a cursor of its own that
        // has kept nothing writes the same.
        EXPECT_EQ(kept->RecordToXMLText(after.data(), true, false), freshText(c, afterAsked, false)) << "record " << i;
        // The two states of a change, the one before and the one now.
        if (i > 0) {
            QString oldKept, newKept, oldAsked, newAsked;
            kept->RecordsToXMLText(before.data(), after.data(), true, true, oldKept, newKept);
            asked->RecordsToXMLText(beforeAsked.data(), afterAsked.data(), true, true, oldAsked, newAsked);
            EXPECT_EQ(oldKept, oldAsked) << "record " << i;
            EXPECT_EQ(newKept, newAsked) << "record " << i;
            // A state that stays, as a rewrite of the same values gives it.
            kept->RecordsToXMLText(after.data(), after.data(), true, true, oldKept, newKept);
            EXPECT_EQ(oldKept, one) << "record " << i;
            EXPECT_EQ(newKept, one) << "record " << i;
        }
        fill(before, kept, i);
        fill(beforeAsked, asked, i);
    }
    const QString askedPlainBefore = freshText(c, afterAsked, false);
    EXPECT_EQ(keptTexts, askedTexts);
    // The hook was asked once a distinct value and generation where it
    // shows by the value, at every element otherwise.
    if (c.byValue) {
        EXPECT_EQ(hookCalls[0], distinct.size());
    } else {
        EXPECT_GE(hookCalls[0], int(c.values.size()));
    }
    // Another UTC offset: the dates' ISO forms carry it.
    {
        TScopedTimeZone other("America/New_York");
        EXPECT_EQ(kept->RecordToXMLText(after.data(), true, true), asked->RecordToXMLText(afterAsked.data(), true, true));
        EXPECT_EQ(kept->RecordToXMLText(after.data(), true, false), freshText(c, afterAsked, false));
        EXPECT_NE(kept->RecordToXMLText(after.data(), true, false), askedPlainBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(ByValue, IdaXmlKeptShownForms,
                         testing::Combine(testing::Values(TIdaDriver::Engine), testing::ValuesIn(keptCases())),
                         IdaCaseName<TKeptCase>);

// A new hook forgets what the one before said of its fields: what it shows
// is asked of it, not taken from the elements kept before.
TEST_P(IdaXmlKeptShownForms, ANewHookIsAskedAgain)
{
    TScopedTimeZone zone("UTC");
    const TKeptCase& c = Case();
    const auto hookOf = [&c](int Generation) {
        return [&c, Generation](const void*, int Field, const QString&, QVariant& Value) {
            if (Field == 1)
                Value = c.hook(Value, Generation, 0);
        };
    };
    IidaTablePtr t = OpenOne(QStringLiteral("Hook"), c);
    IidaTablePtr fresh = OpenOne(QStringLiteral("Fresh"), c);
    ASSERT_TRUE(t && fresh);
    t->SetStoredProc(hookOf(1));
    t->SetShownByValue([](int) -> uint64_t { return 1; });
    fresh->SetStoredProc(hookOf(2));
    Rec r(t), f(fresh);
    for (const QVariant& v : c.values) {
        t->RecordNull(r.data());
        fresh->RecordNull(f.data());
        t->SetValue(r.data(), 0, 1);
        fresh->SetValue(f.data(), 0, 1);
        if (v.isValid()) {
            t->SetValue(r.data(), 1, v);
            fresh->SetValue(f.data(), 1, v);
        }
        t->SetStoredProc(hookOf(1));
        t->SetShownByValue([](int) -> uint64_t { return 1; });
        const QString first = t->RecordToXMLText(r.data(), true, true);
        t->SetStoredProc(hookOf(2));
        t->SetShownByValue([](int) -> uint64_t { return 1; });
        const QString second = t->RecordToXMLText(r.data(), true, true);
        EXPECT_EQ(second, fresh->RecordToXMLText(f.data(), true, true)) << v.toString().toStdString();
        if (c.hook(v, 1, 0) != c.hook(v, 2, 0)) {
            EXPECT_NE(first, second) << v.toString().toStdString();
        }
    }
}

// ---------------------------------------------------------------- the head

class IdaXmlHead : public IdaFixtureBase
{
protected:
    TIdaDriver Driver() const override { return TIdaDriver::Engine; }
};

// The document's head names the table's type and version as they are when
// the record is written, also after a restructure changed them.
TEST_F(IdaXmlHead, TheHeadFollowsTheTablesTypeAndVersion)
{
    const TidaFields fields = MakeIdaFields({TidaField::Make("Klic", "", idaInt32, 0, fmData, "Klíč")});
    IidaTablePtr t = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("T"), QString(),
                                    fields, {}, {}, {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(t);
    Rec r(t);
    t->SetValue(r.data(), 0, 1234);
    const auto expected = [](const QString& Caption, const char* Version) {
        QString whole = Whole(true, "");
        const QString head = QStringLiteral("<record caption=\"\" version=\"0.0\">");
        return whole.replace(head, QStringLiteral("<record caption=\"") + AnsiDecode(Caption.toUtf8()) +
                                       QStringLiteral("\" version=\"") + QLatin1StringView(Version) +
                                       QStringLiteral("\">"));
    };
    EXPECT_EQ(t->RecordToXMLText(r.data(), true, true), Whole(true, ""));
    const struct
    {
        TidaFileType Type;
        TVersion Version;
        const char* Text;
    } steps[] = {{ftCodeBook, TVersion::Make(2, 1), "2.1"},
                 {ftCodeBook, TVersion::Make(2, 2), "2.2"},
                 {ftGrf, TVersion::Make(2, 2), "2.2"},
                 {ftArchiveDb, TVersion::Make(12, 0), "12.0"}};
    for (const auto& step : steps) {
        TidaTableInfo info = t->GetTableInfo();
        info.FileType = step.Type;
        info.Version = step.Version;
        ASSERT_TRUE(t->SetTableInfo(info));
        const QString want = expected(IdaFileTypeName(step.Type), step.Text);
        EXPECT_EQ(t->RecordToXMLText(r.data(), true, true), want) << step.Text;
        QString oldText, newText;
        t->RecordsToXMLText(r.data(), r.data(), true, true, oldText, newText);
        EXPECT_EQ(oldText, want) << step.Text;
        EXPECT_EQ(newText, want) << step.Text;
        // Without captions the head names nothing.
        EXPECT_TRUE(t->RecordToXMLText(r.data(), true, false).startsWith(QStringLiteral("<?xml version=\"1.0\"?><record><")));
    }
}

// ---------------------------------------------------------------- long runs

// A long run of changes (a repair of every record of a level) that leaves a
// column of each kind as it was: its values first all distinct (an
// identifier), then a few repeated far longer than any element is kept,
// then distinct again. Every text is the one a cursor that keeps no element
// writes.
struct TRunCase
{
    const char* name;
    TidaFieldType type;
    uint16_t size;
    // The column's value in record I of the run (Distinct: all differ);
    // invalid: the field left empty.
    QVariant (*value)(int I, bool Distinct);
    // Shown through a code book, by the value alone.
    bool codeBook;
};

void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.name; }

std::vector<TRunCase> runCases()
{
    return {
        {"Number", idaInt32, 0, +[](int I, bool D) { return QVariant(D ? I * 1001 : I % 7); }, false},
        {"NumberOrNull", idaInt32, 0,
         +[](int I, bool D) { return I % 3 == 0 ? QVariant() : QVariant(D ? I : I % 5); }, false},
        {"Date", idaDate, 0, +[](int I, bool D) { return QVariant(40000.0 + (D ? I : I % 7)); }, false},
        {"DateTime", idaDateTime, 0, +[](int I, bool D) { return QVariant(40000.25 + (D ? I : I % 7) / 64.0); }, false},
        {"Float", idaDouble, 0, +[](int I, bool D) { return QVariant((D ? I : I % 7) * 0.1); }, false},
        {"CodeBook", idaWord16, 0, +[](int I, bool D) { return QVariant(uint(D ? I % 60000 : I % 7)); }, true},
        {"Text", idaUniString, 40,
         +[](int I, bool D) { return QVariant(QStringLiteral("úsek <%1>").arg(D ? I : I % 7)); }, false},
        {"Blob", idaBlob, 0,
         +[](int I, bool D) { return stream(QByteArray::number(D ? I : I % 7).repeated(3)); }, false},
    };
}

class IdaXmlLongRuns : public IdaCaseFixture<TRunCase>
{
protected:
    IidaTablePtr OpenOne(const QString& Name, const TRunCase& c)
    {
        const TidaFields fields = MakeIdaFields({TidaField::Make("Klic", "", idaInt32, 0, fmData, "Klíč"),
                                                 TidaField::Make("Hodnota", "", c.type, c.size, fmData, "Hodnota")});
        return Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), Name, QString(), fields, {}, {},
                              {ooCanCreate}, nullptr, nullptr);
    }
};

TEST_P(IdaXmlLongRuns, EveryChangeOfALongRunWritesTheTextsOfACursorThatKeepsNothing)
{
    TScopedTimeZone zone("Europe/Prague");
    const TRunCase& c = Case();
    IidaTablePtr kept = OpenOne(QStringLiteral("Kept"), c);
    IidaTablePtr asked = OpenOne(QStringLiteral("Asked"), c);
    ASSERT_TRUE(kept && asked);
    int keptCalls = 0;
    const auto book = [&c](QVariant& Value) {
        if (c.codeBook && !VarIsNull(Value))
            Value = QStringLiteral("kód %1").arg(Value.toUInt());
    };
    kept->SetStoredProc([&](const void*, int Field, const QString&, QVariant& Value) {
        if (Field == 1) {
            ++keptCalls;
            book(Value);
        }
    });
    // A hook that does not say it shows by the value alone keeps nothing.
    asked->SetStoredProc([&](const void*, int Field, const QString&, QVariant& Value) {
        if (Field == 1)
            book(Value);
    });
    kept->SetShownByValue([](int) -> uint64_t { return 1; });
    Rec before(kept), after(kept), beforeAsked(asked), afterAsked(asked);
    const auto fill = [](Rec& R, const IidaTablePtr& T, int Key, const QVariant& V) {
        T->RecordNull(R.data());
        T->SetValue(R.data(), 0, Key);
        if (V.isValid())
            T->SetValue(R.data(), 1, V);
    };
    // Distinct values beyond what an element memo holds, repeated ones
    // beyond any rest it takes, then distinct and repeated again.
    const struct
    {
        int Count;
        bool Distinct;
    } phases[] = {{6000, true}, {80000, false}, {2000, false}, {6000, true}, {2000, false}};
    int key = 0;
    int failures = 0;
    std::vector<int> calls;
    for (const auto& phase : phases) {
        const int callsBefore = keptCalls;
        for (int i = 0; i < phase.Count && failures < 5; ++i, ++key) {
            // The change is elsewhere: the column stays.
            fill(before, kept, 1, c.value(key, phase.Distinct));
            fill(after, kept, 2, c.value(key, phase.Distinct));
            fill(beforeAsked, asked, 1, c.value(key, phase.Distinct));
            fill(afterAsked, asked, 2, c.value(key, phase.Distinct));
            QString oldKept, newKept, oldAsked, newAsked;
            kept->RecordsToXMLText(before.data(), after.data(), true, true, oldKept, newKept);
            asked->RecordsToXMLText(beforeAsked.data(), afterAsked.data(), true, true, oldAsked, newAsked);
            if (oldKept != oldAsked || newKept != newAsked) {
                ++failures;
                ADD_FAILURE() << "record " << key << ": " << oldKept.toStdString() << " / " << newKept.toStdString()
                              << " against " << oldAsked.toStdString() << " / " << newAsked.toStdString();
            }
        }
        calls.push_back(keptCalls - callsBefore);
    }
    // After the long repetition the few values are kept again: a code book
    // is asked for each at most once, not at every record.
    if (c.codeBook) {
        EXPECT_LE(calls[2], 7);
    }
}

INSTANTIATE_TEST_SUITE_P(ColumnKinds, IdaXmlLongRuns,
                         testing::Combine(testing::Values(TIdaDriver::Engine), testing::ValuesIn(runCases())),
                         IdaCaseName<TRunCase>);

} // namespace

} // namespace idaxmlstoredtexttest
