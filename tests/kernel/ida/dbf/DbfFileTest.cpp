/*
 * These tests run the dBase driver on real files in a temporary folder and check them from both
 * sides: values read back through the table interface, and raw bytes of the ".dbf", ".dbt" and
 * ".cpg" files. The tables of cases at namespace scope supply the fields, values and expected
 * bytes, and the parameterised fixtures run one body over them. A table is usually opened in an
 * inner block, written and released, so that the next open or byte check meets a closed file. The
 * code page is the recurring theme: a ".cpg" decides first, then the language byte, unless a
 * coding is forced on the open table.
 */
#include "DbfFixture.h"
#include "kernel/base/AnsiText.h"

#include <QFileInfo>
#include <QProcess>

#include <limits>

namespace dbffiletest {

namespace {

// Eight of its 16 characters are accented, so it takes 16 bytes in a single-byte code page and 24
// in UTF-8; both fit the 40 bytes of the default text field.
const QString Czech = QStringLiteral("Příčná žluťoučký");
// "Příčná" in the bytes of three code pages, from their published tables.
const QByteArray CzechWin1250("P\xF8\xED\xE8n\xE1");
// A hex escape runs on as long as hex digits follow. The "n" after \x9F is none, so it stays a
// letter of its own; a letter from a to f there would be swallowed.
const QByteArray CzechCp852("P\xFD\xA1\x9Fn\xA0");
const QByteArray CzechUtf8("P\xC5\x99\xC3\xAD\xC4\x8Dn\xC3\xA1");

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within a suite, so the name column of each case table has to keep to that.
template <class C>
std::string caseName(const testing::TestParamInfo<C>& i)
{
    return i.param.name;
}

// The size counts bytes in the file, not letters. DbfCpg overwrites exactly 40 bytes of the record
// and so depends on this default.
TidaFields textFields(uint16_t size = 40)
{
    return MakeIdaFields({TidaField::Make("Name", "", idaUniString, size, fmData, "")});
}

// ---- every supported type -------------------------------------------------------

struct TypeRow
{
    const char* field;
    TidaFieldType type;
    uint16_t size;
    // An invalid QVariant stands for Null, as in the row "NUL".
    QVariant value;
    // The published header's descriptor of the field.
    char letter;
    // Bytes taken in the record; the header test adds these up to predict each field's offset.
    int length;
    int decimals;
    // The type that opening the file without definitions gives.
    TidaFieldType reopened;
    // Read as its own type the value is Null: only the four text types read texts.
    bool nullAsItsType = false;
};

// 39 characters repeated 30 times give 1170, far more than a character field holds. The text
// contains "Příčná", which the search in the ".dbt" relies on, and ends in a blank that has to
// survive the round trip.
const QString LongMemo = QString(QStringLiteral("Dlouhá poznámka: Příčná žluťoučký kůň. ")).repeated(30);

// The position of a row is also the index of its field, so the tests address fields by row number.
// Integer rows sit on the limits of their type, where the width matters: the smallest 64-bit
// number needs all 20 characters with its sign, the smallest 32-bit one all 11. The reopened type
// follows from the descriptor alone, which is why a Word32 of width 20 returns as idaInt64.
QList<TypeRow> typeRows()
{
    return {
        {"B", idaBoolean, 0, true, 'L', 1, 0, idaBoolean},
        {"BY", idaByte, 0, 200, 'N', 5, 0, idaWord16},
        {"W16", idaWord16, 0, 65535, 'N', 5, 0, idaWord16},
        {"W32", idaWord32, 0, qlonglong(4294967295LL), 'N', 20, 0, idaInt64},
        {"I8", idaInt8, 0, -128, 'N', 6, 0, idaInt16},
        {"I16", idaInt16, 0, -32768, 'N', 6, 0, idaInt16},
        {"I32", idaInt32, 0, std::numeric_limits<int>::min(), 'N', 11, 0, idaInt32},
        {"I64", idaInt64, 0, std::numeric_limits<qlonglong>::min(), 'N', 20, 0, idaInt64},
        {"SG", idaSingle, 0, 1.5, 'N', 24, 15, idaDouble},
        {"DB", idaDouble, 0, 123456.789012345, 'N', 24, 15, idaDouble},
        {"EX", idaExtended, 0, -9.87654321012345e+250, 'N', 24, 15, idaDouble},
        {"DT", idaDate, 0, 45000.0, 'D', 8, 0, idaDate},
        {"TM", idaTime, 0, 0.75, '@', 8, 0, idaDateTime},
        {"DTM", idaDateTime, 0, 45000.25, '@', 8, 0, idaDateTime},
        {"OLD", idaDateTime, 0, -36522.5, '@', 8, 0, idaDateTime},
        {"US", idaUniString, 40, Czech, 'C', 40, 0, idaAnsiString},
        {"AS", idaAnsiString, 20, QStringLiteral("Kůň úpěl ódy"), 'C', 20, 0, idaAnsiString},
        {"AT", idaAnsiText, 0, LongMemo, 'M', 10, 0, idaAnsiText},
        {"U2", idaUnused2, 10, QStringLiteral("Ďábel"), 'C', 10, 0, idaAnsiString, true},
        {"U3", idaUnused3, 0, QStringLiteral("Ódy a ťuk"), 'M', 10, 0, idaAnsiText, true},
        {"NUL", idaInt32, 0, QVariant(), 'N', 11, 0, idaInt32},
    };
}

// The calculated field comes last, so it shifts no index, and the tables are expected to report as
// many fields as there are rows.
TidaFields typeFields()
{
    TidaFields f;
    for (const TypeRow& r : typeRows())
        f.append(TidaField::Make(QString::fromLatin1(r.field), QString(), r.type, r.size, fmData, QString()));
    // A calculated field takes no place in the file.
    f.append(TidaField::Make(QStringLiteral("CALC"), QString(), idaInt32, 0, fmCalculated, QString()));
    return f;
}

// Created keeps the ".cpg" that TableCreate writes, LanguageByteOnly deletes it so that byte 31
// selects CP852, and Utf8 forces the coding on the open table.
enum class TCoding { Created, LanguageByteOnly, Utf8 };

struct CodingCase
{
    const char* name;
    TCoding coding;
    QByteArray czechBytes;
};
// GoogleTest finds this overload by the argument's namespace and prints the case's name instead of
// a dump of its bytes.
void PrintTo(const CodingCase& c, std::ostream* os) { *os << c.name; }

class DbfTypes : public DbfFixture, public testing::WithParamInterface<CodingCase>
{
protected:
    // UTF-8 is a setting of the open table, so it is made again at each open; a reopen that
    // bypassed this helper would decode by the ".cpg". A null table is passed on for the caller's
    // assertion to report.
    IidaTablePtr OpenTypes(const TidaFields& fields)
    {
        IidaTablePtr t = Open(QStringLiteral("types"), fields);
        if (t && GetParam().coding == TCoding::Utf8)
            dynamic_cast<IidaDBFTable&>(*t).SetUTF8Coding(true);
        return t;
    }
};

TEST_P(DbfTypes, EveryTypeIsWrittenClosedReopenedAndReadBack)
{
    ASSERT_TRUE(Db()->TableCreate(QStringLiteral("types"), QString(), typeFields(), {}, TidaTableInfo(), false, QString()));
    // This has to happen before the first open, so that writing and reading both go by the
    // language byte.
    if (GetParam().coding == TCoding::LanguageByteOnly) {
        ASSERT_TRUE(QFile::remove(File(QStringLiteral("types.cpg"))));
    }
    const QList<TypeRow> rows = typeRows();
    {
        // The block drops the only reference to the table, so the second open reads what reached
        // the disk.
        IidaTablePtr t = OpenTypes(typeFields());
        ASSERT_TRUE(t);
        for (int i = 0; i < rows.size(); ++i)
            t->SetValue(nullptr, i, rows[i].value);
        ASSERT_TRUE(t->RecordAdd(nullptr)) << t->GetLastErrorText().toStdString();
        // No text may be cut even in UTF-8, where accented letters take two bytes: "Kůň úpěl ódy"
        // grows from 12 to 17 bytes in a field of 20, "Ďábel" from 5 to 7 in a field of 10.
        EXPECT_EQ(dynamic_cast<IidaDBFTable&>(*t).GetCutCount(), 0);
    }
    IidaTablePtr t = OpenTypes(typeFields());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->GetFieldCount(), rows.size());
    ASSERT_TRUE(t->First());
    ASSERT_TRUE(t->RecordRead(nullptr, true));
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(t->GetFieldsInfo()[i].Def.DataType, rows[i].type) << rows[i].field;
        const QVariant got = t->GetValue(nullptr, i);
        // Doubles pass through decimal text in the file, so they are compared with a tolerance of
        // a few units in the last place; the other values have to match exactly.
        if (rows[i].nullAsItsType)
            EXPECT_FALSE(got.isValid()) << rows[i].field;
        else if (rows[i].value.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), rows[i].value.toDouble()) << rows[i].field;
        else
            EXPECT_EQ(got, rows[i].value) << rows[i].field;
    }
    // Opened with the types the file gives, every text reads back.
    t = OpenTypes({});
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->RecordRead(nullptr, false));
    for (int i = 0; i < rows.size(); ++i) {
        // Only texts are compared here, since without definitions other fields may come back as a
        // different type.
        if (rows[i].value.typeId() == QMetaType::QString) {
            EXPECT_EQ(t->GetValue(nullptr, i), rows[i].value) << rows[i].field;
        }
    }
    const QByteArray dbf = Bytes(File(QStringLiteral("types.dbf")));
    EXPECT_TRUE(dbf.contains(GetParam().czechBytes));
    EXPECT_TRUE(Bytes(File(QStringLiteral("types.dbt"))).contains(GetParam().czechBytes));
}

// The three byte strings cannot be mistaken for each other: "ř" is F8 in windows-1250, FD in CP852
// and C5 99 in UTF-8.
INSTANTIATE_TEST_SUITE_P(Codings, DbfTypes,
                         testing::Values(CodingCase{"CreatedTable", TCoding::Created, CzechWin1250},
                                         CodingCase{"Byte31WithoutCpg", TCoding::LanguageByteOnly, CzechCp852},
                                         CodingCase{"Utf8Coding", TCoding::Utf8, CzechUtf8}),
                         caseName<CodingCase>);

class DbfHeader : public DbfFixture
{
};

TEST_F(DbfHeader, TheFileHeaderHoldsThePublishedDescriptors)
{
    ASSERT_TRUE(Db()->TableCreate(QStringLiteral("types"), QString(), typeFields(), {}, TidaTableInfo(), false, QString()));
    const QByteArray dbf = Bytes(File(QStringLiteral("types.dbf")));
    // The checks below index into the header directly, so a missing or truncated file has to stop
    // the test here.
    ASSERT_GT(dbf.size(), 32);
    // dBase III with a memo file.
    EXPECT_EQ(static_cast<unsigned char>(dbf.at(0)), 0x83);
    EXPECT_EQ(LanguageByte(dbf), 31);
    const QList<TypeRow> rows = typeRows();
    const QList<THeaderField> fields = HeaderFields(dbf);
    ASSERT_EQ(fields.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(fields[i].Name, QByteArray(rows[i].field));
        EXPECT_EQ(fields[i].Type, rows[i].letter) << rows[i].field;
        EXPECT_EQ(fields[i].Length, rows[i].length) << rows[i].field;
        EXPECT_EQ(fields[i].Decimals, rows[i].decimals) << rows[i].field;
    }
    // Opened without definitions the fields come back as the file says.
    IidaTablePtr t = Open(QStringLiteral("types"), {});
    ASSERT_TRUE(t);
    ASSERT_EQ(t->GetFieldCount(), rows.size());
    // Byte 0 of a dBase record is the deletion mark, so the first field starts at 1.
    int offset = 1;
    for (int i = 0; i < rows.size(); ++i) {
        const TidaFieldInfo& f = t->GetFieldsInfo()[i];
        EXPECT_EQ(f.Def.DataType, rows[i].reopened) << rows[i].field;
        EXPECT_EQ(f.PhyIndex, i);
        EXPECT_EQ(f.PhyOffset, offset) << rows[i].field;
        EXPECT_EQ(f.PhySize, rows[i].length) << rows[i].field;
        // "B" at 1 has length 1, so "BY" starts at 2; that one has length 5, so "W16" starts at 7.
        // After the last row the offset is the size of the whole record, 280 bytes.
        offset += rows[i].length;
    }
    EXPECT_EQ(t->GetBookmarkSize(), offset);
    EXPECT_EQ(t->GetTableInfo().RecordSize, offset);
}

TEST_F(DbfHeader, ATextLongerThanItsFieldIsCutAndCounted)
{
    IidaTablePtr t = Open(QStringLiteral("short"), textFields(5));
    ASSERT_TRUE(t);
    auto& dbf = dynamic_cast<IidaDBFTable&>(*t);
    // One table is used for both rounds, so the cut counter runs on over the change of coding. In
    // UTF-8 "P" takes one byte and "ř" and "í" two each, which fills the field exactly.
    for (bool utf8 : {false, true}) {
        dbf.SetUTF8Coding(utf8);
        t->SetValue(nullptr, 0, QStringLiteral("Příčná"));
        ASSERT_TRUE(t->RecordAdd(nullptr));
        ASSERT_TRUE(t->RecordRead(nullptr, false));
        // Five bytes: five letters of windows-1250, or "Pří" in UTF-8 without half a "č".
        EXPECT_EQ(t->GetValue(nullptr, 0), QVariant(utf8 ? QStringLiteral("Pří") : QStringLiteral("Příčn")));
    }
    EXPECT_EQ(dbf.GetCutCount(), 2);
    // Five letters fit five bytes of windows-1250.
    dbf.SetUTF8Coding(false);
    t->SetValue(nullptr, 0, QStringLiteral("Krátk"));
    ASSERT_TRUE(t->RecordAdd(nullptr));
    EXPECT_EQ(dbf.GetCutCount(), 2);
}

// A writer of many records holds the header: the records go to the file and
// the count in the header follows once, at the end of the hold or at the
// close; the file then is the one that records written through give.
TEST_F(DbfHeader, RecordsWrittenWhileTheHeaderIsHeldGiveTheFileOfRecordsWrittenThrough)
{
    // The record count is a little-endian 32-bit number at bytes 4 to 7. A file too short for it
    // gives -1, which matches neither expected count, 0 or 3.
    const auto count = [](const QByteArray& Dbf) {
        return Dbf.size() < 8 ? -1 : int(quint8(Dbf[4]) | quint8(Dbf[5]) << 8 | quint8(Dbf[6]) << 16 | quint8(Dbf[7]) << 24);
    };
    // The last name is a null string; it is read back as an empty one, and QString treats the two
    // as equal.
    const QStringList names{QStringLiteral("Příčná"), QStringLiteral("žluťoučký"), QString()};
    for (const QString& table : QStringList{QStringLiteral("through"), QStringLiteral("held"), QStringLiteral("released")}) {
        IidaTablePtr t = Open(table, textFields());
        ASSERT_TRUE(t);
        auto& dbf = dynamic_cast<IidaDBFTable&>(*t);
        const bool held = table != QStringLiteral("through");
        dbf.SetHeaderHeld(held);
        for (const QString& name : names) {
            t->SetValue(nullptr, 0, name);
            ASSERT_TRUE(t->RecordAdd(nullptr));
        }
        // The open table counts its own records, so it says 3 even while the header on disk still
        // says 0.
        EXPECT_EQ(t->GetRecordCount(), 3) << table.toStdString();
        const QByteArray meanwhile = Bytes(File(table + QStringLiteral(".dbf")));
        EXPECT_EQ(count(meanwhile), held ? 0 : 3) << table.toStdString();
        if (table == QStringLiteral("released")) {
            // Ending the hold has to write the count at once, with the table still open; "held"
            // leaves that to Close().
            dbf.SetHeaderHeld(false);
            EXPECT_EQ(count(Bytes(File(table + QStringLiteral(".dbf")))), 3);
        }
        t->Close();
    }
    const QByteArray through = Bytes(File(QStringLiteral("through.dbf")));
    EXPECT_EQ(count(through), 3);
    EXPECT_EQ(Bytes(File(QStringLiteral("held.dbf"))), through);
    EXPECT_EQ(Bytes(File(QStringLiteral("released.dbf"))), through);
    IidaTablePtr back = Open(QStringLiteral("held"), textFields());
    ASSERT_TRUE(back);
    QStringList read;
    for (bool more = back->First(); more; more = back->Next()) {
        ASSERT_TRUE(back->RecordRead(nullptr, false));
        read << back->GetValue(nullptr, 0).toString();
    }
    EXPECT_EQ(read, names);
}

// ---- code pages ----------------------------------------------------------------

enum class TMake { Create, CreateAscii, CreateAsciiOtherCase, CreateNotAPair, OpenMissing, OpenMissingAscii, OpenMissingLatin2 };

struct LanguageCase
{
    const char* name;
    TMake make;
    // The expected value of header byte 29.
    int language;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class DbfLanguage : public DbfFixture, public testing::WithParamInterface<LanguageCase>
{
};

TEST_P(DbfLanguage, ACreatedTableSaysWindows1250BesideItsLanguageByte)
{
    const LanguageCase& c = GetParam();
    TidaTableInfo info;
    QString params;
    // TableCreate takes the language from its parameter string, while an open that creates the
    // table takes it from the comment of the table info. The key and value are matched without
    // regard to case, and a string with two equals signs is no pair and leaves the default 31.
    switch (c.make) {
    case TMake::CreateAscii: params = QStringLiteral("LanguageId=Ascii"); break;
    case TMake::CreateAsciiOtherCase: params = QStringLiteral("languageid=ASCII"); break;
    case TMake::CreateNotAPair: params = QStringLiteral("LanguageId=Ascii=1"); break;
    case TMake::OpenMissingAscii: info.Comment = QStringLiteral("LanguageId=Ascii"); break;
    case TMake::OpenMissingLatin2: info.Comment = QStringLiteral("LanguageId=Latin2"); break;
    default: break;
    }
    // These cases skip TableCreate, so the ooCanCreate of the open below has to make the file.
    const bool byOpen = c.make == TMake::OpenMissing || c.make == TMake::OpenMissingAscii || c.make == TMake::OpenMissingLatin2;
    if (!byOpen) {
        ASSERT_TRUE(Db()->TableCreate(QStringLiteral("lang"), QString(), textFields(), {}, info, false, params));
    }
    {
        IidaTablePtr t = Open(QStringLiteral("lang"), textFields(), {ooCanCreate}, info);
        ASSERT_TRUE(t);
        t->SetValue(nullptr, 0, Czech);
        ASSERT_TRUE(t->RecordAdd(nullptr));
    }
    const QByteArray dbf = Bytes(File(QStringLiteral("lang.dbf")));
    EXPECT_EQ(LanguageByte(dbf), c.language);
    // The ".cpg" says CP1250 even where the language byte is 87, so the stored text is
    // windows-1250 in each case.
    EXPECT_EQ(Bytes(File(QStringLiteral("lang.cpg"))), QByteArray("CP1250"));
    EXPECT_TRUE(dbf.contains(CzechWin1250));
    EXPECT_TRUE(dbf.contains(AnsiEncode(Czech)));
    IidaTablePtr t = Open(QStringLiteral("lang"), textFields());
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->RecordRead(nullptr, false));
    EXPECT_EQ(t->GetValue(nullptr, 0), QVariant(Czech));
    // The table is released before its files are deleted; the delete has to take the ".cpg" along.
    t.reset();
    ASSERT_TRUE(Db()->TableDelete(QStringLiteral("lang")));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("lang.cpg"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, DbfLanguage,
                         testing::Values(LanguageCase{"Created", TMake::Create, 31},
                                         LanguageCase{"CreatedAscii", TMake::CreateAscii, 87},
                                         LanguageCase{"CreatedAsciiOtherCase", TMake::CreateAsciiOtherCase, 87},
                                         LanguageCase{"CreatedParamsNotAPair", TMake::CreateNotAPair, 31},
                                         LanguageCase{"OpenedMissing", TMake::OpenMissing, 31},
                                         LanguageCase{"OpenedMissingAscii", TMake::OpenMissingAscii, 87},
                                         LanguageCase{"OpenedMissingLatin2", TMake::OpenMissingLatin2, 31}),
                         caseName<LanguageCase>);

// "Příčná žluťoučký" in the bytes of four code pages, from their published tables.
const QByteArray FullCp852("P\xFD\xA1\x9Fn\xA0 \xA7lu\x9Cou\x9Fk\xEC");
const QByteArray FullWin1250("P\xF8\xED\xE8n\xE1 \x9Elu\x9Dou\xE8k\xFD");
// This differs from windows-1250 in two letters only, "ž" (BE against 9E) and "ť" (BB against 9D),
// so those two tell the code pages apart.
const QByteArray FullIso88592("P\xF8\xED\xE8n\xE1 \xBElu\xBBou\xE8k\xFD");
// Czech is defined earlier in this same source file, which guarantees that it is initialised
// first.
const QByteArray FullUtf8 = Czech.toUtf8();

struct CpgCase
{
    const char* name;
    const char* cpgFile; // nullptr: no ".cpg"
    QByteArray cpg;
    // At most 40 bytes: the padding does not shorten a longer value, and the record would then
    // grow and no longer fit the header.
    QByteArray stored; // the field's bytes in the file
    QString expected;
};
void PrintTo(const CpgCase& c, std::ostream* os) { *os << c.name; }

class DbfCpg : public DbfFixture, public testing::WithParamInterface<CpgCase>
{
};

TEST_P(DbfCpg, TheCpgDecidesBeforeTheLanguageByte)
{
    const CpgCase& c = GetParam();
    ASSERT_TRUE(Db()->TableCreate(QStringLiteral("dos"), QString(), textFields(), {}, TidaTableInfo(), false, QString()));
    ASSERT_TRUE(QFile::remove(File(QStringLiteral("dos.cpg"))));
    {
        // Without a ".cpg" byte 31 says CP852: the text goes in as CP852.
        IidaTablePtr t = Open(QStringLiteral("dos"), textFields());
        ASSERT_TRUE(t);
        t->SetValue(nullptr, 0, Czech);
        ASSERT_TRUE(t->RecordAdd(nullptr));
    }
    QByteArray dbf = Bytes(File(QStringLiteral("dos.dbf")));
    // Finding the CP852 bytes locates the field and also proves that the text was written by the
    // language byte; indexOf gives -1 if they are absent.
    const int at = int(dbf.indexOf(FullCp852));
    ASSERT_GT(at, 0);
    // The field (40 characters) gets the case's bytes.
    dbf.replace(at, 40, c.stored.leftJustified(40, ' '));
    Write(File(QStringLiteral("dos.dbf")), dbf);
    // The ".cpg" appears only after the table was written and closed, so it affects nothing but
    // the reading.
    if (c.cpgFile)
        Write(File(QString::fromLatin1(c.cpgFile)), c.cpg);
    IidaTablePtr t = Open(QStringLiteral("dos"), textFields());
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->RecordRead(nullptr, false));
    EXPECT_EQ(t->GetValue(nullptr, 0).toString(), c.expected);
}

// "Cp1250OverDosBytes" shows the precedence: CP852 bytes under a CP1250 file are read as
// windows-1250, so FD becomes "ý" instead of "ř". The blanks case shows that only the trimmed
// first line counts, and an unknown name leaves the decision to byte 31.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbfCpg,
    testing::Values(CpgCase{"NoCpgByte31IsCp852", nullptr, {}, FullCp852, Czech},
                    CpgCase{"Cp1250", "dos.cpg", "CP1250", FullWin1250, Czech},
                    CpgCase{"Cp1250OverDosBytes", "dos.cpg", "CP1250", FullCp852, QStringLiteral("Pýˇźn\u00a0 §luśouźkě")},
                    CpgCase{"Windows1250", "dos.cpg", "windows-1250", FullWin1250, Czech},
                    CpgCase{"Number1250", "dos.cpg", "1250", FullWin1250, Czech},
                    CpgCase{"Number852", "dos.cpg", "852", FullCp852, Czech},
                    CpgCase{"Cp852BlanksAndLineEnd", "dos.cpg", " cp852 \r\nignored", FullCp852, Czech},
                    CpgCase{"UpperCaseCpgFile", "dos.CPG", "852", FullCp852, Czech},
                    CpgCase{"Iso88592", "dos.cpg", "ISO-8859-2", FullIso88592, Czech},
                    CpgCase{"Number88592", "dos.cpg", "88592", FullIso88592, Czech},
                    CpgCase{"Utf8", "dos.cpg", "UTF-8", FullUtf8, Czech},
                    CpgCase{"Utf8WithoutDash", "dos.cpg", "utf8", FullUtf8, Czech},
                    CpgCase{"UnknownFallsBackToTheByte", "dos.cpg", "KOI8-R", FullCp852, Czech}),
    caseName<CpgCase>);

TEST_F(DbfHeader, AnsiCodingReadsWindows1250WhateverTheFileSays)
{
    ASSERT_TRUE(Db()->TableCreate(QStringLiteral("dos"), QString(), textFields(), {}, TidaTableInfo(), false, QString()));
    ASSERT_TRUE(QFile::remove(File(QStringLiteral("dos.cpg"))));
    IidaTablePtr t = Open(QStringLiteral("dos"), textFields());
    ASSERT_TRUE(t);
    auto& dbf = dynamic_cast<IidaDBFTable&>(*t);
    // With the ".cpg" gone byte 31 would select CP852; this setting overrides it for writing and
    // reading.
    dbf.SetAnsiCoding(true);
    EXPECT_TRUE(dbf.GetAnsiCoding());
    t->SetValue(nullptr, 0, Czech);
    ASSERT_TRUE(t->RecordAdd(nullptr));
    EXPECT_TRUE(Bytes(File(QStringLiteral("dos.dbf"))).contains(CzechWin1250));
    dbf.SetAnsiCoding(false);
    ASSERT_TRUE(t->RecordRead(nullptr, false));
    EXPECT_NE(t->GetValue(nullptr, 0), QVariant(Czech));
    dbf.SetAnsiCoding(true);
    // No record is read again after the switch, so the text is decoded from the record's bytes
    // when the value is fetched.
    EXPECT_EQ(t->GetValue(nullptr, 0), QVariant(Czech));
}

// An independent reader has to find the right code page from the files alone. The inner block
// closes the table before the process starts.
TEST_F(DbfHeader, OgrinfoReadsTheCzechTextOfACreatedTable)
{
    {
        IidaTablePtr t = Open(QStringLiteral("ogr"), textFields());
        ASSERT_TRUE(t);
        t->SetValue(nullptr, 0, Czech);
        ASSERT_TRUE(t->RecordAdd(nullptr));
    }
    QProcess ogr;
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), File(QStringLiteral("ogr.dbf"))});
    // The program is looked up on the PATH, and the test fails rather than skips when it is
    // absent.
    ASSERT_TRUE(ogr.waitForStarted(10000)) << "ogrinfo (gdal-bin) is installed by scripts/setup.sh";
    ASSERT_TRUE(ogr.waitForFinished(30000));
    const QString out = QString::fromUtf8(ogr.readAllStandardOutput());
    const QByteArray err = ogr.readAllStandardError();
    EXPECT_EQ(ogr.exitCode(), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Name (String) = ") + Czech)) << out.toStdString();
    // Even a warning on the error stream fails the test, though the text itself may be right.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

} // namespace

} // namespace dbffiletest
