// The start-up and finalisation sequences on a recording subclass, and the
// splash window with its tips.
#include "kernel/app/MapInit.h"
#include "kernel/app/SplashApp.h"

#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace mapinittest {

namespace {

// Steps, Starting and SplashShown are filled in parallel by TRecordingInit::Step, so one index
// describes one moment in the three lists. They sit at namespace level because the factory creates
// the object inside MapInitialization and a test holds no instance to ask. An override that pushes
// into Steps directly breaks that pairing.
std::vector<int> Steps;
std::vector<bool> Starting;
std::vector<bool> SplashShown;
// Step number at which Step throws. The recorded steps count from 1, so 0 matches none of them and
// the run goes through.
int RaiseAt = 0;
enum TRaise { rsMsg, rsAbort, rsOther } RaiseKind = rsMsg;

// Takes the place of the kernel's steps with overrides that note their number. The order of calls,
// the flag and the splash window still come from TMapInit, which is what the tests check.
class TRecordingInit : public TMapInit
{
public:
    QString ClassName() const override { return QStringLiteral("TRecordingInit"); }

protected:
    // The step is recorded before the throw, so a failing step is the last entry of Steps.
    // MapInitFailure relies on this when it compares Steps.back() with the failing number.
    void Step(int N)
    {
        Steps.push_back(N);
        Starting.push_back(IsAppState(0));
        SplashShown.push_back(Splash() != nullptr);
        if (N != RaiseAt)
            return;
        switch (RaiseKind) {
        case rsMsg:
            // The text goes in as an argument of "%s", so its own "%" is not read as a format. The
            // expected message in the failure cases has to match it character for character.
            throw EMsg(QStringLiteral("%s"), {QStringLiteral("Server odmítl spojení (100 %)")});
        case rsAbort:
            throw EAbort();
        case rsOther:
            throw Exception(QStringLiteral("jiná chyba"));
        }
    }
    void Init_Randomize() override { Step(1); }
    void Init_Libraries() override { Step(2); }
    void Init_Resources() override { Step(3); }
    void Init_Interfaces() override { Step(4); }
    void Init_MainForm() override { Step(5); }
    void Init_Cursors() override { Step(6); }
    void Done_MainForm() override { Step(7); }
    void Done_Interfaces() override { Step(8); }
    void Done_Resources() override { Step(9); }
};

// Replaces the finalisation as a whole.
class TOwnFinalization : public TRecordingInit
{
protected:
    // Does not call the inherited version, so steps 7 to 9 stay out of Steps and 10 is the sole
    // entry.
    void Finalization() override { Steps.push_back(10); }
};

class MapInitSteps : public testing::Test
{
protected:
    void SetUp() override
    {
        Steps.clear();
        Starting.clear();
        SplashShown.clear();
        RaiseAt = 0;
        RaiseKind = rsMsg;
        // The two factories and the log name are globals of the process. They are saved before
        // they are replaced below, so that TearDown can hand the next test the original values.
        FSavedClass = MapInitClass;
        FSavedSplash = SplashFormClass;
        FSavedLog = StartupLogFileName;
        StartupLogFileName = FDir.file(QStringLiteral("start.log"));
        MapInitClass = [] { return std::make_unique<TRecordingInit>(); };
        SplashFormClass = [] { return new QLabel(QStringLiteral("úvodní okno")); };
    }
    void TearDown() override
    {
        // The form goes first, while the test's factories are still in place. The log name is
        // emptied before the fixture's members are destroyed, so that no later line is directed
        // into the temporary folder.
        TMapInit::HideSplash();
        MapInitClass = FSavedClass;
        SplashFormClass = FSavedSplash;
        StartupLogFileName = FSavedLog;
        SetLogFileName(QString());
        AppState = 0;
    }
    TShownMessages Messages;

private:
    karbo::test::TempDir FDir;
    TMapInitFactory FSavedClass;
    std::function<QWidget*()> FSavedSplash;
    QString FSavedLog;
};

// The main-window step shows a dialog, as the login does, and notes whether
// the start-up form was still on screen while it was up.
bool SplashVisibleUnderDialog = true;
class TDialogInStartUp : public TRecordingInit
{
protected:
    void Init_MainForm() override
    {
        QDialog dialog;
        dialog.setModal(true);
        // A zero timer fires once the event loop of exec() runs, so the lambda looks at the splash
        // while the dialog is up. Its reject() is also what ends exec(); without it the test would
        // hang.
        QTimer::singleShot(0, &dialog, [&dialog] {
            SplashVisibleUnderDialog = Splash() && Splash()->isVisible();
            dialog.reject();
        });
        dialog.exec();
        // Nothing brings the form back over the windows after the dialog.
        if (Splash() && Splash()->isVisible())
            SplashVisibleUnderDialog = true;
    }
};

} // namespace

TEST_F(MapInitSteps, TheStartUpFormStepsBackBeforeTheFirstDialogAndStaysBack)
{
    MapInitClass = [] { return std::make_unique<TDialogInStartUp>(); };
    // Starts as true so that the test fails if the timer's lambda does not run. Only that lambda
    // can bring the value to false.
    SplashVisibleUnderDialog = true;
    // Shows that a splash was created at all; with no splash the visibility flag would be false
    // for the wrong reason. The pointer is compared with null and not followed, since the window
    // may be gone by then.
    QWidget* shownBefore = nullptr;
    SplashFormClass = [&shownBefore] {
        auto* w = new QLabel(QStringLiteral("úvodní okno"));
        shownBefore = w;
        return w;
    };
    TMapInit::MapInitialization();
    ASSERT_NE(shownBefore, nullptr);
    EXPECT_FALSE(SplashVisibleUnderDialog);
}

TEST(DefaultLog, TheLogIsKeptInTheAccountsOwnStateFolderForItsOwnerAlone)
{
    karbo::test::TempDir dir;
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // The environment belongs to the whole process, so the variable is changed for the one call
    // that depends on it and put back before the first check can fail.
    qputenv("XDG_STATE_HOME", dir.path().toLocal8Bit());
    const QString name = DefaultLogFileName();
    qputenv("XDG_STATE_HOME", saved);
    EXPECT_TRUE(name.startsWith(dir.path() + QLatin1Char('/'))) << name.toStdString();
    EXPECT_FALSE(name.startsWith(QCoreApplication::applicationDirPath() + QLatin1Char('/')));
    const QFileInfo folder(QFileInfo(name).path());
    EXPECT_TRUE(folder.isDir());
    // The mask holds the group's and the others' rights. An empty intersection with it means that
    // the owner alone has access, for the folder here and for the file below.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(folder.permissions() & others, QFile::Permissions());
    SetLogFileName(name);
    // Writing a line is what brings the file into being, so its permissions can be examined
    // afterwards.
    WriteLogLine(mtInf, QStringLiteral("první řádek"));
    SetLogFileName(QString());
    const QFileInfo file(name);
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.permissions() & others, QFile::Permissions());
    EXPECT_TRUE(file.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
}

TEST_F(MapInitSteps, TheStartUpRunsItsSixStepsWithTheStartingFlagAndSplashOverTheLastThree)
{
    TMapInit::MapInitialization();
    EXPECT_EQ(Steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The flag and the splash appear between step 3 and step 4 and last to the end of step 6. Both
    // must be gone once MapInitialization has returned.
    EXPECT_EQ(Starting, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_EQ(SplashShown, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_FALSE(IsAppState(0));
    EXPECT_EQ(TMapInit::Splash(), nullptr);
    // The log goes where the start-up was told.
    EXPECT_EQ(LogFileName(), StartupLogFileName);
}

TEST_F(MapInitSteps, WithoutASplashClassNoWindowIsShown)
{
    SplashFormClass = nullptr;
    TMapInit::MapInitialization();
    // Six entries also prove that the six steps ran although there was no window to show.
    EXPECT_EQ(SplashShown, (std::vector<bool>(6, false)));
}

TEST_F(MapInitSteps, AReplacedStepRunsInsteadOfTheKernels)
{
    class TOwnMainForm : public TRecordingInit
    {
    protected:
        // Pushes into Steps without Step, so 50 takes the place of 5 while the neighbours keep
        // their numbers.
        void Init_MainForm() override { Steps.push_back(50); }
    };
    MapInitClass = [] { return std::make_unique<TOwnMainForm>(); };
    TMapInit::MapInitialization();
    EXPECT_EQ(Steps, (std::vector<int>{1, 2, 3, 4, 50, 6}));
}

struct TFailCase
{
    const char* Name;
    int At;
    TRaise Kind;
    QStringList Shown;
};
// GoogleTest finds this overload by argument lookup and names the case in a failure message
// instead of dumping its bytes.
void PrintTo(const TFailCase& c, std::ostream* os) { *os << c.Name; }

class MapInitFailure : public MapInitSteps, public testing::WithParamInterface<TFailCase>
{
};

TEST_P(MapInitFailure, TheSplashGoesTheFlagIsClearedAndTheExceptionGoesOn)
{
    const TFailCase& c = GetParam();
    RaiseAt = c.At;
    RaiseKind = c.Kind;
    bool raised = false;
    // The special types are caught ahead of Exception, and each handler compares with the kind
    // that was thrown. An exception that arrives as a different type therefore leaves raised
    // false.
    try {
        TMapInit::MapInitialization();
    } catch (const EMsg&) {
        raised = c.Kind == rsMsg;
    } catch (const EAbort&) {
        raised = c.Kind == rsAbort;
    } catch (const Exception&) {
        raised = c.Kind == rsOther;
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(Steps.back(), c.At);
    EXPECT_FALSE(IsAppState(0));
    EXPECT_EQ(TMapInit::Splash(), nullptr);
    // An EMsg is shown once, literally (its "%" included); nothing else is.
    EXPECT_EQ(Messages.Texts, c.Shown);
}

// Step 2 fails before the splash exists, step 4 is the first one with the splash and the flag in
// place, and step 5 is the main window. The clean-up must give the same result from these three
// starting points.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapInitFailure,
    testing::Values(TFailCase{"MsgInMainForm", 5, rsMsg, {QStringLiteral("Server odmítl spojení (100 %)")}},
                    TFailCase{"AbortInMainForm", 5, rsAbort, {}}, TFailCase{"OtherInInterfaces", 4, rsOther, {}},
                    TFailCase{"AbortInLibraries", 2, rsAbort, {}}),
    [](const testing::TestParamInfo<TFailCase>& i) { return std::string(i.param.Name); });

TEST_F(MapInitSteps, TheFinalisationRunsItsThreeSteps)
{
    TMapInit::MapFinalization();
    EXPECT_EQ(Steps, (std::vector<int>{7, 8, 9}));
}

TEST_F(MapInitSteps, AFailingFinalisationStepIsLoggedAndTheRestSkipped)
{
    karbo::test::LogCapture log;
    // Step 8 is the second of the three finalisation steps, so 7 and 8 are recorded and 9 is not.
    // The test has no handler of its own: the exception must not leave MapFinalization.
    RaiseAt = 8;
    RaiseKind = rsOther;
    TMapInit::MapFinalization();
    EXPECT_EQ(Steps, (std::vector<int>{7, 8}));
    // The line carries the name from ClassName() and the text of the exception, so the log tells
    // which class failed.
    EXPECT_EQ(log.Lines(mtErr),
              QStringList{QStringLiteral("<B>Neočekávaná chyba v modulu TRecordingInit!</B><BR>Zpráva : jiná chyba")});
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

TEST_F(MapInitSteps, ASubclassReplacesTheWholeFinalisation)
{
    MapInitClass = [] { return std::make_unique<TOwnFinalization>(); };
    TMapInit::MapFinalization();
    EXPECT_EQ(Steps, (std::vector<int>{10}));
}

struct TTipCase
{
    const char* Name;
    QString Tip;
    QString Heading;
    QString Body;
};
void PrintTo(const TTipCase& c, std::ostream* os) { *os << c.Name; }

class SplashTip : public testing::TestWithParam<TTipCase>
{
};

TEST_P(SplashTip, SplitsIntoHeadingAndBody)
{
    QString heading, body;
    SplitTip(GetParam().Tip, heading, body);
    EXPECT_EQ(heading, GetParam().Heading);
    EXPECT_EQ(body, GetParam().Body);
}

// Without a backslash the whole tip becomes the body and the heading stays empty. With one, the
// part before it is the heading. A tip with a category and a title gets them joined by " - ".
INSTANTIATE_TEST_SUITE_P(
    Cases, SplashTip,
    testing::Values(TTipCase{"NoBackslash", QStringLiteral("Jen text"), QString(), QStringLiteral("Jen text")},
                    TTipCase{"CategoryOnly", QStringLiteral("Tvorba a editace\\Skupiny"),
                             QStringLiteral("Tvorba a editace"), QStringLiteral("Skupiny")},
                    TTipCase{"CategoryAndTitle", QString::fromUtf8(SplashTips[3]),
                             QStringLiteral("Ovládání pohledu - Paměť pohledů"),
                             QStringLiteral("Pomocí tlačítek <icon=28> a <icon=29> se můžete vratit k jakémukoliv "
                                            "pohledu. Tlačítky se dají vyklopit všechny pohledy a lze libovolně "
                                            "vybírat podle náhledu, který se objeví, zdržíme-li se nad volbou "
                                            "déle.")}),
    [](const testing::TestParamInfo<TTipCase>& i) { return std::string(i.param.Name); });

TEST(SplashTips, EveryTipHasItsHeadingAndABody)
{
    // Matched with SplashTips by index, so a tip that is added or moved needs the same change
    // here. Too many headings do not compile; too few leave null pointers at the end, which read
    // as empty strings and fail the comparison.
    const char* const headings[54] = {
        "Ovládání pohledu - Kolečko myši", "Ovládání pohledu - Přenos výřezů", "Ovládání pohledu - Měřítko",
        "Ovládání pohledu - Paměť pohledů", "Ovládání pohledu - Přesunout výřez",
        "Ovládání pohledu - Prostorový pohled", "Ovládání pohledu - Uložené pohledy", "Ovládání pohledu - Zvětšování",
        "Ovládání pohledu - Poloha", "Geodetické - Meridiánová konvergence", "Geodetické - Magnetická deklinace",
        "Geodetické - Levotočivý systém", "Geodetické - Y<X", "Geodetické - Úhly", "Geodetické - Přesnost",
        "Geodetické - Převody", "Uliční síť - Pasport komunikací", "Uliční síť - Nepojmenované ulice",
        "Nastavení zobrazení - Pořadí", "Nastavení zobrazení - Hromadné nastavení",
        "Nastavení zobrazení - Vynucené nastavení", "Tvorba a editace - Zpět", "Tvorba a editace - Schránka",
        "Tvorba a editace - Průhlednost barev", "Tvorba a editace - Plovoucí nabídka", "Tvorba a editace",
        "Tvorba a editace", "Tvorba a editace", "Dokumentace - Formáty", "Dokumentace - Velikost obrázků",
        "Tisk - Transparentní barvy", "Nastavení - Hromadné nastavení", "Nastavení - Uložení",
        "Nastavení - Nástrojové panely", "Nastavení - Uložené pohledy", "Výběr - Do hloubky", "Výběr - Kombinace",
        "Výběr - Vyhledat", "Seznamy - Pozice", "Seznamy - Kódování číselníkových položek",
        "Seznamy - Grafický ořez", "Seznamy - Analýza položek", "Obecné - Stavový řádek", "Obecné - Křížový test",
        "Číselníky - Třídění", "Číselníky - Pořadí", "Číselníky - Větvení", "Hesla - Nikomu neříkat",
        "Hesla - Nezapisovat", "Hesla - Originální", "Hesla - Klávesnice", "Hesla - Čeština", "Hesla - Bezpečnost",
        "Hesla - Nepřenášet"};
    for (int i = 0; i < 54; ++i) {
        QString heading, body;
        SplitTip(QString::fromUtf8(SplashTips[i]), heading, body);
        EXPECT_EQ(heading, QString::fromUtf8(headings[i])) << i;
        EXPECT_FALSE(body.trimmed().isEmpty()) << i;
    }
    QString heading, body;
    // Tip 11 is "Levotočivý systém". Its body must keep the <i> markup, as splitting does not
    // interpret it.
    SplitTip(QString::fromUtf8(SplashTips[11]), heading, body);
    EXPECT_EQ(body, QStringLiteral("Souřadnicový systém JTSK je <i>levotočivý</i>. Osa Y ukazuje doleva a osa X dolů"));
}

TEST(SplashWindow, ShowsThePictureTheCaptionsAndATipThatGrowsWithItsText)
{
    TfrmSplashApp splash;
    splash.show();
    QApplication::processEvents();
    EXPECT_NE(splash.imgLogo->pixmap().isNull(), true);
    EXPECT_EQ(splash.lblAppName->text(), QStringLiteral("Karbolinex"));
    EXPECT_TRUE(splash.lblVersion->text().startsWith(QStringLiteral("verze ")));
    // The short tip 12 is drawn before the long tip 3, so a height that failed to grow with the
    // text would show up as an equal value.
    splash.DrawTip(12);
    const int shortTip = splash.imgTip->height();
    splash.DrawTip(3);
    EXPECT_EQ(splash.imgTip->property("tipHeading").toString(), QStringLiteral("Ovládání pohledu - Paměť pohledů"));
    EXPECT_GT(splash.imgTip->height(), shortTip);
    const QImage tip = splash.imgTip->pixmap().toImage();
    // The point lies in the middle of the picture, three rows from its end. Finding the plain
    // colour there means that the longer text stops short of the lower edge and is not cut off.
    EXPECT_EQ(QColor(tip.pixel(tip.width() / 2, tip.height() - 3)), QColor(236, 236, 232));
}

} // namespace mapinittest
