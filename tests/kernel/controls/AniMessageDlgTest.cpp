/*
 * Drives the animated message dialog through a hook that is called once the dialog is on screen.
 * The hook notes the look in a list, saves a picture if asked, and runs the test's action, which
 * ends the dialog or, in the count-down test, leaves that to the timer. The tests then compare the
 * return value, the reported flag and the noted looks. The hook, the sound player and the message
 * presenter are global, so they are reset after use.
 */
#include "kernel/controls/AniMessageDlg.h"
#include "kernel/controls/Resources.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace animessagedlgtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// What the dialog looked like once it was on screen.
struct Seen
{
    QSize size;
    QRect paintBox;
    int textOffset = 0;
    QString okText, noText, cancelText;
    bool okVisible = false, noVisible = false, cancelVisible = false, checkVisible = false;
    QRect ok, no, cancel;
    bool okDefault = false;
    QString title;
    int frames = 0;
};

// Copies plain values, because the checks run after the dialog has closed. It has to be called
// while the dialog is shown: isVisible is false for every child of a hidden window.
Seen look(TAniDialog& d)
{
    Seen s;
    s.size = d.size();
    s.paintBox = d.PaintBox->geometry();
    s.textOffset = d.TextOffset();
    s.okText = d.OKBtn->text();
    s.noText = d.NoBtn->text();
    s.cancelText = d.CancelBtn->text();
    s.okVisible = d.OKBtn->isVisible();
    s.noVisible = d.NoBtn->isVisible();
    s.cancelVisible = d.CancelBtn->isVisible();
    s.checkVisible = d.chbShowNext->isVisible();
    s.ok = d.OKBtn->geometry();
    s.no = d.NoBtn->geometry();
    s.cancel = d.CancelBtn->geometry();
    s.okDefault = d.OKBtn->isDefault();
    s.title = d.windowTitle();
    s.frames = d.AnimationFrameCount();
    return s;
}

// Answers every dialog of the test with the action given, after noting its look.
class AniDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Created before the hook is set and dropped after it is removed, so it is there for the
        // whole life of the test's dialogs.
        res = std::make_unique<TAplikRes>();
        TAniDialog::OnShown = [this](TAniDialog& d) {
            seen.push_back(look(d));
            // The picture is taken before the action, which usually closes the dialog. An empty
            // name means no picture.
            if (grabTo.size())
                d.grab().save(grabTo);
            if (action)
                action(d);
        };
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must not stay behind when the test ends.
        TAniDialog::OnShown = nullptr;
        res.reset();
    }
    // Clears checked first, so its value afterwards belongs to this call. The empty caption lets
    // the kind choose the title.
    bool show(TAniDialogType kind, const QString& msg, int countDown = 0, bool check = false, bool disableNo = false)
    {
        checked = false;
        return AniMessageDlg(kind, maLeft, QString(), msg, countDown, check, disableNo, checked);
    }
    // Sends the press to the dialog itself, not to the focused button, so the dialog's own key
    // handling is tested. sendEvent finishes before it returns, which is why an event on the stack
    // will do.
    static void key(TAniDialog& d, int k, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(&d, &press);
    }

    std::unique_ptr<TAplikRes> res;
    std::vector<Seen> seen;
    // Confirms by default, so a test that sets no action gets the answer of the OK button.
    std::function<void(TAniDialog&)> action = [](TAniDialog& d) { d.OKBtn->click(); };
    QString grabTo;
    // Filled by the dialog call: the state of the check box, or Yes against No in a question with
    // three buttons.
    bool checked = false;
    karbo::test::TempDir dir;
};

struct ButtonsCase
{
    TAniDialogType kind;
    const char* caption;
    const char* ok;
    bool no;
    const char* cancel;   // null when hidden
    friend void PrintTo(const ButtonsCase& c, std::ostream* os)
    {
        // Indexed by the kind's value, so the order must follow the enumeration, and a new kind
        // needs a name here.
        static const char* names[] = {"dtERR", "dtWRN", "dtINF", "dtATT", "dtQST", "dtTSQ"};
        *os << names[c.kind];
    }
};

class AniDialogButtons : public AniDialogTest, public ::testing::WithParamInterface<ButtonsCase>
{
};

TEST_P(AniDialogButtons, KindDecidesButtonsAndCaption)
{
    const ButtonsCase& c = GetParam();
    EXPECT_TRUE(show(c.kind, u("Zpráva")));
    // An ASSERT, because seen[0] is read next.
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    EXPECT_EQ(s.title, u(c.caption));
    EXPECT_TRUE(s.okVisible);
    EXPECT_EQ(s.okText, u(c.ok));
    EXPECT_TRUE(s.okDefault);
    EXPECT_EQ(s.noVisible, c.no);
    EXPECT_EQ(s.cancelVisible, c.cancel != nullptr);
    if (c.cancel) {
        EXPECT_EQ(s.cancelText, u(c.cancel));
    }
    EXPECT_FALSE(s.checkVisible);
    // The visible buttons stand flush right under the text in the order OK, No, Cancel.
    const int right = s.paintBox.right() + 1;
    const QRect& last = c.cancel ? s.cancel : s.ok;
    // QRect::right() is the last pixel inside, left + width - 1. A button at 100 that is 65 wide
    // has right() 164 and its edge at 165.
    EXPECT_EQ(last.right() + 1, right);
    if (c.no) {
        // Leaves a gap of 2 pixels: right() 164 puts the next button at 167.
        EXPECT_EQ(s.no.right() + 2 + 1, s.cancel.left());
        EXPECT_EQ(s.ok.right() + 2 + 1, s.no.left());
    } else if (c.cancel) {
        EXPECT_EQ(s.ok.right() + 2 + 1, s.cancel.left());
    }
    // The buttons begin 5 pixels below the text: a paint box at top 10 and 30 high has bottom()
    // 39, so OK stands at 45.
    EXPECT_EQ(s.ok.top(), s.paintBox.bottom() + 1 + 5);
    EXPECT_GT(s.frames, 1);   // the kind's animation was found
}

// In dtQST the refusing "Ne" is the Cancel button; NoBtn appears only in dtTSQ. That is why the
// yes/no tests below click CancelBtn to refuse.
INSTANTIATE_TEST_SUITE_P(Kinds, AniDialogButtons,
                         ::testing::Values(ButtonsCase{dtERR, "Chyba", "Ok", false, nullptr},
                                           ButtonsCase{dtWRN, "Varování", "Ok", false, nullptr},
                                           ButtonsCase{dtINF, "Informace", "Ok", false, nullptr},
                                           ButtonsCase{dtATT, "Upozornění", "Ok", false, nullptr},
                                           ButtonsCase{dtQST, "Potvrzení", "Ano", false, "Ne"},
                                           ButtonsCase{dtTSQ, "Potvrzení", "Ano", true, "Zrušit"}));

TEST_F(AniDialogTest, RendersOffscreenAndGrowsWithTheText)
{
    // Set anew before each show, as the hook saves to whatever name is current.
    grabTo = dir.file(QStringLiteral("short.png"));
    show(dtINF, u("Hotovo."));
    QImage shortPng(grabTo);
    grabTo = dir.file(QStringLiteral("long.png"));
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += u("Nepodařilo se otevřít <B>soubor</B> číslo ") + QString::number(i) + u(", ");
    show(dtINF, longText);
    QImage longPng(grabTo);
    grabTo = dir.file(QStringLiteral("lines.png"));
    show(dtINF, u("první<BR>druhá<BR>třetí<BR>čtvrtá<BR>pátá"));
    QImage linesPng(grabTo);

    ASSERT_FALSE(shortPng.isNull());
    ASSERT_FALSE(longPng.isNull());
    ASSERT_EQ(seen.size(), 3u);
    // A one-word message has the least text area, centred vertically.
    EXPECT_EQ(seen[0].paintBox.size(), QSize(270, 30));
    EXPECT_GT(seen[0].textOffset, 0);
    EXPECT_EQ(shortPng.size(), seen[0].size * shortPng.devicePixelRatio());
    // A long message widens the dialog up to its limit and wraps below it.
    EXPECT_GT(longPng.width(), shortPng.width());
    EXPECT_GT(longPng.height(), shortPng.height());
    // The limit of 600 applies to the text area, not to the whole dialog.
    EXPECT_LE(seen[1].paintBox.width(), 600);
    // Five lines must take more than 44 pixels. That is above the least height of 30, so the
    // breaks must have counted.
    EXPECT_GT(seen[2].paintBox.height(), 4 * 11);
    EXPECT_GT(linesPng.height(), shortPng.height());
    // The text is drawn: the paint box holds ink.
    int ink = 0;
    const QRect pb = seen[0].paintBox;
    for (int y = pb.top(); y <= pb.bottom(); ++y)
        for (int x = pb.left(); x <= pb.right(); ++x)
            if (qGray(shortPng.pixel(x, y)) < 100)
                ++ink;
    // Counting dark pixels instead of comparing pictures keeps the check independent of the exact
    // letter shapes.
    EXPECT_GT(ink, 20);
}

TEST_F(AniDialogTest, CountDownClosesTheDialogByItself)
{
    action = [](TAniDialog& d) {
        // On the heap, because the action returns right after connecting while the ticks still add
        // to the list; the last tick deletes it.
        auto* texts = new QStringList{d.OKBtn->text()};
        // Qt calls slots in the order they were connected, so a slot the dialog connected earlier
        // has already changed the button's text.
        QObject::connect(&d.CountDownTimer, &QTimer::timeout, &d, [&d, texts] {
            texts->append(d.OKBtn->text());
            if (d.CountDownLeft() < 1) {
                // Seen from the moment the test could look; on a busy machine
                // the first tick may come before that.
                const QStringList all{u("Ok - 3 s"), u("Ok - 2 s"), u("Ok - 1 s"), u("Ok - 0 s")};
                EXPECT_GE(texts->size(), 3);
                // Compares with the tail of the full list: three noted texts are checked against
                // all.mid(1), from 2 s down to 0 s.
                EXPECT_EQ(*texts, all.mid(all.size() - texts->size()));
                delete texts;
            }
        });
    };
    QElapsedTimer clock;
    clock.start();
    // Running out of time counts as a refusal, although OK is the button that shows the count.
    EXPECT_FALSE(show(dtINF, u("Zavře se samo."), 3));
    // Slightly under the full 3000 ms, as a timer may fire a little early.
    EXPECT_GE(clock.elapsed(), 2900);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ok.width(), 85);   // 20 pixels wider for the count-down
    // The wider button must grow to the left and keep its right edge flush with the text.
    EXPECT_EQ(seen[0].ok.right() + 1, seen[0].paintBox.right() + 1);
}

// The letters A and N answer for Ano and Ne. Escape and closing the window count as No.
TEST_F(AniDialogTest, YesNoQuestion)
{
    struct Case
    {
        std::function<void(TAniDialog&)> act;
        bool result;
    } cases[] = {
        {[](TAniDialog& d) { d.OKBtn->click(); }, true},
        {[](TAniDialog& d) { d.CancelBtn->click(); }, false},
        {[](TAniDialog& d) { key(d, Qt::Key_Escape); }, false},
        {[](TAniDialog& d) { key(d, Qt::Key_A, u("a")); }, true},
        {[](TAniDialog& d) { key(d, Qt::Key_N, u("n")); }, false},
        {[](TAniDialog& d) { d.close(); }, false},
    };
    for (auto& c : cases) {
        action = c.act;
        EXPECT_EQ(show(dtQST, u("Smazat?")), c.result);
    }
}

// The return value tells answering from cancelling, and checked tells Yes from No. So No gives
// true with checked false, while Cancel gives false for both.
TEST_F(AniDialogTest, YesNoCancelQuestion)
{
    struct Case
    {
        std::function<void(TAniDialog&)> act;
        bool result;
        bool yes;
    } cases[] = {
        {[](TAniDialog& d) { d.OKBtn->click(); }, true, true},
        {[](TAniDialog& d) { d.NoBtn->click(); }, true, false},
        {[](TAniDialog& d) { d.CancelBtn->click(); }, false, false},
        {[](TAniDialog& d) { key(d, Qt::Key_Escape); }, false, false},
    };
    for (auto& c : cases) {
        action = c.act;
        EXPECT_EQ(show(dtTSQ, u("Uložit změny?")), c.result);
        EXPECT_EQ(checked, c.yes);
    }
}

TEST_F(AniDialogTest, CheckBoxDisablesNoAndIsReported)
{
    // Starts as true, so the false expected after the first dialog must come from the action.
    bool noEnabledAfterCheck = true;
    action = [&](TAniDialog& d) {
        EXPECT_TRUE(d.chbShowNext->isVisible());
        EXPECT_TRUE(d.CancelBtn->isEnabled());
        d.chbShowNext->setChecked(true);
        noEnabledAfterCheck = d.CancelBtn->isEnabled();
        d.OKBtn->click();
    };
    // The last argument ties the box to the refusing button: once it is checked, "Ne" is disabled
    // and Yes is the button left to click.
    EXPECT_TRUE(show(dtQST, u("Pokračovat?"), 0, true, true));
    EXPECT_FALSE(noEnabledAfterCheck);
    EXPECT_TRUE(checked);
    // Without the flag the box does not disable anything; cancelling clears Checked.
    action = [&](TAniDialog& d) {
        d.chbShowNext->setChecked(true);
        noEnabledAfterCheck = d.CancelBtn->isEnabled();
        d.CancelBtn->click();
    };
    EXPECT_FALSE(show(dtQST, u("Pokračovat?"), 0, true, false));
    EXPECT_TRUE(noEnabledAfterCheck);
    EXPECT_FALSE(checked);
}

TEST_F(AniDialogTest, EmptyMessageShowsNothing)
{
    EXPECT_FALSE(show(dtERR, QString()));
    // The hook never ran, so the false above came without any dialog being opened.
    EXPECT_TRUE(seen.empty());
}

// The same words split by one <br> are the measure; CR LF must give a taller text, so it counts
// for more than one break.
TEST_F(AniDialogTest, CrLfGivesAnEmptyLineBetween)
{
    show(dtINF, u("první\r\ndruhé"));
    show(dtINF, u("první<br>druhé"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[0].paintBox.height(), seen[1].paintBox.height());
}

TEST_F(AniDialogTest, MessageRoutinesShowThroughTheDialog)
{
    // From here the plain message routines open this dialog, so the same hook sees them.
    InstallAniMessageDlg();
    MessageError(u("Soubor <B>chybí</B>"));
    bool yes = true;
    action = [](TAniDialog& d) { d.NoBtn->click(); };
    EXPECT_TRUE(MessageQuestionCancel(u("Uložit?"), yes));
    EXPECT_FALSE(yes);
    // Takes the presenter away again, so later tests do not open dialogs through it.
    SetMessagePresenter(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    // Called this way the title starts with the application's name, unlike the direct calls above.
    EXPECT_EQ(seen[0].title, ApplicationTitle() + u(" - Chyba"));
    EXPECT_EQ(seen[1].title, ApplicationTitle() + u(" - Potvrzení"));
}

TEST_F(AniDialogTest, SoundOfTheDialog)
{
    std::vector<std::pair<TSndType, TAniDialogType>> played;
    auto previous = AniDialogSoundPlayer;
    AniDialogSoundPlayer = [&](TSndType t, TAniDialogType k) { played.emplace_back(t, k); };
    // No sound type is set yet, so this dialog must not reach the player; the single entry
    // expected below is the second one.
    show(dtERR, u("tiše"));
    SetAniDialogSoundType(stBeep);
    show(dtWRN, u("nahlas"));
    SetAniDialogSoundType(stNone);
    // The lambda refers to the local list, so it has to be replaced before the test returns.
    AniDialogSoundPlayer = previous;
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], std::make_pair(stBeep, dtWRN));
}

} // namespace

} // namespace animessagedlgtest
