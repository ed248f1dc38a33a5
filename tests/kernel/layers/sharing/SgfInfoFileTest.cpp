// The sharing table over the embedded engine: its layout, the two open
// forms, reading every row and rewriting them all in one transaction.
#include "SharingFixture.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"

using namespace sharingtest;

// No row is written first, so opening with false, the layer's form, has to create the table
// itself. The field count is a fatal check because the fields are indexed right after it; a
// missing column then ends the test instead of reading past the list.
TEST_F(SharingTest, TableIsCreatedWithItsColumnsIndexAndInformation)
{
    TIdaError error;
    const TSgfInfoFilePtr file = TSgfInfoFile::Open(false, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    const IidaTablePtr table = file->Table();
    ASSERT_TRUE(table);
    const TidaFields fields = table->GetFieldList();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].Name, "SharingName");
    EXPECT_EQ(fields[0].DataType, idaAnsiString);
    EXPECT_EQ(fields[0].DataSize, 32);
    EXPECT_EQ(fields[0].Caption, u("Sdílení"));
    EXPECT_EQ(fields[1].Name, "Use");
    EXPECT_EQ(fields[1].DataType, idaBoolean);
    EXPECT_EQ(fields[1].Caption, u("Použít"));
    EXPECT_EQ(fields[2].Name, "Cfg");
    EXPECT_EQ(fields[2].DataType, idaBlob);
    EXPECT_EQ(fields[2].Caption, u("Nastavení"));
    const TidaTableInfo info = table->GetTableInfo();
    EXPECT_EQ(info.FileType, ftSgfInfo);
    EXPECT_EQ(info.Version.Major, 1);
    EXPECT_EQ(info.Version.Minor, 2);
    EXPECT_EQ(info.RecordSize, 9);
    // Owner and application name are compared with the connection's own values, so the check
    // follows whatever application the fixture logs in as.
    EXPECT_EQ(info.Owner, Map->GetAsc()->GetAppOwner());
    EXPECT_EQ(info.AppName, Map->GetAsc()->GetAppName());
    file->Close();
}

TEST_F(SharingTest, OpenFormsDifferOnlyInRestructuring)
{
    const TidaTableOpenOptions layer = TSgfInfoFile::OpenOptions(false);
    const TidaTableOpenOptions admin = TSgfInfoFile::OpenOptions(true);
    for (TidaTableOpenOption o : {ooCanCreate, ooTestType, ooTestVersion, ooTestApp, ooTestRecordSize, ooTestFields,
                                  ooTestIndices}) {
        EXPECT_TRUE(layer.Contains(o)) << int(o);
        EXPECT_TRUE(admin.Contains(o)) << int(o);
    }
    EXPECT_TRUE(layer.Contains(ooCanRestructure));
    EXPECT_FALSE(admin.Contains(ooCanRestructure));
    // Taking the one differing option out and comparing whole sets also catches an option added to
    // just one form, which the loop over the listed options would miss.
    TidaTableOpenOptions rest = layer;
    rest.Exclude(ooCanRestructure);
    EXPECT_EQ(rest, admin);
}

TEST_F(SharingTest, ReadAllGivesEveryRowByNameWithoutRegardToCase)
{
    const auto def = TMapCfgStorage::Create();
    def->WriteInteger(Sgf::GrfSection, Sgf::CountKey, 2);
    // The rows go in unsorted and must come back in name order without regard to case: "Alfa"
    // before "beta", and the three-letter name before the four-letter one.
    ASSERT_TRUE(WriteRows({Row(u("beta"), true), Row(u("Alfa"), false, def), Row(u("Žžžž"), true),
                           Row(u("ŽŽŽ"), true)}));
    const TSgfInfoArray rows = StoredRows();
    // A name sorting after "ŽŽŽ" is read too.
    EXPECT_EQ(Names(rows), QStringList({u("Alfa"), u("beta"), u("ŽŽŽ"), u("Žžžž")}));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_FALSE(rows[0].Use);
    EXPECT_TRUE(rows[1].Use);
    // The default 0 differs from the stored 2, so a definition lost on its way through the table
    // cannot pass for a read one.
    EXPECT_EQ(TSgfInfoFile::DefinitionOf(rows[0])->ReadInteger(Sgf::GrfSection, Sgf::CountKey, 0), 2);
    // A row without a definition gives an empty one.
    EXPECT_EQ(TSgfInfoFile::DefinitionOf(rows[1])->GetCount(), 0);
}

TEST_F(SharingTest, WriteAllThatFailsMidwayKeepsTheOldRows)
{
    ASSERT_TRUE(WriteRows({Row(u("Stará"), true), Row(u("Druhá"), false)}));
    TIdaError error;
    const TSgfInfoFilePtr file = TSgfInfoFile::Open(true, error);
    ASSERT_TRUE(file);
    // The second row collides with the first in the unique index that
    // ignores case: the add fails after the table was emptied.
    EXPECT_FALSE(file->WriteAll({Row(u("Nová"), true), Row(u("NOVÁ"), true)}));
    // The reason of the failure stays with the file object, where the caller can fetch it after
    // WriteAll has returned false.
    EXPECT_FALSE(file->WriteErrorText().isEmpty());
    file->Close();
    // The names are read anew after the failed file is closed, so they show what the table holds
    // and not what the object remembers.
    EXPECT_EQ(Names(StoredRows()), QStringList({u("Druhá"), u("Stará")}));
}

// An empty list is a valid rewrite and not a request to do nothing: the row "A" has to go.
TEST_F(SharingTest, WriteAllOfNothingEmptiesTheTable)
{
    ASSERT_TRUE(WriteRows({Row(u("A"), true)}));
    ASSERT_TRUE(WriteRows({}));
    EXPECT_TRUE(StoredRows().isEmpty());
}

// Both opens succeed side by side; it is Lock that excludes the second holder, and Unlock by the
// first is enough to let it in, without closing the file.
TEST_F(SharingTest, LockIsRefusedToASecondHolder)
{
    TIdaError error;
    const TSgfInfoFilePtr first = TSgfInfoFile::Open(true, error);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->Lock());
    const auto session = Map->GetIda()->GetSession(Map->GetIda()->GetDefaultSession());
    // Another session of the same server: a second administrator.
    TIdaError error2;
    const TSgfInfoFilePtr second = TSgfInfoFile::Open(true, error2);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->Lock());
    first->Unlock();
    EXPECT_TRUE(second->Lock());
    second->Unlock();
    (void)session;
    first->Close();
    second->Close();
}

// The report is called directly with an error code, so no damaged table has to be prepared.
// "SfgInfo" is the spelling the message must carry, although the class names have "Sgf".
TEST_F(SharingTest, UnopenableTableIsReportedWithItsNames)
{
    TScriptedMessages shown;
    TSgfInfoFile::ReportOpenError(TIdaError(idaNotImplemented));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(u("tabulku sdílených souborů")));
    EXPECT_TRUE(shown.Texts[0].contains(World.CfgDb));
    EXPECT_TRUE(shown.Texts[0].contains(u("SfgInfo")));
}
