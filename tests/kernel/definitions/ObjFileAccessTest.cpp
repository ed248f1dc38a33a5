// The file access table: its entries by type and number, the stored form
// against bytes written down by hand, the XML form with its comma text of
// entry names, the report with the members' names, and broken stored data.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/EmptyRegistry.h"
#include "support/SysAdminDouble.h"

#include <gtest/gtest.h>

namespace objfileaccesstest {

namespace {

using deftest::DynOf;
using deftest::Hex;

TGrfFileRec Rec(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    return deftest::Rec(TObjFileAccess::Kind, Dyn, Version);
}

// Use on; tool 2 for the users 5 and 7 and the group 3; application right 15
// for the group 9.
const char* const TwoEntries = "f6 00 01 02000000"
                               " 01 02000000 02000000 05000000 07000000 01000000 03000000"
                               " 02 0f000000 00000000 01000000 09000000 fe";

// The order of the calls matters, since entries are stored in the order they were first added. The
// users and the group of tool 2 share one entry, so three calls give two entries. A new table is
// returned each time.
std::shared_ptr<TObjFileAccess> Two()
{
    auto T = NewMapObject<TObjFileAccess>();
    T->SetUse(true);
    T->AddUsers(fatTool, 2, {5, 7});
    T->AddGroups(fatTool, 2, {3});
    T->AddGroups(fatApp, 15, {9});
    return T;
}

TEST(ObjFileAccess, FreshTableByKindAndByName)
{
    // Registration is done here because this test creates the table through the factory; the
    // others make it directly.
    RegisterDefinitionClasses();
    const IMapObjectPtr T = CreateMapObjectByKind(138);
    ASSERT_TRUE(T);
    EXPECT_EQ(T->ClassName(), QStringLiteral("TObjFileAccess"));
    const auto Table = std::dynamic_pointer_cast<IObjFileAccess>(T);
    ASSERT_TRUE(Table);
    EXPECT_FALSE(Table->GetUse());
    EXPECT_TRUE(Table->Acceses().isEmpty());
    // With use off and no entries nothing is stored but the closing byte.
    EXPECT_EQ(DynOf(*std::dynamic_pointer_cast<TNVObject>(T)), Hex("fe"));
    // The lower-case lookup is asserted alone first; the next line uses the result of its lookup
    // without checking for null.
    ASSERT_TRUE(CreateMapObjectByClassName(QStringLiteral("tobjfileaccess")));
    EXPECT_EQ(CreateMapObjectByClassName(QStringLiteral("TObjFileAccess"))->GetKind(), 138);
}

TEST(ObjFileAccess, GroupsThenUsersOfOnePairShareOneEntry)
{
    auto T = NewMapObject<TObjFileAccess>();
    T->AddGroups(fatTool, 2, {4});
    T->AddUsers(fatTool, 2, {5, 7});
    // User 7 is already in the entry and must not appear twice: 5, 7 joined with 7, 9 gives 5, 7,
    // 9.
    T->AddUsers(fatTool, 2, {7, 9});
    const TFileAcceses All = T->Acceses();
    ASSERT_EQ(All.size(), 1);
    EXPECT_EQ(All[0].FileAccessType, fatTool);
    EXPECT_EQ(All[0].Number, 2);
    EXPECT_EQ(All[0].Users, (TCardinalDynArray{5, 7, 9}));
    EXPECT_EQ(All[0].Groups, (TCardinalDynArray{4}));
    EXPECT_EQ(T->AccessIndex(fatTool, 2), 0);
    // Type and number together form the key, so the same number under another type is not found
    // and gives -1.
    EXPECT_EQ(T->AccessIndex(fatApp, 2), -1);
    EXPECT_TRUE(T->ExistsGroup(fatTool, 2, 4));
    // Users and groups are separate lists: 5 is a user of this entry but not a group. A pair
    // without an entry answers false.
    EXPECT_FALSE(T->ExistsGroup(fatTool, 2, 5));
    EXPECT_FALSE(T->ExistsUser(fatAction, 2, 5));
}

TEST(ObjFileAccess, RemovingEveryUserKeepsTheEntry)
{
    auto T = Two();
    // User 8 was never in the entry and is ignored. The entry itself stays, with its users empty
    // and group 3 untouched.
    T->RemoveUsers(fatTool, 2, {5, 7, 8});
    // Removing from a pair that has no entry must not create one; the count of two and the index
    // -1 below check this.
    T->RemoveGroups(fatAction, 1005, {3});
    EXPECT_FALSE(T->ExistsUser(fatTool, 2, 5));
    EXPECT_TRUE(T->Users(fatTool, 2).isEmpty());
    EXPECT_EQ(T->Groups(fatTool, 2), (TCardinalDynArray{3}));
    EXPECT_EQ(T->Acceses().size(), 2);
    EXPECT_EQ(T->AccessIndex(fatAction, 1005), -1);
    // Asking for the members of an absent entry gives an empty list.
    EXPECT_TRUE(T->Users(fatApp, 99).isEmpty());
}

TEST(ObjFileAccess, WrittenBitExactAndReadBack)
{
    EXPECT_EQ(DynOf(*Two()), Hex(TwoEntries));
    auto Back = NewMapObject<TObjFileAccess>();
    QString Log;
    ASSERT_TRUE(Back->LoadFromData(Rec(Hex(TwoEntries)), Log)) << Log.toStdString();
    EXPECT_TRUE(Back->GetUse());
    EXPECT_EQ(Back->Acceses(), Two()->Acceses());
    // Writing the loaded table again has to give the same bytes, so nothing is lost or reordered
    // on the way in.
    EXPECT_EQ(DynOf(*Back), Hex(TwoEntries));
}

TEST(ObjFileAccess, UseWithoutEntriesIsStored)
{
    auto T = NewMapObject<TObjFileAccess>();
    T->SetUse(true);
    // The use flag alone is reason enough to write the data block, here with a count of zero.
    // Compare the fresh table, which stores none.
    EXPECT_EQ(DynOf(*T), Hex("f6 00 01 00000000 fe"));
}

TEST(ObjFileAccess, UnknownVersionFailsAndKeepsTheTable)
{
    // The table is filled before the bad load, so that a load which cleared it before refusing the
    // version would be noticed.
    auto T = Two();
    QString Log;
    EXPECT_FALSE(T->LoadFromData(Rec(Hex("f6 01 00 00000000 fe")), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: Neznámá verze dat (1)"));
    EXPECT_EQ(DynOf(*T), Hex(TwoEntries));
}

TEST(ObjFileAccess, EveryTruncationAndRandomBytesFail)
{
    deftest::ExpectTruncationsRefused([] { return Two(); }, TObjFileAccess::Kind,
                                      {{TwoEntries, CurrentObjectVersion}});
    deftest::ExpectRandomBytesRefused([] { return Two(); }, TObjFileAccess::Kind, 1, 138);
}

TEST(ObjFileAccess, XmlRoundTrip)
{
    auto T = Two();
    const IXmlNodePtr Node = T->SaveToXML();
    const IXmlNodePtr Access = Node->Find(QStringLiteral("file-access"));
    ASSERT_TRUE(Access);
    // This text lists the entries in table order, and each name in it is also the name of the
    // element holding that entry's members. Names are separated by commas, member numbers by
    // semicolons.
    EXPECT_EQ(Access->ReadStr(QStringLiteral("access-name"), 0, QString()), QStringLiteral("tool-2,app-15"));
    const IXmlNodePtr Tool = Access->Find(QStringLiteral("tool-2"));
    ASSERT_TRUE(Tool);
    EXPECT_EQ(Tool->Caption(), QStringLiteral("Nástroje č. 2"));
    EXPECT_EQ(Tool->ReadStr(QStringLiteral("users"), 0, QString()), QStringLiteral("5;7"));
    EXPECT_EQ(Tool->ReadStr(QStringLiteral("groups"), 0, QString()), QStringLiteral("3"));
    auto Back = NewMapObject<TObjFileAccess>();
    Back->LoadFromXML(Node);
    EXPECT_EQ(DynOf(*Back), Hex(TwoEntries));
}

// A "file-access" element written by hand with the given comma text; the
// elements tool-2 and app-15 carry members, "x-4" and "app-x" none.
IXmlNodePtr HandWritten(const QString& Names)
{
    const IXmlNodePtr Root = TXmlNode::Create(QStringLiteral("nv-object"));
    // The empty QVariant gives the element no value of its own; it serves only to hold the
    // children.
    const IXmlNodePtr Access = Root->Write(QStringLiteral("file-access"), QVariant());
    Access->WriteBoolean(QStringLiteral("use"), true);
    Access->WriteStr(QStringLiteral("access-name"), Names);
    const IXmlNodePtr Tool = Access->Write(QStringLiteral("tool-2"), QVariant());
    Tool->WriteStr(QStringLiteral("users"), QStringLiteral("11;12"));
    Tool->WriteStr(QStringLiteral("groups"), QString());
    // App-15 gets no "users" element at all, while tool-2 has an empty "groups". Both must read as
    // an empty list.
    const IXmlNodePtr App = Access->Write(QStringLiteral("app-15"), QVariant());
    App->WriteStr(QStringLiteral("groups"), QStringLiteral("21"));
    return Root;
}

struct XmlCase
{
    const char* name;
    const char* names;
    // type/number/users/groups of each entry, "|" between entries
    const char* entries;
};
void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.name; }
class FileAccessXml : public ::testing::TestWithParam<XmlCase>
{
};
TEST_P(FileAccessXml, ReadsTheEntriesNamed)
{
    // The table starts with two entries, so the case without names also proves that loading
    // replaces the old entries and does not add to them.
    auto T = Two();
    T->LoadFromXMLDyn(HandWritten(QString::fromUtf8(GetParam().names)));
    EXPECT_TRUE(T->GetUse());
    QStringList Out;
    for (const TFileAccess& A : T->Acceses()) {
        QStringList Users, Groups;
        for (uint32_t U : A.Users)
            Users << QString::number(U);
        for (uint32_t G : A.Groups)
            Groups << QString::number(G);
        Out << QStringLiteral("%1/%2/%3/%4")
                   .arg(int(A.FileAccessType))
                   .arg(A.Number)
                   .arg(Users.join(u','), Groups.join(u','));
    }
    EXPECT_EQ(Out.join(u'|'), QString::fromUtf8(GetParam().entries));
}
// The list of names decides what is read: "TOOL-2" alone finds tool-2 in spite of its case and
// skips app-15. A name without an element still makes an entry, with no members: "x-4" gives type
// 0 and number 4, "app-x" gives type 2 and number 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileAccessXml,
    ::testing::Values(XmlCase{"ToolAndApp", "tool-2,app-15", "1/2/11,12/|2/15//21"},
                      XmlCase{"QuotedItem", "\"tool-2\",app-15", "1/2/11,12/|2/15//21"},
                      XmlCase{"UpperCaseName", "TOOL-2", "1/2/11,12/"},
                      XmlCase{"UnknownTypeIsAction", "x-4", "0/4//"},
                      XmlCase{"NumberNotANumber", "app-x", "2/0//"},
                      XmlCase{"NoNames", "", ""}));

TEST(ObjFileAccess, WithoutItsElementTheXmlLeavesTheTable)
{
    // A missing element differs from an empty list of names: here the old entries stay, there they
    // are cleared.
    auto T = Two();
    T->LoadFromXMLDyn(TXmlNode::Create(QStringLiteral("nv-object")));
    EXPECT_EQ(DynOf(*T), Hex(TwoEntries));
}

// The names of users and groups as the administration gives them.
class TNamingAdmin : public karbo::test::TSysAdminDouble
{
public:
    QString GetGroupName(uint32_t GroupID) override { return QStringLiteral("skupina ") + QString::number(GroupID); }
};
class TAdminRegistry : public TEmptyRegistry
{
public:
    ISysAdminMgrPtr GetSysAdmin() const override { return Admin; }
    // Kept under its own type, so that a test can fill in UserNames before the report is made.
    std::shared_ptr<TNamingAdmin> Admin = std::make_shared<TNamingAdmin>();
};

TEST(ObjFileAccess, ReportNamesTheMembers)
{
    // Map is shared by the whole test program, so the old value is kept and put back as soon as
    // the report is made, before the comparison.
    const IMapInterfacePtr Old = Map;
    auto Registry = std::make_shared<TAdminRegistry>();
    Registry->Admin->UserNames = {{5, QStringLiteral("Novák")}, {7, QStringLiteral("Dvořák")}};
    Map = Registry;
    QStringList Info;
    Two()->InfoNVData(Info);
    Map = Old;
    // A blank line precedes each entry, and users come before groups.
    EXPECT_EQ(Info, (QStringList{QStringLiteral("Přístup k soubrou:"), QStringLiteral("  Aplikovat: Ano"), QString(),
                                 QStringLiteral("  Nástroje č. 2"), QStringLiteral("    Novák"),
                                 QStringLiteral("    Dvořák"), QStringLiteral("    skupina 3"), QString(),
                                 QStringLiteral("  Aplikační práva č. 15"), QStringLiteral("    skupina 9")}));
}

TEST(ObjFileAccess, AssignCopiesAndRefusesAnotherTable)
{
    auto Copy = NewMapObject<TObjFileAccess>();
    Copy->Assign(*Two());
    EXPECT_EQ(DynOf(*Copy), Hex(TwoEntries));
    // This extra entry sets the copy apart from Two(), and finding it after the refused Assign
    // shows that the target was not cleared first.
    Copy->AddUsers(fatApp, 1, {1});
    EXPECT_THROW(Copy->Assign(*NewMapObject<TObjPalette>()), EIntfCastError);
    EXPECT_TRUE(Copy->ExistsUser(fatApp, 1, 1));
}

} // namespace

} // namespace objfileaccesstest
