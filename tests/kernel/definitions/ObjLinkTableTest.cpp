// The link tables: their stored forms in every data version, the links by
// position and by name with the owner's database standing in for an empty
// one, the XML form without passwords, the report and the three kinds.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>

namespace objlinktabletest {

namespace {

using deftest::DynOf;
using deftest::Hex;

const QString Db = QStringLiteral("db");
const QString Tbl = QStringLiteral("t");

// Version here is the object version of the surrounding record, separate from the data version
// byte inside Dyn. It matters for the oldest form, which has no such byte.
TGrfFileRec Rec(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    return deftest::Rec(tObjLinkTable::Kind, Dyn, Version);
}

// "A" to "D"->"Tb" with the password "p", and "b" to the owner's "Z".
const char* const TwoLinks = "f6 02 0200"
                             " 01000000 4100 01000000 4400 02000000 54006200 01000000 7000"
                             " 01000000 6200 00000000 01000000 5a00 00000000 fe";

// No owner is set, so the empty database of the second link has nothing to be filled in from.
// Rows, order and password must agree with TwoLinks byte for byte.
std::shared_ptr<tObjLinkTable> Two()
{
    auto T = NewMapObject<tObjLinkTable>();
    T->LinkAdd(QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("Tb"), QStringLiteral("p"));
    T->LinkAdd(QStringLiteral("b"), TIdaFullName::Make(QString(), QStringLiteral("Z"), QString()));
    return T;
}

// Older data versions made by hand: "Př" (windows-1250) to "D"->"Tb".
// Version 0 without a version byte (a record of object version 0.0) and with
// one, each row followed by four bytes of no meaning; version 1 in long ANSI
// texts with the password "p".
const char* const Version0 = "f6 0100 02 50f8 01 44 02 5462 deadbeef fe";
const char* const Version0Byte = "f6 00 0100 02 50f8 01 44 02 5462 01020304 fe";
const char* const Version1 = "f6 01 0100 02000000 50f8 01000000 44 02000000 5462 01000000 70 fe";
// What the two older forms are written as now.
const char* const Version0Now = "f6 02 0100 02000000 50005901 01000000 4400 02000000 54006200 00000000 fe";
const char* const Version1Now = "f6 02 0100 02000000 50005901 01000000 4400 02000000 54006200 01000000 7000 fe";

QString Text(const TIdaFullName& N) { return N.DatabaseName + u'>' + N.TableName + u'>' + N.Password; }

// Gives the whole serialised XML, so a search for the password covers captions and descriptions as
// well as values. The buffer has to be open for writing before WriteData.
QString XmlText(const IXmlNodePtr& Node)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Node->WriteData(Buffer, 0);
    return QString::fromUtf8(Bytes);
}

TEST(ObjLinkTable, FreshTablesOfTheThreeKinds)
{
    RegisterDefinitionClasses();
    for (const auto& [Kind, Class] : {std::pair<uint8_t, const char*>{133, "tObjLinkTable"},
                                      {137, "TObjLinkDbTable"},
                                      {142, "TObjLinkDocSite"}}) {
        const IMapObjectPtr T = CreateMapObjectByKind(Kind);
        ASSERT_TRUE(T) << Class;
        EXPECT_EQ(T->ClassName(), QString::fromUtf8(Class));
        EXPECT_EQ(T->GetKind(), Kind);
        EXPECT_TRUE(std::dynamic_pointer_cast<IObjLinkTable>(T)) << Class;
        // A table without links is stored as the one byte that closes the longer forms, with no
        // version and no zero count before it.
        EXPECT_EQ(DynOf(*std::dynamic_pointer_cast<TNVObject>(T)), Hex("fe")) << Class;
        const IMapObjectPtr ByName = CreateMapObjectByClassName(QString::fromUtf8(Class).toUpper());
        ASSERT_TRUE(ByName) << Class;
        EXPECT_EQ(ByName->GetKind(), Kind);
    }
}

// Writing and reading are checked against the same fixed bytes, because a round trip alone would
// pass even if writer and reader shared a wrong layout.
TEST(ObjLinkTable, WrittenBitExactAndReadBack)
{
    EXPECT_EQ(DynOf(*Two()), Hex(TwoLinks));
    auto Back = NewMapObject<tObjLinkTable>();
    QString Log;
    ASSERT_TRUE(Back->LoadFromData(Rec(Hex(TwoLinks)), Log)) << Log.toStdString();
    ASSERT_EQ(Back->GetLinkCount(), 2);
    EXPECT_EQ(Back->GetLinkName(0), QStringLiteral("A"));
    EXPECT_EQ(Text(Back->Link(QStringLiteral("a"))), QStringLiteral("D>Tb>p"));
    EXPECT_EQ(Back->GetLinkDatabaseName(1), QString());
    EXPECT_EQ(DynOf(*Back), Hex(TwoLinks));
}

struct VersionCase
{
    const char* name;
    const char* stored;
    TVersion version;
    const char* now;
};
// GoogleTest finds PrintTo by argument-dependent lookup and prints the case name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }
class OlderLinkData : public ::testing::TestWithParam<VersionCase>
{
};
TEST_P(OlderLinkData, ReadsAndWritesTheCurrentVersion)
{
    // The table starts with two links so that the count of 1 after loading proves replacement;
    // appending would give 3.
    auto T = Two();
    QString Log;
    ASSERT_TRUE(T->LoadFromData(Rec(Hex(GetParam().stored), GetParam().version), Log)) << Log.toStdString();
    ASSERT_EQ(T->GetLinkCount(), 1);
    EXPECT_EQ(T->GetLinkName(0), QStringLiteral("Př"));
    EXPECT_EQ(T->GetLinkTableName(0), QStringLiteral("Tb"));
    EXPECT_EQ(DynOf(*T), Hex(GetParam().now));
}
// Version0 needs object version 0.0: with the current one its first byte after f6 would be taken
// for a data version, and 01 marks version 1. Version0Byte has an explicit 00 instead.
INSTANTIATE_TEST_SUITE_P(Cases, OlderLinkData,
                         ::testing::Values(VersionCase{"Version0", Version0, TVersion{0, 0}, Version0Now},
                                           VersionCase{"Version0WithByte", Version0Byte, CurrentObjectVersion,
                                                       Version0Now},
                                           VersionCase{"Version1", Version1, CurrentObjectVersion, Version1Now}));

TEST(ObjLinkTable, UnknownVersionFailsAndKeepsTheTable)
{
    // A refused load must leave the old links in place: the bytes written afterwards are still
    // those of Two(), and the message names the 3 found in the data.
    auto T = Two();
    QString Log;
    EXPECT_FALSE(T->LoadFromData(Rec(Hex("f6 03 0000 fe")), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: neznámá verze dat (3)"));
    EXPECT_EQ(DynOf(*T), Hex(TwoLinks));
}

TEST(ObjLinkTable, EveryTruncationAndRandomBytesFail)
{
    // Each stored form is paired with the object version it is valid under. The lambda lets the
    // helper start from freshly built links.
    deftest::ExpectTruncationsRefused([] { return Two(); }, tObjLinkTable::Kind,
                                      {{TwoLinks, CurrentObjectVersion},
                                       {Version0, TVersion{0, 0}},
                                       {Version0Byte, CurrentObjectVersion},
                                       {Version1, CurrentObjectVersion}});
    deftest::ExpectRandomBytesRefused([] { return Two(); }, tObjLinkTable::Kind, 3, 1733);
}

// A table of the file "db"->"t": "Znacky" to the file's own "Symbols" (no
// database given) and "Ext" to "Jina"->"Body" shared with "Tajne123".
std::shared_ptr<tObjLinkTable> Owned(std::shared_ptr<tObjLinkTable> T = NewMapObject<tObjLinkTable>())
{
    // The owner's name is kept apart from the rows: the first row's database stays empty in the
    // table and is filled in on lookup by name. T may also be a derived kind or a table to be
    // refilled.
    T->SetTable(TIdaFullName::Make(Db, Tbl, QString()));
    T->LinkAdd(QStringLiteral("Znacky"), QString(), QStringLiteral("Symbols"), QString());
    T->LinkAdd(QStringLiteral("Ext"), QStringLiteral("Jina"), QStringLiteral("Body"), QStringLiteral("Tajne123"));
    return T;
}

// run packs several results into one string, and result is its expected UTF-8 text. Position alone
// tells the results apart, so both have to change together.
struct LinkCase
{
    const char* name;
    std::function<QString()> run;
    const char* result;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
class LinkOperation : public ::testing::TestWithParam<LinkCase>
{
};
TEST_P(LinkOperation, Gives)
{
    EXPECT_EQ(GetParam().run(), QString::fromUtf8(GetParam().result));
}

QString B(bool V) { return V ? QStringLiteral("T") : QStringLiteral("F"); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkOperation,
    ::testing::Values(
        LinkCase{"EmptyDatabaseIsTheOwners",
                 []() -> QString {
                     auto T = Owned();
                     // GetLinkDatabaseName(0) gives the stored empty text, while GetLinks(0), also
                     // by position, returns the name with db filled in, as the lookups by name do.
                     return T->GetLinkDatabaseName(0) + u'|' + T->LinkDatabaseName(QStringLiteral("znacky")) + u'|'
                            + Text(T->Link(QStringLiteral("Znacky"))) + u'|' + Text(T->GetLinks(0).Table) + u'|'
                            + T->GetLinks(0).Name;
                 },
                 "|db|db>Symbols>|db>Symbols>|Znacky"},
        LinkCase{"GivenDatabaseKept",
                 []() -> QString {
                     auto T = Owned();
                     return T->LinkDatabaseName(QStringLiteral("Ext")) + u'|' + Text(T->GetLinks(1).Table) + u'|'
                            + T->LinkTableName(QStringLiteral("EXT")) + u'|' + T->LinkPassword(QStringLiteral("ext"));
                 },
                 "Jina|Jina>Body>Tajne123|Body|Tajne123"},
        LinkCase{"FindLinkWithTheOwnersDatabase",
                 []() -> QString {
                     auto T = Owned();
                     // The reverse search matches the filled-in database, so DB and symbols find
                     // Znacky. db with Body finds nothing, as Ext lies in Jina. An empty database
                     // passed in is not replaced by the owner's, so the last search fails too.
                     return T->FindLink(QStringLiteral("DB"), QStringLiteral("symbols")) + u'|'
                            + T->FindLink(QStringLiteral("jina"), QStringLiteral("BODY")) + u'|'
                            + T->FindLink(QStringLiteral("db"), QStringLiteral("Body")) + u'|'
                            + T->FindLink(QString(), QStringLiteral("Symbols"));
                 },
                 "Znacky|Ext||"},
        LinkCase{"NamesEqualButForCase",
                 []() -> QString {
                     auto T = Owned();
                     // F20TF reads: duplicate refused, count still 2, zNaCkY at index 0, EXT
                     // exists, Ex does not, since a prefix is no match. Symbols shows that the
                     // refused add did not overwrite the row.
                     return B(T->LinkAdd(QStringLiteral("ZNACKY"), QStringLiteral("x"), QStringLiteral("y"), QString()))
                            + QString::number(T->GetLinkCount()) + QString::number(T->LinkIndex(QStringLiteral("zNaCkY")))
                            + B(T->LinkExists(QStringLiteral("EXT"))) + B(T->LinkExists(QStringLiteral("Ex")))
                            + u'|' + T->GetLinkTableName(0);
                 },
                 "F20TF|Symbols"},
        LinkCase{"UnknownLinkTableIsLogged",
                 []() -> QString {
                     auto T = Owned();
                     // Capturing starts before the lookups, so the single warning expected at the
                     // end also proves that the four lookups in Silent log nothing. LinkTable
                     // returns the same empty name but reports it.
                     karbo::test::LogCapture Log;
                     const QString Silent = Text(T->Link(QStringLiteral("x"))) + T->LinkDatabaseName(QStringLiteral("x"))
                                            + T->LinkTableName(QStringLiteral("x")) + T->LinkPassword(QStringLiteral("x"));
                     const QString Known = Text(T->LinkTable(QStringLiteral("ZNACKY")));
                     const QString Unknown = Text(T->LinkTable(QStringLiteral("x")));
                     return Silent + u'|' + Known + u'|' + Unknown + u'|' + Log.Lines(mtWrn).join(u'/');
                 },
                 ">>|db>Symbols>|>>|tObjLinkTable.LinkTable: Unknown link \"x\" in linktable db->t"},
        LinkCase{"DeleteClosesTheGap",
                 []() -> QString {
                     auto T = Owned();
                     T->LinkAdd(QStringLiteral("Treti"), QString(), QStringLiteral("T3"), QString());
                     // The two deletions stand in separate statements because C++ leaves the
                     // evaluation order of the operands of + open. The first gives T, the second F
                     // as the name is gone; Treti then moves from index 2 to 1.
                     const QString First = B(T->LinkDelete(QStringLiteral("ext")));
                     const QString Deleted = First + B(T->LinkDelete(QStringLiteral("ext")));
                     return Deleted + QString::number(T->GetLinkCount()) + u'|' + T->GetLinkName(1) + u'|'
                            + QString::number(T->LinkIndex(QStringLiteral("Treti")));
                 },
                 "TF2|Treti|1"},
        LinkCase{"UpdateReplacesButNeverAdds",
                 []() -> QString {
                     auto T = Owned();
                     // The link is found as ext but keeps its spelling Ext. Its new empty database
                     // reads as db, not as the old Jina. Updating the unknown Chybi leaves the
                     // count at 2.
                     T->LinkUpdate(QStringLiteral("ext"), QString(), QStringLiteral("Nova"), QStringLiteral("p2"));
                     T->LinkUpdate(QStringLiteral("Chybi"), TIdaFullName::Make(Db, QStringLiteral("X"), QString()));
                     return QString::number(T->GetLinkCount()) + u'|' + T->GetLinkName(1) + u'|'
                            + Text(T->Link(QStringLiteral("Ext")));
                 },
                 "2|Ext|db>Nova>p2"},
        LinkCase{"ByPositionSettersAndCount",
                 []() -> QString {
                     auto T = Owned();
                     // Growing adds a row with an empty name; its target reads db>> because the
                     // owner's database is filled in here as well.
                     T->SetLinkCount(3);
                     const QString Grown = u'[' + T->GetLinkName(2) + Text(T->GetLinks(2).Table) + u']';
                     T->SetLinkName(2, QStringLiteral("N"));
                     T->SetLinkDatabaseName(2, QStringLiteral("D"));
                     T->SetLinkTableName(2, QStringLiteral("T"));
                     T->SetLinkPassword(2, QStringLiteral("P"));
                     T->SetLinks(0, TLinkRow{QStringLiteral("Prvni"), TIdaFullName::Make(QString(), QStringLiteral("S"), QString())});
                     // Read before the count drops to 1, which discards the rows N and Ext and
                     // keeps Prvni.
                     const QString Set = Text(T->Link(QStringLiteral("n"))) + u'|' + Text(T->Link(QStringLiteral("Prvni")));
                     T->SetLinkCount(1);
                     return Grown + Set + u'|' + QString::number(T->GetLinkCount()) + B(T->LinkExists(QStringLiteral("Ext")));
                 },
                 "[db>>]D>T>P|db>S>|1F"},
        LinkCase{"ClearedDbTableIsKind137",
                 []() -> QString {
                     auto T = Owned(NewMapObject<TObjLinkDbTable>());
                     // Clear drops both links but must leave the kind, which belongs to the class
                     // and not to the contents.
                     T->Clear();
                     return QString::number(T->GetKind()) + u'|' + QString::number(T->GetLinkCount());
                 },
                 "137|0"},
        LinkCase{"ClearedDocSiteIsKind142",
                 []() -> QString {
                     auto T = Owned(NewMapObject<TObjLinkDocSite>());
                     T->Clear();
                     return QString::number(T->GetKind()) + u'|' + QString::number(T->GetLinkCount());
                 },
                 "142|0"},
        LinkCase{"SharingPasswordNeverInXmlNorReport",
                 []() -> QString {
                     auto T = Owned();
                     QStringList Info;
                     T->InfoNVData(Info);
                     const IXmlNodePtr Node = T->SaveToXML();
                     // The second link is the one with a password. Its element is still written,
                     // with an empty value, a caption and a dash as description, so the XML shows
                     // the field without its content.
                     const IXmlNodePtr Pass = Node->Find(QStringLiteral("links"))
                                                  ->Find(QStringLiteral("link"), 1)
                                                  ->Find(QStringLiteral("h-password"));
                     const QByteArray Stored = DynOf(*T);
                     const QString Password = QStringLiteral("Tajne123");
                     // The stored form holds texts as UTF-16, so the search needs those bytes: 16
                     // for the eight characters. Finding them confirms that the password is kept
                     // in the data.
                     const QByteArray Utf16(reinterpret_cast<const char*>(Password.utf16()), 2 * Password.size());
                     return B(XmlText(Node).contains(Password)) + B(Info.join(u'\n').contains(Password))
                            + B(Stored.contains(Utf16)) + u'|' + Pass->Value().toString() + u'|' + Pass->Caption()
                            + u'|' + Pass->Description();
                 },
                 "FFT||heslo sdílení|-"},
        LinkCase{"AssignCarriesTheOwnersDatabase",
                 []() -> QString {
                     auto Copy = NewMapObject<TObjLinkDocSite>();
                     // The source is a tObjLinkTable, the target another kind of link table. The
                     // copy's first row holds db itself, where the source row was empty, and the
                     // owner is copied as well.
                     Copy->Assign(*Owned());
                     return Copy->GetLinkDatabaseName(0) + u'|' + Text(Copy->Link(QStringLiteral("Ext"))) + u'|'
                            + Copy->GetTable().AsString();
                 },
                 "db|Jina>Body>Tajne123|db->t"}));

TEST(ObjLinkTable, AssignRefusesAnotherTable)
{
    auto T = Owned();
    EXPECT_THROW(T->Assign(*NewMapObject<TObjLevels>()), EIntfCastError);
    EXPECT_EQ(T->GetLinkCount(), 2);
    // Assigning a table to itself is not without effect: the links survive, but the empty database
    // of the first row becomes db, as in a copy.
    T->Assign(*T);
    EXPECT_EQ(T->GetLinkDatabaseName(0), Db);
}

TEST(ObjLinkTable, XmlForm)
{
    auto T = Owned();
    const IXmlNodePtr Node = T->SaveToXML();
    const IXmlNodePtr Links = Node->Find(QStringLiteral("links"));
    ASSERT_TRUE(Links);
    EXPECT_EQ(Links->Caption(), QStringLiteral("tabulka připojení"));
    EXPECT_EQ(Links->Find(QStringLiteral("Count"))->Caption(), QStringLiteral("počet"));
    EXPECT_EQ(Links->ReadInteger(QStringLiteral("Count"), 0, -1), 2);
    const IXmlNodePtr Second = Links->Find(QStringLiteral("link"), 1);
    ASSERT_TRUE(Second);
    EXPECT_EQ(Second->Caption(), QStringLiteral("připojení č. 2"));
    EXPECT_EQ(Second->Find(QStringLiteral("name"))->Caption(), QStringLiteral("název"));
    EXPECT_EQ(Second->Find(QStringLiteral("database"))->Caption(), QStringLiteral("databáze"));
    EXPECT_EQ(Second->Find(QStringLiteral("table"))->Caption(), QStringLiteral("soubor"));
    // Reading falls back to ? when the element is absent, so an empty result means an element that
    // is there and empty. The XML keeps the stored empty text, not the owner's db.
    EXPECT_EQ(Links->Find(QStringLiteral("link"))->ReadStr(QStringLiteral("database"), 0, QStringLiteral("?")), QString());

    // Back without the password, the empty database kept empty.
    auto Back = NewMapObject<tObjLinkTable>();
    Back->LoadFromXML(Node);
    ASSERT_EQ(Back->GetLinkCount(), 2);
    EXPECT_EQ(Back->GetLinkName(0), QStringLiteral("Znacky"));
    EXPECT_EQ(Back->GetLinkDatabaseName(0), QString());
    EXPECT_EQ(Text(Back->Link(QStringLiteral("Ext"))), QStringLiteral("Jina>Body>"));

    // A count beyond the elements leaves empty rows; a count beyond what the
    // table holds is refused and logged; no element leaves the table empty.
    Links->Find(QStringLiteral("Count"))->SetValue(3);
    Back->LoadFromXML(Node);
    ASSERT_EQ(Back->GetLinkCount(), 3);
    EXPECT_EQ(QString(Back->GetLinkName(2) + u'>' + Back->GetLinkDatabaseName(2) + u'>' + Back->GetLinkTableName(2)), QStringLiteral(">>"));
    // Created after the two loads that must succeed, so the one line counted below belongs to the
    // refused load. That load also empties the table: the three rows from before are gone.
    karbo::test::LogCapture Log;
    Links->Find(QStringLiteral("Count"))->SetValue(70000);
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->GetLinkCount(), 0);
    ASSERT_EQ(Log.Lines().size(), 1);
    EXPECT_TRUE(Log.Lines()[0].startsWith(QStringLiteral("tObjLinkTable: Error in LoadFromXML")));
    Node->Delete(QStringLiteral("links"));
    // The refused load left the table empty, so it is filled again; otherwise the final count of 0
    // would prove nothing about the missing element.
    Owned(Back);
    Back->LoadFromXML(Node);
    EXPECT_EQ(Back->GetLinkCount(), 0);
}

TEST(ObjLinkTable, Report)
{
    auto T = Owned();
    QStringList Info;
    T->InfoNVData(Info);
    // The first row's database column is blank: the report shows what is stored, not the owner's
    // db. Names and databases are aligned to the right, table names to the left.
    EXPECT_EQ(Info, (QStringList{QStringLiteral("Tabulka: "), QStringLiteral("   Počet připojených souborů: 2"),
                                 QStringLiteral("    č.  jméno     database       soubor"),
                                 QStringLiteral("  ") + QString(103, u'-'),
                                 QStringLiteral("    1.      Znacky                       Symbols"),
                                 QStringLiteral("    2.         Ext                 Jina  Body")}));
    QStringList Empty;
    // Without links the report ends after the count, with no column heading and no rule.
    NewMapObject<tObjLinkTable>()->InfoNVData(Empty);
    EXPECT_EQ(Empty, (QStringList{QStringLiteral("Tabulka: "), QStringLiteral("   Počet připojených souborů: 0")}));
}

TEST(ObjLinkTable, CountLimitedToWhatTheRecordHolds)
{
    auto T = NewMapObject<tObjLinkTable>();
    EXPECT_THROW(T->SetLinkCount(tObjLinkTable::MaxLinks + 1), ERangeError);
    EXPECT_THROW(T->SetLinkCount(-1), ERangeError);
    EXPECT_EQ(T->GetLinkCount(), 0);
    // One place is left free, so the first add fills the table exactly to MaxLinks and the second
    // meets the limit. LinkAdd reports this by returning false, where SetLinkCount throws.
    T->SetLinkCount(tObjLinkTable::MaxLinks - 1);
    EXPECT_TRUE(T->LinkAdd(QStringLiteral("posledni"), TIdaFullName()));
    EXPECT_FALSE(T->LinkAdd(QStringLiteral("navic"), TIdaFullName()));
    EXPECT_EQ(T->GetLinkCount(), tObjLinkTable::MaxLinks);
}

} // namespace

} // namespace objlinktabletest
