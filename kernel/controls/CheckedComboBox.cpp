/*
 * A read-only edit with a button that drops down a list of checkable items; the edit shows the
 * checked captions, separated by commas. FOrder holds the checked indexes in the order of
 * checking, and the text is built from it. Item states, FOrder and text must agree, so code that
 * sets item states itself raises FFilling to keep listItemChanged out. Clicks in the list arrive
 * through listItemChanged, calls from the program through SetChecked, and both use addChecked and
 * removeChecked.
 */
#include "kernel/controls/CheckedComboBox.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int ButtonWidth = 16;

const QString& noRoomMessage()
{
    static const QString text = QStringLiteral("There is no room for Selected");
    return text;
}

QIcon popupGlyph()
{
    // Loaded on the first call and then shared by all the boxes. A failed load is remembered too
    // and leaves an empty icon.
    static const QIcon icon = [] {
        QImage image;
        return LoadResourceBitmap(QStringLiteral("BTNCHECKPOPUP"), image) ? QIcon(QPixmap::fromImage(image))
                                                                          : QIcon();
    }();
    return icon;
}

} // namespace

TCheckedComboBox::TCheckedComboBox(QWidget* Parent)
    : QFrame(Parent), FCapSelAll(QStringLiteral("&Select All")), FCapDeselAll(QStringLiteral("&DeSelect All"))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Neither the frame nor the button takes the focus, so OnEnter and OnExit can follow the
    // edit's focus alone.
    setFocusPolicy(Qt::NoFocus);

    FEdit = new QLineEdit(this);
    FEdit->setReadOnly(true);
    FEdit->setFrame(false);
    FEdit->installEventFilter(this);
    setEditColor(clWhite);

    FButton = new QToolButton(this);
    FButton->setIcon(popupGlyph());
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setAutoRaise(false);
    connect(FButton, &QToolButton::clicked, this, [this] { DropDown(); });

    FPrivForm = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    // The press that closes the list on the button must not open it again.
    FPrivForm->setAttribute(Qt::WA_NoMouseReplay);
    FPrivForm->setAutoFillBackground(true);
    FPrivForm->setBackgroundRole(QPalette::Base);
    FListBox = new QListWidget(FPrivForm);
    FListBox->setFrameShape(QFrame::NoFrame);
    FListBox->installEventFilter(this);
    FListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) { listItemChanged(Item); });

    FPopup = new QMenu(FListBox);
    FSelectAll = FPopup->addAction(FCapSelAll);
    FDeSelectAll = FPopup->addAction(FCapDeselAll);
    connect(FSelectAll, &QAction::triggered, this, [this] { SetCheckedAll(this); });
    connect(FDeSelectAll, &QAction::triggered, this, [this] { SetUnCheckedAll(this); });
    connect(FListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { FPopup->popup(FListBox->viewport()->mapToGlobal(At)); });

    resize(121, 24);
    adjustLayout();
}

TCheckedComboBox::~TCheckedComboBox() = default;

void TCheckedComboBox::setEditColor(TColor Color)
{
    QPalette p = FEdit->palette();
    p.setColor(QPalette::Base, TColorToQColor(Color));
    FEdit->setPalette(p);
}

// Takes effect at once, whether or not the edit has the focus; the next focus change sets the
// colour anew.
void TCheckedComboBox::SetNotFocusColor(TColor Value)
{
    FNotFocusColor = Value;
    setEditColor(Value);
}

void TCheckedComboBox::changed()
{
    if (OnChange)
        OnChange(this);
}

QString TCheckedComboBox::Text() const { return FEdit->text(); }

// Two items may share a caption. With items A, B, A checked from last to first, FOrder is 2, 1, 0
// and the text "A,B"; unchecking the last one gives "B,A".
void TCheckedComboBox::showText()
{
    // The entries in check order, each caption once.
    QStringList entries;
    for (int index : FOrder)
        if (!entries.contains(FItems[index]))
            entries << FItems[index];
    FEdit->setText(entries.join(QLatin1Char(',')));
    FEdit->setCursorPosition(0);
}

bool TCheckedComboBox::addChecked(int Index)
{
    const QString& caption = FItems[Index];
    // The added 1 stands for the comma. The caption fits while its length, the present text and
    // that 1 together do not exceed MaxTextLength. On refusal nothing has changed yet, and the
    // caller must leave the item unchecked.
    if (caption.length() + FEdit->text().length() + 1 >= MaxTextLength + 1) {
        MessageInfo(noRoomMessage());
        return false;
    }
    FOrder.push_back(Index);
    showText();
    return true;
}

bool TCheckedComboBox::removeChecked(int Index)
{
    const auto it = std::find(FOrder.begin(), FOrder.end(), Index);
    if (it == FOrder.end())
        return false;
    FOrder.erase(it);
    showText();
    return true;
}

bool TCheckedComboBox::Checked(int Index) const
{
    if (Index < 0 || Index >= FListBox->count())
        return false;
    return FListBox->item(Index)->checkState() == Qt::Checked;
}

void TCheckedComboBox::SetChecked(int Index, bool Value)
{
    if (Index < 0 || Index >= FListBox->count() || Checked(Index) == Value)
        return;
    // The text comes first because it can refuse the check; the item is touched only after it has
    // agreed. FFilling then keeps listItemChanged from handling the same change again, and
    // OnChange fires once.
    const bool done = Value ? addChecked(Index) : removeChecked(Index);
    if (!done)
        return;
    FFilling = true;
    FListBox->item(Index)->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
    FFilling = false;
    changed();
}

void TCheckedComboBox::listItemChanged(QListWidgetItem* Item)
{
    if (FFilling)
        return;
    const int index = FListBox->row(Item);
    if (index < 0 || index >= FItems.size())
        return;
    const bool checked = Item->checkState() == Qt::Checked;
    const bool inText = std::find(FOrder.begin(), FOrder.end(), index) != FOrder.end();
    // The list reports changes other than check marks as well. If the state already agrees with
    // FOrder, there is nothing to do.
    if (checked == inText)
        return;
    if (checked) {
        if (!addChecked(index)) {
            // Refused: the list must not show a check that the text lacks.
            FFilling = true;
            Item->setCheckState(Qt::Unchecked);
            FFilling = false;
            return;
        }
    } else {
        removeChecked(index);
    }
    changed();
}

// Without a quote style this is the edit's text. Otherwise the captions are quoted one by one, and
// a quote inside a caption is doubled: with single quotes a'b becomes 'a''b'.
QString TCheckedComboBox::GetText() const
{
    if (FQuoteStyle == qsNone)
        return FEdit->text();
    QStringList entries;
    for (int index : FOrder)
        if (!entries.contains(FItems[index]))
            entries << FItems[index];
    if (entries.isEmpty())
        return QString();
    const QString quote = FQuoteStyle == qsSingle ? QStringLiteral("'") : QStringLiteral("\"");
    QStringList quoted;
    for (QString entry : entries)
        quoted << quote + entry.replace(quote, quote + quote) + quote;
    return quoted.join(QLatin1Char(','));
}

// Starts again with nothing checked and does not call OnChange. Items are added in the order of
// FItems, because one index serves both the list and FItems throughout.
void TCheckedComboBox::fillList()
{
    FFilling = true;
    FListBox->clear();
    FOrder.clear();
    FEdit->clear();
    for (const QString& caption : FItems) {
        auto* item = new QListWidgetItem(caption, FListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    FFilling = false;
}

void TCheckedComboBox::SetItems(const QStringList& Value)
{
    FItems = Value;
    // The captions are sorted before the list is filled; sorting the list widget instead would
    // break the shared index.
    if (FSorted)
        FItems.sort(Qt::CaseInsensitive);
    fillList();
}

void TCheckedComboBox::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    FSorted = Value;
    // Switching sorting on refills the list, which drops the checks. Switching it off keeps the
    // present order and the checks.
    if (FSorted)
        SetItems(FItems);
}

void TCheckedComboBox::SetColumns(int Value)
{
    // 0 and 1 both mean a single column, and negative values become 0. The column width is set in
    // DropDown, once the width of the list is known.
    FColumns = std::max(0, Value);
    // Several columns: the items run down a column and wrap into the next.
    FListBox->setFlow(QListView::TopToBottom);
    FListBox->setWrapping(FColumns > 1);
}

void TCheckedComboBox::SetDropDownLines(int Value)
{
    // Values outside 6 to 10 are ignored, not clamped.
    if (Value >= 6 && Value <= 10)
        FDropDownLines = Value;
}

void TCheckedComboBox::Clear()
{
    FItems.clear();
    fillList();
}

void TCheckedComboBox::SetCheckedAll(QObject*)
{
    // The states are set under FFilling, so OnChange is called once at the end and not for each
    // item. The check order becomes the list order.
    FFilling = true;
    FOrder.clear();
    for (int i = 0; i < FListBox->count(); ++i) {
        FListBox->item(i)->setCheckState(Qt::Checked);
        FOrder.push_back(i);
    }
    FFilling = false;
    showText();
    changed();
}

void TCheckedComboBox::SetUnCheckedAll(QObject*)
{
    FFilling = true;
    FOrder.clear();
    for (int i = 0; i < FListBox->count(); ++i)
        FListBox->item(i)->setCheckState(Qt::Unchecked);
    FFilling = false;
    showText();
    changed();
}

bool TCheckedComboBox::DroppedDown() const { return FPrivForm->isVisible(); }

void TCheckedComboBox::DropDown()
{
    if (DroppedDown())
        return;
    // Called before the sizes are worked out, so items that a handler fills in here already count
    // for this opening.
    if (OnClick)
        OnClick(this);
    // With several columns the number of lines follows from the items and replaces the one set
    // before: 25 items in 3 columns give 25 / 3 + 1 = 9. 50 items would give 17, which the clamp
    // below cuts to 10.
    if (FColumns > 1)
        FDropDownLines = FItems.size() / FColumns + 1;
    FDropDownLines = std::clamp(FDropDownLines, 6, 10);
    FPrivForm->setFont(font());
    FListBox->setFont(font());
    int itemHeight = FListBox->count() > 0 ? FListBox->sizeHintForRow(0) : 0;
    // An empty list has no row to measure, so the font's height stands in.
    if (itemHeight <= 0)
        itemHeight = FListBox->fontMetrics().height();
    const QSize size(width(), itemHeight * FDropDownLines + 4);
    FPrivForm->resize(size);
    FListBox->setGeometry(0, 0, size.width(), size.height());
    if (FColumns > 1)
        FListBox->setGridSize(QSize(std::max(1, size.width() / FColumns), itemHeight));
    else
        FListBox->setGridSize(QSize());
    // Set again at each opening, so captions changed since the menu was built appear.
    FSelectAll->setText(FCapSelAll);
    FDeSelectAll->setText(FCapDeselAll);
    FPrivForm->move(mapToGlobal(QPoint(0, height())));
    FPrivForm->show();
    FListBox->setFocus(Qt::PopupFocusReason);
}

void TCheckedComboBox::CloseUp() { FPrivForm->hide(); }

bool TCheckedComboBox::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FEdit) {
        if (Event->type() == QEvent::FocusIn) {
            setEditColor(clWhite);
            if (OnEnter)
                OnEnter(this);
        } else if (Event->type() == QEvent::FocusOut) {
            setEditColor(FNotFocusColor);
            if (OnExit)
                OnExit(this);
        }
    } else if (Watched == FListBox && Event->type() == QEvent::KeyPress) {
        // Returning true consumes the key, so Escape closes the list and goes no further.
        if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
            CloseUp();
            return true;
        }
    }
    return QFrame::eventFilter(Watched, Event);
}

void TCheckedComboBox::adjustLayout()
{
    // The height follows the font, whatever was asked for: a font height of 16 gives 24. Called
    // from resizeEvent, the resize here leads back into this method, and the comparison ends that,
    // since the height then matches.
    const int h = fontMetrics().height() + 8;
    if (height() != h)
        resize(width(), h);
    const QRect client = contentsRect();
    // The 3 spare pixels are gaps around the button. At a width of 121 the frame leaves 119, so
    // the edit gets 100, and the button starts 1 pixel after it and ends 2 before the edge.
    const int editWidth = std::max(0, client.width() - ButtonWidth - 3);
    FEdit->setGeometry(client.left(), client.top(), editWidth, client.height());
    FButton->setGeometry(client.left() + editWidth + 1, client.top() + 1, ButtonWidth,
                         std::max(0, client.height() - 2));
}

void TCheckedComboBox::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    adjustLayout();
}

void TCheckedComboBox::changeEvent(QEvent* e)
{
    QFrame::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        adjustLayout();
    else if (e->type() == QEvent::EnabledChange) {
        // A child disabled by its own setEnabled(false) does not come back with its parent, so
        // enabling has to be passed on just as disabling is.
        FEdit->setEnabled(isEnabled());
        FButton->setEnabled(isEnabled());
    }
}
