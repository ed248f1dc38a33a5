// The enabling of the accident commands at each idle update of the real GUI
// registry, per variant: a tracked process, the active file, the running
// modes, where the application server runs and the archive file; the
// modes that block by their numbers; the commands that are never disabled
// by the module; and the questions an update asks.
#include "KarbolinexActionsWorld.h"
#include "kernel/base/gui/HintMarkup.h"

#include "accidents/data/AppVariants.h"

#include <ostream>

namespace karbolinexactionsenablingtest {

using namespace karbolinexactions_world;

namespace {

// One program state and the commands expected to be disabled in it. The order of names in Disabled
// is free, because the test sorts them by cAll. A name missing from cAll has index -1, sorts to
// the front and makes the comparison fail.
struct TEnablingCase
{
    const char* Name;
    QMap<QString, QString> Vars;
    // When true, the asProcess state is entered after the start and before the idle update.
    bool Busy;
    const char* Table; // the active file; empty: none
    const char* Address;
    // Modes put into the running set together; several may run at once, as in PlainMeasure.
    QList<TOperatingModeType> Running;
    QStringList Disabled; // every other command, but those not in the program yet, is enabled
};

// Commands whose work the program does not have yet: disabled in every state
// (none is left).
const QStringList cNotBuilt = {};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// TEnablingCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TEnablingCase& C, std::ostream* Os) { *Os << C.Name; }

// Each of these maps switches on one variant; an empty map is the plain program.
const QMap<QString, QString> cRzv = {{QStringLiteral("rzv"), QStringLiteral("true")}};
const QMap<QString, QString> cZefu = {{QStringLiteral("zefu"), QStringLiteral("true")}};
const QMap<QString, QString> cSlope = {{QStringLiteral("export"), QStringLiteral("slope")}};

// The order is part of the test: the disabled names are gathered in the order of Module->Actions
// and the expected ones are sorted by their index here, so a command added to the module or moved
// there must be added or moved here too.
const QStringList cAll = {
    u("A_BrwQxuLap"),      u("A_ImportIntenzit"),  u("A_ImportNehodyPol"),   u("A_ImportNehodyRzv"),
    u("A_BrwPopNeh"),      u("A_ExportSlope"),     u("A_MakeStnContourLine"), u("A_ImportZefu"),
    u("A_ExportMSTxt"),    u("A_ExportProt"),      u("A_SetDb"),             u("A_SetProt"),
    u("A_ExportVIRud"),    u("A_ExportToArchive"), u("A_ImportFromArchive"), u("A_BrwAnalUsek"),
    u("A_BrwAnalUzel"),    u("A_BrwAnalNeh"),      u("A_MergeAccident"),     u("A_BrwAnalNehOut")};
// With rzv set these need both an active file and no blocking mode. Without rzv they stay enabled
// even with no file, see PlainNoFile.
const QStringList cRzvData = {u("A_ExportMSTxt"), u("A_ExportProt"),      u("A_SetDb"),
                              u("A_SetProt"),     u("A_ExportVIRud"),     u("A_ExportToArchive"),
                              u("A_ImportFromArchive")};
// With zefu set these need an active file; in the plain program a missing file leaves them
// enabled.
const QStringList cAnal = {u("A_BrwAnalUsek"), u("A_BrwAnalUzel"), u("A_BrwAnalNeh"), u("A_BrwAnalNehOut")};
const QStringList cArchive = {u("A_ExportToArchive"), u("A_ImportFromArchive")};
const char* const cDll = "<dll>";
// Stands for a server outside this process; only its difference from the in-process address
// counts.
const char* const cHost = "server.example:8403";

// With rzv and a usable file, A_ExportVIRud needs the in-process server and the two archive
// transfers need a remote one, so RzvLocal disables cArchive while RzvRemote disables only
// A_ExportVIRud. An empty address counts as remote. An archive as the active file disables all
// three wherever the server is; its name is matched whole and without regard to case, so ARCHIV
// matches and Archiv2 does not. A_MergeAccident depends on the file and the modes in the plain and
// slope rows, but not in the rzv and zefu rows.
const TEnablingCase EnablingCases[] = {
    {"PlainIdle", {}, false, "MAPA", cDll, {}, {}},
    {"PlainBusy", {}, true, "MAPA", cDll, {}, cAll},
    {"PlainNoFile", {}, false, "", cDll, {}, {u("A_MergeAccident")}},
    {"PlainEditLine", {}, false, "MAPA", cDll, {omEditLine}, {u("A_MergeAccident")}},
    {"PlainZoom", {}, false, "MAPA", cDll, {omZoom}, {}},
    {"PlainMeasure", {}, false, "MAPA", cDll, {omMeasureDistance, omZoom}, {}},
    {"PlainArchive", {}, false, "Archiv", cDll, {}, {}},
    {"RzvLocal", cRzv, false, "MAPA", cDll, {}, cArchive},
    {"RzvLocalUpper", cRzv, false, "MAPA", "<DLL>", {}, cArchive},
    {"RzvRemote", cRzv, false, "MAPA", cHost, {}, {u("A_ExportVIRud")}},
    {"RzvNoAddress", cRzv, false, "MAPA", "", {}, {u("A_ExportVIRud")}},
    {"RzvArchiveLocal", cRzv, false, "Archiv", cDll, {}, {u("A_ExportVIRud"), u("A_ExportToArchive"),
                                                           u("A_ImportFromArchive")}},
    {"RzvArchiveUpperRemote", cRzv, false, "ARCHIV", cHost, {}, {u("A_ExportVIRud"), u("A_ExportToArchive"),
                                                                  u("A_ImportFromArchive")}},
    {"RzvArchiveLikeRemote", cRzv, false, "Archiv2", cHost, {}, {u("A_ExportVIRud")}},
    {"RzvNoFile", cRzv, false, "", cDll, {}, cRzvData},
    {"RzvEditLine", cRzv, false, "MAPA", cHost, {omEditLine}, cRzvData},
    {"RzvBusy", cRzv, true, "MAPA", cDll, {}, cAll},
    {"ZefuIdle", cZefu, false, "MAPA", cDll, {}, {}},
    {"ZefuNoFile", cZefu, false, "", cDll, {}, cAnal},
    // The identification only reads: the commands end it as they start.
    {"ZefuIdent", cZefu, false, "MAPA", cDll, {omIdent}, {}},
    {"SlopeNoFile", cSlope, false, "", cDll, {}, {u("A_MakeStnContourLine"), u("A_MergeAccident")}},
    {"SlopeGeodetic", cSlope, false, "MAPA", cDll, {omGeodetic, omStreetView}, {}},
    {"SlopeConnect", cSlope, false, "MAPA", cDll, {omConnect}, {u("A_MakeStnContourLine"), u("A_MergeAccident")}},
};

class KarbolinexActionsEnabling : public KarbolinexActionsWorld, public testing::WithParamInterface<TEnablingCase>
{
};

TEST_P(KarbolinexActionsEnabling, TheDataCommandsFollowTheProgramsState)
{
    const TEnablingCase& c = GetParam();
    Vars(c.Vars, u(c.Address));
    ASSERT_TRUE(Start());
    // An empty table name means that no graphic file is active.
    Layers->Grf->Table = u(c.Table);
    for (const TOperatingModeType m : c.Running)
        Modes->Running.Include(m);
    if (c.Busy)
        SetAppState(asProcess);
    // The state set above reaches the commands through this single update.
    Idle();
    QStringList disabled;
    for (QAction* a : Module->Actions)
        if (!a->isEnabled())
            disabled << a->objectName();
    // A copy, since the parameter is constant. Names are added below only when missing; otherwise
    // a row expecting cAll would hold them twice.
    QStringList expected = c.Disabled;
    for (const QString& name : cNotBuilt)
        if (!expected.contains(name))
            expected << name;
    // In the module's order.
    std::sort(expected.begin(), expected.end(),
              [](const QString& A, const QString& B) { return cAll.indexOf(A) < cAll.indexOf(B); });
    // Comparing whole lists catches a command left enabled by mistake as well as one disabled by
    // mistake.
    EXPECT_EQ(disabled, expected);
}

// The case names become parts of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, KarbolinexActionsEnabling, testing::ValuesIn(EnablingCases),
                         [](const testing::TestParamInfo<TEnablingCase>& Info) { return std::string(Info.param.Name); });

using KarbolinexActionsEnablingEdges = KarbolinexActionsWorld;

TEST_F(KarbolinexActionsEnablingEdges, TheBlockingModesAreTheEditingConstructionAndConnectingNumbers)
{
    // By number: 8-18, 20-22, 24-32, 35 and 37-49.
    QList<int> blocking;
    // The numbers are written out rather than taken from the enumerators, so a mode inserted in
    // the middle of the enumeration, which shifts the later ones, fails here.
    for (int m = 0; m < int(OperatingModeTypeCount); ++m)
        if ((m >= 8 && m <= 18) || (m >= 20 && m <= 22) || (m >= 24 && m <= 32) || m == 35 || (m >= 37 && m <= 49))
            blocking << m;
    QList<int> set;
    for (int m = 0; m < int(OperatingModeTypeCount); ++m)
        if (TKarbolinexActions::BlockingModes.Contains(TOperatingModeType(m)))
            set << m;
    // Both lists are filled by ascending loops, so they compare without sorting.
    EXPECT_EQ(set, blocking);

    // Each mode alone, as the merge of accidents sees it.
    ASSERT_TRUE(Start());
    QList<int> disabling;
    for (int m = 0; m < int(OperatingModeTypeCount); ++m) {
        // Emptied on each pass so that the result belongs to one mode only. The active file is the
        // one the fixture starts with; without it the command would be disabled for every number.
        Modes->Running = TOperatingModeTypes();
        Modes->Running.Include(TOperatingModeType(m));
        Idle();
        if (!Module->A_MergeAccident->isEnabled())
            disabling << m;
    }
    // All but the identification, which the command ends as it starts.
    blocking.removeAll(int(omIdent));
    EXPECT_EQ(disabling, blocking);
}

TEST_F(KarbolinexActionsEnablingEdges, ADisabledCommandSaysWhichModeStandsInTheWayAndHowToEndIt)
{
    ASSERT_TRUE(Start());
    Modes->Running = TOperatingModeTypes{omConnect};
    Idle();
    ASSERT_FALSE(Module->A_MergeAccident->isEnabled());
    const QString hint = Module->A_MergeAccident->toolTip();
    EXPECT_TRUE(hint.contains(u("dokud běží režim"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(u("„Režimy → Přerušit režim“"))) << hint.toStdString();
    // Enabled again, the reason is gone and the plain hint stays.
    Modes->Running = TOperatingModeTypes();
    Idle();
    ASSERT_TRUE(Module->A_MergeAccident->isEnabled());
    // The part before the first backslash is the leading mark of the hint; the end must again be
    // the command's own text, with no reason appended.
    EXPECT_EQ(HintMarkup(*Module->A_MergeAccident).section(u'\\', 0, 0), u("%LOGTEXT:"));
    EXPECT_TRUE(HintMarkup(*Module->A_MergeAccident).endsWith(u("Sloučení dat darad fo aktivního souboru")));
}

// The archive transfers need the remote server: with the server inside the
// program they are greyed, and what a person reads says so.
TEST_F(KarbolinexActionsEnablingEdges, TheArchiveTransfersSayTheyNeedTheRemoteServer)
{
    // The rzv variant is needed: in the plain program the same server address leaves both
    // transfers enabled.
    Vars(cRzv, u(cDll));
    ASSERT_TRUE(Start());
    Idle();
    for (QAction* a : {Module->A_ImportFromArchive, Module->A_ExportToArchive}) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_EQ(a->toolTip(), u("Funkce je k dispozici jen se vzdáleným aplikačním serverem!"));
        EXPECT_EQ(a->statusTip(), a->toolTip());
    }
}

// With the default file and no mode running, the update would enable A_SetProt in the rzv variant,
// so its disabled state here comes from the missing right. A_SetDb, the one granted, shows that
// the update still enables what is allowed.
TEST_F(KarbolinexActionsEnablingEdges, AHiddenCommandIsNeverEnabled)
{
    Vars({{u("rzv"), u("true")}});
    Rights->All = false;
    Rights->Granted = {u("Settings\\ParamRZV\\SetDb")};
    ASSERT_TRUE(Start());
    Idle();
    EXPECT_TRUE(Module->A_SetDb->isEnabled());
    EXPECT_FALSE(Module->A_SetProt->isVisible());
    EXPECT_FALSE(Module->A_SetProt->isEnabled());
    EXPECT_FALSE(Module->A_BrwQxuLap->isEnabled());
}

TEST_F(KarbolinexActionsEnablingEdges, TheSixCommandsWithoutConditionsStayEnabledWhateverTheState)
{
    // All three variants at once, with a remote server, an archive file and an editing mode, so
    // that as many conditions as possible speak against a command.
    Vars({{u("rzv"), u("true")}, {u("zefu"), u("true")}, {u("export"), u("slope")}}, u(cHost));
    ASSERT_TRUE(Start());
    Layers->Grf->Table = u("Archiv");
    Modes->Running.Include(omEditArea);
    Idle();
    for (QAction* a : {Module->A_ImportIntenzit, Module->A_ImportNehodyPol, Module->A_ImportNehodyRzv,
                       Module->A_BrwPopNeh, Module->A_ExportSlope, Module->A_ImportZefu})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // The module alone does not touch them either: disabled by hand they stay so.
    for (QAction* a : Module->Actions)
        a->setEnabled(false);
    Layers->Grf->Table = u("MAPA");
    Modes->Running = TOperatingModeTypes();
    // Called directly instead of through Idle, so that only the module's own part of the update
    // acts.
    Module->UpdateActions();
    for (QAction* a : {Module->A_ImportIntenzit, Module->A_ImportNehodyPol, Module->A_ImportNehodyRzv,
                       Module->A_BrwPopNeh, Module->A_ExportSlope, Module->A_ImportZefu})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // These two were disabled by hand as well; their return proves that the update did run and
    // that the six were really passed over.
    EXPECT_TRUE(Module->A_BrwQxuLap->isEnabled());
    EXPECT_TRUE(Module->A_ExportProt->isEnabled());
}

TEST_F(KarbolinexActionsEnablingEdges, AnUpdateAsksTheRunningModesAtMostOnceAndNotWhileAProcessRuns)
{
    // With all variants on, several groups of commands depend on the modes, yet they must share
    // one question.
    Vars({{u("rzv"), u("true")}, {u("zefu"), u("true")}, {u("export"), u("slope")}});
    ASSERT_TRUE(Start());
    // Cleared after the start, so that questions asked while starting are not counted.
    Modes->Asked = 0;
    Module->UpdateActions();
    EXPECT_EQ(Modes->Asked, 1);
    SetAppState(asProcess);
    Modes->Asked = 0;
    Module->UpdateActions();
    EXPECT_EQ(Modes->Asked, 0);
    // Without an active file the modes are not asked either.
    ResetAppState(asProcess);
    // The process state is ended first; otherwise the zero below would prove nothing about the
    // missing file.
    Layers->Grf->Table.clear();
    Module->UpdateActions();
    EXPECT_EQ(Modes->Asked, 0);
}

TEST_F(KarbolinexActionsEnablingEdges, AChangedVariableReachesTheNextUpdate)
{
    // Starts as the plain program, where a missing file blocks the merge but not A_SetDb. Once rzv
    // is set after the start, the same missing file blocks A_SetDb too, so the variant cannot be
    // remembered from the start.
    ASSERT_TRUE(Start());
    Layers->Grf->Table.clear();
    Idle();
    EXPECT_FALSE(Module->A_MergeAccident->isEnabled());
    EXPECT_TRUE(Module->A_SetDb->isEnabled());
    Vars({{u("rzv"), u("true")}});
    Idle();
    EXPECT_FALSE(Module->A_SetDb->isEnabled());
}

// ---- the variant test and the server's place ---------------------------------------------

struct TVarCase
{
    const char* Name;
    QMap<QString, QString> Stored;
    const char* Asked;
    bool Equal;
};

void PrintTo(const TVarCase& C, std::ostream* Os) { *Os << C.Name; }

// Name and value are both matched without regard to case, and the value as a whole: truex does not
// match true. Two empty values are equal as text, yet the answer is false, so an unset variable
// cannot pass for a match.
const TVarCase VarCases[] = {
    {"SameCase", {{u("rzv"), u("true")}}, "true", true},
    {"OtherCase", {{u("rzv"), u("TRUE")}}, "true", true},
    {"NameOtherCase", {{u("RZV"), u("True")}}, "true", true},
    {"Longer", {{u("rzv"), u("truex")}}, "true", false},
    {"StoredEmpty", {{u("rzv"), u("")}}, "true", false},
    {"AskedEmpty", {{u("rzv"), u("true")}}, "", false},
    {"BothEmpty", {{u("rzv"), u("")}}, "", false},
    {"NotSetAskedEmpty", {}, "", false},
};

class KarbolinexVariantTest : public KarbolinexActionsWorld, public testing::WithParamInterface<TVarCase>
{
};

// The program is not started here: the check reads the stored variables directly.
TEST_P(KarbolinexVariantTest, AVariableMatchesWithoutRegardToCaseAndNeverWhenEmpty)
{
    Vars(GetParam().Stored);
    EXPECT_EQ(AppVarIs(u("rzv"), u(GetParam().Asked)), GetParam().Equal);
}

INSTANTIATE_TEST_SUITE_P(Values, KarbolinexVariantTest, testing::ValuesIn(VarCases),
                         [](const testing::TestParamInfo<TVarCase>& Info) { return std::string(Info.param.Name); });

struct TAddressCase
{
    const char* Name;
    const char* Address;
    bool InProcess;
};

void PrintTo(const TAddressCase& C, std::ostream* Os) { *Os << C.Name; }

// The address is compared whole and without regard to case, so one that merely contains the
// in-process mark counts as remote, and so does an empty one.
const TAddressCase AddressCases[] = {
    {"Dll", "<dll>", true},
    {"DllUpper", "<DLL>", true},
    {"Host", "192.168.1.20", false},
    {"Empty", "", false},
    {"DllWithin", "x<dll>", false},
};

class KarbolinexServerPlace : public KarbolinexActionsWorld, public testing::WithParamInterface<TAddressCase>
{
};

TEST_P(KarbolinexServerPlace, TheServerRunsInThisProcessOnlyAtItsOwnAddress)
{
    Vars({}, u(GetParam().Address));
    EXPECT_EQ(AppServerInProcess(), GetParam().InProcess);
}

INSTANTIATE_TEST_SUITE_P(Addresses, KarbolinexServerPlace, testing::ValuesIn(AddressCases),
                         [](const testing::TestParamInfo<TAddressCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace karbolinexactionsenablingtest
