/*
 * Drives a TcrPageControl through its public methods and through sent mouse, drag and drop events,
 * and checks that pages, tab strip, active page and focus still agree after each step. A fresh
 * control sits in a host window for each test, with handlers that count the selection events.
 * Tests that depend on visibility, focus or the mouse call host.ShowActive first. The docking
 * tests take a plain top-level window into a page and out again: by a double click, by dragging
 * its tab and by its dock handle. The frame test reads single pixels from grabbed pictures.
 */
#include "kernel/controls/PageControl.h"

#include "CrTestSupport.h"

#include <QLineEdit>
#include <QMimeData>

namespace pagecontroltest {

using namespace crtest;

namespace {

// GoogleTest makes a new object for each test, so the counters start at zero and no page is
// carried from one test to the next.
class PageControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pages = host.Add(new TcrPageControl);
        pages->resize(300, 150);
        // The bool is left as it arrives: this handler counts the event and takes no part in
        // deciding whether the change goes ahead.
        pages->OnChanging = [this](QObject*, int, bool&) { ++changings; };
        pages->OnChange = [this](QObject*) { ++changes; };
        pages->OnClick = [this](QObject*) { ++clicks; };
    }
    // The caption doubles as the object name of the edit inside. The edit gives the page a content
    // widget that can take the keyboard focus, which the focus test relies on.
    TcrPage* AddPage(const QString& Caption)
    {
        auto* page = new TcrPage(pages);
        page->SetCaption(Caption);
        auto* edit = new QLineEdit;
        edit->setObjectName(Caption);
        page->setWidget(edit);
        return page;
    }
    // Reads the tab strip and not the pages, so a page whose tab is hidden is missing here.
    QStringList Captions() const { return pages->Tabs().Strings(); }
    THost host;
    TcrPageControl* pages = nullptr;
    int changings = 0, changes = 0, clicks = 0;
};

TEST_F(PageControlTest, ScrollingPageJoinsWithItsCaptionAndAnEmptyContent)
{
    AddPage(QStringLiteral("First"));
    TcrPage* page = AddScrollingPage(pages, "MainSht", QStringLiteral("Obecné"));
    EXPECT_EQ(page->objectName(), QStringLiteral("MainSht"));
    EXPECT_EQ(page->Pages(), pages);
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("First"), QStringLiteral("Obecné")}));
    // Fatal on failure, because the next line dereferences the content widget.
    ASSERT_NE(page->widget(), nullptr);
    EXPECT_TRUE(page->widget()->children().isEmpty());
    EXPECT_TRUE(page->widgetResizable());
    // Without a caption the page keeps the empty one it was made with.
    TcrPage* plain = AddScrollingPage(pages, "PlainSht");
    EXPECT_TRUE(plain->Caption().isEmpty());
    EXPECT_EQ(pages->Tabs().Strings().size(), 3);
}

TEST_F(PageControlTest, PagesAndTabsStayInStep)
{
    TcrPage* a = AddPage(QStringLiteral("A"));
    TcrPage* b = AddPage(QStringLiteral("B"));
    TcrPage* c = AddPage(QStringLiteral("C"));
    EXPECT_EQ(3, pages->PageCount());
    EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}), Captions());
    pages->SetActivePage(c);
    EXPECT_EQ(2, pages->TabIndex());

    // Hiding B's tab moves C from tab 2 to tab 1 while C stays the active page: the tab index
    // counts only the tabs shown. B keeps its place among the pages, so showing it again puts it
    // back between A and C and C's index returns to 2.
    b->SetTabVisible(false);
    EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("C")}), Captions());
    EXPECT_EQ(c, pages->ActivePage());
    EXPECT_EQ(1, pages->TabIndex());
    EXPECT_EQ(c, pages->PageOfTab(1));
    b->SetTabVisible(true);
    EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}), Captions());
    EXPECT_EQ(2, pages->TabIndex());

    a->SetCaption(QStringLiteral("Á"));
    EXPECT_EQ(QStringLiteral("Á"), pages->Tabs()[0]);

    // The active page is kept by identity, not by position: C moves from 2 to 0 and the tab index
    // follows it.
    c->SetPageIndex(0);
    EXPECT_EQ(0, c->PageIndex());
    EXPECT_EQ((QStringList{QStringLiteral("C"), QStringLiteral("Á"), QStringLiteral("B")}), Captions());
    EXPECT_EQ(0, pages->TabIndex());
    EXPECT_EQ(c, pages->ActivePage());

    // Deleting the page object is enough to take both the page and its tab out of the control; no
    // removal call comes first.
    delete a;
    EXPECT_EQ(2, pages->PageCount());
    EXPECT_EQ((QStringList{QStringLiteral("C"), QStringLiteral("B")}), Captions());
    EXPECT_EQ(c, pages->ActivePage());
}

TEST_F(PageControlTest, OneUserSelectionRaisesEachEventOnce)
{
    AddPage(QStringLiteral("A"));
    TcrPage* b = AddPage(QStringLiteral("B"));
    pages->SetActivePageIndex(0);
    host.ShowActive();
    // Drops whatever the setup raised, so the numbers below belong to the one click alone. Page A
    // was made active before it, so clicking tab 1 is a real change.
    changings = changes = clicks = 0;
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->TabRect(1).center());
    EXPECT_EQ(1, changings);
    EXPECT_EQ(1, changes);
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(b, pages->ActivePage());
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(pages->Pages(0)->isVisible());

    // A selection made by code raises the changing and change events just as a click does.
    changings = changes = clicks = 0;
    pages->SetActivePageIndex(0);
    EXPECT_EQ(1, changings);
    EXPECT_EQ(1, changes);
    EXPECT_EQ(0, pages->TabIndex());
}

TEST_F(PageControlTest, ActivatingMovesTheFocusIntoTheNewPage)
{
    TcrPage* a = AddPage(QStringLiteral("A"));
    TcrPage* b = AddPage(QStringLiteral("B"));
    pages->SetActivePage(a);
    host.ShowActive();
    host.Focus(a->widget());
    // Asserted before the switch: if the focus had not reached page A, the check after it would
    // say nothing about the focus moving along.
    ASSERT_EQ(a->widget(), QApplication::focusWidget());
    pages->SetActivePage(b);
    EXPECT_EQ(b->widget(), QApplication::focusWidget());

    // Without the focus in the page, the focus stays where it is.
    host.Leave();
    pages->SetActivePage(a);
    EXPECT_EQ(host.Other, QApplication::focusWidget());
}

TEST_F(PageControlTest, DockedWindowBecomesAPageAndFloatsAgain)
{
    AddPage(QStringLiteral("A"));
    host.ShowActive();
    auto* window = new QWidget;
    // The title has two lines, and only the first, "Nehody", becomes the caption of the page and
    // its tab.
    window->setWindowTitle(QStringLiteral("Nehody\ndruhý řádek"));
    // Set to automatic so that both halves can be seen: docking turns the property to manual, and
    // floating the window again restores the earlier value.
    window->setProperty(TcrCustomPageControl::DragModeProperty, int(TcrCustomPageControl::dmAutomatic));
    window->show();
    TcrPage* page = pages->DockWindow(window);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QStringLiteral("Nehody"), page->Caption());
    EXPECT_EQ(QStringLiteral("Nehody"), pages->Tabs()[1]);
    EXPECT_EQ(page, pages->ActivePage());
    EXPECT_FALSE(window->isWindow());
    EXPECT_EQ(int(TcrCustomPageControl::dmManual), window->property(TcrCustomPageControl::DragModeProperty).toInt());

    // The page follows its window while docked: a new title renames the tab, hiding the window
    // takes the tab away, and showing it brings the tab back with its page active.
    window->setWindowTitle(QStringLiteral("Křižovatky"));
    EXPECT_EQ(QStringLiteral("Křižovatky"), pages->Tabs()[1]);
    window->hide();
    EXPECT_EQ(QStringList{QStringLiteral("A")}, Captions());
    window->show();
    EXPECT_EQ(2, pages->Tabs().Count());
    EXPECT_EQ(page, pages->ActivePage());

    // The point lies outside the tab area, so this is a double click on the control away from its
    // tabs, and it floats the active page's window.
    QTest::mouseDClick(pages, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(int(TcrCustomPageControl::dmAutomatic), window->property(TcrCustomPageControl::DragModeProperty).toInt());
    EXPECT_EQ(1, pages->PageCount());
    EXPECT_EQ(QStringList{QStringLiteral("A")}, Captions());
    // The floated window is top-level again, so the test deletes it itself.
    delete window;
}

TEST_F(PageControlTest, TabDraggedOutFloatsItsWindow)
{
    AddPage(QStringLiteral("A"));
    host.ShowActive();
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Okno"));
    window->show();
    pages->DockWindow(window);
    const QPoint from = pages->TabRect(1).center();
    QTest::mousePress(pages, Qt::LeftButton, {}, from);
    const QPoint out(150, 120);
    // Built by hand so that the left button is reported as held, which makes the move a drag. The
    // button that caused the event is NoButton, as for any mouse move.
    QMouseEvent move(QEvent::MouseMove, QPointF(out), pages->mapToGlobal(QPointF(out)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pages, &move);
    QTest::mouseRelease(pages, Qt::LeftButton, {}, out);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(1, pages->PageCount());
    delete window;
}

// Sends a drag of Data to the control at Pos; true when the drop was taken.
bool DropAt(QWidget* Target, const QMimeData* Data, const QPoint& Pos)
{
    // Enter, move and drop are sent in the order Qt delivers them, and a refusal at either of the
    // first two ends the drag. Qt's drop events start out ignored, so an accepted one was accepted
    // by its receiver.
    QDragEnterEvent enter(Pos, Qt::MoveAction, Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(Pos, Qt::MoveAction, Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(Pos), Qt::MoveAction, Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &drop);
    return drop.isAccepted();
}

TEST_F(PageControlTest, FloatingWindowsHandleDocksItOverTheTabArea)
{
    AddPage(QStringLiteral("A"));
    host.ShowActive();
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Okno"));
    window->show();
    // Docked and floated once first: the handle looked for below belongs to a window that was
    // undocked from a page.
    pages->UndockPage(pages->DockWindow(window), QPoint(20, 20));
    ASSERT_TRUE(window->isWindow());
    auto* handle = window->findChild<TcrDockHandle*>();
    ASSERT_NE(nullptr, handle);
    std::unique_ptr<QMimeData> data(handle->CreateMimeData());
    const QPoint overTabs = QPoint(pages->width() - 20, pages->TabRow().center().y());

    EXPECT_FALSE(DropAt(pages, data.get(), overTabs)) << "not a dock site";
    pages->SetDockSite(true);
    EXPECT_FALSE(DropAt(pages, data.get(), QPoint(150, 100))) << "only over the tab area";
    EXPECT_TRUE(window->isWindow());

    // Right MIME type, but the number in it is the window's address and not that of a handle, so
    // the drop must be refused.
    QMimeData forged;
    forged.setData(QString::fromLatin1(TcrDockHandle::MimeType), QByteArray::number(quintptr(window)));
    EXPECT_FALSE(DropAt(pages, &forged, overTabs)) << "names no live handle";

    EXPECT_TRUE(DropAt(pages, data.get(), overTabs));
    EXPECT_FALSE(window->isWindow());
    EXPECT_EQ(2, pages->PageCount());
    EXPECT_EQ(QStringLiteral("Okno"), pages->ActivePage()->Caption());
    EXPECT_EQ(nullptr, window->findChild<TcrDockHandle*>()) << "a docked window carries no handle";
    // Docking removed the handle, so the same data that was accepted a moment ago now leads to no
    // window.
    EXPECT_EQ(nullptr, TcrDockHandle::WindowOf(data.get()));
}

TEST_F(PageControlTest, PageWithShowFrameIsFramed)
{
    // Made without an edit inside, so the grabbed pixels show the page's own colour and frame.
    TcrPage* a = new TcrPage(pages);
    a->SetCaption(QStringLiteral("A"));
    a->SetColor(RGB(240, 240, 250));
    pages->SetActivePage(a);
    pages->SetShowFrame(true);
    QImage img = a->grab().toImage();
    SaveArtifact(pages->grab().toImage(), QStringLiteral("pages_frame"));
    // Opposite corners show that the frame runs along the outermost pixels; (5, 5) lies inside it
    // and keeps the page's colour.
    EXPECT_EQ(Rgb(ColorProfile.FrameColor), img.pixelColor(0, 0));
    EXPECT_EQ(Rgb(ColorProfile.FrameColor), img.pixelColor(img.width() - 1, img.height() - 1));
    EXPECT_EQ(QColor(240, 240, 250), img.pixelColor(5, 5));
    pages->SetShowFrame(false);
    img = a->grab().toImage();
    EXPECT_EQ(QColor(240, 240, 250), img.pixelColor(0, 0));
    // The selected tab takes the page's colour and joins it.
    const QImage all = pages->grab().toImage();
    EXPECT_EQ(QColor(240, 240, 250), all.pixelColor(pages->TabRect(0).center().x(), pages->TabArea().bottom()));
}

} // namespace

} // namespace pagecontroltest
