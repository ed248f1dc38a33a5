/*
 * Builds a small modal entry dialog row by row and copies the answers into the caller's variables.
 * An Add method makes a control on the panel, fills it from the variable and hands AddRow a field
 * record with two closures, IsEmpty and Store, which hold that control and a reference to the
 * variable. Rows have to be added before the dialog is run, because showing it triggers
 * LayoutRows, which sets positions and window size. OK checks the fields and then runs their Store
 * closures, while Cancel closes without running them. The static Execute functions wrap this
 * sequence for one single row.
 */
#include "kernel/forms/InputEditDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/ColorPaletteButton.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

// When set, showEvent calls it with the dialog that has just been shown, so a test can answer a
// modal dialog.
std::function<void(TInputEditDlg&)> TInputEditDlg::OnShownForTest;
// Makes the picker for code-book rows. It has to be set before AddCodeBook is called, which throws
// when it is empty or returns null.
TCodeBookFactory TInputEditDlg::CodeBookFactory;

namespace {

// Dynamic property for a number attached to a widget. On a row's label the value 0 makes
// LayoutRows count that label when it looks for the widest title; on a control or button it holds
// the row number.
const char* const TagProperty = "Tag";
// Height in pixels of the button strip. The constructor fixes the strip to it and LayoutRows adds
// it below the last row, so both must use the same value.
constexpr int ButtonsHeight = 32;
// Longest short string in characters. Windows-1250 uses one byte for a character, so it is the
// limit in bytes as well.
constexpr int ShortStringMax = 255;

// Object names tie the widgets of a row together: row 3 has "Edi3" for its control, "Lab3" for its
// title and, where present, "Units3" or "Prew3". Lookups go by these names, so changing a prefix
// in one place breaks the layout.
QString RowName(const char* Prefix, int Row) { return QString::fromLatin1(Prefix) + QString::number(Row); }

// The characters a bound gives when typed: its sign and its digits.
template <class T>
int TypedLength(T Value)
{
    // A bound of -100 gives 4 and one of 99 gives 2.
    return int(QString::number(Value).size());
}

// Text rows bound to 8-bit text take only the characters windows-1250 has:
// any other would be stored as "?".
void RefuseNonAnsi(TcrCustomEdit& Edit)
{
    // The callback is asked for each key under the custom filter kind. A later SetKeyboardFilter
    // call chooses another kind, as AddText does for numeric rows.
    Edit.SetKeyboardFilter(kfCustom);
    Edit.OnKeyboardFilter = [](QObject*, QChar Key, bool& Accept) {
        bool ok = false;
        CharToAnsiByte(Key.unicode(), &ok);
        Accept = ok;
    };
}

// Hands the painting of each entry of a style combo to the caller.
class TStyleDelegate : public QStyledItemDelegate
{
public:
    // The delegate keeps its own copy of the drawing function, so the caller's may go away once
    // the row is added.
    TStyleDelegate(TStyleDrawItem DrawItem, QObject* Parent) : QStyledItemDelegate(Parent), FDrawItem(std::move(DrawItem))
    {
    }
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // With no drawing function the entries appear as ordinary text, which for AddStyle is the
        // style's number.
        if (!FDrawItem) {
            QStyledItemDelegate::paint(Painter, Option, Index);
            return;
        }
        // Saving and restoring the painter keeps a pen, brush or clip set for one entry from
        // showing up in the next. The model row is passed as the style number, which holds because
        // AddStyle fills the combo with 0, 1, 2 and so on in order.
        Painter->save();
        FDrawItem(*Painter, Index.row(), Option.rect, Option.state);
        Painter->restore();
    }

private:
    TStyleDrawItem FDrawItem;
};

// Drops typed text that windows-1250 cannot hold (a memo bound to 8-bit text).
class TAnsiKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press before the memo sees it. Keys that carry no text, such
    // as the arrows, pass on, as do events other than key presses.
    bool eventFilter(QObject* Watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(e)->text();
            if (!text.isEmpty() && !IsAnsiText(text))
                return true;
        }
        return QObject::eventFilter(Watched, e);
    }
};

} // namespace

// The form gets no Qt parent, so whoever creates the dialog must also delete it; RunOne does so
// with a unique_ptr.
TInputEditDlg::TInputEditDlg(QWidget* Owner) : TxForm(nullptr)
{
    (void)Owner;
    setObjectName(QStringLiteral("TInputEditDlg"));
    FormStorage.UseRegistry = !MapGuiAvailable;
    setMinimumWidth(171);
    resize(196, 91);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The panel is the parent of the row widgets, so they are deleted with the dialog and the
    // closures' pointers to them stay valid as long as it lives. Its stretch of 1 gives it the
    // height that the fixed button strip does not take.
    FPanel = new QFrame(this);
    FPanel->setObjectName(QStringLiteral("Panel1"));
    FPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(FPanel, 1);
    FButtons = new QFrame(this);
    FButtons->setObjectName(QStringLiteral("pnlButtons"));
    FButtons->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FButtons->setFixedHeight(ButtonsHeight);
    layout->addWidget(FButtons);

    FOkBtn = new QPushButton(QStringLiteral("OK"), FButtons);
    FOkBtn->setObjectName(QStringLiteral("OkBtn"));
    // The positions agree with the right-aligned ones used later: at the initial width of 196, 196
    // - 156 = 40 for OK and 196 - 79 = 117 for Cancel. LayoutRows and resizeEvent repeat these
    // offsets, so change them together.
    FOkBtn->setGeometry(40, 5, 75, 23);
    FOkBtn->setDefault(true);
    FCancelBtn = new QPushButton(QString::fromUtf8("Návrat"), FButtons);
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    FCancelBtn->setGeometry(117, 5, 75, 23);
    connect(FOkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    // Leaves with result 2 and runs no Store, so the caller's variables keep their values. OkClick
    // uses 1.
    connect(FCancelBtn, &QPushButton::clicked, this, [this] { done(2); });
}

TInputEditDlg::~TInputEditDlg() = default;

// Finds the control of a row by its name, or returns null when there is none. Only direct children
// of the panel are searched, so the inner widgets of a composite control cannot match.
QWidget* TInputEditDlg::RowControl(int Row) const
{
    return FPanel->findChild<QWidget*>(RowName("Edi", Row), Qt::FindDirectChildrenOnly);
}

// Top of the next row, summed from the current heights of the existing ones with a gap of 8 after
// each. Two controls 21 pixels high give 8 + 29 + 29 = 66. After the last row it is the height the
// rows need, bottom margin included, and LayoutRows uses it that way.
int TInputEditDlg::NextTop() const
{
    int top = 8;
    for (int i = 0; i < RowCount(); ++i) {
        QWidget* control = RowControl(i);
        top += control ? control->height() + 8 : 29;
    }
    return top;
}

// Common end of the Add methods: places the control under the existing rows, names it, adds its
// title and records the field. The horizontal positions are provisional, since LayoutRows moves
// the controls once the widest title is known.
void TInputEditDlg::AddRow(const QString& Title, QWidget* Control, TInputParams Params, TField Field, bool Numeric,
                           const QString& Units)
{
    // Row number and top are taken before the field is stored at the end. Storing it raises the
    // row count, and both values would then belong to the following row.
    const int n = RowCount();
    const int top = NextTop();
    Control->move(100, top);
    if ((Params & ipBold) && !qobject_cast<QRadioButton*>(Control)) {
        QFont f = Control->font();
        f.setBold(true);
        Control->setFont(f);
    }
    Control->setObjectName(RowName("Edi", n));
    auto* label = new QLabel(Title, FPanel);
    label->setObjectName(RowName("Lab", n));
    label->setProperty(TagProperty, 0);
    label->move(8, top + 3);
    label->adjustSize();
    // Numeric rows get a units label even when Units is empty. LayoutRows moves it from 0 to the
    // right of the control.
    if (Numeric) {
        auto* units = new QLabel(Units, FPanel);
        units->setObjectName(RowName("Units", n));
        units->move(0, top + 3);
        units->adjustSize();
    }
    Field.Params = Params;
    Field.Title = Title;
    FFields.push_back(std::move(Field));
}

// Shared by the string rows, whatever type the variable has: Text is the decoded start value and
// Store receives the text when OK is accepted. Ansi says that the text will be encoded to
// windows-1250.
void TInputEditDlg::AddText(const QString& Title, int Width, int MaxLength, TInputParams Params, QChar PasswordChar,
                            const QString& Hint, const QString& Text, bool Ansi,
                            std::function<void(const QString&)> Store)
{
    auto* edit = new TcrEdit(FPanel);
    edit->resize(Width, edit->height());
    edit->SetReadOnly(Params & ipReadOnly);
    edit->SetIndicateAsRequired(Params & ipRequired);
    if (Ansi)
        RefuseNonAnsi(*edit);
    if (Params & ipNumeric)
        edit->SetKeyboardFilter(kfNumInteger);
    if (Params & ipUpperCase)
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
            // textEdited comes from the user's typing and not from setText, so the setText below
            // does not call this handler again. For the same reason the start text keeps its case
            // until the user edits it.
            const QString upper = AnsiUpperCase(t);
            if (upper == t)
                return;
            // setText moves the cursor to the end, which would disturb typing in the middle of a
            // word, so the position is put back.
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        });
    if (!PasswordChar.isNull())
        edit->setEchoMode(QLineEdit::Password);
    edit->SetMaxLength(MaxLength);
    if (!Hint.isEmpty())
        edit->setToolTip(Hint);
    edit->setText(Text);
    TField f;
    // The text is not trimmed here: a single space counts as filled in, unlike in a memo row.
    f.IsEmpty = [edit] { return edit->text().isEmpty(); };
    f.Store = [edit, Store = std::move(Store)] { Store(edit->text()); };
    // Lets this row hold up OK. OkClick skips fields without this flag, even if their control is
    // marked as required.
    f.CanBlock = true;
    AddRow(Title, edit, Params, std::move(f), false, QString());
}

// Value is captured by reference and written at OK, so it must outlive the dialog. This is true of
// the variables passed to the other Add methods too.
void TInputEditDlg::AddString(const QString& Title, int Width, QString& Value, int MaxLength, TInputParams Params,
                              QChar PasswordChar, const QString& Hint)
{
    AddText(Title, Width, MaxLength, Params, PasswordChar, Hint, Value, false,
            [&Value](const QString& t) { Value = t; });
}

// The bytes are decoded from windows-1250 for editing and encoded again at OK; the keyboard filter
// is on so that typed characters survive the way back.
void TInputEditDlg::AddString(const QString& Title, int Width, QByteArray& Value, int MaxLength, TInputParams Params,
                              QChar PasswordChar, const QString& Hint)
{
    AddText(Title, Width, MaxLength, Params, PasswordChar, Hint, AnsiDecode(Value), true,
            [&Value](const QString& t) { Value = AnsiEncode(t); });
}

void TInputEditDlg::AddShortString(const QString& Title, int Width, QByteArray& Value, int MaxLength,
                                   TInputParams Params, QChar PasswordChar, const QString& Hint)
{
    // A MaxLength of 40 stays 40, while 0, a negative number or 300 all become 255. The text is
    // also cut to 255 when read and when stored.
    const int limit = MaxLength > 0 ? std::min(MaxLength, ShortStringMax) : ShortStringMax;
    AddText(Title, Width, limit, Params, PasswordChar, Hint, AnsiDecode(Value.left(ShortStringMax)), true,
            [&Value](const QString& t) { Value = AnsiEncode(t.left(ShortStringMax)); });
}

// Makes and sets up the edit for number rows. A nonzero Increment yields a TcrSpinEdit, and
// AddPaletteColor relies on that when it casts the result.
TcrNumericEdit* TInputEditDlg::NewNumericEdit(int Width, double Increment, TInputParams Params,
                                              TNumberType NumberType)
{
    // A spin edit when the row steps, typing allowed either way.
    TcrNumericEdit* edit;
    if (Increment != 0) {
        auto* spin = new TcrSpinEdit(FPanel);
        spin->SetIncrement(Increment);
        spin->SetAllowUserInput(true);
        edit = spin;
    } else {
        edit = new TcrNumericEdit(FPanel);
    }
    edit->resize(Width, edit->height());
    edit->SetReadOnly(Params & ipReadOnly);
    edit->SetIndicateAsRequired(Params & ipRequired);
    edit->SetNumberType(NumberType);
    edit->SetDisplayFormat(ffNumber);
    return edit;
}

// One body for the whole-number rows of different widths. Real makes the edit hold a
// floating-point number, as AddCardinal needs: 4000000000 does not fit a signed 32-bit integer,
// but a double holds every 32-bit value exactly.
template <class T>
void TInputEditDlg::AddWhole(const QString& Title, int Width, T& Value, T MinValue, T MaxValue, double Increment,
                             const QString& Units, TInputParams Params, bool Real)
{
    TcrNumericEdit* edit =
        NewNumericEdit(Width, Increment, Params, Real ? ntFloat : (sizeof(T) == 8 ? ntInt64 : ntInteger));
    // The typing limit counts the sign too, and both bounds, so that the
    // least value can be typed when it is negative.
    if (MaxValue != 0 || MinValue != 0)
        edit->SetMaxLength(std::max(TypedLength(MinValue), TypedLength(MaxValue)));
    // The bounds apply only when the minimum is below the maximum, so passing 0 and 0 means no
    // range. Bytes and words then still get the range of their type, 0 to 255 or 0 to 65535,
    // because a larger number would wrap in the cast back to T.
    if (MinValue < MaxValue) {
        edit->SetMinValue(QVariant::fromValue(qlonglong(MinValue)));
        edit->SetMaxValue(QVariant::fromValue(qlonglong(MaxValue)));
    } else if constexpr (std::is_same_v<T, uint16_t> || std::is_same_v<T, uint8_t>) {
        edit->SetMinValue(QVariant::fromValue(qlonglong(0)));
        edit->SetMaxValue(QVariant::fromValue(qlonglong(std::numeric_limits<T>::max())));
    }
    if (Real)
        edit->SetValue(double(Value));
    else
        edit->SetValue(QVariant::fromValue(qlonglong(Value)));
    // Reads the edit back as T. An edit without a valid value reads as 0, and a real is rounded to
    // the nearest whole number instead of being cut off, so 2.6 gives 3.
    auto read = [edit]() -> T {
        const QVariant v = edit->Value();
        if (!v.isValid())
            return T(0);
        if (v.typeId() == QMetaType::Double)
            return T(std::nearbyint(v.toDouble()));
        return T(v.toLongLong());
    };
    TField f;
    // Zero counts as empty, so a required row does not accept 0 as an answer.
    f.IsEmpty = [read] { return read() == T(0); };
    f.Store = [read, &Value] { Value = read(); };
    f.CanBlock = true;
    AddRow(Title, edit, Params, std::move(f), true, Units);
}

void TInputEditDlg::AddInteger(const QString& Title, int Width, int32_t& Value, int32_t MinValue, int32_t MaxValue,
                               int32_t Increment, const QString& Units, TInputParams Params)
{
    AddWhole(Title, Width, Value, MinValue, MaxValue, Increment, Units, Params, false);
}

void TInputEditDlg::AddWord(const QString& Title, int Width, uint16_t& Value, uint16_t MinValue, uint16_t MaxValue,
                            int32_t Increment, const QString& Units, TInputParams Params)
{
    AddWhole(Title, Width, Value, MinValue, MaxValue, Increment, Units, Params, false);
}

void TInputEditDlg::AddByte(const QString& Title, int Width, uint8_t& Value, uint8_t MinValue, uint8_t MaxValue,
                            int32_t Increment, const QString& Units, TInputParams Params)
{
    AddWhole(Title, Width, Value, MinValue, MaxValue, Increment, Units, Params, false);
}

// The step passes through a double, while the value and its bounds stay 64-bit integers.
void TInputEditDlg::AddInt64(const QString& Title, int Width, int64_t& Value, int64_t MinValue, int64_t MaxValue,
                             int64_t Increment, const QString& Units, TInputParams Params)
{
    AddWhole(Title, Width, Value, MinValue, MaxValue, double(Increment), Units, Params, false);
}

void TInputEditDlg::AddCardinal(const QString& Title, int Width, uint32_t& Value, uint32_t MinValue,
                                uint32_t MaxValue, int32_t Increment, const QString& Units, TInputParams Params)
{
    // Beyond the 32-bit signed range: held as a real, read back whole.
    AddWhole(Title, Width, Value, MinValue, MaxValue, Increment, Units, Params, true);
}

void TInputEditDlg::AddFloat(const QString& Title, int Width, double& Value, int DecimalPlaces, double MinValue,
                             double MaxValue, double Increment, const QString& Units, TInputParams Params)
{
    TcrNumericEdit* edit = NewNumericEdit(Width, Increment, Params, ntFloat);
    edit->SetDecimal(DecimalPlaces);
    // As with whole numbers, equal or reversed bounds set no range.
    if (MaxValue > MinValue) {
        edit->SetMinValue(MinValue);
        edit->SetMaxValue(MaxValue);
    }
    edit->SetValue(Value);
    // An edit without a valid value reads as 0.0, and that is also what counts as empty in a
    // required row.
    auto read = [edit] { return edit->Value().isValid() ? edit->Value().toDouble() : 0.0; };
    TField f;
    f.IsEmpty = [read] { return read() == 0.0; };
    f.Store = [read, &Value] { Value = read(); };
    f.CanBlock = true;
    AddRow(Title, edit, Params, std::move(f), true, Units);
}

// Date 0 stands for no date. Unlike the text and number rows, this one does not set CanBlock.
void TInputEditDlg::AddDate(const QString& Title, TDateTime& Value, TInputParams Params)
{
    auto* edit = new TcrDateEdit(FPanel);
    edit->resize(115, edit->height());
    edit->SetReadOnly(Params & ipReadOnly);
    edit->SetIndicateAsRequired(Params & ipRequired);
    edit->SetDate(Value);
    TField f;
    f.IsEmpty = [edit] { return edit->Date() == 0; };
    f.Store = [edit, &Value] { Value = edit->Date(); };
    AddRow(Title, edit, Params, std::move(f), false, QString());
}

void TInputEditDlg::AddTime(const QString& Title, TDateTime& Value, TInputParams Params)
{
    auto* edit = new TcrTimeEdit(FPanel);
    edit->resize(100, edit->height());
    edit->SetReadOnly(Params & ipReadOnly);
    edit->SetIndicateAsRequired(Params & ipRequired);
    edit->SetTime(Value);
    // ValidTime has to run before Time is read, so both closures go through this helper instead of
    // asking the edit directly.
    auto read = [edit] {
        edit->ValidTime();
        return edit->Time();
    };
    TField f;
    f.IsEmpty = [read] { return read() == 0; };
    f.Store = [read, &Value] { Value = read(); };
    AddRow(Title, edit, Params, std::move(f), false, QString());
}

// Shared by the rows that choose from a list; the variable holds the index of the entry, starting
// at 0. Entry 0 counts as empty, so it suits a "nothing chosen" item. The combo is returned so
// that AddStyle can change how it paints.
TcrComboBox* TInputEditDlg::AddComboRow(const QString& Title, int Width, int Current, const QStringList& Items,
                                         TInputParams Params, std::function<void(int)> Store)
{
    auto* combo = new TcrComboBox(FPanel);
    combo->resize(Width, combo->sizeHint().height());
    combo->SetReadOnly(Params & ipReadOnly);
    combo->SetIndicateAsRequired(Params & ipRequired);
    combo->addItems(Items);
    combo->setCurrentIndex(Current);
    TField f;
    f.IsEmpty = [combo] { return combo->currentIndex() == 0; };
    f.Store = [combo, Store = std::move(Store)] { Store(combo->currentIndex()); };
    AddRow(Title, combo, Params, std::move(f), false, QString());
    return combo;
}

void TInputEditDlg::AddCombo(const QString& Title, int Width, int32_t& Value, const QStringList& Items,
                             TInputParams Params)
{
    AddComboRow(Title, Width, Value, Items, Params, [&Value](int i) { Value = i; });
}

void TInputEditDlg::AddCombo(const QString& Title, int Width, uint8_t& Value, const QStringList& Items,
                             TInputParams Params)
{
    AddComboRow(Title, Width, Value, Items, Params, [&Value](int i) { Value = uint8_t(i); });
}

// A colour row is a spin edit for the palette index with a colour button beside it, each following
// the other. The spin edit is the row's control and the one that Store reads.
void TInputEditDlg::AddPaletteColor(const QString& Title, int32_t& Value, const TPalette& Palette,
                                    TInputParams Params)
{
    // This is the number AddRow will give the row below, since no row is added in between. The
    // button's name depends on it, because LayoutRows looks for "Prew" with the row number.
    const int n = RowCount();
    // The cast holds because the step of 1 makes NewNumericEdit create a spin edit.
    auto* spin = static_cast<TcrSpinEdit*>(NewNumericEdit(50, 1, Params, ntInteger));
    spin->setProperty(TagProperty, n);
    spin->SetMinValue(0);
    // The index runs from 0, so a palette of 16 colours allows 0 to 15.
    spin->SetMaxValue(int(Palette.size()) - 1);
    auto* button = new TColorPaletteButton(FPanel);
    button->setObjectName(RowName("Prew", n));
    button->setProperty(TagProperty, n);
    button->move(155, NextTop());
    button->setEnabled(!(Params & ipReadOnly));
    button->SetPaletteCount(int(Palette.size()));
    for (int i = 0; i < Palette.size(); ++i) {
        button->SetPaletteColor(i, Palette[i].Color);
        button->SetPaletteName(i, Palette[i].Name);
    }
    // Both widgets get the start value before they are connected, so setting it up does not send
    // changes back and forth.
    spin->SetValue(Value);
    button->SetColorIndex(Value);
    // Follows typing as well as stepping. Text that is no number, such as an edit emptied while
    // typing, leaves the button on its last colour.
    connect(spin, &QLineEdit::textChanged, button, [spin, button](const QString& t) {
        const QVariant v = spin->ParseText(t);
        if (v.isValid())
            button->SetColorIndex(v.toInt());
    });
    // The spin edit is written only when it shows another index. This ends the circle: typing 7
    // sets the button to 7, and if that reports a change, the numbers already agree and nothing
    // more happens.
    button->OnChange = [spin, button](QObject*) {
        if (spin->ParseText(spin->text()) != QVariant(button->ColorIndex()))
            spin->SetValue(button->ColorIndex());
    };
    TField f;
    f.IsEmpty = [spin] { return spin->AsInteger() == 0; };
    f.Store = [spin, &Value] { Value = spin->AsInteger(); };
    f.CanBlock = true;
    AddRow(Title, spin, Params, std::move(f), false, QString());
}

void TInputEditDlg::AddStyle(const QString& Title, int Width, int32_t& Value, int Count, TStyleDrawItem DrawItem,
                             TInputParams Params)
{
    QStringList items;
    for (int i = 0; i < Count; ++i)
        items << QString::number(i);
    TcrComboBox* combo = AddComboRow(Title, Width, Value, items, Params, [&Value](int i) { Value = i; });
    // A combo does not take ownership of its delegate, so the combo is given as the delegate's
    // parent and deletes it.
    combo->setItemDelegate(new TStyleDelegate(std::move(DrawItem), combo));
}

void TInputEditDlg::AddComboEdit(const QString& Title, int Width, QString& Value, TOnComboEdit OnEdit,
                                 bool AllowUserInput, int MaxLength, TInputParams Params)
{
    auto* edit = new TcrComboEdit(FPanel);
    edit->resize(Width, edit->height());
    edit->SetReadOnly(Params & ipReadOnly);
    edit->SetIndicateAsRequired(Params & ipRequired);
    edit->SetAllowUserInput(AllowUserInput);
    edit->SetMaxLength(MaxLength);
    edit->setProperty(TagProperty, RowCount());
    edit->setText(Value);
    // OnEdit works on a copy of the text. Only when it returns true does the copy go into the
    // edit; after false, or with no handler, the text stays as it was.
    edit->OnButtonClick = [edit, OnEdit = std::move(OnEdit)](QObject*) {
        QString text = edit->text();
        if (OnEdit && OnEdit(text))
            edit->setText(text);
    };
    TField f;
    f.IsEmpty = [edit] { return edit->text().isEmpty(); };
    f.Store = [edit, &Value] { Value = edit->text(); };
    f.CanBlock = true;
    AddRow(Title, edit, Params, std::move(f), false, QString());
}

void TInputEditDlg::AddCodeBook(const QString& Title, int Width, const QString& CodeBookName, int64_t& Code,
                                TInputParams Params)
{
    TcrCodeBookBase* picker = CodeBookFactory ? CodeBookFactory(FPanel) : nullptr;
    // Thrown before anything is added to the row list, so the rows made earlier are unaffected.
    if (!picker)
        throw Exception(QStringLiteral("TInputEditDlg.AddCodeBook: code-book picker not available"));
    // Whatever parent the factory chose, the picker must be a direct child of the panel:
    // RowControl finds it only there, and the panel then deletes it.
    picker->setParent(FPanel);
    picker->resize(Width, picker->height());
    picker->SetReadOnly(Params & ipReadOnly);
    picker->SetIndicateAsRequired(Params & ipRequired);
    picker->SetCodeBookName(CodeBookName);
    picker->SetCode(Code);
    TField f;
    // Code 0 stands for no entry chosen.
    f.IsEmpty = [picker] { return picker->Code() == 0; };
    f.Store = [picker, &Code] { Code = picker->Code(); };
    AddRow(Title, picker, Params, std::move(f), false, QString());
}

// Shared by both memo rows. For 8-bit text a key filter owned by the memo drops characters that
// could not be encoded at OK.
void TInputEditDlg::AddMemoText(const QString& Title, int Width, int Height, const QString& Text,
                                TInputParams Params, bool Ansi, std::function<void(const QString&)> Store)
{
    auto* memo = new TcrMemo(FPanel);
    if (Ansi)
        memo->installEventFilter(new TAnsiKeyFilter(memo));
    memo->resize(Width, Height);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->SetReadOnly(Params & ipReadOnly);
    memo->SetIndicateAsRequired(Params & ipRequired);
    memo->setPlainText(Text);
    TField f;
    // A memo holding nothing but spaces and line breaks counts as empty. The stored text itself is
    // not trimmed.
    f.IsEmpty = [memo] { return memo->toPlainText().trimmed().isEmpty(); };
    f.Store = [memo, Store = std::move(Store)] { Store(memo->toPlainText()); };
    f.CanBlock = true;
    AddRow(Title, memo, Params, std::move(f), false, QString());
}

void TInputEditDlg::AddMemo(const QString& Title, int Width, int Height, QString& Value, TInputParams Params)
{
    AddMemoText(Title, Width, Height, Value, Params, false, [&Value](const QString& t) { Value = t; });
}

void TInputEditDlg::AddMemo(const QString& Title, int Width, int Height, QByteArray& Value, TInputParams Params)
{
    AddMemoText(Title, Width, Height, AnsiDecode(Value), Params, true,
                [&Value](const QString& t) { Value = AnsiEncode(t); });
}

// The title label carries the text, so the box has only a blank caption. Unchecked is an answer
// too, hence the row is never empty.
void TInputEditDlg::AddCheck(const QString& Title, bool& Value, TInputParams Params)
{
    auto* box = new TcrCheckBox(QStringLiteral(" "), FPanel);
    box->resize(20, 20);
    box->setEnabled(!(Params & ipReadOnly));
    box->setChecked(Value);
    TField f;
    f.IsEmpty = [] { return false; };
    f.Store = [box, &Value] { Value = box->isChecked(); };
    AddRow(Title, box, Params, std::move(f), false, QString());
}

void TInputEditDlg::AddRadio(const QString& Title, int Width, bool& Value, const QString& Caption,
                             TInputParams Params)
{
    // Qt makes radio buttons with the same parent exclusive by default. The radio rows of one
    // dialog share the panel and so form one group: if two variables start as true, the later row
    // wins.
    auto* radio = new TcrRadioButton(Caption, FPanel);
    radio->resize(Width, radio->sizeHint().height());
    radio->setChecked(Value);
    TField f;
    f.IsEmpty = [radio] { return !radio->isChecked(); };
    f.Store = [radio, &Value] { Value = radio->isChecked(); };
    // The read-only flag is removed, so LayoutRows treats a radio row as editable and enables OK
    // for it.
    AddRow(Title, radio, Params & ~TInputParams(ipReadOnly), std::move(f), false, QString());
}

// Lines up the rows and sizes the window in two passes: first the widest title, then the controls
// and what stands to their right. With a widest title of 80 and a control of 100, controls start
// at 95 and the window is 80 + 100 + 31 = 211 wide.
void TInputEditDlg::LayoutRows()
{
    int labelWidth = 0;
    for (int i = 0; i < RowCount(); ++i)
        if (auto* label = FPanel->findChild<QLabel*>(RowName("Lab", i)))
            if (label->property(TagProperty).toInt() == 0)
                labelWidth = std::max(labelWidth, label->width());
    // OK stays disabled unless some row is editable, so a dialog with only read-only rows can just
    // be closed.
    FOkBtn->setEnabled(false);
    int controlWidth = 0;
    for (int j = 0; j < RowCount(); ++j) {
        QWidget* control = RowControl(j);
        if (!control)
            continue;
        control->move(labelWidth + 15, control->y());
        controlWidth = std::max(controlWidth, control->width());
        // If several rows ask for the focus, the last one gets it.
        if (FFields[j].Params & ipFocused)
            control->setFocus();
        // The label and its gap of 7 count towards the width: a control of 60 with units of 20
        // needs 87.
        if (auto* units = FPanel->findChild<QLabel*>(RowName("Units", j))) {
            units->move(control->x() + control->width() + 7, units->y());
            controlWidth = std::max(controlWidth, control->width() + units->width() + 7);
        }
        if (auto* button = FPanel->findChild<QWidget*>(RowName("Prew", j))) {
            button->move(control->x() + control->width() + 5, control->y());
            controlWidth = std::max(controlWidth, control->width() + button->width() + 5);
        }
        if (!(FFields[j].Params & ipReadOnly))
            FOkBtn->setEnabled(true);
    }
    const int width = labelWidth + controlWidth + 31;
    const int height = NextTop() + ButtonsHeight;
    // Only a resizeable dialog may be dragged larger; otherwise the size is fixed to the rows.
    if (FResizeable) {
        resize(std::max(width, minimumWidth()), height);
    } else {
        setFixedSize(std::max(width, minimumWidth()), height);
    }
    FOkBtn->move(this->width() - 156, 5);
    FCancelBtn->move(this->width() - 79, 5);
    // Recorded after the resize above. Until then the size is invalid and resizeEvent leaves row 0
    // alone, so the first layout does not stretch it.
    FLaidOutSize = size();
    if (QWidget* first = RowControl(0))
        FFirstControlSize = first->size();
}

// Keeps the buttons at the right edge and, in a resizeable dialog, gives the extra space to row 0.
// Other rows are not moved, which suits the single-row memo dialogs.
void TInputEditDlg::resizeEvent(QResizeEvent* e)
{
    TxForm::resizeEvent(e);
    FOkBtn->move(width() - 156, 5);
    FCancelBtn->move(width() - 79, 5);
    QWidget* first = RowControl(0);
    if (!FResizeable || !first || !FLaidOutSize.isValid())
        return;
    // Growth is measured from the laid-out size, not from the previous event, so shrinking back
    // restores the control exactly. A window laid out at 400 x 300 and dragged to 450 x 340 makes
    // a control of 300 x 200 into 350 x 240.
    const QSize grown = size() - FLaidOutSize;
    first->resize(std::max(0, FFirstControlSize.width() + grown.width()),
                  std::max(0, FFirstControlSize.height() + grown.height()));
}

void TInputEditDlg::showEvent(QShowEvent* e)
{
    // Layout comes before the inherited handler, so the reference sizes exist if the window is
    // resized from there on.
    LayoutRows();
    TxForm::showEvent(e);
    if (OnShownForTest) {
        // The handler is copied, so a test may reset the static one meanwhile. The zero timer
        // delays the call until the event loop runs, when the dialog is fully shown and can be
        // closed.
        auto answer = OnShownForTest;
        QTimer::singleShot(0, this, [this, answer] { answer(*this); });
    }
}

void TInputEditDlg::OkClick()
{
    // Every row is checked before any variable is written: a blocked OK
    // followed by Cancel leaves the caller's variables as they were.
    for (int i = 0; i < RowCount(); ++i) {
        const TField& f = FFields[i];
        // A field is examined further only if it may block and is empty now.
        if (!f.CanBlock || !f.IsEmpty())
            continue;
        auto* control = RowControl(i);
        // Whether the row is required is asked of the control itself. Controls of other kinds than
        // these two leave it false and let OK go on.
        bool required = false;
        if (auto* edit = dynamic_cast<TcrCustomEdit*>(control))
            required = edit->IndicateAsRequired();
        else if (auto* memo = dynamic_cast<TcrMemo*>(control))
            required = memo->IndicateAsRequired();
        if (required) {
            // The yellow of the field alone is easily missed: the message
            // names it, and the field waits with the cursor in it.
            QString name = f.Title.trimmed();
            // The title is turned into a plain name for the message: "Název: " becomes "Název".
            if (name.endsWith(u':'))
                name = name.chopped(1).trimmed();
            // The message comes first, then the focus, so the cursor ends up in the field after
            // the message is closed. Returning here keeps the dialog open with nothing stored.
            MessageWarning(QStringLiteral("Položka „") + name + QStringLiteral("“ musí být vyplněna."));
            control->setFocus();
            return;
        }
    }
    // Values are written in row order, so if two rows share a variable, the later one decides.
    for (const TField& f : FFields)
        f.Store();
    done(1);
}

bool TInputEditDlg::Execute(const QString& DlgTitle)
{
    setWindowTitle(DlgTitle);
    // The window title is part of the storage section, so dialogs with different titles keep
    // separate settings and those with the same title share them. It is set before DoExecute runs
    // the form.
    FormStorage.Section = objectName() + QStringLiteral("\\") + DlgTitle;
    return DoExecute();
}

namespace {

// Creates a dialog, lets FillFn add the rows and runs it. The dialog is gone before the caller
// gets the result, so no reference to the caller's variable remains.
template <class Fill>
bool RunOne(const QString& DlgTitle, Fill&& FillFn)
{
    // Freed on every way out, an exception included, which passes on.
    auto dialog = std::make_unique<TInputEditDlg>();
    FillFn(*dialog);
    return dialog->Execute(DlgTitle);
}

} // namespace

// The overloads are chosen by the type of Value; this one edits Unicode text, the next one
// windows-1250 bytes.
bool TInputEditDlg::Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, QString& Value,
                            int MaxLength, TInputParams Params, QChar PasswordChar)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) {
        d.AddString(Title, FieldWidth, Value, MaxLength, Params, PasswordChar);
    });
}

bool TInputEditDlg::Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, QByteArray& Value,
                            int MaxLength, TInputParams Params, QChar PasswordChar)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) {
        d.AddString(Title, FieldWidth, Value, MaxLength, Params, PasswordChar);
    });
}

bool TInputEditDlg::Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, int32_t& Value,
                            int32_t MinValue, int32_t MaxValue, int32_t Increment, const QString& Units,
                            TInputParams Params)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) {
        d.AddInteger(Title, FieldWidth, Value, MinValue, MaxValue, Increment, Units, Params);
    });
}

bool TInputEditDlg::Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, int64_t& Value,
                            int64_t MinValue, int64_t MaxValue, int64_t Increment, const QString& Units,
                            TInputParams Params)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) {
        d.AddInt64(Title, FieldWidth, Value, MinValue, MaxValue, Increment, Units, Params);
    });
}

// An Increment of 0 gives a plain edit, any other a spin edit with that step.
bool TInputEditDlg::Execute(const QString& DlgTitle, const QString& Title, int FieldWidth, double& Value,
                            int DecimalPlaces, double MinValue, double MaxValue, double Increment,
                            const QString& Units, TInputParams Params)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) {
        d.AddFloat(Title, FieldWidth, Value, DecimalPlaces, MinValue, MaxValue, Increment, Units, Params);
    });
}

bool TInputEditDlg::ExecuteDate(const QString& DlgTitle, const QString& Title, TDateTime& Value,
                                TInputParams Params)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) { d.AddDate(Title, Value, Params); });
}

bool TInputEditDlg::ExecuteTime(const QString& DlgTitle, const QString& Title, TDateTime& Value,
                                TInputParams Params)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) { d.AddTime(Title, Value, Params); });
}

// The height of the text field is given too, and it is the field that grows when the user enlarges
// the window.
bool TInputEditDlg::ExecuteMemo(const QString& DlgTitle, const QString& Title, int FieldWidth, int FieldHeight,
                                QString& Value, TInputParams Params)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) {
        d.AddMemo(Title, FieldWidth, FieldHeight, Value, Params);
        // Has to be set before the dialog is run, because LayoutRows decides at show time between
        // a fixed and a free size.
        d.FResizeable = true;
        // The focus starts on Cancel rather than in the text. With ipFocused in Params, LayoutRows
        // moves it to the memo later, when the dialog is shown.
        d.FCancelBtn->setFocus();
    });
}

bool TInputEditDlg::ExecuteMemo(const QString& DlgTitle, const QString& Title, int FieldWidth, int FieldHeight,
                                QByteArray& Value, TInputParams Params)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) {
        d.AddMemo(Title, FieldWidth, FieldHeight, Value, Params);
        // Same settings as for Unicode text; only the conversion of the value in AddMemo differs.
        d.FResizeable = true;
        d.FCancelBtn->setFocus();
    });
}

// Value is an index into Palette, not a colour.
bool TInputEditDlg::ExecutePaletteColor(const QString& DlgTitle, const QString& Title, int32_t& Value,
                                        const TPalette& Palette, TInputParams Params)
{
    return RunOne(DlgTitle, [&](TInputEditDlg& d) { d.AddPaletteColor(Title, Value, Palette, Params); });
}
