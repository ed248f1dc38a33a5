// The definition of a sharing: its text form, the stored passwords, the
// choice and completion of a binding, and the ".sgf" file with its masks
// through the real template manager.
#include "SharingFixture.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/TemplateIntf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>

using namespace sharingtest;
using Sgf::TSgfBinding;
using Sgf::TSgfTableRef;

namespace sgfdefinitiontest {

// Builds a definition from its text lines, the same form in which a ".sgf" file holds it.
IMapCfgStoragePtr FromLines(const QStringList& Lines)
{
    auto def = TMapCfgStorage::Create();
    def->SetStrings(Lines);
    return def;
}

// Both masks contain Czech letters, so a mistake in the conversion to ANSI bytes and back shows up
// in the comparisons.
const QString MaskA = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Mask><Edit Name=\"Číslo\"/></Mask>\n");
const QString MaskC = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Mask><Label Text=\"Žluť\"/></Mask>\n");

} // namespace sgfdefinitiontest

using namespace sgfdefinitiontest;

TEST(SgfDefinition, TextFormRoundTripKeepsIndexedKeysAndFileSections)
{
    const IMapCfgStoragePtr def = FromLines({u("; a comment"), u("Lost=before any section"), u("[Grf]"),
                                             u("Count = 1"), u("DatabaseName0=Mapy"), u("TableName0=Silnice"),
                                             u(""), u("[Grf\\File0]"), u("Draw=01"), u("[Dat]"), u("Count=0")});
    // A key that stands before the first section belongs nowhere and is dropped, not filed under
    // an empty section name.
    EXPECT_FALSE(def->KeyExists(u(""), u("Lost")));
    // The blanks around the equals sign are ignored. The fallback -1 could not be mistaken for the
    // stored 1.
    EXPECT_EQ(def->ReadInteger(Sgf::GrfSection, Sgf::CountKey, -1), 1);
    const TSgfTableRef f = Sgf::GraphicFile(*def, 0);
    EXPECT_EQ(f.DatabaseName, u("Mapy"));
    EXPECT_EQ(f.TableName, u("Silnice"));
    // The lines hold no password key for file 0, which reads as an empty password and not as an
    // error.
    EXPECT_TRUE(f.Password.isEmpty());
    // Through the stored form of the table's column and back.
    const TSgfInfo row{u("S"), true, TSgfInfoFile::DefinitionStream(def)};
    const IMapCfgStoragePtr back = TSgfInfoFile::DefinitionOf(row);
    QStringList a, b;
    def->GetStrings(a);
    back->GetStrings(b);
    // Both lists come from GetStrings, so the stored form is compared with the definition's own
    // text and not with the input lines.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.contains(u("[Grf\\File0]")));
    EXPECT_TRUE(a.contains(u("DatabaseName0=Mapy")));
}

TEST(SgfDefinition, PasswordsAreEncipheredUnderTheTableName)
{
    const auto def = TMapCfgStorage::Create();
    Sgf::WriteGraphicFile(*def, 0, {u("Mapy"), u("Silnice"), u("tajné")});
    // The file's index is part of the key, as in DatabaseName0 and TableName0, so all files share
    // the one section.
    const QString stored = def->ReadString(Sgf::GrfSection, u("BPassword0"), QString());
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, u("tajné"));
    EXPECT_EQ(Sgf::GraphicFile(*def, 0).Password, u("tajné"));
    // The table renamed outside the dialogs: the password no longer deciphers.
    def->WriteString(Sgf::GrfSection, u("TableName0"), u("Silnice2"));
    // The table's name takes part in the cipher. Changing TableName0 alone therefore spoils the
    // password, and a rename has to write the whole entry again through WriteGraphicFile.
    EXPECT_NE(Sgf::GraphicFile(*def, 0).Password, u("tajné"));
    // Empty stays empty.
    Sgf::WriteGraphicFile(*def, 1, {u("Mapy"), u("Řeky"), QString()});
    // The fallback "x" would come back if the key were missing, so an empty result shows that the
    // empty password is stored as it is, without being enciphered.
    EXPECT_TRUE(def->ReadString(Sgf::GrfSection, u("BPassword1"), u("x")).isEmpty());
}

TEST(SgfDefinition, SupportTableTakesThePlainPasswordElseTheEncipheredOne)
{
    const auto def = TMapCfgStorage::Create();
    Sgf::WriteSupportTable(*def, Sgf::skCodeBook, {u("Db"), u("Codes"), u("heslo")});
    // WriteSupportTable stores just the enciphered form. The plain key is for definitions that
    // carry it already, and when both exist, as below, the plain one wins.
    EXPECT_FALSE(def->KeyExists(u("CodeBook"), u("Password")));
    // What the definition dialog writes opens with its password.
    EXPECT_EQ(Sgf::SupportTable(*def, Sgf::skCodeBook), (TSgfTableRef{u("Db"), u("Codes"), u("heslo")}));
    def->WriteString(u("CodeBook"), u("Password"), u("plain"));
    EXPECT_EQ(Sgf::SupportTable(*def, Sgf::skCodeBook).Password, u("plain"));
}

struct TCountCase
{
    const char* Name;
    QStringList Lines;
    int Files;
    int Bindings;
};

void PrintTo(const TCountCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SgfEntryCount : public testing::TestWithParam<TCountCase>
{
};

// A definition from elsewhere states its counts: as many entries are read
// as it states, but never more than it holds.
TEST_P(SgfEntryCount, ReadsWhatTheDefinitionStatesUpToWhatItHolds)
{
    const TCountCase& c = GetParam();
    const IMapCfgStoragePtr def = FromLines(c.Lines);
    EXPECT_EQ(Sgf::GraphicFileCount(*def), c.Files);
    // The last argument is the number assumed when the section states no count. For bindings it is
    // 1; graphic files count as 0 in that case.
    EXPECT_EQ(Sgf::EntryCount(*def, Sgf::DatSection, 1), c.Bindings);
}

// A stated count is cut to what the section holds, judged by the highest index in use: entries 0
// and 2 justify a count of 3 although entry 1 is empty, while 2000000000 with one entry gives 1.
// When nothing is held the assumed number remains, 0 files and 1 binding. A negative count gives 0
// for both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SgfEntryCount,
    testing::Values(
        TCountCase{"NoCounts", {u("[Style]"), u("TableName=S")}, 0, 1},
        TCountCase{"AsStated",
                   {u("[Grf]"), u("Count=2"), u("TableName0=A"), u("TableName1=B"), u("[Dat]"), u("Count=0")}, 2, 0},
        TCountCase{"StatedButEmptyEntriesKept",
                   {u("[Grf]"), u("Count=3"), u("TableName0=A"), u("DatabaseName2=D"), u("[Dat]"), u("Count=2"),
                    u("TableName0=T"), u("TableName1=")},
                   3, 2},
        TCountCase{"FarBeyondWhatItHolds",
                   {u("[Grf]"), u("Count=2000000000"), u("TableName0=A"), u("[Dat]"), u("Count=2147483647"),
                    u("TableName0=T")},
                   1, 1},
        TCountCase{"FarBeyondAndNothingHeld", {u("[Grf]"), u("Count=99999"), u("[Dat]"), u("Count=99999")}, 0, 1},
        TCountCase{"Negative", {u("[Grf]"), u("Count=-5"), u("[Dat]"), u("Count=-1")}, 0, 0}),
    [](const testing::TestParamInfo<TCountCase>& i) { return std::string(i.param.Name); });

struct TBindingCase
{
    const char* Name;
    QStringList Lines;
    uint16_t Level;
    // The three texts are the mask, the database and the table, in that order.
    TSgfBinding Expected;
};

void PrintTo(const TBindingCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SgfBindingSearch : public testing::TestWithParam<TBindingCase>
{
};

TEST_P(SgfBindingSearch, FirstMatchingBindingWins)
{
    const TBindingCase& c = GetParam();
    EXPECT_EQ(Sgf::FindBinding(*FromLines(c.Lines), c.Level), c.Expected);
}

// A binding for level 0 suits any level, and the first suitable one wins even when a later one
// names the level exactly: level 5 gets "All" in the first case and "Five" in the second. No match
// gives an empty binding, and so does a definition without a binding section.
INSTANTIATE_TEST_SUITE_P(
    Cases, SgfBindingSearch,
    testing::Values(
        TBindingCase{"LevelZeroBeforeOwnLevel",
                     {u("[Dat]"), u("Count=2"), u("Level0=0"), u("TableName0=All"), u("MaskName0=M0"),
                      u("Level1=5"), u("TableName1=Five")},
                     5,
                     {u("M0"), u(""), u("All")}},
        TBindingCase{"OwnLevelBeforeLevelZero",
                     {u("[Dat]"), u("Count=2"), u("Level0=5"), u("TableName0=Five"), u("DatabaseName0=D"),
                      u("Level1=0"), u("TableName1=All")},
                     5,
                     {u(""), u("D"), u("Five")}},
        TBindingCase{"OtherLevelOnly",
                     {u("[Dat]"), u("Count=1"), u("Level0=7"), u("TableName0=Seven")},
                     5,
                     {}},
        TBindingCase{"NoDatSectionReadsEmptyBindingZero", {u("[Grf]"), u("Count=0")}, 3, {}},
        TBindingCase{"MissingCountCountsAsOne", {u("[Dat]"), u("TableName0=T"), u("Level0=0")}, 3,
                     {u(""), u(""), u("T")}}),
    [](const testing::TestParamInfo<TBindingCase>& i) { return std::string(i.param.Name); });

struct TCompleteCase
{
    const char* Name;
    TSgfBinding Binding;
    // Tells whether all stars in the table text are replaced or just the first: "*_*" becomes
    // "Roads_Roads" or "Roads_*".
    bool Every;
    TSgfBinding Expected;
};

void PrintTo(const TCompleteCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SgfBindingCompletion : public testing::TestWithParam<TCompleteCase>
{
};

TEST_P(SgfBindingCompletion, CompletesForTheFile)
{
    const TCompleteCase& c = GetParam();
    EXPECT_EQ(Sgf::CompleteBinding(c.Binding, u("FileDb"), u("Roads"), c.Every), c.Expected);
}

// In a plain table name a star stands for the file's table. In an SQL text just the star between
// percent signs is replaced, percent signs included, so the one in "select *" survives. An empty
// database is filled with the file's, a given one is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SgfBindingCompletion,
    testing::Values(
        TCompleteCase{"LowerCaseSqlReplacesOnlyPercentStar",
                      {u(""), u("Db"), u("select * from T where x like '%*%'")},
                      true,
                      {u(""), u("Db"), u("select * from T where x like 'Roads'")}},
        TCompleteCase{"StarSuffix", {u(""), u("Db"), u("*_x")}, true, {u(""), u("Db"), u("Roads_x")}},
        TCompleteCase{"StarAlone", {u(""), u("Db"), u("*")}, true, {u(""), u("Db"), u("Roads")}},
        TCompleteCase{"EmptyDatabaseBecomesTheFiles", {u("M"), u(""), u("T")}, true,
                      {u("M"), u("FileDb"), u("T")}},
        TCompleteCase{"EveryStar", {u(""), u("Db"), u("*_*")}, true, {u(""), u("Db"), u("Roads_Roads")}},
        TCompleteCase{"FirstStarOnly", {u(""), u("Db"), u("*_*")}, false, {u(""), u("Db"), u("Roads_*")}}),
    [](const testing::TestParamInfo<TCompleteCase>& i) { return std::string(i.param.Name); });

TEST(SgfDefinition, DocumentsTableReplacesEveryStar)
{
    const IMapCfgStoragePtr def =
        FromLines({u("[Documents]"), u("DatabaseName=Doc"), u("TableName=*_doc*"), u("Password=p")});
    // Both stars are replaced, which turns "*_doc*" into "Roads_docRoads", and the password is
    // taken from the plain key.
    EXPECT_EQ(Sgf::DocumentsTable(*def, u("Roads")), (TSgfTableRef{u("Doc"), u("Roads_docRoads"), u("p")}));
}

// For "ab" the sum is 0x610 + 0x62 = 0x672. The user's settings are stored under these keys, so a
// change of the hash would cut them off from their sharings.
TEST(SgfDefinition, SharingKeyIsTheElfHashOfTheAnsiBytes)
{
    // The PJW hash of "ab": ((0x61 << 4) + 0x62).
    EXPECT_EQ(Sgf::SharingKey(u("ab")), (0x61u << 4) + 0x62u);
    EXPECT_NE(Sgf::SharingKey(u("Řeky")), Sgf::SharingKey(u("Reky")));
}

TEST(SgfDefinition, ProposedNameIsTheFileNameWithoutFolderAndExtension)
{
    EXPECT_EQ(Sgf::ProposedName(u("/tmp/x/Silnice kraje.sgf")), u("Silnice kraje"));
}

// ---- the ".sgf" file with the real template manager ----------------------------------

class SgfFileTest : public SharingTest
{
protected:
    // The second binding names a mask that no test here stores, so the export always meets one it
    // cannot find.
    IMapCfgStoragePtr ThreeBindings()
    {
        return FromLines({u("[Dat]"), u("Count=3"), u("MaskName0=Maska A"), u("MaskName1=Chybí"),
                          u("MaskName2=Maska C"), u("TableName0=T0")});
    }
    QStringList Lines(const QString& File)
    {
        QFile f(File);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = AnsiDecode(f.readAll()).split(u("\r\n"));
        // The closing line end leaves one empty piece after the split. Just that piece is removed,
        // so a real empty line at the end of the file still counts.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    QTemporaryDir Dir;
};

TEST_F(SgfFileTest, ExportCarriesTheDefinitionAndTheStoredMasks)
{
    ASSERT_TRUE(World.Mgr->Write(tmDbMask, u("SGF"), tacCommon, u("Maska A"), MaskA, false));
    ASSERT_TRUE(World.Mgr->Write(tmDbMask, u("SGF"), tacCommon, u("Maska C"), MaskC, false));
    const IMapCfgStoragePtr def = ThreeBindings();
    const QString file = Dir.filePath(u("a.sgf"));
    TScriptedMessages shown;
    ASSERT_TRUE(Sgf::ExportToFile(def, file, World.Mgr.get()));
    EXPECT_EQ(shown.Texts, QStringList({u("Export definice sdílení úspěšně dokončen.")}));
    const QStringList lines = Lines(file);
    QStringList expected;
    def->GetStrings(expected);
    // The four extra lines are the empty one, the section header and the two masks. Stopping here
    // keeps the index reads below within the list.
    ASSERT_GE(lines.size(), expected.size() + 4);
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_EQ(lines[expected.size()], u(""));
    EXPECT_EQ(lines[expected.size() + 1], u("[DbMask]"));
    const QStringList masks = lines.mid(expected.size() + 2);
    // The missing mask is left out without renumbering the rest: a mask carries the index of its
    // binding, so 0 is followed by 2.
    ASSERT_EQ(masks.size(), 2);
    EXPECT_TRUE(masks[0].startsWith(u("Mask0=")));
    EXPECT_TRUE(masks[1].startsWith(u("Mask2=")));
    // The first six characters are "Mask0="; the rest is the Base64 form of the mask's ANSI bytes,
    // which keeps a text of many lines on one line.
    EXPECT_EQ(AnsiDecode(QByteArray::fromBase64(masks[0].mid(6).toLatin1())), MaskA);
    EXPECT_EQ(AnsiDecode(QByteArray::fromBase64(masks[1].mid(6).toLatin1())), MaskC);
}

TEST_F(SgfFileTest, ExportWithoutMasksIsTheDefinitionAndOneEmptyLine)
{
    const IMapCfgStoragePtr def = FromLines({u("[Grf]"), u("Count=0")});
    QStringList expected;
    def->GetStrings(expected);
    // The empty line is written even when no mask follows, but the mask section's header is not.
    expected << QString();
    EXPECT_EQ(Sgf::ExportLines(def, World.Mgr.get()), expected);
}

TEST_F(SgfFileTest, ImportWritesMasksAsksBeforeOverwritingAndStripsThem)
{
    ASSERT_TRUE(World.Mgr->Write(tmDbMask, u("SGF"), tacCommon, u("Maska A"), MaskA, false));
    ASSERT_TRUE(World.Mgr->Write(tmDbMask, u("SGF"), tacCommon, u("Maska C"), MaskC, false));
    const QStringList lines = Sgf::ExportLines(ThreeBindings(), World.Mgr.get());
    // The stored "Maska A" changes; the import must ask before it goes back.
    const QString changed = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Mask/>\n");
    ASSERT_TRUE(World.Mgr->Write(tmDbMask, u("SGF"), tacCommon, u("Maska A"), changed, false));
    // With "Maska C" deleted, the import can write it without a question, while "Maska A" exists
    // with another text and needs one.
    ASSERT_TRUE(World.Mgr->Delete(tmDbMask, u("SGF"), tacCommon, u("Maska C")));
    QStringList asked;
    const IMapCfgStoragePtr def = Sgf::ImportLines(lines, World.Mgr.get(), [&](const QString& Name) {
        asked << Name;
        return false;
    });
    // One question is asked, for the mask that would be overwritten. The binding with the missing
    // mask brings no mask line and so raises none.
    EXPECT_EQ(asked, QStringList({u("Maska A")}));
    QString a, c;
    ASSERT_TRUE(World.Mgr->Read(tmDbMask, u("SGF"), tacCommon, u("Maska A"), a));
    // The answer was false, so the stored text stays and the one from the file is passed over.
    EXPECT_EQ(a, changed);
    ASSERT_TRUE(World.Mgr->Read(tmDbMask, u("SGF"), tacCommon, u("Maska C"), c));
    EXPECT_EQ(c, MaskC);
    // The masks now live in the template manager, so their section is removed from the definition,
    // while the bindings keep the mask names that lead to them.
    EXPECT_FALSE(def->ExistsSection(u("DbMask")));
    EXPECT_EQ(def->ReadString(u("Dat"), u("MaskName2"), QString()), u("Maska C"));
}

TEST_F(SgfFileTest, ImportOfAMaskThatIsNoXmlReportsTheWriteError)
{
    // The Base64 text itself is valid, but the element inside is never closed, so the failure
    // comes from writing the mask and not from decoding it.
    const QStringList lines = {u("[Dat]"), u("Count=1"), u("MaskName0=Zlá"), u(""), u("[DbMask]"),
                               u("Mask0=") + QString::fromLatin1(QByteArray("<Mask><neuzavřeno>").toBase64())};
    TScriptedMessages shown;
    // No question is needed because "Zlá" is not stored yet, so the callback may be null here.
    const IMapCfgStoragePtr def = Sgf::ImportLines(lines, World.Mgr.get(), nullptr);
    EXPECT_EQ(shown.Texts, QStringList({u("Chyba při zápisu šablony")}));
    EXPECT_FALSE(World.Mgr->Exists(tmDbMask, u("SGF"), tacCommon, u("Zlá")));
    // The section is removed even though the mask could not be written; the message is the one
    // sign of the loss.
    EXPECT_FALSE(def->ExistsSection(u("DbMask")));
}

TEST(SgfDefinition, ImportWithoutTemplateManagerKeepsTheMasks)
{
    const QStringList lines = {u("[Dat]"), u("Count=1"), u("MaskName0=M"), u(""), u("[DbMask]"), u("Mask0=QUJD")};
    // Without a manager the masks cannot be stored anywhere, so their section stays in the
    // definition with its text unchanged.
    const IMapCfgStoragePtr def = Sgf::ImportLines(lines, nullptr, nullptr);
    EXPECT_EQ(def->ReadString(u("DbMask"), u("Mask0"), QString()), u("QUJD"));
}
