/*
 * Provides the controls that edit attribute values: number edits, a combo box that draws its
 * entries as text or samples, a check box and a tool bar. The combo box has one drawing routine,
 * DrawEntry, which its delegate calls for the rows of the open list and paintEvent for the closed
 * field, so both look alike. An entry's text may hold a name and a value around a separator, its
 * user data the number to draw. The check box and the tool bar report user actions through
 * callbacks, which may be unset.
 */
#include "kernel/attributes/frame/GrfAttrEditControls.h"

#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/StyleSamples.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace {

// Where the caption of a name list starts.
constexpr int CaptionLeft = 4;

// Draws the entries of the list's view as the list itself draws them.
class TGrfAttrListDelegate : public QStyledItemDelegate
{
public:
    explicit TGrfAttrListDelegate(TGrfAttrComboBox* Combo) : QStyledItemDelegate(Combo), FCombo(Combo) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // DrawEntry leaves its own pen and brush on the painter, so the state is saved for the
        // next row.
        Painter->save();
        Painter->setFont(Option.font);
        FCombo->DrawEntry(*Painter, Index.row(), Option.rect, Option.state.testFlag(QStyle::State_Selected));
        Painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // The width is still measured by Qt; only the height is replaced by the one set in
        // SetListItemHeight.
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FCombo->ListItemHeight());
    }

private:
    TGrfAttrComboBox* FCombo;
};

} // namespace

// ---- number edits -----------------------------------------------------------------------

TGrfAttrFloatEdit::TGrfAttrFloatEdit(QWidget* Parent) : TcrSpinEdit(Parent)
{
    SetNumberType(ntFloat);
    SetDisplayFormat(ffNumber);
    SetAllowUserInput(true);
}

TGrfAttrIntegerEdit::TGrfAttrIntegerEdit(QWidget* Parent) : TcrSpinEdit(Parent)
{
    SetNumberType(ntInteger);
    SetAllowUserInput(true);
}

// ---- the list ---------------------------------------------------------------------------

TGrfAttrComboBox::TGrfAttrComboBox(QWidget* Parent) : TcrComboBox(Parent)
{
    // The delegate is a child of the combo box it points to, so it is destroyed along with it.
    setItemDelegate(new TGrfAttrListDelegate(this));
}

void TGrfAttrComboBox::SetDrawKind(TGrfAttrListDraw Value)
{
    FDrawKind = Value;
    update();
}

void TGrfAttrComboBox::SetListItemHeight(int Value)
{
    // At least one pixel, so a row can't vanish. The view keeps the sizes it has measured, and the
    // new layout makes it ask the delegate again.
    FItemHeight = std::max(1, Value);
    view()->doItemsLayout();
}

int TGrfAttrComboBox::AddEntry(const QString& Text, const QVariant& Carried, bool Red)
{
    addItem(Text, Carried);
    const int index = count() - 1;
    // The role is set for red entries alone; for the others EntryRed reads an invalid variant,
    // which converts to false.
    if (Red)
        setItemData(index, true, RedRole);
    return index;
}

bool TGrfAttrComboBox::EntryRed(int Index) const { return itemData(Index, RedRole).toBool(); }

QString TGrfAttrComboBox::EntryName(int Index) const
{
    const QString text = itemText(Index);
    // Splits at the first separator, so later ones stay in the value. An entry without a separator
    // has no name, and its whole text is the value.
    const qsizetype at = text.indexOf(NameValueSeparator);
    return at < 0 ? QString() : text.left(at);
}

QString TGrfAttrComboBox::EntryValue(int Index) const
{
    const QString text = itemText(Index);
    const qsizetype at = text.indexOf(NameValueSeparator);
    return at < 0 ? text : text.mid(at + 1);
}

int TGrfAttrComboBox::IndexOfName(const QString& Name) const
{
    // The separator is tested as well, because EntryName also returns an empty string for an entry
    // without a name, and such an entry must not match an empty Name. The first match wins.
    for (int i = 0; i < count(); ++i)
        if (itemText(i).indexOf(NameValueSeparator) >= 0 && EntryName(i) == Name)
            return i;
    return -1;
}

QString TGrfAttrComboBox::EntryCaption(int Index) const
{
    switch (FDrawKind) {
    case ldCaption:
        return EntryValue(Index);
    case ldDefinition:
        // A definition reads as its value followed by its name in brackets.
        return EntryValue(Index) + QStringLiteral(" (") + EntryName(Index) + QLatin1Char(')');
    default:
        return itemText(Index);
    }
}

void TGrfAttrComboBox::DrawEntry(QPainter& Painter, int Index, const QRect& Rect, bool Highlighted) const
{
    if (Index < 0 || Index >= count())
        return;
    const QPalette& p = palette();
    // The brush stays set after the fill, since the samples use it as their background.
    Painter.setBrush(p.brush(Highlighted ? QPalette::Highlight : QPalette::Base));
    Painter.fillRect(Rect, Painter.brush());
    // Samples in white on the highlight and black elsewhere; red marks an
    // entry the link found missing.
    QColor pen = Highlighted ? QColor(Qt::white) : QColor(Qt::black);
    const bool text = FDrawKind == ldText || FDrawKind == ldCaption || FDrawKind == ldDefinition;
    if (text) {
        pen = EntryRed(Index) ? QColor(Qt::red) : p.color(Highlighted ? QPalette::HighlightedText : QPalette::Text);
        // Comes last so that grey wins over red and over the highlight in a disabled control.
        if (!isEnabled())
            pen = TColorToQColor(clGrayText);
    }
    Painter.setPen(pen);
    const QVariant carried = itemData(Index, Qt::UserRole);
    // An entry added without a carried value is drawn by its position, so the third one shows
    // sample 2.
    const int number = carried.isValid() ? carried.toInt() : Index;
    switch (FDrawKind) {
    case ldText:
    case ldDefinition:
        Painter.drawText(Rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         EntryCaption(Index));
        break;
    case ldCaption:
        Painter.drawText(Rect.adjusted(CaptionLeft, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         EntryCaption(Index));
        break;
    case ldDashStyle:
        DrawDashStyleSample(&Painter, Rect, number);
        break;
    case ldStartCapStyle:
        DrawCapStyleSample(&Painter, Rect, number, true);
        break;
    case ldEndCapStyle:
        DrawCapStyleSample(&Painter, Rect, number, false);
        break;
    case ldCapZoomWidth:
        DrawCapZoomWidthSample(&Painter, Rect, number);
        break;
    case ldCapZoomHeight:
        DrawCapZoomHeightSample(&Painter, Rect, number);
        break;
    case ldCapShift:
        DrawCapShiftSample(&Painter, Rect, number);
        break;
    case ldDashCap:
        DrawDashCapSample(&Painter, Rect, number);
        break;
    case ldHatchStyle:
        DrawHatchStyleSample(&Painter, Rect, number);
        break;
    }
}

void TGrfAttrComboBox::showPopup()
{
    // The base call must come first, as it creates and sizes the list that is then resized. With
    // rows of 50, six entries and room for eight, the height becomes 6 * 50 + 4 = 304.
    TcrComboBox::showPopup();
    // Rows of the owner's height, not of the font's.
    if (QWidget* list = view()->parentWidget(); list && list->isVisible() && FItemHeight != ItemHeight())
        list->resize(list->width(), FItemHeight * std::min(maxVisibleItems(), count()) + 4);
}

void TGrfAttrComboBox::paintEvent(QPaintEvent* e)
{
    TcrComboBox::paintEvent(e);
    if (currentIndex() < 0)
        return;
    // The selection area shows the current entry drawn as in the list.
    const QRect area(QPoint(2, 3), QPoint(width() - ButtonWidth() - 3 - 1, height() - 3 - 1));
    QPainter painter(this);
    painter.setFont(font());
    // Keeps a long text or a wide sample off the frame and the drop-down button, which the base
    // class has already painted.
    painter.setClipRect(area);
    // While the list is open the highlight belongs to its rows, so the field drops its own.
    DrawEntry(painter, currentIndex(), area, hasFocus() && !DroppedDown());
}

// ---- palette button, combo edit, check box ------------------------------------------------

TGrfAttrColorPaletteButton::TGrfAttrColorPaletteButton(QWidget* Parent) : TColorPaletteButton(Parent) {}

TGrfAttrComboEdit::TGrfAttrComboEdit(QWidget* Parent) : TcrComboEdit(Parent) { SetAllowUserInput(true); }

TGrfAttrCheckBox::TGrfAttrCheckBox(QWidget* Parent) : TcrCheckBox(Parent)
{
    // clicked comes from the user and not from setChecked(), so loading a value into the box
    // doesn't report a change.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

// ---- tool bar ---------------------------------------------------------------------------

TGrfAttrToolBar::TGrfAttrToolBar(QWidget* Parent) : QToolBar(Parent)
{
    setMovable(false);
    setFloatable(false);
    setContentsMargins(0, 0, 0, 0);
    if (layout()) {
        layout()->setSpacing(0);
        layout()->setContentsMargins(0, 0, 0, 0);
    }
    setIconSize(QSize(16, 16));
    // The bar itself takes the keyboard focus; its buttons are set to refuse it in AddButton.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, TColorToQColor(clBtnFace));
    setPalette(p);
    setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
}

QAction* TGrfAttrToolBar::AddButton(const QString& Hint, int ImageIndex, TButtonKind Kind)
{
    auto* action = new QAction(this);
    action->setToolTip(Hint);
    action->setText(Hint);
    if (const TBtnImageList* images = SharedButtonImages(); images && images->Loaded())
        action->setIcon(images->GetIcon(ImageIndex));
    action->setProperty("ImageIndex", ImageIndex);
    if (Kind != bkPlain)
        action->setCheckable(true);
    if (Kind == bkRadio) {
        // The group is created with the first radio button and shared by all later ones, so a bar
        // has one exclusive choice.
        if (!FRadioGroup) {
            FRadioGroup = new QActionGroup(this);
            FRadioGroup->setExclusive(true);
        }
        FRadioGroup->addAction(action);
    }
    addAction(action);
    // The button widget exists only after addAction, so its width and focus can't be set any
    // earlier.
    if (QWidget* button = widgetForAction(action)) {
        button->setFixedWidth(ButtonWidth);
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The index reported to OnButtonClick is the position in FButtons; separators aren't counted.
    const int index = int(FButtons.size());
    FButtons.push_back(action);
    connect(action, &QAction::triggered, this, [this, index] {
        if (OnButtonClick)
            OnButtonClick(index);
    });
    return action;
}

void TGrfAttrToolBar::AddSeparator()
{
    auto* blank = new QWidget(this);
    blank->setFixedWidth(SeparatorWidth);
    addWidget(blank);
}

QAction* TGrfAttrToolBar::Button(int Index) const
{
    return Index >= 0 && Index < ButtonCount() ? FButtons[size_t(Index)] : nullptr;
}

int TGrfAttrToolBar::ButtonAtStep(int X) const
{
    // Division rounds towards zero, so without this test a small negative X would hit button 0.
    if (X < 0)
        return -1;
    // Assumes a separator after each button. A point on a separator belongs to the button before
    // it, and one past the last step gives -1.
    const int index = X / (ButtonWidth + SeparatorWidth);
    return index < ButtonCount() ? index : -1;
}
