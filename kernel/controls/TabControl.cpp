/*
 * Lays out, paints and operates a row of tabs whose captions live in a list class that, as a
 * friend, adjusts the control's selected index and text directly. Tab widths are derived afresh
 * from captions, font, images and margins whenever painting, hit testing or a hint needs them. The
 * exception is FAMList, a stored copy that exists while tabs can be reordered by dragging and is
 * refreshed explicitly. Mouse presses and accelerator keys select through SetTabIndex, which asks
 * first and reports afterwards. TabsChanged tells a derived class that the list or the room for
 * the children may have changed.
 */
#include "kernel/controls/TabControl.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

// ---- TcrTabItems ----

int TcrTabItems::Add(const QString& Text)
{
    FItems.append(Text);
    // AddStrings raises FUpdating so that a batch does not report every caption but once at its
    // end.
    if (FUpdating == 0)
        FTabs->TabsChanged();
    FTabs->update();
    // ClientArea is the whole widget while the list is empty, so going from 0 to 1 captions takes
    // room from the children. Realign reports this even in the middle of a batch.
    if (FItems.size() == 1)
        FTabs->Realign();
    return Count() - 1;
}

void TcrTabItems::Insert(int Index, const QString& Text)
{
    // A position outside the list moves to the nearest end: with 3 tabs, 10 becomes 3, which
    // appends.
    Index = std::clamp(Index, 0, Count());
    // A selected tab at or after the new one moves right by one, and the index goes with it. With
    // tab 1 selected, inserting at 1 makes the index 2, so the same caption stays selected and
    // FText stays right.
    if (FTabs->FTabIndex >= Index)
        ++FTabs->FTabIndex;
    FItems.insert(Index, Text);
    FTabs->TabsChanged();
    if (FItems.size() == 1)
        FTabs->Realign();
    FTabs->update();
}

// Removing the selected tab passes the selection to its left neighbour, or to the new first tab
// when there is none. This is reported through Click alone; CanChange and OnChange are not
// involved.
void TcrTabItems::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // Taken before the index is adjusted, because afterwards it no longer tells whether the
    // removed tab was the selected one.
    const bool wasSelected = FTabs->FTabIndex == Index;
    FItems.removeAt(Index);
    int& sel = FTabs->FTabIndex;
    // With A, B, C and C selected, deleting B turns 2 into 1, which is still C. With A selected,
    // deleting A gives -1, which the clamp below lifts to 0, now B.
    if (sel >= Index)
        --sel;
    sel = FItems.isEmpty() ? -1 : std::clamp(sel, 0, Count() - 1);
    FTabs->FText = sel >= 0 ? FItems[sel] : QString();
    FTabs->TabsChanged();
    if (FItems.isEmpty())
        FTabs->Realign();
    FTabs->update();
    if (wasSelected)
        FTabs->Click();
    FTabs->RefreshAMList();
}

void TcrTabItems::Put(int Index, const QString& Text)
{
    if (Index < 0 || Index >= Count())
        return;
    // A new text can alter the widths but not the number of tabs, so the children keep their room
    // and a repaint is enough.
    FItems[Index] = Text;
    if (Index == FTabs->FTabIndex)
        FTabs->FText = Text;
    FTabs->update();
}

void TcrTabItems::Clear()
{
    FItems.clear();
    // The selection is dropped silently: no CanChange, OnChange or Click.
    FTabs->FTabIndex = -1;
    FTabs->FText.clear();
    FTabs->RefreshAMList();
    FTabs->TabsChanged();
    FTabs->Realign();
    FTabs->update();
}

void TcrTabItems::AddStrings(const QStringList& Texts)
{
    ++FUpdating;
    for (const QString& t : Texts)
        Add(t);
    --FUpdating;
    FTabs->TabsChanged();
}

// ---- TcrCustomTabControl ----

TcrCustomTabControl::TcrCustomTabControl(QWidget* Parent)
    : QWidget(Parent), FTabs(std::make_unique<TcrTabItems>(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Moves now arrive without a pressed button too, so mouseMoveEvent has to test the button
    // itself.
    setMouseTracking(true);
    UpdateTabHeight();
}

TcrCustomTabControl::~TcrCustomTabControl()
{
    // The slots connected in SetImages capture this; they are cut off before the members they use
    // are destroyed. The image list itself is not owned.
    if (FImages)
        QObject::disconnect(FImages, nullptr, this, nullptr);
}

// Settles the tabs that need no more than an equal share, then divides the rest. For natural
// widths 30, 100, 100 and 201 pixels the first share is 67, so 30 is settled; 171 / 2 = 85 fits
// neither of the others, and the odd pixel goes to the first of them: 30, 86, 85.
std::vector<int> TcrCustomTabControl::CalcTabWidths(const std::vector<int>& Natural, int Available)
{
    const int n = int(Natural.size());
    std::vector<int> widths(size_t(n), 0);
    if (n == 0 || Available < n)
        return widths;
    std::vector<bool> remaining(size_t(n), true);
    int left = Available;
    int count = n;
    int share = 0;
    bool removed = true;
    // A settled tab takes no more than the share, so the share of the others never shrinks and may
    // grow enough to settle another one. The passes therefore repeat until one settles nothing.
    while (removed && count > 0) {
        removed = false;
        share = left / count;
        for (int i = 0; i < n; ++i)
            if (remaining[size_t(i)] && Natural[size_t(i)] <= share) {
                widths[size_t(i)] = Natural[size_t(i)];
                left -= Natural[size_t(i)];
                remaining[size_t(i)] = false;
                --count;
                removed = true;
            }
    }
    // Every tab has its natural width, so the row may end before Available is used up. Leaving
    // here also avoids dividing by zero below.
    if (count == 0)
        return widths;
    share = left / count;
    // The pixels the equal share leaves over go to the first tabs, one each.
    int extra = left - share * count;
    for (int i = 0; i < n; ++i)
        if (remaining[size_t(i)])
            widths[size_t(i)] = share + (extra-- > 0 ? 1 : 0);
    return widths;
}

void TcrCustomTabControl::UpdateTabHeight()
{
    // The taller of text plus 5 and image decides: a font height of 16 without images gives 21,
    // and 24 with the 3 added below.
    int h = QFontMetrics(font()).height() + 5;
    if (FImages && h < FImages->Height())
        h = FImages->Height();
    FTabHeight = h + 3;
}

void TcrCustomTabControl::Realign()
{
    TabsChanged();
    update();
}

QRect TcrCustomTabControl::TabArea() const
{
    return FOrientation == toTop ? QRect(0, 0, width(), FTabHeight)
                                 : QRect(0, height() - FTabHeight, width(), FTabHeight);
}

QRect TcrCustomTabControl::TabRow() const
{
    // The row lies inside the one-pixel edge, with 3 more pixels free on the side away from the
    // children. A 24 pixel area at the top gives a row from y 4 to 22.
    QRect r = TabArea().adjusted(1, 1, -1, -1);
    if (FOrientation == toTop)
        r.setTop(r.top() + 3);
    else
        r.setBottom(r.bottom() - 3);
    // Only the left margin is cut off here; TabWidths subtracts both margins from the pixels it
    // shares out.
    r.setLeft(r.left() + FLeftMargin);
    return r;
}

QRect TcrCustomTabControl::ClientArea() const
{
    QRect r = rect();
    if (FTabHidden || FTabs->Count() == 0)
        return r;
    if (FOrientation == toTop)
        r.setTop(r.top() + FTabHeight + 2);
    else
        r.setBottom(r.bottom() - FTabHeight - 2);
    return r;
}

int TcrCustomTabControl::GetImageIndex(int TabIndex) const
{
    // -1 means no image and stands when there is no handler or the handler leaves it alone.
    int index = -1;
    if (OnGetImageIndex)
        OnGetImageIndex(const_cast<TcrCustomTabControl*>(this), TabIndex, index);
    return index;
}

std::vector<int> TcrCustomTabControl::NaturalWidths() const
{
    const QFontMetrics fm(font());
    std::vector<int> natural;
    for (int i = 0; i < FTabs->Count(); ++i) {
        // The extra width must equal the insets in DrawTab, FTabMargin + 2 on each side. With a
        // margin of 4, a 50 pixel caption needs 62. With less, captions would be cut although the
        // row has room.
        int w = fm.horizontalAdvance((*FTabs)[i]) + 2 * FTabMargin + 4;
        if (FImages && GetImageIndex(i) >= 0)
            w += FImages->Width();
        natural.push_back(w);
    }
    return natural;
}

std::vector<int> TcrCustomTabControl::TabWidths() const
{
    return CalcTabWidths(NaturalWidths(), width() - FLeftMargin - FRightMargin);
}

QRect TcrCustomTabControl::TabRect(int Index) const
{
    const std::vector<int> widths = TabWidths();
    // A zero width means that the row has fewer pixels than tabs; such a tab has no rectangle,
    // like an index out of range.
    if (Index < 0 || Index >= int(widths.size()) || widths[size_t(Index)] == 0)
        return {};
    const QRect row = TabRow();
    int x = row.left();
    for (int i = 0; i < Index; ++i)
        x += widths[size_t(i)];
    return QRect(x, row.top(), widths[size_t(Index)], row.height());
}

// The widths are passed in so that a drag can test against the stored list and TabAt against the
// current one. The right end of a tab is exclusive, so a shared border belongs to one tab only.
int TcrCustomTabControl::TabAtWith(const QPoint& Pos, const std::vector<int>& Widths) const
{
    const QRect row = TabRow();
    if (Pos.y() < row.top() || Pos.y() > row.bottom())
        return -1;
    int x = row.left();
    for (size_t i = 0; i < Widths.size(); ++i) {
        if (Widths[i] > 0 && Pos.x() >= x && Pos.x() < x + Widths[i])
            return int(i);
        x += Widths[i];
    }
    return -1;
}

int TcrCustomTabControl::TabAt(const QPoint& Pos) const { return TabAtWith(Pos, TabWidths()); }

void TcrCustomTabControl::SetTabs(const QStringList& Value)
{
    // With the index at -1, selecting tab 0 below counts as a change and raises the events even if
    // tab 0 was selected before. CanChange can still refuse it, which leaves no tab selected.
    FTabIndex = -1;
    FText.clear();
    FTabs->Clear();
    FTabs->AddStrings(Value);
    if (FTabs->Count() > 0)
        SetTabIndex(0);
    else
        update();
}

bool TcrCustomTabControl::CanChange(int NewIndex)
{
    // A handler's answer replaces IsTabEnabled, which is asked only when there is no handler.
    if (OnChanging) {
        bool allow = true;
        OnChanging(this, NewIndex, allow);
        return allow;
    }
    return IsTabEnabled(NewIndex);
}

void TcrCustomTabControl::Click()
{
    if (OnClick)
        OnClick(this);
}

// Index and caption are stored before OnChange and Click, so handlers read the new selection. -1
// deselects; the current tab or an index out of range does nothing, not even Click.
void TcrCustomTabControl::SetTabIndex(int Value)
{
    if (Value == FTabIndex || Value < -1 || Value >= FTabs->Count())
        return;
    if (!CanChange(Value))
        return;
    FTabIndex = Value;
    FText = Value >= 0 ? (*FTabs)[Value] : QString();
    RefreshAMList();
    if (OnChange)
        OnChange(this);
    // No tab selected is no click on a tab.
    if (Value >= 0)
        Click();
    update();
}

void TcrCustomTabControl::SetTabIndexSilently(int Value)
{
    // Unlike SetTabIndex, an index out of range deselects instead of being ignored.
    FTabIndex = Value >= 0 && Value < FTabs->Count() ? Value : -1;
    FText = FTabIndex >= 0 ? (*FTabs)[FTabIndex] : QString();
    update();
}

void TcrCustomTabControl::SelectNext(bool Direction)
{
    const int n = FTabs->Count();
    if (n < 2)
        return;
    // Both ends wrap around. From no selection, forward gives 0 and backward gives -2, which wraps
    // to the last tab. A tab that refuses the change is not skipped; the selection then stays.
    int next = FTabIndex + (Direction ? 1 : -1);
    if (next >= n)
        next = 0;
    else if (next < 0)
        next = n - 1;
    SetTabIndex(next);
}

void TcrCustomTabControl::SetOrientation(TcrTabOrientation Value)
{
    if (FOrientation == Value)
        return;
    FOrientation = Value;
    Realign();
}

void TcrCustomTabControl::SetTabHidden(bool Value)
{
    if (FTabHidden == Value)
        return;
    FTabHidden = Value;
    Realign();
}

void TcrCustomTabControl::SetLeftMargin(int Value)
{
    FLeftMargin = Value;
    if (FTabs->Count() > 0)
        update();
}

void TcrCustomTabControl::SetRightMargin(int Value)
{
    FRightMargin = Value;
    if (FTabs->Count() > 0)
        update();
}

void TcrCustomTabControl::SetTabMargin(int Value)
{
    FTabMargin = std::max(Value, 0);
    if (FTabs->Count() > 0)
        update();
}

void TcrCustomTabControl::SetBackTextColor(TColor Value)
{
    FBackTextColor = Value;
    update();
}

void TcrCustomTabControl::SetBackColor(TColor Value)
{
    FBackColor = Value;
    update();
}

void TcrCustomTabControl::SetColor(TColor Value)
{
    FColor = Value;
    update();
}

void TcrCustomTabControl::RefreshAMList()
{
    if (FAMList)
        *FAMList = TabWidths();
}

void TcrCustomTabControl::SetAutoMove(bool Value)
{
    if (Value == AutoMove())
        return;
    // The existence of the list is the switch itself: AutoMove only tests the pointer.
    if (Value)
        FAMList = std::make_unique<std::vector<int>>(TabWidths());
    else
        FAMList.reset();
}

void TcrCustomTabControl::SetImages(TcrImageList* Value)
{
    if (FImages == Value)
        return;
    if (FImages)
        QObject::disconnect(FImages, nullptr, this, nullptr);
    FImages = Value;
    if (Value) {
        connect(Value, &TcrImageList::Changed, this, [this] {
            UpdateTabHeight();
            update();
        });
        // When the list dies before the control, the row falls back to the height of the text and
        // the children are aligned again.
        connect(Value, &QObject::destroyed, this, [this] {
            FImages = nullptr;
            UpdateTabHeight();
            Realign();
        });
    }
    UpdateTabHeight();
    Realign();
}

void TcrCustomTabControl::DoTabDrag()
{
    if (OnTabDrag)
        OnTabDrag(this);
}

void TcrCustomTabControl::DoMoved(int OldIndex, int NewIndex)
{
    if (OnMoved)
        OnMoved(this, OldIndex, NewIndex);
}

void TcrCustomTabControl::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    canvas.fillRect(rect(), TColorToQColor(ColorProfile.PanelColor));
    const QRect area = TabArea();
    canvas.setPen(TColorToQColor(ColorProfile.FrameColor));
    canvas.drawLine(area.bottomLeft(), area.bottomRight());
    if (FTabs->Count() > 0 && !FTabHidden) {
        canvas.fillRect(area, TColorToQColor(FBackColor));
        // A soft sunken edge around the row.
        canvas.setPen(TColorToQColor(clBtnShadow).darker(110));
        canvas.drawLine(area.topLeft(), area.topRight());
        canvas.drawLine(area.topLeft(), area.bottomLeft());
        canvas.setPen(TColorToQColor(clBtnHighlight));
        canvas.drawLine(area.bottomLeft(), area.bottomRight());
        canvas.drawLine(area.topRight(), area.bottomRight());
        canvas.setFont(font());
        const std::vector<int> widths = TabWidths();
        const QRect row = TabRow();
        int x = row.left();
        for (size_t i = 0; i < widths.size(); ++i) {
            if (widths[i] > 0)
                DrawTab(canvas, int(i), QRect(x, row.top(), widths[i], row.height()));
            x += widths[i];
        }
    }
    // The selected tab is painted far beyond the tab area. This fill covers the excess, since it
    // is clipped to everything outside the area, and so has to come after the tabs.
    canvas.setClipRegion(QRegion(rect()).subtracted(QRegion(area)));
    canvas.fillRect(rect(), TColorToQColor(FColor));
}

void TcrCustomTabControl::DrawTab(QPainter& Canvas, int Index, const QRect& Rect)
{
    // The insets alone would use up the width, so nothing is drawn.
    if (Rect.width() < 2 * FTabMargin + 4)
        return;
    QRect r = Rect;
    QColor textColor;
    if (Index == FTabIndex) {
        // Running out towards the children wipes the edge line under the selected tab, so it joins
        // the page when both have the same colour, as they do by default.
        if (FOrientation == toTop)
            r.setBottom(5000);
        else
            r.setTop(-5000);
        r.adjust(0, -1, 0, 1);
        Canvas.fillRect(r, TColorToQColor(GetTabBrush()));
        textColor = palette().color(QPalette::WindowText);
    } else {
        const int shift = FOrientation == toBottom ? 1 : 0;
        Canvas.setPen(TColorToQColor(clBtnFace));
        Canvas.drawLine(r.right(), r.top() + 2 + shift, r.right(), r.bottom() - 3 + shift);
        textColor = TColorToQColor(FBackTextColor);
    }
    QRect caption = Rect.adjusted(FTabMargin + 2, 0, -(FTabMargin + 2), 0);
    const int image = FImages ? GetImageIndex(Index) : -1;
    if (image >= 0) {
        // The reduced opacity of a disabled tab's image must not carry over to the caption or to
        // the next tabs.
        Canvas.save();
        if (!IsTabEnabled(Index))
            Canvas.setOpacity(0.4);
        FImages->Draw(Canvas, caption.left() - 2, caption.top(), image);
        Canvas.restore();
        caption.setLeft(caption.left() + FImages->Width());
    }
    Canvas.setPen(textColor);
    // A caption within its natural width is never cut; the natural width
    // counts it as written.
    const QString& full = (*FTabs)[Index];
    const QString text = Canvas.fontMetrics().horizontalAdvance(full) <= caption.width()
                             ? full
                             : Canvas.fontMetrics().elidedText(full, Qt::ElideRight, caption.width(), Qt::TextShowMnemonic);
    Canvas.drawText(caption, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic),
                    text);
}

void TcrCustomTabControl::resizeEvent(QResizeEvent*)
{
    update(TabArea().adjusted(0, -2, 0, 2));
}

void TcrCustomTabControl::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::FontChange) {
        UpdateTabHeight();
        Realign();
    }
    QWidget::changeEvent(Event);
}

void TcrCustomTabControl::mousePressEvent(QMouseEvent* Event)
{
    const int tab = TabAt(Event->position().toPoint());
    if (Event->button() == Qt::LeftButton && tab >= 0) {
        FStartedPoint = Event->position().toPoint();
        SetTabIndex(tab);
        FStarted = true;
    }
    QWidget::mousePressEvent(Event);
}

void TcrCustomTabControl::mouseMoveEvent(QMouseEvent* Event)
{
    if (!FStarted || !(Event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(Event);
        return;
    }
    const QPoint pos = Event->position().toPoint();
    if (FAMList) {
        // The stored widths stay as they are while captions are swapped. Current widths would move
        // the borders under a resting pointer when a wide and a narrow tab change places, and
        // could swap them straight back.
        const int over = TabAtWith(pos, *FAMList);
        if (pos != FStartedPoint) {
            FStartedPoint = QPoint();
            setCursor(over < 0 ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
            FDragCursor = true;
        }
        if (over >= 0 && FTabIndex >= 0 && over != FTabIndex) {
            FTabs->Exchange(over, FTabIndex);
            DoMoved(over, FTabIndex);
            // The selection follows the dragged caption, so FText stays valid.
            FTabIndex = over;
            update();
        }
    }
    // Needs no AutoMove, and repeats with each move outside the area while the button is held.
    if (!TabArea().contains(pos))
        DoTabDrag();
}

void TcrCustomTabControl::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FDragCursor)
        unsetCursor();
    FDragCursor = false;
    FStarted = false;
    QWidget::mouseReleaseEvent(Event);
}

// Only the first single & of a caption marks its accelerator; a doubled one is a literal & and is
// stepped over. In "A&&B&C" the scan skips the pair and finds C. The comparison ignores case, and
// true is returned even if SetTabIndex refuses the change.
bool TcrCustomTabControl::DialogChar(QChar Char)
{
    const QChar c = Char.toUpper();
    for (int i = 0; i < FTabs->Count(); ++i) {
        const QString& t = (*FTabs)[i];
        for (int k = 0; k + 1 < t.size(); ++k) {
            if (t[k] != QLatin1Char('&'))
                continue;
            if (t[k + 1] == QLatin1Char('&')) {
                ++k;
                continue;
            }
            if (t[k + 1].toUpper() == c) {
                SetTabIndex(i);
                return true;
            }
            break;
        }
    }
    return false;
}

void TcrCustomTabControl::keyPressEvent(QKeyEvent* Event)
{
    if ((Event->modifiers() & Qt::AltModifier) && !Event->text().isEmpty() && DialogChar(Event->text()[0])) {
        Event->accept();
        return;
    }
    QWidget::keyPressEvent(Event);
}

bool TcrCustomTabControl::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(Event);
        const int tab = TabAt(he->pos());
        if (tab < 0) {
            QToolTip::hideText();
            Event->ignore();
            return true;
        }
        QString hint = (*FTabs)[tab];
        const qsizetype amp = hint.indexOf(QStringLiteral("&&"));
        if (amp >= 0)
            hint.remove(amp, 1);
        QToolTip::showText(he->globalPos(), hint, this, TabRect(tab));
        return true;
    }
    return QWidget::event(Event);
}
