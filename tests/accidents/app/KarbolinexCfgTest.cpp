// The accident application's settings as the configuration manager hands
// them over: their keys in the application's section, the settings page,
// the copy of the RZV settings into every other user's stored configuration
// (on the real store of the stand-in world), and the draw filter that the
// active accident's tool bar switches.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/app/TbNehodaRzv.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/users/UsersFile.h"
#include "kernel/users/UsersTables.h"
#include "support/CfgRegRecorder.h"
#include "support/ProgressLines.h"
#include "support/StoreFile.h"
#include "tests/accidents/app/AccidentAppWorld.h"

#include <QAction>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <ostream>

namespace karbolinexcfgtest {

namespace {

using namespace accidentapp_world;

// The raw text is Layers\GRF\App with single backslashes. The tests load and save through this
// section and also read and write its keys directly, so both sides must use the same string, or a
// direct read just returns its fallback value.
const QString cSection = QStringLiteral("Layers\\GRF\\App");

QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// Only the name varies, so two connections made here differ in nothing but Name. The password is
// also the text that the test of the progress lines searches for, so changing it here means
// changing it there.
TConnectionRec Connection(const QString& Name)
{
    return TConnectionRec::Create(Name, u("DRIVER={SQLite3};DATABASE=%DB%"), u("rzv.db"), u("NEHODY"), u("server"),
                                  u("uživatel"), u("tajné-heslo"));
}

class KarbolinexCfg : public AccidentAppWorld
{
protected:
    // Off means that the variable is missing, not that it holds "false". The tests call this
    // before Install(), so the application finds the variant already decided when it is made; keep
    // that order in new tests.
    void SetRzv(bool On)
    {
        if (On)
            World.Asc->Vars.insert(u("rzv"), u("true"));
        else
            World.Asc->Vars.remove(u("rzv"));
    }
    // The keys of the section as stored, sorted.
    static QStringList Keys(const IMapCfgStoragePtr& Cfg, const QString& Section)
    {
        // The section comes back as "key=value" lines and only the part before the first '=' is
        // kept. A value that itself contains '=', such as a connection string, therefore leaves
        // its key intact.
        QStringList lines;
        Cfg->GetSection(Section, lines);
        QStringList keys;
        for (const QString& line : lines)
            keys << line.section(QLatin1Char('='), 0, 0);
        // Sorting makes the comparison independent of the order in which the keys were written.
        keys.sort();
        return keys;
    }
};

// ---- the intensity classes of the section labels ----

struct TUsekLabelCase
{
    // Also becomes the suffix of the generated test name, so it must be unique within the suite
    // and free of blanks and punctuation.
    const char* Name;
    const char* Stored;
    QList<TIntenzitaType> Loaded;
    // The text expected after the loaded set is saved again. It differs from Stored wherever
    // loading normalises case, blanks or order, or drops an unknown name.
    const char* Saved;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be reported as a dump of the struct's bytes.
void PrintTo(const TUsekLabelCase& c, std::ostream* os)
{
    *os << c.Name;
}

class UsekLabel : public KarbolinexCfg, public testing::WithParamInterface<TUsekLabelCase>
{
};

// Runs a full cycle: text to set, then set to text in a second, empty storage. The set starts with
// iBus because the cases that expect an empty result would otherwise also pass if loading did
// nothing.
TEST_P(UsekLabel, LoadsTheNamedClassesAndSavesThemInPositionOrder)
{
    const TUsekLabelCase& c = GetParam();
    const auto app = Install();
    // Whatever the set held before is replaced.
    app->GetCfg()->UsekLabel = TIntenzitaSet{iBus};
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    cfg->WriteString(cSection, u("UsekLabel"), u(c.Stored));
    app->LoadConfiguration(cfg, cSection);
    TIntenzitaSet expected;
    for (const TIntenzitaType t : c.Loaded)
        expected.Include(t);
    EXPECT_EQ(app->GetCfg()->UsekLabel, expected);
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    app->SaveConfiguration(saved, cSection);
    // The fallback "absent" separates a key saved with an empty value from a key not saved at all;
    // the cases with an empty Saved demand the former.
    EXPECT_EQ(saved->ReadString(cSection, u("UsekLabel"), u("absent")), u(c.Saved));
}

// The separator is a comma followed by a blank. "oa, Tram , voz" gives three parts that match
// despite case and the stray blank, while "oa,tram" stays one part that matches no class. "Celkem"
// is ignored because it is only the caption shown on the settings page; the stored name of that
// class is "Voz".
INSTANTIATE_TEST_SUITE_P(
    Cases, UsekLabel,
    testing::Values(TUsekLabelCase{"OtherCaseAndStrayBlanks", "oa, Tram , voz", {iOsobni, iTramMhd, iVoz}, "OA, Tram, Voz"},
                    TUsekLabelCase{"CommaWithoutBlankIsOneUnknownName", "oa,tram", {}, ""},
                    TUsekLabelCase{"Empty", "", {}, ""},
                    TUsekLabelCase{"UnknownPartsIgnored", "OA, Celkem, Voz", {iOsobni, iVoz}, "OA, Voz"},
                    TUsekLabelCase{"SavedInPositionOrder", "BusMHD, Pom, TN, LN, Bus", {iPomala, iLnv, iTnv, iBus, iBusMhd},
                                   "Pom, LN, TN, Bus, BusMHD"}),
    [](const testing::TestParamInfo<TUsekLabelCase>& i) { return std::string(i.param.Name); });

// ---- the RZV part ----

TEST_F(KarbolinexCfg, WithoutRzvTheRzvKeysAreNeitherReadNorWritten)
{
    SetRzv(false);
    const auto app = Install();
    // These values differ from the stored ones below, 3.5 against 20 and one connection against a
    // count of 0, so reading either key would show up as a change.
    app->GetCfg()->RZVParam.DistStn = 3.5;
    app->GetCfg()->RZVParam.DbConnects = {Connection(u("Praha"))};
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    cfg->WriteFloat(cSection, u("DistStn"), 20);
    cfg->WriteInteger(cSection, u("CountDbCon"), 0);
    // The control value: it belongs to both variants, so its arrival proves that loading really
    // ran and merely passed over the RZV keys.
    cfg->WriteBoolean(cSection, u("UsekLabelSum"), true);
    app->LoadConfiguration(cfg, cSection);
    EXPECT_EQ(app->GetCfg()->RZVParam.DistStn, 3.5);
    EXPECT_EQ(app->GetCfg()->RZVParam.DbConnects.size(), 1);
    EXPECT_TRUE(app->GetCfg()->UsekLabelSum);
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    app->SaveConfiguration(saved, cSection);
    // Compares the complete key list, so a single RZV key written by mistake fails the test.
    EXPECT_EQ(Keys(saved, cSection), (QStringList{u("UsekLabel"), u("UsekLabelSum")}));
}

TEST_F(KarbolinexCfg, WithRzvAMissingEntryGivesEmptyFieldsAndMissingKeysTheirDefaults)
{
    SetRzv(true);
    const auto app = Install();
    // Set to the opposite of the default, so that the missing key must actively reset it to false.
    app->GetCfg()->UsekLabelSum = true;
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    // The count promises two connections but only the keys with index 0 follow. The list must
    // still have two entries, the second one with empty fields.
    cfg->WriteInteger(cSection, u("CountDbCon"), 2);
    // The index goes at the end of the key, so the first round writes "Con_Name0" with the value
    // "první Name".
    for (const char* key : {"Name", "ConStr", "Db", "Table", "Host", "User", "Pass"})
        cfg->WriteString(cSection, u("Con_") + u(key) + u("0"), u("první ") + u(key));
    cfg->WriteString(cSection, u("ActiveCon"), u("první Name"));
    cfg->WriteString(cSection, u("Prot_Host"), u("protokoly"));
    app->LoadConfiguration(cfg, cSection);
    const tRzvParam& p = app->GetCfg()->RZVParam;
    // Fatal, because the lines below index the list and would run past its end if it were shorter.
    ASSERT_EQ(p.DbConnects.size(), 2);
    EXPECT_EQ(p.DbConnects[0].Name, u("první Name"));
    EXPECT_EQ(p.DbConnects[0].Pass, u("první Pass"));
    EXPECT_EQ(p.DbConnects[0].Host, u("první Host"));
    EXPECT_TRUE(p.DbConnects[1].Name.isEmpty());
    EXPECT_TRUE(p.DbConnects[1].ConStr.isEmpty());
    EXPECT_TRUE(p.DbConnects[1].Pass.isEmpty());
    EXPECT_EQ(p.ActiveCon, u("první Name"));
    EXPECT_EQ(p.ProtocolCon.Host, u("protokoly"));
    EXPECT_EQ(p.DistStn, 8.0);
    EXPECT_FALSE(p.TxtOutput);
    EXPECT_FALSE(app->GetCfg()->UsekLabelSum) << "a missing key gives its default";
}

TEST_F(KarbolinexCfg, WithRzvEverySettingComesBackAsItWasSaved)
{
    SetRzv(true);
    const auto app = Install();
    TCfgRec& c = *app->GetCfg();
    c.UsekLabel = TIntenzitaSet{iLnv, iVoz};
    c.UsekLabelSum = true;
    c.RZVParam.DbConnects = {Connection(u("Praha")), Connection(u("Brno"))};
    c.RZVParam.ActiveCon = u("Brno");
    c.RZVParam.ProtocolCon = Connection(u("Protokoly"));
    c.RZVParam.DistStn = 12.4;
    c.RZVParam.TxtOutput = true;
    c.RZVParam.TxtFileName = u("/tmp/výstup.txt");
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    app->SaveConfiguration(cfg, cSection);
    // Checks key names directly in the storage. A wrong name used alike by saving and loading
    // would survive the round trip unnoticed. Indices start at 0, so "Con_Name1" is the second
    // connection, Brno.
    EXPECT_EQ(cfg->ReadString(cSection, u("Con_Name1"), QString()), u("Brno"));
    EXPECT_EQ(cfg->ReadString(cSection, u("Prot_Pass"), QString()), u("tajné-heslo"));
    EXPECT_EQ(cfg->ReadInteger(cSection, u("CountDbCon"), 0), 2);

    // The saved text is loaded through a second Install(), while app stays in scope because c
    // still refers to its settings for the comparisons.
    const auto other = Install();
    other->LoadConfiguration(cfg, cSection);
    const TCfgRec& r = *other->GetCfg();
    EXPECT_EQ(r.UsekLabel, c.UsekLabel);
    EXPECT_TRUE(r.UsekLabelSum);
    ASSERT_EQ(r.RZVParam.DbConnects.size(), 2);
    EXPECT_TRUE(SameConnection(r.RZVParam.DbConnects[1], c.RZVParam.DbConnects[1]));
    EXPECT_EQ(r.RZVParam.DbConnects[1].Name, u("Brno"));
    EXPECT_EQ(r.RZVParam.ActiveCon, u("Brno"));
    EXPECT_TRUE(SameConnection(r.RZVParam.ProtocolCon, c.RZVParam.ProtocolCon));
    // 12.4 has no exact binary form, so the comparison allows the few units of rounding that a
    // conversion may leave.
    EXPECT_DOUBLE_EQ(r.RZVParam.DistStn, 12.4);
    EXPECT_TRUE(r.RZVParam.TxtOutput);
    EXPECT_EQ(r.RZVParam.TxtFileName, u("/tmp/výstup.txt"));
}

// ---- the settings page ----

struct TPageCase
{
    const char* Name;
    bool Rzv;
    // The recorded lines of the page, in order and complete; an additional editor fails the case
    // just as a missing one does.
    QStringList Items;
};

void PrintTo(const TPageCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SettingsPage : public KarbolinexCfg, public testing::WithParamInterface<TPageCase>
{
};

// Registration only hands over a frame with a callback; the editors come into being when
// OnActivate is run. The test therefore calls it by hand on a recording page and compares what was
// added.
TEST_P(SettingsPage, IsOneUniversalPageWithTheVariantsEditors)
{
    const TPageCase& c = GetParam();
    SetRzv(c.Rzv);
    const auto app = Install();
    app->GetCfg()->RZVParam.DistStn = 9.6;
    auto reg = std::make_shared<TCfgRegRecorder>();
    app->RegisterConfiguration(reg, u("App"), u("Aplikace"));
    const TRegisterFrame* frame = reg->Find(u("App"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Caption, u("Nastavení karbolinexi"));
    EXPECT_EQ(frame->FrameType, cftUni);
    TCfgRecordingFrame page;
    ASSERT_TRUE(frame->OnActivate);
    frame->OnActivate(page);
    EXPECT_EQ(page.Lines, c.Items);
}

// The lists pair up by position: the eighth caption "Celkem" stands for the stored name "Voz". The
// last field is empty, as the test sets no classes.
const QString cGroupLine = QStringLiteral(
    "CheckGroup 0,0 | UsekLabel | Popiska úseku red. sítě | OA, Pom, LN, TN, Bus, Tram, BusMHD, Celkem | "
    "OA/Pom/LN/TN/Bus/Tram/BusMHD/Voz | OA/Pom/LN/TN/Bus/Tram/BusMHD/Voz | ");
const QString cSumLine = QStringLiteral("Check 1,0 | UsekLabelSum | Sečíst oba směry |  | false");
// The closing 9.6 is the DistStn that the test sets before the page is built, so the two must be
// changed together.
const QString cDistLine = QStringLiteral("Float 3,0 | DistStn | Vzdálenost hledání uliční sítě | Vzdálenost pro "
                                         "hledání nejbližší křižovatky a úseku | 1..50 | step 0.2 | 1 dec | w65 | "
                                         "[[ m ]] | 9.6");

INSTANTIATE_TEST_SUITE_P(Variants, SettingsPage,
                         testing::Values(TPageCase{"Plain", false, {cGroupLine, cSumLine}},
                                         TPageCase{"Rzv", true, {cGroupLine, cSumLine, cDistLine}}),
                         [](const testing::TestParamInfo<TPageCase>& i) { return std::string(i.param.Name); });


// ---- the RZV settings for every other user ----

class CommonParam : public KarbolinexCfg
{
protected:
    // Prepares four users, with user 1 logged in. The users table has to be created before
    // TUsersFile can open it, and the ids written to it must match those given to LogIn.
    void SetUp() override
    {
        KarbolinexCfg::SetUp();
        ASSERT_TRUE(World.LogIn({{1, u("ADMIN")}, {2, u("NOVAK")}, {3, u("SVOBODA")}, {4, u("DVORAK")}}, 1));
        Map->SetSysAdmin(World.SysAdmin);
        const IidaDatabasePtr db = World.Ida->GetSession(World.Session)->DatabaseOpen(Db);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->TableCreate(cUsersTable, QString(), UsersFields(), UsersIndices(),
                                    UsersTableInfo(World.App.AppOwner, World.App.AppName), false, QString()));
        const IUsersFilePtr users = TUsersFile::Open(false);
        ASSERT_TRUE(users);
        // The first pair is spelled out so that the element type can be deduced; the other braces
        // convert to it.
        for (const auto& [id, login] : {std::pair{1u, "ADMIN"}, {2u, "NOVAK"}, {3u, "SVOBODA"}, {4u, "DVORAK"}}) {
            TUserRec rec;
            rec.Common.UserID = id;
            rec.Common.LoginName = u(login);
            // The names are unique in the table.
            rec.Common.Name.Last = u(login);
            ASSERT_TRUE(users->RecordWrite(rec)) << login;
        }
        users->Close();
    }
    // Opens the file anew on each call, so the checks do not depend on a handle kept from before
    // the copy.
    IMapCfgFilePtr CfgFile()
    {
        IMapCfgFilePtr file;
        TMapCfgFile::Open(false, file);
        EXPECT_TRUE(file);
        return file;
    }
    void StoreCfg(uint32_t User, const QString& Key, const QString& Value)
    {
        const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
        cfg->WriteString(u("Environment"), Key, Value);
        ASSERT_TRUE(CfgFile()->Write(User, cfg, nullptr));
    }
    // Uses EXPECT because the fatal ASSERT macros need a function returning void. After a failed
    // read the caller still gets a storage, and the user's id is in the message.
    IMapCfgStoragePtr StoredCfg(uint32_t User)
    {
        const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
        EXPECT_TRUE(CfgFile()->Read(User, cfg, nullptr)) << User;
        return cfg;
    }
};

// Each user stands for one outcome: 1 is logged in and left alone, 2 receives the keys, 3 has a
// record that refuses changes, and 4 has no stored configuration.
TEST_F(CommonParam, OtherUsersGetTheRzvKeysAndAUserThatCannotBeStoredIsListed)
{
    SetRzv(true);
    StoreCfg(1, u("ControlSize"), u("120"));
    StoreCfg(2, u("ControlSize"), u("150"));
    // Must come before the triggers below, which would refuse this write as well. They cover each
    // way of changing a row; INSERT has to test NEW because no old row exists yet, while the other
    // two test OLD.
    StoreCfg(3, u("ControlSize"), u("130"));
    const QString adminBefore = StoredCfg(1)->GetIniText();
    // The store refuses every change of user 3's record, beside the engine.
    for (const auto& [event, row] : {std::pair{"INSERT", "NEW"}, {"UPDATE", "OLD"}, {"DELETE", "OLD"}})
        karbo::test::StoreFileExec(World.DatabaseDir(Db),
                                   QStringLiteral("CREATE TRIGGER \"NoCfg%1\" BEFORE %1 ON \"Config\" WHEN %2.\"UserId\" "
                                                  "= 3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(QLatin1String(event), QLatin1String(row)));

    const auto app = Install();
    TCfgRec& c = *app->GetCfg();
    c.RZVParam.DbConnects = {Connection(u("Praha"))};
    c.RZVParam.ActiveCon = u("Praha");
    c.RZVParam.ProtocolCon = Connection(u("Protokoly"));
    c.RZVParam.TxtOutput = true;
    // Deliberately set, so that its absence from user 2's record shows that the copy leaves this
    // key out and not that there was nothing to copy.
    c.RZVParam.DistStn = 17;
    auto lines = std::make_shared<karbo::test::TProgressLines>();
    {
        TProgressPresenterScope presenter(lines);
        app->SetCommonParam(cSection);
    }

    const IMapCfgStoragePtr novak = StoredCfg(2);
    // The copy must merge into the stored configuration: a key from a different section keeps its
    // own value.
    EXPECT_EQ(novak->ReadString(u("Environment"), u("ControlSize"), QString()), u("150"));
    // The fallback -1 cannot be mistaken for a real count, so a missing key is told apart from an
    // empty list.
    EXPECT_EQ(novak->ReadInteger(cSection, u("CountDbCon"), -1), 1);
    EXPECT_EQ(novak->ReadString(cSection, u("Con_Name0"), QString()), u("Praha"));
    EXPECT_EQ(novak->ReadString(cSection, u("Con_Pass0"), QString()), u("tajné-heslo"));
    EXPECT_EQ(novak->ReadString(cSection, u("ActiveCon"), QString()), u("Praha"));
    EXPECT_EQ(novak->ReadString(cSection, u("Prot_Name"), QString()), u("Protokoly"));
    EXPECT_TRUE(novak->ReadBoolean(cSection, u("TxtOutput"), false));
    EXPECT_EQ(novak->ReadString(cSection, u("DistStn"), u("absent")), u("absent"))
        << "the search distance is each user's own";
    EXPECT_EQ(StoredCfg(1)->GetIniText(), adminBefore) << "the logged-in user saves through the normal save";
    EXPECT_EQ(StoredCfg(3)->ReadString(cSection, u("Con_Name0"), u("absent")), u("absent"));
    EXPECT_FALSE(CfgFile()->Exists(4)) << "a user without a stored configuration is skipped";

    // Exactly one line: the failure for user 3 is reported, while the skipped user 4 produces
    // none.
    ASSERT_EQ(lines->Lines.size(), 1) << lines->Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines->Lines[0].endsWith(u("Chyba uložení konfigurace uživatele: SVOBODA")))
        << lines->Lines[0].toStdString();
    // Both connections being copied carry this password, so a message that printed their settings
    // would be caught here.
    for (const QString& line : lines->Lines)
        EXPECT_FALSE(line.contains(u("tajné-heslo")));
}

// ---- the draw filter of the active accident ----

class TBarGui : public TGui
{
public:
    QObject* Bar = nullptr;
    QObject* FindToolBar(const QMetaObject& Class) override
    {
        // A class has one static meta-object, so comparing addresses identifies the requested
        // class. With Bar left null the answer is the same as for a missing tool bar.
        return &Class == &TTbNehodaRzv::staticMetaObject ? Bar : nullptr;
    }
};

struct TFilterCase
{
    const char* Name;
    bool Rzv;
    bool Bar;
    bool Checked;
    // The accident number given to the bar; 0 stands for no active accident.
    int32_t Active;
    const char* Filter;
};

void PrintTo(const TFilterCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DrawFilter : public KarbolinexCfg, public testing::WithParamInterface<TFilterCase>
{
};

TEST_P(DrawFilter, ShowsOnlyTheActiveAccidentsSketchWhenTheBarsFilterIsChecked)
{
    const TFilterCase& c = GetParam();
    SetRzv(c.Rzv);
    QMainWindow window;
    auto gui = std::make_shared<TBarGui>();
    Map->SetGUI(gui);
    // The bar is created in every case, even "NoBar", where it is merely not handed to the GUI
    // double. Its state goes in through a stored configuration, the keys Active and Filter.
    TTbNehodaRzv* bar = TMapToolBar::Create<TTbNehodaRzv>(&window);
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    cfg->WriteInteger(u("Bar"), u("Active"), c.Active);
    cfg->WriteBoolean(u("Bar"), u("Filter"), c.Checked);
    bar->LoadConfiguration(cfg, u("Bar"));
    if (c.Bar)
        gui->Bar = bar;
    const auto app = Install();
    EXPECT_EQ(app->GetDrawIdentFilter(Grf, 0, 0), u(c.Filter));
    // Done while the window still exists. A QObject detaches itself from its parent when
    // destroyed, so the window will not delete it a second time.
    delete bar;
}

// The filter restricts only levels 20 to 29. With 315 active, an element on level 25 passes if its
// Specif is 315 and fails with 316, while one on level 30 passes with any Specif. Without an
// accident the filter is still produced, with 0, so on those levels only elements with Specif 0
// remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawFilter,
    testing::Values(TFilterCase{"Checked", true, true, true, 315, "(Level<20)or(Level>29)or(Specif=315)"},
                    TFilterCase{"Unchecked", true, true, false, 315, ""},
                    TFilterCase{"NoBar", true, false, true, 315, ""},
                    TFilterCase{"NotRzv", false, true, true, 315, ""},
                    TFilterCase{"CheckedWithoutAccident", true, true, true, 0, "(Level<20)or(Level>29)or(Specif=0)"}),
    [](const testing::TestParamInfo<TFilterCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace karbolinexcfgtest
