// What the accident commands do: the rights each variant registers and
// asks (the rights never asked included), the program parameters edited
// through their dialogs and stored for everybody only when they changed,
// the slope export against the real store, and the dialogs, browsers and
// application operations that the other commands open.
#include "KarbolinexActionsWorld.h"

#include "kernel/grffiles/GrfFile.h"

#include <ostream>

namespace karbolinexactionsruntest {

using namespace karbolinexactions_world;

namespace {

// ---- rights ---------------------------------------------------------------------------

// Writes each registration down as "name;code;caption".
class TRightsRecorder : public IRightsReg
{
public:
    // The levels of the name are joined by backslashes, as in Tools\MergeAccident, and the group
    // set is written as its number. The tests cut a line at the first semicolon to get the bare
    // name of the right.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join(u("\\")) + u(";") + QString::number(int(DefaultGroups)) + u(";") +
                     Description.join(u("\\"));
        // Each level of the name needs a caption of its own, so both lists must have the same
        // length; the joined texts alone would not show a missing level clearly.
        EXPECT_EQ(Name.size(), Description.size()) << Name.join(u("\\")).toStdString();
    }
    QStringList Lines;
};

struct TRightsCase
{
    const char* Name;
    QMap<QString, QString> Vars;
    // The order counts: the recorded lines are compared with this list as they come, so the slope
    // rights stand before the rzv rights and the merge rights come last.
    QStringList Registered;
};

void PrintTo(const TRightsCase& C, std::ostream* Os) { *Os << C.Name; }

// Zefu adds no right of its own but takes the merge right away, and so does rzv. That is why "All"
// ends with the rzv rights and has no merge right, although slope alone keeps it.
const TRightsCase RightsCases[] = {
    {"None", {}, cAlwaysRights + cMergeRights},
    {"Rzv", {{u("rzv"), u("true")}}, cAlwaysRights + cRzvRights},
    {"Zefu", {{u("zefu"), u("true")}}, cAlwaysRights},
    {"Slope", {{u("export"), u("slope")}}, cAlwaysRights + cSlopeRights + cMergeRights},
    {"All", {{u("rzv"), u("true")}, {u("zefu"), u("true")}, {u("export"), u("SLOPE")}},
     cAlwaysRights + cSlopeRights + cRzvRights},
};

class KarbolinexActionsRights : public KarbolinexActionsWorld, public testing::WithParamInterface<TRightsCase>
{
};

TEST_P(KarbolinexActionsRights, TheVariantsRightsAreRegisteredWithCaptionsAndCodes)
{
    Vars(GetParam().Vars);
    auto rights = std::make_shared<TRightsRecorder>();
    // The registration is a class function and needs no module, only the variables set above. The
    // list must match exactly, with nothing before or after it.
    TKarbolinexActions::RegisterRightsCls(rights);
    EXPECT_EQ(rights->Lines, GetParam().Registered);

    // The application interface registers them through the hook that the
    // module's registration set, and the module itself adds none.
    TKarbolinexActions::Register();
    auto viaApp = std::make_shared<TRightsRecorder>();
    App->RegisterRights(viaApp);
    // The application may register rights of its own around these, so the block is looked up by
    // its first line and compared over its length. A line of another owner in the middle would
    // shift the block and fail.
    const qsizetype first = viaApp->Lines.indexOf(GetParam().Registered.first());
    // indexOf gives -1 when the first line is missing; the test stops here rather than compare a
    // block cut from a meaningless position.
    ASSERT_GE(first, 0) << viaApp->Lines.join(u("|")).toStdString();
    EXPECT_EQ(viaApp->Lines.mid(first, GetParam().Registered.size()), GetParam().Registered);
    ASSERT_TRUE(Start());
    auto viaGui = std::make_shared<TRightsRecorder>();
    RealGui->RegisterRights(viaGui);
    // The GUI collects the rights of its modules. If the module registered them here too, each
    // right would reach the registry by two ways.
    for (const QString& line : std::as_const(viaGui->Lines))
        EXPECT_FALSE(GetParam().Registered.contains(line)) << line.toStdString();
}

TEST_P(KarbolinexActionsRights, EachCommandIsShownByItsOwnRightAndTheOthersAreNeverAsked)
{
    Vars(GetParam().Vars);
    ASSERT_TRUE(Start());
    // Every right but one, in turn: only its command hides.
    for (const QString& row : GetParam().Registered) {
        const QString right = row.section(u(";"), 0, 0);
        // With All switched off the set in Granted decides. It is rebuilt in full for each round,
        // so that the right withdrawn in the previous round is granted again and just one is
        // missing.
        Rights->All = false;
        Rights->Granted.clear();
        for (const QString& other : GetParam().Registered)
            Rights->Granted << other.section(u(";"), 0, 0);
        Rights->Granted.remove(right);
        // The questions asked by Start and by earlier rounds are dropped, so Asked holds those of
        // this one refresh.
        Rights->Asked.clear();
        Module->RefreshRights(Rights);
        QStringList hidden;
        for (QAction* a : Module->Actions)
            if (!a->isVisible())
                hidden << a->objectName();
        EXPECT_EQ(hidden.size(), 1) << right.toStdString() << ": " << hidden.join(u(",")).toStdString();
        QStringList asked = Rights->Asked;
        // Both lists are sorted because the module may ask in another order than it registers.
        // Duplicates are kept, so a right asked twice in one refresh fails as well as one that
        // isn't asked.
        std::sort(asked.begin(), asked.end());
        QStringList registered;
        for (const QString& r : GetParam().Registered)
            registered << r.section(u(";"), 0, 0);
        std::sort(registered.begin(), registered.end());
        // Only the variant's rights are asked: the analysis browsers and
        // the slope export never.
        EXPECT_EQ(asked, registered);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, KarbolinexActionsRights, testing::ValuesIn(RightsCases),
                         [](const testing::TestParamInfo<TRightsCase>& Info) { return std::string(Info.param.Name); });

using KarbolinexActionsRightsEdges = KarbolinexActionsWorld;

TEST_F(KarbolinexActionsRightsEdges, WithoutTheMergeRightTheMergeIsHiddenAndTheBrowsersStay)
{
    // The grants are set before Start, so the module meets the restricted user from its first
    // refresh on. The merge rights are the only ones of the plain variant left out.
    Rights->All = false;
    for (const QString& row : cAlwaysRights)
        Rights->Granted << row.section(u(";"), 0, 0);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Module->A_MergeAccident->isVisible());
    // These commands stay visible for different reasons than a grant in most cases: the loop below
    // shows that no right is asked whose name contains Anal or Slope.
    for (QAction* a : {Module->A_BrwAnalUsek, Module->A_BrwAnalUzel, Module->A_BrwAnalNeh, Module->A_BrwAnalNehOut,
                       Module->A_ExportSlope, Module->A_BrwQxuLap})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    for (const QString& asked : std::as_const(Rights->Asked))
        EXPECT_FALSE(asked.contains(u("Anal")) || asked.contains(u("Slope"))) << asked.toStdString();
}

// ---- program parameters -------------------------------------------------------------------

TConnectionRec Connection(const QString& Name, const QString& Host)
{
    // Only the name and the host differ between the connections of these tests, and they are also
    // the two values that Describe prints. The rest is the same throughout.
    return TConnectionRec::Create(Name, u("Provider=SQLOLEDB;Data Source=%HOST%"), u("Protokoly"), u("Prot"), Host,
                                  u("sa"), u("heslo"));
}

struct TParamCase
{
    const char* Name;
    const char* Dialog;
    const char* Action;
    bool Confirm;
    std::function<void(QVariantMap&)> Edit;
    // Whether the settings must be written for everybody; false expects no call at all, not a call
    // with the old values.
    bool Stored;
    // What the settings hold afterwards, as text.
    const char* After;
};

void PrintTo(const TParamCase& C, std::ostream* Os) { *Os << C.Name; }

// Puts the settings into one line, so that a case states its whole expected result and a change in
// a neighbouring field is noticed too. Connections read as name@host and are joined by "+", as in
// Praha@srv1+Brno@srv2.
QString Describe(const tRzvParam& P)
{
    QStringList connects;
    for (const TConnectionRec& c : P.DbConnects)
        connects << c.Name + u("@") + c.Host;
    return u("txt=") + (P.TxtOutput ? u("1") : u("0")) + u(",") + P.TxtFileName + u(" db=") + connects.join(u("+")) +
           u(" active=") + P.ActiveCon + u(" prot=") + P.ProtocolCon.Name + u("@") + P.ProtocolCon.Host;
}

// The text of the settings that the test sets up before each case. Cases that store nothing expect
// exactly this text afterwards.
const char* const cStart = "txt=1,C:\\Vystup\\Misto.txt db=Praha@srv1+Brno@srv2 active=Praha prot=Protokoly@srv9";

// A file name or an active connection that differs in letter case only counts as unchanged:
// nothing is stored and the old spelling stays. For example c:\VYSTUP\misto.TXT leaves
// C:\Vystup\Misto.txt in the settings.
const TParamCase ParamCases[] = {
    {"TextSame", "TfrmTextOut", "A_ExportMSTxt", true, [](QVariantMap&) {}, false, cStart},
    {"TextNameCaseOnly", "TfrmTextOut", "A_ExportMSTxt", true,
     [](QVariantMap& P) { P[u("TxtFileName")] = u("c:\\VYSTUP\\misto.TXT"); }, false, cStart},
    {"TextNameChanged", "TfrmTextOut", "A_ExportMSTxt", true,
     [](QVariantMap& P) { P[u("TxtFileName")] = u("C:\\Vystup\\Jine.txt"); }, true,
     "txt=1,C:\\Vystup\\Jine.txt db=Praha@srv1+Brno@srv2 active=Praha prot=Protokoly@srv9"},
    {"TextOutputOff", "TfrmTextOut", "A_ExportMSTxt", true, [](QVariantMap& P) { P[u("TxtOutput")] = false; }, true,
     "txt=0,C:\\Vystup\\Misto.txt db=Praha@srv1+Brno@srv2 active=Praha prot=Protokoly@srv9"},
    {"TextCancelled", "TfrmTextOut", "A_ExportMSTxt", false,
     [](QVariantMap& P) { P[u("TxtFileName")] = u("C:\\Vystup\\Jine.txt"); }, false, cStart},
    {"DbSame", "TfrmPristupDb", "A_SetDb", true, [](QVariantMap&) {}, false, cStart},
    {"DbActiveCaseOnly", "TfrmPristupDb", "A_SetDb", true, [](QVariantMap& P) { P[u("ActiveCon")] = u("PRAHA"); },
     false, cStart},
    {"DbActiveChanged", "TfrmPristupDb", "A_SetDb", true, [](QVariantMap& P) { P[u("ActiveCon")] = u("Brno"); }, true,
     "txt=1,C:\\Vystup\\Misto.txt db=Praha@srv1+Brno@srv2 active=Brno prot=Protokoly@srv9"},
    {"DbAdded", "TfrmPristupDb", "A_SetDb", true,
     [](QVariantMap& P) {
         // value() returns a copy of the list, so the extended list has to be put back into the
         // map; appending to the copy alone would leave the parameters as they were.
         TConnectionRecs list = P[u("DbConnects")].value<TConnectionRecs>();
         list << Connection(u("Ostrava"), u("srv3"));
         P[u("DbConnects")] = QVariant::fromValue(list);
     },
     true, "txt=1,C:\\Vystup\\Misto.txt db=Praha@srv1+Brno@srv2+Ostrava@srv3 active=Praha prot=Protokoly@srv9"},
    {"DbCancelled", "TfrmPristupDb", "A_SetDb", false, [](QVariantMap& P) { P[u("ActiveCon")] = u("Brno"); }, false,
     cStart},
    {"ProtSame", "TfrmProtDb", "A_SetProt", true, [](QVariantMap&) {}, false, cStart},
    {"ProtHostChanged", "TfrmProtDb", "A_SetProt", true,
     [](QVariantMap& P) {
         // Here too the record is a copy and must be written back. Only the host changes while the
         // name stays, so a comparison of connections by name would miss this edit.
         TConnectionRec c = P[u("ProtocolCon")].value<TConnectionRec>();
         c.Host = u("srv10");
         P[u("ProtocolCon")] = QVariant::fromValue(c);
     },
     true, "txt=1,C:\\Vystup\\Misto.txt db=Praha@srv1+Brno@srv2 active=Praha prot=Protokoly@srv10"},
    {"ProtCancelled", "TfrmProtDb", "A_SetProt", false,
     [](QVariantMap& P) { P[u("ProtocolCon")] = QVariant::fromValue(Connection(u("X"), u("Y"))); }, false, cStart},
};

class KarbolinexActionsParams : public KarbolinexActionsWorld, public testing::WithParamInterface<TParamCase>
{
};

TEST_P(KarbolinexActionsParams, TheSettingsAreStoredForEverybodyOnlyWhenTheDialogChangedThem)
{
    const TParamCase& c = GetParam();
    Vars({{u("rzv"), u("true")}});
    // A reference into the application's own configuration, not a copy: the last check reads
    // through it what the command has written.
    tRzvParam& p = App->GetCfg()->RZVParam;
    p.TxtOutput = true;
    p.TxtFileName = u("C:\\Vystup\\Misto.txt");
    p.DbConnects = {Connection(u("Praha"), u("srv1")), Connection(u("Brno"), u("srv2"))};
    p.ActiveCon = u("Praha");
    p.ProtocolCon = Connection(u("Protokoly"), u("srv9"));
    // Guards the table of cases: if the set-up and cStart drifted apart, the expected texts would
    // no longer describe a change from this state.
    ASSERT_EQ(Describe(p), u(cStart));
    QVariantMap given;
    // The lambda keeps references to local variables of this test, so it must be taken out of the
    // registry before the test ends, which the empty registration after the trigger does.
    RegisterClassCreator(u(c.Dialog), [&](QVariantMap& Params) {
        // The parameters are copied before Edit touches them, so given holds what the command
        // passed in and not what the case made of it.
        given = Params;
        c.Edit(Params);
        return c.Confirm;
    });
    ASSERT_TRUE(Start());
    // The creator must be registered by now, because a command whose dialog class is missing gets
    // disabled when the states are refreshed.
    Idle();
    QAction* action = Action(u(c.Action));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    RegisterClassCreator(u(c.Dialog), {});
    // Without this check the cases that expect no change would also pass if the command did
    // nothing at all.
    EXPECT_FALSE(given.isEmpty()) << "the dialog did not run";
    // One entry means stored exactly once, under the key Layers\GRF\App.
    EXPECT_EQ(App->CommonParams, c.Stored ? QStringList{u("Layers\\GRF\\App")} : QStringList());
    EXPECT_EQ(Describe(p), u(c.After));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, KarbolinexActionsParams, testing::ValuesIn(ParamCases),
                         [](const testing::TestParamInfo<TParamCase>& Info) { return std::string(Info.param.Name); });

// ---- the slope export and the other commands ---------------------------------------------------

using KarbolinexActionsRun = KarbolinexActionsWorld;

TEST_F(KarbolinexActionsRun, WithoutTheSlopeTableTheSlopeExportOnlyWarns)
{
    Vars({{u("export"), u("slope")}});
    RegisterClassCreator(u("TfrmExportSlope"), [this](QVariantMap& Params) {
        Pieces.append({u("TfrmExportSlope"), Params});
        return true;
    });
    ASSERT_TRUE(Start());
    // Whatever Start may have opened is dropped, so the list shows only what the trigger causes.
    Pieces.clear();
    Module->A_ExportSlope->trigger();
    EXPECT_EQ(Shown, QStringList{u("Soubor (StnContourLine) s daty sklonu nebyl nalezen.<br>Export nemůže být "
                                   "proveden.")});
    EXPECT_TRUE(Pieces.isEmpty());

    // With the table in the work database the export dialog opens for the
    // active file.
    TIdaError error;
    // The command looks for the table at each trigger, not once at activation, so it can be made
    // while the module is running. Its presence is all that matters, and the handle is closed at
    // once.
    const IGrfFilePtr table = TGrfFile::Open(Db, u("StnContourLine"), QString(), true, error);
    ASSERT_TRUE(table) << IdaErrorToStr(error).toStdString();
    table->Close();
    Shown.clear();
    Module->A_ExportSlope->trigger();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
    ASSERT_EQ(Pieces.size(), 1);
    EXPECT_EQ(Pieces.first().ClassName, u("TfrmExportSlope"));
    // The dialog gets the database and the table of the active file, not those of StnContourLine,
    // which only had to exist.
    EXPECT_EQ(Pieces.first().Params.value(u("Database")).toString(), Db);
    EXPECT_EQ(Pieces.first().Params.value(u("Table")).toString(), Grf);
    RegisterClassCreator(u("TfrmExportSlope"), {});
}

// The accident interface's browsing and import operations written down.
class TOperationsApp : public TRecordingApp
{
public:
    // The overrides write down their own names and do nothing else, so a test can see both which
    // operation was called and that no second one followed.
    void ImportIntenzity() override { Calls << u("ImportIntenzity"); }
    void ImportNehodyPol() override { Calls << u("ImportNehodyPol"); }
    void ImportNehodyRzv() override { Calls << u("ImportNehodyRzv"); }
    void ImportZefu() override { Calls << u("ImportZefu"); }
    void BrowseQxuLap() override { Calls << u("BrowseQxuLap"); }
    void BrowsePopisDarad() override { Calls << u("BrowsePopisDarad"); }
    QStringList Calls;
};

struct TOpenCase
{
    const char* Name;
    const char* Action;
    const char* Opens; // a class name, or "app " and an operation
};

void PrintTo(const TOpenCase& C, std::ostream* Os) { *Os << C.Name; }

const TOpenCase OperationCases[] = {
    {"ImportIntenzit", "A_ImportIntenzit", "app ImportIntenzity"},
    {"ImportNehodyPol", "A_ImportNehodyPol", "app ImportNehodyPol"},
    {"BrwPopNeh", "A_BrwPopNeh", "app BrowsePopisDarad"},
    {"ImportZefu", "A_ImportZefu", "app ImportZefu"},
    {"BrwQxuLap", "A_BrwQxuLap", "app BrowseQxuLap"},
    {"ImportNehodyRzv", "A_ImportNehodyRzv", "app ImportNehodyRzv"},
};

// The last row also fixes the parameters. A QVariantMap is walked in key order, hence Database,
// Password, Table, and an empty value leaves just "Password=" in the text.
const TOpenCase PieceCases[] = {
    {"BrwAnalUsek", "A_BrwAnalUsek", "TfrmBrwAnalUsek"},
    {"BrwAnalUzel", "A_BrwAnalUzel", "TfrmBrwAnalUzel"},
    {"BrwAnalNeh", "A_BrwAnalNeh", "TfrmBrwAnalNeh"},
    {"BrwAnalNehOut", "A_BrwAnalNehOut", "TfrmBrwAnalUzelMimo"},
    {"MergeAccident", "A_MergeAccident", "TfrmMergeAcc"},
    {"ExportProt", "A_ExportProt", "TfrmExportMS Database=Nehody Password= Table=MAPA"},
};

class KarbolinexActionsOpen : public KarbolinexActionsWorld, public testing::WithParamInterface<TOpenCase>
{
};

TEST_P(KarbolinexActionsOpen, TheCommandOpensItsPieceAndNothingElse)
{
    const TOpenCase& c = GetParam();
    auto app = std::make_shared<TOperationsApp>();
    // The recording application must replace the layer's one before Start, so that the module
    // works with it from the beginning.
    Layers->Grf->SetApp(app);
    const QString opens = u(c.Opens);
    // The first word decides the kind of case: "app" stands for an operation of the application,
    // anything else is the class to register. "app ImportZefu" thus registers no creator and
    // leaves runs empty.
    const QString className = opens.section(u(" "), 0, 0);
    QStringList runs;
    if (className != u("app"))
        RegisterClassCreator(className, [&runs, className](QVariantMap& Params) {
            QString text = className;
            for (auto i = Params.cbegin(); i != Params.cend(); ++i)
                text += u(" ") + i.key() + u("=") + i.value().toString();
            runs << text;
            return true;
        });
    ASSERT_TRUE(Start());
    QAction* action = Action(u(c.Action));
    ASSERT_TRUE(action);
    action->trigger();
    RegisterClassCreator(className, {});
    if (className == u("app")) {
        // The part after the first space is the operation. Comparing whole lists demands exactly
        // one call, and the other list must be empty, so a command can't take both ways.
        EXPECT_EQ(app->Calls, QStringList{opens.section(u(" "), 1)});
        EXPECT_TRUE(runs.isEmpty());
    } else {
        EXPECT_EQ(runs, QStringList{opens});
        EXPECT_TRUE(app->Calls.isEmpty());
    }
    EXPECT_TRUE(app->CommonParams.isEmpty());
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operations, KarbolinexActionsOpen, testing::ValuesIn(OperationCases),
                         [](const testing::TestParamInfo<TOpenCase>& Info) { return std::string(Info.param.Name); });
// The same test body runs over both tables; the prefixes Operations and Pieces keep the names of
// the two sets apart.
INSTANTIATE_TEST_SUITE_P(Pieces, KarbolinexActionsOpen, testing::ValuesIn(PieceCases),
                         [](const testing::TestParamInfo<TOpenCase>& Info) { return std::string(Info.param.Name); });

// The RZV import's command opens its wizard through the application: while
// the program has no such wizard it is disabled with the reason in its hint,
// and the application is never asked.
TEST_F(KarbolinexActionsRun, TheRzvImportWithoutItsWizardIsDisabledAndAsksNothing)
{
    // An empty creator removes the class from the registry, which is how these tests make a dialog
    // or wizard absent.
    RegisterClassCreator(u("TImportNehodyRZVDlg"), {});
    auto app = std::make_shared<TOperationsApp>();
    Layers->Grf->SetApp(app);
    ASSERT_TRUE(Start());
    Idle();
    QAction* action = Action(u("A_ImportNehodyRzv"));
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->toolTip().contains(MissingClassReason(u("TImportNehodyRZVDlg")))) << action->toolTip().toStdString();
    // Qt ignores trigger() on an action that was explicitly disabled, so the handler must not run
    // and the application gets no call.
    action->trigger();
    EXPECT_TRUE(app->Calls.isEmpty()) << app->Calls.join(u("|")).toStdString();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
    // No other command of the module is left without its work.
    for (QAction* a : Module->Actions)
        if (a != action) {
            // Among the remaining commands the general reason for unfinished work must not appear
            // in a hint, whatever their own enabled state is.
            EXPECT_FALSE(a->toolTip().contains(TMapActionModule::NotBuiltReason)) << a->objectName().toStdString();
        }
}

class KarbolinexActionsAbsentPiece : public KarbolinexActionsWorld, public testing::WithParamInterface<TOpenCase>
{
};

TEST_P(KarbolinexActionsAbsentPiece, AnAbsentPieceDisablesItsCommandWithTheReasonInItsHint)
{
    const TOpenCase& c = GetParam();
    // Only the class name is needed; for the export row this cuts "TfrmExportMS" off its expected
    // parameters.
    const QString className = u(c.Opens).section(u(" "), 0, 0);
    RegisterClassCreator(className, {});
    auto app = std::make_shared<TOperationsApp>();
    Layers->Grf->SetApp(app);
    ASSERT_TRUE(Start());
    Idle();
    QAction* action = Action(u(c.Action));
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->toolTip().contains(MissingClassReason(className))) << action->toolTip().toStdString();
    // The capture starts after the start-up and the refresh, so it sees the trigger alone. A
    // disabled command must not even reach the place that logs a missing class.
    LogCapture log;
    action->trigger();
    EXPECT_TRUE(log.Lines(mtInf).filter(u("není k dispozici")).isEmpty());
    EXPECT_TRUE(app->Calls.isEmpty());
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pieces, KarbolinexActionsAbsentPiece, testing::ValuesIn(PieceCases),
                         [](const testing::TestParamInfo<TOpenCase>& Info) { return std::string(Info.param.Name); });

TEST_F(KarbolinexActionsRun, WithoutAnActiveFileTheExportAsksTheLayerAndOpensNoDialog)
{
    QStringList runs;
    RegisterClassCreator(u("TfrmExportMS"), [&runs](QVariantMap&) {
        runs << u("TfrmExportMS");
        return true;
    });
    ASSERT_TRUE(Start());
    // The active file is taken away after Start, so the module was activated in the normal state
    // and meets the empty table only when the command runs.
    Layers->Grf->Table.clear();
    // The start-up may have asked for the active file already, so the count is taken here and the
    // command must add exactly one.
    const int asked = Layers->Grf->ActiveFileAsked;
    // The handler is called directly, not through the action, so it runs whether or not the
    // command is enabled and must itself cope with the missing file.
    Module->A_ExportProtExecute();
    RegisterClassCreator(u("TfrmExportMS"), {});
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(Layers->Grf->ActiveFileAsked, asked + 1);
}

TEST_F(KarbolinexActionsRun, TheContourLineIntersectionsOpenOnlyWithAWorkFile)
{
    QStringList runs;
    RegisterClassCreator(u("TMakeStnContourLineDlg"), [&runs](QVariantMap& Params) {
        // If the dialog did open, the failure would show with which database and table it was
        // called.
        runs << Params.value(u("Database")).toString() + u("/") + Params.value(u("Table")).toString();
        return true;
    });
    ASSERT_TRUE(Start());
    // The layer double has no work file to give: the layer reports that,
    // and the dialog stays shut.
    Module->A_MakeStnContourLineExecute();
    RegisterClassCreator(u("TMakeStnContourLineDlg"), {});
    EXPECT_TRUE(runs.isEmpty());
}

} // namespace

} // namespace karbolinexactionsruntest
