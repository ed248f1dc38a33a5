// The dBase side of an export with database linkage, on real dBase files
// read back through the dBase driver: the catalogue and the link tables with
// their fields, MSLINK numbering per table, records only off level 0, the
// application's fields in windows-1250, and the refusals: no session, an
// earlier temporary database over a user's folder, a table name that leaves
// the folder.
#include "DgnTestFiles.h"

#include "kernel/exchange/dgn/DgnDbLink.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaSession.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/objects/ObjLine.h"

#include <QDir>
#include <QTemporaryDir>

namespace dgndblinktest {

using namespace dgntestfiles;

namespace {

// Joined to TMP_ this gives the alias TMP_karbolinex, under which the link registers its folder
// and the helpers below open the tables again.
const QString Program = QStringLiteral("karbolinex");
// Letters outside ASCII, so a value written or read back in the wrong code page would not compare
// equal.
const QString Czech = QStringLiteral("Příčná ulice");

// The identifying values derive from Number so that a row can be traced to its object: line(3, 7)
// has level 3, number 7, specification 47 and GID 1000007, and the expected rows spell out these
// same figures.
IGrfObjectPtr line(uint16_t Level, int32_t Number)
{
    auto l = NewMapObject<TObjLine>();
    l->SetLevel(Level);
    l->SetNumber(Number);
    l->SetSpecif(40 + Number);
    l->SetGid(1000000 + Number);
    l->ElementAdd({{0, 0}, {1, 1}});
    return l;
}

// The dBase driver serving the desktop engine's sessions, a manager with no
// session, and the folder of the design file; the driver registry is as it
// was afterwards.
class DgnDbLinkWorld : public testing::Test
{
public:
    void SetUp() override
    {
        // Both factories are saved before RegisterDriver runs, because the registry is shared by
        // the whole process and TearDown has to put back what was there.
        FOldDbf = TidaSession::RegisteredClass(stDBF);
        FOldBde = TidaSession::RegisteredClass(stBDE);
        TidaDBFSession::RegisterDriver();
        Mgr = std::make_shared<TidaManager>();
    }
    void TearDown() override
    {
        // The fixture lets go of its manager while the dBase driver is still registered; only then
        // are the earlier factories restored.
        Mgr.reset();
        TidaSession::Register(stDBF, FOldDbf);
        TidaSession::Register(stBDE, FOldBde);
    }
    // Builds a link whose callbacks stand in for the exporting application. The design file is
    // only a path that tells the link its folder, and no test creates it. The callbacks refer to
    // the fixture, so the link must not outlive it.
    std::unique_ptr<tDgnDbLink> Link(const QString& Folder)
    {
        auto link = std::make_unique<tDgnDbLink>(Mgr, QDir(Folder).filePath(QStringLiteral("vystup.dgn")), Program);
        link->GetTblName = [this](uint8_t Kind, uint16_t Level, const TMSCatlog&) {
            // TableFor is looked up at each call, so a test may set or change it after the link
            // has been made; while it is empty, every object goes to ULICE.
            return TableFor ? TableFor(Kind, Level) : QStringLiteral("ULICE");
        };
        // The entity number depends on the level, so the expected value can be computed: level 3
        // gives 13.
        link->EntityNum = [](const IGrfObjectPtr& O, const TMSCatlog&) { return uint16_t(10 + O->GetLevel()); };
        link->GetMapID = [](const IGrfObjectPtr&, const TMSCatlog&) { return uint16_t(77); };
        // The application's own field comes after the standard ones, which is why NAZEV stands
        // last in the expected field lists.
        link->AddStructTbl = [](TidaFields& F, uint8_t, uint16_t, const QString&) {
            F.append(TidaField::Make(QStringLiteral("NAZEV"), QString(), idaAnsiString, 40, fmData, QString()));
        };
        link->AddDbData = [](const IidaTablePtr& T, const IGrfObjectPtr&, void* Rec) {
            T->SetValue(Rec, QStringLiteral("NAZEV"), Czech);
        };
        return link;
    }
    // Every record of a table as "FIELD=value" lines joined by "|".
    QStringList Rows(const QString& Table, const QStringList& Fields)
    {
        // Opens the table through the manager, not the link, so the alias has to stay registered
        // after the link is destroyed. Tests reset the link first, to read what was really left on
        // disk.
        const IidaTablePtr t = Mgr->TableOpen(QStringLiteral("BDE"), QStringLiteral("TMP_") + Program, Table, QString());
        EXPECT_TRUE(t) << Table.toStdString();
        QStringList out;
        // EXPECT_TRUE only records the failure and goes on, so a table that did not open has to be
        // left here before it is used.
        if (!t)
            return out;
        TidaRecordBuffer rec(t);
        // Stops at the end of the table or at the first record that cannot be read; a failed read
        // thus shortens the result and shows up in the caller's comparison.
        for (bool more = t->First(); more && t->RecordRead(rec.Data(), true); more = t->Next()) {
            QStringList row;
            for (const QString& f : Fields)
                row << f + u'=' + rec.Get(f).toString();
            out << row.join(u'|');
        }
        t->Close();
        return out;
    }
    // A table that does not open gives an empty list without a failure of its own; the caller's
    // comparison with the expected names reports it.
    QStringList FieldNames(const QString& Table)
    {
        const IidaTablePtr t = Mgr->TableOpen(QStringLiteral("BDE"), QStringLiteral("TMP_") + Program, Table, QString());
        QStringList out;
        if (t) {
            for (const TidaField& f : t->GetFieldList())
                out << f.Name;
            t->Close();
        }
        return out;
    }

    std::shared_ptr<TidaManager> Mgr;
    QTemporaryDir Dir;
    // Chooses the table from kind and level. It may hold references to a test's locals, so it is
    // meant to be called only while that test body runs.
    std::function<QString(uint8_t, uint16_t)> TableFor;

private:
    TidaSession::TFactory FOldDbf;
    TidaSession::TFactory FOldBde;
};

TEST_F(DgnDbLinkWorld, ObjectsOfOneTableShareItWithNumbersOneAndTwo)
{
    auto link = Link(Dir.path());
    link->SetMakeDbLink(true);
    ASSERT_TRUE(link->MakeDbLink()) << link->ErrMsg().toStdString();
    EXPECT_EQ(link->DbName(), QStringLiteral("TMP_karbolinex"));
    EXPECT_EQ(link->SessionName(), QStringLiteral("BDE"));
    tDbLinkParam a, b;
    ASSERT_TRUE(link->LinkObject(line(3, 7), a));
    ASSERT_TRUE(link->LinkObject(line(3, 8), b));
    EXPECT_EQ(a.MsLink, 1);
    EXPECT_EQ(b.MsLink, 2);
    EXPECT_EQ(a.EntNum, 13);
    EXPECT_EQ(a.MsTypEntit, 4);
    EXPECT_EQ(a.MsFeature, 0);
    link.reset(); // the tables closed
    // Two objects went into ULICE, but the catalogue has a single row for it, with entity number
    // 10 + 3 = 13.
    EXPECT_EQ(Rows(QStringLiteral("MSCATLOG.DBF"), {QStringLiteral("TABLENAME"), QStringLiteral("ENTITYNUM")}),
              QStringList{QStringLiteral("TABLENAME=ULICE|ENTITYNUM=13")});
    EXPECT_EQ(Rows(QStringLiteral("ULICE.DBF"),
                   {QStringLiteral("MSLINK"), QStringLiteral("MAPID"), QStringLiteral("GID"), QStringLiteral("KINDID"),
                    QStringLiteral("LEVELID"), QStringLiteral("SPECID"), QStringLiteral("CISID"),
                    QStringLiteral("NAZEV")}),
              (QStringList{QStringLiteral("MSLINK=1|MAPID=77|GID=1000007|KINDID=2|LEVELID=3|SPECID=47|CISID=7|NAZEV=")
                               + Czech,
                           QStringLiteral("MSLINK=2|MAPID=77|GID=1000008|KINDID=2|LEVELID=3|SPECID=48|CISID=8|NAZEV=")
                               + Czech}));
}

TEST_F(DgnDbLinkWorld, TablesAndTheirFieldsAsDeclaredEachWithItsCodePage)
{
    auto link = Link(Dir.path());
    // Index files are asked for, yet the listing expected below holds only .dbf and .cpg files;
    // the index definitions are checked through their own functions.
    link->MakeIdxFile = true;
    link->SetMakeDbLink(true);
    ASSERT_TRUE(link->MakeDbLink()) << link->ErrMsg().toStdString();
    TableFor = [](uint8_t, uint16_t Level) { return Level == 1 ? QStringLiteral("ULICE") : QStringLiteral("KRIZ"); };
    tDbLinkParam p;
    ASSERT_TRUE(link->LinkObject(line(1, 1), p));
    ASSERT_TRUE(link->LinkObject(line(2, 2), p));
    EXPECT_EQ(p.MsLink, 1) << "every table counts from 1";
    link.reset();
    // A dBase field name holds at most ten characters, and names such as REPORTTABL and FENCEFILTE
    // use all ten.
    EXPECT_EQ(FieldNames(QStringLiteral("MSCATLOG.DBF")),
              (QStringList{"TABLENAME", "ENTITYNUM", "SCREENFORM", "REPORTTABL", "SQLREVIEW", "FENCEFILTE", "DASTABLE",
                           "FORMTABLE"}));
    EXPECT_EQ(FieldNames(QStringLiteral("KRIZ.DBF")),
              (QStringList{"MSLINK", "MAPID", "GID", "KINDID", "LEVELID", "SPECID", "CISID", "NAZEV"}));
    EXPECT_EQ(DgnMsCatlogIndices().size(), 1);
    EXPECT_EQ(DgnMsCatlogIndices()[0].Definition, QStringLiteral("ENTITYNUM"));
    EXPECT_EQ(DgnLinkTableIndices()[0].Definition, QStringLiteral("MSLINK"));
    EXPECT_EQ(Rows(QStringLiteral("MSCATLOG.DBF"), {QStringLiteral("TABLENAME")}).size(), 2);
    const QStringList files = QDir(Dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"KRIZ.cpg", "KRIZ.dbf", "MSCATLOG.cpg", "MSCATLOG.dbf", "ULICE.cpg", "ULICE.dbf"}));
    for (const QString& f : files) {
        if (f.endsWith(QStringLiteral(".cpg"))) {
            EXPECT_EQ(ReadAll(Dir.filePath(f)).trimmed(), QByteArray("CP1250")) << f.toStdString();
        }
    }
    // The check with an independent reader runs only where ogrinfo is available; without it the
    // test ends here and still passes.
    if (!HaveOgrInfo())
        return;
    const QString out = OgrInfo(Dir.filePath(QStringLiteral("KRIZ.dbf")));
    EXPECT_TRUE(out.contains(QStringLiteral("NAZEV (String) = ") + Czech)) << out.toStdString();
}

TEST_F(DgnDbLinkWorld, NamesDifferingInCaseNameOneTable)
{
    auto link = Link(Dir.path());
    link->SetMakeDbLink(true);
    ASSERT_TRUE(link->MakeDbLink());
    const QStringList names{QStringLiteral("Ulice"), QStringLiteral("uLICE"), QStringLiteral("KRIZ"),
                            QStringLiteral("ULICE")};
    int n = 0;
    // Each call takes the next name, so the test also relies on the link asking for the table
    // exactly once per object; a fifth call would run past the list.
    TableFor = [&](uint8_t, uint16_t) { return names[n++]; };
    QList<int32_t> links;
    for (int i = 1; i <= 4; ++i) {
        tDbLinkParam p;
        ASSERT_TRUE(link->LinkObject(line(4, i), p));
        links << p.MsLink;
    }
    // Ulice, uLICE and ULICE share one counter and get 1, 2 and 3, while KRIZ, third in order,
    // starts its own at 1.
    EXPECT_EQ(links, (QList<int32_t>{1, 2, 1, 3}));
    link.reset();
    // The first spelling met names the file and the catalogue row. Object 3 is absent because it
    // went to KRIZ.
    EXPECT_EQ(Rows(QStringLiteral("Ulice.DBF"), {QStringLiteral("CISID")}),
              (QStringList{"CISID=1", "CISID=2", "CISID=4"}));
    EXPECT_EQ(Rows(QStringLiteral("MSCATLOG.DBF"), {QStringLiteral("TABLENAME")}),
              (QStringList{"TABLENAME=Ulice", "TABLENAME=KRIZ"}));
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name),
              (QStringList{"KRIZ.dbf", "MSCATLOG.dbf", "Ulice.dbf"}));
}

TEST_F(DgnDbLinkWorld, LevelZeroGetsLinkageButNoRecord)
{
    auto link = Link(Dir.path());
    link->SetMakeDbLink(true);
    tDbLinkParam p;
    // MakeDbLink is not called here; LinkObject succeeds without it once linkage is switched on.
    ASSERT_TRUE(link->LinkObject(line(0, 5), p));
    EXPECT_EQ(p.MsLink, 1);
    ASSERT_TRUE(link->LinkObject(line(6, 6), p));
    // The object on level 0 used up number 1 although it has no row, so the first stored record
    // carries 2 and the table has a gap in MSLINK.
    EXPECT_EQ(p.MsLink, 2);
    link.reset();
    EXPECT_EQ(Rows(QStringLiteral("ULICE.DBF"), {QStringLiteral("CISID")}), QStringList{QStringLiteral("CISID=6")});
}

TEST_F(DgnDbLinkWorld, NoSessionOfTheDesktopEngineMeansNoLinkage)
{
    // Takes away the factory that SetUp installed, so no session of this type can be created;
    // TearDown restores the earlier one.
    TidaSession::Register(stBDE, nullptr);
    auto link = Link(Dir.path());
    link->SetMakeDbLink(true);
    EXPECT_FALSE(link->MakeDbLink());
    // Only the start and the end of the message are compared, as the text between the parentheses
    // is the reason for the failure and is not fixed here.
    EXPECT_TRUE(link->ErrMsg().startsWith(QStringLiteral("Chyba inicializace IDA-BDE ("))) << link->ErrMsg().toStdString();
    EXPECT_TRUE(link->ErrMsg().endsWith(QStringLiteral(")!")));
    tDbLinkParam p;
    EXPECT_FALSE(link->LinkObject(line(1, 1), p));
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DgnDbLinkWorld, FolderThatIsNoFolderGivesTheCatalogueError)
{
    // The folder chybi is never created under Dir, so the session can be opened but the catalogue
    // has nowhere to go; the error differs from that of a missing session.
    auto link = Link(Dir.filePath(QStringLiteral("chybi")));
    link->SetMakeDbLink(true);
    EXPECT_FALSE(link->MakeDbLink());
    EXPECT_EQ(link->ErrMsg(), QStringLiteral("Chyba založení MSCatlog !"));
}

TEST_F(DgnDbLinkWorld, EarlierTemporaryDatabaseOverAUsersFolderIsOnlyUnregistered)
{
    QTemporaryDir users;
    // The extension is that of a table, so any clearing of the old database's tables would hit
    // this file.
    const QString notes = users.filePath(QStringLiteral("NOTES.DBF"));
    const QByteArray content("not a table of this export");
    {
        // The inner scope closes the file, so its content is on disk before the link runs.
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    TidaSessionConfig cfg;
    cfg.Name = QStringLiteral("BDE");
    cfg.DBType = stBDE;
    cfg.ConnType = ctLocalServer;
    ASSERT_TRUE(Mgr->SessionAdd(cfg));
    // Registers the very alias the link will use, but over the user's folder, as if an earlier run
    // had left it behind.
    ASSERT_TRUE(Mgr->SessionOpen(cfg.Name)->DatabaseCreate(QStringLiteral("TMP_") + Program, {users.path()}));
    auto link = Link(Dir.path());
    link->SetMakeDbLink(true);
    ASSERT_TRUE(link->MakeDbLink()) << link->ErrMsg().toStdString();
    tDbLinkParam p;
    ASSERT_TRUE(link->LinkObject(line(1, 1), p));
    link.reset();
    EXPECT_EQ(ReadAll(notes), content);
    EXPECT_EQ(QDir(users.path()).entryList(QDir::Files), QStringList{QStringLiteral("NOTES.DBF")});
    // The catalogue lies in the export's folder, which shows that the alias was moved there and
    // the old registration not reused.
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath(QStringLiteral("MSCATLOG.dbf"))));
}

TEST_F(DgnDbLinkWorld, TableNameLeavingTheFolderIsRefused)
{
    QTemporaryDir outer;
    // The export folder sits one level below a temporary one, so a table escaping through ../x
    // would land in outer, where the check below sees it.
    const QString inner = QDir(outer.path()).filePath(QStringLiteral("dgn"));
    ASSERT_TRUE(QDir().mkpath(inner));
    auto link = Link(inner);
    link->SetMakeDbLink(true);
    ASSERT_TRUE(link->MakeDbLink());
    // The backslash form is refused on every platform, also where it is an ordinary character in
    // file names; the empty name is refused as well.
    for (const QString& bad : {QStringLiteral("..\\x"), QStringLiteral("../x"), QStringLiteral("a/b"), QString()}) {
        TableFor = [bad](uint8_t, uint16_t) { return bad; };
        tDbLinkParam p;
        EXPECT_FALSE(link->LinkObject(line(1, 1), p)) << bad.toStdString();
    }
    link.reset();
    EXPECT_EQ(QDir(outer.path()).entryList(QDir::Files), QStringList());
    // The catalogue was made by MakeDbLink before the first bad name, so it is the only table
    // here; the refused names left no file.
    EXPECT_EQ(QDir(inner).entryList(QDir::Files), (QStringList{"MSCATLOG.cpg", "MSCATLOG.dbf"}));
    // Has no slash at all, but on Windows it means a path relative to drive C, so looking for
    // separators alone would let it through.
    EXPECT_FALSE(DgnPlainTableName(QStringLiteral("C:x")));
    EXPECT_TRUE(DgnPlainTableName(QStringLiteral("ULICE_2")));
}

} // namespace

} // namespace dgndblinktest
