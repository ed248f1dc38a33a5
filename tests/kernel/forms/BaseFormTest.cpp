/*
 * Tests the base classes for forms and frames mainly through small subclasses that answer, throw
 * or log by themselves, so no user is needed. A dialog test fills the global script, runs
 * TInputDialog through Execute or ExecuteWith, then checks the returned value, the counters and
 * the messages caught by the fixture. The frame tests use the globals events and frameScript in
 * the same way. These globals outlive a test, so a test that reads them resets them before it
 * creates its form or frame. Tests with real Qt windows call processEvents before they look at
 * states that arrive by event.
 */
#include "kernel/forms/BaseForm.h"

#include "kernel/base/IniFile.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace baseformtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Records the message routines' dialogs of one test.
class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // While the scope lives, messages end in the three lists instead of in a dialog, which
        // would block the run. The lists grow together, so index 0 of shown, kinds and countDowns
        // belongs to the same message.
        scope = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType k, TMsgAlign, const QString&, const QString& msg, int cd, bool, bool, bool&) {
                shown << msg;
                kinds << k;
                countDowns << cd;
                return true;
            });
    }
    std::unique_ptr<TMessagePresenterScope> scope;
    QStringList shown;
    QList<TAniDialogType> kinds;
    QList<int> countDowns;
};

// A dialog that answers itself once it is on screen.
struct Script
{
    // Passed to done as the modal result; 1 is the OK value, the one for which results are copied
    // back.
    int answer = 1;
    // Counted up in the constructor and down in the destructor, so 0 after a run means the dialog
    // was destroyed, also when an exception ended it. Replace the script only while no dialog
    // lives, otherwise the destructor takes the count to -1.
    int alive = 0;
    int shownCount = 0;
    bool throwInBefore = false;
    bool throwMsg = false;
    bool throwAbort = false;
    bool useRegistry = false;
};
// Global because Execute creates the dialog itself, which leaves the test no object to configure
// beforehand.
Script script;

class TInputDialog : public TxForm
{
public:
    TInputDialog()
    {
        ++script.alive;
        // The TxForm part is complete when this body runs, so the base constructor must have
        // chosen the store by then.
        script.useRegistry = FormStorage.UseRegistry;
    }
    ~TInputDialog() override { --script.alive; }
    QString Value;

    // Runs before the dialog is shown, which is why shownCount stays 0 after a throw. Without a
    // throw it adds a suffix to the dialog's own copy of the text.
    void BeforeExecute() override
    {
        if (script.throwInBefore)
            throw EConvertError(u("'x' není číslo"));
        if (script.throwMsg)
            RaiseMsgFmt(u("Chybí %s"), {u("jméno")});
        if (script.throwAbort)
            Abort();
        Value = Value + u(" upraveno");
    }
    void FormShown() override
    {
        ++script.shownCount;
        done(script.answer);
    }
};

// The convention of a dialog's own Execute: results are copied back on OK only.
bool InputExecute(QString& Value)
{
    // The first function fills the dialog ahead of BeforeExecute, the second runs for result 1
    // only. Value is captured by reference, so after another result or an exception the caller
    // still holds the old text.
    return TxForm::ExecuteWith<TInputDialog>([&](TInputDialog& d) { d.Value = Value; },
                                             [&](TInputDialog& d) { Value = d.Value; });
}

TEST_F(FormTest, OkCopiesResultsAndOtherResultsDoNot)
{
    // With answer 1, "text" goes in, gains its suffix in BeforeExecute and comes back as "text
    // upraveno". Answers 2 and 7 show that success needs exactly 1 and not just a value other than
    // 0.
    struct Case
    {
        int answer;
        bool result;
        const char* value;
    } cases[] = {{1, true, "text upraveno"}, {0, false, "text"}, {2, false, "text"}, {7, false, "text"}};
    for (const Case& c : cases) {
        script = Script{};
        script.answer = c.answer;
        QString value = u("text");
        EXPECT_EQ(InputExecute(value), c.result) << c.answer;
        EXPECT_EQ(value, u(c.value));
        EXPECT_EQ(script.alive, 0);
        EXPECT_EQ(script.shownCount, 1);
    }
    script = Script{};
    EXPECT_TRUE(TxForm::Execute<TInputDialog>());
    EXPECT_TRUE(shown.isEmpty());
}

// EConvertError is neither a message exception nor an abort, so Execute turns it into one error
// message that names the dialog class and quotes the exception's text. The call returns false and
// the copy back is skipped.
TEST_F(FormTest, UnexpectedExceptionBecomesTheStandardMessage)
{
    script = Script{};
    script.throwInBefore = true;
    QString value = u("text");
    EXPECT_FALSE(InputExecute(value));
    EXPECT_EQ(value, u("text"));
    EXPECT_EQ(script.alive, 0);
    EXPECT_EQ(script.shownCount, 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], u("<B>Neočekávaná chyba v modulu TInputDialog!</B><BR>Zpráva : 'x' není číslo"));
    EXPECT_EQ(kinds[0], dtERR);
    EXPECT_EQ(countDowns[0], 0);
}

// Both runs write to the same list: the first adds its formatted text, the abort adds nothing, so
// exactly one entry remains.
TEST_F(FormTest, EMsgShowsItselfAndAbortIsSilent)
{
    script = Script{};
    script.throwMsg = true;
    EXPECT_FALSE(TxForm::Execute<TInputDialog>());
    script = Script{};
    script.throwAbort = true;
    EXPECT_FALSE(TxForm::Execute<TInputDialog>());
    EXPECT_EQ(shown, QStringList{u("Chybí jméno")});
    EXPECT_EQ(script.alive, 0);
}

TEST_F(FormTest, PlacementStoreFollowsMapGuiAvailable)
{
    script = Script{};
    TxForm::Execute<TInputDialog>();
    EXPECT_FALSE(script.useRegistry);
    // A global switch, so it is set back before the expectations. The script needs no reset for
    // the second run, because the dialog's constructor overwrites useRegistry.
    MapGuiAvailable = false;
    TxForm::Execute<TInputDialog>();
    MapGuiAvailable = true;
    EXPECT_TRUE(script.useRegistry);
    TFormStorage a, b;
    b.UseRegistry = true;
    EXPECT_NE(a.FileName(), b.FileName());
}

class TCountingForm : public TxForm
{
public:
    explicit TCountingForm(QWidget* Owner = nullptr) : TxForm(Owner) {}
    int Shown = 0;
    void FormShown() override { ++Shown; }
};

// The count goes 1, 1, 2: hiding adds nothing and a second show counts again. Events are processed
// after each step so that a delayed notification is included.
TEST_F(FormTest, FormShownRunsEachTimeTheFormBecomesVisible)
{
    TCountingForm form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Shown, 1);
    form.hide();
    QApplication::processEvents();
    EXPECT_EQ(form.Shown, 1);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Shown, 2);
}

// A form that lets events through while it shows itself, as forms do that
// paint themselves before a long fill.
class TBusyShowForm : public TxForm
{
protected:
    void showEvent(QShowEvent* e) override
    {
        TxForm::showEvent(e);
        QApplication::processEvents();
    }
};

// Escape pressed, or the window closed, before the form was on screen: the
// modal run ends with the dialog's answer instead of running on with the
// dialog hidden and the program blocked.
TEST_F(FormTest, ClosedWhileItShowsItsModalRunStillEnds)
{
    for (const bool byClose : {false, true}) {
        TBusyShowForm form;
        // Queued before exec, so the processEvents call in showEvent delivers it while exec is
        // still showing the form and has not yet begun to wait.
        QTimer::singleShot(0, &form, [&form, byClose] {
            if (byClose)
                form.close();
            else
                form.reject();
        });
        // Only for the fault: a run that missed the close would otherwise
        // never end.
        bool rescued = false;
        // The form is the timer's context object, so the timer ends with the form and cannot write
        // to rescued after this pass of the loop.
        QTimer::singleShot(10000, &form, [&form, &rescued] {
            rescued = true;
            // A hidden dialog's close does not reach the loop; shown again it does.
            form.show();
            // 77 cannot be mistaken for Rejected, which is 0, so a rescued run fails both
            // expectations below.
            QTimer::singleShot(0, &form, [&form] { static_cast<QDialog&>(form).done(77); });
        });
        const int result = form.exec();
        EXPECT_FALSE(rescued) << (byClose ? "close" : "reject");
        EXPECT_EQ(result, QDialog::Rejected) << (byClose ? "close" : "reject");
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(FormTest, MinimisingADialogMinimisesTheApplication)
{
    QMainWindow main;
    main.show();
    TCountingForm form;
    form.show();
    QApplication::processEvents();
    // The form has no owner, yet the main window takes over the minimised state and the form gives
    // it up.
    form.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(main.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);
}

// The program disables its tool windows, toolbars and menus while it works
// and rebuilds its menus: a dialog opened while one of them is the active
// window stays usable and lives on.
TEST_F(FormTest, ADialogOpenedFromAMenuOrAFloatingToolWindowIsNotDisabledNorDestroyedWithIt)
{
    QMainWindow main;
    auto* dock = new QDockWidget(QStringLiteral("Nástroj"), &main);
    main.addDockWidget(Qt::LeftDockWidgetArea, dock);
    auto* bar = new QToolBar(&main);
    main.addToolBar(bar);
    auto* menu = main.menuBar()->addMenu(QStringLiteral("Nástroje"));
    auto* submenu = menu->addMenu(QStringLiteral("Aktivní soubor"));
    QMenu loose;
    main.show();
    // Once floating, the dock is a window itself, so a search for the nearest window would stop at
    // it. DialogOwner has to go on to the main window, and likewise from the submenu through its
    // menu.
    dock->setFloating(true);
    QApplication::processEvents();
    ASSERT_TRUE(dock->isWindow());
    EXPECT_EQ(DialogOwner(dock), &main);
    EXPECT_EQ(DialogOwner(bar), &main);
    EXPECT_EQ(DialogOwner(menu), &main);
    EXPECT_EQ(DialogOwner(submenu), &main);
    EXPECT_EQ(DialogOwner(&loose), nullptr);
    EXPECT_EQ(DialogOwner(&main), &main);
    EXPECT_EQ(DialogOwner(nullptr), nullptr);

    QPointer<TCountingForm> fromDock = new TCountingForm(DialogOwner(dock));
    QPointer<TCountingForm> fromMenu = new TCountingForm(DialogOwner(submenu));
    auto* inner = new TCountingForm(fromDock);
    // A dialog is a proper owner, so the search stops at inner and does not climb on to fromDock
    // or the main window.
    EXPECT_EQ(DialogOwner(inner), inner);
    dock->setEnabled(false);
    bar->setEnabled(false);
    menu->setEnabled(false);
    EXPECT_TRUE(fromDock->isEnabled());
    EXPECT_TRUE(fromMenu->isEnabled());
    // This also deletes the submenu, a child of the menu. fromMenu would turn null if the form
    // hung below either of them.
    delete menu;
    EXPECT_TRUE(fromMenu) << "the menu's rebuild took the dialog with it";
}

// --- frames -------------------------------------------------------------------

QStringList events;

// Logs each hook as it runs. "destroy" can be logged only while the TProbeFrame part still exists,
// since a virtual call made in a base destructor reaches the base version.
class TProbeFrame : public TxFrame
{
public:
    using TxFrame::TxFrame;
    void DoOnCreate() override { events << u("create"); }
    void DoOnDestroy() override { events << u("destroy"); }
    void DoOnShow() override { events << u("show"); }
    void DoOnHide() override { events << u("hide"); }
};

TEST(Frame, HooksRunInOrderOverTheFrameLife)
{
    events.clear();
    QWidget parent;
    // The parent is visible first, so embedding alone brings the first "show"; a child of a hidden
    // parent is not shown until the parent is.
    parent.show();
    TProbeFrame* frame = TxFrame::Embed<TProbeFrame>(&parent, 10, 20);
    EXPECT_EQ(frame->parentWidget(), &parent);
    EXPECT_EQ(frame->pos(), QPoint(10, 20));
    frame->hide();
    frame->show();
    delete frame;
    EXPECT_EQ(events, (QStringList{u("create"), u("show"), u("hide"), u("show"), u("destroy")}));
}

TEST(Frame, EmbeddedFramesGetUniqueNames)
{
    QWidget parent;
    TProbeFrame* a = TxFrame::Embed<TProbeFrame>(&parent, 0, 0);
    TProbeFrame* b = TxFrame::Embed<TProbeFrame>(&parent, 0, 0);
    EXPECT_TRUE(a->objectName().startsWith(u("TProbeFrame")));
    EXPECT_TRUE(b->objectName().startsWith(u("TProbeFrame")));
    EXPECT_NE(a->objectName(), b->objectName());
    bool ok = false;
    // "TProbeFrame" has 11 characters, so mid(11) is the rest of the name, which must be a plain
    // number.
    const qlonglong n = a->objectName().mid(11).toLongLong(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 2147483646);
}

TEST(Frame, OwnerFreesTheFrame)
{
    events.clear();
    QWidget parent;
    {
        // Owner and parent are different objects. The parent outlives the block, so only the end
        // of the owner can take the frame away from it.
        auto owner = std::make_unique<QObject>();
        TxFrame::Embed<TProbeFrame>(owner.get(), &parent, 0, 0);
    }
    EXPECT_TRUE(events.contains(u("destroy")));
    EXPECT_TRUE(parent.findChildren<TProbeFrame*>().isEmpty());
}

struct FrameScript
{
    int result = 1;
    bool refuseFirstClose = false;
    int closeQueries = 0;
    QPoint windowPos;
    QSize clientSize;
    QString caption;
    bool sizeable = false;
};
// Fill clientSize before Execute, because the constructor of the frame reads it.
FrameScript frameScript;

class TAloneFrame : public TxFrame
{
public:
    explicit TAloneFrame(QWidget* owner) : TxFrame(owner) { resize(frameScript.clientSize); }
    void DoOnShow() override
    {
        // The zero timer delays the reading until control is back in the event loop after the
        // show. The cast relies on Execute placing the frame in a QDialog.
        QTimer::singleShot(0, this, [this] {
            frameScript.windowPos = window()->pos();
            frameScript.caption = window()->windowTitle();
            frameScript.sizeable = static_cast<QDialog*>(window())->isSizeGripEnabled();
            if (frameScript.refuseFirstClose)
                SetModalResult(frameScript.result);   // refused once, then accepted
            SetModalResult(frameScript.result);
        });
    }
    void CloseQuery(QObject*, bool& CanClose) override
    {
        // Counted before the test, so the first query sees 1. With refuseFirstClose set, query 1
        // is refused and query 2 accepted.
        ++frameScript.closeQueries;
        CanClose = !(frameScript.refuseFirstClose && frameScript.closeQueries == 1);
    }
};

TEST(Frame, ExecuteShowsTheFrameAloneInACentredWindow)
{
    frameScript = FrameScript{};
    frameScript.clientSize = QSize(200, 100);
    EXPECT_TRUE(TxFrame::Execute<TAloneFrame>(u("Nastavení")));
    EXPECT_EQ(frameScript.caption, u("Nastavení"));
    EXPECT_TRUE(frameScript.sizeable);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // On a screen of 1920 by 1080 this would be (860, 490). The full screen size counts, not the
    // part left free by task bars.
    EXPECT_EQ(frameScript.windowPos, QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2));

    frameScript = FrameScript{};
    frameScript.clientSize = QSize(200, 100);
    frameScript.result = 2;
    EXPECT_FALSE(TxFrame::Execute<TAloneFrame>(u("x")));

    frameScript = FrameScript{};
    frameScript.clientSize = QSize(200, 100);
    frameScript.refuseFirstClose = true;
    EXPECT_TRUE(TxFrame::Execute<TAloneFrame>(u("x")));
    EXPECT_EQ(frameScript.closeQueries, 2);
}

TEST(Frame, LargerThanTheScreenGivesNegativePosition)
{
    frameScript = FrameScript{};
    const QSize screen = QGuiApplication::primaryScreen()->size();
    frameScript.clientSize = QSize(screen.width() + 101, screen.height() + 51);
    EXPECT_TRUE(TxFrame::Execute<TAloneFrame>(u("velký")));
    // The screen minus the window is -101 and -51. Integer division cuts toward zero, which gives
    // (-50, -25), and the position is not raised to 0.
    EXPECT_EQ(frameScript.windowPos, QPoint(-101 / 2, -51 / 2));
}

class TBrokenFrame : public TxFrame
{
public:
    using TxFrame::TxFrame;
    void DoOnCreate() override { throw EConvertError(u("rozbito")); }
};

// A dialog's Execute turns such an exception into a message; with frames it reaches the caller
// unchanged, both from the modal run and from embedding.
TEST(Frame, ExceptionsPassToTheCaller)
{
    EXPECT_THROW(TxFrame::Execute<TBrokenFrame>(u("x")), EConvertError);
    QWidget parent;
    EXPECT_THROW(TxFrame::Embed<TBrokenFrame>(&parent, 0, 0), EConvertError);
}

} // namespace

namespace {

// Forms and frames are found by their own class, as the run time's "is" and
// "as" find them, and name their class to the meta-object system.
TEST(FormClasses, CastAndNameByTheirOwnClass)
{
    TxForm form;
    TxFrame frame;
    QWidget* a = &form;
    QWidget* b = &frame;
    EXPECT_EQ(qobject_cast<TxForm*>(a), &form);
    EXPECT_EQ(qobject_cast<TxFrame*>(b), &frame);
    // A form and a frame are siblings, so the cast between them must give null although both are
    // widgets.
    EXPECT_EQ(qobject_cast<TxForm*>(b), nullptr);
    EXPECT_STREQ(form.metaObject()->className(), "TxForm");
    EXPECT_STREQ(frame.metaObject()->className(), "TxFrame");
}

TEST(FormStoragePlacement, KeepsWhatTheHookWritesBesideTheGeometry)
{
    TFormStorage storage;
    storage.Section = QStringLiteral("PlacementHooks\\Dialog");
    QWidget window;
    window.resize(320, 240);
    storage.OnSavePlacement = [](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteString(Section, QStringLiteral("Tree\\Columns\\Col1\\Width"), QStringLiteral("120"));
        Ini.WriteString(Section, QStringLiteral("Tree\\SortColumn"), QStringLiteral("1"));
    };
    storage.Save(window);
    // What a later save leaves out is gone: the section is the hook's.
    storage.OnSavePlacement = [](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteString(Section, QStringLiteral("Tree\\Columns\\Col1\\Width"), QStringLiteral("90"));
    };
    storage.Save(window);
    QStringList restored;
    storage.OnRestorePlacement = [&restored](TCustomIniFile& Ini, const QString& Section) {
        Ini.ReadSectionValues(Section, restored);
    };
    storage.Restore(window);
    // Only the line from the second save comes back: the sort column of the first save is gone,
    // and the geometry is not among the lines that the hook reads.
    EXPECT_EQ(restored, QStringList{QStringLiteral("Tree\\Columns\\Col1\\Width=90")});
    QSettings settings(storage.FileName(), QSettings::IniFormat);
    EXPECT_TRUE(settings.contains(storage.Section + QStringLiteral("/Geometry")));
    // The settings file outlasts the test. Without the removal a leftover Geometry key could
    // satisfy the check above in a later run.
    settings.remove(storage.Section);
}

} // namespace

} // namespace baseformtest
