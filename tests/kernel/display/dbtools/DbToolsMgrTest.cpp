// The database tools on real store files: the code books, companies and
// templates of the application modules' databases (through the stand-in
// application server), made and released in their orders by recording
// subclasses of the real parts; the automatic lock's settings and page; the
// rights.
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/ToolHintsMgr.h"
#include "kernel/display/dbtools/DbToolsMgr.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/templates/Template.h"
#include "kernel/ida/IdaManager.h"
#include "support/CfgRegRecorder.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace dbtoolsmgrtest {

namespace {

// Runs TDbToolsMgr through activation, configuration, registration of pages and rights, and
// deactivation. The makers from Recording() hand it subclasses that add a line to the shared
// Journal, so a test reads the order of calls by comparing that list. One test uses the default
// makers instead and writes real records. The fixture must have started its databases and logged
// in before Activate, because the makers look up the session at that moment. The tests also watch
// the globals CodeBookThreadMgr and ToolHintsMgr, which follow the manager's parts.
QString u(const char* s) { return QString::fromUtf8(s); }

const QString AppName = QStringLiteral("Karbolinex");
const QString CfgDb = QStringLiteral("CfgData");
const QString BookDb = QStringLiteral("BookData");
const QString FirmDb = QStringLiteral("FirmData");

// Shared by all recorders and cleared in SetUp. Tests clear it again between phases so that a
// comparison covers one phase only.
QStringList Journal;

class TRecCodeBook : public TCodeBookMgr
{
public:
    using TCodeBookMgr::TCodeBookMgr;
    void Activate() override
    {
        // The line is written before the base call, so it appears even if the base throws. It
        // carries database and table name, which lets the order test also prove that the code book
        // is attached to the module's own database.
        Journal << u("CodeBook.Activate ") + GetDatabaseName() + u(".") + GetTableName();
        TCodeBookMgr::Activate();
    }
    void Deactivate() override
    {
        Journal << u("CodeBook.Deactivate");
        TCodeBookMgr::Deactivate();
    }
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override
    {
        Journal << u("CodeBook.RegisterRights");
        TCodeBookMgr::RegisterRights(Rights);
    }
};

// Only Close is recorded. The company file therefore shows up in the journal when it is made and
// when it is closed, with no activation line in between.
class TRecCompany : public TCompanyFile
{
public:
    using TCompanyFile::TCompanyFile;
    void Close() override
    {
        Journal << u("Company.Close");
        TCompanyFile::Close();
    }
};

class TRecTemplate : public TTemplate
{
public:
    void Activate() override
    {
        Journal << u("Template.Activate");
        TTemplate::Activate();
    }
    void Deactivate() override
    {
        Journal << u("Template.Deactivate");
        TTemplate::Deactivate();
    }
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override
    {
        Journal << u("Template.RegisterRights");
        TTemplate::RegisterRights(Rights);
    }
};

// Unlike the other recorders, this one does not call its base: the two overrides only write to the
// journal.
class TRecLock : public TNullLockMgr
{
public:
    void Activate() override { Journal << u("Lock.Activate"); }
    void Deactivate() override { Journal << u("Lock.Deactivate"); }
};

// Keeps the full behaviour of the base class, so that the tests can also read the hint count and
// the interval loaded from the configuration.
class TRecHints : public TToolHintsMgr
{
public:
    void Activate() override
    {
        Journal << u("ToolHints.Activate");
        TToolHintsMgr::Activate();
    }
    void Deactivate() override
    {
        Journal << u("ToolHints.Deactivate");
        TToolHintsMgr::Deactivate();
    }
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override
    {
        Journal << u("ToolHints.RegisterRights");
        TToolHintsMgr::RegisterRights(Rights);
    }
};

TDbToolsMakers Recording()
{
    TDbToolsMakers m;
    m.CodeBook = [](const QString& Db) -> std::shared_ptr<ICodeBookMgr> {
        Journal << u("CodeBook.Make ") + Db;
        // The lookup sits inside the lambda, so Map and its Ida need to exist when the maker is
        // called, not when Recording() builds it. The cast is needed because the session calls
        // below are made on the concrete manager.
        const std::shared_ptr<TidaManager> ida = std::dynamic_pointer_cast<TidaManager>(Map->GetIda());
        return TIdaFile::Attach<TRecCodeBook>(ida->GetSession(ida->GetDefaultSession()), Db,
                                              QStringLiteral("CodeBook"), QString(), TCodeBookMgr::Fields(),
                                              TCodeBookMgr::Indices(), TCodeBookMgr::TableInfo(),
                                              {ooCanCreate, ooTestType, ooTestVersion, ooTestRecordSize});
    };
    m.CompanyFile = [](const QString& Db) -> std::shared_ptr<ICompanyFile> {
        Journal << u("Company.Make ") + Db;
        const std::shared_ptr<TidaManager> ida = std::dynamic_pointer_cast<TidaManager>(Map->GetIda());
        return TIdaFile::Attach<TRecCompany>(ida->GetSession(ida->GetDefaultSession()), Db,
                                             QStringLiteral("Company"), QString(), CompanyFields(),
                                             CompanyIndices(), TCompanyFile::TableInfo(7, AppName),
                                             {ooCanCreate, ooTestType, ooTestVersion, ooTestRecordSize});
    };
    m.Template = [] {
        Journal << u("Template.Make");
        return std::make_shared<TRecTemplate>();
    };
    m.Lock = [] {
        Journal << u("Lock.Make");
        return std::make_shared<TRecLock>();
    };
    m.ToolHints = [] {
        Journal << u("ToolHints.Make");
        return std::make_shared<TRecHints>();
    };
    return m;
}

class TRecRights : public IRightsReg
{
public:
    // Holds only the rights selected in RegisterRight, one text line for each, in the order they
    // were registered.
    QStringList Own;
    void RegisterRight(const QStringList& Name, TSystemGroup, const QStringList& Description) override
    {
        const QString line = Name.join(u("\\")) + u(" = ") + Description.join(u("\\"));
        // The parts register rights through the same object, so this filter separates the
        // manager's own from theirs: everything below Brw, plus one path under Settings that has
        // to be named in full. The empty test comes first because first() must not be called on an
        // empty list.
        if (!Name.isEmpty() && (Name.first() == u("Brw") || Name.join(u("\\")) == u("Settings\\Templates\\Brw")))
            Own << line;
    }
};

class DbTools : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    DbTools() : TStandInWorld(AppName, CfgDb) {}

    void SetUp() override
    {
        Journal.clear();
        // The module names are set before Start and before any manager is built. Templates share
        // the application's database, while code books and companies have one each, so a mix-up of
        // modules shows in the database name.
        App.AppDbName = CfgDb;
        App.ModuleDbNames.insert(amCodebook, BookDb);
        App.ModuleDbNames.insert(amCompany, FirmDb);
        App.ModuleDbNames.insert(amTemplate, CfgDb);
        // A failed ASSERT here leaves SetUp at once and skips the test body, but GoogleTest still
        // runs TearDown, which therefore has to cope with a world that is only partly started.
        ASSERT_TRUE(Start({CfgDb, BookDb, FirmDb}));
        ASSERT_TRUE(LogIn({{5, QStringLiteral("eva")}}, 5));
        Install();
    }

    void TearDown() override
    {
        // The manager goes first, while the session its tables belong to is still open. The
        // globals are cleared last, because a test may end without calling Deactivate and the next
        // one must not find the parts of this one.
        Tools.reset();
        Stop();
        ToolHintsMgr.reset();
        ToolHintsRandomHint = nullptr;
        CodeBookThreadMgr.reset();
    }

    std::shared_ptr<TDbToolsMgr> Tools;
};

TEST_F(DbTools, ActivateAndDeactivateRunInTheirOrders)
{
    Tools = std::make_shared<TDbToolsMgr>(Recording());
    Tools->Activate();
    // Each part is made and activated before the next one is made: code book, company, template,
    // lock, hints. The makers run during Activate and not in the constructor, as the test without
    // activation confirms with its empty journal.
    EXPECT_EQ(Journal, QStringList({u("CodeBook.Make BookData"), u("CodeBook.Activate BookData.CodeBook"),
                                    u("Company.Make FirmData"), u("Template.Make"), u("Template.Activate"),
                                    u("Lock.Make"), u("Lock.Activate"), u("ToolHints.Make"),
                                    u("ToolHints.Activate")}));
    ASSERT_TRUE(Tools->GetCodeBook());
    EXPECT_EQ(CodeBookThreadMgr, Tools->GetCodeBook());
    ASSERT_TRUE(Tools->GetCompanyFile());
    EXPECT_EQ(Tools->GetCompanyFile()->GetDatabaseName(), FirmDb);
    EXPECT_TRUE(Tools->GetTemplate());
    EXPECT_TRUE(Tools->GetLock());
    ASSERT_TRUE(Tools->GetToolHints());
    EXPECT_EQ(Tools->GetToolHints()->HintCount(), 55);
    EXPECT_EQ(ToolHintsMgr, Tools->GetToolHints());

    Journal.clear();
    Tools->Deactivate();
    // The release order is not the reverse of activation: the template goes first, then code book
    // and company file, and lock and hints come last. Changing either order breaks the comparison.
    EXPECT_EQ(Journal, QStringList({u("Template.Deactivate"), u("CodeBook.Deactivate"), u("Company.Close"),
                                    u("Lock.Deactivate"), u("ToolHints.Deactivate")}));
    // After Deactivate the getters return null and the two globals are cleared as well, so no one
    // keeps reaching a released part through them.
    EXPECT_EQ(Tools->GetCodeBook(), nullptr);
    EXPECT_EQ(Tools->GetCompanyFile(), nullptr);
    EXPECT_EQ(Tools->GetTemplate(), nullptr);
    EXPECT_EQ(Tools->GetLock(), nullptr);
    EXPECT_EQ(Tools->GetToolHints(), nullptr);
    EXPECT_EQ(CodeBookThreadMgr, nullptr);
    EXPECT_EQ(ToolHintsMgr, nullptr);
    // The progress dialog has no tip to show.
    TMultiProgressDlg dlg;
    EXPECT_EQ(dlg.MessageCount(), 0);
}

// Deactivate must tolerate a manager whose parts were never made: it throws nothing and calls no
// part.
TEST_F(DbTools, DeactivateWithoutActivateIsQuiet)
{
    Tools = std::make_shared<TDbToolsMgr>(Recording());
    EXPECT_NO_THROW(Tools->Deactivate());
    EXPECT_TRUE(Journal.isEmpty());
    EXPECT_EQ(Tools->GetCodeBook(), nullptr);
    EXPECT_EQ(Tools->GetToolHints(), nullptr);
}

TEST_F(DbTools, TheRealPartsAttachTheModulesTables)
{
    Tools = std::make_shared<TDbToolsMgr>();
    Tools->Activate();
    const ICodeBookMgrPtr books = Tools->GetCodeBook();
    ASSERT_TRUE(books);
    EXPECT_EQ(books->GetDatabaseName(), BookDb);
    EXPECT_EQ(books->GetTableName(), u("CodeBook"));
    TCodeBookRec rec;
    rec.CodeBookName = QStringLiteral("Barvy");
    rec.Code = 3;
    rec.Text = u("modrá");
    ASSERT_TRUE(books->Write(rec));
    // The record is written through the manager's code book and read through the global, which
    // shows that both reach the same data.
    EXPECT_EQ(CodeBookThreadMgr->GetText(QStringLiteral("Barvy"), 3), u("modrá"));
    const ICompanyFilePtr firms = Tools->GetCompanyFile();
    ASSERT_TRUE(firms);
    EXPECT_EQ(firms->GetTableName(), u("Company"));
    TCompanyRec firm;
    firm.CodeBookName = QStringLiteral("Dodavatelé");
    firm.Name = u("Štěrkovna s.r.o.");
    ASSERT_TRUE(firms->RecordWrite(firm)) << firms->GetLastErrorStr().toStdString();
    EXPECT_EQ(firms->RecordCount(QStringLiteral("Dodavatelé")), 1);
    EXPECT_TRUE(Ida->TableExists(Session, FirmDb, u("Company")));
    // Everything is unlocked while no lock manager of the server exists.
    EXPECT_TRUE(Tools->GetLock()->Unlocked(BookDb, u("Mapa"), TGrfIdt::Make(1, 1, 1, 1), false));
    Tools->Deactivate();
    EXPECT_EQ(CodeBookThreadMgr, nullptr);
}

TEST_F(DbTools, AutoLockDefaultsAndRoundTrip)
{
    Tools = std::make_shared<TDbToolsMgr>(Recording());
    // The lock settings belong to the manager itself, so they can be read and loaded before any
    // part exists. Loading an empty storage leaves the defaults of false and 300 in place.
    EXPECT_FALSE(Tools->AutoLockUse());
    EXPECT_EQ(Tools->AutoLockInterval(), 300);
    Tools->LoadConfiguration(TMapCfgStorage::Create(), u("Environment"));
    EXPECT_FALSE(Tools->AutoLockUse());
    EXPECT_EQ(Tools->AutoLockInterval(), 300);

    Tools->Activate();
    auto cfg = TMapCfgStorage::Create();
    // The two subsections go to different owners: AutoLock to the manager and ToolHints to the
    // hints part, which is why Activate has to come before this load.
    cfg->WriteBoolean(u("Environment\\AutoLock"), u("Use"), true);
    cfg->WriteInteger(u("Environment\\AutoLock"), u("Interval"), 120);
    cfg->WriteInteger(u("Environment\\ToolHints"), u("Interval"), 42);
    Tools->LoadConfiguration(cfg, u("Environment"));
    EXPECT_TRUE(Tools->AutoLockUse());
    EXPECT_EQ(Tools->AutoLockInterval(), 120);
    EXPECT_EQ(Tools->GetToolHints()->GetInterval(), 42);
    auto saved = TMapCfgStorage::Create();
    Tools->SaveConfiguration(saved, u("Environment"));
    // The fallbacks passed here, false and 0, differ from the expected values, so a key that was
    // not saved cannot pass for a saved one.
    EXPECT_TRUE(saved->ReadBoolean(u("Environment\\AutoLock"), u("Use"), false));
    EXPECT_EQ(saved->ReadInteger(u("Environment\\AutoLock"), u("Interval"), 0), 120);
    EXPECT_EQ(saved->ReadInteger(u("Environment\\ToolHints"), u("Interval"), 0), 42);
    EXPECT_TRUE(saved->KeyExists(u("Environment\\ToolHints"), u("FontName")));
}

TEST_F(DbTools, RegistersTheTwoPages)
{
    Tools = std::make_shared<TDbToolsMgr>(Recording());
    Tools->Activate();
    auto reg = std::make_shared<TCfgRegRecorder>();
    Tools->RegisterConfiguration(reg, u("Environment"), u("Prostředí"));
    const TRegisterFrames frames = reg->GetRegFrames();
    // Order matters, because the frames are checked by index: tool hints first, automatic lock
    // second.
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].Section, u("Environment\\ToolHints"));
    EXPECT_EQ(frames[0].Description, u("Prostředí\\Rady a tipy"));
    EXPECT_EQ(frames[0].Caption, u("Rady a tipy"));
    EXPECT_EQ(frames[1].Section, u("Environment\\AutoLock"));
    EXPECT_EQ(frames[1].Description, u("Prostředí\\Automatický zámek"));
    EXPECT_EQ(frames[1].Caption, u("Automatický zámek programu"));
    // The last field in each line is the control's default; false and 300 match what AutoLockUse
    // and AutoLockInterval return on a new manager.
    EXPECT_EQ(RecordPage(frames[1]),
              QStringList({u("Check 0,0 | Use | Použít | Zamknout program při nečinnosti delší než interval | false"),
                           u("Numeric 1,0 | Interval | Interval | Zamknout program při nečinnosti delší než interval | "
                             "5..10000 | step 60 | w100 | [sec] | 300")}));
}

TEST_F(DbTools, RegistersThePartsRightsAndItsFourOwn)
{
    Tools = std::make_shared<TDbToolsMgr>(Recording());
    Tools->Activate();
    // Drops the lines of Activate, so that only the calls made by RegisterRights are compared. The
    // company and lock recorders do not write this call down, so the list says nothing about them.
    Journal.clear();
    auto rights = std::make_shared<TRecRights>();
    Tools->RegisterRights(rights);
    EXPECT_EQ(Journal,
              QStringList({u("Template.RegisterRights"), u("CodeBook.RegisterRights"), u("ToolHints.RegisterRights")}));
    EXPECT_EQ(rights->Own, QStringList({u("Settings\\Templates\\Brw = Nastavení\\Šablony\\Seznam"),
                                        u("Brw\\Export\\Csv = Seznamy\\Export\\Csv"),
                                        u("Brw\\Export\\dBase = Seznamy\\Export\\dBase"),
                                        u("Brw\\FastReportEdit = Seznamy\\Editace tiskové sestavy")}));
}

} // namespace

} // namespace dbtoolsmgrtest
