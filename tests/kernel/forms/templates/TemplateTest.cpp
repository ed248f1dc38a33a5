// The settings-template manager on real store files of the embedded engine,
// reached as the program reaches them: through the thread's registry with the
// database manager, the stand-in application-server client (the common table
// in the template module's database, the private one in the configuration
// database) and the stand-in system administration.
#include "kernel/base/AnsiText.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/templates/Template.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecord.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace templatetest {

namespace {

// The names keep the two tables apart: the common one lies in TplDb and the private one in CfgDb,
// so a query on one database can't pick up rows of the other.
const QString AppName = QStringLiteral("Karbolinex");
const QString CfgDb = QStringLiteral("CfgData");
const QString TplDb = QStringLiteral("TplData");

// Fails the step that writes the template, after the old default was cleared.
class TFailingTemplateFile : public TTemplateFile
{
public:
    using TTemplateFile::TTemplateFile;

protected:
    // Both records are ignored and nothing is stored. Attached to the manager's own common table,
    // this makes Write break off halfway, which is how the tests reach its rollback.
    bool PutRecord(const void*, const void*) override { return false; }
};

// Each test gets a fresh world with user 5 logged in and an activated manager. Tests that need
// another template database call TearDown and then Start with its name, so both functions must
// stand being used a second time within one test.
class Templates : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    Templates() : TStandInWorld(AppName, CfgDb) {}

    void SetUp() override { Start(TplDb); }

    // A server whose template module lies in TemplateDb, created unless asked not to.
    void Start(const QString& TemplateDb, bool CreateTemplateDb = true)
    {
        // The ASSERT macros below leave the function with a plain return, so Start has to stay
        // void.
        App.AppDbName = QStringLiteral("AppData");
        App.ModuleDbNames.insert(amTemplate, TemplateDb);
        ASSERT_TRUE(TStandInWorld::Start({CfgDb}));
        // Without this step the module's database name points at nothing, and the manager comes up
        // with a private table but no common one.
        if (CreateTemplateDb) {
            ASSERT_TRUE(CreateDatabase(TemplateDb));
        }
        // User 5 is the active one, so private templates are stored under 5. User 6 exists only to
        // be switched to later.
        ASSERT_TRUE(LogIn({{5, QStringLiteral("user5")}, {6, QStringLiteral("user6")}}, 5));
        Install();
        Mgr = std::make_shared<TTemplate>();
        // Activate attaches both tables through the registry, so the database manager and the
        // login have to be in place before it.
        Mgr->Activate();
    }

    void TearDown() override
    {
        // Mgr is still null when Start stopped at a failed assertion. A test may also have
        // deactivated the manager itself, so Deactivate can run twice on the same object.
        if (Mgr)
            Mgr->Deactivate();
        Mgr.reset();
        Stop();
    }

    // One number from a query on the store.
    int Scalar(const QString& Database, const QString& Sql)
    {
        const IidaQueryPtr q = Ida->ExecQuery(Session, Database, QString(), Sql, 0);
        // EXPECT is used because ASSERT can't return from a function with a result. The test
        // therefore goes on after a failure, and the next check keeps a null query from being
        // used. The -1 it returns can't equal any count.
        EXPECT_TRUE(q) << Ida->GetLastErrorText().toStdString();
        if (!q || !q->First())
            return -1;
        std::vector<char> rec(size_t(q->GetRecordSize()), 0);
        EXPECT_TRUE(q->RecordRead(rec.data(), false));
        const int value = q->GetValue(rec.data(), 0).toInt();
        q->RecordNull(rec.data());
        return value;
    }

    // Groups of the common table that hold more than one default.
    int GroupsWithTwoDefaults()
    {
        // The inner query keeps each mode, group and user with more than one default row, and the
        // outer one counts them. Were A and B both default in "Tisk" for user 0, the answer would
        // be 1. A failed query gives -1, so a comparison with 0 fails then too. User and Default
        // are quoted because they are reserved words in SQL.
        return Scalar(TplDb, QStringLiteral("SELECT COUNT(*) FROM (SELECT Mode, GroupName, \"User\" FROM Template "
                                            "WHERE \"Default\" = TRUE GROUP BY Mode, GroupName, \"User\" "
                                            "HAVING COUNT(*) > 1) AS g"));
    }

    std::shared_ptr<TTemplate> Mgr;
};

TEST_F(Templates, BothTablesAreCreatedAsDeclared)
{
    // The declared constant has to follow the field list. Whoever adds or changes a field must
    // update both, as well as the size of 18 expected below.
    EXPECT_EQ(IdaRecordSize(TTemplateFile::Fields()), TTemplateFile::TableRecordSize);
    for (const ITemplateFilePtr& file : {Mgr->PublicFile(), Mgr->PrivateFile()}) {
        ASSERT_TRUE(file);
        // The fixture's databases start without these tables, so activation itself must have
        // created them.
        EXPECT_TRUE(file->GetStateOptions().Contains(soCreated));
        const TidaTableInfo info = file->GetTableInfo();
        EXPECT_EQ(info.FileType, ftTemplate);
        EXPECT_EQ(info.Version, TVersion::Make(1, 5));
        EXPECT_EQ(info.RecordSize, 18);

        const IidaDataSourcePtr ds = file->GetDataSource();
        const TidaFields fields = ds->GetFieldList();
        // The rows are compared by position, so their order is part of the check. Only the two
        // short strings carry a length, 255 and 64, and these are the limits at which Write
        // refuses a name.
        struct
        {
            const char* Name;
            TidaFieldType Type;
            int Size;
            const char* Caption;
        } const expected[] = {{"Mode", idaByte, 0, "Typ šablony"},       {"GroupName", idaAnsiString, 255, "Jméno skupiny"},
                              {"User", idaWord32, 0, "Uživatel"},        {"TemplateName", idaAnsiString, 64, "Název šablony"},
                              {"Default", idaBoolean, 0, "Výchozí"},     {"Data", idaAnsiText, 0, "Šablona"}};
        ASSERT_EQ(fields.size(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(fields[i].Name, QString::fromUtf8(expected[i].Name));
            EXPECT_EQ(fields[i].DataType, expected[i].Type) << expected[i].Name;
            EXPECT_EQ(fields[i].DataSize, expected[i].Size) << expected[i].Name;
            EXPECT_EQ(ds->GetFieldCaption(i), QString::fromUtf8(expected[i].Caption));
        }
        const TidaIndices indices = ds->GetIndexList();
        ASSERT_EQ(indices.size(), 2);
        EXPECT_EQ(indices[0].Name, "Template");
        // Uniqueness over these four fields allows one template of a given name per mode, group
        // and user, which is why writing an existing name replaces it.
        EXPECT_EQ(indices[0].Definition, "Mode;GroupName;User;TemplateName");
        EXPECT_TRUE(indices[0].Primary);
        EXPECT_TRUE(indices[0].Unique);
        EXPECT_EQ(indices[1].Name, "Default");
        EXPECT_EQ(indices[1].Definition, "Mode;GroupName;User;Default");
        EXPECT_FALSE(indices[1].Primary);
        // This index can't be unique, since a group may hold many rows without the flag. The table
        // itself therefore doesn't prevent two defaults; Write has to clear the old one.
        EXPECT_FALSE(indices[1].Unique);
    }
    EXPECT_EQ(Mgr->PublicFile()->GetDatabaseName(), TplDb);
    EXPECT_EQ(Mgr->PublicFile()->GetTableName(), "Template");
    EXPECT_EQ(Mgr->PrivateFile()->GetDatabaseName(), CfgDb);
    EXPECT_EQ(Mgr->PrivateFile()->GetTableName(), "PrivateTemplate");
    EXPECT_EQ(TTemplateFile::Fields()[3].OldName, "Name");

    const TWizardFields& wizards = TTemplateFile::Wizards();
    // There is one wizard per field, at the same index: 0 is Mode, 2 is User, 3 is TemplateName
    // and 5 is Data. The user number and the template text are never shown.
    ASSERT_EQ(wizards.size(), 6);
    EXPECT_EQ(wizards[0].DataType, wtTemplateMode);
    EXPECT_EQ(wizards[0].Alignment, waLeftJustify);
    EXPECT_EQ(wizards[2].DataType, wtUpdateUser);
    EXPECT_EQ(wizards[2].Visible, wvNever);
    EXPECT_EQ(wizards[5].Visible, wvNever);
    EXPECT_EQ(wizards[3].Visible, wvShow);
}

TEST_F(Templates, PrivateTemplatesBelongToTheLoggedInUserAndCommonOnesToUserZero)
{
    EXPECT_TRUE(Mgr->Write(tmFilter, "Grf", tacPrivate, "Moje", "<a/>", false));
    EXPECT_TRUE(Mgr->Write(tmFilter, "Grf", tacCommon, "Společná", "<b/>", false));

    QString data;
    // The files are read directly here because they take the user number as an argument, while the
    // manager picks it itself: 5 for the private template, 0 for the common one.
    EXPECT_TRUE(Mgr->PrivateFile()->Read(tmFilter, "Grf", 5, "Moje", data));
    EXPECT_EQ(data, "<a/>");
    EXPECT_TRUE(Mgr->PublicFile()->Read(tmFilter, "Grf", 0, "Společná", data));
    EXPECT_EQ(data, "<b/>");
    // Each of these lookups differs from a stored template in one part, the access or the mode,
    // and that is enough to miss it.
    EXPECT_FALSE(Mgr->Exists(tmFilter, "Grf", tacCommon, "Moje"));
    EXPECT_FALSE(Mgr->Exists(tmFilter, "Grf", tacPrivate, "Společná"));
    EXPECT_FALSE(Mgr->Exists(tmBrowserSetup, "Grf", tacPrivate, "Moje"));

    // The switch happens while the manager stays active, so the user must be asked for at each
    // call. A number remembered from Activate would still find user 5's template here.
    ASSERT_TRUE(SysAdmin->SetActiveUser(6));
    EXPECT_FALSE(Mgr->Exists(tmFilter, "Grf", tacPrivate, "Moje"));
    EXPECT_TRUE(Mgr->Exists(tmFilter, "Grf", tacCommon, "Společná"));
    EXPECT_EQ(Mgr->Count(tmFilter, "Grf", tacPrivate), 0);
    ASSERT_TRUE(SysAdmin->SetActiveUser(5));
    EXPECT_TRUE(Mgr->Exists(tmFilter, "Grf", tacPrivate, "moje")); // names without regard to case
}

TEST_F(Templates, ReadWriteDeleteAndTheirAnswers)
{
    // The leftover text shows that a failed Read empties its output instead of leaving the old
    // content behind.
    QString data = "zbytek";
    EXPECT_FALSE(Mgr->Read(tmSqlQuery, "Dotazy", tacCommon, "Nic", data));
    EXPECT_EQ(data, "");

    EXPECT_TRUE(Mgr->Write(tmSqlQuery, "Dotazy", tacCommon, "První", "SELECT 1", false));
    EXPECT_TRUE(Mgr->Write(tmSqlQuery, "Dotazy", tacCommon, "PRVNÍ", "SELECT 2", false)); // replaces
    // "První" and "PRVNÍ" are the same key, so the second write changed the existing row and the
    // count stays at 1.
    EXPECT_EQ(Mgr->Count(tmSqlQuery, "Dotazy", tacCommon), 1);
    EXPECT_TRUE(Mgr->Read(tmSqlQuery, "dotazy", tacCommon, "první", data));
    EXPECT_EQ(data, "SELECT 2");

    TTemplateCfg cfg;
    // Here the access and name come from the structure and only Data is filled in. A miss empties
    // Data, so stale text never passes for a template.
    cfg.Make(tacCommon, "První", "stará data");
    EXPECT_TRUE(Mgr->Read(tmSqlQuery, "Dotazy", cfg));
    EXPECT_EQ(cfg.Data, "SELECT 2");
    cfg.Make(tacPrivate, "První", "stará data");
    EXPECT_FALSE(Mgr->Read(tmSqlQuery, "Dotazy", cfg));
    EXPECT_EQ(cfg.Data, "");
    cfg.Null();
    EXPECT_EQ(cfg, TTemplateCfg());

    EXPECT_TRUE(Mgr->Delete(tmSqlQuery, "Dotazy", tacCommon, "první"));
    // The row is already gone, and Delete reports true only when it removed something from the
    // table.
    EXPECT_FALSE(Mgr->Delete(tmSqlQuery, "Dotazy", tacCommon, "první"));
    EXPECT_FALSE(Mgr->Exists(tmSqlQuery, "Dotazy", tacCommon, "První"));
    EXPECT_EQ(Mgr->Count(tmSqlQuery, "Dotazy", tacCommon), 0);
}

TEST_F(Templates, EveryNameOfAGroupIsListedAndCountedInKeyOrder)
{
    // More than two batches, and names that sort after "ŽŽŽ".
    QStringList expected;
    // Padding to three digits makes text order agree with number order: 7 becomes "T007" and sorts
    // before "T010". With the two names added below, the group holds 232 templates.
    for (int i = 0; i < 230; ++i)
        expected << QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
    expected << "ŽŽŽa" << "Ωmega";
    // Writing backwards makes the order of insertion the reverse of the expected order, so a list
    // in storage order would fail.
    for (int i = int(expected.size()) - 1; i >= 0; --i)
        ASSERT_TRUE(Mgr->Write(tmAnalyse, "Nehody", tacCommon, expected[i], QString::number(i), false));
    // Neighbours of the group stay outside it.
    ASSERT_TRUE(Mgr->Write(tmAnalyse, "Nehody2", tacCommon, "cizí", "", false));
    // Each neighbour differs in one part of the key: the group name, the mode or the access.
    // "Nehody2" starts with the name sought, so a search by mere prefix would wrongly include it.
    ASSERT_TRUE(Mgr->Write(tmFilter, "Nehody", tacCommon, "cizí", "", false));
    ASSERT_TRUE(Mgr->Write(tmAnalyse, "Nehody", tacPrivate, "cizí", "", false));

    // The entry must disappear, because for the two table accesses ListNames replaces the list.
    // For factory templates it appends instead.
    QStringList names{"zbude?"};
    Mgr->ListNames(tmAnalyse, "Nehody", tacCommon, names);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Mgr->Count(tmAnalyse, "Nehody", tacCommon), expected.size());
    Mgr->ListNames(tmAnalyse, "Nehody", tacPrivate, names);
    EXPECT_EQ(names, QStringList{"cizí"});
    Mgr->ListNames(tmAnalyse, "Prázdná", tacPrivate, names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(Templates, LongNamesAreRefusedAndTextsRoundTrip)
{
    TShownMessages shown;
    // The limit counts characters, not encoded bytes: 64 of these letters take 128 bytes in UTF-8
    // and are still accepted.
    const QString name64(64, u'ř');
    const QString name65(65, u'ř');
    EXPECT_TRUE(Mgr->Write(tmDbMask, "G", tacCommon, name64, "64", false));
    EXPECT_FALSE(Mgr->Write(tmDbMask, "G", tacCommon, name65, "65", false));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains("je delší než 64 znaků")) << shown.Texts[0].toStdString();
    // The group name has its own limit of 255. 256 letters are refused with a second message,
    // while 255 pass without one.
    EXPECT_FALSE(Mgr->Write(tmDbMask, QString(256, u'g'), tacCommon, "x", "", false));
    EXPECT_EQ(shown.Texts.size(), 2);
    EXPECT_TRUE(Mgr->Write(tmDbMask, QString(255, u'g'), tacCommon, "x", "", false));
    QStringList names;
    Mgr->ListNames(tmDbMask, "G", tacCommon, names);
    EXPECT_EQ(names, QStringList{name64});

    // Every character a text carries comes back: controls, line ends,
    // characters outside windows-1250 and a long text.
    QString text = QStringLiteral("<x a=\"č\">\r\n\tΩ ✓ 😀 \u00a0 \x01</x>");
    text += QString(200000, u'ž');
    // The name goes through the same test as the text, as it too holds characters that
    // windows-1250 lacks.
    EXPECT_TRUE(Mgr->Write(tmDbMask, "G", tacCommon, "Ωmega 😀", text, false));
    QString back;
    EXPECT_TRUE(Mgr->Read(tmDbMask, "G", tacCommon, "Ωmega 😀", back));
    EXPECT_EQ(back, text);
}

TEST_F(Templates, ANewDefaultClearsTheOldOneAndTheSameNameKeepsIt)
{
    ASSERT_TRUE(Mgr->Write(tmPrintReport, "Tisk", tacCommon, "A", "a", true));
    EXPECT_EQ(Mgr->Default(tmPrintReport, "Tisk"), "A");
    ASSERT_TRUE(Mgr->Write(tmPrintReport, "Tisk", tacCommon, "B", "b", true));
    EXPECT_EQ(Mgr->Default(tmPrintReport, "Tisk"), "B");
    EXPECT_EQ(GroupsWithTwoDefaults(), 0);
    QString data;
    // Losing the default touches only the flag; A keeps its row and its text.
    EXPECT_TRUE(Mgr->Read(tmPrintReport, "Tisk", tacCommon, "A", data));
    EXPECT_EQ(data, "a");

    // The default rewritten under its name in other letters stays default.
    ASSERT_TRUE(Mgr->Write(tmPrintReport, "Tisk", tacCommon, "b", "b2", true));
    // Lower case is compared because either spelling of the name may remain in the row. What
    // matters is that clearing the old default didn't also clear the template just written.
    EXPECT_EQ(Mgr->Default(tmPrintReport, "Tisk").toLower(), "b");
    EXPECT_EQ(GroupsWithTwoDefaults(), 0);
    EXPECT_EQ(Mgr->Count(tmPrintReport, "Tisk", tacCommon), 2);

    // A template written without the flag is not the default any more.
    ASSERT_TRUE(Mgr->Write(tmPrintReport, "Tisk", tacCommon, "B", "b3", false));
    // No other template steps in: A had lost its flag when B became default, so the group now has
    // none.
    EXPECT_EQ(Mgr->Default(tmPrintReport, "Tisk"), "");
    // Defaults of other groups and users are their own.
    ASSERT_TRUE(Mgr->Write(tmPrintReport, "Tisk", tacCommon, "A", "a", true));
    ASSERT_TRUE(Mgr->Write(tmPrintReport, "Jiný", tacCommon, "C", "c", true));
    ASSERT_TRUE(Mgr->Write(tmPrintReport, "Tisk", tacPrivate, "D", "d", true));
    // Default looks only in the common table, so the private D in the same group doesn't show. It
    // has to be asked of the private file with the user's number.
    EXPECT_EQ(Mgr->Default(tmPrintReport, "Tisk"), "A");
    EXPECT_EQ(Mgr->Default(tmPrintReport, "Jiný"), "C");
    EXPECT_EQ(Mgr->PrivateFile()->Default(tmPrintReport, "Tisk", 5), "D");
}

TEST_F(Templates, AWriteThatFailsAfterClearingTheOldDefaultKeepsIt)
{
    ASSERT_TRUE(Mgr->Write(tmViewManager, "Pohledy", tacCommon, "Starý", "s", true));
    // This is a second handle on the table the manager has open, so the manager sees whatever the
    // failed write leaves behind.
    const std::shared_ptr<TFailingTemplateFile> failing =
        TTemplateFile::Attach<TFailingTemplateFile>(TplDb, TTemplateFile::CommonTableName);
    ASSERT_TRUE(failing);
    // The write clears the flag of "Starý", then fails to store "Nový". Both steps must be undone
    // together, or the group would be left without a default.
    EXPECT_FALSE(failing->Write(tmViewManager, "Pohledy", 0, "Nový", "n", true));
    failing->Close();

    EXPECT_EQ(Mgr->Default(tmViewManager, "Pohledy"), "Starý");
    EXPECT_FALSE(Mgr->Exists(tmViewManager, "Pohledy", tacCommon, "Nový"));
    // The count covers the whole table. 0 would mean that the clearing survived the failure, 2
    // that the new row got in as well.
    EXPECT_EQ(Scalar(TplDb, "SELECT COUNT(*) FROM Template WHERE \"Default\" = TRUE"), 1);
    // The table works on after the rolled-back write.
    EXPECT_TRUE(Mgr->Write(tmViewManager, "Pohledy", tacCommon, "Nový", "n", true));
    EXPECT_EQ(Mgr->Default(tmViewManager, "Pohledy"), "Nový");
    EXPECT_EQ(GroupsWithTwoDefaults(), 0);
}

TEST_F(Templates, FactoryTemplatesAreReadOnlyAndFoundWithoutRegardToCase)
{
    // Factory names are added behind what the list already holds, so "moje" stays in front. A
    // caller can thus collect factory names together with others.
    QStringList names{"moje"};
    Mgr->ListNames(tmFastReport, "StreetLap", tacFactory, names);
    EXPECT_EQ(names, (QStringList{"moje", "starndardní výpis A4", "dlaždicový výpis A4"}));
    EXPECT_EQ(Mgr->Count(tmFastReport, "streetlap", tacFactory), 2);
    EXPECT_EQ(Mgr->Count(tmFastReport, "ArchiveDb", tacFactory), 2);
    EXPECT_EQ(Mgr->Count(tmPrintReport, "StreetLap", tacFactory), 0);
    EXPECT_EQ(Mgr->DefaultFactory(tmPrintReport, ""), "měřítko, růžice");
    // An empty answer means that the group has templates but none marked as default.
    EXPECT_EQ(Mgr->DefaultFactory(tmFastReport, "StreetLap"), "");
    EXPECT_EQ(Mgr->FactoryTemplates().size(), 18);

    EXPECT_TRUE(Mgr->Exists(tmFastReport, "STREETLAP", tacFactory, "DLAŽDICOVÝ výpis a4"));
    // Write and Delete answer true for factory templates yet do nothing, so a true result here
    // doesn't prove a change. The checks below confirm that the list is unaltered and that nothing
    // slipped into the common table.
    EXPECT_TRUE(Mgr->Write(tmFastReport, "StreetLap", tacFactory, "nová", "x", true));
    EXPECT_TRUE(Mgr->Delete(tmFastReport, "StreetLap", tacFactory, "dlaždicový výpis A4"));
    EXPECT_EQ(Mgr->Count(tmFastReport, "StreetLap", tacFactory), 2);
    EXPECT_FALSE(Mgr->Exists(tmFastReport, "StreetLap", tacFactory, "nová"));
    EXPECT_EQ(Mgr->Count(tmFastReport, "StreetLap", tacCommon), 0);

    // The built-in report definitions come with the program; one whose
    // resource is missing reads as not found and says why.
    QString data = "x";
    EXPECT_TRUE(Mgr->Read(tmFastReport, "StreetLap", tacFactory, "dlaždicový výpis A4", data));
    EXPECT_TRUE(data.startsWith("<?xml")) << data.left(40).toStdString();
    Mgr->RegisterTemplate(tmFastReport, "StreetLap", "ztracená", "NO_SUCH_LIST", false);
    EXPECT_FALSE(Mgr->Read(tmFastReport, "StreetLap", tacFactory, "ztracená", data));
    EXPECT_EQ(data, "");
    EXPECT_TRUE(Mgr->ReadFailure().contains("NO_SUCH_LIST"));

    Mgr->RegisterTemplate(tmAppTemplate, "Aplikace", "Vlastní", "TEST_TEMPLATE", true);
    Mgr->RegisterTemplate(tmAppTemplate, "APLIKACE", "vlastní", "JINÝ", false);
    Mgr->RegisterTemplate(tmAppTemplate, "Aplikace", "Prázdná", "TEST_EMPTY", false);
    // 18 built-in templates and "ztracená" make 19, "Vlastní" 20 and "Prázdná" 21. The second
    // "vlastní" differs only in case and isn't added, and the flag of the first registration stays
    // in force.
    EXPECT_EQ(Mgr->FactoryTemplates().size(), 21);
    EXPECT_EQ(Mgr->DefaultFactory(tmAppTemplate, "aplikace"), "Vlastní");
    // The resource's windows-1250 bytes as text, its inner NUL a line break.
    EXPECT_TRUE(Mgr->Read(tmAppTemplate, "Aplikace", tacFactory, "VLASTNÍ", data));
    EXPECT_EQ(data, "<report>Šablona - měřítko</report>\rřádek 2");
    EXPECT_FALSE(Mgr->Read(tmAppTemplate, "Aplikace", tacFactory, "Prázdná", data));
}

// Counts the questions that reach the rights.
class TCountingRights : public IRightsMgr
{
public:
    QStringList Asked;
    // The rights cache compares this time. Raising it makes the remembered answers invalid.
    TDateTime Update = 1;
    // Granting only names that end in "Filter" yields both answers, so the test can tell whether
    // refusals are cached as well as grants. The using line below brings back the base class's
    // other overloads, which this override would hide.
    bool HasRight(const QString& RightName) override
    {
        Asked << RightName;
        return RightName.endsWith("Filter");
    }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return Update; }
};

class TRightsSysAdmin : public TStandInSysAdminMgr
{
public:
    // The concrete type is kept here so that the test can read Asked, while the manager gets the
    // same object as an interface.
    std::shared_ptr<TCountingRights> Counting = std::make_shared<TCountingRights>();
    IRightsMgrPtr Rights() override { return Counting; }
};

class TRecordingRights : public IRightsReg
{
public:
    QStringList Lines;
    void RegisterRight(const QStringList& Name, TSystemGroup Group, const QStringList& Description) override
    {
        // Name, description and group become one line, parted by bars, so a registration can be
        // compared as a single string.
        Lines << Name.join(u'\\') + u'|' + Description.join(u'\\') + u'|' + QString::number(Group);
    }
};

TEST_F(Templates, RightsAreRegisteredInModeAndAccessOrderAndAskedThroughTheirCache)
{
    const auto reg = std::make_shared<TRecordingRights>();
    Mgr->RegisterRights(reg);
    ASSERT_EQ(reg->Lines.size(), 30);
    EXPECT_EQ(reg->Lines[0], "Settings\\Templates\\Edit\\Filter|Nastavení\\Šablony\\Soukromá\\Filtry v seznamech|" +
                                 QString::number(sgUsers));
    EXPECT_EQ(reg->Lines[1], "Settings\\Templates\\EditCommon\\Filter|Nastavení\\Šablony\\Společná\\Filtry v "
                             "seznamech|" + QString::number(sgUsers));
    EXPECT_EQ(reg->Lines[5], "Settings\\Templates\\EditCommon\\report_file|Nastavení\\Šablony\\Společná\\Tiskové "
                             "šablony|" + QString::number(sgUsers));
    EXPECT_EQ(reg->Lines[29], "Settings\\Templates\\EditCommon\\ShortCuts|Nastavení\\Šablony\\Společná\\Horké "
                              "klávesy|" + QString::number(sgUsers));

    // The stand-in rights accept what was registered for users.
    Mgr->RegisterRights(SysAdmin->RightsReg());
    EXPECT_TRUE(Mgr->HasRight(tmSqlQuery, tacCommon));
    EXPECT_TRUE(Mgr->HasRight(tmSqlQuery));

    const auto admin = std::make_shared<TRightsSysAdmin>();
    Map->SetSysAdmin(admin);
    // Twelve calls lead to three questions. Later rounds are answered from the cache, and factory
    // access is granted without asking at all.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Mgr->HasRight(tmFilter, tacPrivate));
        EXPECT_FALSE(Mgr->HasRight(tmAnalyse, tacCommon));
        EXPECT_FALSE(Mgr->HasRight(tmAnalyse, tacPrivate));
        EXPECT_TRUE(Mgr->HasRight(tmAnalyse, tacFactory));
    }
    EXPECT_EQ(admin->Counting->Asked,
              (QStringList{"Settings\\Templates\\Edit\\Filter", "Settings\\Templates\\EditCommon\\Analyse",
                           "Settings\\Templates\\Edit\\Analyse"}));
    admin->Counting->Update = 2; // the rights were read anew
    EXPECT_FALSE(Mgr->HasRight(tmAnalyse));
    // Without an access, HasRight tries both private and common before it refuses. With the cache
    // outdated that adds two questions to the earlier three.
    EXPECT_EQ(admin->Counting->Asked.size(), 5);

    // Factory templates need no rights manager at all.
    Map->SetSysAdmin(nullptr);
    EXPECT_TRUE(Mgr->HasRight(tmFilter, tacFactory));
    // This right was granted above, but without a system administration it is refused.
    EXPECT_FALSE(Mgr->HasRight(tmFilter, tacPrivate));
}

TEST_F(Templates, CommonChangesAreArchivedInBlocksEvenWhenTheWriteFails)
{
    const auto archive = std::make_shared<TStandInArchiveMgr>();
    Map->SetArchive(archive);
    ASSERT_TRUE(Mgr->Write(tmFilter, "Grf", tacCommon, "A", "a", true));
    ASSERT_TRUE(Mgr->Write(tmFilter, "Grf", tacCommon, "B", "b", true));
    ASSERT_TRUE(Mgr->Delete(tmFilter, "Grf", tacCommon, "A"));
    TShownMessages shown;
    EXPECT_FALSE(Mgr->Write(tmFilter, "Grf", tacCommon, QString(65, u'x'), "", false));
    const auto failing = TTemplateFile::Attach<TFailingTemplateFile>(TplDb, TTemplateFile::CommonTableName);
    EXPECT_FALSE(failing->Write(tmFilter, "Grf", 0, "C", "c", true));
    failing->Close();

    using S = TStandInArchiveStep;
    QStringList steps;
    for (const S& step : archive->Steps()) {
        switch (step.Kind) {
        case S::skBegin: steps << "begin " + step.Caption + " " + step.DatabaseNames.join(','); break;
        case S::skEnd: steps << "end"; break;
        default:
            // A dash stands for an empty record: "- new" is an insertion, "old new" a change and
            // "old -" a removal.
            steps << QStringLiteral("db %1 %2 %3")
                         .arg(step.TableName, step.OldRec.isEmpty() ? "-" : "old", step.NewRec.isEmpty() ? "-" : "new");
        }
    }
    // The second write has two record steps, clearing A and adding B. The two failed writes leave
    // a single empty block between them, so the attempt to clear B's flag doesn't appear as a
    // change.
    EXPECT_EQ(steps, (QStringList{"begin Uložit šablonu " + TplDb, "db Template - new", "end",
                                  "begin Uložit šablonu " + TplDb, "db Template old new", "db Template - new", "end",
                                  "begin Odebrat šablonu " + TplDb, "db Template old -", "end",
                                  "begin Uložit šablonu " + TplDb, "end"}));
    // A block has to be closed on the failing path too, or later changes would fall inside it.
    EXPECT_EQ(archive->Depth(), 0);
    // The first change of the second write clears A's flag.
    EXPECT_NE(archive->Steps()[4].OldRec, archive->Steps()[4].NewRec);

    // Private templates live in the configuration database: not archived.
    const int before = int(archive->Steps().size());
    ASSERT_TRUE(Mgr->Write(tmFilter, "Grf", tacPrivate, "P", "p", true));
    ASSERT_TRUE(Mgr->Delete(tmFilter, "Grf", tacPrivate, "P"));
    EXPECT_EQ(archive->Steps().size(), before);
    Map->SetArchive(nullptr);
}

TEST_F(Templates, WithoutADatabaseManagerThereAreNoTablesAndNoAnswers)
{
    // The tables are closed first and the manager activated again, so that attaching runs once
    // more, now without a database manager. It logs one message per table.
    Mgr->Deactivate();
    karbo::test::LogCapture log;
    Map->SetIda(nullptr);
    Mgr->Activate();
    EXPECT_FALSE(Mgr->PublicFile());
    EXPECT_FALSE(Mgr->PrivateFile());
    EXPECT_EQ(log.Lines(), (QStringList{"TTemplateFile.Attach: není naalokováno rozhraní Map.Ida!",
                                        "TTemplateFile.Attach: není naalokováno rozhraní Map.Ida!"}));
    for (TTemplateAccess access : {tacPrivate, tacCommon}) {
        QString data = "x";
        QStringList names{"x"};
        EXPECT_FALSE(Mgr->Write(tmFilter, "G", access, "N", "d", true));
        EXPECT_FALSE(Mgr->Exists(tmFilter, "G", access, "N"));
        EXPECT_FALSE(Mgr->Read(tmFilter, "G", access, "N", data));
        // Output arguments are emptied even when there is no table, so callers see the same result
        // as for a template that isn't found.
        EXPECT_EQ(data, "");
        EXPECT_FALSE(Mgr->Delete(tmFilter, "G", access, "N"));
        Mgr->ListNames(tmFilter, "G", access, names);
        EXPECT_TRUE(names.isEmpty());
        EXPECT_EQ(Mgr->Count(tmFilter, "G", access), 0);
    }
    EXPECT_EQ(Mgr->Default(tmFilter, "G"), "");
    // Factory templates need no table.
    EXPECT_EQ(Mgr->DefaultFactory(tmPrintReport, ""), "měřítko, růžice");
    Map->SetIda(Ida);
}

TEST_F(Templates, AClosedOrMissingTableAnswersFalseZeroOrEmpty)
{
    // A template database that does not exist: no common table.
    TearDown();
    Start(QStringLiteral("Chybí"), false);
    const IidaSessionPtr session = Ida->GetSession(Session);
    ASSERT_TRUE(session);
    // Checked after activation, this shows that the manager didn't create the missing database on
    // its own.
    ASSERT_FALSE(session->DatabaseExists("Chybí"));
    EXPECT_FALSE(Mgr->PublicFile());
    // The tables are attached independently: losing the common one leaves private templates
    // usable.
    EXPECT_TRUE(Mgr->PrivateFile());
    EXPECT_FALSE(Mgr->Write(tmFilter, "G", tacCommon, "N", "d", true));
    EXPECT_EQ(Mgr->Count(tmFilter, "G", tacCommon), 0);
    EXPECT_EQ(Mgr->Default(tmFilter, "G"), "");
    EXPECT_TRUE(Mgr->Write(tmFilter, "G", tacPrivate, "N", "d", true));

    // After deactivation nothing answers.
    Mgr->Deactivate();
    // The template was stored just above, so false here means that the table is closed, not that
    // the row is missing.
    EXPECT_FALSE(Mgr->Exists(tmFilter, "G", tacPrivate, "N"));
    EXPECT_EQ(Mgr->Count(tmFilter, "G", tacPrivate), 0);
}

TEST_F(Templates, TheTemplateModuleInTheConfigurationDatabaseIsNotArchived)
{
    TearDown();
    // Database names are compared without regard to case.
    Start(CfgDb.toUpper());
    ASSERT_TRUE(Mgr->PublicFile());
    const auto archive = std::make_shared<TStandInArchiveMgr>();
    Map->SetArchive(archive);
    EXPECT_TRUE(Mgr->Write(tmFilter, "G", tacCommon, "N", "d", true));
    EXPECT_TRUE(Mgr->Delete(tmFilter, "G", tacCommon, "N"));
    // Archiving depends on the database, not on the access. These are common templates, whose
    // write and removal would otherwise record three steps each.
    EXPECT_TRUE(archive->Steps().isEmpty());
    Map->SetArchive(nullptr);
}

TEST(TemplateTypes, TablesOfModesAndAccesses)
{
    // The tables are indexed by the enumerations, so their order must match. The names also form
    // the rights, as in "Settings\Templates\EditCommon\report_file", so changing one changes the
    // right that is asked for.
    EXPECT_EQ(TemplateModeNames[tmPrintReport], "report_file");
    EXPECT_EQ(TemplateModeCaptions[tmFastReport], "Šablony FastReport");
    EXPECT_EQ(TemplateModeGenitives[tmShortCuts], "horkých kláves");
    EXPECT_EQ(TemplateModeExtensions[tmDbMask], ".mask");
    EXPECT_EQ(TemplateAccessNames[tacCommon], "EditCommon");
    EXPECT_EQ(TemplateAccessAccusatives[tacPrivate], "soukromou");
    EXPECT_EQ(TemplateAccessGenitives[tacFactory], "tovární");
    EXPECT_EQ(TTemplate::BuiltInFactoryTemplates()[6].Name, "starndardní výpis A4");
    EXPECT_EQ(TTemplate::BuiltInFactoryTemplates()[17].ResName, "PRINT_SCALEROSE");
    EXPECT_TRUE(TTemplate::BuiltInFactoryTemplates()[17].Default);
}

} // namespace

} // namespace templatetest
