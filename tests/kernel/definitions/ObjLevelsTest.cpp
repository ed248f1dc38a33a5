// The levels table: levels, groups and sections, the stored forms of every
// data version, the XML form, the orders and the report.
#include "DefinitionTestSupport.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace objlevelstest {

namespace {

using deftest::Hex;

// Creates an empty levels table, the starting point for most tests here. Small adds one section
// and one grouped level to it, and its bytes are compared with SmallFixture; the older layouts are
// loaded into fresh tables through Rec. Numbers, Groups and Sections flatten a table into lists,
// so a test can compare content and order in one step. The remaining tests drive the table through
// its own methods and check numbering, groups made from level names, orders and the report.
std::shared_ptr<TObjLevels> NewLevels() { return NewMapObject<TObjLevels>(); }

QByteArray DynOf(TObjLevels& L) { return deftest::DynOf(L); }

TGrfFileRec Rec(const QByteArray& Dyn, TVersion Version = CurrentObjectVersion)
{
    return deftest::Rec(TObjLevels::Kind, Dyn, Version);
}

// Lists the numbers in table order without sorting them here, so a table that failed to sort would
// show up in the comparison.
QList<uint16_t> Numbers(const TObjLevels& L)
{
    QList<uint16_t> R;
    for (int i = 0; i < L.LevelCount(); ++i)
        R << L.GetLevelRec(i).Number;
    return R;
}

// Gives each group as "number=name", for example "1=A".
QStringList Groups(const TObjLevels& L)
{
    QStringList R;
    for (int i = 0; i < L.GroupCount(); ++i)
        R << QString::number(L.GetGroupRec(i).Number) + u'=' + L.GetGroupRec(i).Name;
    return R;
}

QStringList Sections(const TObjLevels& L)
{
    QStringList R;
    for (int i = 0; i < L.SectionCount(); ++i)
        R << L.GetSection(i);
    return R;
}

// A section "S", the level 5 "A\B" and its group 1 "A".
const char* const SmallFixture = "f6 03 01000000 01000000 5300"
                                 " 01000000 0500 03000000 4100 5c00 4200"
                                 " 01000000 0100 01000000 4100 fe";

// Adds no group by hand: AddLevel makes group 1 "A" from the part of "A\B" before the backslash.
// The fixture therefore also covers that derivation.
std::shared_ptr<TObjLevels> Small()
{
    auto L = NewLevels();
    L->SectionAdd(QStringLiteral("S"));
    EXPECT_TRUE(L->AddLevel(5, QStringLiteral("A\\B")));
    return L;
}

// Older data versions, made by hand.
const char* const Version0 = "f6 0200 0300 07 50f8ed6272616d 0100 03 585c59 fe";
// Version 1 holds the sections "b" and "a", then level 2 "F\G", in one-byte characters with
// four-byte lengths. It stores no groups, so they have to be made from the level names.
const char* const Version1 = "f6 01 02000000 01000000 62 01000000 61 01000000 0200 03000000 465c47 fe";
// Version 2 has no sections, level 7 "ab" and a stored group 4 "g". No level name leads to that
// group, so it can come only from the data.
const char* const Version2 = "f6 02 00000000 01000000 0700 02000000 6162 01000000 0400 01000000 67 fe";

TEST(ObjLevels, FactoryAndFreshTable)
{
    RegisterDefinitionClasses();
    // The class name is looked up without regard to case.
    for (const char* Name : {"TObjLevels", "tobjlevels", "TOBJLEVELS"}) {
        const IMapObjectPtr O = CreateMapObjectByClassName(QString::fromUtf8(Name));
        ASSERT_TRUE(O) << Name;
        EXPECT_EQ(O->GetKind(), 128);
    }
    ASSERT_TRUE(CreateMapObjectByKind(128));
    EXPECT_TRUE(std::dynamic_pointer_cast<IObjLevels>(CreateMapObjectByKind(128)));
    EXPECT_EQ(DynOf(*NewLevels()), Hex("fe"));
}

TEST(ObjLevels, WrittenBitExact)
{
    auto L = Small();
    EXPECT_EQ(Groups(*L), QStringList{QStringLiteral("1=A")});
    EXPECT_EQ(DynOf(*L), Hex(SmallFixture));
    auto Back = NewLevels();
    QString Log;
    ASSERT_TRUE(Back->LoadFromData(Rec(Hex(SmallFixture)), Log)) << Log.toStdString();
    EXPECT_EQ(DynOf(*Back), Hex(SmallFixture));
    // DynVersion tells the version of the data that was read; for an older record it stays at the
    // old number, as the version 0 test shows.
    EXPECT_EQ(Back->DynVersion(), 3);
}

TEST(ObjLevels, XmlRoundTrip)
{
    auto L = Small();
    L->AddLevel(2, QStringLiteral("Žďár"));
    L->SectionAdd(QStringLiteral("B"));
    const IXmlNodePtr Node = L->SaveToXML();
    const IXmlNodePtr Levels = Node->Find(QStringLiteral("levels"));
    ASSERT_TRUE(Levels);
    EXPECT_EQ(Levels->Caption(), QStringLiteral("vrstvy"));
    // Captions count positions from zero and do not show the stored numbers: node 1 is level 5,
    // and group node 0 is group 1.
    EXPECT_EQ(Levels->Find(QStringLiteral("level"), 1)->Caption(), QStringLiteral("vrstva č. 1"));
    EXPECT_EQ(Levels->Find(QStringLiteral("group"))->Caption(), QStringLiteral("skupina č. 0"));
    auto Back = NewLevels();
    Back->LoadFromXML(Node);
    // Level 5 was added before level 2, yet the table holds them by number.
    EXPECT_EQ(Numbers(*Back), (QList<uint16_t>{2, 5}));
    EXPECT_EQ(Back->GetLevelName(2), QStringLiteral("Žďár"));
    EXPECT_EQ(Groups(*Back), QStringList{QStringLiteral("1=A")});
    // Sections come back sorted.
    EXPECT_EQ(Sections(*Back), (QStringList{QStringLiteral("B"), QStringLiteral("S")}));
}

TEST(ObjLevels, OlderDataVersions)
{
    QString Log;
    auto V0 = NewLevels();
    // Version 0 data has no version byte: 0200 straight after f6 is the level count 2. The record
    // version 0.0 is what lets the reader tell; under a current record the same 02 would be taken
    // for data version 2.
    ASSERT_TRUE(V0->LoadFromData(Rec(Hex(Version0), TVersion{0, 0}), Log)) << Log.toStdString();
    EXPECT_EQ(V0->DynVersion(), 0);
    // The data holds level 3 before level 1, and loading sorts them. Group 1 "X" is made from the
    // name "X\Y", since this layout stores no groups.
    EXPECT_EQ(Numbers(*V0), (QList<uint16_t>{1, 3}));
    // The name is stored as Windows-1250 bytes, where f8 is "ř" and ed is "í".
    EXPECT_EQ(V0->GetLevelName(3), QStringLiteral("Příbram"));
    EXPECT_EQ(Groups(*V0), QStringList{QStringLiteral("1=X")});

    auto V1 = NewLevels();
    ASSERT_TRUE(V1->LoadFromData(Rec(Hex(Version1)), Log)) << Log.toStdString();
    // Stored as "b", "a" and sorted on loading.
    EXPECT_EQ(Sections(*V1), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(V1->GetLevelName(2), QStringLiteral("F\\G"));
    EXPECT_EQ(Groups(*V1), QStringList{QStringLiteral("1=F")});

    auto V2 = NewLevels();
    ASSERT_TRUE(V2->LoadFromData(Rec(Hex(Version2)), Log)) << Log.toStdString();
    EXPECT_EQ(V2->GetLevelName(7), QStringLiteral("ab"));
    EXPECT_EQ(Groups(*V2), QStringList{QStringLiteral("4=g")});
    // Written again in the current version.
    EXPECT_EQ(DynOf(*V2).mid(0, 2), Hex("f603"));
}

TEST(ObjLevels, UnknownDataVersionLeavesTheTable)
{
    auto L = Small();
    // Taken before the load, so the comparison at the end shows that the section, level and group
    // all survive the refusal.
    const QByteArray Before = DynOf(*L);
    QString Log;
    EXPECT_FALSE(L->LoadFromData(Rec(Hex("f6 07 00000000 fe")), Log));
    EXPECT_EQ(Log, QStringLiteral("chyba čtení: neznámá verze dat (7)"));
    EXPECT_EQ(DynOf(*L), Before);
}

TEST(ObjLevels, RepeatedAndUnsortedNumbersAreSortedOnLoad)
{
    // Has to exist before the load, because the warning is given while the records are read.
    karbo::test::LogCapture Log;
    // Levels 7 "a", 3 "b", 7 "c" as version 3.
    const QByteArray Dyn = Hex("f6 03 00000000 03000000 0700 01000000 6100 0300 01000000 6200"
                               " 0700 01000000 6300 00000000 fe");
    auto L = NewLevels();
    QString Text;
    ASSERT_TRUE(L->LoadFromData(Rec(Dyn), Text));
    EXPECT_EQ(Numbers(*L), (QList<uint16_t>{3, 7}));
    // Of the two levels numbered 7 the first one, "a", stays; "c" is dropped with a warning, and
    // the load still succeeds.
    EXPECT_EQ(L->GetLevelName(7), QStringLiteral("a"));
    // Level 3 was second in the data and is first after sorting, so the lookup by number must
    // follow the sorted order.
    EXPECT_EQ(L->GetLevelIndex(3), 0);
    EXPECT_EQ(Log.Lines(mtWrn), QStringList{QStringLiteral("TObjLevels: repeated level number 7 dropped")});
}

TEST(ObjLevels, EveryTruncationFails)
{
    // Each layout is paired with the record version under which it loads, since version 0 is
    // readable just with 0.0.
    deftest::ExpectTruncationsRefused([] { return Small(); }, TObjLevels::Kind,
                                      {{SmallFixture, CurrentObjectVersion},
                                       {Version0, TVersion{0, 0}},
                                       {Version1, CurrentObjectVersion},
                                       {Version2, CurrentObjectVersion}});
}

TEST(ObjLevels, RandomBytesNeverCrash)
{
    deftest::ExpectRandomBytesRefused([] { return Small(); }, TObjLevels::Kind, 4, 4711);
}

TEST(ObjLevels, LevelsAndGroups)
{
    auto L = NewLevels();
    // A blank name is replaced by a default made from the level number.
    EXPECT_TRUE(L->AddLevel(5, QStringLiteral("  ")));
    EXPECT_EQ(L->GetLevelName(5), QStringLiteral("Vrstva č. 5"));
    EXPECT_EQ(L->GroupCount(), 0);
    EXPECT_FALSE(L->AddLevel(5, QStringLiteral("jiná")));
    // Number 6 is free, but the name equals the default name of level 5 apart from case, and names
    // must be unique.
    EXPECT_FALSE(L->AddLevel(6, QStringLiteral("VRSTVA Č. 5")));
    // Each leading part of the path becomes a group, "Silnice" and "Silnice\Hlavní"; the last part
    // is the level's own name and makes none.
    EXPECT_TRUE(L->AddLevel(7, QStringLiteral("Silnice\\Hlavní\\I. třída")));
    EXPECT_EQ(Groups(*L), (QStringList{QStringLiteral("1=Silnice"), QStringLiteral("2=Silnice\\Hlavní")}));
    // Both leading parts already exist as groups, so the count stays 2.
    EXPECT_TRUE(L->AddLevel(3, QStringLiteral("Silnice\\Hlavní\\II. třída")));
    EXPECT_EQ(L->GroupCount(), 2);
    EXPECT_EQ(Numbers(*L), (QList<uint16_t>{3, 5, 7}));
    // One above the highest used number, 7 + 1, although 1, 2, 4 and 6 are free too.
    EXPECT_EQ(L->LevelFreeNumber(), 8);
    EXPECT_EQ(L->AllLevels(), (TWordDynArray{3, 5, 7}));
    EXPECT_EQ(L->GetGroupNumber(QStringLiteral("silnice\\hlavní")), 2);
    // Zero means that no such group exists.
    EXPECT_EQ(L->GetGroupNumber(QStringLiteral("Cesty")), 0);
    EXPECT_TRUE(L->RemoveLevel(5));
    EXPECT_FALSE(L->RemoveLevel(5));
    EXPECT_FALSE(L->AddGroup(1, QStringLiteral("x")));
    EXPECT_TRUE(L->AddGroup(9, QString()));
    EXPECT_EQ(L->GetGroupRec(2).Name, QStringLiteral("Skupina č. 9"));
    EXPECT_EQ(L->GroupFreeNumber(), 10);
    // Renaming makes missing groups just as adding does; the new one takes the next free number,
    // 10, after the 9 added above.
    L->SetLevelName(3, QStringLiteral("Nové\\x"));
    EXPECT_EQ(L->GetGroupNumber(QStringLiteral("Nové")), 10);
    // There is no level 99, so the call does nothing and must not leave a group behind either.
    L->SetLevelName(99, QStringLiteral("Jiné\\x"));
    EXPECT_EQ(L->GetGroupNumber(QStringLiteral("Jiné")), 0);
}

TEST(ObjLevels, FreeNumbersWhenTheLastIsTaken)
{
    auto L = NewLevels();
    EXPECT_EQ(L->LevelFreeNumber(), 1);
    // With 65535 taken, highest plus one would no longer fit in 16 bits, so the lowest gap is used
    // instead: 3 first, and 5 once 3 is filled.
    for (uint16_t n : {uint16_t(1), uint16_t(2), uint16_t(4), uint16_t(65535)})
        L->AddLevel(n, QString());
    EXPECT_EQ(L->LevelFreeNumber(), 3);
    L->AddLevel(3, QString());
    EXPECT_EQ(L->LevelFreeNumber(), 5);
    EXPECT_TRUE(L->AddGroup(65535, QStringLiteral("g")));
    // The same rule for groups; numbering starts at 1, so 0 is not offered.
    EXPECT_EQ(L->GroupFreeNumber(), 1);
}

TEST(ObjLevels, FindLevelNameOfLevelZeroIsZero)
{
    auto L = NewLevels();
    L->AddLevel(0, QStringLiteral("Nula"));
    L->AddLevel(4, QStringLiteral("Čtyři"));
    // Zero is returned both for the level numbered 0 and for an unknown name, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(L->FindLevelName(QStringLiteral("nula")), 0);
    EXPECT_EQ(L->FindLevelName(QStringLiteral("čtyři")), 4);
    EXPECT_EQ(L->FindLevelName(QStringLiteral("pět")), 0);
}

TEST(ObjLevels, ShortAndLongNames)
{
    auto L = NewLevels();
    L->AddLevel(4, QStringLiteral("Silnice\\Hlavní\\I. třída"));
    // The short name is the part after the last backslash. The flag puts the number in front, and
    // the given text replaces the name of a level that does not exist.
    EXPECT_EQ(L->GetLevelShortName(4, QStringLiteral("???"), false), QStringLiteral("I. třída"));
    EXPECT_EQ(L->GetLevelShortName(4, QStringLiteral("???"), true), QStringLiteral("4 I. třída"));
    EXPECT_EQ(L->GetLevelShortName(9, QStringLiteral("???"), true), QStringLiteral("9 ???"));
    // The long name keeps all parts and puts the given separator in place of each backslash.
    EXPECT_EQ(L->GetLevelLongName(4, QStringLiteral("???"), false, QStringLiteral(" / ")),
              QStringLiteral("Silnice / Hlavní / I. třída"));
    EXPECT_EQ(L->GetLevelLongName(4, QStringLiteral("???"), true, QStringLiteral("\\")),
              QStringLiteral("4 Silnice\\Hlavní\\I. třída"));
}

TEST(ObjLevels, Orders)
{
    auto L = NewLevels();
    L->AddLevel(1, QStringLiteral("Zeď"));
    L->AddLevel(2, QStringLiteral("B\\Čára"));
    L->AddLevel(3, QStringLiteral("A\\Hrana"));
    L->AddLevel(4, QStringLiteral("Chodník"));
    L->AddLevel(5, QStringLiteral("B\\Alej"));
    // Groups: B is 1, A is 2.
    EXPECT_EQ(L->LevelOrder(lsNumber), (TWordDynArray{1, 2, 3, 4, 5}));
    // "ch" after "h" in Czech.
    EXPECT_EQ(L->LevelOrder(lsName), (TWordDynArray{5, 2, 3, 4, 1}));
    // Levels without a group come first (1, 4), then group 1 "B" (2, 5) and group 2 "A" (3), by
    // level number within each.
    EXPECT_EQ(L->LevelOrder(lsGroupeNumber), (TWordDynArray{1, 4, 2, 5, 3}));
    // Levels without a group again lead, now by name (Chodník, Zeď), then group A (Hrana) and
    // group B (Alej, Čára).
    EXPECT_EQ(L->LevelOrder(lsGroupeName), (TWordDynArray{4, 1, 3, 5, 2}));
}

TEST(ObjLevels, AssignFromAnotherClassChangesNothing)
{
    auto L = Small();
    // Shares the base class of the table but is not a levels table, so the refusal has to come
    // from the type check in Assign; the XML methods are empty because they are not needed here.
    class TOther : public TNVObject
    {
    public:
        QString ClassName() const override { return QStringLiteral("TOther"); }
        void SaveToXMLDyn(const IXmlNodePtr&) override {}
        void LoadFromXMLDyn(const IXmlNodePtr&) override {}

    protected:
        IMapObjectPtr NewInstance() const override { return NewMapObject<TOther>(); }
    };
    auto Other = NewMapObject<TOther>();
    EXPECT_THROW(L->Assign(*Other), EIntfCastError);
    EXPECT_EQ(DynOf(*L), Hex(SmallFixture));
    auto Copy = NewLevels();
    Copy->Assign(*L);
    EXPECT_EQ(DynOf(*Copy), Hex(SmallFixture));
}

TEST(ObjLevels, Report)
{
    auto L = NewLevels();
    L->SectionAdd(QStringLiteral("S1"));
    L->SectionAdd(QStringLiteral("S2"));
    L->AddLevel(12, QStringLiteral("Silnice"));
    QStringList Info;
    L->InfoNVData(Info);
    EXPECT_EQ(Info, (QStringList{QStringLiteral("Vrstvy: "), QStringLiteral("   Oddíly: S1, S2"),
                                 QStringLiteral("   Počet vrstev: 1"), QStringLiteral("    č.  vrstva     jméno"),
                                 QStringLiteral("  ") + QString(103, QLatin1Char('-')),
                                 QStringLiteral("    1.     12   Silnice")}));
    // Emptied so that the exact comparison covers the second report alone. Without levels the
    // column heading and the rule are left out as well.
    Info.clear();
    NewLevels()->InfoNVData(Info);
    EXPECT_EQ(Info, (QStringList{QStringLiteral("Vrstvy: "), QStringLiteral("   Oddíly: "),
                                 QStringLiteral("   Počet vrstev: 0")}));
}

} // namespace

} // namespace objlevelstest
