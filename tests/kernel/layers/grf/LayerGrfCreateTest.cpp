// The creation of objects by the graphic-file layer through the edit modes,
// with the street-network and address connection, the application's record
// and the label step, on a real store (see LayerGrfCreateWorld.h).
#include "LayerGrfCreateWorld.h"

#include "kernel/forms/cfg/Progress.h"

#include <ostream>

namespace layergrfcreatetest {

using namespace grfcreate;

namespace {

// The optional questions of a run, as "id | text", answered as set.
class TQuestions : public TProgressPresenter
{
public:
    // One entry per question, in the order asked. A test clears the list itself when it asks in
    // several rounds.
    QStringList Asked;
    // The reply to every question until a test changes it.
    bool Answer = true;
    bool OptionalQuestion(const QString& MsgId, const QString& Text, bool) override
    {
        Asked << MsgId + QStringLiteral(" | ") + Text;
        return Answer;
    }
};

// Adds to the creation world a presenter that answers optional questions without a dialog, and
// helpers that split the one call log App->Calls into the modes' part and the application's part.
class ObjectCreation : public CreateWorld
{
public:
    void SetUp() override
    {
        CreateWorld::SetUp();
        // The test keeps a shared pointer to the presenter while the scope installs it, so it can
        // read the questions and change the answer during a run.
        Questions = std::make_shared<TQuestions>();
        QuestionScope = std::make_unique<TProgressPresenterScope>(Questions);
    }
    void TearDown() override
    {
        // The scope goes first, in reverse order of SetUp, so the presenter is no longer installed
        // when the base world is taken down.
        QuestionScope.reset();
        CreateWorld::TearDown();
    }
    // Starts a creation on level 2 (kind 1) and finishes its drawing.
    void DrawSign(const std::function<void(IGrfObject&)>& Prepare = {})
    {
        // Level and kind have to be set before GrfCreation, which picks the edit mode by them:
        // kind 1 leads to omEditPoint.
        FileCfg()->SetActiveLevel(2);
        FileCfg()->SetActiveKind(1);
        Layer->GrfCreation(dbaCreate);
        const std::shared_ptr<TTestMode> mode = Top();
        // A failed ASSERT leaves this helper but not the calling test, which goes on and fails at
        // its own checks.
        ASSERT_TRUE(mode);
        ASSERT_EQ(mode->GetModeType(), omEditPoint);
        // Runs on the object inside the mode, after the drawing has started and before it is
        // finished, as if the user had filled in the data meanwhile.
        if (Prepare)
            Prepare(*mode->Obj);
        // Finishing hands the object to the steps that follow. If one of them needs the user, a
        // new mode is active when this returns, and Top() then gives that one.
        Finish(true);
    }
    // The level "Značky" registered again with the changes made by Change.
    void ChangeSigns(const std::function<void(TGrfAppLevelRec&)>& Change)
    {
        // The changes are made on the member Signs and add up within a test. They have to come
        // before the creation starts.
        Change(Signs);
        App->Changed[2] = Signs;
    }
    int ArchiveDepth() const { return Standin->Depth(); }
    // The properties the test modes were given, without the mode's number.
    QStringList ModeCalls(TOperatingModeType Mode) const
    {
        QStringList out;
        // The colon and blank after the number keep mode 1 from matching the entries of mode 10.
        // For mode 10 the entry "10: CallBack" becomes "CallBack".
        const QString prefix = QString::number(int(Mode)) + QStringLiteral(": ");
        for (const QString& c : App->Calls)
            if (c.startsWith(prefix))
                out << c.mid(prefix.size());
        return out;
    }
    // The calls of the application other than the modes' properties.
    QStringList AppCalls() const
    {
        QStringList out;
        // Entries of the modes are told apart by the colon and blank alone, so an application call
        // with these two characters in its text would be left out too.
        for (const QString& c : App->Calls)
            if (!c.contains(QStringLiteral(": ")))
                out << c;
        return out;
    }

    std::shared_ptr<TQuestions> Questions;
    std::unique_ptr<TProgressPresenterScope> QuestionScope;
};

// --- the refusals -------------------------------------------------------------

struct TRefusal
{
    const char* Name;
    // Brings the world into the state that causes the refusal. It may be empty when the action
    // alone is enough.
    std::function<void(ObjectCreation&)> Arrange;
    TDBAction Action;
    TAniDialogType Kind;
    // The whole message in UTF-8, compared for equality.
    const char* Text;
};

void PrintTo(const TRefusal& R, std::ostream* Os)
{
    *Os << R.Name;
}

class Refusal : public ObjectCreation, public testing::WithParamInterface<TRefusal>
{
};

// Each refusal has to leave the world as it was: the same active mode, no action begun, no lock,
// no open archive step, no open transaction and nothing stored.
TEST_P(Refusal, EndsWithOneMessageAndStartsNothing)
{
    const TRefusal& r = GetParam();
    if (r.Arrange)
        r.Arrange(*this);
    // Messages that came up during set-up and Arrange must not count as the refusal's one message.
    Shown.clear();
    // Taken after Arrange, since one case activates the zoom mode there and that mode has to stay.
    const TOperatingModeType before = Omd->ActiveMode();
    Layer->GrfCreation(r.Action);
    ASSERT_EQ(Shown.size(), 1) << Texts().join(cz(" / ")).toStdString();
    EXPECT_EQ(Shown.first().Kind, r.Kind);
    EXPECT_EQ(Shown.first().Msg, cz(r.Text));
    EXPECT_EQ(Omd->ActiveMode(), before);
    EXPECT_FALSE(AppCalls().join(cz(",")).contains(cz("begin")));
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_TRUE(Stored(Tbl).isEmpty());
}

// The cases break one precondition at a time. Their kinds of message differ: what the user can put
// right is mostly a warning, the rest an error.
INSTANTIATE_TEST_SUITE_P(
    GrfCreation, Refusal,
    testing::Values(
        TRefusal{"OtherAction", nullptr, dbaTran, dtERR, "GrfCreation: Použito pro akci A_Tran"},
        TRefusal{"NoMapWindow", [](ObjectCreation& W) { W.Gui->Windows->HasActive = false; }, dbaCreate, dtERR,
                 "Není aktivní mapové okno!"},
        TRefusal{"PrepareRefused", [](ObjectCreation& W) { W.App->Prepare = false; }, dbaCreate, dtWRN,
                 "Akce není povolena"},
        TRefusal{"LevelZero", [](ObjectCreation& W) { W.FileCfg()->SetActiveLevel(0); }, dbaPresetCreate, dtWRN,
                 "Nenalezena aktivní vrstva pro tvorbu objektu!"},
        TRefusal{"KindForbidden",
                 [](ObjectCreation& W) {
                     TGrfAppLevelRec level;
                     level.Section = cz("ZAKL");
                     level.Number = 5;
                     level.Name = cz("Body");
                     // Level 5 allows kind 1 alone, while the application is then made to force
                     // kind 2, a line. The message names both the level and the kind.
                     level.Kinds.Include(1);
                     W.App->RegisterLevel(level);
                     W.FileCfg()->SetActiveLevel(5);
                     W.App->ForceKind = 2;
                 },
                 dbaCreate, dtWRN, "Vrstva č. 5 nedovoluje tvorbu objektu druhu Linie!"},
        TRefusal{"NewIdtRefused", [](ObjectCreation& W) { W.App->NewIdt = false; }, dbaCreate, dtERR,
                 "Číselná řada je vyčerpána"},
        TRefusal{"KindWithoutMode", [](ObjectCreation& W) { W.App->ForceKind = 10; }, dbaCreate, dtERR,
                 "Tvorba druhu Linie není implementována!"},
        TRefusal{"ModeRefusesToFinish",
                 [](ObjectCreation& W) {
                     // The zoom mode is activated before RefuseFinish is set, so the refusal bears
                     // on ending this mode and not on starting it.
                     W.Omd->ModeActivate(omZoom, dbaNone);
                     W.RefuseFinish = true;
                 },
                 dbaCreate, dtWRN, "Mód nelze ukončit."}),
    [](const testing::TestParamInfo<TRefusal>& Info) { return std::string(Info.param.Name); });

// --- the set-up of the edit mode ------------------------------------------------

TEST_F(ObjectCreation, TheEditModeOfTheKindIsSetUpInItsOrderAndTheSelectionRedrawn)
{
    // Without a choice of its own the test gets level 1 and kind 2 from the world, hence the line
    // mode.
    Layer->GrfCreation(dbaCreate);
    const std::shared_ptr<TTestMode> mode = Top();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetModeType(), omEditLine);
    EXPECT_EQ(mode->GetAction(), dbaCreate);
    ASSERT_TRUE(mode->Obj);
    // The number is given out by the creation, so the expected texts below are built from it.
    const int32_t n = mode->Obj->GetIdt().Number;
    EXPECT_GT(n, 0);
    EXPECT_EQ(mode->Obj->GetIdt().Level, 1);
    // The level "Nehody" keeps the defaults of a level record.
    const TGrfAppLevelRec level = App->GetLevel(1);
    // The list is compared as a whole, so a missing, extra or moved property fails the test. Flags
    // are written as 1 or 0.
    QStringList expected = {QStringLiteral("GrfObject=%1").arg(n),
                            QStringLiteral("AllowEditAttributes=%1").arg(level.AllowEditAttributes),
                            QStringLiteral("AllowEditParams=%1").arg(level.AllowEditParams),
                            QStringLiteral("AllowMoreElements=%1").arg(level.AllowMoreElements),
                            cz("AllowAcceptObject=1"), cz("CallBack"), cz("StartMemory")};
    EXPECT_EQ(ModeCalls(omEditLine), expected);
    // The application modifies the mode after the call-back is set and
    // before the memory starts.
    const qsizetype modify = App->Calls.indexOf(QStringLiteral("modify creation %1 %2").arg(n).arg(int(omEditLine)));
    // indexOf gives -1 for a missing entry, which would satisfy the "less than" check below, so
    // presence is asserted first.
    ASSERT_GE(modify, 0);
    EXPECT_GT(modify, App->Calls.indexOf(cz("10: CallBack")));
    EXPECT_LT(modify, App->Calls.indexOf(cz("10: StartMemory")));
    EXPECT_EQ(Gui->Windows->Active->SelectRedraws, 1);
    EXPECT_TRUE(Shown.isEmpty());
}

struct TAttributesCase
{
    const char* Name;
    bool LevelAllows;
    bool ThemeExists;
    // The value the mode must get for AllowEditAttributes.
    bool Expected;
};

void PrintTo(const TAttributesCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class EditAttributes : public ObjectCreation, public testing::WithParamInterface<TAttributesCase>
{
};

// Without a style theme editing is allowed even though the level forbids it. With the theme the
// level's own setting decides.
TEST_P(EditAttributes, FollowTheLevelUnlessTheApplicationHasNoStyleTheme)
{
    // The lambda needs no capture, because GetParam is a static function.
    ChangeSigns([](TGrfAppLevelRec& L) { L.AllowEditAttributes = GetParam().LevelAllows; });
    App->StyleTheme = GetParam().ThemeExists;
    FileCfg()->SetActiveLevel(2);
    FileCfg()->SetActiveKind(1);
    Layer->GrfCreation(dbaCreate);
    EXPECT_TRUE(ModeCalls(omEditPoint).contains(QStringLiteral("AllowEditAttributes=%1").arg(GetParam().Expected)));
}

INSTANTIATE_TEST_SUITE_P(GrfCreation, EditAttributes,
                         testing::Values(TAttributesCase{"LevelAllows", true, true, true},
                                         TAttributesCase{"LevelForbids", false, true, false},
                                         TAttributesCase{"NoStyleTheme", false, false, true}),
                         [](const testing::TestParamInfo<TAttributesCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// --- making the object visible --------------------------------------------------

struct TDrawingCase
{
    const char* Name;
    // Switches off one of the four display settings and leaves the other three as they are.
    std::function<void(ObjectCreation&)> SwitchOff;
    const char* Id;
    const char* Text;
    // Reads back the same switch that SwitchOff turned off.
    std::function<bool(ObjectCreation&)> IsOn;
};

void PrintTo(const TDrawingCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class SetupDrawing : public ObjectCreation, public testing::WithParamInterface<TDrawingCase>
{
};

TEST_P(SetupDrawing, AsksOnceForWhatIsHiddenAndSwitchesItOnWhenAnsweredYes)
{
    const TDrawingCase& c = GetParam();
    // The answer "no" comes first and must leave the switch off, then "yes" must turn it on.
    for (const bool answer : {false, true}) {
        // Done in each round, so that neither round depends on what the other left behind.
        c.SwitchOff(*this);
        Questions->Asked.clear();
        Questions->Answer = answer;
        // The arguments are level 1 and kind 2, which is why the cases below name "vrstvy č. 1
        // Nehody" and "druhu Linie".
        Layer->SetupDrawingForCreation(1, 2);
        // Exactly one question: the three settings that are still on must not be asked about.
        ASSERT_EQ(Questions->Asked.size(), 1);
        EXPECT_EQ(Questions->Asked.first(), cz(c.Id) + cz(" | ") + cz(c.Text));
        EXPECT_EQ(c.IsOn(*this), answer);
    }
}

// The four cases go from the whole layer through the file down to the level and the kind. Each has
// its own message id, as a user's remembered answer would be kept separately for each.
INSTANTIATE_TEST_SUITE_P(
    ObjectCreation, SetupDrawing,
    testing::Values(
        TDrawingCase{"Layer", [](ObjectCreation& W) { W.Cfg->SetDraw(W.Window, false); },
                     "Tvorba/editace\\Zapnout zobrazování aplikační vrstvy",
                     "Zapnout zobrazování mapové vrstvy aplikačních souborů?",
                     [](ObjectCreation& W) { return W.Cfg->GetDraw(W.Window); }},
        TDrawingCase{"File", [](ObjectCreation& W) { W.FileCfg()->SetDraw(W.Window, false); },
                     "Tvorba/editace\\Zapnout zobrazování aktivního aplikačního souboru",
                     "Zapnout zobrazování aplikačního souboru Mapa?",
                     [](ObjectCreation& W) { return W.FileCfg()->GetDraw(W.Window); }},
        TDrawingCase{"Level", [](ObjectCreation& W) { W.FileCfg()->SetLevelCfg(1, W.Window, lcDraw, false); },
                     "Tvorba/editace\\Zapnout zobrazení vrstvy", "Zapnout zobrazování vrstvy č. 1 Nehody?",
                     [](ObjectCreation& W) { return W.FileCfg()->GetLevelCfg(1, W.Window, lcDraw); }},
        TDrawingCase{"Kind", [](ObjectCreation& W) { W.FileCfg()->SetKindDraw(2, W.Window, false); },
                     "Tvorba/editace\\Zapnout zobrazení druhu", "Zapnout zobrazování druhu Linie?",
                     [](ObjectCreation& W) { return W.FileCfg()->GetKindDraw(2, W.Window); }}),
    [](const testing::TestParamInfo<TDrawingCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ObjectCreation, ALevelNoLongerDefinedInTheFileIsNamedWithQuestionMarks)
{
    // The file's levels lose level 1 while its display switch stays.
    auto levels = NewMapObject<TObjLevels>();
    levels->SetLayerType(ltGrf);
    levels->SectionAdd(cz("ZAKL"));
    // The new list has level 2 alone. Writing it over the file's levels takes away level 1, which
    // the question then has to name.
    ASSERT_TRUE(levels->AddLevel(2, cz("Doprava\\Značky")));
    ASSERT_TRUE(OpenFile(Tbl)->ObjectWrite(levels, false));
    // The cached levels have to go before WorkUpdate, else the old list with level 1 could still
    // be used.
    Cache->Clear();
    Layer->WorkUpdate();
    // Switched off after the update, so that the question is certain to come up for the missing
    // level.
    FileCfg()->SetLevelCfg(1, Window, lcDraw, false);
    Layer->SetupDrawingForCreation(1, 2);
    EXPECT_EQ(Questions->Asked,
              QStringList{cz("Tvorba/editace\\Zapnout zobrazení vrstvy | Zapnout zobrazování vrstvy č. 1 ????")});
}

// --- the street-network step ----------------------------------------------------

enum TStnExpect { seAuto, seUser, seNearAuto, seNearUser, seNone };

struct TStnCase
{
    // Also the index into StnRules, so the table has to keep the order of the enumeration's
    // values.
    TGrfAppStreetLap Lap;
    bool Found;
    // The network's setting that lets a found connection be taken without the user's confirmation.
    bool AutoConnect;
};

// The rule says which search a setting uses and who decides, whether crossings count, and whether
// the user may leave the object unconnected.
struct TStnRule
{
    const char* Name;
    TStnExpect Expect;
    bool Cross;
    // Set for the plain user settings and clear for the "Force" ones, where the user has to choose
    // something.
    bool AllowEmpty;
};

// The thirteen settings of a level and what each asks of the chain.
const QList<TStnRule> StnRules = {
    {"None", seNone, false, false},
    {"Auto", seAuto, false, false},
    {"AutoCross", seAuto, true, false},
    {"User", seUser, false, true},
    {"UserCross", seUser, true, true},
    {"ForceUser", seUser, false, false},
    {"ForceUserCross", seUser, true, false},
    {"NearAuto", seNearAuto, false, false},
    {"NearAutoCross", seNearAuto, true, false},
    {"NearUser", seNearUser, false, true},
    {"NearUserCross", seNearUser, true, true},
    {"NearForceUser", seNearUser, false, false},
    {"NearForceUserCross", seNearUser, true, false},
};

// The name joins the setting and both flags, for example "NearAutoFoundConfirm", which is unique
// for each case and valid as a test name.
void PrintTo(const TStnCase& C, std::ostream* Os)
{
    *Os << StnRules.at(C.Lap).Name << (C.Found ? "Found" : "Missing") << (C.AutoConnect ? "Auto" : "Confirm");
}

class StnStep : public ObjectCreation, public testing::WithParamInterface<TStnCase>
{
};

// Both texts carry their line break as mark-up. This one speaks of the localisation areas and goes
// with seAuto, the next one with seNearAuto.
const QString AutoMissed = cz("Nepodařilo se automaticky přiřadit objekt k uličnímu<br>"
                             "úseku či křižovatce dle lokalizačních ploch!");
const QString NearMissed = cz("Nepodařilo se automaticky přiřadit objekt k uličnímu<br>úseku či křižovatce!");

// Works out from the rule and the two flags what should happen, then compares it with the run:
// either the localisation is written at once, or the connection mode starts and the user's choice
// is written.
TEST_P(StnStep, WritesTheLocalisationOrStartsTheConnectionMode)
{
    const TStnCase& c = GetParam();
    const TStnRule& rule = StnRules.at(c.Lap);
    ChangeSigns([&](TGrfAppLevelRec& L) { L.StreetLap = c.Lap; });
    Mgr->SetLayer(ltStn, Stn);
    Stn->Config->AutoConnect = c.AutoConnect;
    // The three results have different street numbers, 11, 12 and 13, so the written text tells
    // which search supplied it.
    const TStreetLapInfo location{11, TStreetLap{110, 111}, TGrfIdt(), 1100};
    const TStreetLapInfo crossing{12, TStreetLap{0, 120}, TGrfIdt(), 1200};
    const TStreetLapInfo lap{13, TStreetLap{130, 131}, TGrfIdt(), 1300};
    if (c.Found) {
        Stn->Location = location;
        Stn->Crossing = crossing;
        Stn->Lap = lap;
    }
    DrawSign();
    const auto text = [](const TStreetLapInfo& I) {
        return QStringLiteral("StreetNumber=%1 Crossing1=%2 Crossing2=%3 GID=%4")
            .arg(I.StreetNumber)
            .arg(I.StreetLap.Crossing1)
            .arg(I.StreetLap.Crossing2)
            .arg(I.GID);
    };
    // With crossings allowed, a found crossing goes before the nearest section.
    const TStreetLapInfo near = rule.Cross ? crossing : lap;
    // What the localisation writes (empty: nothing), whether the mode starts
    // and at which section, and the information shown.
    QString written;
    bool mode = false;
    TStreetLap start;
    QString info;
    switch (rule.Expect) {
    case seNone: break;
    case seAuto:
        if (c.Found)
            written = text(location);
        else
            info = AutoMissed;
        break;
    case seUser:
        // A setting that asks the user skips the mode just when a section was found and may be
        // taken unconfirmed. In the other three combinations the mode starts.
        if (c.Found && c.AutoConnect)
            written = text(location);
        else {
            mode = true;
            // The mode opens at the found section as its proposal, or at an empty one.
            start = c.Found ? location.StreetLap : TStreetLap();
        }
        break;
    case seNearAuto:
        if (c.Found)
            written = text(near);
        else
            info = NearMissed;
        break;
    case seNearUser:
        if (c.AutoConnect)
            written = text(c.Found ? near : TStreetLapInfo());
        else {
            mode = true;
            start = c.Found ? near.StreetLap : TStreetLap();
        }
        break;
    }
    if (mode) {
        const std::shared_ptr<TTestMode> top = Top();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->GetModeType(), omStnConnect);
        const int32_t n = top->Obj->GetIdt().Number;
        EXPECT_EQ(ModeCalls(omStnConnect),
                  QStringList({cz("AllowModeObjects=0"), QStringLiteral("GrfObject=%1").arg(n), cz("CallBack"),
                               QStringLiteral("StreetLap=%1-%2").arg(start.Crossing1).arg(start.Crossing2),
                               QStringLiteral("AllowCrossings=%1").arg(rule.Cross),
                               QStringLiteral("AllowEmpty=%1").arg(rule.AllowEmpty)}));
        // While the mode is open the application's record must not have been written yet.
        EXPECT_TRUE(App->Data.isEmpty());
        // The mode hands the object back with the user's section.
        top->Obj->SetAppData(cz("StreetNumber"), cz("21"));
        Finish(true);
    }
    ASSERT_EQ(App->Data.size(), 1);
    // After the mode the record gets what the mode left on the object, and nothing of the proposal
    // found earlier.
    EXPECT_EQ(App->Data.first(), mode ? cz("StreetNumber=21") : written);
    // The information comes only where an automatic setting found nothing. Otherwise the list has
    // to be empty.
    EXPECT_EQ(ShownOf(dtINF), info.isEmpty() ? QStringList() : QStringList{info});
    // The object is written without the localisation, which the record keeps.
    ASSERT_EQ(Stored(Tbl).size(), 1);
    // The identifier is put together from kind 1, level 2, a zero and the stored number.
    const IGrfObjectPtr stored = OpenFile(Tbl)->ObjectReadGrf(TGrfIdt::Make(1, 2, 0, Stored(Tbl).first()));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->GetAppData(cz("StreetNumber")).isEmpty());
    EXPECT_TRUE(stored->GetAppData(cz("GID")).isEmpty());
}

// A case's test name as its PrintTo prints it.
template <class TCase>
std::string PrintedName(const testing::TestParamInfo<TCase>& Info)
{
    // Goes through PrintTo, so the test's name and its printed parameter cannot drift apart.
    std::ostringstream os;
    PrintTo(Info.param, &os);
    return os.str();
}

// Every setting with every combination of the two flags: 13 times 2 times 2 gives 52 cases.
std::vector<TStnCase> AllStnCases()
{
    std::vector<TStnCase> cases;
    for (int lap = rlNone; lap <= rlNearForceUserCross; ++lap)
        for (const bool found : {false, true})
            for (const bool autoConnect : {false, true})
                cases.push_back({TGrfAppStreetLap(lap), found, autoConnect});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(StnConnectCreate, StnStep, testing::ValuesIn(AllStnCases()),
                         PrintedName<TStnCase>);

struct TDistCase
{
    const char* Name;
    // The text put on the object as "StnDist". Null means that the value is not set at all.
    const char* StnDist;
    const char* Asked;
};

void PrintTo(const TDistCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class StnDist : public ObjectCreation, public testing::WithParamInterface<TDistCase>
{
};

// The object's own "StnDist" replaces the default distance of 10 in the near search. It must not
// reach the application's record.
TEST_P(StnDist, IsTheNearSearchDistanceAndIsRemoved)
{
    ChangeSigns([](TGrfAppLevelRec& L) { L.StreetLap = rlNearAutoCross; });
    Mgr->SetLayer(ltStn, Stn);
    // Lap alone is set and Crossing stays empty, so the crossing search has to fail before the
    // section is taken.
    Stn->Lap = TStreetLapInfo{13, TStreetLap{130, 131}, TGrfIdt(), 1300};
    DrawSign([](IGrfObject& Obj) {
        if (GetParam().StnDist)
            Obj.SetAppData(cz("StnDist"), cz(GetParam().StnDist));
    });
    // No crossing so near: the nearest section is taken.
    EXPECT_EQ(Stn->Asked, QStringList({cz("NearCrossing ") + cz(GetParam().Asked),
                                       cz("NearStreetLapObj ") + cz(GetParam().Asked)}));
    ASSERT_EQ(App->Data.size(), 1);
    // The full text holds the four localisation values and nothing more, which shows that
    // "StnDist" was taken off.
    EXPECT_EQ(App->Data.first(), cz("StreetNumber=13 Crossing1=130 Crossing2=131 GID=1300"));
}

// A decimal comma is accepted, so "2,5" searches within 2.5. A missing value and one that is no
// number both fall back to 10.
INSTANTIATE_TEST_SUITE_P(StnConnectCreate, StnDist,
                         testing::Values(TDistCase{"DecimalComma", "2,5", "2.5"},
                                         TDistCase{"Absent", nullptr, "10"},
                                         TDistCase{"NotANumber", "daleko", "10"}),
                         [](const testing::TestParamInfo<TDistCase>& Info) { return std::string(Info.param.Name); });

// A lap of the network whose stored number is no number: the near search
// fails, the user is told why and the creation ends writing nothing.
struct TBadLapCase
{
    const char* Name;
    TGrfAppStreetLap Lap;
    bool AutoConnect;
};

void PrintTo(const TBadLapCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class BadLapNumber : public ObjectCreation, public testing::WithParamInterface<TBadLapCase>
{
};

TEST_P(BadLapNumber, ShowsTheErrorAndEndsTheCreationUnwritten)
{
    ChangeSigns([](TGrfAppLevelRec& L) { L.StreetLap = GetParam().Lap; });
    Mgr->SetLayer(ltStn, Stn);
    Stn->Config->AutoConnect = GetParam().AutoConnect;
    // The angle brackets in the bad number show that the error text is escaped before it is
    // displayed.
    Stn->BadLapNumber = cz("x<1>");
    FileCfg()->SetActiveLevel(2);
    FileCfg()->SetActiveKind(1);
    // The drawing is started by hand and not through DrawSign, because the redraws have to be
    // counted between the start and the finish.
    Layer->GrfCreation(dbaCreate);
    ASSERT_TRUE(Top());
    const int redraws = Gui->Windows->Active->SelectRedraws;
    Finish(true);
    EXPECT_TRUE(Stn->Asked.contains(cz("NearStreetLapObj 10")));
    // The conversion's own text, as mark-up.
    EXPECT_EQ(Errors(), QStringList{cz("'x&lt;1&gt;' is not a valid integer value")});
    EXPECT_TRUE(ShownOf(dtINF).isEmpty());
    // The settings that would ask the user must not open the connection mode either once the
    // search has failed.
    EXPECT_NE(Omd->ActiveMode(), omStnConnect);
    EXPECT_EQ(Gui->Windows->Active->SelectRedraws, redraws + 1);
    EXPECT_TRUE(App->Data.isEmpty());
    // The creation ends before the application hears of it, so neither the record nor the object
    // is written.
    EXPECT_FALSE(AppCalls().join(cz(",")).contains(cz("before creation")));
    EXPECT_TRUE(Stored(Tbl).isEmpty());
    EXPECT_TRUE(Stored(RecordsTbl).isEmpty());
    EXPECT_EQ(ArchiveDepth(), 0);
}

// Covers automatic and user settings, with and without crossings. In "NearForceUserCrossAuto" the
// crossing search comes first and the bad number is met in the section search.
INSTANTIATE_TEST_SUITE_P(StnConnectCreate, BadLapNumber,
                         testing::Values(TBadLapCase{"NearAuto", rlNearAuto, false},
                                         TBadLapCase{"NearAutoCross", rlNearAutoCross, false},
                                         TBadLapCase{"NearUserConfirm", rlNearUser, false},
                                         TBadLapCase{"NearForceUserCrossAuto", rlNearForceUserCross, true}),
                         [](const testing::TestParamInfo<TBadLapCase>& Info) { return std::string(Info.param.Name); });

// A level whose connection the user confirms, on a network without laps
// (and with or without crossings): a mode that nothing could confirm is not
// started; the object is written unconnected and the user told why.
struct TNoLapsCase
{
    TGrfAppStreetLap Lap;
    // Whether the network has crossings although it has no sections.
    bool Crossings;
};

void PrintTo(const TNoLapsCase& C, std::ostream* Os)
{
    *Os << StnRules.at(C.Lap).Name << (C.Crossings ? "CrossingsOnly" : "NoData");
}

class NoStreetLaps : public ObjectCreation, public testing::WithParamInterface<TNoLapsCase>
{
};

TEST_P(NoStreetLaps, WritesTheObjectUnconnectedAndSaysWhyUnlessCrossingsCanBeChosen)
{
    const TNoLapsCase& c = GetParam();
    const TStnRule& rule = StnRules.at(c.Lap);
    ChangeSigns([&](TGrfAppLevelRec& L) { L.StreetLap = c.Lap; });
    Mgr->SetLayer(ltStn, Stn);
    // The two flags tell the layer what data the network has. They are separate from the results
    // of the searches.
    Stn->Laps = false;
    Stn->Crossings = c.Crossings;
    DrawSign();
    // Crossings help only when the setting accepts them. With crossings present and rlUser, say,
    // there is still nothing to choose, and the object is written unconnected.
    if (c.Crossings && rule.Cross) {
        const std::shared_ptr<TTestMode> top = Top();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->GetModeType(), omStnConnect) << "the crossings can be chosen";
        EXPECT_TRUE(App->Data.isEmpty());
        EXPECT_TRUE(ShownOf(dtINF).isEmpty());
        return;
    }
    EXPECT_NE(Omd->ActiveMode(), omStnConnect);
    ASSERT_EQ(App->Data.size(), 1);
    // Unconnected is written as explicit zeros, not as missing values.
    EXPECT_EQ(App->Data.first(), cz("StreetNumber=0 Crossing1=0 Crossing2=0 GID=0"));
    const QStringList info = ShownOf(dtINF);
    ASSERT_EQ(info.size(), 1);
    EXPECT_TRUE(info[0].startsWith(cz("Uliční síť zatím nemá data"))) << info[0].toStdString();
    // The message also has to tell the user the menu command by which the object can be connected
    // later.
    EXPECT_TRUE(info[0].contains(cz("„Objekt → Přesměrovat na jiný uliční úsek“"))) << info[0].toStdString();
    EXPECT_EQ(Stored(Tbl).size(), 1);
}

// The eight settings that ask the user, each with and without crossings, give 16 cases. The
// automatic ones start no mode and are left out.
std::vector<TNoLapsCase> NoLapsCases()
{
    std::vector<TNoLapsCase> cases;
    for (const TGrfAppStreetLap lap : {rlUser, rlUserCross, rlForceUser, rlForceUserCross, rlNearUser, rlNearUserCross,
                                       rlNearForceUser, rlNearForceUserCross})
        for (const bool crossings : {false, true})
            cases.push_back({lap, crossings});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(StnConnectCreate, NoStreetLaps, testing::ValuesIn(NoLapsCases()),
                         PrintedName<TNoLapsCase>);

TEST_F(ObjectCreation, WithoutAStreetNetworkLayerTheStepIsSkipped)
{
    // The setting would force the user to choose, but no street network is set in the manager, so
    // there is nothing to choose from.
    ChangeSigns([](TGrfAppLevelRec& L) { L.StreetLap = rlForceUser; });
    DrawSign();
    EXPECT_NE(Omd->ActiveMode(), omStnConnect);
    ASSERT_EQ(App->Data.size(), 1);
    // The record step still ran: there is one entry, with an empty localisation.
    EXPECT_TRUE(App->Data.first().isEmpty());
    EXPECT_EQ(Stored(Tbl).size(), 1);
}

TEST_F(ObjectCreation, ACancelledConnectionWritesNothingAndRedrawsTheSelection)
{
    ChangeSigns([](TGrfAppLevelRec& L) { L.StreetLap = rlUser; });
    Mgr->SetLayer(ltStn, Stn);
    DrawSign();
    ASSERT_EQ(Omd->ActiveMode(), omStnConnect);
    // Counted once the connection mode is active, so that the check sees just the redraw caused by
    // the cancel.
    const int redraws = Gui->Windows->Active->SelectRedraws;
    Finish(false);
    EXPECT_EQ(Gui->Windows->Active->SelectRedraws, redraws + 1);
    // The cancel comes before the application's record step, so there is nothing to take back from
    // its tables.
    EXPECT_FALSE(AppCalls().join(cz(",")).contains(cz("dbadmin")));
    EXPECT_TRUE(Stored(Tbl).isEmpty());
    EXPECT_TRUE(Stored(RecordsTbl).isEmpty());
}

TEST_F(ObjectCreation, ACancelledDrawingWritesNothingAndRedrawsTheSelection)
{
    Layer->GrfCreation(dbaCreate);
    ASSERT_TRUE(Top());
    const int redraws = Gui->Windows->Active->SelectRedraws;
    Finish(false);
    EXPECT_EQ(Gui->Windows->Active->SelectRedraws, redraws + 1);
    // A cancelled drawing must not even reach the application's "before creation" call.
    EXPECT_FALSE(AppCalls().join(cz(",")).contains(cz("before creation")));
    EXPECT_TRUE(Stored(Tbl).isEmpty());
    EXPECT_EQ(ArchiveDepth(), 0);
}

// --- the address step -----------------------------------------------------------

struct TAdrCase
{
    TGrfAppAddress Address;
    // Whether the address search gives an address or zero.
    bool Found;
    bool AutoConnect;
};

// Indexed by the value of TGrfAppAddress, so the order has to follow the enumeration.
const char* const AddressNames[] = {"None", "Auto", "User", "ForceUser"};

void PrintTo(const TAdrCase& C, std::ostream* Os)
{
    *Os << AddressNames[C.Address] << (C.Found ? "Found" : "Missing") << (C.AutoConnect ? "Auto" : "Confirm");
}

class AdrStep : public ObjectCreation, public testing::WithParamInterface<TAdrCase>
{
};

TEST_P(AdrStep, WritesTheAddressOrStartsTheConnectionMode)
{
    const TAdrCase& c = GetParam();
    ChangeSigns([&](TGrfAppLevelRec& L) { L.Address = c.Address; });
    Mgr->SetLayer(ltAdr, Adr);
    // Zero stands for no address found. The number 4711 has to turn up in the record or as the
    // mode's proposal.
    Adr->Found = c.Found ? 4711 : 0;
    Adr->Config->AutoConnect = c.AutoConnect;
    DrawSign();
    const bool user = c.Address == adUser || c.Address == adForceUser;
    // The user is asked unless an address was found and may be taken unconfirmed. For example,
    // adUser with a found address and AutoConnect off starts the mode at 4711.
    const bool mode = user && !(c.Found && c.AutoConnect);
    // One search at distance 10 for every setting but adNone, which must not search at all.
    EXPECT_EQ(Adr->Distances, c.Address != adNone ? QList<double>({10.0}) : QList<double>());
    if (mode) {
        ASSERT_EQ(Omd->ActiveMode(), omAdrConnect);
        const int32_t n = Top()->Obj->GetIdt().Number;
        EXPECT_EQ(ModeCalls(omAdrConnect),
                  QStringList({cz("Creation=1"), QStringLiteral("GrfObject=%1").arg(n), cz("CallBack"),
                               QStringLiteral("AddressId=%1").arg(c.Found ? 4711 : 0),
                               QStringLiteral("AllowEmpty=%1").arg(c.Address == adUser)}));
        // Another number than the one proposed, so the record shows that the user's choice wins
        // over the search.
        Top()->Obj->SetAppData(cz("AddressId"), cz("815"));
        Finish(true);
        ASSERT_EQ(App->Data.size(), 1);
        EXPECT_EQ(App->Data.first(), cz("AddressId=815"));
        return;
    }
    ASSERT_EQ(App->Data.size(), 1);
    // With adAuto and nothing found the record gets an empty text, not an address of zero.
    EXPECT_EQ(App->Data.first(), c.Address != adNone && c.Found ? cz("AddressId=4711") : QString());
}

// Four settings with both flags in both states give 16 cases.
std::vector<TAdrCase> AllAdrCases()
{
    std::vector<TAdrCase> cases;
    for (int a = adNone; a <= adForceUser; ++a)
        for (const bool found : {false, true})
            for (const bool autoConnect : {false, true})
                cases.push_back({TGrfAppAddress(a), found, autoConnect});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AdrConnectCreate, AdrStep, testing::ValuesIn(AllAdrCases()),
                         [](const testing::TestParamInfo<TAdrCase>& Info) {
                             std::ostringstream os;
                             PrintTo(Info.param, &os);
                             return os.str();
                         });

// --- writing --------------------------------------------------------------------

TEST_F(ObjectCreation, TheRecordAndTheObjectAreWrittenInOneBracketAndDrawn)
{
    Layer->GrfCreation(dbaCreate);
    ASSERT_TRUE(Top());
    // Read before Finish, while the drawing mode is still on top and holds the object.
    const int32_t n = Top()->Obj->GetIdt().Number;
    Finish(true);
    EXPECT_EQ(Stored(Tbl), QList<int32_t>{n});
    EXPECT_EQ(Stored(RecordsTbl), QList<int32_t>{n});
    const QStringList calls = AppCalls();
    const qsizetype begin = calls.indexOf(QStringLiteral("begin %1").arg(int(dbaCreate)));
    const qsizetype admin = calls.indexOf(QStringLiteral("dbadmin %1 %2").arg(int(dbaCreate)).arg(n));
    const qsizetype end = calls.indexOf(QStringLiteral("end %1").arg(int(dbaCreate)));
    const qsizetype after = calls.indexOf(QStringLiteral("after creation %1").arg(n));
    // Asserting the first position is enough: each later call has to come after the one before, so
    // none of them can be missing either.
    ASSERT_GE(begin, 0);
    EXPECT_LT(begin, admin);
    EXPECT_LT(admin, end);
    // The application is told of the finished creation after its action has been closed.
    EXPECT_LT(end, after);
    ASSERT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Standin->StepsOf(TStandInArchiveStep::skBegin).first().Caption, cz("tvorba objektu"));
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>{ocIdentifiable});
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Layer->WorkNames().contains(cz("DatabaseCreation")));
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(ObjectCreation, TheAttributesOfTheKindAreKeptForTheNextCreation)
{
    Layer->GrfCreation(dbaCreate);
    ASSERT_TRUE(Top());
    // Changed on the object in the mode, as if the user had chosen another colour while drawing.
    std::dynamic_pointer_cast<TTestObj<2>>(Top()->Obj)->Color = 77;
    Finish(true);
    EXPECT_EQ(UserCfg->Storage->ReadInteger(cz("GrfCreationAttribs\\Map"), cz("LastKind"), 0), 2);
    // A new object of the same kind 2 and level 1 has to start with the colour that was kept.
    const auto next = std::dynamic_pointer_cast<TTestObj<2>>(App->ObjectForCreation(dbaCreate, 2, 1));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Color, 77);
}

TEST_F(ObjectCreation, ARefusedRecordWritesNothingAndClosesTheBracket)
{
    App->Admit = false;
    // The angle brackets show that the application's own text is escaped for display.
    App->AdminText = cz("Záznam <nelze> založit");
    Layer->GrfCreation(dbaCreate);
    Finish(true);
    EXPECT_EQ(Warnings(), QStringList{cz("Záznam &lt;nelze&gt; založit")});
    EXPECT_TRUE(Stored(Tbl).isEmpty());
    // A refused record still has to close what was begun: the action, the archive step and the
    // transaction.
    EXPECT_TRUE(AppCalls().contains(QStringLiteral("end %1").arg(int(dbaCreate))));
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(ObjectCreation, AFailedInsertAfterTheRecordLeavesTheApplicationsTablesAsTheyWere)
{
    // Another writer stored an object under the number the creation gets.
    App->FixedNumber = 7;
    auto other = NewMapObject<TAttrObj<2>>();
    // Kind 2, level 1 and number 7 are exactly the identifier the creation is about to use, so its
    // insert meets an existing row.
    other->SetIdt(TGrfIdt::Make(2, 1, 0, 7));
    ASSERT_TRUE(OpenFile(Tbl)->ObjectInsert(other, false));
    Layer->GrfCreation(dbaCreate);
    Finish(true);
    ASSERT_EQ(Errors().size(), 1);
    // The message closes with the reason in brackets. Start and end are checked, and the reason
    // itself is left open.
    EXPECT_TRUE(Errors().first().startsWith(cz("objekt 7 nelze zapsat. ("))) << Errors().first().toStdString();
    EXPECT_TRUE(Errors().first().endsWith(cz(")")));
    // Shows that the record step was really reached. Without this the empty records table below
    // would prove nothing.
    EXPECT_TRUE(AppCalls().contains(QStringLiteral("dbadmin %1 7").arg(int(dbaCreate))));
    // The record DbAdmin wrote went back with the object.
    EXPECT_TRUE(Stored(RecordsTbl).isEmpty());
    EXPECT_FALSE(AppCalls().join(cz(",")).contains(cz("after creation")));
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_EQ(LockTable->Count(), 0);
}

// --- the label step -------------------------------------------------------------

class LabelStep : public ObjectCreation
{
public:
    void SetUp() override
    {
        // The base set-up has to come first, since ChangeSigns works on the application and the
        // level it creates.
        ObjectCreation::SetUp();
        ChangeSigns([](TGrfAppLevelRec& L) { L.TextLabel = tlUser; });
    }
    void DrawLabelled(const QString& Text)
    {
        // The text goes under the active label theme, the one for which the label step looks for a
        // text.
        DrawSign([&](IGrfObject& Obj) { Obj.SetLabelText(Cfg->GetActiveLabelTheme(), Text); });
    }
    TLockRec LockOf(const TGrfIdt& Idt)
    {
        TLockRec rec;
        // Without a lock the record keeps its default values, so a test compares the description
        // and not the result of this call.
        Locks->Info(Db, Tbl, Idt, rec);
        return rec;
    }
};

TEST_F(LabelStep, ALabelTextLocksTheObjectHidesItAndStartsTheLabelMode)
{
    DrawLabelled(cz("Přechod"));
    ASSERT_EQ(Omd->ActiveMode(), omGrfLabel);
    // Kept by the test, as the object is needed again after the mode has ended.
    const IGrfObjectPtr obj = Top()->Obj;
    ASSERT_TRUE(obj);
    const TGrfIdt idt = obj->GetIdt();
    EXPECT_EQ(ModeCalls(omGrfLabel), QStringList({QStringLiteral("GrfObject=%1").arg(idt.Number), cz("CallBack")}));
    EXPECT_EQ(LockTable->Count(), 1);
    EXPECT_EQ(LockOf(idt).Description, cz("umístění textové popisky"));
    // The label is switched off and the object marked as being edited, so neither is drawn twice
    // while the mode shows them.
    EXPECT_FALSE(obj->GetLabelDraw());
    EXPECT_TRUE(Layer->IsJustEditedObject(idt));
    EXPECT_TRUE(Gui->Windows->Active->Drawn.isEmpty());
    // The action, the archive step and the file stay open for the mode.
    EXPECT_EQ(ArchiveDepth(), 1);
    EXPECT_FALSE(AppCalls().join(cz(",")).contains(cz("end ")));
    EXPECT_TRUE(Layer->TranGrf);
    // The object is already written before its label is placed. The mode only adds the position,
    // by a second write.
    EXPECT_EQ(Stored(Tbl), QList<int32_t>{idt.Number});

    // The user placed the label.
    obj->SetLabelPosition(Cfg->GetActiveLabelTheme(), TMapCoordF(1003, 2004));
    Finish(true, obj);
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_TRUE(AppCalls().contains(QStringLiteral("end %1").arg(int(dbaCreate))));
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Layer->IsJustEditedObject(idt));
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>{ocIdentifiable});
    const IGrfObjectPtr stored = OpenFile(Tbl)->ObjectReadGrf(idt);
    ASSERT_TRUE(stored);
    // Read again from the file, so this checks the stored position and not the object in memory.
    EXPECT_EQ(stored->GetLabelPosition(Cfg->GetActiveLabelTheme()), TMapCoordF(1003, 2004));
    EXPECT_FALSE(Layer->IsStepPending());
}

TEST_F(LabelStep, ACancelledPlacementKeepsTheStoredObjectAndEndsEverything)
{
    DrawLabelled(cz("Přechod"));
    ASSERT_EQ(Omd->ActiveMode(), omGrfLabel);
    const IGrfObjectPtr obj = Top()->Obj;
    const TMapCoordF before = OpenFile(Tbl)->ObjectReadGrf(obj->GetIdt())->GetLabelPosition(0);
    // The position changes in memory alone. Cancelling must keep it from being written.
    obj->SetLabelPosition(Cfg->GetActiveLabelTheme(), TMapCoordF(1009, 2009));
    Finish(false, obj);
    EXPECT_EQ(OpenFile(Tbl)->ObjectReadGrf(obj->GetIdt())->GetLabelPosition(0), before);
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
    // The object was stored before the placement, so it still has to be drawn after the cancel.
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>{ocIdentifiable});
}

TEST_F(LabelStep, AnEmptyLabelTextEndsTheCreationDirectly)
{
    // The level asks for a label, but without a text there is nothing to place: no lock is taken
    // and no mode started.
    DrawLabelled(QString());
    EXPECT_NE(Omd->ActiveMode(), omGrfLabel);
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_EQ(Gui->Windows->Active->Drawn, QList<TObjectCanvas>{ocIdentifiable});
    EXPECT_EQ(AppCalls().filter(cz("after creation")).size(), 1);
}

TEST_F(LabelStep, DeactivationDuringThePlacementReleasesTheLockAndClosesTheBrackets)
{
    DrawLabelled(cz("Přechod"));
    ASSERT_EQ(LockTable->Count(), 1);
    // The mode is not finished here. The layer has to close the pending step by itself, or the
    // lock, the archive step and the action would stay open.
    Layer->Deactivate();
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_TRUE(AppCalls().contains(QStringLiteral("end %1").arg(int(dbaCreate))));
    EXPECT_FALSE(Layer->TranGrf);
    EXPECT_FALSE(Layer->IsStepPending());
}

TEST_F(LabelStep, ALockHeldByAnotherUserEndsTheStepWithAWarning)
{
    // The number has to be known beforehand, so that the other user can lock the object before it
    // is created.
    App->FixedNumber = 9;
    User = 7;
    // Taken as user 7, under kind 1, level 2 and number 9, the identifier the sign will get. The
    // creation itself runs as user 5.
    ASSERT_TRUE(Locks->Acquire(Db, Tbl, TGrfIdt::Make(1, 2, 0, 9), cz("oprava"), false));
    User = 5;
    DrawLabelled(cz("Přechod"));
    ASSERT_EQ(Warnings().size(), 1);
    // The warning ends with the lock manager's own message, escaped for display.
    EXPECT_TRUE(Warnings().first().endsWith(Locks->LastMsg().toHtmlEscaped())) << Warnings().first().toStdString();
    EXPECT_NE(Omd->ActiveMode(), omGrfLabel);
    // Only the other user's lock is left.
    EXPECT_EQ(LockTable->Count(), 1);
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
}

TEST_F(LabelStep, APlacementThatCannotBeWrittenStillReleasesTheLock)
{
    DrawLabelled(cz("Přechod"));
    ASSERT_EQ(Omd->ActiveMode(), omGrfLabel);
    const IGrfObjectPtr obj = Top()->Obj;
    // Someone removed the object meanwhile: the replace fails.
    ASSERT_TRUE(OpenFile(Tbl)->ObjectDelete(obj->GetIdt()));
    // The user confirms the placement, so the layer tries the write and meets the missing row.
    Finish(true, obj);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().startsWith(cz("Umístění popisky nelze uložit. Objekt nelze zapsat. (")));
    // The clean-up must not depend on the write: the lock, the archive step and the transaction
    // are closed after the error too.
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(ArchiveDepth(), 0);
    EXPECT_FALSE(Layer->TranGrf);
}

} // namespace

} // namespace layergrfcreatetest
