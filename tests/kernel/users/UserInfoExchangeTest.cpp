#include "kernel/server/AscFixture.h"

#include "kernel/forms/cfg/Progress.h"
#include "kernel/users/SysAdminMgr.h"
#include "support/ProgressLines.h"
#include "support/ShownMessages.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace userinfoexchangetest {

using namespace asctest;

class InfoFiles : public AscFixture
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        Asc = Clients[0].Asc;
        AdminId = LoginAdmin(asc);
        ASSERT_NE(AdminId, 0u);
        EmptyUsersInfo();
        Sys = std::make_shared<TSysAdminMgr>(Clients[0].Ida, Asc);
        Sys->Activate(AdminId);
        ASSERT_TRUE(Sys->InfoFile());
    }
    void TearDown() override
    {
        Sys.reset();
        AscFixture::TearDown();
    }
    TUserInfoRecArray Stored()
    {
        TUserInfoRecArray recs;
        EXPECT_TRUE(Sys->InfoFile()->RecordsRead(recs));
        return recs;
    }
    void Clear()
    {
        for (const TUserInfoRec& r : Stored())
            ASSERT_TRUE(Sys->InfoFile()->RecordDelete(r.Kind, r.ID));
    }
    QString Write(const QString& Name, const QByteArray& Text)
    {
        const QString path = Dir.file(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text);
        return path;
    }
    static QByteArray Read(const QString& Path)
    {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // One record of every kind, with Czech names and whole-second times.
    static TUserInfoRecArray EveryKind()
    {
        TUserInfoRecArray recs;
        const char* names[] = {"Jiří Čermák", "Správci & spol.", "Server \"Brno\"", "Silniční <správa>", "Operátorka Žofie"};
        for (int k = uikUser; k <= uikOperator; ++k) {
            TUserInfoRec r;
            r.Kind = TUserInfoKind(k);
            r.ID = 1000000u + uint32_t(k);
            r.Name = QString::fromUtf8(names[k]);
            r.Description = k == uikUser ? QStringLiteral("Dispečer, noční směna") : QString();
            r.Server = 3000000000u;
            r.Owner = k == uikOwner ? 0 : 77;
            r.AppName = k == uikServer ? QString() : QStringLiteral("Karbolinex");
            r.CreateTime = 45000.5 + k;
            r.UpdateTime = k == uikGroup ? 0 : 45100.25;
            r.DeleteTime = k == uikOperator ? 45200.75 : 0;
            recs << r;
        }
        return recs;
    }

    TAscPtr Asc;
    uint32_t AdminId = 0;
    TSysAdminMgrPtr Sys;
};

TEST_F(InfoFiles, AnExportedTableImportsIntoAnEmptyOneAsItWas)
{
    for (const TUserInfoRec& r : EveryKind())
        ASSERT_TRUE(Sys->InfoFile()->RecordWrite(r));
    const QString path = Dir.file(QStringLiteral("lide.uif"));
    ASSERT_TRUE(Sys->ExportInfoFile(path));
    const QString text = QString::fromUtf8(Read(path));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<user-info-file version=\"2.0\">"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<kind caption=\"Druh\" desc=\"Firma\">3</kind>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<name>Jiří Čermák</name>"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("<info>")), 5);

    Clear();
    ASSERT_TRUE(Stored().isEmpty());
    TShownMessages shown;
    ASSERT_TRUE(Sys->ImportInfoFile(path));
    EXPECT_EQ(Stored(), EveryKind());
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_F(InfoFiles, AnEmptyTableExportsTheRootAlone)
{
    const QString path = Dir.file(QStringLiteral("prazdny.uif"));
    ASSERT_TRUE(Sys->ExportInfoFile(path));
    const QString text = QString::fromUtf8(Read(path));
    EXPECT_TRUE(text.contains(QStringLiteral("user-info-file"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<info"))) << text.toStdString();
    ASSERT_TRUE(Sys->ImportInfoFile(path));
    EXPECT_TRUE(Stored().isEmpty());
}

struct FileCase
{
    const char* name;
    const char* text; // null: no file at all
    bool imported;
    const char* message; // empty: none
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class InfoFileKinds : public InfoFiles, public testing::WithParamInterface<FileCase>
{
};

TEST_P(InfoFileKinds, OnlyVersionTwoZeroOfTheUserInfoFileIsRead)
{
    const FileCase& c = GetParam();
    const QString path = c.text ? Write(QStringLiteral("soubor.uif"), QByteArray(c.text))
                                : Dir.file(QStringLiteral("chybi.uif"));
    TShownMessages shown;
    EXPECT_EQ(Sys->ImportInfoFile(path), c.imported);
    const QStringList expected =
        *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList();
    EXPECT_EQ(shown.Texts, expected);
    EXPECT_EQ(Stored().size(), c.imported ? 1 : 0);
}

#define KARBO_INFO "<info><kind>1</kind><id>5</id><name>Dispečink</name></info>"
INSTANTIATE_TEST_SUITE_P(
    Table, InfoFileKinds,
    testing::Values(
        FileCase{"v2_0", "<?xml version=\"1.0\"?><user-info-file version=\"2.0\">" KARBO_INFO "</user-info-file>", true,
                 ""},
        FileCase{"v2_0_5", "<?xml version=\"1.0\"?><user-info-file version=\"2.0.5\">" KARBO_INFO "</user-info-file>",
                 true, ""},
        FileCase{"v2_1", "<?xml version=\"1.0\"?><user-info-file version=\"2.1\">" KARBO_INFO "</user-info-file>",
                 false, "Nesprávná verze informačního souboru!"},
        FileCase{"v1_0", "<?xml version=\"1.0\"?><user-info-file version=\"1.0\">" KARBO_INFO "</user-info-file>",
                 false, "Nesprávná verze informačního souboru!"},
        FileCase{"no_version", "<?xml version=\"1.0\"?><user-info-file>" KARBO_INFO "</user-info-file>", false,
                 "Nesprávná verze informačního souboru!"},
        FileCase{"other_root", "<?xml version=\"1.0\"?><user-info version=\"2.0\">" KARBO_INFO "</user-info>", false,
                 "Neznámý typ souboru!"},
        FileCase{"root_case", "<?xml version=\"1.0\"?><User-Info-File version=\"2.0\">" KARBO_INFO "</User-Info-File>",
                 false, "Neznámý typ souboru!"},
        FileCase{"not_xml", "Jméno;Druh\nDispečink;1\n", false, "Neznámý typ souboru!"},
        FileCase{"missing", nullptr, false, "Neznámý typ souboru!"}),
    [](const testing::TestParamInfo<FileCase>& I) { return std::string(I.param.name); });
#undef KARBO_INFO

TEST_F(InfoFiles, AnInfoWithoutANameIsImportedAsQuestionMarksAndAnUnknownKindIsPassedOverWithAWarning)
{
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    TProgressPresenterScope scope(lines);
    const QString path = Write(QStringLiteral("smiseny.uif"),
                               "<?xml version=\"1.0\"?>\n<user-info-file version=\"2.0\">\n"
                               "<info><kind>0</kind><id>11</id></info>\n"
                               "<info><kind>7</kind><id>12</id><name>Neznámý druh</name></info>\n"
                               "<info><kind>4</kind><id>13</id><name>Operátor</name><owner>77</owner></info>\n"
                               "</user-info-file>\n");
    ASSERT_TRUE(Sys->ImportInfoFile(path));
    const TUserInfoRecArray stored = Stored();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].Kind, uikUser);
    EXPECT_EQ(stored[0].ID, 11u);
    EXPECT_EQ(stored[0].Name, QStringLiteral("???"));
    EXPECT_EQ(stored[1].Kind, uikOperator);
    EXPECT_EQ(stored[1].Owner, 77u);
    ASSERT_EQ(lines->Lines.size(), 1) << lines->Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines->Lines[0].contains(QStringLiteral(" 7 "))) << lines->Lines[0].toStdString();
    EXPECT_TRUE(lines->Lines[0].contains(QStringLiteral("12"))) << lines->Lines[0].toStdString();
}

// Files may grow to Bytes at most while the object lives, as on a full
// disk; the signal of a write beyond is ignored, so that the write fails.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FSaved);
        FSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = FSaved;
        l.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FSaved{};
    void (*FSignal)(int) = nullptr;
};

TEST_F(InfoFiles, AnExportThatCannotBeSavedAnswersFalseAndKeepsTheOlderFile)
{
    for (const TUserInfoRec& r : EveryKind())
        ASSERT_TRUE(Sys->InfoFile()->RecordWrite(r));
    EXPECT_FALSE(Sys->ExportInfoFile(Dir.file(QStringLiteral("chybi/uvnitr/lide.uif")))) << "no such folder";

    const QByteArray older("<?xml version=\"1.0\"?>\n<user-info-file version=\"2.0\"/>\n");
    const QString path = Write(QStringLiteral("lide.uif"), older);
    {
        FileSizeLimit full(16);
        EXPECT_FALSE(Sys->ExportInfoFile(path)) << "a full disk";
    }
    EXPECT_EQ(Read(path), older);

    if (geteuid() != 0) {
        // A folder that takes no new files (its owner is the only one that
        // the permissions do not bind).
        const QString folder = Dir.file(QStringLiteral("jen-cteni"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString kept = folder + QStringLiteral("/lide.uif");
        QFile::copy(path, kept);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(Sys->ExportInfoFile(kept));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(Read(kept), older);
    }
    EXPECT_TRUE(Sys->ExportInfoFile(path));
    EXPECT_NE(Read(path), older);
}

} // namespace userinfoexchangetest
