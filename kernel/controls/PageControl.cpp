/*
 * Keeps a list of pages in step with a strip of tabs, and lets a page carry a window that can
 * float again. Tab numbers are counted from the page list over the pages whose tab is visible, so
 * list, flag and strip must change in a fixed order. CanChange turns a new tab into a new page,
 * ActivatePage turns a new page into a new tab, and FInCanChange keeps the first from selecting
 * the tab again. DockWindow wraps a window in a new page; UndockPage frees that page and gives the
 * window a handle, whose drag data leads back to DockWindow.
 */
#include "kernel/controls/PageControl.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString FirstLine(const QString& Text)
{
    // "Report\r\nDetails" gives "Report"; a text that starts with a line break gives an empty
    // caption.
    const qsizetype end = Text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? Text : Text.left(end);
}

} // namespace

// ---- TcrDockHandle ----

namespace {
// The live handles: a drag names one by its address, which counts only
// while the handle is in this list.
std::vector<TcrDockHandle*>& LiveHandles()
{
    static std::vector<TcrDockHandle*> handles;
    return handles;
}
} // namespace

// Window must not be null: it becomes the parent, which owns the handle, and its resize events are
// watched to keep the handle in its corner.
TcrDockHandle::TcrDockHandle(QWidget* Window) : QWidget(Window)
{
    LiveHandles().push_back(this);
    setCursor(Qt::SizeAllCursor);
    setToolTip(QString::fromUtf8("Přetažením na záložky okno opět ukotvíte"));
    Window->installEventFilter(this);
    Place();
    // The handle has to lie above the window's other children, and a child added to a window
    // already on screen stays hidden until it is shown.
    raise();
    show();
}

TcrDockHandle::~TcrDockHandle()
{
    auto& handles = LiveHandles();
    handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
}

void TcrDockHandle::Place()
{
    // Top right corner: in a window 300 wide the handle starts at x = 288.
    if (parentWidget())
        setGeometry(parentWidget()->width() - Size, 0, Size, Size);
}

bool TcrDockHandle::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == parentWidget() && Event->type() == QEvent::Resize)
        Place();
    return QWidget::eventFilter(Watched, Event);
}

QMimeData* TcrDockHandle::CreateMimeData() const
{
    auto* data = new QMimeData;
    // The address travels as decimal text and means something only in this process; WindowOf turns
    // it back.
    data->setData(QString::fromLatin1(MimeType), QByteArray::number(quintptr(this)));
    return data;
}

QWidget* TcrDockHandle::WindowOf(const QMimeData* Data)
{
    if (!Data || !Data->hasFormat(QString::fromLatin1(MimeType)))
        return nullptr;
    bool ok = false;
    const quintptr id = Data->data(QString::fromLatin1(MimeType)).toULongLong(&ok);
    if (!ok)
        return nullptr;
    // The number from the drag is only compared with the live handles and never used as a pointer,
    // so data from a handle already gone finds nothing.
    for (TcrDockHandle* h : LiveHandles())
        if (quintptr(h) == id)
            return h->parentWidget();
    return nullptr;
}

void TcrDockHandle::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    canvas.fillRect(rect(), TColorToQColor(clBtnFace));
    canvas.setPen(TColorToQColor(ColorProfile.FrameColor));
    canvas.drawRect(rect().adjusted(0, 0, -1, -1));
    // With Size 12 this draws three grip lines, at y = 3, 6 and 9, each from x = 3 to 8.
    for (int y = 3; y < Size - 2; y += 3)
        canvas.drawLine(3, y, Size - 4, y);
}

void TcrDockHandle::mousePressEvent(QMouseEvent* Event)
{
    FPressed = Event->button() == Qt::LeftButton;
    FPressPos = Event->position().toPoint();
}

void TcrDockHandle::mouseMoveEvent(QMouseEvent* Event)
{
    // The distance is the sum of both axes: a press at (4, 4) moved to (10, 9) counts 11, enough
    // where the start distance is 10.
    if (!FPressed || (Event->position().toPoint() - FPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag runs, so that later moves cannot start a second drag from the same
    // press.
    FPressed = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(CreateMimeData());
    drag->exec(Qt::MoveAction);
}

// ---- TcrPage ----

TcrPage::TcrPage(QWidget* Parent) : QScrollArea(nullptr)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // An explicit hide keeps the page hidden when its parent is shown; from then on ActivatePage
    // decides which page is seen.
    setVisible(false);
    // A page given as parent stands for its control: the new page becomes its sibling there, not
    // its child. Any other widget is a plain parent, and the page then has no tab.
    if (auto* control = qobject_cast<TcrCustomPageControl*>(Parent))
        SetPageControl(control);
    else if (auto* page = qobject_cast<TcrPage*>(Parent))
        SetPageControl(page->Pages());
    else if (Parent)
        setParent(Parent);
}

// Leaves the control so that its list keeps no dead pointer. When the control itself is being
// destroyed it has already cleared FPages, and this does nothing.
TcrPage::~TcrPage() { SetPageControl(nullptr); }

void TcrPage::SetPageControl(TcrCustomPageControl* Value)
{
    if (FPages == Value)
        return;
    // FPages must still name the old control here, because RemovePage asks the page for its tab
    // number.
    if (FPages)
        FPages->RemovePage(this);
    // Set before InsertPage, which finds the place of the new tab through the page's own TabIndex.
    FPages = Value;
    if (Value) {
        setParent(Value);
        setVisible(false);
        Value->InsertPage(this);
    }
}

int TcrPage::PageIndex() const { return FPages ? FPages->IndexOfPage(this) : -1; }

int TcrPage::TabIndex() const
{
    // Counts the visible tabs before this page. With pages A, B and C, where B has no tab, A is
    // tab 0, B is -1 and C is tab 1.
    if (!FPages || !FTabVisible)
        return -1;
    int tab = 0;
    for (TcrPage* p : FPages->FPages) {
        if (p == this)
            return tab;
        if (p->FTabVisible)
            ++tab;
    }
    return -1;
}

void TcrPage::SetCaption(const QString& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    // A page without a tab only keeps the caption; InsertTab hands it to the strip when the tab
    // appears.
    const int tab = TabIndex();
    if (tab >= 0)
        FPages->Tabs().Put(tab, Value);
}

void TcrPage::SetImageIndex(int Value)
{
    FImageIndex = Value;
    if (FPages)
        FPages->update();
}

void TcrPage::SetColor(TColor Value)
{
    FColor = Value;
    viewport()->update();
    // The control is repainted too, since GetTabBrush takes its colour from the active page.
    if (FPages)
        FPages->update();
}

void TcrPage::SetTabVisible(bool Value)
{
    if (FTabVisible == Value)
        return;
    if (!FPages) {
        FTabVisible = Value;
        return;
    }
    if (Value) {
        // The flag goes first: InsertTab asks TabIndex for the place, which is -1 while the flag
        // is off.
        FTabVisible = true;
        FPages->InsertTab(this);
    } else {
        // The reverse order of showing: the number must be read while the flag is still on.
        // Afterwards the strip may have another tab selected, so the active page is matched to it.
        const int tab = TabIndex();
        FTabVisible = false;
        FPages->Tabs().Delete(tab);
        FPages->SyncActiveWithTab();
    }
    FPages->update();
}

void TcrPage::SetPageIndex(int Value)
{
    if (!FPages)
        return;
    auto& pages = FPages->FPages;
    const int old = PageIndex();
    // A value out of range moves the page to the nearest end: 9 among three pages becomes 2. The
    // list holds at least this page, so the upper bound is never below 0.
    Value = std::clamp(Value, 0, int(pages.size()) - 1);
    if (old == Value)
        return;
    const bool hadTab = TabIndex() >= 0;
    pages.erase(pages.begin() + old);
    pages.insert(pages.begin() + Value, this);
    // Moving a page without a tab changes neither the order nor the numbers of the visible tabs.
    if (!hadTab)
        return;
    // The tabs follow the page order; the active page keeps its tab, without events.
    int tab = 0;
    for (TcrPage* p : pages)
        if (p->FTabVisible)
            FPages->Tabs().Put(tab++, p->FCaption);
    FPages->SetTabIndexSilently(FPages->FPage ? FPages->FPage->TabIndex() : -1);
}

bool TcrPage::viewportEvent(QEvent* Event)
{
    if (Event->type() == QEvent::Paint) {
        QPainter canvas(viewport());
        Paint(canvas);
        // The paint event ends here, so a derived page changes its background by overriding Paint.
        return true;
    }
    return QScrollArea::viewportEvent(Event);
}

void TcrPage::Paint(QPainter& Canvas)
{
    const QRect r = viewport()->rect();
    Canvas.fillRect(r, TColorToQColor(FColor));
    if (FPages && FPages->ShowFrame()) {
        Canvas.setPen(TColorToQColor(ColorProfile.FrameColor));
        Canvas.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TcrPage::showEvent(QShowEvent* Event)
{
    QScrollArea::showEvent(Event);
    // Spontaneous events come from the window system, such as a minimised window being restored;
    // the handlers hear only of shows made by the program. hideEvent keeps the same rule.
    if (!Event->spontaneous() && OnShow)
        OnShow(this);
}

void TcrPage::hideEvent(QHideEvent* Event)
{
    QScrollArea::hideEvent(Event);
    if (!Event->spontaneous() && OnHide)
        OnHide(this);
}

// ---- TcrCustomPageControl ----

TcrCustomPageControl::TcrCustomPageControl(QWidget* Parent) : TcrCustomTabControl(Parent) {}

// The pages are child widgets and are deleted after this body, by the base destructor. Each then
// finds its FPages null and does not call RemovePage on a control half gone.
TcrCustomPageControl::~TcrCustomPageControl()
{
    // The pages go with the control; detach them first so that none talks back.
    for (TcrPage* p : FPages)
        p->FPages = nullptr;
    for (TcrPage* p : FPages)
        if (p->FDocked)
            p->FDocked->removeEventFilter(this);
    FPages.clear();
    FPage = nullptr;
}

int TcrCustomPageControl::IndexOfPage(const TcrPage* Page) const
{
    const auto it = std::find(FPages.begin(), FPages.end(), Page);
    return it == FPages.end() ? -1 : int(it - FPages.begin());
}

TcrPage* TcrCustomPageControl::PageOfTab(int TabIndex) const
{
    // The inverse of TabIndex. The count goes up only for pages with a visible tab, so with A, B
    // (no tab) and C, tab 1 gives C. A number past the last tab gives null.
    if (TabIndex < 0)
        return nullptr;
    int tab = 0;
    for (TcrPage* p : FPages)
        if (p->FTabVisible && tab++ == TabIndex)
            return p;
    return nullptr;
}

void TcrCustomPageControl::InsertTab(TcrPage* Page)
{
    Tabs().Insert(Page->TabIndex(), Page->FCaption);
}

void TcrCustomPageControl::InsertPage(TcrPage* Page)
{
    FPages.push_back(Page);
    Page->setGeometry(ClientArea());
    if (Page->FTabVisible)
        InsertTab(Page);
}

void TcrCustomPageControl::RemovePage(TcrPage* Page)
{
    // Read before the page leaves the list, because TabIndex looks for it there.
    const int tab = Page->TabIndex();
    FPages.erase(std::remove(FPages.begin(), FPages.end(), Page), FPages.end());
    // Cleared before the sync, so that ActivatePage does not try to hide or take focus from a page
    // that is leaving.
    if (FPage == Page)
        FPage = nullptr;
    if (tab >= 0)
        Tabs().Delete(tab);
    SyncActiveWithTab();
}

// The active page is the page of the selected tab.
void TcrCustomPageControl::SyncActiveWithTab()
{
    TcrPage* page = PageOfTab(TabIndex());
    if (page != FPage) {
        // The strip has its selection already; the flag keeps ActivatePage from setting it once
        // more.
        FInCanChange = true;
        ActivatePage(page);
        FInCanChange = false;
    }
}

void TcrCustomPageControl::SetActivePage(TcrPage* Page)
{
    // A page of another control is ignored, while null is valid and leaves no page active.
    if (Page && Page->FPages != this)
        return;
    ActivatePage(Page);
}

void TcrCustomPageControl::SetActivePageIndex(int Value)
{
    // An index out of range, such as -1, deactivates the current page.
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[size_t(Value)] : nullptr);
}

void TcrCustomPageControl::ActivatePage(TcrPage* Page)
{
    if (Page == FPage)
        return;
    QWidget* focus = QApplication::focusWidget();
    // Noted before anything is shown or hidden, since both can move the focus.
    const bool hadFocus = FPage && focus && (focus == FPage || FPage->isAncestorOf(focus));
    TcrPage* old = FPage;
    // The new page is shown above the old one before that is hidden, so the area is never empty in
    // between. OnShow and OnHide handlers that run here still get the old page from ActivePage.
    if (Page) {
        Page->setGeometry(ClientArea());
        Page->raise();
        Page->show();
    }
    // The focus leaves the old page before it is hidden; otherwise Qt would pass it on to a widget
    // of its own choice.
    if (hadFocus) {
        if (Page && Page->focusPolicy() != Qt::NoFocus)
            Page->setFocus();
        else
            setFocus();
    }
    if (old)
        old->hide();
    FPage = Page;
    if (hadFocus && Page) {
        // The first control of the page takes the focus.
        for (QWidget* next = Page->nextInFocusChain(); next && next != Page; next = next->nextInFocusChain())
            if (Page->isAncestorOf(next) && next->isVisibleTo(Page) && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    // A selection by the user has already chosen the tab; one change, one set of events.
    if (!FInCanChange)
        SetTabIndex(Page ? Page->TabIndex() : -1);
}

bool TcrCustomPageControl::CanChange(int NewIndex)
{
    // The base may refuse the change, and then the page stays as it is. Otherwise the page is
    // switched here, with the flag set because the tab is already being selected.
    if (!TcrCustomTabControl::CanChange(NewIndex))
        return false;
    FInCanChange = true;
    ActivatePage(PageOfTab(NewIndex));
    FInCanChange = false;
    return true;
}

TColor TcrCustomPageControl::GetTabBrush() const { return FPage ? FPage->Color() : Color(); }

bool TcrCustomPageControl::IsTabEnabled(int TabIndex) const
{
    TcrPage* p = PageOfTab(TabIndex);
    return p ? p->isEnabled() : true;
}

int TcrCustomPageControl::GetImageIndex(int TabIndex) const
{
    TcrPage* p = PageOfTab(TabIndex);
    return p ? p->ImageIndex() : -1;
}

void TcrCustomPageControl::DoMoved(int OldIndex, int NewIndex)
{
    // The captions have been swapped already; the pages follow.
    TcrPage* a = PageOfTab(OldIndex);
    TcrPage* b = PageOfTab(NewIndex);
    // Only the two pages trade places; one without a tab between them stays. A, B (no tab), C with
    // tabs 0 and 1 moved becomes C, B, A. Both are looked up before the swap, which changes what
    // PageOfTab answers.
    const int ia = IndexOfPage(a), ib = IndexOfPage(b);
    if (ia >= 0 && ib >= 0)
        std::swap(FPages[size_t(ia)], FPages[size_t(ib)]);
    TcrCustomTabControl::DoMoved(OldIndex, NewIndex);
}

void TcrCustomPageControl::DoTabDrag()
{
    // UndockPage frees the page, so FPage afterwards names another page or none.
    if (FPage && FPage->FDocked)
        UndockPage(FPage, QCursor::pos());
    TcrCustomTabControl::DoTabDrag();
}

void TcrCustomPageControl::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (FPage && FPage->FDocked)
        UndockPage(FPage, Event->globalPosition().toPoint());
    TcrCustomTabControl::mouseDoubleClickEvent(Event);
}

void TcrCustomPageControl::TabsChanged()
{
    // Hidden pages are sized as well, so each fits when its turn comes.
    for (TcrPage* p : FPages)
        p->setGeometry(ClientArea());
}

void TcrCustomPageControl::resizeEvent(QResizeEvent* Event)
{
    TcrCustomTabControl::resizeEvent(Event);
    TabsChanged();
}

void TcrCustomPageControl::SetDockSite(bool Value)
{
    FDockSite = Value;
    // Qt sends drag and drop events only to widgets that accept drops.
    setAcceptDrops(Value);
}

void TcrCustomPageControl::dragEnterEvent(QDragEnterEvent* Event)
{
    // A window docks only over the tab area, and never into itself.
    QWidget* w = TcrDockHandle::WindowOf(Event->mimeData());
    // The position is not tested yet: Qt sends moves only after the enter was accepted, so a drag
    // that enters over a page must be accepted to reach the tabs later.
    if (FDockSite && w && w != window() && !w->isAncestorOf(this))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TcrCustomPageControl::dragMoveEvent(QDragMoveEvent* Event)
{
    if (FDockSite && TcrDockHandle::WindowOf(Event->mimeData()) && TabArea().contains(Event->position().toPoint()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TcrCustomPageControl::dropEvent(QDropEvent* Event)
{
    QWidget* w = TcrDockHandle::WindowOf(Event->mimeData());
    // Everything is tested again at the drop, because the handle may have died during the drag.
    if (!FDockSite || !w || !TabArea().contains(Event->position().toPoint()) || w->isAncestorOf(this)) {
        Event->ignore();
        return;
    }
    Event->acceptProposedAction();
    DockWindow(w);
}

void TcrCustomPageControl::SetShowFrame(bool Value)
{
    FShowFrame = Value;
    for (TcrPage* p : FPages)
        p->viewport()->update();
}

TcrPage* TcrCustomPageControl::DockWindow(QWidget* Window)
{
    if (!Window)
        return nullptr;
    // Read first, as changing the window flags below hides the window.
    const bool visible = !Window->isHidden();
    auto* page = new TcrPage;
    // The caption is in place before the page joins the control, so the tab is inserted with it.
    page->FCaption = FirstLine(Window->windowTitle());
    page->FSaveMode = Window->property(DragModeProperty);
    Window->setProperty(DragModeProperty, int(dmManual));
    page->SetPageControl(this);
    page->FDocked = Window;
    for (TcrDockHandle* h : Window->findChildren<TcrDockHandle*>(Qt::FindDirectChildrenOnly))
        delete h;
    // Makes the window an ordinary child widget; setWidget then gives it to the page, which owns
    // it from here on.
    Window->setWindowFlags(Qt::Widget);
    page->setWidget(Window);
    if (visible)
        Window->show();
    // Installed last, so that the hiding and showing done while docking is not taken for the
    // window's own wish and does not touch the tabs.
    Window->installEventFilter(this);
    if (visible)
        SetActivePage(page);
    else
        page->SetTabVisible(false);
    return page;
}

void TcrCustomPageControl::UndockPage(TcrPage* Page, const QPoint& Pos)
{
    if (!Page || Page->FPages != this || !Page->FDocked)
        return;
    QWidget* w = Page->FDocked;
    // The filter and FDocked go first, since the window is hidden while it changes parents and
    // eventFilter would answer by removing the tab.
    w->removeEventFilter(this);
    Page->FDocked = nullptr;
    w->setProperty(DragModeProperty, Page->FSaveMode);
    // Takes the window out of the page's ownership; without this, deleting the page would delete
    // the window too.
    Page->takeWidget();
    w->setParent(nullptr, Qt::Window);
    w->move(Pos);
    new TcrDockHandle(w);
    w->show();
    // The destructor takes the page out of the list, deletes its tab and activates the page of the
    // tab then selected.
    delete Page;
}

bool TcrCustomPageControl::eventFilter(QObject* Watched, QEvent* Event)
{
    for (TcrPage* p : FPages) {
        if (p->FDocked != Watched)
            continue;
        switch (Event->type()) {
        case QEvent::WindowTitleChange:
            p->SetCaption(FirstLine(p->FDocked->windowTitle()));
            break;
        // This event and HideToParent come when the window itself is shown or hidden, not when its
        // page is covered by a change of tab. The tab must exist before the page is activated,
        // which selects it by number.
        case QEvent::ShowToParent:
            p->SetTabVisible(true);
            SetActivePage(p);
            break;
        case QEvent::HideToParent:
            p->SetTabVisible(false);
            break;
        default:
            break;
        }
        break;
    }
    return TcrCustomTabControl::eventFilter(Watched, Event);
}

TcrPage* AddScrollingPage(TcrPageControl* Pages, const char* Name, const QString& Caption)
{
    // The constructor already joins the page to Pages, with an empty caption; SetCaption then
    // fills in the tab.
    auto* page = new TcrPage(Pages);
    page->setObjectName(QString::fromLatin1(Name));
    page->SetCaption(Caption);
    page->setWidgetResizable(true);
    page->setWidget(new QWidget);
    return page;
}
