/*
 * Runs a paged form mask in two modes: a designer, where components are drawn, selected, moved and
 * saved as XML, and a viewer, where live controls show and store one record's fields. Pages turn
 * mouse input into gestures that the control judges, while loading code adds pages and components
 * through the same PageAdd and ComponentAdd, which act on the active page. FLoading and FAdditive
 * are shared state: the first silences change marks and page events, the second stops a selection
 * from clearing the others. LoadData must find a record before SaveData is useful, since it stores
 * the identifier that SaveData searches for. The functions at the end expand and run a mask's
 * SELECT query.
 */
#include "kernel/tools/masks/MaskWizard.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Variants.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/tools/masks/MaskViewerControls.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScopeGuard>

#include <vector>

namespace {

const QString cPageCaption = QStringLiteral("Page ");
const QString cPageName = QStringLiteral("Název stránky");
const QString cRefusedCommand = QStringLiteral("<B>Nepovolený příkaz v SQL dotazu!</B><BR>Příkaz: <I>%s</I>");
// The three placeholders are filled by position with the database name, the expanded query and the
// error text; RunMaskQuery passes them in that order, so both must change together.
const QString cQueryFailed = QStringLiteral("<B>Chyba při vykonávání SQL dotazu</B><BR>Databáze: <I>%s</I><BR>"
                                            "Dotaz: <I>%s</I><BR>Popis chyby: <I>%s</I>");
const QString cIdtIndex = QStringLiteral("Idt");

// Layout of the default mask.
constexpr int cMarginLeft = 10;
constexpr int cMarginTop = 10;
constexpr int cGapH = 10;
constexpr int cGapV = 10;
// The default mask's data controls end this far before the right edge.
constexpr int cRightGap = 14;

// The size a new viewer control starts with: that of the design component
// of its type, so that a default mask looks alike in both modes.
QSize viewerDefaultSize(TmwComponentType Type)
{
    switch (Type) {
    case mwctLabel: return {50, 13};
    case mwctEdit: return {150, 19};
    case mwctCheckBox: return {100, 13};
    case mwctMemo:
    case mwctCodeSet: return {100, 71};
    case mwctPicture: return {100, 100};
    case mwctDocumentation: return {25, 23};
    // Types without a case of their own, among them the spin edit, date and time of a default
    // mask, start as one text line of 100 by 19.
    default: return {100, 19};
    }
}

// Our own pictures of the page commands: a sheet with a sign.
QPixmap pagePicture(int Kind)
{
    // The picture is 16 by 16 to match the image list in the constructor, which adds kinds 0, 1
    // and 2 in the same order as the menu's add, remove and rename commands.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 9, 12);
    QPen sign(Kind == 1 ? QColor(0xC0, 0, 0) : QColor(0, 0x80, 0), 2);
    p.setPen(sign);
    switch (Kind) {
    case 0: // add
        p.drawLine(12, 8, 12, 15);
        p.drawLine(9, 11, 15, 11);
        break;
    case 1: // remove
        p.drawLine(9, 11, 15, 11);
        break;
    default: // rename: a pencil
        p.setPen(QPen(QColor(0x1d, 0x5f, 0xa8), 2));
        p.drawLine(8, 14, 15, 7);
        break;
    }
    return pixmap;
}

QRect availableScreen(const QWidget* W)
{
    // A widget without a screen falls back to the primary one, and with no screen at all a fixed
    // 1024 by 768 area keeps the size arithmetic of the callers working.
    const QScreen* screen = W && W->screen() ? W->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The text before the first blank: the command a refused query names.
QString firstCommand(const QString& Sql)
{
    // "DELETE FROM T" gives "DELETE". A text without a blank, or one that begins with a blank,
    // gives an empty name, and the message then shows no command.
    const qsizetype blank = Sql.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : Sql.left(blank);
}

QVariantList idtKey(const TGrfIdt& Idt)
{
    // The order kind, level, Specif, number is that of the key passed to the index search and also
    // of the first four columns that findQueryRecord compares.
    return {QVariant(uint(Idt.Kind)), QVariant(uint(Idt.Level)), QVariant(Idt.Specif), QVariant(Idt.Number)};
}

bool findTableRecord(IidaDataSource& Source, const TGrfIdt& Idt, void* Rec)
{
    // A table without this index counts as having no such record. When the index exists it stays
    // the active one after the search, so the caller's former index is not restored.
    if (Source.IndexIndex(cIdtIndex) < 0)
        return false;
    Source.SetActiveIndex(cIdtIndex);
    return Source.RecordFindF(idtKey(Idt), Rec, true);
}

// A query's row of the identifier: its first four columns are the kind
// (unsigned byte), the level (unsigned 16-bit), the Specif code and the
// number (signed 32-bit).
bool findQueryRecord(IidaDataSource& Source, const TGrfIdt& Idt, void* Rec)
{
    // A query has no index to search, so its rows are scanned from the first one. Too few columns
    // or an empty result means that nothing is found.
    if (Source.GetFieldCount() < 4 || !Source.First())
        return false;
    // The four values are widened to signed 64 bits so that unsigned and signed columns compare by
    // value: a kind of 200 stays 200 and a number of -1 stays -1.
    const qint64 wanted[4] = {Idt.Kind, Idt.Level, Idt.Specif, Idt.Number};
    do {
        if (!Source.RecordRead(Rec, true))
            return false;
        bool same = true;
        for (int i = 0; i < 4 && same; ++i) {
            const QVariant v = Source.GetTrueValue(Rec, i);
            // A column that holds no number never matches, so a text or an empty value is not
            // taken for zero. On a match the loop ends with that row still in Rec, which the
            // caller reads from.
            same = VarIsNumeric(v) && v.toLongLong() == wanted[i];
        }
        if (same)
            return true;
    } while (Source.Next());
    return false;
}

// Decides in LoadData between the index search and the row scan.
bool isTable(const IidaDataSourcePtr& Source) { return std::dynamic_pointer_cast<IidaTable>(Source) != nullptr; }

} // namespace

// ---- TmwPage ---------------------------------------------------------------

TmwPage::TmwPage(TcrCustomMaskWizard* Owner) : TcrPage(Owner), FOwner(Owner)
{
    // The components lie on the page itself, never scrolled.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TmwPage::SetGridUse(bool Value)
{
    FGridUse = Value;
    viewport()->update();
}

void TmwPage::SetGridSize(uint16_t Value)
{
    FGridSize = Value;
    viewport()->update();
}

// An empty rectangle removes the drawn frame, because Paint skips it; GestureUp relies on that
// when it passes QRect().
void TmwPage::SetSelectRect(const QRect& Value)
{
    FSelectRect = Value;
    viewport()->update();
}

void TmwPage::SetChildOrder(QWidget* Child, int Position) { SetWidgetChildOrder(Child, Position); }

IidaDataSourcePtr TmwPage::MaskDataSource() const { return FOwner ? FOwner->DataSource() : nullptr; }

// Keeps the direct children that are design components or known viewer controls, so the scroll
// area's own viewport and bars drop out. The indices used by ComponentCount, ComponentType and
// SaveComponent refer to this list, which is rebuilt on each call, so children must not be added,
// removed or reordered between them.
QList<QWidget*> TmwPage::Components() const
{
    QList<QWidget*> list;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (dynamic_cast<TmwCustomComponent*>(w) || MaskViewerType(*w) != mwctNone)
            list << w;
    }
    return list;
}

void TmwPage::SetActiveComponent(TmwCustomComponent* Value)
{
    // Setting the same component again does nothing. Otherwise the old one loses its active state
    // before the new one gains it, and null leaves the page without an active component.
    if (FActiveComponent == Value)
        return;
    if (FActiveComponent)
        FActiveComponent->SetActive(false);
    FActiveComponent = Value;
    if (Value)
        Value->SetActive(true);
}

QList<TmwCustomComponent*> TmwPage::DesignComponents() const { return MaskComponentsOf(this); }

// Mouse events of a scroll area come in viewport coordinates, while the components are children of
// the page, so the point is mapped before it is compared with their geometry.
QPoint TmwPage::PagePoint(const QMouseEvent& Event) const
{
    return viewport()->mapTo(this, Event.position().toPoint());
}

void TmwPage::mousePressEvent(QMouseEvent* Event)
{
    // A left press on the bare page starts a gesture in the designer only; other buttons and the
    // other modes keep the base behaviour.
    if (FOwner && FOwner->Mode() == mmWizard && Event->button() == Qt::LeftButton) {
        FOwner->GestureDown(this, PagePoint(*Event));
        Event->accept();
        return;
    }
    TcrPage::mousePressEvent(Event);
}

void TmwPage::mouseMoveEvent(QMouseEvent* Event)
{
    if (FOwner && FOwner->GestureRunning() && (Event->buttons() & Qt::LeftButton)) {
        FOwner->GestureMove(this, PagePoint(*Event));
        Event->accept();
        return;
    }
    TcrPage::mouseMoveEvent(Event);
}

void TmwPage::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FOwner && FOwner->GestureRunning() && Event->button() == Qt::LeftButton) {
        FOwner->GestureUp(this, PagePoint(*Event), Event->modifiers());
        Event->accept();
        return;
    }
    TcrPage::mouseReleaseEvent(Event);
}

void TmwPage::Paint(QPainter& Canvas)
{
    TcrPage::Paint(Canvas);
    // The size check also protects the loops: with a step of 0 they would never end. A size of 8
    // puts dots at 0, 8, 16 and so on in both directions.
    if (FGridUse && FGridSize > 0) {
        Canvas.setPen(Qt::black);
        for (int x = 0; x <= width(); x += FGridSize)
            for (int y = 0; y <= height(); y += FGridSize)
                Canvas.drawPoint(x, y);
    }
    if (!FSelectRect.isEmpty()) {
        Canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        Canvas.setBrush(Qt::NoBrush);
        Canvas.drawRect(FSelectRect);
    }
}

// ---- TcrCustomMaskWizard ---------------------------------------------------

TcrCustomMaskWizard::TcrCustomMaskWizard(QWidget* Parent) : TcrCustomPageControl(Parent)
{
    auto* images = new TcrImageList(16, 16, this);
    for (int i = 0; i < 3; ++i)
        images->Add(pagePicture(i));
    SetImages(images);
    FMenu = new QMenu(this);
    FAddPage = FMenu->addAction(QIcon(pagePicture(0)), QStringLiteral("Přidat stránku"));
    FRemovePage = FMenu->addAction(QIcon(pagePicture(1)), QStringLiteral("Odstranit stránku"));
    FRenamePage = FMenu->addAction(QIcon(pagePicture(2)), QStringLiteral("Přejmenovat stránku..."));
    connect(FAddPage, &QAction::triggered, this, [this] { PopupAddPage(); });
    connect(FRemovePage, &QAction::triggered, this, [this] { PopupRemovePage(); });
    connect(FRenamePage, &QAction::triggered, this, [this] { PopupRenamePage(); });
    // The menu does not offer to remove the last page. PageRemove itself has no such limit,
    // because PagesRemove needs to empty the control before a load.
    connect(FMenu, &QMenu::aboutToShow, this, [this] { FRemovePage->setEnabled(PageCount() > 1); });
    // While both marks are set, the first page neither counts as a change nor raises
    // OnPagesChange, and SetMode leaves the automatic move setting as it is.
    FCreating = true;
    ++FLoading;
    PageAdd();
    SetMode(mmWizard);
    --FLoading;
    FCreating = false;
}

TcrCustomMaskWizard::~TcrCustomMaskWizard()
{
    if (FStretchedForm)
        FStretchedForm->removeEventFilter(this);
}

// After construction the automatic move is on in the designer and off in other modes. During
// construction it can only be switched off, never on.
void TcrCustomMaskWizard::SetMode(TMaskWizardMode Value)
{
    FMode = Value;
    if (!FCreating)
        SetAutoMove(Value == mmWizard);
    else if (Value != mmWizard)
        SetAutoMove(false);
}

// The value is kept here for pages and components added later and passed on to those that exist,
// so that old and new ones agree.
void TcrCustomMaskWizard::SetGridUse(bool Value)
{
    FGridUse = Value;
    for (int i = 0; i < PageCount(); ++i)
        if (TmwPage* page = MaskPage(i)) {
            page->SetGridUse(Value);
            for (TmwCustomComponent* c : MaskComponentsOf(page))
                c->SetGridUse(Value);
        }
}

void TcrCustomMaskWizard::SetGridSize(uint16_t Value)
{
    // Zero is ignored and the former size stays, as the size serves as a step for drawing,
    // snapping and aligning.
    if (Value == 0)
        return;
    FGridSize = Value;
    for (int i = 0; i < PageCount(); ++i)
        if (TmwPage* page = MaskPage(i)) {
            page->SetGridSize(Value);
            for (TmwCustomComponent* c : MaskComponentsOf(page))
                c->SetGridSize(Value);
        }
}

TmwPage* TcrCustomMaskWizard::MaskPage(int Index) const
{
    // An index out of range gives null instead of reaching Pages(), which lets loops and callbacks
    // test the result alone.
    return Index >= 0 && Index < PageCount() ? qobject_cast<TmwPage*>(Pages(Index)) : nullptr;
}

TmwPage* TcrCustomMaskWizard::ActiveMaskPage() const { return qobject_cast<TmwPage*>(ActivePage()); }

bool TcrCustomMaskWizard::ValidActivePageIndex() const
{
    const int i = ActivePageIndex();
    return i >= 0 && i < PageCount();
}

// Counts on the active page only; a selection left on another page is not included.
int TcrCustomMaskWizard::SelectComponentCount() const
{
    if (!ValidActivePageIndex())
        return 0;
    int count = 0;
    for (TmwCustomComponent* c : MaskComponentsOf(ActiveMaskPage()))
        if (c->Selected())
            ++count;
    return count;
}

TmwCustomComponent* TcrCustomMaskWizard::ActiveComponent() const
{
    return ValidActivePageIndex() && ActiveMaskPage() ? ActiveMaskPage()->ActiveComponent() : nullptr;
}

void TcrCustomMaskWizard::MarkChanged()
{
    // Reading a mask and working in the viewer never set the flag, so it stands for edits made in
    // the designer.
    if (Loading() || FMode != mmWizard)
        return;
    FChanged = true;
}

// The new page becomes the active one, which is what makes a following ComponentAdd put its
// component there. Both the change mark and the event are held back while a mask is being loaded.
TmwPage* TcrCustomMaskWizard::PageAdd()
{
    auto* page = new TmwPage(this);
    page->SetCaption(cPageCaption + QString::number(PageCount()));
    page->SetGridUse(FGridUse);
    page->SetGridSize(FGridSize);
    SetActivePage(page);
    update();
    if (!Loading()) {
        MarkChanged();
        if (OnPagesChange)
            OnPagesChange(this);
    }
    return page;
}

void TcrCustomMaskWizard::PageRemove(int aIndex)
{
    if (aIndex < 0 || aIndex >= PageCount())
        return;
    // The page takes its child components with it, so pointers to them are invalid from here on.
    delete Pages(aIndex);
    if (!Loading()) {
        MarkChanged();
        if (OnPagesChange)
            OnPagesChange(this);
    }
}

void TcrCustomMaskWizard::PagesRemove()
{
    // Going from the last page to the first keeps the remaining indices valid: with three pages
    // the calls are 2, 1, 0.
    for (int i = PageCount() - 1; i >= 0; --i)
        PageRemove(i);
}

void TcrCustomMaskWizard::PopupAddPage()
{
    // The page is created before the dialog opens, so its generated caption can be offered for
    // editing. Cancelling takes the page out again, with its index looked up only then.
    TmwPage* page = PageAdd();
    QString caption = page->Caption();
    if (TInputEditDlg::Execute(QStringLiteral("Pojmenování stránky"), cPageName, 150, caption, 0, 0))
        page->SetCaption(caption);
    else
        PageRemove(IndexOfPage(page));
}

void TcrCustomMaskWizard::PopupRemovePage()
{
    if (ValidActivePageIndex())
        PageRemove(ActivePageIndex());
}

void TcrCustomMaskWizard::PopupRenamePage()
{
    TcrPage* page = ActivePage();
    if (!page)
        return;
    // The dialog edits a copy, so cancelling leaves the page's caption as it was.
    QString caption = page->Caption();
    if (!TInputEditDlg::Execute(QStringLiteral("Přejmenování stránky"), cPageName, 150, caption, 0, 0))
        return;
    page->SetCaption(caption);
    MarkChanged();
    if (!Loading() && OnPagesChange)
        OnPagesChange(this);
}

void TcrCustomMaskWizard::contextMenuEvent(QContextMenuEvent* Event)
{
    // The menu opens by itself only in the designer; the viewer has no pages
    // to edit.
    if (FMode != mmWizard) {
        Event->ignore();
        return;
    }
    FMenu->popup(Event->globalPos());
}

bool TcrCustomMaskWizard::CanChange(int NewIndex)
{
    // Switching to another page counts as a change of the mask, but only once the base class has
    // allowed it; MarkChanged still filters out loading and the viewer.
    const bool allowed = TcrCustomPageControl::CanChange(NewIndex);
    if (allowed)
        MarkChanged();
    return allowed;
}

// Creates a component of the type on the active page: a design component in the designer, a live
// control otherwise. Returns null for mwctNone, without an active page, or when the factory yields
// nothing, so callers must test the result.
QWidget* TcrCustomMaskWizard::ComponentAdd(TmwComponentType aComponentType)
{
    TmwPage* page = ActiveMaskPage();
    if (aComponentType == mwctNone || !page)
        return nullptr;
    if (FMode == mmWizard) {
        TmwCustomComponent* c = CreateMaskDesignComponent(aComponentType, page);
        if (!c)
            return nullptr;
        // Grid settings and callbacks are in place before the component is given its parent, so
        // nothing it reports from then on is missed.
        c->SetGridUse(FGridUse);
        c->SetGridSize(FGridSize);
        ConnectDesignComponent(*c);
        c->SetParent(page);
        return c;
    }
    QWidget* c = NewMaskViewerControl(aComponentType, page);
    if (c) {
        // LoadComponent may still change this size from the mask's element; the default mask keeps
        // it as the starting size. A child added to a page that is already visible stays hidden
        // until show() is called.
        c->resize(viewerDefaultSize(aComponentType));
        c->show();
    }
    return c;
}

// The group is every design component on the member's page, the member itself and unselected ones
// included. A widget that is no design component, or has no mask page as owner, gives an empty
// group.
QList<TDesigningComponent*> TcrCustomMaskWizard::ActiveGroup(const QWidget* Member) const
{
    QList<TDesigningComponent*> group;
    auto* member = dynamic_cast<const TmwCustomComponent*>(Member);
    if (auto* page = member ? qobject_cast<TmwPage*>(member->Owner()) : nullptr)
        for (TmwCustomComponent* c : page->DesignComponents())
            group << c;
    return group;
}

void TcrCustomMaskWizard::ConnectDesignComponent(TmwCustomComponent& Component)
{
    // The callbacks are stored in the component they speak of, so they hold it by a QPointer,
    // which turns null once the component is destroyed; a late call then does nothing with it.
    QPointer<TmwCustomComponent> self(&Component);
    Component.OnSelectChange = [this, self](QWidget*, TSelectMode Mode) {
        if (self)
            SelectChanged(self, Mode);
    };
    Component.OnMoving = [this](QWidget* Sender, int dx, int dy, bool& Allowed) {
        FollowGroupMoving(ActiveGroup(Sender), Sender, dx, dy);
        // A report without any distance, such as a press that does not move, is no change of the
        // mask.
        if (dx != 0 || dy != 0)
            MarkChanged();
        Allowed = true;
    };
    Component.OnMoved = [this, self](QWidget* Sender) {
        FollowGroupMoved(ActiveGroup(Sender), Sender);
        if (self && OnComponentMove)
            OnComponentMove(this, self);
    };
    Component.OnResizing = [this](QWidget* Sender, int dx, int dy, TResizingDirection Direction, bool&) {
        FollowGroupResizing(ActiveGroup(Sender), Sender, dx, dy, Direction);
        if (dx != 0 || dy != 0)
            MarkChanged();
    };
    Component.OnResize = [this, self](QWidget* Sender) {
        FollowGroupResized(ActiveGroup(Sender), Sender);
        if (self && OnComponentResize)
            OnComponentResize(this, self);
    };
    // With a type chosen, a press on a component draws the new one over it.
    Component.OnSnatchAction = [this, self](QWidget*, TSnatchAction Kind, Qt::MouseButton,
                                            Qt::KeyboardModifiers Modifiers, int X, int Y) {
        auto* page = self ? qobject_cast<TmwPage*>(self->Owner()) : nullptr;
        if (!page || FMode != mmWizard)
            return false;
        // The point comes in the handler's own coordinates. It is turned into its parent's, so
        // that a gesture begun on a component uses the same space as one begun on the bare page.
        const QPoint here = self->Handler()->mapToParent(QPoint(X, Y));
        switch (Kind) {
        case saMouseDown:
            GestureDown(page, here);
            // The type is tested after GestureDown, because OnBeforeComponentCreate has run by
            // then. With no type chosen the started gesture is dropped and the press is left to
            // the component's own selecting and moving.
            if (FGestureType != mwctNone)
                return true;
            FGesturePage = nullptr;
            return false;
        case saMouseMove: GestureMove(page, here); return true;
        case saMouseUp: GestureUp(page, here, Modifiers); return true;
        }
        return false;
    };
}

void TcrCustomMaskWizard::SelectChanged(TmwCustomComponent* Component, TSelectMode Mode)
{
    // Keeps the page's active component in step with the selection. A plain select makes the
    // component the single selected one, an additive select keeps the others, and deselecting the
    // active component hands its role on.
    auto* page = qobject_cast<TmwPage*>(Component->Owner());
    if (page) {
        const QList<TmwCustomComponent*> all = page->DesignComponents();
        if (Component->Selected()) {
            // A mask being read keeps the selection it stored.
            if (Mode == smSelect && !FAdditive && !Loading()) {
                // The component becomes active before the others are deselected. If a deselection
                // reports back here, it then concerns a component that is not active, and no
                // substitute is looked for.
                page->SetActiveComponent(Component);
                for (TmwCustomComponent* c : all)
                    if (c != Component)
                        c->SetSelected(false);
            } else {
                // In an additive selection the first selected component becomes active and later
                // ones do not replace it. Selecting three in turn gives counts of 1, 2 and 3, and
                // only the count of 1 sets the active one.
                const auto selected = std::count_if(all.cbegin(), all.cend(), [](auto* c) { return c->Selected(); });
                if (selected == 1)
                    page->SetActiveComponent(Component);
            }
        } else if (page->ActiveComponent() == Component) {
            // The first component still selected, in page order, takes over; if none is left the
            // page has no active component.
            TmwCustomComponent* first = nullptr;
            for (TmwCustomComponent* c : all)
                if (c->Selected()) {
                    first = c;
                    break;
                }
            page->SetActiveComponent(first);
        }
    }
    MarkChanged();
    if (OnComponentChange)
        OnComponentChange(this, Component);
}

// ---- designer operations -------------------------------------------------------

void TcrCustomMaskWizard::ComponentsRemove(TComponentFilter aComponentFilter)
{
    TmwPage* page = ActiveMaskPage();
    if (!page)
        return;
    const bool hadActive = page->ActiveComponent() != nullptr;
    // The loop works on a list taken beforehand and runs backwards, so deleting a component does
    // not disturb the positions still to be visited.
    QList<TmwCustomComponent*> all = page->DesignComponents();
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        TmwCustomComponent* c = all.at(i);
        const bool pass = aComponentFilter == cfAll || (aComponentFilter == cfSelect && c->Selected()) ||
                          (aComponentFilter == cfUnselect && !c->Selected());
        if (!pass)
            continue;
        // The page must let go of the component before it is deleted, otherwise it would keep a
        // pointer to freed memory and use it at the next SetActiveComponent.
        if (page->ActiveComponent() == c)
            page->SetActiveComponent(nullptr);
        delete c;
        MarkChanged();
    }
    // A page that had no active component before the removal does not gain one by it.
    if (!hadActive)
        return;
    TmwCustomComponent* first = nullptr;
    for (TmwCustomComponent* c : page->DesignComponents())
        if (c->Selected()) {
            first = c;
            break;
        }
    page->SetActiveComponent(first);
}

void TcrCustomMaskWizard::ComponentsSelectAll()
{
    TmwPage* page = ActiveMaskPage();
    if (!page)
        return;
    // Without this mark each newly selected component would clear the ones selected before it. The
    // guard resets it even if a selection handler throws.
    FAdditive = true;
    const auto clear = qScopeGuard([this] { FAdditive = false; });
    for (TmwCustomComponent* c : page->DesignComponents())
        c->SetSelected(true);
}

void TcrCustomMaskWizard::ComponentsDeselect(bool WithoutActive)
{
    TmwPage* page = ActiveMaskPage();
    if (!page)
        return;
    // The active component is read once before the loop, since deselecting it makes SelectChanged
    // choose another, and the comparison would then spare the wrong one.
    TmwCustomComponent* active = page->ActiveComponent();
    for (TmwCustomComponent* c : page->DesignComponents())
        if (!WithoutActive || c != active)
            c->SetSelected(false);
}

void TcrCustomMaskWizard::ComponentsAlignment(TComponentAlignment aComponentAlignment)
{
    TmwPage* page = ActiveMaskPage();
    MarkChanged();
    TmwCustomComponent* a = page ? page->ActiveComponent() : nullptr;
    // Only the seven basic commands align, and all of them need the active
    // component to measure against (the grid too, as the others do).
    if (!a || aComponentAlignment > caAlignToGrid)
        return;
    // The active component may itself be selected and be moved in the loop. The copy of its bounds
    // keeps the measure the same for those that follow.
    const QRect to = a->geometry();
    for (TmwCustomComponent* c : page->DesignComponents())
        if (c->Selected()) {
            const QRect r = AlignedBounds(aComponentAlignment, c->geometry(), to, FGridSize);
            c->SetBounds(r.left(), r.top(), r.width(), r.height());
        }
}

void TcrCustomMaskWizard::ComponentsCopyToClipboard()
{
    TmwPage* page = ActiveMaskPage();
    if (!page)
        return;
    try {
        const IXmlDocumentPtr doc = NewMaskClipboardDocument([page](const IXmlNodePtr& Components) {
            for (TmwCustomComponent* c : page->DesignComponents())
                if (c->Selected()) {
                    IXmlNodePtr e = Components->Write(QStringLiteral("component"), QVariant());
                    // The type is written as the number of the enum value, so renumbering the enum
                    // changes the meaning of copies already on the clipboard.
                    e->SetAttributes(QStringLiteral("type"), QString::number(int(c->ComponentType())));
                    c->SaveToXML(e);
                }
        });
        CopyMaskComponentsToClipboard(doc);
    } catch (const Exception&) {
        // A clipboard that does not take the copy leaves it as it was; the
        // components on the page are untouched.
    }
}

void TcrCustomMaskWizard::ComponentsPasteFromClipboard()
{
    TmwPage* page = ActiveMaskPage();
    const IXmlDocumentPtr doc = MaskComponentsFromClipboard(true);
    if (!page || !doc)
        return;
    const auto clear = qScopeGuard([this] { FAdditive = false; });
    // The root is checked before anything on the page changes.
    ReadMaskClipboardDocument(doc, {});
    // The old selection is cleared before FAdditive is set. Pasted components that read themselves
    // as selected then stay selected together and form the new selection.
    ComponentsDeselect(false);
    FAdditive = true;
    // Pasted components are shifted so that they do not cover their originals: by one grid step
    // when the grid is on, which keeps aligned ones aligned, else by 5 pixels. With a grid of 8, a
    // component from x = 20 lands at 28.
    const int shift = FGridUse ? FGridSize : 5;
    ReadMaskClipboardDocument(doc, [this, shift](TmwComponentType Type, const IXmlNodePtr& Element) {
        auto* c = dynamic_cast<TmwCustomComponent*>(ComponentAdd(Type));
        if (!c)
            return;
        c->LoadFromXML(Element, 5);
        c->SetBounds(c->x() + shift, c->y() + shift, 0, 0);
        if (OnComponentChange)
            OnComponentChange(this, c);
    });
}

void TcrCustomMaskWizard::ComponentsMoveBy(int dx, int dy, int dw, int dh)
{
    TmwPage* page = ActiveMaskPage();
    if (!page)
        return;
    for (TmwCustomComponent* c : page->DesignComponents())
        if (c->Selected()) {
            const QRect r = c->geometry();
            // Sizes stop at 1 so that repeated shrinking cannot make a component vanish: a width
            // of 3 with dw = -5 gives 1. The position has no such limit.
            c->SetBounds(r.left() + dx, r.top() + dy, std::max(1, r.width() + dw), std::max(1, r.height() + dh));
            MarkChanged();
        }
}

void TcrCustomMaskWizard::GestureDown(TmwPage* Page, QPoint Point)
{
    // Page and start point are stored before the event runs, so its handler already finds the
    // gesture under way.
    FGesturePage = Page;
    FGestureStart = Point;
    if (OnBeforeComponentCreate)
        OnBeforeComponentCreate(this, FGestureType);
}

void TcrCustomMaskWizard::GestureMove(TmwPage* Page, QPoint Point)
{
    // A move reported for another page than the one pressed is ignored. The frame is normalized
    // because a drag may go up or to the left.
    if (Page != FGesturePage)
        return;
    Page->SetSelectRect(QRect(FGestureStart, Point).normalized());
}

void TcrCustomMaskWizard::GestureUp(TmwPage* Page, QPoint Point, Qt::KeyboardModifiers Modifiers)
{
    if (Page != FGesturePage || !Page)
        return;
    // The gesture ends before any component is created or selected, so event handlers called below
    // do not find it still running.
    FGesturePage = nullptr;
    const int dx = Point.x() - FGestureStart.x(), dy = Point.y() - FGestureStart.y();
    QRect rect(FGestureStart, QSize(0, 0));
    // Both distances must exceed 3 pixels, otherwise the gesture is a click with an empty
    // rectangle at the start point. From (50,40) to (10,10) gives a corner at (10,10) and a size
    // of 40 by 30; from (10,10) to (50,12) counts as a click, as it is only 2 high.
    if (std::abs(dx) > 3 && std::abs(dy) > 3)
        rect = QRect(QPoint(std::min(FGestureStart.x(), Point.x()), std::min(FGestureStart.y(), Point.y())),
                     QSize(std::abs(dx), std::abs(dy)));
    Page->SetSelectRect(QRect());
    if (FGestureType != mwctNone) {
        // Only the corner is snapped to the grid; the drawn size stays as it is.
        if (FGridUse)
            rect.moveTo(SnapToGrid(rect.left(), FGridSize), SnapToGrid(rect.top(), FGridSize));
        // ComponentAdd knows no page but the active one, so the page drawn on must be active
        // first.
        if (ActiveMaskPage() != Page)
            SetActivePage(Page);
        auto* c = dynamic_cast<TmwCustomComponent*>(ComponentAdd(FGestureType));
        if (!c)
            return;
        c->SetBounds(rect.left(), rect.top(), rect.width(), rect.height());
        c->SetSelected(true);
        MarkChanged();
        if (OnAfterComponentCreate)
            OnAfterComponentCreate(this, c);
        return;
    }
    // Shift keeps the former selection and adds to it. A click without Shift clears it, and since
    // an empty QRect intersects nothing, no component is selected afterwards.
    if (!(Modifiers & Qt::ShiftModifier))
        ComponentsDeselect(false);
    FAdditive = true;
    const auto clear = qScopeGuard([this] { FAdditive = false; });
    for (TmwCustomComponent* c : Page->DesignComponents())
        if (c->geometry().intersects(rect))
            c->SetSelected(true);
}

// ---- documents ---------------------------------------------------------------

void TcrCustomMaskWizard::BeginLoad()
{
    // FLoading is a counter rather than a flag, so a load inside another does not end the outer
    // one early. Each BeginLoad needs its EndLoad.
    ++FLoading;
    FChanged = false;
}

void TcrCustomMaskWizard::EndLoad()
{
    if (FLoading > 0)
        --FLoading;
}

void TcrCustomMaskWizard::ClearPages() { PagesRemove(); }

QSize TcrCustomMaskWizard::MaskSize() const { return size(); }

void TcrCustomMaskWizard::ResizeOwnerForm(int dWidth, int dHeight)
{
    QWidget* form = window();
    // A damaged or foreign document must not make a window larger than the
    // screen it is on.
    const QRect screen = availableScreen(form);
    // Example: on a screen 1920 wide, a form of 800 with dWidth = 5000 ends at 1920, and with
    // dWidth = -900 at 1. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    form->resize(std::clamp(form->width() + dWidth, 1, std::max(1, screen.width())),
                 std::clamp(form->height() + dHeight, 1, std::max(1, screen.height())));
}

int TcrCustomMaskWizard::AddPage(const QString& Caption)
{
    TmwPage* page = PageAdd();
    // Replaces the caption that PageAdd generated. The returned index is the one LoadComponent and
    // PageLoaded expect.
    page->SetCaption(Caption);
    return IndexOfPage(page);
}

void TcrCustomMaskWizard::LoadComponent(int Page, TmwComponentType Type, const IXmlNodePtr& Element, int Version)
{
    // ComponentAdd takes no page argument, so the target page is made active first.
    TcrCustomPageControl::SetActivePageIndex(Page);
    QWidget* c = ComponentAdd(Type);
    if (!c)
        return;
    if (auto* design = dynamic_cast<TmwCustomComponent*>(c)) {
        design->LoadFromXML(Element, Version);
        return;
    }
    // The control is marked as being read while it reads its element.
    c->setProperty("Reading", true);
    const auto unmark = qScopeGuard([c] { c->setProperty("Reading", QVariant()); });
    LoadMaskViewerControl(*c, Element, Version);
    if (FMode == mmViewer)
        SetMaskViewerReadOnly(*c, true);
    // The callbacks are attached after the element has been read, so reading the control's
    // settings does not yet ask the host for names or values.
    WireViewerControl(*c);
}

void TcrCustomMaskWizard::WireViewerControl(QWidget& Control)
{
    // The callbacks pass the controls' requests to the events of this object. The QPointer covers
    // a control that is used after the mask is gone, while the plain pointer to the control is
    // enough because the control itself holds the callback.
    QPointer<TcrCustomMaskWizard> self(this);
    if (auto* c = dynamic_cast<TmvCodeFile*>(&Control)) {
        c->OnButtonClick = [self, c](QObject*) {
            // The dialog starts from the present number, and the control takes the new one only if
            // the event reports success; cancelling changes nothing.
            qint64 number = c->Number();
            if (self && self->OnSelectCodeFileNumber && self->OnSelectCodeFileNumber(c->CodeFileType, number))
                c->SetNumber(number);
        };
        c->OnGetName = [self, c](QObject*, qint64 aNumber, QString& aName) {
            aName.clear();
            if (self && self->OnGetCodeFileName)
                self->OnGetCodeFileName(c->CodeFileType, aNumber, aName);
        };
    } else if (auto* c = dynamic_cast<TmvCommonCodeFile*>(&Control)) {
        c->OnButtonClick = [self, c](QObject*) {
            // A choice needs database, table and code field. The name lookup below needs the name
            // field as well, whereas LinkCodeName is passed on even when empty.
            if (!self || !self->OnSelectCommonCodeFileCode || c->LinkDatabaseName.isEmpty() ||
                c->LinkTableName.isEmpty() || c->LinkFieldCode.isEmpty())
                return;
            QVariant code = c->Code();
            if (self->OnSelectCommonCodeFileCode(c, c->LinkDatabaseName, c->LinkTableName, c->LinkFieldCode, code))
                c->SetCode(code);
        };
        c->OnGetName = [self, c](QObject*, const QVariant& aCode, QVariant& aName) {
            // The name is emptied first, so an incomplete link or a missing handler shows nothing
            // instead of the name of an earlier code.
            aName = QVariant();
            if (!self || !self->OnGetCommonCodeFileName || c->LinkDatabaseName.isEmpty() ||
                c->LinkTableName.isEmpty() || c->LinkFieldCode.isEmpty() || c->LinkFieldName.isEmpty())
                return;
            self->OnGetCommonCodeFileName(c, c->LinkDatabaseName, c->LinkTableName, c->LinkCodeName,
                                          c->LinkFieldCode, c->LinkFieldName, aCode, aName);
        };
    } else if (auto* c = dynamic_cast<TmvDocumentation*>(&Control)) {
        c->OnClick = [self, c](QObject*) {
            if (self && self->OnDocumentationShow)
                self->OnDocumentationShow(c, c->Idt, c->ReadOnly);
        };
    } else if (auto* c = dynamic_cast<TmvCompanyFile*>(&Control)) {
        c->OnButtonClick = [self, c](QObject*) {
            quint32 number = c->Id();
            if (self && self->OnSelectCompanyFileId && self->OnSelectCompanyFileId(c, c->CodeBookName, number))
                c->SetId(number);
        };
        c->OnGetValue = [self, c](QObject*, const QString& aCodeBookName, quint32 aId, QVariant& aValue) {
            // Emptied first for the same reason: without a handler the control gets no value
            // rather than an old one.
            aValue = QVariant();
            if (self && self->OnGetCompanyFileValue)
                self->OnGetCompanyFileValue(c, c->LinkFieldName, aCodeBookName, aId, aValue);
        };
    }
}

void TcrCustomMaskWizard::PageLoaded(int Page, const QString& ActiveComponentName)
{
    TmwPage* page = MaskPage(Page);
    if (!page)
        return;
    if (FMode == mmWizard) {
        // The active component is found again by the name that PageActiveComponentName gives,
        // ignoring case. An empty name sets none, and if several components share the name the
        // last one wins.
        for (TmwCustomComponent* c : MaskComponentsOf(page))
            if (!ActiveComponentName.isEmpty() && c->Name().compare(ActiveComponentName, Qt::CaseInsensitive) == 0)
                page->SetActiveComponent(c);
        return;
    }
    // The tab order is built only now because it needs the page's controls to exist already.
    RebuildMaskTabOrder(*page);
}

QString TcrCustomMaskWizard::PageCaption(int Page) const { return Pages(Page)->Caption(); }

QString TcrCustomMaskWizard::PageActiveComponentName(int Page) const
{
    TmwPage* page = MaskPage(Page);
    return page && page->ActiveComponent() ? page->ActiveComponent()->Name() : QString();
}

int TcrCustomMaskWizard::ComponentCount(int Page) const
{
    TmwPage* page = MaskPage(Page);
    return page ? int(page->Components().size()) : 0;
}

TmwComponentType TcrCustomMaskWizard::ComponentType(int Page, int Index) const
{
    QWidget* c = MaskPage(Page)->Components().at(Index);
    if (auto* design = dynamic_cast<TmwCustomComponent*>(c))
        return design->ComponentType();
    return MaskViewerType(*c);
}

void TcrCustomMaskWizard::SaveComponent(int Page, int Index, const IXmlNodePtr& Element) const
{
    QWidget* c = MaskPage(Page)->Components().at(Index);
    // Only design components can write themselves, so a mask opened in the viewer can be shown and
    // filled but raises a message when it is saved.
    if (auto* design = dynamic_cast<TmwCustomComponent*>(c))
        design->SaveToXML(Element);
    else
        RaiseMsg(QStringLiteral("Masku prohlížeče nelze uložit."));
}

void TcrCustomMaskWizard::SaveToXML(IXmlDocumentPtr& aXMLDoc)
{
    FChanged = false;
    aXMLDoc = SaveMaskDocument(*this);
}

void TcrCustomMaskWizard::LoadFromXML(const IXmlDocumentPtr& aXMLDoc) { LoadMaskDocument(*this, aXMLDoc); }

void TcrCustomMaskWizard::LoadFromStream(QIODevice& aStream)
{
    IXmlDocumentPtr doc = TXmlDocument::Create(QString());
    // A stream that is no XML is refused here, before the present pages are touched.
    if (!doc->LoadFromStream(aStream))
        RaiseMsg(QStringLiteral("Invalid XML structure."));
    LoadFromXML(doc);
}

void TcrCustomMaskWizard::LoadFromFile(const QString& aFileName)
{
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseMsgFmt(QStringLiteral("Soubor <I>%s</I> nelze otevřít."), {aFileName});
    LoadFromStream(file);
}

QByteArray TcrCustomMaskWizard::SaveToBytes()
{
    IXmlDocumentPtr doc;
    SaveToXML(doc);
    return MaskDocumentBytes(doc);
}

void TcrCustomMaskWizard::SaveToFile(const QString& aFileName)
{
    // The bytes are made before the file is opened, since opening for writing empties it; a mask
    // that fails to convert leaves the former file intact.
    const QByteArray bytes = SaveToBytes();
    QFile file(aFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        RaiseMsgFmt(QStringLiteral("Soubor <I>%s</I> nelze zapsat."), {aFileName});
}

void TcrCustomMaskWizard::LoadBlankMask()
{
    FChanged = false;
    ++FLoading;
    const auto done = qScopeGuard([this] { --FLoading; });
    // Removing and adding under FLoading raises no events and marks no change. The result is one
    // empty page, which is also the active one.
    PagesRemove();
    PageAdd();
}

// ---- the record ------------------------------------------------------------

bool TcrCustomMaskWizard::LoadData(const TGrfIdt& aIdt)
{
    // The identifier is kept even if no record is found, because SaveData searches by it again.
    FIdt = aIdt;
    if (!FDataSource)
        return false;
    TidaRecordBuffer rec(FDataSource);
    const bool found = isTable(FDataSource) ? findTableRecord(*FDataSource, aIdt, rec.Data())
                                            : findQueryRecord(*FDataSource, aIdt, rec.Data());
    if (!found)
        return false;
    // The controls of each page are filled, not just those of the active one, as SaveData later
    // reads them all back.
    for (int p = 0; p < PageCount(); ++p)
        if (TmwPage* page = MaskPage(p))
            for (QWidget* c : page->Components())
                LoadMaskViewerValue(*c, *FDataSource, rec.Data());
    return true;
}

bool TcrCustomMaskWizard::SaveData(void* aRec)
{
    // The record is read afresh into the caller's buffer, so fields that have no control on the
    // mask keep their stored values. Nothing here writes the buffer to the database; that is up to
    // the caller.
    if (!FDataSource || !findTableRecord(*FDataSource, FIdt, aRec))
        return false;
    for (int p = 0; p < PageCount(); ++p) {
        TmwPage* page = MaskPage(p);
        if (!page)
            continue;
        for (QWidget* c : page->Components()) {
            TMaskSaveFailure failure;
            // The first value that cannot be stored ends the save. Its page is shown before the
            // control gets the focus, since a control on a hidden page cannot take it. The buffer
            // then already holds the earlier controls' values and should be discarded.
            if (SaveMaskViewerValue(*c, *FDataSource, aRec, failure))
                continue;
            ShowMaskSaveFailure(failure);
            SetActivePage(page);
            c->setFocus();
            return false;
        }
    }
    return true;
}

namespace {

// The component a field of the type gets in a default mask.
TmwComponentType defaultComponentType(TidaFieldType Type)
{
    switch (Type) {
    case idaAutoInc:
    case idaByte:
    case idaWord16:
    case idaWord32:
    case idaInt8:
    case idaInt16:
    case idaInt32:
    case idaInt64:
    case idaSingle:
    case idaDouble:
    case idaExtended: return mwctSpinEdit;
    case idaBoolean: return mwctCheckBox;
    case idaDate:
    case idaDateTime: return mwctDate;
    case idaTime: return mwctTime;
    case idaPicture: return mwctPicture;
    // The Unicode texts as their ANSI counterparts: the edit and the memo
    // show both alike.
    case idaAnsiChar:
    case idaAnsiString:
    case idaUniChar:
    case idaUniString: return mwctEdit;
    case idaAnsiText:
    case idaUniText: return mwctMemo;
    // Fields of other types get no component, and LoadDefaultMask leaves them out together with
    // their label.
    default: return mwctNone;
    }
}

} // namespace

void TcrCustomMaskWizard::LoadDefaultMask()
{
    // Without a data source there are no fields to lay out, and the present mask stays.
    if (!FDataSource)
        return;
    FChanged = false;
    ++FLoading;
    const auto done = qScopeGuard([this] { --FLoading; });
    PagesRemove();
    PageAdd();
    // y is the top of the next row, column the largest left edge of a data control so far, and
    // right and bottom the extent that the form is sized to afterwards.
    int y = cMarginTop, right = 0, column = 0, bottom = 0;
    for (int f = 0; f < FDataSource->GetFieldCount(); ++f) {
        const TidaField field = FDataSource->GetFields(f);
        const TmwComponentType type = defaultComponentType(field.DataType);
        if (type == mwctNone)
            continue;
        const QString caption = MaskFieldCaption(*FDataSource, field.Name);
        QWidget* label = ComponentAdd(mwctLabel);
        if (auto* l = dynamic_cast<TmwLabel*>(label)) {
            // The label fits itself to its caption before its width is used below. The 3 pixels
            // centre a label 13 high beside an edit 19 high: (19 - 13) / 2 = 3.
            l->SetAutoSize(true);
            l->SetCaption(caption);
            l->SetBounds(cMarginLeft, y + 3, 0, 0);
        } else if (auto* l = dynamic_cast<TmvLabel*>(label)) {
            l->setText(caption);
            l->adjustSize();
            l->move(cMarginLeft, y + 3);
        }
        // With a label 60 wide the control starts at 10 + 60 + 10 = 80. This is provisional: a
        // wider label further down moves the whole column to the right.
        const int x = cMarginLeft + label->width() + cGapH;
        QWidget* c = ComponentAdd(type);
        if (auto* design = dynamic_cast<TmwInteractiveComponent*>(c)) {
            design->SetFieldName(field.Name);
            if (auto* visual = dynamic_cast<TmwInteractiveVisualComponent*>(design))
                visual->SetReadOnly(true);
            design->SetBounds(x, y, 0, 0);
        } else if (c) {
            SetMaskViewerFieldName(*c, field.Name);
            if (type != mwctPicture)
                SetMaskViewerReadOnly(*c, true);
            c->move(x, y);
        }
        if (!c)
            continue;
        column = std::max(column, c->x());
        // Rows follow the real height of each control: after an edit 19 high at y = 10 the next
        // row starts at 39, and a memo 71 high pushes it on to 120.
        y += c->height() + cGapV;
        if (right < c->x() + c->width() + cGapH)
            right = c->width() + column + cGapH;
        bottom = c->y() + c->height() + cGapV;
    }
    // Every data control in one column, right of the widest label.
    if (TmwPage* page = ActiveMaskPage())
        for (QWidget* c : page->Components()) {
            const bool label = dynamic_cast<TmwLabel*>(c) || dynamic_cast<TmvLabel*>(c);
            if (label)
                continue;
            if (auto* design = dynamic_cast<TmwCustomComponent*>(c))
                design->SetBounds(column, design->y(), 0, 0);
            else
                c->move(column, c->y());
        }
    QWidget* form = window();
    const QRect screen = availableScreen(form);
    // The form keeps what it has around this control: a form of 820 around a control of 800 adds
    // 20, so right = 240 asks for 260. The caps leave 100 pixels of the screen's width and 200 of
    // its height free, and the height also counts the tabs.
    const int width = std::min(right + form->width() - this->width(), screen.width() - 100);
    const int height = std::min(form->height() + bottom + TabHeight() - this->height(), screen.height() - 200);
    form->resize(std::max(1, width), std::max(1, height));
    // The filter moves along if the control now lies in another window; a reload in the same
    // window leaves it in place.
    if (FStretchedForm != form) {
        if (FStretchedForm)
            FStretchedForm->removeEventFilter(this);
        FStretchedForm = form;
        form->installEventFilter(this);
    }
    // Called directly as well, because a form that already has the wanted size sends no resize
    // event.
    StretchDefaultMask();
}

void TcrCustomMaskWizard::StretchDefaultMask()
{
    TmwPage* page = MaskPage(0);
    if (!page)
        return;
    for (QWidget* c : page->Components()) {
        switch (MaskViewerType(*c)) {
        case mwctSpinEdit:
        case mwctEdit:
        case mwctMemo:
        case mwctCodeBook:
        case mwctCodeFile:
        case mwctCompanyFile:
            // Design components keep their size, so only live controls are widened. In a control
            // 800 wide, one at x = 80 becomes 800 - 80 - 14 = 706 wide; the lower limit of 1
            // covers a very narrow window. Dates, times, check boxes and pictures keep their
            // width.
            if (!dynamic_cast<TmwCustomComponent*>(c))
                c->resize(std::max(1, width() - c->x() - cRightGap), c->height());
            break;
        default: break;
        }
    }
}

bool TcrCustomMaskWizard::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FStretchedForm && Event->type() == QEvent::Resize) {
        // The page control follows its form only after the form's layout
        // ran: widen once it has.
        QMetaObject::invokeMethod(this, [this] { StretchDefaultMask(); }, Qt::QueuedConnection);
    }
    // The resize is only observed: the event goes on to the base class and the form still handles
    // it. The queued call is tied to this object, so Qt drops it if the object is destroyed first.
    return TcrCustomPageControl::eventFilter(Watched, Event);
}

// ---- the mask query --------------------------------------------------------

void PrepareMaskQuery(const QString& aSQL, const TGrfIdt& aIdt, QString& aResult)
{
    // The result is emptied before the test, so a refused query leaves no older text in it. The
    // test ignores case but not a leading blank.
    aResult.clear();
    if (!aSQL.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
        RaiseMsgFmt(cRefusedCommand, {firstCommand(aSQL)});
    QString text = aSQL;
    // The names are replaced as plain text, in any letter case: "WHERE N = %NUMBER%" with number
    // 42 becomes "WHERE N = 42". The inserted values consist of digits and perhaps a minus sign,
    // so they need no quoting and cannot form another placeholder.
    text.replace(QStringLiteral("%KIND%"), QString::number(uint(aIdt.Kind)), Qt::CaseInsensitive);
    text.replace(QStringLiteral("%LEVEL%"), QString::number(uint(aIdt.Level)), Qt::CaseInsensitive);
    text.replace(QStringLiteral("%SPECIF%"), QString::number(aIdt.Specif), Qt::CaseInsensitive);
    text.replace(QStringLiteral("%NUMBER%"), QString::number(aIdt.Number), Qt::CaseInsensitive);
    aResult = text;
}

IidaQueryPtr RunMaskQuery(const IidaDatabasePtr& Database, const QString& Password, const QString& aSQL,
                          const TGrfIdt& aIdt, int Timeout, QString* Expanded)
{
    QString sql;
    PrepareMaskQuery(aSQL, aIdt, sql);
    // The expanded text is handed out before the query runs, so the caller has it even when
    // execution raises an error. If PrepareMaskQuery refuses the text, Expanded stays untouched.
    if (Expanded)
        *Expanded = sql;
    if (!Database)
        RaiseMsgFmt(cQueryFailed, {QString(), sql, QString()});
    // A null result means failure; the reason is then read from the database's last error, which
    // must happen before another call replaces it.
    IidaQueryPtr q = Database->ExecReadOnlyQuery(Password, sql, Timeout);
    if (q)
        return q;
    // A text that begins with SELECT is no guarantee: "SELECT 1; DELETE ..."
    // or a statement that writes is refused by the store's own test.
    if (IdaStatementRefused(Database->GetLastError()))
        RaiseMsgFmt(cRefusedCommand, {firstCommand(sql)});
    RaiseMsgFmt(cQueryFailed, {Database->GetName(), sql, Database->GetLastErrorText()});
}
