// The find tool bar as the login brings it: its history of searched texts,
// when it may search, and the search itself, which the identification mode
// runs through the location service.
#include "kernel/app/TbFind.h"

#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/layers/IdentMode.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/ShownMessages.h"

#include "MainToolBarsFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace tbfindtest {

namespace {

const QString cSection = QStringLiteral("ToolBars\\Map\\TTbFind");

// The location service's search, recording what it was asked.
class TRecordingSearch : public ILocalizationMgr, public ILocalizationSearch
{
public:
    using ILocalizationMgr::Localize;
    // Notes the search as "window:text", for example "2:Husova". A text in Known brings back a
    // list with one new line object, any other an empty list, never a null pointer.
    std::shared_ptr<IMapObjects> FindText(TWinID WinID, const QString& Text) override
    {
        Searched << QStringLiteral("%1:%2").arg(int(WinID)).arg(Text);
        auto found = std::make_shared<TMapObjects>();
        if (Known.contains(Text))
            found->Add(NewMapObject<TObjLine>());
        return found;
    }
    // Overriding this one overload would hide the base's others of the same name, which is why the
    // class brings them in with a using declaration.
    void Localize(const std::shared_ptr<IMapObject>&) override {}
    // Notes every text offered and takes only those in Points. While Points is empty each text is
    // declined and goes on to the identification.
    bool LocateText(const QString& Text) override
    {
        Located << Text;
        return Points.contains(Text);
    }
    QStringList Searched;
    // Every text offered as a point, and those taken as one.
    QStringList Located;
    QStringList Points;
    // The texts the layers know.
    QStringList Known;
};

class TWindow : public IMapWindow
{
public:
    // This number is the "2" in front of every recorded search and the only one that TWindows
    // answers for.
    TWinID GetWinID() const override { return 2; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
};

// The map windows: window 2 open and active, or none.
class TWindows : public IMapWindows
{
public:
    // Clearing Active makes both lookups return null, which is how a test gets a program without a
    // map window.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 2 ? Active : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    IMapWindowPtr Active;
};

class TPlainMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
};

// A mode that will not end.
class TRefusingMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
    // While such a mode is active another one cannot take its place, so a search that needs the
    // identification gets no further.
    bool CanFinish() override { return false; }
};

// Both ends are included: Texts(1, 20) gives twenty entries, "místo 1" to "místo 20". To below
// From gives an empty list.
QStringList Texts(int From, int To)
{
    QStringList result;
    for (int i = From; i <= To; ++i)
        result << QStringLiteral("místo %1").arg(i);
    return result;
}

// wNone leaves the box alone, so such a case checks only the stored history, the enabled state and
// the mode.
enum TWay { wNone, wButton, wEnter };

struct TFindCase
{
    const char* Name;
    // The history as stored, and the stored count (none: its length).
    QStringList Stored;
    std::optional<int> StoredCount;
    // The modes started before, in order.
    std::vector<TOperatingModeType> Running;
    bool Window;
    QString Typed;
    TWay Way;
    // The history expected at the end, newest first.
    QStringList History;
    // The searches the location service saw ("window:text").
    QStringList Searched;
    bool Warned;
    // Checked after the modes have been started but before anything is typed or searched.
    bool Enabled;
    // The mode active at the end.
    TOperatingModeType Active;
};

void PrintTo(const TFindCase& Case, std::ostream* Os) { *Os << Case.Name; }

// The lower-case "praha" is what the typed "PRAHA" meets in the first case: it counts as the same
// text, so the list stays four long, while the new spelling takes the first place.
const QStringList cFour = {"Brno", "Jihlava", "praha", "Ostrava"};

// The history holds at most 20 texts. With "místo 1" to "místo 20" stored, "nové" goes first and
// "místo 20" drops out; a stored count of 999 over 25 texts reads the first 20, and -5 reads none.
// "Cheb" enters the history although the refusing mode stops its search. The intersection mode
// leaves the bar enabled only when the identification was started before it.
const TFindCase cFindCases[] = {
    {"ThirdInOtherCaseMovesUp", cFour, std::nullopt, {}, true, "PRAHA", wButton, {"PRAHA", "Brno", "Jihlava", "Ostrava"},
     {"2:PRAHA"}, false, true, omIdent},
    {"NewTextGoesFirst", cFour, std::nullopt, {}, true, "Tábor", wButton, {"Tábor", "Brno", "Jihlava", "praha", "Ostrava"},
     {"2:Tábor"}, false, true, omIdent},
    {"BlanksAroundAreCut", cFour, std::nullopt, {}, true, "  Kolín ", wButton, {"Kolín", "Brno", "Jihlava", "praha", "Ostrava"},
     {"2:Kolín"}, false, true, omIdent},
    {"TwentyFirstDropsTheOldest", Texts(1, 20), std::nullopt, {}, true, "nové", wButton, QStringList{"nové"} + Texts(1, 19),
     {"2:nové"}, false, true, omIdent},
    {"EmptyTextWarns", cFour, std::nullopt, {}, true, "   ", wButton, cFour, {}, true, true, omNone},
    {"EnterSearches", cFour, std::nullopt, {}, true, "Brno", wEnter, cFour, {"2:Brno"}, false, true, omIdent},
    {"AViewModeGivesWay", {}, std::nullopt, {omMoveView}, true, "Louny", wButton, {"Louny"}, {"2:Louny"}, false, true, omIdent},
    {"ARefusingModeStopsTheSearch", cFour, std::nullopt, {omZoom}, true, "Cheb", wButton,
     {"Cheb", "Brno", "Jihlava", "praha", "Ostrava"}, {}, false, true, omZoom},
    {"IntersectionWithoutIdentDisables", cFour, std::nullopt, {omIntersection}, true, QString(), wNone, cFour, {}, false,
     false, omIntersection},
    {"IntersectionOverIdentEnables", cFour, std::nullopt, {omIdent, omIntersection}, true, QString(), wNone, cFour, {}, false,
     true, omIntersection},
    {"NoMapWindowDisables", cFour, std::nullopt, {}, false, QString(), wNone, cFour, {}, false, false, omNone},
    {"StoredCountAbove20ReadsAs20", Texts(1, 25), 999, {}, true, QString(), wNone, Texts(1, 20), {}, false, true,
     omNone},
    {"NegativeStoredCountReadsAsNone", cFour, -5, {}, true, QString(), wNone, {}, {}, false, true, omNone},
};

class FindToolBar : public TMainToolBarsTest
{
protected:
    void SetUp() override
    {
        TMainToolBarsTest::SetUp();
        Map->SetLocalization(Search);
        // The identification is the program's own mode, so the searches recorded here really pass
        // through it. The other modes are doubles that only take the active place, and the one
        // under omZoom will not give it up.
        Omd->RegisterMode(omIdent, QStringLiteral("TOMIdent"), [](TOperatingModeType M, TDBAction A) {
            return TOperatingMode::Create<TOMIdent>(M, A);
        });
        Omd->RegisterMode(omZoom, QStringLiteral("TRefusingMode"), [](TOperatingModeType M, TDBAction A) {
            return TOperatingMode::Create<TRefusingMode>(M, A);
        });
        for (const TOperatingModeType m : {omMoveView, omIntersection})
            Omd->RegisterMode(m, QStringLiteral("TPlainMode"), [](TOperatingModeType M, TDBAction A) {
                return TOperatingMode::Create<TPlainMode>(M, A);
            });
        // A window is open by default. A case without one clears Active before the bar is started.
        Windows->Active = std::make_shared<TWindow>();
        Main->show();
    }
    void TearDown() override
    {
        // The service is taken out of Map before the base fixture is torn down, so that Map does
        // not keep this test's double.
        Map->SetLocalization(nullptr);
        TMainToolBarsTest::TearDown();
    }
    // The login's find bar, configured from Cfg and activated.
    TTbFind* StartBar(const IMapCfgStoragePtr& Cfg)
    {
        // The windows are handed over and the piece registered before Start, which loads the
        // configuration and activates the bar. The cast gives null when no bar was made, so the
        // callers assert on the result.
        Gui->SetMapWindows(Windows);
        RegisterPieces({"TTbFind"});
        Start(Cfg);
        return qobject_cast<TTbFind*>(Gui->FindToolBar(TTbFind::staticMetaObject));
    }

    std::shared_ptr<TRecordingSearch> Search = std::make_shared<TRecordingSearch>();
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    TShownMessages Messages;
};

class FindToolBarCases : public FindToolBar, public testing::WithParamInterface<TFindCase>
{
};

TEST_P(FindToolBarCases, KeepsTheHistorySearchesThroughTheIdentificationAndWaitsWhenItMust)
{
    const TFindCase& c = GetParam();
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    // The count is written apart from the texts, so a case can store one that does not match them.
    // Without its own value it is the real length, for example 4 for cFour.
    cfg->WriteInteger(cSection, QStringLiteral("Count"), c.StoredCount.value_or(int(c.Stored.size())));
    for (int i = 0; i < c.Stored.size(); ++i)
        cfg->WriteString(cSection, QStringLiteral("Text%1").arg(i), c.Stored.at(i));
    if (!c.Window)
        Windows->Active.reset();
    TTbFind* bar = StartBar(cfg);
    ASSERT_NE(bar, nullptr);
    // The last mode started is the active one: omIdent followed by omIntersection leaves the
    // intersection on top.
    for (const TOperatingModeType m : c.Running)
        Omd->ModeActivate(m, dbaNone);
    // Enabling follows the modes and the window only when the program gets idle, so it is checked
    // after this call.
    Idle();
    EXPECT_EQ(bar->TextEdi->isEnabled(), c.Enabled);
    EXPECT_EQ(bar->A_Find->isEnabled(), c.Enabled);
    EXPECT_TRUE(bar->A_Find->isVisible());

    if (c.Way != wNone) {
        bar->SetText(c.Typed);
        if (c.Way == wEnter) {
            // The key goes where the user's keys go once the box has the focus.
            QApplication::setActiveWindow(Main.get());
            bar->TextEdi->setFocus();
            QWidget* focus = QApplication::focusWidget();
            // The key is sent to whatever has the focus, so the test stops here if the box did not
            // get it. Otherwise the Return would land elsewhere and the case would fail for a
            // misleading reason.
            ASSERT_EQ(focus, bar->TextEdi);
            QTest::keyClick(focus, Qt::Key_Return);
        } else
            bar->BtnGeodetic2->click();
    }
    EXPECT_EQ(bar->History(), c.History);
    EXPECT_EQ(Search->Searched, c.Searched);
    // Known is empty in these cases, so a search that runs may bring the message that nothing was
    // found. Only the warning about an empty text is therefore looked for, not an empty list of
    // messages.
    EXPECT_EQ(Messages.Texts.contains(TTbFind::EmptyTextWarning), c.Warned) << Messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(Omd->ActiveMode(), c.Active);
    // The box keeps the text as it was typed.
    if (c.Way != wNone) {
        EXPECT_EQ(bar->Text(), c.Typed);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FindToolBarCases, testing::ValuesIn(cFindCases),
                         [](const testing::TestParamInfo<TFindCase>& Info) { return std::string(Info.param.Name); });

struct TTypedCase
{
    const char* Name;
    QString Typed;
    // The location search takes the text as a point.
    bool Point;
    // The layers know the text.
    bool Known;
    // Empty when the text was taken as a point, since the identification is then not asked at all.
    QStringList Searched;
    bool NotFound;
    TOperatingModeType Active;
};

void PrintTo(const TTypedCase& Case, std::ostream* Os) { *Os << Case.Name; }

class FindToolBarTyped : public FindToolBar, public testing::WithParamInterface<TTypedCase>
{
};

// A typed point goes to the location search, which shows it; any other
// text goes to the identification, and one that finds nothing says so.
TEST_P(FindToolBarTyped, APointIsShownATextSearchedAndNothingFoundSaidSo)
{
    const TTypedCase& c = GetParam();
    if (c.Point)
        Search->Points << c.Typed;
    if (c.Known)
        Search->Known << c.Typed;
    TTbFind* bar = StartBar(TMapCfgStorage::Create());
    ASSERT_NE(bar, nullptr);
    // Starting from the moving mode shows which way the text went: a point leaves that mode
    // active, while a search puts the identification in its place.
    Omd->ModeActivate(omMoveView, dbaNone);
    bar->SetText(c.Typed);
    bar->BtnGeodetic2->click();
    // The location search is asked first in each case and exactly once, whether or not it takes
    // the text.
    EXPECT_EQ(Search->Located, QStringList{c.Typed});
    EXPECT_EQ(Search->Searched, c.Searched);
    // The text enters the history in all three cases, even when nothing was found.
    EXPECT_EQ(bar->History(), QStringList{c.Typed});
    const QString notFound = TTbFind::NotFoundText.arg(c.Typed);
    EXPECT_EQ(Messages.Texts.contains(notFound), c.NotFound) << Messages.Texts.join(u'|').toStdString();
    // A point or a found text must bring no message of any kind, which is stricter than the
    // missing not-found text checked above.
    if (!c.NotFound) {
        EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'|').toStdString();
    }
    EXPECT_EQ(Omd->ActiveMode(), c.Active);
}

// "743000 1043000" is taken as a point, so no search is recorded. "Husova" is declined as a point
// and found by the layers. "Nádražní" is declined and not found, yet the identification stays
// active after the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindToolBarTyped,
    testing::Values(TTypedCase{"Point", "743000 1043000", true, false, {}, false, omMoveView},
                    TTypedCase{"Found", "Husova", false, true, {"2:Husova"}, false, omIdent},
                    TTypedCase{"NothingFound", "Nádražní", false, false, {"2:Nádražní"}, true, omIdent}),
    [](const testing::TestParamInfo<TTypedCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FindToolBar, TheHistoryAndTheTypedTextComeBackAtTheNextLogin)
{
    TTbFind* bar = StartBar(TMapCfgStorage::Create());
    ASSERT_NE(bar, nullptr);
    // Each search puts its text in front, so "Jihlava", "Brno", "Písek" end up as Písek, Brno,
    // Jihlava.
    for (const char* text : {"Jihlava", "Brno", "Písek"}) {
        bar->SetText(QString::fromUtf8(text));
        bar->A_FindExecute();
    }
    // Typed but not searched, so it is saved under its own key "Text" and does not enter the
    // history: the count stays 3 and "Text0" is still "Písek".
    bar->SetText(QStringLiteral("rozepsáno"));
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    Gui->SaveConfiguration(saved);
    EXPECT_EQ(saved->ReadInteger(cSection, QStringLiteral("Count"), -1), 3);
    EXPECT_EQ(saved->ReadString(cSection, QStringLiteral("Text0"), QString()), QStringLiteral("Písek"));
    EXPECT_EQ(saved->ReadString(cSection, QStringLiteral("Text"), QString()), QStringLiteral("rozepsáno"));

    // The new bar is fetched after the restart and the old pointer is not used again. StartBar
    // also hands over the windows and registers the piece once more, this time with the saved
    // configuration.
    Restart();
    TTbFind* next = StartBar(saved);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->History(), (QStringList{"Písek", "Brno", "Jihlava"}));
    EXPECT_EQ(next->Text(), QStringLiteral("rozepsáno"));
}

TEST_F(FindToolBar, StandsAtTheTopOrBottomWithLabelEditAndButton)
{
    TTbFind* bar = StartBar(TMapCfgStorage::Create());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ToolBar()->windowTitle(), QStringLiteral("Vyhledat text, číslo"));
    // Comparing the whole set of places also rules out the left and right sides.
    EXPECT_EQ(bar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    EXPECT_TRUE(bar->ToolVisible());
    EXPECT_EQ(bar->ImageIndex, 150);
    EXPECT_EQ(bar->CfgFrame(), QStringLiteral("Modes\\Localization"));
    // The bar's actions come in the order they are shown, so the indexes below fix the order:
    // label, edit box, button. For the first two the widget behind the action is compared, for the
    // third the action itself.
    const QList<QAction*> items = bar->ToolBar()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(bar->ToolBar()->widgetForAction(items[0]), bar->TBXLabelItem1);
    EXPECT_EQ(bar->TBXLabelItem1->text(), QStringLiteral(" Vyhledat "));
    EXPECT_EQ(bar->ToolBar()->widgetForAction(items[1]), bar->TextEdi);
    EXPECT_EQ(items[2], bar->A_Find);
    EXPECT_EQ(bar->BtnGeodetic2->defaultAction(), bar->A_Find);
    // The action is the program's, under its name and category.
    EXPECT_EQ(Gui->Actions().Find(QStringLiteral("A_Find")), bar->A_Find);
    EXPECT_EQ(bar->A_Find->text(), QStringLiteral("Vyhledat"));
    EXPECT_EQ(bar->A_Find->toolTip(), QStringLiteral("Vyhledat text v mapě"));
    EXPECT_EQ(bar->A_Find->property("Category").toString(), QStringLiteral("Režimy\\Vyhledat text, číslo"));
}

} // namespace

} // namespace tbfindtest
