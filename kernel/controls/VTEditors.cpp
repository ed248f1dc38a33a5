/*
 * Runs the in-place edit of one tree cell, from choosing an editor control to writing the result
 * back as text. Create pairs a control with its link; PrepareEdit binds both to a cell, lets the
 * host adjust the control, loads the cell text and only then connects the change signals.
 * SetBounds and BeginEdit place and show the control, and EndEdit or CancelEdit closes it for
 * good. While it is open, changes pass through EditorChange to the host, and the event filter
 * turns keys and focus loss into calls on the tree, which ends the edit. FStopping is shared by
 * these paths and shuts out calls that come back in while the edit closes. The colour text
 * functions and the name=value helpers convert between cell text and what the controls hold.
 */
#include "kernel/controls/VTEditors.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

const QChar NameValueSeparator = u'=';

// The name part of a name=value item; empty when it has no separator.
QString itemName(const QString& Item)
{
    // The first separator splits the item: "a=b=c" has the name "a" and the value "b=c".
    const qsizetype at = Item.indexOf(NameValueSeparator);
    return at < 0 ? QString() : Item.left(at);
}

// What a name=value item shows: its value; other items show themselves.
QString itemValue(const QString& Item)
{
    const qsizetype at = Item.indexOf(NameValueSeparator);
    return at < 0 ? Item : Item.mid(at + 1);
}

// Changes only how the drop-down list draws an item. The item's own text stays the full
// name=value, which loading and reading the combo box depend on.
class TValuePartDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& Value, const QLocale&) const override { return itemValue(Value.toString()); }
};

Qt::Alignment qtAlignment(TAlignment Value)
{
    switch (Value) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// A Boolean cell text: "True"/"False" without regard to case, or a number
// (0 false, any other true).
bool tryTextToBool(const QString& Text, bool& Value)
{
    // Value is written only on success, so a caller's default survives an unreadable text. "0"
    // gives false, "2" gives true, and an empty text depends on the number reader.
    const QString t = Text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        Value = true;
        return true;
    }
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        Value = false;
        return true;
    }
    double number = 0;
    if (!TryTextToFloat(t, number, FormatSettings().DecimalSeparator))
        return false;
    Value = number != 0;
    return true;
}

struct TColorName
{
    const char* Name;
    TColor Color;
};

// The named colours that colour cells may hold, the standard ones first.
const TColorName ColorNames[] = {
    {"clBlack", RGB(0, 0, 0)},
    {"clMaroon", RGB(128, 0, 0)},
    {"clGreen", RGB(0, 128, 0)},
    {"clOlive", RGB(128, 128, 0)},
    {"clNavy", RGB(0, 0, 128)},
    {"clPurple", RGB(128, 0, 128)},
    {"clTeal", RGB(0, 128, 128)},
    {"clGray", RGB(128, 128, 128)},
    {"clSilver", RGB(192, 192, 192)},
    {"clRed", RGB(255, 0, 0)},
    {"clLime", RGB(0, 255, 0)},
    {"clYellow", RGB(255, 255, 0)},
    {"clBlue", RGB(0, 0, 255)},
    {"clFuchsia", RGB(255, 0, 255)},
    {"clAqua", RGB(0, 255, 255)},
    {"clWhite", RGB(255, 255, 255)},
    {"clMoneyGreen", RGB(192, 220, 192)},
    {"clSkyBlue", RGB(166, 202, 240)},
    {"clCream", RGB(255, 251, 240)},
    {"clMedGray", RGB(160, 160, 164)},
    {"clLtGray", RGB(192, 192, 192)},
    {"clDkGray", RGB(128, 128, 128)},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};

// The kinds whose edit ends when the focus leaves them. A check box or colour button stays open on
// focus loss and is closed by a key or by the tree.
bool isTextEditor(TVTEditorType Kind)
{
    return Kind != etCheckBox && Kind != etColor;
}

} // namespace

QString ColorToString(TColor Color)
{
    // The first match wins, so table order decides between names of equal colour: RGB(128, 128,
    // 128) gives "clGray", not "clDkGray", and RGB(192, 192, 192) gives "clSilver", not
    // "clLtGray". Reading accepts both names of such a pair.
    for (const TColorName& c : ColorNames)
        if (c.Color == Color)
            return QString::fromLatin1(c.Name);
    // The unsigned cast keeps a negative colour at eight digits instead of a minus sign; the
    // number 0x30201 becomes "$00030201".
    return QLatin1Char('$') + QStringLiteral("%1").arg(uint32_t(Color), 8, 16, QLatin1Char('0')).toUpper();
}

bool TryStringToColor(const QString& Text, TColor& Color)
{
    const QString t = Text.trimmed();
    for (const TColorName& c : ColorNames)
        if (t.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
            Color = c.Color;
            return true;
        }
    // Parsed in 64 bits so that both spellings of one colour pass the range check: "-1" and
    // "$FFFFFFFF" end as the same 32 bits. Color stays untouched when the text is refused.
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // A colour is 32 bits, stored signed or unsigned.
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        return false;
    Color = TColor(uint32_t(v));
    return true;
}

bool AllParentsExpanded(const TCustomVirtualStringTree& Tree, PVirtualNode Node)
{
    if (!Node)
        return false;
    // Node's own state is not looked at. A node directly below the root gives true, as the loop
    // has no ancestor to test; a null node gives false.
    for (PVirtualNode p = Node->Parent; p && p != Tree.RootNode(); p = p->Parent)
        if (!Tree.Expanded(p))
            return false;
    return true;
}

// --- editor controls ---------------------------------------------------------------

TcrVTComboBox::TcrVTComboBox(QWidget* Parent) : TcrVTEditorOf<TcrComboBox>(Parent)
{
    // The cell text stays in the box even when it matches no item.
    setEditable(true);
    // Without this, Enter on a free text would add that text to the items.
    setInsertPolicy(QComboBox::NoInsert);
    // The view does not take ownership of a delegate set on it, so the delegate is made a child of
    // the view and is freed with it.
    view()->setItemDelegate(new TValuePartDelegate(view()));
}

int TcrVTComboBox::DropDownWidth() const
{
    // Measured in the list's font, which may differ from the font of the combo box.
    const QFontMetrics fm(view()->font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(itemValue(itemText(i))));
    // With a widest item of 96 pixels this gives 100; a scroll bar of 17 makes it 117, and a combo
    // box 120 wide raises the result to 120.
    int width = widest + 4;
    if (count() > maxVisibleItems())
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(width, this->width());
}

void TcrVTComboBox::showPopup()
{
    // The list is moved into its popup window by the base call, so the resize has to follow it.
    // The comparison with window() keeps the resize off the window that holds the combo box.
    TcrVTEditorOf<TcrComboBox>::showPopup();
    if (QWidget* popup = view()->window(); popup && popup != window())
        popup->resize(DropDownWidth(), popup->height());
}

void TcrVTComboEdit::SetValue(const QVariant& Value)
{
    // Stored first, because the report below reads the value back through GetEditedValue. Typing
    // in the field changes the text but not FValue; the two are separate, and the cell receives
    // the text.
    FValue = Value;
    if (OnGetText && FLink) {
        const QSignalBlocker quiet(this);
        // The text shown comes from the host; the change is reported once below.
        setText(OnGetText(*FLink, FLink->Tree(), FLink->Node(), FLink->Column()));
    }
    if (FLink)
        FLink->EditorChange();
}

// Uses clicked rather than toggled: setChecked from code, as when the cell is loaded, does not
// emit it, so only the user's action is reported.
TcrVTCheckBox::TcrVTCheckBox(QWidget* Parent) : TcrVTEditorOf<TcrCheckBox>(Parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

// --- the link ---------------------------------------------------------------------

std::shared_ptr<TcrVTEditorLink> TcrVTEditorLink::Create(QWidget* Owner, TVTEditorType EditorType)
{
    // Built with new because the constructor is private and out of reach of make_shared.
    std::shared_ptr<TcrVTEditorLink> link(new TcrVTEditorLink(EditorType));
    QWidget* widget = nullptr;
    TcrVTEditor* editor = nullptr;
    // The control and the TcrVTEditor part are separate bases of one object, so both pointers are
    // taken here, where the concrete type is known.
    auto make = [&](auto* e) {
        widget = e;
        editor = e;
    };
    switch (EditorType) {
    case etEdit:
        make(new TcrVTEdit(Owner));
        break;
    case etNumeric:
        make(new TcrVTNumericEdit(Owner));
        break;
    case etSpin:
        make(new TcrVTSpinEdit(Owner));
        break;
    case etDate:
        make(new TcrVTDateEdit(Owner));
        break;
    case etTime:
        make(new TcrVTTimeEdit(Owner));
        break;
    case etComboBox:
        make(new TcrVTComboBox(Owner));
        break;
    case etComboEdit:
        make(new TcrVTComboEdit(Owner));
        break;
    case etCheckBox:
        make(new TcrVTCheckBox(Owner));
        break;
    case etColor:
        make(new TcrVTColorButton(Owner));
        break;
    }
    widget->hide();
    // The editor owns the link, while the link's FEditor is a QPointer that owns nothing. Making
    // both sides owning would form a cycle that keeps the link alive.
    editor->FRefLink = link;
    editor->FLink = link.get();
    link->FEditor = widget;
    return link;
}

TcrVTEditorLink::~TcrVTEditorLink()
{
    // Only reached when the editor let go of the link (it is being freed).
    if (auto* editor = dynamic_cast<TcrVTEditor*>(FEditor.data()); editor && editor->FLink == this)
        editor->FLink = nullptr;
}

bool TcrVTEditorLink::PrepareEdit(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column)
{
    // A link whose edit has been ended or cancelled stays in the stopping state, so it cannot be
    // prepared again; each edit needs a new link.
    if (FStopping || !FEditor)
        return false;
    auto* tree = dynamic_cast<TcrCustomTreeView*>(Tree);
    if (!tree)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // The cell is recorded before the host's handler runs, as the handler, or an OnGetText it sets
    // off, may ask the link for its tree, node and column.
    FTree = tree;
    FNode = Node;
    FColumn = Column;
    FEditor->hide();
    // A child of the viewport shares its coordinates, so the cell rectangle used in SetBounds can
    // be applied directly.
    FEditor->setParent(tree->viewport());
    FEditor->setLayoutDirection(tree->layoutDirection());
    FAlignment = Qt::AlignLeft;
    if (tree->Header().Columns().IsValidColumn(Column))
        FAlignment = qtAlignment(tree->Header().Columns().Items(Column)->Alignment());
    // Left and right swap in a right-to-left tree: a right-justified column then gives AlignLeft.
    // Centred text stays centred.
    if (FEditor->layoutDirection() == Qt::RightToLeft && FAlignment != Qt::AlignHCenter)
        FAlignment = FAlignment == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
    // Has to come before the text is loaded: the load depends on what the host sets here, such as
    // the number type, the combo box items or the colour button's OnClick.
    if (FOnPrepareEditor)
        FOnPrepareEditor(*this, tree, Node, Column);
    loadFromText(tree->Text(Node, Column));
    // The loaded value is the base for detecting changes. Connecting after this point keeps the
    // loading itself from being reported as an edit.
    FLastValue = GetEditedValue();
    connectChanges();
    FEditor->installEventFilter(this);
    return true;
}

// The casts rely on FEditorType naming the class that Create built. Texts that cannot be read fall
// back per kind: numbers, check boxes and colours keep what the control had, and a combo box takes
// the text as free text.
void TcrVTEditorLink::loadFromText(const QString& Text)
{
    switch (FEditorType) {
    case etEdit:
    case etComboEdit: {
        auto* e = static_cast<TcrCustomEdit*>(FEditor.data());
        e->SetAlignment(FAlignment);
        e->setText(Text);
        break;
    }
    case etNumeric:
    case etSpin: {
        auto* e = static_cast<TcrNumericEdit*>(FEditor.data());
        const QString t = Text.trimmed();
        bool ok = false;
        QVariant v;
        switch (e->NumberType()) {
        case ntFloat: {
            double d = 0;
            QString plain = t;
            // Grouping blanks would make the number unreadable: with a comma as decimal sign, "1
            // 234,5" is read as "1234,5".
            plain.remove(u' ').remove(QChar(0x00A0));
            ok = TryTextToFloat(plain, d, FormatSettings().DecimalSeparator);
            v = d;
            break;
        }
        case ntInteger:
            // A number beyond 32 bits, such as "3000000000", fails here, and the prepared value
            // stays.
            v = t.toInt(&ok);
            break;
        case ntInt64:
            // Read like an integer; the prepared value stays when the text is
            // no number.
            v = t.toLongLong(&ok);
            break;
        }
        if (ok)
            e->SetValue(v);
        break;
    }
    case etDate: {
        auto* e = static_cast<TcrDateEdit*>(FEditor.data());
        TDateTime d = 0;
        e->SetDate(TryStrToDate(Text, d) ? d : Date());
        break;
    }
    case etTime: {
        auto* e = static_cast<TcrTimeEdit*>(FEditor.data());
        TDateTime t = 0;
        e->SetTime(TryStrToTime(Text, t) ? t : Time());
        break;
    }
    case etComboBox: {
        auto* e = static_cast<TcrVTComboBox*>(FEditor.data());
        // Names are tried before whole texts, since the cell stores the name: with the item
        // "1=One" the cell text "1" selects it, even if a plain item "1" comes earlier.
        int found = -1;
        for (int i = 0; i < e->count() && found < 0; ++i)
            if (e->itemText(i).contains(NameValueSeparator) && itemName(e->itemText(i)) == Text)
                found = i;
        if (found < 0)
            found = e->findText(Text, Qt::MatchExactly);
        // Index -1 clears the edit line of an editable combo box, so the free text must be set
        // after it.
        e->setCurrentIndex(found);
        if (found < 0)
            e->setEditText(Text);
        break;
    }
    case etCheckBox: {
        bool checked = false;
        if (tryTextToBool(Text, checked))
            static_cast<TcrVTCheckBox*>(FEditor.data())->setChecked(checked);
        break;
    }
    case etColor: {
        auto* e = static_cast<TcrVTColorButton*>(FEditor.data());
        TColor color = 0;
        if (TryStringToColor(Text, color))
            e->SetColor(color);
        else
            WriteLogLine(mtWrn, QStringLiteral("Cell editor: \"%1\" is not a colour, kept %2")
                                        .arg(Text)
                                        .arg(int32_t(e->Color())));
        // A handler set by the host in OnPrepareEditor wins; the standard colour dialog is
        // attached only where there is none.
        if (!e->OnClick) {
            QPointer<TcrVTColorButton> button = e;
            e->OnClick = [button](QObject*) {
                TAplikRes* res = AplikRes();
                if (!button || !res)
                    return;
                QColor c = TColorToQColor(button->Color());
                if (res->SelectColor(c, false))
                    button->SetColor(QColorToTColor(c));
            };
        }
        break;
    }
    }
}

void TcrVTEditorLink::connectChanges()
{
    // Preparing the same link again must not connect twice, or one change would be reported twice.
    if (FConnected)
        return;
    FConnected = true;
    // Numbers, dates and times report a change only when the value moved,
    // not at every keystroke that leaves it as it was.
    auto valueChange = [this] {
        const QVariant v = GetEditedValue();
        if (v == FLastValue)
            return;
        // Stored before reporting: if the host's handler alters the editor's text, this runs again
        // and compares with the new value.
        FLastValue = v;
        EditorChange();
    };
    switch (FEditorType) {
    case etEdit:
    case etComboEdit:
        connect(static_cast<QLineEdit*>(FEditor.data()), &QLineEdit::textChanged, this, [this] { EditorChange(); });
        break;
    case etNumeric:
    case etSpin:
    case etDate:
        connect(static_cast<QLineEdit*>(FEditor.data()), &QLineEdit::textChanged, this, valueChange);
        break;
    case etTime: {
        auto* e = static_cast<TcrTimeEdit*>(FEditor.data());
        connect(e, &QLineEdit::textChanged, this, valueChange);
        // One change of time may arrive both here and through textChanged; the comparison with
        // FLastValue lets only the first through.
        e->OnChange = [valueChange](QObject*) { valueChange(); };
        break;
    }
    case etComboBox:
        connect(static_cast<QComboBox*>(FEditor.data()), &QComboBox::currentTextChanged, this,
                [this] { EditorChange(); });
        break;
    case etCheckBox:
        static_cast<TcrVTCheckBox*>(FEditor.data())->OnChange = [this](QObject*) { EditorChange(); };
        break;
    case etColor:
        static_cast<TcrVTColorButton*>(FEditor.data())->OnChange = [this](QObject*) { EditorChange(); };
        break;
    }
}

// The rectangle passed in is ignored; the tree is asked for the cell's current one. Clipping to
// the viewport keeps the editor within the visible part of a half-scrolled cell.
void TcrVTEditorLink::SetBounds(const QRect&)
{
    if (FStopping || !FEditor || !FTree)
        return;
    // The editor covers the whole cell (the tree column's rectangle already
    // starts where the text does, after the indent).
    FEditor->setGeometry(FTree->GetDisplayRect(FNode, FColumn).intersected(FTree->viewport()->rect()));
}

QRect TcrVTEditorLink::GetBounds() { return FEditor ? FEditor->geometry() : QRect(); }

bool TcrVTEditorLink::BeginEdit()
{
    if (FStopping || !FEditor)
        return false;
    FEditor->show();
    FEditor->setFocus();
    // Selecting the whole text lets the first key typed replace it. Check boxes and colour buttons
    // match neither branch and just take the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(FEditor.data()))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(FEditor.data()); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    return true;
}

QVariant TcrVTEditorLink::GetEditedValue() const
{
    QWidget* w = FEditor.data();
    if (!w)
        return QVariant();
    switch (FEditorType) {
    case etEdit:
        return static_cast<QLineEdit*>(w)->text();
    case etNumeric:
    case etSpin: {
        auto* e = static_cast<TcrNumericEdit*>(w);
        // Parses the text as it stands, so digits typed but not yet taken over by the control
        // count.
        return e->ParseText(e->text());
    }
    case etDate:
        return double(static_cast<TcrDateEdit*>(w)->Date());
    case etTime: {
        auto* e = static_cast<TcrTimeEdit*>(w);
        // Starts from the control's stored time and then reads the typed text over it, so typing
        // counts before the control has taken it over.
        TDateTime t = e->Time();
        TryStrToTime(e->text(), t);
        return double(t);
    }
    case etComboBox: {
        const QString text = static_cast<QComboBox*>(w)->currentText();
        // Mirrors the load: the chosen item "1=One" yields "1", and a text without a separator
        // yields itself.
        return text.contains(NameValueSeparator) ? itemName(text) : text;
    }
    case etComboEdit:
        return static_cast<TcrVTComboEdit*>(w)->Value();
    case etCheckBox:
        return static_cast<TcrVTCheckBox*>(w)->isChecked();
    case etColor:
        // Signed, so a colour with its top bit set comes out negative. It is also written to the
        // cell as a decimal number, which TryStringToColor reads back.
        return int32_t(static_cast<TcrVTColorButton*>(w)->Color());
    }
    return QVariant();
}

QString TcrVTEditorLink::GetEditedText() const
{
    const QVariant v = GetEditedValue();
    switch (FEditorType) {
    case etComboEdit:
        // The host is told the stored value, while the cell gets the visible text.
        return FEditor ? static_cast<QLineEdit*>(FEditor.data())->text() : QString();
    case etNumeric:
    case etSpin:
        if (!v.isValid())
            return QString();
        return v.typeId() == QMetaType::Double ? FloatToStr(v.toDouble()) : v.toString();
    // Written as the cell reads them back.
    case etDate:
        return DateToStr(v.toDouble());
    case etTime:
        return TimeToStr(v.toDouble());
    case etCheckBox:
        // The same words that tryTextToBool recognises, so the cell loads again as written.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

void TcrVTEditorLink::reportChange(const QVariant& Value)
{
    if (FOnChangeEditedValue && FTree)
        FOnChangeEditedValue(*this, FTree, FNode, FColumn, Value);
}

void TcrVTEditorLink::EditorChange()
{
    // Signals raised while the edit is closing are not edits by the user and are dropped.
    if (FStopping)
        return;
    FEditedValueChanged = true;
    if (FPromptChangeValue)
        reportChange(GetEditedValue());
}

void TcrVTEditorLink::detach()
{
    if (!FEditor)
        return;
    // The filter goes first, since hiding a focused editor moves the focus and would otherwise run
    // through eventFilter.
    FEditor->removeEventFilter(this);
    FEditor->hide();
    if (auto* editor = dynamic_cast<TcrVTEditor*>(FEditor.data()))
        editor->Release();
}

bool TcrVTEditorLink::EndEdit()
{
    if (FStopping)
        return false;
    // Set before anything else: the report, SetText and hiding the editor can all lead back into
    // this link, and a second EndEdit or CancelEdit then returns false.
    FStopping = true;
    try {
        const QVariant value = GetEditedValue();
        // When prompting, the changes have been reported as they happened; otherwise this is the
        // single report, made before the cell text is written.
        if (!FPromptChangeValue)
            reportChange(value);
        if (FTree && FNode)
            FTree->SetText(FNode, FColumn, GetEditedText());
        detach();
    } catch (...) {
        // A handler or SetText that throws leaves the edit open, so the user can correct the value
        // and try again.
        FStopping = false;
        throw;
    }
    return true;
}

bool TcrVTEditorLink::CancelEdit()
{
    if (FStopping)
        return false;
    // The cell text stays as it was. Changes already reported while prompting are not followed by
    // another report.
    FStopping = true;
    detach();
    return true;
}

void TcrVTEditorLink::ProcessMessage(QEvent* Message)
{
    // Events the tree hands over go straight to the control, and are dropped once the edit is
    // closing.
    if (FEditor && !FStopping)
        QApplication::sendEvent(FEditor, Message);
}

// Returning true consumes the key, so the editor does not see it; false lets the editor handle it.
bool TcrVTEditorLink::handleKey(QKeyEvent* Key)
{
    // A local guarded copy: ending the edit runs host code that may free the tree, and the copy
    // then turns null.
    QPointer<TcrCustomTreeView> tree = FTree;
    if (!tree)
        return false;
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a multi-line node plain Enter does not end the edit; Ctrl+Enter does.
        if (!tree->MultiLine(FNode) || (Key->modifiers() & Qt::ControlModifier)) {
            tree->viewport()->update();
            // Ending without a change still tells the host the value, once.
            if (!FEditedValueChanged)
                FPromptChangeValue = false;
            tree->EndEditNode();
            if (tree)
                tree->setFocus();
        }
        return true;
    case Qt::Key_Escape:
        tree->CancelEditNode();
        tree->setFocus();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!tree->IsEditing())
            return true;
        tree->viewport()->update();
        const bool back = Key->key() == Qt::Key_Backtab || (Key->modifiers() & Qt::ShiftModifier);
        // The neighbour is looked up while the link's node is still in use. After EndEditNode only
        // local variables are read, as the link's part in the edit is over.
        PVirtualNode target = back ? tree->GetPreviousVisible(FNode) : tree->GetNextVisible(FNode);
        // When the tree refuses to end the edit, the user stays in the current cell.
        if (!tree->EndEditNode())
            return true;
        if (!tree)
            return true;
        if (target) {
            // The selection moves with the focus; without this, tabbing through rows could leave
            // each visited row selected.
            if (PVirtualNode focused = tree->FocusedNode())
                tree->SetSelected(focused, false);
            tree->SetFocusedNode(target);
            tree->SetSelected(target, true);
            // The edit goes on in the same column of the next row. If that cell cannot be edited,
            // the tree takes the focus so that the keyboard keeps working.
            if (!tree->EditNode(target, tree->FocusedColumn()))
                tree->setFocus();
        } else {
            tree->setFocus();
        }
        return true;
    }
    default:
        return false;
    }
}

bool TcrVTEditorLink::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FEditor || FStopping || !FTree)
        return QObject::eventFilter(Watched, Event);
    QPointer<TcrCustomTreeView> tree = FTree;
    if (Event->type() == QEvent::KeyPress)
        return tree->Guarded(true, [&] { return handleKey(static_cast<QKeyEvent*>(Event)); });
    if (Event->type() == QEvent::FocusOut && isTextEditor(FEditorType) &&
        LeavesTheControl(static_cast<QFocusEvent*>(Event))) {
        // Guarded pointers, because the queued call runs later, when the link or its editor may be
        // gone; the checks inside then do nothing.
        QPointer<TcrVTEditorLink> self = this;
        QPointer<QWidget> editor = FEditor;
        // Decided once the focus change is over: the focus may have gone to
        // a child of the editor (a drop-down) or come back.
        QMetaObject::invokeMethod(
            tree,
            [tree, self, editor] {
                if (!tree || !self || self->FStopping || !tree->IsEditing())
                    return;
                if (editor && editor->isAncestorOf(QApplication::focusWidget()))
                    return;
                if (editor && QApplication::focusWidget() == editor.data())
                    return;
                tree->Guarded([&] { tree->EditorFocusLost(); });
            },
            Qt::QueuedConnection);
    }
    // The focus event is still passed on, so the editor does its own focus handling.
    return QObject::eventFilter(Watched, Event);
}
