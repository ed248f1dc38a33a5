/*
 * Checks how one record's values survive each form they pass through: the packed buffer in memory,
 * the binary stream, XML, and a stored table row. The type tests run every case of typeCases
 * against every driver: OpenOne makes a table around the type, the value goes into field 1, and
 * expectSame judges what comes back. Strings and streams stand in the buffer as four-byte IdaRefs
 * handles, so a buffer that is not a Rec has to release its handles itself, and several tests
 * count or reuse handles to prove that none leaks or is mistaken for another. The remaining tests
 * cover the stored forms of table definitions, display texts, comparison and damaged input.
 */
#include "IdaFixture.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/ida/IdaDisplay.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/Xml.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <set>
#include <limits>

namespace idarecordtest {

namespace {

// One field of every stored type, with empty, maximal and non-ASCII values.
struct TypeCase
{
    // Becomes part of the test's name through IdaCaseName, so it has to be unique and made of
    // letters and digits.
    const char* name;
    TidaFieldType type;
    // The declared size, for types that have one: bytes of a byte array, characters of a string.
    // It is 0 for the rest.
    uint16_t size;
    QVariant value;
};

// GoogleTest finds this by the argument's type and prints the name in messages instead of the raw
// bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

IStreamPtr stream(const QByteArray& b) { return NewMemoryIStream(b); }

std::vector<TypeCase> typeCases()
{
    // 70000 bytes is more than a 16-bit length can hold (65535), so a length cut to 16 bits would
    // show. The pattern steps by 7 and wraps at 256: byte 37 is 259 - 256 = 3.
    QByteArray big(70000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    // The byte array is given its length 6 because it begins with a zero byte and would otherwise
    // end there. UniStringFull has exactly as many characters as its declared size, 3, the longest
    // text that must not be cut.
    return {
        {"AutoIncZero", idaAutoInc, 0, 0u},
        {"BooleanTrue", idaBoolean, 0, true},
        {"BooleanFalse", idaBoolean, 0, false},
        {"ByteMax", idaByte, 0, 255u},
        {"Word16Max", idaWord16, 0, 65535u},
        {"Word32Max", idaWord32, 0, 4294967295u},
        {"Int8Min", idaInt8, 0, -128},
        {"Int16Min", idaInt16, 0, -32768},
        {"Int32Min", idaInt32, 0, std::numeric_limits<int32_t>::min()},
        {"Int64Max", idaInt64, 0, qlonglong(std::numeric_limits<int64_t>::max())},
        {"SingleHalf", idaSingle, 0, 0.5},
        {"DoubleTenth", idaDouble, 0, 0.1},
        {"DoubleMax", idaDouble, 0, std::numeric_limits<double>::max()},
        {"ExtendedNegative", idaExtended, 0, -1234.5678e-300},
        {"Date", idaDate, 0, 44260.0},
        {"Time", idaTime, 0, 0.25},
        {"DateTime", idaDateTime, 0, 44260.5882986111},
        {"ByteArray", idaByteArray, 6, QVariant(QByteArray("\x00\x01\xFF\x7F\x80\x02", 6))},
        {"BlobEmptyStream", idaBlob, 0, QVariant::fromValue(stream(QByteArray()))},
        {"BlobLarge", idaBlob, 0, QVariant::fromValue(stream(big))},
        {"Picture", idaPicture, 0, QVariant::fromValue(stream("GIF89a"))},
        {"UniChar", idaUniChar, 0, QStringLiteral("Ř")},
        {"UniStringCzech", idaUniString, 20, QStringLiteral("Žluťoučký kůň")},
        {"UniStringFull", idaUniString, 3, QStringLiteral("abc")},
        {"UniStringEmpty", idaUniString, 10, QString()},
        {"UniTextLines", idaUniText, 0, QStringLiteral("první\r\ndruhý řádek €")},
        {"AnsiChar", idaAnsiChar, 0, QStringLiteral("š")},
        {"AnsiString", idaAnsiString, 30, QStringLiteral("Příliš žluťoučký")},
        {"AnsiText", idaAnsiText, 0, QStringLiteral("ěščřžýáíé\nĚŠČŘŽÝÁÍÉ")},
    };
}

class IdaRecordTypes : public IdaCaseFixture<TypeCase>
{
protected:
    // Puts the type under test at index 1, after a four-byte Key and before a calculated field.
    // The tests address fields by these indices, and Calc is there to prove that calculated fields
    // are not written.
    IidaTablePtr OpenOne(const TypeCase& c)
    {
        const TidaFields fields = MakeIdaFields({TidaField::Make("Key", "", idaInt32, 0, fmData, ""),
                                                 TidaField::Make("Value", "", c.type, c.size, fmData, ""),
                                                 TidaField::Make("Calc", "", idaInt32, 0, fmCalculated, "")});
        return Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("T"), QString(), fields,
                              {}, {}, {ooCanCreate}, nullptr, nullptr);
    }
};

// Compares by type: streams by content and not by pointer, since reading back makes a new stream;
// floating-point values within a few units of the last place; everything else by its text.
void expectSame(const TypeCase& c, const QVariant& got)
{
    switch (c.type) {
    case idaBlob: case idaPicture: {
        const QByteArray want = IdaStreamContent(c.value.value<IStreamPtr>());
        // An empty stream may come back as no stream at all.
        EXPECT_EQ(IdaStreamContent(got.value<IStreamPtr>()), want);
        break;
    }
    case idaSingle: case idaDouble: case idaExtended: case idaDate: case idaTime: case idaDateTime:
        EXPECT_DOUBLE_EQ(got.toDouble(), c.value.toDouble());
        break;
    // A caller can't set an auto-increment field, so a record that was not stored still has 0
    // there, whatever the case gave.
    case idaAutoInc: EXPECT_EQ(got.toUInt(), 0u); break;
    default: EXPECT_EQ(got.toString(), c.value.toString()); break;
    }
}

TEST_P(IdaRecordTypes, BinaryFormWritesAndReadsBack)
{
    const TypeCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    ASSERT_TRUE(t);
    Rec a(t), b(t);
    t->SetValue(a.data(), 0, 42);
    t->SetValue(a.data(), 1, c.value);
    // Checked before the round trip too, so that a failure in SetValue is not taken for one in the
    // stream.
    expectSame(c, t->GetValue(a.data(), 1));
    IStreamPtr s = t->RecordToStream(a.data(), true);
    ASSERT_TRUE(t->RecordFromStream(b.data(), s));
    EXPECT_EQ(t->GetValue(b.data(), 0).toInt(), 42);
    expectSame(c, t->GetValue(b.data(), 1));
    // The record with an empty blob is left out of the comparison: a still holds a stream of size
    // 0 while b holds none.
    if (c.type != idaBlob || GetIStreamSize(c.value.value<IStreamPtr>()) > 0)
        EXPECT_EQ(t->RecordCompare(a.data(), b.data(), true), 0);
    else
        EXPECT_TRUE(VarIsNull(t->GetValue(b.data(), 1))); // size 0 reads back as no stream
    // Without blobs stream and text fields come back empty, the others whole.
    IStreamPtr noBlobs = t->RecordToStream(a.data(), false);
    Rec d(t);
    ASSERT_TRUE(t->RecordFromStream(d.data(), noBlobs));
    // Either form of emptiness is accepted: null for a missing stream, an empty string for a
    // missing text.
    if (IdaIsBlobType(c.type))
        EXPECT_TRUE(VarIsNull(t->GetValue(d.data(), 1)) || t->GetValue(d.data(), 1).toString().isEmpty());
    else
        expectSame(c, t->GetValue(d.data(), 1));
}

// The reads of a plain number without a variant give what the variant's
// conversion gives, and only for the types they name; the others are left to
// the variant.
TEST_P(IdaRecordTypes, TypedNumberReadsGiveWhatTheVariantGives)
{
    const TypeCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    ASSERT_TRUE(t);
    Rec a(t);
    t->SetValue(a.data(), 1, c.value);
    const TidaFieldInfo& f = t->GetFieldsInfo()[1];
    // LogOffset counts bytes from the start of the record. Here it is 4, just past the int32 Key.
    const void* place = static_cast<const char*>(a.data()) + f.LogOffset;
    const QVariant variant = GetIdaFieldValue(f.Def, place);
    // Word32 is left to the variant because 4294967295 does not fit an int, and so are Int64 and
    // AutoInc.
    const std::set<TidaFieldType> ints{idaBoolean, idaByte, idaWord16, idaInt8, idaInt16, idaInt32};
    // Extended and Date are missing here although they hold floating-point values: the typed read
    // must refuse them.
    const std::set<TidaFieldType> floats{idaSingle, idaDouble, idaTime, idaDateTime};
    // No case has the value -7, so it shows whether the call wrote its result. A refused read must
    // leave the variable as it was.
    int i = -7;
    ASSERT_EQ(GetIdaFieldInt(f.Def, place, i), ints.count(c.type) == 1);
    if (ints.count(c.type))
        EXPECT_EQ(i, variant.toInt());
    else
        EXPECT_EQ(i, -7);
    double d = -7;
    ASSERT_EQ(GetIdaFieldFloat(f.Def, place, d), floats.count(c.type) == 1);
    if (floats.count(c.type))
        EXPECT_EQ(d, variant.toDouble());
    else
        EXPECT_EQ(d, -7);
}

TEST_P(IdaRecordTypes, StoredInATableAndReadBack)
{
    const TypeCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    ASSERT_TRUE(t);
    Rec a(t), b(t);
    t->SetValue(a.data(), 1, c.value);
    ASSERT_TRUE(t->RecordAdd(a.data()));
    // RecordRead reads the row the table stands on, so the table is first moved to the only row.
    t->First();
    ASSERT_TRUE(t->RecordRead(b.data(), true));
    if (c.type == idaAutoInc)
        EXPECT_EQ(t->GetValue(b.data(), 1).toUInt(), 1u); // numbered by the engine
    else
        expectSame(c, t->GetValue(b.data(), 1));
}

// One byte missing at the end must fail the read for each type, not just for blobs, and the error
// is the blob error even for a plain number.
TEST_P(IdaRecordTypes, TruncatedStreamFailsWithReadError)
{
    const TypeCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    Rec a(t), b(t);
    t->SetValue(a.data(), 1, c.value);
    const QByteArray whole = IdaStreamContent(t->RecordToStream(a.data(), true));
    // Key alone takes four bytes, so a longer stream proves that the cut falls behind it.
    ASSERT_GT(whole.size(), 4);
    EXPECT_FALSE(t->RecordFromStream(b.data(), NewMemoryIStream(whole.left(whole.size() - 1))));
    EXPECT_EQ(t->GetLastError().Number, idaTblCannotReadBlob);
}

TEST_P(IdaRecordTypes, XmlFormWritesAndReadsBack)
{
    const TypeCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    Rec a(t), b(t);
    t->SetValue(a.data(), 0, -7);
    t->SetValue(a.data(), 1, c.value);
    IXmlDocumentPtr x = t->RecordToXML(a.data(), true, true);
    // Through its text, as documents travel.
    IXmlDocumentPtr parsed = TXmlDocument::CreateFromXml(x->Text());
    t->RecordFromXML(b.data(), parsed);
    EXPECT_EQ(t->GetValue(b.data(), 0).toInt(), -7);
    expectSame(c, t->GetValue(b.data(), 1));
    // Elements are named by the field name in lower case, hence "calc" for the field Calc.
    EXPECT_FALSE(parsed->DocumentElement()->Find(QStringLiteral("calc"))); // calculated: never written
}

TEST_P(IdaRecordTypes, XmlTextIsTheUtf8DocumentByteForByte)
{
    const TypeCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    Rec a(t), b(t);
    t->SetValue(a.data(), 1, c.value);
    const QString text = t->RecordToXMLText(a.data(), true, false);
    // The returned string carries the document's UTF-8 bytes as ANSI characters, and encoding it
    // gives those bytes back. The declaration names no encoding, so a parser reads them as UTF-8.
    const QByteArray utf8 = AnsiEncode(text);
    EXPECT_TRUE(utf8.startsWith("<?xml version=\"1.0\"?><record>"));
    auto doc = std::make_shared<TXmlDocument>();
    ASSERT_TRUE(doc->LoadFromBytes(utf8));
    t->RecordFromXML(b.data(), doc);
    expectSame(c, t->GetValue(b.data(), 1));
}

// The texts of two states of one record are each state's own text, for a
// field that changes, stays or empties, with captions and without; a value
// hook that shows a field by another field's value shows it in each state.
TEST_P(IdaRecordTypes, XmlTextsOfTwoStatesAreEachStatesOwnText)
{
    const TypeCase& c = Case();
    IidaTablePtr t = OpenOne(c);
    // Against a, same differs in nothing, other only in Key (8 instead of -7), and empty only in
    // having no Value.
    Rec a(t), same(t), other(t), empty(t);
    t->SetValue(a.data(), 0, -7);
    t->SetValue(a.data(), 1, c.value);
    t->RecordCopy(a.data(), same.data(), true);
    t->RecordCopy(a.data(), other.data(), true);
    t->SetValue(other.data(), 0, 8);
    t->SetValue(empty.data(), 0, -7);
    // The text made for one state alone is the measure for the text made for two. A null pointer,
    // as for a record just added or deleted, must give an empty text and leave the other side
    // whole.
    const auto expectOwn = [&](const void* Old, const void* New, bool Captions) {
        QString oldText, newText;
        t->RecordsToXMLText(Old, New, true, Captions, oldText, newText);
        EXPECT_EQ(oldText, Old ? t->RecordToXMLText(Old, true, Captions) : QString());
        EXPECT_EQ(newText, New ? t->RecordToXMLText(New, true, Captions) : QString());
    };
    for (const bool captions : {false, true}) {
        SCOPED_TRACE(captions ? "with captions" : "without captions");
        expectOwn(a.data(), same.data(), captions);
        expectOwn(a.data(), other.data(), captions);
        expectOwn(a.data(), empty.data(), captions);
        expectOwn(empty.data(), a.data(), captions);
        expectOwn(a.data(), nullptr, captions);
        expectOwn(nullptr, a.data(), captions);
        // The second field shown by the first one's value.
        t->SetStoredProc([&t](const void* Rec, int Field, const QString&, QVariant& Value) {
            // The stored Value is equal in a and other, yet it is shown as "podle -7" and "podle
            // 8". Text reused because the stored bytes match would be wrong here.
            if (Field == 1)
                Value = QStringLiteral("podle %1").arg(t->GetTrueValue(Rec, 0).toInt());
        });
        expectOwn(a.data(), other.data(), captions);
        // Taken off so that the next round, with captions, starts again from the stored values.
        t->SetStoredProc(nullptr);
    }
}

// Every driver is combined with every case, so a new entry in typeCases is tested on all drivers
// without further work.
INSTANTIATE_TEST_SUITE_P(EveryType, IdaRecordTypes, testing::Combine(IdaDrivers(), testing::ValuesIn(typeCases())),
                         IdaCaseName<TypeCase>);

using IdaRecord = IdaFixture;

TEST_P(IdaRecord, LayoutSizesAndOffsets)
{
    const TidaFields f = MakeIdaFields({TidaField::Make("A", "", idaInt32, 0, fmData, ""),
                                        TidaField::Make("B", "", idaUniString, 40, fmData, ""),
                                        TidaField::Make("C", "", idaBoolean, 0, fmData, ""),
                                        TidaField::Make("D", "", idaDouble, 0, fmData, "")});
    // 4 + 4 + 1 + 8 = 17: the string takes only its four-byte handle, whatever its declared 40,
    // and no padding is added after the boolean.
    EXPECT_EQ(IdaRecordSize(f), 17);
    const TidaFieldsInfo info = IdaMakeFieldsInfo(f);
    EXPECT_EQ(info[1].LogOffset, 4);
    // D starts at 4 + 4 + 1 = 9, so a double may stand at an odd address and can't be assumed to
    // be aligned.
    EXPECT_EQ(info[3].LogOffset, 9);
    // Indexed by the numeric value of TidaFieldType, so a type added or moved in the enum needs
    // its entry here. Each size is asked for with a declared size of 7, and just one type follows
    // it; the string types keep to their handle.
    const int sizes[IdaFieldTypeCount] = {0, 4, 1, 1, 2, 4, 1, 2, 4, 8, 4, 8, 10, 8, 8, 8, 1, 7, 0, 4, 4, 4, 2, 4, 4, 2, 4, 4};
    for (int t = 0; t < IdaFieldTypeCount; ++t)
        EXPECT_EQ(IdaTypeSize(TidaFieldType(t), 7), sizes[t]) << FieldTypeName(TidaFieldType(t)).toStdString();
    EXPECT_EQ(IdaFieldSize(TidaField::Make("X", "", idaDouble, 0, fmCalculated, "")), 0);
}

// Writing is strict and reading lenient: a wrong index or a value of the wrong kind throws on
// SetValue, while GetValue gives null for a field that does not exist.
TEST_P(IdaRecord, SetValueRules)
{
    IidaTablePtr t = OpenPeople();
    const TidaFields f = MakeIdaFields({TidaField::Make("N", "", idaAutoInc, 0, fmData, ""),
                                        TidaField::Make("S", "", idaUniString, 3, fmData, "")});
    // Four bytes of auto-increment number, then the string's four-byte handle at offset 4.
    std::vector<char> r(8, 0);
    SetIdaFieldValue(f[0], r.data(), 12345);
    // Setting an auto-increment field is ignored without an error: 12345 is given and 0 stays.
    EXPECT_EQ(GetIdaFieldValue(f[0], r.data()).toUInt(), 0u);
    SetIdaFieldValue(f[1], r.data() + 4, QStringLiteral("abcdef"));
    // A text longer than the declared three characters is cut, not refused.
    EXPECT_EQ(GetIdaFieldValue(f[1], r.data() + 4).toString(), QStringLiteral("abc"));
    // This buffer is a plain vector, so nothing but this call releases the string's reference.
    NullIdaField(f[1], r.data() + 4);
    Rec rec(t);
    EXPECT_THROW(t->SetValue(rec.data(), QStringLiteral("Photo"), QStringLiteral("not a stream")), Exception);
    try {
        t->SetValue(rec.data(), 9, 1);
        // Reached only if SetValue did not throw.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TidaTable.SetValue: Index out of bounds (9)"));
    }
    EXPECT_TRUE(VarIsNull(t->GetValue(rec.data(), 9)));
    EXPECT_TRUE(VarIsNull(t->GetValue(rec.data(), QStringLiteral("NoSuchField"))));
    // GetTrueValue is the strict one of the two reads: an unknown name throws here and gives null
    // in GetValue.
    EXPECT_THROW(t->GetTrueValue(rec.data(), QStringLiteral("NoSuchField")), Exception);
}

TEST_P(IdaRecord, CalculatedFieldsTakeNoSpaceAndCannotBeSet)
{
    const TidaFields fields = MakeIdaFields({TidaField::Make("A", "", idaInt32, 0, fmData, ""),
                                             TidaField::Make("Sum", "", idaInt32, 0, fmCalculated, ""),
                                             TidaField::Make("B", "", idaInt16, 0, fmData, "")});
    IidaTablePtr t = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("Calc"), QString(),
                                    fields, {}, {}, {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(t);
    // 4 for A, nothing for Sum and 2 for B. Sum still has its index, so B is field 2.
    EXPECT_EQ(t->GetRecordSize(), 6);
    Rec r(t);
    EXPECT_THROW(t->SetValue(r.data(), 1, 5), Exception);
    t->SetValue(r.data(), 0, 40);
    t->SetValue(r.data(), 2, 2);
    // The hook supplies the value when the field is read: 40 + 2 = 42. It reads its sources with
    // GetTrueValue, which gives the stored values without asking the hook.
    t->SetStoredProc([&](const void* rec, int field, const QString& name, QVariant& v) {
        if (name == QStringLiteral("Sum"))
            v = t->GetTrueValue(rec, 0).toInt() + t->GetTrueValue(rec, 2).toInt();
        (void)field;
    });
    EXPECT_EQ(t->GetValue(r.data(), 1).toInt(), 42);
    // Even with the hook set, the true value of a calculated field is null, because nothing is
    // stored for it.
    EXPECT_TRUE(VarIsNull(t->GetTrueValue(r.data(), 1)));
    // The hook refers to the local variable t, so it is removed before t goes out of scope.
    t->SetStoredProc(nullptr);
}

TEST_P(IdaRecord, DisplayTexts)
{
    IidaTablePtr t = OpenPeople();
    const TidaFields f = MakeIdaFields({TidaField::Make("B", "", idaBoolean, 0, fmData, "")});
    EXPECT_EQ(IdaValueToDisplay(idaBoolean, true), QStringLiteral("ano"));
    Rec r(t);
    // The number 0 in a date field counts as no date and is shown as nothing, not as the first day
    // of the calendar.
    EXPECT_TRUE(t->GetValueAsString(r.data(), QStringLiteral("Born")).isEmpty()); // the date 0
    t->SetValue(r.data(), QStringLiteral("Born"), 44260.0);
    // Days are counted from 30 December 1899: 44197 is 1 January 2021, and 63 days later is 5
    // March.
    EXPECT_EQ(t->GetValueAsString(r.data(), QStringLiteral("Born")), QStringLiteral("5.3.2021"));
    t->SetValue(r.data(), QStringLiteral("Photo"), QVariant::fromValue(NewMemoryIStream(QByteArray(2048, 'x'))));
    EXPECT_EQ(t->GetValueAsString(r.data(), QStringLiteral("Photo")), QStringLiteral("<data 2 048 B>"));
    t->SetValue(r.data(), QStringLiteral("Id"), 1234567);
    EXPECT_EQ(t->GetValueAsString(r.data(), QStringLiteral("Id")), QStringLiteral("1 234 567"));
    // An index out of range throws here, unlike in GetValue, which gives null.
    EXPECT_THROW(t->GetValueAsString(r.data(), 17), Exception);
    // Texts that a value hook gives for dates and numbers are shown as given.
    EXPECT_EQ(IdaValueToDisplay(idaDateTime, QStringLiteral("neomezeně")), QStringLiteral("neomezeně"));
    EXPECT_EQ(IdaValueToDisplay(idaWord16, QStringLiteral("4.10")), QStringLiteral("4.10"));
    EXPECT_EQ(IdaValueToDisplay(idaByte, QStringLiteral("Paleta")), QStringLiteral("Paleta"));
    // A fraction given for a whole-number type is kept, not rounded, and is written with a decimal
    // comma.
    EXPECT_EQ(IdaValueToDisplay(idaWord32, 0.75), QStringLiteral("0,75"));
    (void)f;
}

TEST_P(IdaRecord, CompareToleranceAndMove)
{
    const TidaField d = TidaField::Make("D", "", idaDouble, 0, fmData, "");
    const TidaField dt = TidaField::Make("T", "", idaDateTime, 0, fmData, "");
    double a = 1.0000001, b = 1.0000002;
    // A difference of 0.0000001 is within the tolerance for doubles and counts as equal.
    EXPECT_EQ(CompareIdaFieldValues(d, &a, &b, true), 0);
    // Times are compared in fractions of a day: 0.4 s apart is equal, 2 s apart is not, and the
    // earlier one gives -1.
    double x = 44000.5, y = 44000.5 + 0.4 / 86400;
    EXPECT_EQ(CompareIdaFieldValues(dt, &x, &y, true), 0);
    y = 44000.5 + 2.0 / 86400;
    EXPECT_EQ(CompareIdaFieldValues(dt, &x, &y, true), -1);
    const TidaField s = TidaField::Make("S", "", idaUniString, 20, fmData, "");
    // Handles made directly have no record to own them, so the test releases both itself.
    uint32_t h1 = IdaRefs::NewString(QStringLiteral("chata")), h2 = IdaRefs::NewString(QStringLiteral("HRAD"));
    EXPECT_EQ(CompareIdaFieldValues(s, &h1, &h2, false), 1); // "ch" sorts after "h"
    IdaRefs::Release(h1);
    IdaRefs::Release(h2);

    IidaTablePtr t = OpenPeople();
    Rec src(t), dst(t);
    t->SetValue(src.data(), QStringLiteral("Name"), QStringLiteral("Čeněk"));
    // The move hands the handle over to dst and leaves src empty, so the string has one owner and
    // is not released twice.
    t->RecordMove(src.data(), dst.data());
    EXPECT_TRUE(t->RecordIsNull(src.data()));
    EXPECT_EQ(t->GetValue(dst.data(), QStringLiteral("Name")).toString(), QStringLiteral("Čeněk"));
}

// Records are copied byte for byte, so a handle outlives its reference:
// reading or releasing it later must touch nothing that came after it.
TEST(IdaRefs, AStaleHandleIsIgnoredAfterItsSlotIsReused)
{
    const uint32_t a = IdaRefs::NewString(QStringLiteral("první"));
    IdaRefs::Release(a);
    // May get the slot that a has just given up, so a and b must differ in more than the slot they
    // name.
    const uint32_t b = IdaRefs::NewString(QStringLiteral("druhý"));
    const uint32_t s = IdaRefs::NewStream(NewMemoryIStream("obsah"));
    EXPECT_NE(a, b);
    // A stale handle reads as an empty string or a null stream, never as the content that now
    // lives in its slot.
    EXPECT_EQ(IdaRefs::String(a), QString());
    EXPECT_EQ(IdaRefs::Stream(a), nullptr);
    // Counted with b and s alive, so a second release of a that hit b's slot would lower it by
    // one.
    const int live = IdaRefs::LiveCount();
    IdaRefs::Release(a);  // a second release of the stale handle
    EXPECT_EQ(IdaRefs::LiveCount(), live);
    EXPECT_EQ(IdaRefs::String(b), QStringLiteral("druhý"));
    EXPECT_EQ(IdaStreamContent(IdaRefs::Stream(s)), QByteArray("obsah"));
    IdaRefs::Release(b);
    IdaRefs::Release(s);
}

// Releasing right after each creation lets the same slot serve every round. A reuse count of eight
// bits, for example, would repeat a handle after 256 rounds and fail here.
TEST(IdaRefs, NoHandleComesBackWhileOneSlotIsReusedOverAndOver)
{
    std::set<uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const uint32_t h = IdaRefs::NewString(QStringLiteral("x"));
        EXPECT_TRUE(seen.insert(h).second) << "handle " << h << " came back at round " << i;
        IdaRefs::Release(h);
    }
    // Checked after the loop, when every handle is stale, so that none of them still reaches a
    // string.
    for (uint32_t h : seen)
        EXPECT_EQ(IdaRefs::String(h), QString());
}

TEST_P(IdaRecord, NullReleasesEveryReference)
{
    // Other code may hold references already, so the test measures against this count and not
    // against zero.
    const int before = IdaRefs::LiveCount();
    {
        IidaTablePtr t = OpenPeople();
        Rec r(t), c(t);
        t->SetValue(r.data(), QStringLiteral("Name"), QStringLiteral("Eva"));
        t->SetValue(r.data(), QStringLiteral("Photo"), QVariant::fromValue(NewMemoryIStream("x")));
        t->RecordCopy(r.data(), c.data(), true);
        // Two references for Name and Photo in r, and two more for the copy in c: each record owns
        // its own, even where both lead to the same stream.
        EXPECT_EQ(IdaRefs::LiveCount(), before + 4);
        // The stream is shared, not copied.
        EXPECT_EQ(t->GetValue(r.data(), 3).value<IStreamPtr>(), t->GetValue(c.data(), 3).value<IStreamPtr>());
        // Releases the copy's two references and leaves those of r alone.
        t->RecordNullDynFields(c.data());
        EXPECT_EQ(IdaRefs::LiveCount(), before + 2);
        t->RecordNull(r.data());
        EXPECT_TRUE(t->RecordIsNull(r.data()));
        t->RecordCopy(r.data(), c.data(), false);
        ASSERT_TRUE(AddPerson(t, 1, QStringLiteral("Eva")));
        t->Clear();
    }
    // The block has ended, so the table and both records are gone. The store is emptied as well
    // before the final count, so rows left in it can't hold a reference.
    memdrv::ResetStore();
    EXPECT_EQ(IdaRefs::LiveCount(), before);
}

TEST_P(IdaRecord, IndexFieldsFromValues)
{
    IidaTablePtr t = OpenPeople();
    Rec r(t);
    // ById consists of Id alone, so the second value has no field to go to and is ignored without
    // an error.
    t->RecordSetIndexFields(r.data(), {7, QStringLiteral("ignored")}, QStringLiteral("ById"));
    EXPECT_EQ(t->GetValue(r.data(), 0).toInt(), 7);
    EXPECT_TRUE(t->GetValue(r.data(), 1).toString().isEmpty());
    Rec r2(t);
    t->RecordSetIndexFields(r2.data(), {8}, QString());
    // Without an index name the value 8 went to Id as well: 7 against 8 gives -1, whereas an Id
    // left at 0 would give 1.
    EXPECT_EQ(t->RecordCompareIndexFields(r.data(), r2.data(), QStringLiteral("ById")), -1);
}

TEST_P(IdaRecord, XmlWithoutBlobsAndWithCaptions)
{
    IidaTablePtr t = OpenPeople();
    Rec r(t);
    t->SetValue(r.data(), 0, 1234567);
    t->SetValue(r.data(), 1, QStringLiteral("Jan <Novák> & syn"));
    t->SetValue(r.data(), 3, QVariant::fromValue(NewMemoryIStream("JPEG")));
    IXmlNodePtr root = t->RecordToXML(r.data(), false, true)->DocumentElement();
    EXPECT_EQ(root->Name(), QStringLiteral("record"));
    EXPECT_EQ(root->GetAttributes(QStringLiteral("version")).toString(), QStringLiteral("0.0"));
    // Without blobs the element is left out altogether, not written empty.
    EXPECT_FALSE(root->Find(QStringLiteral("photo")));
    IXmlNodePtr id = root->Find(QStringLiteral("id"));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->Caption(), QStringLiteral("Číslo"));
    // The description carries the display text, with its digits grouped. The name just below has
    // no description.
    EXPECT_EQ(id->Description(), QStringLiteral("1 234 567"));
    EXPECT_TRUE(root->Find(QStringLiteral("name"))->Description().isEmpty());
    IXmlNodePtr photo = t->RecordToXML(r.data(), true, false)->DocumentElement()->Find(QStringLiteral("photo"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->GetAttributes(QStringLiteral("code")).toString(), QStringLiteral("3to4"));
    // Base64, three bytes to four characters: "JPE" gives "SlBF" and the remaining "G" gives
    // "Rw==".
    EXPECT_EQ(photo->Value().toString(), QStringLiteral("SlBFRw=="));
    const QString text = t->RecordToXMLText(r.data(), false, true);
    EXPECT_TRUE(text.contains(QStringLiteral("<name caption=\"")));
    // Markup characters are escaped. The expected text stops before the accented letter, which
    // stands in this string as its UTF-8 bytes and not as one character.
    EXPECT_TRUE(text.contains(QStringLiteral("Jan &lt;Nov")));
    EXPECT_FALSE(text.contains(QStringLiteral("<photo")));
}

TEST_P(IdaRecord, XmlReadRules)
{
    const TidaFields fields = MakeIdaFields({TidaField::Make("Popis", "Nazev", idaUniString, 50, fmData, ""),
                                             TidaField::Make("Cena", "", idaDouble, 0, fmData, ""),
                                             TidaField::Make("Data", "", idaBlob, 0, fmData, "")});
    std::vector<char> rec(size_t(IdaRecordSize(fields)), 0);
    auto doc = std::make_shared<TXmlDocument>();
    // Three reading rules at once: an element may carry the field's old name (nazev for Popis), a
    // number may have a decimal comma, and an empty blob element gives no stream.
    ASSERT_TRUE(doc->LoadFromBytes(
        QStringLiteral("<record><nazev>Starý název</nazev><cena>0,1</cena><data code=\"3to4\"></data></record>")
            .toUtf8()));
    IdaRecordFromXML(fields, rec.data(), doc);
    EXPECT_EQ(GetIdaFieldValue(fields[0], rec.data()).toString(), QStringLiteral("Starý název"));
    // The string handle takes bytes 0 to 3 and the double bytes 4 to 11, so the blob's handle
    // starts at 12.
    EXPECT_DOUBLE_EQ(GetIdaFieldValue(fields[1], rec.data() + 4).toDouble(), 0.1);
    EXPECT_TRUE(VarIsNull(GetIdaFieldValue(fields[2], rec.data() + 12)));
    // A root not named exactly "record" changes nothing.
    QTemporaryDir dir;
    // The log goes to a temporary file because a wrong root element is reported only there: the
    // call itself returns nothing and throws nothing.
    SetLogFileName(dir.filePath(QStringLiteral("x.log")));
    IdaRecordFromXML(fields, rec.data(),
                     TXmlDocument::CreateFromXml(QStringLiteral("<Record><popis>nový</popis></Record>")));
    EXPECT_EQ(GetIdaFieldValue(fields[0], rec.data()).toString(), QStringLiteral("Starý název"));
    QFile log(dir.filePath(QStringLiteral("x.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("TidaDataSource.RecordFromXML: unexcepted document element name"));
    // Ends the logging into the temporary folder before that folder is removed with dir.
    SetLogFileName(QString());
    // The record is a plain vector here, so the string's reference has to be released by hand.
    NullIdaField(fields[0], rec.data());
}

TEST(IdaTableInfoText, PairsInOrderWithoutEmptyValues)
{
    TidaTableInfo info;
    info.FileType = ftCodeBook;
    info.Version = TVersion::Make(2, 1);
    info.Owner = 7;
    info.AppName = QStringLiteral("Karbo linex");
    // Comment, creation time and record size are unset and leave no pair behind. The pair whose
    // value contains a space is quoted as a whole, name included.
    EXPECT_EQ(TableInfoToStr(info),
              QStringLiteral("file-type=13,version=2.1,owner-public-id=7,\"app-name=Karbo linex\""));
    // Quotes and a comma are the text form's own separators, so this value comes back whole only
    // if it is escaped properly.
    info.Comment = QStringLiteral("a \"b\", c");
    info.Created = 44260.5;
    const TidaTableInfo back = StrToTableInfo(TableInfoToStr(info));
    EXPECT_EQ(back.FileType, ftCodeBook);
    EXPECT_EQ(back.Version, TVersion::Make(2, 1));
    EXPECT_EQ(back.Owner, 7u);
    EXPECT_EQ(back.AppName, info.AppName);
    EXPECT_EQ(back.Comment, info.Comment);
    EXPECT_DOUBLE_EQ(back.Created, 44260.5);
    // A value missing from the text reads as its default, and an empty text gives a default info.
    EXPECT_EQ(back.RecordSize, 0);
    EXPECT_EQ(StrToTableInfo(QString()), TidaTableInfo());
}

TEST(IdaDefinitionForms, FieldsIndicesAndInfoReadBack)
{
    const TidaFields fields = MakeIdaFields({TidaField::Make("Název", "old", idaAnsiString, 64, fmData, "Název položky"),
                                             TidaField::Make("N", "", idaInt32, 0, fmData, "")});
    const TidaIndices indices = MakeIdaIndices({TidaIndex::Make("Pk", "N", "Podle N", true, true, false, true)});
    TidaTableInfo info;
    info.FileType = ftGrf;
    info.Version = TVersion::Make(4, 2);
    info.AppName = QStringLiteral("app");
    info.Comment = QStringLiteral("řádek");
    info.RecordSize = 8;
    IStreamPtr s = NewMemoryIStream();
    // The three parts follow one another in one stream with nothing to find them by, so they must
    // be read in the order they were written, and each reader must stop exactly where its part
    // ends.
    WriteIdaFields(*s, fields);
    WriteIdaIndices(*s, indices);
    WriteIdaTableInfo(*s, info);
    // Writing left the position at the end, where a read would find nothing.
    s->Seek(0, IStream::STREAM_SEEK_SET);
    const TidaFields f = ReadIdaFields(s);
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].Name, QStringLiteral("Název"));
    EXPECT_TRUE(f[0].OldName.isEmpty()); // not part of the stored form
    EXPECT_EQ(f[0].Caption, QStringLiteral("Název položky"));
    EXPECT_EQ(f[0].DataSize, 64);
    EXPECT_EQ(ReadIdaIndices(s), indices);
    EXPECT_EQ(ReadIdaTableInfo(s), info);
}

TEST(IdaExtended, EightyBitFormRoundTrips)
{
    // The double 1e-310 is subnormal, but the wider exponent of the 80-bit form holds it as a
    // normal number, so both conversions have to shift it. The others are zero, ordinary values
    // and the largest double.
    for (double v : {0.0, 1.0, -2.5, 1e-310, 6.02214076e23, std::numeric_limits<double>::max()}) {
        uint8_t b[10];
        DoubleToExtended(v, b);
        // Exact equality is right: the 64-bit significand holds all 53 bits of a double.
        EXPECT_EQ(ExtendedToDouble(b), v);
    }
    uint8_t one[10];
    DoubleToExtended(1.0, one);
    // Least significant byte first: eight bytes of significand with its leading 1 written out
    // (0x80 on top), then the sign and the exponent 0x3FFF, which stands for 2 to the power 0.
    const uint8_t expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(one[i], expected[i]);
}

INSTANTIATE_TEST_SUITE_P(Drivers, IdaRecord, IdaDrivers(), IdaDriverName);

} // namespace

} // namespace idarecordtest

namespace {

using IdaRecordStream = IdaFixture;

// A stored record's text count is data: a count beyond what the stream holds
// fails the read before a text of that length is made.
TEST_P(IdaRecordStream, ATextCountBeyondTheStreamIsRefusedBeforeAnythingIsAllocated)
{
    const TidaFields fields = MakeIdaFields({TidaField::Make("Key", "", idaInt32, 0, fmData, ""),
                                             TidaField::Make("Value", "", idaUniString, 20, fmData, "")});
    IidaTablePtr t = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("T"), QString(),
                                    fields, {}, {}, {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(t);
    Rec a(t), b(t);
    t->SetValue(a.data(), 1, QStringLiteral("ab"));
    QByteArray bytes = IdaStreamContent(t->RecordToStream(a.data(), true));
    // The count 2 in four bytes, then "ab" in UTF-16. The literal is split because in "\x00b" the
    // b would be read as a hex digit, and the length 8 is given because of the zero bytes.
    const QByteArray text("\x02\x00\x00\x00"
                          "a\x00"
                          "b\x00",
                          8);
    const qsizetype at = bytes.indexOf(text);
    // If the stored form changes, the test stops here instead of patching a wrong place.
    ASSERT_GE(at, 0);
    // The untouched bytes are read first, so the failure below can come only from the changed
    // count.
    ASSERT_TRUE(t->RecordFromStream(b.data(), NewMemoryIStream(bytes)));
    // 2^30 characters announced where two stand.
    bytes.replace(at, 4, QByteArray("\x00\x00\x00\x40", 4));
    // 2^30 characters of two bytes would be 2 GiB, while four bytes of text follow. The count has
    // to be checked against the rest of the stream before the string is made.
    EXPECT_FALSE(t->RecordFromStream(b.data(), NewMemoryIStream(bytes)));
    EXPECT_EQ(t->GetLastError().Number, idaTblCannotReadBlob);
}

INSTANTIATE_TEST_SUITE_P(Drivers, IdaRecordStream, IdaDrivers(), IdaDriverName);

} // namespace
