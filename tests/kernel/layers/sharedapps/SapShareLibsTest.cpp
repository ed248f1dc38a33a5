// The sharing libraries of other applications: real stand-in libraries built
// in variants, found along the search list, checked, initialised, cached,
// locked and released against a pinned clock.
#include "kernel/layers/sharedapps/SapShareLibs.h"

#include "kernel/base/Messages.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace sapsharelibstest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString ShareDir = QStringLiteral(SAP_SHARE_DIR);

// Every outside dependency of TSapShareLibs is replaced by a hook into this fixture: names are
// resolved here, time moves only when a test changes Time, and status lines, waits and messages
// are collected in lists instead of reaching a screen. Only the libraries themselves are real, and
// they report their calls through the log file.
class SapShareLibs : public ::testing::Test
{
public:
    void SetUp() override
    {
        qputenv("KARBO_SHARE_LOG", Log.file(QStringLiteral("calls.log")).toUtf8());
        Libs.SearchPath = ShareDir;
        // An empty temporary folder stands for the executable's folder, so nothing is found there
        // unless a test puts it there.
        Libs.ExeDir = Exe.path();
        // An entry "APP-<name>" is the application <name>.
        Libs.AppNameOf = [this](const QString& Entry) {
            // Recorded before the check, so a refused entry counts as asked too; an empty list
            // after a lookup proves that the answer came from the cache.
            Asked << Entry;
            // The prefix is accepted in either letter case, because the tests ask for "app-v11" as
            // well as "APP-V11". The exception's text reappears in the message of the UnknownEntry
            // case.
            if (!Entry.startsWith(QStringLiteral("APP-"), Qt::CaseInsensitive))
                throw Exception(QStringLiteral("aplikace nenalezena"));
            return Entry.mid(4);
        };
        Libs.Clock = [this] { return Time; };
        Libs.Status = [this](const QString& Text) { StatusLines << Text; };
        Libs.Wait = [this](int Ms) { Waits << Ms; };
    }
    void TearDown() override
    {
        // Must run here and not be left to the destructor: the lists, Presenter and Time are
        // declared after Libs and so are destroyed before it, yet the hooks refer to them. The log
        // path is still set too, so the closing calls are logged.
        Libs.ClearCache();
        qunsetenv("KARBO_SHARE_LOG");
    }
    QStringList Calls() const
    {
        QFile f(Log.file(QStringLiteral("calls.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    karbo::test::TempDir Exe;
    karbo::test::TempDir Log;
    TSapShareLibs Libs;
    QStringList Asked;
    QStringList StatusLines;
    QList<int> Waits;
    QStringList Shown;
    // Catches messages for as long as the fixture lives and answers true for each, so no dialog
    // waits for a user.
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Shown << Msg;
            return true;
        }};
    // Counted in days: 1.0 / 1440 is a minute and 1.0 / 86400 a second.
    TDateTime Time = 46000.5;
};

struct TVersionCase
{
    const char* Name;
    // Major number in the high byte, minor in the low one: 0x0009 is 0.9 and 0x0200 is 2.0.
    uint16_t Version;
    // Empty when the version is accepted.
    const char* Refusal;
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const TVersionCase& c, std::ostream* os) { *os << c.Name; }

class SapShareVersions : public ::testing::TestWithParam<TVersionCase>
{
};

TEST_P(SapShareVersions, TheVersionRule)
{
    const TVersionCase& c = GetParam();
    // A static rule that needs no library file, only its name for the message.
    EXPECT_EQ(TSapShareLibs::VersionRefusal(u("XShare.dll"), c.Version), u(c.Refusal));
}

// Only the major number decides against 1.0: 1.255 (0x01FF) is accepted although its minor is far
// newer, while 0.9 and 2.0 are refused, each with its own wording.
INSTANTIATE_TEST_SUITE_P(
    Table, SapShareVersions,
    ::testing::Values(
        TVersionCase{"Equal", 0x0100, ""}, TVersionCase{"NewerMinor", 0x0101, ""},
        TVersionCase{"Minor255", 0x01FF, ""},
        TVersionCase{"OlderMajor", 0x0009,
                     "Dynamická knihovna sdílení XShare.dll starší verze (0.9) než spouštěná aplikace (1.0)!"},
        TVersionCase{"NewerMajor", 0x0200,
                     "Dynamická knihovna sdílení XShare.dll je novější verze (2.0) než spouštěná aplikace (1.0)!"}),
    [](const ::testing::TestParamInfo<TVersionCase>& i) { return std::string(i.param.Name); });

TEST_F(SapShareLibs, TheSearchListExpandsRelativePartsAndEndsWithTheExecutablesFolderAndTheEmptyPath)
{
    Libs.SearchPath = SapDefaultSharePath;
    const QString parent = QDir::cleanPath(Exe.path() + u("/.."));
    // The relative part is resolved against ExeDir and cleaned of "..", and each folder gets a
    // closing slash.
    EXPECT_EQ(Libs.SearchList(), QStringList({parent + u("/ShareDll/"), Exe.path() + u("/"), QString()}));
    // Three parts give two folders: blanks are trimmed, "/opt/share" and "/opt/share/" count as
    // one, and the executable's folder, already named here, isn't added a second time at the end.
    Libs.SearchPath = u(" /opt/share ; ") + Exe.path() + u(";/opt/share/");
    EXPECT_EQ(Libs.SearchList(), QStringList({u("/opt/share/"), Exe.path() + u("/"), QString()}));
}

TEST_F(SapShareLibs, AGoodLibraryLoadsInitialisesAndAnswers)
{
    QLibrary* handle = nullptr;
    QString error;
    EXPECT_TRUE(Libs.ExistsShareDll(u("APP-V11"), error));
    // Asking whether the library exists must not initialise it, so the log is still empty.
    EXPECT_TRUE(Calls().isEmpty());
    ASSERT_TRUE(Libs.FindShareDll(u("APP-V11"), handle, error)) << error.toStdString();
    EXPECT_TRUE(handle && handle->isLoaded());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(Calls(), QStringList({u("init")}));
    // The announcement is followed by an empty text, which clears the status line once loading is
    // over.
    EXPECT_EQ(StatusLines, QStringList({u("APP-V11: zavádím dynamickou knihovnu sdílení"), QString()}));
    EXPECT_EQ(Waits, QList<int>({100}));
    EXPECT_EQ(Libs.AppVersion(u("app-v11")), u("2.7.1"));
    bool allow = false;
    EXPECT_TRUE(Libs.AllowLevel(u("APP-V11"), u("T"), QString(), 3, allow, error));
    EXPECT_TRUE(allow);
    EXPECT_EQ(Libs.AllowLocalize(u("APP-V11"), u("T"), QString()), u("Podle cisla;Podle nazvu"));
    // One entry, one initialisation, whatever the letter case asked.
    EXPECT_EQ(Libs.Entries().size(), 1);
    // Still a single "init" after the version, level and localize calls: each of them reuses the
    // cached entry.
    EXPECT_EQ(Calls(), QStringList({u("init")}));
    EXPECT_TRUE(Shown.isEmpty());
}

struct TFailCase
{
    const char* Name;
    const char* Entry;
    const char* Message;
    // Whether a handle is handed out in spite of the failure: a library that opened but was
    // refused stays loaded in its entry, while one not found, or whose name couldn't be resolved,
    // leaves the handle null.
    bool Loaded;
};

void PrintTo(const TFailCase& c, std::ostream* os) { *os << c.Name; }

// Adds parameters to the fixture above, so each case starts with an empty cache and its own log.
class SapShareFailures : public SapShareLibs, public ::testing::WithParamInterface<TFailCase>
{
};

TEST_P(SapShareFailures, AFailureIsCachedWithItsMessage)
{
    const TFailCase& c = GetParam();
    QLibrary* handle = nullptr;
    QString error;
    EXPECT_FALSE(Libs.FindShareDll(u(c.Entry), handle, error));
    EXPECT_EQ(error, u(c.Message));
    EXPECT_EQ(handle != nullptr, c.Loaded);
    // Taken after the first lookup because some failures come only after ShareInit has run; an
    // equal list after the second lookup means it didn't run again.
    const QStringList calls = Calls();
    // A second lookup in another letter case loads nothing and answers the same.
    Asked.clear();
    QLibrary* again = nullptr;
    QString second;
    EXPECT_FALSE(Libs.FindShareDll(u(c.Entry).toLower(), again, second));
    EXPECT_EQ(second, error);
    EXPECT_EQ(again, handle);
    // The cache is searched before the name is resolved, so even the entry whose name can't be
    // resolved is asked for once only.
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Calls(), calls);
    EXPECT_EQ(Libs.Entries().size(), 1);
}

// The cases follow the steps of a lookup: resolving the name, finding the file, ShareVersion, the
// version rule, ShareInit and its answer. In UnknownEntry the library name in the message is
// empty, hence the two blanks, because resolving it failed before a name was known. The texts are
// compared letter for letter.
INSTANTIATE_TEST_SUITE_P(
    Table, SapShareFailures,
    ::testing::Values(
        TFailCase{"NotFound", "APP-Missing", "Dynamická knihovna sdílení MissingShare.dll nenalezena", false},
        TFailCase{"NoVersion", "APP-NoVersion",
                  "V dynamické knihovně sdílení NoVersionShare.dll nenalezena procedura ShareVersion", true},
        TFailCase{"Older", "APP-V09",
                  "Dynamická knihovna sdílení V09Share.dll starší verze (0.9) než spouštěná aplikace (1.0)!", true},
        TFailCase{"Newer", "APP-V20",
                  "Dynamická knihovna sdílení V20Share.dll je novější verze (2.0) než spouštěná aplikace (1.0)!", true},
        TFailCase{"NoInit", "APP-NoInit",
                  "V dynamické knihovně sdílení NoInitShare.dll nenalezena procedura ShareInit", true},
        TFailCase{"Refused", "APP-Refuse", "Odmítnuto sdílení APP-Refuse", true},
        TFailCase{"InitThrows", "APP-InitThrows",
                  "V dynamické knihovně sdílení APP-InitThrows nastala chyba inicializace: server unreachable", true},
        TFailCase{"UnknownEntry", "OTHER",
                  "V dynamické knihovně sdílení  nastala chyba: aplikace nenalezena", false}),
    [](const ::testing::TestParamInfo<TFailCase>& i) { return std::string(i.param.Name); });

TEST_F(SapShareLibs, ExistsWithoutLoadingAndSaysWhatIsMissing)
{
    QString error;
    EXPECT_FALSE(Libs.ExistsShareDll(u("APP-Missing"), error));
    EXPECT_EQ(error, u("Dynamiská knihovna MissingShare.dll nenalezena"));
    // Unlike FindShareDll, the check leaves no entry behind, so a library installed later isn't
    // hidden by a cached failure.
    EXPECT_TRUE(Libs.Entries().isEmpty());
}

TEST_F(SapShareLibs, ADamagedFileAtTheFirstPathGivesWayToAGoodOneAtTheSecond)
{
    // The file carries the name the search tries for application "V10", so it is met first and
    // fails to load; the search must then go on instead of caching that failure.
    QFile bad(Exe.file(u("libV10Share.so")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a library");
    bad.close();
    Libs.SearchPath = Exe.path() + u(";") + ShareDir;
    QLibrary* handle = nullptr;
    QString error;
    ASSERT_TRUE(Libs.FindShareDll(u("APP-V10"), handle, error)) << error.toStdString();
    // Compares folders, since both files have the same name and only the place tells which one was
    // loaded.
    EXPECT_TRUE(QFileInfo(handle->fileName()).absolutePath() == QFileInfo(ShareDir).absoluteFilePath())
        << handle->fileName().toStdString();
}

TEST_F(SapShareLibs, LockedEntriesStayLoadedUnlockedOnesGoAMinuteAfterTheirLastUse)
{
    QLibrary* handle = nullptr;
    QString error;
    ASSERT_TRUE(Libs.FindShareDll(u("APP-V10"), handle, error));
    EXPECT_FALSE(Libs.FindShareDll(u("APP-Missing"), handle, error));
    // Locked under another letter case than it was loaded with; the lock must still reach the same
    // entry.
    Libs.LockShareDll(u("app-v10"));
    // Two minutes, twice the limit, so only the lock can keep the library.
    Time += 2.0 / 1440;
    Libs.ReleaseUnused();
    ASSERT_EQ(Libs.Entries().size(), 2);
    EXPECT_TRUE(Libs.Entries()[0].Handle);
    Libs.UnlockShareDll(u("APP-V10"));
    // Now 2.5 minutes after the lookup but half a minute after unlocking. The library stays, so
    // unlocking must count as a use.
    Time += 0.5 / 1440;
    Libs.ReleaseUnused();
    EXPECT_EQ(Libs.Entries().size(), 2);
    EXPECT_FALSE(Calls().contains(u("done")));
    StatusLines.clear();
    // 0.5 + 0.6 makes 1.1 minutes since unlocking, just past the limit.
    Time += 0.6 / 1440;
    Libs.ReleaseUnused();
    // The loaded one is ended and freed; the one without a library stays.
    ASSERT_EQ(Libs.Entries().size(), 1);
    EXPECT_EQ(Libs.Entries()[0].AppEntry, u("APP-Missing"));
    EXPECT_EQ(Calls(), QStringList({u("init"), u("done")}));
    EXPECT_EQ(StatusLines, QStringList({u("APP-V10: uvolňuji dynamickou knihovnu sdílení"), QString()}));
    // Clearing drops the failed entry as well, so the next lookup would search for the library
    // afresh.
    Libs.ClearCache();
    EXPECT_TRUE(Libs.Entries().isEmpty());
}

TEST_F(SapShareLibs, ATimerTickThatReleasesNothingLeavesTheStatusLineAlone)
{
    QLibrary* handle = nullptr;
    QString error;
    ASSERT_TRUE(Libs.FindShareDll(u("APP-V10"), handle, error));
    StatusLines.clear();
    // Every ten seconds the timer looks; within the minute nothing goes.
    for (int tick = 0; tick < 5; ++tick) {
        // Ten seconds a tick; five ticks make 50 seconds, still inside the minute.
        Time += 10.0 / 86400;
        Libs.ReleaseUnused();
    }
    // Not even an empty text may be sent, as it would wipe whatever another part of the program
    // had put on the status line.
    EXPECT_TRUE(StatusLines.isEmpty()) << StatusLines.join(u("|")).toStdString();
    EXPECT_EQ(Libs.Entries().size(), 1);
}

TEST_F(SapShareLibs, ClearingEndsLockedLibrariesAndShowsErrorsOfDoneWhileReleasingTheOthers)
{
    QLibrary* handle = nullptr;
    QString error;
    ASSERT_TRUE(Libs.FindShareDll(u("APP-DoneThrows"), handle, error)) << error.toStdString();
    ASSERT_TRUE(Libs.FindShareDll(u("APP-V10"), handle, error));
    Libs.LockShareDll(u("APP-V10"));
    // Clearing overrides locks, and an exception from one library must not keep the next from
    // being ended: "done" is logged twice although the first one throws.
    Libs.ClearCache();
    EXPECT_TRUE(Libs.Entries().isEmpty());
    EXPECT_EQ(Calls().count(u("done")), 2);
    EXPECT_EQ(Shown, QStringList({u("APP-DoneThrows: chyba metody Done: still busy")}));
}

TEST_F(SapShareLibs, AThrowingExportIsShownAndAnswersNothing)
{
    EXPECT_EQ(Libs.AppVersion(u("APP-Throwing")), QString());
    EXPECT_EQ(Shown, QStringList({u("APP-Throwing: chyba metody AppVersion: broken")}));
    Shown.clear();
    EXPECT_EQ(Libs.AppVersion(u("APP-Missing")), QString());
    EXPECT_EQ(Shown, QStringList({u("Dynamická knihovna sdílení MissingShare.dll nenalezena")}));
    // Starts as true so that the check below proves the failing call itself sets it to false.
    bool allow = true;
    QString error;
    EXPECT_FALSE(Libs.AllowLevel(u("APP-Missing"), u("T"), QString(), 0, allow, error));
    EXPECT_FALSE(allow);
    // Here the reason comes back in the parameter, whereas AppVersion above shows it as a message.
    EXPECT_EQ(error, u("Dynamická knihovna sdílení MissingShare.dll nenalezena"));
}

TEST_F(SapShareLibs, AChoiceInTheOtherApplicationComesBackAsAnIdentifierAndUnlocksTheEntry)
{
    TGrfIdt idt = TGrfIdt::Make(3, 1, 0, 7);
    Time = 46000.5;
    ASSERT_TRUE(Libs.DbSelect(u("APP-V10"), u("T"), QString(), 0x0102, idt));
    EXPECT_EQ(idt.Kind, 1);
    // The level is the one passed in, while kind 1 and number 42 replace the values the identifier
    // held before.
    EXPECT_EQ(idt.Level, 0x0102);
    EXPECT_EQ(idt.Specif, 0);
    EXPECT_EQ(idt.Number, 42);
    ASSERT_EQ(Libs.Entries().size(), 1);
    // The entry is locked while the other application's window is open, and a lock left behind
    // would keep ReleaseUnused from ever freeing it.
    EXPECT_FALSE(Libs.Entries()[0].Lock);
    EXPECT_TRUE(Calls().contains(u("dbselect")));
    // Without the library nothing is chosen and the reason is shown.
    TGrfIdt none = TGrfIdt::Make(3, 1, 0, 7);
    EXPECT_FALSE(Libs.DbSelect(u("APP-Missing"), u("T"), QString(), 1, none));
    // On failure the caller's identifier is left as it was.
    EXPECT_EQ(none.Number, 7);
    EXPECT_EQ(Shown, QStringList({u("Dynamická knihovna sdílení MissingShare.dll nenalezena")}));
}

// ---- each library operation: not ready, export missing, export throwing, result ----

struct TOperationCase
{
    const char* Name;
    const char* App;
    // Runs the operation; its answer as text.
    std::function<QString(TSapShareLibs&)> Run;
    const char* Result;
    // The messages joined by "|"; empty means that nothing may be shown.
    const char* Shown;
    // A line expected in the library's log; empty means the log isn't checked.
    const char* Logged;
};

void PrintTo(const TOperationCase& c, std::ostream* os) { *os << c.Name; }

class SapShareOperations : public SapShareLibs, public ::testing::WithParamInterface<TOperationCase>
{
};

TEST_P(SapShareOperations, AnswerAndWhatIsShown)
{
    const TOperationCase& c = GetParam();
    RegisterGrfObjectClasses();
    EXPECT_EQ(c.Run(Libs), u(c.Result));
    EXPECT_EQ(Shown.join(u("|")), u(c.Shown));
    if (*c.Logged) {
        EXPECT_TRUE(Calls().contains(u(c.Logged))) << Calls().join(u(",")).toStdString();
    }
    // A call that may show windows leaves its entry unlocked, also after an exception.
    for (const TSapShareLibs::TEntry& e : Libs.Entries())
        EXPECT_FALSE(e.Lock) << e.AppEntry.toStdString();
}

// Writes success, kind, level and number: "1 1/4/42" is a success with kind 1, level 4, number 42.
// Specif is left out.
QString idtText(bool Ok, const TGrfIdt& Idt)
{
    return QStringLiteral("%1 %2/%3/%4").arg(Ok).arg(Idt.Kind).arg(Idt.Level).arg(Idt.Number);
}

// This and the runners below bind an entry name to one operation. They capture the bare pointer,
// which holds because the table passes string literals; a temporary string would be gone before
// the test runs.
const std::function<QString(TSapShareLibs&)> runAppVersion(const char* App)
{
    return [App](TSapShareLibs& L) { return L.AppVersion(u(App)); };
}
const std::function<QString(TSapShareLibs&)> runAllowLevel(const char* App)
{
    return [App](TSapShareLibs& L) {
        // Starts as true, so a "0" in second place shows that the operation cleared it. "1 0 "
        // reads as answered, level not allowed, no error.
        bool allow = true;
        QString error;
        const bool ok = L.AllowLevel(u(App), u("T"), QString(), 3, allow, error);
        return QStringLiteral("%1 %2 %3").arg(ok).arg(allow).arg(error);
    };
}
const std::function<QString(TSapShareLibs&)> runDbShow(const char* App)
{
    return [App](TSapShareLibs& L) {
        L.DbShow(u(App), u("T"), QString(), TGrfIdt::Make(2, 1, 0, 9));
        // DbShow returns nothing, so a fixed mark stands for its answer and the case is judged by
        // the messages and the log.
        return QStringLiteral("-");
    };
}
const std::function<QString(TSapShareLibs&)> runDbSelect(const char* App)
{
    return [App](TSapShareLibs& L) {
        // The starting value 3/1/5 differs from every successful answer, so "0 3/1/5" proves that
        // a failure left it untouched.
        TGrfIdt idt = TGrfIdt::Make(3, 1, 0, 5);
        const bool ok = L.DbSelect(u(App), u("T"), QString(), 4, idt);
        return idtText(ok, idt);
    };
}
const std::function<QString(TSapShareLibs&)> runGrfSelect(const char* App)
{
    return [App](TSapShareLibs& L) {
        TGrfIdt idt = TGrfIdt::Make(3, 1, 0, 5);
        const bool ok = L.GrfSelect(u(App), u("T"), QString(), idt);
        return idtText(ok, idt);
    };
}
const std::function<QString(TSapShareLibs&)> runAllowLocalize(const char* App)
{
    return [App](TSapShareLibs& L) { return L.AllowLocalize(u(App), u("T"), QString()); };
}
const std::function<QString(TSapShareLibs&)> runLocalize(const char* App)
{
    return [App](TSapShareLibs& L) {
        const IGrfObjectPtr o = L.Localize(u(App), u("T"), QString(), 1);
        return o ? GrfIdtToStr(o->GetIdt()) : QStringLiteral("none");
    };
}

// The text as shown to the user; the AllowLevel case repeats it in its result instead, since that
// operation hands the reason back to the caller.
const char* const NotFound = "Dynamická knihovna sdílení MissingShare.dll nenalezena";

// APP-Missing has no library, APP-Bare loads but lacks the export asked for, and APP-Throwing has
// exports that throw "broken". Mind the two styles of message: AppVersion, AllowLevel,
// AllowLocalize and Localize put the entry name in front, while DbShow, DbSelect and GrfSelect
// show the bare text.
INSTANTIATE_TEST_SUITE_P(
    Table, SapShareOperations,
    ::testing::Values(
        TOperationCase{"AppVersionResult", "", runAppVersion("APP-V10"), "2.7.1", "", ""},
        TOperationCase{"AppVersionNotReady", "", runAppVersion("APP-Missing"), "", NotFound, ""},
        TOperationCase{"AppVersionMissing", "", runAppVersion("APP-Bare"), "",
                       "APP-Bare: v dynamické knihovně sdílení nenalezena proceura ShareAppVersion", ""},
        TOperationCase{"AllowLevelResult", "", runAllowLevel("APP-Level0"), "1 0 ", "", ""},
        TOperationCase{"AllowLevelNotReady", "", runAllowLevel("APP-Missing"),
                       "0 0 Dynamická knihovna sdílení MissingShare.dll nenalezena", "", ""},
        TOperationCase{"AllowLevelMissing", "", runAllowLevel("APP-Bare"),
                       "0 0 APP-Bare: v dynamické knihovně sdílení nenalezena proceura ShareAllowLevel", "", ""},
        TOperationCase{"AllowLevelThrows", "", runAllowLevel("APP-Throwing"),
                       "0 0 APP-Throwing: chyba metody AllowLevel: broken", "", ""},
        TOperationCase{"DbShowResult", "", runDbShow("APP-V10"), "-", "", "dbshow 9"},
        TOperationCase{"DbShowNotReady", "", runDbShow("APP-Missing"), "-", NotFound, ""},
        TOperationCase{"DbShowMissing", "", runDbShow("APP-Bare"), "-",
                       "V dynamické knihovně sdílení nenalezena proceura ShareDbShow", ""},
        TOperationCase{"DbShowThrows", "", runDbShow("APP-Throwing"), "-", "broken", ""},
        TOperationCase{"DbSelectResult", "", runDbSelect("APP-V10"), "1 1/4/42", "", "dbselect"},
        TOperationCase{"DbSelectMissing", "", runDbSelect("APP-Bare"), "0 3/1/5",
                       "V dynamické knihovně sdílení nenalezena proceura ShareDbSelect", ""},
        TOperationCase{"DbSelectThrows", "", runDbSelect("APP-Throwing"), "0 3/1/5", "broken", ""},
        TOperationCase{"GrfSelectResult", "", runGrfSelect("APP-V10"), "1 2/1/7", "", "grfselect"},
        TOperationCase{"GrfSelectNotReady", "", runGrfSelect("APP-Missing"), "0 3/1/5", NotFound, ""},
        TOperationCase{"GrfSelectMissing", "", runGrfSelect("APP-Bare"), "0 3/1/5",
                       "V dynamické knihovně sdílení nenalezena proceura ShareGrfSelect", ""},
        TOperationCase{"GrfSelectThrows", "", runGrfSelect("APP-Throwing"), "0 3/1/5", "broken", ""},
        TOperationCase{"AllowLocalizeResult", "", runAllowLocalize("APP-V10"), "Podle cisla;Podle nazvu", "", ""},
        TOperationCase{"AllowLocalizeMissing", "", runAllowLocalize("APP-Bare"), "",
                       "APP-Bare: v dynamické knihovně sdílení nenalezena proceura ShareAllowLocalize", ""},
        TOperationCase{"AllowLocalizeThrows", "", runAllowLocalize("APP-Throwing"), "",
                       "APP-Throwing: chyba metody AllowLocalize: broken", ""},
        TOperationCase{"LocalizeNothingStored", "", runLocalize("APP-V10"), "none", "", "localize 1"},
        TOperationCase{"LocalizeNotReady", "", runLocalize("APP-Missing"), "none", NotFound, ""},
        TOperationCase{"LocalizeMissing", "", runLocalize("APP-Bare"), "none",
                       "APP-Bare: v dynamické knihovně sdílení nenalezena proceura ShareLocalize", ""},
        TOperationCase{"LocalizeThrows", "", runLocalize("APP-Throwing"), "none",
                       "APP-Throwing: chyba metody Localize: broken", ""}),
    [](const ::testing::TestParamInfo<TOperationCase>& i) { return std::string(i.param.Name); });

TEST_F(SapShareLibs, LocalizeTurnsTheStoredObjectIntoANewObjectOfItsKind)
{
    RegisterGrfObjectClasses();
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 3, 0, 77));
    line->ElementAdd(TDynCoordFArray{TMapCoordF(10, 20), TMapCoordF(30, 40)});
    TGrfFileRec rec;
    line->SaveToData(rec);
    uint8_t idt[SHARE_IDT_SIZE];
    // The stored form is the packed identifier, exactly SHARE_IDT_SIZE bytes, followed directly by
    // the object's data; the order must match what Localize takes apart.
    TSapShareLibs::PackIdt(rec.Idt, idt);
    QByteArray bytes(reinterpret_cast<const char*>(idt), SHARE_IDT_SIZE);
    bytes += rec.Data->AsMemory()->Data();
    const QString path = Log.file(QStringLiteral("object.bin"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closed before the call, so that the buffered bytes are on disk when the library reads them.
    f.close();
    qputenv("KARBO_SHARE_OBJECT", path.toUtf8());
    const IGrfObjectPtr found = Libs.Localize(u("APP-V10"), u("T"), QString(), 0);
    // Unset before the first ASSERT, which would leave the test on failure and let the variable
    // reach later tests.
    qunsetenv("KARBO_SHARE_OBJECT");
    ASSERT_TRUE(found) << Shown.join(u("|")).toStdString() << " " << Calls().join(u(",")).toStdString();
    // A different object from the one saved: it was rebuilt from the bytes.
    EXPECT_NE(found.get(), static_cast<IGrfObject*>(line.get()));
    EXPECT_TRUE(SameGrfIdt(found->GetIdt(), TGrfIdt::Make(2, 3, 0, 77)));
    const auto* back = dynamic_cast<TObjLine*>(found.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetElementCount(), 1);
    // TMapCoordF(30, 40) is Y 30, X 40; swapping the two on the way would show here.
    EXPECT_EQ(back->GetCoord(0, 1).X, 40);
    EXPECT_EQ(back->GetCoord(0, 1).Y, 30);
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(SapShareLibs, TheOtherApplicationNamesAnObjectAndEveryFailureKeepsTheDefault)
{
    // The name goes in as the default and is replaced only if the library answers.
    QString name = u("Linie 1/0/12");
    Libs.ObjectName(u("APP-V10"), TGrfIdt::Make(2, 1, 0, 12), name);
    EXPECT_EQ(name, u("Vodovod 12"));
    // No library, no export, a throwing export, and an entry whose name can't be resolved: all
    // four keep the default, and unlike the other operations none of them shows a message.
    for (const char* app : {"APP-Missing", "APP-Bare", "APP-Throwing", "neznama"}) {
        QString kept = u("Linie 1/0/12");
        Libs.ObjectName(u(app), TGrfIdt::Make(2, 1, 0, 12), kept);
        EXPECT_EQ(kept, u("Linie 1/0/12")) << app;
    }
    EXPECT_TRUE(Shown.isEmpty());
}

} // namespace

} // namespace sapsharelibstest
