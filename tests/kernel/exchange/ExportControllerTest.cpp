// The export controller over a real graphic file active in the real
// graphic-file layer: which objects it hands to its callback, how a run ends
// and what it tells the user, the application's action around the run, the
// source that cannot be opened, and its options in the user's configuration.
#include "ExportFixture.h"

#include "kernel/ida/IdaIntf.h"

#include <QSet>
#include <ostream>

namespace exportcontrollertest {

using namespace exporttest;

namespace {

// The objects are numbered from 1 to this count. The numbers selected below and those at which a
// run is broken off (up to 17) must stay within it.
constexpr int FileObjects = 25;
// A file of the same objects that the layer does not hold.
const QString Unattached = QStringLiteral("JINA");

class ExportControllerRun : public ExportFixture
{
public:
    void SetUp() override
    {
        // Has to come first: the steps after it work with the store and the layer that the base
        // fixture sets up.
        ExportFixture::SetUp();
        MakeActive(Tbl, FileObjects);
        Fill(Unattached, FileObjects);
    }
    std::shared_ptr<TCollectingController> Controller(const TControllerScript& Script = {},
                                                      const QString& Table = Tbl)
    {
        // The controller picks its script up through a static pointer while it is being
        // constructed. This copy is gone when the method returns, so the controller must have
        // taken over the content by then; it may not keep the pointer.
        TControllerScript script = Script;
        const TStaticScope<TControllerScript*> scope(TCollectingController::Script, &script);
        return std::make_shared<TCollectingController>(Db, Table, QString());
    }
    // Gives the text under which the application double notes a call, the word followed by the
    // action's number, for comparison with App->Calls.
    QString ActionCall(const char* What) const { return u("%1 %2").arg(u(What)).arg(int(TestAction)); }
};

// Keeps order and repeats, so a comparison with a list also checks the sequence and that no object
// came twice.
QList<int32_t> NumbersOf(const QList<TGrfIdt>& Idts)
{
    QList<int32_t> out;
    for (const TGrfIdt& idt : Idts)
        out << idt.Number;
    return out;
}

TEST_F(ExportControllerRun, StartsWithTheDefaultOptionsAndTheSourceOpen)
{
    const auto c = Controller();
    EXPECT_FALSE(c->GetSelectFileUse());
    EXPECT_TRUE(c->GetDestFileName().isEmpty());
    EXPECT_TRUE(c->GetClearDestFile());
    ASSERT_TRUE(c->GetSourceFile());
    EXPECT_EQ(c->GetSourceFile()->GetObjCount(), FileObjects);
    EXPECT_EQ(c->GetSourceDatabaseName(), Db);
    EXPECT_EQ(c->GetSourceTableName(), Tbl);
}

TEST_F(ExportControllerRun, AllObjectsAreHandedOnEachOnceAndTheRunIsReported)
{
    const auto c = Controller();
    EXPECT_TRUE(c->PerformProcessing());
    QList<int32_t> expected;
    for (int i = 1; i <= FileObjects; ++i)
        expected << i;
    EXPECT_EQ(NumbersOf(c->Seen), expected);
    EXPECT_EQ(ShownOf(dtINF), QStringList{u("Export úspěšně dokončen.")});
    EXPECT_TRUE(ShownOf(dtERR).isEmpty());
    // Exactly one begin and one end: the action encloses the whole run, not single objects.
    EXPECT_EQ(App->Calls, (QStringList{ActionCall("begin"), ActionCall("end")}));
}

TEST_F(ExportControllerRun, OnlyTheSelectedObjectsAreHandedOnWhenAsked)
{
    Select({3, 17, 5, 11});
    const auto c = Controller();
    c->SetSelectFileUse(true);
    EXPECT_TRUE(c->PerformProcessing());
    const QList<int32_t> seen = NumbersOf(c->Seen);
    // The set below would hide an object handed on twice, so the number of calls is checked first.
    // The order is left open, as the selection was not made in numerical order.
    EXPECT_EQ(seen.size(), 4);
    EXPECT_EQ(QSet<int32_t>(seen.begin(), seen.end()), (QSet<int32_t>{3, 5, 11, 17}));
    // The run read a copy: the layer's selection is as it was.
    EXPECT_EQ(Layer->SelectFile()->Count(), 4);
    EXPECT_EQ(ShownOf(dtINF), QStringList{u("Export úspěšně dokončen.")});
}

// --- how a run ends -------------------------------------------------------------

struct TEndingCase
{
    const char* Name;
    // Scripts the controller.
    std::function<void(TControllerScript&)> Prepare;
    // Runs between the controller's creation and its run.
    std::function<void(ExportControllerRun&, TCollectingController&)> BeforeRun;
    // What the run must give: the answer of PerformProcessing, the kind of dialog and its text. An
    // interruption answers false like a failure, yet is shown as information, not as an error.
    bool Completed;
    TAniDialogType Kind;
    QString Message;
};
void PrintTo(const TEndingCase& c, std::ostream* os) { *os << c.Name; }

// Adds only the parameter interface, because the fixture already descends from testing::Test;
// TestWithParam would bring in that base a second time.
class RunEnding : public ExportControllerRun, public testing::WithParamInterface<TEndingCase>
{
};

TEST_P(RunEnding, ShowsItsMessageAndAnswers)
{
    TControllerScript script;
    // A case may leave either hook null, and calling an empty std::function would throw.
    if (GetParam().Prepare)
        GetParam().Prepare(script);
    // The file outside the layer, which only the controller holds open.
    const auto c = Controller(script, Unattached);
    if (GetParam().BeforeRun)
        GetParam().BeforeRun(*this, *c);
    // An ASSERT inside a hook leaves only the hook's lambda. Without this check the run would go
    // on after a failed preparation, such as a table that could not be deleted.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(c->PerformProcessing(), GetParam().Completed);
    QStringList all;
    for (const TShownMessage& m : Shown)
        all << m.Msg;
    // All kinds are gathered first, so a second message of any kind fails the test; the next check
    // then ties the single message to its kind. The text with "(100 %)" must come through
    // literally and replaces the success message.
    EXPECT_EQ(all, QStringList{GetParam().Message});
    EXPECT_EQ(ShownOf(GetParam().Kind), QStringList{GetParam().Message});
    EXPECT_EQ(App->Calls, (QStringList{ActionCall("begin"), ActionCall("end")}));
}

INSTANTIATE_TEST_SUITE_P(
    ExportController, RunEnding,
    testing::Values(
        TEndingCase{"complete", nullptr, nullptr, true, dtINF, u("Export úspěšně dokončen.")},
        TEndingCase{"interrupted_by_the_user",
                    [](TControllerScript& s) {
                        // The progress display's interrupt button, pressed at the fifth object.
                        s.OnObject = [](const IGrfObjectPtr& o) {
                            if (o->GetIdt().Number == 5)
                                ProgressInterrupt();
                        };
                    },
                    nullptr, false, dtINF, u("Export přerušen uživatelem.")},
        TEndingCase{"unreadable_source", nullptr,
                    [](ExportControllerRun& t, TCollectingController& c) {
                        // The table goes after the controller opened it.
                        c.GetSourceFile()->Close();
                        ASSERT_TRUE(t.Store->Ida->TableDelete(u("Local"), Db, Unattached));
                    },
                    false, dtERR, u("Chyba při čtení zdrojového souboru!")},
        TEndingCase{"processing_error_instead",
                    [](TControllerScript& s) { s.ProcessingError = u("Cílový soubor je plný (100 %)."); }, nullptr,
                    false, dtERR, u("Cílový soubor je plný (100 %).")}),
    [](const testing::TestParamInfo<TEndingCase>& i) { return std::string(i.param.Name); });

TEST_F(ExportControllerRun, AnInterruptedRunStopsAtTheObjectWhereItWasInterrupted)
{
    TControllerScript script;
    script.OnObject = [](const IGrfObjectPtr& o) {
        if (o->GetIdt().Number == 5)
            ProgressInterrupt();
    };
    const auto c = Controller(script);
    EXPECT_FALSE(c->PerformProcessing());
    // Object 5 was already handed on when its callback asked for the interruption, so it is in the
    // list; the sixth is never reached.
    EXPECT_EQ(NumbersOf(c->Seen), (QList<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(ExportControllerRun, AnExceptionOfTheCallbackEndsTheRunAndTheActionStillEnds)
{
    TControllerScript script;
    script.OnObject = [](const IGrfObjectPtr& o) {
        if (o->GetIdt().Number == 3)
            throw Exception(u("Objekt nelze převést."));
    };
    const auto c = Controller(script);
    try {
        c->PerformProcessing();
        // Reached only if the run returns normally. ADD_FAILURE records the failure without
        // throwing, so the checks after the handler still run.
        ADD_FAILURE() << "the callback's exception did not pass out";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u("Objekt nelze převést."));
    }
    // Nothing after the failing object, no ending message, the action closed.
    EXPECT_EQ(NumbersOf(c->Seen), (QList<int32_t>{1, 2, 3}));
    // The controller shows nothing itself here; the exception's text is left to whoever catches
    // it.
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(App->Calls, (QStringList{ActionCall("begin"), ActionCall("end")}));
    // The next run starts afresh.
    EXPECT_TRUE(Controller()->PerformProcessing());
}

TEST_F(ExportControllerRun, AnAbortOfTheCallbackPassesOutSilently)
{
    TControllerScript script;
    // Abort raises EAbort, which goes out to the caller like the exception above, and again
    // without a message. The first object is the only one seen.
    script.OnObject = [](const IGrfObjectPtr&) { Abort(); };
    const auto c = Controller(script);
    EXPECT_THROW(c->PerformProcessing(), EAbort);
    EXPECT_EQ(c->Seen.size(), 1);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(App->Calls, (QStringList{ActionCall("begin"), ActionCall("end")}));
}

TEST_F(ExportControllerRun, ASourceThatCannotBeOpenedRaisesTheOpenError)
{
    try {
        // The source is opened in the constructor, so the error is raised there and no controller
        // comes into being.
        TCollectingController c(Db, u("NEEXISTUJE"), QString());
        ADD_FAILURE() << "a missing source was opened";
    } catch (const EMsg& e) {
        const QString prefix = u("<B>Nepodařilo se otevřít grafický soubor ...</B><BR>Databáze: <I>%1</I><BR>"
                                 "Soubor: <I>NEEXISTUJE</I><BR>Popis chyby: <I>")
                                   .arg(Db);
        // Only the beginning is compared, since the description that follows comes from the
        // database engine.
        EXPECT_TRUE(e.Msg().startsWith(prefix)) << e.Msg().toStdString();
        // More than four characters must follow the prefix, so a bare closing italic tag with no
        // description before it would not pass.
        EXPECT_GT(e.Msg().size(), prefix.size() + 4) << "no database error given";
    }
    // The failed attempt must not have created the file it was asked to open.
    EXPECT_FALSE(TGrfFile::Exists(Db, u("NEEXISTUJE")));
}

TEST_F(ExportControllerRun, OptionsRoundTripUnderTheControllerSection)
{
    const auto written = Controller();
    written->SetDestFileName(u("/data/vystup/mapa.shp"));
    written->SetClearDestFile(false);
    written->SaveConfiguration(Cfg->Dyn, u("TfrmExportToShp"));
    // The controller appends its own subsection to the name it is given, so a form can keep its
    // other settings beside it.
    const QString section = u("TfrmExportToShp\\Controller");
    EXPECT_EQ(Cfg->Dyn->ReadString(section, u("DestFileName"), QString()), u("/data/vystup/mapa.shp"));
    // The default passed in is the opposite of the stored value: a missing key would read as true
    // and fail the check.
    EXPECT_FALSE(Cfg->Dyn->ReadBoolean(section, u("ClearDestFile"), true));

    // A new controller starts with an empty name and clearing on, so both values checked after
    // loading can only come from the configuration.
    const auto read = Controller();
    read->LoadConfiguration(Cfg->Dyn, u("TfrmExportToShp"));
    EXPECT_EQ(read->GetDestFileName(), u("/data/vystup/mapa.shp"));
    EXPECT_FALSE(read->GetClearDestFile());

    // Keys that are not stored keep the current values.
    const auto other = Controller();
    other->SetDestFileName(u("/tmp/a.shp"));
    // Nothing was saved under this form's name. The file name set just before stays, and clearing
    // stays on although the other form's section holds false.
    other->LoadConfiguration(Cfg->Dyn, u("TfrmExportToDGN"));
    EXPECT_EQ(other->GetDestFileName(), u("/tmp/a.shp"));
    EXPECT_TRUE(other->GetClearDestFile());
}

} // namespace

} // namespace exportcontrollertest
